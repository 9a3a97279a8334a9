// The built-in words of the expression parser: the constant pi, the operators and the functions.
#pragma once

#include "foundation/expr_collections.h"

namespace foundation {

// Enters the 60 built-in words into the word table (the punctuation is entered by the parser).
void AddBuiltInWords(TExpressList& aWordTable);

// Nearest integer with ties to the even one, as a 64-bit integer; false for NaN and values outside the
// 64-bit range (guards every float-to-integer conversion of the built-in words).
bool TryRoundToInt64(double aValue, long long& aResult);

}  // namespace foundation
