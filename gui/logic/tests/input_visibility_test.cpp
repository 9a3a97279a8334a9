/*
 * Checks which input rows the pages show for a given position, and that what they hide has no
 * effect. Most tests set up a position and look at the visibility structs for material, geometry,
 * plate and loads; the spacing rule needs just an arrangement and an angle. The last two tests
 * join display and calculation: they serialise what the position hands to the calculation, write
 * an input and serialise again. A hidden input must leave the documents equal, while splitting
 * reinforcement must change them and be shown under the three ACI 318 editions tested.
 */
#include "gui/logic/input_visibility.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/app/session/anchor_result_converter.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "foundation/quantity_values.h"
#include "gui/logic/input_ids.h"
#include "gui/logic/input_values.h"
#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

using catalogue::TVerfahrenSelect;
using core::TAnchorArrangement;
using core::TDesignMethodACI318Type;
using A = TAnchorArrangement;

class InputVisibility : public ::testing::Test {
 protected:
  // The design method and the edition follow Init, so nothing Init fills in can replace them. The
  // tests therefore start from ACI 318-11 in metric units.
  void SetUp() override {
    FPosition.SetUnitSystem(catalogue::TUnitSystem::usMetric, true);
    FPosition.Init();
    FPosition.SetDesignMethod(TVerfahrenSelect::veACI318);
    FPosition.SetDesignMethodACI318(TDesignMethodACI318Type::dmACI318_11);
  }
  test_support::UnitStateGuard FUnits;
  core::TAnchorPosition FPosition;
};

TEST(SpacingVisibility, FollowsArrangementAndRotation) {
  // Shown holds Y1, Y2, Z1, Z2. A quarter turn exchanges the directions: da2_0 at 0 shows Y1,
  // da2_2 at 90 shows Z1, and a half turn leaves da2_1 with Y1. In the same way da3_1 at 0 shows
  // both Y spacings and da3_2 at -90 both Z spacings. A single anchor has no spacing to show, and
  // neither has the value cast from 15.
  struct TCase {
    A Arrangement;
    double Angle;
    TSpacingVisibility Shown;
  } const cases[] = {
      {A::da1_0, 0, {}},
      {A::da2_0, 0, {true, false, false, false}},
      {A::da2_2, 90, {false, false, true, false}},
      {A::da2_1, 180, {true, false, false, false}},
      {A::da3_1, 0, {true, true, false, false}},
      {A::da3_2, -90, {false, false, true, true}},
      {A::da4_4, 90, {true, false, true, false}},
      {A::da6_0, 0, {true, true, true, false}},
      {A::da6_3, 270, {true, false, true, true}},
      {A::da8_0, 90, {true, true, true, true}},
      {static_cast<A>(15), 0, {}},
  };
  for (const TCase& c : cases) {
    const TSpacingVisibility v = SpacingVisibility(c.Arrangement, c.Angle);
    EXPECT_EQ(v.FY1, c.Shown.FY1) << static_cast<int>(c.Arrangement) << " " << c.Angle;
    EXPECT_EQ(v.FY2, c.Shown.FY2) << static_cast<int>(c.Arrangement) << " " << c.Angle;
    EXPECT_EQ(v.FZ1, c.Shown.FZ1) << static_cast<int>(c.Arrangement) << " " << c.Angle;
    EXPECT_EQ(v.FZ2, c.Shown.FZ2) << static_cast<int>(c.Arrangement) << " " << c.Angle;
  }
}

TEST_F(InputVisibility, MaterialRowsFollowDesignMethodEditionAndShearReinforcement) {
  // The temperature range is hidden with false as the second argument and shown further down with
  // true.
  TMaterialVisibility v = MaterialVisibility(FPosition, false);
  EXPECT_TRUE(v.FReinforcementTension && v.FInspection && v.FInstallDirection &&
              v.FNotEvaluateConcreteBreakout);
  EXPECT_TRUE(v.FReinforcementSplitting);
  EXPECT_FALSE(v.FReinforcementShearStirrups || v.FConcreteReinforcement || v.FTemperatureRange);
  // The stirrups row hangs on this flag: it is hidden while shear reinforcement is off and appears
  // under ACI 318 once it is on.
  FPosition.Material().FIsReinforcementShear = true;
  EXPECT_TRUE(MaterialVisibility(FPosition, true).FReinforcementShearStirrups);
  EXPECT_TRUE(MaterialVisibility(FPosition, true).FTemperatureRange);
  // ACI 318-08 knows splitting reinforcement too (D.5.2.7), and the calculation applies it.
  FPosition.SetDesignMethodACI318(TDesignMethodACI318Type::dmACI318_08);
  EXPECT_TRUE(MaterialVisibility(FPosition, true).FReinforcementSplitting);
  // The shear reinforcement flag is still true from above, yet the stirrups row disappears: the
  // flag counts for nothing under TR 029.
  FPosition.SetDesignMethod(TVerfahrenSelect::veTR029);
  v = MaterialVisibility(FPosition, true);
  EXPECT_TRUE(v.FConcreteReinforcement && v.FEdgeReinforcement && v.FReinforcementSplitting);
  EXPECT_FALSE(v.FReinforcementTension || v.FInspection || v.FReinforcementShearStirrups);
}

TEST_F(InputVisibility, GeometryShowsEdgeDistancesOfSetEdgesAndTheRotationOfGroups) {
  // Just the left edge is set, so the three other distances show that a row follows its own edge
  // and not the presence of some edge. The position still has a single anchor, which offers
  // neither rotation nor spacings.
  FPosition.Geometry().Concrete().FEdgeLeft = true;
  TGeometryVisibility v = GeometryVisibility(FPosition);
  EXPECT_TRUE(v.FEdgeDistanceLeft);
  EXPECT_FALSE(v.FEdgeDistanceRight || v.FEdgeDistanceTop || v.FEdgeDistanceBottom);
  EXPECT_FALSE(v.FRotation);
  EXPECT_FALSE(v.FSpacings.Any());
  FPosition.Geometry().AnchorGroup().SetArrangement(A::da2_0);
  // The turn moves the pair's spacing from the Y to the Z direction, so the Z1 row takes the place
  // of Y1.
  FPosition.Geometry().AnchorGroup().SetRotationAngle(90);
  v = GeometryVisibility(FPosition);
  EXPECT_TRUE(v.FRotation);
  EXPECT_TRUE(v.FSpacings.FZ1 && !v.FSpacings.FY1);
  // The pair is still there; taking the plate away is enough to hide the group eccentricity.
  FPosition.Geometry().AnchorPlate().FVisible = false;
  EXPECT_FALSE(GeometryVisibility(FPosition).FGroupEccentricity);
}

TEST_F(InputVisibility, PlateRowsFollowPresenceShapeAndStandOff) {
  core::TAnchorPlate& plate = FPosition.Geometry().AnchorPlate();
  // The shape selects the dimensions: this one shows width and length, apsKreis the diameter, and
  // apsDreieck none of the three. The thickness is shown for all of them.
  plate.FShape = catalogue::TAnchorPlateShape::apsViereck;
  TPlateVisibility v = PlateVisibility(FPosition);
  EXPECT_TRUE(v.FShape && v.FWidth && v.FLength && v.FThickness);
  EXPECT_FALSE(v.FDiameter || v.FStandOff || v.FStandOffDistance);
  // Stand-off is offered under TR 029 but not under ACI 318. Its distance needs more than the
  // method: that row waits until a stand-off type with a distance is chosen below.
  FPosition.SetDesignMethod(TVerfahrenSelect::veTR029);
  v = PlateVisibility(FPosition);
  EXPECT_TRUE(v.FStandOff);
  EXPECT_FALSE(v.FStandOffDistance);
  plate.FShape = catalogue::TAnchorPlateShape::apsKreis;
  plate.FStandOffType = catalogue::TDuebelBiegungType::dbtAbstandMitKlemmung;
  v = PlateVisibility(FPosition);
  EXPECT_TRUE(v.FDiameter && v.FStandOffDistance);
  EXPECT_FALSE(v.FWidth || v.FLength);
  plate.FShape = catalogue::TAnchorPlateShape::apsDreieck;
  v = PlateVisibility(FPosition);
  EXPECT_FALSE(v.FWidth || v.FLength || v.FDiameter);
  EXPECT_TRUE(v.FThickness);
  // A missing plate overrides the rest: the stand-off row goes although TR 029 and the stand-off
  // type are still set.
  plate.FVisible = false;
  v = PlateVisibility(FPosition);
  EXPECT_FALSE(v.FShape || v.FThickness || v.FStandOff);
}

TEST_F(InputVisibility, LoadsFollowTheLoadPositionAndThePlate) {
  // Single anchor at the origin, load point there too: both shears, no M_x.
  FPosition.Geometry().AnchorPlate().FVisible = false;
  TLoadsVisibility v = LoadsVisibility(FPosition);
  EXPECT_TRUE(v.FVuy && v.FVuz);
  EXPECT_FALSE(v.FMux || v.FMuy || v.FMomentsHeadline);
  // With the load point 50 mm off along Z, a shear in Y would also twist the single anchor: 3 kN
  // would bring 0.15 kNm about X. V_uy is therefore hidden, while V_uz acts along the line through
  // the anchor and stays.
  FPosition.Profile().FPositionZ.SetValueAndUnit(50, foundation::lu_mm, true);
  v = LoadsVisibility(FPosition);
  EXPECT_FALSE(v.FVuy);
  EXPECT_TRUE(v.FVuz);
  // With the plate back, the moments headline returns although the load point is still 50 mm off.
  FPosition.Geometry().AnchorPlate().FVisible = true;
  EXPECT_TRUE(LoadsVisibility(FPosition).FMomentsHeadline);
}

// A load the layout cannot take refuses the calculation while it holds a value: its field stays shown
// until the engineer has cleared it, and goes once it is 0.
TEST_F(InputVisibility, ALoadTheLayoutCannotTakeStaysShownWhileItHoldsAValue) {
  FPosition.Geometry().AnchorPlate().FVisible = false;
  FPosition.Profile().FPositionZ.SetValueAndUnit(50, foundation::lu_mm, true);
  // Confirms that this layout hides both fields while they hold 0. Without that, seeing them below
  // would not prove that the values are what brings them back.
  ASSERT_FALSE(LoadsVisibility(FPosition).FVuy || LoadsVisibility(FPosition).FMux);
  auto& loads = FPosition.Loads();
  loads.FV_uy.SetValueAndUnit(3, foundation::fu_kN, true);
  // Negative on purpose for the check: a rule that looked for values above 0 would miss it, but
  // the field has to stay for a value of either sign.
  loads.FM_ux.SetValueAndUnit(-2, foundation::mu_kNm, true);
  TLoadsVisibility v = LoadsVisibility(FPosition);
  EXPECT_TRUE(v.FVuy && v.FMux && v.FMomentsHeadline);
  loads.FV_uy.SetValueAndUnit(0, foundation::fu_kN, true);
  loads.FM_ux.SetValueAndUnit(0, foundation::mu_kNm, true);
  v = LoadsVisibility(FPosition);
  EXPECT_FALSE(v.FVuy || v.FMux || v.FMomentsHeadline);
}

TEST_F(InputVisibility, LoadCombinationAndSeismicRowsFollowMethodAndChoices) {
  EXPECT_TRUE(LoadsVisibility(FPosition).FLoadCombination);
  // The load combination row is there under 318-11, which SetUp selects, and goes with 318-14.
  FPosition.SetDesignMethodACI318(TDesignMethodACI318Type::dmACI318_14);
  TLoadsVisibility v = LoadsVisibility(FPosition);
  EXPECT_FALSE(v.FLoadCombination);
  EXPECT_TRUE(v.FSeismicCategoryCDEF && v.FAciLoadConditions);
  EXPECT_FALSE(v.FIsSeismicEU);
  FPosition.SetDesignMethod(TVerfahrenSelect::veTR029);
  core::TSeismic& s = FPosition.Seismic();
  s.FIsSeismicEU = true;
  // With C1 and the load marked as below 20 percent, the category row is shown but the design
  // options, the condition and the displacement limits are not.
  s.FPerformanceCategoryEU = catalogue::TErdbebenLeistungskategorieType::elktC1;
  s.FLoadLessThan20PercentEU = true;
  v = LoadsVisibility(FPosition);
  EXPECT_TRUE(v.FIsSeismicEU && v.FSeismicCategory);
  EXPECT_FALSE(v.FSeismicDesignOptions || v.FSeismicCondition || v.FDisplacementLimits ||
               v.FSeismicCategoryCDEF);
  // C2 together with a custom source of the displacement values brings up the condition and the
  // displacement limits, although the load is still marked as below 20 percent.
  s.FPerformanceCategoryEU = catalogue::TErdbebenLeistungskategorieType::elktC2;
  s.FSourceOfDLSValuesEU = catalogue::TErdbebenVerfahrenType::evtCustom;
  v = LoadsVisibility(FPosition);
  EXPECT_TRUE(v.FSeismicCondition && v.FDisplacementLimits);
}

// What the calculation reads of a position: the documents both libraries are handed.
std::string CalcDocuments(const core::TAnchorPosition& aPosition) {
  core::TCalcParameterACI318_11 aci;
  core::TCalcParameterForces forces;
  // The parameter objects are new on each call, so nothing from an earlier conversion carries
  // over. Both documents end up in one string, so a single comparison also catches a change that
  // reaches just one of them.
  const core::TAnchorResultConverter converter(aPosition);
  converter.Convert_ACI318(&aci);
  converter.Convert_Forces(&forces);
  return core::CalcDocumentToJson(aci) + "\n" + core::CalcDocumentToJson(forces);
}

// Every input a page hides under ACI 318 (the design method the program offers), written the way the
// page's binder writes it: with the input hidden, the calculation reads the same documents as without
// the write. A hidden input that still acted would change a result the user cannot see the reason for.
TEST_F(InputVisibility, AnInputThePageHidesDoesNotReachTheCalculation) {
  using TPos = core::TAnchorPosition;
  // The order of use matters: FHide runs before the first documents are taken and FWrite after
  // them, while FHidden is asked both before and after the write.
  struct TCase {
    const char* FName;
    std::function<void(TPos&)> FHide;          // makes the page hide the input
    std::function<bool(const TPos&)> FHidden;  // the page's rule says hidden
    std::function<void(TPos&)> FWrite;         // what typing into it would write
  };
  const auto edition = [](TDesignMethodACI318Type aEdition) {
    // The edition is captured by value because the returned function runs long after this call has
    // ended; a reference to the parameter would dangle by then.
    return [aEdition](TPos& aPosition) { aPosition.SetDesignMethodACI318(aEdition); };
  };
  const TCase cases[] = {
      {"stirrups without shear reinforcement", [](TPos& p) { p.Material().FIsReinforcementShear = false; },
       [](const TPos& p) { return !MaterialVisibility(p, true).FReinforcementShearStirrups; },
       [](TPos& p) { WriteFlag(p, iiReinforcementShearStirrups, true); }},
      {"load combination under 318-14", edition(TDesignMethodACI318Type::dmACI318_14),
       [](const TPos& p) { return !LoadsVisibility(p).FLoadCombination; },
       [](TPos& p) { WriteChoice(p, iiLoadFactor, 1); }},  // Appendix C
      {"left edge distance without the edge", [](TPos& p) { p.Geometry().Concrete().FEdgeLeft = false; },
       [](const TPos& p) { return !GeometryVisibility(p).FEdgeDistanceLeft; },
       [](TPos& p) { WriteNumber(p, iiEdgeDistanceLeft, 40); }},
      {"bottom edge distance without the edge", [](TPos& p) { p.Geometry().Concrete().FEdgeBottom = false; },
       [](const TPos& p) { return !GeometryVisibility(p).FEdgeDistanceBottom; },
       [](TPos& p) { WriteNumber(p, iiEdgeDistanceBottom, 40); }},
      {"y2, z1 and z2 of a straight pair",
       [](TPos& p) { p.Geometry().AnchorGroup().SetArrangement(A::da2_0); },
       [](const TPos& p) {
         // Y1 must be shown here, so the case cannot pass merely because there is no spacing at
         // all, as with a single anchor.
         const TSpacingVisibility v = GeometryVisibility(p).FSpacings;
         return v.FY1 && !v.FY2 && !v.FZ1 && !v.FZ2;
       },
       [](TPos& p) {
         for (const std::int32_t id : {iiSpacingY2, iiSpacingZ1, iiSpacingZ2}) WriteNumber(p, id, 333);
       }},
      {"y1, y2 and z2 of a turned pair",
       [](TPos& p) {
         // Turned by 90 degrees the pair uses Z1, so Y1 joins the hidden inputs that are written
         // below, the reverse of the straight pair.
         p.Geometry().AnchorGroup().SetArrangement(A::da2_0);
         p.Geometry().AnchorGroup().SetRotationAngle(90);
         // A spacing typed rebuilds the anchors from the layout, without the rounding of the turn.
         WriteNumber(p, iiSpacingZ1, 160);
       },
       [](const TPos& p) {
         const TSpacingVisibility v = GeometryVisibility(p).FSpacings;
         return !v.FY1 && !v.FY2 && v.FZ1 && !v.FZ2;
       },
       [](TPos& p) {
         for (const std::int32_t id : {iiSpacingY1, iiSpacingY2, iiSpacingZ2}) WriteNumber(p, id, 333);
       }},
      {"y2 and z2 of a 2 x 2 group", [](TPos& p) { p.Geometry().AnchorGroup().SetArrangement(A::da4_0); },
       [](const TPos& p) {
         // A 2 x 2 group uses Y1 and Z1, so just the second spacing of each direction is tried.
         const TSpacingVisibility v = GeometryVisibility(p).FSpacings;
         return !v.FY2 && !v.FZ2;
       },
       [](TPos& p) {
         for (const std::int32_t id : {iiSpacingY2, iiSpacingZ2}) WriteNumber(p, id, 333);
       }},
      {"length of a circular plate",
       [](TPos& p) { p.Geometry().AnchorPlate().FShape = catalogue::TAnchorPlateShape::apsKreis; },
       [](const TPos& p) { return !PlateVisibility(p).FLength; },
       [](TPos& p) { WriteNumber(p, iiPlateLength, 777); }},
      {"stand-off under ACI 318", [](TPos&) {}, [](const TPos& p) { return !PlateVisibility(p).FStandOff; },
       [](TPos& p) {
         // The type is written along with the distance: a distance written alone might have no
         // effect simply because the type in force has none, which would say nothing about the
         // design method.
         WriteChoice(p, iiStandOffType,
                     static_cast<int>(catalogue::TDuebelBiegungType::dbtAbstandMitKlemmung));
         WriteNumber(p, iiStandOffDistance, 25);
       }},
      {"European reinforcement and seismic data under ACI 318", [](TPos&) {},
       [](const TPos& p) {
         // The hidden rows come from two rules, the seismic one from the loads, so the case needs
         // both before its three writes count as hidden.
         const TMaterialVisibility m = MaterialVisibility(p, true);
         return !m.FConcreteReinforcement && !m.FEdgeReinforcement && !LoadsVisibility(p).FIsSeismicEU;
       },
       [](TPos& p) {
         WriteChoice(p, iiConcreteReinforcement, 2);
         WriteChoice(p, iiEdgeReinforcement, 2);
         WriteFlag(p, iiIsSeismicEU, true);
       }},
  };
  for (const TCase& c : cases) {
    // The cases share one position, so the units, defaults, design method and edition are set
    // again for each. The arrangement is then set explicitly, so a group chosen by the case before
    // cannot carry over into this one.
    SetUp();
    FPosition.Geometry().AnchorGroup().SetArrangement(A::da1_0);
    c.FHide(FPosition);
    // An assertion, because with the input visible the comparison below would say nothing about
    // hidden ones.
    ASSERT_TRUE(c.FHidden(FPosition)) << c.FName;
    const std::string before = CalcDocuments(FPosition);
    c.FWrite(FPosition);
    // Asked again because the write itself could make the input appear, and then a change in the
    // documents would no longer concern a hidden input.
    ASSERT_TRUE(c.FHidden(FPosition)) << c.FName;
    EXPECT_EQ(CalcDocuments(FPosition), before) << c.FName;
  }
}

// The other side of the same rule: an input that acts under every ACI 318 edition is shown under each.
// Splitting reinforcement sets psi_cp,N to 1.0 (318-08 D.5.2.7, 318-11 D.5.2.7, 318-14 17.4.2.7).
TEST_F(InputVisibility, SplittingReinforcementIsShownUnderEveryEditionItActsUnder) {
  for (const auto edition : {TDesignMethodACI318Type::dmACI318_08, TDesignMethodACI318Type::dmACI318_11,
                             TDesignMethodACI318Type::dmACI318_14}) {
    FPosition.SetDesignMethodACI318(edition);
    // Taken after the edition is switched, so the difference found below comes from the flag
    // alone.
    const std::string without = CalcDocuments(FPosition);
    WriteFlag(FPosition, iiReinforcementSplitting, true);
    EXPECT_NE(CalcDocuments(FPosition), without) << static_cast<int>(edition);
    EXPECT_TRUE(MaterialVisibility(FPosition, false).FReinforcementSplitting) << static_cast<int>(edition);
    // Switched off again for the next edition. Left on, it would already be part of that edition's
    // first document, the write would change nothing, and the comparison for a difference would
    // fail.
    WriteFlag(FPosition, iiReinforcementSplitting, false);
  }
}

}  // namespace
}  // namespace gui
