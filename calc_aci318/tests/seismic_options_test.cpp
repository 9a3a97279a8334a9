// The seismic design options that change the load or waive the seismic requirements, through whole
// calculator calls of every edition: the overstrength factor Ω0 of tension option (d) and shear option
// (c), and the combination whose earthquake share of the tension is below 20 %.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_adhesive.h"
#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "calc_aci318/tests/tension_shear_fixture.h"

namespace calc_aci318::test {
namespace {

using catalogue::TACI_SeismicShearType;
using catalogue::TACI_SeismicTensionType;

// One anchor far from every edge with N = 4 kN and V = 2 kN in one seismic combination (category D),
// metric: h_ef = 100 mm, k_cr = 7, f'c = 25 N/mm², cracked, N_sa = 50 kN, V_sa = 30 kN, V_eq = 20 kN,
// Cat. 1 (φ = 0.65 breakout, 0.75 steel tension, 0.65 steel shear).
template <class Calculator, class Parameter>
struct TSeismicCase {
  std::unique_ptr<Parameter> FParameter = MakeParameter<Parameter>({});
  core::TCalcDuebelACI318_Mechanic FAnchor;
  core::TDuebelResult FResult;
  core::TLastKombination* FCombination = nullptr;

  TSeismicCase(TACI_SeismicTensionType aTension, TACI_SeismicShearType aShear, bool aBelow20Percent) {
    FParameter->FMaterial.FCompressiveStrength = {25.0, foundation::TStressUnit::su_N_mm2};
    FParameter->FLoads.SetACI_SeismicCategory(catalogue::TACI_SeismicCategory::scD);
    FParameter->FLoads.SetSeismicTensionType(aTension);
    FParameter->FLoads.SetSeismicShearType(aShear);
    FParameter->FLoads.SetOmega(2.5);
    FAnchor.SetIsPostInstalledAnchor(true);
    FAnchor.Seth_ef(100);
    FAnchor.Setk_cr(7);
    FAnchor.SetN_sa(50);
    FAnchor.SetV_sa(30);
    FAnchor.SetV_eq(20);
    FCombination = FResult.LastKombinationen().template Emplace<core::TLastKombination>();
    FCombination->FLoadType = catalogue::TLoadType::ltSeismic;
    FCombination->FLastanteilKleiner20Prozent = aBelow20Percent;
    auto* forces =
        FCombination->FLastfallResultList[0]->SchnittkraftList().template Emplace<core::TSchnittkraefte>();
    AddAnchors(*forces, {{0, 0, 4, 2, 0}});
  }
  core::TNachweisList& Run() {
    Calculator calculator;
    calculator.Calc(*FParameter, FAnchor, FResult);
    return FCombination->FLastfallResultList[0]->Nachweise();
  }
  bool SaysOmega() const {
    for (std::size_t i = 0; i < FResult.PlausibilityList().Count(); ++i)
      if (FResult.PlausibilityList()[i]->Text().find("Ω0 = 2.5") != std::string::npos) return true;
    return false;
  }
};

// Option (d) of tension and (c) of shear design for the load with E amplified by Ω0; the documents
// carry no earthquake share apart, so the whole combination is amplified: N_ua = 2.5 · 4 = 10 kN,
// V_ua = 2.5 · 2 = 5 kN. The strengths stay: seismic breakout 0.75 · 0.65 · 35 = 17.0625 kN (N_b = 7 ·
// √25 · 100^1.5 = 35 kN). Options (b) and (b) keep N_ua = 4 kN and V_ua = 2 kN and say nothing of Ω0.
template <class Calculator, class Parameter>
void ExpectOverstrengthOptionsAmplifyTheLoad() {
  for (bool omegaOptions : {false, true}) {
    TSeismicCase<Calculator, Parameter> c(
        omegaOptions ? TACI_SeismicTensionType::stD : TACI_SeismicTensionType::stb,
        omegaOptions ? TACI_SeismicShearType::ssC : TACI_SeismicShearType::ssb, false);
    core::TNachweisList& proofs = c.Run();
    auto* breakout = proofs.GetNachweisByClass<TConcreteBreakout_Seismic_ACI318>();
    auto* steel = proofs.GetNachweisByClass<TSteelFailureSeismicTension_ACI318>();
    auto* shear = proofs.GetNachweisByClass<TSteelFailureShear_ACI318>();
    ASSERT_NE(breakout, nullptr);
    ASSERT_NE(steel, nullptr);
    ASSERT_NE(shear, nullptr);
    EXPECT_DOUBLE_EQ(breakout->FN_ua, omegaOptions ? 10.0 : 4.0);
    EXPECT_NEAR(breakout->Capacity(), 17.0625, 1e-9);
    EXPECT_DOUBLE_EQ(steel->FN_ua, omegaOptions ? 10.0 : 4.0);
    EXPECT_DOUBLE_EQ(shear->FV_ua, omegaOptions ? 5.0 : 2.0);
    EXPECT_EQ(c.SaysOmega(), omegaOptions);
  }
}

TEST(SeismicOptions, TheOverstrengthOptionsAmplifyTheWholeSeismicLoad) {
  ExpectOverstrengthOptionsAmplifyTheLoad<TCalcACI318_Mechanical_11, core::TCalcParameterACI318_11>();
  ExpectOverstrengthOptionsAmplifyTheLoad<TCalcACI318_Mechanical_14, core::TCalcParameterACI318_14>();
}

// 318-11 D.3.3.4.1 / 318-14 17.2.3.4.1: an earthquake share of the tension of at most 20 % lets the anchor
// be designed by the ordinary tension provisions: breakout φ · N_cb = 0.65 · 35 = 22.75 kN, no seismic
// proof (before, the flag was never read: 17.0625 kN). 318-08 has no such waiver: D.3.3.3 takes
// 0.75 · φ · N_cb = 17.0625 kN for every seismic combination.
template <class Calculator, class Parameter>
void ExpectBelow20PercentWaiver(bool aWaived) {
  TSeismicCase<Calculator, Parameter> c(TACI_SeismicTensionType::stb, TACI_SeismicShearType::ssb, true);
  core::TNachweisList& proofs = c.Run();
  auto* breakout = proofs.GetNachweisByClass<TConcreteBreakout_ACI318>();
  ASSERT_NE(breakout, nullptr);
  EXPECT_EQ(dynamic_cast<TConcreteBreakout_Seismic_ACI318*>(breakout) == nullptr, aWaived);
  EXPECT_NEAR(breakout->Capacity(), aWaived ? 22.75 : 17.0625, 1e-9);
}

TEST(SeismicOptions, AnEarthquakeShareBelowTwentyPercentWaivesTheSeismicTensionRulesFrom2011) {
  ExpectBelow20PercentWaiver<TCalcACI318_Mechanical_08, core::TCalcParameterACI318_08>(false);
  ExpectBelow20PercentWaiver<TCalcACI318_Mechanical_11, core::TCalcParameterACI318_11>(true);
  ExpectBelow20PercentWaiver<TCalcACI318_Mechanical_14, core::TCalcParameterACI318_14>(true);
}

// Shear option (c) amplifies the shear the edge proof sees as well: one anchor 100 mm from the bottom edge
// with 5 kN towards it gives the seismic edge proof V_ua = 2.5 · 5 = 12.5 kN (option (b): 5 kN).
TEST(SeismicOptions, TheShearOverstrengthOptionReachesTheEdgeProof) {
  for (bool omegaOption : {false, true}) {
    TMemberSides sides;
    sides.Bottom = -100;
    sides.BottomFinite = true;
    TCalcBench<TCalcACI318_Mechanical_14, core::TCalcParameterACI318_14> bench(sides);
    bench.FParameter->FLoads.SetACI_SeismicCategory(catalogue::TACI_SeismicCategory::scD);
    bench.FParameter->FLoads.SetSeismicShearType(omegaOption ? TACI_SeismicShearType::ssC
                                                             : TACI_SeismicShearType::ssb);
    bench.FParameter->FLoads.SetOmega(2.5);
    bench.FAnchor.Setd(12);
    bench.FAnchor.Seth_ef(100);
    auto forces = EdgeForces(0, {{0, 0, 0, 0, -5, 100, 10000, 5, 0}});
    bench.Calc().CalcLoadCombination(*forces, catalogue::TLoadType::ltSeismic, false);
    auto* edge = bench.FProofs.GetNachweisByClass<TCustomConcreteEdgeFailure_ACI318>();
    ASSERT_NE(edge, nullptr);
    EXPECT_DOUBLE_EQ(edge->FV_ua, omegaOption ? 12.5 : 5.0);
  }
}

// The adhesive calculators read the same options. One bonded anchor (d_a = 12 mm, τ_cr = 10 N/mm², κ = 1,
// α_N,seis = 1, h_ef = 100 mm, cracked, far from edges), N = 4 kN in a seismic combination of 2014:
//   option (d), Ω0 = 2.5: the seismic bond proof takes N_ua = 10 kN;
//   earthquake share below 20 %: the ordinary bond proof, N_ba = 10 · π · 12 · 100 / 1000 = 37.699 kN,
//   φ · N_ba = 0.65 · 37.699 = 24.504 kN (no 0.75).
void AdhesiveSeismicRun(TACI_SeismicTensionType aTension, bool aBelow20Percent,
                        core::TDuebelResult& aResult) {
  core::TCalcParameterACI318_14 parameter;
  parameter.FUnitSystem = catalogue::TUnitSystem::usMetric;
  parameter.FGeometry.FMember.FThickness = 300.0;
  parameter.FMaterial.FCompressiveStrength = {17.236893, foundation::TStressUnit::su_N_mm2};
  parameter.FLoads.SetACI_SeismicCategory(catalogue::TACI_SeismicCategory::scD);
  parameter.FLoads.SetSeismicTensionType(aTension);
  parameter.FLoads.SetOmega(2.5);
  core::TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd = 12.0;
  anchor.Fh_ef_min = 100.0;
  anchor.Fh_ef_max = 101.0;
  anchor.Fh_min = "hef+30";
  anchor.FTau_cr = 10.0;
  anchor.FTau_uncr = 15.0;
  anchor.Fk_phi_bondstrength = 1.0;
  anchor.Fk_sust = 1.0;
  anchor.FConditionPhi = 0.65;
  anchor.FAlpha_n_seis = 1.0;
  anchor.Fk_cr = 7.0;
  anchor.FN_sa = 50.0;
  anchor.FIsPostInstalledAnchor = true;
  auto* combination = aResult.LastKombinationen().Emplace<core::TLastKombination>();
  combination->FGrenzZustand = catalogue::TGrenzZustandType::gzTragfaehigkeit;
  combination->FLoadType = catalogue::TLoadType::ltSeismic;
  combination->FLastanteilKleiner20Prozent = aBelow20Percent;
  auto* forces = combination->FLastfallResultList[0]->SchnittkraftList().Emplace<core::TSchnittkraefte>();
  AddAnchors(*forces, {{0, 0, 4}});
  TCalcACI318_Adhesive_14 calculator;
  calculator.Calc(parameter, anchor, aResult);
}

TEST(SeismicOptions, TheAdhesiveCalculatorsReadTheOverstrengthAndTheShareBelowTwentyPercent) {
  core::TDuebelResult amplified;
  AdhesiveSeismicRun(TACI_SeismicTensionType::stD, false, amplified);
  auto* seismicBond = amplified.LastKombinationen()[0]
                          ->FLastfallResultList[0]
                          ->Nachweise()
                          .GetNachweisByClass<TBondStrengthFailure_Seismic_ACI318_14>();
  ASSERT_NE(seismicBond, nullptr);
  EXPECT_DOUBLE_EQ(seismicBond->FN_ua, 10.0);
  core::TDuebelResult waived;
  AdhesiveSeismicRun(TACI_SeismicTensionType::stb, true, waived);
  const core::TNachweisList& proofs = waived.LastKombinationen()[0]->FLastfallResultList[0]->Nachweise();
  EXPECT_EQ(proofs.GetNachweisByClass<TBondStrengthFailure_Seismic_ACI318_14>(), nullptr);
  auto* bond = proofs.GetNachweisByClass<TBondStrengthFailure_ACI318_14>();
  ASSERT_NE(bond, nullptr);
  EXPECT_NEAR(bond->FCapacity, 24.5044, 1e-4);
}

}  // namespace
}  // namespace calc_aci318::test
