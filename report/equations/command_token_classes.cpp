/*
 * Defines the tokens for groups, commands and scripts of a formula and how each one reads its part
 * of the text. ClassRef gives a token class its name, its parent class, the pattern it starts
 * with, an argument count and a factory. ParseFormula receives the text after the token's own
 * match, appends children and returns what is left unread. Most tokens only add children below
 * themselves, but roots, \over and scripts also rearrange tokens already parsed, so they check the
 * nesting depth before moving anything. The GetOuterLeftToken and GetOuterRightToken methods later
 * answer which token borders another inside the finished tree.
 */
#include "report/equations/command_token_classes.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

#include "report/equations/equation_errors.h"
#include "report/equations/literal_token_classes.h"

namespace equations {

namespace {

// The last character (code point) of a UTF-8 text, or "".
std::string LastCharacter(std::string_view aText) {
  std::size_t start = aText.size();
  while (start > 0) {
    --start;
    if ((static_cast<unsigned char>(aText[start]) & 0xC0) != 0x80) break;
  }
  return std::string(aText.substr(start));
}

// Nothing left of the first child; the first child left of every other one.
const TCustomToken* FirstChildOnTheLeft(const TCustomToken& aOwner, const TCustomToken& aRightToken) {
  // Only the first child has nothing to its left. A token that is not a child has a negative
  // index, so it gets the first child as well.
  if (aOwner.ChildList().empty() || aOwner.IndexOfChild(aRightToken) == 0) return nullptr;
  return aOwner.ChildList().front().get();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Delimiter groups

TParenthesisCommand::TParenthesisCommand(TCustomToken* aParent, std::string_view aText)
    : TOpeningDelimiterToken(aParent, aText) {
  // The closing class must be known before parsing starts, since the inherited parser uses it to
  // find the end of the group. Called from a constructor, GetEndTokenClass is this class's own
  // version.
  SetEndTokenClass(&GetEndTokenClass());
}

const TTokenClass& TParenthesisCommand::ClassRef() {
  // INT_MAX as the argument count puts no practical limit on the content, so the group runs on to
  // its closing token.
  static const TTokenClass cls("TParenthesisCommand", &TOpeningDelimiterToken::ClassRef(), R"(^(\(|\[|\{))",
                               INT_MAX, {}, &MakeToken<TParenthesisCommand>);
  return cls;
}

const TTokenClass& TParenthesisCommand::GetEndTokenClass() {
  return TRightParenthesisToken::ClassRef();
}

// Keeps the brackets as literal children around the content: "(a)" becomes "(", a, ")". The
// closing literal has to come last because EndTokenText is known only once the content has been
// parsed.
std::string_view TParenthesisCommand::ParseFormula(std::string_view aFormula) {
  AppendChild(MakeToken<TSimpleGroupLiteral>(this, Text()), aFormula);
  const std::string_view rest = TCustomToken::ParseFormula(aFormula);
  AppendChild(MakeToken<TSimpleGroupLiteral>(this, EndTokenText()), rest);
  return Trim(rest);
}

const TCustomToken* TParenthesisCommand::GetOuterLeftToken(const TCustomToken& aRightToken) const {
  return FirstChildOnTheLeft(*this, aRightToken);
}

const TCustomToken* TParenthesisCommand::GetOuterRightToken() const {
  // After parsing, the last child is the closing bracket, so a neighbour on the right borders on
  // the bracket and not on the content. A group without children stands for itself.
  return ChildList().empty() ? this : ChildList().back().get();
}

TLeftOperationToken::TLeftOperationToken(TCustomToken* aParent, std::string_view aText)
    : TOpeningDelimiterToken(aParent, aText) {
  SetEndTokenClass(&GetEndTokenClass());
}

const TTokenClass& TLeftOperationToken::ClassRef() {
  static const TTokenClass cls("TLeftOperationToken", &TOpeningDelimiterToken::ClassRef(),
                               R"(^\\left[\s]*(([\(\[])|(\\{)))", INT_MAX, {},
                               &MakeToken<TLeftOperationToken>);
  return cls;
}

const TTokenClass& TLeftOperationToken::GetEndTokenClass() {
  return TRightOperationToken::ClassRef();
}

// Unlike TParenthesisCommand, this group adds no bracket literals; its children are the content
// alone. The delimiters go into FStartText and FEndText, cut down to their last character, so
// "\left (" leaves "(". The end text can be read only after the content is parsed.
std::string_view TLeftOperationToken::ParseFormula(std::string_view aFormula) {
  const std::string_view rest = Trim(TCustomToken::ParseFormula(aFormula));
  FStartText = LastCharacter(Text());
  FEndText = LastCharacter(EndTokenText());
  return rest;
}

const TCustomToken* TLeftOperationToken::GetOuterLeftToken(const TCustomToken& aRightToken) const {
  return FirstChildOnTheLeft(*this, aRightToken);
}

const TTokenClass& TRightParenthesisToken::ClassRef() {
  // The pattern accepts any of the three closing brackets, whichever one opened the group.
  static const TTokenClass cls("TRightParenthesisToken", &TClosingDelimiterToken::ClassRef(),
                               R"(^([\)]|[\]]|[\}]))");
  return cls;
}

const TTokenClass& TRightOperationToken::ClassRef() {
  static const TTokenClass cls("TRightOperationToken", &TClosingDelimiterToken::ClassRef(),
                               R"(^\\right[\s]*([\)\]]|(\\})))");
  return cls;
}

// ---------------------------------------------------------------------------------------------------------
// Commands with arguments

const TTokenClass& TCommandToken::ClassRef() {
  // With no pattern and no factory this class is never matched or made from text; it serves as the
  // common parent of the commands below.
  static const TTokenClass cls("TCommandToken", &TCustomCommandToken::ClassRef(), "");
  return cls;
}

int TCommandToken::GetArgumentCount() const {
  // A count given in the token class wins. A class registered with std::nullopt falls back to two,
  // as for the numerator and denominator of \frac.
  return GetAttributeArgumentCount().value_or(2);
}

const TTokenClass& TSqrtOperationToken::ClassRef() {
  static const TTokenClass cls("TSqrtOperationToken", &TCommandToken::ClassRef(), R"(^\\sqrt)", std::nullopt,
                               {}, &MakeToken<TSqrtOperationToken>);
  return cls;
}

std::string_view TSqrtOperationToken::ParseFormula(std::string_view aFormula) {
  const std::string_view rest = TCustomToken::ParseFormula(aFormula);
  // With a single argument there is only the radicand and nothing to do. With more, the first one
  // is the degree: it is wrapped in a TSqrtExponentToken placed in front, so the children become
  // degree, radicand.
  if (FChildList.size() > 1) {
    // The wrapper pushes the degree down from FDepth + 1 to FDepth + 2. Checking first means that
    // a refusal leaves the child list as it was.
    CheckFits(*FChildList.front(), FDepth + 2, aFormula);
    auto degree = std::make_unique<TSqrtExponentToken>(this, "");
    degree->MoveChildrenFrom(*this, 1);
    degree->FDepth = FDepth + 1;
    FChildList.insert(FChildList.begin(), std::move(degree));
    // Taking out one child and inserting another at the front shifts positions, so the stored
    // indexes have to be renewed.
    ReindexChildren();
  }
  return rest;
}

const TCustomToken* TSqrtOperationToken::GetOuterLeftToken(const TCustomToken& aRightToken) const {
  return FirstChildOnTheLeft(*this, aRightToken);
}

const TTokenClass& TFracOperationToken::ClassRef() {
  static const TTokenClass cls("TFracOperationToken", &TCommandToken::ClassRef(), R"(^\\frac)", std::nullopt,
                               {}, &MakeToken<TFracOperationToken>);
  return cls;
}

const TCustomToken* TFracOperationToken::GetOuterLeftToken(const TCustomToken& aRightToken) const {
  return FirstChildOnTheLeft(*this, aRightToken);
}

const TTokenClass& TOverOperationToken::ClassRef() {
  static const TTokenClass cls("TOverOperationToken", &TFracOperationToken::ClassRef(), R"(^\\over)",
                               std::nullopt, {}, &MakeToken<TOverOperationToken>);
  return cls;
}

// \over stands between its operands, so its numerator has been parsed already as siblings on its
// left. In "(a \over b)" everything before the command in the parent moves into the numerator, and
// everything up to the parent's closing token becomes the denominator.
std::string_view TOverOperationToken::ParseFormula(std::string_view aFormula) {
  TCustomToken& parent = *FParent;
  const std::size_t before = static_cast<std::size_t>(std::max(0, parent.IndexOfChild(*this)));
  // Each sibling sinks two levels, below this token and below the numerator, so all are checked
  // before the first one moves.
  for (std::size_t i = 0; i < before; ++i) CheckFits(*parent.FChildList[i], FDepth + 2, aFormula);
  TCustomToken& numerator = AppendChild(std::make_unique<TArgumentToken>(this, ""), aFormula);
  numerator.MoveChildrenFrom(parent, before);
  auto denominator = std::make_unique<TArgumentToken>(this, "");
  // The denominator reads to the end of the enclosing group, so it has to stop at the same closing
  // token as the parent.
  denominator->FEndTokenClass = parent.FEndTokenClass;
  // The reference is taken before the pointer is moved away; the object itself stays where it is
  // and is owned by this token afterwards.
  const TCustomToken& denominatorRef = *denominator;
  const std::string_view rest = AddTokenAndParseFormula(std::move(denominator), aFormula);
  // The denominator has already consumed the parent's closing token. The parent must therefore
  // stop, and it is given the closing text so that a TParenthesisCommand can still append its ")".
  parent.StopParsing();
  parent.FEndTokenText = denominatorRef.FEndTokenText;
  return rest;
}

const TTokenClass& TBinomOperationToken::ClassRef() {
  static const TTokenClass cls("TBinomOperationToken", &TFracOperationToken::ClassRef(), R"(^\\binom)",
                               std::nullopt, {}, &MakeToken<TBinomOperationToken>);
  return cls;
}

const TTokenClass& TTextCommandToken::ClassRef() {
  static const TTokenClass cls("TTextCommandToken", &TCommandToken::ClassRef(), R"(^\\text)", 1, {},
                               &MakeToken<TTextCommandToken>);
  return cls;
}

int TTextCommandToken::GetArgumentCount() const {
  return GetAttributeArgumentCount().value_or(1);
}

std::string_view TTextCommandToken::ParseFormula(std::string_view aFormula) {
  // The braced text must follow at once. A match needs a "}" further on; looking for one first keeps an
  // unclosed brace from being scanned to the end again by every later \text.
  std::optional<std::size_t> length;
  if (aFormula.find('}') != std::string_view::npos)
    length = TTextLiteral::ClassRef().MatchAtStart(aFormula, false);
  std::string_view text;
  std::string_view rest;
  if (length) {
    // The match includes both braces: for "{ab}" the length is 4, so two characters from position
    // 1 give "ab", and reading goes on after the "}".
    text = aFormula.substr(1, *length - 2);
    rest = aFormula.substr(*length);
  } else {
    // Without a braced text the command takes a single character: "\text" followed by "xyz" holds
    // "x" and leaves "yz". The length is in bytes, so a multi-byte character is not split.
    const std::size_t first = FirstCharacterLength(aFormula);
    text = aFormula.substr(0, first);
    rest = aFormula.substr(first);
  }
  AppendChild(MakeToken<TTextLiteral>(this, text), aFormula);
  return rest;
}

const TCustomToken* TTextCommandToken::GetOuterLeftToken(const TCustomToken& aRightToken) const {
  if (ChildList().empty() || IndexOfChild(aRightToken) == 0) return nullptr;
  // Passes the question on to the text literal instead of returning the literal itself, as the
  // other commands do with their first child.
  return ChildList().front()->GetOuterLeftToken(aRightToken);
}

const TTokenClass& TMathCommandToken::ClassRef() {
  static const TTokenClass cls("TMathCommandToken", &TCommandToken::ClassRef(),
                               R"((^\\)(sin|cos|tan|arcsin|arccos|arctan|min|max))", 1, {},
                               &MakeToken<TMathCommandToken>);
  return cls;
}

std::string_view TMathCommandToken::ParseFormula(std::string_view aFormula) {
  // Drops the backslash, so "\sin" shows "sin". Nothing of the following text is consumed; the
  // function's operand goes back to the caller and is parsed as ordinary tokens.
  AppendChild(MakeToken<TMathFunctionLiteral>(this, std::string_view(Text()).substr(1)), aFormula);
  return aFormula;
}

const TTokenClass& TFontStyleCommandToken::ClassRef() {
  // Like TCommandToken, a parent class only, without pattern or factory; the four styles below can
  // be recognised together through it.
  static const TTokenClass cls("TFontStyleCommandToken", &TCommandToken::ClassRef(), "");
  return cls;
}

const TTokenClass& TItalicCommandToken::ClassRef() {
  static const TTokenClass cls("TItalicCommandToken", &TFontStyleCommandToken::ClassRef(),
                               R"(^\\(mathit|it))", std::nullopt, {}, &MakeToken<TItalicCommandToken>);
  return cls;
}

const TTokenClass& TNormalCommandToken::ClassRef() {
  static const TTokenClass cls("TNormalCommandToken", &TFontStyleCommandToken::ClassRef(),
                               R"(^\\(mathnormal|normal))", std::nullopt, {},
                               &MakeToken<TNormalCommandToken>);
  return cls;
}

const TTokenClass& TBoldCommandToken::ClassRef() {
  static const TTokenClass cls("TBoldCommandToken", &TFontStyleCommandToken::ClassRef(),
                               R"(^\\(mathbold|bold))", std::nullopt, {}, &MakeToken<TBoldCommandToken>);
  return cls;
}

const TTokenClass& TUnderlineCommandToken::ClassRef() {
  static const TTokenClass cls("TUnderlineCommandToken", &TFontStyleCommandToken::ClassRef(),
                               R"(^\\(mathunderline|underline))", std::nullopt, {},
                               &MakeToken<TUnderlineCommandToken>);
  return cls;
}

// ---------------------------------------------------------------------------------------------------------
// Scripts

const TTokenClass& TExponentToken::ClassRef() {
  // The empty pattern means that the text never selects this class. AttachAndParse creates it to
  // hold the argument of both subscripts and superscripts.
  static const TTokenClass cls("TExponentToken", &TCustomCommandToken::ClassRef(), "", 1, {},
                               &MakeToken<TExponentToken>);
  return cls;
}

int TExponentToken::GetScriptLevel() const {
  return TCustomToken::GetScriptLevel() + 1;
}

int TExponentToken::GetSubScriptLevel() const {
  // The same class serves both kinds of script, so the parent command decides which level rises.
  // The exponent must therefore stay a direct child of its script command.
  return TCustomToken::GetSubScriptLevel() + (dynamic_cast<const TSubScriptCommandToken*>(Parent()) ? 1 : 0);
}

int TExponentToken::GetSuperScriptLevel() const {
  return TCustomToken::GetSuperScriptLevel() +
         (dynamic_cast<const TSuperScriptCommandToken*>(Parent()) ? 1 : 0);
}

const TTokenClass& TSqrtExponentToken::ClassRef() {
  static const TTokenClass cls("TSqrtExponentToken", &TExponentToken::ClassRef(), "", 1, {},
                               &MakeToken<TSqrtExponentToken>);
  return cls;
}

int TSqrtExponentToken::GetScriptLevel() const {
  // Calls TCustomToken directly and so skips the step of one that TExponentToken adds: the degree
  // of a root lies two script levels deeper, not three. Its parent is the root, so neither the
  // subscript nor the superscript level rises.
  return TCustomToken::GetScriptLevel() + 2;
}

const TCustomToken* TSqrtExponentToken::GetOuterLeftToken(const TCustomToken& aRightToken) const {
  return FirstChildOnTheLeft(*this, aRightToken);
}

const TTokenClass& TSubScriptCommandToken::ClassRef() {
  static const TTokenClass cls("TSubScriptCommandToken", &TCustomCommandToken::ClassRef(), R"(^\_)", 1, {},
                               &MakeToken<TSubScriptCommandToken>);
  return cls;
}

std::string_view TSubScriptCommandToken::ParseFormula(std::string_view aFormula) {
  return TSuperScriptCommandToken::AttachAndParse(*this, aFormula, false);
}

const TTokenClass& TSuperScriptCommandToken::ClassRef() {
  static const TTokenClass cls("TSuperScriptCommandToken", &TCustomCommandToken::ClassRef(), R"(^\^)", 1, {},
                               &MakeToken<TSuperScriptCommandToken>);
  return cls;
}

std::string_view TSuperScriptCommandToken::ParseFormula(std::string_view aFormula) {
  return AttachAndParse(*this, aFormula, true);
}

// Moves a script command from its parent's list to the token on its left, then parses its argument
// there. For "x^2" the parent's children go from x, ^ to x alone, with the script attached to x.
std::string_view TSuperScriptCommandToken::AttachAndParse(TCustomToken& aScript, std::string_view aFormula,
                                                          bool aSuperScript) {
  TCustomToken& parent = *aScript.FParent;
  const int index = parent.IndexOfChild(aScript);
  if (index < 0) throw EEquationError("A script command is parsed only from its parent's child list");
  TCustomToken* base = index > 0 ? parent.FChildList[static_cast<std::size_t>(index) - 1].get() : nullptr;
  // A script at the very start has nothing to attach to, so it gets an empty literal. That is
  // appended behind the script and moves into its place once the script is taken out.
  if (base == nullptr) base = &parent.AppendChild(MakeToken<TTextLiteral>(&parent, ""), aFormula);
  parent.CheckFits(aScript, base->ScriptSlotOwner(aSuperScript).FDepth + 1, aFormula);
  // Taken only now because the append above may reallocate the list and invalidate earlier
  // iterators.
  const auto position = parent.FChildList.begin() + index;
  // Ownership is taken before the erase, which would otherwise destroy the token whose parsing is
  // still running. aScript stays valid, since only the pointer moves.
  std::unique_ptr<TCustomToken> script = std::move(*position);
  parent.FChildList.erase(position);
  // The tokens behind the gap have moved down by one, so their index hints are set again.
  for (std::size_t i = static_cast<std::size_t>(index); i < parent.FChildList.size(); ++i) {
    parent.FChildList[i]->FIndexHint = i;
  }
  base->AddScriptToken(std::move(script), aSuperScript);
  aScript.FParent = base;
  // The argument is parsed only after the move, so that its depth and script levels are worked out
  // from the new place in the tree.
  return aScript.AddTokenAndParseFormula(std::make_unique<TExponentToken>(&aScript, ""), aFormula);
}

}  // namespace equations
