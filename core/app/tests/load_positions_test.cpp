#include "core/app/model/load_positions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/quantity_values.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using A = TAnchorArrangement;
using foundation::lu_in;
using foundation::lu_mm;

struct TAnchorAt {
  double Y;
  double Z;
};

// A position of the given anchors (mm), group reference point, rotation and load point (mm).
class LoadPositions : public ::testing::Test {
 protected:
  void Make(A aArrangement, std::vector<TAnchorAt> aAnchors, double aLoadY, double aLoadZ, double aAngle = 0,
            double aGroupY = 0, double aGroupZ = 0) {
    TAnchorGroup& group = FPosition.Geometry().AnchorGroup();
    group.FArrangement = aArrangement;
    group.FRotationAngle = aAngle;
    group.FPositionY.SetValueAndUnit(aGroupY, lu_mm, true);
    group.FPositionZ.SetValueAndUnit(aGroupZ, lu_mm, true);
    for (const TAnchorAt& at : aAnchors) {
      auto item = std::make_unique<TAnchorPositionItem>();
      item->FPositionY.SetValueAndUnit(at.Y, lu_mm, true);
      item->FPositionZ.SetValueAndUnit(at.Z, lu_mm, true);
      group.FPositions.Add(std::move(item));
    }
    FPosition.Profile().FPositionY.SetValueAndUnit(aLoadY, lu_mm, true);
    FPosition.Profile().FPositionZ.SetValueAndUnit(aLoadZ, lu_mm, true);
  }
  test_support::UnitStateGuard FUnits;
  TAnchorPosition FPosition;
};

TEST(IsMuxPossible, IsFalseExactlyForTheSingleAnchorAndTheTurningSlotLayouts) {
  const std::vector<A> without = {A::da1_0, A::da2_2, A::da4_2, A::da4_4, A::da6_2, A::da6_3, A::da6_4};
  const std::vector<A> with = {A::da2_0, A::da2_1, A::da3_0, A::da3_1,
                               A::da3_2, A::da4_0, A::da6_0, A::da8_0};
  for (A a : without) EXPECT_FALSE(IsMuxPossible(a)) << static_cast<int>(a);
  for (A a : with) EXPECT_TRUE(IsMuxPossible(a)) << static_cast<int>(a);
}

TEST_F(LoadPositions, SingleAnchorTakesAShearOnlyAlongTheLineThroughTheLoadPoint) {
  Make(A::da1_0, {{0, 0}}, 0, 0);
  EXPECT_TRUE(IsVuyPossible(FPosition));
  EXPECT_TRUE(IsVuzPossible(FPosition));
  // Load point 50 mm above the anchor: V_y would twist the single anchor, V_z still acts on it.
  FPosition.Profile().FPositionZ.SetValueAndUnit(50, lu_mm, true);
  EXPECT_FALSE(IsVuyPossible(FPosition));
  EXPECT_TRUE(IsVuzPossible(FPosition));
}

TEST_F(LoadPositions, FourSlottedAnchorsFollowTheQuarterTurns) {
  // da4_4 with the load point on the group position, at each angle: {angle, V_y, V_z}.
  struct TCase {
    double Angle;
    bool Vuy;
    bool Vuz;
  };
  const TCase cases[] = {{0, false, true},    {90, true, false},  {-90, true, false},  {180, false, true},
                         {-180, false, true}, {270, true, false}, {-270, true, false}, {45, false, false}};
  for (const TCase& c : cases) {
    FPosition.Geometry().AnchorGroup().FPositions.Clear();
    Make(A::da4_4, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, 20, 30, c.Angle, 20, 30);
    EXPECT_EQ(IsVuyPossible(FPosition), c.Vuy) << c.Angle;
    EXPECT_EQ(IsVuzPossible(FPosition), c.Vuz) << c.Angle;
  }
}

TEST_F(LoadPositions, SlottedPairComparesVyWithTheLastAnchorAndVzWithTheFirst) {
  // First anchor at (-60, 10), last at (60, 25).
  Make(A::da2_2, {{-60, 10}, {60, 25}}, -60, 25);
  EXPECT_TRUE(IsVuyPossible(FPosition));  // z 25 = last anchor's z
  EXPECT_TRUE(IsVuzPossible(FPosition));  // y -60 = first anchor's y
  FPosition.Profile().FPositionZ.SetValueAndUnit(10, lu_mm, true);
  FPosition.Profile().FPositionY.SetValueAndUnit(60, lu_mm, true);
  EXPECT_FALSE(IsVuyPossible(FPosition));  // 10 is the first anchor's z, not the last one's
  EXPECT_FALSE(IsVuzPossible(FPosition));  // 60 is the last anchor's y, not the first one's
}

TEST_F(LoadPositions, SlottedGroupsCompareWithTheMeanOfTheAnchors) {
  // da6_2 of anchors at z = 0, 0, 0, 90, 90, 90: mean z = 270 / 6 = 45 mm; y = -80, 0, 80 twice: mean 0.
  Make(A::da6_2, {{-80, 0}, {0, 0}, {80, 0}, {-80, 90}, {0, 90}, {80, 90}}, 0, 45);
  EXPECT_TRUE(IsVuyPossible(FPosition));
  EXPECT_TRUE(IsVuzPossible(FPosition));
  FPosition.Profile().FPositionZ.SetValueAndUnit(44.9, lu_mm, true);
  EXPECT_FALSE(IsVuyPossible(FPosition));
}

TEST_F(LoadPositions, GroupsWithoutTurningSlotsTakeEveryShear) {
  for (A a : {A::da2_0, A::da2_1, A::da3_0, A::da3_1, A::da3_2, A::da4_0, A::da6_0, A::da8_0}) {
    FPosition.Geometry().AnchorGroup().FPositions.Clear();
    Make(a, {{0, 0}, {100, 0}}, 333, -444);
    EXPECT_TRUE(IsVuyPossible(FPosition)) << static_cast<int>(a);
    EXPECT_TRUE(IsVuzPossible(FPosition)) << static_cast<int>(a);
  }
}

TEST_F(LoadPositions, MixedUnitsCompareAsOneLength) {
  // The anchor was entered in inches (2 in = 50.8 mm), the load point in millimetres: the same point.
  Make(A::da1_0, {}, 0, 50.8);
  auto item = std::make_unique<TAnchorPositionItem>();
  item->FPositionY.SetValueAndUnit(0, lu_in, true);
  item->FPositionZ.SetValueAndUnit(2, lu_in, true);
  FPosition.Geometry().AnchorGroup().FPositions.Add(std::move(item));
  EXPECT_TRUE(IsVuyPossible(FPosition));
  // And the other way round, whichever length unit is displayed.
  foundation::TLengthValue::SetGlobalUnit(lu_in);
  EXPECT_TRUE(IsVuyPossible(FPosition));
  FPosition.Profile().FPositionZ.SetValueAndUnit(2, lu_mm, true);
  EXPECT_FALSE(IsVuyPossible(FPosition));
}

TEST_F(LoadPositions, TheRulesAnswerForTheProjectWideCheck) {
  Make(A::da1_0, {{0, 0}}, 0, 50);
  const TLoadPositionRules rules;
  const IShearLoadAbility& ability = rules;
  EXPECT_FALSE(ability.IsVuyPossible(FPosition));
  EXPECT_TRUE(ability.IsVuzPossible(FPosition));
}

}  // namespace
}  // namespace core
