// How the ACI 318 proof routines finish a proof: the utilisation from demand and design strength, and
// the failure of a proof whose design strength is missing (zero or undefined: absent catalogue values,
// a critical edge distance of 0). Units as the proof's; eta in percent. Nothing throws.
#pragma once

#include <string>
#include <vector>

#include "calc_aci318/anchor_design_formulas.h"
#include "core/calc/custom_calc_nachweise.h"
#include "core/calc/duebel_plausibility.h"

namespace calc_aci318 {

// The tolerance of the demand of every proof routine (kN or lbf).
inline constexpr double cDemandTolerance = 0.000001;

// The message of a proof that fails for want of a design strength; aShortName is the proof's symbol.
std::string MissingCapacityMessage(const std::string& aShortName);

// The note beside a pull-out proof left out because the approval gives no pull-out strength.
inline constexpr const char* cPulloutDoesNotGovern =
    "Pull-out does not govern: the approval of the anchor gives no pull-out strength, so no pull-out "
    "proof is made.";

// Sets eta and NachweisGefuehrt of aProof for the demand against the design strength (Capacity set as
// given). A demand at or below cDemandTolerance leaves the proof not performed with eta 0. A positive
// demand against a zero, negative or undefined strength fails: performed, eta +infinity, and the
// message appended to aMessages when given. Returns the outcome.
TProofOutcome FinishProof(core::TCustomNachweis& aProof, double aDemand, double aCapacity,
                          std::vector<std::string>* aMessages = nullptr);

// The message of a proof that fails because its utilisation is no finite number (an overflowing or an
// undefined ratio of demand to design strength); aShortName is the proof's symbol.
std::string UndefinedUtilisationMessage(const std::string& aShortName);

// One warning per proof of aProofs that failed for want of a design strength (performed, eta +infinity
// or not a number, no positive capacity), or whose utilisation is no finite number against a positive
// strength, added to aMessages unless the same text stands already; a utilisation that is not a number
// becomes +infinity, performed, so that it fails like the others. The calculators call it after each
// combination so that the anchor result says why it fails. Interaction proofs get no message (they have
// no strength of their own and the proofs they combine speak for them).
void AddMissingCapacityMessages(const core::TNachweisList& aProofs, core::TDuebelPlausibilityList& aMessages);

// The governing proof of aProofs (observed, any owner): a copy of the one with the highest utilisation
// (TNachweisComparer, the last of a stable ascending sort) appended to aTarget; nothing when empty.
void AppendGoverningCopy(const std::vector<core::TCustomNachweis*>& aProofs, core::TNachweisList& aTarget);

}  // namespace calc_aci318
