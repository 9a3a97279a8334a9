// The named exceptions of the property check on proofs written by hand: each accepts what its cause can
// make of a design and refuses what it cannot, so a long run's exceptions stay bounded by size.
#include "tools/property_exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tools::property_check {
namespace {

// Two bonded rods 8 in apart, N = 2000 lbf each. In inches c_Na = 3.99 in: 2 c_Na = 7.98 in < 8 in, each rod
// is a group of its own, A_Na = 7.98² = 63.68 in², N_ua 2000 lbf, N_ba 5000 lbf. In millimetres c_Na =
// 101.7 mm: 2 c_Na = 203.4 mm > 203.2 mm, the two join: A_Na = (203.2 + 203.4) × 203.4 = 82,702 mm²,
// N_ua 17.793 kN (4000 lbf), N_ba 22.241 kN (5000 lbf).
TEST(PropertyExceptions, ABondGroupJoinedInOneUnitSystemOnlyIsHeldToTheUnitsTolerance) {
  constexpr double kN = cKilonewtonsPerPound, mm = foundation::cMillimetresPerInch;
  TCombination inches, millimetres;
  inches.Forces[1] = {2000, 0, 0, 0, -4};
  inches.Forces[2] = {2000, 0, 0, 0, 4};
  millimetres.Forces[1] = {2000 * kN, 0, 0, 0, -4 * mm};
  millimetres.Forces[2] = {2000 * kN, 0, 0, 0, 4 * mm};
  TProof alone;
  alone.Family = TFamily::faBond;
  alone.Performed = true;
  alone.Anchors = "1";
  alone.Demand = 2000;
  alone.Numbers = {{"Fc_Na", 3.99}, {"FA_Na", 63.68}, {"FA_Na0", 63.68}, {"FN_ba", 5000}};
  TProof joined = alone;
  joined.Anchors = "1, 2";
  joined.Demand = 4000 * kN;
  joined.Numbers = {{"Fc_Na", 101.7}, {"FA_Na", 82702}, {"FA_Na0", 41372}, {"FN_ba", 5000 * kN}};
  EXPECT_TRUE(BondGroupAtTheCriticalSpacing(alone, joined, inches, millimetres, mm, kN, 0.05));
  // 9 in apart no rounding of c_Na puts the rods on either side of 2 c_Na.
  TCombination apart = inches;
  apart.Forces[2].Y = 5;
  EXPECT_FALSE(BondGroupAtTheCriticalSpacing(alone, joined, apart, millimetres, mm, kN, 0.05));
  // N_ba 10 % off is more than the rounding of the units.
  TProof weaker = joined;
  weaker.Numbers["FN_ba"] = 0.9 * 5000 * kN;
  EXPECT_FALSE(BondGroupAtTheCriticalSpacing(alone, weaker, inches, millimetres, mm, kN, 0.05));
  // The second rod brings its own square, 41,372 mm², and the rounding 5 % of the area (4135 mm²), no more.
  TProof wider = joined;
  wider.Numbers["FA_Na"] = 63.68 * mm * mm + 41372 + 5000;
  EXPECT_FALSE(BondGroupAtTheCriticalSpacing(alone, wider, inches, millimetres, mm, kN, 0.05));
  // The demand grows by the joining rod's tension (2000 lbf), not by more.
  TProof loaded = joined;
  loaded.Demand = 4500 * kN;
  EXPECT_FALSE(BondGroupAtTheCriticalSpacing(alone, loaded, inches, millimetres, mm, kN, 0.05));
}

// A member with four edges at 4, 4, 4 and 6 in from an anchor of h_ef 6 in: h'_ef = max(6 / 1.5, s/3) = 4 in.
// The 6 in edge gone leaves three at 4 in: h'_ef = 4 / 1.5 = 2.667 in, and the breakout keeps at least
// (2.667 / 4)^1.5 = 0.5443 of its strength (N_b as h'_ef^1.5; the area ratio does not fall).
TEST(PropertyExceptions, AFourEdgeMemberLosingAnEdgeLowersTheBreakoutByItsDepthAlone) {
  TProof base;
  base.Family = TFamily::faBreakout;
  base.Performed = true;
  base.Capacity = 10000;
  base.Numbers = {{"Fh_ef_", 4}};
  TProof better = base;
  better.Numbers["Fh_ef_"] = 8.0 / 3;
  better.Capacity = 5450;
  EXPECT_TRUE(NarrowMemberEdgeGone(base, better));
  better.Capacity = 5000;
  EXPECT_FALSE(NarrowMemberEdgeGone(base, better));
  // h'_ef the same: no edge left the narrow member, and a fall is a fault.
  better.Numbers["Fh_ef_"] = 4;
  better.Capacity = 9000;
  EXPECT_FALSE(NarrowMemberEdgeGone(base, better));
}

// Three bonded 3/4" rods, 318-08, seismic, in millimetres, at two strengths of concrete: τ 5.792 →
// 6.0707 N/mm² (× 1.04813) and c_Na 212.245 → 218.829 mm, so A_Na0 grows by (218.829 / 212.245)² = 1.06300
// while A_Na grows less (248,590 → 250,466 mm²). The strength without ψec,Na falls from 73.977 to 73.060
// kN, 1.24 %: by what the wider c_Na can take it keeps 1.04813 / 1.06300 = 0.98601 of 73.977 = 72.941 kN.
TEST(PropertyExceptions, ABondAreaWidenedByAStrongerConcreteLosesNoMoreThanItsSquaresGrowBeyondTau) {
  TProof base;
  base.Family = TFamily::faBond;
  base.Performed = true;
  base.Capacity = 73.977;
  base.Numbers = {{"FTau", 5.792}, {"Fc_Na", 212.245}};
  TProof better = base;
  better.Numbers = {{"FTau", 6.0707}, {"Fc_Na", 218.8292}};
  better.Capacity = 73.060;
  EXPECT_TRUE(WiderBondArea(base, better));
  better.Capacity = 72.9;
  EXPECT_FALSE(WiderBondArea(base, better));
}

}  // namespace
}  // namespace tools::property_check
