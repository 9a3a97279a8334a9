/*
 * Exercises the anchor project model with GoogleTest: unit systems, material values, plate and
 * concrete outlines, country choice, the current position, change notifications and project info.
 * The fixture ties a test data module and a project together, so a part can ask the module for its
 * project and that project for the current position. Switching a position's unit system also
 * changes the static display units of the value classes, which later reads in the same process
 * see. The order of calls therefore matters: tests set the design method and unit system first,
 * then call Init or New, because defaults are picked at that moment.
 */
#include "core/app/model/anchor_position.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/app/file/save_parameter_v1.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/local_system.h"
#include "core/app/tests/project_test_data_module.h"
#include "test_support/persistence_round_trip.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using catalogue::TAnchorPlateShape;
using catalogue::TUnitSystem;
using foundation::TLengthUnit;

// Member order is part of the setup: FUnits is constructed first and destroyed last, so it spans
// the whole life of the data module and the project, whose unit switches change static state.
class TAnchorPositionTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  test::TTestDataModule FDataModule;
  // Takes the address of FDataModule, so it has to be declared after it; destruction in reverse
  // order then ends the project before the module it points to.
  TAnchorProject FProject{&FDataModule};

  // Closes the loop between the two objects. The module can only be given the project once both
  // members exist, and parts find the current position through this link.
  void SetUp() override { FDataModule.FProject = &FProject; }
  // Looks the position up anew at each call, so it follows New and SetCurrentPosition. It
  // dereferences without a check and must not be used once the position list is empty, when
  // CurrentPosition returns null.
  TAnchorPosition& Current() { return *FProject.CurrentPosition(); }
};

// The classes are listed by hand, one template instantiation each, so a newly persisted class is
// covered only after a line for it is added here.
TEST(TProjectModel, PersistsEveryFieldOfEveryClass) {
  test_support::ExpectEveryFieldRoundTrips<TMaterial>();
  test_support::ExpectEveryFieldRoundTrips<TConcrete>();
  test_support::ExpectEveryFieldRoundTrips<TAnchorPlate>();
  test_support::ExpectEveryFieldRoundTrips<TProfile>();
  test_support::ExpectEveryFieldRoundTrips<TLoads>();
  test_support::ExpectEveryFieldRoundTrips<TSeismic>();
  test_support::ExpectEveryFieldRoundTrips<TFilter>();
  test_support::ExpectEveryFieldRoundTrips<TGeometry>();
  test_support::ExpectEveryFieldRoundTrips<TAnchorPosition>();
  test_support::ExpectEveryFieldRoundTrips<TCustomInfo>();
  test_support::ExpectEveryFieldRoundTrips<TProjectInfo>();
  test_support::ExpectEveryFieldRoundTrips<TReport>();
  test_support::ExpectEveryFieldRoundTrips<TSaveParameter1>();
  test_support::ExpectEveryFieldRoundTrips<TDuebelPosition_IOV1>();
}

// The defaults a part takes follow the data module's current position, not the position owning it.
TEST_F(TAnchorPositionTest, DefaultsFollowTheCurrentPositionsUnitSystem) {
  // Lengths are given in the row's LengthUnit. The metric defaults are round numbers of their own
  // and not conversions: 10 in would be 254 mm, but 250 is expected, and 0.375 in would be 9.525
  // mm, but 10 is expected.
  struct TCase {
    TUnitSystem Units;
    double Length, PlateThickness, StandOff;
    TLengthUnit LengthUnit;
    foundation::TForceUnit Force;
    foundation::TMomentUnit Moment;
  };
  const TCase cases[] = {
      {TUnitSystem::usImperial, 10, 0.375, 1, TLengthUnit::lu_in, foundation::TForceUnit::fu_lbf,
       foundation::TMomentUnit::mu_lbf_ft},
      {TUnitSystem::usMetric, 250, 10, 25, TLengthUnit::lu_mm, foundation::TForceUnit::fu_kN,
       foundation::TMomentUnit::mu_kNm},
  };
  for (const TCase& c : cases) {
    Current().SetUnitSystem(c.Units, true);
    TAnchorPosition other(&FDataModule);  // imperial itself, yet it follows the current position
    // Init must come after the current position's switch, since it reads the unit system at the
    // time of the call.
    other.Init();
    const TConcrete& concrete = other.FGeometry.FConcrete;
    EXPECT_DOUBLE_EQ(concrete.FThickness.GetValueIn(c.LengthUnit), c.Length);
    // GetValueIn converts, so it would accept the right length held in another unit; InternalUnit
    // pins down the unit the value is actually held in.
    EXPECT_EQ(concrete.FThickness.InternalUnit(), c.LengthUnit);
    EXPECT_DOUBLE_EQ(concrete.FEdgeDistanceTop.GetValueIn(c.LengthUnit), c.Length);
    EXPECT_DOUBLE_EQ(other.FGeometry.FAnchorPlate.FThickness.GetValueIn(c.LengthUnit), c.PlateThickness);
    EXPECT_DOUBLE_EQ(other.FGeometry.FAnchorPlate.FStandOffDistance.GetValueIn(c.LengthUnit), c.StandOff);
    EXPECT_EQ(other.FLoads.FV_uz.InternalUnit(), c.Force);
    EXPECT_EQ(other.FLoads.FM_ux.InternalUnit(), c.Moment);
    EXPECT_EQ(other.FProfile.FPositionY.InternalUnit(), c.LengthUnit);
    // Neither the temperatures nor the seismic displacements depend on the unit system.
    EXPECT_DOUBLE_EQ(
        other.FMaterial.FMaxShortTermTemperature.GetValueIn(foundation::TTemperatureUnit::tu_GradCelsius),
        43);
    EXPECT_DOUBLE_EQ(
        other.FMaterial.FMaxLongTermTermparature.GetValueIn(foundation::TTemperatureUnit::tu_GradCelsius),
        20);
    EXPECT_EQ(other.FSeismic.FDLSShearEU.InternalUnit(), TLengthUnit::lu_mm);
    EXPECT_EQ(other.FGeometry.FAnchorPlate.FStandOffRestraint, 2.0);
    EXPECT_TRUE(other.FLoads.FThroughHoleOk);
    EXPECT_FALSE(other.FFilter.Filtered());
    // In the metric pass this shows that Init only reads the current position's system and does
    // not copy it into the position being initialised.
    EXPECT_EQ(other.FUnitSystem, TUnitSystem::usImperial);
  }
}

TEST_F(TAnchorPositionTest, UnitSwitchSetsTheDisplayUnitsAndDiameters) {
  using namespace foundation;
  // Passing true also sets the filter's diameter type. Starting with metric diameters makes the
  // later switch with false tell something: a type that was wrongly changed would no longer be
  // adMetric.
  Current().SetUnitSystem(TUnitSystem::usMetric, true);
  EXPECT_EQ(TLengthValue::GetGlobalUnit(), TLengthUnit::lu_mm);
  EXPECT_EQ(TLengthValue::GetDecimalPlaces(TLengthUnit::lu_mm), 1);
  EXPECT_EQ(TSurfaceValue::GetGlobalUnit(), TSurfaceUnit::su_mm2);
  EXPECT_EQ(TForceValue::GetGlobalUnit(), TForceUnit::fu_kN);
  EXPECT_EQ(TMomentValue::GetGlobalUnit(), TMomentUnit::mu_kNm);
  EXPECT_EQ(TStressValue::GetGlobalUnit(), TStressUnit::su_N_mm2);
  EXPECT_EQ(TTemperatureValue::GetGlobalUnit(), TTemperatureUnit::tu_GradCelsius);
  EXPECT_EQ(Current().FFilter.FDiameterType, catalogue::TAnchorDiameterType::adMetric);

  Current().SetUnitSystem(TUnitSystem::usImperial, false);
  EXPECT_EQ(TLengthValue::GetGlobalUnit(), TLengthUnit::lu_in);
  EXPECT_EQ(TSurfaceValue::GetGlobalUnit(), TSurfaceUnit::su_in2);
  EXPECT_EQ(TForceValue::GetGlobalUnit(), TForceUnit::fu_lbf);
  EXPECT_EQ(TMomentValue::GetGlobalUnit(), TMomentUnit::mu_lbf_ft);
  EXPECT_EQ(TStressValue::GetGlobalUnit(), TStressUnit::su_psi);
  EXPECT_EQ(TTemperatureValue::GetGlobalUnit(), TTemperatureUnit::tu_GradFahrenheit);
  EXPECT_EQ(Current().FFilter.FDiameterType, catalogue::TAnchorDiameterType::adMetric);  // left alone
  EXPECT_EQ(Current().GetUnitSystem(), TUnitSystem::usImperial);
}

// A position of no data module (a calculation's own copy) is followed by its own parts, whatever the
// interface's current position is meanwhile: 57000 √2500 psi = 2 850 000 psi for an imperial ACI 318
// copy, and 30000 N/mm² (C20_25) for a metric European one.
TEST_F(TAnchorPositionTest, PartsOfAPositionWithoutDataModuleFollowTheirOwnPosition) {
  // With veAll the current position uses the European table, so it differs from the copy in both
  // design method and unit system, and a part following the wrong one gives another modulus.
  Current().FDesignMethod = catalogue::TVerfahrenSelect::veAll;
  Current().SetUnitSystem(TUnitSystem::usMetric, false);
  TAnchorPosition copy;
  copy.FDesignMethod = catalogue::TVerfahrenSelect::veACI318;
  copy.SetUnitSystem(TUnitSystem::usImperial, false);
  copy.FMaterial.Init();
  // Compares addresses, so a different position with equal settings would not pass.
  EXPECT_EQ(FollowedPosition(copy.FMaterial), &copy);
  EXPECT_EQ(FollowedPosition(copy.FGeometry.FConcrete), &copy);
  EXPECT_EQ(copy.FMaterial.GetEcm(), 2850000);
  // The copy was switched to imperial after the current position became metric; the current
  // position's own setting must not move with it.
  EXPECT_EQ(Current().FMaterial.GetUnitSystem(), TUnitSystem::usMetric);
  Current().FMaterial.Init();
  EXPECT_EQ(Current().FMaterial.GetEcm(), 30000);
  TMaterial alone;  // part of no position
  EXPECT_EQ(FollowedPosition(alone), nullptr);
  // Without a position to follow, a part falls back to imperial.
  EXPECT_EQ(alone.GetUnitSystem(), TUnitSystem::usImperial);
}

TEST_F(TAnchorPositionTest, MaterialModuliAndStrengths) {
  // A reference into the current position, so the later changes of design method and unit system
  // act on the same material without another Init.
  TMaterial& m = Current().FMaterial;
  m.Init();
  // Not an ACI 318 position: the European table by strength class.
  EXPECT_EQ(m.GetEcm(), 30000);  // C20_25
  m.FEC_CompressiveStrength = catalogue::TMemberStrengthClassType::C30_37;
  EXPECT_EQ(m.GetEcm(), 33000);
  m.FEC_CompressiveStrength = catalogue::TMemberStrengthClassType::C90_105;
  EXPECT_EQ(m.GetEcm(), 44000);
  m.FEC_CompressiveStrength = catalogue::TMemberStrengthClassType::LC20_22;
  EXPECT_EQ(m.GetEcm(), 33000);
  EXPECT_EQ(m.Getfck(), 20);
  EXPECT_EQ(m.Getfck_cube(), 22);
  // The number in B25 is the cube strength, with 20 for the cylinder, whereas LC20_22 above names
  // the cylinder strength first and the cube strength second.
  m.FEC_CompressiveStrength = catalogue::TMemberStrengthClassType::B25;
  EXPECT_EQ(m.Getfck(), 20);
  EXPECT_EQ(m.Getfck_cube(), 25);

  Current().FDesignMethod = catalogue::TVerfahrenSelect::veACI318;
  Current().SetUnitSystem(TUnitSystem::usImperial, false);
  EXPECT_EQ(m.GetEcm(), 2850000);  // 57000 √2500 psi
  // 1 psi = 0.0068947573 N/mm²: 210000 / 0.0068947573 = 30457925 psi.
  EXPECT_NEAR(m.GetEs(), 30457925, 1);
  m.FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs4000;
  // Only the unit system changes here, the method stays ACI 318. The formula still works in psi
  // and its result is converted afterwards.
  Current().SetUnitSystem(TUnitSystem::usMetric, false);
  // 57000 √4000 = 3604996.5 psi × 0.0068947573 = 24855.6 N/mm².
  EXPECT_NEAR(m.GetEcm(), 24855.6, 0.05);
  // Exact, since the metric steel modulus is the round figure itself; only the psi value above
  // needs a tolerance.
  EXPECT_EQ(m.GetEs(), 210000);
}

TEST(TAnchorPlate, OutlinesSpanWidthAndLength) {
  TAnchorPlate plate;
  plate.FWidth.SetValueAndUnit(200, TLengthUnit::lu_mm, true);
  plate.FLength.SetValueAndUnit(100, TLengthUnit::lu_mm, true);

  plate.FShape = TAnchorPlateShape::apsKreis;  // the circle takes the width for both
  auto points = plate.GetPoints(TLengthUnit::lu_mm);
  ASSERT_EQ(points.size(), 32u);
  // The outline starts at the leftmost point: half of the 200 mm width gives -100, at height 0.
  EXPECT_NEAR(points[0].x, -100, 1e-9);
  EXPECT_NEAR(points[0].y, 0, 1e-9);
  // A radius of 100 at each point also proves that the 100 mm length plays no part; it would have
  // given 50.
  for (const auto& p : points) EXPECT_NEAR(std::hypot(p.x, p.y), 100, 1e-9);

  plate.FShape = TAnchorPlateShape::apsEllipse;
  points = plate.GetPoints(TLengthUnit::lu_mm);
  ASSERT_EQ(points.size(), 32u);
  // Starting the extremes at 0 is enough because the outline surrounds the origin, so the minima
  // are negative and the maxima positive.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const auto& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // The tight tolerance needs a point on each end of both axes. A count divisible by four allows
  // that: 32 points leave 8 per quarter. The half axes are 200 / 2 = 100 and 100 / 2 = 50.
  EXPECT_NEAR(minX, -100, 1e-9);
  EXPECT_NEAR(maxX, 100, 1e-9);
  EXPECT_NEAR(minY, -50, 1e-9);
  EXPECT_NEAR(maxY, 50, 1e-9);

  // 10 × 4 in read in millimetres: 254 × 101.6, corners counter-clockwise from the bottom left.
  plate.FWidth.SetValueAndUnit(10, TLengthUnit::lu_in, true);
  plate.FLength.SetValueAndUnit(4, TLengthUnit::lu_in, true);
  // These four shapes, apsNone included, share the plain four-corner rectangle; the 32-point
  // outline belongs to the circle and the ellipse.
  for (auto shape : {TAnchorPlateShape::apsViereck, TAnchorPlateShape::apsDreieck,
                     TAnchorPlateShape::apsAchteck, TAnchorPlateShape::apsNone}) {
    plate.FShape = shape;
    points = plate.GetPoints(TLengthUnit::lu_mm);
    const double expected[4][2] = {{-127, -50.8}, {127, -50.8}, {127, 50.8}, {-127, 50.8}};
    // Has to stop the test on a wrong count, because the loop below indexes four points without a
    // check.
    ASSERT_EQ(points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(points[i].x, expected[i][0], 1e-9) << static_cast<int>(shape) << " " << i;
      EXPECT_NEAR(points[i].y, expected[i][1], 1e-9) << static_cast<int>(shape) << " " << i;
      EXPECT_EQ(points[i].z, 0);
    }
  }
}

// The corners are the half sides to the last bit, so the plate is square and centred and a mirrored
// anchor lies exactly as far from the edge: 220.8 / 2 = 110.4 and 50.8 / 2 = 25.4, as written.
TEST(TAnchorPlate, RectangleCornersAreTheHalfSidesExactly) {
  TAnchorPlate plate;
  plate.FShape = TAnchorPlateShape::apsViereck;
  plate.FWidth.SetValueAndUnit(220.8, TLengthUnit::lu_mm, true);
  plate.FLength.SetValueAndUnit(50.8, TLengthUnit::lu_mm, true);
  const auto points = plate.GetPoints(TLengthUnit::lu_mm);
  const double expected[4][2] = {{-110.4, -25.4}, {110.4, -25.4}, {110.4, 25.4}, {-110.4, 25.4}};
  ASSERT_EQ(points.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Compared without tolerance on purpose: a detour through a conversion factor could miss by
    // the last bit, which 1e-9 would let pass.
    EXPECT_EQ(points[i].x, expected[i][0]) << i;
    EXPECT_EQ(points[i].y, expected[i][1]) << i;
  }
}

TEST(TAnchorPlate, PlateWithoutWidthHasNoNaN) {
  TAnchorPlate plate;
  plate.FShape = TAnchorPlateShape::apsKreis;
  // The length is left unset because the circle takes the width for both. Dividing by this zero
  // width would give NaN, which equals nothing and so fails the comparisons below.
  plate.FWidth.SetValueAndUnit(0, TLengthUnit::lu_mm, true);
  for (const auto& p : plate.GetPoints(TLengthUnit::lu_mm)) {
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
  }
}

TEST_F(TAnchorPositionTest, ConcreteCornersFromTheOutermostAnchors) {
  // Must precede Init, which takes its defaults in the current position's units.
  Current().SetUnitSystem(TUnitSystem::usMetric, true);
  Current().Init();
  TGeometry& g = Current().FGeometry;
  auto corners = g.GetConcretePoints(TLengthUnit::lu_mm);
  ASSERT_EQ(corners.size(), 4u);
  // Without edges the concrete extends 10000 mm from the origin to each side. Corner 0 is bottom
  // left and corner 2 top right.
  EXPECT_EQ(corners[0].x, -10000);
  EXPECT_EQ(corners[0].y, -10000);
  EXPECT_EQ(corners[2].x, 10000);
  EXPECT_EQ(corners[2].y, 10000);
  EXPECT_NEAR(g.GetConcretePoints(TLengthUnit::lu_in)[1].x, 393.7007874, 1e-7);  // 10000 / 25.4

  // Two anchors 150 mm apart about the origin: the leftmost at -75 mm; edges 100 mm left and 40 mm up.
  g.FAnchorGroup.SetArrangement(TAnchorArrangement::da2_0);
  g.FConcrete.FEdgeLeft = true;
  g.FConcrete.FEdgeDistanceLeft.SetValueAndUnit(100, TLengthUnit::lu_mm, true);
  g.FConcrete.FEdgeTop = true;
  // Entered in centimetres to prove the conversion: 4 cm has to come out as 40 mm.
  g.FConcrete.FEdgeDistanceTop.SetValueAndUnit(4, TLengthUnit::lu_cm, true);
  corners = g.GetConcretePoints(TLengthUnit::lu_mm);
  // Left is -75 - 100 = -175. Both anchors lie at height 0, so the top is 0 + 40 = 40. The right
  // and bottom sides have no edge and stay at 10000 and -10000.
  const double expected[4][2] = {{-175, -10000}, {10000, -10000}, {10000, 40}, {-175, 40}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(corners[i].y, expected[i][1], 1e-9) << i;
  }
  // Only edges switched on are listed, left before top. The entries point to the concrete's own
  // members, not to copies.
  ASSERT_EQ(g.FConcrete.EdgeDistances().size(), 2u);
  EXPECT_EQ(g.FConcrete.EdgeDistances()[1], &g.FConcrete.FEdgeDistanceTop);
  EXPECT_TRUE(g.FConcrete.HasEdges());
}

TEST_F(TAnchorPositionTest, CountryFromCatalogueSettingOrFirst) {
  // Added before Mexico so that it is the first country, which the last case below falls back to.
  catalogue::TLand* usa = FDataModule.AddCountry(840, "USA");
  catalogue::TLand* mexico = FDataModule.AddCountry(484, "Mexico");
  struct TCase {
    catalogue::TLand* Before;
    std::int32_t Argument;
    std::int32_t Stored;
    catalogue::TLand* After;
  };
  // The rows separate the fallbacks by making the next one give another country: in the second,
  // the stored 840 would yield the USA, yet Mexico stays; in the fourth, the first country would
  // be the USA, yet the stored 484 wins.
  const TCase cases[] = {
      {nullptr, 484, 0, mexico},    // the catalogue's country of that number
      {mexico, 0, 840, mexico},     // 0 keeps the country
      {mexico, 999, 840, mexico},   // an unknown number puts the country back
      {nullptr, 999, 484, mexico},  // without country: the stored one
      {nullptr, 0, 999, usa},       // unknown stored number: the first
  };
  for (const TCase& c : cases) {
    // A new position per case, so no country is carried over from the row before.
    TAnchorPosition p;
    p.FCountry = c.Before;
    FDataModule.FStoredCountryID = c.Stored;
    p.SetCountry(c.Argument, &FDataModule);
    EXPECT_EQ(p.Country(), c.After) << c.Argument << " " << c.Stored;
  }
  // 840 is still a number that was added, but without a catalogue it is not looked up and the
  // position gets no country.
  FDataModule.FHasCatalogue = false;
  TAnchorPosition p;
  p.SetCountry(840, &FDataModule);
  EXPECT_EQ(p.Country(), nullptr);
  p.SetCountry(840, nullptr);  // a position of no session
  EXPECT_EQ(p.Country(), nullptr);
}

TEST_F(TAnchorPositionTest, CurrentPositionIsAlwaysOneOfThePositions) {
  TAnchorPosition* first = FProject.CurrentPosition();
  TAnchorPosition* second = FProject.Positions().AddPosition();
  FProject.SetCurrentPosition(second);
  EXPECT_EQ(FProject.CurrentPosition(), second);
  // Null does not clear the current position but selects the first one.
  FProject.SetCurrentPosition(nullptr);
  EXPECT_EQ(FProject.CurrentPosition(), first);

  TAnchorPosition stranger;
  // A position outside the project's list is refused with an exception rather than adopted.
  EXPECT_THROW(FProject.SetCurrentPosition(&stranger), EAnchorProjectError);
  FProject.SetCurrentPosition(second);
  // Removes the position that is current, behind the project's back, so CurrentPosition has to
  // check the list when asked and fall back to the first entry.
  FProject.Positions().Delete(1);  // the list changed under the project's feet
  EXPECT_EQ(FProject.CurrentPosition(), first);
  // An empty list is the case in which there is no current position, and null is returned.
  FProject.Positions().Clear();
  EXPECT_EQ(FProject.CurrentPosition(), nullptr);
}

TEST_F(TAnchorPositionTest, NewKeepsTheChoicesAndMakesTR029Metric) {
  catalogue::TLand* germany = FDataModule.AddCountry(276, "Germany");
  catalogue::TSprache* language = reinterpret_cast<catalogue::TSprache*>(&FDataModule);  // only compared
  FDataModule.FLanguage = language;
  Current().FDesignMethod = catalogue::TVerfahrenSelect::veTR029;
  Current().FDesignMethodACI318 = TDesignMethodACI318Type::dmACI318_11;
  // Imperial units and fractional diameters are set on purpose, so that the metric values after
  // New can only come from the TR029 rule.
  Current().SetUnitSystem(TUnitSystem::usImperial, true);
  Current().FCountry = germany;
  Current().FAnchorID = -7;
  // A second position, so that the count of 1 after New shows that the list was reduced.
  FProject.Positions().AddPosition();
  FProject.ProjectInfo().FName = "old";

  FProject.New();
  ASSERT_EQ(FProject.Positions().Count(), 1u);
  const TAnchorPosition& p = Current();
  EXPECT_EQ(p.FDesignMethod, catalogue::TVerfahrenSelect::veTR029);
  EXPECT_EQ(p.FDesignMethodACI318, TDesignMethodACI318Type::dmACI318_11);
  EXPECT_EQ(p.FUnitSystem, TUnitSystem::usMetric);
  EXPECT_EQ(p.FFilter.FDiameterType, catalogue::TAnchorDiameterType::adMetric);
  EXPECT_EQ(p.Country(), germany);
  EXPECT_EQ(p.FAnchorID, 0);
  // Proves the order inside New: the metric switch comes before the defaults. Defaults taken while
  // still imperial would be 10 in, which reads as 254 mm.
  EXPECT_EQ(p.FGeometry.FConcrete.FThickness.GetValueIn(TLengthUnit::lu_mm), 250);
  EXPECT_EQ(p.FGeometry.FAnchorGroup.Count(), 1);
  EXPECT_EQ(FProject.ProjectInfo().FName, "");
  EXPECT_EQ(FProject.Report().FZoomPercentage, 100);
  EXPECT_EQ(FDataModule.FLanguage, language);
  // The test wrote FLanguage directly, so the one counted set comes from New handing the kept
  // language back.
  EXPECT_EQ(FDataModule.FLanguageSets, 1);

  // The counterpart: under ACI 318 New keeps the imperial system, and the thickness is again the
  // 10 in default.
  Current().FDesignMethod = catalogue::TVerfahrenSelect::veACI318;
  Current().SetUnitSystem(TUnitSystem::usImperial, true);
  FProject.New();
  EXPECT_EQ(Current().FUnitSystem, TUnitSystem::usImperial);
  EXPECT_EQ(Current().FFilter.FDiameterType, catalogue::TAnchorDiameterType::adFractional);
  EXPECT_EQ(Current().FGeometry.FConcrete.FThickness.GetValueIn(TLengthUnit::lu_in), 10);
}

TEST_F(TAnchorPositionTest, ChangedQueuesTheLastEditedInput) {
  std::vector<std::pair<std::int32_t, bool>> delivered;
  int done = 0;
  FProject.SetOnChange([&](std::int32_t aItem, bool aUser) { delivered.emplace_back(aItem, aUser); });
  FProject.SetOnNotifyChangeDone([&] { ++done; });
  FProject.SetLastChangedItem(2018);
  FProject.SetChanged(true);
  FProject.SetChanged(false);
  FProject.QueueNotifyChange(5);
  // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
  // SetChanged(true) delivers the last edited item 2018, SetChanged(false) delivers nothing, and
  // QueueNotifyChange(5) delivers its own number, which makes two deliveries and two done calls.
  EXPECT_TRUE((delivered == std::vector<std::pair<std::int32_t, bool>>{{2018, true}, {5, true}}));
  EXPECT_EQ(done, 2);
  // QueueNotifyChange notifies without marking the project as changed.
  EXPECT_FALSE(FProject.Changed());
  EXPECT_EQ(TAnchorProject().LastChangedItem(), -1);
}

TEST(TFilter, FilteredWhenAKindIsOffOrDiametersAreMetric) {
  TFilter filter;
  filter.Init();
  EXPECT_FALSE(filter.Filtered());
  // Walks over pointers to members, switching off one kind at a time and restoring it, so each
  // flag is shown to be enough by itself.
  for (bool TFilter::*kind :
       {&TFilter::FIsMechanical, &TFilter::FIsAdhesive, &TFilter::FIsRebar, &TFilter::FIsThreadedRod}) {
    filter.*kind = false;
    EXPECT_TRUE(filter.Filtered());
    filter.*kind = true;
  }
  filter.FDiameterType = catalogue::TAnchorDiameterType::adMetric;
  EXPECT_TRUE(filter.Filtered());
}

TEST(TProjectInfo, EmptyAfterInitAndAssignCopiesOnlyItsOwnClass) {
  TProjectInfo info;
  info.Init();
  EXPECT_TRUE(info.IsEmpty());
  // The contractor's contact and the deadline are prefilled by Init, and IsEmpty has to regard
  // exactly these values as untouched.
  EXPECT_EQ(info.FFirma.FContact, LoggedOnUserName());
  EXPECT_EQ(info.FDeadline, Today());
  // Blanks and tabs alone do not count as content.
  info.FComment = " \t";
  EXPECT_TRUE(info.IsEmpty());
  info.FDeadline.Value -= 1;
  EXPECT_FALSE(info.IsEmpty());
  info.FDeadline = Today();
  // The same name that is ignored for the contractor counts here. The "x" covers an empty user
  // name, which would otherwise leave the field empty and prove nothing.
  info.FBauherr.FContact =
      LoggedOnUserName().empty() ? "x" : LoggedOnUserName();  // only the contractor's may
  EXPECT_FALSE(info.IsEmpty());

  info.FPlaner.FEMail = "a@b.c";
  TProjectInfo copy;
  copy.Assign(&info);
  EXPECT_EQ(copy.GetJSON(), info.GetJSON());
  TReport other;
  // A source of another class is ignored without an error, and the values copied before stay as
  // they were.
  copy.Assign(&other);
  EXPECT_EQ(copy.GetJSON(), info.GetJSON());
  TCustomInfo contact(TInfoTyp::itPlaner);
  contact.Assign(&info.FFirma);
  // Assign between contacts takes over the type as well: built as itPlaner, the object becomes
  // itFirma.
  EXPECT_EQ(contact.FInfoTyp, TInfoTyp::itFirma);
  EXPECT_EQ(contact.FContact, info.FFirma.FContact);
}

}  // namespace
}  // namespace core
