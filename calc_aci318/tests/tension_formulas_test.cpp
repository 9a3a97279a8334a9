// The tension formulas against hand calculations and a published worked example.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc_aci318/anchor_design_formulas.h"

namespace calc_aci318 {
namespace {

using catalogue::TUnitSystem;

TEST(AnchorDesignFormulas, BasicBreakoutStrengthMatchesAPublishedGroupExample) {
  // Published design-guide example (16 anchors, 4 x 4 at 9 in x 6 in, one edge at 8.0 in, cracked):
  // h_ef = 5.75 in, k_c,cr = 21, f'c = 4000 psi, λ_a = 1:
  // N_b = 21 · 1.0 · √4000 · 5.75^1.5 = 21 · 63.246 · 13.788 = 18,313 lb (printed).
  EXPECT_NEAR(BasicBreakoutStrength(21.0, 1.0, 4000.0, 5.75, TUnitSystem::usImperial), 18313.0, 1.0);
  // ψ_ed,N = 0.7 + 0.3 · 8.0 / 8.625 = 0.978 (printed, with 1.5·h_ef = 8.625 in)
  EXPECT_NEAR(PsiEdN(8.0, 1.5 * 5.75), 0.978, 0.0005);
}

TEST(AnchorDesignFormulas, MetricBasicBreakoutStrengthComesOutInKilonewtons) {
  // k_c = 7 (ACI 318M, N), f'c = 20 N/mm², h_ef = 100 mm:
  // N_b = 7 · √20 · 100^1.5 = 7 · 4.47214 · 1000 = 31,305 N = 31.305 kN
  EXPECT_NEAR(BasicBreakoutStrength(7.0, 1.0, 20.0, 100.0, TUnitSystem::usMetric), 31.305, 0.001);
  // Another unit system has no force unit: 0.
  EXPECT_EQ(BasicBreakoutStrength(7.0, 1.0, 20.0, 100.0, static_cast<TUnitSystem>(7)), 0.0);
}

TEST(AnchorDesignFormulas, ReferenceStrengthAndLeverArmThresholdAreExactConversions) {
  // 2500 psi · 4.4482216152605 N/lbf / 645.16 mm²/in² = 17.2369 N/mm²
  EXPECT_NEAR(ReferenceConcreteStrength(TUnitSystem::usMetric), 17.236893232920902, 1e-12);
  EXPECT_EQ(ReferenceConcreteStrength(TUnitSystem::usImperial), 2500.0);
  // 3 mm = 3 / 25.4 in = 0.11811 in, not 3 in
  EXPECT_NEAR(LeverArmMountingThreshold(TUnitSystem::usImperial), 0.118110, 1e-6);
  EXPECT_EQ(LeverArmMountingThreshold(TUnitSystem::usMetric), 3.0);
}

TEST(AnchorDesignFormulas, ModificationFactorsOfTension) {
  struct TCase {
    const char* name;
    double value;
    double expected;
  };
  const TCase cases[] = {
      // ψ_ed,N: c = 100, 1.5·h_ef = 150: 0.7 + 0.3 · 100/150 = 0.9; c beyond 1.5·h_ef: 1
      {"psi_edN near edge", PsiEdN(100.0, 150.0), 0.9},
      {"psi_edN far", PsiEdN(200.0, 150.0), 1.0},
      // ψ_cp,N: c_ac = 400, c_a,min = 200, h_ef = 100: max(200/400, 150/400) = 0.5
      {"psi_cpN half", PsiCpN(400.0, 200.0, 100.0), 0.5},
      // 1.5·h_ef/c_ac governs: c_a,min = 50, h_ef = 200, c_ac = 400: max(0.125, 0.75) = 0.75
      {"psi_cpN lower bound", PsiCpN(400.0, 50.0, 200.0), 0.75},
      {"psi_cpN beyond c_ac", PsiCpN(400.0, 500.0, 100.0), 1.0},
      // ψ_ec,N: e_x = 50, e_y = 0, 3·h_ef = 300: 1/(1 + 100/300) = 0.75
      {"psi_ecN", PsiEcN(50.0, 0.0, 300.0), 0.75},
      // both directions: 0.75 · 1/(1 + 2·150/300) = 0.75 · 0.5 = 0.375
      {"psi_ecN two ways", PsiEcN(50.0, 150.0, 300.0), 0.375},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-12) << c.name;
}

TEST(AnchorDesignFormulas, MissingCriticalEdgeDistanceLeavesTheSplittingFactorUndefined) {
  EXPECT_TRUE(std::isnan(PsiCpN(0.0, 100.0, 100.0)));
}

TEST(AnchorDesignFormulas, UtilisationFailsAPositiveDemandWithoutCapacity) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 10 kN against 30 kN: 33.33 %
  auto ok = Utilisation(10.0, 30.0, 0.000001);
  EXPECT_TRUE(ok.FPerformed);
  EXPECT_NEAR(ok.FEta, 33.3333333333, 1e-9);
  EXPECT_FALSE(ok.FMissingCapacity);
  for (double capacity : {0.0, -1.0, nan}) {
    auto failed = Utilisation(10.0, capacity, 0.000001);
    EXPECT_TRUE(failed.FPerformed);
    EXPECT_EQ(failed.FEta, inf) << capacity;
    EXPECT_TRUE(failed.FMissingCapacity);
  }
  // No demand: not performed, whatever the capacity.
  auto idle = Utilisation(0.0000005, 0.0, 0.000001);
  EXPECT_FALSE(idle.FPerformed);
  EXPECT_EQ(idle.FEta, 0.0);
  // A strength without limit is used 0 %.
  auto unlimited = Utilisation(10.0, inf, 0.000001);
  EXPECT_TRUE(unlimited.FPerformed);
  EXPECT_EQ(unlimited.FEta, 0.0);
}

TEST(AnchorDesignFormulas, UtilisationFailsARatioThatIsNoFiniteNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double Demand, Capacity;
  } cases[] = {
      {1e308, 22.75},  // 100 × 1e308 / 22.75 overflows
      {10.0, 5e-324},  // against the smallest subnormal strength
      {inf, inf},      // ∞ / ∞ is undefined
      {nan, 30.0},     // a demand that is no number is no "no demand"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Demand);
    const TProofOutcome outcome = Utilisation(c.Demand, c.Capacity, 0.000001);
    EXPECT_TRUE(outcome.FPerformed);
    EXPECT_EQ(outcome.FEta, inf);
    EXPECT_TRUE(outcome.FUndefined);
    EXPECT_FALSE(outcome.FMissingCapacity);
  }
}

}  // namespace
}  // namespace calc_aci318
