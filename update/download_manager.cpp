#include "update/download_manager.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "update/date_time.h"
#include "update/json_support.h"
#include "update/proxy_settings.h"
#include "update/service_log.h"
#include "update/transfer_job.h"

namespace update {

namespace {

struct TSavedJob {
  std::string Id;
  double Created = 0;
  std::string DisplayName;
  TTransferFileList Files;
};

std::filesystem::path SavedJobPath(const TUpdateConfig& aConfig) {
  return aConfig.DataDir() / SavedJobFileName;
}

bool SaveJob(const std::filesystem::path& aFile, const TSavedJob& aJob) {
  rapidjson::Document document(rapidjson::kObjectType);
  auto& alloc = document.GetAllocator();
  document.AddMember("JobGUID", rapidjson::Value(aJob.Id.c_str(), alloc), alloc);
  document.AddMember("Created", aJob.Created, alloc);
  document.AddMember("DisplayName", rapidjson::Value(aJob.DisplayName.c_str(), alloc), alloc);
  rapidjson::Value files(rapidjson::kArrayType);
  for (const auto& item : aJob.Files.Items()) {
    rapidjson::Value file(rapidjson::kObjectType);
    file.AddMember("RemoteName", rapidjson::Value(item.RemoteName.c_str(), alloc), alloc);
    file.AddMember("LocaleName", rapidjson::Value(item.LocaleName.c_str(), alloc), alloc);
    file.AddMember("MaxBytes", static_cast<std::int64_t>(item.MaxBytes), alloc);
    files.PushBack(file, alloc);
  }
  document.AddMember("Files", files, alloc);
  return json::SaveFile(aFile, document, 0600);
}

// Reads and deletes the saved job; nullopt when there is none or it is damaged.
std::optional<TSavedJob> LoadJob(const std::filesystem::path& aFile) {
  const auto text = json::ReadText(aFile);
  std::error_code ec;
  std::filesystem::remove(aFile, ec);
  if (!text) return std::nullopt;
  const auto document = json::ParseObject(*text);
  TSavedJob job;
  if (!document || !json::ReadString(*document, "JobGUID", job.Id) || job.Id.empty() ||
      !json::ReadDouble(*document, "Created", job.Created) ||
      !json::ReadString(*document, "DisplayName", job.DisplayName) || !document->HasMember("Files") ||
      !(*document)["Files"].IsArray())
    return std::nullopt;
  for (const auto& file : (*document)["Files"].GetArray()) {
    std::string remote, local;
    if (!file.IsObject() || !json::ReadString(file, "RemoteName", remote) ||
        !json::ReadString(file, "LocaleName", local) || remote.empty() || local.empty())
      return std::nullopt;
    const std::int64_t maxBytes =
        file.HasMember("MaxBytes") && file["MaxBytes"].IsInt64() ? file["MaxBytes"].GetInt64() : -1;
    job.Files.AddFile(remote, local, maxBytes);
  }
  if (job.Files.Items().empty()) return std::nullopt;
  return job;
}

TUpdateError ErrorTypeOf(const std::optional<TTransferError>& aError) {
  if (!aError) return TUpdateError::ueUnknown;
  if (aError->Code == TransferE_HttpStatusBase + 407) return TUpdateError::ueProxyAuthRequired;
  if (aError->Code == TransferE_NoProgress) return TUpdateError::ueNoInternetConnection;
  return TUpdateError::ueUnknown;
}

}  // namespace

TDownloadOptions TDownloadOptions::FromConfig(const TUpdateConfig& aConfig) {
  TDownloadOptions options;
  options.StallTimeout = std::chrono::seconds(aConfig.FDownloadStallSeconds);
  options.RequestTimeout = std::chrono::seconds(aConfig.FRequestTimeoutSeconds);
  options.AllowPlainHttp = aConfig.FAllowPlainHttp;
  options.BackgroundBytesPerSecond =
      static_cast<std::int64_t>(aConfig.FBackgroundDownloadKiBPerSecond) * 1024;
  return options;
}

class TDownloadManager::TDownloadThread {
 public:
  // The anchor is taken here, on the owner's thread: the worker must not read the owner's shared
  // pointer while the owner's destructor resets it.
  TDownloadThread(TDownloadManager& aOwner, TJobType aJobType)
      : FOwner(aOwner), FJobType(aJobType), FOwnerAnchor(aOwner.FAnchor) {}
  ~TDownloadThread() { Join(); }

  void Start() {
    FThread = std::thread(CarryRequester([this] { Execute(); }));
  }
  void Join() {
    Terminate();
    if (FThread.joinable()) FThread.join();
  }
  void Terminate() { Signal(FTerminated); }
  void Cancel(bool aKeepFiles) { Signal(aKeepFiles ? FCanceled_KeepFiles : FCanceled); }

  TUpdateFileList Files;
  std::optional<TSavedJob> Resumed;  // the earlier job this thread takes up
  std::string JobName, JobDescription;
  std::atomic<TUpdateError> ErrorType{TUpdateError::ueNone};
  std::atomic<bool> Foreground{false};
  std::atomic<int> FilesDone{0}, FilesTotal{0};
  std::atomic<std::int64_t> BytesDone{0}, BytesTotal{0};

 private:
  void Signal(std::atomic<bool>& aFlag) {
    {
      std::lock_guard lock(FWakeLock);
      aFlag = true;
    }
    FWake.notify_all();
  }
  void Log(const std::string& aLine) { FOwner.FLog.LogLine(aLine); }
  std::int64_t RateFor(bool aForeground) const {
    return aForeground ? 0 : FOwner.FOptions.BackgroundBytesPerSecond;
  }

  TTransferOptions ProxySetup() {
    TTransferOptions options;
    options.NoProgressTimeout = FOwner.FOptions.StallTimeout;
    options.RequestTimeout = FOwner.FOptions.RequestTimeout;
    // The files of a download have the sizes their signed scripts give; a check's are only bounded.
    options.KeepTrying = options.ExactSizes = FJobType == TJobType::jtDownload;
    // A download that keeps trying says so each time, with the wait that grows between the tries.
    options.OnRetry = [&log = FOwner.FLog](const TTransferError& aError, std::chrono::milliseconds aDelay) {
      log.LogLine("\tDownload tries again in " + std::to_string(aDelay.count()) +
                  " ms: " + aError.Description +
                  (aError.RemoteName.empty() ? std::string() : " (" + aError.RemoteName + ")"));
    };
    options.AllowPlainHttp = FOwner.FOptions.AllowPlainHttp;
    options.MaxBytesPerSecond = RateFor(Foreground);
    options.Proxy = LoadProxySettings(FOwner.FConfig);
    const auto& proxy = options.Proxy;
    if (proxy.UseProxy && proxy.Address.find_first_not_of(" \t") != std::string::npos) {
      Log("\tProxyAddress = " + proxy.GetProxyAddress());
      if (proxy.UseProxyAuth) Log("\tUseProxyAuth = 1");
    } else {
      Log("\tNo Proxy");
    }
    return options;
  }

  std::unique_ptr<TTransferJob> CreateJob(const TTransferOptions& aOptions) {
    TSavedJob saved;
    if (Resumed) {
      saved = *Resumed;
    } else {
      saved.Created = ToDateTime(std::chrono::system_clock::now());
      saved.DisplayName = "Fenwa Update - " + JobName;
      for (const auto& entry : Files.Items())
        if (entry.Status == TUpdateFileStatus::fsDownload_Active)
          saved.Files.AddFile(entry.RemoteURL, entry.TempFile, entry.MaxBytes);
      if (saved.Files.Items().empty()) return nullptr;
    }
    auto job = std::make_unique<TTransferJob>(saved.DisplayName, aOptions, saved.Id);
    job->SetRaiseExceptions(true);
    job->SetDescription(JobDescription);
    job->AddFiles(saved.Files);
    saved.Id = job->GetID();
    Log(Resumed ? "\tTransfer job resumed" : "\tTransfer job created");
    // Named before the first byte moves, so even a killed service finds its job again.
    if (FJobType == TJobType::jtDownload && !SaveJob(SavedJobPath(FOwner.FConfig), saved))
      Log("\tCould not save the transfer job");
    return job;
  }

  void Execute() {
    try {
      auto options = ProxySetup();
      const auto job = CreateJob(options);
      // The job keeps its own copy; this one is wiped at once.
      std::fill(options.Proxy.Password.begin(), options.Proxy.Password.end(), '\0');
      if (!job) return Finish();
      FilesTotal = job->GetTotalFileCount();
      const auto wake = [this](TTransferJob&) {
        std::lock_guard lock(FWakeLock);  // the watch loop cannot miss it between test and wait
        FWake.notify_all();
      };
      job->SetNotify(wake, wake);
      job->Resume();
      Log("\t" + job->ToString());
      WatchJob(*job);
    } catch (const std::exception& error) {
      FOwner.FLog.LogError("\tThread terminated: Error\n" + std::string(error.what()));
      ErrorType = TUpdateError::ueUnknown;
    }
    Finish();
  }

  void Finish() {
    FOwner.FPost([anchor = FOwnerAnchor, self = this] {
      if (const auto alive = anchor.lock()) (*alive)->OnThreadTerminate(self);
    });
  }

  void RemoveSavedJob() {
    std::error_code ec;
    if (FJobType == TJobType::jtDownload) std::filesystem::remove(SavedJobPath(FOwner.FConfig), ec);
  }

  void WatchJob(TTransferJob& aJob) {
    bool foreground = Foreground;
    for (;;) {
      {
        std::unique_lock lock(FWakeLock);
        FWake.wait_for(lock, FOwner.FOptions.WatchInterval, [&] {
          const auto state = aJob.GetState();
          return FTerminated || FCanceled || FCanceled_KeepFiles ||
                 state == TTransferJobState::jsTransferred || state == TTransferJobState::jsError;
        });
      }
      // A cancel comes before the end of the thread that a detached thread is always told next, so
      // it is looked at first: a cancelled job must not wait for the next start.
      if (FCanceled || FCanceled_KeepFiles) {
        FCanceled ? aJob.Cancel() : aJob.Suspend();
        return RemoveSavedJob();
      }
      if (FTerminated) return void(aJob.Suspend());  // the job and its files wait for the next start
      if (foreground != Foreground) {
        foreground = Foreground;
        Log("\tForeground changed");
        aJob.SetMaxBytesPerSecond(RateFor(foreground));
      }
      const auto progress = aJob.GetProgress();
      FilesDone = progress.FilesTransferred;
      if (Resumed) BytesTotal = progress.BytesTotal;  // no caller knew the size of a taken-up job
      BytesDone = progress.BytesTransferred;
      const auto state = aJob.GetState();
      if (state == TTransferJobState::jsTransferred) return Completed(aJob);
      if (state == TTransferJobState::jsError) return Failed(aJob);
    }
  }

  void Completed(TTransferJob& aJob) {
    try {
      aJob.Complete();
    } catch (const ETransferException& error) {
      FOwner.FLog.LogError(error.what());
      ErrorType = TUpdateError::ueUnknown;
    }
    UpdateFileStatus(aJob, ErrorType == TUpdateError::ueNone);
    RemoveSavedJob();
    Log("\tAll jobs done");
  }

  void Failed(TTransferJob& aJob) {
    const auto error = aJob.GetError();
    ErrorType = ErrorTypeOf(error);
    FOwner.FLog.LogError(aJob.ToString() + "\n" + (error ? error->ToString() : std::string()));
    UpdateFileStatus(aJob, false);
    aJob.Cancel();
    RemoveSavedJob();
  }

  void UpdateFileStatus(TTransferJob& aJob, bool aComplete) {
    for (const auto& file : aJob.GetFiles()) {
      const auto status = aComplete && file.Transferred ? TUpdateFileStatus::fsDownload_Complete
                                                        : TUpdateFileStatus::fsDownload_Error;
      if (Resumed) {
        Files.Items().push_back({file.RemoteName, file.LocaleName, file.LocaleName, status});
        continue;
      }
      for (auto& entry : Files.Items())
        if (entry.Status == TUpdateFileStatus::fsDownload_Active && entry.TempFile == file.LocaleName) {
          entry.Status = status;
          break;
        }
    }
  }

  TDownloadManager& FOwner;
  TJobType FJobType;
  std::atomic<bool> FTerminated{false}, FCanceled{false}, FCanceled_KeepFiles{false};
  std::mutex FWakeLock;
  std::condition_variable FWake;
  const std::weak_ptr<TDownloadManager*> FOwnerAnchor;
  std::thread FThread;
};

TDownloadManager::TDownloadManager(TUpdateFileList& aFiles, const TUpdateConfig& aConfig, TServiceLog& aLog,
                                   TPost aPost)
    : FFiles(aFiles),
      FConfig(aConfig),
      FLog(aLog),
      FPost(std::move(aPost)),
      FOptions(TDownloadOptions::FromConfig(aConfig)),
      FAnchor(std::make_shared<TDownloadManager*>(this)) {}

TDownloadManager::~TDownloadManager() {
  FAnchor.reset();
  FreeThread();
  FRetired.clear();  // joins them
}

void TDownloadManager::Download(TJobType aJobType, std::string aJobName, std::string aJobDescription,
                                std::int64_t aTotalBytes) {
  if (FBusy) return;
  FLog.LogLine("\tDownload " + std::string(50, '-'));
  FBusy = true;
  FJobType = aJobType;
  FJobName = std::move(aJobName);
  FJobDescription = std::move(aJobDescription);
  FTotalBytes = aTotalBytes;
  auto thread = std::make_unique<TDownloadThread>(*this, aJobType);
  {
    std::lock_guard lock(FFiles.Monitor());
    FFileCount = 0;
    for (auto& entry : FFiles.Items())
      if (entry.Status == TUpdateFileStatus::fsCheck_NeedsUpdate) {
        entry.Status = TUpdateFileStatus::fsDownload_Active;
        ++FFileCount;
      }
    thread->Files.Items() = FFiles.Items();
  }
  thread->JobName = FJobName;
  thread->JobDescription = FJobDescription;
  StartThread(std::move(thread));
}

void TDownloadManager::StartThread(std::unique_ptr<TDownloadThread> aThread) {
  aThread->FilesTotal = FFileCount;
  aThread->BytesTotal = FTotalBytes;
  aThread->Foreground = FForeground;
  FThread = std::move(aThread);
  FThread->Start();
}

void TDownloadManager::ResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) {
  aPreviousJob = aJobResumed = false;
  if (FBusy) return;
  FJobType = TJobType::jtDownload;
  auto saved = LoadJob(SavedJobPath(FConfig));
  if (!saved) return;
  aPreviousJob = true;
  if (IsOlderThan36Hours(saved->Created, std::chrono::system_clock::now())) {
    FLog.LogLine("\tSaved transfer job older than 36 hours dropped");
    for (const auto& item : saved->Files.Items()) {
      std::error_code ec;
      std::filesystem::remove(PartialFileName(item.LocaleName), ec);
    }
    return;
  }
  auto thread = std::make_unique<TDownloadThread>(*this, TJobType::jtDownload);
  FFileCount = static_cast<int>(saved->Files.Items().size());
  FTotalBytes = 0;
  thread->Resumed = std::move(saved);
  FBusy = aJobResumed = true;
  StartThread(std::move(thread));
}

void TDownloadManager::Detach(bool aKeepFiles) {
  if (!FBusy || !FThread) return;
  FBusy = false;
  FThread->Cancel(aKeepFiles);
  FRetired.push_back(std::move(FThread));
}

void TDownloadManager::Cancel_User() {
  Detach(false);
}

void TDownloadManager::Cancel_KeepFiles() {
  Detach(true);
}

void TDownloadManager::Cancel_Shutdown() {
  if (!FBusy) return FLog.LogLine("\tNo download in progress");
  const bool busy = FBusy;
  if (FJobType == TJobType::jtDownload) {
    FLog.LogLine("\tJob will be resumed on next start");
    FreeThread();
  } else {
    FLog.LogLine("\tJob canceled");
    Detach(false);
  }
  FBusy = busy;
}

void TDownloadManager::FreeThread() {
  if (!FThread) return;
  FThread->Terminate();
  FRetired.push_back(std::move(FThread));
}

void TDownloadManager::SetForeground(bool aForeground) {
  FForeground = aForeground;
  if (FThread) FThread->Foreground = aForeground;
}

int TDownloadManager::FilesDone() const {
  return FBusy && FThread ? FThread->FilesDone.load() : 0;
}
int TDownloadManager::FilesTotal() const {
  return FBusy && FThread ? FThread->FilesTotal.load() : 0;
}
std::int64_t TDownloadManager::BytesDone() const {
  return FBusy && FThread ? FThread->BytesDone.load() : 0;
}
std::int64_t TDownloadManager::BytesTotal() const {
  return FBusy && FThread ? FThread->BytesTotal.load() : 0;
}

void TDownloadManager::OnThreadTerminate(TDownloadThread* aThread) {
  if (aThread != FThread.get()) {
    std::erase_if(FRetired, [aThread](const auto& aRetired) { return aRetired.get() == aThread; });
    return;
  }
  const std::unique_ptr<TDownloadThread> thread = std::move(FThread);
  thread->Join();
  FBusy = false;
  const TUpdateError error = thread->ErrorType;
  FLog.LogLine(error == TUpdateError::ueNone ? "\tThread terminated: No Errors"
                                             : "\tThread terminated: Error " + UpdateErrorToString(error));
  {
    std::lock_guard lock(FFiles.Monitor());
    FFiles.Items() = thread->Files.Items();
  }
  if (error == TUpdateError::ueNone) {
    if (OnDone) OnDone(*this);
  } else if (OnError) {
    OnError(error);
  }
}

}  // namespace update
