/*
 * Parses formula text into a tree of tokens by recursive descent, with TTokenClass objects as
 * run-time class descriptions that hold patterns, parent link and factory. A token's ParseFormula
 * loops over its text, lets ParseNextToken choose and append a child, and goes on with whatever
 * that child left unread. The root first checks and preprocesses the formula and, once all text is
 * read, has AdjustGapToken insert the automatic spaces. Depths, parent links and index hints must
 * be kept in step whenever children move.
 */
#include "report/equations/token_classes.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

#include "report/equations/command_token_classes.h"
#include "report/equations/equation_errors.h"
#include "report/equations/equation_preprocessor.h"
#include "report/equations/literal_token_classes.h"

namespace equations {

// ---------------------------------------------------------------------------------------------------------
// TTokenClass

TTokenClass::TTokenClass(std::string_view aName, const TTokenClass* aParent, std::string aSymbol,
                         std::optional<int> aArgumentCount, std::string_view aGroupName,
                         TTokenFactory aCreate)
    : FName(aName),
      FParent(aParent),
      FSymbol(std::move(aSymbol)),
      FArgumentCount(aArgumentCount),
      FGroupName(aGroupName),
      FCreate(aCreate) {
  // An empty symbol leaves both patterns null, which MatchAtStart reads as no match. Two variants
  // are kept because table lookups ignore case while end delimiters do not.
  if (!FSymbol.empty()) {
    FCaseless = std::make_unique<TRegexPattern>(FSymbol, true);
    FCaseSensitive = std::make_unique<TRegexPattern>(FSymbol, false);
  }
}

std::string_view TTokenClass::GetGroupname() const {
  for (const TTokenClass* c = this; c != nullptr; c = c->FParent) {
    if (!c->FGroupName.empty()) return c->FGroupName;
  }
  return {};
}

bool TTokenClass::InheritsFrom(const TTokenClass& aClass) const {
  for (const TTokenClass* c = this; c != nullptr; c = c->FParent) {
    if (c == &aClass) return true;
  }
  return false;
}

std::optional<std::size_t> TTokenClass::MatchAtStart(std::string_view aText, bool aCaseless) const {
  const TRegexPattern* pattern = aCaseless ? FCaseless.get() : FCaseSensitive.get();
  if (pattern == nullptr || aText.empty()) return std::nullopt;
  return pattern->MatchAtStart(aText);
}

std::unique_ptr<TCustomToken> TTokenClass::Create(TCustomToken* aParent, std::string_view aText) const {
  if (FCreate == nullptr) throw EEquationError(std::string(FName) + " is never made from a match");
  return FCreate(aParent, aText);
}

std::unique_ptr<TCustomToken> SearchTokenTable(std::span<const TTokenClass* const> aTable,
                                               std::string_view aFormula, TCustomToken* aParent) {
  // The first match wins, not the longest, so the order of the table settles which class takes a
  // text that several patterns fit.
  for (const TTokenClass* tokenClass : aTable) {
    if (const auto length = tokenClass->MatchAtStart(aFormula, true)) {
      return tokenClass->Create(aParent, aFormula.substr(0, *length));
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// TCustomToken

const TTokenClass& TCustomToken::ClassRef() {
  // The local static is built on first call, so a class can name its parent's ClassRef without
  // depending on initialization order across source files.
  static const TTokenClass cls("TCustomToken", nullptr, "");
  return cls;
}

TCustomToken::TCustomToken(TCustomToken* aParent, std::string_view aText)
    : FParent(aParent),
      FSettings(aParent != nullptr ? aParent->FSettings : nullptr),
      FText(aText),
      FDepth(aParent != nullptr ? aParent->FDepth + 1 : 0) {}

TCustomToken::~TCustomToken() = default;

// Returns the text after this token, for the parent to go on with. For "{a} b" the argument is
// given "a} b", reads a, consumes the brace and returns " b". The views must stay slices of one
// buffer, as positions come from pointer differences.
std::string_view TCustomToken::ParseFormula(std::string_view aFormula) {
  FStopParsing = false;
  const std::string_view input = Trim(aFormula);
  std::string_view text = input;
  while (!IsEndOfToken(text)) {
    if (!ParseNextToken(text)) {
      const std::size_t parsed = static_cast<std::size_t>(text.data() - input.data());
      throw ESyntaxError(CharacterCount(input.substr(0, parsed)) + 1, std::string(input.substr(0, parsed)),
                         std::string(text));
    }
    text = Trim(text);
  }
  // A stopped token leaves the remaining text as it stands. One that ran out of text, as in "{a",
  // gets an empty end text.
  if (FStopParsing || FEndTokenClass == nullptr) return text;
  const auto length = FEndTokenClass->MatchAtStart(text, false);
  FEndTokenText = length ? text.substr(0, *length) : std::string_view();
  return length ? text.substr(*length) : text;
}

bool TCustomToken::IsEndOfToken(std::string_view aText) const {
  if (FStopParsing || aText.empty()) return true;
  return FEndTokenClass != nullptr && FEndTokenClass->MatchAtStart(aText, false).has_value();
}

bool TCustomToken::ParseNextToken(std::string_view& aText) {
  // Literals come last, so text that no command claims, such as \foo, can still become an escaped
  // character and letters. aText moves on only when a token was made.
  std::unique_ptr<TCustomToken> token = TArgumentToken::GetToken(aText, this);
  if (!token) token = TCustomCommandToken::GetToken(aText, this);
  if (!token) token = TLiteralToken::GetToken(aText, this);
  if (!token) return false;
  aText = AddTokenAndParseFormula(std::move(token), aText);
  return true;
}

std::string_view TCustomToken::AddTokenAndParseFormula(std::unique_ptr<TCustomToken> aWorkToken,
                                                       std::string_view aFormula) {
  // The child joins the tree before it parses, so its own children get the right depth and the
  // nesting limit acts on the way down. The reference holds even if the list grows, since the list
  // stores pointers.
  TCustomToken& work = AppendChild(std::move(aWorkToken), aFormula);
  return work.ParseFormula(aFormula.substr(std::min(work.Text().size(), aFormula.size())));
}

TCustomToken& TCustomToken::AppendChild(std::unique_ptr<TCustomToken> aToken, std::string_view aWhere) {
  // Checked before anything changes, so a failure leaves the list as it was.
  CheckFits(*aToken, FDepth + 1, aWhere);
  SetDepths(*aToken, FDepth + 1);
  aToken->FParent = this;
  aToken->FIndexHint = FChildList.size();
  FChildList.push_back(std::move(aToken));
  return *FChildList.back();
}

void TCustomToken::CheckFits(const TCustomToken& aToken, int aDepth, std::string_view aWhere) const {
  // Subtracting from the limit avoids overflow in a sum of depth and height. With a limit of 10, a
  // token of height 3 fits at depth 7 but not at 8.
  if (aDepth > cMaxNestingDepth || Height(aToken) > cMaxNestingDepth - aDepth) RaiseTooDeep(aWhere);
}

void TCustomToken::MoveChildrenFrom(TCustomToken& aFrom, std::size_t aCount) {
  aCount = std::min(aCount, aFrom.FChildList.size());
  for (std::size_t i = 0; i < aCount; ++i) {
    std::unique_ptr<TCustomToken>& token = aFrom.FChildList[i];
    SetDepths(*token, FDepth + 1);
    token->FParent = this;
    FChildList.push_back(std::move(token));
  }
  // The moved slots now hold null pointers that ReindexChildren would dereference, so they must go
  // first. The children left behind slide to the front and need new hints too.
  aFrom.FChildList.erase(aFrom.FChildList.begin(),
                         aFrom.FChildList.begin() + static_cast<std::ptrdiff_t>(aCount));
  aFrom.ReindexChildren();
  ReindexChildren();
}

void TCustomToken::ReindexChildren() {
  for (std::size_t i = 0; i < FChildList.size(); ++i) FChildList[i]->FIndexHint = i;
}

// The hint saves a search and is checked against the slot, so a stale one costs time but not
// correctness. A script token is not in the child list and yields -1.
int TCustomToken::IndexOfChild(const TCustomToken& aChild) const {
  if (aChild.FIndexHint < FChildList.size() && FChildList[aChild.FIndexHint].get() == &aChild) {
    return static_cast<int>(aChild.FIndexHint);
  }
  if (aChild.FParent != this) return -1;
  for (std::size_t i = 0; i < FChildList.size(); ++i) {
    if (FChildList[i].get() == &aChild) return static_cast<int>(i);
  }
  return -1;
}

// A leaf has height 0, and a script adds a level just as a child does: x in x^2 has height 3,
// through the superscript, its exponent and the number.
int TCustomToken::Height(const TCustomToken& aToken) {
  int height = 0;
  for (const auto& child : aToken.FChildList) height = std::max(height, 1 + Height(*child));
  if (aToken.FSubScriptToken) height = std::max(height, 1 + Height(*aToken.FSubScriptToken));
  if (aToken.FSuperScriptToken) height = std::max(height, 1 + Height(*aToken.FSuperScriptToken));
  return height;
}

void TCustomToken::SetDepths(TCustomToken& aToken, int aDepth) {
  aToken.FDepth = aDepth;
  for (const auto& child : aToken.FChildList) SetDepths(*child, aDepth + 1);
  if (aToken.FSubScriptToken) SetDepths(*aToken.FSubScriptToken, aDepth + 1);
  if (aToken.FSuperScriptToken) SetDepths(*aToken.FSuperScriptToken, aDepth + 1);
}

std::string_view TCustomToken::WholeFormula() const {
  return FParent != nullptr ? FParent->WholeFormula() : std::string_view();
}

// The position comes from where aWhere points inside the whole formula, its end included. A view
// from elsewhere, or the empty one that AddScriptToken passes, is reported at position 1.
void TCustomToken::RaiseTooDeep(std::string_view aWhere) const {
  const std::string_view whole = WholeFormula();
  std::size_t offset = 0;
  if (!whole.empty() && aWhere.data() >= whole.data() && aWhere.data() <= whole.data() + whole.size()) {
    offset = static_cast<std::size_t>(aWhere.data() - whole.data());
  }
  throw EFormulaTooDeep(CharacterCount(whole.substr(0, offset)) + 1, std::string(whole.substr(0, offset)),
                        std::string(whole.substr(offset)));
}

// Follows filled slots of the same kind to the last one, so in x^a^b the second superscript hangs
// on the first superscript token instead of replacing it. In x_a^b the kinds differ and both sit
// on x.
TCustomToken& TCustomToken::ScriptSlotOwner(bool aSuperScript) {
  TCustomToken* owner = this;
  while (true) {
    TCustomToken* next = aSuperScript ? owner->FSuperScriptToken.get() : owner->FSubScriptToken.get();
    if (next == nullptr) return *owner;
    owner = next;
  }
}

void TCustomToken::AddScriptToken(std::unique_ptr<TCustomToken> aScriptToken, bool aSuperScript) {
  TCustomToken& owner = ScriptSlotOwner(aSuperScript);
  CheckFits(*aScriptToken, owner.FDepth + 1, {});
  SetDepths(*aScriptToken, owner.FDepth + 1);
  (aSuperScript ? owner.FSuperScriptToken : owner.FSubScriptToken) = std::move(aScriptToken);
}

void TCustomToken::AddSuperScriptToken(std::unique_ptr<TCustomToken> aSuperScriptToken) {
  AddScriptToken(std::move(aSuperScriptToken), true);
}

void TCustomToken::AddSubScriptToken(std::unique_ptr<TCustomToken> aSubScriptToken) {
  AddScriptToken(std::move(aSubScriptToken), false);
}

void TCustomToken::AdjustGapToken() {
  // Walked from the last child to the first; the spaces go in once the walk is over, so every question
  // during the walk sees the children as they were parsed.
  std::vector<std::unique_ptr<TCustomToken>> gaps(FChildList.size());
  // gaps[i] holds the space that goes before child i, so gaps[0] stays empty. In "2x" the letter
  // at index 1 is asked about the number on its left and returns a TThreeEighteenthSpaceToken.
  for (std::size_t i = FChildList.size(); i-- > 0;) {
    FChildList[i]->AdjustGapToken();
    if (i > 0) {
      if (const TCustomToken* left = FChildList[i - 1]->GetOuterRightToken())
        gaps[i] = FChildList[i]->GetGapToken(*left);
    }
  }
  if (std::none_of(gaps.begin(), gaps.end(), [](const auto& gap) { return gap != nullptr; })) return;
  TTokenList children;
  children.reserve(FChildList.size() * 2);
  for (std::size_t i = 0; i < FChildList.size(); ++i) {
    if (gaps[i]) {
      // Gaps bypass AppendChild, so parent and depth are set by hand and ReindexChildren below
      // supplies the hints.
      gaps[i]->FParent = this;
      gaps[i]->FDepth = FDepth + 1;
      children.push_back(std::move(gaps[i]));
    }
    children.push_back(std::move(FChildList[i]));
  }
  FChildList = std::move(children);
  ReindexChildren();
}

// A first child, or a script that is in no list, has nothing to its left here, so the search
// climbs. In a{b} the b asks the argument, which asks the root, which finds a.
const TCustomToken* TCustomToken::GetOuterLeftToken(const TCustomToken& aRightToken) const {
  const int index = IndexOfChild(aRightToken);
  if (index > 0) return FChildList[static_cast<std::size_t>(index) - 1]->GetOuterRightToken();
  return FParent != nullptr ? FParent->GetOuterLeftToken(*this) : nullptr;
}

// Goes down the last children to the right-hand end of the token. Scripts are not followed, so x
// itself is the left neighbour that x^2 offers.
const TCustomToken* TCustomToken::GetOuterRightToken() const {
  return FChildList.empty() ? this : FChildList.back()->GetOuterRightToken();
}

int TCustomToken::GetScriptLevel() const {
  return FParent != nullptr ? FParent->GetScriptLevel() : 0;
}

int TCustomToken::GetSubScriptLevel() const {
  return FParent != nullptr ? FParent->GetSubScriptLevel() : 0;
}

int TCustomToken::GetSuperScriptLevel() const {
  return FParent != nullptr ? FParent->GetSuperScriptLevel() : 0;
}

// ---------------------------------------------------------------------------------------------------------
// TRootToken

const TTokenClass& TRootToken::ClassRef() {
  static const TTokenClass cls("TRootToken", &TCustomToken::ClassRef(), "");
  return cls;
}

TRootToken::TRootToken(std::unique_ptr<TEquationSettings> aSettings)
    : TCustomToken(nullptr, {}), FOwnedSettings(std::move(aSettings)) {
  // The base constructor found no parent to take settings from. Child tokens copy this pointer
  // from their parent, so it must be set before parsing.
  FSettings = FOwnedSettings.get();
}

TRootToken::~TRootToken() {
  // The settings member outlives this body, so it must not keep pointing at a root that is going
  // away.
  FOwnedSettings->SetObserver(nullptr);
}

std::unique_ptr<TRootToken> TRootToken::CreateRootnode(const TEquationSettings& aSettings) {
  auto settings = std::make_unique<TEquationSettings>();
  // The copy is filled before the observer is attached, so Assign cannot notify this root; the
  // first parse is started by hand below.
  settings->Assign(aSettings);
  std::unique_ptr<TRootToken> root(new TRootToken(std::move(settings)));
  root->FOwnedSettings->SetObserver(root.get());
  if (!root->FOwnedSettings->Formula().empty()) root->ParseFormula(root->FOwnedSettings->Formula());
  return root;
}

void TRootToken::NotifySettingsChanged(TSettingProperties aChangedProperties) {
  // These two are the inputs of PreprocessFormula, so a change to either makes the tree stale.
  if (aChangedProperties.Contains(TSettingProperty::spFormula) ||
      aChangedProperties.Contains(TSettingProperty::spStrictSyntax)) {
    ParseFormula(FOwnedSettings->Formula());
  }
}

std::string_view TRootToken::ParseFormula(std::string_view aFormula) {
  // The old tree goes first, so if the check below throws, the root is left empty.
  MutableChildList().clear();
  FPreprocessed.clear();
  CheckFormulaText(aFormula);
  FPreprocessed = PreprocessFormula(aFormula, FOwnedSettings->StrictSyntax());
  const std::string_view rest = TCustomToken::ParseFormula(FPreprocessed);
  // The spaces depend on the neighbours on both sides, so they wait for the complete tree.
  if (rest.empty()) AdjustGapToken();
  return rest;
}

// ---------------------------------------------------------------------------------------------------------
// Commands, arguments and delimiters

const TTokenClass& TCustomCommandToken::ClassRef() {
  static const TTokenClass cls("TCustomCommandToken", &TCustomToken::ClassRef(), "");
  return cls;
}

std::unique_ptr<TCustomToken> TCustomCommandToken::GetToken(std::string_view aFormula,
                                                            TCustomToken* aParent) {
  // TOptionalArgumentToken is absent because a bracket is an optional argument only where a
  // command still has a free slot for one, which ParseNextToken tries first; elsewhere it can open
  // a parenthesis group.
  static const TTokenClass* const table[] = {
      &TLeftOperationToken::ClassRef(),      &TParenthesisCommand::ClassRef(),
      &TSuperScriptCommandToken::ClassRef(), &TSubScriptCommandToken::ClassRef(),
      &TSqrtOperationToken::ClassRef(),      &TFracOperationToken::ClassRef(),
      &TOverOperationToken::ClassRef(),      &TBinomOperationToken::ClassRef(),
      &TTextCommandToken::ClassRef(),        &TMathCommandToken::ClassRef(),
      &TNormalCommandToken::ClassRef(),      &TBoldCommandToken::ClassRef(),
      &TItalicCommandToken::ClassRef(),      &TUnderlineCommandToken::ClassRef(),
  };
  return SearchTokenTable(table, aFormula, aParent);
}

int TCustomCommandToken::GetArgumentCount() const {
  return GetAttributeArgumentCount().value_or(1);
}

int TCustomCommandToken::OptionalChildCount() const {
  return static_cast<int>(std::count_if(ChildList().begin(), ChildList().end(),
                                        [](const auto& child) { return child->IsOptional(); }));
}

bool TCustomCommandToken::IsEndOfToken(std::string_view aText) const {
  if (TCustomToken::IsEndOfToken(aText)) return true;
  // Optional slots count as present from the start and optional children are taken out again, so
  // the argument count has to include those slots. With one optional slot and a count of 2, [3]{x}
  // and {x} both end after the braces: 1 + 2 - 1 and 1 + 1 - 0.
  const long long present = static_cast<long long>(GetOptionalArgumentCount()) +
                            static_cast<long long>(ChildList().size()) - OptionalChildCount();
  return present == GetArgumentCount();
}

bool TCustomCommandToken::ParseNextToken(std::string_view& aText) {
  if (OptionalChildCount() < GetOptionalArgumentCount()) {
    if (auto optional = TOptionalArgumentToken::GetToken(aText, this)) {
      aText = AddTokenAndParseFormula(std::move(optional), aText);
      return true;
    }
  }
  return TCustomToken::ParseNextToken(aText);
}

TArgumentToken::TArgumentToken(TCustomToken* aParent, std::string_view aText)
    : TCustomCommandToken(aParent, aText) {
  SetEndTokenClass(&TRightBraceToken::ClassRef());
}

const TTokenClass& TArgumentToken::ClassRef() {
  static const TTokenClass cls("TArgumentToken", &TCustomCommandToken::ClassRef(), R"(^\{)", std::nullopt, {},
                               &MakeToken<TArgumentToken>);
  return cls;
}

std::unique_ptr<TCustomToken> TArgumentToken::GetToken(std::string_view aFormula, TCustomToken* aParent) {
  const auto length = ClassRef().MatchAtStart(aFormula, false);
  return length ? ClassRef().Create(aParent, aFormula.substr(0, *length)) : nullptr;
}

int TArgumentToken::GetArgumentCount() const {
  // A count this large lets the group hold any number of tokens until its closer or the end of the
  // text.
  return INT_MAX;
}

TOptionalArgumentToken::TOptionalArgumentToken(TCustomToken* aParent, std::string_view aText)
    : TArgumentToken(aParent, aText) {
  // Replaces the right brace that the base constructor has just set. The optional mark is what
  // OptionalChildCount looks for.
  SetEndTokenClass(&TRightBracketToken::ClassRef());
  SetOptional();
}

const TTokenClass& TOptionalArgumentToken::ClassRef() {
  static const TTokenClass cls("TOptionalArgumentToken", &TArgumentToken::ClassRef(), R"(^\[)", std::nullopt,
                               {}, &MakeToken<TOptionalArgumentToken>);
  return cls;
}

std::unique_ptr<TCustomToken> TOptionalArgumentToken::GetToken(std::string_view aFormula,
                                                               TCustomToken* aParent) {
  const auto length = ClassRef().MatchAtStart(aFormula, false);
  return length ? ClassRef().Create(aParent, aFormula.substr(0, *length)) : nullptr;
}

const TTokenClass& TOpeningDelimiterToken::ClassRef() {
  static const TTokenClass cls("TOpeningDelimiterToken", &TCustomCommandToken::ClassRef(), "");
  return cls;
}

const TTokenClass& TClosingDelimiterToken::ClassRef() {
  static const TTokenClass cls("TClosingDelimiterToken", &TCustomCommandToken::ClassRef(), "");
  return cls;
}

const TTokenClass& TRightBraceToken::ClassRef() {
  // Used as an end class and made without a factory, so a closer becomes the end text of its group
  // and not a child.
  static const TTokenClass cls("TRightBraceToken", &TClosingDelimiterToken::ClassRef(), R"(^\})");
  return cls;
}

const TTokenClass& TRightBracketToken::ClassRef() {
  static const TTokenClass cls("TRightBracketToken", &TClosingDelimiterToken::ClassRef(), R"(^\])");
  return cls;
}

}  // namespace equations
