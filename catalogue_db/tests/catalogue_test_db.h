// Test helper: small encrypted catalogue databases made on the spot from SQL text, and the SQL text
// of the sample catalogue (schema, enumeration tables, sample rows) for variants of it.
#pragma once

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "catalogue_db/catalogue_cipher.h"
#include "catalogue_db/catalogue_key.h"
#include "test_support/temp_dir.h"

namespace catalogue_test {

// A key made once per test run; never printed.
inline const std::string& TestKey() {
  static const std::string key = catalogue::GenerateCatalogueKey();
  return key;
}

struct TConnectionCloser {
  void operator()(sqlite3* aDB) const { sqlite3_close(aDB); }
};

// Creates (or replaces) an encrypted database at path holding what sql creates, in the format
// aFormat sets (pragmas run after the key); the catalogue's pinned format when aFormat is empty.
inline void CreateDatabaseInFormat(const std::filesystem::path& path, const std::string& sql,
                                   const std::string& aFormat, const std::string& key = TestKey()) {
  std::filesystem::remove(path);
  sqlite3* opened = nullptr;
  const int openResult =
      sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const std::unique_ptr<sqlite3, TConnectionCloser> db(opened);
  if (openResult != SQLITE_OK) throw std::runtime_error("cannot create test database");
  const std::string keyPragma = "PRAGMA key = \"" + catalogue::CatalogueRawKey(key) + "\";";
  if (sqlite3_exec(db.get(), keyPragma.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot key test database");
  if (aFormat.empty()) catalogue::ApplyCatalogueCipherSettings(db.get());
  const std::string all = aFormat + sql;
  char* message = nullptr;
  const int rc = sqlite3_exec(db.get(), all.c_str(), nullptr, nullptr, &message);
  const std::string text = message != nullptr ? message : "";
  sqlite3_free(message);
  if (rc != SQLITE_OK) throw std::runtime_error("test database SQL failed: " + text);
}

// The same in the catalogue's pinned format.
inline void CreateDatabase(const std::filesystem::path& path, const std::string& sql,
                           const std::string& key = TestKey()) {
  CreateDatabaseInFormat(path, sql, {}, key);
}

inline std::string CatalogueSql(const std::string& name) {
  return test_support::ReadFile(std::filesystem::path(DOVETTA_CATALOGUE_SQL_DIR) / name);
}
inline std::string SchemaSql() {
  return CatalogueSql("catalogue_schema.sql");
}
inline std::string EnumSql() {
  return CatalogueSql("catalogue_enums.sql");
}
inline std::string SampleSql() {
  return CatalogueSql("catalogue_sample.sql");
}

inline std::filesystem::path SampleCatalogue() {
  return std::filesystem::path(DOVETTA_SAMPLE_CATALOGUE_DIR) / "FenwaAnchor.db";
}
inline std::filesystem::path SampleCatalogueKeyFile() {
  return std::filesystem::path(DOVETTA_SAMPLE_CATALOGUE_DIR) / "FenwaAnchor.key";
}

}  // namespace catalogue_test
