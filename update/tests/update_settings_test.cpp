#include "update/update_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>

#include "test_support/child_process.h"
#include "test_support/temp_dir.h"

namespace {

using test_support::ReadFile;
using test_support::WriteFile;
using update::TUpdateSettings;
using Ask = update::TSettings_AskInstallOption;
using Check = update::TSettings_AllowCheckForUpdates;
using Download = update::TSettings_AllowDownload;
using Interval = update::TSettings_IntervalCheckForUpdates;

class TUpdateSettingsTest : public ::testing::Test {
 protected:
  TUpdateSettingsTest() { FConfig.FRoot = FDir.Path(); }
  std::filesystem::path SettingsFile() const { return FConfig.DataDir() / "Settings.json"; }
  test_support::TempDir FDir;
  update::TUpdateConfig FConfig;
};

TEST_F(TUpdateSettingsTest, DefaultsStandForAMissingOrIncompleteFile) {
  const TUpdateSettings settings = update::LoadSettings(FConfig, false);
  EXPECT_EQ(settings.AllowCheckForUpdates, Check::acAutoOnSystemStart);
  EXPECT_EQ(settings.IntervalCheckForUpdates, Interval::icDaily);
  EXPECT_EQ(settings.AllowDownload, Download::adAutoAlways);
  EXPECT_EQ(settings.AskInstall, (update::TSettings_AskInstall{Ask::aiOnProgramStart, Ask::aiOnProgramEnd}));
  EXPECT_EQ(settings.NotificationStyle, update::TSettings_NotificationStyle::nsBalloonHint);
  EXPECT_EQ(settings.TrayVisible, update::TSettings_TrayVisible::tvOnUserInteractionRequired);
  EXPECT_TRUE(settings.ClientAutoStart);
  const char* damaged[] = {
      R"({"AllowDownload": 0})",                      // no AskInstall array
      R"({"AskInstall": [], "AllowDownload": 3})",    // outside the enumeration
      R"({"AskInstall": [], "AllowDownload": "0"})",  // a text where a number belongs
      R"({"AskInstall": ["1"]})",
      "[1, 2]",
      "not json",
      "",
  };
  for (const char* text : damaged) {
    TUpdateSettings read;
    read.AllowDownload = Download::adOnRequest;
    read.LoadFromJson(text);
    EXPECT_EQ(read, TUpdateSettings{}) << text;
  }
}

TEST_F(TUpdateSettingsTest, ReadsTheAskInstallSetInAnyOrderAndWritesItAscending) {
  TUpdateSettings settings;
  settings.LoadFromJson(R"({"AllowCheckForUpdates": 1, "AskInstall": [3, 1], "TrayVisible": 4})");
  EXPECT_EQ(settings.AskInstall, (update::TSettings_AskInstall{Ask::aiOnProgramStart, Ask::aiWhenAvailable}));
  EXPECT_EQ(settings.AllowCheckForUpdates, Check::acAutoOnProgramStart);
  EXPECT_EQ(settings.AllowDownload, Download::adOnRequest);  // missing keys read as 0
  EXPECT_FALSE(settings.ClientAutoStart);
  EXPECT_EQ(settings.SaveToJson(false),
            R"({"AllowCheckForUpdates":1,"IntervalCheckForUpdates":0,"AllowDownload":0,"AskInstall":[1,3],)"
            R"("NotificationStyle":0,"TrayVisible":4,"ClientAutoStart":false})");
}

// JSON has no byte-order mark (other readers, jq among them, refuse one); a file an older service
// wrote with one is still read.
TEST_F(TUpdateSettingsTest, SavesAnIndentedUtf8FileWithoutByteOrderMarkAndReadsItBackAndAnOldOneWithIt) {
  TUpdateSettings settings;
  settings.IntervalCheckForUpdates = Interval::icWeekly;
  settings.AskInstall = {};
  ASSERT_TRUE(update::SaveSettings(FConfig, settings, false));
  const std::string text = ReadFile(SettingsFile());
  EXPECT_TRUE(text.starts_with("{\r\n  \"AllowCheckForUpdates\": 2,\r\n")) << text;
  EXPECT_EQ(update::LoadSettings(FConfig, false), settings);
  test_support::WriteFile(SettingsFile(), "\xEF\xBB\xBF" + text);
  EXPECT_EQ(update::LoadSettings(FConfig, false), settings);
}

TEST(TUpdateSettings, SaysWhatItRequiresOfTheClientAndTheProgram) {
  struct TCase {
    Check FCheck;
    Download FDownload;
    update::TSettings_AskInstall FAsk;
    bool FAuto, FAutoStart, FOnLaunch;
  };
  const TCase cases[] = {
      {Check::acOnRequest, Download::adOnRequest, {}, false, false, false},
      {Check::acAutoOnSystemStart, Download::adAutoAlways, {Ask::aiOnProgramEnd}, true, true, true},
      {Check::acAutoOnProgramStart, Download::adAutoWhileProgramRunning, {}, false, false, true},
      {Check::acAutoOnProgramStart, Download::adOnRequest, {Ask::aiWhenAvailable}, false, true, true},
      {Check::acOnRequest, Download::adOnRequest, {Ask::aiOnSystemStart}, false, true, false},
      {Check::acOnRequest, Download::adOnRequest, {Ask::aiOnProgramStart}, false, false, true},
  };
  for (const TCase& c : cases) {
    TUpdateSettings settings;
    settings.AllowCheckForUpdates = c.FCheck;
    settings.AllowDownload = c.FDownload;
    settings.AskInstall = c.FAsk;
    SCOPED_TRACE(settings.SaveToJson(false));
    EXPECT_EQ(settings.AutoUpdateEnabled(), c.FAuto);
    EXPECT_EQ(settings.ClientAutoStartRequired(), c.FAutoStart);
    EXPECT_EQ(settings.ClientStartOnProgramLaunchRequired(), c.FOnLaunch);
  }
}

std::chrono::system_clock::time_point Local(int aYear, int aMonth, int aDay, int aHour, int aMinute) {
  std::tm local{};
  local.tm_year = aYear - 1900, local.tm_mon = aMonth - 1, local.tm_mday = aDay;
  local.tm_hour = aHour, local.tm_min = aMinute, local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST(TUpdateSettings, KnowsWhenTheCheckIntervalRanOut) {
  using std::chrono::hours;
  using std::chrono::minutes;
  using std::chrono::seconds;
  const auto now = Local(2026, 5, 20, 0, 1);
  struct TCase {
    Interval FInterval;
    std::optional<std::chrono::system_clock::time_point> FLast;
    bool FExpired;
  };
  const TCase cases[] = {
      {Interval::icDaily, Local(2026, 5, 19, 23, 59), true},  // yesterday 23:59, now 00:01
      {Interval::icDaily, Local(2026, 5, 20, 0, 0), false},
      {Interval::icWeekly, now - hours(7 * 24) + minutes(1), false},
      {Interval::icWeekly, now - hours(7 * 24), true},
      {Interval::icMonthly, now - hours(30 * 24), false},
      {Interval::icMonthly, now - seconds(2629800), true},  // 30.4375 days x 86400 s
      {Interval::icAlways, now, true},
      {Interval::icWeekly, std::nullopt, true},  // never checked
      // A last check ahead of now (the clock was moved ahead, then back) counts as expired.
      {Interval::icDaily, now + hours(24), true},
      {Interval::icWeekly, now + minutes(1), true},
      {Interval::icMonthly, now + hours(24 * 40), true},
  };
  for (const TCase& c : cases) {
    TUpdateSettings settings;
    settings.IntervalCheckForUpdates = c.FInterval;
    EXPECT_EQ(settings.CheckForUpdatesIntervalExpired(c.FLast, now), c.FExpired)
        << static_cast<int>(c.FInterval) << " "
        << (c.FLast ? std::chrono::system_clock::to_time_t(*c.FLast) : 0);
  }
}

TEST_F(TUpdateSettingsTest, KeepsTheAutostartEntryInStepWithTheSetting) {
  TUpdateSettings settings;
  ASSERT_TRUE(update::SaveSettings(FConfig, settings, true));
  const std::filesystem::path entry = FConfig.AutostartDir() / "fenwa-update.desktop";
  EXPECT_NE(ReadFile(entry).find("Exec=\"" + (FDir.Path() / "opt/dovetta/bin/FenwaUpdate").string() +
                                 "\" -autostart\n"),
            std::string::npos);
  EXPECT_TRUE(update::LoadSettings(FConfig, true).ClientAutoStart);

  // A path in other letters counts as absent.
  std::string text = ReadFile(entry);
  text.replace(text.find("FenwaUpdate"), 11, "fenwaupdate");
  WriteFile(entry, text);
  EXPECT_FALSE(update::LoadSettings(FConfig, true).ClientAutoStart);

  settings.ClientAutoStart = false;
  ASSERT_TRUE(update::SaveSettings(FConfig, settings, true));
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_FALSE(update::LoadSettings(FConfig, false).ClientAutoStart);
}

// The logon entry is a state file like the others: a FIFO planted under its name is neither waited
// on when it is read nor opened when it is written, and a link there is replaced by the entry, its
// target left as it was (the service writes the entry at its start).
TEST_F(TUpdateSettingsTest, AFifoOrALinkAtTheAutostartEntryIsNeitherWaitedOnNorWrittenThrough) {
  const std::filesystem::path entry = FConfig.AutostartDir() / "fenwa-update.desktop";
  std::filesystem::create_directories(FConfig.AutostartDir());
  ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
  // In a child with an alarm: a read that waits for a FIFO's writer ends it by the signal.
  const auto inChild = [](const std::function<int()>& aCall) { return test_support::RunInChild(aCall, 5); };
  EXPECT_EQ(inChild([&] { return update::LoadSettings(FConfig, true).ClientAutoStart ? 1 : 0; }), 0);
  EXPECT_EQ(inChild([&] {
              TUpdateSettings settings;
              settings.ClientAutoStartToRegistry(FConfig);
              return settings.ClientAutoStart ? 0 : 1;
            }),
            0);
  // Asserted: a FIFO left there would hang the reads below.
  ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(entry)));
  EXPECT_TRUE(update::LoadSettings(FConfig, true).ClientAutoStart);

  const std::filesystem::path elsewhere = FDir.Path() / "elsewhere";
  WriteFile(elsewhere, "not the entry\n");
  std::filesystem::remove(entry);
  std::filesystem::create_symlink(elsewhere, entry);
  EXPECT_FALSE(update::LoadSettings(FConfig, true).ClientAutoStart);
  TUpdateSettings settings;
  settings.ClientAutoStartToRegistry(FConfig);
  EXPECT_TRUE(settings.ClientAutoStart);
  EXPECT_EQ(ReadFile(elsewhere), "not the entry\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(entry)));
  EXPECT_TRUE(update::LoadSettings(FConfig, true).ClientAutoStart);
}

// The autostart folder itself, or a folder above it, as a link to another folder (a user's): the
// entry is neither written nor removed there, and the setting says the entry is not in place.
TEST_F(TUpdateSettingsTest, ALinkAsTheAutostartFolderOrAboveItLeadsNoWriteOrRemovalIntoTheFolderItNames) {
  namespace fs = std::filesystem;
  const fs::path users = FDir.Path() / "users-folder";
  fs::create_directories(users);
  const fs::path theirs = users / "fenwa-update.desktop";
  for (const fs::path& link : {FConfig.AutostartDir(), FConfig.AutostartDir().parent_path()}) {
    SCOPED_TRACE(link.string());
    fs::remove_all(FConfig.AutostartDir().parent_path());
    fs::create_directories(link.parent_path());
    if (link == FConfig.AutostartDir()) {
      fs::create_directory_symlink(users, link);
    } else {
      fs::create_directories(users / "autostart");
      fs::create_directory_symlink(users, link);
    }
    const fs::path reached =
        link == FConfig.AutostartDir() ? theirs : users / "autostart" / theirs.filename();
    TUpdateSettings settings;
    settings.ClientAutoStartToRegistry(FConfig);
    EXPECT_FALSE(settings.ClientAutoStart);
    EXPECT_FALSE(fs::exists(reached));
    EXPECT_TRUE(fs::is_symlink(link));
    // Turned off: the user's own file of that name stays.
    WriteFile(reached, "the user's own entry\n");
    settings.ClientAutoStart = false;
    settings.ClientAutoStartToRegistry(FConfig);
    EXPECT_EQ(ReadFile(reached), "the user's own entry\n");
    fs::remove(reached);
  }
}

}  // namespace
