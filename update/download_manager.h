// The update service's download manager: fetches the packed files of an update file list (the
// entries that need an update) into the download folder with one transfer job (transfer_job.h) on a
// thread of its own, and reports files and bytes done.
// - While a download of type jtDownload runs, "BITSJob.json" in the data folder names its job and
//   files, so a service that stops, or is killed, takes the job up again on its next start
//   (ResumePreviousDownload) and the partial files continue by Range. A job older than 36 hours is
//   dropped with its partial files instead.
// - Errors: 407 from the proxy gives ueProxyAuthRequired, a file check that moves no byte for the
//   configured stall time ueNoInternetConnection, anything else (404, a refused scheme, a request
//   past its deadline, a file that ends short of the size its script gives) ueUnknown. A download
//   of jtDownload waits out a stalled or missing connection (see TDownloadOptions), each wait twice
//   the one before up to a minute, and logs each new try with its cause.
//   A failed job removes its partial files; nothing outside the download folder is touched.
// - Proxy settings come from the machine's proxy file; the log names the proxy address only.
// Threads: the owner's thread (the service's event loop) calls every operation and receives OnDone
// and OnError through the TPost it gives (which must run the call on that thread, later). The
// counters are atomics and may be read any time. Destroying the manager stops a running download
// and keeps its partial files.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "update/packed_file_info.h"
#include "update/setup_script_xml.h"
#include "update/update_config.h"
#include "update/update_file.h"
#include "update/update_types.h"

namespace update {

class TServiceLog;

enum class TJobType : std::uint8_t { jtUnknown, jtFileCheck, jtDownload };

inline constexpr std::string_view SavedJobFileName = "BITSJob.json";
// The most a packed setup script may have: its header and the packed form of the largest script the
// reader takes (setup_script_xml.h), with room for deflate's worst case on data it cannot shrink.
inline constexpr std::int64_t MaxPackedScriptSize =
    static_cast<std::int64_t>(TZPackedFileInfo::HeaderSize) +
    static_cast<std::int64_t>(MaxScriptSize + MaxScriptSize / 256) + 4096;

struct TDownloadOptions {
  // A file check that moves no byte for this long fails with ueNoInternetConnection. A download
  // (jtDownload) has no such limit: a stalled request is dropped after it and the job tries again,
  // going on by Range, until it is cancelled or the service stops.
  std::chrono::milliseconds StallTimeout{std::chrono::seconds(180)};
  // No request of either kind runs longer (a check fails, a download asks again for the rest).
  std::chrono::milliseconds RequestTimeout{std::chrono::seconds(900)};
  bool AllowPlainHttp = false;
  std::chrono::milliseconds WatchInterval{1000};  // how often the thread takes the job's progress
  // A download in the background leaves the line to the user's own work: it is received at most
  // this fast (bytes a second, 0: no cap). One in the foreground, which the user waits for, is not.
  std::int64_t BackgroundBytesPerSecond = 0;

  static TDownloadOptions FromConfig(const TUpdateConfig& aConfig);
};

class TDownloadManager {
 public:
  using TPost = std::function<void(std::function<void()> aCall)>;
  using TOnDone = std::function<void(TDownloadManager& aSender)>;
  using TOnUpdateError = std::function<void(TUpdateError aErrorType)>;

  // aFiles, aLog: observed, must outlive the manager. Options from aConfig.
  TDownloadManager(TUpdateFileList& aFiles, const TUpdateConfig& aConfig, TServiceLog& aLog, TPost aPost);
  ~TDownloadManager();
  TDownloadManager(const TDownloadManager&) = delete;
  TDownloadManager& operator=(const TDownloadManager&) = delete;

  // Nothing when busy. Every entry with status fsCheck_NeedsUpdate becomes fsDownload_Active and is
  // fetched from RemoteURL to TempFile; at the end the list holds the thread's statuses
  // (fsDownload_Complete or fsDownload_Error) and OnDone or OnError fires.
  void Download(TJobType aJobType, std::string aJobName, std::string aJobDescription,
                std::int64_t aTotalBytes);
  // Takes up the job saved by an earlier run. aPreviousJob: a saved job was found; aJobResumed: it
  // runs again (the list then receives one entry per file of the job when it ends).
  void ResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed);
  // Stop and remove the partial files / stop and keep them; no event fires.
  void Cancel_User();
  void Cancel_KeepFiles();
  // Service stop: a jtDownload job is kept for the next start, any other job is cancelled.
  void Cancel_Shutdown();
  // Stops the thread without an event, keeping the job and its files.
  void FreeThread();

  bool Busy() const { return FBusy; }
  TJobType JobType() const { return FJobType; }
  bool Foreground() const { return FForeground; }
  void SetForeground(bool aForeground);
  // The running thread's counts; 0 when idle.
  int FilesDone() const;
  int FilesTotal() const;
  std::int64_t BytesDone() const;
  std::int64_t BytesTotal() const;

  void SetOptions(const TDownloadOptions& aOptions) { FOptions = aOptions; }

  TOnDone OnDone;
  TOnUpdateError OnError;

 private:
  class TDownloadThread;

  void StartThread(std::unique_ptr<TDownloadThread> aThread);
  void OnThreadTerminate(TDownloadThread* aThread);
  void Detach(bool aKeepFiles);

  TUpdateFileList& FFiles;
  TUpdateConfig FConfig;
  TServiceLog& FLog;
  TPost FPost;
  TDownloadOptions FOptions;
  std::unique_ptr<TDownloadThread> FThread;
  std::vector<std::unique_ptr<TDownloadThread>> FRetired;  // forgotten threads, joined at the end
  bool FBusy = false;
  bool FForeground = false;
  TJobType FJobType = TJobType::jtUnknown;
  std::int64_t FTotalBytes = 0;
  int FFileCount = 0;
  std::string FJobName;
  std::string FJobDescription;
  std::shared_ptr<TDownloadManager*> FAnchor;  // posted events find the manager through it
};

}  // namespace update
