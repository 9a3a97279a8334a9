// The tray's reading of a settings file a person edited by hand: a value it cannot read gives the
// default and one log line, never an exception that ends the tray.
#include "update/tray/tray_settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "test_support/temp_dir.h"

namespace {

TEST(ReadTraySettingText, TakesTheDefaultAndLogsAValueItCannotRead) {
  const struct {
    const char* FLine;  // the value line under [Software\Fenwa]; empty: none
    const char* FExpected;
    bool FLogged;
  } cases[] = {
      {"LanguageDll=str:Language.es_ES.so", "Language.es_ES.so", false},
      {"", "Language.en_US.so", false},
      {"LanguageDll=str:", "Language.en_US.so", false},
      {"LanguageDll=Language.es_ES.so", "Language.en_US.so", true},  // no type prefix
      {"LanguageDll=int:3082", "Language.en_US.so", true},           // another kind
      {"LanguageDll=int:30x2", "Language.en_US.so", true},           // a bad number
  };
  const test_support::TempDir folder;
  const platform::TSettingsFile store(folder.File("settings.ini"), false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FLine);
    test_support::WriteFile(folder.File("settings.ini"),
                            std::string("[Software\\Fenwa]\nLanguageID=int:3082\n") + c.FLine + "\n");
    std::ostringstream log;
    EXPECT_EQ(update::ReadTraySettingText(store, "Software\\Fenwa", "LanguageDll", "Language.en_US.so", log),
              c.FExpected);
    if (c.FLogged) {
      EXPECT_NE(
          log.str().find("\"LanguageDll\" of [Software\\Fenwa] in " + folder.File("settings.ini").string()),
          std::string::npos)
          << log.str();
      EXPECT_NE(log.str().find("using \"Language.en_US.so\""), std::string::npos) << log.str();
      EXPECT_EQ(log.str().find('\n'), log.str().size() - 1);  // one line
    } else {
      EXPECT_EQ(log.str(), "");
    }
  }
}

}  // namespace
