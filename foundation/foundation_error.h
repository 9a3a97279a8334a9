// Exceptions of the foundation module: one base, EFoundationError, under the program's root
// EDovettaError, and the index error of the foundation's lists.
#pragma once

#include <string>

#include "foundation/dovetta_error.h"

namespace foundation {

class EFoundationError : public EDovettaError {
 public:
  using EDovettaError::EDovettaError;
};

// An index outside the range a list operation allows.
class EListError : public EFoundationError {
 public:
  explicit EListError(long long aIndex)
      : EFoundationError("List index out of bounds (" + std::to_string(aIndex) + ")") {}
};

}  // namespace foundation
