// The service temperature ranges the material page offers: the pairs of short-term and long-term
// temperature that the current adhesive anchors are approved for, each pair once, sorted by short-term
// and then long-term temperature, and the row that matches the material's stored range.
// Threads: the interface thread (temperatures read the process-wide display unit).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/quantity_values.h"

namespace gui {

class TTemperatureRange {
 public:
  foundation::TTemperatureValue MaxShortTermTemperature;
  foundation::TTemperatureValue MaxLongTermTemperature;
};

// Owns its ranges.
class TTemperatureRangeList {
 public:
  // A range of the two numbers, taken as values of the temperature display unit, appended and
  // returned; null and nothing added when the list has that pair already.
  TTemperatureRange* AddTemperatureRange(double aShortTerm, double aLongTerm);
  // A range of the list has exactly these two values in the display unit.
  bool HasTemperatureRange(double aShortTerm, double aLongTerm) const;
  // Short-term ascending, then long-term ascending (compared in the display unit with the quantity
  // tolerance).
  void Sort();
  void Clear() { FItems.clear(); }
  std::size_t Count() const { return FItems.size(); }
  bool IsEmpty() const { return FItems.empty(); }
  const TTemperatureRange& operator[](std::size_t aIndex) const { return *FItems[aIndex]; }
  // The row whose two temperatures lie within 1 °C of the given ones (the last when several do);
  // nullopt when none does (the page then takes row 0).
  std::optional<std::size_t> MatchingRow(const foundation::TTemperatureValue& aShortTerm,
                                         const foundation::TTemperatureValue& aLongTerm) const;

 private:
  std::vector<std::unique_ptr<TTemperatureRange>> FItems;
};

// "43 °C": the shortest form of the value in the display unit with its unit.
std::string TemperatureText(const foundation::TTemperatureValue& aValue);
// "43 °C | 24 °C"; empty when aHasRanges is false.
std::string TemperatureRangeText(const foundation::TTemperatureValue& aShortTerm,
                                 const foundation::TTemperatureValue& aLongTerm, bool aHasRanges);

}  // namespace gui
