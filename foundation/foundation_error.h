// Exceptions of the foundation module: one base, EFoundationError, under std::runtime_error, and
// the index error of the foundation's lists.
#pragma once

#include <stdexcept>
#include <string>

namespace foundation {

class EFoundationError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// An index outside the range a list operation allows.
class EListError : public EFoundationError {
public:
  explicit EListError(long long aIndex)
      : EFoundationError("List index out of bounds (" + std::to_string(aIndex) + ")") {}
};

}  // namespace foundation
