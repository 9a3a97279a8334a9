/*
 * Drives the functions that carry input values between the pages and a TAnchorPosition. A typed
 * text goes through EnterNumber, which parses and limits it, and then through WriteNumber, which
 * stores it and returns whether it made a change; flags, choices and the rotation have write
 * functions of their own. Many checks read the position directly instead of through the input id,
 * because one write can move anchors or reset other inputs. The lists offered for a choice and the
 * text fields of the project information come last.
 */
#include "gui/logic/input_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/quantity_values.h"
#include "gui/logic/number_input.h"
#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

using catalogue::TUnitSystem;
using core::TAnchorArrangement;
using foundation::lu_in;
using foundation::lu_mm;

// A metric position with its defaults (250 mm member, 250 × 250 × 10 mm plate, single anchor).
class InputValues : public ::testing::Test {
 protected:
  void SetUp() override {
    FPosition.SetUnitSystem(TUnitSystem::usMetric, true);
    FPosition.Init();
  }
  // What the number edit does on leaving: read and clamp (or keep the shown value), write back.
  bool Type(std::int32_t aId, const char* aText) {
    // aId has to name a numeric input, since both the table row and the current model number are
    // dereferenced. The current number is handed to EnterNumber as the value to keep when the text
    // is no number or is refused.
    const TInputItem& item = *FindInputItem(aId);
    const TNumberEntry entry =
        EnterNumber(aText, item.FQuantity, LimitsOf(item.FLimits, FPosition.GetUnitSystem()),
                    *ModelNumber(FPosition, aId));
    return WriteNumber(FPosition, aId, entry.FValue);
  }
  // Declared ahead of FPosition, so it is constructed before the position and destroyed after it.
  test_support::UnitStateGuard FUnits;
  core::TAnchorPosition FPosition;
};

TEST_F(InputValues, AThicknessOutOfRangeIsClampedToTheLimit) {
  // 1500 lies above the metric maximum and is stored as 1000; -5 lies below the minimum and
  // becomes 0. Typing 0 after that is no change, hence the false.
  EXPECT_TRUE(Type(iiConcreteThickness, "1500"));
  EXPECT_EQ(FPosition.Geometry().Concrete().FThickness.GetValueIn(lu_mm), 1000.0);
  EXPECT_EQ(ShownText(*ModelNumber(FPosition, iiConcreteThickness), 1, "mm"), "1000.0 mm");
  EXPECT_TRUE(Type(iiConcreteThickness, "-5"));
  EXPECT_EQ(*ModelNumber(FPosition, iiConcreteThickness), 0.0);
  EXPECT_FALSE(Type(iiConcreteThickness, "0"));
  EXPECT_TRUE(Type(iiConcreteThickness, "250"));
  // A text that is no number keeps what was there.
  EXPECT_FALSE(Type(iiConcreteThickness, "letters"));
  EXPECT_EQ(*ModelNumber(FPosition, iiConcreteThickness), 250.0);
}

// The group builds a pair from a spacing of -50 mm mirrored (anchor 1 on the right) and keeps only its
// size, 50 mm: a negative spacing is refused and the layout stays. Positions may be negative.
TEST_F(InputValues, ANegativeSpacingIsRefusedAndNegativePositionsAreAccepted) {
  FPosition.Geometry().AnchorGroup().SetArrangement(TAnchorArrangement::da2_0);
  const auto& anchors = FPosition.Geometry().AnchorGroup().Positions();
  ASSERT_LT(anchors[0]->Y(), anchors[1]->Y());
  // A refusal brings back the old number, so WriteNumber gets 150 again and reports no change.
  // Clamping to the lower limit of 0 would have collapsed the pair instead.
  EXPECT_FALSE(Type(iiSpacingY1, "-50"));
  EXPECT_EQ(*ModelNumber(FPosition, iiSpacingY1), 150.0);
  EXPECT_LT(anchors[0]->Y(), anchors[1]->Y());
  EXPECT_TRUE(Type(iiSpacingY1, "50"));
  EXPECT_DOUBLE_EQ(anchors[1]->Y() - anchors[0]->Y(), 50.0);
  // Positions have limits on both sides of zero: -1200 is clamped to -1000, while -20 is kept as
  // typed.
  EXPECT_TRUE(Type(iiProfilePositionZ, "-1200"));
  EXPECT_EQ(*ModelNumber(FPosition, iiProfilePositionZ), -1000.0);
  EXPECT_TRUE(Type(iiGroupPositionY, "-20"));
  EXPECT_EQ(*ModelNumber(FPosition, iiGroupPositionY), -20.0);
}

TEST_F(InputValues, AfterASwitchToImperialTheValueShowsInInchesAndATypedValueIsStoredInInches) {
  // The thickness is stored in millimetres before the switch, so the checks below can tell whether
  // it is later rewritten in inches.
  FPosition.Geometry().Concrete().FThickness.SetValueAndUnit(200, lu_mm, true);
  FPosition.SetUnitSystem(TUnitSystem::usImperial, true);
  // 200 / 25.4 = 7.87401... in, shown with 3 decimals.
  EXPECT_EQ(ShownText(*ModelNumber(FPosition, iiConcreteThickness), 3, "in"), "7.874 in");
  EXPECT_EQ(LimitsOf(FindInputItem(iiConcreteThickness)->FLimits, FPosition.GetUnitSystem()).FMax, 40.0);
  // Leaving the edit with what it shows is no change, although 7.874 differs from 7.87401...
  EXPECT_FALSE(Type(iiConcreteThickness, "7.874"));
  // Neither the switch nor the unchanged entry has rewritten the stored value. Storing 7.874 in
  // would have turned 200 mm into 199.9996 mm.
  EXPECT_EQ(FPosition.Geometry().Concrete().FThickness.InternalUnit(), lu_mm);
  EXPECT_TRUE(Type(iiConcreteThickness, "8"));
  EXPECT_EQ(FPosition.Geometry().Concrete().FThickness.InternalUnit(), lu_in);
  EXPECT_EQ(FPosition.Geometry().Concrete().FThickness.GetValueIn(lu_in), 8.0);
}

TEST_F(InputValues, LoadsAcceptTheForceLimitOfTheUnitSystem) {
  // In metric units the force is clamped at -1000, whereas the imperial bound is a million, so
  // 1500000 ends as 1000000. The switch has to come before the second entry because Type takes the
  // limits from the position's current unit system.
  EXPECT_TRUE(Type(iiNu, "-2000"));
  EXPECT_EQ(*ModelNumber(FPosition, iiNu), -1000.0);
  FPosition.SetUnitSystem(TUnitSystem::usImperial, true);
  EXPECT_TRUE(Type(iiMuy, "1500000"));
  EXPECT_EQ(*ModelNumber(FPosition, iiMuy), 1000000.0);
}

TEST_F(InputValues, TheStandOffRestraintIsAPlainNumberBetweenOneAndTwo) {
  // 2.5 is clamped to 2 and 0 to 1. Each of the three entries differs from the number stored
  // before it, so each write reports a change.
  EXPECT_TRUE(Type(iiStandOffRestraint, "1.5"));
  EXPECT_TRUE(Type(iiStandOffRestraint, "2.5"));
  EXPECT_EQ(ShownText(*ModelNumber(FPosition, iiStandOffRestraint), 2, ""), "2.00");
  EXPECT_TRUE(Type(iiStandOffRestraint, "0"));
  EXPECT_EQ(ShownText(*ModelNumber(FPosition, iiStandOffRestraint), 2, ""), "1.00");
}

TEST_F(InputValues, MovingTheGroupPositionMovesTheAnchors) {
  FPosition.Geometry().AnchorGroup().SetArrangement(TAnchorArrangement::da2_0);
  // Read before the move because the shift is checked as a difference: wherever the layout has put
  // the first anchor, typing 30 must move it by 30.
  const double before = FPosition.Geometry().AnchorGroup().Positions()[0]->Y();
  EXPECT_TRUE(Type(iiGroupPositionY, "30"));
  EXPECT_DOUBLE_EQ(FPosition.Geometry().AnchorGroup().Positions()[0]->Y(), before + 30);
}

TEST_F(InputValues, TheRotationStepFrom270UpGoesBackToZero) {
  core::TAnchorGroup& group = FPosition.Geometry().AnchorGroup();
  group.SetArrangement(TAnchorArrangement::da2_0);
  bool changed = false;
  // The return value is the angle actually taken, which may differ from the one passed in, and
  // changed is set on each call to tell whether the angle moved.
  EXPECT_EQ(WriteRotation(FPosition, 270, changed), 270);
  EXPECT_TRUE(changed);
  // Kept so that the check after the wrap can show that the anchors themselves were turned and not
  // just the stored angle reset.
  const double y270 = group.Positions()[0]->Y();
  const double z270 = group.Positions()[0]->Z();
  // 270 + 90 = 360 counts as 0: the anchors turn back by -270 degrees to where they started at 0.
  EXPECT_EQ(WriteRotation(FPosition, 360, changed), 0);
  EXPECT_TRUE(changed);
  EXPECT_EQ(group.RotationAngle(), 0);
  EXPECT_FALSE(group.Positions()[0]->Y() == y270 && group.Positions()[0]->Z() == z270);
  EXPECT_EQ(WriteRotation(FPosition, 0, changed), 0);
  EXPECT_FALSE(changed);
}

TEST_F(InputValues, RemovingThePlateTakesTheSingleAnchorAndClearsPositionsAndMoments) {
  core::TAnchorGroup& group = FPosition.Geometry().AnchorGroup();
  // The arrangement, the offsets and the moments are first moved away from the values expected at
  // the end, so that each later check proves a reset and not a default.
  group.SetArrangement(TAnchorArrangement::da4_0);
  group.SetPositionY(20);
  FPosition.Profile().FPositionZ.SetValueAndUnit(15, lu_mm, true);
  FPosition.Loads().FM_ux.SetValueAndUnit(3, foundation::mu_kNm, true);
  FPosition.Loads().FM_uz.SetValueAndUnit(4, foundation::mu_kNm, true);
  // This single write also resets the arrangement, the group and profile positions and the
  // moments. Writing the flag a second time finds it already false and reports no change.
  EXPECT_TRUE(WriteFlag(FPosition, iiPlateVisible, false));
  EXPECT_EQ(group.Arrangement(), TAnchorArrangement::da1_0);
  EXPECT_EQ(group.PositionY(), 0);
  EXPECT_EQ(*ModelNumber(FPosition, iiProfilePositionZ), 0);
  EXPECT_EQ(*ModelNumber(FPosition, iiMux), 0);
  EXPECT_EQ(*ModelNumber(FPosition, iiMuz), 0);
  EXPECT_FALSE(WriteFlag(FPosition, iiPlateVisible, false));
}

TEST_F(InputValues, ChecksAndChoicesWriteOnlyChangesExceptZoneAndCategory) {
  EXPECT_TRUE(WriteFlag(FPosition, iiEdgeLeft, true));
  EXPECT_FALSE(WriteFlag(FPosition, iiEdgeLeft, true));
  // This box and the zone report true even when the same value is written twice, so for them true
  // does not prove that anything changed.
  EXPECT_TRUE(WriteFlag(FPosition, iiSeismicCategoryCDEF, true));
  EXPECT_TRUE(WriteFlag(FPosition, iiSeismicCategoryCDEF, true));
  EXPECT_EQ(FPosition.Seismic().FCategoryACI, catalogue::TACI_SeismicCategory::scC);
  EXPECT_TRUE(WriteChoice(FPosition, iiZone, 1));
  EXPECT_TRUE(WriteChoice(FPosition, iiZone, 1));
  // Choice 1 of the zone is stored as concrete that is not cracked.
  EXPECT_FALSE(FPosition.Material().FIsCracked);
  // Read from the position instead of assuming a default, so that writing it back is certain to be
  // no change.
  const int inspection = *ModelChoice(FPosition, iiInspection);
  EXPECT_FALSE(WriteChoice(FPosition, iiInspection, inspection));
}

// ACI 318 asks for seismic design in categories C to F: the box shows that for each of them, and
// checking it keeps a category above C.
TEST_F(InputValues, TheSeismicBoxIsCheckedForEveryCategoryFromCToF) {
  using catalogue::TACI_SeismicCategory;
  const std::pair<TACI_SeismicCategory, bool> cases[] = {
      {TACI_SeismicCategory::scA, false}, {TACI_SeismicCategory::scB, false},
      {TACI_SeismicCategory::scC, true},  {TACI_SeismicCategory::scD, true},
      {TACI_SeismicCategory::scE, true},  {TACI_SeismicCategory::scF, true}};
  for (const auto& [category, checked] : cases) {
    // Set directly on the position, so a round does not depend on what the write in the round
    // before has left.
    FPosition.Seismic().FCategoryACI = category;
    EXPECT_EQ(ModelFlag(FPosition, iiSeismicCategoryCDEF), checked) << static_cast<int>(category);
    WriteFlag(FPosition, iiSeismicCategoryCDEF, true);
    // Checking the box leaves D at D but lifts A and B to C, the lowest category for which it
    // shows as checked.
    EXPECT_EQ(FPosition.Seismic().FCategoryACI, checked ? category : TACI_SeismicCategory::scC);
  }
  // The loop ends with category F. Unchecking goes down to A and does not bring back an earlier
  // category.
  WriteFlag(FPosition, iiSeismicCategoryCDEF, false);
  EXPECT_EQ(FPosition.Seismic().FCategoryACI, TACI_SeismicCategory::scA);
}

TEST_F(InputValues, CategoryC1MovesDesignOptionBToA1) {
  core::TSeismic& s = FPosition.Seismic();
  // C2 with option B is set directly as the starting point. Writing choice 0 selects C1, and the
  // same write has to move the option, since B is not kept there.
  s.FPerformanceCategoryEU = catalogue::TErdbebenLeistungskategorieType::elktC2;
  s.FDesignOptionsEU = catalogue::TErdbebenLastermittlungsArtType::elatB;
  EXPECT_TRUE(WriteChoice(FPosition, iiSeismicCategory, 0));
  EXPECT_EQ(s.FDesignOptionsEU, catalogue::TErdbebenLastermittlungsArtType::elatA1);
}

TEST_F(InputValues, ChoiceListsFollowTheDesignMethod) {
  // Stands in for the resource texts by turning an id into its digits. The concrete classes still
  // come out as "C20/25", so their names do not pass through it.
  const TTextOf text = [](std::int32_t id) { return std::to_string(id); };
  FPosition.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
  const auto strengths = ChoiceItems(FPosition, iiCompressiveStrength, text);
  ASSERT_EQ(strengths.size(), 12u);  // 2500 .. 8000 psi in steps of 500; 8500 is not offered
  EXPECT_EQ(strengths.back().FValue, static_cast<int>(catalogue::TACI_ConcreteCompressiveStrength::ccs8000));
  EXPECT_EQ(ChoiceItems(FPosition, iiInstallationCondition, text).size(), 4u);
  FPosition.SetDesignMethod(catalogue::TVerfahrenSelect::veTR029);
  const auto classes = ChoiceItems(FPosition, iiCompressiveStrength, text);
  ASSERT_EQ(classes.size(), 7u);  // C20/25, C25/30, C30/37, C35/45, C40/50, C45/55, C50/60
  EXPECT_EQ(classes.front().FText, "C20/25");
  EXPECT_EQ(ChoiceItems(FPosition, iiInstallationCondition, text).size(), 3u);
  // The stand-off types in their shown order, found by value.
  const auto standOff = ChoiceItems(FPosition, iiStandOffType, text);
  ASSERT_EQ(standOff.size(), 4u);
  // The row and the value of a choice are different numbers: row 1 holds value 2 and row 3 holds
  // value 1. IndexOfChoice goes from value to row, so 1 gives 3, and 7, which is not in the list,
  // gives -1.
  EXPECT_EQ(standOff[1].FValue, 2);
  EXPECT_EQ(standOff[3].FValue, 1);
  EXPECT_EQ(IndexOfChoice(standOff, 1), 3);
  EXPECT_EQ(IndexOfChoice(standOff, 7), -1);
}

TEST(InfoText, AddressesEveryTextOfTheProjectInformation) {
  // InfoText returns a pointer into info, so assigning through it changes the struct's own field;
  // the checks below read those fields directly.
  core::TProjectInfo info;
  *InfoText(info, 5000) = "Hall";
  *InfoText(info, 5023) = "Street 1\nTown";
  *InfoText(info, 5036) = "sub@example.org";
  *InfoText(info, 5044) = "555";
  EXPECT_EQ(info.FName, "Hall");
  EXPECT_EQ(info.FFirma.FAddress, "Street 1\nTown");
  EXPECT_EQ(info.FBauherr.FEMail, "sub@example.org");
  EXPECT_EQ(info.FPlaner.FPhone, "555");
  // 5002 is the date edit, which has no text to point at, and 5027 is not in the input table. Both
  // give nullptr, so a caller has to test the pointer before writing.
  EXPECT_EQ(InfoText(info, 5002), nullptr);
  EXPECT_EQ(InfoText(info, 5027), nullptr);
}

}  // namespace
}  // namespace gui
