// The ACI 318 parameters: loads, material and proof switches on top of the common geometry, one class
// per edition (the class alone tells the edition and so the library entry). Temperatures in °C
// (metric) or °F (imperial); f'c carries its own stress unit.
#pragma once

#include "catalogue/duebel_types.h"
#include "core/calc/calc_parameter.h"
#include "foundation/custom_value.h"
#include "persistence/quantity_descriptions.h"

namespace core {

class TCalcParameterLoads {
 public:
  virtual ~TCalcParameterLoads() = default;

  catalogue::TAmerica_LoadFactors FLoadFactors = catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2;
  catalogue::TACI_SeismicCategory FACI_SeismicCategory = catalogue::TACI_SeismicCategory::scA;
  bool FBuiltUpGroutPads = false;
  bool FSustainedLoad = false;
  catalogue::TACI_SeismicTensionType FSeismicTensionType = catalogue::TACI_SeismicTensionType::stb;
  catalogue::TACI_SeismicShearType FSeismicShearType = catalogue::TACI_SeismicShearType::ssb;
  double FOmega = 2.5;  // overstrength factor

  catalogue::TAmerica_LoadFactors LoadFactor() const { return FLoadFactors; }
  void SetLoadFactor(catalogue::TAmerica_LoadFactors aValue) { FLoadFactors = aValue; }
  catalogue::TACI_SeismicCategory ACI_SeismicCategory() const { return FACI_SeismicCategory; }
  void SetACI_SeismicCategory(catalogue::TACI_SeismicCategory aValue) { FACI_SeismicCategory = aValue; }
  bool BuiltUpGroutPads() const { return FBuiltUpGroutPads; }
  void SetBuiltUpGroutPads(bool aValue) { FBuiltUpGroutPads = aValue; }
  bool SustainedLoad() const { return FSustainedLoad; }
  void SetSustainedLoad(bool aValue) { FSustainedLoad = aValue; }
  catalogue::TACI_SeismicTensionType SeismicTensionType() const { return FSeismicTensionType; }
  void SetSeismicTensionType(catalogue::TACI_SeismicTensionType aValue) { FSeismicTensionType = aValue; }
  catalogue::TACI_SeismicShearType SeismicShearType() const { return FSeismicShearType; }
  void SetSeismicShearType(catalogue::TACI_SeismicShearType aValue) { FSeismicShearType = aValue; }
  double Omega() const { return FOmega; }
  void SetOmega(double aValue) { FOmega = aValue; }

  DV_CLASS(TCalcParameterLoads, void, "CalcParameterACI318")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterLoads>& c);
};

class TCalcParameterMaterial {
 public:
  virtual ~TCalcParameterMaterial() = default;

  bool FCracked = true;
  // f'c in its own unit; its change handler is not part of the document.
  foundation::TStressValueRecord FCompressiveStrength{2500.0, foundation::TStressUnit::su_psi};
  bool FReinforcementTension = false;
  catalogue::TACI_Inspection FInspection = catalogue::TACI_Inspection::inContinuous;
  catalogue::TACI_ConcreteCondition FConcreteCondition = catalogue::TACI_ConcreteCondition::ccDry;
  catalogue::TAnchorInstallDirection FInstallDirection = catalogue::TAnchorInstallDirection::aid_Down;
  // Edge reinforcement of a No. 4 bar or larger between anchor and edge (ψ_c,V 1.2 in cracked concrete),
  // enclosed by stirrups (1.4). It earns the factor, not Condition A.
  bool FReinforcementShear = false;
  bool FReinforcementShearStirrups = false;
  bool FReinforcementSplitting = false;
  double FLambda = 0;  // light-weight concrete factor
  catalogue::TACI_ConcreteType FConcreteType = catalogue::TACI_ConcreteType::Normalbeton;
  // Supplementary reinforcement that ties the potential edge breakout prism into the member: Condition A
  // of the concrete shear φ. Absent from older documents, which therefore read as Condition B.
  bool FSupplementaryReinforcementShear = false;

  bool IsLightWeightConcrete() const {
    return FConcreteType == catalogue::TACI_ConcreteType::Sand_lightweightConcrete ||
           FConcreteType == catalogue::TACI_ConcreteType::All_lightweightConcrete;
  }

  DV_CLASS(TCalcParameterMaterial, void, "CalcParameterACI318")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterMaterial>& c);
};

class TCalcParameterProofs {
 public:
  virtual ~TCalcParameterProofs() = default;

  bool FDoNotEvaluateConcreteShear = false;
  bool FDoNotEvaluateConcreteTension = false;

  DV_CLASS(TCalcParameterProofs, void, "CalcParameterACI318")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterProofs>& c);
};

class TCustomCalcParameterACI318 : public TCustomCalcParameter {
 public:
  TCalcParameterLoads FLoads;
  TCalcParameterMaterial FMaterial;
  TCalcParameterProofs FProofs;
  double FShortTimeTemperature = 0;  // largest short-term concrete temperature
  double FLongTimeTemperature = 0;   // largest long-term concrete temperature

  DV_CLASS(TCustomCalcParameterACI318, TCustomCalcParameter, "CalcParameterACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomCalcParameterACI318>& c);
};

class TCalcParameterACI318_08 : public TCustomCalcParameterACI318 {
 public:
  DV_CLASS(TCalcParameterACI318_08, TCustomCalcParameterACI318, "CalcParameterACI318")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterACI318_08>&) {}
};

class TCalcParameterACI318_11 : public TCustomCalcParameterACI318 {
 public:
  DV_CLASS(TCalcParameterACI318_11, TCustomCalcParameterACI318, "CalcParameterACI318")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterACI318_11>&) {}
};

class TCalcParameterACI318_14 : public TCustomCalcParameterACI318 {
 public:
  DV_CLASS(TCalcParameterACI318_14, TCustomCalcParameterACI318, "CalcParameterACI318")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterACI318_14>&) {}
};

// 0, 1, 2 for the edition classes 08, 11, 14; -1 for any other parameter class.
int EditionIndex(const TCustomCalcParameterACI318& aParameter);

}  // namespace core
