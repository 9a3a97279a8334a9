/*
 * Checks how an edition's configuration is read from a file, written back and found in a folder.
 * One JSON text, cEdition, serves as the input of the load tests and as the expected output of the
 * save test, while ExpectEdition holds the same values field by field. The files live in temporary
 * folders, and a failed load is checked against the values loaded before it.
 */
#include "core/app/file/config_parameters.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "persistence/xpersistence_utils.h"
#include "test_support/persistence_round_trip.h"
#include "test_support/temp_dir.h"

namespace core {
namespace {

namespace xp = persistence::xPersistence;
using test_support::WriteFile;

// An edition with English and Spanish, ACI 318 only in the 2011 and 2014 editions, one anchor family.
constexpr const char* cEdition =
    R"({"FVersion":3,"FAvailableLanguages":{"@Items":[1033,3082]},"FDefaultLanguage":1033,)"
    R"("FHelpAvailable":true,"FDovettaAvailable":true,"FDovettaMethods":{"@Items":[14]},)"
    R"("FDovettaMethodsACI":{"@Items":[2,3]},"FDovettaProducts":{"@Items":[17]},"FRodwiseAvailable":false,)"
    R"("FRodwiseMethods":{"@Items":[]},"FRodwiseProducts":{"@Items":[]}})";

std::vector<std::int32_t> Items(const TConfigIntegerList& aList) {
  return aList.Items();
}

// Mirrors cEdition value by value, so the two must be changed together.
void ExpectEdition(const TConfigParameters& aConfig) {
  EXPECT_EQ(aConfig.FVersion, 3);
  EXPECT_EQ(Items(aConfig.FAvailableLanguages), (std::vector<std::int32_t>{1033, 3082}));
  EXPECT_EQ(aConfig.FDefaultLanguage, 1033);
  EXPECT_TRUE(aConfig.FHelpAvailable);
  EXPECT_TRUE(aConfig.FDovettaAvailable);
  EXPECT_EQ(Items(aConfig.FDovettaMethods), (std::vector<std::int32_t>{14}));
  EXPECT_EQ(Items(aConfig.FDovettaMethodsACI), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(Items(aConfig.FDovettaProducts), (std::vector<std::int32_t>{17}));
  EXPECT_FALSE(aConfig.FRodwiseAvailable);
  EXPECT_TRUE(aConfig.FRodwiseMethods.IsEmpty());
  EXPECT_TRUE(aConfig.FRodwiseProducts.IsEmpty());
}

TEST(TConfigParameters, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TConfigParameters>();
}

// Loading must empty the lists first: if it appended, FAvailableLanguages would hold 1031, 1033,
// 3082 and ExpectEdition would fail.
TEST(TConfigParameters, LoadsAPlainFileIntoEmptiedListsAndSavesItCompressedInTheSameForm) {
  test_support::TempDir folder;
  WriteFile(folder.File("plain.xcfg"), cEdition);
  TConfigParameters config;
  config.FAvailableLanguages.Add(1031);  // replaced, not added to
  ASSERT_TRUE(config.LoadFromFile(folder.File("plain.xcfg")));
  ExpectEdition(config);

  // "new folder" does not exist yet, so SaveToFile has to create it.
  const auto saved = folder.Path() / "new folder" / "edition.xcfg";
  config.SaveToFile(saved);
  EXPECT_TRUE(xp::TPersistUtils::_IsCompressed(saved));
  // The texts are compared character by character, so the order of the fields in cEdition must be
  // the order in which they are saved, without any spaces between them.
  EXPECT_EQ(xp::TPersistUtils::_LoadJsonString(saved), cEdition);
}

TEST(TConfigParameters, LeavesItselfAsItWasWhenAFileDoesNotLoad) {
  test_support::TempDir folder;
  WriteFile(folder.File("good.xcfg"), cEdition);
  // A null text means that the file is not written at all, which gives the case of a missing file.
  const std::pair<const char*, const char*> cases[] = {
      {"missing.xcfg", nullptr},
      {"array.xcfg", "[1,2]"},
      {"damaged.xcfg", R"({"FVersion":3,"FAvail)"},
  };
  for (const auto& [name, text] : cases) {
    if (text != nullptr) WriteFile(folder.File(name), text);
    TConfigParameters config;
    // The good file is loaded first, so that a failing load has values it could spoil; a fresh
    // object per case keeps the cases independent.
    ASSERT_TRUE(config.LoadFromFile(folder.File("good.xcfg")));
    EXPECT_FALSE(config.LoadFromFile(folder.File(name))) << name;
    ExpectEdition(config);
  }
}

TEST(TConfigParameters, PrefersTheSupervisorFileAndOtherwiseTakesTheFirstByName) {
  test_support::TempDir folder;
  TConfigParameters config;
  EXPECT_FALSE(config.LoadConfigFile(folder.Path()));
  // b.xcfg is written before a.xcfg, so the expected 1 comes from the order of the names and not
  // from the order of writing.
  WriteFile(folder.File("b.xcfg"), R"({"FVersion":2})");
  WriteFile(folder.File("a.xcfg"), R"({"FVersion":1})");
  WriteFile(folder.File("a.xcfg.bak"), R"({"FVersion":9})");
  ASSERT_TRUE(config.LoadConfigFile(folder.Path()));
  EXPECT_EQ(config.FVersion, 1);
  WriteFile(folder.File("Supervisor.xcfg"), R"({"FVersion":7})");
  // The same object is loaded again, so 7 also shows that the later file replaces the value 1 read
  // before.
  ASSERT_TRUE(config.LoadConfigFile(folder.Path()));
  EXPECT_EQ(config.FVersion, 7);
}

}  // namespace
}  // namespace core
