// What a design in Seismic Design Category C to F still depends on: whether the proofs show that the
// steel of a ductile element governs (ACI 318-08 D.3.3.4, 318-11 D.3.3.4.3 (a), 318-14 17.2.3.4.3 (a)),
// and where it does not, the verdict that says the condition the design holds under. The local check's
// warnings and the verdicts of the window's list, the report and dovetta-calc all come from here.
// Threads: any; reads the result only. Texts in the language of the calling thread.
#pragma once

#include <string>

#include "catalogue/duebel_types.h"

namespace core {

// The seismic factor the program applies to the strengths (ACI 318-08 D.3.3.3, 318-11 D.3.3.4.4,
// 318-14 17.2.3.4.4) and the factor of the design with reduced strengths (318-08 D.3.3.6).
inline constexpr double cSeismicFactor = 0.75;
inline constexpr double cReducedStrengthFactor = 0.4;

class TAnchorPosition;
class TCustomNachweis;
class TDuebelResult;

struct TSeismicCondition {
  int FEdition = -1;  // 0: ACI 318-08, 1: 318-11, 2: 318-14; -1: no seismic design (category A, B)
  bool FConcreteTension = false;  // a concrete or bond proof governs the tension of a combination
  bool FConcreteShear = false;    // 318-08 only: a concrete proof governs the shear
  bool FBrittleSteel = false;     // the anchor's steel is brittle and it carries load
  // 318-11 and 318-14: the design has shear, which holds only under one of the shear options of
  // D.3.3.5.3 or 17.2.3.5.3 (a) to (c); no proof can show any of them, so none strikes the condition.
  bool FShear = false;
  // 318-08 D.3.3.6: the largest utilisation in percent of the seismic combinations with every design
  // strength taken 0.4 times (the interaction formed again from the reduced β_N and β_V); NaN where
  // a proof has no design strength, and for the other editions, which have no such option.
  double FUtilisationAtReducedStrength = 0;
  // Ductile steel does not govern: the design holds only under a condition the engineer must show.
  bool NoDuctileSteel() const {
    return FEdition >= 0 && (FConcreteTension || FConcreteShear || FBrittleSteel);
  }
  // The design holds only under a condition the engineer must still show (ductile steel does not
  // govern, or the shear of a 318-11 or 318-14 design).
  bool IsConditional() const { return NoDuctileSteel() || (FEdition >= 0 && FShear); }
};

// The condition of an anchor result designed to aEdition (0, 1, 2 as above; anything else: none) in
// aCategory.
TSeismicCondition SeismicConditionOf(int aEdition, catalogue::TACI_SeismicCategory aCategory,
                                     const TDuebelResult& aResult);

// The same for a result of aPosition, with the position's edition (none unless designed to ACI 318).
TSeismicCondition SeismicConditionOf(const TAnchorPosition& aPosition, const TDuebelResult& aResult);

// The verdict of a verified anchor whose design holds only under its seismic condition, in the current
// language ("Anchor verified only if the attachment yields …"), naming every condition: the tension's
// and, in 318-11 and 318-14, the shear's; empty when the verdict is unconditional (no seismic design, or
// ductile steel governs a design without shear, or in 318-08 the whole anchorage).
std::string SeismicVerdictText(const TSeismicCondition& aCondition);

// Whether a proof is the steel failure in tension of an ACI 318 anchor.
bool IsSteelFailureTension(const TCustomNachweis& aProof);

}  // namespace core
