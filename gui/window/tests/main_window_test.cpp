/*
 * Drives a main window against a fake session and fake dialogs, from the command or tab a user
 * would pick to what the window then shows. The session logs each started run and keeps it open
 * until the test ends it with Finish; its change queue delivers to the window's listener within
 * the call. The dialogs answer from a prepared list and log what they were asked or told. The
 * cases cover superseded runs, the class registry, blocking entries, unsaved edits, the language
 * switch, tab pictures and the update command.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>

#include "core/app/session/class_registry.h"
#include "core/app/texts/language_resources.h"
#include "gui/logic/page_switching.h"
#include "gui/widgets/tests/widget_test_app.h"
#include "gui/window/fenwa_anchor_main.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::App;

// A design session as the window sees it: texts from the built language libraries, a result of
// three anchors per run, change items delivered at once in queue order.
class TFakeSession : public IWindowSession {
 public:
  TFakeSession() : FTexts(DOVETTA_LANGUAGE_DIR, "Language.en_US.so") {}

  // IProjectDocument
  bool IsChanged() const override { return FChanged; }
  std::filesystem::path FilePath() const override { return FPath; }
  // Writes no file; it takes over the path and clears the changed mark, as a successful save
  // would.
  bool SaveTo(const std::filesystem::path& aPath) override {
    FPath = aPath;
    FChanged = false;
    return true;
  }
  void NewProject() override {
    FPath.clear();
    FChanged = false;
    ++FNewProjects;
  }
  bool LoadFrom(const std::filesystem::path&) override { return false; }

  std::string Text(std::int32_t aId) const override { return FTexts.GetRes(aId); }
  // With method 14 and the starting edition 2 the name is "ACI 318-11"; an edition other than 1 or
  // 2 ends in "14".
  std::string DesignMethodText(int aMethod, int aEdition) const override {
    return aMethod == 8 ? "TR 029"
                        : "ACI 318-" + std::string(aEdition == 1   ? "08"
                                                   : aEdition == 2 ? "11"
                                                                   : "14");
  }
  std::vector<TSessionLanguage> Languages() const override { return {{"English", 1033}, {"Español", 3082}}; }
  int CurrentLanguage() const override { return FLanguage; }
  // Reloads FTexts, so Text gives the new language from here on. Index 1 is Spanish, another index
  // English.
  void SetLanguage(int aIndex) override {
    FLanguage = aIndex;
    FTexts.Initialize(aIndex == 1 ? "Language.es_ES.so" : "Language.en_US.so");
  }
  int DesignMethod() const override { return 14; }
  int Edition() const override { return FEdition; }
  int UnitSystem() const override { return FUnitSystem; }
  void SetDesignMethod(int, int aEdition) override { FEdition = aEdition; }
  void SetUnitSystem(int aUnitSystem) override { FUnitSystem = aUnitSystem; }

  void CheckGlobalPlausibility() override { ++FChecks; }
  std::vector<TSessionPlausibility> GlobalPlausibility() const override { return FGlobal; }
  std::vector<std::string> CurrentAnchorPlausibility() const override { return {}; }

  // Calculates nothing: the run number is logged and the callbacks replace those of the run
  // before. The run stays open until the test calls Finish.
  void StartCalculation(std::uint64_t aRun, TCalcCallbacks aCallbacks) override {
    FRunsStarted.push_back(aRun);
    FCallbacks = std::move(aCallbacks);
  }
  void ResetResult() override {
    FRows.clear();
    FCurrentAnchor = 0;
  }
  void TakeResult(std::uint64_t aRun) override {
    // The rows come as A, B, C with 60, 95 and -1, so a list that did not sort by utilisation
    // would show A first. The run number in the names tells which run was taken.
    FRows = {{"Run " + std::to_string(aRun) + " A", "5.8", "M12", "4 in", 60.0, 20000054, 1, ""},
             {"Run " + std::to_string(aRun) + " B", "8.8", "M16", "5 in", 95.0, 20000054, 2, ""},
             {"Run " + std::to_string(aRun) + " C", "5.8", "M10", "3 in", -1.0, 20000055, 3, ""}};
    FCurrentAnchor = 2;
  }
  std::vector<TResultRow> ResultRows() const override { return FRows; }
  bool HasCurrentAnchorResult() const override { return FCurrentAnchor != 0; }
  std::int32_t CurrentAnchorId() const override { return FCurrentAnchor; }
  void SelectAnchorResult(std::int32_t aAnchorId) override { FCurrentAnchor = aAnchorId; }

  void SetChangeListener(std::function<void(std::int32_t)> aListener) override {
    FListener = std::move(aListener);
  }
  // Items queued by the listener are delivered by the outer loop, not by a nested call: if the
  // listener queues 2 and 3 while it handles 1, both wait until it has returned from 1.
  void QueueChange(std::int32_t aItem) override {
    FQueue.push_back(aItem);
    if (FDelivering) return;
    FDelivering = true;
    while (!FQueue.empty()) {
      const auto item = FQueue.front();
      FQueue.pop_front();
      if (FListener) FListener(item);
    }
    FDelivering = false;
  }
  std::optional<std::filesystem::path> HelpDocument() const override { return std::nullopt; }
  std::filesystem::path DocumentsFolder() const override { return "/nonexistent"; }
  std::filesystem::path ProgramFolder() const override { return FProgramFolder; }

  // Ends run aRun as the calculation thread's queued event would.
  void Finish(std::uint64_t aRun) { FCallbacks.FFinished(aRun, true); }

  core::TLanguageResources FTexts;
  int FLanguage = 0;
  int FEdition = 2;
  int FUnitSystem = 0;
  bool FChanged = false;
  std::filesystem::path FPath;
  int FNewProjects = 0;
  int FChecks = 0;
  std::vector<TSessionPlausibility> FGlobal;
  std::vector<std::uint64_t> FRunsStarted;
  // The callbacks of the latest start. Finish uses them for an earlier run too, so a superseded
  // run differs from the current one just by its number. Finish needs a run that was started
  // before.
  TCalcCallbacks FCallbacks;
  std::vector<TResultRow> FRows;
  std::int32_t FCurrentAnchor = 0;
  std::function<void(std::int32_t)> FListener;
  std::deque<std::int32_t> FQueue;
  bool FDelivering = false;
  std::filesystem::path FProgramFolder;
};

class TFakeDialogs : public IWindowDialogs {
 public:
  // Taken from the front, one per question; once the list is empty, each further question gets
  // Cancel.
  std::deque<TAskResult> FAnswers;
  // Holds questions word for word and messages with a prefix for their kind, in one common order,
  // so its size counts both.
  std::vector<std::string> FAsked;
  TAskResult AskYesNoCancel(const std::string& aText) override {
    FAsked.push_back(aText);
    if (FAnswers.empty()) return TAskResult::arCancel;
    const auto answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
  }
  void ShowError(const std::string& aText) override { FAsked.push_back("error: " + aText); }
  void ShowWarning(const std::string& aText) override { FAsked.push_back("warning: " + aText); }
  void ShowInformation(const std::string& aText) override { FAsked.push_back("information: " + aText); }
  // No path, as when the user cancels the file dialog.
  std::optional<std::filesystem::path> AskOpenFileName(const TFileDialogSpec&) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> AskSaveFileName(const TFileDialogSpec&) override {
    return std::nullopt;
  }
  bool AskPrint(QPrinter&) override { return false; }
};

class MainWindow : public ::testing::Test {
 protected:
  QApplication& FApp = App();
  TFakeSession FSession;
  TFakeDialogs FDialogs;
  std::unique_ptr<TfrmFenwaAnchorMain> FWindow;

  void SetUp() override {
    FWindow = std::make_unique<TfrmFenwaAnchorMain>(FSession, FDialogs);
    FWindow->resize(1024, 768);
    FWindow->show();
    // The window must be on screen before the checks of what it shows; a fatal failure here makes
    // the test framework skip the case's body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }
  void TearDown() override {
    // Cleared first, so that the window goes away with nothing left to save, whatever the case
    // did.
    FSession.FChanged = false;
    FWindow.reset();
  }
  std::vector<std::string> ShownNames() const {
    std::vector<std::string> names;
    for (const auto& row : FWindow->ResultPage()->ResultModel()->Rows()) names.push_back(row.FName);
    return names;
  }
};

TEST_F(MainWindow, CalculatingTwiceQuicklyShowsOnlyTheLastRunInUtilisationOrder) {
  FWindow->Action(ctCalculate)->trigger();
  // The result page queues a run when it is shown, the command starts another: the first is superseded.
  ASSERT_EQ(FSession.FRunsStarted.size(), 2u);
  EXPECT_EQ(FWindow->Ribbon()->CurrentTab(), rtResultOverview);
  EXPECT_EQ(FWindow->CurrentPage(), pnResult);
  // Two more runs follow: indexes 0 and 1 belong to the first command, 2 and 3 to the second, and
  // 3 is the run whose result counts.
  FWindow->Action(ctCalculate)->trigger();
  ASSERT_EQ(FSession.FRunsStarted.size(), 4u);
  EXPECT_TRUE(FWindow->ProgressWindow()->isVisible());

  // One superseded run of each command ends before the last one does; neither may fill the list or
  // close the progress window.
  FSession.Finish(FSession.FRunsStarted[0]);
  FSession.Finish(FSession.FRunsStarted[2]);
  EXPECT_TRUE(ShownNames().empty()) << "superseded runs show nothing";
  EXPECT_TRUE(FWindow->ProgressWindow()->isVisible()) << "the last run still goes on";
  FSession.Finish(FSession.FRunsStarted[3]);
  EXPECT_FALSE(FWindow->ProgressWindow()->isVisible());

  auto* list = FWindow->ResultPage()->ResultList();
  const auto run = std::to_string(FSession.FRunsStarted[3]);
  ASSERT_EQ(list->Proxy()->rowCount(), 3);
  // Sorted by utilisation: 95 before 60, the failed anchor last; the current anchor is focused.
  EXPECT_EQ(list->Proxy()->index(0, 0).data().toString().toStdString(), "Run " + run + " B");
  EXPECT_EQ(list->Proxy()->index(2, 0).data().toString().toStdString(), "Run " + run + " C");
  EXPECT_EQ(list->FocusedAnchorId(), 2);
  EXPECT_TRUE(FWindow->Ribbon()->IsTabVisible(rtPrintPreview));

  // Back to the inputs: the result is discarded.
  FWindow->Ribbon()->SetCurrentTab(rtStart);
  EXPECT_EQ(list->Proxy()->rowCount(), 0);
}

// A maker's result page stands in for the program's own wherever the window makes one.
class TMakersResultPage : public TfrmResult {
 public:
  using TfrmResult::TfrmResult;
};

TEST(ResultPageRegistration, TheWindowMakesItsResultPageThroughTheClassRegistry) {
  App();
  TFakeSession session;
  TFakeDialogs dialogs;
  {
    // Registered at start: the program's own page, with the parent it was asked for.
    QWidget parent;
    // release() leaves the page to its Qt parent, which deletes it at the end of the block.
    TfrmResult* page = ConstructResultPage(session, &parent, &dialogs).release();
    // typeid compares the exact class; a dynamic_cast would also accept a page derived from
    // TfrmResult.
    EXPECT_EQ(typeid(*page), typeid(TfrmResult));
    EXPECT_EQ(page->parentWidget(), &parent);
  }
  // Replaces the registered page. The arguments arrive as parent, session, dialogs at indexes 0 to
  // 2, while the constructor takes the session first, hence the order 1, 0, 2.
  core::TClassRegistry::Register<TfrmResult>([](const core::TClassArgs& aArgs) {
    return std::make_unique<TMakersResultPage>(*core::TClassRegistry::Arg<IWindowSession*>(aArgs, 1),
                                               core::TClassRegistry::Arg<QWidget*>(aArgs, 0),
                                               core::TClassRegistry::Arg<IWindowDialogs*>(aArgs, 2));
  });
  {
    TfrmFenwaAnchorMain window(session, dialogs);
    EXPECT_NE(dynamic_cast<TMakersResultPage*>(window.ResultPage()), nullptr);
  }
  // Without any registration the page cannot be made: the registry says for which class.
  core::TClassRegistry::Unregister<TfrmResult>();
  try {
    ConstructResultPage(session, nullptr, &dialogs);
    ADD_FAILURE() << "a page was made without a registration";
  } catch (const core::EClassRegistryError& e) {
    EXPECT_NE(std::string(e.what()).find("TClassRegistry.Construct: No type registered for "),
              std::string::npos);
  }
  // The registry outlives this case, so the program's page is registered again, both for the check
  // below and for windows that later cases create.
  RegisterResultPage();
  TfrmFenwaAnchorMain window(session, dialogs);
  EXPECT_EQ(typeid(*window.ResultPage()), typeid(TfrmResult));
}

TEST_F(MainWindow, AFatalEntryBlocksTheCalculationAndHidesTheResultTabs) {
  FSession.FGlobal = {{core::TSeverityType::Fatal, "The catalogue is damaged."}};
  FWindow->NotifyChange(1001);
  EXPECT_FALSE(FWindow->CanCalculate());
  EXPECT_FALSE(FWindow->Action(ctCalculate)->isEnabled());
  EXPECT_FALSE(FWindow->Ribbon()->IsTabVisible(rtResultOverview));
  EXPECT_EQ(FWindow->PlausibilityPage()->Model()->rowCount(), 1);
  // Called directly, past the disabled command, to show that the method itself refuses to start a
  // run.
  FWindow->CalcAnchor();
  EXPECT_TRUE(FSession.FRunsStarted.empty());

  // The new list replaces the fatal entry; a warning alone leaves the command enabled and the
  // result tab visible.
  FSession.FGlobal = {{core::TSeverityType::Warning, "Continuous inspection required."}};
  FWindow->NotifyChange(1001);
  EXPECT_TRUE(FWindow->Action(ctCalculate)->isEnabled());
  EXPECT_TRUE(FWindow->Ribbon()->IsTabVisible(rtResultOverview));
}

TEST_F(MainWindow, UnsavedEditsAreNotClosedOrReplacedWithoutAsking) {
  FSession.FChanged = true;
  FSession.FPath = "/projects/bridge.qorvat";
  FWindow->NotifyChange(1001);
  EXPECT_EQ(FWindow->windowTitle().toStdString(), std::string(cApplicationTitle) + " - bridge.qorvat*");
  // One answer for close and one for the new-project command, in that order; the two entries in
  // FAsked confirm that both were asked for.
  FDialogs.FAnswers = {TAskResult::arCancel, TAskResult::arCancel};
  EXPECT_FALSE(FWindow->close()) << "Cancel keeps the window open";
  FWindow->Action(ctNewProject)->trigger();
  EXPECT_EQ(FSession.FNewProjects, 0);
  ASSERT_EQ(FDialogs.FAsked.size(), 2u);
  EXPECT_EQ(FDialogs.FAsked[0], "Save the changes to the file bridge.qorvat?");
  EXPECT_TRUE(FWindow->Action(ctNewProject)->isEnabled()) << "the project commands are on again";

  // No lets NewProject run, which clears the changed mark, so the close below has nothing to ask.
  // A question there would find no answer left, get Cancel, and close would return false.
  FDialogs.FAnswers = {TAskResult::arNo};
  FWindow->Action(ctNewProject)->trigger();
  EXPECT_EQ(FSession.FNewProjects, 1);
  EXPECT_TRUE(FWindow->close());
}

// Every text a person sees: window title, ribbon tabs and group captions, button and label texts,
// navigation headings, the result list's headers and its empty-list hint.
std::set<QString> VisibleTexts(TfrmFenwaAnchorMain& aWindow) {
  std::set<QString> texts{aWindow.windowTitle()};
  for (int tab = 0; tab < aWindow.Ribbon()->TabCount(); ++tab)
    texts.insert(aWindow.Ribbon()->TabCaption(tab));
  for (auto* button : aWindow.findChildren<QAbstractButton*>()) {
    // isVisibleTo leaves out widgets that would stay hidden even with the window shown, such as
    // those on a page that is not open.
    if (button->isVisibleTo(&aWindow)) texts.insert(button->text());
  }
  for (auto* label : aWindow.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&aWindow)) texts.insert(label->text());
  }
  auto* model = aWindow.ResultPage()->ResultModel();
  for (int column = 0; column < model->columnCount(); ++column) {
    texts.insert(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  // Buttons with just an icon and empty labels add an empty text, which would count as unchanged
  // after a language switch.
  texts.erase(QString());
  texts.erase(QStringLiteral("hef"));  // a symbol, the same in every language
  return texts;
}

TEST_F(MainWindow, SwitchingToSpanishChangesEveryVisibleText) {
  const auto english = VisibleTexts(*FWindow);
  EXPECT_TRUE(english.contains("Calculate"));
  EXPECT_TRUE(english.contains("Overview"));
  FWindow->LanguageClick(1);
  const auto spanish = VisibleTexts(*FWindow);
  EXPECT_TRUE(spanish.contains("Calcular"));
  EXPECT_TRUE(spanish.contains("Resumen general"));
  EXPECT_TRUE(spanish.contains("Utilización"));
  // Edition names ("ACI 318-11") and words both languages spell alike stay; everything else changed.
  const std::set<QString> spelledAlike = {"Material"};
  // Gathers the texts found in both languages, so that a failure names each of them instead of
  // stopping at the first.
  std::vector<std::string> unchanged;
  for (const auto& text : spanish) {
    if (english.contains(text) && !text.startsWith("ACI 318") && !spelledAlike.contains(text)) {
      unchanged.push_back(text.toStdString());
    }
  }
  EXPECT_TRUE(unchanged.empty()) << ::testing::PrintToString(unchanged);
  EXPECT_EQ(FSession.FTexts.DllName().filename(), "Language.es_ES.so");

  FWindow->LanguageClick(1);  // the current language again: nothing happens
  EXPECT_EQ(VisibleTexts(*FWindow), spanish);
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

// Pictures of the window on each ribbon tab, in the build folder, for a person to look at.
TEST_F(MainWindow, SavesAPictureOfEachTab) {
  // A warning gives the plausibility strip an entry to show without blocking the calculation.
  FSession.FGlobal = {{core::TSeverityType::Warning, "Continuous inspection required."}};
  FWindow->Action(ctCalculate)->trigger();
  FSession.Finish(FSession.FRunsStarted.back());
  // The start tab comes last because going there discards the result that the other pictures need.
  // The result tab is already open after the calculation, hence the exception in the loop.
  const std::pair<int, const char*> tabs[] = {{rtResultOverview, "main_window_result.png"},
                                              {rtPrintPreview, "main_window_report.png"},
                                              {rtStart, "main_window_start.png"}};
  for (const auto& [tab, file] : tabs) {
    if (tab != rtResultOverview) FWindow->Ribbon()->SetCurrentTab(tab);
    QApplication::processEvents();
    const QPixmap picture = FWindow->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(
        picture.save(QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / file).string())))
        << file;
  }
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

// The update command starts only the client beside the program, with the program's folder as its
// working folder; anything else is reported as a missing file and starts nothing.
TEST_F(MainWindow, UpdateStartsOnlyTheClientBesideTheProgram) {
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> started;
  // Records the program and the folder instead of starting a process, and reports success.
  FWindow->SetProgramStarter(
      [&started](const std::filesystem::path& aProgram, const std::filesystem::path& aFolder) {
        started.emplace_back(aProgram, aFolder);
        return true;
      });
  test_support::TempDir folder;
  FSession.FProgramFolder = folder.Path();
  // The folder is still empty, so there is no client to start; the message must name the full path
  // that was looked for.
  FWindow->ActButtonExecute(ctUpdate);
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(FDialogs.FAsked.size(), 1u);
  EXPECT_NE(FDialogs.FAsked.back().find((folder.Path() / "FenwaUpdate").string()), std::string::npos);

  test_support::WriteFile(folder.File("FenwaUpdate"), "#!/bin/sh\n");
  FWindow->ActButtonExecute(ctUpdate);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.back().first, folder.Path() / "FenwaUpdate");
  EXPECT_EQ(started.back().second, folder.Path());

  // A relative folder would be looked up from wherever the program was started.
  const auto working = std::filesystem::current_path();
  // From inside this folder a relative "FenwaUpdate" would be found, so the refusal below comes
  // from the relative folder and not from an absent file.
  std::filesystem::current_path(folder.Path());
  FSession.FProgramFolder = ".";
  FWindow->ActButtonExecute(ctUpdate);
  // Put back at once, because the working folder belongs to the whole process and later cases
  // would inherit it.
  std::filesystem::current_path(working);
  EXPECT_EQ(started.size(), 1u);
  EXPECT_EQ(FDialogs.FAsked.size(), 2u);
}

}  // namespace
}  // namespace gui
