// Exceptions of the universal object store: EUniListError under the program's root EDovettaError and
// its descendants for bad positions, damaged or unreadable streams, streams of a later format and
// refused writes. Each carries its message text only (the store's texts are German).
#pragma once

#include <string>

#include "foundation/dovetta_error.h"

namespace uniobject {

class EUniListError : public foundation::EDovettaError {
 public:
  explicit EUniListError(const std::string& aMessage) : foundation::EDovettaError(aMessage) {}
};

class EUniListIndexError : public EUniListError {
 public:
  using EUniListError::EUniListError;
};

class EUniListReadError : public EUniListError {
 public:
  using EUniListError::EUniListError;
};

class EUniListVersionError : public EUniListError {
 public:
  using EUniListError::EUniListError;
};

class EUniListWriteError : public EUniListError {
 public:
  using EUniListError::EUniListError;
};

}  // namespace uniobject
