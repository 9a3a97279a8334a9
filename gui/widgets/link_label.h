// A label that looks and behaves like a link: the hand cursor, a link colour, and while the mouse is
// over it (and it is enabled) the hover colour and, with underline-on-hover, an underline. Leaving puts
// back the colour and font the label had when the mouse came. A click emits Clicked.
// Threads: the interface thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace gui {

class TQMVLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TQMVLinkLabel(QWidget* aParent = nullptr);

  QColor HoverColor() const { return fHoverFontColor; }
  void SetHoverColor(const QColor& aColor) { fHoverFontColor = aColor; }
  bool UnderlineOnHover() const { return fUnderlineOnHover; }
  void SetUnderlineOnHover(bool aValue) { fUnderlineOnHover = aValue; }
  bool Hovered() const { return fHovered; }
  QColor FontColor() const { return palette().color(QPalette::WindowText); }
  void SetFontColor(const QColor& aColor);

 signals:
  void Clicked();

 protected:
  void enterEvent(QEnterEvent* aEvent) override;
  void leaveEvent(QEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

 private:
  void SetHovered(bool aHovered);

  QColor fNormalFontColor;
  QColor fHoverFontColor;
  QFont fNormalFont;
  bool fUnderlineOnHover = true;
  bool fHovered = false;
};

}  // namespace gui
