/*
 * Measures a parsed formula in whole pixels and paints it. The constructor builds the token tree
 * and gives each token its font, face and kind; sizes and anchors are then computed on demand from
 * the children upwards and cached per token, so fonts must be final before the first measurement.
 * A token has a base box without its scripts and a full box with them, and the anchor's y is the
 * distance from the box's top down to the line on which neighbours are aligned. Painting repeats
 * the arithmetic of measuring, so a change to one needs the matching change in the other.
 */
#include "report/equations/paint/formula_layout.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "report/equations/command_token_classes.h"
#include "report/equations/literal_token_classes.h"
#include "report/equations/paint/font_face.h"
#include "report/equations/token_classes.h"

namespace equations {

using paint_detail::FindFace;
using paint_detail::TFontFace;
using paint_detail::TGlyphMetrics;
using paint_detail::TOutlineMetrics;

namespace {

// Its ink height serves as the thickness of fraction bars and root signs, and its top as the
// height of a fraction bar above the anchor line.
constexpr char32_t cMinusSign = U'\u2212';
constexpr char32_t cEnQuad = U'\u2000';

// a × b / c rounded half away from zero, as the Windows function of that name (c ≠ 0).
int MulDiv(int a, int b, int c) {
  // The product is formed in double, so a large a * b cannot overflow int. MulDiv(5, 1, 2) is 3
  // and MulDiv(-5, 1, 2) is -3.
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// A point size times the scale factor, truncated, within what a font can be.
int Scaled(int aPoints, double aFactor) {
  // 10 points times 1.25 give 12. A zero, negative, infinite or NaN product gives 0, which
  // PixelsOf later raises to one pixel.
  const double product = aPoints * aFactor;
  if (!std::isfinite(product) || product <= 0) return 0;
  return static_cast<int>(std::min(product, 4096.0));
}

int PixelsOf(int aPoints, int aDpi) {
  // A point is 1/72 inch: 10 points at 96 dpi are 13.33, so 13 pixels. The lower bound matters
  // because TFontFace needs a size above 0.
  return std::clamp(MulDiv(aPoints, aDpi, 72), 1, 16384);
}

// Fixed once per token, so that measuring and painting branch on the same decision.
enum class TKind { Plain, Literal, Space, Fraction, Binom, Sqrt, Left };

// The order counts: a LaTeX space is also a TLiteralToken and must be caught first, or its caption
// would be drawn. Likewise a token that is both a binomial and a fraction counts as a binomial,
// which has no bar.
TKind KindOf(const TCustomToken& aToken) {
  if (aToken.Is(TLatexSpaceLiteral::ClassRef())) return TKind::Space;
  if (aToken.Is(TLiteralToken::ClassRef())) return TKind::Literal;
  if (aToken.Is(TBinomOperationToken::ClassRef())) return TKind::Binom;
  if (aToken.Is(TFracOperationToken::ClassRef())) return TKind::Fraction;
  if (aToken.Is(TSqrtOperationToken::ClassRef())) return TKind::Sqrt;
  if (aToken.Is(TLeftOperationToken::ClassRef())) return TKind::Left;
  return TKind::Plain;
}

// Splits UTF-8 into code points, because glyph boxes are looked up by whole character and not by
// byte.
std::u32string Characters(const std::string& aText) {
  const QList<uint> codes = QString::fromStdString(aText).toUcs4();
  return {codes.begin(), codes.end()};
}

void ClearStyle(TEquationFont& aFont) {
  aFont.Bold = aFont.Italic = aFont.Underline = false;
}

// A zero vector stays zero instead of being divided by its length.
QPointF Unit(QPointF aVector) {
  const double length = std::hypot(aVector.x(), aVector.y());
  return length > 0 ? aVector / length : QPointF();
}

}  // namespace

// A script size of 0 means it is derived: 80 percent of the next larger size, but at least one
// point smaller and never below 1. A symbol size of 10 gives 8 and then 6; a symbol size of 2
// gives 1, since 80 percent would round back to 2. The scale factor is applied last, so the
// derivation works on unscaled points.
TFontSizes ComputeFontSizes(const TEquationSettings& aSettings) {
  const int symbol = aSettings.SymbolFont().Size;
  int script = aSettings.ScriptSize();
  if (script == 0) script = std::max(1, std::min(MulDiv(symbol, 8, 10), symbol - 1));
  int scriptScript = aSettings.ScriptScriptSize();
  if (scriptScript == 0) scriptScript = std::max(1, std::min(MulDiv(script, 8, 10), script - 1));
  const double f = aSettings.ScaleFactor();
  return {.SymbolSize = Scaled(symbol, f),
          .TextSize = Scaled(aSettings.TextFont().Size, f),
          .ScriptSize = Scaled(script, f),
          .ScriptScriptSize = Scaled(scriptScript, f)};
}

// The per-token fonts and caches, and the measuring and painting of each kind of token.
class TFormulaLayout::TImpl {
 public:
  TImpl(const TEquationSettings& aSettings, const TFontSizes& aSizes, int aDpi)
      : FRoot(TRootToken::CreateRootnode(aSettings)), FSizes(aSizes), FDpi(aDpi) {
    // The walk starts from the symbol font at its scaled size; tokens change what they inherit
    // from there.
    TEquationFont symbol = FRoot->OwnSettings().SymbolFont();
    symbol.Size = FSizes.SymbolSize;
    InitFontSettings(*FRoot, symbol);
  }

  const TRootToken& Root() const { return *FRoot; }
  QSize GetSize(const TCustomToken& aToken) const;
  QPoint GetAnchorPoint(const TCustomToken& aToken) const;
  QSize GetBaseSize(const TCustomToken& aToken) const;
  QPoint GetBaseAnchor(const TCustomToken& aToken) const;
  void PaintTo(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const;
  TTokenBox Box(const TCustomToken& aToken) const;

 private:
  // The measured part of a token. An empty optional means not yet computed; Size and Anchor
  // include the scripts, BaseSize and BaseAnchor do not. Face points into the thread's face cache
  // and is not owned.
  struct TNode {
    TEquationFont Font;
    const TFontFace* Face = nullptr;
    TKind Kind = TKind::Plain;
    std::optional<QSize> Size, BaseSize;
    std::optional<QPoint> Anchor, BaseAnchor;
  };

  void InitFontSettings(const TCustomToken& aToken, const TEquationFont& aInherited);
  TEquationFont OwnFont(const TCustomToken& aToken, TEquationFont aFont) const;
  void ApplyFontStyle(const TCustomToken& aToken, const TCustomToken& aCommand);
  template <class Visit>
  static void ForEachOwned(const TCustomToken& aToken, Visit aVisit);

  // Throws std::out_of_range for a token that is not in this layout's tree.
  TNode& Node(const TCustomToken& aToken) const { return FNodes.at(&aToken); }
  const TFontFace& Face(const TCustomToken& aToken) const { return *Node(aToken).Face; }
  // At least 1, because an ink box is never smaller than 1 × 1.
  int RuleThickness(const TCustomToken& aToken) const { return Face(aToken).Glyph(cMinusSign).BlackBoxY; }

  QSize DoGetBaseExtents(const TCustomToken& aToken) const;
  QPoint DoGetBaseAnchor(const TCustomToken& aToken) const;
  QSize PlainExtents(const TCustomToken& aToken) const;
  QPoint PlainAnchor(const TCustomToken& aToken) const;
  QSize LiteralExtents(const TCustomToken& aToken, int aWidth) const;
  QPoint LiteralAnchor(const TCustomToken& aToken) const;
  QSize FractionExtents(const TCustomToken& aToken) const;
  QSize SqrtExtents(const TCustomToken& aToken) const;
  QPoint SqrtAnchor(const TCustomToken& aToken) const;
  int DelimiterWidth(const TCustomToken& aToken, const std::string& aCharacter) const;
  QPoint SubScriptOffset(const TCustomToken& aToken) const;
  QPoint SuperScriptOffset(const TCustomToken& aToken) const;

  void DoPaintTo(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const;
  void PaintChildren(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const;
  void PaintLiteral(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const;
  void PaintFraction(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const;
  void PaintSqrt(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const;
  void PaintLeft(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const;
  void PaintDelimiter(QPainter& aPainter, const TCustomToken& aToken, const std::string& aCharacter,
                      QPoint aAnchor) const;
  void PaintDebugRect(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const;

  // Owns the tokens whose addresses are the keys of FNodes, so the tree must not be changed or
  // replaced after the constructor.
  std::unique_ptr<TRootToken> FRoot;
  TFontSizes FSizes;
  int FDpi;
  // Mutable because the const measuring methods store their results here; two threads must
  // therefore not measure the same layout at once.
  mutable std::unordered_map<const TCustomToken*, TNode> FNodes;
};

// ---- Fonts --------------------------------------------------------------------------------------------

template <class Visit>
void TFormulaLayout::TImpl::ForEachOwned(const TCustomToken& aToken, Visit aVisit) {
  // Scripts are held beside the child list, not in it, so each walk over the tree has to visit
  // them separately.
  for (const auto& child : aToken.ChildList()) aVisit(*child);
  if (aToken.SubScriptToken() != nullptr) aVisit(*aToken.SubScriptToken());
  if (aToken.SuperScriptToken() != nullptr) aVisit(*aToken.SuperScriptToken());
}

TEquationFont TFormulaLayout::TImpl::OwnFont(const TCustomToken& aToken, TEquationFont aFont) const {
  const TEquationSettings& settings = FRoot->OwnSettings();
  // The first matching class decides. TEscapedLiteral derives from TSimpleCharLiteral and must be
  // tested before it, or an escaped sign would turn italic like a letter. A token that matches no
  // branch keeps the inherited font.
  if (aToken.Is(TEscapedLiteral::ClassRef()) || aToken.Is(TSimpleNumberLiteral::ClassRef()) ||
      aToken.Is(TOperationLiteral::ClassRef()) || aToken.Is(TSimpleGroupLiteral::ClassRef()) ||
      aToken.Is(TLeftOperationToken::ClassRef())) {
    ClearStyle(aFont);
  } else if (aToken.Is(TMathFunctionLiteral::ClassRef())) {
    ClearStyle(aFont);
    aFont.Name = settings.SymbolFont().Name;
  } else if (aToken.Is(TSimpleCharLiteral::ClassRef())) {
    ClearStyle(aFont);
    aFont.Italic = true;
  } else if (aToken.Is(TTextLiteral::ClassRef())) {
    const TEquationFont& text = settings.TextFont();
    aFont.Name = text.Name;
    aFont.Bold = text.Bold;
    aFont.Italic = text.Italic;
    aFont.Underline = text.Underline;
    // Inside scripts the text size shrinks by the ratio the symbol font shrinks by: text 12,
    // script 8 and symbol 10 give 9.6, so 10. The lower bound of 1 for the symbol size prevents a
    // division by zero.
    const int level = aToken.GetScriptLevel();
    const int symbol = std::max(1, FSizes.SymbolSize);
    if (level == 1) aFont.Size = MulDiv(FSizes.TextSize, FSizes.ScriptSize, symbol);
    if (level >= 2) aFont.Size = MulDiv(FSizes.TextSize, FSizes.ScriptScriptSize, symbol);
  } else if (aToken.Is(TExponentToken::ClassRef())) {
    // Below the second level nothing shrinks further, so deeply nested exponents stay legible at
    // ScriptScriptSize.
    aFont.Size = aToken.GetScriptLevel() < 2 ? FSizes.ScriptSize : FSizes.ScriptScriptSize;
  }
  return aFont;
}

// Sets the token's font first and hands it down to what the token owns. A style command is applied
// only after that descent, because OwnFont clears the style of letters and signs and would undo a
// style passed down. Inner commands have run by then, so the outer one has the last word: bold
// around italic gives both, while a normal command around bold clears it.
void TFormulaLayout::TImpl::InitFontSettings(const TCustomToken& aToken, const TEquationFont& aInherited) {
  TNode& node = FNodes[&aToken];
  node = TNode{};
  node.Font = OwnFont(aToken, aInherited);
  node.Kind = KindOf(aToken);
  node.Face = &FindFace(node.Font, PixelsOf(node.Font.Size, FDpi));
  const TEquationFont own = node.Font;
  ForEachOwned(aToken, [&](const TCustomToken& aOwned) { InitFontSettings(aOwned, own); });
  if (aToken.Is(TFontStyleCommandToken::ClassRef())) ApplyFontStyle(aToken, aToken);
}

// The style of the command aCommand on aToken and on everything it owns.
void TFormulaLayout::TImpl::ApplyFontStyle(const TCustomToken& aToken, const TCustomToken& aCommand) {
  TNode& node = Node(aToken);
  // Normal removes all styles; the other commands add one and leave the rest, which is what lets
  // nested commands combine.
  if (aCommand.Is(TNormalCommandToken::ClassRef())) ClearStyle(node.Font);
  if (aCommand.Is(TBoldCommandToken::ClassRef())) node.Font.Bold = true;
  if (aCommand.Is(TItalicCommandToken::ClassRef())) node.Font.Italic = true;
  if (aCommand.Is(TUnderlineCommandToken::ClassRef())) node.Font.Underline = true;
  // The style is part of the face's key, so the face must be looked up again or widths would be
  // measured with the old one.
  node.Face = &FindFace(node.Font, PixelsOf(node.Font.Size, FDpi));
  ForEachOwned(aToken, [&](const TCustomToken& aOwned) { ApplyFontStyle(aOwned, aCommand); });
}

// ---- Sizes and anchors --------------------------------------------------------------------------------

QSize TFormulaLayout::TImpl::GetBaseSize(const TCustomToken& aToken) const {
  // Computed on first use and kept. Only InitFontSettings resets the cached values, so a font
  // changed after a measurement would leave stale boxes.
  TNode& node = Node(aToken);
  if (!node.BaseSize) node.BaseSize = DoGetBaseExtents(aToken);
  return *node.BaseSize;
}

QPoint TFormulaLayout::TImpl::GetBaseAnchor(const TCustomToken& aToken) const {
  TNode& node = Node(aToken);
  if (!node.BaseAnchor) node.BaseAnchor = DoGetBaseAnchor(aToken);
  return *node.BaseAnchor;
}

// Joins the base with its scripts. Both scripts start at the same x, so the width is the larger
// reach and not the sum. Ascent and descent grow separately: a base 12 high with anchor 9 has
// descent 3; an exponent at offset -8 with anchor 6 raises the ascent to 14, and the height
// becomes 17.
QSize TFormulaLayout::TImpl::GetSize(const TCustomToken& aToken) const {
  TNode& node = Node(aToken);
  if (node.Size) return *node.Size;
  const QSize base = GetBaseSize(aToken);
  const int a = GetBaseAnchor(aToken).y();
  int width = base.width();
  int descent = base.height() - a;
  int ascent = a;
  if (const TCustomToken* sub = aToken.SubScriptToken()) {
    const QPoint offset = SubScriptOffset(aToken);
    width = std::max(width, base.width() + offset.x() + GetSize(*sub).width());
    descent = std::max(descent, offset.y() + GetSize(*sub).height() - GetAnchorPoint(*sub).y());
  }
  if (const TCustomToken* super = aToken.SuperScriptToken()) {
    const QPoint offset = SuperScriptOffset(aToken);
    width = std::max(width, base.width() + offset.x() + GetSize(*super).width());
    // The exponent's offset points upwards and is negative, hence the absolute value.
    // GetAnchorPoint repeats this term and has to stay equal to it.
    ascent = std::max(ascent, std::abs(offset.y()) + GetAnchorPoint(*super).y());
  }
  node.Size = QSize(width, std::max(base.height(), ascent + descent));
  return *node.Size;
}

QPoint TFormulaLayout::TImpl::GetAnchorPoint(const TCustomToken& aToken) const {
  TNode& node = Node(aToken);
  if (node.Anchor) return *node.Anchor;
  // Only an exponent can move the anchor down from the box's top; a subscript extends the box
  // below the line and leaves the anchor alone.
  QPoint anchor = GetBaseAnchor(aToken);
  if (const TCustomToken* super = aToken.SuperScriptToken()) {
    anchor.setY(std::max(anchor.y(), std::abs(SuperScriptOffset(aToken).y()) + GetAnchorPoint(*super).y()));
  }
  node.Anchor = anchor;
  return anchor;
}

QPoint TFormulaLayout::TImpl::SubScriptOffset(const TCustomToken& aToken) const {
  const TOutlineMetrics& m = Face(aToken).Metrics();
  const TCustomToken& sub = *aToken.SubScriptToken();
  const int sa = GetAnchorPoint(sub).y();
  const int sh = GetSize(sub).height();
  // y counts downwards from the anchor line. The font's own offset is the minimum, and a tall
  // subscript is pushed lower: with sa 20, sh 24, x-height 6 and line gap 2 the second term is 40
  // - 24 - 6 + 1 = 11, which wins over a font offset of 2.
  return {m.SubscriptOffsetX, std::max(m.SubscriptOffsetY, 2 * sa - sh - m.otmsXHeight + m.otmLineGap / 2)};
}

QPoint TFormulaLayout::TImpl::SuperScriptOffset(const TCustomToken& aToken) const {
  const TOutlineMetrics& m = Face(aToken).Metrics();
  const TCustomToken& super = *aToken.SuperScriptToken();
  const int a = GetBaseAnchor(aToken).y();
  const int pa = GetAnchorPoint(super).y();
  // A delimited group hangs its exponent from its upper edge, so the offset grows with the group:
  // a 30, pa 6, cap height 9 and ascent 12 give -27. Such a group returns here and skips the
  // clearance from a subscript below.
  if (Node(aToken).Kind == TKind::Left) return {m.SubscriptOffsetX, pa + m.otmsCapEmHeight - a - m.otmAscent};
  const int ph = GetSize(super).height();
  // How tall the base is compared with the font's ascent. It scales the font's offsets to the
  // base; the zero check covers a font that could not be loaded and has empty metrics.
  const double k = m.tmAscent != 0 ? std::abs(static_cast<double>(a) / m.tmAscent) : 0.0;
  const int c1 = static_cast<int>(std::trunc((m.tmAscent - m.SuperscriptOffsetY) * k));
  const int c2 = (m.tmAscent - m.otmAscent) / 2 + pa;
  const int p = std::min(c1, c2) - a;
  const int q = -(ph - a + static_cast<int>(std::trunc(m.otmsXHeight * k)) + m.otmLineGap / 2);
  // Negative is up, so the smaller value is the higher position. With tmAscent 12, superscript
  // offset 5, otmAscent 10, x-height 6, no line gap, a 9, pa 6 and ph 8, k is 0.75, p is 5 - 9 =
  // -4 and q is -(8 - 9 + 4) = -3, so y is -4.
  int y = std::min(p, q);
  // Both scripts hang at the same x: a tall subscript (h_{ef}^{1.5}) would reach into the exponent, so
  // the exponent's bottom is kept a quarter x-height above the subscript's top.
  if (const TCustomToken* sub = aToken.SubScriptToken()) {
    // A subscript at offset 3 with anchor 10 has its top at -7. With x-height 6 the clearance is
    // 2, and an exponent reaching 2 below its anchor is lifted to -7 - 2 - 2 = -11.
    const int subTop = SubScriptOffset(aToken).y() - GetAnchorPoint(*sub).y();
    const int clearance = std::max(1, (m.otmsXHeight + 2) / 4);
    y = std::min(y, subTop - clearance - (ph - pa));
  }
  return {m.SubscriptOffsetX, y};
}

QSize TFormulaLayout::TImpl::DoGetBaseExtents(const TCustomToken& aToken) const {
  switch (Node(aToken).Kind) {
    case TKind::Literal: {
      const auto& literal = static_cast<const TLiteralToken&>(aToken);
      // The caption is measured as one string, the way PaintLiteral draws it, and not as a sum of
      // single characters.
      return LiteralExtents(aToken, Face(aToken).TextWidth(QString::fromStdString(literal.GetCaption())));
    }
    case TKind::Space: {
      const auto& space = static_cast<const TLatexSpaceLiteral&>(aToken);
      // An EN QUAD 9 pixels wide makes 3/18 come to 1.5, so 2 pixels, and -3/18 to -2.
      const int quad = Face(aToken).TextWidth(QString::fromUcs4(&cEnQuad, 1));
      return LiteralExtents(aToken, MulDiv(quad, space.GetSpaceNumerator(), space.GetSpaceDenominator()));
    }
    case TKind::Fraction:
    case TKind::Binom:
      return FractionExtents(aToken);
    case TKind::Sqrt:
      return SqrtExtents(aToken);
    case TKind::Left: {
      const auto& left = static_cast<const TLeftOperationToken&>(aToken);
      // The height is that of the content, since the delimiters are stretched to it. The width
      // adds both delimiters and one closing pixel; a missing delimiter adds nothing.
      const QSize content = PlainExtents(aToken);
      return {content.width() + DelimiterWidth(aToken, left.StartText()) +
                  DelimiterWidth(aToken, left.EndText()) + 1,
              content.height()};
    }
    case TKind::Plain:
      break;
  }
  return PlainExtents(aToken);
}

QPoint TFormulaLayout::TImpl::DoGetBaseAnchor(const TCustomToken& aToken) const {
  switch (Node(aToken).Kind) {
    case TKind::Literal:
    case TKind::Space:
      return LiteralAnchor(aToken);
    case TKind::Fraction:
    case TKind::Binom:
      if (aToken.ChildList().empty()) return {};
      // Puts the bar where a minus sign has its top: with a numerator 12 high and that top 5 above
      // the baseline the anchor is 17, so the bar at 12 lies 5 above the anchor line.
      return {0, GetSize(*aToken.ChildList().front()).height() + Face(aToken).Glyph(cMinusSign).OriginY};
    case TKind::Sqrt:
      return SqrtAnchor(aToken);
    case TKind::Left:
    case TKind::Plain:
      break;
  }
  return PlainAnchor(aToken);
}

QSize TFormulaLayout::TImpl::PlainExtents(const TCustomToken& aToken) const {
  int width = 0;
  int ascent = 0;
  int descent = 0;
  // Children share one anchor line, so the parts above and below it are maximised separately.
  // Heights 12 and 10 with anchors 9 and 4 give 9 + 6 = 15, more than either child. An empty row
  // measures 0 × 0.
  for (const auto& child : aToken.ChildList()) {
    const QSize size = GetSize(*child);
    const int anchor = GetAnchorPoint(*child).y();
    width += size.width();
    ascent = std::max(ascent, anchor);
    descent = std::max(descent, size.height() - anchor);
  }
  return {width, ascent + descent};
}

QPoint TFormulaLayout::TImpl::PlainAnchor(const TCustomToken& aToken) const {
  QPoint anchor;
  // The y found here equals the ascent PlainExtents computes, which keeps row height and anchor
  // consistent.
  for (const auto& child : aToken.ChildList()) {
    const QPoint a = GetAnchorPoint(*child);
    anchor = QPoint(std::max(anchor.x(), a.x()), std::max(anchor.y(), a.y()));
  }
  return anchor;
}

QSize TFormulaLayout::TImpl::LiteralExtents(const TCustomToken& aToken, int aWidth) const {
  const std::u32string caption = Characters(static_cast<const TLiteralToken&>(aToken).GetCaption());
  // An empty caption keeps the width it was given but has no height, so it cannot raise its row.
  if (caption.empty()) return {aWidth, 0};
  const TFontFace& face = Face(aToken);
  int height = 0;
  for (const char32_t c : caption) height = std::max(height, face.Glyph(c).BlackBoxY);
  // The tallest ink box counts, not the font's line height: ink heights 7 and 9 with a line gap of
  // 2 give 11. LiteralAnchor puts half of that gap above the ink.
  return {aWidth, height + face.Metrics().otmLineGap};
}

QPoint TFormulaLayout::TImpl::LiteralAnchor(const TCustomToken& aToken) const {
  const std::u32string caption = Characters(static_cast<const TLiteralToken&>(aToken).GetCaption());
  if (caption.empty()) return {};
  const TFontFace& face = Face(aToken);
  int top = 0;
  for (const char32_t c : caption) top = std::max(top, face.Glyph(c).OriginY);
  return {0, top + face.Metrics().otmLineGap / 2};
}

QSize TFormulaLayout::TImpl::FractionExtents(const TCustomToken& aToken) const {
  if (aToken.ChildList().empty()) return {};
  // The first child is the numerator, the last the denominator.
  const QSize n = GetSize(*aToken.ChildList().front());
  const QSize d = GetSize(*aToken.ChildList().back());
  const int t = Node(aToken).Kind == TKind::Binom ? 0 : RuleThickness(aToken);
  // The hyphen's ink width lets the bar overhang the wider part. A 10 × 12 numerator over a 14 ×
  // 11 denominator with bar 1 and hyphen 4 measures 18 × 24.
  return {std::max(n.width(), d.width()) + Face(aToken).Glyph(U'-').BlackBoxX,
          t + n.height() + t / 2 + d.height()};
}

QSize TFormulaLayout::TImpl::SqrtExtents(const TCustomToken& aToken) const {
  const auto& children = aToken.ChildList();
  if (children.empty()) return {};
  const TOutlineMetrics& m = Face(aToken).Metrics();
  const int r = RuleThickness(aToken);
  // The radicand is the last child; with two children the first is the root's index.
  const TCustomToken& radicand = *children.back();
  const QSize rs = GetSize(radicand);
  const int ra = GetAnchorPoint(radicand).y();
  const int signWidth = 2 * m.tmAveCharWidth;
  // otmDescent is negative, so subtracting it adds room below. With r 1, a 20 × 12 radicand,
  // average width 6 and descent -3 the sign is 16 high and the whole 12 + 20 + 2 = 34 wide.
  const int signHeight = r + rs.height() - m.otmDescent;
  int width = signWidth + rs.width() + 2 * r;
  int height = signHeight;
  if (children.size() == 2) {
    const QSize gs = GetSize(*children.front());
    const int ga = GetAnchorPoint(*children.front()).y();
    // One average character width of the index fits over the sign; only what exceeds it widens the
    // box. PaintSqrt shifts the sign by the same amount.
    width += std::max(0, gs.width() - m.tmAveCharWidth);
    if (gs.height() > signHeight) {
      height = std::max(gs.height(), ga + m.otmsCapEmHeight + rs.height() - ra - m.otmDescent);
    } else {
      height = signHeight + std::max(0, ga + m.otmsCapEmHeight - ra);
    }
  }
  // Even a low radicand gets a sign of at least one text line's height.
  return {width, std::max(height, r + m.tmHeight - m.otmDescent)};
}

QPoint TFormulaLayout::TImpl::SqrtAnchor(const TCustomToken& aToken) const {
  const auto& children = aToken.ChildList();
  if (children.empty()) return {};
  const TOutlineMetrics& m = Face(aToken).Metrics();
  const int r = RuleThickness(aToken);
  const TCustomToken& first = *children.front();
  const TCustomToken& radicand = *children.back();
  const int height = GetBaseSize(aToken).height();
  // Equal heights mean that a tall index alone set the box, so the anchor is taken from the index.
  // Otherwise it is counted from the sign, which stands at the bottom of the box.
  if (height == GetSize(first).height()) {
    return {0, GetAnchorPoint(first).y() + Face(first).Metrics().tmAscent + 2 * r};
  }
  const int signHeight = r + GetSize(radicand).height() - m.otmDescent;
  // With height and signHeight both 16, a radicand anchor of 9 and r 1, this gives 0 + 9 + 1 = 10.
  return {0, height - signHeight + GetAnchorPoint(radicand).y() + MulDiv(r, 5, 4)};
}

int TFormulaLayout::TImpl::DelimiterWidth(const TCustomToken& aToken, const std::string& aCharacter) const {
  const std::u32string c = Characters(aCharacter);
  // Only the first character counts. The extra pixel separates the delimiter from its neighbour,
  // and PaintLeft advances by this same value.
  return c.empty() ? 0 : Face(aToken).Glyph(c.front()).BlackBoxX + 1;
}

// ---- Painting -----------------------------------------------------------------------------------------

void TFormulaLayout::TImpl::PaintTo(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const {
  // aAnchor is the left end of the token on the anchor line, not its top-left corner.
  DoPaintTo(aPainter, aToken, aAnchor);
  // The base leaves the anchor at its right end on the baseline; the scripts hang there.
  const QPoint end(aAnchor.x() + GetBaseSize(aToken).width(), aAnchor.y());
  if (const TCustomToken* sub = aToken.SubScriptToken())
    PaintTo(aPainter, *sub, end + SubScriptOffset(aToken));
  if (const TCustomToken* super = aToken.SuperScriptToken()) {
    PaintTo(aPainter, *super, end + SuperScriptOffset(aToken));
  }
  if (FRoot->OwnSettings().ShowDebugRect()) PaintDebugRect(aPainter, aToken, aAnchor);
}

void TFormulaLayout::TImpl::DoPaintTo(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const {
  switch (Node(aToken).Kind) {
    case TKind::Literal:
      return PaintLiteral(aPainter, aToken, aAnchor);
    case TKind::Space:
      // A space draws nothing; its effect is the width by which PaintChildren moves on.
      return;
    case TKind::Fraction:
    case TKind::Binom:
      return PaintFraction(aPainter, aToken, aAnchor);
    case TKind::Sqrt:
      return PaintSqrt(aPainter, aToken, aAnchor);
    case TKind::Left:
      return PaintLeft(aPainter, aToken, aAnchor);
    case TKind::Plain:
      return PaintChildren(aPainter, aToken, aAnchor);
  }
}

void TFormulaLayout::TImpl::PaintChildren(QPainter& aPainter, const TCustomToken& aToken,
                                          QPoint aAnchor) const {
  for (const auto& child : aToken.ChildList()) {
    PaintTo(aPainter, *child, aAnchor);
    // The full width, scripts included, so that the next token starts behind them. aAnchor is a
    // copy and serves as the running position.
    aAnchor.rx() += GetSize(*child).width();
  }
}

void TFormulaLayout::TImpl::PaintLiteral(QPainter& aPainter, const TCustomToken& aToken,
                                         QPoint aAnchor) const {
  const QString caption = QString::fromStdString(static_cast<const TLiteralToken&>(aToken).GetCaption());
  if (caption.isEmpty()) return;
  const TFontFace& face = Face(aToken);
  const TOutlineMetrics& m = face.Metrics();
  // Drawn from the top of its character cell at anchor y − ascent + descent, as the text metrics place it.
  const int baseline = aAnchor.y() - m.otmAscent + m.otmDescent + m.tmAscent;
  aPainter.setFont(face.Font());
  aPainter.setPen(face.Color());
  // Qt takes the point as the left end of the baseline. For anchor 50, otmAscent 10, otmDescent -3
  // and tmAscent 12 that is y 49.
  aPainter.drawText(QPoint(aAnchor.x(), baseline), caption);
}

void TFormulaLayout::TImpl::PaintFraction(QPainter& aPainter, const TCustomToken& aToken,
                                          QPoint aAnchor) const {
  if (aToken.ChildList().empty()) return;
  const TCustomToken& numerator = *aToken.ChildList().front();
  const TCustomToken& denominator = *aToken.ChildList().back();
  const QSize n = GetSize(numerator);
  const int t = Node(aToken).Kind == TKind::Binom ? 0 : RuleThickness(aToken);
  // The fraction itself, without its scripts: its scripts stand right of the bar, not under it.
  const int width = GetBaseSize(aToken).width();
  const int top = aAnchor.y() - GetBaseAnchor(aToken).y();
  const int x0 = aAnchor.x();
  // Centred by whole-pixel halves: width 18 and numerator 10 start it 4 pixels in.
  PaintTo(aPainter, numerator, {x0 + width / 2 - n.width() / 2, top + GetAnchorPoint(numerator).y()});
  if (t > 0) {
    aPainter.save();
    // Without antialiasing the bar covers whole pixels and keeps a sharp edge.
    aPainter.setRenderHint(QPainter::Antialiasing, false);
    aPainter.setPen(QPen(Face(aToken).Color(), t, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    aPainter.drawLine(QPoint(x0, top + n.height()), QPoint(x0 + width, top + n.height()));
    aPainter.restore();
  }
  // The denominator's box starts right below the bar; the t / 2 that FractionExtents adds stays
  // free under it.
  PaintTo(aPainter, denominator,
          {x0 + width / 2 - GetSize(denominator).width() / 2,
           top + n.height() + t + GetAnchorPoint(denominator).y()});
}

void TFormulaLayout::TImpl::PaintSqrt(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const {
  const auto& children = aToken.ChildList();
  if (children.empty()) return;
  const TOutlineMetrics& m = Face(aToken).Metrics();
  const int r = RuleThickness(aToken);
  const TCustomToken& radicand = *children.back();
  const QSize rs = GetSize(radicand);
  QPoint s(aAnchor.x(), aAnchor.y() - m.otmsCapEmHeight);
  if (children.size() == 2) {
    const int gw = GetSize(*children.front()).width();
    // Aligns a narrow index to the right within one average character width. With average 6 and
    // index 4 the sign's start moves +2 and then -2, back to 0; an index of 8 moves it by 2 in
    // total.
    s.rx() += std::max(0, m.tmAveCharWidth - gw);
    PaintTo(aPainter, *children.front(), s);
    s.rx() += gw - m.tmAveCharWidth;
  }
  s.ry() += std::abs(Face(radicand).Metrics().otmDescent) / 2;
  const int top = aAnchor.y() - GetAnchorPoint(radicand).y() - r;
  // Reaches at least one text line down, so the sign does not shrink with a low radicand.
  const int bottom = std::max(top + r + rs.height(), top + r + m.tmHeight);
  const int left = s.x();
  const int right = left + 2 * m.tmAveCharWidth;
  // a1 is the top of the heavy downstroke, a2 the lower tip and corner the point where the bar
  // begins.
  const QPointF a1(s.x() + 4 * r, s.y());
  const QPointF a2(a1.x() + (right - a1.x()) / 3, bottom);
  const QPointF corner(right, top);
  const QPointF u = Unit(a2 - a1);
  // Perpendicular to the downstroke, pointing right and up, so a1 - 4 * r * n draws the small hook
  // to the left and down.
  const QPointF n(u.y(), -u.x());
  const QPointF v = Unit(corner - a2);
  // One line runs round the downstroke, out to the hook and back, down to the tip, up to the
  // corner and along the bar. The bar ends at the width SqrtExtents reserved.
  const QPolygonF stroke{a2, a2 + r * v, a1 + r * n, a1,     a1 - 4 * r * n,
                         a1, a2,         a2,         corner, QPointF(right + rs.width() + 2 * r, top)};
  // The same four points filled, which makes the downstroke heavier than the other lines.
  const QPolygonF downStroke{a2, a2 + r * v, a1 + r * n, a1};
  aPainter.save();
  aPainter.setRenderHint(QPainter::Antialiasing, true);
  aPainter.setPen(QPen(Face(aToken).Color(), r, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  aPainter.drawPolyline(stroke);
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(Face(aToken).Color());
  aPainter.drawPolygon(downStroke);
  aPainter.restore();
  PaintTo(aPainter, radicand, {left + 2 * m.tmAveCharWidth, aAnchor.y()});
}

void TFormulaLayout::TImpl::PaintLeft(QPainter& aPainter, const TCustomToken& aToken, QPoint aAnchor) const {
  const auto& left = static_cast<const TLeftOperationToken&>(aToken);
  PaintDelimiter(aPainter, aToken, left.StartText(), aAnchor);
  aAnchor.rx() += DelimiterWidth(aToken, left.StartText());
  PaintChildren(aPainter, aToken, aAnchor);
  // Takes the children's width alone, because GetBaseSize already includes the delimiters.
  aAnchor.rx() += PlainExtents(aToken).width();
  PaintDelimiter(aPainter, aToken, left.EndText(), aAnchor);
}

// The delimiter keeps its natural width and is stretched to the content's height less 2 pixels.
void TFormulaLayout::TImpl::PaintDelimiter(QPainter& aPainter, const TCustomToken& aToken,
                                           const std::string& aCharacter, QPoint aAnchor) const {
  const std::u32string c = Characters(aCharacter);
  if (c.empty()) return;
  const TFontFace& face = Face(aToken);
  // The outline comes from the face at its em size, where whole-pixel rounding of the ink box
  // hardly shows in the stretched shape.
  QPainterPath outline = face.EmOutline(c.front());
  const int contentHeight = GetBaseSize(aToken).height();
  // Nothing to stretch over: an empty group keeps the space of its delimiters but shows none.
  if (outline.isEmpty() || contentHeight <= 2) return;
  const TGlyphMetrics& normal = face.Glyph(c.front());
  const TGlyphMetrics& em = face.EmGlyph(c.front());
  const double sx = static_cast<double>(normal.BlackBoxX) / em.BlackBoxX;
  // A content height of 30 and an em ink height of 1400 give 28 / 1400 = 0.02. Ink boxes are at
  // least 1 × 1, so neither division can be by zero.
  const double sy = static_cast<double>(contentHeight - 2) / em.BlackBoxY;
  const int top = aAnchor.y() - GetBaseAnchor(aToken).y();
  outline.setFillRule(Qt::OddEvenFill);
  // The outline's y runs downwards, so its top at -em.OriginY lands on top + 1. Subtracting
  // normal.OriginX makes the ink start at the anchor's x.
  const QTransform place(sx, 0, 0, sy, aAnchor.x() - normal.OriginX, top + 1 + em.OriginY * sy);
  aPainter.save();
  aPainter.setRenderHint(QPainter::Antialiasing, true);
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(face.Color());
  aPainter.drawPath(place.map(outline));
  aPainter.restore();
}

void TFormulaLayout::TImpl::PaintDebugRect(QPainter& aPainter, const TCustomToken& aToken,
                                           QPoint aAnchor) const {
  const QSize size = GetSize(aToken);
  aPainter.save();
  aPainter.setPen(QPen(Qt::red, 0));
  aPainter.setBrush(Qt::NoBrush);
  // Frames the full box with its scripts; the short line marks the anchor. Pen width 0 is one
  // pixel at any scale in Qt.
  aPainter.drawRect(QRect(QPoint(aAnchor.x(), aAnchor.y() - GetAnchorPoint(aToken).y()), size));
  aPainter.drawLine(aAnchor, aAnchor + QPoint(5, 0));
  aPainter.restore();
}

TTokenBox TFormulaLayout::TImpl::Box(const TCustomToken& aToken) const {
  // Measures the token if that has not happened yet.
  const TNode& node = Node(aToken);
  return {.Size = GetSize(aToken),
          .BaseSize = GetBaseSize(aToken),
          .Anchor = GetAnchorPoint(aToken),
          .BaseAnchor = GetBaseAnchor(aToken),
          .Font = node.Font,
          .PixelSize = node.Face->PixelSize()};
}

// ---- TFormulaLayout -----------------------------------------------------------------------------------

TFormulaLayout::TFormulaLayout(const TEquationSettings& aSettings, int aDpi)
    : FSizes(ComputeFontSizes(aSettings)), FDpi(std::clamp(aDpi, 1, 9600)) {
  // Built in the body, so FSizes and FDpi already hold their values whatever order the members are
  // declared in.
  FImpl = std::make_unique<TImpl>(aSettings, FSizes, FDpi);
}

// Defined here because the unique_ptr needs the complete TImpl to delete it.
TFormulaLayout::~TFormulaLayout() = default;

QSize TFormulaLayout::Size() const {
  return FImpl->GetSize(FImpl->Root());
}

int TFormulaLayout::Baseline() const {
  return FImpl->GetAnchorPoint(FImpl->Root()).y();
}

void TFormulaLayout::PaintAt(QPainter& aPainter, QPoint aAnchor) const {
  // PaintLiteral changes pen and font without restoring them, so the caller's painter state is
  // kept here.
  aPainter.save();
  FImpl->PaintTo(aPainter, FImpl->Root(), aAnchor);
  aPainter.restore();
}

void TFormulaLayout::PaintInto(QPainter& aPainter, const QRect& aRect, unsigned aFillArgb) const {
  // A fill with alpha 0 leaves the background as it is.
  if (qAlpha(aFillArgb) != 0) aPainter.fillRect(aRect, QColor::fromRgba(aFillArgb));
  const QSize size = Size();
  // Negative when the formula is larger than the rectangle. Nothing is scaled or clipped here: a
  // right-aligned formula then sticks out on the left, a centred one on both sides.
  const int dx = aRect.width() - size.width();
  const int dy = aRect.height() - size.height();
  // Starts at the left and top, which is also the result for any alignment not handled below.
  QPoint anchor = aRect.topLeft() + FImpl->GetAnchorPoint(FImpl->Root());
  const TEquationSettings& settings = *FImpl->Root().Settings();
  if (settings.AlignmentHorizontal() == TAlignment::taRightJustify) anchor.rx() += dx;
  if (settings.AlignmentHorizontal() == TAlignment::taCenter) anchor.rx() += dx / 2;
  if (settings.AlignmentVertical() == TVerticalAlignment::taAlignBottom) anchor.ry() += dy;
  if (settings.AlignmentVertical() == TVerticalAlignment::taVerticalCenter) anchor.ry() += dy / 2;
  PaintAt(aPainter, anchor);
}

const TRootToken& TFormulaLayout::Root() const {
  return FImpl->Root();
}

TTokenBox TFormulaLayout::Box(const TCustomToken& aToken) const {
  return FImpl->Box(aToken);
}

}  // namespace equations
