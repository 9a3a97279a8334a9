// Turns the service's replies into what the user sees: a balloon at the tray icon or a message box
// (by the notification style), the update dialog's error text, the options command's enabling and
// the question before an installation. One error notification is shown until a notification of
// another kind clears it (a critical error keeps it up until the next check), so a failing service
// does not flood the user. An error of the service brings the tray icon up (ErrorToSee) and its
// balloon waits for the icon, so it is seen also when the icon rule would keep the icon hidden; on a
// desktop without a tray it comes as the notification box.
// Threads: the interface thread only.
#pragma once

#include <optional>
#include <string>

#include "update/ipc_message.h"
#include "update/tray/tray_texts.h"
#include "update/tray/tray_view.h"
#include "update/update_settings.h"

namespace update {

// What the notifier needs of the service interop.
class INotifierHost {
 public:
  virtual ~INotifierHost() = default;
  virtual bool CriticalError() const = 0;
  virtual void SetCriticalError(bool aCritical) = 0;
  virtual void Query_State() = 0;
  virtual const TUpdateSettings& Settings() const = 0;
  // The tray form's installation question; true when the installation was started.
  virtual bool Install_Confirmation() = 0;
  // The tray form's status update after a change.
  virtual void UpdateTrayStatus() = 0;
};

class TUpdateNotifier {
 public:
  TUpdateNotifier(INotifierHost& aHost, ITrayView& aView, TTextLookup aTexts,
                  TSettings_NotificationStyle aStyle);

  TSettings_NotificationStyle NotificationStyle() const { return fNotificationStyle; }
  void SetNotificationStyle(TSettings_NotificationStyle aStyle) { fNotificationStyle = aStyle; }
  bool ErrorShown() const { return fErrorShown; }
  // An error of the service the user has not looked at yet: it brings the tray icon up whatever the
  // icon rule (but "never"), so its balloon can be seen, until the user opens the update dialog or the
  // service has started another action since (a failed installation the service's state still holds
  // stays to be seen: the service's own checks keep it).
  bool ErrorToSee() const { return fErrorToSee; }
  void ErrorSeen() { fErrorToSee = false; }
  void ActionStarted() { fActionSinceError = fErrorToSee; }
  bool ActionSinceError() const { return fErrorToSee && fActionSinceError; }
  bool TransientError() const { return fTransientError; }

  void Complete_FileCheck() {}
  void Complete_Download() {}
  void Complete_Install();
  void UpdateDownloadable();
  void NoUpdateDownloadable() {}
  void UpdateInstallable();
  void ProgressChanged() { fHost.UpdateTrayStatus(); }
  void StateChanged() { fHost.UpdateTrayStatus(); }
  void ServiceAvailable();
  void Error_Busy() { fTransientError = false; }
  void Error_FileCheck() { ShowError(tray_text::ErrorFileCheck, false); }
  void Error_Download() { ShowError(tray_text::ErrorDownload, false); }
  void Error_Install() { ShowError(tray_text::ErrorInstall, false); }
  // The release's other files are installed; the service could not be replaced and goes on as it was.
  void Error_InstallServiceKept() { ShowError(tray_text::ServiceKept, false); }
  // Without the publisher's key (aKeyFile: where it belongs) no release is trusted: a check, download
  // or installation that fails says that updates are off instead of the failed step.
  void SetUpdatesOff(std::string aKeyFile) { fUpdatesOffKey = std::move(aKeyFile); }
  void Error_NoInternetConnection() { ShowError(tray_text::NoInternetConnection, false); }
  void Error_BITSUnavailabe() { ShowError(tray_text::BITSUnavailable, true); }
  void Error_BITSVersion() { ShowError(tray_text::BITSVersion, true); }
  void Error_ProxyAuthRequired() { ShowError(tray_text::ProxyAuthRequired, true); }
  void Error_ServiceUnavailable();
  // A request this user may not make: says in a message box whom it needs (the user has just asked
  // for it, so it is shown whatever the notification style).
  void Error_AccessDenied(TRequestAccess aNeeded);

  // aClickForDetails: a balloon adds "click here" (clicking it opens the update dialog); a message
  // box has nothing to click and leaves it out. aAwaitIcon: a balloon that finds the tray icon hidden
  // waits for it (an update the user must act on brings the icon up once the state arrives).
  void Notify(const std::string& aHeading, const std::string& aText, TNotifyKind aKind,
              bool aClickForDetails = false, bool aAwaitIcon = false);
  // The tray icon has just been shown: a balloon that waited for it comes now.
  void TrayIconShown();

 private:
  void ShowError(std::int32_t aText, bool aCritical);
  void SetErrorText(const std::string& aText, bool aCritical);
  void ShowErrorNotification(bool aAwaitIcon = false);
  std::string Text(std::int32_t aID) const { return fTexts(aID); }

  INotifierHost& fHost;
  ITrayView& fView;
  TTextLookup fTexts;
  TSettings_NotificationStyle fNotificationStyle;
  bool fErrorShown = false;
  bool fErrorToSee = false;
  bool fActionSinceError = false;
  bool fTransientError = false;
  struct TBalloon {
    std::string FHeading, FText;
    TNotifyKind FKind;
  };
  std::optional<TBalloon> fWaitingBalloon;
  std::optional<std::string> fUpdatesOffKey;
};

}  // namespace update
