/*
 * Downloads a list of files over HTTP or HTTPS on one worker thread, one file after another, each
 * into a ".part" file beside its final name. Files are added while the job is suspended; Resume
 * starts the thread, where Execute calls Run and Run calls TransferFile until a file is done,
 * fails or is stopped. An attempt opens the partial file, continues from its size, follows
 * redirects itself and then judges the answer. Complete gives the finished files their final
 * names, and Cancel removes the partial ones. FLock guards the state shared with the worker, and
 * FStop with FWake ends its waits early.
 */
#include "update/transfer_job.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "foundation/ascii_text.h"
#include "foundation/descriptor_io.h"
#include "foundation/file_descriptor.h"
#include "update/service_log.h"

namespace update {

// One entry of the job. MaxBytes is the bound for the whole file, negative for none, and with
// ExactSizes it is the exact size expected. BytesTotal stays -1 until an answer tells a length.
// Transferred means that the partial file is whole, not that it has its final name yet.
struct TTransferJob::TFile {
  std::string RemoteName;
  std::string LocaleName;
  std::int64_t MaxBytes = -1;
  std::int64_t BytesTotal = -1;
  std::int64_t BytesTransferred = 0;
  bool Transferred = false;
};

namespace {

using std::chrono::steady_clock;

// Shared by Run and JudgeAnswer, so a stall reads the same whether it is met inside an attempt or
// between two.
constexpr const char* cStalledText = "No byte arrived for the stall timeout";

// The host of "scheme://[user@]host[:port]/..." in small letters.
std::string HostOf(const std::string& aRest) {
  // The authority ends at the first of these characters, so an '@' or ':' in the path or query
  // cannot be taken for part of the host.
  std::string authority = aRest.substr(0, aRest.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  // An IPv6 literal has colons of its own, so it is cut after its bracket and not at a colon:
  // "[::1]:8080" gives "[::1]". Without a closing bracket npos + 1 wraps to 0 and the host is
  // empty.
  if (!authority.empty() && authority.front() == '[')
    return foundation::AsciiLowerCase(authority.substr(0, authority.find(']') + 1));
  return foundation::AsciiLowerCase(authority.substr(0, authority.find(':')));
}

std::string ResultDescription(TTransferResult aResult) {
  if (aResult == TransferE_NotFound) return "The job was not found";
  if (aResult == TransferE_InvalidState)
    return "The requested action is not allowed in the current job state";
  if (aResult == TransferE_NoProgress) return "No data was transferred within the stall timeout";
  if (aResult == TransferE_SchemeRefused) return "The address or its redirect uses a refused scheme";
  if (aResult == TransferE_LocalFile) return "The local file could not be written";
  if (aResult == TransferE_RedirectRefused) return "A redirect leads to another host or port";
  if (aResult == TransferE_Network) return "The connection failed";
  if (aResult == TransferE_Deadline) return "The answer did not arrive within the request deadline";
  if (aResult == TransferE_Truncated) return "The answer ended before the whole file";
  // The reverse of the sum JudgeAnswer makes for an HTTP failure: base + 404 gives 404 here. The
  // subtraction is unsigned, so a code below the base wraps to a huge number and fails the range
  // test that follows.
  const auto status =
      static_cast<std::uint32_t>(aResult) - static_cast<std::uint32_t>(TransferE_HttpStatusBase);
  if (status >= 100 && status < 600) return "HTTP status " + std::to_string(status);
  return "Unknown result";
}

// curl_global_init has to run before other libcurl use and is not thread-safe on every platform.
// Jobs constructed at the same time on several threads therefore wait here for a single call.
void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The folder of a download: missing folders are made 0700, and the file's own folder is kept at 0700
// when this process owns it, so no other account can read or swap what is downloaded.
bool MakeCacheFolder(const std::filesystem::path& aFolder) {
  std::error_code ec;
  // Ends the recursion for a relative path, whose topmost parent is empty.
  if (aFolder.empty()) return true;
  if (!std::filesystem::is_directory(aFolder, ec)) {
    // The result is not needed: if a parent could not be made, the mkdir below fails as well and
    // reports it.
    MakeCacheFolder(aFolder.parent_path());
    // EEXIST is accepted because another process may make the folder between the test above and
    // this call; the lstat below then decides whether it really is one.
    if (::mkdir(aFolder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  // lstat does not follow a link, so a symbolic link in place of the file's own folder is refused
  // even when it leads to a folder.
  if (::lstat(aFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // A folder of another owner, such as a shared system folder, keeps its mode.
  if (info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0700) ::chmod(aFolder.c_str(), 0700);
  return true;
}

using TFd = foundation::TFileDescriptor;

struct TCurlDeleter {
  void operator()(CURL* aCurl) const { curl_easy_cleanup(aCurl); }
};

// Tells failures of the connection, which a later attempt may get past, from those that would only
// repeat. Run tries again after the former; the latter end the job with an error.
bool IsTransient(CURLcode aCode) {
  switch (aCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string TTransferError::ToString() const {
  return "Error: " + std::to_string(Code) + " " + Description +
         "\nErrorContext: " + (RemoteName.empty() ? std::string("job") : RemoteName + " -> " + LocaleName);
}

std::optional<std::string> TransferUrl(const std::string& aUrl, bool aAllowPlainHttp) {
  const auto separator = aUrl.find("://");
  if (separator == std::string::npos) return "https://" + aUrl;
  const std::string scheme = foundation::AsciiLowerCase(aUrl.substr(0, separator));
  const std::string rest = aUrl.substr(separator + 3);
  if (scheme == "https") return aUrl;
  if (scheme != "http") return std::nullopt;
  const std::string host = HostOf(rest);
  if (aAllowPlainHttp || host == "127.0.0.1" || host == "localhost" || host == "[::1]") return aUrl;
  return "https://" + rest;
}

// Compares parsed addresses and not their text, so letter case in the host or a port that is
// merely spelled out makes no difference. FollowRedirects relies on it to keep a download at the
// place it was asked from.
bool IsSameOrigin(const std::string& aFrom, const std::string& aTo) {
  struct TUrlDeleter {
    void operator()(CURLU* aUrl) const { curl_url_cleanup(aUrl); }
  };
  // Scheme, host and port in small letters; nullopt when aUrl is no absolute URL.
  const auto origin = [](const std::string& aUrl) -> std::optional<std::string> {
    // The deleter frees the handle on each of the early returns below.
    std::unique_ptr<CURLU, TUrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, aUrl.c_str(), 0) != CURLUE_OK) return std::nullopt;
    std::string parts;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
      char* text = nullptr;
      if (curl_url_get(url.get(), part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK) return std::nullopt;
      parts += foundation::AsciiLowerCase(text) + " ";
      curl_free(text);
    }
    return parts;
  };
  const auto from = origin(aFrom);
  // The first test is needed because two empty optionals compare equal: without it two addresses
  // that both fail to parse would count as one origin.
  return from && from == origin(aTo);
}

// The partial file lies in the same folder as the final one, so the rename in Complete normally
// stays within one file system and swaps the name in a single step.
std::filesystem::path PartialFileName(const std::filesystem::path& aLocaleName) {
  return aLocaleName.string() + ".part";
}

std::string NewTransferJobId() {
  std::random_device random;
  // Each element keeps only the low 8 bits of a random number, which is what the two-digit %02X
  // fields below expect.
  std::array<unsigned, 16> bytes{};
  for (auto& byte : bytes) byte = random() & 0xffu;
  // 32 digits, 4 hyphens and 2 braces make 38 characters, 39 with the terminator.
  char text[40];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

// An empty aId asks for a new id. FMaxBytesPerSecond is read from FOptions, since aOptions has
// been moved from, so FOptions must stay declared before it in the class.
TTransferJob::TTransferJob(std::string aDisplayName, TTransferOptions aOptions, std::string aId)
    : FId(aId.empty() ? NewTransferJobId() : std::move(aId)),
      FOptions(std::move(aOptions)),
      FMaxBytesPerSecond(FOptions.MaxBytesPerSecond),
      FDisplayName(std::move(aDisplayName)) {
  EnsureCurl();
}

TTransferJob::~TTransferJob() {
  // Comes first because the worker reads FOptions, the proxy's name and password included, without
  // holding a lock. Destroying a std::thread that is still joinable would also end the process.
  StopWorker();
  std::fill(FOptions.Proxy.Password.begin(), FOptions.Proxy.Password.end(), '\0');
  std::fill(FOptions.Proxy.Username.begin(), FOptions.Proxy.Username.end(), '\0');
}

TTransferResult TTransferJob::GetLastResult() const {
  std::lock_guard lock(FLock);
  return FLastResult;
}

std::string TTransferJob::GetLastErrorMessage() const {
  std::lock_guard lock(FLock);
  return FLastErrorMessage;
}

// Records the failure for GetLastResult and GetLastErrorMessage, then throws or returns false,
// depending on FRaiseExceptions. It takes FLock itself, so a caller has to release the lock first.
// The throw happens after the inner block, with the lock free again.
bool TTransferJob::Fail(const char* aMethod, const char* aCall, TTransferResult aResult,
                        const std::string& aText) {
  std::string message = aText.empty() ? std::string() : aText + "\n";
  message += std::string("TTransferJob.") + aMethod + "(): " + aCall + " (" + std::to_string(aResult) + ", " +
             ResultDescription(aResult) + ")";
  {
    std::lock_guard lock(FLock);
    FLastResult = aResult;
    FLastErrorMessage = message;
  }
  if (FRaiseExceptions) throw ETransferException(message);
  return false;
}

bool TTransferJob::Succeed() {
  std::lock_guard lock(FLock);
  FLastResult = TransferS_OK;
  FLastErrorMessage.clear();
  return true;
}

bool TTransferJob::AddFile(const std::string& aRemoteName, const std::string& aLocaleName,
                           std::int64_t aMaxBytes) {
  TTransferFileList list;
  list.AddFile(aRemoteName, aLocaleName, aMaxBytes);
  return AddFiles(list);
}

bool TTransferJob::AddFiles(const TTransferFileList& aFiles) {
  // An empty list is turned down without touching the last result or throwing.
  if (aFiles.Items().empty()) return false;
  {
    std::unique_lock lock(FLock);
    // Execute reads the number of files once when it starts, so a file added to a running job
    // would be missed. The thread is tested besides the state because a job suspended from its own
    // notify handler still has a thread to join.
    if (FWorker.joinable() || FState != TTransferJobState::jsSuspended) {
      lock.unlock();
      return Fail("AddFiles", "AddFileSet", TransferE_InvalidState, {});
    }
    for (const auto& item : aFiles.Items())
      FFiles.push_back({item.RemoteName, item.LocaleName, item.MaxBytes});
  }
  return Succeed();
}

// Starts the worker, or starts it again after a suspension or an error. On a job that is already
// running it changes nothing and succeeds. Files continue from what their partial files hold.
bool TTransferJob::Resume() {
  std::unique_lock lock(FLock);
  const bool closed = FState == TTransferJobState::jsAcknowledged || FState == TTransferJobState::jsCancelled;
  if (closed || FFiles.empty()) {
    lock.unlock();
    return Fail("Resume", "Resume", TransferE_InvalidState, {});
  }
  if (FWorker.joinable() && !FRunning) {
    // The worker ended on its own (transferred or failed): take it back before starting again.
    lock.unlock();
    FWorker.join();
    lock.lock();
  }
  if (!FWorker.joinable()) {
    // Set here and not by the new thread, so a second Resume that comes before the thread has
    // begun already sees it running and does not join it.
    FRunning = true;
    // StopWorker leaves the flag set; without this the new worker would stop at its first wait or
    // progress call.
    FStop = false;
    FError.reset();
    // The stall time starts anew, otherwise a long suspension would count as time without a byte.
    FLastProgress = steady_clock::now();
    FState = TTransferJobState::jsQueued;
    // FLock is still held, so the worker waits at its first lock in Execute until the fields above
    // and FWorker itself are in place.
    FWorker = std::thread(CarryRequester([this] { Execute(); }));
  }
  lock.unlock();
  return Succeed();
}

// Asks the worker to end and waits for it. The caller must not hold FLock, which the worker needs
// on its way out.
void TTransferJob::StopWorker() {
  {
    // The flag changes under the lock so that a waiter cannot test it, miss the change and then
    // sleep through the notification.
    std::lock_guard lock(FLock);
    FStop = true;
  }
  FWake.notify_all();
  // A notify handler runs on the worker and may call Complete, Suspend or Cancel from there. A
  // thread cannot join itself, so the join is then left to a later call.
  if (FWorker.joinable() && FWorker.get_id() != std::this_thread::get_id()) FWorker.join();
}

// Stops the worker but keeps the partial files, so that Resume can go on from them.
bool TTransferJob::Suspend() {
  const auto state = GetState();
  if (state == TTransferJobState::jsAcknowledged || state == TTransferJobState::jsCancelled)
    return Fail("Suspend", "Suspend", TransferE_InvalidState, {});
  StopWorker();
  std::lock_guard lock(FLock);
  // The worker may have finished the last file between the state test and the stop; that result is
  // kept, so Complete can still be called.
  if (FState != TTransferJobState::jsTransferred) FState = TTransferJobState::jsSuspended;
  FLastResult = TransferS_OK;
  return true;
}

// Gives each partial file its final name, replacing an older file of that name. This is allowed
// only once Run has brought in the whole list.
bool TTransferJob::Complete() {
  if (GetState() != TTransferJobState::jsTransferred)
    return Fail("Complete", "Complete", TransferE_InvalidState, {});
  StopWorker();
  std::unique_lock lock(FLock);
  for (auto& file : FFiles) {
    std::error_code ec;
    std::filesystem::rename(PartialFileName(file.LocaleName), file.LocaleName, ec);
    if (ec) {
      // This file stays partial: a later job fetches it again instead of taking it as whole.
      file.Transferred = false;
      // Fail takes FLock itself and may throw, so the lock is given up first.
      lock.unlock();
      return Fail("Complete", "rename", TransferE_LocalFile, file.LocaleName + ": " + ec.message());
    }
    const TFd folder{
        ::open(std::filesystem::path(file.LocaleName).parent_path().c_str(), O_RDONLY | O_DIRECTORY)};
    // FinishFile has synced the contents already; syncing the folder makes the new name last
    // through a power failure too. A folder that cannot be opened is not treated as an error.
    if (folder.Get() >= 0) ::fsync(folder.Get());
  }
  FState = TTransferJobState::jsAcknowledged;
  FLastResult = TransferS_OK;
  return true;
}

bool TTransferJob::Cancel() {
  const auto state = GetState();
  if (state == TTransferJobState::jsAcknowledged || state == TTransferJobState::jsCancelled)
    return Fail("Cancel", "Cancel", TransferE_InvalidState, {});
  // The worker has to be gone before the files are removed, or it could create or fill a partial
  // file afterwards.
  StopWorker();
  std::lock_guard lock(FLock);
  for (const auto& file : FFiles) {
    std::error_code ec;
    // A file that was not started yet has no partial file; the error code takes that up instead of
    // an exception.
    std::filesystem::remove(PartialFileName(file.LocaleName), ec);
  }
  FState = TTransferJobState::jsCancelled;
  FLastResult = TransferS_OK;
  return true;
}

int TTransferJob::GetCompletedFileCount() const {
  std::lock_guard lock(FLock);
  return static_cast<int>(
      std::count_if(FFiles.begin(), FFiles.end(), [](const TFile& aFile) { return aFile.Transferred; }));
}

int TTransferJob::GetTotalFileCount() const {
  std::lock_guard lock(FLock);
  return static_cast<int>(FFiles.size());
}

// Also true for a job without files, where 0 equals 0. The two counts are read under separate
// locks.
bool TTransferJob::AllFilesDone() const {
  return GetCompletedFileCount() == GetTotalFileCount();
}

TTransferJobState TTransferJob::GetState() const {
  std::lock_guard lock(FLock);
  return FState;
}

TTransferProgress TTransferJob::GetProgress() const {
  std::lock_guard lock(FLock);
  TTransferProgress progress;
  progress.FilesTotal = static_cast<int>(FFiles.size());
  for (const auto& file : FFiles) {
    // A file of unknown size adds nothing, so the total can grow as answers arrive, and for a
    // while it may be less than the bytes already transferred.
    if (file.BytesTotal >= 0) progress.BytesTotal += file.BytesTotal;
    progress.BytesTransferred += file.BytesTransferred;
    progress.FilesTransferred += file.Transferred ? 1 : 0;
  }
  return progress;
}

std::vector<TTransferFileInfo> TTransferJob::GetFiles() const {
  std::lock_guard lock(FLock);
  std::vector<TTransferFileInfo> files;
  for (const auto& file : FFiles)
    files.push_back(
        {file.RemoteName, file.LocaleName, file.BytesTotal, file.BytesTransferred, file.Transferred});
  return files;
}

std::optional<TTransferError> TTransferJob::GetError() const {
  std::lock_guard lock(FLock);
  return FError;
}

std::string TTransferJob::GetDisplayName() const {
  std::lock_guard lock(FLock);
  return FDisplayName;
}

std::string TTransferJob::GetDescription() const {
  std::lock_guard lock(FLock);
  return FDescription;
}

void TTransferJob::SetDescription(std::string aDescription) {
  std::lock_guard lock(FLock);
  FDescription = std::move(aDescription);
}

void TTransferJob::SetNotify(TNotify aTransferred, TNotify aError) {
  std::lock_guard lock(FLock);
  FOnTransferred = std::move(aTransferred);
  FOnError = std::move(aError);
}

std::string TTransferJob::ToString() const {
  // Called before the lock below because it takes FLock itself.
  const auto progress = GetProgress();
  std::lock_guard lock(FLock);
  return FDisplayName + " (" + FId + ") " + FDescription +
         "\nState: " + std::to_string(static_cast<int>(FState)) +
         "\nBytes: " + std::to_string(progress.BytesTransferred) + " / " +
         std::to_string(progress.BytesTotal) + ", Files: " + std::to_string(progress.FilesTransferred) +
         " / " + std::to_string(progress.FilesTotal);
}

void TTransferJob::SetState(TTransferJobState aState) {
  std::lock_guard lock(FLock);
  FState = aState;
}

// Only records the error and the file it belongs to; the job's state is left to Run. It takes
// FLock, so it must be called without it, and aIndex must be a valid place in FFiles.
void TTransferJob::SetError(TTransferResult aCode, std::string aDescription, std::size_t aIndex) {
  std::lock_guard lock(FLock);
  FError =
      TTransferError{aCode, std::move(aDescription), FFiles[aIndex].RemoteName, FFiles[aIndex].LocaleName};
}

// Returns true when a stop was asked for and false when the time ran out. A stop asked for before
// the call returns at once, and a chance wake-up goes on waiting.
bool TTransferJob::WaitStop(std::chrono::milliseconds aTime) {
  std::unique_lock lock(FLock);
  return FWake.wait_for(lock, aTime, [this] { return FStop; });
}

// The body of the worker thread: it fixes the number of files, lets Run do the work and marks the
// end.
void TTransferJob::Execute() {
  const auto notify = [this](TNotify TTransferJob::*aWhich) {
    TNotify handler;
    {
      std::lock_guard lock(FLock);
      // The handler is copied under the lock and called without it, since it may call methods of
      // the job that take FLock. Replacing it through SetNotify counts up to this moment.
      handler = this->*aWhich;
    }
    if (handler) handler(*this);
  };
  std::size_t count = 0;
  {
    std::lock_guard lock(FLock);
    count = FFiles.size();
  }
  Run(count, notify);
  std::lock_guard lock(FLock);
  // The last thing the worker does: from here on Resume may join this thread and start another.
  FRunning = false;
}

template <class Notify>
void TTransferJob::Run(std::size_t aCount, const Notify& notify) {
  for (std::size_t i = 0; i < aCount; ++i) {
    // Each file begins again with the shortest delay, whatever the file before it needed.
    std::chrono::milliseconds delay = FOptions.RetryDelay;
    for (;;) {
      const TOutcome outcome = TransferFile(i);
      if (outcome == TOutcome::Done) break;
      // The state is left alone here; whoever stopped the worker sets it after the join.
      if (outcome == TOutcome::Stopped) return;
      // With KeepTrying a passing failure is retried without limit, with growing pauses. Without
      // it the branch further down retries only until the stall time is used up.
      if (outcome == TOutcome::Transient && FOptions.KeepTrying) {
        SetState(TTransferJobState::jsTransientError);
        if (FOptions.OnRetry) FOptions.OnRetry(GetError().value_or(TTransferError{}), delay);
        if (WaitStop(delay)) return;
        // With a RetryDelay of 2 s and a MaxRetryDelay of 10 s the pauses are 2, 4, 8, 10 and
        // again 10 s. The inner max keeps a MaxRetryDelay smaller than RetryDelay from shortening
        // the pause.
        delay = std::min(delay * 2, std::max(FOptions.MaxRetryDelay, FOptions.RetryDelay));
        std::lock_guard lock(FLock);
        FLastProgress = steady_clock::now();  // each attempt gets its own stall time
        continue;
      }
      if (outcome == TOutcome::Transient) {
        std::chrono::milliseconds left{};
        {
          std::lock_guard lock(FLock);
          // FLastProgress is not renewed in this branch, so attempts that fail quickly share one
          // stall time. With a timeout of 20 s and the last byte 15 s ago, 5 s are left.
          left = FOptions.NoProgressTimeout -
                 std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - FLastProgress);
          FState = TTransferJobState::jsTransientError;
        }
        if (left.count() > 0) {
          // Pauses for a second at most, and for less when less is left, so the final error is not
          // late. An attempt that stalled by itself has nothing left and goes straight to the
          // error.
          if (WaitStop(std::min(left, std::chrono::milliseconds(1000)))) return;
          continue;
        }
        SetError(TransferE_NoProgress, cStalledText, i);
      }
      // Reached by a fatal outcome, whose error TransferFile has recorded, and by a used-up stall
      // time. The state is set before the handler runs, so the handler can read it.
      SetState(TTransferJobState::jsError);
      notify(&TTransferJob::FOnError);
      return;
    }
  }
  SetState(TTransferJobState::jsTransferred);
  notify(&TTransferJob::FOnTransferred);
}

namespace {

// What libcurl's two C callbacks need of an attempt, and what they report back. libcurl tells only
// that a callback ended the transfer; the flags tell JudgeAnswer why.
struct TTransferContext {
  CURL* Curl = nullptr;
  // Borrowed from the attempt's File, which closes it.
  int Fd = -1;
  std::int64_t Offset = 0;  // bytes of the partial file the answer continues
  bool Started = false;
  int WriteError = 0;  // the errno of the write into the partial file that failed, read after libcurl returns
  bool Stalled = false;
  bool DeadlinePassed = false;
  bool ErrorBodyCut = false;
  std::size_t ErrorBodyBytes = 0;
  std::int64_t MaxBytes = -1;  // the most the whole file may have; negative: no limit
  bool TooLarge = false;
  // The highest byte count seen so far, by which Progress tells a call with new bytes from one
  // that only marks time.
  std::int64_t LastNow = 0;
  std::function<bool(std::int64_t, std::int64_t, bool)> Progress;  // total, now, moved -> go on
  std::function<void(std::size_t)> Pace;                           // after each piece written
};

long ResponseCode(CURL* aCurl, CURLINFO aInfo) {
  // Stays 0 when no answer has come yet.
  long code = 0;
  curl_easy_getinfo(aCurl, aInfo, &code);
  return code;
}

// Stores one piece of the body. Returning anything other than the size of the piece makes libcurl
// end the transfer with a write error, so each refusal below first sets a flag that explains it.
std::size_t WriteBody(char* aData, std::size_t aSize, std::size_t aCount, void* aContext) {
  auto& context = *static_cast<TTransferContext*>(aContext);
  const std::size_t size = aSize * aCount;
  const long code = ResponseCode(context.Curl, CURLINFO_RESPONSE_CODE);
  if (code != 200 && code != 206) {
    // An error page is no part of the file, and only its first bytes are read at all.
    context.ErrorBodyBytes += size;
    if (context.ErrorBodyBytes <= MaxErrorBodyBytes) return size;
    // FollowRedirects looks for this flag and turns the resulting write error back into success,
    // so that the HTTP status is reported and not a failed write.
    context.ErrorBodyCut = true;
    return 0;
  }
  if (!context.Started) {
    // Only the first piece of an answer may reset the file; doing so later would throw away bytes
    // of this same answer.
    context.Started = true;
    // A server that ignores the range sends the whole file again.
    if (code == 200 && context.Offset > 0) {
      // ftruncate leaves the file position where it was, so without the seek the new bytes would
      // land behind a gap.
      if (::ftruncate(context.Fd, 0) != 0 || ::lseek(context.Fd, 0, SEEK_SET) != 0)
        context.WriteError = errno;
      // Progress adds the offset to the bytes of this answer, and those now count from the start
      // of the file.
      context.Offset = 0;
    }
  }
  if (context.MaxBytes >= 0) {
    // The position is also the number of bytes stored, since writing goes on at the end. With a
    // bound of 1000 and 990 stored, a piece of 16 would end at 1006 and is refused whole.
    const off_t end = ::lseek(context.Fd, 0, SEEK_CUR);
    if (end < 0 || static_cast<std::int64_t>(end) + static_cast<std::int64_t>(size) > context.MaxBytes) {
      context.TooLarge = true;
      return 0;  // stops the transfer before a byte too many is stored
    }
  }
  if (context.WriteError == 0)
    context.WriteError = foundation::WriteAll(context.Fd, std::string_view(aData, size));
  if (context.Pace && context.WriteError == 0) context.Pace(size);
  return context.WriteError != 0 ? 0 : size;
}

// Passes libcurl's download counts to the attempt's own function. Anything but 0 makes libcurl end
// the transfer with CURLE_ABORTED_BY_CALLBACK.
int Progress(void* aContext, curl_off_t aTotal, curl_off_t aNow, curl_off_t, curl_off_t) {
  auto& context = *static_cast<TTransferContext*>(aContext);
  const bool moved = aNow > context.LastNow;
  context.LastNow = std::max<std::int64_t>(context.LastNow, aNow);
  return context.Progress(aTotal, aNow, moved) ? 0 : 1;
}

void SetupProxy(CURL* aCurl, const TProxySettings& aProxy) {
  // An address of nothing but spaces and tabs counts as no proxy, even with UseProxy set.
  const auto blank = aProxy.Address.find_first_not_of(" \t") == std::string::npos;
  if (!aProxy.UseProxy || blank) {
    curl_easy_setopt(aCurl, CURLOPT_PROXY, "");  // no proxy from the environment either
    return;
  }
  const std::string address = aProxy.GetProxyAddressHttp();
  // libcurl copies string options, so the local address need not outlive this function.
  curl_easy_setopt(aCurl, CURLOPT_PROXY, address.c_str());
  curl_easy_setopt(aCurl, CURLOPT_NOPROXY, "");
  if (aProxy.UseProxyAuth && !aProxy.Username.empty()) {
    curl_easy_setopt(aCurl, CURLOPT_PROXYUSERNAME, aProxy.Username.c_str());
    curl_easy_setopt(aCurl, CURLOPT_PROXYPASSWORD, aProxy.Password.c_str());
    // libcurl chooses among the login methods that the proxy offers.
    curl_easy_setopt(aCurl, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
  }
}

}  // namespace

// One attempt at one file: what it asks for, where its bytes go and what came back.
struct TTransferJob::TAttempt {
  std::size_t Index = 0;
  std::string Remote;
  std::string Url;
  std::string Scheme;
  std::filesystem::path Partial;
  std::int64_t MaxBytes = -1;
  // Owns the descriptor of the partial file and closes it when the attempt ends.
  TFd File;
  // Taken when the file is opened, where its size is the offset to continue from, and taken again
  // in FinishFile for the final size.
  struct stat Info {};
  // libcurl and the progress function hold addresses into the attempt, so it must stay in place
  // while a request runs.
  TTransferContext Context;
  // Declared after File and Context and therefore destroyed before them, so the handle is gone
  // before what it points to.
  std::unique_ptr<CURL, TCurlDeleter> Curl;
  steady_clock::time_point Deadline;
  CURLcode Result = CURLE_OK;
  long Status = 0;
};

// The order of the steps is fixed: opening the file gives the offset, WatchProgress makes the
// handle, and SetRequestOptions needs both. A step that returns an outcome ends the attempt; an
// empty result lets it go on.
TTransferJob::TOutcome TTransferJob::TransferFile(std::size_t aIndex) {
  TAttempt attempt;
  attempt.Index = aIndex;
  if (const auto refused = OpenPartialFile(attempt)) return *refused;
  WatchProgress(attempt);
  SetRequestOptions(attempt);
  if (const auto refused = FollowRedirects(attempt)) return *refused;
  if (const auto failed = JudgeAnswer(attempt)) return *failed;
  return FinishFile(attempt);
}

std::optional<TTransferJob::TOutcome> TTransferJob::OpenPartialFile(TAttempt& aAttempt) {
  std::string local;
  {
    // The entry is copied out so that the slow file work below runs without the lock.
    std::lock_guard lock(FLock);
    const auto& entry = FFiles[aAttempt.Index];
    aAttempt.Remote = entry.RemoteName;
    local = entry.LocaleName;
    aAttempt.MaxBytes = entry.MaxBytes;
    FState = TTransferJobState::jsConnecting;
  }
  const auto url = TransferUrl(aAttempt.Remote, FOptions.AllowPlainHttp);
  if (!url) {
    SetError(TransferE_SchemeRefused, "Refused address: " + aAttempt.Remote, aAttempt.Index);
    return TOutcome::Fatal;
  }
  aAttempt.Url = *url;
  // TransferUrl returns an https address as it was written, capitals included, so the scheme is
  // brought to small letters for the comparison in FollowRedirects.
  aAttempt.Scheme = foundation::AsciiLowerCase(url->substr(0, url->find(':')));
  if (!MakeCacheFolder(std::filesystem::path(local).parent_path()))
    return LocalFileError(aAttempt, "Cannot create the folder", errno);
  aAttempt.Partial = PartialFileName(local);
  const auto& partial = aAttempt.Partial;
  auto& info = aAttempt.Info;
  // Without O_TRUNC the bytes of an earlier attempt stay and can be continued. O_NOFOLLOW makes
  // the open fail when the name is a symbolic link.
  aAttempt.File.Reset(::open(partial.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  const int fd = aAttempt.File.Get();
  if (fd < 0 || ::fstat(fd, &info) != 0)
    return LocalFileError(aAttempt, "Cannot open " + partial.string(), errno);
  // The check uses the open descriptor and not the name, so it speaks of the very file that will
  // be written.
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    return LocalFileError(aAttempt, "Not a file of this service: " + partial.string(), EPERM);
  }
  // The mode given to open counts only for a new file; an older one is brought to it here.
  if ((info.st_mode & 07777) != 0600) ::fchmod(fd, 0600);
  // New bytes go behind the stored ones, and WriteBody takes this position as the count of bytes
  // stored.
  if (::lseek(fd, 0, SEEK_END) < 0) return LocalFileError(aAttempt, "Cannot seek " + partial.string(), errno);
  if (aAttempt.MaxBytes >= 0 && info.st_size > aAttempt.MaxBytes) return RefuseTooLarge(aAttempt);
  return std::nullopt;
}

void TTransferJob::WatchProgress(TAttempt& aAttempt) {
  aAttempt.Curl.reset(curl_easy_init());
  auto& context = aAttempt.Context;
  context.Curl = aAttempt.Curl.get();
  context.Fd = aAttempt.File.Get();
  context.Offset = aAttempt.Info.st_size;
  context.MaxBytes = aAttempt.MaxBytes;
  {
    std::lock_guard lock(FLock);
    // Shows the bytes of earlier attempts before the server has answered.
    FFiles[aAttempt.Index].BytesTransferred = context.Offset;
  }
  // One deadline for the whole attempt: redirects followed on the way do not extend it.
  aAttempt.Deadline = steady_clock::now() + FOptions.RequestTimeout;
  // Runs on the worker inside curl_easy_perform, which calls it regularly even when no data comes.
  // That is how a stop, a stall or the deadline is noticed on a silent connection.
  context.Progress = [this, &aAttempt](std::int64_t aTotal, std::int64_t aNow, bool aMoved) {
    auto& watched = aAttempt.Context;
    std::lock_guard lock(FLock);
    auto& entry = FFiles[aAttempt.Index];
    // Progress counts only within an answer of known length; until then (a retry waiting for its
    // answer, an answer without a length) the file holds what earlier attempts stored, and its size
    // stays the one known before.
    if (aTotal > 0) entry.BytesTotal = watched.Offset + aTotal;
    // For a continued file libcurl counts only the rest: with 300 bytes stored, 700 to come and 50
    // received, this shows 350 of 1000.
    entry.BytesTransferred = watched.Offset + (aTotal > 0 ? aNow : 0);
    const auto now = steady_clock::now();
    if (aMoved) {
      FLastProgress = now;
      FState = TTransferJobState::jsTransferring;
    }
    // libcurl's own low-speed check averages over several seconds; the stall time is counted here.
    watched.Stalled = now - FLastProgress >= FOptions.NoProgressTimeout;
    watched.DeadlinePassed = now >= aAttempt.Deadline;
    // JudgeAnswer reads the two flags afterwards; when neither is set, the reason was a stop.
    return !FStop && !watched.Stalled && !watched.DeadlinePassed;
  };
  // A capped file is paced here: libcurl's own receive cap lets through whatever the socket holds
  // at once (on a fast line the better part of a megabyte) before it slows down. Waiting after each
  // piece leaves the rest in the sender's buffers; a stop ends the wait.
  if (const std::int64_t rate = FMaxBytesPerSecond; rate > 0) {
    const auto paceStart = steady_clock::now();
    context.Pace = [this, rate, paceStart, paced = std::int64_t{0}](std::size_t aBytes) mutable {
      paced += static_cast<std::int64_t>(aBytes);
      // The due time is counted from the start and not from the last piece, so time lost on a slow
      // line is made up. At 100000 bytes a second, 50000 bytes are due after 500 ms. The product
      // fits 64 bits up to about 9.2 million million bytes.
      const auto due = paceStart + std::chrono::microseconds(paced * 1000000 / rate);
      std::unique_lock lock(FLock);
      FWake.wait_until(lock, due, [this] { return FStop; });
    };
  }
}

void TTransferJob::SetRequestOptions(TAttempt& aAttempt) {
  // Rounded up to whole seconds: 1500 ms gives 2. The least is 1, because libcurl takes a connect
  // timeout of 0 as its own long default.
  const long stallSeconds =
      std::max<long>(1, static_cast<long>((FOptions.NoProgressTimeout.count() + 999) / 1000));
  CURL* handle = aAttempt.Curl.get();
  // Limits the handle to the one scheme that the address has.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, aAttempt.Scheme.c_str());
  // Redirects are followed here, not by libcurl, so one to another place is refused before it is
  // asked anything (the body of a redirect is never written: see WriteBody).
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which does not work in a program with
  // several threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, stallSeconds);
  // An offset of 0 asks for the whole file, without a range.
  curl_easy_setopt(handle, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(aAttempt.Context.Offset));
  // An answer that announces more than the whole file may have is refused before its body. Whether
  // the answer continues the partial file (206) or starts it again (200, the range ignored) is known
  // only from its status, so the announced size is held to the whole file's bound here, and the bytes
  // stored beyond the partial ones are held to it as they come (WriteBody).
  if (aAttempt.MaxBytes >= 0)
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(aAttempt.MaxBytes));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &aAttempt.Context);
  // libcurl leaves the progress function uncalled unless this is 0, and then neither a stop nor
  // the stall time nor the deadline would end a request.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &aAttempt.Context);
  SetupProxy(handle, FOptions.Proxy);
}

// Sends the request, and sends it again for each redirect that stays with the same scheme, host
// and port. An empty result means there is a last answer or an error for JudgeAnswer to look at.
std::optional<TTransferJob::TOutcome> TTransferJob::FollowRedirects(TAttempt& aAttempt) {
  CURL* handle = aAttempt.Curl.get();
  auto& context = aAttempt.Context;
  const auto& remote = aAttempt.Remote;
  std::string current = aAttempt.Url;
  for (int redirects = 0;; ++redirects) {
    curl_easy_setopt(handle, CURLOPT_URL, current.c_str());
    aAttempt.Result = curl_easy_perform(handle);
    // The status decides.
    if (context.ErrorBodyCut && aAttempt.Result == CURLE_WRITE_ERROR) aAttempt.Result = CURLE_OK;
    // The count and the flag belong to a single answer, so the body of one redirect does not use
    // up the allowance of the next.
    context.ErrorBodyCut = false;
    context.ErrorBodyBytes = 0;
    aAttempt.Status = ResponseCode(handle, CURLINFO_RESPONSE_CODE);
    char* location = nullptr;
    if (aAttempt.Result != CURLE_OK || aAttempt.Status < 300 || aAttempt.Status > 399 ||
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || location == nullptr)
      return std::nullopt;  // a redirect without a place to go fails later with its status
    // The text belongs to the handle and lasts only until its next request, so it is copied.
    const std::string next = location;
    // IsSameOrigin would refuse another scheme too; testing it first gives that case its own error
    // code.
    if (foundation::AsciiLowerCase(next.substr(0, next.find(':'))) != aAttempt.Scheme) {
      SetError(TransferE_SchemeRefused, "Refused redirect of " + remote + " to another scheme",
               aAttempt.Index);
      return TOutcome::Fatal;
    }
    // Compared with the first address and not with the last redirect, so a chain cannot drift away
    // step by step.
    if (!IsSameOrigin(aAttempt.Url, next)) {
      SetError(TransferE_RedirectRefused, "Refused redirect of " + remote + " to another host or port",
               aAttempt.Index);
      return TOutcome::Fatal;
    }
    // Exactly MaxRedirects redirects are followed, which makes one request more than that; the
    // next redirect ends the attempt.
    if (redirects == MaxRedirects) {
      SetError(TransferE_Network, "Too many redirects for " + remote, aAttempt.Index);
      return TOutcome::Fatal;
    }
    current = next;
  }
}

// Finds out why the request ended, beginning with the causes this side set itself. Aborts and
// failed writes reach libcurl as general errors, so the flags have to be read before the result
// code is taken at its word.
std::optional<TTransferJob::TOutcome> TTransferJob::JudgeAnswer(TAttempt& aAttempt) {
  const auto& context = aAttempt.Context;
  const auto& remote = aAttempt.Remote;
  const CURLcode result = aAttempt.Result;
  const long status = aAttempt.Status;
  const std::size_t index = aAttempt.Index;
  // A proxy's answer to CONNECT is kept apart from the server's status, so a login refused by the
  // proxy shows only here.
  const long connectStatus = ResponseCode(aAttempt.Curl.get(), CURLINFO_HTTP_CONNECTCODE);
  if (result == CURLE_ABORTED_BY_CALLBACK) {
    if (context.Stalled) {
      // Named here, so the retry that follows says why (Run's own stall error comes only without one).
      SetError(TransferE_NoProgress, cStalledText, index);
      return TOutcome::Transient;
    }
    // Neither flag is set, so FStop ended the request.
    if (!context.DeadlinePassed) return TOutcome::Stopped;
    SetError(TransferE_Deadline, remote + " took longer than the request deadline", index);
    return FOptions.KeepTrying ? TOutcome::Transient : TOutcome::Fatal;
  }
  // Comes before the general checks because WriteBody's refusal of an oversized piece otherwise
  // looks like any write error.
  if (context.TooLarge || result == CURLE_FILESIZE_EXCEEDED) return RefuseTooLarge(aAttempt);
  if (context.WriteError != 0)
    return LocalFileError(aAttempt, "Cannot write " + aAttempt.Partial.string(), context.WriteError);
  // A refused proxy login counts even though the request as a whole failed; otherwise the status
  // counts only when libcurl succeeded, and 0 means there is no status to judge.
  const long httpError = connectStatus == 407 ? 407 : (result == CURLE_OK ? status : 0);
  // The range was refused, or answered with the whole file (libcurl then stops before the body).
  if ((status == 416 || result == CURLE_RANGE_ERROR) && context.Offset > 0) {
    // The partial file is no beginning of what the server has now: start it again.
    if (::ftruncate(aAttempt.File.Get(), 0) != 0)
      return LocalFileError(aAttempt, "Cannot truncate " + aAttempt.Partial.string(), errno);
    // The new attempt opens the emptied file and so has an offset of 0, which keeps it out of this
    // branch.
    return TransferFile(index);  // once: without bytes there is no range to refuse
  }
  if (httpError != 0 && httpError != 200 && httpError != 206) {
    // The status is packed into the result code, and ResultDescription unpacks it.
    SetError(TransferE_HttpStatusBase + static_cast<TTransferResult>(httpError),
             "HTTP " + std::to_string(httpError) + " for " + remote, index);
    return TOutcome::Fatal;
  }
  if (result == CURLE_UNSUPPORTED_PROTOCOL) {
    SetError(TransferE_SchemeRefused, std::string("Refused: ") + curl_easy_strerror(result), index);
    return TOutcome::Fatal;
  }
  if (result != CURLE_OK) {
    SetError(TransferE_Network, curl_easy_strerror(result), index);
    return IsTransient(result) ? TOutcome::Transient : TOutcome::Fatal;
  }
  return std::nullopt;
}

// Makes the stored bytes durable and marks the entry as done. The file keeps its partial name
// until Complete.
TTransferJob::TOutcome TTransferJob::FinishFile(TAttempt& aAttempt) {
  auto& info = aAttempt.Info;
  const auto& partial = aAttempt.Partial;
  // Synced before Complete renames it, so that after a crash the final name does not stand for
  // contents that never reached the disk.
  if (::fsync(aAttempt.File.Get()) != 0 || ::fstat(aAttempt.File.Get(), &info) != 0)
    return LocalFileError(aAttempt, "Cannot sync " + partial.string(), errno);
  if (FOptions.ExactSizes && aAttempt.MaxBytes >= 0 && info.st_size != aAttempt.MaxBytes) {
    // The server says it is done, short of the size the file has: it is no whole file, and asking
    // again by Range would only be told the same.
    ::unlink(partial.c_str());
    SetError(TransferE_Truncated,
             aAttempt.Remote + " ended after " + std::to_string(info.st_size) + " of " +
                 std::to_string(aAttempt.MaxBytes) + " bytes",
             aAttempt.Index);
    return TOutcome::Fatal;
  }
  std::lock_guard lock(FLock);
  auto& entry = FFiles[aAttempt.Index];
  // Sets the total as well, since an answer without a length has left it unknown.
  entry.BytesTotal = entry.BytesTransferred = info.st_size;
  entry.Transferred = true;
  FError.reset();  // an earlier attempt's transient error is over
  return TOutcome::Done;
}

// Outcome for trouble with the local file or folder. It is fatal, so Run reports it and does not
// retry even with KeepTrying.
TTransferJob::TOutcome TTransferJob::LocalFileError(const TAttempt& aAttempt, const std::string& aWhat,
                                                    int aError) {
  SetError(TransferE_LocalFile, aWhat + ": " + std::strerror(aError), aAttempt.Index);
  return TOutcome::Fatal;
}

// Used before any request, when the stored part is already above the bound, and after an answer
// that was too long.
TTransferJob::TOutcome TTransferJob::RefuseTooLarge(const TAttempt& aAttempt) {
  // Nothing of an oversized answer is kept: the next attempt starts from nothing.
  ::unlink(aAttempt.Partial.c_str());
  SetError(TransferE_TooLarge,
           aAttempt.Remote + " is larger than " + std::to_string(aAttempt.MaxBytes) + " bytes",
           aAttempt.Index);
  return TOutcome::Fatal;
}

}  // namespace update
