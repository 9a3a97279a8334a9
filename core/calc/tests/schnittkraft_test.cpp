#include "core/calc/schnittkraft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/calc/calc_document.h"
#include "core/calc/tests/assign_check.h"
#include "persistence/xpers_errors.h"
#include "test_support/described_fields.h"
#include "test_support/persistence_round_trip.h"

namespace core {
namespace {

using test::ExpectAssignCopiesEveryField;

using foundation::TDblRect;

constexpr double cInf = std::numeric_limits<double>::infinity();

TSchnittkraft* AddAnchor(TSchnittkraefte& aSet, std::int32_t aIndex, double aN, double aX, double aY) {
  TSchnittkraft* sk = aSet.Emplace();
  sk->FDuebelIndex = aIndex;
  sk->FN = aN;
  sk->Fx = aX;
  sk->Fy = aY;
  return sk;
}

// Three anchors and a concrete force of -15:
//   1: N 10, N_sus 4, at (0, 0), VyiVy 3, VziVz 4 (V 5), VsenkRand 2, VparRand 1, fully bearing
//   2: N -6, N_sus -2, at (200, 0), VyiMx 1, VyiEx 2 (Vy 3), VziMx -4 (Vz -4, V 5)
//   3: N 20, at (200, 100), no shear, fully bearing
class TSchnittkraefteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TSchnittkraft* a1 = AddAnchor(FSet, 1, 10, 0, 0);
    a1->FN_sus = 4;
    a1->FVyiVy = 3;
    a1->FVziVz = 4;
    a1->FVsenkRand = 2;
    a1->FVparRand = 1;
    a1->FVollTragfaehig = true;
    TSchnittkraft* a2 = AddAnchor(FSet, 2, -6, 200, 0);
    a2->FN_sus = -2;
    a2->FVyiMx = 1;
    a2->FVyiEx = 2;
    a2->FVziMx = -4;
    AddAnchor(FSet, 3, 20, 200, 100)->FVollTragfaehig = true;
    FSet.SetBetonkraft(-15);
  }
  TSchnittkraefte FSet;
};

TEST_F(TSchnittkraefteFixture, SumsAndExtremesFollowTheHandCalculation) {
  struct Case {
    const char* Name;
    double (TSchnittkraefte::*Query)() const;
    double Expected;
  };
  const Case cases[] = {
      {"Nsdg", &TSchnittkraefte::Nsdg, 30},  // 10 + 20
      {"Nsdg_sus", &TSchnittkraefte::Nsdg_sus, 4},
      {"Nsdh", &TSchnittkraefte::Nsdh, 20},
      {"Nsdh_sus", &TSchnittkraefte::Nsdh_sus, 4},
      {"Nsdh_abs", &TSchnittkraefte::Nsdh_abs, 20},
      {"Vsdh", &TSchnittkraefte::Vsdh, 5},
      {"VSdg", &TSchnittkraefte::VSdg, 6},           // sum Vy 3 + 3, sum Vz 4 - 4
      {"VSdg_Abs", &TSchnittkraefte::VSdg_Abs, 10},  // 5 + 5
      {"VSdg_Senkrecht", &TSchnittkraefte::VSdg_Senkrecht, 2},
      {"VSdg_Parallel", &TSchnittkraefte::VSdg_Parallel, 1},
      {"Fsdh", &TSchnittkraefte::Fsdh, 20},                // anchor 3: sqrt(0² + 20²)
      {"Fsdg", &TSchnittkraefte::Fsdg, std::sqrt(936.0)},  // sqrt(30² + 6²)
      {"GetSum_Vy", &TSchnittkraefte::GetSum_Vy, 6},
      {"GetSum_Vz", &TSchnittkraefte::GetSum_Vz, 0},
      {"GetSum_VyiMx", &TSchnittkraefte::GetSum_VyiMx, 1},
      {"GetSum_VziMx", &TSchnittkraefte::GetSum_VziMx, -4},
      {"GetSum_VyiVy", &TSchnittkraefte::GetSum_VyiVy, 5},  // 3 + (0 + VyiEx 2)
      {"GetSum_VziVz", &TSchnittkraefte::GetSum_VziVz, 4},
      {"GetMaxShearLenght", &TSchnittkraefte::GetMaxShearLenght, 5},
      {"GesamtDruckKraft", &TSchnittkraefte::GesamtDruckKraft, -21},  // -15 + (-6)
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ((FSet.*c.Query)(), c.Expected) << c.Name;
  EXPECT_EQ(FSet.CountZugkraft(), 2);
  EXPECT_EQ(FSet.CountQuerkraft(), 2);
  EXPECT_EQ(FSet.GetDuebelIndicesAsString(), "1, 2, 3");
  EXPECT_EQ(FSet.GetDuebelVolltragendIndicesAsString(), "1, 3");
}

TEST_F(TSchnittkraefteFixture, GeometryQueriesOfTheGroup) {
  // Tension centroid: (10·0 + 20·200) / 30, (10·0 + 20·100) / 30.
  EXPECT_DOUBLE_EQ(FSet.GetZugschwerpunkt().x, 4000.0 / 30.0);
  EXPECT_DOUBLE_EQ(FSet.GetZugschwerpunkt().y, 2000.0 / 30.0);
  const TDblRect e = FSet.GetExtents();
  EXPECT_EQ(e.Left, 0);
  EXPECT_EQ(e.Right, 200);
  EXPECT_EQ(e.Top, 100);
  EXPECT_EQ(e.Bottom, 0);
  // Member 0..1000 × -50..150, limit 60: top 50 and bottom 50 count, left 0 counts, right 800 does not.
  double cmax = -1;
  EXPECT_EQ(FSet.GetAnzahlRaender(60, TDblRect{0, 150, 1000, -50}, cmax), 3);
  EXPECT_EQ(cmax, 50);
  EXPECT_TRUE(FSet.GetIsShearAlternating());  // Vz 4 and -4
  EXPECT_TRUE(FSet.HasShearHorizontal());
  EXPECT_TRUE(FSet.HasShearVertikal());
}

TEST(TSchnittkraefte, SetsWithoutTensionOrAnchorsHaveDefinedAnswers) {
  TSchnittkraefte compressed;
  AddAnchor(compressed, 1, -4, 10, 20);
  AddAnchor(compressed, 2, -7, 30, 40);
  EXPECT_EQ(compressed.Nsdh(), 0);
  EXPECT_EQ(compressed.Nsdh_abs(), 7);
  // No anchor in tension: no division by the empty tension sum, the origin instead.
  EXPECT_EQ(compressed.GetZugschwerpunkt().x, 0);
  EXPECT_EQ(compressed.GetZugschwerpunkt().y, 0);

  TSchnittkraefte empty;
  empty.SetBetonkraft(-12.5);
  EXPECT_EQ(empty.GesamtDruckKraft(), -12.5);  // the concrete force alone
  EXPECT_EQ(empty.Nsdg(), 0);
  EXPECT_EQ(empty.Fsdh(), 0);
  EXPECT_EQ(empty.GetZugschwerpunkt().x, 0);
  EXPECT_EQ(empty.GetDuebelIndicesAsString(), "");
  const TDblRect e = empty.GetExtents();
  EXPECT_EQ(e.Left, cInf);
  EXPECT_EQ(e.Right, -cInf);
  EXPECT_EQ(e.Top, -cInf);
  EXPECT_EQ(e.Bottom, cInf);
  EXPECT_EQ(empty.GetAnzahlRaender(1e300, TDblRect{0, 100, 100, 0}), 0);
}

TEST(TSchnittkraft, AlphaIsTheShearDirectionInDegrees) {
  struct Case {
    double Vy, Vz, Alpha;
  };
  const Case cases[] = {
      {0, -3, 270},    {-1, 0, 180}, {0, 0, 0},     {0, 2, 90},
      {1, 1, 45},      {1, -1, 315}, {-1, -1, 225}, {1e-13, 5, 90},  // Vy zero within 1e-12
      {0, 1e-13, 0},                                                 // Vz zero within 1e-12: no direction
      {1, -1e-300, 0},                                               // atan2 a hair below 0 stays in [0, 360)
  };
  for (const Case& c : cases) {
    TSchnittkraft sk;
    sk.FVyiMx = c.Vy / 2;  // the components add up
    sk.FVyiEx = c.Vy / 2;
    sk.FVziVz = c.Vz;
    EXPECT_NEAR(sk.GetAlpha(), c.Alpha, 1e-12) << c.Vy << ", " << c.Vz;
    EXPECT_GE(sk.GetAlpha(), 0);
    EXPECT_LT(sk.GetAlpha(), 360);
  }
}

TEST(TSchnittkraft, EdgesCountBelowTheLimitOnly) {
  // Member Left 0, Top 500, Right 400, Bottom 0; limit D = 100. Top, Left, Right, Bottom in that order.
  const TDblRect rect{0, 500, 400, 0};
  struct Case {
    double X, Y;
    int Count;
    double CMax;
  };
  const Case cases[] = {
      {100, 250, 0, 0},  // exactly D from the left edge does not count
      {100 - 1e-9, 250, 1, 100 - 1e-9},
      {50, 470, 2, 50},   // top 30, left 50
      {350, 20, 2, 50},   // right 50, bottom 20
      {-10, 250, 1, 10},  // outside the member: the distance is absolute
  };
  for (const Case& c : cases) {
    TSchnittkraft sk;
    sk.Fx = c.X;
    sk.Fy = c.Y;
    double cmax = -1;
    EXPECT_EQ(sk.GetAnzahlRaender(100, rect, cmax), c.Count) << c.X << ", " << c.Y;
    EXPECT_EQ(cmax, c.CMax) << c.X << ", " << c.Y;
    EXPECT_EQ(sk.GetAnzahlRaender(100, rect), c.Count);
  }
  // The tolerance floor 1e-16: one step below D = 0.5 (5.6e-17 less) is still equal, not below.
  EXPECT_FALSE(IsBelowEdgeLimit(std::nextafter(0.5, 0.0), 0.5));
  EXPECT_TRUE(IsBelowEdgeLimit(0.5 - 2e-16, 0.5));
}

TEST(TSchnittkraefte, ShearAlternatesWhenOneDirectionHasBothSigns) {
  struct Case {
    double Vy1, Vz1, Vy2, Vz2;
    bool Alternating;
  };
  const Case cases[] = {
      {0, 0, 2, -3, false},      // Vy ≥ 0 and Vz ≤ 0
      {-1, 0, 1, 0, true},       // Vy both signs
      {0, 1, 0, -1, true},       // Vz both signs
      {-1e-13, 0, 1, 0, false},  // -1e-13 is zero within tolerance
      // The round-off a torsion share leaves beside 936.7 lbf of shear points no way; a real share of
      // 0.48 lbf against 213 lbf (a load point off a row of three) does.
      {-9.2e-7, 0, 936.7, 0, false},
      {0, 9.2e-7, 936.7, -2.0, false},
      {-0.48, 0, 213.0, 0, true},
  };
  for (const Case& c : cases) {
    TSchnittkraefte set;
    TSchnittkraft* a = set.Emplace();
    a->FVyiVy = c.Vy1;
    a->FVziVz = c.Vz1;
    TSchnittkraft* b = set.Emplace();
    b->FVyiVy = c.Vy2;
    b->FVziVz = c.Vz2;
    EXPECT_EQ(set.GetIsShearAlternating(), c.Alternating) << c.Vy1 << " " << c.Vz1 << " " << c.Vy2;
  }
}

TEST(TSchnittkraftList, FindsTheFirstDefaultAndTheLastEdgeSet) {
  TSchnittkraftList list;
  TSchnittkraefte* edge1 = list.Emplace();
  edge1->FSKType.FSKNachweisType = TSKNachweisType::skEdge;
  TSchnittkraefte* default1 = list.Emplace();
  TSchnittkraefte* edge2 = list.Emplace();
  edge2->FSKType.FSKNachweisType = TSKNachweisType::skEdge;
  list.Emplace();  // a second default set
  EXPECT_EQ(list.GetDefaultSchnittkraft(), default1);
  EXPECT_EQ(list.GetBetonkantenSchnittkraefte(), edge2);
  EXPECT_EQ(TSchnittkraftList().GetDefaultSchnittkraft(), nullptr);
  EXPECT_EQ(TSchnittkraftList().GetBetonkantenSchnittkraefte(), nullptr);
  EXPECT_FALSE(list.HasShearHorizontal());
  edge1->Emplace()->FVyiMx = 1;
  EXPECT_TRUE(list.HasShearHorizontal());
  EXPECT_FALSE(list.HasShearVertikal());
}

TEST_F(TSchnittkraefteFixture, AssignCopiesDeeply) {
  FSet.FSKType = {};
  FSet.FSKType.FSKNachweisType = TSKNachweisType::skEdge;
  FSet.FSKType.FEdgeIndex = 3;
  FSet.FInPointsDruck.Add(1, 2);
  FSet.FSigmaB = 2.5;
  FSet.FHasSchwerpunktZug = true;
  FSet.FNulllinienPunkt2 = {7, 8};

  TSchnittkraftList source;
  source.Emplace()->Assign(FSet);
  TSchnittkraftList copy;
  copy.Emplace();  // replaced by the copy
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 1u);
  TSchnittkraefte& set = *copy[0];
  ASSERT_EQ(set.Count(), 3u);
  EXPECT_EQ(set[2]->FN, 20);
  EXPECT_EQ(set.FSKType.FEdgeIndex, 3);
  EXPECT_EQ(set.FInPointsDruck.Count(), 1);
  EXPECT_EQ(set.FSigmaB, 2.5);
  EXPECT_EQ(set.FBetonKraft, -15);
  EXPECT_TRUE(set.FHasSchwerpunktZug);
  EXPECT_EQ(set.FNulllinienPunkt2.y, 8);

  set[0]->FN = 99;  // the source keeps its own anchors
  EXPECT_EQ((*source[0])[0]->FN, 10);
  EXPECT_TRUE(copy.ContainsSchnittkraft(set[0]));
  EXPECT_FALSE(source.ContainsSchnittkraft(set[0]));
  EXPECT_FALSE(copy.ContainsSchnittkraft(nullptr));
}

// One force set of two anchors, written by hand from the key tables: anchors first under "@Items" (each
// with "@Type" last), then the set's own fields in declared order, points as {"x","y"}, the compression
// points as a list of points.
const std::string cTwoAnchorSet =
    R"({"@Items":[)"
    R"({"FVziMx":0,"FVyiMx":0.5,"FVziVz":-1.25,"FVyiVy":2,"FVziEx":0,"FVyiEx":0.125,"FN":10.5,"FN_sus":4,)"
    R"("Fx":-50,"Fy":75,"FVsenkRand":1.5,"FVparRand":-0.75,"FAbstandRand":100,"FAbstandP1":150,)"
    R"("FVollTragfaehig":true,"FDuebelIndex":1,"FIsSlottedHoleVertical":false,"FIsSlottedHoleParallel":true,)"
    R"("@Type":"CalcResult.TSchnittkraft"},)"
    R"({"FVziMx":0,"FVyiMx":0,"FVziVz":0,"FVyiVy":0,"FVziEx":0,"FVyiEx":0,"FN":-3,"FN_sus":0,)"
    R"("Fx":50,"Fy":75,"FVsenkRand":0,"FVparRand":0,"FAbstandRand":0,"FAbstandP1":0,)"
    R"("FVollTragfaehig":false,"FDuebelIndex":2,"FIsSlottedHoleVertical":false,"FIsSlottedHoleParallel":false,)"
    R"("@Type":"CalcResult.TSchnittkraft"}],)"
    R"("FSKType":{"FSKNachweisType":"skEdge","FEdgeIndex":2,"FForRandnahOnly":true},)"
    R"("FSchwerpunktDruck":{"x":50,"y":75},"FHasSchwerpunktDruck":true,)"
    R"("FInPointsDruck":{"@Items":[{"x":25,"y":60},{"x":75,"y":90}]},)"
    R"("FSchwerpunktZug":{"x":-50,"y":75},"FHasSchwerpunktZug":true,)"
    R"("FNulllinienPunkt1":{"x":0,"y":-20},"FNulllinienPunkt2":{"x":0,"y":170},)"
    R"("FSigmaB":1.25,"FBetonKraft":null})";

void FillTwoAnchorSet(TSchnittkraefte& aSet) {
  TSchnittkraft* a = AddAnchor(aSet, 1, 10.5, -50, 75);
  a->FVyiMx = 0.5;
  a->FVziVz = -1.25;
  a->FVyiVy = 2;
  a->FVyiEx = 0.125;
  a->FN_sus = 4;
  a->FVsenkRand = 1.5;
  a->FVparRand = -0.75;
  a->FAbstandRand = 100;
  a->FAbstandP1 = 150;
  a->FVollTragfaehig = true;
  a->FIsSlottedHoleParallel = true;
  AddAnchor(aSet, 2, -3, 50, 75);
  aSet.FSKType.FSKNachweisType = TSKNachweisType::skEdge;
  aSet.FSKType.FEdgeIndex = 2;
  aSet.FSKType.FForRandnahOnly = true;
  aSet.FSchwerpunktDruck = {50, 75};
  aSet.FHasSchwerpunktDruck = true;
  aSet.FInPointsDruck.Add(25, 60);
  aSet.FInPointsDruck.Add(75, 90);
  aSet.FSchwerpunktZug = {-50, 75};
  aSet.FHasSchwerpunktZug = true;
  aSet.FNulllinienPunkt1 = {0, -20};
  aSet.FNulllinienPunkt2 = {0, 170};
  aSet.FSigmaB = 1.25;
  aSet.FBetonKraft = -cInf;  // written as null, read back as not-a-number
}

TEST(TSchnittkraefte, WritesTheDocumentFormAndReadsItBack) {
  TSchnittkraefte set;
  FillTwoAnchorSet(set);
  EXPECT_EQ(CalcDocumentToJson(set), cTwoAnchorSet);

  TSchnittkraefte read;
  AddAnchor(read, 9, 1, 1, 1);  // replaced by the document's anchors
  ASSERT_TRUE(CalcDocumentFromJson(cTwoAnchorSet, read));
  ASSERT_EQ(read.Count(), 2u);
  EXPECT_EQ(read[0]->FVyiEx, 0.125);
  EXPECT_TRUE(read[0]->FIsSlottedHoleParallel);
  EXPECT_EQ(read[1]->FDuebelIndex, 2);
  EXPECT_EQ(read.FSKType.FSKNachweisType, TSKNachweisType::skEdge);
  EXPECT_EQ(read.FInPointsDruck.Count(), 2);
  EXPECT_EQ(read.FNulllinienPunkt2.y, 170);
  EXPECT_TRUE(std::isnan(read.FBetonKraft));
  EXPECT_EQ(CalcDocumentToJson(read), cTwoAnchorSet);
}

TEST(TSchnittkraftList, ItemsCarryTheirTypeAndNullForAnObjectInPlaceIsRefused) {
  TSchnittkraftList list;
  list.Emplace();
  const std::string text = CalcDocumentToJson(list);
  EXPECT_EQ(text.rfind(R"({"@Items":[{"@Items":[],"FSKType":{"FSKNachweisType":"skDefault")", 0), 0u) << text;
  EXPECT_NE(text.find(R"("@Type":"CalcResult.TSchnittkraefte"}]})"), std::string::npos) << text;

  // The kind and the point lists are held in place and always written: null for them was never
  // written, and reading it as "no change" would keep whatever kind the set had before.
  for (const char* text : {R"({"FSKType":null})", R"({"FInPointsDruck":null})"}) {
    SCOPED_TRACE(text);
    TSchnittkraefte set;
    EXPECT_THROW(CalcDocumentFromJson(text, set), persistence::xPers::EDocumentContentError);
  }
}

TEST(TSchnittkraft, AssignCopiesEveryDescribedField) {
  ExpectAssignCopiesEveryField<TSchnittkraft>();
  ExpectAssignCopiesEveryField<TSKType>();
  ExpectAssignCopiesEveryField<TSchnittkraefte>();
  ExpectAssignCopiesEveryField<TSchnittkraftList>();
}

TEST(TSchnittkraft, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TSchnittkraft>();
  test_support::ExpectEveryFieldRoundTrips<TSKType>();
  test_support::ExpectEveryFieldRoundTrips<TSchnittkraefte>();
  test_support::ExpectEveryFieldRoundTrips<TSchnittkraftList>();
}

}  // namespace
}  // namespace core
