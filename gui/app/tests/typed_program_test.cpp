// bin/dovetta's window as the program builds it: the input pages in their slots over the real design
// session on the built catalogue and calculation libraries. A position typed in as a new user would is
// calculated, saved, opened again in a new window and found as typed; the pages are pictured.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/app/model/anchor_project.h"
#include "core/app/model/project_info.h"
#include "core/app/session/class_registry.h"
#include "core/app/session/dm_anchor.h"
#include "foundation/quantity_values.h"
#include "gui/app/tests/program_harness.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/input_ids.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/geometry_page.h"
#include "gui/pages/input_editors.h"
#include "gui/pages/input_pages.h"
#include "gui/pages/material_editors.h"
#include "gui/pages/project_info_page.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::EnsureApplication;
using testing_support::TMakerClasses;
using testing_support::TRecordingDialogs;

using namespace foundation;

// What main() builds: session, page context over its data module, and the window with the pages.
struct TRunningProgram : TMakerClasses {
  TRunningProgram()
      : FSession(platform::TProgramPaths(DOVETTA_PROGRAM_FOLDER), std::vector<std::string>{}),
        FContext(FSession.Session().DataModule(), [this](std::int32_t aId) { return FSession.Text(aId); }),
        FWindow(FSession, FDialogs, InputPageFactories(FContext)) {
    FWindow.resize(1280, 900);
    FWindow.show();
    QApplication::processEvents();
  }
  QWidget* Control(std::int32_t aId) const {
    for (TfrmCustom* page : FWindow.InputPages())
      for (QWidget* child : page->findChildren<QWidget*>())
        if (TAnchorEditors::InputId(child) == aId) return child;
    return nullptr;
  }
  core::TAnchorPosition& Position() { return *FSession.Session().Project().CurrentPosition(); }
  bool Calculate() {
    FWindow.ActButtonExecute(ctCalculate);
    return QTest::qWaitFor(
        [this] { return FSession.RunningCount() == 0 && !FWindow.ProgressWindow()->isVisible(); }, 60000);
  }

  TDesignWindowSession FSession;
  TDataModulePageContext FContext;
  TRecordingDialogs FDialogs;
  TfrmFenwaAnchorMain FWindow;
};

void Type(QWidget* aControl, const char* aText) {
  ASSERT_NE(aControl, nullptr) << aText;
  if (auto* edit = qobject_cast<TNumberEdit*>(aControl)) {
    edit->setFocus();
    edit->setText(QString::fromUtf8(aText));
    edit->Commit();
    emit edit->Left();
  } else if (auto* line = qobject_cast<QLineEdit*>(aControl)) {
    line->setText(QString::fromUtf8(aText));
    emit line->editingFinished();
  } else {
    FAIL() << "no edit for " << aText;
  }
}

void Click(QWidget* aControl) {
  auto* box = qobject_cast<QCheckBox*>(aControl);
  ASSERT_NE(box, nullptr);
  box->click();
}

void Choose(QWidget* aControl, int aIndex) {
  auto* box = qobject_cast<QComboBox*>(aControl);
  ASSERT_NE(box, nullptr);
  box->setCurrentIndex(aIndex);
  emit box->activated(aIndex);
}

QString Shown(QWidget* aControl) {
  if (auto* edit = qobject_cast<QLineEdit*>(aControl)) return edit->text();
  if (auto* box = qobject_cast<QComboBox*>(aControl)) return box->currentText();
  if (auto* check = qobject_cast<QCheckBox*>(aControl)) return check->isChecked() ? "checked" : "unchecked";
  return {};
}

// Every bound control of the docked pages with what it shows.
std::map<std::int32_t, QString> ShownValues(const TRunningProgram& aProgram) {
  std::map<std::int32_t, QString> shown;
  for (TfrmCustom* page : aProgram.FWindow.InputPages())
    for (QWidget* control : page->findChildren<QWidget*>())
      if (const std::int32_t id = TAnchorEditors::InputId(control); id != 0 && !Shown(control).isNull())
        shown[id] = Shown(control);
  return shown;
}

// Opens the project-information dialog of the window and runs aInDialog on its page before aAccept
// (Apply) or Cancel closes it.
void InProjectInformation(TfrmFenwaAnchorMain& aWindow, std::function<void(TfrmProjectInfo&)> aInDialog,
                          bool aAccept) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* page = dialog->findChild<TfrmProjectInfo*>();
    if (page) {
      aInDialog(*page);
      ran = true;
    }
    aAccept ? dialog->accept() : dialog->reject();
  });
  aWindow.ActButtonExecute(ctProjectInfo);
  EXPECT_TRUE(ran) << "the dialog shows no project-information page";
}

class TypedProgram : public ::testing::Test {
 protected:
  TypedProgram() {
    setenv("XDG_CONFIG_HOME", FFolder.Path().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (FFolder.Path() / "system").c_str(), 1);
    EnsureApplication();
  }
  test_support::TempDir FFolder;
};

TEST_F(TypedProgram, APositionTypedIntoTheProgramIsCalculatedSavedAndOpenedAgainAsTyped) {
  const std::filesystem::path file = FFolder.File("typed.qorvat");
  std::map<std::int32_t, QString> typed;
  double utilisation = 0;
  {
    TRunningProgram program;
    // A first start in the United States: inches, pounds and pound-feet.
    ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemImperial);
    ASSERT_EQ(program.FWindow.InputPages().size(), 4u);
    auto* geometry = dynamic_cast<TfrmGeometry*>(program.FWindow.InputPages()[1]);
    ASSERT_NE(geometry, nullptr) << "the geometry slot shows a placeholder";
    geometry->ChooseArrangement(static_cast<int>(core::TAnchorArrangement::da4_0));  // 2 × 2 anchors
    // Member and edges.
    Type(program.Control(iiConcreteThickness), "12");
    Click(program.Control(iiEdgeLeft));
    Type(program.Control(iiEdgeDistanceLeft), "8");
    Click(program.Control(iiEdgeBottom));
    Type(program.Control(iiEdgeDistanceBottom), "10.5");
    Type(program.Control(iiSpacingY1), "6");
    Type(program.Control(iiSpacingZ1), "5");
    // The anchor plate about the 2 × 2 group.
    Type(program.Control(iiPlateWidth), "10");
    Type(program.Control(iiPlateLength), "9");
    Type(program.Control(iiPlateThickness), "0.75");
    // Seismic loads need cracked concrete (item 0 of the zone).
    Choose(program.Control(iiZone), 0);
    // The maker's installation conditions: dry, water-saturated and water-filled hole, no submerged hole.
    EXPECT_EQ(qobject_cast<QComboBox*>(program.Control(iiInstallationCondition))->count(), 3);
    // Loads and seismic data.
    Type(program.Control(iiNu), "3000");
    Type(program.Control(iiVuy), "-800");
    Type(program.Control(iiVuz), "1200");
    Type(program.Control(iiMuy), "250");
    Click(program.Control(iiSeismicCategoryCDEF));
    InProjectInformation(
        program.FWindow,
        [](TfrmProjectInfo& aPage) {
          Type(aPage.Control(iiProjectName), "Loading dock");
          Type(aPage.Control(cInfoEngineer), "R. Quist");
        },
        true);
    EXPECT_TRUE(program.FSession.IsChanged());

    // The model holds what was typed: 12 in = 304.8 mm, 10.5 in = 266.7 mm, 0.75 in = 19.05 mm;
    // 3000 lbf × 4.4482216 N/lbf = 13.344665 kN; 250 lbf·ft × 1.3558179 N·m/(lbf·ft) = 338.954 N·m.
    core::TAnchorPosition& position = program.Position();
    EXPECT_NEAR(position.Geometry().Concrete().FThickness.GetValueIn(lu_mm), 304.8, 1e-9);
    EXPECT_NEAR(position.Geometry().Concrete().FEdgeDistanceBottom.GetValueIn(lu_mm), 266.7, 1e-9);
    EXPECT_NEAR(position.Geometry().AnchorPlate().FThickness.GetValueIn(lu_mm), 19.05, 1e-9);
    EXPECT_NEAR(position.Loads().FN_u.GetValueIn(fu_kN), 13.344665, 1e-5);
    EXPECT_NEAR(position.Loads().FM_uy.GetValueIn(mu_kNm), 0.338954, 1e-5);
    EXPECT_EQ(position.Geometry().AnchorGroup().Count(), 4);
    EXPECT_EQ(program.FSession.Session().Project().ProjectInfo().FName, "Loading dock");

    ASSERT_TRUE(program.Calculate());
    for (const auto& entry : program.FSession.GlobalPlausibility())
      EXPECT_TRUE(entry.FSeverity != core::TSeverityType::Error &&
                  entry.FSeverity != core::TSeverityType::Fatal)
          << entry.FText;
    const auto rows = program.FSession.ResultRows();
    ASSERT_FALSE(rows.empty()) << "the typed position designs no anchor";
    EXPECT_EQ(program.FWindow.ResultPage()->ResultModel()->rowCount(), static_cast<int>(rows.size()));
    utilisation = rows.front().FUtilisation;
    EXPECT_GT(utilisation, 0);

    // Each docked page of the running program, then the project-information dialog.
    program.FWindow.ShowPage(pnMaterial);
    auto* navigation = program.FWindow.findChild<TNavigationBar*>();
    ASSERT_NE(navigation, nullptr);
    for (int page = 0; page < navigation->Count(); ++page) {
      navigation->ShowItem(page);  // the page scrolled into view
      QApplication::processEvents();
      EXPECT_TRUE(program.FWindow.grab().save(
          testing_support::PicturePath("program_input_page_" + std::to_string(page + 1) + ".png")));
    }
    InProjectInformation(
        program.FWindow,
        [](TfrmProjectInfo& aPage) {
          EXPECT_TRUE(aPage.window()->grab().save(testing_support::PicturePath("program_project_info.png")));
        },
        false);

    typed = ShownValues(program);
    program.FDialogs.FFile = file;
    program.FWindow.ActButtonExecute(ctSaveProjectAs);
    EXPECT_TRUE(program.FDialogs.FErrors.empty());
    EXPECT_FALSE(program.FSession.IsChanged());
  }
  ASSERT_TRUE(std::filesystem::exists(file));

  TRunningProgram program;
  program.FDialogs.FFile = file;
  program.FWindow.ActButtonExecute(ctOpenProject);
  ASSERT_TRUE(program.FDialogs.FErrors.empty());
  EXPECT_FALSE(program.FSession.IsChanged());
  const std::map<std::int32_t, QString> reopened = ShownValues(program);
  ASSERT_GT(typed.size(), 40u);
  for (const auto& [id, text] : typed) {
    ASSERT_TRUE(reopened.contains(id)) << id;
    EXPECT_EQ(reopened.at(id).toStdString(), text.toStdString()) << id;
  }
  for (const std::int32_t id :
       {iiConcreteThickness, iiEdgeDistanceLeft, iiEdgeDistanceBottom, iiSpacingY1, iiSpacingZ1, iiPlateWidth,
        iiPlateLength, iiPlateThickness, iiNu, iiVuy, iiVuz, iiMuy})
    EXPECT_FALSE(typed[id].isEmpty()) << id;
  EXPECT_EQ(typed[iiEdgeLeft], "checked");
  EXPECT_EQ(typed[iiEdgeBottom], "checked");
  EXPECT_EQ(typed[iiSeismicCategoryCDEF], "checked");
  EXPECT_TRUE(program.Position().Material().FIsCracked);
  EXPECT_NEAR(program.Position().Loads().FV_uz.GetValueIn(fu_lbf), 1200, 1e-9);
  EXPECT_NEAR(program.Position().Geometry().Concrete().FEdgeDistanceLeft.GetValueIn(lu_in), 8, 1e-12);
  EXPECT_EQ(program.Position().Geometry().AnchorGroup().Count(), 4);
  InProjectInformation(
      program.FWindow,
      [](TfrmProjectInfo& aPage) {
        EXPECT_EQ(Shown(aPage.Control(iiProjectName)).toStdString(), "Loading dock");
        EXPECT_EQ(Shown(aPage.Control(cInfoEngineer)).toStdString(), "R. Quist");
      },
      false);
  // The position as opened designs as it did before saving.
  ASSERT_TRUE(program.Calculate());
  const auto rows = program.FSession.ResultRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_NEAR(rows.front().FUtilisation, utilisation, 1e-12);
}

// The project-wide check of the program judges a shear by the rules the loads page hides it by: a
// single anchor 2 in beside the line of V_uy cannot take its twist, so the run is refused; the loads page
// keeps the input shown while it holds the value, so the engineer can clear it; back on the anchor's line
// the position calculates.
TEST_F(TypedProgram, AShearTheAnchorCannotTakeFromTheLoadPointStopsTheCalculation) {
  TRunningProgram program;
  auto* geometry = dynamic_cast<TfrmGeometry*>(program.FWindow.InputPages()[1]);
  ASSERT_NE(geometry, nullptr);
  geometry->ChooseArrangement(static_cast<int>(core::TAnchorArrangement::da1_0));
  Type(program.Control(iiVuy), "500");
  Type(program.Control(iiProfilePositionZ), "2");
  QApplication::processEvents();
  EXPECT_TRUE(program.Control(iiVuy)->isVisibleTo(program.FWindow.InputPages()[3]));
  program.FWindow.ActButtonExecute(ctCalculate);
  const auto refused = program.FSession.GlobalPlausibility();
  EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [](const TSessionPlausibility& aEntry) {
    return aEntry.FSeverity == core::TSeverityType::Error &&
           aEntry.FText == "The anchor arrangement cannot take V_uy at this load point; set it to 0.";
  }));
  ASSERT_TRUE(program.Calculate());
  EXPECT_TRUE(program.FSession.ResultRows().empty());

  Type(program.Control(iiProfilePositionZ), "0");
  ASSERT_TRUE(program.Calculate());
  EXPECT_FALSE(program.FSession.ResultRows().empty());
}

// A switch of the unit system re-expresses the stored quantities in the new units and a switch back
// gives them as they were.
TEST_F(TypedProgram, TheUnitSwitchConvertsEveryQuantityAndBackWithinRounding) {
  TRunningProgram program;
  ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemImperial);
  Type(program.Control(iiConcreteThickness), "10");
  Type(program.Control(iiNu), "1000");
  core::TAnchorPosition& position = program.Position();
  const double thickness = position.Geometry().Concrete().FThickness.GetValueIn(lu_mm);
  const double tension = position.Loads().FN_u.GetValueIn(fu_kN);
  const double spacing = position.Geometry().AnchorGroup().FSy1.GetValueIn(lu_mm);

  program.FWindow.ActButtonExecute(ctUnitSystemMetric);
  QApplication::processEvents();
  ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemMetric);
  // 10 in = 254 mm, 1000 lbf = 4.448222 kN, each now held in the metric unit and shown in it.
  EXPECT_EQ(position.Geometry().Concrete().FThickness.InternalUnit(), lu_mm);
  EXPECT_NEAR(position.Geometry().Concrete().FThickness.GetValueIn(lu_mm), 254.0, 1e-9);
  EXPECT_EQ(position.Loads().FN_u.InternalUnit(), fu_kN);
  EXPECT_NEAR(position.Loads().FN_u.GetValueIn(fu_kN), 4.448222, 1e-6);
  EXPECT_EQ(Shown(program.Control(iiConcreteThickness)).toStdString(), "254.0 mm");

  program.FWindow.ActButtonExecute(ctUnitSystemImperial);
  QApplication::processEvents();
  ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemImperial);
  EXPECT_EQ(position.Geometry().Concrete().FThickness.InternalUnit(), lu_in);
  EXPECT_NEAR(position.Geometry().Concrete().FThickness.GetValueIn(lu_mm), thickness, 1e-9);
  EXPECT_NEAR(position.Loads().FN_u.GetValueIn(fu_kN), tension, 1e-12);
  EXPECT_NEAR(position.Geometry().AnchorGroup().FSy1.GetValueIn(lu_mm), spacing, 1e-9);
}

}  // namespace
}  // namespace gui
