/*
 * Holds the accepted texts per column and tests rows against them. The presence of a column in
 * FAccepted is what makes it filtered, even if its set is empty. DistinctValues works on the rows
 * alone and ignores the filters that are set.
 */
#include "gui/logic/column_filter.h"

#include <algorithm>

#include "catalogue/duebel_db_utils.h"

namespace gui {

// Replaces an earlier set for the column. An empty set stays as an entry, so lifting a filter
// takes ClearFilter.
void TColumnValueFilter::SetFilter(int aColumn, std::set<std::string> aValues) {
  FAccepted[aColumn] = std::move(aValues);
}

void TColumnValueFilter::ClearFilter(int aColumn) {
  FAccepted.erase(aColumn);
}

void TColumnValueFilter::Clear() {
  FAccepted.clear();
}

// The pointer leads into FAccepted and dangles once the column's filter is cleared.
const std::set<std::string>* TColumnValueFilter::Accepted(int aColumn) const {
  const auto it = FAccepted.find(aColumn);
  return it == FAccepted.end() ? nullptr : &it->second;
}

bool TColumnValueFilter::Accepts(const std::vector<std::string>& aCells) const {
  for (const auto& [column, values] : FAccepted) {
    // A row too short for a filtered column has no text there, which no filter names.
    if (column < 0 || static_cast<std::size_t>(column) >= aCells.size()) return false;
    if (!values.contains(aCells[static_cast<std::size_t>(column)])) return false;
  }
  return true;
}

std::vector<std::string> TColumnValueFilter::DistinctValues(
    const std::vector<std::vector<std::string>>& aRows, int aColumn) {
  std::set<std::string> seen;
  for (const auto& row : aRows) {
    if (aColumn >= 0 && static_cast<std::size_t>(aColumn) < row.size()) {
      seen.insert(row[static_cast<std::size_t>(aColumn)]);
    }
  }
  std::vector<std::string> values(seen.begin(), seen.end());
  // Texts that compare as equal in natural order keep the set's byte order, so the result does not
  // depend on the order of the rows.
  std::stable_sort(values.begin(), values.end(), [](const std::string& aLeft, const std::string& aRight) {
    return catalogue::TDuebelDBUtils::CompareNatural(aLeft, aRight) < 0;
  });
  return values;
}

}  // namespace gui
