// Tests of the built-in words of the expression parser: what each computes, their precedences, and how
// faults (huge factorials, integer division by zero, values outside the integer range) come out.
#include "foundation/expr_builtin_words.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/expression_parser.h"

namespace foundation {
namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Inf = std::numeric_limits<double>::infinity();

struct TFormulaCase {
  const char* Text;
  double Expected;
};

// The catalogue's separators: "," decimal, ";" between arguments.
double EvaluateComma(const std::string& aText) {
  TExpressionParser parser;
  TFormatSettings settings = parser.FormatSettings();
  settings.DecimalSeparator = U',';
  settings.ThousandSeparator = U'.';
  parser.SetFormatSettings(settings);
  parser.SetArgSeparator(';');
  return parser.Evaluate(aText);
}

TEST(TBuiltInWords, ComputeTheirValues) {
  const TFormulaCase cases[] = {
      {"5!", 120},
      {"0!", 1},
      {"(-3)!", 1},
      {"2,6!", 6},
      {"10%", 0.1},
      {"7 div 2", 3},
      {"-7 div 2", -3},
      {"7 mod -2", 1},
      {"-7 mod 2", -1},
      {"round(2,5)", 2},
      {"round(3,5)", 4},
      {"round(-2,5)", -2},
      {"trunc(-2,7)", -2},  // ties to even
      {"1 = 1,0000000001", 0},
      {"0,1+0,2 = 0,3", 0},
      {"2 = 2", 1},
      {"1 <> 2", 1},
      {"2 <> 2", 0},
      {"2 > 1", 1},
      {"2 >= 2", 1},
      {"2 <= 1", 0},
      {"1 < 2", 1},
      {"3 in 3", 1},
      {"max(2;2)", 2},
      {"max4(1;7;3;7)", 7},
      {"min(3;1)", 1},
      {"max3(1;9;4)", 9},
      {"max5(1;2;3;4;5)", 5},
      {"interpol(5;0;0;10;100)", 50},
      {"interpol(20;0;0;10;100)", 200},
      {"logn(2;8)", 3},
      {"arctan2(1;0)", Pi / 2},
      {"pow(2;10)", 1024},
      {"power(2;0,5)", std::sqrt(2.0)},
      {"intpower(2;-2)", 0.25},
      {"intpower(2;2,6)", 8},  // exponent rounds to 3
      {"if(1>2;10;20)", 20},
      {"if(1<2;10;20)", 10},
      {"3 and 5", 1},
      {"3 or 4", 7},
      {"1 xor 1", 0},
      {"6 xor 3", 5},
      {"not 1>2", 1},
      {"not 1 or 1", 1},
      {"not 0", 1},
      {"not not 1", 1},
      {"2^0,5", std::sqrt(2.0)},
      {"2^3", 8},
      {"(-2)^3", -8},
      {"2^10/4", 256},
      {"sqr(3)", 9},
      {"sqrt(16)", 4},
      {"abs(-2,5)", 2.5},
      {"exp(0)", 1},
      {"ln(exp(2))", 2},
      {"log10(1000)", 3},
      {"sin(pi/2)", 1},
      {"cos(0)", 1},
      {"tan(0)", 0},
      {"arcsin(1)", Pi / 2},
      {"arccos(1)", 0},
      {"sinh(0)", 0},
      {"cosh(0)", 1},
      {"tanh(0)", 0},
      {"arcsinh(0)", 0},
      {"arccosh(1)", 0},
      {"arctanh(0)", 0},
      {"degtorad(180)", Pi},
      {"radtodeg(pi)", 180},
      {"pi", Pi},
      {"PI*2", 2 * Pi},
      {"randg(5;0)", 5},  // no spread: always the mean
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(EvaluateComma(c.Text), c.Expected) << c.Text;
}

TEST(TBuiltInWords, BindAccordingToTheirPrecedence) {
  const TFormulaCase cases[] = {
      {"1+2*3^2", 19},         // ^ before * before +
      {"2*3 mod 4", 2},        // * and mod share a level, left to right: 6 mod 4
      {"1+2 = 3", 1},          // + before =
      {"1 < 2 and 3 > 2", 1},  // comparisons before and
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(EvaluateComma(c.Text), c.Expected) << c.Text;
  // The sign and "!" share a level: the sign takes 3 alone, then "!" takes -3, so (-3)! = 1.
  EXPECT_DOUBLE_EQ(EvaluateComma("-3!"), 1);
}

TEST(TBuiltInWords, ChooseIntegerPowerOnlyForLiteralsWithoutDecimalSeparator) {
  TExpressionParser parser;
  parser.SetFormatSettings(TFormatSettings::Invariant());
  parser.SetOptimize(false);
  EXPECT_DOUBLE_EQ(parser.Evaluate("2^3"), 8);
  EXPECT_DOUBLE_EQ(parser.Evaluate("2^0.5"), std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(parser.Evaluate("2^1e1"), 1024);  // a literal without decimal separator
  // The integer power rounds its exponent; a literal with a decimal separator keeps the real power.
  EXPECT_DOUBLE_EQ(parser.Evaluate("intpower(2;2.6)"), 8);
  EXPECT_DOUBLE_EQ(parser.Evaluate("2^2.6"), std::pow(2.0, 2.6));
}

TEST(TBuiltInWords, EvaluateEveryArgumentOfIf) {
  TExpressionParser parser;
  double x = 1;
  parser.DefineVariable("x", &x);
  // Both branches run: the assignment in the branch not taken still happens.
  EXPECT_DOUBLE_EQ(parser.Evaluate("if(1>2;10;x:=5)"), 5);
  x = 1;
  EXPECT_DOUBLE_EQ(parser.Evaluate("if(1<2;10;x:=7)"), 10);
  EXPECT_DOUBLE_EQ(x, 7);
}

TEST(TBuiltInWords, GiveInfinityForFactorialsBeyondTheDoubleRangeWithoutLooping) {
  const auto start = std::chrono::steady_clock::now();
  TExpressionParser parser;
  double n = 1e9;
  parser.DefineVariable("n", &n);
  EXPECT_EQ(parser.Evaluate("1e9!"), Inf);
  EXPECT_EQ(parser.Evaluate("n!"), Inf);
  EXPECT_EQ(parser.Evaluate("1e300!"), Inf);
  EXPECT_EQ(parser.Evaluate("171!"), Inf);
  EXPECT_TRUE(std::isfinite(parser.Evaluate("170!")));
  EXPECT_DOUBLE_EQ(parser.Evaluate("170!/169!"), 170);
  EXPECT_TRUE(std::isnan(parser.Evaluate("(0/0)!")));
  EXPECT_DOUBLE_EQ(parser.Evaluate("(-1e300)!"), 1);
  // Not a timing test: a loop over 10^9 factors would make this case run for seconds or longer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(TBuiltInWords, RaiseDivisionByZeroForDivAndMod) {
  const char* const texts[] = {"7 div 0", "7 mod 0", "7 div 0,4", "7 mod -0,5"};  // 0.4 and -0.5 round to 0
  for (const char* text : texts) {
    try {
      EvaluateComma(text);
      ADD_FAILURE() << text << ": no error";
    } catch (const EParserDivByZero& e) {
      EXPECT_STREQ(e.what(), "Division by zero") << text;
    }
  }
  // With a variable divisor the error comes at evaluation, and the parser stays usable.
  TExpressionParser parser;
  double d = 0;
  parser.DefineVariable("d", &d);
  const int index = parser.AddExpression("7 div d");
  EXPECT_THROW(parser.GetResults(index), EParserDivByZero);
  d = 2;
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 3);
}

TEST(TBuiltInWords, GiveNaNForIntegerWordsOutsideTheIntegerRange) {
  TExpressionParser parser;
  EXPECT_TRUE(std::isnan(parser.Evaluate("1e300 div 2")));
  EXPECT_TRUE(std::isnan(parser.Evaluate("(0/0) mod 2")));
  EXPECT_TRUE(std::isnan(parser.Evaluate("1e20 or 1")));
  EXPECT_TRUE(std::isnan(parser.Evaluate("not (0/0)")));
  EXPECT_TRUE(std::isnan(parser.Evaluate("if(0/0;1;2)")));
  EXPECT_DOUBLE_EQ(parser.Evaluate("round(1e300)"), 1e300);
  EXPECT_TRUE(std::isnan(parser.Evaluate("round(0/0)")));
  EXPECT_EQ(parser.Evaluate("intpower(2;1e10)"), Inf);
  EXPECT_EQ(parser.Evaluate("intpower(2;-1e10)"), 0);
  // -2^63 div -1 is 2^63, one beyond the 64-bit range.
  EXPECT_DOUBLE_EQ(parser.Evaluate("(-9223372036854775808) div (-1)"), 9223372036854775808.0);
}

TEST(TBuiltInWords, TreatAnyNonZeroConditionAsTrue) {
  TExpressionParser parser;
  EXPECT_DOUBLE_EQ(parser.Evaluate("if(2;10;20)"), 10);
  EXPECT_DOUBLE_EQ(parser.Evaluate("if(0.4;10;20)"), 20);  // rounds to 0
  EXPECT_DOUBLE_EQ(parser.Evaluate("not 5"), 0);
}

TEST(TBuiltInWords, DrawRandomNumbersInTheUnitInterval) {
  TExpressionParser parser;
  const int index = parser.AddExpression("random");
  for (int i = 0; i < 100; ++i) {
    const double value = parser.GetResults(index);
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 1.0);
  }
}

TEST(TryRoundToInt64, RoundsTiesToEvenAndRefusesWhatDoesNotFit) {
  struct {
    double Value;
    long long Expected;
  } const cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {-2.6, -3}};
  for (const auto& c : cases) {
    long long result = 99;
    EXPECT_TRUE(TryRoundToInt64(c.Value, result)) << c.Value;
    EXPECT_EQ(result, c.Expected) << c.Value;
  }
  long long result = 0;
  EXPECT_FALSE(TryRoundToInt64(std::nan(""), result));
  EXPECT_FALSE(TryRoundToInt64(9.3e18, result));
  EXPECT_FALSE(TryRoundToInt64(-Inf, result));
}

}  // namespace
}  // namespace foundation
