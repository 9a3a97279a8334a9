// The shear formulas against hand calculations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "calc_aci318/anchor_design_formulas.h"

namespace calc_aci318 {
namespace {

using catalogue::TUnitSystem;

TEST(AnchorDesignFormulas, BasicEdgeStrengthTakesTheSmallerExpressionFrom2011) {
  // Imperial: l_e = 4 in, d_a = 0.5 in, f'c = 4000 psi, c_a1 = 6 in, λ_a = 1.
  //   (D-33) 7 · (4/0.5)^0.2 · √0.5 · √4000 · 6^1.5 = 7 · 1.5157 · 0.70711 · 63.246 · 14.697 = 6973.6 lbf
  //   (D-34) 9 · √4000 · 6^1.5 = 9 · 63.246 · 14.697 = 8365.6 lbf
  EXPECT_NEAR(BasicEdgeBreakoutStrength(7.0, 9.0, 4.0, 0.5, 1.0, 4000.0, 6.0), 6973.6, 0.1);
  // With d_a = 2 in the second expression caps: 7 · (4/2)^0.2 · √2 · 63.246 · 14.697 = 10,570 > 8365.6
  EXPECT_NEAR(BasicEdgeBreakoutStrength(7.0, 9.0, 4.0, 2.0, 1.0, 4000.0, 6.0), 8365.6, 0.1);
  // 2008 has no cap: k2 = 0 keeps 7 · 1.1487 · 1.41421 · 63.246 · 14.697 = 10,570 lbf
  EXPECT_NEAR(BasicEdgeBreakoutStrength(7.0, 0.0, 4.0, 2.0, 1.0, 4000.0, 6.0), 10570.0, 1.0);
  // Metric (ACI 318M constants 0.6 and 3.7): l_e = 80 mm, d_a = 10 mm, f'c = 25 N/mm², c_a1 = 150 mm:
  //   0.6 · 8^0.2 · √10 · 5 · 150^1.5 = 0.6 · 1.5157 · 3.1623 · 5 · 1837.1 = 26,417 N
  //   3.7 · 5 · 1837.1 = 33,987 N
  EXPECT_NEAR(BasicEdgeBreakoutStrength(0.6, 3.7, 80.0, 10.0, 1.0, 25.0, 150.0), 26417.0, 1.0);
}

TEST(AnchorDesignFormulas, EdgeFactorsMatchAPublishedDesignGuide) {
  // Published design-guide example (ACI 318-19 17.7.2, same equations as 318-14 17.5.2):
  //   l_e = min(h_ef = 8.0, 8 · d_a = 5.0) = 5.0 in, d_a = 0.625 in, f'c = 4000 psi, c_a1 = 8.0 in
  //   V_b = 7 · (5.0/0.625)^0.2 · 0.625^0.5 · √4000 · 8.0^1.5 = 12,004 lb; 9 · √4000 · 8.0^1.5 = 12,880 lb
  EXPECT_NEAR(BasicEdgeBreakoutStrength(7.0, 9.0, 5.0, 0.625, 1.0, 4000.0, 8.0), 12004.0, 1.0);
  EXPECT_NEAR(BasicEdgeBreakoutStrength(7.0, 0.0, 5.0, 0.625, 1.0, 4000.0, 8.0), 12004.0, 1.0);
  //   c_a1 = 10 in, h_a = 6 in: ψ_h,V = (15/6)^0.5 = 1.58; c_a2 = 6.0 in: ψ_ed,V = 0.7 + 0.3 · 6/15 = 0.82
  EXPECT_NEAR(PsiHV(10.0, 6.0), 1.58, 0.005);
  EXPECT_NEAR(PsiEdV(6.0, 10.0), 0.82, 1e-12);
}

TEST(AnchorDesignFormulas, ModificationFactorsOfShear) {
  struct TCase {
    const char* name;
    double value;
    double expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const TCase cases[] = {
      // ψ_ed,V: c_a2 = 100, c_a1 = 100: 0.7 + 0.3 · 100/150 = 0.9; infinite c_a2: 1
      {"psi_edV", PsiEdV(100.0, 100.0), 0.9},
      {"psi_edV open edge", PsiEdV(inf, 100.0), 1.0},
      // ψ_h,V: h = 150 mm, c_a1 = 200 mm: √(300/150) = √2
      {"psi_hV thin", PsiHV(200.0, 150.0), std::sqrt(2.0)},
      {"psi_hV thick", PsiHV(100.0, 1000.0), 1.0},
      {"psi_hV no thickness", PsiHV(100.0, 0.0), 1.0},
      // ψ_ec,V: e'_V = 75, c_a1 = 100: 1/(1 + 150/300) = 2/3
      {"psi_ecV", PsiEcV(75.0, 100.0), 2.0 / 3.0},
      {"psi_ecV centred", PsiEcV(0.0, 100.0), 1.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-12) << c.name;
}

TEST(AnchorDesignFormulas, EdgeStrengthDependsOnTheAngleOfTheShear) {
  // Perpendicular: φV_cb; parallel: 2·φV_cb; 30°: 1/√(cos²30 + (sin30/2)²) = 1/√(0.75 + 0.0625) = 1.10940
  EXPECT_NEAR(EdgeStrengthAtAngle(10.0, 0.0), 10.0, 1e-12);
  EXPECT_NEAR(EdgeStrengthAtAngle(10.0, std::numbers::pi / 2), 20.0, 1e-12);
  EXPECT_NEAR(EdgeStrengthAtAngle(10.0, std::numbers::pi / 6), 11.0940, 1e-4);
  EXPECT_EQ(EdgeStrengthAtAngle(0.0, 0.3), 0.0);
}

TEST(AnchorDesignFormulas, FlexuralResistanceOfTheAnchor) {
  // d = 12 mm, f_u = 800 N/mm²: 1.2 · π · 1728 / 32 · 800 = 162,860 Nmm = 0.16286 kNm
  EXPECT_NEAR(FlexuralResistance(12.0, 800.0, TUnitSystem::usMetric), 0.162860, 1e-6);
  // d = 0.5 in, f_u = 125,000 psi: 1.2 · π · 0.125 / 32 · 125000 = 1840.8 lbf·in
  EXPECT_NEAR(FlexuralResistance(0.5, 125000.0, TUnitSystem::usImperial), 1840.8, 0.1);
}

}  // namespace
}  // namespace calc_aci318
