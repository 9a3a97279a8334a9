/*
 * Registers the fields of the attached profile and of the forces parameters with the persistence
 * class builder, the profile going in as one nested field.
 */
#include "core/calc/calc_parameter_forces.h"

namespace core {

void TCalcParameterProfil::DvDescribe(persistence::TClassBuilder<TCalcParameterProfil>& c) {
  c.Field(DV_FIELD(FAngle));
  c.Field(DV_FIELD(FIsVisible));
  c.Field(DV_FIELD(FOutlineList));
}

void TCalcParameterForces::DvDescribe(persistence::TClassBuilder<TCalcParameterForces>& c) {
  c.Field(DV_FIELD(FProfile));
  c.Field(DV_FIELD(FEs));
  c.Field(DV_FIELD(FEcm));
  c.Field(DV_FIELD(FAbweichungQuerkraftUnguenstigsteDuebel));
  c.Field(DV_FIELD(FDuebelCanDruck));
}

}  // namespace core
