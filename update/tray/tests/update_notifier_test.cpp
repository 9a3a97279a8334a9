#include "update/tray/update_notifier.h"

#include <gtest/gtest.h>

#include "update/tray/tests/tray_fixture.h"

namespace {

using update::TNotifyKind;

class TNotifierHost : public update::INotifierHost {
 public:
  bool FCritical = false;
  int FQueries = 0;
  int FConfirmations = 0;
  update::TUpdateSettings FSettings;
  bool CriticalError() const override { return FCritical; }
  void SetCriticalError(bool aCritical) override { FCritical = aCritical; }
  void Query_State() override { ++FQueries; }
  const update::TUpdateSettings& Settings() const override { return FSettings; }
  bool Install_Confirmation() override {
    ++FConfirmations;
    return false;
  }
  void UpdateTrayStatus() override {}
};

class TUpdateNotifierTest : public ::testing::Test {
 protected:
  TUpdateNotifierTest() { FView.FTrayVisible = true; }
  TNotifierHost FHost;
  update::THeadlessTrayView FView;
  update::TUpdateNotifier FNotifier{FHost, FView, tray_test::Text,
                                    update::TSettings_NotificationStyle::nsBalloonHint};
};

TEST_F(TUpdateNotifierTest, RepeatedErrorsNotifyOnceUntilAnotherNotificationClearsThem) {
  FNotifier.Error_Download();
  FNotifier.Error_Download();
  ASSERT_EQ(FView.FBalloons.size(), 1u);
  EXPECT_EQ(FView.FBalloons[0].FHeading, "Merovan inches - Update");
  EXPECT_EQ(FView.FBalloons[0].FText, "#20000502 #20000503");
  EXPECT_EQ(FView.FBalloons[0].FKind, TNotifyKind::nkError);
  // Updates available: an information, which lets the next error through.
  FHost.FSettings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
  FNotifier.UpdateDownloadable();
  FNotifier.Error_Download();
  ASSERT_EQ(FView.FBalloons.size(), 3u);
  EXPECT_EQ(FView.FBalloons[1].FKind, TNotifyKind::nkInformation);
  EXPECT_EQ(FView.FBalloons[2].FKind, TNotifyKind::nkError);
}

TEST_F(TUpdateNotifierTest, CriticalErrorKeepsLaterErrorsQuietEvenAfterAnInformation) {
  FNotifier.Error_ProxyAuthRequired();
  EXPECT_TRUE(FHost.FCritical);
  FHost.FSettings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
  FNotifier.UpdateDownloadable();
  FNotifier.Error_FileCheck();
  EXPECT_EQ(FView.FBalloons.size(), 2u);  // the error and the information, not the second error
  EXPECT_EQ(FView.FErrorText, "#20000490\n\n#20000492\n#20000498");
}

// A background check finds an update under the default icon rule: the icon is still hidden when the
// notification comes (the state that brings it up follows), so the balloon waits for the icon.
TEST_F(TUpdateNotifierTest, AnUpdateFoundWhileTheIconIsHiddenShowsItsBalloonWhenTheIconComes) {
  FView.FTrayVisible = false;
  FHost.FSettings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
  FNotifier.UpdateDownloadable();
  EXPECT_TRUE(FView.FBalloons.empty());
  FView.FTrayVisible = true;
  FNotifier.TrayIconShown();
  ASSERT_EQ(FView.FBalloons.size(), 1u);
  EXPECT_EQ(FView.FBalloons[0].FText, "#20000509 #20000503");
  FNotifier.TrayIconShown();  // once
  EXPECT_EQ(FView.FBalloons.size(), 1u);
}

// An error while the icon is hidden (the default rule hides it when nothing is to be done): its
// balloon waits for the icon, which the error itself brings up until the user has seen it.
TEST_F(TUpdateNotifierTest, AnErrorWhileTheIconIsHiddenAsksForTheIconAndShowsItsBalloonThen) {
  FView.FTrayVisible = false;
  FNotifier.Error_Install();
  EXPECT_TRUE(FView.FBalloons.empty());
  EXPECT_TRUE(FNotifier.ErrorToSee());
  EXPECT_EQ(FView.FErrorText, "#20000490\n\n#20000492\n#20000500");
  FView.FTrayVisible = true;
  FNotifier.TrayIconShown();
  ASSERT_EQ(FView.FBalloons.size(), 1u);
  EXPECT_EQ(FView.FBalloons[0].FKind, TNotifyKind::nkError);
  EXPECT_EQ(FView.FBalloons[0].FText, "#20000502 #20000503");
  FNotifier.ErrorSeen();
  EXPECT_FALSE(FNotifier.ErrorToSee());
}

// A desktop without a tray shows no balloon at all: an error comes as the notification box, the
// information stays a balloon (the icon rule and the questions bring what the user must act on).
TEST_F(TUpdateNotifierTest, WithoutATrayAnErrorComesAsTheNotificationBox) {
  FView.FCanShowBalloons = false;
  FNotifier.Error_Install();
  EXPECT_TRUE(FView.FBalloons.empty());
  ASSERT_EQ(FView.FMessageBoxes.size(), 1u);
  EXPECT_EQ(FView.FMessageBoxes[0].FHeading, "Merovan inches - Update");
  EXPECT_EQ(FView.FMessageBoxes[0].FText, "#20000502");
  EXPECT_EQ(FView.FMessageBoxes[0].FKind, TNotifyKind::nkError);
  FHost.FSettings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
  FNotifier.UpdateDownloadable();
  EXPECT_EQ(FView.FMessageBoxes.size(), 1u);
  EXPECT_EQ(FView.FBalloons.size(), 1u);
}

// A message box has nothing to click: it does not say "click here".
TEST_F(TUpdateNotifierTest, MessageBoxesLeaveOutTheClickHereSentence) {
  FNotifier.SetNotificationStyle(update::TSettings_NotificationStyle::nsMessageBox);
  FHost.FSettings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
  FNotifier.UpdateDownloadable();
  FNotifier.Error_Download();
  ASSERT_EQ(FView.FMessageBoxes.size(), 2u);
  EXPECT_EQ(FView.FMessageBoxes[0].FText, "#20000509");
  EXPECT_EQ(FView.FMessageBoxes[1].FText, "#20000502");
}

TEST_F(TUpdateNotifierTest, MessageBoxTitleNamesProductUpdateAndHeading) {
  FNotifier.SetNotificationStyle(update::TSettings_NotificationStyle::nsMessageBox);
  FNotifier.Complete_Install();
  ASSERT_EQ(FView.FMessageBoxes.size(), 1u);
  EXPECT_EQ(FView.FMessageBoxes[0].FHeading, "Merovan inches - Update - #20000521");
  EXPECT_EQ(FView.FMessageBoxes[0].FText, "#20000522");
  EXPECT_TRUE(FView.FSuccessPage);
}

TEST_F(TUpdateNotifierTest, HiddenTrayIconShowsNoBalloonButKeepsTheErrorText) {
  FView.FTrayVisible = false;
  FNotifier.Error_Install();
  EXPECT_TRUE(FView.FBalloons.empty());
  EXPECT_EQ(FView.FErrorText, "#20000490\n\n#20000492\n#20000500");
}

TEST_F(TUpdateNotifierTest, InstallableAsksOrNotifiesByTheSettings) {
  FHost.FSettings.AskInstall = {update::TSettings_AskInstallOption::aiWhenAvailable};
  FNotifier.UpdateInstallable();
  EXPECT_EQ(FHost.FConfirmations, 1);
  EXPECT_TRUE(FView.FBalloons.empty());
  FHost.FSettings.AskInstall = {};
  FNotifier.UpdateInstallable();
  ASSERT_EQ(FView.FBalloons.size(), 1u);
  EXPECT_EQ(FView.FBalloons[0].FText, "#20000514 #20000503");
  EXPECT_EQ(FHost.FQueries, 2);
  // Automatic downloads say nothing: the service downloads by itself.
  FHost.FSettings.AllowDownload = update::TSettings_AllowDownload::adAutoAlways;
  FNotifier.UpdateDownloadable();
  EXPECT_EQ(FView.FBalloons.size(), 1u);
}

TEST_F(TUpdateNotifierTest, ServiceBackEnablesOptionsAndLeavesTheErrorPage) {
  FNotifier.Error_ServiceUnavailable();
  EXPECT_FALSE(FView.FOptionsEnabled);
  FNotifier.ServiceAvailable();
  EXPECT_TRUE(FView.FOptionsEnabled);
  EXPECT_EQ(FView.FRecovered, 1);
  FNotifier.ServiceAvailable();  // no transient error left: stays where it is
  EXPECT_EQ(FView.FRecovered, 1);
}

}  // namespace
