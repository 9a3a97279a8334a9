// The service updater against a recording service manager (which calls, in which order) and the
// supervised-process back end (a real restart), and the client updater against a stand-in client.
#include "update/updater/service_updater.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <map>
#include <thread>

#include "test_support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using platform::TServiceState;
using test_support::ReadFile;
using test_support::WriteFile;
namespace fs = std::filesystem;

// A service manager that records its calls; Stop fails when told to.
class TRecordingControl : public platform::IServiceControl {
 public:
  TServiceState State = TServiceState::ssRunning;
  TServiceState StoppedState = TServiceState::ssStopped;  // what a stop leaves
  bool StopFails = false;
  bool Masked = false;
  std::vector<std::string> Calls;

  TServiceState GetState(const std::string&) override { return State; }
  bool IsMasked(const std::string&) override { return Masked; }
  pid_t MainPid(const std::string&) override { return State == TServiceState::ssRunning ? 4711 : 0; }
  bool Install(const std::string&, const fs::path&, const std::vector<std::string>&) override {
    Calls.push_back("Install");
    State = TServiceState::ssStopped;
    return true;
  }
  bool Start(const std::string&, std::chrono::milliseconds) override {
    Calls.push_back("Start");
    State = TServiceState::ssRunning;
    return true;
  }
  bool Stop(const std::string&, std::chrono::milliseconds) override {
    Calls.push_back("Stop");
    if (!StopFails) State = StoppedState;
    return !StopFails;
  }
  bool Uninstall(const std::string&, std::chrono::milliseconds) override {
    Calls.push_back("Uninstall");
    State = TServiceState::ssNotInstalled;
    return true;
  }
};

TEST(TServiceUpdater, StopsOnlyARunningServiceInstallsAMissingOneAndAlwaysRestartsIt) {
  struct TCase {
    const char* Name;
    TServiceState State;
    bool StopFails, CopyFails, NewFileMissing, Unhealthy;
    TServiceState StoppedState;
    std::vector<std::string> Calls;
    bool Result, Replaced;
    bool Masked = false;
    // The new file stays for another try where the replacement never began; one that was tried and
    // did not come up, or one refused, goes.
    bool NewFileGone = false;
  };
  const TCase cases[] = {
      {"running", TServiceState::ssRunning, false, false, false, false, {}, {"Stop", "Start"}, true, true},
      {"stopped", TServiceState::ssStopped, false, false, false, false, {}, {"Start"}, true, true},
      // Installed when it began (a disabled unit, which its manager may not know by the name once it
      // stopped): started again as it is, never installed (enabled) anew.
      {"running, unknown once stopped",
       TServiceState::ssRunning,
       false,
       false,
       false,
       false,
       TServiceState::ssNotInstalled,
       {"Stop", "Start"},
       true,
       true},
      {"not installed",
       TServiceState::ssNotInstalled,
       false,
       false,
       false,
       false,
       {},
       {"Install", "Start"},
       true,
       true},
      // The copy fails after the stop: the old executable runs again.
      {"copy fails",
       TServiceState::ssRunning,
       false,
       true,
       false,
       false,
       {},
       {"Stop", "Start"},
       false,
       false},
      // A service that will not stop is left running, nothing replaced.
      {"stop fails", TServiceState::ssRunning, true, false, false, false, {}, {"Stop"}, false, false},
      // No new file: nothing at all, not even a stop.
      {"no new file", TServiceState::ssRunning, false, false, true, false, {}, {}, false, false},
      // The new service never gives its health signal: the old executable goes back and runs again.
      {"new one unhealthy",
       TServiceState::ssRunning,
       false,
       false,
       false,
       true,
       {},
       {"Stop", "Start", "Stop", "Start"},
       false,
       false,
       false,
       true},
      // Masked by the administrator while it runs: nothing is stopped, replaced or installed.
      {"masked", TServiceState::ssRunning, false, false, false, false, {}, {}, false, false, true, true},
      {"masked, stopped",
       TServiceState::ssNotInstalled,
       false,
       false,
       false,
       false,
       {},
       {},
       false,
       false,
       true,
       true},
  };
  for (const TCase& c : cases) {
    test_support::TempDir dir;
    const fs::path exe = dir.File("FenwaUpdateService");
    const fs::path fresh = dir.File("FenwaUpdateService.new");
    WriteFile(exe, "old");
    if (!c.NewFileMissing) WriteFile(fresh, "new");
    // A target that is a folder cannot be replaced by a file.
    const fs::path target = c.CopyFails ? dir.File("folder") : exe;
    if (c.CopyFails) fs::create_directories(target / "inside");
    TRecordingControl control;
    control.State = c.State;
    control.StopFails = c.StopFails;
    control.Masked = c.Masked;
    if (c.StoppedState != TServiceState{}) control.StoppedState = c.StoppedState;
    update::TServiceUpdater updater(control, "MerovanInchesUpdateSvc", target, fresh, 300ms);
    if (c.Unhealthy) updater.SetHealthCheck([] { return false; });
    EXPECT_EQ(updater.Update(), c.Result) << c.Name;
    EXPECT_EQ(control.Calls, c.Calls) << c.Name;
    EXPECT_EQ(ReadFile(exe), c.Replaced ? "new" : "old") << c.Name;
    EXPECT_FALSE(fs::exists(dir.File("FenwaUpdateService.old"))) << c.Name;
    // The new file goes once it is in place, and stays for another try otherwise.
    EXPECT_EQ(fs::exists(fresh), !c.Replaced && !c.NewFileMissing && !c.NewFileGone) << c.Name;
    EXPECT_EQ(updater.Reason().empty(), c.Result || !(c.Masked || c.Unhealthy)) << c.Name;
    if (c.Masked) {
      EXPECT_NE(updater.Reason().find("masked"), std::string::npos) << c.Name;
    }
  }
}

TEST(RunUpdater, ComparesTheFirstParameterExactlyAndNeedsAllOthers) {
  test_support::TempDir dir;
  WriteFile(dir.File("new"), "new");
  const std::string exe = dir.File("exe").string(), fresh = dir.File("new").string();
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"-Service", "svc", exe, fresh}, {"service", "svc", exe, fresh}, {"-service", "svc", exe}}) {
    TRecordingControl control;
    update::RunUpdater(args, control, 1s, 1s);
    EXPECT_TRUE(control.Calls.empty()) << (args.empty() ? "" : args[0]);
  }
  TRecordingControl control;
  EXPECT_EQ(update::RunUpdater({"-service", "svc", exe, fresh}, control, 1s, 1s), 0);
  EXPECT_EQ(control.Calls, (std::vector<std::string>{"Stop", "Start"}));
}

TEST(TServiceUpdater, RestartsASupervisedServiceOnItsNewExecutable) {
  test_support::TempDir dir;
  platform::TProcessServiceControl control(dir.Path());
  const fs::path exe = dir.File("service.sh");
  WriteFile(exe, "#!/bin/sh\necho old service\nexec sleep 30\n");
  fs::permissions(exe, fs::perms::owner_all);
  WriteFile(dir.File("service.new"), "#!/bin/sh\necho new service\nexec sleep 30\n");
  ASSERT_TRUE(control.Install("svc", exe, {}));
  ASSERT_TRUE(control.Start("svc", 1s));
  const pid_t old = control.MainPid("svc");
  for (int i = 0; i < 200 && ReadFile(control.LogFile("svc")).empty(); ++i) std::this_thread::sleep_for(5ms);

  EXPECT_TRUE(update::TServiceUpdater(control, "svc", exe, dir.File("service.new"), 2s).Update());
  const pid_t now = control.MainPid("svc");
  EXPECT_NE(now, 0);
  EXPECT_NE(now, old);
  // The executable kept its mode, so it could run at all.
  for (int i = 0; i < 200 && ReadFile(control.LogFile("svc")).size() < 24; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(ReadFile(control.LogFile("svc")), "old service\nnew service\n");
  EXPECT_TRUE(control.Stop("svc", 2s));
  ::waitpid(old, nullptr, WNOHANG);
}

// A stand-in tray client that writes its arguments into a file.
class TClientUpdaterTest : public ::testing::Test {
 protected:
  TClientUpdaterTest() {
    WriteFile(FClient, "#!/bin/sh\necho \"started $*\" > '" + FArgs.string() + "'\n");
    fs::permissions(FClient, fs::perms::owner_all);
    WriteFile(FNew, "new client");
  }
  // The client's line, once it wrote all of it.
  std::string Args() {
    std::string line;
    for (int i = 0; i < 400 && !line.ends_with('\n'); ++i) {
      std::this_thread::sleep_for(5ms);
      line = fs::exists(FArgs) ? ReadFile(FArgs) : "";
    }
    return line;
  }
  test_support::TempDir FDir;
  fs::path FClient = FDir.File("FenwaUpdate");
  fs::path FNew = FDir.File("FenwaUpdate.new");
  fs::path FArgs = FDir.File("args");
};

TEST_F(TClientUpdaterTest, StartsTheClientWithUserOnceTheServiceRemovedTheNewFile) {
  std::thread service([this] {
    std::this_thread::sleep_for(300ms);
    fs::remove(FNew);
  });
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = update::TClientUpdater(FClient, FNew, true, 5s, 10ms).Update();
  const auto waited = std::chrono::steady_clock::now() - start;
  service.join();
  ASSERT_GT(pid, 0);
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 3s);
  EXPECT_EQ(Args(), "started -user\n");
  ::waitpid(pid, nullptr, 0);
}

TEST_F(TClientUpdaterTest, StartsTheClientAfterTheWaitLimitWhenTheFileStays) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = update::TClientUpdater(FClient, FNew, false, 200ms, 10ms).Update();
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_GT(pid, 0);
  EXPECT_GE(waited, 200ms);
  EXPECT_LT(waited, 2s);
  EXPECT_EQ(Args(), "started \n");
  ::waitpid(pid, nullptr, 0);
}

}  // namespace
