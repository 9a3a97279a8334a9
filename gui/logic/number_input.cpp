#include "gui/logic/number_input.h"

#include <cmath>

#include "foundation/format_settings.h"
#include "foundation/number_format.h"

namespace gui {

namespace {

bool IsNumberByte(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

std::string_view Trimmed(std::string_view aText) {
  while (!aText.empty() && (aText.front() == ' ' || aText.front() == '\t')) aText.remove_prefix(1);
  while (!aText.empty() && (aText.back() == ' ' || aText.back() == '\t')) aText.remove_suffix(1);
  return aText;
}

}  // namespace

double ShownTextToNumber(std::string_view aText) {
  std::string_view text = Trimmed(aText);
  if (const auto number = foundation::TryStrToFloat(text, foundation::FormatSettings());
      number && std::isfinite(*number))
    return *number;
  // A unit behind the number: cut the text after the last byte that can belong to a number, provided
  // a blank or a non-number byte separates them.
  std::size_t end = 0;
  while (end < text.size() && IsNumberByte(text[end])) ++end;
  // "e" alone after the digits is the start of a unit more often than an exponent.
  while (end > 0 && (text[end - 1] == 'e' || text[end - 1] == 'E')) --end;
  if (end == 0 || end == text.size()) return 0.0;
  const auto number = foundation::TryStrToFloat(Trimmed(text.substr(0, end)), foundation::FormatSettings());
  return number && std::isfinite(*number) ? *number : 0.0;
}

double ClampToLimits(double aValue, const TNumberLimits& aLimits) {
  if (std::isnan(aValue)) return aLimits.FMin;
  if (aValue < aLimits.FMin) return aLimits.FMin;
  if (aValue > aLimits.FMax) return aLimits.FMax;
  return aValue;
}

std::string ShownText(double aValue, int aDecimals, std::string_view aSuffix) {
  foundation::TFormatSettings settings = foundation::FormatSettings();
  settings.ThousandSeparator = U'\0';
  std::string text = foundation::FormatFixed(aValue, aDecimals, settings);
  if (!aSuffix.empty()) text += " " + std::string(aSuffix);
  return text;
}

}  // namespace gui
