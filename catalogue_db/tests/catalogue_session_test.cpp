/*
 * Checks how a catalogue session and its database reader report trouble, and that the session's
 * connection refuses to change the catalogue. The failures are brought about in throwaway files
 * and reach the caller either as an exception that carries a code or as a code the object keeps.
 * CodeOf turns both into one value, so a single table can compare them.
 */
#include "catalogue_db/catalogue_session.h"

#include <gtest/gtest.h>

#include <functional>

#include "catalogue_db/tests/catalogue_fixtures.h"
#include "foundation/dovetta_error.h"

using namespace catalogue;
using catalogue_test::TCatalogueFixture;
using catalogue_test::TestKey;
using foundation::TErrorCode;

namespace {

std::unique_ptr<TCatalogueSession> OpenFixture(const TCatalogueFixture& aFixture) {
  return TCatalogueSession::Open({aFixture.Database(), aFixture.KeyFile()}, DefaultDuebelMapperClasses());
}

// The code a caller sees: that of the exception aRun raises, or the one it returns.
TErrorCode CodeOf(const std::function<TErrorCode()>& aRun) {
  // An exception of another type passes through and fails the test, so it cannot be mistaken for a
  // code.
  try {
    return aRun();
  } catch (const foundation::EDovettaError& error) {
    return error.Code();
  }
}

}  // namespace

TEST(TCatalogueSession, TellsEachWayOfFailingApartByItsCode) {
  const struct {
    const char* name;
    std::function<TErrorCode()> run;
    TErrorCode code;
  } cases[] = {
      {"a missing database file",
       [] {
         test_support::TempDir dir;
         TDuebelDB db(dir.File("FenwaAnchor.db"), TestKey());
         return TErrorCode::ecNone;
       },
       TErrorCode::ecDatabaseMissingFile},
      {"a key file with another key",
       [] {
         // The new key is well formed, so the key file itself reads well and the mismatch shows
         // when the key meets the database.
         TCatalogueFixture fixture;
         std::filesystem::remove(fixture.KeyFile());
         WriteCatalogueKeyFile(fixture.KeyFile(), GenerateCatalogueKey());
         OpenFixture(fixture);
         return TErrorCode::ecNone;
       },
       TErrorCode::ecDatabaseWrongKey},
      {"a damaged row",
       [] {
         // The damage sits in the row of country 276 while 840 is loaded: a bad row fails the load
         // even when it is not the country asked for. LoadTables answers false instead of raising,
         // so the code is fetched from the session.
         TCatalogueFixture fixture("UPDATE Land SET ISONumber = 'eight forty' WHERE ISONumber = 276;");
         const auto session = OpenFixture(fixture);
         EXPECT_FALSE(session->LoadTables(840));
         return session->LastLoadErrorCode();
       },
       TErrorCode::ecDatabaseDamagedRow},
      {"a failed statement",
       [] {
         TCatalogueFixture fixture;
         TDuebelDB db(fixture.Database(), TestKey());
         // A failed statement gives 0, just as an empty table would; LastErrorCode tells the two
         // apart.
         EXPECT_EQ(db.GetValue("SELECT count(*) FROM Missing;"), 0);
         return db.LastErrorCode();
       },
       TErrorCode::ecDatabaseStatement},
      {"a missing key file",
       [] {
         TCatalogueFixture fixture;
         std::filesystem::remove(fixture.KeyFile());
         OpenFixture(fixture);
         return TErrorCode::ecNone;
       },
       TErrorCode::ecKeyFileMissing},
      {"an invalid key file",
       [] {
         TCatalogueFixture fixture;
         test_support::WriteFile(fixture.KeyFile(), "not a key\n");
         OpenFixture(fixture);
         return TErrorCode::ecNone;
       },
       TErrorCode::ecKeyFileInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodeOf(c.run), c.code);
  }
}

TEST(TCatalogueSession, ASuccessfulLoadLeavesNoErrorCode) {
  TCatalogueFixture fixture;
  const auto session = OpenFixture(fixture);
  ASSERT_TRUE(session->LoadTables(840)) << session->LastLoadError();
  EXPECT_EQ(session->LastLoadErrorCode(), TErrorCode::ecNone);
  EXPECT_EQ(session->Reader()->LastLoadErrorCode(), TErrorCode::ecNone);
}

TEST(TCatalogueSession, OpensTheCatalogueReadOnly) {
  TCatalogueFixture fixture;
  const auto session = OpenFixture(fixture);
  ASSERT_TRUE(session->LoadTables(840)) << session->LastLoadError();
  TLiteConnection& connection = session->Reader()->Connection();
  connection.Connect();
  EXPECT_THROW(connection.ExecSQL("DELETE FROM Land;"), EDuebelDBError);
  // The rows are still there after the refused DELETE.
  EXPECT_GT(session->Reader()->GetValue("SELECT count(*) FROM Land;"), 0);
  connection.Disconnect();
}
