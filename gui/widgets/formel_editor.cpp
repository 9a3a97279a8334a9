/*
 * Shows a formula by measuring it with the tree in fFormelBaum, working out a start point from the
 * alignments and drawing the tree there. The colour and background setters only repaint; the
 * others go through Changed, which refits the size under AutoSize, informs the layout and
 * repaints. Measuring initialises the shared tree, so RenderFormel has to call GetRect before it
 * sets the start point and draws. With Scaled on, a paint may set a new widget font instead of
 * drawing, and the font change event then brings the next paint.
 */
#include "gui/widgets/formel_editor.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace gui {
namespace {

// NaN becomes 0: it compares unequal even to itself, so it would defeat the no-change test in the
// setters. 1.5 becomes 1.
double ClampScale(double aSize) {
  return std::isnan(aSize) ? 0.0 : std::clamp(aSize, 0.0, 1.0);
}

// Converting a double outside int's range is undefined, hence the limits; NaN and infinity give 0.
int Trunc(double aValue) {
  return std::isfinite(aValue) ? static_cast<int>(std::clamp(aValue, -1e9, 1e9)) : 0;
}

}  // namespace

TFormelEditor::TFormelEditor(QWidget* aParent) : QWidget(aParent), fFont(font()) {
  fLastFontSize = formula_label::FormelFontPoints(fFont, this);
  fColor = palette().color(QPalette::Window);
  setAttribute(Qt::WA_TranslucentBackground, false);
  setAutoFillBackground(false);
}

void TFormelEditor::Changed() {
  ApplyAutoSize();
  updateGeometry();
  update();
}

void TFormelEditor::SetFormel(const QString& aFormel) {
  if (aFormel == fFormel) return;
  fFormel = aFormel;
  Changed();
}

void TFormelEditor::SetAlignment(TAlignment aAlignment) {
  if (aAlignment == fAlignment) return;
  fAlignment = aAlignment;
  Changed();
}

void TFormelEditor::SetVerticalAlignment(TVerticalAlignment aAlignment) {
  if (aAlignment == fVerticalAlignment) return;
  fVerticalAlignment = aAlignment;
  Changed();
}

void TFormelEditor::SetAutoSize(bool aAutoSize) {
  if (aAutoSize == fAutoSize) return;
  fAutoSize = aAutoSize;
  // Set directly and not through SetScaled, so that Changed runs once, at the end.
  if (fAutoSize) fScaled = false;
  if (!fAutoSize) {
    // Lifts the fixed size that ApplyAutoSize set; without this the control would stay locked at
    // the formula's last size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  Changed();
}

void TFormelEditor::SetScaled(bool aScaled) {
  if (aScaled == fScaled) return;
  fScaled = aScaled;
  // Returns at once when AutoSize is already off, and otherwise releases the fixed size so that
  // the control can be resized again.
  if (fScaled) SetAutoSize(false);
  Changed();
}

void TFormelEditor::SetGreekSymbols(bool aGreekSymbols) {
  if (aGreekSymbols == fGreekSymbols) return;
  fGreekSymbols = aGreekSymbols;
  Changed();
}

void TFormelEditor::SetDrawSizeRects(bool aDrawSizeRects) {
  if (aDrawSizeRects == fDrawSizeRects) return;
  fDrawSizeRects = aDrawSizeRects;
  Changed();
}

void TFormelEditor::SetSubscriptSize(double aSize) {
  aSize = ClampScale(aSize);
  if (aSize == fSubScriptSize) return;
  fSubScriptSize = aSize;
  Changed();
}

void TFormelEditor::SetSupscriptSize(double aSize) {
  aSize = ClampScale(aSize);
  if (aSize == fSupScriptSize) return;
  fSupScriptSize = aSize;
  Changed();
}

void TFormelEditor::SetParentBackground(bool aParentBackground) {
  if (aParentBackground == fParentBackground) return;
  fParentBackground = aParentBackground;
  update();
}

void TFormelEditor::SetColor(const QColor& aColor) {
  if (aColor == fColor) return;
  fColor = aColor;
  update();
}

QColor TFormelEditor::FontColor() const {
  return fFontColor.isValid() ? fFontColor : palette().color(QPalette::WindowText);
}

void TFormelEditor::SetFontColor(const QColor& aColor) {
  if (aColor == fFontColor) return;
  fFontColor = aColor;
  update();
}

QRect TFormelEditor::GetRect() const {
  if (fFormel.isEmpty()) return {};
  // Initialises the tree at (0, 0) on every call, also when sizeHint asks, so a start point must
  // be set after measuring.
  fFormelBaum.Init(fFormel, fFont, {0, 0}, fGreekSymbols, fSubScriptSize, fSupScriptSize);
  return fFormelBaum.GetGroesse(const_cast<TFormelEditor*>(this));
}

QSize TFormelEditor::sizeHint() const {
  const QRect rect = GetRect();
  return rect.isEmpty() ? QSize(0, 0) : rect.size();
}

QSize TFormelEditor::minimumSizeHint() const {
  return fAutoSize ? sizeHint() : QSize(0, 0);
}

void TFormelEditor::ApplyAutoSize() {
  if (!fAutoSize) return;
  setFixedSize(sizeHint());
}

// In a control of 100 x 40, a formula of 30 x 20 starts at (33, 9) when centred both ways: 33 + 16
// - 15 - 1 and 13 + 6 - 10. Right and bottom give (69, 19). A formula larger than the control can
// get negative coordinates and is then cut off at the left or top.
QPoint TFormelEditor::StartPoint(QSize aControl, QSize aFormula, TAlignment aAlignment,
                                 TVerticalAlignment aVerticalAlignment) {
  const int w = aFormula.width();
  const int h = aFormula.height();
  int x = 0;
  if (aAlignment == TAlignment::taRightJustify) x = aControl.width() - w - 1;
  if (aAlignment == TAlignment::taCenter) {
    const int third = Trunc(aControl.width() / 3.0);
    x = third + third / 2 - w / 2 - 1;
  }
  int y = 0;
  if (aVerticalAlignment == TVerticalAlignment::taAlignBottom) y = aControl.height() - h - 1;
  if (aVerticalAlignment == TVerticalAlignment::taVerticalCenter) {
    const int third = Trunc(aControl.height() / 3.0);
    y = third + third / 2 - h / 2;
  }
  return {x, y};
}

// Finds the height of the largest box with the formula's proportions that fits the control, then
// scales the font by box height over formula height. A formula of 80 x 20 at size 10 in a control
// of 200 x 50 gets a box 50 high and so size 25.
int TFormelEditor::FitFontSize(QSize aControl, QSize aFormula, int aFontSize) {
  const int w = aFormula.width();
  const int h = aFormula.height();
  if (w <= 0 || h <= 0) return aFontSize;
  const double k = static_cast<double>(w) / h;
  int boxHeight = 0;
  if (w > h) {
    boxHeight = Trunc(aControl.width() / k);
    if (boxHeight > aControl.height()) boxHeight = aControl.height();
  } else {
    boxHeight = aControl.height();
    if (Trunc(aControl.height() * k) > aControl.width()) boxHeight = Trunc(aControl.width() / k);
  }
  // Both heights are whole pixels, so shrinking starts at a difference of two: for a formula 20
  // high, a box of 21 keeps the size, while 18 takes size 10 down to 9.
  if (static_cast<double>(boxHeight) / h >= 1.1 || boxHeight - h <= -1.1) {
    // The product is formed in long long so that it cannot overflow int. A result of 0 is raised
    // to 1 because QFont needs a point size above zero.
    const int fitted = static_cast<int>(static_cast<long long>(aFontSize) * boxHeight / h);
    return fitted == 0 ? 1 : fitted;
  }
  return aFontSize;
}

void TFormelEditor::RenderFormel(QPainter& aPainter) {
  if (fFormel.isEmpty()) return;
  const QRect size = GetRect();
  fStartPunkt = StartPoint(this->size(), size.size(), fAlignment, fVerticalAlignment);
  fFormelBaum.SetStartPoint(fStartPunkt);
  if (fScaled) {
    const int current = formula_label::FormelFontPoints(fFont, this);
    const int fitted = FitFontSize(this->size(), size.size(), current);
    // Remembering the size before stops an endless swing between two neighbouring sizes.
    if (fitted != current && fitted != fLastFontSize) {
      // If size 10 asks for 11 and 11 asks for 10 again, the second paint finds 10 remembered here
      // and draws at 11.
      fLastFontSize = current;
      QFont scaled = fFont;
      scaled.setPointSize(fitted);
      // The font change reaches changeEvent, which copies the font into fFont and schedules a new
      // paint; this paint leaves the formula out, as its measure no longer holds.
      setFont(scaled);
      return;
    }
  }
  const QPalette& colours = palette();
  fFormelBaum.DrawBaum(aPainter, fFont, FontColor(), fDrawSizeRects, isEnabled(),
                       colours.color(QPalette::Light), colours.color(QPalette::Dark));
}

void TFormelEditor::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!fParentBackground) painter.fillRect(rect(), fColor);
  RenderFormel(painter);
}

void TFormelEditor::changeEvent(QEvent* aEvent) {
  if (aEvent->type() == QEvent::FontChange) {
    // The copy must be renewed before Changed, which measures with fFont.
    fFont = font();
    Changed();
  } else if (aEvent->type() == QEvent::EnabledChange || aEvent->type() == QEvent::PaletteChange) {
    update();
  }
  QWidget::changeEvent(aEvent);
}

void TFormelEditor::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  if (fScaled) update();
}

void TFormelEditor::mouseReleaseEvent(QMouseEvent* aEvent) {
  // Qt sends the release to the widget that was pressed even when the mouse has left it, so a
  // release outside does not count as a click.
  if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint())) emit Clicked();
  QWidget::mouseReleaseEvent(aEvent);
}

}  // namespace gui
