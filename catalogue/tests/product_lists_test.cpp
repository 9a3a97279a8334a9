/*
 * Pins down the filter, sort and lookup rules of the product lists: which articles pass, in what
 * order, and whether the caller gets a new list or the one it asked. Articles and rows live in the
 * test body, on the stack or in a unique_ptr, and the lists receive plain pointers, so the objects
 * must outlive their use through a list. Most expected results are compared as whole pointer
 * vectors, which fixes the order as well as the content. Compile-time checks at the top guard the
 * argument types that keep depth, washer and fixture thickness apart.
 */
#include "catalogue/product_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/artikel.h"
#include "catalogue/bohrverfahren_reinigungstyp.h"
#include "catalogue/db_profil.h"
#include "catalogue/duebel_kopfform.h"

namespace catalogue {
namespace {

// Depth, washer and fixture thickness cannot be swapped or passed as bare numbers.
template <class Artikel>
concept TakesWasherBeforeDepth = requires(const Artikel& a) {
  // Inside a concept an ill-formed call yields false instead of a compile error, which is what
  // makes a forbidden call testable.
  a.GetTfixmax_WithWasher(TScheibendicke(4), TVerankerungstiefe(60));
};
template <class Artikel>
concept TakesBareLengths = requires(const Artikel& a) {
  // Would become valid if the length types converted implicitly from double; the order 60, 4 is
  // otherwise the right one.
  a.GetTfixmax_WithWasher(60.0, 4.0);
};
template <class List>
concept TakesSwappedTfixArguments = requires(const List& l) {
  // The accepted order is fixture thickness, depth, washer; here the first two are exchanged.
  l.GetByTfix(TVerankerungstiefe(60), TKlemmdicke(31), TScheibendicke(4));
};
static_assert(!TakesWasherBeforeDepth<TDuebelArtikel>);
static_assert(!TakesBareLengths<TDuebelArtikel>);
static_assert(!TakesSwappedTfixArguments<TDuebelartikelList>);
// The negated checks would also hold if the method had been renamed or removed. This positive one
// proves that the correct call still exists, so the refusals above mean something. For GetByTfix
// the call in the test further down does the same job.
static_assert(requires(const TDuebelArtikel& a) {
  a.GetTfixmax_WithWasher(TVerankerungstiefe(60), TScheibendicke(4));
});

// An anchor article with the clamping data the thickness rules read. With MSU > 0 the largest
// fixture thickness is l - hef - MSU - washer.
std::unique_ptr<TDuebelArtikel> Artikel(double l, double msu, double tfix, double tfixMin = 0.0) {
  // The caller keeps the returned pointer alive, since the lists are handed just artikel.get(). No
  // head form is set, so a test that needs one adds it itself.
  auto artikel = std::make_unique<TDuebelArtikel>();
  artikel->Setl(l);
  artikel->SetMSU(msu);
  artikel->Settfix(tfix);
  artikel->Settfix_min(tfixMin);
  return artikel;
}

// The article with the larger maximum is added first, so taking the first fit would return the
// wrong one. The smaller maximum of 20 still covers 15 and is the closer match.
TEST(TDuebelartikelList, GetBestArtikelByTFixPrefersTheSmallestQualifyingMaximum) {
  // hef 60, no washer: l = 100, MSU 10 -> 30; l = 90, MSU 10 -> 20; tfix 15 fits both.
  auto max30 = Artikel(100, 10, 0);
  auto max20 = Artikel(90, 10, 0);
  auto list = std::make_shared<TDuebelartikelList>();
  list->Add(max30.get());
  list->Add(max20.get());
  EXPECT_EQ(list->GetBestArtikelByTFix(TKlemmdicke(15), TVerankerungstiefe(60), TScheibendicke(0)),
            max20.get());
}

// The article with the zero maximum comes first in both lists. It loses to one that reaches 15,
// yet it beats one whose known maximum of 5 is too small: zero is read as unknown, not as too
// thin.
TEST(TDuebelartikelList, GetBestArtikelByTFixUsesAnArticleWithoutClampingDataOnlyAsFallback) {
  // l = 0 and tfix = 0: the maximum is tfix = 0, a zero maximum.
  auto zero = Artikel(0, 0, 0);
  auto qualifying = Artikel(100, 10, 0);  // 100 - 60 - 10 = 30
  auto tooShort = Artikel(70, 5, 0);      // 70 - 60 - 5 = 5 < 15
  auto list = std::make_shared<TDuebelartikelList>();
  list->Add(zero.get());
  list->Add(qualifying.get());
  EXPECT_EQ(list->GetBestArtikelByTFix(TKlemmdicke(15), TVerankerungstiefe(60), TScheibendicke(0)),
            qualifying.get());

  auto onlyZero = std::make_shared<TDuebelartikelList>();
  onlyZero->Add(zero.get());
  onlyZero->Add(tooShort.get());
  EXPECT_EQ(onlyZero->GetBestArtikelByTFix(TKlemmdicke(15), TVerankerungstiefe(60), TScheibendicke(0)),
            zero.get());

  // With nothing to choose from the result is null, so callers have to check it.
  EXPECT_EQ(std::make_shared<TDuebelartikelList>()->GetBestArtikelByTFix(
                TKlemmdicke(15), TVerankerungstiefe(60), TScheibendicke(0)),
            nullptr);
}

// An article stays if tfix_min <= 31 <= maximum, both ends included: the first one has a maximum
// of exactly 31, the second also a minimum of 31. The hv_I article has a maximum of 21 like the
// dropped tooShort and is kept for its head form alone. The asked list still has five entries
// afterwards, so the filter works on a new list.
TEST(TDuebelartikelList, GetByTfixKeepsFittingArticlesAndEveryInternalThreadHeadForm) {
  TDuebelKopfform internalThread;
  internalThread.SetTyp(THeadVersions::hv_I);
  auto fits = Artikel(100, 5, 0, 10);     // 100 - 60 - 5 - 4 = 31 with washer 4, tfix_min 10
  auto exact = Artikel(100, 5, 0, 31);    // tfix_min equal to the asked 31
  auto tooThin = Artikel(100, 5, 0, 32);  // tfix_min above 31
  auto tooShort = Artikel(90, 5, 0);      // 90 - 60 - 5 - 4 = 21
  auto internal = Artikel(90, 5, 0);
  internal->SetKopfform(&internalThread);
  auto list = std::make_shared<TDuebelartikelList>();
  for (auto* a : {fits.get(), exact.get(), tooThin.get(), tooShort.get(), internal.get()}) list->Add(a);

  const auto result = list->GetByTfix(TKlemmdicke(31), TVerankerungstiefe(60), TScheibendicke(4));
  const std::vector<TDuebelArtikel*> expected{fits.get(), exact.get(), internal.get()};
  EXPECT_EQ(result->Items(), expected);
  EXPECT_EQ(list->Count(), 5U);
}

// The limit is inclusive: 200 stays and 200.5 goes. With the flag off the length does not matter.
TEST(TDuebelartikelList, GetByErdbebenDropsArticlesLongerThan200) {
  auto at200 = Artikel(200, 0, 0);
  auto longer = Artikel(200.5, 0, 0);
  auto list = std::make_shared<TDuebelartikelList>();
  list->Add(at200.get());
  list->Add(longer.get());
  EXPECT_EQ(list->GetByErdbeben(true)->Items(), std::vector<TDuebelArtikel*>{at200.get()});
  EXPECT_EQ(list->GetByErdbeben(false)->Count(), 2U);
}

TEST(TDuebelartikelList, GetByKopfformWithoutHeadFormReturnsTheAskedListItself) {
  auto a = Artikel(100, 0, 0);
  auto list = std::make_shared<TDuebelartikelList>();
  // The result is an alias, not a copy: the article added through it shows up in the original.
  // Code that changes the result of this call without a head form changes the source list too.
  const auto same = list->GetByKopfform(static_cast<const TDuebelKopfform*>(nullptr));
  same->Add(a.get());
  EXPECT_EQ(list->Count(), 1U);
}

TEST(TDuebelartikelList, SortByTfixLaengeOrdersByMaximumThenLength) {
  // hef 50: a -> 100 - 50 - 10 = 40, b -> 80 - 50 - 10 = 20, c -> tfix 20 (no MSU) with l = 70.
  auto a = Artikel(100, 10, 0);
  auto b = Artikel(80, 10, 0);
  auto c = Artikel(70, 0, 20);
  auto list = std::make_shared<TDuebelartikelList>();
  for (auto* x : {a.get(), b.get(), c.get()}) list->Add(x);
  // b and c tie at 20, so the shorter one, 70 against 80, goes first although it was added last.
  // The source list keeps its own order, as its unchanged front shows.
  const std::vector<TDuebelArtikel*> expected{c.get(), b.get(), a.get()};
  EXPECT_EQ(list->SortByTfixLaenge(50)->Items(), expected);
  EXPECT_EQ(list->Items().front(), a.get());
}

// The two lists test the set relation in opposite directions. A screw passes if its types include
// the requested ones, so an extra type does no harm. An accessory passes if it has no type outside
// the request: an empty set qualifies, while the additional maDurchsteck rules out the first
// accessory.
TEST(TMontageartQueries, ScrewsNeedEveryRequestedTypeAccessoriesMayServeNoOther) {
  TSchraubenArtikel bothScrew;
  bothScrew.SetMontageArten({TMontageArt::maVorsteck, TMontageArt::maDurchsteck});
  auto screws = std::make_shared<TSchraubenartikelList>();
  screws->Add(&bothScrew);
  EXPECT_EQ(screws->GetByMontageart({TMontageArt::maVorsteck})->Count(), 1U);

  TZubehoerArtikel both, none, vorsteck;
  both.SetMontageArten({TMontageArt::maVorsteck, TMontageArt::maDurchsteck});
  vorsteck.SetMontageArten({TMontageArt::maVorsteck});
  auto accessories = std::make_shared<TZubehoerartikelList>();
  for (auto* z : {&both, &none, &vorsteck}) accessories->Add(z);
  const std::vector<TZubehoerArtikel*> expected{&none, &vorsteck};
  EXPECT_EQ(accessories->GetByMontageart({TMontageArt::maVorsteck})->Items(), expected);
}

TEST(TBohrverfahren_ReinigungstypList, AutoCleaningMatchesAnyEntryOfTheDrillingMethod) {
  TBohrverfahren_Reinigungstyp diamond, hammerPremium, hammerStandard;
  diamond.SetBohrverfahrenTyp(TBohrverfahrenType::bvtDiamantbohren);
  hammerPremium.SetBohrverfahrenTyp(TBohrverfahrenType::bvtHammerbohren);
  hammerPremium.SetReinigungsTyp(TReinigungsType::rtPremium);
  hammerStandard.SetBohrverfahrenTyp(TBohrverfahrenType::bvtHammerbohren);
  auto list = std::make_shared<TBohrverfahren_ReinigungstypList>();
  for (auto* e : {&diamond, &hammerPremium, &hammerStandard}) list->Add(e);

  // rtAuto acts as a wildcard for the cleaning type while the drilling method must still match.
  // The diamond entry is passed over and the earlier of the two hammer entries is returned; a
  // method without entries gives null even with rtAuto.
  EXPECT_EQ(
      list->GetItemByBohrverfahrenReinigungstyp(TBohrverfahrenType::bvtHammerbohren, TReinigungsType::rtAuto),
      &hammerPremium);
  EXPECT_EQ(list->GetItemByBohrverfahrenReinigungstyp(TBohrverfahrenType::bvtHammerbohren,
                                                      TReinigungsType::rtStandard),
            &hammerStandard);
  EXPECT_EQ(
      list->GetItemByBohrverfahrenReinigungstyp(TBohrverfahrenType::bvtKernbohren, TReinigungsType::rtAuto),
      nullptr);
  EXPECT_EQ(list->GetBohrverfahrenTypeSet(), (TBohrverfahrenTypeSet{TBohrverfahrenType::bvtDiamantbohren,
                                                                    TBohrverfahrenType::bvtHammerbohren}));

  // A separate object that is not in the other list, so the intersection cannot rest on pointer
  // identity. It matches through the hammer method, with rtAuto accepting the cleaning type found
  // there.
  TBohrverfahren_Reinigungstyp hammerAuto;
  hammerAuto.SetBohrverfahrenTyp(TBohrverfahrenType::bvtHammerbohren);
  hammerAuto.SetReinigungsTyp(TReinigungsType::rtAuto);
  TBohrverfahren_ReinigungstypList asked;
  asked.Add(&hammerAuto);
  EXPECT_TRUE(asked.IntersectionOrEmpty(list.get()));
}

// A null list counts as an empty one. An empty request does not mean "anything goes": against a
// filled list it is false, and both sides must be empty to match without a shared item.
TEST(TDuebelKopfformList, IntersectionOrEmptyIsTrueForSharedItemsOrTwoEmptyLists) {
  TDuebelKopfform a, b;
  TDuebelKopfformList empty, otherEmpty, withA, withB, withAB;
  withA.Add(&a);
  withB.Add(&b);
  withAB.Add(&a);
  withAB.Add(&b);
  struct Case {
    const TDuebelKopfformList* asked;
    const TDuebelKopfformList* given;
    bool expected;
  } cases[] = {
      {&empty, &otherEmpty, true}, {&empty, &withA, false}, {&withA, &empty, false},  {&withA, &withB, false},
      {&withA, &withAB, true},     {&empty, nullptr, true}, {&withA, nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.asked->IntersectionOrEmpty(c.given), c.expected);
}

TEST(TProfilList, GetBySizeAcceptsHalfAMillimetreEachWay) {
  TDBProfil profil;
  profil.SetBreite(200);
  profil.SetHoehe(100);
  profil.SetDicke(5.5);
  TProfilList list;
  list.Add(&profil);
  // Width and height are off by 0.4, and the thickness 5 against 5.5 by exactly 0.5, so the limit
  // itself is still accepted. The second call moves just the width to an offset of 0.6, which is
  // enough to reject.
  EXPECT_EQ(list.GetBySize(200.4, 99.6, 5)->Count(), 1U);
  EXPECT_EQ(list.GetBySize(200.6, 99.6, 5)->Count(), 0U);
}

// Zero on the article means that it fits each request. Otherwise the diameter must match, so 12
// fails for 10, while hef is a lower bound on the article: for 150 the one with 200 stays and the
// one with 100 goes.
TEST(TMoertelartikelList, GetByDurchmesserAndGetByHefTreatZeroAsAny) {
  TMoertelArtikel any, d12, deep;
  d12.SetDurchmesser(12);
  deep.Sethef(200);
  d12.Sethef(100);
  TMoertelartikelList list;
  for (auto* a : {&any, &d12, &deep}) list.Add(a);
  EXPECT_EQ(list.GetByDurchmesser(12)->Count(), 3U);  // deep has diameter 0 as well
  EXPECT_EQ(list.GetByDurchmesser(10)->Items(), (std::vector<TMoertelArtikel*>{&any, &deep}));
  EXPECT_EQ(list.GetByHef(150)->Items(), (std::vector<TMoertelArtikel*>{&any, &deep}));
}

}  // namespace
}  // namespace catalogue
