#include "catalogue_db/custom_mapper.h"

#include "foundation/ascii_text.h"

namespace catalogue {
namespace {

using foundation::SameTextAscii;

const std::string& RequirePlain(const std::string& name) {
  if (!IsPlainIdentifier(name)) throw EDuebelDBError("Invalid name in statement: " + name);
  return name;
}

}  // namespace

std::string JoinFieldList(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  return a + ", " + b;
}

std::string QuotedNameList(const std::vector<std::string>& names, bool aInParentheses) {
  std::string result;
  for (const std::string& name : names) {
    if (!result.empty()) result += ", ";
    result += QuoteIdentifier(name);
  }
  return aInParentheses ? "(" + result + ")" : result;
}

std::string IntegerKeysToText(const std::vector<std::int32_t>& keys) {
  std::string result;
  for (std::int32_t key : keys) {
    if (!result.empty()) result += ", ";
    result += std::to_string(key);
  }
  return result;
}

std::string BuildJoinCondition(const std::string& aCondition, const std::string& aTable,
                               const std::string& aField, const std::string& aFKTable,
                               const std::string& aFKField) {
  const std::string join = RequirePlain(aTable) + "." + QuoteIdentifier(aField) + "=" +
                           RequirePlain(aFKTable) + "." + QuoteIdentifier(aFKField);
  return aCondition.empty() ? join : aCondition + " AND " + join;
}

bool IsPlainIdentifier(std::string_view name) {
  if (name.empty()) return false;
  bool partStart = true;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
      continue;
    }
    if (partStart && !letter) return false;
    if (!letter && !digit) return false;
    partStart = false;
  }
  return !partStart;
}

bool TableExists(TDuebelDB& aDB, const std::string& aTableName) {
  TLiteQuery& query =
      aDB.GetQuery("SELECT name FROM sqlite_master WHERE type='table' AND name=?;", {aTableName});
  query.Execute();
  return !query.Eof();
}

void CheckEnumTableNames(TDuebelDB& aDB, const std::string& aValueField, const std::string& aNameField,
                         const std::string& aTable, const std::string_view* names, std::size_t count) {
  TLiteQuery& query = aDB.GetQuery("SELECT " + QuoteIdentifier(aValueField) + ", " +
                                   QuoteIdentifier(aNameField) + " FROM " + QuoteIdentifier(aTable));
  for (query.Execute(); !query.Eof(); query.Next()) {
    const std::int64_t ordinal = query.Fields(0).AsLargeInt();
    const std::string stored = query.Fields(1).AsString();
    if (ordinal < 0 || static_cast<std::uint64_t>(ordinal) >= count ||
        !SameTextAscii(names[static_cast<std::size_t>(ordinal)], stored))
      throw ECatalogueError("Enumeration comparison Error");
  }
}

std::unique_ptr<TCatalogueImage> LoadPNGFromBlob(const TLiteField& aField) {
  try {
    return TCatalogueImage::PngFromBlob(aField.AsBytes());
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<TCatalogueImage> LoadSmartImageFromBlob(const TLiteField& aField) {
  try {
    return TCatalogueImage::FromBlob(aField.AsBytes());
  } catch (const std::exception&) {
    return nullptr;
  }
}

TCustomMapper::TCustomMapper(TDuebelDB& aDB, std::string aDBTableName, std::string aOrderFieldName,
                             std::string aGroupByFieldName, std::string aIDFieldName,
                             TForeignKeyDescriptions aFKDescriptions)
    : FDB(&aDB),
      FFKDescriptions(std::move(aFKDescriptions)),
      FIDFieldname(std::move(aIDFieldName)),
      FOrderFieldName(std::move(aOrderFieldName)),
      FDBTableName(std::move(aDBTableName)) {
  if (aGroupByFieldName.empty() || aGroupByFieldName.find('.') != std::string::npos || FDBTableName.empty())
    FGroupByFieldName = std::move(aGroupByFieldName);
  else
    FGroupByFieldName = FDBTableName + "." + aGroupByFieldName;
}

std::string TCustomMapper::SelectStatement() const {
  std::string fields = RequirePlain(FDBTableName) + ".*";
  std::string tables = FDBTableName;
  std::string condition = GetWhereCondition();
  for (const TForeignKeyDescription& fk : FFKDescriptions) {
    fields = JoinFieldList(fields, RequirePlain(fk.FKTable) + ".*");
    tables = JoinFieldList(tables, fk.FKTable);
    condition = BuildJoinCondition(condition, fk.FTableName, fk.FKField, fk.FKTable, fk.ForeignTableFKField);
  }
  const std::string where = condition.empty() ? std::string() : " WHERE " + condition;
  const std::string group =
      FGroupByFieldName.empty() ? std::string() : " Group BY " + RequirePlain(FGroupByFieldName);
  const std::string order =
      FOrderFieldName.empty() ? std::string() : " ORDER BY " + RequirePlain(FOrderFieldName);
  return "SELECT " + fields + " FROM " + tables + " " + where + " " + group + " " + order + ";";
}

TLiteQuery* TCustomMapper::GetSelectQuery() {
  return &FDB->GetQuery(SelectStatement());
}

}  // namespace catalogue
