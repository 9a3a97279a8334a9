// Number format settings of the program: the separators every displayed number is written and read with.
// Our own record in place of the locale: nothing here reads or changes the C locale.
// Separators are Unicode code points; the formatting helpers write them as UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace foundation {

struct TFormatSettings {
  // Separator between the integer and the fractional digits. U'\0' marks a record that was only
  // zero-filled (TCustomUnitFormatSettings then falls back to the process-wide settings).
  char32_t DecimalSeparator = U'.';
  // Separator between groups of three integer digits in the number form ("%n", ffNumber).
  // U'\0' writes no separator.
  char32_t ThousandSeparator = U',';
  // Separator between the arguments of a list (formula texts, CSV-like exports).
  char32_t ListSeparator = U';';

  // '.' as decimal separator, ',' between thousands, ';' between list items: the form used for
  // texts that must read the same on every machine.
  static TFormatSettings Invariant() { return TFormatSettings{}; }
  // A record with every separator U'\0'.
  static TFormatSettings Zero() { return TFormatSettings{U'\0', U'\0', U'\0'}; }

  friend bool operator==(const TFormatSettings&, const TFormatSettings&) = default;
};

// The process-wide settings, used wherever a caller passes none. At start they equal
// TFormatSettings::Invariant(); the application sets them once at start-up from the user's choice.
// Not synchronised: write them before other threads format numbers.
TFormatSettings& FormatSettings();

// Appends the UTF-8 encoding of a code point; U'\0' appends nothing.
void AppendUtf8(std::string& text, char32_t codePoint);
// The UTF-8 encoding of a code point ("" for U'\0').
std::string Utf8(char32_t codePoint);

}  // namespace foundation
