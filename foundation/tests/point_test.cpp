/*
 * Checks the 3D and 2D point types: arithmetic, tolerant comparison, angles, feet on lines and
 * segments, rotation and coordinate conversion, and also the rectangle test of TDblRect. The two
 * types share method names but not all their rules, so the differences are tested side by side: 3D
 * equality is tolerant where 2D is almost exact, and angles in space carry no sign. Degenerate
 * input such as a zero vector, coincident line ends or an unknown strategy has a fixed fallback.
 * Values are chosen so that results can be worked out by hand.
 */
#include "foundation/point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/matrix.h"

using namespace foundation;

namespace {
constexpr double cPi = 3.14159265358979323846;
}

TEST(TPoint3D, AddsScalesAndMeasuresComponentWise) {
  const TPoint3D p{1, 2, 3};
  const TPoint3D sum = p.Add(TPoint3D{10, 20, 30});
  // Components are compared one by one because operator== on points is tolerant and could hide a
  // small error.
  EXPECT_EQ(sum.x, 11);
  EXPECT_EQ(sum.y, 22);
  EXPECT_EQ(sum.z, 33);
  const TPoint3D scaled = p.Scale(2.0);
  EXPECT_EQ(scaled.x, 2);
  EXPECT_EQ(scaled.y, 4);
  EXPECT_EQ(scaled.z, 6);
  // Norm is the squared length; VectorLength takes the root.
  EXPECT_EQ(p.Norm(), 14.0);  // 1 + 4 + 9
  EXPECT_DOUBLE_EQ(TPoint3D(3, 4, 12).VectorLength(), 13.0);
  const TPoint3D c = TPoint3D(1, 0, 0).Cross(TPoint3D(0, 1, 0));
  EXPECT_EQ(c.z, 1.0);
  EXPECT_EQ((p / 2.0).z, 1.5);
  EXPECT_EQ((-p).y, -2.0);
}

TEST(TPoint3D, ComparesRelativelyWithAnAbsoluteFloor) {
  // A purely relative test would reject this pair, since any difference is large relative to zero.
  EXPECT_TRUE(TPoint3D(1e-13, 0, 0) == TPoint3D(0, 0, 0));
  // The relative difference is 1e-13 here and passes; the next line has 1e-11 and fails.
  EXPECT_TRUE(TPoint3D(1e6, 0, 0) == TPoint3D(1e6 + 1e-7, 0, 0));
  EXPECT_FALSE(TPoint3D(1e6, 0, 0) == TPoint3D(1e6 + 1e-5, 0, 0));
  EXPECT_TRUE(TPoint3D(1, 2, 3).Equals(TPoint3D(1.05, 2, 3), 0.1F));
  EXPECT_FALSE(TPoint3D(1, 2, 3).Equals(TPoint3D(1.2, 2, 3), 0.1F));
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity minus infinity is NaN, so a test on the difference alone would call equal infinities
  // different.
  EXPECT_TRUE(TPoint3D(inf, 0, 0) == TPoint3D(inf, 0, 0));
  EXPECT_FALSE(TPoint3D(inf, 0, 0) == TPoint3D(-inf, 0, 0));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(TPoint3D(nan, 0, 0) == TPoint3D(nan, 0, 0));
}

TEST(TPoint2D, ComparesPracticallyExactly) {
  // The same pair of values is equal in 3D.
  EXPECT_FALSE(TPoint2D(1e-13, 0) == TPoint2D(0, 0));
  EXPECT_TRUE(TPoint2D(0.5, 0.25) == TPoint2D(0.5, 0.25));
  // 1 + 1e-17 rounds to exactly 1.0 in a double, so both points are identical. 1 + 1e-15 is a
  // different double and exceeds the floor.
  EXPECT_TRUE(TPoint2D(1, 1).Equals(TPoint2D(1, 1 + 1e-17)));  // default floor 1e-16
  EXPECT_FALSE(TPoint2D(1, 1).Equals(TPoint2D(1, 1 + 1e-15)));
  EXPECT_TRUE(TPoint2D(1, 1).Equals(TPoint2D(1.01, 1), 0.1F));
}

TEST(TPoint2D, AddsScalesAndMeasures) {
  const TPoint2D p{3, 4};
  EXPECT_EQ(p.Norm(), 25.0);
  EXPECT_EQ(p.VectorLength(), 5.0);
  EXPECT_EQ(p.Add(TPoint2D(1, 1)).x, 4.0);
  EXPECT_EQ(p.Scale(2).y, 8.0);
  EXPECT_EQ(p.Cross(TPoint2D(1, 0)), -4.0);  // 3*0 - 4*1
  EXPECT_EQ(p.Dot(TPoint2D(1, 1)), 7.0);
}

TEST(TPoint3D, FallsBackOnDegenerateDirections) {
  EXPECT_TRUE(TPoint3D(0, 0, 0).Normalize() == TPoint3D(0, 0, 0));
  // Normalize still scales a vector this short to length 1, while NormalizeOrOrigin treats it as
  // zero.
  EXPECT_EQ(TPoint3D(1e-13, 0, 0).Normalize().x, 1.0);
  EXPECT_EQ(TPoint3D(1e-13, 0, 0).NormalizeOrOrigin().x, 0.0);
  // Without a direction the 3D angle is that of a cosine of 0, a right angle; the 2D angle is 0.
  EXPECT_DOUBLE_EQ(TPoint3D(0, 0, 0).AngleInRad(), cPi / 2);
  EXPECT_EQ(TPoint2D(0, 0).AngleInRad(), 0.0);
  // A point onto a line of coincident ends is its own foot.
  const TPoint3D p{3, 4, 5};
  EXPECT_TRUE(p.PerpendicularToLine(TPoint3D(1, 1, 1), TPoint3D(1, 1, 1)) == p);
  EXPECT_TRUE(TPoint2D(3, 4).PerpendicularToLine(TPoint2D(1, 1), TPoint2D(1, 1)) == TPoint2D(3, 4));
}

TEST(TPoint3D, MeasuresAnglesInSpaceUnsignedAndInThePlaneSigned) {
  // In space the angle to +X has no sign, so +Y and -Y both give 90. In the plane it runs up to
  // 180 and is negative below the x axis.
  EXPECT_DOUBLE_EQ(TPoint3D(0, 5, 0).AngleInDegree(), 90.0);
  EXPECT_DOUBLE_EQ(TPoint3D(0, -5, 0).AngleInDegree(), 90.0);
  EXPECT_DOUBLE_EQ(TPoint2D(0, -5).AngleInDegree(), -90.0);
  EXPECT_DOUBLE_EQ(TPoint2D(-1, 0).AngleInDegree(), 180.0);
}

TEST(TPoint3D, RoundsHalvesToEven) {
  // Both 2.5 and -2.5 go to the even neighbour, where std::round would give 3 and -3.
  const TPoint3D r = TPoint3D(2.5, -2.5, 3.5).Round();
  EXPECT_EQ(r.x, 2.0);
  EXPECT_EQ(r.y, -2.0);
  EXPECT_EQ(r.z, 4.0);
  // Beyond the integer range the value stays as it is.
  EXPECT_EQ(TPoint3D(1e300, 0, 0).Round().x, 1e300);
}

TEST(TPoint3D, FindsFeetAndDistancesOnLinesAndSegments) {
  const TPoint3D l1{0, 0, 0};
  const TPoint3D l2{10, 0, 0};
  EXPECT_TRUE(TPoint3D(4, 3, 0).PerpendicularToLine(l1, l2) == TPoint3D(4, 0, 0));
  EXPECT_DOUBLE_EQ(TPoint3D(4, 3, 0).DistanceToLine(l1, l2), 3.0);
  // Foot beyond L2: nearest end point, 3-4-5 triangle from (13, 4) to (10, 0).
  EXPECT_DOUBLE_EQ(TPoint3D(13, 4, 0).DistanceToLineSegment(l1, l2), 5.0);
  // The infinite line has its foot at (13, 0, 0), so only the height of 4 counts.
  EXPECT_DOUBLE_EQ(TPoint3D(13, 4, 0).DistanceToLine(l1, l2), 4.0);
  EXPECT_TRUE(TPoint3D(13, 4, 0).ClosestPointOnLineSegment(l1, l2) == l2);
  EXPECT_TRUE(TPoint3D(4, 3, 0).ClosestPointOnLineSegment(l1, l2) == TPoint3D(4, 0, 0));
  EXPECT_TRUE(TPoint3D(-1, 3, 0).ClosestPointOnLineSegment(l1, l2) == l1);
  // The end points belong to the segment.
  EXPECT_TRUE(l1.IsOnLineSegment(l1, l2));
  EXPECT_TRUE(l2.IsOnLineSegment(l1, l2));
  EXPECT_TRUE(TPoint3D(5, 0, 0).IsOnLineSegment(l1, l2));
  // Two conditions are tested apart: (11, 0, 0) is on the line but past the end, and (5, 1, 0) is
  // between the ends but off the line.
  EXPECT_FALSE(TPoint3D(11, 0, 0).IsOnLineSegment(l1, l2));
  EXPECT_FALSE(TPoint3D(5, 1, 0).IsOnLineSegment(l1, l2));
  EXPECT_TRUE(TPoint2D(5, 0).IsOnLineSegment(TPoint2D(0, 0), TPoint2D(10, 0)));
  EXPECT_FALSE(TPoint2D(-2, 0).IsOnLineSegment(TPoint2D(0, 0), TPoint2D(10, 0)));
  EXPECT_DOUBLE_EQ(TPoint2D(13, 4).DistanceToLineSegment(TPoint2D(0, 0), TPoint2D(10, 0)), 5.0);
  EXPECT_TRUE(TPoint2D(13, 4).ClosestPointOnLineSegment(TPoint2D(0, 0), TPoint2D(10, 0)) == TPoint2D(10, 0));
}

TEST(TPoint3D, RotatesCounterClockwiseLookingAgainstTheAxis) {
  // (2, 1, 7) about the axis (0, 0, 1) through (1, 1, 0) by 90 degrees: the arm (1, 0) turns to (0, 1).
  const TPoint3D r = TPoint3D(2, 1, 7).Rotate(TPoint3D(1, 1, 0), TPoint3D(0, 0, 5), 90.0);
  EXPECT_NEAR(r.x, 1.0, 1e-15);
  EXPECT_NEAR(r.y, 2.0, 1e-15);
  EXPECT_NEAR(r.z, 7.0, 1e-15);
  // About +X by 90: y turns into z.
  const TPoint3D q = TPoint3D(0, 1, 0).Rotate(Origin3D, AxisX3D, 90.0);
  EXPECT_NEAR(q.y, 0.0, 1e-15);
  EXPECT_NEAR(q.z, 1.0, 1e-15);
  const TPoint2D p = TPoint2D(2, 1).Rotate(TPoint2D(1, 1), 90.0);
  EXPECT_NEAR(p.x, 1.0, 1e-15);
  EXPECT_NEAR(p.y, 2.0, 1e-15);
  // The arguments are distance and angle in degrees. The step is taken in the x/y plane, so z is
  // carried over exactly.
  const TPoint3D polar = TPoint3D(1, 1, 3).NewPointPolar(2.0, 90.0);
  EXPECT_NEAR(polar.x, 1.0, 1e-15);
  EXPECT_NEAR(polar.y, 3.0, 1e-15);
  EXPECT_EQ(polar.z, 3.0);
}

TEST(TPoint3D, ConvertsBetweenWorldAndObjectCoordinates) {
  const TPoint3D p{1, 2, 3};
  EXPECT_TRUE(p.FromWcsToOcs(TPoint3D(0, 0, 1)) == p);
  EXPECT_TRUE(p.FromOcsToWcs(TPoint3D(0, 0, 1)) == p);
  // Normal (0, 0, -1): Ax = (0,1,0) x N = (-1, 0, 0), Ay = N x Ax = (0, 1, 0): (x, y, z) -> (-x, y, -z).
  EXPECT_TRUE(p.FromWcsToOcs(TPoint3D(0, 0, -1)) == TPoint3D(-1, 2, -3));
  // Normal (1, 0, 0): Ax = (0,0,1) x N = (0, 1, 0), Ay = N x Ax = (0, 0, 1): (x, y, z) -> (y, z, x).
  EXPECT_TRUE(p.FromWcsToOcs(TPoint3D(1, 0, 0)) == TPoint3D(2, 3, 1));
  // The second normal lies close to -Z, where its cross product with (0, 0, 1) is only about 0.011
  // long and a poor base for an axis. The last one is parallel to (0, 1, 0), whose cross product
  // with it is zero.
  const TPoint3D normals[] = {{1, 1, 1}, {0.01, 0.005, -1}, {-3, 0.2, 0.5}, {0, 1, 0}};
  for (const TPoint3D& n : normals) {
    // The normal must have unit length in both directions. A round trip works for any orthonormal
    // frame, so the exact cases above are what fix the choice of axes.
    const TPoint3D back = p.FromWcsToOcs(n.Normalize()).FromOcsToWcs(n.Normalize());
    EXPECT_TRUE(back.Equals(p, 1e-6F)) << n.x << " " << n.y << " " << n.z;
  }
}

TEST(TPoint2D, ConvertsTo3DAndBackByStrategy) {
  const TPoint3D p{1, 2, 3};
  struct Case {
    TConversionStategy2D3D strategy;
    TPoint2D flat;
    TPoint3D lifted;  // of (7, 8)
  };
  // The remaining two coordinates keep their order, and lifting puts 0 in the ignored place. The
  // value 7 matches none of the three strategies and must give the origin both ways.
  const Case cases[] = {
      {TConversionStategy2D3D::csIgnoreX, {2, 3}, {0, 7, 8}},
      {TConversionStategy2D3D::csIgnoreY, {1, 3}, {7, 0, 8}},
      {TConversionStategy2D3D::csIgnoreZ, {1, 2}, {7, 8, 0}},
      {static_cast<TConversionStategy2D3D>(7), {0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(TPoint2D::FromPoint3D(p, c.strategy) == c.flat);
    EXPECT_TRUE(TPoint2D(7, 8).ToPoint3D(c.strategy) == c.lifted);
  }
  // Distance in the y/z plane of (1, 2, 3) and (9, 5, 7): sqrt(3^2 + 4^2).
  EXPECT_DOUBLE_EQ(p.Distance2D(TPoint3D(9, 5, 7), TConversionStategy2D3D::csIgnoreX), 5.0);
}

TEST(TDblRect, ContainsPointsOnItsEdgesButNothingWhenInverted) {
  // The order is left, top, right, bottom, with y growing upwards, so top is the larger number.
  const TDblRect r{0, 10, 20, 0};
  EXPECT_TRUE(r.IsPoint2DinRect({0, 5}));
  EXPECT_TRUE(r.IsPoint2DinRect({20, 10}));
  EXPECT_TRUE(r.IsPoint2DinRect({10, 0}));
  EXPECT_FALSE(r.IsPoint2DinRect({21, 5}));
  // Inverted rectangles are not put in order: left beyond right here, and top below bottom on the
  // next line, contain nothing. The parentheses keep the commas inside the braces from splitting
  // the macro argument.
  EXPECT_FALSE((TDblRect{20, 10, 0, 0}).IsPoint2DinRect({10, 5}));
  EXPECT_FALSE((TDblRect{0, 0, 20, 10}).IsPoint2DinRect({10, 5}));
}
