/*
 * Registers the two concrete temperatures that TCalcParameterTR029 adds to its base class.
 */
#include "core/calc/calc_parameter_tr029.h"

namespace core {

void TCalcParameterTR029::DvDescribe(persistence::TClassBuilder<TCalcParameterTR029>& c) {
  c.Field(DV_FIELD(FShortTimeTemperature));
  c.Field(DV_FIELD(FLongTimeTemperature));
}

}  // namespace core
