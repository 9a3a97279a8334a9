#include "persistence/xpersistence_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace persistence::xPersistence {

namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

std::string FloatToJsonText(double aValue) {
  if (aValue == 0.0) return std::signbit(aValue) ? "-0" : "0";
  // Round to 15 significant digits first: the exponent that decides the layout is the rounded one
  // (999999999999999.9 becomes 1E15).
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::scientific,
                                       kSignificantDigits - 1);
  if (ec != std::errc()) return "0";
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t ePos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, ePos))
    if (c != '.') digits.push_back(c);
  int exponent = 0;
  std::string_view expText = text.substr(ePos + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string result;
  if (negative) result.push_back('-');
  if (exponent < -5 || exponent >= kSignificantDigits) {
    result.push_back(digits[0]);
    if (digits.size() > 1) {
      result.push_back('.');
      result.append(digits, 1);
    }
    result.push_back('E');
    result += std::to_string(exponent);
  } else if (exponent >= 0) {
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      result += digits;
      result.append(intDigits - digits.size(), '0');
    } else {
      result.append(digits, 0, intDigits);
      result.push_back('.');
      result.append(digits, intDigits);
    }
  } else {
    result += "0.";
    result.append(static_cast<std::size_t>(-exponent - 1), '0');
    result += digits;
  }
  return result;
}

std::unique_ptr<TJSONNumber> TJSONNumber::FromInt64(std::int64_t aValue) {
  return std::unique_ptr<TJSONNumber>(new TJSONNumber(std::to_string(aValue)));
}

std::unique_ptr<TJSONNumber> TJSONNumber::FromUInt64(std::uint64_t aValue) {
  return std::unique_ptr<TJSONNumber>(new TJSONNumber(std::to_string(aValue)));
}

std::unique_ptr<TJSONNumber> TJSONNumber::FromDouble(double aValue) {
  if (!std::isfinite(aValue)) return nullptr;
  return std::unique_ptr<TJSONNumber>(new TJSONNumber(FloatToJsonText(aValue)));
}

std::unique_ptr<TJSONNumber> TJSONNumber::FromValidatedText(std::string aText) {
  return std::unique_ptr<TJSONNumber>(new TJSONNumber(std::move(aText)));
}

std::optional<double> TJSONNumber::AsDouble() const {
  double value = 0;
  const char* first = FText.data();
  const char* last = first + FText.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> TJSONNumber::AsInt64() const {
  std::int64_t exact = 0;
  const char* first = FText.data();
  const char* last = first + FText.size();
  const auto [ptr, ec] = std::from_chars(first, last, exact);
  if (ec == std::errc() && ptr == last) return exact;
  if (ec == std::errc::result_out_of_range && ptr == last) return std::nullopt;
  const std::optional<double> value = AsDouble();
  if (!value) return std::nullopt;
  const double truncated = std::trunc(*value);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(truncated);
}

TJSONArray::TJSONArray(const TJSONArray& aOther) : TJSONValue(aOther) {
  FItems.reserve(aOther.FItems.size());
  for (const auto& item : aOther.FItems) FItems.push_back(item->Clone());
}

TJSONValue* TJSONArray::Add(std::unique_ptr<TJSONValue> aValue) {
  if (!aValue) return nullptr;
  FItems.push_back(std::move(aValue));
  return FItems.back().get();
}

const TJSONValue* TJSONArray::Items(std::size_t aIndex) const {
  return aIndex < FItems.size() ? FItems[aIndex].get() : nullptr;
}

TJSONValue* TJSONArray::Items(std::size_t aIndex) {
  return aIndex < FItems.size() ? FItems[aIndex].get() : nullptr;
}

TJSONObject::TJSONObject(const TJSONObject& aOther) : TJSONValue(aOther) {
  FPairs.reserve(aOther.FPairs.size());
  for (const auto& pair : aOther.FPairs) FPairs.push_back({pair.Name, pair.Value->Clone()});
}

TJSONValue* TJSONObject::AddPair(std::string aName, std::unique_ptr<TJSONValue> aValue) {
  if (!aValue) return nullptr;
  FPairs.push_back({std::move(aName), std::move(aValue)});
  return FPairs.back().Value.get();
}

const TJSONPair* TJSONObject::Pairs(std::size_t aIndex) const {
  return aIndex < FPairs.size() ? &FPairs[aIndex] : nullptr;
}

const TJSONValue* TJSONObject::GetValue(std::string_view aName) const {
  for (const auto& pair : FPairs)
    if (pair.Name == aName) return pair.Value.get();
  return nullptr;
}

TJSONValue* TJSONObject::GetValue(std::string_view aName) {
  for (auto& pair : FPairs)
    if (pair.Name == aName) return pair.Value.get();
  return nullptr;
}

}  // namespace persistence::xPersistence
