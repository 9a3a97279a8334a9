// bin/dovetta's window under a display, driven by the keyboard and the mouse as an engineer drives it:
// a value typed and then saved, calculated or closed on reaches the file; a damaged file opened over
// unsaved edits leaves them as they were and says why; an input that acts under an edition is shown
// under it; the anchor chosen in the result list stays chosen through a recalculation and a reopening.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "catalogue/duebel.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/class_registry.h"
#include "foundation/quantity_values.h"
#include "gui/app/tests/program_harness.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/input_ids.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/input_editors.h"
#include "gui/pages/input_pages.h"
#include "gui/pages/material_editors.h"
#include "gui/widgets/navigation_bar.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "test_support/command_output.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::EnsureApplication;
using testing_support::TMakerClasses;
using testing_support::TRecordingDialogs;

using namespace foundation;

const std::filesystem::path cSample = std::filesystem::path(DOVETTA_SAMPLE_PROJECTS) / "mechanical_edge.json";

// The program as main() builds it, shown and active so that its shortcuts take the keys.
struct TShownProgram : TMakerClasses {
  TShownProgram()
      : FSession(platform::TProgramPaths(DOVETTA_PROGRAM_FOLDER), std::vector<std::string>{}),
        FContext(FSession.Session().DataModule(), [this](std::int32_t aId) { return FSession.Text(aId); }),
        FWindow(FSession, FDialogs, InputPageFactories(FContext)) {
    FWindow.resize(1280, 900);
    FWindow.show();
    FWindow.activateWindow();
    FActive = QTest::qWaitForWindowActive(&FWindow);
  }
  template <class Widget = QWidget>
  Widget* Control(std::int32_t aId) const {
    for (TfrmCustom* page : FWindow.InputPages())
      for (QWidget* child : page->findChildren<QWidget*>())
        if (TAnchorEditors::InputId(child) == aId) return qobject_cast<Widget*>(child);
    return nullptr;
  }
  // The start tab, then the navigation bar opens the input page (0 material, 1 geometry, 2 plate, 3 loads).
  void ShowInputPage(int aPage) {
    FWindow.Ribbon()->SetCurrentTab(rtStart);
    FWindow.findChild<TNavigationBar*>()->ShowItem(aPage);
    QApplication::processEvents();
  }
  // The visible ribbon or quick-access button of the command aTag.
  QToolButton* Button(int aTag) const {
    for (QToolButton* button : FWindow.findChildren<QToolButton*>())
      if (button->defaultAction() == FWindow.Action(aTag) && button->isVisible()) return button;
    return nullptr;
  }
  core::TAnchorPosition& Position() { return *FSession.Session().Project().CurrentPosition(); }
  bool AwaitRuns() {
    return QTest::qWaitFor(
        [this] { return FSession.RunningCount() == 0 && !FWindow.ProgressWindow()->isVisible(); }, 60000);
  }

  TDesignWindowSession FSession;
  TDataModulePageContext FContext;
  TRecordingDialogs FDialogs;
  TfrmFenwaAnchorMain FWindow;
  bool FActive = false;
};

// A click into the edit selects what it shows; the keys replace it. The focus stays in the edit.
void TypeInto(QLineEdit* aEdit, const char* aText) {
  ASSERT_NE(aEdit, nullptr) << aText;
  ASSERT_TRUE(aEdit->isVisible()) << aText;
  // Another program's window on the same display may have taken the keyboard meanwhile.
  aEdit->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(aEdit->window())) << aText;
  QTest::mouseClick(aEdit, Qt::LeftButton);
  QTest::keyClick(aEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(aEdit, QString::fromUtf8(aText));
  ASSERT_TRUE(aEdit->hasFocus());
}

double ThicknessIn(TShownProgram& aProgram) {
  return aProgram.Position().Geometry().Concrete().FThickness.GetValueIn(lu_in);
}

class DovettaWindow : public ::testing::Test {
 protected:
  DovettaWindow() {
    setenv("XDG_CONFIG_HOME", FFolder.Path().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (FFolder.Path() / "system").c_str(), 1);
    EnsureApplication();
  }
  test_support::TempDir FFolder;
};

TEST_F(DovettaWindow, AValueTypedAndThenSavedCalculatedOrClosedOnIsInTheFile) {
  const std::filesystem::path file = FFolder.File("typed.qorvat");
  {
    TShownProgram program;
    ASSERT_TRUE(program.FActive);
    program.ShowInputPage(1);
    auto* thickness = program.Control<QLineEdit>(iiConcreteThickness);
    // Ctrl+S straight from the edit: the first save asks for the file.
    TypeInto(thickness, "13");
    program.FDialogs.FFile = file;
    QTest::keyClick(thickness, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(program.FDialogs.FErrors.empty());
    EXPECT_NEAR(ThicknessIn(program), 13, 1e-9);
    EXPECT_FALSE(program.FSession.IsChanged());

    // The ribbon's Save button, clicked with the mouse while the edit holds the caret.
    TypeInto(thickness, "14");
    QToolButton* save = program.Button(ctSaveProject);
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(program.FSession.IsChanged());

    // Reading the file back: another value typed and left, then the file opened over it (not saved).
    TypeInto(thickness, "9");
    QTest::keyClick(thickness, Qt::Key_Tab);
    EXPECT_NEAR(ThicknessIn(program), 9, 1e-9);
    program.FDialogs.FAnswer = TAskResult::arNo;
    QTest::keyClick(program.FWindow.findChild<TNavigationBar*>(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(program.FDialogs.FErrors.empty());
    EXPECT_NEAR(ThicknessIn(program), 14, 1e-9) << "the file does not hold the value saved by the button";
    program.ShowInputPage(1);
    EXPECT_TRUE(thickness->text().startsWith("14")) << thickness->text().toStdString();

    // Calculate from the keyboard: the run designs the value just typed. (A first load, left with Tab,
    // lets the position calculate at all.)
    program.ShowInputPage(3);
    auto* tension = program.Control<QLineEdit>(iiNu);
    TypeInto(tension, "1000");
    QTest::keyClick(tension, Qt::Key_Tab);
    TypeInto(tension, "2500");
    QTest::keyClick(tension, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(program.Position().Loads().FN_u.GetValueIn(fu_lbf), 2500, 1e-9);
    ASSERT_TRUE(program.AwaitRuns());

    // Closing the window with the value still in the edit asks to save it, and Yes saves it.
    program.ShowInputPage(1);
    TypeInto(thickness, "15");
    EXPECT_TRUE(program.FWindow.grab().save(testing_support::PicturePath("window_typed_before_close.png")));
    program.FDialogs.FAsked.clear();
    program.FDialogs.FAnswer = TAskResult::arYes;
    EXPECT_TRUE(program.FWindow.close());
    EXPECT_EQ(program.FDialogs.FAsked.size(), 1u) << "closing did not ask about the typed value";
  }
  TShownProgram reopened;
  ASSERT_TRUE(reopened.FWindow.LoadProject(file));
  EXPECT_NEAR(ThicknessIn(reopened), 15, 1e-9);
  EXPECT_NEAR(reopened.Position().Loads().FN_u.GetValueIn(fu_lbf), 2500, 1e-9);

  // The command-line design reads the file the window wrote, and designs the load typed there: the one
  // anchor of a new project carries the whole 2500 lbf in tension.
  const std::string lines = test_support::CommandOutput(
      std::string(DOVETTA_CALC_PROGRAM) + " " + test_support::Quoted(file) + " 2>&1; echo \"exit $?\"");
  EXPECT_TRUE(lines.starts_with("Position 1 (ACI 318-")) << lines;
  EXPECT_NE(lines.find("demand 2500 lbf"), std::string::npos) << lines;
  EXPECT_TRUE(lines.ends_with("exit 0\n")) << lines;
}

TEST_F(DovettaWindow, ADamagedFileOpenedOverEditsKeepsThemAndSaysWhy) {
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  const std::filesystem::path good = FFolder.File("good.qorvat");
  program.ShowInputPage(1);
  auto* thickness = program.Control<QLineEdit>(iiConcreteThickness);
  TypeInto(thickness, "13");
  program.FDialogs.FFile = good;
  QTest::keyClick(thickness, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(std::filesystem::exists(good));
  // A copy cut short in the middle of its compressed data.
  const std::filesystem::path damaged = FFolder.File("damaged.qorvat");
  {
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }

  // An edit not yet saved, then Ctrl+O on the damaged file; "save the changes?" is answered No.
  TypeInto(thickness, "16");
  QTest::keyClick(thickness, Qt::Key_Tab);
  ASSERT_TRUE(program.FSession.IsChanged());
  program.FDialogs.FFile = damaged;
  program.FDialogs.FAnswer = TAskResult::arNo;
  QTest::keyClick(program.FWindow.findChild<TNavigationBar*>(), Qt::Key_O, Qt::ControlModifier);

  ASSERT_EQ(program.FDialogs.FErrors.size(), 1u);
  const std::string& message = program.FDialogs.FErrors.front();
  EXPECT_NE(message.find(damaged.string()), std::string::npos) << message;
  EXPECT_NE(message.find("compressed data is damaged or cut short"), std::string::npos) << message;
  // The project as it was: the edit, the file and the unsaved mark.
  EXPECT_NEAR(ThicknessIn(program), 16, 1e-9);
  program.ShowInputPage(1);
  EXPECT_TRUE(thickness->text().startsWith("16")) << thickness->text().toStdString();
  EXPECT_TRUE(program.FSession.IsChanged());
  EXPECT_EQ(program.FSession.FilePath(), good);
  EXPECT_TRUE(program.FWindow.windowTitle().endsWith("good.qorvat*"))
      << program.FWindow.windowTitle().toStdString();
  EXPECT_TRUE(program.FWindow.grab().save(testing_support::PicturePath("window_after_damaged_open.png")));
  // And it still saves where it belongs.
  program.FDialogs.FFile.reset();
  QTest::keyClick(thickness, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(program.FSession.IsChanged());
}

// Another language binds every editor again: the value still being typed is taken first.
TEST_F(DovettaWindow, ALanguageSwitchKeepsTheValueBeingTyped) {
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  program.ShowInputPage(1);
  TypeInto(program.Control<QLineEdit>(iiConcreteThickness), "17");
  const auto languages = program.FSession.Languages();
  int spanish = -1;
  for (std::size_t i = 0; i < languages.size(); ++i)
    if (languages[i].FLCID == 3082) spanish = static_cast<int>(i);
  ASSERT_GE(spanish, 0);
  program.FWindow.LanguageClick(spanish);
  EXPECT_NEAR(ThicknessIn(program), 17, 1e-9);
  EXPECT_TRUE(program.Control<QLineEdit>(iiConcreteThickness)->text().startsWith("17"));
}

// Under ACI 318-08 the splitting-reinforcement box shows (the edition knows the reinforcement and the
// calculation applies it) and a click sets it.
TEST_F(DovettaWindow, TheSplittingReinforcementBoxShowsUnderAci318_08) {
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  program.FWindow.Action(ctDesignMethodACI318_08)->trigger();
  ASSERT_EQ(program.FSession.Edition(), 1);
  program.ShowInputPage(0);
  auto* splitting = program.Control<QCheckBox>(iiReinforcementSplitting);
  ASSERT_NE(splitting, nullptr);
  ASSERT_TRUE(splitting->isVisible()) << "hidden under ACI 318-08 while the calculation applies it";
  EXPECT_FALSE(program.Position().Material().FIsReinforcementSplitting);
  QTest::mouseClick(splitting, Qt::LeftButton, {}, QPoint(8, splitting->height() / 2));
  EXPECT_TRUE(program.Position().Material().FIsReinforcementSplitting);
  EXPECT_TRUE(program.FWindow.grab().save(testing_support::PicturePath("window_material_318_08.png")));
}

// The result row clicked stays the chosen anchor through a recalculation and through saving and
// opening the project; the anchor's hint follows its name in the list.
TEST_F(DovettaWindow, TheAnchorChosenInTheResultListStaysChosen) {
  const std::filesystem::path file = FFolder.File("chosen.qorvat");
  std::int32_t chosen = 0;
  {
    TShownProgram program;
    ASSERT_TRUE(program.FActive);
    ASSERT_TRUE(program.FWindow.LoadProject(cSample));
    QTest::keyClick(&program.FWindow, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(program.AwaitRuns());
    TResultListView* list = program.FWindow.ResultPage()->ResultList();
    const int rows = list->model()->rowCount();
    ASSERT_GE(rows, 2);
    const std::int32_t best = list->FocusedAnchorId();
    ASSERT_EQ(best, program.FSession.CurrentAnchorId());
    // The last row: a worse anchor than the one the calculation proposes.
    const QModelIndex last = list->model()->index(rows - 1, 0);
    list->scrollTo(last);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(last).center());
    chosen = list->FocusedAnchorId();
    ASSERT_NE(chosen, best);
    EXPECT_EQ(program.FSession.CurrentAnchorId(), chosen);

    QTest::keyClick(&program.FWindow, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(program.AwaitRuns());
    EXPECT_EQ(list->FocusedAnchorId(), chosen) << "the recalculation chose for the user";
    EXPECT_EQ(program.FSession.CurrentAnchorId(), chosen);
    EXPECT_TRUE(program.FWindow.grab().save(testing_support::PicturePath("window_result_chosen.png")));
    program.FDialogs.FFile = file;
    program.FWindow.ActButtonExecute(ctSaveProjectAs);
    ASSERT_TRUE(std::filesystem::exists(file));
  }
  TShownProgram reopened;
  ASSERT_TRUE(reopened.FWindow.LoadProject(file));
  // A hint of the chosen anchor in the catalogue shows after its name.
  core::TdmAnchor& dataModule = reopened.FSession.Session().DataModule();
  dataModule.UpdateCurrentAnchorLists();
  ASSERT_TRUE(dataModule.CurrentAnchorList_ACI());
  catalogue::TCustomDuebelAmerica* anchor = dataModule.CurrentAnchorList_ACI()->GetByID(chosen);
  ASSERT_NE(anchor, nullptr);
  anchor->SetHint("tested hint");
  QTest::keyClick(&reopened.FWindow, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(reopened.AwaitRuns());
  EXPECT_EQ(reopened.FWindow.ResultPage()->ResultList()->FocusedAnchorId(), chosen);
  EXPECT_EQ(reopened.FSession.CurrentAnchorId(), chosen);
  bool named = false;
  for (const TResultRow& row : reopened.FSession.ResultRows())
    if (row.FAnchorId == chosen) named = row.FName.ends_with(" (tested hint)");
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace gui
