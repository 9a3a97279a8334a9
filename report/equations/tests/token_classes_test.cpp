// The token classes as a formula editor and the parser see them: patterns, argument counts, palette
// groups and the descriptions of the command classes.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "report/equations/command_token_classes.h"
#include "report/equations/literal_token_classes.h"
#include "report/equations/token_descriptions.h"

namespace equations {
namespace {

TEST(TTokenClass, BuildsTheSpacePatternsFromTheEditorCaptions) {
  // Without the C++ escaping the pattern reads ^\\, and so matches a backslash and a comma at the
  // start of the text.
  EXPECT_EQ(TThreeEighteenthSpaceToken::ClassRef().GetSymbol(), "^\\\\,");
  EXPECT_EQ(TQquadToken::ClassRef().GetSymbol(), "^\\\\qquad");
  // The capitals match the lower-case caption. The 6 bytes are the backslash and five letters; the
  // blank and the x are left over.
  EXPECT_EQ(TQquadToken::ClassRef().MatchAtStart("\\QQuad x", true), 6u);
  // The patterns are anchored, so the shorter command is not found inside the longer one: after \q
  // it needs a u but meets another q. The order in which the two classes are tried therefore does
  // not matter for this text.
  EXPECT_FALSE(TQuadToken::ClassRef().MatchAtStart("\\qquad", true).has_value());
  // Symbols are not inherited; group names are.
  EXPECT_EQ(TLatexSpaceLiteral::ClassRef().GetSymbol(), "");
  // The group name comes from a parent class, whereas the symbol of the parent checked above is
  // empty.
  EXPECT_EQ(TQuadToken::ClassRef().GetGroupname(), "Leerzeichen / Zwischenr\u00E4ume");
  EXPECT_EQ(TEscapedLiteral::ClassRef().GetGroupname(), "Reservierte Zeichen");
  EXPECT_EQ(TTextLiteral::ClassRef().GetGroupname(), "");
  EXPECT_EQ(TSimpleGroupLiteral::ClassRef().GetGroupname(), "");
}

TEST(TLatexSpaceLiteral, HintsAtItsWidthInEighteenthsOfAQuad) {
  EXPECT_EQ(TThreeEighteenthSpaceToken(nullptr).GetEditorHinttext(), "Abstand von 3/18 Geviert");
  EXPECT_EQ(TFiveEighteenthSpaceToken(nullptr).GetEditorHinttext(), "Abstand von 5/18 Geviert");
  EXPECT_EQ(TNegativeThreeEighteenthSpaceToken(nullptr).GetEditorHinttext(),
            "Negativer Abstand von 3/18 Geviert");
  // Whole quads are written without the fraction, so this is 1 and not 18/18; a negative width is
  // put into words and not shown with a minus sign.
  EXPECT_EQ(TQuadToken(nullptr).GetEditorHinttext(), "Abstand von 1 Geviert");
  EXPECT_EQ(TQquadToken(nullptr).GetEditorHinttext(), "Abstand von 2 Geviert");
}

TEST(TCustomCommandToken, TakesItsArgumentCountsFromTheClass) {
  struct TCountCase {
    // A reference, because the table points at the class objects themselves, which are then used
    // to create the tokens.
    const TTokenClass& Class;
    int Arguments;
    int Optional;
  };
  // The first number includes the optional arguments: a root takes a degree and a radicand, 2 in
  // all, of which 1 may be left out. INT_MAX means that the class sets no practical limit, as for
  // groups in braces or between delimiters.
  const TCountCase cases[] = {
      {TSqrtOperationToken::ClassRef(), 2, 1},
      {TFracOperationToken::ClassRef(), 2, 0},
      {TOverOperationToken::ClassRef(), 2, 0},
      {TBinomOperationToken::ClassRef(), 2, 0},
      {TTextCommandToken::ClassRef(), 1, 0},
      {TMathCommandToken::ClassRef(), 1, 0},
      {TBoldCommandToken::ClassRef(), 1, 0},
      {TUnderlineCommandToken::ClassRef(), 1, 0},
      {TSuperScriptCommandToken::ClassRef(), 1, 0},
      {TSubScriptCommandToken::ClassRef(), 1, 0},
      {TExponentToken::ClassRef(), 1, 0},
      {TSqrtExponentToken::ClassRef(), 1, 0},
      {TArgumentToken::ClassRef(), INT_MAX, 0},
      {TOptionalArgumentToken::ClassRef(), INT_MAX, 0},
      {TParenthesisCommand::ClassRef(), INT_MAX, 0},
      {TLeftOperationToken::ClassRef(), INT_MAX, 0},
  };
  for (const TCountCase& c : cases) {
    // The token is created through its class, without a parent and from an empty text, so the
    // counts cannot come from a parsed formula.
    const auto token = c.Class.Create(nullptr, "");
    // A cast to a reference throws std::bad_cast when the class does not create a command token,
    // so a wrong table entry ends the test at once.
    const auto& command = dynamic_cast<const TCustomCommandToken&>(*token);
    EXPECT_EQ(command.GetArgumentCount(), c.Arguments) << c.Class.Name();
    EXPECT_EQ(command.GetOptionalArgumentCount(), c.Optional) << c.Class.Name();
  }
}

TEST(TTokenClassDescriptions, DescribesEachCommandClassAfterItsParentClass) {
  const auto binom = GetTokenClassDescriptions(TBinomOperationToken::ClassRef())->GetItems();
  // ASSERT stops the test here on a wrong count, so the indexing below stays within the list.
  ASSERT_EQ(binom.size(), 2u);
  EXPECT_EQ(binom[0], TTokenDescription::Create("/", "Operationen", "Bruch", "\\frac{Z\u00E4hler}{Nenner}"));
  // The class's own row comes last, after the fraction row it takes over from its parent class.
  EXPECT_EQ(binom[1], TTokenDescription::Create("/", "Operationen", "Binom", "\\binom{n}{k}"));
  const auto over = GetTokenClassDescriptions(TOverOperationToken::ClassRef())->GetItems();
  ASSERT_EQ(over.size(), 1u);  // its own row only
  EXPECT_EQ(over[0].Template, "{ Z\u00E4hler / Nenner }");
  const auto italic = GetTokenClassDescriptions(TItalicCommandToken::ClassRef())->GetItems();
  ASSERT_EQ(italic.size(), 1u);
  EXPECT_EQ(italic[0], TTokenDescription::Create("K", "Format", "Kursiv", "\\it{Kursiv}"));
  // The base class of the tokens has no rows; the result is an empty list and not an error.
  EXPECT_TRUE(GetTokenClassDescriptions(TCustomToken::ClassRef())->GetItems().empty());

  std::vector<std::string> functions;
  for (const auto& row : GetTokenClassDescriptions(TMathCommandToken::ClassRef())->GetItems()) {
    EXPECT_EQ(row.Group, "Mathematische Funktionen");
    // The template is the caption with a backslash in front, so "sin" inserts \sin without any
    // braces for an argument.
    EXPECT_EQ(row.Template, "\\" + row.Caption);
    functions.push_back(row.Caption);
  }
  // Compares the order as well as the names, so a reordered or additional function fails here too.
  EXPECT_EQ(functions,
            (std::vector<std::string>{"sin", "cos", "tan", "arcsin", "arccos", "arctan", "min", "max"}));
  // The third row is the one for braces, which stay escaped in the template because bare braces
  // would only group.
  EXPECT_EQ(GetTokenClassDescriptions(TLeftOperationToken::ClassRef())->GetItems()[2].Template,
            "\\left \\{ Inhalt \\right \\}");
}

TEST(TTokenClassDescriptions, CollectsTheGroupsOfEveryCommandClass) {
  const TTokenClass* const classes[] = {
      &TFracOperationToken::ClassRef(),    &TOverOperationToken::ClassRef(),
      &TBinomOperationToken::ClassRef(),   &TSqrtOperationToken::ClassRef(),
      &TLeftOperationToken::ClassRef(),    &TSuperScriptCommandToken::ClassRef(),
      &TSubScriptCommandToken::ClassRef(), &TTextCommandToken::ClassRef(),
      &TItalicCommandToken::ClassRef(),    &TNormalCommandToken::ClassRef(),
      &TBoldCommandToken::ClassRef(),      &TUnderlineCommandToken::ClassRef(),
      &TMathCommandToken::ClassRef(),
  };
  // Gathers the rows of all the classes in one object; the order of the list above decides the
  // order of its groups.
  TTokenClassDescriptions all;
  for (const TTokenClass* tokenClass : classes) all.AddDescriptions(*GetTokenClassDescriptions(*tokenClass));
  // The names come back sorted, unlike GetGroups, which is checked further down and keeps the
  // order of arrival.
  EXPECT_EQ(all.GetGroupNames(), (std::vector<std::string>{"Format", "Gro\u00DFe Klammern",
                                                           "Mathematische Funktionen", "Operationen"}));
  // A description of a known group joins that group.
  EXPECT_EQ(all.GetGroups().size(), 4u);
  const std::size_t before = all.GetItems().size();
  // The arguments are caption, group, hint and template. Format already exists, so the number of
  // groups stays at 4 while the items grow by one.
  all.AddDescription(TTokenDescription::Create("x", "Format", "Extra", "\\x"));
  EXPECT_EQ(all.GetGroups().size(), 4u);
  EXPECT_EQ(all.GetItems().size(), before + 1);
  // Groups keep the order they first appeared in: Operationen (\frac), Große Klammern (\left), Format.
  EXPECT_EQ(all.GetGroups()[2].first, "Format");
  // The new row is appended at the end of its group, behind the rows that the command classes
  // brought in.
  EXPECT_EQ(all.GetGroups()[2].second.back().Hint, "Extra");
}

}  // namespace
}  // namespace equations
