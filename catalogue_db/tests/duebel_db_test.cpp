#include "catalogue_db/duebel_db.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <stdexcept>
#include <utility>

#include "catalogue_db/catalogue_key.h"
#include "catalogue_db/tests/catalogue_test_db.h"
#include "foundation/atomic_save.h"
#include "test_support/temp_dir.h"

using namespace catalogue;
using catalogue_test::CreateDatabase;
using catalogue_test::TestKey;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// TDuebelDB exposes its protected statement runners to the tests.
class TTestDuebelDB : public TDuebelDB {
 public:
  using TDuebelDB::Execute;
  using TDuebelDB::ExecuteValue;
  using TDuebelDB::TDuebelDB;
};

struct SmallDatabase {
  test_support::TempDir dir;
  std::filesystem::path path = dir.File("small.db");
  explicit SmallDatabase(const std::string& sql) { CreateDatabase(path, sql); }
};

const char* const cPeopleSql =
    "CREATE TABLE A (ID INTEGER, Name TEXT, Value REAL);"
    "CREATE TABLE B (ID INTEGER, A_ID INTEGER, Value INTEGER);"
    "INSERT INTO A VALUES (1, 'one', 1.5), (2, 'O''Brien\"', NULL);"
    "INSERT INTO B VALUES (10, 1, 7);";

}  // namespace

TEST(TDuebelDB, RefusesAMissingFileWithItsPath) {
  test_support::TempDir dir;
  const auto missing = dir.File("FenwaAnchor.db");
  try {
    TDuebelDB db(missing, TestKey());
    FAIL() << "no error";
  } catch (const EDuebelDBError& error) {
    EXPECT_EQ(std::string(error.what()), "DB File " + missing.string() + " not found.");
  }
}

TEST(TDuebelDB, AWrongKeyFailsToConnectWithoutRevealingEitherKey) {
  SmallDatabase db(cPeopleSql);
  const std::string wrongKey = GenerateCatalogueKey();
  try {
    TDuebelDB opened(db.path, wrongKey);
    FAIL() << "no error";
  } catch (const EDuebelDBError& error) {
    EXPECT_THAT(error.what(), HasSubstr("file is encrypted or is not a database"));
    EXPECT_THAT(error.what(), Not(HasSubstr(wrongKey)));
    EXPECT_THAT(error.what(), Not(HasSubstr(TestKey())));
  }
}

TEST(TDuebelDB, AnInvalidKeyTextIsRejectedBeforeTheFileIsRead) {
  SmallDatabase db(cPeopleSql);
  EXPECT_THROW(TDuebelDB(db.path, "short"), ECatalogueError);
}

TEST(TDuebelDB, UsesAConnectionConfiguredByItsCreatorWithoutOwningIt) {
  SmallDatabase db(cPeopleSql);
  TLiteConnection connection;
  connection.Database = db.path;
  connection.SetEncryptionKey(TestKey());
  {
    TDuebelDB wrapper(connection);
    EXPECT_EQ(wrapper.GetValue("SELECT count(*) FROM A;"), 2);
  }
  EXPECT_TRUE(connection.Connected());
}

TEST(TDuebelDB, OpensTheBuiltSampleCatalogueWithItsKeyFile) {
  const std::string key = ReadCatalogueKeyFile(catalogue_test::SampleCatalogueKeyFile());
  TDuebelDB db(catalogue_test::SampleCatalogue(), key);
  // 40 wedge + 32 undercut + 22 screw (14 carbon, 8 stainless: 3/8 and 1/2 in, 10 and 12 mm, two
  // depths each) + 34 adhesive anchors = 128, each with two data records.
  EXPECT_EQ(db.GetValue("SELECT count(*) FROM Duebel;"), 128);
  EXPECT_EQ(db.GetValue("SELECT count(*) FROM BaseAnchorData;"), 256);
  EXPECT_TRUE(db.ErrorLog().empty());
}

TEST(TDuebelDB, CachesOneQueryPerDistinctText) {
  SmallDatabase db(cPeopleSql);
  TDuebelDB wrapper(db.path, TestKey());
  TLiteQuery& first = wrapper.GetQuery("SELECT * FROM A;");
  EXPECT_EQ(&wrapper.GetQuery("SELECT * FROM A;"), &first);
  EXPECT_NE(&wrapper.GetQuery("SELECT *  FROM A;"), &first);
  EXPECT_EQ(wrapper.QueryList().Count(), 2U);

  TLiteQuery stranger(wrapper.Connection(), "SELECT * FROM A;");
  wrapper.ReleaseQuery(&stranger);
  EXPECT_EQ(wrapper.QueryList().Count(), 2U);
  wrapper.ReleaseQuery(&first);
  EXPECT_EQ(wrapper.QueryList().Count(), 1U);
}

TEST(TDuebelDB, PreparationErrorsOfGetQueryPropagate) {
  SmallDatabase db(cPeopleSql);
  TDuebelDB wrapper(db.path, TestKey());
  EXPECT_THROW(wrapper.GetQuery("SELECT * FROM Missing;"), EDuebelDBError);
  EXPECT_THROW(wrapper.GetQuery("SELECT Nope FROM A;"), EDuebelDBError);
}

TEST(TDuebelDB, ValueQueriesAnswerTheFirstColumnOfTheFirstRow) {
  SmallDatabase db(cPeopleSql);
  TDuebelDB wrapper(db.path, TestKey());
  EXPECT_EQ(wrapper.GetValue("SELECT ID FROM A ORDER BY ID DESC;"), 2);
  EXPECT_EQ(wrapper.GetValue("SELECT ID FROM A WHERE ID > 5;"), 0);
  EXPECT_EQ(wrapper.GetValue("SELECT ID FROM A WHERE Name = ?;", {std::string("O'Brien\"")}), 2);
  EXPECT_EQ(wrapper.GetValueAsString("SELECT Name FROM A WHERE ID = 1;"), "one");
  EXPECT_EQ(wrapper.GetValueAsString("SELECT Name FROM A WHERE ID = 9;"), "");
  EXPECT_EQ(wrapper.GetValueAsString("SELECT Value FROM A WHERE ID = 2;"), "");
  EXPECT_THROW(wrapper.GetValue("SELECT Value FROM A WHERE ID = 2;"), EDuebelDBError);
  EXPECT_TRUE(wrapper.ErrorLog().empty());
}

TEST(TDuebelDB, AFailedValueQueryLeavesTwoLinesInTheErrorLog) {
  SmallDatabase db(cPeopleSql);
  TDuebelDB wrapper(db.path, TestKey());
  EXPECT_EQ(wrapper.GetValueAsString("SELECT x FROM Nothing;"), "");
  EXPECT_THAT(wrapper.ErrorLog(),
              ElementsAre("no such table: Nothing", "\tExecuteValue-Query: SELECT x FROM Nothing;"));
}

TEST(TDuebelDB, AFailedStatementLogsItsMessageStatementAndParameters) {
  SmallDatabase db(cPeopleSql);
  TTestDuebelDB wrapper(db.path, TestKey());
  EXPECT_FALSE(wrapper.Execute("SELECT * FROM Nothing WHERE a = ? AND b = ? AND c = ?;",
                               {std::int64_t{1}, std::monostate{}, std::string("abc")}));
  EXPECT_THAT(wrapper.ErrorLog(),
              ElementsAre("no such table: Nothing",
                          "\tExecute-Query: SELECT * FROM Nothing WHERE a = ? AND b = ? AND c = ?;",
                          "\tParameter: 1, NULL, abc"));
  EXPECT_TRUE(wrapper.Execute("SELECT * FROM A;"));
}

TEST(TDuebelDB, DeleteTablesEmptiesEveryTableWhateverItsName) {
  SmallDatabase db(std::string(cPeopleSql) +
                   "CREATE TABLE \"Odd-Name\" (x INTEGER); INSERT INTO \"Odd-Name\" VALUES (1);");
  TDuebelDB wrapper(db.path, TestKey());
  wrapper.DeleteTables();
  EXPECT_EQ(wrapper.GetValue("SELECT (SELECT count(*) FROM A) + (SELECT count(*) FROM B) + "
                             "(SELECT count(*) FROM \"Odd-Name\");"),
            0);
  EXPECT_TRUE(wrapper.ErrorLog().empty());
}

TEST(TDuebelDB, TransactionsRollBackWhatWasWritten) {
  SmallDatabase db(cPeopleSql);
  TDuebelDB wrapper(db.path, TestKey());
  wrapper.StartTransaction();
  wrapper.Connection().ExecSQL("DELETE FROM A;");
  wrapper.Rollback();
  EXPECT_EQ(wrapper.GetValue("SELECT count(*) FROM A;"), 2);
}

TEST(TLiteTransaction, RollsBackUnlessCommittedAlsoWhenAnExceptionLeavesItsScope) {
  SmallDatabase db(cPeopleSql);
  TDuebelDB wrapper(db.path, TestKey());
  try {
    TLiteTransaction transaction(wrapper.Connection());
    wrapper.Connection().ExecSQL("DELETE FROM A;");
    throw std::runtime_error("a row failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(wrapper.Connection().InTransaction());
  EXPECT_EQ(wrapper.GetValue("SELECT count(*) FROM A;"), 2);
  {
    TLiteTransaction transaction(wrapper.Connection());
    wrapper.Connection().ExecSQL("DELETE FROM A WHERE ID = 1;");
    transaction.Commit();
  }
  EXPECT_EQ(wrapper.GetValue("SELECT count(*) FROM A;"), 1);
}

TEST(TQueryLease, ClosesAndReleasesItsQueryOnceWhenTheLastOwnerGoes) {
  SmallDatabase db(cPeopleSql);
  TDuebelDB wrapper(db.path, TestKey());
  TLiteQuery& query = wrapper.GetQuery("SELECT * FROM A;");
  wrapper.GetQuery("SELECT * FROM B;");
  {
    TQueryLease lease(wrapper, &query);
    lease->Execute();
    ASSERT_FALSE(lease->Eof());
    TQueryLease moved = std::move(lease);
    EXPECT_FALSE(lease);
    EXPECT_EQ(moved.Get(), &query);
    EXPECT_EQ(wrapper.QueryList().Count(), 2U);
  }
  EXPECT_EQ(wrapper.QueryList().Find("SELECT * FROM A;"), nullptr);
  EXPECT_EQ(wrapper.QueryList().Count(), 1U);
  // The walk was closed: nothing holds the table.
  EXPECT_NO_THROW(wrapper.Connection().ExecSQL("DROP TABLE A;"));
}

TEST(TLiteQuery, NamesRepeatedColumnsWithNumberedSuffixesInTableOrder) {
  SmallDatabase db(cPeopleSql);
  TDuebelDB wrapper(db.path, TestKey());
  TLiteQuery& query = wrapper.GetQuery("SELECT A.*, B.*, B.* FROM A, B WHERE A.ID = B.A_ID;");
  EXPECT_THAT(query.FieldNames(),
              ElementsAre("ID", "Name", "Value", "ID_1", "A_ID", "Value_1", "ID_2", "A_ID_1", "Value_2"));
  query.Execute();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.FieldByName("id").AsInteger(), 1);
  EXPECT_EQ(query.FieldByName("ID_1").AsInteger(), 10);
  EXPECT_EQ(query.FieldByName("VALUE_1").AsInteger(), 7);
  EXPECT_DOUBLE_EQ(query.FieldByName("Value").AsFloat(), 1.5);
  EXPECT_FALSE(query.HasField("Missing"));
  try {
    (void)query.FieldByName("Missing");
    FAIL() << "no error";
  } catch (const EDuebelDBError& error) {
    EXPECT_STREQ(error.what(), "Field 'Missing' not found");
  }
  query.Next();
  EXPECT_TRUE(query.Eof());
}

TEST(TLiteQuery, ReExecutingRestartsTheRows) {
  SmallDatabase db(cPeopleSql);
  TDuebelDB wrapper(db.path, TestKey());
  TLiteQuery& query = wrapper.GetQuery("SELECT ID FROM A ORDER BY ID;");
  query.Execute();
  query.Next();
  EXPECT_EQ(query.Fields(0).AsInteger(), 2);
  query.Execute();
  EXPECT_EQ(query.Fields(0).AsInteger(), 1);
}

struct ConversionCase {
  const char* stored;  // SQL literal
  bool integerFails;
  std::int32_t integer;
  bool floatFails;
  double number;
  const char* text;
  bool booleanFails;
  bool boolean;
};

TEST(TLiteField, ConvertsStoredValuesLikeTheDatasetLayerAndRefusesDamagedOnes) {
  const ConversionCase cases[] = {
      {"NULL", false, 0, false, 0.0, "", false, false},
      {"42", false, 42, false, 42.0, "42", false, true},
      {"0", false, 0, false, 0.0, "0", false, false},
      {"'17'", false, 17, false, 17.0, "17", true, false},
      {"' 3 '", false, 3, false, 3.0, " 3 ", true, false},
      {"2.5", true, 0, false, 2.5, "2.5", false, true},
      {"4.0", false, 4, false, 4.0, "4", false, true},
      {"'abc'", true, 0, true, 0.0, "abc", true, false},
      {"'True'", true, 0, true, 0.0, "True", false, true},
      {"'false'", true, 0, true, 0.0, "false", false, false},
      {"3000000000", true, 0, false, 3e9, "3000000000", false, true},
      {"-2147483648", false, -2147483647 - 1, false, -2147483648.0, "-2147483648", false, true},
      {"'1,5'", true, 0, true, 0.0, "1,5", true, false},
  };
  test_support::TempDir dir;
  CreateDatabase(dir.File("c.db"), "CREATE TABLE T (x);");
  TDuebelDB wrapper(dir.File("c.db"), TestKey());
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.stored);
    TLiteQuery& query = wrapper.GetQuery(std::string("SELECT ") + c.stored + " AS x;");
    query.Execute();
    const TLiteField field = query.FieldByName("x");
    if (c.integerFails) {
      EXPECT_THROW((void)field.AsInteger(), EDuebelDBError);
    } else {
      EXPECT_EQ(field.AsInteger(), c.integer);
    }
    if (c.floatFails) {
      EXPECT_THROW((void)field.AsFloat(), EDuebelDBError);
    } else {
      EXPECT_DOUBLE_EQ(field.AsFloat(), c.number);
    }
    EXPECT_EQ(field.AsString(), c.text);
    if (c.booleanFails) {
      EXPECT_THROW((void)field.AsBoolean(), EDuebelDBError);
    } else {
      EXPECT_EQ(field.AsBoolean(), c.boolean);
    }
  }
}

TEST(TLiteField, ReadsBlobsByteForByteAndNullAsEmpty) {
  test_support::TempDir dir;
  CreateDatabase(dir.File("b.db"), "CREATE TABLE T (x BLOB); INSERT INTO T VALUES (x'00FF10'), (NULL);");
  TDuebelDB wrapper(dir.File("b.db"), TestKey());
  TLiteQuery& query = wrapper.GetQuery("SELECT x FROM T ORDER BY x IS NULL;");
  query.Execute();
  EXPECT_EQ(query.Fields(0).AsBytes(), std::string("\x00\xFF\x10", 3));
  query.Next();
  EXPECT_TRUE(query.Fields(0).IsNull());
  EXPECT_EQ(query.Fields(0).AsBytes(), "");
}

TEST(CatalogueKey, AcceptsOnlySixtyFourBase64Characters) {
  const std::string good(64, 'A');
  EXPECT_TRUE(IsValidCatalogueKey(good));
  EXPECT_TRUE(IsValidCatalogueKey(GenerateCatalogueKey()));
  EXPECT_FALSE(IsValidCatalogueKey(std::string(63, 'A')));
  EXPECT_FALSE(IsValidCatalogueKey(std::string(65, 'A')));
  EXPECT_FALSE(IsValidCatalogueKey(std::string(63, 'A') + "="));
  EXPECT_FALSE(IsValidCatalogueKey(std::string(63, 'A') + "-"));
  // "AAAB" decodes to 00 00 01: the raw key starts with those bytes.
  EXPECT_EQ(CatalogueRawKey(std::string("AAAB") + std::string(60, 'A')).substr(0, 8), "x'000001");
  EXPECT_EQ(CatalogueRawKey(good).size(), 2U + 64U + 1U);
}

TEST(CatalogueKey, KeyFilesAreWrittenPrivatelyAndReadBack) {
  test_support::TempDir dir;
  const auto file = dir.File("FenwaAnchor.key");
  EXPECT_THROW(ReadCatalogueKeyFile(file), ECatalogueError);
  const std::string key = GenerateCatalogueKey();
  WriteCatalogueKeyFile(file, key);
  EXPECT_EQ(ReadCatalogueKeyFile(file), key);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  test_support::WriteFile(file, "not a key\n");
  EXPECT_THROW(ReadCatalogueKeyFile(file), ECatalogueError);
}

TEST(CatalogueKey, AKeyFileIsNeverReplacedNorWrittenThroughALinkPlantedBesideIt) {
  test_support::TempDir dir;
  const auto file = dir.File("FenwaAnchor.key");
  const auto elsewhere = dir.File("elsewhere");
  test_support::WriteFile(elsewhere, "");
  std::filesystem::create_symlink(elsewhere, dir.File("FenwaAnchor.key.tmp"));
  const std::string key = GenerateCatalogueKey();
  WriteCatalogueKeyFile(file, key);
  EXPECT_EQ(test_support::ReadFile(elsewhere), "");
  EXPECT_THROW(WriteCatalogueKeyFile(file, GenerateCatalogueKey()), foundation::EAtomicSaveError);
  EXPECT_EQ(ReadCatalogueKeyFile(file), key);
}

TEST(CatalogueKey, OnlyAMissingKeyFileReadsAsNotFound) {
  test_support::TempDir dir;
  const std::string key = GenerateCatalogueKey();
  test_support::WriteFile(dir.File("good"), key + "\r\n");
  std::filesystem::permissions(dir.File("good"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The same key, readable or writable by every user; readable by all is right only for root's file
  // (the installed program's key), not for a user's own.
  using std::filesystem::perms;
  for (const auto& [name, mode] :
       {std::pair{"readable", perms::owner_read | perms::owner_write | perms::others_read},
        std::pair{"writable", perms::owner_read | perms::owner_write | perms::others_write},
        std::pair{"installed",
                  perms::owner_read | perms::owner_write | perms::group_read | perms::others_read}}) {
    test_support::WriteFile(dir.File(name), key + "\n");
    std::filesystem::permissions(dir.File(name), mode);
  }
  const bool asRoot = ::geteuid() == 0;
  // Run as root, the user's file is given to "nobody"; run as a user, no file can be root's.
  if (asRoot) {
    ASSERT_EQ(::chown(dir.File("readable").c_str(), 65534, 65534), 0);
  }
  test_support::WriteFile(dir.File("empty"), "");
  test_support::WriteFile(dir.File("short"), key.substr(1) + "\n");
  std::filesystem::create_directory(dir.File("folder"));
  std::filesystem::create_symlink(dir.File("nothing"), dir.File("dangling"));
  const struct {
    const char* name;
    foundation::TErrorCode code;  // ecNone: reads the key
    const char* message;          // the end of the message
  } cases[] = {
      {"good", foundation::TErrorCode::ecNone, ""},
      {"nothing", foundation::TErrorCode::ecKeyFileMissing, " not found."},
      {"dangling", foundation::TErrorCode::ecKeyFileMissing, " not found."},
      {"empty", foundation::TErrorCode::ecKeyFileInvalid, " is invalid."},
      {"short", foundation::TErrorCode::ecKeyFileInvalid, " is invalid."},
      {"folder", foundation::TErrorCode::ecKeyFileInvalid, " cannot be read."},
      {"readable", foundation::TErrorCode::ecKeyFileInvalid,
       " may be read or written by every user; make it its owner's alone (chmod 600)."},
      {"writable", foundation::TErrorCode::ecKeyFileInvalid,
       " may be read or written by every user; make it its owner's alone (chmod 600)."},
      {"installed", asRoot ? foundation::TErrorCode::ecNone : foundation::TErrorCode::ecKeyFileInvalid,
       " may be read or written by every user; make it its owner's alone (chmod 600)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      EXPECT_EQ(ReadCatalogueKeyFile(dir.File(c.name)), key);
      EXPECT_EQ(c.code, foundation::TErrorCode::ecNone);
    } catch (const ECatalogueError& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_EQ(std::string(error.what()), "Catalogue key file " + dir.File(c.name).string() + c.message);
    }
  }
}

// ---- the pinned encryption format ----

namespace {

// Whether a file opens with the key and a format stated by hand here, independently of the
// program's own settings: the format is a contract with every catalogue already built.
bool OpensInFormat(const std::filesystem::path& path, const std::string& key, const std::string& format) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  const std::unique_ptr<sqlite3, catalogue_test::TConnectionCloser> db(raw);
  const std::string sql = "PRAGMA key = \"" + CatalogueRawKey(key) + "\";" + format;
  const auto run = [&](const std::string& statements) {
    return sqlite3_exec(db.get(), statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  };
  return rc == SQLITE_OK && run(sql) && run("SELECT count(*) FROM sqlite_master;");
}

// 4096-byte pages and 256000 rounds as SQLCipher 4, page HMACs and key derivation with SHA-1, which
// SQLCipher 3 knows (and where it does not know the algorithm pragmas, it uses SHA-1 anyway).
const char* const cCatalogueFormat =
    "PRAGMA cipher_page_size = 4096; PRAGMA kdf_iter = 256000; PRAGMA cipher_use_hmac = ON;"
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA1; PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1;";
// What SQLCipher 3 writes when nothing is set.
const char* const cSqlCipher3Defaults = "PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000;";

}  // namespace

TEST(TLiteConnection, OpensADatabaseOfThePinnedFormatOnlyAndTakesAnyOtherForAWrongKey) {
  const struct {
    const char* name;
    const char* format;  // as the database was written; empty: the program's own settings
    bool opens;
  } cases[] = {
      {"written by the program", "", true},
      {"written in the format stated by hand", cCatalogueFormat, true},
      {"SQLCipher 3 defaults", cSqlCipher3Defaults, false},
      {"1024-byte pages", "PRAGMA cipher_page_size = 1024;", false},
      {"no page HMACs", "PRAGMA cipher_use_hmac = OFF;", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    catalogue_test::CreateDatabaseInFormat(dir.File("f.db"), cPeopleSql, c.format);
    try {
      TDuebelDB opened(dir.File("f.db"), TestKey());
      EXPECT_TRUE(c.opens);
      EXPECT_EQ(opened.GetValue("SELECT count(*) FROM A;"), 2);
    } catch (const EDuebelDBError& error) {
      EXPECT_FALSE(c.opens) << error.what();
      EXPECT_EQ(error.Code(), foundation::TErrorCode::ecDatabaseWrongKey);
    }
  }
}

// A reader of the catalogue says what is wrong with it in the user's words: an empty file is no
// catalogue, and a journal left by a change that was killed half-way stops a read-only connection.
TEST(TLiteConnection, SaysWhenTheCatalogueIsEmptyOrHasAJournalLeftBeside) {
  const auto readOnly = [](const std::filesystem::path& aFile) {
    TLiteConnection connection;
    connection.Database = aFile;
    connection.ReadOnly = true;
    connection.SetEncryptionKey(TestKey());
    connection.Connect();
  };
  test_support::TempDir dir;
  test_support::WriteFile(dir.File("empty.db"), "");
  try {
    readOnly(dir.File("empty.db"));
    FAIL() << "an empty file opened";
  } catch (const EDuebelDBError& error) {
    EXPECT_EQ(std::string(error.what()), "The catalogue database " + dir.File("empty.db").string() +
                                             " is empty: it holds no tables (a file left by a failed copy or "
                                             "installation)");
  }

  SmallDatabase db(cPeopleSql);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A change far larger than the page cache spills into the file, with the journal beside it.
    TLiteConnection writer;
    writer.Database = db.path;
    writer.SetEncryptionKey(TestKey());
    writer.Connect();
    writer.ExecSQL("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN;");
    writer.ExecSQL(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO A SELECT i, printf('%0100d', i), i FROM n;");
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(std::filesystem::exists(db.path.string() + "-journal"));
  try {
    readOnly(db.path);
    FAIL() << "a catalogue with a hot journal opened read-only";
  } catch (const EDuebelDBError& error) {
    EXPECT_THAT(error.what(),
                HasSubstr("cannot be read: the journal " + db.path.string() + "-journal beside it"));
  }
}

TEST(TLiteConnection, ThePinnedFormatWritesPagesOfFourKiB) {
  test_support::TempDir dir;
  CreateDatabase(dir.File("p.db"), "CREATE TABLE T (x);");
  // Page 1 holds the schema, page 2 the table's root: 2 × 4096 bytes.
  EXPECT_EQ(std::filesystem::file_size(dir.File("p.db")), 2U * 4096U);
  EXPECT_TRUE(OpensInFormat(dir.File("p.db"), TestKey(), cCatalogueFormat));
}

TEST(TLiteConnection, TheBuiltSampleCatalogueHasThePinnedFormat) {
  const std::string key = ReadCatalogueKeyFile(catalogue_test::SampleCatalogueKeyFile());
  EXPECT_TRUE(OpensInFormat(catalogue_test::SampleCatalogue(), key, cCatalogueFormat));
  EXPECT_FALSE(OpensInFormat(catalogue_test::SampleCatalogue(), key, cSqlCipher3Defaults));
  EXPECT_EQ(std::filesystem::file_size(catalogue_test::SampleCatalogue()) % 4096U, 0U);
}
