// A proof that fails for want of a design strength says so in the anchor result's plausibility list,
// once per proof symbol, from the mechanical and the adhesive calculators; the adhesive depth search
// leaves no message of a depth it passed through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_adhesive.h"
#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/tests/adhesive_bench.h"
#include "calc_aci318/tests/grouping_test_fixture.h"
#include "core/calc/calc_result.h"

namespace calc_aci318 {
namespace {

using catalogue::TLoadType;

std::size_t CountText(const core::TDuebelPlausibilityList& aList, const std::string& aText) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < aList.Count(); ++i) {
    if (aList[i]->Text() == aText) ++count;
  }
  return count;
}

// Every proof of the result with eta +infinity and no positive capacity (the missing strengths), the
// interaction proofs aside.
std::vector<const core::TCustomNachweis*> FailedForWantOfStrength(const core::TDuebelResult& aResult) {
  std::vector<const core::TCustomNachweis*> failed;
  for (const auto& combination : aResult.LastKombinationen()) {
    for (const auto& loadCase : combination->LastfallResultList()) {
      for (const auto& proof : loadCase->Nachweise()) {
        const bool interaction =
            dynamic_cast<const core::TCustomNachweisInteraktion*>(proof.get()) != nullptr;
        if (!interaction && std::isinf(proof->eta()) && !(proof->Capacity() > 0))
          failed.push_back(proof.get());
      }
    }
  }
  return failed;
}

TEST(MissingCapacity, AMechanicalProofWithoutStrengthIsReportedOncePerSymbol) {
  // One anchor with N = 10 kN and V = 5 kN in two combinations; the catalogue gives neither N_sa nor
  // V_sa, so steel in tension (β_N,s) and in shear (β_V,s) fail with eta +infinity in both combinations,
  // and so does the interaction β_NV through them. Each steel symbol is said once; the interaction,
  // which has no strength of its own, is not. Pull-out without N_p does not govern (not performed);
  // breakout (k_cr = 7, h_ef = 100 mm) and pry-out (k_cp = 2) have their strengths.
  auto parameter = test::MakeParameter(test::TMemberSides{});
  parameter->FMaterial.FCompressiveStrength = {25.0, foundation::TStressUnit::su_N_mm2};
  core::TCalcDuebelACI318_Mechanic anchor;
  anchor.Seth_ef(100);
  anchor.Setk_cr(7);
  anchor.Setk_cp("2");
  anchor.SetIsPostInstalledAnchor(true);
  core::TDuebelResult result;
  for (int i = 0; i < 2; ++i) {
    core::TLastKombination* combination = result.LastKombinationen().NewLastkombination();
    combination->SetLoadType(TLoadType::ltStaendig);
    auto set = test::MakeSet({{0, 0, 10}});
    (*set)[0]->FVyiVy = 5;
    combination->LastfallResultList()[0]->SchnittkraftList().Add(std::move(set));
  }
  TCalcACI318_Mechanical_14 calculator;
  ASSERT_TRUE(calculator.Calc(*parameter, anchor, result));
  const auto failed = FailedForWantOfStrength(result);
  ASSERT_EQ(failed.size(), 4u);  // β_N,s and β_V,s in each combination
  for (const core::TCustomNachweis* proof : failed) {
    EXPECT_EQ(CountText(result.PlausibilityList(), MissingCapacityMessage(proof->ShortName())), 1u)
        << proof->ShortName();
  }
  EXPECT_EQ(CountText(result.PlausibilityList(), MissingCapacityMessage("β_NV")), 0u);
  // The pull-out left out is said once too: it does not govern, which is no failure.
  EXPECT_EQ(CountText(result.PlausibilityList(), cPulloutDoesNotGovern), 1u);
  EXPECT_EQ(result.PlausibilityList().Count(), 3u);
}

using TAdhesiveBench = test::TAdhesiveBench<TCalcACI318_Adhesive_11>;

TEST(MissingCapacity, AnAdhesiveProofWithoutStrengthAtTheFinalDepthIsReportedOnce) {
  // No cracked bond stress: N_ba = 0 at every depth, the search runs to h_ef,max and bond fails there.
  TAdhesiveBench bench;
  bench.FAnchor.FTau_cr = 0.0;
  bench.Run();
  const auto failed = FailedForWantOfStrength(bench.FResult);
  ASSERT_FALSE(failed.empty());
  for (const core::TCustomNachweis* proof : failed) {
    EXPECT_EQ(CountText(bench.FResult.PlausibilityList(), MissingCapacityMessage(proof->ShortName())), 1u)
        << proof->ShortName();
  }
}

TEST(MissingCapacity, TheAdhesiveSearchLeavesNoMessageOfADepthItPassedThrough) {
  // k_cp = h_ef − 105 (mm): the pry-out strength k_cp · N_cp is negative up to 105 mm, so the search
  // climbs from 100 mm; at 106 mm k_cp = 1 and V_cp = N_cp = min(N_cb, N_a) carries V = 2 kN:
  // N_a = 1 · 1 · 10 · π · 12 · 106 / 1000 = 39.96 kN, N_cb = 7 · √17.24 · 106^1.5 / 1000 = 31.6 kN,
  // φ V_cp = 0.70 · 31.6 = 22.1 kN > 2 kN. Every proof passes at 106 mm: no message may stand.
  TAdhesiveBench bench;
  bench.FAnchor.Fk_cp = "hef-105";
  bench.Run();
  EXPECT_EQ(bench.FResult.FHefOptimiert.FValue, 106.0);
  EXPECT_TRUE(FailedForWantOfStrength(bench.FResult).empty());
  EXPECT_EQ(bench.FResult.PlausibilityList().Count(), 0u);
}

}  // namespace
}  // namespace calc_aci318
