// The concrete material of a position: strength class (ACI 318 and European), cracking, reinforcement,
// service temperatures, inspection, condition and installation direction, with the moduli and strengths
// the checks read. Interface thread only.
#pragma once

#include "catalogue/duebel_types.h"
#include "core/app/model/custom_parameter.h"
#include "foundation/quantity_values.h"
#include "persistence/quantity_descriptions.h"

namespace core {

class TMaterial : public TCustomParameter {
 public:
  catalogue::TACI_ConcreteCompressiveStrength FACI_CompressiveStrength{};
  catalogue::TMemberStrengthClassType FEC_CompressiveStrength{};
  bool FIsCracked = false;
  bool FIsReinforcementTension = false;
  bool FIsReinforcementShear = false;
  bool FIsReinforcementShearStirrups = false;
  bool FIsReinforcementSplitting = false;
  foundation::TTemperatureValue FMaxShortTermTemperature;
  foundation::TTemperatureValue FMaxLongTermTermparature;  // property MaxLongTermTemperature
  catalogue::TACI_Inspection FACI_Inspection{};
  catalogue::TACI_ConcreteCondition FACI_ConcreteCondition{};
  catalogue::TAnchorInstallDirection FInstallDirection{};
  catalogue::TFlaechenbewehrungType FConcreteReinforcement{};
  catalogue::TRandbewehrungType FEdgeReinforcement{};
  bool FDoNotEvaluateConcreteTension = false;
  bool FDoNotEvaluateConcreteShear = false;

  // ccs2500, C20_25, uncracked, no reinforcement, 43 °C short-term and 20 °C long-term, periodic
  // inspection, dry concrete, installed downwards, normal surface and no edge reinforcement.
  void Init() override;

  foundation::TTemperatureValue& MaxLongTermTemperature() { return FMaxLongTermTermparature; }

  // Modulus of elasticity of the concrete. For an ACI 318 current position of the data module,
  // 57000 √f′c in psi (f′c from the ACI strength), in N/mm² when the current position is metric; for
  // any other design method (and without current position) the European modulus of the strength
  // class in N/mm². ECoreError for an ACI strength class that is none of its enumeration's values.
  double GetEcm() const;
  // Modulus of elasticity of steel, 210000 N/mm²: in N/mm² for a metric current position, else in psi.
  double GetEs() const;
  // The same for a position of that design method and unit system, without asking the data module
  // (what the calculation thread reads of its own copy of a position).
  double GetEcm(catalogue::TVerfahrenSelect aDesignMethod, catalogue::TUnitSystem aUnitSystem) const;
  double GetEs(catalogue::TUnitSystem aUnitSystem) const;
  // Characteristic cylinder and cube strength of the European class in N/mm² (20 and 25 for a class
  // that has none).
  double Getfck() const;
  double Getfck_cube() const;

  DV_CLASS(TMaterial, TCustomParameter, "ParameterMaterial")
  static void DvDescribe(persistence::TClassBuilder<TMaterial>& c) {
    c.Field(DV_FIELD(FACI_CompressiveStrength));
    c.Field(DV_FIELD(FEC_CompressiveStrength));
    c.Field(DV_FIELD(FIsCracked));
    c.Field(DV_FIELD(FIsReinforcementTension));
    c.Field(DV_FIELD(FIsReinforcementShear));
    c.Field(DV_FIELD(FIsReinforcementShearStirrups));
    c.Field(DV_FIELD(FIsReinforcementSplitting));
    c.Field(DV_FIELD(FMaxShortTermTemperature));
    c.Field(DV_FIELD(FMaxLongTermTermparature));
    c.Field(DV_FIELD(FACI_Inspection));
    c.Field(DV_FIELD(FACI_ConcreteCondition));
    c.Field(DV_FIELD(FInstallDirection));
    c.Field(DV_FIELD(FConcreteReinforcement));
    c.Field(DV_FIELD(FEdgeReinforcement));
    c.Field(DV_FIELD(FDoNotEvaluateConcreteTension));
    c.Field(DV_FIELD(FDoNotEvaluateConcreteShear));
  }
};

}  // namespace core
