// The tray client and the update service together: the service program runs in its own process in
// the foreground under a temporary root, the tray's own forms (on Qt's offscreen platform) talk to it
// over the real socket, and a local HTTP server serves a signed release. The user checks, downloads
// and installs from the update dialog; what the tray shows at each step comes from what the service
// sent.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <thread>

#include "test_support/temp_dir.h"
#include "update/machine_values.h"
#include "update/tests/download_test_server.h"
#include "update/tests/update_fixture.h"
#include "update/tray/tests/tray_fixture.h"
#include "update/tray/ui/fenwa_update_tray.h"
#include "update/tray/ui/update_client_form.h"
#include "update/update_config.h"
#include "update/update_settings.h"
#include "update/versions_file.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;
using update::TUpdateClientForm;

QApplication& App() {
  static int argc = 1;
  static char name[] = "update_tray_tests";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Runs the event loop until aDone or ten seconds.
bool ProcessUntil(const std::function<bool()>& aDone) {
  QElapsedTimer timer;
  timer.start();
  while (!aDone() && timer.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return aDone();
}

// The texts of the message boxes the tray shows now.
std::vector<std::string> MessageBoxTexts() {
  std::vector<std::string> texts;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
      texts.push_back(box->text().toStdString());
  return texts;
}

bool Shows(const std::string& aText) {
  const auto texts = MessageBoxTexts();
  return std::find(texts.begin(), texts.end(), aText) != texts.end();
}

void CloseMessageBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget)) box->close();
  QApplication::processEvents();
}

class TTrayServiceTest : public ::testing::Test {
 protected:
  TTrayServiceTest() {
    App();
    const group* own = ::getgrgid(::getgid());
    WriteFile(ConfigFile(),
              "Root = " + FDir.Path().string() + "\nServiceUid = " + std::to_string(::getuid()) +
                  "\nOperatorGroups = " + std::string(own ? own->gr_name : "") +
                  "\nServerAddress = 127.0.0.1:" + std::to_string(FServer.Port()) +
                  "\nDownloadStallSeconds = 2\nServicePollMs = 20\nServiceStartDelayMs = 600000\n");
    FConfig = update::LoadUpdateConfig(ConfigFile());
    fs::create_directories(FConfig.InstallDir());
    FFixture.TrustKey(FConfig);
    // Checks and downloads on request; the question when an update can be installed; the default
    // tray icon (shown when the user must act), notifications as message boxes the test can read.
    update::TUpdateSettings settings;
    settings.AllowCheckForUpdates = update::TSettings_AllowCheckForUpdates::acOnRequest;
    settings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
    settings.AskInstall = {};
    settings.AskInstall.Include(update::TSettings_AskInstallOption::aiWhenAvailable);
    settings.NotificationStyle = update::TSettings_NotificationStyle::nsMessageBox;
    update::SaveSettings(FConfig, settings, false);
    const fs::path tree = FDir.Path() / "server";
    FFixture.WriteServer(1, tree);
    for (const auto& entry : fs::recursive_directory_iterator(tree))
      if (entry.is_regular_file())
        FServer.Add("/" + entry.path().lexically_relative(tree).generic_string(), ReadFile(entry.path()));
  }
  ~TTrayServiceTest() override {
    FTray.reset();
    CloseMessageBoxes();
    if (FService > 0) {
      ::kill(FService, SIGTERM);
      int status = 0;
      ::waitpid(FService, &status, 0);
    }
  }

  fs::path ConfigFile() const { return FDir.Path() / "update.conf"; }
  void StartService() {
    FService = ::fork();
    if (FService == 0) {
      ::setenv(update::UpdateConfigVariable, ConfigFile().c_str(), 1);
      ::execl(DOVETTA_UPDATE_SERVICE, DOVETTA_UPDATE_SERVICE, "--foreground", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const fs::path socket = update::ServiceEndpoint(FConfig).FSocketPath;
    for (int i = 0; i < 500 && !fs::exists(socket); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(socket));
  }
  // The tray as its program makes it, acting for this test's user (an operator by the configuration).
  void StartTray() {
    update::TTrayOptions options;
    options.FInterop.FConfig = update::LoadUpdateConfig(ConfigFile());
    options.FInterop.FPollIntervalMs = 20;
    options.FSystemProxy = [] { return update::TSystemProxyConfig{}; };
    FTray = std::make_unique<update::TFenwaUpdateTray>(options, tray_test::Text, FStatus);
    FTray->FAnswerInstall = [this] {
      ++FInstallQuestions;
      return true;
    };
    FTray->Start("FenwaUpdate -user");
  }
  update::TUpdateServiceInterop& Interop() { return FTray->Controller().Interop(); }
  std::map<std::string, std::string> Installed() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(FConfig.InstallDir()))
      if (entry.is_regular_file() && entry.path().filename() != update::VersionsFileName)
        files[entry.path().lexically_relative(FConfig.InstallDir()).generic_string()] =
            ReadFile(entry.path());
    return files;
  }

  test_support::TempDir FDir;
  update_test::TTestServer FServer;
  update::TUpdateConfig FConfig;
  update_test::TUpdateFixture FFixture;
  update::TSocketOnlyServiceStatus FStatus;
  std::unique_ptr<update::TFenwaUpdateTray> FTray;
  int FInstallQuestions = 0;
  pid_t FService = -1;
};

TEST_F(TTrayServiceTest, TheUserChecksDownloadsAndInstallsFromTheTrayAndSeesEachStep) {
  StartService();
  StartTray();
  TUpdateClientForm* form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  // The service's first answers (state, progress, job) reach the tray's copies.
  ASSERT_TRUE(ProcessUntil([&] { return Interop().Job().IPAddress == FConfig.FServerAddress; }))
      << Interop().Job().IPAddress;
  EXPECT_FALSE(FTray->TrayIconVisible());  // nothing to do yet

  // Check: the service finds version 1 downloadable; the tray's state says so, its icon comes up
  // (the user must act) and the notification tells it.
  form->CheckButton(TUpdateClientForm::pgStart)->click();
  ASSERT_TRUE(ProcessUntil([&] { return Interop().State().CanDownload() && Shows("#20000509 #20000503"); }))
      << "state " << Interop().State().SaveToJson(false);
  EXPECT_TRUE(FTray->TrayIconVisible());
  EXPECT_EQ(Interop().Progress().CurrentAction, update::TUpdateStatus::usIdle);
  EXPECT_TRUE(update::ReadLastUpdateCheck(FConfig).has_value());
  ASSERT_TRUE(ProcessUntil([&] { return form->CurrentPage() == TUpdateClientForm::pgStart; }));

  // Download and install: the download's end makes the service say the update is installable; the
  // tray asks the user (yes) and starts the installation, which ends with its notification and the
  // dialog's success page.
  CloseMessageBoxes();
  form->DoItButton()->click();
  ASSERT_TRUE(ProcessUntil([&] { return Shows("#20000522"); }))
      << "state " << Interop().State().SaveToJson(false);
  EXPECT_EQ(FInstallQuestions, 1);
  EXPECT_EQ(Installed(), update_test::TUpdateFixture::Files(1));
  ASSERT_TRUE(ProcessUntil([&] { return form->CurrentPage() == TUpdateClientForm::pgSuccess; }));
  EXPECT_EQ(Interop().Progress().CurrentAction, update::TUpdateStatus::usIdle);
  EXPECT_FALSE(FTray->TrayIconVisible());  // nothing left to do
  EXPECT_TRUE(update::ReadLastUpdateInstalled(FConfig).has_value());
  // The service's state, asked again, says the installation is done and nothing is left.
  Interop().Query_State();
  ASSERT_TRUE(ProcessUntil([&] {
    return Interop().State().fInstall.IsFinished() && !Interop().State().CanInstall() &&
           !Interop().State().CanDownload();
  })) << "state "
      << Interop().State().SaveToJson(false);
  EXPECT_FALSE(FTray->TrayIconVisible());
}

}  // namespace
