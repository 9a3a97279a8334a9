// Delphi-compatible number texts built from the exact decimal expansion of a double.
#include "foundation/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "foundation/ascii_text.h"

namespace foundation {
namespace {

constexpr int kDefaultPrecision = 15;
constexpr int kMaxPrecision = 18;
constexpr int kMaxDecimals = 18;

// A finite number as 0.d1d2d3... × 10^Exponent; no leading and no trailing zeros in Digits.
// Empty Digits stand for zero. Exponent is the number of integer digits when positive.
struct TDecimalDigits {
  // Kept even for negative zero and for values that round to zero; AppendSign decides whether it
  // is shown.
  bool Negative = false;
  std::string Digits;
  // 1234.5 is held as "12345" with Exponent 4, and 0.00123 rounded to three digits as "123" with
  // Exponent -2.
  int Exponent = 0;
};

// The exact decimal expansion of a finite double, so that rounding below never suffers from a rounding
// done earlier. A double is M × 2^(e−53) with an integer M below 2^53, so it has at most 53 − e digits
// after the decimal point: the fixed form with that many decimals is exact and wastes no work.
TDecimalDigits Decompose(double value) {
  TDecimalDigits result;
  result.Negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return result;

  // frexp gives a fraction in [0.5, 1) and its power of two. For 0.125 that power is -2, so 55
  // decimals are requested. The smallest subnormal has -1073 and asks for 1126 decimals, which the
  // buffer still holds.
  int binaryExponent = 0;
  std::frexp(magnitude, &binaryExponent);
  const int decimals = std::max(0, 53 - binaryExponent);
  std::array<char, 1500> buffer{};  // at most 309 integer digits or 1074 decimals, never both
  const auto conversion = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                        std::chars_format::fixed, decimals);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(conversion.ptr - buffer.data()));

  // With zero decimals to_chars writes no point, and then the whole text is integer digits.
  const std::size_t point = text.find('.');
  const std::size_t integerDigits = point == std::string_view::npos ? text.size() : point;
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text) {
    if (c != '.') digits.push_back(c);
  }
  // The single "0" that to_chars writes before the point counts as an integer digit here, so each
  // leading zero removed lowers the exponent by one. For 0.125 the exponent goes from 1 to 0 and
  // the digits become "125".
  int exponent = static_cast<int>(integerDigits);
  std::size_t leadingZeros = 0;
  while (leadingZeros < digits.size() && digits[leadingZeros] == '0') ++leadingZeros;
  digits.erase(0, leadingZeros);
  exponent -= static_cast<int>(leadingZeros);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  result.Digits = std::move(digits);
  result.Exponent = exponent;
  return result;
}

// Keeps the first `count` significant digits, rounding halves away from zero on the exact digits.
void RoundToDigitCount(TDecimalDigits& number, int count) {
  if (number.Digits.empty()) return;
  // FixedText passes a negative count when even the first digit lies beyond the place after the
  // last one shown: 0.001 has Exponent -2, so one decimal gives -1 and the number becomes zero.
  if (count < 0) {
    number.Digits.clear();
    return;
  }
  const auto keep = static_cast<std::size_t>(count);
  if (number.Digits.size() <= keep) return;
  // The digits are exact, so the first dropped one alone decides. A count of 0 is valid too: 0.05
  // with one decimal keeps no digit, sees '5' and carries up to 0.1.
  const bool roundUp = number.Digits[keep] >= '5';
  number.Digits.resize(keep);
  if (roundUp) {
    std::size_t i = keep;
    // The carry runs left through the nines. Digits "996" with Exponent 1 kept to two become "00",
    // then "100" with Exponent 2, and the trailing zeros are dropped to leave "1", which is 10.
    while (i > 0 && number.Digits[i - 1] == '9') {
      number.Digits[i - 1] = '0';
      --i;
    }
    if (i == 0) {
      number.Digits.insert(number.Digits.begin(), '1');
      ++number.Exponent;
    } else {
      ++number.Digits[i - 1];
    }
  }
  while (!number.Digits.empty() && number.Digits.back() == '0') number.Digits.pop_back();
}

int Clamp(int value, int low, int high) {
  return std::min(std::max(value, low), high);
}

// NaN and infinities in Delphi's spelling; nullopt for finite values.
std::optional<std::string> SpecialText(double value) {
  if (std::isnan(value)) return std::string("NAN");
  if (std::isinf(value)) return std::string(value < 0 ? "-INF" : "INF");
  return std::nullopt;
}

// Zero on both sides of the stored digits is what lets the writers pad: a negative index stands
// for a zero between the separator and the first digit, an index past the end for a trailing zero.
char DigitAt(const TDecimalDigits& number, int index) {
  if (index < 0 || index >= static_cast<int>(number.Digits.size())) return '0';
  return number.Digits[static_cast<std::size_t>(index)];
}

// Call this only after rounding, since rounding is what empties Digits and so removes the sign
// from a value that shows as zero.
void AppendSign(std::string& text, const TDecimalDigits& number) {
  if (number.Negative && !number.Digits.empty()) text.push_back('-');
}

// Plain notation with exactly `decimals` digits after the separator, integer digits optionally grouped.
std::string PlainText(const TDecimalDigits& number, int decimals, bool grouped,
                      const TFormatSettings& settings) {
  std::string text;
  AppendSign(text, number);
  const int integerDigits = std::max(number.Exponent, 0);
  if (integerDigits == 0) {
    text.push_back('0');
  } else {
    for (int i = 0; i < integerDigits; ++i) {
      // A separator goes in when the digits still to come are a multiple of three: 1234567 gets
      // one before i = 1 and one before i = 4. The i > 0 test keeps 123456 from starting with one.
      if (grouped && i > 0 && (integerDigits - i) % 3 == 0) AppendUtf8(text, settings.ThousandSeparator);
      text.push_back(DigitAt(number, i));
    }
  }
  if (decimals > 0) {
    AppendUtf8(text, settings.DecimalSeparator);
    // The first decimal sits at index Exponent. For 0.05, with Exponent -1, the indexes are -1 and
    // 0, which read '0' and '5'.
    for (int i = 0; i < decimals; ++i) text.push_back(DigitAt(number, number.Exponent + i));
  }
  return text;
}

// "d.dddE[sign]x": mantissa digits `mantissaDigits` (at least the significant ones), exponent padded to
// `exponentDigits`, a plus sign only when asked.
std::string ExponentText(const TDecimalDigits& number, int mantissaDigits, int exponentDigits, bool plusSign,
                         const TFormatSettings& settings) {
  std::string text;
  AppendSign(text, number);
  const int shown = std::max(mantissaDigits, 1);
  text.push_back(DigitAt(number, 0));
  if (shown > 1) {
    AppendUtf8(text, settings.DecimalSeparator);
    for (int i = 1; i < shown; ++i) text.push_back(DigitAt(number, i));
  }
  text.push_back('E');
  // Exponent belongs to the form 0.ddd, while the text has one digit before the separator, hence
  // one less: 1E20 is held with Exponent 21. Zero has no digits and is written with exponent 0.
  const int exponent = number.Digits.empty() ? 0 : number.Exponent - 1;
  if (exponent < 0) {
    text.push_back('-');
  } else if (plusSign) {
    text.push_back('+');
  }
  std::string expDigits = std::to_string(std::abs(exponent));
  // Pads only: 7 becomes "007" for three digits, and a longer exponent is never cut.
  if (static_cast<int>(expDigits.size()) < exponentDigits) {
    expDigits.insert(0, static_cast<std::size_t>(exponentDigits) - expDigits.size(), '0');
  }
  return text + expDigits;
}

// Zero and negative precisions both mean the default here, whereas FloatToStrF raises them to 1
// before the work starts.
int NormalizePrecision(int precision) {
  if (precision <= 0) return kDefaultPrecision;
  return std::min(precision, kMaxPrecision);
}

std::string GeneralText(double value, int precision, const TFormatSettings& settings) {
  if (auto special = SpecialText(value)) return *special;
  TDecimalDigits number = Decompose(value);
  RoundToDigitCount(number, precision);
  if (number.Digits.empty()) return "0";
  // The choice is made after rounding, because rounding can add an integer digit:
  // 999999999999999.9 at 15 digits becomes a one with Exponent 16 and is written "1E15". At the
  // lower end 0.00001 has Exponent -4 and is still plain.
  if (number.Exponent > precision || number.Exponent < -4) {
    return ExponentText(number, static_cast<int>(number.Digits.size()), 0, false, settings);
  }
  // Just enough decimals to show every kept digit: "12345" with Exponent 3 needs two, while "12"
  // with Exponent 4 (1200) would give -2 and is held at 0.
  const int decimals = std::max(static_cast<int>(number.Digits.size()) - number.Exponent, 0);
  return PlainText(number, decimals, false, settings);
}

std::string FixedText(double value, int precision, int decimals, bool grouped,
                      const TFormatSettings& settings) {
  if (auto special = SpecialText(value)) return *special;
  decimals = Clamp(decimals, 0, kMaxDecimals);
  TDecimalDigits number = Decompose(value);
  if (!number.Digits.empty()) {
    // The smaller limit wins. 3.14159265 with precision 5 and 8 decimals is cut to min(5, 1 + 8) =
    // 5 digits, 3.1416, and PlainText then fills the remaining places with zeros.
    RoundToDigitCount(number, std::min(precision, number.Exponent + decimals));
  }
  // Checked after rounding: 999.7 with precision 3 and no decimals rounds to 1000, whose four
  // integer digits exceed the precision. The general form starts again from the original value and
  // gives "1E3".
  if (number.Exponent > precision) return GeneralText(value, precision, settings);
  return PlainText(number, decimals, grouped, settings);
}

// The mantissa is padded back to `precision` digits after RoundToDigitCount has dropped its zeros:
// 1500 with precision 3 and two exponent digits gives "1.50E+03".
std::string ScientificText(double value, int precision, int exponentDigits, const TFormatSettings& settings) {
  if (auto special = SpecialText(value)) return *special;
  TDecimalDigits number = Decompose(value);
  RoundToDigitCount(number, precision);
  return ExponentText(number, precision, exponentDigits, true, settings);
}

// The length test comes first because substr throws when pos lies beyond the end.
bool StartsWithAt(std::string_view text, std::size_t pos, std::string_view what) {
  return text.size() >= pos + what.size() && text.substr(pos, what.size()) == what;
}

}  // namespace

std::string FloatToStr(double value) {
  return FloatToStr(value, FormatSettings());
}

std::string FloatToStr(double value, const TFormatSettings& settings) {
  return GeneralText(value, kDefaultPrecision, settings);
}

std::string FormatGeneral(double value, int precision, const TFormatSettings& settings) {
  return GeneralText(value, NormalizePrecision(precision), settings);
}

std::string FormatFixed(double value, int decimals) {
  return FormatFixed(value, decimals, FormatSettings());
}

std::string FormatFixed(double value, int decimals, const TFormatSettings& settings) {
  return FixedText(value, kMaxPrecision, decimals, false, settings);
}

std::string FormatNumber(double value, int decimals) {
  return FormatNumber(value, decimals, FormatSettings());
}

std::string FormatNumber(double value, int decimals, const TFormatSettings& settings) {
  return FixedText(value, kMaxPrecision, decimals, true, settings);
}

std::string FormatScientific(double value, int precision, const TFormatSettings& settings) {
  return ScientificText(value, NormalizePrecision(precision), 3, settings);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings());
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
  // The general and exponent forms below call the shared helpers directly, so NormalizePrecision
  // is not involved and a precision of 0 means one digit, not 15.
  precision = Clamp(precision, 1, kMaxPrecision);
  switch (format) {
    case ffGeneral:
      return GeneralText(value, precision, settings);
    case ffExponent:
      return ScientificText(value, precision, Clamp(digits, 0, 4), settings);
    case ffFixed:
      return FixedText(value, precision, digits, false, settings);
    case ffNumber:
      return FixedText(value, precision, digits, true, settings);
  }
  // Reached only when format holds a value outside the four enumerators.
  return GeneralText(value, precision, settings);
}

std::optional<double> TryStrToFloat(std::string_view text) {
  return TryStrToFloat(text, FormatSettings());
}

std::optional<double> TryStrToFloat(std::string_view text, const TFormatSettings& settings) {
  // Only spaces and tabs are trimmed; a line break stays in the body and makes the text refused.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  const std::string_view body = text.substr(begin, end - begin);
  if (body.empty()) return std::nullopt;

  // The special words are matched before the digit scan, which would refuse them for having no
  // mantissa digits.
  if (SameTextAscii(body, "NAN")) return std::numeric_limits<double>::quiet_NaN();
  if (SameTextAscii(body, "INF") || SameTextAscii(body, "+INF")) {
    return std::numeric_limits<double>::infinity();
  }
  if (SameTextAscii(body, "-INF")) return -std::numeric_limits<double>::infinity();

  // Rewrite into the one form from_chars reads: [-]digits[.digits][e[-]digits].
  const std::string separator = Utf8(settings.DecimalSeparator);
  // from_chars accepts no leading plus and wants a point whatever the settings say, so both are
  // rewritten here. With a comma as separator "+1,5E+3" becomes "1.5e3" and reads as 1500.
  std::string canonical;
  canonical.reserve(body.size());
  std::size_t pos = 0;
  if (body[pos] == '+' || body[pos] == '-') {
    if (body[pos] == '-') canonical.push_back('-');
    ++pos;
  }
  int mantissaDigits = 0;
  bool seenSeparator = false;
  while (pos < body.size()) {
    const char c = body[pos];
    if (c >= '0' && c <= '9') {
      canonical.push_back(c);
      ++mantissaDigits;
      ++pos;
    } else if (!seenSeparator && !separator.empty() && StartsWithAt(body, pos, separator)) {
      canonical.push_back('.');
      seenSeparator = true;
      // The separator can take more than one byte in UTF-8, so the position moves by its encoded
      // length.
      pos += separator.size();
    } else {
      break;
    }
  }
  // Refuses a lone sign, a lone separator and an exponent without a mantissa such as "E5".
  if (mantissaDigits == 0) return std::nullopt;
  if (pos < body.size()) {
    // Whatever stopped the scan must be an exponent mark; this is where a second separator or a
    // grouping character is refused.
    if (body[pos] != 'e' && body[pos] != 'E') return std::nullopt;
    canonical.push_back('e');
    ++pos;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
      if (body[pos] == '-') canonical.push_back('-');
      ++pos;
    }
    int exponentDigits = 0;
    while (pos < body.size() && body[pos] >= '0' && body[pos] <= '9') {
      canonical.push_back(body[pos]);
      ++exponentDigits;
      ++pos;
    }
    // An exponent mark needs at least one digit and nothing may follow it, so "1E" and "1E5x" are
    // both refused.
    if (exponentDigits == 0 || pos != body.size()) return std::nullopt;
  }

  double value = 0.0;
  const char* first = canonical.data();
  const char* last = canonical.data() + canonical.size();
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // from_chars reports values outside the double range, such as 1E400, through ec; they are
  // refused rather than turned into infinity.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

// The fallback also covers empty and blank text, but the text "NAN" is accepted and gives a NaN,
// not the fallback.
double StrToFloatDef(std::string_view text, double fallback, const TFormatSettings& settings) {
  const auto value = TryStrToFloat(text, settings);
  return value ? *value : fallback;
}

}  // namespace foundation
