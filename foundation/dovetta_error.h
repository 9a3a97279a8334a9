// The one root of every exception the program raises for programming errors and damaged input, so a
// library entry or a command catches one type and maps it to its result code. Each module derives its
// own base from it (EFoundationError, EPersistenceError, ECatalogueError, …); design problems are never
// exceptions. The code tells errors apart without reading their message; ecNone where none applies.
#pragma once

#include <stdexcept>
#include <string>

namespace foundation {

enum class TErrorCode : int {
  ecNone = 0,
  ecFileCreate,           // a file could not be created, written or put in place
  ecDatabaseMissingFile,  // the catalogue database file does not exist
  ecDatabaseWrongKey,     // the file exists but does not open with the key (or is no database)
  ecDatabaseDamagedRow,   // a row holds a value the catalogue cannot take (NULL, out of range, text)
  ecDatabaseStatement,    // a statement failed for another reason
  ecKeyFileMissing,       // the catalogue key file does not exist
  ecKeyFileInvalid,       // the key file exists but cannot be read or holds no valid key
};

class EDovettaError : public std::runtime_error {
 public:
  explicit EDovettaError(const std::string& aMessage, TErrorCode aCode = TErrorCode::ecNone)
      : std::runtime_error(aMessage), FCode(aCode) {}

  TErrorCode Code() const noexcept { return FCode; }

 private:
  TErrorCode FCode;
};

}  // namespace foundation
