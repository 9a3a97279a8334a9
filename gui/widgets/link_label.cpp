/*
 * Changes a label's colour and font while the mouse is over it. Enter and leave events both go
 * through SetHovered, which saves the current look on entering and ignores a repeated state, so
 * the hover look is never saved as the normal one.
 */
#include "gui/widgets/link_label.h"

#include <QMouseEvent>

namespace gui {

namespace {

// The link's colours as the program has always written them, 0x00BBGGRR: $CC6600 and $FF9933.
const QColor cLinkColor(0x00, 0x66, 0xCC);
const QColor cHoverColor(0x33, 0x99, 0xFF);

}  // namespace

TQMVLinkLabel::TQMVLinkLabel(QWidget* aParent) : QLabel(aParent), fHoverFontColor(cHoverColor) {
  setCursor(Qt::PointingHandCursor);
  SetFontColor(cLinkColor);
  fNormalFontColor = cLinkColor;
  fNormalFont = font();
}

void TQMVLinkLabel::SetFontColor(const QColor& aColor) {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, aColor);
  setPalette(colours);
}

void TQMVLinkLabel::SetHovered(bool aHovered) {
  if (aHovered == fHovered) return;
  fHovered = aHovered;
  if (!isEnabled()) return;
  if (aHovered) {
    // Saved on each entry, so a colour or font set between two visits is the one that comes back.
    fNormalFontColor = FontColor();
    fNormalFont = font();
    SetFontColor(fHoverFontColor);
    if (fUnderlineOnHover) {
      QFont underlined = font();
      underlined.setUnderline(true);
      setFont(underlined);
    }
  } else {
    SetFontColor(fNormalFontColor);
    if (fUnderlineOnHover) setFont(fNormalFont);
  }
}

void TQMVLinkLabel::enterEvent(QEnterEvent* aEvent) {
  QLabel::enterEvent(aEvent);
  SetHovered(true);
}

void TQMVLinkLabel::leaveEvent(QEvent* aEvent) {
  QLabel::leaveEvent(aEvent);
  SetHovered(false);
}

void TQMVLinkLabel::mouseReleaseEvent(QMouseEvent* aEvent) {
  QLabel::mouseReleaseEvent(aEvent);
  // A press on the label that is released outside it is not a click.
  if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint())) emit Clicked();
}

}  // namespace gui
