// Base of every table mapper: the description of one table (name, identity, order and group
// columns, joined tables) turned into its SELECT statement, and the fixed order of a load
// (enumeration checks, rows, relations). Also the routines every mapper shares: join and name-list
// texts, the table probe, the enumeration-table check and pictures from blobs.
// Mappers do not own their TDuebelDB. Errors: EDuebelDBError from the database layer, and
// ECatalogueError("Enumeration comparison Error") from CheckEnumTable.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_image.h"
#include "catalogue/db_object.h"
#include "catalogue/enum_names.h"
#include "catalogue_db/duebel_db.h"

namespace catalogue {

// One inner join of a mapper's statement: FTableName.FKField = FKTable.ForeignTableFKField.
struct TForeignKeyDescription {
  std::string FTableName;
  std::string FKField;
  std::string FKTable;
  std::string ForeignTableFKField;
};
using TForeignKeyDescriptions = std::vector<TForeignKeyDescription>;

// b when a is empty, else "a, b".
std::string JoinFieldList(const std::string& a, const std::string& b);
// Every name in double quotes (inner quotes doubled), joined with ", "; with the flag wrapped in
// parentheses ("()" for no names).
std::string QuotedNameList(const std::vector<std::string>& names, bool aInParentheses);
// The keys as decimal numbers joined with ", " in ascending order; empty for no keys.
std::string IntegerKeysToText(const std::vector<std::int32_t>& keys);
template <class Value>
std::string IntegerKeysToText(const std::map<std::int32_t, Value>& map) {
  std::vector<std::int32_t> keys;
  keys.reserve(map.size());
  for (const auto& entry : map) keys.push_back(entry.first);
  return IntegerKeysToText(keys);
}
// aTable."aField"=aFKTable."aFKField", after aCondition and " AND " when aCondition is not empty.
std::string BuildJoinCondition(const std::string& aCondition, const std::string& aTable,
                               const std::string& aField, const std::string& aFKTable,
                               const std::string& aFKField);
// A table or column name that may stand unquoted in a statement (letters, digits, "_", and "."
// between parts). Names that are not are refused by the statement builders.
bool IsPlainIdentifier(std::string_view name);
// Whether the database has a table of that name (the name is a bound parameter).
bool TableExists(TDuebelDB& aDB, const std::string& aTableName);

// Compares an enumeration table with the program's enumeration: every row's name column must name
// the value whose ordinal stands in its value column (ASCII letter case ignored). Throws
// ECatalogueError("Enumeration comparison Error") on the first mismatch or an ordinal out of range.
void CheckEnumTableNames(TDuebelDB& aDB, const std::string& aValueField, const std::string& aNameField,
                         const std::string& aTable, const std::string_view* names, std::size_t count);
template <NamedEnum Enum>
void CheckEnumTable(TDuebelDB& aDB, const std::string& aValueField, const std::string& aNameField,
                    const std::string& aTable) {
  CheckEnumTableNames(aDB, aValueField, aNameField, aTable, cEnumNames<Enum>.data(), cEnumCount<Enum>);
}

// Pictures from blob fields; nullptr for an empty or unreadable blob, never an error.
std::unique_ptr<TCatalogueImage> LoadPNGFromBlob(const TLiteField& aField);
std::unique_ptr<TCatalogueImage> LoadSmartImageFromBlob(const TLiteField& aField);

class TCustomMapper {
 public:
  TCustomMapper(TDuebelDB& aDB, std::string aDBTableName, std::string aOrderFieldName,
                std::string aGroupByFieldName, std::string aIDFieldName,
                TForeignKeyDescriptions aFKDescriptions);
  TCustomMapper(const TCustomMapper&) = delete;
  TCustomMapper& operator=(const TCustomMapper&) = delete;
  virtual ~TCustomMapper() = default;

  // The cached, prepared select query (not executed); nullptr for none.
  virtual TLiteQuery* GetSelectQuery();
  virtual std::string GetWhereCondition() const { return {}; }
  virtual void CheckEnumerations() {}
  virtual void ClearZuordnungen() {}
  virtual void LoadZuordnungen() { ClearZuordnungen(); }
  virtual void LoadFromDB() = 0;
  virtual void Clear() = 0;
  virtual TDBObject* GetItem(std::int32_t aID) const = 0;

  // The statement GetSelectQuery prepares. Throws EDuebelDBError for a name that is not plain.
  std::string SelectStatement() const;

  const std::string& DBTableName() const { return FDBTableName; }
  const std::string& IDFieldName() const { return FIDFieldname; }
  const std::string& OrderFieldName() const { return FOrderFieldName; }
  const std::string& GroupByFieldName() const { return FGroupByFieldName; }
  TDuebelDB& DB() const { return *FDB; }

 protected:
  TDuebelDB* FDB;
  TForeignKeyDescriptions FFKDescriptions;
  std::string FIDFieldname;
  std::string FOrderFieldName;
  std::string FGroupByFieldName;
  std::string FDBTableName;
};

}  // namespace catalogue
