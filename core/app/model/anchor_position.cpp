/*
 * Implements a design position: resetting its parts, switching its units, choosing its country and
 * working out the outline of the concrete member. Units take two paths. SetUnitSystem stores the
 * system in the position and also changes the global display units, while a part asks
 * FollowedPosition, which may answer with another position than the part's owner.
 * GetConcretePoints relies on the display units, because it adds anchor coordinates and edge
 * distances as plain numbers before converting them.
 */
#include "core/app/model/anchor_position.h"

#include "catalogue/land.h"
#include "core/app/model/anchor_data_module.h"

namespace core {

namespace {

using foundation::TLengthUnit;
using foundation::TLengthValue;

constexpr double kFarSide = 10000;  // mm, where no edge limits the concrete member

// A length given in the display unit, in aUnit.
double DisplayLengthIn(double aValue, TLengthUnit aUnit) {
  return TLengthValue::ConvertValue(aValue, TLengthValue::GetGlobalUnit(), aUnit);
}

void SetDisplayUnits(catalogue::TUnitSystem aValue) {
  using namespace foundation;
  if (aValue == catalogue::TUnitSystem::usMetric) {
    TLengthValue::SetGlobalUnit(TLengthUnit::lu_mm);
    TLengthValue::SetDecimalPlaces(TLengthUnit::lu_mm, 1);
    TSurfaceValue::SetGlobalUnit(TSurfaceUnit::su_mm2);
    TForceValue::SetGlobalUnit(TForceUnit::fu_kN);
    TMomentValue::SetGlobalUnit(TMomentUnit::mu_kNm);
    TStressValue::SetGlobalUnit(TStressUnit::su_N_mm2);
    TTemperatureValue::SetGlobalUnit(TTemperatureUnit::tu_GradCelsius);
  } else {
    TLengthValue::SetGlobalUnit(TLengthUnit::lu_in);
    TSurfaceValue::SetGlobalUnit(TSurfaceUnit::su_in2);
    TForceValue::SetGlobalUnit(TForceUnit::fu_lbf);
    TMomentValue::SetGlobalUnit(TMomentUnit::mu_lbf_ft);
    TStressValue::SetGlobalUnit(TStressUnit::su_psi);
    TTemperatureValue::SetGlobalUnit(TTemperatureUnit::tu_GradFahrenheit);
  }
}

}  // namespace

// Only reads the position, so the kept set applies again once another edition is chosen.
catalogue::TAmerica_LoadFactors DesignLoadFactors(const TAnchorPosition& aPosition) {
  return aPosition.FDesignMethodACI318 == TDesignMethodACI318Type::dmACI318_14
             ? catalogue::TAmerica_LoadFactors::lfACI318_Section_5_3
             : aPosition.Loads().FACI_LoadFactor;
}

// With a data module the owner itself is not consulted further: a part of an imperial position
// reports metric while the current position is metric.
const TAnchorPosition* FollowedPosition(const TCustomParameter& aPart) {
  const TAnchorPosition* position = aPart.OwnerPosition();
  if (!position || !position->DataModule()) return position;
  return position->DataModule()->CurrentPosition();
}

// Defined here, where the position is known.
catalogue::TUnitSystem TCustomParameter::GetUnitSystem() const {
  const TAnchorPosition* position = FollowedPosition(*this);
  return position ? position->FUnitSystem : catalogue::TUnitSystem::usImperial;
}

void TGeometry::Init() {
  FAnchorGroup.Init();
  FConcrete.Init();
  FAnchorPlate.Init();
}

foundation::TPointList TGeometry::GetConcretePoints(TLengthUnit aUnit) const {
  // The default sides are converted from millimetres, whereas the set edges below start from
  // display units.
  const double far = TLengthValue::ConvertValue(kFarSide, TLengthUnit::lu_mm, aUnit);
  double left = -far, right = far, bottom = -far, top = far;
  const TConcrete& c = FConcrete;
  const TAnchorGroup& g = FAnchorGroup;
  // Both terms are display numbers, so they are combined first and converted once: with inches on
  // display, a leftmost anchor at -2 and a distance of 4 give -6, or -152.4 in millimetres. For a
  // group without anchors the distance counts from 0.
  if (c.FEdgeLeft) left = DisplayLengthIn(g.Left() - c.FEdgeDistanceLeft.Value(), aUnit);
  if (c.FEdgeRight) right = DisplayLengthIn(g.Right() + c.FEdgeDistanceRight.Value(), aUnit);
  if (c.FEdgeBottom) bottom = DisplayLengthIn(g.Bottom() - c.FEdgeDistanceBottom.Value(), aUnit);
  if (c.FEdgeTop) top = DisplayLengthIn(g.Top() + c.FEdgeDistanceTop.Value(), aUnit);
  return {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
}

void TAnchorPosition::Init() {
  FMaterial.Init();
  FGeometry.Init();
  FProfile.Init();
  FLoads.Init();
  FSeismic.Init();
  FFilter.Init();
}

void TAnchorPosition::SetUnitSystem(catalogue::TUnitSystem aValue, bool aSetDiameterUnitSystem) {
  FUnitSystem = aValue;
  SetDisplayUnits(aValue);
  // Without the flag the filter keeps its diameter type, even if it belongs to the other unit
  // system.
  if (aSetDiameterUnitSystem)
    FFilter.FDiameterType = aValue == catalogue::TUnitSystem::usMetric
                                ? catalogue::TAnchorDiameterType::adMetric
                                : catalogue::TAnchorDiameterType::adFractional;
}

void TAnchorPosition::SetCountry(std::int32_t aCountryID, const IAnchorDataModule* aDataModule) {
  const catalogue::ILandList* countries = aDataModule ? aDataModule->Laender() : nullptr;
  catalogue::TLand* previous = FCountry;
  // A failed lookup overwrites the country with null, which is why the previous one was saved.
  // With an ID of 0 or less, a country already set stays.
  if (aCountryID > 0) FCountry = countries ? countries->GetByISONumber(aCountryID) : nullptr;
  if (FCountry) return;
  FCountry = previous;
  // Past this line countries is not null, and so neither is aDataModule.
  if (FCountry || !countries) return;
  FCountry = countries->GetByISONumber(aDataModule->StoredCountryID());
  if (!FCountry) FCountry = countries->FirstOrDefault();
}

int TAnchorPositionList::IndexOf(const TAnchorPosition* aPosition) const {
  // Compares addresses without reading through aPosition, so CurrentPosition of the project can
  // ask about a position that may have been deleted.
  for (std::size_t i = 0; i < Count(); ++i)
    if (Items(i) == aPosition) return static_cast<int>(i);
  return -1;
}

}  // namespace core
