// Projected edge breakout area A_Vc of an edge group built from one cone per anchor, and the edge
// geometry (c_a1, c_a2) with the narrow-member rule. Edge 0 of the test member runs along y = 0 from
// x = 0 to x = Right; the anchors' distance to it is c, their position along it AbstandP1.
#include <gtest/gtest.h>

#include <limits>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/tests/grouping_test_fixture.h"

namespace calc_aci318 {
namespace {

struct TConeAnchor {
  double c;
  double p1;
};

std::unique_ptr<core::TSchnittkraefte> EdgeGroup(std::initializer_list<TConeAnchor> aAnchors) {
  auto group = std::make_unique<core::TSchnittkraefte>();
  group->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
  group->SKType().SetEdgeIndex(0);
  std::int32_t index = 1;
  for (const TConeAnchor& at : aAnchors) {
    auto* anchor = group->Emplace<core::TSchnittkraft>();
    anchor->FAbstandRand = at.c;
    anchor->FAbstandP1 = at.p1;
    anchor->Fx = at.p1;
    anchor->Fy = at.c;
    anchor->FDuebelIndex = index++;
  }
  return group;
}

class TEdgeAreaTest : public ::testing::Test {
 protected:
  // Bottom and left sides finite at 0; the right side at aRight, finite or open; thickness h.
  void Use(double aRight, bool aRightFinite, double h, double aTop = 10000, bool aTopFinite = false) {
    test::TMemberSides sides;
    sides.Left = 0;
    sides.Bottom = 0;
    sides.Right = aRight;
    sides.Top = aTop;
    sides.LeftFinite = true;
    sides.BottomFinite = true;
    sides.RightFinite = aRightFinite;
    sides.TopFinite = aTopFinite;
    FParameter = test::MakeParameter(sides, h);
    FCalc.Calc(*FParameter, FAnchor, FResult);
  }

  std::unique_ptr<core::TCalcParameterACI318_14> FParameter;
  core::TCalcDuebelACI318_Mechanic FAnchor;
  core::TDuebelResult FResult;
  TCalcACI318_Mechanical_14 FCalc;
  double FLeft = -1;
  double FRight = -1;
  bool FNarrow = false;
};

TEST_F(TEdgeAreaTest, OneConeCutByTheFiniteEndOfTheEdge) {
  Use(1000, false, 1000);
  // Cone from 50 − 150 = −100 (cut at 0) to 200, height 1.5·100 = 150: A_Vc = 200·150 = 30000.
  EXPECT_DOUBLE_EQ(FCalc.Calc_Acv_EdgeFailure(*EdgeGroup({{100, 50}}), FLeft, FNarrow, FRight, 1000), 30000);
  EXPECT_DOUBLE_EQ(FLeft, 50);
  EXPECT_EQ(FRight, std::numeric_limits<double>::infinity());  // the edge goes on to the right
  EXPECT_FALSE(FNarrow);
}

TEST_F(TEdgeAreaTest, OverlappingConesMeetAtTheMiddleOfTheirOverlap) {
  Use(1000, true, 1000);
  // Cones 150..450 and 350..650 cut at 400: 250·150 + 250·150 = 75000 = the union 500·150.
  EXPECT_DOUBLE_EQ(
      FCalc.Calc_Acv_EdgeFailure(*EdgeGroup({{100, 500}, {100, 300}}), FLeft, FNarrow, FRight, 1000), 75000);
  EXPECT_DOUBLE_EQ(FLeft, 300);
  EXPECT_DOUBLE_EQ(FRight, 500);
}

TEST_F(TEdgeAreaTest, EveryConeTakesTheCriticalEdgeDistance) {
  Use(1000, true, 1000);
  // An anchor at c = 200 (u = 500) with one in front of it at c = 50 (u = 550): the breakout from the rear
  // row takes c_a1 = 200 for both (R17.5.2.1), 200..800 and 250..850: A_Vc = 650·300 = 195000, from
  // either end of the edge (mirrored, u = 500 and 450, the same). With each anchor's own c the front cone,
  // 475..625, lay inside the other and added nothing.
  EXPECT_DOUBLE_EQ(
      FCalc.Calc_Acv_EdgeFailure(*EdgeGroup({{200, 500}, {50, 550}}), FLeft, FNarrow, FRight, 1000), 195000);
  EXPECT_DOUBLE_EQ(
      FCalc.Calc_Acv_EdgeFailure(*EdgeGroup({{50, 450}, {200, 500}}), FLeft, FNarrow, FRight, 1000), 195000);
}

TEST_F(TEdgeAreaTest, AnEmptyGroupHasNoArea) {
  Use(1000, true, 1000);
  EXPECT_EQ(FCalc.Calc_Acv_EdgeFailure(core::TSchnittkraefte{}, FLeft, FNarrow, FRight, 1000), 0);
  EXPECT_TRUE(FNarrow);
  EXPECT_EQ(FLeft, 0);
}

TEST_F(TEdgeAreaTest, NarrowThinMemberReducesTheEdgeDistance) {
  Use(300, true, 100);
  // c = 200 at 100 on an edge of 300: the cone −200..400 passes both ends and 1.5·200 > h = 100.
  // A_Vc = 300·min(300, 100) = 30000; c_a1 = max(max(100, 200)/1.5, 100/1.5, 0/3) = 133.33;
  // c_a2 = min(100, 200) = 100.
  const TEdgeGeometry geometry = FCalc.CalcEdgeGeometry(*EdgeGroup({{200, 100}}));
  EXPECT_DOUBLE_EQ(geometry.A_Vc, 30000);
  EXPECT_DOUBLE_EQ(geometry.c_a1, 200 / 1.5);
  EXPECT_DOUBLE_EQ(geometry.c_a2, 100);
  EXPECT_EQ(geometry.MassgebendeDuebel, "1");
}

TEST_F(TEdgeAreaTest, TheNarrowMemberRuleNeverRaisesTheEdgeDistance) {
  // Four anchors on a 1200 × 300 rectangle (two rows at c = 50 and 350) in a closed member 1400 wide,
  // h = 100. The spacing rule takes the larger side, s = 1200, and s/3 = 400 would exceed the real
  // c_a1 = 350; the edge distance in use stays 350.
  Use(1400, true, 100, 400, true);
  const TEdgeGeometry geometry =
      FCalc.CalcEdgeGeometry(*EdgeGroup({{50, 100}, {50, 1300}, {350, 100}, {350, 1300}}));
  EXPECT_DOUBLE_EQ(geometry.c_a1, 350);
  EXPECT_DOUBLE_EQ(geometry.c_a2, 100);
}

TEST_F(TEdgeAreaTest, AnEdgeTheMemberLacksIsAnError) {
  Use(1000, true, 1000);
  auto group = EdgeGroup({{100, 50}});
  group->SKType().SetEdgeIndex(7);
  EXPECT_THROW(FCalc.CalcEdgeGeometry(*group), EACI318CalcError);
}

}  // namespace
}  // namespace calc_aci318
