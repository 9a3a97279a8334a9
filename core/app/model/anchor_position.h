// A position: one design case of the project with its design method and edition, country, unit system,
// material, geometry (anchor group, concrete member, anchor plate), profile, loads, seismic data, anchor
// filter and chosen anchor; and the owning list of a project's positions. Interface thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "catalogue/duebel_types.h"
#include "core/app/model/anchor_group.h"
#include "core/app/model/anchor_types.h"
#include "core/app/model/custom_parameter.h"
#include "core/app/model/parameter_material.h"
#include "core/app/model/position_parts.h"
#include "foundation/point.h"
#include "persistence/generic_lists.h"
#include "persistence/xpersistence_attributes.h"

namespace catalogue {
class TLand;
}  // namespace catalogue

namespace core {

class IAnchorDataModule;

class TGeometry : public TCustomParameter {
 public:
  TGeometry() {
    for (TCustomParameter* part :
         std::initializer_list<TCustomParameter*>{&FAnchorGroup, &FConcrete, &FAnchorPlate})
      AdoptPart(*part);
  }
  TAnchorGroup FAnchorGroup;
  TConcrete FConcrete;
  TAnchorPlate FAnchorPlate;

  TAnchorGroup& AnchorGroup() { return FAnchorGroup; }
  const TAnchorGroup& AnchorGroup() const { return FAnchorGroup; }
  TConcrete& Concrete() { return FConcrete; }
  const TConcrete& Concrete() const { return FConcrete; }
  TAnchorPlate& AnchorPlate() { return FAnchorPlate; }
  const TAnchorPlate& AnchorPlate() const { return FAnchorPlate; }

  // The group, the concrete and the plate, in this order.
  void Init() override;
  // The corners of the concrete member in aUnit, counter-clockwise from the bottom left, z = 0: each side
  // 10000 mm from the origin, or, where its edge is set, the edge distance beyond the group's outermost
  // anchor on that side.
  foundation::TPointList GetConcretePoints(foundation::TLengthUnit aUnit) const;

  DV_CLASS(TGeometry, TCustomParameter, "ParameterGeometry")
  static void DvDescribe(persistence::TClassBuilder<TGeometry>& c) {
    c.Field(DV_FIELD(FAnchorGroup));
    c.Field(DV_FIELD(FConcrete));
    c.Field(DV_FIELD(FAnchorPlate));
  }
};

class TAnchorPosition : public TCustomParameter {
 public:
  // veAll, no edition, no country, imperial, no anchor; the parts are created but not initialised.
  // A position of aDataModule (not owned, may be null; it must outlive the position).
  explicit TAnchorPosition(const IAnchorDataModule* aDataModule = nullptr) : FDataModule(aDataModule) {
    for (TCustomParameter* part : std::initializer_list<TCustomParameter*>{&FMaterial, &FGeometry, &FProfile,
                                                                           &FLoads, &FSeismic, &FFilter})
      AdoptPart(*part);
  }

  catalogue::TVerfahrenSelect FDesignMethod = catalogue::TVerfahrenSelect::veAll;
  TDesignMethodACI318Type FDesignMethodACI318 = TDesignMethodACI318Type::dmACI318_None;
  catalogue::TLand* FCountry = nullptr;  // the catalogue's, not owned; set through SetCountry
  catalogue::TUnitSystem FUnitSystem = catalogue::TUnitSystem::usImperial;
  TMaterial FMaterial;
  TGeometry FGeometry;
  TProfile FProfile;
  TLoads FLoads;
  TSeismic FSeismic;
  TFilter FFilter;
  // A catalogue anchor id of this run (the unique negative ids), 0 for none.
  std::int32_t FAnchorID = 0;

 private:
  const IAnchorDataModule* FDataModule;

 public:
  catalogue::TVerfahrenSelect DesignMethod() const { return FDesignMethod; }
  void SetDesignMethod(catalogue::TVerfahrenSelect aValue) { FDesignMethod = aValue; }
  TDesignMethodACI318Type DesignMethodACI318() const { return FDesignMethodACI318; }
  void SetDesignMethodACI318(TDesignMethodACI318Type aValue) { FDesignMethodACI318 = aValue; }
  catalogue::TLand* Country() const { return FCountry; }
  TMaterial& Material() { return FMaterial; }
  const TMaterial& Material() const { return FMaterial; }
  TGeometry& Geometry() { return FGeometry; }
  const TGeometry& Geometry() const { return FGeometry; }
  TProfile& Profile() { return FProfile; }
  const TProfile& Profile() const { return FProfile; }
  TLoads& Loads() { return FLoads; }
  const TLoads& Loads() const { return FLoads; }
  TSeismic& Seismic() { return FSeismic; }
  const TSeismic& Seismic() const { return FSeismic; }
  TFilter& Filter() { return FFilter; }
  const TFilter& Filter() const { return FFilter; }
  std::int32_t AnchorID() const { return FAnchorID; }
  void SetAnchorID(std::int32_t aValue) { FAnchorID = aValue; }

  // The position's own unit system.
  catalogue::TUnitSystem GetUnitSystem() const override { return FUnitSystem; }
  const TAnchorPosition* OwnerPosition() const override { return this; }
  // The data module whose current position the parts' defaults follow; null for a position of none
  // (then they follow this one). Never copied by Assign or persisted.
  const IAnchorDataModule* DataModule() const { return FDataModule; }
  void SetDataModule(const IAnchorDataModule* aDataModule) { FDataModule = aDataModule; }
  // Initialises material, geometry, profile, loads, seismic data and filter in this order; design
  // method, edition, country, unit system and anchor stay.
  void Init() override;

  // Stores the unit system and makes its units the calling thread's display units of lengths (millimetres
  // shown with 1 decimal place), areas, forces, moments, stresses and temperatures; with
  // aSetDiameterUnitSystem the filter takes fractional (imperial) or metric diameters. Stored values keep
  // their units. The position whose unit system was set last on a thread decides its display units.
  void SetUnitSystem(catalogue::TUnitSystem aValue, bool aSetDiameterUnitSystem);
  // The country of aDataModule's catalogue with that ISO 3166 number when aCountryID > 0 and there is
  // one; otherwise the country the position had, else the one kept in the settings, else the
  // catalogue's first (none without catalogue or data module).
  void SetCountry(std::int32_t aCountryID, const IAnchorDataModule* aDataModule);

  DV_CLASS(TAnchorPosition, TCustomParameter, "ParameterPosition")
  static void DvDescribe(persistence::TClassBuilder<TAnchorPosition>& c) {
    c.Field(DV_FIELD(FDesignMethod));
    c.Field(DV_FIELD(FDesignMethodACI318));
    c.Omit(DV_FIELD(FCountry));
    c.Omit(DV_FIELD(FDataModule));
    c.Field(DV_FIELD(FUnitSystem));
    c.Field(DV_FIELD(FMaterial));
    c.Field(DV_FIELD(FGeometry));
    c.Field(DV_FIELD(FProfile));
    c.Field(DV_FIELD(FLoads));
    c.Field(DV_FIELD(FSeismic));
    c.Field(DV_FIELD(FFilter));
    c.Field(DV_FIELD(FAnchorID));
  }
};

// The position whose unit system and design method a part's defaults follow: the current position of
// the data module of the part's position, or that position itself when it has no data module; null
// for a part of no position or a data module without current position.
const TAnchorPosition* FollowedPosition(const TCustomParameter& aPart);

// The load factors an ACI 318 design of the position uses: ACI 318-14 has one set (5.3) and offers no
// choice, so the set kept in the position (from an earlier edition or a file) does not act under it;
// the earlier editions use the set kept. The calculation sends it and the report prints it.
catalogue::TAmerica_LoadFactors DesignLoadFactors(const TAnchorPosition& aPosition);

class TAnchorPositionList : public persistence::TObjectList<TAnchorPosition> {
 public:
  // A new position (not initialised) of the list's data module, appended; the list owns it.
  TAnchorPosition* AddPosition() {
    TAnchorPosition* position = Emplace();
    position->SetDataModule(FDataModule);
    return position;
  }
  // The data module of the positions AddPosition makes (not owned, may be null).
  const IAnchorDataModule* DataModule() const { return FDataModule; }
  void SetDataModule(const IAnchorDataModule* aDataModule) { FDataModule = aDataModule; }
  // The list place of aPosition, or -1 when it is not in the list.
  int IndexOf(const TAnchorPosition* aPosition) const;

  DV_CLASS(TAnchorPositionList, persistence::TObjectList<TAnchorPosition>, "ParameterPosition")
  static void DvDescribe(persistence::TClassBuilder<TAnchorPositionList>& c) {
    c.ClassAttributes(persistence::xPersistence::PersistObjectList(true));
    c.Omit(DV_FIELD(FDataModule));
  }

 private:
  const IAnchorDataModule* FDataModule = nullptr;
};

}  // namespace core
