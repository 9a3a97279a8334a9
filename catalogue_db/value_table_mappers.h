// The mappers of the small value tables: rows that give a database identity an enumeration ordinal
// (materials, steel strength classes, force introductions, anchoring-ground materials and formats,
// member material types) and the connection-thread diameters of anchor articles. Other mappers turn
// a row identity into its ordinal by GetItem(identity)->Value(). Each row is published in table
// order (by identity). Errors (missing table or column, duplicate identity) abort the load.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/anschlussgewinde_durchmesser.h"
#include "catalogue/base_material.h"
#include "catalogue/db_lookup_rows.h"
#include "catalogue/product_lists.h"
#include "catalogue_db/db_fields.h"
#include "catalogue_db/generic_mapper.h"

namespace catalogue {

// A value table described by the field class Fields: identity and order column from it, one row
// reader for the value column (integer) and the name column (text).
template <class Item, class List, class ListClass, class Fields>
class TValueTableMapper : public TGenericMapper<Item, List, ListClass> {
  using TBase = TGenericMapper<Item, List, ListClass>;

 public:
  TValueTableMapper(TDuebelDB& aDB, std::string aValueField, std::string aNameField)
      : TBase(aDB, Fields::GetTableName(), Fields::GetIDFieldName(), "", Fields::GetIDFieldName()),
        FValueField(std::move(aValueField)),
        FNameField(std::move(aNameField)) {}

 protected:
  std::int32_t ReadItem(Item& item, TLiteQuery& query) override {
    SetRow(item, query.FieldByName(FValueField).AsInteger(), query.FieldByName(FNameField).AsString());
    this->FList->Add(&item);
    return TBase::ReadItem(item, query);
  }

 private:
  template <class Row>
  static void SetRow(Row& row, std::int32_t value, std::string name) {
    row.SetValue(value);
    row.SetName(std::move(name));
  }
  static void SetRow(TKrafteinleitung& row, std::int32_t value, std::string name) {
    row.Value = value;
    row.Name = std::move(name);
  }

  std::string FValueField;
  std::string FNameField;
};

class TMaterialMapper
    : public TValueTableMapper<TDBMaterial, IDBMaterialList, TDBMaterialList, TMaterialDBFields> {
 public:
  explicit TMaterialMapper(TDuebelDB& aDB) : TValueTableMapper(aDB, "Value", "Name") {}
};

class TFestigkeitsklasseMapper
    : public TValueTableMapper<TDBFestigkeitsklasse, IDBFestigkeitsklasseList, TDBFestigkeitsklasseList,
                               TFestigkeitsklasseDBFields> {
 public:
  explicit TFestigkeitsklasseMapper(TDuebelDB& aDB) : TValueTableMapper(aDB, "Value", "Name") {}
};

class TKrafteinleitungMapper : public TValueTableMapper<TKrafteinleitung, IKrafteinleitungList,
                                                        TKrafteinleitungList, TKrafteinleitungDBFields> {
 public:
  explicit TKrafteinleitungMapper(TDuebelDB& aDB) : TValueTableMapper(aDB, "Value", "Name") {}
};

class TVerankerungsgrundMaterialMapper
    : public TValueTableMapper<TDBVerankerungsgrundMaterial, IDBVerankerungsgrundMaterialList,
                               TVerankerungsgrundMaterialList, TVerankerungsgrundMaterialDBFields> {
 public:
  explicit TVerankerungsgrundMaterialMapper(TDuebelDB& aDB) : TValueTableMapper(aDB, "Value", "Name") {}
};

class TVerankerungsgrundTypMapper
    : public TValueTableMapper<TDBVerankerungsgrundTyp, IDBVerankerungsgrundTypList,
                               TVerankerungsgrundTypList, TVerankerungsgrundTypDBFields> {
 public:
  explicit TVerankerungsgrundTypMapper(TDuebelDB& aDB) : TValueTableMapper(aDB, "Value", "Name") {}
};

class TMaterialTypeMapper : public TValueTableMapper<TDBMaterialType, IDBMaterialTypeList,
                                                     TDBMaterialTypeList, TMaterialTypeDBFields> {
 public:
  explicit TMaterialTypeMapper(TDuebelDB& aDB)
      : TValueTableMapper(aDB, "MaterialTypeValue", "MaterialTypeName") {}
};

// Connection-thread diameters (optional table AnschlussgewindeDurchmesser; the base mapper creates
// this mapper only when the table exists).
class TAnschlussgewindeDurchmesserMapper
    : public TGenericMapper<TAnschlussgewindeDurchmesser, IAnschlussgewindeDurchmesserList,
                            TAnschlussgewindeDurchmesserList> {
 public:
  explicit TAnschlussgewindeDurchmesserMapper(TDuebelDB& aDB)
      : TGenericMapper(aDB, TAnschlussgewindeDurchmesserDBFields::GetTableName(),
                       TAnschlussgewindeDurchmesserDBFields::GetIDFieldName(), "",
                       TAnschlussgewindeDurchmesserDBFields::GetIDFieldName()) {}

 protected:
  std::int32_t ReadItem(TAnschlussgewindeDurchmesser& item, TLiteQuery& query) override {
    const std::int32_t key = TGenericMapper::ReadItem(item, query);
    item.SetDurchmesser(query.FieldByName("Durchmesser").AsString());
    FList->Add(&item);
    return key;
  }
};

}  // namespace catalogue
