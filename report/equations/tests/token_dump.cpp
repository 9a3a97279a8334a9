/*
 * Turns a token tree into one line of text that tests can compare, and builds such a tree from a
 * formula. DumpTokens recurses through the children and both script slots, taking each token's
 * label from ShortName. ParseEquation hands fresh settings to TRootToken, so the two together turn
 * "2x" into "Root(Num[2] Sp3 Char[x])".
 */
#include "report/equations/tests/token_dump.h"

#include <map>
#include <string_view>

#include "report/equations/literal_token_classes.h"

namespace equations {

namespace {

std::string_view ShortName(const TTokenClass& aClass) {
  static const std::map<std::string_view, std::string_view> names = {
      {"TRootToken", "Root"},
      {"TArgumentToken", "Arg"},
      {"TOptionalArgumentToken", "Opt"},
      {"TParenthesisCommand", "Paren"},
      {"TLeftOperationToken", "Left"},
      {"TSuperScriptCommandToken", "Sup"},
      {"TSubScriptCommandToken", "Sub"},
      {"TExponentToken", "Exp"},
      {"TSqrtExponentToken", "Deg"},
      {"TSqrtOperationToken", "Sqrt"},
      {"TFracOperationToken", "Frac"},
      {"TOverOperationToken", "Over"},
      {"TBinomOperationToken", "Binom"},
      {"TTextCommandToken", "TextCmd"},
      {"TMathCommandToken", "Math"},
      {"TNormalCommandToken", "Normal"},
      {"TBoldCommandToken", "Bold"},
      {"TItalicCommandToken", "Italic"},
      {"TUnderlineCommandToken", "Underline"},
      {"TOperationLiteral", "Op"},
      {"TTextLiteral", "Text"},
      {"TMathFunctionLiteral", "Fn"},
      {"TSimpleNumberLiteral", "Num"},
      {"TSeparatorLiteral", "Sep"},
      {"TSimpleGroupLiteral", "Group"},
      {"TAsciiCharLiteral", "Char"},
      {"TGreekCharLiteral", "Greek"},
      {"THanCharLiteral", "Han"},
      {"TCyrillicCharLiteral", "Cyr"},
      {"TEscapedLiteral", "Esc"},
      {"TThreeEighteenthSpaceToken", "Sp3"},
      {"TFourEighteenthSpaceToken", "Sp4"},
      {"TFiveEighteenthSpaceToken", "Sp5"},
      {"TNegativeThreeEighteenthSpaceToken", "SpNeg3"},
      {"TQuadToken", "Quad"},
      {"TQquadToken", "Qquad"},
  };
  // A class without an entry keeps its full name, so a new token class still shows up in a dump.
  const auto found = names.find(aClass.Name());
  return found != names.end() ? found->second : aClass.Name();
}

}  // namespace

std::string DumpTokens(const TCustomToken& aToken) {
  std::string out(ShortName(aToken.GetClassRef()));
  if (aToken.Is(TLiteralToken::ClassRef())) {
    // A space that the parser inserted has empty text and prints as bare Sp4, while a written one
    // such as \, prints as Sp3[\,].
    const bool automaticSpace = aToken.Is(TCustomSpaceLiteral::ClassRef()) && aToken.Text().empty();
    if (!automaticSpace) out += "[" + aToken.Text() + "]";
  } else {
    out += "(";
    for (std::size_t i = 0; i < aToken.ChildList().size(); ++i) {
      if (i > 0) out += " ";
      out += DumpTokens(*aToken.ChildList()[i]);
    }
    out += ")";
  }
  // The test is on the class and not on the text, so an unclosed group still prints its empty
  // brackets.
  if (aToken.EndTokenClass() != nullptr) out += "[" + aToken.EndTokenText() + "]";
  if (aToken.SubScriptToken() != nullptr) out += "_{" + DumpTokens(*aToken.SubScriptToken()) + "}";
  if (aToken.SuperScriptToken() != nullptr) out += "^{" + DumpTokens(*aToken.SuperScriptToken()) + "}";
  return out;
}

std::unique_ptr<TRootToken> ParseEquation(const std::string& aFormula, bool aStrictSyntax) {
  TEquationSettings settings;
  settings.SetFormula(aFormula);
  settings.SetStrictSyntax(aStrictSyntax);
  // CreateRootnode copies the settings, so this local object may end with the call.
  return TRootToken::CreateRootnode(settings);
}

}  // namespace equations
