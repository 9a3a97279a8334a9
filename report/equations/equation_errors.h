// Exceptions of the formula language: one base, EEquationError, under the program's root EDovettaError.
// A formula that does not parse raises ESyntaxError (or one of its kinds below) with the position of the
// first character no token accepts; the report catches ESyntaxError and shows the message.
#pragma once

#include <string>

#include "foundation/dovetta_error.h"

namespace equations {

class EEquationError : public foundation::EDovettaError {
 public:
  using EDovettaError::EDovettaError;
};

// No token accepts the start of the remaining text. Position is 1-based and counts characters (Unicode
// code points) of the failing token's trimmed input; ParsedText is that input before the position,
// UnparsedText the rest.
class ESyntaxError : public EEquationError {
 public:
  ESyntaxError(int aPosition, std::string aParsedText, std::string aUnparsedText);

  int Position() const { return FPosition; }
  const std::string& ParsedText() const { return FParsedText; }
  const std::string& UnparsedText() const { return FUnparsedText; }

 protected:
  ESyntaxError(const std::string& aMessage, int aPosition, std::string aParsedText,
               std::string aUnparsedText);

 private:
  int FPosition;
  std::string FParsedText;
  std::string FUnparsedText;
};

// A token would lie deeper than cMaxNestingDepth below the root. Unlike a plain syntax error, Position,
// ParsedText and UnparsedText refer to the whole preprocessed formula, marking where the token starts.
class EFormulaTooDeep : public ESyntaxError {
 public:
  EFormulaTooDeep(int aPosition, const std::string& aParsedText, const std::string& aUnparsedText);
};

// The formula is longer than cMaxFormulaLength bytes or is no valid UTF-8; nothing of it is parsed.
class EFormulaRefused : public EEquationError {
 public:
  using EEquationError::EEquationError;
};

// The deepest a token may lie below the root (the root is level 0). Report formulas stay below ten; the
// bound keeps every recursive walk of the tree (parse, automatic spaces, layout, destruction) shallow.
inline constexpr int cMaxNestingDepth = 256;

// The longest formula text accepted, in bytes (before preprocessing, which may lengthen it sevenfold).
inline constexpr std::size_t cMaxFormulaLength = 65536;

}  // namespace equations
