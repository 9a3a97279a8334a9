// The Base64 text of binary data (pictures, streams) in both JSON formats. Internal to the persistence
// module. Pure functions, thread-safe; nothing here throws but std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace persistence::shared {

// The standard alphabet with "=" padding, in lines of 76 characters separated by CR LF.
std::string Base64Encode(const void* aBytes, std::size_t aLength);
// The same text behind the data URI preamble "data:" aMediaType ";base64," (the form of binary members).
std::string Base64DataUri(const void* aBytes, std::size_t aLength, std::string_view aMediaType);

// The value of a character of the standard alphabet, or -1 for any other character.
inline int Base64Value(char aCharacter) {
  if (aCharacter >= 'A' && aCharacter <= 'Z') return aCharacter - 'A';
  if (aCharacter >= 'a' && aCharacter <= 'z') return aCharacter - 'a' + 26;
  if (aCharacter >= '0' && aCharacter <= '9') return aCharacter - '0' + 52;
  if (aCharacter == '+') return 62;
  if (aCharacter == '/') return 63;
  return -1;
}

// Appends the decoded bytes to aBytes (a std::string or a std::vector<std::uint8_t>), passing over every
// character outside the alphabet (line breaks, padding, anything else).
template <class Bytes>
void AppendBase64Decoded(std::string_view aText, Bytes& aBytes) {
  aBytes.reserve(aBytes.size() + aText.size() / 4 * 3);
  std::uint32_t accumulator = 0;
  int bits = 0;
  for (char c : aText) {
    const int value = Base64Value(c);
    if (value < 0) continue;
    accumulator = ((accumulator << 6) | static_cast<std::uint32_t>(value)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      aBytes.push_back(static_cast<typename Bytes::value_type>((accumulator >> bits) & 0xFF));
    }
  }
}

}  // namespace persistence::shared
