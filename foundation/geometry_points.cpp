// Points and outlines with length-quantity coordinates.
#include "foundation/geometry_points.h"

#include <limits>

#include "foundation/cad_utilities.h"
#include "foundation/point_list.h"

namespace foundation {

namespace {
// Start value of the searches below: a finite distance or coordinate beats it, so the first
// candidate replaces it.
constexpr double cInf = std::numeric_limits<double>::infinity();
}  // namespace

// ---- TGeometryPoint2D ----

void TGeometryPoint2D::Assign(const TGeometryPoint2D& aSource) {
  FX.Assign(aSource.FX);
  FY.Assign(aSource.FY);
}

void TGeometryPoint2D::Move(double aDeltaX, double aDeltaY, TLengthUnit aUnit) {
  // X is stored completely before Y, so a callback fired by the X change still sees the old Y. The
  // point takes over aUnit: 1500 mm moved by 0.5 in metres is afterwards held as 2.0 m.
  FX.SetValueAndUnit(FX.GetValueIn(aUnit) + aDeltaX, aUnit, false);
  FY.SetValueAndUnit(FY.GetValueIn(aUnit) + aDeltaY, aUnit, false);
}

void TGeometryPoint2D::FromPoint3D(const TPoint3D& aPoint3D, TLengthUnit aUnit) {
  FX.SetValueAndUnit(aPoint3D.x, aUnit, false);
  FY.SetValueAndUnit(aPoint3D.y, aUnit, false);
}

// ---- TGeometryPoints2D ----

template <typename Item>
Item& TGeometryPoints2D<Item>::Items(int aIndex) {
  // The test must come before the cast: a negative index would turn into a huge std::size_t.
  if (aIndex < 0 || aIndex >= Count()) throw EListError(aIndex);
  return *FItems[static_cast<std::size_t>(aIndex)];
}

template <typename Item>
const Item& TGeometryPoints2D<Item>::Items(int aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) throw EListError(aIndex);
  return *FItems[static_cast<std::size_t>(aIndex)];
}

template <typename Item>
void TGeometryPoints2D<Item>::Add(std::unique_ptr<Item> aItem) {
  // Null is refused with the index the item would have taken. The loops of this class dereference
  // their entries unchecked, so the list must never hold a null.
  if (aItem == nullptr) throw EListError(Count());
  FItems.push_back(std::move(aItem));
}

template <typename Item>
void TGeometryPoints2D<Item>::Delete(int aIndex) {
  if (aIndex < 0 || aIndex >= Count()) throw EListError(aIndex);
  // Destroys the point and moves the later ones down by one index, so indexes kept from before
  // must be adjusted.
  FItems.erase(FItems.begin() + aIndex);
}

template <typename Item>
int TGeometryPoints2D<Item>::New(double x, double y, TLengthUnit aUnit) {
  FItems.push_back(std::make_unique<Item>());
  Item& point = *FItems.back();
  point.X().SetValueAndUnit(x, aUnit, false);
  point.Y().SetValueAndUnit(y, aUnit, false);
  return Count() - 1;
}

template <typename Item>
void TGeometryPoints2D<Item>::Copy(const Item& P) {
  // P may be a point of this same list: the items live on the heap, so growing the vector moves
  // pointers only and P stays valid. Unlike Assign, the unit P was entered in is not kept.
  auto point = std::make_unique<Item>();
  point->X().SetValueInGlobalUnit(P.X().Value(), false);
  point->Y().SetValueInGlobalUnit(P.Y().Value(), false);
  FItems.push_back(std::move(point));
}

template <typename Item>
void TGeometryPoints2D<Item>::Assign(const TGeometryPoints2D& aSource) {
  // Without this test, clearing the list would destroy the source before it is read.
  if (&aSource == this) return;
  FItems.clear();
  for (const auto& source : aSource.FItems) {
    auto point = std::make_unique<Item>();
    // Assign of the point is virtual, so an Item type that overrides it can carry over its own
    // data as well.
    point->Assign(*source);
    FItems.push_back(std::move(point));
  }
}

template <typename Item>
void TGeometryPoints2D<Item>::FromPointList(const TPointList& aPointList, TLengthUnit aUnit) {
  // The former points are freed and z of the list is dropped. Clearing first does no harm to the
  // callers below, because a TPointList holds plain coordinates and no references to these items.
  FItems.clear();
  for (const TPoint3D& p : aPointList) New(p.x, p.y, aUnit);
}

template <typename Item>
TPointList TGeometryPoints2D<Item>::AsPointList(TLengthUnit aUnit, double z) const {
  TPointList points;
  points.reserve(FItems.size());
  // Order and count are kept, so index i of the result is item i of this list; InsertPoint relies
  // on that.
  for (const auto& p : FItems) points.push_back(p->AsPoint3D(aUnit, z));
  return points;
}

template <typename Item>
TPointList2D TGeometryPoints2D<Item>::AsPointList2D(TLengthUnit aUnit) const {
  TPointList2D points;
  points.reserve(FItems.size());
  for (const auto& p : FItems) points.push_back(p->AsPoint2D(aUnit));
  return points;
}

template <typename Item>
Item* TGeometryPoints2D<Item>::GetPointAt(double x, double y) {
  // With several points at the same place, the one with the lowest index wins. The list keeps
  // ownership of the point returned.
  for (const auto& p : FItems) {
    if (SameValue(p->X().Value(), x, 0.0) && SameValue(p->Y().Value(), y, 0.0)) return p.get();
  }
  return nullptr;
}

template <typename Item>
Item* TGeometryPoints2D<Item>::InsertPoint(const TPoint3D& P) {
  if (FItems.empty()) return nullptr;
  const TLengthUnit global = TLengthValue::GetGlobalUnit();
  const TPointList points = AsPointList(global, 0.0);
  const std::size_t n = points.size();
  // Edge i runs from point i to point i + 1; edge n - 1 is the closing edge.
  std::size_t bestEdge = 0;
  double bestDistance = cInf;
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint3D& a = points[i];
    const TPoint3D& b = points[(i + 1) % n];
    // Distance from P to its foot on the line through a and b. For the square (0,0), (4,0), (4,4),
    // (0,4) and P = (4,1), the edges give 1, 0, 3 and 4, so edge 1 is chosen and the new point
    // gets index 2.
    const double distance = P.Distance(P.PerpendicularToLine(a, b));
    // Edge 0 is accepted whatever its distance, so there is a choice even for a single point. The
    // strict comparison keeps the earlier edge on a tie, as when P lies on a shared corner.
    if (i == 0 || distance < bestDistance) {
      bestDistance = distance;
      bestEdge = i;
    }
  }
  auto point = std::make_unique<Item>();
  point->X().SetValueAndUnit(P.x, global, false);
  point->Y().SetValueAndUnit(P.y, global, false);
  Item* result = point.get();
  // Placed right before the end point of the edge. For the closing edge n - 1 the position is n,
  // which appends. The raw pointer taken before the move stays valid, because only ownership
  // changes hands.
  FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(bestEdge + 1), std::move(point));
  return result;
}

namespace {

template <typename Items, typename Get>
double ExtremeIn(const Items& aItems, Get aGet, bool aMax) {
  // Guards front(), which must not be called on an empty vector. The search then starts from a
  // real coordinate and needs no sentinel.
  if (aItems.empty()) return 0.0;
  double result = aGet(*aItems.front());
  for (const auto& p : aItems) {
    const double v = aGet(*p);
    if (aMax ? v > result : v < result) result = v;
  }
  return result;
}

template <typename Items, typename Get>
TLengthValueRecord ExtremeRecord(const Items& aItems, Get aGet, bool aMax) {
  const TLengthUnit global = TLengthValue::GetGlobalUnit();
  if (aItems.empty()) return TLengthValueRecord(0.0, global);
  // Starts at the far end of the range, minus infinity for a maximum and plus infinity for a
  // minimum, so that the first coordinate takes its place.
  TLengthValueRecord result(aMax ? -cInf : cInf, global);
  for (const auto& p : aItems) {
    const TLengthValueRecord coordinate(aGet(*p));
    result = aMax ? foundation::Max(result, coordinate) : foundation::Min(result, coordinate);
  }
  return result;
}

template <typename Items, typename Get>
double SmallestAbove(const Items& aItems, Get aGet, double aMinValue) {
  double result = aMinValue;
  bool found = false;
  for (const auto& p : aItems) {
    const double v = aGet(*p);
    // The found flag is needed because result starts at aMinValue, and no candidate is smaller
    // than that. Coordinates 0, 2 and 5 give 2 for a limit of 0; for a limit of 5 none qualifies
    // and 5 itself comes back.
    if (CompareValue(v, aMinValue) == 1 && (!found || v < result)) {
      result = v;
      found = true;
    }
  }
  return result;
}

}  // namespace

template <typename Item>
double TGeometryPoints2D<Item>::GetMaxX(TLengthUnit aUnit) const {
  return ExtremeIn(
      FItems, [aUnit](const Item& p) { return p.X().GetValueIn(aUnit); }, true);
}

template <typename Item>
double TGeometryPoints2D<Item>::GetMaxY(TLengthUnit aUnit) const {
  return ExtremeIn(
      FItems, [aUnit](const Item& p) { return p.Y().GetValueIn(aUnit); }, true);
}

template <typename Item>
double TGeometryPoints2D<Item>::GetMinX(TLengthUnit aUnit) const {
  return ExtremeIn(
      FItems, [aUnit](const Item& p) { return p.X().GetValueIn(aUnit); }, false);
}

template <typename Item>
double TGeometryPoints2D<Item>::GetMinY(TLengthUnit aUnit) const {
  return ExtremeIn(
      FItems, [aUnit](const Item& p) { return p.Y().GetValueIn(aUnit); }, false);
}

template <typename Item>
TLengthValueRecord TGeometryPoints2D<Item>::GetMax_X() const {
  // The explicit return type matters in these four getters: without it the lambda would return the
  // quantity by value instead of referring to the stored one.
  return ExtremeRecord(
      FItems, [](const Item& p) -> const TLengthValue& { return p.X(); }, true);
}

template <typename Item>
TLengthValueRecord TGeometryPoints2D<Item>::GetMax_Y() const {
  return ExtremeRecord(
      FItems, [](const Item& p) -> const TLengthValue& { return p.Y(); }, true);
}

template <typename Item>
TLengthValueRecord TGeometryPoints2D<Item>::GetMin_X() const {
  return ExtremeRecord(
      FItems, [](const Item& p) -> const TLengthValue& { return p.X(); }, false);
}

template <typename Item>
TLengthValueRecord TGeometryPoints2D<Item>::GetMin_Y() const {
  return ExtremeRecord(
      FItems, [](const Item& p) -> const TLengthValue& { return p.Y(); }, false);
}

template <typename Item>
double TGeometryPoints2D<Item>::GetMinX(TLengthUnit aUnit, double aMinValue) const {
  return SmallestAbove(
      FItems, [aUnit](const Item& p) { return p.X().GetValueIn(aUnit); }, aMinValue);
}

template <typename Item>
double TGeometryPoints2D<Item>::GetMinY(TLengthUnit aUnit, double aMinValue) const {
  return SmallestAbove(
      FItems, [aUnit](const Item& p) { return p.Y().GetValueIn(aUnit); }, aMinValue);
}

template <typename Item>
void TGeometryPoints2D<Item>::GetExtrema(TLengthUnit aUnit, double& aMinX, double& aMinY, double& aMaxX,
                                         double& aMaxY) const {
  aMinX = GetMinX(aUnit);
  aMinY = GetMinY(aUnit);
  aMaxX = GetMaxX(aUnit);
  aMaxY = GetMaxY(aUnit);
}

template <typename Item>
TDblRect TGeometryPoints2D<Item>::GetExtrema(TLengthUnit aUnit) const {
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
  GetExtrema(aUnit, minX, minY, maxX, maxY);
  // The larger Y goes second and the smaller one last; swapping them would turn the rectangle
  // upside down.
  return TDblRect{minX, maxY, maxX, minY};
}

template <typename Item>
TPoint2D TGeometryPoints2D<Item>::MidPoint(TLengthUnit aUnit) const {
  if (FItems.empty()) return {};
  // Middle of the extents, not the mean of the points: x values 0, 0 and 6 give 3, where the mean
  // would be 2.
  return {(GetMax_X().GetValueIn(aUnit) + GetMin_X().GetValueIn(aUnit)) / 2.0,
          (GetMax_Y().GetValueIn(aUnit) + GetMin_Y().GetValueIn(aUnit)) / 2.0};
}

template <typename Item>
bool TGeometryPoints2D<Item>::PointInPolygon(const TPoint2D& P) const {
  // P carries no unit and is taken in the global one, so the outline must be converted to that
  // unit too, with both at z = 0.
  return IsPointInPointList(P.ToPoint3D(0.0), AsPointList(TLengthValue::GetGlobalUnit(), 0.0));
}

template <typename Item>
bool TGeometryPoints2D<Item>::PointAtPolygon(const TPoint2D& P) const {
  if (FItems.size() < 2) return false;
  const TPointList points = AsPointList(TLengthValue::GetGlobalUnit(), 0.0);
  const TPoint3D p = P.ToPoint3D(0.0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The modulo adds the closing edge from the last point back to the first. Segments are tested,
    // not their infinite lines, so a point on the extension of an edge does not count.
    if (IsZero(p.DistanceToLineSegment(points[i], points[(i + 1) % points.size()]))) return true;
  }
  return false;
}

template <typename Item>
void TGeometryPoints2D<Item>::MovePoints(double aDeltaX, double aDeltaY, TLengthUnit aUnit) {
  for (auto& p : FItems) p->Move(aDeltaX, aDeltaY, aUnit);
}

template <typename Item>
void TGeometryPoints2D<Item>::RotatePoints(double aAngle, const TPoint3D& aCenter, TLengthUnit aUnit) {
  // Each point is converted, turned about the Z axis and written back into the same object, so
  // references stay valid, but its coordinates are held in aUnit from then on.
  for (auto& p : FItems) p->FromPoint3D(p->AsPoint3D(aUnit, 0.0).Rotate(aCenter, AxisZ3D, aAngle), aUnit);
}

template <typename Item>
void TGeometryPoints2D<Item>::ScalePoints(double aFactorX, double aFactorY, const TPoint3D& aCenter,
                                          TLengthUnit aUnit) {
  for (auto& p : FItems) {
    // Scales the offset from the centre: x = 5 with centre 1 and factor 2 gives 1 + 4 * 2 = 9. A
    // negative factor mirrors the point, and a factor of 1 still changes the stored unit to aUnit.
    p->X().SetValueAndUnit(aCenter.x + (p->X().GetValueIn(aUnit) - aCenter.x) * aFactorX, aUnit, false);
    p->Y().SetValueAndUnit(aCenter.y + (p->Y().GetValueIn(aUnit) - aCenter.y) * aFactorY, aUnit, false);
  }
}

template <typename Item>
void TGeometryPoints2D<Item>::SetSpecificX(double aFrom, double aTo, TLengthUnit aUnit) {
  for (auto& p : FItems) {
    // Each point that matches aFrom is moved, not just the first, which shifts a whole vertical
    // edge at once. The others keep their value and unit.
    if (SameValue(p->X().GetValueIn(aUnit), aFrom, 0.0)) p->X().SetValueAndUnit(aTo, aUnit, false);
  }
}

template <typename Item>
void TGeometryPoints2D<Item>::SetSpecificY(double aFrom, double aTo, TLengthUnit aUnit) {
  for (auto& p : FItems) {
    if (SameValue(p->Y().GetValueIn(aUnit), aFrom, 0.0)) p->Y().SetValueAndUnit(aTo, aUnit, false);
  }
}

template <typename Item>
void TGeometryPoints2D<Item>::RotateAroundCenter(double aAngleDeg) {
  // A zero angle or fewer than two points leaves the list untouched, including the point objects
  // and their units.
  if (IsZero(aAngleDeg) || FItems.size() <= 1) return;
  const TPointList points = AsPointList(lu_mm, 0.0);
  const TPoint3D centre = GetPointListCenter(points).SetZ(0.0);
  // The turned copy replaces the content only after it is complete, since FromPointList clears the
  // list first. Reading and writing both use millimetres, so the current global unit has no
  // influence.
  FromPointList(RotatePointList(points, centre, AxisZ3D, aAngleDeg), lu_mm);
}

template <typename Item>
void TGeometryPoints2D<Item>::RotateAroundMidPoint(double aAngleDeg) {
  if (IsZero(aAngleDeg) || FItems.size() <= 1) return;
  const TPointList points = AsPointList(lu_mm, 0.0);
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
  GetPointListExtents(points, minX, minY, maxX, maxY);
  // The extents are those before the turn. A turned outline can have a different middle, so
  // repeated turns need not share one centre.
  const TPoint3D centre{(minX + maxX) / 2.0, (minY + maxY) / 2.0, 0.0};
  FromPointList(RotatePointList(points, centre, AxisZ3D, aAngleDeg), lu_mm);
}

// The template bodies are in this source file and the header declares this instantiation extern.
// Another Item type needs its own line here, or its users will not link.
template class TGeometryPoints2D<TGeometryPoint2D>;

}  // namespace foundation
