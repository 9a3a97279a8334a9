// The service updater (bin/FenwaUpdateUpdater): replaces an executable that cannot replace itself.
// "-service <name> <exe> <new exe>" (started by the service): stop the service, keep the old
// executable as "<exe>.old", put the new one in its place atomically, install the service when it
// is missing, start it again and wait for its health signal (it runs and, in the program, answers on
// its socket); when that does not come within the wait, the old executable goes back and runs again.
// A failed replacement still starts the old service, so a bad update never leaves the machine
// without its update service. "-client <exe> <new exe> [-user]" (started by the tray client): wait until the
// service has put the new client in place (it deletes <new exe> then), then start the client again,
// with "-user" when it was given. Every wait is bounded by the configuration (update_config.h).
// No files of its own, no messages, no threads; nothing throws except out of memory.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/service_control.h"

namespace update {

class TServiceUpdater {
 public:
  // aControl must outlive the updater. aStopWait bounds the stop and the start each.
  TServiceUpdater(platform::IServiceControl& aControl, std::string aServiceName,
                  std::filesystem::path aServiceExePath, std::filesystem::path aServiceExePathTemp,
                  std::chrono::milliseconds aStopWait);

  // True when the new executable is in place and the service runs again. Without the new file it
  // does nothing at all (the service is not even stopped). A service that does not stop within the
  // wait is left running and nothing is replaced. Only a service that was not installed when it
  // began is installed; one that was is started again as it is (a disabled unit stays disabled).
  // A masked service (IServiceControl::IsMasked) is refused: nothing is stopped or replaced, and the
  // new file is removed. So is the new file after a roll-back.
  bool Update();
  // Why the last Update answered false, where it knows (empty otherwise).
  const std::string& Reason() const { return FReason; }
  // What shows, besides the service manager's "running", that the new service works (none: running
  // is enough).
  void SetHealthCheck(std::function<bool()> aCheck) { FHealthCheck = std::move(aCheck); }

 private:
  // Up to the wait: true once the service runs and passes the health check.
  bool WaitHealthy();

  platform::IServiceControl& FControl;
  std::string fServiceName;
  std::filesystem::path fServiceExePath;
  std::filesystem::path fServiceExePathTemp;
  std::chrono::milliseconds FStopWait;
  std::function<bool()> FHealthCheck;
  std::string FReason;
};

class TClientUpdater {
 public:
  TClientUpdater(std::filesystem::path aClientPath, std::filesystem::path aClientPathTemp,
                 bool aStartedByUserParam, std::chrono::milliseconds aWaitLimit,
                 std::chrono::milliseconds aPoll = std::chrono::milliseconds(1000));

  // Waits while the new client file exists (at most the wait limit), then starts the client; its pid,
  // 0 when it could not be started.
  pid_t Update();

 private:
  std::filesystem::path fClientPath;
  std::filesystem::path fClientPathTemp;
  bool fStartedByUserParam;
  std::chrono::milliseconds FWaitLimit;
  std::chrono::milliseconds FPoll;
};

// How the service starts the service updater. Under systemd, stopping the service ends every process
// of its control group, the updater too if the service started it itself; and the service has no way
// to systemd (its unit closes systemd's socket and the bus). So it only leaves the new executable as
// the hand-over beside its own (HandOverPath, installer.h): the packaged path unit UpdaterPathUnitName
// sees it and starts the unit UpdaterUnitName, whose fixed command replaces the service's executable
// with it and runs as root, as the service does. Elsewhere (no systemd, or the supervised-process
// back end chosen) the service starts the updater itself, in a session of its own, with aNewExe.
inline constexpr const char* UpdaterUnitName = "fenwa-update-updater.service";
inline constexpr const char* UpdaterPathUnitName = "fenwa-update-updater.path";
struct TUpdaterLaunch {
  std::filesystem::path FExe;
  std::vector<std::string> FArgs;  // not including FExe
};
TUpdaterLaunch ServiceUpdaterLaunch(const std::filesystem::path& aUpdater, const std::string& aServiceExe,
                                    const std::string& aNewExe);
// The updater's own command for a service executable and its new file. The service passes its given
// name; the updater's unit names the unit file's own name (SystemdServiceUnitName), which systemd
// knows also while the unit is disabled and its alias link therefore gone.
inline constexpr const char* SystemdServiceUnitName = "fenwa-update.service";
std::vector<std::string> ServiceUpdaterArguments(const std::string& aServiceExe, const std::string& aNewExe,
                                                 const std::string& aServiceName = "MerovanInchesUpdateSvc");
// True when systemd manages the machine (aRuntimeFolder exists, as systemd makes it at boot), aSystemctl
// is there and the supervised-process back end was not chosen (platform/service_control.h).
bool RunsUnderSystemd(const std::filesystem::path& aSystemctl,
                      const std::filesystem::path& aRuntimeFolder = "/run/systemd/system");

// Copies aFrom over aTo so that aTo is either the old file or the whole new one (a new target gets
// mode 0755, a replaced one keeps its mode). False with the reason in *aReason when it did not.
bool CopyFileAtomically(const std::filesystem::path& aFrom, const std::filesystem::path& aTo,
                        std::string* aReason = nullptr);

// The program: aArgs without the program name. The first argument is compared exactly; anything
// else does nothing. Answers the process exit code (0 also for "nothing to do").
int RunUpdater(const std::vector<std::string>& aArgs, platform::IServiceControl& aControl,
               std::chrono::milliseconds aStopWait, std::chrono::milliseconds aClientWait,
               std::function<bool()> aHealthCheck = {});

}  // namespace update
