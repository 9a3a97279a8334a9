// The one exception base of the persistence module: every error either JSON framework raises derives
// from EPersistenceError, so a caller can catch the module's errors with one handler.
#pragma once

#include <stdexcept>

namespace persistence {

class EPersistenceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace persistence
