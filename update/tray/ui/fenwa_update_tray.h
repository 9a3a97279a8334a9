// The tray client's hidden main form: the tray icon and its menu (open update, options, exit), the
// update, install and options dialogs, and the interface the tray controller drives. The controller
// holds the behaviour; this class only shows it.
// Threads: the interface thread only.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

#include "update/tray/tray_controller.h"
#include "update/tray/tray_view.h"

class QAction;
class QMenu;

namespace update {

class TUpdateClientForm;
class TUpdateOptionsForm;

class TFenwaUpdateTray : public QObject, public ITrayView {
  Q_OBJECT
 public:
  // aTexts answers the text ids; aServiceStatus tells whether the service runs.
  TFenwaUpdateTray(TTrayOptions aOptions, TTextLookup aTexts, IServiceStatus& aServiceStatus,
                   QObject* aParent = nullptr);
  ~TFenwaUpdateTray() override;

  // The start with the program's own command line.
  void Start(const QString& aCommandLine);
  // A later start handed over its command line.
  void HandleForwardedCommandLine(const QString& aCommandLine);
  void LoadResourceStrings();

  TTrayController& Controller() { return *fController; }
  TUpdateClientForm* GetClientForm();
  TUpdateOptionsForm* GetOptionsForm();
  TUpdateClientForm* ExistingClientForm() const { return fClientForm.get(); }
  QAction* ShowAction() const { return actShow; }
  QAction* ShowOptionsAction() const { return actShowOptions; }
  QAction* ExitAction() const { return actExit; }
  QString ToolTip() const;
  // How many times the update dialog was brought up (actShow).
  int ShowCount() const { return fShowCount; }
  // When set, modal questions are answered by this function instead of a dialog (tests).
  std::function<bool()> FAnswerInstall;
  // Binds the user's language library again before the update dialog shows (the user may have
  // chosen another language in the main program meanwhile).
  std::function<void()> FInitLanguage;

  // ITrayView
  bool TrayIconVisible() const override;
  bool CanShowBalloons() const override;
  void SetTrayIconVisible(bool aVisible) override;
  void BalloonHint(const std::string& aHeading, const std::string& aText, TNotifyKind aKind) override;
  void ShowMessageBox(const std::string& aTitle, const std::string& aText, TNotifyKind aKind) override;
  bool UpdateDialogVisible() const override;
  void SetUpdateErrorText(const std::string& aText) override;
  void ShowSuccessPage() override;
  void RecoverFromTransientError() override;
  void UpdateDialogStatus() override;
  void ShowUpdateDialog() override { ActShow(); }
  void SetOptionsEnabled(bool aEnabled) override;
  bool AskInstall() override;
  TCloseProgramsAnswer AskClosePrograms(const std::string& aText) override;
  void RunLater(int aMilliseconds, std::function<void()> aAction) override;
  bool StartProgram(const std::string& aProgram, const std::vector<std::string>& aArguments) override;
  void CloseClient() override;

 private:
  void ActShow();
  void ActShowOptions();
  void ActExit();
  QString Text(int aID) const;

  TTextLookup fTexts;
  // Without the publisher's key no release is trusted: the tooltip says so, naming where it belongs.
  bool fUpdatesOff = false;
  std::string fPublicKeyPath;
  QSystemTrayIcon* tiTrayIcon = nullptr;
  std::unique_ptr<QMenu> pmTrayMenu;
  QAction* actShow = nullptr;
  QAction* actShowOptions = nullptr;
  QAction* actExit = nullptr;
  std::unique_ptr<TUpdateClientForm> fClientForm;
  std::unique_ptr<TUpdateOptionsForm> fOptionsForm;
  std::unique_ptr<TTrayController> fController;
  int fShowCount = 0;
  QPointer<QMessageBox> fNotificationBox;  // the notification box shown now, if any
};

}  // namespace update
