// Which load-case result and which combination govern, whether an anchor passes
// and which anchor the result page shows first: the selection rules with their
// starting values, tolerances and ties.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/calc/calc_result.h"
#include "core/calc/tests/calc_result_test_helpers.h"

namespace {

using namespace calc_result_test;
using catalogue::TGrenzZustandType;
using catalogue::TLoadType;

constexpr double cInf = std::numeric_limits<double>::infinity();
// Below the tolerance near 50 and 100 (max(50 · 1e-12, 1e-12) = 5e-11, 1e-10),
// and above it.
constexpr double cWithin = 1e-11;
constexpr double cBeyond = 1e-9;

// Index of aFound in aList, -1 for null.
template <class List, class Item>
int IndexOf(const List& aList, const Item* aFound) {
  // Compares addresses, not values, so two entries with the same eta stay distinguishable. The tie
  // cases depend on this.
  for (std::size_t i = 0; i < aList.Count(); ++i)
    if (aList[i] == aFound) return static_cast<int>(i);
  // Reached for null and also for a pointer that is not in the list, so an expected -1 does not
  // tell the two apart.
  return -1;
}

// One row of a selection table. The outer vector holds the entries in insertion order, the inner
// one the etas of each entry's proofs: {} is an empty list, while {{}, {0}} is two entries, the
// first without proofs.
struct TEtaCase {
  const char* FName;
  std::vector<std::vector<double>> FEtas;  // performed proofs per entry
  int FExpected;                           // index, -1 for none
};

// The score of an entry is its MaxEta, and a later entry takes over only when it is larger by more
// than the tolerance. Near 30 that is 30 · 1e-12 = 3e-11, so 30 + 1e-11 still ties and index 0
// stays, while 30 + 1e-9 wins with index 1. In the row {-1}, {5} the scores are 0 and 5. An entry
// without proofs scores 0 as well, so it ties with {0} and wins by coming first.
TEST(TLastfallResultList, GoverningResultIsTheLargestMaxEtaAndTheEarlierOfEqualOnes) {
  const TEtaCase cases[] = {
      {"empty list", {}, -1},
      {"larger later result", {{10}, {30}}, 1},
      {"exact tie keeps the first", {{30}, {30}}, 0},
      {"equal within tolerance keeps the first", {{30}, {30 + cWithin}}, 0},
      {"greater beyond tolerance", {{30}, {30 + cBeyond}}, 1},
      {"eta -1 never lowers MaxEta below 0", {{-1}, {5}}, 1},
      {"first result without proofs governs at 0", {{}, {0}}, 0},
      {"NaN counts as infinitely used", {{cNaN}, {500}}, 0},
  };
  for (const TEtaCase& c : cases) {
    TLastfallResultList list;
    for (const auto& etas : c.FEtas) {
      TLastfallResult* result = list.Emplace();
      for (double eta : etas) AddProof(result->FNachweise, eta);
    }
    // The row name is streamed into the message because EXPECT does not stop the loop: the other
    // rows still run, and the name tells which one failed.
    EXPECT_EQ(IndexOf(list, list.GetLastfallResultMaxEta()), c.FExpected) << c.FName;
  }
}

TEST(TLastKombination, ANewCombinationGovernsWithItsOneEmptyLoadCaseResult) {
  TLastKombination kombination;
  // ASSERT, because the next line indexes entry 0 and must not run on an empty list. The other
  // tests rely on this ready-made entry when they write to FLastfallResultList[0] without adding
  // one.
  ASSERT_EQ(kombination.FLastfallResultList.Count(), 1U);
  ASSERT_EQ(kombination.LastfallResult(), kombination.FLastfallResultList[0]);
  EXPECT_EQ(kombination.LastfallResult()->FNachweise.MaxEta(), 0);
  EXPECT_EQ(kombination.FLoadType, TLoadType::ltNormal);
  EXPECT_EQ(kombination.FGrenzZustand, TGrenzZustandType::gzNone);
}

// Three criteria in strict order. Utilisation decides if it differs by more than the tolerance:
// {50 + 1e-9} beats {50, 20, 10} despite having one proof against three. Within the tolerance the
// number of counted proofs decides: {50 + 1e-11, 20} has two and beats {50} with one. If that is
// equal too, the earlier combination stays. Since an eta of 0 is not counted, {50, 0} and {50 +
// 1e-11} both have one proof and index 0 governs.
TEST(TLastKombinationList, GoverningCombinationByUtilisationThenByCountedProofsThenTheFirst) {
  const TEtaCase cases[] = {
      {"empty list", {}, -1},
      {"a performed eta -1 is infinitely used", {{80}, {-1}}, 1},
      {"equal within tolerance, more counted proofs", {{50}, {50 + cWithin, 20}}, 1},
      {"equal within tolerance, equal counts: the first", {{50, 20}, {50 + cWithin, 20}}, 0},
      {"an eta of 0 is not counted", {{50, 0}, {50 + cWithin}}, 0},
      {"beyond tolerance the larger", {{50, 20, 10}, {50 + cBeyond}}, 1},
      {"fewer counted proofs never replace", {{50, 20}, {50}}, 0},
      {"NaN governs over any finite value", {{90}, {cNaN}}, 1},
  };
  for (const TEtaCase& c : cases) {
    TLastKombinationList list;
    for (const auto& etas : c.FEtas) {
      TLastKombination* kombination = list.NewLastkombination();
      // The proofs go into the load-case result that a new combination already contains, so each
      // combination here has exactly one.
      for (double eta : etas) AddProof(kombination->FLastfallResultList[0]->FNachweise, eta);
    }
    // Without a load-type set both selections must name the same combination in each row. The
    // overloads that take a set can differ, as the row "eta -1 against 95" further down shows.
    EXPECT_EQ(IndexOf(list, list.GetLastKombinationMaxEta()), c.FExpected) << c.FName;
    EXPECT_EQ(IndexOf(list, list.GetLastKombinationMaxAuslastung()), c.FExpected) << c.FName;
  }
}

// The same proof is read in two ways: an eta of -1 makes the utilisation infinite, so its
// combination governs over the one at 80, yet it leaves MaxEta at 0. Code that asks whether an
// anchor holds therefore cannot go by MaxEta alone.
TEST(TDuebelResult, ACombinationWhoseOnlyProofFailedGovernsWithInfiniteUtilisationButMaxEtaZero) {
  TDuebelResult result;
  AddKombination(result.FLastkombinationen, {80});
  TLastKombination* failed = AddKombination(result.FLastkombinationen, {-1});
  EXPECT_EQ(result.LastKombinationMax(), failed);
  EXPECT_EQ(result.MaxAuslastung(), cInf);
  EXPECT_EQ(failed->LastfallResult()->FNachweise.MaxEta(), 0);
}

// Has two expected indices because the two selections score a proof of eta -1 differently. The
// combinations are numbered in the order of FKombinationen, including those whose type is not in
// FSet.
struct TLoadTypeCase {
  const char* FName;
  std::vector<std::pair<TLoadType, std::vector<double>>> FKombinationen;
  catalogue::TLoadTypeSet FSet;
  int FMaxEta;         // GetLastKombinationMaxEta(set)
  int FMaxAuslastung;  // GetLastKombinationMaxAuslastung(set)
};

// The search starts with no combination, score 0 and zero counted proofs, and a candidate has to
// beat that start. Etas of 0 neither raise the score nor count, so {0} and {0, 0} give -1, whereas
// the load-case list picks its first entry at 0. A lone -1 also scores 0 for MaxEta but has one
// counted proof, which is enough to be chosen. Against 95 it loses by MaxEta (0 < 95, index 1) and
// wins by MaxAuslastung (infinite, index 0).
TEST(TLastKombinationList, LoadTypeSelectionsStartFromNoCombinationAndZero) {
  const TLoadTypeCase cases[] = {
      {"only etas of 0",
       {{TLoadType::ltNormal, {0}}, {TLoadType::ltSeismic, {0, 0}}},
       {TLoadType::ltNormal, TLoadType::ltSeismic},
       -1,
       -1},
      {"only the set's types take part",
       {{TLoadType::ltNormal, {90}}, {TLoadType::ltSeismic, {95}}},
       {TLoadType::ltNormal},
       0,
       0},
      {"the other type",
       {{TLoadType::ltNormal, {90}}, {TLoadType::ltSeismic, {95}}},
       {TLoadType::ltSeismic},
       1,
       1},
      {"empty set", {{TLoadType::ltNormal, {90}}}, {}, -1, -1},
      // MaxEta ignores the -1 (score 0) but counts it; MaxAuslastung makes it
      // infinite.
      {"eta -1 alone is score 0 with one counted proof",
       {{TLoadType::ltNormal, {-1}}},
       {TLoadType::ltNormal},
       0,
       0},
      {"eta -1 against 95",
       {{TLoadType::ltNormal, {-1}}, {TLoadType::ltNormal, {95}}},
       {TLoadType::ltNormal},
       1,
       0},
  };
  for (const TLoadTypeCase& c : cases) {
    TLastKombinationList list;
    for (const auto& [type, etas] : c.FKombinationen) {
      TLastKombination* kombination = list.NewLastkombination();
      // Set for each combination, since a new one starts as ltNormal and would otherwise take part
      // in the wrong rows.
      kombination->FLoadType = type;
      for (double eta : etas) AddProof(kombination->FLastfallResultList[0]->FNachweise, eta);
    }
    EXPECT_EQ(IndexOf(list, list.GetLastKombinationMaxEta(c.FSet)), c.FMaxEta) << c.FName;
    EXPECT_EQ(IndexOf(list, list.GetLastKombinationMaxAuslastung(c.FSet)), c.FMaxAuslastung) << c.FName;
  }
}

TEST(TLastKombinationList, DisplacementAndMinEtaSelectionsTakeTheFirstOfEqualValues) {
  TLastKombinationList list;
  // For gzGebrauchKurz the candidates are 0.5, 0.7 and 0.7 at indices 0, 2 and 3, so the first 0.7
  // at index 2 wins. The larger 0.9 at index 1 belongs to the other limit state and must not
  // interfere.
  const std::pair<TGrenzZustandType, double> displacements[] = {{TGrenzZustandType::gzGebrauchKurz, 0.5},
                                                                {TGrenzZustandType::gzGebrauchLang, 0.9},
                                                                {TGrenzZustandType::gzGebrauchKurz, 0.7},
                                                                {TGrenzZustandType::gzGebrauchKurz, 0.7}};
  for (const auto& [grenzzustand, value] : displacements) {
    TLastKombination* kombination = list.NewLastkombination();
    kombination->FGrenzZustand = grenzzustand;
    auto* proof = kombination->FLastfallResultList[0]->FNachweise.AddNew<TTestVerschiebung>();
    proof->FNachweisGefuehrt = true;
    proof->FNachweisType = TNachweisType::nwtVerschiebung;
    // The same eta everywhere, so that only FVerschiebungNV can decide the choice.
    proof->FEta = 40;
    proof->FVerschiebungNV = value;
  }
  EXPECT_EQ(IndexOf(list, list.GetLastkombinationMaxVerschiebung(TGrenzZustandType::gzGebrauchKurz)), 2);
  EXPECT_EQ(IndexOf(list, list.GetLastkombinationMaxVerschiebung(TGrenzZustandType::gzGebrauchLang)), 1);
  // No combination has this limit state, and the answer is null rather than the largest
  // displacement of another one.
  EXPECT_EQ(list.GetLastkombinationMaxVerschiebung(TGrenzZustandType::gzTragfaehigkeit), nullptr);

  // The smallest eta of each combination is compared: 30, 20 and 20 in the first row, so index 1
  // as the earlier of the equal ones. A performed 0 takes part here, unlike in the load-type
  // selections, and beats 30. Combinations without a performed proof offer no value, so two of
  // them give no result instead of a minimum of 0.
  const TEtaCase minEta[] = {
      {"smallest MinEta, first of equal ones", {{30, 70}, {20, 90}, {20}}, 1},
      {"a performed 0 makes MinEta 0", {{30}, {0, 50}}, 1},
      {"no performed proof anywhere", {{}, {}}, -1},
      {"empty list", {}, -1},
  };
  for (const TEtaCase& c : minEta) {
    TLastKombinationList etas;
    for (const auto& values : c.FEtas) {
      TLastKombination* kombination = etas.NewLastkombination();
      for (double eta : values) AddProof(kombination->FLastfallResultList[0]->FNachweise, eta);
    }
    EXPECT_EQ(IndexOf(etas, etas.GetLastKombinationMinEta()), c.FExpected) << c.FName;
  }
}

TEST(TLastfallResult, LongestDisplacementProofPerPeriodAndProofsByType) {
  TLastfallResult result;
  const std::pair<TPeriodType, double> proofs[] = {{TPeriodType::ptShort, 0.4},
                                                   {TPeriodType::ptLong, 0.8},
                                                   {TPeriodType::ptShort, 0.6},
                                                   {TPeriodType::ptShort, 0.6}};
  // Keeps the proofs' addresses for the comparisons below. This needs the proofs to stay where
  // they are while further ones are added to the list.
  std::vector<TTestVerschiebung*> made;
  for (const auto& [period, value] : proofs) {
    auto* proof = result.FNachweise.AddNew<TTestVerschiebung>();
    proof->FPeriod = period;
    proof->FVerschiebungNV = value;
    proof->FNachweisType = TNachweisType::nwtVerschiebung;
    made.push_back(proof);
  }
  // A fifth proof of another type at index 4: the displacement query must leave it out and the
  // shear query must return it alone.
  AddProof(result.FNachweise, 30, true, TNachweisType::nwtShear);
  EXPECT_EQ(result.GetNachweisMaxVerschiebungKurz(), made[2]);
  EXPECT_EQ(result.GetNachweisMaxVerschiebungLang(), made[1]);

  // Starts with the first proof in it, so a query that only appended would return that proof
  // twice.
  std::vector<TCustomNachweis*> list{result.FNachweise[0]};  // cleared first
  result.GetNachweiseVerschiebung(list);
  EXPECT_EQ(list, (std::vector<TCustomNachweis*>{made[0], made[1], made[2], made[3]}));
  // Reuses the vector filled by the previous call, so the four displacement proofs have to be
  // gone. The tension query below must likewise empty it although it finds nothing to put in.
  result.GetNachweiseShear(list);
  EXPECT_EQ(list, (std::vector<TCustomNachweis*>{result.FNachweise[4]}));
  result.GetNachweiseTension(list);
  EXPECT_TRUE(list.empty());
}

TEST(TLastfallResult, SortingOrdersTheEdgeProofsByAscendingEta) {
  TLastfallResult result;
  // The input is neither ascending nor descending, so leaving the order alone or merely reversing
  // it would fail. Infinity sorts as the largest value.
  for (double eta : {80.0, cInf, 20.0})
    AddProof(result.FBetonkantenNachweise, eta, true, TNachweisType::nwtShear);
  result.SortBetonkantenNachweise();
  EXPECT_EQ(result.FBetonkantenNachweise[0]->FEta, 20);
  EXPECT_EQ(result.FBetonkantenNachweise[1]->FEta, 80);
  EXPECT_EQ(result.FBetonkantenNachweise[2]->FEta, cInf);
}

// Default sets of the governing load-case results, hand-summed: combination 1
// anchors N = 10 and -5 (Nsdh 10, Nsdg 10), combination 2 N = 6 and 6 (Nsdh 6,
// Nsdg 12), combination 3 only an edge set with N = 100 (skipped), combination
// 4 no load-case result (skipped).
TEST(TLastKombinationList, MaxNsdhAndNsdgOfTheDefaultForceSets) {
  TLastKombinationList list;
  // Adds one force set with one anchor per value to the combination's first load-case result. The
  // combination must therefore still have that result when this is called.
  auto addSet = [](TLastKombination* kombination, TSKNachweisType aType, std::initializer_list<double> aN) {
    TSchnittkraefte* set = kombination->FLastfallResultList[0]->FSchnittkraftList.Emplace();
    set->FSKType.FSKNachweisType = aType;
    for (double n : aN) set->Emplace()->FN = n;
  };
  addSet(list.NewLastkombination(), TSKNachweisType::skDefault, {10, -5});
  addSet(list.NewLastkombination(), TSKNachweisType::skDefault, {6, 6});
  // With 100 this set would give both maxima if edge sets were counted.
  addSet(list.NewLastkombination(), TSKNachweisType::skEdge, {100});
  // Removes even the load-case result that a new combination brings along, so the maxima have to
  // pass over a combination that has no governing result.
  list.NewLastkombination()->FLastfallResultList.Clear();
  // The two maxima are taken independently and come from different combinations: 10 from the
  // first, 12 = 6 + 6 from the second. In the first, the -5 does not reduce the sum of 10.
  EXPECT_EQ(list.GetMaxNsdh(), 10);
  EXPECT_EQ(list.GetMaxNsdg(), 12);
  EXPECT_EQ(TLastKombinationList().GetMaxNsdh(), 0);
}

// 90 is named by the largest-utilisation selections and 10 by the smallest-eta one. No selection
// names 50 or 60, so they are removed.
TEST(TLastKombinationList, MinimizeKeepsTheCombinationsASelectionNamesInTheirOrder) {
  TLastKombinationList list;
  TLastKombination* maxEta = AddKombination(list, {90});
  AddKombination(list, {50});
  TLastKombination* minEta = AddKombination(list, {10});
  AddKombination(list, {60});
  list.Minimize();
  ASSERT_EQ(list.Count(), 2U);
  // The pointers taken before the call still match, so the kept combinations are the same objects
  // in their old order, not copies.
  EXPECT_EQ(list[0], maxEta);
  EXPECT_EQ(list[1], minEta);
}

TEST(TLastKombination, InitMakesTheSustainedLoadsEqualToTheFullOnes) {
  TLastKombination kombination;
  // gamma 1.35 and psi0 0.7 (flags off): N 10 → 9.45, My 4 → 3.78, twice as two
  // load cases.
  for (int i = 0; i < 2; ++i)
    kombination.Init(10, 1, 2, 3, 4, 5, catalogue::TLoadKind::lkWind, TLoadType::ltNormal, 1, 1.35, false,
                     0.7, false, 1, false, 1, false);
  // Init adds a load case on each call instead of replacing the previous one, and CalcLoad sums
  // over them: 2 · 10 · 1.35 · 0.7 = 18.9. The sustained value is the same because Init received
  // no separate one. Mz follows the same way from 5: 2 · 4.725 = 9.45.
  EXPECT_DOUBLE_EQ(kombination.CalcLoad(TLastfallItemType::litN), 18.9);
  EXPECT_DOUBLE_EQ(kombination.CalcLoad(TLastfallItemType::litN_sus), 18.9);
  EXPECT_DOUBLE_EQ(kombination.CalcLoad(TLastfallItemType::litMy_sus), 7.56);
  EXPECT_DOUBLE_EQ(kombination.CalcLoad(TLastfallItemType::litMz_sus), 9.45);
  EXPECT_EQ(kombination.CalcLoad(TLastfallItemType::litNone), 0);
  EXPECT_EQ(kombination.FLastfallItemList[1]->FLF, 1);
  EXPECT_EQ(kombination.FLastfallItemList[1]->FLoadKind, catalogue::TLoadKind::lkWind);
}

TEST(TLastKombination, FormulaTextsFollowTheCombinationsLoadType) {
  // A hidden gamma shows as the factor 1.0 only for the normal load types.
  TLastKombination fire;
  // The combination is ltFire while its load case is passed as ltNormal below. The text has to
  // follow the combination's type, not that of the load case.
  fire.FLoadType = TLoadType::ltFire;
  fire.Init(1, 0, 0, 0, 0, 0, catalogue::TLoadKind::lkWind, TLoadType::ltNormal, 2, 1, false, 1, false, 1,
            false, 1, false);
  EXPECT_EQ(fire.AsFormulaStringDefault(false), "E_d = F_W");
  TLastKombination normal;
  normal.Assign(fire);
  // Set after Assign, so that the type holds whatever Assign does with this field. The load cases
  // are those of the fire combination, which leaves the type as the intended cause of the
  // different text.
  normal.FLoadType = TLoadType::ltNormal;
  // The exact text is left open: it must differ from the fire text and still contain the load F_W.
  EXPECT_NE(normal.AsFormulaStringDefault(false), "E_d = F_W");
  EXPECT_NE(normal.AsFormulaStringDefault(false).find("F_W"), std::string::npos);
}

TEST(TLastKombinationList, LoadQueriesLookAtEveryCombination) {
  TLastKombinationList list;
  EXPECT_FALSE(list.HasShear() || list.HasTension() || list.HasCompression() || list.HasDynamic() ||
               list.HasShearHorizontal() || list.HasShearVertikal());
  // This combination has a load but no anchor forces, and the next one has anchor forces but no
  // load case. HasDynamic can only become true through the second, so a query that stopped at the
  // first would fail.
  list.NewLastkombination()->Init(0, 0, 0, 3, 0, 0, catalogue::TLoadKind::lkNone, TLoadType::ltNormal, 1, 1,
                                  false, 1, false, 1, false, 1, false);
  TLastKombination* second = list.NewLastkombination();
  second->FLoadType = TLoadType::ltDynamic;
  TSchnittkraefte* set = second->FLastfallResultList[0]->FSchnittkraftList.Emplace();
  set->Emplace()->FVziVz = 2;
  EXPECT_TRUE(list.HasShear());
  EXPECT_FALSE(list.HasTension());
  EXPECT_TRUE(list.HasDynamic());
  EXPECT_FALSE(list.HasShearHorizontal());
  EXPECT_TRUE(list.HasShearVertikal());
}

// ---- anchors
// ---------------------------------------------------------------------------------------

struct TAnchorCase {
  const char* FName;
  // All of these go into one load-case result of one combination.
  std::vector<double> FEtas;
  TDuebelCalcState FState;
  bool FError;
  bool FAcceptable;
  // Kept apart from FAcceptable because neither implies the other: 100 + 1e-9 has a result but is
  // not acceptable, while a calculated {0} is acceptable without having a result.
  bool FHasResult;
};

// The limit of 100 has a tolerance of 100 · 1e-12 = 1e-10, so 100 + 1e-11 passes and 100 + 1e-9
// does not. Utilisation decides, not MaxEta: {30, -1} is infinitely used and fails. An error entry
// or any state other than dcsCalculated rules the anchor out even at 30, and then HasResult is
// false too.
TEST(TDuebelResult, AcceptableOnlyWhenCalculatedWithoutErrorAndNotAbove100WithinTolerance) {
  using enum TDuebelCalcState;
  const TAnchorCase cases[] = {
      {"100 + 1e-11 is 100 within tolerance", {100 + cWithin}, dcsCalculated, false, true, true},
      {"100 + 1e-9 is above", {100 + cBeyond}, dcsCalculated, false, false, true},
      {"an infinite eta read back as NaN", {30, cNaN}, dcsCalculated, false, false, true},
      {"a plausibility error", {30}, dcsCalculated, true, false, false},
      {"not calculated", {30}, dcsNotCalculated, false, false, false},
      {"a library failed", {30}, dcsFailed, false, false, false},
      {"no utilisation above 0", {0}, dcsCalculated, false, true, false},
      // eta -1 is a proof that could not be carried out: the anchor is not verified, although its
      // MaxEta (performed proofs, -1 below the others) is only 30.
      {"a proof that could not be carried out", {30, -1}, dcsCalculated, false, false, true},
  };
  for (const TAnchorCase& c : cases) {
    TDuebelResultList list;
    TDuebelResult* result = list.Emplace();
    TLastKombination* kombination = result->FLastkombinationen.NewLastkombination();
    for (double eta : c.FEtas) AddProof(kombination->FLastfallResultList[0]->FNachweise, eta);
    result->FCalcState = c.FState;
    if (c.FError)
      result->FPlausibilityList.AddError("c < c,min", catalogue::TDuebelPlausibilityType::ptAnchorCmin);
    EXPECT_EQ(result->IsAcceptable(), c.FAcceptable) << c.FName;
    EXPECT_EQ(result->HasResult(), c.FHasResult) << c.FName;
  }
  // Calculated but without any combination: the utilisation is 0 as in the row {0}, yet the anchor
  // is not acceptable, because there is nothing that was verified.
  TDuebelResult empty;
  empty.FCalcState = dcsCalculated;
  EXPECT_FALSE(empty.IsAcceptable());
  EXPECT_FALSE(empty.HasResult());
  EXPECT_EQ(empty.MaxAuslastung(), 0);
}

struct TListCase {
  const char* FName;
  std::vector<std::pair<double, TDuebelCalcState>> FAnchors;  // governing eta and state
  // Indices into FAnchors, -1 for null. FCurrent is -1 only for the empty list, since otherwise
  // some anchor is always shown.
  int FBestPossible, FBestOverload, FFirstPossible, FCurrent;
  std::vector<int> FAllPossible;
};

// These selections compare with 100 directly, without the tolerance of IsAcceptable, so 100 +
// 1e-11 counts as an overload here. The anchor shown is the best passing one, failing that the
// best overloaded one, failing that the first in the list. Of 40, 100 and 99 the best passing one
// is 100 at index 1, while the first passing one is 40 at index 0. Ties go opposite ways: the
// earlier 80 wins among the passing, the later 120 among the overloaded.
TEST(TDuebelResultList, SelectionsComparePlainlyAndSkipAnchorsThatWereNotCalculated) {
  using enum TDuebelCalcState;
  const TListCase cases[] = {
      {"empty", {}, -1, -1, -1, -1, {}},
      {"equal passing: the earlier; equal overloaded: the later",
       {{120, dcsCalculated}, {80, dcsCalculated}, {120, dcsCalculated}, {80, dcsCalculated}},
       1,
       2,
       1,
       1,
       {1, 3}},
      {"100 + 1e-11 is above 100 here",
       {{100 + cWithin, dcsCalculated}, {40, dcsCalculated}},
       1,
       0,
       1,
       1,
       {1}},
      {"the best passing is the highest not above 100",
       {{40, dcsCalculated}, {100, dcsCalculated}, {99, dcsCalculated}},
       1,
       -1,
       0,
       1,
       {0, 1, 2}},
      {"not calculated or failed anchors are never chosen",
       {{10, dcsNotCalculated}, {150, dcsFailed}, {20, dcsFailed}, {130, dcsCalculated}},
       -1,
       3,
       -1,
       3,
       {}},
      {"nothing qualifies: the first anchor is shown",
       {{10, dcsNotCalculated}, {50, dcsFailed}},
       -1,
       -1,
       -1,
       0,
       {}},
      {"NaN is an overload, never a pass", {{cNaN, dcsCalculated}, {150, dcsCalculated}}, -1, 1, -1, 1, {}},
      {"a proof that could not be carried out never passes",
       {{-1, dcsCalculated}, {60, dcsCalculated}},
       1,
       0,
       1,
       1,
       {1}},
  };
  for (const TListCase& c : cases) {
    // A whole TResult is needed because the choice of the anchor shown belongs to it, while the
    // other selections belong to its list.
    TResult result;
    for (const auto& [eta, state] : c.FAnchors) AddAnchor(result.FDuebelResultList, {eta}, state);
    const TDuebelResultList& list = result.FDuebelResultList;
    EXPECT_EQ(IndexOf(list, list.GetBestPossibleResult()), c.FBestPossible) << c.FName;
    EXPECT_EQ(IndexOf(list, list.GetBestOverloadResult()), c.FBestOverload) << c.FName;
    EXPECT_EQ(IndexOf(list, list.GetFirstPossibleResult()), c.FFirstPossible) << c.FName;
    EXPECT_EQ(IndexOf(list, result.GetCurrentDuebelResult()), c.FCurrent) << c.FName;
    // Converted to indices in the returned order, so the comparison also checks that the list
    // order is kept.
    std::vector<int> all;
    for (const TDuebelResult* passing : list.GetAllPossibleResults()) all.push_back(IndexOf(list, passing));
    EXPECT_EQ(all, c.FAllPossible) << c.FName;
    // Only asks whether there are entries: a list of nothing but failed or uncalculated anchors
    // still expects true.
    EXPECT_EQ(list.IsResult(), !c.FAnchors.empty()) << c.FName;
  }
}

TEST(TDuebelResultList, AnAnchorWithAPlausibilityErrorIsNeverSelectedButMayBeShownFirst) {
  TResult result;
  // At 50 this anchor would pass if it had no error. With the failed one after it nothing
  // qualifies, so it is shown merely for being first.
  TDuebelResult* withError = AddAnchor(result.FDuebelResultList, {50});
  withError->FPlausibilityList.AddError("h < h,min", catalogue::TDuebelPlausibilityType::ptAnchorHmin);
  AddAnchor(result.FDuebelResultList, {70}, TDuebelCalcState::dcsFailed);
  EXPECT_EQ(result.FDuebelResultList.GetBestPossibleResult(), nullptr);
  EXPECT_EQ(result.FDuebelResultList.GetFirstPossibleResult(), nullptr);
  EXPECT_EQ(result.GetCurrentDuebelResult(), withError);
  // A Fatal entry is not an Error: the anchor still takes part.
  TDuebelResult* fatal = AddAnchor(result.FDuebelResultList, {60});
  fatal->FPlausibilityList.AddItem(TSeverityType::Fatal, "fatal", catalogue::TDuebelPlausibilityType::ptNone);
  EXPECT_EQ(result.FDuebelResultList.GetBestPossibleResult(), fatal);
}

}  // namespace
