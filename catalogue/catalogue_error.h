// Root of the exceptions the catalogue raises for programming errors and damaged data
// (an ordinal or a value name outside its enumeration, a list asked for an item it does not hold).
// Design problems are never exceptions.
#pragma once

#include <stdexcept>
#include <string>

namespace catalogue {

class ECatalogueError : public std::runtime_error {
public:
  explicit ECatalogueError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace catalogue
