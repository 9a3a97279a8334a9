// The encryption format of the catalogue database, set explicitly wherever a catalogue is written or
// opened, so that neither a newer SQLCipher with other defaults nor an older one can make the file
// unreadable: a database written with other settings does not open (SQLITE_NOTADB, as a wrong key).
// Header-only so that the build-time catalogue builder can use it without the library.
//
// The format is the one every SQLCipher from 3.x on can both write and read: 4096-byte pages and
// 256000 key-derivation rounds (as SQLCipher 4 uses; the raw key of the catalogue skips the rounds,
// but they are part of the format), page HMACs with SHA-1 and the HMAC key derived with PBKDF2 over
// SHA-1. The SHA-512 choices of SQLCipher 4 are out of reach: SQLCipher 3 knows only SHA-1 and does
// not even know the pragmas that select the algorithms (it ignores them), so a SHA-512 pin would be
// silently dropped by the very library that builds the catalogue today.
// Errors: ECatalogueError (code ecDatabaseStatement) when the library refuses or changes a setting.
#pragma once

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <memory>
#include <string>

#include "catalogue/catalogue_error.h"

namespace catalogue {

struct TCatalogueCipherSetting {
  const char* FPragma;
  const char* FValue;
  // What a library that does not know the pragma does anyway; nullptr when every library knows it.
  const char* FValueOfLibrariesWithoutIt;
};

inline constexpr TCatalogueCipherSetting cCatalogueCipherSettings[] = {
    {"cipher_page_size", "4096", nullptr},
    {"kdf_iter", "256000", nullptr},
    {"cipher_use_hmac", "1", nullptr},
    {"cipher_hmac_algorithm", "HMAC_SHA1", "HMAC_SHA1"},
    {"cipher_kdf_algorithm", "PBKDF2_HMAC_SHA1", "PBKDF2_HMAC_SHA1"},
};

namespace catalogue_cipher_detail {

struct TStatementFinalizer {
  void operator()(sqlite3_stmt* aStatement) const { sqlite3_finalize(aStatement); }
};

// The first column of the first row of a pragma query; empty when it answers no row (an unknown
// pragma answers none).
inline std::string PragmaValue(sqlite3* aDB, const std::string& aSql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(aDB, aSql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
    throw ECatalogueError(sqlite3_errmsg(aDB), foundation::TErrorCode::ecDatabaseStatement);
  const std::unique_ptr<sqlite3_stmt, TStatementFinalizer> statement(raw);
  const int rc = sqlite3_step(raw);
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW)
    throw ECatalogueError(sqlite3_errmsg(aDB), foundation::TErrorCode::ecDatabaseStatement);
  const unsigned char* text = sqlite3_column_text(raw, 0);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace catalogue_cipher_detail

// Sets the catalogue format on a connection whose key was just given (before its first page is
// read or written) and reads each setting back: a library that answers another value, or that does
// not know a pragma whose value it cannot keep anyway, is refused.
inline void ApplyCatalogueCipherSettings(sqlite3* aDB) {
  using catalogue_cipher_detail::PragmaValue;
  for (const TCatalogueCipherSetting& setting : cCatalogueCipherSettings) {
    const std::string pragma = std::string("PRAGMA ") + setting.FPragma;
    (void)PragmaValue(aDB, pragma + " = " + setting.FValue + ";");
    const std::string answer = PragmaValue(aDB, pragma + ";");
    const bool kept = answer.empty() ? setting.FValueOfLibrariesWithoutIt != nullptr &&
                                           std::string(setting.FValueOfLibrariesWithoutIt) == setting.FValue
                                     : answer == setting.FValue;
    if (!kept)
      throw ECatalogueError(std::string("This SQLCipher cannot keep the catalogue format (") +
                                setting.FPragma + " " + setting.FValue + ")",
                            foundation::TErrorCode::ecDatabaseStatement);
  }
}

}  // namespace catalogue
