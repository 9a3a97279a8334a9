/*
 * Checks the settings store through real files: each test writes through TSettingsFile or by hand,
 * then checks the file's text and mode, the values read back or the error raised. The fixture
 * clears three environment variables and points HOME at a temporary folder, so the lookups of the
 * user, machine and documents folders see what a test sets up and not the real account. Tests that
 * pass an explicit path skip those lookups.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "test_support/temp_dir.h"

namespace platform {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

// Points HOME and the XDG folders at a fresh temporary folder and puts the old values back.
class SettingsTest : public ::testing::Test {
 protected:
  // nullopt records a variable that was not set, which differs from an empty one. HOME is set
  // after the loop because the loop clears it too.
  SettingsTest() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      FSaved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("HOME", FHome.Path().c_str(), 1);
  }
  ~SettingsTest() override {
    // FSaved runs parallel to kNames, so entry i belongs to name i.
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      FSaved[i] ? ::setenv(kNames[i], FSaved[i]->c_str(), 1) : ::unsetenv(kNames[i]);
  }
  std::filesystem::path UserFile() const { return FHome.Path() / ".config/fenwa/settings.ini"; }

  static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
  std::vector<std::optional<std::string>> FSaved;
  test_support::TempDir FHome;
};

int ModeOf(const std::filesystem::path& aPath) {
  struct stat status {};
  // -1 for a failed stat equals no mode, so a missing file fails the comparison. The mask drops
  // the file type bits.
  return ::stat(aPath.c_str(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

TEST_F(SettingsTest, AFreshHomeHasNoValuesAndTheFirstWriteMakesAPrivateFile) {
  const auto settings = TSettingsFile::CurrentUser();
  ASSERT_EQ(settings.File(), UserFile());
  EXPECT_FALSE(settings.ValueExists("Software\\Fenwa", "LanguageID"));
  EXPECT_EQ(settings.ReadInteger("Software\\Fenwa", "LanguageID"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(FHome.Path() / ".config"));  // reading writes nothing

  settings.WriteInteger("Software\\Fenwa", "LanguageID", 3082);
  EXPECT_EQ(ReadFile(UserFile()), "[Software\\Fenwa]\nLanguageID=int:3082\n");
  EXPECT_EQ(ModeOf(UserFile()), 0600);
  EXPECT_EQ(ModeOf(UserFile().parent_path()), 0700);
}

TEST_F(SettingsTest, FindsTheUserFileFromTheEnvironment) {
  struct TCase {
    const char* FHome;  // nullptr: unset; "@": the temporary folder
    const char* FConfigHome;
    std::optional<std::string> FExpected;
  };
  const std::string temp = FHome.Path().string();
  // A usable XDG_CONFIG_HOME wins over HOME, while an empty or relative one falls back to HOME's
  // .config. An unset or empty HOME without an XDG folder leaves no file.
  const TCase cases[] = {
      {"@", "/srv/cfg", "/srv/cfg/fenwa/settings.ini"},
      {"@", "", temp + "/.config/fenwa/settings.ini"},
      {"@", "relative/cfg", temp + "/.config/fenwa/settings.ini"},  // relative entries are ignored
      {nullptr, nullptr, std::nullopt},
      {"", nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    c.FHome ? ::setenv("HOME", std::string(c.FHome) == "@" ? temp.c_str() : c.FHome, 1) : ::unsetenv("HOME");
    c.FConfigHome ? ::setenv("XDG_CONFIG_HOME", c.FConfigHome, 1) : ::unsetenv("XDG_CONFIG_HOME");
    const auto file = TSettingsFile::CurrentUser().File();
    EXPECT_EQ(file ? std::optional(file->string()) : std::nullopt, c.FExpected)
        << (c.FHome ? c.FHome : "(unset)") << " " << (c.FConfigHome ? c.FConfigHome : "(unset)");
  }
}

TEST_F(SettingsTest, WithoutAHomeReadsFindNothingAndWritesRaise) {
  ::unsetenv("HOME");
  // CurrentUser does not raise without a home: it gives an object without a file, and the error
  // comes with the first write.
  const auto settings = TSettingsFile::CurrentUser();
  EXPECT_EQ(settings.ReadString("Software\\Fenwa", "LanguageDll"), std::nullopt);
  EXPECT_THROW(settings.WriteString("Software\\Fenwa", "LanguageDll", "x"), ESettingsError);
}

TEST_F(SettingsTest, KeepsEveryKindOfValueExactly) {
  const TSettingsFile settings(FHome.File("s.ini"), false);
  const std::string key = "Software\\Fenwa\\Merovan inches\\PrintOptions";
  // The text holds what the line format itself uses: '=', a line break, and a backslash followed
  // by n, which must not come back as a line break.
  const std::string text = "C:\\a=b\nzweite Zeile ñ \\n";
  settings.WriteInteger(key, "Min", std::numeric_limits<std::int32_t>::min());
  settings.WriteString(key, "Text", text);
  settings.WriteString(key, "Empty", "");
  settings.WriteBool(key, "Flag", true);
  settings.WriteFloat(key, "Date", 46000.1);  // 0.1 of a day has no exact binary form
  EXPECT_EQ(settings.ReadInteger(key, "Min"), -2147483647 - 1);
  EXPECT_EQ(settings.ReadString(key, "Text"), text);
  // An empty text is a stored value and must not read back as nullopt, which means missing.
  EXPECT_EQ(settings.ReadString(key, "Empty"), "");
  EXPECT_EQ(settings.ReadBool(key, "Flag"), true);
  EXPECT_EQ(settings.ReadFloat(key, "Date"), 46000.1);
  // A second write replaces the value in place of adding another.
  settings.WriteInteger(key, "Min", 7);
  EXPECT_EQ(settings.ReadInteger(key, "Min"), 7);
  EXPECT_EQ(ReadFile(FHome.File("s.ini")).find("Min=int:-2147483648"), std::string::npos);
}

TEST_F(SettingsTest, ReadsAHandWrittenFileAsTheRegistryWould) {
  // Names in another case, a key with a trailing backslash, a comment, a line without '=' and a
  // Boolean written as 2 (any number but 0 is true).
  WriteFile(FHome.File("s.ini"),
            "; edited by hand\r\n"
            "[software\\fenwa\\]\r\n"
            "languageid = int:1031\r\n"
            "garbage line\n"
            "[Software\\Fenwa\\Merovan inches Supervisor]\n"
            "EnableScrewAnchors=int:2\n");
  const TSettingsFile settings(FHome.File("s.ini"), false);
  EXPECT_EQ(settings.ReadInteger("Software\\Fenwa", "LanguageID"), 1031);
  EXPECT_EQ(settings.ReadBool("Software\\Fenwa\\Merovan inches Supervisor", "EnableScrewAnchors"), true);

  settings.WriteString("Software\\Fenwa", "LanguageDll", "Language.es_ES.so");
  settings.DeleteValue("Software\\Fenwa", "LANGUAGEID");
  // The new value lands at the end of its section, which is found despite its case and trailing
  // backslash. Comments and unreadable lines stay, while carriage returns go and the header loses
  // its last backslash.
  EXPECT_EQ(ReadFile(FHome.File("s.ini")),
            "; edited by hand\n"
            "[software\\fenwa]\n"
            "garbage line\n"
            "LanguageDll=str:Language.es_ES.so\n"
            "[Software\\Fenwa\\Merovan inches Supervisor]\n"
            "EnableScrewAnchors=int:2\n");
}

TEST_F(SettingsTest, RaisesForAValueOfAnotherKindOrAnUnreadableNumber) {
  WriteFile(FHome.File("s.ini"),
            "[K]\nText=str:1033\nBig=int:2147483648\nTail=int:12x\nBare=1\nDate=float64:1,5\n");
  const TSettingsFile settings(FHome.File("s.ini"), false);
  // Text has another kind, Big is one above the 32-bit maximum 2147483647, Tail has letters after
  // its digits and Bare names no kind. Each must raise and not give a part of the number.
  for (const char* name : {"Text", "Big", "Tail", "Bare"})
    EXPECT_THROW(settings.ReadInteger("K", name), ESettingsError) << name;
  EXPECT_THROW(settings.ReadFloat("K", "Date"), ESettingsError);
  EXPECT_THROW(settings.ReadString("K", "Big"), ESettingsError);
  // '=' would end the name and ']' the header too early when the line is read again.
  EXPECT_THROW(settings.WriteInteger("K", "a=b", 1), ESettingsError);
  EXPECT_THROW(settings.WriteInteger("K]x", "a", 1), ESettingsError);
}

// A file this user may write but not read (mode 0222) is not a missing file: reads find nothing, and a
// write is refused instead of replacing every value with the one it writes. The write runs in a child
// process that is not root (root reads any file), in a folder that child may write.
TEST_F(SettingsTest, RefusesToWriteAFileItCannotRead) {
  const std::filesystem::path file = FHome.File("s.ini");
  const std::string stored = "[Software\\Fenwa]\nLanguageID=int:1031\nLanguageDll=str:Language.es_ES.so\n";
  WriteFile(file, stored);
  // The child may run as another user, so the folder is opened to all; otherwise the folder and
  // not the file's mode could stop the write.
  ASSERT_EQ(::chmod(FHome.Path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0222), 0);
  // The codes start at 10 so that an exit with 0 or 1 is not taken for a result.
  enum : int { cRefused = 10, cWritten, cOtherError, cReadSomething, cCannotDropRoot };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit on every path. That skips destructors and exit handlers, so the
  // temporary folder and the test's output stay with the parent.
  if (child == 0) {
    // The group is changed first, because after setuid the process no longer has the right to do
    // it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(cCannotDropRoot);
    const TSettingsFile settings(file, false);
    if (settings.ReadInteger("Software\\Fenwa", "LanguageID")) ::_exit(cReadSomething);
    try {
      settings.WriteInteger("Software\\Fenwa", "WindowWidth", 800);
    } catch (const ESettingsError& error) {
      ::_exit(std::string(error.what()).find("Cannot read the settings file") != std::string::npos
                  ? cRefused
                  : cOtherError);
    } catch (...) {
      ::_exit(cOtherError);
    }
    ::_exit(cWritten);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), cRefused);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(file), stored);
}

TEST_F(SettingsTest, TakesTheMachineFileFromTheFirstSystemFolderThatHasOneAndNeverWritesIt) {
  test_support::TempDir first, second;
  std::filesystem::create_directories(second.Path() / "fenwa");
  WriteFile(second.Path() / "fenwa/settings.ini", "[Software\\Fenwa]\nLanguageID=int:1031\n");
  // The list holds a relative entry, which is skipped, then a folder without a settings file, then
  // the one that has it.
  const std::string dirs = "relative:" + first.Path().string() + ":" + second.Path().string();
  ::setenv("XDG_CONFIG_DIRS", dirs.c_str(), 1);
  const auto machine = TSettingsFile::LocalMachine();
  EXPECT_EQ(machine.File(), second.Path() / "fenwa/settings.ini");
  EXPECT_EQ(machine.ReadInteger("Software\\Fenwa", "LanguageID"), 1031);
  EXPECT_THROW(machine.WriteInteger("Software\\Fenwa", "LanguageID", 1033), ESettingsError);
}

TEST_F(SettingsTest, TwoWritersAtOnceKeepBothTheirValues) {
  const std::filesystem::path file = FHome.File("s.ini");
  // Each thread builds its own TSettingsFile, so the two share nothing but the path. A write that
  // put back an older copy of the file would lose the other thread's values, and the last loop
  // would read nullopt for them.
  auto writer = [&](const char* aKey) {
    const TSettingsFile settings(file, false);
    for (int i = 0; i < 20; ++i) settings.WriteInteger(aKey, "V" + std::to_string(i), i);
  };
  std::thread a(writer, "A"), b(writer, "B");
  a.join();
  b.join();
  const TSettingsFile settings(file, false);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(settings.ReadInteger("A", "V" + std::to_string(i)), i);
    EXPECT_EQ(settings.ReadInteger("B", "V" + std::to_string(i)), i);
  }
}

TEST_F(SettingsTest, FindsTheDocumentsFolderOfTheUser) {
  const auto home = FHome.Path();
  // The steps add one source after another, and each new one outranks those before: the home
  // folder, then an existing Documents, then the entry in user-dirs.dirs.
  EXPECT_EQ(DocumentsFolder(), home);  // no user-dirs.dirs
  std::filesystem::create_directories(home / "Documents");
  EXPECT_EQ(DocumentsFolder(), home / "Documents");  // the usual folder, where it is
  std::filesystem::create_directories(home / ".config");
  WriteFile(home / ".config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  // Dokumente was never created: the entry in user-dirs.dirs counts without the folder being
  // there, and its $HOME is expanded.
  EXPECT_EQ(DocumentsFolder(), home / "Dokumente");
  ::unsetenv("HOME");
  EXPECT_EQ(DocumentsFolder(), std::filesystem::path());
}

}  // namespace
}  // namespace platform
