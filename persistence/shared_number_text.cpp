// The number text of both JSON formats: the 15-digit writer and the reader with its range rules.
#include "persistence/shared_number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace persistence::shared {
namespace {

// ---- writing ----

// The two digits of each number below 100.
constexpr char cPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of an integer at aOut; returns the end. Integers below 10000 (most integers of the
// documents: counts, edge distances, strengths) are written from the pairs directly.
char* WriteInteger(char* aOut, std::uint64_t aValue) {
  if (aValue >= 10000) return std::to_chars(aOut, aOut + 20, aValue).ptr;
  if (aValue < 10) {
    *aOut = static_cast<char>('0' + aValue);
    return aOut + 1;
  }
  if (aValue < 100) {
    std::memcpy(aOut, cPairs + 2 * aValue, 2);
    return aOut + 2;
  }
  const auto high = static_cast<std::uint32_t>(aValue / 100), low = static_cast<std::uint32_t>(aValue % 100);
  if (high < 10) {
    aOut[0] = static_cast<char>('0' + high);
    std::memcpy(aOut + 1, cPairs + 2 * low, 2);
    return aOut + 3;
  }
  std::memcpy(aOut, cPairs + 2 * high, 2);
  std::memcpy(aOut + 2, cPairs + 2 * low, 2);
  return aOut + 4;
}

// Lays out the significant digits (no trailing zeros; the value is d1.d2d3... * 10^aExponent) in
// plain or exponent form at aOut, which has room for 64 characters; returns the end. Runs of at most
// 16 characters are copied 16 at a time (aDigits has room for 48), which saves a library call each.
char* LayOut(char* aOut, bool aNegative, const char* aDigits, int aCount, int aExponent) {
  char* p = aOut;
  if (aNegative) *p++ = '-';
  const auto copy = [&p](const char* aFrom, int aLength) {
    std::memcpy(p, aFrom, 16);
    p += aLength;
  };
  const auto zeros = [&p](int aLength) {
    std::memset(p, '0', 16);
    p += aLength;
  };
  if (aExponent >= 0 && aExponent < 15) {
    const int integerDigits = aExponent + 1;
    if (aCount <= integerDigits) {
      copy(aDigits, aCount);
      zeros(integerDigits - aCount);
    } else {
      copy(aDigits, integerDigits);
      *p++ = '.';
      copy(aDigits + integerDigits, aCount - integerDigits);
    }
    return p;
  }
  if (aExponent < 0 && aExponent >= -5) {
    *p++ = '0';
    *p++ = '.';
    zeros(-aExponent - 1);
    copy(aDigits, aCount);
    return p;
  }
  *p++ = aDigits[0];
  if (aCount > 1) {
    *p++ = '.';
    copy(aDigits + 1, aCount - 1);
  }
  *p++ = 'E';
  return std::to_chars(p, p + 8, aExponent).ptr;
}

// Significant digits (at most 40, no point) and decimal exponent of a number.
struct TDigits {
  char Text[48];
  int Count = 0;
  int Exponent = 0;
};

// The digits of a scientific to_chars text ("d.ddde+xx").
void SplitScientific(const char* first, const char* last, TDigits& digits) {
  digits.Count = 0;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p)
    if (*p != '.' && digits.Count < 40) digits.Text[digits.Count++] = *p;
  digits.Exponent = 0;
  if (p != last) {
    ++p;
    if (p != last && *p == '+') ++p;
    std::from_chars(p, last, digits.Exponent);
  }
}

void Scientific(double magnitude, int precision, TDigits& digits) {
  char buffer[64];
  const auto result =
      precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific)
                    : std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                    precision);
  SplitScientific(buffer, result.ptr, digits);
}

// Keeps 15 digits, rounding up when asked (with the carry into a new leading digit).
void RoundTo15(TDigits& digits, bool roundUp) {
  digits.Count = 15;
  if (!roundUp) return;
  int i = 14;
  while (i >= 0 && digits.Text[i] == '9') digits.Text[i--] = '0';
  if (i >= 0) {
    ++digits.Text[i];
    return;
  }
  digits.Text[0] = '1';  // 999…9 became 1000…0: one digit more before the point
  ++digits.Exponent;
}

// The value rounded to 15 significant digits, halves away from zero, for 1E-13 <= value < 1E15, in
// exact integer arithmetic: value = m * 2^q with a 53-bit m, so value * 10^k = m * 5^k * 2^(k + q),
// where m * 5^k stays below 2^116 for the k needed here (at most 27, and 5^27 < 2^63). False outside
// that range. (The results of the calculations carry rounding noise of about 1E-13 now and then.)
bool FastDigits15(double magnitude, TDigits& digits) {
  static constexpr auto cPowersOf5 = [] {
    std::array<std::uint64_t, 28> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
    return powers;
  }();
  if (!(magnitude >= 1e-13 && magnitude < 1e15)) return false;
  // magnitude = mantissa * 2^q, read from the bits (a normal number in this range).
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int q = biased - 1075;
  const int binaryExponent = q + 53;  // magnitude = fraction * 2^binaryExponent, fraction in [0.5, 1)
  // log10 from the binary exponent: off by at most one, which the loop corrects.
  // 78913 / 2^18 is log10(2) to six digits, exact enough for the binary exponents of this range.
  int exponent = ((binaryExponent - 1) * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 14 - exponent;
    if (k < 0 || k >= static_cast<int>(cPowersOf5.size())) return false;
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * cPowersOf5[k];
    const int shift = k + q;
    std::uint64_t n;
    if (shift >= 0) {
      if (shift > 20) return false;  // cannot happen below 1E15; kept as a guard for the shift
      n = static_cast<std::uint64_t>(product << shift);
    } else {
      if (-shift >= 120) return false;
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (-shift - 1);
      const unsigned __int128 remainder = product & ((half << 1) - 1);
      n = static_cast<std::uint64_t>(product >> -shift) + (remainder >= half ? 1 : 0);
    }
    if (n < 100000000000000ULL) {
      --exponent;
      continue;
    }
    if (n > 1000000000000000ULL) {
      ++exponent;
      continue;
    }
    if (n == 1000000000000000ULL) {  // rounding carried into a new digit
      n = 100000000000000ULL;
      ++exponent;
    }
    // The 15 digits, split into groups of at most four that are written two at a time, so that the
    // divisions do not wait for one another; then the trailing zeros dropped.
    const auto pair = [](char* aAt, std::uint32_t aTwoDigits) {
      std::memcpy(aAt, cPairs + aTwoDigits * 2, 2);
    };
    const auto high = static_cast<std::uint32_t>(n / 100000000);  // digits 1 to 7
    const auto low = static_cast<std::uint32_t>(n % 100000000);   // digits 8 to 15
    const std::uint32_t first3 = high / 10000, next4 = high % 10000;
    const std::uint32_t middle4 = low / 10000, last4 = low % 10000;
    char* const text = digits.Text;
    text[0] = static_cast<char>('0' + first3 / 100);
    pair(text + 1, first3 % 100);
    pair(text + 3, next4 / 100);
    pair(text + 5, next4 % 100);
    pair(text + 7, middle4 / 100);
    pair(text + 9, middle4 % 100);
    pair(text + 11, last4 / 100);
    pair(text + 13, last4 % 100);
    // The last digit that is no zero, from the two words of digits 1 to 8 and 8 to 15: as differences
    // from '0' the zeros are zero bytes, and the first digit is none.
    std::uint64_t head, tail;
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + 7, 8);
    head ^= 0x3030303030303030ULL;
    tail ^= 0x3030303030303030ULL;
    const auto lastNonZeroByte = [](std::uint64_t aWord) { return (63 - std::countl_zero(aWord)) / 8; };
    digits.Count = tail != 0 ? 8 + lastNonZeroByte(tail) : 1 + lastNonZeroByte(head);
    digits.Exponent = exponent;
    return true;
  }
  return false;
}

// ---- reading ----

// A JSON number literal as its significant digits (no leading or trailing zeros) and the power of ten
// of the first of them; the exponent is clamped so that absurd exponents cannot overflow the sum.
struct TDecimal {
  std::string Digits;
  long long Magnitude = 0;
};

TDecimal Normalise(std::string_view aText) {
  TDecimal result;
  std::size_t i = !aText.empty() && aText.front() == '-' ? 1 : 0;
  long long integerDigits = 0;  // digits before the point, from the first significant one
  long long zerosAfterPoint = 0;
  bool afterPoint = false;
  for (; i < aText.size() && aText[i] != 'e' && aText[i] != 'E'; ++i) {
    const char c = aText[i];
    if (c == '.') {
      afterPoint = true;
    } else if (c != '0' || !result.Digits.empty()) {
      result.Digits.push_back(c);
      if (!afterPoint) ++integerDigits;
    } else if (afterPoint) {
      ++zerosAfterPoint;
    }
  }
  while (!result.Digits.empty() && result.Digits.back() == '0') result.Digits.pop_back();
  if (result.Digits.empty()) return result;
  long long exponent = 0;
  if (i < aText.size()) {
    std::string_view digits = aText.substr(i + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (char c : digits) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1000000);
    if (negative) exponent = -exponent;
  }
  result.Magnitude = (integerDigits > 0 ? integerDigits - 1 : -zerosAfterPoint - 1) + exponent;
  return result;
}

// The digits the writers give for the largest double, 1.79769313486232E308.
constexpr std::string_view cLargestWrittenDigits = "179769313486232";
constexpr long long cLargestWrittenMagnitude = 308;

// A literal of the JSON grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; also the length of its
// integer part and whether its exponent exceeds 308.
bool IsJsonNumber(std::string_view aText, std::size_t& aIntegerDigits, bool& aLargeExponent) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < aText.size() && aText[i] >= '0' && aText[i] <= '9') ++i;
    return i - start;
  };
  if (i < aText.size() && aText[i] == '-') ++i;
  const std::size_t integerStart = i;
  aIntegerDigits = digits();
  if (aIntegerDigits == 0 || (aText[integerStart] == '0' && aIntegerDigits > 1)) return false;
  if (i < aText.size() && aText[i] == '.') {
    ++i;
    if (digits() == 0) return false;
  }
  aLargeExponent = false;
  if (i < aText.size() && (aText[i] == 'e' || aText[i] == 'E')) {
    ++i;
    const bool negative = i < aText.size() && aText[i] == '-';
    if (i < aText.size() && (aText[i] == '-' || aText[i] == '+')) ++i;
    const std::size_t start = i;
    if (digits() == 0) return false;
    long long exponent = 0;
    for (std::size_t k = start; k < i; ++k)
      exponent = std::min<long long>(exponent * 10 + (aText[k] - '0'), 1000000);
    aLargeExponent = !negative && exponent > 308;
  }
  return i == aText.size();
}

// Eight ASCII digits at aText as their number, eight bytes at once; false when one of them is no digit.
static_assert(std::endian::native == std::endian::little,
              "the eight-digit reading takes the first byte as the lowest");
bool EightDigits(const char* aText, std::uint64_t& aValue) {
  std::uint64_t v;
  std::memcpy(&v, aText, 8);
  // Each byte is a digit when its high half is 3 and adding 6 carries nothing into the high half.
  if (((v & 0xF0F0F0F0F0F0F0F0ULL) | (((v + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4)) !=
      0x3333333333333333ULL)
    return false;
  v -= 0x3030303030303030ULL;
  v = v * 10 + (v >> 8);  // pairs of digits in every other byte (the text's first digit is the low byte)
  v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
      32;
  aValue = v;
  return true;
}

// The common short literal exactly, without the general conversion: when the digits without the point
// form an integer of at most 2^53 and the power of ten is at most 22, both are exact doubles, so that
// one multiplication or division, correctly rounded, gives the nearest double. False for anything else
// (more digits, larger powers, texts that are no plain literal), which the general way reads.
bool ReadShortNumber(std::string_view aText, double& aValue) {
  const char* p = aText.data();
  const char* const end = p + aText.size();
  const bool negative = p != end && *p == '-';
  p += negative;
  const auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
  // Appends the digits at p to `digits`, eight at a time while eight are there (the sum may wrap for
  // more than 19 digits, which are refused below anyway).
  const auto readDigits = [&](std::uint64_t& aDigits) {
    std::uint64_t eight = 0;
    while (end - p >= 8 && EightDigits(p, eight)) {
      aDigits = aDigits * 100000000 + eight;
      p += 8;
    }
    for (; p != end && isDigit(*p); ++p) aDigits = aDigits * 10 + static_cast<unsigned>(*p - '0');
  };
  std::uint64_t digits = 0;
  const char* const integerStart = p;
  // The integer part is mostly a digit or two: read one by one first.
  for (int i = 0; i < 3 && p != end && isDigit(*p); ++i, ++p)
    digits = digits * 10 + static_cast<unsigned>(*p - '0');
  if (p != end && isDigit(*p)) readDigits(digits);
  std::ptrdiff_t count = p - integerStart;
  if (count == 0) return false;
  long scale = 0;
  if (p != end && *p == '.') {
    const char* const fractionStart = ++p;
    readDigits(digits);
    scale = -(p - fractionStart);
    count += p - fractionStart;
  }
  // Nineteen digits cannot overflow 64 bits; beyond 2^53 the digits are no exact double.
  if (count > 19 || digits > (std::uint64_t{1} << 53)) return false;
  if (p != end) {
    if (*p != 'e' && *p != 'E') return false;
    ++p;
    const bool negativeExponent = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    if (p == end || end - p > 3) return false;
    long exponent = 0;
    for (; p != end; ++p) {
      if (!isDigit(*p)) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  return ReadShortNumberParts(negative, digits, count, scale, aValue);
}

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool MayPrecedeValue(char c) {
  return c == '[' || c == ',' || c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text of a finite number other than zero and the integers below 1E15, apart from the quick cases
// above, so that those need not set up its digits.
[[gnu::noinline]] char* WriteFractionText(char* aOut, bool negative, double magnitude) {
  TDigits digits;
  if (!FastDigits15(magnitude, digits)) {
    // 17 correctly rounded digits decide the rounding at 15 unless they end in exactly 50, where only
    // the exact expansion (up to 40 digits) tells a tie, which rounds away from zero, from the rest.
    Scientific(magnitude, 16, digits);
    const std::string_view tail(digits.Text + 15, 2);
    if (tail == "50") {
      Scientific(magnitude, 39, digits);
      RoundTo15(digits, digits.Text[15] >= '5');
    } else {
      RoundTo15(digits, tail > "50");
    }
    while (digits.Count > 1 && digits.Text[digits.Count - 1] == '0') --digits.Count;
  }
  return LayOut(aOut, negative, digits.Text, digits.Count, digits.Exponent);
}

}  // namespace

char* WriteNumberText(char* aOut, double aValue) {
  char* end = aOut;
  if (!std::isfinite(aValue)) {
    std::memcpy(end, "null", 4);
    return end + 4;
  }
  const bool negative = aValue < 0;
  const double magnitude = std::fabs(aValue);
  if (magnitude == 0.0) {
    *end++ = '0';
  } else if (magnitude < 1e15 && static_cast<double>(static_cast<std::uint64_t>(magnitude)) == magnitude) {
    // Integers of up to 15 digits print as they are.
    if (negative) *end++ = '-';
    end = WriteInteger(end, static_cast<std::uint64_t>(magnitude));
  } else {
    end = WriteFractionText(aOut, negative, magnitude);
  }
  return end;
}

void AppendNumberText(std::string& aText, double aValue) {
  char text[cMaxNumberTextLength];
  aText.append(text, WriteNumberText(text, aValue));
}

std::string NumberText(double aValue) {
  std::string text;
  AppendNumberText(text, aValue);
  return text;
}

bool ReadNumberText(std::string_view aText, double& aValue) {
  if (ReadShortNumber(aText, aValue)) return true;
  double value = 0;
  const char* const last = aText.data() + aText.size();
  const auto [end, ec] = std::from_chars(aText.data(), last, value);
  if (aText.empty() || end != last) return false;
  if (ec == std::errc()) {
    aValue = value;
    return true;
  }
  if (ec != std::errc::result_out_of_range) return false;
  const bool negative = aText.front() == '-';
  const TDecimal decimal = Normalise(aText);
  if (decimal.Digits.empty() || decimal.Magnitude < 0) {
    aValue = negative ? -0.0 : 0.0;  // below the smallest double
  } else if (decimal.Magnitude == cLargestWrittenMagnitude && decimal.Digits <= cLargestWrittenDigits) {
    aValue = negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  } else {
    aValue = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  return true;
}

std::vector<TBlankedNumber> BlankOversizedNumbers(char* aText, std::size_t aLength) {
  std::vector<TBlankedNumber> blanked;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < aLength; ++i) {
    const char c = aText[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (!(c == '-' || (c >= '0' && c <= '9')) || (i > 0 && !MayPrecedeValue(aText[i - 1]))) continue;
    std::size_t end = i;
    while (end < aLength && IsNumberChar(aText[end])) ++end;
    const std::string_view literal(aText + i, end - i);
    std::size_t integerDigits = 0;
    bool largeExponent = false;
    if (IsJsonNumber(literal, integerDigits, largeExponent) && (integerDigits >= 309 || largeExponent)) {
      blanked.push_back({i, std::string(literal)});
      aText[i] = '0';
      std::fill(aText + i + 1, aText + end, ' ');
    }
    i = end - 1;
  }
  return blanked;
}

}  // namespace persistence::shared
