// The mappers of base materials (TBaseMaterialMapper), their strength classes with the per-anchor
// factors (TBaseMaterialStrengthMapper) and the per-anchor drilling and cleaning combinations
// (TBohrverfahren_ReinigungstypMapper, only for databases with table
// Duebel_Bohrverfahren_Reinigung). Per-anchor and per-material lists keep their load's objects
// alive. Collaborating mappers are observed, not owned. Errors abort the load: EDuebelDBError
// (statements, fields, duplicates), ECatalogueError ("Enumeration comparison Error", "Item not
// found: <table> <id>" for a reference that must be loaded, ordinals outside their enumeration).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "catalogue/base_material.h"
#include "catalogue/bohrverfahren_reinigungstyp.h"
#include "catalogue/product_lists.h"
#include "catalogue_db/generic_mapper.h"
#include "catalogue_db/mapper_fields.h"

namespace catalogue {

class TBildMapper;
class TVerankerungsgrundMaterialMapper;
class TVerankerungsgrundTypMapper;
class TMaterialTypeMapper;

// One strength class as it applies to one anchor: ψ and the four kb factors (dimensionless).
class TBaseMaterialStrengthInfo {
 public:
  // The four kb values start at 0.
  TBaseMaterialStrengthInfo(TDBBaseMaterialStrength* aBaseMaterialStrength, double aPsiValue)
      : FBaseMaterialStrength(aBaseMaterialStrength), FPsiValue(aPsiValue) {}

  TDBBaseMaterialStrength* BaseMaterialStrength() const { return FBaseMaterialStrength; }
  double PsiValue() const { return FPsiValue; }
  double KbValue() const { return FKbValue; }
  void SetKbValue(double value) { FKbValue = value; }
  double Kb_SeisValue() const { return FKb_SeisValue; }
  void SetKb_SeisValue(double value) { FKb_SeisValue = value; }
  double Kb_100YValue() const { return FKb_100YValue; }
  void SetKb_100YValue(double value) { FKb_100YValue = value; }
  double Kb_Seis_100YValue() const { return FKb_Seis_100YValue; }
  void SetKb_Seis_100YValue(double value) { FKb_Seis_100YValue = value; }

 private:
  TDBBaseMaterialStrength* FBaseMaterialStrength;
  double FPsiValue;
  double FKbValue = 0.0;
  double FKb_SeisValue = 0.0;
  double FKb_100YValue = 0.0;
  double FKb_Seis_100YValue = 0.0;
};

// The strength records of one anchor, in relation-row order.
class IBaseMaterialStrengthInfoList {
 public:
  virtual ~IBaseMaterialStrengthInfoList() = default;
  virtual const std::vector<TBaseMaterialStrengthInfo>& Items() const = 0;
  virtual std::size_t Count() const = 0;
  virtual bool IsEmpty() const = 0;
  // Throws ECatalogueError for an index out of range.
  virtual const TBaseMaterialStrengthInfo& GetItem(std::size_t aIndex) const = 0;
  virtual void Add(const TBaseMaterialStrengthInfo& aInfo) = 0;
  // A new list with the strength of every record, in list order.
  virtual std::shared_ptr<IDBBaseMaterialStrengthList> GetBaseMaterialStrengthList() const = 0;
  auto begin() const { return Items().begin(); }
  auto end() const { return Items().end(); }
};

class TBaseMaterialStrengthInfoList : public IBaseMaterialStrengthInfoList {
 public:
  const std::vector<TBaseMaterialStrengthInfo>& Items() const override { return FItems; }
  std::size_t Count() const override { return FItems.size(); }
  bool IsEmpty() const override { return FItems.empty(); }
  const TBaseMaterialStrengthInfo& GetItem(std::size_t aIndex) const override;
  void Add(const TBaseMaterialStrengthInfo& aInfo) override { FItems.push_back(aInfo); }
  std::shared_ptr<IDBBaseMaterialStrengthList> GetBaseMaterialStrengthList() const override;
  // Keeps the load generation of the strengths alive as long as this list lives.
  void KeepAlive(std::shared_ptr<const TLoadGeneration> generation) { FGeneration = std::move(generation); }

 private:
  std::vector<TBaseMaterialStrengthInfo> FItems;
  std::shared_ptr<const TLoadGeneration> FGeneration;
};

class TBaseMaterialStrengthMapper
    : public TGenericMapper<TDBBaseMaterialStrength, IDBBaseMaterialStrengthList,
                            TDBBaseMaterialStrengthList> {
 public:
  explicit TBaseMaterialStrengthMapper(TDuebelDB& aDB);
  void LoadFromDB() override;
  void CheckEnumerations() override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

  // The anchor's strength records; a new empty list when it has none (never nullptr).
  std::shared_ptr<IBaseMaterialStrengthInfoList> GetDuebelMaterialStrenghList(std::int32_t aDuebelID) const;
  // The base material's strengths in row order; nullptr when it has none.
  std::shared_ptr<IDBBaseMaterialStrengthList> GetMaterialStrenghList(std::int32_t aMaterialID) const;

 protected:
  std::int32_t ReadItem(TDBBaseMaterialStrength& item, TLiteQuery& query) override;

 private:
  std::map<std::int32_t, std::shared_ptr<TBaseMaterialStrengthInfoList>> FDuebelID_ItemMap;
  TDuebelIDListMap<TDBBaseMaterialStrengthList> FMaterialID_ItemMap;
};

class TBaseMaterialMapper : public TGenericMapper<TDBBaseMaterial, IDBBaseMaterialList, TDBBaseMaterialList> {
 public:
  TBaseMaterialMapper(TDuebelDB& aDB, TBildMapper& aBildmapper,
                      TBaseMaterialStrengthMapper& aBaseMaterialStrengthMapper,
                      TVerankerungsgrundMaterialMapper& aVerankerungsgrundMaterialMapper,
                      TVerankerungsgrundTypMapper& aVerankerungsgrundTypMapper,
                      TMaterialTypeMapper& aMaterialTypeMapper);
  void CheckEnumerations() override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t ReadItem(TDBBaseMaterial& item, TLiteQuery& query) override;

 private:
  TBaseMaterialStrengthMapper* FBaseMaterialStrengthMapper;
  TBildMapper* FBildmapper;
  TVerankerungsgrundMaterialMapper* FVerankerungsgrundMaterialMapper;
  TVerankerungsgrundTypMapper* FVerankerungsgrundTypMapper;
  TMaterialTypeMapper* FMaterialTypeMapper;
};

class TBohrverfahren_ReinigungstypMapper
    : public TGenericMapper<TBohrverfahren_Reinigungstyp, IBohrverfahren_ReinigungstypList,
                            TBohrverfahren_ReinigungstypList> {
 public:
  explicit TBohrverfahren_ReinigungstypMapper(TDuebelDB& aDB);
  // Fills the drilling method of every Duebel_Bohrverfahren row that has a combination; the base
  // mapper calls it right before LoadFromDB.
  void LoadBohrverfahrenTypen();
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

  // The anchor's combinations in relation-row order; nullptr when it has none.
  std::shared_ptr<IBohrverfahren_ReinigungstypList> GetByDuebelID(std::int32_t aDuebelID) const {
    return FDuebelID_ItemMap.Find(aDuebelID);
  }
  const std::map<std::int32_t, TBohrverfahrenType>& DuebelID_BohrverfahrenTypItemMap() const {
    return FDuebelID_BohrverfahrenTypItemMap;
  }
  const TDuebelIDListMap<TBohrverfahren_ReinigungstypList>& DuebelID_ItemMap() const {
    return FDuebelID_ItemMap;
  }

 protected:
  std::int32_t ReadItem(TBohrverfahren_Reinigungstyp& item, TLiteQuery& query) override;

 private:
  std::map<std::int32_t, TBohrverfahrenType> FDuebelID_BohrverfahrenTypItemMap;
  TDuebelIDListMap<TBohrverfahren_ReinigungstypList> FDuebelID_ItemMap;
};

}  // namespace catalogue
