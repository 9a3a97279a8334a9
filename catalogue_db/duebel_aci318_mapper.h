// The ACI 318 links of the anchor mapper chain: adhesive anchors (TDuebelACI318AdhesiveMapper) and
// mechanical anchors (TDuebelACI318MechanicalMapper), and the property mappers they register: one
// data-record mapper per anchor type and unit system, the temperature ranges of adhesive anchors
// per unit system and the seismic design categories. Records and ranges belong to the load's
// generation; anchors and records only refer to them. Every failure propagates and ends the load:
// EDuebelDBError (statements, fields, duplicate keys), ECatalogueError (enumeration tables, NULL
// where a value is required, an adhesive anchor without both data records).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "catalogue/anchor_data_aci318.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/temperaturbereich.h"
#include "catalogue_db/duebel_mapper.h"
#include "catalogue_db/duebel_option_mappers.h"

namespace catalogue {

// Data records of one anchor type and unit system: the type table joined with BaseAnchorData on
// anchor identity and unit system. Key: the anchor identity; the record's ID is BaseAnchorDataID;
// ItemList stays empty.
template <class Data>
class TBaseAnchorDataMapper : public TDuebelPropertyMapper<Data> {
 public:
  // aUnitSystem: the records read (usMetric or usImperial).
  TBaseAnchorDataMapper(TDuebelDB& aDB, const std::string& aDBTableName, TUnitSystem aUnitSystem)
      : TDuebelPropertyMapper<Data>(aDB, aDBTableName, "", "", "Duebel_ID",
                                    {{aDBTableName, "Duebel_ID", "BaseAnchorData", "Duebel_ID"}}),
        FUnitSystem(aUnitSystem) {}

  std::string GetWhereCondition() const override;
  TUnitSystem UnitSystem() const { return FUnitSystem; }

 protected:
  std::int32_t ReadItem(Data& aItem, TLiteQuery& aDataSet) override;
  // The type table's own columns.
  virtual void ReadTypeColumns(Data& aItem, TLiteQuery& aDataSet, const std::string& aOwner) = 0;

 private:
  TUnitSystem FUnitSystem;
};

class TAdhesiveAnchorDataMapper : public TBaseAnchorDataMapper<TAnchorData_ACI318_Adhesive> {
 public:
  TAdhesiveAnchorDataMapper(TDuebelDB& aDB, TUnitSystem aUnitSystem)
      : TBaseAnchorDataMapper(aDB, "AdhesiveAnchorData", aUnitSystem) {}

 protected:
  void ReadTypeColumns(TAnchorData_ACI318_Adhesive& aItem, TLiteQuery& aDataSet,
                       const std::string& aOwner) override;
};

class TAdhesiveAnchorDataMetricMapper : public TAdhesiveAnchorDataMapper {
 public:
  static constexpr const char* cClassName = "TAdhesiveAnchorDataMetricMapper";
  explicit TAdhesiveAnchorDataMetricMapper(TDuebelDB& aDB)
      : TAdhesiveAnchorDataMapper(aDB, TUnitSystem::usMetric) {}
};

class TAdhesiveAnchorDataImperialMapper : public TAdhesiveAnchorDataMapper {
 public:
  static constexpr const char* cClassName = "TAdhesiveAnchorDataImperialMapper";
  explicit TAdhesiveAnchorDataImperialMapper(TDuebelDB& aDB)
      : TAdhesiveAnchorDataMapper(aDB, TUnitSystem::usImperial) {}
};

class TMechanicalAnchorDataMapper : public TBaseAnchorDataMapper<TAnchorData_ACI318_Mechanical> {
 public:
  TMechanicalAnchorDataMapper(TDuebelDB& aDB, TUnitSystem aUnitSystem)
      : TBaseAnchorDataMapper(aDB, "MechanicalAnchorData", aUnitSystem) {}

 protected:
  void ReadTypeColumns(TAnchorData_ACI318_Mechanical& aItem, TLiteQuery& aDataSet,
                       const std::string& aOwner) override;
};

class TMechanicalAnchorDataMetricMapper : public TMechanicalAnchorDataMapper {
 public:
  static constexpr const char* cClassName = "TMechanicalAnchorDataMetricMapper";
  explicit TMechanicalAnchorDataMetricMapper(TDuebelDB& aDB)
      : TMechanicalAnchorDataMapper(aDB, TUnitSystem::usMetric) {}
};

class TMechanicalAnchorDataImperialMapper : public TMechanicalAnchorDataMapper {
 public:
  static constexpr const char* cClassName = "TMechanicalAnchorDataImperialMapper";
  explicit TMechanicalAnchorDataImperialMapper(TDuebelDB& aDB)
      : TMechanicalAnchorDataMapper(aDB, TUnitSystem::usImperial) {}
};

// Temperature ranges of adhesive anchors in one unit system, keyed and identified by
// TemperaturbereichACI318ID and published in ItemList in row order.
class TTemperaturBereichAci318Mapper : public TDuebelPropertyMapper<TTemperaturbereichACI318> {
 public:
  TTemperaturBereichAci318Mapper(TDuebelDB& aDB, TUnitSystem aUnitSystem);
  std::string GetWhereCondition() const override;

 protected:
  std::int32_t ReadItem(TTemperaturbereichACI318& aItem, TLiteQuery& aDataSet) override;

 private:
  TUnitSystem FUnitSystem;
};

class TTemperaturBereichAci318MetricMapper : public TTemperaturBereichAci318Mapper {
 public:
  static constexpr const char* cClassName = "TTemperaturBereichAci318MetricMapper";
  explicit TTemperaturBereichAci318MetricMapper(TDuebelDB& aDB)
      : TTemperaturBereichAci318Mapper(aDB, TUnitSystem::usMetric) {}
};

class TTemperaturBereichAci318ImperialMapper : public TTemperaturBereichAci318Mapper {
 public:
  static constexpr const char* cClassName = "TTemperaturBereichAci318ImperialMapper";
  explicit TTemperaturBereichAci318ImperialMapper(TDuebelDB& aDB)
      : TTemperaturBereichAci318Mapper(aDB, TUnitSystem::usImperial) {}
};

// The seismic design categories of each anchor.
class TSeismicAciMapper : public TEnumMapper<TACI_SeismicCategory, TAciSeismicCategoryDBFields,
                                             TDuebelACI318_AciSeismicCategoryDBFields> {
 public:
  static constexpr const char* cClassName = "TSeismicAciMapper";
};

// What the ACI 318 anchor mappers share; the row reading of the common columns lives in the .cpp.
namespace aci318_mapper_detail {
void CheckEnumerations(TDuebelDB& aDB);
void LoadBohrverfahren(TDuebelDB& aDB, std::map<std::int32_t, TBohrverfahrenTypeSet>& aSets);
void ReadDuebel(TCustomDuebel_ACI318& aDuebel, TLiteQuery& aDataSet,
                const TDuebelOptionMappers& aOptionMappers);
void ReadAdhesive(TDuebel_ACI318_Adhesive& aDuebel, TLiteQuery& aDataSet,
                  const TDuebelOptionMappers& aOptionMappers);
void ReadMechanical(TDuebel_ACI318_Mechanical& aDuebel, TLiteQuery& aDataSet,
                    const TDuebelOptionMappers& aOptionMappers);
}  // namespace aci318_mapper_detail

template <class Duebel>
class TCustomDuebelACI318Mapper : public TCustomDuebelMapperT<Duebel> {
 public:
  void CheckEnumerations() override {
    TCustomDuebelMapperT<Duebel>::CheckEnumerations();
    aci318_mapper_detail::CheckEnumerations(this->RequireDB());
  }
  void LoadOptionTables() override {
    TCustomDuebelMapperT<Duebel>::LoadOptionTables();
    aci318_mapper_detail::LoadBohrverfahren(this->RequireDB(), FBohrverfahrenTypeSets);
  }
  std::string GetDuebelTableName() const override { return "DuebelACI318"; }
  std::string GetForeignKeyTables() const override {
    std::string tables = TCustomDuebelMapperT<Duebel>::GetForeignKeyTables();
    for (const char* table : {"Duebel", "ACIAnchorCategory", "AnchorDiameterType", "SteelDuctility"})
      tables = JoinFieldList(tables, table);
    return tables;
  }
  std::string GetForeignKeyConditions() const override {
    std::string condition = TCustomDuebelMapperT<Duebel>::GetForeignKeyConditions();
    condition = BuildJoinCondition(condition, "DuebelACI318", "Duebel_ID", "Duebel", "ID");
    condition =
        BuildJoinCondition(condition, "DuebelACI318", "DuebelACI318-ACIAnchorCategory_ACIAnchorCategoryID",
                           "ACIAnchorCategory", "ACIAnchorCategoryID");
    condition =
        BuildJoinCondition(condition, "DuebelACI318", "DuebelACI318-AnchorDiameterType_AnchorDiameterTypeID",
                           "AnchorDiameterType", "AnchorDiameterTypeID");
    return BuildJoinCondition(condition, "DuebelACI318", "DuebelACI318-SteelDuctility_SteelDuctilityID",
                              "SteelDuctility", "SteelDuctilityID");
  }
  void RegisterOptionMappers(IDuebelOptionMappers& aOptionMappers) override {
    aOptionMappers.RegisterDuebelOptionMapper(TSeismicAciMapper::cClassName,
                                              std::make_shared<TSeismicAciMapper>());
  }
  void Clear() override {
    TCustomDuebelMapperT<Duebel>::Clear();
    FBohrverfahrenTypeSets.clear();
  }

 protected:
  void ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TCustomDuebelMapperT<Duebel>::ReadDuebel(aDuebel, aDataSet);
    aci318_mapper_detail::ReadDuebel(static_cast<Duebel&>(aDuebel), aDataSet, *this->FDuebelOptionMappers);
  }
  void ReadDuebelOptions(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TCustomDuebelMapperT<Duebel>::ReadDuebelOptions(aDuebel, aDataSet);
    const auto found = FBohrverfahrenTypeSets.find(aDuebel.ID());
    static_cast<Duebel&>(aDuebel).SetBohrverfahrenTypeSet(
        found == FBohrverfahrenTypeSets.end() ? TBohrverfahrenTypeSet() : found->second);
  }

  std::map<std::int32_t, TBohrverfahrenTypeSet> FBohrverfahrenTypeSets;
};

template <class Duebel>
class TDuebelACI318AdhesiveMapperT : public TCustomDuebelACI318Mapper<Duebel> {
 public:
  std::string GetDuebelTableName() const override { return "DuebelACI318Adhesive"; }
  std::string GetForeignKeyTables() const override {
    return JoinFieldList(TCustomDuebelACI318Mapper<Duebel>::GetForeignKeyTables(), "DuebelACI318");
  }
  std::string GetForeignKeyConditions() const override {
    return BuildJoinCondition(TCustomDuebelACI318Mapper<Duebel>::GetForeignKeyConditions(),
                              GetDuebelTableName(), "Duebel_ID", "DuebelACI318", "Duebel_ID");
  }
  void RegisterOptionMappers(IDuebelOptionMappers& aOptionMappers) override {
    TCustomDuebelACI318Mapper<Duebel>::RegisterOptionMappers(aOptionMappers);
    TDuebelDB& db = this->RequireDB();
    aOptionMappers.RegisterDuebelOptionMapper(TAdhesiveAnchorDataMetricMapper::cClassName,
                                              std::make_shared<TAdhesiveAnchorDataMetricMapper>(db));
    aOptionMappers.RegisterDuebelOptionMapper(TAdhesiveAnchorDataImperialMapper::cClassName,
                                              std::make_shared<TAdhesiveAnchorDataImperialMapper>(db));
    aOptionMappers.RegisterDuebelOptionMapper(TTemperaturBereichAci318MetricMapper::cClassName,
                                              std::make_shared<TTemperaturBereichAci318MetricMapper>(db));
    aOptionMappers.RegisterDuebelOptionMapper(TTemperaturBereichAci318ImperialMapper::cClassName,
                                              std::make_shared<TTemperaturBereichAci318ImperialMapper>(db));
  }

 protected:
  void ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TCustomDuebelACI318Mapper<Duebel>::ReadDuebel(aDuebel, aDataSet);
    aci318_mapper_detail::ReadAdhesive(static_cast<Duebel&>(aDuebel), aDataSet, *this->FDuebelOptionMappers);
  }
};

template <class Duebel>
class TDuebelACI318MechanicalMapperT : public TCustomDuebelACI318Mapper<Duebel> {
 public:
  void CheckEnumerations() override {
    TCustomDuebelACI318Mapper<Duebel>::CheckEnumerations();
    CheckEnumTable<TInstallationType>(this->RequireDB(), "InstallationTypeValue", "InstallationTypeName",
                                      "ACIInstallationType");
  }
  std::string GetDuebelTableName() const override { return "DuebelACI318Mechanical"; }
  std::string GetForeignKeyTables() const override {
    return JoinFieldList(
        JoinFieldList(TCustomDuebelACI318Mapper<Duebel>::GetForeignKeyTables(), "DuebelACI318"),
        "ACIInstallationType");
  }
  std::string GetForeignKeyConditions() const override {
    const std::string table = GetDuebelTableName();
    const std::string condition =
        BuildJoinCondition(TCustomDuebelACI318Mapper<Duebel>::GetForeignKeyConditions(), table, "Duebel_ID",
                           "DuebelACI318", "Duebel_ID");
    return BuildJoinCondition(condition, table, "DuebelACI318Mechanical-InstallationType_ID",
                              "ACIInstallationType", "InstallationTypeID");
  }
  void RegisterOptionMappers(IDuebelOptionMappers& aOptionMappers) override {
    TCustomDuebelACI318Mapper<Duebel>::RegisterOptionMappers(aOptionMappers);
    TDuebelDB& db = this->RequireDB();
    aOptionMappers.RegisterDuebelOptionMapper(TMechanicalAnchorDataMetricMapper::cClassName,
                                              std::make_shared<TMechanicalAnchorDataMetricMapper>(db));
    aOptionMappers.RegisterDuebelOptionMapper(TMechanicalAnchorDataImperialMapper::cClassName,
                                              std::make_shared<TMechanicalAnchorDataImperialMapper>(db));
  }

 protected:
  void ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TCustomDuebelACI318Mapper<Duebel>::ReadDuebel(aDuebel, aDataSet);
    aci318_mapper_detail::ReadMechanical(static_cast<Duebel&>(aDuebel), aDataSet,
                                         *this->FDuebelOptionMappers);
  }
};

// The two mappers the application core derives its own from (overriding AfterLoadDuebel only).
class TDuebelACI318AdhesiveMapper : public TDuebelACI318AdhesiveMapperT<TDuebel_ACI318_Adhesive> {};
class TDuebelACI318MechanicalMapper : public TDuebelACI318MechanicalMapperT<TDuebel_ACI318_Mechanical> {};

}  // namespace catalogue
