// The ACI 318 calculation anchor's strength reduction factors and formula evaluation.
#include "core/calc/calc_duebel_aci318.h"

#include <gtest/gtest.h>

#include <cmath>

namespace core {
namespace {

using catalogue::TACI_AnchorCategory;
using catalogue::TAmerica_LoadFactors;
using catalogue::TSteelDuctility;

// The load-factor sets in the columns' order: Section 9.2, Appendix C, Section 5.3, CSA A23.3.
constexpr TAmerica_LoadFactors cSets[] = {
    TAmerica_LoadFactors::lfACI318_Section_9_2, TAmerica_LoadFactors::lfACI318_Appendix_C,
    TAmerica_LoadFactors::lfACI318_Section_5_3, TAmerica_LoadFactors::lfCSA_23_3};

constexpr auto cDuctile = TSteelDuctility::sdDuctile;
constexpr auto cBrittle = TSteelDuctility::sdBrittle;

TEST(TCustomCalcDuebelACI318, SteelPhiFollowsTheDuctilityTable) {
  struct {
    TSteelDuctility Ductility;
    double Tension[4], Shear[4];  // per set of cSets
  } const rows[] = {
      {cDuctile, {0.75, 0.80, 0.75, 0}, {0.65, 0.75, 0.65, 0}},
      {cBrittle, {0.65, 0.70, 0.65, 0}, {0.60, 0.65, 0.60, 0}},
  };
  for (const auto& row : rows) {
    TCustomCalcDuebelACI318 anchor;
    anchor.FSteelDuctility = row.Ductility;
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(anchor.Get_phi_Steel_Tension(cSets[s]), row.Tension[s]) << "set " << s;
      EXPECT_EQ(anchor.Get_phi_Steel_Shear(cSets[s]), row.Shear[s]) << "set " << s;
    }
  }
}

TEST(TCustomCalcDuebelACI318, ConcretePhiFollowsTheCategoryAndReinforcementTable) {
  using enum TACI_AnchorCategory;
  struct {
    TACI_AnchorCategory Category;
    double TensionWith[4], TensionWithout[4];  // with / without supplementary reinforcement
  } const rows[] = {
      {acPostInstalled_Cat1, {0.75, 0.85, 0.75, 0}, {0.65, 0.75, 0.65, 0}},
      {acPostInstalled_Cat2, {0.65, 0.75, 0.65, 0}, {0.55, 0.65, 0.55, 0}},
      {acPostInstalled_Cat3, {0.55, 0.65, 0.55, 0}, {0.45, 0.55, 0.45, 0}},
      {acCastIn, {0.75, 0.85, 0.75, 0}, {0.70, 0.75, 0.70, 0}},
  };
  // Shear does not depend on the category or the steel.
  const double shearWith[4] = {0.75, 0.85, 0.75, 0};
  const double shearWithout[4] = {0.70, 0.75, 0.70, 0};
  for (const auto& row : rows) {
    TCustomCalcDuebelACI318 anchor;
    anchor.FfAnchorCategory = row.Category;
    anchor.FSteelDuctility = row.Category == acCastIn ? cBrittle : cDuctile;
    for (int s = 0; s < 4; ++s) {
      const auto set = cSets[s];
      EXPECT_EQ(anchor.Get_phi_Concrete_Tension(set, true), row.TensionWith[s])
          << int(row.Category) << " " << s;
      EXPECT_EQ(anchor.Get_phi_Concrete_Tension(set, false), row.TensionWithout[s])
          << int(row.Category) << " " << s;
      EXPECT_EQ(anchor.Get_phi_Concrete_Shear(set, true), shearWith[s]) << int(row.Category) << " " << s;
      EXPECT_EQ(anchor.Get_phi_Concrete_Shear(set, false), shearWithout[s]) << int(row.Category) << " " << s;
    }
  }
}

TEST(TCustomCalcDuebelACI318, PhiIsZeroForValuesOutsideTheTables) {
  TCustomCalcDuebelACI318 anchor;
  const auto unknownSet = static_cast<TAmerica_LoadFactors>(7);
  EXPECT_EQ(anchor.Get_phi_Steel_Tension(unknownSet), 0);
  EXPECT_EQ(anchor.Get_phi_Concrete_Shear(unknownSet, true), 0);
  anchor.FfAnchorCategory = static_cast<TACI_AnchorCategory>(9);
  EXPECT_EQ(anchor.Get_phi_Concrete_Tension(TAmerica_LoadFactors::lfACI318_Appendix_C, true), 0);
}

TEST(TCustomCalcDuebelACI318, EvaluatesFormulaTextsWithDecimalCommaAndSemicolon) {
  TCustomCalcDuebelACI318 anchor;
  anchor.Fd_bit = 14;
  struct {
    const char* HMin;
    double Hef, Expected;
  } const hMin[] = {
      {"1,5*hef", 100, 150},          // 1.5 · 100
      {"hef+2*d0", 100, 128},         // 100 + 2 · 14
      {"max(1,5*hef;100)", 50, 100},  // max(75, 100)
      {"max(1,5*hef;100)", 80, 120},  // max(120, 100)
  };
  for (const auto& c : hMin) {
    anchor.Fh_min = c.HMin;
    EXPECT_DOUBLE_EQ(anchor.Get_h_min(c.Hef), c.Expected) << c.HMin;
  }
  anchor.Fk_cp = "hef/50";
  EXPECT_DOUBLE_EQ(anchor.Get_k_cp(100), 2);  // 100 / 50
  anchor.Fk_cp = "1";
  EXPECT_DOUBLE_EQ(anchor.Get_k_cp(100), 1);
}

// A minimum thickness that cannot be read lets no member pass (+infinity); a pry-out factor that cannot
// be read gives no resistance (0). Neither raises.
TEST(TCustomCalcDuebelACI318, FormulasThatDoNotEvaluateGiveTheSafeSide) {
  const char* const texts[] = {
      "",          // empty: the parser answers NaN
      "1.5*hef",   // a decimal point: the parser raises a syntax error
      "(hef",      // unequal brackets
      "1,5e",      // an unreadable number
      "5 div 0",   // integer division by zero
      "hef*x",     // an unknown name: NaN
      "hef/0",     // +infinity
      "-hef/0",    // -infinity
      "sqrt(-1)",  // NaN
  };
  for (const char* text : texts) {
    TCustomCalcDuebelACI318 anchor;
    anchor.Fh_min = text;
    anchor.Fk_cp = text;
    EXPECT_EQ(anchor.Get_h_min(100), INFINITY) << text;
    EXPECT_EQ(anchor.Get_k_cp(100), 0) << text;
  }
  TCustomCalcDuebelACI318 anchor;
  anchor.Fk_cp = "d0";  // k_cp knows hef only
  EXPECT_EQ(anchor.Get_k_cp(100), 0);
  anchor.Fh_min = "hef";
  EXPECT_EQ(anchor.Get_h_min(NAN), INFINITY);
}

}  // namespace
}  // namespace core
