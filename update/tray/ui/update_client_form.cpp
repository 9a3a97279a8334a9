#include "update/tray/ui/update_client_form.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "update/machine_values.h"
#include "update/tray/tray_controller.h"

namespace update {

namespace {

QString Q(const std::string& aText) {
  return QString::fromStdString(aText);
}

void Marquee(QProgressBar* aBar) {
  aBar->setRange(0, 0);
  aBar->setValue(0);
}

QLabel* WrappingLabel(QWidget* aParent) {
  auto* label = new QLabel(aParent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TUpdateClientForm::TUpdateClientForm(TTrayController& aTray, QWidget* aParent)
    : QDialog(aParent), fTray(aTray) {
  setObjectName("TUpdateClientForm");
  auto* layout = new QVBoxLayout(this);
  lblHeader = new QLabel(this);
  QFont headerFont = lblHeader->font();
  headerFont.setBold(true);
  headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
  lblHeader->setFont(headerFont);
  layout->addWidget(lblHeader);

  auto* body = new QHBoxLayout();
  auto* left = new QVBoxLayout();
  lblLastUpdateCheckLabel = new QLabel(this);
  lblLastUpdateCheck = new QLabel(this);
  lblLastUpdateInstalledLabel = new QLabel(this);
  lblLastUpdateInstalled = new QLabel(this);
  lblAutoUpdateStatus = WrappingLabel(this);
  lblVersion = new QLabel(this);
  for (QLabel* label : {lblLastUpdateCheckLabel, lblLastUpdateCheck, lblLastUpdateInstalledLabel,
                        lblLastUpdateInstalled, lblAutoUpdateStatus})
    left->addWidget(label);
  left->addStretch();
  left->addWidget(lblVersion);
  body->addLayout(left, 1);
  pgcMain = new QStackedWidget(this);
  // The pages wrap their texts at one width, the same in every language and at every showing.
  pgcMain->setMinimumWidth(pgcMain->fontMetrics().averageCharWidth() * 40);
  body->addWidget(pgcMain, 2);
  layout->addLayout(body);
  // A single-border dialog that always has the size its texts need: no wrapped line is cut off, and
  // showing it again does not size it anew from a narrower guess.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* bottom = new QHBoxLayout();
  bottom->addStretch();
  lblOptions = new QPushButton(this);
  lblOptions->setFlat(true);
  lblOptions->setCursor(Qt::PointingHandCursor);
  connect(lblOptions, &QPushButton::clicked, this, &TUpdateClientForm::OptionsRequested);
  bottom->addWidget(lblOptions);
  layout->addLayout(bottom);

  BuildPages();
  tmrQueryProgress = new QTimer(this);
  tmrQueryProgress->setInterval(250);
  connect(tmrQueryProgress, &QTimer::timeout, this, [this] {
    fTray.Interop().Query_Progress();
    fTray.Interop().Query_State();
  });
  tmrQueryStatus = new QTimer(this);
  tmrQueryStatus->setInterval(10000);
  connect(tmrQueryStatus, &QTimer::timeout, this, [this] {
    fTray.Interop().CheckServiceAvailable();
    UpdateInfo();
  });

  LoadResourceStrings();
  ResetProgress();
  UpdateInfo();
  UpdateStartPage();
  ShowPage(pgStart);
}

TUpdateClientForm::~TUpdateClientForm() {
  tmrQueryProgress->stop();
  tmrQueryStatus->stop();
}

TUpdateClientForm::TPhasePage TUpdateClientForm::BuildPhasePage() {
  TPhasePage page;
  page.FPage = new QWidget(pgcMain);
  auto* layout = new QVBoxLayout(page.FPage);
  page.FCaption = new QLabel(page.FPage);
  page.FInfo = WrappingLabel(page.FPage);
  page.FProgress = new QLabel(page.FPage);
  page.FBar = new QProgressBar(page.FPage);
  page.FBar->setTextVisible(false);
  page.FCancel = new QPushButton(page.FPage);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{page.FCaption, page.FInfo, page.FBar, page.FProgress})
    layout->addWidget(widget);
  layout->addStretch();
  layout->addWidget(page.FCancel, 0, Qt::AlignRight);
  QPushButton* cancel = page.FCancel;
  connect(cancel, &QPushButton::clicked, this, [this, cancel] { CancelClick(cancel); });
  pgcMain->addWidget(page.FPage);
  return page;
}

void TUpdateClientForm::BuildPages() {
  tsStart = new QWidget(pgcMain);
  auto* start = new QVBoxLayout(tsStart);
  lblStart_Caption = new QLabel(tsStart);
  lblStart_Info = WrappingLabel(tsStart);
  btnStart_DoIt = new QPushButton(tsStart);
  btnStart_DoIt->hide();
  btnStart_Check = new QPushButton(tsStart);
  start->addWidget(lblStart_Caption);
  start->addWidget(lblStart_Info);
  start->addStretch();
  start->addWidget(btnStart_DoIt, 0, Qt::AlignRight);
  start->addWidget(btnStart_Check, 0, Qt::AlignRight);
  pgcMain->addWidget(tsStart);
  connect(btnStart_DoIt, &QPushButton::clicked, this, [this] { DoItClick(); });
  connect(btnStart_Check, &QPushButton::clicked, this, [this] { CheckForUpdatesClick(btnStart_Check); });

  fFileCheck = BuildPhasePage();
  fDownload = BuildPhasePage();
  fInstall = BuildPhasePage();

  tsError = new QWidget(pgcMain);
  auto* error = new QVBoxLayout(tsError);
  lblError_Caption = new QLabel(tsError);
  lblError_Text = WrappingLabel(tsError);
  btnError_Check = new QPushButton(tsError);
  btnError_Check->setDefault(true);
  error->addWidget(lblError_Caption);
  error->addWidget(lblError_Text);
  error->addStretch();
  error->addWidget(btnError_Check, 0, Qt::AlignRight);
  pgcMain->addWidget(tsError);
  connect(btnError_Check, &QPushButton::clicked, this, [this] { CheckForUpdatesClick(btnError_Check); });

  tsSuccess = new QWidget(pgcMain);
  auto* success = new QVBoxLayout(tsSuccess);
  lblSuccess_Caption = new QLabel(tsSuccess);
  lblSuccess_Text = WrappingLabel(tsSuccess);
  btnSuccess_Check = new QPushButton(tsSuccess);
  success->addWidget(lblSuccess_Caption);
  success->addWidget(lblSuccess_Text);
  success->addStretch();
  success->addWidget(btnSuccess_Check, 0, Qt::AlignRight);
  pgcMain->addWidget(tsSuccess);
  connect(btnSuccess_Check, &QPushButton::clicked, this, [this] { CheckForUpdatesClick(btnSuccess_Check); });
}

QString TUpdateClientForm::Text(int aID) const {
  return Q(fTray.Texts()(aID));
}

void TUpdateClientForm::LoadResourceStrings() {
  const QString title = Q(ProductTitle(fTray.Texts()));
  setWindowTitle(title);
  lblHeader->setText(QString::fromUtf8(ProductCaption.data(), static_cast<int>(ProductCaption.size())));
  lblStart_Caption->setText(title);
  lblOptions->setText(Text(tray_text::Options));
  lblLastUpdateCheckLabel->setText(Text(tray_text::LastCheckLabel));
  lblLastUpdateInstalledLabel->setText(Text(tray_text::LastInstallLabel));
  lblLastUpdateCheck->setText(Text(tray_text::NotSpecified));
  lblLastUpdateInstalled->setText(Text(tray_text::NotSpecified));
  lblAutoUpdateStatus->clear();
  for (QPushButton* button : {btnStart_Check, btnError_Check, btnSuccess_Check})
    button->setText(Text(tray_text::CheckForUpdates));
  for (TPhasePage* page : {&fFileCheck, &fDownload, &fInstall})
    page->FCancel->setText(Text(tray_text::Cancel));
  fFileCheck.FCaption->setText(Text(tray_text::FileCheckCaption));
  fDownload.FCaption->setText(Text(tray_text::DownloadCaption));
  fInstall.FCaption->setText(Text(tray_text::InstallCaption));
  lblSuccess_Caption->setText(Text(tray_text::InstalledCaption));
  lblError_Caption->setText(Text(tray_text::ErrorCaption));
  lblStart_Info->setText(Text(tray_text::StartInfo));
  // The error page's details stay while it shows, and also when the error came while the dialog was
  // closed (the dialog shown again reloads its texts before it turns to the error page).
  if (CurrentPage() != pgError && !fErrorTextSet) lblError_Text->setText(Text(tray_text::ErrorOccurred));
  lblSuccess_Text->setText(Text(tray_text::InstalledText));
  lblVersion->setText(Text(tray_text::Version) + " " + QStringLiteral(DOVETTA_PACKAGE_VERSION));
}

void TUpdateClientForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  tmrQueryStatus->start();
  fTray.Interop().Set_DownloadForeground(true);
  // What the service knows now: its own work may have changed its state since the tray last asked.
  fTray.Interop().Query_State();
  UpdateStatus();
}

void TUpdateClientForm::hideEvent(QHideEvent* aEvent) {
  QDialog::hideEvent(aEvent);
  tmrQueryProgress->stop();
  tmrQueryStatus->stop();
  fTray.Interop().Set_DownloadForeground(false);
}

void TUpdateClientForm::ShowPage(TPage aPage) {
  pgcMain->setCurrentIndex(static_cast<int>(aPage));
}

TUpdateClientForm::TPage TUpdateClientForm::CurrentPage() const {
  return static_cast<TPage>(pgcMain->currentIndex());
}

void TUpdateClientForm::ResetProgress() {
  lblStart_Info->setText(Text(tray_text::StartInfo));
  for (TPhasePage* page : {&fFileCheck, &fDownload, &fInstall}) {
    page->FInfo->clear();
    page->FProgress->clear();
    Marquee(page->FBar);
  }
  lblError_Text->setText(Text(tray_text::ErrorOccurred));
  fErrorTextSet = false;
}

void TUpdateClientForm::UpdateInfo() {
  const TUpdateConfig& config = fTray.Interop().Config();
  const QLocale locale;
  const TDateTimeFormat format{
      [locale](TTimePoint aTime) {
        return QDateTime::fromSecsSinceEpoch(std::chrono::system_clock::to_time_t(aTime))
            .date()
            .toString(locale.dateFormat(QLocale::ShortFormat))
            .toStdString();
      },
      [locale](TTimePoint aTime) {
        return QDateTime::fromSecsSinceEpoch(std::chrono::system_clock::to_time_t(aTime))
            .time()
            .toString(locale.timeFormat(QLocale::ShortFormat))
            .toStdString();
      }};
  const auto show = [&](QLabel* aLabel, std::optional<TTimePoint> aTime) {
    aLabel->setText(aTime ? Q(FormatUpdateTime(*aTime, fTray.Now(), fTray.Texts(), format))
                          : Text(tray_text::NotSpecified));
  };
  show(lblLastUpdateCheck, ReadLastUpdateCheck(config));
  show(lblLastUpdateInstalled, ReadLastUpdateInstalled(config));
  const auto& interop = fTray.Interop();
  lblAutoUpdateStatus->setText(Text(interop.Settings().AutoUpdateEnabled() && !fTray.UpdatesOffKey()
                                        ? tray_text::AutoUpdatesOn
                                        : tray_text::AutoUpdatesOff));
  const TUpdateStatus action = interop.Progress().CurrentAction;
  lblAutoUpdateStatus->setVisible(!IsErrorStatus(action));
}

void TUpdateClientForm::UpdateStartPage() {
  // Without the publisher's key nothing can be trusted, so nothing is offered, whatever the state.
  if (const auto& key = fTray.UpdatesOffKey()) {
    lblStart_Caption->setText(Q(ProductTitle(fTray.Texts())));
    lblStart_Info->setText(Q(FillText(fTray.Texts()(tray_text::UpdatesOff), {*key})));
    btnStart_DoIt->hide();
    return;
  }
  const TStartPageView view = StartPageView(fTray.Interop().State(), fTray.Now());
  lblStart_Caption->setText(view.FCaption ? Text(view.FCaption) : Q(ProductTitle(fTray.Texts())));
  lblStart_Info->setText(Text(view.FInfo));
  btnStart_DoIt->setVisible(view.FDoItButton != 0);
  if (view.FDoItButton == 0) return;
  btnStart_DoIt->setText(Text(view.FDoItButton));
  btnStart_DoIt->setEnabled(true);
}

void TUpdateClientForm::ApplyProgress(TPhasePage& aPage, const TProgressView& aView) {
  if (aView.FMarquee) {
    Marquee(aPage.FBar);
  } else {
    aPage.FBar->setRange(0, aView.FMaximum);
    aPage.FBar->setValue(aView.FPosition);
  }
  aPage.FProgress->setText(Q(aView.FText));
  if (aView.FCounting) tmrQueryProgress->start();
}

void TUpdateClientForm::UpdateStatus() {
  tmrQueryProgress->stop();
  // The left column follows the same batch: a check or an installation that just ended shows its
  // time, and an error hides the automatic status, at once rather than at the next status tick.
  UpdateInfo();
  // A pressed button waits for the service to be idle again, whatever page the batch ends on: the
  // idle status of a failed check comes together with its error.
  if (fTray.Interop().TakeIdleArrived()) EnableButtons();
  if (CurrentPage() == pgError || CurrentPage() == pgSuccess) return;
  const TUpdateProgress& progress = fTray.Interop().Progress();
  switch (progress.CurrentAction) {
    case TUpdateStatus::usFileChecking: {
      ShowPage(pgFileCheck);
      const TProgressView view = FileCheckProgressView(progress, fTray.Texts());
      fFileCheck.FInfo->setText(Text(view.FMarquee ? tray_text::Connecting : tray_text::CheckingLocalFiles));
      ApplyProgress(fFileCheck, view);
      return;
    }
    case TUpdateStatus::usDownloading:
      ShowPage(pgDownload);
      ApplyProgress(fDownload,
                    DownloadProgressView(progress, fTray.Texts(), QLocale().decimalPoint().at(0).toLatin1()));
      return;
    case TUpdateStatus::usInstalling: {
      ShowPage(pgInstall);
      const TProgressView view = InstallProgressView(progress, fTray.Texts());
      // Once every file is copied the post-install step runs: the page's caption ("being installed")
      // says it alone, the info line does not repeat it.
      if (view.FMarquee)
        fInstall.FInfo->clear();
      else
        fInstall.FInfo->setText(Text(tray_text::CopyingFiles));
      ApplyProgress(fInstall, view);
      return;
    }
    case TUpdateStatus::usError:
    case TUpdateStatus::usErrorTransient:
      ShowPage(pgError);
      return;
    case TUpdateStatus::usIdle:
      break;
  }
  EnableButtons();
  UpdateStartPage();
  ShowPage(pgStart);
}

void TUpdateClientForm::EnableButtons() {
  for (QPushButton* button : {btnStart_DoIt, btnStart_Check, fFileCheck.FCancel, fDownload.FCancel,
                              fInstall.FCancel, btnError_Check, btnSuccess_Check})
    button->setEnabled(true);
}

void TUpdateClientForm::RecoverFromTransientError() {
  ShowPage(pgStart);
}
void TUpdateClientForm::ShowSuccessPage() {
  ShowPage(pgSuccess);
}
void TUpdateClientForm::SetErrorText(const QString& aText) {
  lblError_Text->setText(aText);
  fErrorTextSet = true;
}
void TUpdateClientForm::SetOptionsEnabled(bool aEnabled) {
  lblOptions->setEnabled(aEnabled);
}

void TUpdateClientForm::CheckForUpdatesClick(QPushButton* aButton) {
  if (!fTray.Interop().MayAsk(TUpdateRequest::Start_FileCheck)) return;
  aButton->setEnabled(false);
  ResetProgress();
  ShowPage(pgFileCheck);
  fTray.Interop().SetCriticalError(false);
  fTray.Interop().Start_FileCheck();
  fTray.Interop().CheckServiceAvailable();
}

void TUpdateClientForm::DoItClick() {
  const TUpdateState& state = fTray.Interop().State();
  if (!fTray.Interop().MayAsk(state.CanDownload() ? TUpdateRequest::Start_DownloadForeground
                                                  : TUpdateRequest::Start_Install))
    return;
  btnStart_DoIt->setEnabled(false);
  ResetProgress();
  if (state.CanDownload()) {
    ShowPage(pgDownload);
    fTray.Interop().Start_DownloadForeground();
  } else if (state.CanInstall() && fTray.Install_ClosePrograms()) {
    ShowPage(pgInstall);
    fTray.Install_Start();
  }
  fTray.Interop().CheckServiceAvailable();
}

void TUpdateClientForm::CancelClick(QPushButton* aButton) {
  if (!fTray.Interop().MayAsk(TUpdateRequest::Cancel_All)) return;
  aButton->setEnabled(false);
  fTray.Interop().Cancel_All();
  fTray.Interop().CheckServiceAvailable();
}

bool TUpdateClientForm::ProgressTimerActive() const {
  return tmrQueryProgress->isActive();
}

QPushButton* TUpdateClientForm::CheckButton(TPage aPage) const {
  return aPage == pgError ? btnError_Check : aPage == pgSuccess ? btnSuccess_Check : btnStart_Check;
}

QPushButton* TUpdateClientForm::CancelButton(TPage aPage) const {
  return aPage == pgDownload ? fDownload.FCancel : aPage == pgInstall ? fInstall.FCancel : fFileCheck.FCancel;
}

QLabel* TUpdateClientForm::CaptionLabel(TPage aPage) const {
  switch (aPage) {
    case pgStart:
      return lblStart_Caption;
    case pgFileCheck:
      return fFileCheck.FCaption;
    case pgDownload:
      return fDownload.FCaption;
    case pgInstall:
      return fInstall.FCaption;
    case pgError:
      return lblError_Caption;
    case pgSuccess:
      return lblSuccess_Caption;
  }
  return nullptr;
}

QLabel* TUpdateClientForm::InfoLabel(TPage aPage) const {
  switch (aPage) {
    case pgStart:
      return lblStart_Info;
    case pgFileCheck:
      return fFileCheck.FInfo;
    case pgDownload:
      return fDownload.FInfo;
    case pgInstall:
      return fInstall.FInfo;
    case pgError:
      return lblError_Text;
    case pgSuccess:
      return lblSuccess_Text;
  }
  return nullptr;
}

QLabel* TUpdateClientForm::ProgressLabel(TPage aPage) const {
  return aPage == pgDownload  ? fDownload.FProgress
         : aPage == pgInstall ? fInstall.FProgress
                              : fFileCheck.FProgress;
}

QProgressBar* TUpdateClientForm::ProgressBar(TPage aPage) const {
  return aPage == pgDownload ? fDownload.FBar : aPage == pgInstall ? fInstall.FBar : fFileCheck.FBar;
}

}  // namespace update
