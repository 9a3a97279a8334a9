// The tray client's side of the update service: its message node with a thread that polls it and
// hands what arrived to the interface thread, the requests, the client's copies of the service's
// settings, state, progress and job, the dispatch of every reply to those copies and to the
// notifier, and the reachability test (service running and its socket answering), retried in the
// background.
// The client sends only what its user may ask: a request the service would refuse this user (by the
// same access rule the service applies) is not sent at all. What the user asks for himself goes
// through MayAsk first, which tells him whom the request needs when he may not make it; a refusal
// of the service (Error_AccessDenied) is told the same way.
// Threads: everything runs on the interface thread except the polling thread and the reachability
// thread; both hand their results over through the post function, which must run the call later
// on the interface thread. IServiceStatus is called from the reachability thread too.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "update/ipc_node.h"
#include "update/proxy_settings.h"
#include "update/tray/tray_texts.h"
#include "update/tray/tray_view.h"
#include "update/tray/update_notifier.h"
#include "update/update_settings.h"
#include "update/update_types.h"

namespace update {

// Whether the service is installed and running (service control); must be callable from any thread.
class IServiceStatus {
 public:
  virtual ~IServiceStatus() = default;
  virtual bool IsServiceRunning() = 0;
};

// Without a service manager to ask: the socket's answer decides alone.
class TSocketOnlyServiceStatus : public IServiceStatus {
 public:
  bool IsServiceRunning() override { return true; }
};

// What the interop needs of the tray form.
class ITrayForm {
 public:
  virtual ~ITrayForm() = default;
  virtual void UpdateStatus() = 0;
  virtual void Install_ClientNeedsUpdate(const std::string& aClientTempPath) = 0;
  virtual bool TryProxyDetect() = 0;
  virtual bool Install_Confirmation() = 0;
};

using TPostToInterface = std::function<void(std::function<void()>)>;

struct TInteropOptions {
  TUpdateConfig FConfig;
  TIPCEndpoint FEndpoint;  // default: ServiceEndpoint(FConfig)
  bool FEndpointGiven = false;
  TPeerCredentials FUser;  // this client's user and groups (default: this process)
  bool FUserGiven = false;
  int FPollIntervalMs = 1000;
  int FCheckTries = 3;
  int FCheckRetryMs = 5000;
  // Before an installation the text lookup switches to a copy of its library, afterwards (done or
  // failed) back.
  std::function<void()> FBeforeInstall;
  std::function<void()> FAfterInstall;
};

// The credentials of this process (user, group, supplementary groups).
TPeerCredentials OwnCredentials();

class TUpdateServiceInterop : public INotifierHost {
 public:
  TUpdateServiceInterop(TInteropOptions aOptions, ITrayForm& aForm, ITrayView& aView, TTextLookup aTexts,
                        TPostToInterface aPost, IServiceStatus& aServiceStatus);
  ~TUpdateServiceInterop() override;
  TUpdateServiceInterop(const TUpdateServiceInterop&) = delete;
  TUpdateServiceInterop& operator=(const TUpdateServiceInterop&) = delete;

  // Whether this client's user may make the request (the service's own access rule).
  bool MaySend(TUpdateRequest aRequest) const;
  // MaySend, and when not, the user is told whom the request needs.
  bool MayAsk(TUpdateRequest aRequest);

  bool Start_FileCheck();
  bool Start_Download();
  bool Start_DownloadForeground();
  bool Start_Install();
  bool Cancel_All();
  bool Cancel_StopDownload();
  bool Query_Status() { return SendNone(TUpdateRequest::Query_Status); }
  bool Query_ProgressDone() { return SendNone(TUpdateRequest::Query_ProgressDone); }
  bool Query_ProgressTotal() { return SendNone(TUpdateRequest::Query_ProgressTotal); }
  bool Query_BytesDone() { return SendNone(TUpdateRequest::Query_BytesDone); }
  bool Query_BytesTotal() { return SendNone(TUpdateRequest::Query_BytesTotal); }
  void Query_State() override { SendNone(TUpdateRequest::Query_State); }
  bool Query_Progress() { return SendNone(TUpdateRequest::Query_Progress); }
  bool Query_Job() { return SendNone(TUpdateRequest::Query_Job); }
  bool Set_DownloadForeground(bool aForeground);
  bool Set_Settings(const TUpdateSettings& aSettings);
  bool Set_ProxySettings(const TProxySettings& aProxy);
  bool Set_Job(const TUpdateJob& aJob);
  bool Set_IPAddress(const std::string& aAddress);
  bool Set_ProgramsParameter(const std::string& aPrograms);
  bool Stats_Prepare() { return SendNone(TUpdateRequest::Stats_Prepare); }
  bool Stats_CleanUp() { return SendNone(TUpdateRequest::Stats_CleanUp); }

  // Service running and its socket answering.
  bool IsServiceAvailable();
  // Now, or else in the background (up to FCheckTries tries FCheckRetryMs apart).
  void CheckServiceAvailable();
  bool CheckServiceRunning() const { return static_cast<bool>(fCheckService); }
  // Takes every message the polling thread handed over and handles it in order.
  void ProcessMessages();
  // Handles one message as if it had come from the service by connection aConnection (0: the one
  // the last message came by); the batch's status update follows in ProcessMessages.
  void HandleMessage(const TIPCMessage& aMessage, std::uint64_t aConnection = 0);
  // This tray's installation that has no answer yet: the tray keeps showing it under way while the
  // service, idle, is replaced (it stops, and runs again some seconds later), until the answer, the
  // notice of the service that runs next or that service's state tells how it ended.
  bool InstallAsked() const { return fInstallAsked.has_value(); }

  const TUpdateState& State() const { return fState; }
  const TUpdateProgress& Progress() const { return fProgress; }
  TUpdateProgress& Progress() { return fProgress; }
  const TUpdateJob& Job() const { return fJob; }
  const TUpdateSettings& Settings() const override { return fSettings; }
  void SetSettings(const TUpdateSettings& aSettings) { fSettings = aSettings; }
  // Whether the service said it is idle since the last call (a status or a progress record), even
  // when an error of the same batch then put the client's own action to usError.
  bool TakeIdleArrived() { return std::exchange(fIdleArrived, false); }
  bool CriticalError() const override { return fCriticalError; }
  void SetCriticalError(bool aCritical) override { fCriticalError = aCritical; }
  bool ProxyDetected() const { return fProxyDetected; }
  TUpdateNotifier& Notifier() { return *fNotify; }
  const TUpdateConfig& Config() const { return fOptions.FConfig; }
  bool Install_Confirmation() override { return fForm.Install_Confirmation(); }
  // Inside a batch of replies the tray is brought up to date once, after the whole batch.
  void UpdateTrayStatus() override {
    if (!fInBatch) fForm.UpdateStatus();
  }

 private:
  class TCheckServiceThread;
  bool SendNone(TUpdateRequest aRequest);
  bool SendFollowedByQueries(TUpdateRequest aRequest);
  bool StartAction(TUpdateRequest aRequest, TUpdateStatus aAction);
  bool Send(TUpdateRequest aRequest, const std::function<bool()>& aSend);
  void DoServiceAvailable();
  void CheckServiceThreadDone(bool aAvailable);
  void DoNoInternetConnection();
  void DoSendError(TUpdateIPCNode& aNode);
  void SetAction(TUpdateStatus aStatus) { fProgress.CurrentAction = aStatus; }
  void ErrorReply(void (TUpdateNotifier::*aEvent)());
  // Complete_Install or Error_Install, an answer or the notice of a replacement.
  void InstallReply(const TIPCMessage& aMessage);
  // aServiceKept: only the service's replacement failed; the release's other files are installed.
  void InstallEnded(bool aError, bool aServiceKept = false);
  // The state's end of this tray's installation, read on a connection to a service started after the
  // request went out (its notice ended before this tray came).
  void InstallEndFromState();
  // The poll thread found its connection made again: the service may have been started again.
  void DoConnectionRenewed();
  // How long a service this tray's installation replaces may be away before it counts as unavailable.
  std::chrono::milliseconds ReplacementWait() const;
  void PollLoop();
  void Post(std::function<void()> aAction);

  TInteropOptions fOptions;
  ITrayForm& fForm;
  ITrayView& fView;
  TTextLookup fTexts;
  TPostToInterface fPost;
  IServiceStatus& fServiceStatus;
  std::vector<gid_t> fOperatorGroups;

  std::unique_ptr<TUpdateIPCNode> fIPCNode;
  std::mutex fIPCMessagesLock;  // guards fIPCMessages
  std::vector<TIPCReceived> fIPCMessages;
  std::unique_ptr<TUpdateNotifier> fNotify;
  bool fProxyDetected = false;
  bool fCriticalError = false;
  bool fInBatch = false;
  bool fIdleArrived = false;
  std::uint64_t fConnection = 0;               // the connection the last message came by
  std::optional<std::uint64_t> fInstallAsked;  // the connection this tray's installation went out on
  std::chrono::system_clock::time_point fInstallAskedAt;            // and when
  std::optional<std::chrono::steady_clock::time_point> fAwayUntil;  // the service replaced may be away
  std::unique_ptr<TCheckServiceThread> fCheckService;
  TUpdateState fState;
  TUpdateProgress fProgress;
  TUpdateJob fJob;
  TUpdateSettings fSettings;

  // Tells posted calls whether this object still exists (checked on the interface thread).
  std::shared_ptr<int> fAlive = std::make_shared<int>(0);
  std::mutex fStopLock;
  std::condition_variable fStopSignal;
  bool fStopping = false;
  std::thread fIPCThread;
};

}  // namespace update
