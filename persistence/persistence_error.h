// The one exception base of the persistence module: every error either JSON framework raises derives
// from EPersistenceError, so a caller can catch the module's errors with one handler.
#pragma once

#include "foundation/dovetta_error.h"

namespace persistence {

class EPersistenceError : public foundation::EDovettaError {
 public:
  using EDovettaError::EDovettaError;
};

}  // namespace persistence
