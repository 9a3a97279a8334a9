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
  EXPECT_EQ(sum.x, 11);
  EXPECT_EQ(sum.y, 22);
  EXPECT_EQ(sum.z, 33);
  const TPoint3D scaled = p.Scale(2.0);
  EXPECT_EQ(scaled.x, 2);
  EXPECT_EQ(scaled.y, 4);
  EXPECT_EQ(scaled.z, 6);
  EXPECT_EQ(p.Norm(), 14.0);  // 1 + 4 + 9
  EXPECT_DOUBLE_EQ(TPoint3D(3, 4, 12).VectorLength(), 13.0);
  const TPoint3D c = TPoint3D(1, 0, 0).Cross(TPoint3D(0, 1, 0));
  EXPECT_EQ(c.z, 1.0);
  EXPECT_EQ((p / 2.0).z, 1.5);
  EXPECT_EQ((-p).y, -2.0);
}

TEST(TPoint3D, ComparesRelativelyWithAnAbsoluteFloor) {
  EXPECT_TRUE(TPoint3D(1e-13, 0, 0) == TPoint3D(0, 0, 0));
  EXPECT_TRUE(TPoint3D(1e6, 0, 0) == TPoint3D(1e6 + 1e-7, 0, 0));
  EXPECT_FALSE(TPoint3D(1e6, 0, 0) == TPoint3D(1e6 + 1e-5, 0, 0));
  EXPECT_TRUE(TPoint3D(1, 2, 3).Equals(TPoint3D(1.05, 2, 3), 0.1F));
  EXPECT_FALSE(TPoint3D(1, 2, 3).Equals(TPoint3D(1.2, 2, 3), 0.1F));
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(TPoint3D(inf, 0, 0) == TPoint3D(inf, 0, 0));
  EXPECT_FALSE(TPoint3D(inf, 0, 0) == TPoint3D(-inf, 0, 0));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(TPoint3D(nan, 0, 0) == TPoint3D(nan, 0, 0));
}

TEST(TPoint2D, ComparesPracticallyExactly) {
  EXPECT_FALSE(TPoint2D(1e-13, 0) == TPoint2D(0, 0));
  EXPECT_TRUE(TPoint2D(0.5, 0.25) == TPoint2D(0.5, 0.25));
  EXPECT_TRUE(TPoint2D(1, 1).Equals(TPoint2D(1, 1 + 1e-17)));   // default floor 1e-16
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
