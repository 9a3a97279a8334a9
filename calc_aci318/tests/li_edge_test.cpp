// The alternative edge-failure methods: grouping along the edge, clipping of shear components, parts
// of touching cones, one proof per part.
#include <gtest/gtest.h>

#include "calc_aci318/calc_aci318_li.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/tests/tension_shear_fixture.h"

namespace calc_aci318::test {
namespace {

using TLiBench = TCalcBench<TCalcACI318_Li_Mechanical_11, core::TCalcParameterACI318_11>;

std::vector<std::vector<std::int32_t>> Members(const core::TSchnittkraftList& aGroups) {
  std::vector<std::vector<std::int32_t>> members;
  for (const auto& group : aGroups) {
    members.emplace_back();
    for (const auto& anchor : *group) members.back().push_back(anchor->DuebelIndex());
  }
  return members;
}

TEST(LiEdgeMethod, ClipsShearAgainstTheEdgeNormalAndAgainstTheParallelSum) {
  core::TSchnittkraft anchor;
  anchor.SetVsenkRand(-2);
  anchor.SetVparRand(-1);
  ClipEdgeShearComponents(anchor, true);  // the group's parallel sum is positive
  EXPECT_EQ(anchor.VsenkRand(), 0);
  EXPECT_EQ(anchor.VparRand(), 0);
  anchor.SetVparRand(3);
  ClipEdgeShearComponents(anchor, false);  // a negative sum clears positive and zero components
  EXPECT_EQ(anchor.VparRand(), 0);
  anchor.SetVparRand(-3);
  ClipEdgeShearComponents(anchor, false);
  EXPECT_EQ(anchor.VparRand(), -3);
}

TEST(LiEdgeMethod, GroupsEveryDistanceWithTheAnchorsBeforeIt) {
  // Hole clearance off: one group per distinct distance holding every anchor up to it.
  auto anchors = Loaded(
      {{0, 0, 0, 0, 0, 100, 0, 1, 0}, {100, 0, 0, 0, 0, 100.05, 100, 1, 0}, {0, 100, 0, 0, 0, 200, 0, 1, 0}});
  core::TSchnittkraftList groups;
  GroupEdgeAnchors_Li(*anchors, groups, false);
  EXPECT_EQ(Members(groups), (std::vector<std::vector<std::int32_t>>{{1, 2}, {1, 2, 3}}));
}

TEST(LiEdgeMethod, HoleClearanceLetsTheBearingNearestAnchorsFormTheFirstGroup) {
  // Two fully bearing anchors at c_min = 100 and one at 200: the first group holds the two; c_min itself
  // forms no group with fewer than 3 anchors there; 200 forms the group of all three.
  auto anchors = Loaded({{0, 0, 0, 0, 0, 100, 0, 1, 3},
                         {100, 0, 0, 0, 0, 100, 100, 1, -1},
                         {0, 100, 0, 0, 0, 200, 0, 1, 0, false}});
  core::TSchnittkraftList groups;
  GroupEdgeAnchors_Li(*anchors, groups, true);
  EXPECT_EQ(Members(groups), (std::vector<std::vector<std::int32_t>>{{1, 2}, {1, 2, 3}}));
  // Parallel shears 3 and -1 sum to 2: the opposing -1 is cleared before V_ua is formed.
  EXPECT_EQ((*groups[0])[1]->VparRand(), 0);
  EXPECT_EQ((*groups[0])[0]->VparRand(), 3);
}

TEST(LiEdgeMethod, AnchorsWhoseConesDoNotTouchGetAProofEach) {
  // Two anchors 100 mm from the bottom edge, 400 mm apart along it (> 1.5 · (100 + 100) = 300): two
  // parts, two edge proofs; the governing one (the larger shear, 6 kN against 4 kN) goes to the proofs.
  TMemberSides sides;
  sides.Bottom = -100;
  sides.BottomFinite = true;
  TLiBench bench(sides);
  bench.FAnchor.Setd(12);
  bench.FAnchor.Seth_ef(100);
  auto forces = EdgeForces(0, {{0, 0, 0, 0, -4, 100, 10000, 4, 0}, {400, 0, 0, 0, -6, 100, 10400, 6, 0}});
  bench.Calc().CalcConcreteEdge(*forces);
  ASSERT_EQ(bench.FEdgeProofs.Count(), 2u);
  auto* governing = bench.Only<TConcreteEdgeFailure_Li_ACI318_11>();
  ASSERT_NE(governing, nullptr);
  EXPECT_DOUBLE_EQ(governing->FV_ua, 6);
  EXPECT_EQ(governing->FMassgebendeDuebel, "2");
}

}  // namespace
}  // namespace calc_aci318::test
