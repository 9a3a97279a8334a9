// The edition's local checks run by the calculation thread over the stand-in libraries: an anchor that
// fails a check before the calculation calls no library and keeps the message worded by the run's own
// texts, and the first-possible run stops at the first anchor whose utilisation is at most 100 %.
#include "core/app/session/calc_local_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalogue/duebel_aci318.h"
#include "catalogue/load_generation.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/calc_library_binding.h"
#include "core/app/tests/project_test_data_module.h"
#include "core/calc/custom_calc_nachweise.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

std::filesystem::path StandInOk() {
  return std::filesystem::path(DOVETTA_STAND_IN_DIR) / "ok" / "lib";
}

class TCalcLocalChecksTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  test::TTestDataModule FDataModule;
  TAnchorProject FProject{&FDataModule};
  std::shared_ptr<catalogue::TLoadGeneration> FCatalogue = std::make_shared<catalogue::TLoadGeneration>();
  std::vector<catalogue::TDuebelHandle> FAnchors;

  void SetUp() override { FDataModule.FProject = &FProject; }

  void Position(TDesignMethodACI318Type aEdition) {
    TAnchorPosition& position = *FProject.CurrentPosition();
    position.SetUnitSystem(catalogue::TUnitSystem::usMetric, true);
    position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
    position.SetDesignMethodACI318(aEdition);
    position.Init();
    position.Loads().FN_u.SetValueAndUnit(10, foundation::TForceUnit::fu_kN, true);
  }

  // A metric mechanical anchor approved for concrete strengths from aFcMin to aFcMax N/mm², in cracked and
  // uncracked concrete and every seismic design category.
  void AddAnchor(std::int32_t aId, double aFcMin = 0, double aFcMax = 1e6) {
    auto* anchor = FCatalogue->Make<catalogue::TDuebel_ACI318_Mechanical>();
    anchor->CreateAnchorData();
    anchor->SetID(aId);
    anchor->SetUnitSystem(catalogue::TUnitSystem::usMetric);
    anchor->Metric()->Setd(12);
    anchor->Metric()->Setf_c_min(aFcMin);
    anchor->Metric()->Setf_c_max(aFcMax);
    anchor->SetAllowedInCrackedConcrete(true);
    anchor->SetAllowedInUncrackedConcrete(true);
    using catalogue::TACI_SeismicCategory;
    anchor->SetAllowedSeismicCategories({TACI_SeismicCategory::scA, TACI_SeismicCategory::scB,
                                         TACI_SeismicCategory::scC, TACI_SeismicCategory::scD,
                                         TACI_SeismicCategory::scE, TACI_SeismicCategory::scF});
    FAnchors.emplace_back(FCatalogue, anchor);
  }

  std::unique_ptr<TCalcThread> Run(TCalcType aType, std::shared_ptr<const ICalcLocalChecks> aChecks,
                                   std::vector<int>* aProgress = nullptr) {
    auto thread = std::make_unique<TCalcThread>(
        aType, std::make_unique<TCalcSnapshot>(*FProject.CurrentPosition(), FAnchors),
        std::make_shared<const TCalcLibraries>(StandInOk()), std::move(aChecks));
    if (aProgress) {
      thread->SetOnInitProgress([aProgress](int aCount) { aProgress->push_back(-aCount); });
      thread->SetOnUpdateProgress([aProgress](int aDone) { aProgress->push_back(aDone); });
    }
    thread->Start();
    thread->WaitFor();
    return thread;
  }
};

// Anchor -1 is approved only for 100000 to 1000000 N/mm², which no position's concrete reaches; anchor
// -2 for every strength. The message is the run's own language text for the strength check (id 20000597).
TEST_F(TCalcLocalChecksTest, LeavesAnAnchorThatFailsABeforeCheckUncalculatedWithTheRunsMessage) {
  TPlausibilityTexts texts;
  texts.SetText(20000597, "Strength outside the approval.");
  for (const auto edition : {TDesignMethodACI318Type::dmACI318_08, TDesignMethodACI318Type::dmACI318_11,
                             TDesignMethodACI318Type::dmACI318_14}) {
    SCOPED_TRACE(static_cast<int>(edition));
    FAnchors.clear();
    Position(edition);
    AddAnchor(-1, 1e5, 1e6);
    AddAnchor(-2);
    const auto thread = Run(TCalcType::ctAll, MakeCalcLocalChecks(edition, texts));
    const TDuebelResultList& results = thread->CalcResult().DuebelResultList();
    ASSERT_EQ(results.Count(), 2u);
    EXPECT_EQ(results[0]->CalcState(), TDuebelCalcState::dcsNotCalculated);
    EXPECT_TRUE(
        results[0]->PlausibilityList().HasItem(TSeverityType::Error, "Strength outside the approval."));
    EXPECT_EQ(results[1]->CalcState(), TDuebelCalcState::dcsCalculated);
    EXPECT_FALSE(results[1]->PlausibilityList().HasErrorOrHigher());
    EXPECT_EQ(results.GetFirstPossibleResult(), results[1]);
  }
  EXPECT_EQ(MakeCalcLocalChecks(TDesignMethodACI318Type::dmACI318_None, texts), nullptr);
}

// Gives each anchor after its calculation one performed proof with the utilisation of its id.
class TUtilisationById : public ICalcLocalChecks {
 public:
  explicit TUtilisationById(std::map<std::int32_t, double> aEta) : FEta(std::move(aEta)) {}
  void CheckBeforCalc(const TCustomCalcParameterACI318&, TDuebelResult&) const override {}
  void DoCheckAfterCalcForces(TDuebelPlausibilityList&) const override {}
  void CheckAfterCalc(const TCustomCalcParameterACI318&, TDuebelResult& aResult) const override {
    TNachweisList& proofs = aResult.LastKombinationen()[0]->FLastfallResultList[0]->FNachweise;
    TCustomNachweis* proof = proofs.AddNew<TCustomNachweis>();
    proof->FEta = FEta.at(aResult.SelectedAnchorID());
    proof->FNachweisGefuehrt = true;
    proof->FNachweisType = TNachweisType::nwtTension;
  }

 private:
  std::map<std::int32_t, double> FEta;
};

// Utilisations 120, 95 and 80 %: the first-possible run designs the first two and stops at the second
// without reporting progress for it; a run of all designs the three.
TEST_F(TCalcLocalChecksTest, FirstPossibleStopsAtTheFirstAnchorAtMostFullyUsed) {
  Position(TDesignMethodACI318Type::dmACI318_14);
  AddAnchor(-1);
  AddAnchor(-2);
  AddAnchor(-3);
  const auto checks =
      std::make_shared<const TUtilisationById>(std::map<std::int32_t, double>{{-1, 120}, {-2, 95}, {-3, 80}});
  const struct {
    TCalcType FType;
    std::vector<int> FProgress;
    std::vector<TDuebelCalcState> FStates;
  } cases[] = {
      {TCalcType::ctFirstPossible,
       {-3, 1},
       {TDuebelCalcState::dcsCalculated, TDuebelCalcState::dcsCalculated,
        TDuebelCalcState::dcsNotCalculated}},
      {TCalcType::ctAll,
       {-3, 1, 2, 3},
       {TDuebelCalcState::dcsCalculated, TDuebelCalcState::dcsCalculated, TDuebelCalcState::dcsCalculated}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.FType));
    std::vector<int> progress;
    const auto thread = Run(c.FType, checks, &progress);
    EXPECT_EQ(progress, c.FProgress);
    const TDuebelResultList& results = thread->CalcResult().DuebelResultList();
    ASSERT_EQ(results.Count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(results[i]->CalcState(), c.FStates[i]) << i;
    EXPECT_FALSE(results[0]->IsAcceptable());
    EXPECT_EQ(results.GetFirstPossibleResult(), results[1]);
  }
}

}  // namespace
}  // namespace core
