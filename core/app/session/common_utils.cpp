#include "core/app/session/common_utils.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>

#include "platform/file_version.h"
#include "platform/program_paths.h"

namespace core {

namespace {

// The next UTF-16 code unit of a UTF-8 text; a code point beyond the basic plane gives its two
// surrogates in turn (aPendingLow holds the second). Malformed bytes count as U+FFFD.
char16_t NextUnit(std::string_view& aText, char16_t& aPendingLow) {
  if (aPendingLow != 0) return std::exchange(aPendingLow, u'\0');
  const auto lead = static_cast<unsigned char>(aText.front());
  const int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
  char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  bool valid = length != 0 && aText.size() >= std::size_t(length);
  for (int i = 1; valid && i < length; ++i) {
    const auto next = static_cast<unsigned char>(aText[std::size_t(i)]);
    valid = (next & 0xC0) == 0x80;
    code = (code << 6) | (next & 0x3F);
  }
  aText.remove_prefix(valid ? std::size_t(length) : 1);
  if (!valid || code > 0x10FFFF) return u'\uFFFD';
  if (code < 0x10000) return char16_t(code);
  code -= 0x10000;
  aPendingLow = char16_t(0xDC00 + (code & 0x3FF));
  return char16_t(0xD800 + (code >> 10));
}

// Lower case of the letters of Latin-1, Latin Extended-A, Greek and Cyrillic.
char16_t Lower(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
    return char16_t(c + 0x20);
  if (c >= 0x400 && c <= 0x40F) return char16_t(c + 0x50);
  if (c == 0x178) return 0xFF;
  const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1)) return char16_t(c + 1);
  return c;
}

std::u16string LowerUtf16(std::string_view aText) {
  std::u16string units;
  char16_t pendingLow = 0;
  while (!aText.empty() || pendingLow != 0) units += Lower(NextUnit(aText, pendingLow));
  return units;
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Removes the leading digit run and reads it; a run too long for 64 bits counts 0.
std::int64_t TakeNumber(std::u16string_view& aText) {
  std::size_t length = 0;
  while (length < aText.size() && IsDigit(aText[length])) ++length;
  std::int64_t value = 0;
  bool overflow = false;
  for (std::size_t i = 0; i < length && !overflow; ++i) {
    const int digit = aText[i] - u'0';
    // Checked before the step: a signed overflow is undefined, not a wrap to test for afterwards.
    overflow = value > (std::numeric_limits<std::int64_t>::max() - digit) / 10;
    if (!overflow) value = value * 10 + digit;
  }
  aText.remove_prefix(length);
  return overflow ? 0 : value;
}

template <class Number>
int Sign(Number a, Number b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

std::string TUtils::GetDirectoryLanguage() {
  return platform::WithTrailingSeparator(platform::TProgramPaths::Current().LibraryFolder());
}

std::string TUtils::GetDirectoryPrintDll() {
  return GetDirectoryLanguage();
}

std::string TUtils::GetFileUpdateClient() {
  return platform::TProgramPaths::Current().UpdateClientFile().string();
}

bool TUtils::GetFileVersion(const std::string& aFileName, std::uint16_t& aMain, std::uint16_t& aBranch,
                            std::uint16_t& aEdition, std::uint16_t& aCompilation) {
  const auto version = platform::ReadFileVersion(aFileName);
  if (!version) return false;
  aMain = (*version)[0];
  aBranch = (*version)[1];
  aEdition = (*version)[2];
  aCompilation = (*version)[3];
  return true;
}

std::string TUtils::GetFileVersionAsString(const std::string& aFileName) {
  std::uint16_t main = 0, branch = 0, edition = 0, compilation = 0;
  if (!GetFileVersion(aFileName, main, branch, edition, compilation)) return {};
  return std::to_string(main) + "." + std::to_string(branch) + "." + std::to_string(edition) + "." +
         std::to_string(compilation);
}

std::string TUtils::GetFileNameWithoutExtension(const std::string& aFileName) {
  return std::filesystem::path(aFileName).stem().string();
}

std::int32_t TUtils::GetResolution(std::int32_t aValue, std::int32_t aScreenDotsPerInch) {
  const std::int64_t scaled = std::int64_t(aValue) * aScreenDotsPerInch;
  // Ceiling division that also holds for negative products.
  const std::int64_t quotient = scaled / 96 + (scaled % 96 > 0 ? 1 : 0);
  return std::int32_t(std::clamp<std::int64_t>(quotient, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

int TUtils::CompareNatural(std::string_view aS1, std::string_view aS2) {
  const std::u16string lower1 = LowerUtf16(aS1), lower2 = LowerUtf16(aS2);
  std::u16string_view s1 = lower1, s2 = lower2;
  int result = 0;
  if (s1 != s2 && !s1.empty() && !s2.empty()) {
    while (result == 0 && !s1.empty() && !s2.empty()) {
      if (IsDigit(s1.front()) && IsDigit(s2.front())) {
        result = Sign(TakeNumber(s1), TakeNumber(s2));
      } else {
        result = Sign(s1.front(), s2.front());
        s1.remove_prefix(1);
        s2.remove_prefix(1);
      }
    }
  }
  return result != 0 ? result : Sign(s1.size(), s2.size());
}

}  // namespace core
