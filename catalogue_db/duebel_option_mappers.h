// The per-anchor records that live in tables of their own (data per unit system, temperature
// ranges, seismic and fire data, seismic categories): the property mappers that read them before
// the anchor rows (TDuebelPropertyMapper<Item>, TEnumMapper<Enum,…>) and the registry in which the
// anchor mappers register them by class name (TDuebelOptionMappers), which also holds the identity
// GUID of every anchor. Records belong to the load generation their mapper loaded into; anchors of
// the same load refer to them. Errors propagate: EDuebelDBError (statements, fields, duplicate
// keys "Duplicates not allowed"), ECatalogueError (enumeration tables, GUID texts, damaged rows).
// Loading thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/duebel.h"
#include "catalogue/enum_set.h"
#include "catalogue/extended_list.h"
#include "catalogue_db/custom_mapper.h"
#include "catalogue_db/db_fields.h"
#include "catalogue_db/generic_mapper.h"

namespace catalogue {

// The interface through which the registry holds every property mapper.
class IDuebelPropertyMapper {
 public:
  virtual ~IDuebelPropertyMapper() = default;
  virtual void LoadFromDB(TDuebelDB& aDB) = 0;
  virtual void Clear() = 0;
  // The record stored under the anchor identity (or the mapper's own key); nullptr when none.
  virtual TDBObject* GetItem(std::int32_t aID) const = 0;
};

class IDuebelOptionMappers {
 public:
  virtual ~IDuebelOptionMappers() = default;
  virtual void RegisterDuebelOptionMapper(const std::string& aDuebelMapperClassName,
                                          std::shared_ptr<IDuebelPropertyMapper> aDuebelOptionMapper) = 0;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits in either case) to its 16 bytes in the
// order they are written. Throws ECatalogueError for any other text.
TDuebelGUID GUIDFromText(std::string_view aText);
// The 38-character form with braces and upper-case digits.
std::string GUIDToText(const TDuebelGUID& aGUID);

class TDuebelOptionMappers : public IDuebelOptionMappers {
 public:
  // Stores the mapper under the name; one stored under it before is replaced (and released).
  void RegisterDuebelOptionMapper(const std::string& aDuebelMapperClassName,
                                  std::shared_ptr<IDuebelPropertyMapper> aDuebelOptionMapper) override;
  void UnRegisterDuebelOptionMapper(const std::string& aDuebelPropertyMapperName);
  // nullptr when no mapper is registered under the name.
  IDuebelPropertyMapper* GetPropertyMapper(const std::string& aDuebelPropertyMappername) const;
  // The mapper registered under Mapper::cClassName as that class. Throws ECatalogueError when
  // none is registered or the registered one is of another class.
  template <class Mapper>
  Mapper& RequirePropertyMapper() const {
    IDuebelPropertyMapper* mapper = GetPropertyMapper(Mapper::cClassName);
    if (mapper == nullptr)
      throw ECatalogueError(std::string("Property mapper ") + Mapper::cClassName + " is not registered");
    auto* typed = dynamic_cast<Mapper*>(mapper);
    if (typed == nullptr) throw ECatalogueError("Invalid class typecast");
    return *typed;
  }
  // The anchor's GUID from table DuebelGuid; all zero when it has none.
  TDuebelGUID GetGUID(std::int32_t aDuebelID) const;
  // Clears every registered mapper (registry order) and forgets the GUIDs; registrations stay.
  void Clear();
  // Empties the registry.
  void ClearDuebelOptionMappers() { FDuebelPropertyMappers.clear(); }
  // Clear, load every registered mapper in registry order, then the GUIDs (when the database has
  // table DuebelGuid). A failure propagates and leaves the registry cleared.
  void LoadFromDB(TDuebelDB& aDB);

  std::size_t Count() const { return FDuebelPropertyMappers.size(); }
  std::vector<std::string> Names() const;

 private:
  void LoadGUIDs(TDuebelDB& aDB);

  std::map<std::int32_t, TDuebelGUID> FGuids;
  // Insertion order is the load order.
  std::vector<std::pair<std::string, std::shared_ptr<IDuebelPropertyMapper>>> FDuebelPropertyMappers;
};

// Reading helpers for the anchor and property mappers: a column that must hold a value (a key, an
// identity, an ordinal, a design value) raises ECatalogueError naming the column and the row's
// owner when it is NULL, instead of reading as 0.
std::int32_t RequiredInteger(const TLiteQuery& aQuery, std::string_view aField, std::string_view aOwner);
double RequiredFloat(const TLiteQuery& aQuery, std::string_view aField, std::string_view aOwner);
std::string RequiredString(const TLiteQuery& aQuery, std::string_view aField, std::string_view aOwner);
// An ordinal column read as a member of Enum; NULL or a value outside the enumeration raises
// ECatalogueError.
std::int32_t RequiredOrdinal(const TLiteQuery& aQuery, std::string_view aField, std::size_t aCount,
                             std::string_view aOwner);
template <NamedEnum Enum>
Enum RequiredEnum(const TLiteQuery& aQuery, std::string_view aField, std::string_view aOwner) {
  return static_cast<Enum>(RequiredOrdinal(aQuery, aField, cEnumCount<Enum>, aOwner));
}
// Adds the member with that ordinal; ordinals outside the enumeration add nothing.
template <NamedEnum Enum>
void IncludeOrdinal(TEnumSet<Enum>& aSet, std::int64_t aOrdinal) {
  if (aOrdinal >= 0 && static_cast<std::uint64_t>(aOrdinal) < cEnumCount<Enum>)
    aSet.Include(static_cast<Enum>(aOrdinal));
}

// Base of the table-backed property mappers: a generic table mapper over Item whose records may
// also be grouped per anchor (AddToDict / GetByDuebelID). The connection handed to LoadFromDB
// replaces the one given at construction.
template <class Item>
class TDuebelPropertyMapper : public TGenericMapper<Item, TExtendedList<Item>, TExtendedList<Item>>,
                              public IDuebelPropertyMapper {
  using TBase = TGenericMapper<Item, TExtendedList<Item>, TExtendedList<Item>>;

 public:
  TDuebelPropertyMapper(TDuebelDB& aDB, std::string aDBTableName, std::string aOrderFieldName,
                        std::string aGroupByFieldName, std::string aIDFieldName,
                        TForeignKeyDescriptions aFKDescriptions = {})
      : TBase(aDB, std::move(aDBTableName), std::move(aOrderFieldName), std::move(aGroupByFieldName),
              std::move(aIDFieldName), std::move(aFKDescriptions)) {}

  void LoadFromDB(TDuebelDB& aDB) override {
    this->FDB = &aDB;
    LoadFromDB();
  }
  // The per-anchor lists are rebuilt with every load: they must never refer to the records of a
  // previous one.
  void LoadFromDB() override {
    FItemDict.clear();
    try {
      TBase::LoadFromDB();
    } catch (...) {
      FItemDict.clear();
      throw;
    }
  }
  void Clear() override {
    TBase::Clear();
    FItemDict.clear();
  }
  Item* GetItem(std::int32_t aID) const override { return TBase::GetItem(aID); }

  // A new list of the anchor's records in the order they were added; empty when it has none.
  virtual std::shared_ptr<TExtendedList<Item>> GetByDuebelID(std::int32_t aDuebelID) const {
    const auto found = FItemDict.find(aDuebelID);
    if (found == FItemDict.end()) return std::make_shared<TExtendedList<Item>>();
    return std::make_shared<TExtendedList<Item>>(found->second);
  }

 protected:
  void AddToDict(std::int32_t aDuebelID, Item* aItem) { FItemDict[aDuebelID].push_back(aItem); }

  std::map<std::int32_t, std::vector<Item*>> FItemDict;
};

// A set of enumeration values per anchor, kept in a join table: EnumFields describes the
// enumeration table (TableName, IDFieldName, ValueFieldName, NameFieldName), JoinFields the join
// table (TableName, AnchorFieldName, KeyFieldName). GetItem answers nullptr; the set is read with
// GetSetItem.
template <NamedEnum Enum, class EnumFields, class JoinFields>
class TEnumMapper : public IDuebelPropertyMapper {
 public:
  using TSet = TEnumSet<Enum>;

  void LoadFromDB(TDuebelDB& aDB) override {
    FIdMap.clear();
    CheckEnumeration(aDB);
    const std::string anchorField = JoinFields::AnchorFieldName();
    const std::string valueField = EnumFields::ValueFieldName();
    TLiteQuery& query = aDB.GetQuery(SelectStatement());
    try {
      for (query.Execute(); !query.Eof(); query.Next()) {
        const std::int32_t key = RequiredInteger(query, anchorField, JoinFields::TableName());
        const std::int32_t ordinal =
            RequiredOrdinal(query, valueField, cEnumCount<Enum>, EnumFields::TableName());
        FIdMap[key].Include(static_cast<Enum>(ordinal));
      }
    } catch (...) {
      FIdMap.clear();
      throw;
    }
  }
  void Clear() override { FIdMap.clear(); }
  TDBObject* GetItem(std::int32_t /*aID*/) const override { return nullptr; }
  // The anchor's set; empty when it has no row.
  TSet GetSetItem(std::int32_t aID) const {
    const auto found = FIdMap.find(aID);
    return found == FIdMap.end() ? TSet() : found->second;
  }

  // Throws ECatalogueError("Enumeration comparison Error") when the table does not match Enum.
  virtual void CheckEnumeration(TDuebelDB& aDB) {
    CheckEnumTable<Enum>(aDB, EnumFields::ValueFieldName(), EnumFields::NameFieldName(),
                         EnumFields::TableName());
  }

  static std::string SelectStatement() {
    const std::string joinTable = JoinFields::TableName();
    const std::string enumTable = EnumFields::TableName();
    if (!IsPlainIdentifier(joinTable) || !IsPlainIdentifier(enumTable))
      throw EDuebelDBError("Invalid name in statement: " + joinTable + ", " + enumTable);
    return "SELECT J." + QuoteIdentifier(JoinFields::AnchorFieldName()) + ", V." +
           QuoteIdentifier(EnumFields::ValueFieldName()) + " FROM " + joinTable + " AS J, " + enumTable +
           " AS V WHERE J." + QuoteIdentifier(JoinFields::KeyFieldName()) + " = V." +
           QuoteIdentifier(EnumFields::IDFieldName()) + ";";
  }

 protected:
  std::map<std::int32_t, TSet> FIdMap;
};

}  // namespace catalogue
