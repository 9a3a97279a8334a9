#include "gui/formula_label/formel_parser.h"

#include <gtest/gtest.h>

#include "gui/formula_label/formel_baum.h"
#include "gui/formula_label/tests/formel_test_support.h"

namespace formula_label {
namespace {

using test::Describe;

struct TSplitCase {
  const char* Formel;
  const char* Tree;
};

// Every tree follows by hand from the three forms: infix {l}op{r}, prefix word{argument}, leaf.
const TSplitCase kSplits[] = {
    // The program's own labels.
    {"{N}_{u}", "'_'('N', 'u')"},
    {"{V}_{uy}", "'_'('V', 'uy')"},
    {"{M}_{zd}", "'_'('M', 'zd')"},
    {"{y}_{1}", "'_'('y', '1')"},
    {"y", "'y'"},
    // A group keeps its inner braces and loses its outer ones.
    {"{{a}over{b}}^{2}", "'^'('over'('a', 'b'), '2')"},
    {"{a}+{{b}_{c}}", "'+'('a', '_'('b', 'c'))"},
    {"sqrt{{a}+{b}}", "'sqrt'('+'('a', 'b'), -)"},
    {"{x}nroot{{a}over{b}}", "'nroot'('x', 'over'('a', 'b'))"},
    // Leaves: no brace, or characters before a brace that form no prefix word.
    {"x", "'x'"},
    {"abc", "'abc'"},
    {"x{y}", "'x{y}'"},
    {"", "''"},
    // No operator between two groups: the whole text stays, its left part is never drawn.
    {"{a}{b}", "'{a}{b}'('a', -)"},
    // Blanks belong to the operator.
    {"{a} over {b}", "' over '('a', 'b')"},
    // An unclosed right group loses its last character.
    {"{a}_{b", "'_'('a', -)"},
    {"{a}_{bc", "'_'('a', 'b')"},
    // Prefix words ignore case; the operator keeps the case as written.
    {"SQRT{x}", "'SQRT'('x', -)"},
    {"({x}", "'('('x', -)"},
    {"Max({x}", "'Max('('x', -)"},
    {"-{a}", "'-'('a', -)"},
    {"+-{a}", "'+-'('a', -)"},
    // A text that is exactly an operator is a leaf.
    {"+", "'+'"},
    {"over", "'over'"},
    // A closing brace before any group ends the split: leaf.
    {"a}b", "'a}b'"},
};

TEST(TFormelParser, SplitsEachFormOfTheLanguageIntoItsNodeTree) {
  for (const auto& split : kSplits) {
    TFormelBaum baum;
    test::EnsureGuiApplication();
    baum.Init(QString::fromUtf8(split.Formel), test::LabelFont(), {0, 0}, false, 0.6, 0.6);
    EXPECT_EQ(Describe(baum.Wurzel()), split.Tree) << split.Formel;
  }
}

TEST(TFormelParser, HandsOverOperandTextsWithTheirInnerBraces) {
  TFormelParser parser;
  parser.Start(U"{{a}over{b}}^{2}", FormelPrefixWords());
  EXPECT_EQ(parser.fLeft, U"{a}over{b}");
  EXPECT_EQ(parser.fOperator, U"^");
  EXPECT_EQ(parser.fRight, U"2");
  EXPECT_EQ(parser.fBracesOpened, 0);

  parser = {};
  parser.Start(U"sqrt{{a}+{b}}", FormelPrefixWords());
  EXPECT_EQ(parser.fTemp, U"sqrt");
  EXPECT_EQ(parser.fOperator, U"sqrt");
  EXPECT_EQ(parser.fLeft, U"{a}+{b}");
  EXPECT_FALSE(parser.isRightChildValid());
}

TEST(TFormelParser, KeepsAGreekLetterWholeAsOneCharacter) {
  TFormelParser parser;
  parser.Start(U"{\u03c3}_{Nb}", FormelPrefixWords());
  EXPECT_EQ(parser.fLeft, U"\u03c3");
  EXPECT_EQ(parser.fRight, U"Nb");
  // The unclosed group drops exactly one character, a Greek letter as well.
  parser = {};
  parser.Start(U"{a}_{b\u03c3", FormelPrefixWords());
  EXPECT_EQ(parser.fRight, U"b");
}

TEST(TFormelKnoten, SurvivesADeeplyNestedHostileText) {
  std::u32string deep(20000, U'{');
  deep += U"a";
  deep += std::u32string(20000, U'}');
  TFormelKnoten root(deep, FormelPrefixWords(), false, 0.6, 0.6);
  // Only the outermost pair is dropped per level; the chain ends in text, not in a crash.
  int depth = 0;
  for (const TFormelKnoten* node = &root; node; node = node->LinkesKind()) ++depth;
  EXPECT_GT(depth, 1);
  EXPECT_LE(depth, 65);
}

}  // namespace
}  // namespace formula_label
