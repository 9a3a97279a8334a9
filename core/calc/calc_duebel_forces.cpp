#include "core/calc/calc_duebel_forces.h"

namespace core {

void TCalcDuebelForces::DvDescribe(persistence::TClassBuilder<TCalcDuebelForces>& c) {
  c.Field(DV_FIELD(FCoreDiameter));
}

}  // namespace core
