// Exceptions of the quantity classes, under the foundation's EFoundationError.
#pragma once

#include <string>

#include "foundation/foundation_error.h"

namespace foundation {

// An operation a class deliberately does not provide (TPosition3DValue::Divide).
class ENotImplemented : public EFoundationError {
 public:
  using EFoundationError::EFoundationError;
};

// A conversion the unit tables cannot do (a unit without conversion factor) or a rounding digit
// outside -20..20.
class EUnitError : public EFoundationError {
 public:
  using EFoundationError::EFoundationError;
};

}  // namespace foundation
