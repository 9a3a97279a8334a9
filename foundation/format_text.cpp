// Delphi-style Format over our own number texts.
#include "foundation/format_text.h"

#include <charconv>
#include <vector>

#include "foundation/number_format.h"

namespace foundation {
namespace {

// Expands a percent-style format text against a list of typed arguments and returns the result as
// UTF-8. A formatter lives for one call: it copies literal text, reads each specifier's index,
// width and precision, turns the chosen argument into text and pads it. One argument cursor is
// shared by all these steps, so values taken for a * and values to be printed come from the same
// sequence. A specifier that cannot be met throws EFormatError, which only the appending variant
// at the end turns into a readable fallback.
constexpr int kMaxFloatPrecision = 18;

class TFormatter {
 public:
  TFormatter(std::string_view aFormat, std::initializer_list<TFormatArg> aArgs,
             const TFormatSettings& aSettings)
      : FFormat(aFormat), FArgs(aArgs), FSettings(aSettings) {}

  // The cursor is not rewound here, so a formatter serves a single run. Arguments left over at the
  // end are ignored.
  std::string Run() {
    std::string text;
    std::size_t pos = 0;
    while (pos < FFormat.size()) {
      const std::size_t percent = FFormat.find('%', pos);
      if (percent == std::string_view::npos) {
        text.append(FFormat.substr(pos));
        break;
      }
      text.append(FFormat.substr(pos, percent - pos));
      pos = percent + 1;
      if (pos < FFormat.size() && FFormat[pos] == '%') {
        text.push_back('%');
        ++pos;
        continue;
      }
      // A lone % at the very end also gets here and is rejected, because no type letter follows
      // it.
      pos = Specifier(pos, text);
    }
    return text;
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EFormatError("Format '" + std::string(FFormat) + "' invalid or incompatible with argument");
  }
  [[noreturn]] void Missing() const {
    throw EFormatError("No argument for format '" + std::string(FFormat) + "'");
  }

  const TFormatArg& NextArg() {
    // An explicit index is stored unchecked, so this test is also what stops "%5:s" with two
    // arguments.
    if (FNext >= FArgs.size()) Missing();
    return FArgs.begin()[FNext++];
  }

  // A decimal number at pos (advancing it), * for the next integer argument, or -1 when neither.
  long long Number(std::size_t& pos) {
    if (pos < FFormat.size() && FFormat[pos] == '*') {
      ++pos;
      // Only a signed integer can stand for a *; an unsigned or floating argument makes the format
      // invalid.
      const auto* value = std::get_if<std::int64_t>(&NextArg().Value());
      if (value == nullptr) Invalid();
      return *value;
    }
    long long number = -1;
    while (pos < FFormat.size() && FFormat[pos] >= '0' && FFormat[pos] <= '9') {
      // Starting from -1 keeps "no digits" apart from a written 0; "12" goes -1, 1, 12.
      number = (number < 0 ? 0 : number) * 10 + (FFormat[pos] - '0');
      if (number > 1000000) Invalid();  // no sane width or precision is this large
      ++pos;
    }
    return number;
  }

  // Reads index, "-", width, precision and type letter in that order and returns the position
  // after the letter. Each * consumes its argument before the value does, so "%*.*f" takes width,
  // precision, then the number.
  std::size_t Specifier(std::size_t pos, std::string& text) {
    // Optional argument index: digits, or * (the next integer argument), followed by a colon.
    std::size_t probe = pos;
    while (probe < FFormat.size() && FFormat[probe] >= '0' && FFormat[probe] <= '9') ++probe;
    const bool starIndex =
        probe == pos && probe + 1 < FFormat.size() && FFormat[probe] == '*' && FFormat[probe + 1] == ':';
    // Digits are an index only when a colon follows; otherwise pos has not moved and the same
    // digits are read again as the width.
    if ((probe > pos && probe < FFormat.size() && FFormat[probe] == ':') || starIndex) {
      const long long index = Number(pos);
      if (index < 0) Invalid();
      // Moves the cursor for later specifiers too: after "%1:s", a plain "%s" takes argument 2.
      FNext = static_cast<std::size_t>(index);
      ++pos;  // the colon
    }
    bool leftJustify = false;
    if (pos < FFormat.size() && FFormat[pos] == '-') {
      leftJustify = true;
      ++pos;
    }
    const long long width = Number(pos);
    long long precision = -1;
    if (pos < FFormat.size() && FFormat[pos] == '.') {
      ++pos;
      precision = Number(pos);
      // A point without digits, or a negative * value, means precision 0, while -1 remains the
      // sign that no point was written.
      if (precision < 0) precision = 0;
    }
    if (pos >= FFormat.size()) Invalid();
    const char type = static_cast<char>(FFormat[pos] >= 'a' && FFormat[pos] <= 'z' ? FFormat[pos] - 'a' + 'A'
                                                                                   : FFormat[pos]);
    ++pos;
    if (std::string_view("DUXEFGNS").find(type) == std::string_view::npos) Invalid();

    const std::string body = Convert(type, precision, NextArg());
    Pad(text, body, width, leftJustify);
    return pos;
  }

  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so widths and string precisions
  // are in code points, not bytes.
  static std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
  }

  // Width is a minimum: a longer body is never cut, and a missing or negative width adds nothing.
  static void Pad(std::string& text, const std::string& body, long long width, bool leftJustify) {
    const std::size_t length = CodePoints(body);
    const std::size_t fill =
        width > 0 && static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
    if (!leftJustify) text.append(fill, ' ');
    text += body;
    if (leftJustify) text.append(fill, ' ');
  }

  // 32 characters suffice for the bases used here, 10 and 16, since a 64-bit value has at most 20
  // decimal digits.
  static std::string Digits(std::uint64_t value, int base) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    std::string digits(buffer, result.ptr);
    for (char& c : digits) {
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return digits;
  }

  static std::string ZeroPadded(std::string digits, long long precision) {
    if (precision > 0 && digits.size() < static_cast<std::size_t>(precision)) {
      digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
    }
    return digits;
  }

  std::string Convert(char type, long long precision, const TFormatArg& arg) {
    const TFormatArg::TValue& value = arg.Value();
    switch (type) {
      case 'D': {
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
          const bool negative = *i < 0;
          // Negating in unsigned arithmetic keeps the smallest 64-bit integer defined; its
          // magnitude, 9223372036854775808, does not fit the signed type.
          const std::uint64_t magnitude =
              negative ? std::uint64_t{0} - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
          std::string text = ZeroPadded(Digits(magnitude, 10), precision);
          // The sign goes in after the zeros and does not count towards the precision: -5 with
          // precision 3 gives "-005".
          if (negative) text.insert(text.begin(), '-');
          return text;
        }
        if (const auto* u = std::get_if<std::uint64_t>(&value)) return ZeroPadded(Digits(*u, 10), precision);
        Invalid();
      }
      case 'U':
      case 'X': {
        std::uint64_t bits = 0;
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
          // Negative values keep their two's complement bits, so -1 prints as FFFFFFFFFFFFFFFF
          // under X.
          bits = static_cast<std::uint64_t>(*i);
        } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
          bits = *u;
        } else {
          Invalid();
        }
        return ZeroPadded(Digits(bits, type == 'U' ? 10 : 16), precision);
      }
      case 'E':
      case 'F':
      case 'G':
      case 'N': {
        double number = 0.0;
        if (const auto* d = std::get_if<double>(&value)) {
          number = *d;
        } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
          number = static_cast<double>(*i);
        } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
          number = static_cast<double>(*u);
        } else {
          Invalid();
        }
        // A precision above the limit is treated as absent rather than clamped: "%.20f" is written
        // with 2 decimals.
        const bool given = precision >= 0 && precision <= kMaxFloatPrecision;
        const int p = static_cast<int>(precision);
        if (type == 'E') return FormatScientific(number, given ? p : 15, FSettings);
        if (type == 'G') return FormatGeneral(number, given ? p : 15, FSettings);
        if (type == 'F') return FormatFixed(number, given ? p : 2, FSettings);
        return FormatNumber(number, given ? p : 2, FSettings);
      }
      case 'S': {
        std::string text;
        if (const auto* s = std::get_if<std::string_view>(&value)) {
          text = std::string(*s);
        } else if (const auto* c = std::get_if<char32_t>(&value)) {
          AppendUtf8(text, *c);
        } else {
          Invalid();
        }
        if (precision >= 0 && CodePoints(text) > static_cast<std::size_t>(precision)) {
          std::size_t kept = 0;
          std::size_t end = 0;
          while (end < text.size()) {
            // Stops only at the first byte of a code point, so a multi-byte character is kept
            // whole or dropped whole.
            if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
              if (kept == static_cast<std::size_t>(precision)) break;
              ++kept;
            }
            ++end;
          }
          text.resize(end);
        }
        return text;
      }
      default:
        Invalid();
    }
  }

  std::string_view FFormat;
  // Neither the text nor the arguments are copied, so the formatter must not outlive the call that
  // supplied them.
  std::initializer_list<TFormatArg> FArgs;
  const TFormatSettings& FSettings;
  std::size_t FNext = 0;
};

}  // namespace

std::string Format(std::string_view aFormat, std::initializer_list<TFormatArg> aArgs) {
  return Format(aFormat, aArgs, FormatSettings());
}

std::string Format(std::string_view aFormat, std::initializer_list<TFormatArg> aArgs,
                   const TFormatSettings& aSettings) {
  return TFormatter(aFormat, aArgs, aSettings).Run();
}

// Falls back to the unexpanded format followed by the string arguments, each after a space;
// numbers and single characters are left out. "%d items" with "abc" gives "%d items abc".
std::string FormatOrAppend(std::string_view aFormat, std::initializer_list<TFormatArg> aArgs) {
  try {
    return Format(aFormat, aArgs);
  } catch (const EFormatError&) {
    std::string text(aFormat);
    for (const TFormatArg& arg : aArgs)
      if (const auto* named = std::get_if<std::string_view>(&arg.Value())) text += " " + std::string(*named);
    return text;
  }
}

}  // namespace foundation
