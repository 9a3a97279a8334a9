#include "core/app/model/anchor_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "test_support/persistence_round_trip.h"

namespace core {
namespace {

using catalogue::TUnitSystem;
using foundation::TLengthUnit;
using foundation::TLengthValue;
using A = TAnchorArrangement;

constexpr TLangloch N = TLangloch::llNone, H = TLangloch::llHorizontal, V = TLangloch::llVertical;

// A group whose defaults follow the unit system the test gives it instead of its position's.
class TTestGroup : public TAnchorGroup {
 public:
  explicit TTestGroup(TUnitSystem aUnitSystem = TUnitSystem::usMetric) : FUnitSystem(aUnitSystem) {}
  TUnitSystem GetUnitSystem() const override { return FUnitSystem; }

 private:
  TUnitSystem FUnitSystem;
};

// Every number of these tests is in the display unit set here (millimetres unless a test says so).
class TAnchorGroupTest : public testing::Test {
 protected:
  void SetUp() override { TLengthValue::SetGlobalUnit(TLengthUnit::lu_mm); }
  void TearDown() override { TLengthValue::SetGlobalUnit(FSavedUnit); }

  static void Assign(TLengthValue& aSpacing, double aMillimetres) {
    aSpacing.SetValueAndUnit(aMillimetres, TLengthUnit::lu_mm, false);
  }

 private:
  TLengthUnit FSavedUnit = TLengthValue::GetGlobalUnit();
};

struct TExpectedAnchor {
  double Y, Z;
  TLangloch Slot;
};

void ExpectAnchors(const TAnchorGroup& aGroup, const std::vector<TExpectedAnchor>& aExpected) {
  ASSERT_EQ(aGroup.Count(), static_cast<int>(aExpected.size()));
  for (int i = 0; i < aGroup.Count(); ++i) {
    const TAnchorPositionItem& anchor = *aGroup.Positions()[i];
    EXPECT_EQ(anchor.ID(), i);
    EXPECT_NEAR(anchor.Y(), aExpected[i].Y, 1e-9) << "anchor " << i;
    EXPECT_NEAR(anchor.Z(), aExpected[i].Z, 1e-9) << "anchor " << i;
    EXPECT_EQ(anchor.Langloch(), aExpected[i].Slot) << "anchor " << i;
  }
}

void ExpectSpacings(const TAnchorGroup& aGroup, const TAnchorSpacings& aExpected) {
  EXPECT_NEAR(aGroup.Achsabstand_Sy1().Value(), aExpected.Sy1, 1e-9);
  EXPECT_NEAR(aGroup.Achsabstand_Sy2().Value(), aExpected.Sy2, 1e-9);
  EXPECT_NEAR(aGroup.Achsabstand_Sz1().Value(), aExpected.Sz1, 1e-9);
  EXPECT_NEAR(aGroup.Achsabstand_Sz2().Value(), aExpected.Sz2, 1e-9);
}

// ---- The layouts: arrangement x angle -> anchors ----------------------------------------------------

struct TLayoutRow {
  A Arrangement;
  double Angle;
  std::vector<TExpectedAnchor> Anchors;
  TAnchorSpacings Spacings;  // as the turned group measures them
};

// Reference point (300, -200). Spacings given at 0 degrees: Sy1 = 100, Sy2 = 60, Sz1 = 80, Sz2 = 40 (a
// family keeps those it uses). The layouts at 0 degrees, as offsets from the reference point:
//   two    (-Sy1/2, 0), (Sy1/2, 0)                             = (-50, 0), (50, 0)
//   three  (-Sy1, 0), (0, 0), (Sy2, 0)                         = (-100, 0), (0, 0), (60, 0)
//   four   (-Sy1/2, Sz1/2), (Sy1/2, Sz1/2), (-Sy1/2, -Sz1/2), (Sy1/2, -Sz1/2) = (-+50, 40), (-+50, -40)
//   six    columns -100, 0, 60 in rows +40 then -40
//   eight  (-100, 80), (0, 80), (60, 80), (-100, 0), (60, 0), (-100, -40), (0, -40), (60, -40)
// A clockwise turn carries an offset (y, z) to: 90 -> (z, -y), 180 -> (-y, -z), 270 -> (-z, y),
// 30 -> (y cos30 + z sin30, -y sin30 + z cos30), 45 -> ((y + z) h, (z - y) h) with h = cos45 = 0.70710678.
// The slots at 0: da2_2 anchor 0 along the row (H), anchor 1 across (V); da3_1 anchor 0 H; da4_4 the top
// row H, the bottom row V; da6_3 the top row across (V). A quarter turn swaps H and V; off the axes
// da3_1 loses its slot, da4_4 keeps its slots.
const std::vector<TLayoutRow> kLayoutRows = {
    {A::da1_0, 0, {{300, -200, N}}, {0, 0, 0, 0}},
    {A::da1_0, 45, {{300, -200, N}}, {0, 0, 0, 0}},
    // two: Sy1 spans the row, Sz1 the column.
    {A::da2_2, 0, {{250, -200, H}, {350, -200, V}}, {100, 0, 0, 0}},
    {A::da2_2, 90, {{300, -150, V}, {300, -250, H}}, {0, 0, 100, 0}},   // (-50,0) -> (0,50)
    {A::da2_2, 180, {{350, -200, H}, {250, -200, V}}, {100, 0, 0, 0}},  // (-50,0) -> (50,0)
    {A::da2_2, 270, {{300, -250, V}, {300, -150, H}}, {0, 0, 100, 0}},  // (-50,0) -> (0,-50)
    // three: Sy1/Sy2 from the reference point to the left/right anchor, Sz1/Sz2 to the top/bottom one.
    {A::da3_1, 0, {{200, -200, H}, {300, -200, N}, {360, -200, N}}, {100, 60, 0, 0}},
    {A::da3_1, 90, {{300, -100, V}, {300, -200, N}, {300, -260, N}}, {0, 0, 100, 60}},  // (-100,0) -> (0,100)
    {A::da3_1,
     180,
     {{400, -200, H}, {300, -200, N}, {240, -200, N}},
     {60, 100, 0, 0}},  // (-100,0) -> (100,0)
    {A::da3_1,
     270,
     {{300, -300, V}, {300, -200, N}, {300, -140, N}},
     {0, 0, 60, 100}},  // (-100,0) -> (0,-100)
    // 30: (-100, 0) -> (-100 cos30, 100 sin30) = (-86.6025, 50); (60, 0) -> (60 cos30, -60 sin30) = (51.9615,
    // -30). Spacings: |Left - 300| = 86.6025, |300 - Right| = 51.9615, |Top + 200| = 50, |-200 - Bottom|
    // = 30.
    {A::da3_1,
     30,
     {{213.39745962155614, -150, N}, {300, -200, N}, {351.96152422706632, -230, N}},
     {86.602540378443865, 51.961524227066320, 50, 30}},
    // four: Sy1 and Sz1 are the spans.
    {A::da4_4, 0, {{250, -160, H}, {350, -160, H}, {250, -240, V}, {350, -240, V}}, {100, 0, 80, 0}},
    {A::da4_4, 90, {{340, -150, V}, {340, -250, V}, {260, -150, H}, {260, -250, H}}, {80, 0, 100, 0}},
    {A::da4_4, 180, {{350, -240, H}, {250, -240, H}, {350, -160, V}, {250, -160, V}}, {100, 0, 80, 0}},
    {A::da4_4, 270, {{260, -250, V}, {260, -150, V}, {340, -250, H}, {340, -150, H}}, {80, 0, 100, 0}},
    // -90, -180 and -270 act as 270, 180 and 90.
    {A::da4_4, -90, {{260, -250, V}, {260, -150, V}, {340, -250, H}, {340, -150, H}}, {80, 0, 100, 0}},
    {A::da4_4, -180, {{350, -240, H}, {250, -240, H}, {350, -160, V}, {250, -160, V}}, {100, 0, 80, 0}},
    {A::da4_4, -270, {{340, -150, V}, {340, -250, V}, {260, -150, H}, {260, -250, H}}, {80, 0, 100, 0}},
    // 45: (-50,40) -> (-10h, 90h); (50,40) -> (90h, -10h); (-50,-40) -> (-90h, 10h); (50,-40) -> (10h, -90h)
    // with 10h = 7.0710678118654752, 90h = 63.639610306789277; both spans 180h = 127.27922061357855.
    {A::da4_4,
     45,
     {{292.92893218813452, -136.36038969321072, H},
      {363.63961030678928, -207.07106781186548, H},
      {236.36038969321072, -192.92893218813452, V},
      {307.07106781186548, -263.63961030678928, V}},
     {127.27922061357855, 0, 127.27922061357855, 0}},
    // six: at exactly 0 and 180 Sy1/Sy2 from the reference point and Sz1 the span between the rows;
    // at other angles Sy1 the span between the columns and Sz1/Sz2 from the reference point.
    {A::da6_3,
     0,
     {{200, -160, V}, {300, -160, V}, {360, -160, V}, {200, -240, N}, {300, -240, N}, {360, -240, N}},
     {100, 60, 80, 0}},
    {A::da6_3,
     90,  // (-100,40) -> (40,100), (0,40) -> (40,0), (60,40) -> (40,-60), lower row at y = -40
     {{340, -100, H}, {340, -200, H}, {340, -260, H}, {260, -100, N}, {260, -200, N}, {260, -260, N}},
     {80, 0, 100, 60}},
    {A::da6_3,
     180,
     {{400, -240, V}, {300, -240, V}, {240, -240, V}, {400, -160, N}, {300, -160, N}, {240, -160, N}},
     {60, 100, 80, 0}},
    {A::da6_3,
     270,  // (-100,40) -> (-40,-100), (60,40) -> (-40,60)
     {{260, -300, H}, {260, -200, H}, {260, -140, H}, {340, -300, N}, {340, -200, N}, {340, -140, N}},
     {80, 0, 60, 100}},
    // eight: all four from the reference point to the outer anchors.
    {A::da8_0,
     0,
     {{200, -120, N},
      {300, -120, N},
      {360, -120, N},
      {200, -200, N},
      {360, -200, N},
      {200, -240, N},
      {300, -240, N},
      {360, -240, N}},
     {100, 60, 80, 40}},
    {A::da8_0,
     90,  // (-100,80) -> (80,100), (60,-40) -> (-40,-60)
     {{380, -100, N},
      {380, -200, N},
      {380, -260, N},
      {300, -100, N},
      {300, -260, N},
      {260, -100, N},
      {260, -200, N},
      {260, -260, N}},
     {40, 80, 100, 60}},
    {A::da8_0,
     180,
     {{400, -280, N},
      {300, -280, N},
      {240, -280, N},
      {400, -200, N},
      {240, -200, N},
      {400, -160, N},
      {300, -160, N},
      {240, -160, N}},
     {60, 100, 40, 80}},
    {A::da8_0,
     270,  // (-100,80) -> (-80,-100), (60,-40) -> (40,60)
     {{220, -300, N},
      {220, -200, N},
      {220, -140, N},
      {300, -300, N},
      {300, -140, N},
      {340, -300, N},
      {340, -200, N},
      {340, -140, N}},
     {80, 40, 60, 100}},
};

TEST_F(TAnchorGroupTest, TurnsEachLayoutToItsAnchorsSlotsAndSpacings) {
  for (const TLayoutRow& row : kLayoutRows) {
    SCOPED_TRACE(testing::Message() << persistence::EnumInfoOf<A>().NameOf(static_cast<int>(row.Arrangement))
                                    << " at " << row.Angle);
    TTestGroup group;
    group.Init();
    group.SetPositionY(300);
    group.SetPositionZ(-200);
    group.SetArrangement(row.Arrangement);
    Assign(group.Achsabstand_Sy1(), 100);
    Assign(group.Achsabstand_Sy2(), 60);
    Assign(group.Achsabstand_Sz1(), 80);
    Assign(group.Achsabstand_Sz2(), 40);
    group.SetRotationAngle(row.Angle);
    ExpectAnchors(group, row.Anchors);
    ExpectSpacings(group, row.Spacings);
  }
}

// At a quarter turn the generators build the same group the turn made, from the spacings it measured.
TEST_F(TAnchorGroupTest, RebuildsATurnedGroupAsTheTurnLeftIt) {
  for (const TLayoutRow& row : kLayoutRows) {
    if (std::fmod(row.Angle, 90.0) != 0.0) continue;
    SCOPED_TRACE(testing::Message() << persistence::EnumInfoOf<A>().NameOf(static_cast<int>(row.Arrangement))
                                    << " at " << row.Angle);
    TTestGroup group;
    group.Init();
    group.SetPositionY(300);
    group.SetPositionZ(-200);
    group.SetArrangement(row.Arrangement);
    Assign(group.Achsabstand_Sy1(), 100);
    Assign(group.Achsabstand_Sy2(), 60);
    Assign(group.Achsabstand_Sz1(), 80);
    Assign(group.Achsabstand_Sz2(), 40);
    group.SetRotationAngle(row.Angle);
    // Typing the spacing the group shows back into it rebuilds the group from the table.
    Assign(group.Achsabstand_Sz1(), group.Achsabstand_Sz1().Value());
    ExpectAnchors(group, row.Anchors);
    ExpectSpacings(group, row.Spacings);
  }
}

// A spacing assigned while the group stands at an angle without a layout of its own used to leave the
// group without anchors (and then index the empty list): the group is now built at 0 degrees and turned.
TEST_F(TAnchorGroupTest, RebuildsAtAnAngleOffTheAxesByBuildingAtZeroAndTurning) {
  TTestGroup two;
  two.SetArrangement(A::da2_0);
  Assign(two.Achsabstand_Sy1(), 100);
  two.SetRotationAngle(30);
  // Sy1 := 200 builds (-100, 0), (100, 0) and turns them by 30: (-100 cos30, 100 sin30) = (-86.6025, 50).
  Assign(two.Achsabstand_Sy1(), 200);
  EXPECT_EQ(two.RotationAngle(), 30);
  ExpectAnchors(two, {{-86.602540378443865, 50, N}, {86.602540378443865, -50, N}});
  ExpectSpacings(two, {173.20508075688773, 0, 100, 0});  // the turned extents: 200 cos30, 200 sin30

  TTestGroup three;
  three.SetArrangement(A::da3_1);
  Assign(three.Achsabstand_Sy1(), 100);
  three.SetRotationAngle(30);  // now Sy1 = 100 cos30 = 86.6025 (the turned extent), Sy2 = 75 cos30
  // Sy2 := 60 builds (-86.6025, 0), (0, 0), (60, 0) at 0 degrees (anchor 0 slotted), turned by 30:
  // (-86.6025 cos30, 86.6025 sin30) = (-75, 43.3013); (60 cos30, -60 sin30) = (51.9615, -30); off the
  // axes the slot of da3_1 goes.
  Assign(three.Achsabstand_Sy2(), 60);
  ExpectAnchors(three, {{-75, 43.301270189221932, N}, {0, 0, N}, {51.961524227066320, -30, N}});
  ExpectSpacings(three, {75, 51.961524227066320, 43.301270189221932, 30});

  // A slotted rectangle keeps the slots it had at 0 degrees.
  TTestGroup four;
  four.SetArrangement(A::da4_2);
  four.SetRotationAngle(45);
  Assign(four.Achsabstand_Sy1(), 0);  // Sz1 is the turned extent 150 sqrt2 = 212.132; Sy1 := 0
  // (0, +-106.066) turned by 45: (+-106.066 h, +-106.066 h) = (+-75, +-75).
  ExpectAnchors(four, {{75, 75, H}, {75, 75, N}, {-75, -75, H}, {-75, -75, N}});
}

// ---- The cases named for the group --------------------------------------------------------------------

TEST_F(TAnchorGroupTest, TakesTheDefaultSpacingsOfTheUnitSystem) {
  TTestGroup metric(TUnitSystem::usMetric);
  metric.Init();
  metric.SetArrangement(A::da2_0);
  ExpectAnchors(metric, {{-75, 0, N}, {75, 0, N}});  // 150 mm / 2
  ExpectSpacings(metric, {150, 0, 0, 0});

  TLengthValue::SetGlobalUnit(TLengthUnit::lu_in);
  TTestGroup imperial(TUnitSystem::usImperial);
  imperial.Init();
  imperial.SetArrangement(A::da8_0);  // 6 in = 152.4 mm, all four spacings 3 in
  ExpectAnchors(
      imperial,
      {{-3, 3, N}, {0, 3, N}, {3, 3, N}, {-3, 0, N}, {3, 0, N}, {-3, -3, N}, {0, -3, N}, {3, -3, N}});
  ExpectSpacings(imperial, {3, 3, 3, 3});
}

// Turns work in millimetres and moves in the display unit; shown in inches, both must agree.
TEST_F(TAnchorGroupTest, TurnsAndMovesInTheDisplayUnit) {
  TLengthValue::SetGlobalUnit(TLengthUnit::lu_in);
  TTestGroup group(TUnitSystem::usImperial);
  group.SetPositionY(10);
  group.SetArrangement(A::da2_0);  // 6 in: (10 -+ 3, 0)
  group.SetRotationAngle(90);      // (-3, 0) -> (0, 3)
  ExpectAnchors(group, {{10, 3, N}, {10, -3, N}});
  ExpectSpacings(group, {0, 0, 6, 0});
  group.SetPositionY(12);
  group.SetRotationAngle(45);  // back by 45: (0, 3) -> (-3 h, 3 h) = (-2.1213, 2.1213)
  ExpectAnchors(group, {{12 - 2.1213203435596424, 2.1213203435596424, N},
                        {12 + 2.1213203435596424, -2.1213203435596424, N}});
  ExpectSpacings(group, {4.2426406871192848, 0, 4.2426406871192848, 0});  // 6 h each
}

TEST_F(TAnchorGroupTest, InitLeavesOneAnchorAtTheOriginWithoutSpacings) {
  TTestGroup group;
  group.SetArrangement(A::da6_4);
  group.SetPositionY(40);
  group.SetRotationAngle(90);
  group.Init();
  EXPECT_EQ(group.Arrangement(), A::da1_0);
  EXPECT_EQ(group.RotationAngle(), 0);
  EXPECT_EQ(group.PositionY(), 0);
  ExpectAnchors(group, {{0, 0, N}});
  ExpectSpacings(group, {0, 0, 0, 0});
}

TEST_F(TAnchorGroupTest, MovesTheThirdAnchorOfARowWithSy2) {
  TTestGroup group;
  group.SetPositionY(10);
  group.SetArrangement(A::da3_0);  // 75 either side of y = 10
  Assign(group.Achsabstand_Sy2(), 200);
  ExpectAnchors(group, {{-65, 0, N}, {10, 0, N}, {210, 0, N}});
  ExpectSpacings(group, {75, 200, 0, 0});
}

TEST_F(TAnchorGroupTest, TurnsASquareByFortyFiveOntoTheAxesKeepingItsSlots) {
  TTestGroup group;
  group.SetArrangement(A::da4_2);  // (-+75, 75), (-+75, -75), slots on anchors 0 and 2
  group.SetRotationAngle(45);
  // (-75, 75) -> (0, 150 h) = (0, 106.066); (75, 75) -> (106.066, 0); the others opposite.
  const double r = 106.06601717798213;  // 75 sqrt2
  ExpectAnchors(group, {{0, r, H}, {r, 0, N}, {-r, 0, H}, {0, -r, N}});
  ExpectSpacings(group, {2 * r, 0, 2 * r, 0});  // about 212.1 mm each
}

TEST_F(TAnchorGroupTest, ChangesArrangementOnlyToAnotherAndFromZeroDegrees) {
  TTestGroup group;
  group.SetArrangement(A::da4_0);
  Assign(group.Achsabstand_Sy1(), 100);
  group.SetRotationAngle(90);
  group.SetArrangement(A::da4_0);  // the same: nothing happens
  EXPECT_EQ(group.RotationAngle(), 90);
  ExpectSpacings(group, {150, 0, 100, 0});

  group.SetArrangement(A::da2_0);
  EXPECT_EQ(group.RotationAngle(), 0);
  ExpectAnchors(group, {{-75, 0, N}, {75, 0, N}});
}

TEST_F(TAnchorGroupTest, MovesTheAnchorsWithTheReferencePointOnlyWhenItChanges) {
  TTestGroup group;
  group.SetArrangement(A::da2_0);
  // A stored layout whose spacing disagrees with its anchors, as a project file may restore it.
  group.Achsabstand_Sy1().SetValueAndUnit(999, TLengthUnit::lu_mm, true);
  group.SetPositionY(0);
  group.SetPositionZ(0);
  EXPECT_EQ(group.Achsabstand_Sy1().Value(), 999);  // unchanged value: nothing moved or measured

  group.SetPositionZ(-30);
  ExpectAnchors(group, {{-75, -30, N}, {75, -30, N}});
  EXPECT_EQ(group.Achsabstand_Sy1().Value(), 150);
}

TEST_F(TAnchorGroupTest, IgnoresAnAngleThatIsNoNumber) {
  TTestGroup group;
  group.SetArrangement(A::da2_0);
  group.SetRotationAngle(std::numeric_limits<double>::quiet_NaN());
  group.SetRotationAngle(std::numeric_limits<double>::infinity());
  EXPECT_EQ(group.RotationAngle(), 0);
  ExpectAnchors(group, {{-75, 0, N}, {75, 0, N}});
}

TEST_F(TAnchorGroupTest, SetsSlotsOnlyOnTheAnchorsAStoredListHas) {
  TTestGroup group;
  group.SetArrangement(A::da6_4);
  group.Positions().Storage().resize(2);  // a file stored two anchors only
  group.SetRotationAngle(90);             // slots on 0, 1, 3, 4: only 0 and 1 exist
  ASSERT_EQ(group.Count(), 2);
  EXPECT_EQ(group.Positions()[0]->Langloch(), V);
  EXPECT_EQ(group.Positions()[1]->Langloch(), V);
}

// A project file may hold another group under a layout's name: the 2 x 2 with its fourth anchor deleted.
// A spacing typed into it measures no layout of those anchors: the three stay where the file put them
// (never rebuilt into four), and the spacings stay measured from them. The arrangement chosen again builds
// its layout, and from then on a spacing rebuilds as it does for every layout.
TEST_F(TAnchorGroupTest, ASpacingKeepsAGroupThatIsNotItsLayoutsAnchors) {
  TTestGroup group;
  group.SetArrangement(A::da4_0);
  ASSERT_TRUE(group.IsItsLayout());
  group.Positions().Storage().resize(3);
  EXPECT_FALSE(group.IsItsLayout());
  Assign(group.Achsabstand_Sy1(), 200);
  ExpectAnchors(group, {{-75, 75, N}, {75, 75, N}, {-75, -75, N}});
  ExpectSpacings(group, {150, 0, 150, 0});

  group.SetArrangement(A::da4_0);
  ASSERT_TRUE(group.IsItsLayout());
  Assign(group.Achsabstand_Sy1(), 200);
  ExpectAnchors(group, {{-100, 75, N}, {100, 75, N}, {-100, -75, N}, {100, -75, N}});
}

// The anchors are the layout's group when they are as many as it has and each sits in the slot the layout
// gives it; an anchor in another slot, or one without its slot, makes another group.
TEST_F(TAnchorGroupTest, TellsWhetherTheAnchorsAreTheLayoutsGroup) {
  const struct {
    A Arrangement;
    double Angle;
    int Anchor;  // the anchor given aSlot, -1 for none
    TLangloch Slot;
    bool ItsLayout;
  } cases[] = {
      {A::da4_2, 0, -1, N, true}, {A::da4_2, 0, 0, N, false},  {A::da4_2, 0, 1, H, false},
      {A::da4_2, 0, 0, V, false}, {A::da4_2, 90, 0, V, true},  {A::da4_2, 90, 0, H, false},
      {A::da4_2, 45, 0, V, true}, {A::da4_2, 45, 0, N, false}, {A::da3_1, 45, 0, H, false},
      {A::da4_0, 0, 3, H, false}, {A::da8_0, 0, -1, N, true},  {A::da1_0, 0, 0, V, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << persistence::EnumInfoOf<A>().NameOf(static_cast<int>(c.Arrangement))
                                    << " at " << c.Angle << ", anchor " << c.Anchor);
    TTestGroup group;
    group.SetArrangement(c.Arrangement);
    group.SetRotationAngle(c.Angle);
    if (c.Anchor >= 0) group.Positions()[static_cast<std::size_t>(c.Anchor)]->SetLangloch(c.Slot);
    EXPECT_EQ(group.IsItsLayout(), c.ItsLayout);
  }
  EXPECT_EQ(LayoutAnchorCount(A::da6_3), 6);
  EXPECT_EQ(LayoutAnchorCount(A::da8_0), 8);
}

// ---- Queries --------------------------------------------------------------------------------------------

TEST_F(TAnchorGroupTest, AnswersExtremesSpacingsAndCentre) {
  TTestGroup group;
  group.SetPositionY(20);
  group.SetArrangement(A::da8_0);
  Assign(group.Achsabstand_Sy1(), 100);
  Assign(group.Achsabstand_Sz2(), 0);  // bottom row on the reference line: columns -80, 20, 95; rows 75, 0
  EXPECT_EQ(group.Left(), -80);
  EXPECT_EQ(group.Right(), 95);
  EXPECT_EQ(group.Bottom(), 0);
  EXPECT_EQ(group.Top(), 75);
  EXPECT_EQ(group.MaxAchsabstandY(), 100);
  EXPECT_EQ(group.MaxAchsabstandZ(), 75);
  const std::vector<const TLengthValue*> spacings = group.Achsabstaende();  // Sz2 = 0 left out
  ASSERT_EQ(spacings.size(), 3U);
  EXPECT_EQ(spacings[0], &group.Achsabstand_Sy1());
  EXPECT_EQ(spacings[1], &group.Achsabstand_Sy2());
  EXPECT_EQ(spacings[2], &group.Achsabstand_Sz1());

  // The centre is in millimetres whatever the display unit: ((-80 + 95) / 2, (0 + 75) / 2).
  TLengthValue::SetGlobalUnit(TLengthUnit::lu_in);
  const foundation::TPoint3D centre = group.GetCenter();
  EXPECT_NEAR(centre.x, 7.5, 1e-9);
  EXPECT_NEAR(centre.y, 37.5, 1e-9);
  EXPECT_EQ(centre.z, 0);
  EXPECT_NEAR(group.ToPoint2D().x, 20 / 25.4, 1e-12);

  TTestGroup empty;
  EXPECT_EQ(empty.GetCenter().x, 0);
  EXPECT_EQ(empty.Left(), 0);
}

TEST_F(TAnchorGroupTest, FindsAnAnchorByIdOrNone) {
  TTestGroup group;
  group.SetArrangement(A::da3_0);
  ASSERT_NE(group.GetPositionById(2), nullptr);
  EXPECT_EQ(group.GetPositionById(2)->Y(), 75);
  EXPECT_EQ(group.GetPositionById(3), nullptr);
  EXPECT_EQ(group.GetPositionById(-1), nullptr);
}

TEST_F(TAnchorGroupTest, ClassifiesTheArrangements) {
  const struct {
    A Arrangement;
    bool Single, TwoOrThree, Slotted;
  } cases[] = {
      {A::da1_0, true, false, false}, {A::da2_0, false, true, false},  {A::da2_1, false, true, true},
      {A::da2_2, false, true, true},  {A::da3_0, false, true, false},  {A::da3_1, false, true, true},
      {A::da3_2, false, true, true},  {A::da4_0, false, false, false}, {A::da4_2, false, false, true},
      {A::da4_4, false, false, true}, {A::da6_0, false, false, false}, {A::da6_2, false, false, true},
      {A::da6_3, false, false, true}, {A::da6_4, false, false, true},  {A::da8_0, false, false, false},
  };
  for (const auto& c : cases) {
    TTestGroup group;
    group.FArrangement = c.Arrangement;
    EXPECT_EQ(group.IsSingleAnchor(), c.Single) << static_cast<int>(c.Arrangement);
    EXPECT_EQ(group.IsZweierOderDreierGruppe(), c.TwoOrThree) << static_cast<int>(c.Arrangement);
    EXPECT_EQ(group.HasLangloecher(), c.Slotted) << static_cast<int>(c.Arrangement);
  }
}

TEST_F(TAnchorGroupTest, AnchorReadsAndWritesMillimetrePointsAndItsSlotAngle) {
  TLengthValue::SetGlobalUnit(TLengthUnit::lu_in);
  TAnchorPositionItem anchor;
  anchor.SetPoint({25.4, -50.8});  // 1 in, -2 in
  EXPECT_NEAR(anchor.Y(), 1, 1e-12);
  EXPECT_NEAR(anchor.Z(), -2, 1e-12);
  EXPECT_NEAR(anchor.ToPoint2D(TLengthUnit::lu_mm).y, -50.8, 1e-12);
  anchor.Init();
  EXPECT_EQ(anchor.ToPoint2D(TLengthUnit::lu_mm).x, 0);
  const struct {
    TLangloch Slot;
    double Angle;
  } slots[] = {{N, 0}, {H, 0}, {V, 90}};
  for (const auto& s : slots) {
    anchor.SetLangloch(s.Slot);
    EXPECT_EQ(anchor.LanglochAngleInDeg(), s.Angle);
  }
}

// ---- Persistence ------------------------------------------------------------------------------------------

TEST(TAnchorGroup, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TAnchorPositionItem>();
  test_support::ExpectEveryFieldRoundTrips<TAnchorGroup>();
}

TEST_F(TAnchorGroupTest, LoadsItsJsonAsStoredWithoutRebuilding) {
  TAnchorGroup group;
  group.SetJSON(
      R"({"FArrangement":"da2_1","FPositions":{"@Items":[)"
      R"({"@Type":"ParameterAnchorGroup.TAnchorPositionItem","FID":0,"FPositionY":{"FValue":-1,"FUnit":"lu_in"},)"
      R"("FPositionZ":{"FValue":0,"FUnit":"lu_mm"},"FLangloch":"llVertical"}]},)"
      R"("FPositionY":{"FValue":0,"FUnit":"lu_mm"},"FPositionZ":{"FValue":0,"FUnit":"lu_mm"},"FRotationAngle":90,)"
      R"("FSy1":{"FValue":7,"FUnit":"lu_mm"},"FSy2":{"FValue":0,"FUnit":"lu_mm"},)"
      R"("FSz1":{"FValue":0,"FUnit":"lu_mm"},"FSz2":{"FValue":0,"FUnit":"lu_mm"}})");
  EXPECT_EQ(group.Arrangement(), A::da2_1);
  EXPECT_EQ(group.RotationAngle(), 90);
  ExpectAnchors(group, {{-25.4, 0, V}});  // the one stored anchor, not a generated pair
  EXPECT_EQ(group.Achsabstand_Sy1().Value(), 7);
  EXPECT_NE(group.JSON().find(
                R"("FPositions":{"@Items":[{"@Type":"ParameterAnchorGroup.TAnchorPositionItem","FID":0,)"),
            std::string::npos)
      << group.JSON();
}

}  // namespace
}  // namespace core
