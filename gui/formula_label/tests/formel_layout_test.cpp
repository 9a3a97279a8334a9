#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>

#include "gui/formula_label/formel_baum.h"
#include "gui/formula_label/tests/formel_test_support.h"

namespace formula_label {
namespace {

using test::TDrawnFormel;
using test::TH;
using test::TW;

// The expected extents below come from the font's metrics read on their own (QFontMetrics on the same
// image), combined by the layout rules written out in each comment.

TEST(TFormelLayout, SetsASubscriptSmallerAndLowerBesideItsBase) {
  // Input pages: subscript scale 0.99 at 8 pt, so u is measured at Trunc(8 · 0.99) = 7 pt.
  TDrawnFormel formel("{N}_{u}", 0.99, 0.99);
  const TFormelKnoten& base = *formel.Root().LinkesKind();
  const TFormelKnoten& index = *formel.Root().RechtesKind();
  EXPECT_EQ(base.FontSize(), 8);
  EXPECT_EQ(index.FontSize(), 7);
  EXPECT_EQ(base.Width(), TW("N", 8));
  EXPECT_EQ(index.Width(), TW("u", 7));
  EXPECT_EQ(base.Height(), TH(8));
  EXPECT_EQ(index.Height(), TH(7));
  // Width: the two side by side; height: the base plus Trunc(0.4 · h_u).
  EXPECT_EQ(formel.Size, QRect(0, 0, TW("N", 8) + TW("u", 7), TH(8) + static_cast<int>(TH(7) * 0.4)));

  // N sits Trunc(0.99 · h_N / 5) below the top; u right of N, h_N − Trunc(0.8 · h_u) below N's top.
  const auto* n = formel.Find("N");
  const auto* u = formel.Find("u");
  ASSERT_TRUE(n && u);
  const int baseY = static_cast<int>(0.99 * TH(8) / 5);
  EXPECT_EQ(QPoint(n->X, n->Y), QPoint(0, baseY));
  EXPECT_EQ(QPoint(u->X, u->Y), QPoint(TW("N", 8), baseY + TH(8) - static_cast<int>(0.8 * TH(7))));
  EXPECT_EQ(u->FontSize, 7);
  EXPECT_GT(u->Y, n->Y);
  EXPECT_LT(index.Height(), base.Height());
}

TEST(TFormelLayout, RaisesAnExponentAndMovesItsBaseDown) {
  // Superscript scale 0.6: 2 at Trunc(8 · 0.6) = 4 pt; a at r.h div 5 below the top, 2 at the top.
  TDrawnFormel formel("{a}^{2}");
  EXPECT_EQ(formel.Root().RechtesKind()->FontSize(), 4);
  EXPECT_EQ(formel.Size, QRect(0, 0, TW("a", 8) + TW("2", 4), TH(8) + static_cast<int>(TH(4) * 0.4)));
  ASSERT_TRUE(formel.Find("a") && formel.Find("2"));
  EXPECT_EQ(formel.Find("a")->Y, TH(4) / 5);
  EXPECT_EQ(QPoint(formel.Find("2")->X, formel.Find("2")->Y), QPoint(TW("a", 8), 0));
}

TEST(TFormelLayout, AddsOperandAndOperatorWidthsOfTheInfixSigns) {
  struct TCase {
    const char* Formel;
    QString Glyph;
  };
  const TCase cases[] = {{"{a}+{b}", " + "},
                         {"{a}-{b}", " - "},
                         {"{a}<{b}", " < "},
                         {"{a}>={b}", QStringLiteral(" \u2265 ")},
                         {"{a}<={b}", QStringLiteral(" \u2264 ")},
                         {"{a}.{b}", QStringLiteral(" \u00b7 ")},
                         {"{a}={b}", " = "},
                         {"{a},{b}", ", "},
                         {"{a}slash{b}", " slash "},
                         {"{a}parallel{b}", QStringLiteral("\u2225")}};
  for (const auto& c : cases) {
    TDrawnFormel formel(c.Formel);
    EXPECT_EQ(formel.Size, QRect(0, 0, TW("a", 8) + TW(c.Glyph, 8) + TW("b", 8), TH(8))) << c.Formel;
    // The glyph starts where the left operand ends; the right operand where the glyph ends.
    ASSERT_TRUE(formel.Find(c.Glyph) && formel.Find("b")) << c.Formel;
    EXPECT_EQ(formel.Find(c.Glyph)->X, TW("a", 8)) << c.Formel;
    EXPECT_EQ(formel.Find("b")->X, TW("a", 8) + TW(c.Glyph, 8)) << c.Formel;
  }
}

TEST(TFormelLayout, CentresTheLowerOperandOnTheHigherOne) {
  // {a}+{{x}over{y}}: the fraction is two lines high, a is centred: (2h − h) div 2 below the top.
  TDrawnFormel formel("{a}+{{x}over{y}}");
  EXPECT_EQ(formel.Size.height(), 2 * TH(8));
  ASSERT_TRUE(formel.Find("a") && formel.Find("x") && formel.Find("y"));
  EXPECT_EQ(formel.Find("a")->Y, TH(8) / 2);
  EXPECT_EQ(formel.Find("x")->Y, 0);
  // Equal widths: the denominator starts one pen width under the bar at the numerator's foot.
  if (TW("x", 8) == TW("y", 8)) {
    EXPECT_EQ(formel.Find("y")->Y, TH(8) + 1);
  }
}

TEST(TFormelLayout, StacksAFractionAndCentresTheNarrowerPart) {
  // Numerator narrower: centred over the denominator, which sits one pen width under the bar.
  TDrawnFormel narrow("{i}over{WWW}");
  EXPECT_EQ(narrow.Size, QRect(0, 0, TW("WWW", 8), 2 * TH(8)));
  ASSERT_TRUE(narrow.Find("i") && narrow.Find("WWW"));
  EXPECT_EQ(narrow.Find("i")->X, (TW("WWW", 8) - TW("i", 8)) / 2);
  EXPECT_EQ(narrow.Find("WWW")->Y, TH(8) + 1);
  // Numerator wider: the denominator is centred directly under the bar, without a gap.
  TDrawnFormel wide("{WWW}over{i}");
  ASSERT_TRUE(wide.Find("i"));
  EXPECT_EQ(QPoint(wide.Find("i")->X, wide.Find("i")->Y), QPoint((TW("WWW", 8) - TW("i", 8)) / 2, TH(8)));
}

TEST(TFormelLayout, MeasuresPrefixFormsAroundTheirArgument) {
  // (x): both brackets around x; [x]: (8 div 2) · 2 = 8 pixels of bars; Max(x: the word and ")".
  EXPECT_EQ(TDrawnFormel("({x}").Size, QRect(0, 0, TW("(", 8) + TW(")", 8) + TW("x", 8), TH(8)));
  EXPECT_EQ(TDrawnFormel("[{x}").Size, QRect(0, 0, 8 + TW("x", 8), TH(8)));
  EXPECT_EQ(TDrawnFormel("Max({x}").Size, QRect(0, 0, TW("Max(", 8) + TW(")", 8) + TW("x", 8), TH(8)));
  EXPECT_EQ(TDrawnFormel("-{x}").Size, QRect(0, 0, TW("-", 8) + TW("x", 8), TH(8)));
  EXPECT_EQ(TDrawnFormel("+-{x}").Size, QRect(0, 0, TW(QStringLiteral("\u00b1"), 8) + TW("x", 8), TH(8)));
  // abs: two bars, and a tenth of the text height more.
  EXPECT_EQ(TDrawnFormel("abs{x}").Size, QRect(0, 0, 2 * TW("|", 8) + TW("x", 8), TH(8) + TH(8) / 10));
  // sum: Σ at Trunc(8 · 1.5) = 12 pt before the argument.
  TDrawnFormel sum("sum{x}");
  EXPECT_EQ(sum.Size, QRect(0, 0, TW(QStringLiteral("\u03a3"), 12) + TW("x", 8), std::max(TH(8), TH(12))));
  ASSERT_TRUE(sum.Find(QStringLiteral("\u03a3")));
  EXPECT_EQ(sum.Find(QStringLiteral("\u03a3"))->FontSize, 12);
  // sqrt: the lead TW(x) div 3 and a fifth of the radicand's width, a tenth more height (rounded).
  const int h = TH(8);
  EXPECT_EQ(TDrawnFormel("sqrt{x}").Size,
            QRect(0, 0, TW("x", 8) / 3 + static_cast<int>(TW("x", 8) * 0.2) + TW("x", 8),
                  h + static_cast<int>(std::nearbyint(h * 0.1))));
}

TEST(TFormelLayout, PutsAnIndexUnderTheExponentOfAPower) {
  // {{x}^{2}}_{i}: the power x² keeps its size; i (at Trunc(8 · 0.6) = 4 pt) sits under the exponent,
  // its left edge where the exponent starts, its foot at the power's foot. The node widens only when
  // i is wider than the exponent: then to TW(x) + TW(i).
  TDrawnFormel formel("{{x}^{2}}_{i}");
  const TFormelKnoten& power = *formel.Root().LinkesKind();
  const int powerWidth = TW("x", 8) + TW("2", 4);
  const int powerHeight = TH(8) + static_cast<int>(TH(4) * 0.4);
  EXPECT_EQ(QRect(0, 0, power.Width(), power.Height()), QRect(0, 0, powerWidth, powerHeight));
  const int width = TW("2", 4) < TW("i", 4) ? TW("x", 8) + TW("i", 4) : powerWidth;
  EXPECT_EQ(formel.Size, QRect(0, 0, width, powerHeight));
  ASSERT_TRUE(formel.Find("i"));
  EXPECT_EQ(QPoint(formel.Find("i")->X, formel.Find("i")->Y),
            QPoint(powerWidth - TW("2", 4), powerHeight - TH(4)));
}

TEST(TFormelLayout, MeasuresARootOfDegreeN) {
  // {3}nroot{x}: the degree at Trunc(8 · 2/3) = 5 pt; width Round(0.1 · w_x) + w_x + w_3, height
  // h_3 + h_x.
  TDrawnFormel formel("{3}nroot{x}");
  EXPECT_EQ(formel.Root().LinkesKind()->FontSize(), 5);
  const int wx = TW("x", 8);
  EXPECT_EQ(formel.Size,
            QRect(0, 0, static_cast<int>(std::nearbyint(wx * 0.1)) + wx + TW("3", 5), TH(5) + TH(8)));
  // The radicand is not lower than the degree: the degree ends half the radicand's height above the
  // node's foot, h − h_x div 2 − h_3 below the top.
  ASSERT_TRUE(formel.Find("3"));
  EXPECT_EQ(formel.Find("3")->Y, formel.Size.height() - TH(8) / 2 - TH(5));
}

TEST(TFormelLayout, StacksABinomInTwoThirdsTheSize) {
  // Trunc(8 · 2/3) = 5 pt for both parts, no bar.
  TDrawnFormel binom("{a}binom{b}");
  EXPECT_EQ(binom.Root().LinkesKind()->FontSize(), 5);
  EXPECT_EQ(binom.Size.height(), 2 * TH(5));
  ASSERT_TRUE(binom.Find("b"));
  EXPECT_EQ(binom.Find("b")->Y, TH(5));
}

TEST(TFormelLayout, DrawsTextsThatMatchNoRuleAsTheirOperatorAlone) {
  struct TCase {
    const char* Formel;
    std::vector<QString> Drawn;
  };
  const TCase cases[] = {
      {"{a}{b}", {"{a}{b}"}},        // no operator: literal, its left child never drawn
      {"{a} over {b}", {" over "}},  // blanks around the word: no rule
      {"SQRT{x}", {"SQRT"}},         // prefix word in other case: no rule
      {"{a}_{b", {}},                // unclosed: no right operand, nothing drawn
      {"+", {}},                     // an operator without operands
      {"over", {}},
      {"to{x}", {"to"}},  // a prefix word without a drawing rule
      {"x{y}", {"x{y}"}},
  };
  for (const auto& c : cases) {
    TDrawnFormel formel(c.Formel);
    std::vector<QString> drawn;
    for (const auto& text : formel.Texts) drawn.push_back(text.Text);
    EXPECT_EQ(drawn, c.Drawn) << c.Formel;
  }
  // Such a root keeps the extent of its own text.
  EXPECT_EQ(TDrawnFormel("{a} over {b}").Size, QRect(0, 0, TW(" over ", 8), TH(8)));
}

TEST(TFormelLayout, PutsGreekLettersAndSymbolGlyphsInTheSymbolFaceOnlyWhenAsked) {
  const QString sigma = QStringLiteral("\u03c3");
  TDrawnFormel plain("{\u03c3}_{N}", 0.6, 0.6, false);
  ASSERT_TRUE(plain.Find(sigma));
  EXPECT_FALSE(plain.Find(sigma)->SymbolFont);
  TDrawnFormel greek("{\u03c3}_{N}", 0.6, 0.6, true);
  ASSERT_TRUE(greek.Find(sigma) && greek.Find("N"));
  EXPECT_TRUE(greek.Find(sigma)->SymbolFont);
  EXPECT_FALSE(greek.Find("N")->SymbolFont);
  EXPECT_EQ(greek.Root().LinkesKind()->Width(), TW(sigma, 8, true));
  // Symbol glyphs: "=" takes the symbol face, "+" never does.
  TDrawnFormel equals("{a}={b}", 0.6, 0.6, true);
  ASSERT_TRUE(equals.Find(" = "));
  EXPECT_TRUE(equals.Find(" = ")->SymbolFont);
  TDrawnFormel plus("{a}+{b}", 0.6, 0.6, true);
  ASSERT_TRUE(plus.Find(" + "));
  EXPECT_FALSE(plus.Find(" + ")->SymbolFont);
}

TEST(TFormelBaum, DrawsADisabledFormulaEmbossedTwice) {
  TDrawnFormel formel("{N}_{u}", 0.99, 0.99, false, {10, 20}, false);
  ASSERT_EQ(formel.Texts.size(), 4u);
  // First the highlight one pixel down and right, then the shadow in place.
  EXPECT_EQ(formel.Texts[0].Color, QColor(Qt::white));
  EXPECT_EQ(formel.Texts[2].Color, QColor(Qt::gray));
  EXPECT_EQ(formel.Texts[0].X, formel.Texts[2].X + 1);
  EXPECT_EQ(formel.Texts[0].Y, formel.Texts[2].Y + 1);
  EXPECT_EQ(formel.Texts[2].X, 10);
}

TEST(TFormelBaum, MeasuresNothingBeforeItsFirstInit) {
  test::EnsureGuiApplication();
  TFormelBaum baum;
  EXPECT_EQ(baum.Wurzel(), nullptr);
  EXPECT_TRUE(baum.GetGroesse(&test::Device()).isEmpty());
  EXPECT_EQ(baum.Tags().size(), 22u);
}

TEST(TFormelBaum, MeasuresAFontSizeOfZeroAsNothing) {
  // A subscript scale of 0 measures the index at 0 pt: it takes no room and draws nothing.
  TDrawnFormel formel("{N}_{u}", 0.0, 0.0);
  EXPECT_EQ(formel.Root().RechtesKind()->FontSize(), 0);
  EXPECT_EQ(formel.Root().RechtesKind()->Width(), 0);
  EXPECT_EQ(formel.Size.width(), TW("N", 8));
  EXPECT_EQ(formel.Find("u"), nullptr);
}

// Renders the program's labels into one picture in the build folder, for a look by eye.
TEST(TFormelBaum, RendersTheProgramsLabelsIntoAPicture) {
  test::EnsureGuiApplication();
  const char* formulas[] = {"{N}_{u}",
                            "{V}_{uy}",
                            "{V}_{uz}",
                            "{M}_{ux}",
                            "{M}_{uy}",
                            "{M}_{uz}",
                            "{N}_{d}",
                            "{V}_{yd}",
                            "{V}_{zd}",
                            "{M}_{xd}",
                            "{M}_{yd}",
                            "{M}_{zd}",
                            "{y}_{1}",
                            "{y}_{2}",
                            "{z}_{1}",
                            "{z}_{2}",
                            "y",
                            "z",
                            "{{a}over{b}}^{2}",
                            "sqrt{{a}+{b}}",
                            "{x}nroot{y}",
                            "sum{{x}_{i}}",
                            "abs{{a}-{b}}",
                            "[{x}",
                            "Max({{a};{b}}",
                            "{\u03c3}_{N}"};
  QImage image(480, 260, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font = test::LabelFont(12);
  int index = 0;
  for (const char* formula : formulas) {
    TFormelBaum baum;
    const QPoint at(10 + (index % 6) * 78, 10 + (index / 6) * 50);
    baum.Init(QString::fromUtf8(formula), font, at, index == 25, 0.99, 0.99);
    const QRect size = baum.GetGroesse(&image);
    EXPECT_GT(size.width(), 0) << formula;
    baum.DrawBaum(painter, font, Qt::black, false, true, Qt::white, Qt::gray);
    ++index;
  }
  painter.end();
  // Left for a look in the test's build folder, wherever the test program runs.
  EXPECT_TRUE(image.save(QString::fromStdString(
      (std::filesystem::path(DOVETTA_TEST_PICTURES) / "formula_labels.png").string())));
  // Ink in the first label's box, none outside the labels' grid.
  int ink = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 50; ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(ink, 10);
  EXPECT_EQ(qGray(image.pixel(image.width() - 2, image.height() - 2)), 255);
}

}  // namespace
}  // namespace formula_label
