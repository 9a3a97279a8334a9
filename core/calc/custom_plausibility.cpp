#include "core/calc/custom_plausibility.h"

namespace core {

namespace {

int CompareTextAscii(std::string_view aLeft, std::string_view aRight) {
  const std::size_t n = std::min(aLeft.size(), aRight.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto l = static_cast<unsigned char>(foundation::LowerAscii(aLeft[i]));
    const auto r = static_cast<unsigned char>(foundation::LowerAscii(aRight[i]));
    if (l != r) return l < r ? -1 : 1;
  }
  if (aLeft.size() == aRight.size()) return 0;
  return aLeft.size() < aRight.size() ? -1 : 1;
}

}  // namespace

int CompareSeverityThenText(const TPlausibilityItem& aLeft, const TPlausibilityItem& aRight) {
  if (aLeft.FSeverity != aRight.FSeverity) return aLeft.FSeverity > aRight.FSeverity ? -1 : 1;
  return CompareTextAscii(aLeft.FText, aRight.FText);
}

}  // namespace core
