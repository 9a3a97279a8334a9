// The options dialog: the update settings and the proxy the service keeps, read from the service's
// files on every showing and sent to the service on OK (the proxy only when it changed). A user the
// service would not let change them sees them read-only, with a line that says whom they need.
// Threads: the interface thread only.
#pragma once

#include <QDialog>

#include "update/proxy_settings.h"
#include "update/update_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace update {

class TTrayController;

class TUpdateOptionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TUpdateOptionsForm(TTrayController& aTray, QWidget* aParent = nullptr);

  void LoadResourceStrings();
  void LoadEverything();
  void SaveEverything();
  // Show the update dialog again when this one hides.
  void SetRestoreClientForm(bool aRestore) { fRestoreClientForm = aRestore; }

  // The values as the controls hold them.
  TUpdateSettings SettingsFromControls() const;
  TProxySettings ProxyFromControls() const;

  QComboBox* IntervalCombo() const { return cbIntervalCheckForUpdates; }
  QComboBox* TrayVisibleCombo() const { return cbTrayVisible; }
  QComboBox* NotificationStyleCombo() const { return cbNotificationStyle; }
  QCheckBox* UseProxyCheck() const { return cbUseProxy; }
  QCheckBox* UseProxyAuthCheck() const { return cbUseProxyAuth; }
  QLineEdit* ProxyAddressEdit() const { return edtProxyAddress; }
  QSpinBox* ProxyPortEdit() const { return veProxyPort; }
  QLineEdit* ProxyUsernameEdit() const { return edtProxyUsername; }
  QLineEdit* ProxyPasswordEdit() const { return edtProxyPassword; }
  QPushButton* OKButton() const { return btnOK; }
  QLabel* AccessHintLabel() const { return lblAccessHint; }
  QPushButton* CancelButton() const { return btnCancel; }

 signals:
  void RestoreClientForm();

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;

 private:
  void UpdateSettingsControls();
  void UpdateProxyControls();
  QString Text(int aID) const;

  TTrayController& fTray;
  bool fRestoreClientForm = false;
  QTabWidget* pgcMain = nullptr;
  QWidget* tsSettings = nullptr;
  QWidget* tsProxy = nullptr;
  QLabel* lblAllowCheckForUpdates = nullptr;
  QComboBox* cbAllowCheckForUpdates = nullptr;
  QLabel* lblIntervalCheckForUpdates = nullptr;
  QComboBox* cbIntervalCheckForUpdates = nullptr;
  QLabel* lblAllowDownload = nullptr;
  QComboBox* cbAllowDownload = nullptr;
  QLabel* lblAskInstall = nullptr;
  QCheckBox* cbAskInstall_OnSystemStart = nullptr;
  QCheckBox* cbAskInstall_OnProgramStart = nullptr;
  QCheckBox* cbAskInstall_OnProgramEnd = nullptr;
  QCheckBox* cbAskInstall_WhenAvailable = nullptr;
  QLabel* lblClientAutoStart = nullptr;
  QCheckBox* cbClientAutoStart = nullptr;
  QLabel* lblTrayVisible = nullptr;
  QComboBox* cbTrayVisible = nullptr;
  QLabel* lblNotificationStyle = nullptr;
  QComboBox* cbNotificationStyle = nullptr;
  QLabel* lblAutoStartHint = nullptr;
  QCheckBox* cbUseProxy = nullptr;
  QLabel* lblProxyAddress = nullptr;
  QLineEdit* edtProxyAddress = nullptr;
  QLabel* lblProxyPort = nullptr;
  QSpinBox* veProxyPort = nullptr;
  QCheckBox* cbUseProxyAuth = nullptr;
  QLabel* lblProxyUsername = nullptr;
  QLineEdit* edtProxyUsername = nullptr;
  QLabel* lblProxyPassword = nullptr;
  QLineEdit* edtProxyPassword = nullptr;
  QLabel* lblAccessHint = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
};

}  // namespace update
