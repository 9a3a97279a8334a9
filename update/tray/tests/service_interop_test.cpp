#include "update/tray/service_interop.h"

#include <gtest/gtest.h>

#include "update/proxy_settings.h"
#include "update/tray/tests/tray_fixture.h"

namespace {

using tray_test::Code;
using tray_test::TFakeService;
using update::TUpdateReply;
using update::TUpdateRequest;
using update::TUpdateStatus;

class TRecordingForm : public update::ITrayForm {
 public:
  int FUpdateStatus = 0;
  int FProxyTries = 0;
  bool FProxyFound = true;
  std::vector<std::string> FClientUpdates;
  void UpdateStatus() override { ++FUpdateStatus; }
  void Install_ClientNeedsUpdate(const std::string& aPath) override { FClientUpdates.push_back(aPath); }
  bool TryProxyDetect() override {
    ++FProxyTries;
    return FProxyFound;
  }
  bool Install_Confirmation() override { return false; }
};

class TServiceInteropTest : public ::testing::Test {
 protected:
  std::unique_ptr<update::TUpdateServiceInterop> MakeInterop(const update::TPeerCredentials& aUser) {
    return std::make_unique<update::TUpdateServiceInterop>(FRoot.Options(aUser), FForm, FView,
                                                           tray_test::Text, FPosted.Post(), FStatus);
  }
  static update::TIPCMessage Reply(TUpdateReply aCode, std::string aData = {}) {
    update::TIPCMessage message;
    message.MessageType = Code(aCode);
    message.Data = std::move(aData);
    return message;
  }

  tray_test::TTrayRoot FRoot;
  TFakeService FService{FRoot.Endpoint()};
  TRecordingForm FForm;
  update::THeadlessTrayView FView;
  tray_test::TPostedCalls FPosted;
  update::TSocketOnlyServiceStatus FStatus;
};

// The tray started before the service: after its tries it says the service is unavailable and
// disables the options; it keeps looking, and once the service answers the options come back.
TEST_F(TServiceInteropTest, AServiceThatComesAfterTheTrayEnablesTheOptionsAgain) {
  tray_test::TTrayRoot later;
  auto options = later.Options(tray_test::Root());
  options.FCheckTries = 2;
  auto interop = std::make_unique<update::TUpdateServiceInterop>(options, FForm, FView, tray_test::Text,
                                                                 FPosted.Post(), FStatus);
  interop->CheckServiceAvailable();
  ASSERT_TRUE(FPosted.RunUntil([&] { return !FView.FOptionsEnabled; }));
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usErrorTransient);
  TFakeService service{later.Endpoint()};
  // What the tray asked to run later (the view's timer) runs now.
  ASSERT_FALSE(FView.FLater.empty());
  for (std::size_t i = 0; i < 10 && !FView.FOptionsEnabled; ++i) {
    if (FView.FLater.empty()) {
      FPosted.RunPending();
      continue;
    }
    auto action = std::move(FView.FLater.front().second);
    FView.FLater.erase(FView.FLater.begin());
    action();
    FPosted.RunUntil([&] { return FView.FOptionsEnabled || !FView.FLater.empty(); });
  }
  EXPECT_TRUE(FView.FOptionsEnabled);
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usIdle);
}

TEST_F(TServiceInteropTest, SendsOnlyWhatItsUserMayAsk) {
  const auto sendAll = [](update::TUpdateServiceInterop& aInterop) {
    aInterop.Query_Status();
    aInterop.Start_FileCheck();
    aInterop.Set_DownloadForeground(true);
    aInterop.Set_Settings(update::TUpdateSettings{});
    aInterop.Set_ProxySettings(update::TProxySettings{});
  };
  const std::int32_t state = Code(TUpdateRequest::Query_State),
                     progress = Code(TUpdateRequest::Query_Progress);
  {
    auto user = MakeInterop(tray_test::User());
    sendAll(*user);
    // Queries only: starting, the foreground flag, settings and proxy need an operator or root.
    EXPECT_EQ(TFakeService::Codes(FService.CollectCount(3)),
              (std::vector<std::int32_t>{Code(TUpdateRequest::Query_Status), state, progress}));
    EXPECT_FALSE(user->MaySend(TUpdateRequest::Set_Settings));
  }
  auto root = MakeInterop(tray_test::Root());
  sendAll(*root);
  EXPECT_EQ(TFakeService::Codes(FService.CollectCount(7)),
            (std::vector<std::int32_t>{
                Code(TUpdateRequest::Query_Status), Code(TUpdateRequest::Start_FileCheck), state, progress,
                Code(TUpdateRequest::Set_DownloadForeground), Code(TUpdateRequest::Set_Settings),
                Code(TUpdateRequest::Set_ProxySettings)}));
  // The job and the server and program parameters are root's alone.
  for (const auto request :
       {TUpdateRequest::Set_Job, TUpdateRequest::Set_IPAddress, TUpdateRequest::Set_ProgramsParameter}) {
    EXPECT_TRUE(root->MaySend(request));
    EXPECT_FALSE(MakeInterop(tray_test::User())->MaySend(request));
  }
  root->Set_Job(root->Job());
  root->Set_IPAddress("127.0.0.1:1/update");
  root->Set_ProgramsParameter("Merovan");
  const auto parameters = FService.CollectCount(3);
  ASSERT_EQ(TFakeService::Codes(parameters),
            (std::vector<std::int32_t>{Code(TUpdateRequest::Set_Job), Code(TUpdateRequest::Set_IPAddress),
                                       Code(TUpdateRequest::Set_ProgramsParameter)}));
  EXPECT_EQ(update::PayloadText(parameters[1].FMessage.Data), "127.0.0.1:1/update");
}

TEST_F(TServiceInteropTest, ABatchOfRepliesUpdatesTheTrayOnceAfterAllOfThem) {
  // The polling thread looks every three seconds; both replies arrive between two looks.
  update::TInteropOptions options = FRoot.Options(tray_test::User());
  options.FPollIntervalMs = 3000;
  update::TUpdateServiceInterop interop(options, FForm, FView, tray_test::Text, FPosted.Post(), FStatus);
  interop.Query_Progress();  // makes the service know the client's connection
  const auto requests = FService.CollectCount(1);
  ASSERT_EQ(requests.size(), 1u);
  const update::TUpdateProgress sent{TUpdateStatus::usDownloading, 1, 3, 100, 2000};
  FService.FNode.Reply(requests[0], Code(TUpdateReply::Signal_Status),
                       update::BytePayload(static_cast<std::uint8_t>(TUpdateStatus::usFileChecking)));
  FService.FNode.Reply(requests[0], Code(TUpdateReply::Reply_Progress),
                       update::TextPayload(sent.SaveToJson()));
  ASSERT_TRUE(FPosted.RunUntil([&] { return interop.Progress() == sent; }));
  EXPECT_EQ(FForm.FUpdateStatus, 1);
}

TEST_F(TServiceInteropTest, CriticalErrorKeepsIdleProgressAnError) {
  auto interop = MakeInterop(tray_test::User());
  interop->HandleMessage(Reply(TUpdateReply::Error_ProxyAuthRequired));
  EXPECT_TRUE(interop->CriticalError());
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usError);
  // The error text's first line names the fault that blocks updating.
  EXPECT_EQ(FView.FErrorText, "#20000490 #20000491\n\n#20000492\n#20000497");
  interop->HandleMessage(
      Reply(TUpdateReply::Reply_Progress, update::TextPayload(update::TUpdateProgress{}.SaveToJson())));
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usError);
  interop->SetCriticalError(false);
  interop->HandleMessage(
      Reply(TUpdateReply::Reply_Progress, update::TextPayload(update::TUpdateProgress{}.SaveToJson())));
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usIdle);
}

// A check asked for after a failed one is under way from the request on: the answer to a query sent
// before it (the state the dialog asked for when it was shown), arriving alone, keeps it so, and only
// the service's own status ends it. A request the user may not make leaves the error.
TEST_F(TServiceInteropTest, AStartedCheckEndsTheErrorBeforeTheServiceAnswers) {
  const std::string state = update::TextPayload(update::TUpdateState{}.SaveToJson(false));
  for (const bool mayStart : {true, false}) {
    auto interop = MakeInterop(mayStart ? tray_test::Root() : tray_test::User());
    interop->HandleMessage(Reply(TUpdateReply::Error_FileCheck));
    ASSERT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usError);
    EXPECT_EQ(interop->Start_FileCheck(), mayStart);
    interop->HandleMessage(Reply(TUpdateReply::Reply_State, state));
    EXPECT_EQ(interop->Progress().CurrentAction,
              mayStart ? TUpdateStatus::usFileChecking : TUpdateStatus::usError);
  }
  auto interop = MakeInterop(tray_test::Root());
  interop->HandleMessage(Reply(TUpdateReply::Error_Download));
  interop->Start_DownloadForeground();
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usDownloading);
  interop->HandleMessage(Reply(TUpdateReply::Signal_Status, update::BytePayload(0)));
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usIdle);
}

TEST_F(TServiceInteropTest, NoInternetConnectionTriesTheSystemProxyOncePerRun) {
  auto interop = MakeInterop(tray_test::Root());
  interop->HandleMessage(Reply(TUpdateReply::Error_NoInternetConnection));
  interop->HandleMessage(Reply(TUpdateReply::Error_NoInternetConnection));
  EXPECT_EQ(FForm.FProxyTries, 1);
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usError);
  // The proxy found and sent: a new check follows (with its two queries).
  EXPECT_EQ(
      TFakeService::Codes(FService.CollectCount(3)),
      (std::vector<std::int32_t>{Code(TUpdateRequest::Start_FileCheck), Code(TUpdateRequest::Query_State),
                                 Code(TUpdateRequest::Query_Progress)}));
}

TEST_F(TServiceInteropTest, MalformedRepliesChangeNothingTheyShouldNot) {
  auto interop = MakeInterop(tray_test::User());
  interop->HandleMessage(Reply(TUpdateReply::Signal_Status, update::BytePayload(200)));
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usIdle);
  interop->HandleMessage(Reply(TUpdateReply::Reply_State, update::TextPayload("{not json")));
  EXPECT_EQ(interop->State(), update::TUpdateState{});
  interop->HandleMessage(Reply(static_cast<TUpdateReply>(123)));
  EXPECT_TRUE(FView.FBalloons.empty() && FView.FMessageBoxes.empty());
}

TEST_F(TServiceInteropTest, UnreachableServiceIsATransientErrorUntilItAnswers) {
  update::TInteropOptions options = FRoot.Options(tray_test::User());
  options.FEndpoint.FSocketPath = FRoot.FDir.File("absent.sock");
  update::TUpdateServiceInterop interop(options, FForm, FView, tray_test::Text, FPosted.Post(), FStatus);
  interop.CheckServiceAvailable();
  ASSERT_TRUE(FPosted.RunUntil([&] { return !interop.CheckServiceRunning(); }));
  EXPECT_EQ(interop.Progress().CurrentAction, TUpdateStatus::usErrorTransient);
  EXPECT_FALSE(FView.FOptionsEnabled);
  EXPECT_EQ(FView.FErrorText, "#20000490\n\n#20000492\n#20000493");
  EXPECT_TRUE(interop.Notifier().TransientError());

  update::TUpdateServiceInterop reachable(FRoot.Options(tray_test::User()), FForm, FView, tray_test::Text,
                                          FPosted.Post(), FStatus);
  reachable.Progress().CurrentAction = TUpdateStatus::usErrorTransient;
  reachable.Notifier().Error_ServiceUnavailable();
  const int recovered = FView.FRecovered;
  reachable.CheckServiceAvailable();
  EXPECT_EQ(reachable.Progress().CurrentAction, TUpdateStatus::usIdle);
  EXPECT_TRUE(FView.FOptionsEnabled);
  EXPECT_EQ(FView.FRecovered, recovered + 1);
}

TEST_F(TServiceInteropTest, ServiceNotRunningIsUnavailableEvenWhenItsSocketAnswers) {
  struct TStopped : update::IServiceStatus {
    bool IsServiceRunning() override { return false; }
  } stopped;
  update::TUpdateServiceInterop interop(FRoot.Options(tray_test::User()), FForm, FView, tray_test::Text,
                                        FPosted.Post(), stopped);
  EXPECT_FALSE(interop.IsServiceAvailable());
}

}  // namespace

namespace {

// The notice of a replacement of the service is news for a tray that asked nothing, is left for
// the answer when it comes before the answer to the tray's own installation, and is that answer
// when a service started again (a later connection) sends it; the idle status between the
// installation's end and the replacement keeps the installation under way.
TEST_F(TServiceInteropTest, TheReplacementNoticeAnswersOnlyAnInstallationTheServiceWasReplacedFor) {
  int afterInstall = 0;
  update::TInteropOptions options = FRoot.Options(tray_test::Root());
  options.FAfterInstall = [&] { ++afterInstall; };
  auto interop = std::make_unique<update::TUpdateServiceInterop>(options, FForm, FView, tray_test::Text,
                                                                 FPosted.Post(), FStatus);
  const auto notice = [](TUpdateReply aCode) {
    update::TIPCMessage message;
    message.MessageType = Code(aCode);
    message.Data = update::BytePayload(update::ReplacementNoticeMark);
    return message;
  };
  // News: told as what it says (a rolled-back service: the release's other files stay), no
  // installation of this tray's ends.
  interop->HandleMessage(notice(TUpdateReply::Error_Install), 1);
  EXPECT_NE(FView.FErrorText.find("#20000570"), std::string::npos) << FView.FErrorText;
  EXPECT_EQ(afterInstall, 0);

  ASSERT_TRUE(interop->Start_Install());
  EXPECT_TRUE(interop->InstallAsked());
  // An earlier replacement's "done" on the same connection: not this installation's answer.
  interop->HandleMessage(notice(TUpdateReply::Complete_Install), 1);
  EXPECT_FALSE(FView.FSuccessPage);
  EXPECT_TRUE(interop->InstallAsked());
  // Its end, idle before the service replaces itself: still under way.
  interop->HandleMessage(Reply(TUpdateReply::Signal_Status, update::BytePayload(0)), 1);
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usInstalling);
  // The service started again says it failed: the answer.
  FView.FErrorText.clear();
  interop->HandleMessage(notice(TUpdateReply::Error_Install), 2);
  EXPECT_FALSE(interop->InstallAsked());
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usError);
  EXPECT_NE(FView.FErrorText.find("#20000570"), std::string::npos) << FView.FErrorText;
  EXPECT_FALSE(FView.FSuccessPage);
  EXPECT_EQ(afterInstall, 1);

  // Asked again, answered by the service itself (no notice): done.
  ASSERT_TRUE(interop->Start_Install());
  interop->HandleMessage(Reply(TUpdateReply::Signal_Status, update::BytePayload(0)), 2);
  interop->HandleMessage(Reply(TUpdateReply::Complete_Install), 2);
  EXPECT_FALSE(interop->InstallAsked());
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usIdle);
  EXPECT_TRUE(FView.FSuccessPage);
  EXPECT_EQ(afterInstall, 2);
}

// An installation whose service alone the service that runs on could not replace (the updater did
// not take it in time) says what stayed: the release's other files are installed, the service is the
// previous one; a plain failure says only that the installation failed.
TEST_F(TServiceInteropTest, AnInstallationWhoseServiceAloneWasNotReplacedSaysWhatStayed) {
  auto interop = MakeInterop(tray_test::Root());
  ASSERT_TRUE(interop->Start_Install());
  interop->HandleMessage(Reply(TUpdateReply::Signal_Status, update::BytePayload(0)), 1);
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usInstalling);
  interop->HandleMessage(Reply(TUpdateReply::Error_Install, update::BytePayload(update::ServiceKeptMark)), 1);
  EXPECT_FALSE(interop->InstallAsked());
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usError);
  EXPECT_NE(FView.FErrorText.find("#20000570"), std::string::npos) << FView.FErrorText;
  EXPECT_EQ(FView.FErrorText.find("#20000500"), std::string::npos) << FView.FErrorText;

  FView.FErrorText.clear();
  ASSERT_TRUE(interop->Start_Install());
  interop->HandleMessage(Reply(TUpdateReply::Error_Install), 1);
  EXPECT_NE(FView.FErrorText.find("#20000500"), std::string::npos) << FView.FErrorText;
  EXPECT_EQ(FView.FErrorText.find("#20000570"), std::string::npos) << FView.FErrorText;
}

// The service that runs after a replacement began another action before this tray reached it: the
// notice is gone and the state's installation reset, but its record of the replacement, stamped
// after the tray asked, ends the installation; a record older than the request does not.
TEST_F(TServiceInteropTest, TheNewServicesRecordOfTheReplacementEndsTheInstallationItCameTo) {
  auto interop = MakeInterop(tray_test::Root());
  const auto state = [](std::chrono::system_clock::time_point aStamp, bool aError) {
    update::TUpdateState record;
    record.fServiceReplacement.Start(aStamp);
    record.fServiceReplacement.Finish(!aError, aStamp);
    return Reply(TUpdateReply::Reply_State, update::TextPayload(record.SaveToJson(false)));
  };
  ASSERT_TRUE(interop->Start_Install());
  interop->HandleMessage(Reply(TUpdateReply::Signal_Status, update::BytePayload(0)), 1);
  interop->HandleMessage(state(std::chrono::system_clock::now() - std::chrono::hours(1), false), 2);
  EXPECT_TRUE(interop->InstallAsked());
  EXPECT_FALSE(FView.FSuccessPage);
  interop->HandleMessage(state(std::chrono::system_clock::now(), false), 2);
  EXPECT_FALSE(interop->InstallAsked());
  EXPECT_TRUE(FView.FSuccessPage);

  ASSERT_TRUE(interop->Start_Install());
  interop->HandleMessage(state(std::chrono::system_clock::now(), true), 3);
  EXPECT_FALSE(interop->InstallAsked());
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usError);
}

}  // namespace
