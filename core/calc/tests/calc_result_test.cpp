// Copies of results (what is shared, what is copied deeply, what is kept), the
// clearance-hole diameter and the look-ups by anchor id.
#include "core/calc/calc_result.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/artikel.h"
#include "catalogue/duebel_tr029.h"
#include "core/calc/calc_duebel.h"
#include "core/calc/tests/calc_result_test_helpers.h"
#include "test_support/anchor_builders.h"

namespace {

using namespace calc_result_test;
using catalogue::TMontageArt;

// Owns the catalogue for the length of one test, so the anchors outlive the results that refer to
// them. GoogleTest builds a new fixture for each test, and no anchors carry over.
struct TCatalogueFixture : ::testing::Test {
  test_support::TAnchorCatalogue FCatalogue;
  // Must stay declared after FCatalogue: members are initialised in declaration order, and this
  // initialiser already calls the catalogue.
  catalogue::TGruppe* FGruppe = FCatalogue.Gruppe("G", FCatalogue.Familie("F", true));

  catalogue::TDuebel_TR029* Anchor(std::int32_t aId, catalogue::TMontageArten aArten = {}, double aDurch = 0,
                                   double aVor = 0) {
    catalogue::TDuebel_TR029* duebel = FCatalogue.TR029("A", FGruppe, aId);
    duebel->SetMontagearten(aArten);
    duebel->SetdfDurchsteck(aDurch);
    duebel->SetdfVorsteck(aVor);
    return duebel;
  }
};

using TDuebelResultAssign = TCatalogueFixture;

TEST_F(TDuebelResultAssign, CopiesDeeplySharesTheAnchorsAndTakesTheIdTheSourceReads) {
  // Declared before the results because they hold only its address. Locals are destroyed in
  // reverse order, so it outlives both of them.
  TCustomCalcAnchor calcAnchor;
  TDuebelResult source;
  source.SetCustomDuebel(catalogue::TDuebelHandle::Of(Anchor(42)));
  source.SetCalcAnchor(&calcAnchor);
  // Deliberately different from the anchor's id 42. The source reads 42 while an anchor is
  // attached, and Assign writes that value into the copy's field instead of this 7.
  source.FSelectedAnchorID = 7;
  source.FSelectedAnchorArticleID = 11;
  source.FSelectedSrewArticleID = 12;
  source.FSelectedKopfformID = 3;
  source.FHefOptimiert.SetValueAndUnit(4, foundation::lu_in, true);
  source.FCalcState = TDuebelCalcState::dcsCalculated;
  source.FPlausibilityList.AddError("e", catalogue::TDuebelPlausibilityType::ptAnchorCmin);
  TLastKombination* kombination = AddKombination(source.FLastkombinationen, {55});
  kombination->FLastfallItemList.NewItem()->FN = 3;
  kombination->FLastfallResultList[0]->FSchnittkraftList.Emplace()->Emplace()->FN = 3;
  source.FBaustellenTestResult = std::make_unique<TBaustellenTestResultProbe2016>();
  // The cast is valid because the line above has just created this very type. FNppTest belongs to
  // the derived class, so its copy shows that more than the base part is carried over.
  static_cast<TBaustellenTestResultProbe2016&>(*source.FBaustellenTestResult).FNppTest = 8;

  TDuebelResult copy;
  copy.Assign(source);
  EXPECT_EQ(copy.CustomDuebel(), source.CustomDuebel());
  EXPECT_EQ(copy.CalcAnchor(), &calcAnchor);
  EXPECT_EQ(copy.FSelectedAnchorID,
            42);  // the catalogue anchor's id, as the source reads it
  EXPECT_EQ(copy.FSelectedAnchorArticleID, 11);
  EXPECT_EQ(copy.FSelectedSrewArticleID, 12);
  EXPECT_EQ(copy.FSelectedKopfformID, 3);
  EXPECT_EQ(copy.FHefOptimiert.FValue, 4);
  EXPECT_EQ(copy.FHefOptimiert.FUnit, foundation::lu_in);
  EXPECT_TRUE(copy.IsCalculated());
  EXPECT_TRUE(copy.FPlausibilityList.HasError());
  // The dynamic cast checks that the copy has the same concrete type, and the comparison below
  // that it is a separate object.
  auto* siteTest = dynamic_cast<TBaustellenTestResultProbe2016*>(copy.BaustellenTestResult());
  ASSERT_NE(siteTest, nullptr);
  EXPECT_NE(siteTest, source.BaustellenTestResult());
  EXPECT_EQ(siteTest->FNppTest, 8);

  // Nothing of the copy is the source's: changing the source leaves the copy as
  // it was.
  ASSERT_EQ(copy.FLastkombinationen.Count(), 1U);
  EXPECT_NE(copy.FLastkombinationen[0], kombination);
  // Changed only after Assign, one value on each nested level. Had any level been shared, the copy
  // would now read 99 or 4 instead of 55 and 3.
  kombination->FLastfallResultList[0]->FNachweise[0]->FEta = 99;
  kombination->FLastfallItemList[0]->FN = 4;
  kombination->FLastfallResultList[0]->FSchnittkraftList[0]->operator[](0)->FN = 4;
  const TLastKombination& copied = *copy.FLastkombinationen[0];
  EXPECT_EQ(copied.FLastfallResultList[0]->FNachweise[0]->FEta, 55);
  EXPECT_EQ(copied.FLastfallItemList[0]->FN, 3);
  EXPECT_EQ(copied.FLastfallResultList[0]->FSchnittkraftList[0]->operator[](0)->FN, 3);
}

// Assign fills in a site test result only where the target has none. The target's own object
// stays, although the source's differs in type and in value (0.5 against 0.8), so assigning to a
// used result does not make it equal to the source in this respect.
TEST_F(TDuebelResultAssign, KeepsASiteTestResultAlreadyPresent) {
  TDuebelResult source;
  source.FBaustellenTestResult = std::make_unique<TBaustellenTestResultProbe2016>();
  source.FBaustellenTestResult->Fbeta = 0.5;
  TDuebelResult target;
  target.FBaustellenTestResult = std::make_unique<TBaustellenTestResultAuszug2016>();
  target.FBaustellenTestResult->Fbeta = 0.8;
  const TCustomBaustellenTestResult* kept = target.BaustellenTestResult();
  target.Assign(source);
  EXPECT_EQ(target.BaustellenTestResult(), kept);
  EXPECT_EQ(target.BaustellenTestResult()->Fbeta, 0.8);
}

TEST(TResult, AssignCopiesEveryAnchorResultAndTheProjectWideList) {
  TResult source;
  AddAnchor(source.FDuebelResultList, {40});
  AddAnchor(source.FDuebelResultList, {120}, TDuebelCalcState::dcsFailed);
  source.FPlausibilityList.AddError("no loads", catalogue::TDuebelPlausibilityType::ptAllLoadsZero);
  TResult copy;
  // An entry that the assignment must discard: the count below is 2, not 3.
  AddAnchor(copy.FDuebelResultList, {1});
  copy.Assign(source);
  ASSERT_EQ(copy.FDuebelResultList.Count(), 2U);
  EXPECT_EQ(copy.FDuebelResultList[0]->MaxAuslastung(), 40);
  EXPECT_EQ(copy.FDuebelResultList[1]->FCalcState, TDuebelCalcState::dcsFailed);
  EXPECT_EQ(copy.FPlausibilityList.Count(), 1U);
  EXPECT_EQ(copy.GetCurrentDuebelResult(), copy.FDuebelResultList[0]);
  // Assigning onto itself must not clear the list before it is read.
  copy.Assign(copy);
  EXPECT_EQ(copy.FDuebelResultList.Count(), 2U);
}

// The lists' Assign clears the list before copying the source: onto itself it must keep the items.
TEST(TDuebelResult, AssigningOntoItselfKeepsEverything) {
  TDuebelResult result;
  AddKombination(result.FLastkombinationen, {40});
  // Goes from the inner list outwards to the whole result, so a loss on any level shows up in the
  // checks at the end.
  result.FLastkombinationen[0]->FLastfallResultList.Assign(result.FLastkombinationen[0]->FLastfallResultList);
  result.FLastkombinationen.Assign(result.FLastkombinationen);
  result.Assign(result);
  TDuebelResultList list;
  AddAnchor(list, {60});
  list.Assign(list);
  ASSERT_EQ(list.Count(), 1U);
  EXPECT_EQ(list[0]->MaxAuslastung(), 60);
  ASSERT_EQ(result.FLastkombinationen.Count(), 1U);
  // Would read 0 if the proofs had been lost, as a result without combinations does.
  EXPECT_EQ(result.MaxAuslastung(), 40);
}

struct TDfCase {
  const char* FName;
  catalogue::TMontageArten FArten;
  // The installation type asked for, which need not be among the anchor's own FArten.
  TMontageArt FArgument;
  double FExpected;  // mm; the anchor has df 12 through-set and 10 pre-set
};

using TDuebelResultGetDf = TCatalogueFixture;

// A type that the anchor supports gives its own diameter: 12 through-set, 10 pre-set. With maAuto,
// through-set is tried first. If nothing matches, the larger of the two is taken, so asking a
// through-set anchor for pre-set gives max(12, 10) = 12.
TEST_F(TDuebelResultGetDf, FollowsTheInstallationTypeUnlessACalculationAnchorIsAttached) {
  const TDfCase cases[] = {
      {"through-set asked",
       {TMontageArt::maDurchsteck, TMontageArt::maVorsteck},
       TMontageArt::maDurchsteck,
       12},
      {"automatic prefers through-set",
       {TMontageArt::maDurchsteck, TMontageArt::maVorsteck},
       TMontageArt::maAuto,
       12},
      {"pre-set asked", {TMontageArt::maDurchsteck, TMontageArt::maVorsteck}, TMontageArt::maVorsteck, 10},
      {"automatic with pre-set only", {TMontageArt::maVorsteck}, TMontageArt::maAuto, 10},
      {"pre-set asked of a through-set anchor: the larger",
       {TMontageArt::maDurchsteck},
       TMontageArt::maVorsteck,
       12},
      {"no installation types: the larger", {}, TMontageArt::maAuto, 12},
  };
  for (const TDfCase& c : cases) {
    TDuebelResult result;
    result.SetCustomDuebel(catalogue::TDuebelHandle::Of(Anchor(1, c.FArten, 12, 10)));
    EXPECT_EQ(result.GetDf(c.FArgument), c.FExpected) << c.FName;
  }
  TDuebelResult result;
  // With neither a catalogue anchor nor a calculation anchor the diameter is 0.
  EXPECT_EQ(result.GetDf(TMontageArt::maAuto), 0);
  TCustomCalcAnchor calcAnchor;
  // Differs from both 12 and 10, so the result can only come from the calculation anchor,
  // whichever type is asked for.
  calcAnchor.Setdf(14);
  result.SetCustomDuebel(catalogue::TDuebelHandle::Of(Anchor(1, {TMontageArt::maVorsteck}, 12, 10)));
  result.SetCalcAnchor(&calcAnchor);
  EXPECT_EQ(result.GetDf(TMontageArt::maVorsteck), 14);
  EXPECT_EQ(result.GetDf(TMontageArt::maDurchsteck), 14);
}

using TDuebelResultListLookUp = TCatalogueFixture;

// Both entries read as id 42, the first from its stored field and the second from its attached
// anchor, so a search by id alone returns the first. Adding article 11 passes over the first,
// which has no article, and finds the second.
TEST_F(TDuebelResultListLookUp, FindsTheFirstResultByTheIdItsAnchorReads) {
  catalogue::TDuebel_TR029* duebel = Anchor(42);
  catalogue::TDuebelArtikel artikel;
  artikel.SetID(11);
  TDuebelResultList list;
  TDuebelResult* stored = list.Emplace();
  stored->FSelectedAnchorID = 42;  // stored id, no article
  TDuebelResult* attached = list.Emplace();
  attached->SetCustomDuebel(catalogue::TDuebelHandle::Of(duebel));
  attached->FSelectedAnchorArticleID = 11;
  EXPECT_EQ(list.GetByAnchorId(42), stored);
  EXPECT_EQ(list.GetResultForDuebel(42), stored);
  EXPECT_EQ(list.GetByAnchorId(5), nullptr);
  EXPECT_EQ(list.GetResultForDuebel(duebel), stored);
  EXPECT_EQ(list.GetResultForDuebel(duebel, &artikel), attached);
  EXPECT_EQ(list.GetResultForDuebel(nullptr), nullptr);
  // An article passed as null is not the same as none passed: the call with the anchor alone finds
  // the stored entry, this one finds nothing.
  EXPECT_EQ(list.GetResultForDuebel(duebel, nullptr), nullptr);
  EXPECT_EQ(list.GetResultForDuebel(nullptr, &artikel), nullptr);
}

}  // namespace
