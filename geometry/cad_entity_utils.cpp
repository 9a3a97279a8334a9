/*
 * Answers hit tests by cutting a body's wire into straight segments, projecting both ends of each
 * to pixels and testing the result against the rectangle. CylinderWire and DiskWire produce the
 * segments one at a time for a TWireTest, which keeps the running answer and returns false once it
 * is settled; the producer must then stop. The public cylinder and disk tests choose inside or
 * touch, run the producer and read Result(). The torus makes its own segments but uses the same
 * tester. Inside and touch follow different edge rules, so they are not interchangeable.
 */
#include "geometry/cad_entity_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace geometry {

using foundation::Matrix;
using foundation::TPoint3D;

namespace {

constexpr double cPi = 3.14159265358979323846;

// Visits segments until aVisit answers false; true when every segment was visited.
using TSegmentVisitor = std::function<bool(const TPoint3D&, const TPoint3D&)>;

// Takes opposite corners in any order: (10, 2) and (4, 8) become x 4 to 10 and y 2 to 8.
struct TPixelRect {
  std::int64_t minX, minY, maxX, maxY;
  TPixelRect(const TPoint& a, const TPoint& b)
      : minX(std::min(a.X, b.X)),
        minY(std::min(a.Y, b.Y)),
        maxX(std::max(a.X, b.X)),
        maxY(std::max(a.Y, b.Y)) {}
};

// The platform's point-in-rectangle rule: right and bottom edges excluded.
bool PtInRect(const TPoint& aP, const TPoint& aTopLeft, const TPoint& aBottomRight) {
  // Between 0 and 10, x = 9 is in and x = 10 is out, so a rectangle of zero width or height holds
  // nothing.
  return aTopLeft.X <= aP.X && aP.X < aBottomRight.X && aTopLeft.Y <= aP.Y && aP.Y < aBottomRight.Y;
}

// A wire test: each segment projected, then tested; inside stops at the first segment outside,
// touch at the first touching one.
class TWireTest {
 public:
  TWireTest(const TPoint& aRectP1, const TPoint& aRectP2, const coord_convert& aMapfn, const Matrix& aMatrix,
            bool aInside)
      : FRectP1(aRectP1), FRectP2(aRectP2), FMapfn(aMapfn), FMatrix(aMatrix), FInside(aInside) {}

  // False once the answer is settled.
  bool operator()(const TPoint3D& a, const TPoint3D& b) {
    const TPoint p = FMapfn(a, &FMatrix), q = FMapfn(b, &FMatrix);
    if (FInside) {
      FSettled = !TCADEntityUtils::IsLineInRect(p, q, FRectP1, FRectP2);
    } else {
      FSettled = TCADEntityUtils::IsTouchRect_Line(p, q, FRectP1, FRectP2);
    }
    return !FSettled;
  }
  // Inside: no segment outside; touch: some segment touched.
  bool Result() const { return FInside ? !FSettled : FSettled; }

 private:
  TPoint FRectP1, FRectP2;
  // Held by reference, so the caller's conversion must outlive the test; the public functions keep
  // the test as a local.
  const coord_convert& FMapfn;
  Matrix FMatrix;  // the conversion gets a pointer to this copy
  bool FInside;
  // Overwritten by each segment, which is why a producer has to stop at the first false: another
  // call could undo a settled answer. It stays false when there are no segments.
  bool FSettled = false;
};

// The angle runs from +y towards +x: 0 degrees gives (0, r) and 90 degrees gives (r, 0).
TPoint3D Polar(double r, double sinA, double cosA, double z) {
  return {r * sinA, r * cosA, z};
}

void CylinderWire(double baseRadius, double topRadius, double aHeight, int aSlices, int aStacks,
                  TWireTest& aTest) {
  if (aSlices < 1 || aStacks < 1) return;
  std::vector<double> sinA(static_cast<std::size_t>(aSlices) + 1),
      cosA(static_cast<std::size_t>(aSlices) + 1);
  for (int i = 0; i < aSlices; ++i) {
    sinA[static_cast<std::size_t>(i)] = std::sin(2 * cPi * i / aSlices);
    cosA[static_cast<std::size_t>(i)] = std::cos(2 * cPi * i / aSlices);
  }
  // The extra last entry copies the first, so the ring closes on exactly the same point instead of
  // one that differs by rounding, and index aSlices is valid below.
  sinA.back() = sinA[0];
  cosA.back() = cosA[0];
  const auto z = [&](int j) { return j * aHeight / aStacks; };
  const auto r = [&](int j) {
    return baseRadius - static_cast<double>(j) / aStacks * (baseRadius - topRadius);
  };
  const auto at = [&](int j, int i) {
    return Polar(r(j), sinA[static_cast<std::size_t>(i)], cosA[static_cast<std::size_t>(i)], z(j));
  };
  // With one stack this loop does nothing and only the generators remain. The inside test loses
  // nothing without the end rings: it looks at end points alone, and the generators begin and end
  // on those rings.
  for (int j = 1; j < aStacks; ++j) {
    for (int i = 1; i <= aSlices; ++i) {
      if (!aTest(at(j, i - 1), at(j, i))) return;
    }
  }
  for (int i = 0; i < aSlices; ++i) {
    for (int j = 1; j <= aStacks; ++j) {
      if (!aTest(at(j - 1, i), at(j, i))) return;
    }
  }
}

void DiskWire(double innerRadius, double outerRadius, double startAngle, double sweepAngle, int aSlices,
              int loops, TWireTest& aTest) {
  // The negated comparison also catches NaN, for which every ordered comparison is false.
  if (!(sweepAngle >= -360.0) || sweepAngle > 360.0) sweepAngle = 360.0;
  const bool partial = std::fabs(sweepAngle) != 360.0;
  if (aSlices < 1) return;
  // A negative sweep is walked forwards from its far end: start 90 and sweep -30 run from 60 to
  // 90.
  const double start = (sweepAngle < 0 ? startAngle + sweepAngle : startAngle) * cPi / 180.0;
  std::vector<double> sinA(static_cast<std::size_t>(aSlices) + 1),
      cosA(static_cast<std::size_t>(aSlices) + 1);
  for (int i = 0; i <= aSlices; ++i) {
    const double a = start + std::fabs(sweepAngle) * cPi / 180.0 * i / aSlices;
    sinA[static_cast<std::size_t>(i)] = std::sin(a);
    cosA[static_cast<std::size_t>(i)] = std::cos(a);
  }
  if (!partial) {
    sinA.back() = sinA[0];
    cosA.back() = cosA[0];
  }
  const auto at = [&](double r, int i) {
    return Polar(r, sinA[static_cast<std::size_t>(i)], cosA[static_cast<std::size_t>(i)], 0.0);
  };
  const auto ring = [&](double r) {
    for (int i = 1; i <= aSlices; ++i) {
      if (!aTest(at(r, i - 1), at(r, i))) return false;
    }
    return true;
  };
  // Spokes between equal radii would have no length, so one ring is enough. This comes before the
  // check of loops, which therefore does not matter for a plain circle.
  if (outerRadius == innerRadius) {
    ring(innerRadius);
    return;
  }
  if (loops < 1) return;
  const auto r = [&](int l) {
    return outerRadius - static_cast<double>(l) / loops * (outerRadius - innerRadius);
  };
  for (int l = 0; l <= loops; ++l) {
    if (!ring(r(l))) return;
  }
  // A partial disk has a spoke on both of its straight edges, hence one more than slices; on a
  // full disk that spoke would repeat the first.
  for (int i = 0; i < (partial ? aSlices + 1 : aSlices); ++i) {
    for (int l = 1; l <= loops; ++l) {
      if (!aTest(at(r(l - 1), i), at(r(l), i))) return;
    }
  }
}

}  // namespace

bool TCADEntityUtils::IsPointInRect(const foundation::TPoint2D& aP, const foundation::TDblRect& aRect) {
  return aRect.Left <= aP.x && aP.x <= aRect.Right && aRect.Top <= aP.y && aP.y <= aRect.Bottom;
}

bool TCADEntityUtils::IsTouchRect_Point(const TPoint& aPointP1, const TPoint& aRectP1,
                                        const TPoint& aRectP2) {
  const TPixelRect r(aRectP1, aRectP2);
  return r.minX <= aPointP1.X && aPointP1.X <= r.maxX && r.minY <= aPointP1.Y && aPointP1.Y <= r.maxY;
}

bool TCADEntityUtils::IsLineInRect(const TPoint& aLineP1, const TPoint& aLineP2, const TPoint& aRectP1,
                                   const TPoint& aRectP2) {
  return PtInRect(aLineP1, aRectP1, aRectP2) && PtInRect(aLineP2, aRectP1, aRectP2);
}

bool TCADEntityUtils::IsTouchRect_Line(const TPoint& aLineP1, const TPoint& aLineP2, const TPoint& aRectP1,
                                       const TPoint& aRectP2) {
  const TPixelRect r(aRectP1, aRectP2);
  // In 64 bits: pixel differences of far-off points overflow 32.
  const std::int64_t x1 = aLineP1.X, y1 = aLineP1.Y, x2 = aLineP2.X, y2 = aLineP2.Y;
  // Rejecting separate bounding boxes first is what allows the tests below to use the endless line
  // through the segment: if the boxes overlap and that line meets the rectangle, so does the
  // segment.
  if (std::max(x1, x2) < r.minX || std::min(x1, x2) > r.maxX || std::max(y1, y2) < r.minY ||
      std::min(y1, y2) > r.maxY) {
    return false;
  }
  // All values are relative to the first point. For the rectangle (0, 0) to (10, 10) and the
  // segment (-5, 8) to (5, 18), loX is 5 and v is 5, but hiY is 2, so the left edge is missed; the
  // top and right edges miss too, and the answer is false although the boxes overlap. The bottom
  // edge needs no test, because a line that meets it also meets one of the other three.
  const double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
  const double loY = static_cast<double>(r.minY - y1), hiY = static_cast<double>(r.maxY - y1);
  const double loX = static_cast<double>(r.minX - x1), hiX = static_cast<double>(r.maxX - x1);
  if (dx != 0) {
    const double v = dy / dx * loX;  // the left edge
    if (loY <= v && v <= hiY) return true;
  }
  if (dy != 0) {
    const double u = loY * (dx / dy);  // the top edge
    if (loX <= u && u <= hiX) return true;
  }
  if (dx != 0) {
    const double v = dy / dx * hiX;  // the right edge
    if (loY <= v && v <= hiY) return true;
  }
  if (dx == 0 && dy == 0) return r.minX <= x1 && x1 <= r.maxX && r.minY <= y1 && y1 <= r.maxY;
  return false;
}

bool TCADEntityUtils::IsInsideRect_Cylinder(double baseRadius, double topRadius, double aHeight, int aSlices,
                                            int aStacks, const TPoint& aRectP1, const TPoint& aRectP2,
                                            const coord_convert& mapfn, const Matrix& aMatrix) {
  TWireTest test(aRectP1, aRectP2, mapfn, aMatrix, true);
  CylinderWire(baseRadius, topRadius, aHeight, aSlices, aStacks, test);
  return test.Result();
}

bool TCADEntityUtils::IsTouchRect_Cylinder(double baseRadius, double topRadius, double aHeight, int aSlices,
                                           int aStacks, const TPoint& aRectP1, const TPoint& aRectP2,
                                           const coord_convert& mapfn, const Matrix& aMatrix) {
  TWireTest test(aRectP1, aRectP2, mapfn, aMatrix, false);
  CylinderWire(baseRadius, topRadius, aHeight, aSlices, aStacks, test);
  return test.Result();
}

bool TCADEntityUtils::IsInsideRect_Disk(double innerRadius, double outerRadius, double startAngle,
                                        double sweepAngle, int aSlices, int loops, const TPoint& aRectP1,
                                        const TPoint& aRectP2, const coord_convert& mapfn,
                                        const Matrix& aMatrix) {
  TWireTest test(aRectP1, aRectP2, mapfn, aMatrix, true);
  DiskWire(innerRadius, outerRadius, startAngle, sweepAngle, aSlices, loops, test);
  return test.Result();
}

bool TCADEntityUtils::IsTouchRect_Disk(double innerRadius, double outerRadius, double startAngle,
                                       double sweepAngle, int aSlices, int loops, const TPoint& aRectP1,
                                       const TPoint& aRectP2, const coord_convert& mapfn,
                                       const Matrix& aMatrix) {
  TWireTest test(aRectP1, aRectP2, mapfn, aMatrix, false);
  DiskWire(innerRadius, outerRadius, startAngle, sweepAngle, aSlices, loops, test);
  return test.Result();
}

bool TCADEntityUtils::IsTouchRect_Torus(double majorRadius, double minorRadius, double startAngle,
                                        double aEndAngle, int aRings, int aSides, const TPoint& aRectP1,
                                        const TPoint& aRectP2, const coord_convert& mapfn,
                                        const Matrix& aMatrix) {
  if (aRings < 1 || aSides < 1) return false;
  constexpr float cTwoPi = 6.2831855F;
  constexpr float cRad = static_cast<float>(cPi / 180.0);
  float s = static_cast<float>(startAngle) * cRad;
  float e = static_cast<float>(aEndAngle) * cRad;
  // A range across zero is unrolled: 350 to 10 degrees becomes 350 to 370.
  if (startAngle > aEndAngle) e += cTwoPi;
  // Together with the minus sign on the sines below, the mirrored angle puts startAngle at (cos,
  // sin), measured from +x and not from +y as in Polar. A range of 90 to 180 degrees starts on +y
  // and ends on -x.
  s = cTwoPi - s;
  e = cTwoPi - e;
  const float ringStep = (e - s) / static_cast<float>(aRings);
  const float sideStep = cTwoPi / static_cast<float>(aSides);
  const float major = static_cast<float>(majorRadius), minor = static_cast<float>(minorRadius);
  TWireTest test(aRectP1, aRectP2, mapfn, aMatrix, false);
  float theta = s;
  for (int ring = 0; ring < aRings; ++ring) {
    const float next = theta + ringStep;
    float phi = 0.0F;
    for (int side = 0; side <= aSides; ++side) {
      phi += sideStep;
      // Distance of the tube point from the z axis: major 10 and minor 2 give 12 on the outside
      // and 8 on the inside.
      const float d = major + minor * std::cos(phi);
      const TPoint3D a{std::cos(theta) * d, -std::sin(theta) * d, minor * std::sin(phi)};
      const TPoint3D b{std::cos(next) * d, -std::sin(next) * d, minor * std::sin(phi)};
      // In touch mode false means that this segment touched, so the search ends with a hit.
      if (!test(a, b)) return true;
    }
    theta = next;
  }
  return false;
}

}  // namespace geometry
