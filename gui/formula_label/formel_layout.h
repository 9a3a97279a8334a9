// The per-operator measuring and drawing of one formula node: TFormelSize replaces the node's size
// by its operator's rule, TFormelDraw draws the node by it. Internal to the formula-label module.
#pragma once

#include <QPoint>
#include <QString>

#include "gui/formula_label/formel_baum.h"
#include "gui/formula_label/formel_canvas.h"

namespace formula_label {

// Greek letters the symbol face takes over when a label asks for symbols.
bool HasGreekLetter(const QString& aText);
bool IsGreekLetter(QChar aChar);
// The extent of a node's own text, letter by letter when Greek letters take the symbol face.
QSize MeasureGreekText(TFormelCanvas& aCanvas, const QString& aText);
void DrawGreekText(TFormelCanvas& aCanvas, int aX, int aY, const QString& aText);

struct TFormelSize {
  TFormelKnoten* Knoten = nullptr;
  TFormelCanvas* Canvas = nullptr;
  int FontSize = 0;
  QString Operator;
  double SubScriptSize = 0;
  double SupScriptSize = 0;

  void Initialize(TFormelKnoten& aKnoten, TFormelCanvas& aCanvas, int aFontSize);
  // Applies the operator's rule to the node's size; false when no rule matches or an operand is missing
  // (the node keeps the extent of its own text).
  bool Apply();

 private:
  using TMethod = bool (TFormelSize::*)();
  TFormelKnoten* L() const { return Knoten->LinkesKind(); }
  TFormelKnoten* R() const { return Knoten->RechtesKind(); }
  int TW(const QString& aText, bool aSymbol = false) const;
  int TH(const QString& aText, bool aSymbol = false) const;
  bool MeasureBoth(int aLeftSize, int aRightSize);
  bool SpacedOperator(const QString& aGlyph, bool aSymbol);
  bool BesideLeft(const QString& aGlyph, bool aSymbol);

  bool Plus() { return SpacedOperator(" + ", false); }
  bool Minus() { return SpacedOperator(" - ", false); }
  bool Mal() { return SpacedOperator(" * ", true); }
  bool Istgleich() { return SpacedOperator(" = ", true); }
  bool KleinerAls() { return SpacedOperator(" < ", false); }
  bool GroesserAls() { return SpacedOperator(" > ", false); }
  bool Ungleich() { return SpacedOperator(" <> ", true); }
  bool Slash() { return SpacedOperator(" " + Operator + " ", true); }
  bool GroesserGleich() { return SpacedOperator(QStringLiteral(" \u2265 "), false); }
  bool KleinerGleich() { return SpacedOperator(QStringLiteral(" \u2264 "), false); }
  bool MalPunkt() { return SpacedOperator(QStringLiteral(" \u00b7 "), false); }
  bool Komma() { return SpacedOperator(", ", true); }
  bool Semikolon() { return SpacedOperator("; ", true); }
  bool Parallel() { return SpacedOperator(QStringLiteral("\u2225"), false); }
  bool Senkrecht() { return SpacedOperator(QStringLiteral("\u22a5"), false); }
  bool Add();
  bool Binom();
  bool Bruchstrich();
  bool Hochgestellt();
  bool Tiefgestellt();
  bool RundeKlammer_Auf();
  bool Betrag();
  bool MinMax();
  bool EckigeKlamme_Auf();
  bool Summe();
  bool Wurzel();
  bool nWurzel();
  bool Vorzeichen_Plus() { return BesideLeft("+", false); }
  bool Vorzeichen_Minus() { return BesideLeft("-", false); }
  bool Vorzeichen_PlusMinus() { return BesideLeft(QStringLiteral("\u00b1"), false); }
};

struct TFormelDraw {
  TFormelCanvas* Canvas = nullptr;
  int X = 0;
  int Y = 0;
  const TFormelKnoten* Knoten = nullptr;
  bool DrawSizeRects = false;
  QString Operator;
  int Width = 0;
  int Height = 0;
  bool GreekSymbols = false;
  double SubScriptSize = 0;
  double SupScriptSize = 0;

  void Initialize(const TFormelKnoten& aKnoten, TFormelCanvas& aCanvas, QPoint aPosition,
                  bool aDrawSizeRects);
  // Draws by the operator's rule; false when no rule matches (the caller draws the node's text).
  bool Apply();

 private:
  using TMethod = void (TFormelDraw::*)();
  const TFormelKnoten* L() const { return Knoten->LinkesKind(); }
  const TFormelKnoten* R() const { return Knoten->RechtesKind(); }
  int TW(const QString& aText, bool aSymbol = false) const;
  int TH(const QString& aText, bool aSymbol = false) const;
  void Child(const TFormelKnoten& aChild, int aX, int aY) const;
  void Glyph(int aX, int aY, const QString& aText, bool aSymbol) const;
  void SpacedOperator(const QString& aGlyph, bool aSymbol, const QString& aHeightOf);
  void BesideLeft(const QString& aGlyph);
  void AroundLeft(const QString& aOpen, const QString& aClose);
  void RootPen(const std::vector<QPoint>& aPoints) const;

  void Plus() { SpacedOperator(" + ", false, "+"); }
  void Minus() { SpacedOperator(" - ", false, "-"); }
  void Mal() { SpacedOperator(" * ", true, "*"); }
  void Istgleich() { SpacedOperator(" = ", true, "="); }
  void KleinerAls() { SpacedOperator(" < ", false, "<"); }
  void GroesserAls() { SpacedOperator(" > ", false, ">"); }
  void Ungleich() { SpacedOperator(" <> ", true, "<>"); }
  void Slash() { SpacedOperator(" " + Operator + " ", true, Operator); }
  void GroesserGleich() { SpacedOperator(QStringLiteral(" \u2265 "), false, Operator); }
  void KleinerGleich() { SpacedOperator(QStringLiteral(" \u2264 "), false, Operator); }
  void MalPunkt() { SpacedOperator(QStringLiteral(" \u00b7 "), false, Operator); }
  void Komma() { SpacedOperator(", ", true, Operator); }
  void Semikolon() { SpacedOperator("; ", true, Operator); }
  void Parallel() { BesideLower(QStringLiteral("\u2225")); }
  void Senkrecht() { BesideLower(QStringLiteral("\u22a5")); }
  void BesideLower(const QString& aGlyph);
  void Add();
  void Binom();
  void Bruchstrich();
  void Hochgestellt();
  void Tiefgestellt();
  void RundeKlammer_Auf() { AroundLeft("(", ")"); }
  void Betrag() { AroundLeft("|", "|"); }
  void MinMax();
  void EckigeKlamme_Auf();
  void Summe();
  void Wurzel();
  void nWurzel();
  void Vorzeichen_Plus() { BesideLeft("+"); }
  void Vorzeichen_Minus() { BesideLeft("-"); }
  void Vorzeichen_PlusMinus() { BesideLeft(QStringLiteral("\u00b1")); }
};

}  // namespace formula_label
