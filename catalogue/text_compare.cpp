#include "catalogue/text_compare.h"

#include <algorithm>

namespace catalogue {
namespace {

// The platform's CompareText folds onto the upper case, which decides where "_" and the other
// characters between "Z" and "a" sort relative to letters.
unsigned char UpperAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

}  // namespace

int CompareText(std::string_view left, std::string_view right) {
  const std::size_t common = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char a = UpperAscii(left[i]);
    const unsigned char b = UpperAscii(right[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

bool SameText(std::string_view left, std::string_view right) {
  return left.size() == right.size() && CompareText(left, right) == 0;
}

}  // namespace catalogue
