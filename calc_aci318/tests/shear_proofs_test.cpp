// The shear proofs of the mechanical calculators against hand calculations (formula, numbers, result
// in the comments).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_adhesive.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "calc_aci318/shear_carriers.h"
#include "calc_aci318/tests/tension_shear_fixture.h"

namespace calc_aci318::test {
namespace {

using catalogue::TACI_SeismicCategory;
using catalogue::TACI_SeismicShearType;
using catalogue::TDuebelBiegungType;
using catalogue::TUnitSystem;
using core::TCalcParameterACI318_08;
using core::TCalcParameterACI318_11;
using core::TCalcParameterACI318_14;

constexpr double cInfinity = std::numeric_limits<double>::infinity();

using TBench08 = TCalcBench<TCalcACI318_Mechanical_08, TCalcParameterACI318_08>;
using TBench11 = TCalcBench<TCalcACI318_Mechanical_11, TCalcParameterACI318_11>;
using TBench14 = TCalcBench<TCalcACI318_Mechanical_14, TCalcParameterACI318_14>;

TEST(SteelShearProof, GroutPadAndSeismicStrength) {
  // V_ua = 5 kN, V_sa = 20 kN, ductile φ = 0.65, built-up grout pad 0.8:
  // 20 · 0.65 · 0.8 = 10.4 kN; eta = 100 · 5/10.4 = 48.08 %
  TBench11 bench;
  bench.FParameter->FLoads.SetBuiltUpGroutPads(true);
  bench.FAnchor.SetV_sa(20);
  bench.FAnchor.SetV_eq(15);
  auto set = Loaded({{0, 0, 0, 5, 0}, {100, 0, 0, 3, 0}});
  auto& calc = bench.Calc();
  calc.CalcSteelShear(*set);
  auto* proof = bench.Only<TSteelFailureShear_ACI318_11>();
  ASSERT_NE(proof, nullptr);
  EXPECT_DOUBLE_EQ(proof->Fgrout, 0.8);
  EXPECT_NEAR(proof->Capacity(), 10.4, 1e-12);
  EXPECT_NEAR(proof->eta(), 48.0769, 0.0001);
  // Seismic: V_eq = 15 kN: 15 · 0.65 · 0.8 = 7.8 kN
  calc.CalcSteelShear_Seismic(*set);
  auto* seismic = bench.Only<TSteelFailure_Mechanic_SeismicShear_ACI318_11>();
  ASSERT_NE(seismic, nullptr);
  EXPECT_NEAR(seismic->Capacity(), 7.8, 1e-12);
}

TEST(SteelShearProof, MissingSeismicSteelStrengthFails) {
  TBench14 bench;
  bench.FAnchor.SetV_sa(20);  // V_eq absent
  auto set = Loaded({{0, 0, 0, 5, 0}});
  bench.Calc().CalcSteelShear_Seismic(*set);
  auto* proof = bench.Only<TSteelFailure_Mechanic_SeismicShear_ACI318_14>();
  ASSERT_NE(proof, nullptr);
  EXPECT_TRUE(proof->NachweisGefuehrt());
  EXPECT_EQ(proof->eta(), cInfinity);
}

// A member with one finite edge (edge 0, at y = -100) and one anchor 100 mm from it, far from the
// edge's ends; h = 1000 mm, d_a = 12 mm, h_ef = 100 mm, f'c = 25 N/mm², cracked, no edge reinforcement.
template <class Bench>
void SetUpEdge(Bench& aBench) {
  aBench.FAnchor.Setd(12);
  aBench.FAnchor.Seth_ef(100);
}

TMemberSides OneEdgeBelow() {
  TMemberSides sides;
  sides.Bottom = -100;
  sides.BottomFinite = true;
  return sides;
}

// The largest utilisation of the edge proofs of one edge set on the edge of OneEdgeBelow, as SetUpEdge
// sets it up.
template <class Bench>
double GoverningEdgeEta(std::initializer_list<TLoadedAnchor> aAnchors) {
  Bench bench(OneEdgeBelow());
  SetUpEdge(bench);
  bench.Calc().CalcConcreteEdge(*EdgeForces(0, aAnchors));
  double governing = 0;
  for (const auto& proof : bench.FEdgeProofs) governing = std::max(governing, proof->eta());
  return governing;
}

TEST(ConcreteEdgeProof, SingleAnchorPerpendicularAndParallel2011) {
  // l_e = min(h_ef, 8·d_a) = min(100, 96) = 96 mm
  // V_b = min(0.6 · (96/12)^0.2 · √12 · √25 · 100^1.5, 3.7 · √25 · 100^1.5)
  //     = min(0.6 · 1.5157 · 3.4641 · 5 · 1000, 18,500) = 15,751.8 N = 15.7518 kN
  // A_Vc = A_Vc0 = 4.5 · 100² = 45,000 mm²; ψ_ed,V = ψ_h,V = ψ_c,V = ψ_ec,V = 1: V_cb = 15.7518 kN
  // φ = 0.70; perpendicular shear 5 kN: φ·V_cb = 11.0263 kN, eta = 45.346 %
  TBench11 bench(OneEdgeBelow());
  SetUpEdge(bench);
  auto forces = EdgeForces(0, {{0, 0, 0, 0, -5, 100, 10000, 5, 0}});
  bench.Calc().CalcConcreteEdge(*forces);
  ASSERT_EQ(bench.FEdgeProofs.Count(), 1u);
  auto* proof = bench.Only<TConcreteEdgeFailure_ACI318_11>();
  ASSERT_NE(proof, nullptr);
  EXPECT_DOUBLE_EQ(proof->Fh_ef, 96);
  EXPECT_NEAR(proof->FA_Vc, 45000, 1e-6);
  EXPECT_NEAR(proof->FV_b, 15.7518, 0.0001);
  EXPECT_DOUBLE_EQ(proof->FPsi_edV, 1.0);
  EXPECT_DOUBLE_EQ(proof->FPsi_hV, 1.0);
  EXPECT_NEAR(proof->Capacity(), 11.02625, 0.00001);
  EXPECT_NEAR(proof->eta(), 45.3463, 0.0001);
  // Shear parallel to the edge: α = 90°, twice the strength: 22.0525 kN
  TBench11 parallel(OneEdgeBelow());
  SetUpEdge(parallel);
  auto along = EdgeForces(0, {{0, 0, 0, 5, 0, 100, 10000, 0, 5}});
  parallel.Calc().CalcConcreteEdge(*along);
  auto* alongProof = parallel.Only<TConcreteEdgeFailure_ACI318_11>();
  ASSERT_NE(alongProof, nullptr);
  EXPECT_NEAR(alongProof->FAlpha_V, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(alongProof->Capacity(), 22.0525, 0.0001);
}

TEST(ConcreteEdgeProof, SeismicEdgeBreakoutTakesThreeQuartersIn2008WhateverTheStoredOption) {
  // ACI 318-08 D.3.3.3: 0.75·φ·V_cb for every seismic design; 2008 has no design options in shear.
  // 2008 V_b has no cap: 0.6 · 8^0.2 · √12 · 5 · 1000 = 15.7518 kN; 0.75 · 0.70 · 15.7518 = 8.2697 kN
  for (auto type : {TACI_SeismicShearType::ssLegacy, TACI_SeismicShearType::ssa, TACI_SeismicShearType::ssb,
                    TACI_SeismicShearType::ssC, TACI_SeismicShearType::ssNone}) {
    TBench08 bench(OneEdgeBelow());
    SetUpEdge(bench);
    bench.FParameter->FLoads.SetACI_SeismicCategory(TACI_SeismicCategory::scD);
    bench.FParameter->FLoads.SetSeismicShearType(type);
    auto forces = EdgeForces(0, {{0, 0, 0, 0, -5, 100, 10000, 5, 0}});
    bench.Calc().CalcConcreteEdge_Seismic(*forces);
    EXPECT_EQ(bench.FEdgeProofs.Count(), 0u);  // seismic edge proofs stay out of the edge list
    auto* proof = bench.Only<TConcreteEdgeFailure_Seismic_ACI318_08>();
    ASSERT_NE(proof, nullptr);
    EXPECT_NEAR(proof->Capacity(), 8.26969, 0.00001) << static_cast<int>(type);
    // The proof keeps the factor, so that its report can show what the strength was reduced by.
    EXPECT_EQ(proof->FPhi_Seismic, 0.75);
  }
}

TEST(ConcreteEdgeProof, SeismicEdgeBreakoutOf2011FollowsTheStoredOption) {
  // 318-11 D.3.3.5 takes no 0.75 in shear: options a, b, C give φ·V_cb = 0.70 · 15.7518 = 11.0263 kN
  // (V_b below the 3.7·√f'c·c_a1^1.5 = 18.5 kN cap); the program's own ssLegacy keeps 0.75: 8.2697 kN
  for (auto type : {TACI_SeismicShearType::ssLegacy, TACI_SeismicShearType::ssb}) {
    TBench11 bench(OneEdgeBelow());
    SetUpEdge(bench);
    bench.FParameter->FLoads.SetSeismicShearType(type);
    auto forces = EdgeForces(0, {{0, 0, 0, 0, -5, 100, 10000, 5, 0}});
    bench.Calc().CalcConcreteEdge_Seismic(*forces);
    auto* proof = bench.Only<TConcreteEdgeFailure_Seismic_ACI318_11>();
    ASSERT_NE(proof, nullptr);
    EXPECT_NEAR(proof->Capacity(), type == TACI_SeismicShearType::ssLegacy ? 8.26969 : 11.02625, 0.00001);
    EXPECT_EQ(proof->FPhi_Seismic, type == TACI_SeismicShearType::ssLegacy ? 0.75 : 1.0);
  }
}

TEST(ConcreteEdgeProof, A2008SeismicCombinationTakesTheSeismicShearProofsEvenWithoutAnOption) {
  // A seismic combination of 2008 stored with ssNone still gets the seismic edge proof at 0.75.
  TBench08 bench(OneEdgeBelow());
  SetUpEdge(bench);
  bench.FParameter->FLoads.SetSeismicShearType(TACI_SeismicShearType::ssNone);
  auto forces = EdgeForces(0, {{0, 0, 0, 0, -5, 100, 10000, 5, 0}});
  bench.Calc().CalcLoadCombination(*forces, catalogue::TLoadType::ltSeismic, false);
  auto* proof = bench.Only<TConcreteEdgeFailure_Seismic_ACI318_08>();
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->Capacity(), 8.26969, 0.00001);
  EXPECT_EQ(bench.FEdgeProofs.Count(), 0u);  // no ordinary edge proof beside it
}

TEST(ConcreteEdgeProof, ThinMemberRaisesTheStrength) {
  // h = 150 mm, c_a1 = 200 mm: ψ_h,V = √(1.5 · 200/150) = √2
  TMemberSides sides;
  sides.Bottom = -200;
  sides.BottomFinite = true;
  TBench14 bench(sides, 150);
  SetUpEdge(bench);
  auto forces = EdgeForces(0, {{0, 0, 0, 0, -5, 200, 10000, 5, 0}});
  bench.Calc().CalcConcreteEdge(*forces);
  auto* proof = bench.Only<TConcreteEdgeFailure_ACI318_14>();
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->FPsi_hV, std::sqrt(2.0), 1e-12);
}

TEST(LeverArmProof, MountingThresholdIsThreeMillimetresInEitherUnit) {
  struct TCase {
    TUnitSystem unit;
    double distance;
    double d;
    bool made;
  };
  const TCase cases[] = {
      {TUnitSystem::usMetric, 3.0, 12.0, false},  // 3 mm is not above 3 mm
      {TUnitSystem::usMetric, 4.0, 12.0, false},  // 4 mm ≤ 0.5 · 12 mm
      {TUnitSystem::usMetric, 8.0, 12.0, true},   // 8 mm > 3 mm and > 6 mm
      {TUnitSystem::usImperial, 0.2, 0.375,
       true},  // 0.2 in = 5.08 mm > 3 mm (3 mm = 0.118 in) and > 0.1875 in
      {TUnitSystem::usImperial, 0.1, 0.125, false},  // 0.1 in = 2.54 mm is not above 3 mm
  };
  for (const auto& c : cases) {
    TBench11 bench({}, 1000, c.unit);
    auto& group = bench.FParameter->FGeometry.FAnchorGroup;
    group.FDuebelBiegung = TDuebelBiegungType::dbtUnterfuetterung;
    group.FMountingDistance = c.distance;
    bench.FAnchor.Setd(c.d);
    bench.FAnchor.SetN_sa(60);
    bench.FAnchor.Setfu(800);
    auto set = Loaded({{0, 0, 0, 4, 0}});
    bench.Calc().CalcSteelShearLeverArm(*set);
    EXPECT_EQ(bench.Only<TSteelFailureLeverArmShear_ACI318_11>() != nullptr, c.made) << c.distance;
  }
}

TEST(LeverArmProof, ReducedFlexuralResistanceOverTheLeverArm) {
  // d = 12 mm, f_u = 800 N/mm²: M_s0 = 1.2 · π · 12³/32 · 800 · 1e-6 = 0.162860 kNm
  // N_ua = 9 kN, φ·N_sa = 0.75 · 60 = 45 kN: M_s = (1 - 0.2) · 0.162860 = 0.130288 kNm
  // e = d/2 + stand-off + t/2 = 6 + 8 + 5 = 19 mm; α_M = 2: V_sa = 2 · 0.130288/0.019 = 13.7145 kN
  // φ = 0.65: 8.9145 kN; V = 4 kN: eta = 44.871 %
  TBench14 bench;
  auto& geometry = bench.FParameter->FGeometry;
  geometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtAbstandOhneKlemmung;
  geometry.FAnchorGroup.FMountingDistance = 8;
  geometry.FAnchorGroup.FAlphaM = 2;
  geometry.FAnchorPlate.FThickness = 10;
  bench.FAnchor.Setd(12);
  bench.FAnchor.Setfu(800);
  bench.FAnchor.SetN_sa(60);
  auto set = Loaded({{0, 0, 9, 4, 0}});
  bench.Calc().CalcSteelShearLeverArm(*set);
  auto* proof = bench.Only<TSteelFailureLeverArmShear_ACI318_14>();
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->FMs0, 0.162860, 1e-6);
  EXPECT_DOUBLE_EQ(proof->Fe, 19);
  EXPECT_NEAR(proof->FV_sa, 13.7145, 0.0001);
  EXPECT_NEAR(proof->eta(), 44.871, 0.001);
  // Tension above φ·N_sa: the anchor has no bending strength left, eta +infinity.
  bench.FProofs.Clear();
  auto overloaded = Loaded({{0, 0, 50, 4, 0}});
  bench.Calc().CalcSteelShearLeverArm(*overloaded);
  auto* failed = bench.Only<TSteelFailureLeverArmShear_ACI318_14>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->eta(), cInfinity);
}

TEST(PryoutProof, GroupFarFromEdgesOrdinaryAndSeismic2008) {
  // h_ef = 100 mm, k_cr = 7, f'c = 25: N_cbg = N_b = 7 · 5 · 1000 = 35 kN (ψ_ec,N = 1 for shear along x)
  // k_cp = 2: V_cpg = 70 kN; φ = 0.70: 49 kN; V = 10 kN: 20.408 %
  // seismic shear of 2008: 0.75 · 49 = 36.75 kN: 27.211 %
  for (bool seismic : {false, true}) {
    TBench08 bench;
    bench.FParameter->FLoads.SetSeismicShearType(TACI_SeismicShearType::ssLegacy);
    bench.FAnchor.Seth_ef(100);
    bench.FAnchor.Setk_cr(7);
    bench.FAnchor.Setk_cp("2");
    auto set = Loaded({{0, 0, 0, 10, 0}});
    if (seismic) {
      bench.Calc().CalcPryoutGroup_Seismic(*set);
      auto* proof = bench.Only<TPryoutFailure_Group_Mechanical_Seismic_ACI318_08>();
      ASSERT_NE(proof, nullptr);
      EXPECT_NEAR(proof->eta(), 27.2109, 0.0001);
    } else {
      bench.Calc().CalcPryoutGroup(*set);
      auto* proof = bench.Only<TPryoutFailure_Group_Mechanical_ACI318_08>();
      ASSERT_NE(proof, nullptr);
      EXPECT_DOUBLE_EQ(proof->FPsi_ecN, 1.0);
      EXPECT_NEAR(proof->FV_cpg, 70, 1e-9);
      EXPECT_NEAR(proof->eta(), 20.4082, 0.0001);
    }
  }
}

TEST(PryoutProof, EachAnchorAloneTakesItsOwnConeWhicheverWayTheShearsPoint) {
  // Two anchors 100 mm apart, h_ef = 100: each one alone has its whole cone, A_Nc = A_Nc0 = 90,000 mm²
  // (the group's proof takes the concrete they share): N_cb = 35 kN, V_cp = 2 · 35 = 70 kN,
  // φ·V_cp = 49 kN; V = 5 kN: 10.2041 %, whether the shears oppose or not. The share of the cones
  // (60,000 mm²) was cut at a stroke by a neighbour's first shear in the other direction.
  for (const double other : {-5.0, 5.0}) {
    SCOPED_TRACE(::testing::Message() << "the other anchor's shear " << other << " kN");
    TBench11 bench;
    bench.FAnchor.Seth_ef(100);
    bench.FAnchor.Setk_cr(7);
    bench.FAnchor.Setk_cp("2");
    auto set = Loaded({{0, 0, 0, 5, 0}, {100, 0, 0, other, 0}});
    bench.Calc().CalcPryoutAnchor(*set);
    auto* proof = bench.Only<TPryoutFailure_Anchor_Mechanical_ACI318_11>();
    ASSERT_NE(proof, nullptr);
    EXPECT_NEAR(proof->FA_Nc, 90000, 1e-6);
    EXPECT_NEAR(proof->eta(), 10.2041, 0.0001);
  }
}

// Two anchors at (0, 0) and (0, 100) mm with opposite shears of 5 kN across a member 120 mm wide (edges
// at x = ±60) whose bottom edge lies 60 mm below the lower anchor; h_ef = 100 mm, k_cr = 7, k_cp = 2,
// f'c = 25, cracked, φ = 0.70. The lower anchor alone has three edges within 1.5 h_ef = 150 mm:
// h'_ef = 60/1.5 = 40 mm, and h'_ef replaces h_ef in A_Nc and A_Nc0 as in N_b:
//   3 h'_ef = 120: its square x ∈ [-60, 60], y ∈ [-60, 60] lies in the member: A_Nc = A_Nc0 = 14,400 mm²;
//   ψ_ed,N = 1 (c_a,min 60 = 1.5 h'_ef); N_b = 7 · √25 · 40^1.5 / 1000 = 8.854377 kN = N_cb
//   φ V_cp = 0.70 · 2 · 8.854377 = 12.396128 kN; 5 kN: 40.3352 %
// The upper anchor alone (bottom edge 160 mm away): two edges, h_ef = 100, A_Nc = 120 · 300 = 36,000 of
// 90,000, ψ_ed,N = 0.7 + 0.3 · 60/150 = 0.82: N_cb = 0.4 · 0.82 · 35 = 11.48 kN, 5 / (1.4 · 11.48) = 31.1 %.
// With a top edge at y = 200 too, the lower anchor's 150 mm stay free of it (three edges, the same
// 40.3352 %); the upper one has four within reach (top 100 mm): h'_ef = 66.667, A_Nc = 120 · 200 of
// 40,000, ψ_ed,N = 0.88: N_cb = 0.6 · 0.88 · 19.051586 = 10.059237 kN, 5 / (1.4 · 10.059237) = 35.5 %.
// The areas of the full depth (side 300, A_Nc0 90,000) against N_b of the reduced one would give
// a strength far too low, and one that an edge taken away would lower.
template <class Bench, class Proof>
void ExpectSingleAnchorPryoutTakesTheReducedDepthInItsAreas() {
  const auto eta = [](bool aTopEdge) {
    TMemberSides sides{-60, -60, 60, aTopEdge ? 200.0 : 10000.0, true, true, true, aTopEdge};
    Bench bench(sides);
    bench.FParameter->FMaterial.FCracked = true;
    bench.FAnchor.Seth_ef(100);
    bench.FAnchor.Setk_cr(7);
    bench.FAnchor.Setk_cp("2");
    auto set = Loaded({{0, 0, 0, 5, 0}, {0, 100, 0, -5, 0}});
    bench.Calc().CalcPryoutAnchor(*set);
    auto* proof = bench.template Only<Proof>();
    return proof == nullptr ? -1.0 : proof->eta();
  };
  EXPECT_NEAR(eta(false), 40.3352, 0.0001);
  EXPECT_NEAR(eta(true), 40.3352, 0.0001);
}

TEST(PryoutProof, SingleAnchorInANarrowMemberTakesTheReducedDepthInItsAreasInEveryEdition) {
  {
    SCOPED_TRACE("ACI 318-08 D.5.2.3");
    ExpectSingleAnchorPryoutTakesTheReducedDepthInItsAreas<TBench08,
                                                           TPryoutFailure_Anchor_Mechanical_ACI318_08>();
  }
  {
    SCOPED_TRACE("ACI 318-11 D.5.2.3");
    ExpectSingleAnchorPryoutTakesTheReducedDepthInItsAreas<TBench11,
                                                           TPryoutFailure_Anchor_Mechanical_ACI318_11>();
  }
  {
    SCOPED_TRACE("ACI 318-14 17.4.2.3");
    ExpectSingleAnchorPryoutTakesTheReducedDepthInItsAreas<TBench14,
                                                           TPryoutFailure_Anchor_Mechanical_ACI318_14>();
  }
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

TEST(ConcreteEdgeProof, MetricAndImperialDesignsAgreeApartFromTheMetricConstant) {
  // One anchor 4 in from an edge, d_a = 0.5 in, h_ef = 4 in (l_e = min(4, 8 · 0.5) = 4 in),
  // f'c = 4000 psi, shear 1000 lbf towards the edge.
  //   imperial: V_b = min(7 · 8^0.2 · √0.5 · √4000 · 4^1.5, 9 · √4000 · 8) = min(3796.0, 4553.7) lbf
  // The same in mm, N/mm², kN with ACI 318M's 0.6 (exactly 7 · 4.44822 N / 25.4² mm² / √0.0068948
  // = 0.58124): V_b = 17.430 kN against 3796.0 lbf = 16.885 kN, so the metric utilisation is
  // 0.58124/0.6 = 0.96874 of the imperial one.
  auto run = [](TUnitSystem aUnit, double aLength, double aForce, double aStress) {
    TMemberSides sides;
    sides.Bottom = -4 * aLength;
    sides.BottomFinite = true;
    TBench14 bench(sides, 1000 * aLength, aUnit);
    bench.FParameter->FMaterial.FCompressiveStrength = {
        4000.0 * aStress,
        aUnit == TUnitSystem::usMetric ? foundation::TStressUnit::su_N_mm2 : foundation::TStressUnit::su_psi};
    bench.FAnchor.Setd(0.5 * aLength);
    bench.FAnchor.Seth_ef(4 * aLength);
    const double v = 1000 * aForce;
    auto forces = EdgeForces(0, {{0, 0, 0, 0, -v, 4 * aLength, 10000 * aLength, v, 0}});
    bench.Calc().CalcConcreteEdge(*forces);
    return bench.FProofs[0]->eta();
  };
  const double lbf = 4.4482216152605 / 1000;  // kN
  const double psi = 4.4482216152605 / (25.4 * 25.4);
  const double imperial = run(TUnitSystem::usImperial, 1, 1, 1);
  const double metric = run(TUnitSystem::usMetric, 25.4, lbf, psi);
  // imperial: φ·V_b = 0.70 · 3795.95 = 2657.2 lbf; 1000 lbf: 37.634 %
  EXPECT_NEAR(imperial, 37.634, 0.001);
  EXPECT_NEAR(metric, imperial * 0.5812427267203003 / 0.6, 1e-9);
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

// V_b of the edge proof aProof (its h_ef = l_e, d_a, f'c and c_a1 set) by the calculator of one edition,
// metric, normal-weight concrete; aAnchor decides mechanical or adhesive.
template <class Calculator, class Parameter, class Proof, class Anchor>
double BasicEdgeStrength(const Anchor& aAnchor, double l_e, double d_a) {
  Calculator calc;
  auto parameter = MakeParameter<Parameter>(TMemberSides{});
  core::TDuebelResult result;
  calc.TCustomCalcACI318::Calc(*parameter, aAnchor, result);
  Proof proof;
  proof.Fh_ef = l_e, proof.Fd = d_a, proof.Ff_c = 25, proof.Fc_a1 = 100;
  const double v_b = calc.Calc_V_b(proof);
  EXPECT_EQ(proof.Fk1, 0.6);
  EXPECT_EQ(proof.Flambda, 1.0);
  return v_b;
}

TEST(ConcreteEdgeProof, BasicStrengthIsUncappedIn2008AndTheSmallerOfBothFormulasIn2011And2014) {
  // ACI 318M-08 (D-24): V_b = 0.6 (l_e/d_a)^0.2 √d_a λ √f'c c_a1^1.5; 318M-11 (D-33) and 318M-14
  // (17.5.2.2a/b) take the smaller of it and 3.7 λ √f'c c_a1^1.5. f'c = 25 N/mm², c_a1 = 100 mm:
  //   d_a = 25, l_e = 100: 0.6 · 4^0.2 · 5 · 5 · 1000 = 0.6 · 1.319508 · 25 000 = 19 792.6 N;
  //                       3.7 · 5 · 1000 = 18 500 N governs in 2011 and 2014
  //   d_a = 12, l_e = 96:  0.6 · 8^0.2 · √12 · 5 · 1000 = 15 751.8 N < 18 500 N in every edition
  struct Case {
    double d_a, l_e, v08, v11;
  } cases[] = {{25, 100, 19792.6, 18500.0}, {12, 96, 15751.8, 15751.8}};
  core::TCalcDuebelACI318_Mechanic mechanic;
  core::TCalcDuebelACI318_Adhesive adhesive;
  for (const Case& k : cases) {
    EXPECT_NEAR((BasicEdgeStrength<TCalcACI318_Mechanical_08, TCalcParameterACI318_08,
                                   TConcreteEdgeFailure_ACI318_08>(mechanic, k.l_e, k.d_a)),
                k.v08, 0.1);
    EXPECT_NEAR(
        (BasicEdgeStrength<TCalcACI318_Adhesive_08, TCalcParameterACI318_08, TConcreteEdgeFailure_ACI318_08>(
            adhesive, k.l_e, k.d_a)),
        k.v08, 0.1);
    EXPECT_NEAR((BasicEdgeStrength<TCalcACI318_Mechanical_11, TCalcParameterACI318_11,
                                   TConcreteEdgeFailure_ACI318_11>(mechanic, k.l_e, k.d_a)),
                k.v11, 0.1);
    EXPECT_NEAR(
        (BasicEdgeStrength<TCalcACI318_Adhesive_11, TCalcParameterACI318_11, TConcreteEdgeFailure_ACI318_11>(
            adhesive, k.l_e, k.d_a)),
        k.v11, 0.1);
    EXPECT_NEAR((BasicEdgeStrength<TCalcACI318_Mechanical_14, TCalcParameterACI318_14,
                                   TConcreteEdgeFailure_ACI318_14>(mechanic, k.l_e, k.d_a)),
                k.v11, 0.1);
    EXPECT_NEAR(
        (BasicEdgeStrength<TCalcACI318_Adhesive_14, TCalcParameterACI318_14, TConcreteEdgeFailure_ACI318_14>(
            adhesive, k.l_e, k.d_a)),
        k.v11, 0.1);
  }
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

// The single anchor of SingleAnchorPerpendicularAndParallel2011 (V_b = 15.7518 kN in every edition: the
// 2011/2014 cap 3.7 · √25 · 100^1.5 = 18.5 kN does not govern), cracked, perpendicular shear 5 kN.
//   Edge bars (No. 4 or larger) only: ψ_c,V = 1.2, Condition B φ = 0.70:
//     φ · V_cb = 0.70 · 1.2 · 15.7518 = 13.2315 kN
//   Supplementary reinforcement tying the prism in as well: Condition A φ = 0.75: 14.1766 kN
template <class Bench, class Proof>
void ExpectEdgeBarsEarnPsiOnlyAndSupplementaryReinforcementConditionA() {
  for (bool supplementary : {false, true}) {
    Bench bench(OneEdgeBelow());
    SetUpEdge(bench);
    bench.FParameter->FMaterial.FReinforcementShear = true;
    bench.FParameter->FMaterial.FSupplementaryReinforcementShear = supplementary;
    auto forces = EdgeForces(0, {{0, 0, 0, 0, -5, 100, 10000, 5, 0}});
    bench.Calc().CalcConcreteEdge(*forces);
    auto* proof = bench.template Only<Proof>();
    ASSERT_NE(proof, nullptr);
    EXPECT_DOUBLE_EQ(proof->FPsi_cV, 1.2);
    EXPECT_DOUBLE_EQ(proof->FPhi, supplementary ? 0.75 : 0.70);
    EXPECT_NEAR(proof->Capacity(), supplementary ? 14.1766 : 13.2315, 0.0001);
  }
}

TEST(ConcreteEdgeProof, EdgeBarsEarnTheCrackingFactorAndOnlySupplementaryReinforcementConditionA) {
  ExpectEdgeBarsEarnPsiOnlyAndSupplementaryReinforcementConditionA<TBench08,
                                                                   TConcreteEdgeFailure_ACI318_08>();
  ExpectEdgeBarsEarnPsiOnlyAndSupplementaryReinforcementConditionA<TBench11,
                                                                   TConcreteEdgeFailure_ACI318_11>();
  ExpectEdgeBarsEarnPsiOnlyAndSupplementaryReinforcementConditionA<TBench14,
                                                                   TConcreteEdgeFailure_ACI318_14>();
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

// A 2 x 2 group at the corner of a member whose left edge (edge 3, x = -100) and bottom edge (edge 0,
// y = -100) are finite: anchors at x, y = 0 and 80 mm, so each row stands 100 and 180 mm from each edge.
// d_a = 12 mm, h_ef = 100 mm, h = 1000 mm, cracked, f'c = 25 N/mm²; 5 kN on each anchor, 20 kN in all,
// towards the bottom edge (aTowardsBottom) or towards the left one.
//   Edge distances and positions: bottom edge from the corner, u = x + 100; left edge from its open
//   top end at y = 10000, u = 10000 - y, the corner at its far end (L = 10100).
// Both edges, hand calculation:
//   c_a1 = 100 (front row); cones 1.5 · 100 = 150 either side of u: the front anchors at u = 100 and
//   180 from the corner cover 0 … 330 along the edge: A_Vc = 330 · min(150, 1000) = 49,500 mm²;
//   A_Vc0 = 4.5 · 100² = 45,000 mm²; ψ_ec,V = 1 (symmetric); ψ_h,V = 1; ψ_c,V = 1 (cracked)
//   l_e = min(100, 8 · 12) = 96; V_b = 0.6 · (96/12)^0.2 · √12 · √25 · 100^1.5 = 15.7518 kN (below the
//   cap 3.7 · √25 · 100^1.5 = 18.5 kN of 2011 and 2014, so the same in every edition)
//   the spacing 80 mm between the rows is less than c_a1 = 100: the front row takes all 20 kN
// Edge the shear acts towards (perpendicular): c_a2 = 100 to the corner,
//   ψ_ed,V = 0.7 + 0.3 · 100/(1.5 · 100) = 0.9; V_cbg = 49,500/45,000 · 0.9 · 15.7518 = 15.5943 kN;
//   design strength φ · V_cbg.
// Other edge (parallel, 318-11 D.6.2.1(c), 318-14 17.5.2.1(c)): ψ_ed,V = 1.0;
//   V_cbg = 49,500/45,000 · 1.0 · 15.7518 = 17.3270 kN; design strength 2 · φ · V_cbg; demand the whole
//   20 kN on the front row as in the perpendicular check (the library gave 0.9 and 10 kN before).
std::unique_ptr<core::TSchnittkraftList> CornerGroupForces(bool aTowardsBottom) {
  const double vx = aTowardsBottom ? 0 : -5;
  const double vy = aTowardsBottom ? -5 : 0;
  // Bottom edge runs along +x: perpendicular part -vy, parallel part vx. Left edge runs along -y
  // (top to corner): perpendicular part -vx, parallel part -vy.
  auto list = std::make_unique<core::TSchnittkraftList>();
  auto* defaults = list->Emplace<core::TSchnittkraefte>();
  defaults->SKType().SetEdgeIndex(-1);
  auto* bottom = list->Emplace<core::TSchnittkraefte>();
  bottom->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
  bottom->SKType().SetEdgeIndex(0);
  auto* left = list->Emplace<core::TSchnittkraefte>();
  left->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
  left->SKType().SetEdgeIndex(3);
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {80.0, 0.0}, {0.0, 80.0}, {80.0, 80.0}}) {
    AddAnchors(*defaults, {{x, y, 0, vx, vy}});
    AddAnchors(*bottom, {{x, y, 0, vx, vy, y + 100, x + 100, -vy, vx}});
    AddAnchors(*left, {{x, y, 0, vx, vy, x + 100, 10000 - y, -vx, -vy}});
  }
  return list;
}

template <class Bench>
void ExpectCornerGroupChecksBothEdges() {
  for (const bool towardsBottom : {true, false}) {
    SCOPED_TRACE(towardsBottom ? "shear towards the bottom edge" : "shear towards the left edge");
    TMemberSides sides{-100, -100, 10000, 10000, true, true, false, false};
    Bench bench(sides);
    bench.FAnchor.Setd(12);
    bench.FAnchor.Seth_ef(100);
    auto forces = CornerGroupForces(towardsBottom);
    bench.Calc().CalcConcreteEdge(*forces);
    // After the front rows, at either edge both rows together and each of the four anchors alone.
    const auto rows = bench.RowEdgeProofs(2 * (1 + 4));
    ASSERT_EQ(rows.size(), 2u);
    for (const auto* stored : rows) {
      const auto& proof = *stored;
      const bool perpendicular = (proof.FEdgeIndex == 0) == towardsBottom;
      SCOPED_TRACE(perpendicular ? "the edge in front" : "the edge alongside");
      EXPECT_EQ(proof.FMassgebendeDuebel, proof.FEdgeIndex == 0 ? "1, 2" : "1, 3");
      EXPECT_NEAR(proof.FV_ua, 20, 1e-9);
      EXPECT_DOUBLE_EQ(proof.Fc_a1, 100);
      EXPECT_DOUBLE_EQ(proof.Fc_a2, 100);
      EXPECT_NEAR(proof.FA_Vc, 49500, 1e-6);
      EXPECT_NEAR(proof.FV_b, 15.7518, 0.0001);
      EXPECT_DOUBLE_EQ(proof.FPsi_ecV, 1.0);
      EXPECT_NEAR(proof.FAlpha_V, perpendicular ? 0.0 : std::numbers::pi / 2, 1e-12);
      EXPECT_DOUBLE_EQ(proof.FPsi_edV, perpendicular ? 0.9 : 1.0);
      EXPECT_NEAR(proof.FV_cb, perpendicular ? 15.5943 : 17.3270, 0.0001);
      EXPECT_NEAR(proof.Capacity(), (perpendicular ? 1 : 2) * proof.FPhi * proof.FV_cb, 1e-9);
      EXPECT_NEAR(proof.eta(), 100 * 20 / proof.Capacity(), 1e-9);
    }
  }
}

TEST(ConcreteEdgeProof, CornerGroupChecksTheEdgeAlongTheShearWithoutTheEdgeFactorInEveryEdition) {
  {
    SCOPED_TRACE("ACI 318-08 D.6.2.1");
    ExpectCornerGroupChecksBothEdges<TBench08>();
  }
  {
    SCOPED_TRACE("ACI 318-11 D.6.2.1");
    ExpectCornerGroupChecksBothEdges<TBench11>();
  }
  {
    SCOPED_TRACE("ACI 318-14 17.5.2.1");
    ExpectCornerGroupChecksBothEdges<TBench14>();
  }
}

// The corner group of CornerGroupForces with aShear on each anchor along the left edge (towards the
// bottom one) and aAcross of each across the left edge, towards it.
std::unique_ptr<core::TSchnittkraftList> CornerGroupAlongTheLeftEdge(double aShear, double aAcross) {
  const double vx = -aAcross;
  const double vy = -aShear;
  auto list = std::make_unique<core::TSchnittkraftList>();
  auto* defaults = list->Emplace<core::TSchnittkraefte>();
  defaults->SKType().SetEdgeIndex(-1);
  auto* left = list->Emplace<core::TSchnittkraefte>();
  left->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
  left->SKType().SetEdgeIndex(3);
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {80.0, 0.0}, {0.0, 80.0}, {80.0, 80.0}}) {
    AddAnchors(*defaults, {{x, y, 0, vx, vy}});
    AddAnchors(*left, {{x, y, 0, vx, vy, x + 100, 10000 - y, -vx, -vy}});
  }
  return list;
}

// Whether the shear acts along the edge (ψ_ed,V = 1, 318-08 and -11 D.6.2.1(c), 318-14 17.5.2.1(c)) is
// a matter of the geometry, not of the force unit: a share across the edge of some 1e-9 of the shear is
// the round-off that converted positions leave (a pair in inches and millimetres of the same design
// gave ±3.9e-7 lbf against 2470 lbf, and ±1.7e-9 kN against 10.987 kN) and must not make it
// inclined; a share of 0.5 % is a real inclination and keeps ψ_ed,V < 1.
// Hand calculation on the left edge of the corner group (lengths as above, in mm or in):
//   A_Vc / A_Vc0 = 49,500 / 45,000 = 1.1; ψ_ec,V = ψ_c,V = ψ_h,V = 1; the front row takes all four shares.
//   Along the edge: ψ_ed,V = 1.0, V_cbg = 1.1 · V_b, α = 90°: design strength 2 · φ · V_cbg.
//   Inclined: the part across the edge takes ψ_ed,V = 0.7 + 0.3 · 100 / (1.5 · 100) = 0.9, V_cbg =
//   1.1 · 0.9 · V_b = 0.99 · V_b; the part along it stays the check along the edge, 2 · 1.1 · V_b with
//   ψ_ed,V = 1 (17.5.2.1(c)). With V_perp = 0.005 · V_par and V = V_par · √1.000025:
//   β · φ · V_b / V_par = √((0.005 / 0.99)² + (1 / 2.2)²) = 0.4545735, so the design strength V / β is
//   √1.000025 / (0.4545735 · 0.99) = 2.222113 · φ · V_cbg = 2.199892 · φ · V_b, against 2.2 · φ · V_b
//   along the edge: continuous. (With ψ_ed,V = 0.9 on the whole check it was 1.999925 · φ · 0.99 · V_b =
//   1.98 · φ · V_b, a tenth lower at the slightest inclination.)
template <class Bench>
void ExpectEdgeShareDecidesByItsShareOfTheShear() {
  struct TCase {
    const char* FName;
    TUnitSystem FUnits;
    double FShear;   // on each anchor, along the edge (lbf or kN)
    double FAcross;  // on each anchor, across the edge
    bool FAlong;
  };
  const TCase cases[] = {
      {"round-off in lbf", TUnitSystem::usImperial, 617.5, 3.9e-7, true},
      {"the same design's round-off in kN", TUnitSystem::usMetric, 2.7468, 1.7e-9, true},
      {"the lbf figures read as kN", TUnitSystem::usMetric, 617.5, 3.9e-7, true},
      {"0.5 % across in lbf", TUnitSystem::usImperial, 617.5, 3.0875, false},
      {"0.5 % across in kN", TUnitSystem::usMetric, 2.7468, 0.013734, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FName);
    TMemberSides sides{-100, -100, 10000, 10000, true, true, false, false};
    Bench bench(sides, 1000, c.FUnits);
    bench.FAnchor.Setd(12);
    bench.FAnchor.Seth_ef(100);
    auto forces = CornerGroupAlongTheLeftEdge(c.FShear, c.FAcross);
    bench.Calc().CalcConcreteEdge(*forces);
    const auto rows = bench.RowEdgeProofs(1 + 4);  // both rows together, each of the four alone
    ASSERT_EQ(rows.size(), 1u);
    const auto& proof = *rows[0];
    EXPECT_EQ(proof.FEdgeIndex, 3);
    EXPECT_EQ(proof.FMassgebendeDuebel, "1, 3");
    EXPECT_DOUBLE_EQ(proof.FPsi_ecV, 1.0);
    EXPECT_DOUBLE_EQ(proof.FPsi_edV, c.FAlong ? 1.0 : 0.9);
    EXPECT_NEAR(proof.FV_cb / proof.FV_b, c.FAlong ? 1.1 : 0.99, 1e-12);
    EXPECT_NEAR(proof.Capacity() / (proof.FPhi * proof.FV_cb), c.FAlong ? 2.0 : 2.222113, 1e-6);
    EXPECT_NEAR(proof.Capacity() / (proof.FPhi * proof.FV_b), c.FAlong ? 2.2 : 2.199892, 1e-6);
  }
}

TEST(ConcreteEdgeProof, ShearAlongTheEdgeIsDecidedByTheShareAcrossRelativeToTheShearInEveryEdition) {
  {
    SCOPED_TRACE("ACI 318-08 D.6.2.1");
    ExpectEdgeShareDecidesByItsShareOfTheShear<TBench08>();
  }
  {
    SCOPED_TRACE("ACI 318-11 D.6.2.1");
    ExpectEdgeShareDecidesByItsShareOfTheShear<TBench11>();
  }
  {
    SCOPED_TRACE("ACI 318-14 17.5.2.1");
    ExpectEdgeShareDecidesByItsShareOfTheShear<TBench14>();
  }
}

// The front anchor of a column across the edge (c = 100 mm) carries no shear as the sum of its direct and
// torsion shares; the anchor behind it (c = 300 mm, the same place along the edge) carries 5 kN along the
// edge. An anchor that carries nothing loads no breakout (17.5.2.5: the anchors loaded in shear), bearing
// or not: the rear anchor is proved alone, at c_a1 = 300 mm: V_b = 15.7518·3^1.5 = 81.85 kN (7 · (80/12)^0.2
// · √12 · λ · √25 · 300^1.5 / 1000 in kN; the 2011/2014 cap 3.7·√25·300^1.5 = 96.1 kN lies above),
// A_Vc = A_Vc0, along the edge 2·0.7·81.85 = 114.6 kN, eta = 5/114.6 = 4.36 %. Formed from the front
// anchor's cone, as an unloaded front row, it was 22.7 %, five times as much.
template <class Bench, class Proof>
void CheckUnloadedFrontAnchor() {
  for (const bool bears : {true, false}) {
    Bench bench(OneEdgeBelow());
    SetUpEdge(bench);
    TLoadedAnchor front{0, 0, 0, 0, 0, 100, 10000, 0, 0};
    front.bearing = bears;
    auto forces = EdgeForces(0, {front, {0, 200, 0, 5, 0, 300, 10000, 0, 5}});
    bench.Calc().CalcConcreteEdge(*forces);
    ASSERT_EQ(bench.FEdgeProofs.Count(), 1u) << bears;
    auto* proof = bench.template Only<Proof>();
    ASSERT_NE(proof, nullptr) << bears;
    EXPECT_EQ(proof->FMassgebendeDuebel, "2") << bears;
    EXPECT_NEAR(proof->Fc_a1, 300, 1e-9) << bears;
    EXPECT_NEAR(proof->FV_ua, 5, 1e-6) << bears;
    EXPECT_NEAR(proof->eta(), 100 * 5 / 114.6, 0.003 * 100 * 5 / 114.6) << bears;
  }
}

TEST(ConcreteEdgeProof, AnUnloadedFrontAnchorLoadsNoBreakoutInEveryEdition) {
  CheckUnloadedFrontAnchor<TBench08, TConcreteEdgeFailure_ACI318_08>();
  CheckUnloadedFrontAnchor<TBench11, TConcreteEdgeFailure_ACI318_11>();
  CheckUnloadedFrontAnchor<TBench14, TConcreteEdgeFailure_ACI318_14>();
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

// Two anchors in a row 100 mm from the bottom edge, 200 mm apart; the one 50 mm from the side edge
// carries 5 kN towards the bottom edge, the other 0.05 kN (lengths in mm, V_b as in
// SingleAnchorPerpendicularAndParallel2011: 15.7518 kN at c_a1 = 100 mm in every edition, below the 2011
// cap; ψ_h,V = ψ_c,V = 1, ϕ = 0.70).
//   The row: A_Vc = (50 + 200 + 150) · 150 = 60,000 mm², / 45,000 = 1.3333; ψ_ed,V = 0.7 + 0.3 · 50 / 150
//   = 0.8; the shares' resultant 200 · 0.05 / 5.05 = 1.9802 mm from the loaded anchor, e'_V = 100 −
//   1.9802 = 98.0198 mm, ψ_ec,V = 1 / (1 + 98.0198 / 150) = 0.604785; V_cbg = 1.3333 · 0.8 · 0.604785 ·
//   15.7518 = 10.1617 kN, eta = 5.05 / (0.7 · 10.1617) = 70.99 %.
//   The loaded anchor alone (17.5.2.1(a)): A_Vc = (50 + 150) · 150 = 30,000 mm², / 45,000 = 0.6667;
//   ψ_ed,V = 0.8, V_cb = 0.6667 · 0.8 · 15.7518 = 8.40096 kN, eta = 5 / (0.7 · 8.40096) = 85.02 %: it
//   governs; the row's eccentricity factor does not make the row weaker than the anchor that carries it.
// Mirrored at the right side edge the same.
template <class Bench>
void CheckAnchorAloneGoverns() {
  for (const bool atLeft : {true, false}) {
    TMemberSides sides = OneEdgeBelow();
    const double side = atLeft ? -1 : 1;
    (atLeft ? sides.Left : sides.Right) = 50 * side;
    (atLeft ? sides.LeftFinite : sides.RightFinite) = true;
    Bench bench(sides);
    SetUpEdge(bench);
    const double origin = atLeft ? 50 : 10000;  // the edge's start lies at the left side
    const double farX = -200 * side;
    auto forces = EdgeForces(
        0, {{0, 0, 0, 0, -5, 100, origin, 5, 0}, {farX, 0, 0, 0, -0.05, 100, origin + farX, 0.05, 0}});
    bench.Calc().CalcConcreteEdge(*forces);
    double governing = 0;
    const TCustomConcreteEdgeFailure_ACI318* row = nullptr;
    for (const auto& proof : bench.FEdgeProofs) {
      const auto* edge = dynamic_cast<const TCustomConcreteEdgeFailure_ACI318*>(proof.get());
      ASSERT_NE(edge, nullptr);
      governing = std::max(governing, edge->eta());
      if (edge->FMassgebendeDuebel.find(',') != std::string::npos) row = edge;
    }
    ASSERT_NE(row, nullptr) << atLeft;
    EXPECT_NEAR(row->FA_Vc, 60000, 1e-6) << atLeft;
    EXPECT_NEAR(row->FeV, 98.0198, 1e-4) << atLeft;
    EXPECT_NEAR(row->eta(), 70.99, 0.01) << atLeft;
    EXPECT_NEAR(governing, 85.02, 0.01) << atLeft;
  }
}

TEST(ConcreteEdgeProof, AnAnchorThatCarriesTheRowsShearIsProvedAloneInEveryEdition) {
  CheckAnchorAloneGoverns<TBench08>();
  CheckAnchorAloneGoverns<TBench11>();
  CheckAnchorAloneGoverns<TBench14>();
}

// A front anchor 50 mm from the left side edge at c = 100 mm with 1 kN towards the bottom edge, and an
// anchor behind it at c = 300 mm, 50 mm farther along, with 10 kN. The row behind is a breakout body of
// its own (R17.5.2.1): under the shares of both rows, 11 kN, on its own anchor's cone and centroid, at
// c_a1 = 300 mm. c_a2 is its own 100 mm: ψ_ed,V = 0.7 + 0.3 · 100 / 450 = 0.76667.
//   A_Vc = (100 + 450) · 450 = 247,500 mm² (the side edge cuts the cone 100 mm left of the rear anchor);
//   e'_V: resultant at u = (1 · 50 + 10 · 100) / 11 = 95.4545, the body's centroid at 100, e'_V = 4.5455
//   mm. (Formed over both anchors' cones it took the front anchor's 50 mm for c_a2, 0.73333, and e'_V
//   to their centroid at 75, 20.4545 mm.)
template <class Bench>
void CheckSideDistanceOfTheOutermostAnchor() {
  TMemberSides sides = OneEdgeBelow();
  sides.Left = -50;
  sides.LeftFinite = true;
  Bench bench(sides);
  SetUpEdge(bench);
  auto forces = EdgeForces(0, {{0, 0, 0, 0, -1, 100, 50, 1, 0}, {50, 200, 0, 0, -10, 300, 100, 10, 0}});
  bench.Calc().CalcConcreteEdge(*forces);
  const TCustomConcreteEdgeFailure_ACI318* behind = nullptr;
  for (const auto& proof : bench.FEdgeProofs) {
    const auto* edge = dynamic_cast<const TCustomConcreteEdgeFailure_ACI318*>(proof.get());
    if (edge != nullptr && std::fabs(edge->Fc_a1 - 300) < 1e-9 && std::fabs(edge->FV_ua - 11) < 1e-9)
      behind = edge;
  }
  ASSERT_NE(behind, nullptr);
  EXPECT_EQ(behind->FMassgebendeDuebel, "2");
  EXPECT_NEAR(behind->Fc_a2, 100, 1e-9);
  EXPECT_NEAR(behind->FPsi_edV, 0.766667, 1e-6);
  EXPECT_NEAR(behind->FA_Vc, 247500, 1e-6);
  EXPECT_NEAR(behind->FeV, 4.5455, 1e-4);
}

TEST(ConcreteEdgeProof, TheSideDistanceOfARowBehindIsThatOfTheOutermostAnchorInEveryEdition) {
  CheckSideDistanceOfTheOutermostAnchor<TBench08>();
  CheckSideDistanceOfTheOutermostAnchor<TBench11>();
  CheckSideDistanceOfTheOutermostAnchor<TBench14>();
}

// Three front anchors 100 mm from the edge, 400 mm apart along it, 1 kN each towards the edge; behind
// the middle one, at c = 300 mm, an anchor with 4 kN. The front cones (150 mm either side) stand apart:
// the front anchors are no group, and the middle one breaks out under its own share and that of the
// anchor behind it: V_ua = 5 kN, A_Vc = A_Vc0 = 45,000 mm², V_cb = V_b = 15.7518 kN, eta = 5 / (0.7 ·
// 15.7518) = 45.35 %. Taken as one row (A_Vc = 3 · 45,000 mm², the resultant at the centroid) it was 7 /
// (0.7 · 3 · 15.7518) = 21.16 %; the rows together (c_a1 = 300 mm) and every anchor alone lie lower
// (the rear anchor alone 4 / (0.7 · 81.85) = 7.0 %). The order of the anchors in the list changes nothing.
template <class Bench>
void CheckFrontConesApart() {
  const TLoadedAnchor left{-400, 0, 0, 0, -1, 100, 9600, 1, 0};
  const TLoadedAnchor middle{0, 0, 0, 0, -1, 100, 10000, 1, 0};
  const TLoadedAnchor right{400, 0, 0, 0, -1, 100, 10400, 1, 0};
  const TLoadedAnchor behind{0, 200, 0, 0, -4, 300, 10000, 4, 0};
  for (const bool reversed : {false, true}) {
    Bench bench(OneEdgeBelow());
    SetUpEdge(bench);
    auto forces = reversed ? EdgeForces(0, {behind, right, middle, left})
                           : EdgeForces(0, {left, middle, right, behind});
    bench.Calc().CalcConcreteEdge(*forces);
    const TCustomConcreteEdgeFailure_ACI318* governing = nullptr;
    for (const auto& proof : bench.FEdgeProofs) {
      const auto* edge = dynamic_cast<const TCustomConcreteEdgeFailure_ACI318*>(proof.get());
      ASSERT_NE(edge, nullptr);
      if (governing == nullptr || edge->eta() > governing->eta()) governing = edge;
    }
    ASSERT_NE(governing, nullptr) << reversed;
    EXPECT_NEAR(governing->FV_ua, 5, 1e-9) << reversed;
    EXPECT_NEAR(governing->FA_Vc, 45000, 1e-6) << reversed;
    EXPECT_NEAR(governing->eta(), 45.35, 0.01) << reversed;
  }
}

TEST(ConcreteEdgeProof, FrontAnchorsWhoseConesStandApartBreakOutApartInEveryEdition) {
  CheckFrontConesApart<TBench08>();
  CheckFrontConesApart<TBench11>();
  CheckFrontConesApart<TBench14>();
}

// Two front anchors 100 mm from the edge, 200 mm apart, 3 kN along the edge on each; the first slotted
// towards the edge (it takes no shear towards it), the second with 2 kN towards it. The views of the
// slots: towards the edge without the slotted anchor, and along the edge from the front row, which keeps
// the share towards the edge of the anchor that does not slide, so that the row's inclined shear is
// combined (lengths in mm, V_b = 15.7518 kN at c_a1 = 100 mm as above, ϕ = 0.70):
//   view towards the edge, the second anchor alone: 2 / (0.7 · 15.7518) = 18.139 %, along it 3 / (2 · 0.7 ·
//   15.7518) = 13.604 %, combined √(18.139² + 13.604²) = 22.674 %;
//   view along the edge, the front row: towards it the second anchor, 18.139 %; along it both, A_Vc = (150 +
//   200 + 150) · 150 = 75,000 mm² (/ 45,000 = 1.6667), e'_V = 0, 6 / (2 · 0.7 · 1.6667 · 15.7518) = 16.325 %;
//   combined √(18.139² + 16.325²) = 24.404 %: it governs. Without the share towards the edge in that view
//   the row's proof was 16.325 % and the design 22.674 %.
template <class Bench>
void CheckSlotTowardsTheEdgeKeepsTheRowsInclinedShear() {
  Bench bench(OneEdgeBelow());
  SetUpEdge(bench);
  auto forces = EdgeForces(0, {{0, 0, 0, 3, 0, 100, 10000, 0, 3}, {200, 0, 0, 3, -2, 100, 10200, 2, 3}});
  (*(*forces)[1])[0]->FIsSlottedHoleVertical = true;
  core::TSchnittkraftList views;
  views.Emplace<core::TSchnittkraefte>()->Assign(*(*forces)[0]);
  auto split = EdgeShareViews(*(*forces)[1], cNoLoadForce, EdgeDistanceTolerance(TUnitSystem::usMetric));
  ASSERT_EQ(split.size(), 2u);
  for (auto& view : split) views.Add(std::move(view));
  bench.Calc().CalcConcreteEdge(views);
  double governing = 0;
  for (const auto& proof : bench.FEdgeProofs) governing = std::max(governing, proof->eta());
  EXPECT_NEAR(governing, 24.404, 0.005);
}

TEST(ConcreteEdgeProof, ASlotTowardsTheEdgeLeavesTheFrontRowsInclinedShearCombinedInEveryEdition) {
  CheckSlotTowardsTheEdgeKeepsTheRowsInclinedShear<TBench08>();
  CheckSlotTowardsTheEdgeKeepsTheRowsInclinedShear<TBench11>();
  CheckSlotTowardsTheEdgeKeepsTheRowsInclinedShear<TBench14>();
}

// Three front anchors 100 mm from the edge, 200 mm apart, 1 kN along the edge on each; the outer ones
// carry 5 kN and 1 kN towards the edge, the middle one none. The cones of the anchors loaded towards the
// edge stand apart (400 mm ≥ 3 · 100 mm): each breaks out on its own, its share along the edge being that
// of the row, whose cones overlap (lengths in mm, V_b = 15.7518 kN, ϕ = 0.70):
//   towards the edge the first anchor: A_Vc = A_Vc0, 5 / (0.7 · 15.7518) = 45.347 %;
//   along it the row: A_Vc = (150 + 400 + 150) · 150 = 105,000 mm² (/ 45,000 = 2.3333), e'_V = 0,
//   3 / (2 · 0.7 · 2.3333 · 15.7518) = 5.830 %; combined √(45.347² + 5.830²) = 45.720 %.
// Formed as one group towards the edge (A_Vc = 2 · 45,000 mm², the resultant 66.67 mm from the first
// anchor, e'_V = 133.33 mm, ψ_ec,V = 0.52941) it was 6 / (0.7 · 2 · 0.52941 · 15.7518) = 51.39 %, a
// group the separate cones do not form.
template <class Bench>
void CheckConesTowardsTheEdgeApart() {
  EXPECT_NEAR(GoverningEdgeEta<Bench>({{0, 0, 0, 1, -5, 100, 10000, 5, 1},
                                       {200, 0, 0, 1, 0, 100, 10200, 0, 1},
                                       {400, 0, 0, 1, -1, 100, 10400, 1, 1}}),
              45.720, 0.005);
}

TEST(ConcreteEdgeProof, AnchorsLoadedTowardsTheEdgeWhoseConesStandApartBreakOutApartInEveryEdition) {
  CheckConesTowardsTheEdgeApart<TBench08>();
  CheckConesTowardsTheEdgeApart<TBench11>();
  CheckConesTowardsTheEdgeApart<TBench14>();
}

// Three front anchors 100 mm from the edge, 200 mm apart; the outer ones carry 5 kN and 1 kN along the
// edge, the middle one 1 kN away from it and none along it. The cones of the anchors loaded along the
// edge stand apart (400 mm ≥ 3 · 100 mm): each breaks out on its own (lengths in mm, V_b = 15.7518 kN,
// ϕ = 0.70): the first one 5 / (2 · 0.7 · 15.7518) = 22.674 %, the other 1 kN 4.535 %. Formed as one group
// along the edge because the middle anchor's cone joins theirs (A_Vc = 2 · 45,000 mm², the resultant
// 66.67 mm from the first anchor, e'_V = 133.33 mm, ψ_ec,V = 1 / (1 + 2 · 133.33 / 300) = 0.52941) it was
// 6 / (2 · 0.7 · 2 · 0.52941 · 15.7518) = 25.69 %, a group the middle anchor, carrying nothing along the
// edge, does not form.
template <class Bench>
void CheckConesAlongTheEdgeApart() {
  EXPECT_NEAR(GoverningEdgeEta<Bench>({{0, 0, 0, 5, 0, 100, 10000, 0, 5},
                                       {200, 0, 0, 0, 1, 100, 10200, -1, 0},
                                       {400, 0, 0, 1, 0, 100, 10400, 0, 1}}),
              22.674, 0.005);
}

// The same row with 5 kN towards the edge on the first anchor and 3 kN along it on the third, the middle
// one 1 kN away from the edge: the cones of the two loads stand 400 mm apart, so neither combines with
// the other: the first anchor 5 / (0.7 · 15.7518) = 45.347 %, the third 3 / (2 · 0.7 · 15.7518) =
// 13.604 %. Combined as one inclined shear it was √(45.347² + 13.604²) = 47.344 %.
template <class Bench>
void CheckConesTowardsAndAlongTheEdgeApart() {
  EXPECT_NEAR(GoverningEdgeEta<Bench>({{0, 0, 0, 0, -5, 100, 10000, 5, 0},
                                       {200, 0, 0, 0, 1, 100, 10200, -1, 0},
                                       {400, 0, 0, 3, 0, 100, 10400, 0, 3}}),
              45.347, 0.005);
}

TEST(ConcreteEdgeProof, AnchorsLoadedAlongTheEdgeWhoseConesStandApartBreakOutApartInEveryEdition) {
  CheckConesAlongTheEdgeApart<TBench08>();
  CheckConesAlongTheEdgeApart<TBench11>();
  CheckConesAlongTheEdgeApart<TBench14>();
  CheckConesTowardsAndAlongTheEdgeApart<TBench08>();
  CheckConesTowardsAndAlongTheEdgeApart<TBench11>();
  CheckConesTowardsAndAlongTheEdgeApart<TBench14>();
}

// A column across the edge: a front anchor at c = 100 mm with 5 kN along the edge, one behind it at
// c = 300 mm with 2 kN towards it. The row behind is proved on its own body, the anchors of that row
// loaded in the direction of each part (17.5.2.5): the rear anchor carries no share along the edge, so
// its body takes the shares towards it, its own 2 kN on its own cone: V_b = 0.6 · 8^0.2 · √12 · √25 · 300^1.5
// = 81.85 kN, A_Vc = A_Vc0 = 405,000 mm², 2 / (0.7 · 81.85) = 3.49 %; the front anchor's share along the edge
// breaks out on the front anchor's cone, 5 / (2 · 0.7 · 15.7518) = 22.674 %. Combined with the front anchor's
// share, as one inclined shear on the rear cone, it was √(3.49² + 22.674²) = 22.94 %, and a first share of
// a neighbour that changed which anchors carry along the edge moved the proof by a third.
template <class Bench>
void CheckRowsTakeTheirOwnSharesAlongTheEdge() {
  Bench bench(OneEdgeBelow());
  SetUpEdge(bench);
  auto forces = EdgeForces(0, {{0, 0, 0, 5, 0, 100, 10000, 0, 5}, {0, 200, 0, 0, -2, 300, 10000, 2, 0}});
  bench.Calc().CalcConcreteEdge(*forces);
  bool rear = false;
  for (const auto* proof : bench.FrontEdgeProofs(bench.FEdgeProofs.Count())) {
    if (proof->Fc_a1 != 300 || proof->FV_ua * std::cos(proof->FAlpha_V) < 1) continue;
    rear = true;
    EXPECT_NEAR(proof->FV_ua * std::sin(proof->FAlpha_V), 0, 1e-9) << proof->FMassgebendeDuebel;
    EXPECT_NEAR(proof->eta(), 3.49, 0.005);
  }
  EXPECT_TRUE(rear);
}

TEST(ConcreteEdgeProof, RowsProvedUnderTheirOwnSharesCombineOnlyTheirOwnSharesAlongTheEdgeInEveryEdition) {
  CheckRowsTakeTheirOwnSharesAlongTheEdge<TBench08>();
  CheckRowsTakeTheirOwnSharesAlongTheEdge<TBench11>();
  CheckRowsTakeTheirOwnSharesAlongTheEdge<TBench14>();
}

// A narrow thin member (side edges 30 mm beyond the anchors, h = 60 mm): a front anchor at c = 100 mm
// with 1 kN towards the bottom edge and one behind it at c = 300 mm, 60 mm farther along, with 10 kN.
// The row behind breaks out on its own body under both shares (R17.5.2.1): c_a1 = 300 mm limited by
// 17.5.2.4 to the largest of c_a2,max/1.5 = 90/1.5 = 60, h/1.5 = 40 (one anchor, no spacing): c_a1 =
// 60 mm. h_ef = 50 mm, l_e = 50 mm:
//   V_b = 0.6 · (50/12)^0.2 · √12 · √25 · 60^1.5 = 0.6 · 1.33031 · 3.4641 · 5 · 464.758 = 6.4253 kN;
//   A_Vc = 120 · 60 = 7200 mm², A_Vc0 = 4.5 · 60² = 16,200 mm²; ψ_ed,V = 0.7 + 0.3 · 30 / 90 = 0.8;
//   ψ_h,V = √(1.5 · 60 / 60) = 1.224745; e'_V = (1 · 30 + 10 · 90) / 11 − 90 = 5.4545 mm, ψ_ec,V =
//   1 / (1 + 2 · 5.4545 / 180) = 0.942857;
//   V_cb = 0.44444 · 0.942857 · 0.8 · 1.224745 · 6.4253 = 2.63811 kN, eta = 11 / (0.7 · 2.63811) = 595.7 %.
// (Formed over both rows' anchors, c_a1 came from their spacing along the edge, 40 mm, 744.8 %.)
template <class Bench>
void CheckNarrowSpacingAlongTheEdge() {
  TMemberSides sides = OneEdgeBelow();
  sides.Left = -30;
  sides.LeftFinite = true;
  sides.Right = 90;
  sides.RightFinite = true;
  Bench bench(sides, 60);
  SetUpEdge(bench);
  bench.FAnchor.Seth_ef(50);
  auto forces = EdgeForces(0, {{0, 0, 0, 0, -1, 100, 30, 1, 0}, {60, 200, 0, 0, -10, 300, 90, 10, 0}});
  bench.Calc().CalcConcreteEdge(*forces);
  const TCustomConcreteEdgeFailure_ACI318* rows = nullptr;
  for (const auto& proof : bench.FEdgeProofs) {
    const auto* edge = dynamic_cast<const TCustomConcreteEdgeFailure_ACI318*>(proof.get());
    if (edge != nullptr && std::fabs(edge->FV_ua - 11) < 1e-9) rows = edge;
  }
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->FMassgebendeDuebel, "2");
  EXPECT_NEAR(rows->Fc_a1, 60, 1e-9);
  EXPECT_NEAR(rows->FA_Vc, 7200, 1e-6);
  EXPECT_NEAR(rows->FPsi_edV, 0.8, 1e-9);
  EXPECT_NEAR(rows->eta(), 595.7, 0.1);
}

TEST(ConcreteEdgeProof, ARowBehindInANarrowMemberTakesItsOwnSideDistancesInEveryEdition) {
  CheckNarrowSpacingAlongTheEdge<TBench08>();
  CheckNarrowSpacingAlongTheEdge<TBench11>();
  CheckNarrowSpacingAlongTheEdge<TBench14>();
}

}  // namespace
}  // namespace calc_aci318::test
