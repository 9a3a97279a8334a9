// Where a drop-down pop-up opens: below its button when it fits on the button's screen, above it when
// only that fits, and always inside the screen's free area, so that no part of it lies off the screen.
// Threads: any (pure geometry).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace gui {

// aButton and aScreen in global coordinates; the answer is the pop-up's top left corner.
QPoint PopUpPosition(const QRect& aButton, const QSize& aPopUp, const QRect& aScreen);

// The same for aButton's own global rectangle and the free area of the screen it is on.
QPoint PopUpPosition(const QWidget& aButton, const QSize& aPopUp);

}  // namespace gui
