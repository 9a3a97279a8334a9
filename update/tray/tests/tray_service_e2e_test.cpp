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
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <tuple>

#include "core/app/texts/language_resources.h"
#include "platform/service_control.h"
#include "test_support/temp_dir.h"
#include "update/download_manager.h"
#include "update/machine_values.h"
#include "update/proxy_settings.h"
#include "update/service_lock.h"
#include "update/tests/download_test_server.h"
#include "update/tests/supervised_service.h"
#include "update/tests/update_fixture.h"
#include "update/tray/app/tray_language.h"
#include "update/tray/tests/tray_fixture.h"
#include "update/tray/ui/fenwa_update_tray.h"
#include "update/tray/ui/update_client_form.h"
#include "update/tray/ui/update_options_form.h"
#include "update/update_config.h"
#include "update/update_settings.h"
#include "update/versions_file.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;
using update::TUpdateClientForm;

QApplication& App() {
  return tray_test::TrayApp();
}

// Runs the event loop until aDone or aLimitMs (ten seconds).
bool ProcessUntil(const std::function<bool()>& aDone, int aLimitMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!aDone() && timer.elapsed() < aLimitMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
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
    FServer.AddTree(tree);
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
  // aEdit may change its options (the language hooks of its program) before it is made.
  void StartTray(const update::TTextLookup& aTexts = tray_test::Text,
                 const std::function<void(update::TTrayOptions&)>& aEdit = {}) {
    update::TTrayOptions options;
    options.FInterop.FConfig = update::LoadUpdateConfig(ConfigFile());
    options.FInterop.FPollIntervalMs = 20;
    options.FSystemProxy = [] { return update::TSystemProxyConfig{}; };
    if (aEdit) aEdit(options);
    FTray = std::make_unique<update::TFenwaUpdateTray>(options, aTexts, FStatus);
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
      if (entry.is_regular_file() && entry.path().filename() != update::VersionsFileName &&
          entry.path().parent_path().filename() != update::ServiceLockFolderName)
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
  ASSERT_TRUE(ProcessUntil([&] { return Interop().State().CanDownload() && Shows("#20000509"); }))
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

// After a replacement of the service, the service that runs next says whether it runs. A plain
// user's client that connects again and again before any tray does (update-ctl as nobody, every 20
// ms) is told as every client is, but takes the notice from nobody: the tray that connects after it
// still learns that the replacement failed.
TEST_F(TTrayServiceTest, APlainUsersClientConnectingFirstAfterAReplacementLeavesTheTrayItsNotice) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second local user needs root";
  // What the service before left: the digest of a new service that is not the one running now, as
  // when the updater put the old one back.
  fs::create_directories(FConfig.DataDir());
  WriteFile(FConfig.DataDir() / "ServiceReplacement", std::string(64, '0') + "\n");
  ASSERT_EQ(::chmod(FDir.Path().c_str(), 0755), 0);  // nobody reaches the socket and reads the configuration
  StartService();
  int toldNobody = 0;
  for (int run = 0; run < 10; ++run) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t ctl = ::fork();
    if (ctl == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
          ::setresuid(65534, 65534, 65534) != 0)
        ::_exit(20);
      ::setenv(update::UpdateConfigVariable, ConfigFile().c_str(), 1);
      ::execl(DOVETTA_UPDATE_CTL, DOVETTA_UPDATE_CTL, "--timeout", "2", "status",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    std::string output;
    char buffer[1024];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
      output.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(ctl, &status, 0);
    // 1: the notice, an error, came before the status and ended the run.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << output;
    toldNobody += output.find("200200003 Error_Install") != std::string::npos ? 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(toldNobody, 1);
  StartTray();
  TUpdateClientForm* form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  // The rolled-back replacement says what stayed: the release's other files, not the service.
  EXPECT_TRUE(ProcessUntil([&] { return form->ErrorTextLabel()->text().contains("#20000570"); }))
      << form->ErrorTextLabel()->text().toStdString();
}

}  // namespace

// The service's failures and a user's cancel as the user meets them, against a server that lies:
// a file it does not have, a file that stalls.
class TTrayServiceFailureTest : public TTrayServiceTest {
 protected:
  // The server path of the packed file of aName (a file of the release).
  std::string PackedPath(const std::string& aName) const {
    const fs::path tree = FDir.Path() / "server";
    for (const auto& entry : fs::recursive_directory_iterator(tree))
      if (entry.is_regular_file() && entry.path().filename().string().starts_with(aName))
        return "/" + entry.path().lexically_relative(tree).generic_string();
    return {};
  }
  void StopService() {
    ASSERT_GT(FService, 0);
    ::kill(FService, SIGTERM);
    int status = 0;
    ::waitpid(FService, &status, 0);
    FService = -1;
  }
  std::size_t Requests(const std::string& aPath) const {
    const auto paths = FServer.Paths();
    return static_cast<std::size_t>(std::count(paths.begin(), paths.end(), aPath));
  }
  // Files of the service's download folder whose name ends with aSuffix.
  std::vector<fs::path> CacheFiles(const std::string& aSuffix) const {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(FConfig.DownloadDir(), ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
      if (it->is_regular_file() && it->path().string().ends_with(aSuffix)) found.push_back(it->path());
    return found;
  }
  // Everything the service logged.
  std::string ServiceLog() const {
    std::string text;
    for (const auto& entry : fs::directory_iterator(FConfig.LogDir()))
      if (entry.is_regular_file()) text += ReadFile(entry.path());
    return text;
  }
  // The check finds version 1 downloadable.
  void CheckFindsDownload(TUpdateClientForm& aForm) {
    ASSERT_TRUE(ProcessUntil([&] { return Interop().Job().IPAddress == FConfig.FServerAddress; }));
    aForm.CheckButton(TUpdateClientForm::pgStart)->click();
    ASSERT_TRUE(ProcessUntil([&] { return Interop().State().CanDownload() && Shows("#20000509"); }))
        << "state " << Interop().State().SaveToJson(false);
    ASSERT_TRUE(ProcessUntil([&] { return aForm.CurrentPage() == TUpdateClientForm::pgStart; }));
    CloseMessageBoxes();
  }
};

TEST_F(TTrayServiceFailureTest, AFileTheServerDoesNotHaveLeavesNothingToInstallAndAnInstallIsToldItFailed) {
  const std::string missing = PackedPath("FenwaApp");
  ASSERT_FALSE(missing.empty());
  FServer.Remove(missing);  // 404 for this one file
  StartService();
  StartTray();
  TUpdateClientForm* form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  CheckFindsDownload(*form);
  // The check found files still to fetch: nothing can be installed yet.
  EXPECT_FALSE(Interop().State().CanInstall());

  form->DoItButton()->click();
  ASSERT_TRUE(ProcessUntil([&] { return form->CurrentPage() == TUpdateClientForm::pgError; }));
  EXPECT_TRUE(form->ErrorTextLabel()->text().contains("#20000499"))
      << form->ErrorTextLabel()->text().toStdString();
  Interop().Query_State();
  ASSERT_TRUE(ProcessUntil([&] { return Interop().State().fDownload.EndTime > 0; }))
      << Interop().State().SaveToJson(false);
  EXPECT_TRUE(Interop().State().fDownload.Error);
  EXPECT_FALSE(Interop().State().CanInstall());
  EXPECT_FALSE(Interop().State().CanDownload());
  EXPECT_FALSE(FTray->TrayIconVisible());  // nothing is offered

  // An installation asked for anyway (as the main program's start or end would) is refused and the
  // user is told so; nothing is recorded as installed.
  CloseMessageBoxes();
  FTray->Controller().Install_Start();
  ASSERT_TRUE(ProcessUntil([&] { return form->ErrorTextLabel()->text().contains("#20000500"); }))
      << form->ErrorTextLabel()->text().toStdString();
  QApplication::processEvents();
  EXPECT_FALSE(Shows("#20000522"));
  EXPECT_NE(form->CurrentPage(), TUpdateClientForm::pgSuccess);
  EXPECT_FALSE(update::ReadLastUpdateInstalled(FConfig).has_value());
  EXPECT_TRUE(Installed().empty());
  EXPECT_EQ(ServiceLog().find("Install (Success)"), std::string::npos);
}

TEST_F(TTrayServiceFailureTest, ADownloadTheUserCancelledDoesNotComeBackAfterAServiceRestart) {
  const std::string stalls = PackedPath("FenwaApp");
  ASSERT_FALSE(stalls.empty());
  FServer.HangOn(stalls);  // a few bytes, then nothing: the download stays running
  StartService();
  StartTray();
  TUpdateClientForm* form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  CheckFindsDownload(*form);
  form->DoItButton()->click();
  ASSERT_TRUE(ProcessUntil([&] {
    return form->CurrentPage() == TUpdateClientForm::pgDownload && Requests(stalls) > 0 &&
           fs::exists(FConfig.DataDir() / update::SavedJobFileName);
  })) << "page "
      << form->CurrentPage();

  form->CancelButton(TUpdateClientForm::pgDownload)->click();
  ASSERT_TRUE(ProcessUntil([&] { return form->CurrentPage() == TUpdateClientForm::pgStart; }))
      << "page " << form->CurrentPage();
  StopService();
  EXPECT_FALSE(fs::exists(FConfig.DataDir() / update::SavedJobFileName));
  EXPECT_TRUE(CacheFiles(".part").empty());

  // The next start takes nothing up: the file is not asked for again and nothing downloads.
  const std::size_t asked = Requests(stalls);
  StartService();
  Interop().CheckServiceAvailable();
  ASSERT_TRUE(ProcessUntil([&] { return Interop().IsServiceAvailable(); }));
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 1500) QApplication::processEvents(QEventLoop::AllEvents, 20);
  Interop().Query_Progress();
  ASSERT_TRUE(
      ProcessUntil([&] { return Interop().Progress().CurrentAction == update::TUpdateStatus::usIdle; }));
  EXPECT_EQ(Requests(stalls), asked);
  EXPECT_NE(form->CurrentPage(), TUpdateClientForm::pgDownload);
  EXPECT_EQ(ServiceLog().find("Transfer job resumed"), std::string::npos);
}

TEST_F(TTrayServiceFailureTest, AProxyTypedInTheOptionsOfAFreshInstallationReachesTheServiceAndIsUsed) {
  // Only root may change the service's options; the tray acts for this test's user.
  if (::getuid() != 0) GTEST_SKIP() << "the options need root";
  // A proxy on the loopback host that serves the release too, only with the right credentials
  // (Basic, "proxyuser:s3cr3t-pass" in base64).
  update_test::TTestServer proxy;
  proxy.RequireProxyAuthorization("Basic cHJveHl1c2VyOnMzY3IzdC1wYXNz");
  const fs::path tree = FDir.Path() / "server";
  proxy.AddTree(tree);
  // A fresh installation: the service has written no proxy and made no key yet.
  ASSERT_FALSE(fs::exists(FConfig.MachineDir() / update::SettingsKeyFileName));
  ASSERT_FALSE(fs::exists(FConfig.MachineDir() / update::ProxySettingsFileName));
  StartService();
  StartTray();
  ASSERT_TRUE(ProcessUntil([&] { return Interop().Job().IPAddress == FConfig.FServerAddress; }));

  update::TUpdateOptionsForm* options = FTray->GetOptionsForm();
  options->show();
  options->UseProxyCheck()->setChecked(true);
  options->ProxyAddressEdit()->setText("127.0.0.1");
  options->ProxyPortEdit()->setValue(proxy.Port());
  options->UseProxyAuthCheck()->setChecked(true);
  options->ProxyUsernameEdit()->setText("proxyuser");
  options->ProxyPasswordEdit()->setText("s3cr3t-pass");
  options->OKButton()->click();
  const fs::path file = FConfig.MachineDir() / update::ProxySettingsFileName;
  ASSERT_TRUE(ProcessUntil([&] { return fs::exists(file); }));
  // Kept for the service alone, and not as plain text.
  for (const fs::path& secret : {file, FConfig.MachineDir() / update::SettingsKeyFileName})
    EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << secret;
  EXPECT_EQ(ReadFile(file).find("s3cr3t"), std::string::npos);

  // The dialog shown again reads what the service keeps; the password stays masked.
  options->show();
  EXPECT_TRUE(options->UseProxyCheck()->isChecked());
  EXPECT_EQ(options->ProxyAddressEdit()->text().toStdString(), "127.0.0.1");
  EXPECT_EQ(options->ProxyPortEdit()->value(), proxy.Port());
  EXPECT_EQ(options->ProxyUsernameEdit()->text().toStdString(), "proxyuser");
  EXPECT_EQ(options->ProxyPasswordEdit()->echoMode(), QLineEdit::Password);
  options->CancelButton()->click();

  // The service's next check goes through the proxy, with the credentials, and nowhere else.
  const std::size_t direct = FServer.Paths().size();
  TUpdateClientForm* form = FTray->GetClientForm();
  form->show();
  form->CheckButton(TUpdateClientForm::pgStart)->click();
  ASSERT_TRUE(ProcessUntil([&] { return Interop().State().CanDownload(); }))
      << "state " << Interop().State().SaveToJson(false);
  EXPECT_EQ(FServer.Paths().size(), direct);
  const auto viaProxy = proxy.Paths();
  EXPECT_NE(std::find(viaProxy.begin(), viaProxy.end(), "/Merovan.zml"), viaProxy.end());
  // The password is in no log.
  EXPECT_EQ(ServiceLog().find("s3cr3t"), std::string::npos);
}

TEST_F(TTrayServiceFailureTest, TheUpdateDialogComesBackFromItsErrorPageOnceTheServerIsBack) {
  const std::string script = "/Merovan.zml";
  const std::string content = ReadFile(FDir.Path() / "server" / "Merovan.zml");
  FServer.Remove(script);  // the server has lost its script for a while
  StartService();
  StartTray();
  TUpdateClientForm* form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return Interop().Job().IPAddress == FConfig.FServerAddress; }));
  form->CheckButton(TUpdateClientForm::pgStart)->click();
  ASSERT_TRUE(ProcessUntil([&] { return form->CurrentPage() == TUpdateClientForm::pgError; }));
  // The retry from the error page fails as well; its button comes back with the idle status.
  QPushButton* retry = form->CheckButton(TUpdateClientForm::pgError);
  const std::size_t asked = Requests(script);
  retry->click();
  EXPECT_FALSE(retry->isEnabled());
  ASSERT_TRUE(ProcessUntil([&] {
    return Requests(script) > asked && form->CurrentPage() == TUpdateClientForm::pgError &&
           retry->isEnabled();
  })) << "page "
      << form->CurrentPage() << " enabled " << retry->isEnabled();
  EXPECT_TRUE(form->ErrorTextLabel()->text().contains("#20000498"))
      << form->ErrorTextLabel()->text().toStdString();

  // The dialog shown again keeps the error's details.
  CloseMessageBoxes();
  FTray->ShowAction()->trigger();
  ASSERT_EQ(form->CurrentPage(), TUpdateClientForm::pgError);
  EXPECT_TRUE(form->ErrorTextLabel()->text().contains("#20000498"))
      << form->ErrorTextLabel()->text().toStdString();

  // The server is back: the same button checks, and the dialog returns to its start page.
  FServer.Add(script, content);
  ASSERT_TRUE(retry->isEnabled());
  retry->click();
  ASSERT_TRUE(ProcessUntil([&] {
    return Interop().State().CanDownload() && form->CurrentPage() == TUpdateClientForm::pgStart;
  })) << "page "
      << form->CurrentPage();
  EXPECT_TRUE(form->CheckButton(TUpdateClientForm::pgStart)->isEnabled());
}

TEST_F(TTrayServiceFailureTest, TheFirstOKOfTheOptionsKeepsTheTrayClientStartingAtLogon) {
  if (::getuid() != 0) GTEST_SKIP() << "the options need root";
  StartService();
  StartTray();
  ASSERT_TRUE(ProcessUntil([&] { return Interop().Job().IPAddress == FConfig.FServerAddress; }));
  update::TUpdateOptionsForm* options = FTray->GetOptionsForm();
  options->show();
  options->OKButton()->click();
  // The settings the service then keeps still start the client at logon, and its entry is there.
  ASSERT_TRUE(ProcessUntil([&] { return update::LoadSettings(FConfig, false).ClientAutoStartRequired(); }));
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(update::LoadSettings(FConfig, false).ClientAutoStart);
  EXPECT_TRUE(update::LoadSettings(FConfig, true).ClientAutoStart);
}

namespace {

// The folders of language-library copies below aFolder.
std::size_t LanguageCopies(const fs::path& aFolder) {
  std::size_t count = 0;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(aFolder, ignored))
    if (entry.path().filename().string().starts_with("dovetta-language-")) ++count;
  return count;
}

// A Spanish tray whose installation fails (asked for before anything could be installed), then one
// that succeeds: the second installation's texts come from a copy of the Spanish library, not of the
// default English one, and no copy is left behind after either.
TEST_F(TTrayServiceFailureTest, AFailedInstallFollowedByAGoodOneKeepsTheSpanishTexts) {
  const fs::path temp = FDir.Path() / "tmp";
  fs::create_directories(temp);
  const QByteArray oldTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.string().c_str());
  struct TRestore {
    QByteArray Old;
    ~TRestore() { Old.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", Old); }
  } restore{oldTemp};
  core::TLanguageResources language("Language.es_ES.so");
  const update::TTextLookup texts = [&language](std::int32_t aID) { return language.Text(aID); };
  // The Spanish and English texts this test tells apart.
  const std::string update = language.Text(update::tray_text::Update);
  const std::string installed = language.Text(update::tray_text::InstalledText);
  {
    core::TLanguageResources english("Language.en_US.so");
    ASSERT_NE(english.Text(update::tray_text::Update), update);
    ASSERT_NE(english.Text(update::tray_text::InstalledText), installed);
  }
  ASSERT_EQ(language.Text(update::tray_text::Update), update);
  std::vector<std::string> duringInstall;  // a text looked up right after each switch to the copy
  StartService();
  StartTray(texts, [&](update::TTrayOptions& aOptions) {
    update::BindLanguageToInstall(aOptions.FInterop, language,
                                  [] { return std::string("Language.es_ES.so"); });
    aOptions.FInterop.FBeforeInstall = [before = aOptions.FInterop.FBeforeInstall, &language,
                                        &duringInstall] {
      before();
      duringInstall.push_back(language.IsCopy() ? language.Text(update::tray_text::Update) : "(no copy)");
    };
  });
  TUpdateClientForm* form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return Interop().Job().IPAddress == FConfig.FServerAddress; }));
  form->CheckButton(TUpdateClientForm::pgStart)->click();
  ASSERT_TRUE(ProcessUntil([&] {
    return Interop().State().CanDownload() && Shows(language.Text(update::tray_text::Downloadable));
  }));
  ASSERT_TRUE(ProcessUntil([&] { return form->CurrentPage() == TUpdateClientForm::pgStart; }));
  CloseMessageBoxes();

  // Asked for before the download, the installation fails: the copy ends with it.
  FTray->Controller().Install_Start();
  const QString failed = QString::fromStdString(language.Text(update::tray_text::ErrorInstall));
  ASSERT_TRUE(ProcessUntil([&] { return form->ErrorTextLabel()->text().contains(failed); }))
      << form->ErrorTextLabel()->text().toStdString();
  ASSERT_TRUE(
      ProcessUntil([&] { return Interop().Progress().CurrentAction == update::TUpdateStatus::usIdle; }));
  EXPECT_FALSE(language.IsCopy());
  EXPECT_EQ(LanguageCopies(temp), 0u);
  EXPECT_EQ(language.Text(update::tray_text::Update), update);

  // The download and the installation the tray asks for: done, and told in Spanish.
  CloseMessageBoxes();
  ASSERT_TRUE(ProcessUntil([&] { return form->CurrentPage() == TUpdateClientForm::pgStart; }));
  ASSERT_TRUE(Interop().State().CanDownload());
  form->DoItButton()->click();
  ASSERT_TRUE(ProcessUntil([&] { return Shows(installed); }))
      << "state " << Interop().State().SaveToJson(false);
  EXPECT_EQ(Installed(), update_test::TUpdateFixture::Files(1));
  EXPECT_EQ(duringInstall, (std::vector<std::string>{update, update}));
  EXPECT_FALSE(language.IsCopy());
  EXPECT_EQ(LanguageCopies(temp), 0u);
  EXPECT_EQ(language.Text(update::tray_text::Update), update);
}

// A release whose new service does not start, installed under the default notification settings
// (balloons, the icon only when the user must act) with the update dialog closed: the service the
// updater put back says the installation failed, and the tray brings its icon up with the error's
// balloon. The dialog opened then shows the error; a tray started afresh finds the failed
// installation on the start page, and the user's own check offers the release again.
TEST_F(TTrayServiceFailureTest, ABrokenServiceReleaseInstalledWithTheDialogClosedIsToldByIconAndBalloon) {
  std::ofstream(ConfigFile(), std::ios::app) << "ServiceStopWaitMs = 2000\n";
  FConfig = update::LoadUpdateConfig(ConfigFile());
  const fs::path bin = FConfig.InstallDir() / "bin";
  update_test::TSupervisedService service(FDir.Path() / "services", ConfigFile(), bin);
  platform::TProcessServiceControl& control = service.Control();
  const std::string name = update_test::TSupervisedService::cName;
  const std::string oldService = ReadFile(bin / "FenwaUpdateService");
  auto files = update_test::TUpdateFixture::Files(1);
  files["bin/FenwaUpdateService"] = "#!/bin/sh\nexit 3\n";
  const fs::path tree = FDir.Path() / "server3";
  FFixture.WriteServerFiles(files, tree, "Merovan", 3);
  FServer.AddTree(tree);
  // The default notifications: balloons, and the icon only when the user must act.
  update::TUpdateSettings settings = update::LoadSettings(FConfig, false);
  settings.NotificationStyle = update::TSettings_NotificationStyle::nsBalloonHint;
  settings.TrayVisible = update::TSettings_TrayVisible::tvOnUserInteractionRequired;
  update::SaveSettings(FConfig, settings, false);
  ASSERT_TRUE(control.Install(name, bin / "FenwaUpdateService", {"--foreground"}));
  ASSERT_TRUE(control.Start(name, std::chrono::seconds(5)));
  const pid_t first = control.MainPid(name);
  const fs::path socket = update::ServiceEndpoint(FConfig).FSocketPath;
  for (int i = 0; i < 500 && !fs::exists(socket); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(socket));

  // The tray speaks English, as its program would with the default library.
  core::TLanguageResources language("Language.en_US.so");
  const update::TTextLookup texts = [&language](std::int32_t aID) { return language.Text(aID); };
  const auto text = [&language](std::int32_t aID) { return QString::fromStdString(language.Text(aID)); };
  StartTray(texts);
  TUpdateClientForm* form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return Interop().Job().IPAddress == FConfig.FServerAddress; }));
  form->CheckButton(TUpdateClientForm::pgStart)->click();
  ASSERT_TRUE(ProcessUntil(
      [&] { return Interop().State().CanDownload() && form->CurrentPage() == TUpdateClientForm::pgStart; }));
  // The user downloads; asked whether to install, says yes and closes the dialog.
  FTray->FAnswerInstall = [&] {
    ++FInstallQuestions;
    form->hide();
    return true;
  };
  form->DoItButton()->click();
  ASSERT_TRUE(ProcessUntil([&] { return FInstallQuestions == 1; }, 20000));
  ASSERT_FALSE(form->isVisible());

  // The updater stops the service, the new one does not start, the old one is put back and runs
  // again: the tray, its dialog closed, shows its icon and the error's notification. This desktop
  // has no tray to show balloons at, so the notification comes as the tray's notification box.
  ASSERT_FALSE(FTray->CanShowBalloons());
  ASSERT_TRUE(ProcessUntil(
      [&] { return FTray->TrayIconVisible() && Shows(language.Text(update::tray_text::AnErrorOccurred)); },
      40000))
      << "icon " << FTray->TrayIconVisible() << " service log:\n"
      << ServiceLog();
  EXPECT_NE(control.MainPid(name), first);
  EXPECT_TRUE(ReadFile(bin / "FenwaUpdateService") == oldService) << "the old service is not back";
  // It says what stayed: the release's other files are installed, the service is the previous one.
  EXPECT_TRUE(form->ErrorTextLabel()->text().contains(text(update::tray_text::ServiceKept)))
      << form->ErrorTextLabel()->text().toStdString();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
      EXPECT_TRUE(box->grab().save(tray_test::PicturePath("tray_broken_service_release_notification.png")));
    }
  }
  EXPECT_FALSE(form->isVisible());

  // The dialog the user opens shows the error; the error seen, the icon follows its rule again
  // (nothing is left to do).
  CloseMessageBoxes();
  FTray->ShowAction()->trigger();
  ASSERT_TRUE(ProcessUntil([&] { return form->CurrentPage() == TUpdateClientForm::pgError; }));
  // With its details, although the error came while the dialog was closed, and uncut.
  QLabel* details = form->ErrorTextLabel();
  EXPECT_TRUE(details->text().contains(text(update::tray_text::ServiceKept)))
      << details->text().toStdString();
  ProcessUntil([] { return false; }, 300);
  EXPECT_GE(details->height(), details->heightForWidth(details->width())) << details->text().toStdString();
  EXPECT_TRUE(form->grab().save(tray_test::PicturePath("tray_broken_service_release_dialog.png")));
  EXPECT_FALSE(FTray->TrayIconVisible());

  // A tray started afresh (a new logon) finds the failed installation on the start page.
  FTray.reset();
  CloseMessageBoxes();
  StartTray(texts);
  form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(ProcessUntil(
      [&] { return Interop().State().fInstall.Error && form->CurrentPage() == TUpdateClientForm::pgStart; }));
  ASSERT_TRUE(ProcessUntil([&] {
    return form->CaptionLabel(TUpdateClientForm::pgStart)->text() == text(update::tray_text::ErrorCaption);
  })) << form->CaptionLabel(TUpdateClientForm::pgStart)->text().toStdString();
  EXPECT_EQ(form->InfoLabel(TUpdateClientForm::pgStart)->text(), text(update::tray_text::ServiceKept));
  EXPECT_TRUE(form->grab().save(tray_test::PicturePath("tray_broken_service_release_start_page.png")));

  // The user's own check offers the release again (the cause may be mended); the failure is left
  // behind by the check.
  form->CheckButton(TUpdateClientForm::pgStart)->click();
  ASSERT_TRUE(ProcessUntil([&] {
    return (Interop().State().CanDownload() || Interop().State().CanInstall()) &&
           form->CurrentPage() == TUpdateClientForm::pgStart;
  })) << ServiceLog();
  EXPECT_EQ(form->CaptionLabel(TUpdateClientForm::pgStart)->text(),
            text(update::tray_text::UpdatesAvailableCaption));
  EXPECT_FALSE(Interop().State().fInstall.Error);
}

// A release whose new service does not start, under the supervised-process back end: the updater
// really replaces the service, waits for it and puts the old one back; that service tells every
// client of its first minutes that the installation failed, as that notice.
class TTrayReplacementTest : public TTrayServiceFailureTest {
 protected:
  ~TTrayReplacementTest() override { FTray.reset(); }
  // aConfig: lines the configuration gets before the service starts.
  void StartSupervised(const std::string& aConfig = {}) {
    std::ofstream(ConfigFile(), std::ios::app) << "ServiceStopWaitMs = 2000\n" << aConfig;
    FConfig = update::LoadUpdateConfig(ConfigFile());
    const fs::path bin = FConfig.InstallDir() / "bin";
    FSupervised =
        std::make_unique<update_test::TSupervisedService>(FDir.Path() / "services", ConfigFile(), bin);
    FOldService = ReadFile(bin / "FenwaUpdateService");
    auto files = update_test::TUpdateFixture::Files(1);
    files["bin/FenwaUpdateService"] = "#!/bin/sh\nexit 3\n";
    FFixture.WriteServerFiles(files, FDir.Path() / "server3", "Merovan", 3);
    FServer.AddTree(FDir.Path() / "server3");
    platform::TProcessServiceControl& control = FSupervised->Control();
    ASSERT_TRUE(control.Install(cName, bin / "FenwaUpdateService", {"--foreground"}));
    ASSERT_TRUE(control.Start(cName, std::chrono::seconds(5)));
    FFirstPid = control.MainPid(cName);
    const fs::path socket = update::ServiceEndpoint(FConfig).FSocketPath;
    for (int i = 0; i < 500 && !fs::exists(socket); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(socket));
  }
  // The user checks, downloads release 3 and says yes to its installation; aAtQuestion runs then.
  void InstallBrokenRelease(TUpdateClientForm& aForm, const std::function<void()>& aAtQuestion = {}) {
    ASSERT_TRUE(ProcessUntil([&] { return Interop().Job().IPAddress == FConfig.FServerAddress; }));
    aForm.CheckButton(TUpdateClientForm::pgStart)->click();
    ASSERT_TRUE(ProcessUntil([&] {
      return Interop().State().CanDownload() && aForm.CurrentPage() == TUpdateClientForm::pgStart;
    }));
    CloseMessageBoxes();
    FTray->FAnswerInstall = [this, aAtQuestion] {
      ++FInstallQuestions;
      if (aAtQuestion) aAtQuestion();
      return true;
    };
    aForm.DoItButton()->click();
    ASSERT_TRUE(ProcessUntil([&] { return FInstallQuestions == 1; }, 20000));
  }
  // Release 4: the program of version 2 with the service that runs: nothing to replace.
  fs::path WriteGoodRelease() {
    auto files = update_test::TUpdateFixture::Files(2);
    files["bin/FenwaUpdateService"] = FOldService;
    const fs::path tree = FDir.Path() / "server4";
    FFixture.WriteServerFiles(files, tree, "Merovan", 4);
    return tree;
  }
  // update-ctl's exit status and what it printed; the tray handles what it is told meanwhile.
  std::pair<int, std::string> Ctl(const std::string& aRequest) const {
    const std::string command = std::string(update::UpdateConfigVariable) + "='" + ConfigFile().string() +
                                "' " + DOVETTA_UPDATE_CTL + " --timeout 20 " + aRequest + " 2>&1";
    std::pair<int, std::string> result{-1, {}};
    std::atomic<bool> done{false};
    std::thread ctl([&] {
      if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
          result.second.append(buffer, read);
        const int status = ::pclose(pipe);
        result.first = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      done = true;
    });
    ProcessUntil([&] { return done.load(); }, 30000);
    ctl.join();
    return result;
  }

  static constexpr const char* cName = update_test::TSupervisedService::cName;
  std::unique_ptr<update_test::TSupervisedService> FSupervised;
  std::string FOldService;
  pid_t FFirstPid = 0;
};

// With the update dialog open the installation stays on its page while the service is replaced and
// put back, then shows that it failed: it never shows "up to date" on the way (the replaced service
// says it is idle before it stops) nor "service unavailable" (the service is away for seconds, and
// the reachability test runs). In the minutes that follow, every installation ends with its own
// outcome: one of the tray that is refused, one of update-ctl that is done; a tray started then is
// told nothing of the replacement.
TEST_F(TTrayReplacementTest,
       WithTheDialogOpenARollbackShowsTheInstallUntilItFailedAndLaterInstallsEndWithTheirOwn) {
  StartSupervised();
  // A tray that gives up on an unreachable service within a fraction of the rollback.
  StartTray(tray_test::Text, [](update::TTrayOptions& aOptions) {
    aOptions.FInterop.FCheckTries = 1;
    aOptions.FInterop.FCheckRetryMs = 200;
  });
  TUpdateClientForm* form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  InstallBrokenRelease(*form);
  ASSERT_TRUE(form->isVisible());
  std::set<int> pages;
  bool upToDate = false;
  bool unavailable = false;
  QElapsedTimer reachability;
  reachability.start();
  const auto observe = [&] {
    pages.insert(form->CurrentPage());
    upToDate |= form->CurrentPage() == TUpdateClientForm::pgStart &&
                form->CaptionLabel(TUpdateClientForm::pgStart)->text() == "#20000477";
    unavailable |= form->ErrorTextLabel()->text().contains("#20000493");
    // As the dialog's status timer does, only more often.
    if (reachability.elapsed() > 300) {
      Interop().CheckServiceAvailable();
      reachability.restart();
    }
    // The failure is told on the error page or, where the service's idle status after the rollback
    // comes before the tray turned to that page, on the start page that shows the failed installation.
    // Either says what stayed (the release's other files are in, the service is the previous one).
    const bool onError = form->CurrentPage() == TUpdateClientForm::pgError &&
                         form->ErrorTextLabel()->text().contains("#20000570");
    const bool onStart = form->CurrentPage() == TUpdateClientForm::pgStart &&
                         form->CaptionLabel(TUpdateClientForm::pgStart)->text() == "#20000489" &&
                         form->InfoLabel(TUpdateClientForm::pgStart)->text() == "#20000570";
    return onError || onStart;
  };
  ASSERT_TRUE(ProcessUntil(observe, 40000))
      << "page " << form->CurrentPage() << " asked " << Interop().InstallAsked() << " action "
      << int(Interop().Progress().CurrentAction) << " error text "
      << form->ErrorTextLabel()->text().toStdString() << " pages " << pages.size() << " unavailable "
      << unavailable << " state " << Interop().State().SaveToJson(false) << " service log:\n"
      << ServiceLog();
  // And it stays so (a reachability test begun while the service was away ends later).
  ProcessUntil([&] { return !observe(); }, 1500);
  EXPECT_NE(FSupervised->Control().MainPid(cName), FFirstPid);
  EXPECT_TRUE(ReadFile(FConfig.InstallDir() / "bin" / "FenwaUpdateService") == FOldService);
  EXPECT_FALSE(upToDate);
  EXPECT_FALSE(unavailable);
  const int told = form->CurrentPage();
  EXPECT_TRUE(told == TUpdateClientForm::pgError || told == TUpdateClientForm::pgStart) << told;
  EXPECT_EQ(pages, (std::set<int>{TUpdateClientForm::pgInstall, told}));
  EXPECT_TRUE(form->grab().save(tray_test::PicturePath("tray_rollback_with_the_dialog_open.png")));

  // A good release whose file the server has lost for a while: the download fails, and so does the
  // installation the tray asks for then (there is nothing to install). Told each as itself.
  const fs::path good = WriteGoodRelease();
  FServer.AddTree(good);
  std::string lost;
  for (const auto& entry : fs::recursive_directory_iterator(good))
    if (entry.path().filename().string().starts_with("new.txt"))
      lost = "/" + entry.path().lexically_relative(good).generic_string();
  ASSERT_FALSE(lost.empty());
  const std::string lostContent = ReadFile(good / lost.substr(1));
  FServer.Remove(lost);
  CloseMessageBoxes();
  form->CheckButton(static_cast<TUpdateClientForm::TPage>(told))->click();
  ASSERT_TRUE(ProcessUntil(
      [&] { return Interop().State().CanDownload() && form->CurrentPage() == TUpdateClientForm::pgStart; }));
  form->DoItButton()->click();
  ASSERT_TRUE(ProcessUntil([&] {
    return form->CurrentPage() == TUpdateClientForm::pgError &&
           form->ErrorTextLabel()->text().contains("#20000499");
  })) << form->ErrorTextLabel()->text().toStdString();
  CloseMessageBoxes();
  FTray->Controller().Install_Start();
  ASSERT_TRUE(ProcessUntil([&] { return form->ErrorTextLabel()->text().contains("#20000500"); }))
      << form->ErrorTextLabel()->text().toStdString();
  ProcessUntil([] { return false; }, 300);
  EXPECT_FALSE(Shows("#20000522"));
  EXPECT_NE(form->CurrentPage(), TUpdateClientForm::pgSuccess);

  // The file is back; update-ctl checks, downloads and installs: done, and the tray is told so (its
  // user says no to its own question).
  FServer.Add(lost, lostContent);
  CloseMessageBoxes();
  FTray->FAnswerInstall = [] { return false; };
  auto [status, output] = Ctl("check");
  EXPECT_EQ(status, 0) << output;
  std::tie(status, output) = Ctl("download");
  EXPECT_EQ(status, 0) << output;
  std::tie(status, output) = Ctl("install");
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("Error_Install"), std::string::npos) << output;
  EXPECT_TRUE(Installed().at("data/new.txt") == update_test::TUpdateFixture::Files(2).at("data/new.txt"));
  EXPECT_TRUE(ProcessUntil([&] { return Shows("#20000522"); }));

  // A tray started now is told nothing of the replacement: its dialog does not show the error.
  FTray.reset();
  CloseMessageBoxes();
  StartTray();
  form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return Interop().Job().IPAddress == FConfig.FServerAddress; }));
  ProcessUntil([] { return false; }, 500);
  EXPECT_FALSE(Shows("#20000502"));
  EXPECT_NE(form->CurrentPage(), TUpdateClientForm::pgError);
  EXPECT_FALSE(form->ErrorTextLabel()->text().contains("#20000500"));
}

// With the dialog closed, the failed replacement brings the icon up; the service's own check three
// seconds after its start keeps the release out. The tray follows what the service knows then: the
// icon stays (the failure is not seen yet), and the dialog opened from it shows the failed
// installation, neither "up to date" nor the release to install.
TEST_F(TTrayReplacementTest,
       AfterTheServicesOwnCheckTheDialogOpenedFromTheErrorIconShowsTheFailedInstallation) {
  StartSupervised("ServiceStartDelayMs = 3000\n");
  StartTray();
  TUpdateClientForm* form = FTray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  InstallBrokenRelease(*form, [form] { form->hide(); });
  ASSERT_FALSE(form->isVisible());
  ASSERT_TRUE(ProcessUntil([&] { return FTray->TrayIconVisible() && Shows("#20000502"); }, 40000))
      << ServiceLog();
  const double checked = Interop().State().fFileCheck.EndTime;
  ASSERT_TRUE(ProcessUntil(
      [&] {
        return ServiceLog().find("it is not offered again") != std::string::npos &&
               Interop().State().fFileCheck.EndTime > checked &&
               Interop().Progress().CurrentAction == update::TUpdateStatus::usIdle;
      },
      20000))
      << ServiceLog();
  ProcessUntil([] { return false; }, 300);
  EXPECT_TRUE(FTray->TrayIconVisible());
  EXPECT_TRUE(Interop().State().fInstall.Error);
  EXPECT_FALSE(Interop().State().CanInstall());
  EXPECT_FALSE(Interop().State().CanDownload());

  CloseMessageBoxes();
  FTray->ShowAction()->trigger();
  EXPECT_EQ(form->CurrentPage(), TUpdateClientForm::pgStart);
  EXPECT_EQ(form->CaptionLabel(TUpdateClientForm::pgStart)->text().toStdString(), "#20000489");
  // What stayed: the release's other files, not the service.
  EXPECT_EQ(form->InfoLabel(TUpdateClientForm::pgStart)->text().toStdString(), "#20000570");
  EXPECT_FALSE(form->DoItButton()->isVisible());
  EXPECT_TRUE(form->grab().save(tray_test::PicturePath("tray_after_the_services_own_check.png")));
}

}  // namespace
