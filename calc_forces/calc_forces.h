// The forces driver (TCalcForces): runs the forces calculator over every load combination of one anchor
// result and turns its problem flags into Error entries of the result's plausibility list, each naming
// the numbers of the combinations it concerns (values of kind pvkNumber).
// Units: the documents' own. Nothing here throws except std::bad_alloc and the document errors of the
// entries; one thread at a time; nothing is kept between calls.
#pragma once

#include <string>
#include <string_view>

#include "calc_forces/freie_duebel_calc.h"
#include "core/calc/calc_duebel_forces.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"
#include "foundation/dovetta_error.h"

namespace calc_forces {

// The library's error: a document that is missing or cannot be read.
class ECalcForcesError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

// Texts of the entries for problems the message table has no row for (UTF-8, shown as they are).
inline constexpr std::string_view cTextZugSus = "The sustained-load tension forces could not be calculated.";
inline constexpr std::string_view cTextModuli =
    "The concrete modulus of elasticity is zero or invalid: the tension forces cannot be calculated.";
inline constexpr std::string_view cTextSchraubAnkerLimit =
    "The screw-anchor shear distribution stopped after 4096 larger anchor subsets without one that carries "
    "the shear.";

// A shear component that every anchor's slotted hole lets slide (%s: y or z, the direction of V_uy or
// V_uz); the program words it by its text id, a document gets this text.
inline constexpr std::string_view cTextSlottedShear =
    "The internal anchor forces cannot be calculated for the shear load: every anchor sits in a hole slotted "
    "along %s, so no anchor can take the shear along %s.";

// A torsion M_ux that the slotted holes leave without a lever arm (%s: the slotted anchors, "#1, #2"), for
// one slotted anchor and for several; the program words it by its text ids, a document gets this text.
inline constexpr std::string_view cTextSlottedTorsionOne =
    "The internal anchor forces cannot be calculated for the torsion moment M_ux: the slotted hole of anchor "
    "%s leaves the anchors that can take shear without a lever arm about the torsion centre.";
inline constexpr std::string_view cTextSlottedTorsion =
    "The internal anchor forces cannot be calculated for the torsion moment M_ux: the slotted holes of "
    "anchors %s leave the anchors that can take shear without a lever arm about the torsion centre.";
// The same for the torsion of a shear whose line of action misses the torsion centre.
inline constexpr std::string_view cTextSlottedEccentricityOne =
    "The internal anchor forces cannot be calculated for the eccentric shear load: the slotted hole of "
    "anchor "
    "%s leaves the anchors that can take shear without a lever arm about the torsion centre.";
inline constexpr std::string_view cTextSlottedEccentricity =
    "The internal anchor forces cannot be calculated for the eccentric shear load: the slotted holes of "
    "anchors %s leave the anchors that can take shear without a lever arm about the torsion centre.";

// The limits of the window's inputs, which hold for documents too (core::cMaxLoadMagnitude and
// core::cMaxLengthMagnitude): "A load of a combination lies beyond 1000000 kN (1000000 kNm for a moment)."
std::string LoadOutOfRangeText();
// A member corner lies an edge distance beyond an anchor, each within the limit: its own limit is twice it.
inline constexpr std::string_view cTextLengthOutOfRange =
    "A length or coordinate of the parameters lies beyond";
// The entry of a length beyond its limit, naming the document's key:
//   "A length or coordinate of the parameters lies beyond 1000000 mm: FGeometry.FMember.FThickness is 2000000
//   mm."
std::string LengthOutOfRangeText(std::string_view aKey, double aValueMM, double aLimitMM);
inline constexpr std::string_view cTextNoLoadCase =
    "A load combination holds no load case: it has no loads to distribute.";

class TCalcForces {
 public:
  // True when every combination was computed without a problem; false after adding the entries.
  bool Calc(const core::TCalcParameterForces& aCalcParameter, const core::TCalcDuebelForces& aCalcDuebel,
            core::TDuebelResult& aDuebelResult);

 private:
  TFreieDuebelCalc FFreieDuebelCalc;
};

}  // namespace calc_forces
