// The update service: owns the service's message node and the update manager, turns the clients'
// requests into manager actions, reports every change of status and progress back to the tray
// client's node, starts a check on its own after a start and by interval, and logs every step.
// One event loop runs everything: requests, the manager's completion handlers (posted by its
// workers) and the delayed-check timer, one at a time, so no request meets the manager half-way
// through a handler. Every wait comes from the configuration (start delay, interval look, poll).
// Requests are admitted by the sender's credentials before they act (ipc_node.h). A query is
// answered over the asker's connection only, and so is the refusal of a start (busy, or nothing to
// start); what a request sets off at once (a status change) goes to the trays of the asker's user and
// root; the service's own events (a
// check, download or install that ends, a new tray client) go to every tray.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "update/ipc_node.h"
#include "update/login_groups.h"
#include "update/service_log.h"
#include "update/update_config.h"
#include "update/update_manager.h"
#include "update/update_settings.h"
#include "update/update_types.h"

namespace update {

// A request of the service manager, handled by the loop at its next round.
enum class TServiceControl { scNone, scPause, scContinue };

class TMerovanInchesUpdateSvc {
 public:
  // aServicePath: the service's own executable (its version is logged; an update sets it aside).
  TMerovanInchesUpdateSvc(TUpdateConfig aConfig, std::string aServicePath);
  ~TMerovanInchesUpdateSvc();
  TMerovanInchesUpdateSvc(const TMerovanInchesUpdateSvc&) = delete;
  TMerovanInchesUpdateSvc& operator=(const TMerovanInchesUpdateSvc&) = delete;

  // The service framework's events: start and continue initialise, pause and stop clean up.
  void ServiceStart() { Init(); }
  void ServiceContinue() { Init(); }
  void ServicePause() { Cleanup(); }
  void ServiceStop() { Cleanup(); }
  // The loop: runs until aTerminated is set (from any thread or a signal handler). aControl (set
  // from anywhere, a signal handler included) pauses the service, which then gives up its socket
  // and manager, or lets a paused one continue; the loop takes each request at its next round.
  void ServiceExecute(const std::atomic<bool>& aTerminated);
  void ServiceExecute(const std::atomic<bool>& aTerminated, std::atomic<TServiceControl>& aControl);
  bool Paused() const { return fPaused; }
  // Whether the last loop ended by an exception (the process then exits with a failure).
  bool EndedByError() const { return fEndedByError; }

  // Runs aCall on the loop's thread, later; may be called from any thread.
  void Post(std::function<void()> aCall);
  // On the loop's thread, or while no loop runs.
  TUpdateStatus CurrentStatus() const { return fCurrentStatus; }
  bool TimerEnabled() const { return FTimerDue.has_value(); }
  TServiceLog& Log() { return FLog; }

  void Init();
  void Cleanup();
  // Admits one request and hands it to the step below that knows it.
  void ProcessMessage(const TIPCReceived& aMessage);

 private:
  // Each answers whether it knew the request.
  bool StartOrCancel(TUpdateRequest aRequest);
  bool AnswerQuery(const TIPCReceived& aMessage, TUpdateRequest aRequest);
  // aBefore: the status before the request came.
  bool ApplySetting(TUpdateRequest aRequest, const std::string& aData, TUpdateStatus aBefore);
  void LogLine(const std::string& aLine) { FLog.LogLine(aLine); }
  void ProcessControlRequest(std::atomic<TServiceControl>& aControl);
  // The operators' group ids, looked up again at most once per OperatorGroupsLookupInterval.
  const std::vector<gid_t>& OperatorGroups();
  void AutoStart();
  void EnableAutoStartTimer();
  void TimerOff() { FTimerDue.reset(); }
  void tmrDelayTimer();
  void CheckInterval();
  bool IsAutoDownload() const;
  void CancelAll();
  void Start_FileCheck();
  void Start_Download();
  void Start_Install();
  void StartAction(const char* aName, TUpdateStatus aStatus, bool (TUpdateManager::*aStart)(),
                   TUpdateReply aError);
  void DoOnFileCHeck_Done(bool aError, bool aCanDownload, bool aCanInstall);
  void DoOnDownload_Done(bool aError, bool aCanInstall, bool aMustDownloadAgain);
  void DoOnInstall_Done(bool aError);
  void DoOnResumedDownload_Done(bool aError, bool aCanInstall, bool aMustDownloadAgain);
  void Signals();
  void Signal_Status();
  void Signal_FilesDone();
  void Signal_FilesTotal();
  void Signal_BytesDone();
  void Signal_BytesTotal();
  void Signal_Error(TUpdateError aErrorType);
  void Signal_ClientNeedsUpdate(const std::string& aPath);
  // Whether an old tray client told of its replacement still runs (asked from the manager's wait
  // thread): a process of its executable this service may see, or a tray connection told that is still
  // open and whose peer is not seen to run another program. A confined service may not trace other
  // users' processes, and under ProtectProc=invisible does not even see them: their connections still
  // name them.
  bool ClientRunning(const std::string& aClientPath);
  void Send(TUpdateReply aReply);
  // The refusal of the request being handled (busy, or refused by the manager), to its asker
  // alone, naming the request; nothing outside a request.
  void Refuse(TUpdateReply aReply);
  // What a replacement of the service's executable came to: told to every tray (and update-ctl)
  // that connects within PendingNoticeTime of the start and before another action begins, each
  // connection once, so no client's connection takes it from the others; marked as that notice
  // (ReplacementNoticeMark), so no client takes it for the answer to a request of its own.
  void SendPendingNotice();
  void RunPosted();
  void WaitForWork();
  // Connections refused for want of room, as a security event at most once a minute.
  void LogRefusedConnections();

  TUpdateConfig FConfig;
  std::string FServicePath;
  TServiceLog FLog;
  TUpdateStatus fCurrentStatus = TUpdateStatus::usIdle;
  std::unique_ptr<TUpdateIPCNode> fIPCNode;
  std::unique_ptr<TUpdateManager> fManager;
  const TIPCReceived* fRequest = nullptr;  // the request ProcessMessage handles now
  TUpdateSettings fSettings;
  bool fAutoStartDownload = false;
  struct TPendingNotice {
    TUpdateReply FReply;
    std::chrono::steady_clock::time_point FUntil;
    std::set<std::uint64_t> FTold;  // the open connections told already
  };
  static constexpr std::chrono::minutes PendingNoticeTime{10};
  std::optional<TPendingNotice> fPendingNotice;
  std::optional<std::chrono::system_clock::time_point> fLastIntervalCheck;
  bool fPaused = false;
  bool fCleanedUp = true;
  bool fEndedByError = false;
  std::uint64_t FRefusedConnections = 0;
  std::optional<std::chrono::steady_clock::time_point> FRefusedLogged;
  std::optional<std::chrono::steady_clock::time_point> FTimerDue;  // the delay timer, when on
  static constexpr std::chrono::seconds OperatorGroupsLookupInterval{10};
  // The asker's login groups for a request that needs operator rights (a refusal kept a while).
  TOperatorGroupsLookup FOperatorLookup;
  std::vector<gid_t> FOperatorGroupIds;
  std::vector<std::string> FOperatorGroupsUnresolved;  // as last logged
  std::optional<std::chrono::steady_clock::time_point> FOperatorGroupsRead;

  struct TToldTray {
    std::uint64_t FConnection = 0;
    pid_t FPid = 0;
  };
  std::mutex FToldTraysLock;
  std::vector<TToldTray> FToldTrays;  // the tray connections told of the last client replacement

  std::mutex FQueueLock;
  std::condition_variable FQueueWake;
  std::deque<std::function<void()>> FQueue;
  // Posted calls of a manager that is gone are dropped.
  std::shared_ptr<TMerovanInchesUpdateSvc*> FAnchor;
};

// The version of an installed file as "major.minor.release.build" from the versions file of the
// installation; a file it does not list no release replaced, so it is the package's, and the
// package's version answers (the changelog's, as "1.1.0").
std::string ServiceFileVersion(const TUpdateConfig& aConfig, const std::string& aPath);

}  // namespace update
