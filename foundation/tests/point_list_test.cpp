/*
 * Exercises the 3D and 2D point lists, the generators in TPointUtils and the free polygon and
 * point-list routines. The list tests run a sequence of edits on one object and check the state
 * after a step, so later expectations depend on the earlier calls. Separate tests fix the byte
 * layout written by SaveToStream and what remains in a list after LoadFromSream throws. Empty
 * input gets its own checks throughout, because the fallbacks differ: origin, zero, infinity,
 * false or an exception.
 */
#include "foundation/point_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/matrix.h"

using namespace foundation;

namespace {
constexpr double cPi = 3.14159265358979323846;
constexpr double cInf = std::numeric_limits<double>::infinity();

TPoint3DList MakeList(std::initializer_list<TPoint3D> points) {
  TPoint3DList list;
  for (const TPoint3D& p : points) list.Add(p);
  return list;
}

// Rebuilds a double from eight bytes, lowest first, with shifts, so the check does not depend on
// the byte order of the host. The caller must make sure that eight bytes follow the offset.
double DoubleAt(const TPointStreamBytes& bytes, std::size_t offset) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(bytes[offset + i]) << (8 * i);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}
}  // namespace

TEST(TPoint3DList, FindsTheLastEqualPoint) {
  // The last point differs from (1, 1, 1) by 1e-13, which the tolerant comparison accepts. Index 4
  // is therefore found instead of the exact match at index 1.
  TPoint3DList list = MakeList({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {1, 1, 1 + 1e-13}});
  EXPECT_EQ(list.IndexOf({1, 1, 1}), 4);
  EXPECT_TRUE(list.Contains({1, 1, 1}));
  EXPECT_EQ(list.IndexOf({9, 9, 9}), -1);
  EXPECT_FALSE(list.Contains({9, 9, 9}));
}

TEST(TPoint3DList, KeepsItsIndexRules) {
  TPoint3DList list = MakeList({{1, 0, 0}, {2, 0, 0}});
  // Reading past the end yields the origin, while a negative index throws.
  EXPECT_TRUE(list.GetItem(2) == Origin3D);
  EXPECT_THROW(list.GetItem(-1), EListError);
  // Insert accepts an index up to Count, where it appends. Beyond that it returns false and leaves
  // the list alone; a negative index throws.
  EXPECT_FALSE(list.Insert(3, {9, 9, 9}));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Insert(2, {3, 0, 0}));
  EXPECT_TRUE(list.Last() == TPoint3D(3, 0, 0));
  EXPECT_TRUE(list.Insert(0, {0, 0, 0}));
  EXPECT_TRUE(list.First() == Origin3D);
  EXPECT_THROW(list.Insert(-1, {0, 0, 0}), EListError);
  // The list holds four points here, so 4 is just past the end. Delete and SetItem throw there,
  // unlike GetItem.
  EXPECT_THROW(list.Delete(4), EListError);
  EXPECT_THROW(list.SetItem(4, {}), EListError);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 3);
  // The arguments are start and count: two points from index 2 would need four, but only three are
  // left.
  EXPECT_THROW(list.ToPointList(2, 2), EListError);
  EXPECT_EQ(list.ToPointList(1, 2).size(), 2U);
  // A capacity below Count cuts points off the end.
  list.SetCapacity(1);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.SetCapacity(-1), EListError);
  TPoint3DList empty;
  EXPECT_TRUE(empty.First() == Origin3D);
  EXPECT_TRUE(empty.Last() == Origin3D);
  EXPECT_TRUE(empty.GetCenter() == Origin3D);
}

TEST(TPoint3DList, ReportsExtremaWithTheirEmptyFallbacks) {
  TPoint3DList empty;
  EXPECT_EQ(empty.MaxX(), 0.0);
  EXPECT_EQ(empty.MinZ(), 0.0);
  double minX, minY, minZ, maxX, maxY, maxZ;
  EXPECT_FALSE(empty.GetBoundingCube(minX, minY, minZ, maxX, maxY, maxZ));
  // The outputs are written even when the result is false. The inverted infinities are the natural
  // start values of a minimum and maximum search.
  EXPECT_EQ(minX, cInf);
  EXPECT_EQ(maxZ, -cInf);
  EXPECT_EQ(empty.MaxDistance(), 0.0);

  TPoint3DList list = MakeList({{1, 5, -1}, {4, 5, 2}, {-2, 7, 0}});
  EXPECT_TRUE(list.GetBoundingCube(minX, minY, minZ, maxX, maxY, maxZ));
  EXPECT_EQ(minX, -2.0);
  EXPECT_EQ(maxY, 7.0);
  // The argument of MinX and MaxX selects points by y: only (1, 5, -1) and (4, 5, 2) lie at y = 5.
  // For MaxY it selects by x. With no matching point MinX returns infinity, not the 0 of an empty
  // list.
  EXPECT_EQ(list.MinX(5.0), 1.0);
  EXPECT_EQ(list.MaxX(5.0), 4.0);
  EXPECT_EQ(list.MinX(6.0), cInf);
  EXPECT_EQ(list.MaxY(-2.0), 7.0);
  // Farthest pair (4, 5, 2) - (-2, 7, 0): sqrt(36 + 4 + 4).
  EXPECT_DOUBLE_EQ(list.MaxDistance(), std::sqrt(44.0));
}

TEST(TPoint3DList, MovesScalesAndGrowsAllPoints) {
  TPoint3DList list = MakeList({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  // The argument is a distance, not a factor. The centre is (1, 1, 0), and moving a corner
  // outwards by sqrt(2) along the diagonal adds 1 on each of the two axes.
  list.GrowFromCenter(std::sqrt(2.0));  // each corner one unit further out on x and y
  EXPECT_TRUE(list.GetItem(0).Equals({-1, -1, 0}, 1e-12F));
  EXPECT_TRUE(list.GetItem(2).Equals({3, 3, 0}, 1e-12F));
  list.Move(1, 1, 1);
  EXPECT_TRUE(list.GetItem(0) == TPoint3D(0, 0, 1));
  // Scaling is about the origin: the corner (3, 3, 0) was moved to (4, 4, 1) and now becomes (8,
  // 8, 2).
  list.Scale(2);
  EXPECT_TRUE(list.GetItem(2) == TPoint3D(8, 8, 2));
  list.SetZ(5);
  EXPECT_EQ(list.MaxZ(), 5.0);
  const Matrix m = TMatrixUtils::TranslateMatrix({1, 2, 3});
  list.Transform(m);
  EXPECT_TRUE(list.GetItem(0) == TPoint3D(1, 2, 8));
  list.Untransform(m);
  EXPECT_TRUE(list.GetItem(0) == TPoint3D(0, 0, 5));
  list.UpdateAll([](const TPoint3D& p) { return p.NegX(); });
  EXPECT_TRUE(list.GetItem(2) == TPoint3D(-8, 8, 5));
}

TEST(TPoint3DList, SortsCounterClockwiseAroundACentre) {
  TPoint3DList list = MakeList({{1, 0, 0}, {0, 1, 0}, {2, 1, 0}, {1, 2, 0}});
  // Seen from (1, 1) the points lie at 270, 180, 0 and 90 degrees. The order starts at +X and runs
  // through a full turn, so (1, 0) comes last; with signed angles its -90 would put it first.
  list.SortByAngle({1, 1, 0});
  const TPoint3D expected[] = {{2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {1, 0, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(list.GetItem(i) == expected[i]) << i;
  // The key is the projection on the vector, ascending, so (0, -1, 0) puts the largest y first.
  // The two points at y = 1 tie, and their order is not checked.
  list.SortByVector({0, -1, 0});
  EXPECT_EQ(list.GetItem(0).y, 2.0);
  EXPECT_EQ(list.GetItem(3).y, 0.0);
  // NaN keys must not break the sort.
  TPoint3DList odd = MakeList({{std::nan(""), 0, 0}, {3, 0, 0}, {1, 0, 0}, {std::nan(""), 1, 0}, {2, 0, 0}});
  odd.SortByVector({1, 0, 0});
  EXPECT_EQ(odd.GetItem(0).x, 1.0);
  EXPECT_EQ(odd.GetItem(2).x, 3.0);
}

TEST(TPoint3DList, WritesTheLittleEndianStreamFormat) {
  TPoint3DList list = MakeList({{1, 2, 3}, {-4, 5.5, 0}});
  TPointStreamBytes stream(100, 0xAB);  // earlier content is discarded
  // The layout is a four-byte count followed by x, y and z of each point as doubles multiplied by
  // the factor. Offset 12 is thus y of the first point, 28 is x of the second and 44 its z.
  list.SaveToStream(stream, 1000.0);
  // This has to stop the test on failure, because the reads below index into the buffer.
  ASSERT_EQ(stream.size(), 52U);  // 4 + 2 x 24
  EXPECT_EQ(stream[0], 2);
  EXPECT_EQ(stream[1], 0);
  EXPECT_EQ(DoubleAt(stream, 4), 1000.0);
  EXPECT_EQ(DoubleAt(stream, 12), 2000.0);
  EXPECT_EQ(DoubleAt(stream, 28), -4000.0);
  EXPECT_EQ(DoubleAt(stream, 44), 0.0);
  // 1000.0 is 0x408F400000000000: its bytes run from the lowest.
  EXPECT_EQ(stream[4 + 6], 0x8F);
  EXPECT_EQ(stream[4 + 7], 0x40);

  TPoint3DList loaded;
  // The point added here must vanish, since loading replaces the content.
  loaded.Add(7, 7, 7);
  loaded.LoadFromSream(stream);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_TRUE(loaded.GetItem(1) == TPoint3D(-4000, 5500, 0));
}

TEST(TPoint3DList, RejectsDamagedStreamsWithoutTrustingTheCount) {
  TPoint3DList two = MakeList({{1, 2, 3}, {4, 5, 6}});
  TPointStreamBytes stream;
  two.SaveToStream(stream, 1.0);
  // The header promises three points but the bytes hold two. Loading throws and still keeps the
  // points read so far, so a caller that catches the exception finds a partly filled list.
  TPointStreamBytes announcesThree = stream;
  announcesThree[0] = 3;
  TPoint3DList loaded;
  EXPECT_THROW(loaded.LoadFromSream(announcesThree), EPointStreamError);
  EXPECT_EQ(loaded.Count(), 2);  // the complete points before the damage

  // Of the 52 bytes 47 remain: the count, one full point and 19 of the 24 bytes of the second.
  TPointStreamBytes cutMidPoint(stream.begin(), stream.end() - 5);
  EXPECT_THROW(loaded.LoadFromSream(cutMidPoint), EPointStreamError);
  EXPECT_EQ(loaded.Count(), 1);

  // These bytes are -1 as a signed 32-bit count. The list is emptied although loading fails.
  const TPointStreamBytes negative = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_THROW(loaded.LoadFromSream(negative), EPointStreamError);
  EXPECT_EQ(loaded.Count(), 0);
  // The count is 2147483647 with three bytes behind it. The expected error is EPointStreamError,
  // so a failed allocation for that many points must not come first.
  const TPointStreamBytes huge = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
  EXPECT_THROW(loaded.LoadFromSream(huge), EPointStreamError);
  const TPointStreamBytes tooShort = {1, 0};
  EXPECT_THROW(loaded.LoadFromSream(tooShort), EPointStreamError);
  const TPointStreamBytes emptyList = {0, 0, 0, 0};
  loaded.LoadFromSream(emptyList);
  EXPECT_EQ(loaded.Count(), 0);
}

TEST(TPoint2DList, MeasuresSignedAreaAndCentroidInBothOrientations) {
  TPoint2DList square;
  // Counter-clockwise order gives a positive area. Reversing flips the sign but must leave the
  // centroid where it is.
  square.FromPointList2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_DOUBLE_EQ(square.Area(), 1.0);
  EXPECT_TRUE(square.IsPositiveArrangement());
  EXPECT_TRUE(square.CenterOfGravity() == TPoint2D(0.5, 0.5));
  square.Reverse();
  EXPECT_DOUBLE_EQ(square.Area(), -1.0);
  EXPECT_FALSE(square.IsPositiveArrangement());
  EXPECT_TRUE(square.CenterOfGravity() == TPoint2D(0.5, 0.5));
  // Triangle (0,0), (6,0), (0,3): area 9, centroid at the mean of the corners (2, 1).
  TPoint2DList tri;
  // Repeating the first point adds an edge of length zero, which contributes nothing to area or
  // centroid.
  tri.FromPointList2D({{0, 0}, {6, 0}, {0, 3}, {0, 0}});  // explicitly closed
  EXPECT_DOUBLE_EQ(tri.Area(), 9.0);
  EXPECT_TRUE(tri.CenterOfGravity().Equals({2, 1}, 1e-12F));
  TPoint2DList line;
  // Collinear points enclose no area, and an area-weighted centroid would divide by zero; the
  // origin is returned instead.
  line.FromPointList2D({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_TRUE(line.CenterOfGravity() == Origin2D);
  EXPECT_TRUE(TPoint2DList().CenterOfGravity() == Origin2D);
  EXPECT_EQ(TPoint2DList().Area(), 0.0);
}

TEST(TPoint2DList, CopiesAndConvertsPoints) {
  TPoint2DList list;
  list.FromPointList({{1, 2, 3}, {4, 5, 6}}, TConversionStategy2D3D::csIgnoreY);
  EXPECT_TRUE(list.GetItem(1) == TPoint2D(4, 6));
  EXPECT_TRUE(list.GetItem(2) == Origin2D);
  EXPECT_THROW(list.GetItem(-1), EListError);
  EXPECT_TRUE(list.Contains({4, 6.05}, 0.1));
  EXPECT_FALSE(list.Contains({4, 6.05}, 0.0));
  TPoint2DList copy;
  copy.Add(9, 9);
  // Assign replaces the earlier point (9, 9), and a null source empties the list.
  copy.Assign(&list);
  EXPECT_EQ(copy.Count(), 2);
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Count(), 0);
  // Lifting with another strategy than the one used for flattening does not restore the point: (1,
  // 2, 3) became (1, 3) and now turns into (1, 3, 0).
  const TPointList lifted = list.ToPointList(TConversionStategy2D3D::csIgnoreZ);
  EXPECT_TRUE(lifted[0] == TPoint3D(1, 3, 0));
  EXPECT_EQ(list.ToPointList2D(1, 1).size(), 1U);
  EXPECT_THROW(list.ToPointList2D(1, 2), EListError);
}

TEST(TPointUtils, GeneratesArcsWithTheRoundedPointCount) {
  struct Case {
    double start, end;
    bool clockwise;
    std::size_t count;
    double firstAngle, lastAngle;
  };
  // The count is the rounded share of the 32 segments plus one: three quarters of a turn give 24 +
  // 1 = 25. Clockwise from 0 the start is raised to a full turn, so that the angle can fall to cPi
  // / 2. On the full turn the first and last points coincide.
  const Case cases[] = {
      {0, cPi / 2, false, 9, 0, cPi / 2},         // 32/4 segments + 1
      {0, 2 * cPi, false, 32, 0, 2 * cPi},        // full turn: aSegments points
      {0, cPi / 2, true, 25, 2 * cPi, cPi / 2},   // three-quarter arc clockwise
      {cPi / 2, 0, false, 25, cPi / 2, 2 * cPi},  // end raised by a full turn
      {0, 1e-9, false, 2, 0, 1e-9},               // never fewer than 2
  };
  for (const Case& c : cases) {
    const TPointList points =
        TPointUtils::GetArcPoints(TPoint3D{1, 2, 3}, 2.0, c.start, c.end, 32, c.clockwise);
    ASSERT_EQ(points.size(), c.count) << c.start << " " << c.end;
    EXPECT_NEAR(points.front().x, 1 + 2 * std::cos(c.firstAngle), 1e-12);
    EXPECT_NEAR(points.front().y, 2 + 2 * std::sin(c.firstAngle), 1e-12);
    EXPECT_NEAR(points.back().x, 1 + 2 * std::cos(c.lastAngle), 1e-12);
    EXPECT_NEAR(points.back().y, 2 + 2 * std::sin(c.lastAngle), 1e-12);
    EXPECT_EQ(points.back().z, 3.0);
  }
  // A NaN angle or an enormous one gives no usable point count, so both must throw.
  EXPECT_THROW(TPointUtils::GetArcPoints(1.0, 0, std::nan(""), 32, false), EFoundationError);
  EXPECT_THROW(TPointUtils::GetArcPoints(1.0, 0, 1e12, 32, false), EFoundationError);
}

TEST(TPointUtils, GeneratesCirclesPolygonsAndSquares) {
  const TPointList circle = TPointUtils::GetCirclePoints(2.0, 4);
  // The circle is closed: four segments give five points, the last repeating the first. The
  // polygon and square below are left open.
  ASSERT_EQ(circle.size(), 5U);
  EXPECT_TRUE(circle[4].Equals(circle[0], 1e-12F));
  EXPECT_NEAR(circle[1].y, 2.0, 1e-15);
  TPoint2DList target;
  target.Add(5, 5);
  // This overload fills an existing list and discards what it held, hence 8 + 1 points and not 10.
  TPointUtils::GetCirclePoints(target, TPoint2D{1, 1}, 1.0, 8);
  EXPECT_EQ(target.Count(), 9);
  EXPECT_TRUE(target.First() == TPoint2D(2, 1));
  EXPECT_THROW(TPointUtils::GetCirclePoints(1.0, 0), EFoundationError);
  // The second argument is a diameter, so the corners lie 2 from the origin; the third is the
  // angle of the first corner.
  const TPointList hexagon = TPointUtils::GetRegularPolygon(6, 4.0, cPi / 2);
  ASSERT_EQ(hexagon.size(), 6U);
  EXPECT_NEAR(hexagon[0].y, 2.0, 1e-15);
  EXPECT_NEAR(hexagon[3].y, -2.0, 1e-15);
  EXPECT_THROW(TPointUtils::GetRegularPolygon(0, 4.0, 0), EFoundationError);
  const TPointList square = TPointUtils::GetSquarePoints({10, 20, 5}, 4);
  ASSERT_EQ(square.size(), 4U);
  EXPECT_TRUE(square[0] == TPoint3D(8, 18, 5));
  EXPECT_TRUE(square[2] == TPoint3D(12, 22, 5));
}

TEST(PointInPolygonSign, TellsInsideOutsideAndBorder) {
  const TPointList2D square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Positive means inside, negative outside, and the size is the distance to the nearest edge.
  EXPECT_DOUBLE_EQ(SignedDistanceToPolygon(square, {0.5, 0.5}), 0.5);
  EXPECT_DOUBLE_EQ(SignedDistanceToPolygon(square, {2, 0.5}), -1.0);
  EXPECT_EQ(SignedDistanceToPolygon(square, {1, 0.5}), 0.0);
  EXPECT_NEAR(SignedDistanceToPolygon(square, {0.5, 0.9}), 0.1, 1e-15);  // nearest edge y = 1
  struct Case {
    TPoint2D p;
    int sign;
  };
  // The points (1.5, 1) and (-1, 0) lie outside but level with a horizontal edge, where a
  // horizontal ray runs through two corners and crossings are easily miscounted.
  const Case cases[] = {
      {{0.5, 0.5}, 1},   {{0.5, 0}, 0},    {{0.5, 1}, 0},  {{0, 0.3}, 0}, {{1, 1}, 0},
      {{-0.5, 0.5}, -1}, {{0.5, 1.5}, -1}, {{1.5, 1}, -1}, {{-1, 0}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PointInPolygonSign(square, c.p, 0.0), c.sign) << c.p.x << "," << c.p.y;
  // The clockwise order changes nothing.
  const TPointList2D clockwise = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(PointInPolygonSign(clockwise, c.p, 0.0), c.sign);
  // A border tolerance reaches points just off the edge.
  EXPECT_EQ(PointInPolygonSign(square, {1.05, 0.5}, 0.1), 0);
  EXPECT_EQ(PointInPolygonSign({}, {0, 0}, 0.0), -1);
  EXPECT_EQ(SignedDistanceToPolygon({}, {0, 0}), -cInf);
}

TEST(PointListRoutines, CentreMoveRotateAndExtents) {
  TPointList list = {{0, 0, 0}, {4, 0, 0}, {4, 2, 6}};
  // The centre is the mean of the points, not the middle of their extents, which would be (2, 1,
  // 3).
  EXPECT_TRUE(GetPointListCenter(list) == TPoint3D(8.0 / 3, 2.0 / 3, 2));
  EXPECT_TRUE(GetPointListCenter({}) == Origin3D);
  MovePointList(list, 1, 1, 1);
  EXPECT_TRUE(list[0] == TPoint3D(1, 1, 1));
  double minX, minY, maxX, maxY;
  GetPointListExtents(list, minX, minY, maxX, maxY);
  EXPECT_EQ(minX, 1.0);
  EXPECT_EQ(maxY, 3.0);
  // Empty input gives zeros here, whereas GetBoundingCube of an empty list leaves infinities.
  GetPointListExtents({}, minX, minY, maxX, maxY);
  EXPECT_EQ(minX, 0.0);
  EXPECT_EQ(maxX, 0.0);
  // The angle is in degrees, and the turned points come back as a new list.
  const TPointList turned = RotatePointList({{1, 0, 0}}, Origin3D, AxisZ3D, 90);
  EXPECT_NEAR(turned[0].x, 0.0, 1e-15);
  EXPECT_NEAR(turned[0].y, 1.0, 1e-15);
}
