/*
 * Maps a numeric input id to one length, force or moment field of an anchor position, then reads
 * or writes that field as a plain number. Reading and writing go through the same three lookups,
 * tried in turn until one gives a non-null pointer, so an id added to a lookup becomes both
 * readable and writable.
 */
#include "picture/grafik_values.h"

#include <algorithm>
#include <cmath>

#include "core/app/anchor_position.h"
#include "core/app/anchor_project.h"

namespace picture {

namespace {

// One lookup for reading (a const position) and writing.
template <class Position>
auto LengthOf(Position& aPosition, std::int32_t aInputId)
    -> decltype(&aPosition.Geometry().Concrete().FThickness) {
  // The return type takes its constness from aPosition, and each field returned here must fit the
  // pointer type of FThickness.
  auto& g = aPosition.Geometry();
  switch (aInputId) {
    case 2001:
      return &g.Concrete().FThickness;
    case 2003:
      return &g.Concrete().FEdgeDistanceLeft;
    case 2005:
      return &g.Concrete().FEdgeDistanceRight;
    case 2007:
      return &g.Concrete().FEdgeDistanceBottom;
    case 2009:
      return &g.Concrete().FEdgeDistanceTop;
    case 2011:
    // Both ids share one field: after writing 80 under 2013, 2011 reads the new width too.
    case 2013:
      return &g.AnchorPlate().FWidth;
    case 2012:
      return &g.AnchorPlate().FLength;
    case 2018:
      return &g.AnchorGroup().FSy1;
    case 2019:
      return &g.AnchorGroup().FSy2;
    case 2020:
      return &g.AnchorGroup().FSz1;
    case 2021:
      return &g.AnchorGroup().FSz2;
    default:
      return nullptr;
  }
}

template <class Position>
auto ForceOf(Position& aPosition, std::int32_t aInputId) -> decltype(&aPosition.Loads().FN_u) {
  auto& l = aPosition.Loads();
  return aInputId == 3002 ? &l.FN_u : aInputId == 3003 ? &l.FV_uy : aInputId == 3004 ? &l.FV_uz : nullptr;
}

template <class Position>
auto MomentOf(Position& aPosition, std::int32_t aInputId) -> decltype(&aPosition.Loads().FM_ux) {
  auto& l = aPosition.Loads();
  return aInputId == 3005 ? &l.FM_ux : aInputId == 3006 ? &l.FM_uy : aInputId == 3007 ? &l.FM_uz : nullptr;
}

}  // namespace

std::optional<double> GrafikValue(const core::TAnchorPosition& aPosition, std::int32_t aInputId) {
  if (const auto* length = LengthOf(aPosition, aInputId)) return length->Value();
  if (const auto* force = ForceOf(aPosition, aInputId)) return force->Value();
  if (const auto* moment = MomentOf(aPosition, aInputId)) return moment->Value();
  return std::nullopt;
}

bool SetGrafikValue(core::TAnchorProject& aProject, std::int32_t aInputId, double aValue) {
  core::TAnchorPosition* position = aProject.CurrentPosition();
  // The finite check must come before the clamp, since std::max(NaN, 0.0) returns NaN. Only
  // lengths are clamped: -5 becomes 0 under 2003 but stays -5 under 3002.
  if (position == nullptr || !std::isfinite(aValue)) return false;
  // Not silently: a spacing rebuilds the group's anchors.
  if (foundation::TLengthValue* length = LengthOf(*position, aInputId))
    length->SetValueInGlobalUnit(std::max(aValue, 0.0), false);
  else if (foundation::TForceValue* force = ForceOf(*position, aInputId))
    force->SetValueInGlobalUnit(aValue, false);
  else if (foundation::TMomentValue* moment = MomentOf(*position, aInputId))
    moment->SetValueInGlobalUnit(aValue, false);
  else
    return false;
  // Reached only after a store. The old value is not compared, so entering the same number again
  // also gets here.
  aProject.SetLastChangedItem(aInputId);
  aProject.SetChanged(true);
  return true;
}

}  // namespace picture
