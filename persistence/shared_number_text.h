// The number text of both JSON formats (calculation documents and project file), written and read in
// one place so that the two cannot drift apart. Internal to the persistence module.
// Pure functions, thread-safe, never through the C locale; nothing here throws but std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace persistence::shared {

// Appends the text of a finite double: 15 significant digits rounded from the exact binary value,
// halves away from zero; "." as separator; no trailing zeros; "0" for both zeros; plain when the
// rounded value is 0 or 1E-5 <= |value| < 1E15, otherwise mantissa, "E" and exponent without a plus
// sign or padding (1E20, -1.5E-7, 1.79769313486232E308). NaN and the infinities have no JSON number
// and append "null".
void AppendNumberText(std::string& aText, double aValue);
std::string NumberText(double aValue);
// The same text written at aOut, which must have room for cMaxNumberTextLength characters (the text
// itself is at most 24 long; the rest is scratch); returns the end of the text.
inline constexpr std::size_t cMaxNumberTextLength = 64;
char* WriteNumberText(char* aOut, double aValue);

// The double a JSON number text stands for, correctly rounded, with three rules where the text lies
// beyond the doubles:
// - below the smallest double: zero of the text's sign;
// - above the largest double only through the 15-digit rounding above (the writers give
//   1.79769313486232E308 for it, which exceeds it by less than the rounding): the largest double of
//   the text's sign, so that such a value reads back as it was written;
// - anything larger (1e309): infinity of the text's sign.
// False (and aValue untouched) for a text that is no JSON number.
bool ReadNumberText(std::string_view aText, double& aValue);

// The double of a plain number literal from its parts, where it needs no general conversion, exactly
// as ReadNumberText reads it: aDigits are the literal's digits without the point (aCount of them,
// leading zeros included), to be multiplied by ten to aScale. When they form an integer of at most
// 2^53 and the power of ten is at most 22, both are exact doubles, so that one multiplication or
// division, correctly rounded, gives the nearest double. False (and aValue untouched) for anything
// else, which the general way reads.
inline bool ReadShortNumberParts(bool aNegative, std::uint64_t aDigits, std::ptrdiff_t aCount, long aScale,
                                 double& aValue) {
  static constexpr double cPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Nineteen digits cannot overflow 64 bits; beyond 2^53 the digits are no exact double.
  if (aCount > 19 || aDigits > (std::uint64_t{1} << 53) || aScale < -22 || aScale > 22) return false;
  const double value = aScale < 0 ? static_cast<double>(aDigits) / cPowersOf10[-aScale]
                                  : static_cast<double>(aDigits) * cPowersOf10[aScale];
  aValue = aNegative ? -value : value;
  return true;
}

// RapidJSON's reader refuses some valid number literals outright (an integer part of 309 digits or
// more, an exponent above 308 even for "0e400"), which would make the whole document unreadable.
// BlankOversizedNumbers replaces every such literal outside strings in aText by "0" and blanks of the
// same length and returns the originals with their offsets, in text order, for the reader to use in
// place of the zero. Literals that are no valid JSON number, and everything inside strings, stay.
struct TBlankedNumber {
  std::size_t Offset = 0;  // of the literal's first character in the text
  std::string Text;        // the literal as written
};
std::vector<TBlankedNumber> BlankOversizedNumbers(char* aText, std::size_t aLength);

// The original literal of a number the reader reports at aOffset, in text order: advances aNext past
// it and returns it when it was blanked, else returns nothing and leaves aNext.
inline const std::string* BlankedNumberAt(const std::vector<TBlankedNumber>& aBlanked, std::size_t& aNext,
                                          std::size_t aOffset) {
  if (aNext >= aBlanked.size() || aBlanked[aNext].Offset != aOffset) return nullptr;
  return &aBlanked[aNext++].Text;
}

}  // namespace persistence::shared
