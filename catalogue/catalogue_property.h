// Declares a stored catalogue property: the field (Delphi-style F/f prefix) with a getter of the
// property's name and a setter Set<Name>; an optional fourth argument initialises the field:
//   CATALOGUE_PROPERTY(double, fh_ef, h_ef, 0.0);   // effective embedment, length
// Used for the plain data fields of the catalogue classes; fields with behaviour have hand-written
// accessors. The accessors are public and the field protected; the macro opens with public: and
// leaves the class in public:, so declarations written after it are public as around it.
#pragma once

#include <type_traits>

#define CATALOGUE_PROPERTY(Type, Field, Name, ...)            \
 public:                                                      \
  const std::type_identity_t<Type>& Name() const {            \
    return Field;                                             \
  }                                                           \
  void Set##Name(const std::type_identity_t<Type>& value) {   \
    Field = value;                                            \
  }                                                           \
                                                              \
 protected:                                                   \
  std::type_identity_t<Type> Field __VA_OPT__(= __VA_ARGS__); \
                                                              \
 public:                                                      \
  static_assert(true, "CATALOGUE_PROPERTY ends here")
