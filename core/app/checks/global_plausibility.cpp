#include "core/app/checks/global_plausibility.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/app/model/anchor_types_to_str.h"
#include "core/app/model/load_positions.h"
#include "core/calc/minimum_length.h"
#include "foundation/cad_utilities.h"
#include "foundation/point_list.h"

namespace core {

using catalogue::TACI_SeismicCategory;
using catalogue::TDuebelBiegungType;

namespace {

constexpr double cZero = 1e-12;

// A project file may hold slotted holes its layout has none of (the program's layouts alone give slots):
// the design takes the anchors' slots, as the forces do, and the report names them beside the layout;
// the engineer is told, so that the layout's name is not taken for the design basis.
void CheckSlotsAgainstLayout(const TAnchorPosition& aPosition, const TPlausibilityTexts& aTexts,
                             TDuebelPlausibilityList& aList) {
  const TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  const std::string anchors = SlottedAnchorsAgainstLayout(group);
  if (anchors.empty()) return;
  const std::string args[] = {TToStr::AnchorArrangement(group.Arrangement()), anchors};
  aTexts.Add(aList, TPlausibilityMessage::pmSlotsAgainstLayout, args);
}

// A project file may hold another group under a layout's name (an anchor deleted, a ring of eight written
// as a group of four, the slots of a slotted layout changed): the design takes the anchors, as the forces
// do, and the report names the group designed; the engineer is told, as for the slots above.
void CheckAnchorsAgainstLayout(const TAnchorPosition& aPosition, const TPlausibilityTexts& aTexts,
                               TDuebelPlausibilityList& aList) {
  const TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  if (group.Count() == 0 || group.IsItsLayout()) return;  // a group without anchors is an error of its own
  const std::string layout = TToStr::AnchorArrangement(group.Arrangement());
  if (group.Count() != LayoutAnchorCount(group.Arrangement())) {
    const std::string args[] = {layout, std::to_string(LayoutAnchorCount(group.Arrangement())),
                                std::to_string(group.Count())};
    aTexts.Add(aList, TPlausibilityMessage::pmAnchorsAgainstLayout, args);
  } else if (group.HasLangloecher()) {
    const std::string slotted = SlottedAnchors(group);
    const std::string args[] = {layout, slotted.empty() ? "–" : slotted};
    aTexts.Add(aList, TPlausibilityMessage::pmSlotsAgainstSlottedLayout, args);
  }
}

template <typename TQuantity>
bool IsZero(const TQuantity& aValue) {
  // Zero in one unit is zero in every unit: the stored value answers without the display unit.
  return std::abs(aValue.GetValueIn(aValue.InternalUnit())) <= cZero;
}

template <typename TQuantity>
bool IsPositive(const TQuantity& aValue) {
  return aValue.GetValueIn(aValue.InternalUnit()) > cZero;
}

template <typename TQuantity>
bool IsNegative(const TQuantity& aValue) {
  return aValue.GetValueIn(aValue.InternalUnit()) < -cZero;
}

// A visible plate whose sides are not positive: drawn with a negative side it would be its mirror image,
// and with none it holds no anchor. A round plate has its width only. A side within the tolerance of a
// minimum length (0.001 mm) is none: a plate of 1e-9 in is a plate of 0 that round-off left a trace of,
// and its outline would hold the anchors on its border.
bool IsPlateWithoutSize(const TAnchorPlate& aPlate) {
  const bool round = aPlate.FShape == catalogue::TAnchorPlateShape::apsKreis;
  const double none = MinimumLengthTolerance(catalogue::TUnitSystem::usMetric);
  const auto noSide = [none](const foundation::TLengthValue& aSide) {
    return !(aSide.GetValueIn(foundation::lu_mm) > none);
  };
  return aPlate.FVisible && (noSide(aPlate.FWidth) || (!round && noSide(aPlate.FLength)));
}

// A limit of the calculation in an imperial project's unit: the whole units within it (the limits are
// round numbers in kN, kNm and mm), so that a value the text names is one the calculation takes.
std::string LimitText(double aLimit, const std::string& aSuffix) {
  return DocumentNumberText(std::floor(aLimit)) + " " + aSuffix;
}

foundation::TPointList2D AsPoints2D(const foundation::TPointList& aList) {
  foundation::TPointList2D result;
  for (const foundation::TPoint3D& p : aList) result.push_back({p.x, p.y});
  return result;
}

}  // namespace

bool CarriesMux(const TAnchorPosition& aPosition) {
  return IsMuxPossible(aPosition.Geometry().AnchorGroup().Arrangement());
}

void TGlobalPlausibility::Check(const TAnchorPosition& aPosition, TDuebelPlausibilityList& aList) {
  FList = &aList;
  aList.Clear();
  CheckLoads(aPosition);
  CheckLoadRange(aPosition);
  CheckLengthRange(aPosition);
  if (CheckAnchorGroup(aPosition)) {
    CheckAnchorsInside(aPosition);
    CheckPlateOnMember(aPosition);
  }
  CheckPlateAndSpacings(aPosition);
  CheckStandOff(aPosition);
  CheckMember(aPosition);
  CheckSeismic(aPosition);
  CheckSlotsAgainstLayout(aPosition, FTexts, aList);
  CheckAnchorsAgainstLayout(aPosition, FTexts, aList);
  aList.Sort();
}

void TGlobalPlausibility::CheckLoads(const TAnchorPosition& aPosition) {
  const TLoads& loads = aPosition.Loads();
  const auto notCarried = [&](const auto& aLoad, const char* aName, TPlausibilityMessage aMessage) {
    if (IsZero(aLoad)) return;
    const std::string args[] = {aName};
    FTexts.Add(*FList, aMessage, args);
  };
  if (FShear && !FShear->IsVuyPossible(aPosition))
    notCarried(loads.FV_uy, "V_uy", TPlausibilityMessage::pmShearNotCarried);
  if (FShear && !FShear->IsVuzPossible(aPosition))
    notCarried(loads.FV_uz, "V_uz", TPlausibilityMessage::pmShearNotCarried);
  if (!CarriesMux(aPosition)) notCarried(loads.FM_ux, "M_ux", TPlausibilityMessage::pmLoadNotCarried);
  // What the calculation would take: an M_ux it leaves out counts as no load.
  if (IsZero(loads.FN_u) && IsZero(loads.FV_uy) && IsZero(loads.FV_uz) &&
      (IsZero(loads.FM_ux) || !CarriesMux(aPosition)) && IsZero(loads.FM_uy) && IsZero(loads.FM_uz))
    FTexts.Add(*FList, TPlausibilityMessage::pmAllLoadsZero);
}

void TGlobalPlausibility::CheckLoadRange(const TAnchorPosition& aPosition) {
  const TLoads& loads = aPosition.Loads();
  const bool metric = aPosition.FUnitSystem == catalogue::TUnitSystem::usMetric;
  const std::string forceLimit =
      metric ? DocumentNumberText(cMaxLoadMagnitude) + " kN"
             : LimitText(foundation::TForceValue::ConvertValue(cMaxLoadMagnitude, foundation::fu_kN,
                                                               foundation::fu_lbf),
                         foundation::TForceValue::GetUnitSuffix(foundation::fu_lbf));
  const std::string momentLimit =
      metric ? DocumentNumberText(cMaxLoadMagnitude) + " kNm"
             : LimitText(foundation::TMomentValue::ConvertValue(cMaxLoadMagnitude, foundation::mu_kNm,
                                                                foundation::mu_lbf_ft),
                         foundation::TMomentValue::GetUnitSuffix(foundation::mu_lbf_ft));
  const auto check = [&](double aValue, const char* aName, const std::string& aLimit) {
    // Written so that a NaN fails too.
    if (std::abs(aValue) <= cMaxLoadMagnitude) return;
    const std::string args[] = {aName, aLimit};
    FTexts.Add(*FList, TPlausibilityMessage::pmLoadOutOfRange, args);
  };
  check(loads.FN_u.GetValueIn(foundation::fu_kN), "N_u", forceLimit);
  check(loads.FV_uy.GetValueIn(foundation::fu_kN), "V_uy", forceLimit);
  check(loads.FV_uz.GetValueIn(foundation::fu_kN), "V_uz", forceLimit);
  check(loads.FM_ux.GetValueIn(foundation::mu_kNm), "M_ux", momentLimit);
  check(loads.FM_uy.GetValueIn(foundation::mu_kNm), "M_uy", momentLimit);
  check(loads.FM_uz.GetValueIn(foundation::mu_kNm), "M_uz", momentLimit);
}

void TGlobalPlausibility::CheckLengthRange(const TAnchorPosition& aPosition) {
  const auto check = [&](const foundation::TLengthValue& aValue, const std::string& aName) {
    // Written so that a NaN fails too.
    if (std::abs(aValue.GetValueIn(foundation::lu_mm)) <= cMaxLengthMagnitude) return;
    const std::string args[] = {
        aName, aPosition.FUnitSystem == catalogue::TUnitSystem::usMetric
                   ? DocumentNumberText(cMaxLengthMagnitude) + " mm"
                   : LimitText(foundation::TLengthValue::ConvertValue(cMaxLengthMagnitude, foundation::lu_mm,
                                                                      foundation::lu_in),
                               foundation::TLengthValue::GetUnitSuffix(foundation::lu_in))};
    FTexts.Add(*FList, TPlausibilityMessage::pmLengthOutOfRange, args);
  };
  const TGeometry& geometry = aPosition.Geometry();
  const TConcrete& member = geometry.Concrete();
  check(member.FThickness, "h (member thickness)");
  check(member.FEdgeDistanceLeft, "c (left edge)");
  check(member.FEdgeDistanceRight, "c (right edge)");
  check(member.FEdgeDistanceBottom, "c (bottom edge)");
  check(member.FEdgeDistanceTop, "c (top edge)");
  const TAnchorPlate& plate = geometry.AnchorPlate();
  check(plate.FWidth, "plate width");
  check(plate.FLength, "plate length");
  check(plate.FThickness, "plate thickness");
  check(plate.FStandOffDistance, "stand-off distance");
  check(aPosition.Profile().FPositionY, "y (load point)");
  check(aPosition.Profile().FPositionZ, "z (load point)");
  const TAnchorGroup& group = geometry.AnchorGroup();
  check(group.FPositionY, "y (anchor group)");
  check(group.FPositionZ, "z (anchor group)");
  check(group.FSy1, "s_y1");
  check(group.FSy2, "s_y2");
  check(group.FSz1, "s_z1");
  check(group.FSz2, "s_z2");
  for (std::size_t i = 0; i < group.Positions().Count(); ++i) {
    const std::string anchor = " (anchor " + std::to_string(i + 1) + ")";
    check(group.Positions()[i]->FPositionY, "y" + anchor);
    check(group.Positions()[i]->FPositionZ, "z" + anchor);
  }
}

bool TGlobalPlausibility::CheckAnchorGroup(const TAnchorPosition& aPosition) {
  const auto& anchors = aPosition.Geometry().AnchorGroup().Positions();
  if (anchors.IsEmpty()) {
    FTexts.Add(*FList, TPlausibilityMessage::pmAnchorGroupEmpty);
    return false;
  }
  for (std::size_t i = 0; i < anchors.Count(); ++i)
    for (std::size_t j = i + 1; j < anchors.Count(); ++j) {
      const foundation::TPoint2D a = anchors[i]->ToPoint2D(foundation::lu_mm);
      const foundation::TPoint2D b = anchors[j]->ToPoint2D(foundation::lu_mm);
      if (std::hypot(a.x - b.x, a.y - b.y) <= 1e-9) {
        FTexts.Add(*FList, TPlausibilityMessage::pmAnchorsAtOnePoint);
        return false;
      }
    }
  return true;
}

void TGlobalPlausibility::CheckPlateAndSpacings(const TAnchorPosition& aPosition) {
  const foundation::TLengthValue& thickness = aPosition.Geometry().AnchorPlate().FThickness;
  // No steel plate is thinner than a millimetre: such a value is a slip of the unit or the decimal point.
  constexpr double cThinnestPlate = 1.0;  // mm
  if (!IsPositive(thickness))
    FTexts.Add(*FList, TPlausibilityMessage::pmAnchorPlateThicknessNotPositive);
  else if (thickness.GetValueIn(foundation::lu_mm) < cThinnestPlate)
    FTexts.Add(*FList, TPlausibilityMessage::pmAnchorPlateThicknessTooSmall);
  if (IsPlateWithoutSize(aPosition.Geometry().AnchorPlate()))
    FTexts.Add(*FList, TPlausibilityMessage::pmAnchorPlateSizeNotPositive);
  const TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  if (IsNegative(group.FSy1) || IsNegative(group.FSy2) || IsNegative(group.FSz1) || IsNegative(group.FSz2))
    FTexts.Add(*FList, TPlausibilityMessage::pmSpacingNegative);
}

void TGlobalPlausibility::CheckAnchorsInside(const TAnchorPosition& aPosition) {
  const TGeometry& geometry = aPosition.Geometry();
  const foundation::TLengthUnit unit = FTexts.LengthUnit();
  const auto anyOutside = [&](const foundation::TPointList& aOutline) {
    for (const auto& anchor : geometry.AnchorGroup().Positions()) {
      const foundation::TPoint2D p = anchor->ToPoint2D(unit);
      if (!foundation::IsPointInPointList({p.x, p.y, 0.0}, aOutline)) return true;
    }
    return false;
  };
  // A plate without size is named by its own entry, not as a plate the anchors lie outside of.
  if (geometry.AnchorPlate().FVisible && !IsPlateWithoutSize(geometry.AnchorPlate()) &&
      anyOutside(geometry.AnchorPlate().GetPoints(unit)))
    FTexts.Add(*FList, TPlausibilityMessage::pmAnchorOutsideAP);
  if (anyOutside(geometry.GetConcretePoints(unit)))
    FTexts.Add(*FList, TPlausibilityMessage::pmAnchorOutsideConcrete);
}

void TGlobalPlausibility::CheckPlateOnMember(const TAnchorPosition& aPosition) {
  const TGeometry& geometry = aPosition.Geometry();
  if (!geometry.AnchorPlate().FVisible) return;
  const foundation::TPointList2D member = AsPoints2D(geometry.GetConcretePoints(foundation::lu_mm));
  for (const foundation::TPoint3D& corner : geometry.AnchorPlate().GetPoints(foundation::lu_mm)) {
    // A corner on the member's outline still lies on the member.
    if (foundation::PointInPolygonSign(member, {corner.x, corner.y}, 0) < 0) {
      FTexts.Add(*FList, TPlausibilityMessage::pmAnchorPlateOutsideConcrete);
      return;
    }
  }
}

void TGlobalPlausibility::CheckStandOff(const TAnchorPosition& aPosition) {
  const TAnchorPlate& plate = aPosition.Geometry().AnchorPlate();
  // The degree of restraint is asked for (1 free to 2 fully restrained) only where the plate stands off.
  const double restraint = plate.FStandOffRestraint;
  if (plate.FStandOffType != TDuebelBiegungType::dbtNone && !(restraint >= 1.0 && restraint <= 2.0))
    FTexts.Add(*FList, TPlausibilityMessage::pmStandOffRestraintOutOfRange);
  if (!IsZero(plate.FStandOffDistance)) return;
  switch (plate.FStandOffType) {
    case TDuebelBiegungType::dbtUnterfuetterung:
      FTexts.Add(*FList, TPlausibilityMessage::pmGroutLayerDistanceZero);
      break;
    case TDuebelBiegungType::dbtAbstandOhneKlemmung:
    case TDuebelBiegungType::dbtAbstandMitKlemmung:
      FTexts.Add(*FList, TPlausibilityMessage::pmStandOffDistanceZero);
      break;
    default:
      break;
  }
}

void TGlobalPlausibility::CheckMember(const TAnchorPosition& aPosition) {
  if (!IsPositive(aPosition.Geometry().Concrete().FThickness))
    FTexts.Add(*FList, TPlausibilityMessage::pmMemberThicknessZero);
  // Written so that a NaN fails too.
  constexpr double cAbsoluteZero = -273.15;  // °C
  const TMaterial& material = aPosition.Material();
  const double shortTerm = material.FMaxShortTermTemperature.GetValueIn(foundation::tu_GradCelsius);
  const double longTerm = material.FMaxLongTermTermparature.GetValueIn(foundation::tu_GradCelsius);
  if (!(shortTerm >= cAbsoluteZero) || !(longTerm >= cAbsoluteZero))
    FTexts.Add(*FList, TPlausibilityMessage::pmTemperatureBelowAbsoluteZero);
  // Concrete loses its strength long before 1000 °C: a service temperature above it is a slip of the
  // input (2^31 °C would otherwise only find no anchor approved for it, without a word on the value).
  else if (shortTerm > cMaxServiceTemperature || longTerm > cMaxServiceTemperature)
    FTexts.Add(*FList, TPlausibilityMessage::pmTemperatureAboveRange);
  // The long-term temperature is a lasting one below the short-term maximum; the other way round the
  // design still takes an approval range that covers both, which the engineer should know.
  else if (longTerm > shortTerm)
    FTexts.Add(*FList, TPlausibilityMessage::pmTemperatureLongAboveShort);
}

void TGlobalPlausibility::CheckSeismic(const TAnchorPosition& aPosition) {
  if (aPosition.DesignMethod() != catalogue::TVerfahrenSelect::veACI318) return;
  const TACI_SeismicCategory category = aPosition.Seismic().FCategoryACI;
  if (catalogue::IsSeismicDesignCategory(category) && !aPosition.Material().FIsCracked)
    FTexts.Add(*FList, TPlausibilityMessage::pmSeismicConcreteCondition);
}

}  // namespace core
