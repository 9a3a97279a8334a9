// The node tree of one formula label: every node splits its text (formel_parser.h), measures itself
// in a font size (children in the sizes their operator gives them) and draws itself at a top-left
// position. Sizes are whole device pixels; font sizes whole points. Texts are QStrings at this surface.
// Not thread-safe; measure and draw on the thread that owns the paint device.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

#include "gui/formula_label/formel_canvas.h"
#include "gui/formula_label/formel_parser.h"

class QPainter;
class QPaintDevice;

namespace formula_label {

class TFormelKnoten {
 public:
  // Splits aFormel and builds the children with the same flag and scales. aTags is observed and must
  // outlive the node. Past a nesting depth no label needs, operands stay unsplit (no children), so a
  // hostile text cannot exhaust the stack.
  TFormelKnoten(const TFormelText& aFormel, const TFormelTags& aTags, bool aGreekSymbols,
                double aSubScriptSize, double aSupScriptSize, int aDepth = 0);

  // Measures the node (and its children) at aFontSize points; returns (0, 0, width, height).
  QRect GetGroesse(TFormelCanvas& aCanvas, int aFontSize);
  // Draws the measured node with its box's top-left corner at aPosition.
  void DrawKnoten(TFormelCanvas& aCanvas, QPoint aPosition, bool aDrawSizeRects) const;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int FontSize() const { return fFontSize; }
  const TFormelText& Operator() const { return fOperator; }
  QString OperatorText() const { return QString::fromStdU32String(fOperator); }
  const TFormelKnoten* LinkesKind() const { return fLeft.get(); }
  const TFormelKnoten* RechtesKind() const { return fRight.get(); }
  TFormelKnoten* LinkesKind() { return fLeft.get(); }
  TFormelKnoten* RechtesKind() { return fRight.get(); }
  bool GreekSymbols() const { return fGreekSymbols; }
  double SubScriptSize() const { return fSubScriptSize; }
  double SupScriptSize() const { return fSupScriptSize; }
  // A fraction with both parts: its numerator's height matters to brackets and roots around it.
  bool IsFraction() const;
  bool Is(const char32_t* aOperator) const { return fOperator == aOperator; }

  void SetSize(int aWidth, int aHeight) {
    FWidth = aWidth;
    FHeight = aHeight;
  }

 private:
  TFormelParser fFormelParser;
  int fFontSize = 0;
  TFormelText fOperator;
  int FWidth = 0;
  int FHeight = 0;
  std::unique_ptr<TFormelKnoten> fLeft;
  std::unique_ptr<TFormelKnoten> fRight;
  bool fGreekSymbols = false;
  double fSubScriptSize = 0.6;
  double fSupScriptSize = 0.6;
};

class TFormelBaum {
 public:
  TFormelBaum();

  // Builds a new tree for aFormel; aFont (copied) gives the size and face, aPoint the top-left corner.
  void Init(const QString& aFormel, const QFont& aFont, QPoint aPoint, bool aDoDrawGreekSymbols,
            double aSubScriptSize, double aSupScriptSize);
  // Measures the tree on aDevice (null: the screen) in the font of the last Init; an empty rectangle
  // before the first Init.
  QRect GetGroesse(QPaintDevice* aDevice);
  // Draws the measured tree through aPainter in aFont and aColor. Disabled, it is drawn embossed: once
  // one pixel down and right in aHighlight, then in place in aShadow.
  void DrawBaum(QPainter& aPainter, const QFont& aFont, const QColor& aColor, bool aDrawSizeRects,
                bool aEnabled, const QColor& aHighlight, const QColor& aShadow);
  // The same on a canvas of one's own (records, tests); the canvas's colour is used when enabled.
  void DrawBaum(TFormelCanvas& aCanvas, bool aDrawSizeRects, bool aEnabled, const QColor& aHighlight,
                const QColor& aShadow);

  const TFormelKnoten* Wurzel() const { return fWurzel.get(); }
  const TFormelTags& Tags() const { return fTags; }
  QPoint StartPoint() const { return fStartPoint; }
  void SetStartPoint(QPoint aPoint) { fStartPoint = aPoint; }

 private:
  std::unique_ptr<TFormelKnoten> fWurzel;
  TFormelTags fTags;
  QFont fFont;
  QPoint fStartPoint;
  bool FGreekSymbols = false;
};

// The font's size in whole points; a font given in pixels is converted at aDevice's resolution.
int FormelFontPoints(const QFont& aFont, QPaintDevice* aDevice);

}  // namespace formula_label
