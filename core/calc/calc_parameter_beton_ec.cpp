/*
 * Registers the fields of the European concrete parameters with the persistence class builder and
 * looks up one concrete strength. The descriptions nest: TCalcParameterBetonEC enters its loading,
 * installation, reinforcement and concrete parts as whole fields, and the loading part does the
 * same with seismic, fire and fatigue. Rbn is the only calculation here, and its value is not
 * registered as a field.
 */
#include "core/calc/calc_parameter_beton_ec.h"

namespace core {

void TCalcParameterSeismic::DvDescribe(persistence::TClassBuilder<TCalcParameterSeismic>& c) {
  c.Field(DV_FIELD(FLeistungskategorie));
  c.Field(DV_FIELD(FDLSZugkraft));
  c.Field(DV_FIELD(FDLSQuerkraft));
  c.Field(DV_FIELD(FErdbebenVerfahren));
  c.Field(DV_FIELD(FIsSeismic));
  c.Field(DV_FIELD(FLastanteilKleiner20Prozent));
  c.Field(DV_FIELD(FIsVerschiebungBenutzerdefiniert));
  c.Field(DV_FIELD(FLastermittlungsart));
}

void TCalcParameterFire::DvDescribe(persistence::TClassBuilder<TCalcParameterFire>& c) {
  c.Field(DV_FIELD(FFeuerwiderstandsklasse));
  c.Field(DV_FIELD(FIsFire));
  c.Field(DV_FIELD(FFeuerart));
}

void TCalcParameterFatique::DvDescribe(persistence::TClassBuilder<TCalcParameterFatique>& c) {
  c.Field(DV_FIELD(FDynamicType));
  c.Field(DV_FIELD(FIsFatique));
}

void TCalcParameterBelastung::DvDescribe(persistence::TClassBuilder<TCalcParameterBelastung>& c) {
  c.Field(DV_FIELD(FSeismic));
  c.Field(DV_FIELD(FFire));
  c.Field(DV_FIELD(FFatique));
}

void TCalcParameterConcrete::DvDescribe(persistence::TClassBuilder<TCalcParameterConcrete>& c) {
  c.Field(DV_FIELD(FEs));
  c.Field(DV_FIELD(FEcm));
  c.Field(DV_FIELD(FTyp));
  c.Field(DV_FIELD(FFestigkeitsklasse));
  c.Field(DV_FIELD(FWuerfelZylinderGroesse));
  c.Field(DV_FIELD(FFck));
  c.Field(DV_FIELD(FFck_cube));
}

// Depends on the strength class alone; FFck and FFck_cube have no influence. B25 gives 18.5, for
// example, while a newly built object still has msc_Custom and gives 0.
double TCalcParameterConcrete::Rbn() const {
  using catalogue::TMemberStrengthClassType;
  switch (FFestigkeitsklasse) {
    case TMemberStrengthClassType::B15:
      return 11;
    case TMemberStrengthClassType::B20:
      return 15;
    case TMemberStrengthClassType::B25:
      return 18.5;
    case TMemberStrengthClassType::B30:
      return 22;
    case TMemberStrengthClassType::B35:
      return 25.5;
    case TMemberStrengthClassType::B40:
      return 29;
    case TMemberStrengthClassType::B45:
      return 32;
    case TMemberStrengthClassType::B50:
      return 36;
    case TMemberStrengthClassType::B55:
      return 39.5;
    case TMemberStrengthClassType::B60:
      return 43;
    // Zero means that the class has no table value, so a caller must test for it before dividing
    // by the result.
    default:
      return 0;
  }
}

void TCalcParameterBetonEC::DvDescribe(persistence::TClassBuilder<TCalcParameterBetonEC>& c) {
  c.Field(DV_FIELD(FBelastung));
  c.Field(DV_FIELD(FInst));
  c.Field(DV_FIELD(FReinforcement));
  c.Field(DV_FIELD(FConcrete));
}

}  // namespace core
