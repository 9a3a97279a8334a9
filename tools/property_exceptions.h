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

// Not a threshold of ACI 318 but the program's own rule: while the anchor shears of one direction take
// both signs (torsion), each anchor is also checked alone for pry-out (its shear against its own cone),
// so that proof comes or goes with the first share of the other sign a small added shear makes. Held to
// the group pry-out of the design without it (AlternatingShearBounded).
const char* const cAlternatingShear =
    "pry-out of single anchors: the anchor shears of one direction take both signs in one design only (the "
    "program's check of each anchor alone under alternating shear; no threshold of ACI 318)";

// The group pry-out is the group of the anchors that resist shear (318-14 17.5.3; 318-08/11 D.6.3): an
// anchor's first share of shear adds it to the cone group, or joins two groups, and the group's
// strength changes with it. Taken only where the two designs' group proofs list other anchors, an anchor
// that makes the difference carries no more than the small change in either design, and the change of
// utilisation is that of the factors the membership changes (PryoutMembershipExplains).
const char* const cPryoutGroupMembership =
    "pry-out of the group: an anchor's first share of shear changes the group of the anchors that resist "
    "shear (318-14 17.5.3; 318-08/11 D.6.3)";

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

// The single-anchor pry-out the program adds while the anchor shears of one direction take both signs
// (its own rule, no threshold of ACI 318) appears where a small change makes a share change sign. It is
// bounded by the group the anchor belongs to: the anchor's shear is no more than the group's (the others
// keep their signs) and its cone is its share of the group's. The part of N_cp that governs the anchor
// bounds the group's too (N_cpg = min(N_cbg, N_ag) is at most each), so with ρ = A_Nc/A_Nc0 and the
// edge factors of the breakout, or ρ = A_Na/A_Na0 and those of the bond where the bond governs a bonded
// anchor: eta·k_cp·ρ·ψed·ψcp of the anchor is at most eta·k_cp·ρ·ψec·ψed·ψcp (and ψg,Na) of the group
// pry-out of the design without it. The edge factors enter because the anchor takes c_a,min of every
// anchor of the set, the group only of its own. That alone holds whatever the anchor's own area, so
// the area is bounded by what the cut can change: the cone is cut where it overlaps a neighbour's, along
// the bisector (each point of an overlap goes to the nearer anchor), and by the edges, none nearer than
// c_a,min. It keeps the disc of half the distance to the nearest anchor within the square of side 3 h'_ef
// (2 c_Na for the bond) clipped at c_a,min (SmallestCutCone); an area below that is no cut of the cone.
// aForces: the anchor forces of the design with the anchor's proof (the anchor is the one that carries
// its V_ua). Lengths in the calculation's length unit.
bool AlternatingShearBounded(const TProof* aAnchor, const TProof* aGroup, double aAdded,
                             const TCombination& aForces);

// The least area the cut at the bisectors to the other anchors and the edges leave of the square of half
// side aHalfSide about the anchor that carries aShear (the least over such anchors; over all anchors
// where none carries it): the disc of radius half the distance to its nearest anchor within the square
// of half side min(aHalfSide, aEdgeDistance). Lengths in one unit, aShear in the forces' unit.
double SmallestCutCone(const TCombination& aForces, double aShear, double aHalfSide, double aEdgeDistance);

// The group pry-out whose anchors differ between the designs (cPryoutGroupMembership). Of the factors of
// N_cpg = min(N_cbg, N_ag) (the bond part for bonded anchors only) the membership changes those formed
// over the group: A_Nc/A_Nc0, ψec,N, through the group's c_a,min ψed,N and ψcp,N, and in a narrow member
// N_b through the group's h'_ef (17.4.2.3, D.5.2.3; N_b grows as h'_ef^1.5); of the bond part
// A_Na/A_Na0, ψec,Na, ψed,Na, ψcp,Na (2008: ψp,Na) and ψg,Na; and the demand V_ua, the resultant of the
// group's shears. N_ba and φ stay. The first design's utilisation predicted from the second's by the
// ratios of those factors, eta_1 = eta_2 · (V_1/V_2) · (N_cp,2/N_cp,1) · (k_cp,2/k_cp,1) with N_cp,1
// from the second's N_cbg and N_ag scaled by the ratios of their factors, must match the first's within
// the small-move allowance: no change the membership does not explain is excused, and none where the
// anchor lists are the same. The areas A_Nc and A_Na move by no more than the squares (A_Nc0, A_Na0) of
// the anchors that join or leave.
bool PryoutMembershipExplains(const TProof* aFirst, const TProof* aSecond, const TCombination& aFirstForces,
                              const TCombination& aSecondForces, double aAdded);

// The same membership change seen through the views of slotted holes: the group pry-out is formed from
// the whole set and, where a slot releases an anchor, from each shear component over the anchors that
// carry it. A first share of an anchor whose cone overlaps that of an anchor of the group S (spacing
// below 3 h_ef) joins S to a larger group in the whole set, whose resultant shear may cancel (torsion);
// S then governs only through a component view, under the resultant of that component of its shares.
// The two proofs list the same anchors, so the other exception cannot see it. Taken only where both
// proofs have the same cone (capacity, N_cpg, k_cp), each demand is the resultant its own design's
// shares over S give in a view (the whole shear in the design without the share, one component in the
// design with it), and the joining anchor carries a share in that design only, no more than the small
// change: the utilisations then differ by the ratio of those resultants and nothing else.
bool PryoutViewMembershipExplains(const TProof* aFirst, const TProof* aSecond,
                                  const TCombination& aFirstForces, const TCombination& aSecondForces,
                                  double aAdded);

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
