#include "gui/widgets/popup_position.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

// A 1280 x 1024 screen below a 30-pixel panel; a 100 x 24 button; a 300 x 400 pop-up.
TEST(PopUpPosition, OpensBelowTheButtonAboveItOrAgainstTheScreensEdgeButNeverOffTheScreen) {
  const QRect screen(0, 30, 1280, 994);
  const QSize popUp(300, 400);
  const struct {
    const char* FName;
    QRect FButton;
    QPoint FExpected;
  } cCases[] = {
      // Room below: straight under the button (its bottom row is 100 + 24 - 1).
      {"upper half", QRect(50, 100, 100, 24), QPoint(50, 124)},
      // 800 + 24 + 400 = 1224 > 1024: above it, 800 - 400 = 400.
      {"lower half", QRect(50, 800, 100, 24), QPoint(50, 400)},
      // Right edge: 1250 + 300 > 1280, so the pop-up ends at the screen's edge, 1280 - 300 = 980.
      {"right edge", QRect(1250, 100, 30, 24), QPoint(980, 124)},
  };
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FName);
    EXPECT_EQ(PopUpPosition(c.FButton, popUp, screen), c.FExpected);
  }
  // A low screen (300 high from 30) where the pop-up fits neither below nor above a button at 150:
  // it stands at the screen's top, 30, and runs off only at the bottom it cannot help.
  EXPECT_EQ(PopUpPosition(QRect(0, 150, 100, 24), popUp, QRect(0, 30, 1280, 300)), QPoint(0, 30));
}

}  // namespace
}  // namespace gui
