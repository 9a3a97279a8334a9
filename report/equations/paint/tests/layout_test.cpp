// The layout of formulas checked as numbers: font sizes of scripts, the font's own metrics, fractions and
// binomials, stretched delimiters, scripts, roots, automatic and written spaces, alignment.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <cmath>
#include <functional>
#include <string>

#include "report/equations/command_token_classes.h"
#include "report/equations/literal_token_classes.h"
#include "report/equations/paint/font_face.h"
#include "report/equations/paint/formula_layout.h"
#include "report/equations/paint/formula_picture.h"
#include "report/equations/paint/tests/gui_application.h"
#include "report/equations/paint/tests/paint_recorder.h"

namespace equations {
namespace {

class TFormulaLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureGuiApplication(); }
};

// The first token of the tree (depth first, children before scripts) that aMatch accepts.
const TCustomToken* Find(const TCustomToken& aToken, const std::function<bool(const TCustomToken&)>& aMatch) {
  if (aMatch(aToken)) return &aToken;
  for (const auto& child : aToken.ChildList()) {
    if (const TCustomToken* found = Find(*child, aMatch)) return found;
  }
  for (const TCustomToken* script : {aToken.SubScriptToken(), aToken.SuperScriptToken()}) {
    if (script == nullptr) continue;
    if (const TCustomToken* found = Find(*script, aMatch)) return found;
  }
  return nullptr;
}

const TCustomToken& Literal(const TFormulaLayout& aLayout, const std::string& aCaption) {
  const TCustomToken* found = Find(aLayout.Root(), [&](const TCustomToken& t) {
    return t.Is(TLiteralToken::ClassRef()) && static_cast<const TLiteralToken&>(t).GetCaption() == aCaption;
  });
  EXPECT_NE(found, nullptr) << aCaption;
  return *found;
}

const TCustomToken& OfClass(const TFormulaLayout& aLayout, const TTokenClass& aClass) {
  const TCustomToken* found = Find(aLayout.Root(), [&](const TCustomToken& t) { return t.Is(aClass); });
  EXPECT_NE(found, nullptr) << aClass.Name();
  return *found;
}

TEquationSettings& Settings(TEquationSettings& aSettings, const std::string& aFormula, bool aStrict = false) {
  aSettings.SetStrictSyntax(aStrict);
  aSettings.SetFormula(aFormula);
  return aSettings;
}

// The rounded advance of aText in Liberation Serif at 13 pixels (10 points at 96 dpi), read from the font
// apart from the layout.
int Advance(const QString& aText, bool aItalic) {
  QFont font("Liberation Serif");
  font.setPixelSize(13);
  font.setItalic(aItalic);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  return static_cast<int>(std::lround(QFontMetricsF(font).horizontalAdvance(aText)));
}

// The ink box of one character of upright Liberation Serif at 13 pixels, whole pixels outward.
QRect InkBox(char32_t aChar) {
  QFont font("Liberation Serif");
  font.setPixelSize(13);
  font.setHintingPreference(QFont::PreferNoHinting);
  const QRawFont raw = QRawFont::fromFont(font);
  const QRectF box = raw.boundingRect(raw.glyphIndexesForString(QString::fromUcs4(&aChar, 1)).front());
  const int left = static_cast<int>(std::floor(box.left()));
  const int top = static_cast<int>(std::floor(box.top()));
  return QRect(QPoint(left, top), QPoint(static_cast<int>(std::ceil(box.right())) - 1,
                                         static_cast<int>(std::ceil(box.bottom())) - 1));
}

TEST_F(TFormulaLayoutTest, ComputesScriptSizesFromTheSymbolFontAndScalesThem) {
  // Script size min(10 × 8 / 10, 10 − 1) = 8, its script size min(8 × 8 / 10 = 6.4 → 6, 7) = 6; × 1.5:
  // 15, 12, 9 (each truncated). A 13-point font: min(10.4 → 10, 12) = 10, then min(8, 9) = 8. A 2-point
  // font: min(2, 1) = 1, then at least 1. Set sizes are kept (and scaled): 9 and 7 × 2 = 18 and 14.
  struct TCase {
    int Symbol, Text, Script, ScriptScript;
    double Scale;
    TFontSizes Expected;
  };
  const TCase cases[] = {{10, 10, 0, 0, 1.0, {10, 10, 8, 6}},
                         {10, 10, 0, 0, 1.5, {15, 15, 12, 9}},
                         {13, 12, 0, 0, 1.0, {13, 12, 10, 8}},
                         {2, 2, 0, 0, 1.0, {2, 2, 1, 1}},
                         {10, 12, 9, 7, 2.0, {20, 24, 18, 14}}};
  for (const TCase& c : cases) {
    TEquationSettings s;
    s.SetSymbolFont({.Name = "Times New Roman", .Size = c.Symbol});
    s.SetTextFont({.Name = "Times New Roman", .Size = c.Text});
    s.SetScriptSize(c.Script);
    s.SetScriptScriptSize(c.ScriptScript);
    s.SetScaleFactor(c.Scale);
    const TFontSizes sizes = ComputeFontSizes(s);
    EXPECT_EQ(sizes.SymbolSize, c.Expected.SymbolSize) << c.Symbol << " × " << c.Scale;
    EXPECT_EQ(sizes.TextSize, c.Expected.TextSize) << c.Symbol << " × " << c.Scale;
    EXPECT_EQ(sizes.ScriptSize, c.Expected.ScriptSize) << c.Symbol << " × " << c.Scale;
    EXPECT_EQ(sizes.ScriptScriptSize, c.Expected.ScriptScriptSize) << c.Symbol << " × " << c.Scale;
  }
}

TEST_F(TFormulaLayoutTest, DrawsScriptsAtEightAndSixPointsAndTextInScriptsScaledFromTheTextFont) {
  // Points → pixels at 96 dpi: 10 → 13.3 → 13, 8 → 10.7 → 11, 6 → 8; × 1.5: 15 → 20, 12 → 16, 9 → 12.
  // \text in a first-level script: text size × script size / symbol size = 12 × 8 / 10 = 9.6 → 10 points
  // (13 pixels); × 1.5: 18 × 12 / 15 = 14.4 → 14 points (18.7 → 19 pixels).
  struct TCase {
    double Scale;
    int Base, Script, ScriptScript, Text;  // points
    int BasePx, ScriptPx, ScriptScriptPx, TextPx;
  };
  const TCase cases[] = {{1.0, 10, 8, 6, 10, 13, 11, 8, 13}, {1.5, 15, 12, 9, 14, 20, 16, 12, 19}};
  for (const TCase& c : cases) {
    TEquationSettings s;
    s.SetTextFont({.Name = "Times New Roman", .Size = 12});
    s.SetScaleFactor(c.Scale);
    const TFormulaLayout layout(Settings(s, R"(x_{i^{b}}^{\text{kN}})"));
    const TTokenBox x = layout.Box(Literal(layout, "x"));
    const TTokenBox i = layout.Box(Literal(layout, "i"));
    const TTokenBox b = layout.Box(Literal(layout, "b"));
    const TTokenBox text = layout.Box(Literal(layout, "kN"));
    EXPECT_EQ(x.Font.Size, c.Base);
    EXPECT_EQ(i.Font.Size, c.Script);
    EXPECT_EQ(b.Font.Size, c.ScriptScript);
    EXPECT_EQ(text.Font.Size, c.Text);
    EXPECT_EQ(x.PixelSize, c.BasePx);
    EXPECT_EQ(i.PixelSize, c.ScriptPx);
    EXPECT_EQ(b.PixelSize, c.ScriptScriptPx);
    EXPECT_EQ(text.PixelSize, c.TextPx);
    EXPECT_TRUE(x.Font.Italic && i.Font.Italic && !text.Font.Italic);
  }
}

TEST_F(TFormulaLayoutTest, ReadsTheOutlineMetricsFromTheLiberationFontOnTheOffscreenPlatform) {
  // Liberation Serif, 2048 units per em, at 13 pixels (OS/2 table read with a separate script):
  // usWinAscent 1825 → 11.6 → 12, + usWinDescent 443 → 2.8 → 3 = 15; sTypoAscender 1420 → 9,
  // sTypoDescender −442 → −3, sTypoLineGap 307 → 2, sCapHeight 1341 → 8.5 → 9, sxHeight 940 → 6,
  // ySubscriptYOffset 293 → 2, ySuperscriptYOffset 928 → 6. The average width of Times New Roman's
  // weighted lowercase (xAvgCharWidth 821, whose advances Liberation Serif shares) → 5.2 → 5.
  const paint_detail::TFontFace& face = paint_detail::FindFace(GetDefaultSymbolFont(), 13);
  EXPECT_EQ(face.RawFont().familyName(), "Liberation Serif");
  const paint_detail::TOutlineMetrics& m = face.Metrics();
  EXPECT_EQ(m.tmAscent, 12);
  EXPECT_EQ(m.tmHeight, 15);
  EXPECT_EQ(m.otmAscent, 9);
  EXPECT_EQ(m.otmDescent, -3);
  EXPECT_EQ(m.otmLineGap, 2);
  EXPECT_EQ(m.otmsCapEmHeight, 9);
  EXPECT_EQ(m.otmsXHeight, 6);
  EXPECT_EQ(m.SubscriptOffsetY, 2);
  EXPECT_EQ(m.SuperscriptOffsetY, 6);
  EXPECT_EQ(m.tmAveCharWidth, 5);
  EXPECT_EQ(m.otmEMSquare, 2048);
}

TEST_F(TFormulaLayoutTest, StacksFractionsAndBinomialsOverTheWiderOperand) {
  // Fraction: width = wider operand + the hyphen's ink width; height = t + N + t div 2 + D with t the
  // minus sign's ink height; the binomial has no bar (t = 0). Upright symbol font (the default).
  const int t = InkBox(U'\u2212').height();
  const int hyphen = InkBox(U'-').width();
  ASSERT_GT(t, 0);
  TEquationSettings s;
  const TFormulaLayout frac(Settings(s, R"(\frac{abc}{b})", true));
  const TFormulaLayout binom(Settings(s, R"(\binom{abc}{b})", true));
  const TCustomToken& f = OfClass(frac, TFracOperationToken::ClassRef());
  const QSize n = frac.Box(*f.ChildList().front()).Size;
  const QSize d = frac.Box(*f.ChildList().back()).Size;
  EXPECT_EQ(frac.Box(f).BaseSize,
            QSize(std::max(n.width(), d.width()) + hyphen, t + n.height() + t / 2 + d.height()));
  EXPECT_EQ(frac.Size().height() - binom.Size().height(), t + t / 2);
  EXPECT_EQ(frac.Size().width(), binom.Size().width());
  // The bar lies on the top of the minus sign's ink (the baseline sits that far below it) and spans the
  // whole fraction.
  test::TPaintRecorder recorder;
  QPainter painter(&recorder);
  frac.PaintAt(painter, QPoint(100, 50));
  painter.end();
  ASSERT_EQ(recorder.Lines.size(), 1U);
  const QLineF bar = recorder.Lines.front();
  EXPECT_EQ(bar.x1(), 100);
  EXPECT_EQ(bar.x2(), 100 + frac.Size().width());
  EXPECT_EQ(bar.y1(), 50 + InkBox(U'\u2212').top());
  test::TPaintRecorder binomRecorder;
  QPainter binomPainter(&binomRecorder);
  binom.PaintAt(binomPainter, QPoint(0, 50));
  EXPECT_TRUE(binomRecorder.Lines.empty());
}

TEST_F(TFormulaLayoutTest, StretchesLeftAndRightDelimitersOverTheirContentLessTwoPixels) {
  for (const char* formula : {R"(\left( \frac{a}{b} \right))", R"(\left[ \frac{\frac{a}{b}}{c} \right])"}) {
    TEquationSettings s;
    const TFormulaLayout layout(Settings(s, formula, true));
    const TCustomToken& left = OfClass(layout, TLeftOperationToken::ClassRef());
    const TTokenBox box = layout.Box(left);
    test::TPaintRecorder recorder;
    QPainter painter(&recorder);
    layout.PaintAt(painter, QPoint(0, 100));
    painter.end();
    ASSERT_EQ(recorder.Paths.size(), 2U) << formula;
    const int top = 100 - box.BaseAnchor.y();
    for (const QRectF& path : recorder.Paths) {
      // From top + 1 to top + height − 1; the outline's own rounding stays within half a pixel.
      EXPECT_NEAR(path.top(), top + 1, 0.5) << formula;
      EXPECT_NEAR(path.bottom(), top + box.BaseSize.height() - 1, 0.5) << formula;
    }
    EXPECT_LT(recorder.Paths[0].right(), recorder.Paths[1].left());
  }
}

TEST_F(TFormulaLayoutTest, PutsTheAutomaticAndWrittenSpacesBetweenTokens) {
  // Spaces are eighteenths of the EN QUAD's width (MulDiv, rounded): between two letters or a number and
  // a letter 3/18, around a sign and between a letter and a number 4/18, "\!" −3/18, "\quad" 18/18.
  const int q = Advance(QString(QChar(0x2000)), true);
  const auto w = [](const char* aText, bool aItalic) { return Advance(aText, aItalic); };
  const auto part = [&](int aNumerator) { return static_cast<int>(std::lround(q * aNumerator / 18.0)); };
  struct TCase {
    const char* Formula;
    int Width;
  };
  const TCase cases[] = {
      {"ab", w("a", true) + w("b", true) + part(3)},
      {"a+b", w("a", true) + w("+", false) + w("b", true) + 2 * part(4)},
      {"2a", w("2", false) + w("a", true) + part(3)},
      {"a2", w("a", true) + w("2", false) + part(4)},
      {R"(a\!b)", w("a", true) + w("b", true) + part(-3)},
      {R"(a\quad b)", w("a", true) + w("b", true) + part(18)},
  };
  for (const TCase& c : cases) {
    TEquationSettings s;
    const TFormulaLayout layout(Settings(s, c.Formula, true));
    EXPECT_EQ(layout.Size().width(), c.Width) << c.Formula;
  }
}

TEST_F(TFormulaLayoutTest, HangsBothScriptsRightOfTheirBaseAndARootsScriptRightOfItsBar) {
  TEquationSettings s;
  const TFormulaLayout scripts(Settings(s, "x_i^2", true));
  test::TPaintRecorder recorder;
  QPainter painter(&recorder);
  scripts.PaintAt(painter, QPoint(0, 50));
  painter.end();
  ASSERT_EQ(recorder.Texts.size(), 3U);
  // The italic face's subscript x offset: 44 units of 2048 at 13 pixels → 0.3 → 0.
  const double end = Advance("x", true);
  EXPECT_EQ(recorder.Texts[1].Origin.x(), end);
  EXPECT_EQ(recorder.Texts[2].Origin.x(), end);
  EXPECT_GT(recorder.Texts[1].Origin.y(), 50);  // the subscript below the baseline
  EXPECT_LT(recorder.Texts[2].Origin.y(), 50);  // the superscript above it
  EXPECT_EQ(scripts.Size().width(), end + std::max(scripts.Box(Literal(scripts, "i")).Size.width(),
                                                   scripts.Box(Literal(scripts, "2")).Size.width()));

  const TFormulaLayout root(Settings(s, R"(\sqrt{x}^2)", true));
  test::TPaintRecorder rootRecorder;
  QPainter rootPainter(&rootRecorder);
  root.PaintAt(rootPainter, QPoint(0, 50));
  rootPainter.end();
  ASSERT_EQ(rootRecorder.Polylines.size(), 1U);
  const double barEnd = rootRecorder.Polylines.front().back().x();
  const TCustomToken& sqrt = OfClass(root, TSqrtOperationToken::ClassRef());
  EXPECT_EQ(barEnd, root.Box(sqrt).BaseSize.width());  // the bar ends where the root ends
  EXPECT_EQ(rootRecorder.Texts.back().Text, "2");
  EXPECT_GE(rootRecorder.Texts.back().Origin.x(), barEnd);
}

// Subscript and superscript hang at the same x, so they must be stacked apart: the exponent's box ends
// above the subscript's box (the tall f of the subscript "ef" used to reach into the 1.5), the exponent
// stays above the baseline, and over a base as tall as a capital it still reaches below the base's top,
// so it reads as that base's exponent. At the screen's and the print's resolutions.
TEST_F(TFormulaLayoutTest, StacksTheExponentOfASubscriptedBaseClearOfTheSubscript) {
  const struct {
    const char* FFormula;
    const char* FBase;
    const char* FSubStart;
    const char* FSuperStart;
    bool FTallBase;
  } cases[] = {
      {"h_{ef}^{1.5}", "h", "e", "1", true},
      {"N_{b}^{2}", "N", "b", "2", true},
      {"x_i^2", "x", "i", "2", false},
  };
  for (const int dpi : {96, 300, 600}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.FFormula) + " at " + std::to_string(dpi) + " dpi");
      TEquationSettings s;
      const TFormulaLayout layout(Settings(s, c.FFormula), dpi);
      const TCustomToken& base = Literal(layout, c.FBase);
      ASSERT_NE(base.SubScriptToken(), nullptr);
      ASSERT_NE(base.SuperScriptToken(), nullptr);
      test::TPaintRecorder recorder;
      QPainter painter(&recorder);
      const int baseline = 5000;
      layout.PaintAt(painter, QPoint(0, baseline));
      painter.end();
      // Each script's first text is painted at the script's own baseline origin.
      const auto originOf = [&](const char* aStart) {
        for (const auto& text : recorder.Texts)
          if (text.Text.startsWith(QString::fromUtf8(aStart))) return text.Origin.y();
        ADD_FAILURE() << "nothing painted starting with " << aStart;
        return 0.0;
      };
      const TTokenBox sub = layout.Box(*base.SubScriptToken());
      const TTokenBox super = layout.Box(*base.SuperScriptToken());
      const double subTop = originOf(c.FSubStart) - sub.Anchor.y();
      const double superBottom = originOf(c.FSuperStart) - super.Anchor.y() + super.Size.height();
      EXPECT_LT(superBottom, subTop);                // a gap between the two script boxes
      EXPECT_LT(originOf(c.FSuperStart), baseline);  // the exponent stands above the baseline
      if (c.FTallBase) {
        EXPECT_GT(superBottom, baseline - layout.Box(base).BaseAnchor.y());
      }
    }
  }
}

TEST_F(TFormulaLayoutTest, GivesAnEmptyFormulaNoSizeAndNoPicture) {
  TEquationSettings s;
  const TFormulaLayout layout(Settings(s, ""));
  EXPECT_EQ(layout.Size(), QSize(0, 0));
  EXPECT_TRUE(CreateFormulaImage(s).isNull());
  EXPECT_EQ(CreateFormulaPicture(s).boundingRect().size(), QSize(0, 0));
}

TEST_F(TFormulaLayoutTest, AlignsTheFormulaInARectangleWithTheOddPixelToTheRight) {
  struct TCase {
    TAlignment Horizontal;
    TVerticalAlignment Vertical;
    int Dx, Dy;  // of the baseline origin, with 5 and 7 pixels to spare
  };
  const TCase cases[] = {{TAlignment::taLeftJustify, TVerticalAlignment::taAlignTop, 0, 0},
                         {TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, 2, 3},
                         {TAlignment::taRightJustify, TVerticalAlignment::taAlignBottom, 5, 7}};
  for (const TCase& c : cases) {
    TEquationSettings s;
    s.SetAlignmentHorizontal(c.Horizontal);
    s.SetAlignmentVertical(c.Vertical);
    const TFormulaLayout layout(Settings(s, "y"));
    test::TPaintRecorder recorder;
    QPainter painter(&recorder);
    layout.PaintInto(painter, QRect(QPoint(10, 20), layout.Size() + QSize(5, 7)));
    painter.end();
    ASSERT_EQ(recorder.Texts.size(), 1U);
    EXPECT_EQ(recorder.Texts[0].Origin, QPointF(10 + c.Dx, 20 + layout.Baseline() + c.Dy));
  }
}

TEST_F(TFormulaLayoutTest, FillsTheRectangleBeforePaintingOnlyWhenGivenAFillColour) {
  TEquationSettings s;
  const TFormulaLayout layout(Settings(s, "y"));
  for (const unsigned fill : {0x00000000U, 0xFF3366CCU}) {
    QImage image(layout.Size() + QSize(10, 10), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layout.PaintInto(painter, image.rect(), fill);
    painter.end();
    // The far corner lies outside the formula: the fill colour or still transparent.
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), fill) << std::hex << fill;
  }
}

}  // namespace
}  // namespace equations
