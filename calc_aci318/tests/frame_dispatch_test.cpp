// The calculator frame: which proof operations run for which load type and with which anchor set, the
// interaction proofs, the removal of a duplicated pry-out proof, the governing-proof rule, and the
// screw-anchor mode with several load-case results per combination.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/tests/grouping_test_fixture.h"
#include "core/calc/calc_result.h"

namespace calc_aci318 {
namespace {

using catalogue::TLoadType;
using core::TNachweisKind;
using core::TNachweisType;

// Records each proof operation with the size of the set it got; the steel operations add a proof of
// the configured utilisation so the interaction has something to read.
class TRecordingCalc : public TCalcACI318_Mechanical {
 public:
  // Entries stand in call order as "name/count", and the tests compare the whole vector, so an
  // added, missing or reordered operation fails them.
  std::vector<std::string> FCalls;
  // Utilisations in percent that the steel proofs report. 0 yields a proof marked as not
  // performed, and -1 stands for a proof that could not be carried out.
  double FTensionEta = 0;
  double FShearEta = 0;

  // Fixed values are enough here, because the overridden proofs record their call and compute no
  // concrete strength.
  double Get_Lambda_a(bool) const override { return 1.0; }
  double Calc_V_b(core::TCustomNachweis&) const override { return 0; }
  void RemoveDuplicatePryout(TLoadType aLoadType) override {
    FCalls.push_back("RemoveDuplicatePryout");
    (void)aLoadType;
    // Unlike the proof overrides, this one does real work after logging, so TPryoutListTest can
    // check the removal itself. The load type is not consulted: the same two kinds are passed for
    // seismic loads too.
    RemoveDuplicatePryoutKinds(TNachweisKind::nkPryoutGroup_Mechanical_ACI318_14,
                               TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_14);
  }
  void CalcSteelTension(const core::TSchnittkraefte& aSet) override {
    Record("SteelTension", aSet);
    AddProof(TNachweisType::nwtTension, FTensionEta);
  }
  void CalcConcreteBreakout(const core::TSchnittkraefte& aSet) override { Record("Breakout", aSet); }
  void CalcPullout(const core::TSchnittkraefte& aSet) override { Record("Pullout", aSet); }
  void CalcSteelShear(const core::TSchnittkraefte& aSet) override {
    Record("SteelShear", aSet);
    AddProof(TNachweisType::nwtShear, FShearEta);
  }
  void CalcSteelShearLeverArm(const core::TSchnittkraefte& aSet) override { Record("LeverArm", aSet); }
  void CalcConcreteEdge(const core::TSchnittkraftList& aList) override {
    // The edge proofs receive the list of force sets, so this count is a number of sets. The
    // default set plus the edge set gives "Edge/2", although the default set holds three anchors.
    FCalls.push_back("Edge/" + std::to_string(aList.Count()));
  }
  void CalcPryoutAnchor(const core::TSchnittkraefte& aSet) override { Record("PryoutAnchor", aSet); }
  void CalcPryoutGroup(const core::TSchnittkraefte& aSet) override { Record("PryoutGroup", aSet); }
  void CalcSteelTension_Seismic(const core::TSchnittkraefte& aSet) override {
    Record("SteelTensionSeismic", aSet);
    AddProof(TNachweisType::nwtTension, FTensionEta);
  }
  void CalcConcreteBreakout_Seismic(const core::TSchnittkraefte& aSet) override {
    Record("BreakoutSeismic", aSet);
  }
  void CalcPullout_Seismic(const core::TSchnittkraefte& aSet) override { Record("PulloutSeismic", aSet); }
  void CalcSteelShear_Seismic(const core::TSchnittkraefte& aSet) override {
    Record("SteelShearSeismic", aSet);
    AddProof(TNachweisType::nwtShear, FShearEta);
  }
  void CalcConcreteEdge_Seismic(const core::TSchnittkraftList& aList) override {
    FCalls.push_back("EdgeSeismic/" + std::to_string(aList.Count()));
  }
  void CalcPryoutAnchor_Seismic(const core::TSchnittkraefte& aSet) override {
    Record("PryoutAnchorSeismic", aSet);
  }
  void CalcPryoutGroup_Seismic(const core::TSchnittkraefte& aSet) override {
    Record("PryoutGroupSeismic", aSet);
  }

 private:
  void Record(const char* aName, const core::TSchnittkraefte& aSet) {
    // The count is the number of anchors in the set, which shows how the frame filtered them
    // before the call.
    FCalls.push_back(std::string(aName) + "/" + std::to_string(aSet.Count()));
  }
  void AddProof(TNachweisType aType, double aEta) {
    // The proof goes into whichever list FCurNachweisList points to at that moment, so the pointer
    // must be set before a steel operation runs. The list keeps the new object; the pointer here
    // is just for filling it in.
    auto* proof = FCurNachweisList->AddNew<core::TCustomNachweis>();
    proof->SetNachweisType(aType);
    proof->Seteta(aEta);
    // An eta of -1 also counts as performed here, since the test is against 0. The interaction
    // must therefore recognise such a proof by its negative eta and not by this flag.
    proof->SetNachweisGefuehrt(aEta != 0);
  }
};

// Runs the whole frame through Calc on a result built by hand. Each test adds combinations to
// FResult, sets the utilisations in FCalc, and then reads the call log and the proof lists stored
// in the load-case results.
class TFrameTest : public ::testing::Test {
 protected:
  TFrameTest() {
    FParameter = test::MakeParameter(test::TMemberSides{});
    FParameter->FLoads.FACI_SeismicCategory = catalogue::TACI_SeismicCategory::scD;
    // The depth is given in the unit system of the parameter: 110 is reported back in millimetres
    // here, while the imperial test sets 4.5 and gets inches.
    FAnchor.Fh_ef = 110;
  }
  // One combination of that load type whose default set holds an anchor in tension with shear, one
  // in compression and one with shear only; and an edge set.
  core::TLastKombination& AddCombination(TLoadType aLoadType) {
    // A new combination already has one load-case result, which is why index 0 can be filled at
    // once. FResult keeps the combination, so the returned reference ends with
    // LastKombinationen().Clear().
    core::TLastKombination* combination = FResult.LastKombinationen().NewLastkombination();
    combination->SetLoadType(aLoadType);
    FillForces(*combination->LastfallResultList()[0]);
    return *combination;
  }
  static void FillForces(core::TLastfallResult& aLoadCase) {
    // The normal forces 5, -3 and 0 with the shears 1, none and 2 give each filter its own result:
    // two anchors with a normal force, one in tension, two sheared and three in all.
    auto set = test::MakeSet({{0, 0, 5}, {100, 0, -3}, {0, 100, 0}});
    (*set)[0]->FVyiVy = 1;
    (*set)[2]->FVyiVy = 2;
    // The list takes the set over, so the shear forces have to be written before this line.
    aLoadCase.SchnittkraftList().Add(std::move(set));
    auto edge = std::make_unique<core::TSchnittkraefte>();
    // This set has no anchors; it is there to make the list handed to the edge proofs two sets
    // long.
    edge->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
    aLoadCase.SchnittkraftList().Add(std::move(edge));
  }
  const core::TNachweisList& Proofs(std::size_t aCombination = 0, std::size_t aLoadCase = 0) {
    return (*FResult.LastKombinationen()[aCombination]->LastfallResultList()[aLoadCase]).Nachweise();
  }
  const core::TCustomNachweisInteraktion* Interaction() {
    // Relies on the interaction being the last proof appended to the first load case of the first
    // combination. The list must not be empty, because Count() - 1 is used as an index; a last
    // proof of another class gives nullptr.
    return dynamic_cast<const core::TCustomNachweisInteraktion*>(Proofs()[Proofs().Count() - 1]);
  }

  std::unique_ptr<core::TCalcParameterACI318_14> FParameter;
  core::TCalcDuebelACI318_Mechanic FAnchor;
  core::TDuebelResult FResult;
  TRecordingCalc FCalc;
};

using Calls = std::vector<std::string>;

TEST_F(TFrameTest, OrdinaryLoadsRunEveryProofWithItsAnchorSet) {
  AddCombination(TLoadType::ltStaendig);
  EXPECT_TRUE(FCalc.Calc(*FParameter, FAnchor, FResult));
  // Steel tension takes both anchors with a normal force, breakout and pull-out the tensioned one,
  // the shear proofs both sheared anchors, the edge proofs the whole force list (default and edge set),
  // the pry-out of each anchor alone the sheared anchors, the group pry-out every anchor, since each one
  // resists shear whatever share it carries.
  EXPECT_EQ(FCalc.FCalls, (Calls{"SteelTension/2", "Breakout/1", "Pullout/1", "SteelShear/2", "LeverArm/2",
                                 "Edge/2", "PryoutAnchor/2", "PryoutGroup/3", "RemoveDuplicatePryout"}));
  // Both utilisations are 0 in this test, yet the interaction proof is still appended as the last
  // entry.
  EXPECT_TRUE(Proofs()[Proofs().Count() - 1]->IsClass(
      *core::FindNachweisClass("CalcNachweiseACI318.TInteraktionACI318")));
  // The optimised and the user-defined depth both carry the input depth unchanged.
  EXPECT_EQ(FResult.HefOptimiert().FValue, 110);
  EXPECT_EQ(FResult.HefOptimiert().FUnit, foundation::TLengthUnit::lu_mm);
  EXPECT_EQ(FResult.HefNutzerdefiniert().FValue, 110);
}

TEST_F(TFrameTest, SeismicLoadsTakeTheSeismicProofsUnlessTheirTypeIsNone) {
  AddCombination(TLoadType::ltSeismic);
  FCalc.Calc(*FParameter, FAnchor, FResult);
  // Eight entries instead of nine: the seismic sequence has no lever-arm operation. The anchor
  // counts match those of the ordinary proofs, so the filtering is the same for both.
  EXPECT_EQ(FCalc.FCalls, (Calls{"SteelTensionSeismic/2", "BreakoutSeismic/1", "PulloutSeismic/1",
                                 "SteelShearSeismic/2", "EdgeSeismic/2", "PryoutAnchorSeismic/2",
                                 "PryoutGroupSeismic/3", "RemoveDuplicatePryout"}));
  EXPECT_TRUE(
      Interaction()->IsClass(*core::FindNachweisClass("CalcNachweiseACI318.TInteraktionSeismicACI318")));
}

TEST_F(TFrameTest, SeismicLoadsWithoutSeismicTypesTakeTheOrdinaryProofsAndTheSeismicInteraction) {
  FParameter->FLoads.FSeismicTensionType = catalogue::TACI_SeismicTensionType::stNone;
  FParameter->FLoads.FSeismicShearType = catalogue::TACI_SeismicShearType::ssNone;
  AddCombination(TLoadType::ltSeismic);
  FCalc.Calc(*FParameter, FAnchor, FResult);
  EXPECT_EQ(FCalc.FCalls, (Calls{"SteelTension/2", "Breakout/1", "Pullout/1", "SteelShear/2", "LeverArm/2",
                                 "Edge/2", "PryoutAnchor/2", "PryoutGroup/3", "RemoveDuplicatePryout"}));
  // The two type settings choose the operations, but the interaction class follows the load type
  // alone and stays seismic.
  EXPECT_TRUE(
      Interaction()->IsClass(*core::FindNachweisClass("CalcNachweiseACI318.TInteraktionSeismicACI318")));
}

TEST_F(TFrameTest, FireDynamicAndAccidentalLoadsComputeNothingButTheDepthIsWritten) {
  AddCombination(TLoadType::ltFire);
  AddCombination(TLoadType::ltDynamic);
  AddCombination(TLoadType::ltAussergewoehnlich);
  FParameter->FUnitSystem = catalogue::TUnitSystem::usImperial;
  FAnchor.Fh_ef = 4.5;
  // Calc still reports success, since combinations exist; it returns false when there are none at
  // all.
  EXPECT_TRUE(FCalc.Calc(*FParameter, FAnchor, FResult));
  EXPECT_TRUE(FCalc.FCalls.empty());
  EXPECT_EQ(Proofs(0).Count(), 0u);
  EXPECT_EQ(FResult.HefOptimiert().FValue, 4.5);
  EXPECT_EQ(FResult.HefOptimiert().FUnit, foundation::TLengthUnit::lu_in);
}

TEST_F(TFrameTest, AResultWithoutCombinationsIsNotCalculated) {
  EXPECT_FALSE(FCalc.Calc(*FParameter, FAnchor, FResult));
  EXPECT_TRUE(FCalc.FCalls.empty());
}

TEST_F(TFrameTest, EveryLoadCaseResultOfACombinationIsChecked) {
  core::TLastKombination& combination = AddCombination(TLoadType::ltNormal);
  // Emplace appends a second load-case result, which starts without force sets and needs its own
  // FillForces.
  FillForces(*combination.LastfallResultList().Emplace());
  FCalc.FTensionEta = 40;
  FCalc.Calc(*FParameter, FAnchor, FResult);
  EXPECT_EQ(FCalc.FCalls.size(), 18u);  // nine operations for each of the two load-case results
  EXPECT_EQ(Proofs(0, 0).Count(), 3u);  // steel tension, steel shear, interaction
  EXPECT_EQ(Proofs(0, 1).Count(), 3u);
  EXPECT_TRUE(FResult.PlausibilityList().IsEmpty());
}

TEST_F(TFrameTest, ALoadCaseResultWithoutDefaultForcesIsAnErrorEntryNotACrash) {
  core::TLastKombination& combination = AddCombination(TLoadType::ltNormal);
  combination.LastfallResultList().Emplace();  // no force sets at all
  EXPECT_TRUE(FCalc.Calc(*FParameter, FAnchor, FResult));
  // The failing load case gets no proof at all, not even an interaction, and Calc still returns
  // true. The problem is reported through the single plausibility entry.
  EXPECT_EQ(Proofs(0, 1).Count(), 0u);
  ASSERT_EQ(FResult.PlausibilityList().Count(), 1u);
  EXPECT_EQ(FResult.PlausibilityList()[0]->FSeverity, core::TSeverityType::Error);
}

// BetaN and BetaV are the tension and shear utilisations in percent. Performed and Eta are what
// the interaction should report, with Eta 0 where the check does not apply.
struct TInteractionCase {
  double BetaN;
  double BetaV;
  bool Performed;
  double Eta;
};

TEST_F(TFrameTest, InteractionIsCheckedOnlyWhenBothUtilisationsExceedTwentyPercent) {
  const TInteractionCase cases[] = {
      {20, 80, false, 0},         // 20 % exactly is not above 20
      {80, 20, false, 0},         //
      {30, 50, true, 80 / 1.2},   // (30 + 50)/1.2 = 66.67
      {90, 60, true, 150 / 1.2},  // (90 + 60)/1.2 = 125
  };
  for (const TInteractionCase& c : cases) {
    // Interaction() reads combination 0, so the previous case has to be cleared or its result
    // would be tested again.
    FResult.LastKombinationen().Clear();
    AddCombination(TLoadType::ltNormal);
    FCalc.FTensionEta = c.BetaN;
    FCalc.FShearEta = c.BetaV;
    FCalc.Calc(*FParameter, FAnchor, FResult);
    const core::TCustomNachweisInteraktion* interaction = Interaction();
    ASSERT_NE(interaction, nullptr);
    EXPECT_EQ(interaction->NachweisGefuehrt(), c.Performed) << c.BetaN << "/" << c.BetaV;
    EXPECT_NEAR(interaction->eta(), c.Eta, 1e-9) << c.BetaN << "/" << c.BetaV;
    // For ordinary loads the flag follows whether the check was performed: 30/50 sets it, while
    // 20/80 leaves it unset.
    EXPECT_EQ(interaction->Interaktion120Prozent(), c.Performed);
  }
}

TEST_F(TFrameTest, SeismicInteractionIsNotMarkedAsTheHundredTwentyPercentRule) {
  AddCombination(TLoadType::ltSeismic);
  FCalc.FTensionEta = 30;
  // The same 30/50 pair sets the 120 percent flag under ordinary loads, so the difference comes
  // from the load type.
  FCalc.FShearEta = 50;
  FCalc.Calc(*FParameter, FAnchor, FResult);
  EXPECT_TRUE(Interaction()->NachweisGefuehrt());
  EXPECT_FALSE(Interaction()->Interaktion120Prozent());
}

TEST_F(TFrameTest, AProofThatCouldNotBeCarriedOutMakesTheInteractionImpossible) {
  AddCombination(TLoadType::ltNormal);
  FCalc.FTensionEta = -1;
  FCalc.FShearEta = 50;
  FCalc.Calc(*FParameter, FAnchor, FResult);
  // Taken as a plain number, -1 would lie below the 20 percent limit and give eta 0, as 20/80
  // does. The expected -1 shows that the failure is passed on even though shear reports a valid
  // 50.
  EXPECT_EQ(Interaction()->eta(), -1.0);
  EXPECT_FALSE(Interaction()->NachweisGefuehrt());
}

// Calls single methods of the calculator on a hand-made proof list instead of running the frame,
// so the list holds exactly what the test put there.
class TPryoutListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FParameter = test::MakeParameter(test::TMemberSides{});
    // FResult has no combinations, so this call runs no proof. The list pointer is set afterwards,
    // so that the direct calls in the tests work on FList whatever Calc left in it.
    FCalc.Calc(*FParameter, FAnchor, FResult);
    FCalc.FCurNachweisList = &FList;
  }
  core::TCustomNachweis* Add(TNachweisKind aKind, TNachweisType aType, double aEta) {
    auto* proof = FList.AddNew<core::TCustomNachweis>();
    proof->SetNachweisKind(aKind);
    proof->SetNachweisType(aType);
    proof->Seteta(aEta);
    // Marked as performed even for eta 0, unlike AddProof in the recording calculator. In the test
    // without shear utilisation it is thus the zero value, not the flag, that keeps both proofs.
    proof->SetNachweisGefuehrt(true);
    return proof;
  }

  std::unique_ptr<core::TCalcParameterACI318_14> FParameter;
  core::TCalcDuebelACI318_Mechanic FAnchor;
  core::TDuebelResult FResult;
  TRecordingCalc FCalc;
  core::TNachweisList FList;
};

TEST_F(TPryoutListTest, AnEqualSingleAnchorPryoutIsRemovedAndAnUnequalOneKept) {
  Add(TNachweisKind::nkPryoutGroup_Mechanical_ACI318_14, TNachweisType::nwtShear, 45);
  // The two values differ by less than any meaningful amount but are not the same double, so the
  // comparison needs a tolerance. The group proof is the one that stays.
  Add(TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_14, TNachweisType::nwtShear, 45 + 1e-13);
  FCalc.RemoveDuplicatePryout(TLoadType::ltNormal);
  ASSERT_EQ(FList.Count(), 1u);
  EXPECT_EQ(FList[0]->NachweisKind(), TNachweisKind::nkPryoutGroup_Mechanical_ACI318_14);
  // 46 against the remaining group value of 45 is a real difference, so both proofs are kept.
  Add(TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_14, TNachweisType::nwtShear, 46);
  FCalc.RemoveDuplicatePryout(TLoadType::ltNormal);
  EXPECT_EQ(FList.Count(), 2u);
}

TEST_F(TPryoutListTest, NothingIsRemovedWithoutShearUtilisation) {
  Add(TNachweisKind::nkPryoutGroup_Mechanical_ACI318_14, TNachweisType::nwtShear, 0);
  Add(TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_14, TNachweisType::nwtShear, 0);
  FCalc.RemoveDuplicatePryout(TLoadType::ltNormal);
  EXPECT_EQ(FList.Count(), 2u);
}

TEST_F(TPryoutListTest, TheGoverningProofIsACopyOfTheHighestUtilisation) {
  core::TNachweisList local;
  for (double eta : {30.0, 70.0, 50.0}) {
    // Created through the class registry, so the later IsClass check can show that the copy keeps
    // the concrete class and is not reduced to the base proof.
    auto* proof = local.AddNew(*core::FindNachweisClass("CalcNachweiseACI318.TInteraktionACI318"));
    proof->Seteta(eta);
  }
  FCalc.AddGoverningProof(local);
  ASSERT_EQ(FList.Count(), 1u);
  EXPECT_EQ(FList[0]->eta(), 70);
  // The entry has to be a separate object, because local and its proofs are destroyed when the
  // test ends.
  EXPECT_NE(FList[0], local[1]);
  EXPECT_TRUE(FList[0]->IsClass(*core::FindNachweisClass("CalcNachweiseACI318.TInteraktionACI318")));
  // An empty list has no governing proof, so nothing is appended and the count stays at 1.
  FCalc.AddGoverningProof(core::TNachweisList{});
  EXPECT_EQ(FList.Count(), 1u);
}

// A proof that throws inside one of the views of ProvePerView leaves the calculator writing into the
// combination's list again, not into the views' list that is gone with the call.
TEST_F(TPryoutListTest, AProofThatThrowsInsideAViewLeavesTheProofListAsItWas) {
  std::vector<std::unique_ptr<core::TSchnittkraefte>> views;
  auto& view = *views.emplace_back(std::make_unique<core::TSchnittkraefte>());
  view.Add(std::make_unique<core::TSchnittkraft>())->FVyiVy = 2;
  const core::TSchnittkraefte shear;
  int proved = 0;
  EXPECT_THROW(FCalc.ProvePerView(views, shear,
                                  [&](const core::TSchnittkraefte&) {
                                    // Counting the calls proves that the exception came from
                                    // inside the view; without it, a throw before the first proof
                                    // would not be told apart.
                                    ++proved;
                                    throw std::runtime_error("proof failed");
                                  }),
               std::runtime_error);
  EXPECT_EQ(proved, 1);
  EXPECT_EQ(FCalc.FCurNachweisList, &FList);
  EXPECT_EQ(FList.Count(), 0u);
}

}  // namespace
}  // namespace calc_aci318
