// The shared vocabulary of the update programs besides the settings: the folders (TUpdatePaths,
// from the configuration), the update job ("UpdateJob.json"), the state of the three actions
// ("State.json"), the progress record of the messages, the status and error enumerations, and small
// folder, process and address helpers.
// Loaders never throw: a missing or damaged file gives the reset record. Times come in as arguments
// (now), so a test sets the clock.
// Thread safety: value types and free functions.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "update/date_time.h"
#include "update/update_config.h"
#include "update/update_file.h"

namespace update {

class TServiceLog;

enum class TUpdateStatus : std::uint8_t {
  usIdle,
  usFileChecking,
  usDownloading,
  usInstalling,
  usError,
  usErrorTransient
};
// The service stopped at an error, lasting or transient.
constexpr bool IsErrorStatus(TUpdateStatus aStatus) {
  return aStatus == TUpdateStatus::usError || aStatus == TUpdateStatus::usErrorTransient;
}
enum class TUpdateError : std::uint8_t {
  ueNone,
  ueUnknown,
  ueNoInternetConnection,
  ueBITSUnavailabe,
  ueBITSVersion,
  ueProxyAuthRequired
};

inline constexpr std::string_view UpdateJobFileName = "UpdateJob.json";
inline constexpr std::string_view StateFileName = "State.json";
inline constexpr std::string_view DefaultPrograms = "Merovan";

// Every folder with a trailing separator.
struct TUpdatePaths {
  std::string ProgramFilesCustomerDir;  // the installation folder
  std::string ProgramFilesUpdateDir;    // the same
  std::string TempDownloadDir;          // packed downloads
  std::string LogDir;
  std::string CommonAppDataUpdateDir;  // Settings.json, UpdateJob.json, State.json, BITSJob.json
  std::string MachineDir;              // machine values, cipher key, ProxySettings.json (root-only)
  std::string RuntimeDir;              // the service's socket
  std::string fIPAddress;              // host and path of the update server

  void Init(const TUpdateConfig& aConfig, std::string_view aIPAddress);
  // "http://<address>/<file name>"
  std::string ServerPath(std::string_view aFileName) const;
};

// Whether aJson is a JSON object whose members IPAddress and Programs, where present, are texts: what
// TUpdateJob::LoadFromJson takes (it answers anything else with the default job).
bool IsUpdateJobJson(std::string_view aJson);

struct TUpdateJob {
  std::string IPAddress;  // host and path, no scheme
  std::string Programs;   // comma-separated program keys

  // The configuration's server address and "Merovan".
  void Reset(const TUpdateConfig& aConfig);
  void LoadFromJson(std::string_view aJson, const TUpdateConfig& aConfig);
  std::string SaveToJson(bool aIndent) const;
  friend bool operator==(const TUpdateJob&, const TUpdateJob&) = default;
};

TUpdateJob LoadUpdateJob(const TUpdateConfig& aConfig);
bool SaveUpdateJob(const TUpdateConfig& aConfig, const TUpdateJob& aJob);

struct TUpdateStateItem {
  double StartTime = 0;  // date-time numbers, 0 = never
  double EndTime = 0;
  bool Error = false;

  void Start(TTimePoint aNow);
  void Finish(bool aSuccess, TTimePoint aNow);
  void Reset() { *this = TUpdateStateItem{}; }
  bool IsStarted() const { return StartTime > 0; }
  bool IsFinished() const { return EndTime > 0 && !Error; }
  // The start time when started, else the end time when finished, lies more than 36 hours back.
  bool IsExpired(TTimePoint aNow) const;
  bool IsFinishedAndNotExpired(TTimePoint aNow) const { return IsFinished() && !IsExpired(aNow); }
  friend bool operator==(const TUpdateStateItem&, const TUpdateStateItem&) = default;
};

class TUpdateState {
 public:
  TUpdateStateItem fFileCheck;
  TUpdateStateItem fDownload;
  TUpdateStateItem fInstall;
  // What the last replacement of the service's executable came to, stamped by the service that runs
  // after it (the new one, or the old one put back; Error: put back). A new action's start keeps it
  // (ResetActions), so a client whose installation replaced the service learns its end even when
  // another action began before that client reached the new service.
  TUpdateStateItem fServiceReplacement;

  bool CanDownload() const { return fCanDownload; }
  bool CanInstall() const { return fCanInstall; }
  // Only the update manager sets these.
  void SetCanDownload(bool aCan) { fCanDownload = aCan; }
  void SetCanInstall(bool aCan) { fCanInstall = aCan; }

  void Reset() { *this = TUpdateState{}; }
  // Resets everything but the record of the last service replacement.
  void ResetActions();
  void LoadFromJson(std::string_view aJson);
  std::string SaveToJson(bool aIndent) const;
  void LoadFromFile(const TUpdateConfig& aConfig);
  bool SaveToFile(const TUpdateConfig& aConfig) const;
  friend bool operator==(const TUpdateState&, const TUpdateState&) = default;

 private:
  bool fCanDownload = false;
  bool fCanInstall = false;
};

// How an installation asked for at aAsked ended by aState: its error flag once the state holds an end
// of an installation, or of a service replacement, stamped after it was asked; nullopt before.
std::optional<bool> InstallEndedSince(const TUpdateState& aState, TTimePoint aAsked);

struct TUpdateProgress {
  TUpdateStatus CurrentAction = TUpdateStatus::usIdle;
  std::int32_t FilesDone = 0;
  std::int32_t FilesTotal = 0;
  std::int64_t BytesDone = 0;
  std::int64_t BytesTotal = 0;

  void Reset() { *this = TUpdateProgress{}; }
  void LoadFromJson(std::string_view aJson);
  std::string SaveToJson() const;  // compact: the progress is only sent, never saved
  friend bool operator==(const TUpdateProgress&, const TUpdateProgress&) = default;
};

// Helpers.
void DeleteDirectory(const std::filesystem::path& aFolder);
void DeleteTempDownloadDir(const TUpdatePaths& aPaths);
// True when the folder exists afterwards; a failure is logged when aLog is given.
bool ForceDir(const std::filesystem::path& aFolder, TServiceLog* aLog = nullptr);
// Makes aFolder with exactly aMode and its missing parents with 0755 (whatever the umask); true when
// it is a folder afterwards. aError receives the reason when it is not. Each folder is made relative
// to its parent's handle and its mode set on its own handle, opened without following a link: a
// folder swapped for a link in between fails, and nothing the link names is touched. Existing
// folders on the way are followed as they are (a system's /var/run link stays usable).
bool MakeFolders(const std::filesystem::path& aFolder, mode_t aMode, std::error_code& aError);
// For tests: called with each folder MakeFolders has just made, before its mode is set.
std::function<void(const std::filesystem::path&)>& AfterFolderMade();
bool IsOlderThan36Hours(double aDateTime, TTimePoint aNow);
// The absolute path with symbolic links resolved where they exist; aPath unchanged on failure.
std::string LongPathName(const std::string& aPath);
// The last process whose executable's file name equals aExeName regardless of case; 0 when none.
pid_t FindProcessIdByExeName(std::string_view aExeName);
bool ProcessExists(pid_t aProcessId);
bool IsProgramRunning(const std::string& aPath);
std::string GetClientExePath(const TUpdateConfig& aConfig);
std::string GetUpdaterExePath(const TUpdateConfig& aConfig);
std::string UrlPathDelimiter(std::string_view aUrl, bool aAdd);
bool IsFullUrl(std::string_view aUrl);
bool StartsWithSlash(std::string_view aText);
// The status names of the file-list log; fsInstall_ErrorUncompress gives an empty text.
std::string FileStatusToString(TUpdateFileStatus aStatus);
std::string UpdateErrorToString(TUpdateError aError);

}  // namespace update
