// The update manager: the service's state machine for the three actions of an update. A file check
// downloads the packed setup script "<key>.zml" of every program key together with its signature
// "<key>.zml.sig" and hands both to the file manager (which checks the signature before it unpacks
// anything); a download fetches the files the check listed; an installation puts them in place.
// Each action records its start, end and error in the update state ("State.json", written when the
// manager goes), and reports its end through the OnFileCheck_Done, OnDownload_Done and
// OnInstall_Done events. A failed or cancelled check always reports an error, never "up to date".
// Threads: one owner thread (the service's event loop) calls every operation; aPost must run the call
// it is given later on that thread. The workers' end events are posted again before they are
// handled, so a handler may free the worker that reported. Progress getters may be read any time
// from the owner thread.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "update/download_manager.h"
#include "update/installer.h"
#include "update/proxy_settings.h"
#include "update/setup_manager.h"
#include "update/update_file.h"
#include "update/update_types.h"
#include "update/zlib_handler.h"

namespace update {

class TUpdateManager : public TKvSetupManager {
 public:
  using TPost = std::function<void(std::function<void()>)>;
  using TOnFileCheckDone = std::function<void(bool aError, bool aCanDownload, bool aCanInstall)>;
  using TOnDownloadDone = std::function<void(bool aError, bool aCanInstall, bool aMustDownloadAgain)>;
  using TOnInstallDone = std::function<void(bool aError)>;
  using TProcedure = std::function<void()>;
  using TOnUpdateError = std::function<void(TUpdateError aErrorType)>;
  using TOnClientNeedsUpdate = std::function<void(const std::string& aClientTempPath)>;

  // aLog must outlive the manager. aServicePath: the service's own executable.
  TUpdateManager(TUpdateConfig aConfig, TServiceLog& aLog, TPost aPost, std::string aServicePath = {});
  ~TUpdateManager() override;

  bool FileCheck_Start();
  bool Download_Start();
  bool Install_Start();
  void Cancel_User();
  void Cancel_KeepFiles();
  void Cancel_Shutdown();
  void TryResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed);
  void SetForegroundDownload(bool aValue);
  bool ForegroundDownload() const { return fForegroundDownload; }
  void UpdateProxySettings(const TProxySettings& aProxySettings);

  int GetFilesDone(TUpdateStatus aStatus) const;
  int GetFilesTotal(TUpdateStatus aStatus) const;
  std::int64_t GetBytesDone(TUpdateStatus aStatus) const;
  std::int64_t GetBytesTotal(TUpdateStatus aStatus) const;
  void GetProgress(TUpdateStatus aStatus, TUpdateProgress& aProgress) const;

  // The service's executable is being replaced after a successful installation: the installation is
  // said done (or failed) by the service that runs next, once it knows which one it is.
  bool ServiceReplacePending() const { return fServiceReplacePending; }
  enum class TServiceReplacement { srNone, srReplaced, srRolledBack };
  // At a start: whether an earlier run replaced this service's executable, and how it went. Logs it;
  // a rolled-back release is remembered: the service's own checks do not offer its service again
  // (each try would cost another outage and roll-back), and such a check keeps the failed install in
  // the state instead of saying "up to date". A check a user asks for offers it again, since the user
  // has been told of the failure and may have mended its cause.
  TServiceReplacement TakeServiceReplacement();
  // Whether the next file checks offer a release whose service did not start before.
  void SetOfferRefusedService(bool aOffer) { fOfferRefusedService = aOffer; }

  bool Busy() const { return fBusy; }
  const TUpdateState& State() const { return *fState; }

  TOnFileCheckDone OnFileCheck_Done;
  TOnDownloadDone OnDownload_Done;
  TOnInstallDone OnInstall_Done;
  TProcedure OnProgressTotal;
  TOnUpdateError OnError;
  TOnClientNeedsUpdate OnClientNeedsUpdate;
  // Whether the old tray client still runs, asked every 100 ms from the wait's own thread while the
  // service waits for it to end (see Install_UpdateClient); by default a process of that executable
  // (platform::IsProgramRunning). Set before an installation begins.
  std::function<bool(const std::string& aClientPath)> ClientRunning;
  // The new service's executable could not be handed to the service updater.
  TProcedure OnServiceReplaceFailed;

 private:
  void FreeWorkers();
  void ResetFiles();
  // Runs aCall on the owner thread later, unless the manager is gone by then.
  std::function<void()> Deferred(void (TUpdateManager::*aCall)());
  std::unique_ptr<TDownloadManager> NewDownloadManager();

  void FileCheck_DownloadDone();
  void FileCheck_DownloadError(TUpdateError aErrorType);
  void FileCheck_Failed();
  void FileCheck_FileCheckDone();
  void FileCheck_FileCheckError();
  void Download_DownloadDone();
  void Download_DownloadError(TUpdateError aErrorType);
  void Download_ResumedDownloadDone();
  void Install_InstallDone();
  void Install_InstallError();
  bool UnpackFile(const std::string& aPackedFile, std::string& aFile);
  void Install_UpdateClient(const std::string& aPackedPath, const std::string& aDestPath);
  // aStopping: the manager ends before the wait did; the client is replaced under it.
  void Install_ClientExitWaitDone(bool aClosed, bool aStopping = false);
  void Install_UpdateService(const std::string& aPackedPath, const std::string& aDestPath);
  bool StartServiceUpdater(const std::string& aUpdater, const std::string& aDestPath,
                           const std::string& aUnpacked);
  // The service updater did not stop this service in time (aEnded: an updater started here ended
  // first): its result is logged, its hand-over removed, and the replacement has failed.
  void Install_UpdaterDeadline(bool aEnded);
  void FileLog(const std::string& aLine);
  // True when the check's service executable is one that did not start before.
  bool RefusedServiceInCheck();
  void ServiceReplaceFailed();

  TServiceLog& FServiceLog;
  TPost FPost;
  std::string FServicePath;
  bool fBusy = false;
  bool fServiceReplacePending = false;
  bool fOfferRefusedService = false;
  std::unique_ptr<TUpdateState> fState;
  bool fForegroundDownload = false;
  int fDownloadRetries = 0;
  std::unique_ptr<TUpdateFileList> fFiles;
  std::unique_ptr<TFileManager> fFileManager;
  std::unique_ptr<TDownloadManager> fDownloadManager;
  std::unique_ptr<TInstallManager> fInstallManager;
  // The old tray client is waited for off the owner's thread, so a client that does not end holds
  // up no request; the hand-over is switched in when it ended or the wait limit passed, or at once
  // when the manager ends first.
  class TBoundedWait;
  std::unique_ptr<TBoundedWait> fClientExitWait;
  std::string fClientExitWaitDest;
  // After the hand-over to the service updater: the wait for it to stop this service (an updater
  // started here is watched for its end), and what it was handed.
  std::unique_ptr<TBoundedWait> fUpdaterWait;
  std::filesystem::path fUpdaterHandOver;
  pid_t fUpdaterPid = 0;  // an updater started here, not by systemd
  int fUpdaterExit = -1;  // its exit status, once the wait reaped it
  bool fUpdaterThroughSystemd = false;
  std::shared_ptr<TUpdateManager*> FAnchor;
};

}  // namespace update
