// The update dialog: when updates were last checked and installed, whether automatic updating is on,
// and one page per phase (start, file check, download, installation, error, success) with progress
// and the buttons to check, download or install and to cancel. It reads the service interop's copies
// through the tray controller and sends its requests through it.
// Threads: the interface thread only.
#pragma once

#include <QDialog>

#include "update/tray/tray_texts.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWidget;

namespace update {

class TTrayController;

class TUpdateClientForm : public QDialog {
  Q_OBJECT
 public:
  explicit TUpdateClientForm(TTrayController& aTray, QWidget* aParent = nullptr);
  ~TUpdateClientForm() override;

  void LoadResourceStrings();
  void RecoverFromTransientError();
  void UpdateStatus();
  void UpdateInfo();
  void ShowSuccessPage();
  void SetErrorText(const QString& aText);
  void SetOptionsEnabled(bool aEnabled);

  enum TPage { pgStart, pgFileCheck, pgDownload, pgInstall, pgError, pgSuccess };
  TPage CurrentPage() const;
  // For the tests and the tray: the widgets a user reads and presses.
  QPushButton* CheckButton(TPage aPage) const;
  QPushButton* DoItButton() const { return btnStart_DoIt; }
  QPushButton* CancelButton(TPage aPage) const;
  QLabel* CaptionLabel(TPage aPage) const;
  QLabel* InfoLabel(TPage aPage) const;
  QLabel* ProgressLabel(TPage aPage) const;
  QProgressBar* ProgressBar(TPage aPage) const;
  QLabel* ErrorTextLabel() const { return lblError_Text; }
  QLabel* LastCheckLabel() const { return lblLastUpdateCheck; }
  QLabel* AutoUpdateStatusLabel() const { return lblAutoUpdateStatus; }
  QPushButton* OptionsLink() const { return lblOptions; }
  bool ProgressTimerActive() const;

 signals:
  void OptionsRequested();

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;

 private:
  struct TPhasePage {
    QWidget* FPage = nullptr;
    QLabel* FCaption = nullptr;
    QLabel* FInfo = nullptr;
    QLabel* FProgress = nullptr;
    QProgressBar* FBar = nullptr;
    QPushButton* FCancel = nullptr;
  };
  void BuildPages();
  TPhasePage BuildPhasePage();
  void ShowPage(TPage aPage);
  void EnableButtons();
  void ResetProgress();
  void UpdateStartPage();
  void ApplyProgress(TPhasePage& aPage, const TProgressView& aView);
  void CheckForUpdatesClick(QPushButton* aButton);
  void DoItClick();
  void CancelClick(QPushButton* aButton);
  QString Text(int aID) const;

  TTrayController& fTray;
  QLabel* lblHeader = nullptr;
  QLabel* lblLastUpdateCheckLabel = nullptr;
  QLabel* lblLastUpdateCheck = nullptr;
  QLabel* lblLastUpdateInstalledLabel = nullptr;
  QLabel* lblLastUpdateInstalled = nullptr;
  QLabel* lblAutoUpdateStatus = nullptr;
  QLabel* lblVersion = nullptr;
  QStackedWidget* pgcMain = nullptr;
  QWidget* tsStart = nullptr;
  QLabel* lblStart_Caption = nullptr;
  QLabel* lblStart_Info = nullptr;
  QPushButton* btnStart_DoIt = nullptr;
  QPushButton* btnStart_Check = nullptr;
  TPhasePage fFileCheck;
  TPhasePage fDownload;
  TPhasePage fInstall;
  QWidget* tsError = nullptr;
  QLabel* lblError_Caption = nullptr;
  QLabel* lblError_Text = nullptr;
  QPushButton* btnError_Check = nullptr;
  QWidget* tsSuccess = nullptr;
  QLabel* lblSuccess_Caption = nullptr;
  QLabel* lblSuccess_Text = nullptr;
  QPushButton* btnSuccess_Check = nullptr;
  QPushButton* lblOptions = nullptr;
  QTimer* tmrQueryProgress = nullptr;
  QTimer* tmrQueryStatus = nullptr;
  bool fErrorTextSet = false;  // the error's details are shown until the next check or action
};

}  // namespace update
