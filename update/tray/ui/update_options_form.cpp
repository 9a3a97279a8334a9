#include "update/tray/ui/update_options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "update/tray/tray_controller.h"
#include "update/tray/tray_texts.h"

namespace update {

namespace {

// Texts of the options dialog.
enum : int {
  tCaption = 20000471,
  tOK = 20000472,
  tCancel = 20000473,
  tGeneral = 20000524,
  tProxy = 20000525,
  tCheckForUpdates = 20000526,
  tFrequency = 20000527,
  tDownload = 20000528,
  tInstall = 20000529,
  tNotification = 20000530,
  tTrayIcon = 20000531,
  tAutoStart = 20000532,
  tAutoStartBox = 20000533,
  tAutoStartHint = 20000534,
  tUseProxy = 20000556,
  tUseProxyAuth = 20000557,
  tAddress = 20000558,
  tPort = 20000559,
  tUsername = 20000560,
  tPassword = 20000561,
};

template <typename Enum>
int Index(Enum aValue) {
  return static_cast<int>(aValue);
}

}  // namespace

TUpdateOptionsForm::TUpdateOptionsForm(TTrayController& aTray, QWidget* aParent)
    : QDialog(aParent), fTray(aTray) {
  setObjectName("TUpdateOptionsForm");
  auto* layout = new QVBoxLayout(this);
  pgcMain = new QTabWidget(this);
  layout->addWidget(pgcMain);

  tsSettings = new QWidget(pgcMain);
  auto* settings = new QGridLayout(tsSettings);
  const auto label = [](QWidget* aPage) { return new QLabel(aPage); };
  lblAllowCheckForUpdates = label(tsSettings);
  cbAllowCheckForUpdates = new QComboBox(tsSettings);
  lblIntervalCheckForUpdates = label(tsSettings);
  cbIntervalCheckForUpdates = new QComboBox(tsSettings);
  lblAllowDownload = label(tsSettings);
  cbAllowDownload = new QComboBox(tsSettings);
  lblAskInstall = label(tsSettings);
  cbAskInstall_OnSystemStart = new QCheckBox(tsSettings);
  cbAskInstall_OnProgramStart = new QCheckBox(tsSettings);
  cbAskInstall_OnProgramEnd = new QCheckBox(tsSettings);
  cbAskInstall_WhenAvailable = new QCheckBox(tsSettings);
  lblClientAutoStart = label(tsSettings);
  cbClientAutoStart = new QCheckBox(tsSettings);
  lblTrayVisible = label(tsSettings);
  cbTrayVisible = new QComboBox(tsSettings);
  lblNotificationStyle = label(tsSettings);
  cbNotificationStyle = new QComboBox(tsSettings);
  lblAutoStartHint = label(tsSettings);
  lblAutoStartHint->setWordWrap(true);
  settings->addWidget(lblAllowCheckForUpdates, 0, 0);
  settings->addWidget(cbAllowCheckForUpdates, 0, 1);
  settings->addWidget(lblIntervalCheckForUpdates, 1, 0);
  settings->addWidget(cbIntervalCheckForUpdates, 1, 1);
  settings->addWidget(lblAllowDownload, 2, 0);
  settings->addWidget(cbAllowDownload, 2, 1);
  settings->addWidget(cbAskInstall_OnSystemStart, 3, 1);
  settings->addWidget(lblAskInstall, 4, 0);
  settings->addWidget(cbAskInstall_OnProgramStart, 4, 1);
  settings->addWidget(cbAskInstall_OnProgramEnd, 5, 1);
  settings->addWidget(cbAskInstall_WhenAvailable, 6, 1);
  settings->addWidget(lblClientAutoStart, 7, 0);
  settings->addWidget(cbClientAutoStart, 7, 1);
  settings->addWidget(lblTrayVisible, 8, 0);
  settings->addWidget(cbTrayVisible, 8, 1);
  settings->addWidget(lblNotificationStyle, 9, 0);
  settings->addWidget(cbNotificationStyle, 9, 1);
  settings->addWidget(lblAutoStartHint, 10, 0, 1, 2);
  settings->setRowStretch(11, 1);
  // A choice is read whole, in every language.
  for (QComboBox* combo : {cbAllowCheckForUpdates, cbIntervalCheckForUpdates, cbAllowDownload, cbTrayVisible,
                           cbNotificationStyle})
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The rows the service decides alone are kept (their values are loaded and sent back) but not shown.
  for (QWidget* hidden : std::initializer_list<QWidget*>{
           lblAllowCheckForUpdates, cbAllowCheckForUpdates, lblAllowDownload, cbAllowDownload,
           cbAskInstall_OnSystemStart, cbAskInstall_WhenAvailable, lblClientAutoStart, cbClientAutoStart,
           lblNotificationStyle, cbNotificationStyle, lblAutoStartHint})
    hidden->setVisible(false);
  cbAskInstall_OnProgramStart->setEnabled(false);
  cbAskInstall_OnProgramEnd->setEnabled(false);
  pgcMain->addTab(tsSettings, QString());

  tsProxy = new QWidget(pgcMain);
  auto* proxy = new QGridLayout(tsProxy);
  cbUseProxy = new QCheckBox(tsProxy);
  lblProxyAddress = label(tsProxy);
  edtProxyAddress = new QLineEdit(tsProxy);
  lblProxyPort = label(tsProxy);
  veProxyPort = new QSpinBox(tsProxy);
  veProxyPort->setRange(0, 65535);
  cbUseProxyAuth = new QCheckBox(tsProxy);
  lblProxyUsername = label(tsProxy);
  edtProxyUsername = new QLineEdit(tsProxy);
  lblProxyPassword = label(tsProxy);
  edtProxyPassword = new QLineEdit(tsProxy);
  edtProxyPassword->setEchoMode(QLineEdit::Password);
  proxy->addWidget(cbUseProxy, 0, 0, 1, 2);
  proxy->addWidget(lblProxyAddress, 1, 0);
  proxy->addWidget(edtProxyAddress, 1, 1);
  proxy->addWidget(lblProxyPort, 2, 0);
  proxy->addWidget(veProxyPort, 2, 1);
  proxy->addWidget(cbUseProxyAuth, 3, 0, 1, 2);
  proxy->addWidget(lblProxyUsername, 4, 0);
  proxy->addWidget(edtProxyUsername, 4, 1);
  proxy->addWidget(lblProxyPassword, 5, 0);
  proxy->addWidget(edtProxyPassword, 5, 1);
  proxy->setRowStretch(6, 1);
  pgcMain->addTab(tsProxy, QString());

  // Why the options are read-only, when they are.
  lblAccessHint = new QLabel(this);
  lblAccessHint->setWordWrap(true);
  layout->addWidget(lblAccessHint);

  auto* bottom = new QHBoxLayout();
  bottom->addStretch();
  btnOK = new QPushButton(this);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(this);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  layout->addLayout(bottom);

  connect(btnOK, &QPushButton::clicked, this, [this] {
    SaveEverything();
    hide();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);
  for (QComboBox* combo : {cbAllowCheckForUpdates, cbAllowDownload, cbTrayVisible})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateSettingsControls(); });
  for (QCheckBox* box : {cbAskInstall_OnSystemStart, cbAskInstall_WhenAvailable, cbClientAutoStart})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateSettingsControls(); });
  for (QCheckBox* box : {cbUseProxy, cbUseProxyAuth})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateProxyControls(); });
  // Enter in a proxy field moves on to the next one instead of pressing OK.
  for (QLineEdit* edit : {edtProxyAddress, edtProxyUsername, edtProxyPassword})
    connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

  LoadResourceStrings();
  LoadEverything();
}

QString TUpdateOptionsForm::Text(int aID) const {
  return QString::fromStdString(fTray.Texts()(aID));
}

void TUpdateOptionsForm::LoadResourceStrings() {
  const auto fill = [&](QComboBox* aCombo, std::initializer_list<std::pair<int, int>> aItems) {
    const int current = aCombo->currentIndex();
    const QSignalBlocker block(aCombo);
    aCombo->clear();
    for (const auto& [text, value] : aItems) aCombo->addItem(Text(text), value);
    aCombo->setCurrentIndex(current < 0 ? 0 : current);
  };
  using I = TSettings_IntervalCheckForUpdates;
  fill(cbAllowCheckForUpdates, {{20000535, 0}, {20000537, 1}, {20000536, 2}});
  fill(cbIntervalCheckForUpdates, {{20000538, Index(I::icAlways)},
                                   {20000539, Index(I::icDaily)},
                                   {20000540, Index(I::icWeekly)},
                                   {20000541, Index(I::icMonthly)}});
  fill(cbAllowDownload, {{20000542, 0}, {20000544, 1}, {20000543, 2}});
  fill(cbNotificationStyle, {{20000549, 0}, {20000550, 1}});
  fill(cbTrayVisible, {{20000551, 0}, {20000552, 1}, {20000553, 2}, {20000554, 3}, {20000555, 4}});
  // The dialog is at least as wide as the longest choice of this language.
  for (QComboBox* combo : {cbAllowCheckForUpdates, cbIntervalCheckForUpdates, cbAllowDownload, cbTrayVisible,
                           cbNotificationStyle})
    combo->setMinimumWidth(combo->sizeHint().width());
  setWindowTitle(Text(tCaption));
  pgcMain->setTabText(0, Text(tGeneral));
  pgcMain->setTabText(1, Text(tProxy));
  btnOK->setText(Text(tOK));
  btnCancel->setText(Text(tCancel));
  lblAllowCheckForUpdates->setText(Text(tCheckForUpdates));
  lblIntervalCheckForUpdates->setText(Text(tFrequency));
  lblAllowDownload->setText(Text(tDownload));
  lblAskInstall->setText(Text(tInstall));
  lblNotificationStyle->setText(Text(tNotification));
  lblTrayVisible->setText(Text(tTrayIcon));
  lblClientAutoStart->setText(Text(tAutoStart));
  cbClientAutoStart->setText(Text(tAutoStartBox));
  cbAskInstall_OnSystemStart->setText(Text(20000545));
  cbAskInstall_OnProgramStart->setText(Text(20000546));
  cbAskInstall_OnProgramEnd->setText(Text(20000547));
  cbAskInstall_WhenAvailable->setText(Text(20000548));
  cbUseProxy->setText(Text(tUseProxy));
  cbUseProxyAuth->setText(Text(tUseProxyAuth));
  lblProxyAddress->setText(Text(tAddress));
  lblProxyPort->setText(Text(tPort));
  lblProxyUsername->setText(Text(tUsername));
  lblProxyPassword->setText(Text(tPassword));
  lblAccessHint->setText(Text(tray_text::NeedsAdministrator));
  UpdateSettingsControls();
}

void TUpdateOptionsForm::LoadEverything() {
  TUpdateSettings settings;
  TProxySettings proxy;
  fTray.LoadOptions(settings, proxy);
  cbAllowCheckForUpdates->setCurrentIndex(Index(settings.AllowCheckForUpdates));
  const int interval = cbIntervalCheckForUpdates->findData(Index(settings.IntervalCheckForUpdates));
  cbIntervalCheckForUpdates->setCurrentIndex(interval < 0 ? 0 : interval);
  cbAllowDownload->setCurrentIndex(Index(settings.AllowDownload));
  cbNotificationStyle->setCurrentIndex(Index(settings.NotificationStyle));
  cbTrayVisible->setCurrentIndex(Index(settings.TrayVisible));
  using A = TSettings_AskInstallOption;
  cbAskInstall_OnSystemStart->setChecked(settings.AskInstall.Contains(A::aiOnSystemStart));
  cbAskInstall_OnProgramStart->setChecked(settings.AskInstall.Contains(A::aiOnProgramStart));
  cbAskInstall_OnProgramEnd->setChecked(settings.AskInstall.Contains(A::aiOnProgramEnd));
  cbAskInstall_WhenAvailable->setChecked(settings.AskInstall.Contains(A::aiWhenAvailable));
  cbClientAutoStart->setChecked(settings.ClientAutoStart);
  UpdateSettingsControls();
  cbUseProxy->setChecked(proxy.UseProxy);
  edtProxyAddress->setText(QString::fromStdString(proxy.Address));
  veProxyPort->setValue(proxy.Port);
  cbUseProxyAuth->setChecked(proxy.UseProxyAuth);
  edtProxyUsername->setText(QString::fromStdString(proxy.Username));
  edtProxyPassword->setText(QString::fromStdString(proxy.Password));
  UpdateProxyControls();
  const bool editable = fTray.MayChangeOptions();
  tsSettings->setEnabled(editable);
  tsProxy->setEnabled(editable);
  lblAccessHint->setVisible(!editable);
}

TUpdateSettings TUpdateOptionsForm::SettingsFromControls() const {
  TUpdateSettings settings;
  settings.AllowCheckForUpdates =
      static_cast<TSettings_AllowCheckForUpdates>(cbAllowCheckForUpdates->currentIndex());
  settings.IntervalCheckForUpdates =
      static_cast<TSettings_IntervalCheckForUpdates>(cbIntervalCheckForUpdates->currentData().toInt());
  settings.AllowDownload = static_cast<TSettings_AllowDownload>(cbAllowDownload->currentIndex());
  settings.NotificationStyle = static_cast<TSettings_NotificationStyle>(cbNotificationStyle->currentIndex());
  settings.TrayVisible = static_cast<TSettings_TrayVisible>(cbTrayVisible->currentIndex());
  settings.AskInstall = {};
  using A = TSettings_AskInstallOption;
  if (cbAskInstall_OnSystemStart->isChecked()) settings.AskInstall.Include(A::aiOnSystemStart);
  if (cbAskInstall_OnProgramStart->isChecked()) settings.AskInstall.Include(A::aiOnProgramStart);
  if (cbAskInstall_OnProgramEnd->isChecked()) settings.AskInstall.Include(A::aiOnProgramEnd);
  if (cbAskInstall_WhenAvailable->isChecked()) settings.AskInstall.Include(A::aiWhenAvailable);
  settings.ClientAutoStart = cbClientAutoStart->isChecked();
  return settings;
}

TProxySettings TUpdateOptionsForm::ProxyFromControls() const {
  TProxySettings proxy;
  proxy.UseProxy = cbUseProxy->isChecked();
  proxy.Address = edtProxyAddress->text().toStdString();
  proxy.Port = veProxyPort->value();
  proxy.UseProxyAuth = cbUseProxyAuth->isChecked();
  proxy.Username = edtProxyUsername->text().toStdString();
  proxy.Password = edtProxyPassword->text().toStdString();
  return proxy;
}

void TUpdateOptionsForm::SaveEverything() {
  fTray.SaveOptions(SettingsFromControls(), ProxyFromControls());
}

void TUpdateOptionsForm::UpdateSettingsControls() {
  const TUpdateSettings settings = SettingsFromControls();
  const bool interval = settings.AllowCheckForUpdates != TSettings_AllowCheckForUpdates::acOnRequest;
  lblIntervalCheckForUpdates->setEnabled(interval);
  cbIntervalCheckForUpdates->setEnabled(interval);
  const bool style = settings.TrayVisible != TSettings_TrayVisible::tvNever;
  lblNotificationStyle->setEnabled(style);
  cbNotificationStyle->setEnabled(style);
  lblAutoStartHint->setText(settings.ClientAutoStartRequired() && !cbClientAutoStart->isChecked()
                                ? Text(tAutoStartHint)
                                : QString());
}

void TUpdateOptionsForm::UpdateProxyControls() {
  const bool proxy = cbUseProxy->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{lblProxyAddress, edtProxyAddress, lblProxyPort,
                                                         veProxyPort, cbUseProxyAuth})
    widget->setEnabled(proxy);
  const bool auth = proxy && cbUseProxyAuth->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{lblProxyUsername, edtProxyUsername, lblProxyPassword,
                                                         edtProxyPassword})
    widget->setEnabled(auth);
}

void TUpdateOptionsForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  pgcMain->setCurrentIndex(0);
  LoadEverything();
}

void TUpdateOptionsForm::hideEvent(QHideEvent* aEvent) {
  QDialog::hideEvent(aEvent);
  if (!fRestoreClientForm) return;
  fRestoreClientForm = false;
  emit RestoreClientForm();
}

}  // namespace update
