// The update system's exceptions: one base under the program's root error.
#pragma once

#include "foundation/dovetta_error.h"

namespace update {

class EUpdateError : public foundation::EDovettaError {
 public:
  using EDovettaError::EDovettaError;
};

}  // namespace update
