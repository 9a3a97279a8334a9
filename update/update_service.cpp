#include "update/update_service.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/service_control.h"
#include "update/installer.h"
#include "update/login_groups.h"
#include "update/machine_values.h"
#include "update/proxy_settings.h"
#include "update/subordinate_ids.h"
#include "update/update_error.h"
#include "update/versions_file.h"

namespace update {

namespace {

using TSteady = std::chrono::steady_clock;
using TSystem = std::chrono::system_clock;

std::int32_t Code(TUpdateReply aReply) {
  return static_cast<std::int32_t>(aReply);
}

// "+TQMVUpdateSvc.<name>" on entry and "-TQMVUpdateSvc.<name>" on every exit.
class TLogScope {
 public:
  TLogScope(TServiceLog& aLog, std::string_view aName) : FLog(aLog), FName(aName) {
    FLog.LogLine("+TQMVUpdateSvc." + FName);
  }
  ~TLogScope() { FLog.LogLine("-TQMVUpdateSvc." + FName); }
  TLogScope(const TLogScope&) = delete;
  TLogScope& operator=(const TLogScope&) = delete;

 private:
  TServiceLog& FLog;
  std::string FName;
};

// The byte signals carry 32 bits, which the tray client reads as they are; a count beyond them is
// sent as the largest one (2 GiB - 1) rather than wrapping into a negative or small number. The
// whole 64-bit values travel in the progress record (Query_Progress).
std::int32_t ByteCountSignal(std::int64_t aBytes) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(aBytes, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string ServiceFileVersion(const TUpdateConfig& aConfig, const std::string& aPath) {
  const auto version = TVersionsFile(aConfig.InstallDir()).Find(aPath);
  return version ? FileVersionToString(*version) : std::string(DOVETTA_PACKAGE_VERSION);
}

TMerovanInchesUpdateSvc::TMerovanInchesUpdateSvc(TUpdateConfig aConfig, std::string aServicePath)
    : FConfig(std::move(aConfig)),
      FServicePath(std::move(aServicePath)),
      FLog(FConfig.LogDir()),
      FAnchor(std::make_shared<TMerovanInchesUpdateSvc*>(this)) {
  // ServiceCreate
  TimerOff();
  FLog.InitLogs();
  const std::string stars(100, '*');
  FLog.LogLine("+TQMVUpdateSvc.Create\r\n" + stars + "\r\n\r\n" + stars + "\r\n\r\n");
  // Nothing in a root others may change is read, not even the versions file.
  const bool rootSafe = InstallRootSafe(FConfig.InstallDir(), &FLog);
  const auto version = [&](const std::string& aPath) {
    return rootSafe ? ServiceFileVersion(FConfig, aPath) : std::string("(not read)");
  };
  FLog.LogLine("\t" + FServicePath + " v" + version(FServicePath));
  const std::string client = ClientExePath(FConfig).string();
  FLog.LogLine("\t" + client + " v" + version(client));
  FLog.LogLine("\tInstallDir = " + FConfig.InstallDir().string());
  FLog.LogLine("-TQMVUpdateSvc.Create");
}

TMerovanInchesUpdateSvc::~TMerovanInchesUpdateSvc() {
  TLogScope scope(FLog, "Destroy");
  TimerOff();
  Cleanup();
  FAnchor.reset();
}

void TMerovanInchesUpdateSvc::Post(std::function<void()> aCall) {
  {
    std::lock_guard lock(FQueueLock);
    // A call posted by the work of a request runs for that request's user (its lines count against
    // that user's share of the log); one the service's own work posts runs as the service's.
    FQueue.push_back(CarryRequester([anchor = std::weak_ptr(FAnchor), call = std::move(aCall)] {
      if (anchor.lock()) call();
    }));
  }
  FQueueWake.notify_all();
}

void TMerovanInchesUpdateSvc::Init() {
  TLogScope scope(FLog, "Init");
  try {
    TimerOff();
    fSettings = LoadSettings(FConfig, false);
    // The tray client starts at logon unless the settings turn it off; a fresh installation has no
    // entry yet, and the options dialog reads its hidden box from the entry.
    if (fSettings.ClientAutoStart) {
      TUpdateSettings entry = fSettings;
      entry.ClientAutoStartFromRegistry(FConfig);
      if (!entry.ClientAutoStart) {
        entry.ClientAutoStart = true;
        entry.ClientAutoStartToRegistry(FConfig);
        LogLine(entry.ClientAutoStart ? "\tClient autostart entry written"
                                      : "\tError: the client autostart entry cannot be written");
      }
    }
    fCurrentStatus = TUpdateStatus::usIdle;
    fLastIntervalCheck.reset();
    fCleanedUp = false;
    std::error_code ignored;
    MakeFolders(FConfig.RuntimeDir().parent_path(), 0755, ignored);
    // An install a killed service left half done is finished (or thrown away) before anything else.
    if (std::filesystem::is_directory(FConfig.InstallDir(), ignored) &&
        !RecoverInterruptedInstall(FConfig.InstallDir(), FConfig.DataDir(), &FLog))
      LogLine("\tAn interrupted install could not be finished: " + FConfig.InstallDir().string());
    // A folder another user owns or may write could have the socket swapped under the service.
    if (!PrepareRuntimeDir(FConfig))
      throw EUpdateError("Runtime folder refused (another user's, or others may write it), no socket made: " +
                         FConfig.RuntimeDir().string());
    fIPCNode = std::make_unique<TUpdateIPCNode>(std::string(ServiceNodeName), true, ServiceEndpoint(FConfig));
    fIPCNode->SetDefaultRecipient(std::string(ClientNodeName));
    fIPCNode->SetRaiseExceptionsOnSend(false);
    // The uids of one user's namespaces are that user; operators keep room of their own. A peer's
    // groups are its login user's in the group database, never the gids its process carries (which
    // a namespace chooses); a namespace's uid is no login user and has none.
    auto subordinate = std::make_shared<TSubordinateIds>(FConfig.SubordinateUidsFile(), FLog.AsLogLine());
    auto loginGroups = std::make_shared<TLoginGroups>();
    fIPCNode->SetConnectionRules([subordinate](uid_t aUid) { return subordinate->UserOf(aUid); },
                                 [this](const TPeerCredentials& aPeer) {
                                   const auto& groups = OperatorGroups();
                                   return std::any_of(groups.begin(), groups.end(),
                                                      [&](gid_t aGroup) { return aPeer.InGroup(aGroup); });
                                 },
                                 // The peer's login user is known by then: one look at the ranges.
                                 [loginGroups](const TPeerCredentials& aPeer) {
                                   return aPeer.User() != aPeer.FUid ? std::vector<gid_t>{}
                                                                     : loginGroups->GroupsOf(aPeer.FUid);
                                 });
    fManager = std::make_unique<TUpdateManager>(
        FConfig, FLog, [this](std::function<void()> aCall) { Post(std::move(aCall)); }, FServicePath);
    fManager->OnProgressTotal = [this] { Signal_FilesTotal(); };
    fManager->OnError = [this](TUpdateError aError) { Signal_Error(aError); };
    fManager->OnClientNeedsUpdate = [this](const std::string& aPath) { Signal_ClientNeedsUpdate(aPath); };
    fManager->ClientRunning = [this](const std::string& aPath) { return ClientRunning(aPath); };
    fManager->OnServiceReplaceFailed = [this] {
      if (fIPCNode) fIPCNode->SendByte(Code(TUpdateReply::Error_Install), ServiceKeptMark);
    };
    // An installation that replaced the service is said done or failed by the service that runs now.
    const auto notice = [](TUpdateReply aReply) {
      return TPendingNotice{aReply, TSteady::now() + PendingNoticeTime, {}};
    };
    switch (fManager->TakeServiceReplacement()) {
      case TUpdateManager::TServiceReplacement::srReplaced:
        fPendingNotice = notice(TUpdateReply::Complete_Install);
        break;
      case TUpdateManager::TServiceReplacement::srRolledBack:
        fPendingNotice = notice(TUpdateReply::Error_Install);
        break;
      case TUpdateManager::TServiceReplacement::srNone:
        break;
    }
    AutoStart();
  } catch (const std::exception& error) {
    FLog.LogError(error.what());
  }
}

void TMerovanInchesUpdateSvc::Cleanup() {
  if (fCleanedUp) return;
  TLogScope scope(FLog, "Cleanup");
  try {
    fCleanedUp = true;
    TimerOff();
    // The manager stops its work (a running download is kept for the next start) and saves the state.
    fManager.reset();
    fIPCNode.reset();
    // The next node counts its connections from 1 again: none of them was told the notice yet.
    if (fPendingNotice) fPendingNotice->FTold.clear();
  } catch (const std::exception& error) {
    FLog.LogError(error.what());
  }
}

void TMerovanInchesUpdateSvc::AutoStart() {
  TLogScope scope(FLog, "AutoStart");
  bool previousJob = false;
  bool resumed = false;
  fManager->TryResumePreviousDownload(previousJob, resumed);
  if (previousJob) {
    LogLine("\tInformation about previous Job found");
    if (resumed) {
      LogLine("\tPrevious job resumed");
      fPendingNotice.reset();
      fCurrentStatus = TUpdateStatus::usDownloading;
      fManager->OnDownload_Done = [this](bool aError, bool aCanInstall, bool aAgain) {
        DoOnResumedDownload_Done(aError, aCanInstall, aAgain);
      };
    } else {
      LogLine("\tPrevious job not resumed");
      LogLine("\tDelayed auto FileCheck enabled (Resume)");
      fAutoStartDownload = true;
      EnableAutoStartTimer();
    }
    return;
  }
  TUpdateState state;
  state.LoadFromFile(FConfig);
  const bool pending =
      state.CanDownload() || state.fDownload.IsStarted() || state.CanInstall() || state.fInstall.IsStarted();
  if (!state.fFileCheck.IsFinished() || !pending) {
    if (fSettings.AllowCheckForUpdates == TSettings_AllowCheckForUpdates::acAutoOnSystemStart &&
        fSettings.CheckForUpdatesIntervalExpired(ReadLastUpdateCheck(FConfig),
                                                 std::chrono::system_clock::now())) {
      LogLine("\tDelayed auto FileCheck enabled (Interval)");
      EnableAutoStartTimer();
    }
  } else {
    LogLine("\tDelayed auto FileCheck enabled (Resume)");
    EnableAutoStartTimer();
  }
}

void TMerovanInchesUpdateSvc::EnableAutoStartTimer() {
  TLogScope scope(FLog, "EnableAutoStartTimer");
  FTimerDue = TSteady::now() + std::chrono::milliseconds(FConfig.FServiceStartDelayMs);
}

void TMerovanInchesUpdateSvc::tmrDelayTimer() {
  TLogScope scope(FLog, "tmrDelayTimer");
  TimerOff();
  if (fManager && !fManager->Busy()) fManager->SetOfferRefusedService(false);
  Start_FileCheck();
}

void TMerovanInchesUpdateSvc::CheckInterval() {
  if (TimerEnabled() || fCurrentStatus != TUpdateStatus::usIdle || !fManager ||
      fSettings.AllowCheckForUpdates != TSettings_AllowCheckForUpdates::acAutoOnSystemStart)
    return;
  const auto now = std::chrono::system_clock::now();
  // The first look comes one interval after the last check (a check just made at the start is not
  // followed by another at once); the rule is then looked at once per interval.
  if (!fLastIntervalCheck) fLastIntervalCheck = ReadLastUpdateCheck(FConfig).value_or(TSystem::time_point{});
  // A time ahead of the clock (one that was moved ahead) would hold the look off until it came.
  if (*fLastIntervalCheck > now) fLastIntervalCheck = TSystem::time_point{};
  if (now - *fLastIntervalCheck <= std::chrono::milliseconds(FConfig.FServiceIntervalCheckMs)) return;
  fLastIntervalCheck = now;
  if (fSettings.CheckForUpdatesIntervalExpired(ReadLastUpdateCheck(FConfig), now)) {
    LogLine("\tCheckForUpdates Interval triggered");
    if (!fManager->Busy()) fManager->SetOfferRefusedService(false);
    Start_FileCheck();
  }
}

bool TMerovanInchesUpdateSvc::IsAutoDownload() const {
  return fSettings.AllowDownload == TSettings_AllowDownload::adAutoAlways || fAutoStartDownload;
}

void TMerovanInchesUpdateSvc::ServiceExecute(const std::atomic<bool>& aTerminated) {
  std::atomic<TServiceControl> none{TServiceControl::scNone};
  ServiceExecute(aTerminated, none);
}

void TMerovanInchesUpdateSvc::ProcessControlRequest(std::atomic<TServiceControl>& aControl) {
  switch (aControl.exchange(TServiceControl::scNone)) {
    case TServiceControl::scPause:
      if (fPaused) return;
      fPaused = true;
      ServicePause();
      break;
    case TServiceControl::scContinue:
      if (!fPaused) return;
      fPaused = false;
      ServiceContinue();
      break;
    case TServiceControl::scNone:
      break;
  }
}

void TMerovanInchesUpdateSvc::ServiceExecute(const std::atomic<bool>& aTerminated,
                                             std::atomic<TServiceControl>& aControl) {
  TLogScope scope(FLog, "Execute");
  std::vector<TIPCReceived> messages;
  fEndedByError = false;
  try {
    while (!aTerminated) {
      ProcessControlRequest(aControl);
      RunPosted();
      if (FTimerDue && TSteady::now() >= *FTimerDue) tmrDelayTimer();
      messages.clear();
      const bool received = fIPCNode && fIPCNode->GetMessages(messages);
      // Also in a round busy with requests: a flood of them does not keep the notice from a tray.
      SendPendingNotice();
      LogRefusedConnections();
      if (received) {
        for (const TIPCReceived& message : messages) {
          if (aTerminated) break;
          // What a request makes the service log counts against its (login) user's share of the log.
          const TServiceLog::TRequestScope requester(FLog, message.FSender.User());
          ProcessMessage(message);
        }
        continue;
      }
      CheckInterval();
      WaitForWork();
    }
  } catch (const std::exception& error) {
    // The process ends with a failure, so its supervisor starts it again.
    fEndedByError = true;
    FLog.LogError(error.what());
  } catch (...) {
    fEndedByError = true;
    FLog.LogError("The service's loop ended by an unknown exception");
  }
}

void TMerovanInchesUpdateSvc::LogRefusedConnections() {
  if (!fIPCNode) return;
  FRefusedConnections += fIPCNode->TakeRefusedConnections();
  const auto now = TSteady::now();
  if (FRefusedConnections == 0 || (FRefusedLogged && now - *FRefusedLogged < std::chrono::minutes(1))) return;
  FLog.LogSecurityEvent("\tConnections refused (no room left for their user): " +
                        std::to_string(FRefusedConnections));
  FRefusedConnections = 0;
  FRefusedLogged = now;
}

void TMerovanInchesUpdateSvc::RunPosted() {
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard lock(FQueueLock);
      if (FQueue.empty()) return;
      call = std::move(FQueue.front());
      FQueue.pop_front();
    }
    call();
  }
}

void TMerovanInchesUpdateSvc::WaitForWork() {
  // A posted call wakes the loop at once; requests are looked for once per poll interval.
  auto until = TSteady::now() + std::chrono::milliseconds(FConfig.FServicePollMs);
  if (FTimerDue && *FTimerDue < until) until = *FTimerDue;
  std::unique_lock lock(FQueueLock);
  FQueueWake.wait_until(lock, until, [this] { return !FQueue.empty(); });
}

void TMerovanInchesUpdateSvc::ProcessMessage(const TIPCReceived& aMessage) {
  const TUpdateStatus before = fCurrentStatus;
  try {
    if (!fIPCNode || !fManager) return;
    // Operator rights follow the group database as it is now, not as it was when the connection was
    // opened: the asker's groups are looked up again for each request that needs them (a uid just
    // refused has its refusal kept a few seconds, so a flood of refused requests asks once).
    std::optional<TIPCReceived> current;
    if (RequestAccess(aMessage.FMessage.MessageType) == TRequestAccess::raOperate &&
        !aMessage.FSender.IsRoot()) {
      current = aMessage;
      current->FSender.FGroups = aMessage.FSender.User() != aMessage.FSender.FUid
                                     ? std::vector<gid_t>{}
                                     : FOperatorLookup.GroupsOf(aMessage.FSender.FUid, OperatorGroups());
      current->FSender.FGid = static_cast<gid_t>(-1);
    }
    if (!fIPCNode->AdmitRequest(current ? *current : aMessage, OperatorGroups(),
                                [this](const std::string& aLine) { FLog.LogSecurityEvent(aLine); }))
      return;
    // What a request sets off reaches the asker's user and root; a query's answer only the asker.
    struct TAudience {
      TUpdateIPCNode& Node;
      ~TAudience() { Node.SetBroadcastAudience(std::nullopt); }
    } audience{*fIPCNode};
    fIPCNode->SetBroadcastAudience(aMessage.FSender.FUid);
    // A refusal of this request answers its asker alone (no other client takes it for its own).
    fRequest = &aMessage;
    struct TAsked {
      const TIPCReceived*& Request;
      ~TAsked() { Request = nullptr; }
    } asked{fRequest};
    const auto request = static_cast<TUpdateRequest>(aMessage.FMessage.MessageType);
    const bool handled = StartOrCancel(request) || AnswerQuery(aMessage, request) ||
                         ApplySetting(request, aMessage.FMessage.Data, before);
    // A change is answered once it is in force, to its asker alone.
    if (handled && IsSetRequest(aMessage.FMessage.MessageType))
      fIPCNode->Reply(aMessage, Code(TUpdateReply::Reply_Set), Int32Payload(aMessage.FMessage.MessageType));
    // The statistics requests are known and ask for nothing here.
    if (!handled && request != TUpdateRequest::Stats_Prepare && request != TUpdateRequest::Stats_CleanUp)
      LogLine("\tUnknown MessageType " + std::to_string(aMessage.FMessage.MessageType));
    if (fCurrentStatus != before) Signal_Status();
  } catch (const std::exception& error) {
    FLog.LogError(error.what());
    Signal_Status();
  }
}

bool TMerovanInchesUpdateSvc::StartOrCancel(TUpdateRequest aRequest) {
  switch (aRequest) {
    case TUpdateRequest::Start_FileCheck:
    case TUpdateRequest::Start_FileCheckAndDownload:
      fAutoStartDownload = aRequest == TUpdateRequest::Start_FileCheckAndDownload;
      // A user who asks for a check is offered even a release whose service did not start before.
      if (!fManager->Busy()) fManager->SetOfferRefusedService(true);
      Start_FileCheck();
      return true;
    case TUpdateRequest::Start_Download:
    case TUpdateRequest::Start_DownloadForeground:
      fAutoStartDownload = false;
      fManager->SetForegroundDownload(aRequest == TUpdateRequest::Start_DownloadForeground);
      Start_Download();
      return true;
    case TUpdateRequest::Start_Install:
      Start_Install();
      return true;
    case TUpdateRequest::Cancel_All:
      CancelAll();
      return true;
    case TUpdateRequest::Cancel_StopDownload:
      fManager->Cancel_KeepFiles();
      fCurrentStatus = TUpdateStatus::usIdle;
      return true;
    default:
      return false;
  }
}

bool TMerovanInchesUpdateSvc::AnswerQuery(const TIPCReceived& aMessage, TUpdateRequest aRequest) {
  const auto reply = [&](TUpdateReply aReply, std::string_view aPayload) {
    fIPCNode->Reply(aMessage, Code(aReply), aPayload);
  };
  switch (aRequest) {
    case TUpdateRequest::Query_Status:
      reply(TUpdateReply::Signal_Status, BytePayload(static_cast<std::uint8_t>(fCurrentStatus)));
      return true;
    case TUpdateRequest::Query_ProgressDone:
      reply(TUpdateReply::Signal_FilesDone, Int32Payload(fManager->GetFilesDone(fCurrentStatus)));
      return true;
    case TUpdateRequest::Query_ProgressTotal:
      reply(TUpdateReply::Signal_FilesTotal, Int32Payload(fManager->GetFilesTotal(fCurrentStatus)));
      return true;
    case TUpdateRequest::Query_BytesDone:
      reply(TUpdateReply::Signal_BytesDone,
            Int32Payload(ByteCountSignal(fManager->GetBytesDone(fCurrentStatus))));
      return true;
    case TUpdateRequest::Query_BytesTotal:
      reply(TUpdateReply::Signal_BytesTotal,
            Int32Payload(ByteCountSignal(fManager->GetBytesTotal(fCurrentStatus))));
      return true;
    case TUpdateRequest::Query_State:
      reply(TUpdateReply::Reply_State, TextPayload(fManager->State().SaveToJson(false)));
      return true;
    case TUpdateRequest::Query_Progress: {
      TUpdateProgress progress;
      fManager->GetProgress(fCurrentStatus, progress);
      reply(TUpdateReply::Reply_Progress, TextPayload(progress.SaveToJson()));
      return true;
    }
    case TUpdateRequest::Query_Job:
      reply(TUpdateReply::Reply_Job, TextPayload(fManager->GetUpdateJob().SaveToJson(false)));
      return true;
    default:
      return false;
  }
}

bool TMerovanInchesUpdateSvc::ApplySetting(TUpdateRequest aRequest, const std::string& aData,
                                           TUpdateStatus aBefore) {
  switch (aRequest) {
    case TUpdateRequest::Set_ProgramsParameter:
      fManager->SetPrograms(PayloadText(aData));
      return true;
    case TUpdateRequest::Set_IPAddress:
      fManager->SetIPAddress(PayloadText(aData));
      return true;
    case TUpdateRequest::Set_DownloadForeground:
      fManager->SetForegroundDownload(PayloadByte(aData) != 0);
      return true;
    case TUpdateRequest::Set_Settings:
      fSettings.LoadFromJson(PayloadText(aData));
      SaveSettings(FConfig, fSettings, true);
      return true;
    case TUpdateRequest::Set_ProxySettings: {
      if (aBefore == TUpdateStatus::usFileChecking) fCurrentStatus = TUpdateStatus::usIdle;
      TProxySettings proxy;
      proxy.LoadFromJson(PayloadText(aData), ProxyMessageKey);
      fManager->UpdateProxySettings(proxy);
      std::fill(proxy.Password.begin(), proxy.Password.end(), '\0');
      return true;
    }
    case TUpdateRequest::Set_Job: {
      TUpdateJob job;
      job.LoadFromJson(PayloadText(aData), FConfig);
      fManager->SetUpdateJob(job);
      SaveUpdateJob(FConfig, fManager->GetUpdateJob());
      return true;
    }
    default:
      return false;
  }
}

const std::vector<gid_t>& TMerovanInchesUpdateSvc::OperatorGroups() {
  // A group lookup may ask a directory server; a flood of requests must not ask it once each.
  const auto now = TSteady::now();
  if (!FOperatorGroupsRead || now - *FOperatorGroupsRead >= OperatorGroupsLookupInterval) {
    std::vector<std::string> unresolved;
    FOperatorGroupIds = FConfig.OperatorGroupIds(&unresolved);
    FOperatorGroupsRead = now;
    // Said when it changes: a group that cannot be resolved refuses its members without a word else.
    if (unresolved != FOperatorGroupsUnresolved) {
      for (const std::string& name : unresolved)
        FLog.LogSecurityEvent("\tOperators' group not resolved, its members have no operator rights: " +
                              name);
      FOperatorGroupsUnresolved = std::move(unresolved);
    }
  }
  return FOperatorGroupIds;
}

void TMerovanInchesUpdateSvc::CancelAll() {
  TLogScope scope(FLog, "CancelAll");
  fManager->Cancel_User();
  fCurrentStatus = TUpdateStatus::usIdle;
}

void TMerovanInchesUpdateSvc::StartAction(const char* aName, TUpdateStatus aStatus,
                                          bool (TUpdateManager::*aStart)(), TUpdateReply aError) {
  TLogScope scope(FLog, aName);
  TimerOff();
  if (!fManager) return;
  if (fManager->Busy()) {
    LogLine("\tError: Busy");
    Refuse(TUpdateReply::Error_Busy);
    return;
  }
  // What a replacement came to is old news once another action begins: a client that connects later
  // learns that action's outcome, not the replacement's.
  fPendingNotice.reset();
  fCurrentStatus = aStatus;
  if (!((*fManager).*aStart)()) {
    LogLine("\tError: Could not start");
    fCurrentStatus = TUpdateStatus::usIdle;
    // A client's start refused by the manager is that client's answer; the service's own start
    // (a timer, an automatic download) is told to every tray as its events are.
    if (fRequest)
      Refuse(aError);
    else
      Send(aError);
  }
  Signals();
}

void TMerovanInchesUpdateSvc::Start_FileCheck() {
  if (fManager)
    fManager->OnFileCheck_Done = [this](bool aError, bool aCanDownload, bool aCanInstall) {
      DoOnFileCHeck_Done(aError, aCanDownload, aCanInstall);
    };
  StartAction("Start_FileCheck", TUpdateStatus::usFileChecking, &TUpdateManager::FileCheck_Start,
              TUpdateReply::Error_FileCheck);
}

void TMerovanInchesUpdateSvc::Start_Download() {
  // A check that downloaded (a check and download, an automatic download) left nothing to fetch: the
  // download the client asks for is done, and it is told so rather than that none could start.
  if (fRequest && fIPCNode && fManager && !fManager->Busy() && !fManager->State().CanDownload() &&
      fManager->State().CanInstall()) {
    TLogScope scope(FLog, "Start_Download");
    LogLine("\tNothing left to download: the update is installable");
    fIPCNode->Reply(*fRequest, Code(TUpdateReply::Complete_Download));
    fIPCNode->Reply(*fRequest, Code(TUpdateReply::UpdateInstallable));
    return;
  }
  if (fManager && !fManager->Busy())
    fManager->OnDownload_Done = [this](bool aError, bool aCanInstall, bool aAgain) {
      DoOnDownload_Done(aError, aCanInstall, aAgain);
    };
  StartAction("Start_Download", TUpdateStatus::usDownloading, &TUpdateManager::Download_Start,
              TUpdateReply::Error_Download);
}

void TMerovanInchesUpdateSvc::Start_Install() {
  if (fManager) fManager->OnInstall_Done = [this](bool aError) { DoOnInstall_Done(aError); };
  StartAction("Start_Install", TUpdateStatus::usInstalling, &TUpdateManager::Install_Start,
              TUpdateReply::Error_Install);
}

void TMerovanInchesUpdateSvc::DoOnFileCHeck_Done(bool aError, bool aCanDownload, bool aCanInstall) {
  TLogScope scope(FLog, "DoOnFileCHeck_Done");
  fManager->OnFileCheck_Done = nullptr;
  fCurrentStatus = TUpdateStatus::usIdle;
  if (aError) {
    LogLine("\tError");
    Signals();
    Send(TUpdateReply::Error_FileCheck);
    return;
  }
  LogLine("\tSuccess");
  Signals();
  Send(TUpdateReply::Complete_FileCheck);
  if (aCanDownload) {
    LogLine("\tUpdateDownloadable");
    Send(TUpdateReply::UpdateDownloadable);
    if (IsAutoDownload()) Start_Download();
  } else if (aCanInstall) {
    LogLine("\tUpdateInstallable");
    Send(TUpdateReply::UpdateInstallable);
  } else {
    LogLine("\tNoUpdateDownloadable");
    Send(TUpdateReply::NoUpdateDownloadable);
  }
}

void TMerovanInchesUpdateSvc::DoOnDownload_Done(bool aError, bool aCanInstall, bool aMustDownloadAgain) {
  TLogScope scope(FLog, "DoOnDownload_Done");
  fManager->OnDownload_Done = nullptr;
  fCurrentStatus = TUpdateStatus::usIdle;
  if (aError) {
    LogLine("\tError");
    Signals();
    Send(TUpdateReply::Error_Download);
    return;
  }
  LogLine("\tSuccess");
  if (aCanInstall) {
    LogLine("\tUpdateInstallable");
    Signals();
    Send(TUpdateReply::Complete_Download);
    Send(TUpdateReply::UpdateInstallable);
  } else if (aMustDownloadAgain) {
    LogLine("\tMustDownloadAgain");
    fAutoStartDownload = true;
    Start_FileCheck();
  } else {
    LogLine("\tNoUpdateInstallable");
    Signals();
  }
}

void TMerovanInchesUpdateSvc::DoOnInstall_Done(bool aError) {
  TLogScope scope(FLog, "DoOnInstall_Done");
  fManager->OnInstall_Done = nullptr;
  LogLine(aError ? "\tError" : "\tSuccess");
  fCurrentStatus = TUpdateStatus::usIdle;
  Signals();
  // The new service says whether it runs; this one is about to be stopped for it.
  if (!aError && fManager->ServiceReplacePending()) return LogLine("\tThe service is replaced next");
  Send(aError ? TUpdateReply::Error_Install : TUpdateReply::Complete_Install);
}

void TMerovanInchesUpdateSvc::SendPendingNotice() {
  if (!fPendingNotice || !fIPCNode) return;
  if (TSteady::now() >= fPendingNotice->FUntil) return fPendingNotice.reset();
  const std::string tray(ClientNodeName);
  const std::vector<std::uint64_t> open = fIPCNode->ConnectionsOf(tray);
  // Closed connections are forgotten: their ids never come again.
  std::erase_if(fPendingNotice->FTold, [&](std::uint64_t aConnection) {
    return std::find(open.begin(), open.end(), aConnection) == open.end();
  });
  for (const std::uint64_t connection : open)
    if (!fPendingNotice->FTold.contains(connection) &&
        fIPCNode->SendTo(connection, tray, Code(fPendingNotice->FReply), BytePayload(ReplacementNoticeMark)))
      fPendingNotice->FTold.insert(connection);
}

void TMerovanInchesUpdateSvc::DoOnResumedDownload_Done(bool aError, bool aCanInstall,
                                                       bool aMustDownloadAgain) {
  if (aError) return DoOnDownload_Done(aError, aCanInstall, aMustDownloadAgain);
  TLogScope scope(FLog, "DoOnResumedDownload_Done");
  fManager->OnDownload_Done = nullptr;
  LogLine("\tSuccess");
  fCurrentStatus = TUpdateStatus::usIdle;
  Signals();
  // The resumed files are checked against the server's scripts before anything is installed.
  Start_FileCheck();
}

void TMerovanInchesUpdateSvc::Signals() {
  Signal_Status();
  Signal_FilesDone();
  Signal_FilesTotal();
}

void TMerovanInchesUpdateSvc::Send(TUpdateReply aReply) {
  if (fIPCNode) fIPCNode->SendNone(Code(aReply));
}

void TMerovanInchesUpdateSvc::Refuse(TUpdateReply aReply) {
  // The service's own start that meets a busy manager concerns no client.
  if (fIPCNode && fRequest)
    fIPCNode->Reply(*fRequest, Code(aReply), Int32Payload(fRequest->FMessage.MessageType));
}

void TMerovanInchesUpdateSvc::Signal_Status() {
  if (fIPCNode)
    fIPCNode->SendByte(Code(TUpdateReply::Signal_Status), static_cast<std::uint8_t>(fCurrentStatus));
}

void TMerovanInchesUpdateSvc::Signal_FilesDone() {
  if (fIPCNode && fManager)
    fIPCNode->SendInteger(Code(TUpdateReply::Signal_FilesDone), fManager->GetFilesDone(fCurrentStatus));
}

void TMerovanInchesUpdateSvc::Signal_FilesTotal() {
  if (fIPCNode && fManager)
    fIPCNode->SendInteger(Code(TUpdateReply::Signal_FilesTotal), fManager->GetFilesTotal(fCurrentStatus));
}

void TMerovanInchesUpdateSvc::Signal_BytesDone() {
  if (fIPCNode && fManager)
    fIPCNode->SendInteger(Code(TUpdateReply::Signal_BytesDone),
                          ByteCountSignal(fManager->GetBytesDone(fCurrentStatus)));
}

void TMerovanInchesUpdateSvc::Signal_BytesTotal() {
  if (fIPCNode && fManager)
    fIPCNode->SendInteger(Code(TUpdateReply::Signal_BytesTotal),
                          ByteCountSignal(fManager->GetBytesTotal(fCurrentStatus)));
}

void TMerovanInchesUpdateSvc::Signal_Error(TUpdateError aErrorType) {
  TLogScope scope(FLog, "Signal_Error");
  switch (aErrorType) {
    case TUpdateError::ueNoInternetConnection:
      Send(TUpdateReply::Error_NoInternetConnection);
      break;
    case TUpdateError::ueBITSUnavailabe:
      Send(TUpdateReply::Error_BITSUnavailabe);
      break;
    case TUpdateError::ueBITSVersion:
      Send(TUpdateReply::Error_BITSVersion);
      break;
    case TUpdateError::ueProxyAuthRequired:
      Send(TUpdateReply::Error_ProxyAuthRequired);
      break;
    default:
      break;
  }
}

void TMerovanInchesUpdateSvc::Signal_ClientNeedsUpdate(const std::string& aPath) {
  TLogScope scope(FLog, "Signal_ClientNeedsUpdate");
  if (!fIPCNode) return;
  {
    std::lock_guard lock(FToldTraysLock);
    FToldTrays.clear();
    for (const std::uint64_t connection : fIPCNode->ConnectionsOf(std::string(ClientNodeName)))
      if (const auto peer = fIPCNode->PeerOf(connection)) FToldTrays.push_back({connection, peer->FPid});
  }
  fIPCNode->SendText(Code(TUpdateReply::Signal_ClientNeedsUpdate), aPath);
}

bool TMerovanInchesUpdateSvc::ClientRunning(const std::string& aClientPath) {
  if (platform::IsProgramRunning(aClientPath)) return true;
  std::vector<TToldTray> told;
  {
    std::lock_guard lock(FToldTraysLock);
    told = FToldTrays;
  }
  if (told.empty() || !fIPCNode) return false;
  const std::vector<std::uint64_t> open = fIPCNode->ConnectionsOf(std::string(ClientNodeName));
  const std::string clientName = std::filesystem::path(aClientPath).filename().string().substr(0, 15);
  for (const TToldTray& tray : told) {
    if (std::find(open.begin(), open.end(), tray.FConnection) == open.end()) continue;
    // A client this service can see running another program (update-ctl, a test) is no tray; one it
    // cannot see at all is taken for one while its connection is open.
    const auto name = platform::ProcessCommandName(tray.FPid);
    if (!name || *name == clientName) return true;
  }
  return false;
}

}  // namespace update
