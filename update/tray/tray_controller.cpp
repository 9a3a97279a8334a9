/*
 * Turns what the tray client hears about programs, the service and the user into requests to the
 * service and questions in the view. Command lines feed the program tracker and then
 * ProgramStarted or ProgramClosed, which weigh the interop's settings, state and progress before
 * they send a request or ask. The interop holds those three; this class adds who started the
 * client, whether an installation question is open, and the icon mode. The icon is worked out
 * afresh from all of these whenever UpdateStatus is called or the mode changes.
 */
#include "update/tray/tray_controller.h"

#include <algorithm>
#include <filesystem>

#include "update/machine_values.h"
#include "update/setup_manager.h"
#include "update/signature.h"

namespace update {

TTrayController::TTrayController(TTrayOptions aOptions, ITrayView& aView, TTextLookup aTexts,
                                 TPostToInterface aPost, IServiceStatus& aServiceStatus)
    : fOptions(std::move(aOptions)), fView(aView), fTexts(std::move(aTexts)) {
  // Built in the body, not in the initializer list, because it is given *this: by now each member
  // of the controller has been initialized.
  fInterop = std::make_unique<TUpdateServiceInterop>(fOptions.FInterop, *this, fView, fTexts,
                                                     std::move(aPost), aServiceStatus);
  // Looked up once, at construction; a key file added later doesn't clear fUpdatesOffKey in this
  // controller.
  if (!ReadUpdatePublicKey(fOptions.FInterop.FConfig))
    fUpdatesOffKey = (fOptions.FInterop.FConfig.MachineDir() / PublicKeyFileName).string();
}

void TTrayController::Start(std::string_view aCommandLine) {
  // Must be set before HandleCommandLine runs, since ProgramStarted and ProgramClosed read it to
  // choose a foreground download and to decide whether the client may close.
  fStartedByUser = ParseTrayCommand(aCommandLine).FStartedByUser;
  fView.SetTrayIconVisible(false);
  fInterop->CheckServiceAvailable();
  fTrayVisible = fInterop->Settings().TrayVisible;
  HandleCommandLine(aCommandLine);
  UpdateTrayIconVisibility();
  if (fStartedByUser) fView.ShowUpdateDialog();
}

void TTrayController::HandleCommandLine(std::string_view aCommandLine) {
  const TTrayCommand command = ParseTrayCommand(aCommandLine);
  if (command.FKind == TTrayCommandKind::tcStarted) {
    fProgramTracker.Add(command.FProgramPath);
    ProgramStarted(command.FIsMainProgram);
  } else if (command.FKind == TTrayCommandKind::tcClosed) {
    // The path goes before ProgramClosed counts what is left; otherwise the last program would
    // still count itself and the client would stay open.
    fProgramTracker.Remove(command.FProgramPath);
    ProgramClosed(command.FIsMainProgram);
  }
}

void TTrayController::UserStarted() {
  fStartedByUser = true;
  fView.ShowUpdateDialog();
}

// Takes at most one action, tried in the order install question, download, check. Once an
// installation is possible and aiOnProgramStart is set, the later branches are out, even if no
// question follows because a secondary program started or the dialog is open.
void TTrayController::ProgramStarted(bool aIsMainProgram) {
  auto& interop = *fInterop;
  if (interop.Progress().CurrentAction != TUpdateStatus::usIdle) return;
  const TUpdateSettings& settings = interop.Settings();
  if (interop.State().CanInstall() &&
      settings.AskInstall.Contains(TSettings_AskInstallOption::aiOnProgramStart)) {
    if (!aIsMainProgram || fView.UpdateDialogVisible()) return;
    // The program's window comes up first; the question follows without holding up this thread.
    fView.RunLater(fOptions.FProgramStartDelayMs, [this] {
      if (Install_Confirmation()) fView.ShowUpdateDialog();
    });
  } else if (interop.State().CanDownload() &&
             settings.AllowDownload == TSettings_AllowDownload::adAutoWhileProgramRunning) {
    if (fStartedByUser)
      interop.Start_DownloadForeground();
    else
      interop.Start_Download();
  } else if (settings.AllowCheckForUpdates == TSettings_AllowCheckForUpdates::acAutoOnProgramStart &&
             settings.CheckForUpdatesIntervalExpired(ReadLastUpdateCheck(interop.Config()), Now())) {
    interop.Start_FileCheck();
  }
}

bool TTrayController::DownloadRunning() const {
  const TUpdateStateItem& download = fInterop->State().fDownload;
  // An EndTime of 0 means still running; any positive value means ended, with or without an error.
  return download.IsStarted() && !(download.EndTime > 0);
}

// Works in two steps: the end of the main program may bring the install question, even while other
// programs run; only when no tracked program is left is a program-bound download stopped and the
// client closed.
void TTrayController::ProgramClosed(bool aIsMainProgram) {
  auto& interop = *fInterop;
  const TUpdateSettings& settings = interop.Settings();
  bool closing = !fStartedByUser;
  if (interop.Progress().CurrentAction == TUpdateStatus::usIdle && interop.State().CanInstall() &&
      settings.AskInstall.Contains(TSettings_AskInstallOption::aiOnProgramEnd) && aIsMainProgram) {
    if (!fView.UpdateDialogVisible() && Install_Confirmation()) {
      fView.ShowUpdateDialog();
      // The dialog now shows the installation just started, so the client has to stay.
      closing = false;
    }
  }
  if (fProgramTracker.GetCountAll() > 0) return;
  if (settings.AllowDownload == TSettings_AllowDownload::adAutoWhileProgramRunning && DownloadRunning())
    interop.Cancel_StopDownload();
  if (closing && !settings.ClientAutoStart && !settings.ClientAutoStartRequired()) fView.CloseClient();
}

bool TTrayController::Install_Confirmation() {
  // A second call while the question is still open, for example from ProgramClosed, gets false
  // instead of a second question.
  if (fInstallConfirmPending) return false;
  fInstallConfirmPending = true;
  bool started = false;
  if (fView.AskInstall() && Install_ClosePrograms()) {
    Install_Start();
    started = true;
  }
  fInstallConfirmPending = false;
  return started;
}

// Each round asks anew which tracked programs still run, and returns true without a question when
// there are none.
bool TTrayController::Install_ClosePrograms() {
  for (;;) {
    std::vector<std::string> paths;
    fProgramTracker.GetAllPaths(paths);
    std::vector<std::string> names;
    for (const auto& path : paths) {
      // A tracked program can have ended without its closing command line, so the list alone
      // doesn't prove that it runs.
      if (!fOptions.FIsProgramRunning(path)) continue;
      std::string name = GetProgramDisplayName(path);
      name.erase(0, name.find_first_not_of(" \t"));
      // For " Foo " the first erase leaves "Foo " and this one cuts from index 3. A blank name is
      // already empty here: npos + 1 wraps to 0, which is a valid position.
      name.erase(name.find_last_not_of(" \t") + 1);
      names.push_back(name);
    }
    if (names.empty()) return true;
    std::sort(names.begin(), names.end());
    // unique drops only neighbouring duplicates, hence the sort: B, A, B becomes A, B, B and then
    // A, B.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string text = fTexts(tray_text::ProgramsMustEnd) + "\n";
    for (const auto& name : names) text += " - " + name + "\n";
    text += "\n" + fTexts(tray_text::CloseProgramsAndOK);
    switch (fView.AskClosePrograms(text)) {
      case TCloseProgramsAnswer::cpOK:
        // Continues the outer loop, so OK leads to another look at the running programs, while
        // cpClosed below is accepted without one.
        continue;
      case TCloseProgramsAnswer::cpCancel:
        return false;
      case TCloseProgramsAnswer::cpClosed:
        return true;
    }
  }
}

void TTrayController::Install_ClientNeedsUpdate(const std::string& aClientTempPath) {
  std::error_code error;
  if (aClientTempPath.empty() || !std::filesystem::is_regular_file(aClientTempPath, error)) return;
  // Each argument goes to the updater as it is; nothing passes through a shell.
  std::vector<std::string> arguments{"-client", LongPathName(fOptions.FOwnExePath), aClientTempPath};
  if (fStartedByUser) arguments.emplace_back("-user");
  // The client closes only if the updater did start; after a failed start it keeps running.
  if (fView.StartProgram(GetUpdaterExePath(fInterop->Config()), arguments)) fView.CloseClient();
}

bool TTrayController::TryProxyDetect() {
  const TProxySettings current = LoadProxySettings(fInterop->Config());
  const auto detected = DetectSystemProxy(current, fOptions.FSystemProxy());
  return detected && fInterop->Set_ProxySettings(*detected);
}

void TTrayController::UpdateStatus() {
  UpdateTrayIconVisibility();
  if (fView.UpdateDialogVisible()) fView.UpdateDialogStatus();
}

bool TTrayController::IconVisible(TSettings_TrayVisible aMode, const TUpdateProgress& aProgress,
                                  const TUpdateState& aState, bool aErrorToSee) {
  const TUpdateStatus action = aProgress.CurrentAction;
  // Comes before the mode is looked at, so an unseen error shows the icon even under tvOnActivity
  // while the service is idle.
  if (aErrorToSee && aMode != TSettings_TrayVisible::tvNever) return true;
  switch (aMode) {
    case TSettings_TrayVisible::tvAlways:
      return true;
    case TSettings_TrayVisible::tvOnActivity:
      return action != TUpdateStatus::usIdle;
    case TSettings_TrayVisible::tvOnUserInteractionRequired:
      // An update that waits for the user shows the icon; once its download or installation has
      // started, that item no longer counts.
      return action == TUpdateStatus::usIdle && ((aState.CanDownload() && !aState.fDownload.IsStarted()) ||
                                                 (aState.CanInstall() && !aState.fInstall.IsStarted()));
    case TSettings_TrayVisible::tvOnError:
      return IsErrorStatus(action);
    case TSettings_TrayVisible::tvNever:
      return false;
  }
  return false;
}

void TTrayController::UpdateTrayIconVisibility() {
  TUpdateNotifier& notifier = fInterop->Notifier();
  // The error is seen in the open dialog; a new action of the service leaves it behind, unless the
  // service's state still holds a failed installation (its own checks keep a release that failed).
  const TUpdateStatus action = fInterop->Progress().CurrentAction;
  if (action != TUpdateStatus::usIdle && !IsErrorStatus(action)) notifier.ActionStarted();
  const TUpdateStateItem& install = fInterop->State().fInstall;
  const bool installFailed = install.EndTime > 0 && install.Error;
  // Must precede IconVisible, which reads ErrorToSee: an error marked as seen here no longer holds
  // the icon up in this same pass.
  if (fView.UpdateDialogVisible() || (notifier.ActionSinceError() && !installFailed)) notifier.ErrorSeen();
  const bool visible =
      IconVisible(fTrayVisible, fInterop->Progress(), fInterop->State(), notifier.ErrorToSee());
  fView.SetTrayIconVisible(visible);
  // Follows SetTrayIconVisible because a balloon held back while the icon was hidden can be shown
  // only now.
  if (visible) notifier.TrayIconShown();
}

void TTrayController::SetTrayVisible(TSettings_TrayVisible aValue) {
  if (aValue == fTrayVisible) return;
  fTrayVisible = aValue;
  UpdateTrayIconVisibility();
}

bool TTrayController::MayChangeOptions() const {
  return fInterop->MaySend(TUpdateRequest::Set_Settings);
}

void TTrayController::LoadOptions(TUpdateSettings& aSettings, TProxySettings& aProxy) {
  aSettings = LoadSettings(fInterop->Config(), true);
  // The interop gets the freshly loaded settings too, so its later decisions match what the dialog
  // shows.
  fInterop->SetSettings(aSettings);
  SetTrayVisible(aSettings.TrayVisible);
  fInterop->Notifier().SetNotificationStyle(aSettings.NotificationStyle);
  aProxy = LoadProxySettings(fInterop->Config());
}

void TTrayController::SaveOptions(const TUpdateSettings& aSettings, const TProxySettings& aProxy) {
  // A user who may not change the options keeps what the service has; the dialog is read-only then.
  if (!MayChangeOptions()) return;
  // Compared with the stored file, so an OK without a proxy change sends no proxy request.
  if (!(LoadProxySettings(fInterop->Config()) == aProxy)) fInterop->Set_ProxySettings(aProxy);
  fInterop->SetSettings(aSettings);
  fInterop->Set_Settings(aSettings);
  SetTrayVisible(aSettings.TrayVisible);
  fInterop->Notifier().SetNotificationStyle(aSettings.NotificationStyle);
  // Every OK puts the service back on the installation's own server and programs.
  TUpdateJob job;
  job.Reset(fInterop->Config());
  fInterop->Set_Job(job);
}

}  // namespace update
