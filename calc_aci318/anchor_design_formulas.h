// The ACI 318 anchor formulas the calculators share, as plain functions of numbers: the basic
// strengths with their unit-dependent constants, the modification factors ψ, and the rule that turns a
// demand and a design strength into a utilisation.
//
// Units follow the calculation's unit system: metric lengths mm, stresses N/mm², forces kN, moments kNm;
// imperial in, psi, lbf, lbf·in. The effectiveness factors (k_c, k1, k2) are those of the unit system's
// own formula (24/17, 7, 9 for in-psi-lbf; 10/7, 0.6, 3.7 as ACI 318M prints them for mm-N/mm²-N), so a
// metric basic strength comes out in N and is scaled to kN here. Pure functions; nothing throws.
#pragma once

#include "catalogue/duebel_types.h"

namespace calc_aci318 {

// Scale of a strength computed from stresses and lengths into the force unit: 0.001 metric (N to
// kN), 1 imperial, 0 for any other unit system.
double ForceScale(catalogue::TUnitSystem aUnitSystem);

// 2500 psi in the stress unit (psi, or 17.2369 N/mm²); 0 for any other unit system.
double ReferenceConcreteStrength(catalogue::TUnitSystem aUnitSystem);

// The largest f'c the anchor design may use: 8000 psi for post-installed, 10000 psi for cast-in anchors;
// in metric the SI edition's own rounded values, 55 and 70 N/mm² (not the conversions 55.16 and 68.95).
// 0 for any other unit system.
double ConcreteStrengthLimit(bool aCastIn, catalogue::TUnitSystem aUnitSystem);

// The lever-arm proof's threshold of the mounting distance: 3 mm in the length unit (3/25.4 in
// imperial); 0 for any other unit system.
double LeverArmMountingThreshold(catalogue::TUnitSystem aUnitSystem);

// N_b = k_c·λ_a·√f'c·h_ef^1.5 (force).
double BasicBreakoutStrength(double k_c, double aLambda, double f_c, double h_ef,
                             catalogue::TUnitSystem aUnitSystem);

// ψ_ed,N = min(1, 0.7 + 0.3·c_a,min/r) with r = 1.5·h_ef; 1 when r is not positive.
double PsiEdN(double c_a_min, double r);
// ψ_cp,N = min(1, max(c_a,min, 1.5·h_ef)/c_ac). Not a number when c_ac is not positive: the critical
// edge distance is missing and the factor is undefined.
double PsiCpN(double c_ac, double c_a_min, double h_ef);
// ψ_ec,N = min(1, 1/(1 + 2·e_x/r))·min(1, 1/(1 + 2·e_y/r)) with r = 3·h_ef; 1 when r is not positive.
double PsiEcN(double e_x, double e_y, double r);

// V_b = k1·(l_e/d_a)^0.2·√d_a·λ_a·√f'c·c_a1^1.5, capped by k2·λ_a·√f'c·c_a1^1.5 when k2 is
// positive (2011, 2014; the 2008 edition has no cap, pass 0). In the force unit of the constants' own
// formula (N for mm and N/mm², lbf for in and psi): scale with ForceScale. 0 when d_a is not positive.
double BasicEdgeBreakoutStrength(double k1, double k2, double l_e, double d_a, double aLambda, double f_c,
                                 double c_a1);
// ψ_ed,V = min(1, 0.7 + 0.3·c_a2/(1.5·c_a1)); 1 when c_a1 is not positive.
double PsiEdV(double c_a2, double c_a1);
// ψ_h,V = max(1, √(1.5·c_a1/h)); 1 when the member thickness h is not positive (no increase
// without a thickness).
double PsiHV(double c_a1, double h);
// ψ_ec,V = 1/(1 + 2·e'_V/(3·c_a1)), at most 1; 0 when c_a1 is not positive and e'_V is.
double PsiEcV(double e_V, double c_a1);
// Design edge strength for a shear at the angle α (radians) to the edge normal, the strength parallel
// to the edge being twice the perpendicular one: 1/√((cos α/φV)² + (sin α/(2·φV))²).
double EdgeStrengthAtAngle(double aPhiV_cb, double aAlpha);

// M_s0 = 1.2·π·d³/32·f_u as a moment (kNm metric, lbf·in imperial); 0 for another unit system.
double FlexuralResistance(double d, double f_u, catalogue::TUnitSystem aUnitSystem);

// The outcome of one proof: demand against design strength.
struct TProofOutcome {
  double FEta = 0;                // percent; +infinity when the design strength is missing
  bool FPerformed = false;        // NachweisGefuehrt
  bool FMissingCapacity = false;  // positive demand without a positive, finite design strength
  bool FUndefined = false;        // the demand, or the ratio of demand to strength, is no finite number
};

// A demand at or below aTolerance: not performed, 0. Otherwise 100·demand/capacity when the capacity
// is positive (0 % against +infinity); a capacity that is zero, negative or not a number fails the proof with
// +infinity (never "performed, 0 %"). A demand that is not a number, and a ratio that overflows or is
// undefined (an infinite demand against an infinite strength), fail the proof with +infinity too.
TProofOutcome Utilisation(double aDemand, double aCapacity, double aTolerance);

}  // namespace calc_aci318
