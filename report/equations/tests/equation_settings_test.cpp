// The settings of a formula: what each setter tells the observer, what Assign copies, the default font.
#include "report/equations/equation_settings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace equations {
namespace {

// Keeps the notifications in order, so that comparing the whole list also catches a missing, extra
// or repeated call.
class TRecordingObserver : public ISettingsObserver {
 public:
  std::vector<TSettingProperties> Calls;
  void NotifySettingsChanged(TSettingProperties aChanged) override { Calls.push_back(aChanged); }
};

TEST(TEquationSettings, TellsTheObserverWhatChangedAndAssignCopiesEverySetting) {
  TEquationSettings source;
  TRecordingObserver observer;
  source.SetObserver(&observer);
  // Name, size and weight differ from the default font, so a font that Assign failed to copy would
  // show up below.
  const TEquationFont courier{.Name = "Courier New", .Size = 12, .Bold = true, .Color = 0xFF0000FF};
  // Besides the superscript digits this holds a no-break space, which the stored formula has as an
  // ordinary blank.
  source.SetFormula("x\u00B2 +\u00A0y\u00B3");
  source.SetStrictSyntax(true);
  source.SetAlignmentHorizontal(TAlignment::taCenter);
  source.SetAlignmentVertical(TVerticalAlignment::taAlignBottom);
  source.SetScaleFactor(1.5);
  source.SetScriptSize(9);
  source.SetScriptScriptSize(7);
  source.SetShowDebugRect(true);
  source.SetSymbolFont(courier);
  source.SetTextFont(courier);
  // Ten setters ran above. Only the formula and the strict syntax report a property of their own;
  // the other eight all report spUnknown, so the observer cannot tell them apart.
  const TSettingProperties unknown{TSettingProperty::spUnknown};
  const std::vector<TSettingProperties> expected = {{TSettingProperty::spFormula},
                                                    {TSettingProperty::spStrictSyntax},
                                                    unknown,
                                                    unknown,
                                                    unknown,
                                                    unknown,
                                                    unknown,
                                                    unknown,
                                                    unknown,
                                                    unknown};
  EXPECT_EQ(observer.Calls, expected);
  EXPECT_EQ(source.Formula(), "x^2 + y^3");

  TEquationSettings copy;
  TRecordingObserver copyObserver;
  copy.SetObserver(&copyObserver);
  copy.Assign(source);
  // Assign reports once, with all three properties in a single set, instead of once per setting as
  // the setters do.
  EXPECT_EQ(copyObserver.Calls,
            (std::vector<TSettingProperties>{{TSettingProperty::spUnknown, TSettingProperty::spFormula,
                                              TSettingProperty::spStrictSyntax}}));
  // The observer is not among the copied settings: the copy keeps the one it was given before
  // Assign.
  EXPECT_EQ(copy.Observer(), &copyObserver);
  EXPECT_EQ(copy.Formula(), source.Formula());
  EXPECT_TRUE(copy.StrictSyntax());
  EXPECT_EQ(copy.AlignmentHorizontal(), TAlignment::taCenter);
  EXPECT_EQ(copy.AlignmentVertical(), TVerticalAlignment::taAlignBottom);
  EXPECT_EQ(copy.ScaleFactor(), 1.5);
  EXPECT_EQ(copy.ScriptSize(), 9);
  EXPECT_EQ(copy.ScriptScriptSize(), 7);
  EXPECT_TRUE(copy.ShowDebugRect());
  EXPECT_EQ(copy.SymbolFont(), courier);
  EXPECT_EQ(copy.TextFont(), courier);
}

TEST(TEquationSettings, StartsWithTheDefaultFontsWhoseColourIsNoPartOfBeingDefault) {
  const TEquationSettings settings;
  EXPECT_EQ(settings.SymbolFont(), GetDefaultSymbolFont());
  // Text and symbols start from the same default font; there is no separate default for text.
  EXPECT_EQ(settings.TextFont(), GetDefaultSymbolFont());
  EXPECT_EQ(GetDefaultSymbolFont().Name, "Times New Roman");
  EXPECT_EQ(GetDefaultSymbolFont().Size, 10);
  EXPECT_EQ(settings.ScaleFactor(), 1.0);
  EXPECT_EQ(settings.ScriptSize(), 0);
  EXPECT_EQ(settings.AlignmentHorizontal(), TAlignment::taLeftJustify);
  EXPECT_EQ(settings.AlignmentVertical(), TVerticalAlignment::taAlignTop);

  TEquationFont font = GetDefaultSymbolFont();
  // A missing font counts as the default one.
  EXPECT_TRUE(IsDefaultFont(nullptr));
  EXPECT_TRUE(IsDefaultFont(&font));
  // The colour alone may change and the font still counts as default; the cases below show that
  // each other field matters.
  font.Color = 0xFFFF0000;
  EXPECT_TRUE(IsDefaultFont(&font));
  struct TCase {
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*Change)(TEquationFont&);
  };
  const TCase changes[] = {{[](TEquationFont& f) { f.Name = "Arial"; }},
                           {[](TEquationFont& f) { f.Size = 11; }},
                           {[](TEquationFont& f) { f.Bold = true; }},
                           {[](TEquationFont& f) { f.Italic = true; }},
                           {[](TEquationFont& f) { f.Underline = true; }}};
  for (const TCase& c : changes) {
    // Every case starts from a fresh default font, so exactly one field differs and a failure
    // points to that field.
    TEquationFont changed = GetDefaultSymbolFont();
    c.Change(changed);
    EXPECT_FALSE(IsDefaultFont(&changed));
  }
}

// A unit in a text argument keeps its superscript digit ("in²" would print as "in^2"); outside it
// the digit is an exponent, also after the text's closing brace, and in either spelling of the command.
TEST(TEquationSettings, KeepsTheSuperscriptDigitsOfATextArgument) {
  // The third case nests braces: the digit after the inner closing brace still belongs to the
  // text, so protection runs to the matching brace. In the last two nothing is protected, because
  // \Text is never closed and \Tex is a different command.
  const std::pair<const char*, const char*> cCases[] = {
      {"A_{Nc} \\Quad \\Text{[in\u00B2]}", "A_{Nc} \\Quad \\Text{[in\u00B2]}"},
      {"\\text{m\u00B3} x\u00B2", "\\text{m\u00B3} x^2"},
      {"\\Text{{a}\u00B2} b\u00B3", "\\Text{{a}\u00B2} b^3"},
      {"\\Text{open\u00B2", "\\Text{open^2"},
      {"\\Tex x\u00B2", "\\Tex x^2"}};
  for (const auto& [formula, stored] : cCases) {
    TEquationSettings settings;
    settings.SetFormula(formula);
    // The formula is printed on failure, because all cases share this one check.
    EXPECT_EQ(settings.Formula(), stored) << formula;
  }
}

}  // namespace
}  // namespace equations
