// Errors raised by the expression parser (formula texts of the catalogue).
// All derive from EParserError (under EFoundationError); a cache position out of range raises EListError.
#pragma once

#include <string>

#include "foundation/foundation_error.h"

namespace foundation {

// Base of every parser error; raised itself for "Cannot replace variable/function NFuntionArg doesn't match".
class EParserError : public EFoundationError {
 public:
  using EFoundationError::EFoundationError;
};

// Syntax errors and misuse of the parser ("Unequal brackets", "Too many arguments", ...).
class EParserException : public EParserError {
 public:
  using EParserError::EParserError;
};

// A number literal the format settings cannot read, or a hexadecimal literal that is not a 32-bit integer.
class EParserConvertError : public EParserError {
 public:
  using EParserError::EParserError;
};

// Integer division by zero in "div" or "mod" ("Division by zero"); floating-point faults never raise.
class EParserDivByZero : public EParserError {
 public:
  using EParserError::EParserError;
};

}  // namespace foundation
