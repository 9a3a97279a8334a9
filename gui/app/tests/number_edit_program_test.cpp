// bin/dovetta's number edits as an engineer types into them: the window as the program builds it (input
// pages, picture and report over the real session, the built libraries and catalogue) on an X display
// (xvfb-run, label gl), driven by key presses. A text the edit cannot read is refused with a message
// and the old value stays; inch fractions, feet and inches and other units are read as typed; a value
// beyond the limits is clamped with a message; a negative spacing is refused and the anchors keep their
// sides. A picture of the screen with a message lands in the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolBox>
#include <cstdlib>
#include <filesystem>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/class_registry.h"
#include "core/app/session/design_session.h"
#include "foundation/quantity_values.h"
#include "gui/app/picture_report_pages.h"
#include "gui/app/tests/program_harness.h"
#include "gui/logic/input_ids.h"
#include "gui/logic/input_values.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/geometry_page.h"
#include "gui/pages/input_editors.h"
#include "gui/pages/input_pages.h"
#include "gui/pages/material_editors.h"
#include "gui/widgets/plausibility_list.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "gui/window/pages.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

QApplication& KeyboardApp() {
  return testing_support::ProgramApplication();
}

// A first start of the program with a settings folder of its own, the window shown and active.
struct TFirstStart {
  TFirstStart()
      : FApp((KeyboardApp(), SetConfigFolder(FSettings))),
        FSession(platform::TProgramPaths(DOVETTA_PROGRAM_FOLDER), std::vector<std::string>{}),
        FPages(FSession.Session().DataModule(), [this](std::int32_t aId) { return FSession.Text(aId); }),
        FWindow(FSession, FDialogs, Factories()) {
    FWindow.resize(1280, 900);
    FWindow.show();
    FWindow.activateWindow();
    FActive = QTest::qWaitForWindowActive(&FWindow);
    QApplication::processEvents();
  }
  ~TFirstStart() { core::TClassRegistry::Unregister<TMaterialEditors>(); }

  static bool SetConfigFolder(test_support::TempDir& aFolder) {
    setenv("XDG_CONFIG_HOME", aFolder.Path().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (aFolder.Path() / "system").c_str(), 1);
    RegisterMaterialEditors();  // as main() does before it builds anything
    return true;
  }

  TPageFactories Factories() {
    TPageFactories factories = InputPageFactories(FPages);
    factories.merge(PictureAndReportFactories(FSession));
    return factories;
  }

  TNumberEdit* Edit(std::int32_t aId) const {
    for (TfrmCustom* page : FWindow.InputPages())
      for (auto* edit : page->findChildren<TNumberEdit*>())
        if (TAnchorEditors::InputId(edit) == aId) return edit;
    return nullptr;
  }

  core::TAnchorPosition& Position() { return *FSession.Session().Project().CurrentPosition(); }

  // Opens the navigation page that holds aEdit, clicks into it, selects all, types aText and leaves
  // with Tab, all as key presses and a mouse click.
  void Type(TNumberEdit* aEdit, const char* aText) {
    for (QToolBox* box : FWindow.findChildren<QToolBox*>())
      for (int i = 0; i < box->count(); ++i)
        if (box->widget(i)->isAncestorOf(aEdit)) box->setCurrentIndex(i);
    QApplication::processEvents();
    QTest::mouseClick(aEdit, Qt::LeftButton, Qt::NoModifier, QPoint(4, aEdit->height() / 2));
    QTest::keyClick(aEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(aEdit, QString::fromUtf8(aText));
    QTest::keyClick(aEdit, Qt::Key_Tab);
    QApplication::processEvents();
  }

  // The message beside aEdit, empty when none is shown.
  static std::string Message(const TNumberEdit* aEdit) {
    const QLabel* label = aEdit->MessageLabel();
    return label->isVisible() ? label->text().toStdString() : std::string();
  }

  test_support::TempDir FSettings;
  bool FApp;
  TDesignWindowSession FSession;
  TRecordingDialogs FDialogs;
  TDataModulePageContext FPages;
  TfrmFenwaAnchorMain FWindow;
  bool FActive = false;
};

// A first start in the United States: inches, pounds, pound-feet. Each bad text typed into the member
// thickness leaves the value it had and says why; "7 1/2" is 7.5 in, "1'-2"" 14 in, "200 mm"
// 200 / 25.4 = 7.874 in; "8 kip" is 8000 lbf and "35 kN" 35000 / 4.4482216 = 7868.3 lbf; 1e12 lbf is
// held at the 1 000 000 lbf limit and says so.
TEST(DovettaProgram, TypedTextIsReadAsTypedOrRefusedWithAMessageAndTheOldValueStays) {
  TFirstStart program;
  ASSERT_TRUE(program.FActive) << "the display gives the window no keyboard focus";
  ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemImperial);
  core::TAnchorPosition& position = program.Position();
  TNumberEdit* thickness = program.Edit(iiConcreteThickness);
  ASSERT_NE(thickness, nullptr);
  program.Type(thickness, "12");
  ASSERT_EQ(position.Geometry().Concrete().FThickness.Value(), 12.0);
  ASSERT_EQ(thickness->text(), "12.000 in");
  ASSERT_EQ(TFirstStart::Message(thickness), "");

  const struct {
    const char* Typed;
    const char* Says;  // a part of the message
  } refused[] = {{"abc", "\"abc\" is not a number"},
                 {"2*4", "\"2*4\" is not a number"},
                 {"8,5", "the decimal separator is \".\""},
                 {"8 kN", "\"kN\" is not a unit of this value"}};
  for (const auto& r : refused) {
    program.Type(thickness, r.Typed);
    EXPECT_EQ(thickness->text(), "12.000 in") << r.Typed;
    EXPECT_EQ(position.Geometry().Concrete().FThickness.Value(), 12.0) << r.Typed;
    const std::string message = TFirstStart::Message(thickness);
    EXPECT_NE(message.find(r.Says), std::string::npos) << r.Typed << ": " << message;
    EXPECT_NE(message.find("12.000 in"), std::string::npos) << message;
    if (std::string(r.Typed) == "abc") {
      // The whole screen: the balloon is a window of its own beside the edit.
      QTest::qWait(300);
      EXPECT_TRUE(QApplication::primaryScreen()->grabWindow(0).save(
          testing_support::PicturePath("dovetta_number_edit_refused.png")));
    }
  }

  const struct {
    std::int32_t Id;
    const char* Typed;
    double Stored;  // in the display unit
    const char* Shown;
  } taken[] = {
      {iiConcreteThickness, "7 1/2", 7.5, "7.500 in"},
      {iiConcreteThickness, "1'-2\"", 14, "14.000 in"},
      {iiConcreteThickness, "200 mm", 200 / 25.4, "7.874 in"},
      {iiNu, "8 kip", 8000, "8000 lbf"},
      {iiNu, "35 kN", 35000 / 4.4482216152605, "7868 lbf"},
  };
  for (const auto& t : taken) {
    TNumberEdit* edit = program.Edit(t.Id);
    ASSERT_NE(edit, nullptr);
    program.Type(edit, t.Typed);
    EXPECT_NEAR(*ModelNumber(position, t.Id), t.Stored, 1e-9) << t.Typed;
    EXPECT_EQ(edit->text().toStdString(), t.Shown) << t.Typed;
    EXPECT_EQ(TFirstStart::Message(edit), "") << t.Typed;
  }
  EXPECT_TRUE(program.FSession.IsChanged());

  TNumberEdit* nu = program.Edit(iiNu);
  program.Type(nu, "1e12");
  EXPECT_EQ(position.Loads().FN_u.Value(), 1e6);
  EXPECT_EQ(nu->text(), "1000000 lbf");
  EXPECT_NE(TFirstStart::Message(nu).find("the value was set to 1000000 lbf"), std::string::npos)
      << TFirstStart::Message(nu);
}

// The spacing of a pair typed as -8 would lay the pair out mirrored (anchor 1 on the right) and show
// 8 in: the sign is refused, the edit keeps 6 in, the anchors keep their sides and the project is not
// modified.
TEST(DovettaProgram, ANegativeSpacingIsRefusedAndTheAnchorsKeepTheirSides) {
  TFirstStart program;
  ASSERT_TRUE(program.FActive) << "the display gives the window no keyboard focus";
  auto* geometry = dynamic_cast<TfrmGeometry*>(program.FWindow.InputPages()[1]);
  ASSERT_NE(geometry, nullptr);
  geometry->ChooseArrangement(static_cast<int>(core::TAnchorArrangement::da2_0));
  program.FSession.Session().Project().SetChanged(false);
  QApplication::processEvents();
  const core::TAnchorGroup& group = program.Position().Geometry().AnchorGroup();
  ASSERT_EQ(group.Count(), 2);
  const double left = group.Positions()[0]->Y(), right = group.Positions()[1]->Y();
  ASSERT_LT(left, right);
  TNumberEdit* spacing = program.Edit(iiSpacingY1);
  ASSERT_NE(spacing, nullptr);
  ASSERT_EQ(spacing->text(), "6.000 in");
  program.Type(spacing, "-8");
  EXPECT_EQ(spacing->text(), "6.000 in");
  EXPECT_NEAR(group.FSy1.Value(), 6.0, 1e-12);
  EXPECT_EQ(group.Positions()[0]->Y(), left);
  EXPECT_EQ(group.Positions()[1]->Y(), right);
  EXPECT_EQ(TFirstStart::Message(spacing), "An anchor spacing cannot be negative; the field keeps 6.000 in.");
  EXPECT_FALSE(program.FSession.IsChanged());
  program.Type(spacing, "8");
  EXPECT_EQ(spacing->text(), "8.000 in");
  EXPECT_DOUBLE_EQ(group.Positions()[1]->Y() - group.Positions()[0]->Y(), 8.0);
  EXPECT_TRUE(program.FSession.IsChanged());
}

// Ctrl+Shift+C with an edit still open that makes the input invalid (a single anchor 2 in beside the
// line of V_uy cannot take its twist): the edit is taken, nothing is calculated, and the input page
// stays in view on the start tab with the message that says why, instead of an empty overview under a
// tab strip that lost its other tabs. Mended, the same keys calculate and show the overview.
TEST(DovettaProgram, CtrlShiftCAfterAnEditThatMakesTheInputInvalidKeepsTheInputWithItsMessage) {
  TFirstStart program;
  ASSERT_TRUE(program.FActive);
  auto* geometry = dynamic_cast<TfrmGeometry*>(program.FWindow.InputPages()[1]);
  ASSERT_NE(geometry, nullptr);
  geometry->ChooseArrangement(static_cast<int>(core::TAnchorArrangement::da1_0));
  program.Type(program.Edit(iiVuy), "500");
  TNumberEdit* offset = program.Edit(iiProfilePositionZ);
  ASSERT_NE(offset, nullptr);
  // Typed, not left: the keys take the edit.
  program.Type(offset, "0");
  QTest::mouseClick(offset, Qt::LeftButton, Qt::NoModifier, QPoint(4, offset->height() / 2));
  QTest::keyClick(offset, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(offset, "2");
  ASSERT_TRUE(offset->hasFocus());
  const int page = program.FWindow.CurrentPage();
  ASSERT_GE(page, pnMaterial);
  ASSERT_LE(page, pnLoads);
  QTest::keyClick(offset, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_EQ(program.FSession.RunningCount(), 0);
  EXPECT_EQ(program.FWindow.CurrentPage(), page);
  EXPECT_EQ(program.FWindow.Ribbon()->CurrentTab(), rtStart);
  EXPECT_FALSE(program.FWindow.ResultPage()->isVisible());
  EXPECT_TRUE(offset->isVisible());
  const auto* messages = program.FWindow.PlausibilityPage()->Model();
  bool said = false;
  for (int row = 0; row < messages->rowCount(); ++row)
    said = said || messages->index(row).data().toString().contains("cannot take V_uy at this load point");
  EXPECT_TRUE(said);
  EXPECT_TRUE(program.FWindow.PlausibilityPage()->isVisible());
  program.FWindow.grab().save(testing_support::PicturePath("ctrl_shift_c_invalid_input.png"));

  program.Type(offset, "0");
  QTest::keyClick(&program.FWindow, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return program.FSession.RunningCount() == 0 && !program.FWindow.ProgressWindow()->isVisible(); },
      60000));
  EXPECT_EQ(program.FWindow.CurrentPage(), pnResult);
  EXPECT_FALSE(program.FSession.ResultRows().empty());
}

}  // namespace
}  // namespace gui
