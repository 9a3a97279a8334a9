// Declares a stored catalogue property: the field (Delphi-style F/f prefix) with a getter of the
// property's name and a setter Set<Name>. Used for the plain data fields of the anchor classes;
// fields with behaviour have hand-written accessors. Leaves the class in the protected section.
#pragma once

#include <type_traits>

#define CATALOGUE_PROPERTY(Type, Field, Name)                                      \
 public:                                                                           \
  const std::type_identity_t<Type>& Name() const { return Field; }                 \
  void Set##Name(const std::type_identity_t<Type>& value) { Field = value; }       \
                                                                                   \
 protected:                                                                        \
  std::type_identity_t<Type> Field
