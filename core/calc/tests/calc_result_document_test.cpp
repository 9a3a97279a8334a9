// The result document: exact text of a hand-written document, round trips,
// classes read from "@Type", what FromJson leaves alone, and every described
// field of the result classes through both frameworks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "catalogue/duebel_tr029.h"
#include "core/calc/calc_duebel.h"
#include "core/calc/calc_result.h"
#include "core/calc/tests/calc_result_test_helpers.h"
#include "persistence/xpers_errors.h"
#include "test_support/anchor_builders.h"
#include "test_support/persistence_round_trip.h"

namespace {

using namespace calc_result_test;
using catalogue::TDuebelPlausibilityType;
using catalogue::TGrenzZustandType;
using catalogue::TLoadType;

// One anchor of a metric position under the load combination the calculation
// thread makes (N 10 kN, Vz 5 kN, My 2 kNm; load kind lkNone, load case 1, all
// factors 1 and not shown; ultimate limit state, combination 1), after both
// libraries:
// - forces: one default set (edge index -1) with the single anchor at the
// origin: N = N_sus = 10,
//   Vz from Vz = 5, anchor 1 taking full shear, tension centroid set;
// - proofs: pull-out (ACI 318-14) 10 / 16 = 62.5 %; interaction beta_N 62.5,
// beta_V 5 / 16 = 31.25 %,
//   eta (62.5 + 31.25) / 1.2 = 78.125 %, alpha 1, the 120 % rule on;
// - the before-calculation check's entry "h_ef above the approval" with the two
// depths 200 and 150 mm;
// - depths: used 100 mm, user-defined 0 mm; anchor 7, article 11, no screw,
// head form 3; no site test. Keys: a class's own fields first, then its
// parent's; list items end with "@Type"; a list's own persistent fields follow
// "@Items"; +infinity and NaN would be null.
const std::string cGolden =
    R"({"FLastkombinationen":{"@Items":[{"FLastfallResultList":{"@Items":[{"FSchnittkraftList":{"@Items":[)"
    R"({"@Items":[{"FVziMx":0,"FVyiMx":0,"FVziVz":5,"FVyiVy":0,"FVziEx":0,"FVyiEx":0,"FN":10,"FN_sus":10,)"
    R"("Fx":0,"Fy":0,"FVsenkRand":0,"FVparRand":0,"FAbstandRand":0,"FAbstandP1":0,"FVollTragfaehig":true,)"
    R"("FDuebelIndex":1,"FIsSlottedHoleVertical":false,"FIsSlottedHoleParallel":false,)"
    R"("@Type":"CalcResult.TSchnittkraft"}],)"
    R"("FSKType":{"FSKNachweisType":"skDefault","FEdgeIndex":-1,"FForRandnahOnly":false},)"
    R"("FSchwerpunktDruck":{"x":0,"y":0},"FHasSchwerpunktDruck":false,"FInPointsDruck":{"@Items":[]},)"
    R"("FSchwerpunktZug":{"x":0,"y":0},"FHasSchwerpunktZug":true,"FNulllinienPunkt1":{"x":0,"y":0},)"
    R"("FNulllinienPunkt2":{"x":0,"y":0},"FSigmaB":0,"FBetonKraft":0,"@Type":"CalcResult.TSchnittkraefte"}]},)"
    R"("FNachweise":{"@Items":[)"
    R"({"FEta":62.5,"FNachweisGefuehrt":true,"FNachweisType":"nwtTension","FNachweisKind":"nkPullout_ACI318_14",)"
    R"("FReportResult":null,"FLoad":10,"FCapacity":16,"FFailureKind":"fkConcrete","FLoadType":"ltNormal",)"
    R"("FUnitSystem":"usMetric","@Type":"CustomCalcNachweise.TCustomNachweis"},)"
    R"({"FBetaV":31.25,"FBetaN":62.5,"FAlpha":1,"FInteraktion120Prozent":true,)"
    R"("FEta":78.125,"FNachweisGefuehrt":true,"FNachweisType":"nwtInteraktion",)"
    R"("FNachweisKind":"nkInteraktion_ACI318","FReportResult":null,"FLoad":0,"FCapacity":0,)"
    R"("FFailureKind":"fkNone","FLoadType":"ltNormal","FUnitSystem":"usMetric",)"
    R"("@Type":"CustomCalcNachweise.TCustomNachweisInteraktion"}]},)"
    R"("FBetonkantenNachweise":{"@Items":[]},"FKombinationsindex":0,"@Type":"CalcResult.TLastfallResult"}]},)"
    R"("FLastfallItemList":{"@Items":[{"FGamma":1,"FLoadKind":"lkNone","FLoadType":"ltNormal","FPsi0":1,)"
    R"("FPsi2":1,"FPsi1":1,"FHasPsi0":false,"FHasPsi1":false,"FHasPsi2":false,"FHasGamma":false,"FLF":1,)"
    R"("FN":10,"FN_sus":10,"FVz":5,"FVy":0,"FMx":0,"FMy":2,"FMy_sus":2,"FMz":0,"FMz_sus":0,)"
    R"("@Type":"CalcResult.TLastfallItem"}]},)"
    R"("FLoadType":"ltNormal","FGrenzZustand":"gzTragfaehigkeit","FLastkombinationsnummer":1,)"
    R"("FLastanteilKleiner20Prozent":false,"@Type":"CalcResult.TLastKombination"}]},)"
    R"("FSelectedAnchorID":7,"FSelectedAnchorArticleID":11,"FSelectedSrewArticleID":0,"FSelectedKopfformID":3,)"
    R"("FPlausibilityList":{"@Items":[{"FType":"ptHefGroesserZulassung","FValues":[)"
    R"({"FKind":"pvkLength","FValue":200,"FUnit":"lu_mm","FText":""},)"
    R"({"FKind":"pvkLength","FValue":150,"FUnit":"lu_mm","FText":""}],"FSeverity":"Error",)"
    R"("FText":"Die eingegebene Verankerungstiefe hef = 200 mm ist größer als die zugelassene maximale )"
    R"(Verankerungstiefe hef,max = 150 mm.","@Type":"DuebelPlausibility.TDuebelPlausibilityItem"}]},)"
    R"("FHefOptimiert":{"FValue":100,"FUnit":"lu_mm"},"fHefNutzerdefiniert":{"FValue":0,"FUnit":"lu_mm"},)"
    R"("FBaustellenTestResult":null})";

// The document above, built through the model.
void FillGolden(TDuebelResult& r) {
  TLastKombination* k = r.FLastkombinationen.NewLastkombination();
  k->Init(10, 0, 5, 0, 2, 0, catalogue::TLoadKind::lkNone, TLoadType::ltNormal, 1, 1, false, 1, false, 1,
          false, 1, false);
  k->FGrenzZustand = TGrenzZustandType::gzTragfaehigkeit;
  k->FLastkombinationsnummer = 1;
  TLastfallResult* lr = k->FLastfallResultList[0];
  TSchnittkraefte* set = lr->FSchnittkraftList.Emplace();
  set->FSKType.FEdgeIndex = -1;
  set->FHasSchwerpunktZug = true;
  TSchnittkraft* anchor = set->Emplace();
  anchor->FN = 10;
  anchor->FN_sus = 10;
  anchor->FVziVz = 5;
  anchor->FVollTragfaehig = true;
  anchor->FDuebelIndex = 1;
  TCustomNachweis* pullout = AddProof(lr->FNachweise, 62.5);
  pullout->FNachweisKind = TNachweisKind::nkPullout_ACI318_14;
  pullout->FLoad = 10;
  pullout->FCapacity = 16;
  pullout->FFailureKind = TFailureKind::fkConcrete;
  auto* interaction = lr->FNachweise.AddNew<TCustomNachweisInteraktion>();
  interaction->FNachweisGefuehrt = true;
  interaction->FNachweisKind = TNachweisKind::nkInteraktion_ACI318;
  interaction->FEta = 78.125;
  interaction->FBetaN = 62.5;
  interaction->FBetaV = 31.25;
  interaction->FAlpha = 1;
  interaction->FInteraktion120Prozent = true;
  r.FSelectedAnchorID = 7;
  r.FSelectedAnchorArticleID = 11;
  r.FSelectedKopfformID = 3;
  r.FPlausibilityList.AddError(
      "Die eingegebene Verankerungstiefe hef = 200 mm ist größer als die "
      "zugelassene maximale "
      "Verankerungstiefe hef,max = 150 mm.",
      TDuebelPlausibilityType::ptHefGroesserZulassung,
      {TPlausibilityValue::Length(200, foundation::lu_mm),
       TPlausibilityValue::Length(150, foundation::lu_mm)});
  r.FHefOptimiert.SetValueAndUnit(100, foundation::lu_mm, true);
  r.fHefNutzerdefiniert.SetValueAndUnit(0, foundation::lu_mm, true);
}

TEST(TDuebelResult, WritesTheHandWrittenDocumentAndReadsItBackUnchanged) {
  TDuebelResult written;
  FillGolden(written);
  EXPECT_EQ(written.ToJson(), cGolden);

  TDuebelResult read;
  ASSERT_TRUE(read.FromJson(cGolden));
  EXPECT_EQ(read.ToJson(), cGolden);
  const TNachweisList& proofs = read.FLastkombinationen[0]->FLastfallResultList[0]->FNachweise;
  ASSERT_EQ(proofs.Count(), 2U);
  EXPECT_NE(dynamic_cast<TCustomNachweisInteraktion*>(proofs[1]), nullptr);
  // The reader replaces the one empty load-case result a new combination holds.
  EXPECT_EQ(read.FLastkombinationen[0]->FLastfallResultList.Count(), 1U);
}

// A force set is a list with members of its own: its items come first and its type last, and a key it
// does not know is refused wherever it stands among them, as in any other object.
TEST(TDuebelResult, AnUnknownKeyInAListWithMembersOfItsOwnIsRefused) {
  const std::string set = R"("FSchnittkraftList":{"@Items":[{"@Items":[)";
  ASSERT_NE(cGolden.find(set), std::string::npos);
  const std::pair<std::string, std::string> damages[] = {
      {R"("FSigmaB":0,)", R"("FSigmaB":0,"FSigmaBB":0,)"},
      {set, R"("FSchnittkraftList":{"@Items":[{"FSigmaBB":0,"@Items":[)"},
  };
  for (const auto& [from, to] : damages) {
    SCOPED_TRACE(to);
    std::string text = cGolden;
    text.replace(text.find(from), from.size(), to);
    TDuebelResult read;
    try {
      read.FromJson(text);
      ADD_FAILURE() << "read";
    } catch (const persistence::xPers::EDocumentContentError& error) {
      EXPECT_NE(std::string(error.what())
                    .find(R"("FLastkombinationen[0].FLastfallResultList[0].)"
                          R"(FSchnittkraftList[0].FSigmaBB")"),
                std::string::npos)
          << error.what();
    }
  }
}

TEST(TDuebelResult, UnknownOrForeignTypeNamesLoadTheDeclaredClass) {
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Unknown proof class: a plain proof with the common values.
  std::string text =
      replace(cGolden, "CustomCalcNachweise.TCustomNachweisInteraktion", "CalcACI318.TNoSuchProof");
  // Foreign classes in place of a combination and of an anchor's forces.
  text = replace(text, R"("@Type":"CalcResult.TLastKombination")", R"("@Type":"CalcResult.TLastfallResult")");
  text = replace(text, R"("@Type":"CalcResult.TSchnittkraft")",
                 R"("@Type":"DuebelPlausibility.TDuebelPlausibilityItem")");
  TDuebelResult read;
  ASSERT_TRUE(read.FromJson(text));
  ASSERT_EQ(read.FLastkombinationen.Count(), 1U);
  const TLastKombination& k = *read.FLastkombinationen[0];
  EXPECT_EQ(typeid(k), typeid(TLastKombination));
  EXPECT_EQ(k.FGrenzZustand, TGrenzZustandType::gzTragfaehigkeit);
  const TLastfallResult& lr = *k.FLastfallResultList[0];
  const TSchnittkraft& anchor = *lr.FSchnittkraftList[0]->operator[](0);
  EXPECT_EQ(typeid(anchor), typeid(TSchnittkraft));
  EXPECT_EQ(anchor.FVziVz, 5);
  const TCustomNachweis& proof = *lr.FNachweise[1];
  EXPECT_EQ(typeid(proof), typeid(TCustomNachweis));
  EXPECT_EQ(proof.FEta, 78.125);
  EXPECT_EQ(proof.FNachweisKind, TNachweisKind::nkInteraktion_ACI318);
}

TEST(TDuebelResult, FromJsonKeepsTheAttachedAnchorsAndTheCalculatedState) {
  test_support::TAnchorCatalogue catalogue;
  auto* gruppe = catalogue.Gruppe("G", catalogue.Familie("F", true));
  catalogue::TDuebel_TR029* duebel = catalogue.TR029("A", gruppe, 42);
  TCustomCalcAnchor calcAnchor;

  TDuebelResult result;
  result.SetCustomDuebel(catalogue::TDuebelHandle::Of(duebel));
  result.SetCalcAnchor(&calcAnchor);
  result.SetCalcState(TDuebelCalcState::dcsCalculated);
  const std::string text = result.ToJson();
  EXPECT_NE(text.find(R"("FSelectedAnchorID":0,)"),
            std::string::npos);  // the stored id travels
  EXPECT_EQ(text.find("FCustomDuebel"), std::string::npos);
  EXPECT_EQ(text.find("FCalcAnchor"), std::string::npos);
  EXPECT_EQ(text.find("FCalcState"), std::string::npos);

  ASSERT_TRUE(result.FromJson(cGolden));
  EXPECT_EQ(result.CustomDuebel(), duebel);
  EXPECT_EQ(result.CalcAnchor(), &calcAnchor);
  EXPECT_EQ(result.SelectedAnchorID(), 42);
  EXPECT_EQ(result.FSelectedAnchorID, 7);
  EXPECT_TRUE(result.IsCalculated());
}

TEST(TDuebelResult, AnInfiniteEtaTravelsAsNullAndComesBackNeverAcceptable) {
  TDuebelResult written;
  TLastKombination* k = AddKombination(written.FLastkombinationen, {30});
  AddProof(k->FLastfallResultList[0]->FNachweise, std::numeric_limits<double>::infinity());
  AddProof(k->FLastfallResultList[0]->FNachweise, -1);
  const std::string text = written.ToJson();
  EXPECT_NE(text.find(R"({"FEta":null,)"), std::string::npos);
  EXPECT_NE(text.find(R"({"FEta":-1,)"), std::string::npos);

  TDuebelResult read;
  ASSERT_TRUE(read.FromJson(text));
  read.SetCalcState(TDuebelCalcState::dcsCalculated);
  const TNachweisList& proofs = read.FLastkombinationen[0]->FLastfallResultList[0]->FNachweise;
  EXPECT_TRUE(std::isnan(proofs[1]->FEta));
  EXPECT_EQ(proofs[2]->FEta, -1);
  EXPECT_FALSE(read.IsAcceptable());
  double eta = 0;
  ASSERT_TRUE(read.GetSelectionEta(eta));
  EXPECT_EQ(eta, std::numeric_limits<double>::infinity());
}

TEST(TDuebelResult, ReadingNeverCreatesASiteTestResultButFillsOnePresent) {
  const std::string withSiteTest =
      cGolden.substr(0, cGolden.size() - std::string(R"("FBaustellenTestResult":null})").size()) +
      R"("FBaustellenTestResult":{"FNRm":20,"Fbeta":0.9,"FNRk_ETA":12}})";
  TDuebelResult without;
  ASSERT_TRUE(without.FromJson(withSiteTest));
  EXPECT_EQ(without.BaustellenTestResult(), nullptr);

  TDuebelResult with;
  with.SetBaustellenTestResult(std::make_unique<TBaustellenTestResultAuszug2016>());
  ASSERT_TRUE(with.FromJson(withSiteTest));
  auto* siteTest = dynamic_cast<TBaustellenTestResultAuszug2016*>(with.BaustellenTestResult());
  ASSERT_NE(siteTest, nullptr);
  EXPECT_EQ(siteTest->FNRm, 20);
  EXPECT_EQ(siteTest->Fbeta, 0.9);
  EXPECT_EQ(siteTest->FNRk_ETA, 12);
}

TEST(TDuebelResult, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TDuebelResult>();
}
TEST(TLastKombination, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TLastKombination>();
}
TEST(TLastfallResult, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TLastfallResult>();
}
TEST(TLastKombinationList, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TLastKombinationList>();
}
TEST(TLastfallResultList, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TLastfallResultList>();
}

}  // namespace
