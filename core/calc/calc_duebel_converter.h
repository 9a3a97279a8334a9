// Fills a calculation anchor from a catalogue anchor just before a library call. The catalogue anchor
// is only read (the calculation thread may call these while the interface thread reads the same
// catalogue); a null catalogue anchor, or an ACI 318 anchor without a current data record, leaves the
// values the calculation anchor has. Values keep the units of the catalogue anchor's current record
// (calc_duebel_aci318.h), which the data module keeps in the unit system of the calculation.
// Nothing here throws.
#pragma once

#include "catalogue/duebel_types.h"

namespace catalogue {
class TCustomDuebel;
class TCustomDuebel_ACI318;
class TDuebel_ACI318_Mechanical;
class TDuebel_ACI318_Adhesive;
}  // namespace catalogue

namespace core {

class TCustomCalcAnchor;
class TCalcDuebelForces;
class TCustomCalcDuebelACI318;
class TCalcDuebelACI318_Mechanic;
class TCalcDuebelACI318_Adhesive;

// The common part: installation types, bonded or not, the family's load transfer (None for an anchor
// without family).
void FillCalcAnchor(TCustomCalcAnchor& aCalcAnchor, const catalogue::TCustomDuebel* aDuebel);
// The common part and the core diameter.
void FillCalcAnchorForces(TCalcDuebelForces& aCalcAnchor, const catalogue::TCustomDuebel* aDuebel);
// The common part and the ACI 318 values of the anchor and of its current data record.
void FillCalcAnchorACI318(TCustomCalcDuebelACI318& aCalcAnchor,
                          const catalogue::TCustomDuebel_ACI318* aDuebel);
void FillCalcAnchorACI318Mechanic(TCalcDuebelACI318_Mechanic& aCalcAnchor,
                                  const catalogue::TDuebel_ACI318_Mechanical* aDuebel);
// Also chooses the φ, κ and bond strengths for the inspection and concrete condition and the
// temperature range for the long-term and short-term temperatures (°F imperial, °C metric: the unit
// system of the calculation, which must be the anchor's). Without a fitting range k_sust, Tau_cr and
// Tau_uncr stay as they were (0 for a new anchor). In cracked concrete a range without an uncracked
// bond strength gives Tau_uncr 1000 psi (imperial) or 6.89476 N/mm² (metric, the same stress).
void FillCalcAnchorACI318Adhesive(TCalcDuebelACI318_Adhesive& aCalcAnchor,
                                  const catalogue::TDuebel_ACI318_Adhesive* aDuebel,
                                  catalogue::TUnitSystem aUnitSystem, bool aCracked,
                                  double aLongTermTemperature, double aShortTermTemperature,
                                  catalogue::TACI_ConcreteCondition aConcreteCondition,
                                  catalogue::TACI_Inspection aInspection);

}  // namespace core
