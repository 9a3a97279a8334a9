// UTF-8 checks of both JSON formats.
#include "persistence/shared_utf8.h"

#include <cstring>

namespace persistence::shared {

bool IsValidUtf8(std::string_view aBytes) {
  std::size_t i = 0;
  while (i < aBytes.size()) {
    // Runs of plain ASCII, eight bytes at a time.
    while (i + 8 <= aBytes.size()) {
      std::uint64_t word;
      std::memcpy(&word, aBytes.data() + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= aBytes.size()) break;
    const std::size_t length = Utf8SequenceLength(aBytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string ToValidUtf8(std::string aText) {
  if (IsValidUtf8(aText)) return aText;
  std::string result;
  result.reserve(aText.size() + 16);
  for (std::size_t i = 0; i < aText.size();) {
    const std::size_t length = Utf8SequenceLength(aText, i);
    if (length == 0) {
      result += cReplacementCharacter;
      ++i;
    } else {
      result.append(aText, i, length);
      i += length;
    }
  }
  return result;
}

std::string ControlCharactersEscaped(std::string_view aText) {
  static constexpr char cHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(aText.size());
  for (const char c : aText) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      escaped += "\\u00";
      escaped += cHex[byte >> 4];
      escaped += cHex[byte & 0xf];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace persistence::shared
