// The shear blocks of proofs the ACI 318 library itself calculated (its C entry, the result document read
// back): the printed strengths, loads and utilisations are hand-worked from the anchor's data, shown in
// whole pounds (imperial display units).
#include <gtest/gtest.h>

#include <string>

#include "calc_aci318/tests/worked_examples_fixture.h"
#include "report/content/proofs/tests/library_blocks_fixture.h"

namespace report {
namespace {

using calc_aci318::test::CallEntry;
using calc_aci318::test::ExampleResult;

using TLibraryShearBlocksTest = test::TLibraryBlocksFixture;

TEST_F(TLibraryShearBlocksTest, ASingleWedgeAnchorInShearPrintsTheHandWorkedStrengths) {
  // 1/2 in wedge anchor, h_ef = 3 3/8 in, single anchor without edges, uncracked f'c = 2500 psi,
  // V_sa = 7,000 lb, k_uncr = 24, k_cp = 2 (h_ef ≥ 2.5 in, D.6.3.1), shear V_ua = 2,000 lb (ACI 318-08
  // Appendix D): steel: ϕ 0.65, ϕV_sa = 4,550 lb, 2000 / 4550 = 43.96 %;
  // pry-out: N_b = 24 × √2500 × 3.375^1.5 = 24 × 50 × 6.20027 = 7,440.3 lb = N_cb (every ψ 1, A_Nc = A_Nc0),
  // V_cpg = 2 × 7,440.3 = 14,880.6 lb, ϕ 0.70 (D.4.4 (c), Condition B): ϕV_cpg = 10,416.4 lb,
  // 2000 / 10416.4 = 19.20 %.
  auto parameters = calc_aci318::test::MakeParameter<core::TCalcParameterACI318_08>(
      {}, 12, catalogue::TUnitSystem::usImperial);
  parameters->FMaterial.FCracked = false;
  parameters->FMaterial.FCompressiveStrength = {2500, foundation::TStressUnit::su_psi};
  core::TCalcDuebelACI318_Mechanic anchor;
  anchor.Fh_ef = 3.375, anchor.Fd = 0.5, anchor.Fd_bit = 0.5, anchor.Fk_cr = 17, anchor.Fk_ucr = 24;
  anchor.FN_sa = 12100, anchor.FV_sa = 7000, anchor.FN_p_cr = 3000, anchor.FN_p_uncr = 5255;
  anchor.Fn_cr = 0.5, anchor.Fn_uncr = 0.5, anchor.Fccr = 2 * 3.375, anchor.Fk_cp = "if(hef<2,5;1;2)";
  anchor.Fh_min = "1,5*hef", anchor.FIsPostInstalledAnchor = true;
  anchor.FfAnchorCategory = catalogue::TACI_AnchorCategory::acPostInstalled_Cat1;
  anchor.FSteelDuctility = catalogue::TSteelDuctility::sdDuctile;
  const auto answer = CallEntry("CalcACI318_08_Mech", parameters->ToJson(), core::CalcDocumentToJson(anchor),
                                ExampleResult({{.Vy = 2000}}));
  ASSERT_EQ(answer.Answer, 0) << answer.Message;

  Write(*answer.Result, "TSteelFailureShear_ACI318_08");
  EXPECT_EQ(Cell("V_{ua} \\Quad \\Text{[lbf]}"), "2000");
  EXPECT_EQ(Cell("V_{sa} \\Quad \\Text{[lbf]}"), "7000");
  EXPECT_EQ(Cell("\u03A6"), "0.65");
  EXPECT_EQ(Cell("\u03A6 V_{sa} \\Quad \\Text{[lbf]}"), "4550");
  EXPECT_EQ(Cell("\u03B2_V \\Quad [\\%]"), "43.96");

  // One anchor is its own group: the library keeps the group's pry-out proof of the same utilisation.
  Write(*answer.Result, "TPryoutFailure_Group_Mechanical_ACI318_08");
  EXPECT_EQ(Cell("N_{b} \\quad \\Text{[lbf]}"), "7440");
  EXPECT_EQ(Cell("N_{cbg} \\Quad \\Text{[lbf]}"), "7440");
  EXPECT_EQ(Cell("k_{cp}"), "2.00");
  EXPECT_EQ(Cell("V_{cpg} \\Quad \\Text{[lbf]}"), "14881");
  EXPECT_EQ(Cell("\u03A6"), "0.70");
  EXPECT_EQ(Cell("\u03A6 V_{cpg} \\Quad \\Text{[lbf]}"), "10416");
  EXPECT_EQ(Cell("\u03B2_V \\Quad [\\%]"), "19.20");
}

TEST_F(TLibraryShearBlocksTest, AWedgeAnchorNearAnEdgePrintsThePublishedEdgeAndPryoutStrengths) {
  // The published 318-11 example of the library's worked examples: the 1/2 in wedge anchor 4 in from the
  // bottom edge of a 12 in deep beam (the far face 8 in away), h_ef = 3 3/8 in, cracked f'c = 3000 psi,
  // k_cp = 2, N_ua = 1,600 lb, V_ua = 560 lb towards the edge. By hand: l_e = 3.375 in, c_a1 = 4 in,
  // A_Vc = A_Vc0 = 4.5 × 4² = 72 in², every ψ 1, V_b = min(7 × (3.375/0.5)^0.2 × √0.5 × √3000 × 4^1.5,
  // 9 × √3000 × 4^1.5) = min(3,177.56, 3,943.60) = 3,177.56 lb = V_cb; ϕ 0.70: 2,224.30 lb, α = 0°:
  // 560 / 2224.30 = 25.18 %. Pry-out: N_b = 17 × √3000 × 3.375^1.5 = 5,773.25 lb, N_cbg = 4,842.06 lb,
  // V_cpg = 2 × 4,842.06 = 9,684.12 lb, ϕ 0.70: 6,778.88 lb, 560 / 6778.88 = 8.26 %.
  auto parameters = calc_aci318::test::MakeParameter<core::TCalcParameterACI318_11>(
      {.Bottom = -4, .Top = 8, .BottomFinite = true, .TopFinite = true}, 12,
      catalogue::TUnitSystem::usImperial);
  parameters->FMaterial.FCracked = true;
  parameters->FMaterial.FCompressiveStrength = {3000, foundation::TStressUnit::su_psi};
  core::TCalcDuebelACI318_Mechanic anchor;
  anchor.Fh_ef = 3.375, anchor.Fd = 0.5, anchor.Fd_bit = 0.5, anchor.Fk_cr = 17, anchor.Fk_ucr = 24;
  anchor.FN_sa = 12100, anchor.FV_sa = 7000, anchor.FN_p_cr = 3000, anchor.FN_p_uncr = 5255;
  anchor.Fn_cr = 0.5, anchor.Fn_uncr = 0.5, anchor.Fccr = 2 * 3.375, anchor.Fk_cp = "if(hef<2,5;1;2)";
  anchor.Fh_min = "1,5*hef", anchor.FIsPostInstalledAnchor = true, anchor.FN_eq = 3500, anchor.FV_eq = 5000;
  anchor.FfAnchorCategory = catalogue::TACI_AnchorCategory::acPostInstalled_Cat1;
  anchor.FSteelDuctility = catalogue::TSteelDuctility::sdDuctile;
  const calc_aci318::test::TExampleEdgeShear edge{.Edge = 0, .c = {4}, .u = {10000}, .Vsenk = {560}};
  const auto answer =
      CallEntry("CalcACI318_11_Mech", parameters->ToJson(), core::CalcDocumentToJson(anchor),
                ExampleResult({{0, 0, 1600, 0, 0, -560}}, catalogue::TLoadType::ltNormal, &edge));
  ASSERT_EQ(answer.Answer, 0) << answer.Message;

  Write(*answer.Result, "TConcreteEdgeFailure_ACI318_11");
  EXPECT_EQ(
      FHost.FParts.at(0).Text.rfind("Capacidad total por fallo del borde del hormigón - Borde inferior", 0),
      0U)
      << FHost.FParts.at(0).Text;
  EXPECT_EQ(FHost.FParts.at(1).Text.rfind("V_b = \\min\\!\\!\\!( 7 * ", 0), 0U) << FHost.FParts.at(1).Text;
  EXPECT_NE(FHost.FParts.at(1).Text.find(" \\,;\\; 9 * \\lambda_a"), std::string::npos);
  // l_e = min(h_ef; 8 d) = min(3.375; 4) = 3.375 in.
  EXPECT_EQ(Cell("\\ℓ_e \\Quad \\Text{[in]}"), "3.38");
  EXPECT_EQ(Cell("c_{a1} \\Quad \\Text{[in]}"), "4.00");
  EXPECT_EQ(Cell("V_b \\Quad \\Text{[lbf]}"), "3178");
  EXPECT_EQ(Cell("A_{Vc0} \\Quad \\Text{[in²]}"), "72.00");
  EXPECT_EQ(Cell("V_{cb} \\Quad \\Text{[lbf]}"), "3178");
  EXPECT_EQ(Cell("α \\Quad \\Text{[°]}"), "0.00");
  EXPECT_EQ(Cell("Φ V_{cb} \\Quad \\Text{[lbf]}"), "2224");
  EXPECT_EQ(Cell("β_V \\Quad [\\%]"), "25.18");

  Write(*answer.Result, "TPryoutFailure_Group_Mechanical_ACI318_11");
  EXPECT_EQ(Cell("N_{b} \\quad \\Text{[lbf]}"), "5773");
  EXPECT_EQ(Cell("N_{cbg} \\Quad \\Text{[lbf]}"), "4842");
  EXPECT_EQ(Cell("k_{cp}"), "2.00");
  EXPECT_EQ(Cell("V_{cpg} \\Quad \\Text{[lbf]}"), "9684");
  EXPECT_EQ(Cell("Φ V_{cpg} \\Quad \\Text{[lbf]}"), "6779");
  EXPECT_EQ(Cell("β_V \\Quad [\\%]"), "8.26");
}

TEST_F(TLibraryShearBlocksTest, AnAdhesiveAnchorUnderSustainedLoadShowsTheBondStrengthAsFormed) {
  // 1/2 in rod, h_ef = 4.5 in, no edge, cracked f'c = 2500 psi, τ_cr = 1000 psi, κ = 1, k_sust = 0.6 under
  // sustained load, k_cp = 2, shear V_ua = 2,000 lb (ACI 318-11). By hand: N_ba = λ_a · k_sust · τ · π · d ·
  // h_ef = 1 × 0.6 × 1000 × π × 0.5 × 4.5 = 4,241.15 lb = N_a (one anchor, every ψ 1), below N_cb = N_b = 17
  // × √2500 × 4.5^1.5 = 8,114.05 lb; V_cp = 2 × 4,241.15 = 8,482.30 lb.
  auto parameters = calc_aci318::test::MakeParameter<core::TCalcParameterACI318_11>(
      {}, 12, catalogue::TUnitSystem::usImperial);
  parameters->FMaterial.FCracked = true;
  parameters->FMaterial.FCompressiveStrength = {2500, foundation::TStressUnit::su_psi};
  parameters->FLoads.FSustainedLoad = true;
  parameters->FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
  parameters->FGeometry.FAnchorGroup.FHefNutzerdefiniert = 4.5;
  core::TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd = 0.5, anchor.Fd_bit = 0.5625, anchor.Fk_cr = 17, anchor.Fk_ucr = 24, anchor.FN_sa = 12100;
  anchor.FV_sa = 7000, anchor.Fk_cp = "if(hef<2,5;1;2)", anchor.Fh_min = "hef+1,25",
  anchor.FIsPostInstalledAnchor = true;
  anchor.FTau_cr = 1000, anchor.FTau_uncr = 2000, anchor.Fk_phi_bondstrength = 1, anchor.Fk_sust = 0.6;
  anchor.FConditionPhi = 0.65, anchor.Fh_ef_min = 2.375, anchor.Fh_ef_max = 10;
  const auto answer = CallEntry("CalcACI318_11_Chem", parameters->ToJson(), core::CalcDocumentToJson(anchor),
                                ExampleResult({{.N = 500, .N_sus = 500, .Vy = 2000}}));
  ASSERT_EQ(answer.Answer, 0) << answer.Message;
  FHost.FPosition.FMaterial.FIsCracked = true;

  Write(*answer.Result, "TPryoutFailure_Group_Adhesive_ACI318_11");
  EXPECT_EQ(Cell("\\k_{sust}"), "0.60");
  EXPECT_EQ(Cell("τ_{k,cr} \\Quad \\Text{[psi]}"), "1000");
  EXPECT_EQ(Cell("h_{ef} \\Quad \\Text{[in]}"), "4.50");
  EXPECT_EQ(Cell("N_{ba} \\Quad \\Text{[lbf]}"), "4241");
  EXPECT_EQ(Cell("N_{b} \\quad \\Text{[lbf]}"), "8114");
  EXPECT_EQ(Cell("N_{ag} \\Quad \\Text{[lbf]}"), "4241");
  EXPECT_EQ(Cell("V_{cpg} \\Quad \\Text{[lbf]}"), "8482");
}

}  // namespace
}  // namespace report
