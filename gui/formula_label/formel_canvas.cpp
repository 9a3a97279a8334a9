/*
 * Measures and draws text, lines and boxes in one font face, at the point size the caller last
 * set. Measuring and drawing both build the font through SizedFont, so a width taken first matches
 * the text drawn later at the same size and symbol setting. Size, colour and symbol setting stay
 * as set between calls, and drawing without a painter does nothing beyond the optional record.
 */
#include "gui/formula_label/formel_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace formula_label {

// A font specified in pixels reports a point size of -1, so text stays empty until SetFontSize is
// called.
TFormelCanvas::TFormelCanvas(QPaintDevice* aDevice, const QFont& aFont)
    : FDevice(aDevice), FFont(aFont), FFontSize(aFont.pointSize()) {}

TFormelCanvas::TFormelCanvas(QPainter& aPainter, const QFont& aFont)
    : FDevice(aPainter.device()), FPainter(&aPainter), FFont(aFont), FFontSize(aFont.pointSize()) {}

QFont TFormelCanvas::SizedFont(bool aSymbol) const {
  QFont font = FFont;
  font.setPointSize(FFontSize);
  if (aSymbol && FSymbolFont) font.setFamily(kFormelSymbolFont);
  return font;
}

int TFormelCanvas::TextWidth(const QString& aText, bool aSymbol) const {
  if (FFontSize <= 0 || aText.isEmpty()) return 0;
  const QFont font = SizedFont(aSymbol);
  return FDevice ? QFontMetrics(font, FDevice).horizontalAdvance(aText)
                 : QFontMetrics(font).horizontalAdvance(aText);
}

int TFormelCanvas::TextHeight(const QString& aText, bool aSymbol) const {
  if (FFontSize <= 0 || aText.isEmpty()) return 0;
  const QFont font = SizedFont(aSymbol);
  return FDevice ? QFontMetrics(font, FDevice).height() : QFontMetrics(font).height();
}

void TFormelCanvas::TextOut(int aX, int aY, const QString& aText, bool aSymbol) {
  if (FFontSize <= 0 || aText.isEmpty()) return;
  // Recording comes before the painter check, so a canvas that just measures still logs its text
  // positions.
  if (FRecord) FRecord->push_back({aText, aX, aY, FFontSize, aSymbol && FSymbolFont, FColor});
  if (!FPainter) return;
  const QFont font = SizedFont(aSymbol);
  FPainter->setFont(font);
  FPainter->setPen(FColor);
  // drawText expects the baseline, so the ascent turns the box's top into it.
  FPainter->drawText(QPoint(aX, aY + QFontMetrics(font, FDevice).ascent()), aText);
}

void TFormelCanvas::Line(QPoint aFrom, QPoint aTo, int aWidth) {
  Polyline({aFrom, aTo}, aWidth);
}

void TFormelCanvas::Polyline(const std::vector<QPoint>& aPoints, int aWidth) {
  if (!FPainter || aPoints.size() < 2) return;
  QPen pen(FColor, aWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  FPainter->setPen(pen);
  FPainter->drawPolyline(aPoints.data(), static_cast<int>(aPoints.size()));
}

void TFormelCanvas::FillBox(int aLeft, int aTop, int aRight, int aBottom) {
  if (!FPainter || aRight <= aLeft || aBottom <= aTop) return;
  FPainter->fillRect(QRect(aLeft, aTop, aRight - aLeft, aBottom - aTop), FColor);
}

void TFormelCanvas::FrameBox(int aLeft, int aTop, int aRight, int aBottom) {
  if (!FPainter) return;
  // Width 0 is Qt's cosmetic pen, one pixel under any scaling. The outline also covers the aRight
  // column and the aBottom row, which FillBox leaves out.
  FPainter->setPen(QPen(FColor, 0));
  FPainter->setBrush(Qt::NoBrush);
  FPainter->drawRect(QRect(aLeft, aTop, aRight - aLeft, aBottom - aTop));
}

}  // namespace formula_label
