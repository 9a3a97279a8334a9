// Bond, sustained-bond and breakout proofs of the adhesive calculators for one anchor far from every
// edge, worked by hand for each edition.
//
// Common data (metric): d_a = 12 mm, h_ef = 100 mm (h_ef,min = h_ef,max = 100, so the search stays at
// 100), τ_cr = 10 N/mm², τ_uncr = 15 N/mm², exponents 0 (no strength adjustment), κ = 1, k_sust = 0.8
// with sustained load on, bond φ 0.65, cracked normal-weight concrete, N = 10 kN of which 6 kN sustained.
// No member edge: A_Na = A_Na0, ψ_ed,Na = ψ_ec,Na = 1, and in cracked concrete ψ_cp,Na = ψ_p,Na = 1.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc_aci318/calc_aci318_adhesive.h"
#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "core/calc/calc_result.h"

namespace calc_aci318 {
namespace {

using catalogue::TLoadType;

template <class Calculator, class Parameter>
struct TAdhesiveCase {
  Parameter FParameter;
  core::TCalcDuebelACI318_Adhesive FAnchor;
  core::TDuebelResult FResult;
  core::TSchnittkraft* FForce = nullptr;
  core::TLastKombination* FCombination = nullptr;

  explicit TAdhesiveCase(TLoadType aLoadType = TLoadType::ltNormal) {
    FParameter.FUnitSystem = catalogue::TUnitSystem::usMetric;
    FParameter.FGeometry.FMember.FThickness = 300.0;
    FParameter.FMaterial.FCracked = true;
    FParameter.FMaterial.FCompressiveStrength = {17.236893, foundation::TStressUnit::su_N_mm2};
    FParameter.FLoads.FSustainedLoad = true;
    FParameter.FLoads.FACI_SeismicCategory = catalogue::TACI_SeismicCategory::scD;
    FAnchor.Fd = 12.0;
    FAnchor.Fh_ef_min = 100.0;
    FAnchor.Fh_ef_max = 100.0;
    FAnchor.Fh_min = "hef+30";
    FAnchor.FTau_cr = 10.0;
    FAnchor.FTau_uncr = 15.0;
    FAnchor.Fk_phi_bondstrength = 1.0;
    FAnchor.Fk_sust = 0.8;
    FAnchor.FConditionPhi = 0.65;
    FAnchor.FAlpha_n_seis = 0.8;
    FAnchor.Fk_cr = 7.0;
    FAnchor.Fk_ucr = 10.0;
    FAnchor.FN_sa = 50.0;
    FAnchor.FV_sa = 30.0;
    FAnchor.Fk_cp = "2";
    FAnchor.FIsPostInstalledAnchor = true;
    FCombination = FResult.LastKombinationen().Emplace<core::TLastKombination>();
    FCombination->FGrenzZustand = catalogue::TGrenzZustandType::gzTragfaehigkeit;
    FCombination->FLoadType = aLoadType;
    auto* forces = FCombination->FLastfallResultList[0]->SchnittkraftList().Emplace<core::TSchnittkraefte>();
    FForce = forces->Emplace<core::TSchnittkraft>();
    FForce->FN = 10.0;
    FForce->FN_sus = 6.0;
    FForce->FDuebelIndex = 1;
  }
  // A second anchor at x with the shear components given (the first one's are set by the caller).
  core::TSchnittkraft* AddAnchor(double aX) {
    auto* forces = FCombination->FLastfallResultList[0]->SchnittkraftList()[0];
    auto* anchor = forces->template Emplace<core::TSchnittkraft>();
    anchor->Fx = aX;
    anchor->FDuebelIndex = static_cast<std::int32_t>(forces->Count());
    return anchor;
  }
  core::TNachweisList& Run() {
    Calculator calculator;
    EXPECT_TRUE(calculator.Calc(FParameter, FAnchor, FResult));
    return FCombination->FLastfallResultList[0]->Nachweise();
  }
};

TEST(AdhesiveBondProofs, Edition2011WithSustainedLoad) {
  TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c;
  core::TNachweisList& proofs = c.Run();
  auto* bond = proofs.GetNachweisByClass<TBondStrengthFailure_ACI318_11>();
  ASSERT_NE(bond, nullptr);
  // s_Na = 20 · 12 · √(κ · τ_uncr / 7.6) = 240 · √(15 / 7.6) = 240 · 1.404879 = 337.171 mm (k_sust reduces
  // the bond strength, not the influence area)
  EXPECT_NEAR(bond->Fs_Na, 337.171, 1e-3);
  EXPECT_NEAR(bond->FA_Na / bond->FA_Na0, 1.0, 1e-12);
  // N_ba = λ_a · k_sust · κ · τ_cr · π · d · h_ef = 1 · 0.8 · 1 · 10 · π · 12 · 100 · 0.001 = 30.1593 kN
  EXPECT_NEAR(bond->FN_ba, 30.1593, 1e-4);
  EXPECT_NEAR(bond->FN_a, 30.1593, 1e-4);
  // φ N_a = 0.65 · 30.1593 = 19.6035 kN; 10 / 19.6035 = 51.011 %
  EXPECT_NEAR(bond->FCapacity, 19.6035, 1e-4);
  EXPECT_NEAR(bond->FEta, 51.011, 1e-3);
  EXPECT_EQ(bond->Fn, 1);
  auto* sustained = proofs.GetNachweisByClass<TBondStrengthSustainedFailure_ACI318_11>();
  ASSERT_NE(sustained, nullptr);
  // 0.55 · φ · N_ba = 0.55 · 0.65 · 30.1593 = 10.7820 kN against N_ua,s = 6 kN: 55.649 %
  EXPECT_NEAR(sustained->FCapacity, 10.7820, 1e-4);
  EXPECT_NEAR(sustained->FEta, 55.649, 1e-3);
  EXPECT_EQ(c.FResult.FHefOptimiert.FValue, 100.0);
}

TEST(AdhesiveBondProofs, Edition2014WithSustainedLoad) {
  TAdhesiveCase<TCalcACI318_Adhesive_14, core::TCalcParameterACI318_14> c;
  core::TNachweisList& proofs = c.Run();
  auto* bond = proofs.GetNachweisByClass<TBondStrengthFailure_ACI318_14>();
  auto* sustained = proofs.GetNachweisByClass<TBondStrengthSustainedFailure_ACI318_14>();
  ASSERT_NE(bond, nullptr);
  ASSERT_NE(sustained, nullptr);
  // The same formulas as 2011 (17.4.5 and 17.3.1.2): 51.011 % and 55.649 %.
  EXPECT_NEAR(bond->FEta, 51.011, 1e-3);
  EXPECT_NEAR(sustained->FEta, 55.649, 1e-3);
}

TEST(AdhesiveBondProofs, Edition2008WithSustainedLoad) {
  TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08> c;
  core::TNachweisList& proofs = c.Run();
  auto* bond = proofs.GetNachweisByClass<TBondStrengthFailure_ACI318_08>();
  ASSERT_NE(bond, nullptr);
  // s_Na = min(20 · 12 · √(15 / 9.99740), 3 · 100) = min(240 · 1.224904, 300) = 293.977 mm
  EXPECT_NEAR(bond->Fs_Na, 293.977, 1e-3);
  // N_a0 = κ · τ_cr · π · d · h_ef = 10 · π · 12 · 100 · 0.001 = 37.6991 kN; ψ_g,Na = 1 for one anchor
  EXPECT_NEAR(bond->FN_a0, 37.6991, 1e-4);
  EXPECT_EQ(bond->Fpsi_gNa, 1.0);
  // 0.65 · 37.6991 = 24.5044 kN; 10 / 24.5044 = 40.809 %
  EXPECT_NEAR(bond->FEta, 40.809, 1e-3);
  auto* sustained = proofs.GetNachweisByClass<TBondStrengthSustainedFailure_ACI318_08>();
  ASSERT_NE(sustained, nullptr);
  // 0.75 · 0.65 · 37.6991 = 18.3783 kN against the largest tension 10 kN: 54.412 %
  EXPECT_NEAR(sustained->FCapacity, 18.3783, 1e-4);
  EXPECT_NEAR(sustained->FEta, 54.412, 1e-3);
}

TEST(AdhesiveBondProofs, LightweightConcreteReducesBondByTheBondFactor) {
  struct Case {
    double anchorLambda, expectedLambda;
    const char* hand;
  } cases[] = {
      {0.0, 0.51, "no anchor value: 0.6 · λ = 0.6 · 0.85"},
      {0.7, 0.7, "the anchor's own λ_a for bond"},
  };
  for (const auto& k : cases) {
    TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c;
    c.FParameter.FMaterial.FConcreteType = catalogue::TACI_ConcreteType::Sand_lightweightConcrete;
    c.FParameter.FMaterial.FLambda = 0.85;
    c.FAnchor.FLambda_BondStrength = k.anchorLambda;
    auto* sustained = c.Run().GetNachweisByClass<TBondStrengthSustainedFailure_ACI318_11>();
    ASSERT_NE(sustained, nullptr) << k.hand;
    EXPECT_NEAR(sustained->FLambda, k.expectedLambda, 1e-12) << k.hand;
    // N_ba = λ_a · 30.1593 kN
    EXPECT_NEAR(sustained->FN_ba, k.expectedLambda * 30.1593, 1e-4) << k.hand;
  }
}

TEST(AdhesiveBondProofs, LightweightConcreteWithoutAGivenLambdaTakesTheConcreteTypesLambda) {
  // Sand-lightweight concrete, λ not given by the parameters: λ = 0.85 (8.6.1 / 19.2.4), never 0.
  //   2011/2014: bond λ_a = 0.6 · 0.85 = 0.51 (D.3.6 / 17.2.6), breakout 0.8 · 0.85 = 0.68
  //   2008: breakout λ = 0.85 (D.3.4)
  TAdhesiveCase<TCalcACI318_Adhesive_14, core::TCalcParameterACI318_14> c14;
  c14.FParameter.FMaterial.FConcreteType = catalogue::TACI_ConcreteType::Sand_lightweightConcrete;
  core::TNachweisList& proofs14 = c14.Run();
  auto* bond = proofs14.GetNachweisByClass<TBondStrengthFailure_ACI318_14>();
  auto* breakout14 = proofs14.GetNachweisByClass<TConcreteBreakoutTension_ACI318_14>();
  ASSERT_NE(bond, nullptr);
  ASSERT_NE(breakout14, nullptr);
  EXPECT_NEAR(bond->FLambda, 0.51, 1e-12);
  EXPECT_NEAR(breakout14->FLambda, 0.68, 1e-12);
  TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08> c08;
  c08.FParameter.FMaterial.FConcreteType = catalogue::TACI_ConcreteType::Sand_lightweightConcrete;
  auto* breakout08 = c08.Run().GetNachweisByClass<TConcreteBreakoutTension_ACI318_08>();
  ASSERT_NE(breakout08, nullptr);
  EXPECT_NEAR(breakout08->FLambda, 0.85, 1e-12);
}

TEST(AdhesiveBondProofs, SeismicBondTakesThreeQuartersAlsoForTheDuctileSteelOption) {
  TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c(TLoadType::ltSeismic);
  c.FParameter.FLoads.FSeismicTensionType = catalogue::TACI_SeismicTensionType::sta;
  core::TNachweisList& proofs = c.Run();
  auto* bond = proofs.GetNachweisByClass<TBondStrengthFailure_Seismic_ACI318_11>();
  ASSERT_NE(bond, nullptr);
  // τ = α_N,seis · τ_cr = 0.8 · 10 = 8; N_ba = 0.8 · 8 · π · 12 · 100 · 0.001 = 24.1274 kN;
  // φ · 0.75 · N_ba = 0.65 · 0.75 · 24.1274 = 11.7621 kN; 10 / 11.7621 = 85.019 %
  EXPECT_EQ(bond->Fphi_seismic, 0.75);
  EXPECT_NEAR(bond->FTau, 8.0, 1e-12);
  EXPECT_NEAR(bond->FCapacity, 11.7621, 1e-4);
  EXPECT_NEAR(bond->FEta, 85.019, 1e-3);
}

TEST(AdhesiveBondProofs, APositiveDemandWithoutBondStrengthFailsWithAMessage) {
  struct Case {
    const char* name;
    void (*change)(core::TCalcDuebelACI318_Adhesive&);
    TLoadType loadType;
  } cases[] = {
      {"no cracked bond stress", [](auto& a) { a.FTau_cr = 0.0; }, TLoadType::ltNormal},
      {"no bond phi for the condition", [](auto& a) { a.FConditionPhi = 0.0; }, TLoadType::ltNormal},
      {"seismic, no alpha: s_Na = 0", [](auto& a) { a.FAlpha_n_seis = 0.0; }, TLoadType::ltSeismic},
  };
  for (const auto& k : cases) {
    TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c(k.loadType);
    k.change(c.FAnchor);
    core::TNachweisList& proofs = c.Run();
    auto* bond = proofs.GetNachweisByClass<TCustomBondStrengthFailure_ACI318_11_14>();
    ASSERT_NE(bond, nullptr) << k.name;
    EXPECT_TRUE(bond->FNachweisGefuehrt) << k.name;
    EXPECT_TRUE(std::isinf(bond->FEta) && bond->FEta > 0) << k.name;
    EXPECT_FALSE(c.FResult.PlausibilityList().IsEmpty()) << k.name;
  }
}

TEST(AdhesiveBreakout, PhiFollowsTheCategoryOfTheInstallationCondition) {
  // The anchor's own category is 1 (φ 0.65), but the condition's bond φ 0.45 names category 3:
  // breakout takes φ 0.45 as the bond does (without supplementary reinforcement, Section 9.2 factors).
  TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c;
  c.FAnchor.FfAnchorCategory = catalogue::TACI_AnchorCategory::acPostInstalled_Cat1;
  c.FAnchor.FConditionPhi = 0.45;
  core::TNachweisList& proofs = c.Run();
  auto* breakout = proofs.GetNachweisByClass<TConcreteBreakoutTension_ACI318_11>();
  ASSERT_NE(breakout, nullptr);
  EXPECT_EQ(breakout->FPhi, 0.45);
  // The caller's anchor keeps its own category.
  EXPECT_EQ(c.FAnchor.FfAnchorCategory, catalogue::TACI_AnchorCategory::acPostInstalled_Cat1);
}

TEST(AdhesivePryout, ASingleAnchorsSeismicBondAreaIsItsOwnSquareAndTheGroupsTheUnion) {
  // Two anchors 50 mm apart with opposite shear, seismic shear. s_Na = 20 · 12 · √(15 / 7.6) = 337.171 mm
  // (neither α_N,seis nor k_sust enter it). Each anchor alone takes its own square, A_Na / A_Na0 = 1; the
  // group the union s · (s + 50), A_Na / A_Na0 = (s + 50) / s = 1.148292, under both shears, 2 + 2 kN
  // (opposite shares are not netted), with its shears resolving at its centroid (ψ_ec,Na = 1).
  TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c(TLoadType::ltSeismic);
  c.FParameter.FLoads.FSeismicShearType = catalogue::TACI_SeismicShearType::ssb;
  c.FForce->FVyiVy = 2.0;
  c.AddAnchor(50.0)->FVyiVy = -2.0;
  core::TNachweisList& proofs = c.Run();
  auto* anchor = proofs.GetNachweisByClass<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11>();
  ASSERT_NE(anchor, nullptr);
  EXPECT_NEAR(anchor->FA_Na0, 337.171 * 337.171, 1.0);
  EXPECT_NEAR(anchor->FA_Na / anchor->FA_Na0, 1.0, 1e-12);
  auto* group = proofs.GetNachweisByClass<TPryoutFailure_Group_Adhesive_Seismic_ACI318_11>();
  ASSERT_NE(group, nullptr);
  EXPECT_NEAR(group->FA_Na / group->FA_Na0, 1.148292, 1e-5);
  EXPECT_NEAR(group->FV_ua, 4.0, 1e-12);
  EXPECT_NEAR(group->Fpsi_ecNa, 1.0, 1e-12);
}

// Two bonded anchors at (0, 0) and (100, 0) mm with opposite shears of 2 kN in a member 120 mm deep (edges
// at y = ±60) with its left edge 60 mm from the first anchor; h_ef = 100 mm, 2500 psi = 17.236893 MPa,
// cracked, k_cr = 7, k_cp = 2, φ = 0.70; τ_cr = 100 MPa keeps the bond above the breakout. The first
// anchor alone has three edges within 1.5 h_ef: h'_ef = 60/1.5 = 40 mm, which replaces h_ef in A_Nc and
// A_Nc0 as in N_b:
//   3 h'_ef = 120: its square x ∈ [-60, 60], y ∈ [-60, 60] lies in the member: A_Nc = A_Nc0 = 14,400 mm²;
//   ψ_ed,N = 1 (c_a,min 60 = 1.5 h'_ef); N_b = 7 · 4.151734 · 252.982213 / 1000 = 7.352204 kN = N_cb
//   φ V_cp = 0.70 · 2 · 7.352204 = 10.293085 kN; 2 kN: 19.4305 %
// The full depth's areas (side 300, A_Nc0 = 90,000) with N_b of h'_ef would give a fifth of that strength.
TEST(AdhesivePryout, ASingleAnchorInANarrowMemberTakesTheReducedDepthInItsAreas) {
  TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c;
  core::TCalcParameterMember& member = c.FParameter.FGeometry.FMember;
  member.FPoints.NewPoint(-60, -60);
  member.FPoints.NewPoint(10000, -60);
  member.FPoints.NewPoint(10000, 60);
  member.FPoints.NewPoint(-60, 60);
  for (int i = 0; i < 4; ++i) member.FEdges.New(i, (i + 1) % 4, i == 1);
  c.FAnchor.Fh_ef_max = 100.0;
  c.FAnchor.FTau_cr = 100.0;
  c.FForce->FN = 0.0;
  c.FForce->FN_sus = 0.0;
  c.FForce->FVyiVy = 2.0;
  c.AddAnchor(100.0)->FVyiVy = -2.0;
  core::TNachweisList& proofs = c.Run();
  auto* anchor = proofs.GetNachweisByClass<TPryoutFailure_Anchor_Adhesive_ACI318_11>();
  ASSERT_NE(anchor, nullptr);
  EXPECT_NEAR(anchor->Fh_ef, 40.0, 1e-9);
  EXPECT_NEAR(anchor->FA_Nc, 14400.0, 1e-6);
  EXPECT_NEAR(anchor->FA_Nc0, 14400.0, 1e-6);
  EXPECT_NEAR(anchor->FN_cp, 7.352204, 1e-6);
  EXPECT_NEAR(anchor->FEta, 19.4305, 1e-4);
}

TEST(AdhesivePryout, The2008GroupTakesItsBondFactorsOverTheGroup) {
  // Two anchors 400 mm apart (more than 3 · h_ef = 300: two pry-out groups), shear in one direction.
  // s_Na (2008) = 293.977 mm < 400: each group's bond area is one square, A_Na / A_Na0 = 1, where the
  // whole shear set's area would give 2.
  TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08> c;
  c.FForce->FVyiVy = 2.0;
  c.AddAnchor(400.0)->FVyiVy = 3.0;
  core::TNachweisList& proofs = c.Run();
  auto* group = proofs.GetNachweisByClass<TPryoutFailure_Group_Adhesive_ACI318_08>();
  ASSERT_NE(group, nullptr);
  EXPECT_NEAR(group->FA_Na / group->FA_Na0, 1.0, 1e-9);
  EXPECT_EQ(group->Fpsi_gNa, 1.0);
  EXPECT_EQ(group->FMassgebendeDuebel, "2");  // the larger shear governs
  EXPECT_EQ(proofs.GetNachweisByClass<TPryoutFailure_Anchor_Adhesive_ACI318_08>(), nullptr);
}

TEST(AdhesivePryout, SeismicPryoutOf2008TakesThreeQuartersWhateverTheStoredOption) {
  // 318-08 D.3.3.3 takes 0.75 of the concrete strengths in shear for every seismic design; 318-11
  // D.3.3.5 has no such factor, so there the stored option b gives ϕ_seis = 1.
  for (auto type : {catalogue::TACI_SeismicShearType::ssb, catalogue::TACI_SeismicShearType::ssNone}) {
    TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08> c(TLoadType::ltSeismic);
    c.FParameter.FLoads.FSeismicShearType = type;
    c.FForce->FVyiVy = 2.0;
    auto* group = c.Run().GetNachweisByClass<TPryoutFailure_Group_Adhesive_Seismic_ACI318_08>();
    ASSERT_NE(group, nullptr) << static_cast<int>(type);
    EXPECT_EQ(group->FPhi_Seismic, 0.75);
  }
  TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c(TLoadType::ltSeismic);
  c.FParameter.FLoads.FSeismicShearType = catalogue::TACI_SeismicShearType::ssb;
  c.FForce->FVyiVy = 2.0;
  auto* group = c.Run().GetNachweisByClass<TPryoutFailure_Group_Adhesive_Seismic_ACI318_11>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->FPhi_Seismic, 1.0);
}

// Pry-out without a breakout strength: k_c missing (k_cr = 0) gives N_b = k_c · λ · √f'c · h_ef^1.5 = 0, so
// N_cb = 0 while the bond strength stays N_a = 0.8 · 10 · π · 12 · 100 / 1000 = 30.16 kN (2011/2014; the
// 2008 N_a0 without k_sust 37.70 kN). N_cp = min(N_cb, N_a) (D.6.3.1 / 17.5.3.1) has no value: the proof
// must fail (eta +infinity) and say why, where taking the bond strength alone gave
// V_cp = 2 · 30.16 = 60.3 kN and a pass against 2 kN.
template <class Calculator, class Parameter, class GroupProof>
void ExpectPryoutWithoutBreakoutStrengthFails() {
  TAdhesiveCase<Calculator, Parameter> c;
  c.FAnchor.Fk_cr = 0.0;
  c.FForce->FVyiVy = 2.0;
  auto* group = c.Run().template GetNachweisByClass<GroupProof>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->FNachweisGefuehrt);
  EXPECT_TRUE(std::isinf(group->FEta) && group->FEta > 0);
  EXPECT_GT(group->FN_ag, 0.0);  // the bond strength is there; the breakout one is not
  bool said = false;
  const core::TDuebelPlausibilityList& messages = c.FResult.PlausibilityList();
  for (std::size_t i = 0; i < messages.Count(); ++i) {
    said = said || messages[i]->Text() == MissingCapacityMessage(group->ShortName());
  }
  EXPECT_TRUE(said);
}

TEST(AdhesivePryout, AMissingBreakoutStrengthFailsThePryoutProofInEveryEdition) {
  ExpectPryoutWithoutBreakoutStrengthFails<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08,
                                           TPryoutFailure_Group_Adhesive_ACI318_08>();
  ExpectPryoutWithoutBreakoutStrengthFails<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11,
                                           TPryoutFailure_Group_Adhesive_ACI318_11>();
  ExpectPryoutWithoutBreakoutStrengthFails<TCalcACI318_Adhesive_14, core::TCalcParameterACI318_14,
                                           TPryoutFailure_Group_Adhesive_ACI318_14>();
}

// A member edge 100 mm to the left of the anchor (the other sides open).
template <class Case>
void AddLeftEdgeAt100(Case& c) {
  core::TCalcParameterMember& member = c.FParameter.FGeometry.FMember;
  member.FPoints.NewPoint(-100, -10000);
  member.FPoints.NewPoint(10000, -10000);
  member.FPoints.NewPoint(10000, 10000);
  member.FPoints.NewPoint(-100, 10000);
  member.FEdges.New(0, 1, true);
  member.FEdges.New(1, 2, true);
  member.FEdges.New(2, 3, true);
  member.FEdges.New(3, 0, false);
}

// The influence area of bond takes the uncracked bond stress unreduced (D-21 / 17.4.5.1d: c_Na =
// 10 · d_a · √(τ_uncr / 1100 psi); 2008 D-16e with 1450 psi): neither k_sust nor α_N,seis shrinks it.
// One anchor 100 mm from an edge, κ = 1, τ_uncr = 15 N/mm², τ_cr = 10 N/mm², k_sust = 0.6, α_N,seis = 0.75.
//   2011/2014: s_Na = 20 · 12 · √(15 / 7.6) = 337.171 mm, c_Na = 168.585 mm
//     A_Na / A_Na0 = (100 + 168.585) / 337.171 = 0.796586; ψ_ed,Na = 0.7 + 0.3 · 100 / 168.585 = 0.877951
//     sustained (ordinary): N_ba = 0.6 · 1 · 10 · π · 12 · 100 / 1000 = 22.6195 kN; N_a = 15.8192 kN
//     seismic: N_ba = 1 · 0.75 · 10 · π · 12 · 100 / 1000 = 28.2743 kN; N_a = 19.7740 kN
//     (with k_sust in s_Na: 261.17 mm and a ratio of 0.8829, 10.8 % more bond area than there is)
//   2008: s_Na = min(20 · 12 · √(15 / 9.99740), 3 · 100) = 293.977 mm, c_Na = 146.989 mm (1450 psi exact)
//     A_Na / A_Na0 = 246.989 / 293.977 = 0.840163; ψ_ed,Na = 0.7 + 0.3 · 100 / 146.989 = 0.904098
//     ordinary: N_a0 = 10 · π · 12 · 100 / 1000 = 37.6991 kN; N_a = 28.6358 kN
// The installation factor κ reduces the bond strength, not τ_uncr of the influence area: with κ = 0.75
// s_Na and c_Na stay as above and N_a, proportional to κ through N_ba (N_a0), becomes 0.75 times the value.
template <class Calculator, class Parameter, class Ordinary, class Seismic>
void ExpectBondAreaFromTheUnreducedBondStress(double aS_Na, double aN_aOrdinary, double aN_aSeismic) {
  for (const double kappa : {1.0, 0.75})
    for (bool seismic : {false, true}) {
      TAdhesiveCase<Calculator, Parameter> c(seismic ? TLoadType::ltSeismic : TLoadType::ltNormal);
      AddLeftEdgeAt100(c);
      c.FParameter.FLoads.FSustainedLoad = !seismic;
      c.FAnchor.Fk_sust = 0.6;
      c.FAnchor.FAlpha_n_seis = 0.75;
      c.FAnchor.Fk_phi_bondstrength = kappa;
      core::TNachweisList& proofs = c.Run();
      const auto* bond = seismic
                             ? static_cast<const core::TCustomNachweis*>(proofs.GetNachweisByClass<Seismic>())
                             : proofs.GetNachweisByClass<Ordinary>();
      ASSERT_NE(bond, nullptr) << seismic;
      const auto& b = dynamic_cast<const TCustomBondStrengthFailure_ACI318&>(*bond);
      EXPECT_NEAR(b.Fs_Na, aS_Na, 1e-3) << seismic << " κ " << kappa;
      EXPECT_NEAR(b.Fc_Na, aS_Na / 2, 1e-3) << seismic << " κ " << kappa;
      EXPECT_NEAR(b.FN_a, kappa * (seismic ? aN_aSeismic : aN_aOrdinary), 1e-4) << seismic << " κ " << kappa;
    }
}

TEST(AdhesiveBondProofs, TheBondAreaTakesTheUnreducedUncrackedBondStressInEveryEdition) {
  ExpectBondAreaFromTheUnreducedBondStress<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11,
                                           TBondStrengthFailure_ACI318_11,
                                           TBondStrengthFailure_Seismic_ACI318_11>(337.171, 15.8192, 19.7740);
  ExpectBondAreaFromTheUnreducedBondStress<TCalcACI318_Adhesive_14, core::TCalcParameterACI318_14,
                                           TBondStrengthFailure_ACI318_14,
                                           TBondStrengthFailure_Seismic_ACI318_14>(337.171, 15.8192, 19.7740);
  // 2008 seismic: τ = 0.75 · 10, N_a0 = 28.2743 kN, N_a = 0.840163 · 0.904098 · 28.2743 = 21.4769 kN.
  ExpectBondAreaFromTheUnreducedBondStress<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08,
                                           TBondStrengthFailure_ACI318_08,
                                           TBondStrengthFailure_Seismic_ACI318_08>(293.977, 28.6358, 21.4769);
}

// N = 1000 kN passes at no depth: h_ef,max = 100 mm leaves 100 mm as the only (and deepest) depth tried.
// The result says that no depth was found instead of offering 100 mm as the design.
template <class Calculator, class Parameter>
void ExpectNoDepthFound() {
  TAdhesiveCase<Calculator, Parameter> c;
  c.FForce->FN = 1000.0;
  c.Run();
  EXPECT_EQ(c.FResult.FHefOptimiert.FValue, 100.0);
  bool said = false;
  const core::TDuebelPlausibilityList& messages = c.FResult.PlausibilityList();
  for (std::size_t i = 0; i < messages.Count(); ++i) {
    said =
        said || messages[i]->Text().rfind("No depth found: no embedment depth up to h_ef = 100 mm", 0) == 0;
  }
  EXPECT_TRUE(said);
}

TEST(AdhesiveSearch, NoPassingDepthSaysNoDepthFoundInEveryEdition) {
  ExpectNoDepthFound<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08>();
  ExpectNoDepthFound<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11>();
  ExpectNoDepthFound<TCalcACI318_Adhesive_14, core::TCalcParameterACI318_14>();
}

TEST(AdhesiveSteelShear, TheLeverArmProofBelongsOnlyToAnAnchorBentThroughAStandOff) {
  // The anchor-bending conditions of the mechanical calculators hold for adhesive anchors too: no
  // stand-off, no lever-arm proof; a stand-off without clamping brings it.
  for (auto bending :
       {catalogue::TDuebelBiegungType::dbtNone, catalogue::TDuebelBiegungType::dbtAbstandOhneKlemmung}) {
    TAdhesiveCase<TCalcACI318_Adhesive_14, core::TCalcParameterACI318_14> c;
    c.FParameter.FGeometry.FAnchorGroup.FDuebelBiegung = bending;
    c.FForce->FVyiVy = 2.0;
    auto* leverArm = c.Run().GetNachweisByClass<TSteelFailureLeverArmShear_ACI318_14>();
    EXPECT_EQ(leverArm != nullptr, bending != catalogue::TDuebelBiegungType::dbtNone);
  }
}

TEST(AdhesiveBondProofs, SeismicSustainedBondOf2011TakesTheSeismicBondStress) {
  // 318-11 D.4.1.2 with the seismic bond stress: τ = α_N,seis · τ_cr = 0.8 · 10 = 8 N/mm²;
  // N_ba = λ_a · k_sust · κ · τ · π · d · h_ef = 1 · 0.8 · 1 · 8 · π · 12 · 100 / 1000 = 24.1274 kN;
  // 0.55 · φ · N_ba = 0.55 · 0.65 · 24.1274 = 8.62555 kN against N_ua,s = 6 kN: 69.560 % (no ϕ_seis).
  TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c(TLoadType::ltSeismic);
  core::TNachweisList& proofs = c.Run();
  auto* sustained = proofs.GetNachweisByClass<TBondStrengthSustainedFailure_Seismic_ACI318_11>();
  ASSERT_NE(sustained, nullptr);
  EXPECT_EQ(sustained->FAlpha_N_seis, 0.8);
  EXPECT_EQ(sustained->FTau_BondStrength, 10.0);
  EXPECT_NEAR(sustained->FN_ba, 24.1274, 1e-4);
  EXPECT_NEAR(sustained->FCapacity, 8.62555, 1e-5);
  EXPECT_NEAR(sustained->FEta, 69.560, 1e-3);
  EXPECT_EQ(sustained->FN_ua, 6.0);
}

TEST(AdhesiveBondProofs, SeismicSustainedBondOf2008KeepsTheFullBondStress) {
  // 2008 applies no α_N,seis to the sustained check: N_a0 = κ · τ_cr · π · d · h_ef = 10 · π · 12 · 100
  // / 1000 = 37.6991 kN; 0.75 · 0.65 · 37.6991 = 18.3783 kN against the largest tension 10 kN: 54.412 %.
  TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08> c(TLoadType::ltSeismic);
  core::TNachweisList& proofs = c.Run();
  auto* sustained = proofs.GetNachweisByClass<TBondStrengthSustainedFailure_Seismic_ACI318_08>();
  ASSERT_NE(sustained, nullptr);
  EXPECT_EQ(sustained->FAlpha_N_seis, 0.0);
  EXPECT_NEAR(sustained->FN_a0, 37.6991, 1e-4);
  EXPECT_NEAR(sustained->FCapacity, 18.3783, 1e-4);
  EXPECT_NEAR(sustained->FEta, 54.412, 1e-3);
}

TEST(AdhesivePryout, ASingleAnchorProofEqualToTheGroupsIsRemoved) {
  // Opposite shears of 2 kN (so single anchors are checked). 400 mm apart the anchors lie in separate
  // pry-out groups (400 > 3 · h_ef = 300) and their bond squares (s_Na = 337.2 mm in 2011, 294.0 mm in
  // 2008) do not overlap: the governing group is one anchor with the same areas, factors and shear as
  // that anchor's own proof, so the single-anchor proof repeats it and goes. 50 mm apart the anchor's
  // share of the bond area is smaller than the group's: both proofs stay, with different utilisations.
  for (double spacing : {400.0, 50.0}) {
    TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c;
    c.FForce->FVyiVy = 2.0;
    c.AddAnchor(spacing)->FVyiVy = -2.0;
    core::TNachweisList& proofs = c.Run();
    auto* group = proofs.GetNachweisByClass<TPryoutFailure_Group_Adhesive_ACI318_11>();
    auto* anchor = proofs.GetNachweisByClass<TPryoutFailure_Anchor_Adhesive_ACI318_11>();
    ASSERT_NE(group, nullptr) << spacing;
    EXPECT_EQ(anchor == nullptr, spacing == 400.0) << spacing;
    if (anchor != nullptr) {
      EXPECT_NE(anchor->FEta, group->FEta);
    }
  }
  // 2008 and seismic 2014 remove their own kinds alike.
  TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08> c08;
  c08.FForce->FVyiVy = 2.0;
  c08.AddAnchor(400.0)->FVyiVy = -2.0;
  core::TNachweisList& proofs08 = c08.Run();
  EXPECT_NE(proofs08.GetNachweisByClass<TPryoutFailure_Group_Adhesive_ACI318_08>(), nullptr);
  EXPECT_EQ(proofs08.GetNachweisByClass<TPryoutFailure_Anchor_Adhesive_ACI318_08>(), nullptr);
  TAdhesiveCase<TCalcACI318_Adhesive_14, core::TCalcParameterACI318_14> c14(TLoadType::ltSeismic);
  c14.FForce->FVyiVy = 2.0;
  c14.AddAnchor(400.0)->FVyiVy = -2.0;
  core::TNachweisList& proofs14 = c14.Run();
  EXPECT_NE(proofs14.GetNachweisByClass<TPryoutFailure_Group_Adhesive_Seismic_ACI318_14>(), nullptr);
  EXPECT_EQ(proofs14.GetNachweisByClass<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14>(), nullptr);
}

TEST(AdhesiveBondProofs, SeismicBondOf2008TakesThreeQuartersWhateverTheStoredOption) {
  // 318-08 D.3.3.3 has no seismic tension options: stored as stNone, 2008 still takes 0.75 of bond;
  // 2011 follows the option and gives the ordinary bond proof.
  TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08> c08(TLoadType::ltSeismic);
  c08.FParameter.FLoads.FSeismicTensionType = catalogue::TACI_SeismicTensionType::stNone;
  auto* bond08 = c08.Run().GetNachweisByClass<TBondStrengthFailure_Seismic_ACI318_08>();
  ASSERT_NE(bond08, nullptr);
  EXPECT_EQ(bond08->Fphi_seismic, 0.75);
  TAdhesiveCase<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11> c11(TLoadType::ltSeismic);
  c11.FParameter.FLoads.FSeismicTensionType = catalogue::TACI_SeismicTensionType::stNone;
  core::TNachweisList& proofs11 = c11.Run();
  EXPECT_EQ(proofs11.GetNachweisByClass<TBondStrengthFailure_Seismic_ACI318_11>(), nullptr);
  EXPECT_NE(proofs11.GetNachweisByClass<TBondStrengthFailure_ACI318_11>(), nullptr);
}

TEST(AdhesiveUnits, A2008BondGroupGivesTheSameUtilisationInMillimetresAndInches) {
  // Two anchors 4 in = 101.6 mm apart, 5 kN = 1124.045 lbf each; d = 0.5 in = 12.7 mm, h_ef = 4 in =
  // 101.6 mm, τ_cr = 1000 psi = 6.894757 N/mm², τ_uncr = 1500 psi = 10.342136 N/mm². s_Na, the group
  // area and ψ_g,Na all depend on the 1450 psi of the critical spacing: converted exactly, both unit
  // systems give one utilisation (the rounded 9.88 N/mm² would not).
  constexpr double kPsi = 0.006894757293168361;
  constexpr double kLbf = 0.00444822161526;  // kN
  TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08> metric;
  metric.FAnchor.Fd = 12.7;
  metric.FAnchor.Fh_ef_min = 101.6;
  metric.FAnchor.Fh_ef_max = 101.6;
  metric.FAnchor.FTau_cr = 1000.0 * kPsi;
  metric.FAnchor.FTau_uncr = 1500.0 * kPsi;
  metric.FForce->FN = 5.0;
  metric.AddAnchor(101.6)->FN = 5.0;

  TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08> imperial;
  imperial.FParameter.FUnitSystem = catalogue::TUnitSystem::usImperial;
  imperial.FParameter.FGeometry.FMember.FThickness = 300.0 / 25.4;
  imperial.FParameter.FMaterial.FCompressiveStrength = {2500.0, foundation::TStressUnit::su_psi};
  imperial.FAnchor.Fd = 0.5;
  imperial.FAnchor.Fh_ef_min = 4.0;
  imperial.FAnchor.Fh_ef_max = 4.0;
  imperial.FAnchor.Fh_min = "hef+1,2";
  imperial.FAnchor.FTau_cr = 1000.0;
  imperial.FAnchor.FTau_uncr = 1500.0;
  imperial.FAnchor.FN_sa = 50.0 / kLbf;
  imperial.FAnchor.FV_sa = 30.0 / kLbf;
  // τ_max of ψ_g,Na takes k_c, which the SI edition rounds (17 → 7): give the imperial design the exact
  // equivalent of 7, k = 7 · √(psi in N/mm²) · 25.4^1.5 / (N per lbf) = 16.7279, to compare like with like.
  imperial.FAnchor.Fk_cr = 7.0 * std::sqrt(kPsi) * std::pow(25.4, 1.5) / 4.44822161526;
  imperial.FAnchor.Fk_ucr = 10.0 * std::sqrt(kPsi) * std::pow(25.4, 1.5) / 4.44822161526;
  imperial.FForce->FN = 5.0 / kLbf;
  imperial.AddAnchor(4.0)->FN = 5.0 / kLbf;

  auto* inMetric = metric.Run().GetNachweisByClass<TBondStrengthFailure_ACI318_08>();
  auto* inImperial = imperial.Run().GetNachweisByClass<TBondStrengthFailure_ACI318_08>();
  ASSERT_NE(inMetric, nullptr);
  ASSERT_NE(inImperial, nullptr);
  EXPECT_NEAR(inMetric->Fs_Na / 25.4, inImperial->Fs_Na, 1e-9);
  EXPECT_NEAR(inMetric->Fpsi_gNa, inImperial->Fpsi_gNa, 1e-7);  // f'c given to 8 digits in metric
  EXPECT_NEAR(inMetric->FEta, inImperial->FEta, 1e-6 * inImperial->FEta);
  // One group of two: s_Na = 20 · 0.5 · √(1500 / 1450) = 10.17095 in > 4 in.
  EXPECT_NEAR(inImperial->Fs_Na, 10.17095, 1e-5);
  EXPECT_EQ(inImperial->FMassgebendeDuebel, "1, 2");
}

namespace far_edges {

// The member rectangle of a case: the sides named by aFinite (bottom, right, top, left) lie aDistance
// beyond the outermost anchors at x = ±2 in, y = ±7 in; the others are open.
void SetMember(core::TCalcParameterMember& aMember, const std::array<bool, 4>& aFinite, double aDistance) {
  const double open = 10000.0;
  const double left = aFinite[3] ? -2.0 - aDistance : -open;
  const double right = aFinite[1] ? 2.0 + aDistance : open;
  const double bottom = aFinite[0] ? -7.0 - aDistance : -open;
  const double top = aFinite[2] ? 7.0 + aDistance : open;
  aMember.FPoints.NewPoint(left, bottom);
  aMember.FPoints.NewPoint(right, bottom);
  aMember.FPoints.NewPoint(right, top);
  aMember.FPoints.NewPoint(left, top);
  for (int i = 0; i < 4; ++i) aMember.FEdges.New(i, (i + 1) % 4, !aFinite[static_cast<std::size_t>(i)]);
}

using TCase08 = TAdhesiveCase<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08>;

// Four bonded anchors at (±2, ±7) in, 7.5 kip each, cracked concrete f'c = 2500 psi, h = 12 in.
void MakeGroup(TCase08& aCase) {
  aCase.FParameter.FUnitSystem = catalogue::TUnitSystem::usImperial;
  aCase.FParameter.FGeometry.FMember.FThickness = 12.0;
  aCase.FParameter.FMaterial.FCompressiveStrength = {2500.0, foundation::TStressUnit::su_psi};
  aCase.FParameter.FLoads.FSustainedLoad = false;
  aCase.FParameter.FLoads.FACI_SeismicCategory = catalogue::TACI_SeismicCategory::scA;
  core::TCalcDuebelACI318_Adhesive& anchor = aCase.FAnchor;
  anchor.Fd = 0.625;
  anchor.Fh_ef_min = 5.0;
  anchor.Fh_ef_max = 5.0;
  anchor.Fh_min = "hef+1,25";
  anchor.FTau_cr = 500.0;
  anchor.FTau_uncr = 2000.0;
  anchor.Fk_cr = 17.0;
  anchor.Fk_ucr = 24.0;
  anchor.FN_sa = 30000.0;
  anchor.FV_sa = 18000.0;
  aCase.FForce->Fx = -2.0;
  aCase.FForce->Fy = -7.0;
  aCase.FForce->FN = 7500.0;
  aCase.FForce->FN_sus = 0.0;
  for (const auto& [x, y] : {std::pair{2.0, -7.0}, {2.0, 7.0}, {-2.0, 7.0}}) {
    core::TSchnittkraft* added = aCase.AddAnchor(x);
    added->Fy = y;
    added->FN = 7500.0;
  }
}

}  // namespace far_edges

// The 2008 bond group factor (D.5.5 of the 2008 bonded-anchor rules), by hand for h_ef = 5 in:
//   τ_k,max = k_cr √(h_ef f'c) / (π d) = 17 √(5 · 2500) / (π · 0.625) = 967.997 psi
//   ψ_g,Na0 = √n − (√n − 1)(τ_k,cr / τ_k,max)^1.5 = 2 − (500 / 967.997)^1.5 = 1.628769
//   s_cr,Na = min(20 d √(τ_k,uncr / 1450), 3 h_ef) = min(12.5 √(2000 / 1450), 15) = 14.680505 in
//   s = the largest spacing of the group below s_cr,Na: the 14 in side of the rectangle
//   ψ_g,Na = ψ_g,Na0 + (s / s_cr,Na)^0.5 (1 − ψ_g,Na0) = 1.628769 − 0.976545 · 0.628769 = 1.014746
// Edges 40 in away lie beyond every influence area (c_Na = 7.34 in, 1.5 h_ef = 7.5 in): whichever of them
// the member has, the factor is that of the free group, and moving them to 80 in changes no proof. The
// spacing of a narrow member took the 4 in side when three edges were finite and the fourth open in y,
// ψ_g,Na = 1.628769 − (4 / 14.680505)^0.5 · 0.628769 = 1.300560, a bond strength 28 % too high.
TEST(AdhesiveBondProofs, The2008GroupFactorIsTheSameWhateverFarEdgesTheMemberHas) {
  std::map<int, std::vector<double>> etaAt40;
  for (const double distance : {40.0, 80.0}) {
    for (int mask = 0; mask < 16; ++mask) {
      SCOPED_TRACE(::testing::Message() << "edges " << mask << " at " << distance << " in");
      far_edges::TCase08 c;
      far_edges::MakeGroup(c);
      const std::array<bool, 4> finite{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0};
      far_edges::SetMember(c.FParameter.FGeometry.FMember, finite, distance);
      core::TNachweisList& proofs = c.Run();
      auto* bond = proofs.GetNachweisByClass<TBondStrengthFailure_ACI318_08>();
      ASSERT_NE(bond, nullptr);
      EXPECT_NEAR(bond->Fs_Na, 14.680505, 1e-6);
      EXPECT_NEAR(bond->Fpsi_gNa, 1.014746, 1e-6);
      std::vector<double> etas;
      for (const auto& proof : proofs) etas.push_back(proof->FEta);
      if (distance == 40.0) {
        etaAt40[mask] = etas;
      } else {
        EXPECT_EQ(etas, etaAt40[mask]);
      }
    }
  }
}

// Bonded anchors in one row along y at 4 in, with the values of the group above (d = 0.625 in,
// h_ef = 5 in, τ_k,cr = 500 psi, τ_k,uncr = 2000 psi, k_cr = 17, f'c = 2500 psi), 7.5 kip each:
//   τ_k,max = 967.997 psi, (τ_k,cr / τ_k,max)^1.5 = 0.371231, s_cr,Na = 14.680505 in,
//   √(4 / 14.680505) = 0.521987
//   three anchors: ψ_g,Na0 = √3 − (√3 − 1) · 0.371231 = 1.460291,
//                  ψ_g,Na = 1.460291 − 0.521987 · 0.460291 = 1.220025
//   two anchors:   ψ_g,Na0 = √2 − (√2 − 1) · 0.371231 = 1.260445,
//                  ψ_g,Na = 1.260445 − 0.521987 · 0.260445 = 1.124496
// The hull of anchors in one line is its two ends: its "edges" of 8 in skipped the middle anchor. With
// s_cr,Na above 8 in the spacing was 8 in, ψ_g,Na = 1.460291 − √(8 / 14.680505) · 0.460291 = 1.120504;
// with s_cr,Na below 8 in it was 0, ψ_g,Na = 1.
TEST(AdhesiveBondProofs, The2008GroupFactorOfAnchorsInOneRowTakesTheSpacingOfNeighbours) {
  for (const TLoadType type : {TLoadType::ltNormal, TLoadType::ltSeismic}) {
    for (const auto& [count, expected] : {std::pair{3, 1.220025}, {2, 1.124496}}) {
      SCOPED_TRACE(::testing::Message()
                   << count << " anchors, " << (type == TLoadType::ltNormal ? "ordinary" : "SDC D"));
      far_edges::TCase08 c(type);
      far_edges::MakeGroup(c);
      c.FParameter.FLoads.FACI_SeismicCategory = type == TLoadType::ltNormal
                                                     ? catalogue::TACI_SeismicCategory::scA
                                                     : catalogue::TACI_SeismicCategory::scD;
      auto& forces = *c.FCombination->FLastfallResultList[0]->SchnittkraftList()[0];
      while (forces.Count() > static_cast<std::size_t>(count)) forces.Delete(forces.Count() - 1);
      for (std::size_t i = 0; i < forces.Count(); ++i) {
        forces[i]->Fx = 0.0;
        forces[i]->Fy = 4.0 * static_cast<double>(i);
      }
      core::TNachweisList& proofs = c.Run();
      const core::TCustomNachweis* found = nullptr;
      for (const auto& proof : proofs)
        if (dynamic_cast<const TBondStrengthFailure_ACI318_08*>(proof.get()) != nullptr) found = proof.get();
      const auto* bond = dynamic_cast<const TBondStrengthFailure_ACI318_08*>(found);
      ASSERT_NE(bond, nullptr);
      EXPECT_NEAR(bond->Fs_Na, 14.680505, 1e-6);
      EXPECT_NEAR(bond->Fpsi_gNa, expected, 1e-6);
    }
  }
}

// Two bonded anchors 100 mm apart (the bench's anchor, h_ef = 100 mm, cones of 300 mm overlapping), the
// second with 2 kN along x, the first with none or with 5 N either way along x or y: the first anchor's
// share moves the governing pry-out by about what it adds, by no more than 4 · 0.005 / 2 of it, in every
// edition and in SDC D. The single-anchor proof that a neighbour's first shear in the other direction
// cut at the mid-line jumped by a third (A_Nc 300 · 350 against 300 · 300 of the cone alone).
template <class Calculator, class Parameter>
double GoverningAdhesivePryout(TLoadType aLoadType, double aVy, double aVz) {
  TAdhesiveCase<Calculator, Parameter> c(aLoadType);
  c.FForce->FN = 0.0;
  c.FForce->FN_sus = 0.0;
  c.FForce->FVyiVy = aVy;
  c.FForce->FVziVz = aVz;
  c.AddAnchor(100.0)->FVyiVy = 2.0;
  double eta = 0;
  for (const auto& proof : c.Run())
    if (proof->NachweisGefuehrt() && dynamic_cast<const TCustomPryoutFailure_ACI318*>(proof.get()) != nullptr)
      eta = std::max(eta, proof->FEta);
  return eta;
}

template <class Calculator, class Parameter>
void ExpectAdhesivePryoutMovesWithTheLoad() {
  for (const TLoadType type : {TLoadType::ltNormal, TLoadType::ltSeismic}) {
    SCOPED_TRACE(type == TLoadType::ltNormal ? "ordinary" : "SDC D");
    const double none = GoverningAdhesivePryout<Calculator, Parameter>(type, 0, 0);
    ASSERT_GT(none, 0);
    for (const auto& [vy, vz] :
         std::vector<std::pair<double, double>>{{0.005, 0}, {-0.005, 0}, {0, 0.005}, {0, -0.005}}) {
      SCOPED_TRACE(::testing::Message() << "first anchor (" << vy << ", " << vz << ") kN");
      EXPECT_LE(std::fabs(GoverningAdhesivePryout<Calculator, Parameter>(type, vy, vz) - none),
                4.0 * 0.005 / 2.0 * none);
    }
  }
}

TEST(AdhesivePryout, ANeighboursFirstShareMovesThePryoutByAboutWhatItAddsInEveryEdition) {
  ExpectAdhesivePryoutMovesWithTheLoad<TCalcACI318_Adhesive_08, core::TCalcParameterACI318_08>();
  ExpectAdhesivePryoutMovesWithTheLoad<TCalcACI318_Adhesive_11, core::TCalcParameterACI318_11>();
  ExpectAdhesivePryoutMovesWithTheLoad<TCalcACI318_Adhesive_14, core::TCalcParameterACI318_14>();
}

}  // namespace
}  // namespace calc_aci318
