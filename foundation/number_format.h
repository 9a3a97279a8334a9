// Number to text and text to number in the forms of the Delphi RTL (FloatToStr, FloatToStrF, Format's
// %g, %f, %n, %e, StrToFloat), written with the separators of a TFormatSettings record.
// Every function is pure and thread-safe; none goes through the C locale, none throws.
//
// Common rules of all formatting functions:
// - NaN gives "NAN", +infinity "INF", -infinity "-INF" (whatever the form).
// - Digits are rounded from the exact binary value of the double, halves away from zero
//   (0.125 with two decimals gives "0.13"; 2.5 with no decimals gives "3").
// - A number that shows only zero digits carries no minus sign (-0.001 with two decimals gives "0.00").
// - The decimal separator (and the thousands separator of the number form) come from the settings;
//   overloads without settings use the process-wide FormatSettings().
// - The exponent is written with a capital E.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/format_settings.h"

namespace foundation {

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// The general form with 15 significant digits: FloatToStr, Format("%g"), FloatToStrF(ffGeneral, 15, 0).
// Trailing zeros and a trailing decimal separator are dropped. Plain notation when the value is 0 or
// its magnitude is at least 0.00001 and it has at most 15 integer digits; otherwise the exponent form
// "d.dddE[-]x" with the exponent's digits unpadded and no plus sign (1E20, 1.5E-7).
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& settings);

// Format("%.<precision>g"): the general form with 1..18 significant digits (clamped; 0 means 15).
std::string FormatGeneral(double value, int precision, const TFormatSettings& settings);

// Format("%.<decimals>f"): exactly `decimals` digits after the separator (0..18, clamped), no grouping.
// As in Delphi the digits are those of the value rounded to 18 significant digits (later places read 0),
// and a value with more than 18 integer digits is written in the general form.
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(double value, int decimals, const TFormatSettings& settings);

// Format("%.<decimals>n"): as FormatFixed with the integer digits grouped by three with the settings'
// thousands separator (1234.5 with one decimal gives "1,234.5").
std::string FormatNumber(double value, int decimals);
std::string FormatNumber(double value, int decimals, const TFormatSettings& settings);

// Format("%.<precision>e"): "-d.ddd...E+ddd", `precision` significant digits (1..18, clamped; 0 means 15),
// trailing zeros kept, the exponent always signed and at least three digits long (1.00000000000000E+003).
std::string FormatScientific(double value, int precision, const TFormatSettings& settings);

// FloatToStrF: `precision` significant digits (1..18, clamped) and `digits` as Delphi reads it:
// - ffGeneral: as FormatGeneral(value, precision); digits is ignored.
// - ffExponent: as FormatScientific but with at least `digits` (0..4) exponent digits.
// - ffFixed, ffNumber: the value rounded to `precision` significant digits and at most `digits` (0..18)
//   decimals, shown with exactly `digits` decimals (FloatToStrF(3.14159265, ffFixed, 5, 8) gives
//   "3.14160000"); more than `precision` integer digits switch to the general form.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings);

// StrToFloat's reading: optional blanks, an optional sign, digits with at most one decimal separator of
// the settings (".5" and "5." are accepted), an optional exponent (E or e, optional sign, digits),
// optional blanks. "NAN", "INF", "+INF" and "-INF" (any case) read as the values FloatToStr writes.
// Thousands separators, another decimal separator, hexadecimal and out-of-range values are refused.
std::optional<double> TryStrToFloat(std::string_view text);
std::optional<double> TryStrToFloat(std::string_view text, const TFormatSettings& settings);
// The number of the text, or `fallback` when TryStrToFloat refuses it.
double StrToFloatDef(std::string_view text, double fallback, const TFormatSettings& settings);

}  // namespace foundation
