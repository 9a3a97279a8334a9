// The Base64 text of binary data in both JSON formats.
#include "persistence/shared_base64.h"

namespace persistence::shared {

std::string Base64Encode(const void* aBytes, std::size_t aLength) {
  static constexpr char cAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* bytes = static_cast<const unsigned char*>(aBytes);
  const std::size_t encodedLength = (aLength + 2) / 3 * 4;
  std::string encoded;
  encoded.reserve(encodedLength + encodedLength / 76 * 2);
  std::size_t lineLength = 0;
  auto put = [&](char c) {
    if (lineLength == 76) {
      encoded += "\r\n";
      lineLength = 0;
    }
    encoded += c;
    ++lineLength;
  };
  std::size_t i = 0;
  for (; i + 3 <= aLength; i += 3) {
    const std::uint32_t v =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    put(cAlphabet[(v >> 18) & 63]);
    put(cAlphabet[(v >> 12) & 63]);
    put(cAlphabet[(v >> 6) & 63]);
    put(cAlphabet[v & 63]);
  }
  const std::size_t rest = aLength - i;
  if (rest > 0) {
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
    put(cAlphabet[(v >> 18) & 63]);
    put(cAlphabet[(v >> 12) & 63]);
    put(rest == 2 ? cAlphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return encoded;
}

std::string Base64DataUri(const void* aBytes, std::size_t aLength, std::string_view aMediaType) {
  return "data:" + std::string(aMediaType) + ";base64," + Base64Encode(aBytes, aLength);
}

}  // namespace persistence::shared
