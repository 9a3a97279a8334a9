#include "core/calc/calc_duebel_aci318.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>

#include "catalogue/duebel_aci318.h"
#include "core/calc/calc_document_domain.h"
#include "foundation/expression_parser.h"

namespace core {
namespace {

using catalogue::TAmerica_LoadFactors;

// One φ per load-factor set, in the order Section 9.2, Appendix C, Section 5.3.
using TPhiRow = std::array<double, 3>;

// The row's value for the set; 0 for lfCSA_23_3 and anything beyond the table.
double PhiOf(const TPhiRow& aRow, TAmerica_LoadFactors aLoadFactors) {
  const auto index = static_cast<std::size_t>(aLoadFactors);
  return index < aRow.size() ? aRow[index] : 0.0;
}

}  // namespace

void TCustomCalcDuebelACI318::DvDescribe(persistence::TClassBuilder<TCustomCalcDuebelACI318>& c) {
  c.Field(DV_FIELD(Fk_ucr));
  c.Field(DV_FIELD(Fk_cr));
  c.Field(DV_FIELD(Fd));
  c.Field(DV_FIELD(FfAnchorCategory));
  c.Field(DV_FIELD(FSteelDuctility));
  c.Field(DV_FIELD(FV_sa));
  c.Field(DV_FIELD(FN_sa));
  c.Field(DV_FIELD(Fk_cp));
  c.Field(DV_FIELD(FLambda_Concrete));
  c.Field(DV_FIELD(Fd_bit));
  c.Field(DV_FIELD(Fh_min));
  c.Field(DV_FIELD(FIsPostInstalledAnchor));
  c.Field(DV_FIELD(Ffu));
  c.Omit(DV_FIELD(FHoldsFormulas));
  c.Omit(DV_FIELD(FHeldUnits));
  c.Omit(DV_FIELD(FHeldKcp));
  c.Omit(DV_FIELD(FHeldHmin));
}

double TCustomCalcDuebelACI318::EvaluateFormula(const std::string& aFormula, double aHef, const double* aD0) {
  // The parser's errors (foundation::EParserError and kin) are met here and nowhere else.
  try {
    foundation::TExpressionParser parser;
    SetupParser(parser);
    double hef = aHef;
    double d0 = aD0 ? *aD0 : 0.0;
    parser.DefineVariable("hef", &hef);
    if (aD0) parser.DefineVariable("d0", &d0);
    return parser.GetResults(parser.AddExpression(aFormula));
  } catch (const std::exception&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

void TCustomCalcDuebelACI318::SetupParser(foundation::TExpressionParser& aParser) {
  // The catalogue's own set-up, so that both read a formula text alike.
  catalogue::TCustomDuebel_ACI318::SetupParser(aParser);
}

double TCustomCalcDuebelACI318::Get_h_min(double h_ef) const {
  if (FHoldsFormulas)
    return FHeldHmin.For(TAnchorFormulaKind::afHmin, Fh_min, FHeldUnits).HeldAt(h_ef, Fd_bit);
  const double value = EvaluateFormula(Fh_min, h_ef, &Fd_bit);
  return std::isfinite(value) ? value : std::numeric_limits<double>::infinity();
}

double TCustomCalcDuebelACI318::Get_k_cp(double h_ef) const {
  if (FHoldsFormulas) return FHeldKcp.For(TAnchorFormulaKind::afKcp, Fk_cp, FHeldUnits).HeldAt(h_ef);
  const double value = EvaluateFormula(Fk_cp, h_ef, nullptr);
  return std::isfinite(value) ? value : 0.0;
}

double TCustomCalcDuebelACI318::Get_phi_Steel_Tension(TAmerica_LoadFactors aLoadFactors) const {
  static constexpr TPhiRow cDuctile{0.75, 0.80, 0.75};
  static constexpr TPhiRow cBrittle{0.65, 0.70, 0.65};
  return PhiOf(FSteelDuctility == catalogue::TSteelDuctility::sdDuctile ? cDuctile : cBrittle, aLoadFactors);
}

double TCustomCalcDuebelACI318::Get_phi_Steel_Shear(TAmerica_LoadFactors aLoadFactors) const {
  static constexpr TPhiRow cDuctile{0.65, 0.75, 0.65};
  static constexpr TPhiRow cBrittle{0.60, 0.65, 0.60};
  return PhiOf(FSteelDuctility == catalogue::TSteelDuctility::sdDuctile ? cDuctile : cBrittle, aLoadFactors);
}

double TCustomCalcDuebelACI318::Get_phi_Concrete_Tension(TAmerica_LoadFactors aLoadFactors,
                                                         bool aSupplementaryReinforcement) const {
  // Per anchor category (Cat1, Cat2, Cat3, cast-in): with, then without supplementary reinforcement.
  static constexpr std::array<std::array<TPhiRow, 2>, 4> cTable{{
      {{{0.75, 0.85, 0.75}, {0.65, 0.75, 0.65}}},
      {{{0.65, 0.75, 0.65}, {0.55, 0.65, 0.55}}},
      {{{0.55, 0.65, 0.55}, {0.45, 0.55, 0.45}}},
      {{{0.75, 0.85, 0.75}, {0.70, 0.75, 0.70}}},
  }};
  const auto category = static_cast<std::size_t>(FfAnchorCategory);
  if (category >= cTable.size()) return 0.0;
  return PhiOf(cTable[category][aSupplementaryReinforcement ? 0 : 1], aLoadFactors);
}

double TCustomCalcDuebelACI318::Get_phi_Concrete_Shear(TAmerica_LoadFactors aLoadFactors,
                                                       bool aSupplementaryReinforcement) const {
  static constexpr TPhiRow cWith{0.75, 0.85, 0.75};
  static constexpr TPhiRow cWithout{0.70, 0.75, 0.70};
  return PhiOf(aSupplementaryReinforcement ? cWith : cWithout, aLoadFactors);
}

void TCalcDuebelACI318_Mechanic::DvDescribe(persistence::TClassBuilder<TCalcDuebelACI318_Mechanic>& c) {
  c.Field(DV_FIELD(Fn_cr));
  c.Field(DV_FIELD(Fn_uncr));
  c.Field(DV_FIELD(FN_eq));
  c.Field(DV_FIELD(FN_p_cr));
  c.Field(DV_FIELD(FN_p_uncr));
  c.Field(DV_FIELD(FInstallationType));
  c.Field(DV_FIELD(Fh_ef));
  c.Field(DV_FIELD(FV_eq));
  c.Field(DV_FIELD(Fccr));
}

void TCalcDuebelACI318_Adhesive::DvDescribe(persistence::TClassBuilder<TCalcDuebelACI318_Adhesive>& c) {
  c.Field(DV_FIELD(FTau_uncr));
  c.Field(DV_FIELD(FLambda_BondStrength));
  c.Field(DV_FIELD(Fh_ef_min));
  c.Field(DV_FIELD(Fk_sust));
  c.Field(DV_FIELD(Fk_phi_bondstrength));
  c.Field(DV_FIELD(Fh_ef_max));
  c.Field(DV_FIELD(FConditionPhi));
  c.Field(DV_FIELD(FTau_cr));
  c.Field(DV_FIELD(FAlpha_v_seis));
  c.Field(DV_FIELD(FAlpha_n_seis));
  c.Field(DV_FIELD(Fn_cr));
  c.Field(DV_FIELD(Fn_uncr));
}

}  // namespace core
