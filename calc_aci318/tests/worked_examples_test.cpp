// Worked examples of ACI 318 anchor design, designed through the library's C entry (documents in, the
// result document read back): published examples where one was found (the source in the comment, with
// the tolerance its rounding asks for), otherwise a hand calculation written out in the comment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc_aci318/tests/worked_examples_fixture.h"

namespace calc_aci318::test {
namespace {

using catalogue::TLoadType;
using catalogue::TUnitSystem;

struct TExpectedProof {
  const char* Class;
  double Capacity;   // design strength φ·N_n or φ·V_n (with the seismic 0.75 where it applies)
  double Eta;        // per cent
  double Tolerance;  // relative
};

void ExpectProofs(const TEntryAnswer& aAnswer, const std::vector<TExpectedProof>& aExpected) {
  ASSERT_EQ(aAnswer.Answer, 0) << aAnswer.Message;
  for (const TExpectedProof& e : aExpected) {
    const core::TCustomNachweis* proof = ExampleProof(*aAnswer.Result, e.Class);
    ASSERT_NE(proof, nullptr) << e.Class;
    EXPECT_TRUE(proof->NachweisGefuehrt()) << e.Class;
    EXPECT_NEAR(proof->Capacity(), e.Capacity, e.Tolerance * e.Capacity) << e.Class;
    EXPECT_NEAR(proof->eta(), e.Eta, e.Tolerance * e.Eta) << e.Class;
  }
}

// A post-installed torque-controlled expansion anchor, 1/2 in, inch-pound catalogue values.
core::TCalcDuebelACI318_Mechanic HalfInchExpansionAnchor(double aH_ef) {
  core::TCalcDuebelACI318_Mechanic anchor;
  anchor.Fh_ef = aH_ef;
  anchor.Fd = 0.5;
  anchor.Fd_bit = 0.5;
  anchor.Fk_cr = 17;
  anchor.Fk_ucr = 24;
  anchor.FN_sa = 12100;
  anchor.FV_sa = 7000;
  anchor.FN_p_cr = 3000;
  anchor.FN_p_uncr = 5255;
  anchor.Fn_cr = 0.5;
  anchor.Fn_uncr = 0.5;
  anchor.Fccr = 2 * aH_ef;
  anchor.Fk_cp = "if(hef<2,5;1;2)";  // the catalogue's: 2 at these depths
  anchor.Fh_min = "1,5*hef";
  anchor.FIsPostInstalledAnchor = true;
  anchor.FfAnchorCategory = catalogue::TACI_AnchorCategory::acPostInstalled_Cat1;
  anchor.FSteelDuctility = catalogue::TSteelDuctility::sdDuctile;
  return anchor;
}

template <class Parameter>
std::unique_ptr<Parameter> ImperialMember(const TMemberSides& aSides, double aFc, bool aCracked) {
  auto parameters = MakeParameter<Parameter>(aSides, 12, TUnitSystem::usImperial);
  parameters->FMaterial.FCracked = aCracked;
  parameters->FMaterial.FCompressiveStrength = {aFc, foundation::TStressUnit::su_psi};
  return parameters;
}

TEST(WorkedExamples2008, SingleExpansionAnchorInUncrackedConcreteMatchesThePublishedProcedure) {
  // Published: an anchor maker's "Illustrative Procedure" for its wedge anchor (ACI 318-08 Appendix D,
  // D.4.4 Condition B): 1/2 in anchor, h_ef = 3 3/8 in, single
  // anchor, tension only, uncracked normal-weight concrete f'c = 2500 psi, c_a ≥ c_ac, N_sa = 12,100 lb,
  // k_uncr = 24, N_p,uncr = 5,255 lb. Published: step 1 φN_sa = 0.75 × 12,100 = 9,075 lb; step 2
  // φN_cb = 0.65 × 7,440 = 4,836 lb; step 3 φN_p,uncr = 0.65 × 5,255 = 3,416 lb (whole pounds: ±1 lb).
  // Demand (ours): N_ua = 3,000 lb, so eta = 3000/9075 = 33.06 %, 3000/4836 = 62.03 %, 3000/3416 = 87.82 %.
  auto parameters = ImperialMember<core::TCalcParameterACI318_08>({}, 2500, false);
  const TEntryAnswer answer =
      CallEntry("CalcACI318_08_Mech", parameters->ToJson(),
                core::CalcDocumentToJson(HalfInchExpansionAnchor(3.375)), ExampleResult({{0, 0, 3000}}));
  ExpectProofs(answer, {
                           {"TSteelFailureTension_ACI318_08", 9075, 100 * 3000 / 9075.0, 1.0 / 9075},
                           {"TConcreteBreakoutTension_ACI318_08", 4836, 100 * 3000 / 4836.0, 1.0 / 4836},
                           {"TPulloutFailureTension_ACI318_08", 3416, 100 * 3000 / 3416.0, 1.0 / 3416},
                       });
}

// The anchor of the next examples: 4 in from the edge of a 12 in deep spandrel beam (the far face 8 in
// away, beyond 1.5·h_ef = 5.06 in), h_ef = 3 3/8 in, cracked f'c = 3000 psi, N_ua = 1,600 lb and
// V_ua = 560 lb towards the near edge; k_cp = 2, V_eq = 5,000 lb, N_eq = 3,500 lb at 2500 psi with n = 0.5.
template <class Parameter>
TEntryAnswer DesignSpandrelAnchor(
    const char* aEntry, TLoadType aLoadType,
    catalogue::TACI_SeismicShearType aShear = catalogue::TACI_SeismicShearType::ssb) {
  auto parameters = ImperialMember<Parameter>(
      {.Bottom = -4, .Top = 8, .BottomFinite = true, .TopFinite = true}, 3000, true);
  if (aLoadType == TLoadType::ltSeismic)
    parameters->FLoads.FACI_SeismicCategory = catalogue::TACI_SeismicCategory::scD;
  parameters->FLoads.FSeismicShearType = aShear;
  core::TCalcDuebelACI318_Mechanic anchor = HalfInchExpansionAnchor(3.375);
  anchor.FN_eq = 3500;
  anchor.FV_eq = 5000;
  const TExampleEdgeShear edge{.Edge = 0, .c = {4}, .u = {10000}, .Vsenk = {560}};
  return CallEntry(aEntry, parameters->ToJson(), core::CalcDocumentToJson(anchor),
                   ExampleResult({{0, 0, 1600, 0, 0, -560}}, aLoadType, &edge));
}

// Edge breakout towards the near edge, by hand (318-08 D.6.2, 318-11 D.6.2 alike): c_a1 = 4 in,
// A_Vc = A_Vc0 = 4.5 × 4² = 72 in² (1.5 c_a1 = 6 in ≤ h_a, no side edge), ψ_ed,V = ψ_c,V = ψ_h,V = 1;
// l_e = min(h_ef, 8 d_a) = 3.375 in: V_b = min(7 × (3.375/0.5)^0.2 × √0.5 × √3000 × 4^1.5,
// 9 × √3000 × 4^1.5) = min(7 × 1.465078 × 0.707107 × 54.7723 × 8, 3,943.60) = 3,177.56 lb;
// φV_cb = 0.70 × 3,177.56 = 2,224.30 lb → 560/2224.30 = 25.177 %.
// Pry-out: V_cp = k_cp N_cb = 2 × 4,842.06 lb (N_cb of the breakout below), φ = 0.70: 6,778.88 lb → 8.261 %.
TEST(WorkedExamples2011, SingleExpansionAnchorNearAnEdgeMatchesThePublishedExample) {
  // Published: an anchor maker's design catalogue for concrete and masonry, "Example Calculation for a
  // Single ... Anchor Using SD", the same wedge anchor (ACI 318-11 Appendix D, Eq. D-3, D-6,
  // D-10): A_Nc0 = 9 × 3.375² = 102.52 in², A_Nc/A_Nc0 = 91.76/102.52 = 0.90, ψ_ed,N = 0.7 + 0.3 × 4 /
  // (1.5 × 3.375) = 0.94, ψ_c,N = ψ_cp,N = 1 (cracked), k_cr = 17, φ = 0.65 (Condition B):
  // φN_cb = 0.65 × 0.90 × 0.94 × 17 × √3000 × 3.375^1.5 = 3,175 lb.
  // The guide rounds both factors to two digits (0.895 → 0.90, 0.937 → 0.94, together +0.87 %); unrounded:
  // A_Nc = (4 + 5.0625) × 10.125 = 91.758 in², N_b = 17 × 54.7723 × 6.20027 = 5,773.25 lb,
  // φN_cb = 0.65 × 0.895062 × 0.937037 × 5,773.25 = 3,147.34 lb; eta = 1600/3147.34 = 50.84 %.
  const TEntryAnswer answer =
      DesignSpandrelAnchor<core::TCalcParameterACI318_11>("CalcACI318_11_Mech", TLoadType::ltNormal);
  ASSERT_EQ(answer.Answer, 0) << answer.Message;
  const core::TCustomNachweis* breakout = ExampleProof(*answer.Result, "TConcreteBreakoutTension_ACI318_11");
  ASSERT_NE(breakout, nullptr);
  EXPECT_NEAR(breakout->Capacity(), 3175, 0.01 * 3175);  // the published figure, within its rounding
  // The same page gives the pry-out strength with those rounded factors: φV_cp = 0.70 × 2 × (0.90 × 0.94 ×
  // 5,773.25) = 6,838 lb.
  const core::TCustomNachweis* pryout =
      ExampleProof(*answer.Result, "TPryoutFailure_Group_Mechanical_ACI318_11");
  ASSERT_NE(pryout, nullptr);
  EXPECT_NEAR(pryout->Capacity(), 6838, 0.01 * 6838);
  ExpectProofs(answer, {
                           {"TConcreteBreakoutTension_ACI318_11", 3147.34, 50.8366, 1e-5},
                           {"TConcreteEdgeFailure_ACI318_11", 2224.30, 25.1765, 1e-5},
                           {"TPryoutFailure_Group_Mechanical_ACI318_11", 6778.88, 8.26095, 1e-5},
                       });
}

TEST(WorkedExamples2011, TheSameAnchorUnderSeismicLoads) {
  // Hand calculation (no published seismic example found for this edition): the anchor above in
  // seismic design category D, tension and shear option (b).
  // 318-11 D.3.3.4.4: (a) φN_sa = 0.75 × 12,100 = 9,075 lb → 1600/9075 = 17.631 %;
  // (b) 0.75 φN_cb = 0.75 × 3,147.34 = 2,360.50 lb → 67.782 %;
  // (c) 0.75 φN_pn = 0.75 × 0.65 × 3,500 × √(3000/2500) = 0.4875 × 3,500 × 1.095445 = 1,869.10 lb → 85.603 %.
  const TEntryAnswer answer =
      DesignSpandrelAnchor<core::TCalcParameterACI318_11>("CalcACI318_11_Mech", TLoadType::ltSeismic);
  ExpectProofs(answer, {
                           {"TSteelFailureSeismicTension_ACI318_11", 9075, 17.6309, 1e-5},
                           {"TConcreteBreakoutSeismicTension_ACI318_11", 2360.50, 67.7822, 1e-5},
                           {"TPulloutFailure_Seismic_ACI318_11", 1869.10, 85.6025, 1e-5},
                           // D.3.3.5.3: no 0.75 in shear; steel from V_eq: 0.65 × 5,000 = 3,250 lb → 17.231 %
                           {"TSteelFailure_Mechanic_SeismicShear_ACI318_11", 3250, 17.2308, 1e-5},
                           {"TConcreteEdgeFailure_Seismic_ACI318_11", 2224.30, 25.1765, 1e-5},
                           {"TPryoutFailure_Group_Mechanical_Seismic_ACI318_11", 6778.88, 8.26095, 1e-5},
                       });
}

TEST(WorkedExamples2014, TheSameAnchorUnderSeismicLoads) {
  // Hand calculation: 318-14 keeps 318-11's equations for this anchor (17.4.1.2 steel, 17.4.2 breakout
  // with Eq. 17.4.2.1a, 17.4.2.2a and 17.4.2.5b for psi_ed,N, 17.4.3 pull-out, 17.5.2 edge breakout with
  // l_e = h_ef <= 8 d_a, 17.5.3 pry-out) and the same seismic rules: 17.2.3.4.4 takes 0.75 of the
  // breakout and pull-out design strengths in tension, 17.2.3.5 none in shear. So every figure of the
  // 2011 case holds: 9,075 lb (17.631 %), 0.75 x 3,147.34 = 2,360.50 lb (67.782 %), 1,869.10 lb
  // (85.603 %); shear 3,250 lb (17.231 %), 2,224.30 lb (25.177 %), 6,778.88 lb (8.261 %).
  const TEntryAnswer answer =
      DesignSpandrelAnchor<core::TCalcParameterACI318_14>("CalcACI318_14_Mech", TLoadType::ltSeismic);
  ExpectProofs(answer, {
                           {"TSteelFailureSeismicTension_ACI318_14", 9075, 17.6309, 1e-5},
                           {"TConcreteBreakoutSeismicTension_ACI318_14", 2360.50, 67.7822, 1e-5},
                           {"TPulloutFailure_Seismic_ACI318_14", 1869.10, 85.6025, 1e-5},
                           {"TSteelFailure_Mechanic_SeismicShear_ACI318_14", 3250, 17.2308, 1e-5},
                           {"TConcreteEdgeFailure_Seismic_ACI318_14", 2224.30, 25.1765, 1e-5},
                           {"TPryoutFailure_Group_Mechanical_Seismic_ACI318_14", 6778.88, 8.26095, 1e-5},
                       });
}

TEST(WorkedExamples2008, TheSameAnchorUnderSeismicLoadsTakesThreeQuartersOfTheConcreteStrengths) {
  // Hand calculation: 318-08 D.3.3.3 applies 0.75 to the non-steel design strengths (as the published
  // note "Seismic design: anchoring-to-concrete provisions of the ACI 318 code" of an anchor knowledge
  // centre reads it: "ACI 318-08 [D.3.3.3] requires this factor to be applied to both
  // tension and shear non-steel design strengths"), so the tension proofs of the 2011 case hold here too:
  // 9,075 lb (17.631 %), 2,360.50 lb (67.782 %), 1,869.10 lb (85.603 %). 318-08 gives ψ_ed,N by D-11 and
  // N_cb by D-4, the same formulas as 318-11's D-10 and D-3.
  const TEntryAnswer answer = DesignSpandrelAnchor<core::TCalcParameterACI318_08>(
      "CalcACI318_08_Mech", TLoadType::ltSeismic, catalogue::TACI_SeismicShearType::ssLegacy);
  ExpectProofs(answer, {
                           {"TSteelFailureSeismicTension_ACI318_08", 9075, 17.6309, 1e-5},
                           {"TConcreteBreakoutSeismicTension_ACI318_08", 2360.50, 67.7822, 1e-5},
                           {"TPulloutFailure_Seismic_ACI318_08", 1869.10, 85.6025, 1e-5},
                           // shear: steel from V_eq without 0.75, 3,250 lb; edge 0.75 × 2,224.30 = 1,668.22
                           // lb → 33.569 %; pry-out 0.75 × 6,778.88 = 5,084.16 lb → 11.015 %
                           {"TSteelFailure_Mechanic_SeismicShear_ACI318_08", 3250, 17.2308, 1e-5},
                           {"TConcreteEdgeFailure_Seismic_ACI318_08", 1668.22, 33.5687, 1e-5},
                           {"TPryoutFailure_Group_Mechanical_Seismic_ACI318_08", 5084.16, 11.0146, 1e-5},
                       });
}

TEST(WorkedExamples2008, EccentricTensionOnAGroupInACorner) {
  // Hand calculation: four anchors on a 6 in square at (0,0), (6,0), (6,6), (0,6); the member's left edge
  // 3 in and its bottom edge 4 in from the nearest anchors; h_ef = 4 in (1.5·h_ef = 6 in), cracked
  // f'c = 4000 psi, k_cr = 17. Tension 1,500 lb on each anchor at x = 0 and 500 lb at x = 6: N = 4,000 lb.
  // A_Nc = (3 + 6 + 6) × (4 + 6 + 6) = 240 in², A_Nc0 = 9 × 16 = 144 in² (D-6);
  // e'_N = x of the resultant − x of the centroid = (2 × 500 × 6)/4000 − 3 = −1.5 in, |e'_N| = 1.5 in:
  // ψ_ec,N = 1/(1 + 1.5/6) = 0.8 (D-9); ψ_ed,N = 0.7 + 0.3 × 3/6 = 0.85 (D-11); ψ_c,N = ψ_cp,N = 1;
  // N_b = 17 × √4000 × 4^1.5 = 8,601.40 lb (D-7); N_cbg = 240/144 × 0.8 × 0.85 × 8,601.40 = 9,748.25 lb;
  // φN_cbg = 0.65 × 9,748.25 = 6,336.36 lb → 4000/6336.36 = 63.128 %.
  // Most stressed anchor: steel 0.75 × 12,100 = 9,075 lb → 1500/9075 = 16.529 %; pull-out
  // 0.65 × 3,000 × √(4000/2500) = 2,466.58 lb → 60.813 %.
  auto parameters = ImperialMember<core::TCalcParameterACI318_08>(
      {.Left = -3, .Bottom = -4, .LeftFinite = true, .BottomFinite = true}, 4000, true);
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 6.0}, {0.0, 6.0}}) {
    parameters->FGeometry.FAnchorGroup.FPoints.NewPoint(x, y);
  }
  const TEntryAnswer answer = CallEntry(
      "CalcACI318_08_Mech", parameters->ToJson(), core::CalcDocumentToJson(HalfInchExpansionAnchor(4)),
      ExampleResult({{0, 0, 1500}, {6, 0, 500}, {6, 6, 500}, {0, 6, 1500}}));
  ExpectProofs(answer, {
                           {"TConcreteBreakoutTension_ACI318_08", 6336.36, 63.1277, 1e-5},
                           {"TSteelFailureTension_ACI318_08", 9075, 16.5289, 1e-5},
                           {"TPulloutFailureTension_ACI318_08", 2466.58, 60.8130, 1e-5},
                       });
}

TEST(WorkedExamples2014, SixteenAnchorsNearOneEdgeMatchThePublishedGroupExample) {
  // Published: "Design guide for considering concrete breakout in shear using ACI 318 anchoring-to-concrete
  // provisions", October 2025, p. 86, Table 12 (ACI 318-19 17.6.2, the formulas of 318-14 17.4.2):
  // 16 anchors 4 × 4 at s_x = 9 in and s_y = 6 in, one edge at c_a,min = 8.0 in, h_ef = 5.75 in,
  // cracked f'c = 4000 psi, k_c,cr = 21. A_Nc = (8.625 + 27 + 8.625)(8.0 + 18 + 8.625) = 1532.16 in²,
  // A_Nc0 = 297.56 in², ψ_ed,N = 0.978, N_b = 18,313 lb, N_cbg = 92,221 lb (ψ_ed,N to 3 digits: ±0.05 %).
  // Ours: 1,250 lb on each anchor (20,000 lb concentric), φ = 0.65: φN_cbg = 59,943.7 lb, 33.365 %.
  auto parameters =
      ImperialMember<core::TCalcParameterACI318_14>({.Bottom = -8, .BottomFinite = true}, 4000, true);
  std::vector<TExampleAnchor> anchors;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      anchors.push_back({9.0 * i, 6.0 * j, 1250});
      parameters->FGeometry.FAnchorGroup.FPoints.NewPoint(9.0 * i, 6.0 * j);
    }
  }
  core::TCalcDuebelACI318_Mechanic anchor = HalfInchExpansionAnchor(5.75);
  anchor.Fk_cr = 21;
  const TEntryAnswer answer = CallEntry("CalcACI318_14_Mech", parameters->ToJson(),
                                        core::CalcDocumentToJson(anchor), ExampleResult(anchors));
  ExpectProofs(answer,
               {{"TConcreteBreakoutTension_ACI318_14", 0.65 * 92221, 100 * 20000 / (0.65 * 92221), 5e-4}});
}

// A 12 mm adhesive anchor with metric catalogue values (kN, N/mm²): τ_cr = 8, τ_uncr = 14 N/mm², κ = 1,
// k_sust = 1, bond φ 0.65 (Category 1 of the installation condition), k_cr = 7.
core::TCalcDuebelACI318_Adhesive TwelveMillimetreAdhesiveAnchor() {
  core::TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd = 12;
  anchor.Fd_bit = 14;
  anchor.Fk_cr = 7;
  anchor.Fk_ucr = 10;
  anchor.FN_sa = 50;
  anchor.FV_sa = 30;
  anchor.Fk_cp = "if(hef<63,5;1;2)";  // the catalogue's
  anchor.Fh_min = "hef+30";
  anchor.FIsPostInstalledAnchor = true;
  anchor.FTau_cr = 8;
  anchor.FTau_uncr = 14;
  anchor.Fk_phi_bondstrength = 1;
  anchor.Fk_sust = 1;
  anchor.FConditionPhi = 0.65;
  anchor.Fh_ef_min = 60;
  anchor.Fh_ef_max = 240;
  return anchor;
}

// Two adhesive anchors 100 mm apart, 80 mm from one edge, in a 300 mm member of cracked f'c = 25 N/mm²,
// sustained load on, the embedment depth fixed by the user at 100 mm; anchor 1 takes 6 kN (3 kN
// sustained), anchor 2 4 kN (2 kN sustained).
template <class Parameter>
std::unique_ptr<Parameter> AdhesivePairParameters() {
  auto parameters =
      MakeParameter<Parameter>({.Bottom = -80, .BottomFinite = true}, 300, TUnitSystem::usMetric);
  parameters->FMaterial.FCracked = true;
  parameters->FMaterial.FCompressiveStrength = {25.0, foundation::TStressUnit::su_N_mm2};
  parameters->FLoads.FSustainedLoad = true;
  parameters->FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
  parameters->FGeometry.FAnchorGroup.FHefNutzerdefiniert = 100;
  return parameters;
}

const std::vector<TExampleAnchor> cAdhesivePair = {{0, 0, 6, 3}, {100, 0, 4, 2}};

// Hand calculation (no published adhesive example with its inputs complete was found), 318-11 D.5.5 and
// 318-14 17.4.5 alike, with the 318M constant 7.6 N/mm² for 1100 psi:
// c_Na = 10 d_a √(τ_uncr/7.6) = 120 × √(14/7.6) = 162.869 mm (D-21 / 17.4.5.1d);
// A_Na = (162.869 + 100 + 162.869)(80 + 162.869) = 103,398.6 mm², A_Na0 = (2 c_Na)² = 106,105.3 mm²;
// e'_N = (4 × 100)/10 − 50 = −10 mm: ψ_ec,Na = 1/(1 + 10/162.869) = 0.942153;
// ψ_ed,Na = 0.7 + 0.3 × 80/162.869 = 0.847358; ψ_cp,Na = 1 (cracked);
// N_ba = λ_a τ_cr π d_a h_ef = 8 × π × 12 × 100 = 30,159.3 N = 30.1593 kN;
// N_ag = 0.974491 × 0.942153 × 0.847358 × 30.1593 = 23.4632 kN; φN_ag = 0.65 × 23.4632 = 15.2511 kN,
// N_ua = 10 kN → 65.569 %.
// Sustained (D.4.1.2 / 17.3.1.2): 0.55 φ N_ba = 0.55 × 0.65 × 30.1593 = 10.7819 kN against the largest
// sustained anchor tension 3 kN → 27.824 %.
// Breakout: A_Nc = (150 + 100 + 150)(80 + 150) = 92,000 mm², A_Nc0 = 90,000 mm², ψ_ec,N = 1/(1 + 10/150)
// = 0.9375, ψ_ed,N = 0.7 + 0.3 × 80/150 = 0.86, N_b = 7 × √25 × 100^1.5 N = 35 kN:
// N_cbg = 1.022222 × 0.9375 × 0.86 × 35 = 28.8458 kN; φN_cbg = 0.65 × 28.8458 = 18.7498 kN → 53.334 %.
TEST(WorkedExamples2011, AdhesivePairNearAnEdgeWithEccentricAndSustainedTension) {
  auto parameters = AdhesivePairParameters<core::TCalcParameterACI318_11>();
  const TEntryAnswer answer =
      CallEntry("CalcACI318_11_Chem", parameters->ToJson(),
                core::CalcDocumentToJson(TwelveMillimetreAdhesiveAnchor()), ExampleResult(cAdhesivePair));
  ExpectProofs(answer, {
                           {"TBondStrengthFailure_ACI318_11", 15.2511, 65.5692, 1e-5},
                           {"TBondStrengthSustainedFailure_ACI318_11", 10.7819, 27.8243, 1e-5},
                           {"TConcreteBreakoutTension_ACI318_11", 18.7498, 53.3339, 1e-5},
                       });
  EXPECT_EQ(answer.Result->HefNutzerdefiniert().FValue, 100);
}

TEST(WorkedExamples2014, AdhesivePairNearAnEdgeWithEccentricAndSustainedTension) {
  // The 2011 hand calculation above: 318-14 17.4.5 and 17.3.1.2 keep its formulas.
  auto parameters = AdhesivePairParameters<core::TCalcParameterACI318_14>();
  const TEntryAnswer answer =
      CallEntry("CalcACI318_14_Chem", parameters->ToJson(),
                core::CalcDocumentToJson(TwelveMillimetreAdhesiveAnchor()), ExampleResult(cAdhesivePair));
  ExpectProofs(answer, {
                           {"TBondStrengthFailure_ACI318_14", 15.2511, 65.5692, 1e-5},
                           {"TBondStrengthSustainedFailure_ACI318_14", 10.7819, 27.8243, 1e-5},
                           {"TConcreteBreakoutTension_ACI318_14", 18.7498, 53.3339, 1e-5},
                       });
}

TEST(WorkedExamples2014, AnAdhesiveAnchorWithoutStandOffHasNoLeverArmProof) {
  // The pair above with 1 kN shear on each anchor along the edge, bolted flush (no stand-off, no grout
  // pad): the anchors are not bent, so there is no lever-arm proof (318-14 R17.5.1.3 concerns stand-offs);
  // steel shear φV_sa = 0.65 × 30 = 19.5 kN → 1/19.5 = 5.128 %, and the interaction stays finite.
  auto parameters = AdhesivePairParameters<core::TCalcParameterACI318_14>();
  std::vector<TExampleAnchor> anchors = cAdhesivePair;
  for (TExampleAnchor& anchor : anchors) anchor.Vy = 1;
  const TEntryAnswer answer =
      CallEntry("CalcACI318_14_Chem", parameters->ToJson(),
                core::CalcDocumentToJson(TwelveMillimetreAdhesiveAnchor()), ExampleResult(anchors));
  ExpectProofs(answer, {{"TSteelFailureShear_ACI318_14", 19.5, 5.12821, 1e-5}});
  EXPECT_EQ(ExampleProof(*answer.Result, "TSteelFailureLeverArmShear_ACI318_14"), nullptr);
  const core::TCustomNachweis* interaction = ExampleProof(*answer.Result, "TInteraktionACI318");
  ASSERT_NE(interaction, nullptr);
  EXPECT_TRUE(std::isfinite(interaction->eta()));
}

TEST(WorkedExamples2008, SingleAdhesiveAnchorWithSustainedTension) {
  // Hand calculation (inch-pound): 1/2 in rod, h_ef = 4.5 in fixed by the user, no edge, cracked
  // f'c = 2500 psi, τ_cr = 1000 psi, τ_uncr = 2000 psi, κ = 1, bond φ 0.65, N_ua = 3,000 lb of which
  // 2,000 lb sustained. The 2008 bond model: s_cr,Na = min(20 d √(τ_uncr/1450 psi), 3 h_ef) = 11.744 in,
  // one anchor without edges: A_Na = A_Na0, every ψ = 1;
  // N_a0 = τ_cr π d h_ef = 1000 × π × 0.5 × 4.5 = 7,068.58 lb; φN_a = 0.65 × 7,068.58 = 4,594.58 lb → 65.294
  // %. Sustained: 0.75 φ N_a0 = 0.75 × 0.65 × 7,068.58 = 3,445.93 lb against the largest anchor tension 3,000
  // lb → 87.059 %. Breakout: N_b = 17 × √2500 × 4.5^1.5 = 8,114.05 lb, φN_cb = 0.65 × 8,114.05 = 5,274.13 lb
  // → 56.881 %.
  auto parameters = ImperialMember<core::TCalcParameterACI318_08>({}, 2500, true);
  parameters->FLoads.FSustainedLoad = true;
  parameters->FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
  parameters->FGeometry.FAnchorGroup.FHefNutzerdefiniert = 4.5;
  core::TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd = 0.5;
  anchor.Fd_bit = 0.5625;
  anchor.Fk_cr = 17;
  anchor.Fk_ucr = 24;
  anchor.FN_sa = 12100;
  anchor.FV_sa = 7000;
  anchor.Fk_cp = "if(hef<2,5;1;2)";  // the catalogue's
  anchor.Fh_min = "hef+1,25";
  anchor.FIsPostInstalledAnchor = true;
  anchor.FTau_cr = 1000;
  anchor.FTau_uncr = 2000;
  anchor.Fk_phi_bondstrength = 1;
  anchor.Fk_sust = 1;
  anchor.FConditionPhi = 0.65;
  anchor.Fh_ef_min = 2.375;
  anchor.Fh_ef_max = 10;
  const TEntryAnswer answer =
      CallEntry("CalcACI318_08_Chem", parameters->ToJson(), core::CalcDocumentToJson(anchor),
                ExampleResult({{0, 0, 3000, 2000}}));
  ExpectProofs(answer, {
                           {"TBondStrengthFailure_ACI318_08", 4594.58, 65.2943, 1e-5},
                           {"TBondStrengthSustainedFailure_ACI318_08", 3445.93, 87.0591, 1e-5},
                           {"TConcreteBreakoutTension_ACI318_08", 5274.13, 56.8814, 1e-5},
                       });
}

}  // namespace
}  // namespace calc_aci318::test
