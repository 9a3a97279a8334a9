// The rewrites before the parse: the standard preprocessor (Greek names, "*" and "-") and the loose
// syntax ("/", parentheses, escaped braces), with \text protected from both.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "report/equations/equation_errors.h"
#include "report/equations/equation_preprocessor.h"

namespace equations {
namespace {

struct TRewriteCase {
  const char* Formula;
  const char* Expected;
};

TEST(TStandardPreprocessor, WritesGreekNamesAndMathematicalSigns) {
  const TStandardPreprocessor preprocessor;
  const TRewriteCase cases[] = {
      {"2*a - b", "2\u2219a \u2212 b"},
      {"\\*\\-", "\\*\\-"},  // after a backslash nothing is replaced
      {"\\alpha_n", "\u03B1_n"},
      {"\\Alpha", "\\Alpha"},  // no such name: the names are case-sensitive
      {"\\varepsilon \\epsilon", "\u03B5 \u03F5"},
      {"\\Gamma\\gamma", "\u0393\u03B3"},
      {"\\pin", "\u03C0n"},  // also inside a longer word
      {"\\vartheta\\theta\\varpi\\varrho\\varsigma\\varphi\\phi",
       "\u03D1\u03B8\u03D6\u03F1\u03C2\u03C6\u03D5"},
      {"\\\\alpha", "\\\\alpha"},  // a backslash before the name's backslash
      {"\\text{a-b} x-y", "\\text{a-b} x\u2212y"},
      {"", ""},
  };
  for (const TRewriteCase& c : cases) EXPECT_EQ(preprocessor.Preprocess(c.Formula), c.Expected) << c.Formula;
  EXPECT_EQ(preprocessor.SimpleReplaceList().size(), 43u);
  EXPECT_TRUE(preprocessor.RegexReplaceList().empty());
}

TEST(TLooseSyntaxPreprocessor, WritesFractionsAndStretchingDelimiters) {
  const TLooseSyntaxPreprocessor preprocessor;
  const TRewriteCase cases[] = {
      {"a/b", "a\\overb"},
      {"f(x)", "f\\left (x\\right )"},
      {"f (x )", "f\\left (x\\right )"},  // blanks before a delimiter go with it
      {"\\left(x\\right)", "\\left(x\\right)"},
      // The look-behind is tried where the blanks start: after "\left " the parenthesis itself is
      // preceded by a blank, so it is stretched again.
      {"\\left (x", "\\left \\left (x"},
      {"\\{a\\}", "\\left \\{a\\right \\}"},
      {"\\\\{a\\\\}", "\\{a\\}"},  // a doubled backslash before a brace leaves a plain brace
      {"\\(", "\\("},
      {"{N_{ua} / \u03A6 N_a}", "{N_{ua} \\over \u03A6 N_a}"},
      {"\\Text{a/(b)} (c)", "\\Text{a/(b)}\\left (c\\right )"},
      {"\\text{a}", "\\text{a}"},
      {"", ""},
  };
  for (const TRewriteCase& c : cases) EXPECT_EQ(preprocessor.Preprocess(c.Formula), c.Expected) << c.Formula;
}

TEST(PreprocessFormula, RunsTheLooseSyntaxOnlyWithoutStrictSyntax) {
  EXPECT_EQ(PreprocessFormula("{N_{ua} / \u03A6 N_a}", false), "{N_{ua} \\over \u03A6 N_a}");
  EXPECT_EQ(PreprocessFormula("{N_{ua} / \u03A6 N_a}", true), "{N_{ua} / \u03A6 N_a}");
  EXPECT_EQ(PreprocessFormula("\\Text{a-b/c} x-y", false), "\\Text{a-b/c} x\u2212y");
  // A \text without its closing brace protects nothing.
  EXPECT_EQ(PreprocessFormula("\\text{a-b", true), "\\text{a\u2212b");
  // Protected up to the first closing brace only, as the parse reads it.
  EXPECT_EQ(PreprocessFormula("\\text{a}-\\text{b}-c", true), "\\text{a}\u2212\\text{b}\u2212c");
}

// The loose-syntax lists compiled exactly as listed, without the linear form of the blank runs.
class TListedLoosePreprocessor : public TEquationPreprocessor {
 public:
  TListedLoosePreprocessor()
      : TEquationPreprocessor(TLooseSyntaxPreprocessor().SimpleReplaceList(),
                              TLooseSyntaxPreprocessor().RegexReplaceList(), false) {}
};

TEST(TLooseSyntaxPreprocessor, RewritesAsTheListedPatternsDo) {
  const TLooseSyntaxPreprocessor linear;
  const TListedLoosePreprocessor listed;
  const char* const pieces[] = {" ",      "  ",      "\t",   "(", ")", "\\",      "{",   "}",
                                "\\left", "\\right", "left", "a", "/", "\\text{", "\\{", "\\}"};
  std::mt19937 random(20261218);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(1, 14);
  for (int i = 0; i < 20000; ++i) {
    std::string formula;
    for (int k = length(random); k > 0; --k) formula += pieces[piece(random)];
    ASSERT_EQ(linear.Preprocess(formula), listed.Preprocess(formula)) << formula;
  }
}

TEST(TEquationPreprocessor, RefusesTextThatIsNotUtf8) {
  EXPECT_THROW(TStandardPreprocessor().Preprocess("a\xFF"), EFormulaRefused);
}

}  // namespace
}  // namespace equations
