// Root of the exceptions the catalogue raises for programming errors and damaged data
// (an ordinal or a value name outside its enumeration, a list asked for an item it does not hold).
// Design problems are never exceptions.
#pragma once

#include <string>

#include "foundation/dovetta_error.h"

namespace catalogue {

class ECatalogueError : public foundation::EDovettaError {
 public:
  explicit ECatalogueError(const std::string& aMessage,
                           foundation::TErrorCode aCode = foundation::TErrorCode::ecNone)
      : EDovettaError(aMessage, aCode) {}
};

}  // namespace catalogue
