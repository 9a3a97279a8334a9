#include "update/tray/service_interop.h"

#include <unistd.h>

#include <chrono>

#include "update/setup_manager.h"
#include "update/signature.h"

namespace update {

namespace {

std::int32_t Code(TUpdateRequest aRequest) {
  return static_cast<std::int32_t>(aRequest);
}

}  // namespace

TPeerCredentials OwnCredentials() {
  TPeerCredentials own;
  own.FPid = ::getpid();
  own.FUid = ::getuid();
  own.FGid = ::getgid();
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    own.FGroups.resize(static_cast<std::size_t>(count));
    const int read = ::getgroups(count, own.FGroups.data());
    own.FGroups.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
  }
  return own;
}

// Retries the reachability test off the interface thread; the result is posted back.
class TUpdateServiceInterop::TCheckServiceThread {
 public:
  TCheckServiceThread(TUpdateServiceInterop& aOwner) : fOwner(aOwner) {
    fThread = std::thread([this] { Execute(); });
  }
  ~TCheckServiceThread() {
    {
      std::lock_guard lock(fLock);
      fTerminated = true;
    }
    fSignal.notify_all();
    fThread.join();
  }

 private:
  void Execute() {
    bool available = false;
    for (int i = 0; i < fOwner.fOptions.FCheckTries && !Terminated(); ++i) {
      if (fOwner.fServiceStatus.IsServiceRunning() &&
          TUpdateIPCNode::CheckForServer(fOwner.fOptions.FEndpoint)) {
        available = true;
        break;
      }
      std::unique_lock lock(fLock);
      fSignal.wait_for(lock, std::chrono::milliseconds(fOwner.fOptions.FCheckRetryMs),
                       [this] { return fTerminated; });
    }
    if (Terminated()) return;
    fOwner.Post([&owner = fOwner, available] { owner.CheckServiceThreadDone(available); });
  }
  bool Terminated() {
    std::lock_guard lock(fLock);
    return fTerminated;
  }

  TUpdateServiceInterop& fOwner;
  std::mutex fLock;
  std::condition_variable fSignal;
  bool fTerminated = false;
  std::thread fThread;
};

TUpdateServiceInterop::TUpdateServiceInterop(TInteropOptions aOptions, ITrayForm& aForm, ITrayView& aView,
                                             TTextLookup aTexts, TPostToInterface aPost,
                                             IServiceStatus& aServiceStatus)
    : fOptions(std::move(aOptions)),
      fForm(aForm),
      fView(aView),
      fTexts(std::move(aTexts)),
      fPost(std::move(aPost)),
      fServiceStatus(aServiceStatus) {
  if (!fOptions.FEndpointGiven) fOptions.FEndpoint = ServiceEndpoint(fOptions.FConfig);
  if (!fOptions.FUserGiven) fOptions.FUser = OwnCredentials();
  fOperatorGroups = fOptions.FConfig.OperatorGroupIds();
  fIPCNode = std::make_unique<TUpdateIPCNode>(std::string(ClientNodeName), false, fOptions.FEndpoint);
  fIPCNode->SetDefaultRecipient(std::string(ServiceNodeName));
  fIPCNode->SetRaiseExceptionsOnSend(false);
  fIPCNode->OnSendError = [this](TUpdateIPCNode& aNode) { DoSendError(aNode); };
  fSettings = LoadSettings(fOptions.FConfig, true);
  fNotify = std::make_unique<TUpdateNotifier>(*this, fView, fTexts, fSettings.NotificationStyle);
  if (!ReadUpdatePublicKey(fOptions.FConfig))
    fNotify->SetUpdatesOff((fOptions.FConfig.MachineDir() / PublicKeyFileName).string());
  fJob.Reset(fOptions.FConfig);
  fIPCThread = std::thread([this] { PollLoop(); });
}

TUpdateServiceInterop::~TUpdateServiceInterop() {
  fCheckService.reset();
  {
    std::lock_guard lock(fStopLock);
    fStopping = true;
  }
  fStopSignal.notify_all();
  fIPCThread.join();
  fIPCNode->OnSendError = nullptr;
}

void TUpdateServiceInterop::Post(std::function<void()> aAction) {
  std::weak_ptr<int> alive = fAlive;
  fPost([alive, action = std::move(aAction)] {
    if (alive.lock()) action();
  });
}

// Polls the node; what arrived joins the shared list only when the interface thread is not
// reading it, so this thread never waits on it and the order of the messages is kept.
void TUpdateServiceInterop::PollLoop() {
  std::vector<TIPCReceived> local;
  std::uint64_t connection = fIPCNode->ClientConnection();
  for (;;) {
    {
      std::lock_guard lock(fStopLock);
      if (fStopping) return;
    }
    fIPCNode->GetMessages(local);
    // Made again (the service was started again, or came after this tray): told before what it brings.
    if (const std::uint64_t now = fIPCNode->ClientConnection(); now != connection) {
      connection = now;
      Post([this] { DoConnectionRenewed(); });
    }
    if (local.empty()) {
      std::unique_lock lock(fStopLock);
      fStopSignal.wait_for(lock, std::chrono::milliseconds(fOptions.FPollIntervalMs),
                           [this] { return fStopping; });
      continue;
    }
    std::unique_lock shared(fIPCMessagesLock, std::try_to_lock);
    if (!shared.owns_lock()) {
      std::this_thread::yield();
      continue;
    }
    for (auto& received : local) fIPCMessages.push_back(std::move(received));
    shared.unlock();
    local.clear();
    Post([this] { ProcessMessages(); });
  }
}

bool TUpdateServiceInterop::MaySend(TUpdateRequest aRequest) const {
  return IsRequestAllowed(Code(aRequest), fOptions.FUser, fOperatorGroups);
}

bool TUpdateServiceInterop::MayAsk(TUpdateRequest aRequest) {
  if (MaySend(aRequest)) return true;
  fNotify->Error_AccessDenied(RequestAccess(Code(aRequest)));
  return false;
}

bool TUpdateServiceInterop::Send(TUpdateRequest aRequest, const std::function<bool()>& aSend) {
  if (!MaySend(aRequest)) return false;
  return aSend();
}

bool TUpdateServiceInterop::SendNone(TUpdateRequest aRequest) {
  return Send(aRequest, [&] { return fIPCNode->SendNone(Code(aRequest)); });
}

bool TUpdateServiceInterop::SendFollowedByQueries(TUpdateRequest aRequest) {
  const bool sent = SendNone(aRequest);
  Query_State();
  Query_Progress();
  return sent;
}

bool TUpdateServiceInterop::StartAction(TUpdateRequest aRequest, TUpdateStatus aAction) {
  const bool sent = SendNone(aRequest);
  // The action asked for ends what the tray last heard (a failed check's error): a reply that
  // answers an earlier query and arrives alone, before the service's own status, must not turn the
  // dialog back to the error page it just left. The progress asked next says what really runs.
  if (sent) SetAction(aAction);
  Query_State();
  Query_Progress();
  return sent;
}

bool TUpdateServiceInterop::Start_FileCheck() {
  return StartAction(TUpdateRequest::Start_FileCheck, TUpdateStatus::usFileChecking);
}
bool TUpdateServiceInterop::Start_Download() {
  return StartAction(TUpdateRequest::Start_Download, TUpdateStatus::usDownloading);
}
bool TUpdateServiceInterop::Start_DownloadForeground() {
  return StartAction(TUpdateRequest::Start_DownloadForeground, TUpdateStatus::usDownloading);
}
bool TUpdateServiceInterop::Cancel_All() {
  return SendFollowedByQueries(TUpdateRequest::Cancel_All);
}
bool TUpdateServiceInterop::Cancel_StopDownload() {
  return SendFollowedByQueries(TUpdateRequest::Cancel_StopDownload);
}

bool TUpdateServiceInterop::Start_Install() {
  if (MaySend(TUpdateRequest::Start_Install) && fOptions.FBeforeInstall) fOptions.FBeforeInstall();
  const bool sent = SendNone(TUpdateRequest::Start_Install);
  if (sent) {
    fInstallAsked = fIPCNode->SentConnection();
    fInstallAskedAt = std::chrono::system_clock::now();
    SetAction(TUpdateStatus::usInstalling);
  }
  Query_State();
  Query_Progress();
  return sent;
}

bool TUpdateServiceInterop::Set_DownloadForeground(bool aForeground) {
  const auto request = TUpdateRequest::Set_DownloadForeground;
  return Send(request, [&] { return fIPCNode->SendByte(Code(request), aForeground ? 1 : 0); });
}

bool TUpdateServiceInterop::Set_Settings(const TUpdateSettings& aSettings) {
  const auto request = TUpdateRequest::Set_Settings;
  return Send(request, [&] { return fIPCNode->SendJSON(Code(request), aSettings.SaveToJson(false)); });
}

bool TUpdateServiceInterop::Set_ProxySettings(const TProxySettings& aProxy) {
  const auto request = TUpdateRequest::Set_ProxySettings;
  return Send(request, [&] {
    // The texts travel under the message key over the service's own socket (proxy_settings.h).
    return fIPCNode->SendJSON(Code(request), aProxy.SaveToJson(ProxyMessageKey, false));
  });
}

bool TUpdateServiceInterop::Set_Job(const TUpdateJob& aJob) {
  const auto request = TUpdateRequest::Set_Job;
  return Send(request, [&] { return fIPCNode->SendJSON(Code(request), aJob.SaveToJson(false)); });
}

bool TUpdateServiceInterop::Set_IPAddress(const std::string& aAddress) {
  const auto request = TUpdateRequest::Set_IPAddress;
  return Send(request, [&] { return fIPCNode->SendText(Code(request), aAddress); });
}

bool TUpdateServiceInterop::Set_ProgramsParameter(const std::string& aPrograms) {
  const auto request = TUpdateRequest::Set_ProgramsParameter;
  return Send(request, [&] { return fIPCNode->SendText(Code(request), aPrograms); });
}

bool TUpdateServiceInterop::IsServiceAvailable() {
  return fServiceStatus.IsServiceRunning() && TUpdateIPCNode::CheckForServer(fOptions.FEndpoint);
}

void TUpdateServiceInterop::CheckServiceAvailable() {
  if (IsServiceAvailable()) {
    DoServiceAvailable();
    return;
  }
  if (!fCheckService) fCheckService = std::make_unique<TCheckServiceThread>(*this);
}

void TUpdateServiceInterop::CheckServiceThreadDone(bool aAvailable) {
  fCheckService.reset();
  // The thread's last try may be older than a service that answers now (one that was replaced).
  if (aAvailable || IsServiceAvailable()) {
    DoServiceAvailable();
    return;
  }
  // A service this tray's installation replaces is away for a while: not unavailable yet.
  if (fInstallAsked) {
    const auto now = std::chrono::steady_clock::now();
    if (!fAwayUntil) fAwayUntil = now + ReplacementWait();
    if (now < *fAwayUntil) {
      std::weak_ptr<int> alive = fAlive;
      fView.RunLater(fOptions.FCheckRetryMs, [this, alive] {
        if (alive.lock() && !fCheckService) CheckServiceAvailable();
      });
      return;
    }
  }
  SetAction(TUpdateStatus::usErrorTransient);
  fNotify->Error_ServiceUnavailable();
  fNotify->ProgressChanged();
  // The service may come later (a tray that starts at logon often comes first): it is looked for
  // again, so the options and the dialog come back once it answers.
  std::weak_ptr<int> alive = fAlive;
  fView.RunLater(fOptions.FCheckRetryMs, [this, alive] {
    if (alive.lock() && !fCheckService) CheckServiceAvailable();
  });
}

std::chrono::milliseconds TUpdateServiceInterop::ReplacementWait() const {
  // The updater waits up to its stop wait for each of: the stop, the new service's start, its
  // health, the stop of a new one that failed, and the start of the old one put back.
  return std::chrono::milliseconds(5LL * fOptions.FConfig.FServiceStopWaitMs) + std::chrono::seconds(10);
}

void TUpdateServiceInterop::DoConnectionRenewed() {
  // A service that was unavailable answers again.
  if (fProgress.CurrentAction == TUpdateStatus::usErrorTransient) return DoServiceAvailable();
  fAwayUntil.reset();
  fIPCNode->SetSendMessages(true);
  // A service started again (after a replacement, a restart or a pause) knows what happened meanwhile;
  // the notice of a replacement, if any, comes before the answer.
  Query_State();
  if (!fInstallAsked) return;
  // An installation the service that runs now says nothing of (it was cut off, its end was never
  // saved) is not shown under way for ever.
  const std::uint64_t asked = *fInstallAsked;
  std::weak_ptr<int> alive = fAlive;
  fView.RunLater(static_cast<int>(ReplacementWait().count()), [this, alive, asked] {
    if (!alive.lock() || fInstallAsked != asked || fConnection <= asked) return;
    fInstallAsked.reset();
    Query_Progress();
  });
}

void TUpdateServiceInterop::DoServiceAvailable() {
  fAwayUntil.reset();
  fIPCNode->SetSendMessages(true);
  if (fProgress.CurrentAction == TUpdateStatus::usErrorTransient) SetAction(TUpdateStatus::usIdle);
  Query_State();
  Query_Progress();
  Query_Job();
  fNotify->ServiceAvailable();
}

void TUpdateServiceInterop::DoSendError(TUpdateIPCNode& aNode) {
  const bool reachable = TUpdateIPCNode::CheckForServer(fOptions.FEndpoint);
  aNode.SetSendMessages(reachable);
  if (!reachable) fNotify->Error_ServiceUnavailable();
}

void TUpdateServiceInterop::DoNoInternetConnection() {
  fNotify->Error_NoInternetConnection();
  SetAction(TUpdateStatus::usError);
  fNotify->ProgressChanged();
  if (fProxyDetected) return;
  fProxyDetected = true;
  if (fForm.TryProxyDetect()) Start_FileCheck();
}

void TUpdateServiceInterop::ErrorReply(void (TUpdateNotifier::*aEvent)()) {
  (fNotify.get()->*aEvent)();
  SetAction(TUpdateStatus::usError);
  fNotify->ProgressChanged();
}

void TUpdateServiceInterop::ProcessMessages() {
  std::vector<TIPCReceived> batch;
  {
    std::lock_guard lock(fIPCMessagesLock);
    batch.swap(fIPCMessages);
  }
  if (batch.empty()) return;
  fInBatch = true;
  for (const auto& received : batch) HandleMessage(received.FMessage, received.FConnection);
  fInBatch = false;
  fForm.UpdateStatus();
}

void TUpdateServiceInterop::InstallEnded(bool aError, bool aServiceKept) {
  fInstallAsked.reset();
  fAwayUntil.reset();
  if (aError) {
    ErrorReply(aServiceKept ? &TUpdateNotifier::Error_InstallServiceKept : &TUpdateNotifier::Error_Install);
  } else {
    if (fProgress.CurrentAction == TUpdateStatus::usInstalling) SetAction(TUpdateStatus::usIdle);
    fNotify->Complete_Install();
  }
  // The installation ends the library copy, done or failed: the next one copies the user's library
  // again, not the default one.
  if (fOptions.FAfterInstall) fOptions.FAfterInstall();
}

void TUpdateServiceInterop::InstallReply(const TIPCMessage& aMessage) {
  const bool error = aMessage.MessageType == static_cast<std::int32_t>(TUpdateReply::Error_Install);
  if (IsReplacementNotice(aMessage)) {
    if (fInstallAsked) {
      // Told by a service started while this tray's installation was out, the notice is its answer;
      // told before, it is an earlier replacement's, and the answer comes after it.
      if (fConnection > *fInstallAsked) InstallEnded(error, IsServiceKept(aMessage));
      return;
    }
    // News of a replacement this tray did not ask for; the state says what it left.
    if (error)
      ErrorReply(&TUpdateNotifier::Error_InstallServiceKept);
    else
      fNotify->Complete_Install();
    Query_State();
    return;
  }
  InstallEnded(error, IsServiceKept(aMessage));
  Query_State();
}

void TUpdateServiceInterop::InstallEndFromState() {
  if (!fInstallAsked || fConnection <= *fInstallAsked) return;
  // The installation's end, or that of the service replacement it came to: the latter stays when
  // another action began in the new service before this tray reached it.
  if (const std::optional<bool> error = InstallEndedSince(fState, fInstallAskedAt))
    InstallEnded(*error,
                 *error && fState.fServiceReplacement.Error && fState.fServiceReplacement.EndTime > 0);
}

void TUpdateServiceInterop::HandleMessage(const TIPCMessage& aMessage, std::uint64_t aConnection) {
  if (aConnection != 0) fConnection = aConnection;
  const std::string_view data = aMessage.Data;
  switch (static_cast<TUpdateReply>(aMessage.MessageType)) {
    case TUpdateReply::Complete_FileCheck:
      fNotify->Complete_FileCheck();
      // A check ends (also one the service started itself): what it found is in the state.
      Query_State();
      break;
    case TUpdateReply::Complete_Download:
      fNotify->Complete_Download();
      break;
    case TUpdateReply::UpdateDownloadable:
      fNotify->UpdateDownloadable();
      break;
    case TUpdateReply::NoUpdateDownloadable:
      fNotify->NoUpdateDownloadable();
      break;
    case TUpdateReply::UpdateInstallable:
      fNotify->UpdateInstallable();
      break;
    case TUpdateReply::Complete_Install:
    case TUpdateReply::Error_Install:
      InstallReply(aMessage);
      break;
    case TUpdateReply::Signal_Status: {
      const std::uint8_t value = PayloadByte(data);
      // A value outside the enumeration is outside input and changes nothing.
      if (value <= static_cast<std::uint8_t>(TUpdateStatus::usErrorTransient))
        SetAction(static_cast<TUpdateStatus>(value));
      if (value == static_cast<std::uint8_t>(TUpdateStatus::usIdle)) {
        fIdleArrived = true;
        // Idle before its answer: the service replaces itself next, the installation goes on.
        if (fInstallAsked) SetAction(TUpdateStatus::usInstalling);
      }
      fNotify->ProgressChanged();
      break;
    }
    case TUpdateReply::Signal_FilesDone:
      fProgress.FilesDone = PayloadInt32(data);
      fNotify->ProgressChanged();
      break;
    case TUpdateReply::Signal_FilesTotal:
      fProgress.FilesTotal = PayloadInt32(data);
      fNotify->ProgressChanged();
      break;
    case TUpdateReply::Signal_BytesDone:
      fProgress.BytesDone = PayloadInt32(data);
      fNotify->ProgressChanged();
      break;
    case TUpdateReply::Signal_BytesTotal:
      fProgress.BytesTotal = PayloadInt32(data);
      fNotify->ProgressChanged();
      break;
    case TUpdateReply::Signal_ClientNeedsUpdate:
      fForm.Install_ClientNeedsUpdate(PayloadText(data));
      break;
    case TUpdateReply::Error_Busy:
      // Busy with another action, the service did not take this tray's installation (the progress
      // asked after it tells what runs).
      fInstallAsked.reset();
      fNotify->Error_Busy();
      break;
    case TUpdateReply::Error_AccessDenied:
      if (PayloadInt32(data) == Code(TUpdateRequest::Start_Install)) fInstallAsked.reset();
      fNotify->Error_AccessDenied(RequestAccess(PayloadInt32(data)));
      break;
    case TUpdateReply::Error_FileCheck:
      ErrorReply(&TUpdateNotifier::Error_FileCheck);
      Query_State();
      break;
    case TUpdateReply::Error_Download:
      ErrorReply(&TUpdateNotifier::Error_Download);
      break;
    case TUpdateReply::Error_BITSUnavailabe:
      ErrorReply(&TUpdateNotifier::Error_BITSUnavailabe);
      break;
    case TUpdateReply::Error_BITSVersion:
      ErrorReply(&TUpdateNotifier::Error_BITSVersion);
      break;
    case TUpdateReply::Error_ProxyAuthRequired:
      ErrorReply(&TUpdateNotifier::Error_ProxyAuthRequired);
      break;
    case TUpdateReply::Error_NoInternetConnection:
      DoNoInternetConnection();
      break;
    // The records come as UTF-16 text, like every text the service sends.
    case TUpdateReply::Reply_State:
      fState.LoadFromJson(PayloadText(data));
      InstallEndFromState();
      fNotify->StateChanged();
      break;
    case TUpdateReply::Reply_Progress:
      fProgress.LoadFromJson(PayloadText(data));
      if (fProgress.CurrentAction == TUpdateStatus::usIdle) fIdleArrived = true;
      if (fInstallAsked && fProgress.CurrentAction == TUpdateStatus::usIdle)
        SetAction(TUpdateStatus::usInstalling);
      if (fCriticalError && fProgress.CurrentAction == TUpdateStatus::usIdle)
        SetAction(TUpdateStatus::usError);
      fNotify->ProgressChanged();
      break;
    case TUpdateReply::Reply_Job:
      fJob.LoadFromJson(PayloadText(data), fOptions.FConfig);
      break;
    default:
      break;
  }
}

}  // namespace update
