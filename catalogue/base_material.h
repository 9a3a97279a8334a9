// Base materials (the member an anchor is set in) with their strength entries, and their lists
// with the filters and sorts of the base-material selection. Objects belong to the load that made
// them; lists and a material's strength list only refer to them. Strengths in N/mm², densities in
// kg/m³, brick sizes and joint widths in mm, as stored. Nothing here throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/bild.h"
#include "catalogue/db_lookup_rows.h"
#include "catalogue/db_object.h"
#include "catalogue/duebel_types.h"
#include "catalogue/extended_list.h"

namespace catalogue {

class IDBBaseMaterialStrengthList;

class TDBBaseMaterialStrength : public TDBObject {
 public:
  void Assign(const TDBObject& source) override;

  // The compressive strength of the class (cube strength for concrete classes); 0 for classes
  // without a stated value (msc_Custom, B15 … B60 except B25/B35/B45/B55, PSI…, M…, SFK12_5 on).
  static double CompressiveStrengthOf(TMemberStrengthClassType strengthClass);
  double GetCompressiveStrength() const { return CompressiveStrengthOf(FStrengthClass); }

  std::int32_t BaseMaterial_ID() const { return FBaseMaterial_ID; }
  void SetBaseMaterial_ID(std::int32_t value) { FBaseMaterial_ID = value; }
  TMemberStrengthClassType StrengthClass() const { return FStrengthClass; }
  void SetStrengthClass(TMemberStrengthClassType value) { FStrengthClass = value; }
  double Density() const { return FDensity; }
  void SetDensity(double value) { FDensity = value; }

 protected:
  std::int32_t FBaseMaterial_ID = 0;
  TMemberStrengthClassType FStrengthClass = TMemberStrengthClassType::msc_Custom;
  double FDensity = 0.0;
};

class TDBBaseMaterial : public TPicturedDBObject {
 public:
  TDBBaseMaterial();
  ~TDBBaseMaterial() override;
  // Copies every own field (not the pictures); Strengths is emptied and then holds the source's
  // strength entries (the same objects).
  void Assign(const TDBObject& source) override;

  // mc_AacMasonry for aerated concrete, else by format: solid or perforated masonry, else concrete.
  TMemberCategoryType GetCategory() const;
  // Solid or perforated clay.
  bool GetIsClay() const;
  // Cracked or uncracked concrete.
  bool IsBeton() const;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  std::int32_t ResID() const { return FResID; }
  void SetResID(std::int32_t value) { FResID = value; }
  const std::string& Standard() const { return FStandard; }
  void SetStandard(std::string value) { FStandard = std::move(value); }
  TMemberMaterialType MaterialType() const { return FMaterialType; }
  void SetMaterialType(TMemberMaterialType value) { FMaterialType = value; }
  TVerankerungsgrundMaterialType VerankerungsgrundMaterial() const { return FVerankerungsgrundMaterial; }
  void SetVerankerungsgrundMaterial(TVerankerungsgrundMaterialType value) {
    FVerankerungsgrundMaterial = value;
  }
  TVerankerungsgrundFormatType VerankerungsgrundFormat() const { return FVerankerungsgrundFormat; }
  void SetVerankerungsgrundFormat(TVerankerungsgrundFormatType value) { FVerankerungsgrundFormat = value; }
  double BrickLength() const { return FBrickLength; }
  void SetBrickLength(double value) { FBrickLength = value; }
  double BrickWidth() const { return FBrickWidth; }
  void SetBrickWidth(double value) { FBrickWidth = value; }
  double BrickHeight() const { return FBrickHeight; }
  void SetBrickHeight(double value) { FBrickHeight = value; }
  const std::shared_ptr<IDBBaseMaterialStrengthList>& Strengths() const { return FStrengths; }
  bool IsBrickSizeMinimum() const { return FIsBrickSizeMinimum; }
  void SetIsBrickSizeMinimum(bool value) { FIsBrickSizeMinimum = value; }
  bool IsStrengthAndDensityMinimum() const { return FIsStrengthAndDensityMinimum; }
  void SetIsStrengthAndDensityMinimum(bool value) { FIsStrengthAndDensityMinimum = value; }
  bool IsOnlyStretcherBond() const { return FIsOnlyStretcherBond; }
  void SetIsOnlyStretcherBond(bool value) { FIsOnlyStretcherBond = value; }
  double StandardStossfugenBreite() const { return FStandardStossfugenBreite; }
  void SetStandardStossfugenBreite(double value) { FStandardStossfugenBreite = value; }

 protected:
  std::string FName;
  std::int32_t FResID = 0;
  std::string FStandard;
  TMemberMaterialType FMaterialType = TMemberMaterialType::mmt_ConcreteNormalUcr;
  TVerankerungsgrundMaterialType FVerankerungsgrundMaterial = TVerankerungsgrundMaterialType::Normalbeton;
  TVerankerungsgrundFormatType FVerankerungsgrundFormat = TVerankerungsgrundFormatType::Ungerissen;
  double FBrickLength = 0.0;
  double FBrickWidth = 0.0;
  double FBrickHeight = 0.0;
  std::shared_ptr<IDBBaseMaterialStrengthList> FStrengths;
  bool FIsBrickSizeMinimum = false;
  bool FIsStrengthAndDensityMinimum = false;
  bool FIsOnlyStretcherBond = false;
  double FStandardStossfugenBreite = 0.0;
};

class IDBBaseMaterialStrengthList : public virtual IExtendedList<TDBBaseMaterialStrength> {
 public:
  virtual std::shared_ptr<IDBBaseMaterialStrengthList> GetByStrengthClass(
      TMemberStrengthClassType strengthClass) const = 0;
  // By compressive strength, ties by density (both tolerant); descending when ascending is false.
  virtual std::shared_ptr<IDBBaseMaterialStrengthList> SortByStrengthClass(bool ascending) const = 0;
};

class TDBBaseMaterialStrengthList : public TExtendedList<TDBBaseMaterialStrength>,
                                    public virtual IDBBaseMaterialStrengthList {
 public:
  using TExtendedList<TDBBaseMaterialStrength>::TExtendedList;
  std::shared_ptr<IDBBaseMaterialStrengthList> GetByStrengthClass(
      TMemberStrengthClassType strengthClass) const override;
  std::shared_ptr<IDBBaseMaterialStrengthList> SortByStrengthClass(bool ascending) const override;
};

class IDBBaseMaterialList : public virtual IExtendedList<TDBBaseMaterial> {
 public:
  virtual std::shared_ptr<IDBBaseMaterialList> GetByMaterialType(TMemberMaterialType materialType) const = 0;
  virtual std::shared_ptr<IDBBaseMaterialList> GetByMaterialTypes(
      const TMemberMaterialTypeSet& materialTypes) const = 0;
  virtual std::shared_ptr<IDBBaseMaterialList> GetByVerankerungsgrundMaterialien(
      const TVerankerungsgrundMaterialTypeSet& values) const = 0;
  virtual std::shared_ptr<IDBBaseMaterialList> GetByVerankerungsgrundTypen(
      const TVerankerungsgrundFormatTypeSet& values) const = 0;
  // By material type ordinal, then the natural order of the name up to the first comma, then
  // brick length, width and height (tolerant); the deciding step negated when descending.
  virtual std::shared_ptr<IDBBaseMaterialList> SortByMaterial_Name_Size(bool ascending) const = 0;
  // By the natural order of the value names of VerankerungsgrundMaterial, then of
  // VerankerungsgrundFormat; each negated when descending.
  virtual std::shared_ptr<IDBBaseMaterialList> SortByVerankerungsgrundMaterialAndFormat(
      bool ascending) const = 0;
  // By Name in natural order; reversed when descending.
  virtual std::shared_ptr<IDBBaseMaterialList> SortByName(bool ascending) const = 0;
};

class TDBBaseMaterialList : public TExtendedList<TDBBaseMaterial>, public virtual IDBBaseMaterialList {
 public:
  using TExtendedList<TDBBaseMaterial>::TExtendedList;
  std::shared_ptr<IDBBaseMaterialList> GetByMaterialType(TMemberMaterialType materialType) const override;
  std::shared_ptr<IDBBaseMaterialList> GetByMaterialTypes(
      const TMemberMaterialTypeSet& materialTypes) const override;
  std::shared_ptr<IDBBaseMaterialList> GetByVerankerungsgrundMaterialien(
      const TVerankerungsgrundMaterialTypeSet& values) const override;
  std::shared_ptr<IDBBaseMaterialList> GetByVerankerungsgrundTypen(
      const TVerankerungsgrundFormatTypeSet& values) const override;
  std::shared_ptr<IDBBaseMaterialList> SortByMaterial_Name_Size(bool ascending) const override;
  std::shared_ptr<IDBBaseMaterialList> SortByVerankerungsgrundMaterialAndFormat(
      bool ascending) const override;
  std::shared_ptr<IDBBaseMaterialList> SortByName(bool ascending) const override;
};

class IDBMaterialTypeList : public virtual IExtendedList<TDBMaterialType> {};
class TDBMaterialTypeList : public TExtendedList<TDBMaterialType>, public virtual IDBMaterialTypeList {
 public:
  using TExtendedList<TDBMaterialType>::TExtendedList;
};

class IDBVerankerungsgrundMaterialList : public virtual IExtendedList<TDBVerankerungsgrundMaterial> {};
class TVerankerungsgrundMaterialList : public TExtendedList<TDBVerankerungsgrundMaterial>,
                                       public virtual IDBVerankerungsgrundMaterialList {
 public:
  using TExtendedList<TDBVerankerungsgrundMaterial>::TExtendedList;
};

class IDBVerankerungsgrundTypList : public virtual IExtendedList<TDBVerankerungsgrundTyp> {};
class TVerankerungsgrundTypList : public TExtendedList<TDBVerankerungsgrundTyp>,
                                  public virtual IDBVerankerungsgrundTypList {
 public:
  using TExtendedList<TDBVerankerungsgrundTyp>::TExtendedList;
};

}  // namespace catalogue
