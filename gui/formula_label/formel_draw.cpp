/*
 * Draws one formula node by its operator and hands the operands back to their own nodes, so a
 * whole tree is painted by recursion. Initialize copies the node's values, then Apply picks a
 * rule, and the rule places glyphs and children from sizes that measuring stored earlier.
 * Measuring therefore has to be finished before drawing, and a change to an offset here usually
 * needs its counterpart in TFormelSize. The canvas and its font size are shared with the children,
 * so the helpers set the size again around their work.
 */
#include <algorithm>
#include <cmath>

#include "gui/formula_label/formel_layout.h"

namespace formula_label {
namespace {

// Infinite and NaN values become 0, and the clamp keeps the cast within the range of int.
int Trunc(double aValue) {
  return std::isfinite(aValue) ? static_cast<int>(std::clamp(aValue, -1e9, 1e9)) : 0;
}

}  // namespace

// Advances by the width of each letter in the face it is drawn in, the same sum MeasureGreekText
// takes, so the drawn text fills the measured width.
void DrawGreekText(TFormelCanvas& aCanvas, int aX, int aY, const QString& aText) {
  if (!aCanvas.SymbolFont() || !HasGreekLetter(aText)) {
    aCanvas.TextOut(aX, aY, aText);
    return;
  }
  int x = aX;
  for (QChar c : aText) {
    const QString letter(c);
    aCanvas.TextOut(x, aY, letter, IsGreekLetter(c));
    x += aCanvas.TextWidth(letter, IsGreekLetter(c));
  }
}

// Keeps pointers to the node and the canvas, so both must outlive Apply. Width and Height are read
// here and do not follow a later measurement.
void TFormelDraw::Initialize(const TFormelKnoten& aKnoten, TFormelCanvas& aCanvas, QPoint aPosition,
                             bool aDrawSizeRects) {
  Canvas = &aCanvas;
  X = aPosition.x();
  Y = aPosition.y();
  Knoten = &aKnoten;
  DrawSizeRects = aDrawSizeRects;
  Operator = aKnoten.OperatorText();
  Width = aKnoten.Width();
  Height = aKnoten.Height();
  GreekSymbols = aKnoten.GreekSymbols();
  SubScriptSize = aKnoten.SubScriptSize();
  SupScriptSize = aKnoten.SupScriptSize();
}

// The first matching row wins, and the comparison is case-sensitive. True means that a rule was
// found, even if its method drew nothing because an operand is missing.
bool TFormelDraw::Apply() {
  struct TRule {
    const char* Operator;
    int RightChild;  // -1 without, 0 either
    TMethod Method;
  };
  // The sign rows for "+" and "-" must stay ahead of the binary rows with the same text. Those
  // accept either case and would otherwise catch a lone sign, which SpacedOperator does not draw
  // without a right operand.
  static const TRule rules[] = {{"(", 0, &TFormelDraw::RundeKlammer_Auf},
                                {"+-", 0, &TFormelDraw::Vorzeichen_PlusMinus},
                                {"-+", 0, &TFormelDraw::Vorzeichen_PlusMinus},
                                {"+", -1, &TFormelDraw::Vorzeichen_Plus},
                                {"-", -1, &TFormelDraw::Vorzeichen_Minus},
                                {"[", 0, &TFormelDraw::EckigeKlamme_Auf},
                                {"Min(", 0, &TFormelDraw::MinMax},
                                {"Max(", 0, &TFormelDraw::MinMax},
                                {";", 0, &TFormelDraw::Semikolon},
                                {",", 0, &TFormelDraw::Komma},
                                {"+", 0, &TFormelDraw::Plus},
                                {"-", 0, &TFormelDraw::Minus},
                                {"*", 0, &TFormelDraw::Mal},
                                {".", 0, &TFormelDraw::MalPunkt},
                                {"<", 0, &TFormelDraw::KleinerAls},
                                {"<=", 0, &TFormelDraw::KleinerGleich},
                                {">", 0, &TFormelDraw::GroesserAls},
                                {">=", 0, &TFormelDraw::GroesserGleich},
                                {"<>", 0, &TFormelDraw::Ungleich},
                                {"=", 0, &TFormelDraw::Istgleich},
                                {"over", 0, &TFormelDraw::Bruchstrich},
                                {"slash", 0, &TFormelDraw::Slash},
                                {"/", 0, &TFormelDraw::Slash},
                                {"parallel", 0, &TFormelDraw::Parallel},
                                {"abs", 0, &TFormelDraw::Betrag},
                                {"ortho", 0, &TFormelDraw::Senkrecht},
                                {"_", 0, &TFormelDraw::Tiefgestellt},
                                {"^", 0, &TFormelDraw::Hochgestellt},
                                {"sum", 0, &TFormelDraw::Summe},
                                {"sqrt", 0, &TFormelDraw::Wurzel},
                                {"nroot", 0, &TFormelDraw::nWurzel},
                                {"add", 0, &TFormelDraw::Add},
                                {"binom", 0, &TFormelDraw::Binom}};
  const bool hasRight = R() != nullptr;
  for (const TRule& rule : rules) {
    if (Operator != QLatin1String(rule.Operator)) continue;
    if (rule.RightChild < 0 && hasRight) continue;
    (this->*rule.Method)();
    return true;
  }
  return false;
}

// Sets the node's size first because the canvas may still hold another size, such as the enlarged
// one for the sum sign.
int TFormelDraw::TW(const QString& aText, bool aSymbol) const {
  Canvas->SetFontSize(Knoten->FontSize());
  return Canvas->TextWidth(aText, aSymbol);
}

int TFormelDraw::TH(const QString& aText, bool aSymbol) const {
  Canvas->SetFontSize(Knoten->FontSize());
  return Canvas->TextHeight(aText, aSymbol);
}

// The child changes the shared font size while it draws, so the node's own size is put back for
// whatever follows.
void TFormelDraw::Child(const TFormelKnoten& aChild, int aX, int aY) const {
  aChild.DrawKnoten(*Canvas, QPoint(aX, aY), DrawSizeRects);
  Canvas->SetFontSize(Knoten->FontSize());
}

void TFormelDraw::Glyph(int aX, int aY, const QString& aText, bool aSymbol) const {
  Canvas->SetFontSize(Knoten->FontSize());
  Canvas->TextOut(aX, aY, aText, aSymbol);
}

// The lower operand is centred on the higher one; the glyph sits between them, centred on the height.
void TFormelDraw::SpacedOperator(const QString& aGlyph, bool aSymbol, const QString& aHeightOf) {
  // With operands 10 and 20 high and a glyph 12 high, the left one starts at Y + 5, the glyph at Y
  // + 4 and the right one at Y. The spaces inside aGlyph make the gap on both sides, so they count
  // in glyphWidth, while aHeightOf serves just for the height.
  if (!L() || !R()) return;
  const int lh = L()->Height();
  const int rh = R()->Height();
  const int high = std::max(lh, rh);
  const int glyphWidth = TW(aGlyph, aSymbol);
  Child(*L(), X, lh < rh ? Y + (rh - lh) / 2 : Y);
  Glyph(X + L()->Width(), Y + Trunc((high - TH(aHeightOf, aSymbol)) / 2.0), aGlyph, aSymbol);
  Child(*R(), X + L()->Width() + glyphWidth, lh < rh ? Y : Y + (lh - rh) / 2);
}

// Unlike SpacedOperator, the glyph shares the top of the lower operand instead of being centred by
// its own height. For heights 10 and 20 the left operand and the glyph both start at Y + 5. Equal
// heights put everything at Y.
void TFormelDraw::BesideLower(const QString& aGlyph) {
  if (!L() || !R()) return;
  const int lh = L()->Height();
  const int rh = R()->Height();
  const int lowerY = lh < rh ? Y + (rh - lh) / 2 : Y + (lh - rh) / 2;
  const int glyphWidth = TW(aGlyph);
  Child(*L(), X, lh < rh ? lowerY : Y);
  Glyph(X + L()->Width(), lowerY, aGlyph, false);
  Child(*R(), X + L()->Width() + glyphWidth, lh < rh ? Y : lowerY);
}

// The argument keeps the node's top and the sign is centred on it, so a sign taller than its
// argument starts above Y.
void TFormelDraw::BesideLeft(const QString& aGlyph) {
  if (!L()) return;
  Glyph(X, Y + (L()->Height() - TH(aGlyph)) / 2, aGlyph, false);
  Child(*L(), X + TW(aGlyph), Y);
}

// Brackets (and bars) centred on the argument, or on a fraction's bar.
void TFormelDraw::AroundLeft(const QString& aOpen, const QString& aClose) {
  if (!L()) return;
  const int textHeight = TH(aOpen, true);
  // A fraction's bar normally lies one numerator height below its top, so the brackets centre
  // there. With a numerator of 30 and a bracket of 20 they start at Y + 20. This relies on
  // IsFraction holding only for a node with a left child.
  const int glyphY = L()->IsFraction() ? Y + L()->LinkesKind()->Height() - textHeight / 2
                                       : Y + L()->Height() / 2 - textHeight / 2;
  const int openWidth = TW(aOpen, true);
  Glyph(X, glyphY, aOpen, true);
  Child(*L(), X + openWidth, Y);
  Glyph(X + openWidth + L()->Width(), glyphY, aClose, true);
}

void TFormelDraw::Add() {
  if (!L() || !R()) return;
  const int lh = L()->Height();
  const int rh = R()->Height();
  int leftY = lh < rh ? Y + (rh - lh) / 2 : Y;
  // Beside a taller binom the left operand centres on the line between the two stacked parts, not
  // on half the total height. For an upper part of 14, a total of 24 and a left height of 10 it
  // starts at Y + 9, where plain centring gives Y + 7.
  if (R()->Is(U"binom") && R()->LinkesKind() && rh > lh) leftY = Y + R()->LinkesKind()->Height() - lh / 2;
  Child(*L(), X, leftY);
  Child(*R(), X + L()->Width(), lh < rh ? Y : Y + (lh - rh) / 2);
}

void TFormelDraw::Binom() {
  if (!L() || !R()) return;
  Child(*L(), X, Y);
  // Both parts start at X, so the narrower one is aligned left, not centred.
  Child(*R(), X, Y + L()->Height());
}

void TFormelDraw::Bruchstrich() {
  if (!L() || !R()) return;
  constexpr int penWidth = 1;
  const int lw = L()->Width();
  const int rw = R()->Width();
  const int lh = L()->Height();
  if (lw < rw) {
    Child(*L(), X + (rw - lw) / 2, Y);
    Canvas->Line({X, Y + lh}, {X + rw, Y + lh}, penWidth);
    Child(*R(), X, Y + lh + penWidth);
  } else if (lw > rw) {
    // A low numerator over a high denominator moves down so the bar stays in the middle.
    const int top = lh < Height / 2 ? Y + Height / 2 - lh : Y;
    // With Height 50 and a numerator 10 high, top is Y + 15 and the bar falls at Y + 25.
    Child(*L(), X, top);
    Canvas->Line({X, top + lh}, {X + lw, top + lh}, penWidth);
    Child(*R(), X + (lw - rw) / 2, top + lh);
  } else {
    const bool nested = L()->IsFraction() || R()->IsFraction();
    // Equal widths with a fraction inside get a bar a fifth longer than the operands, and the
    // shift centres them under it. For a width of 50 the bar is 60 long and both operands move
    // right by 5.
    const int shift = nested ? (lw / 5) / 2 : 0;
    Child(*L(), X + shift, Y);
    Canvas->Line({X, Y + lh}, {X + (nested ? lw / 5 : 0) + rw, Y + lh}, penWidth);
    Child(*R(), X + shift, Y + lh + penWidth);
  }
}

void TFormelDraw::Hochgestellt() {
  if (!L() || !R()) return;
  // The exponent keeps the node's top and the base drops by a fifth of the exponent's height, so
  // an exponent 10 high lowers the base by 2.
  Child(*L(), X, Y + R()->Height() / 5);
  Child(*R(), X + L()->Width(), Y);
}

void TFormelDraw::Tiefgestellt() {
  if (!L() || !R()) return;
  const TFormelKnoten& base = *L();
  if (base.Is(U"^") && base.LinkesKind() && base.RechtesKind()) {
    Child(base, X, Y);
    // The index starts where the exponent starts, at the power's right edge less the exponent's
    // width, and its bottom meets the power's bottom. Both scripts thus stand above each other.
    Child(*R(), X + base.Width() - base.RechtesKind()->Width(), Y + base.Height() - R()->Height());
    return;
  }
  // For a base 20 high, SubScriptSize 0.5 and an index 10 high, the base moves down by 2. The
  // index starts 12 below the base's top, so a fifth of it hangs under the base.
  const int baseY = Y + Trunc(base.Height() * SubScriptSize / 5.0);
  Child(base, X, baseY);
  Child(*R(), X + base.Width(), baseY + base.Height() - Trunc(R()->Height() * 0.8));
}

void TFormelDraw::MinMax() {
  if (!L()) return;
  const int textHeight = TH(Operator);
  const int glyphY = L()->Height() > textHeight ? Y + (L()->Height() - textHeight) / 2 : Y;
  const int openWidth = TW(Operator);
  // Operator already ends in the opening bracket, as in "Min(", so just the closing one is added
  // after the argument.
  Glyph(X, glyphY, Operator, false);
  Child(*L(), X + openWidth, Y);
  Glyph(X + openWidth + L()->Width(), glyphY, ")", false);
}

void TFormelDraw::EckigeKlamme_Auf() {
  if (!L()) return;
  // The brackets are built from filled boxes so that they grow with the argument. At font size 24
  // the strokes are 4 thick, the top is inset by 3 and the arms are 10 long. The argument starts
  // 12 to the right, and outer equals the right edge that TFormelSize measured.
  const int s = Knoten->FontSize();
  const int t = s / 6;
  const int q = s / 8;
  const int a = Trunc(s / 2.25);
  const int lh = L()->Height();
  Canvas->FillBox(X, Y + q, X + t, Y + lh);
  Canvas->FillBox(X, Y + q, X + a, Y + q + t);
  Canvas->FillBox(X, Y + lh - t, X + a, Y + lh);
  Child(*L(), X + s / 2, Y);
  const int outer = X + s / 2 + L()->Width() + s / 2;
  Canvas->FillBox(outer - t, Y + q, outer, Y + lh);
  Canvas->FillBox(outer - a, Y + q, outer, Y + q + t);
  Canvas->FillBox(outer - a, Y + lh - t, outer, Y + lh);
}

void TFormelDraw::Summe() {
  if (!L()) return;
  const QString sigma = QStringLiteral("\u03a3");
  // The sign is drawn at one and a half times the node's size, 18 points for 12. Its width and
  // height must be read before the size is set back.
  Canvas->SetFontSize(Trunc(Knoten->FontSize() * 1.5));
  const int sigmaWidth = Canvas->TextWidth(sigma, true);
  const int sigmaHeight = Canvas->TextHeight(sigma, true);
  const int lh = L()->Height();
  Canvas->TextOut(X, lh > sigmaHeight ? Y + (lh - sigmaHeight) / 2 : Y, sigma, true);
  Canvas->SetFontSize(Knoten->FontSize());
  Child(*L(), X + sigmaWidth, sigmaHeight > lh ? Y + (sigmaHeight - lh) / 2 : Y);
}

void TFormelDraw::RootPen(const std::vector<QPoint>& aPoints) const {
  // Integer division gives 0 below 20 points, which Qt draws as a one-pixel line. At 40 points the
  // line is 2 wide.
  Canvas->Polyline(aPoints, Knoten->FontSize() / 20);
}

void TFormelDraw::Wurzel() {
  if (!L()) return;
  const int lw = L()->Width();
  const int lh = L()->Height();
  const int w = Trunc(lw * 0.2);
  // The gap depends on the first character of the radicand's operator text. TFormelSize::Wurzel
  // adds the same amount to the width, so both must change together.
  const int lead = TW(L()->OperatorText().left(1)) / 3;
  const QPoint start(X, Y + Trunc(lh * 0.5));
  const QPoint bottom(X + w / 3, Y + Trunc(lh * 0.5) + lh / 2 + Trunc(lh * 0.1));
  const QPoint top(X + w, Y + Trunc(lh * 0.1));
  // For a radicand 100 wide and 40 high, w is 20. The stroke runs from (X, Y + 20) down to (X + 6,
  // Y + 44) and up to (X + 20, Y + 4), then along the top. The lowest point matches the measured
  // height of 44.
  RootPen({start, bottom, top, QPoint(top.x() + lw + lead, top.y())});
  Child(*L(), X + w + lead, Y + Trunc(lh * 0.1));
}

void TFormelDraw::nWurzel() {
  if (!L() || !R()) return;
  const TFormelKnoten& degree = *L();
  const TFormelKnoten& radicand = *R();
  const int q = (TW(degree.OperatorText().left(1)) / 2) / 2;
  const int lead = TW(radicand.OperatorText().left(1)) / 3;
  QPoint start;
  if (radicand.Height() < degree.Height()) {
    Child(degree, X, Y);
    start = QPoint(X, Y + degree.Height());
  } else {
    // The degree's bottom sits half a radicand height above the node's bottom. With Height 60, a
    // degree of 20 and a radicand of 40 it starts at Y + 20 and the root sign begins at Y + 40.
    Child(degree, X, Y + Height - radicand.Height() / 2 - degree.Height());
    start = QPoint(X, Y + Height - radicand.Height() / 2);
  }
  const bool fraction = degree.IsFraction();
  const int numerator = fraction ? degree.LinkesKind()->Height() : 0;
  const QPoint under(start.x() + degree.Width(), start.y());
  const QPoint bottom(under.x() + q, Y + Height);
  // A fractional degree lowers the top line to half its numerator's height, otherwise the line
  // lies a tenth of the radicand's height below Y.
  const QPoint top(bottom.x() + q, fraction ? Y + numerator / 2 : Y + Trunc(radicand.Height() * 0.1));
  RootPen({start, under, bottom, top, QPoint(top.x() + radicand.Width() + lead, top.y())});
  Child(radicand, top.x() + lead, fraction ? Y + numerator : Y + Trunc(radicand.Height() * 0.1));
}

}  // namespace formula_label
