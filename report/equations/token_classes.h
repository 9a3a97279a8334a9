// The token tree of a formula: the class references with their patterns and argument counts, the base of
// every token with the parse loop, the root, and the argument and delimiter tokens. The commands live in
// command_token_classes.h, the literals in literal_token_classes.h.
// Ownership: the root owns the whole tree; each token owns its children, its subscript and superscript.
// Parsing throws ESyntaxError (EFormulaTooDeep beyond cMaxNestingDepth) and EFormulaRefused; the tokens
// made before the failure stay in the tree, consistent, without automatic spaces.
// A tree belongs to the thread that parsed it; the class references may be read from any thread.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/equations/equation_settings.h"
#include "report/equations/regex_pattern.h"

namespace equations {

class TCustomToken;

using TTokenFactory = std::unique_ptr<TCustomToken> (*)(TCustomToken* aParent, std::string_view aText);

// What a class reference of the token classes knows: its name, its parent class, its recognising pattern
// (GetSymbol; empty for none, never inherited), its declared argument count, its palette group and how to
// make a token of it (nullptr for classes never made from a match).
class TTokenClass {
 public:
  TTokenClass(std::string_view aName, const TTokenClass* aParent, std::string aSymbol,
              std::optional<int> aArgumentCount = std::nullopt, std::string_view aGroupName = {},
              TTokenFactory aCreate = nullptr);

  std::string_view Name() const { return FName; }
  const TTokenClass* Parent() const { return FParent; }
  const std::string& GetSymbol() const { return FSymbol; }
  std::optional<int> ArgumentCountAttribute() const { return FArgumentCount; }
  // The palette group of a literal class: its own, else its parent class's ("" for none).
  std::string_view GetGroupname() const;
  bool InheritsFrom(const TTokenClass& aClass) const;

  // The length of a non-empty match of the symbol at the start of aText; none without a symbol.
  std::optional<std::size_t> MatchAtStart(std::string_view aText, bool aCaseless) const;
  // Throws std::logic_error for a class that is never made from a match.
  std::unique_ptr<TCustomToken> Create(TCustomToken* aParent, std::string_view aText) const;

 private:
  std::string_view FName;
  const TTokenClass* FParent;
  std::string FSymbol;
  std::optional<int> FArgumentCount;
  std::string_view FGroupName;
  TTokenFactory FCreate;
  std::unique_ptr<TRegexPattern> FCaseless;
  std::unique_ptr<TRegexPattern> FCaseSensitive;
};

// A new token of the table's first class whose symbol matches the start of aFormula caselessly (the table
// order is the tie-break), or nullptr.
std::unique_ptr<TCustomToken> SearchTokenTable(std::span<const TTokenClass* const> aTable,
                                               std::string_view aFormula, TCustomToken* aParent);

template <class Token>
std::unique_ptr<TCustomToken> MakeToken(TCustomToken* aParent, std::string_view aText) {
  return std::make_unique<Token>(aParent, aText);
}

class TCustomToken {
 public:
  using TTokenList = std::vector<std::unique_ptr<TCustomToken>>;

  TCustomToken(TCustomToken* aParent, std::string_view aText);
  virtual ~TCustomToken();
  TCustomToken(const TCustomToken&) = delete;
  TCustomToken& operator=(const TCustomToken&) = delete;

  static const TTokenClass& ClassRef();
  virtual const TTokenClass& GetClassRef() const { return ClassRef(); }
  bool Is(const TTokenClass& aClass) const { return GetClassRef().InheritsFrom(aClass); }

  const TTokenList& ChildList() const { return FChildList; }
  const TCustomToken* SubScriptToken() const { return FSubScriptToken.get(); }
  const TCustomToken* SuperScriptToken() const { return FSuperScriptToken.get(); }
  TCustomToken* Parent() const { return FParent; }
  // The match that selected the token, as written; empty for tokens the parse makes itself.
  const std::string& Text() const { return FText; }
  // The closing delimiter that ended the token; empty when the formula ended first.
  const std::string& EndTokenText() const { return FEndTokenText; }
  const TTokenClass* EndTokenClass() const { return FEndTokenClass; }
  bool IsOptional() const { return FIsOptional; }
  // Shared with the whole tree; the root owns it.
  TEquationSettings* Settings() const { return FSettings; }
  // Levels below the root (the root is 0); a script counts below the token that holds it.
  int Depth() const { return FDepth; }

  // Parses the token's contents from the text and returns the unparsed rest (a suffix of aFormula).
  virtual std::string_view ParseFormula(std::string_view aFormula);
  void StopParsing() { FStopParsing = true; }
  // A second script of the same kind goes to the first one's slot, and so on.
  void AddSuperScriptToken(std::unique_ptr<TCustomToken> aSuperScriptToken);
  void AddSubScriptToken(std::unique_ptr<TCustomToken> aSubScriptToken);

  // Inserts the automatic spaces into this token's subtree (scripts excepted).
  void AdjustGapToken();
  // The automatic space to put between aLeftToken and this token (parent: this token's parent), or nullptr.
  std::unique_ptr<TCustomToken> GetGapToken(const TCustomToken& aLeftToken) const;
  // The token visually left of the child aRightToken, or nullptr.
  virtual const TCustomToken* GetOuterLeftToken(const TCustomToken& aRightToken) const;
  // The token that visually ends this one.
  virtual const TCustomToken* GetOuterRightToken() const;
  // 0 at the root; each exponent adds 1, a root's degree 2.
  virtual int GetScriptLevel() const;
  // The subscript and the superscript commands above this token, each counted on its own.
  virtual int GetSubScriptLevel() const;
  virtual int GetSuperScriptLevel() const;

  // The position of aChild in the child list, or -1.
  int IndexOfChild(const TCustomToken& aChild) const;

 protected:
  virtual bool IsEndOfToken(std::string_view aText) const;
  virtual bool ParseNextToken(std::string_view& aText);
  // Appends the token, cuts its text from the front of the formula and lets it parse the rest.
  std::string_view AddTokenAndParseFormula(std::unique_ptr<TCustomToken> aWorkToken,
                                           std::string_view aFormula);
  // Appends a token (with its subtree) as the last child. aWhere is the formula text at the token, for the
  // position of EFormulaTooDeep.
  TCustomToken& AppendChild(std::unique_ptr<TCustomToken> aToken, std::string_view aWhere);
  // Throws EFormulaTooDeep when aToken's subtree would reach below cMaxNestingDepth at aDepth.
  void CheckFits(const TCustomToken& aToken, int aDepth, std::string_view aWhere) const;
  // Moves the children [0, aCount) of aFrom to the end of this token's list (checked with CheckFits first).
  void MoveChildrenFrom(TCustomToken& aFrom, std::size_t aCount);

  void SetEndTokenClass(const TTokenClass* aClass) { FEndTokenClass = aClass; }
  void SetOptional() { FIsOptional = true; }
  void SetEndTokenText(std::string_view aText) { FEndTokenText = aText; }
  TTokenList& MutableChildList() { return FChildList; }
  void ReindexChildren();

  // The root's preprocessed formula, which every text view of a parse points into.
  virtual std::string_view WholeFormula() const;

 private:
  // The commands that move tokens between owners.
  friend class TSubScriptCommandToken;
  friend class TSuperScriptCommandToken;
  friend class TOverOperationToken;
  friend class TSqrtOperationToken;
  friend class TRootToken;

  [[noreturn]] void RaiseTooDeep(std::string_view aWhere) const;
  static int Height(const TCustomToken& aToken);
  static void SetDepths(TCustomToken& aToken, int aDepth);
  // Attaches a script token to the free slot of this token's chain of that kind.
  void AddScriptToken(std::unique_ptr<TCustomToken> aScriptToken, bool aSuperScript);
  TCustomToken& ScriptSlotOwner(bool aSuperScript);

  TTokenList FChildList;
  std::unique_ptr<TCustomToken> FSubScriptToken;
  std::unique_ptr<TCustomToken> FSuperScriptToken;
  TCustomToken* FParent;
  TEquationSettings* FSettings;
  const TTokenClass* FEndTokenClass = nullptr;
  std::string FText;
  std::string FEndTokenText;
  int FDepth = 0;
  std::size_t FIndexHint = 0;
  bool FStopParsing = false;
  bool FIsOptional = false;
};

// The whole formula. It owns a copy of the settings it was made from and observes it: a change of the
// formula or of the syntax mode parses again (the setter that changed it sees the ESyntaxError).
class TRootToken : public TCustomToken, public ISettingsObserver {
 public:
  // Throws what the parse of aSettings' formula throws.
  static std::unique_ptr<TRootToken> CreateRootnode(const TEquationSettings& aSettings);
  ~TRootToken() override;

  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }

  TEquationSettings& OwnSettings() { return *FOwnedSettings; }
  void NotifySettingsChanged(TSettingProperties aChangedProperties) override;

  // Frees the tree, preprocesses aFormula, parses it and adds the automatic spaces.
  std::string_view ParseFormula(std::string_view aFormula) override;
  // The text the last parse read (the formula after the preprocessors).
  std::string_view WholeFormula() const override { return FPreprocessed; }

 private:
  explicit TRootToken(std::unique_ptr<TEquationSettings> aSettings);

  std::unique_ptr<TEquationSettings> FOwnedSettings;
  std::string FPreprocessed;
};

class TCustomCommandToken : public TCustomToken {
 public:
  using TCustomToken::TCustomToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }

  // A new token of the command table's first class whose symbol matches the start of aFormula
  // (caselessly), or nullptr.
  static std::unique_ptr<TCustomToken> GetToken(std::string_view aFormula, TCustomToken* aParent);

  std::optional<int> GetAttributeArgumentCount() const { return GetClassRef().ArgumentCountAttribute(); }
  virtual int GetArgumentCount() const;
  virtual int GetOptionalArgumentCount() const { return 0; }
  const TCustomToken* GetOuterRightToken() const override { return this; }

 protected:
  bool IsEndOfToken(std::string_view aText) const override;
  bool ParseNextToken(std::string_view& aText) override;
  int OptionalChildCount() const;
};

// "{ ... }": an invisible group, ended by "}".
class TArgumentToken : public TCustomCommandToken {
 public:
  TArgumentToken(TCustomToken* aParent, std::string_view aText);
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  static std::unique_ptr<TCustomToken> GetToken(std::string_view aFormula, TCustomToken* aParent);

  int GetArgumentCount() const override;
  const TCustomToken* GetOuterRightToken() const override { return TCustomToken::GetOuterRightToken(); }
};

// "[ ... ]" where a command takes an optional argument (the degree of \sqrt), ended by "]".
class TOptionalArgumentToken : public TArgumentToken {
 public:
  TOptionalArgumentToken(TCustomToken* aParent, std::string_view aText);
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  static std::unique_ptr<TCustomToken> GetToken(std::string_view aFormula, TCustomToken* aParent);
};

class TOpeningDelimiterToken : public TCustomCommandToken {
 public:
  using TCustomCommandToken::TCustomCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// The closing delimiters are only class references: their patterns end the groups that name them.
class TClosingDelimiterToken {
 public:
  static const TTokenClass& ClassRef();
};
class TRightBraceToken {
 public:
  static const TTokenClass& ClassRef();
  static const TTokenClass& GetStartTokenClass() { return TArgumentToken::ClassRef(); }
};
class TRightBracketToken {
 public:
  static const TTokenClass& ClassRef();
  static const TTokenClass& GetStartTokenClass() { return TOptionalArgumentToken::ClassRef(); }
};

}  // namespace equations
