// Grouping of anchors by their breakout squares, the projected breakout areas A_Nc of groups and of one
// anchor inside a group, and the spacing used for narrow members. Every expected value is worked out
// by hand in the table rows (h_ef = 100 mm, so the square side is a = 3·h_ef = 300 mm).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_aci318/custom_calc.h"
#include "calc_aci318/tests/grouping_test_fixture.h"
#include "core/calc/calc_result.h"

namespace calc_aci318 {
namespace {

using test::MakeParameter;
using test::MakeSet;
using test::TAnchorAt;
using test::TMemberSides;

constexpr double a = 300;  // 3·h_ef with h_ef = 100 mm

// Left side at x = 0 and bottom side at y = 0 finite, the other two open.
TMemberSides CornerAtOrigin() {
  TMemberSides sides;
  sides.Left = 0;
  sides.Bottom = 0;
  sides.LeftFinite = true;
  sides.BottomFinite = true;
  return sides;
}

TMemberSides LeftEdgeAtOrigin() {
  TMemberSides sides;
  sides.Left = 0;
  sides.LeftFinite = true;
  return sides;
}

class TGroupingTest : public ::testing::Test {
 protected:
  void Use(const TMemberSides& aSides,
           catalogue::TUnitSystem aUnitSystem = catalogue::TUnitSystem::usMetric) {
    FParameter = MakeParameter(aSides, 1000, aUnitSystem);
    FCalc.Calc(*FParameter, FResult);
  }
  std::vector<std::string> GroupTexts(const core::TSchnittkraefte& aSet, double aSide) {
    core::TSchnittkraftList groups;
    FCalc.BuildConeGroups(aSet, groups, aSide);
    std::vector<std::string> texts;
    for (const auto& group : groups) texts.push_back(group->GetDuebelIndicesAsString());
    return texts;
  }

  std::unique_ptr<core::TCalcParameterACI318_14> FParameter;
  core::TDuebelResult FResult;
  TCustomCalcBeton FCalc;
};

TEST_F(TGroupingTest, JoinsAnchorsOnlyWhenTheirSquaresOverlapInAnArea) {
  Use(TMemberSides{});
  using Texts = std::vector<std::string>;
  // Exactly a apart the squares touch along an edge: two groups; 0.001 closer they overlap.
  EXPECT_EQ(GroupTexts(*MakeSet({{0, 0}, {300, 0}}), a), (Texts{"1", "2"}));
  EXPECT_EQ(GroupTexts(*MakeSet({{0, 0}, {299.999, 0}}), a), (Texts{"1, 2"}));
  // Diagonal neighbours touching at a corner stay apart.
  EXPECT_EQ(GroupTexts(*MakeSet({{0, 0}, {300, 300}}), a), (Texts{"1", "2"}));
  // A chain 1-3-2 is one group, read in the order the anchors are reached.
  EXPECT_EQ(GroupTexts(*MakeSet({{0, 0}, {500, 0}, {250, 0}}), a), (Texts{"1, 3, 2"}));
  EXPECT_EQ(GroupTexts(*MakeSet({{0, 0}, {1000, 0}, {200, 0}}), a), (Texts{"1, 3", "2"}));
  // Side 0: every anchor is its own group.
  EXPECT_EQ(GroupTexts(*MakeSet({{0, 0}, {0, 0}, {10, 0}}), 0), (Texts{"1", "2", "3"}));
}

TEST_F(TGroupingTest, GroupsCarryTheSetsCompressionAndTensionData) {
  Use(TMemberSides{});
  auto set = MakeSet({{0, 0, 5}, {100, 0, 5}});
  set->SetHasSchwerpunktDruck(true);
  set->SetSchwerpunktDruck({1, 2});
  set->FBetonKraft = -7;
  set->SetNulllinienPunkt1({3, 4});
  set->SetNulllinienPunkt2({5, 6});
  set->SetHasSchwerpunktZug(true);
  set->SetSchwerpunktZug({7, 8});
  core::TSchnittkraftList groups;
  FCalc.BuildConeGroups(*set, groups, a);
  ASSERT_EQ(groups.Count(), 1u);
  const core::TSchnittkraefte& group = *groups[0];
  EXPECT_TRUE(group.HasSchwerpunktDruck());
  EXPECT_EQ(group.SchwerpunktDruck().y, 2);
  EXPECT_EQ(group.FBetonKraft, -7);
  EXPECT_EQ(group.NulllinienPunkt2().x, 5);
  EXPECT_EQ(group.SchwerpunktZug().y, 8);
  EXPECT_EQ(group.Nsdg(), 10);
}

TEST_F(TGroupingTest, RefusesCoordinatesTheClipperCannotTakeAndRestoresThePathScale) {
  Use(TMemberSides{});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(BreakoutSquaresOverlap({nan, 0}, {0, 0}, a), EACI318CalcError);
  EXPECT_EQ(PathScale, 10);
  EXPECT_THROW(BreakoutSquaresOverlap({1e300, 0}, {0, 0}, a), EACI318CalcError);
  EXPECT_EQ(PathScale, 10);
}

struct TAreaCase {
  const char* Name;
  TMemberSides Sides;
  std::vector<TAnchorAt> Anchors;
  double A_Nc;
};

TEST_F(TGroupingTest, ProjectedBreakoutAreaOfGroupsNearNoneOneAndTwoEdges) {
  const TAreaCase cases[] = {
      // (3·h_ef)² = 300² = 90000
      {"single anchor far from edges", TMemberSides{}, {{0, 0}}, 90000},
      // c = 1.0·h_ef: (100 + 150)·300 = 75000 = 3·h_ef·2.5·h_ef
      {"single anchor at c = h_ef", LeftEdgeAtOrigin(), {{100, 500}}, 75000},
      // corner c1 = 100, c2 = 50: (100 + 150)·(50 + 150) = 250·200 = 50000
      {"single anchor in a corner", CornerAtOrigin(), {{100, 50}}, 50000},
      // s = 100 < 3·h_ef: 300·(300 + 100) = 120000
      {"two anchors far from edges", TMemberSides{}, {{0, 0}, {100, 0}}, 120000},
      // from the edge to 200 + 150: 350·300 = 105000
      {"two anchors along x near one edge", LeftEdgeAtOrigin(), {{100, 0}, {200, 0}}, 105000},
      // x 0..350, y 0..(75 + 150) = 225: 350·225 = 78750
      {"two anchors near two edges", CornerAtOrigin(), {{100, 75}, {200, 75}}, 78750},
      // 2×2 group at 200 spacing in a corner, c = 100: (100 + 200 + 150)² = 450² = 202500
      {"four anchors in a corner",
       CornerAtOrigin(),
       {{100, 100}, {300, 100}, {100, 300}, {300, 300}},
       202500},
      // diagonal: 2·90000 − overlap 100·100 = 170000
      {"two diagonal anchors", TMemberSides{}, {{0, 0}, {200, 200}}, 170000},
  };
  for (const TAreaCase& c : cases) {
    Use(c.Sides);
    auto set = std::make_unique<core::TSchnittkraefte>();
    for (const TAnchorAt& at : c.Anchors) {
      auto* anchor = set->Emplace<core::TSchnittkraft>();
      anchor->Fx = at.x;
      anchor->Fy = at.y;
    }
    EXPECT_DOUBLE_EQ(FCalc.Calc_A_Nc(*set, a), c.A_Nc) << c.Name;
  }
}

TEST_F(TGroupingTest, AnAnchorsShareIsTheNearerPartOfTheOverlaps) {
  Use(TMemberSides{});
  // Two anchors s = 100 apart: each takes half of 120000.
  auto pair = MakeSet({{0, 0}, {100, 0}});
  EXPECT_DOUBLE_EQ(FCalc.Calc_A_Nc_Anchor(*(*pair)[0], *pair, a), 60000);
  EXPECT_DOUBLE_EQ(FCalc.Calc_A_Nc_Anchor(*(*pair)[1], *pair, a), 60000);
  // Three in a row at s = 100: the bisectors x = 50 and x = 150 cut the union of 500·300 = 150000 into
  // 200·300 = 60000, 100·300 = 30000 and 60000.
  auto row = MakeSet({{0, 0}, {100, 0}, {200, 0}});
  EXPECT_DOUBLE_EQ(FCalc.Calc_A_Nc_Anchor(*(*row)[0], *row, a), 60000);
  EXPECT_DOUBLE_EQ(FCalc.Calc_A_Nc_Anchor(*(*row)[1], *row, a), 30000);
  EXPECT_DOUBLE_EQ(FCalc.Calc_A_Nc_Anchor(*(*row)[2], *row, a), 60000);
}

TEST_F(TGroupingTest, DiagonalNeighboursFartherThanTheSquareSideStillShareTheirOverlap) {
  Use(TMemberSides{});
  // (0, 0) and (250, 250) are 353.6 apart, more than a, yet their squares overlap in 50·50 = 2500.
  // The union is 2·90000 − 2500 = 177500, so each share is 88750 and the shares add up to the union.
  auto set = MakeSet({{0, 0}, {250, 250}});
  const double first = FCalc.Calc_A_Nc_Anchor(*(*set)[0], *set, a);
  const double second = FCalc.Calc_A_Nc_Anchor(*(*set)[1], *set, a);
  EXPECT_NEAR(first, 88750, 1e-6);
  EXPECT_NEAR(second, 88750, 1e-6);
  EXPECT_NEAR(first + second, FCalc.Calc_A_Nc(*set, a), 1e-6);
}

TEST_F(TGroupingTest, AShareStaysInsideTheMember) {
  Use(LeftEdgeAtOrigin());
  // Edge at x = 0, anchors at x = 100 and 200: union 350·300 = 105000, bisector at x = 150:
  // the first anchor keeps 150·300 = 45000, the second (150..350) 200·300 = 60000.
  auto set = MakeSet({{100, 0}, {200, 0}});
  EXPECT_DOUBLE_EQ(FCalc.Calc_A_Nc_Anchor(*(*set)[0], *set, a), 45000);
  EXPECT_DOUBLE_EQ(FCalc.Calc_A_Nc_Anchor(*(*set)[1], *set, a), 60000);
}

TEST_F(TGroupingTest, SpacingOfNarrowMembers) {
  TMemberSides closed;
  closed.LeftFinite = closed.RightFinite = closed.TopFinite = closed.BottomFinite = true;
  Use(closed);
  auto rectangle = MakeSet({{0, 0}, {200, 0}, {0, 100}, {200, 100}});
  // Four finite edges: the larger side of the rectangle, even above the limit.
  EXPECT_DOUBLE_EQ(FCalc.GetMaxSpacing(*rectangle, 150), 200);
  TMemberSides openLeft = closed;
  openLeft.LeftFinite = false;
  Use(openLeft);
  // Three finite edges, the smallest-x edge open: the spacing across y.
  EXPECT_DOUBLE_EQ(FCalc.GetMaxSpacing(*rectangle, 150), 100);
  Use(TMemberSides{});
  // Hull rule: edges 100, 250 and √(100² + 250²) = 269.26; the longest below the limit counts.
  auto triangle = MakeSet({{0, 0}, {100, 0}, {0, 250}});
  EXPECT_NEAR(FCalc.GetMaxSpacing(*triangle, 300), 269.2582403567252, 1e-9);
  EXPECT_DOUBLE_EQ(FCalc.GetMaxSpacing(*triangle, 260), 250);
  EXPECT_DOUBLE_EQ(FCalc.GetMaxSpacing(*triangle, 50), 0);
  EXPECT_DOUBLE_EQ(FCalc.GetMaxSpacing(*MakeSet({{5, 5}}), 300), 0);
}

TEST_F(TGroupingTest, CentroidsOfTension) {
  Use(TMemberSides{});
  // N = 30 at x = 0 and N = 10 at x = 200, a compressed anchor at x = 400:
  // resultant at (30·0 + 10·200)/40 = 50, centroid of tensioned anchors at 100.
  auto set = MakeSet({{0, 0, 30}, {200, 0, 10}, {400, 0, -20}});
  EXPECT_DOUBLE_EQ(FCalc.GetTensionResultantPoint(*set).x, 50);
  EXPECT_DOUBLE_EQ(FCalc.GetTensionedAnchorsCentroid(*set).x, 100);
  auto noTension = MakeSet({{10, 10, -1}});
  EXPECT_EQ(FCalc.GetTensionResultantPoint(*noTension).x, 0);
  EXPECT_EQ(FCalc.GetTensionedAnchorsCentroid(*noTension).y, 0);
}

}  // namespace
}  // namespace calc_aci318
