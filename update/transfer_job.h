// Background transfers of the update service: a job downloads a set of files over HTTP(S) with
// libcurl on a worker thread of its own, and keeps the job states, error codes and error convention
// the download manager relies on (every call records a result, composes a readable message when it
// fails, and throws only when asked to).
// - Each file is written to "<local name>.part" (mode 0600, owned by this process, never through a
//   symbolic link) in a folder the job creates with mode 0700. A partial file left by an earlier job
//   is resumed with a Range request; a server that ignores the range starts the file again.
// - Complete() puts the whole files in place (fsync, rename); Cancel() removes every partial file.
//   Destroying a job stops its worker and keeps the partial files for a later job.
// - URLs: https by default. Plain http only to the loopback host or with AllowPlainHttp; any other
//   http URL is taken as https; other schemes are refused. A redirect is followed (at most
//   MaxRedirects) only to the same scheme, host and port: one to another scheme (https to http
//   included) fails with TransferE_SchemeRefused, one to another host or port with
//   TransferE_RedirectRefused, before anything is asked of that address.
// - A transfer that moves no byte for NoProgressTimeout (connection attempts included) fails with
//   TransferE_NoProgress, one that runs past RequestTimeout with TransferE_Deadline (unless the job
//   keeps trying, see TTransferOptions); an HTTP status other than 200/206 fails at once with
//   TransferE_HttpStatusBase + status (404: 0x80190194, 407 from a proxy: 0x80190197), after at most
//   MaxErrorBodyBytes of its body. An answer that ends short of a file's exact size (ExactSizes)
//   fails with TransferE_Truncated; nothing of it is taken as whole.
// - A file may carry the most bytes it can have (MaxBytes, negative: no limit): an answer that
//   announces or delivers more fails with TransferE_TooLarge and its partial file is deleted.
// - Proxy credentials are handed to libcurl only; no text of a job (ToString, messages) holds them.
// Thread safety: every operation may be called from any thread; the notifications run on the worker
// thread and must not destroy the job.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "update/proxy_settings.h"
#include "update/update_error.h"

namespace update {

// Results in the form of the system's transfer service (negative on failure).
using TTransferResult = std::int32_t;
inline constexpr TTransferResult TransferS_OK = 0;
inline constexpr TTransferResult TransferE_NotFound = static_cast<TTransferResult>(0x80200001u);
inline constexpr TTransferResult TransferE_InvalidState = static_cast<TTransferResult>(0x80200002u);
inline constexpr TTransferResult TransferE_NoProgress = static_cast<TTransferResult>(0x80200003u);
inline constexpr TTransferResult TransferE_SchemeRefused = static_cast<TTransferResult>(0x80200004u);
inline constexpr TTransferResult TransferE_LocalFile = static_cast<TTransferResult>(0x80200005u);
inline constexpr TTransferResult TransferE_Network = static_cast<TTransferResult>(0x80200006u);
inline constexpr TTransferResult TransferE_TooLarge = static_cast<TTransferResult>(0x80200007u);
inline constexpr TTransferResult TransferE_RedirectRefused = static_cast<TTransferResult>(0x80200008u);
inline constexpr TTransferResult TransferE_Deadline = static_cast<TTransferResult>(0x80200009u);
inline constexpr TTransferResult TransferE_Truncated = static_cast<TTransferResult>(0x8020000Au);
inline constexpr TTransferResult TransferE_HttpStatusBase = static_cast<TTransferResult>(0x80190000u);

enum class TTransferJobState : std::uint8_t {
  jsQueued,
  jsConnecting,
  jsTransferring,
  jsSuspended,
  jsError,
  jsTransientError,
  jsTransferred,
  jsAcknowledged,
  jsCancelled
};

class ETransferException : public EUpdateError {
 public:
  using EUpdateError::EUpdateError;
};

struct TTransferFileItem {
  std::string RemoteName;
  std::string LocaleName;      // spelled so: the local path
  std::int64_t MaxBytes = -1;  // the most bytes the file may have; negative: no limit
};

class TTransferFileList {
 public:
  void AddFile(std::string aRemoteName, std::string aLocaleName, std::int64_t aMaxBytes = -1) {
    FItems.push_back({std::move(aRemoteName), std::move(aLocaleName), aMaxBytes});
  }
  const std::vector<TTransferFileItem>& Items() const { return FItems; }

 private:
  std::vector<TTransferFileItem> FItems;
};

// One file of a job; sizes in bytes, BytesTotal -1 while unknown. BytesTransferred counts only
// while the size is known (a chunked answer shows its bytes when the file is whole).
struct TTransferFileInfo {
  std::string RemoteName;
  std::string LocaleName;
  std::int64_t BytesTotal = -1;
  std::int64_t BytesTransferred = 0;
  bool Transferred = false;
};

struct TTransferProgress {
  std::int64_t BytesTotal = 0;  // files of unknown size left out
  std::int64_t BytesTransferred = 0;
  int FilesTotal = 0;
  int FilesTransferred = 0;
};

struct TTransferError {
  TTransferResult Code = TransferS_OK;
  std::string Description;
  std::string RemoteName;  // the file it happened on, empty when none
  std::string LocaleName;
  // "Error: <code> <description>", a line break, "ErrorContext: <file or job>".
  std::string ToString() const;
};

struct TTransferOptions {
  // A request that moves no byte for this long is dropped (connection attempts included).
  std::chrono::milliseconds NoProgressTimeout{std::chrono::seconds(180)};
  // No request runs longer than this, however slowly its bytes come.
  std::chrono::milliseconds RequestTimeout{std::chrono::seconds(900)};
  // false: the job fails once NoProgressTimeout passes without a byte, or a request passes
  // RequestTimeout. true (downloads): it tries again after RetryDelay, going on by Range, until it is
  // cancelled or suspended.
  bool KeepTrying = false;
  // The wait before the first new try; it doubles with every further failed try of the same file, up
  // to MaxRetryDelay, so a server that is gone is not asked every second for ever.
  std::chrono::milliseconds RetryDelay{1000};
  std::chrono::milliseconds MaxRetryDelay{std::chrono::seconds(60)};
  // Told (on the worker thread) before each such wait, with the error and the wait; may be empty.
  std::function<void(const TTransferError& aError, std::chrono::milliseconds aDelay)> OnRetry;
  // true: MaxBytes of every file is its exact size, so an answer that ends short of it is truncated.
  bool ExactSizes = false;
  bool AllowPlainHttp = false;
  TProxySettings Proxy;
  // The most bytes a second a file is received with; 0: as fast as the line allows.
  std::int64_t MaxBytesPerSecond = 0;
};
// The most of an error answer's body (a 404 page, a redirect) that is read before the request is
// dropped; its status alone decides.
inline constexpr std::size_t MaxErrorBodyBytes = 64u << 10;

// The URL a job fetches for aUrl (see the header comment); nullopt when it is refused.
std::optional<std::string> TransferUrl(const std::string& aUrl, bool aAllowPlainHttp);
// Whether a transfer from aFrom may follow a redirect to aTo (absolute URLs): the same scheme, host
// and port (a missing port is the scheme's own).
bool IsSameOrigin(const std::string& aFrom, const std::string& aTo);
inline constexpr int MaxRedirects = 5;
// "<local name>.part"
std::filesystem::path PartialFileName(const std::filesystem::path& aLocaleName);
// A new job id in registry form with braces.
std::string NewTransferJobId();

class TTransferJob {
 public:
  using TNotify = std::function<void(TTransferJob& aJob)>;

  // aId: an earlier job's id when it is taken up again, else a new one.
  TTransferJob(std::string aDisplayName, TTransferOptions aOptions, std::string aId = {});
  ~TTransferJob();
  TTransferJob(const TTransferJob&) = delete;
  TTransferJob& operator=(const TTransferJob&) = delete;

  // The error convention.
  bool GetRaiseExceptions() const { return FRaiseExceptions; }
  void SetRaiseExceptions(bool aRaise) { FRaiseExceptions = aRaise; }
  TTransferResult GetLastResult() const;
  std::string GetLastErrorMessage() const;

  // Only before the first Resume(); an empty list answers false.
  bool AddFile(const std::string& aRemoteName, const std::string& aLocaleName, std::int64_t aMaxBytes = -1);
  bool AddFiles(const TTransferFileList& aFiles);
  // Starts (or restarts after Suspend) the worker.
  bool Resume();
  // Stops the worker; the partial files stay.
  bool Suspend();
  // Only when transferred: renames every whole file to its local name.
  bool Complete();
  // Stops the worker and removes the partial files.
  bool Cancel();

  int GetCompletedFileCount() const;
  int GetTotalFileCount() const;
  bool AllFilesDone() const;
  std::string ToString() const;
  const std::string& GetID() const { return FId; }
  TTransferJobState GetState() const;
  TTransferProgress GetProgress() const;
  std::vector<TTransferFileInfo> GetFiles() const;
  // The error that stopped the job; nullopt when none.
  std::optional<TTransferError> GetError() const;
  std::string GetDisplayName() const;
  std::string GetDescription() const;
  void SetDescription(std::string aDescription);

  // Run on the worker thread when the job is transferred or has failed.
  void SetNotify(TNotify aTransferred, TNotify aError);
  // Any thread; taken at the start of each file (0: no cap).
  void SetMaxBytesPerSecond(std::int64_t aBytes) { FMaxBytesPerSecond = aBytes; }

 private:
  struct TFile;
  enum class TOutcome : std::uint8_t { Done, Fatal, Transient, Stopped };

  bool Fail(const char* aMethod, const char* aCall, TTransferResult aResult, const std::string& aText);
  bool Succeed();
  void StopWorker();
  void Execute();
  template <class Notify>
  void Run(std::size_t aCount, const Notify& aNotify);
  // One file from its partial bytes to the whole, in the steps below.
  TOutcome TransferFile(std::size_t aIndex);
  struct TAttempt;
  // Each step answers the outcome that ends the attempt, or nullopt to go on.
  std::optional<TOutcome> OpenPartialFile(TAttempt& aAttempt);
  void WatchProgress(TAttempt& aAttempt);
  void SetRequestOptions(TAttempt& aAttempt);
  std::optional<TOutcome> FollowRedirects(TAttempt& aAttempt);
  std::optional<TOutcome> JudgeAnswer(TAttempt& aAttempt);
  TOutcome FinishFile(TAttempt& aAttempt);
  // aError (an errno value, taken where the call failed) says why.
  TOutcome LocalFileError(const TAttempt& aAttempt, const std::string& aWhat, int aError);
  TOutcome RefuseTooLarge(const TAttempt& aAttempt);
  void SetState(TTransferJobState aState);
  void SetError(TTransferResult aCode, std::string aDescription, std::size_t aIndex);
  bool WaitStop(std::chrono::milliseconds aTime);

  std::string FId;
  TTransferOptions FOptions;
  std::atomic<bool> FRaiseExceptions{false};
  std::atomic<std::int64_t> FMaxBytesPerSecond{0};

  mutable std::mutex FLock;  // everything below
  std::condition_variable FWake;
  std::string FDisplayName;
  std::string FDescription;
  std::vector<TFile> FFiles;
  TTransferJobState FState = TTransferJobState::jsSuspended;
  std::optional<TTransferError> FError;
  TTransferResult FLastResult = TransferS_OK;
  std::string FLastErrorMessage;
  TNotify FOnTransferred;
  TNotify FOnError;
  bool FStop = false;
  bool FRunning = false;  // the worker has not ended yet
  std::chrono::steady_clock::time_point FLastProgress;

  std::thread FWorker;
};

}  // namespace update
