// Service control: the supervised-process back end against real child processes (/bin/sh and
// /bin/sleep), and the systemd back end against a stand-in systemctl that records its arguments.
#include "platform/service_control.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "test_support/temp_dir.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using test_support::ReadFile;
using test_support::WriteFile;

TEST(TServiceState, HasTheGivenTexts) {
  const std::pair<TServiceState, std::string_view> cases[] = {
      {TServiceState::ssUnknown, "UNKNOWN"},
      {TServiceState::ssError, "ERROR"},
      {TServiceState::ssNotInstalled, "NOT INSTALLED"},
      {TServiceState::ssStopped, "SERVICE_STOPPED"},
      {TServiceState::ssStartPending, "SERVICE_STOPPED"},  // as given: the same text as stopped
      {TServiceState::ssStopPending, "SERVICE_STOP_PENDING"},
      {TServiceState::ssRunning, "SERVICE_RUNNING"},
      {TServiceState::ssContinuePending, "SERVICE_CONTINUE_PENDING"},
      {TServiceState::ssPausePending, "SERVICE_PAUSE_PENDING"},
      {TServiceState::ssPaused, "SERVICE_PAUSED"},
      {static_cast<TServiceState>(42), "N/A"},
  };
  for (const auto& [state, text] : cases) EXPECT_EQ(ServiceStateToString(state), text);
}

TEST(IsValidServiceName, RefusesWhatCouldBecomeAnOptionOrLeaveAFolder) {
  for (const char* name : {"MerovanInchesUpdateSvc", "fenwa-update.service", "getty@tty1", "a_b"})
    EXPECT_TRUE(IsValidServiceName(name)) << name;
  for (const char* name : {"", "-H", "--host=evil", ".hidden", "..", "a/b", "a b", "a\nb", "x;reboot"})
    EXPECT_FALSE(IsValidServiceName(name)) << name;
  EXPECT_FALSE(IsValidServiceName(std::string(201, 'a')));
}

// A supervised-process back end on a temporary folder; every process it started is ended.
class TProcessServiceControlTest : public ::testing::Test {
 protected:
  ~TProcessServiceControlTest() override {
    for (const char* name : {"svc", "stubborn"})
      if (const pid_t pid = FControl.MainPid(name)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
  }
  // Waits until the service wrote something, so a stop does not overtake its start.
  std::string Output(const char* aName) {
    for (int i = 0; i < 400 && ReadFile(FControl.LogFile(aName)).empty(); ++i)
      std::this_thread::sleep_for(5ms);
    return ReadFile(FControl.LogFile(aName));
  }
  test_support::TempDir FDir;
  TProcessServiceControl FControl{FDir.Path()};
};

TEST_F(TProcessServiceControlTest, InstallsStartsAndStopsAServiceAndCollectsItsOutput) {
  EXPECT_EQ(FControl.GetState("svc"), TServiceState::ssNotInstalled);
  EXPECT_FALSE(FControl.Start("svc", 1s));
  ASSERT_TRUE(FControl.Install("svc", "/bin/sh", {"-c", "echo started $0; exec sleep 30", "banner"}));
  EXPECT_EQ(FControl.GetState("svc"), TServiceState::ssStopped);
  EXPECT_TRUE(IsServiceInstalled(FControl, "svc"));
  EXPECT_FALSE(IsServiceRunning(FControl, "svc"));

  ASSERT_TRUE(FControl.Start("svc", 1s));
  const pid_t pid = FControl.MainPid("svc");
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(IsServiceRunning(FControl, "svc"));
  // A second start finds it running and starts nothing.
  EXPECT_TRUE(FControl.Start("svc", 1s));
  EXPECT_EQ(FControl.MainPid("svc"), pid);
  // Its own session, so a signal to the starter's process group does not reach it.
  EXPECT_EQ(::getsid(pid), pid);
  EXPECT_EQ(Output("svc"), "started banner\n");

  EXPECT_TRUE(FControl.Stop("svc", 2s));
  EXPECT_EQ(FControl.GetState("svc"), TServiceState::ssStopped);
  EXPECT_EQ(FControl.MainPid("svc"), 0);
  EXPECT_EQ(::kill(pid, 0), -1);          // gone, not only forgotten
  EXPECT_TRUE(FControl.Stop("svc", 1s));  // stopped already
}

TEST_F(TProcessServiceControlTest, UninstallStopsTheServiceAndRemovesItsFilesButKeepsOneThatDoesNotStop) {
  EXPECT_TRUE(FControl.Uninstall("svc", 1s));  // not installed: nothing to do
  ASSERT_TRUE(FControl.Install("svc", "/bin/sh", {"-c", "echo up; exec sleep 30"}));
  ASSERT_TRUE(FControl.Start("svc", 1s));
  const pid_t pid = FControl.MainPid("svc");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Output("svc"), "up\n");
  EXPECT_TRUE(FControl.Uninstall("svc", 2s));
  EXPECT_EQ(::kill(pid, 0), -1);  // stopped, not only forgotten
  EXPECT_EQ(FControl.GetState("svc"), TServiceState::ssNotInstalled);
  EXPECT_FALSE(FControl.Start("svc", 1s));
  for (const char* file : {"svc.cmd", "svc.pid", "svc.log"})
    EXPECT_FALSE(std::filesystem::exists(FDir.Path() / file)) << file;

  // A service that ignores the stop stays installed and running.
  ASSERT_TRUE(
      FControl.Install("stubborn", "/bin/sh", {"-c", "trap '' TERM; echo ready; while :; do sleep 1; done"}));
  ASSERT_TRUE(FControl.Start("stubborn", 1s));
  EXPECT_EQ(Output("stubborn"), "ready\n");
  EXPECT_FALSE(FControl.Uninstall("stubborn", 300ms));
  EXPECT_TRUE(IsServiceRunning(FControl, "stubborn"));
  EXPECT_TRUE(std::filesystem::exists(FDir.Path() / "stubborn.cmd"));
  EXPECT_FALSE(FControl.Uninstall("../svc", 1s));
}

TEST_F(TProcessServiceControlTest, AServiceThatIgnoresTheStopIsWaitedForOnlyAsLongAsAsked) {
  ASSERT_TRUE(
      FControl.Install("stubborn", "/bin/sh", {"-c", "trap '' TERM; echo ready; while :; do sleep 1; done"}));
  ASSERT_TRUE(FControl.Start("stubborn", 1s));
  // Let the shell install its trap before the stop.
  for (int i = 0; i < 200 && ReadFile(FControl.LogFile("stubborn")).empty(); ++i)
    std::this_thread::sleep_for(5ms);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(FControl.Stop("stubborn", 300ms));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 2s);
  EXPECT_TRUE(IsServiceRunning(FControl, "stubborn"));
}

TEST_F(TProcessServiceControlTest, APidFileOfAnotherProcessIsNotTakenForTheService) {
  ASSERT_TRUE(FControl.Install("svc", "/bin/sleep", {"30"}));
  // This test process is alive, but started at another time than the file says: a reused pid.
  WriteFile(FDir.Path() / "svc.pid", std::to_string(::getpid()) + " 1\n");
  EXPECT_EQ(FControl.GetState("svc"), TServiceState::ssStopped);
  EXPECT_EQ(FControl.MainPid("svc"), 0);
  EXPECT_TRUE(FControl.Stop("svc", 100ms));  // and it is never signalled
}

TEST_F(TProcessServiceControlTest, RefusesNamesAndArgumentsThatCouldReachOtherFiles) {
  EXPECT_FALSE(FControl.Install("../svc", "/bin/sleep", {"30"}));
  EXPECT_FALSE(FControl.Install("svc", "/bin/sleep", {"30\n/bin/rm"}));
  EXPECT_EQ(FControl.GetState("../svc"), TServiceState::ssUnknown);
  EXPECT_FALSE(std::filesystem::exists(FDir.Path().parent_path() / "svc.cmd"));
  EXPECT_EQ(FControl.GetState("svc"), TServiceState::ssNotInstalled);
}

TEST(StartDetachedProcess, GivesTheChildTheDefaultStopSignalEvenWhenTheCallerIgnoresIt) {
  test_support::TempDir dir;
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGTERM, &ignore, &previous);
  const pid_t pid = StartDetachedProcess("/bin/sleep", {"30"}, dir.File("out"));
  ::sigaction(SIGTERM, &previous, nullptr);
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(StartDetachedProcess(dir.File("missing"), {}), 0);
}

// A stand-in systemctl: appends its arguments (one call per line) to calls.txt, answers "show" with
// show.txt, and masks and unmasks there as systemd would show it.
class TSystemdServiceControlTest : public ::testing::Test {
 protected:
  TSystemdServiceControlTest() {
    const auto script = FDir.Path() / "systemctl";
    WriteFile(script, "#!/bin/sh\necho \"$*\" >> '" + (FDir.Path() / "calls.txt").string() +
                          "'\n[ \"$1\" = show ] && cat '" + (FDir.Path() / "show.txt").string() +
                          "'\n[ \"$1\" = mask ] && sed -i 's/^LoadState=.*/LoadState=masked/' '" +
                          (FDir.Path() / "show.txt").string() +
                          "'\n[ \"$1\" = unmask ] && sed -i 's/^LoadState=.*/LoadState=loaded/' '" +
                          (FDir.Path() / "show.txt").string() + "'\nexit 0\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    WriteFile(FDir.Path() / "calls.txt", "");
  }
  void Show(const std::string& aText) { WriteFile(FDir.Path() / "show.txt", aText); }
  std::string Calls() const { return ReadFile(FDir.Path() / "calls.txt"); }

  test_support::TempDir FDir;
  TSystemdServiceControl FControl{FDir.Path() / "systemctl"};
};

TEST_F(TSystemdServiceControlTest, ReadsTheStateFromTheUnitsProperties) {
  const std::pair<const char*, TServiceState> cases[] = {
      {"LoadState=not-found\nActiveState=inactive\nSubState=dead\n", TServiceState::ssNotInstalled},
      {"LoadState=loaded\nActiveState=active\nSubState=running\n", TServiceState::ssRunning},
      {"LoadState=loaded\nActiveState=inactive\nSubState=dead\n", TServiceState::ssStopped},
      {"LoadState=loaded\nActiveState=failed\nSubState=failed\n", TServiceState::ssStopped},
      {"LoadState=loaded\nActiveState=activating\nSubState=start\n", TServiceState::ssStartPending},
      {"LoadState=loaded\nActiveState=deactivating\nSubState=stop-sigterm\n", TServiceState::ssStopPending},
      {"", TServiceState::ssError},
  };
  for (const auto& [show, state] : cases) {
    Show(show);
    EXPECT_EQ(FControl.GetState("MerovanInchesUpdateSvc"), state) << show;
  }
  EXPECT_EQ(Calls().substr(0, Calls().find('\n')),
            "show --property=LoadState,ActiveState,SubState,UnitFileState -- MerovanInchesUpdateSvc.service");
  Show("MainPID=4711\n");
  EXPECT_EQ(FControl.MainPid("fenwa-update.service"), 4711);
  Show("MainPID=0\n");
  EXPECT_EQ(FControl.MainPid("fenwa-update.service"), 0);
}

TEST_F(TSystemdServiceControlTest, StartsAndStopsWithFixedArgumentsAndNeverPassesABadName) {
  Show("LoadState=loaded\nActiveState=active\n");
  EXPECT_TRUE(FControl.Start("fenwa-update", 1s));
  Show("LoadState=loaded\nActiveState=inactive\n");
  EXPECT_TRUE(FControl.Stop("fenwa-update", 1s));
  // A unit that never stops is waited for as long as asked, then reported.
  Show("LoadState=loaded\nActiveState=deactivating\n");
  EXPECT_FALSE(FControl.Stop("fenwa-update", 100ms));
  const std::string calls = Calls();
  EXPECT_NE(calls.find("start --no-block -- fenwa-update.service\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("stop --no-block -- fenwa-update.service\n"), std::string::npos) << calls;

  WriteFile(FDir.Path() / "calls.txt", "");
  EXPECT_FALSE(FControl.Start("--host=evil", 1s));
  EXPECT_FALSE(FControl.Stop("a b", 1s));
  EXPECT_EQ(FControl.GetState("-H"), TServiceState::ssUnknown);
  EXPECT_EQ(FControl.GetState("   "), TServiceState::ssUnknown);
  EXPECT_EQ(Calls(), "");
}

TEST_F(TSystemdServiceControlTest, UninstallStopsTheUnitThenMasksItAndLeavesAnUnknownOneAlone) {
  Show("LoadState=loaded\nActiveState=inactive\n");
  EXPECT_TRUE(FControl.Uninstall("fenwa-update", 1s));
  const std::string calls = Calls();
  const auto stop = calls.find("stop --no-block -- fenwa-update.service\n");
  const auto mask = calls.find("mask -- fenwa-update.service\n");
  ASSERT_NE(stop, std::string::npos) << calls;
  ASSERT_NE(mask, std::string::npos) << calls;
  EXPECT_LT(stop, mask) << calls;
  EXPECT_EQ(calls.find("disable"), std::string::npos) << calls;

  // A unit that does not stop is not masked; one the manager does not know is not asked to.
  WriteFile(FDir.Path() / "calls.txt", "");
  Show("LoadState=loaded\nActiveState=deactivating\n");
  EXPECT_FALSE(FControl.Uninstall("fenwa-update", 100ms));
  EXPECT_EQ(Calls().find("mask"), std::string::npos) << Calls();
  WriteFile(FDir.Path() / "calls.txt", "");
  Show("LoadState=not-found\nActiveState=inactive\n");
  EXPECT_TRUE(FControl.Uninstall("fenwa-update", 1s));
  EXPECT_EQ(Calls().find("mask"), std::string::npos) << Calls();
  EXPECT_EQ(Calls().find("stop"), std::string::npos) << Calls();
  EXPECT_FALSE(FControl.Uninstall("--host=evil", 1s));
}

// Whether the unit starts at boot is the administrator's choice: a disabled unit is an installed
// service that Start starts and Install never enables; what Uninstall (or the administrator) masked
// is not installed and not started by name, and nothing here unmasks it: Install refuses it. A unit
// masked while it runs is installed and running.
TEST_F(TSystemdServiceControlTest, ADisabledUnitStaysInstalledAndDisabledAndAMaskedOneIsNotInstalled) {
  const std::pair<const char*, TServiceState> cases[] = {
      {"LoadState=loaded\nActiveState=inactive\nUnitFileState=disabled\n", TServiceState::ssStopped},
      {"LoadState=loaded\nActiveState=failed\nUnitFileState=disabled\n", TServiceState::ssStopped},
      {"LoadState=masked\nActiveState=inactive\nUnitFileState=masked\n", TServiceState::ssNotInstalled},
      {"LoadState=masked\nActiveState=active\nUnitFileState=masked-runtime\n", TServiceState::ssRunning},
      {"LoadState=loaded\nActiveState=active\nUnitFileState=disabled\n", TServiceState::ssRunning},
      {"LoadState=loaded\nActiveState=inactive\nUnitFileState=enabled\n", TServiceState::ssStopped},
      // A unit without an install section is started by others, never enabled: it stays installed.
      {"LoadState=loaded\nActiveState=inactive\nUnitFileState=static\n", TServiceState::ssStopped},
  };
  for (const auto& [show, state] : cases) {
    Show(show);
    EXPECT_EQ(FControl.GetState("fenwa-update"), state) << show;
  }

  Show("LoadState=loaded\nActiveState=inactive\nUnitFileState=disabled\n");
  ASSERT_TRUE(IsServiceInstalled(FControl, "fenwa-update"));
  EXPECT_TRUE(FControl.Install("fenwa-update", "/opt/dovetta/bin/FenwaUpdateService", {"--foreground"}));
  EXPECT_EQ(Calls().find("enable"), std::string::npos) << Calls();
  EXPECT_EQ(Calls().find("unmask"), std::string::npos) << Calls();

  ASSERT_TRUE(FControl.Uninstall("fenwa-update", 1s));
  EXPECT_EQ(FControl.GetState("fenwa-update"), TServiceState::ssNotInstalled);
  EXPECT_FALSE(IsServiceInstalled(FControl, "fenwa-update"));
  WriteFile(FDir.Path() / "calls.txt", "");
  EXPECT_FALSE(FControl.Start("fenwa-update", 1s));
  EXPECT_EQ(Calls().find("start"), std::string::npos) << Calls();
  // Uninstalled already: nothing is stopped or masked again.
  EXPECT_TRUE(FControl.Uninstall("fenwa-update", 1s));
  EXPECT_EQ(Calls().find("mask"), std::string::npos) << Calls();

  // Installing it again is refused: the mask stays, nothing is unmasked or enabled.
  EXPECT_TRUE(FControl.IsMasked("fenwa-update"));
  EXPECT_FALSE(FControl.Install("fenwa-update", "/opt/dovetta/bin/FenwaUpdateService", {"--foreground"}));
  EXPECT_EQ(Calls().find("unmask"), std::string::npos) << Calls();
  EXPECT_EQ(Calls().find("enable"), std::string::npos) << Calls();
  EXPECT_EQ(FControl.GetState("fenwa-update"), TServiceState::ssNotInstalled);

  // Masked by the administrator while it runs: installed and running, and Install still refuses it.
  Show("LoadState=masked\nActiveState=active\nUnitFileState=masked\n");
  EXPECT_TRUE(IsServiceInstalled(FControl, "fenwa-update"));
  EXPECT_TRUE(IsServiceRunning(FControl, "fenwa-update"));
  EXPECT_FALSE(FControl.Install("fenwa-update", "/opt/dovetta/bin/FenwaUpdateService", {"--foreground"}));
  EXPECT_EQ(Calls().find("unmask"), std::string::npos) << Calls();
  Show("LoadState=loaded\nActiveState=active\nUnitFileState=enabled\n");
  EXPECT_FALSE(FControl.IsMasked("fenwa-update"));
}

TEST(MakeServiceControl, TakesTheProcessBackEndWhenTheFolderIsNamed) {
  test_support::TempDir dir;
  ::setenv(kServiceControlFolderVariable, dir.Path().c_str(), 1);
  auto control = MakeServiceControl();
  ::unsetenv(kServiceControlFolderVariable);
  ASSERT_NE(dynamic_cast<TProcessServiceControl*>(control.get()), nullptr);
  EXPECT_NE(dynamic_cast<TSystemdServiceControl*>(MakeServiceControl().get()), nullptr);
}

}  // namespace
}  // namespace platform
