/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, one code point at a time. Both conversions
 * out of UTF-8 read through NextUtf8, and both into UTF-8 write through AppendCodePoint. Input
 * that is malformed or has no place in the target is replaced and not reported, so a round trip
 * can lose characters.
 */
#include "uniobject/uni_text.h"

#include <array>
#include <cstdint>

#include "foundation/format_settings.h"

namespace uniobject {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> cHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Windows1252CodePoint(unsigned char aByte) {
  return aByte >= 0x80 && aByte < 0xA0 ? cHighControls[aByte - 0x80] : aByte;
}

// Values that equal Latin-1 pass straight through; the others are looked up in the table, so
// U+20AC at index 0 gives 0x80. U+0080 is in neither the ranges nor the table and gives '?'.
int Windows1252Byte(char32_t aCodePoint) {
  if (aCodePoint < 0x80 || (aCodePoint >= 0xA0 && aCodePoint <= 0xFF)) return static_cast<int>(aCodePoint);
  for (std::size_t i = 0; i < cHighControls.size(); ++i)
    if (cHighControls[i] == aCodePoint) return static_cast<int>(0x80 + i);
  return '?';
}

constexpr char32_t cReplacement = 0xFFFD;

// Decodes one code point at aPos and moves aPos past it; malformed input gives U+FFFD and one byte.
char32_t NextUtf8(std::string_view aText, std::size_t& aPos) {
  const auto lead = static_cast<unsigned char>(aText[aPos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  // The smallest value that needs a sequence of this length: C0 80 decodes to 0, which is below
  // 0x80, and is refused as overlong.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0)
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  else
    return cReplacement;
  // aPos already stands behind the lead byte, so even a truncated sequence moves the caller's loop
  // on.
  if (aPos + extra > aText.size()) return cReplacement;
  for (int i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(aText[aPos + i]);
    if ((next & 0xC0) != 0x80) return cReplacement;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Reached only when all continuation bytes fit; a failure above leaves aPos on the byte after
  // the lead, which is then decoded on its own.
  aPos += extra;
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return cReplacement;
  return cp;
}

// AppendUtf8 leaves out U+0000 (it stands for "no separator" there); a text keeps its NUL characters.
void AppendCodePoint(std::string& aText, char32_t aCodePoint) {
  if (aCodePoint == 0)
    aText.push_back('\0');
  else
    foundation::AppendUtf8(aText, aCodePoint);
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view aBytes) {
  std::string text;
  text.reserve(aBytes.size());
  for (char c : aBytes) AppendCodePoint(text, Windows1252CodePoint(static_cast<unsigned char>(c)));
  return text;
}

std::string Utf8ToWindows1252(std::string_view aText) {
  std::string bytes;
  bytes.reserve(aText.size());
  for (std::size_t pos = 0; pos < aText.size();)
    bytes.push_back(static_cast<char>(Windows1252Byte(NextUtf8(aText, pos))));
  return bytes;
}

std::u16string Utf8ToUtf16(std::string_view aText) {
  std::u16string units;
  units.reserve(aText.size());
  for (std::size_t pos = 0; pos < aText.size();) {
    const char32_t cp = NextUtf8(aText, pos);
    if (cp < 0x10000) {
      units.push_back(static_cast<char16_t>(cp));
    } else {
      // U+1F600 leaves 0xF600 after the subtraction: the upper bits 0x3D give D83D, the lower ten
      // bits 0x200 give DE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  return units;
}

std::string Utf16ToUtf8(std::u16string_view aText) {
  std::string text;
  text.reserve(aText.size());
  for (std::size_t i = 0; i < aText.size(); ++i) {
    char32_t cp = aText[i];
    // The length test comes before the look at the next unit, so a high surrogate at the end falls
    // into the branch below.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < aText.size() && aText[i + 1] >= 0xDC00 &&
        aText[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (aText[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = cReplacement;
    }
    AppendCodePoint(text, cp);
  }
  return text;
}

}  // namespace uniobject
