// The property mappers of TR029 anchors: fire-exposure values (one record per anchor), temperature
// ranges and seismic temperature ranges of the categories C1 and C2 (any number per anchor, found
// with GetByDuebelID) and seismic data (one record per anchor, with the drilling methods approved
// for seismic use). They run only when the TR029 anchor mapper runs. Records belong to the load's
// generation. Errors propagate and end the load: EDuebelDBError (missing tables or columns,
// duplicate keys), ECatalogueError (NULL keys).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "catalogue/duebel.h"
#include "catalogue/duebel_tr029.h"
#include "catalogue/temperaturbereich.h"
#include "catalogue_db/db_fields.h"
#include "catalogue_db/duebel_option_mappers.h"

namespace catalogue {

// Fire exposure, keyed by anchor identity; the record's ID is not read.
class TBrandbeanspruchungECMapper : public TDuebelPropertyMapper<TBrandbeanspruchungEC> {
 public:
  static constexpr const char* cClassName = "TBrandbeanspruchungECMapper";
  explicit TBrandbeanspruchungECMapper(TDuebelDB& aDB);

 protected:
  std::int32_t ReadItem(TBrandbeanspruchungEC& aItem, TLiteQuery& aDataSet) override;
};

// Temperature ranges of the table the field class names, keyed and identified by its identity
// column and grouped per anchor.
template <class Bereich>
class TCustomTemperaturBereichECMapper : public TDuebelPropertyMapper<Bereich> {
 public:
  TCustomTemperaturBereichECMapper(TDuebelDB& aDB, TCustomTemperaturbereichDBFieldsClass aDBConsts)
      : TDuebelPropertyMapper<Bereich>(aDB, aDBConsts.GetTableName(), "", "", aDBConsts.GetIDFieldName()),
        FDBConsts(aDBConsts) {}

 protected:
  std::int32_t ReadItem(Bereich& aItem, TLiteQuery& aDataSet) override {
    const std::int32_t key = RequiredInteger(aDataSet, this->IDFieldName(), this->DBTableName());
    aItem.SetID(key);
    const std::string owner = this->DBTableName() + " " + std::to_string(key);
    aItem.SetDuebel_ID(RequiredInteger(aDataSet, "Duebel_ID", owner));
    aItem.SetKurzzeitTemperatur(RequiredFloat(aDataSet, "KurzzeitTemperatur", owner));
    aItem.SetLangzeitTemperatur(RequiredFloat(aDataSet, "LangzeitTemperatur", owner));
    ReadRangeColumns(aItem, aDataSet);
    // Published only once the whole row was read.
    this->FList->Add(&aItem);
    this->AddToDict(aItem.Duebel_ID(), &aItem);
    return key;
  }
  virtual void ReadRangeColumns(Bereich& aItem, TLiteQuery& aDataSet) = 0;

  TCustomTemperaturbereichDBFieldsClass FDBConsts;
};

class TTemperaturBereichMapperTR029 : public TCustomTemperaturBereichECMapper<TTemperaturbereichTR029> {
 public:
  static constexpr const char* cClassName = "TTemperaturBereichMapperTR029";
  explicit TTemperaturBereichMapperTR029(TDuebelDB& aDB);

 protected:
  void ReadRangeColumns(TTemperaturbereichTR029& aItem, TLiteQuery& aDataSet) override;
};

class TTemperaturBereichMapperTR029Seismic
    : public TCustomTemperaturBereichECMapper<TTemperaturbereichTR029Seismic> {
 public:
  explicit TTemperaturBereichMapperTR029Seismic(TDuebelDB& aDB);

 protected:
  void ReadRangeColumns(TTemperaturbereichTR029Seismic& aItem, TLiteQuery& aDataSet) override;
};

// The rows of performance category C1 (IsSeismicCx = 1).
class TTemperaturBereichMapperTR029SeismicC1 : public TTemperaturBereichMapperTR029Seismic {
 public:
  static constexpr const char* cClassName = "TTemperaturBereichMapperTR029SeismicC1";
  using TTemperaturBereichMapperTR029Seismic::TTemperaturBereichMapperTR029Seismic;
  std::string GetWhereCondition() const override;
};

// The rows of performance category C2 (IsSeismicCx = 2).
class TTemperaturBereichMapperTR029SeismicC2 : public TTemperaturBereichMapperTR029Seismic {
 public:
  static constexpr const char* cClassName = "TTemperaturBereichMapperTR029SeismicC2";
  using TTemperaturBereichMapperTR029Seismic::TTemperaturBereichMapperTR029Seismic;
  std::string GetWhereCondition() const override;
};

// Seismic data of European anchors, keyed by anchor identity, with the seismic drilling methods.
template <class Seismic>
class TSeismicBetonECMapper : public TDuebelPropertyMapper<Seismic> {
 public:
  TSeismicBetonECMapper(TDuebelDB& aDB, std::string aDBTableName, std::string aIDFieldName,
                        TForeignKeyDescriptions aFKDescriptions)
      : TDuebelPropertyMapper<Seismic>(aDB, std::move(aDBTableName), "", "", std::move(aIDFieldName),
                                       std::move(aFKDescriptions)) {}

  void LoadFromDB(TDuebelDB& aDB) override {
    this->FDB = &aDB;
    LoadSeismicBohrverfahren(aDB, FSeismicBohrverfahren);
    TDuebelPropertyMapper<Seismic>::LoadFromDB();
  }
  using TDuebelPropertyMapper<Seismic>::LoadFromDB;

 protected:
  // Fills the TSeismicBetonEC members; returns the anchor identity.
  std::int32_t ReadItem(Seismic& aItem, TLiteQuery& aDataSet) override {
    const std::int32_t key = ReadSeismicBetonEC(aItem, aDataSet);
    const auto found = FSeismicBohrverfahren.find(key);
    if (found != FSeismicBohrverfahren.end()) aItem.Bohrverfahren = found->second;
    return key;
  }

  static void LoadSeismicBohrverfahren(TDuebelDB& aDB, std::map<std::int32_t, TBohrverfahrenTypeSet>& aSets);
  static std::int32_t ReadSeismicBetonEC(TSeismicBetonEC& aItem, TLiteQuery& aDataSet);

  std::map<std::int32_t, TBohrverfahrenTypeSet> FSeismicBohrverfahren;
};

class TSeismicTR029Mapper : public TSeismicBetonECMapper<TSeismicTR029> {
 public:
  static constexpr const char* cClassName = "TSeismicTR029Mapper";
  explicit TSeismicTR029Mapper(TDuebelDB& aDB);

 protected:
  std::int32_t ReadItem(TSeismicTR029& aItem, TLiteQuery& aDataSet) override;
};

}  // namespace catalogue
