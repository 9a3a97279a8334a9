// The one configuration of the update system: every folder it reads or writes, the users and groups
// it trusts, and the built-in server address. It comes from one file (default
// /etc/dovetta-update/update.conf, or the file DOVETTA_UPDATE_CONFIG names), so a test runs the
// whole system under a temporary root without privileges.
// File format: "Key = Value" lines, "#" starts a comment line. "Root" moves every folder that is
// not given as an absolute path below it. Unknown keys are ignored; a missing file gives the
// defaults.
// Thread safety: plain value type.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace update {

inline constexpr const char* UpdateConfigVariable = "DOVETTA_UPDATE_CONFIG";
inline constexpr const char* DefaultUpdateConfigFile = "/etc/dovetta-update/update.conf";

struct TUpdateConfig {
  std::filesystem::path FRoot = "/";
  std::filesystem::path FInstallDir = "opt/dovetta";          // the installed product
  std::filesystem::path FMachineDir = "etc/dovetta-update";   // machine values, key, proxy (root-only)
  std::filesystem::path FDataDir = "var/lib/dovetta-update";  // settings, job, state
  std::filesystem::path FLogDir = "var/log/dovetta-update";   // the service's logs
  std::filesystem::path FDownloadDir = "var/cache/dovetta-update/DownloadTemp";
  std::filesystem::path FRuntimeDir = "run/dovetta-update";  // the service's socket
  // The tray client's logon entry, written by the service (which may write nothing in the system's
  // /etc/xdg/autostart); the package links /etc/xdg/autostart/fenwa-update.desktop to it.
  std::filesystem::path FAutostartDir = "etc/dovetta-update/autostart";
  std::filesystem::path FSubordinateUidsFile = "etc/subuid";      // uid ranges delegated to users
  std::vector<std::string> FOperatorGroups{"dovetta-update"};     // may start, install and cancel
  uid_t FServiceUid = 0;                                          // the user the service runs as
  std::string FServerAddress = "updates.dovetta.example/update";  // host and path, no scheme
  // Downloads: a transfer that moves no byte for this many seconds fails (key DownloadStallSeconds).
  int FDownloadStallSeconds = 180;
  // Downloads in the background are received at most this fast, in KiB a second (key
  // BackgroundDownloadKiBPerSecond, 0: no cap); those the user waits for in the foreground are not.
  int FBackgroundDownloadKiBPerSecond = 1024;
  // Every request ends after this many seconds, however slowly its bytes come (key
  // RequestTimeoutSeconds): a check fails, a download asks again for the rest.
  int FRequestTimeoutSeconds = 900;
  // Plain http to another host than the loopback one (key AllowPlainHttp = 1); https otherwise.
  bool FAllowPlainHttp = false;
  // The service's waits, in milliseconds: the delayed automatic check after a start
  // (ServiceStartDelayMs), how often the check interval is looked at (ServiceIntervalCheckMs) and
  // how often the idle loop looks for requests (ServicePollMs).
  int FServiceStartDelayMs = 180000;
  int FServiceIntervalCheckMs = 3600000;
  int FServicePollMs = 1000;
  // The waits around replacing the two executables that cannot replace themselves, in
  // milliseconds: how long the service waits for the old tray client to end before it copies the
  // new one over it (ClientExitWaitMs), how long the service updater waits for the service to stop
  // and to run again (ServiceStopWaitMs), and how long it waits for the service to put the new tray
  // client in place before it starts the client again (ClientReplaceWaitMs). After each the work
  // goes on (copy, restart) or ends with an error; nothing waits without end.
  int FClientExitWaitMs = 30000;
  int FServiceStopWaitMs = 30000;
  int FClientReplaceWaitMs = 120000;
  // How long the service, once it handed its new executable to the service updater, waits to be
  // stopped by it (UpdaterStartWaitMs): past it (or once an updater it started itself has ended
  // before) the updater's result is read, the hand-over goes and the replacement has failed.
  int FUpdaterStartWaitMs = 30000;

  // A folder of the configuration made absolute below FRoot.
  std::filesystem::path Resolve(const std::filesystem::path& aFolder) const;
  std::filesystem::path InstallDir() const { return Resolve(FInstallDir); }
  std::filesystem::path MachineDir() const { return Resolve(FMachineDir); }
  std::filesystem::path DataDir() const { return Resolve(FDataDir); }
  std::filesystem::path LogDir() const { return Resolve(FLogDir); }
  std::filesystem::path DownloadDir() const { return Resolve(FDownloadDir); }
  std::filesystem::path RuntimeDir() const { return Resolve(FRuntimeDir); }
  std::filesystem::path AutostartDir() const { return Resolve(FAutostartDir); }
  std::filesystem::path SubordinateUidsFile() const { return Resolve(FSubordinateUidsFile); }
  // The group ids of FOperatorGroups that exist on this machine, whatever the size of their entries
  // (a group of thousands of members); aUnresolved, when given, receives each name that could not be
  // resolved with the reason ("<name>: no such group").
  std::vector<gid_t> OperatorGroupIds(std::vector<std::string>* aUnresolved = nullptr) const;
};

// Reads aFile; a missing or unreadable file gives the defaults, a line it cannot use is skipped.
TUpdateConfig LoadUpdateConfig(const std::filesystem::path& aFile);
// The file DOVETTA_UPDATE_CONFIG names, else the default file.
TUpdateConfig LoadUpdateConfig();

}  // namespace update
