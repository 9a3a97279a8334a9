/*
 * Picks a side first, then clamps both axes into the free area; the widget overload only maps the
 * button to global coordinates and forwards, or settles for just below the button without a
 * screen.
 */
#include "gui/widgets/popup_position.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace gui {

QPoint PopUpPosition(const QRect& aButton, const QSize& aPopUp, const QRect& aScreen) {
  int top = aButton.bottom() + 1;
  // Below does not fit: above, when that fits better.
  if (top + aPopUp.height() > aScreen.bottom() + 1 &&
      aButton.top() - aScreen.top() > aScreen.bottom() - aButton.bottom())
    top = aButton.top() - aPopUp.height();
  // The inner max keeps the clamp's upper bound from falling below its lower one, so a pop-up
  // taller than the screen starts at its top edge.
  top = std::clamp(top, aScreen.top(), std::max(aScreen.top(), aScreen.bottom() + 1 - aPopUp.height()));
  const int left = std::clamp(aButton.left(), aScreen.left(),
                              std::max(aScreen.left(), aScreen.right() + 1 - aPopUp.width()));
  return {left, top};
}

QPoint PopUpPosition(const QWidget& aButton, const QSize& aPopUp) {
  const QRect button(aButton.mapToGlobal(QPoint(0, 0)), aButton.size());
  const QScreen* screen = aButton.screen();
  return screen ? PopUpPosition(button, aPopUp, screen->availableGeometry())
                : button.bottomLeft() + QPoint(0, 1);
}

}  // namespace gui
