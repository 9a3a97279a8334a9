#include "catalogue/duebel_utils.h"

#include <charconv>
#include <cmath>
#include <string>

namespace catalogue {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits, "," and "." of the text, every separator read as a decimal point; 0 when that is no number.
double PlainNumber(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (IsDigit(c))
      kept.push_back(c);
    else if (c == ',' || c == '.')
      kept.push_back('.');
  }
  if (kept.empty()) return 0.0;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(kept.data(), kept.data() + kept.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || ptr != kept.data() + kept.size() || !std::isfinite(value)) return 0.0;
  return value;
}

double DigitRun(std::string_view run) {
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || ptr != run.data() + run.size()) return 0.0;
  return value;
}

// Inch fractions: "<whole>[ |-]<num>/<den>", the first slash decides; text around it (a leading
// "#", a trailing inch mark or thread pitch) does not take part.
double FractionNumber(std::string_view text, std::size_t slash) {
  std::size_t numEnd = slash;
  while (numEnd > 0 && text[numEnd - 1] == ' ') --numEnd;
  std::size_t numBegin = numEnd;
  while (numBegin > 0 && IsDigit(text[numBegin - 1])) --numBegin;
  std::size_t denBegin = slash + 1;
  while (denBegin < text.size() && text[denBegin] == ' ') ++denBegin;
  std::size_t denEnd = denBegin;
  while (denEnd < text.size() && IsDigit(text[denEnd])) ++denEnd;
  if (numBegin == numEnd || denBegin == denEnd) return 0.0;
  const double numerator = DigitRun(text.substr(numBegin, numEnd - numBegin));
  const double denominator = DigitRun(text.substr(denBegin, denEnd - denBegin));
  if (!(denominator > 0.0)) return 0.0;

  double whole = 0.0;
  std::size_t wholeEnd = numBegin;
  std::size_t gap = 0;
  while (wholeEnd > 0 && (text[wholeEnd - 1] == ' ' || text[wholeEnd - 1] == '-')) {
    --wholeEnd;
    ++gap;
  }
  if (gap > 0) {
    std::size_t wholeBegin = wholeEnd;
    while (wholeBegin > 0 && IsDigit(text[wholeBegin - 1])) --wholeBegin;
    if (wholeBegin < wholeEnd) whole = DigitRun(text.substr(wholeBegin, wholeEnd - wholeBegin));
  }
  return whole + numerator / denominator;
}

}  // namespace

double TDuebelUtils::DiameterToFloat(std::string_view aDiameter) {
  const std::size_t slash = aDiameter.find('/');
  if (slash != std::string_view::npos) return FractionNumber(aDiameter, slash);
  return PlainNumber(aDiameter);
}

}  // namespace catalogue
