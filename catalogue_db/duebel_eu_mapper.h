// The European links of the anchor mapper chain: common European columns, relation tables and the
// pairing of partner anchors (TCustomDuebelEUMapper), concrete values (TCustomDuebelSimpleConcreteECMapper,
// TCustomDuebelBetonECMapper) and TR029 values and records (TDuebelTR029Mapper). Built but not run
// by this program's core. Records and anchors belong to the load's generation. Errors propagate
// and end the load: EDuebelDBError (statements, fields), ECatalogueError ("Partnerduebel for <name>
// not assigned", NULL keys, a seismic anchor without seismic data).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "catalogue/duebel_beton_ec.h"
#include "catalogue/duebel_tr029.h"
#include "catalogue_db/duebel_mapper.h"
#include "catalogue_db/tr029_mappers.h"

namespace catalogue {

// The rules of the partner search at the end of a European load.
namespace eu_mapper_detail {
// Cracked and uncracked variant of one anchor in one group.
bool IsPartner(const TCustomDuebelEU& a, const TCustomDuebelEU& b);
// Other embedment depths of the same anchor.
bool IsPartnerVerankerungstiefe(const TCustomDuebelEU& a, const TCustomDuebelEU& b);
// Pairs the anchors (in the order given). Throws ECatalogueError("Partnerduebel for <name> not
// assigned") for an anchor in cracked concrete without a partner.
void PairPartners(const std::vector<TCustomDuebelEU*>& aDuebel);

struct TEUOptionTables {
  std::map<std::int32_t, TFeuerwiderstaende> Feuerwiderstaende;
  std::map<std::int32_t, TBohrverfahrenTypeSet> BohrverfahrenTypeSets;
  std::map<std::int32_t, TNutzungsdauer> Nutzungsdauer;
  void Clear();
  void Load(TDuebelDB& aDB);
};
void ReadEU(TCustomDuebelEU& aDuebel, TLiteQuery& aDataSet, const IDuebelBaseLookup* aBaseMapper);
void ReadEUOptions(TCustomDuebelEU& aDuebel, const TEUOptionTables& aTables);
void ReadSimpleConcrete(TCustomDuebelSimpleConcreteEC& aDuebel, TLiteQuery& aDataSet);
void ReadBetonEC(TCustomDuebelBetonEC& aDuebel, TLiteQuery& aDataSet);
void ReadTR029(TDuebel_TR029& aDuebel, TLiteQuery& aDataSet, const IDuebelBaseLookup* aBaseMapper);
void ReadTR029Options(TDuebel_TR029& aDuebel, const TDuebelOptionMappers& aOptionMappers);
}  // namespace eu_mapper_detail

template <class Duebel>
class TCustomDuebelEUMapper : public TCustomDuebelMapperT<Duebel> {
  using TBase = TCustomDuebelMapperT<Duebel>;

 public:
  std::string GetDuebelTableName() const override { return "Duebel"; }
  std::string GetAdditionalFields() const override {
    return TBase::GetAdditionalFields() + ", Reinigungstyp.Value AS Reinigungstyp_Value";
  }
  std::string GetForeignKeyTables() const override {
    return JoinFieldList(TBase::GetForeignKeyTables(), "Reinigungstyp");
  }
  std::string GetForeignKeyConditions() const override {
    return BuildJoinCondition(TBase::GetForeignKeyConditions(), "Duebel", "Reinigungstyp_ID", "Reinigungstyp",
                              "ID");
  }
  void LoadOptionTables() override {
    TBase::LoadOptionTables();
    FTables.Load(this->RequireDB());
  }
  bool FinishLoadDuebel() override {
    std::vector<TCustomDuebelEU*> anchors;
    for (const auto& entry : this->IDMap()) anchors.push_back(static_cast<Duebel*>(entry.second));
    eu_mapper_detail::PairPartners(anchors);
    return TBase::FinishLoadDuebel();
  }
  void Clear() override {
    TBase::Clear();
    FTables.Clear();
  }

 protected:
  void ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TBase::ReadDuebel(aDuebel, aDataSet);
    eu_mapper_detail::ReadEU(static_cast<Duebel&>(aDuebel), aDataSet, this->FBaseMapper);
  }
  void ReadDuebelOptions(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TBase::ReadDuebelOptions(aDuebel, aDataSet);
    eu_mapper_detail::ReadEUOptions(static_cast<Duebel&>(aDuebel), FTables);
  }

  eu_mapper_detail::TEUOptionTables FTables;
};

template <class Duebel>
class TCustomDuebelSimpleConcreteECMapper : public TCustomDuebelEUMapper<Duebel> {
  using TBase = TCustomDuebelEUMapper<Duebel>;

 public:
  std::string GetForeignKeyTables() const override {
    return JoinFieldList(TBase::GetForeignKeyTables(), "Duebel");
  }
  std::string GetForeignKeyConditions() const override {
    return BuildJoinCondition(TBase::GetForeignKeyConditions(),
                              TCustomDuebelSimpleConcreteEC_DBFields::GetTableName(), "Duebel_ID", "Duebel",
                              "ID");
  }

 protected:
  void ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TBase::ReadDuebel(aDuebel, aDataSet);
    eu_mapper_detail::ReadSimpleConcrete(static_cast<Duebel&>(aDuebel), aDataSet);
  }
};

template <class Duebel>
class TCustomDuebelBetonECMapper : public TCustomDuebelSimpleConcreteECMapper<Duebel> {
  using TBase = TCustomDuebelSimpleConcreteECMapper<Duebel>;

 public:
  std::string GetForeignKeyTables() const override {
    return JoinFieldList(TBase::GetForeignKeyTables(),
                         TCustomDuebelSimpleConcreteEC_DBFields::GetTableName());
  }
  std::string GetForeignKeyConditions() const override {
    return BuildJoinCondition(TBase::GetForeignKeyConditions(), TCustomDuebelExDBFields::GetTableName(),
                              "Duebel_ID", TCustomDuebelSimpleConcreteEC_DBFields::GetTableName(),
                              "Duebel_ID");
  }

 protected:
  void ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TBase::ReadDuebel(aDuebel, aDataSet);
    eu_mapper_detail::ReadBetonEC(static_cast<Duebel&>(aDuebel), aDataSet);
  }
};

template <class Duebel>
class TDuebelTR029MapperT : public TCustomDuebelBetonECMapper<Duebel> {
  using TBase = TCustomDuebelBetonECMapper<Duebel>;

 public:
  std::string GetDuebelTableName() const override { return "DuebelTR029"; }
  std::string GetForeignKeyTables() const override {
    return JoinFieldList(TBase::GetForeignKeyTables(), "DuebelEx");
  }
  std::string GetForeignKeyConditions() const override {
    return BuildJoinCondition(TBase::GetForeignKeyConditions(), "DuebelTR029", "Duebel_ID", "DuebelEx",
                              "Duebel_ID");
  }
  void RegisterOptionMappers(IDuebelOptionMappers& aOptionMappers) override {
    TDuebelDB& db = this->RequireDB();
    aOptionMappers.RegisterDuebelOptionMapper(TBrandbeanspruchungECMapper::cClassName,
                                              std::make_shared<TBrandbeanspruchungECMapper>(db));
    aOptionMappers.RegisterDuebelOptionMapper(TSeismicTR029Mapper::cClassName,
                                              std::make_shared<TSeismicTR029Mapper>(db));
    aOptionMappers.RegisterDuebelOptionMapper(TTemperaturBereichMapperTR029::cClassName,
                                              std::make_shared<TTemperaturBereichMapperTR029>(db));
    aOptionMappers.RegisterDuebelOptionMapper(TTemperaturBereichMapperTR029SeismicC1::cClassName,
                                              std::make_shared<TTemperaturBereichMapperTR029SeismicC1>(db));
    aOptionMappers.RegisterDuebelOptionMapper(TTemperaturBereichMapperTR029SeismicC2::cClassName,
                                              std::make_shared<TTemperaturBereichMapperTR029SeismicC2>(db));
  }

 protected:
  void ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TBase::ReadDuebel(aDuebel, aDataSet);
    eu_mapper_detail::ReadTR029(static_cast<Duebel&>(aDuebel), aDataSet, this->FBaseMapper);
  }
  void ReadDuebelOptions(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TBase::ReadDuebelOptions(aDuebel, aDataSet);
    eu_mapper_detail::ReadTR029Options(static_cast<Duebel&>(aDuebel), *this->FDuebelOptionMappers);
  }
};

// The mapper the application core derives its own from (overriding AfterLoadDuebel only).
class TDuebelTR029Mapper : public TDuebelTR029MapperT<TDuebel_TR029> {};

}  // namespace catalogue
