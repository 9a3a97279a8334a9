/*
 * Checks how TAnchorResultConverter turns an anchor position into the parameter sets of the
 * calculation: ACI 318, TR 029 and the anchor forces. The fixture joins a project and a data
 * module, and its helper prepares the project's current position for a unit system, a design
 * method and a list of anchor points. A test then overwrites the inputs it is about, runs a
 * conversion and compares the filled parameters with values worked by hand. Inputs must be set
 * before the conversion that is to see them. The last tests cover a position outside the project,
 * the European data and the cases where there is nothing to convert.
 */
#include "core/app/session/anchor_result_converter.h"

#include <gtest/gtest.h>

#include "core/app/model/anchor_project.h"
#include "core/app/tests/project_test_data_module.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_parameter_tr029.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using catalogue::TDuebelBiegungType;
using catalogue::TUnitSystem;
using catalogue::TVerfahrenSelect;
using foundation::TLengthUnit;

// Member order matters: FProject takes the address of FDataModule, so the module is declared
// before it. FUnits stands first, so it is built before the other two and destroyed after them,
// and its scope covers all they do.
class TAnchorResultConverterTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  test::TTestDataModule FDataModule;
  TAnchorProject FProject{&FDataModule};

  // Closes the circle between module and project. The module is built before the project exists,
  // so this link can only be made here; the last test cuts it again to leave a converter without a
  // position.
  void SetUp() override { FDataModule.FProject = &FProject; }

  // An initialised position of that unit system and design method whose anchors sit at the given
  // points (millimetres), the first slotted as given.
  TAnchorPosition& Position(TUnitSystem aUnits, TVerfahrenSelect aMethod,
                            std::initializer_list<foundation::TPoint2D> aAnchors,
                            TLangloch aSlot = TLangloch::llNone) {
    // Works on the project's current position and returns a reference to it, not a copy, so what a
    // test changes through the result is what the project sees. A further call in the same test
    // sets the current position up again.
    TAnchorPosition& position = *FProject.CurrentPosition();
    // Unit system and design method are in place before Init runs, and the geometry follows after
    // it. Tests likewise write their own values only once this helper has returned, on top of the
    // initialised ones.
    position.SetUnitSystem(aUnits, true);
    position.SetDesignMethod(aMethod);
    position.Init();
    TAnchorGroup& group = position.Geometry().AnchorGroup();
    // Four points give the 4-anchor arrangement, any other number the single one, so callers pass
    // either one point or four.
    group.SetArrangement(aAnchors.size() == 4 ? TAnchorArrangement::da4_0 : TAnchorArrangement::da1_0);
    // Emptied first so that the group holds exactly the given points in the given order; the tests
    // find a converted anchor by its index.
    group.Positions().Clear();
    for (const foundation::TPoint2D& point : aAnchors) {
      TAnchorPositionItem* anchor = group.Positions().Emplace();
      anchor->Init();
      anchor->SetPoint(point);
    }
    // Needs at least one point in aAnchors, as the first item is accessed unconditionally.
    group.Positions()[0]->SetLangloch(aSlot);
    return position;
  }
};

// A metric 4-anchor ACI 318 position at a left edge, checked value by value:
//   anchors ±75 mm about the plate centre; left edge 100 mm beyond the leftmost anchor, so the member
//   runs from x = -75 - 100 = -175 mm; the other sides lie at ±10000 mm and are infinite.
//   plate 250 × 250 × 15 mm: corners ±125 mm; profile (load point) at (10, -20) mm.
//   f'c = 4000 psi; Ecm = 57000 √4000 psi = 3 604 996.5 psi = 24 855.6 N/mm² (1 psi = 0.00689476 N/mm²).
TEST_F(TAnchorResultConverterTest, BuildsTheACI318AndForcesParametersOfAMetricPosition) {
  // The points run round the square from the lower left, so index 0 is (-75, -75) and index 2 is
  // (75, 75). The checks on FPoints[0] and FPoints[2] rest on this order.
  TAnchorPosition& position = Position(TUnitSystem::usMetric, TVerfahrenSelect::veACI318,
                                       {{-75, -75}, {75, -75}, {75, 75}, {-75, 75}});
  TConcrete& concrete = position.Geometry().Concrete();
  concrete.FThickness.SetValueAndUnit(200, TLengthUnit::lu_mm, true);
  concrete.FEdgeLeft = true;
  concrete.FEdgeDistanceLeft.SetValueAndUnit(100, TLengthUnit::lu_mm, true);
  TAnchorPlate& plate = position.Geometry().AnchorPlate();
  plate.FThickness.SetValueAndUnit(15, TLengthUnit::lu_mm, true);
  // A stand-off plate, which ACI 318 positions ignore.
  plate.FStandOffType = TDuebelBiegungType::dbtAbstandMitKlemmung;
  // Type, distance and restraint all differ from what is expected after the conversion (none, 0
  // and 2.0), so the checks can tell an ignored stand-off from one that was carried over.
  plate.FStandOffDistance.SetValueAndUnit(30, TLengthUnit::lu_mm, true);
  plate.FStandOffRestraint = 1.0;
  // The profile's Y and Z positions become Fx and Fy of the load point, here 10 and -20.
  position.Profile().FPositionY.SetValueAndUnit(10, TLengthUnit::lu_mm, true);
  position.Profile().FPositionZ.SetValueAndUnit(-20, TLengthUnit::lu_mm, true);
  TMaterial& material = position.Material();
  material.FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs4000;
  material.FIsCracked = true;
  material.FACI_Inspection = catalogue::TACI_Inspection::inContinuous;
  material.FDoNotEvaluateConcreteShear = true;
  position.Loads().FSustainedLoad = true;
  position.Seismic().FCategoryACI = catalogue::TACI_SeismicCategory::scD;

  TCalcParameterACI318_14 aci;
  TCalcParameterForces forces;
  // One const converter fills both parameter sets, so both describe the same position and can
  // share the geometry checks below.
  const TAnchorResultConverter converter(position);
  converter.Convert_ACI318(&aci);
  converter.Convert_Forces(&forces);

  // A braced list in a range-for needs a single element type, hence the casts of both addresses to
  // the common base class.
  for (const TCustomCalcParameter* p :
       {static_cast<const TCustomCalcParameter*>(&aci), static_cast<const TCustomCalcParameter*>(&forces)}) {
    const TCalcParameterGeometry& g = p->FGeometry;
    EXPECT_EQ(p->FUnitSystem, TUnitSystem::usMetric);
    // A new parameter object has this flag set, as the last test shows, so false here means that
    // the converter has written it.
    EXPECT_FALSE(p->FConsiderDisplacement);
    EXPECT_EQ(g.FAnchorGroup.FLayout, catalogue::TAnchorGroupLayout::agl_4);
    // Counts are asserted, not just expected, because the lines after them index into the list.
    ASSERT_EQ(g.FAnchorGroup.FPoints.Count(), 4u);
    EXPECT_DOUBLE_EQ(g.FAnchorGroup.FPoints[0]->Fx, -75);
    EXPECT_DOUBLE_EQ(g.FAnchorGroup.FPoints[2]->Fy, 75);
    EXPECT_EQ(g.FAnchorGroup.FDuebelBiegung, TDuebelBiegungType::dbtNone);
    EXPECT_EQ(g.FAnchorGroup.FMountingDistance, 0);
    EXPECT_EQ(g.FAnchorGroup.FAlphaM, 2.0);
    EXPECT_TRUE(g.FAnchorGroup.FRingspalt);
    ASSERT_EQ(g.FAnchorPlate.FPoints.Count(), 4u);
    // The plate's width and height are not set in this test; 250 mm comes with the initialised
    // position, and half of it gives the corners at ±125 mm.
    EXPECT_NEAR(g.FAnchorPlate.FPoints[0]->Fx, -125, 1e-9);
    EXPECT_NEAR(g.FAnchorPlate.FPoints[2]->Fy, 125, 1e-9);
    EXPECT_DOUBLE_EQ(g.FAnchorPlate.FThickness, 15);
    EXPECT_DOUBLE_EQ(g.FAnchorPlate.FLastangriffspunkt.Fx, 10);
    EXPECT_DOUBLE_EQ(g.FAnchorPlate.FLastangriffspunkt.Fy, -20);
    ASSERT_EQ(g.FMember.FPoints.Count(), 4u);
    EXPECT_NEAR(g.FMember.FPoints[0]->Fx, -175, 1e-9);
    EXPECT_NEAR(g.FMember.FPoints[0]->Fy, -10000, 1e-9);
    EXPECT_NEAR(g.FMember.FPoints[2]->Fx, 10000, 1e-9);
    EXPECT_DOUBLE_EQ(g.FMember.FThickness, 200);
    // Only the left side (3, 0) is a real edge.
    ASSERT_EQ(g.FMember.FEdges.Count(), 4u);
    // Edge i runs from corner i to corner (i + 1) % 4, starting at the lower left corner (-175,
    // -10000). The order is therefore bottom, right, top, left, and edge 3 closes the outline from
    // corner 3 back to corner 0.
    const bool infinite[] = {true, true, true, false};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(g.FMember.FEdges[i]->FP1, static_cast<int>(i));
      EXPECT_EQ(g.FMember.FEdges[i]->FP2, static_cast<int>((i + 1) % 4));
      EXPECT_EQ(g.FMember.FEdges[i]->FIsInfinite, infinite[i]) << "edge " << i;
    }
  }
  EXPECT_DOUBLE_EQ(aci.FMaterial.FCompressiveStrength.FValue, 4000);
  EXPECT_EQ(aci.FMaterial.FCompressiveStrength.FUnit, foundation::TStressUnit::su_psi);
  EXPECT_TRUE(aci.FMaterial.FCracked);
  EXPECT_EQ(aci.FMaterial.FInspection, catalogue::TACI_Inspection::inContinuous);
  EXPECT_TRUE(aci.FProofs.FDoNotEvaluateConcreteShear);
  EXPECT_FALSE(aci.FProofs.FDoNotEvaluateConcreteTension);
  EXPECT_TRUE(aci.FLoads.FSustainedLoad);
  EXPECT_EQ(aci.FLoads.FACI_SeismicCategory, catalogue::TACI_SeismicCategory::scD);
  // Neither the two load types nor the factor is set above; these are the values a position yields
  // without such input.
  EXPECT_EQ(aci.FLoads.FSeismicTensionType, catalogue::TACI_SeismicTensionType::stLegacy);
  EXPECT_EQ(aci.FLoads.FSeismicShearType, catalogue::TACI_SeismicShearType::ssLegacy);
  EXPECT_DOUBLE_EQ(aci.FLoads.FOmega, 2.5);
  // The material's defaults: 43 °C short-term, 20 °C long-term.
  EXPECT_NEAR(aci.FShortTimeTemperature, 43, 1e-9);
  EXPECT_NEAR(aci.FLongTimeTemperature, 20, 1e-9);
  // The tolerance allows for the expected value being rounded to one decimal.
  EXPECT_NEAR(forces.FEcm, 24855.6, 0.05);
  EXPECT_DOUBLE_EQ(forces.FEs, 210000);
  // Goes with the ignored stand-off: the same clamped plate makes this true under TR 029 in a
  // later test.
  EXPECT_FALSE(forces.FDuebelCanDruck);
  EXPECT_FALSE(forces.FProfile.FIsVisible);
}

// 50 mm = 1.9685 in, 100 mm = 3.9370 in; 43 °C = 109.4 °F, 20 °C = 68 °F; a vertical slot turns 90°.
TEST_F(TAnchorResultConverterTest, TakesLengthsAndTemperaturesInTheUnitsOfTheCalculation) {
  struct TCase {
    TUnitSystem Units;
    double X, Y, Short, Long;
  };
  // The anchor is given in millimetres in both rounds; only the position's unit system changes,
  // and with it the expected numbers.
  for (const TCase& c : {TCase{TUnitSystem::usMetric, 50, 100, 43, 20},
                         TCase{TUnitSystem::usImperial, 1.9685, 3.9370, 109.4, 68}}) {
    TAnchorPosition& position =
        Position(c.Units, TVerfahrenSelect::veACI318, {{50, 100}}, TLangloch::llVertical);
    // Entered in Celsius for both systems: 43 × 9/5 + 32 = 109.4 °F. The long-term temperature is
    // left at its initial 20 °C.
    position.Material().FMaxShortTermTemperature.SetValueAndUnit(
        43, foundation::TTemperatureUnit::tu_GradCelsius, true);
    TCalcParameterACI318_11 aci;
    TAnchorResultConverter(position).Convert_ACI318(&aci);
    ASSERT_EQ(aci.FGeometry.FAnchorGroup.FPoints.Count(), 1u);
    const TCalcParameterAnchorPoint2D& anchor = *aci.FGeometry.FAnchorGroup.FPoints[0];
    // 50 / 25.4 = 1.968504, so the four-decimal inch values of the table lie well within 1e-4.
    EXPECT_NEAR(anchor.Fx, c.X, 1e-4);
    EXPECT_NEAR(anchor.Fy, c.Y, 1e-4);
    EXPECT_TRUE(anchor.FIsSlottedHole);
    EXPECT_DOUBLE_EQ(anchor.FHoleAngle, 90);
    EXPECT_TRUE(anchor.IsSlottedHoleDirZ());
    EXPECT_NEAR(aci.FShortTimeTemperature, c.Short, 1e-9);
    EXPECT_NEAR(aci.FLongTimeTemperature, c.Long, 1e-9);
    // f'c stays in psi whatever the unit system: ccs6500 is 2500 + 8 × 500 psi.
    position.Material().FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs6500;
    // Converts into the parameter object already filled above, so the new strength has to replace
    // the earlier one.
    TAnchorResultConverter(position).Convert_ACI318(&aci);
    EXPECT_DOUBLE_EQ(aci.FMaterial.FCompressiveStrength.FValue, 6500);
    EXPECT_EQ(aci.FMaterial.FCompressiveStrength.FUnit, foundation::TStressUnit::su_psi);
  }
}

// The calculation thread converts its own copy of a position while the interface may switch the
// current one: the moduli follow the converted position, never the data module's current position.
TEST_F(TAnchorResultConverterTest, TakesTheModuliFromItsOwnPositionNotTheCurrentOne) {
  // Called for its effect alone: it makes the project's current position imperial, in contrast to
  // the metric copy below.
  Position(TUnitSystem::usImperial, TVerfahrenSelect::veACI318, {{0, 0}});
  TAnchorPosition copy;
  copy.SetUnitSystem(TUnitSystem::usMetric, false);
  copy.SetDesignMethod(TVerfahrenSelect::veACI318);
  copy.Init();
  copy.Material().FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs4000;
  TCalcParameterForces forces;
  TAnchorResultConverter(copy).Convert_Forces(&forces);
  // 57000 √4000 psi in N/mm², and Es in N/mm², although the current position is imperial.
  EXPECT_NEAR(forces.FEcm, 24855.6, 0.05);
  EXPECT_DOUBLE_EQ(forces.FEs, 210000);
}

// Outside ACI 318 the stand-off plate is kept, and anchors at a clamped stand-off take compression.
// The European fill: concrete class C30/37 (fck 30, fck,cube 37 N/mm², Ecm 33000), water-saturated
// concrete as a wet hole, displacement limits in mm.
TEST_F(TAnchorResultConverterTest, KeepsTheStandOffAndFillsTheEuropeanDataOutsideACI318) {
  TAnchorPosition& position = Position(TUnitSystem::usMetric, TVerfahrenSelect::veTR029, {{0, 0}});
  TAnchorPlate& plate = position.Geometry().AnchorPlate();
  plate.FStandOffType = TDuebelBiegungType::dbtAbstandMitKlemmung;
  plate.FStandOffDistance.SetValueAndUnit(30, TLengthUnit::lu_mm, true);
  plate.FStandOffRestraint = 1.0;
  TMaterial& material = position.Material();
  material.FEC_CompressiveStrength = catalogue::TMemberStrengthClassType::C30_37;
  material.FACI_ConcreteCondition = catalogue::TACI_ConcreteCondition::ccWaterSaturated;
  material.FIsCracked = false;
  position.Seismic().FIsSeismicEU = true;
  // The custom source is what the user-defined displacement flag below reflects; the 3 mm limit
  // arrives as FDLSZugkraft.
  position.Seismic().FSourceOfDLSValuesEU = catalogue::TErdbebenVerfahrenType::evtCustom;
  position.Seismic().FDLSTensionEU.SetValueAndUnit(3, TLengthUnit::lu_mm, true);

  TCalcParameterForces forces;
  TCalcParameterTR029 tr029;
  const TAnchorResultConverter converter(position);
  converter.Convert_Forces(&forces);
  converter.Convert_TR029(&tr029);
  EXPECT_EQ(forces.FGeometry.FAnchorGroup.FDuebelBiegung, TDuebelBiegungType::dbtAbstandMitKlemmung);
  EXPECT_DOUBLE_EQ(forces.FGeometry.FAnchorGroup.FMountingDistance, 30);
  // Here the restraint entered on the plate comes through, whereas the ACI 318 test enters the
  // same 1.0 and gets 2.0.
  EXPECT_DOUBLE_EQ(forces.FGeometry.FAnchorGroup.FAlphaM, 1.0);
  EXPECT_TRUE(forces.FDuebelCanDruck);
  EXPECT_DOUBLE_EQ(forces.FEcm, 33000);
  EXPECT_TRUE(tr029.FBelastung.FBemessungslasten);
  EXPECT_TRUE(tr029.FBelastung.FSeismic.FIsSeismic);
  EXPECT_TRUE(tr029.FBelastung.FSeismic.FIsVerschiebungBenutzerdefiniert);
  EXPECT_DOUBLE_EQ(tr029.FBelastung.FSeismic.FDLSZugkraft, 3);
  EXPECT_EQ(tr029.FInst.FBohrlochType, catalogue::TBohrlochType::bltFeucht);
  EXPECT_EQ(tr029.FConcrete.FTyp, catalogue::TBetonType::btUngerissen);
  EXPECT_EQ(tr029.FConcrete.FWuerfelZylinderGroesse, catalogue::TWuerfelZylinderType::wzt150_150_150);
  EXPECT_DOUBLE_EQ(tr029.FConcrete.FFck, 30);
  EXPECT_DOUBLE_EQ(tr029.FConcrete.FFck_cube, 37);
  EXPECT_DOUBLE_EQ(tr029.FConcrete.FEcm, 33000);
  EXPECT_NEAR(tr029.FShortTimeTemperature, 43, 1e-9);
}

// Covers both ways of having nothing to do: no position to read, and no parameters to fill. In
// either case the call has to return quietly.
TEST_F(TAnchorResultConverterTest, DoesNothingWithoutParametersOrPosition) {
  TCalcParameterACI318_14 aci;
  FDataModule.FProject = nullptr;
  // The converter is given no position, and with the project link cut the data module cannot
  // supply a current one.
  TAnchorResultConverter().Convert_ACI318(&aci);
  EXPECT_EQ(aci.FGeometry.FAnchorGroup.FPoints.Count(), 0u);
  // Still at its initial value. A conversion that runs sets it to false, so true shows that
  // nothing was written.
  EXPECT_TRUE(aci.FConsiderDisplacement);
  // There is no result to compare; the check is that the call returns.
  TAnchorResultConverter().Convert_Forces(nullptr);
}

}  // namespace
}  // namespace core
