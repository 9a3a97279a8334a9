// What the tray client's logic asks of its interface: the tray icon and its balloons, message boxes,
// the update dialog's pages and texts, the options command, the questions before an installation,
// delayed calls and program starts. The Qt forms implement it; THeadlessTrayView is the default
// without a display: it answers every question "No" and records what was asked and shown.
// Threads: every call comes on the interface thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace update {

enum class TNotifyKind { nkNone = 0, nkInformation = 1, nkWarning = 2, nkError = 3 };

// The answer of the task dialog that lists the programs still running.
enum class TCloseProgramsAnswer { cpOK, cpCancel, cpClosed };

class ITrayView {
 public:
  virtual ~ITrayView() = default;

  virtual bool TrayIconVisible() const = 0;
  // Whether the desktop has a tray that shows the icon's balloons at all.
  virtual bool CanShowBalloons() const { return true; }
  virtual void SetTrayIconVisible(bool aVisible) = 0;
  virtual void BalloonHint(const std::string& aHeading, const std::string& aText, TNotifyKind aKind) = 0;
  virtual void ShowMessageBox(const std::string& aTitle, const std::string& aText, TNotifyKind aKind) = 0;

  // The update dialog (created when needed).
  virtual bool UpdateDialogVisible() const = 0;
  virtual void SetUpdateErrorText(const std::string& aText) = 0;
  virtual void ShowSuccessPage() = 0;
  virtual void RecoverFromTransientError() = 0;
  virtual void UpdateDialogStatus() = 0;
  // The tray's "Open Update" and "Options" commands.
  virtual void ShowUpdateDialog() = 0;
  virtual void SetOptionsEnabled(bool aEnabled) = 0;

  // Modal questions.
  virtual bool AskInstall() = 0;
  virtual TCloseProgramsAnswer AskClosePrograms(const std::string& aText) = 0;

  // Calls aAction on the interface thread after aMilliseconds without blocking it.
  virtual void RunLater(int aMilliseconds, std::function<void()> aAction) = 0;
  // Starts a program detached; false when it could not be started.
  virtual bool StartProgram(const std::string& aProgram, const std::vector<std::string>& aArguments) = 0;
  // Ends the tray client.
  virtual void CloseClient() = 0;
};

class THeadlessTrayView : public ITrayView {
 public:
  struct TShown {
    std::string FHeading;
    std::string FText;
    TNotifyKind FKind;
  };
  std::vector<TShown> FBalloons;
  std::vector<TShown> FMessageBoxes;
  std::vector<std::string> FQuestions;  // "install" or the close-programs text
  std::vector<std::pair<int, std::function<void()>>> FLater;
  std::vector<std::vector<std::string>> FStarted;
  std::string FErrorText;
  bool FTrayVisible = false;
  bool FDialogVisible = false;
  bool FOptionsEnabled = true;
  bool FSuccessPage = false;
  int FRecovered = 0;
  int FDialogStatusUpdates = 0;
  int FShowUpdateDialog = 0;
  bool FClosed = false;

  bool FCanShowBalloons = true;

  bool TrayIconVisible() const override { return FTrayVisible; }
  bool CanShowBalloons() const override { return FCanShowBalloons; }
  void SetTrayIconVisible(bool aVisible) override { FTrayVisible = aVisible; }
  void BalloonHint(const std::string& aHeading, const std::string& aText, TNotifyKind aKind) override {
    FBalloons.push_back({aHeading, aText, aKind});
  }
  void ShowMessageBox(const std::string& aTitle, const std::string& aText, TNotifyKind aKind) override {
    FMessageBoxes.push_back({aTitle, aText, aKind});
  }
  bool UpdateDialogVisible() const override { return FDialogVisible; }
  void SetUpdateErrorText(const std::string& aText) override { FErrorText = aText; }
  void ShowSuccessPage() override { FSuccessPage = true; }
  void RecoverFromTransientError() override { ++FRecovered; }
  void UpdateDialogStatus() override { ++FDialogStatusUpdates; }
  void ShowUpdateDialog() override { ++FShowUpdateDialog; }
  void SetOptionsEnabled(bool aEnabled) override { FOptionsEnabled = aEnabled; }
  bool AskInstall() override {
    FQuestions.push_back("install");
    return false;
  }
  TCloseProgramsAnswer AskClosePrograms(const std::string& aText) override {
    FQuestions.push_back(aText);
    return TCloseProgramsAnswer::cpCancel;
  }
  void RunLater(int aMilliseconds, std::function<void()> aAction) override {
    FLater.emplace_back(aMilliseconds, std::move(aAction));
  }
  bool StartProgram(const std::string& aProgram, const std::vector<std::string>& aArguments) override {
    std::vector<std::string> call{aProgram};
    call.insert(call.end(), aArguments.begin(), aArguments.end());
    FStarted.push_back(std::move(call));
    return true;
  }
  void CloseClient() override { FClosed = true; }
};

}  // namespace update
