#include "core/app/checks/global_plausibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/app/model/anchor_types_to_str.h"
#include "foundation/quantity_values.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using catalogue::TDuebelBiegungType;
using P = TDuebelPlausibilityType;

class TFixedShear : public IShearLoadAbility {
 public:
  bool FVuy = true;
  bool FVuz = true;
  bool IsVuyPossible(const TAnchorPosition&) const override { return FVuy; }
  bool IsVuzPossible(const TAnchorPosition&) const override { return FVuz; }
};

// One anchor at the origin (arrangement 1_0), a visible 200 × 200 mm plate about it, a 250 mm member
// without edges, N_u = 5 kN, stand-off none, ACI 318 in cracked concrete, category A.
class GlobalPlausibility : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::TLengthValue::SetGlobalUnit(foundation::lu_mm);
    FPosition.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
    FPosition.Material().FIsCracked = true;
    auto& group = FPosition.Geometry().AnchorGroup();
    group.FArrangement = TAnchorArrangement::da1_0;
    AddAnchor(0, 0);
    auto& plate = FPosition.Geometry().AnchorPlate();
    plate.FShape = catalogue::TAnchorPlateShape::apsViereck;
    plate.FVisible = true;
    plate.FWidth.SetValueAndUnit(200, foundation::lu_mm, true);
    plate.FLength.SetValueAndUnit(200, foundation::lu_mm, true);
    plate.FStandOffType = TDuebelBiegungType::dbtNone;
    plate.FStandOffRestraint = 2.0;  // what a new plate holds
    plate.FThickness.SetValueAndUnit(10, foundation::lu_mm, true);
    FPosition.Geometry().Concrete().FThickness.SetValueAndUnit(250, foundation::lu_mm, true);
    FPosition.Loads().FN_u.SetValueAndUnit(5, foundation::fu_kN, true);
  }
  std::string Text(TPlausibilityMessage aMessage, std::vector<std::string> aArgs = {}) const {
    return FTexts.MessageText(aMessage, aArgs);
  }
  void AddAnchor(double aX, double aY) {
    auto item = std::make_unique<TAnchorPositionItem>();
    item->SetPoint({aX, aY});
    FPosition.Geometry().AnchorGroup().FPositions.Add(std::move(item));
  }
  std::vector<P> Check(const IShearLoadAbility* aShear = nullptr) {
    TGlobalPlausibility(FTexts, aShear).Check(FPosition, FList);
    std::vector<P> types;
    for (const auto& item : FList) types.push_back(item->FType);
    return types;
  }

  test_support::UnitStateGuard FUnits;
  TAnchorPosition FPosition;
  TPlausibilityTexts FTexts;
  TDuebelPlausibilityList FList;
};

TEST_F(GlobalPlausibility, SoundPositionGivesNoEntry) {
  EXPECT_EQ(Check(), std::vector<P>{});
}

// A load the arrangement cannot take stays as entered and blocks the calculation until the engineer
// sets it to 0: a torsion M_ux as a shear the load point rules out (the calculation would drop it
// unseen). With nothing else left, the error of no loads comes too.
TEST_F(GlobalPlausibility, LoadsTheArrangementCannotTakeStayAndBlockTheCalculation) {
  auto& loads = FPosition.Loads();
  loads.FN_u.SetValueAndUnit(0, foundation::fu_kN, true);
  loads.FM_ux.SetValueAndUnit(10, foundation::mu_kNm, true);
  FPosition.Geometry().AnchorGroup().FArrangement = TAnchorArrangement::da1_0;  // no M_ux
  EXPECT_FALSE(CarriesMux(FPosition));
  const auto errorSaying = [&](const std::string& aText) {
    for (std::size_t i = 0; i < FList.Count(); ++i)
      if (FList[i]->FText == aText) return FList[i]->FSeverity == TSeverityType::Error;
    return false;
  };
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const std::vector<P> types = Check();
    EXPECT_EQ(types.size(), 2u);
    EXPECT_NE(std::find(types.begin(), types.end(), P::ptAllLoadsZero), types.end());
    EXPECT_EQ(loads.FM_ux.GetValueIn(foundation::mu_kNm), 10);
    EXPECT_TRUE(errorSaying("The anchor arrangement cannot take M_ux; set it to 0."));
    EXPECT_EQ(FList.GetErrors().size(), 2u);
  }

  // Shear in both directions, both impossible; V_uz is zero and not named. N_u stays.
  loads.FN_u.SetValueAndUnit(5, foundation::fu_kN, true);
  loads.FV_uy.SetValueAndUnit(3, foundation::fu_kN, true);
  TFixedShear shear;
  shear.FVuy = false;
  shear.FVuz = false;
  EXPECT_EQ(Check(&shear), (std::vector<P>{P::ptNone, P::ptNone}));
  EXPECT_TRUE(errorSaying("The anchor arrangement cannot take V_uy at this load point; set it to 0."));
  EXPECT_TRUE(errorSaying("The anchor arrangement cannot take M_ux; set it to 0."));
  EXPECT_EQ(loads.FV_uy.GetValueIn(foundation::fu_kN), 3);
  FPosition.Geometry().AnchorGroup().FArrangement = TAnchorArrangement::da2_0;
  AddAnchor(50, 0);
  EXPECT_TRUE(CarriesMux(FPosition));
  EXPECT_EQ(Check(), std::vector<P>{});
}

// A layout without slotted holes whose anchors sit in some (a project file may hold them) is designed with
// the slots: the engineer is told which anchors have them, in the warning as in the report's row. A
// layout with slotted holes says nothing, however its anchors hold them.
TEST_F(GlobalPlausibility, SlotsALayoutHasNoneOfAreToldWithTheirAnchors) {
  AddAnchor(50, 0);
  auto& group = FPosition.Geometry().AnchorGroup();
  group.FArrangement = TAnchorArrangement::da2_0;
  EXPECT_EQ(Check(), std::vector<P>{});
  group.FPositions[1]->SetLangloch(TLangloch::llVertical);
  EXPECT_EQ(SlottedAnchorsAgainstLayout(group), "#2 (z)");
  group.FPositions[0]->SetLangloch(TLangloch::llHorizontal);
  EXPECT_EQ(SlottedAnchorsAgainstLayout(group), "#1 (y), #2 (z)");
  ASSERT_EQ(Check(), std::vector<P>{P::ptNone});
  EXPECT_EQ(FList[0]->FSeverity, TSeverityType::Warning);
  EXPECT_EQ(FList[0]->FText, Text(TPlausibilityMessage::pmSlotsAgainstLayout,
                                  {TToStr::AnchorArrangement(TAnchorArrangement::da2_0), "#1 (y), #2 (z)"}));
  group.FArrangement = TAnchorArrangement::da2_1;
  EXPECT_EQ(SlottedAnchorsAgainstLayout(group), "");
  group.FPositions[1]->SetLangloch(TLangloch::llNone);  // da2_1's own slot: anchor 1 along the row
  EXPECT_EQ(Check(), std::vector<P>{});
}

// A layout whose anchors are another group (a project file may hold one) is designed with the anchors: the
// engineer is told, as for the slots above, how many the layout has and how many the group holds, or, for
// a layout with slotted holes, which anchors sit in slots now.
TEST_F(GlobalPlausibility, AGroupThatIsNotItsLayoutIsToldWithWhatItHolds) {
  auto& group = FPosition.Geometry().AnchorGroup();
  group.FArrangement = TAnchorArrangement::da4_0;
  AddAnchor(50, 0);
  AddAnchor(0, 50);
  ASSERT_EQ(Check(), std::vector<P>{P::ptNone});
  EXPECT_EQ(FList[0]->FSeverity, TSeverityType::Warning);
  EXPECT_EQ(FList[0]->FText, Text(TPlausibilityMessage::pmAnchorsAgainstLayout,
                                  {TToStr::AnchorArrangement(TAnchorArrangement::da4_0), "4", "3"}));
  AddAnchor(50, 50);
  EXPECT_EQ(Check(), std::vector<P>{});
  // da4_2 at 0 degrees has its slots on anchors 1 and 3, along the row (y).
  group.FArrangement = TAnchorArrangement::da4_2;
  ASSERT_EQ(Check(), std::vector<P>{P::ptNone});
  EXPECT_EQ(FList[0]->FText, Text(TPlausibilityMessage::pmSlotsAgainstSlottedLayout,
                                  {TToStr::AnchorArrangement(TAnchorArrangement::da4_2), "–"}));
  group.FPositions[0]->SetLangloch(TLangloch::llHorizontal);
  group.FPositions[1]->SetLangloch(TLangloch::llHorizontal);
  ASSERT_EQ(Check(), std::vector<P>{P::ptNone});
  EXPECT_EQ(FList[0]->FText, Text(TPlausibilityMessage::pmSlotsAgainstSlottedLayout,
                                  {TToStr::AnchorArrangement(TAnchorArrangement::da4_2), "#1 (y), #2 (y)"}));
  group.FPositions[1]->SetLangloch(TLangloch::llNone);
  group.FPositions[2]->SetLangloch(TLangloch::llHorizontal);
  EXPECT_EQ(Check(), std::vector<P>{});
}

// Values no design can have block the calculation: no plate, a negative spacing or member thickness,
// a load the calculation cannot carry through (1e308 kN printed "inf %"), and an anchor group without
// anchors or with anchors on one point, whose member outline (built about the anchors) means nothing.
// A long-term temperature above the short-term maximum is told, not refused: the design takes a range
// of the approval that covers both, which errs on the safe side. 1000 °C itself is still a temperature.
TEST_F(GlobalPlausibility, ALongTermTemperatureAboveTheShortTermOneIsTold) {
  TMaterial& material = FPosition.Material();
  const struct {
    double FShort, FLong;  // °C
    bool FWarned;
  } cases[] = {
      {40, 50, true}, {50, 50, false}, {50, 40, false}, {1000, 1000, false}, {-273.15, -273.15, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.FShort) + " / " + std::to_string(c.FLong));
    material.FMaxShortTermTemperature.SetValueAndUnit(c.FShort, foundation::tu_GradCelsius, true);
    material.FMaxLongTermTermparature.SetValueAndUnit(c.FLong, foundation::tu_GradCelsius, true);
    EXPECT_EQ(Check(), c.FWarned ? std::vector<P>{P::ptNone} : std::vector<P>{});
    if (!c.FWarned) continue;
    EXPECT_EQ(FList[0]->FSeverity, TSeverityType::Warning);
    EXPECT_EQ(FList[0]->FText, Text(TPlausibilityMessage::pmTemperatureLongAboveShort));
  }
}

TEST_F(GlobalPlausibility, ImpossibleValuesBlockTheCalculation) {
  FPosition.FUnitSystem = catalogue::TUnitSystem::usMetric;  // the limits are named in kN and kNm
  struct TCase {
    const char* Name;
    std::function<void(TAnchorPosition&)> Damage;
    TPlausibilityMessage Message;
    std::vector<std::string> Args;
  };
  const TCase cases[] = {
      {"plate thickness 0",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FThickness.SetValueAndUnit(0, foundation::lu_mm, true);
       },
       TPlausibilityMessage::pmAnchorPlateThicknessNotPositive,
       {}},
      {"plate thickness negative",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FThickness.SetValueAndUnit(-5, foundation::lu_mm, true);
       },
       TPlausibilityMessage::pmAnchorPlateThicknessNotPositive,
       {}},
      // A plate side typed negative or zero (a project file may hold -1 in) is named, never designed as its
      // mirror image or refused as a plate the anchors lie outside of; a round plate has its width only.
      {"plate length negative",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FLength.SetValueAndUnit(-1, foundation::lu_in, true);
       },
       TPlausibilityMessage::pmAnchorPlateSizeNotPositive,
       {}},
      {"plate width 0",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FWidth.SetValueAndUnit(0, foundation::lu_mm, true);
       },
       TPlausibilityMessage::pmAnchorPlateSizeNotPositive,
       {}},
      {"round plate of negative width",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FShape = catalogue::TAnchorPlateShape::apsKreis;
         p.Geometry().AnchorPlate().FWidth.SetValueAndUnit(-300, foundation::lu_mm, true);
       },
       TPlausibilityMessage::pmAnchorPlateSizeNotPositive,
       {}},
      // 1e-9 in (2.54e-8 mm) is round-off left on a side of 0, far within the 0.001 mm of a minimum length.
      {"plate width 1e-9 in",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FWidth.SetValueAndUnit(1e-9, foundation::lu_in, true);
       },
       TPlausibilityMessage::pmAnchorPlateSizeNotPositive,
       {}},
      {"plate length 1e-9 in",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FLength.SetValueAndUnit(1e-9, foundation::lu_in, true);
       },
       TPlausibilityMessage::pmAnchorPlateSizeNotPositive,
       {}},
      {"spacing negative",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorGroup().FSz2.SetValueAndUnit(-100, foundation::lu_mm, true);
       },
       TPlausibilityMessage::pmSpacingNegative,
       {}},
      {"member thickness negative",
       [](TAnchorPosition& p) {
         p.Geometry().Concrete().FThickness.SetValueAndUnit(-250, foundation::lu_mm, true);
       },
       TPlausibilityMessage::pmMemberThicknessZero,
       {}},
      {"load 1e308",
       [](TAnchorPosition& p) { p.Loads().FV_uz.SetValueAndUnit(1e308, foundation::fu_kN, true); },
       TPlausibilityMessage::pmLoadOutOfRange,
       {"V_uz", "1000000 kN"}},
      {"moment just beyond the range",
       [](TAnchorPosition& p) { p.Loads().FM_uy.SetValueAndUnit(-1.000001e6, foundation::mu_kNm, true); },
       TPlausibilityMessage::pmLoadOutOfRange,
       {"M_uy", "1000000 kNm"}},
      {"no anchor",
       [](TAnchorPosition& p) { p.Geometry().AnchorGroup().FPositions.Clear(); },
       TPlausibilityMessage::pmAnchorGroupEmpty,
       {}},
      // Physically absurd: a plate of 1e-9 in, a temperature below absolute zero (-459.67 °F =
      // -273.15 °C, so -460 °F and -273.2 °C are below it), a degree of restraint outside 1 to 2.
      {"plate 1e-9 in thick",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FThickness.SetValueAndUnit(1e-9, foundation::lu_in, true);
       },
       TPlausibilityMessage::pmAnchorPlateThicknessTooSmall,
       {}},
      {"plate 0.03 in thick",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FThickness.SetValueAndUnit(0.03, foundation::lu_in, true);
       },
       TPlausibilityMessage::pmAnchorPlateThicknessTooSmall,
       {}},
      {"short-term temperature below absolute zero",
       [](TAnchorPosition& p) {
         p.Material().FMaxShortTermTemperature.SetValueAndUnit(-460, foundation::tu_GradFahrenheit, true);
       },
       TPlausibilityMessage::pmTemperatureBelowAbsoluteZero,
       {}},
      {"long-term temperature below absolute zero",
       [](TAnchorPosition& p) {
         p.Material().FMaxLongTermTermparature.SetValueAndUnit(-273.2, foundation::tu_GradCelsius, true);
       },
       TPlausibilityMessage::pmTemperatureBelowAbsoluteZero,
       {}},
      // No concrete member serves at 1000 °C or more: 2^31 °C and 1e308 °C are named, not left to find no
      // anchor approved for them.
      {"short-term temperature 2^31 °C",
       [](TAnchorPosition& p) {
         p.Material().FMaxShortTermTemperature.SetValueAndUnit(2147483648.0, foundation::tu_GradCelsius,
                                                               true);
       },
       TPlausibilityMessage::pmTemperatureAboveRange,
       {}},
      {"long-term temperature 1e308 °C",
       [](TAnchorPosition& p) {
         p.Material().FMaxShortTermTemperature.SetValueAndUnit(1e308, foundation::tu_GradCelsius, true);
         p.Material().FMaxLongTermTermparature.SetValueAndUnit(1e308, foundation::tu_GradCelsius, true);
       },
       TPlausibilityMessage::pmTemperatureAboveRange,
       {}},
      {"short-term temperature 1833 °F (just above 1000 °C)",
       [](TAnchorPosition& p) {
         p.Material().FMaxShortTermTemperature.SetValueAndUnit(1833, foundation::tu_GradFahrenheit, true);
       },
       TPlausibilityMessage::pmTemperatureAboveRange,
       {}},
      {"restraint 0.5 under a stand-off",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FStandOffType = TDuebelBiegungType::dbtAbstandMitKlemmung;
         p.Geometry().AnchorPlate().FStandOffDistance.SetValueAndUnit(20, foundation::lu_mm, true);
         p.Geometry().AnchorPlate().FStandOffRestraint = 0.5;
       },
       TPlausibilityMessage::pmStandOffRestraintOutOfRange,
       {}},
      {"restraint 2.5 under a stand-off",
       [](TAnchorPosition& p) {
         p.Geometry().AnchorPlate().FStandOffType = TDuebelBiegungType::dbtAbstandOhneKlemmung;
         p.Geometry().AnchorPlate().FStandOffDistance.SetValueAndUnit(20, foundation::lu_mm, true);
         p.Geometry().AnchorPlate().FStandOffRestraint = 2.5;
       },
       TPlausibilityMessage::pmStandOffRestraintOutOfRange,
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string saved = FPosition.GetJSON();
    c.Damage(FPosition);
    EXPECT_EQ(Check(), std::vector<P>{P::ptNone});
    ASSERT_FALSE(FList.IsEmpty());
    EXPECT_EQ(FList[0]->FSeverity, TSeverityType::Error);
    EXPECT_EQ(FList[0]->FText, Text(c.Message, c.Args));
    FPosition.SetJSON(saved);
    EXPECT_EQ(Check(), std::vector<P>{});
  }

  // The limits themselves are values a design may have: 1 mm of plate, -273.15 °C, a restraint of 1 or 2,
  // and a restraint that is not asked for (no stand-off) is not checked.
  FPosition.Geometry().AnchorPlate().FThickness.SetValueAndUnit(1, foundation::lu_mm, true);
  FPosition.Material().FMaxShortTermTemperature.SetValueAndUnit(-273.15, foundation::tu_GradCelsius, true);
  FPosition.Material().FMaxLongTermTermparature.SetValueAndUnit(-273.15, foundation::tu_GradCelsius, true);
  FPosition.Geometry().AnchorPlate().FStandOffRestraint = 7;
  EXPECT_EQ(Check(), std::vector<P>{});
  FPosition.Geometry().AnchorPlate().FStandOffType = TDuebelBiegungType::dbtAbstandMitKlemmung;
  FPosition.Geometry().AnchorPlate().FStandOffDistance.SetValueAndUnit(20, foundation::lu_mm, true);
  for (const double restraint : {1.0, 2.0}) {
    FPosition.Geometry().AnchorPlate().FStandOffRestraint = restraint;
    EXPECT_EQ(Check(), std::vector<P>{}) << restraint;
  }
  FPosition.Geometry().AnchorPlate().FStandOffType = TDuebelBiegungType::dbtNone;

  // A load of exactly the limit, in another unit, is still calculated: 1e6 kN = 2.248e8 lbf.
  FPosition.Loads().FN_u.SetValueAndUnit(1e6, foundation::fu_kN, true);
  EXPECT_EQ(Check(), std::vector<P>{});

  // Two anchors on one point, beyond the plate as well: the one entry that says what is wrong.
  FPosition.Geometry().AnchorGroup().FArrangement = TAnchorArrangement::da2_0;
  AddAnchor(0, 0);
  FPosition.Geometry().AnchorPlate().FWidth.SetValueAndUnit(1, foundation::lu_mm, true);
  EXPECT_EQ(Check(), std::vector<P>{P::ptNone});
  EXPECT_EQ(FList[0]->FText, Text(TPlausibilityMessage::pmAnchorsAtOnePoint));
}

// An absurd length or coordinate blocks the calculation as an absurd load does, naming it: 1e300 would
// reach the proofs' areas and distances as infinity. Other entries (an anchor now outside the plate) may
// follow; the one that names the value must be there.
TEST_F(GlobalPlausibility, AbsurdLengthsAndCoordinatesBlockTheCalculation) {
  FPosition.FUnitSystem = catalogue::TUnitSystem::usMetric;  // the limit is named in mm
  using foundation::TLengthValue;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* Name;
    std::function<TLengthValue&(TAnchorPosition&)> Length;
    double Value;
  } cases[] = {
      {"y (load point)", [](TAnchorPosition& p) -> TLengthValue& { return p.Profile().FPositionY; }, 1e300},
      {"z (load point)", [](TAnchorPosition& p) -> TLengthValue& { return p.Profile().FPositionZ; }, -1e300},
      {"c (left edge)",
       [](TAnchorPosition& p) -> TLengthValue& { return p.Geometry().Concrete().FEdgeDistanceLeft; }, 1e300},
      {"c (top edge)",
       [](TAnchorPosition& p) -> TLengthValue& { return p.Geometry().Concrete().FEdgeDistanceTop; }, nan},
      {"h (member thickness)",
       [](TAnchorPosition& p) -> TLengthValue& { return p.Geometry().Concrete().FThickness; }, 2e6},
      {"plate width", [](TAnchorPosition& p) -> TLengthValue& { return p.Geometry().AnchorPlate().FWidth; },
       1e300},
      {"s_y1", [](TAnchorPosition& p) -> TLengthValue& { return p.Geometry().AnchorGroup().FSy1; }, 1e300},
      {"y (anchor 1)",
       [](TAnchorPosition& p) -> TLengthValue& {
         return p.Geometry().AnchorGroup().Positions()[0]->FPositionY;
       },
       1e300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string saved = FPosition.GetJSON();
    c.Length(FPosition).SetValueAndUnit(c.Value, foundation::lu_mm, true);
    Check();
    const std::string expected = Text(TPlausibilityMessage::pmLengthOutOfRange, {c.Name, "1000000 mm"});
    bool found = false;
    for (std::size_t i = 0; i < FList.Count(); ++i)
      found = found || (FList[i]->FText == expected && FList[i]->FSeverity == TSeverityType::Error);
    EXPECT_TRUE(found) << expected;
    FPosition.SetJSON(saved);
    EXPECT_EQ(Check(), std::vector<P>{});
  }
  // 1e6 mm itself is still calculated (a member a kilometre thick).
  FPosition.Geometry().Concrete().FThickness.SetValueAndUnit(1e6, foundation::lu_mm, true);
  EXPECT_EQ(Check(), std::vector<P>{});
}

TEST_F(GlobalPlausibility, MuxIsImpossibleExactlyForTheListedArrangements) {
  // Arrangement numbers 0, 3, 8, 9, 11, 12 and 13 take no M_ux.
  const bool expected[] = {false, true,  true, false, true,  true,  true, true,
                           false, false, true, false, false, false, true};
  int number = 0;
  for (TAnchorArrangement a :
       {TAnchorArrangement::da1_0, TAnchorArrangement::da2_0, TAnchorArrangement::da2_1,
        TAnchorArrangement::da2_2, TAnchorArrangement::da3_0, TAnchorArrangement::da3_1,
        TAnchorArrangement::da3_2, TAnchorArrangement::da4_0, TAnchorArrangement::da4_2,
        TAnchorArrangement::da4_4, TAnchorArrangement::da6_0, TAnchorArrangement::da6_2,
        TAnchorArrangement::da6_3, TAnchorArrangement::da6_4, TAnchorArrangement::da8_0}) {
    EXPECT_EQ(IsMuxPossible(a), expected[number]) << number;
    ++number;
  }
}

// An imperial project is told the limits in its own units, never in kN, kNm or mm: the whole units within
// 1e6 kN = 1e9 N / 4.4482216152605 N/lbf = 224 808 943.1 lbf, 1e6 kNm = 1e9 N·m / (4.4482216152605 N/lbf ·
// 0.3048 m/ft) = 737 562 149.3 lbf·ft and 1e6 mm / 25.4 mm/in = 39 370.08 in.
TEST_F(GlobalPlausibility, AnImperialProjectIsToldTheLimitsInItsOwnUnits) {
  FPosition.FUnitSystem = catalogue::TUnitSystem::usImperial;
  const std::string footPound = foundation::TMomentValue::GetUnitSuffix(foundation::mu_lbf_ft);
  const struct {
    const char* Name;
    std::function<void(TAnchorPosition&)> Damage;
    TPlausibilityMessage Message;
    std::vector<std::string> Args;
  } cases[] = {
      {"force",
       [](TAnchorPosition& p) { p.Loads().FV_uz.SetValueAndUnit(1e308, foundation::fu_kN, true); },
       TPlausibilityMessage::pmLoadOutOfRange,
       {"V_uz", "224808943 lbf"}},
      {"moment",
       [](TAnchorPosition& p) { p.Loads().FM_uy.SetValueAndUnit(-2e6, foundation::mu_kNm, true); },
       TPlausibilityMessage::pmLoadOutOfRange,
       {"M_uy", "737562149 " + footPound}},
      {"length",
       [](TAnchorPosition& p) {
         p.Geometry().Concrete().FThickness.SetValueAndUnit(2e6, foundation::lu_mm, true);
       },
       TPlausibilityMessage::pmLengthOutOfRange,
       {"h (member thickness)", "39370 in"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string saved = FPosition.GetJSON();
    c.Damage(FPosition);
    Check();
    std::string texts;
    for (std::size_t i = 0; i < FList.Count(); ++i) texts += FList[i]->FText + "\n";
    EXPECT_NE(texts.find(Text(c.Message, c.Args)), std::string::npos) << texts;
    EXPECT_EQ(texts.find("kN"), std::string::npos) << texts;
    EXPECT_EQ(texts.find(" mm"), std::string::npos) << texts;
    FPosition.SetJSON(saved);
  }
}

TEST_F(GlobalPlausibility, AnchorsAndPlateAgainstPlateAndMember) {
  FPosition.Geometry().AnchorGroup().FArrangement = TAnchorArrangement::da2_0;
  AddAnchor(150, 0);  // beyond the plate's right side at x = 100
  EXPECT_EQ(Check(), std::vector<P>{P::ptAnchorOutsideAP});
  FPosition.Geometry().AnchorPlate().FVisible = false;
  EXPECT_EQ(Check(), std::vector<P>{});

  // Left edge 100 mm beyond the leftmost anchor (x = 0): the member starts at x = -100, where the plate's
  // left corners lie: on the outline, not outside. 90 mm: the plate reaches 10 mm beyond the member.
  FPosition.Geometry().AnchorGroup().FPositions.Clear();
  FPosition.Geometry().AnchorGroup().FArrangement = TAnchorArrangement::da1_0;
  AddAnchor(0, 0);
  FPosition.Geometry().AnchorPlate().FVisible = true;
  auto& concrete = FPosition.Geometry().Concrete();
  concrete.FEdgeLeft = true;
  concrete.FEdgeDistanceLeft.SetValueAndUnit(100, foundation::lu_mm, true);
  EXPECT_EQ(Check(), std::vector<P>{});
  concrete.FEdgeDistanceLeft.SetValueAndUnit(90, foundation::lu_mm, true);
  EXPECT_EQ(Check(), std::vector<P>{P::ptNone});
  EXPECT_EQ(FList[0]->FText,
            PlausibilityMessageInfo(TPlausibilityMessage::pmAnchorPlateOutsideConcrete).FText);
}

TEST_F(GlobalPlausibility, StandOffThicknessAndSeismicWithTheRunsTexts) {
  FTexts.SetText(20000633, "h must be above 0");
  FTexts.SetText(20000842, "grout layer 0");
  auto& plate = FPosition.Geometry().AnchorPlate();
  plate.FStandOffType = TDuebelBiegungType::dbtUnterfuetterung;
  plate.FStandOffDistance.SetValueAndUnit(0, foundation::lu_mm, true);
  FPosition.Geometry().Concrete().FThickness.SetValueAndUnit(0, foundation::lu_mm, true);
  FPosition.Seismic().FCategoryACI = catalogue::TACI_SeismicCategory::scD;
  FPosition.Material().FIsCracked = false;
  // untyped error, typed error, then the warning
  EXPECT_EQ(Check(), (std::vector<P>{P::ptNone, P::ptSeismicConcreteCondition, P::ptNone}));
  EXPECT_EQ(FList[0]->FText, "h must be above 0");
  EXPECT_EQ(FList[2]->FText, "grout layer 0");
  EXPECT_EQ(FList[2]->FSeverity, TSeverityType::Warning);
  EXPECT_EQ(Check(), (std::vector<P>{P::ptNone, P::ptSeismicConcreteCondition, P::ptNone}));  // no doubles

  plate.FStandOffType = TDuebelBiegungType::dbtAbstandMitKlemmung;
  FPosition.Seismic().FCategoryACI = catalogue::TACI_SeismicCategory::scB;
  FPosition.Geometry().Concrete().FThickness.SetValueAndUnit(250, foundation::lu_mm, true);
  EXPECT_EQ(Check(), std::vector<P>{P::ptNone});
  EXPECT_EQ(FList[0]->FText, PlausibilityMessageInfo(TPlausibilityMessage::pmStandOffDistanceZero).FText);
  plate.FStandOffDistance.SetValueAndUnit(25, foundation::lu_mm, true);
  FPosition.Seismic().FCategoryACI = catalogue::TACI_SeismicCategory::scF;
  FPosition.SetDesignMethod(catalogue::TVerfahrenSelect::veEN1992_4Mechanisch);  // not ACI 318
  EXPECT_EQ(Check(), std::vector<P>{});
}

}  // namespace
}  // namespace core
