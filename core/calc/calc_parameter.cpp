/*
 * Answers geometric questions about an anchor group, its plate and the concrete member, and fills,
 * copies and reads the objects that hold them. Outlines, anchors and edges sit in owning lists; an
 * edge holds only two point numbers, which the member looks up in its outline at each use, so
 * outline and edges have to be changed together. The minimum searches start from +infinity, so
 * that result means nothing qualified, and they pass a not-a-number on to the caller. Group-wide
 * edge distances are built from the distance of one anchor to one edge, and the count of near
 * edges rests on the same step. Reading a document ends with a check that it named its unit
 * system.
 */
#include "core/calc/calc_parameter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/calc/anchor_calc_utils.h"
#include "core/calc/calc_document.h"
#include "core/calc/described_assign.h"
#include "foundation/convex_hull.h"
#include "foundation/tolerance.h"
#include "persistence/xpers_errors.h"

namespace core {

using foundation::SameValue;
using foundation::TPoint2D;

namespace {

constexpr double cInf = cCalcParameterInfinity;
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

// The smaller of two distances. A not-a-number (a coordinate read back from null) wins instead of
// being passed over, so a damaged point never looks far from everything.
double MinDistance(double a, double b) {
  // The explicit test is needed because std::min depends on argument order here: std::min(5, NaN)
  // gives 5, while std::min(NaN, 5) gives NaN. With it, a result that has become NaN stays NaN for
  // the rest of a search, whatever finite distances follow.
  return std::isnan(a) || std::isnan(b) ? cNaN : std::min(a, b);
}

// Bounding box of one outline; false (and nothing touched) when it has no points.
bool ExtendExtrema(const TCalcParameterPoint2DList& aList, double& aMinX, double& aMinY, double& aMaxX,
                   double& aMaxY) {
  if (aList.IsEmpty()) return false;
  for (const auto& point : aList) {
    // Only widens the box it is given, so the caller must seed the minima with +infinity and the
    // maxima with -infinity. That also lets one box grow over several outlines.
    aMinX = std::min(aMinX, point->Fx);
    aMinY = std::min(aMinY, point->Fy);
    aMaxX = std::max(aMaxX, point->Fx);
    aMaxY = std::max(aMaxY, point->Fy);
  }
  return true;
}

// The smallest aDistance(a, b) over the unordered anchor pairs for which aCounts(a, b) holds.
template <class Counts, class Distance>
double MinOverPairs(const TCalcParameterDuebelPoint2DList& aPoints, Counts aCounts, Distance aDistance) {
  // The inner index starts at i + 1, so a pair is visited once and an anchor is never paired with
  // itself: four anchors give six pairs. aCounts and aDistance therefore have to be symmetric in
  // their two arguments. Fewer than two anchors leave +infinity.
  double result = cInf;
  for (std::size_t i = 0; i < aPoints.Count(); ++i)
    for (std::size_t j = i + 1; j < aPoints.Count(); ++j)
      if (aCounts(*aPoints[i], *aPoints[j]))
        result = MinDistance(result, aDistance(*aPoints[i], *aPoints[j]));
  return result;
}

// The smallest aDistance(aPoint, other) over the other anchors for which aCounts holds.
template <class Counts, class Distance>
double MinToOthers(const TCalcParameterDuebelPoint2DList& aPoints, const TCalcParameterAnchorPoint2D* aPoint,
                   Counts aCounts, Distance aDistance) {
  double result = cInf;
  // The anchor is told from the others by its address, not its coordinates. A pointer to a copy
  // would match no list item, so its own original would count as a neighbour at distance 0. A
  // second anchor at the same place does count as another one.
  if (!aPoint) return result;
  for (const auto& other : aPoints)
    if (other.get() != aPoint && aCounts(*aPoint, *other))
      result = MinDistance(result, aDistance(*aPoint, *other));
  return result;
}

double Distance(const TCalcParameterPoint2D& a, const TCalcParameterPoint2D& b) {
  return a.AsPoint2D().Distance(b.AsPoint2D());
}

// Holds within the tolerance of SameValue, and also for two points that coincide.
bool SideSharesXOrY(const TPoint2D& a, const TPoint2D& b) {
  return SameValue(a.x, b.x) || SameValue(a.y, b.y);
}

}  // namespace

// ---- points and lists --------------------------------------------------------------------------

void TCalcParameterPoint2D::Assign(const TCalcParameterPoint2D& aSource) {
  AssignDescribed(*this, aSource);
}

namespace {

// A slot is a line: the angle of its direction in [0°, 180°); NaN stays NaN and is no direction.
double SlotDirection(double aAngle) {
  // fmod keeps the sign of its first argument, so negative angles need the shift below: -90 gives
  // -90 and then 90, while 270 and 450 give 90 directly.
  const double direction = std::fmod(aAngle, 180.0);
  return direction < 0 ? direction + 180.0 : direction;
}

}  // namespace

bool TCalcParameterAnchorPoint2D::IsSlottedHoleDirY() const {
  if (!FIsSlottedHole) return false;
  // 180 itself: a slightly negative angle lands just below it.
  const double direction = SlotDirection(FHoleAngle);
  return SameValue(direction, 0) || SameValue(direction, 180);
}

bool TCalcParameterAnchorPoint2D::IsSlottedHoleDirZ() const {
  // One comparison is enough, as 90 lies in the middle of the range and not at the wrap between
  // 180 and 0.
  return FIsSlottedHole && SameValue(SlotDirection(FHoleAngle), 90);
}

TCalcParameterPoint2D* TCalcParameterPoint2DList::NewPoint(double aX, double aY) {
  // The list owns the new point; the pointer is only for setting it up further and must not be
  // deleted by the caller.
  return Emplace(aX, aY);
}

void TCalcParameterPoint2DList::FromList(const foundation::TPointList& aList) {
  // Replaces the present points instead of appending to them.
  Clear();
  for (const auto& point : aList) NewPoint(point.x, point.y);
}

void TCalcParameterPoint2DList::ToList2D(foundation::TPoint2DList& aList) const {
  aList.Clear();
  for (const auto& point : *this) aList.Add(point->Fx, point->Fy);
}

foundation::TPointList2D TCalcParameterPoint2DList::AsPointList2D() const {
  foundation::TPointList2D result;
  result.reserve(Count());
  for (const auto& point : *this) result.push_back(point->AsPoint2D());
  return result;
}

void TCalcParameterPoint2DList::Assign(const TCalcParameterPoint2DList& aSource) {
  AssignDescribed(*this, aSource);
}

void TCalcParameterPoint2DList::GetExtrema(double& aMinX, double& aMinY, double& aMaxX, double& aMaxY) const {
  // Opposite infinities let the first point set all four values. They must not leave the method,
  // so an empty list turns them into zeros below.
  aMinX = aMinY = cInf;
  aMaxX = aMaxY = -cInf;
  if (!ExtendExtrema(*this, aMinX, aMinY, aMaxX, aMaxY)) aMinX = aMinY = aMaxX = aMaxY = 0;
}

bool TCalcParameterPoint2DList::PointInside(double aX, double aY) const {
  // Counts the sides crossed by a ray from the point towards larger x; an odd count means inside.
  // In a square from 0 to 100, the point (50, 0) crosses only the side at x = 100 and is inside.
  // For (50, 100) no side covers y = 100, so it is outside. The half-open test also counts a
  // corner shared by a rising and the next rising side once.
  bool inside = false;
  // j trails i by one, so the first round takes the closing side from the last point to the first.
  // For an empty list Count() - 1 wraps around, but the loop body does not run and j is not used.
  for (std::size_t i = 0, j = Count() - 1; i < Count(); j = i++) {
    const TCalcParameterPoint2D& pi = *(*this)[i];
    const TCalcParameterPoint2D& pj = *(*this)[j];
    // Half-open in y, so the two y values differ and the division is safe.
    if (((pi.Fy <= aY && aY < pj.Fy) || (pj.Fy <= aY && aY < pi.Fy)) &&
        aX < pi.Fx + (pj.Fx - pi.Fx) * (aY - pi.Fy) / (pj.Fy - pi.Fy))
      inside = !inside;
  }
  return inside;
}

void TCalcParameterPoint2DPolyList::Assign(const TCalcParameterPoint2DPolyList& aSource) {
  AssignDescribed(*this, aSource);
}

void TCalcParameterPoint2DPolyList::GetExtrema(double& aMinX, double& aMinY, double& aMaxX,
                                               double& aMaxY) const {
  aMinX = aMinY = cInf;
  aMaxX = aMaxY = -cInf;
  // Remembers whether an outline had points. The outlines' own GetExtrema is not used, because its
  // zeros for an empty outline would pull the box to the origin: a box from 100 to 200 would
  // become 0 to 200.
  bool any = false;
  for (const auto& outline : *this)
    if (outline && ExtendExtrema(*outline, aMinX, aMinY, aMaxX, aMaxY)) any = true;
  if (!any) aMinX = aMinY = aMaxX = aMaxY = 0;
}

bool TCalcParameterPoint2DPolyList::PointInside(double aX, double aY) const {
  // Outlines are joined, not subtracted: a point in an outline nested within another one is still
  // inside. Null outlines are skipped.
  return std::any_of(begin(), end(),
                     [&](const auto& outline) { return outline && outline->PointInside(aX, aY); });
}

TCalcParameterAnchorPoint2D* TCalcParameterDuebelPoint2DList::NewPoint(double aX, double aY,
                                                                       bool aIsSlottedHole,
                                                                       double aHoleAngle) {
  return Emplace(aX, aY, aIsSlottedHole, aHoleAngle);
}

void TCalcParameterDuebelPoint2DList::FromList(const foundation::TPointList& aList) {
  Clear();
  for (const auto& point : aList) NewPoint(point.x, point.y);
}

foundation::TPointList2D TCalcParameterDuebelPoint2DList::AsPointList2D() const {
  foundation::TPointList2D result;
  result.reserve(Count());
  for (const auto& point : *this) result.push_back(point->AsPoint2D());
  return result;
}

bool TCalcParameterDuebelPoint2DList::HasSlottedHole() const {
  return std::any_of(begin(), end(), [](const auto& point) { return point->FIsSlottedHole; });
}

void TCalcParameterDuebelPoint2DList::Assign(const TCalcParameterDuebelPoint2DList& aSource) {
  AssignDescribed(*this, aSource);
}

// ---- edges and member --------------------------------------------------------------------------

int TCalcEdgeList::New(std::int32_t aP1, std::int32_t aP2, bool aIsInfinite) {
  Emplace(aP1, aP2, aIsInfinite);
  return static_cast<int>(Count()) - 1;
}

TCalcEdge* TCalcEdgeList::EdgeLeft(std::size_t aIndex) const {
  (void)(*this)[aIndex];  // range check
  // The wrap makes edge 3 the left neighbour of edge 0 in a list of four. The range check above is
  // what stops EdgeLeft(4), which would otherwise quietly return edge 3.
  return (*this)[aIndex == 0 ? Count() - 1 : aIndex - 1];
}

TCalcEdge* TCalcEdgeList::EdgeRight(std::size_t aIndex) const {
  (void)(*this)[aIndex];  // range check
  return (*this)[aIndex + 1 == Count() ? 0 : aIndex + 1];
}

void TCalcEdgeList::Assign(const TCalcEdgeList& aSource) {
  AssignDescribed(*this, aSource);
}

namespace {

TPoint2D OutlinePoint(const TCalcParameterPoint2DList& aPoints, std::int32_t aNumber) {
  // The closing side must end at number 0: in an outline of four points the last edge is 3 to 0,
  // and 3 to 4 is refused here.
  if (aNumber < 0 || static_cast<std::size_t>(aNumber) >= aPoints.Count())
    throw ECalcParameterError("Edge point " + std::to_string(aNumber) +
                              " is not a point of the member outline (" + std::to_string(aPoints.Count()) +
                              " points)");
  return aPoints[static_cast<std::size_t>(aNumber)]->AsPoint2D();
}

}  // namespace

TPoint2D TCalcParameterMember::EdgeStart(const TCalcEdge& aEdge) const {
  return OutlinePoint(FPoints, aEdge.FP1);
}

TPoint2D TCalcParameterMember::EdgeEnd(const TCalcEdge& aEdge) const {
  return OutlinePoint(FPoints, aEdge.FP2);
}

TCalcEdge* TCalcParameterMember::FindEdge(bool aAlongX, bool aLargest) const {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  FPoints.GetExtrema(minX, minY, maxX, maxY);
  // aAlongX selects the coordinate that is compared, so the edge found runs across that axis. For
  // a member of 400 by 300, GetEdgeMaxX has level 400 and takes the edge from (400, 0) to (400,
  // 300); the bottom edge fails because only one of its ends lies at 400.
  const double level = aAlongX ? (aLargest ? maxX : minX) : (aLargest ? maxY : minY);
  for (const auto& edge : FEdges) {
    // Both ends are looked up before the comparison, for infinite edges too, so a bad point number
    // in an edge ahead of the match throws.
    const TPoint2D p1 = EdgeStart(*edge);
    const TPoint2D p2 = EdgeEnd(*edge);
    const double c1 = aAlongX ? p1.x : p1.y;
    const double c2 = aAlongX ? p2.x : p2.y;
    if (SameValue(c1, level) && SameValue(c2, level)) return edge.get();
  }
  return nullptr;
}

TCalcEdge* TCalcParameterMember::GetEdgeMinX() const {
  return FindEdge(true, false);
}
TCalcEdge* TCalcParameterMember::GetEdgeMaxX() const {
  return FindEdge(true, true);
}
TCalcEdge* TCalcParameterMember::GetEdgeMinY() const {
  return FindEdge(false, false);
}
TCalcEdge* TCalcParameterMember::GetEdgeMaxY() const {
  return FindEdge(false, true);
}

int TCalcParameterMember::InifiniteEdgesCount() const {
  int count = 0;
  // A missing extreme edge is not counted as infinite, so FiniteEdgesCount includes it among the
  // finite ones.
  for (const TCalcEdge* edge : {GetEdgeMinX(), GetEdgeMaxX(), GetEdgeMinY(), GetEdgeMaxY()})
    if (edge && edge->FIsInfinite) ++count;
  return count;
}

foundation::TDblRect TCalcParameterMember::GetMemberRect(double aDistanceToEdge) const {
  // The direction of an edge tells which side it is, which relies on the counter-clockwise
  // outline: the left side runs down, the right up, the top towards smaller x and the bottom
  // towards larger x. A member of 400 by 300 from the origin with four finite edges and a distance
  // of 50 gives Left 50, Right 350, Bottom 50 and Top 250. Slanted edges set nothing.
  foundation::TDblRect rect{-cInf, cInf, cInf, -cInf};
  for (const auto& edge : FEdges) {
    if (edge->FIsInfinite) continue;
    const TPoint2D p1 = EdgeStart(*edge);
    const TPoint2D p2 = EdgeEnd(*edge);
    // Without this an edge of no length would pass the equal-x test below and be taken for the
    // right side.
    if (SameValue(p1.x, p2.x) && SameValue(p1.y, p2.y)) continue;  // no side at all
    if (SameValue(p1.x, p2.x)) {
      if (p1.y > p2.y)
        rect.Left = p1.x + aDistanceToEdge;
      else
        rect.Right = p1.x - aDistanceToEdge;
    } else if (SameValue(p1.y, p2.y)) {
      if (p1.x > p2.x)
        rect.Top = p1.y - aDistanceToEdge;
      else
        rect.Bottom = p1.y + aDistanceToEdge;
    }
  }
  return rect;
}

// ---- anchor group ------------------------------------------------------------------------------

void TCalcParameterAnchorGroup::DvDescribe(persistence::TClassBuilder<TCalcParameterAnchorGroup>& c) {
  // The members are registered by hand, so a field added to the class needs its own line here to
  // become part of the description.
  c.Field(DV_FIELD(FLayout));
  c.Field(DV_FIELD(FPoints));
  c.Field(DV_FIELD(FDuebelBiegung));
  c.Field(DV_FIELD(FConstructiveMeasures));
  c.Field(DV_FIELD(FRingspalt));
  c.Field(DV_FIELD(FMountingDistance));
  c.Field(DV_FIELD(FAlphaM));
  c.Field(DV_FIELD(FMortarStrength));
  c.Field(DV_FIELD(FIsUserEinbindetiefe));
  c.Field(DV_FIELD(FHefNutzerdefiniert));
  c.Field(DV_FIELD(FSlottedHoleSizeType));
  c.Field(DV_FIELD(FFaktorRandabstandRundloch));
  c.Field(DV_FIELD(FFaktorRandabstandLangloch));
  c.Field(DV_FIELD(FCalcDuebelbiegung));
  c.Field(DV_FIELD(FWasherThickness));
}

namespace {

auto cAnyPair = [](const TCalcParameterPoint2D&, const TCalcParameterPoint2D&) { return true; };
auto cDx = [](const TCalcParameterPoint2D& a, const TCalcParameterPoint2D& b) {
  return std::fabs(a.Fx - b.Fx);
};
auto cDy = [](const TCalcParameterPoint2D& a, const TCalcParameterPoint2D& b) {
  return std::fabs(a.Fy - b.Fy);
};
// Keeps anchors of one column out of the horizontal search, where their |dx| of 0 would win over
// the real spacings. cYDiffers does the same for rows.
auto cXDiffers = [](const TCalcParameterPoint2D& a, const TCalcParameterPoint2D& b) {
  return !SameValue(a.Fx, b.Fx);
};
auto cYDiffers = [](const TCalcParameterPoint2D& a, const TCalcParameterPoint2D& b) {
  return !SameValue(a.Fy, b.Fy);
};

}  // namespace

double TCalcParameterAnchorGroup::GetMinS() const {
  // Two anchors at the same place are a valid pair here and give 0.
  return MinOverPairs(FPoints, cAnyPair, Distance);
}

double TCalcParameterAnchorGroup::GetMinS(const TCalcParameterAnchorPoint2D* aPoint) const {
  return MinToOthers(FPoints, aPoint, cAnyPair, Distance);
}

double TCalcParameterAnchorGroup::GetMinSx(const TCalcParameterAnchorPoint2D* aPoint) const {
  auto sameRow = [](const TCalcParameterPoint2D& a, const TCalcParameterPoint2D& b) {
    return SameValue(a.Fy, b.Fy) && !SameValue(a.Fx, b.Fx);
  };
  // Because the row is fixed, |dx| equals the true distance here. An anchor alone in its row gets
  // +infinity.
  return MinToOthers(FPoints, aPoint, sameRow, cDx);
}

double TCalcParameterAnchorGroup::GetMinSy(const TCalcParameterAnchorPoint2D* aPoint) const {
  auto sameColumn = [](const TCalcParameterPoint2D& a, const TCalcParameterPoint2D& b) {
    return SameValue(a.Fx, b.Fx) && !SameValue(a.Fy, b.Fy);
  };
  return MinToOthers(FPoints, aPoint, sameColumn, cDy);
}

double TCalcParameterAnchorGroup::GetMinS_horizontal() const {
  // The pair need not share a row, unlike in GetMinSx. With anchors at (0, 0), (100, 0), (0, 80)
  // and (60, 80) the result is 40, from the second and the fourth, while GetMinSx of the first
  // anchor is 100.
  return MinOverPairs(FPoints, cXDiffers, cDx);
}

double TCalcParameterAnchorGroup::GetMinS_vertikal() const {
  return MinOverPairs(FPoints, cYDiffers, cDy);
}

TPoint2D TCalcParameterAnchorGroup::GetSchwerpunkt() const {
  // Avoids dividing by a count of 0.
  if (FPoints.IsEmpty()) return {};
  TPoint2D sum;
  for (const auto& point : FPoints) sum = sum + point->AsPoint2D();
  return sum / static_cast<double>(FPoints.Count());
}

bool TCalcParameterAnchorGroup::HasDefaultLayout() const {
  using catalogue::TAnchorGroupLayout;
  // The named layouts are accepted as they stand, without a look at the points; only agl_Custom
  // goes on to have its anchors examined.
  switch (FLayout) {
    case TAnchorGroupLayout::agl_1:
    case TAnchorGroupLayout::agl_2:
    case TAnchorGroupLayout::agl_4:
      return true;
    case TAnchorGroupLayout::agl_Custom:
      break;
    default:
      return false;
  }
  const foundation::TPointList2D points = FPoints.AsPointList2D();
  if (points.size() == 1) return true;
  if (points.size() == 2) return SideSharesXOrY(points[0], points[1]);
  if (points.size() != 4) return false;
  foundation::TPointList2D hull;
  // The hull puts the four anchors in ring order, so their order in the list does not matter. An
  // anchor inside the triangle of the other three leaves a hull of three and is refused. Four
  // axis-parallel sides then make a rectangle, so one that is turned fails.
  foundation::ConvexHull2D(points, false, hull);
  if (hull.size() != 4) return false;
  for (std::size_t i = 0; i < hull.size(); ++i)
    if (!SideSharesXOrY(hull[i], hull[(i + 1) % hull.size()])) return false;
  return true;
}

// ---- geometry ----------------------------------------------------------------------------------

double TCalcParameterGeometry::GetMinC(const TCalcParameterPoint2D& aAnchor, const TCalcEdge& aEdge) const {
  // Returns before the end points are looked up, so the point numbers of an infinite edge are not
  // checked here.
  if (aEdge.FIsInfinite) return cInf;
  // Measured to the segment and not to its endless line: for an edge from (0, 0) to (100, 0) an
  // anchor at (130, 40) is 50 away, not 40.
  return aAnchor.AsPoint2D().DistanceToLineSegment(FMember.EdgeStart(aEdge), FMember.EdgeEnd(aEdge));
}

double TCalcParameterGeometry::GetMinC_Edge(const TCalcEdge& aEdge,
                                            TCalcParameterAnchorPoint2D* aResultAnchor) const {
  double result = cInf;
  const TCalcParameterAnchorPoint2D* nearest = nullptr;
  for (const auto& anchor : FAnchorGroup.FPoints) {
    const double c = GetMinC(*anchor, aEdge);
    if (std::isnan(c)) return c;  // nothing assigned
    // The strict comparison keeps the first of several equally near anchors. It also leaves
    // nearest null for an infinite edge, whose distances of +infinity are not below the start
    // value.
    if (c < result) {
      result = c;
      nearest = anchor.get();
    }
  }
  if (aResultAnchor && nearest) aResultAnchor->Assign(*nearest);
  return result;
}

double TCalcParameterGeometry::GetMinC(const TCalcParameterPoint2D& aAnchor) const {
  double result = cInf;
  for (const auto& edge : FMember.FEdges) result = MinDistance(result, GetMinC(aAnchor, *edge));
  return result;
}

double TCalcParameterGeometry::GetMinC() const {
  double result = cInf;
  for (const auto& anchor : FAnchorGroup.FPoints) result = MinDistance(result, GetMinC(*anchor));
  return result;
}

double TCalcParameterGeometry::GetMinC_vertikal() const {
  double result = cInf;
  for (const auto& edge : FMember.FEdges)
    if (!edge->FIsInfinite && SameValue(FMember.EdgeStart(*edge).y, FMember.EdgeEnd(*edge).y))
      result = MinDistance(result, GetMinC_Edge(*edge));
  return result;
}

double TCalcParameterGeometry::GetMinC_horizontal() const {
  double result = cInf;
  for (const auto& edge : FMember.FEdges)
    if (!edge->FIsInfinite && SameValue(FMember.EdgeStart(*edge).x, FMember.EdgeEnd(*edge).x))
      result = MinDistance(result, GetMinC_Edge(*edge));
  return result;
}

double TCalcParameterGeometry::GetMinSe(const TCalcParameterPoint2D& aAnchorPoint) const {
  const foundation::TPointList2D plate = FAnchorPlate.FPoints.AsPointList2D();
  const TPoint2D anchor = aAnchorPoint.AsPoint2D();
  // The modulo step joins the last corner to the first. The distance has no sign, so an anchor
  // beyond the plate still gets a positive value, unlike in GetMinsr. A plate without points gives
  // +infinity.
  double result = cInf;
  for (std::size_t i = 0; i < plate.size(); ++i)
    result = MinDistance(result, anchor.DistanceToLineSegment(plate[i], plate[(i + 1) % plate.size()]));
  return result;
}

double TCalcParameterGeometry::GetMinSe() const {
  double result = cInf;
  for (const auto& anchor : FAnchorGroup.FPoints) result = MinDistance(result, GetMinSe(*anchor));
  return result;
}

double TCalcParameterGeometry::GetMinsr(const TCalcParameterAnchorPoint2D& aAnchorPoint, double aDf,
                                        double adnom, catalogue::TUnitSystem aUnitSystem) const {
  const double d = TAnchorCalcUtils::DistanceSlottedHoleCenters(adnom, aDf, FAnchorGroup.FSlottedHoleSizeType,
                                                                aUnitSystem);
  // Settles not-a-number inputs before any slot or polygon geometry is worked out.
  if (std::isnan(d) || std::isnan(aAnchorPoint.Fx) || std::isnan(aAnchorPoint.Fy)) return cNaN;
  const foundation::TPointList2D plate = FAnchorPlate.FPoints.AsPointList2D();
  const TPoint2D anchor = aAnchorPoint.AsPoint2D();
  // A slot along x or y is tested at both ends of the anchor's travel: with d = 20 an anchor at x
  // = 100 is tested at 110 and 90. IsSlottedHoleDirY is the one that stands for a slot along x.
  // Round holes and slots at other angles are tested at the anchor point alone.
  std::vector<TPoint2D> tests;
  if (aAnchorPoint.IsSlottedHoleDirY())
    tests = {anchor.IncX(d / 2), anchor.DecX(d / 2)};
  else if (aAnchorPoint.IsSlottedHoleDirZ())
    tests = {anchor.IncY(d / 2), anchor.DecY(d / 2)};
  else
    tests = {anchor};
  // As outside positions are negative, one end beyond the plate outweighs a positive distance at
  // the other.
  double result = cInf;
  for (const TPoint2D& test : tests)
    result = MinDistance(result, foundation::SignedDistanceToPolygon(plate, test));
  return result;
}

double TCalcParameterGeometry::GetTfix() const {
  using catalogue::TDuebelBiegungType;
  // A hidden plate or one without an outline clamps nothing, whatever thickness it still holds.
  if (!FAnchorPlate.FIsVisible || FAnchorPlate.FPoints.IsEmpty()) return 0;
  switch (FAnchorGroup.FDuebelBiegung) {
    case TDuebelBiegungType::dbtUnterfuetterung:
    case TDuebelBiegungType::dbtAbstandOhneKlemmung:
    case TDuebelBiegungType::dbtAbstandMitKlemmung:
    case TDuebelBiegungType::dbtBiegung:
      // The mounting distance counts only for the four kinds above: a plate of 15 with a distance
      // of 30 gives 45 here, but 15 for other kinds even if the distance is set.
      return FAnchorPlate.FThickness + FAnchorGroup.FMountingDistance;
    default:
      return FAnchorPlate.FThickness;
  }
}

int TCalcParameterGeometry::GetAnzahlRaender(double aCLimit) const {
  double maxC = 0;
  return GetAnzahlRaender(aCLimit, maxC);
}

int TCalcParameterGeometry::GetAnzahlRaender(double aCLimit, double& aMaxC) const {
  int count = 0;
  aMaxC = 0;
  for (const auto& edge : FMember.FEdges) {
    const double c = GetMinC_Edge(*edge);
    // The strict test leaves infinite edges out even for an infinite limit. With a limit of 100
    // and edge distances of 60, 80, 150 and +infinity the count is 2 and aMaxC becomes 80.
    if (c < aCLimit) {
      ++count;
      aMaxC = std::max(aMaxC, c);
    }
  }
  return count;
}

// ---- reinforcement and document ----------------------------------------------------------------

void TCalcParameterReinforcement::DvDescribe(persistence::TClassBuilder<TCalcParameterReinforcement>& c) {
  // Registered by hand like the anchor group: a new field needs its own line here.
  c.Field(DV_FIELD(FAreaReinforcement));
  c.Field(DV_FIELD(FEdgeReinforcement));
  c.Field(DV_FIELD(FSuppReinforcement));
  c.Field(DV_FIELD(FReinforcementSplitting));
  c.Field(DV_FIELD(FZugfestigkeit));
  c.Field(DV_FIELD(FBetondeckung));
  c.Field(DV_FIELD(FZusatzZugfestigkeit));
  c.Field(DV_FIELD(FZusatzBetondeckung));
  c.Field(DV_FIELD(FZusatzDurchmesser));
  c.Field(DV_FIELD(FZusatzStabanzahl));
  c.Field(DV_FIELD(FZusatzQuerForm));
  c.Field(DV_FIELD(FZusatzNeigung));
}

std::string TCustomCalcParameter::ToJson() const {
  return CalcDocumentToJson(*this);
}

void TCustomCalcParameter::FromJson(std::string_view aValue) {
  // Missing keys are no failure in themselves, as the object keeps its current values for them.
  // They are collected so that the one key that must be present can be checked afterwards. That
  // check follows the read, so a caller must not count on an unchanged object when it throws.
  std::vector<std::string> absent;
  if (!CalcDocumentFromJson(aValue, *this, &absent))
    throw persistence::xPers::EJsonParserError("Calculation parameters: the document is not a JSON object");
  // Every length, force and stress of the documents is in this unit system: a default would read inches as
  // millimetres (or the reverse), and a limit it then breaks would be named in place of the missing key.
  if (std::find(absent.begin(), absent.end(), "FUnitSystem") != absent.end())
    throw persistence::xPers::EDocumentContentError(
        "the key \"FUnitSystem\" is missing: it gives the unit system (\"usMetric\" or \"usImperial\") of "
        "every "
        "length, force and stress of the documents, and no default can stand in for it");
}

}  // namespace core
