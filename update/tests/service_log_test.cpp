#include "update/service_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>
#include <sstream>
#include <thread>

#include "test_support/temp_dir.h"

namespace {

using test_support::ReadFile;
using update::TServiceLog;

std::vector<std::string> Lines(const std::filesystem::path& aFile) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(aFile));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// 2026-03-04 05:06:07 in local time.
std::chrono::system_clock::time_point FixedNow() {
  std::tm local{};
  local.tm_year = 126, local.tm_mon = 2, local.tm_mday = 4, local.tm_hour = 5, local.tm_min = 6,
  local.tm_sec = 7;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

class TServiceLogTest : public ::testing::Test {
 protected:
  test_support::TempDir FDir;
  TServiceLog FLog{FDir.Path() / "Logs", FixedNow};
};

TEST_F(TServiceLogTest, AppendsTheNewestEntryAfterTheOlderOnes) {
  FLog.InitLogs();
  FLog.LogLine("+TQMVUpdateSvc.Start_FileCheck");
  FLog.LogLine("\tError: Busy");
  const std::string thread = std::to_string(::syscall(SYS_gettid));
  EXPECT_EQ(
      Lines(FLog.EventLogPath()),
      (std::vector<std::string>{"2026-03-04 05:06:07:\t(" + thread + ")\t+TQMVUpdateSvc.Start_FileCheck",
                                "2026-03-04 05:06:07:\t(" + thread + ")\t\tError: Busy"}));
  EXPECT_EQ(FLog.EventLogPath(), FDir.Path() / "Logs" / "QMV.Update.Service.log");
}

TEST_F(TServiceLogTest, WritesAnErrorAsTwoLines) {
  FLog.LogLine("first");
  FLog.LogError("Access violation");
  const auto lines = Lines(FLog.EventLogPath());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "--");
  EXPECT_EQ(lines[2], "Access violation");
}

// An entry is appended to the file in place: the file is not rewritten, and no older line goes.
TEST_F(TServiceLogTest, AppendsInPlaceAndKeepsEveryOlderLine) {
  FLog.InitLogs();
  std::string text;
  for (int i = 1; i <= 100005; ++i) text += "line " + std::to_string(i) + "\n";
  test_support::WriteFile(FLog.EventLogPath(), text);
  const auto inode = [&] {
    struct stat info {};
    ::stat(FLog.EventLogPath().c_str(), &info);
    return info.st_ino;
  };
  const auto before = inode();
  for (int i = 0; i < 300; ++i) FLog.LogError("new");
  EXPECT_EQ(inode(), before);
  const auto lines = Lines(FLog.EventLogPath());
  ASSERT_EQ(lines.size(), 100005u + 600u);
  EXPECT_EQ(lines[0], "line 1");
  EXPECT_EQ(lines[100004], "line 100005");
  EXPECT_EQ(lines.back(), "new");
}

// A file that would grow beyond the limit becomes "<name>.1" (replacing the older one) and a new
// file begins with the entry.
TEST_F(TServiceLogTest, RotatesAFullFileAndStartsANewOne) {
  FLog.InitLogs();
  FLog.SetMaxBytes(100);
  const std::string older = FLog.EventLogPath().string() + ".1";
  test_support::WriteFile(older, "oldest\n");
  // Rotated out two hours ago: the next rotation may come.
  const timespec twoHoursAgo{::time(nullptr) - 7200, 0};
  const timespec times[2] = {twoHoursAgo, twoHoursAgo};
  ASSERT_EQ(::utimensat(AT_FDCWD, older.c_str(), times, 0), 0);
  test_support::WriteFile(FLog.EventLogPath(), std::string(90, 'a') + "\n");  // 91 bytes
  FLog.LogError("ok");    // "--\nok\n": 6 bytes, 97 in all: still fits
  FLog.LogError("next");  // 8 more would make 105
  EXPECT_EQ(ReadFile(FLog.EventLogPath().string() + ".1"), std::string(90, 'a') + "\n--\nok\n");
  EXPECT_EQ(ReadFile(FLog.EventLogPath()), "--\nnext\n");
}

// The log names paths and users: other accounts must not read it, whatever the umask says or an
// older file's mode was.
TEST_F(TServiceLogTest, OnlyTheServiceAndItsGroupReadTheLogs) {
  const mode_t umask = ::umask(0);
  FLog.InitLogs();
  FLog.LogLine("one");
  test_support::WriteFile(FLog.FileListLogPath(), "old\n");
  ASSERT_EQ(::chmod(FLog.FileListLogPath().c_str(), 0666), 0);
  FLog.AddFileLogEntry("two");
  ::umask(umask);
  struct stat info {};
  for (const auto& file : {FLog.EventLogPath(), FLog.FileListLogPath()}) {
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << file;
  }
  ASSERT_EQ(::stat((FDir.Path() / "Logs").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0750u);
}

// What requests make the service log comes out of the asking user's share, so one user's flood
// neither pushes out what came before nor takes another user's share; and whatever is written, a
// file is rotated at most once per interval, so its history cannot be flushed by volume.
TEST_F(TServiceLogTest, AUsersShareAndTheRotationIntervalBoundWhatAFloodWrites) {
  FLog.InitLogs();
  FLog.SetMaxBytes(2000);
  FLog.SetRequestLimit(10, 0);  // ten lines each, never refilled
  FLog.LogLine("service start");
  {
    const TServiceLog::TRequestScope scope(FLog, 65534);
    for (int i = 0; i < 1000; ++i) FLog.LogLine("request of nobody " + std::to_string(i));
  }
  {
    const TServiceLog::TRequestScope scope(FLog, 1000);
    FLog.LogLine("request of another user");
  }
  std::string text = ReadFile(FLog.EventLogPath());
  std::size_t ofNobody = 0;
  for (auto at = text.find("request of nobody"); at != std::string::npos;
       at = text.find("request of nobody", at + 1))
    ++ofNobody;
  EXPECT_EQ(ofNobody, 10u);
  EXPECT_NE(text.find("service start"), std::string::npos);
  EXPECT_NE(text.find("request of another user"), std::string::npos);

  // 1000 lines of about 80 bytes from the service itself: one rotation, then at most twice the size.
  for (int i = 0; i < 1000; ++i) FLog.LogLine(std::string(50, 's'));
  const std::string older = ReadFile(FLog.EventLogPath().string() + ".1");
  EXPECT_NE(older.find("service start"), std::string::npos);
  EXPECT_LE(std::filesystem::file_size(FLog.EventLogPath()), 4000u);
  FLog.SetMinRotateInterval(std::chrono::milliseconds(0));
  FLog.LogLine("after the interval");
  text = ReadFile(FLog.EventLogPath());
  EXPECT_NE(text.find("Entries not written while the log was full: "), std::string::npos) << text;
  EXPECT_NE(text.find("after the interval"), std::string::npos);
}

TEST_F(TServiceLogTest, WritesAFileListBlock) {
  update::TUpdateFileList list;
  for (const char* name : {"/opt/a", "/opt/b", "/opt/c"})
    list.Items().push_back({"", name, "", update::TUpdateFileStatus::fsDownload_Complete});
  FLog.WriteFileListLog(list, "TUpdateManager.Download_DownloadDone: Download (Success)");
  const std::string rule(50, '-');
  EXPECT_EQ(Lines(FLog.FileListLogPath()),
            (std::vector<std::string>{
                rule, "2026-03-04 05:06:07\t(3)\tTUpdateManager.Download_DownloadDone: Download (Success)",
                rule, "\tDownload_Complete\t\t\t/opt/a", "\tDownload_Complete\t\t\t/opt/b",
                "\tDownload_Complete\t\t\t/opt/c", ""}));
}

TEST_F(TServiceLogTest, NeverWritesARegisteredSecret) {
  FLog.AddSecret("s3cr3t!");
  FLog.LogLine("proxy user:s3cr3t!@host and s3cr3t! again");
  const std::string text = ReadFile(FLog.EventLogPath());
  EXPECT_EQ(text.find("s3cr3t!"), std::string::npos) << text;
  EXPECT_NE(text.find("user:***@host and *** again"), std::string::npos) << text;
}

TEST_F(TServiceLogTest, KeepsEveryLineOfWritersOnSeveralThreads) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([this, t] {
      for (int i = 0; i < 25; ++i) FLog.LogLine("writer " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(Lines(FLog.EventLogPath()).size(), 100u);
}

}  // namespace
