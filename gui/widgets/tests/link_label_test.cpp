#include "gui/widgets/link_label.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include "gui/widgets/tests/widget_test_app.h"

namespace gui {
namespace {

void Enter(QWidget& aWidget) {
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), aWidget.mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(&aWidget, &enter);
}

void Leave(QWidget& aWidget) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&aWidget, &leave);
}

// $CC6600 and $FF9933 are 0x00BBGGRR: blue 0xCC, green 0x66, red 0x00, and 0xFF, 0x99, 0x33.
TEST(TQMVLinkLabel, TakesTheHoverColourAndUnderlineWhileHoveredAndGivesThemBack) {
  testing_support::App();
  TQMVLinkLabel label;
  label.setText("www.fenwa.example");
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(label.FontColor(), QColor(0x00, 0x66, 0xCC));
  EXPECT_EQ(label.HoverColor(), QColor(0x33, 0x99, 0xFF));
  EXPECT_TRUE(label.UnderlineOnHover());
  // A colour set before the mouse comes is the one given back when it leaves.
  label.SetFontColor(Qt::darkGreen);
  Enter(label);
  EXPECT_TRUE(label.Hovered());
  EXPECT_EQ(label.FontColor(), QColor(0x33, 0x99, 0xFF));
  EXPECT_TRUE(label.font().underline());
  Leave(label);
  EXPECT_EQ(label.FontColor(), QColor(Qt::darkGreen));
  EXPECT_FALSE(label.font().underline());

  label.SetUnderlineOnHover(false);
  Enter(label);
  EXPECT_FALSE(label.font().underline());
  Leave(label);

  // A disabled label keeps its look.
  label.setEnabled(false);
  Enter(label);
  EXPECT_EQ(label.FontColor(), QColor(Qt::darkGreen));
  Leave(label);
  EXPECT_EQ(label.FontColor(), QColor(Qt::darkGreen));
}

TEST(TQMVLinkLabel, AClickOnTheLabelIsAClickOfTheLink) {
  testing_support::App();
  TQMVLinkLabel label;
  label.setText("support");
  label.resize(100, 20);
  QSignalSpy clicked(&label, &TQMVLinkLabel::Clicked);
  QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace gui
