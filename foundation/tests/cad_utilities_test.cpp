#include "foundation/cad_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace foundation;

namespace {
constexpr double cPi = 3.14159265358979323846;
constexpr double cInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(CadUtilities, ReadsAndWritesBitsByTheirLowestFiveBits) {
  EXPECT_TRUE(GetByteBit(0x80, 7));
  EXPECT_FALSE(GetByteBit(0xFF, 8));
  EXPECT_TRUE(GetByteBit(0x01, 32));
  EXPECT_TRUE(GetIntBit(1, 32));
  EXPECT_TRUE(GetIntBit(static_cast<std::int32_t>(0x80000000U), 31));
  std::uint8_t b = 0;
  SetByteBit(b, 3, true);
  EXPECT_EQ(b, 8);
  SetByteBit(b, 9, true);
  EXPECT_EQ(b, 8);
  SetByteBit(b, 35, false);  // 35 mod 32 = 3
  EXPECT_EQ(b, 0);
  std::int32_t flags = 0;
  SetIntBit(flags, 31, true);
  EXPECT_EQ(flags, std::numeric_limits<std::int32_t>::min());
  SetIntBit(flags, 63, false);
  EXPECT_EQ(flags, 0);
}

TEST(CadUtilities, ComparesPointsWithAnAbsoluteTolerance) {
  EXPECT_TRUE(SamePoint3D({1, 2, 3}, {1, 2, 3}, 0));
  EXPECT_FALSE(SamePoint3D({1, 2, 3}, {1, 2, 3 + 1e-12}, 0));
  EXPECT_TRUE(SamePoint3D({1, 2, 3}, {1.05, 2, 3}, 0.1));
  EXPECT_FALSE(SamePoint3D({1, 2, 3}, {1, 2.2, 3}, 0.1));
}

TEST(NormalizeAngle, ReducesIntoTheClosedTurn) {
  struct Case {
    double angle, expected;
  };
  const Case cases[] = {
      {-cPi / 2, 3 * cPi / 2}, {2 * cPi, 2 * cPi}, {5 * cPi, cPi}, {0.0, 0.0}, {-2 * cPi, 0.0}, {1.0, 1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(NormalizeAngle(c.angle), c.expected, 1e-14) << c.angle;
}

TEST(NormalizeAngle, EndsForInfiniteNaNAndHugeAngles) {
  EXPECT_TRUE(std::isnan(NormalizeAngle(cInf)));
  EXPECT_TRUE(std::isnan(NormalizeAngle(-cInf)));
  EXPECT_TRUE(std::isnan(NormalizeAngle(std::nan(""))));
  // 1e300 and -1e300: whatever the remainder, it lies in the turn and matches fmod's exact one.
  for (double a : {1e300, -1e300, 1e17, -1e17, 1000.5 * 2 * cPi}) {
    const double r = NormalizeAngle(a);
    EXPECT_GE(r, 0.0) << a;
    EXPECT_LE(r, 2 * cPi) << a;
    const double m = std::fmod(a, 2 * cPi);
    EXPECT_NEAR(r, m < 0 ? m + 2 * cPi : m, 1e-9) << a;
  }
  // 1000.5 turns: half a turn left, to within the rounding of 2 pi times 1000.5.
  EXPECT_NEAR(NormalizeAngle(1000.5 * 2 * cPi), cPi, 1e-9);
}

TEST(CadUtilities, MeasuresAnglesAndDirections) {
  EXPECT_DOUBLE_EQ(AngleAtPoint({1, 0, 0}, {0, 1, 0}, {0, 0, 0}), 90.0);
  EXPECT_EQ(AngleAtPoint({0, 0, 0}, {0, 1, 0}, {0, 0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(AngleAtPoint({1, 0, 0}, {-1, 0, 0}, {0, 0, 0}), 180.0);
  struct Case {
    TPoint3D v;
    double degrees;
  };
  const Case cases[] = {
      {{0, -1, 0}, 270}, {{1e-9, 0, 0}, 0}, {{1, 1, 0}, 45}, {{-1, 0, 0}, 180}, {{1, -1e-10, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(GetVectorAngle(c.v), c.degrees, 1e-12) << c.v.x << "," << c.v.y;
  // Right triangle with the hypotenuse 2: the circumradius is 1.
  EXPECT_DOUBLE_EQ(CircleRadiusFrom3Points({-1, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1.0);
  EXPECT_EQ(CircleRadiusFrom3Points({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 0.0);  // angle 0 at C
  // Nearly on the chord: the sagitta h = 1e-6 of the chord 2 gives r = (1 + h^2) / (2h); the
  // law of cosines loses digits this close to 180 degrees, about 1e-4 relative here.
  EXPECT_NEAR(CircleRadiusFrom3Points({0, 0, 0}, {2, 0, 0}, {1, 1e-6, 0}), (1 + 1e-12) / 2e-6, 50.0);
}

TEST(CadUtilities, RotatesInThePlaneKeepingTheCentresZ) {
  const TPoint3D r = RotatePoint2D({0, 0, 1}, {2, 0, 5}, 90);
  EXPECT_NEAR(r.x, 0.0, 1e-14);
  EXPECT_NEAR(r.y, 2.0, 1e-14);
  EXPECT_EQ(r.z, 1.0);
  EXPECT_TRUE(RotatePoint2D({1, 1, 1}, {1 + 1e-11, 1, 1 - 1e-11}, 90) == TPoint3D(1, 1, 1));
  TPoint3D out;
  RotatePoint2D({1, 1, 0}, {2, 1, 0}, out, 180);
  EXPECT_NEAR(out.x, 0.0, 1e-14);
  EXPECT_NEAR(out.y, 1.0, 1e-14);
}

TEST(CadUtilities, TestsPointsAgainstAPointList) {
  const TPointList square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  EXPECT_TRUE(IsPointInPointList({2, 2, 99}, square));
  EXPECT_FALSE(IsPointInPointList({5, 2, 0}, square));
  EXPECT_FALSE(IsPointInPointList({2, -1, 0}, square));
  EXPECT_FALSE(IsPointInPointList({2, 2, 0}, {}));
  const TPointList lShape = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  EXPECT_FALSE(IsPointInPointList({1.5, 1.5, 0}, lShape));
  EXPECT_TRUE(IsPointInPointList({0.5, 1.5, 0}, lShape));
}

TEST(CadUtilities, FindsTheArcOfABulge) {
  struct Case {
    TPoint3D p1, p2;
    double bulge;
    TPoint3D centre;
    double radius;
  };
  const double quarter = std::tan(cPi / 8);
  const Case cases[] = {
      {{0, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, 1},
      {{0, 0, 0}, {2, 0, 0}, -1, {1, 0, 0}, 1},
      {{1, 0, 0}, {0, 1, 0}, quarter, {0, 0, 0}, 1},
      // A quarter arc turning the other way from (0, 1) to (1, 0) has the same centre.
      {{0, 1, 0}, {1, 0, 0}, -quarter, {0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    TPoint3D centre{9, 9, 9};
    double radius = 9;
    BulgeToArcPoint(c.p1, c.p2, centre, radius, c.bulge);
    EXPECT_NEAR(radius, c.radius, 1e-12);
    EXPECT_TRUE(centre.Equals(c.centre, 1e-12F)) << centre.x << "," << centre.y << "," << centre.z;
  }
  TPoint3D centre{9, 9, 9};
  double radius = 9;
  BulgeToArcPoint({0, 0, 0}, {2, 0, 0}, centre, radius, 0.0);
  EXPECT_TRUE(centre == TPoint3D(9, 9, 9));
  EXPECT_EQ(radius, 9.0);
}

TEST(CadUtilities, GivesArcAnglesCounterClockwise) {
  double s = 0;
  double e = 0;
  ArcAnglesFromPoints({0, 0, 0}, {0, -1, 0}, {1, 0, 0}, s, e);
  EXPECT_NEAR(s, 3 * cPi / 2, 1e-14);
  EXPECT_NEAR(e, 2 * cPi, 1e-14);
  ArcAnglesFromPoints({1, 1, 0}, {2, 1, 0}, {1, 2, 0}, s, e);
  EXPECT_NEAR(s, 0.0, 1e-14);
  EXPECT_NEAR(e, cPi / 2, 1e-14);
}

TEST(CadUtilities, GeneratesEllipsePoints) {
  TPointList points;
  GetEllipsePoints({2, 0, 0}, points, 0.5, 0, 2 * cPi);
  ASSERT_EQ(points.size(), 33U);
  EXPECT_NEAR(points[0].x, 2.0, 1e-14);
  EXPECT_NEAR(points[0].y, 0.0, 1e-14);
  EXPECT_NEAR(points[32].x, 2.0, 1e-14);
  // A quarter: parameter pi/2 lies on the minor axis, ratio x length = 1.
  GetEllipsePoints({2, 0, 0}, points, 0.5, 0, cPi / 2);
  ASSERT_EQ(points.size(), 8U);
  EXPECT_NEAR(points[7].x, 0.0, 1e-14);
  EXPECT_NEAR(points[7].y, 1.0, 1e-14);
  // Major axis along +Y: parameter 0 at (0, 3), the minor axis turned to -X.
  GetEllipsePointsAt({10, 10, 0}, {0, 3, 0}, points, 1.0 / 3, 0, cPi / 2);
  EXPECT_NEAR(points[0].x, 10.0, 1e-14);
  EXPECT_NEAR(points[0].y, 13.0, 1e-14);
  EXPECT_NEAR(points.back().x, 9.0, 1e-14);
  EXPECT_NEAR(points.back().y, 10.0, 1e-14);
  GetEllipsePoints({2, 0, 0}, points, 0.5, 1.0, 0.5);
  EXPECT_EQ(points.size(), 4U);
  EXPECT_THROW(GetEllipsePoints({2, 0, 0}, points, 0.5, 0, cInf), EFoundationError);
  EXPECT_THROW(GetEllipsePoints({2, 0, 0}, points, 0.5, 0, 1e12), EFoundationError);
}

TEST(CadUtilities, CombinesOptionalMatricesInOneBuffer) {
  EXPECT_EQ(CombineMatrices(nullptr, nullptr), nullptr);
  const Matrix a = TMatrixUtils::TranslateMatrix({1, 0, 0});
  const Matrix b = TMatrixUtils::ScaleMatrix(2.0);
  EXPECT_EQ(CombineMatrices(&a, nullptr), &a);
  EXPECT_EQ(CombineMatrices(nullptr, &b), &b);
  const Matrix* first = CombineMatrices(&a, &b);
  EXPECT_TRUE(TransformPoint(Origin3D, *first) == TPoint3D(2, 0, 0));  // translate, then scale
  const Matrix* second = CombineMatrices(&b, &a);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(TransformPoint(Origin3D, *first) == TPoint3D(1, 0, 0));
}

TEST(CadUtilities, ListsBoxCornersWithXFastest) {
  const TPointList corners = GetExtentsPoints({{0, 0, 0}, {1, 2, 3}});
  const TPointList expected = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0},
                               {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
  ASSERT_EQ(corners.size(), 8U);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_TRUE(corners[i] == expected[i]) << i;
  TPointList box;
  GetTransformedBoxPoints({1, 2, 3}, {0, 0, 0}, TMatrixUtils::TranslateMatrix({10, 0, 0}), box);
  EXPECT_TRUE(box[7] == TPoint3D(11, 2, 3));
  TCubePoints cube;
  cube.Initialize({0, 0, 0}, {1, 2, 3});
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(cube.GetItem(i) == expected[static_cast<std::size_t>(i)]);
  EXPECT_THROW(cube.GetItem(8), EListError);
  cube.Transform(TMatrixUtils::ScaleMatrix(2.0));
  EXPECT_EQ(cube.MaxZ(), 6.0);
  EXPECT_EQ(cube.MinY(), 0.0);
  TCubePoints huge;
  huge.Initialize({0, 0, 0}, {3e9, 3e9, 3e9});
  EXPECT_EQ(huge.MaxX(), 3e9);
  EXPECT_EQ(huge.MinX(), 0.0);
  huge.Initialize({3e9, 3e9, 3e9}, {4e9, 4e9, 4e9});
  EXPECT_EQ(huge.MinX(), 2147483647.0);  // the starting value caps the minimum
}

TEST(TCubePoints, FitsABoxIntoAParallelView) {
  struct Case {
    TPoint3D max;
    double width, height, scale;
  };
  const Case cases[] = {
      {{10, 5, 0}, 800, 600, 10},  // 100 / dx: 800 < 10*600/5
      {{10, 20, 0}, 800, 600, 100.0 / (20.0 * 800 / 600)},
      {{10, 20, 0}, 600, 800, 5},  // 100 / dy
      {{30, 20, 0}, 600, 800, 100.0 / (30.0 * 800 / 600)},
      {{0, 0, 7}, 800, 600, 1},    // flat in x and y
      {{10, 0, 0}, 800, 600, 10},  // no height span: the width decides
      {{0, 4, 0}, 800, 600, 100.0 / (4.0 * 800 / 600)},
  };
  for (const Case& c : cases) {
    TCubePoints cube;
    cube.Initialize(Origin3D, c.max);
    EXPECT_DOUBLE_EQ(cube.CalculateScaleFromCubePoints(c.width, c.height), c.scale)
        << c.max.x << "," << c.max.y;
    // The same as the largest scale at which both spans fit (min formula).
    if (c.max.x > 0 && c.max.y > 0) {
      const double l = std::max(c.width, c.height);
      EXPECT_NEAR(c.scale, std::min(100 * c.width / (l * c.max.x), 100 * c.height / (l * c.max.y)), 1e-12);
    }
  }
}

TEST(TCubePoints, FitsProjectedCornersIntoAPerspectiveView) {
  TCubePoints cube;
  cube.Initialize({0, 0, 0}, {10, 5, 1});
  int calls = 0;
  const Matrix* seen = nullptr;
  // A projection of 10 pixels per unit: the box spans 100 x 50 pixels.
  const coord_convert project = [&](const TPoint3D& p, const Matrix* ocs) {
    ++calls;
    seen = ocs;
    return TPoint{static_cast<std::int32_t>(p.x * 10), static_cast<std::int32_t>(p.y * 10)};
  };
  const Matrix ocs = IdentityMatrix;
  // sx = 800 / 100 = 8, sy = 600 / 50 = 12: 95 % of 8.
  EXPECT_DOUBLE_EQ(cube.CalculateScaleFromCubePointsPerspective(800, 600, project, ocs), 8 * 0.95);
  EXPECT_EQ(calls, 8);
  EXPECT_EQ(seen, &ocs);
  // A projection that collapses y: sy = Height.
  const coord_convert flat = [](const TPoint3D& p, const Matrix*) {
    return TPoint{static_cast<std::int32_t>(p.x * 100), 0};
  };
  EXPECT_DOUBLE_EQ(cube.CalculateScaleFromCubePointsPerspective(800, 6, flat, ocs), 0.8 * 0.95);
  TCubePoints dot;
  dot.Initialize({1, 1, 0}, {1, 1, 5});
  EXPECT_EQ(dot.CalculateScaleFromCubePointsPerspective(800, 600, project, ocs), 1.0);
}
