#include "calc_aci318/custom_calc.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <polyclipping/clipper.hpp>
#include <vector>

#include "foundation/convex_hull.h"
#include "foundation/polygon.h"
#include "foundation/tolerance.h"
#include "foundation/unit_factors.h"

namespace calc_aci318 {

std::int64_t PathScale = 10;

namespace {

constexpr std::int64_t cOverlapPathScale = 1000;
constexpr double cInfinity = std::numeric_limits<double>::infinity();

// Restores the module-wide path scale however the overlap test ends.
class TPathScaleGuard {
 public:
  explicit TPathScaleGuard(std::int64_t aScale) { PathScale = aScale; }
  ~TPathScaleGuard() { PathScale = 10; }
  TPathScaleGuard(const TPathScaleGuard&) = delete;
  TPathScaleGuard& operator=(const TPathScaleGuard&) = delete;
};

// A coordinate on the integer grid, rounded to nearest with ties to even; a value the clipper cannot
// take (not finite, beyond its range) makes the path invalid.
ClipperLib::cInt ToPathCoordinate(double aValue) {
  const double scaled = std::nearbyint(aValue * static_cast<double>(PathScale));
  if (!std::isfinite(scaled) || std::fabs(scaled) > static_cast<double>(ClipperLib::hiRange)) {
    throw EACI318CalcError("Clipper: Invalid Paths");
  }
  return static_cast<ClipperLib::cInt>(scaled);
}

// The square of side a about a point: corners P1 (upper left), P2, P3, P4 counter-clockwise.
ClipperLib::Path SquarePath(const foundation::TPoint2D& aCentre, double a) {
  const double h = a / 2;
  const foundation::TPoint2D corners[4] = {{aCentre.x - h, aCentre.y + h},
                                           {aCentre.x - h, aCentre.y - h},
                                           {aCentre.x + h, aCentre.y - h},
                                           {aCentre.x + h, aCentre.y + h}};
  ClipperLib::Path path;
  for (const foundation::TPoint2D& corner : corners) {
    path.emplace_back(ToPathCoordinate(corner.x), ToPathCoordinate(corner.y));
  }
  return path;
}

ClipperLib::Paths IntersectPaths(const ClipperLib::Paths& aSubject, const ClipperLib::Paths& aClip) {
  ClipperLib::Clipper clipper;
  bool added = false;
  try {
    added = clipper.AddPaths(aSubject, ClipperLib::ptSubject, true) &&
            clipper.AddPaths(aClip, ClipperLib::ptClip, true);
  } catch (const ClipperLib::clipperException&) {
    added = false;
  }
  if (!added) throw EACI318CalcError("Clipper: Invalid Paths");
  ClipperLib::Paths solution;
  if (!clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero,
                       ClipperLib::pftNonZero)) {
    throw EACI318CalcError("Clipper: Invalid Operation");
  }
  return solution;
}

foundation::TPoint2D PositionOf(const core::TSchnittkraft& aAnchor) {
  return {aAnchor.Fx, aAnchor.Fy};
}

// Copies of the anchors at the positions of aIndices, in that order, into a new set.
std::unique_ptr<core::TSchnittkraefte> CopyAnchors(const core::TSchnittkraefte& aSource,
                                                   const std::vector<std::size_t>& aIndices) {
  auto set = std::make_unique<core::TSchnittkraefte>();
  for (std::size_t index : aIndices) set->Emplace<core::TSchnittkraft>(*aSource[index]);
  return set;
}

// The distinct values (exact comparison), sorted ascending.
void AddDistinct(std::vector<double>& aValues, double aValue) {
  if (std::find(aValues.begin(), aValues.end(), aValue) == aValues.end()) aValues.push_back(aValue);
}

std::vector<double> SortedDistinct(std::vector<double> aValues) {
  std::sort(aValues.begin(), aValues.end());
  aValues.erase(std::unique(aValues.begin(), aValues.end()), aValues.end());
  return aValues;
}

bool Covers(const core::TSchnittkraft& aAnchor, double aMidX, double aMidY, double a) {
  return std::fabs(aAnchor.Fx - aMidX) <= a / 2 && std::fabs(aAnchor.Fy - aMidY) <= a / 2;
}

// Two squares of side a overlap or touch: the anchors that can share breakout area.
bool IsNeighbour(const core::TSchnittkraft& aFirst, const core::TSchnittkraft& aSecond, double a) {
  return std::fabs(aFirst.Fx - aSecond.Fx) <= a && std::fabs(aFirst.Fy - aSecond.Fy) <= a;
}

// ---- members with oblique edges ----------------------------------------------------------------------

// The integer grid of the area clipping against the member outline: a millionth of the length unit, so
// rounding leaves the areas exact to far below the reported digits.
constexpr double cAreaPathScale = 1e6;

ClipperLib::cInt ToAreaCoordinate(double aValue) {
  const double scaled = std::nearbyint(aValue * cAreaPathScale);
  if (!std::isfinite(scaled) || std::fabs(scaled) > static_cast<double>(ClipperLib::hiRange)) {
    throw EACI318CalcError("Clipper: Invalid Paths");
  }
  return static_cast<ClipperLib::cInt>(scaled);
}

ClipperLib::Path AreaPath(const std::vector<foundation::TPoint2D>& aPoints) {
  ClipperLib::Path path;
  for (const foundation::TPoint2D& point : aPoints)
    path.emplace_back(ToAreaCoordinate(point.x), ToAreaCoordinate(point.y));
  return path;
}

std::vector<foundation::TPoint2D> SquareCorners(const foundation::TPoint2D& aCentre, double a) {
  const double h = a / 2;
  return {{aCentre.x - h, aCentre.y + h},
          {aCentre.x - h, aCentre.y - h},
          {aCentre.x + h, aCentre.y - h},
          {aCentre.x + h, aCentre.y + h}};
}

double PathsArea(const ClipperLib::Paths& aPaths) {
  double area = 0;
  for (const ClipperLib::Path& path : aPaths) area += ClipperLib::Area(path);
  return std::fabs(area) / (cAreaPathScale * cAreaPathScale);
}

bool IsOblique(const foundation::TPoint2D& aStart, const foundation::TPoint2D& aEnd) {
  if (foundation::SameValue(aStart.x, aEnd.x) && foundation::SameValue(aStart.y, aEnd.y)) return false;
  return !foundation::SameValue(aStart.x, aEnd.x) && !foundation::SameValue(aStart.y, aEnd.y);
}

// The member as a region for clipping: its outline, the edges in list order forming one closed loop,
// with every infinite edge moved outward by aReach so that the member reaches on beyond it. An outline
// that is no closed loop raises EACI318CalcError.
ClipperLib::Paths MemberRegion(const core::TCalcParameterMember& aMember, double aReach) {
  const std::size_t n = aMember.FEdges.Count();
  if (n < 3) throw EACI318CalcError("The member outline is no closed polygon");
  std::vector<foundation::TPoint2D> corners;
  std::vector<bool> infinite;
  for (std::size_t i = 0; i < n; ++i) {
    const core::TCalcEdge& edge = *aMember.FEdges[i];
    if (edge.FP2 != aMember.FEdges[(i + 1) % n]->FP1)
      throw EACI318CalcError("The member outline is no closed polygon");
    corners.push_back(aMember.EdgeStart(edge));
    infinite.push_back(edge.FIsInfinite);
  }
  double twiceArea = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const foundation::TPoint2D& p = corners[i];
    const foundation::TPoint2D& q = corners[(i + 1) % n];
    twiceArea += p.x * q.y - q.x * p.y;
  }
  const double side = twiceArea > 0 ? 1.0 : -1.0;  // counter-clockwise: the outside lies to the right
  // Outward unit normal and offset of each edge's line n·p = n·start + offset.
  std::vector<foundation::TPoint2D> normals(n);
  std::vector<double> levels(n);
  for (std::size_t i = 0; i < n; ++i) {
    const foundation::TPoint2D& p = corners[i];
    const foundation::TPoint2D& q = corners[(i + 1) % n];
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    normals[i] = length > 0 ? foundation::TPoint2D{side * (q.y - p.y) / length, -side * (q.x - p.x) / length}
                            : foundation::TPoint2D{0, 0};
    levels[i] = normals[i].x * p.x + normals[i].y * p.y + (infinite[i] ? aReach : 0.0);
  }
  std::vector<foundation::TPoint2D> region;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t before = (i + n - 1) % n;
    if (!infinite[before] && !infinite[i]) {
      region.push_back(corners[i]);
      continue;
    }
    const foundation::TPoint2D& a = normals[before];
    const foundation::TPoint2D& b = normals[i];
    const double det = a.x * b.y - a.y * b.x;
    if (std::fabs(det) < 1e-9) {  // edges in line: the corner moves out with the infinite one
      region.push_back({corners[i].x + b.x * aReach, corners[i].y + b.y * aReach});
      continue;
    }
    region.push_back(
        {(levels[before] * b.y - a.y * levels[i]) / det, (a.x * levels[i] - levels[before] * b.x) / det});
  }
  return {AreaPath(region)};
}

// A reach beyond which nothing of squares of side a about the anchors can lie.
double RegionReach(const core::TCalcParameterMember& aMember, const core::TSchnittkraefte& aSet, double a) {
  double reach = a;
  for (const auto& point : aMember.FPoints) {
    const foundation::TPoint2D p = point->AsPoint2D();
    reach = std::max(reach, std::fabs(p.x) + std::fabs(p.y));
  }
  for (const auto& anchor : aSet) reach = std::max(reach, std::fabs(anchor->Fx) + std::fabs(anchor->Fy));
  return 4 * reach + 2 * a;
}

}  // namespace

double EdgeDistanceTolerance(catalogue::TUnitSystem aUnitSystem) {
  return aUnitSystem == catalogue::TUnitSystem::usImperial ? 0.1 / foundation::cMillimetresPerInch : 0.1;
}

double ForceResolution(catalogue::TUnitSystem aUnitSystem) {
  return aUnitSystem == catalogue::TUnitSystem::usImperial ? 1.0 / foundation::cNewtonsPerPoundForce : 0.001;
}

void ClearForcesBelow(core::TSchnittkraft& aAnchor, double aResolution) {
  if (std::fabs(aAnchor.FN) < aResolution) aAnchor.FN = aAnchor.FN_sus = 0;
  const bool none = aAnchor.V() < aResolution;
  if (none || std::fabs(aAnchor.Vy()) < aResolution) aAnchor.FVyiVy = aAnchor.FVyiEx = aAnchor.FVyiMx = 0;
  if (none || std::fabs(aAnchor.Vz()) < aResolution) aAnchor.FVziVz = aAnchor.FVziEx = aAnchor.FVziMx = 0;
  if (none || std::fabs(aAnchor.FVsenkRand) < aResolution) aAnchor.FVsenkRand = 0;
  if (none || std::fabs(aAnchor.FVparRand) < aResolution) aAnchor.FVparRand = 0;
}

std::vector<double> EdgeRows(const core::TSchnittkraefte& aSet, double aTolerance) {
  // The first distance met stands for its row, so the rows do not drift along a chain of near values.
  std::vector<double> rows;
  for (const auto& anchor : aSet) {
    const double c = anchor->FAbstandRand;
    if (std::none_of(rows.begin(), rows.end(), [&](double d) { return std::fabs(d - c) <= aTolerance; }))
      rows.push_back(c);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool BreakoutSquaresOverlap(const foundation::TPoint2D& aFirst, const foundation::TPoint2D& aSecond,
                            double a) {
  TPathScaleGuard scale(cOverlapPathScale);
  const ClipperLib::Paths subject{SquarePath(aFirst, a)};
  const ClipperLib::Paths clip{SquarePath(aSecond, a)};
  return IntersectPaths(subject, clip).size() == 1;
}

double GetMaxX(const foundation::TPointList2D& aPoints) {
  if (aPoints.empty()) return 0;
  return std::max_element(aPoints.begin(), aPoints.end(), [](auto& l, auto& r) { return l.x < r.x; })->x;
}

double GetMaxY(const foundation::TPointList2D& aPoints) {
  if (aPoints.empty()) return 0;
  return std::max_element(aPoints.begin(), aPoints.end(), [](auto& l, auto& r) { return l.y < r.y; })->y;
}

double GetMinX(const foundation::TPointList2D& aPoints) {
  if (aPoints.empty()) return 0;
  return std::min_element(aPoints.begin(), aPoints.end(), [](auto& l, auto& r) { return l.x < r.x; })->x;
}

double GetMinY(const foundation::TPointList2D& aPoints) {
  if (aPoints.empty()) return 0;
  return std::min_element(aPoints.begin(), aPoints.end(), [](auto& l, auto& r) { return l.y < r.y; })->y;
}

// ---- TCustomCalc ------------------------------------------------------------------------------------

bool TCustomCalc::Calc(const core::TCustomCalcParameter& aParameter, core::TDuebelResult& aResult) {
  (void)aResult;
  FCalcParameter = &aParameter;
  return !FHasError;
}

const core::TCustomCalcParameter& TCustomCalc::CalcParameter() const {
  if (FCalcParameter == nullptr) throw EACI318CalcError("The calculator has no parameters");
  return *FCalcParameter;
}

foundation::TDblRect TCustomCalc::MemberRect() const {
  return CalcParameter().FGeometry.FMember.GetMemberRect(0);
}

bool TCustomCalc::MemberHasObliqueEdges() const {
  const core::TCalcParameterMember& member = CalcParameter().FGeometry.FMember;
  return std::any_of(member.FEdges.begin(), member.FEdges.end(), [&](const auto& edge) {
    return !edge->FIsInfinite && IsOblique(member.EdgeStart(*edge), member.EdgeEnd(*edge));
  });
}

int TCustomCalc::GetAnzahlRaender(const core::TSchnittkraefte& aGroup, double aDistance,
                                  double& aC_max) const {
  if (!MemberHasObliqueEdges()) return aGroup.GetAnzahlRaender(aDistance, MemberRect(), aC_max);
  // Each finite edge at its distance from the nearest anchor of the group, square to the edge.
  const core::TCalcParameterMember& member = CalcParameter().FGeometry.FMember;
  aC_max = 0;
  int count = 0;
  for (const auto& edge : member.FEdges) {
    if (edge->FIsInfinite) continue;
    const foundation::TPoint2D start = member.EdgeStart(*edge);
    const foundation::TPoint2D end = member.EdgeEnd(*edge);
    if (foundation::SameValue(start.x, end.x) && foundation::SameValue(start.y, end.y)) continue;
    double c = std::numeric_limits<double>::infinity();
    for (const auto& anchor : aGroup) c = std::min(c, PositionOf(*anchor).DistanceToLineSegment(start, end));
    if (!core::IsBelowEdgeLimit(c, aDistance)) continue;
    ++count;
    aC_max = std::max(aC_max, c);
  }
  return count;
}

void TCustomCalc::GroupByDistances(const core::TSchnittkraefte& aSet, core::TSchnittkraftList& aGroups,
                                   double aLimitX, double aLimitY) const {
  std::vector<bool> grouped(aSet.Count(), false);
  for (std::size_t seed = 0; seed < aSet.Count(); ++seed) {
    if (grouped[seed]) continue;
    std::vector<std::size_t> members;
    std::function<void(std::size_t)> collect = [&](std::size_t from) {
      grouped[from] = true;
      members.push_back(from);
      for (std::size_t j = 0; j < aSet.Count(); ++j) {
        if (grouped[j]) continue;
        if (std::fabs(aSet[j]->Fx - aSet[from]->Fx) <= aLimitX &&
            std::fabs(aSet[j]->Fy - aSet[from]->Fy) <= aLimitY) {
          collect(j);
        }
      }
    };
    collect(seed);
    aGroups.Add(CopyAnchors(aSet, members));
  }
}

void TCustomCalc::BuildConeGroups(const core::TSchnittkraefte& aSet, core::TSchnittkraftList& aGroups,
                                  double a) const {
  std::vector<bool> grouped(aSet.Count(), false);
  for (std::size_t seed = 0; seed < aSet.Count(); ++seed) {
    if (grouped[seed]) continue;
    std::vector<std::size_t> members;
    // Depth first in list order, so the anchor numbers of a group read as the original order of visits.
    std::function<void(std::size_t)> collect = [&](std::size_t from) {
      grouped[from] = true;
      members.push_back(from);
      if (a == 0) return;
      for (std::size_t j = 0; j < aSet.Count(); ++j) {
        if (grouped[j]) continue;
        if (BreakoutSquaresOverlap(PositionOf(*aSet[j]), PositionOf(*aSet[from]), a)) collect(j);
      }
    };
    collect(seed);
    std::unique_ptr<core::TSchnittkraefte> group = CopyAnchors(aSet, members);
    group->SetHasSchwerpunktDruck(aSet.HasSchwerpunktDruck());
    group->SetSchwerpunktDruck(aSet.SchwerpunktDruck());
    group->SetBetonkraft(aSet);
    group->SetNulllinienPunkt1(aSet.NulllinienPunkt1());
    group->SetNulllinienPunkt2(aSet.NulllinienPunkt2());
    group->SetHasSchwerpunktZug(aSet.HasSchwerpunktZug());
    group->SetSchwerpunktZug(aSet.SchwerpunktZug());
    aGroups.Add(std::move(group));
  }
}

foundation::TPoint2D TCustomCalc::GetTensionResultantPoint(const core::TSchnittkraefte& aSet) const {
  const double total = aSet.Nsdg();
  if (std::fabs(total) <= 1e-8) return {0, 0};
  foundation::TPoint2D sum{0, 0};
  for (const auto& anchor : aSet) {
    if (anchor->FN <= 0) continue;
    sum.x += anchor->FN * anchor->Fx;
    sum.y += anchor->FN * anchor->Fy;
  }
  return {sum.x / total, sum.y / total};
}

foundation::TPoint2D TCustomCalc::GetTensionedAnchorsCentroid(const core::TSchnittkraefte& aSet) const {
  foundation::TPoint2D sum{0, 0};
  int count = 0;
  for (const auto& anchor : aSet) {
    if (anchor->FN <= 0) continue;
    sum.x += anchor->Fx;
    sum.y += anchor->Fy;
    ++count;
  }
  return count == 0 ? foundation::TPoint2D{0, 0} : foundation::TPoint2D{sum.x / count, sum.y / count};
}

namespace {

// The anchor positions of a group, and whether they form a four-anchor rectangle along x and y.
bool IsFourAnchorRectangle(const core::TSchnittkraefte& aGroup, foundation::TPointList2D& aPoints) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (const auto& anchor : aGroup) {
    aPoints.push_back(PositionOf(*anchor));
    AddDistinct(xs, anchor->Fx);
    AddDistinct(ys, anchor->Fy);
  }
  return aPoints.size() == 4 && xs.size() == 2 && ys.size() == 2;
}

// The longest edge of the points' convex hull shorter than aLimit; 0 when there is none. The hull keeps
// the anchors on its sides, so that its edges are spacings between neighbouring anchors: a row of
// anchors 4 in apart has s = 4 in, not the distance of its outer two, and a side of a staggered group as
// long as 3 h_ef or more still gives the spacings of the anchors along it.
double LongestHullEdgeBelow(const foundation::TPointList2D& aPoints, double aLimit) {
  foundation::TPointList2D corners, hull;
  foundation::ConvexHull2D(aPoints, false, corners);
  foundation::ConvexHull2D(aPoints, true, hull);
  // Anchors in one line: along it from one end to the other, without the closing edge back.
  const std::size_t edges = corners.size() < 3 ? (hull.empty() ? 0 : hull.size() - 1) : hull.size();
  double spacing = 0;
  for (std::size_t i = 0; i < edges; ++i) {
    const foundation::TPoint2D& next = hull[(i + 1) % hull.size()];
    const double length = std::hypot(next.x - hull[i].x, next.y - hull[i].y);
    if (length < aLimit) spacing = std::max(spacing, length);
  }
  return spacing;
}

}  // namespace

double TCustomCalc::GetMaxSpacing(const core::TSchnittkraefte& aGroup, double aLimit) const {
  foundation::TPointList2D points;
  const bool isRectangle = IsFourAnchorRectangle(aGroup, points);
  const core::TCalcParameterMember& member = CalcParameter().FGeometry.FMember;
  if (isRectangle && member.FiniteEdgesCount() == 3) {
    const core::TCalcEdge* maxX = member.GetEdgeMaxX();
    const core::TCalcEdge* minX = member.GetEdgeMinX();
    const bool openInX = (maxX != nullptr && maxX->FIsInfinite) || (minX != nullptr && minX->FIsInfinite);
    return openInX ? GetMaxY(points) - GetMinY(points) : GetMaxX(points) - GetMinX(points);
  }
  if (isRectangle && member.FiniteEdgesCount() == 4) return GetLargestSpacing(aGroup, aLimit);
  return LongestHullEdgeBelow(points, aLimit);
}

double TCustomCalc::GetLargestSpacing(const core::TSchnittkraefte& aGroup, double aLimit) const {
  foundation::TPointList2D points;
  if (IsFourAnchorRectangle(aGroup, points)) {
    return std::max(GetMaxX(points) - GetMinX(points), GetMaxY(points) - GetMinY(points));
  }
  return LongestHullEdgeBelow(points, aLimit);
}

void TCustomCalc::GroupEdgeAnchors(const core::TSchnittkraefte& aEdgeAnchors,
                                   core::TSchnittkraftList& aEdgeGroups) const {
  if (aEdgeAnchors.IsEmpty()) return;
  const double tolerance = EdgeDistanceTolerance(CalcParameter().FUnitSystem);
  // The group is the row at the smallest edge distance.
  const double cMin = EdgeRows(aEdgeAnchors, tolerance).front();
  // A slot towards the edge changes no group: the views of the edge set (EdgeShareViews) leave the
  // anchors that slide towards the edge out of the shear towards it.
  auto group = std::make_unique<core::TSchnittkraefte>();
  group->SKType().Assign(aEdgeAnchors.SKType());
  for (const auto& anchor : aEdgeAnchors)
    if (std::fabs(anchor->FAbstandRand - cMin) <= tolerance) group->Emplace<core::TSchnittkraft>(*anchor);
  aEdgeGroups.Add(std::move(group));
}

void TCustomCalc::AddShearOfAnchorsBehind(const core::TSchnittkraefte& aEdgeAnchors,
                                          core::TSchnittkraefte& aGroup, TMovedShares aComponents) const {
  // The anchors behind the front row (not in it) pass their shares to it where R17.5.2.1 puts the shear
  // on the front anchors: an anchor directly behind a front anchor (at its position along the edge) its
  // share towards the edge to that anchor; every share of any anchor behind only where its row stands
  // closer to the front row than the front row's c_a1 (the third case), to the front anchor directly in
  // front of it or else the nearest along the edge. An anchor midway between two of the
  // front row splits its shares evenly between them: a choice by list order would give a layout and the
  // same layout turned by 180° (or mirrored) different proofs. Farther rows keep their shares: the front
  // row is proved under its own, each row behind on its own body under those of the rows in front of it.
  // A front anchor whose slot runs in a share's direction takes none of it (it slides): the share goes
  // to the nearest one that holds it; where none does, the front row of that component takes it.
  struct TTargets {
    std::vector<std::size_t> Indices;
    double Weight = 1.0;
  };
  const double tolerance = EdgeDistanceTolerance(CalcParameter().FUnitSystem);
  double frontC = 0;
  for (const auto& anchor : aGroup) frontC = std::max(frontC, anchor->FAbstandRand);
  // aDirectly: the share moves to the anchor directly in front also where the row stands farther back.
  auto targetsOf = [&](const core::TSchnittkraft& aBehind, auto aHolds, bool aDirectly) {
    TTargets targets;
    // Rows exactly c_a1 apart are apart; the relative margin keeps them so after round-off.
    const bool third = aBehind.FAbstandRand - frontC < frontC * (1 - 1e-9);
    if (!aDirectly && !third) return targets;
    // A front row none of whose anchors holds the component passes it on to the front row of that
    // component, formed apart.
    auto eligible = [&](std::size_t i) { return aHolds(*aGroup[i]); };
    for (std::size_t i = 0; i < aGroup.Count(); ++i)
      if (eligible(i) && foundation::SameValue(aBehind.FAbstandP1, aGroup[i]->FAbstandP1))
        targets.Indices.push_back(i);
    if (!targets.Indices.empty() || !third) return targets;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < aGroup.Count(); ++i)
      if (eligible(i)) nearest = std::min(nearest, std::fabs(aGroup[i]->FAbstandP1 - aBehind.FAbstandP1));
    for (std::size_t i = 0; i < aGroup.Count(); ++i)
      if (eligible(i) && std::fabs(aGroup[i]->FAbstandP1 - aBehind.FAbstandP1) <= nearest + tolerance)
        targets.Indices.push_back(i);
    targets.Weight = 1.0 / static_cast<double>(targets.Indices.size());
    return targets;
  };
  std::vector<const core::TSchnittkraft*> behindAll;
  std::vector<TTargets> towardsTargets, alongTargets;
  if (!aGroup.IsEmpty()) {
    for (const auto& behind : aEdgeAnchors) {
      const bool inGroup = std::any_of(aGroup.begin(), aGroup.end(), [&](const auto& anchor) {
        return anchor->FDuebelIndex == behind->FDuebelIndex;
      });
      // An anchor in front of the group (one that slides where the group holds) is no anchor behind it.
      if (inGroup || behind->FAbstandRand < frontC - tolerance) continue;
      behindAll.push_back(behind.get());
      towardsTargets.push_back(targetsOf(
          *behind, [](const core::TSchnittkraft& a) { return !a.FIsSlottedHoleVertical; }, true));
      alongTargets.push_back(targetsOf(
          *behind, [](const core::TSchnittkraft& a) { return !a.FIsSlottedHoleParallel; }, false));
    }
  }
  // A share away from the edge loads no breakout towards it.
  for (const auto& anchor : aGroup)
    if (anchor->FVsenkRand < 0) anchor->FVsenkRand = 0;
  const bool towards = aComponents != TMovedShares::msAlong, along = aComponents != TMovedShares::msTowards;
  for (std::size_t k = 0; k < behindAll.size(); ++k) {
    for (const std::size_t i : towardsTargets[k].Indices)
      if (towards)
        aGroup[i]->FVsenkRand += towardsTargets[k].Weight * std::max(behindAll[k]->FVsenkRand, 0.0);
    for (const std::size_t i : alongTargets[k].Indices)
      if (along) aGroup[i]->FVparRand += alongTargets[k].Weight * behindAll[k]->FVparRand;
  }
}

// ---- TCustomCalcBeton -------------------------------------------------------------------------------

double TCustomCalcBeton::Calc_A_Nc(const core::TSchnittkraefte& aSet, double a) const {
  if (MemberHasObliqueEdges()) {
    // The union of the squares clipped by the member outline.
    ClipperLib::Paths squares;
    for (const auto& anchor : aSet) squares.push_back(AreaPath(SquareCorners(PositionOf(*anchor), a)));
    if (squares.empty()) return 0;
    const core::TCalcParameterMember& member = CalcParameter().FGeometry.FMember;
    return PathsArea(IntersectPaths(squares, MemberRegion(member, RegionReach(member, aSet, a))));
  }
  const foundation::TDblRect rect = MemberRect();
  std::vector<double> xs;
  std::vector<double> ys;
  for (const auto& anchor : aSet) {
    AddDistinct(ys, std::min(anchor->Fy + a / 2, rect.Top));
    AddDistinct(ys, std::max(anchor->Fy - a / 2, rect.Bottom));
    AddDistinct(xs, std::max(anchor->Fx - a / 2, rect.Left));
    AddDistinct(xs, std::min(anchor->Fx + a / 2, rect.Right));
  }
  xs = SortedDistinct(xs);
  ys = SortedDistinct(ys);
  double area = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const double midX = (xs[i] + xs[i + 1]) / 2;
    double height = 0;
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const double midY = (ys[j] + ys[j + 1]) / 2;
      const bool covered =
          std::any_of(aSet.begin(), aSet.end(), [&](auto& anchor) { return Covers(*anchor, midX, midY, a); });
      if (covered) height += ys[j + 1] - ys[j];
    }
    area += (xs[i + 1] - xs[i]) * height;
  }
  return area;
}

double TCustomCalcBeton::Calc_A_Nc_Anchor(const core::TSchnittkraft& aAnchor,
                                          const core::TSchnittkraefte& aSet, double a) const {
  // With oblique edges the cells start from the whole square and are clipped by the outline one by one.
  const bool oblique = MemberHasObliqueEdges();
  ClipperLib::Paths region;
  if (oblique) {
    const core::TCalcParameterMember& member = CalcParameter().FGeometry.FMember;
    region = MemberRegion(member, RegionReach(member, aSet, a));
  }
  foundation::TDblRect rect =
      oblique ? foundation::TDblRect{-cInfinity, cInfinity, cInfinity, -cInfinity} : MemberRect();
  rect.Top = std::min(rect.Top, aAnchor.Fy + a / 2);
  rect.Bottom = std::max(rect.Bottom, aAnchor.Fy - a / 2);
  rect.Left = std::max(rect.Left, aAnchor.Fx - a / 2);
  rect.Right = std::min(rect.Right, aAnchor.Fx + a / 2);
  if (!(rect.Left < rect.Right) || !(rect.Bottom < rect.Top)) return 0;
  std::vector<double> xs{rect.Left, rect.Right};
  std::vector<double> ys{rect.Bottom, rect.Top};
  std::vector<const core::TSchnittkraft*> neighbours;
  for (const auto& other : aSet) {
    if (other.get() == &aAnchor || !IsNeighbour(aAnchor, *other, a)) continue;
    neighbours.push_back(other.get());
    // Only borders strictly inside the anchor's own rectangle divide it into cells.
    const double borderX = other->Fx > aAnchor.Fx ? other->Fx - a / 2 : other->Fx + a / 2;
    if (other->Fx != aAnchor.Fx && borderX > rect.Left && borderX < rect.Right) AddDistinct(xs, borderX);
    const double borderY = other->Fy > aAnchor.Fy ? other->Fy - a / 2 : other->Fy + a / 2;
    if (other->Fy != aAnchor.Fy && borderY > rect.Bottom && borderY < rect.Top) AddDistinct(ys, borderY);
  }
  xs = SortedDistinct(xs);
  ys = SortedDistinct(ys);
  double area = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      foundation::TPolygon cell{
          {xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      const double midX = (xs[i] + xs[i + 1]) / 2;
      const double midY = (ys[j] + ys[j + 1]) / 2;
      for (const core::TSchnittkraft* other : neighbours) {
        if (cell.Count() == 0) break;
        if (!Covers(*other, midX, midY, a)) continue;
        // Each point of an overlap belongs to the nearer anchor: keep the anchor's side of the bisector.
        const double A = other->Fx - aAnchor.Fx;
        const double B = other->Fy - aAnchor.Fy;
        const double C = -((A * aAnchor.Fx + B * aAnchor.Fy) + (A * other->Fx + B * other->Fy)) / 2;
        foundation::TGerade bisector;
        bisector.SetKonstanten(A, B, C);
        cell.CutAboveLine(bisector);
      }
      if (!oblique) {
        area += cell.Flaeche();
      } else if (cell.Count() >= 3) {
        area += PathsArea(IntersectPaths({AreaPath(cell.List())}, region));
      }
    }
  }
  return area;
}

void TCustomCalcBeton::SplitEdgeGroup(const core::TSchnittkraefte& aGroup,
                                      core::TSchnittkraftList& aParts) const {
  std::vector<bool> visited(aGroup.Count(), false);
  for (std::size_t seed = 0; seed < aGroup.Count(); ++seed) {
    if (visited[seed]) continue;
    std::vector<std::size_t> members;
    std::function<void(std::size_t)> collect = [&](std::size_t from) {
      visited[from] = true;
      members.push_back(from);
      for (std::size_t j = 0; j < aGroup.Count(); ++j) {
        if (visited[j]) continue;
        const double reach = 1.5 * (aGroup[from]->FAbstandRand + aGroup[j]->FAbstandRand);
        if (std::fabs(aGroup[from]->FAbstandP1 - aGroup[j]->FAbstandP1) <= reach) collect(j);
      }
    };
    collect(seed);
    std::unique_ptr<core::TSchnittkraefte> part = CopyAnchors(aGroup, members);
    part->SKType().Assign(aGroup.SKType());
    aParts.Add(std::move(part));
  }
}

}  // namespace calc_aci318
