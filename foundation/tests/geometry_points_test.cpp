/*
 * Exercises lists of 2D points whose coordinates each carry their own length unit. The fixture
 * fixes the global unit to millimetres, because calls without a unit answer in it, and most tests
 * then build a small square or triangle and check results converted to an explicit unit. Covered
 * are extrema, hit tests, insertion, rotation and bulk edits. Several tests change one list step
 * by step, so their later expectations depend on the earlier calls.
 */
#include "foundation/geometry_points.h"

#include <gtest/gtest.h>

using namespace foundation;

namespace {

// Millimetres as the global length unit for the test, restored afterwards.
class GeometryPointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old unit has to be read before it is overwritten, since TearDown puts it back for tests
    // that run later in the same process.
    FSaved = TLengthValue::GetGlobalUnit();
    TLengthValue::SetGlobalUnit(lu_mm);
  }
  void TearDown() override { TLengthValue::SetGlobalUnit(FSaved); }

  static void MakeSquare(TGeometryPoints2D<>& aList) {
    aList.New(0, 0, lu_mm);
    aList.New(10, 0, lu_mm);
    aList.New(10, 10, lu_mm);
    aList.New(0, 10, lu_mm);
  }

 private:
  TLengthUnit FSaved = lu_mm;
};

void ExpectPoint(const TGeometryPoint2D& p, double x, double y) {
  EXPECT_NEAR(p.X().GetValueIn(lu_mm), x, 1e-9);
  EXPECT_NEAR(p.Y().GetValueIn(lu_mm), y, 1e-9);
}

}  // namespace

TEST_F(GeometryPointsTest, ReadsCoordinatesInTheGlobalOrAGivenUnit) {
  TGeometryPoints2D<> list;
  EXPECT_EQ(list.New(1, 2, lu_m), 0);
  const TPoint2D global = list.Items(0).AsPoint2D();
  EXPECT_DOUBLE_EQ(global.x, 1000.0);
  EXPECT_DOUBLE_EQ(global.y, 2000.0);
  const TPoint2D metres = list.Items(0).AsPoint2D(lu_m);
  EXPECT_DOUBLE_EQ(metres.x, 1.0);
  EXPECT_DOUBLE_EQ(metres.y, 2.0);
  EXPECT_EQ(list.Items(0).AsPoint3D(lu_m, 7).z, 7.0);
  // Moving in centimetres stores centimetres: 100 cm + 5 cm.
  list.Items(0).Move(5, 0, lu_cm);
  EXPECT_EQ(list.Items(0).X().InternalUnit(), lu_cm);
  // Value() answers in the global unit although centimetres are stored: 105 cm reads as 1050.
  EXPECT_DOUBLE_EQ(list.Items(0).X().Value(), 1050.0);
  EXPECT_THROW(list.Items(1), EListError);
}

TEST_F(GeometryPointsTest, FindsExtremaAndTheSmallestValueAboveALimit) {
  TGeometryPoints2D<> list;
  // An empty list gives zeros for its extrema and midpoint instead of failing.
  EXPECT_EQ(list.GetMaxX(lu_mm), 0.0);
  EXPECT_EQ(list.GetMaxX(), 0.0);
  const TDblRect none = list.GetExtrema(lu_mm);
  EXPECT_EQ(none.Left, 0.0);
  EXPECT_EQ(none.Top, 0.0);
  EXPECT_TRUE(list.MidPoint(lu_mm) == Origin2D);
  // With no candidate the limit itself comes back, so a result equal to the limit means that
  // nothing lies above it.
  EXPECT_EQ(list.GetMinX(lu_mm, 3.0), 3.0);
  for (double x : {0.0, 0.0, 5.0, 7.0}) list.New(x, x + 1, lu_mm);
  // The limit is exclusive: both zeros are skipped and 5 is the smallest x left.
  EXPECT_EQ(list.GetMinX(lu_mm, 0.0), 5.0);
  EXPECT_EQ(list.GetMinY(lu_mm, 1.0), 6.0);
  EXPECT_EQ(list.GetMinX(lu_mm, 7.0), 7.0);  // none above 7
  EXPECT_DOUBLE_EQ(list.GetMaxX(lu_cm), 0.7);
  EXPECT_EQ(list.GetMinY(), 1.0);
  const TDblRect r = list.GetExtrema(lu_mm);
  EXPECT_EQ(r.Left, 0.0);
  EXPECT_EQ(r.Right, 7.0);
  // Top is the larger y and Bottom the smaller, so the y axis points up.
  EXPECT_EQ(r.Top, 8.0);
  EXPECT_EQ(r.Bottom, 1.0);
  EXPECT_TRUE(list.MidPoint(lu_mm) == TPoint2D(3.5, 4.5));
  TGeometryPoints2D<> allZero;
  for (int i = 0; i < 3; ++i) allZero.New(0, 0, lu_mm);
  EXPECT_EQ(allZero.GetMinX(lu_mm, 0.0), 0.0);
}

TEST_F(GeometryPointsTest, ComparesExtremaAcrossUnits) {
  TGeometryPoints2D<> list;
  list.New(1, 0, lu_m);    // 1000 mm
  list.New(50, 0, lu_cm);  // 500 mm
  list.New(2000, 0, lu_mm);
  // Comparing the bare numbers 1, 50 and 2000 would pick the 1 m point as the minimum; after
  // conversion it is the 50 cm one.
  EXPECT_DOUBLE_EQ(list.GetMaxX(), 2000.0);
  EXPECT_DOUBLE_EQ(list.GetMinX(), 500.0);
  EXPECT_DOUBLE_EQ(list.GetMin_X().GetValueIn(lu_m), 0.5);
}

TEST_F(GeometryPointsTest, TellsPointsInsideAndOnTheOutline) {
  TGeometryPoints2D<> square;
  MakeSquare(square);
  EXPECT_TRUE(square.PointInPolygon({5, 5}));
  EXPECT_FALSE(square.PointInPolygon({15, 5}));
  TGeometryPoints2D<> triangle;
  triangle.New(0, 0, lu_mm);
  triangle.New(4, 0, lu_mm);
  triangle.New(0, 4, lu_mm);
  EXPECT_TRUE(triangle.PointAtPolygon({0, 2}));  // on the closing edge
  EXPECT_TRUE(triangle.PointAtPolygon({4, 0}));  // a corner
  // On the slanted edge, where x + y = 4; (1, 1) below adds up to 2 and lies inside, which does
  // not count as on the outline.
  EXPECT_TRUE(triangle.PointAtPolygon({2, 2}));
  EXPECT_FALSE(triangle.PointAtPolygon({1, 1}));
  TGeometryPoints2D<> single;
  single.New(1, 1, lu_mm);
  // One point forms no edge, so even its own position is not on an outline.
  EXPECT_FALSE(single.PointAtPolygon({1, 1}));
  EXPECT_NE(square.GetPointAt(10, 10), nullptr);
  // The result points at the list's own element, not at a copy.
  EXPECT_EQ(square.GetPointAt(10, 10), &square.Items(2));
  EXPECT_EQ(square.GetPointAt(10, 11), nullptr);
}

TEST_F(GeometryPointsTest, InsertsIntoTheNearestEdge) {
  TGeometryPoints2D<> square;
  MakeSquare(square);
  // (5, -1) is 1 mm from the edge between points 0 and 1, so the new point goes between them, at
  // index 1.
  TGeometryPoint2D* p = square.InsertPoint({5, -1, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(&square.Items(1), p);
  ExpectPoint(square.Items(1), 5, -1);
  // Nearest to the closing edge x = 0: appended at the end.
  TGeometryPoints2D<> other;
  MakeSquare(other);
  other.InsertPoint({-1, 5, 0});
  EXPECT_EQ(other.Count(), 5);
  ExpectPoint(other.Items(4), -1, 5);
  TGeometryPoints2D<> empty;
  // An empty list has no edge to insert into and yields null, whereas a single point simply gets
  // the new one appended.
  EXPECT_EQ(empty.InsertPoint({1, 1, 0}), nullptr);
  TGeometryPoints2D<> single;
  single.New(1, 1, lu_mm);
  single.InsertPoint({3, 3, 0});
  ExpectPoint(single.Items(1), 3, 3);
}

TEST_F(GeometryPointsTest, RotatesAboutTheCentreIntoNewMillimetrePoints) {
  TGeometryPoints2D<> square;
  MakeSquare(square);
  // The address is kept to show that a rotation by 0 leaves the stored point object in place.
  const TGeometryPoint2D* before = &square.Items(0);
  square.RotateAroundCenter(0);
  EXPECT_EQ(&square.Items(0), before);
  // 90 degrees about (5, 5): (0,0) -> (10,0), (10,0) -> (10,10), ...
  square.RotateAroundCenter(90);
  ExpectPoint(square.Items(0), 10, 0);
  ExpectPoint(square.Items(1), 10, 10);
  ExpectPoint(square.Items(2), 0, 10);
  ExpectPoint(square.Items(3), 0, 0);
  EXPECT_EQ(square.Items(0).X().InternalUnit(), lu_mm);
  // About the middle of the extents of a triangle (0,0), (4,0), (0,2): centre (2, 1).
  TGeometryPoints2D<> triangle;
  triangle.New(0, 0, lu_cm);
  triangle.New(0.4, 0, lu_cm);
  triangle.New(0, 0.2, lu_cm);
  // Half a turn about (2, 1) maps (x, y) to (4 - x, 2 - y). The centre comes from the extents; the
  // average of the corners, (4/3, 2/3), would give other results.
  triangle.RotateAroundMidPoint(180);
  ExpectPoint(triangle.Items(0), 4, 2);
  ExpectPoint(triangle.Items(2), 4, 0);
}

TEST_F(GeometryPointsTest, MovesScalesAndReplacesCoordinates) {
  TGeometryPoints2D<> square;
  MakeSquare(square);
  // Replaces each x equal to 10 by 20: points 1 and 2 change, points 0 and 3 keep x = 0.
  square.SetSpecificX(10, 20, lu_mm);
  ExpectPoint(square.Items(1), 20, 0);
  ExpectPoint(square.Items(2), 20, 10);
  ExpectPoint(square.Items(3), 0, 10);
  // The match is made across units, and the replaced coordinate takes on the unit of the call.
  square.SetSpecificY(1, 3, lu_cm);  // y = 10 mm = 1 cm
  EXPECT_EQ(square.Items(2).Y().InternalUnit(), lu_cm);
  ExpectPoint(square.Items(2), 20, 30);
  square.MovePoints(1, 1, lu_mm);
  ExpectPoint(square.Items(0), 1, 1);
  // Scales the offsets from (1, 1): point 2 at (21, 31) becomes 1 + 20 * 2 = 41 and 1 + 30 * 3 =
  // 91.
  square.ScalePoints(2, 3, {1, 1, 0}, lu_mm);
  ExpectPoint(square.Items(1), 41, 1);
  ExpectPoint(square.Items(2), 41, 91);
  // The offset (40, 0) of point 1 turns counterclockwise into (0, 40), giving (1, 41).
  square.RotatePoints(90, {1, 1, 0}, lu_mm);
  ExpectPoint(square.Items(1), 1, 41);

  TGeometryPoints2D<> copy;
  copy.New(9, 9, lu_mm);
  // Assign drops the point already there and makes its own copies, so the count is 4 and the
  // addresses differ.
  copy.Assign(square);
  ASSERT_EQ(copy.Count(), 4);
  EXPECT_NE(&copy.Items(0), &square.Items(0));
  ExpectPoint(copy.Items(1), 1, 41);
  // Copy, by contrast, appends one point to what the list holds.
  copy.Copy(square.Items(2));
  EXPECT_EQ(copy.Count(), 5);
  // Replaces all five points and reads only x and y; the z values 3 and 6 are lost.
  copy.FromPointList({{1, 2, 3}, {4, 5, 6}}, lu_cm);
  ASSERT_EQ(copy.Count(), 2);
  ExpectPoint(copy.Items(1), 40, 50);
  // The points hold no z, so the caller supplies one, 7, for the whole list.
  const TPointList asList = copy.AsPointList(lu_cm, 7);
  EXPECT_TRUE(asList[0] == TPoint3D(1, 2, 7));
  EXPECT_TRUE(copy.AsPointList2D(lu_m)[1].Equals({0.04, 0.05}, 1e-12F));
}
