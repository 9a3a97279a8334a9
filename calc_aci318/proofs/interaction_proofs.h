// The tension-shear interaction proofs of the ACI 318 editions 2008, 2011 and 2014: one per load
// combination, holding the governing tension and shear utilisations β_N and β_V (percent) and the
// interaction utilisation. Their fields are those of the interaction base; they write no report lines.
// Nothing here raises. One thread at a time per object.
#pragma once

#include "core/calc/custom_calc_nachweise.h"

namespace calc_aci318 {

// The interaction proof of ordinary load combinations; type nwtInteraktion, kind nkInteraktion_ACI318.
class TInteraktionACI318 : public core::TCustomNachweisInteraktion {
 public:
  TInteraktionACI318();

  DV_CLASS(TInteraktionACI318, core::TCustomNachweisInteraktion, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TInteraktionACI318>&) {}
};

// The interaction proof of seismic load combinations: kind nkInteraktion_Seismic_ACI318, load type
// ltSeismic.
class TInteraktionSeismicACI318 : public TInteraktionACI318 {
 public:
  TInteraktionSeismicACI318();

  DV_CLASS(TInteraktionSeismicACI318, TInteraktionACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TInteraktionSeismicACI318>&) {}
};

}  // namespace calc_aci318
