/*
 * Routes the service's replies to the view and keeps the flags that decide how much of them is
 * shown. ShowError and Error_ServiceUnavailable write the dialog's error text first and then call
 * ShowErrorNotification, where fErrorShown holds back repeats. Notify is the common end for
 * balloons and boxes and may park one balloon in fWaitingBalloon until TrayIconShown delivers it.
 * fTransientError links Error_ServiceUnavailable to the ServiceAvailable that ends it.
 */
#include "update/tray/update_notifier.h"

namespace update {

TUpdateNotifier::TUpdateNotifier(INotifierHost& aHost, ITrayView& aView, TTextLookup aTexts,
                                 TSettings_NotificationStyle aStyle)
    : fHost(aHost), fView(aView), fTexts(std::move(aTexts)), fNotificationStyle(aStyle) {}

void TUpdateNotifier::Notify(const std::string& aHeading, const std::string& aText, TNotifyKind aKind,
                             bool aClickForDetails, bool aAwaitIcon) {
  // Only one balloon can wait: a newer notification drops the older one, even if it ends up in a
  // message box itself.
  fWaitingBalloon.reset();
  const bool balloons = fNotificationStyle == TSettings_NotificationStyle::nsBalloonHint;
  if (balloons && !fView.CanShowBalloons() && aKind == TNotifyKind::nkError) {
    // A desktop without a tray never shows a balloon: an error comes as the notification box.
    fView.ShowMessageBox(aHeading, aText, aKind);
  } else if (balloons) {
    const std::string text = aClickForDetails ? aText + " " + Text(tray_text::ClickForDetails) : aText;
    // With the icon hidden and aAwaitIcon false the balloon is dropped.
    if (fView.TrayIconVisible())
      fView.BalloonHint(aHeading, text, aKind);
    else if (aAwaitIcon)
      fWaitingBalloon = TBalloon{aHeading, text, aKind};
  } else {
    fView.ShowMessageBox(ProductTitle(fTexts) + " - " + aHeading, aText, aKind);
  }
  // An error leaves the flag alone, so ShowErrorNotification can set it before it calls Notify.
  if (aKind != TNotifyKind::nkError && !fHost.CriticalError()) fErrorShown = false;
}

void TUpdateNotifier::SetErrorText(const std::string& aText, bool aCritical) {
  std::string text = Text(tray_text::ErrorOccurred);
  if (aCritical) text += " " + Text(tray_text::OnlyAfterErrorFixed);
  text += "\n\n" + Text(tray_text::ErrorDetails) + "\n" + aText;
  fView.SetUpdateErrorText(text);
  if (aCritical) fHost.SetCriticalError(true);
}

void TUpdateNotifier::ShowErrorNotification(bool aAwaitIcon) {
  // A repeated error ends here, but SetErrorText has already put its text in the dialog.
  if (fErrorShown) return;
  fErrorShown = true;
  Notify(ProductTitle(fTexts), Text(tray_text::AnErrorOccurred), TNotifyKind::nkError, true, aAwaitIcon);
}

void TUpdateNotifier::ShowError(std::int32_t aText, bool aCritical) {
  // Cleared so that a later ServiceAvailable does not recover from this error as if only the
  // connection had been lost.
  fTransientError = false;
  const bool updateStep = aText == tray_text::ErrorFileCheck || aText == tray_text::ErrorDownload ||
                          aText == tray_text::ErrorInstall || aText == tray_text::ServiceKept;
  SetErrorText(
      fUpdatesOffKey && updateStep ? FillText(Text(tray_text::UpdatesOff), {*fUpdatesOffKey}) : Text(aText),
      aCritical);
  // The icon comes up for it with the tray's status update that follows the reply.
  fErrorToSee = true;
  fActionSinceError = false;
  ShowErrorNotification(true);
}

void TUpdateNotifier::Error_ServiceUnavailable() {
  // Set only here. Unlike ShowError, this path leaves fErrorToSee alone and lets no balloon wait
  // for the icon.
  fTransientError = true;
  SetErrorText(Text(tray_text::ServiceUnavailable), false);
  fView.SetOptionsEnabled(false);
  ShowErrorNotification();
}

void TUpdateNotifier::Error_AccessDenied(TRequestAccess aNeeded) {
  const std::int32_t text =
      aNeeded == TRequestAccess::raOperate ? tray_text::NeedsOperator : tray_text::NeedsAdministrator;
  fView.ShowMessageBox(ProductTitle(fTexts), Text(text), TNotifyKind::nkWarning);
}

void TUpdateNotifier::ServiceAvailable() {
  fView.SetOptionsEnabled(true);
  if (!fTransientError) return;
  fTransientError = false;
  fView.RecoverFromTransientError();
}

void TUpdateNotifier::UpdateDownloadable() {
  fHost.Query_State();
  if (fHost.Settings().AllowDownload != TSettings_AllowDownload::adOnRequest) return;
  Notify(Text(tray_text::UpdatesAvailable), Text(tray_text::Downloadable), TNotifyKind::nkInformation, true,
         true);
}

void TUpdateNotifier::UpdateInstallable() {
  fHost.Query_State();
  // The question takes the place of the notification: even if it is declined, no balloon follows
  // and fErrorShown stays as it was.
  if (fHost.Settings().AskInstall.Contains(TSettings_AskInstallOption::aiWhenAvailable)) {
    fHost.Install_Confirmation();
    return;
  }
  Notify(Text(tray_text::UpdatesAvailable), Text(tray_text::Installable), TNotifyKind::nkInformation, true,
         true);
}

void TUpdateNotifier::Complete_Install() {
  Notify(Text(tray_text::InstalledCaption), Text(tray_text::InstalledText), TNotifyKind::nkInformation);
  fView.ShowSuccessPage();
}

void TUpdateNotifier::TrayIconShown() {
  if (!fWaitingBalloon || !fView.TrayIconVisible()) return;
  // Moving the text out leaves the optional filled, so it is reset as well, before the view is
  // called; a second call then finds nothing to show.
  const TBalloon balloon = std::move(*fWaitingBalloon);
  fWaitingBalloon.reset();
  fView.BalloonHint(balloon.FHeading, balloon.FText, balloon.FKind);
}

}  // namespace update
