#include "foundation/polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/convex_hull.h"

using namespace foundation;

namespace {
const TPolygon cUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const TPolygon cUnitSquareClockwise{{0, 1}, {1, 1}, {1, 0}, {0, 0}};
// L-shape = [0,2]x[0,1] (area 2, centroid (1, 0.5)) plus [0,1]x[1,2] (area 1, centroid (0.5, 1.5)).
const TPolygon cLShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
constexpr double cInf = std::numeric_limits<double>::infinity();

TPolygon Reversed(const TPolygon& p) {
  TPolygon r;
  for (int i = p.Count() - 1; i >= 0; --i) r.Add(p[i]);
  return r;
}
}  // namespace

TEST(TGerade, EvaluatesItsLineEquation) {
  TGerade line;
  EXPECT_EQ(line.Value(3, 4), 0.0);
  line.SetKonstanten(1, 2, -3);
  EXPECT_EQ(line.Value(3, 4), 8.0);  // 3 + 8 - 3
  EXPECT_EQ(line.Value(TPoint2D{1, 1}), 0.0);
  line.Clear();
  EXPECT_EQ(line.A(), 0.0);
  EXPECT_EQ(line.C(), 0.0);
}

TEST(TPolygon, IntegratesTheUnitSquare) {
  EXPECT_DOUBLE_EQ(cUnitSquare.Flaeche(), 1.0);
  EXPECT_TRUE(cUnitSquare.Schwerpunkt() == TPoint2D(0.5, 0.5));
  EXPECT_DOUBLE_EQ(cUnitSquare.Ix({0, 0}), 1.0 / 3);
  EXPECT_DOUBLE_EQ(cUnitSquare.Iy({0, 0}), 1.0 / 3);
  EXPECT_DOUBLE_EQ(cUnitSquare.Ixy({0, 0}), 1.0 / 4);
  // About the centroid: b*h^3/12 = 1/12, and the product moment vanishes.
  EXPECT_DOUBLE_EQ(cUnitSquare.Ix({0.5, 0.5}), 1.0 / 12);
  EXPECT_NEAR(cUnitSquare.Ixy({0.5, 0.5}), 0.0, 1e-16);
  const TMomentValues m = cUnitSquare.AllMomentValues({0, 0});
  EXPECT_DOUBLE_EQ(m.INTx0y0, 1.0);
  EXPECT_DOUBLE_EQ(m.INTx1y0, 0.5);
  EXPECT_DOUBLE_EQ(m.INTx0y1, 0.5);
  EXPECT_DOUBLE_EQ(m.INTx2y0, 1.0 / 3);
  EXPECT_DOUBLE_EQ(m.INTx0y2, 1.0 / 3);
  EXPECT_DOUBLE_EQ(m.INTx1y1, 1.0 / 4);
  EXPECT_DOUBLE_EQ(m.INTx3y0, 1.0 / 4);
  EXPECT_DOUBLE_EQ(m.INTx0y3, 1.0 / 4);
  EXPECT_DOUBLE_EQ(m.INTx2y1, 1.0 / 6);  // (1/3)(1/2)
  EXPECT_DOUBLE_EQ(m.INTx1y2, 1.0 / 6);
  EXPECT_TRUE(m.SchwerPunkt == TPoint2D(0.5, 0.5));
  // Relative to (1, 1): ∬(x - 1) dA = -1/2, the centroid stays absolute.
  const TMomentValues shifted = cUnitSquare.AllMomentValues({1, 1});
  EXPECT_DOUBLE_EQ(shifted.INTx1y0, -0.5);
  EXPECT_TRUE(shifted.SchwerPunkt == TPoint2D(0.5, 0.5));
}

TEST(TPolygon, IntegratesAnLShapeInBothOrientations) {
  for (const TPolygon& p : {cLShape, Reversed(cLShape)}) {
    const double sign = p.Flaeche() > 0 ? 1.0 : -1.0;
    EXPECT_DOUBLE_EQ(std::fabs(p.Flaeche()), 3.0);
    const TPoint2D c = p.Schwerpunkt();
    EXPECT_DOUBLE_EQ(c.x, 2.5 / 3);                // (2*1 + 1*0.5) / 3
    EXPECT_DOUBLE_EQ(c.y, 2.5 / 3);                // (2*0.5 + 1*1.5) / 3
    EXPECT_DOUBLE_EQ(p.Ix({0, 0}), sign * 3.0);    // 2*(1/3) + 1*(8-1)/3
    EXPECT_DOUBLE_EQ(p.Iy({0, 0}), sign * 3.0);    // (8/3)*1 + (1/3)*1
    EXPECT_DOUBLE_EQ(p.Ixy({0, 0}), sign * 1.75);  // 2*0.5 + 0.5*1.5
    const TMomentValues m = p.AllMomentValues({0, 0});
    EXPECT_DOUBLE_EQ(m.INTx0y0, sign * 3.0);
    EXPECT_DOUBLE_EQ(m.INTx1y1, sign * 1.75);
    EXPECT_DOUBLE_EQ(m.SchwerPunkt.x, 2.5 / 3);
  }
}

TEST(TPolygon, FindsTheCentroidOfAClockwisePolygon) {
  EXPECT_DOUBLE_EQ(cUnitSquareClockwise.Flaeche(), -1.0);
  EXPECT_TRUE(cUnitSquareClockwise.Schwerpunkt() == TPoint2D(0.5, 0.5));
  EXPECT_TRUE(cUnitSquareClockwise.AllMomentValues({0, 0}).SchwerPunkt == TPoint2D(0.5, 0.5));
}

TEST(TPolygon, GivesZeroForPolygonsWithoutArea) {
  const TPolygon empty;
  EXPECT_EQ(empty.Flaeche(), 0.0);
  EXPECT_TRUE(empty.Schwerpunkt() == Origin2D);
  EXPECT_EQ(empty.Ix({1, 1}), 0.0);
  EXPECT_EQ(empty.Ixy({1, 1}), 0.0);
  EXPECT_TRUE(empty.AllMomentValues({1, 1}).SchwerPunkt == Origin2D);
  EXPECT_EQ(empty.IsPointInPolygon({0, 0}), TPointInPolygonRelationship::piOutside);
  const TPolygon flat{{0, 0}, {1, 1}, {2, 2}};
  EXPECT_EQ(flat.Flaeche(), 0.0);
  EXPECT_TRUE(flat.Schwerpunkt() == Origin2D);
  EXPECT_TRUE(flat.AllMomentValues({0, 0}).SchwerPunkt == Origin2D);
  const TPolygon single{{3, 4}};
  EXPECT_TRUE(single.Schwerpunkt() == Origin2D);
  TPolygon target{{9, 9}};
  TGerade line;
  line.SetKonstanten(1, 0, -0.5);
  empty.CutAboveLine(line, target);
  EXPECT_EQ(target.Count(), 0);
}

TEST(TPolygon, ClipsAgainstALine) {
  TGerade line;
  line.SetKonstanten(1, 0, -0.5);  // keeps x <= 0.5
  TPolygon half;
  cUnitSquare.CutAboveLine(line, half);
  const TPolygon expected{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}};
  ASSERT_EQ(half.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(half[i] == expected[i]) << i;
  EXPECT_DOUBLE_EQ(half.Flaeche(), 0.5);
  EXPECT_EQ(cUnitSquare.Count(), 4);

  TPolygon closed = cUnitSquare;
  closed.Add(0, 0);
  closed.CutAboveLine(line);
  ASSERT_EQ(closed.Count(), 5);
  EXPECT_TRUE(closed[4] == closed[0]);
  EXPECT_DOUBLE_EQ(closed.Flaeche(), 0.5);

  // A corner exactly on the line belongs to the result and makes no crossing point.
  TGerade diagonal;
  diagonal.SetKonstanten(1, 1, -1);  // x + y <= 1
  TPolygon triangle;
  cUnitSquare.CutAboveLine(diagonal, triangle);
  ASSERT_EQ(triangle.Count(), 3);
  EXPECT_DOUBLE_EQ(triangle.Flaeche(), 0.5);
}

TEST(TPolygon, ClipsToARectangle) {
  const TPolygon big{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  TPolygon inside;
  big.CutOutsideRect(TDblRect{1, 2, 3, 1}, inside);
  EXPECT_DOUBLE_EQ(inside.Flaeche(), 2.0);  // [1,3] x [1,2]
  EXPECT_TRUE(inside.Schwerpunkt().Equals({2, 1.5}, 1e-12F));
  TPolygon outside = cUnitSquare;
  outside.CutOutsideRect(TDblRect{5, 7, 6, 6});
  EXPECT_EQ(outside.Count(), 0);
  TPolygon unbounded;
  big.CutOutsideRect(TDblRect{-cInf, cInf, cInf, -cInf}, unbounded);
  EXPECT_DOUBLE_EQ(unbounded.Flaeche(), 16.0);
}

TEST(TPolygon, TellsWhereAPointLies) {
  struct Case {
    TPoint2D p;
    TPointInPolygonRelationship expected;
  };
  using R = TPointInPolygonRelationship;
  const Case cases[] = {
      {{0.5, 0.5}, R::piInside}, {{0, 0}, R::piOnEdge},       {{1, 1}, R::piOnEdge},
      {{0.5, 0}, R::piOnEdge},   {{1, 0.3}, R::piOnEdge},     {{1.5, 0.5}, R::piOutside},
      {{-1, 1}, R::piOutside},   {{0.5, 1.01}, R::piOutside},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cUnitSquare.IsPointInPolygon(c.p), c.expected) << c.p.x << "," << c.p.y;
    EXPECT_EQ(cUnitSquareClockwise.IsPointInPolygon(c.p), c.expected) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(cLShape.IsPointInPolygon({1.5, 1.5}), R::piOutside);
  EXPECT_EQ(cLShape.IsPointInPolygon({0.5, 1.5}), R::piInside);
}

TEST(TPolygon, SortsRotatesAndChecksIndexes) {
  TPolygon p{{3, 0}, {1, 5}, {2, -1}};
  p.SortByVector({1, 0});
  EXPECT_EQ(p[0].x, 1.0);
  EXPECT_EQ(p[2].x, 3.0);
  p.Rotate({0, 0}, 90);
  EXPECT_NEAR(p[2].x, 0.0, 1e-15);
  EXPECT_NEAR(p[2].y, 3.0, 1e-15);
  EXPECT_THROW(p[3], EListError);
  EXPECT_THROW(p.Delete(-1), EListError);
  EXPECT_THROW(p.Insert(4, {}), EListError);
}

TEST(ConvexHull2D, DropsOrKeepsCollinearPoints) {
  const TPointList2D points = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}};
  TPointList2D hull;
  ConvexHull2D(points, false, hull);
  const TPointList2D expected = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_EQ(hull.size(), expected.size());
  for (std::size_t i = 0; i < std::min(hull.size(), expected.size()); ++i)
    EXPECT_TRUE(hull[i] == expected[i]) << i;
  ConvexHull2D(points, true, hull);
  const TPointList2D expectedKept = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_EQ(hull.size(), expectedKept.size());
  for (std::size_t i = 0; i < std::min(hull.size(), expectedKept.size()); ++i) {
    EXPECT_TRUE(hull[i] == expectedKept[i]) << i;
  }
}

TEST(ConvexHull2D, HandlesDegenerateSets) {
  TPointList2D hull{{9, 9}};
  ConvexHull2D({}, false, hull);
  EXPECT_TRUE(hull.empty());
  ConvexHull2D({{1, 1}, {1, 1}, {1, 1 + 1e-13}}, false, hull);
  ASSERT_EQ(hull.size(), 1U);
  EXPECT_TRUE(hull[0] == TPoint2D(1, 1));  // the first of the equal points
  ConvexHull2D({{2, 0}, {0, 0}}, false, hull);
  ASSERT_EQ(hull.size(), 2U);
  EXPECT_TRUE(hull[0] == TPoint2D(0, 0));
  // All on one line: the two ends, or every point once in ascending order (not there and back).
  const TPointList2D line = {{3, 3}, {0, 0}, {1, 1}, {2, 2}};
  ConvexHull2D(line, false, hull);
  ASSERT_EQ(hull.size(), 2U);
  EXPECT_TRUE(hull[1] == TPoint2D(3, 3));
  ConvexHull2D(line, true, hull);
  ASSERT_EQ(hull.size(), 4U);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(hull[static_cast<std::size_t>(i)] == TPoint2D(i, i)) << i;
  // NaN coordinates must not upset the ordering.
  ConvexHull2D({{0, 0}, {std::nan(""), 1}, {1, 0}, {0, 1}}, false, hull);
  EXPECT_LE(hull.size(), 4U);
}
