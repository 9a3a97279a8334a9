// Field readers shared by the master-data mappers: enumeration ordinals that must lie inside their
// enumeration, references that must name a loaded row, optional columns, dates. Every damaged value
// becomes an ECatalogueError (or the dataset layer's EDuebelDBError) naming the table and row, so a
// bad row aborts the load instead of reaching the catalogue.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/enum_names.h"
#include "catalogue/load_generation.h"
#include "catalogue_db/duebel_db.h"

namespace catalogue {

// The value of an ordinal read from the database. Throws ECatalogueError "Invalid ordinal <n> of
// <Enum> (<table> <id>)" for an ordinal outside the enumeration.
template <NamedEnum Enum>
Enum EnumOfOrdinal(std::int64_t ordinal, std::string_view table, std::int32_t id) {
  const auto value = EnumFromOrdinal<Enum>(ordinal);
  if (!value)
    throw ECatalogueError("Invalid ordinal " + std::to_string(ordinal) + " of " +
                              std::string(EnumTypeName<Enum>()) + " (" + std::string(table) + " " +
                              std::to_string(id) + ")",
                          foundation::TErrorCode::ecDatabaseDamagedRow);
  return *value;
}

// The dictionary's item-not-found error of a reference that must name a loaded row.
[[noreturn]] inline void ThrowItemNotFound(std::string_view table, std::int32_t id) {
  throw ECatalogueError("Item not found: " + std::string(table) + " " + std::to_string(id),
                        foundation::TErrorCode::ecDatabaseDamagedRow);
}

// The item with that key in mapper (any mapper with GetItem); throws the item-not-found error.
template <class Mapper>
auto* RequireItem(const Mapper& mapper, std::int32_t id) {
  auto* item = mapper.GetItem(id);
  if (item == nullptr) ThrowItemNotFound(mapper.DBTableName(), id);
  return item;
}

// An optional float column: its value when the result has it, else fallback.
inline double OptionalFloat(const TLiteQuery& query, std::string_view name, double fallback = 0.0) {
  const auto field = query.FindField(name);
  return field ? field->AsFloat() : fallback;
}

// A date and time as days since 1899-12-30 plus the fraction of the day. A number (or the text of
// a number) is taken as such a value; a text must be "YYYY-MM-DD" optionally followed by " " or "T" and
// "hh:mm[:ss[.fff]]". NULL gives 0. Throws EDuebelDBError naming the field for anything else.
double FieldAsDateTime(const TLiteField& field);

// Lists per anchor identity (Duebel.ID), filled from relation tables. Each list keeps the load
// generation of its items alive, so a list handed out stays valid after the next load.
template <class ListClass>
class TDuebelIDListMap {
 public:
  using TList = TKeptList<ListClass>;

  void Clear() { FLists.clear(); }
  // The anchor's list, created empty at the first entry.
  TList& ListOf(std::int32_t aDuebelID, const std::shared_ptr<const TLoadGeneration>& generation) {
    auto& list = FLists[aDuebelID];
    if (!list) {
      list = std::make_shared<TList>();
      list->KeepAlive(generation);
    }
    return *list;
  }
  // The anchor's list; nullptr when it has none.
  std::shared_ptr<TList> Find(std::int32_t aDuebelID) const {
    const auto found = FLists.find(aDuebelID);
    return found == FLists.end() ? nullptr : found->second;
  }
  const std::map<std::int32_t, std::shared_ptr<TList>>& Lists() const { return FLists; }

 private:
  std::map<std::int32_t, std::shared_ptr<TList>> FLists;
};

// Whether the database has the table: the probe statement of the optional tables (the name in
// double quotes, which the engine reads as a text literal).
bool ProbeTable(TDuebelDB& aDB, std::string_view aTableName);

}  // namespace catalogue
