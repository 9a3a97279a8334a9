/*
 * Pins down when state items expire, which folders and addresses follow from a configuration, how
 * job, state and progress are read from and written as JSON, and how the helpers for addresses,
 * folders and processes behave. The fixture points a configuration at a temporary folder, so tests
 * that save and load work below it. Expiry takes the current time as an argument, which lets the
 * tests use one fixed clock. Several loaders run on objects that already hold values, so a bad
 * text has to reset them and may not leave a mix of old and new.
 */
#include "update/update_types.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "test_support/temp_dir.h"
#include "update/service_log.h"

namespace {

using namespace std::chrono;
using update::TUpdateStateItem;

const update::TTimePoint Now = system_clock::from_time_t(1800000000);  // a fixed clock

class TUpdateTypesTest : public ::testing::Test {
 protected:
  // The members are complete before this body runs, so FDir already has its path.
  TUpdateTypesTest() { FConfig.FRoot = FDir.Path(); }
  test_support::TempDir FDir;
  update::TUpdateConfig FConfig;
};

TEST(TUpdateStateItem, ExpiresThirtySixHoursAfterItsStartOrElseItsEnd) {
  TUpdateStateItem item;
  // The start, 37 hours back, is past the limit and the end, one hour back, is not, so the true
  // result can only come from the start.
  item.StartTime = update::ToDateTime(Now - hours(37));
  item.EndTime = update::ToDateTime(Now - hours(1));
  EXPECT_TRUE(item.IsExpired(Now));  // the start counts when it is set

  // Ten hours are within the limit, and finishing with false leaves the item unfinished although
  // it got an end time.
  item.Start(Now - hours(10));
  item.Finish(false, Now - hours(9));
  EXPECT_FALSE(item.IsFinished());
  EXPECT_FALSE(item.IsExpired(Now));

  // The reset clears the start, which would otherwise outrank the end set next. An end time alone
  // then makes the item count as finished.
  item.Reset();
  item.EndTime = update::ToDateTime(Now - hours(35));
  EXPECT_TRUE(item.IsFinishedAndNotExpired(Now));
  // 35 hours still counted and one second past 36 hours no longer does. An item with neither time,
  // as in the last check, does not expire.
  item.EndTime = update::ToDateTime(Now - hours(36) - seconds(1));
  EXPECT_FALSE(item.IsFinishedAndNotExpired(Now));
  EXPECT_FALSE(TUpdateStateItem{}.IsExpired(Now));
}

TEST_F(TUpdateTypesTest, TakesEveryFolderFromTheConfiguration) {
  update::TUpdatePaths paths;
  // The address has neither a scheme nor a closing slash; ServerPath supplies both. The folder
  // strings end in a slash, so a file name can be appended directly.
  paths.Init(FConfig, "host/path");
  EXPECT_EQ(paths.LogDir, (FDir.Path() / "var/log/dovetta-update").string() + "/");
  EXPECT_EQ(paths.CommonAppDataUpdateDir, (FDir.Path() / "var/lib/dovetta-update").string() + "/");
  EXPECT_EQ(paths.ProgramFilesUpdateDir, (FDir.Path() / "opt/dovetta").string() + "/");
  EXPECT_EQ(paths.ServerPath("Merovan.zml"), "http://host/path/Merovan.zml");
  EXPECT_EQ(update::GetClientExePath(FConfig), (FDir.Path() / "opt/dovetta/bin/FenwaUpdate").string());
}

TEST_F(TUpdateTypesTest, LoadsTheJobWithItsDefaults) {
  // This address differs from the ones saved below, so each result shows whether it came from the
  // file or from the configuration.
  FConfig.FServerAddress = "updates.example/x";
  EXPECT_EQ(update::LoadUpdateJob(FConfig), (update::TUpdateJob{"updates.example/x", "Merovan"}));
  ASSERT_TRUE(update::SaveUpdateJob(FConfig, {"other.example", "Merovan,Tools"}));
  EXPECT_EQ(update::LoadUpdateJob(FConfig), (update::TUpdateJob{"other.example", "Merovan,Tools"}));
  update::TUpdateJob job;
  // A missing key takes its own default and leaves the address that was read alone.
  job.LoadFromJson(R"({"IPAddress": "only.example"})", FConfig);
  EXPECT_EQ(job, (update::TUpdateJob{"only.example", "Merovan"}));
  // A number where text belongs brings back the configured address; the one read just before is
  // not kept.
  job.LoadFromJson(R"({"IPAddress": 5})", FConfig);
  EXPECT_EQ(job, (update::TUpdateJob{"updates.example/x", "Merovan"}));
}

TEST_F(TUpdateTypesTest, SavesTheStateAndFallsBackToTheResetState) {
  update::TUpdateState state;
  state.fFileCheck.Start(Now - hours(2));
  state.fFileCheck.Finish(true, Now - hours(1));
  state.fDownload.Start(Now);
  state.SetCanInstall(true);
  ASSERT_TRUE(state.SaveToFile(FConfig));
  update::TUpdateState read;
  read.LoadFromFile(FConfig);
  EXPECT_EQ(read, state);
  EXPECT_NE(state.SaveToJson(false).find(R"("fCanDownload":false,"fCanInstall":true)"), std::string::npos);
  // One unusable time clears the whole state, including the file check and the install flag loaded
  // above.
  read.LoadFromJson(R"({"fDownload": {"StartTime": "x"}})");
  EXPECT_EQ(read, update::TUpdateState{});
}

TEST(TUpdateProgress, CarriesSixtyFourBitByteCounts) {
  // 3000000000 is above the signed 32-bit limit of 2147483647 and 5000000000 above the unsigned
  // one of 4294967295, so a narrower field anywhere on the way would change the text or the value
  // read back.
  update::TUpdateProgress progress{update::TUpdateStatus::usDownloading, 3, 10, 3000000000LL, 5000000000LL};
  const std::string json = progress.SaveToJson();
  EXPECT_EQ(
      json,
      R"({"CurrentAction":2,"FilesDone":3,"FilesTotal":10,"BytesDone":3000000000,"BytesTotal":5000000000})");
  update::TUpdateProgress read;
  read.LoadFromJson(json);
  EXPECT_EQ(read, progress);
  // An action outside the enumeration resets the counts too, which read still held from the round
  // trip.
  read.LoadFromJson(R"({"CurrentAction": 9})");
  EXPECT_EQ(read, update::TUpdateProgress{});
}

TEST(UpdateHelpers, HandleAddressesAsTheServerNeeds) {
  EXPECT_EQ(update::UrlPathDelimiter("a/", false), "a");
  EXPECT_EQ(update::UrlPathDelimiter("a", true), "a/");
  EXPECT_EQ(update::UrlPathDelimiter("a/", true), "a/");
  // An empty address stays empty even when a slash is asked for.
  EXPECT_EQ(update::UrlPathDelimiter("", true), "");
  EXPECT_TRUE(update::IsFullUrl("http://host/x"));
  // The scheme has to stand at the very front and, as the next line shows, must have a name before
  // the colon.
  EXPECT_FALSE(update::IsFullUrl("host/http://x"));
  EXPECT_FALSE(update::IsFullUrl("://host"));
  EXPECT_FALSE(update::IsFullUrl("host/x"));
  EXPECT_TRUE(update::StartsWithSlash("/x"));
  EXPECT_FALSE(update::StartsWithSlash(""));
  EXPECT_EQ(update::FileStatusToString(update::TUpdateFileStatus::fsInstall_Error), "Install_Error");
  // A status without a text of its own gives an empty string.
  EXPECT_EQ(update::FileStatusToString(update::TUpdateFileStatus::fsInstall_ErrorUncompress), "");
  EXPECT_EQ(update::UpdateErrorToString(update::TUpdateError::ueBITSUnavailabe), "BITS Unavailabe");
}

TEST_F(TUpdateTypesTest, ForceDirMakesFoldersAndLogsWhatItCannotMake) {
  EXPECT_TRUE(update::ForceDir(FDir.Path() / "a" / "b" / "c"));
  // A regular file in the place of a parent folder makes the creation fail for root as well, which
  // missing permissions would not.
  test_support::WriteFile(FDir.File("file"), "x");
  update::TServiceLog log(FDir.Path() / "logs");
  EXPECT_FALSE(update::ForceDir(FDir.File("file") / "below", &log));
  const std::string text = test_support::ReadFile(log.EventLogPath());
  EXPECT_NE(text.find("\tDirectory doesn't exist and couldn't be created: " +
                      (FDir.File("file") / "below").string()),
            std::string::npos)
      << text;
  // The folder still holds b/c, so the removal has to be recursive.
  update::DeleteDirectory(FDir.Path() / "a");
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "a"));
}

// A private leaf (the log folder 0750, the download folder 0700) keeps its own mode; the parents it
// needed are made 0755, so the folders beside it (the settings the tray reads) stay reachable.
TEST_F(TUpdateTypesTest, MakesMissingParentsOpenToPassAndOnlyTheLeafWithItsMode) {
  for (const mode_t leaf : {mode_t{0700}, mode_t{0750}}) {
    // The mode goes into the name in decimal (0700 gives var448, 0750 gives var488), so each pass
    // starts with no folders made.
    const std::filesystem::path top = FDir.Path() / ("var" + std::to_string(leaf));
    std::error_code error;
    ASSERT_TRUE(update::MakeFolders(top / "log" / "dovetta-update", leaf, error)) << error.message();
    // perms::all is 0777, so a set-group-ID bit taken over from the folder above does not disturb
    // the comparison.
    const auto mode = [](const std::filesystem::path& aPath) {
      return static_cast<int>(std::filesystem::status(aPath).permissions() & std::filesystem::perms::all);
    };
    EXPECT_EQ(mode(top), 0755);
    EXPECT_EQ(mode(top / "log"), 0755);
    EXPECT_EQ(mode(top / "log" / "dovetta-update"), static_cast<int>(leaf));
  }
}

TEST(UpdateHelpers, FindRunningPrograms) {
  // The test's own program is the one sure to be running.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_TRUE(update::ProcessExists(::getpid()));
  // kill() with process id 0 addresses the caller's own group, so 0 needs an answer of its own.
  EXPECT_FALSE(update::ProcessExists(0));
  EXPECT_TRUE(update::IsProgramRunning(self));
  // Another process may carry the same file name, so only a non-zero id is expected.
  EXPECT_NE(update::FindProcessIdByExeName(std::filesystem::path(self).filename().string()), 0);
  EXPECT_FALSE(update::IsProgramRunning("/nowhere/no-such-program-xyz"));
}

}  // namespace
