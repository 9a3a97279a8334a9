// One position designed through the library's entry in inch-pound units and in SI units with equivalent
// catalogue values: every utilisation agrees except by the SI constants ACI 318M prints rounded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calc_aci318/tests/worked_examples_fixture.h"

namespace calc_aci318::test {
namespace {

using catalogue::TUnitSystem;

constexpr double cMillimetresPerInch = 25.4;
constexpr double cNewtonPerLbf = 4.4482216152605;
constexpr double cNmm2PerPsi = cNewtonPerLbf / (cMillimetresPerInch * cMillimetresPerInch);
constexpr double cKiloNewtonPerLbf = cNewtonPerLbf / 1000;

// Two 1/2 in expansion anchors 6 in apart, 4 in from the member's bottom edge, h_ef = 4 in, member 12 in
// thick, cracked f'c = 4000 psi; each anchor takes 1,000 lb tension and 800 lb shear towards the edge.
// Metric: every length × 25.4 mm/in, force × 4.4482216152605 N/lbf (kN in the documents), stress ×
// 6.894757 (N/mm²)/psi; the catalogue's metric record carries k_cr = 7 in place of 17.
TEntryAnswer DesignPair(TUnitSystem aUnits) {
  const bool metric = aUnits == TUnitSystem::usMetric;
  const double length = metric ? cMillimetresPerInch : 1;
  const double force = metric ? cKiloNewtonPerLbf : 1;
  auto parameters = MakeParameter<core::TCalcParameterACI318_11>({.Left = -1000 * length,
                                                                  .Bottom = -4 * length,
                                                                  .Right = 1000 * length,
                                                                  .Top = 1000 * length,
                                                                  .BottomFinite = true},
                                                                 12 * length, aUnits);
  parameters->FMaterial.FCracked = true;
  parameters->FMaterial.FCompressiveStrength =
      metric ? foundation::TStressValueRecord{4000 * cNmm2PerPsi, foundation::TStressUnit::su_N_mm2}
             : foundation::TStressValueRecord{4000, foundation::TStressUnit::su_psi};
  core::TCalcDuebelACI318_Mechanic anchor;
  anchor.Fh_ef = 4 * length;
  anchor.Fd = 0.5 * length;
  anchor.Fd_bit = 0.5 * length;
  anchor.Fk_cr = metric ? 7 : 17;
  anchor.Fk_ucr = metric ? 10 : 24;
  anchor.FN_sa = 12100 * force;
  anchor.FV_sa = 7000 * force;
  anchor.FN_p_cr = 5000 * force;
  anchor.FN_p_uncr = 6000 * force;
  anchor.Fn_cr = 0.5;
  anchor.Fn_uncr = 0.5;
  anchor.Fccr = 8 * length;
  anchor.Fk_cp = metric ? "if(hef<63,5;1;2)" : "if(hef<2,5;1;2)";  // the catalogue's
  anchor.Fh_min = "1,5*hef";
  anchor.FIsPostInstalledAnchor = true;
  std::vector<TExampleAnchor> anchors = {{0, 0, 1000 * force, 0, 0, -800 * force},
                                         {6 * length, 0, 1000 * force, 0, 0, -800 * force}};
  const TExampleEdgeShear edge{.Edge = 0,
                               .c = {4 * length, 4 * length},
                               .u = {1000 * length, 1006 * length},
                               .Vsenk = {800 * force, 800 * force}};
  return CallEntry("CalcACI318_11_Mech", parameters->ToJson(), core::CalcDocumentToJson(anchor),
                   ExampleResult(anchors, catalogue::TLoadType::ltNormal, &edge));
}

TEST(MetricImperialPair, UtilisationsAgreeExceptByTheRoundedSIConstants) {
  const TEntryAnswer imperial = DesignPair(TUnitSystem::usImperial);
  const TEntryAnswer metric = DesignPair(TUnitSystem::usMetric);
  ASSERT_EQ(imperial.Answer, 0) << imperial.Message;
  ASSERT_EQ(metric.Answer, 0) << metric.Message;
  // The SI constant that matches an inch-pound one exactly: k·lbf·√(psi per N/mm²)/in^p with p the
  // power of length the formula leaves over.
  const double sqrtPsiPerNmm2 = std::sqrt(1 / cNmm2PerPsi);  // 12.0432
  // N_b = k_c √f'c h_ef^1.5: 17 → 17 × 4.44822 × 12.0432 / 25.4^1.5 = 7.1142, 318M prints 7.
  const double breakout = 17 * cNewtonPerLbf * sqrtPsiPerNmm2 / std::pow(cMillimetresPerInch, 1.5) / 7;
  // V_b = 7 (l_e/d_a)^0.2 √d_a √f'c c_a1^1.5: 7 → 7 × 4.44822 × 12.0432 / 25.4² = 0.58124, 318M prints 0.6.
  const double edge = 7 * cNewtonPerLbf * sqrtPsiPerNmm2 / (cMillimetresPerInch * cMillimetresPerInch) / 0.6;
  struct TPair {
    const char* Class;
    double MetricOverImperial;  // of the utilisation
  };
  const TPair pairs[] = {
      {"TSteelFailureTension_ACI318_11", 1},
      {"TPulloutFailureTension_ACI318_11", 1},  // (f'c/2500 psi)^n with 2500 psi converted exactly
      {"TSteelFailureShear_ACI318_11", 1},
      {"TConcreteBreakoutTension_ACI318_11", breakout},         // 1.01631: the metric k_c is 1.6 % low
      {"TPryoutFailure_Group_Mechanical_ACI318_11", breakout},  // k_cp N_cbg
      {"TConcreteEdgeFailure_ACI318_11", edge},                 // 0.96874: the metric 0.6 is 3.2 % high
  };
  for (const TPair& p : pairs) {
    const core::TCustomNachweis* inInches = ExampleProof(*imperial.Result, p.Class);
    const core::TCustomNachweis* inMillimetres = ExampleProof(*metric.Result, p.Class);
    ASSERT_NE(inInches, nullptr) << p.Class;
    ASSERT_NE(inMillimetres, nullptr) << p.Class;
    EXPECT_GT(inInches->eta(), 0) << p.Class;
    EXPECT_NEAR(inMillimetres->eta() / inInches->eta(), p.MetricOverImperial, 1e-9) << p.Class;
  }
}

// A 1/2 in adhesive anchor 2 in from an edge, 2008 bond model, embedment fixed at 4.5 in, cracked
// f'c = 2500 psi, τ_cr = 1000 psi, τ_uncr = 2000 psi, 2,000 lb tension (1,000 lb sustained); the same in SI.
TEntryAnswer DesignAdhesiveNearAnEdge(TUnitSystem aUnits) {
  const bool metric = aUnits == TUnitSystem::usMetric;
  const double length = metric ? cMillimetresPerInch : 1;
  const double force = metric ? cKiloNewtonPerLbf : 1;
  const double stress = metric ? cNmm2PerPsi : 1;
  auto parameters = MakeParameter<core::TCalcParameterACI318_08>({.Left = -1000 * length,
                                                                  .Bottom = -2 * length,
                                                                  .Right = 1000 * length,
                                                                  .Top = 1000 * length,
                                                                  .BottomFinite = true},
                                                                 12 * length, aUnits);
  parameters->FMaterial.FCracked = true;
  parameters->FMaterial.FCompressiveStrength = {
      2500 * stress, metric ? foundation::TStressUnit::su_N_mm2 : foundation::TStressUnit::su_psi};
  parameters->FLoads.FSustainedLoad = true;
  parameters->FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
  parameters->FGeometry.FAnchorGroup.FHefNutzerdefiniert = 4.5 * length;
  core::TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd = 0.5 * length;
  anchor.Fd_bit = 0.5625 * length;
  anchor.Fk_cr = metric ? 7 : 17;
  anchor.Fk_ucr = metric ? 10 : 24;
  anchor.FN_sa = 12100 * force;
  anchor.FV_sa = 7000 * force;
  anchor.Fk_cp = metric ? "if(hef<63,5;1;2)" : "if(hef<2,5;1;2)";
  anchor.Fh_min = metric ? "hef+31,75" : "hef+1,25";
  anchor.FIsPostInstalledAnchor = true;
  anchor.FTau_cr = 1000 * stress;
  anchor.FTau_uncr = 2000 * stress;
  anchor.Fk_phi_bondstrength = 1;
  anchor.Fk_sust = 1;
  anchor.FConditionPhi = 0.65;
  anchor.Fh_ef_min = 2.375 * length;
  anchor.Fh_ef_max = 10 * length;
  return CallEntry("CalcACI318_08_Chem", parameters->ToJson(), core::CalcDocumentToJson(anchor),
                   ExampleResult({{0, 0, 2000 * force, 1000 * force}}));
}

TEST(MetricImperialPair, The2008BondModelNearAnEdgeAgreesExactly) {
  // s_cr,Na = 20 d √(τ_uncr/1450 psi) = 11.744 in sets A_Na and ψ_ed,Na here (c = 2 in < c_cr,Na), so the
  // bond utilisations agree only with 1450 psi converted exactly (9.9974 N/mm², not 9.88); breakout
  // differs by the rounded k_c as above.
  const TEntryAnswer imperial = DesignAdhesiveNearAnEdge(TUnitSystem::usImperial);
  const TEntryAnswer metric = DesignAdhesiveNearAnEdge(TUnitSystem::usMetric);
  ASSERT_EQ(imperial.Answer, 0) << imperial.Message;
  ASSERT_EQ(metric.Answer, 0) << metric.Message;
  const double breakout =
      17 * cNewtonPerLbf * std::sqrt(1 / cNmm2PerPsi) / std::pow(cMillimetresPerInch, 1.5) / 7;
  const std::pair<const char*, double> pairs[] = {
      {"TSteelFailureTension_ACI318_08", 1},
      {"TBondStrengthFailure_ACI318_08", 1},
      {"TBondStrengthSustainedFailure_ACI318_08", 1},
      {"TConcreteBreakoutTension_ACI318_08", breakout},
  };
  for (const auto& [name, ratio] : pairs) {
    const core::TCustomNachweis* inInches = ExampleProof(*imperial.Result, name);
    const core::TCustomNachweis* inMillimetres = ExampleProof(*metric.Result, name);
    ASSERT_NE(inInches, nullptr) << name;
    ASSERT_NE(inMillimetres, nullptr) << name;
    EXPECT_GT(inInches->eta(), 0) << name;
    EXPECT_NEAR(inMillimetres->eta() / inInches->eta(), ratio, 1e-9) << name;
  }
}

}  // namespace
}  // namespace calc_aci318::test
