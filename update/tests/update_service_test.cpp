// End to end: the service process in the foreground under a temporary root, an HTTP server on
// 127.0.0.1 serving the fixture's versions, and update-ctl asking for a check, a download and an
// installation, as an administrator would.
#include "update/update_service.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "platform/service_control.h"
#include "test_support/temp_dir.h"
#include "update/date_time.h"
#include "update/ipc_node.h"
#include "update/machine_values.h"
#include "update/proxy_settings.h"
#include "update/service_lock.h"
#include "update/signature.h"
#include "update/tests/supervised_service.h"
#include "update/tests/update_fixture.h"
#include "update/update_config.h"
#include "update/update_settings.h"
#include "update/update_types.h"
#include "update/versions_file.h"

namespace {

using namespace std::chrono_literals;
using test_support::ReadFile;
using test_support::WriteFile;
namespace fs = std::filesystem;

// Serves files from memory; a path marked "hanging" sends half its bytes and then nothing until it
// is served normally again. Records the Range header of every request.
class TServer {
 public:
  TServer() {
    FServer.Get(".*", [this](const httplib::Request& aRequest, httplib::Response& aResponse) {
      std::string content;
      bool hang = false;
      {
        std::lock_guard lock(FLock);
        FRanges[aRequest.path].push_back(aRequest.get_header_value("Range"));
        const auto found = FFiles.find(aRequest.path);
        if (found == FFiles.end()) {
          aResponse.status = 404;
          return;
        }
        content = found->second;
        hang = FHanging.contains(aRequest.path);
      }
      if (!hang) return aResponse.set_content(content, "application/octet-stream");
      aResponse.set_content_provider(
          content.size(), "application/octet-stream",
          [this, content](std::size_t aOffset, std::size_t, httplib::DataSink& aSink) {
            if (aOffset == 0) return aSink.write(content.data(), content.size() / 2);
            while (!FStopping) std::this_thread::sleep_for(10ms);
            return false;
          });
    });
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    while (!FServer.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~TServer() {
    FStopping = true;
    FServer.stop();
    FThread.join();
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(FPort); }
  void Publish(const fs::path& aTree) {
    std::lock_guard lock(FLock);
    FFiles.clear();
    for (const auto& entry : fs::recursive_directory_iterator(aTree))
      if (entry.is_regular_file())
        FFiles["/" + entry.path().lexically_relative(aTree).generic_string()] = ReadFile(entry.path());
  }
  void Set(const std::string& aPath, std::optional<std::string> aContent) {
    std::lock_guard lock(FLock);
    if (aContent)
      FFiles[aPath] = *aContent;
    else
      FFiles.erase(aPath);
  }
  // aPath (none when empty) hangs from now on, and no other path.
  void Hang(const std::string& aPath) {
    std::lock_guard lock(FLock);
    FHanging.clear();
    if (!aPath.empty()) FHanging.insert(aPath);
  }
  void HangAlso(const std::string& aPath) {
    std::lock_guard lock(FLock);
    FHanging.insert(aPath);
  }
  std::vector<std::string> Ranges(const std::string& aPath) {
    std::lock_guard lock(FLock);
    return FRanges[aPath];
  }

 private:
  httplib::Server FServer;
  std::thread FThread;
  int FPort = 0;
  std::mutex FLock;
  std::map<std::string, std::string> FFiles;
  std::map<std::string, std::vector<std::string>> FRanges;
  std::set<std::string> FHanging;
  std::atomic<bool> FStopping{false};
};

struct TCtlResult {
  int Status = -1;
  std::string Output;
};

class TUpdateServiceTest : public ::testing::Test {
 protected:
  TUpdateServiceTest() {
    const group* own = ::getgrgid(::getgid());
    WriteFile(ConfigFile(),
              "Root = " + FDir.Path().string() + "\nServiceUid = " + std::to_string(::getuid()) +
                  "\nOperatorGroups = " + std::string(own ? own->gr_name : "") +
                  "\nDownloadStallSeconds = 1\nServicePollMs = 20\nServiceStartDelayMs = 100\n");
    FConfig = update::LoadUpdateConfig(ConfigFile());
    fs::create_directories(FConfig.InstallDir());
    FFixture.TrustKey(FConfig);
    // Everything on request, so only update-ctl starts work.
    update::TUpdateSettings settings;
    settings.AllowCheckForUpdates = update::TSettings_AllowCheckForUpdates::acOnRequest;
    settings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
    update::SaveSettings(FConfig, settings, false);
    update::SaveUpdateJob(FConfig, {FServer.Address(), "Merovan"});
    for (int version : {1, 2}) FFixture.WriteServer(version, Tree(version));
  }
  ~TUpdateServiceTest() override { Stop(SIGTERM); }

  fs::path ConfigFile() const { return FDir.Path() / "update.conf"; }
  fs::path Tree(int aVersion) const { return FDir.Path() / ("server" + std::to_string(aVersion)); }

  // How the service is confined: as the test runs it (root with every capability), root without a
  // capability (as its unit runs it: other users' executables cannot be read), and the latter on a
  // /proc of its own that hides every process it may not trace (ProtectProc=invisible; the mount's gid,
  // whose members see every process, is no group of the service's).
  enum class TConfinement { cfNone, cfNoCapabilities, cfHiddenProcesses };
  // Whether this machine lets a process put a /proc of its own over the system's (a chroot whose root is
  // no mount point does not): the hidden confinement needs it.
  static bool CanHideProcesses() {
    const pid_t probe = ::fork();
    if (probe == 0) {
      const bool hidden = ::unshare(CLONE_NEWNS) == 0 &&
                          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                          ::mount("proc", "/proc", "proc", 0, "hidepid=invisible,gid=4242") == 0;
      ::_exit(hidden ? 0 : 1);
    }
    int status = -1;
    return probe > 0 && ::waitpid(probe, &status, 0) == probe && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  }
  // aUmask: the umask the service is started with (the test's own when negative).
  void Start(int aUmask = -1, TConfinement aConfinement = TConfinement::cfNone) {
    FService = ::fork();
    if (FService == 0) {
      if (aUmask >= 0) ::umask(static_cast<mode_t>(aUmask));
      if (aConfinement == TConfinement::cfHiddenProcesses &&
          (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
           ::mount("proc", "/proc", "proc", 0, "hidepid=invisible,gid=4242") != 0))
        ::_exit(126);
      // Out of the bounding set, no capability comes back with the program's start.
      if (aConfinement != TConfinement::cfNone)
        for (int capability = 0; capability <= CAP_LAST_CAP; ++capability)
          ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
      ::setenv(update::UpdateConfigVariable, ConfigFile().c_str(), 1);
      ::execl(DOVETTA_UPDATE_SERVICE, DOVETTA_UPDATE_SERVICE, "--foreground", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const fs::path socket = FConfig.RuntimeDir() / "update-service.sock";
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(socket));
  }
  void Stop(int aSignal) {
    if (FService <= 0) return;
    ::kill(FService, aSignal);
    int status = 0;
    ::waitpid(FService, &status, 0);
    FService = -1;
    fs::remove(FConfig.RuntimeDir() / "update-service.sock");
  }
  // aInput: what update-ctl reads on its standard input (none when empty); no single quote in it.
  // aAsNobody: update-ctl runs as the plain user nobody (65534, no groups).
  TCtlResult Ctl(const std::string& aRequest, const std::string& aInput = {}, bool aAsNobody = false) {
    const std::string command = (aInput.empty() ? std::string() : "printf '%s' '" + aInput + "' | ") +
                                std::string(update::UpdateConfigVariable) + "='" + ConfigFile().string() +
                                "' " +
                                (aAsNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
                                DOVETTA_UPDATE_CTL + " --timeout 15 " + aRequest + " 2>&1";
    TCtlResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
      result.Output.append(buffer, read);
    const int status = ::pclose(pipe);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }
  static std::size_t Count(const std::string& aText, const std::string& aPart) {
    std::size_t count = 0;
    for (auto at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1)) ++count;
    return count;
  }
  static bool Has(const TCtlResult& aResult, const std::string& aLine) {
    return ("\n" + aResult.Output).find("\n" + aLine + "\n") != std::string::npos;
  }
  std::map<std::string, std::string> Installed() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(FConfig.InstallDir()))
      if (entry.is_regular_file() && entry.path().filename() != update::VersionsFileName &&
          entry.path().parent_path().filename() != update::ServiceLockFolderName)
        files[entry.path().lexically_relative(FConfig.InstallDir()).generic_string()] =
            ReadFile(entry.path());
    return files;
  }
  // check, download, install: each must end with its answer.
  void Update() {
    TCtlResult result = Ctl("check");
    ASSERT_EQ(result.Status, 0) << result.Output;
    EXPECT_TRUE(Has(result, "200100003 UpdateDownloadable")) << result.Output;
    result = Ctl("download");
    ASSERT_EQ(result.Status, 0) << result.Output;
    EXPECT_TRUE(Has(result, "200100001 Complete_Download")) << result.Output;
    result = Ctl("install");
    ASSERT_EQ(result.Status, 0) << result.Output;
  }

  // The updater is aUpdater (a script); the service logs aLogged when it finds the replacement failed.
  void InstallWithAFailingUpdater(const std::string& aUpdater, const std::string& aLogged) {
    std::ofstream(ConfigFile(), std::ios::app) << "UpdaterStartWaitMs = 1500\n";
    const fs::path bin = FConfig.InstallDir() / "bin";
    update_test::TSupervisedService service(FDir.Path() / "services", ConfigFile(), bin);
    platform::TProcessServiceControl& control = service.Control();
    const std::string name = update_test::TSupervisedService::cName;
    const std::string oldService = ReadFile(bin / "FenwaUpdateService");
    fs::remove(bin / "FenwaUpdateUpdater");
    WriteFile(bin / "FenwaUpdateUpdater", aUpdater);
    fs::permissions(bin / "FenwaUpdateUpdater", fs::perms::owner_all);
    auto files = update_test::TUpdateFixture::Files(1);
    files["bin/FenwaUpdateService"] = "#!/bin/sh\nexit 3\n";
    FFixture.WriteServerFiles(files, Tree(3), "Merovan", 3);
    ASSERT_TRUE(control.Install(name, bin / "FenwaUpdateService", {"--foreground"}));
    ASSERT_TRUE(control.Start(name, 5s));
    const pid_t running = control.MainPid(name);
    const fs::path socket = FConfig.RuntimeDir() / "update-service.sock";
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
    FServer.Publish(Tree(3));
    TCtlResult check;
    for (int i = 0; i < 100; ++i) {
      check = Ctl("check");
      // Busy with its own check after its start: ask again.
      if (!Has(check, "200200000 Error_Busy")) break;
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(Has(check, "200100003 UpdateDownloadable") || Has(check, "200100005 UpdateInstallable"))
        << check.Output;
    if (Has(check, "200100003 UpdateDownloadable")) {
      ASSERT_TRUE(Has(Ctl("download"), "200100001 Complete_Download"));
    }

    const TCtlResult result = Ctl("install");
    EXPECT_EQ(result.Status, 1) << result.Output;
    EXPECT_TRUE(Has(result, "200200003 Error_Install ServiceKept")) << result.Output;
    EXPECT_TRUE(Has(result,
                    "update-ctl: the new service was not installed and the previous one goes on; the "
                    "release's other files stay installed"))
        << result.Output;
    const std::string log = ReadFile(FConfig.LogDir() / update::EventLogName);
    EXPECT_NE(log.find(aLogged), std::string::npos) << log;
    // The same service runs on and answers; the release's other files are in, its service is not, and
    // nothing is left for an updater to take later.
    EXPECT_EQ(control.MainPid(name), running);
    EXPECT_EQ(ReadFile(bin / "FenwaUpdateService"), oldService);
    EXPECT_EQ(Installed().at("bin/FenwaApp"), files.at("bin/FenwaApp"));
    std::vector<fs::path> left;
    for (const auto& entry : fs::recursive_directory_iterator(FConfig.DownloadDir().parent_path()))
      if (entry.path().filename().string().starts_with("FenwaUpdateService")) left.push_back(entry.path());
    EXPECT_TRUE(left.empty()) << left.front();
    const TCtlResult state = Ctl("state");
    std::smatch install;
    ASSERT_TRUE(std::regex_search(state.Output, install, std::regex("\"fInstall\":\\{[^}]*\\}")))
        << state.Output;
    EXPECT_NE(install.str().find("\"Error\":true"), std::string::npos) << state.Output;
    EXPECT_TRUE(Has(Ctl("status"), "200100006 Signal_Status 0"));
  }

  test_support::TempDir FDir;
  TServer FServer;
  update::TUpdateConfig FConfig;
  update_test::TUpdateFixture FFixture;
  pid_t FService = -1;
};

TEST_F(TUpdateServiceTest, UpdateCtlUpdatesTheRootToVersionOneAndThenTwo) {
  Start();
  FServer.Publish(Tree(1));
  Update();
  EXPECT_EQ(Installed(), update_test::TUpdateFixture::Files(1));
  FServer.Publish(Tree(2));
  Update();
  EXPECT_EQ(Installed(), update_test::TUpdateFixture::Files(2));
  const TCtlResult nothing = Ctl("check");
  EXPECT_TRUE(Has(nothing, "200100004 NoUpdateDownloadable")) << nothing.Output;
  const TCtlResult status = Ctl("status");
  EXPECT_EQ(status.Status, 0);
  EXPECT_TRUE(Has(status, "200100006 Signal_Status 0")) << status.Output;
}

// Before any release replaced them, the service and the tray client are the package's files: the
// start's log names the package's version (the changelog's first entry) for both, not "0.0.0.0".
TEST_F(TUpdateServiceTest, TheStartsLogNamesThePackagesVersionOfFilesNoReleaseReplaced) {
  Start();
  std::string log;
  for (int i = 0; i < 500 && log.find("-TQMVUpdateSvc.Create") == std::string::npos; ++i) {
    std::this_thread::sleep_for(10ms);
    log = ReadFile(FConfig.LogDir() / update::EventLogName);
  }
  EXPECT_EQ(Count(log, " v" DOVETTA_PACKAGE_VERSION), 2u) << log;
  EXPECT_EQ(log.find(" v0.0.0.0"), std::string::npos) << log;
}

// A second service started on the same installation is refused at once and says why; the first one
// keeps its socket and goes on answering.
// The same holds for a second service with a data folder of its own on the same socket path (it
// would run deaf, the socket being the first one's), and for one with its own data and runtime folders
// on the same install root (it would install over the first one's installs).
TEST_F(TUpdateServiceTest, ASecondServiceOnTheSameInstallationRefusesToStartAndSaysWhoRuns) {
  Start();
  const fs::path socket = FConfig.RuntimeDir() / "update-service.sock";
  struct stat before {};
  ASSERT_EQ(::lstat(socket.c_str(), &before), 0);
  const std::string base = ReadFile(ConfigFile());
  const std::string first = "another FenwaUpdateService (pid " + std::to_string(FService) + ") ";
  const std::pair<std::string, std::string> cases[] = {
      {"", first + "runs on this installation"},
      {"DataDir = " + (FDir.Path() / "other-data").string() + "\n", first + "serves " + socket.string()},
      {"DataDir = " + (FDir.Path() / "other-data").string() +
           "\nRuntimeDir = " + (FDir.Path() / "other-run").string() + "\n",
       first + "installs into " + FConfig.InstallDir().string()},
  };
  for (const auto& [extra, said] : cases) {
    SCOPED_TRACE(extra);
    const fs::path config = FDir.Path() / "second.conf";
    WriteFile(config, base + extra);
    const std::string command = std::string(update::UpdateConfigVariable) + "='" + config.string() +
                                "' timeout 10 " + DOVETTA_UPDATE_SERVICE + " --foreground 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int status = ::pclose(pipe);
    // Ended by itself with a failure, not by the timeout (124).
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find(said), std::string::npos) << output;
  }
  EXPECT_FALSE(fs::exists(FDir.Path() / "other-run" / "update-service.sock"));
  // The first service's socket is the same file, and it answers.
  struct stat after {};
  ASSERT_EQ(::lstat(socket.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  const TCtlResult answer = Ctl("status");
  EXPECT_TRUE(Has(answer, "200100006 Signal_Status 0")) << answer.Output;
  // The lock is the service's own: no other user may open it to hold the service off.
  struct stat lock {};
  ASSERT_EQ(::lstat((FConfig.DataDir() / update::ServiceLockFolderName / update::ServiceLockFileName).c_str(),
                    &lock),
            0);
  EXPECT_EQ(lock.st_mode & 07777, 0600u);

  // Once the first one ended, a service starts again on the installation.
  Stop(SIGTERM);
  Start();
  EXPECT_TRUE(Has(Ctl("status"), "200100006 Signal_Status 0"));
}

// A plain user takes every lock it can: a flock on the install root, the data and the runtime
// folders (each opens for it); the service starts all the same while it holds them. Then it tries to
// open the service's lock files, and opens none. A process of the service's own account that is no
// service and holds a lock is not named as "another FenwaUpdateService".
TEST_F(TUpdateServiceTest, NoOtherAccountCanHoldTheServicesLocksAndOnlyAServiceIsNamedAsTheHolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "dropping to a plain user needs root";
  Start();
  Stop(SIGTERM);
  fs::permissions(FDir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const fs::path folders[] = {FConfig.InstallDir(), FConfig.DataDir(), FConfig.RuntimeDir()};
  const fs::path files[] = {
      FConfig.InstallDir() / update::ServiceLockFolderName / update::InstallRootLockFileName,
      FConfig.DataDir() / update::ServiceLockFolderName / update::ServiceLockFileName,
      FConfig.RuntimeDir() / update::ServiceLockFolderName / "update-service.sock.lock"};
  int report[2], go[2];
  ASSERT_EQ(::pipe(report), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t user = ::fork();
  if (user == 0) {
    ::close(report[0]);
    ::close(go[1]);
    // nobody: no group, no supplementary groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    std::string said;
    for (const fs::path& folder : folders) {
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
      said += fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? "L" : "-";
    }
    char next = 0;
    if (::write(report[1], said.data(), said.size()) < 0 || ::read(go[0], &next, 1) != 1) ::_exit(1);
    said.clear();
    for (const fs::path& file : files) said += ::open(file.c_str(), O_RDONLY) >= 0 ? "O" : "-";
    if (::write(report[1], said.data(), said.size()) < 0) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(report[1]);
  ::close(go[0]);
  const auto told = [&] {
    char said[8] = {};
    return ::read(report[0], said, 3) == 3 ? std::string(said) : std::string("none");
  };
  // The plain user holds its three flocks, and the service starts.
  EXPECT_EQ(told(), "LLL");
  Start();
  EXPECT_TRUE(Has(Ctl("status"), "200100006 Signal_Status 0"));
  // It opens none of the lock files the running service holds.
  for (const fs::path& file : files) EXPECT_TRUE(fs::exists(file)) << file;
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  EXPECT_EQ(told(), "---");
  ::close(report[0]);
  ::close(go[1]);
  Stop(SIGTERM);
  ::kill(user, SIGKILL);
  ::waitpid(user, nullptr, 0);

  // This test program (root, the service's account here, but no service) holds the install root's lock.
  const int held = ::open(files[0].c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const std::string own = std::to_string(::getpid()) + "\n";
  ASSERT_EQ(::pwrite(held, own.data(), own.size(), 0), static_cast<ssize_t>(own.size()));
  const std::string command = std::string(update::UpdateConfigVariable) + "='" + ConfigFile().string() +
                              "' timeout 10 " + DOVETTA_UPDATE_SERVICE + " --foreground 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
  const int status = ::pclose(pipe);
  ::close(held);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
  EXPECT_NE(output.find("a process that is not a FenwaUpdateService of this account installs into"),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("another FenwaUpdateService"), std::string::npos) << output;
}

// The service manager's pause (SIGTSTP) stops the service's work and gives up its socket while the
// process stays; its continue (SIGCONT) starts afresh and answers again.
TEST_F(TUpdateServiceTest, PausedBySigtstpItServesNothingAndContinuedBySigcontItAnswersAgain) {
  Start();
  const update::TIPCEndpoint endpoint = update::ServiceEndpoint(FConfig);
  // A service that took the signal's default action (stopped) would never see the end's SIGTERM.
  struct TContinueAtEnd {
    pid_t FPid;
    ~TContinueAtEnd() { ::kill(FPid, SIGCONT); }
  } continueAtEnd{FService};
  ::kill(FService, SIGTSTP);
  bool paused = false;
  for (int i = 0; i < 300 && !paused; ++i) {
    paused = !update::TUpdateIPCNode::CheckForServer(endpoint);
    if (!paused) std::this_thread::sleep_for(10ms);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(FService, &status, WNOHANG | WUNTRACED), 0) << "the process ended or stopped";
  ::kill(FService, SIGCONT);
  ASSERT_TRUE(paused) << "the socket still answers";
  bool again = false;
  for (int i = 0; i < 300 && !again; ++i) {
    again = update::TUpdateIPCNode::CheckForServer(endpoint);
    if (!again) std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(again);
  const TCtlResult answer = Ctl("status");
  EXPECT_TRUE(Has(answer, "200100006 Signal_Status 0")) << answer.Output;
  const std::string log = ReadFile(FConfig.LogDir() / update::EventLogName);
  EXPECT_NE(log.find("+TQMVUpdateSvc.Cleanup"), std::string::npos);
  EXPECT_EQ(Count(log, "+TQMVUpdateSvc.Init"), 2u);
}

// With checks at system start the delayed check runs 100 ms after the start. The interval is looked
// at one hour after that check, not at once: one check, not two back to back.
TEST_F(TUpdateServiceTest, TheFirstIntervalLookComesAnIntervalAfterTheLastCheck) {
  update::TUpdateSettings settings;
  settings.AllowCheckForUpdates = update::TSettings_AllowCheckForUpdates::acAutoOnSystemStart;
  settings.IntervalCheckForUpdates = update::TSettings_IntervalCheckForUpdates::icAlways;
  settings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
  update::SaveSettings(FConfig, settings, false);
  FServer.Publish(Tree(1));
  Start();
  std::this_thread::sleep_for(1500ms);
  const std::string log = ReadFile(FConfig.LogDir() / update::EventLogName);
  EXPECT_EQ(Count(log, "+TQMVUpdateSvc.tmrDelayTimer"), 1u);
  EXPECT_EQ(Count(log, "+TQMVUpdateSvc.Start_FileCheck"), 1u) << log;
  EXPECT_EQ(log.find("\tCheckForUpdates Interval triggered"), std::string::npos);
}

// A last check a day ahead of the clock (the clock was ahead then) does not hold the daily check off:
// the delayed check after the start runs.
TEST_F(TUpdateServiceTest, ALastCheckAheadOfTheClockDoesNotStopTheAutomaticCheck) {
  update::TUpdateSettings settings;
  settings.AllowCheckForUpdates = update::TSettings_AllowCheckForUpdates::acAutoOnSystemStart;
  settings.IntervalCheckForUpdates = update::TSettings_IntervalCheckForUpdates::icDaily;
  settings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
  update::SaveSettings(FConfig, settings, false);
  ASSERT_TRUE(update::RegWriteDateTime(FConfig, update::FenwaKey, "LastUpdateCheck",
                                       update::ToDateTime(std::chrono::system_clock::now() + 24h)));
  FServer.Publish(Tree(1));
  Start();
  std::this_thread::sleep_for(1500ms);
  const std::string log = ReadFile(FConfig.LogDir() / update::EventLogName);
  EXPECT_NE(log.find("\tDelayed auto FileCheck enabled (Interval)"), std::string::npos) << log;
  EXPECT_EQ(Count(log, "+TQMVUpdateSvc.Start_FileCheck"), 1u) << log;
}

// With the default settings the tray client starts at logon: the service writes its entry when there
// is none; settings that turn it off get none.
TEST_F(TUpdateServiceTest, WritesTheTrayClientsLogonEntryUnlessTheSettingsTurnItOff) {
  for (const bool autoStart : {true, false}) {
    std::error_code ignored;
    fs::remove_all(FConfig.AutostartDir(), ignored);
    update::TUpdateSettings settings = update::LoadSettings(FConfig, false);
    settings.ClientAutoStart = autoStart;
    update::SaveSettings(FConfig, settings, false);
    Start();
    const TCtlResult status = Ctl("status");
    EXPECT_TRUE(Has(status, "200100006 Signal_Status 0")) << status.Output;
    update::TUpdateSettings entry;
    entry.ClientAutoStartFromRegistry(FConfig);
    EXPECT_EQ(entry.ClientAutoStart, autoStart);
    Stop(SIGTERM);
  }
}

// The proxy's password never stands on update-ctl's command line, where every user reads it in
// /proc: the request takes it from standard input, and DATA after the request name is refused.
TEST_F(TUpdateServiceTest, UpdateCtlTakesTheProxyFromStandardInputAndRefusesItOnTheCommandLine) {
  Start();
  update::TProxySettings proxy;
  proxy.UseProxy = true;
  proxy.Address = "127.0.0.1";
  proxy.Port = 3128;
  proxy.UseProxyAuth = true;
  proxy.Username = "someone";
  proxy.Password = "s3cret";
  const std::string json = proxy.SaveToJson(update::ProxyMessageKey, false);
  const TCtlResult refused = Ctl("Set_ProxySettings '" + json + "'");
  EXPECT_EQ(refused.Status, 2) << refused.Output;
  EXPECT_NE(refused.Output.find("standard input"), std::string::npos) << refused.Output;
  EXPECT_TRUE(update::LoadProxySettings(FConfig).Password.empty());
  const TCtlResult taken = Ctl("Set_ProxySettings", json + "\n");
  EXPECT_EQ(taken.Status, 0) << taken.Output;
  for (int i = 0; i < 200 && update::LoadProxySettings(FConfig).Password.empty(); ++i)
    std::this_thread::sleep_for(10ms);
  const update::TProxySettings kept = update::LoadProxySettings(FConfig);
  EXPECT_EQ(kept.Password, "s3cret");
  EXPECT_EQ(kept.Username, "someone");
  EXPECT_EQ(kept.Port, 3128);
}

// The old tray client runs as its user, the service as root without a capability (as its unit runs
// it): the service may not read that process's executable link, and once hid from it by its /proc,
// does not even see it. It still waits for that tray to end before it switches the new client in:
// found by its command name where it is seen, and by its connection where it is not. (It once took
// an unreadable link for no tray, switched the file in at once and the tray ran on its deleted file.)
TEST_F(TUpdateServiceTest, AConfinedServiceWaitsForAnotherUsersTrayBeforeItReplacesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "a tray of another user and a confined service need root";
  std::ofstream(ConfigFile(), std::ios::app) << "ClientExitWaitMs = 20000\n";
  fs::permissions(FDir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const fs::path client = FConfig.InstallDir() / "bin" / "FenwaUpdate";
  auto files = update_test::TUpdateFixture::Files(1);
  files["bin/FenwaUpdate"] = "#!/bin/sh\necho new client\n";
  FFixture.WriteServerFiles(files, Tree(3));
  struct TCase {
    const char* Name;
    TConfinement Confinement;
    bool Connected;  // the tray holds a connection (else: a process of the client's executable)
  };
  for (const TCase& c : {TCase{"seen by its command name", TConfinement::cfNoCapabilities, false},
                         TCase{"hidden, found by its connection", TConfinement::cfHiddenProcesses, true}}) {
    SCOPED_TRACE(c.Name);
    if (c.Confinement == TConfinement::cfHiddenProcesses && !CanHideProcesses()) {
      std::cout << "not run here: " << c.Name << " (no /proc of its own can be mounted on this machine)\n";
      continue;
    }
    fs::remove_all(FConfig.InstallDir());
    fs::create_directories(client.parent_path());
    fs::remove_all(FConfig.DataDir());
    update::SaveUpdateJob(FConfig, {FServer.Address(), "Merovan"});
    update::TUpdateSettings settings;
    settings.AllowCheckForUpdates = update::TSettings_AllowCheckForUpdates::acOnRequest;
    settings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
    update::SaveSettings(FConfig, settings, false);
    // The old client: a program that runs as long as it is told to, as its own executable.
    fs::copy_file("/bin/sleep", client);
    fs::permissions(client, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    Start(-1, c.Confinement);
    FServer.Publish(Tree(3));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const auto told = std::chrono::steady_clock::now();
    const pid_t tray = ::fork();
    if (tray == 0) {
      ::close(ready[0]);
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
      if (!c.Connected) {
        if (::write(ready[1], "x", 1) != 1) ::_exit(1);
        ::execl(client.c_str(), "FenwaUpdate", "3", static_cast<char*>(nullptr));
        ::_exit(127);
      }
      // The tray's part: connected, told its new executable, it lingers 2 s before it ends.
      update::TUpdateIPCNode node(std::string(update::ClientNodeName), false,
                                  update::ServiceEndpoint(FConfig));
      if (!node.Send(std::string(update::ServiceNodeName),
                     static_cast<std::int32_t>(update::TUpdateRequest::Query_Status)) ||
          ::write(ready[1], "x", 1) != 1)
        ::_exit(1);
      for (int i = 0; i < 3000; ++i) {
        node.WaitForMessages(10);
        std::vector<update::TIPCReceived> messages;
        node.GetMessages(messages);
        for (const auto& message : messages)
          if (message.FMessage.MessageType ==
              static_cast<std::int32_t>(update::TUpdateReply::Signal_ClientNeedsUpdate)) {
            std::this_thread::sleep_for(2s);
            ::_exit(0);
          }
      }
      ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    Update();
    // The moment the new client is in place, the old one has ended.
    bool trayEnded = false;
    int trayStatus = -1;
    for (int i = 0; i < 2000 && ReadFile(client).find("new client") == std::string::npos; ++i) {
      if (!trayEnded && ::waitpid(tray, &trayStatus, WNOHANG) == tray) trayEnded = true;
      std::this_thread::sleep_for(10ms);
    }
    // A tray that ended just before the switch may not have been reaped by the look before it; it is a
    // zombie now and reaped at once, while one that still runs is not.
    if (!trayEnded && ::waitpid(tray, &trayStatus, WNOHANG) == tray) trayEnded = true;
    const bool endedBeforeSwitch = trayEnded;
    EXPECT_EQ(ReadFile(client), files["bin/FenwaUpdate"]);
    EXPECT_TRUE(endedBeforeSwitch) << "the new client was switched in while the old one ran";
    // ... and not at the wait's limit, but once it had ended.
    EXPECT_LT(std::chrono::steady_clock::now() - told, 15s);
    if (!trayEnded) ::waitpid(tray, &trayStatus, 0);
    EXPECT_TRUE(WIFEXITED(trayStatus) && WEXITSTATUS(trayStatus) == 0);
    Stop(SIGTERM);
  }
}

// An updater that fails before it stops the service (it exits at once, or never stops it) once left
// the installation without an answer: the tray on "installing" for good, update-ctl without an answer,
// the state saying it ended well. Now the service, still running past the updater's deadline (or
// once the updater it started has ended), reads its result, removes the hand-over and tells every
// client the installation failed and what stayed.
TEST_F(TUpdateServiceTest, AnUpdaterThatFailsAtOnceFailsTheInstallationAndSaysWhatStayed) {
  InstallWithAFailingUpdater("#!/bin/sh\nexit 1\n", "\tError: the service updater ended with exit code 1");
}

TEST_F(TUpdateServiceTest, AnUpdaterThatDoesNotStopTheServiceInTimeFailsTheInstallationAndSaysWhatStayed) {
  InstallWithAFailingUpdater("#!/bin/sh\nexec sleep 4\n",
                             "\tError: the service updater did not stop the service within 1500 ms");
}

// A check that downloaded too leaves nothing to fetch: a download asked then is answered as complete
// and installable (it was refused as one that could not start), and the installation follows.
TEST_F(TUpdateServiceTest, ADownloadAfterACheckThatDownloadedAnswersComplete) {
  Start();
  FServer.Publish(Tree(1));
  TCtlResult result = Ctl("Start_FileCheckAndDownload");
  ASSERT_EQ(result.Status, 0) << result.Output;
  ASSERT_TRUE(Has(result, "200100005 UpdateInstallable")) << result.Output;
  result = Ctl("download");
  EXPECT_EQ(result.Status, 0) << result.Output;
  EXPECT_TRUE(Has(result, "200100001 Complete_Download")) << result.Output;
  EXPECT_TRUE(Has(result, "200100005 UpdateInstallable")) << result.Output;
  EXPECT_EQ(result.Output.find("Error_Download"), std::string::npos) << result.Output;
  result = Ctl("install");
  EXPECT_EQ(result.Status, 0) << result.Output;
  EXPECT_EQ(Installed(), update_test::TUpdateFixture::Files(1));
}

// A change asked with update-ctl ends only with the service's word for it: root's is answered once it
// is in force, a plain user's is refused and says so in words, every time (it once waited half a
// second for a refusal while the service read its requests once a second, and ended as done with
// nothing printed). A job that is no job object is not sent at all (the service would take the default
// job for it, the server given up).
TEST_F(TUpdateServiceTest, UpdateCtlWaitsForTheWordOfEverySetRequestAndSaysARefusalInWords) {
  if (::geteuid() != 0) GTEST_SKIP() << "a plain user's request needs root to drop to it";
  std::ofstream(ConfigFile(), std::ios::app) << "ServicePollMs = 1000\n";
  Start();
  fs::permissions(FDir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const TCtlResult set = Ctl("Set_IPAddress 127.0.0.1:9/first");
  EXPECT_EQ(set.Status, 0) << set.Output;
  EXPECT_TRUE(Has(set, "200300003 Reply_Set 100400001")) << set.Output;
  EXPECT_NE(Ctl("job").Output.find("127.0.0.1:9/first"), std::string::npos);
  for (int run = 0; run < 6; ++run) {
    const TCtlResult refused = Ctl("Set_IPAddress 127.0.0.1:9/second", {}, true);
    EXPECT_EQ(refused.Status, 1) << refused.Output;
    EXPECT_TRUE(Has(refused, "200200008 Error_AccessDenied 100400001")) << refused.Output;
    EXPECT_NE(refused.Output.find("update-ctl: refused: Set_IPAddress needs root"), std::string::npos)
        << refused.Output;
  }
  const TCtlResult foreground = Ctl("Set_DownloadForeground 1", {}, true);
  EXPECT_EQ(foreground.Status, 1) << foreground.Output;
  EXPECT_NE(foreground.Output.find("needs root or a member of the operators' group"), std::string::npos)
      << foreground.Output;
  for (const char* job : {"'{\"IPAddress\":7}'", "'not json'", "'[\"a\"]'"}) {
    const TCtlResult bad = Ctl(std::string("Set_Job ") + job);
    EXPECT_EQ(bad.Status, 2) << job << bad.Output;
    EXPECT_NE(bad.Output.find("nothing was sent"), std::string::npos) << bad.Output;
  }
  const TCtlResult job = Ctl("job");
  EXPECT_NE(job.Output.find("127.0.0.1:9/first"), std::string::npos) << job.Output;
  EXPECT_EQ(job.Output.find("second"), std::string::npos) << job.Output;
}

// After a replacement every client is told for a while what it came to; update-ctl prints that
// notice but takes it for the answer of an installation only, so a status asked meanwhile ends with
// the status.
TEST_F(TUpdateServiceTest, UpdateCtlTakesTheReplacementNoticeForTheAnswerOfAnInstallationOnly) {
  fs::create_directories(FConfig.DataDir());
  WriteFile(FConfig.DataDir() / "ServiceReplacement", std::string(64, '0') + "\n");
  Start();
  const TCtlResult status = Ctl("status");
  EXPECT_EQ(status.Status, 0) << status.Output;
  EXPECT_TRUE(Has(status, "200100006 Signal_Status 0")) << status.Output;
}

// The logon entry is a state file like the others: a FIFO planted under its name once hung the
// service at its start (it read the entry before it made its socket), and a link there made it
// write the entry where the link led. Now the service starts and answers, and the entry is a file of
// its own in both cases.
TEST_F(TUpdateServiceTest, AFifoOrALinkAtTheLogonEntryNeitherHangsTheStartNorLeadsTheWrite) {
  const fs::path entry = FConfig.AutostartDir() / "fenwa-update.desktop";
  const fs::path elsewhere = FDir.Path() / "elsewhere";
  WriteFile(elsewhere, "not the entry\n");
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    fs::create_directories(FConfig.AutostartDir());
    fs::remove(entry);
    if (fifo)
      ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
    else
      fs::create_symlink(elsewhere, entry);
    FService = ::fork();
    if (FService == 0) {
      ::setenv(update::UpdateConfigVariable, ConfigFile().c_str(), 1);
      ::execl(DOVETTA_UPDATE_SERVICE, DOVETTA_UPDATE_SERVICE, "--foreground", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const fs::path socket = FConfig.RuntimeDir() / "update-service.sock";
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
    if (!fs::exists(socket)) {
      Stop(SIGKILL);  // a service that hangs in its start answers no SIGTERM
      FAIL() << "the service did not start";
    }
    const TCtlResult status = Ctl("status");
    EXPECT_TRUE(Has(status, "200100006 Signal_Status 0")) << status.Output;
    Stop(SIGTERM);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry)));
    EXPECT_EQ(ReadFile(elsewhere), "not the entry\n");
  }
}

// Started with umask 0, the service still makes nothing that others may write: no folder where a
// link or a program could be planted, no file that could be changed.
TEST_F(TUpdateServiceTest, StartedWithUmaskZeroMakesNothingOthersMayWrite) {
  Start(0);
  FServer.Publish(Tree(1));
  Update();
  ASSERT_EQ(Installed(), update_test::TUpdateFixture::Files(1));
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(FDir.Path())) {
    if (entry.is_symlink() || entry.is_socket()) continue;
    ++checked;
    EXPECT_EQ(entry.status().permissions() & fs::perms::others_write, fs::perms::none) << entry.path();
  }
  EXPECT_GT(checked, 10);
}

// "Key:\tvalue" lines of a process's status: its capability sets and no-new-privileges.
std::map<std::string, std::string> ConfinementOf(pid_t aPid) {
  std::map<std::string, std::string> values;
  std::istringstream lines(ReadFile("/proc/" + std::to_string(aPid) + "/status"));
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(':');
    if (colon != std::string::npos && (line.starts_with("Cap") || line.starts_with("NoNewPrivs")))
      values[line.substr(0, colon)] = line.substr(line.find_first_not_of(" \t", colon + 1));
  }
  return values;
}

void ExpectConfined(const std::map<std::string, std::string>& aStatus) {
  for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"}) {
    ASSERT_TRUE(aStatus.count(set)) << set;
    EXPECT_EQ(aStatus.at(set), "0000000000000000") << set;
  }
  // Only a process that held CAP_SETPCAP could empty it; without root's uid it grants nothing.
  if (::getuid() == 0) {
    EXPECT_EQ(aStatus.at("CapBnd"), "0000000000000000");
  }
  EXPECT_EQ(aStatus.at("NoNewPrivs"), "1");
}

bool KernelHasLandlock() {
  return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U) > 0;
}

// Started by hand, without a unit that confines it, the service confines itself: no capability in
// any set, no new privileges, writes only to its folders and the install root; and it still does its
// work there.
TEST_F(TUpdateServiceTest, StartedOutsideSystemdItHoldsNoCapabilityAndGainsNoPrivilege) {
  Start();
  ExpectConfined(ConfinementOf(FService));
  FServer.Publish(Tree(1));
  Update();
  EXPECT_EQ(Installed(), update_test::TUpdateFixture::Files(1));
  const std::string log = ReadFile(FConfig.LogDir() / update::EventLogName);
  EXPECT_NE(log.find("\tConfined: no capability, no new privileges; " +
                     std::string(KernelHasLandlock() ? "writes only below " + FConfig.InstallDir().string()
                                                     : "the kernel has no Landlock")),
            std::string::npos)
      << log;
}

// Without systemd the service starts its updater itself, which inherits its confinement: here a
// probe in the updater's place notes what it may do and then runs the real updater, which replaces
// the service with a new one that confines itself again.
TEST_F(TUpdateServiceTest, TheUpdaterItStartsWithoutSystemdIsConfinedLikeItAndCanStillReplaceIt) {
  const fs::path bin = FConfig.InstallDir() / "bin";
  update_test::TSupervisedService service(FDir.Path() / "services", ConfigFile(), bin);
  platform::TProcessServiceControl& control = service.Control();
  const std::string name = update_test::TSupervisedService::cName;
  const fs::path outside = FDir.Path() / "outside";
  fs::create_directories(outside);
  const fs::path probe = FConfig.DataDir() / "probe";
  fs::remove(bin / "FenwaUpdateUpdater");
  WriteFile(bin / "FenwaUpdateUpdater",
            "#!/bin/sh\ngrep -E '^(Cap|NoNewPrivs)' /proc/self/status > '" + probe.string() +
                "-status'\nif (echo planted > '" + (outside / "planted").string() +
                "') 2>/dev/null; then echo written; else echo refused; fi > '" + probe.string() +
                "-outside'\nexec '" + DOVETTA_UPDATE_UPDATER + "' \"$@\"\n");
  fs::permissions(bin / "FenwaUpdateUpdater", fs::perms::owner_all);
  auto files = update_test::TUpdateFixture::Files(1);
  files["bin/FenwaUpdateService"] = ReadFile(DOVETTA_UPDATE_SERVICE_V3);
  FFixture.WriteServerFiles(files, Tree(3));
  ASSERT_TRUE(control.Install(name, bin / "FenwaUpdateService", {"--foreground"}));
  ASSERT_TRUE(control.Start(name, 5s));
  const pid_t before = control.MainPid(name);
  const fs::path socket = FConfig.RuntimeDir() / "update-service.sock";
  for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
  ExpectConfined(ConfinementOf(before));

  FServer.Publish(Tree(3));
  Update();
  pid_t after = 0;
  for (int i = 0; i < 1000 && (after == 0 || after == before); ++i) {
    std::this_thread::sleep_for(10ms);
    after = control.MainPid(name);
  }
  ASSERT_NE(after, 0);
  ASSERT_NE(after, before);
  EXPECT_EQ(ReadFile(bin / "FenwaUpdateService"), files["bin/FenwaUpdateService"]);
  std::map<std::string, std::string> updater;
  std::istringstream lines(ReadFile(probe.string() + "-status"));
  for (std::string line; std::getline(lines, line);)
    if (const auto colon = line.find(':'); colon != std::string::npos)
      updater[line.substr(0, colon)] = line.substr(line.find_first_not_of(" \t", colon + 1));
  ExpectConfined(updater);
  if (KernelHasLandlock()) {
    EXPECT_EQ(ReadFile(probe.string() + "-outside"), "refused\n");
    EXPECT_FALSE(fs::exists(outside / "planted"));
  }
  ExpectConfined(ConfinementOf(after));
}

// Version 1's tree stays validly signed for ever; once version 2 was taken, serving it again (as a
// man in the middle would) fails the check and changes nothing.
TEST_F(TUpdateServiceTest, AnOlderSignedReleaseIsRefusedAfterANewerOne) {
  Start();
  FServer.Publish(Tree(2));
  Update();
  ASSERT_EQ(Installed(), update_test::TUpdateFixture::Files(2));
  const std::string floor = ReadFile(FConfig.DataDir() / "accepted-releases");
  // Release 2 with the SHA-256 (64 hex digits) of the script it was accepted with.
  EXPECT_EQ(floor.rfind("Merovan=2:", 0), 0u) << floor;
  EXPECT_EQ(floor.size(), std::string("Merovan=2:").size() + 64 + 1) << floor;
  FServer.Publish(Tree(1));
  const TCtlResult result = Ctl("check");
  EXPECT_EQ(result.Status, 1);
  EXPECT_TRUE(Has(result, "200200001 Error_FileCheck")) << result.Output;
  EXPECT_EQ(Installed(), update_test::TUpdateFixture::Files(2));
  EXPECT_EQ(ReadFile(FConfig.DataDir() / "accepted-releases"), floor);
}

TEST_F(TUpdateServiceTest, A404AStallAndATamperedFileEachGiveTheirErrorAndChangeNothing) {
  Start();
  FServer.Publish(Tree(1));
  Update();
  const auto version1 = update_test::TUpdateFixture::Files(1);
  ASSERT_EQ(Installed(), version1);

  FServer.Publish(Tree(2));
  FServer.Set("/app/data/new.txt.qz", std::nullopt);
  ASSERT_EQ(Ctl("check").Status, 0);
  TCtlResult result = Ctl("download");
  EXPECT_EQ(result.Status, 1);
  EXPECT_TRUE(Has(result, "200200002 Error_Download")) << result.Output;
  EXPECT_EQ(Installed(), version1);

  FServer.Publish(Tree(2));
  FServer.Hang("/app/bin/FenwaApp.qz");
  ASSERT_EQ(Ctl("check").Status, 0);
  // A stall is no error for a download: it waits (five stall times here), asking again by Range...
  result = Ctl("--timeout 5 download");
  EXPECT_EQ(result.Status, 2) << result.Output;
  EXPECT_FALSE(Has(result, "200200004 Error_NoInternetConnection")) << result.Output;
  EXPECT_TRUE(Has(Ctl("status"), "200100006 Signal_Status 2"));
  EXPECT_GE(FServer.Ranges("/app/bin/FenwaApp.qz").size(), 2u);
  // ...until it is stopped, which leaves the service free for the next action.
  EXPECT_EQ(Ctl("cancel").Status, 0);
  FServer.Hang("");
  result = Ctl("check");
  EXPECT_EQ(result.Status, 0) << result.Output;
  EXPECT_TRUE(Has(result, "200100003 UpdateDownloadable")) << result.Output;
  EXPECT_EQ(Installed(), version1);

  // A packed program of the right size with a correct CRC of its own, but not version 2's digest
  // (one letter changed).
  FServer.Hang("");
  auto files = update_test::TUpdateFixture::Files(2);
  files["bin/FenwaApp"][files["bin/FenwaApp"].find("little") + 1] = 'y';
  FFixture.WriteServerFiles(files, FDir.Path() / "tampered", "Merovan", 2);
  const std::string tampered = ReadFile(FDir.Path() / "tampered/app/bin/FenwaApp.qz");
  ASSERT_EQ(tampered.size(), ReadFile(Tree(2) / "app/bin/FenwaApp.qz").size());
  FServer.Set("/app/bin/FenwaApp.qz", tampered);
  ASSERT_EQ(Ctl("check").Status, 0);
  ASSERT_EQ(Ctl("download").Status, 0);
  result = Ctl("install");
  EXPECT_EQ(result.Status, 1);
  EXPECT_TRUE(Has(result, "200200003 Error_Install")) << result.Output;
  EXPECT_EQ(Installed().at("bin/FenwaApp"), version1.at("bin/FenwaApp"));
}

// Two administrators at once: one downloads, the other asks for a check meanwhile. The busy service
// refuses the check to the one who asked; the download's client is not told that refusal and ends
// with its own download's answer.
TEST_F(TUpdateServiceTest, ABusyRefusalReachesOnlyTheClientWhoseRequestItRefuses) {
  Start();
  FServer.Publish(Tree(1));
  ASSERT_EQ(Ctl("check").Status, 0);
  // The download stalls (and asks again by Range) until the file is served again.
  FServer.Hang("/app/bin/FenwaApp.qz");
  TCtlResult download;
  std::thread first([&] { download = Ctl("download"); });
  bool downloading = false;
  for (int i = 0; i < 200 && !downloading; ++i) {
    std::this_thread::sleep_for(20ms);
    downloading = Has(Ctl("status"), "200100006 Signal_Status 2");
  }
  const TCtlResult check = Ctl("check");
  FServer.Hang("");
  first.join();
  ASSERT_TRUE(downloading);
  EXPECT_EQ(check.Status, 1) << check.Output;
  EXPECT_TRUE(Has(check, "200200000 Error_Busy")) << check.Output;
  EXPECT_EQ(download.Status, 0) << download.Output;
  EXPECT_TRUE(Has(download, "200100001 Complete_Download")) << download.Output;
  EXPECT_EQ(download.Output.find("Error_Busy"), std::string::npos) << download.Output;
}

TEST_F(TUpdateServiceTest, AKilledServiceResumesItsDownloadByRangeWhenStartedAgain) {
  Start();
  FServer.Publish(Tree(2));
  FServer.Hang("/app/bin/FenwaApp.qz");
  ASSERT_EQ(Ctl("check").Status, 0);
  // The download hangs after half the program; the service dies without cleaning up.
  const fs::path partial = FConfig.DownloadDir();
  std::thread download([this] { Ctl("download"); });
  bool started = false;
  for (int i = 0; i < 300 && !started; ++i) {
    std::this_thread::sleep_for(10ms);
    started = !FServer.Ranges("/app/bin/FenwaApp.qz").empty();
  }
  std::this_thread::sleep_for(200ms);
  Stop(SIGKILL);
  download.join();
  ASSERT_TRUE(started);

  FServer.Hang("");
  Start();
  // The restarted service takes the job up, then checks the downloads against the script.
  TCtlResult result;
  for (int i = 0; i < 100; ++i) {
    result = Ctl("install");
    if (!Has(result, "200200000 Error_Busy") && !Has(result, "200200003 Error_Install")) break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(result.Status, 0) << result.Output;
  const auto ranges = FServer.Ranges("/app/bin/FenwaApp.qz");
  ASSERT_GE(ranges.size(), 2u);
  EXPECT_TRUE(ranges[0].empty());
  // Half of the packed file had arrived: the second request asks for the rest only.
  const std::size_t half = ReadFile(Tree(2) / "app/bin/FenwaApp.qz").size() / 2;
  EXPECT_EQ(ranges[1], "bytes=" + std::to_string(half) + "-");
  EXPECT_EQ(Installed(), update_test::TUpdateFixture::Files(2));
}

TEST_F(TUpdateServiceTest, ByteCountsBeyondTwoGibibytesSignalTheLargestCountAndTravelWholeInTheProgress) {
  // Both files of version 1 claim 1.5 GiB of packed data: 2 x 1610612736 = 3221225472 bytes (3 GiB),
  // more than the 2147483647 a signal's 32 bits hold.
  FFixture.RewriteScript(Tree(1), [](std::string& aXml) {
    aXml = std::regex_replace(aXml, std::regex("<PSize>[0-9]+</PSize>"), "<PSize>1610612736</PSize>");
  });
  Start();
  FServer.Publish(Tree(1));
  // Both files hang, so the download keeps waiting for them (each is far from its announced size).
  FServer.Hang("/app/bin/FenwaApp.qz");
  FServer.HangAlso("/app/data/readme.txt.qz");
  ASSERT_EQ(Ctl("check").Status, 0);
  std::thread download([this] { Ctl("--timeout 3 download"); });
  for (int i = 0; i < 300 && FServer.Ranges("/app/bin/FenwaApp.qz").empty(); ++i)
    std::this_thread::sleep_for(10ms);
  const TCtlResult total = Ctl("Query_BytesTotal");
  EXPECT_TRUE(Has(total, "200100010 Signal_BytesTotal 2147483647")) << total.Output;
  const TCtlResult progress = Ctl("progress");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(progress.Output, found, std::regex("\"BytesTotal\":([0-9]+)")))
      << progress.Output;
  EXPECT_GE(std::stoll(found[1]), 3221225472LL);
  download.join();
  EXPECT_EQ(Ctl("cancel").Status, 0);
}

// Version 3 carries a new service binary (the same program announcing 3.0.0.0) and a new tray
// client. The service runs under the supervised-process back end from the install root, as the
// package would install it; the test plays the tray client: it listens as the client's node and,
// told that its executable needs an update, starts the updater with "-client ... -user" and ends.
TEST_F(TUpdateServiceTest, AVersionThreeWithANewServiceBinaryRestartsTheServiceOnItAndTheClientWithUser) {
  const fs::path bin = FConfig.InstallDir() / "bin";
  update_test::TSupervisedService service(FDir.Path() / "services", ConfigFile(), bin);
  platform::TProcessServiceControl& control = service.Control();
  const std::string name = update_test::TSupervisedService::cName;
  const fs::path clientStarted = FDir.Path() / "client-started";
  WriteFile(bin / "FenwaUpdate", "#!/bin/sh\necho old client > '" + clientStarted.string() + "'\n");
  fs::permissions(bin / "FenwaUpdate", fs::perms::owner_all);
  auto files = update_test::TUpdateFixture::Files(1);
  files["bin/FenwaUpdateService"] = ReadFile(DOVETTA_UPDATE_SERVICE_V3);
  files["bin/FenwaUpdate"] = "#!/bin/sh\necho \"new client $*\" > '" + clientStarted.string() + "'\n";
  FFixture.WriteServerFiles(files, Tree(3));

  ASSERT_TRUE(control.Install(name, bin / "FenwaUpdateService", {"--foreground"}));
  ASSERT_TRUE(control.Start(name, 5s));
  const pid_t before = control.MainPid(name);
  const fs::path socket = FConfig.RuntimeDir() / "update-service.sock";
  for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
  update::TUpdateIPCNode client(std::string(update::ClientNodeName), false, update::ServiceEndpoint(FConfig));
  ASSERT_TRUE(client.Send(std::string(update::ServiceNodeName),
                          static_cast<std::int32_t>(update::TUpdateRequest::Query_Job)));

  FServer.Publish(Tree(3));
  Update();
  // The client's part: told where its new executable lies, it hands over to the updater and ends.
  std::string newClient;
  for (int i = 0; i < 500 && newClient.empty(); ++i) {
    client.WaitForMessages(10);
    std::vector<update::TIPCReceived> messages;
    client.GetMessages(messages);
    for (const auto& message : messages)
      if (message.FMessage.MessageType ==
          static_cast<std::int32_t>(update::TUpdateReply::Signal_ClientNeedsUpdate))
        newClient = update::PayloadText(message.FMessage.Data);
  }
  ASSERT_FALSE(newClient.empty());
  const pid_t updater = platform::StartDetachedProcess(
      bin / "FenwaUpdateUpdater", {"-client", (bin / "FenwaUpdate").string(), newClient, "-user"});
  ASSERT_GT(updater, 0);

  pid_t after = 0;
  for (int i = 0; i < 1000 && (after == 0 || after == before); ++i) {
    std::this_thread::sleep_for(10ms);
    after = control.MainPid(name);
  }
  EXPECT_NE(after, 0);
  EXPECT_NE(after, before);
  std::string banner;
  for (int i = 0; i < 500 && banner.find("3.0.0.0") == std::string::npos; ++i) {
    std::this_thread::sleep_for(10ms);
    banner = ReadFile(control.LogFile(name));
  }
  // The installed service says the package's version (the changelog's first entry), the new one its own.
  EXPECT_EQ(banner, "FenwaUpdateService " DOVETTA_PACKAGE_VERSION "\nFenwaUpdateService 3.0.0.0\n");
  EXPECT_EQ(ReadFile(bin / "FenwaUpdateService"), files["bin/FenwaUpdateService"]);
  int status = 0;
  ASSERT_EQ(::waitpid(updater, &status, 0), updater);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string started;
  for (int i = 0; i < 500 && !started.ends_with('\n'); ++i) {
    std::this_thread::sleep_for(10ms);
    started = fs::exists(clientStarted) ? ReadFile(clientStarted) : "";
  }
  EXPECT_EQ(started, "new client -user\n");

  // The new service answers, and finds nothing more to do (once a check of its own has ended).
  TCtlResult check;
  for (int i = 0; i < 100; ++i) {
    check = Ctl("check");
    // Busy with its own check, or not listening yet: ask again.
    if (!Has(check, "200200000 Error_Busy") && check.Output.find("does not answer") == std::string::npos)
      break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(Has(check, "200100004 NoUpdateDownloadable")) << check.Output;
}

// A release whose service executable does not start: the service updater puts the old one back
// after its wait, and the service that runs again says the installation failed and logs why. Its own
// checks do not offer that release again (each try would cost another wait without a service); a
// check a user asks for does.
TEST_F(TUpdateServiceTest, AServiceReleaseThatDoesNotStartIsToldAsFailedAndOfferedAgainOnlyToAUsersCheck) {
  std::ofstream(ConfigFile(), std::ios::app) << "ServiceStopWaitMs = 2000\n";
  const fs::path bin = FConfig.InstallDir() / "bin";
  update_test::TSupervisedService service(FDir.Path() / "services", ConfigFile(), bin);
  platform::TProcessServiceControl& control = service.Control();
  const std::string name = update_test::TSupervisedService::cName;
  const std::string oldService = ReadFile(bin / "FenwaUpdateService");
  auto files = update_test::TUpdateFixture::Files(1);
  files["bin/FenwaUpdateService"] = "#!/bin/sh\nexit 3\n";
  FFixture.WriteServerFiles(files, Tree(3), "Merovan", 3);
  ASSERT_TRUE(control.Install(name, bin / "FenwaUpdateService", {"--foreground"}));
  ASSERT_TRUE(control.Start(name, 5s));
  const fs::path socket = FConfig.RuntimeDir() / "update-service.sock";
  for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
  FServer.Publish(Tree(3));

  TCtlResult result = Ctl("check");
  ASSERT_TRUE(Has(result, "200100003 UpdateDownloadable")) << result.Output;
  result = Ctl("download");
  ASSERT_TRUE(Has(result, "200100001 Complete_Download")) << result.Output;
  // Not told done by the service that is replaced; told failed by the one that runs afterwards.
  result = Ctl("install");
  EXPECT_EQ(result.Status, 1) << result.Output;
  EXPECT_EQ(result.Output.find("200100002 Complete_Install"), std::string::npos) << result.Output;
  EXPECT_TRUE(Has(result, "200200003 Error_Install ServiceReplacement")) << result.Output;
  EXPECT_TRUE(ReadFile(bin / "FenwaUpdateService") == oldService) << "the old service is not back";
  const std::string log = ReadFile(FConfig.LogDir() / update::EventLogName);
  EXPECT_NE(log.find("\tError: the new service did not start"), std::string::npos) << log;
  // What stayed is said: the release's other files are in place, only the service is the old one.
  EXPECT_TRUE(Has(result,
                  "update-ctl: the new service did not start and the previous one runs again; the "
                  "release's other files stay installed"))
      << result.Output;
  EXPECT_NE(log.find("\tThe release's other files stay installed; only the service is the previous one"),
            std::string::npos)
      << log;
  EXPECT_EQ(Installed().at("bin/FenwaApp"), files.at("bin/FenwaApp"));
  // The updater's start line quotes each path whole.
  EXPECT_NE(
      log.find("\tShellExecute: \"" + (bin / "FenwaUpdateUpdater").string() +
               "\" -service \"MerovanInchesUpdateSvc\" \"" + (bin / "FenwaUpdateService").string() + "\" \""),
      std::string::npos)
      << log;

  // The service's own check after its start (the left-over work resumes it) does not offer the
  // release again, and its state keeps the failed installation instead of "up to date".
  std::string own;
  for (int i = 0; i < 300 && own.find("it is not offered again") == std::string::npos; ++i) {
    std::this_thread::sleep_for(20ms);
    own = ReadFile(FConfig.LogDir() / update::EventLogName);
  }
  ASSERT_NE(own.find("\tThe release's service did not start before; it is not offered again"),
            std::string::npos)
      << own;
  result = Ctl("state");
  std::smatch install;
  ASSERT_TRUE(std::regex_search(result.Output, install, std::regex("\"fInstall\":\\{[^}]*\\}")))
      << result.Output;
  EXPECT_NE(install.str().find("\"Error\":true"), std::string::npos) << result.Output;

  // A check the user asks for offers it again: the user has been told, and may have mended the cause.
  for (int i = 0; i < 100; ++i) {
    result = Ctl("check");
    if (!Has(result, "200200000 Error_Busy")) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(Has(result, "200100003 UpdateDownloadable") || Has(result, "200100005 UpdateInstallable"))
      << result.Output;
  EXPECT_TRUE(ReadFile(bin / "FenwaUpdateService") == oldService) << "the old service is not back";
}

// Within the minutes after a replacement of the service every new client is told what it came to;
// that notice answers no request of a client's own. Here the updater really replaces the service
// (release 3 carries a new service that starts), and update-ctl then installs: at once, with nothing
// to install (refused), after a download that found a file missing (refused), and a good release
// (done). Each install ends with its own outcome, not with the replacement's "done".
TEST_F(TUpdateServiceTest, AnInstallAfterAReplacementOfTheServiceEndsWithItsOwnOutcome) {
  // No check of the service's own after its start (it would end the notice before the test asks).
  std::string config = ReadFile(ConfigFile());
  config.replace(config.find("ServiceStartDelayMs = 100"), 25, "ServiceStartDelayMs = 600000");
  WriteFile(ConfigFile(), config);
  FConfig = update::LoadUpdateConfig(ConfigFile());
  const fs::path bin = FConfig.InstallDir() / "bin";
  update_test::TSupervisedService service(FDir.Path() / "services", ConfigFile(), bin);
  platform::TProcessServiceControl& control = service.Control();
  const std::string name = update_test::TSupervisedService::cName;
  auto files = update_test::TUpdateFixture::Files(1);
  files["bin/FenwaUpdateService"] = ReadFile(DOVETTA_UPDATE_SERVICE_V3);
  FFixture.WriteServerFiles(files, Tree(3), "Merovan", 3);
  // Release 4 changes the program and keeps the new service: no replacement.
  auto files4 = update_test::TUpdateFixture::Files(2);
  files4["bin/FenwaUpdateService"] = files["bin/FenwaUpdateService"];
  FFixture.WriteServerFiles(files4, Tree(4), "Merovan", 4);
  ASSERT_TRUE(control.Install(name, bin / "FenwaUpdateService", {"--foreground"}));
  ASSERT_TRUE(control.Start(name, 5s));
  const pid_t before = control.MainPid(name);
  const fs::path socket = FConfig.RuntimeDir() / "update-service.sock";
  for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);

  // The installation that replaces the service waits through its restart for the new one's notice.
  FServer.Publish(Tree(3));
  TCtlResult result = Ctl("check");
  ASSERT_TRUE(Has(result, "200100003 UpdateDownloadable")) << result.Output;
  ASSERT_EQ(Ctl("download").Status, 0);
  result = Ctl("install");
  EXPECT_EQ(result.Status, 0) << result.Output;
  EXPECT_NE(control.MainPid(name), before);
  EXPECT_EQ(ReadFile(bin / "FenwaUpdateService"), files["bin/FenwaUpdateService"]);

  // At once: nothing to install. The notice comes first and is printed as what it is; the refusal
  // answers.
  result = Ctl("install");
  EXPECT_EQ(result.Status, 1) << result.Output;
  EXPECT_TRUE(Has(result, "200100002 Complete_Install ServiceReplacement")) << result.Output;
  EXPECT_TRUE(Has(result, "200200003 Error_Install")) << result.Output;
  EXPECT_NE(ReadFile(FConfig.LogDir() / update::EventLogName).find("\tError: Could not start"),
            std::string::npos);

  // A file the server does not have (404): the download fails, and so does the install after it.
  FServer.Publish(Tree(4));
  FServer.Set("/app/data/new.txt.qz", std::nullopt);
  result = Ctl("check");
  ASSERT_TRUE(Has(result, "200100003 UpdateDownloadable")) << result.Output;
  result = Ctl("download");
  EXPECT_EQ(result.Status, 1) << result.Output;
  result = Ctl("install");
  EXPECT_EQ(result.Status, 1) << result.Output;
  EXPECT_TRUE(Has(result, "200200003 Error_Install")) << result.Output;
  // The notice ended with the check: it is told nobody any more.
  EXPECT_EQ(result.Output.find("Complete_Install"), std::string::npos) << result.Output;
  EXPECT_TRUE(Installed().at("bin/FenwaApp") == files.at("bin/FenwaApp"));

  // The good release: done.
  FServer.Publish(Tree(4));
  Update();
  EXPECT_TRUE(Installed().at("bin/FenwaApp") == files4.at("bin/FenwaApp"));
  EXPECT_TRUE(Installed().at("data/new.txt") == files4.at("data/new.txt"));
}

// The installation that replaced the service learns its end from the new service's state even when
// another client began an action there first (which ends the replacement's notice and resets the
// state's actions): update-ctl, held stopped while the service is replaced and another client
// checks, ends with "done", not "no answer".
TEST_F(TUpdateServiceTest, AGoodReplacementIsToldAsDoneAlsoAfterAnotherClientsCheckInTheNewService) {
  std::string config = ReadFile(ConfigFile());
  config.replace(config.find("ServiceStartDelayMs = 100"), 25, "ServiceStartDelayMs = 600000");
  WriteFile(ConfigFile(), config);
  FConfig = update::LoadUpdateConfig(ConfigFile());
  const fs::path bin = FConfig.InstallDir() / "bin";
  update_test::TSupervisedService service(FDir.Path() / "services", ConfigFile(), bin);
  platform::TProcessServiceControl& control = service.Control();
  const std::string name = update_test::TSupervisedService::cName;
  auto files = update_test::TUpdateFixture::Files(1);
  files["bin/FenwaUpdateService"] = ReadFile(DOVETTA_UPDATE_SERVICE_V3);
  FFixture.WriteServerFiles(files, Tree(3), "Merovan", 3);
  ASSERT_TRUE(control.Install(name, bin / "FenwaUpdateService", {"--foreground"}));
  ASSERT_TRUE(control.Start(name, 5s));
  const pid_t before = control.MainPid(name);
  const fs::path socket = FConfig.RuntimeDir() / "update-service.sock";
  for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
  FServer.Publish(Tree(3));
  ASSERT_TRUE(Has(Ctl("check"), "200100003 UpdateDownloadable"));
  ASSERT_EQ(Ctl("download").Status, 0);

  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const pid_t ctl = ::fork();
  if (ctl == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(output[1], STDERR_FILENO);
    ::close(output[0]);
    ::setenv(update::UpdateConfigVariable, ConfigFile().c_str(), 1);
    ::execl(DOVETTA_UPDATE_CTL, DOVETTA_UPDATE_CTL, "--timeout", "20", "install",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(output[1]);
  // Stopped once its request is taken, before the service is stopped for the updater.
  const fs::path log = FConfig.LogDir() / update::EventLogName;
  for (int i = 0; i < 2000 && ReadFile(log).find("+TQMVUpdateSvc.Start_Install") == std::string::npos; ++i)
    std::this_thread::sleep_for(1ms);
  ASSERT_EQ(::kill(ctl, SIGSTOP), 0);
  pid_t after = before;
  for (int i = 0; i < 1000 && (after == before || after == 0); ++i) {
    std::this_thread::sleep_for(10ms);
    after = control.MainPid(name);
  }
  ASSERT_NE(after, before);
  // Another client's check in the new service, answered before update-ctl goes on.
  TCtlResult check;
  for (int i = 0; i < 100; ++i) {
    check = Ctl("check");
    if (check.Output.find("does not answer") == std::string::npos) break;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(Has(check, "200100004 NoUpdateDownloadable")) << check.Output;
  ::kill(ctl, SIGCONT);
  std::string said;
  char buffer[4096];
  for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(got));
  ::close(output[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(ctl, &status, 0), ctl);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  EXPECT_NE(said.find("its state says the installation is done"), std::string::npos) << said;
  EXPECT_EQ(ReadFile(bin / "FenwaUpdateService"), files["bin/FenwaUpdateService"]);
  // The new service's own state says the replacement ended well.
  const TCtlResult state = Ctl("state");
  std::smatch replacement;
  ASSERT_TRUE(std::regex_search(state.Output, replacement, std::regex("\"fServiceReplacement\":\\{[^}]*\\}")))
      << state.Output;
  EXPECT_NE(replacement.str().find("\"Error\":false"), std::string::npos) << state.Output;
  EXPECT_EQ(replacement.str().find("\"EndTime\":0"), std::string::npos) << state.Output;
}
}  // namespace

namespace {

TEST(TUpdateConfigServiceWaits, ReadsTheServiceWaitsInMillisecondsAndRefusesTheRest) {
  test_support::TempDir dir;
  // Defaults: three minutes of start delay, one hour between interval looks, one second of poll.
  const update::TUpdateConfig defaults;
  EXPECT_EQ(defaults.FServiceStartDelayMs, 180000);
  EXPECT_EQ(defaults.FServiceIntervalCheckMs, 3600000);
  EXPECT_EQ(defaults.FServicePollMs, 1000);
  WriteFile(dir.File("a.conf"),
            "ServiceStartDelayMs = 250\nServiceIntervalCheckMs = 2000\nServicePollMs = 20\n");
  const auto given = update::LoadUpdateConfig(dir.File("a.conf"));
  EXPECT_EQ(given.FServiceStartDelayMs, 250);
  EXPECT_EQ(given.FServiceIntervalCheckMs, 2000);
  EXPECT_EQ(given.FServicePollMs, 20);
  WriteFile(dir.File("b.conf"), "ServiceStartDelayMs = 0\nServiceIntervalCheckMs = 5s\nServicePollMs = -1\n");
  const auto refused = update::LoadUpdateConfig(dir.File("b.conf"));
  EXPECT_EQ(refused.FServiceStartDelayMs, 180000);
  EXPECT_EQ(refused.FServiceIntervalCheckMs, 3600000);
  EXPECT_EQ(refused.FServicePollMs, 1000);
}

}  // namespace

namespace {

// The service in this process, its loop on a thread of its own, and a client node named as the
// tray client.
class TServiceInProcess : public ::testing::Test {
 protected:
  TServiceInProcess() {
    FConfig.FRoot = FDir.Path();
    FConfig.FServiceUid = ::geteuid();
    FConfig.FServicePollMs = 10;
    FConfig.FDownloadStallSeconds = 1;
    FConfig.FServiceStartDelayMs = 500;
    FConfig.FServerAddress = "127.0.0.1:9";  // nothing listens: a check fails quickly
  }
  ~TServiceInProcess() override { StopLoop(); }
  void Settings(update::TSettings_AllowCheckForUpdates aAllow) {
    update::TUpdateSettings settings;
    settings.AllowCheckForUpdates = aAllow;
    settings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
    update::SaveSettings(FConfig, settings, false);
  }
  void StartLoop() {
    FService = std::make_unique<update::TMerovanInchesUpdateSvc>(FConfig, "/nonexistent/FenwaUpdateService");
    FService->ServiceStart();
    FLoop = std::thread([this] { FService->ServiceExecute(FTerminated); });
    FClient = std::make_unique<update::TUpdateIPCNode>(std::string(update::ClientNodeName), false,
                                                       update::ServiceEndpoint(FConfig));
    // The service learns a connection's node name from its first message.
    FClient->Send(std::string(update::ServiceNodeName),
                  static_cast<std::int32_t>(update::TUpdateRequest::Query_Job));
    Receive(100ms);
  }
  void StopLoop() {
    if (!FLoop.joinable()) return;
    FTerminated = true;
    FLoop.join();
    FService->ServiceStop();
  }
  // Every message that reaches the client within aTime.
  std::vector<std::int32_t> Receive(std::chrono::milliseconds aTime) {
    std::vector<std::int32_t> codes;
    const auto end = std::chrono::steady_clock::now() + aTime;
    while (std::chrono::steady_clock::now() < end) {
      FClient->WaitForMessages(10);
      std::vector<update::TIPCReceived> messages;
      FClient->GetMessages(messages);
      for (const auto& message : messages) codes.push_back(message.FMessage.MessageType);
    }
    return codes;
  }
  std::string LogText() const { return ReadFile(FConfig.LogDir() / update::EventLogName); }
  static std::size_t Count(const std::string& aText, const std::string& aPart) {
    std::size_t count = 0;
    for (auto at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1)) ++count;
    return count;
  }

  test_support::TempDir FDir;
  update::TUpdateConfig FConfig;
  std::unique_ptr<update::TMerovanInchesUpdateSvc> FService;
  std::thread FLoop;
  std::atomic<bool> FTerminated{false};
  std::unique_ptr<update::TUpdateIPCNode> FClient;
};

TEST_F(TServiceInProcess, AFinishedCheckWithWorkPendingStartsACheckAfterTheConfiguredDelay) {
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  // The check ended ten minutes ago and left something to install.
  update::TUpdateState state;
  const double now = update::ToDateTime(std::chrono::system_clock::now());
  state.fFileCheck.StartTime = now - 11.0 / 1440;
  state.fFileCheck.EndTime = now - 10.0 / 1440;
  state.SetCanInstall(true);
  ASSERT_TRUE(state.SaveToFile(FConfig));
  StartLoop();
  EXPECT_NE(LogText().find("+TQMVUpdateSvc.EnableAutoStartTimer"), std::string::npos);
  EXPECT_NE(LogText().find("\tDelayed auto FileCheck enabled (Resume)"), std::string::npos);
  EXPECT_EQ(LogText().find("+TQMVUpdateSvc.Start_FileCheck"), std::string::npos);
  // The delay is 500 ms; the check then fails against a closed port (within the 1 s stall time).
  const auto codes = Receive(2500ms);
  EXPECT_NE(LogText().find("+TQMVUpdateSvc.tmrDelayTimer"), std::string::npos);
  EXPECT_NE(std::find(codes.begin(), codes.end(), 200200001), codes.end());
}

TEST_F(TServiceInProcess, OnRequestWithoutStateNeverChecksByItself) {
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  StartLoop();
  EXPECT_EQ(LogText().find("EnableAutoStartTimer"), std::string::npos);
  Receive(300ms);
  EXPECT_EQ(LogText().find("Start_FileCheck"), std::string::npos);
}

TEST_F(TServiceInProcess, AnUnknownRequestIsLoggedAndNotAnswered) {
  if (::geteuid() != 0) GTEST_SKIP() << "an unknown code is admitted for root only";
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  StartLoop();
  ASSERT_TRUE(FClient->Send(std::string(update::ServiceNodeName), 123));
  EXPECT_TRUE(Receive(300ms).empty());
  EXPECT_NE(LogText().find("\tUnknown MessageType 123\n"), std::string::npos);
}

// The statistics requests are known requests that ask for nothing: no log line, no answer.
TEST_F(TServiceInProcess, TheStatisticsRequestsAreAcceptedQuietly) {
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  StartLoop();
  for (const auto request : {update::TUpdateRequest::Stats_Prepare, update::TUpdateRequest::Stats_CleanUp})
    ASSERT_TRUE(FClient->Send(std::string(update::ServiceNodeName), static_cast<std::int32_t>(request)));
  EXPECT_TRUE(Receive(300ms).empty());
  EXPECT_EQ(LogText().find("Unknown MessageType"), std::string::npos);
  EXPECT_EQ(LogText().find("refused"), std::string::npos);
}

// Two trays are connected; only one asks. The answers go to the asker alone.
TEST_F(TServiceInProcess, AQueryIsAnsweredOnlyToTheConnectionThatAsked) {
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  StartLoop();
  update::TUpdateIPCNode other(std::string(update::ClientNodeName), false, update::ServiceEndpoint(FConfig));
  // Its first message names the other tray to the service; its answer is drained.
  ASSERT_TRUE(other.Send(std::string(update::ServiceNodeName),
                         static_cast<std::int32_t>(update::TUpdateRequest::Query_Status)));
  std::vector<update::TIPCReceived> atOther;
  for (const auto end = std::chrono::steady_clock::now() + 2s;
       atOther.empty() && std::chrono::steady_clock::now() < end;) {
    other.WaitForMessages(10);
    other.GetMessages(atOther);
  }
  ASSERT_EQ(atOther.size(), 1u);
  Receive(100ms);
  atOther.clear();

  for (const auto query : {update::TUpdateRequest::Query_Status, update::TUpdateRequest::Query_State,
                           update::TUpdateRequest::Query_Progress, update::TUpdateRequest::Query_Job,
                           update::TUpdateRequest::Query_BytesTotal})
    ASSERT_TRUE(FClient->Send(std::string(update::ServiceNodeName), static_cast<std::int32_t>(query)));
  EXPECT_EQ(Receive(500ms).size(), 5u);
  other.WaitForMessages(10);
  other.GetMessages(atOther);
  EXPECT_TRUE(atOther.empty()) << atOther.size() << " answers reached the tray that did not ask";
}

// Sends 300 requests its user may not make over one connection (which never reads its refusals)
// and then asks for the status over another: 0 when the answer came within 2 s, 1 when it never
// came (5 s), 2 when it came late.
int FloodThenAskForTheStatus(const update::TIPCEndpoint& aEndpoint) {
  update::TUpdateIPCNode flood(std::string(update::ClientNodeName), false, aEndpoint);
  for (int i = 0; i < 300; ++i)
    flood.Send(std::string(update::ServiceNodeName),
               static_cast<std::int32_t>(update::TUpdateRequest::Set_Job), update::TextPayload("{}"));
  update::TUpdateIPCNode client(std::string(update::ClientNodeName), false, aEndpoint);
  const auto asked = std::chrono::steady_clock::now();
  client.Send(std::string(update::ServiceNodeName),
              static_cast<std::int32_t>(update::TUpdateRequest::Query_Status));
  bool answered = false;
  while (!answered && std::chrono::steady_clock::now() - asked < 5s) {
    client.WaitForMessages(10);
    std::vector<update::TIPCReceived> messages;
    client.GetMessages(messages);
    for (const auto& message : messages)
      answered = answered || message.FMessage.MessageType ==
                                 static_cast<std::int32_t>(update::TUpdateReply::Signal_Status);
  }
  if (!answered) return 1;
  return std::chrono::steady_clock::now() - asked < 2s ? 0 : 2;
}

// 300 refused requests neither flood the log nor hold up the answer to the status query behind them.
// Run as root, the requests come from a child that runs as the user nobody; it is forked before the
// service's threads exist and waits on a pipe until the service listens.
TEST_F(TServiceInProcess, AFloodOfRefusedRequestsLeavesAFewLinesAndTheStatusAnswerComes) {
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  const bool asRoot = ::geteuid() == 0;
  int go[2] = {-1, -1};
  pid_t sender = -1;
  if (asRoot) {
    ASSERT_EQ(::chmod(FDir.Path().c_str(), 0755), 0);  // nobody must reach the socket
    ASSERT_EQ(::pipe(go), 0);
    const update::TIPCEndpoint endpoint = update::ServiceEndpoint(FConfig);
    sender = ::fork();
    if (sender == 0) {
      ::close(go[1]);
      char byte = 0;
      if (::read(go[0], &byte, 1) != 1) ::_exit(9);
      constexpr uid_t nobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
          ::setresuid(nobody, nobody, nobody) != 0)
        ::_exit(10);
      ::_exit(FloodThenAskForTheStatus(endpoint));
    }
    ::close(go[0]);
    ASSERT_GT(sender, 0);
  }
  StartLoop();
  int result = 0;
  if (asRoot) {
    EXPECT_EQ(::write(go[1], "g", 1), 1);
    ::close(go[1]);
    int status = 0;
    ::waitpid(sender, &status, 0);
    result = WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  } else {
    result = FloodThenAskForTheStatus(update::ServiceEndpoint(FConfig));
  }
  EXPECT_EQ(result, 0) << "1: no status answer, 2: a late one, 9/10: the child could not start";
  StopLoop();
  EXPECT_EQ(Count(LogText(), "Request refused"),
            static_cast<std::size_t>(update::TUpdateIPCNode::RefusalLinesPerMinute));
}

// The review's attack on the log: one unprivileged user sent requests as fast as it could and
// flushed the whole log within seconds, the record of its own requests included. Here the user
// nobody sends 20000 requests anyone may send or that it is refused; the service's start banner
// and nobody's first request stay in the log, nobody's lines stay within its share, and root's
// request afterwards is logged in full.
TEST_F(TServiceInProcess, OneUsersFloodOfRequestsCannotWipeTheLog) {
  constexpr std::int32_t cUnknownRequest = 100599999;
  if (::geteuid() != 0) GTEST_SKIP() << "a second local user needs root";
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  ASSERT_EQ(::chmod(FDir.Path().c_str(), 0755), 0);  // nobody must reach the socket
  int go[2] = {-1, -1};
  ASSERT_EQ(::pipe(go), 0);
  const update::TIPCEndpoint endpoint = update::ServiceEndpoint(FConfig);
  // Forked before the service's threads exist; it waits on the pipe until the service listens.
  const pid_t sender = ::fork();
  if (sender == 0) {
    ::close(go[1]);
    char byte = 0;
    if (::read(go[0], &byte, 1) != 1) ::_exit(9);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
        ::setresuid(65534, 65534, 65534) != 0)
      ::_exit(10);
    update::TUpdateIPCNode flood(std::string(update::ClientNodeName), false, endpoint);
    // Every second request is one the service does not know (only root may send those); the others
    // it refuses nobody too.
    for (int i = 0; i < 20000; ++i) {
      const std::int32_t request =
          i % 2 == 0 ? cUnknownRequest : static_cast<std::int32_t>(update::TUpdateRequest::Set_Settings);
      if (!flood.Send(std::string(update::ServiceNodeName), request)) ::_exit(11);
    }
    ::_exit(0);
  }
  ::close(go[0]);
  ASSERT_GT(sender, 0);
  FService = std::make_unique<update::TMerovanInchesUpdateSvc>(FConfig, "/nonexistent/FenwaUpdateService");
  FService->Log().SetMaxBytes(32 << 10);  // 20000 lines of the old log would fill this forty times over
  const auto started = std::chrono::steady_clock::now();
  FService->ServiceStart();
  FLoop = std::thread([this] { FService->ServiceExecute(FTerminated); });
  EXPECT_EQ(::write(go[1], "g", 1), 1);
  ::close(go[1]);
  int status = 0;
  ::waitpid(sender, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The loop has taken up the flood once root's request, sent after it, is logged.
  FClient = std::make_unique<update::TUpdateIPCNode>(std::string(update::ClientNodeName), false, endpoint);
  ASSERT_TRUE(FClient->Send(std::string(update::ServiceNodeName), 123));
  for (const auto end = std::chrono::steady_clock::now() + 10s;
       LogText().find("\tUnknown MessageType 123\n") == std::string::npos &&
       std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(20ms);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  StopLoop();
  const fs::path older = FConfig.LogDir() / (std::string(update::EventLogName) + ".1");
  const std::string log = (fs::exists(older) ? ReadFile(older) : std::string()) + LogText();
  EXPECT_NE(log.find("+TQMVUpdateSvc.Create"), std::string::npos);
  EXPECT_NE(log.find("\tRequest refused: Type " +
                     std::to_string(static_cast<std::int32_t>(update::TUpdateRequest::Set_Settings)) +
                     " from uid 65534"),
            std::string::npos);
  EXPECT_NE(log.find("\tUnknown MessageType 123\n"), std::string::npos);
  // Nobody's share: 200 lines at once and 5 a second; each line of it names the code it sent.
  const std::size_t ofNobody =
      Count(log, "MessageType " + std::to_string(cUnknownRequest)) + Count(log, "from uid 65534");
  EXPECT_LE(static_cast<double>(ofNobody), 200 + 5 * seconds + 2) << seconds << " s";
  // Every request of this flood is one nobody may not send, so its lines are the refusals, which are
  // limited per user and minute before they reach the share; the share's own counting of what it
  // leaves out is the log's test (service_log_test).
  EXPECT_NE(log.find("; further refusals this minute are only counted"), std::string::npos);
}

// An operator that starts one check after another once rotated root's history away within the hour:
// the lines a check writes on its worker thread and in its completion handlers counted against
// nobody's share. They count against the operator's now; here its share (and all users' together)
// is 30 entries with no refill, so six checks leave the log at that, while all of them are made and
// answered.
TEST_F(TServiceInProcess, AnOperatorsChecksOneAfterAnotherWriteNoMoreThanItsShare) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second local user needs root";
  const passwd* daemonUser = ::getpwnam("daemon");
  if (daemonUser == nullptr) GTEST_SKIP() << "no system account daemon here";
  const uid_t operatorUid = daemonUser->pw_uid;
  const gid_t operatorGid = daemonUser->pw_gid;
  const group* operators = ::getgrgid(operatorGid);
  if (operators == nullptr) GTEST_SKIP() << "daemon's group has no name here";
  FConfig.FOperatorGroups = {operators->gr_name};  // daemon is in it by its passwd entry
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  ASSERT_EQ(::chmod(FDir.Path().c_str(), 0755), 0);
  constexpr int cChecks = 6;
  int go[2] = {-1, -1};
  ASSERT_EQ(::pipe(go), 0);
  const update::TIPCEndpoint endpoint = update::ServiceEndpoint(FConfig);
  // Forked before the service's threads exist; it waits on the pipe until the service listens.
  const pid_t checker = ::fork();
  if (checker == 0) {
    ::alarm(60);
    ::close(go[1]);
    char byte = 0;
    if (::read(go[0], &byte, 1) != 1) ::_exit(9);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(operatorGid, operatorGid, operatorGid) != 0 ||
        ::setresuid(operatorUid, operatorUid, operatorUid) != 0)
      ::_exit(10);
    update::TUpdateIPCNode node(std::string(update::ClientNodeName), false, endpoint);
    int answered = 0;
    for (int i = 0; i < cChecks; ++i) {
      if (!node.Send(std::string(update::ServiceNodeName),
                     static_cast<std::int32_t>(update::TUpdateRequest::Start_FileCheck)))
        ::_exit(11);
      // Each check fails at once (nothing listens at the server's port) and says so.
      bool done = false;
      for (const auto end = std::chrono::steady_clock::now() + 5s;
           !done && std::chrono::steady_clock::now() < end;) {
        node.WaitForMessages(20);
        std::vector<update::TIPCReceived> messages;
        node.GetMessages(messages);
        for (const auto& message : messages) {
          if (message.FMessage.MessageType ==
              static_cast<std::int32_t>(update::TUpdateReply::Error_AccessDenied))
            ::_exit(12);
          done = done || message.FMessage.MessageType ==
                             static_cast<std::int32_t>(update::TUpdateReply::Error_FileCheck);
        }
      }
      answered += done ? 1 : 0;
    }
    ::_exit(answered == cChecks ? 0 : 13);
  }
  ::close(go[0]);
  ASSERT_GT(checker, 0);
  FService = std::make_unique<update::TMerovanInchesUpdateSvc>(FConfig, "/nonexistent/FenwaUpdateService");
  FService->Log().SetRequestLimit(30, 0);
  FService->Log().SetSharedRequestLimit(30, 0);
  FService->ServiceStart();
  FLoop = std::thread([this] { FService->ServiceExecute(FTerminated); });
  EXPECT_EQ(::write(go[1], "g", 1), 1);
  ::close(go[1]);
  int status = 0;
  ::waitpid(checker, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::this_thread::sleep_for(100ms);  // the last check's handlers have run
  StopLoop();
  const std::string log = LogText();
  // A check writes about 15 entries, a line "Transfer job created" from its worker thread among
  // them: 30 entries hold two checks (the third's first lines), not six.
  EXPECT_LE(Count(log, "+TQMVUpdateSvc.Start_FileCheck"), 3u) << log;
  EXPECT_LE(Count(log, "\tTransfer job created"), 2u) << log;
  // The service's own lines keep their room.
  EXPECT_NE(log.find("-TQMVUpdateSvc.Execute"), std::string::npos);
  EXPECT_NE(log.find("-TQMVUpdateSvc.Cleanup"), std::string::npos);
}

// A runtime folder that another user made or that others may write could have the service's socket
// swapped under it: the service makes no socket there (it once only logged the folder and went on).
TEST_F(TServiceInProcess, ARuntimeFolderOthersMayWriteIsRefused) {
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  const fs::path folder = FConfig.RuntimeDir();
  fs::create_directories(folder);
  std::vector<std::pair<uid_t, mode_t>> cases{{::geteuid(), 0777}, {::geteuid(), 0775}};
  if (::geteuid() == 0) cases.push_back({65534, 0755});  // made by nobody
  for (const auto& [owner, mode] : cases) {
    SCOPED_TRACE(std::to_string(owner) + " " + std::to_string(mode));
    if (owner != ::geteuid()) {
      ASSERT_EQ(::chown(folder.c_str(), owner, 0), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    update::TMerovanInchesUpdateSvc service(FConfig, "/nonexistent/FenwaUpdateService");
    service.ServiceStart();
    EXPECT_FALSE(fs::exists(folder / update::ServiceSocketName));
    EXPECT_NE(LogText().find("Runtime folder refused"), std::string::npos);
    service.ServiceStop();
  }
  // Its own folder, closed to others: the socket is there.
  ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), ::getegid()), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  update::TMerovanInchesUpdateSvc service(FConfig, "/nonexistent/FenwaUpdateService");
  service.ServiceStart();
  EXPECT_TRUE(fs::exists(folder / update::ServiceSocketName));
  service.ServiceStop();
}

// What a replacement of the service came to reaches each client that connects in the first ten
// minutes, once, until another action begins: the first one takes it from none after it.
TEST_F(TServiceInProcess, TheReplacementNoticeReachesEveryClientOnce) {
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  fs::create_directories(FConfig.DataDir());
  // A new service's digest that is not this one's: the updater put the old service back.
  WriteFile(FConfig.DataDir() / "ServiceReplacement", std::string(64, '0') + "\n");
  FService = std::make_unique<update::TMerovanInchesUpdateSvc>(FConfig, "/nonexistent/FenwaUpdateService");
  FService->ServiceStart();
  FLoop = std::thread([this] { FService->ServiceExecute(FTerminated); });
  // A fresh client makes a request: how often the notice reaches it within 300 ms, marked as the
  // notice (the answers of an installation carry no payload).
  const auto told = [&](update::TUpdateRequest aRequest) {
    update::TUpdateIPCNode client(std::string(update::ClientNodeName), false,
                                  update::ServiceEndpoint(FConfig));
    client.Send(std::string(update::ServiceNodeName), static_cast<std::int32_t>(aRequest));
    int count = 0;
    for (const auto end = std::chrono::steady_clock::now() + 300ms; std::chrono::steady_clock::now() < end;) {
      client.WaitForMessages(10);
      std::vector<update::TIPCReceived> messages;
      client.GetMessages(messages);
      for (const auto& message : messages)
        if (message.FMessage.MessageType == static_cast<std::int32_t>(update::TUpdateReply::Error_Install)) {
          EXPECT_TRUE(update::IsReplacementNotice(message.FMessage));
          ++count;
        }
    }
    return count;
  };
  for (int client = 0; client < 3; ++client)
    EXPECT_EQ(told(update::TUpdateRequest::Query_Status), 1) << "client " << client;
  // Another action begins (the client that starts it is told first): the notice has ended.
  EXPECT_EQ(told(update::TUpdateRequest::Start_FileCheck), 1);
  EXPECT_EQ(told(update::TUpdateRequest::Query_Status), 0);
  StopLoop();
}

TEST_F(TServiceInProcess, PauseAndContinueMakeAFreshNodeAndAStopAfterAPauseFreesNothingTwice) {
  Settings(update::TSettings_AllowCheckForUpdates::acOnRequest);
  update::TMerovanInchesUpdateSvc service(FConfig, "/nonexistent/FenwaUpdateService");
  service.ServiceStart();
  service.ServicePause();
  EXPECT_FALSE(update::TUpdateIPCNode::CheckForServer(update::ServiceEndpoint(FConfig)));
  service.ServiceContinue();
  EXPECT_TRUE(update::TUpdateIPCNode::CheckForServer(update::ServiceEndpoint(FConfig)));
  service.ServicePause();
  service.ServiceStop();
  EXPECT_EQ(Count(LogText(), "+TQMVUpdateSvc.Init"), 2u);
  EXPECT_EQ(Count(LogText(), "+TQMVUpdateSvc.Cleanup"), 2u);
}

}  // namespace

namespace {

// Runs a command; its exit status and standard output.
TCtlResult RunCommand(const std::string& aCommand) {
  TCtlResult result;
  FILE* pipe = ::popen(aCommand.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
    result.Output.append(buffer, read);
  const int status = ::pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(UpdateSign, MakesAKeyPairAndSignsWhatTheServiceVerifies) {
  test_support::TempDir dir;
  const std::string tool = DOVETTA_UPDATE_SIGN;
  const fs::path privateKey = dir.File("private.key");
  const TCtlResult keygen = RunCommand(tool + " keygen " + privateKey.string());
  ASSERT_EQ(keygen.Status, 0);
  EXPECT_EQ(fs::status(privateKey).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  const auto publicKey = update::ParseEd25519Key(keygen.Output.substr(0, keygen.Output.find('\n')));
  ASSERT_TRUE(publicKey.has_value());
  // A second key never replaces the first.
  const std::string first = ReadFile(privateKey);
  EXPECT_NE(RunCommand(tool + " keygen " + privateKey.string() + " 2>/dev/null").Status, 0);
  EXPECT_EQ(ReadFile(privateKey), first);

  const fs::path script = dir.File("Merovan.zml");
  WriteFile(script, "packed script bytes");
  ASSERT_EQ(RunCommand(tool + " sign " + privateKey.string() + " " + script.string()).Status, 0);
  EXPECT_EQ(fs::file_size(dir.File("Merovan.zml.sig")), 64u);
  EXPECT_TRUE(update::VerifyFileSignature(*publicKey, script));
  EXPECT_EQ(RunCommand(tool + " verify " +
                       update::ToHex(std::string_view(reinterpret_cast<const char*>(publicKey->data()),
                                                      publicKey->size())) +
                       " " + script.string())
                .Status,
            0);
  WriteFile(script, "packed script bytez");
  EXPECT_FALSE(update::VerifyFileSignature(*publicKey, script));
}

}  // namespace
