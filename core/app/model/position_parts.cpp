/*
 * Fills the parts of a position with their defaults and answers a few questions about them: which
 * edge distances count, what outline the plate has, where the profile sits and whether the anchor
 * filter is narrowed. Most default quantities pass through small helpers that ask the owning part
 * for its unit system and store value and unit together. The plate outline is computed afresh on
 * each call from shape, width and length, so nothing has to be refreshed after a change.
 */
#include "core/app/model/position_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace core {

namespace {

using foundation::TForceUnit;
using foundation::TLengthUnit;
using foundation::TMomentUnit;

bool IsMetric(const TCustomParameter& aParameter) {
  return aParameter.GetUnitSystem() == catalogue::TUnitSystem::usMetric;
}

// aImperial inches or aMetric millimetres, by the unit system the defaults follow.
void SetDefaultLength(const TCustomParameter& aOwner, foundation::TLengthValue& aValue, double aImperial,
                      double aMetric) {
  // Each system has its own round figure rather than a conversion of the other: 10 in is 254 mm,
  // yet the metric default beside it is 250 mm.
  if (IsMetric(aOwner))
    aValue.SetValueAndUnit(aMetric, TLengthUnit::lu_mm, true);
  else
    aValue.SetValueAndUnit(aImperial, TLengthUnit::lu_in, true);
}

// Even a zero load is stored with a unit, so the unit has to follow the system although the size
// does not depend on it.
void SetZeroForce(const TCustomParameter& aOwner, foundation::TForceValue& aValue) {
  aValue.SetValueAndUnit(0, IsMetric(aOwner) ? TForceUnit::fu_kN : TForceUnit::fu_lbf, true);
}

void SetZeroMoment(const TCustomParameter& aOwner, foundation::TMomentValue& aValue) {
  aValue.SetValueAndUnit(0, IsMetric(aOwner) ? TMomentUnit::mu_kNm : TMomentUnit::mu_lbf_ft, true);
}

// aSize ÷ (aMax − aMin) × aSize/2, the scale that makes the outline span aSize; 0 for a flat side.
double OutlineScale(double aSize, double aMin, double aMax) {
  // A circle 250 wide has an extent of 250 and so a scale of 125, its radius. As aSize enters
  // twice, a negative size still gives a positive scale. The test for a positive extent also
  // prevents a division by zero.
  const double extent = aMax - aMin;
  return extent > 0 ? aSize / extent * aSize / 2 : 0.0;
}

}  // namespace

void TConcrete::Init() {
  for (foundation::TLengthValue* value :
       {&FThickness, &FEdgeDistanceLeft, &FEdgeDistanceRight, &FEdgeDistanceBottom, &FEdgeDistanceTop})
    SetDefaultLength(*this, *value, 10, 250);
  FEdgeLeft = FEdgeRight = FEdgeBottom = FEdgeTop = false;
}

std::vector<const foundation::TLengthValue*> TConcrete::EdgeDistances() const {
  // The result says nothing about which edge an entry belongs to: with left and top set it holds
  // two pointers, left first. They stay valid only as long as this object does.
  std::vector<const foundation::TLengthValue*> result;
  if (FEdgeLeft) result.push_back(&FEdgeDistanceLeft);
  if (FEdgeRight) result.push_back(&FEdgeDistanceRight);
  if (FEdgeBottom) result.push_back(&FEdgeDistanceBottom);
  if (FEdgeTop) result.push_back(&FEdgeDistanceTop);
  return result;
}

void TAnchorPlate::Init() {
  FShape = catalogue::TAnchorPlateShape::apsViereck;
  SetDefaultLength(*this, FWidth, 10, 250);
  SetDefaultLength(*this, FLength, 10, 250);
  SetDefaultLength(*this, FThickness, 0.375, 10);
  FVisible = true;
  FStandOffType = catalogue::TDuebelBiegungType::dbtNone;
  SetDefaultLength(*this, FStandOffDistance, 1, 25);
  FStandOffRestraint = 2.0;
}

foundation::TPointList TAnchorPlate::GetPoints(foundation::TLengthUnit aUnit) const {
  using catalogue::TAnchorPlateShape;
  const bool round = FShape == TAnchorPlateShape::apsKreis || FShape == TAnchorPlateShape::apsEllipse;
  const double w = FWidth.GetValueIn(aUnit);
  // A circle ignores FLength, which may hold any leftover value.
  const double l = FShape == TAnchorPlateShape::apsKreis ? w : FLength.GetValueIn(aUnit);
  const int n = round ? 32 : 4;
  // Starting at π puts the first round point at the left; starting at 5π/4 and stepping by 90°
  // puts the first corner at the bottom left. Round shapes step by 11.25°.
  const double start = round ? std::numbers::pi : 5 * std::numbers::pi / 4;
  std::vector<double> angles(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) angles[static_cast<std::size_t>(i)] = start + i * 2 * std::numbers::pi / n;
  // The first point seeds all four limits, so the zeros here never widen the range.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const double x = std::cos(angles[i]) * w / 2;
    const double y = std::sin(angles[i]) * l / 2;
    minX = i == 0 ? x : std::min(minX, x);
    maxX = i == 0 ? x : std::max(maxX, x);
    minY = i == 0 ? y : std::min(minY, y);
    maxY = i == 0 ? y : std::max(maxY, y);
  }
  const double sx = OutlineScale(w, minX, maxX);
  const double sy = OutlineScale(l, minY, maxY);
  // For a rectangle the scales only tell whether a side has any length; the corners do not use
  // their size.
  if (!round) {
    // The corners from the half sides themselves: the cosine and sine of the diagonals are off by an ulp,
    // which leaves the sides a hair out of square and the plate off centre, so that an anchor and its
    // mirror image would lie at different distances from the plate edge.
    const double hx = sx > 0 ? std::abs(w) / 2 : 0.0;
    const double hy = sy > 0 ? std::abs(l) / 2 : 0.0;
    return {{-hx, -hy, 0.0}, {hx, -hy, 0.0}, {hx, hy, 0.0}, {-hx, hy, 0.0}};
  }
  // Angles grow counter-clockwise. A circle 250 wide starts at about (-125, 0), and the first
  // point is not repeated at the end to close the outline.
  foundation::TPointList points;
  points.reserve(angles.size());
  for (double angle : angles) points.emplace_back(std::cos(angle) * sx, std::sin(angle) * sy, 0.0);
  return points;
}

void TProfile::Init() {
  SetDefaultLength(*this, FPositionY, 0, 0);
  SetDefaultLength(*this, FPositionZ, 0, 0);
}

foundation::TPoint2D TProfile::ToPoint2D() const {
  // Value() reads in the display unit while GetPoints takes its unit as an argument, so the two
  // combine only if the same unit is passed there.
  return {FPositionY.Value(), FPositionZ.Value()};
}

void TLoads::Init() {
  FACI_LoadFactor = catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2;
  FBuiltUpGroutPads = false;
  FSustainedLoad = false;
  FThroughHoleOk = true;
  for (foundation::TForceValue* force : {&FN_u, &FV_uy, &FV_uz}) SetZeroForce(*this, *force);
  for (foundation::TMomentValue* moment : {&FM_ux, &FM_uy, &FM_uz}) SetZeroMoment(*this, *moment);
}

void TSeismic::Init() {
  FCategoryACI = catalogue::TACI_SeismicCategory::scA;
  FIsSeismicEU = false;
  FPerformanceCategoryEU = catalogue::TErdbebenLeistungskategorieType::elktC1;
  FLoadLessThan20PercentEU = false;
  FDesignOptionsEU = catalogue::TErdbebenLastermittlungsArtType::elatA1;
  FSourceOfDLSValuesEU = catalogue::TErdbebenVerfahrenType::evtETA;
  // The displacements start in millimetres even for an imperial position, unlike the lengths set
  // through SetDefaultLength.
  FDLSTensionEU.SetValueAndUnit(0, TLengthUnit::lu_mm, true);
  FDLSShearEU.SetValueAndUnit(0, TLengthUnit::lu_mm, true);
}

void TFilter::Init() {
  // Filtered() compares against exactly these values; a default changed here has to change there
  // too, or a fresh filter would count as narrowed.
  FIsMechanical = FIsAdhesive = FIsRebar = FIsThreadedRod = true;
  FDiameterType = catalogue::TAnchorDiameterType::adFractional;
}

bool TFilter::Filtered() const {
  return !FIsMechanical || !FIsAdhesive || !FIsRebar || !FIsThreadedRod ||
         FDiameterType != catalogue::TAnchorDiameterType::adFractional;
}

}  // namespace core
