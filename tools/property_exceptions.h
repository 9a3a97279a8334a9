// Where ACI 318 itself lets the compared values of two related designs differ: each exception by its
// name (the clause it stands on), and the test that its cause acts in the two designs and its bound holds.
// Utilisations in percent, forces in the calculation's units. Any thread.
#pragma once

#include <string>
#include <vector>

#include "tools/proof_values.h"
#include "tools/property_design.h"

namespace tools::property_check {

// Uncracked concrete brings the splitting factor: ψcp,N < 1 where c_a,min < c_ac (318-14 17.4.2.7,
// 318-08/11 D.5.2.7; bonded anchors ψcp,Na, 17.4.5.5 and D.5.5.5). A breakout, bond or pry-out strength
// in uncracked concrete may therefore fall below the cracked one, by that factor and no further (every
// other factor rises: SplittingFactorExplains).
const char* const cSplittingFactor =
    "uncracked concrete: splitting factor psi_cp,N < 1 (318-14 17.4.2.7, 17.4.5.5; 318-08/11 D.5.2.7, "
    "D.5.5.5; the 2008 rules' psi_p,Na)";

// The interaction of tension and shear is waived while one ratio is at most 0.2 (318-14 17.6.1, 17.6.2;
// 318-08/11 D.7.1, D.7.2): a ratio crossing 0.2 switches the trilinear check on or off. Taken only where
// both ratios move little (or as an excused shear proof does) and each design's interaction is the one its
// own ratios give.
const char* const cTwentyPercentRule =
    "interaction: a ratio crosses 0.2 (318-14 17.6.1, 17.6.2; 318-08/11 D.7.1, D.7.2)";

// In a member with three or more edges closer than 1.5 h_ef, the breakout takes h'_ef from the farthest of
// them (318-14 17.4.2.3; 318-08/11 D.5.2.3): an edge moved away lengthens h'_ef, and A_Nco and ψ_ed,N change
// with it, so the strength may fall by a little where N_b gains less than the areas lose: no more than
// √(h'_ef/h'_ef,better) times the ratio of ψed,N (NarrowMemberExplains).
const char* const cNarrowMember =
    "narrow member: h'_ef follows the farthest edge within 1.5 h_ef (318-14 17.4.2.3; 318-08/11 D.5.2.3)";

// The same rule read the other way: an edge moved beyond 1.5 h_ef no longer counts among the edges that
// form c_a,max, and h'_ef is taken from the farthest of those left, so the breakout (and the pry-out
// that takes it) loses strength and the search goes deeper, or finds no depth at all while h'_ef stays
// bound to the near edges. Taken only where the base's governing proof, or a ratio of its governing
// interaction, is such a proof with h'_ef below the design's h_ef, and the better position's proof of
// that kind governs it with a smaller h'_ef (NarrowMemberEdgeLeaves).
const char* const cNarrowMemberEdgeLeaves =
    "narrow member: an edge beyond 1.5 h_ef leaves c_a,max and h'_ef falls (318-14 17.4.2.3; 318-08/11 "
    "D.5.2.3)";

// The bonded anchor's c_ac and c_Na that grow with f'c: a fall of at most 5 % and 1 %
// (WiderSplittingDistance, WiderBondArea).
const char* const cWiderSplittingDistance =
    "bonded anchors in uncracked concrete: c_ac of the product evaluation grows with f'c through tau_uncr "
    "(splitting factor 318-14 17.4.5.5; 318-11 D.5.5.5; the 2008 rules' psi_p,Na)";

const char* const cWiderBondArea =
    "bonded anchors: c_Na grows with f'c through tau_uncr (318-14 17.4.5.1; 318-11 D.5.5.1; the 2008 rules' "
    "s_Na)";

// No exception excuses the concrete shear proofs of slotted anchors: an anchor released in one direction
// is, for the other component, an anchor like any other (R17.5.2.1), and its share reaches the proofs.
// The required distance of a hole to the plate edge is a multiple of the clearance hole, which the
// catalogue gives rounded in each unit system (5/8 in = 15.875 mm, stored as 15.88 mm): a plate sized to
// the minimum in one system lies a few hundredths of a millimetre below it in the other.
const char* const cPlateEdgeAtTheMinimum =
    "units: a plate edge distance at its minimum, with the clearance hole the catalogue rounds in each unit "
    "system";

// Bonded anchors act as one group where their influence areas of side 2 c_Na overlap; c_Na = 10 d_a
// √(τ_uncr / 1100) in psi but √(τ_uncr / 7.6) in MPa (318-14 17.4.5.1, 318-11 D.5.5.1), with the
// catalogue's τ rounded in each system: a spacing at 2 c_Na joins the group in one system only.
const char* const cBondGroupAtTheCriticalSpacing =
    "units: bonded anchors at a spacing of 2 c_Na, which the rounded SI constant of c_Na puts on either side "
    "(318-14 17.4.5.1; 318-11 D.5.5.1)";

// The group pry-out is the group of the anchors whose cones of side 3 h_ef overlap (318-14 17.5.3; 318-08/11
// D.6.3); the catalogue gives each depth rounded in each unit system (3.75 in = 95.25 mm, stored as
// 94.85 mm): anchors at a spacing of 3 h_ef form one group in one system only.
const char* const cConeGroupAtTheSpacing =
    "units: anchors at a spacing of 3 h_ef, which the depths rounded in each unit system put on either side "
    "(318-14 17.5.3; 318-08/11 D.6.3)";

// Which anchors a concrete shear proof takes changes where a share is born or turns: an anchor loaded
// towards the edge by its first lbf joins the group that breaks out towards it with its cone, its c_a2
// and its place in e'_V (17.5.2.5), and an anchor's first lbf puts it into the pry-out group the code
// forms of the anchors that carry shear, its eccentricity and edge factors at once (17.5.3.1(b),
// 17.4.2.4): the code's own construction moves at a stroke there. Taken only where every fault of the
// pair is an edge breakout or group pry-out proof and both designs hold to the shear reference
// (tools/shear_reference_check.h: never below it, above it by 10 % only under a named, bounded reading),
// so that the engine's move is the reference's, to that band.
const char* const cEdgeSetsChange =
    "concrete shear: a share born or turned changes the anchors the code's proofs take (17.5.2.5, "
    "R17.5.2.1, 17.5.3.1(b)); both designs held to the shear reference";

// The 20 % rule and the other named exceptions decide the verdict of a design close to the limit: taken
// only where every proof moved little or within its own exception's bound.
const char* const cVerdictAtTheLimit = "verdict of a design at the limit";

// Uncracked concrete raises every factor of a concrete tension or pry-out strength (ψc,N, ψc,P, τ_uncr)
// but the splitting factor: the strength may fall by that factor and no further.
bool SplittingFactorExplains(const TProof& aBase, const TProof& aBetter);

bool SplittingFactorActs(const TProof& aProof);

// Where the splitting factor makes other anchors govern (a single anchor near an edge, c_a,min < c_ac,
// in place of the group that governs in cracked concrete), the better position's proof of those anchors
// has no counterpart among the base's governing proofs. Under the same anchor forces it is bounded all the
// same: its strength is at least ψcp,N of the cracked strength of the same anchors, whose utilisation is
// at most the base's governing one, so η_better ≤ η_base / ψcp,N.
bool SplittingFactorExplainsOtherAnchors(const TProof& aBase, const TProof& aBetter);

// h'_ef of a narrow member: A_Nc/A_Nc0·N_b falls no more than √(h'_ef/h'_ef,better) as h'_ef grows (the
// area of the union of the squares of side 3 h'_ef grows with it), ψed,N by its own ratio, and ψec,N and
// ψcp,N only rise.
bool NarrowMemberExplains(const TProof& aBase, const TProof& aBetter);

// A bonded anchor's c_Na = 10·d_a·√(τ_uncr/1100) grows with the strength-adjusted τ_uncr; where τ_uncr
// gains more than τ_cr, A_Na/A_Na0 and ψed,Na fall more than N_ba rises. Bounded by what the wider c_Na
// can take: N_ba grows as τ, A_Na only grows while A_Na0 = (2 c_Na)² grows as c_Na², ψed,Na and the
// splitting factor fall by their own ratios, so the strength keeps (τ_better/τ)·(c_Na/c_Na,better)² times
// those ratios. The pry-out of a bonded anchor takes the smaller of N_a and N_cb (which rises with √f'c),
// and so follows N_a.
bool WiderBondArea(const TProof& aBase, const TProof& aBetter);

// In uncracked concrete a bonded anchor's c_ac = h_ef·(τ_uncr/1160)^0.4·(3.1 − 0.7·h/h_ef) (the product
// evaluation's formula, which the library takes) grows with the strength-adjusted τ_uncr, and the
// splitting factor max(c_a,min, c_Na)/c_ac falls; where c_Na is held at its bound (3·h_ef under the 2008
// rules) or grows less, the bond strength can fall a little: no more than 5 %.
bool WiderSplittingDistance(const TProof& aBase, const TProof& aBetter);

std::string TensionMembershipDeepens(const TDesign& aBase, const TDesign& aBetter);

// The deeper embedment (or the failure at every depth) that cNarrowMemberEdgeLeaves explains: h'_ef is
// read from the proofs, the breakout's "Fh_ef_" and the pry-out's "Fh_ef", in the calculation's length
// unit, the design's h_ef in millimetres. The better position's proof of the same kind must govern it too.
std::string NarrowMemberEdgeLeaves(const TDesign& aBase, const TDesign& aBetter);

// The interaction in percent as ACI 318 forms it from its two ratios: the trilinear form where both exceed
// 20 % (318-14 17.6.3, 318-08/11 D.7.3), none otherwise (the governing ratio stands alone).
bool InteractionFollowsRatios(const TProof* aProof);

bool CrossesTwentyPercent(const TProof* aFirst, const TProof* aSecond);

// An interaction's shear ratio that is, in each design, the utilisation of one and the same shear proof
// (aFirst in the first, aSecond in the second). That proof moved within its own allowance for the added
// shear; the ratio may take the same allowance, and no more.
bool SameProofBoth(const std::vector<std::pair<double, double>>& aMoved, double aFirst, double aSecond);

// cBondGroupAtTheCriticalSpacing: a bond group (or the bond part of a bonded group's pry-out) whose
// anchors or area differ in the other unit system, held to the units' own tolerance aTolerance (a fraction)
// in what the rounding can change and to size in what the membership changes: two of the anchors stand
// between the two designs' 2 c_Na (1e-6 relative), N_ba (τ π d h_ef) agrees within aTolerance, A_Na moves by
// no more than the squares A_Na0 of the anchors not in both lists and aTolerance, and a bond proof's N_ua by
// no more than aTolerance and those anchors' tension. aLength and aForce: the factors from the first design's
// calculation units to the second's.
bool BondGroupAtTheCriticalSpacing(const TProof& aFirst, const TProof& aSecond,
                                   const TCombination& aFirstForces, const TCombination& aSecondForces,
                                   double aLength, double aForce, double aTolerance);

// cNarrowMemberEdgeLeaves at one depth: an edge of a member with four edges within 1.5 h_ef gone or moved
// beyond it leaves three, and h'_ef = max(c_a,max/1.5, s/3) is taken from the nearer ones, so it falls. At
// the smaller depth N_b falls as h'_ef^1.5; A_Nc/A_Nc0 does not fall (each side of the area is the smaller
// of 1.5 h'_ef and its edge distance, so the area shrinks no faster than A_Nc0 = 9 h'_ef², and the edge
// gone only widens it), ψed,N only rises, and ψcp,N may fall with 1.5 h'_ef: the strength keeps
// (h'_ef,better/h'_ef)^1.5 times the ratio of ψcp,N of the base's, no less.
bool NarrowMemberEdgeGone(const TProof& aBase, const TProof& aBetter);

// cConeGroupAtTheSpacing: a group pry-out of other anchors in the other unit system, held to the units'
// tolerance aTolerance (a fraction) in what the rounding changes and to size in what the membership
// changes: two anchors stand between the two designs' 3 h_ef (1e-6 relative), N_b agrees within
// aTolerance, A_Nc (and a bonded group's A_Na) moves by no more than the squares of the anchors in one
// group only and aTolerance, and V_ua by no more than aTolerance and those anchors' shears. aLength and
// aForce: the factors from the first design's calculation units to the second's.
bool ConeGroupAtTheSpacing(const TProof& aFirst, const TProof& aSecond, const TCombination& aFirstForces,
                           const TCombination& aSecondForces, double aLength, double aForce,
                           double aTolerance);

}  // namespace tools::property_check
