// The governing-proof queries of the proof list, as tables: eta in percent, −1 = could not be carried
// out, NaN = an infinite eta read back from a document. Expected values follow from the rules by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/calc/calc_nachweise_ec.h"
#include "core/calc/custom_calc_nachweise.h"
#include "core/calc/tests/nachweis_test_classes.h"

namespace core {
namespace {

// NaN equals nothing, itself included, so the tables expect cInf where a query reads a NaN eta,
// and std::isnan is used where the NaN itself must be found.
constexpr double cInf = std::numeric_limits<double>::infinity();
const double cNaN = std::nan("");

using test::TTestVerschiebung;

// One row of a proof table. The defaults describe a performed steel tension proof, so {40} alone
// is enough; rows are filled by position, so the order of the fields must stay.
struct TProof {
  double Eta;
  bool Performed = true;
  TNachweisType Type = TNachweisType::nwtTension;
  TFailureKind Failure = TFailureKind::fkSteel;
};

// Appends to whatever the list already holds, so a row number is also the list index only if the
// list was empty before.
void Fill(TNachweisList& aList, const std::vector<TProof>& aProofs) {
  for (const TProof& proof : aProofs) {
    TCustomNachweis* nachweis = aList.AddNew<TCustomNachweis>();
    nachweis->FEta = proof.Eta;
    nachweis->FNachweisGefuehrt = proof.Performed;
    nachweis->FNachweisType = proof.Type;
    nachweis->FFailureKind = proof.Failure;
  }
}

// Index of a proof in the list, −1 for null.
int IndexOf(const TNachweisList& aList, const TCustomNachweis* aNachweis) {
  for (std::size_t i = 0; i < aList.Count(); ++i)
    if (aList[i] == aNachweis) return static_cast<int>(i);
  return -1;
}

struct TScanCase {
  std::string Name;
  std::vector<TProof> Proofs;
  double MaxEta, MaxAuslastung, MinEta;
  int GefuehrtCount;
  bool NichtMoeglich;
};

TEST(TNachweisList, ScansThePerformedProofs) {
  // The negative rows show where the queries part: {-1} gives 0 for MaxEta and MinEta but infinity
  // for MaxAuslastung, while {-0.5} gives 0 for all three. With no performed proof the maxima are
  // 0 and MinEta is infinity, so an infinite MinEta can mean that nothing was performed.
  const std::vector<TScanCase> cases = {
      {"empty list", {}, 0, 0, cInf, 0, false},
      {"only proof not possible", {{-1}}, 0, cInf, 0, 1, true},
      {"-1 within tolerance", {{-1 + 1e-13}}, 0, cInf, 0, 1, true},
      {"other negative eta is no infinity", {{-0.5}}, 0, 0, 0, 1, true},
      {"unperformed -1 still not possible", {{-1, false}, {40}}, 40, 40, 40, 1, true},
      {"performed 30 70 0", {{30}, {70}, {0}}, 70, 70, 0, 2, false},
      {"performed 30 70", {{30}, {70}}, 70, 70, 30, 2, false},
      {"unperformed proof ignored", {{150, false}, {20}}, 20, 20, 20, 1, false},
      {"nothing performed", {{150, false}}, 0, 0, cInf, 0, false},
      {"eta zero within tolerance not counted", {{1e-13}}, 1e-13, 1e-13, 1e-13, 0, false},
      {"NaN eta is infinite", {{cNaN}, {50}}, cInf, cInf, 50, 2, false},
      {"infinite eta", {{cInf}}, cInf, cInf, cInf, 1, false},
  };
  for (const TScanCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNachweisList list;
    Fill(list, c.Proofs);
    EXPECT_EQ(list.MaxEta(), c.MaxEta);
    EXPECT_EQ(list.MaxAuslastung(), c.MaxAuslastung);
    EXPECT_EQ(list.MinEta(), c.MinEta);
    // Counts performed proofs whose eta is not zero within tolerance: 30, 70 and 0 give 2, and
    // 1e-13 alone gives 0. A performed −1 does count.
    EXPECT_EQ(list.GetNachweisGefuehrtCount(), c.GefuehrtCount);
    EXPECT_EQ(list.NachweisNichtMoeglich(), c.NichtMoeglich);
  }
}

struct TBetaCase {
  std::string Name;
  std::vector<TProof> Proofs;
  double Beta;
  int Governing;  // index, −1 for none
};

TEST(TNachweisList, BetaNTakesTheFirstOfTheLargestPerformedTensionEtas) {
  using enum TNachweisType;
  // betaN compares exactly: 60 + 1e-11 replaces 60, although the difference is below the relative
  // bound 60·1e-12 = 6e-11 within which GetNachweisByFailureKind would keep the earlier proof.
  // Neither 0 nor −1 governs; both leave beta at 0 without a proof.
  const std::vector<TBetaCase> cases = {
      {"empty", {}, 0, -1},
      {"tie keeps the first", {{40}, {60}, {60}}, 60, 1},
      {"greater by 1e-11 replaces (exact)", {{60}, {60 + 1e-11}}, 60 + 1e-11, 1},
      {"unperformed and shear ignored", {{30}, {90, false}, {95, true, nwtShear}}, 30, 0},
      {"eta 0 gives no proof", {{0}}, 0, -1},
      {"not possible gives no proof", {{-1}}, 0, -1},
      {"NaN governs as infinity", {{80}, {cNaN}, {90}}, cInf, 1},
  };
  for (const TBetaCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNachweisList list;
    Fill(list, c.Proofs);
    TCustomNachweis* governing = nullptr;
    EXPECT_EQ(list.betaN(governing), c.Beta);
    EXPECT_EQ(IndexOf(list, governing), c.Governing);
  }
}

TEST(TNachweisList, EachBetaReadsItsOwnType) {
  using enum TNachweisType;
  TNachweisList list;
  // Each type has an eta of its own, so a query that picks up a neighbouring type returns a
  // different number.
  Fill(list, {{10, true, nwtTension},
              {20, true, nwtShear},
              {30, true, nwtTensionShear},
              {40, true, nwtMultipleFastenings},
              {50, true, nwtInteraktion},
              {60, true, nwtVerschiebung}});
  TCustomNachweis* governing = nullptr;
  EXPECT_EQ(list.betaN(), 10);
  EXPECT_EQ(list.betaV(governing), 20);
  EXPECT_EQ(governing, list[1]);
  EXPECT_EQ(list.betaTensionShear(governing), 30);
  EXPECT_EQ(governing, list[2]);
  EXPECT_EQ(list.betaMultipleFastening(governing), 40);
  EXPECT_EQ(governing, list[3]);
  EXPECT_EQ(list.betaNV(), 50);
  EXPECT_EQ(list.MaxEta(), 60);
}

TEST(TNachweisList, GetNachweisMaxEtaFiltersByTypeAndFailureKindSet) {
  using enum TNachweisType;
  using enum TFailureKind;
  TNachweisList list;
  // The rows at 0 and 3 tie at 70 but differ in failure kind, so the set passed in decides which
  // one is found. The unperformed 99 would win the steel queries if the flag were ignored.
  Fill(list, {{70, true, nwtTension, fkConcrete},
              {90, true, nwtShear, fkSteel},
              {50, true, nwtTension, fkSteel},
              {70, true, nwtTension, fkSteel},
              {99, false, nwtTension, fkSteel},
              {-1, true, nwtTension, fkReinforcement}});
  EXPECT_EQ(IndexOf(list, list.GetNachweisMaxEta(nwtTension, {fkSteel})), 3);
  EXPECT_EQ(IndexOf(list, list.GetNachweisMaxEta(nwtTension, {fkSteel, fkConcrete})), 0);  // first of a tie
  // Unlike betaN, this query hands out a proof with eta −1 when nothing else matches, so a
  // non-null result does not mean that the proof could be carried out.
  EXPECT_EQ(IndexOf(list, list.GetNachweisMaxEta(nwtTension, {fkReinforcement})), 5);      // the only one
  EXPECT_EQ(list.GetNachweisMaxEta(nwtTension, {fkTimber}), nullptr);
  EXPECT_EQ(list.GetNachweisMaxEta(nwtInteraktion, TFailureKindSet::All()), nullptr);
  // NaN ranks as infinity, so index 2, at 50 before, now passes the 70 at index 3.
  list[2]->FEta = cNaN;
  EXPECT_EQ(IndexOf(list, list.GetNachweisMaxEta(nwtTension, {fkSteel})), 2);
}

TEST(TNachweisList, GetNachweisByFailureKindReplacesOnlyWhenGreaterWithinTolerance) {
  using enum TNachweisType;
  using enum TFailureKind;
  TNachweisList list;
  Fill(list, {{50, true, nwtShear, fkConcrete},
              {50 + 1e-11, true, nwtShear, fkConcrete},  // |Δ| = 1e-11 ≤ 50·1e-12 = 5e-11: equal
              {80, false, nwtShear, fkConcrete},
              {60, true, nwtShear, fkSteel}});
  EXPECT_EQ(IndexOf(list, list.GetNachweisByFailureKind(nwtShear, fkConcrete, true)), 0);
  // With true only performed proofs are searched; with false the unperformed 80 at index 2
  // governs. The steel proof with 60 stays out because its failure kind differs.
  EXPECT_EQ(IndexOf(list, list.GetNachweisByFailureKind(nwtShear, fkConcrete, false)), 2);
  EXPECT_EQ(list.GetNachweisByFailureKind(nwtTension, fkConcrete, false), nullptr);
  list[1]->FEta = 50 + 1e-9;  // 1e-9 > 5e-11: greater
  EXPECT_EQ(IndexOf(list, list.GetNachweisByFailureKind(nwtShear, fkConcrete, true)), 1);
}

TEST(TNachweisList, MaxVerschiebungReadsOnlyPerformedDisplacementProofs) {
  TNachweisList list;
  EXPECT_EQ(list.MaxVerschiebung(), 0);
  // The first entry spells out std::pair so that the element type can be deduced for the shorter
  // ones. 2.0 is the largest value but not performed, so 0.8 is expected.
  for (auto [value, performed] : {std::pair{0.3, true}, {2.0, false}, {0.8, true}}) {
    auto* proof = list.AddNew<TTestVerschiebung>();
    proof->FNachweisType = TNachweisType::nwtVerschiebung;
    proof->FNachweisGefuehrt = performed;
    proof->FVerschiebungNV = value;
  }
  // A proof of displacement type read under an unknown class has no displacement field to read.
  Fill(list, {{5, true, TNachweisType::nwtVerschiebung}});
  EXPECT_EQ(list.MaxVerschiebung(), 0.8);
  // The cast is valid because the loop added index 1 as TTestVerschiebung; index 3 is a plain
  // TCustomNachweis and must not be cast this way. Once performed, the NaN reads as infinity.
  static_cast<TTestVerschiebung*>(list[1])->FNachweisGefuehrt = true;
  static_cast<TTestVerschiebung*>(list[1])->FVerschiebungNV = cNaN;
  EXPECT_EQ(list.MaxVerschiebung(), cInf);
}

TEST(TNachweisComparer, OrdersByAscendingEtaWithNaNAsInfinity) {
  struct TCase {
    double Left, Right;
    int Expected;
  };
  // The tolerance grows with the eta: at 50 it is 50·1e-12 = 5e-11, so a difference of 1e-11
  // compares as 0 and one of 1e-9 as −1.
  const std::vector<TCase> cases = {
      {80, 20, 1},     {20, 80, -1},        {cInf, cInf, 0},     {cInf, 80, 1},
      {cNaN, cInf, 0}, {cNaN, cNaN, 0},     {20, cNaN, -1},      {cNaN, 20, 1},
      {-1, 0, -1},     {50, 50 + 1e-11, 0}, {50, 50 + 1e-9, -1},
  };
  const TNachweisComparer comparer;
  for (const TCase& c : cases) {
    TCustomNachweis left;
    TCustomNachweis right;
    left.FEta = c.Left;
    right.FEta = c.Right;
    EXPECT_EQ(comparer.Compare(&left, &right), c.Expected) << c.Left << " vs " << c.Right;
  }
}

TEST(TNachweisList, SortPutsTheGoverningProofLast) {
  TNachweisList list;
  Fill(list, {{80}, {cInf}, {20}, {cNaN}, {50}, {50 + 1e-11}, {-1}});
  // Taken before sorting, since Sort changes the positions but not the objects; the addresses then
  // show whether equal etas kept their order.
  TCustomNachweis* first50 = list[4];
  TCustomNachweis* second50 = list[5];
  TCustomNachweis* infinite = list[1];
  list.Sort();
  std::vector<double> etas;
  for (const auto& nachweis : list) etas.push_back(nachweis->FEta);
  EXPECT_EQ(etas[0], -1);
  EXPECT_EQ(etas[1], 20);
  EXPECT_EQ(list[2], first50);  // equal within tolerance: order kept
  EXPECT_EQ(list[3], second50);
  EXPECT_EQ(etas[4], 80);
  EXPECT_EQ(list[5], infinite);  // +infinity and NaN are equal: order kept
  EXPECT_TRUE(std::isnan(etas[6]));
}

TEST(TNachweisList, FindsProofsByKindTypeAndClass) {
  TNachweisList list;
  list.AddNew<TCustomNachweis>()->FNachweisKind = TNachweisKind::nkPullout_ACI318_14;
  auto* interaktion = list.AddNew<TCustomNachweisInteraktion>();
  auto* edge = list.AddNew<TCustomNachweisBetonkantenbruch>();
  auto* edge2 = list.AddNew<TCustomNachweisBetonkantenbruch>();
  // Same kind as the proof at index 0, so the lookup by kind below has to return the first of two
  // matches.
  edge2->FNachweisKind = TNachweisKind::nkPullout_ACI318_14;

  EXPECT_EQ(list.GetNachweis(TNachweisKind::nkPullout_ACI318_14), list[0]);
  EXPECT_EQ(list.GetNachweis(TNachweisKind::nkPullout_ACI318_11), nullptr);
  EXPECT_EQ(list.GetNachweis(TNachweisType::nwtShear), edge);  // performed or not
  EXPECT_EQ(list.GetNachweis(TNachweisType::nwtSandwich), nullptr);
  EXPECT_EQ(list.GetNachweisByClass<TCustomNachweisInteraktion>(), interaktion);
  EXPECT_EQ(list.GetNachweisByClass(TCustomNachweis::ClassInfo()), list[0]);
  EXPECT_EQ(list.GetNachweisByClass<TCustomNachweisStahlVersagen>(), nullptr);
  EXPECT_EQ(list.GetNachweiseBetonkantenbruch(),
            (std::vector<TCustomNachweisBetonkantenbruch*>{edge, edge2}));
  // Starts with an unrelated entry to show that this overload replaces the content of the vector
  // instead of appending to it.
  std::vector<TCustomNachweis*> observed{list[0]};
  list.GetNachweiseBetonkantenbruch(observed);
  EXPECT_EQ(observed, (std::vector<TCustomNachweis*>{edge, edge2}));
}

}  // namespace
}  // namespace core
