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
  // nullopt when none does (the page then focuses row 0 and keeps the stored range).
  std::optional<std::size_t> MatchingRow(const foundation::TTemperatureValue& aShortTerm,
                                         const foundation::TTemperatureValue& aLongTerm) const;

 private:
  std::vector<std::unique_ptr<TTemperatureRange>> FItems;
};

// One cell of the drop-down table as its sorting sees it: the text it shows (none for an empty, Null
// cell) and, for a cell that shows a number, that number.
struct TSortCell {
  std::optional<std::string> FText;
  std::optional<double> FNumber;
};
// -1, 0 or 1. A Null cell comes before any other (two Null cells are equal). Two cells that both show
// numbers compare by value, so 54.35 °C comes before 54.4 °C and -40 °F before -5 °F; any other pair
// compares its texts in natural order (digit runs as numbers, case ignored).
int CompareSortCells(const TSortCell& aLeft, const TSortCell& aRight);

// Which columns the drop-down table is sorted by, in order of precedence, and the rows' order that
// follows. A click on a column header sorts by that column alone: ascending, or the other way round
// when that column was sorted already.
class TGridSortOrder {
 public:
  struct TKey {
    int FColumn = 0;
    bool FAscending = true;
    bool operator==(const TKey&) const = default;
  };

  // Every column of aColumns ascending, the first taking precedence.
  void SortAscending(const std::vector<int>& aColumns);
  void ClickHeader(int aColumn);
  const std::vector<TKey>& Keys() const { return FKeys; }
  // The indices of aRows in the shown order; rows that compare equal keep their order. A row without
  // a cell of a sorted column counts as Null there.
  std::vector<std::size_t> Order(const std::vector<std::vector<TSortCell>>& aRows) const;

 private:
  std::vector<TKey> FKeys;
};

// "43 °C": the shortest form of the value in the display unit with its unit.
std::string TemperatureText(const foundation::TTemperatureValue& aValue);
// "43 °C | 24 °C"; empty when aHasRanges is false.
std::string TemperatureRangeText(const foundation::TTemperatureValue& aShortTerm,
                                 const foundation::TTemperatureValue& aLongTerm, bool aHasRanges);

}  // namespace gui
