// The main window as the maker's edition shows it: a ribbon (start, result overview, print preview)
// with a quick-access bar, the input column with the navigation bar of the four input pages, the
// picture column, the result and report pages, and the plausibility strip at the bottom. It carries
// out the commands by tag, reacts to the session's change items, starts and supersedes calculation
// runs, and retitles itself in the current language. The design session is reached only through
// IWindowSession, the user only through IWindowDialogs.
// Threads: the interface thread only.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <map>
#include <memory>
#include <vector>

#include "gui/logic/calc_runs.h"
#include "gui/logic/change_items.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/project_commands.h"
#include "gui/widgets/navigation_bar.h"
#include "gui/widgets/progress_window.h"
#include "gui/widgets/qt_dialogs.h"
#include "gui/widgets/qt_translations.h"
#include "gui/widgets/ribbon.h"
#include "gui/window/pages.h"
#include "gui/window/window_session.h"

namespace gui {

inline constexpr const char* cApplicationTitle = "Dovetta - Merovan inches";

class TfrmFenwaAnchorMain : public QMainWindow, private IChangeTarget {
  Q_OBJECT
 public:
  // aSession and aDialogs must outlive the window; aPages gives the pages of other modules.
  TfrmFenwaAnchorMain(IWindowSession& aSession, IWindowDialogs& aDialogs, TPageFactories aPages = {},
                      QWidget* aParent = nullptr);
  ~TfrmFenwaAnchorMain() override;

  void ActButtonExecute(int aTag);
  void NotifyChange(std::int32_t aLastChangedItem);
  void ShowPage(int aPage);
  void CalcAnchor();
  bool LoadProject(const std::filesystem::path& aPath);
  void LanguageClick(int aIndex);
  void CountryClick(int aIndex);
  bool CanCalculate() const { return FCanCalculate; }
  int CurrentPage() const { return FCurrentPage; }

  // How the window starts another program (the update client); QProcess::startDetached unless a test
  // replaces it. Answers whether the program started.
  using TStartProgram =
      std::function<bool(const std::filesystem::path& aProgram, const std::filesystem::path& aWorkingFolder)>;
  void SetProgramStarter(TStartProgram aStart) { FStartProgram = std::move(aStart); }

  QAction* Action(int aTag) const;
  TRibbon* Ribbon() const { return FRibbon; }
  TNavigationBar* Navigation() const { return FNavigation; }
  TfrmResult* ResultPage() const { return FResult; }
  const std::vector<TfrmCustom*>& InputPages() const { return FInputPages; }
  TfrmPlausibility* PlausibilityPage() const { return FPlausibility; }
  TfrmProgress* ProgressWindow() const { return FProgress; }
  QMenu* LanguageMenu() const { return FLanguageMenu; }
  QMenu* CountryMenu() const { return FCountryMenu; }
  TProjectCommands& ProjectCommands() { return FCommands; }
  const TQtTranslations& QtTranslations() const { return FQtTranslations; }

 protected:
  void closeEvent(QCloseEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  // A command whose action is disabled only for want of the value still being typed: its shortcut or
  // button first commits the edit, and the command runs when that enables it.
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  // IChangeTarget: the window's own reactions to a delivered item.
  void ShowUnitSystemAndDesignMethod() override;
  void RebuildPicture() override {}
  void UpdateVisibilities() override;
  void LoadResStrings() override;
  void NotifyPages(std::int32_t aItem) override;
  void CheckGlobalPlausibility() override;
  void UpdateCaption() override;

  QAction* AddAction(int aTag, const char* aIcon, const QKeySequence& aShortcut = {});
  void BuildRibbon();
  void BuildClient();
  // The slot's page from its factory, else the placeholder with aCaptionId; Init has run.
  TfrmCustom* MakePage(TPageSlot aSlot, std::int32_t aCaptionId, QWidget* aParent);
  void FillLanguageMenu();
  void FillCountryMenu();
  void ShowCountry();
  void ApplySettingChange(const TSettingChange& aChange);
  void ResetResult();
  // Before another project replaces the open one (or a file is read over it): the start tab, which
  // empties the result, so that no page shows verdicts beside inputs they were not calculated from.
  void ShowStartForAnotherProject();
  void CalcFinished(std::uint64_t aRun, bool aHasResult);
  void SetUnitSystem(int aUnitSystem);
  void SetDesignMethod(int aDesignMethod, int aEdition);
  // The edit holding the focus commits what was typed (it loses the focus).
  void CommitPendingEdit();
  // The visible, disabled command that aEvent (a key press or a press on a command button) asks for.
  QAction* DisabledCommandOf(QObject* aObject, QEvent* aEvent) const;
  void RunProjectCommand(const std::function<void()>& aCommand);
  void ShowHelp();
  void ShowInfo();
  void ShowProjectInfo();
  void StartUpdateClient();
  void RibbonTabChanged(int aTab);
  // The input column: the widest of the four docked input pages plus a margin.
  void SetNavigationWidth();
  QString Text(std::int32_t aId) const;

  IWindowSession& FSession;
  IWindowDialogs& FDialogs;
  TQtTranslations FQtTranslations;
  TProjectCommands FCommands;
  TCalcRuns FRuns;
  bool FCanCalculate = false;
  int FCurrentPage = 0;
  std::map<int, QAction*> FActions;
  TRibbon* FRibbon = nullptr;
  std::map<std::string, TRibbonGroup*> FGroups;
  QMenu* FLanguageMenu = nullptr;
  QMenu* FCountryMenu = nullptr;
  QMenu* FDesignMethodMenu = nullptr;
  QMenu* FUnitSystemMenu = nullptr;
  QSplitter* FColumns = nullptr;
  QStackedWidget* FInputStack = nullptr;
  TNavigationBar* FNavigation = nullptr;
  TPageFactories FPageFactories;
  TStartProgram FStartProgram;
  std::vector<TfrmCustom*> FInputPages;
  TfrmCustom* FPicture = nullptr;
  TfrmCustom* FReport = nullptr;
  TfrmResult* FResult = nullptr;
  TfrmPlausibility* FPlausibility = nullptr;
  TfrmProgress* FProgress = nullptr;
};

}  // namespace gui
