#include "core/app/session/anchor_result_converter.h"

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_utils.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_parameter_tr029.h"

namespace core {

namespace {

using catalogue::TAnchorGroupLayout;
using catalogue::TUnitSystem;
using foundation::TLengthUnit;
using foundation::TTemperatureUnit;

TAnchorGroupLayout LayoutOf(TAnchorArrangement aArrangement) {
  switch (aArrangement) {
    case TAnchorArrangement::da1_0:
      return TAnchorGroupLayout::agl_1;
    case TAnchorArrangement::da2_0:
    case TAnchorArrangement::da2_1:
    case TAnchorArrangement::da2_2:
      return TAnchorGroupLayout::agl_2;
    case TAnchorArrangement::da3_0:
    case TAnchorArrangement::da3_1:
    case TAnchorArrangement::da3_2:
      return TAnchorGroupLayout::agl_3;
    case TAnchorArrangement::da4_0:
    case TAnchorArrangement::da4_2:
    case TAnchorArrangement::da4_4:
      return TAnchorGroupLayout::agl_4;
    case TAnchorArrangement::da6_0:
    case TAnchorArrangement::da6_2:
    case TAnchorArrangement::da6_3:
    case TAnchorArrangement::da6_4:
      return TAnchorGroupLayout::agl_6;
    case TAnchorArrangement::da8_0:
      return TAnchorGroupLayout::agl_8;
  }
  return TAnchorGroupLayout::agl_Custom;
}

// °C for a metric, °F for an imperial position: the temperature unit of its calculation.
TTemperatureUnit CalcTemperatureUnit(TUnitSystem aUnitSystem) {
  return aUnitSystem == TUnitSystem::usMetric ? TTemperatureUnit::tu_GradCelsius
                                              : TTemperatureUnit::tu_GradFahrenheit;
}

void ConvertAnchors(const TAnchorGroup& aGroup, TLengthUnit aUnit, TCalcParameterAnchorGroup& aCalcGroup) {
  aCalcGroup.FPoints.Clear();
  for (const auto& anchor : aGroup.Positions()) {
    const foundation::TPoint2D point = anchor->ToPoint2D(aUnit);
    aCalcGroup.FPoints.NewPoint(point.x, point.y, anchor->Langloch() != TLangloch::llNone,
                                anchor->LanglochAngleInDeg());
  }
}

void ConvertMember(const TGeometry& aGeometry, TLengthUnit aUnit, TCalcParameterMember& aMember) {
  aMember.FPoints.FromList(aGeometry.GetConcretePoints(aUnit));
  const TConcrete& concrete = aGeometry.Concrete();
  aMember.FEdges.Clear();
  aMember.FEdges.New(0, 1, !concrete.FEdgeBottom);
  aMember.FEdges.New(1, 2, !concrete.FEdgeRight);
  aMember.FEdges.New(2, 3, !concrete.FEdgeTop);
  aMember.FEdges.New(3, 0, !concrete.FEdgeLeft);
  aMember.FThickness = concrete.FThickness.GetValueIn(aUnit);
  aMember.FBevelWidth = 0;
}

catalogue::TBohrlochType BohrlochTypeOf(catalogue::TACI_ConcreteCondition aCondition) {
  using catalogue::TACI_ConcreteCondition;
  using catalogue::TBohrlochType;
  switch (aCondition) {
    case TACI_ConcreteCondition::ccDry:
      return TBohrlochType::bltTrocken;
    case TACI_ConcreteCondition::ccWaterSaturated:
      return TBohrlochType::bltFeucht;
    case TACI_ConcreteCondition::ccWaterFilledHoles:
      return TBohrlochType::bltWassergefuellt;
    case TACI_ConcreteCondition::ccSubmerged:
      return TBohrlochType::bltUnterWasser;
  }
  return TBohrlochType::bltTrocken;
}

}  // namespace

TLengthUnit TAnchorResultConverter::CalcLengthUnit(TUnitSystem aUnitSystem) {
  return aUnitSystem == TUnitSystem::usMetric ? TLengthUnit::lu_mm : TLengthUnit::lu_in;
}

const TAnchorPosition* TAnchorResultConverter::Position() const {
  return FPosition;
}

void TAnchorResultConverter::ConvertCommon(const TAnchorPosition& aPosition,
                                           TCustomCalcParameter& aCalcParameter) const {
  const TUnitSystem unitSystem = aPosition.FUnitSystem;
  const TLengthUnit unit = CalcLengthUnit(unitSystem);
  const TGeometry& geometry = aPosition.Geometry();
  const TAnchorPlate& plate = geometry.AnchorPlate();
  aCalcParameter.FUnitSystem = unitSystem;
  aCalcParameter.FBemessungsmethode = catalogue::TBemessungsmethodeType::Default;
  aCalcParameter.FConsiderDisplacement = false;

  TCalcParameterAnchorGroup& group = aCalcParameter.FGeometry.FAnchorGroup;
  ConvertAnchors(geometry.AnchorGroup(), unit, group);
  // ACI 318 knows no stand-off installation: its anchors are always designed as flush-mounted.
  if (aPosition.FDesignMethod == catalogue::TVerfahrenSelect::veACI318) {
    group.FDuebelBiegung = catalogue::TDuebelBiegungType::dbtNone;
    group.FMountingDistance = 0;
    group.FAlphaM = 2.0;
  } else {
    group.FDuebelBiegung = plate.FStandOffType;
    group.FMountingDistance = plate.FStandOffDistance.GetValueIn(unit);
    group.FAlphaM = plate.FStandOffRestraint;
  }
  group.FRingspalt = true;
  group.FIsUserEinbindetiefe = false;
  group.FHefNutzerdefiniert = 0;
  group.FLayout = LayoutOf(geometry.AnchorGroup().Arrangement());

  TCalcParameterAnchorPlate& calcPlate = aCalcParameter.FGeometry.FAnchorPlate;
  calcPlate.FPoints.FromList(plate.GetPoints(unit));
  calcPlate.FThickness = plate.FThickness.GetValueIn(unit);
  calcPlate.FIsVisible = plate.FVisible;
  calcPlate.FHeight = 0;
  calcPlate.FEccentricityUp = 0;
  calcPlate.FLastangriffspunkt.Fx = aPosition.Profile().FPositionY.GetValueIn(unit);
  calcPlate.FLastangriffspunkt.Fy = aPosition.Profile().FPositionZ.GetValueIn(unit);

  ConvertMember(geometry, unit, aCalcParameter.FGeometry.FMember);
}

void TAnchorResultConverter::Convert_ACI318(TCustomCalcParameterACI318* aCalcParameter) const {
  const TAnchorPosition* position = Position();
  if (aCalcParameter == nullptr || position == nullptr) return;
  ConvertCommon(*position, *aCalcParameter);
  const TMaterial& material = position->Material();
  const TTemperatureUnit temperatureUnit = CalcTemperatureUnit(position->FUnitSystem);
  aCalcParameter->FShortTimeTemperature = material.FMaxShortTermTemperature.GetValueIn(temperatureUnit);
  aCalcParameter->FLongTimeTemperature = material.FMaxLongTermTermparature.GetValueIn(temperatureUnit);

  const TLoads& loads = position->Loads();
  TCalcParameterLoads& calcLoads = aCalcParameter->FLoads;
  calcLoads.FLoadFactors = DesignLoadFactors(*position);
  calcLoads.FACI_SeismicCategory = position->Seismic().FCategoryACI;
  calcLoads.FBuiltUpGroutPads = loads.FBuiltUpGroutPads;
  calcLoads.FSustainedLoad = loads.FSustainedLoad;
  calcLoads.FSeismicTensionType = catalogue::TACI_SeismicTensionType::stLegacy;
  calcLoads.FSeismicShearType = catalogue::TACI_SeismicShearType::ssLegacy;

  TCalcParameterMaterial& calcMaterial = aCalcParameter->FMaterial;
  calcMaterial.FConcreteType = catalogue::TACI_ConcreteType::Normalbeton;
  calcMaterial.FCompressiveStrength = foundation::TStressValueRecord(
      TAnchorUtils::GetCompressiveStrengthPsiValue(material.FACI_CompressiveStrength),
      foundation::TStressUnit::su_psi);
  calcMaterial.FCracked = material.FIsCracked;
  calcMaterial.FReinforcementSplitting = material.FIsReinforcementSplitting;
  calcMaterial.FReinforcementTension = material.FIsReinforcementTension;
  calcMaterial.FReinforcementShear = material.FIsReinforcementShear;
  calcMaterial.FInspection = material.FACI_Inspection;
  calcMaterial.FConcreteCondition = material.FACI_ConcreteCondition;
  calcMaterial.FInstallDirection = material.FInstallDirection;
  // Stirrups describe the shear reinforcement; without it the box is hidden and says nothing.
  calcMaterial.FReinforcementShearStirrups =
      material.FIsReinforcementShear && material.FIsReinforcementShearStirrups;

  aCalcParameter->FProofs.FDoNotEvaluateConcreteTension = material.FDoNotEvaluateConcreteTension;
  aCalcParameter->FProofs.FDoNotEvaluateConcreteShear = material.FDoNotEvaluateConcreteShear;
}

void TAnchorResultConverter::Convert_Forces(TCalcParameterForces* aCalcParameter) const {
  const TAnchorPosition* position = Position();
  if (aCalcParameter == nullptr || position == nullptr) return;
  ConvertCommon(*position, *aCalcParameter);
  const TMaterial& material = position->Material();
  // From the position itself: the material's own answer would follow the data module's current
  // position, which is not this one on the calculation thread.
  aCalcParameter->FEcm = material.GetEcm(position->FDesignMethod, position->FUnitSystem);
  aCalcParameter->FEs = material.GetEs(position->FUnitSystem);
  const catalogue::TDuebelBiegungType bending = aCalcParameter->FGeometry.FAnchorGroup.FDuebelBiegung;
  aCalcParameter->FDuebelCanDruck = bending == catalogue::TDuebelBiegungType::dbtAbstandOhneKlemmung ||
                                    bending == catalogue::TDuebelBiegungType::dbtAbstandMitKlemmung;
  aCalcParameter->FProfile.FAngle = 0;
  aCalcParameter->FProfile.FIsVisible = false;
}

void TAnchorResultConverter::ConvertBetonEC(const TAnchorPosition& aPosition,
                                            TCalcParameterBetonEC& aCalcParameter) const {
  TCalcParameterBelastung& belastung = aCalcParameter.FBelastung;
  belastung.FBemessungslasten = true;
  belastung.FFire.FIsFire = false;
  belastung.FFire.FFeuerwiderstandsklasse = catalogue::TFeuerwiderstandsklasseType::fwtR30;
  belastung.FFire.FFeuerart = catalogue::TFeuerArtType::fatEinseitig;

  const TSeismic& seismic = aPosition.Seismic();
  TCalcParameterSeismic& calcSeismic = belastung.FSeismic;
  calcSeismic.FIsSeismic = seismic.FIsSeismicEU;
  calcSeismic.FLeistungskategorie = seismic.FPerformanceCategoryEU;
  calcSeismic.FLastanteilKleiner20Prozent = seismic.FLoadLessThan20PercentEU;
  calcSeismic.FErdbebenVerfahren = seismic.FSourceOfDLSValuesEU;
  calcSeismic.FIsVerschiebungBenutzerdefiniert =
      seismic.FSourceOfDLSValuesEU == catalogue::TErdbebenVerfahrenType::evtCustom;
  calcSeismic.FDLSZugkraft = seismic.FDLSTensionEU.GetValueIn(TLengthUnit::lu_mm);
  calcSeismic.FDLSQuerkraft = seismic.FDLSShearEU.GetValueIn(TLengthUnit::lu_mm);

  const TMaterial& material = aPosition.Material();
  aCalcParameter.FInst.FBohrlochType = BohrlochTypeOf(material.FACI_ConcreteCondition);
  aCalcParameter.FInst.FDrillingKind = catalogue::TBohrverfahrenType::bvtHammerbohren;
  aCalcParameter.FInst.FInstallDirection = catalogue::TAnchorInstallDirection::aid_Down;

  TCalcParameterConcrete& concrete = aCalcParameter.FConcrete;
  concrete.FTyp =
      material.FIsCracked ? catalogue::TBetonType::btGerissen : catalogue::TBetonType::btUngerissen;
  concrete.FFestigkeitsklasse = material.FEC_CompressiveStrength;
  concrete.FWuerfelZylinderGroesse = catalogue::TWuerfelZylinderType::wzt150_150_150;
  concrete.FEcm = material.GetEcm(aPosition.FDesignMethod, aPosition.FUnitSystem);
  concrete.FEs = material.GetEs(aPosition.FUnitSystem);
  concrete.FFck = material.Getfck();
  concrete.FFck_cube = material.Getfck_cube();

  TCalcParameterReinforcement& reinforcement = aCalcParameter.FReinforcement;
  reinforcement.FAreaReinforcement = material.FConcreteReinforcement;
  reinforcement.FEdgeReinforcement = material.FEdgeReinforcement;
  reinforcement.FSuppReinforcement = catalogue::TZusatzbewehrungType::zbt_None;
  reinforcement.FReinforcementSplitting = material.FIsReinforcementSplitting;
}

void TAnchorResultConverter::Convert_TR029(TCalcParameterTR029* aCalcParameter) const {
  const TAnchorPosition* position = Position();
  if (aCalcParameter == nullptr || position == nullptr) return;
  ConvertCommon(*position, *aCalcParameter);
  ConvertBetonEC(*position, *aCalcParameter);
  const TTemperatureUnit temperatureUnit = CalcTemperatureUnit(position->FUnitSystem);
  aCalcParameter->FShortTimeTemperature =
      position->Material().FMaxShortTermTemperature.GetValueIn(temperatureUnit);
  aCalcParameter->FLongTimeTemperature =
      position->Material().FMaxLongTermTermparature.GetValueIn(temperatureUnit);
}

}  // namespace core
