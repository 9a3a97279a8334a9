#include "update/update_manager.h"

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include "foundation/atomic_save.h"
#include "platform/service_control.h"
#include "update/date_time.h"
#include "update/release_manifest.h"
#include "update/service_log.h"
#include "update/signature.h"
#include "update/updater/service_updater.h"

namespace update {

namespace {

TTimePoint Now() {
  return std::chrono::system_clock::now();
}

// The SHA-256 of the service executable an installation hands to the service updater, kept until the
// service that runs next has compared it with its own; and that of one that did not start.
constexpr const char* ServiceReplacementFile = "ServiceReplacement";
constexpr const char* RefusedServiceFile = "ServiceReplacementRefused";

std::string ReadLine(const std::filesystem::path& aFile) {
  std::ifstream in(aFile);
  std::string line;
  std::getline(in, line);
  return line.size() == 64 ? line : std::string();
}

// Holds a shared lock of the program set while the manager reads its counts.
class TReadLock {
 public:
  explicit TReadLock(TKvProgramCollection& aPrograms) : FPrograms(aPrograms) { FPrograms.BeginRead(); }
  ~TReadLock() { FPrograms.EndRead(); }
  TReadLock(const TReadLock&) = delete;
  TReadLock& operator=(const TReadLock&) = delete;

 private:
  TKvProgramCollection& FPrograms;
};

}  // namespace

// Waits on a thread of its own while aGoingOn holds, looking every 100 ms, at most aLimit, then
// calls aDone with whether it ended before the limit. Ending the wait stops it; aDone is then not
// called.
class TUpdateManager::TBoundedWait {
 public:
  TBoundedWait(std::function<bool()> aGoingOn, std::chrono::milliseconds aLimit,
               std::function<void(bool aEnded)> aDone)
      : FThread([this, goingOn = std::move(aGoingOn), aLimit, done = std::move(aDone)] {
          const auto end = std::chrono::steady_clock::now() + aLimit;
          std::unique_lock lock(FLock);
          for (;;) {
            if (FStop) return;
            if (!goingOn()) return done(true);
            if (std::chrono::steady_clock::now() >= end) return done(false);
            FWake.wait_for(lock, std::chrono::milliseconds(100), [this] { return FStop; });
          }
        }) {}
  ~TBoundedWait() {
    {
      std::lock_guard lock(FLock);
      FStop = true;
    }
    FWake.notify_all();
    FThread.join();
  }
  TBoundedWait(const TBoundedWait&) = delete;
  TBoundedWait& operator=(const TBoundedWait&) = delete;

 private:
  std::mutex FLock;
  std::condition_variable FWake;
  bool FStop = false;
  std::thread FThread;  // last: it starts once the members it uses exist
};

TUpdateManager::TUpdateManager(TUpdateConfig aConfig, TServiceLog& aLog, TPost aPost,
                               std::string aServicePath)
    : TKvSetupManager(std::move(aConfig), &aLog),
      FServiceLog(aLog),
      FPost(std::move(aPost)),
      FServicePath(std::move(aServicePath)),
      fState(std::make_unique<TUpdateState>()),
      fFiles(std::make_unique<TUpdateFileList>()),
      FAnchor(std::make_shared<TUpdateManager*>(this)) {
  ClientRunning = [](const std::string& aPath) { return platform::IsProgramRunning(aPath); };
}

TUpdateManager::~TUpdateManager() {
  OnFileCheck_Done = nullptr;
  OnDownload_Done = nullptr;
  OnInstall_Done = nullptr;
  FAnchor.reset();
  if (fClientExitWait) {
    fClientExitWait.reset();
    Log("\tUpdateClient replaced before its wait ended (the service stops)");
    Install_ClientExitWaitDone(false, true);
  }
  // Stopped while the updater had it in hand: what comes of it is said by the service that runs next.
  fUpdaterWait.reset();
  Cancel_Shutdown();
  fState->SaveToFile(FConfig);
}

void TUpdateManager::FileLog(const std::string& aLine) {
  Log(aLine);
  FServiceLog.WriteFileListLog(*fFiles, aLine.starts_with('\t') ? aLine.substr(1) : aLine);
}

std::function<void()> TUpdateManager::Deferred(void (TUpdateManager::*aCall)()) {
  // A worker reports from inside its own end handling; the real handler runs later, when the worker
  // may be freed.
  return [this, aCall, anchor = std::weak_ptr(FAnchor)] {
    FPost([anchor, aCall] {
      if (const auto alive = anchor.lock()) ((*alive)->*aCall)();
    });
  };
}

std::unique_ptr<TDownloadManager> TUpdateManager::NewDownloadManager() {
  return std::make_unique<TDownloadManager>(*fFiles, FConfig, FServiceLog, FPost);
}

void TUpdateManager::FreeWorkers() {
  if (fFileManager) fFileManager->Cancel();
  fFileManager.reset();
  if (fDownloadManager) fDownloadManager->Cancel_User();
  fDownloadManager.reset();
  if (fInstallManager) fInstallManager->Cancel();
  fInstallManager.reset();
  ProgramSet().KvCount.SetFilesDone(0);
}

void TUpdateManager::ResetFiles() {
  fFiles->Items().clear();
  CreatePrograms();
}

bool TUpdateManager::FileCheck_Start() {
  if (fBusy) return false;
  fBusy = true;
  fState->ResetActions();
  fState->fFileCheck.Start(Now());
  FreeWorkers();
  ResetFiles();
  if (!CheckProgramsParameter()) {
    Log("\tInvalid Programs Parameter: " + Programs());
  } else {
    const std::string folder = Paths().TempDownloadDir;
    // The scripts are verified in this folder, so it must be the service's own.
    const bool folderReady = ForcePrivateDir(folder);
    TKvProgramCollection& programs = ProgramSet();
    programs.BeginWrite();
    const bool any = programs.Count() > 0;
    for (std::size_t i = 0; any && folderReady && i < programs.Count(); ++i) {
      TKvProgramItem& program = programs.GetItem(i);
      program.FileName = folder + program.Name + ".xml";
      const std::string packed = folder + program.Name + ".zml";
      // Neither download may be larger than what the service would ever read of it.
      fFiles->Items().push_back({Paths().ServerPath(program.Name + ".zml"), program.FileName, packed,
                                 TUpdateFileStatus::fsCheck_NeedsUpdate, MaxPackedScriptSize});
      fFiles->Items().push_back({Paths().ServerPath(program.Name + ".zml.sig"), packed + ".sig",
                                 packed + ".sig", TUpdateFileStatus::fsCheck_NeedsUpdate,
                                 static_cast<std::int64_t>(Ed25519SignatureSize)});
      // The manifest is five short lines; its signature has the fixed signature size.
      const std::string manifest = folder + program.Name + ".manifest";
      fFiles->Items().push_back({Paths().ServerPath(manifest.substr(folder.size())), manifest, manifest,
                                 TUpdateFileStatus::fsCheck_NeedsUpdate, MaxReleaseManifestSize});
      fFiles->Items().push_back({Paths().ServerPath(manifest.substr(folder.size()) + ".sig"),
                                 manifest + ".sig", manifest + ".sig", TUpdateFileStatus::fsCheck_NeedsUpdate,
                                 static_cast<std::int64_t>(Ed25519SignatureSize)});
    }
    programs.EndWrite();
    if (any && folderReady) {
      fDownloadManager = NewDownloadManager();
      fDownloadManager->SetForeground(true);
      fDownloadManager->OnDone =
          [done = Deferred(&TUpdateManager::FileCheck_DownloadDone)](TDownloadManager&) { done(); };
      fDownloadManager->OnError = [this, anchor = std::weak_ptr(FAnchor)](TUpdateError aError) {
        FPost([anchor, aError] {
          if (const auto alive = anchor.lock()) (*alive)->FileCheck_DownloadError(aError);
        });
      };
      fDownloadManager->Download(TJobType::jtFileCheck, "FileCheck", "", 0);
      return true;
    }
  }
  fState->fFileCheck.Reset();
  fBusy = false;
  return false;
}

void TUpdateManager::FileCheck_DownloadDone() {
  FileLog("\tTUpdateManager.FileCheck_DownloadDone: Download (Success)");
  // The file manager checks each script's signature and only then unpacks and parses it.
  FreeWorkers();
  fFiles->Items().clear();
  fFileManager = std::make_unique<TFileManager>(
      *fFiles, Check(), [this](std::function<void()> aCall) { FPost(std::move(aCall)); });
  fFileManager->OnDone = Deferred(&TUpdateManager::FileCheck_FileCheckDone);
  fFileManager->OnError = Deferred(&TUpdateManager::FileCheck_FileCheckError);
  if (fFileManager->CheckFiles()) {
    if (OnProgressTotal) OnProgressTotal();
    return;
  }
  Log("\tTUpdateManager.FileCheck_DownloadDone: FileCheck could not start");
  FileCheck_Failed();
}

void TUpdateManager::FileCheck_Failed() {
  FreeWorkers();
  ResetFiles();
  fState->fFileCheck.Finish(false, Now());
  fBusy = false;
  if (OnFileCheck_Done) OnFileCheck_Done(true, false, false);
}

void TUpdateManager::FileCheck_DownloadError(TUpdateError aErrorType) {
  FileLog("\tTUpdateManager.FileCheck_DownloadError: Download (Error)");
  FileCheck_Failed();
  if (OnError) OnError(aErrorType);
}

void TUpdateManager::FileCheck_FileCheckDone() {
  FileLog("\tTUpdateManager.FileCheck_FileCheckDone: FileCheck (Success)");
  std::size_t toDownload = 0;
  std::size_t toInstall = 0;
  {
    TReadLock lock(ProgramSet());
    toDownload = Check().DownloadFiles.size();
    toInstall = Check().InstallFiles.size();
  }
  bool refusedKept = false;
  if ((toDownload > 0 || toInstall > 0) && RefusedServiceInCheck()) {
    if (fOfferRefusedService) {
      Log("\tThe release's service did not start before; it is offered again, as a user asked for the check");
    } else {
      // Offered by every check of the service's own it would cost an outage and a roll-back each time;
      // a new release is offered as usual.
      Log("\tThe release's service did not start before; it is not offered again");
      toDownload = toInstall = 0;
      refusedKept = true;
    }
  }
  if (toDownload == 0 && toInstall == 0) {
    // Every file of the release is in place: it is the installed one.
    if (!refusedKept) AcceptCheckedReleases();
    SetLastUpdateRemind();
    DeleteDirectory(Paths().TempDownloadDir);
  }
  SetLastUpdateCheck();
  FreeWorkers();
  // Only files that are all here can be installed; the rest must be downloaded first.
  const bool canInstall = toInstall > 0 && toDownload == 0;
  fState->SetCanDownload(toDownload > 0);
  fState->SetCanInstall(canInstall);
  fState->fFileCheck.Finish(true, Now());
  // The release is still there and still failed: not "up to date".
  if (refusedKept) fState->fInstall.Finish(false, Now());
  fBusy = false;
  if (OnFileCheck_Done) OnFileCheck_Done(false, toDownload > 0, toInstall > 0);
}

void TUpdateManager::FileCheck_FileCheckError() {
  FileLog("\tTUpdateManager.FileCheck_FileCheckError: FileCheck (Error)");
  FileCheck_Failed();
}

bool TUpdateManager::Download_Start() {
  if (fBusy || !fState->CanDownload()) return false;
  fBusy = true;
  fState->SetCanDownload(false);
  fState->fDownload.Start(Now());
  FreeWorkers();
  bool any = false;
  std::int64_t total = 0;
  {
    TReadLock lock(ProgramSet());
    any = !Check().DownloadFiles.empty();
    total = Check().InstPackedSize;
  }
  if (any) {
    fDownloadManager = NewDownloadManager();
    fDownloadManager->SetForeground(fForegroundDownload);
    fDownloadManager->OnDone = [done = Deferred(&TUpdateManager::Download_DownloadDone)](TDownloadManager&) {
      done();
    };
    fDownloadManager->OnError = [this, anchor = std::weak_ptr(FAnchor)](TUpdateError aError) {
      FPost([anchor, aError] {
        if (const auto alive = anchor.lock()) (*alive)->Download_DownloadError(aError);
      });
    };
    fDownloadManager->Download(TJobType::jtDownload, "Download", "", total);
    return true;
  }
  fState->fDownload.Reset();
  fBusy = false;
  return false;
}

void TUpdateManager::Download_DownloadDone() {
  FileLog("\tTUpdateManager.Download_DownloadDone: Download (Success)");
  FreeWorkers();
  fFiles->Items().clear();
  if (!VerifyFiles()) {
    ResetFiles();
    fState->SetCanInstall(false);
    fState->fDownload.Finish(false, Now());
    fBusy = false;
    if (OnDownload_Done) OnDownload_Done(true, false, false);
    return;
  }
  fState->fDownload.Finish(true, Now());
  fBusy = false;
  const bool remaining = !Check().DownloadFiles.empty();
  // Installable once every file of the check is here and verified.
  fState->SetCanInstall(!remaining && !Check().InstallFiles.empty());
  if (remaining && ++fDownloadRetries > 3) {
    fDownloadRetries = 0;
    ResetFiles();
    if (OnDownload_Done) OnDownload_Done(true, false, false);
    return;
  }
  if (OnDownload_Done) OnDownload_Done(false, !remaining, remaining);
}

void TUpdateManager::Download_DownloadError(TUpdateError aErrorType) {
  FileLog("\tTUpdateManager.Download_DownloadError: Download (Error)");
  // The transfer has ended whatever the error: a manager that stayed busy would refuse every later
  // start. (A missing connection does not end a download: it waits, see download_manager.h.)
  FreeWorkers();
  ResetFiles();
  // The files are not all here: nothing is installable until a new check finds them whole.
  fState->SetCanInstall(false);
  fState->fDownload.Finish(false, Now());
  fBusy = false;
  if (OnDownload_Done) OnDownload_Done(true, false, false);
  if (OnError) OnError(aErrorType);
}

void TUpdateManager::Download_ResumedDownloadDone() {
  FileLog("\tTUpdateManager.Download_ResumedDownloadDone: Download (Success)");
  FreeWorkers();
  ResetFiles();
  fState->fDownload.Finish(true, Now());
  fBusy = false;
  if (OnDownload_Done) OnDownload_Done(false, true, false);
}

bool TUpdateManager::Install_Start() {
  if (fBusy || !fState->CanInstall()) return false;
  {
    // An installation of nothing, or of files still to be fetched, would be reported as done.
    TReadLock lock(ProgramSet());
    if (Check().InstallFiles.empty() || !Check().DownloadFiles.empty()) {
      fState->SetCanInstall(false);
      return false;
    }
  }
  fBusy = true;
  fState->SetCanInstall(false);
  fState->fInstall.Start(Now());
  // Saved now: a service killed during the install still finds the install begun when it starts.
  fState->SaveToFile(FConfig);
  FreeWorkers();
  fFiles->Items().clear();
  fInstallManager = std::make_unique<TInstallManager>(
      *fFiles, Check(), FServicePath, [this](std::function<void()> aCall) { FPost(std::move(aCall)); });
  fInstallManager->OnDone = Deferred(&TUpdateManager::Install_InstallDone);
  fInstallManager->OnError = Deferred(&TUpdateManager::Install_InstallError);
  fInstallManager->Install();
  return true;
}

void TUpdateManager::Install_InstallDone() {
  const bool success = fInstallManager && fInstallManager->Success();
  const TInstallMetaData meta = fInstallManager ? fInstallManager->InstallMetaData() : TInstallMetaData{};
  if (success) {
    {
      // What the install came to, its releases and its files are the service's own record.
      const TServiceLog::TRecordScope record;
      FileLog("\tTUpdateManager.Install_InstallDone: Install (Success)");
      AcceptCheckedReleases();
    }
    SetLastUpdateRemind();
    SetLastUpdateInstalled();
  } else {
    const TServiceLog::TRecordScope record;
    FileLog("\tTUpdateManager.Install_InstallDone: Install (Error)");
  }
  FreeWorkers();
  ResetFiles();
  fState->fInstall.Finish(success, Now());
  fBusy = false;
  fServiceReplacePending = success && meta.ServiceNeedsUpdate;
  if (OnInstall_Done) OnInstall_Done(!success);
  if (!success) return;
  if (meta.ClientNeedsUpdate) Install_UpdateClient(meta.ClientTempPathPacked, meta.ClientDestPath);
  if (meta.ServiceNeedsUpdate) Install_UpdateService(meta.ServiceTempPathPacked, meta.ServiceDestPath);
}

void TUpdateManager::Install_InstallError() {
  {
    const TServiceLog::TRecordScope record;
    FileLog("\tTUpdateManager.Install_InstallError: Install (Error)");
  }
  FreeWorkers();
  ResetFiles();
  fState->fInstall.Finish(false, Now());
  fBusy = false;
  if (OnInstall_Done) OnInstall_Done(true);
}

bool TUpdateManager::UnpackFile(const std::string& aPackedFile, std::string& aFile) {
  Log("\tUnpacking: " + aPackedFile);
  const std::filesystem::path packed = aPackedFile;
  TZlibHandler packer;
  packer.SetInput(packed);
  std::filesystem::path output = packed;
  output.replace_extension();
  packer.SetOutput(output);
  std::filesystem::path unpacked;
  const TZlibResult result = packer.UnCompress(unpacked);
  if (result == TZlibResult::zrOK) {
    aFile = unpacked.string();
    Log("\tSuccess: Unpacked to " + aFile);
  } else {
    Log("\tError: " + std::string(ZlibResultText(result)));
  }
  std::error_code ignored;
  std::filesystem::remove(packed, ignored);
  return result == TZlibResult::zrOK;
}

void TUpdateManager::Install_UpdateClient(const std::string& aPackedPath, const std::string& aDestPath) {
  Log("+TUpdateManager.Install_UpdateClient");
  Log("\tClientTempPathPacked = " + aPackedPath);
  Log("\tClientDestPath = " + aDestPath);
  std::string unpacked;
  if (UnpackFile(aPackedPath, unpacked)) {
    // The private download folder is closed to the user's tray client and updater: the new client
    // is handed over beside its target, where they can see it (installer.h).
    const std::filesystem::path handOver =
        PlaceHandOver(Config().InstallDir(), unpacked, aDestPath, &FServiceLog);
    std::error_code error;
    std::filesystem::remove(unpacked, error);
    if (handOver.empty()) {
      Log("\tError: the new client cannot be handed over");
    } else {
      // The tray client starts the service updater and closes when told; the updater starts it
      // again once the new file is in place, which it learns from the hand-over going away.
      // An earlier wait's thread ends before the clients are told anew (it asks what they were told).
      fClientExitWait.reset();
      Log("\tSending ClientNeedsUpdate (" + handOver.string() + ")");
      if (OnClientNeedsUpdate) OnClientNeedsUpdate(handOver.string());
      // Bounded, and off this thread: a client that does not close is replaced under it (the rename
      // leaves its running image alone), and meanwhile the service answers its requests.
      fClientExitWaitDest = aDestPath;
      fClientExitWait =
          std::make_unique<TBoundedWait>([running = ClientRunning, aDestPath] { return running(aDestPath); },
                                         std::chrono::milliseconds(Config().FClientExitWaitMs),
                                         [this, anchor = std::weak_ptr(FAnchor)](bool aClosed) {
                                           FPost([anchor, aClosed] {
                                             if (const auto alive = anchor.lock()) {
                                               (*alive)->fClientExitWait.reset();
                                               (*alive)->Install_ClientExitWaitDone(aClosed);
                                             }
                                           });
                                         });
    }
  }
  Log("-TUpdateManager.Install_UpdateClient");
}

void TUpdateManager::Install_ClientExitWaitDone(bool aClosed, bool aStopping) {
  if (!aStopping)
    Log(aClosed ? "\tUpdateClient closed" : "\tUpdateClient still running after the wait limit");
  // The hand-over is renamed over the client (or removed when it cannot be): gone either way,
  // which is what the updater waits for.
  const bool switched = SwitchHandOver(Config().InstallDir(), fClientExitWaitDest);
  const int code = errno;
  Log(switched ? "\tCopyFile Success"
               : "\tCopyFile Error " + std::to_string(code) + " " + std::strerror(code));
  Log("\tDeleteFile Success");
}

void TUpdateManager::Install_UpdateService(const std::string& aPackedPath, const std::string& aDestPath) {
  Log("+TUpdateManager.Install_UpdateService");
  Log("\tServiceTempPathPacked = " + aPackedPath);
  Log("\tServiceDestPath = " + aDestPath);
  std::string unpacked;
  bool started = false;
  if (UnpackFile(aPackedPath, unpacked)) {
    const std::string updater = (Config().InstallDir() / "bin" / "FenwaUpdateUpdater").string();
    Log("\tServiceTempPath = " + unpacked);
    Log("\tUpdateUpdaterPath = " + updater);
    const auto digest = Sha256FileHex(unpacked);
    if (!std::filesystem::exists(updater)) {
      Log("\tError: File not found");
    } else if (!digest) {
      Log("\tError: the new service cannot be read: " + unpacked);
    } else {
      try {
        foundation::AtomicSaveFile(Config().DataDir() / ServiceReplacementFile, *digest + "\n",
                                   {.FNewFileMode = 0644});
        // The updater is our own installed program, not a download: it stops this service, replaces
        // its executable and starts it again.
        started = StartServiceUpdater(updater, aDestPath, unpacked);
      } catch (const std::exception& error) {
        Log("\tError: " + std::string(error.what()));
      }
    }
  }
  if (!started) {
    ServiceReplaceFailed();
  } else {
    // The updater's first act is to stop this service. Still running at the deadline (or after an
    // updater of its own has ended), it knows the replacement failed.
    // An updater started here is reaped by the wait, which keeps its exit status for the log.
    fUpdaterWait = std::make_unique<TBoundedWait>(
        [this, pid = fUpdaterPid] {
          int status = 0;
          if (pid <= 0 || ::waitpid(pid, &status, WNOHANG) != pid) return true;
          fUpdaterExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          return false;
        },
        std::chrono::milliseconds(Config().FUpdaterStartWaitMs),
        [this, anchor = std::weak_ptr(FAnchor)](bool aEnded) {
          FPost([anchor, aEnded] {
            if (const auto alive = anchor.lock()) (*alive)->Install_UpdaterDeadline(aEnded);
          });
        });
  }
  Log("-TUpdateManager.Install_UpdateService");
}

void TUpdateManager::Install_UpdaterDeadline(bool aEnded) {
  fUpdaterWait.reset();
  if (!fServiceReplacePending) return;
  const TServiceLog::TRecordScope record;
  std::string result;
  if (aEnded) {
    result = "the service updater ended with exit code " + std::to_string(fUpdaterExit);
  } else if (fUpdaterThroughSystemd) {
    // The service has no way to ask systemd how the updater's unit fared; the files say enough. A
    // hand-over still there was never taken; one gone (the unit removes it when it ends, a masked
    // service's updater at once) with this service still running its previous executable means the
    // updater ended without stopping it.
    std::error_code error;
    const bool left = std::filesystem::exists(fUpdaterHandOver, error);
    result = "the updater unit " + std::string(UpdaterUnitName) + " did not stop the service within " +
             std::to_string(Config().FUpdaterStartWaitMs) + " ms (" +
             (left ? "the hand-over " + fUpdaterHandOver.string() + " was not taken"
                   : std::string("the hand-over was taken, the service runs its previous executable")) +
             ")";
  } else {
    result = "the service updater did not stop the service within " +
             std::to_string(Config().FUpdaterStartWaitMs) + " ms";
  }
  Log("\tError: " + result);
  // A late updater finds nothing to put in place, and no watch on the name starts one again.
  std::error_code ignored;
  if (!fUpdaterHandOver.empty()) std::filesystem::remove(fUpdaterHandOver, ignored);
  ServiceReplaceFailed();
}

void TUpdateManager::ServiceReplaceFailed() {
  std::error_code ignored;
  std::filesystem::remove(Config().DataDir() / ServiceReplacementFile, ignored);
  fServiceReplacePending = false;
  fState->fInstall.Finish(false, Now());
  // The state says what stayed: the installation failed in its service replacement alone.
  fState->fServiceReplacement.Start(Now());
  fState->fServiceReplacement.Finish(false, Now());
  Log("\tError: the service was not replaced; it goes on as it was");
  Log("\tThe release's other files stay installed; only the service is the previous one");
  // Said in the journal too (the service's standard error under its service manager).
  std::fprintf(stderr,
               "FenwaUpdateService: the new service was not installed; the release's other files stay "
               "installed and the previous service goes on\n");
  if (OnServiceReplaceFailed) OnServiceReplaceFailed();
}

TUpdateManager::TServiceReplacement TUpdateManager::TakeServiceReplacement() {
  const std::filesystem::path marker = Config().DataDir() / ServiceReplacementFile;
  std::error_code ignored;
  if (!std::filesystem::exists(marker, ignored)) return TServiceReplacement::srNone;
  const std::string expected = ReadLine(marker);
  std::filesystem::remove(marker, ignored);
  const auto own = Sha256FileHex(FServicePath);
  if (!expected.empty() && own && *own == expected) {
    Log("\tThe service was replaced and runs the new release");
    std::filesystem::remove(Config().DataDir() / RefusedServiceFile, ignored);
    // This service's state is its own (the old one's is not read): the installation's end is here.
    fState->fInstall.Finish(true, Now());
    fState->fServiceReplacement.Start(Now());
    fState->fServiceReplacement.Finish(true, Now());
    return TServiceReplacement::srReplaced;
  }
  Log("\tError: the new service did not start; the previous service was put back and runs again");
  std::fprintf(stderr,
               "FenwaUpdateService: the new service did not start and the previous one was put back; the "
               "release's other files stay installed\n");
  // The release's other files were switched in before the service was handed over: they stay.
  Log("\tThe release's other files stay installed; only the service is the previous one");
  fState->fInstall.Finish(false, Now());
  fState->fServiceReplacement.Start(Now());
  fState->fServiceReplacement.Finish(false, Now());
  if (!expected.empty()) {
    try {
      foundation::AtomicSaveFile(Config().DataDir() / RefusedServiceFile, expected + "\n",
                                 {.FNewFileMode = 0644});
    } catch (const std::exception& error) {
      Log("\tError: " + std::string(error.what()));
    }
  }
  return TServiceReplacement::srRolledBack;
}

bool TUpdateManager::RefusedServiceInCheck() {
  const std::string refused = ReadLine(Config().DataDir() / RefusedServiceFile);
  if (refused.empty() || FServicePath.empty()) return false;
  TReadLock lock(ProgramSet());
  std::error_code ignored;
  const std::filesystem::path own = std::filesystem::weakly_canonical(FServicePath, ignored);
  for (const TStructInfoItem* entry : Check().InstallFiles)
    if (entry->Inst() && entry->FileInfo() && entry->FileInfo()->SHA256 == refused &&
        std::filesystem::weakly_canonical(entry->Inst()->Target, ignored) == own)
      return true;
  return false;
}

bool TUpdateManager::StartServiceUpdater(const std::string& aUpdater, const std::string& aDestPath,
                                         const std::string& aUnpacked) {
  if (RunsUnderSystemd("/usr/bin/systemctl")) {
    // The hand-over itself starts the updater's unit (its path unit watches for it): the service has
    // no way to systemd, and an updater it started itself would end with the service's unit. A unit
    // the administrator masked is refused by the updater, which removes the hand-over; the deadline
    // below then finds the service still running and the replacement failed.
    const std::filesystem::path handOver =
        PlaceHandOver(Config().InstallDir(), aUnpacked, aDestPath, &FServiceLog);
    if (handOver.empty()) return false;
    Log("\tHanded over to the updater's unit (" + std::string(UpdaterPathUnitName) +
        "): " + handOver.string());
    std::error_code ignored;
    std::filesystem::remove(aUnpacked, ignored);
    fUpdaterHandOver = handOver;
    fUpdaterThroughSystemd = true;
    fUpdaterPid = 0;
    return true;
  }
  // Its own session: it outlives this service, which it stops.
  Log("\tShellExecute: \"" + aUpdater + "\" -service \"MerovanInchesUpdateSvc\" \"" + aDestPath + "\" \"" +
      aUnpacked + "\"");
  const TUpdaterLaunch launch = ServiceUpdaterLaunch(aUpdater, aDestPath, aUnpacked);
  if (const pid_t pid = platform::StartDetachedProcess(launch.FExe, launch.FArgs); pid > 0) {
    fUpdaterHandOver = aUnpacked;
    fUpdaterThroughSystemd = false;
    fUpdaterPid = pid;
    return true;
  }
  Log("\tError: could not start the updater");
  return false;
}

void TUpdateManager::Cancel_User() {
  FreeWorkers();
  ResetFiles();
  fState->Reset();
  fBusy = false;
}

void TUpdateManager::Cancel_KeepFiles() {
  if (!fDownloadManager) return;
  fDownloadManager->Cancel_KeepFiles();
  fDownloadManager.reset();
  fState->fDownload.Reset();
  fBusy = false;
  fState->SetCanDownload(true);
  fState->SetCanInstall(false);
  for (TUpdateFile& file : fFiles->Items())
    if (file.Status == TUpdateFileStatus::fsDownload_Active ||
        file.Status == TUpdateFileStatus::fsDownload_Error)
      file.Status = TUpdateFileStatus::fsCheck_NeedsUpdate;
}

void TUpdateManager::Cancel_Shutdown() {
  if (fDownloadManager && fDownloadManager->JobType() == TJobType::jtDownload) {
    fDownloadManager->Cancel_Shutdown();
    fDownloadManager.reset();
  }
  FreeWorkers();
  ResetFiles();
  fBusy = false;
}

void TUpdateManager::TryResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) {
  aPreviousJob = false;
  aJobResumed = false;
  FreeWorkers();
  ResetFiles();
  fBusy = true;
  fDownloadManager = NewDownloadManager();
  fDownloadManager->SetForeground(fForegroundDownload);
  fDownloadManager->OnDone =
      [done = Deferred(&TUpdateManager::Download_ResumedDownloadDone)](TDownloadManager&) { done(); };
  fDownloadManager->OnError = [this, anchor = std::weak_ptr(FAnchor)](TUpdateError aError) {
    FPost([anchor, aError] {
      if (const auto alive = anchor.lock()) (*alive)->Download_DownloadError(aError);
    });
  };
  fDownloadManager->ResumePreviousDownload(aPreviousJob, aJobResumed);
  if (aJobResumed) fState->fDownload.Start(Now());
  fBusy = aJobResumed;
  if (!aJobResumed) {
    FreeWorkers();
    ResetFiles();
  }
}

void TUpdateManager::SetForegroundDownload(bool aValue) {
  if (aValue == fForegroundDownload) return;
  fForegroundDownload = aValue;
  if (fDownloadManager && fDownloadManager->JobType() != TJobType::jtFileCheck)
    fDownloadManager->SetForeground(aValue);
}

void TUpdateManager::UpdateProxySettings(const TProxySettings& aProxySettings) {
  SaveProxySettings(FConfig, aProxySettings);
  if (!fDownloadManager) return;
  switch (fDownloadManager->JobType()) {
    case TJobType::jtFileCheck:
      fDownloadManager->Cancel_User();
      fDownloadManager.reset();
      fState->fFileCheck.Reset();
      fBusy = false;
      break;
    case TJobType::jtDownload:
      // The download goes on under the new proxy with the files it already has.
      Cancel_KeepFiles();
      fState->fDownload.Reset();
      Download_Start();
      break;
    default:
      fDownloadManager->Cancel_User();
      fDownloadManager.reset();
      fState->Reset();
      fBusy = false;
      break;
  }
}

int TUpdateManager::GetFilesDone(TUpdateStatus aStatus) const {
  switch (aStatus) {
    case TUpdateStatus::usFileChecking:
      return fFileManager ? fFileManager->FilesDone() : 0;
    case TUpdateStatus::usDownloading:
      return fDownloadManager ? fDownloadManager->FilesDone() : 0;
    case TUpdateStatus::usInstalling:
      return fInstallManager ? fInstallManager->FilesDone() : 0;
    default:
      return 0;
  }
}

int TUpdateManager::GetFilesTotal(TUpdateStatus aStatus) const {
  switch (aStatus) {
    case TUpdateStatus::usFileChecking:
      return fFileManager ? fFileManager->FilesTotal() : 0;
    case TUpdateStatus::usDownloading:
      return fDownloadManager ? fDownloadManager->FilesTotal() : 0;
    case TUpdateStatus::usInstalling:
      return fInstallManager ? fInstallManager->FilesTotal() : 0;
    default:
      return 0;
  }
}

std::int64_t TUpdateManager::GetBytesDone(TUpdateStatus aStatus) const {
  return aStatus == TUpdateStatus::usDownloading && fDownloadManager ? fDownloadManager->BytesDone() : 0;
}

std::int64_t TUpdateManager::GetBytesTotal(TUpdateStatus aStatus) const {
  return aStatus == TUpdateStatus::usDownloading && fDownloadManager ? fDownloadManager->BytesTotal() : 0;
}

void TUpdateManager::GetProgress(TUpdateStatus aStatus, TUpdateProgress& aProgress) const {
  aProgress.CurrentAction = aStatus;
  aProgress.FilesDone = GetFilesDone(aStatus);
  aProgress.FilesTotal = GetFilesTotal(aStatus);
  aProgress.BytesDone = GetBytesDone(aStatus);
  aProgress.BytesTotal = GetBytesTotal(aStatus);
}

}  // namespace update
