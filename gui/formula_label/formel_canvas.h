// The drawing surface of the formula labels: a font whose point size the nodes change as they go,
// text extents from the font's own metrics on the target device, and text, lines and filled boxes
// through a QPainter. Without a painter it only measures. Optionally records every text it draws, so
// a layout can be checked by its positions. Not thread-safe; the GUI thread (or the thread owning the
// paint device) calls it.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

namespace formula_label {

// The face the Greek letters and the symbol glyphs switch to when the label asks for symbols.
inline constexpr const char* kFormelSymbolFont = "Times New Roman";

struct TFormelTextOut {
  QString Text;
  int X = 0;  // top-left corner of the text's box, device pixels
  int Y = 0;
  int FontSize = 0;  // points
  bool SymbolFont = false;
  QColor Color;
};

class TFormelCanvas {
 public:
  // Measures on aDevice (null: the primary screen) without drawing.
  TFormelCanvas(QPaintDevice* aDevice, const QFont& aFont);
  // Measures on and draws through aPainter (observed; must be active).
  TFormelCanvas(QPainter& aPainter, const QFont& aFont);

  // Font size in points; 0 and less give no text (extent 0 × 0, nothing drawn).
  void SetFontSize(int aPoints) { FFontSize = aPoints; }
  int FontSize() const { return FFontSize; }
  void SetColor(const QColor& aColor) { FColor = aColor; }
  const QColor& Color() const { return FColor; }
  // Whether symbol glyphs and Greek letters take kFormelSymbolFont.
  void SetSymbolFont(bool aOn) { FSymbolFont = aOn; }
  bool SymbolFont() const { return FSymbolFont; }
  void SetRecord(std::vector<TFormelTextOut>* aRecord) { FRecord = aRecord; }

  // Extents in device pixels at the current size; aSymbol takes the symbol face when symbols are on.
  int TextWidth(const QString& aText, bool aSymbol = false) const;
  int TextHeight(const QString& aText, bool aSymbol = false) const;
  // Draws aText with its box's top-left corner at (aX, aY).
  void TextOut(int aX, int aY, const QString& aText, bool aSymbol = false);
  // A straight line in the current colour; aWidth in pixels (0: one pixel).
  void Line(QPoint aFrom, QPoint aTo, int aWidth);
  void Polyline(const std::vector<QPoint>& aPoints, int aWidth);
  // Fills the box from (aLeft, aTop) up to, not including, (aRight, aBottom).
  void FillBox(int aLeft, int aTop, int aRight, int aBottom);
  void FrameBox(int aLeft, int aTop, int aRight, int aBottom);

 private:
  QFont SizedFont(bool aSymbol) const;

  QPaintDevice* FDevice = nullptr;
  QPainter* FPainter = nullptr;
  QFont FFont;
  int FFontSize = 0;
  QColor FColor = Qt::black;
  bool FSymbolFont = false;
  std::vector<TFormelTextOut>* FRecord = nullptr;
};

}  // namespace formula_label
