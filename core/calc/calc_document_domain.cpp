#include "core/calc/calc_document_domain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_duebel_forces.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"
#include "core/calc/member_outline_domain.h"
#include "foundation/expr_words.h"
#include "foundation/expression_parser.h"
#include "foundation/unit_factors.h"
#include "persistence/xpers_errors.h"

namespace core {
namespace {

using catalogue::TUnitSystem;

// No anchor steel and no bond of a mortar comes near 2000 N/mm² (290 ksi): the strongest bolt grade,
// 12.9, has 1200 N/mm². A stress beyond it is no anchor's.
constexpr double cMaxStressNewtonsPerMm2 = 2000;

// A document in inch-pound units holds its lengths in in, its forces in lbf and its stresses in psi; the
// limits below are metric and scaled into the document's units by these.
constexpr double cInchesPerMillimetre = 1 / foundation::cMillimetresPerInch;
constexpr double cPoundsPerKilonewton = 1000 / foundation::cNewtonsPerPoundForce;
constexpr double cPsiPerNewtonPerMm2 =
    foundation::cMillimetresPerInch * foundation::cMillimetresPerInch / foundation::cNewtonsPerPoundForce;

// The smallest strength an approval gives that is not its "none" (0): the weakest anchors hold hundreds of
// newtons and their bond and steel hundreds of psi, so a strength below 1 N or 0.01 N/mm² (1.45 psi) is a
// none written as round-off, which the proofs, taking a strength within 1e-12 for none, would drop.
constexpr double cMinStrengthKilonewtons = 0.001;
constexpr double cMinStressNewtonsPerMm2 = 0.01;

// An interval of the values a key can hold, with its unit for the message; ZeroToo admits 0 beside it.
struct TDomain {
  double Low;
  bool LowOpen;  // Low itself is outside
  double High;
  const char* Unit;
  bool ZeroToo = false;
};

// A limit shown with six significant digits.
std::string LimitText(double aValue) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

bool Holds(const TDomain& aDomain, double aValue) {
  if (aDomain.ZeroToo && aValue == 0) return true;
  // NaN holds in no domain; the comparisons are written so that it fails each.
  const bool low = aDomain.LowOpen ? aValue > aDomain.Low : aValue >= aDomain.Low;
  return low && aValue <= aDomain.High;
}

std::string DomainText(const TDomain& aDomain) {
  return std::string(aDomain.ZeroToo ? "is not 0 and lies outside " : "lies outside ") +
         (aDomain.LowOpen ? "(" : "[") + LimitText(aDomain.Low) + ", " + LimitText(aDomain.High) + "]" +
         (*aDomain.Unit ? " " : "") + aDomain.Unit;
}

// aValue at aPath within aDomain, or the document is refused; aWhy says what bounds it.
void Require(std::string_view aPath, double aValue, const TDomain& aDomain, std::string_view aWhy) {
  if (Holds(aDomain, aValue)) return;
  RefuseDocumentValue(aPath, aValue, DomainText(aDomain) + ": " + std::string(aWhy));
}

// The units of one document's lengths, forces and stresses.
struct TUnits {
  explicit TUnits(TUnitSystem aUnits) : Metric(aUnits == TUnitSystem::usMetric) {}
  bool Metric;
  TUnitSystem System() const { return Metric ? TUnitSystem::usMetric : TUnitSystem::usImperial; }
  TDomain Length(bool aZeroAllowed) const {
    return {0, !aZeroAllowed, cMaxLengthMagnitude * (Metric ? 1 : cInchesPerMillimetre),
            Metric ? "mm" : "in"};
  }
  // A strength: 0 (none) or from the smallest strength an approval gives.
  TDomain Force(bool aZeroAllowed) const {
    const double scale = Metric ? 1 : cPoundsPerKilonewton;
    if (aZeroAllowed)
      return {cMinStrengthKilonewtons * scale, false, cMaxLoadMagnitude * scale, Metric ? "kN" : "lbf", true};
    return {0, true, cMaxLoadMagnitude * scale, Metric ? "kN" : "lbf"};
  }
  TDomain Stress(bool aZeroAllowed) const {
    const double scale = Metric ? 1 : cPsiPerNewtonPerMm2;
    if (aZeroAllowed)
      return {cMinStressNewtonsPerMm2 * scale, false, cMaxStressNewtonsPerMm2 * scale,
              Metric ? "N/mm²" : "psi", true};
    return {0, true, cMaxStressNewtonsPerMm2 * scale, Metric ? "N/mm²" : "psi"};
  }
  // A modulus of elasticity, given in N/mm²: in the document's stress unit.
  TDomain Modulus(double aLowNewtonsPerMm2, double aHighNewtonsPerMm2) const {
    const double scale = Metric ? 1 : cPsiPerNewtonPerMm2;
    return {aLowNewtonsPerMm2 * scale, false, aHighNewtonsPerMm2 * scale, Metric ? "N/mm²" : "psi"};
  }
  TDomain Millimetres(double aLow, double aHigh, bool aZeroToo) const {
    const double scale = Metric ? 1 : cInchesPerMillimetre;
    return {aLow * scale, false, aHigh * scale, Metric ? "mm" : "in", aZeroToo};
  }
};

// What bounds a length, a strength and a stress, the limits written from the constants they come from.
std::string LengthLimitWhy() {
  return "the program's limit of " + DocumentNumberText(cMaxLengthMagnitude) + " mm";
}
std::string StrengthRangeText() {
  return "no approval gives less than " + DocumentNumberText(cMinStrengthKilonewtons * 1000) +
         " N, and the program's limit is " + DocumentNumberText(cMaxLoadMagnitude) + " kN";
}
std::string StrengthWhy() {
  return "0: the approval gives none; else " + StrengthRangeText();
}
std::string SteelStrengthWhy() {
  return "0: the approval gives none, and the steel proof fails; else " + StrengthRangeText();
}
std::string StressRangeText() {
  return "less than " + DocumentNumberText(cMinStressNewtonsPerMm2) + " N/mm² or reaches " +
         DocumentNumberText(cMaxStressNewtonsPerMm2) + " N/mm²";
}
std::string SteelStressWhy() {
  return "0: the approval gives none, and the proof with lever arm fails; else no steel has " +
         StressRangeText();
}
std::string StressWhy() {
  return "0: the approval gives none; else no anchor steel or bond has " + StressRangeText();
}
// A factor of the code or of an approval that reduces a strength: 0 where the approval gives none (the
// proof then fails for want of a strength), never above 1.
constexpr TDomain cReduction{0, false, 1, ""};

// 17.4.2.2 (318-14), D.5.2.2 (318-08, 318-11): k_c of a post-installed anchor may be raised above 17
// by its product tests but not above 24, the value of cast-in anchors; the inch-pound factor, whose
// SI form (N, mm, N/mm²) is 0.4185 times it.
constexpr double cMaxKCracked = 24;
// Uncracked, a cast-in anchor takes 24 × ψ_c,N = 1.25 (17.4.2.6, D.5.2.6): no anchor's k_uncr is larger.
constexpr double cMaxKUncracked = 30;

double KFactorToMetric() {
  // N per lbf over mm^1.5 per in^1.5 and √(N/mm² per psi).
  return foundation::cNewtonsPerPoundForce /
         (std::pow(foundation::cMillimetresPerInch, 1.5) * std::sqrt(foundation::cNewtonsPerMm2PerPsi));
}

std::string PointText(double aX, double aY) {
  return "(" + DocumentNumberText(aX) + ", " + DocumentNumberText(aY) + ")";
}

// The project's own check takes two anchors within 1e-9 mm for one point; a document is held alike.
constexpr double cSamePointMillimetres = 1e-9;

// Two anchors at one point are one anchor carrying a double share of every load: the project's check
// refuses such a group before any calculation, and a document is refused with the same words.
void CheckAnchorPoints(const TCalcParameterDuebelPoint2DList& aPoints, const TUnits& aUnits) {
  const double samePoint = cSamePointMillimetres * (aUnits.Metric ? 1 : cInchesPerMillimetre);
  for (std::size_t j = 1; j < aPoints.Count(); ++j)
    for (std::size_t i = 0; i < j; ++i) {
      const TCalcParameterAnchorPoint2D& a = *aPoints[i];
      const TCalcParameterAnchorPoint2D& b = *aPoints[j];
      if (!(std::hypot(a.Fx - b.Fx, a.Fy - b.Fy) <= samePoint)) continue;
      RefuseDocumentEntry("FGeometry.FAnchorGroup.FPoints[" + std::to_string(j) + "]", PointText(b.Fx, b.Fy),
                          "is the point of anchor " + std::to_string(i + 1) +
                              " as well: two or more anchors of the group lie at the same point");
    }
}

void CheckSlots(const TCalcParameterDuebelPoint2DList& aPoints) {
  for (std::size_t i = 0; i < aPoints.Count(); ++i) {
    const TCalcParameterAnchorPoint2D& point = *aPoints[i];
    if (!point.FIsSlottedHole || point.IsSlottedHoleDirY() || point.IsSlottedHoleDirZ()) continue;
    RefuseDocumentValue("FGeometry.FAnchorGroup.FPoints[" + std::to_string(i) + "].FHoleAngle",
                        point.FHoleAngle,
                        "makes the slotted hole of anchor " + std::to_string(i + 1) +
                            " oblique: a slot runs along x (0° or 180°) or along y (90° or 270°), and no "
                            "calculation designs an anchor in a slot of another direction");
  }
}

// Table 19.2.1.1 (318-14): structural concrete has at least 2500 psi, 17 MPa in the SI code (the lower
// of the two, 2466 psi, bounds both); the anchor chapter takes at most 10000 psi into its formulas
// (17.2.7, D.3.7), and no concrete reaches 30000 psi.
constexpr double cMinConcreteStrengthNewtonsPerMm2 = 17;
constexpr double cMaxConcreteStrengthPsi = 30000;

// A limit rounded to a whole number, as a message names it.
std::string WholeText(double aValue) {
  return DocumentNumberText(std::round(aValue));
}

void CheckMaterial(const TCalcParameterMaterial& aMaterial) {
  // 19.2.4 (318-14), 8.6.1 (318-08, 318-11): λ is 1 for normal-weight concrete and less for lightweight
  // concrete, at most 1 also when taken from the splitting strength; 0 takes the concrete type's value.
  Require("FMaterial.FLambda", aMaterial.FLambda, cReduction,
          "λ is at most 1, ACI 318-14 19.2.4 and 318-11 8.6.1; 0 takes the value of the concrete type");
  const double fc = aMaterial.FCompressiveStrength.GetValueIn(foundation::TStressUnit::su_N_mm2);
  if (!Holds(TDomain{cMinConcreteStrengthNewtonsPerMm2, false, cMaxConcreteStrengthPsi / cPsiPerNewtonPerMm2,
                     ""},
             fc))
    RefuseDocumentValue("FMaterial.FCompressiveStrength.FValue", aMaterial.FCompressiveStrength.FValue,
                        "is no compressive strength f'c of structural concrete: it lies outside " +
                            WholeText(cMinConcreteStrengthNewtonsPerMm2) + " N/mm² (" +
                            WholeText(cMinConcreteStrengthNewtonsPerMm2 * cPsiPerNewtonPerMm2) +
                            " psi; 2500 psi and 17 MPa, ACI 318-14 table 19.2.1.1) to " +
                            WholeText(cMaxConcreteStrengthPsi / cPsiPerNewtonPerMm2) + " N/mm² (" +
                            WholeText(cMaxConcreteStrengthPsi) + " psi)");
}

void CheckGroup(const TCalcParameterAnchorGroup& aGroup, const TUnits& aUnits) {
  // The degree of restraint of the lever arm: 1 for a free, 2 for a fully restrained attachment.
  Require("FGeometry.FAnchorGroup.FAlphaM", aGroup.FAlphaM, TDomain{1, false, 2, ""},
          "the degree of restraint α_M runs from 1 (free) to 2 (restrained)");
  Require("FGeometry.FAnchorGroup.FMountingDistance", aGroup.FMountingDistance, aUnits.Length(true),
          LengthLimitWhy());
  if (aGroup.FIsUserEinbindetiefe)
    Require("FGeometry.FAnchorGroup.FHefNutzerdefiniert", aGroup.FHefNutzerdefiniert, aUnits.Length(false),
            LengthLimitWhy());
}

// 17.5.3.1 (318-14), D.6.3.1 (318-08, 318-11): k_cp is 1.0 for h_ef < 2.5 in and 2.0 from there.
constexpr double cKcpDepthInches = 2.5;
double KcpDepth(TUnitSystem aUnits) {
  return cKcpDepthInches * (aUnits == TUnitSystem::usMetric ? foundation::cMillimetresPerInch : 1.0);
}
double KcpOfTheCode(double aHef, TUnitSystem aUnits) {
  return aHef < KcpDepth(aUnits) ? 1.0 : 2.0;
}

// A member is thicker than the depth an anchor is set to (the hole would run through it), and within the
// program's lengths.
void HoldHmin(const TAnchorFormula& aFormula, double aHef, double aValue, const TUnits& aUnits) {
  const TDomain length = aUnits.Length(false);
  if (!Holds(length, aValue)) aFormula.Refuse(aHef, aValue, DomainText(length) + ": " + LengthLimitWhy());
  if (!(aValue > aHef))
    aFormula.Refuse(
        aHef, aValue,
        "is not more than hef: a member is thicker than the depth an anchor is set to, or its hole "
        "would run through it");
}

// The words a formula of the depth may use: numbers (pi among them), the variables the document binds
// and the functions and operators whose value follows from their arguments alone. "random" and "randg"
// give another number at each evaluation, ":=" writes into its left operand (the depth itself), and a
// comparison of texts is no number of the depth.
bool IsPureWord(const foundation::TExprWord& aWord) {
  if (aWord.isVariable())
    return dynamic_cast<const foundation::TGeneratedVariable*>(&aWord) == nullptr &&
           (dynamic_cast<const foundation::TDoubleConstant*>(&aWord) != nullptr ||
            dynamic_cast<const foundation::TDoubleVariable*>(&aWord) != nullptr);
  const auto* function = dynamic_cast<const foundation::TFunction*>(&aWord);
  return function != nullptr && !function->CanVary() && function->Name() != ":=";
}

// The step between the depths a formula is held at: the finest step of the depth search (1 mm, 1/32 in),
// coarser only where a range would take more than cMaxFormulaDepths of them.
constexpr double cMaxFormulaDepths = 20000;
double FormulaDepthStep(double aFrom, double aTo, const TUnits& aUnits) {
  const double step = aUnits.Metric ? 1.0 : 0.03125;
  return std::max(step, (aTo - aFrom) / cMaxFormulaDepths);
}

// k_cp at every depth a calculation may take it at: the pry-out proofs evaluate it at the reduced depth
// h'_ef of a narrow member, which may lie anywhere below the largest depth aHefMax, and the depth search
// at each of its steps; the steps of the search, and of the depths in between, are held here, after the
// anchor's own depths aFirst (a constant that is no k_cp is named at the depth the anchor is set to), and
// so are the depth where the code's k_cp turns from 1 to 2 and the one just below it, which no grid of
// steps need meet.
void CheckKcpUpTo(const TCustomCalcDuebelACI318& aAnchor, double aHefMax, TUnitSystem aUnits,
                  std::initializer_list<double> aFirst) {
  TAnchorFormula formula(TAnchorFormulaKind::afKcp, aAnchor.Fk_cp, aUnits);
  for (const double hef : aFirst) formula.HeldAt(hef);
  const double turn = KcpDepth(aUnits);
  if (turn <= aHefMax) {
    formula.HeldAt(std::nextafter(turn, 0.0));
    formula.HeldAt(turn);
  }
  const double step = FormulaDepthStep(0, aHefMax, TUnits(aUnits));
  for (double i = 1; i * step < aHefMax; ++i) formula.HeldAt(i * step);
  formula.HeldAt(aHefMax);
}

// h_min from aHefMin to aHefMax, at the steps of the search and the depths in between: within its domain
// everywhere, and never falling as the depth grows. The search lowers its largest depth from the top until
// the member is thick enough and takes every depth below it: a thinner member for a deeper anchor would
// let a shallower depth through that needs more than the member has.
void CheckHminFrom(const TCustomCalcDuebelACI318& aAnchor, double aHefMin, double aHefMax,
                   TUnitSystem aUnits) {
  TAnchorFormula formula(TAnchorFormulaKind::afHmin, aAnchor.Fh_min, aUnits);
  const double d0 = aAnchor.Fd_bit;
  const double step = FormulaDepthStep(aHefMin, aHefMax, TUnits(aUnits));
  double previousHef = aHefMin;
  double previous = formula.HeldAt(aHefMin, d0);
  for (double i = 1;; ++i) {
    const double hef = std::min(aHefMin + i * step, aHefMax);
    if (!(hef > previousHef)) break;
    const double value = formula.HeldAt(hef, d0);
    if (value < previous)
      formula.Refuse(hef, value,
                     "is less than the " + DocumentNumberText(previous) + " it gives at hef = " +
                         DocumentNumberText(previousHef) + ": a deeper anchor never needs a thinner member");
    previousHef = hef;
    previous = value;
  }
}

void CheckCommonAnchor(const TCustomCalcDuebelACI318& aAnchor, const TUnits& aUnits) {
  const double k = aUnits.Metric ? KFactorToMetric() : 1.0;
  Require("Fk_cr", aAnchor.Fk_cr, TDomain{0, false, cMaxKCracked * k, ""},
          "k_c in cracked concrete is at most 24 (10 in SI), ACI 318-14 17.4.2.2 and 318-11 D.5.2.2; 0: the "
          "anchor is not qualified for cracked concrete");
  Require("Fk_ucr", aAnchor.Fk_ucr, TDomain{0, false, cMaxKUncracked * k, ""},
          "k_c in uncracked concrete is at most 24 × ψ_c,N = 1.25 (12.5 in SI), ACI 318-14 17.4.2.6 and "
          "318-11 D.5.2.6; 0: the anchor is not qualified for uncracked concrete");
  Require("Fd", aAnchor.Fd, aUnits.Length(false), LengthLimitWhy());
  Require("Fd_bit", aAnchor.Fd_bit, aUnits.Length(false), LengthLimitWhy());
  Require("FN_sa", aAnchor.FN_sa, aUnits.Force(true), SteelStrengthWhy());
  Require("FV_sa", aAnchor.FV_sa, aUnits.Force(true), SteelStrengthWhy());
  Require("Ffu", aAnchor.Ffu, aUnits.Stress(true), SteelStressWhy());
  // 17.2.6 (318-14), D.3.6 (318-11): λ_a is λ or a fraction of it; 0 takes the code's fraction.
  Require("FLambda_Concrete", aAnchor.FLambda_Concrete, cReduction,
          "λ_a is at most 1, ACI 318-14 17.2.6 and 318-11 D.3.6; 0 takes the code's value");
}

// (f'c / 2500 psi)^n: the strength grows with the concrete, never faster than f'c itself.
constexpr TDomain cExponent{0, false, 1, ""};
constexpr const char* cExponentWhy = "the exponent of (f'c / 2500 psi)^n";

void CheckMechanic(const TCalcDuebelACI318_Mechanic& aAnchor, const TUnits& aUnits) {
  Require("Fn_cr", aAnchor.Fn_cr, cExponent, cExponentWhy);
  Require("Fn_uncr", aAnchor.Fn_uncr, cExponent, cExponentWhy);
  Require("FN_eq", aAnchor.FN_eq, aUnits.Force(true), StrengthWhy());
  Require("FN_p_cr", aAnchor.FN_p_cr, aUnits.Force(true), StrengthWhy());
  Require("FN_p_uncr", aAnchor.FN_p_uncr, aUnits.Force(true), StrengthWhy());
  Require("Fh_ef", aAnchor.Fh_ef, aUnits.Length(false), LengthLimitWhy());
  Require("FV_eq", aAnchor.FV_eq, aUnits.Force(true), StrengthWhy());
  Require("Fccr", aAnchor.Fccr, aUnits.Length(true), LengthLimitWhy());
  // The proofs take k_cp at h_ef and at every reduced depth below it; h_min is read at h_ef alone.
  CheckKcpUpTo(aAnchor, aAnchor.Fh_ef, aUnits.System(), {aAnchor.Fh_ef});
  CheckHminFrom(aAnchor, aAnchor.Fh_ef, aAnchor.Fh_ef, aUnits.System());
}

void CheckAdhesive(const TCalcDuebelACI318_Adhesive& aAnchor, const TUnits& aUnits) {
  Require("FTau_uncr", aAnchor.FTau_uncr, aUnits.Stress(true), StressWhy());
  Require("FLambda_BondStrength", aAnchor.FLambda_BondStrength, cReduction,
          "λ_a is at most 1, ACI 318-14 17.2.6 and 318-11 D.3.6; 0 takes the code's value");
  Require("Fh_ef_min", aAnchor.Fh_ef_min, aUnits.Length(false), LengthLimitWhy());
  Require("Fk_sust", aAnchor.Fk_sust, cReduction, "a reduction of the bond under sustained load");
  Require("Fk_phi_bondstrength", aAnchor.Fk_phi_bondstrength, cReduction,
          "a reduction of the bond for the inspection and the concrete condition");
  Require("Fh_ef_max", aAnchor.Fh_ef_max,
          TDomain{aAnchor.Fh_ef_min, false, aUnits.Length(false).High, aUnits.Length(false).Unit},
          "from h_ef,min up to " + LengthLimitWhy());
  Require("FConditionPhi", aAnchor.FConditionPhi, cReduction, "a strength reduction factor φ");
  Require("FTau_cr", aAnchor.FTau_cr, aUnits.Stress(true), StressWhy());
  Require("FAlpha_v_seis", aAnchor.FAlpha_v_seis, cReduction, "a seismic reduction α_V,seis");
  Require("FAlpha_n_seis", aAnchor.FAlpha_n_seis, cReduction, "a seismic reduction α_N,seis");
  Require("Fn_cr", aAnchor.Fn_cr, cExponent, cExponentWhy);
  Require("Fn_uncr", aAnchor.Fn_uncr, cExponent, cExponentWhy);
  // The depth search runs from h_ef,min to h_ef,max, and its pry-out proofs reach below it.
  CheckKcpUpTo(aAnchor, aAnchor.Fh_ef_max, aUnits.System(), {aAnchor.Fh_ef_min, aAnchor.Fh_ef_max});
  CheckHminFrom(aAnchor, aAnchor.Fh_ef_min, aAnchor.Fh_ef_max, aUnits.System());
}

// Anchor steels, carbon, galvanised or stainless, have a modulus of 190000 to 210000 N/mm² (ACI 318-14
// 20.2.2.2 takes 29000 ksi, 200000 N/mm²): the ratio of the moduli that shares the plate's loads is a
// steel's. Outside 150000 to 250000 N/mm² no anchor is made of it.
constexpr double cMinSteelModulus = 150000;
constexpr double cMaxSteelModulus = 250000;
// Structural concrete: 57000 √f'c psi (ACI 318-14 19.2.2.1) over the f'c the domain takes (2466 to 30000
// psi) gives 19600 to 68000 N/mm², lightweight concrete of 90 lb/ft³ (w_c^1.5 · 33 √f'c) down to 9700
// N/mm² at 2500 psi, the European classes 27000 to 44000 N/mm². Outside 5000 to 100000 N/mm² no concrete
// has it.
constexpr double cMinConcreteModulus = 5000;
constexpr double cMaxConcreteModulus = 100000;
// The core (stress) diameter of an anchor: from about 4.5 mm of the smallest anchors (1/4 in, M6) to about
// 45 mm of the largest (1-3/4 in, M48); 1 to 200 mm bound every anchor. 0 is the catalogue's "none",
// which the forces library reports as a missing core diameter.
constexpr double cMinCoreDiameterMm = 1;
constexpr double cMaxCoreDiameterMm = 200;
// The factors of a load case: a partial factor γ of the load combinations of ACI 318-14 5.3 (0.9 to 1.6),
// Appendix C (to 1.7) or the overstrength factor Ω0 a combination may carry (to 3), and the combination
// factors ψ0, ψ1, ψ2, which only reduce a load. A factor below 0 would turn a load around (a tension into
// a compression); 0 drops the load case.
constexpr TDomain cLoadFactor{0, false, 3, ""};
constexpr TDomain cCombinationFactor{0, false, 1, ""};

}  // namespace

std::string DocumentNumberText(double aValue) {
  char buffer[400];
  const auto format = std::abs(aValue) < 1e21 ? std::chars_format::fixed : std::chars_format::scientific;
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue, format);
  return std::string(buffer, result.ptr);
}

void RefuseDocumentValue(std::string_view aPath, double aValue, std::string_view aWhy) {
  throw persistence::xPers::EDocumentContentError("the key \"" + std::string(aPath) + "\" holds " +
                                                  DocumentNumberText(aValue) + ", which " +
                                                  std::string(aWhy));
}

void RefuseDocumentText(std::string_view aPath, std::string_view aText, std::string_view aWhy) {
  throw persistence::xPers::EDocumentContentError("the key \"" + std::string(aPath) + "\" holds \"" +
                                                  std::string(aText) + "\", which " + std::string(aWhy));
}

void RefuseDocumentEntry(std::string_view aPath, std::string_view aValue, std::string_view aWhy) {
  throw persistence::xPers::EDocumentContentError("the key \"" + std::string(aPath) + "\" holds " +
                                                  std::string(aValue) + ", which " + std::string(aWhy));
}

void CheckCalcParameterDomain(const TCustomCalcParameter& aParameter) {
  const TUnits units(aParameter.FUnitSystem);
  CheckAnchorPoints(aParameter.FGeometry.FAnchorGroup.FPoints, units);
  CheckSlots(aParameter.FGeometry.FAnchorGroup.FPoints);
  CheckMemberOutline(aParameter.FGeometry.FMember, aParameter.FUnitSystem);
  CheckAnchorsInMember(aParameter.FGeometry.FAnchorGroup.FPoints, aParameter.FGeometry.FMember,
                       aParameter.FUnitSystem);
}

void CheckCalcParameterDomain(const TCustomCalcParameterACI318& aParameter) {
  CheckCalcParameterDomain(static_cast<const TCustomCalcParameter&>(aParameter));
  const TUnits units(aParameter.FUnitSystem);
  // ASCE/SEI 7 table 12.2-1, which 17.2.3.4.3 (318-14) and D.3.3.4.3 (318-11) refer to: Ω0 runs from
  // 1.25 to 3 for the systems it lists; below 1 it would lower the loads it is meant to raise.
  Require("FLoads.FOmega", aParameter.FLoads.FOmega, TDomain{1, false, 3, ""},
          "the overstrength factor Ω0 of the building code lies from 1 to 3");
  CheckMaterial(aParameter.FMaterial);
  Require("FUtilisationMax", aParameter.FUtilisationMax, TDomain{0, true, 100, "%"},
          "a design above 100 % of its strength fails");
  CheckGroup(aParameter.FGeometry.FAnchorGroup, units);
}

TAnchorFormula::TAnchorFormula(TAnchorFormulaKind aKind, const std::string& aText, TUnitSystem aUnits)
    : FKind(aKind), FText(aText), FUnits(aUnits), FParser(std::make_unique<foundation::TExpressionParser>()) {
  if (aText.size() > cMaxAnchorFormulaLength)
    RefuseDocumentEntry(
        aKind == TAnchorFormulaKind::afKcp ? "Fk_cp" : "Fh_min",
        "a text of " + std::to_string(aText.size()) + " bytes beginning \"" + aText.substr(0, 40) + "\"",
        "is no formula of an anchor: the catalogue's are a few dozen characters, and a "
        "document's formula has at most " +
            std::to_string(cMaxAnchorFormulaLength));
  // The parser's errors (foundation::EParserError and kin) end here as a refusal of the key.
  try {
    TCustomCalcDuebelACI318::SetupParser(*FParser);
    // Every operation stays a record of its own, so that no word hides in a folded constant; the values
    // are those of the folded form, since folding runs the same routines on the same numbers.
    FParser->SetOptimize(false);
    FParser->DefineVariable("hef", &FHef);
    if (aKind == TAnchorFormulaKind::afHmin) FParser->DefineVariable("d0", &FD0);
    FIndex = FParser->AddExpression(aText);
  } catch (const std::exception&) {
    FIndex = -1;
  }
  if (FIndex < 0) Unreadable();
  RequirePureWords(FIndex);
}

TAnchorFormula::~TAnchorFormula() = default;

double TAnchorFormula::At(double aHef, double aD0) {
  FHef = aHef;
  FD0 = aD0;
  double value = std::numeric_limits<double>::quiet_NaN();
  try {
    value = FParser->GetResults(FIndex);
  } catch (const std::exception&) {
    Unreadable();
  }
  // A text that reads but gives no number here (a NaN, a root of a negative number) is refused naming the
  // depth: it is a value of the formula at that depth, not a text that does not read.
  if (std::isnan(value))
    RefuseDocumentText(FKind == TAnchorFormulaKind::afKcp ? "Fk_cp" : "Fh_min", FText,
                       "gives no number at hef = " + DocumentNumberText(aHef));
  return value;
}

double TAnchorFormula::HeldAt(double aHef, double aD0) {
  const double value = At(aHef, aD0);
  if (FKind == TAnchorFormulaKind::afHmin) {
    HoldHmin(*this, aHef, value, TUnits(FUnits));
    return value;
  }
  const double code = KcpOfTheCode(aHef, FUnits);
  if (value != code)
    Refuse(aHef, value,
           "is not the code's k_cp there, " + DocumentNumberText(code) + ": k_cp is 1 below h_ef = 2.5 in (" +
               DocumentNumberText(cKcpDepthInches * foundation::cMillimetresPerInch) +
               " mm) and 2 from there, ACI 318-14 17.5.3.1 and 318-08/11 D.6.3.1");
  return value;
}

void TAnchorFormula::Refuse(double aHef, double aValue, std::string_view aWhy) const {
  RefuseDocumentText(FKind == TAnchorFormulaKind::afKcp ? "Fk_cp" : "Fh_min", FText,
                     "gives " + DocumentNumberText(aValue) + " at hef = " + DocumentNumberText(aHef) +
                         ", which " + std::string(aWhy));
}

void TAnchorFormula::Unreadable() const {
  RefuseDocumentText(FKind == TAnchorFormulaKind::afKcp ? "Fk_cp" : "Fh_min", FText,
                     FKind == TAnchorFormulaKind::afHmin
                         ? "does not read as a formula over hef and d0 (decimal comma, \";\" between "
                           "arguments)"
                         : "does not read as a formula over hef (decimal comma, \";\" between arguments)");
}

void TAnchorFormula::RequirePureWords(int aIndex) const {
  std::vector<foundation::TGeneratedVariable*> unknown;
  FParser->GetGeneratedVars(unknown);
  std::vector<const foundation::TExprWord*> words;
  FParser->GetExprWords(aIndex, words);
  const foundation::TExprWord* impure = unknown.empty() ? nullptr : unknown.front();
  for (const foundation::TExprWord* word : words)
    if (impure == nullptr && !IsPureWord(*word)) impure = word;
  if (impure == nullptr) return;
  const bool hmin = FKind == TAnchorFormulaKind::afHmin;
  const std::string name =
      impure->Name().empty() ? std::string("a comparison of texts") : "\"" + impure->Name() + "\"";
  RefuseDocumentText(hmin ? "Fh_min" : "Fk_cp", FText,
                     "uses " + name + ": a formula of an anchor document is a function of " +
                         (hmin ? "hef and d0" : "hef") +
                         " alone, of numbers and the functions and operators whose value follows from their "
                         "arguments (+ - * / ^, comparisons, and, or, not, if, min, max, sqrt, ...), without "
                         "random numbers (random, randg), assignments (:=) or other names");
}

THeldAnchorFormula::THeldAnchorFormula() = default;
THeldAnchorFormula::~THeldAnchorFormula() = default;
THeldAnchorFormula::THeldAnchorFormula(const THeldAnchorFormula&) {}
THeldAnchorFormula& THeldAnchorFormula::operator=(const THeldAnchorFormula& aOther) {
  if (this != &aOther) FFormula.reset();
  return *this;
}

TAnchorFormula& THeldAnchorFormula::For(TAnchorFormulaKind aKind, const std::string& aText,
                                        TUnitSystem aUnits) {
  if (FFormula == nullptr || !FFormula->IsFor(aKind, aText, aUnits)) {
    FFormula.reset();
    FFormula = std::make_unique<TAnchorFormula>(aKind, aText, aUnits);
  }
  return *FFormula;
}

double CheckedKcp(const TCustomCalcDuebelACI318& aAnchor, double aHef, TUnitSystem aUnits) {
  return TAnchorFormula(TAnchorFormulaKind::afKcp, aAnchor.Fk_cp, aUnits).HeldAt(aHef);
}

double CheckedHmin(const TCustomCalcDuebelACI318& aAnchor, double aHef, TUnitSystem aUnits) {
  return TAnchorFormula(TAnchorFormulaKind::afHmin, aAnchor.Fh_min, aUnits).HeldAt(aHef, aAnchor.Fd_bit);
}

void CheckCalcAnchorDomain(const TCustomCalcDuebelACI318& aAnchor, TUnitSystem aUnits) {
  const TUnits units(aUnits);
  CheckCommonAnchor(aAnchor, units);
  if (const auto* mechanic = dynamic_cast<const TCalcDuebelACI318_Mechanic*>(&aAnchor))
    CheckMechanic(*mechanic, units);
  else if (const auto* adhesive = dynamic_cast<const TCalcDuebelACI318_Adhesive*>(&aAnchor))
    CheckAdhesive(*adhesive, units);
}

}  // namespace core

namespace core {

void CheckCalcParameterDomain(const TCalcParameterForces& aParameter) {
  CheckCalcParameterDomain(static_cast<const TCustomCalcParameter&>(aParameter));
  const TUnits units(aParameter.FUnitSystem);
  Require(
      "FEs", aParameter.FEs, units.Modulus(cMinSteelModulus, cMaxSteelModulus),
      "the modulus of elasticity of anchor steel is 190000 to 210000 N/mm² (29000 ksi, ACI 318-14 20.2.2.2)");
  Require("FEcm", aParameter.FEcm, units.Modulus(cMinConcreteModulus, cMaxConcreteModulus),
          "the modulus of elasticity of structural concrete, lightweight concrete included, is 9700 to 68000 "
          "N/mm² (57000 √f'c psi, ACI 318-14 19.2.2.1)");
}

void CheckCalcAnchorDomain(const TCalcDuebelForces& aAnchor, TUnitSystem aUnits) {
  const TUnits units(aUnits);
  Require("FCoreDiameter", aAnchor.FCoreDiameter,
          units.Millimetres(cMinCoreDiameterMm, cMaxCoreDiameterMm, true),
          "0: the catalogue gives none; else no anchor's core is thinner than " +
              WholeText(cMinCoreDiameterMm) + " mm or thicker than " + WholeText(cMaxCoreDiameterMm) +
              " mm (the cores of anchors run from about 4.5 mm, 1/4 in, to about 45 mm, 1-3/4 in)");
}

void CheckCalcResultDomain(const TDuebelResult& aResult) {
  for (std::size_t i = 0; i < aResult.FLastkombinationen.Count(); ++i) {
    const TLastKombination& combination = *aResult.FLastkombinationen[i];
    for (std::size_t j = 0; j < combination.FLastfallItemList.Count(); ++j) {
      const TLastfallItem& item = *combination.FLastfallItemList[j];
      const std::string path =
          "FLastkombinationen[" + std::to_string(i) + "].FLastfallItemList[" + std::to_string(j) + "].";
      Require(path + "FGamma", item.FGamma, cLoadFactor,
              "a partial factor of the loads is 0.9 to 1.6 (ACI 318-14 5.3), 1.7 (Appendix C) or Ω0 up to 3; "
              "a negative one turns the load around");
      Require(path + "FPsi0", item.FPsi0, cCombinationFactor, "a combination factor ψ only reduces a load");
      Require(path + "FPsi1", item.FPsi1, cCombinationFactor, "a combination factor ψ only reduces a load");
      Require(path + "FPsi2", item.FPsi2, cCombinationFactor, "a combination factor ψ only reduces a load");
    }
  }
}

}  // namespace core
