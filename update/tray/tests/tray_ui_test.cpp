// The forms on Qt's offscreen platform.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <ctime>
#include <filesystem>

#include "test_support/temp_dir.h"
#include "update/machine_values.h"
#include "update/signature.h"
#include "update/tray/tests/tray_fixture.h"
#include "update/tray/tests/tray_window_fixture.h"
#include "update/tray/ui/fenwa_update_tray.h"
#include "update/tray/ui/single_instance.h"
#include "update/tray/ui/update_client_form.h"
#include "update/tray/ui/update_install_dialog.h"
#include "update/tray/ui/update_options_form.h"

namespace {

using tray_test::Code;
using tray_test::TFakeService;
using update::TUpdateClientForm;
using update::TUpdateRequest;

QApplication& App() {
  return tray_test::TrayApp();
}

// Runs the event loop until aDone or five seconds.
bool ProcessUntil(const std::function<bool()>& aDone) {
  QElapsedTimer timer;
  timer.start();
  while (!aDone() && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return aDone();
}

class TTrayUiTest : public tray_test::TTrayWindowTest {};

// The dialog says which version runs: the package's (the changelog's first entry), never a file
// version of four numbers.
TEST_F(TTrayUiTest, TheDialogShowsThePackagesVersion) {
  auto tray = MakeTray(tray_test::Root());
  TUpdateClientForm* form = tray->GetClientForm();
  form->LoadResourceStrings();
  int shown = 0;
  for (const QLabel* label : form->findChildren<QLabel*>()) {
    if (label->text().endsWith(QStringLiteral(" " DOVETTA_PACKAGE_VERSION))) ++shown;
    EXPECT_FALSE(label->text().contains(QStringLiteral(".0.0.0"))) << label->text().toStdString();
  }
  EXPECT_EQ(shown, 1);
}

TEST_F(TTrayUiTest, DownloadPageShowsKilobytesAndTheSuccessPageStays) {
  auto tray = MakeTray(tray_test::Root());
  TUpdateClientForm* form = tray->GetClientForm();
  const update::TUpdateProgress progress{update::TUpdateStatus::usDownloading, 2, 5, 524288, 1048576};
  Reply(*tray, update::TUpdateReply::Reply_Progress, update::TextPayload(progress.SaveToJson()));
  form->UpdateStatus();
  EXPECT_EQ(form->CurrentPage(), TUpdateClientForm::pgDownload);
  EXPECT_EQ(form->ProgressLabel(TUpdateClientForm::pgDownload)->text(),
            "2 of 5 files downloaded (512 / 1024 KB)");
  EXPECT_EQ(form->ProgressBar(TUpdateClientForm::pgDownload)->maximum(), 1024);
  EXPECT_EQ(form->ProgressBar(TUpdateClientForm::pgDownload)->value(), 512);
  EXPECT_TRUE(form->ProgressTimerActive());

  form->ShowSuccessPage();
  Reply(*tray, update::TUpdateReply::Reply_Progress,
        update::TextPayload(update::TUpdateProgress{}.SaveToJson()));
  form->UpdateStatus();
  EXPECT_EQ(form->CurrentPage(), TUpdateClientForm::pgSuccess);
  // A check button leaves it.
  form->CheckButton(TUpdateClientForm::pgSuccess)->click();
  EXPECT_EQ(form->CurrentPage(), TUpdateClientForm::pgFileCheck);
  EXPECT_FALSE(form->CheckButton(TUpdateClientForm::pgSuccess)->isEnabled());
}

TEST_F(TTrayUiTest, UpdateDialogDownloadsInTheForegroundWhileShownAndItsButtonsSendTheirRequests) {
  auto tray = MakeTray(tray_test::Root());
  TUpdateClientForm* form = tray->GetClientForm();
  const auto foreground = [](const std::vector<update::TIPCReceived>& aList) {
    return !aList.empty() && aList[0].FMessage.MessageType == Code(TUpdateRequest::Set_DownloadForeground)
               ? int(update::PayloadByte(aList[0].FMessage.Data))
               : -1;
  };
  const std::int32_t state = Code(TUpdateRequest::Query_State),
                     progress = Code(TUpdateRequest::Query_Progress);
  // Shown, it asks for what the service knows now.
  form->show();
  const auto shown = FService.CollectCount(2);
  EXPECT_EQ(foreground(shown), 1);
  EXPECT_EQ(TFakeService::Codes(shown),
            (std::vector<std::int32_t>{Code(TUpdateRequest::Set_DownloadForeground), state}));
  // Check: the check and its queries, then the reachability test's three queries.
  form->CheckButton(TUpdateClientForm::pgStart)->click();
  EXPECT_EQ(TFakeService::Codes(FService.CollectCount(6)),
            (std::vector<std::int32_t>{Code(TUpdateRequest::Start_FileCheck), state, progress, state,
                                       progress, Code(TUpdateRequest::Query_Job)}));
  form->CancelButton(TUpdateClientForm::pgFileCheck)->click();
  EXPECT_EQ(TFakeService::Codes(FService.CollectCount(6)),
            (std::vector<std::int32_t>{Code(TUpdateRequest::Cancel_All), state, progress, state, progress,
                                       Code(TUpdateRequest::Query_Job)}));
  EXPECT_FALSE(form->CancelButton(TUpdateClientForm::pgFileCheck)->isEnabled());
  form->hide();
  EXPECT_EQ(foreground(FService.CollectCount(1)), 0);
}

TEST_F(TTrayUiTest, LastCheckShowsYesterdayAndTheAutomaticStatusHidesOnErrors) {
  // Yesterday at noon, local time.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  local.tm_mday -= 1;
  local.tm_hour = 12;
  local.tm_min = 0;
  local.tm_isdst = -1;
  const auto yesterday = std::chrono::system_clock::from_time_t(std::mktime(&local));
  ASSERT_TRUE(update::RegWriteDateTime(FRoot.FConfig, update::FenwaKey, "LastUpdateCheck",
                                       update::ToDateTime(yesterday)));
  auto tray = MakeTray(tray_test::User());
  TUpdateClientForm* form = tray->GetClientForm();
  form->show();
  form->UpdateInfo();
  EXPECT_TRUE(form->LastCheckLabel()->text().startsWith("Yesterday at "))
      << form->LastCheckLabel()->text().toStdString();
  // The default settings update automatically.
  EXPECT_EQ(form->AutoUpdateStatusLabel()->text(), "#20000487");
  EXPECT_TRUE(form->AutoUpdateStatusLabel()->isVisible());
  tray->Controller().Interop().Progress().CurrentAction = update::TUpdateStatus::usError;
  form->UpdateInfo();
  EXPECT_FALSE(form->AutoUpdateStatusLabel()->isVisible());
}

// The left column is brought up to date with the batch that changed it, not a status tick later: the
// time of a check that just ended shows, and an error hides the automatic status at once. The install
// page's post-install step (every file copied) shows its heading once, not again as its info line.
TEST_F(TTrayUiTest, TheLeftColumnFollowsEachBatchAndThePostInstallStepShowsItsHeadingOnce) {
  auto tray = MakeTray(tray_test::User());
  TUpdateClientForm* form = tray->GetClientForm();
  form->show();
  EXPECT_EQ(form->LastCheckLabel()->text(), "#20000482");
  ASSERT_TRUE(update::RegWriteDateTime(FRoot.FConfig, update::FenwaKey, "LastUpdateCheck",
                                       update::ToDateTime(std::chrono::system_clock::now())));
  Reply(*tray, update::TUpdateReply::Complete_FileCheck, {});
  form->UpdateStatus();
  EXPECT_TRUE(form->LastCheckLabel()->text().startsWith("Today at "))
      << form->LastCheckLabel()->text().toStdString();
  EXPECT_TRUE(form->AutoUpdateStatusLabel()->isVisible());
  Reply(*tray, update::TUpdateReply::Error_Download, {});
  form->UpdateStatus();
  EXPECT_FALSE(form->AutoUpdateStatusLabel()->isVisible());

  // Copying (2 of 3), then the post-install step (3 of 3).
  for (const auto& [done, info] : {std::pair{2, std::string("#20000519")}, std::pair{3, std::string()}}) {
    const update::TUpdateProgress progress{update::TUpdateStatus::usInstalling, done, 3, 0, 0};
    Reply(*tray, update::TUpdateReply::Reply_Progress, update::TextPayload(progress.SaveToJson()));
    form->RecoverFromTransientError();
    form->UpdateStatus();
    ASSERT_EQ(form->CurrentPage(), TUpdateClientForm::pgInstall);
    EXPECT_EQ(form->CaptionLabel(TUpdateClientForm::pgInstall)->text(), "#20000518");
    EXPECT_EQ(form->InfoLabel(TUpdateClientForm::pgInstall)->text().toStdString(), info) << done;
  }
}

TEST_F(TTrayUiTest, InstallDialogAsksWithTheInstallTexts) {
  App();
  update::TUpdateInstallDialog dialog(tray_test::Text);
  EXPECT_EQ(dialog.windowTitle(), "Merovan inches - Update");
  EXPECT_EQ(dialog.CaptionLabel()->text(), "#20000475");
  EXPECT_EQ(dialog.TextLabel()->text(), "#20000514\n\n#20000515");
  EXPECT_EQ(dialog.YesButton()->text(), "#20000270");
  EXPECT_TRUE(dialog.YesButton()->isDefault());
}

TEST_F(TTrayUiTest, OptionsShowTheServicesSettings) {
  update::TUpdateSettings settings;
  settings.IntervalCheckForUpdates = update::TSettings_IntervalCheckForUpdates::icWeekly;
  settings.TrayVisible = update::TSettings_TrayVisible::tvNever;
  ASSERT_TRUE(update::SaveSettings(FRoot.FConfig, settings, false));
  auto tray = MakeTray(tray_test::Root());
  update::TUpdateOptionsForm* options = tray->GetOptionsForm();
  // Always, daily, weekly, monthly: weekly is the third item.
  EXPECT_EQ(options->IntervalCombo()->currentIndex(), 2);
  EXPECT_EQ(options->TrayVisibleCombo()->currentIndex(), 4);
  EXPECT_FALSE(options->NotificationStyleCombo()->isEnabled());
  options->TrayVisibleCombo()->setCurrentIndex(0);
  EXPECT_TRUE(options->NotificationStyleCombo()->isEnabled());
  // The proxy fields follow their check boxes.
  options->UseProxyCheck()->setChecked(true);
  options->UseProxyAuthCheck()->setChecked(false);
  EXPECT_TRUE(options->ProxyAddressEdit()->isEnabled());
  EXPECT_FALSE(options->ProxyPasswordEdit()->isEnabled());
  EXPECT_EQ(options->ProxyPasswordEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(TTrayUiTest, OKSendsTheSettingsAChangedProxyAndTheInstallationsDefaultJob) {
  // A fresh installation: the service has made no machine key yet, which the proxy does not need.
  ASSERT_FALSE(update::LoadSettingsKey(FRoot.FConfig));
  auto tray = MakeTray(tray_test::Root());
  update::TUpdateOptionsForm* options = tray->GetOptionsForm();
  options->show();
  FService.Collect(100);
  options->OKButton()->click();
  auto received = FService.CollectCount(2);
  ASSERT_EQ(TFakeService::Codes(received),
            (std::vector<std::int32_t>{Code(TUpdateRequest::Set_Settings), Code(TUpdateRequest::Set_Job)}));
  update::TUpdateSettings sent;
  sent.LoadFromJson(update::PayloadText(received[0].FMessage.Data));
  EXPECT_EQ(sent, options->SettingsFromControls());
  // The job goes back to the installation's own server and programs.
  update::TUpdateJob job, expected;
  job.LoadFromJson(update::PayloadText(received[1].FMessage.Data), FRoot.FConfig);
  expected.Reset(FRoot.FConfig);
  EXPECT_EQ(job, expected);
  EXPECT_EQ(job.IPAddress, FRoot.FConfig.FServerAddress);
  EXPECT_FALSE(options->isVisible());

  options->show();
  options->UseProxyCheck()->setChecked(true);
  options->ProxyAddressEdit()->setText("proxy1");
  options->OKButton()->click();
  received = FService.CollectCount(3);
  ASSERT_EQ(TFakeService::Codes(received),
            (std::vector<std::int32_t>{Code(TUpdateRequest::Set_ProxySettings),
                                       Code(TUpdateRequest::Set_Settings), Code(TUpdateRequest::Set_Job)}));
  update::TProxySettings proxy;
  proxy.LoadFromJson(update::PayloadText(received[0].FMessage.Data), update::ProxyMessageKey);
  EXPECT_TRUE(proxy.UseProxy);
  EXPECT_EQ(proxy.Address, "proxy1");
}

TEST_F(TTrayUiTest, OKOfAnOrdinaryUserSendsNothingAndTheOptionsAreReadOnlyAndSayWhom) {
  auto tray = MakeTray(tray_test::User());
  update::TUpdateOptionsForm* options = tray->GetOptionsForm();
  options->show();
  EXPECT_FALSE(options->IntervalCombo()->isEnabled());
  EXPECT_TRUE(options->AccessHintLabel()->isVisible());
  EXPECT_EQ(options->AccessHintLabel()->text(), "#20000520");
  options->OKButton()->click();
  EXPECT_TRUE(FService.Collect().empty());
  // Root may change them: no such line.
  auto rootTray = MakeTray(tray_test::Root());
  rootTray->GetOptionsForm()->show();
  EXPECT_FALSE(rootTray->GetOptionsForm()->AccessHintLabel()->isVisible());
}

// The message boxes the tray shows now, by their text.
std::vector<std::string> MessageBoxTexts() {
  std::vector<std::string> texts;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
      texts.push_back(box->text().toStdString());
      box->close();
    }
  return texts;
}

// An ordinary user who presses a button of the update dialog is told whom it needs; nothing is
// sent and the dialog stays where it was. A refusal of the service is told the same way.
TEST_F(TTrayUiTest, AButtonAnOrdinaryUserMayNotUseSaysItNeedsAnOperator) {
  auto tray = MakeTray(tray_test::User());
  TUpdateClientForm* form = tray->GetClientForm();
  form->show();
  FService.Collect(100);
  MessageBoxTexts();
  form->CheckButton(TUpdateClientForm::pgStart)->click();
  EXPECT_EQ(form->CurrentPage(), TUpdateClientForm::pgStart);
  EXPECT_TRUE(form->CheckButton(TUpdateClientForm::pgStart)->isEnabled());
  // A notification holds up nothing: the box is not modal.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible()) {
      EXPECT_EQ(box->windowModality(), Qt::NonModal) << box->text().toStdString();
    }
  }
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{"#20000512"});
  for (const auto& request : FService.Collect(200))
    EXPECT_NE(request.FMessage.MessageType, Code(TUpdateRequest::Start_FileCheck));
  Reply(*tray, update::TUpdateReply::Error_AccessDenied,
        update::Int32Payload(Code(TUpdateRequest::Set_Settings)));
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{"#20000520"});
}

TEST_F(TTrayUiTest, SecondStartWithUserOpensTheFirstInstancesDialog) {
  const QString name = QStringLiteral("tray19-test-%1").arg(QCoreApplication::applicationPid());
  update::TSingleInstance first(name);
  update::TSingleInstance second(name);
  EXPECT_FALSE(second.Forward("FenwaUpdate -user", 200));  // nobody listens yet
  ASSERT_TRUE(first.Listen());
  auto tray = MakeTray(tray_test::User());
  QObject::connect(&first, &update::TSingleInstance::CommandLineReceived, tray.get(),
                   [&tray](const QString& aLine) { tray->HandleForwardedCommandLine(aLine); });
  ASSERT_TRUE(second.Forward(R"("/opt/dovetta/bin/FenwaUpdate" -started "/opt/my apps/dovetta" -user)"));
  ASSERT_TRUE(ProcessUntil([&] { return tray->ShowCount() == 1; }));
  EXPECT_TRUE(tray->Controller().StartedByUser());
  EXPECT_EQ(tray->Controller().Tracker().GetCountAll(), 1);
  ASSERT_NE(tray->ExistingClientForm(), nullptr);
  EXPECT_TRUE(tray->ExistingClientForm()->isVisible());
  // A later start that is not the user's only announces its program.
  ASSERT_TRUE(second.Forward("FenwaUpdate -closed \"/opt/my apps/dovetta\""));
  ASSERT_TRUE(ProcessUntil([&] { return tray->Controller().Tracker().GetCountAll() == 0; }));
  EXPECT_EQ(tray->ShowCount(), 1);
}

TEST_F(TTrayUiTest, HandOverIsPrivateToTheUserEndsAtANulAndRefusesOversizedLines) {
  const QString name = QStringLiteral("tray19-limits-%1").arg(QCoreApplication::applicationPid());
  update::TSingleInstance first(name);
  ASSERT_TRUE(first.Listen());
  QStringList lines;
  QObject::connect(&first, &update::TSingleInstance::CommandLineReceived,
                   [&lines](const QString& aLine) { lines << aLine; });
  const QFileInfo socket(first.ServerPath());
  ASSERT_TRUE(socket.exists());
  EXPECT_EQ(
      socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
      0);

  update::TSingleInstance later(name);
  ASSERT_TRUE(later.Forward(QString("FenwaUpdate -user") + QChar(0) + "-closed /x"));
  ASSERT_TRUE(ProcessUntil([&] { return lines.size() == 1; }));
  EXPECT_EQ(lines[0], "FenwaUpdate -user");
  ASSERT_TRUE(later.Forward(QString(update::TSingleInstance::MaxCommandLineBytes + 1, 'a')));
  ASSERT_TRUE(later.Forward("FenwaUpdate -autostart"));
  ASSERT_TRUE(ProcessUntil([&] { return lines.size() == 2; }));
  EXPECT_EQ(lines[1], "FenwaUpdate -autostart");
}

// The hand-over socket lives in the user's own runtime folder, not in the shared /tmp where another
// user could take its name first; a runtime folder others may enter is not taken, the user's cache
// folder is used then.
TEST_F(TTrayUiTest, TheHandOverSocketLiesInTheUsersPrivateFolder) {
  test_support::TempDir dir;
  const std::filesystem::path runtime = dir.Path() / "run";
  const std::filesystem::path shared = dir.Path() / "shared";
  std::filesystem::create_directories(runtime);
  std::filesystem::create_directories(shared);
  ::chmod(runtime.c_str(), 0700);
  ::chmod(shared.c_str(), 0777);
  const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_RUNTIME_DIR", runtime.c_str());
  qputenv("XDG_CACHE_HOME", (dir.Path() / "cache").c_str());
  const QString own = update::TSingleInstance::DefaultName();
  qputenv("XDG_RUNTIME_DIR", shared.c_str());
  const QString fallback = update::TSingleInstance::DefaultName();
  qputenv("XDG_RUNTIME_DIR", oldRuntime);
  qputenv("XDG_CACHE_HOME", oldCache);

  EXPECT_EQ(own.toStdString(), (runtime / "FenwaUpdateTray.sock").string());
  EXPECT_EQ(fallback.toStdString(),
            (dir.Path() / "cache" / "fenwa-update" / "FenwaUpdateTray.sock").string());
  EXPECT_EQ(std::filesystem::status(dir.Path() / "cache" / "fenwa-update").permissions(),
            std::filesystem::perms::owner_all);
  update::TSingleInstance first(own);
  ASSERT_TRUE(first.Listen());
  EXPECT_EQ(first.ServerPath(), own);
}

// A later start hands its command line only to a listener that runs as the user (SO_PEERCRED).
TEST_F(TTrayUiTest, ACommandLineGoesOnlyToAListenerOfTheSameUser) {
  const QString name = QStringLiteral("tray19-peer-%1").arg(QCoreApplication::applicationPid());
  update::TSingleInstance first(name);
  ASSERT_TRUE(first.Listen());
  QStringList lines;
  QObject::connect(&first, &update::TSingleInstance::CommandLineReceived,
                   [&lines](const QString& aLine) { lines << aLine; });
  // The listener is this process's user; a start that expects another user refuses to hand over.
  update::TSingleInstance stranger(name, ::getuid() + 1);
  EXPECT_FALSE(stranger.Forward("FenwaUpdate -user -secret"));
  update::TSingleInstance own(name);
  ASSERT_TRUE(own.Forward("FenwaUpdate -autostart"));
  ASSERT_TRUE(ProcessUntil([&] { return !lines.isEmpty(); }));
  QElapsedTimer settle;  // anything else would have come by now
  settle.start();
  while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(lines, QStringList{"FenwaUpdate -autostart"});
}

// An installation without the publisher's key trusts no release: the tray's tooltip says that
// updates are off and where the key belongs; with a key it names the product only.
TEST_F(TTrayUiTest, WithoutThePublishersKeyTheTooltipSaysUpdatesAreOff) {
  const std::string keyFile = FRoot.KeyFile().string();
  std::filesystem::remove(keyFile);
  auto tray = MakeTray(tray_test::User());
  EXPECT_TRUE(tray->ToolTip().contains("#20000569")) << tray->ToolTip().toStdString();
  tray.reset();
  test_support::WriteFile(keyFile, std::string(64, 'a') + "\n");
  ASSERT_EQ(::chmod(keyFile.c_str(), 0644), 0);
  tray = MakeTray(tray_test::User());
  EXPECT_FALSE(tray->ToolTip().contains("#20000569")) << tray->ToolTip().toStdString();
}

// Without the key the dialog offers nothing and says why: its start page says updates are off and
// where the key belongs, automatic updates are off, and a check that fails (it cannot compare the
// versions of an untrusted release) says updates are off, not that the comparison failed. With the key
// the same pages say what they always said.
TEST_F(TTrayUiTest, WithoutThePublishersKeyTheDialogsStartAndErrorPagesSayUpdatesAreOff) {
  const std::string updatesOff = "#20000569";
  for (const bool keyed : {false, true}) {
    SCOPED_TRACE(keyed ? "with the key" : "without the key");
    if (!keyed) std::filesystem::remove(FRoot.KeyFile());
    auto tray = MakeTray(tray_test::Root());
    TUpdateClientForm* form = tray->GetClientForm();
    const QString start = form->InfoLabel(TUpdateClientForm::pgStart)->text();
    EXPECT_EQ(start.contains(QString::fromStdString(updatesOff)), !keyed) << start.toStdString();
    EXPECT_EQ(form->AutoUpdateStatusLabel()->text() == "#20000488", !keyed)
        << form->AutoUpdateStatusLabel()->text().toStdString();
    tray->Controller().Interop().Notifier().Error_FileCheck();
    const QString error = form->ErrorTextLabel()->text();
    EXPECT_EQ(error.contains(QString::fromStdString(updatesOff)), !keyed) << error.toStdString();
    EXPECT_EQ(error.contains("#20000498"), keyed) << error.toStdString();
    test_support::WriteFile(FRoot.KeyFile(), std::string(64, 'a') + "\n");
    std::filesystem::permissions(
        FRoot.KeyFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                             std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  }
}

TEST_F(TTrayUiTest, ServiceUnavailableDisablesTheOptionsCommandAndLink) {
  auto tray = MakeTray(tray_test::User());
  tray->Controller().Interop().Notifier().Error_ServiceUnavailable();
  EXPECT_FALSE(tray->ShowOptionsAction()->isEnabled());
  EXPECT_FALSE(tray->GetClientForm()->OptionsLink()->isEnabled());
  EXPECT_EQ(tray->GetClientForm()->ErrorTextLabel()->text(), "#20000490\n\n#20000492\n#20000493");
  tray->Controller().Interop().CheckServiceAvailable();
  EXPECT_TRUE(tray->ShowOptionsAction()->isEnabled());
  EXPECT_TRUE(tray->GetClientForm()->OptionsLink()->isEnabled());
  EXPECT_EQ(tray->GetClientForm()->CurrentPage(), TUpdateClientForm::pgStart);
}

}  // namespace
