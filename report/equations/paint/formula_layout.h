// The layout and painting of one formula: parses the settings' formula, gives every token its font, size
// and baseline origin from the real font metrics, and paints the tree through a QPainter, so one code path
// draws on the screen, into a QPicture (the report's vector pages), into a PDF and into an image.
// Measures are whole pixels at the layout's resolution (96 per inch unless given); to draw on a device of
// another resolution, scale the painter by deviceDpi / layoutDpi.
// Needs a QGuiApplication (fonts). Throws what the parse throws (ESyntaxError, EFormulaTooDeep,
// EFormulaRefused); layout and painting themselves do not throw. A layout belongs to the thread that made
// it (the font cache is per thread).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <string_view>

#include "report/equations/equation_settings.h"

class QPainter;

namespace equations {

class TCustomToken;
class TRootToken;

// What the layout knows of one token, in pixels: its size with and without its scripts, its anchor (the
// origin of its baseline, from its top-left corner) with and without scripts, and its font.
struct TTokenBox {
  QSize Size;
  QSize BaseSize;
  QPoint Anchor;
  QPoint BaseAnchor;
  TEquationFont Font;  // size in points at the layout's resolution
  int PixelSize = 0;
};

// The font sizes the settings give (script sizes computed where 0, all scaled by the scale factor).
struct TFontSizes {
  int SymbolSize = 0;
  int TextSize = 0;
  int ScriptSize = 0;
  int ScriptScriptSize = 0;
};
TFontSizes ComputeFontSizes(const TEquationSettings& aSettings);

class TFormulaLayout {
 public:
  // Parses aSettings' formula and lays it out at aDpi pixels per inch (> 0).
  explicit TFormulaLayout(const TEquationSettings& aSettings, int aDpi = 96);
  ~TFormulaLayout();
  TFormulaLayout(const TFormulaLayout&) = delete;
  TFormulaLayout& operator=(const TFormulaLayout&) = delete;

  // The whole formula: width and height in pixels, (0, 0) for an empty formula.
  QSize Size() const;
  // The distance of the baseline from the top, in pixels.
  int Baseline() const;
  const TFontSizes& FontSizes() const { return FSizes; }
  int Dpi() const { return FDpi; }

  // Paints the formula with its baseline origin at aAnchor (painter units = layout pixels). The painter's
  // pen, brush and font are restored.
  void PaintAt(QPainter& aPainter, QPoint aAnchor) const;
  // Paints into aRect, placed by the settings' alignment; with a fill colour (alpha > 0) the rectangle is
  // filled first (the settings' Transparent = false).
  void PaintInto(QPainter& aPainter, const QRect& aRect, unsigned aFillArgb = 0) const;

  // For inspection and tests.
  const TRootToken& Root() const;
  TTokenBox Box(const TCustomToken& aToken) const;

 private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
  TFontSizes FSizes;
  int FDpi;
};

}  // namespace equations
