// bin/dovetta's window under a display, driven by the keyboard and the mouse: another project never
// shows the verdicts of the one before, the first load of a new project calculates straight from the
// edit, and the anchor the engineer chose survives a switch of the unit system there and back into the
// saved file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QOpenGLWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "core/app/model/anchor_position.h"
#include "foundation/quantity_values.h"
#include "gui/app/tests/shown_program.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/input_ids.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/arrangement_gallery.h"
#include "gui/pages/temperature_range_edit.h"
#include "persistence/xpersistence_utils.h"
#include "test_support/command_output.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::cSampleProjects;
using testing_support::EnsureApplication;
using testing_support::TShownProgram;
using testing_support::TypeInto;

namespace xp = persistence::xPersistence;

// The JSON document of a project file as compact text ("" when it does not read).
std::string ProjectText(const std::filesystem::path& aFile) {
  std::unique_ptr<xp::TJSONObject> object;
  if (!xp::TPersistUtils::Json_LoadFromFile(aFile, object) || !object) return {};
  return xp::TPersistUtils::_JsonObjectToString(object.get(), xp::TPersistSaveOutput::psoCompact);
}

std::set<std::int32_t> ShownAnchorIds(const TShownProgram& aProgram) {
  std::set<std::int32_t> ids;
  for (const TResultRow& row : aProgram.FWindow.ResultPage()->ResultModel()->Rows())
    ids.insert(row.FAnchorId);
  return ids;
}

// A click on the ribbon button of aTag opens its menu; a click on the entry of aEntry chooses it.
void ChooseFromMenu(TShownProgram& aProgram, int aTag, int aEntry) {
  QToolButton* button = aProgram.Button(aTag);
  ASSERT_NE(button, nullptr);
  QAction* entry = aProgram.FWindow.Action(aEntry);
  int tries = 0;
  std::function<void()> pick = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu && ++tries < 200) return QTimer::singleShot(10, pick);
    if (menu) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
  };
  QTimer::singleShot(0, pick);
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_NE(tries, 200) << "the menu did not open";
}

// The settings of a first start in a folder of their own, and the application.
struct TFirstStart {
  TFirstStart() {
    setenv("XDG_CONFIG_HOME", FFolder.Path().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (FFolder.Path() / "system").c_str(), 1);
    EnsureApplication();
  }
  test_support::TempDir FFolder;
};

// A metric project's anchors are designed and shown on the result overview or in the print preview;
// then a file is opened (Ctrl+O), a new project begun (Ctrl+N) or a file refused over it. No row, proof,
// force or report page of the metric project stays; the opened imperial project, once calculated, shows
// its own anchors.
TEST(DovettaProgram, AnotherProjectNeverShowsTheVerdictsOfTheOneBefore) {
  TFirstStart start;
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  const std::filesystem::path refused = start.FFolder.File("refused.qorvat");
  std::ofstream(refused) << "no project at all";
  const std::filesystem::path opened = cSampleProjects / "mechanical_edge.json";
  enum class THow { hOpen, hNew, hRefused };
  const struct {
    const char* FName;
    THow FHow;
    int FTab;
  } cCases[] = {{"open over the overview", THow::hOpen, rtResultOverview},
                {"open over the preview", THow::hOpen, rtPrintPreview},
                {"new over the overview", THow::hNew, rtResultOverview},
                {"new over the preview", THow::hNew, rtPrintPreview},
                {"refused over the overview", THow::hRefused, rtResultOverview},
                {"refused over the preview", THow::hRefused, rtPrintPreview}};
  TfrmReport& report = *program.FWindow.findChild<TfrmReportPage*>()->Report();
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FName);
    ASSERT_TRUE(program.FWindow.LoadProject(cSampleProjects / "metric_single.json"));
    ASSERT_TRUE(program.Calculate());
    const std::set<std::int32_t> before = ShownAnchorIds(program);
    ASSERT_FALSE(before.empty());
    if (c.FTab == rtPrintPreview) {
      program.ClickTab(rtPrintPreview);
      ASSERT_GT(report.PageCount(), 0) << report.Message().toStdString();
    }
    ASSERT_EQ(program.FWindow.Ribbon()->CurrentTab(), c.FTab);

    program.FDialogs.FAnswer = TAskResult::arNo;
    program.FDialogs.FErrors.clear();
    program.FDialogs.FFile = c.FHow == THow::hOpen ? opened : refused;
    program.Press(c.FHow == THow::hNew ? Qt::Key_N : Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(program.FDialogs.FErrors.size(), c.FHow == THow::hRefused ? 1u : 0u);
    if (c.FHow == THow::hOpen && c.FTab == rtResultOverview) {
      EXPECT_TRUE(
          program.FWindow.grab().save(testing_support::PicturePath("window_opened_over_results.png")));
    }

    EXPECT_EQ(program.FWindow.ResultPage()->ResultModel()->rowCount(), 0);
    EXPECT_EQ(program.FWindow.ResultPage()->ProofModel()->rowCount(), 0);
    EXPECT_EQ(program.FWindow.ResultPage()->ForceModel()->rowCount(), 0);
    EXPECT_FALSE(program.FSession.HasCurrentAnchorResult());
    EXPECT_EQ(report.PageCount(), 0) << "the preview kept the report of the project before";
    EXPECT_EQ(program.FWindow.Ribbon()->CurrentTab(), rtStart);
    if (c.FHow != THow::hOpen) continue;
    ASSERT_TRUE(program.Calculate());
    const std::set<std::int32_t> after = ShownAnchorIds(program);
    EXPECT_FALSE(after.empty());
    for (const std::int32_t id : after) EXPECT_EQ(before.count(id), 0u) << id;
  }
}

// An ACI 318-14 project file that keeps the load factors of the earlier editions (as the sample does):
// opening it (Ctrl+O) changes nothing that is saved, so Save As (Ctrl+Shift+S) of the file only opened
// writes the key as the file held it; the design uses the one set 318-14 has, and the report says so.
// The PDF export then proposes the project's own folder, not the folder the project was last saved to.
TEST(DovettaProgram, OpeningAFileChangesNothingSavedAndTheReportNamesTheLoadFactorsUsed) {
  TFirstStart start;
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  const std::filesystem::path opened = start.FFolder.Path() / "opened" / "sdc_d.json";
  const std::filesystem::path saved = start.FFolder.Path() / "saved" / "copy.qorvat";
  std::filesystem::create_directories(opened.parent_path());
  std::filesystem::create_directories(saved.parent_path());
  std::filesystem::copy_file(cSampleProjects / "seismic_sdc_d.json", opened);
  const std::string stored = "\"FACI_LoadFactor\":\"lfACI318_Section_9_2\"";
  ASSERT_NE(ProjectText(opened).find(stored), std::string::npos);

  program.FDialogs.FFile = opened;
  program.Press(Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(program.FSession.FilePath(), opened);
  EXPECT_FALSE(program.FSession.IsChanged());
  program.FDialogs.FSaveFile = saved;
  program.Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_NE(ProjectText(saved).find(stored), std::string::npos) << ProjectText(saved);

  // The file again: Save As proposes its own folder and name, as the PDF export does, not the folder
  // the last project was saved to.
  program.Press(Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(program.FSession.FilePath(), opened);
  ASSERT_EQ(program.FWindow.ProjectCommands().SaveDialog().FInitialFolder, opened.parent_path());
  ASSERT_EQ(program.FWindow.ProjectCommands().SaveDialog().FFileName, "sdc_d");
  ASSERT_TRUE(program.Calculate());
  program.ClickTab(rtPrintPreview);
  TfrmReport& report = *program.FWindow.findChild<TfrmReportPage*>()->Report();
  ASSERT_GT(report.PageCount(), 0) << report.Message().toStdString();
  program.FDialogs.FSaveSpecs.clear();
  program.FDialogs.FSaveFile = start.FFolder.Path() / "exported.pdf";
  report.ExportPdfAction()->trigger();
  ASSERT_EQ(program.FDialogs.FSaveSpecs.size(), 1u);
  EXPECT_EQ(program.FDialogs.FSaveSpecs[0].FInitialFolder, opened.parent_path());
  EXPECT_EQ(program.FDialogs.FSaveSpecs[0].FFileName, "sdc_d.pdf");
  const std::string text = test_support::CommandOutput(
      "pdftotext -layout " + test_support::Quoted(start.FFolder.Path() / "exported.pdf") + " -");
  EXPECT_NE(text.find("ACI 318 Section 5.3"), std::string::npos) << text;
  EXPECT_EQ(text.find("ACI 318 Section 9.2"), std::string::npos);
  // Designing and reporting changed nothing either.
  EXPECT_FALSE(program.FSession.IsChanged());
}

// Every sample opened and saved again through the window's own commands (Ctrl+O, Ctrl+Shift+S) gives
// back every value it holds, empty texts and zeros included, and designs as it did: the file read as
// a tree and written compact is the same text for both, and dovetta-calc prints the same lines.
TEST(DovettaProgram, EverySampleSavedAgainGivesBackEveryValueAndTheSameDesign) {
  TFirstStart start;
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  const auto design = [](const std::filesystem::path& aFile) {
    return test_support::CommandOutput(std::string(DOVETTA_CALC_PROGRAM) + " " + test_support::Quoted(aFile) +
                                       " 2>&1; echo \"exit $?\"");
  };
  int samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(cSampleProjects)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++samples;
    const std::filesystem::path saved = start.FFolder.Path() / (entry.path().stem().string() + ".qorvat");
    program.FDialogs.FAnswer = TAskResult::arNo;
    program.FDialogs.FFile = entry.path();
    program.Press(Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(program.FSession.FilePath(), entry.path());
    program.FDialogs.FSaveFile = saved;
    program.Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(program.FDialogs.FErrors.empty());
    const std::string before = ProjectText(entry.path());
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(ProjectText(saved), before);
    EXPECT_EQ(design(saved), design(entry.path()));
  }
  EXPECT_GE(samples, 4);
}

// On a new project Calculate waits for a load; the first one typed and not yet left is taken by
// Ctrl+Shift+C and by a click on the ribbon's Calculate, and the run designs it.
TEST(DovettaProgram, TheFirstLoadOfANewProjectCalculatesStraightFromTheEdit) {
  TFirstStart start;
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  const struct {
    const char* FTyped;
    bool FByKeyboard;
  } cCases[] = {{"1000", true}, {"1500", false}};
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FTyped);
    program.FDialogs.FAnswer = TAskResult::arNo;
    program.FWindow.ActButtonExecute(ctNewProject);
    program.ShowInputPage(3);
    ASSERT_FALSE(program.FWindow.Action(ctCalculate)->isEnabled()) << "a new project calculates unloaded";
    auto* tension = program.Control<QLineEdit>(iiNu);
    TypeInto(tension, c.FTyped);
    if (c.FByKeyboard) {
      QTest::keyClick(tension, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
      QToolButton* calculate = program.Button(ctCalculate);
      ASSERT_NE(calculate, nullptr);
      QTest::mouseClick(calculate, Qt::LeftButton);
    }
    ASSERT_TRUE(program.AwaitRuns());
    EXPECT_NEAR(program.Position().Loads().FN_u.GetValueIn(foundation::fu_lbf), std::atof(c.FTyped), 1e-9);
    EXPECT_EQ(program.FWindow.Ribbon()->CurrentTab(), rtResultOverview);
    EXPECT_GT(program.FWindow.ResultPage()->ResultModel()->rowCount(), 0) << "nothing was calculated";
  }
}

// The last (worst) row of an imperial design is chosen with the mouse; the unit system goes to SI and
// back to inches through the ribbon's menu, each time recalculated; the chosen anchor is chosen again
// and Save As writes its id.
TEST(DovettaProgram, TheChosenAnchorSurvivesAUnitRoundTripIntoTheFile) {
  TFirstStart start;
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  ASSERT_TRUE(program.FWindow.LoadProject(cSampleProjects / "mechanical_edge.json"));
  ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemImperial);
  ASSERT_TRUE(program.Calculate());
  TResultListView* list = program.FWindow.ResultPage()->ResultList();
  const int rows = list->model()->rowCount();
  ASSERT_GE(rows, 2);
  const QModelIndex last = list->model()->index(rows - 1, 0);
  list->scrollTo(last);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(last).center());
  const std::int32_t chosen = list->FocusedAnchorId();
  ASSERT_NE(chosen, 0);
  ASSERT_EQ(program.FSession.CurrentAnchorId(), chosen);

  ChooseFromMenu(program, ctUnitSystem, ctUnitSystemMetric);
  ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemMetric);
  ASSERT_TRUE(program.AwaitRuns());
  EXPECT_GT(list->model()->rowCount(), 0);
  const bool alsoMetric = ShownAnchorIds(program).count(chosen) > 0;
  if (alsoMetric) {
    EXPECT_EQ(program.FSession.CurrentAnchorId(), chosen);
  }
  ChooseFromMenu(program, ctUnitSystem, ctUnitSystemImperial);
  ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemImperial);
  ASSERT_TRUE(program.AwaitRuns());
  EXPECT_EQ(program.FSession.CurrentAnchorId(), chosen);
  EXPECT_EQ(list->FocusedAnchorId(), chosen);

  const std::filesystem::path file = start.FFolder.File("chosen.qorvat");
  program.FDialogs.FFile = file;
  program.Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string text = ProjectText(file);
  const std::string key = "\"FAnchorID\":" + std::to_string(chosen);
  const std::size_t at = text.find(key);
  EXPECT_TRUE(at != std::string::npos && !std::isdigit(static_cast<unsigned char>(text[at + key.size()])))
      << "the file holds another anchor; chosen " << chosen << (alsoMetric ? " (also metric)" : "");
}

// The temperature-range pop-up of an adhesive project, opened with the mouse, closes on a click on the
// picture, on the page beside it and on the ribbon, each delivered as the window system delivers it
// while a pop-up is open (to the pop-up).
TEST(DovettaProgram, TheTemperaturePopUpClosesOnAClickOutsideIt) {
  TFirstStart start;
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  ASSERT_TRUE(program.FWindow.LoadProject(cSampleProjects / "adhesive_sustained.json"));
  program.ShowInputPage(0);
  auto* range = program.FWindow.findChild<TTemperatureRangeEdit*>();
  ASSERT_NE(range, nullptr);
  ASSERT_TRUE(range->isVisible());
  QWidget* picture = program.FWindow.findChild<TfrmGraphicPage*>();
  QWidget* page = program.FWindow.InputPages().front();
  QWidget* ribbon = program.FWindow.Ribbon();
  const struct {
    const char* FName;
    QWidget* FWidget;
    QPoint FAt;
  } cCases[] = {{"picture", picture, picture->rect().center()},
                {"page", page, QPoint(range->mapTo(page, QPoint(0, 0)).x() - 5, 5)},
                {"ribbon", ribbon, QPoint(ribbon->width() / 2, ribbon->height() - 5)}};
  bool pictured = false;
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FName);
    QTest::mouseClick(range, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return range->Grid()->isVisible(); }, 2000));
    if (!pictured) {
      QTest::qWait(300);  // painted before the screen is taken
      pictured = program.FWindow.screen()->grabWindow(0).save(
          testing_support::PicturePath("window_temperature_popup.png"));
    }
    QTest::mouseClick(program.FWindow.windowHandle(), Qt::LeftButton, {},
                      c.FWidget->mapTo(&program.FWindow, c.FAt));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !range->Grid()->isVisible(); }, 2000)) << "still open";
    range->CloseDropDown();
  }
}

// The layout gallery of a button in the lower half of the screen opens above it, on the screen.
TEST(DovettaProgram, TheLayoutGalleryOpensOnTheScreenFromTheLowerHalf) {
  TFirstStart start;
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  program.ShowInputPage(1);
  auto* arrangement = program.FWindow.findChild<TArrangementCombo*>();
  ASSERT_NE(arrangement, nullptr);
  const QRect screen = program.FWindow.screen()->availableGeometry();
  // The window moved down until the button stands at three quarters of the screen's height.
  const int buttonY = arrangement->mapToGlobal(QPoint(0, 0)).y();
  program.FWindow.move(program.FWindow.x(),
                       program.FWindow.y() + screen.top() + screen.height() * 3 / 4 - buttonY);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return arrangement->mapToGlobal(QPoint(0, 0)).y() > screen.center().y(); }, 2000));
  QTest::mouseClick(arrangement, Qt::LeftButton);
  TArrangementGallery* gallery = arrangement->Gallery();
  ASSERT_TRUE(QTest::qWaitFor([&] { return gallery->isVisible(); }, 2000));
  QTest::qWait(300);  // painted before the screen is taken
  EXPECT_TRUE(program.FWindow.screen()->grabWindow(0).save(
      testing_support::PicturePath("window_layout_gallery_lower_half.png")));
  EXPECT_TRUE(screen.contains(gallery->frameGeometry()))
      << gallery->frameGeometry().y() << " + " << gallery->frameGeometry().height() << " > "
      << screen.bottom();
  EXPECT_LE(gallery->frameGeometry().bottom(), arrangement->mapToGlobal(QPoint(0, 0)).y());
  arrangement->CloseDropDown();
}

// The input column scrolled down to the loads stays there through the result overview and back.
TEST(DovettaProgram, TheInputColumnKeepsItsScrollThroughATabSwitch) {
  TFirstStart start;
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  ASSERT_TRUE(program.FWindow.LoadProject(cSampleProjects / "mechanical_edge.json"));
  program.ShowInputPage(3);
  QScrollBar* scroll = program.FWindow.Navigation()->verticalScrollBar();
  const int scrolled = scroll->value();
  ASSERT_GT(scrolled, 0);
  program.ClickTab(rtResultOverview);
  ASSERT_TRUE(program.AwaitRuns());
  program.ClickTab(rtStart);
  EXPECT_EQ(scroll->value(), scrolled);
}

// The eight-anchor group with every spacing typed as 2 in, pictured close up for a look at its numbers
// and dimension texts.
TEST(DovettaProgram, PicturesAnEightAnchorGroupAtTwoInchSpacings) {
  TFirstStart start;
  TShownProgram program;
  ASSERT_TRUE(program.FActive);
  ASSERT_TRUE(program.FWindow.LoadProject(cSampleProjects / "mechanical_edge.json"));
  program.Position().Geometry().AnchorGroup().SetArrangement(core::TAnchorArrangement::da8_0);
  program.FSession.QueueChange(3);
  program.FSession.QueueChange(11);
  program.ShowInputPage(1);
  for (const std::int32_t id : {iiSpacingY1, iiSpacingY2, iiSpacingZ1, iiSpacingZ2}) {
    auto* edit = program.Control<QLineEdit>(id);
    if (!edit || !edit->isVisible()) continue;
    program.FWindow.findChild<TNavigationBar*>()->ensureWidgetVisible(edit);
    TypeInto(edit, "2");
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  QTest::qWait(200);
  auto* viewer = program.FWindow.findChild<TfrmGraphicPage*>()->findChild<QOpenGLWidget*>();
  ASSERT_NE(viewer, nullptr);
  const QPointF middle(viewer->width() / 2.0, viewer->height() / 2.0);
  for (int i = 0; i < 7; ++i) {
    QWheelEvent wheel(middle, viewer->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer, &wheel);
    QApplication::processEvents();
  }
  EXPECT_TRUE(viewer->grabFramebuffer().save(testing_support::PicturePath("picture_8_anchors_2in.png")));
}

}  // namespace
}  // namespace gui
