// The literal tokens of the formula language: letters, numbers, signs, separators, escaped characters,
// texts, function names, group delimiters and spaces (written or automatic). Contracts as in
// token_classes.h.
#pragma once

#include <string>
#include <string_view>

#include "report/equations/token_classes.h"

namespace equations {

class TLiteralToken : public TCustomToken {
 public:
  using TCustomToken::TCustomToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }

  // A new token of the first class of the space table, then of the literal table, whose symbol matches the
  // start of aFormula (caselessly), or nullptr.
  static std::unique_ptr<TCustomToken> GetToken(std::string_view aFormula, TCustomToken* aParent);

  // What is drawn: the text as written.
  virtual std::string GetCaption() const { return Text(); }
  // A literal consumes nothing beyond its match.
  std::string_view ParseFormula(std::string_view aFormula) override { return aFormula; }
};

// "/", "·" or any Unicode mathematical symbol.
class TOperationLiteral : public TLiteralToken {
 public:
  using TLiteralToken::TLiteralToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

class TSimpleLiteral : public TLiteralToken {
 public:
  using TLiteralToken::TLiteralToken;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// The text of a \text command (empty as the base of a script that has none).
class TTextLiteral : public TSimpleLiteral {
 public:
  using TSimpleLiteral::TSimpleLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// The name of a math function (made only by TMathCommandToken).
class TMathFunctionLiteral : public TSimpleLiteral {
 public:
  using TSimpleLiteral::TSimpleLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// A whole run of digits.
class TSimpleNumberLiteral : public TSimpleLiteral {
 public:
  using TSimpleLiteral::TSimpleLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// "," "." ";" ":" "'" "´".
class TSeparatorLiteral : public TSimpleLiteral {
 public:
  using TSimpleLiteral::TSimpleLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// A delimiter character of a TParenthesisCommand group (empty when the formula ended first).
class TSimpleGroupLiteral : public TSimpleLiteral {
 public:
  using TSimpleLiteral::TSimpleLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

class TSimpleCharLiteral : public TSimpleLiteral {
 public:
  using TSimpleLiteral::TSimpleLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// One letter of its script, or "%".
class TAsciiCharLiteral : public TSimpleCharLiteral {
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

class TGreekCharLiteral : public TSimpleCharLiteral {
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

class THanCharLiteral : public TSimpleCharLiteral {
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

class TCyrillicCharLiteral : public TSimpleCharLiteral {
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// A backslash and one character that starts no command or space; the character is drawn.
class TEscapedLiteral : public TSimpleCharLiteral {
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  std::string GetCaption() const override;
};

// An empty space; automatic spaces are made with the parent alone and have no text.
class TCustomSpaceLiteral : public TSimpleLiteral {
 public:
  using TSimpleLiteral::TSimpleLiteral;
  explicit TCustomSpaceLiteral(TCustomToken* aParent) : TSimpleLiteral(aParent, {}) {}
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
};

// A space of GetSpaceNumerator / GetSpaceDenominator of the width of the EN QUAD character (U+2000),
// written as its editor caption ("\,", "\quad", ...).
class TLatexSpaceLiteral : public TCustomSpaceLiteral {
 public:
  using TCustomSpaceLiteral::TCustomSpaceLiteral;
  static const TTokenClass& ClassRef();
  const TTokenClass& GetClassRef() const override { return ClassRef(); }
  virtual int GetSpaceNumerator() const = 0;
  int GetSpaceDenominator() const { return 18; }
  virtual std::string_view GetEditorCaption() const = 0;
  // The hint a formula editor shows for the space, in the formula language's own (German) words:
  // "Abstand von 3/18 Geviert", "Negativer Abstand von 3/18 Geviert", "Abstand von 2 Geviert".
  std::string GetEditorHinttext() const;
};

#define EQUATIONS_SPACE_TOKEN(Name)                                                \
  class Name : public TLatexSpaceLiteral {                                         \
   public:                                                                         \
    using TLatexSpaceLiteral::TLatexSpaceLiteral;                                  \
    static const TTokenClass& ClassRef();                                          \
    const TTokenClass& GetClassRef() const override { return ClassRef(); }         \
    static std::string_view EditorCaption();                                       \
    static int SpaceNumerator();                                                   \
    int GetSpaceNumerator() const override { return SpaceNumerator(); }            \
    std::string_view GetEditorCaption() const override { return EditorCaption(); } \
  };

EQUATIONS_SPACE_TOKEN(TThreeEighteenthSpaceToken)          // "\,"  3/18
EQUATIONS_SPACE_TOKEN(TFourEighteenthSpaceToken)           // "\:"  4/18
EQUATIONS_SPACE_TOKEN(TFiveEighteenthSpaceToken)           // "\;"  5/18
EQUATIONS_SPACE_TOKEN(TNegativeThreeEighteenthSpaceToken)  // "\!" −3/18
EQUATIONS_SPACE_TOKEN(TQuadToken)                          // "\quad" 18/18
EQUATIONS_SPACE_TOKEN(TQquadToken)                         // "\qquad" 36/18

#undef EQUATIONS_SPACE_TOKEN

}  // namespace equations
