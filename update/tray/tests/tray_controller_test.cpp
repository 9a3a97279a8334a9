#include "update/tray/tray_controller.h"

#include <gtest/gtest.h>

#include <set>

#include "update/tray/tests/tray_fixture.h"

namespace {

using tray_test::Code;
using tray_test::TFakeService;
using update::TSettings_AskInstallOption;
using update::TSettings_TrayVisible;
using update::TUpdateReply;
using update::TUpdateRequest;
using update::TUpdateStatus;

class TTrayControllerTest : public ::testing::Test {
 protected:
  TTrayControllerTest() { MakeTray(tray_test::Root()); }
  void MakeTray(const update::TPeerCredentials& aUser) {
    FTray.reset();
    update::TTrayOptions options;
    options.FInterop = FRoot.Options(aUser);
    options.FOwnExePath = "/opt/dovetta/bin/FenwaUpdate";
    options.FIsProgramRunning = [this](const std::string& aPath) { return FRunning.count(aPath) > 0; };
    options.FSystemProxy = [] { return update::TSystemProxyConfig{}; };
    FTray =
        std::make_unique<update::TTrayController>(options, FView, tray_test::Text, FPosted.Post(), FStatus);
  }
  void SetState(bool aCanDownload, bool aCanInstall) {
    update::TUpdateState state;
    state.SetCanDownload(aCanDownload);
    state.SetCanInstall(aCanInstall);
    update::TIPCMessage reply;
    reply.MessageType = Code(TUpdateReply::Reply_State);
    reply.Data = update::TextPayload(state.SaveToJson(false));
    FTray->Interop().HandleMessage(reply);
  }
  void SetAskInstall(update::TSettings_AskInstall aAsk) {
    update::TUpdateSettings settings = FTray->Interop().Settings();
    settings.AskInstall = aAsk;
    FTray->Interop().SetSettings(settings);
  }

  tray_test::TTrayRoot FRoot;
  TFakeService FService{FRoot.Endpoint()};
  update::THeadlessTrayView FView;
  tray_test::TPostedCalls FPosted;
  update::TSocketOnlyServiceStatus FStatus;
  std::set<std::string> FRunning;
  std::unique_ptr<update::TTrayController> FTray;
};

TEST_F(TTrayControllerTest, TrayIconFollowsItsVisibilityMode) {
  using S = TUpdateStatus;
  using V = TSettings_TrayVisible;
  update::TUpdateState installable;
  installable.SetCanInstall(true);
  update::TUpdateState installStarted = installable;
  installStarted.fInstall.StartTime = 46000;
  const struct {
    V FMode;
    S FAction;
    update::TUpdateState FState;
    bool FVisible;
  } cases[] = {
      {V::tvAlways, S::usIdle, {}, true},
      {V::tvOnActivity, S::usIdle, {}, false},
      {V::tvOnActivity, S::usDownloading, {}, true},
      {V::tvOnUserInteractionRequired, S::usIdle, installable, true},
      // The installation already started: nothing for the user to do.
      {V::tvOnUserInteractionRequired, S::usIdle, installStarted, false},
      {V::tvOnUserInteractionRequired, S::usInstalling, installable, false},
      {V::tvOnUserInteractionRequired, S::usIdle, {}, false},
      {V::tvOnError, S::usErrorTransient, {}, true},
      {V::tvOnError, S::usError, {}, true},
      {V::tvOnError, S::usIdle, {}, false},
      {V::tvNever, S::usError, installable, false},
  };
  for (const auto& c : cases) {
    update::TUpdateProgress progress;
    progress.CurrentAction = c.FAction;
    EXPECT_EQ(update::TTrayController::IconVisible(c.FMode, progress, c.FState), c.FVisible)
        << static_cast<int>(c.FMode) << " " << static_cast<int>(c.FAction);
    // An error the user has not seen shows the icon in every mode but "never", whatever the action.
    EXPECT_EQ(update::TTrayController::IconVisible(c.FMode, progress, c.FState, true), c.FMode != V::tvNever)
        << static_cast<int>(c.FMode) << " " << static_cast<int>(c.FAction);
  }
}

TEST_F(TTrayControllerTest, MainProgramStartInCapitalsAsksForTheInstallationLaterWithoutBlocking) {
  SetState(false, true);
  SetAskInstall({TSettings_AskInstallOption::aiOnProgramStart});
  FTray->HandleCommandLine("FenwaUpdate -started /opt/dovetta/bin/DOVETTA");
  EXPECT_EQ(FTray->Tracker().GetCountAll(), 1);
  // The question waits two seconds on a timer, not on the interface thread.
  ASSERT_EQ(FView.FLater.size(), 1u);
  EXPECT_EQ(FView.FLater[0].first, 2000);
  EXPECT_TRUE(FView.FQuestions.empty());
  FView.FLater[0].second();
  // The headless view answers "No": the question is recorded and nothing is installed.
  EXPECT_EQ(FView.FQuestions, std::vector<std::string>{"install"});
  EXPECT_EQ(FView.FShowUpdateDialog, 0);
  EXPECT_TRUE(FService.Collect(150).empty());
}

TEST_F(TTrayControllerTest, ProgramStartDownloadsOrChecksByTheSettings) {
  using D = update::TSettings_AllowDownload;
  using C = update::TSettings_AllowCheckForUpdates;
  const struct {
    bool FCanDownload;
    D FDownload;
    C FCheck;
    bool FByUser;
    std::vector<std::int32_t> FRequests;
  } cases[] = {
      {true, D::adAutoWhileProgramRunning, C::acOnRequest, false, {Code(TUpdateRequest::Start_Download)}},
      {true,
       D::adAutoWhileProgramRunning,
       C::acOnRequest,
       true,
       {Code(TUpdateRequest::Start_DownloadForeground)}},
      // Never checked before: the interval has run out.
      {true, D::adAutoAlways, C::acAutoOnProgramStart, false, {Code(TUpdateRequest::Start_FileCheck)}},
      {false,
       D::adAutoWhileProgramRunning,
       C::acAutoOnProgramStart,
       false,
       {Code(TUpdateRequest::Start_FileCheck)}},
      {false, D::adAutoAlways, C::acAutoOnSystemStart, false, {}},
  };
  for (const auto& c : cases) {
    MakeTray(tray_test::Root());
    SetState(c.FCanDownload, false);
    update::TUpdateSettings settings = FTray->Interop().Settings();
    settings.AllowDownload = c.FDownload;
    settings.AllowCheckForUpdates = c.FCheck;
    FTray->Interop().SetSettings(settings);
    if (c.FByUser) FTray->UserStarted();
    FTray->HandleCommandLine("FenwaUpdate -started /opt/dovetta/bin/dovetta");
    std::vector<std::int32_t> expected = c.FRequests;
    if (!expected.empty())
      expected.insert(expected.end(),
                      {Code(TUpdateRequest::Query_State), Code(TUpdateRequest::Query_Progress)});
    EXPECT_EQ(TFakeService::Codes(FService.CollectCount(expected.size())), expected);
  }
}

TEST_F(TTrayControllerTest, FirstParameterInAnotherCaseIsIgnored) {
  FTray->HandleCommandLine("FenwaUpdate -STARTED /opt/dovetta/bin/dovetta");
  EXPECT_EQ(FTray->Tracker().GetCountAll(), 0);
}

TEST_F(TTrayControllerTest, ProgramEndStopsWhileATrackedProgramStillRuns) {
  SetState(false, true);
  update::TUpdateSettings settings = FTray->Interop().Settings();
  settings.AskInstall = {};
  settings.ClientAutoStart = false;
  settings.AllowCheckForUpdates = update::TSettings_AllowCheckForUpdates::acOnRequest;
  settings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
  FTray->Interop().SetSettings(settings);
  ASSERT_FALSE(settings.ClientAutoStartRequired());
  FTray->HandleCommandLine("FenwaUpdate -started /opt/dovetta/bin/dovetta");
  FTray->HandleCommandLine("FenwaUpdate -started /opt/dovetta/bin/dovetta");
  FTray->HandleCommandLine("FenwaUpdate -closed /opt/dovetta/bin/dovetta");
  EXPECT_EQ(FTray->Tracker().GetCountAll(), 1);
  EXPECT_FALSE(FView.FClosed);
  FTray->HandleCommandLine("FenwaUpdate -closed /opt/dovetta/bin/dovetta");
  // Nothing tracked, not started by the user, no need to stay: the client ends.
  EXPECT_TRUE(FView.FClosed);
}

TEST_F(TTrayControllerTest, ProgramEndAsksNothingWhileTheUpdateDialogIsOpen) {
  SetState(false, true);
  SetAskInstall({TSettings_AskInstallOption::aiOnProgramEnd});
  FView.FDialogVisible = true;
  FTray->HandleCommandLine("FenwaUpdate -closed /opt/dovetta/bin/dovetta");
  EXPECT_TRUE(FView.FQuestions.empty());
  FView.FDialogVisible = false;
  FTray->HandleCommandLine("FenwaUpdate -closed /opt/dovetta/bin/dovetta");
  EXPECT_EQ(FView.FQuestions, std::vector<std::string>{"install"});
}

TEST_F(TTrayControllerTest, InstallationListsTheProgramsThatStillRun) {
  FTray->Tracker().Add("/opt/dovetta/bin/dovetta");
  FTray->Tracker().Add("/opt/dovetta/bin/dovetta");
  FTray->Tracker().Add("/opt/other/tool");
  FTray->Tracker().Add("/opt/gone/tool");
  FRunning = {"/opt/dovetta/bin/dovetta", "/opt/other/tool"};
  EXPECT_FALSE(FTray->Install_ClosePrograms());  // the headless view cancels
  ASSERT_EQ(FView.FQuestions.size(), 1u);
  // Sorted, each once, the main program by its product name.
  EXPECT_EQ(FView.FQuestions[0], "#20000516\n - /opt/other/tool\n - Merovan inches\n\n#20000517");
  FRunning.clear();
  EXPECT_TRUE(FTray->Install_ClosePrograms());
}

TEST_F(TTrayControllerTest, InstallConfirmationYesStartsTheInstallationOnce) {
  struct TYes : update::THeadlessTrayView {
    bool AskInstall() override {
      FQuestions.push_back("install");
      return true;
    }
  } yes;
  update::TTrayOptions options;
  options.FInterop = FRoot.Options(tray_test::Root());
  update::TTrayController tray(options, yes, tray_test::Text, FPosted.Post(), FStatus);
  EXPECT_TRUE(tray.Install_Confirmation());
  EXPECT_EQ(TFakeService::Codes(FService.CollectCount(3)),
            (std::vector<std::int32_t>{Code(TUpdateRequest::Start_Install), Code(TUpdateRequest::Query_State),
                                       Code(TUpdateRequest::Query_Progress)}));
}

TEST_F(TTrayControllerTest, ClientReplacementStartsTheUpdaterWithSeparateArguments) {
  FTray->Install_ClientNeedsUpdate(FRoot.FDir.File("missing").string());
  EXPECT_TRUE(FView.FStarted.empty());
  const auto temp = FRoot.FDir.File("new FenwaUpdate; rm -rf ~");
  test_support::WriteFile(temp, "x");
  FTray->UserStarted();
  FTray->Install_ClientNeedsUpdate(temp.string());
  ASSERT_EQ(FView.FStarted.size(), 1u);
  EXPECT_EQ(FView.FStarted[0],
            (std::vector<std::string>{update::GetUpdaterExePath(FRoot.FConfig), "-client",
                                      "/opt/dovetta/bin/FenwaUpdate", temp.string(), "-user"}));
  EXPECT_TRUE(FView.FClosed);
}

TEST_F(TTrayControllerTest, OptionsOfAnOrdinaryUserAreNotSent) {
  MakeTray(tray_test::User());
  EXPECT_FALSE(FTray->MayChangeOptions());
  const update::TUpdateSettings before = FTray->Interop().Settings();
  update::TUpdateSettings changed;
  changed.TrayVisible = TSettings_TrayVisible::tvAlways;
  update::TProxySettings proxy;
  proxy.UseProxy = true;
  proxy.Address = "proxy1";
  FTray->SaveOptions(changed, proxy);
  EXPECT_TRUE(FService.Collect(150).empty());
  EXPECT_EQ(FTray->Interop().Settings(), before);
}

}  // namespace

namespace {

// On a fresh installation (no machine key yet) the system's proxy, found after the service said it
// has no internet connection, still reaches the service.
TEST(TTrayControllerProxy, TheSystemProxyReachesTheServiceOnAFreshInstallation) {
  tray_test::TTrayRoot root;
  TFakeService service{root.Endpoint()};
  update::THeadlessTrayView view;
  tray_test::TPostedCalls posted;
  update::TSocketOnlyServiceStatus status;
  update::TTrayOptions options;
  options.FInterop = root.Options(tray_test::Root());
  options.FSystemProxy = [] {
    update::TSystemProxyConfig config;
    config.FProxy = "http=proxy1:8080;https=proxy2:8443";
    return config;
  };
  update::TTrayController tray(options, view, tray_test::Text, posted.Post(), status);
  ASSERT_FALSE(update::LoadSettingsKey(root.FConfig));
  EXPECT_TRUE(tray.TryProxyDetect());
  const auto received = service.CollectCount(1);
  ASSERT_EQ(TFakeService::Codes(received),
            std::vector<std::int32_t>{Code(TUpdateRequest::Set_ProxySettings)});
  update::TProxySettings proxy;
  proxy.LoadFromJson(update::PayloadText(received[0].FMessage.Data), update::ProxyMessageKey);
  EXPECT_TRUE(proxy.UseProxy);
  EXPECT_EQ(proxy.Address, "proxy1");
  EXPECT_EQ(proxy.Port, 8080);
}

}  // namespace
