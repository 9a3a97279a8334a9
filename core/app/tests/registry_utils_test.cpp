#include "core/app/session/registry_utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "test_support/temp_dir.h"

namespace core {
namespace {

using catalogue::TUnitSystem;
using catalogue::TVerfahrenSelect;

// A fresh, empty $HOME; the machine-wide folder is a second empty folder. The old values come back.
class RegistryUtilsTest : public ::testing::Test {
 protected:
  RegistryUtilsTest() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      FSaved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("HOME", FHome.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", FMachine.Path().c_str(), 1);
  }
  ~RegistryUtilsTest() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      FSaved[i] ? ::setenv(kNames[i], FSaved[i]->c_str(), 1) : ::unsetenv(kNames[i]);
  }
  platform::TSettingsFile User() const { return platform::TSettingsFile::CurrentUser(); }
  void WriteMachine(const std::string& aText) const {
    std::filesystem::create_directories(FMachine.Path() / "fenwa");
    test_support::WriteFile(FMachine.Path() / "fenwa/settings.ini", aText);
  }

  static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
  std::vector<std::optional<std::string>> FSaved;
  test_support::TempDir FHome, FMachine;
};

TEST_F(RegistryUtilsTest, AFreshUserGetsTheDefaultsAndNothingIsWritten) {
  const TAnchorRegistryUtils settings;
  EXPECT_EQ(settings.CountryID(), -1);
  EXPECT_EQ(settings.DesignMethod(), TVerfahrenSelect::veACI318);
  EXPECT_EQ(catalogue::Ordinal(settings.DesignMethod()), 14);
  EXPECT_EQ(settings.DesignMethodACI318(), TDesignMethodACI318Type::dmACI318_11);
  EXPECT_EQ(settings.UnitSystem(), TUnitSystem::usImperial);
  EXPECT_EQ(settings.WindowWidth(), 1024);
  EXPECT_EQ(settings.WindowHeight(), 768);
  EXPECT_FALSE(settings.WindowMaximized());
  EXPECT_EQ(settings.PrintOptionsDateType(), TDateType::dtCurrent);
  EXPECT_FALSE(settings.PrintOptionsPrintProjectInfo());
  EXPECT_EQ(settings.LanguageID(), 1033);
  EXPECT_FALSE(settings.UserLanguageIDAvailable());
  EXPECT_EQ(settings.LanguageDll(), "Language.en_US.so");
  EXPECT_EQ(settings.ConfigFile(), "");
  EXPECT_EQ(settings.OpenProjectPath(), FHome.Path().string());  // no documents folder configured
  EXPECT_EQ(settings.SaveProjectPath(), FHome.Path().string());
  EXPECT_FALSE(TSupervisorUtils().ShowSupervisorAnchors());
  // Today as a whole day count since 1899-12-30: 1970-01-01 is day 25569 (70 years of 365 days and
  // 17 leap days, plus the two days of December 1899); local midnight is within a day of UTC's.
  const double utcToday =
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()).time_since_epoch().count() +
      25569.0;
  const double today = settings.PrintOptionsDate();
  EXPECT_EQ(today, double(std::int64_t(today)));
  EXPECT_LE(std::abs(today - utcToday), 1.0);
  EXPECT_TRUE(std::filesystem::is_empty(FHome.Path()));
}

TEST_F(RegistryUtilsTest, TakesTheLanguageFromTheUserThenTheMachineThenEnglish) {
  const TCommonRegistryUtils settings;
  EXPECT_EQ(settings.LanguageID(), 1033);
  WriteMachine("[Software\\Fenwa]\nLanguageID=int:1031\n");
  EXPECT_EQ(settings.LanguageID(), 1031);
  EXPECT_FALSE(settings.UserLanguageIDAvailable());
  settings.SetLanguageID(3082);
  EXPECT_EQ(settings.LanguageID(), 3082);
  EXPECT_TRUE(settings.HasUserSelectedLanguage());
}

// 2058 is the Spanish of the earlier versions' catalogue row, now 3082: a user of theirs keeps Spanish.
TEST_F(RegistryUtilsTest, RecodesTheEnglishFrenchAndEarlierSpanishVariantsTheLibrariesDoNotCover) {
  const std::pair<int, int> cases[] = {{2057, 1033}, {4105, 1033}, {3084, 1036}, {2058, 3082},
                                       {1031, 1031}, {1033, 1033}, {3082, 3082}};
  for (const auto& [given, expected] : cases)
    EXPECT_EQ(TCommonRegistryUtils::GetRecodedLanguageID(given), expected) << given;
  // A settings file of an earlier version chooses the Spanish row of the catalogue's languages.
  const std::int32_t languages[] = {1033, 3082};
  EXPECT_EQ(StoredLanguageIndex(2058, languages), 1u);
}

TEST_F(RegistryUtilsTest, AnEmptyLanguageLibraryNameAnswersTheEnglishLibrary) {
  const TCommonRegistryUtils settings;
  settings.SetLanguageDll("");
  EXPECT_EQ(settings.LanguageDll(), "Language.en_US.so");
  settings.SetLanguageDll("Language.es_ES.so");
  EXPECT_EQ(settings.LanguageDll(), "Language.es_ES.so");
}

TEST_F(RegistryUtilsTest, WritesEachValueUnderItsOwnKey) {
  const TAnchorRegistryUtils settings;
  settings.SetLanguageID(1034);
  settings.SetWindowWidth(1600);
  settings.SetPrintOptionsDateType(TDateType::dtSelected);
  settings.SetPrintOptionsDate(46000.25);
  settings.SetDesignMethodACI318(TDesignMethodACI318Type::dmACI318_14);
  settings.SetUnitSystem(TUnitSystem::usMetric);
  const auto user = User();
  EXPECT_EQ(user.ReadInteger("Software\\Fenwa", "LanguageID"), 1034);
  EXPECT_EQ(user.ReadInteger("Software\\Fenwa\\Merovan inches", "WindowWidth"), 1600);
  EXPECT_EQ(user.ReadInteger("Software\\Fenwa\\Merovan inches\\PrintOptions", "DateType"), 2);
  EXPECT_EQ(user.ReadFloat("Software\\Fenwa\\Merovan inches\\PrintOptions", "Date"), 46000.25);
  EXPECT_EQ(user.ReadInteger("Software\\Fenwa\\Merovan inches", "DesignMethodACI318"), 3);
  EXPECT_EQ(user.ReadInteger("Software\\Fenwa\\Merovan inches", "UnitSystem"), 1);
  // The common class keeps its window settings under the maker's key.
  EXPECT_EQ(TCommonRegistryUtils().WindowWidth(), 1024);
  EXPECT_EQ(TAnchorRegistryUtils().WindowWidth(), 1600);
}

TEST_F(RegistryUtilsTest, AnOrdinalOutsideItsEnumerationAnswersTheDefaultAndAWrongKindRaises) {
  const auto user = User();
  user.WriteInteger("Software\\Fenwa\\Merovan inches", "DesignMethod", 24);  // veA23_3 is the last, 23
  user.WriteInteger("Software\\Fenwa\\Merovan inches", "UnitSystem", -1);
  user.WriteString("Software\\Fenwa\\Merovan inches", "WindowWidth", "1600");
  const TAnchorRegistryUtils settings;
  EXPECT_EQ(settings.DesignMethod(), TVerfahrenSelect::veACI318);
  EXPECT_EQ(settings.UnitSystem(), TUnitSystem::usImperial);
  EXPECT_THROW(settings.WindowWidth(), platform::ESettingsError);
}

TEST_F(RegistryUtilsTest, ShowsSupervisorAnchorsOnlyWhenTheSwitchIsOn) {
  const auto user = User();
  for (const auto& [value, expected] : {std::pair{0, false}, std::pair{1, true}}) {
    user.WriteBool("Software\\Fenwa\\Merovan inches Supervisor", "EnableScrewAnchors", value != 0);
    EXPECT_EQ(TSupervisorUtils().ShowSupervisorAnchors(), expected);
  }
}

}  // namespace
}  // namespace core
