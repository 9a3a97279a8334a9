// The tray client's behaviour without its forms: what a command line (its own or a later start's)
// asks, the programs of the product that run, when to ask for an installation or start a check or
// download, the tray icon's visibility rule, the installation's questions, the hand-over to the
// service updater when the client itself is replaced, the system proxy tried once per run, and the
// options the dialog loads and sends.
// Threads: the interface thread only (the interop posts its results there).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "update/proxy_settings.h"
#include "update/tray/command_line.h"
#include "update/tray/proxy_detect.h"
#include "update/tray/service_interop.h"

namespace update {

struct TTrayOptions {
  TInteropOptions FInterop;
  std::string FOwnExePath;  // this program, handed to the service updater
  int FProgramStartDelayMs = 2000;
  std::function<bool(const std::string& aPath)> FIsProgramRunning = IsProgramRunning;
  std::function<TSystemProxyConfig()> FSystemProxy = [] { return GetSystemProxyConfig(); };
  std::function<TTimePoint()> FNow = [] { return std::chrono::system_clock::now(); };
};

class TTrayController : public ITrayForm {
 public:
  TTrayController(TTrayOptions aOptions, ITrayView& aView, TTextLookup aTexts, TPostToInterface aPost,
                  IServiceStatus& aServiceStatus);

  // The start after the forms exist: reachability, the visibility mode, the own command line, the
  // icon, and the update dialog when the user started the client.
  void Start(std::string_view aCommandLine);
  void HandleCommandLine(std::string_view aCommandLine);
  // A later start by the user was forwarded to this instance.
  void UserStarted();
  void ProgramStarted(bool aIsMainProgram);
  void ProgramClosed(bool aIsMainProgram);

  bool Install_Confirmation() override;
  bool Install_ClosePrograms();
  void Install_Start() { fInterop->Start_Install(); }
  void Install_ClientNeedsUpdate(const std::string& aClientTempPath) override;
  bool TryProxyDetect() override;
  void UpdateStatus() override;
  void UpdateTrayIconVisibility();
  void SetTrayVisible(TSettings_TrayVisible aValue);
  TSettings_TrayVisible TrayVisible() const { return fTrayVisible; }

  // The options dialog: whether this user may change them at all, what it shows, and OK.
  bool MayChangeOptions() const;
  void LoadOptions(TUpdateSettings& aSettings, TProxySettings& aProxy);
  // Sends the proxy when it differs from the file, the settings, and the installation's default
  // update job (its server and programs).
  void SaveOptions(const TUpdateSettings& aSettings, const TProxySettings& aProxy);

  TUpdateServiceInterop& Interop() { return *fInterop; }
  TProgramTracker& Tracker() { return fProgramTracker; }
  bool StartedByUser() const { return fStartedByUser; }
  bool InstallConfirmPending() const { return fInstallConfirmPending; }
  const TTextLookup& Texts() const { return fTexts; }
  TTimePoint Now() const { return fOptions.FNow(); }
  // Where the publisher's key belongs when this installation has none: no release is trusted, so
  // updates are off (the dialog and the tooltip say so); nullopt with a key.
  const std::optional<std::string>& UpdatesOffKey() const { return fUpdatesOffKey; }

  // The icon's visibility for a mode, the current action and the state; an error the user has not
  // seen yet shows it in every mode but tvNever.
  static bool IconVisible(TSettings_TrayVisible aMode, const TUpdateProgress& aProgress,
                          const TUpdateState& aState, bool aErrorToSee = false);

 private:
  bool DownloadRunning() const;

  TTrayOptions fOptions;
  ITrayView& fView;
  TTextLookup fTexts;
  std::unique_ptr<TUpdateServiceInterop> fInterop;
  TProgramTracker fProgramTracker;
  bool fStartedByUser = false;
  bool fInstallConfirmPending = false;
  TSettings_TrayVisible fTrayVisible = TSettings_TrayVisible::tvOnUserInteractionRequired;
  std::optional<std::string> fUpdatesOffKey;
};

}  // namespace update
