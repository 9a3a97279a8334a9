#include "report/equations/paint/font_face.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace equations::paint_detail {
namespace {

// A signed big-endian 16-bit field of a font table, 0 past its end (an older OS/2 table has no cap and x
// heights).
int Int16At(const QByteArray& aTable, int aOffset) {
  if (aOffset + 2 > aTable.size()) return 0;
  const auto hi = static_cast<unsigned char>(aTable[aOffset]);
  const auto lo = static_cast<unsigned char>(aTable[aOffset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((hi << 8) | lo));
}

QFont MakeFont(const TEquationFont& aFont, int aPixelSize) {
  QFont font(FamilyFor(aFont.Name));
  font.setPixelSize(aPixelSize);
  font.setBold(aFont.Bold);
  font.setItalic(aFont.Italic);
  font.setUnderline(aFont.Underline);
  // The same shapes and advances on every device: no hinting, no kerning, no ligatures.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

TGlyphMetrics InkBox(const QRawFont& aRaw, char32_t aChar) {
  const QList<quint32> glyphs = aRaw.glyphIndexesForString(QString::fromUcs4(&aChar, 1));
  if (glyphs.isEmpty()) return {};
  const QRectF box = aRaw.boundingRect(glyphs.front());
  if (box.isEmpty()) return {};
  const int left = static_cast<int>(std::floor(box.left()));
  const int right = static_cast<int>(std::ceil(box.right()));
  const int top = static_cast<int>(std::ceil(-box.top()));
  const int bottom = static_cast<int>(std::floor(-box.bottom()));
  return {.BlackBoxX = std::max(1, right - left),
          .BlackBoxY = std::max(1, top - bottom),
          .OriginX = left,
          .OriginY = top};
}

// The average character width as the Windows names' fonts carry it: the widths of the lowercase letters
// and the blank weighted by their frequency in English text, per thousand. The Liberation faces have the
// same advances but store an average over all their glyphs, which is a third wider.
int WeightedAverageWidth(const QRawFont& aRaw) {
  static const int cWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                   56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  const QList<quint32> glyphs = aRaw.glyphIndexesForString(QStringLiteral("abcdefghijklmnopqrstuvwxyz "));
  if (glyphs.size() != 27) return 0;
  const QList<QPointF> advances = aRaw.advancesForGlyphIndexes(glyphs);
  double sum = 0;
  for (int i = 0; i < 27; ++i) sum += advances[i].x() * cWeights[i];
  return static_cast<int>(std::lround(sum / 1000));
}

}  // namespace

QString FamilyFor(const std::string& aName) {
  static const std::map<std::string, QString> cLiberation = {{"Times New Roman", "Liberation Serif"},
                                                             {"Arial", "Liberation Sans"},
                                                             {"Courier New", "Liberation Mono"}};
  const auto found = cLiberation.find(aName);
  return found != cLiberation.end() ? found->second : QString::fromStdString(aName);
}

TFontFace::TFontFace(const TEquationFont& aFont, int aPixelSize)
    : FFont(MakeFont(aFont, aPixelSize)),
      FRaw(QRawFont::fromFont(FFont)),
      FColor(QColor::fromRgba(aFont.Color)),
      FPixelSize(aPixelSize) {
  FRaw.setPixelSize(aPixelSize);
  FEmRaw = FRaw;
  // A font Qt cannot load has no units per em: it measures nothing and draws nothing.
  if (!FRaw.isValid() || FRaw.unitsPerEm() < 1) return;
  FEmRaw.setPixelSize(FRaw.unitsPerEm());
  FMetrics = ReadMetrics();
}

TOutlineMetrics TFontFace::ReadMetrics() const {
  const QByteArray os2 = FRaw.fontTable("OS/2");
  const double unitsPerEm = FRaw.unitsPerEm();
  const auto px = [&](int aUnits) { return static_cast<int>(std::lround(aUnits * FPixelSize / unitsPerEm)); };
  TOutlineMetrics m;
  // OS/2: ySubscriptXOffset 14, ySubscriptYOffset 16, ySuperscriptXOffset 22,
  // ySuperscriptYOffset 24, sTypoAscender 68, sTypoDescender 70, sTypoLineGap 72, usWinAscent 74,
  // usWinDescent 76, sxHeight 86, sCapHeight 88.
  m.tmAscent = px(static_cast<std::uint16_t>(Int16At(os2, 74)));
  m.tmHeight = m.tmAscent + px(static_cast<std::uint16_t>(Int16At(os2, 76)));
  m.tmAveCharWidth = WeightedAverageWidth(FRaw);
  m.otmAscent = px(Int16At(os2, 68));
  m.otmDescent = px(Int16At(os2, 70));
  m.otmLineGap = px(Int16At(os2, 72));
  m.otmsXHeight = px(Int16At(os2, 86));
  m.otmsCapEmHeight = px(Int16At(os2, 88));
  m.otmEMSquare = static_cast<int>(unitsPerEm);
  m.SubscriptOffsetX = px(Int16At(os2, 14));
  m.SubscriptOffsetY = px(Int16At(os2, 16));
  m.SuperscriptOffsetX = px(Int16At(os2, 22));
  m.SuperscriptOffsetY = px(Int16At(os2, 24));
  if (os2.isEmpty()) {
    // A font without an OS/2 table: its own ascent, descent and heights.
    m.tmAscent = m.otmAscent = static_cast<int>(std::lround(FRaw.ascent()));
    m.otmDescent = -static_cast<int>(std::lround(FRaw.descent()));
    m.tmHeight = m.tmAscent - m.otmDescent;
    m.otmsXHeight = static_cast<int>(std::lround(FRaw.xHeight()));
    m.otmsCapEmHeight = static_cast<int>(std::lround(FRaw.capHeight()));
  }
  return m;
}

const TGlyphMetrics& TFontFace::Glyph(char32_t aChar) const {
  const auto found = FGlyphs.find(aChar);
  if (found != FGlyphs.end()) return found->second;
  return FGlyphs.emplace(aChar, InkBox(FRaw, aChar)).first->second;
}

const TGlyphMetrics& TFontFace::EmGlyph(char32_t aChar) const {
  const auto found = FEmGlyphs.find(aChar);
  if (found != FEmGlyphs.end()) return found->second;
  return FEmGlyphs.emplace(aChar, InkBox(FEmRaw, aChar)).first->second;
}

int TFontFace::TextWidth(const QString& aText) const {
  const auto found = FWidths.find(aText);
  if (found != FWidths.end()) return found->second;
  const int width = static_cast<int>(std::lround(QFontMetricsF(FFont).horizontalAdvance(aText)));
  return FWidths.emplace(aText, width).first->second;
}

QPainterPath TFontFace::EmOutline(char32_t aChar) const {
  const QList<quint32> glyphs = FEmRaw.glyphIndexesForString(QString::fromUcs4(&aChar, 1));
  if (glyphs.isEmpty() || glyphs.front() == 0) return {};
  return FEmRaw.pathForGlyph(glyphs.front());
}

const TFontFace& FindFace(const TEquationFont& aFont, int aPixelSize) {
  using TKey = std::tuple<std::string, int, bool, bool, bool, std::uint32_t>;
  // Never freed: Qt's font objects must not outlive the application object, which static destruction
  // cannot promise.
  thread_local auto& faces = *new std::map<TKey, std::unique_ptr<TFontFace>>;
  const TKey key{aFont.Name, aPixelSize, aFont.Bold, aFont.Italic, aFont.Underline, aFont.Color};
  auto found = faces.find(key);
  if (found == faces.end()) found = faces.emplace(key, std::make_unique<TFontFace>(aFont, aPixelSize)).first;
  return *found->second;
}

}  // namespace equations::paint_detail
