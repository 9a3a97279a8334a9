// The bond quantities of adhesive anchors against hand calculations (each shown beside its case), and
// the bounded limit of the embedment-depth search.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc_aci318/calc_aci318_adhesive_bond.h"

namespace calc_aci318 {
namespace {

using catalogue::TACI_AnchorCategory;

constexpr auto kMetric = TUnitSystem::usMetric;
constexpr auto kImperial = TUnitSystem::usImperial;
const auto kOther = static_cast<TUnitSystem>(7);

// 1 psi = 6894.757293168 Pa, so 2500 psi = 17.23689323 N/mm² and 1450 psi = 9.99739808 N/mm².
constexpr double kPsi = 0.006894757293168361;

TEST(AdhesiveBondStress, AdjustsWithConcreteStrengthAndAgreesBetweenUnitSystems) {
  struct Case {
    double tau, n, fc;
    TUnitSystem units;
    double expected;
    const char* hand;
  } cases[] = {
      {1000.0, 0.5, 5000.0, kImperial, 1414.2136, "1000 * (5000/2500)^0.5 = 1000 * 1.41421"},
      {1000.0, 0.5, 10000.0, kImperial, 1788.8544, "f'c capped at 8000: 1000 * 3.2^0.5"},
      // 5000 psi = 34.47379 N/mm²: 10 * (34.47379 / 17.23689)^0.5 = 10 * √2, as in psi.
      {10.0, 0.5, 5000.0 * kPsi, kMetric, 14.142136, "10 * 2^0.5"},
      {10.0, 0.5, 60.0, kMetric, 17.862939, "capped at 55: 10 * (55 / 17.23689)^0.5 = 10 * 1.786294"},
      {10.0, 0.5, 60.0, kOther, 10.0, "other unit system: unchanged"},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(AdjustedBondStress(c.tau, c.n, c.fc, c.units), c.expected, 1e-4) << c.hand;
  }
}

TEST(AdhesiveBondStress, LargestBondStressOfTheConcreteCone) {
  // 24 * √(4 * 2500) / (π * 0.5) = 2400 / 1.570796 = 1527.887 psi
  EXPECT_NEAR(BondStressMax(24.0, 4.0, 2500.0, 0.5), 1527.887, 1e-3);
  // 10 * √(100 * 20) / (π * 12) = 447.2136 / 37.69911 = 11.86270 N/mm²
  EXPECT_NEAR(BondStressMax(10.0, 100.0, 20.0, 12.0), 11.86270, 1e-5);
  EXPECT_EQ(BondStressMax(10.0, 100.0, 20.0, 0.0), 0.0);
}

TEST(AdhesiveCriticalDistances, EdgeDistanceForSplitting) {
  // h/h_ef = 6/4 = 1.5: 3.1 - 0.7 * 1.5 = 2.05; τ' = k: 4 * 1 * 2.05 = 8.2 in
  EXPECT_NEAR(CriticalEdgeDistanceBond(4.0, 6.0, 1160.0, kImperial), 8.2, 1e-12);
  // τ' = 32 k: 32^0.4 = 4, 4 * 4 * 2.05 = 32.8 in
  EXPECT_NEAR(CriticalEdgeDistanceBond(4.0, 6.0, 32.0 * 1160.0, kImperial), 32.8, 1e-9);
  // h/h_ef = 3 is limited to 2.4: 3.1 - 1.68 = 1.42, 4 * 1.42 = 5.68 in
  EXPECT_NEAR(CriticalEdgeDistanceBond(4.0, 12.0, 1160.0, kImperial), 5.68, 1e-12);
  // metric k = 8 N/mm²: 100 * 1 * 2.05 = 205 mm
  EXPECT_NEAR(CriticalEdgeDistanceBond(100.0, 150.0, 8.0, kMetric), 205.0, 1e-9);
  EXPECT_EQ(CriticalEdgeDistanceBond(100.0, 150.0, 8.0, kOther), 0.0);
  EXPECT_EQ(CriticalEdgeDistanceBond(100.0, 150.0, 0.0, kMetric), 0.0);
}

TEST(AdhesiveCriticalDistances, SpacingOfTheEditions) {
  // 2011/2014: 20 * 0.5 * √(1100/1100) = 10 in; t = 4 * 1100: 20 in; metric 20 * 12 * √(7.6/7.6) = 240 mm
  EXPECT_NEAR(CriticalSpacingBond11(0.5, 1100.0, kImperial), 10.0, 1e-12);
  EXPECT_NEAR(CriticalSpacingBond11(0.5, 4400.0, kImperial), 20.0, 1e-12);
  EXPECT_NEAR(CriticalSpacingBond11(12.0, 7.6, kMetric), 240.0, 1e-9);
  EXPECT_EQ(CriticalSpacingBond11(12.0, 7.6, kOther), 0.0);
  EXPECT_EQ(CriticalSpacingBond11(12.0, 0.0, kMetric), 0.0);
  // 2008: min(20 * 0.5 * 1, 3 * 5) = 10 in; with h_ef = 3 in the cap 3 * 3 = 9 in governs
  EXPECT_NEAR(CriticalSpacingBond08(0.5, 1450.0, 5.0, kImperial), 10.0, 1e-12);
  EXPECT_NEAR(CriticalSpacingBond08(0.5, 1450.0, 3.0, kImperial), 9.0, 1e-12);
}

TEST(AdhesiveCriticalDistances, SpacingOf2008IsTheSameInMillimetresAsInInches) {
  // d = 0.5 in = 12.7 mm, τ = 1450 psi = 9.997398 N/mm², h_ef = 5 in = 127 mm: 10 in = 254 mm.
  // The rounded 9.88 N/mm² would give 254 * √(9.9974/9.88) = 255.5 mm instead.
  EXPECT_NEAR(CriticalSpacingBond08(12.7, 1450.0 * kPsi, 127.0, kMetric), 254.0, 1e-9);
}

TEST(AdhesiveFactors, GroupFactorOf2008) {
  // n = 4, τ/τ_max = 0.25: ψ0 = 2 - 1 * 0.25^1.5 = 2 - 0.125 = 1.875;
  // s/s_Na = 0.25: 1.875 + 0.5 * (1 - 1.875) = 1.4375
  EXPECT_NEAR(GroupFactorBond08(4, 100.0, 400.0, 2.5, 10.0), 1.4375, 1e-12);
  // τ = τ_max: ψ0 = 2 - 1 = 1, and so 1 at any spacing
  EXPECT_NEAR(GroupFactorBond08(4, 400.0, 400.0, 2.5, 10.0), 1.0, 1e-12);
  EXPECT_EQ(GroupFactorBond08(1, 100.0, 400.0, 2.5, 10.0), 1.0);
  EXPECT_EQ(GroupFactorBond08(4, 100.0, 400.0, 0.0, 10.0), 1.0);
  EXPECT_TRUE(std::isnan(GroupFactorBond08(4, 100.0, 400.0, 2.5, 0.0)));
}

// The spacing of the 2008 group factor: the longest hull edge, and for anchors in one line the largest
// gap between neighbours (the hull's two "edges" run end to end), held to s_Na.
TEST(AdhesiveFactors, GroupSpacingOf2008TakesNeighboursInOneLine) {
  struct TRow {
    foundation::TPointList2D Points;
    double Limit;
    double Spacing;
  };
  const std::vector<TRow> rows = {
      {{{0, 0}, {0, 4}, {0, 8}}, 7.0, 4.0},                     // a row of three at 4: 4, not 0
      {{{0, 0}, {0, 4}, {0, 8}}, 14.0, 4.0},                    // nor the 8 of its two ends
      {{{0, 0}, {0, 4}, {0, 8}}, 3.0, 3.0},                     // held to s_Na
      {{{0, 0}, {3, 0}, {8, 0}}, 14.0, 5.0},                    // uneven: the larger gap
      {{{0, 0}, {3, 3}, {6, 6}}, 14.0, 3.0 * std::sqrt(2.0)},   // a diagonal row
      {{{0, 0}, {4, 0}}, 14.0, 4.0},                            // a pair
      {{{0, 0}, {4, 0}}, 4.0, 4.0},                             // at s_Na: s_Na
      {{{0, 0}}, 14.0, 0.0},                                    // one anchor
      {{{-2, -7}, {2, -7}, {2, 7}, {-2, 7}}, 14.680505, 14.0},  // a rectangle: its longest side
      {{{-2, -7}, {2, -7}, {2, 7}, {-2, 7}}, 13.0, 13.0},       // held to s_Na, not its short side
  };
  for (const TRow& row : rows) EXPECT_NEAR(BondGroupSpacing08(row.Points, row.Limit), row.Spacing, 1e-12);
}

// ψ_g,Na of a 4 × 14 in rectangle of four anchors, τ/τ_max = 0.25 (ψ0 = 2 − 0.25^1.5 = 1.875), as s_Na
// grows with f'c: 1 while s_Na ≤ 14 in (the long side reaches it), then
// 1.875 − 0.875 √(14 / s_Na): 1.056512 at 16 in, 1.4375 at 56 in. Taking the short side while the long
// one stood beyond s_Na gave 1.875 − 0.875 √(4 / 13) = 1.389 at 13 in and fell to 1 at 14 in at a
// stroke; swept in steps of 0.01 in the factor moves by no more than its slope allows,
// 0.4375 √14 / s_Na^1.5 ≤ 0.0313 per inch.
TEST(AdhesiveFactors, GroupFactorOf2008IsContinuousInTheCriticalSpacing) {
  const foundation::TPointList2D rectangle = {{-2, -7}, {2, -7}, {2, 7}, {-2, 7}};
  const auto psi = [&](double aS_Na) {
    return GroupFactorBond08(4, 100.0, 400.0, BondGroupSpacing08(rectangle, aS_Na), aS_Na);
  };
  EXPECT_NEAR(psi(13.0), 1.0, 1e-12);
  EXPECT_NEAR(psi(14.0), 1.0, 1e-12);
  EXPECT_NEAR(psi(16.0), 1.056512, 1e-6);
  EXPECT_NEAR(psi(56.0), 1.4375, 1e-12);
  double previous = psi(2.0);
  for (int step = 1; step <= 5800; ++step) {
    const double s_Na = 2.0 + 0.01 * step, current = psi(s_Na);
    ASSERT_LE(std::fabs(current - previous), 0.0313 * 0.01 * (1 + 1e-9)) << "s_Na " << s_Na;
    ASSERT_GE(current, previous - 1e-12) << "s_Na " << s_Na;  // a wider s_Na never lowers the factor
    previous = current;
  }
}

TEST(AdhesiveFactors, SplittingFactorsOfTheEditions) {
  // uncracked, c_a,min = 3 < c_ac = 8, c_Na = 5: max(3, 5) / 8 = 0.625
  EXPECT_NEAR(SplittingFactorBond08(false, 3.0, 5.0, 8.0), 0.625, 1e-12);
  EXPECT_EQ(SplittingFactorBond08(false, 9.0, 5.0, 8.0), 1.0);
  // c_a,min = 3 < c_ac = 4.52 < c_Na = 4.6875: max(3, 4.6875) / 4.52 = 1.037 is held to 1 (a factor above 1
  // would lift the bond strength of an anchor near an edge above the one without any edge).
  EXPECT_EQ(SplittingFactorBond08(false, 3.0, 4.6875, 4.52), 1.0);
  EXPECT_EQ(SplittingFactorBond08(true, 3.0, 5.0, 8.0), 1.0);
  EXPECT_NEAR(SplittingFactorBond11(false, false, 3.0, 5.0, 8.0), 0.625, 1e-12);
  EXPECT_EQ(SplittingFactorBond11(false, false, 10.0, 5.0, 8.0), 1.0);  // min(10/8, 1)
  EXPECT_EQ(SplittingFactorBond11(false, true, 3.0, 5.0, 8.0), 1.0);
  EXPECT_EQ(SplittingFactorBond11(true, false, 3.0, 5.0, 8.0), 1.0);
  // No c_ac (no uncracked bond stress): the factor is undefined, never a silent 1.
  EXPECT_TRUE(std::isnan(SplittingFactorBond11(false, false, 3.0, 5.0, 0.0)));
}

TEST(AdhesiveBondStrength, BasicBondStrengthInKilonewtonsAndPounds) {
  // 0.001 * 10 * π * 12 * 100 = 37.699 kN
  EXPECT_NEAR(BasicBondStrength(1.0, 1.0, 1.0, 10.0, 12.0, 100.0, kMetric), 37.69911, 1e-5);
  // λ_a 0.6, k_sust 0.8, κ 0.9: 37.69911 * 0.432 = 16.28602 kN
  EXPECT_NEAR(BasicBondStrength(0.6, 0.8, 0.9, 10.0, 12.0, 100.0, kMetric), 16.28602, 1e-5);
  // 1000 * π * 0.5 * 4 = 6283.185 lbf
  EXPECT_NEAR(BasicBondStrength(1.0, 1.0, 1.0, 1000.0, 0.5, 4.0, kImperial), 6283.185, 1e-3);
}

TEST(AdhesiveBreakoutCategory, TheBondPhiOfTheConditionNamesTheCategory) {
  const auto fallback = TACI_AnchorCategory::acCastIn;
  EXPECT_EQ(CategoryFromConditionPhi(0.65, fallback), TACI_AnchorCategory::acPostInstalled_Cat1);
  EXPECT_EQ(CategoryFromConditionPhi(0.55, fallback), TACI_AnchorCategory::acPostInstalled_Cat2);
  EXPECT_EQ(CategoryFromConditionPhi(0.45, fallback), TACI_AnchorCategory::acPostInstalled_Cat3);
  EXPECT_EQ(CategoryFromConditionPhi(0.0, fallback), fallback);
  EXPECT_EQ(CategoryFromConditionPhi(0.60, fallback), fallback);
}

TEST(AdhesiveDepthSearch, StepsOfTheUnitSystems) {
  EXPECT_EQ(SearchStep(kMetric), 1.0);
  EXPECT_EQ(SearchStep(kImperial), 0.125);
  EXPECT_EQ(HefMaxStep(kMetric), 1.0);
  EXPECT_EQ(HefMaxStep(kImperial), 0.03125);
  EXPECT_EQ(SearchStep(kOther), 0.0);
}

TEST(AdhesiveDepthSearch, LargestDepthFollowsTheMinimumThickness) {
  bool bounded = true;
  // h = 150, h_ef,max = 200, h_min = h_ef + 30: from 150 down in 1 mm until h_ef + 30 <= 150: 120
  EXPECT_EQ(MaxSearchDepth(
                150.0, 60.0, 200.0, 1.0, [](double h) { return h + 30.0; }, bounded),
            120.0);
  EXPECT_FALSE(bounded);
  // h = 6 in, h_min = h_ef + 1.25: 6 - 40 * 1/32 = 4.75 in
  EXPECT_EQ(MaxSearchDepth(
                6.0, 2.5, 10.0, 0.03125, [](double h) { return h + 1.25; }, bounded),
            4.75);
  EXPECT_FALSE(bounded);
  // h_ef,max below the thickness and h_min fine: h_ef,max
  EXPECT_EQ(MaxSearchDepth(
                500.0, 60.0, 200.0, 1.0, [](double h) { return 1.5 * h; }, bounded),
            200.0);
  EXPECT_FALSE(bounded);
}

TEST(AdhesiveDepthSearch, AConstantMinimumThicknessAboveTheMemberEndsAtTheSmallestDepth) {
  bool bounded = false;
  int calls = 0;
  const auto constant = [&calls](double) {
    ++calls;
    return 500.0;
  };
  EXPECT_EQ(MaxSearchDepth(150.0, 60.0, 200.0, 1.0, constant, bounded), 60.0);
  EXPECT_TRUE(bounded);
  EXPECT_LT(calls, 100);  // 150 down to 60 in 1 mm steps, then the check at 60
  // An unreadable formula (+infinity) likewise.
  EXPECT_EQ(MaxSearchDepth(
                150.0, 60.0, 200.0, 1.0, [](double) { return INFINITY; }, bounded),
            60.0);
  EXPECT_TRUE(bounded);
  // The smallest depth itself fits (h_min(60) = 90 <= 100) though 61 does not step down to it evenly:
  // no fault to report.
  EXPECT_EQ(MaxSearchDepth(
                100.5, 60.0, 200.0, 1.0, [](double h) { return h < 60.5 ? 90.0 : 200.0; }, bounded),
            60.0);
  EXPECT_FALSE(bounded);
  // Member and anchor without a finite limit.
  EXPECT_EQ(MaxSearchDepth(
                INFINITY, 60.0, INFINITY, 1.0, [](double h) { return h; }, bounded),
            60.0);
  EXPECT_TRUE(bounded);
}

}  // namespace
}  // namespace calc_aci318
