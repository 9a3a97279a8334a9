// The calculation anchor of the resulting-forces library: the common anchor data and the core
// diameter (a length in the calculation's unit: mm metric, in imperial).
#pragma once

#include "core/calc/calc_duebel.h"

namespace core {

class TCalcDuebelForces : public TCustomCalcAnchor {
 public:
  double CoreDiameter() const { return FCoreDiameter; }
  void SetCoreDiameter(double aValue) { FCoreDiameter = aValue; }

  double FCoreDiameter = 0;

  DV_CLASS(TCalcDuebelForces, TCustomCalcAnchor, "CalcDuebelForces")
  static void DvDescribe(persistence::TClassBuilder<TCalcDuebelForces>& c);
};

}  // namespace core
