/*
 * Puts catalogue texts in order: a natural order for names and diameters, a fixed ranking for
 * materials. CompareNatural turns both texts into lower-cased UTF-16 and walks them in step,
 * taking a run of digits as one number and anything else one code unit at a time. CompareMaterial
 * compares positions in a table. The comparer classes forward to these two and
 * TDurchmesserList::Sort builds on the first, while equality, hashing and IndexOf work on the
 * exact text.
 */
#include "catalogue/duebel_db_utils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>

namespace catalogue {
namespace {

char16_t LowerAscii(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// UTF-8 to UTF-16 code units, ASCII letters lower-cased; a malformed sequence becomes U+FFFD so the
// comparison stays total on damaged texts.
std::u16string ToLowerUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The defaults for a bad byte: emit U+FFFD and move on by one byte, so that decoding resumes
    // at the very next one.
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b0 < 0x80) {
      cp = b0;
    } else {
      int extra = (b0 >= 0xF0 && b0 < 0xF8) ? 3 : (b0 >= 0xE0) ? 2 : (b0 >= 0xC0) ? 1 : -1;
      if (extra > 0 && i + static_cast<std::size_t>(extra) < s.size()) {
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 following
        // bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        char32_t v = b0 & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
          const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
          if ((b & 0xC0) != 0x80) {
            ok = false;
            break;
          }
          v = (v << 6) | (b & 0x3F);
        }
        if (ok && v <= 0x10FFFF) {
          cp = v;
          len = static_cast<std::size_t>(extra) + 1;
        }
      }
    }
    if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(LowerAscii(static_cast<char16_t>(cp)));
    }
    i += len;
  }
  return out;
}

std::int64_t DigitRunValue(std::u16string_view run) {
  std::string ascii(run.begin(), run.end());  // digits only: narrowing is exact
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (ec != std::errc() || ptr != ascii.data() + ascii.size()) return 0;
  return value;
}

template <class Number>
int Sign(Number a, Number b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int MaterialRank(std::string_view s) {
  // The order of this table is the sort order, so a new entry shifts the rank of those behind it.
  static constexpr std::array<std::string_view, 8> kRanking = {"./S",    "./A4",   "./F",    "./HCR",
                                                               "Bst400", "Bst500", "Bst550", ""};
  for (std::size_t i = 0; i < kRanking.size(); ++i) {
    const auto& r = kRanking[i];
    // The sizes are compared first because std::equal reads as many characters from s as r has.
    if (r.size() == s.size() && std::equal(r.begin(), r.end(), s.begin(), [](char a, char b) {
          return LowerAscii(static_cast<unsigned char>(a)) == LowerAscii(static_cast<unsigned char>(b));
        }))
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int TDuebelDBUtils::CompareNatural(std::string_view s1, std::string_view s2) {
  const std::u16string a = ToLowerUtf16(s1);
  const std::u16string b = ToLowerUtf16(s2);
  if (a == b) return 0;
  if (a.empty()) return -1;
  if (b.empty()) return 1;
  std::u16string_view ra(a), rb(b);
  while (!ra.empty() && !rb.empty()) {
    int result = 0;
    // A number is compared only where both sides stand at a digit: "M8" against "M10" becomes 8
    // against 10.
    if (IsDigit(ra.front()) && IsDigit(rb.front())) {
      const auto runEnd = [](std::u16string_view v) {
        std::size_t n = 0;
        while (n < v.size() && IsDigit(v[n])) ++n;
        return n;
      };
      const std::size_t na = runEnd(ra), nb = runEnd(rb);
      result = Sign(DigitRunValue(ra.substr(0, na)), DigitRunValue(rb.substr(0, nb)));
      ra.remove_prefix(na);
      rb.remove_prefix(nb);
    } else {
      result = Sign(ra.front(), rb.front());
      ra.remove_prefix(1);
      rb.remove_prefix(1);
    }
    if (result != 0) return result;
  }
  // The common part is equal, so the text with something left comes later: "M8" before "M8x50".
  // Leading zeros do not count, so "M08" and "M8" end here with 0 although they differ.
  return Sign(ra.size(), rb.size());
}

int TDuebelDBUtils::CompareMaterial(std::string_view s1, std::string_view s2) {
  return Sign(MaterialRank(s1), MaterialRank(s2));
}

int TDurchmesserComparer::CompareResult(std::string_view aLeft, std::string_view aRight) {
  return TDuebelDBUtils::CompareNatural(aLeft, aRight);  // folds ASCII letters itself
}

// Hashes the exact text to agree with Equals, not with Compare: "M8" and "m8" compare as 0 but are
// different keys.
std::size_t TDurchmesserComparer::GetHashCode(std::string_view aValue) const {
  return std::hash<std::string_view>{}(aValue);
}

int TMaterialComparer::CompareResult(std::string_view aLeft, std::string_view aRight) {
  return TDuebelDBUtils::CompareMaterial(aLeft, aRight);
}

std::size_t TMaterialComparer::GetHashCode(std::string_view aValue) const {
  return std::hash<std::string_view>{}(aValue);
}

int TTextList::IndexOf(std::string_view aText) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == aText) return static_cast<int>(i);
  return -1;
}

void TDurchmesserList::Sort() {
  // Stable, so designations that compare equal, such as "M8" and "m8", keep the order in which
  // they were added.
  std::stable_sort(FItems.begin(), FItems.end(), [](const std::string& l, const std::string& r) {
    return TDurchmesserComparer::CompareResult(l, r) < 0;
  });
}

}  // namespace catalogue
