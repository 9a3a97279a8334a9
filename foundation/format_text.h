// Delphi-style Format for report and message texts: "%s: %.2f kN" with the separators of our own
// TFormatSettings (never the C locale). Pure and thread-safe apart from reading FormatSettings().
//
// Specifier: "%" [index ":"] ["-"] [width] ["." precision] type, "%%" for a percent sign.
//   index       argument number from 0 (or *); later specifiers without index continue after it
//   "-"         left-justify within width (default right-justified, padded with blanks)
//   width, precision  decimal numbers, or * to take the next (integer) argument
//   d  integer; precision = minimum digits, zero-padded ("%.3d" of -5 gives "-005")
//   u  integer as unsigned 64-bit (negative values wrap)
//   x  integer in upper-case hexadecimal (negative values as 64-bit two's complement); precision = min digits
//   e  FormatScientific, precision = significant digits (default 15)
//   f  FormatFixed, precision = decimals (default 2)
//   g  FormatGeneral, precision = significant digits (default 15)
//   n  FormatNumber (thousands grouped), precision = decimals (default 2)
//   s  text (UTF-8) or a character; precision = at most that many characters (code points)
// Types are case-insensitive. Floating formats also take integer arguments; d, u and x refuse floating
// ones, s refuses numbers. Precisions above 18 of the floating formats fall back to their defaults.
// Errors raise EFormatError: "Format '<format>' invalid or incompatible with argument" for a malformed
// specifier or a mismatched argument, "No argument for format '<format>'" when arguments run out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/format_settings.h"
#include "foundation/foundation_error.h"

namespace foundation {

class EFormatError : public EFoundationError {
 public:
  using EFoundationError::EFoundationError;
};

// One argument of Format: an integer, a double, a text or a character (a code point).
class TFormatArg {
 public:
  TFormatArg(int aValue) : FValue(static_cast<std::int64_t>(aValue)) {}
  TFormatArg(long aValue) : FValue(static_cast<std::int64_t>(aValue)) {}
  TFormatArg(long long aValue) : FValue(static_cast<std::int64_t>(aValue)) {}
  TFormatArg(unsigned aValue) : FValue(static_cast<std::int64_t>(aValue)) {}
  TFormatArg(unsigned long aValue) : FValue(static_cast<std::uint64_t>(aValue)) {}
  TFormatArg(unsigned long long aValue) : FValue(static_cast<std::uint64_t>(aValue)) {}
  TFormatArg(double aValue) : FValue(aValue) {}
  TFormatArg(float aValue) : FValue(static_cast<double>(aValue)) {}
  TFormatArg(const char* aValue) : FValue(std::string_view(aValue == nullptr ? "" : aValue)) {}
  TFormatArg(std::string_view aValue) : FValue(aValue) {}
  TFormatArg(const std::string& aValue) : FValue(std::string_view(aValue)) {}
  TFormatArg(char aValue) : FValue(static_cast<char32_t>(static_cast<unsigned char>(aValue))) {}
  TFormatArg(char32_t aValue) : FValue(aValue) {}
  // A Boolean is no argument of Format: say which text is meant.
  TFormatArg(bool) = delete;

  using TValue = std::variant<std::int64_t, std::uint64_t, double, std::string_view, char32_t>;
  const TValue& Value() const { return FValue; }

 private:
  TValue FValue;  // texts are views: arguments live only for the Format call
};

std::string Format(std::string_view aFormat, std::initializer_list<TFormatArg> aArgs);
std::string Format(std::string_view aFormat, std::initializer_list<TFormatArg> aArgs,
                   const TFormatSettings& aSettings);
// Format, for a text of a language table: one whose specifiers do not fit aArgs (a translation that lost
// its %s) still says what happened, as it stands with each text argument after it, a blank before each.
std::string FormatOrAppend(std::string_view aFormat, std::initializer_list<TFormatArg> aArgs);

}  // namespace foundation
