// The reference of concrete breakout in shear and pry-out (tools/shear_reference.h) on hand calculations
// of ACI 318-14 17.5.2, 17.5.3 and the properties its construction must have (no share netted, the
// result continuous where a share is born).
#include "tools/shear_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tools {
namespace {

constexpr double cInfinity = std::numeric_limits<double>::infinity();

// A member whose only edge is the bottom one, along y (the plate's x here) at z = aEdgeZ, running to
// +x (the member above it, on its left), open at both ends.
TReferenceMember BottomEdgeMember(double aEdgeZ, double aThickness) {
  TReferenceMember member;
  member.Thickness = aThickness;
  member.Bottom = aEdgeZ;
  member.Edges.push_back({0, 0, aEdgeZ, 1, aEdgeZ, true, true});
  return member;
}

// Cracked concrete, Condition B (ϕ 0.70), 4000 psi, 318-14, imperial.
TReferenceValues Values(double aDa, double aHef) {
  TReferenceValues values;
  values.Da = aDa;
  values.Hef = aHef;
  values.Fc = 4000;
  values.PhiShear = 0.70;
  values.PhiPryout = 0.70;
  values.Kc = 17;
  values.Kcp = aHef < 2.5 ? 1 : 2;
  return values;
}

TEST(TShearReference, BasicStrengthTakesTheSmallerExpressionFrom2011AndTheFirstIn2008) {
  // d_a = 5/8 in, h_ef = 4 in, c_a1 = 5 in: 7 (6.4)^0.2 √0.625 = 8.0222 < 9;
  // V_b = 8.0222 · √4000 · 5^1.5 = 8.0222 · 63.2456 · 11.1803 = 5672.6 lbf.
  TReferenceValues values = Values(0.625, 4);
  EXPECT_NEAR(ReferenceBasicShear(values, 5), 5672.6, 0.5);
  // d_a = 1 in, h_ef = 10 in: l_e = 8 in, 7 · 8^0.2 · 1 = 10.61 > 9: 9 · 63.2456 · 11.1803 = 6364.0 lbf
  // from 2011; 2008 keeps 10.61 · 707.107 = 7502.2 lbf.
  values = Values(1, 10);
  EXPECT_NEAR(ReferenceBasicShear(values, 5), 6364.0, 0.5);
  values.Edition = TReferenceEdition::re08;
  EXPECT_NEAR(ReferenceBasicShear(values, 5), 7502.2, 0.5);
}

// Pure torsion on two anchors at (−3, −1) and (3, 1) in, the bottom edge 5 in below the lower one
// (z = −6), h = 12 in, 5/8" × 4". The lower anchor carries 4500 lbf towards the edge and 1500 lbf along
// it, the upper one 4500 lbf away from it and 1500 lbf the other way. The share away from the edge is
// subtracted from nothing: the lower anchor alone, 17.5.2.1(a): c_a1 = 5, A_Vc = 15 · 7.5 = 112.5 =
// A_Vc0, V_cb = 5672.6, 4500 / (0.70 · 5672.6) = 113.3 %. Along the edge the lower anchor again:
// 1500 / (2 · 0.70 · 5672.6) = 18.9 %; combined √(113.3² + 18.9²) = 114.9 %.
TEST(TShearReference, AShareAwayFromTheEdgeIsNeverNettedAgainstOneTowardsIt) {
  const TReferenceMember member = BottomEdgeMember(-6, 12);
  const std::vector<TReferenceAnchor> anchors{{1, -3, -1}, {2, 3, 1}};
  const std::vector<TReferenceShear> shears{{1, 1500, -4500}, {2, -1500, 4500}};
  const TReferenceEdgeResult edge = ReferenceEdge(member, member.Edges[0], anchors, shears, Values(0.625, 4));
  EXPECT_NEAR(edge.Perpendicular.Eta, 113.3, 0.05);
  EXPECT_EQ(edge.Perpendicular.Anchors, std::vector<int>{1});
  EXPECT_NEAR(edge.Perpendicular.Demand, 4500, 1e-6);
  EXPECT_NEAR(edge.Parallel.Eta, 18.9, 0.05);
  EXPECT_NEAR(edge.Combined, 114.9, 0.05);
}

// The elliptic rule combines the two components of one anchor set's shear, and the front row takes the
// shares along the edge of the anchors behind it as it takes those towards it. The geometry above with
// the lower anchor taking 4500 lbf towards the edge only and the upper one 1500 lbf along it only: the
// upper anchor stands behind none, so its share goes to the front anchor nearest along the edge, the
// lower one. Front row: towards the edge 113.3 % as above, along it 1500 / (2 · 0.70 · 5672.6) = 18.9 %
// on the lower anchor's cone, combined √(113.3² + 18.9²) = 114.9 %. The upper anchor alone along the
// edge (c_a1 = 7, V_b = 8.0222 · 63.2456 · 18.520 = 9396.5) gives 1500 / (2 · 0.70 · 9396.5) = 11.4 %,
// lower.
TEST(TShearReference, TheEllipticRuleCombinesTheComponentsOfOneSetOfAnchors) {
  const TReferenceMember member = BottomEdgeMember(-6, 12);
  const std::vector<TReferenceAnchor> anchors{{1, -3, -1}, {2, 3, 1}};
  const TReferenceEdgeResult edge =
      ReferenceEdge(member, member.Edges[0], anchors, {{1, 0, -4500}, {2, -1500, 0}}, Values(0.625, 4));
  EXPECT_NEAR(edge.Perpendicular.Eta, 113.3, 0.05);
  EXPECT_NEAR(edge.Parallel.Eta, 18.9, 0.05);
  EXPECT_EQ(edge.Parallel.Anchors, std::vector<int>{1});
  EXPECT_NEAR(edge.Combined, 114.9, 0.05);
}

// Two anchors at x = ±6 in, the bottom edge 4 in away, h = 8 in, 1/2" × 3-1/4", V = 3730 lbf at 46°
// towards the edge applied at x = +6: the torsion cancels the direct share towards the edge of the
// anchor at −6, so all of V⊥ = 2591.1 lbf sits on the one at +6, and each carries 1341.6 lbf along the
// edge. V_b(4) = 7 · 6.5^0.2 · √0.5 · 63.2456 · 8 = 3641.6 lbf, A_Vc = 12 · 6 = 72 = A_Vc0, ψ_ec,V = 1:
// 2591.1 / (0.70 · 3641.6) = 101.6 %. Along the edge both: A_Vc = 24 · 6 = 144, 2683.2 / (2 · 0.70 · 2 ·
// 3641.6) = 26.3 %; combined √(101.6² + 26.3²) = 105.0 %.
TEST(TShearReference, TheEccentricityIsThatOfTheSharesTowardsTheEdgeNotOfTheInclinedLoad) {
  const TReferenceMember member = BottomEdgeMember(-4, 8);
  const std::vector<TReferenceAnchor> anchors{{1, -6, 0}, {2, 6, 0}};
  const std::vector<TReferenceShear> shears{{1, 1341.6, 0}, {2, 1341.6, -2591.1}};
  const TReferenceEdgeResult edge =
      ReferenceEdge(member, member.Edges[0], anchors, shears, Values(0.5, 3.25));
  EXPECT_NEAR(edge.Perpendicular.Eta, 101.6, 0.05);
  EXPECT_NEAR(edge.Perpendicular.PsiEcV, 1, 1e-12);
  EXPECT_NEAR(edge.Parallel.Eta, 26.3, 0.05);
  EXPECT_NEAR(edge.Combined, 105.0, 0.05);
}

// A 2 × 3 plate, anchors at x = −6, 0, 6 and z = ±3 in, the bottom edge 6 in below the lower row, h = 12
// in, V_z = −6000 lbf applied at x = +6, 5/8" × 5". Direct −1000 lbf each; torsion M = −36,000 lbf·in,
// I_p = 198 in², t = −181.82: V_z += t·x (+1090.9, 0, −1090.9), V_x = −t·z (∓545.5 in the lower and
// upper row). Towards the edge per column: −90.9 (away), 1000, 2090.9 in both rows; the rows behind move
// forward what they carry towards the edge, so the lower row takes 0, 2000 and 4181.8 lbf. The anchor
// loaded away stays out of A_Vc and e'_V: two anchors at x = 0 and 6, resultant at 4.059, centroid 3,
// e'_V = 1.059 in, ψ_ec,V = 1/(1 + 2 · 1.059/18) = 0.8947; A_Vc = (6 + 18) · 9 = 216, A_Vc0 = 162;
// V_b(6) = 7 · 8^0.2 · √0.625 · 63.2456 · 14.697 = 7796.6; V_cbg = 216/162 · 0.8947 · 7796.6 = 9301;
// 6181.8 / (0.70 · 9301) = 94.9 %.
TEST(TShearReference, OnlyTheAnchorsLoadedTowardsTheEdgeFormTheAreaAndTheEccentricity) {
  const TReferenceMember member = BottomEdgeMember(-9, 12);
  std::vector<TReferenceAnchor> anchors;
  std::vector<TReferenceShear> shears;
  const double t = -36000.0 / 198;
  int number = 1;
  for (double z : {-3.0, 3.0})
    for (double x : {-6.0, 0.0, 6.0}) {
      anchors.push_back({number, x, z});
      shears.push_back({number, -t * z, -1000 + t * x});
      ++number;
    }
  const TReferenceEdgeResult edge = ReferenceEdge(member, member.Edges[0], anchors, shears, Values(0.625, 5));
  EXPECT_NEAR(edge.Perpendicular.Eta, 94.9, 0.06);
  EXPECT_EQ(edge.Perpendicular.Anchors, (std::vector<int>{2, 3}));
  EXPECT_NEAR(edge.Perpendicular.EccentricityV, 1.059, 0.001);
  EXPECT_NEAR(edge.Perpendicular.Avc, 216, 1e-9);
}

// A share is born continuously: the neighbour of item 2 taking 1e-6 of the shear towards the edge
// joins the group, whose ψ_ec,V then halves while its area doubles (cones touching at s = 3 c_a1).
TEST(TShearReference, ANeighboursFirstShareMovesTheProofByNoMoreThanItAdds) {
  const TReferenceMember member = BottomEdgeMember(-4, 8);
  const std::vector<TReferenceAnchor> anchors{{1, -6, 0}, {2, 6, 0}};
  const TReferenceValues values = Values(0.5, 3.25);
  const double alone =
      ReferenceEdge(member, member.Edges[0], anchors, {{1, 1341.6, 0}, {2, 1341.6, -2591.1}}, values)
          .Perpendicular.Eta;
  for (double first : {1e-3, 1.0, 10.0}) {
    const TReferenceEdgeResult edge =
        ReferenceEdge(member, member.Edges[0], anchors, {{1, 1341.6, -first}, {2, 1341.6, -2591.1}}, values);
    EXPECT_LE(std::fabs(edge.Perpendicular.Eta - alone), 100 * first / (0.70 * 3641.6) + 1e-9) << first;
  }
}

// The same anchors in millimetres, kN and N/mm²: 0.6 in place of 7 is 0.6 · 25.4² · √0.00689476 N =
// 32.14 N = 7.23 lbf, so the SI strength is 3.2 % above the imperial one and the utilisation 3.1 % below.
TEST(TShearReference, InchesAndMillimetresAgree) {
  const TReferenceMember inches = BottomEdgeMember(-6, 12);
  TReferenceMember millimetres = BottomEdgeMember(-6 * 25.4, 12 * 25.4);
  TReferenceValues values = Values(0.625, 4);
  const double imperial = ReferenceEdge(inches, inches.Edges[0], {{1, -3, -1}, {2, 3, 1}},
                                        {{1, 1500, -4500}, {2, -1500, 4500}}, values)
                              .Combined;
  values.Metric = true;
  values.Da *= 25.4, values.Hef *= 25.4, values.Fc = 4000 * 0.00689476;
  const double kn = 0.0044482216;
  const double metric = ReferenceEdge(millimetres, millimetres.Edges[0], {{1, -76.2, -25.4}, {2, 76.2, 25.4}},
                                      {{1, 1500 * kn, -4500 * kn}, {2, -1500 * kn, 4500 * kn}}, values)
                            .Combined;
  EXPECT_NEAR(metric / imperial, 1 / 1.0323, 0.002);
}

// A narrow member: 17.5.2.4 limits c_a1 where both c_a2 and h are below 1.5 c_a1. One anchor 10 in from
// the bottom edge of a member 8 in wide (4 in either side) and 6 in thick: c_a1 = max(4/1.5, 6/1.5, 0) =
// 4 in; A_Vc = 8 · 6 = 48, A_Vc0 = 72; ψ_ed,V = 0.7 + 0.3 · 4/6 = 0.9; ψ_h,V = √(6/6) = 1.
TEST(TShearReference, ANarrowThinMemberLimitsTheEdgeDistance) {
  TReferenceMember member = BottomEdgeMember(-10, 6);
  member.Edges[0] = {0, -4, -10, 4, -10, false, false};
  member.Left = -4, member.Right = 4;
  const TReferenceValues values = Values(0.625, 4);
  const TReferenceEdgeResult edge =
      ReferenceEdge(member, member.Edges[0], {{1, 0, 0}}, {{1, 0, -1000}}, values);
  EXPECT_NEAR(edge.Perpendicular.Ca1, 4, 1e-12);
  EXPECT_NEAR(edge.Perpendicular.Avc, 48, 1e-9);
  EXPECT_NEAR(edge.Perpendicular.PsiEdV, 0.9, 1e-12);
  EXPECT_NEAR(edge.Perpendicular.Eta, 100 * 1000 / (0.7 * 48.0 / 72 * 0.9 * ReferenceBasicShear(values, 4)),
              1e-9);
}

// Three anchors 7.5 in apart, 10 in from the bottom edge, the side edges 4 in beyond the outer ones, h =
// 6 in, 1000 lbf towards the edge on each: s of 17.5.2.4 is the spacing between neighbouring anchors
// along the edge, 7.5 in (not the 15 in the row spans): c_a1 = max(4/1.5, 6/1.5, 7.5/3) = 4 in; A_Vc =
// 23 · 6 = 138, A_Vc0 = 72, ψ_ed,V = 0.9, ψ_ec,V = 1.
TEST(TShearReference, TheNarrowMemberSpacingIsThatOfNeighbouringAnchors) {
  TReferenceMember member = BottomEdgeMember(-10, 6);
  member.Edges[0] = {0, -11.5, -10, 11.5, -10, false, false};
  member.Left = -11.5, member.Right = 11.5;
  const TReferenceValues values = Values(0.625, 4);
  const TReferenceEdgeResult edge =
      ReferenceEdge(member, member.Edges[0], {{1, -7.5, 0}, {2, 0, 0}, {3, 7.5, 0}},
                    {{1, 0, -1000}, {2, 0, -1000}, {3, 0, -1000}}, values);
  EXPECT_NEAR(edge.Perpendicular.Ca1, 4, 1e-12);
  EXPECT_NEAR(edge.Perpendicular.Avc, 138, 1e-9);
  EXPECT_NEAR(edge.Perpendicular.Eta, 100 * 3000 / (0.7 * 138.0 / 72 * 0.9 * ReferenceBasicShear(values, 4)),
              1e-9);
}

// Pry-out: each anchor pries with the magnitude of its own shear; the group's demand is Σ|V_i| and e'_N
// is measured per axis between the point Σ|V_i| p_i / Σ|V_i| and the centroid of the group's anchors.
// Cracked, k_c 17, 4000 psi, ϕ 0.70: N_b(4) = 17 · 63.2456 · 8 = 8601.4 lbf, k_cp 2 (h_ef ≥ 2.5 in);
// N_b(2) = 17 · 63.2456 · 2.8284 = 3041.1 lbf, k_cp 1. No edge unless the test gives one.

// Two 5/8" × 4" at x = ±3 in under pure torsion M = 6000 lbf·in: I_p = 18 in², V_y = M x / I_p = ∓1000
// lbf. The vector resultant is 0 and its line of action at infinity; the anchors pry with 2000 lbf about
// their centroid: e'_N = 0, ψ_ec,N = 1. A_Nc = (6 + 12) · 12 = 216, A_Nc0 = 144:
// 2000 / (0.70 · 2 · 1.5 · 8601.4) = 2000 / 18062.9 = 11.07 %; each alone 1000 / 12042.0 = 8.30 %.
TEST(TShearReference, PryoutUnderPureTorsionTakesTheSumOfTheMagnitudesAboutTheCentroid) {
  TReferenceMember member;
  member.Thickness = 12;
  const TReferencePryoutResult pryout =
      ReferencePryout(member, {{1, -3, 0}, {2, 3, 0}}, {{1, 0, 1000}, {2, 0, -1000}}, Values(0.625, 4));
  EXPECT_NEAR(pryout.Group.Demand, 2000, 1e-9);
  EXPECT_NEAR(pryout.Group.PsiEcN, 1, 1e-12);
  EXPECT_NEAR(pryout.Group.Anc, 216, 1e-9);
  EXPECT_NEAR(pryout.Group.Eta, 11.07, 0.005);
  EXPECT_NEAR(pryout.Alone.Eta, 8.30, 0.005);
  EXPECT_NEAR(pryout.Eta, pryout.Group.Eta, 1e-12);
}

// A 2 × 2 at (±3, ±3) in, 5/8" × 4", V_x = −1200, V_y = 1200 lbf and M = 7200 lbf·in: I_p = 72, t = 100,
// V_i = (−300 − 100 y, 300 + 100 x): anchor 1 (−3, −3) carries nothing, 2 (3, −3) (0, 600), 3 (−3, 3)
// (−600, 0), 4 (3, 3) (−600, 600), |V| = 848.53. The unloaded anchor stays in the group: its cone is the
// group's (A_Nc = 18² = 324, A_Nc0 = 144) and it stands in the centroid (0, 0). Σ|V| = 1200 + 600√2 =
// 2048.53; the weighted point (3 · 848.53 / 2048.53) (1, 1) = (1.2426, 1.2426), e'_N = 3(√2 − 1) on each
// axis, ψ per axis 1 / (1 + 1.2426/6) = 0.82843, ψ_ec,N = 0.68629:
// 2048.53 / (0.70 · 2 · 2.25 · 0.68629 · 8601.4) = 2048.53 / 18594.7 = 11.02 %; anchor 4 alone
// 848.53 / 12042.0 = 7.05 %.
TEST(TShearReference, AnUnloadedAnchorStaysInThePryoutGroupWithItsConeAndItsPlace) {
  TReferenceMember member;
  member.Thickness = 12;
  const std::vector<TReferenceAnchor> anchors{{1, -3, -3}, {2, 3, -3}, {3, -3, 3}, {4, 3, 3}};
  std::vector<TReferenceShear> shears;
  for (const TReferenceAnchor& anchor : anchors)
    shears.push_back({anchor.Number, -300 - 100 * anchor.Y, 300 + 100 * anchor.X});
  EXPECT_EQ(std::hypot(shears[0].Vx, shears[0].Vy), 0);
  const TReferencePryoutResult pryout = ReferencePryout(member, anchors, shears, Values(0.625, 4));
  EXPECT_EQ(pryout.Group.Anchors, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_NEAR(pryout.Group.Anc, 324, 1e-9);
  EXPECT_NEAR(pryout.Group.Demand, 2048.53, 0.005);
  EXPECT_NEAR(pryout.Group.EccentricityNX, 1.24264, 1e-5);
  EXPECT_NEAR(pryout.Group.EccentricityNY, 1.24264, 1e-5);
  EXPECT_NEAR(pryout.Group.PsiEcN, 0.68629, 1e-5);
  EXPECT_NEAR(pryout.Group.Eta, 11.02, 0.005);
  EXPECT_NEAR(pryout.Alone.Eta, 7.05, 0.005);
  EXPECT_EQ(pryout.Alone.Anchors, std::vector<int>{4});
}

// Two 1/2" × 2" at x = ±1.5 in, the left edge 4 in from the first (x = −5.5), V_y = 2000 lbf with
// M = 3000 lbf·in, so that the first anchor carries nothing; the cones overlap (s = 3 < 6), so both are
// one group whatever they carry: A_Nc = 9 · 6 = 54, A_Nc0 = 36, c_a,min = 4 ≥ 3 (ψ_ed,N 1).
// At 2000 lbf: Σ|V| = 2000 at x = 1.5, e'_N = 1.5, ψ_ec,N = 1/(1 + 1.5/3) = 0.6667:
// 2000 / (0.70 · 1.5 · 0.6667 · 3041.1) = 2000 / 2128.7 = 93.95 %; the second alone (A_Nc 36, c 7)
// 2000 / (0.70 · 3041.1) = 93.95 %.
// At 1990 lbf the first carries −5 and the second 1995: Σ|V| = 2000, the weighted point
// (−7.5 + 2992.5) / 2000 = 1.4925, ψ_ec,N = 3/4.4925 = 0.66778: 2000 / 2132.3 = 93.80 %, the second alone
// 1995 / 2128.7 = 93.72 %. The first 5 lbf move the pry-out by 0.15 points.
TEST(TShearReference, PryoutMovesWithTheLoadWhenAnAnchorTakesItsFirstShare) {
  TReferenceMember member;
  member.Thickness = 12;
  member.Left = -5.5;
  const TReferenceValues values = Values(0.5, 2);
  const std::vector<TReferenceAnchor> anchors{{1, -1.5, 0}, {2, 1.5, 0}};
  const TReferencePryoutResult none = ReferencePryout(member, anchors, {{1, 0, 0}, {2, 0, 2000}}, values);
  EXPECT_NEAR(none.Group.Eta, 93.95, 0.005);
  EXPECT_NEAR(none.Group.Anc, 54, 1e-9);
  EXPECT_NEAR(none.Group.PsiEcN, 2.0 / 3, 1e-12);
  EXPECT_NEAR(none.Alone.Eta, 93.95, 0.005);
  const TReferencePryoutResult first = ReferencePryout(member, anchors, {{1, 0, -5}, {2, 0, 1995}}, values);
  EXPECT_NEAR(first.Group.Eta, 93.80, 0.005);
  EXPECT_NEAR(first.Group.Demand, 2000, 1e-9);
  EXPECT_NEAR(first.Group.Anc, 54, 1e-9);
  EXPECT_NEAR(first.Alone.Eta, 93.72, 0.005);
  EXPECT_EQ(first.Alone.Anchors, std::vector<int>{2});
  // Continuity: a first share of k lbf moves the governing pry-out by no more than it adds (in percent of
  // the group's strength at its smallest ψ_ec,N, 0.6667) plus what it moves ψ_ec,N.
  for (double k : {1e-6, 1e-3, 0.1}) {
    const double eta = ReferencePryout(member, anchors, {{1, 0, -k}, {2, 0, 2000 - k}}, values).Eta;
    EXPECT_NEAR(eta, none.Eta, 100 * 4 * k / 2128.7) << k;
  }
}

// A one-anchor group is that anchor's proof: an anchor whose cone overlaps no other's.
TEST(TShearReference, AOneAnchorGroupIsThatAnchorsOwnProof) {
  TReferenceMember member;
  member.Thickness = 12;
  member.Left = -8;
  const TReferencePryoutResult pryout =
      ReferencePryout(member, {{1, -6, 0}, {2, 6, 0}}, {{1, 0, 900}, {2, 300, 0}}, Values(0.625, 4));
  EXPECT_EQ(pryout.Group.Anchors, std::vector<int>{1});
  EXPECT_EQ(pryout.Alone.Anchors, std::vector<int>{1});
  EXPECT_DOUBLE_EQ(pryout.Group.Eta, pryout.Alone.Eta);
  // c_a,min = 2: A_Nc = (2 + 6) · 12 = 96, ψ_ed,N = 0.7 + 0.3 · 2/6 = 0.8:
  // 900 / (0.70 · 2 · 96/144 · 0.8 · 8601.4) = 900 / 6422.4 = 14.01 %.
  EXPECT_NEAR(pryout.Eta, 14.01, 0.005);
}

// 17.4.2.3: three sides within 1.5 h_ef = 12 in (2 in each), so h'_ef = max(c_a,max/1.5, s/3) with s the
// maximum spacing within the group, the longest side of its outline below 3 h_ef = 24 in: the 16 in
// between the two lower anchors (the two others are √(8² + 6²) = 10 in). h'_ef = 16/3 = 5.333 in; the
// 16 in squares within the member: 20 · 10 below y = 8 and 16 · 6 above it, A_Nc = 296 in².
TEST(TShearReference, TheReducedEmbedmentTakesTheLongestSideOfTheGroupsOutline) {
  TReferenceMember member;
  member.Thickness = 30;
  member.Left = -10, member.Right = 10, member.Bottom = -2;
  const TReferencePryoutResult pryout = ReferencePryout(
      member, {{1, -8, 0}, {2, 8, 0}, {3, 0, 6}}, {{1, 100, 0}, {2, 100, 0}, {3, 100, 0}}, Values(0.625, 8));
  EXPECT_NEAR(pryout.Group.HefReduced, 16.0 / 3, 1e-9);
  EXPECT_NEAR(pryout.Group.Anc, 296, 1e-9);
}

// A front row whose anchor 1 slides towards the edge in its slot (it carries 500 lbf along it only),
// anchor 2 beside it in a round hole, anchor 3 6 in behind anchor 2; 1000 lbf towards the edge on each of
// 2 and 3; the edge 4 in from the front row, h = 12 in, d_a 5/8 in, h_ef 4 in.
// ACI's sets: anchor 2 alone at c_a1 = 4 in: A_Vc = A_Vc0 = 72 in², V_b = 8.0222 · √4000 · 4^1.5 =
// 4058.9 lbf, 1000 / (0.70 · 4058.9) = 35.20 %; the rows to anchor 3 at c_a1 = 10 in: A_Vc = 30 · 12 =
// 360 in², A_Vc0 = 450 in², ψ_h,V = √(15/12) = 1.1180, V_b = 16,044.6 lbf: 2000 / (0.70 · 0.8 · 1.1180 ·
// 16,044.6) = 19.91 %. The force distribution's front row: anchor 2 holds the share of anchor 3 as well,
// 2000 / 2841.3 = 70.39 %. Anchor 1's 500 lbf along the edge, 6 in from anchor 2 (their cones overlap),
// combine with either: 500 / (2 · 2841.3) = 8.80 %, √(35.20² + 8.80²) = 36.28 %.
TEST(TShearReference, TheFrontRowThatCarriesTakesTheSharesBehindWhereASlotReleasesAnother) {
  const TReferenceMember member = BottomEdgeMember(-4, 12);
  const std::vector<TReferenceAnchor> anchors = {{1, -3, 0, TReferenceSlot::rsAlongY},
                                                 {2, 3, 0, TReferenceSlot::rsNone},
                                                 {3, 3, 6, TReferenceSlot::rsNone}};
  const std::vector<TReferenceShear> shears = {{1, 500, 0}, {2, 0, -1000}, {3, 0, -1000}};
  const TReferenceEdgeResult aci = ReferenceEdge(member, member.Edges[0], anchors, shears, Values(0.625, 4));
  EXPECT_NEAR(aci.Perpendicular.Eta, 35.20, 0.005);
  EXPECT_EQ(aci.Perpendicular.Anchors, std::vector<int>{2});
  EXPECT_NEAR(aci.Combined, 36.28, 0.005);
  const TReferenceEdgeResult carries = ReferenceEdge(member, member.Edges[0], anchors, shears,
                                                     Values(0.625, 4), TReferenceSets::rsFrontRowCarries);
  EXPECT_NEAR(carries.Perpendicular.Eta, 70.39, 0.005);
  EXPECT_NEAR(carries.Perpendicular.Demand, 2000, 1e-9);
}

// ---- The reference on its own inputs: the plate's shares, the product's and the code's values ----------

// FWA 1/2" × 3-1/4" of the sample catalogue (d_a 0.5 in, h_ef 3.25 in, k_c 17 cracked, 24 uncracked, k_cp
// 2 from h_ef 2.5 in) and 1/2" × 2" (k_cp 1), 318-14, cracked, f'c 4000 psi, Condition B.
TReferenceValues CodeValues(double aHef, double aThickness) {
  TReferenceProduct product;
  product.Da = 0.5;
  product.Hef = aHef;
  product.KcCracked = 17;
  product.KcUncracked = 24;
  product.Kcp = aHef < 2.5 ? 1 : 2;
  TReferenceConditions conditions;
  conditions.FcPsi = 4000;
  conditions.Thickness = aThickness;
  return ReferenceValuesOf(product, conditions);
}

TEST(TShearReference, TheValuesComeFromTheCodesTables) {
  TReferenceValues values = CodeValues(3.25, 12);
  EXPECT_DOUBLE_EQ(values.PhiShear, 0.70);
  EXPECT_DOUBLE_EQ(values.PhiPryout, 0.70);
  EXPECT_DOUBLE_EQ(values.PsiCV, 1.0);
  EXPECT_DOUBLE_EQ(values.Kc, 17);
  EXPECT_DOUBLE_EQ(values.SeismicShear, 1);
  EXPECT_DOUBLE_EQ(values.Cac, 0);
  EXPECT_DOUBLE_EQ(values.NoForce, 0.2248);
  TReferenceProduct product;
  product.Da = 0.5, product.Hef = 3.25, product.KcCracked = 17, product.KcUncracked = 24, product.Cac = 6.5;
  TReferenceConditions conditions;
  conditions.FcPsi = 10000;  // 17.2.7: 8000 psi at most for post-installed anchors
  conditions.Cracked = false;
  conditions.ConditionA = true;
  values = ReferenceValuesOf(product, conditions);
  EXPECT_DOUBLE_EQ(values.Fc, 8000);
  EXPECT_DOUBLE_EQ(values.PsiCV, 1.4);
  EXPECT_DOUBLE_EQ(values.PhiShear, 0.75);
  EXPECT_DOUBLE_EQ(values.Kc, 24);
  EXPECT_DOUBLE_EQ(values.Cac, 6.5);
  conditions.Cracked = true;
  conditions.EdgeBar = true;
  conditions.SeismicCF = true;
  conditions.Edition = TReferenceEdition::re08;  // D.3.3.3
  values = ReferenceValuesOf(product, conditions);
  EXPECT_DOUBLE_EQ(values.PsiCV, 1.2);
  EXPECT_DOUBLE_EQ(values.SeismicShear, 0.75);
  EXPECT_DOUBLE_EQ(values.Cac, 0);
  conditions.Edition = TReferenceEdition::re14;  // 0.75 only where the load options ask it
  EXPECT_DOUBLE_EQ(ReferenceValuesOf(product, conditions).SeismicShear, 1);
  conditions.LegacySeismicShear = true;
  EXPECT_DOUBLE_EQ(ReferenceValuesOf(product, conditions).SeismicShear, 0.75);
  conditions.Metric = true;  // 8000 psi in N/mm², limited to the SI code's 55
  EXPECT_DOUBLE_EQ(ReferenceValuesOf(product, conditions).Fc, 55);
  EXPECT_DOUBLE_EQ(ReferenceValuesOf(product, conditions).NoForce, 0.001);
}

// A rigid plate: 2 × 2 at ±1.5 in, V_y 3000 lbf at x = +2 in. Direct 750 lbf each; the torsion about the
// centroid M = 2 · 3000 = 6000 lbf·in over Σr² = 8 · 1.5² = 18 in²: V_x = −M y / 18 = ∓500 lbf, V_y = 750 ±
// 500 lbf. With the two anchors of one diagonal slotted along y, V_y 4000 lbf at the centroid: 2000 lbf on
// each of the two others, none on the slotted pair.
TEST(TShearReference, ThePlateSharesTheDirectShearEvenlyAndTheTorsionByTheDistance) {
  const std::vector<TReferenceAnchor> anchors{{1, -1.5, -1.5}, {2, 1.5, -1.5}, {3, 1.5, 1.5}, {4, -1.5, 1.5}};
  const std::vector<TReferenceShear> shears =
      ReferencePlateShares(anchors, {0, 3000, 0, 2, 0}, ReferenceNoForce(false));
  ASSERT_EQ(shears.size(), 4u);
  EXPECT_NEAR(shears[0].Vx, 500, 1e-9);
  EXPECT_NEAR(shears[0].Vy, 250, 1e-9);
  EXPECT_NEAR(shears[2].Vx, -500, 1e-9);
  EXPECT_NEAR(shears[2].Vy, 1250, 1e-9);
  std::vector<TReferenceAnchor> slotted = anchors;
  slotted[0].Slot = slotted[2].Slot = TReferenceSlot::rsAlongY;
  const std::vector<TReferenceShear> held = ReferencePlateShares(slotted, {0, 4000, 0, 0, 0}, 0.2248);
  EXPECT_NEAR(held[0].Vy, 0, 1e-9);
  EXPECT_NEAR(held[1].Vy, 2000, 1e-9);
  EXPECT_NEAR(held[2].Vy, 0, 1e-9);
  EXPECT_NEAR(held[3].Vy, 2000, 1e-9);
  // Every anchor slotted along y: no anchor holds V_y, and the plate gives no shares.
  for (TReferenceAnchor& anchor : slotted) anchor.Slot = TReferenceSlot::rsAlongY;
  EXPECT_TRUE(ReferencePlateShares(slotted, {0, 4000, 0, 0, 0}, 0.2248).empty());
}

// Four round-hole FWA 1/2" × 3-1/4" in a front row 4 in from the edge at x = ±6, ±18 in, one behind at
// x = 0, 8.5 in from the edge (the rows 4.5 in apart, more than the front row's c_a1 4 in, and not
// directly behind a front anchor: its share stays), h = 12 in, 5000 lbf towards the edge at the centroid:
// 1000 lbf each.
// The front row: cones 12 in wide at 12 in apart do not overlap, each anchor alone at c_a1 = 4 in, A_Vc =
// A_Vc0 = 72 in², V_b = 7 (3.25/0.5)^0.2 √0.5 √4000 4^1.5 = 7 · 1.45405 · 0.707107 · 63.2456 · 8 = 3641.5
// lbf (9 √4000 · 8 = 4553.7 does not govern): 1000 / (0.70 · 3641.5) = 39.23 %.
// The row behind (the second case) under the whole 5000 lbf on its own body: c_a1 = 8.5 in, A_Vc = 25.5 ·
// min(12.75, 12) = 306 in², A_Vc0 = 4.5 · 8.5² = 325.125 in², ψ_h,V = √(12.75/12) = 1.030776, e'_V = 0 (the
// resultant at x = 0, its own anchor's place), V_b = 7 · 1.45405 · 0.707107 · 63.2456 · 8.5^1.5 (24.7816) =
// 11,280.3 lbf; V_cb = 306/325.125 · 1.030776 · 11,280.3 = 10,943.6 lbf: 5000 / (0.70 · 10,943.6) = 65.27 %.
TEST(TShearReference, ARowBehindIsProvedOnItsOwnBreakoutBodyUnderTheWholeShear) {
  const TReferenceMember member = BottomEdgeMember(-4, 12);
  const std::vector<TReferenceAnchor> anchors{{1, -18, 0}, {2, -6, 0}, {3, 6, 0}, {4, 18, 0}, {5, 0, 4.5}};
  const TReferenceValues values = CodeValues(3.25, 12);
  const std::vector<TReferenceShear> shears =
      ReferencePlateShares(anchors, {0, -5000, 0, 0, 0.9}, values.NoForce);
  for (const TReferenceShear& shear : shears) EXPECT_NEAR(shear.Vy, -1000, 1e-9);
  const TReferenceEdgeResult edge =
      ReferenceEdge(member, member.Edges[0], anchors, shears, values, TReferenceSets::rsCode);
  EXPECT_EQ(edge.Perpendicular.Case, "row behind");
  EXPECT_NEAR(edge.Perpendicular.Demand, 5000, 1e-9);
  EXPECT_EQ(edge.Perpendicular.Body, std::vector<int>{5});
  EXPECT_NEAR(edge.Perpendicular.Avc, 306, 1e-9);
  EXPECT_NEAR(edge.Perpendicular.EccentricityV, 0, 1e-9);
  EXPECT_NEAR(edge.Perpendicular.Strength, 0.70 * 10943.6, 0.7 * 0.1);
  EXPECT_NEAR(edge.Perpendicular.Eta, 65.27, 0.005);
  EXPECT_NEAR(edge.Combined, 65.27, 0.005);
  // Moved 2 in closer to the front row (2.5 in apart, less than c_a1 4 in: the third case), the rear share
  // goes onto the front anchors nearest along the edge, 2 and 3 at 6 in, 500 lbf each: their cones overlap
  // from x = −12 to 12, A_Vc = 24 · 6 = 144 in², A_Vc0 = 72 in², V_b 3641.5 lbf: 3000 / (0.70 · 2 · 3641.5) =
  // 58.85 %. The row behind at c_a1 6.5 in: A_Vc = 19.5 · 9.75 = 190.125 in² = A_Vc0, ψ_h,V 1, V_b = 7 ·
  // 1.45405 · 0.707107 · 63.2456 · 16.5718 = 7543.8 lbf: 5000 / (0.70 · 7543.8) = 94.69 %.
  std::vector<TReferenceAnchor> closer = anchors;
  closer[4].Y = 2.5;
  const TReferenceEdgeResult third = ReferenceEdge(
      member, member.Edges[0], closer, ReferencePlateShares(closer, {0, -5000, 0, 0, 0.5}, values.NoForce),
      values, TReferenceSets::rsCode);
  EXPECT_EQ(third.Perpendicular.Case, "row behind");
  EXPECT_NEAR(third.Perpendicular.Eta, 94.69, 0.01);
}

// The shares of anchors directly behind a front anchor move onto it whatever the front anchor carries:
// the geometry decides the front row, never the front anchor's own share. Two anchors 3 in apart across
// the edge, the front one 4 in from it, 1000 lbf on the rear one towards the edge and the front one's own
// share 0 or 1e-3 lbf (below the resolution) or 1 lbf: the front row's demand moves by what its own share
// adds and no more.
TEST(TShearReference, AFrontAnchorsOwnShareDoesNotDecideWhetherTheSharesBehindMoveOntoIt) {
  const TReferenceMember member = BottomEdgeMember(-4, 12);
  const std::vector<TReferenceAnchor> anchors{{1, 0, 0}, {2, 0, 3}};
  const TReferenceValues values = CodeValues(3.25, 12);
  double previous = -1;
  for (double own : {0.0, 1e-3, 1.0}) {
    const TReferenceEdgeResult edge = ReferenceEdge(
        member, member.Edges[0], anchors, {{1, 0, -own}, {2, 0, -1000}}, values, TReferenceSets::rsCode);
    EXPECT_EQ(edge.Perpendicular.Anchors, std::vector<int>{1});
    EXPECT_NEAR(edge.Perpendicular.Demand, 1000 + (own < values.NoForce ? 0 : own), 1e-9);
    if (previous >= 0) {
      EXPECT_NEAR(edge.Combined, previous, 0.1 * previous / 100 + 0.05);
    }
    previous = edge.Combined;
  }
}

// FWA 1/2" × 2", 2 × 2 at ±1.5 in, no edges, h = 12 in; the two anchors of one diagonal slotted along y,
// V_y = 4000 lbf at the centroid: the slotted pair carries nothing and forms no part of the group. The two
// that carry: A_Nc = 2 · 36 − 3 · 3 = 63 in², A_Nc0 = 36 in², N_b = 17 · √4000 · 2^1.5 = 3041.0 lbf, N_cbg =
// 63/36 · 3041.0 = 5321.8 lbf, k_cp 1: 4000 / (0.70 · 5321.8) = 107.37 %.
// Without slots, V_y = 3000 lbf at x = +2 in: Σ|V_i| = 2 · 1346.3 + 2 · 559.0 = 3810.6 lbf at x = 0.620 in,
// ψ_ec,N = 1/(1 + 0.620/3) = 0.8288: 3810.6 / (0.70 · 81/36 · 0.8288 · 3041.0) = 96.0 %; the resultant on its
// line of action, e'_N = 6000/3000 = 2 in, ψ_ec,N = 1/(1 + 2/3) = 0.600: 3000 / (0.70 · 81/36 · 0.6 · 3041.0)
// = 104.39 %, the larger.
TEST(TShearReference, ThePryoutGroupIsTheAnchorsThatCarryShearUnderTheLargerOfTwoReadings) {
  TReferenceMember member;
  member.Thickness = 12;
  const std::vector<TReferenceAnchor> round{{1, -1.5, -1.5}, {2, 1.5, -1.5}, {3, 1.5, 1.5}, {4, -1.5, 1.5}};
  std::vector<TReferenceAnchor> slotted = round;
  slotted[0].Slot = slotted[2].Slot = TReferenceSlot::rsAlongY;
  const TReferenceValues values = CodeValues(2, 12);
  const TReferencePryoutResult pushing =
      ReferencePryout(member, slotted, ReferencePlateShares(slotted, {0, 4000, 0, 0, 0}, values.NoForce),
                      values, TReferenceSets::rsCode);
  EXPECT_EQ(pushing.Group.Anchors, (std::vector<int>{2, 4}));
  EXPECT_NEAR(pushing.Group.Anc, 63, 1e-9);
  EXPECT_NEAR(pushing.Eta, 107.37, 0.01);
  const TReferencePryoutResult eccentric =
      ReferencePryout(member, round, ReferencePlateShares(round, {0, 3000, 0, 2, 0}, values.NoForce), values,
                      TReferenceSets::rsCode);
  EXPECT_TRUE(eccentric.Group.Resultant);
  EXPECT_NEAR(eccentric.Group.EccentricityNX, 2, 1e-9);
  EXPECT_NEAR(eccentric.Group.PsiEcN, 0.6, 1e-9);
  EXPECT_NEAR(eccentric.Eta, 104.39, 0.01);
}

// An engine whose ψ_c,V is 40 % too high (1.4 in cracked concrete without edge reinforcement) proves the
// row behind of the first layout at 65.27 / 1.4 = 46.6 %: below the reference, which takes ψ_c,V from the
// code's table and not from the engine, and the check's rule fails it; the reference itself holds.
TEST(TShearReference, AnEngineWithATooHighPsiCVFallsBelowTheReference) {
  const TReferenceMember member = BottomEdgeMember(-4, 12);
  const std::vector<TReferenceAnchor> anchors{{1, -18, 0}, {2, -6, 0}, {3, 6, 0}, {4, 18, 0}, {5, 0, 4.5}};
  const TReferenceValues values = CodeValues(3.25, 12);
  const std::vector<TReferenceShear> shears =
      ReferencePlateShares(anchors, {0, -5000, 0, 0, 0.9}, values.NoForce);
  const double reference =
      ReferenceEdge(member, member.Edges[0], anchors, shears, values, TReferenceSets::rsCode).Combined;
  TReferenceValues doctored = values;
  doctored.PsiCV *= 1.4;
  const double engine =
      ReferenceEdge(member, member.Edges[0], anchors, shears, doctored, TReferenceSets::rsCode).Combined;
  EXPECT_NEAR(engine, 65.27 / 1.4, 0.01);
  EXPECT_FALSE(ReferenceHolds(engine, reference));
  EXPECT_TRUE(ReferenceHolds(reference, reference));
  EXPECT_TRUE(ReferenceHolds(1.09 * reference, reference));
}

// A front anchor slotted along the edge carries 1000 lbf towards it and nothing along it; the anchor 5 in
// behind it, 3 in aside, in a round hole, carries 1000 lbf along the edge, and is the parallel proof's front
// row (the nearest row holding that component). Their cones overlap, but they are two breakout bodies at
// c_a1 4 in and 9 in: the edge's value is the larger of the two proofs, not their elliptic combination,
// which is that of one body under an inclined shear.
TEST(TShearReference, TheEllipticCombinationIsThatOfOneBreakoutBody) {
  const TReferenceMember member = BottomEdgeMember(-4, 12);
  const std::vector<TReferenceAnchor> anchors{{1, 0, 0, TReferenceSlot::rsAlongX}, {2, 3, 5}};
  const TReferenceValues values = CodeValues(3.25, 12);
  const TReferenceEdgeResult edge = ReferenceEdge(
      member, member.Edges[0], anchors, {{1, 0, -1000}, {2, 1000, 0}}, values, TReferenceSets::rsCode);
  EXPECT_EQ(edge.Perpendicular.Anchors, std::vector<int>{1});
  EXPECT_EQ(edge.Parallel.Anchors, std::vector<int>{2});
  EXPECT_GT(edge.Parallel.Eta, 0);
  EXPECT_DOUBLE_EQ(edge.Combined, std::max(edge.Perpendicular.Eta, edge.Parallel.Eta));
}

}  // namespace
}  // namespace tools
