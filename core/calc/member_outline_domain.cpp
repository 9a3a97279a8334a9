#include "core/calc/member_outline_domain.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/calc/calc_document_domain.h"
#include "core/calc/calc_parameter.h"
#include "core/calc/minimum_length.h"
#include "foundation/point.h"
#include "foundation/point_list.h"

namespace core {
namespace {

using catalogue::TUnitSystem;
using foundation::TPoint2D;

const char* const cPointsKey = "FGeometry.FMember.FPoints";

std::string PointText(const TPoint2D& aPoint) {
  return "(" + DocumentNumberText(aPoint.x) + ", " + DocumentNumberText(aPoint.y) + ")";
}

std::string CornerKey(std::size_t aCorner) {
  return std::string(cPointsKey) + "[" + std::to_string(aCorner) + "]";
}

std::string EdgeKey(std::size_t aEdge) {
  return "FGeometry.FMember.FEdges[" + std::to_string(aEdge) + "]";
}

// What every refusal of an outline adds: the outline a design can have.
const char* const cOutlineRule =
    "a member's outline has its corners counter-clockwise and one edge from each corner to the next, an "
    "unbounded side an infinite edge, as the program writes it";

std::vector<TPoint2D> Corners(const TCalcParameterMember& aMember) {
  std::vector<TPoint2D> corners;
  for (std::size_t i = 0; i < aMember.FPoints.Count(); ++i)
    corners.push_back({aMember.FPoints[i]->Fx, aMember.FPoints[i]->Fy});
  return corners;
}

// Corners count as one point within the tolerance of a minimum length (0.001 mm), far below any member
// an engineer draws: the edge between them has no length, and its edge proof would be dropped.
void CheckCorners(const std::vector<TPoint2D>& aCorners, double aSamePoint) {
  if (aCorners.size() < 3)
    RefuseDocumentEntry(
        cPointsKey, std::to_string(aCorners.size()) + " corners",
        std::string("is no outline of a member: it has three corners at least, or none and no "
                    "edge for a member without edges; ") +
            cOutlineRule);
  for (std::size_t j = 1; j < aCorners.size(); ++j)
    for (std::size_t i = 0; i < j; ++i) {
      if (!(aCorners[i].Distance(aCorners[j]) <= aSamePoint)) continue;
      RefuseDocumentEntry(CornerKey(j), PointText(aCorners[j]),
                          "is the point of corner " + std::to_string(i) +
                              " as well: two corners of the member's outline coincide, and the edge "
                              "between them has no length");
    }
}

// One edge per corner, each from its corner to the next: a list that misses a side drops its edge proof,
// one that runs round twice proves each edge twice.
void CheckEdges(const TCalcEdgeList& aEdges, std::size_t aCorners) {
  if (aEdges.Count() != aCorners)
    RefuseDocumentEntry("FGeometry.FMember.FEdges", std::to_string(aEdges.Count()) + " edges",
                        "is not one edge per corner of the outline's " + std::to_string(aCorners) +
                            ": the edges run round the outline once; " + cOutlineRule);
  const auto corner = [&](std::size_t aEdge, const char* aKey, std::int32_t aPoint) {
    if (aPoint >= 0 && static_cast<std::size_t>(aPoint) < aCorners) return;
    RefuseDocumentValue(EdgeKey(aEdge) + "." + aKey, aPoint,
                        "names no corner of the member's outline: its " + std::to_string(aCorners) +
                            " corners are counted from 0");
  };
  for (std::size_t i = 0; i < aEdges.Count(); ++i) {
    const TCalcEdge& edge = *aEdges[i];
    corner(i, "FP1", edge.FP1);
    corner(i, "FP2", edge.FP2);
    if (edge.FP1 == edge.FP2)
      RefuseDocumentValue(
          EdgeKey(i) + ".FP2", edge.FP2,
          "is the edge's FP1 as well: the edge runs from a corner to itself and has no length");
    const std::size_t nextIndex = (i + 1) % aEdges.Count();
    const TCalcEdge& next = *aEdges[nextIndex];
    if (next.FP1 != edge.FP2)
      RefuseDocumentValue(EdgeKey(nextIndex) + ".FP1", next.FP1,
                          "is not corner " + std::to_string(edge.FP2) + ", where edge " + std::to_string(i) +
                              " ends: the edges do not run round the outline one after the other");
    const auto following = static_cast<std::int32_t>((static_cast<std::size_t>(edge.FP1) + 1) % aCorners);
    if (edge.FP2 != following)
      RefuseDocumentValue(EdgeKey(i) + ".FP2", edge.FP2,
                          "is not corner " + std::to_string(following) + ", the one after corner " +
                              std::to_string(edge.FP1) + ": " + cOutlineRule);
  }
}

// A corner on the straight line through its neighbours splits one side into two edges, each proved with
// the anchors along its own part only (a design at 112 % went to 634 %); where the outline turns back
// there, the member has a side of no width.
void CheckTurns(const std::vector<TPoint2D>& aCorners, double aSamePoint) {
  const std::size_t n = aCorners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t before = (i + n - 1) % n;
    const std::size_t after = (i + 1) % n;
    if (!(aCorners[i].DistanceToLine(aCorners[before], aCorners[after]) <= aSamePoint)) continue;
    RefuseDocumentEntry(CornerKey(i), PointText(aCorners[i]),
                        "lies on the straight line through corners " + std::to_string(before) + " and " +
                            std::to_string(after) +
                            ": the outline does not turn there, so one straight side is split into two "
                            "edges (or turns back on itself); a side is one edge from corner to corner");
  }
}

double Cross(const TPoint2D& aO, const TPoint2D& aA, const TPoint2D& aB) {
  return (aA.x - aO.x) * (aB.y - aO.y) - (aA.y - aO.y) * (aB.x - aO.x);
}

// Two sides meet where they cross or come within aSamePoint of each other.
bool SidesMeet(const TPoint2D& aA, const TPoint2D& aB, const TPoint2D& aC, const TPoint2D& aD,
               double aSamePoint) {
  const double c1 = Cross(aA, aB, aC);
  const double c2 = Cross(aA, aB, aD);
  const double c3 = Cross(aC, aD, aA);
  const double c4 = Cross(aC, aD, aB);
  if (((c1 < 0 && c2 > 0) || (c1 > 0 && c2 < 0)) && ((c3 < 0 && c4 > 0) || (c3 > 0 && c4 < 0))) return true;
  return aC.DistanceToLineSegment(aA, aB) <= aSamePoint || aD.DistanceToLineSegment(aA, aB) <= aSamePoint ||
         aA.DistanceToLineSegment(aC, aD) <= aSamePoint || aB.DistanceToLineSegment(aC, aD) <= aSamePoint;
}

// An outline that crosses itself (a figure of eight, a star that winds round twice) is no member: its
// parts lie on both sides of an edge.
void CheckCrossings(const TCalcEdgeList& aEdges, const std::vector<TPoint2D>& aCorners, double aSamePoint) {
  const std::size_t n = aEdges.Count();
  const auto start = [&](std::size_t aEdge) {
    return aCorners[static_cast<std::size_t>(aEdges[aEdge]->FP1)];
  };
  const auto end = [&](std::size_t aEdge) { return aCorners[static_cast<std::size_t>(aEdges[aEdge]->FP2)]; };
  for (std::size_t j = 2; j < n; ++j)
    for (std::size_t i = (j + 1 == n ? 1 : 0); i + 1 < j; ++i) {
      if (!SidesMeet(start(i), end(i), start(j), end(j), aSamePoint)) continue;
      RefuseDocumentEntry(
          EdgeKey(j), "the side from " + PointText(start(j)) + " to " + PointText(end(j)),
          "meets edge " + std::to_string(i) +
              ": the outline crosses itself; a member's outline runs round it once, each side "
              "meeting only its neighbours at their corners");
    }
}

double SignedArea(const std::vector<TPoint2D>& aCorners) {
  double twice = 0;
  for (std::size_t i = 0; i < aCorners.size(); ++i) {
    const TPoint2D& a = aCorners[i];
    const TPoint2D& b = aCorners[(i + 1) % aCorners.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// The calculators take the member to lie left of each edge (GetMemberRect reads an edge running down at
// the left of the member): corners listed clockwise are another member, whose edge proofs vanish.
void CheckOrientation(const std::vector<TPoint2D>& aCorners, TUnitSystem aUnits) {
  const double area = SignedArea(aCorners);
  if (area > 0) return;
  RefuseDocumentEntry(cPointsKey,
                      "corners that run clockwise (signed area " + DocumentNumberText(area) +
                          (aUnits == TUnitSystem::usMetric ? " mm²)" : " in²)"),
                      std::string("run the other way round than an outline: ") + cOutlineRule +
                          " (bottom left, bottom right, top right, top left of a rectangle)");
}

}  // namespace

void CheckMemberOutline(const TCalcParameterMember& aMember, TUnitSystem aUnits) {
  const double samePoint = MinimumLengthTolerance(aUnits);
  const std::vector<TPoint2D> corners = Corners(aMember);
  // No corner and no edge: a member without edges, which the calculations read as unbounded.
  if (corners.empty() && aMember.FEdges.IsEmpty()) return;
  CheckCorners(corners, samePoint);
  CheckEdges(aMember.FEdges, corners.size());
  CheckTurns(corners, samePoint);
  CheckCrossings(aMember.FEdges, corners, samePoint);
  CheckOrientation(corners, aUnits);
}

void CheckAnchorsInMember(const TCalcParameterDuebelPoint2DList& aAnchors,
                          const TCalcParameterMember& aMember, TUnitSystem aUnits) {
  const double samePoint = MinimumLengthTolerance(aUnits);
  const foundation::TPointList2D outline = aMember.FPoints.AsPointList2D();
  if (outline.empty()) return;  // a member without edges
  std::vector<std::size_t> outside;
  double first = 0;
  for (std::size_t i = 0; i < aAnchors.Count(); ++i) {
    const TPoint2D at{aAnchors[i]->Fx, aAnchors[i]->Fy};
    const double inside = foundation::SignedDistanceToPolygon(outline, at);
    if (!(inside < -samePoint)) continue;
    if (outside.empty()) first = -inside;
    outside.push_back(i);
  }
  if (outside.empty()) return;
  std::string named;
  for (std::size_t k = 0; k < outside.size(); ++k)
    named += (k == 0 ? "" : k + 1 == outside.size() ? " and " : ", ") + std::to_string(outside[k] + 1);
  const std::size_t i = outside.front();
  RefuseDocumentEntry("FGeometry.FAnchorGroup.FPoints[" + std::to_string(i) + "]",
                      PointText({aAnchors[i]->Fx, aAnchors[i]->Fy}),
                      "lies " + DocumentNumberText(first) +
                          (aUnits == TUnitSystem::usMetric ? " mm" : " in") +
                          " outside the member's outline (" + (outside.size() == 1 ? "anchor " : "anchors ") +
                          named + " of " + std::to_string(aAnchors.Count()) +
                          "): an anchor is set in the member, inside its outline or on an edge, and an "
                          "unbounded side is an infinite edge beyond the anchors");
}

}  // namespace core
