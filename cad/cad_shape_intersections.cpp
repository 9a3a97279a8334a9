#include "cad/cad_shape_intersections.h"

#include <cmath>
#include <vector>

#include "cad/cad_entity_arc.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_ellipse.h"
#include "cad/cad_entity_face.h"
#include "cad/cad_entity_line.h"
#include "cad/cad_entity_lwcircle.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_plane.h"
#include "cad/cad_entity_polyfacemesh.h"
#include "cad/cad_entity_polyline.h"
#include "foundation/cad_utilities.h"
#include "geometry/cad_intersections.h"

namespace cad {

using foundation::TPoint3D;
using foundation::TPoint3DList;

namespace {

// One edge of an entity: a straight segment A-B (world), or a circle or bulge arc about C in the
// object system of N (C.z is the plane's height there), an arc running from E1 to E2 (object
// points) counter-clockwise when Turning is set; a bulge arc's world ends are A and B.
struct TEdge {
  enum class TKind { Straight, Arc, Circle } Kind = TKind::Straight;
  TPoint3D A, B;
  TPoint3D C, N{0, 0, 1};
  double R = 0;
  TPoint3D E1, E2;
  bool Turning = false;
};

TEdge Straight(const TPoint3D& a, const TPoint3D& b) {
  TEdge e;
  e.A = a;
  e.B = b;
  return e;
}

std::vector<TEdge> LineEdges(TLine_& aLine) {
  const foundation::Matrix& m = aLine.GetOCS_WCS();
  // A ray and a construction line take part over the part they drew last; a line's are its ends.
  const TPoint3D a = aLine.CalculatedP1();
  const TPoint3D b = aLine.CalculatedP2();
  return {Straight(foundation::TransformPoint(a, m), foundation::TransformPoint(b, m))};
}

std::vector<TEdge> CircleEdges(TCircle_& aCircle) {
  TEdge e;
  e.Kind = TEdge::TKind::Circle;
  e.C = aCircle.P1();
  e.N = aCircle.Extrusion().Normalize();
  e.R = aCircle.Radius();
  return {e};
}

std::vector<TEdge> FaceEdges(T3DFace_& aFace) {
  const foundation::Matrix& m = aFace.GetOCS_WCS();
  const foundation::TPointList corners = aFace.PolyPoints();
  std::vector<TEdge> edges;
  for (std::size_t i = 0; i < 4; ++i) {
    const TPoint3D a = foundation::TransformPoint(corners[i], m);
    const TPoint3D b = foundation::TransformPoint(corners[(i + 1) % 4], m);
    if (!foundation::SamePoint3D(a, b, 1e-10)) edges.push_back(Straight(a, b));
  }
  return edges;
}

// A bulge arc from a to b (object x-y) at the elevation h: centre on the chord's normal at
// (1 - b^2) / (4 b) chord lengths from its middle, to the left for a positive bulge.
TEdge BulgeEdge(const TPoint3D& a, const TPoint3D& b, double aBulge, double h, const TPoint3D& N) {
  const double s = (1 - aBulge * aBulge) / (4 * aBulge);
  const TPoint3D chord = b - a;
  TEdge e;
  e.Kind = TEdge::TKind::Arc;
  e.C = {(a.x + b.x) / 2 - s * chord.y, (a.y + b.y) / 2 + s * chord.x, h};
  e.N = N;
  e.R = std::hypot(a.x - e.C.x, a.y - e.C.y);
  e.E1 = {a.x, a.y, h};
  e.E2 = {b.x, b.y, h};
  e.Turning = aBulge > 0;
  return e;
}

std::vector<TEdge> PolylineEdges(TLWPolyline_& aPolyline) {
  const foundation::Matrix& m = aPolyline.GetOCS_WCS();  // carries the elevation
  const foundation::TVertexList& v = aPolyline.VertexList();
  const TPoint3D N = aPolyline.Extrusion().Normalize();
  const int count = v.Count();
  std::vector<TEdge> edges;
  const auto add = [&](int i, int j) {
    const TPoint3D a = v.Items(i).P(), b = v.Items(j).P();
    if (foundation::SamePoint3D({a.x, a.y, 0}, {b.x, b.y, 0}, 1e-10)) return;
    const double bulge = v.Items(i).Bulge();
    const TPoint3D wa = foundation::TransformPoint({a.x, a.y, 0}, m);
    const TPoint3D wb = foundation::TransformPoint({b.x, b.y, 0}, m);
    if (std::fabs(bulge) <= 1e-12) {
      edges.push_back(Straight(wa, wb));
      return;
    }
    TEdge arc = BulgeEdge(a, b, bulge, aPolyline.Flag38(), N);
    arc.A = wa;  // the arc's world ends, for telling where a polyline meets itself
    arc.B = wb;
    edges.push_back(arc);
  };
  for (int i = 0; i + 1 < count; ++i) add(i, i + 1);
  if (aPolyline.IsClosed() && count > 2) add(count - 1, 0);
  return edges;
}

bool Parallel(const TEdge& a, const TEdge& b) {
  const TPoint3D u = (a.B - a.A).Normalize(), w = (b.B - b.A).Normalize();
  return u.Cross(w).VectorLength() <= 1e-12;
}

// Edge a against edge b; aSegmentA bounds a straight a between its ends.
void Cross(const TEdge& a, const TEdge& b, bool aSegmentA, TPoint3DList& aList) {
  using K = TEdge::TKind;
  if (a.Kind != K::Straight && b.Kind == K::Straight) return Cross(b, a, true, aList);
  TPoint3DList points;
  if (a.Kind == K::Straight && b.Kind == K::Straight) {
    TPoint3D x;
    if (Parallel(a, b)) return;
    if (!aSegmentA) {
      // The infinite line a against the segment b: b's parameter alone bounds the crossing.
      double s = 0, t = 0;
      if (geometry::LineLineClosestPoints(a.A, a.B, b.A, b.B, x, s, t, false, 1e-10) && t >= -1e-10 &&
          t <= 1 + 1e-10)
        points.Add(x);
    } else if (geometry::LineLineIntersection(a.A, a.B, b.A, b.B, x, true, 1e-10)) {
      points.Add(x);
    }
  } else if (a.Kind == K::Straight && b.Kind == K::Circle) {
    geometry::LineCircleIntersection(a.A, a.B - a.A, b.C, b.N, b.R, points, aSegmentA);
  } else if (a.Kind == K::Straight) {
    geometry::LineBulgeArcIntersection(a.A, a.B - a.A, b.C, b.N, b.R, b.E1, b.E2, b.Turning, points,
                                       aSegmentA);
  } else if (a.Kind == K::Circle && b.Kind == K::Circle) {
    geometry::CircleCircleIntersection(a.C, a.N, b.C, b.N, a.R, b.R, points);
  } else if (a.Kind == K::Circle) {
    geometry::CircleBulgeArcIntersection(a.C, a.N, b.C, b.N, a.R, b.R, b.E1, b.E2, b.Turning, points);
  } else if (b.Kind == K::Circle) {
    geometry::CircleBulgeArcIntersection(b.C, b.N, a.C, a.N, b.R, a.R, a.E1, a.E2, a.Turning, points);
  } else {
    geometry::BulgeArcBulgeArcIntersection(a.C, a.N, b.C, b.N, a.R, b.R, a.E1, a.E2, b.E1, b.E2, a.Turning,
                                           b.Turning, points);
  }
  for (int k = 0; k < points.Count(); ++k) aList.Add(points.GetItem(k));
}

// The segment a .. b (world; the whole line through them without aSegment) against the whole
// ellipse: both are mapped so the ellipse becomes the
// circle of its major half axis about the origin (centre moved to the origin, major axis turned onto
// +x, the minor direction stretched by 1 / ratio); an affine map keeps the segment's parameter, so
// the crossings map back exactly.
void CrossSegmentEllipse(const TPoint3D& a, const TPoint3D& b, TEllipse_& aEllipse, TPoint3DList& aList,
                         bool aSegment = true) {
  const TPoint3D N = aEllipse.Extrusion();
  const bool flat = N.Equals({0, 0, 1});
  const TPoint3D axis = flat ? aEllipse.P2() : aEllipse.P2().FromWcsToOcs(N);
  const double ratio = aEllipse.Radius();
  const double radius = axis.VectorLength();
  if (!(ratio != 0) || !(radius > 0) || !std::isfinite(ratio)) return;
  const double theta = std::atan2(axis.y, axis.x);
  const double c = std::cos(theta), s = std::sin(theta);
  const TPoint3D centre = aEllipse.P1();
  const auto forward = [&](const TPoint3D& p) {
    const TPoint3D q = (flat ? p : p.FromWcsToOcs(N)) - centre;
    return TPoint3D{q.x * c + q.y * s, (-q.x * s + q.y * c) / ratio, q.z};
  };
  const auto back = [&](const TPoint3D& q) {
    const double y = q.y * ratio;
    const TPoint3D p = TPoint3D{q.x * c - y * s, q.x * s + y * c, q.z} + centre;
    return flat ? p : p.FromOcsToWcs(N);
  };
  const TPoint3D fa = forward(a), fb = forward(b);
  TPoint3DList points;
  geometry::LineCircleIntersection(fa, fb - fa, {0, 0, 0}, {0, 0, 1}, radius, points, aSegment);
  for (int k = 0; k < points.Count(); ++k) aList.Add(back(points.GetItem(k)));
}

bool CrossAll(const std::vector<TEdge>& aFirst, const std::vector<TEdge>& aSecond, bool aSegmentFirst,
              TPoint3DList& aList) {
  const int before = aList.Count();
  for (const TEdge& a : aFirst)
    for (const TEdge& b : aSecond) Cross(a, b, aSegmentFirst, aList);
  return aList.Count() > before;
}

bool IsEndOf(const TPoint3D& p, const TEdge& e) {
  constexpr double cSameVertex = 1e-8;
  return foundation::SamePoint3D(p, e.A, cSameVertex) || foundation::SamePoint3D(p, e.B, cSameVertex);
}

// The edges of one outline against each other, each pair once. Where two edges both end, the chain
// joins itself at a vertex: that is no crossing.
bool CrossSelf(const std::vector<TEdge>& aEdges, TPoint3DList& aList) {
  const int before = aList.Count();
  for (std::size_t i = 0; i < aEdges.size(); ++i)
    for (std::size_t j = i + 1; j < aEdges.size(); ++j) {
      TPoint3DList points;
      Cross(aEdges[i], aEdges[j], true, points);
      for (int k = 0; k < points.Count(); ++k) {
        const TPoint3D p = points.GetItem(k);
        if (!(IsEndOf(p, aEdges[i]) && IsEndOf(p, aEdges[j]))) aList.Add(p);
      }
    }
  return aList.Count() > before;
}

}  // namespace

bool IntersectLineLine(TLine_& aLine, TLine_& aOther, TPoint3D& aPoint, bool aSegment) {
  const TEdge a = LineEdges(aLine).front(), b = LineEdges(aOther).front();
  if (Parallel(a, b)) return false;
  return geometry::LineLineIntersection(a.A, a.B, b.A, b.B, aPoint, aSegment, 1e-10);
}

bool IntersectLineCircle(TLine_& aLine, TCircle_& aCircle, TPoint3DList& aList, bool aSegment) {
  return CrossAll(LineEdges(aLine), CircleEdges(aCircle), aSegment, aList);
}

bool IntersectLine3DFace(TLine_& aLine, T3DFace_& aFace, TPoint3DList& aList, bool aSegment) {
  return CrossAll(LineEdges(aLine), FaceEdges(aFace), aSegment, aList);
}

bool IntersectLineLWPolyline(TLine_& aLine, TLWPolyline_& aPolyline, TPoint3DList& aList, bool aSegment) {
  return CrossAll(LineEdges(aLine), PolylineEdges(aPolyline), aSegment, aList);
}

bool IntersectCircleCircle(TCircle_& aCircle, TCircle_& aOther, TPoint3DList& aList) {
  return CrossAll(CircleEdges(aCircle), CircleEdges(aOther), true, aList);
}

bool IntersectCircleLWPolyline(TCircle_& aCircle, TLWPolyline_& aPolyline, TPoint3DList& aList) {
  return CrossAll(CircleEdges(aCircle), PolylineEdges(aPolyline), true, aList);
}

bool IntersectCircle3DFace(TCircle_& aCircle, T3DFace_& aFace, TPoint3DList& aList) {
  return CrossAll(CircleEdges(aCircle), FaceEdges(aFace), true, aList);
}

bool Intersect3DFace3DFace(T3DFace_& A, T3DFace_& B, TPoint3DList& aList) {
  return CrossAll(FaceEdges(A), FaceEdges(B), true, aList);
}

bool Intersect3DFaceLWPolyline(T3DFace_& aFace, TLWPolyline_& aPolyline, TPoint3DList& aList) {
  return CrossAll(FaceEdges(aFace), PolylineEdges(aPolyline), true, aList);
}

bool IntersectLWPolylineLWPolyline(TLWPolyline_& A, TLWPolyline_& B, TPoint3DList& aList) {
  if (&A == &B) return CrossSelf(PolylineEdges(A), aList);
  return CrossAll(PolylineEdges(A), PolylineEdges(B), true, aList);
}

namespace {

// The 3D polyline's straight segments between its vertices in world coordinates, the closing one last;
// its bulges are never expanded, as it is drawn.
// A polyface mesh gives its drawn face edges instead: the chain of its vertex list would run through
// its face records.
std::vector<TEdge> StraightPolylineEdges(TPolyline_& aPolyline) {
  const foundation::Matrix& m = aPolyline.GetOCS_WCS();
  std::vector<TEdge> edges;
  const auto add = [&](const TPoint3D& a, const TPoint3D& b) {
    if (foundation::SamePoint3D(a, b, 1e-10)) return;
    edges.push_back(Straight(foundation::TransformPoint(a, m), foundation::TransformPoint(b, m)));
  };
  if (const auto* mesh = dynamic_cast<const TPolyface_mesh_*>(&aPolyline)) {
    for (const std::vector<TPolyfaceCorner>& corners : mesh->FaceCorners())
      for (const auto& e : PolyfaceEdges(corners)) add(e[0], e[1]);
    return edges;
  }
  const foundation::TPointList points = aPolyline.PolyPoints();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) add(points[i], points[i + 1]);
  if (aPolyline.IsClosed() && points.size() > 2) add(points.back(), points.front());
  return edges;
}

TEdge WholeCircleEdge(const TPoint3D& aCentre, const TPoint3D& aNormal, double aRadius) {
  TEdge e;
  e.Kind = TEdge::TKind::Circle;
  e.C = aCentre;
  e.N = aNormal.Normalize();
  e.R = aRadius;
  return e;
}

// The straight edge against the arc between its angles; aSegment bounds the edge between its ends.
bool CrossEdgeArc(const TEdge& aEdge, TArc_& aArc, bool aSegment, TPoint3DList& aList) {
  TPoint3DList points;
  geometry::LineArcIntersection(aEdge.A, aEdge.B - aEdge.A, aArc.P1(), aArc.Extrusion().Normalize(),
                                aArc.Radius(), aArc.Angle(), aArc.EndAngle(), points, aSegment);
  for (int k = 0; k < points.Count(); ++k) aList.Add(points.GetItem(k));
  return points.Count() > 0;
}

}  // namespace

bool IntersectPolylinePolyline(TPolyline_& A, TPolyline_& B, TPoint3DList& aList) {
  if (&A == &B) return CrossSelf(StraightPolylineEdges(A), aList);
  return CrossAll(StraightPolylineEdges(A), StraightPolylineEdges(B), true, aList);
}

bool IntersectArcArc(TArc_& aArc, TArc_& aOther, TPoint3DList& aList) {
  TPoint3DList points;
  if (!geometry::ArcArcIntersection(aArc.P1(), aArc.Extrusion().Normalize(), aOther.P1(),
                                    aOther.Extrusion().Normalize(), aArc.Radius(), aOther.Radius(),
                                    aArc.Angle(), aArc.EndAngle(), aOther.Angle(), aOther.EndAngle(), points))
    return false;
  for (int k = 0; k < points.Count(); ++k) aList.Add(points.GetItem(k));
  return points.Count() > 0;
}

bool IntersectEllipse3DFace(TEllipse_& aEllipse, T3DFace_& aFace, TPoint3DList& aList) {
  const int before = aList.Count();
  for (const TEdge& edge : FaceEdges(aFace)) CrossSegmentEllipse(edge.A, edge.B, aEllipse, aList);
  return aList.Count() > before;
}

bool IntersectArc3DFace(TArc_& aArc, T3DFace_& aFace, TPoint3DList& aList) {
  bool result = false;
  for (const TEdge& edge : FaceEdges(aFace)) {
    TPoint3DList points;
    if (!geometry::LineArcIntersection(edge.A, edge.B - edge.A, aArc.P1(), aArc.Extrusion().Normalize(),
                                       aArc.Radius(), aArc.Angle(), aArc.EndAngle(), points, true))
      continue;
    for (int k = 0; k < points.Count(); ++k) aList.Add(points.GetItem(k));
    result = result || points.Count() > 0;
  }
  return result;
}

// --- lines against planes, lightweight circles, discs, arcs and ellipses --------------------------

bool IntersectLinePlane(TLine_& aLine, TPlane_& aPlane, TPoint3DList& aList, bool aSegment) {
  const TEdge line = LineEdges(aLine).front();
  const TPoint3D N = aPlane.Extrusion().Normalize();
  const TPoint3D P0 = aPlane.P1().FromOcsToWcs(aPlane.Extrusion());
  const TPoint3D D = (line.B - line.A).Normalize();
  TPoint3D x;
  switch (geometry::LinePlaneIntersection(line.A, D, N.x, N.y, N.z, -N.Dot(P0), x)) {
    case 1:
      if (aSegment && !x.IsOnLineSegment(line.A, line.B)) return false;
      aList.Add(x);
      return true;
    case 2:  // the line lies in the plane: its start stands for it
      aList.Add(line.A);
      return true;
    default:
      return false;
  }
}

bool IntersectLineLWCircle(TLine_& aLine, TLWCircle_& aCircle, TPoint3DList& aList, bool aSegment) {
  return CrossAll(LineEdges(aLine), {WholeCircleEdge(aCircle.P1(), aCircle.Extrusion(), aCircle.Radius())},
                  aSegment, aList);
}

bool IntersectLineDisc(TLine_& aLine, TDisc_& aDisc, TPoint3DList& aList, bool aSegment) {
  if (IntersectLineLWCircle(aLine, aDisc, aList, aSegment)) return true;
  if (!(aDisc.InnerRadius() > 0)) return false;
  return CrossAll(LineEdges(aLine), {WholeCircleEdge(aDisc.P1(), aDisc.Extrusion(), aDisc.InnerRadius())},
                  aSegment, aList);
}

bool IntersectLineArc(TLine_& aLine, TArc_& aArc, TPoint3DList& aList, bool aSegment) {
  return CrossEdgeArc(LineEdges(aLine).front(), aArc, aSegment, aList);
}

bool IntersectLineEllipse(TLine_& aLine, TEllipse_& aEllipse, TPoint3DList& aList, bool aSegment) {
  const int before = aList.Count();
  const TEdge line = LineEdges(aLine).front();
  CrossSegmentEllipse(line.A, line.B, aEllipse, aList, aSegment);
  return aList.Count() > before;
}

bool IntersectCircleArc(TCircle_& aCircle, TArc_& aArc, TPoint3DList& aList) {
  TPoint3DList points;
  geometry::CircleArcIntersection(aCircle.P1(), aCircle.Extrusion().Normalize(), aArc.P1(),
                                  aArc.Extrusion().Normalize(), aCircle.Radius(), aArc.Radius(), aArc.Angle(),
                                  aArc.EndAngle(), points);
  for (int k = 0; k < points.Count(); ++k) aList.Add(points.GetItem(k));
  return points.Count() > 0;
}

// --- 3D polylines and meshes against the other kinds -----------------------------------------------

bool IntersectLinePolyline(TLine_& aLine, TPolyline_& aPolyline, TPoint3DList& aList, bool aSegment) {
  return CrossAll(LineEdges(aLine), StraightPolylineEdges(aPolyline), aSegment, aList);
}

bool IntersectArcPolyline(TArc_& aArc, TPolyline_& aPolyline, TPoint3DList& aList) {
  bool result = false;
  for (const TEdge& edge : StraightPolylineEdges(aPolyline))
    if (CrossEdgeArc(edge, aArc, true, aList)) result = true;
  return result;
}

bool IntersectCirclePolyline(TCircle_& aCircle, TPolyline_& aPolyline, TPoint3DList& aList) {
  return CrossAll(CircleEdges(aCircle), StraightPolylineEdges(aPolyline), true, aList);
}

bool Intersect3DFacePolyline(T3DFace_& aFace, TPolyline_& aPolyline, TPoint3DList& aList) {
  return CrossAll(FaceEdges(aFace), StraightPolylineEdges(aPolyline), true, aList);
}

bool IntersectEllipsePolyline(TEllipse_& aEllipse, TPolyline_& aPolyline, TPoint3DList& aList) {
  const int before = aList.Count();
  for (const TEdge& edge : StraightPolylineEdges(aPolyline))
    CrossSegmentEllipse(edge.A, edge.B, aEllipse, aList);
  return aList.Count() > before;
}

// --- hatch boundaries ------------------------------------------------------------------------------

bool IntersectLinePolygon(const TPoint3D& P1, const TPoint3D& P2, const foundation::TPointList& aPolygon,
                          TPoint3DList& aList, bool aSegment) {
  aList.Clear();
  const std::size_t n = aPolygon.size();
  if (n == 0) return false;
  // An edge's end counts a hair beyond itself, so a pattern line through a corner meets it.
  constexpr double cEdgeSlack = 1e-8;
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint3D& a = aPolygon[i];
    const TPoint3D& b = aPolygon[(i + 1) % n];
    TPoint3D x;
    double s = 0, t = 0;
    if (!geometry::LineLineClosestPoints(P1, P2, a, b, x, s, t, aSegment, 1e-10)) continue;
    if (t < -cEdgeSlack || t > 1 + cEdgeSlack || aList.Contains(x)) continue;
    aList.Add(x);
  }
  return aList.Count() > 0;
}

}  // namespace cad
