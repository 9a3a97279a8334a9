/*
 * Keeps the list of temperature pairs and works out how their table is sorted and worded. Ranges
 * are appended unsorted, so Sort has to run before rows are shown in order, and a row from
 * MatchingRow holds only until the list changes. TGridSortOrder leaves the rows where they are and
 * returns a permutation of their indices, built on CompareSortCells.
 */
#include "gui/logic/temperature_ranges.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/app/session/common_utils.h"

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

TTemperatureRange* TTemperatureRangeList::AddTemperatureRange(double aShortTerm, double aLongTerm) {
  if (HasTemperatureRange(aShortTerm, aLongTerm)) return nullptr;
  auto range = std::make_unique<TTemperatureRange>();
  range->MaxShortTermTemperature.SetValueInGlobalUnit(aShortTerm, true);
  range->MaxLongTermTemperature.SetValueInGlobalUnit(aLongTerm, true);
  // Each range has its own allocation, so the returned pointer survives later additions and Sort,
  // until Clear destroys the range.
  FItems.push_back(std::move(range));
  return FItems.back().get();
}

bool TTemperatureRangeList::HasTemperatureRange(double aShortTerm, double aLongTerm) const {
  return std::any_of(FItems.begin(), FItems.end(), [&](const auto& r) {
    return r->MaxShortTermTemperature.Value() == aShortTerm && r->MaxLongTermTemperature.Value() == aLongTerm;
  });
}

void TTemperatureRangeList::Sort() {
  // Pairs 80/43, 43/24, 43/20 become 43/20, 43/24, 80/43; pairs equal within the tolerance keep
  // the order they were added in.
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    const int shortTerm = Compare(a->MaxShortTermTemperature.Value(), b->MaxShortTermTemperature.Value());
    if (shortTerm != 0) return shortTerm < 0;
    return Compare(a->MaxLongTermTemperature.Value(), b->MaxLongTermTemperature.Value()) < 0;
  });
}

std::optional<std::size_t> TTemperatureRangeList::MatchingRow(const TTemperatureValue& aShortTerm,
                                                              const TTemperatureValue& aLongTerm) const {
  // Both sides are converted to Celsius, so the 1 degree limit is the same whatever the display
  // unit. A stored 43/24 matches a row 42/24 but not 41.5/24.
  std::optional<std::size_t> row;
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (std::abs(Celsius(FItems[i]->MaxShortTermTemperature) - Celsius(aShortTerm)) <= 1.0 &&
        std::abs(Celsius(FItems[i]->MaxLongTermTemperature) - Celsius(aLongTerm)) <= 1.0)
      row = i;
  return row;
}

int CompareSortCells(const TSortCell& aLeft, const TSortCell& aRight) {
  // From here on both texts exist, which the dereference at the end relies on.
  if (!aLeft.FText || !aRight.FText) return aLeft.FText ? 1 : (aRight.FText ? -1 : 0);
  if (aLeft.FNumber && aRight.FNumber) {
    if (*aLeft.FNumber < *aRight.FNumber) return -1;
    return *aRight.FNumber < *aLeft.FNumber ? 1 : 0;
  }
  return core::TUtils::CompareNatural(*aLeft.FText, *aRight.FText);
}

void TGridSortOrder::SortAscending(const std::vector<int>& aColumns) {
  FKeys.clear();
  for (int column : aColumns) FKeys.push_back({column, true});
}

void TGridSortOrder::ClickHeader(int aColumn) {
  bool ascending = true;
  // Reads the old keys before they are replaced. With columns 0 and 1 ascending, a click on 1
  // leaves only 1, descending; a second click makes it ascending again.
  for (const TKey& key : FKeys)
    if (key.FColumn == aColumn) ascending = !key.FAscending;
  FKeys = {{aColumn, ascending}};
}

std::vector<std::size_t> TGridSortOrder::Order(const std::vector<std::vector<TSortCell>>& aRows) const {
  std::vector<std::size_t> order(aRows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const TSortCell null;
  const auto cell = [&](std::size_t aRow, int aColumn) -> const TSortCell& {
    const std::vector<TSortCell>& row = aRows[aRow];
    return aColumn >= 0 && static_cast<std::size_t>(aColumn) < row.size()
               ? row[static_cast<std::size_t>(aColumn)]
               : null;
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    for (const TKey& key : FKeys) {
      const int c = CompareSortCells(cell(a, key.FColumn), cell(b, key.FColumn));
      // Descending flips the comparison instead of reversing the result, so equal rows still keep
      // their order; Null cells then come last.
      if (c != 0) return key.FAscending ? c < 0 : c > 0;
    }
    return false;
  });
  return order;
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
