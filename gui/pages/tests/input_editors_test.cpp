/*
 * Sends key, mouse and wheel events to a small shown form and checks how the number edits, the
 * combo box and the memo answer with the event filter installed. The fixture builds the form,
 * installs the filter and activates the window before each test. A test that depends on the
 * keyboard focus sets it, lets the events run and skips itself where the platform does not grant
 * it. The angle spinner is tested by itself, outside the form.
 */
#include "gui/pages/input_editors.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "gui/pages/tests/page_fixture.h"

namespace gui {
namespace {

// A small form: a number edit, a combo box, a memo and a second number edit, with the filter.
struct TApplicationFirst {
  // As a base class this is constructed before FForm; Qt aborts the program when a QWidget is
  // created without a QApplication.
  TApplicationFirst() { TestApplication(); }
};

class InputEditors : public ::testing::Test, private TApplicationFirst {
 protected:
  InputEditors() {
    auto* column = new QVBoxLayout(&FForm);
    FFirst = new TNumberEdit(&FForm);
    FCombo = new QComboBox(&FForm);
    FCombo->addItems({"a", "b", "c"});
    FMemo = new QPlainTextEdit(&FForm);
    FSecond = new TNumberEdit(&FForm);
    for (QWidget* w : std::initializer_list<QWidget*>{FFirst, FCombo, FMemo, FSecond}) column->addWidget(w);
    FFilter.InstallOn(&FForm);
    FForm.show();
    FForm.activateWindow();
    QApplication::processEvents();
  }
  // Owns the four editors below as its children, so the raw pointers are not deleted here.
  QWidget FForm;
  TInputEventFilter FFilter;
  TNumberEdit* FFirst;
  QComboBox* FCombo;
  QPlainTextEdit* FMemo;
  TNumberEdit* FSecond;
};

TEST_F(InputEditors, EnterMovesOnFromAnEditButMakesANewLineInAMemo) {
  FFirst->setFocus();
  QApplication::processEvents();
  if (QApplication::focusWidget() != FFirst) GTEST_SKIP() << "the platform gives no keyboard focus";
  // The combo box was created right after FFirst and so follows it in Qt's default tab order.
  QTest::keyClick(FFirst, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), FCombo);
  FMemo->setFocus();
  QTest::keyClick(FMemo, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), FMemo);
  EXPECT_EQ(FMemo->toPlainText(), "\n");
}

TEST_F(InputEditors, LeavingANumberEditClampsAndReportsOnce) {
  FFirst->SetFormat(1, "mm", {0, 1000}, TQuantityKind::qkLength);
  int left = 0;
  QObject::connect(FFirst, &TNumberEdit::Left, [&left] { ++left; });
  FFirst->setFocus();
  QApplication::processEvents();
  if (QApplication::focusWidget() != FFirst) GTEST_SKIP() << "the platform gives no keyboard focus";
  FFirst->selectAll();
  QTest::keyClicks(FFirst, "5000");
  FSecond->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(left, 1);
  EXPECT_EQ(FFirst->Value(), 1000);
  EXPECT_EQ(FFirst->text(), "1000.0 mm");
  EXPECT_TRUE(FFirst->LastEntry().FClamped);
  // A text it cannot read gives way to the value it held; the edit is still left once.
  FFirst->setFocus();
  QApplication::processEvents();
  FFirst->selectAll();
  QTest::keyClicks(FFirst, "abc");
  FSecond->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(left, 2);
  EXPECT_EQ(FFirst->Value(), 1000);
  EXPECT_EQ(FFirst->text(), "1000.0 mm");
  EXPECT_EQ(FFirst->LastEntry().FRefusal, TNumberRefusal::nrNoNumber);
  EXPECT_EQ(FFirst->LastText(), "abc");
}

TEST_F(InputEditors, TheFirstClickAfterTheFocusCameSelectsAllAndTheNextPlacesTheCaret) {
  FSecond->SetFormat(1, "mm", {0, 1000}, TQuantityKind::qkLength);
  FSecond->SetValueSilently(250);
  FSecond->setFocus();
  QApplication::processEvents();
  if (QApplication::focusWidget() != FSecond) GTEST_SKIP() << "the platform gives no keyboard focus";
  // Drops a selection the focus change may have made, so that the one checked next comes from the
  // click.
  FSecond->deselect();
  QTest::mouseClick(FSecond, Qt::LeftButton, Qt::NoModifier, QPoint(5, FSecond->height() / 2));
  EXPECT_EQ(FSecond->selectedText(), "250.0 mm");
  QTest::mouseClick(FSecond, Qt::LeftButton, Qt::NoModifier, QPoint(5, FSecond->height() / 2));
  EXPECT_TRUE(FSecond->selectedText().isEmpty());
}

TEST_F(InputEditors, TheWheelScrollsOnlyAnOpenDropDown) {
  FCombo->setCurrentIndex(0);
  // -120 is one wheel notch down, which would move a combo box from item 0 to item 1.
  QWheelEvent wheel(QPointF(5, 5), FCombo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(FCombo, &wheel);
  EXPECT_EQ(FCombo->currentIndex(), 0);
  // Over the open list the wheel is let through to it.
  FCombo->showPopup();
  QApplication::processEvents();
  // Asked directly: false means that the event goes on to its receiver.
  EXPECT_FALSE(FFilter.eventFilter(FCombo, &wheel));
  FCombo->hidePopup();
}

TEST_F(InputEditors, TheAngleSpinnerTurnsInQuarterTurnsWithinAFullTurn) {
  TAngleSpin spin;
  int changes = 0;
  QObject::connect(&spin, &TAngleSpin::Changed, [&changes] { ++changes; });
  spin.UpButton()->click();
  EXPECT_EQ(spin.Value(), 90);
  spin.DownButton()->click();
  spin.DownButton()->click();
  EXPECT_EQ(spin.Value(), -90);
  // From -90 four quarter turns down would be -450, so the limit of -360 holds. Three clicks and
  // this step make the four changes.
  spin.Step(-4);
  EXPECT_EQ(spin.Value(), -360);  // held at the limit; the binder sets a full turn back to 0
  EXPECT_EQ(changes, 4);
  spin.SetValueSilently(180);
  EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace gui
