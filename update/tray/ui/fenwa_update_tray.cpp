/*
 * Connects the tray icon, its menu and the dialogs to the tray controller. User actions and
 * command lines go in through this object, and the controller answers through the ITrayView
 * methods, which act on the icon, a message box or a dialog. The update and options dialogs are
 * created on first use and work on the controller, so it has to outlive them. Work posted to the
 * interface runs later from the event loop, not inside the caller.
 */
#include "update/tray/ui/fenwa_update_tray.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStyle>
#include <QTimer>

#include "update/setup_manager.h"
#include "update/signature.h"
#include "update/tray/ui/update_client_form.h"
#include "update/tray/ui/update_install_dialog.h"
#include "update/tray/ui/update_options_form.h"

namespace update {

namespace {

QString Q(const std::string& aText) {
  return QString::fromStdString(aText);
}

// There is no default branch, so a compiler that checks switches over enums can report a kind
// added later and not handled here.
QSystemTrayIcon::MessageIcon BalloonIcon(TNotifyKind aKind) {
  switch (aKind) {
    case TNotifyKind::nkInformation:
      return QSystemTrayIcon::Information;
    case TNotifyKind::nkWarning:
      return QSystemTrayIcon::Warning;
    case TNotifyKind::nkError:
      return QSystemTrayIcon::Critical;
    case TNotifyKind::nkNone:
      break;
  }
  return QSystemTrayIcon::NoIcon;
}

QMessageBox::Icon BoxIcon(TNotifyKind aKind) {
  switch (aKind) {
    case TNotifyKind::nkInformation:
      return QMessageBox::Information;
    case TNotifyKind::nkWarning:
      return QMessageBox::Warning;
    case TNotifyKind::nkError:
      return QMessageBox::Critical;
    case TNotifyKind::nkNone:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

// The initialisers read the key and its path from aOptions before the body moves it into the
// controller. The key is looked up once, so one put in place later does not change the tooltip of
// this object.
TFenwaUpdateTray::TFenwaUpdateTray(TTrayOptions aOptions, TTextLookup aTexts, IServiceStatus& aServiceStatus,
                                   QObject* aParent)
    : QObject(aParent),
      fTexts(aTexts),
      fUpdatesOff(!ReadUpdatePublicKey(aOptions.FInterop.FConfig)),
      fPublicKeyPath((aOptions.FInterop.FConfig.MachineDir() / PublicKeyFileName).string()) {
  tiTrayIcon = new QSystemTrayIcon(this);
  tiTrayIcon->setIcon(QApplication::style()->standardIcon(QStyle::SP_BrowserReload));
  // The icon does not take ownership of its context menu, and a QMenu cannot have this non-widget
  // object as its parent, so a unique_ptr holds it. The actions belong to the menu.
  pmTrayMenu = std::make_unique<QMenu>();
  // The actions start without text; LoadResourceStrings names them at the end of the constructor.
  actShow = pmTrayMenu->addAction(QString());
  actShowOptions = pmTrayMenu->addAction(QString());
  actExit = pmTrayMenu->addAction(QString());
  pmTrayMenu->setDefaultAction(actShow);
  tiTrayIcon->setContextMenu(pmTrayMenu.get());
  connect(actShow, &QAction::triggered, this, [this] { ActShow(); });
  connect(actShowOptions, &QAction::triggered, this, [this] { ActShowOptions(); });
  connect(actExit, &QAction::triggered, this, [this] { ActExit(); });
  connect(tiTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason aReason) {
    // Trigger is the plain click. Other reasons, such as the request for the context menu, must
    // not open the dialog.
    if (aReason == QSystemTrayIcon::Trigger) ActShow();
  });
  connect(tiTrayIcon, &QSystemTrayIcon::messageClicked, this, [this] { ActShow(); });
  // The QPointer turns null when this object is destroyed, so a post made after that is dropped
  // instead of reaching a dead object.
  QPointer<TFenwaUpdateTray> self(this);
  TPostToInterface post = [self](std::function<void()> aAction) {
    if (self) QMetaObject::invokeMethod(self.data(), std::move(aAction), Qt::QueuedConnection);
  };
  // Created after the icon and the actions, because the controller receives this object as its
  // view and the view methods use them.
  fController =
      std::make_unique<TTrayController>(std::move(aOptions), *this, std::move(aTexts), post, aServiceStatus);
  LoadResourceStrings();
}

// Left to themselves, members are destroyed in reverse order of declaration, which would take the
// controller before the forms.
TFenwaUpdateTray::~TFenwaUpdateTray() {
  // The dialogs use the controller; they go first.
  fOptionsForm.reset();
  fClientForm.reset();
  fController.reset();
}

QString TFenwaUpdateTray::Text(int aID) const {
  return Q(fTexts(aID));
}

// Runs at construction and again each time ActShow is called, so a changed language reaches the
// menu, the tooltip and the dialogs that exist by then.
void TFenwaUpdateTray::LoadResourceStrings() {
  // No application display name: the platform would add it to every window's title, which then named
  // the product twice (the titles name it already).
  const QString title = Q(ProductTitle(fTexts));
  tiTrayIcon->setToolTip(
      fUpdatesOff ? title + "\n" + Q(FillText(fTexts(tray_text::UpdatesOff), {fPublicKeyPath})) : title);
  actShow->setText(Text(tray_text::OpenUpdate));
  actShowOptions->setText(Text(tray_text::Options));
  actExit->setText(Text(tray_text::Exit));
  if (fClientForm) fClientForm->LoadResourceStrings();
  if (fOptionsForm) fOptionsForm->LoadResourceStrings();
}

QString TFenwaUpdateTray::ToolTip() const {
  return tiTrayIcon->toolTip();
}

void TFenwaUpdateTray::Start(const QString& aCommandLine) {
  fController->Start(aCommandLine.toStdString());
}

void TFenwaUpdateTray::HandleForwardedCommandLine(const QString& aCommandLine) {
  const std::string line = aCommandLine.toStdString();
  fController->HandleCommandLine(line);
  // The line is parsed here only for its FStartedByUser flag; its command has been handed to the
  // controller by now.
  if (ParseTrayCommand(line).FStartedByUser) fController->UserStarted();
}

// Never returns null. The signal is connected only on creation, since a second connection would
// run ActShowOptions twice for one request.
TUpdateClientForm* TFenwaUpdateTray::GetClientForm() {
  if (!fClientForm) {
    fClientForm = std::make_unique<TUpdateClientForm>(*fController);
    connect(fClientForm.get(), &TUpdateClientForm::OptionsRequested, this, [this] { ActShowOptions(); });
  }
  return fClientForm.get();
}

TUpdateOptionsForm* TFenwaUpdateTray::GetOptionsForm() {
  if (!fOptionsForm) {
    fOptionsForm = std::make_unique<TUpdateOptionsForm>(*fController);
    connect(fOptionsForm.get(), &TUpdateOptionsForm::RestoreClientForm, this, [this] { ActShow(); });
  }
  return fOptionsForm.get();
}

void TFenwaUpdateTray::ActShow() {
  ++fShowCount;
  // Must come before LoadResourceStrings, which would otherwise fetch the texts of the language
  // bound before.
  if (FInitLanguage) FInitLanguage();
  LoadResourceStrings();
  // While the options dialog is open the update dialog stays away; texts and the show count are
  // updated all the same.
  if (fOptionsForm && fOptionsForm->isVisible()) return;
  TUpdateClientForm* form = GetClientForm();
  form->show();
  form->raise();
  form->activateWindow();
  // An error the icon was up for is seen now.
  fController->UpdateTrayIconVisibility();
}

void TFenwaUpdateTray::ActShowOptions() {
  // Read before the hide below, after which it would be false. The options form is told the value,
  // and its RestoreClientForm signal leads back to ActShow.
  const bool restore = fClientForm && fClientForm->isVisible();
  if (restore) fClientForm->hide();
  TUpdateOptionsForm* form = GetOptionsForm();
  form->SetRestoreClientForm(restore);
  form->show();
  form->raise();
  form->activateWindow();
}

// The quit is only queued by CloseClient, so icon and dialogs are hidden first and vanish at once.
void TFenwaUpdateTray::ActExit() {
  tiTrayIcon->hide();
  if (fClientForm) fClientForm->hide();
  if (fOptionsForm) fOptionsForm->hide();
  CloseClient();
}

bool TFenwaUpdateTray::TrayIconVisible() const {
  return tiTrayIcon->isVisible();
}

bool TFenwaUpdateTray::CanShowBalloons() const {
  return QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
}

void TFenwaUpdateTray::SetTrayIconVisible(bool aVisible) {
  tiTrayIcon->setVisible(aVisible);
}

void TFenwaUpdateTray::BalloonHint(const std::string& aHeading, const std::string& aText, TNotifyKind aKind) {
  // The balloon is asked to stay for 3000 ms; the desktop may apply its own duration.
  tiTrayIcon->showMessage(Q(aHeading), Q(aText), BalloonIcon(aKind), 3000);
}

void TFenwaUpdateTray::ShowMessageBox(const std::string& aTitle, const std::string& aText,
                                      TNotifyKind aKind) {
  // One box at a time: a newer notification takes the place of the one still shown, so a flood of
  // them cannot open a box each.
  if (fNotificationBox && fNotificationBox->isVisible()) {
    fNotificationBox->setIcon(BoxIcon(aKind));
    fNotificationBox->setWindowTitle(Q(aTitle));
    fNotificationBox->setText(Q(aText));
    fNotificationBox->raise();
    return;
  }
  // Not modal: a notification never holds up the replies behind it.
  auto* box = new QMessageBox(BoxIcon(aKind), Q(aTitle), Q(aText), QMessageBox::Ok);
  box->setWindowModality(Qt::NonModal);  // a message box is application-modal unless told otherwise
  // Closing the box deletes it, and fNotificationBox, a QPointer, then becomes null, so the next
  // notification builds a new box.
  box->setAttribute(Qt::WA_DeleteOnClose);
  fNotificationBox = box;
  box->show();
}

bool TFenwaUpdateTray::UpdateDialogVisible() const {
  return fClientForm && fClientForm->isVisible();
}

// Creates the dialog if needed, without showing it, so that the text has somewhere to go.
void TFenwaUpdateTray::SetUpdateErrorText(const std::string& aText) {
  GetClientForm()->SetErrorText(Q(aText));
}

void TFenwaUpdateTray::ShowSuccessPage() {
  GetClientForm()->ShowSuccessPage();
}

void TFenwaUpdateTray::RecoverFromTransientError() {
  GetClientForm()->RecoverFromTransientError();
}

void TFenwaUpdateTray::UpdateDialogStatus() {
  // A status refresh alone does not create the dialog.
  if (fClientForm) fClientForm->UpdateStatus();
}

void TFenwaUpdateTray::SetOptionsEnabled(bool aEnabled) {
  actShowOptions->setEnabled(aEnabled);
  GetClientForm()->SetOptionsEnabled(aEnabled);
}

bool TFenwaUpdateTray::AskInstall() {
  if (FAnswerInstall) return FAnswerInstall();
  TUpdateInstallDialog dialog(fTexts);
  dialog.raise();
  dialog.activateWindow();
  // exec runs an event loop of its own, so timers and posted actions can run before the answer is
  // returned. Closing the dialog counts as "No".
  return dialog.exec() == QDialog::Accepted;
}

TCloseProgramsAnswer TFenwaUpdateTray::AskClosePrograms(const std::string& aText) {
  // With a Cancel button present, Qt takes Escape or closing the window as Cancel.
  QMessageBox box(QMessageBox::Warning, Q(ProductTitle(fTexts)), Q(aText),
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Ok);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return TCloseProgramsAnswer::cpOK;
    case QMessageBox::Cancel:
      return TCloseProgramsAnswer::cpCancel;
    default:
      return TCloseProgramsAnswer::cpClosed;
  }
}

void TFenwaUpdateTray::RunLater(int aMilliseconds, std::function<void()> aAction) {
  // The timer is tied to this object: if it is destroyed first, the action is not run.
  QTimer::singleShot(aMilliseconds, this, std::move(aAction));
}

bool TFenwaUpdateTray::StartProgram(const std::string& aProgram, const std::vector<std::string>& aArguments) {
  QStringList arguments;
  for (const auto& argument : aArguments) arguments << Q(argument);
  // The arguments go as a list, not through a shell, so one with spaces stays one argument. True
  // means that the program was started, not that it succeeded.
  return QProcess::startDetached(Q(aProgram), arguments);
}

void TFenwaUpdateTray::CloseClient() {
  // The zero timer lets the current handler return to the event loop before the application quits.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

}  // namespace update
