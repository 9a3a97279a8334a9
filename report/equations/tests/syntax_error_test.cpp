// How a formula fails: the syntax error's position, parsed and unparsed text and message, the tree left
// behind, and the bounds on nesting and length that keep a hostile formula from exhausting the stack or
// the time of the report.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "report/equations/equation_errors.h"
#include "report/equations/tests/token_dump.h"

namespace equations {
namespace {

struct TErrorCase {
  const char* Formula;
  bool Strict;
  int Position;
  const char* Parsed;
  const char* Unparsed;
};

TEST(ESyntaxError, NamesThePositionWithinTheFailingTokensInput) {
  const TErrorCase cases[] = {
      {"}", false, 1, "", "}"},  // a closer with no open group
      {"a b )", true, 5, "a b ", ")"},
      {"{a}]", false, 4, "{a}", "]"},
      {"a\\", false, 2, "a", "\\"},        // a lone backslash at the end
      {"x = 5!", false, 6, "x = 5", "!"},  // characters outside every class
      {"?", false, 1, "", "?"},
      {"&", false, 1, "", "&"},
      {"#", false, 1, "", "#"},
      {"$", false, 1, "", "$"},
      {"\u00B0", false, 1, "", "\u00B0"},
      {"a \u2013 b", false, 3, "a ", "\u2013 b"},  // the en dash
      {"\"", false, 1, "", "\""},
      {"\u03B1\u03B2}", false, 3, "\u03B1\u03B2", "}"},  // characters, not bytes
      // Raised by the group whose loop failed: its own trimmed input, not the whole formula. \Right does
      // not end \left (closers are matched as written), so \R is an escaped R and ")" finds no class.
      {"\\left(a\\Right)", true, 8, "a\\Right", ")"},
      {"x^}", false, 1, "", "}"},  // the exponent's input
  };
  for (const TErrorCase& c : cases) {
    try {
      ParseEquation(c.Formula, c.Strict);
      ADD_FAILURE() << c.Formula << " parsed";
    } catch (const ESyntaxError& e) {
      EXPECT_EQ(e.Position(), c.Position) << c.Formula;
      EXPECT_EQ(e.ParsedText(), c.Parsed) << c.Formula;
      EXPECT_EQ(e.UnparsedText(), c.Unparsed) << c.Formula;
    }
  }
}

TEST(ESyntaxError, SaysWhereTheParseStoppedInItsMessage) {
  try {
    ParseEquation("\\left(a\\Right)", true);
    FAIL();
  } catch (const ESyntaxError& e) {
    EXPECT_STREQ(e.what(),
                 "Parsing: Error: Syntax Error at Position 8 (marked with \u21D2): a\\Right \u21D2)");
  }
}

TEST(ESyntaxError, LeavesTheTokensBeforeTheFailureWithoutAutomaticSpaces) {
  TEquationSettings settings;
  const auto root = TRootToken::CreateRootnode(settings);
  EXPECT_THROW(root->OwnSettings().SetFormula("a b }"), ESyntaxError);
  EXPECT_EQ(root->OwnSettings().Formula(), "a b }");
  EXPECT_EQ(DumpTokens(*root), "Root(Char[a] Char[b])");
  EXPECT_THROW(root->OwnSettings().SetFormula("a {b c} ?"), ESyntaxError);
  EXPECT_EQ(DumpTokens(*root), "Root(Char[a] Arg(Char[b] Char[c])[}])");  // no spaces at any level
  root->OwnSettings().SetFormula("a b");  // the tree is whole again after a good formula
  EXPECT_EQ(DumpTokens(*root), "Root(Char[a] Sp3 Char[b])");
}

std::string Repeat(const std::string& aText, int aCount) {
  std::string result;
  for (int i = 0; i < aCount; ++i) result += aText;
  return result;
}

// aFront, aBlanks blanks, aBack (built in place: GCC 12 misreads the bounds of a chain of string +).
std::string Blanks(const std::string& aFront, std::size_t aBlanks, const std::string& aBack) {
  std::string result = aFront;
  result.append(aBlanks, ' ');
  result.append(aBack);
  return result;
}

TEST(EFormulaTooDeep, StopsANestingBeyondTheBoundAtTheTokenThatWouldCrossIt) {
  // The root is level 0, so the 256th brace lies at level 256 and the 257th would lie below the bound.
  try {
    ParseEquation(Repeat("{", 10000) + "a" + Repeat("}", 10000));
    FAIL();
  } catch (const EFormulaTooDeep& e) {
    EXPECT_EQ(e.Position(), cMaxNestingDepth + 1);
    EXPECT_EQ(e.ParsedText(), Repeat("{", cMaxNestingDepth));
  }
  EXPECT_NO_THROW(ParseEquation(Repeat("{", cMaxNestingDepth - 1) + "a" + Repeat("}", cMaxNestingDepth - 1)));
}

TEST(EFormulaTooDeep, CoversEveryWayATreeGrowsDeep) {
  const std::string deep[] = {
      Repeat("(", 10000),           // stretched parentheses (loose syntax)
      Repeat("x^{", 10000),         // scripts inside scripts
      "x" + Repeat("^a", 10000),    // a chain of scripts, each on the one before
      "x" + Repeat("_a^b", 10000),  // both chains at once
      Repeat("a/", 10000) + "b",    // fractions in the denominator
      // Parsed within the bound, then moved below it: a numerator by \over, a degree into its own token.
      Repeat("{", 255) + "a" + Repeat("}", 255) + "\\over b",
      "\\sqrt[" + Repeat("{", 253) + "a" + Repeat("}", 253) + "]{x}",
      Repeat("\\sqrt[", 10000),  // root degrees
      Repeat("\\frac{", 10000),
      Repeat("\\text{", 5000) + Repeat("{", 10000),
  };
  for (const std::string& formula : deep) {
    EXPECT_THROW(ParseEquation(formula), EFormulaTooDeep) << formula.substr(0, 20);
  }
}

TEST(EFormulaRefused, RefusesAFormulaTooLongOrNotUtf8BeforeParsingIt) {
  EXPECT_THROW(ParseEquation(std::string(1 << 20, 'a')), EFormulaRefused);
  EXPECT_THROW(ParseEquation(std::string(cMaxFormulaLength + 1, ' ')), EFormulaRefused);
  const char* const broken[] = {"a\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "x^\xFF"};
  for (const char* text : broken) EXPECT_THROW(ParseEquation(text), EFormulaRefused) << text;
  TEquationSettings settings;
  const auto root = TRootToken::CreateRootnode(settings);
  root->OwnSettings().SetFormula("a");
  EXPECT_THROW(root->OwnSettings().SetFormula(std::string(1 << 20, 'a')), EFormulaRefused);
  EXPECT_EQ(DumpTokens(*root), "Root()");
}

// The longest formulas accepted, in the shapes that would be quadratic if the parse copied the rest of
// the text per token, searched a child list per token, or rescanned an unclosed \text or a long run of
// blanks from every position. A quadratic parse of these takes minutes; a linear one well under a second.
TEST(TRootToken, ParsesTheLongestFormulasInLinearTime) {
  const std::size_t n = cMaxFormulaLength;
  const std::string shapes[] = {
      Repeat("a", static_cast<int>(n)),
      Repeat("a+", static_cast<int>(n / 2)),
      Repeat("x^2", static_cast<int>(n / 3)),
      Blanks("", n - 2, "a("),                     // a long run of blanks before a parenthesis
      Blanks("a", n - 3, "b("),                    // blanks that no parenthesis follows
      Repeat("\\text{", static_cast<int>(n / 6)),  // unclosed texts
      Repeat("\\left", static_cast<int>(n / 5)),
      Repeat("{a}", static_cast<int>(n / 3)),
      Repeat("\\alpha-", static_cast<int>(n / 7)),
  };
  for (const std::string& formula : shapes) {
    const auto start = std::chrono::steady_clock::now();
    try {
      ParseEquation(formula);
    } catch (const EEquationError&) {
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0) << formula.substr(0, 20);
  }
}

}  // namespace
}  // namespace equations
