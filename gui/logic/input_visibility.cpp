/*
 * Derives from an anchor position which inputs the pages show, without changing the position. Each
 * page has one function that returns a struct of flags; these start as false, so an input appears
 * only where a rule turns it on. The design method, ACI 318 or TR029, decides most of the material
 * and seismic rules, while the arrangement, the rotation and the plate decide the others. Nothing
 * is cached, so callers ask again after a write to the model.
 */
#include "gui/logic/input_visibility.h"

#include <cmath>

#include "core/app/model/load_positions.h"

namespace gui {

namespace {

using catalogue::TVerfahrenSelect;
using core::TAnchorArrangement;
using core::TDesignMethodACI318Type;

bool IsAci(const core::TAnchorPosition& p) {
  return p.DesignMethod() == TVerfahrenSelect::veACI318;
}

bool IsTr029(const core::TAnchorPosition& p) {
  return p.DesignMethod() == TVerfahrenSelect::veTR029;
}

}  // namespace

TMaterialVisibility MaterialVisibility(const core::TAnchorPosition& aPosition, bool aHasTemperatureRanges) {
  const bool aci = IsAci(aPosition);
  const bool tr029 = IsTr029(aPosition);
  TMaterialVisibility v;
  v.FReinforcementTension = aci;
  v.FReinforcementShear = aci;
  // Depends on a second input: the stirrups box appears only once shear reinforcement is checked,
  // so a change of that box calls for a new evaluation.
  v.FReinforcementShearStirrups = aci && aPosition.Material().FIsReinforcementShear;
  v.FConcreteReinforcement = tr029;
  v.FEdgeReinforcement = tr029;
  // Every ACI 318 edition knows supplementary reinforcement to control splitting (318-08 D.5.2.7 as
  // well), and the calculation applies it under each: the box is shown wherever it acts.
  v.FReinforcementSplitting = tr029 || aci;
  v.FNotEvaluateConcreteBreakout = aci;
  v.FTemperatureRange = aHasTemperatureRanges;
  v.FInspection = aci;
  v.FInstallDirection = aci;
  return v;
}

// The flags in the braces stand in the order Y1, Y2, Z1, Z2. Two anchors at 0 degrees show Y1; at
// 90, or at any other angle that is not straight, they show Z1 instead.
TSpacingVisibility SpacingVisibility(TAnchorArrangement aArrangement, double aRotationAngle) {
  // Exact comparison, so 360 would not count as straight; WriteRotation stores it as 0.
  const bool straight = aRotationAngle == 0.0 || aRotationAngle == 180.0 || aRotationAngle == -180.0;
  switch (aArrangement) {
    case TAnchorArrangement::da2_0:
    case TAnchorArrangement::da2_1:
    case TAnchorArrangement::da2_2:
      return straight ? TSpacingVisibility{true, false, false, false}
                      : TSpacingVisibility{false, false, true, false};
    case TAnchorArrangement::da3_0:
    case TAnchorArrangement::da3_1:
    case TAnchorArrangement::da3_2:
      return straight ? TSpacingVisibility{true, true, false, false}
                      : TSpacingVisibility{false, false, true, true};
    case TAnchorArrangement::da4_0:
    case TAnchorArrangement::da4_2:
    case TAnchorArrangement::da4_4:
      // With four anchors one spacing in each direction is shown at every angle, so the rotation
      // plays no part.
      return {true, false, true, false};
    case TAnchorArrangement::da6_0:
    case TAnchorArrangement::da6_2:
    case TAnchorArrangement::da6_3:
    // Y1 and Z1 stay in both cases; the turn only decides whether the second spacing is Y2 or Z2.
    case TAnchorArrangement::da6_4:
      return straight ? TSpacingVisibility{true, true, true, false}
                      : TSpacingVisibility{true, false, true, true};
    case TAnchorArrangement::da8_0:
      return {true, true, true, true};
    // The single anchor ends here as well: it has no spacing to enter.
    default:
      return {};
  }
}

TGeometryVisibility GeometryVisibility(const core::TAnchorPosition& aPosition) {
  const core::TConcrete& c = aPosition.Geometry().Concrete();
  const core::TAnchorGroup& g = aPosition.Geometry().AnchorGroup();
  TGeometryVisibility v;
  v.FEdgeDistanceLeft = c.FEdgeLeft;
  v.FEdgeDistanceRight = c.FEdgeRight;
  v.FEdgeDistanceTop = c.FEdgeTop;
  v.FEdgeDistanceBottom = c.FEdgeBottom;
  // A single anchor has no rotation to enter.
  v.FRotation = g.Arrangement() != TAnchorArrangement::da1_0;
  v.FGroupEccentricity = aPosition.Geometry().AnchorPlate().FVisible;
  v.FSpacings = SpacingVisibility(g.Arrangement(), g.RotationAngle());
  return v;
}

TPlateVisibility PlateVisibility(const core::TAnchorPosition& aPosition) {
  const core::TAnchorPlate& plate = aPosition.Geometry().AnchorPlate();
  const int shape = static_cast<int>(plate.FShape);
  const bool present = plate.FVisible;
  TPlateVisibility v;
  v.FShape = present;
  // Width and diameter edit the same stored field, and their shape conditions exclude each other,
  // so the two inputs never show together.
  v.FWidth = present && (shape == 1 || shape == 6);
  v.FLength = v.FWidth;
  v.FDiameter = present && shape == 3;
  v.FThickness = present;
  v.FStandOff = present && IsTr029(aPosition);
  v.FStandOffDistance = plate.FStandOffType != catalogue::TDuebelBiegungType::dbtNone;
  return v;
}

namespace {

// Not zero: what the project-wide check counts as a load (a NaN too).
template <typename Quantity>
bool HoldsValue(const Quantity& aLoad) {
  // Written as a negated comparison so that a NaN counts as a value: NaN <= 1e-12 is false and the
  // negation makes it true, whereas a plain > would hide it. Reading in the internal unit keeps
  // the limit independent of the display unit; 5e-13 still counts as zero.
  return !(std::abs(aLoad.GetValueIn(aLoad.InternalUnit())) <= 1e-12);
}

}  // namespace

TLoadsVisibility LoadsVisibility(const core::TAnchorPosition& aPosition) {
  const bool aci = IsAci(aPosition);
  const core::TSeismic& s = aPosition.Seismic();
  const TDesignMethodACI318Type edition = aPosition.DesignMethodACI318();
  TLoadsVisibility v;
  // A load the layout cannot take stays shown while it holds a value: it refuses the calculation, and
  // the engineer must be able to clear it.
  const core::TLoads& loads = aPosition.Loads();
  v.FVuy = core::IsVuyPossible(aPosition) || HoldsValue(loads.FV_uy);
  v.FVuz = core::IsVuzPossible(aPosition) || HoldsValue(loads.FV_uz);
  v.FMux = core::IsMuxPossible(aPosition.Geometry().AnchorGroup().Arrangement()) || HoldsValue(loads.FM_ux);
  // Follows the plate alone, without a test for a held value; WritePlateVisible zeroes the moments
  // when it takes the plate away.
  v.FMuy = aPosition.Geometry().AnchorPlate().FVisible;
  // Must come after the two flags it reads, so the headline shows when at least one moment does.
  v.FMomentsHeadline = v.FMux || v.FMuy;
  v.FAciLoadConditions = aci;
  v.FLoadCombination = aci && (edition == TDesignMethodACI318Type::dmACI318_08 ||
                               edition == TDesignMethodACI318Type::dmACI318_11);
  v.FSeismicCategoryCDEF = aci;
  v.FIsSeismicEU = IsTr029(aPosition);
  // The seismic flag keeps its value when the design method changes, so the method is tested with
  // it; otherwise the European inputs would appear under ACI 318.
  const bool eu = IsTr029(aPosition) && s.FIsSeismicEU;
  const bool c2 = s.FPerformanceCategoryEU == catalogue::TErdbebenLeistungskategorieType::elktC2;
  v.FSeismicCategory = eu;
  v.FSeismicDesignOptions = eu && !s.FLoadLessThan20PercentEU;
  v.FSeismicCondition = eu && c2;
  // The last step of a chain: TR029, seismic design on, category C2, and the custom source for the
  // limits. If one is missing, the limits are hidden.
  v.FDisplacementLimits = eu && c2 && s.FSourceOfDLSValuesEU == catalogue::TErdbebenVerfahrenType::evtCustom;
  return v;
}

}  // namespace gui
