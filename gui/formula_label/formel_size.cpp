/*
 * Computes the size of one formula node from its operator and the sizes of its operands.
 * Initialize takes over the node, the canvas and the font size, and Apply then runs the matching
 * rule. A rule first has its operands measured, at a reduced size for scripts, binomials and root
 * degrees, and afterwards combines their extents into the node's own. TFormelDraw positions things
 * from these results, so the two sets of rules have to agree on widths and gaps.
 */
#include <QSize>
#include <algorithm>
#include <cmath>

#include "gui/formula_label/formel_layout.h"

namespace formula_label {
namespace {

// Membership in this list alone decides the face. A letter missing from it, such as omicron, stays
// in the label's font.
const QString kGreekLetters = QStringLiteral(
    "\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03b9\u03ba\u03bb\u03bc\u03bd\u03be\u03c0\u03c1\u03c3"
    "\u03c4\u03c5\u03c6\u03c7\u03c8\u03c9\u0393\u0394\u0398\u039b\u039e\u03a0\u03a3\u03a6\u03a8\u03a9");

// Truncation towards zero of a non-negative layout product, guarded against overflow.
int Trunc(double aValue) {
  return std::isfinite(aValue) ? static_cast<int>(std::clamp(aValue, -1e9, 1e9)) : 0;
}
// Rounding half to even, as the layout's rounding always did.
int Round(double aValue) {
  // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return Trunc(std::nearbyint(aValue));
}

}  // namespace

bool IsGreekLetter(QChar aChar) {
  return kGreekLetters.contains(aChar);
}

bool HasGreekLetter(const QString& aText) {
  return std::any_of(aText.begin(), aText.end(), [](QChar c) { return IsGreekLetter(c); });
}

// Letters can come from two faces, so the widths are summed and the tallest letter sets the
// height. Without symbols or Greek letters the text is measured in one piece.
QSize MeasureGreekText(TFormelCanvas& aCanvas, const QString& aText) {
  if (!aCanvas.SymbolFont() || !HasGreekLetter(aText))
    return {aCanvas.TextWidth(aText), aCanvas.TextHeight(aText)};
  QSize size(0, 0);
  for (QChar c : aText) {
    const QString letter(c);
    size.rwidth() += aCanvas.TextWidth(letter, IsGreekLetter(c));
    size.setHeight(std::max(size.height(), aCanvas.TextHeight(letter, IsGreekLetter(c))));
  }
  return size;
}

void TFormelSize::Initialize(TFormelKnoten& aKnoten, TFormelCanvas& aCanvas, int aFontSize) {
  Knoten = &aKnoten;
  Canvas = &aCanvas;
  FontSize = aFontSize;
  Operator = aKnoten.OperatorText();
  SubScriptSize = aKnoten.SubScriptSize();
  SupScriptSize = aKnoten.SupScriptSize();
}

// Passes on the rule's own result, so a missing operand yields false although the operator was
// found. This differs from TFormelDraw::Apply, which reports the match alone.
bool TFormelSize::Apply() {
  struct TRule {
    const char* Operator;
    int RightChild;  // -1 without, 1 with, 0 either
    TMethod Method;
  };
  // The rows for a lone "+" or "-" have to precede the binary ones, because the first row that
  // fits decides.
  static const TRule rules[] = {{"(", 0, &TFormelSize::RundeKlammer_Auf},
                                {"[", 0, &TFormelSize::EckigeKlamme_Auf},
                                {"Min(", 0, &TFormelSize::MinMax},
                                {"Max(", 0, &TFormelSize::MinMax},
                                {"+-", 0, &TFormelSize::Vorzeichen_PlusMinus},
                                {"-+", 0, &TFormelSize::Vorzeichen_PlusMinus},
                                {"+", -1, &TFormelSize::Vorzeichen_Plus},
                                {"-", -1, &TFormelSize::Vorzeichen_Minus},
                                {"+", 0, &TFormelSize::Plus},
                                {"-", 0, &TFormelSize::Minus},
                                {"=", 0, &TFormelSize::Istgleich},
                                {"<", 0, &TFormelSize::KleinerAls},
                                {"<=", 0, &TFormelSize::KleinerGleich},
                                {">", 0, &TFormelSize::GroesserAls},
                                {">=", 0, &TFormelSize::GroesserGleich},
                                {"<>", 0, &TFormelSize::Ungleich},
                                {";", 0, &TFormelSize::Semikolon},
                                {",", 0, &TFormelSize::Komma},
                                {"*", 0, &TFormelSize::Mal},
                                {".", 0, &TFormelSize::MalPunkt},
                                {"_", 0, &TFormelSize::Tiefgestellt},
                                {"^", 0, &TFormelSize::Hochgestellt},
                                {"over", 0, &TFormelSize::Bruchstrich},
                                {"abs", 0, &TFormelSize::Betrag},
                                {"sum", 0, &TFormelSize::Summe},
                                {"sqrt", 0, &TFormelSize::Wurzel},
                                {"nroot", 0, &TFormelSize::nWurzel},
                                {"parallel", 0, &TFormelSize::Parallel},
                                {"slash", 0, &TFormelSize::Slash},
                                {"/", 0, &TFormelSize::Slash},
                                {"ortho", 0, &TFormelSize::Senkrecht},
                                {"add", 0, &TFormelSize::Add},
                                {"binom", 0, &TFormelSize::Binom}};
  const bool hasRight = R() != nullptr;
  for (const TRule& rule : rules) {
    if (Operator != QLatin1String(rule.Operator)) continue;
    if ((rule.RightChild < 0 && hasRight) || (rule.RightChild > 0 && !hasRight)) continue;
    return (this->*rule.Method)();
  }
  return false;
}

// Measuring an operand can leave the canvas at another font size, so the node's size is set before
// each reading.
int TFormelSize::TW(const QString& aText, bool aSymbol) const {
  Canvas->SetFontSize(FontSize);
  return Canvas->TextWidth(aText, aSymbol);
}

int TFormelSize::TH(const QString& aText, bool aSymbol) const {
  Canvas->SetFontSize(FontSize);
  return Canvas->TextHeight(aText, aSymbol);
}

bool TFormelSize::MeasureBoth(int aLeftSize, int aRightSize) {
  // Both operands are checked before either is measured, so a rule that fails here has not touched
  // their sizes.
  if (!L() || !R()) return false;
  L()->GetGroesse(*Canvas, aLeftSize);
  R()->GetGroesse(*Canvas, aRightSize);
  return true;
}

bool TFormelSize::SpacedOperator(const QString& aGlyph, bool aSymbol) {
  if (!MeasureBoth(FontSize, FontSize)) return false;
  // A glyph 14 wide between operands of 30 × 10 and 20 × 20 gives 64 × 20. The glyph must have the
  // same text and face as in TFormelDraw, or the right operand would miss the measured edge.
  Knoten->SetSize(TW(aGlyph, aSymbol) + L()->Width() + R()->Width(), std::max(L()->Height(), R()->Height()));
  return true;
}

bool TFormelSize::BesideLeft(const QString& aGlyph, bool aSymbol) {
  if (!L()) return false;
  L()->GetGroesse(*Canvas, FontSize);
  // The sign adds width but no height, even where it is taller than its argument.
  Knoten->SetSize(TW(aGlyph, aSymbol) + L()->Width(), L()->Height());
  return true;
}

bool TFormelSize::Add() {
  if (!MeasureBoth(FontSize, FontSize)) return false;
  Knoten->SetSize(L()->Width() + R()->Width(), std::max(L()->Height(), R()->Height()));
  return true;
}

bool TFormelSize::Binom() {
  // Both parts shrink to two thirds, so a node at 12 points measures them at 8.
  const int small = Trunc(FontSize * 2.0 / 3.0);
  if (!MeasureBoth(small, small)) return false;
  Knoten->SetSize(std::max(L()->Width(), R()->Width()), L()->Height() + R()->Height());
  return true;
}

bool TFormelSize::Bruchstrich() {
  if (!MeasureBoth(FontSize, FontSize)) return false;
  // The wider part sets the width, and TFormelDraw::Bruchstrich takes half of this height as the
  // middle when it lowers a small numerator.
  Knoten->SetSize(std::max(L()->Width(), R()->Width()), L()->Height() + R()->Height());
  return true;
}

bool TFormelSize::Hochgestellt() {
  if (!MeasureBoth(FontSize, Trunc(FontSize * SupScriptSize))) return false;
  // Only part of the exponent rises above the base, so two fifths of its height are added. A base
  // 20 high with an exponent 10 high gives 24.
  Knoten->SetSize(L()->Width() + R()->Width(), L()->Height() + Trunc(R()->Height() * 0.4));
  return true;
}

bool TFormelSize::Tiefgestellt() {
  if (!MeasureBoth(FontSize, Trunc(FontSize * SubScriptSize))) return false;
  const TFormelKnoten* power = L();
  if (power->Is(U"^") && power->LinkesKind() && power->RechtesKind()) {
    // The index goes under the exponent; the node widens only where the index outruns it.
    int width = power->Width();
    // For a base 20 wide and an exponent 8 wide the power measures 28. An index 12 wide extends it
    // to 32, while one 5 wide fits under the exponent and leaves 28.
    if (power->RechtesKind()->Width() < R()->Width()) width = power->LinkesKind()->Width() + R()->Width();
    Knoten->SetSize(width, power->Height());
  } else {
    Knoten->SetSize(L()->Width() + R()->Width(), L()->Height() + Trunc(R()->Height() * 0.4));
  }
  return true;
}

bool TFormelSize::RundeKlammer_Auf() {
  if (!L()) return false;
  L()->GetGroesse(*Canvas, FontSize);
  // The brackets use the symbol face here because AroundLeft draws them with it.
  Knoten->SetSize(TW("(", true) + TW(")", true) + L()->Width(), L()->Height());
  return true;
}

bool TFormelSize::Betrag() {
  if (!L()) return false;
  L()->GetGroesse(*Canvas, FontSize);
  // The bars get a tenth of the text height in addition to the argument, so a text 20 high adds 2.
  Knoten->SetSize(2 * TW("|", true) + L()->Width(), L()->Height() + TH(L()->OperatorText()) / 10);
  return true;
}

bool TFormelSize::MinMax() {
  if (!L()) return false;
  L()->GetGroesse(*Canvas, FontSize);
  // Operator contains its opening bracket, so its width and that of ")" cover both sides.
  Knoten->SetSize(TW(Operator) + TW(")") + L()->Width(), L()->Height());
  return true;
}

bool TFormelSize::EckigeKlamme_Auf() {
  if (!L()) return false;
  L()->GetGroesse(*Canvas, FontSize);
  // Halving before doubling matches the two separate margins of s / 2 in the drawing. Font size 13
  // gives 12, not 13.
  Knoten->SetSize((FontSize / 2) * 2 + L()->Width(), L()->Height());
  return true;
}

bool TFormelSize::Summe() {
  if (!L()) return false;
  L()->GetGroesse(*Canvas, FontSize);
  // Set after the operand is measured, since that can change the canvas's font size. The larger
  // size remains on the canvas afterwards, which does not disturb TW and TH because they set their
  // own.
  Canvas->SetFontSize(Trunc(FontSize * 1.5));
  const QString sigma = QStringLiteral("\u03a3");
  const int width = Canvas->TextWidth(sigma, true);
  const int height = Canvas->TextHeight(sigma, true);
  Knoten->SetSize(width + L()->Width(), std::max(L()->Height(), height));
  return true;
}

bool TFormelSize::Wurzel() {
  if (!L()) return false;
  L()->GetGroesse(*Canvas, FontSize);
  const int lead = TW(L()->OperatorText().left(1)) / 3;
  // For a radicand 100 wide and 40 high with a lead of 3 the node becomes 123 × 44. The fifth of
  // the width holds the root's hook, and the tenth of the height makes room for the line above.
  Knoten->SetSize(lead + Trunc(L()->Width() * 0.2) + L()->Width(),
                  L()->Height() + Round(L()->Height() * 0.1));
  return true;
}

bool TFormelSize::nWurzel() {
  // The degree is measured at two thirds of the font size, the radicand at the full size.
  if (!MeasureBoth(Trunc(FontSize * 2.0 / 3.0), FontSize)) return false;
  const int numerator = L()->IsFraction() ? L()->LinkesKind()->Height() : 0;
  // The heights are added because the degree sits above the radicand's middle. A degree 20 high
  // and a radicand 40 high give 60, and a fractional degree with a numerator of 8 gives 68.
  // TFormelDraw::nWurzel places the root's lowest point at this height.
  Knoten->SetSize(Round(R()->Width() * 0.1) + R()->Width() + L()->Width(),
                  L()->Height() + R()->Height() + numerator);
  return true;
}

}  // namespace formula_label
