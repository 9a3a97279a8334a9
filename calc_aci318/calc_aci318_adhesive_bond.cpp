/*
 * Computes the bond quantities of adhesive anchors as free functions without shared state, so
 * results depend on the arguments alone. A bond stress is first adjusted to the concrete strength;
 * from it follow the critical spacing or edge distance, and from those the group and splitting
 * factors that scale the basic strength. The empirical constants depend on the unit system, so
 * lengths and stresses must already be in its units. The last functions serve the depth search
 * with its step sizes and its upper bound.
 */
#include "calc_aci318/calc_aci318_adhesive_bond.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/convex_hull.h"
#include "foundation/custom_value.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {
namespace {

constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

bool IsMetric(TUnitSystem aUnitSystem) {
  return aUnitSystem == TUnitSystem::usMetric;
}
bool IsImperial(TUnitSystem aUnitSystem) {
  return aUnitSystem == TUnitSystem::usImperial;
}

}  // namespace

// Zero for any other unit system, so a caller that divides by the result must test it or return
// earlier.
double BondStressInUnits(double aPsi, TUnitSystem aUnitSystem) {
  if (IsImperial(aUnitSystem)) return aPsi;
  if (!IsMetric(aUnitSystem)) return 0.0;
  const foundation::TStressValueRecord stress(aPsi, foundation::TStressUnit::su_psi);
  return stress.GetValueIn(foundation::TStressUnit::su_N_mm2);
}

// The concrete strength counts only up to the limit and is related to 2500 psi: with f'c = 4000
// psi and exponent 0.1 the factor is 1.6^0.1 = 1.048. Below 2500 psi a positive exponent reduces
// the stress.
double AdjustedBondStress(double aTau, double aExponent, double aFc, TUnitSystem aUnitSystem) {
  double limit = 0.0;
  if (IsImperial(aUnitSystem)) {
    limit = 8000.0;
  } else if (IsMetric(aUnitSystem)) {
    limit = 55.0;
  } else {
    return aTau;
  }
  return aTau * std::pow(std::min(aFc, limit) / BondStressInUnits(2500.0, aUnitSystem), aExponent);
}

double BondStressMax(double aK_c, double aH_ef, double aFcLim, double aD) {
  if (!(aD > 0.0)) return 0.0;
  return aK_c * std::sqrt(aH_ef * aFcLim) / (std::numbers::pi * aD);
}

double CriticalEdgeDistanceBond(double aH_ef, double aH, double aTauPrime, TUnitSystem aUnitSystem) {
  double k = 0.0;
  if (IsImperial(aUnitSystem)) {
    k = 1160.0;
  } else if (IsMetric(aUnitSystem)) {
    k = 8.0;
  } else {
    return 0.0;
  }
  if (!(aH_ef > 0.0) || !(aTauPrime > 0.0)) return 0.0;
  // The cap at 2.4 keeps the bracket at 1.42 or more for thick members; h = 2 h_ef gives 3.1 - 1.4
  // = 1.7.
  const double ratio = std::min(aH / aH_ef, 2.4);
  return aH_ef * std::pow(aTauPrime / k, 0.4) * (3.1 - 0.7 * ratio);
}

double CriticalSpacingBond08(double aD, double aT, double aH_ef, TUnitSystem aUnitSystem) {
  const double k = BondStressInUnits(1450.0, aUnitSystem);
  if (!(k > 0.0) || !(aT > 0.0)) return 0.0;
  return std::min(20.0 * aD * std::sqrt(aT / k), 3.0 * aH_ef);
}

double CriticalSpacingBond11(double aD, double aT, TUnitSystem aUnitSystem) {
  double k = 0.0;
  if (IsImperial(aUnitSystem)) {
    k = 1100.0;
  } else if (IsMetric(aUnitSystem)) {
    k = 7.6;
  } else {
    return 0.0;
  }
  if (!(aT > 0.0)) return 0.0;
  return 20.0 * aD * std::sqrt(aT / k);
}

double GroupFactorBond08(int aN, double aTau, double aTauMax, double aS, double aS_Na) {
  if (aN <= 1) return 1.0;
  if (foundation::IsZero(aS)) return 1.0;
  // Tested after the two exits above, so a single anchor gets 1 even without a usable stress,
  // while a real group gets NaN instead of a plausible number.
  if (!(aTauMax > 0.0) || !(aS_Na > 0.0)) return cNaN;
  const double rootN = std::sqrt(static_cast<double>(aN));
  double psi0 = rootN - (rootN - 1.0) * std::pow(aTau / aTauMax, 1.5);
  // A stress above the maximum would push the value under 1 and turn the group benefit into a
  // reduction. Example: n = 4, stress ratio 0.25 gives 2 - 0.125 = 1.875; with s/s_Na = 0.25 the
  // result is 1.875 - 0.5 * 0.875 = 1.4375.
  if (psi0 <= 1.0) psi0 = 1.0;
  return psi0 + std::sqrt(aS / aS_Na) * (1.0 - psi0);
}

double BondGroupSpacing08(const foundation::TPointList2D& aPoints, double aLimit) {
  foundation::TPointList2D hull;
  foundation::ConvexHull2D(aPoints, false, hull);
  const bool inOneLine = hull.size() < 3;
  if (inOneLine) foundation::ConvexHull2D(aPoints, true, hull);  // every anchor of the line, in order
  double spacing = 0;
  // Around the hull, or along the line from one end to the other without closing it.
  const std::size_t edges = inOneLine ? (hull.empty() ? 0 : hull.size() - 1) : hull.size();
  for (std::size_t i = 0; i < edges; ++i) {
    // The modulo closes the polygon; on a line the last index is never reached, so anchors at 0,
    // 100 and 300 give 200, not 300.
    const foundation::TPoint2D& next = hull[(i + 1) % hull.size()];
    spacing = std::max(spacing, std::hypot(next.x - hull[i].x, next.y - hull[i].y));
  }
  // ψ_g,Na falls as s grows and reaches 1 at s_Na: a longer spacing is held to s_Na, never skipped for a
  // shorter one (which would raise the factor at a stroke as s_Na grows past a hull edge).
  return std::min(spacing, aLimit);
}

double SplittingFactorBond08(bool aCracked, double aCaMin, double aC_Na, double aC_ac) {
  if (aCracked || aCaMin >= aC_ac) return 1.0;
  // A splitting factor only reduces: c_Na beyond c_ac (a short c_ac of a high bond stress) must not
  // raise the strength above the one without splitting, as the 2011 factor is held to 1 too.
  return std::min(std::max(aCaMin, aC_Na) / aC_ac, 1.0);
}

double SplittingFactorBond11(bool aCracked, bool aSplittingReinforcement, double aCaMin, double aC_Na,
                             double aC_ac) {
  if (aCracked || aSplittingReinforcement) return 1.0;
  // An undefined c_ac yields NaN rather than a division by zero.
  if (!(aC_ac > 0.0)) return cNaN;
  return std::min(std::max(aCaMin, aC_Na) / aC_ac, 1.0);
}

double BasicBondStrength(double aLambda_a, double aKsust, double aKappa, double aTau, double aD, double aH_ef,
                         TUnitSystem aUnitSystem) {
  const double value = aLambda_a * aKsust * aKappa * aTau * std::numbers::pi * aD * aH_ef;
  // N becomes kN in metric units; lbf stays as it is.
  return IsMetric(aUnitSystem) ? value * 0.001 : value;
}

// Matches φ within 0.001; any other value keeps the caller's category.
catalogue::TACI_AnchorCategory CategoryFromConditionPhi(double aConditionPhi,
                                                        catalogue::TACI_AnchorCategory aDefault) {
  using catalogue::TACI_AnchorCategory;
  if (foundation::SameValue(aConditionPhi, 0.65, 0.001)) return TACI_AnchorCategory::acPostInstalled_Cat1;
  if (foundation::SameValue(aConditionPhi, 0.55, 0.001)) return TACI_AnchorCategory::acPostInstalled_Cat2;
  if (foundation::SameValue(aConditionPhi, 0.45, 0.001)) return TACI_AnchorCategory::acPostInstalled_Cat3;
  return aDefault;
}

double SearchStep(TUnitSystem aUnitSystem) {
  if (IsMetric(aUnitSystem)) return 1.0;
  if (IsImperial(aUnitSystem)) return 0.125;
  return 0.0;
}

double HefMaxStep(TUnitSystem aUnitSystem) {
  if (IsMetric(aUnitSystem)) return 1.0;
  if (IsImperial(aUnitSystem)) return 0.03125;
  return 0.0;
}

// Walks down from the smaller of member thickness and largest depth until the required thickness
// fits. With h = 150, a required thickness of c + 30 and step 1, it goes from 150 to 120. aBounded
// reports that no usable bound was found.
double MaxSearchDepth(double aH, double aH_ef_min, double aH_ef_max, double aStep,
                      const std::function<double(double)>& aH_min, bool& aBounded) {
  aBounded = false;
  double c = std::min(aH, aH_ef_max);
  if (!(aStep > 0.0)) return c;
  // An infinite start would never shrink by subtracting a step, so the loop below could run
  // forever.
  if (!std::isfinite(c) || !std::isfinite(aH_ef_min)) {
    aBounded = true;
    return aH_ef_min;
  }
  while (aH_min(c) > aH) {
    // Checked before stepping, so the walk ends exactly on the minimum depth even when the range
    // is no multiple of the step.
    if (c - aStep < aH_ef_min) {
      aBounded = aH_min(aH_ef_min) > aH;
      return aH_ef_min;
    }
    c -= aStep;
  }
  return std::min(c, aH_ef_max);
}

}  // namespace calc_aci318
