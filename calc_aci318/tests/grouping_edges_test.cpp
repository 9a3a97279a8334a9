// Grouping of the sheared anchors along one edge: groups by edge distance (with the 0.1 mm tolerance in
// both unit systems), parts whose cones touch, and the shear of anchors standing behind one another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_aci318/custom_calc.h"
#include "calc_aci318/tests/grouping_test_fixture.h"
#include "core/calc/calc_result.h"

namespace calc_aci318 {
namespace {

struct TEdgeAnchor {
  double c;   // edge distance
  double p1;  // position along the edge
  double VsenkRand = 0;
  bool VerticalSlot = false;
};

std::unique_ptr<core::TSchnittkraefte> EdgeSet(std::initializer_list<TEdgeAnchor> aAnchors) {
  auto set = std::make_unique<core::TSchnittkraefte>();
  set->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
  set->SKType().SetEdgeIndex(3);
  std::int32_t index = 1;
  for (const TEdgeAnchor& e : aAnchors) {
    auto* anchor = set->Emplace<core::TSchnittkraft>();
    anchor->FAbstandRand = e.c;
    anchor->FAbstandP1 = e.p1;
    anchor->FVsenkRand = e.VsenkRand;
    anchor->FIsSlottedHoleVertical = e.VerticalSlot;
    anchor->FDuebelIndex = index++;
  }
  return set;
}

class TEdgeGroupingTest : public ::testing::Test {
 protected:
  std::vector<std::string> Groups(const core::TSchnittkraefte& aSet, catalogue::TUnitSystem aUnitSystem) {
    FParameter = test::MakeParameter(test::TMemberSides{}, 1000, aUnitSystem);
    FCalc.Calc(*FParameter, FResult);
    core::TSchnittkraftList groups;
    FCalc.GroupEdgeAnchors(aSet, groups);
    std::vector<std::string> texts;
    for (const auto& group : groups) {
      EXPECT_EQ(group->SKType().EdgeIndex(), 3);
      texts.push_back(group->GetDuebelIndicesAsString());
    }
    return texts;
  }

  std::unique_ptr<core::TCalcParameterACI318_14> FParameter;
  core::TDuebelResult FResult;
  TCustomCalcBeton FCalc;
};

using Texts = std::vector<std::string>;

TEST_F(TEdgeGroupingTest, TheNearestRowFormsTheEdgeGroupWithinATenthOfAMillimetre) {
  const auto metric = catalogue::TUnitSystem::usMetric;
  const auto imperial = catalogue::TUnitSystem::usImperial;
  // Metric: 100.05 mm lies within 0.1 mm of 100, 100.2 mm does not.
  EXPECT_EQ(Groups(*EdgeSet({{100, 0}, {100.05, 200}, {100.2, 400}}), metric), (Texts{"1, 2"}));
  // Imperial: 0.1 mm = 0.003937 in. 4.003 in lies within it; 4.05 in (1.27 mm farther) does not,
  // although it lies within 0.1 in.
  EXPECT_EQ(Groups(*EdgeSet({{4, 0}, {4.003, 8}, {4.05, 16}}), imperial), (Texts{"1, 2"}));
  EXPECT_EQ(Groups(*EdgeSet({{4.05, 0}, {4, 8}}), imperial), (Texts{"2"}));
  EXPECT_EQ(Groups(*EdgeSet({}), metric), Texts{});
}

TEST_F(TEdgeGroupingTest, ASlotTowardsTheEdgeChangesNoGroup) {
  const auto metric = catalogue::TUnitSystem::usMetric;
  // The edge set's views leave an anchor that slides towards the edge out of the shear towards it; the
  // grouping itself takes the nearest row, slotted or not.
  EXPECT_EQ(Groups(*EdgeSet({{300, 0}, {100, 0, 0, true}, {200, 0}}), metric), (Texts{"2"}));
  EXPECT_EQ(Groups(*EdgeSet({{300, 0}, {100, 0}, {200, 0, 0, true}}), metric), (Texts{"2"}));
}

TEST_F(TEdgeGroupingTest, PartsAreAnchorsWhoseConesTouchAlongTheEdge) {
  FParameter = test::MakeParameter(test::TMemberSides{});
  FCalc.Calc(*FParameter, FResult);
  // Cones reach 1.5·c either side: 100 and 400 with c = 100 reach 150 + 150 = 300 = the gap (touch);
  // 1000 is 600 from 400 (reach 300): a part of its own.
  auto set = EdgeSet({{100, 100}, {100, 1000}, {100, 400}});
  core::TSchnittkraftList parts;
  FCalc.SplitEdgeGroup(*set, parts);
  ASSERT_EQ(parts.Count(), 2u);
  EXPECT_EQ(parts[0]->GetDuebelIndicesAsString(), "1, 3");
  EXPECT_EQ(parts[1]->GetDuebelIndicesAsString(), "2");
  EXPECT_EQ(parts[1]->SKType().EdgeIndex(), 3);
}

TEST_F(TEdgeGroupingTest, AnchorsBehindPassOnlyTheirSharesTowardsTheEdgeToTheFrontRow) {
  FParameter = test::MakeParameter(test::TMemberSides{});
  FCalc.Calc(*FParameter, FResult);
  // Anchor 1 at c = 100 and anchor 2 behind it at c = 300 (same position along the edge).
  auto edge = EdgeSet({{100, 50, 4}, {300, 50, 6}, {100, 250, -2}});
  core::TSchnittkraftList groups;
  FCalc.GroupEdgeAnchors(*edge, groups);
  ASSERT_EQ(groups.Count(), 1u);
  FCalc.AddShearOfAnchorsBehind(*edge, *groups[0]);
  EXPECT_EQ((*groups[0])[0]->FVsenkRand, 10);  // 4 + 6
  EXPECT_EQ((*groups[0])[1]->FVsenkRand, 0);   // -2 away from the edge loads no breakout towards it
  EXPECT_EQ((*edge)[0]->FVsenkRand, 4);        // the edge's own forces are untouched
  // Anchor 2 loaded away from the edge (-6) cancels nothing of anchor 1's 4 towards it (17.5.2.5: a
  // share away from an edge belongs to the opposite edge's proof); netted, the front anchor kept 0.
  auto away = EdgeSet({{100, 50, 4}, {300, 50, -6}, {100, 250, -2}});
  core::TSchnittkraftList awayGroups;
  FCalc.GroupEdgeAnchors(*away, awayGroups);
  FCalc.AddShearOfAnchorsBehind(*away, *awayGroups[0]);
  EXPECT_EQ((*awayGroups[0])[0]->FVsenkRand, 4);
}

TEST_F(TEdgeGroupingTest, AnAnchorBehindNoneOfTheFrontRowGivesItsShearToTheNearestOneAlongTheEdge) {
  FParameter = test::MakeParameter(test::TMemberSides{});
  FCalc.Calc(*FParameter, FResult);
  // Anchor 2 at c = 180 stands at u = 200, behind neither front anchor (u = 50, 250), its row 80 behind
  // the front row, closer than the front row's c_a1 = 100 (R17.5.2.1, the whole shear on the front
  // anchors): its shares reach the front row at the nearer one, anchor 3 (50 away along the edge,
  // anchor 1 150).
  auto edge = EdgeSet({{100, 50, 4}, {180, 200, 6}, {100, 250, -2}});
  (*edge)[1]->FVparRand = 5;
  core::TSchnittkraftList groups;
  FCalc.GroupEdgeAnchors(*edge, groups);
  ASSERT_EQ(groups.Count(), 1u);
  FCalc.AddShearOfAnchorsBehind(*edge, *groups[0]);
  EXPECT_EQ((*groups[0])[0]->FVsenkRand, 4);
  EXPECT_EQ((*groups[0])[1]->FVsenkRand, 6);  // its own -2 away from the edge cancels none of the 6
  EXPECT_EQ((*groups[0])[1]->FVparRand, 5);
  EXPECT_EQ((*groups[0])[0]->FVparRand, 0);
}

TEST_F(TEdgeGroupingTest, AnAnchorMidwayBetweenTwoOfTheFrontRowSplitsItsSharesEvenlyInEitherOrder) {
  FParameter = test::MakeParameter(test::TMemberSides{});
  FCalc.Calc(*FParameter, FResult);
  // Anchor 2 at c = 180 stands at u = 150, 100 from either front anchor (u = 50 and 250): each takes half
  // of its 6 across and 5 along the edge. Front anchor at u = 50: 4 + 3 = 7, 0 + 2.5 = 2.5; at u = 250:
  // its own -2 is away from the edge and cancels nothing, 0 + 3 = 3, 0 + 2.5 = 2.5. Listed the other way
  // round (the layout turned by 180°) the same anchors at the same places take the same shares; giving all of
  // it to the first listed would make them 10 and 0 in one order and 4 and 6 in the other.
  for (const bool reversed : {false, true}) {
    auto edge = reversed ? EdgeSet({{100, 250, -2}, {180, 150, 6}, {100, 50, 4}})
                         : EdgeSet({{100, 50, 4}, {180, 150, 6}, {100, 250, -2}});
    (*edge)[1]->FVparRand = 5;
    core::TSchnittkraftList groups;
    FCalc.GroupEdgeAnchors(*edge, groups);
    ASSERT_EQ(groups.Count(), 1u);
    FCalc.AddShearOfAnchorsBehind(*edge, *groups[0]);
    const core::TSchnittkraft& atFifty = *(*groups[0])[reversed ? 1 : 0];
    const core::TSchnittkraft& atTwoFifty = *(*groups[0])[reversed ? 0 : 1];
    EXPECT_DOUBLE_EQ(atFifty.FVsenkRand, 7) << reversed;
    EXPECT_DOUBLE_EQ(atTwoFifty.FVsenkRand, 3) << reversed;
    EXPECT_DOUBLE_EQ(atFifty.FVparRand, 2.5) << reversed;
    EXPECT_DOUBLE_EQ(atTwoFifty.FVparRand, 2.5) << reversed;
  }
}

TEST_F(TEdgeGroupingTest, AFrontAnchorSlottedAlongTheEdgeTakesNoShareAlongItFromBehind) {
  FParameter = test::MakeParameter(test::TMemberSides{});
  FCalc.Calc(*FParameter, FResult);
  // The front row at u = 50, 150, 250 (c = 100), the middle one slotted along the edge; the row behind
  // (c = 180, closer than the front row's c_a1 = 100) at the same places, 5 along the edge and 2 towards it
  // on each. The middle rear anchor's share along the edge cannot go to the slotted anchor in front of it,
  // which slides along the edge: it goes to the nearest anchors that hold it, 100 away on either side, half
  // each (5 + 2.5 = 7.5); its share towards the edge goes to the slotted one, which does hold it (2). With
  // the slot a first lbf on the slotted anchor moved 5 along the edge onto it at a stroke.
  auto edge =
      EdgeSet({{100, 50, 0}, {100, 150, 0}, {100, 250, 0}, {180, 50, 2}, {180, 150, 2}, {180, 250, 2}});
  for (std::size_t i = 3; i < 6; ++i) (*edge)[i]->FVparRand = 5;
  (*edge)[1]->FIsSlottedHoleParallel = true;
  core::TSchnittkraftList groups;
  FCalc.GroupEdgeAnchors(*edge, groups);
  ASSERT_EQ(groups.Count(), 1u);
  ASSERT_EQ(groups[0]->Count(), 3u);
  FCalc.AddShearOfAnchorsBehind(*edge, *groups[0]);
  EXPECT_DOUBLE_EQ((*groups[0])[0]->FVparRand, 7.5);
  EXPECT_DOUBLE_EQ((*groups[0])[1]->FVparRand, 0);
  EXPECT_DOUBLE_EQ((*groups[0])[2]->FVparRand, 7.5);
  EXPECT_DOUBLE_EQ((*groups[0])[1]->FVsenkRand, 2);
  EXPECT_DOUBLE_EQ((*groups[0])[0]->FVsenkRand, 2);
}

TEST_F(TEdgeGroupingTest, ARowAsFarBehindAsTheFrontRowsEdgeDistanceKeepsTheSharesOfAnchorsNotDirectlyBehind) {
  FParameter = test::MakeParameter(test::TMemberSides{});
  FCalc.Calc(*FParameter, FResult);
  // The front row at c = 100 (u = 50, 250). R17.5.2.1 puts the whole shear on the front anchors only
  // where the row behind stands closer than the front row's c_a1; otherwise the front row is proved under
  // its own shares and the row behind on its own body under them all. Anchor 3 (c = 200, u = 50) stands
  // directly behind anchor 1 and passes its 3 to it; anchor 4 (c = 200, u = 150) behind neither, 100 =
  // c_a1 behind the front row, keeps its 6 and 5, as anchor 5 does at 300 (u = 250 + 1).
  for (const double c : {200.0, 300.0}) {
    auto edge = EdgeSet({{100, 50, 4}, {100, 250, 1}, {c, 50, 3}, {c, 150, 6}, {300, 251, 7}});
    (*edge)[3]->FVparRand = 5;
    core::TSchnittkraftList groups;
    FCalc.GroupEdgeAnchors(*edge, groups);
    ASSERT_EQ(groups.Count(), 1u);
    ASSERT_EQ(groups[0]->Count(), 2u);
    FCalc.AddShearOfAnchorsBehind(*edge, *groups[0]);
    EXPECT_DOUBLE_EQ((*groups[0])[0]->FVsenkRand, 7) << c;
    EXPECT_DOUBLE_EQ((*groups[0])[1]->FVsenkRand, 1) << c;
    EXPECT_DOUBLE_EQ((*groups[0])[0]->FVparRand, 0) << c;
    EXPECT_DOUBLE_EQ((*groups[0])[1]->FVparRand, 0) << c;
  }
}

// The plate solution resolves 0.001 kN (1 N, 1 / 4.4482216 = 0.224809 lbf): an anchor on the neutral axis
// that carries 5.4e-5 kN in millimetres carries 0 lbf in inches, and either way it carries no force, so a
// tension below the resolution forms no breakout group in one unit system and not in the other. Each
// shear component and edge share below it is none too, the rest of the anchor's forces stay.
TEST(ForceResolution, AForceBelowWhatThePlateSolutionResolvesIsNoneInEitherUnitSystem) {
  EXPECT_DOUBLE_EQ(ForceResolution(catalogue::TUnitSystem::usMetric), 0.001);
  EXPECT_NEAR(ForceResolution(catalogue::TUnitSystem::usImperial), 0.224809, 1e-6);
  struct TCase {
    catalogue::TUnitSystem Units;
    double N, Vy, Vz, Senk, Par;  // kN or lbf
    double KeptN, KeptVy, KeptVz, KeptSenk, KeptPar;
  };
  const TCase cases[] = {
      {catalogue::TUnitSystem::usMetric, 5.4e-5, 0.0005, 2, 0.0004, 2, 0, 0, 2, 0, 2},
      {catalogue::TUnitSystem::usMetric, 0.0011, 0.0011, 0, 0, 0.0011, 0.0011, 0.0011, 0, 0, 0.0011},
      {catalogue::TUnitSystem::usImperial, 0.2, 0.1, 450, 0.2, 450, 0, 0, 450, 0, 450},
      {catalogue::TUnitSystem::usImperial, 0.25, 0.1, 0.1, 0, 0, 0.25, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    core::TSchnittkraft anchor;
    anchor.FN = c.N;
    anchor.FVyiVy = c.Vy;
    anchor.FVziVz = c.Vz;
    anchor.FVsenkRand = c.Senk;
    anchor.FVparRand = c.Par;
    ClearForcesBelow(anchor, ForceResolution(c.Units));
    SCOPED_TRACE(testing::Message() << c.N << " " << c.Vy << " " << c.Vz);
    EXPECT_EQ(anchor.FN, c.KeptN);
    EXPECT_EQ(anchor.Vy(), c.KeptVy);
    EXPECT_EQ(anchor.Vz(), c.KeptVz);
    EXPECT_EQ(anchor.FVsenkRand, c.KeptSenk);
    EXPECT_EQ(anchor.FVparRand, c.KeptPar);
  }
}

}  // namespace
}  // namespace calc_aci318
