/*
 * Collects pairs of temperatures without duplicates and finds the row that fits a stored pair.
 * Three notions of equality apply: adding tests the two numbers exactly, Sort goes through the
 * unit_math comparison, and MatchingRow accepts a band of 1 °C. A row number from MatchingRow is a
 * position in the current order, so a later Sort can make it point to another pair.
 */
#include "gui/temperature_ranges.h"

#include <algorithm>
#include <cmath>

namespace gui {

namespace {

using foundation::TTemperatureValue;

int Compare(double aLeft, double aRight) {
  return foundation::unit_math::Compare(aLeft, aRight);
}

double Celsius(const TTemperatureValue& aValue) {
  return aValue.GetValueIn(foundation::tu_GradCelsius);
}

}  // namespace

// The list keeps ownership of the returned range. Each range has its own heap object, so the
// pointer survives growth of the vector and Sort, but not Clear.
TTemperatureRange* TTemperatureRangeList::AddTemperatureRange(double aShortTerm, double aLongTerm) {
  if (HasTemperatureRange(aShortTerm, aLongTerm)) return nullptr;
  auto range = std::make_unique<TTemperatureRange>();
  range->MaxShortTermTemperature.SetValueInGlobalUnit(aShortTerm, true);
  range->MaxLongTermTemperature.SetValueInGlobalUnit(aLongTerm, true);
  FItems.push_back(std::move(range));
  return FItems.back().get();
}

bool TTemperatureRangeList::HasTemperatureRange(double aShortTerm, double aLongTerm) const {
  return std::any_of(FItems.begin(), FItems.end(), [&](const auto& r) {
    return r->MaxShortTermTemperature.Value() == aShortTerm && r->MaxLongTermTemperature.Value() == aLongTerm;
  });
}

void TTemperatureRangeList::Sort() {
  // Ranges that compare equal in both values keep the order in which they were added.
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    const int shortTerm = Compare(a->MaxShortTermTemperature.Value(), b->MaxShortTermTemperature.Value());
    if (shortTerm != 0) return shortTerm < 0;
    return Compare(a->MaxLongTermTemperature.Value(), b->MaxLongTermTemperature.Value()) < 0;
  });
}

std::optional<std::size_t> TTemperatureRangeList::MatchingRow(const TTemperatureValue& aShortTerm,
                                                              const TTemperatureValue& aLongTerm) const {
  std::optional<std::size_t> row;
  // The loop runs on after a hit, so a later match replaces an earlier one. Differences are taken
  // in Celsius, which keeps the band the same under a Fahrenheit display; the limit is inclusive,
  // so 44/25 °C still matches a 43/24 °C row.
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (std::abs(Celsius(FItems[i]->MaxShortTermTemperature) - Celsius(aShortTerm)) <= 1.0 &&
        std::abs(Celsius(FItems[i]->MaxLongTermTemperature) - Celsius(aLongTerm)) <= 1.0)
      row = i;
  return row;
}

std::string TemperatureText(const TTemperatureValue& aValue) {
  return aValue.AsString(true, true, false, 0);
}

std::string TemperatureRangeText(const TTemperatureValue& aShortTerm, const TTemperatureValue& aLongTerm,
                                 bool aHasRanges) {
  if (!aHasRanges) return {};
  return TemperatureText(aShortTerm) + " | " + TemperatureText(aLongTerm);
}

}  // namespace gui
