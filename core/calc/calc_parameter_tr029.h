// The parameters of the European adhesive-anchor method (TR029): the European concrete parameters
// plus the concrete temperatures in °C. Kept for its document form; no library calculates it.
#pragma once

#include "core/calc/calc_parameter_beton_ec.h"

namespace core {

class TCalcParameterTR029 : public TCalcParameterBetonEC {
 public:
  double FShortTimeTemperature = 0;
  double FLongTimeTemperature = 0;

  DV_CLASS(TCalcParameterTR029, TCalcParameterBetonEC, "CalcParameterTR029")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterTR029>& c);
};

}  // namespace core
