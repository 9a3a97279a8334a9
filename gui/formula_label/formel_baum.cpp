/*
 * Turns a formula text into a binary tree of operators and operands, measures it and draws it.
 * Init builds the tree, GetGroesse stores a font size and box in the nodes, and DrawBaum paints
 * from those stored values. Each new Init therefore needs a GetGroesse before drawing.
 */
#include "gui/formula_label/formel_baum.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "gui/formula_label/formel_layout.h"

namespace formula_label {
namespace {

// Deeper than any label the program writes; below it operands stay text, so the stack stays shallow.
constexpr int kMaxDepth = 64;

}  // namespace

// Parses its own text, then recurses into each operand the parser reports as valid. The operator
// is copied before the depth check, so a node at depth 64 still has text to show but gets no
// children.
TFormelKnoten::TFormelKnoten(const TFormelText& aFormel, const TFormelTags& aTags, bool aGreekSymbols,
                             double aSubScriptSize, double aSupScriptSize, int aDepth)
    : fGreekSymbols(aGreekSymbols), fSubScriptSize(aSubScriptSize), fSupScriptSize(aSupScriptSize) {
  fFormelParser.Start(aFormel, aTags);
  fOperator = fFormelParser.fOperator;
  if (aDepth >= kMaxDepth) return;
  if (fFormelParser.isLeftChildValid())
    fLeft = std::make_unique<TFormelKnoten>(fFormelParser.fLeft, aTags, aGreekSymbols, aSubScriptSize,
                                            aSupScriptSize, aDepth + 1);
  if (fFormelParser.isRightChildValid())
    fRight = std::make_unique<TFormelKnoten>(fFormelParser.fRight, aTags, aGreekSymbols, aSubScriptSize,
                                             aSupScriptSize, aDepth + 1);
}

bool TFormelKnoten::IsFraction() const {
  return Is(U"over") && fLeft && fRight;
}

QRect TFormelKnoten::GetGroesse(TFormelCanvas& aCanvas, int aFontSize) {
  fFontSize = aFontSize;
  aCanvas.SetFontSize(aFontSize);
  aCanvas.SetSymbolFont(fGreekSymbols);
  const QSize base = MeasureGreekText(aCanvas, OperatorText());
  // The operator text's box is the final size of a leaf; a node with a child goes on to
  // TFormelSize.
  SetSize(base.width(), base.height());
  if (fLeft || fRight) {
    TFormelSize size;
    size.Initialize(*this, aCanvas, aFontSize);
    size.Apply();
  }
  // Children are measured on the same canvas in their own sizes, so this node's size is set again
  // for the caller.
  aCanvas.SetFontSize(aFontSize);
  return QRect(0, 0, FWidth, FHeight);
}

void TFormelKnoten::DrawKnoten(TFormelCanvas& aCanvas, QPoint aPosition, bool aDrawSizeRects) const {
  aCanvas.SetFontSize(fFontSize);
  aCanvas.SetSymbolFont(fGreekSymbols);
  if (aDrawSizeRects)
    aCanvas.FrameBox(aPosition.x(), aPosition.y(), aPosition.x() + FWidth, aPosition.y() + FHeight);
  TFormelDraw draw;
  draw.Initialize(*this, aCanvas, aPosition, aDrawSizeRects);
  // When TFormelDraw does not handle the node, its operator is drawn as plain text.
  if (!draw.Apply()) DrawGreekText(aCanvas, aPosition.x(), aPosition.y(), OperatorText());
  aCanvas.SetFontSize(fFontSize);
}

// QFont reports -1 for the unit it was not set in, so points are tried first. A 16 pixel font at
// 96 dpi gives 16 * 72 / 96 = 12 points; without a device 96 dpi is assumed, and with neither size
// set the result is 0.
int FormelFontPoints(const QFont& aFont, QPaintDevice* aDevice) {
  if (aFont.pointSize() > 0) return aFont.pointSize();
  if (aFont.pixelSize() <= 0) return 0;
  const int dpi = aDevice ? aDevice->logicalDpiY() : 96;
  return static_cast<int>(std::lround(aFont.pixelSize() * 72.0 / std::max(dpi, 1)));
}

TFormelBaum::TFormelBaum() : fTags(FormelPrefixWords()) {}

void TFormelBaum::Init(const QString& aFormel, const QFont& aFont, QPoint aPoint, bool aDoDrawGreekSymbols,
                       double aSubScriptSize, double aSupScriptSize) {
  fFont = aFont;
  fStartPoint = aPoint;
  FGreekSymbols = aDoDrawGreekSymbols;
  fWurzel.reset();
  // UTF-32 gives the parser one element per code point, so no surrogate pair can be split.
  fWurzel = std::make_unique<TFormelKnoten>(aFormel.toStdU32String(), fTags, aDoDrawGreekSymbols,
                                            aSubScriptSize, aSupScriptSize);
}

QRect TFormelBaum::GetGroesse(QPaintDevice* aDevice) {
  if (!fWurzel) return {};
  TFormelCanvas canvas(aDevice, fFont);
  return fWurzel->GetGroesse(canvas, FormelFontPoints(fFont, aDevice));
}

void TFormelBaum::DrawBaum(QPainter& aPainter, const QFont& aFont, const QColor& aColor, bool aDrawSizeRects,
                           bool aEnabled, const QColor& aHighlight, const QColor& aShadow) {
  // Boxes still come from the last GetGroesse, measured in Init's font, so aFont should match that
  // font for the text to fit.
  TFormelCanvas canvas(aPainter, aFont);
  canvas.SetColor(aColor);
  DrawBaum(canvas, aDrawSizeRects, aEnabled, aHighlight, aShadow);
}

void TFormelBaum::DrawBaum(TFormelCanvas& aCanvas, bool aDrawSizeRects, bool aEnabled,
                           const QColor& aHighlight, const QColor& aShadow) {
  if (!fWurzel) return;
  if (aEnabled) {
    fWurzel->DrawKnoten(aCanvas, fStartPoint, aDrawSizeRects);
    return;
  }
  // The highlight goes first so that the shadow copy lies on top of it. The canvas's earlier
  // colour is not put back afterwards.
  aCanvas.SetColor(aHighlight);
  fWurzel->DrawKnoten(aCanvas, fStartPoint + QPoint(1, 1), aDrawSizeRects);
  aCanvas.SetColor(aShadow);
  fWurzel->DrawKnoten(aCanvas, fStartPoint, aDrawSizeRects);
}

}  // namespace formula_label
