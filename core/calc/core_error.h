// The base of the errors the core raises for programming errors and damaged input (calculation
// documents, results, the project model and its file), so a caller that runs core code catches one
// type. Design problems are never exceptions: they are plausibility entries.
#pragma once

#include "foundation/dovetta_error.h"

namespace core {

class ECoreError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

}  // namespace core
