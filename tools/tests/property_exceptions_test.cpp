// The named exceptions of the property check on proofs written by hand: each accepts what its cause can
// make of a design and refuses what it cannot, so a long run's exceptions stay bounded by size.
#include "tools/property_exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tools::property_check {
namespace {

// Two anchors 3 in apart along y, the only edge 4 in from each (c_a,min 4 in), h_ef 2 in, N_b 2227 lbf,
// k_cp 1, φ 0.7. The first carries 1000 lbf, the second −5 lbf: the shears alternate, so each anchor is
// proved alone. Its cone (side 3 h_ef = 6 in) is cut at the mid-line 1.5 in away: A_Nc = (1.5 + 3) × 6 =
// 27 in² of A_Nc0 = 36 in². The least any cut at the bisector can leave is the disc of radius 1.5 in
// (half the spacing) inside the square of half side min(3, 4) = 3 in: π × 1.5² = 7.0686 in².
TCombination TwoAnchors() {
  TCombination forces;
  forces.Forces[1] = {0, 1000, 0, 0, -1.5};
  forces.Forces[2] = {0, -5, 0, 0, 1.5};
  return forces;
}

// The pry-out of one anchor alone with the cone area aArea (in²): η = 100 × 1000 / (0.7 × 1 × (aArea / 36)
// × 2227).
TProof AnchorPryout(double aArea) {
  TProof proof;
  proof.Family = TFamily::faPryoutAnchor;
  proof.Performed = true;
  proof.Demand = 1000;
  proof.Capacity = 0.7 * aArea / 36 * 2227;
  proof.Eta = 100 * proof.Demand / proof.Capacity;
  proof.Numbers = {{"FA_Nc", aArea}, {"FA_Nc0", 36}, {"Fh_ef", 2}, {"Fcamin", 4}, {"Fk_cp", 1}};
  return proof;
}

// The group pry-out of the design without the alternation: both anchors, 1000 lbf, A_Nc = (3 + 6) × 6 =
// 54 in², ψec,N 1: η = 100 × 1000 / (0.7 × 1.5 × 2227) = 42.76 %.
TProof GroupPryout() {
  TProof proof = AnchorPryout(54);
  proof.Family = TFamily::faPryoutGroup;
  proof.Anchors = "1, 2";
  proof.Numbers["FPsi_ecN"] = 1;
  return proof;
}

TEST(PropertyExceptions, TheSmallestCutConeIsTheDiscOfHalfTheSpacingWithinTheClippedSquare) {
  // π × 1.5² within the square of half side 3 in.
  EXPECT_NEAR(SmallestCutCone(TwoAnchors(), 1000, 3, 4), std::numbers::pi * 2.25, 1e-9);
  // Anchors 5 in apart, the square clipped at 2 in: the disc of radius 2.5 loses four segments of half
  // angle acos(2 / 2.5) = 0.6435: π × 6.25 − 4 × 6.25 × (0.6435 − 0.6 × 0.8) = 15.545 in².
  TCombination wide;
  wide.Forces[1] = {0, 1000, 0, 0, -2.5};
  wide.Forces[2] = {0, -5, 0, 0, 2.5};
  EXPECT_NEAR(SmallestCutCone(wide, 1000, 3, 2), std::numbers::pi * 6.25 - 25 * (std::acos(0.8) - 0.48),
              1e-9);
  // Far apart: the whole clipped square, (2 × 2)².
  wide.Forces[2].Y = 40;
  EXPECT_NEAR(SmallestCutCone(wide, 1000, 3, 2), 16, 1e-9);
}

TEST(PropertyExceptions, TheAlternatingShearBoundTakesACutOfTheConeAndNoSmallerArea) {
  const TProof group = GroupPryout();
  // The cut at the mid-line: 27 in², η 85.53 % (the group's 42.76 % × 54 / 27 under the same shear).
  const TProof midLine = AnchorPryout(27), least = AnchorPryout(7.2), less = AnchorPryout(6);
  EXPECT_TRUE(AlternatingShearBounded(&midLine, &group, 5, TwoAnchors()));
  // 7.2 in² is still more than any cut leaves (7.07 in²).
  EXPECT_TRUE(AlternatingShearBounded(&least, &group, 5, TwoAnchors()));
  // 6 in²: no cut of the cone leaves so little; η would be 384.9 %, and the same shear and edge factors
  // alone would take it.
  EXPECT_FALSE(AlternatingShearBounded(&less, &group, 5, TwoAnchors()));
  // An anchor with more shear than the group had is no share of it, whatever its cone.
  TProof more = AnchorPryout(27);
  more.Demand = 1500;
  more.Eta *= 1.5;
  EXPECT_FALSE(AlternatingShearBounded(&more, &group, 5, TwoAnchors()));
}

// Group pry-out of anchors [1, 2] against [1, 2, 3]: anchor 3 carries 0 and 4 lbf (the added shear 5 lbf),
// h_ef 2 in. Its joining may bring at most its own square, A_Nc0 = 36 in².
TEST(PropertyExceptions, AJoiningAnchorBringsNoMoreThanItsOwnSquareToThePryoutGroup) {
  TCombination without = TwoAnchors(), with = TwoAnchors();
  without.Forces[2].Vy = 5;
  with.Forces[2].Vy = 5;
  without.Forces[3] = {0, 0, 0, 0, 4.5};
  with.Forces[3] = {0, 4, 0, 0, 4.5};
  TProof two = GroupPryout();
  two.Demand = 1005;
  two.Eta = 100 * two.Demand / two.Capacity;
  two.Numbers["FN_cbg"] = 1.5 * 2227;
  two.Numbers["FN_cpg"] = 1.5 * 2227;
  // Three anchors: A_Nc = (6 + 6) × 6 = 72 in², 18 in² more; the strength and η follow the area.
  const auto three = [&](double aArea) {
    TProof proof = two;
    proof.Anchors = "1, 2, 3";
    proof.Demand = 1009;
    proof.Numbers["FA_Nc"] = aArea;
    proof.Numbers["FN_cbg"] = aArea / 36 * 2227;
    proof.Numbers["FN_cpg"] = aArea / 36 * 2227;
    proof.Capacity = 0.7 * aArea / 36 * 2227;
    proof.Eta = 100 * proof.Demand / proof.Capacity;
    return proof;
  };
  const TProof joined = three(72), most = three(90), beyond = three(100);
  EXPECT_TRUE(PryoutMembershipExplains(&joined, &two, with, without, 5));
  // 54 + 36 = 90 in² is the most one anchor's square can make of the group.
  EXPECT_TRUE(PryoutMembershipExplains(&most, &two, with, without, 5));
  EXPECT_FALSE(PryoutMembershipExplains(&beyond, &two, with, without, 5));
}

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
