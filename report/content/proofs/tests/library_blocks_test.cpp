// The blocks of proofs the ACI 318 library itself calculated (its C entry, the result document read back):
// the printed design strengths, loads and utilisations are the published or hand-worked figures of the
// library's worked examples, shown in whole pounds (imperial display units).
#include <gtest/gtest.h>

#include <string>

#include "calc_aci318/tests/worked_examples_fixture.h"
#include "report/content/proofs/tests/library_blocks_fixture.h"
#include "test_support/anchor_builders.h"

namespace report {
namespace {

using calc_aci318::test::CallEntry;
using calc_aci318::test::ExampleResult;

class TLibraryBlocksTest : public test::TLibraryBlocksFixture {
 protected:
  TLibraryBlocksTest() {
    auto* wedge = FCatalogue.Gruppe("Wedge", FCatalogue.Familie("Wedge", false));
    FHost.FAnchor = FCatalogue.Aci<catalogue::TDuebel_ACI318_Mechanical>("W 1/2", wedge);
    FHost.FPosition.FDesignMethodACI318 = core::TDesignMethodACI318Type::dmACI318_08;
  }

  test_support::TAnchorCatalogue FCatalogue;
};

template <class Parameter>
std::unique_ptr<Parameter> ImperialMember(double aFc, bool aCracked) {
  auto parameters = calc_aci318::test::MakeParameter<Parameter>({}, 12, catalogue::TUnitSystem::usImperial);
  parameters->FMaterial.FCracked = aCracked;
  parameters->FMaterial.FCompressiveStrength = {aFc, foundation::TStressUnit::su_psi};
  return parameters;
}

TEST_F(TLibraryBlocksTest, ThePublishedSingleExpansionAnchorPrintsThePublishedStrengths) {
  // Published: an anchor maker's "Illustrative Procedure" for its wedge anchor (ACI 318-08 Appendix D):
  // 1/2 in anchor, h_ef = 3 3/8 in, single anchor, tension only, uncracked f'c = 2500 psi, N_sa = 12,100 lb,
  // k_uncr = 24, N_p,uncr = 5,255 lb: φN_sa = 0.75 × 12,100 = 9,075 lb; φN_cb = 0.65 × 7,440 = 4,836 lb;
  // φN_p,uncr = 0.65 × 5,255 = 3,416 lb (3,415.75). Demand N_ua = 3,000 lb: 3000 / 9075 = 33.06 %,
  // 3000 / 4836 = 62.03 %, 3000 / 3415.75 = 87.83 %.
  core::TCalcDuebelACI318_Mechanic anchor;
  anchor.Fh_ef = 3.375, anchor.Fd = 0.5, anchor.Fd_bit = 0.5, anchor.Fk_cr = 17, anchor.Fk_ucr = 24;
  anchor.FN_sa = 12100, anchor.FV_sa = 7000, anchor.FN_p_cr = 3000, anchor.FN_p_uncr = 5255;
  anchor.Fn_cr = 0.5, anchor.Fn_uncr = 0.5, anchor.Fccr = 2 * 3.375, anchor.Fk_cp = "if(hef<2,5;1;2)";
  anchor.Fh_min = "1,5*hef", anchor.FIsPostInstalledAnchor = true;
  anchor.FfAnchorCategory = catalogue::TACI_AnchorCategory::acPostInstalled_Cat1;
  anchor.FSteelDuctility = catalogue::TSteelDuctility::sdDuctile;
  const auto answer =
      CallEntry("CalcACI318_08_Mech", ImperialMember<core::TCalcParameterACI318_08>(2500, false)->ToJson(),
                core::CalcDocumentToJson(anchor), ExampleResult({{0, 0, 3000}}));
  ASSERT_EQ(answer.Answer, 0) << answer.Message;

  Write(*answer.Result, "TSteelFailureTension_ACI318_08");
  EXPECT_EQ(Cell("N_{ua} \\quad [\\Text{lbf}]"), "3000");
  EXPECT_EQ(Cell("N_{sa} \\quad \\Text{[lbf]}"), "12100");
  EXPECT_EQ(Cell("\u03A6"), "0.75");
  EXPECT_EQ(Cell("\\Phi N_{sa} \\quad \\Text{[lbf]}"), "9075");
  EXPECT_EQ(Cell("\u03B2_N \\quad \\Text{[%]}"), "33.06");

  Write(*answer.Result, "TConcreteBreakoutTension_ACI318_08");
  EXPECT_EQ(Cell("k_c"), "24");
  EXPECT_EQ(Cell("f\\\u00B4_{\\!\\!\\!\\!\\!\\!c} \\quad \\Text{[psi]}"), "2500");
  EXPECT_EQ(Cell("h_{ef} \\quad \\Text{[in]}"), "3.38");  // 3.375 in, two decimals
  const int capacity = std::stoi(Cell("\u03A6 N_{cb} \\Quad \\Text{[lbf]}"));
  EXPECT_NEAR(capacity, 4836, 1);  // the published whole pounds
  EXPECT_EQ(Cell("\u03B2_N  \\Quad [\\%]"), "62.03");

  Write(*answer.Result, "TPulloutFailureTension_ACI318_08");
  EXPECT_EQ(Cell("N_p \\quad \\Text{[lbf]}"), "5255");
  EXPECT_EQ(
      Cell(
          "\u03A6 * \\(f\\\u00B4_{\\!\\!\\!\\!\\!\\!c} \\/ \\Text{2500}\\)^{0.5} * N_p \\quad \\Text{[lbf]}"),
      "3416");
  EXPECT_EQ(Cell("\u03B2_N \\Quad [\\%]"), "87.83");
}

TEST_F(TLibraryBlocksTest, TheSingleAdhesiveAnchorWithSustainedTensionPrintsTheHandWorkedStrengths) {
  // Hand calculation (the library's worked example): 1/2 in rod, h_ef = 4.5 in, no edge, cracked
  // f'c = 2500 psi, τ_cr = 1000 psi, κ = 1, φ = 0.65, N_ua = 3,000 lb of which 2,000 lb sustained; one
  // anchor, every ψ = 1: N_a0 = 1000 × π × 0.5 × 4.5 = 7,068.58 lb; φN_a = 4,594.58 lb → 65.29 %;
  // sustained 0.75 × 0.65 × 7,068.58 = 3,445.93 lb → 87.06 %; N_b = 17 × √2500 × 4.5^1.5 = 8,114.05 lb,
  // φN_cb = 5,274.13 lb → 56.88 %.
  auto parameters = ImperialMember<core::TCalcParameterACI318_08>(2500, true);
  parameters->FLoads.FSustainedLoad = true;
  parameters->FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
  parameters->FGeometry.FAnchorGroup.FHefNutzerdefiniert = 4.5;
  core::TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd = 0.5, anchor.Fd_bit = 0.5625, anchor.Fk_cr = 17, anchor.Fk_ucr = 24, anchor.FN_sa = 12100;
  anchor.FV_sa = 7000, anchor.Fk_cp = "if(hef<2,5;1;2)", anchor.Fh_min = "hef+1,25",
  anchor.FIsPostInstalledAnchor = true;
  anchor.FTau_cr = 1000, anchor.FTau_uncr = 2000, anchor.Fk_phi_bondstrength = 1, anchor.Fk_sust = 1;
  anchor.FConditionPhi = 0.65, anchor.Fh_ef_min = 2.375, anchor.Fh_ef_max = 10;
  const auto answer = CallEntry("CalcACI318_08_Chem", parameters->ToJson(), core::CalcDocumentToJson(anchor),
                                ExampleResult({{0, 0, 3000, 2000}}));
  ASSERT_EQ(answer.Answer, 0) << answer.Message;
  FHost.FPosition.FMaterial.FIsCracked = true;

  Write(*answer.Result, "TBondStrengthFailure_ACI318_08");
  EXPECT_EQ(Cell("\u03C4_{k,cr} \\Quad \\Text{[psi]}"), "1000");
  EXPECT_EQ(Cell("d \\Quad \\Text{[in]}"), "0.50");
  EXPECT_EQ(Cell("h_{ef} \\Quad \\Text{[in]}"), "4.50");
  EXPECT_EQ(Cell("N_{a0} \\Quad \\Text{[lbf]}"), "7069");
  EXPECT_EQ(Cell("N_a \\Quad \\Text{[lbf]}"), "7069");
  EXPECT_EQ(Cell("\u03A6 N_a \\Quad \\Text{[lbf]}"), "4595");
  EXPECT_EQ(Cell("\u03B2_N \\Quad [\\%]"), "65.29");

  Write(*answer.Result, "TBondStrengthSustainedFailure_ACI318_08");
  EXPECT_EQ(Cell("N_{a0} \\Quad \\Text{[lbf]}"), "7069");
  EXPECT_EQ(Cell("0.75 * \u03A6 N_{a0} \\Quad \\Text{[lbf]}"), "3446");
  EXPECT_EQ(Cell("\u03B2_N \\Quad [\\%]"), "87.06");

  Write(*answer.Result, "TConcreteBreakoutTension_ACI318_08");
  EXPECT_EQ(Cell("N_{b} \\quad \\Text{[lbf]}"), "8114");
  EXPECT_EQ(Cell("\u03A6 N_{cb} \\Quad \\Text{[lbf]}"), "5274");
  EXPECT_EQ(Cell("\u03B2_N  \\Quad [\\%]"), "56.88");
}

}  // namespace
}  // namespace report
