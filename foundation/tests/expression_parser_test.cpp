// Tests of the expression parser: the engine (tokenizing, rewriting, tree, folding, cache, rebinding)
// and how the catalogue uses it. Built-in words have their own file.
#include "foundation/expression_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace foundation {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The set-up of the catalogue's callers: "," decimal, "." thousands, ";" between arguments.
void SetupCatalogueParser(TExpressionParser& aParser) {
  TFormatSettings settings = aParser.FormatSettings();
  settings.DecimalSeparator = U',';
  settings.ThousandSeparator = U'.';
  aParser.SetFormatSettings(settings);
  aParser.SetArgSeparator(';');
}

void SetupPointParser(TExpressionParser& aParser) {
  TFormatSettings settings = aParser.FormatSettings();
  settings.DecimalSeparator = U'.';
  settings.ThousandSeparator = U',';
  aParser.SetFormatSettings(settings);
}

std::string MessageOf(TExpressionParser& aParser, const std::string& aText) {
  try {
    aParser.AddExpression(aText);
  } catch (const EParserError& e) {
    return e.what();
  }
  return "(no error)";
}

struct TFormulaCase {
  const char* Text;
  double Expected;
};

TEST(TExpressionParser, EvaluatesPrecedenceSignsAndPostfixOperators) {
  const TFormulaCase cases[] = {
      {"2+3*4", 14}, {"(2+3)*4", 20}, {"10-2-3", 5}, {"2^3^2", 64},  // powers associate from the left
      {"-2^2", 4},   {"2^-2", 0.25},  {"2*-3", -6},  {"--3", 3},        {"2*-+-3", 6}, {"5!+1", 121},
      {"2*5!", 240}, {"50%*2", 1},    {"$ff", 255},  {"((7))", 7},      {"2 + 3", 5},  {"2\t*\t3", 6},
      {" 4 ", 4},    {"-(2+3)", -5},  {"10/4", 2.5}, {"2*(3+4)*5", 70},  // 2*7*5
  };
  for (const auto& c : cases) {
    TExpressionParser parser;
    SetupPointParser(parser);
    EXPECT_DOUBLE_EQ(parser.Evaluate(c.Text), c.Expected) << c.Text;
  }
}

TEST(TExpressionParser, ReadsDecimalCommaAndSemicolonArguments) {
  const TFormulaCase cases[] = {
      {"max(1,5;2)*2", 4},       {"1,5e1", 15},   {",5+1", 1.5},      {"2,6!", 6},  // 2.6 rounds to 3
      {"2^0,5", std::sqrt(2.0)}, {"min(3;1)", 1}, {"1,5e-1*10", 1.5},
  };
  for (const auto& c : cases) {
    TExpressionParser parser;
    SetupCatalogueParser(parser);
    EXPECT_DOUBLE_EQ(parser.Evaluate(c.Text), c.Expected) << c.Text;
  }
}

TEST(TExpressionParser, EvaluatesCatalogueFormulasOverBoundVariables) {
  // Minimum edge distance of an anchor: max(1.5 * hef, 100).
  TExpressionParser parser;
  SetupCatalogueParser(parser);
  double hef = 50;
  double d0 = 10;
  parser.DefineVariable("hef", &hef);
  parser.DefineVariable("d0", &d0);
  const int index = parser.AddExpression("max(1,5*hef;100)");
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 100);  // 1.5 * 50 = 75 < 100
  hef = 80;
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 120);  // 1.5 * 80 = 120, without compiling again
  EXPECT_EQ(parser.AddExpression("max(1,5*hef;100)"), index);

  EXPECT_DOUBLE_EQ(parser.Evaluate("6*d0"), 60);
  hef = 30;
  EXPECT_DOUBLE_EQ(parser.Evaluate("3*hef"), 90);
  EXPECT_DOUBLE_EQ(parser.Evaluate("1,5*hef"), 45);
  EXPECT_DOUBLE_EQ(parser.Evaluate("0"), 0);
  EXPECT_TRUE(std::isnan(parser.Evaluate("2*h1")));  // a name the caller did not bind
}

TEST(TExpressionParser, EvaluatesEuropeanFormulasWithDecimalPoint) {
  TExpressionParser parser;
  SetupPointParser(parser);
  double hef = 100, h1 = 120, d0 = 12, dO = 14, d = 10;
  parser.DefineVariable("hef", &hef);
  parser.DefineVariable("h1", &h1);
  parser.DefineVariable("d0", &d0);
  parser.DefineVariable("do", &dO);
  parser.DefineVariable("d", &d);
  EXPECT_DOUBLE_EQ(parser.Evaluate("max(2*hef;h1+2.5*d0)"), 200);  // max(200, 120 + 30)
  EXPECT_DOUBLE_EQ(parser.Evaluate("do+d"), 24);
}

TEST(TExpressionParser, TreatsEmptyTextAsNoExpression) {
  TExpressionParser parser;
  EXPECT_EQ(parser.CurrentIndex(), 0);  // before anything was added
  EXPECT_EQ(parser.AddExpression(""), -1);
  EXPECT_EQ(parser.CurrentIndex(), -1);
  EXPECT_TRUE(std::isnan(parser.Evaluate("")));
  EXPECT_TRUE(std::isnan(parser.GetResults(-1)));
  EXPECT_EQ(parser.GetExprSize(-1), 0);
  EXPECT_TRUE(std::isnan(parser.EvaluateCurrent()));
}

TEST(TExpressionParser, CachesTextsIgnoringLetterCase) {
  TExpressionParser parser;
  const int first = parser.AddExpression("1+X");
  const int second = parser.AddExpression("2*3");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(parser.AddExpression("1+x"), first);
  EXPECT_EQ(parser.CurrentIndex(), first);
  EXPECT_EQ(parser.GetExpression(first), "1+X");
  EXPECT_DOUBLE_EQ(parser.GetResults(second), 6);
  EXPECT_THROW(parser.GetResults(2), EListError);
  EXPECT_THROW(parser.GetExpression(2), EListError);
}

TEST(TExpressionParser, FreesTheConstantsOfClearedExpressions) {
  TExpressionParser parser;
  SetupPointParser(parser);
  double hef = 80;
  parser.DefineVariable("hef", &hef);
  for (int i = 0; i < 100; ++i) {
    EXPECT_DOUBLE_EQ(parser.Evaluate("max(1.5*hef;100)+('a' = 'a')"), 121);  // max(120, 100) + 1
    EXPECT_GT(parser.Constants().Count(), 0);
    parser.ClearExpressions();
    EXPECT_EQ(parser.Constants().Count(), 0);  // a long-lived parser does not grow
  }
}

TEST(TExpressionParser, GeneratesUnknownNamesAndBindsThemLater) {
  TExpressionParser parser;
  const int index = parser.AddExpression("x+1");
  EXPECT_TRUE(std::isnan(parser.GetResults(index)));
  std::vector<TGeneratedVariable*> generated;
  parser.GetGeneratedVars(generated);
  ASSERT_EQ(generated.size(), 1U);
  EXPECT_EQ(generated[0]->Name(), "x");
  generated[0]->Value = 4;  // the caller may set a generated variable between evaluations
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 5);

  double x = 2;
  parser.DefineVariable("x", &x);
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 3);  // the compiled entry now reads the caller's Double
  x = 10;
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 11);
  parser.GetGeneratedVars(generated);
  EXPECT_TRUE(generated.empty());
}

TEST(TExpressionParser, ReportsSyntaxErrorsWithTheirMessages) {
  struct {
    const char* Text;
    const char* Message;
  } const cases[] = {
      {"sin(1;2)", "Syntax error: function or operand has invalid number of arguments"},
      {"1+", "Syntax error: function or operand has invalid number of arguments"},
      {"foo(1)", "foo is an unknown function"},
      {"2 3", "2 two space limited variables/constants"},
      {"(1)(2)", "Missing operand between )("},
      {"(1)2", "Missing operand between ) and constant/variable"},
      {"2(1)", "Missing operand between constant/variable and ("},
      {"(1", "Unequal brackets"},
      {")1(", "Unequal brackets"},
      {"sin()", "Empty brackets ()"},
      {"2*(", "Unequal brackets"},
      {"1;2", "Syntax error in expression 1;2"},
      {"'a' + 'b'", "+ is not a valid string operand"},
      {"'abc'", "'abc' is not a valid numeric operand"},
      {"'abc'*2", "'abc' is not a valid numeric operand"},
  };
  for (const auto& c : cases) {
    TExpressionParser parser;
    EXPECT_EQ(MessageOf(parser, c.Text), c.Message) << c.Text;
  }
}

TEST(TExpressionParser, RejectsTextsWithoutAnOperandWhereOneIsNeeded) {
  // Blank text, a function without its bracket, two calls side by side, a separator alone, empty argument.
  const char* const texts[] = {"   ", "sin 1", "sin(1) cos(2)", "2 sin(1)", ";", "sin", "max(1;)", "max(;2)"};
  for (const char* text : texts) {
    TExpressionParser parser;
    EXPECT_THROW(parser.AddExpression(text), EParserException) << text;
  }
}

TEST(TExpressionParser, RejectsMoreArgumentsThanTheRecordHasSlots) {
  for (const bool fullCheck : {true, false}) {
    TExpressionParser parser;
    parser.SetFullArgsCheck(fullCheck);
    EXPECT_EQ(MessageOf(parser, "max5(1;2;3;4;5;6)"),
              "Syntax error: function or operand has invalid number of arguments");
    EXPECT_EQ(MessageOf(parser, "max(1;2;3;4;5;6;7;8)"),
              "Syntax error: function or operand has invalid number of arguments");
  }
  TExpressionParser parser;
  EXPECT_EQ(MessageOf(parser, "max3(1;2;3)"), "(no error)");
  EXPECT_THROW(parser.DefineFunction(
                   "six", [](TExpressionRec*) {}, 6),
               EParserException);
}

TEST(TExpressionParser, IgnoresSurplusArgumentsWithoutFullCheck) {
  TExpressionParser parser;
  parser.SetFullArgsCheck(false);
  EXPECT_DOUBLE_EQ(parser.Evaluate("max(1;5;9)"), 5);         // the third argument is dropped
  EXPECT_THROW(parser.Evaluate("max(1)"), EParserException);  // a missing one still fails
}

TEST(TExpressionParser, KeepsTheCacheAfterAFailedCompilation) {
  TExpressionParser parser;
  const int index = parser.AddExpression("1+2");
  EXPECT_THROW(parser.AddExpression("(1"), EParserException);  // fails before the tree is built
  EXPECT_EQ(parser.CurrentIndex(), index);
  EXPECT_DOUBLE_EQ(parser.EvaluateCurrent(), 3);
  EXPECT_THROW(parser.AddExpression("1+"), EParserException);  // fails in the argument check
  EXPECT_TRUE(std::isnan(parser.EvaluateCurrent()));
  EXPECT_THROW(parser.GetResults(1), EListError);
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 3);
}

TEST(TExpressionParser, ComparesStringsAfterLowerCasingTheText) {
  const TFormulaCase cases[] = {
      {"'ABC' = 'abc'", 1}, {"'b' in 'a,b,c'", 1}, {"'d' in 'a,b,c'", 0}, {"'b' > 'a'", 1},
      {"'a' >= 'b'", 0},    {"'a' <= 'a'", 1},     {"'a' < 'b'", 1},      {"('x' = 'x')*5", 5},
  };
  for (const auto& c : cases) {
    TExpressionParser parser;
    EXPECT_DOUBLE_EQ(parser.Evaluate(c.Text), c.Expected) << c.Text;
  }
  TExpressionParser parser;
  std::string value = "Steel";
  parser.DefineStringVariable("mat", &value);
  const int index = parser.AddExpression("mat = 'steel'");
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 0);  // the variable keeps its letter case
  value = "steel";
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 1);
  value = "'steel'";  // enclosing quotes of the caller's string are dropped
  EXPECT_TRUE(parser.GetAsBoolean(index));
}

// Sets the process-wide number format for one test and puts the previous one back.
class TProcessFormatGuard {
 public:
  explicit TProcessFormatGuard(const TFormatSettings& aSettings) : FSaved(foundation::FormatSettings()) {
    foundation::FormatSettings() = aSettings;
  }
  ~TProcessFormatGuard() { foundation::FormatSettings() = FSaved; }

 private:
  TFormatSettings FSaved;
};

TEST(TExpressionParser, GivesResultsAsBooleanStringAndHexadecimal) {
  TProcessFormatGuard guard(TFormatSettings::Invariant());
  TExpressionParser parser;
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("1<2")), "True");
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("1>2")), "False");
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("1/3")), "0.3333333333");
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("2*3")), "6");
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("1e20")), "1E20");  // the program's general format
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("0/0")), "NAN");
  EXPECT_TRUE(parser.GetAsBoolean(parser.AddExpression("1<2")));
  EXPECT_FALSE(parser.GetAsBoolean(parser.AddExpression("'a' = 'b'")));
  EXPECT_EQ(MessageOf(parser, "1+1"), "(no error)");
  EXPECT_THROW(parser.GetAsBoolean(parser.AddExpression("1+1")), EParserException);
  EXPECT_EQ(parser.GetAsHexadecimal(parser.AddExpression("$ff")), "$FF");
  EXPECT_EQ(parser.GetAsHexadecimal(parser.AddExpression("-1")), "$FFFFFFFFFFFFFFFF");
  EXPECT_THROW(parser.GetAsHexadecimal(parser.AddExpression("1/0")), EParserConvertError);
  EXPECT_THROW(parser.GetAsString(100), EListError);
}

TEST(TExpressionParser, WritesResultTextsWithTheProcessDecimalSeparator) {
  TFormatSettings process = TFormatSettings::Invariant();
  process.DecimalSeparator = U',';
  TProcessFormatGuard guard(process);
  TExpressionParser parser;
  TFormatSettings own = parser.FormatSettings();
  EXPECT_EQ(own.DecimalSeparator, U',');  // a new parser starts from the process-wide settings
  own.DecimalSeparator = U'.';
  parser.SetFormatSettings(own);
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("2.5*3")), "7,5");  // not the parser's own separator
}

TEST(TExpressionParser, FoldsConstantPartsOnlyWhenOptimizing) {
  TExpressionParser parser;
  EXPECT_EQ(parser.GetExprSize(parser.AddExpression("2*3+x")), 1);  // 2*3 becomes the constant 6
  EXPECT_EQ(parser.GetExprSize(parser.AddExpression("random*2")), 2);
  EXPECT_EQ(parser.GetExprSize(parser.AddExpression("7")), 0);
  EXPECT_EQ(parser.GetExprSize(parser.AddExpression("sin(0)+cos(0)")), 0);
  TExpressionParser plain;
  plain.SetOptimize(false);
  EXPECT_EQ(plain.GetExprSize(plain.AddExpression("2*3+x")), 2);
  EXPECT_DOUBLE_EQ(plain.Evaluate("2*3+4"), 10);
}

// The words of the records, in evaluation order: without Optimize every operation stays a record, so a
// reader sees the assignment "pi:=3" that folding would hide in a constant; a text of one value is one.
TEST(TExpressionParser, ListsTheWordsOfTheRecordsInEvaluationOrder) {
  const auto names = [](const TExpressionParser& aParser, int aIndex) {
    std::vector<const TExprWord*> words;
    aParser.GetExprWords(aIndex, words);
    std::string text;
    for (const TExprWord* word : words) text += (text.empty() ? "" : " ") + word->Name();
    return text;
  };
  TExpressionParser plain;
  plain.SetOptimize(false);
  double x = 0;
  plain.DefineVariable("x", &x);
  EXPECT_EQ(names(plain, plain.AddExpression("x*2+random")), "* random +");
  EXPECT_EQ(names(plain, plain.AddExpression("1+(pi:=3)")), ":= +");
  EXPECT_EQ(names(plain, plain.AddExpression("x")), "x");
  EXPECT_EQ(names(plain, -1), "");
  TExpressionParser folding;
  EXPECT_EQ(names(folding, folding.AddExpression("1+(pi:=3)")), "");  // one unnamed constant
}

TEST(TExpressionParser, ReplacesWordsOfTheSameArgumentCountOnly) {
  TExpressionParser parser;
  double value = 1;
  try {
    parser.DefineVariable("sin", &value);
    FAIL() << "no error";
  } catch (const EParserException&) {
    FAIL() << "the general error class is expected";
  } catch (const EParserError& e) {
    EXPECT_STREQ(e.what(), "Cannot replace variable/function NFuntionArg doesn't match");
  }
  EXPECT_DOUBLE_EQ(parser.Evaluate("sin(0)"), 0);  // the table is unchanged

  const int index = parser.AddExpression("pi*2");
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 2 * 3.141592653589793);
  double myPi = 3;
  parser.DefineVariable("pi", &myPi);
  EXPECT_DOUBLE_EQ(parser.Evaluate("pi+1"), 4);
  EXPECT_DOUBLE_EQ(parser.GetResults(parser.AddExpression("pi*2")), 2 * 3.141592653589793);  // folded before
}

TEST(TExpressionParser, RebindsCompiledExpressionsToReplacedFunctions) {
  TExpressionParser parser;
  double x = 3;
  parser.DefineVariable("x", &x);
  parser.DefineFunction(
      "twice", [](TExpressionRec* r) { r->Res = 2 * *r->Args[0]; }, 1);
  const int index = parser.AddExpression("twice(x)+1");
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 7);
  parser.DefineFunction(
      "twice", [](TExpressionRec* r) { r->Res = 3 * *r->Args[0]; }, 1);
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 10);
  parser.ReplaceFunction("twice", std::make_unique<TFunction>(
                                      "half", [](TExpressionRec* r) { r->Res = *r->Args[0] / 2; }, 1));
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 2.5);
  EXPECT_DOUBLE_EQ(parser.Evaluate("half(8)"), 4);
  EXPECT_THROW(parser.Evaluate("twice(8)"), EParserException);  // "twice" is gone: an unknown function

  // A new name taken by a word of another argument count: nothing changes.
  EXPECT_THROW(parser.ReplaceFunction("half", std::make_unique<TFunction>(
                                                  "max", [](TExpressionRec* r) { r->Res = *r->Args[0]; }, 1)),
               EParserError);
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 2.5);
  EXPECT_DOUBLE_EQ(parser.Evaluate("max(0;3)+half(2)"), 4);
}

TEST(TExpressionParser, NeverReadsThroughWordsThatWereReplacedOrDropped) {
  {
    // A generated variable replaced by a string variable: the number it stood for becomes NaN.
    TExpressionParser parser;
    const int index = parser.AddExpression("x+1");
    std::string text = "abc";
    parser.DefineStringVariable("x", &text);
    EXPECT_TRUE(std::isnan(parser.GetResults(index)));
  }
  {
    // A function without arguments replaced by a variable: the record reads the variable.
    TExpressionParser parser;
    const int index = parser.AddExpression("random");
    double fixed = 0.25;
    parser.DefineVariable("random", &fixed);
    EXPECT_DOUBLE_EQ(parser.GetResults(index), 0.25);
  }
  {
    // A string comparison whose operand is replaced follows the new word.
    TExpressionParser parser;
    std::string first = "a";
    std::string second = "b";
    parser.DefineStringVariable("s", &first);
    const int index = parser.AddExpression("s = 'b'");
    parser.DefineStringVariable("s", &second);
    EXPECT_DOUBLE_EQ(parser.GetResults(index), 1);
  }
  {
    // Rebuilding the word table drops every compiled expression with the words it read.
    TExpressionParser parser;
    double x = 1;
    parser.DefineVariable("x", &x);
    const int index = parser.AddExpression("x*2");
    parser.SetArgSeparator(',');
    EXPECT_EQ(parser.CurrentIndex(), -1);
    EXPECT_TRUE(std::isnan(parser.EvaluateCurrent()));
    EXPECT_THROW(parser.GetResults(index), EListError);
    EXPECT_TRUE(std::isnan(parser.Evaluate("x*2")));  // x is unknown again
    EXPECT_DOUBLE_EQ(parser.Evaluate("max(1,2)"), 2);
  }
}

TEST(TExpressionParser, DefinesEveryNameInAutoDefineMode) {
  TExpressionParser parser(true);
  const int index = parser.AddExpression("a*b+sin(Pi/2)");
  EXPECT_TRUE(parser.Variables().ContainsKey("a"));
  EXPECT_TRUE(parser.Variables().ContainsKey("b"));
  EXPECT_FALSE(parser.Variables().ContainsKey("sin"));  // followed by "("
  EXPECT_FALSE(parser.Variables().ContainsKey("Pi"));
  parser.Variables().SetVariableValue("a", 2);
  parser.Variables().SetVariableValue("b", 3);
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 7);  // 2*3 + sin(pi/2)

  double c = 5;
  parser.DefineVariable("c", &c);  // recorded in Variables: writing the entry writes the caller's Double
  parser.Variables().SetVariableValue("c", 6);
  EXPECT_DOUBLE_EQ(c, 6);

  // Switching the mode off releases the entries, but compiled expressions keep reading valid storage.
  parser.SetAutoDefineVariables(false);
  EXPECT_EQ(parser.Variables().Count(), 0);
  EXPECT_DOUBLE_EQ(parser.GetResults(index), 7);
  EXPECT_DOUBLE_EQ(parser.Evaluate("a+b"), 5);

  parser.SetAutoDefineVariables(true);  // scans the cached texts again
  EXPECT_TRUE(parser.Variables().ContainsKey("a"));
  parser.ClearExpressions();
  EXPECT_EQ(parser.Variables().Count(), 0);
  parser.SetAutoDefineVariables(false);
  EXPECT_DOUBLE_EQ(parser.Evaluate("a-b"), 0);  // words bound to released entries stay readable
}

TEST(TExpressionParser, ReadsASignAfterANegationRunThatCancelsOut) {
  const TFormulaCase cases[] = {
      {"not not -3", -3},     // the two "not" cancel, what remains is -3
      {"(not not +2)*3", 6},  // +2 after the cancelled run, times 3
      {"1-not not 2", -1},    // a binary minus stays binary: 1 - 2
  };
  for (const auto& c : cases) {
    TExpressionParser parser;
    EXPECT_DOUBLE_EQ(parser.Evaluate(c.Text), c.Expected) << c.Text;
  }
}

TEST(TExpressionParser, BindsAutoDefinedEntriesThatHaveNoWord) {
  {
    // The table is rebuilt: the word of "a" is gone, its entry and value stay.
    TExpressionParser parser(true);
    parser.AddExpression("a*2");
    parser.Variables().SetVariableValue("a", 3);
    parser.SetArgSeparator(',');
    const int index = parser.AddExpression("a*3");
    EXPECT_DOUBLE_EQ(parser.GetResults(index), 9);  // 3 * 3, not a generated NaN
    parser.Variables().SetVariableValue("a", 4);
    EXPECT_DOUBLE_EQ(parser.GetResults(index), 12);
    std::vector<TGeneratedVariable*> generated;
    parser.GetGeneratedVars(generated);
    EXPECT_TRUE(generated.empty());
  }
  {
    // The caller sets a value before any expression names it.
    TExpressionParser parser(true);
    parser.Variables().SetVariableValue("b", 5);
    EXPECT_DOUBLE_EQ(parser.Evaluate("b+1"), 6);
  }
  {
    // A name the caller bound to a Double of his own keeps that binding.
    TExpressionParser parser(true);
    parser.Variables().SetVariableValue("c", 5);
    parser.SetAutoDefineVariables(false);
    double c = 7;
    parser.DefineVariable("c", &c);
    parser.SetAutoDefineVariables(true);
    parser.Variables().SetVariableValue("c", 5);
    EXPECT_DOUBLE_EQ(parser.Evaluate("c*2"), 14);
  }
}

TEST(TExpressionParser, KeepsDefinitionsWhenTheSeparatorIsSetUnchangedOnANewParser) {
  TExpressionParser parser;
  parser.SetArgSeparator(';');  // as the catalogue does on every new parser: the same table as before
  EXPECT_DOUBLE_EQ(parser.Evaluate("max(1;2)"), 2);
  double hef = 10;
  parser.DefineVariable("hef", &hef);
  parser.SetArgSeparator(';');  // after a definition the table is rebuilt, which drops hef
  EXPECT_TRUE(std::isnan(parser.Evaluate("hef")));
}

TEST(TExpressionParser, RejectsAbsurdNestingInsteadOfExhaustingTheStack) {
  TExpressionParser parser;
  EXPECT_THROW(parser.AddExpression(std::string(5000, '(') + "1" + std::string(5000, ')')), EParserException);
  std::string chain = "1";
  for (int i = 0; i < 5000; ++i) chain += "+1";
  EXPECT_THROW(parser.AddExpression(chain), EParserException);
  std::string shortChain = "1";
  for (int i = 0; i < 500; ++i) shortChain += "+1";
  EXPECT_DOUBLE_EQ(parser.Evaluate(shortChain), 501);
}

TEST(TExpressionParser, ReportsUnreadableNumberLiterals) {
  const char* const texts[] = {"1e", "1e+", "$100000000", "1,5e"};
  for (const char* text : texts) {
    TExpressionParser parser;
    SetupCatalogueParser(parser);
    EXPECT_THROW(parser.AddExpression(text), EParserConvertError) << text;
  }
  // The other separator is no part of a number: it stands alone as an unknown name.
  TExpressionParser comma;
  SetupCatalogueParser(comma);
  EXPECT_EQ(MessageOf(comma, "2.5"), "2 two space limited variables/constants");
  TExpressionParser point;
  SetupPointParser(point);
  EXPECT_EQ(MessageOf(point, "2,5"), "2 two space limited variables/constants");
}

TEST(TExpressionParser, MeetsFloatingPointFaultsAsValues) {
  TExpressionParser parser;
  EXPECT_EQ(parser.Evaluate("1/0"), Inf);
  EXPECT_EQ(parser.Evaluate("-1/0"), -Inf);
  EXPECT_TRUE(std::isnan(parser.Evaluate("0/0")));
  EXPECT_TRUE(std::isnan(parser.Evaluate("sqrt(-1)")));
  EXPECT_EQ(parser.Evaluate("ln(0)"), -Inf);
  EXPECT_EQ(parser.Evaluate("exp(1000)"), Inf);
  EXPECT_EQ(parser.Evaluate("1e999"), Inf);
  EXPECT_EQ(parser.Evaluate("1e-999"), 0);
}

TEST(TExpressionParser, AssignsThroughTheLeftOperand) {
  TExpressionParser parser;
  double x = 1;
  double y = 4;
  parser.DefineVariable("x", &x);
  parser.DefineVariable("y", &y);
  EXPECT_DOUBLE_EQ(parser.Evaluate("x := y*2"), 8);
  EXPECT_DOUBLE_EQ(x, 8);
}

TEST(TVariablesList, KeepsValuesByCaseSensitiveName) {
  TVariablesList list;
  EXPECT_TRUE(std::isnan(list.GetVariableValue("a")));
  list.SetVariableValue("a", 1.5);
  list.SetVariableValue("A", 2.5);
  EXPECT_DOUBLE_EQ(list.GetVariableValue("a"), 1.5);
  EXPECT_DOUBLE_EQ(list.GetVariableValue("A"), 2.5);
  double* storage = list.GetVariable("a")->PValue();
  list.Add(std::make_unique<TDoubleVar>("a"));  // replaced: the new entry starts at 0
  EXPECT_DOUBLE_EQ(list.GetVariableValue("a"), 0);
  EXPECT_DOUBLE_EQ(*storage, 1.5);  // the old storage is still there for words bound to it
  TDoubleVar unbound("u");
  unbound.SetPValue(nullptr);
  unbound.SetValue(3);
  EXPECT_TRUE(std::isnan(unbound.Value()));
}

TEST(TExpressList, FindsWordsByNameIgnoringCase) {
  TExpressList table;
  table.Add(TDoubleConstant::CreateAsDouble("Beta", 2));
  table.Add(TDoubleConstant::CreateAsDouble("alpha", 1));
  EXPECT_EQ(table.Add(TDoubleConstant::CreateAsDouble("ALPHA", 3)), nullptr);  // names are unique
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(table.Items(0)->Name(), "alpha");
  EXPECT_EQ(table.Find("BETA"), table.Items(1));
  EXPECT_EQ(table.IndexOf(table.Items(1)), 1);
  EXPECT_EQ(table.Find("gamma"), nullptr);
  auto old = table.AddReplace(TDoubleConstant::CreateAsDouble("alpha", 5));
  ASSERT_NE(old, nullptr);
  EXPECT_DOUBLE_EQ(*table.Find("alpha")->AsPointer(), 5);
  EXPECT_THROW(table.Items(2), EListError);
}

}  // namespace
}  // namespace foundation
