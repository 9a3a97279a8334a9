// Build-time tool: creates the encrypted sample catalogue from its SQL text.
//   catalogue_build <database> <key file> <sql file>...
// Uses the key in <key file>. Only when there is no key file does it make a new key and create the
// file (private from its first byte, never replacing one that appeared meanwhile). A key file that
// exists but cannot be read or holds no valid key stops the build: replacing it would silently
// orphan every catalogue made with the old key. The database, in the pinned catalogue format, is
// written to a temporary file beside <database> and put in its place only when every statement
// succeeded. The key is never printed.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "catalogue_db/catalogue_cipher.h"
#include "catalogue_db/catalogue_key.h"
#include "foundation/atomic_save.h"
#include "foundation/dovetta_error.h"

namespace {

struct TConnectionCloser {
  void operator()(sqlite3* aDB) const { sqlite3_close_v2(aDB); }
};
using TConnection = std::unique_ptr<sqlite3, TConnectionCloser>;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw foundation::EDovettaError("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void Exec(sqlite3* db, const std::string& sql, const std::string& what) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw foundation::EDovettaError(what + ": " + text);
  }
}

std::string ObtainKey(const std::filesystem::path& keyFile) {
  try {
    return catalogue::ReadCatalogueKeyFile(keyFile);
  } catch (const catalogue::ECatalogueError& error) {
    if (error.Code() != foundation::TErrorCode::ecKeyFileMissing)
      throw foundation::EDovettaError(std::string(error.what()) +
                                      " It is left as it is; delete it to have a new key made (the catalogue "
                                      "is then rebuilt with the new key).");
  }
  const std::string key = catalogue::GenerateCatalogueKey();
  catalogue::WriteCatalogueKeyFile(keyFile, key);
  return key;
}

void BuildDatabase(const std::filesystem::path& database, const std::string& key, int fileCount,
                   char** files) {
  foundation::TAtomicFileWriter writer(database);
  {
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(writer.TemporaryPath().c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    const TConnection db(opened);
    if (rc != SQLITE_OK) throw foundation::EDovettaError("cannot open " + writer.TemporaryPath().string());
    Exec(db.get(), "PRAGMA key = \"" + catalogue::CatalogueRawKey(key) + "\";", "setting the key");
    catalogue::ApplyCatalogueCipherSettings(db.get());
    Exec(db.get(), "BEGIN;", "starting the transaction");
    for (int i = 0; i < fileCount; ++i) Exec(db.get(), ReadText(files[i]), files[i]);
    Exec(db.get(), "COMMIT;", "committing");
  }
  writer.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  const char* const usage = "usage: catalogue_build <database> <key file> <sql file>...\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << usage;
    return 0;
  }
  // A path that reads like an option is a mistyped option, not a file to write.
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') {
      std::cerr << usage;
      return 2;
    }
  if (argc < 4) {
    std::cerr << usage;
    return 2;
  }
  try {
    const std::string key = ObtainKey(argv[2]);
    BuildDatabase(argv[1], key, argc - 3, argv + 3);
  } catch (const std::exception& error) {
    std::cerr << "catalogue_build: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
