// The measures of one font at one pixel size as the layout reads them: the outline text metrics (ascent,
// descent, line gap, cap and x height, script offsets, average character width) and the ink boxes of
// single characters, both from the font's own tables and outlines, rounded to whole pixels as a Windows
// device context reports them. Faces are cached per thread; a face lives as long as its thread.
// Internal to the paint module.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <unordered_map>

#include "report/equations/equation_settings.h"

namespace equations::paint_detail {

// The outline text metrics in pixels. Descent is negative below the baseline; the subscript offset's y
// is positive downwards, the superscript offset's y positive upwards.
struct TOutlineMetrics {
  int tmAscent = 0;
  int tmHeight = 0;
  int tmAveCharWidth = 0;
  int otmAscent = 0;
  int otmDescent = 0;
  int otmLineGap = 0;
  int otmsCapEmHeight = 0;
  int otmsXHeight = 0;
  int otmEMSquare = 0;
  int SubscriptOffsetX = 0;
  int SubscriptOffsetY = 0;
  int SuperscriptOffsetX = 0;
  int SuperscriptOffsetY = 0;
};

// The ink box of one character in whole pixels: its size and its top-left corner (x right of the origin,
// y above the baseline). A blank's box is 1 × 1 at the origin.
struct TGlyphMetrics {
  int BlackBoxX = 1;
  int BlackBoxY = 1;
  int OriginX = 0;
  int OriginY = 0;
};

class TFontFace {
 public:
  // aPixelSize: the em height in pixels (> 0).
  TFontFace(const TEquationFont& aFont, int aPixelSize);

  const QFont& Font() const { return FFont; }
  const QRawFont& RawFont() const { return FRaw; }
  int PixelSize() const { return FPixelSize; }
  const TOutlineMetrics& Metrics() const { return FMetrics; }
  const TGlyphMetrics& Glyph(char32_t aChar) const;
  // The advance of aText in whole pixels, as the text is drawn (no kerning).
  int TextWidth(const QString& aText) const;
  // The outline of aChar in font units (one unit per pixel at the em size), y downwards; empty for none.
  QPainterPath EmOutline(char32_t aChar) const;
  // The ink box of aChar at the em size.
  const TGlyphMetrics& EmGlyph(char32_t aChar) const;
  QColor Color() const { return FColor; }

 private:
  TOutlineMetrics ReadMetrics() const;

  QFont FFont;
  QRawFont FRaw;
  mutable QRawFont FEmRaw;
  QColor FColor;
  int FPixelSize;
  TOutlineMetrics FMetrics;
  mutable std::unordered_map<char32_t, TGlyphMetrics> FGlyphs;
  mutable std::unordered_map<char32_t, TGlyphMetrics> FEmGlyphs;
  mutable std::unordered_map<QString, int> FWidths;
};

// The face of aFont at aPixelSize, from this thread's cache.
const TFontFace& FindFace(const TEquationFont& aFont, int aPixelSize);
// The Liberation family drawn for a font name ("Times New Roman" → "Liberation Serif").
QString FamilyFor(const std::string& aName);

}  // namespace equations::paint_detail
