#include "update/download_manager.h"

#include <gtest/gtest.h>

#include <charconv>

#include "test_support/temp_dir.h"
#include "update/date_time.h"
#include "update/proxy_settings.h"
#include "update/service_log.h"
#include "update/tests/download_test_server.h"
#include "update/tests/update_fixture.h"
#include "update/transfer_job.h"

namespace update {
namespace {

using namespace std::chrono_literals;
using test_support::ReadFile;
using test_support::WriteFile;
using update_test::TTestServer;
using enum TUpdateFileStatus;

std::string Content(std::size_t aSize) {
  std::string content(aSize, '\0');
  for (std::size_t i = 0; i < aSize; ++i) content[i] = static_cast<char>('A' + (i * 11 + i / 26) % 26);
  return content;
}

class TDownloadManagerTest : public ::testing::Test {
 protected:
  TDownloadManagerTest() {
    FConfig.FRoot = FDir.Path();
    FConfig.FDownloadStallSeconds = 1;
    FLog.InitLogs();
  }

  std::string Temp(const std::string& aName) const { return (FConfig.DownloadDir() / aName).string(); }
  void AddEntry(const std::string& aUrl, const std::string& aName, TUpdateFileStatus aStatus) {
    FFiles.Items().push_back({aUrl, (FConfig.InstallDir() / aName).string(), Temp(aName), aStatus});
  }
  std::unique_ptr<TDownloadManager> Manager() {
    auto manager = std::make_unique<TDownloadManager>(FFiles, FConfig, FLog, FLoop.Poster());
    manager->OnDone = [this](TDownloadManager&) { FDone = true; };
    manager->OnError = [this](TUpdateError aError) { FError = aError; };
    return manager;
  }
  bool WaitForEnd() {
    return FLoop.RunUntil([this] { return FDone || FError.has_value(); }, 10s);
  }
  std::vector<TUpdateFileStatus> Statuses() const {
    std::vector<TUpdateFileStatus> statuses;
    for (const auto& entry : FFiles.Items()) statuses.push_back(entry.Status);
    return statuses;
  }
  std::string LogText() const { return ReadFile(FLog.EventLogPath()); }
  std::filesystem::path SavedJob() const { return FConfig.DataDir() / SavedJobFileName; }

  test_support::TempDir FDir;
  TTestServer FServer;
  TUpdateConfig FConfig;
  TServiceLog FLog{FDir.Path() / "log"};
  TUpdateFileList FFiles;
  update_test::TMainLoop FLoop;
  bool FDone = false;
  std::optional<TUpdateError> FError;
};

TEST_F(TDownloadManagerTest, DownloadsTheFilesThatNeedAnUpdateAndReportsOnTheOwnersThread) {
  FServer.Add("/a", Content(700));
  FServer.Add("/c", Content(300));
  AddEntry(FServer.Url("/a"), "a", fsCheck_NeedsUpdate);
  AddEntry(FServer.Url("/b"), "b", fsCheck_UpToDate);
  AddEntry(FServer.Url("/c"), "c", fsCheck_NeedsUpdate);
  const auto manager = Manager();
  manager->Download(TJobType::jtDownload, "Download", "", 1000);
  EXPECT_TRUE(manager->Busy());
  EXPECT_EQ(Statuses(), (std::vector{fsDownload_Active, fsCheck_UpToDate, fsDownload_Active}));
  ASSERT_TRUE(WaitForEnd());
  ASSERT_TRUE(FDone);
  EXPECT_FALSE(manager->Busy());
  EXPECT_EQ(manager->BytesDone(), 0);  // idle
  EXPECT_EQ(Statuses(), (std::vector{fsDownload_Complete, fsCheck_UpToDate, fsDownload_Complete}));
  EXPECT_EQ(ReadFile(Temp("a")), Content(700));
  EXPECT_EQ(ReadFile(Temp("c")), Content(300));
  EXPECT_EQ(FServer.Paths(), (std::vector<std::string>{"/a", "/c"}));
  EXPECT_FALSE(std::filesystem::exists(SavedJob()));
  EXPECT_NE(LogText().find("\tDownload " + std::string(50, '-')), std::string::npos);
  EXPECT_NE(LogText().find("\tNo Proxy"), std::string::npos);
}

// Capped at 32 KiB a second, a background download of 64 KiB takes about 2 s (64 / 32); libcurl may
// let its first buffer through at once, so at least 1 s is asked. In the foreground the same file
// comes over the loopback line in a few milliseconds.
TEST_F(TDownloadManagerTest, OnlyABackgroundDownloadIsCappedToTheConfiguredRate) {
  FConfig.FBackgroundDownloadKiBPerSecond = 32;
  FServer.Add("/a", Content(64 * 1024));
  for (const bool foreground : {true, false}) {
    FFiles.Items().clear();
    FDone = false;
    AddEntry(FServer.Url("/a"), foreground ? "fore" : "back", fsCheck_NeedsUpdate);
    const auto manager = Manager();
    manager->SetForeground(foreground);
    const auto start = std::chrono::steady_clock::now();
    manager->Download(TJobType::jtDownload, "Download", "", 64 * 1024);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_TRUE(FDone);
    const auto took = std::chrono::steady_clock::now() - start;
    if (foreground)
      EXPECT_LT(took, 700ms);
    else
      EXPECT_GE(took, 1s);
  }
}

TEST_F(TDownloadManagerTest, FetchesASignedServerTreeByteForByte) {
  const update_test::TUpdateFixture fixture;
  const auto tree = FDir.Path() / "server";
  fixture.WriteServer(2, tree);
  std::size_t count = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(tree)) {
    if (!item.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(item.path(), tree).string();
    FServer.Add("/" + name, ReadFile(item.path()));
    AddEntry(FServer.Url("/" + name), name, fsCheck_NeedsUpdate);
    ++count;
  }
  ASSERT_GE(count, 4u);  // the script, its signature and at least two packed files
  const auto manager = Manager();
  manager->Download(TJobType::jtDownload, "Download", "", 0);
  ASSERT_TRUE(WaitForEnd());
  ASSERT_TRUE(FDone);
  for (const auto& entry : FFiles.Items()) {
    EXPECT_EQ(entry.Status, fsDownload_Complete) << entry.RemoteURL;
    const auto name = std::filesystem::relative(entry.TempFile, FConfig.DownloadDir());
    EXPECT_EQ(ReadFile(entry.TempFile), ReadFile(tree / name)) << name;
  }
}

TEST_F(TDownloadManagerTest, A404IsAnErrorThatChangesNothing) {
  FServer.Add("/a", Content(500));
  AddEntry(FServer.Url("/a"), "a", fsCheck_NeedsUpdate);
  AddEntry(FServer.Url("/gone"), "b", fsCheck_NeedsUpdate);
  std::filesystem::create_directories(FConfig.DownloadDir());
  WriteFile(Temp("a"), "earlier download");
  const auto manager = Manager();
  manager->Download(TJobType::jtDownload, "Download", "", 1000);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(FError, TUpdateError::ueUnknown);
  EXPECT_EQ(Statuses(), (std::vector{fsDownload_Error, fsDownload_Error}));
  EXPECT_EQ(ReadFile(Temp("a")), "earlier download");
  EXPECT_FALSE(std::filesystem::exists(PartialFileName(Temp("a"))));
  EXPECT_FALSE(std::filesystem::exists(Temp("b")));
  EXPECT_FALSE(std::filesystem::exists(FConfig.InstallDir()));
  EXPECT_FALSE(std::filesystem::exists(SavedJob()));
}

TEST_F(TDownloadManagerTest, AStallOfTheConfiguredTimeMeansNoInternetConnection) {
  FServer.Add(TTestServer::Hang, Content(1000));
  AddEntry(FServer.Url(TTestServer::Hang), "a", fsCheck_NeedsUpdate);
  const auto manager = Manager();
  const auto start = std::chrono::steady_clock::now();
  manager->Download(TJobType::jtFileCheck, "FileCheck", "", 0);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(FError, TUpdateError::ueNoInternetConnection);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);  // DownloadStallSeconds = 1
  EXPECT_EQ(Statuses(), std::vector{fsDownload_Error});
}

TEST_F(TDownloadManagerTest, UsesTheMachinesProxyWithoutLoggingItsCredentials) {
  // Base64 of "proxyuser:s3cr3t-Pw" (RFC 4648).
  TTestServer proxy;
  proxy.Add("/a", "via proxy");
  proxy.RequireProxyAuthorization("Basic cHJveHl1c2VyOnMzY3IzdC1Qdw==");
  ASSERT_TRUE(SaveProxySettings(FConfig, {true, "127.0.0.1", proxy.Port(), true, "proxyuser", "s3cr3t-Pw"}));
  AddEntry("http://127.0.0.1:9/a", "a", fsCheck_NeedsUpdate);
  auto manager = Manager();
  manager->Download(TJobType::jtDownload, "Download", "", 9);
  ASSERT_TRUE(WaitForEnd());
  ASSERT_TRUE(FDone);
  EXPECT_EQ(ReadFile(Temp("a")), "via proxy");
  EXPECT_NE(LogText().find("\tProxyAddress = 127.0.0.1:" + std::to_string(proxy.Port())), std::string::npos);
  EXPECT_NE(LogText().find("\tUseProxyAuth = 1"), std::string::npos);

  ASSERT_TRUE(SaveProxySettings(FConfig, {true, "127.0.0.1", proxy.Port(), true, "proxyuser", "wrong-Pw"}));
  FFiles.Items()[0].Status = fsCheck_NeedsUpdate;
  FFiles.Items()[0].TempFile = Temp("b");
  FDone = false;
  manager = Manager();
  manager->Download(TJobType::jtDownload, "Download", "", 9);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(FError, TUpdateError::ueProxyAuthRequired);
  for (const char* secret : {"proxyuser", "s3cr3t-Pw", "wrong-Pw", "cHJveHl1c2Vy"})
    EXPECT_EQ(LogText().find(secret), std::string::npos) << secret;
}

TEST_F(TDownloadManagerTest, AStoppedServiceTakesItsDownloadUpAgainByRange) {
  const std::string content = Content(30000);  // 30 pieces of 1000 bytes, one every 100 ms
  FServer.Add(TTestServer::Slow, content);
  AddEntry(FServer.Url(TTestServer::Slow), "big", fsCheck_NeedsUpdate);
  auto manager = Manager();
  manager->Download(TJobType::jtDownload, "Download", "", 30000);
  ASSERT_TRUE(FLoop.RunUntil([&] { return manager->BytesDone() > 0; }, 5s));
  // Named from the start, so a killed service finds it as well.
  EXPECT_TRUE(std::filesystem::exists(SavedJob()));
  manager->Cancel_Shutdown();
  EXPECT_NE(LogText().find("\tJob will be resumed on next start"), std::string::npos);
  manager.reset();
  ASSERT_TRUE(std::filesystem::exists(SavedJob()));
  const auto kept = std::filesystem::file_size(PartialFileName(Temp("big")));
  ASSERT_GT(kept, 0u);
  ASSERT_LT(kept, content.size());

  FFiles.Items().clear();
  manager = Manager();
  auto options = TDownloadOptions::FromConfig(FConfig);
  options.WatchInterval = 50ms;
  manager->SetOptions(options);
  bool previous = false, resumed = false;
  manager->ResumePreviousDownload(previous, resumed);
  EXPECT_TRUE(previous);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(manager->Busy());
  // Nobody passes the size of a taken-up job: it comes from the server's answer, 30 x 1000 bytes.
  EXPECT_TRUE(FLoop.RunUntil([&] { return manager->BytesTotal() == 30000; }, 5s));
  ASSERT_TRUE(WaitForEnd());
  ASSERT_TRUE(FDone);
  EXPECT_EQ(FServer.Ranges().back(), "bytes=" + std::to_string(kept) + "-");
  ASSERT_EQ(FFiles.Items().size(), 1u);
  EXPECT_EQ(FFiles.Items()[0].Status, fsDownload_Complete);
  EXPECT_EQ(FFiles.Items()[0].TempFile, Temp("big"));
  EXPECT_EQ(ReadFile(Temp("big")), content);
  EXPECT_FALSE(std::filesystem::exists(SavedJob()));
}

TEST_F(TDownloadManagerTest, WithoutASavedJobOrWithAnExpiredOneNothingIsResumed) {
  const auto manager = Manager();
  bool previous = true, resumed = true;
  manager->ResumePreviousDownload(previous, resumed);
  EXPECT_FALSE(previous);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(manager->Busy());

  // A job saved 37 hours ago: 36 hours is the limit.
  char created[32];
  const auto end = std::to_chars(created, created + sizeof created,
                                 ToDateTime(std::chrono::system_clock::now() - std::chrono::hours(37)));
  std::filesystem::create_directories(FConfig.DataDir());
  std::filesystem::create_directories(FConfig.DownloadDir());
  WriteFile(PartialFileName(Temp("old")), "partial");
  WriteFile(SavedJob(), R"({"JobGUID": "{00000000-0000-0000-0000-000000000001}", "Created": )" +
                            std::string(created, end.ptr) +
                            R"(, "DisplayName": "x", "Files": [{"RemoteName": ")" + FServer.Url("/old") +
                            R"(", "LocaleName": ")" + Temp("old") + R"("}]})");
  manager->ResumePreviousDownload(previous, resumed);
  EXPECT_TRUE(previous);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(manager->Busy());
  EXPECT_FALSE(std::filesystem::exists(PartialFileName(Temp("old"))));
  EXPECT_FALSE(std::filesystem::exists(SavedJob()));
  EXPECT_TRUE(FServer.Paths().empty());
}

TEST_F(TDownloadManagerTest, ACancelledDownloadLeavesNoFileAndFiresNoEvent) {
  FServer.Add(TTestServer::Slow, Content(30000));
  AddEntry(FServer.Url(TTestServer::Slow), "big", fsCheck_NeedsUpdate);
  auto manager = Manager();
  manager->Download(TJobType::jtDownload, "Download", "", 30000);
  ASSERT_TRUE(FLoop.RunUntil([&] { return manager->BytesDone() > 0; }, 5s));
  manager->Cancel_User();
  EXPECT_FALSE(manager->Busy());
  FLoop.RunUntil([] { return false; }, 300ms);
  manager.reset();
  EXPECT_FALSE(FDone);
  EXPECT_FALSE(FError.has_value());
  EXPECT_FALSE(std::filesystem::exists(PartialFileName(Temp("big"))));
  EXPECT_FALSE(std::filesystem::exists(Temp("big")));
  EXPECT_FALSE(std::filesystem::exists(SavedJob()));
}

}  // namespace
}  // namespace update
