// The command tokens of the formula language: delimiter groups, scripts, fractions, roots, \text, the math
// functions and the font styles. Contracts as in token_classes.h.
#pragma once

#include <string>
#include <string_view>

#include "report/equations/token_classes.h"

namespace equations {

// "(" or "[" ... up to ")", "]" or "}": the group drawn between its two delimiter characters as text.
class TParenthesisCommand : public TOpeningDelimiterToken {
 public:
  TParenthesisCommand(TCustomToken* aParent, std::string_view aText);
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  static const TTokenClass& GetEndTokenClass();

  std::string_view ParseFormula(std::string_view aFormula) override;
  const TCustomToken* GetOuterLeftToken(const TCustomToken& aRightToken) const override;
  const TCustomToken* GetOuterRightToken() const override;
};

// "\left(" ... "\right)" (also [ ] and \{ \}): the group between delimiters stretched to its height.
class TLeftOperationToken : public TOpeningDelimiterToken {
 public:
  TLeftOperationToken(TCustomToken* aParent, std::string_view aText);
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  static const TTokenClass& GetEndTokenClass();

  // The delimiter characters drawn; FEndText is empty when the formula ended before "\right".
  const std::string& StartText() const { return FStartText; }
  const std::string& EndText() const { return FEndText; }

  std::string_view ParseFormula(std::string_view aFormula) override;
  const TCustomToken* GetOuterLeftToken(const TCustomToken& aRightToken) const override;

 private:
  std::string FStartText;
  std::string FEndText;
};

class TRightParenthesisToken {
 public:
  static const TTokenClass& ClassRef();
  static const TTokenClass& GetStartTokenClass() { return TParenthesisCommand::ClassRef(); }
};

class TRightOperationToken {
 public:
  static const TTokenClass& ClassRef();
  static const TTokenClass& GetStartTokenClass() { return TLeftOperationToken::ClassRef(); }
};

class TCommandToken : public TCustomCommandToken {
 public:
  using TCustomCommandToken::TCustomCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  int GetArgumentCount() const override;
};

// "\sqrt" radicand, "\sqrt[" degree "]" radicand; after the parse the degree sits in a TSqrtExponentToken.
class TSqrtOperationToken : public TCommandToken {
 public:
  using TCommandToken::TCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  int GetOptionalArgumentCount() const override { return 1; }
  std::string_view ParseFormula(std::string_view aFormula) override;
  const TCustomToken* GetOuterLeftToken(const TCustomToken& aRightToken) const override;
};

// "\frac" numerator denominator.
class TFracOperationToken : public TCommandToken {
 public:
  using TCommandToken::TCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  const TCustomToken* GetOuterLeftToken(const TCustomToken& aRightToken) const override;
};

// numerator "\over" denominator: everything before it in its group over everything after it.
class TOverOperationToken : public TFracOperationToken {
 public:
  using TFracOperationToken::TFracOperationToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  std::string_view ParseFormula(std::string_view aFormula) override;
};

// "\binom" upper lower: stacked, no bar.
class TBinomOperationToken : public TFracOperationToken {
 public:
  using TFracOperationToken::TFracOperationToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// "\text{...}": the braced text taken literally (a TTextLiteral).
class TTextCommandToken : public TCommandToken {
 public:
  using TCommandToken::TCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  int GetArgumentCount() const override;
  std::string_view ParseFormula(std::string_view aFormula) override;
  const TCustomToken* GetOuterLeftToken(const TCustomToken& aRightToken) const override;
  const TCustomToken* GetOuterRightToken() const override { return TCustomToken::GetOuterRightToken(); }
};

// "\sin", "\cos", ...: the name as a TMathFunctionLiteral; consumes nothing more.
class TMathCommandToken : public TCommandToken {
 public:
  using TCommandToken::TCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  std::string_view ParseFormula(std::string_view aFormula) override;
};

// A font style applied to one token or group.
class TFontStyleCommandToken : public TCommandToken {
 public:
  using TCommandToken::TCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  int GetArgumentCount() const override { return 1; }
};

class TItalicCommandToken : public TFontStyleCommandToken {
 public:
  using TFontStyleCommandToken::TFontStyleCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

class TNormalCommandToken : public TFontStyleCommandToken {
 public:
  using TFontStyleCommandToken::TFontStyleCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

class TBoldCommandToken : public TFontStyleCommandToken {
 public:
  using TFontStyleCommandToken::TFontStyleCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

class TUnderlineCommandToken : public TFontStyleCommandToken {
 public:
  using TFontStyleCommandToken::TFontStyleCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// The one argument of a script command.
class TExponentToken : public TCustomCommandToken {
 public:
  using TCustomCommandToken::TCustomCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  int GetScriptLevel() const override;
  // One more than the parent's when this is the argument of a subscript (superscript) command.
  int GetSubScriptLevel() const override;
  int GetSuperScriptLevel() const override;
};

// The degree of a root.
class TSqrtExponentToken : public TExponentToken {
 public:
  using TExponentToken::TExponentToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  int GetScriptLevel() const override;
  const TCustomToken* GetOuterLeftToken(const TCustomToken& aRightToken) const override;
};

// base "_" script and base "^" script: the command leaves its parent's child list and hangs on the base
// (the token before it, or an empty TTextLiteral), holding one TExponentToken.
class TSubScriptCommandToken : public TCustomCommandToken {
 public:
  using TCustomCommandToken::TCustomCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  std::string_view ParseFormula(std::string_view aFormula) override;
};

class TSuperScriptCommandToken : public TCustomCommandToken {
 public:
  using TCustomCommandToken::TCustomCommandToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  std::string_view ParseFormula(std::string_view aFormula) override;

 private:
  friend class TSubScriptCommandToken;
  // Moves aScript from its parent's child list onto its base and parses its argument.
  static std::string_view AttachAndParse(TCustomToken& aScript, std::string_view aFormula, bool aSuperScript);
};

}  // namespace equations
