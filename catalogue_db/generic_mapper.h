// TGenericMapper<Item, List, ListClass>: loads one table into objects of one catalogue class (Item,
// a TDBObject descendant) and publishes them through a catalogue list (List is the list interface,
// ListClass the list class). The identity map is the single index of the loaded items; the items
// themselves belong to the load's TLoadGeneration, which the published list keeps alive, so an
// item seen through a list, a look-up or a relation stays valid after a reload or a failed reload.
// A load runs: enumeration checks, rows (ReadItem per row), relations (LoadZuordnungen); the select
// query is leased from the cache for the load and released when it ends, also when it fails.
// Errors abort the load and propagate: EDuebelDBError (statements, fields, conversions, duplicate
// keys "Duplicates not allowed"), ECatalogueError (enumeration tables, damaged rows).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/load_generation.h"
#include "catalogue_db/custom_mapper.h"

namespace catalogue {

template <class Item, class List, class ListClass>
class TGenericMapper : public TCustomMapper {
 public:
  using TItem = Item;
  using TItemList = std::shared_ptr<List>;

  // aGroupByFieldName: empty for none; used unchanged when it holds a "." (or the table name is
  // empty), otherwise prefixed with the table name and ".".
  TGenericMapper(TDuebelDB& aDB, std::string aDBTableName, std::string aOrderFieldName,
                 std::string aGroupByFieldName, std::string aIDFieldName,
                 TForeignKeyDescriptions aFKDescriptions = {})
      : TCustomMapper(aDB, std::move(aDBTableName), std::move(aOrderFieldName), std::move(aGroupByFieldName),
                      std::move(aIDFieldName), std::move(aFKDescriptions)),
        FList(std::make_shared<TKeptList<ListClass>>()) {}

  void LoadFromDB() override {
    FIDMap.clear();
    // Empty the list before it lets go of the previous generation: otherwise a failed enumeration
    // check would leave it listing objects that are already freed.
    FList->Clear();
    FGeneration = FDB->Generation();
    FList->KeepAlive(FGeneration);
    CheckEnumerations();
    // Released however the load ends: a row that throws must not leave its statement half-walked.
    const TQueryLease query(*FDB, GetSelectQuery());
    if (query) {
      for (query->Execute(); !query->Eof(); query->Next()) {
        Item* item = FGeneration->template Make<Item>();
        std::int32_t key = 0;
        try {
          key = ReadItem(*item, *query);
        } catch (...) {
          Unpublish(item);
          throw;
        }
        if (!FIDMap.emplace(key, item).second) {
          Unpublish(item);
          throw EDuebelDBError("Duplicates not allowed", foundation::TErrorCode::ecDatabaseDamagedRow);
        }
      }
    }
    LoadZuordnungen();
  }

  void Clear() override {
    FIDMap.clear();
    FList->Clear();
    ClearZuordnungen();
  }

  // The item with that key; nullptr when there is none.
  Item* GetItem(std::int32_t aID) const override {
    const auto found = FIDMap.find(aID);
    return found == FIDMap.end() ? nullptr : found->second;
  }

  TItemList ItemList() const { return FList; }
  const std::map<std::int32_t, Item*>& IDMap() const { return FIDMap; }
  const std::shared_ptr<TLoadGeneration>& Generation() const { return FGeneration; }

 protected:
  // Fills item from the current row and returns its key. The base reads the identity column.
  virtual std::int32_t ReadItem(Item& item, TLiteQuery& query) {
    item.SetID(query.FieldByName(FIDFieldname).AsInteger());
    return item.ID();
  }

  template <NamedEnum Enum>
  void CheckEnumTable(const std::string& aValueField, const std::string& aNameField,
                      const std::string& aTable) {
    catalogue::CheckEnumTable<Enum>(*FDB, aValueField, aNameField, aTable);
  }

  // Replaces the published items (same list object), e.g. by a sorted copy.
  void ReplaceItems(const std::vector<Item*>& items) {
    const std::vector<Item*> copy = items;
    FList->Clear();
    FList->AddRange(copy);
  }

  std::shared_ptr<TKeptList<ListClass>> FList;
  std::map<std::int32_t, Item*> FIDMap;
  std::shared_ptr<TLoadGeneration> FGeneration;

 private:
  // An item whose row failed is never reachable through the published list.
  void Unpublish(Item* item) {
    while (FList->Remove(item)) {
    }
  }
};

}  // namespace catalogue
