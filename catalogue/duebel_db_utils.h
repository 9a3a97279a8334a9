// The two text orderings of the catalogue: the natural order of names and diameter designations
// (M8 before M10) and the ranking of anchor material texts, plus the text comparers and text lists
// built on them. Pure functions of their arguments; nothing here throws.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

class TDuebelDBUtils {
 public:
  // Natural order, ASCII letters folded: -1, 0 or 1. Runs of decimal digits compare as numbers
  // (a run too long for 64 bits counts as 0), everything else by UTF-16 code unit.
  static int CompareNatural(std::string_view s1, std::string_view s2);
  // Rank of the material texts "./S", "./A4", "./F", "./HCR", "Bst400", "Bst500", "Bst550", ""
  // (case-insensitive); unknown texts rank first and equal among themselves. -1, 0 or 1.
  static int CompareMaterial(std::string_view s1, std::string_view s2);
};

// Diameter designations: natural order, exact (case-sensitive) equality.
class TDurchmesserComparer {
 public:
  static int CompareResult(std::string_view aLeft, std::string_view aRight);
  int Compare(std::string_view aLeft, std::string_view aRight) const { return CompareResult(aLeft, aRight); }
  bool Equals(std::string_view aLeft, std::string_view aRight) const { return aLeft == aRight; }
  std::size_t GetHashCode(std::string_view aValue) const;
};

// Material texts (`TCustomDuebel::MaterialToString`): material rank, exact equality.
class TMaterialComparer {
 public:
  static int CompareResult(std::string_view aLeft, std::string_view aRight);
  int Compare(std::string_view aLeft, std::string_view aRight) const { return CompareResult(aLeft, aRight); }
  bool Equals(std::string_view aLeft, std::string_view aRight) const { return aLeft == aRight; }
  std::size_t GetHashCode(std::string_view aValue) const;
};

// A plain list of texts; `Contains` and `IndexOf` compare exactly (case-sensitive).
class TTextList {
 public:
  TTextList() = default;
  TTextList(std::initializer_list<std::string> aItems) : FItems(aItems) {}
  virtual ~TTextList() = default;

  void Add(std::string aText) { FItems.push_back(std::move(aText)); }
  void Clear() { FItems.clear(); }
  bool Contains(std::string_view aText) const { return IndexOf(aText) >= 0; }
  int IndexOf(std::string_view aText) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  const std::string& operator[](int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
  const std::vector<std::string>& Items() const { return FItems; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 protected:
  std::vector<std::string> FItems;
};

// Diameter designations; `Sort` orders them naturally with `TDurchmesserComparer`.
class TDurchmesserList : public TTextList {
 public:
  using TTextList::TTextList;
  void Sort();
};
using IDurchmesserList = std::shared_ptr<TDurchmesserList>;

// Names of the programs an anchor is suited for.
class TProgramList : public TTextList {
 public:
  using TTextList::TTextList;
};
using IProgrammList = std::shared_ptr<TProgramList>;

}  // namespace catalogue
