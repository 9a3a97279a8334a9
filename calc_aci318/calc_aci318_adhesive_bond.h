// The bond quantities of adhesive anchors as plain functions of numbers: adjusted bond stresses, the
// critical edge distance c_ac and spacing s_Na, the group and splitting factors, the basic bond strength,
// the anchor category told by the bond φ, and the bounded search limits of the embedment depth. The
// adhesive calculators read their inputs from the documents and call these; tests call them directly.
//
// Units follow the calculation's unit system: metric mm, N/mm², kN; imperial in, psi, lbf. Any other
// unit system gives 0 for the unit-dependent quantities (c_ac, s_Na) and leaves the bond-stress
// adjustment at 1. Constants stated in psi are converted into N/mm² by the unit tables, never rounded
// by hand. A factor that cannot be formed (a division by a zero critical distance) is NaN, so that a
// proof built on it cannot pass; nothing here throws.
#pragma once

#include <functional>

#include "catalogue/duebel_types.h"
#include "foundation/point.h"

namespace calc_aci318 {

using catalogue::TUnitSystem;

// A stress given in psi, in the unit system's stress unit (psi, or N/mm² converted exactly); 0 for any
// other unit system.
double BondStressInUnits(double aPsi, TUnitSystem aUnitSystem);

// τ · (min(f'c, limit) / 2500 psi)^n with the limit 8000 psi (imperial) or 55 N/mm² (metric, as the SI
// edition prints it); 2500 psi is converted exactly. aFc in psi or N/mm². Other unit systems: τ.
double AdjustedBondStress(double aTau, double aExponent, double aFc, TUnitSystem aUnitSystem);

// Largest bond stress the concrete cone allows: k_c · √(h_ef · f'c,lim) / (π · d); k_c in the
// breakout formula's own calibration (it yields psi from in and psi, N/mm² from mm and N/mm²). 0 when
// d is not positive.
double BondStressMax(double aK_c, double aH_ef, double aFcLim, double aD);

// c_ac = h_ef · (τ' / k)^0.4 · (3.1 − 0.7 · min(h / h_ef, 2.4)), k = 1160 psi or 8 N/mm² (the SI
// edition's constant); τ' = min(κ·τ_uncr, κ·τ_max,uncr) is passed in. 0 for another unit system or a
// non-positive h_ef.
double CriticalEdgeDistanceBond(double aH_ef, double aH, double aTauPrime, TUnitSystem aUnitSystem);

// s_Na of the 2008 edition: min(20 · d · √(t / 1450 psi), 3 · h_ef); 1450 psi exactly converted in
// metric. t = κ · τ_uncr (the uncracked bond stress of the condition, unreduced). 0 for another unit
// system or t ≤ 0.
double CriticalSpacingBond08(double aD, double aT, double aH_ef, TUnitSystem aUnitSystem);
// s_Na of the 2011 and 2014 editions: 20 · d · √(t / k), k = 1100 psi or 7.6 N/mm² (the SI edition's
// constant), no upper limit. 0 for another unit system or t ≤ 0.
double CriticalSpacingBond11(double aD, double aT, TUnitSystem aUnitSystem);

// ψ_g,Na of the 2008 edition for n anchors at the largest spacing s (0: none) with the critical spacing
// s_Na: ψ0 = max(1, √n − (√n − 1) · (τ / τ_max)^1.5); ψ0 + √(s / s_Na) · (1 − ψ0). 1 for n ≤ 1 or s = 0;
// NaN when s_Na or τ_max is not positive while the factor is needed.
double GroupFactorBond08(int aN, double aTau, double aTauMax, double aS, double aS_Na);

// The spacing s of the 2008 group factor for anchors at aPoints (limit s_Na, length): the longest edge
// of their convex hull, at most the limit. Anchors in one line have no hull of their own (its two
// "edges" run end to end and skip the anchors between): there s is the largest spacing of neighbouring
// anchors along the line, at most the limit. So s, and ψ_g,Na with it, is continuous in s_Na, and ψ_g,Na
// is 1 once some spacing reaches s_Na. 0 for a single anchor.
double BondGroupSpacing08(const foundation::TPointList2D& aPoints, double aLimit);

// ψ_p,Na of the 2008 edition: 1 in cracked concrete or when c_a,min ≥ c_ac, else max(c_a,min, c_Na)/c_ac.
double SplittingFactorBond08(bool aCracked, double aCaMin, double aC_Na, double aC_ac);
// ψ_cp,Na of the 2011 and 2014 editions: 1 in cracked concrete or with splitting reinforcement, else
// min(max(c_a,min, c_Na) / c_ac, 1); NaN when c_ac is not positive there.
double SplittingFactorBond11(bool aCracked, bool aSplittingReinforcement, double aCaMin, double aC_Na,
                             double aC_ac);

// Basic bond strength λ_a · k_sust · κ · τ · π · d · h_ef (2008: pass λ_a = k_sust = 1 for N_a0),
// × 0.001 in metric (N/mm² · mm² → kN).
double BasicBondStrength(double aLambda_a, double aKsust, double aKappa, double aTau, double aD, double aH_ef,
                         TUnitSystem aUnitSystem);

// The anchor category whose concrete-breakout φ without supplementary reinforcement the bond φ of the
// installation condition names: 0.65 → category 1, 0.55 → 2, 0.45 → 3 (within 0.001). Any other φ
// (0 when not approved) keeps aDefault.
catalogue::TACI_AnchorCategory CategoryFromConditionPhi(double aConditionPhi,
                                                        catalogue::TACI_AnchorCategory aDefault);

// Steps of the depth search: 1 mm or 1/8 in; of the h_ef,max reduction: 1 mm or 1/32 in; 0 otherwise.
double SearchStep(TUnitSystem aUnitSystem);
double HefMaxStep(TUnitSystem aUnitSystem);

// The largest embedment depth the search may reach: from c = min(h, h_ef,max) downwards in aStep while
// the anchor's minimum member thickness h_min(c) exceeds h; min(c, h_ef,max). The reduction stops at
// h_ef,min at the latest (a formula that never falls to h, as a constant above it, would not end it):
// h_ef,min is returned, so that the search computes at h_ef,min once, and aBounded tells whether even
// h_ef,min needs a thicker member than h (the caller reports it). Non-finite h and h_ef,max together, or
// a non-finite h_ef,min, also give h_ef,min with aBounded set.
// A non-positive step returns min(h, h_ef,max) untouched.
double MaxSearchDepth(double aH, double aH_ef_min, double aH_ef_max, double aStep,
                      const std::function<double(double)>& aH_min, bool& aBounded);

}  // namespace calc_aci318
