// Intersections of entity pairs for the intersection snap: lines against planes, lightweight circles,
// discs, arcs and ellipses, 3D polylines and polyface meshes against the other kinds, a polyline
// against itself, and hatch pattern lines against boundary polygons. Expected points are worked by
// hand in the comments.
#include "cad/cad_shape_intersections.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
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
#include "cad/tests/cad_entity_fixture.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint3D;
using foundation::TPoint3DList;
using foundation::TPointList;

namespace {

constexpr double cTol = 1e-9;

std::vector<TPoint3D> Points(const TPoint3DList& aList) {
  std::vector<TPoint3D> points;
  for (int k = 0; k < aList.Count(); ++k) points.push_back(aList.GetItem(k));
  return points;
}

// The same points in the same order.
void ExpectPoints(const TPoint3DList& aActual, const std::vector<TPoint3D>& aExpected, double aTol = cTol) {
  const std::vector<TPoint3D> actual = Points(aActual);
  ASSERT_EQ(actual.size(), aExpected.size());
  for (std::size_t k = 0; k < aExpected.size(); ++k) {
    EXPECT_NEAR(actual[k].x, aExpected[k].x, aTol) << "point " << k;
    EXPECT_NEAR(actual[k].y, aExpected[k].y, aTol) << "point " << k;
    EXPECT_NEAR(actual[k].z, aExpected[k].z, aTol) << "point " << k;
  }
}

// The same points in any order.
void ExpectPointSet(const TPoint3DList& aActual, const std::vector<TPoint3D>& aExpected) {
  const std::vector<TPoint3D> actual = Points(aActual);
  ASSERT_EQ(actual.size(), aExpected.size());
  for (const TPoint3D& e : aExpected) {
    bool found = false;
    for (const TPoint3D& a : actual) found = found || foundation::SamePoint3D(a, e, cTol);
    EXPECT_TRUE(found) << e.x << ", " << e.y << ", " << e.z;
  }
}

struct ShapeIntersections : TEntityListFixture {
  TLine_& Line(const TPoint3D& a, const TPoint3D& b) {
    return *static_cast<TLine_*>(List->AddLine(1, 1, 0, {0, 0, 1}, 0, a, b));
  }
  TArc_& Arc(const TPoint3D& aCentre, double aRadius, double aStart, double aEnd) {
    return *static_cast<TArc_*>(List->AddArc(1, 1, 0, {0, 0, 1}, 0, aStart, aEnd, aCentre, aRadius));
  }
  TCircle_& Circle(const TPoint3D& aCentre, double aRadius) {
    return *static_cast<TCircle_*>(List->AddCircle(1, 1, 0, {0, 0, 1}, 0, 0, aCentre, aRadius));
  }
  TEllipse_& Ellipse(const TPoint3D& aCentre, const TPoint3D& aMajor, double aRatio) {
    return *static_cast<TEllipse_*>(
        List->AddEllipse(1, 1, 0, {0, 0, 1}, 0, 0, 2 * cPi, aCentre, aMajor, aRatio));
  }
  // A 3D polyline (Flag70 8, or 9 closed) through the points.
  TPolyline_& Polyline(const TPointList& aPoints, bool aClosed = false) {
    foundation::TVertexList vertices;
    for (const TPoint3D& p : aPoints) vertices.NewItem().SetP(p);
    return *static_cast<TPolyline_*>(
        List->AddPolyLine(1, 1, 0, {0, 0, 1}, {0, 0, 0}, 0, vertices, 0, 0, aClosed ? 9 : 8));
  }
  TPolyface_mesh_& Polyface(const TPointList& aPoints, const std::vector<std::array<int, 4>>& aFaces) {
    foundation::TVertexList vertices;
    for (const TPoint3D& p : aPoints) vertices.NewItem().SetP(p);
    for (const auto& f : aFaces) {
      foundation::TTKVertex& v = vertices.NewItem();
      v.SetFlag71(f[0]);
      v.SetFlag72(f[1]);
      v.SetFlag73(f[2]);
      v.SetFlag74(f[3]);
    }
    return *static_cast<TPolyface_mesh_*>(List->AddPolyFace_mesh(1, 1, 0, {0, 0, 1}, vertices, 0, 0, 0,
                                                                 static_cast<int>(aPoints.size()),
                                                                 static_cast<int>(aFaces.size())));
  }
};

// The square 0..10 x 0..10 at z 0, counter-clockwise from the origin.
const TPointList cSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

}  // namespace

TEST_F(ShapeIntersections, ALineMeetsARotatedEllipseAtTheEndsOfItsAxes) {
  // Centre (1, 2), major half axis 4 turned by 30 degrees, ratio 0.5 (minor half axis 2).
  // Major ends: centre +- 4 (cos 30, sin 30) = (1 +- 2 sqrt 3, 2 +- 2).
  // Minor ends: centre +- 2 (-sin 30, cos 30) = (1 -+ 1, 2 +- sqrt 3).
  const double c = std::cos(cPi / 6), s = std::sin(cPi / 6), r3 = std::sqrt(3.0);
  TEllipse_& ellipse = Ellipse({1, 2, 0}, {4 * c, 4 * s, 0}, 0.5);
  TPoint3DList major, minor;
  EXPECT_TRUE(IntersectLineEllipse(Line({1 - 10 * c, 2 - 10 * s, 0}, {1 + 10 * c, 2 + 10 * s, 0}), ellipse,
                                   major, true));
  ExpectPointSet(major, {{1 + 2 * r3, 4, 0}, {1 - 2 * r3, 0, 0}});
  EXPECT_TRUE(IntersectLineEllipse(Line({1 + 10 * s, 2 - 10 * c, 0}, {1 - 10 * s, 2 + 10 * c, 0}), ellipse,
                                   minor, true));
  ExpectPointSet(minor, {{0, 2 + r3, 0}, {2, 2 - r3, 0}});
  // A segment from the centre that ends short of the rim: nothing as a segment, both points as a line.
  TLine_& shortLine = Line({1, 2, 0}, {1 + c, 2 + s, 0});
  TPoint3DList segment, line;
  EXPECT_FALSE(IntersectLineEllipse(shortLine, ellipse, segment, true));
  EXPECT_EQ(segment.Count(), 0);
  EXPECT_TRUE(IntersectLineEllipse(shortLine, ellipse, line, false));
  ExpectPointSet(line, {{1 + 2 * r3, 4, 0}, {1 - 2 * r3, 0, 0}});
}

TEST_F(ShapeIntersections, ALineMeetsCirclesArcsAndDiscsWhereTheyAreDrawn) {
  // Radius 5 about the origin against y = 3: x = +-sqrt(25 - 9) = +-4.
  TLine_& across = Line({-10, 3, 0}, {10, 3, 0});
  TPoint3DList arc, lwcircle;
  // The quarter arc 0 .. 90 degrees keeps only (4, 3).
  EXPECT_TRUE(IntersectLineArc(across, Arc({0, 0, 0}, 5, 0, cPi / 2), arc, true));
  ExpectPoints(arc, {{4, 3, 0}});
  EXPECT_TRUE(IntersectLineLWCircle(
      across, *static_cast<TLWCircle_*>(List->AddLWCircle({0, 0, 1}, {0, 0, 0}, 5)), lwcircle, true));
  ExpectPointSet(lwcircle, {{4, 3, 0}, {-4, 3, 0}});
  // A disc of radius 5 with a hole of 2 about the origin: the line y = 0 meets the outer rim only;
  // a segment wholly inside the outer rim meets the hole's rim.
  auto& disc = *static_cast<TDisc_*>(List->AddDisc({0, 0, 1}, {0, 0, 0}, 5, 2));
  TPoint3DList outer, inner, none;
  EXPECT_TRUE(IntersectLineDisc(Line({-10, 0, 0}, {10, 0, 0}), disc, outer, true));
  ExpectPointSet(outer, {{5, 0, 0}, {-5, 0, 0}});
  EXPECT_TRUE(IntersectLineDisc(Line({-3, 0, 0}, {3, 0, 0}), disc, inner, true));
  ExpectPointSet(inner, {{2, 0, 0}, {-2, 0, 0}});
  EXPECT_FALSE(IntersectLineDisc(Line({-1, 0, 0}, {1, 0, 0}), disc, none, true));
}

TEST_F(ShapeIntersections, ALinePiercesAPlaneOrLiesInIt) {
  // The plane z = 2 (a point (0, 0, 2), normal (0, 0, 1)).
  auto& plane = *static_cast<TPlane_*>(List->AddPlane(1, 1, 0, {0, 0, 1}, 0, 0, {0, 0, 2}));
  struct TCase {
    const char* Name;
    TPoint3D A, B;
    bool Segment;
    std::optional<TPoint3D> Hit;
  };
  const TCase cases[] = {
      {"through", {1, 1, 0}, {1, 1, 5}, true, TPoint3D{1, 1, 2}},
      {"segment above", {1, 1, 3}, {1, 1, 5}, true, std::nullopt},
      {"line above", {1, 1, 3}, {1, 1, 5}, false, TPoint3D{1, 1, 2}},
      {"in the plane gives its start", {3, 0, 2}, {5, 0, 2}, true, TPoint3D{3, 0, 2}},
      {"parallel", {0, 0, 0}, {5, 0, 0}, false, std::nullopt},
  };
  for (const TCase& c : cases) {
    TPoint3DList points;
    EXPECT_EQ(IntersectLinePlane(Line(c.A, c.B), plane, points, c.Segment), c.Hit.has_value()) << c.Name;
    if (c.Hit) {
      ExpectPoints(points, {*c.Hit});
    } else {
      EXPECT_EQ(points.Count(), 0) << c.Name;
    }
  }
}

TEST_F(ShapeIntersections, ACircleMeetsAnArcOnlyWithinItsAngles) {
  // Radius 5 about the origin and radius 5 about (6, 0) cross at x = 3, y = +-4, left of the second
  // centre: on its left half (90 .. 270 degrees), not on its right half (270 .. 90).
  TCircle_& circle = Circle({0, 0, 0}, 5);
  TPoint3DList left, right;
  EXPECT_TRUE(IntersectCircleArc(circle, Arc({6, 0, 0}, 5, cPi / 2, 3 * cPi / 2), left));
  ExpectPointSet(left, {{3, 4, 0}, {3, -4, 0}});
  EXPECT_FALSE(IntersectCircleArc(circle, Arc({6, 0, 0}, 5, 3 * cPi / 2, cPi / 2), right));
}

TEST_F(ShapeIntersections, PolylinesMeetTheOtherKindsAlongTheirSegments) {
  // The open L (0,0) - (10,0) - (10,10).
  TPolyline_& l = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  TPoint3DList line, vertex, arc, circle, face, ellipse;
  EXPECT_TRUE(IntersectLinePolyline(Line({-5, 5, 0}, {20, 5, 0}), l, line, true));
  ExpectPoints(line, {{10, 5, 0}});
  // Through the corner (10, 0): once for each segment that ends there.
  EXPECT_TRUE(IntersectLinePolyline(Line({5, -5, 0}, {15, 5, 0}), l, vertex, true));
  ExpectPoints(vertex, {{10, 0, 0}, {10, 0, 0}});
  // Radius 5 about (6, 0): y = 0 at x = 1 and 11 (only 1 lies on the segment 0..10); x = 10 at
  // y = +-3 (only 3 lies on the segment 0..10).
  EXPECT_TRUE(IntersectCirclePolyline(Circle({6, 0, 0}, 5), l, circle));
  ExpectPointSet(circle, {{1, 0, 0}, {10, 3, 0}});
  // The arc of radius 5 about (6, 0) from 0 to 90 degrees keeps (10, 3) only.
  EXPECT_TRUE(IntersectArcPolyline(Arc({6, 0, 0}, 5, 0, cPi / 2), l, arc));
  ExpectPoints(arc, {{10, 3, 0}});
  // The face (2,-2) (8,-2) (8,2) (2,2) crosses y = 0 at x = 2 and 8 on its upright edges.
  auto& f = *static_cast<T3DFace_*>(
      List->Add3DFace(1, 1, {0, 0, 1}, 0, {2, -2, 0}, {8, -2, 0}, {8, 2, 0}, {2, 2, 0}, 0));
  EXPECT_TRUE(Intersect3DFacePolyline(f, l, face));
  ExpectPointSet(face, {{2, 0, 0}, {8, 0, 0}});
  // The ellipse about (10, 5) with half axes 4 along x and 2 along y meets x = 10 at y = 3 and 7.
  EXPECT_TRUE(IntersectEllipsePolyline(Ellipse({10, 5, 0}, {4, 0, 0}, 0.5), l, ellipse));
  ExpectPointSet(ellipse, {{10, 3, 0}, {10, 7, 0}});
}

TEST_F(ShapeIntersections, APolyfaceMeshTakesPartWithItsDrawnFaceEdges) {
  // One triangle (1, 2, 3) of the square: edges (0,0)-(10,0), (10,0)-(10,10) and the diagonal back.
  // The vertex chain would instead run (10,10)-(0,10) and on to the face record at the origin.
  // The line y = 5 meets the right edge at (10, 5) and the diagonal at (5, 5), not x = 0.
  TLine_& line = Line({-5, 5, 0}, {20, 5, 0});
  TPoint3DList all, hidden;
  EXPECT_TRUE(IntersectLinePolyline(line, Polyface(cSquare, {{1, 2, 3, 0}}), all, true));
  ExpectPointSet(all, {{10, 5, 0}, {5, 5, 0}});
  // The right edge hidden (it starts at corner 2, given as -2): the diagonal alone.
  EXPECT_TRUE(IntersectLinePolyline(line, Polyface(cSquare, {{1, -2, 3, 0}}), hidden, true));
  ExpectPoints(hidden, {{5, 5, 0}});
}

TEST_F(ShapeIntersections, APolylineMeetsItselfWhereItCrossesNotAtItsVertices) {
  struct TCase {
    const char* Name;
    TPointList Points;
    bool Closed;
    std::vector<TPoint3D> Crossings;
  };
  const std::vector<TCase> cases{
      {"open L", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, {}},
      {"closed square", cSquare, true, {}},
      // The open chain that returns to its start joins itself there, without crossing.
      {"open square back to its start",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}},
       false,
       {}},
      // (0,0)-(10,10) crosses (10,0)-(0,10) at (5, 5), counted once.
      {"closed bow tie", {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}, true, {{5, 5, 0}}},
      // The last segment (5,5)-(5,-5) passes through the inside of the first at (5, 0).
      {"through its first segment", {{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {5, -5, 0}}, false, {{5, 0, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPolyline_& p = Polyline(c.Points, c.Closed);
    TPoint3DList points;
    EXPECT_EQ(IntersectPolylinePolyline(p, p, points), !c.Crossings.empty());
    ExpectPointSet(points, c.Crossings);
  }
  // Two bulge arcs of a lightweight polyline, the half circles (0,0)-(10,0) and (10,0)-(20,0), join
  // at (10, 0) and meet nowhere else.
  auto& lw = *static_cast<TLWPolyline_*>(
      List->AddLWPolyLine(1, 1, 0, {0, 0, 1}, 0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {1, 1, 0}, 0, 0, 0));
  TPoint3DList own;
  EXPECT_FALSE(IntersectLWPolylineLWPolyline(lw, lw, own));
  EXPECT_EQ(own.Count(), 0);
}

TEST_F(ShapeIntersections, AHatchLineMeetsEachBoundaryCrossingOnce) {
  struct TCase {
    const char* Name;
    TPoint3D A, B;
    TPointList Polygon;
    std::vector<TPoint3D> Crossings;  // in edge order
  };
  const TPointList triangle{{0, 0, 0}, {10, 0, 0}, {5, 10, 0}};
  const std::vector<TCase> cases{
      // Unbounded y = 5 given by a short piece: the right edge, then the closing left edge.
      {"across", {0, 5, 0}, {1, 5, 0}, cSquare, {{10, 5, 0}, {0, 5, 0}}},
      // y = x through two corners: each corner once though two edges end there.
      {"through corners", {-5, -5, 0}, {15, 15, 0}, cSquare, {{0, 0, 0}, {10, 10, 0}}},
      // x = -2e-8 lies 2e-9 of the bottom edge's length before its start and 4e-9 of the left
      // edge's length beyond its end (x = 5 - 5t there): both within 1e-8, so both are met.
      {"a hair outside", {-2e-8, -1, 0}, {-2e-8, 1, 0}, triangle, {{-2e-8, 0, 0}, {-2e-8, -4e-8, 0}}},
      // x = -1e-6 is 1e-7 of the edge lengths away: beyond the slack.
      {"outside", {-1e-6, -1, 0}, {-1e-6, 1, 0}, triangle, {}},
      {"empty polygon", {0, 0, 0}, {1, 0, 0}, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPoint3DList points;
    points.Add(99, 99, 99);  // cleared first
    EXPECT_EQ(IntersectLinePolygon(c.A, c.B, c.Polygon, points, false), !c.Crossings.empty());
    ExpectPoints(points, c.Crossings, 1e-12);
  }
  // With the segment flag the pattern line ends at its points: y = 5 from x = 5 to 20 meets the right
  // edge only.
  TPoint3DList bounded;
  EXPECT_TRUE(IntersectLinePolygon({5, 5, 0}, {20, 5, 0}, cSquare, bounded, true));
  ExpectPoints(bounded, {{10, 5, 0}});
}

TEST_F(ShapeIntersections, TheSnapOfALineAsksTheRowOfTheOtherKind) {
  // Intersection snap along the line y = 3: against a 3D polyline along x = 10, crossed at (10, 3), and
  // against the ellipse about (10, 0) with half axes 6 along y and 4 along x, met where
  // x = 10 +- 4 sqrt(1 - 3^2 / 6^2) = 10 +- 2 sqrt 3.
  TFangContextInfo c;
  c.Fangrectwidth = 8;
  c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
    const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
    return foundation::TPoint{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y))};
  };
  TLine_& line = Line({0, 3, 0}, {20, 3, 0});
  TPolyline_& polyline = Polyline({{10, -10, 0}, {10, 10, 0}, {30, 10, 0}});
  TFangResult r;
  r.EntityList = {&polyline};
  foundation::TPoint at{10, 4};
  EXPECT_TRUE(line.IsIntersection(at, 0, c, r));
  EXPECT_EQ(r.OsModeFlag, osmIntersection);
  EXPECT_NEAR(r.closest_vertex.x, 10, cTol);
  EXPECT_NEAR(r.closest_vertex.y, 3, cTol);
  // The ellipse's row, not the arc's or circle's: a point at 10 + 2 sqrt 3 (about 13.46).
  TEllipse_& ellipse = Ellipse({10, 0, 0}, {0, 6, 0}, 4.0 / 6.0);
  TFangResult e;
  e.EntityList = {&ellipse};
  foundation::TPoint near{13, 3};
  EXPECT_TRUE(line.IsIntersection(near, 0, c, e));
  EXPECT_NEAR(e.closest_vertex.x, 10 + 2 * std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(e.closest_vertex.y, 3, 1e-9);
}
