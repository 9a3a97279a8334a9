#include "foundation/vertex_list.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace foundation;

namespace {
constexpr double cPi = 3.14159265358979323846;

TVertexList MakeList(std::initializer_list<std::pair<TPoint3D, double>> vertices) {
  TVertexList list;
  for (const auto& [p, bulge] : vertices) EXPECT_TRUE(list.AddPoint(p, bulge));
  return list;
}
}  // namespace

TEST(TVertexList, ExpandsAHalfCircleBulge) {
  // Bulge 1 from (0,0) to (2,0): centre (1,0), radius 1, counter-clockwise below the chord;
  // Round(pi / 2pi x 32) = 16 arc points after the start vertex.
  const TVertexList list = MakeList({{{0, 0, 0}, 1.0}, {{2, 0, 0}, 0.0}});
  const TPointList points = list.GetPolylinePoints(0, 32);
  ASSERT_EQ(points.size(), 17U);
  EXPECT_TRUE(points[0] == TPoint3D(0, 0, 0));
  EXPECT_TRUE(points[1].Equals({0, 0, 0}, 1e-12F));  // the arc repeats its start vertex
  EXPECT_TRUE(points[16].Equals({2, 0, 0}, 1e-12F));
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].Distance({1, 0, 0}), 1.0, 1e-12);
    EXPECT_LE(points[i].y, 1e-12);
  }
  // The middle of the arc passes near (1, -1): points 8 and 9 straddle angle 3pi/2.
  EXPECT_NEAR(points[8].Middle(points[9]).x, 1.0, 1e-12);
}

TEST(TVertexList, ExpandsANegativeBulgeClockwiseFromStartToEnd) {
  const TVertexList list = MakeList({{{0, 0, 0}, -1.0}, {{2, 0, 0}, 0.0}});
  const TPointList points = list.GetPolylinePoints(0, 32);
  ASSERT_EQ(points.size(), 17U);
  EXPECT_TRUE(points[1].Equals({0, 0, 0}, 1e-12F));
  EXPECT_TRUE(points[16].Equals({2, 0, 0}, 1e-12F));
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GE(points[i].y, -1e-12);
  // Running from start to end: x grows along the upper half.
  for (std::size_t i = 2; i < points.size(); ++i) EXPECT_GT(points[i].x, points[i - 1].x);
}

TEST(TVertexList, ClosesAndRaisesShortArcsToFourPoints) {
  const TVertexList square = MakeList({{{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{1, 1, 0}, 0}, {{0, 1, 0}, 0}});
  const TPointList closed = square.GetPolylinePoints(1, 32);
  ASSERT_EQ(closed.size(), 5U);
  EXPECT_TRUE(closed[4] == closed[0]);
  EXPECT_EQ(square.GetPolylinePoints(0, 32).size(), 4U);
  // Quarter circle from (1,0) to (0,1): Round(0.25 x 8) = 2, raised to 4 arc points.
  const TVertexList quarter = MakeList({{{1, 0, 0}, std::tan(cPi / 8)}, {{0, 1, 0}, 0}});
  const TPointList arc = quarter.GetPolylinePoints(0, 8);
  ASSERT_EQ(arc.size(), 5U);
  for (std::size_t i = 1; i < arc.size(); ++i) EXPECT_NEAR(arc[i].VectorLength(), 1.0, 1e-12);
  EXPECT_TRUE(arc[4].Equals({0, 1, 0}, 1e-12F));
  // A bulge on the last vertex of a closed polyline bends the closing segment.
  const TVertexList lens = MakeList({{{0, 0, 0}, 0}, {{2, 0, 0}, 1.0}});
  const TPointList lensPoints = lens.GetPolylinePoints(1, 32);
  ASSERT_EQ(lensPoints.size(), 2U + 16U);
  EXPECT_TRUE(lensPoints.back().Equals({0, 0, 0}, 1e-12F));
  EXPECT_NEAR(lensPoints[9].y, 1.0, 0.02);  // the arc from (2,0) back to (0,0) runs above
  EXPECT_THROW(TVertexList().GetPolylinePoints(1, 32), EListError);
}

TEST(TVertexList, HandlesSplineFrameControlPoints) {
  TVertexList list = MakeList({{{0, 0, 0}, 0}, {{1, 0, 0}, 1e-13}, {{2, 0, 0}, 0}, {{3, 0, 0}, 0}});
  list.Items(2).SetFlag70(TTKVertex::cSplineFrameFlag);
  EXPECT_EQ(list.GetPolylinePoints(std::uint8_t{0}, true, 32).size(), 4U);
  // Without frame points vertex 2 drops out; the tiny bulge of vertex 1 is an arc here but
  // vertex 2, being a frame point, contributes nothing at all.
  const TPointList noFrame = list.GetPolylinePoints(std::uint8_t{0}, false, 32);
  ASSERT_EQ(noFrame.size(), 3U);
  EXPECT_TRUE(noFrame[2] == TPoint3D(3, 0, 0));
  // The exact zero test: a bulge of 1e-13 on vertex 0 is an arc (4 points), straight in the
  // tolerant overload.
  TVertexList tiny = MakeList({{{0, 0, 0}, 1e-13}, {{2, 0, 0}, 0}});
  EXPECT_EQ(tiny.GetPolylinePoints(std::uint8_t{0}, false, 32).size(), 5U);
  EXPECT_EQ(tiny.GetPolylinePoints(0, 32).size(), 2U);
  // A frame first vertex is skipped at the start and at the closing.
  tiny.Items(0).SetFlag70(TTKVertex::cSplineFrameFlag);
  EXPECT_EQ(tiny.GetPolylinePoints(std::uint8_t{1}, false, 32).size(), 4U);
  EXPECT_EQ(tiny.GetPolylinePoints(std::uint8_t{1}, true, 32).size(), 6U);
}

TEST(TVertexList, CreatesCopiesAndTransformsVertices) {
  EXPECT_TRUE(TTKVertex().Extrusion() == TPoint3D(0, 0, 0));
  TVertexList list;
  TTKVertex& v = list.NewItem();
  EXPECT_TRUE(v.Extrusion() == TPoint3D(0, 0, 1));
  v.SetP({1, 0, 0});
  v.SetBulge(0.5);
  v.Sethandle("1F");
  v.SetFlag73(7);
  list.Rotate(90);
  EXPECT_NEAR(list.Items(0).X(), 0.0, 1e-15);
  EXPECT_NEAR(list.Items(0).Y(), 1.0, 1e-15);
  list.Move({1, 1, 1});
  EXPECT_TRUE(list.ToPointList()[0].Equals({1, 2, 1}, 1e-12F));
  EXPECT_EQ(list.ToBulgeList(), TBulgeList{0.5});

  TVertexList copy;
  copy.AddPoint({5, 5, 5}, 0);
  copy.Assign(&list);
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.Items(0).handle(), "1F");
  EXPECT_EQ(copy.Items(0).Flag73(), 7);
  EXPECT_NE(&copy.Items(0), &list.Items(0));
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Count(), 0);

  auto inserted = std::make_unique<TTKVertex>();
  inserted->SetP({9, 9, 9});
  list.Insert(0, std::move(inserted));
  EXPECT_EQ(list.Items(0).Z(), 9.0);
  EXPECT_THROW(list.Insert(3, std::make_unique<TTKVertex>()), EListError);
  EXPECT_THROW(list.Items(2), EListError);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.Delete(1), EListError);
  list.SetID(4);
  EXPECT_EQ(list.ID(), 4);
  EXPECT_EQ(list.ParentID(), 0);

  TVertexList ocs = MakeList({{{1, 2, 3}, 0}});
  ocs.FromWcsToOcs({0, 0, -1});
  EXPECT_TRUE(ocs.Items(0).P() == TPoint3D(-1, 2, -3));
  ocs.FromOcsToWcs({0, 0, -1});
  EXPECT_TRUE(ocs.Items(0).P().Equals({1, 2, 3}, 1e-6F));
}
