// The tension proofs of the mechanical calculators against hand calculations (formula, numbers, result
// in the comments) and a published design-guide example.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "calc_aci318/tests/tension_shear_fixture.h"

namespace calc_aci318::test {
namespace {

using catalogue::TACI_SeismicCategory;
using catalogue::TACI_SeismicTensionType;
using catalogue::TUnitSystem;
using core::TCalcParameterACI318_08;
using core::TCalcParameterACI318_11;
using core::TCalcParameterACI318_14;

constexpr double cInfinity = std::numeric_limits<double>::infinity();

using TBench11 = TCalcBench<TCalcACI318_Mechanical_11, TCalcParameterACI318_11>;
using TBench14 = TCalcBench<TCalcACI318_Mechanical_14, TCalcParameterACI318_14>;
using TBench08 = TCalcBench<TCalcACI318_Mechanical_08, TCalcParameterACI318_08>;

void MakeSeismic(core::TCustomCalcParameterACI318& aParameter, TACI_SeismicTensionType aType) {
  aParameter.FLoads.SetACI_SeismicCategory(TACI_SeismicCategory::scD);
  aParameter.FLoads.SetSeismicTensionType(aType);
}

TEST(SteelTensionProof, UsesTheLargestAbsoluteForceAndPhiTimesNsa) {
  // Metric, ductile steel, load factors of 9.2: φ = 0.75; N_sa = 40 kN.
  // Anchors N = 10 kN and N = -12 kN: N_ua = max|N| = 12 kN (the compressed anchor governs)
  // φ·N_sa = 0.75 · 40 = 30 kN; eta = 100 · 12/30 = 40 %
  TBench11 bench;
  bench.FAnchor.SetN_sa(40);
  auto set = Loaded({{0, 0, 10}, {100, 0, -12}});
  bench.Calc().CalcSteelTension(*set);
  auto* proof = bench.Only<TSteelFailureTension_ACI318_11>();
  ASSERT_NE(proof, nullptr);
  EXPECT_DOUBLE_EQ(proof->FN_ua, 12);
  EXPECT_DOUBLE_EQ(proof->FPhi, 0.75);
  EXPECT_DOUBLE_EQ(proof->Capacity(), 30);
  EXPECT_NEAR(proof->eta(), 40, 1e-9);
  EXPECT_TRUE(proof->NachweisGefuehrt());
}

TEST(SteelTensionProof, SeismicDesignStrengthIsPhiTimesNsaForEveryOption) {
  // ACI 318-11 D.3.3.4.4 / 318-14 17.2.3.4.4: the steel design strength is φ·N_sa whichever option of
  // D.3.3.4.3 is chosen; option (a) compares 1.2·N_sa with the concrete strengths but raises nothing.
  // N = 10 kN, N_sa = 40 kN, φ = 0.75: 30 kN (not 36 kN), eta 33.33 %.
  for (auto type :
       {TACI_SeismicTensionType::sta, TACI_SeismicTensionType::stb, TACI_SeismicTensionType::stC}) {
    TBench14 bench;
    MakeSeismic(*bench.FParameter, type);
    bench.FAnchor.SetN_sa(40);
    auto set = Loaded({{0, 0, 10}});
    bench.Calc().CalcSteelTension_Seismic(*set);
    auto* proof = bench.Only<TSteelFailureSeismicTension_ACI318_14>();
    ASSERT_NE(proof, nullptr);
    EXPECT_DOUBLE_EQ(proof->Capacity(), 30) << static_cast<int>(type);
    EXPECT_NEAR(proof->eta(), 33.333333333, 1e-6);
    EXPECT_FALSE(proof->FConsiderPhiSteel);  // no factor 1.2 in the design strength, none in the report
  }
}

TEST(SteelTensionProof, MissingSteelStrengthFailsInsteadOfPassing) {
  TBench08 bench;  // N_sa absent from the anchor data
  auto set = Loaded({{0, 0, 10}});
  bench.Calc().CalcSteelTension(*set);
  auto* proof = bench.Only<TSteelFailureTension_ACI318_08>();
  ASSERT_NE(proof, nullptr);
  EXPECT_TRUE(proof->NachweisGefuehrt());
  EXPECT_EQ(proof->eta(), cInfinity);
}

TEST(ConcreteBreakoutProof, SingleAnchorFarFromEdgesImperial2011) {
  // h_ef = 4 in, k_cr = 17, f'c = 4000 psi, λ_a = 1, cracked, Cat. 1 without reinforcement: φ = 0.65
  // N_b = 17 · √4000 · 4^1.5 = 17 · 63.2456 · 8 = 8601.4 lbf; A_Nc/A_Nc0 = 1, ψ = 1: N_cb = 8601.4 lbf
  // φ·N_cb = 5590.9 lbf; N = 2000 lbf: eta = 35.77 %
  TBench11 bench({}, 40, TUnitSystem::usImperial);
  bench.FParameter->FMaterial.FCompressiveStrength = {4000.0, foundation::TStressUnit::su_psi};
  bench.FAnchor.Seth_ef(4);
  bench.FAnchor.Setk_cr(17);
  auto set = Loaded({{0, 0, 2000}});
  bench.Calc().CalcConcreteBreakout(*set);
  auto* proof = bench.Only<TConcreteBreakoutTension_ACI318_11>();
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->FN_b, 8601.4, 0.1);
  EXPECT_DOUBLE_EQ(proof->FA_Nc, proof->FA_Nc0);
  EXPECT_DOUBLE_EQ(proof->Fpsi_edN, 1.0);
  EXPECT_DOUBLE_EQ(proof->Fpsi_ecN, 1.0);
  EXPECT_NEAR(proof->Capacity(), 5590.9, 0.1);
  EXPECT_NEAR(proof->eta(), 35.772, 0.001);
  EXPECT_EQ(proof->Fn, 1);
}

TEST(ConcreteBreakoutProof, GroupOfSixteenNearOneEdgeMatchesThePublishedExample) {
  // Published design-guide example (ACI 318-19 17.6.2, same formulas as 318-14 17.4.2): 16 anchors on
  // a 4 x 4 grid at 9 in (x) and 6 in (y), one edge 8.0 in below the bottom row, cracked concrete,
  // h_ef = 5.75 in, k_c,cr = 21, f'c = 4000 psi.
  //   A_Nc = (8.625 + 27 + 8.625) · (8.0 + 18 + 8.625) = 1532.16 in²; A_Nc0 = 9 · 5.75² = 297.56 in²
  //   ψ_ec,N = 1 (no eccentricity); ψ_ed,N = 0.7 + 0.3 · 8.0/8.625 = 0.978; ψ_c,N = ψ_cp,N = 1
  //   N_b = 21 · √4000 · 5.75^1.5 = 18,313 lb; N_cbg = 92,221 lb (printed, with ψ_ed,N rounded)
  TMemberSides sides;
  sides.Bottom = -8.0;
  sides.BottomFinite = true;
  TBench14 bench(sides, 40, TUnitSystem::usImperial);
  bench.FParameter->FMaterial.FCompressiveStrength = {4000.0, foundation::TStressUnit::su_psi};
  bench.FAnchor.Seth_ef(5.75);
  bench.FAnchor.Setk_cr(21);
  auto set = std::make_unique<core::TSchnittkraefte>();
  for (double y : {0.0, 6.0, 12.0, 18.0})
    for (double x : {0.0, 9.0, 18.0, 27.0}) AddAnchors(*set, {{x, y, 1250}});
  bench.Calc().CalcConcreteBreakout(*set);
  auto* proof = bench.Only<TConcreteBreakoutTension_ACI318_14>();
  ASSERT_NE(proof, nullptr);
  EXPECT_EQ(proof->Fn, 16);
  EXPECT_NEAR(proof->FA_Nc, 1532.16, 0.01);
  EXPECT_NEAR(proof->FA_Nc0, 297.56, 0.01);
  EXPECT_NEAR(proof->Fpsi_edN, 0.978, 0.0005);
  EXPECT_DOUBLE_EQ(proof->Fpsi_ecN, 1.0);
  EXPECT_NEAR(proof->FN_b, 18313, 1);
  EXPECT_NEAR(proof->FN_cb, 92221, 92221 * 0.0005);  // the guide rounds ψ_ed,N to 0.978
  EXPECT_NEAR(proof->FN_ua, 20000, 1e-9);
}

TEST(ConcreteBreakoutProof, SingleAnchorInACornerUncracked2011) {
  // Metric, uncracked: k_uncr = 10, f'c = 25 N/mm², h_ef = 100 mm, c_ac = 250 mm; the anchor lies
  // 100 mm from the left and 120 mm from the bottom edge (two edges: h_ef' = h_ef).
  //   A_Nc = (100 + 150) · (120 + 150) = 67,500 mm²; A_Nc0 = 90,000 mm²
  //   ψ_ed,N = 0.7 + 0.3 · 100/150 = 0.9; ψ_cp,N = max(100, 150)/250 = 0.6
  //   N_b = 10 · √25 · 100^1.5 = 50,000 N = 50 kN; N_cb = 0.75 · 0.9 · 0.6 · 50 = 20.25 kN
  //   φ = 0.65: 13.1625 kN; N = 10 kN: eta = 75.97 %
  TMemberSides sides;
  sides.Left = -100;
  sides.LeftFinite = true;
  sides.Bottom = -120;
  sides.BottomFinite = true;
  TBench11 bench(sides);
  bench.FParameter->FMaterial.FCracked = false;
  bench.FAnchor.Seth_ef(100);
  bench.FAnchor.Setk_uncr(10);
  bench.FAnchor.Setc_cr(250);
  auto set = Loaded({{0, 0, 10}});
  bench.Calc().CalcConcreteBreakout(*set);
  auto* proof = bench.Only<TConcreteBreakoutTension_ACI318_11>();
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->FA_Nc, 67500, 1e-6);
  EXPECT_NEAR(proof->Fpsi_edN, 0.9, 1e-12);
  EXPECT_NEAR(proof->Fpsi_cpN, 0.6, 1e-12);
  EXPECT_NEAR(proof->FN_cb, 20.25, 1e-9);
  EXPECT_NEAR(proof->eta(), 75.9734, 0.0001);
}

TEST(ConcreteBreakoutProof, EccentricGroupOfTwoNearTwoEdges2014) {
  // Metric, cracked, k_cr = 7, f'c = 25, h_ef = 100 mm; anchors at (0, 0) and (100, 0) with N = 10 and
  // 5 kN; left edge at x = -80, bottom edge at y = -120 (two edges: h_ef' = h_ef).
  //   A_Nc = (80 + 100 + 150) · (120 + 150) = 330 · 270 = 89,100 mm²; A_Nc0 = 90,000 mm²
  //   resultant at x = (0 · 10 + 100 · 5)/15 = 33.33, centroid 50: e'_N = 16.67 mm
  //   ψ_ec,N = 1/(1 + 2 · 16.67/300) = 0.9; ψ_ed,N = 0.7 + 0.3 · 80/150 = 0.86; N_b = 35 kN
  //   N_cbg = 0.99 · 0.9 · 0.86 · 35 = 26.8191 kN; φ = 0.65: 17.4324 kN; N_ua,g = 15 kN: 86.047 %
  TMemberSides sides;
  sides.Left = -80;
  sides.LeftFinite = true;
  sides.Bottom = -120;
  sides.BottomFinite = true;
  TBench14 bench(sides);
  bench.FAnchor.Seth_ef(100);
  bench.FAnchor.Setk_cr(7);
  auto set = Loaded({{0, 0, 10}, {100, 0, 5}});
  bench.Calc().CalcConcreteBreakout(*set);
  auto* proof = bench.Only<TConcreteBreakoutTension_ACI318_14>();
  ASSERT_NE(proof, nullptr);
  EXPECT_EQ(proof->Fn, 2);
  EXPECT_NEAR(proof->FA_Nc, 89100, 1e-6);
  EXPECT_NEAR(proof->Fpsi_ecN, 0.9, 1e-12);
  EXPECT_NEAR(proof->Fpsi_edN, 0.86, 1e-12);
  EXPECT_NEAR(proof->FN_cb, 26.8191, 0.0001);
  EXPECT_NEAR(proof->eta(), 86.047, 0.001);
  EXPECT_EQ(proof->FMassgebendeDuebel, "1, 2");
}

TEST(ConcreteBreakoutProof, ThreeEdgesReduceTheEmbedmentDepth) {
  // Metric, cracked, k_cr = 7, f'c = 25, h_ef = 200 mm in a member 300 mm wide (edges at x = ±150)
  // with a bottom edge at y = -100: three edges closer than 1.5 · 200 = 300 mm, c_a,max = 150.
  //   h_ef' = max(150/1.5, s/3 = 0) = 100 mm; square 3 · 100 = 300: A_Nc = 300 · (100 + 150) = 75,000
  //   A_Nc0 = 90,000; ψ_ed,N = 0.7 + 0.3 · 100/150 = 0.9; N_b = 7 · 5 · 100^1.5 = 35 kN
  //   N_cb = 75,000/90,000 · 0.9 · 35 = 26.25 kN; φ·N_cb = 0.65 · 26.25 = 17.0625 kN
  TMemberSides sides{-150, -100, 150, 10000, true, true, true, false};
  TBench11 bench(sides);
  bench.FAnchor.Seth_ef(200);
  bench.FAnchor.Setk_cr(7);
  auto set = Loaded({{0, 0, 10}});
  bench.Calc().CalcConcreteBreakout(*set);
  auto* proof = bench.Only<TConcreteBreakoutTension_ACI318_11>();
  ASSERT_NE(proof, nullptr);
  EXPECT_DOUBLE_EQ(proof->Fh_ef_, 100);
  EXPECT_NEAR(proof->FA_Nc, 75000, 1e-6);
  EXPECT_NEAR(proof->FN_cb, 26.25, 1e-9);
  EXPECT_NEAR(proof->Capacity(), 17.0625, 1e-9);
}

// The end of a beam 8 in wide (edges x = ±4 in) with its end 4.5 in below a 2 x 2 group whose anchors
// stand 3 in apart across the beam and 12 in along it; h_ef = 6 in, cracked, k_c = 17, f'c = 4000 psi,
// 1000 lb on each anchor. Three edges lie within 1.5 · 6 = 9 in (2.5, 2.5 and 4.5 in), so
//   h_ef' = max(c_a,max/1.5, s/3) with s the largest spacing, 12 in: max(4.5/1.5, 12/3) = 4.0 in
//   (the spacing across the beam would give max(3.0, 1.0) = 3.0 in)
//   N_b = 17 · √4000 · 4.0^1.5 = 17 · 63.24555 · 8 = 8601.395 lb
//   squares of 3 · 4.0 = 12 in: A_Nc = 8 · (4.5 + 12 + 6) = 180 in², A_Nc0 = 144 in²
//   ψ_ed,N = 0.7 + 0.3 · 2.5/6.0 = 0.825; ψ_ec,N = ψ_c,N = ψ_cp,N = 1
//   N_cbg = 180/144 · 0.825 · 8601.395 = 8870.189 lb
template <class Bench>
void ExpectBeamEndGroupTakesTheLargestSpacing() {
  TMemberSides sides{-4, -4.5, 4, 10000, true, true, true, false};
  Bench bench(sides, 24, TUnitSystem::usImperial);
  bench.FParameter->FMaterial.FCompressiveStrength = {4000.0, foundation::TStressUnit::su_psi};
  bench.FAnchor.Seth_ef(6);
  bench.FAnchor.Setk_cr(17);
  auto set = Loaded({{-1.5, 0, 1000}, {1.5, 0, 1000}, {-1.5, 12, 1000}, {1.5, 12, 1000}});
  EXPECT_DOUBLE_EQ(bench.Calc().Get_h_ef_Reduced(*set), 4.0);
  bench.Calc().CalcConcreteBreakout(*set);
  auto* proof = bench.template Only<TConcreteBreakout_ACI318>();
  ASSERT_NE(proof, nullptr);
  EXPECT_EQ(proof->Fn, 4);
  EXPECT_DOUBLE_EQ(proof->Fh_ef_, 4.0);
  EXPECT_NEAR(proof->FN_b, 8601.395, 0.001);
  EXPECT_NEAR(proof->FA_Nc, 180, 1e-9);
  EXPECT_NEAR(proof->FA_Nc0, 144, 1e-9);
  EXPECT_NEAR(proof->Fpsi_edN, 0.825, 1e-12);
  EXPECT_NEAR(proof->FN_cb, 8870.189, 0.001);
}

TEST(ConcreteBreakoutProof, ReducedDepthTakesTheLargestSpacingOfTheGroupInEveryEdition) {
  {
    SCOPED_TRACE("ACI 318-08 D.5.2.3");
    ExpectBeamEndGroupTakesTheLargestSpacing<TBench08>();
  }
  {
    SCOPED_TRACE("ACI 318-11 D.5.2.3");
    ExpectBeamEndGroupTakesTheLargestSpacing<TBench11>();
  }
  {
    SCOPED_TRACE("ACI 318-14 17.4.2.3");
    ExpectBeamEndGroupTakesTheLargestSpacing<TBench14>();
  }
}

// 17.4.2.3 (D.5.2.3) takes s as the maximum spacing between anchors within the group: the sides of the
// group's outline from anchor to anchor, those standing on a side included, below 3 h_ef. h_ef = 6 in,
// three edges within 1.5 h_ef = 9 in, 3 h_ef = 18 in.
//   A row of three 4 in apart in a beam 3 in wide (edges x = ±1.5 in, the end 1.5 in below the first):
//   c_a,max = 1.5 in; s = 4 in (not the 8 in between the outer two): h_ef' = max(1.0, 1.333) = 1.333 in.
//   Columns x = 0 (y = 0, 9, 18 in) and x = 2 in (y = 0, 18 in), edges 2 in beside and below them: the
//   outline's sides are 2, 18, 2 and 18 in, the left one holding the anchor at y = 9 in; the 18 in sides
//   are no spacing below 3 h_ef, the left one's 9 in are: s = 9 in, h_ef' = max(2/1.5, 9/3) = 3.0 in (the
//   outline without its side anchors gave s = 2 in, h_ef' = 1.333 in).
TEST(ConcreteBreakoutProof, ReducedDepthTakesTheSpacingsBetweenNeighbouringAnchorsOfTheOutline) {
  {
    TMemberSides sides{-1.5, -1.5, 1.5, 10000, true, true, true, false};
    TBench14 bench(sides, 24, TUnitSystem::usImperial);
    bench.FAnchor.Seth_ef(6);
    auto set = Loaded({{0, 0, 1000}, {0, 4, 1000}, {0, 8, 1000}});
    EXPECT_NEAR(bench.Calc().Get_h_ef_Reduced(*set), 4.0 / 3, 1e-12);
  }
  {
    TMemberSides sides{-2, -2, 4, 10000, true, true, true, false};
    TBench14 bench(sides, 24, TUnitSystem::usImperial);
    bench.FAnchor.Seth_ef(6);
    auto set = Loaded({{0, 0, 1000}, {0, 9, 1000}, {0, 18, 1000}, {2, 0, 1000}, {2, 18, 1000}});
    EXPECT_NEAR(bench.Calc().Get_h_ef_Reduced(*set), 3.0, 1e-12);
  }
}

TEST(ConcreteBreakoutProof, ReducedDepthNeverExceedsTheEmbedmentDepth) {
  // Four anchors on a 320 x 80 mm rectangle in a member with four edges within 1.5 · h_ef = 150 mm:
  // the rectangle rule takes s = 320 mm, s/3 = 106.7 mm > h_ef = 100 mm; h_ef' stays 100 mm.
  TMemberSides sides{-250, -100, 250, 100, true, true, true, true};
  TBench11 bench(sides);
  bench.FAnchor.Seth_ef(100);
  auto set = Loaded({{-160, -40, 1}, {160, -40, 1}, {160, 40, 1}, {-160, 40, 1}});
  EXPECT_DOUBLE_EQ(bench.Calc().Get_h_ef_Reduced(*set), 100);
}

TEST(ConcreteBreakoutProof, MissingCriticalEdgeDistanceFailsInUncrackedConcrete) {
  // ψ_cp,N needs c_ac in uncracked concrete; an anchor without it has no breakout strength there.
  TBench11 bench;
  bench.FParameter->FMaterial.FCracked = false;
  bench.FAnchor.Seth_ef(100);
  bench.FAnchor.Setk_uncr(10);
  auto set = Loaded({{0, 0, 10}});
  bench.Calc().CalcConcreteBreakout(*set);
  auto* proof = bench.Only<TConcreteBreakoutTension_ACI318_11>();
  ASSERT_NE(proof, nullptr);
  EXPECT_TRUE(proof->NachweisGefuehrt());
  EXPECT_EQ(proof->eta(), cInfinity);
}

TEST(ConcreteBreakoutProof, SeismicTakesThreeQuartersForEveryOptionIncludingDuctileSteel) {
  // Single anchor far from edges, h_ef = 100, k_cr = 7, f'c = 25: N_cb = N_b = 35 kN, φ = 0.65
  // seismic: 0.65 · 0.75 · 35 = 17.0625 kN, also for the design option of ductile steel (sta)
  for (auto type :
       {TACI_SeismicTensionType::sta, TACI_SeismicTensionType::stb, TACI_SeismicTensionType::stD}) {
    TBench14 bench;
    MakeSeismic(*bench.FParameter, type);
    bench.FAnchor.Seth_ef(100);
    bench.FAnchor.Setk_cr(7);
    auto set = Loaded({{0, 0, 10}});
    bench.Calc().CalcConcreteBreakout_Seismic(*set);
    auto* proof = bench.Only<TConcreteBreakoutSeismicTension_ACI318_14>();
    ASSERT_NE(proof, nullptr);
    EXPECT_DOUBLE_EQ(proof->FPhi_Seismic, 0.75);
    EXPECT_NEAR(proof->Capacity(), 17.0625, 1e-9) << static_cast<int>(type);
  }
}

TEST(PulloutProof, ConcreteStrengthFactorAndSeismicStrength) {
  // Imperial, cracked: N_p,cr = 3000 lbf, n = 0.5, f'c = 5000 psi, φ = 0.65 (Cat. 1, no reinforcement)
  //   (5000/2500)^0.5 = √2; N_p,fc = 4242.6 lbf; φ·N_p,fc = 2757.7 lbf; N = 1000 lbf: 36.26 %
  TBench11 bench({}, 40, TUnitSystem::usImperial);
  bench.FParameter->FMaterial.FCompressiveStrength = {5000.0, foundation::TStressUnit::su_psi};
  bench.FAnchor.SetN_p_cr(3000);
  bench.FAnchor.Setn_cr(0.5);
  bench.FAnchor.SetN_eq(2500);
  auto set = Loaded({{0, 0, 1000}, {6, 0, 400}});
  bench.Calc().CalcPullout(*set);
  auto* proof = bench.Only<TPulloutFailureTension_ACI318_11>();
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->Ff_c_Factor, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(proof->Capacity(), 2757.72, 0.01);
  EXPECT_NEAR(proof->eta(), 36.262, 0.001);
  // Seismic (category D, option sta as well): N_eq = 2500 lbf, 0.65 · 0.75 · √2 · 2500 = 1723.57 lbf
  MakeSeismic(*bench.FParameter, TACI_SeismicTensionType::sta);
  bench.FProofs.Clear();
  bench.Calc().CalcPullout_Seismic(*set);
  auto* seismic = bench.Only<TPulloutFailure_Seismic_ACI318_11>();
  ASSERT_NE(seismic, nullptr);
  EXPECT_DOUBLE_EQ(seismic->FN_p, 2500);
  EXPECT_NEAR(seismic->Capacity(), 1723.57, 0.01);
}

TEST(PulloutProof, WithoutPulloutStrengthTheProofIsNotMade) {
  // Evaluation reports leave N_p out where pull-out does not govern.
  TBench08 bench;
  auto set = Loaded({{0, 0, 10}});
  bench.Calc().CalcPullout(*set);
  auto* proof = bench.Only<TPulloutFailureTension_ACI318_08>();
  ASSERT_NE(proof, nullptr);
  EXPECT_FALSE(proof->NachweisGefuehrt());
  EXPECT_EQ(proof->eta(), 0);
}

TEST(TensionProofs, MetricAndImperialDesignsAgreeApartFromTheMetricConstants) {
  // One anchor, imperial: h_ef = 4 in, k_cr = 17, f'c = 4000 psi, N_sa = 10,000 lbf, N = 2000 lbf.
  // Metric with exactly converted values: h_ef = 101.6 mm, f'c = 27.579 N/mm², N_sa = 44.4822 kN,
  // N = 8.89644 kN, and k_cr = 7 as ACI 318M prints it; the exact conversion of 17 is
  // 17 · 4.44822 N / (25.4 mm)^1.5 / √(0.0068948 N/mm²) = 7.1142, so the metric breakout strength is
  // 7/7.1142 of the imperial one and its utilisation 7.1142/7 of it. Steel agrees exactly.
  auto run = [](TUnitSystem aUnit, double aLength, double aForce, double aStress, double k) {
    TBench14 bench({}, 40 * aLength, aUnit);
    bench.FParameter->FMaterial.FCompressiveStrength = {
        4000.0 * aStress,
        aUnit == TUnitSystem::usMetric ? foundation::TStressUnit::su_N_mm2 : foundation::TStressUnit::su_psi};
    bench.FAnchor.Seth_ef(4 * aLength);
    bench.FAnchor.Setk_cr(k);
    bench.FAnchor.SetN_sa(10000 * aForce);
    auto set = Loaded({{0, 0, 2000 * aForce}});
    auto& calc = bench.Calc();
    calc.CalcSteelTension(*set);
    calc.CalcConcreteBreakout(*set);
    return std::pair{bench.FProofs[0]->eta(), bench.FProofs[1]->eta()};
  };
  const double lbf = 4.4482216152605 / 1000;  // kN
  const double psi = 4.4482216152605 / (25.4 * 25.4);
  const auto imperial = run(TUnitSystem::usImperial, 1, 1, 1, 17);
  const auto metric = run(TUnitSystem::usMetric, 25.4, lbf, psi, 7);
  EXPECT_NEAR(metric.first, imperial.first, 1e-9);
  const double kExact = 17 * 4.4482216152605 / std::pow(25.4, 1.5) / std::sqrt(psi);
  EXPECT_NEAR(kExact, 7.1142, 0.0001);
  EXPECT_NEAR(metric.second, imperial.second * kExact / 7, 1e-9);
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

TEST(TensionProofs, AProofWithoutDesignStrengthSaysWhyTheAnchorFails) {
  TBench11 bench;  // neither N_sa nor a breakout strength: h_ef 0
  auto set = Loaded({{0, 0, 10}});
  bench.Calc().CalcSteelTension(*set);
  core::TDuebelPlausibilityList messages;
  AddMissingCapacityMessages(bench.FProofs, messages);
  AddMissingCapacityMessages(bench.FProofs, messages);  // said once
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_NE(messages[0]->Text().find("β_N,s"), std::string::npos);
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

TEST(TensionProofs, A2008SeismicCombinationTakesThreeQuartersOfBreakoutWhateverTheStoredOption) {
  // 318-08 D.3.3.3 has no seismic design options: even stored as stNone, a seismic combination of 2008
  // gets the seismic breakout proof with 0.75 (2011 follows the option: stNone gives the ordinary one).
  for (bool edition08 : {true, false}) {
    std::unique_ptr<core::TSchnittkraftList> forces = std::make_unique<core::TSchnittkraftList>();
    auto* set = forces->Emplace<core::TSchnittkraefte>();
    set->SKType().SetEdgeIndex(-1);
    AddAnchors(*set, {{0, 0, 10}});
    const core::TNachweisList* proofs = nullptr;
    TBench08 bench08;
    TBench11 bench11;
    for (auto* anchor : {&bench08.FAnchor, &bench11.FAnchor}) {
      anchor->Seth_ef(100);
      anchor->Setk_cr(7);
      anchor->SetN_sa(50);
    }
    if (edition08) {
      bench08.FParameter->FLoads.FSeismicTensionType = TACI_SeismicTensionType::stNone;
      bench08.Calc().CalcLoadCombination(*forces, catalogue::TLoadType::ltSeismic, false);
      proofs = &bench08.FProofs;
    } else {
      bench11.FParameter->FLoads.FSeismicTensionType = TACI_SeismicTensionType::stNone;
      bench11.Calc().CalcLoadCombination(*forces, catalogue::TLoadType::ltSeismic, false);
      proofs = &bench11.FProofs;
    }
    const TConcreteBreakout_ACI318* breakout = nullptr;
    for (const auto& proof : *proofs) {
      if (auto* b = dynamic_cast<const TConcreteBreakout_ACI318*>(proof.get())) breakout = b;
    }
    ASSERT_NE(breakout, nullptr) << edition08;
    const auto* seismic = dynamic_cast<const TConcreteBreakout_Seismic_ACI318*>(breakout);
    EXPECT_EQ(seismic != nullptr, edition08);
    if (seismic != nullptr) {
      EXPECT_EQ(seismic->FPhi_Seismic, 0.75);
    }
  }
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

// One anchor 100 mm from the left edge, uncracked, h_ef = 100 mm, k_uncr = 10, f'c = 25 N/mm²,
// c_ac = 250 mm, Cat. 1 without supplementary reinforcement (φ = 0.65):
//   A_Nc = (100 + 150) · 300 = 75,000 mm²; A_Nc0 = 90,000 mm²; ψ_ed,N = 0.7 + 0.3 · 100/150 = 0.9
//   ψ_cp,N = max(100, 1.5 · 100)/250 = 0.6 (post-installed, uncracked: D.5.2.7 / 17.4.2.7, which know no
//   exception for seismic design); N_b = 10 · √25 · 100^1.5 = 50 kN
//   N_cb = 0.8333 · 0.9 · 0.6 · 50 = 22.5 kN; ordinary φ·N_cb = 0.65 · 22.5 = 14.625 kN
//   seismic 0.75 · φ · N_cb = 10.969 kN (without ψ_cp,N it read 18.28 kN, above the ordinary strength)
template <class Bench, class Seismic>
void ExpectSeismicBreakoutKeepsPsiCpN() {
  TMemberSides sides;
  sides.Left = -100;
  sides.LeftFinite = true;
  Bench bench(sides);
  bench.FParameter->FMaterial.FCracked = false;
  MakeSeismic(*bench.FParameter, TACI_SeismicTensionType::stb);
  bench.FAnchor.Seth_ef(100);
  bench.FAnchor.Setk_uncr(10);
  bench.FAnchor.Setc_cr(250);
  auto set = Loaded({{0, 0, 10}});
  auto& calc = bench.Calc();
  calc.CalcConcreteBreakout(*set);
  calc.CalcConcreteBreakout_Seismic(*set);
  ASSERT_EQ(bench.FProofs.Count(), 2u);
  EXPECT_NEAR(bench.FProofs[0]->Capacity(), 14.625, 1e-9);
  auto* seismic = dynamic_cast<Seismic*>(bench.FProofs[1]);
  ASSERT_NE(seismic, nullptr);
  EXPECT_NEAR(seismic->Fpsi_cpN, 0.6, 1e-12);
  EXPECT_NEAR(seismic->Capacity(), 0.75 * 14.625, 1e-9);
}

TEST(ConcreteBreakoutProof, SeismicDesignInUncrackedConcreteKeepsTheSplittingFactorInEveryEdition) {
  ExpectSeismicBreakoutKeepsPsiCpN<TBench08, TConcreteBreakoutSeismicTension_ACI318_08>();
  ExpectSeismicBreakoutKeepsPsiCpN<TBench11, TConcreteBreakoutSeismicTension_ACI318_11>();
  ExpectSeismicBreakoutKeepsPsiCpN<TBench14, TConcreteBreakoutSeismicTension_ACI318_14>();
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

// One anchor with N = 10 kN in a seismic combination (category D) through the whole calculator, so the
// result's messages are there: the seismic pull-out proof with the anchor's pull-out strengths.
template <class Calculator, class Parameter>
struct TSeismicPullout {
  std::unique_ptr<Parameter> FParameter = MakeParameter<Parameter>({});
  core::TCalcDuebelACI318_Mechanic FAnchor;
  core::TDuebelResult FResult;

  TSeismicPullout(double aN_p_cr, double aN_eq) {
    FParameter->FMaterial.FCompressiveStrength = {17.236893, foundation::TStressUnit::su_N_mm2};
    MakeSeismic(*FParameter, TACI_SeismicTensionType::stb);
    FAnchor.SetIsPostInstalledAnchor(true);
    FAnchor.Seth_ef(100);
    FAnchor.Setk_cr(7);
    FAnchor.SetN_sa(50);
    FAnchor.SetN_p_cr(aN_p_cr);
    FAnchor.SetN_eq(aN_eq);
    auto* combination = FResult.LastKombinationen().template Emplace<core::TLastKombination>();
    combination->FLoadType = catalogue::TLoadType::ltSeismic;
    auto* forces =
        combination->FLastfallResultList[0]->SchnittkraftList().template Emplace<core::TSchnittkraefte>();
    AddAnchors(*forces, {{0, 0, 10}});
  }
  const TPulloutFailure_ACI318* Run() {
    Calculator calculator;
    calculator.Calc(*FParameter, FAnchor, FResult);
    return FResult.LastKombinationen()[0]
        ->FLastfallResultList[0]
        ->Nachweise()
        .template GetNachweisByClass<TPulloutFailure_ACI318>();
  }
  bool Says(const std::string& aText) const {
    for (std::size_t i = 0; i < FResult.PlausibilityList().Count(); ++i)
      if (FResult.PlausibilityList()[i]->Text() == aText) return true;
    return false;
  }
};

// Cracked, f'c = 2500 psi (n = 0: no strength factor), φ = 0.65 (Cat. 1, no supplementary reinforcement):
//   N_p,cr = 8 kN and N_eq = 6 kN: 0.75 · 0.65 · 6 = 2.925 kN against 10 kN, 341.9 %
//   N_p,cr = 8 kN and N_eq missing: the seismic value is missing, the proof fails (eta +infinity) and
//     says why (it was left out, as if pull-out did not govern, although the static value shows it can)
//   neither given: the approval says pull-out does not govern; no proof, and the result says so
template <class Calculator, class Parameter>
void ExpectSeismicPulloutStrengths() {
  {
    TSeismicPullout<Calculator, Parameter> c(8, 6);
    const auto* proof = c.Run();
    ASSERT_NE(proof, nullptr);
    EXPECT_NEAR(proof->Capacity(), 2.925, 1e-9);
    EXPECT_NEAR(proof->eta(), 341.880, 0.001);
  }
  {
    TSeismicPullout<Calculator, Parameter> c(8, 0);
    const auto* proof = c.Run();
    ASSERT_NE(proof, nullptr);
    EXPECT_TRUE(proof->NachweisGefuehrt());
    EXPECT_EQ(proof->eta(), cInfinity);
    EXPECT_TRUE(c.Says(MissingCapacityMessage(proof->ShortName())));
    EXPECT_FALSE(c.Says(cPulloutDoesNotGovern));
  }
  {
    TSeismicPullout<Calculator, Parameter> c(0, 0);
    const auto* proof = c.Run();
    ASSERT_NE(proof, nullptr);
    EXPECT_FALSE(proof->NachweisGefuehrt());
    EXPECT_EQ(proof->eta(), 0);
    EXPECT_TRUE(c.Says(cPulloutDoesNotGovern));
  }
}

TEST(PulloutProof, AMissingSeismicPulloutStrengthFailsAndAnAbsentOneSaysPulloutDoesNotGovern) {
  ExpectSeismicPulloutStrengths<TCalcACI318_Mechanical_08, TCalcParameterACI318_08>();
  ExpectSeismicPulloutStrengths<TCalcACI318_Mechanical_11, TCalcParameterACI318_11>();
  ExpectSeismicPulloutStrengths<TCalcACI318_Mechanical_14, TCalcParameterACI318_14>();
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

// ACI 318M D.3.7 / 17.2.7 (and 318M-08 D.3.5): f'c used for anchors ≤ 55 MPa post-installed, 70 MPa
// cast-in, where 318 (in-lb) says 8000 psi and 10,000 psi. The SI limits are the edition's own rounded
// values, as its other constants are, not the exact conversions 55.158 and 68.948 N/mm².
//   metric: f'c 60 → 55 (post-installed); 75 → 70 (cast-in); imperial: 9000 → 8000; 11,000 → 10,000 psi
template <class Bench>
void ExpectConcreteStrengthLimits() {
  struct Case {
    TUnitSystem unit;
    double given, expected;
    bool castIn;
  } cases[] = {{TUnitSystem::usMetric, 60, 55, false},
               {TUnitSystem::usMetric, 75, 70, true},
               {TUnitSystem::usImperial, 9000, 8000, false},
               {TUnitSystem::usImperial, 11000, 10000, true}};
  for (const Case& k : cases) {
    Bench bench({}, 1000, k.unit);
    bench.FParameter->FMaterial.FCompressiveStrength = {k.given, k.unit == TUnitSystem::usMetric
                                                                     ? foundation::TStressUnit::su_N_mm2
                                                                     : foundation::TStressUnit::su_psi};
    if (k.castIn) bench.FAnchor.SetAnchorCategory(catalogue::TACI_AnchorCategory::acCastIn);
    EXPECT_DOUBLE_EQ(bench.Calc().Get_f_c(), k.expected) << k.given;
  }
}

TEST(ConcreteStrength, TheLimitIsTheEditionsOwnValueInEachUnitSystem) {
  ExpectConcreteStrengthLimits<TBench08>();
  ExpectConcreteStrengthLimits<TBench11>();
  ExpectConcreteStrengthLimits<TBench14>();
}

}  // namespace
}  // namespace calc_aci318::test

namespace calc_aci318::test {
namespace {

// Breakout of one anchor far from edges in lightweight concrete: h_ef = 100 mm, k_cr = 7, f'c = 25 N/mm²,
// normal-weight N_b = 7 · √25 · 100^1.5 = 35 kN. λ (8.6.1 / 19.2.4) where the parameters give none:
// 0.85 sand-lightweight, 0.75 all-lightweight.
//   318-08 (D.3.4, no λ_a): λ_a = λ: N_b = 0.85 · 35 = 29.75 kN; 0.75 · 35 = 26.25 kN
//   318-11 D.3.6 / 318-14 17.2.6: expansion anchor 0.8λ = 0.68 → 23.8 kN (all-lightweight 0.6 → 21 kN);
//   undercut anchor 1.0λ = 0.85 → 29.75 kN; a given λ = 0.8 makes 0.8 · 0.8 = 0.64 → 22.4 kN
template <class Bench>
void ExpectLightweightBreakout(bool aEdition08) {
  struct Case {
    catalogue::TACI_ConcreteType type;
    double lambda;
    catalogue::TInstallationType installation;
    double lambda08, lambda11;
  } cases[] = {
      {catalogue::TACI_ConcreteType::Sand_lightweightConcrete, 0, catalogue::TInstallationType::itExpansion,
       0.85, 0.68},
      {catalogue::TACI_ConcreteType::All_lightweightConcrete, 0, catalogue::TInstallationType::itExpansion,
       0.75, 0.6},
      {catalogue::TACI_ConcreteType::Sand_lightweightConcrete, 0, catalogue::TInstallationType::itUndercut,
       0.85, 0.85},
      {catalogue::TACI_ConcreteType::Sand_lightweightConcrete, 0.8, catalogue::TInstallationType::itExpansion,
       0.8, 0.64},
  };
  for (const Case& k : cases) {
    Bench bench;
    bench.FParameter->FMaterial.FConcreteType = k.type;
    bench.FParameter->FMaterial.FLambda = k.lambda;
    bench.FAnchor.Seth_ef(100);
    bench.FAnchor.Setk_cr(7);
    bench.FAnchor.SetInstallationType(k.installation);
    auto set = Loaded({{0, 0, 10}});
    bench.Calc().CalcConcreteBreakout(*set);
    ASSERT_EQ(bench.FProofs.Count(), 1u);
    const auto* proof = dynamic_cast<const TConcreteBreakout_ACI318*>(bench.FProofs[0]);
    ASSERT_NE(proof, nullptr);
    const double lambda = aEdition08 ? k.lambda08 : k.lambda11;
    EXPECT_NEAR(proof->FLambda, lambda, 1e-12) << static_cast<int>(k.type) << " " << k.lambda;
    EXPECT_NEAR(proof->FN_b, lambda * 35.0, 1e-9);
  }
}

TEST(ConcreteBreakoutProof, LightweightConcreteTakesEachEditionsFactor) {
  ExpectLightweightBreakout<TBench08>(true);
  ExpectLightweightBreakout<TBench11>(false);
  ExpectLightweightBreakout<TBench14>(false);
}

}  // namespace
}  // namespace calc_aci318::test
