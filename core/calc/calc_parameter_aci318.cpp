/*
 * Registers the fields of the ACI 318 parameter classes with the persistence class builder and
 * turns an edition class into an index. TCustomCalcParameterACI318 enters loads, material and
 * proofs as three nested fields, each described by its own class. The edition classes add no
 * fields, so their type is the only thing that sets them apart.
 */
#include "core/calc/calc_parameter_aci318.h"

namespace core {

void TCalcParameterLoads::DvDescribe(persistence::TClassBuilder<TCalcParameterLoads>& c) {
  c.Field(DV_FIELD(FLoadFactors));
  c.Field(DV_FIELD(FACI_SeismicCategory));
  c.Field(DV_FIELD(FBuiltUpGroutPads));
  c.Field(DV_FIELD(FSustainedLoad));
  c.Field(DV_FIELD(FSeismicTensionType));
  c.Field(DV_FIELD(FSeismicShearType));
  c.Field(DV_FIELD(FOmega));
}

void TCalcParameterMaterial::DvDescribe(persistence::TClassBuilder<TCalcParameterMaterial>& c) {
  c.Field(DV_FIELD(FCracked));
  c.Field(DV_FIELD(FCompressiveStrength));
  c.Field(DV_FIELD(FReinforcementTension));
  c.Field(DV_FIELD(FInspection));
  c.Field(DV_FIELD(FConcreteCondition));
  c.Field(DV_FIELD(FInstallDirection));
  c.Field(DV_FIELD(FReinforcementShear));
  c.Field(DV_FIELD(FReinforcementShearStirrups));
  c.Field(DV_FIELD(FReinforcementSplitting));
  c.Field(DV_FIELD(FLambda));
  c.Field(DV_FIELD(FConcreteType));
  c.Field(DV_FIELD(FSupplementaryReinforcementShear));
}

void TCalcParameterProofs::DvDescribe(persistence::TClassBuilder<TCalcParameterProofs>& c) {
  c.Field(DV_FIELD(FDoNotEvaluateConcreteShear));
  c.Field(DV_FIELD(FDoNotEvaluateConcreteTension));
}

void TCustomCalcParameterACI318::DvDescribe(persistence::TClassBuilder<TCustomCalcParameterACI318>& c) {
  c.Field(DV_FIELD(FLoads));
  c.Field(DV_FIELD(FMaterial));
  c.Field(DV_FIELD(FProofs));
  c.Field(DV_FIELD(FShortTimeTemperature));
  c.Field(DV_FIELD(FLongTimeTemperature));
}

// Casts to each sibling edition class in turn, so a TCalcParameterACI318_14 fails two casts and
// yields 2. A class derived from an edition would get that edition's index. Callers must rule out
// -1 before indexing with the result.
int EditionIndex(const TCustomCalcParameterACI318& aParameter) {
  if (dynamic_cast<const TCalcParameterACI318_08*>(&aParameter) != nullptr) return 0;
  if (dynamic_cast<const TCalcParameterACI318_11*>(&aParameter) != nullptr) return 1;
  if (dynamic_cast<const TCalcParameterACI318_14*>(&aParameter) != nullptr) return 2;
  return -1;
}

}  // namespace core
