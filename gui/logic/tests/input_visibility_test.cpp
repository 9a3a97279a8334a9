#include "gui/logic/input_visibility.h"

#include <gtest/gtest.h>

#include "foundation/quantity_values.h"
#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

using catalogue::TVerfahrenSelect;
using core::TAnchorArrangement;
using core::TDesignMethodACI318Type;
using A = TAnchorArrangement;

class InputVisibility : public ::testing::Test {
 protected:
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
  TMaterialVisibility v = MaterialVisibility(FPosition, false);
  EXPECT_TRUE(v.FReinforcementTension && v.FInspection && v.FInstallDirection &&
              v.FNotEvaluateConcreteBreakout);
  EXPECT_TRUE(v.FReinforcementSplitting);
  EXPECT_FALSE(v.FReinforcementShearStirrups || v.FConcreteReinforcement || v.FTemperatureRange);
  FPosition.Material().FIsReinforcementShear = true;
  EXPECT_TRUE(MaterialVisibility(FPosition, true).FReinforcementShearStirrups);
  EXPECT_TRUE(MaterialVisibility(FPosition, true).FTemperatureRange);
  FPosition.SetDesignMethodACI318(TDesignMethodACI318Type::dmACI318_08);
  EXPECT_FALSE(MaterialVisibility(FPosition, true).FReinforcementSplitting);
  FPosition.SetDesignMethod(TVerfahrenSelect::veTR029);
  v = MaterialVisibility(FPosition, true);
  EXPECT_TRUE(v.FConcreteReinforcement && v.FEdgeReinforcement && v.FReinforcementSplitting);
  EXPECT_FALSE(v.FReinforcementTension || v.FInspection || v.FReinforcementShearStirrups);
}

TEST_F(InputVisibility, GeometryShowsEdgeDistancesOfSetEdgesAndTheRotationOfGroups) {
  FPosition.Geometry().Concrete().FEdgeLeft = true;
  TGeometryVisibility v = GeometryVisibility(FPosition);
  EXPECT_TRUE(v.FEdgeDistanceLeft);
  EXPECT_FALSE(v.FEdgeDistanceRight || v.FEdgeDistanceTop || v.FEdgeDistanceBottom);
  EXPECT_FALSE(v.FRotation);
  EXPECT_FALSE(v.FSpacings.Any());
  FPosition.Geometry().AnchorGroup().SetArrangement(A::da2_0);
  FPosition.Geometry().AnchorGroup().SetRotationAngle(90);
  v = GeometryVisibility(FPosition);
  EXPECT_TRUE(v.FRotation);
  EXPECT_TRUE(v.FSpacings.FZ1 && !v.FSpacings.FY1);
  FPosition.Geometry().AnchorPlate().FVisible = false;
  EXPECT_FALSE(GeometryVisibility(FPosition).FGroupEccentricity);
}

TEST_F(InputVisibility, PlateRowsFollowPresenceShapeAndStandOff) {
  core::TAnchorPlate& plate = FPosition.Geometry().AnchorPlate();
  plate.FShape = catalogue::TAnchorPlateShape::apsViereck;
  TPlateVisibility v = PlateVisibility(FPosition);
  EXPECT_TRUE(v.FShape && v.FWidth && v.FLength && v.FThickness);
  EXPECT_FALSE(v.FDiameter || v.FStandOff || v.FStandOffDistance);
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
  FPosition.Profile().FPositionZ.SetValueAndUnit(50, foundation::lu_mm, true);
  v = LoadsVisibility(FPosition);
  EXPECT_FALSE(v.FVuy);
  EXPECT_TRUE(v.FVuz);
  FPosition.Geometry().AnchorPlate().FVisible = true;
  EXPECT_TRUE(LoadsVisibility(FPosition).FMomentsHeadline);
}

TEST_F(InputVisibility, LoadCombinationAndSeismicRowsFollowMethodAndChoices) {
  EXPECT_TRUE(LoadsVisibility(FPosition).FLoadCombination);
  FPosition.SetDesignMethodACI318(TDesignMethodACI318Type::dmACI318_14);
  TLoadsVisibility v = LoadsVisibility(FPosition);
  EXPECT_FALSE(v.FLoadCombination);
  EXPECT_TRUE(v.FSeismicCategoryCDEF && v.FAciLoadConditions);
  EXPECT_FALSE(v.FIsSeismicEU);
  FPosition.SetDesignMethod(TVerfahrenSelect::veTR029);
  core::TSeismic& s = FPosition.Seismic();
  s.FIsSeismicEU = true;
  s.FPerformanceCategoryEU = catalogue::TErdbebenLeistungskategorieType::elktC1;
  s.FLoadLessThan20PercentEU = true;
  v = LoadsVisibility(FPosition);
  EXPECT_TRUE(v.FIsSeismicEU && v.FSeismicCategory);
  EXPECT_FALSE(v.FSeismicDesignOptions || v.FSeismicCondition || v.FDisplacementLimits ||
               v.FSeismicCategoryCDEF);
  s.FPerformanceCategoryEU = catalogue::TErdbebenLeistungskategorieType::elktC2;
  s.FSourceOfDLSValuesEU = catalogue::TErdbebenVerfahrenType::evtCustom;
  v = LoadsVisibility(FPosition);
  EXPECT_TRUE(v.FSeismicCondition && v.FDisplacementLimits);
}

}  // namespace
}  // namespace gui
