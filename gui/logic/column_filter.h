// The value filters of a list's columns: per column the set of cell texts that pass. A row passes
// when every filtered column accepts its text; a column without a filter accepts everything.
// Threads: one thread at a time per object.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gui {

class TColumnValueFilter {
 public:
  // Passes only rows whose text in aColumn is one of aValues; an empty set passes no row.
  void SetFilter(int aColumn, std::set<std::string> aValues);
  void ClearFilter(int aColumn);
  void Clear();
  bool IsActive() const { return !FAccepted.empty(); }
  bool IsFiltered(int aColumn) const { return FAccepted.contains(aColumn); }
  // The accepted texts of aColumn, nullptr when it has no filter.
  const std::set<std::string>* Accepted(int aColumn) const;

  // aCells: the row's texts by column index.
  bool Accepts(const std::vector<std::string>& aCells) const;

  // The distinct texts of aColumn over aRows, in natural order (M8 before M10), for the filter menu.
  static std::vector<std::string> DistinctValues(const std::vector<std::vector<std::string>>& aRows,
                                                 int aColumn);

 private:
  std::map<int, std::set<std::string>> FAccepted;
};

}  // namespace gui
