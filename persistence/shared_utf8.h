// UTF-8 checks of both JSON formats: the readers refuse a text that is not well-formed UTF-8, so the
// writers repair stray bytes before they reach a file. Internal to the persistence module.
// Pure functions, thread-safe; nothing here throws but std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace persistence::shared {

// The length of the well-formed UTF-8 sequence that starts at aBytes[aIndex] (1 to 4), or 0 when there
// is none there: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
inline std::size_t Utf8SequenceLength(std::string_view aBytes, std::size_t aIndex) {
  const auto c = static_cast<unsigned char>(aBytes[aIndex]);
  if (c < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    codePoint = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    codePoint = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    codePoint = c & 0x07;
  } else {
    return 0;
  }
  if (aIndex + length > aBytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(aBytes[aIndex + k]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

// The replacement character U+FFFD that stands for each byte starting no well-formed sequence.
inline constexpr std::string_view cReplacementCharacter = "\xEF\xBF\xBD";

// True when the bytes are well-formed UTF-8 (runs of ASCII are checked eight bytes at a time).
bool IsValidUtf8(std::string_view aBytes);
// The text with every byte that starts no well-formed sequence replaced by U+FFFD; unchanged (and not
// copied) when it is well-formed already.
std::string ToValidUtf8(std::string aText);
// The text for a message: every control character (a NUL too, which would end the message where it is
// read as a C string) written as \u00XX, the rest as it is.
std::string ControlCharactersEscaped(std::string_view aText);

}  // namespace persistence::shared
