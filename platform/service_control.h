// Service control in place of the Windows service control manager: ask whether a service is installed
// and running, install, start and stop it with a bounded wait. Two back ends behind IServiceControl:
// systemd through `systemctl` for real installations, and a supervised-process back end that keeps each
// service's command line and pid in a folder (tests, and machines where systemd is not PID 1). Programs
// are always started with posix_spawn and a fixed argument vector, never through a shell.
// Errors: nothing here throws; a failed call answers false, 0 or TServiceState::ssError.
// Threads: one back-end object per thread; the back ends keep no state between calls besides their
// folder or systemctl path, so two processes may drive the same service.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The states a service manager reports, in the order and with the names of the original program.
enum class TServiceState {
  ssUnknown,
  ssError,
  ssNotInstalled,
  ssStopped,
  ssStartPending,
  ssStopPending,
  ssRunning,
  ssContinuePending,
  ssPausePending,
  ssPaused
};

// The state's given text ("SERVICE_RUNNING", "NOT INSTALLED", ...); "N/A" for a value out of range.
std::string_view ServiceStateToString(TServiceState aState);

// True when aName may name a service: 1 to 200 characters of [A-Za-z0-9_.@-], not starting with '-'
// or '.', so it can neither become an option of systemctl nor leave a folder as a file name.
bool IsValidServiceName(std::string_view aName);

// One service manager. Every call names the service; an invalid name answers false / ssUnknown
// without asking anything.
class IServiceControl {
 public:
  virtual ~IServiceControl() = default;

  // The state now: ssNotInstalled when the manager knows no such service, or knows it only as one
  // that cannot be started (under systemd: masked and not running; a masked unit that runs is
  // installed and running), ssError when it cannot be asked.
  virtual TServiceState GetState(const std::string& aName) = 0;
  // True when the administrator (or Uninstall) forbade every start of the service (under systemd: its
  // unit is masked), whether it runs or not. Nothing here lifts that: a masked service is neither
  // installed again nor replaced. False also when the manager cannot be asked.
  virtual bool IsMasked(const std::string& aName) {
    (void)aName;
    return false;
  }
  // The pid of the service's main process, 0 when it does not run.
  virtual pid_t MainPid(const std::string& aName) = 0;
  // Registers the service to run aExe with aArgs (not including aExe itself).
  virtual bool Install(const std::string& aName, const std::filesystem::path& aExe,
                       const std::vector<std::string>& aArgs) = 0;
  // Starts the service and answers true once it runs (at most aWait); a service that is not installed
  // is not started: false.
  virtual bool Start(const std::string& aName, std::chrono::milliseconds aWait) = 0;
  // Asks the service to stop (SIGTERM) and answers true once it stopped (at most aWait). A service
  // that does not run is stopped already: true.
  virtual bool Stop(const std::string& aName, std::chrono::milliseconds aWait) = 0;
  // Stops the service (at most aWait) and takes back what Install registered; answers true once the
  // manager knows no such service to start (GetState then says ssNotInstalled and Start refuses it). A
  // service that does not stop keeps its registration: false. A service that is not installed is uninstalled
  // already: true.
  virtual bool Uninstall(const std::string& aName, std::chrono::milliseconds aWait) = 0;
};

bool IsServiceInstalled(IServiceControl& aControl, const std::string& aName);
bool IsServiceRunning(IServiceControl& aControl, const std::string& aName);

// systemd: the service aName is the unit "<aName>.service" (a name with a unit suffix is taken as is).
// Each call runs aSystemctl with a fixed argument vector and reads its output. The unit file is the
// package's, which enables it on its first installation: Uninstall stops and masks it (a masked unit
// that does not run counts as not installed); a mask is the administrator's word, which Install never
// lifts (it answers false for a masked unit) and no call here unmasks; Install never enables either,
// and a disabled unit is an installed one that does not start at boot (Start starts it).
class TSystemdServiceControl final : public IServiceControl {
 public:
  explicit TSystemdServiceControl(std::filesystem::path aSystemctl = "/usr/bin/systemctl");

  TServiceState GetState(const std::string& aName) override;
  bool IsMasked(const std::string& aName) override;
  pid_t MainPid(const std::string& aName) override;
  bool Install(const std::string& aName, const std::filesystem::path& aExe,
               const std::vector<std::string>& aArgs) override;
  bool Start(const std::string& aName, std::chrono::milliseconds aWait) override;
  bool Stop(const std::string& aName, std::chrono::milliseconds aWait) override;
  bool Uninstall(const std::string& aName, std::chrono::milliseconds aWait) override;

 private:
  std::filesystem::path FSystemctl;
};

// Supervised processes: aFolder holds, per service, "<name>.cmd" (its executable and arguments, one
// per line), "<name>.pid" (pid and start time of the running process, so a reused pid is never taken
// for the service) and "<name>.log" (the service's standard output and error, appended). The service
// runs in its own session; a process that exited but is not yet reaped counts as stopped.
class TProcessServiceControl final : public IServiceControl {
 public:
  explicit TProcessServiceControl(std::filesystem::path aFolder);

  TServiceState GetState(const std::string& aName) override;
  pid_t MainPid(const std::string& aName) override;
  bool Install(const std::string& aName, const std::filesystem::path& aExe,
               const std::vector<std::string>& aArgs) override;
  bool Start(const std::string& aName, std::chrono::milliseconds aWait) override;
  bool Stop(const std::string& aName, std::chrono::milliseconds aWait) override;
  // Stops the service and removes its three files.
  bool Uninstall(const std::string& aName, std::chrono::milliseconds aWait) override;

  // The file the service's output goes to.
  std::filesystem::path LogFile(const std::string& aName) const;

 private:
  std::filesystem::path FFolder;
};

// The environment variable that selects the supervised-process back end on the folder it names.
inline constexpr const char* kServiceControlFolderVariable = "DOVETTA_SERVICE_CONTROL_DIR";

// The back end for this process: TProcessServiceControl when DOVETTA_SERVICE_CONTROL_DIR names a
// folder, else TSystemdServiceControl. Programs started by a service inherit its choice.
std::unique_ptr<IServiceControl> MakeServiceControl();

// Starts aExe with aArgs (not including aExe) in a session of its own, stdin on /dev/null, stdout and
// stderr appended to aOutput when it is not empty (else inherited). Answers the pid, 0 on failure. The
// caller need not wait for it: an exited child that nobody reaps counts as stopped for this module.
pid_t StartDetachedProcess(const std::filesystem::path& aExe, const std::vector<std::string>& aArgs,
                           const std::filesystem::path& aOutput = {});

// True while a process this user may see runs the executable aExe: compared by its path (also after
// the file was replaced or deleted under it) where this process may read the executable's link, else
// (another user's process, without a right to trace it) by its command name in /proc/PID/stat, which
// is the executable's file name cut to 15 bytes. Processes hidden from this one (/proc mounted with
// hidepid, ProtectProc=invisible) do not count: a caller that must know finds those otherwise (the
// update service by its clients' connections).
bool IsProgramRunning(const std::filesystem::path& aExe);

// The command name of process aPid from /proc/PID/stat (readable without a right to trace it): the
// executable's file name cut to 15 bytes. nullopt when the process is gone, has ended (a zombie), or
// is hidden from this one.
std::optional<std::string> ProcessCommandName(pid_t aPid);

}  // namespace platform
