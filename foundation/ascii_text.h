// Case folding of names, keys and identifiers: only the ASCII letters A-Z/a-z are folded; every other
// byte of the UTF-8 text compares by value, so the result never depends on the C locale.
#pragma once

#include <string>
#include <string_view>

namespace foundation {

constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with A-Z lowered to a-z, everything else unchanged.
inline std::string AsciiLowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerAscii(c);
  return result;
}

// Equal but for the case of ASCII letters.
constexpr bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace foundation
