// Bits, angles, arc and ellipse points, matrix combination and box corners for the CAD engine.
#include "foundation/cad_utilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/point_list.h"

namespace foundation {

namespace {

constexpr double cPi = 3.14159265358979323846;
constexpr double cTwoPi = 2.0 * cPi;
// Beyond this many turns the angle is reduced with fmod instead of turn by turn.
constexpr double cLoopLimit = 64.0 * cTwoPi;

// The mask also folds negative numbers: -1 selects bit 31 and 32 selects bit 0. The result stays
// within 0..31, so the 32-bit shifts built on it are defined.
int BitIndex(int aBit) {
  return aBit & 31;
}

}  // namespace

bool GetByteBit(std::uint8_t aByte, int aBit) {
  const int bit = BitIndex(aBit);
  // Numbers folding to 8..31 have no place in a byte and read as false, yet 32 folds to 0 and
  // reads the lowest bit.
  if (bit >= 8) return false;
  return ((aByte >> bit) & 1U) != 0;
}

void SetByteBit(std::uint8_t& aByte, int aBit, bool aOn) {
  const int bit = BitIndex(aBit);
  if (bit >= 8) return;
  const auto mask = static_cast<std::uint8_t>(1U << bit);
  aByte = aOn ? static_cast<std::uint8_t>(aByte | mask) : static_cast<std::uint8_t>(aByte & ~mask);
}

bool GetIntBit(std::int32_t aFlags, int aBit) {
  return ((static_cast<std::uint32_t>(aFlags) >> BitIndex(aBit)) & 1U) != 0;
}

void SetIntBit(std::int32_t& aFlags, int aBit, bool aOn) {
  // Mask and flags are handled unsigned so that bit 31, the sign bit, can be set or cleared like
  // the others.
  const std::uint32_t mask = 1U << BitIndex(aBit);
  const auto bits = static_cast<std::uint32_t>(aFlags);
  aFlags = static_cast<std::int32_t>(aOn ? (bits | mask) : (bits & ~mask));
}

bool SamePoint3D(const TPoint3D& P1, const TPoint3D& P2, double aTolerance) {
  const long double tol = aTolerance;
  return IsZeroExt(static_cast<long double>(P1.x) - P2.x, tol) &&
         IsZeroExt(static_cast<long double>(P1.y) - P2.y, tol) &&
         IsZeroExt(static_cast<long double>(P1.z) - P2.z, tol);
}

double NormalizeAngle(double aAngle) {
  if (!std::isfinite(aAngle)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(aAngle) > cLoopLimit) {
    // Turn-by-turn reduction would take up to 1e300 steps; fmod gives the exact remainder.
    const double r = std::fmod(aAngle, cTwoPi);
    // fmod keeps the sign of its first argument. A remainder of 0 becomes 2π here because the
    // loops below also stop at 2π for positive multiples.
    if (aAngle > 0.0) return r == 0.0 ? cTwoPi : r;
    return r < 0.0 ? r + cTwoPi : 0.0;
  }
  while (aAngle > cTwoPi) aAngle -= cTwoPi;
  while (aAngle < 0.0) aAngle += cTwoPi;
  return aAngle;
}

// Law of cosines: a and d are the sides meeting at C, f is the side opposite. With C = (0,0), A =
// (1,0), B = (0,1), q = (1 + 1 - 2) / 2 = 0, which gives 90 degrees.
double AngleAtPoint(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C) {
  const double a = C.Distance(B);
  const double d = C.Distance(A);
  const double f = B.Distance(A);
  if (IsZero(a) || IsZero(d)) return 0.0;
  double q = (a * a + d * d - f * f) / (2.0 * a * d);
  // Rounding can push q slightly past 1 or -1 when the points are nearly in line, and acos would
  // then return NaN.
  q = std::clamp(q, -1.0, 1.0);
  const double result = std::acos(q) * 180.0 / cPi;
  return result == 360.0 ? 0.0 : result;
}

// Law of sines: the chord A-B divided by twice the sine of the angle that sees it from C. For A =
// (-1,0), B = (1,0), C = (0,1) the angle is 90 and the radius 2 / 2 = 1.
double CircleRadiusFrom3Points(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C) {
  const double angle = AngleAtPoint(A, B, C);
  if (IsZero(angle)) return 0.0;
  // Near 180 degrees (C almost on the chord) the radius grows without bound, as it should: a
  // nearly straight bulge arc has a huge radius and a tiny sweep.
  return std::fabs(B.Subtract(A).VectorLength() / (2.0 * std::sin(angle * cPi / 180.0)));
}

// The angle is measured in space against a point on +X, so a z component tilts the result: (1,0,1)
// gives 45. Callers that want the direction in the plane must clear z first, as RotatePoint2D
// does.
double GetVectorAngle(const TPoint3D& aVector) {
  if (std::fabs(aVector.x) < 1e-8 && std::fabs(aVector.y) < 1e-8 && std::fabs(aVector.z) < 1e-8) return 0.0;
  double r = std::sqrt(aVector.x * aVector.x + aVector.y * aVector.y);
  // A vector along z has no length in the plane; the substitute keeps the reference point away
  // from the origin, so (0,0,5) gives 90.
  if (r < 1e-5) r = 1.0;
  const double g = AngleAtPoint(TPoint3D{r, 0.0, 0.0}, aVector, Origin3D);
  // AngleAtPoint covers only 0..180, so the sign of y picks the half-plane: (0,-1) measures 90 and
  // becomes 270.
  const double result = aVector.y < 0.0 ? 360.0 - g : g;
  // A tiny negative y can leave g at 0: the direction is then 0, not 360.
  return result >= 360.0 ? 0.0 : result;
}

TPoint3D RotatePoint2D(const TPoint3D& aCenter, const TPoint3D& aPoint, double aAngleInDeg) {
  if (SamePoint3D(aCenter, aPoint, 1e-10)) return aCenter;
  const double d = std::hypot(aPoint.x - aCenter.x, aPoint.y - aCenter.y);
  const double g = GetVectorAngle(aPoint.Subtract(aCenter).SetZ(0.0));
  return aCenter.NewPointPolar(d, aAngleInDeg + g);
}

void RotatePoint2D(const TPoint3D& aCenter, const TPoint3D& aPoint, TPoint3D& R, double aAngleInDeg) {
  // R may be the same object as aPoint or aCenter, since the result is complete before it is
  // assigned.
  R = RotatePoint2D(aCenter, aPoint, aAngleInDeg);
}

bool IsPointInPointList(const TPoint3D& aPoint, const TPointList& aList) {
  bool result = false;
  if (aList.empty()) return result;
  // Starting from the last vertex makes the first pass test the closing edge, so the list need not
  // repeat its first point.
  TPoint3D q = aList.back();
  for (const TPoint3D& c : aList) {
    const double lhs = (q.y - c.y) * (aPoint.x - c.x);
    const double rhs = (aPoint.y - c.y) * (q.x - c.x);
    // An edge counts only if one end is at or below the point's height and the other strictly
    // above. A vertex at exactly that height is therefore not counted twice on a passing outline,
    // and horizontal edges never count. The products compare the point with the crossing's x
    // without dividing; only crossings to its right flip the result.
    if (aPoint.y >= q.y) {
      if (aPoint.y < c.y && lhs > rhs) result = !result;
    } else {
      if (c.y <= aPoint.y && lhs < rhs) result = !result;
    }
    q = c;
  }
  return result;
}

void GetEllipsePoints(const TPoint3D& aMajorAxis, TPointList& aPoints, double aRatio, double aStartParam,
                      double aEndParam) {
  // The quarter turn taken off here is made up by the 270 degrees taken off phi, so parameter 0
  // lands on the tip of the major axis. For axis (2,0,0): u = 0, v = -2, phi = -270 degrees,
  // giving (2,0).
  double s = aStartParam - cPi / 2.0;
  double e = aEndParam - cPi / 2.0;
  if (e > cTwoPi && s > cTwoPi) {
    e -= cTwoPi;
    s -= cTwoPi;
  }
  const double sweep = e - s;
  // A full turn takes 33 points, 32 steps with the last point meeting the first. Other sweeps take
  // 32 points per turn in proportion, so half a turn gives 16 points, and never fewer than 4.
  int n = 33;
  if (!(std::fabs(sweep - cTwoPi) < 1e-5)) {
    const double count = std::nearbyint(sweep / cTwoPi * 32.0);
    // This must precede the cast to int, which is undefined for NaN or a value out of range.
    // aPoints is still unchanged when it throws.
    if (std::isnan(count) || count > TPointUtils::cMaxGeneratedPoints) {
      throw EFoundationError("GetEllipsePoints: the parameters " + std::to_string(aStartParam) + " and " +
                             std::to_string(aEndParam) + " give no usable number of points");
    }
    n = count < 4.0 ? 4 : static_cast<int>(count);
  }
  // n is at least 4, so the divisor cannot be 0, and the last point falls on the end parameter.
  const double step = sweep / (n - 1);
  const double r = aMajorAxis.VectorLength();
  const double phi = (GetVectorAngle(aMajorAxis) - 270.0) * cDegToRad;
  const double cphi = std::cos(phi);
  const double sphi = std::sin(phi);
  TPointList points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = s + i * step;
    const double u = std::cos(t) * aRatio * r;
    const double v = std::sin(t) * r;
    points.emplace_back(u * cphi - v * sphi, u * sphi + v * cphi, aMajorAxis.z);
  }
  aPoints = std::move(points);
}

void GetEllipsePointsAt(const TPoint3D& aCenter, const TPoint3D& aMajorAxis, TPointList& aPoints,
                        double aRatio, double aStartParam, double aEndParam) {
  GetEllipsePoints(aMajorAxis, aPoints, aRatio, aStartParam, aEndParam);
  MovePointList(aPoints, aCenter);
}

// Finds the arc's apex t, takes the circle through P1, P2 and t, then steps back from t by the
// radius. For (0,0) to (2,0) with bulge 1: h = 1, t = (1,-1), radius 1, centre (1,0).
void BulgeToArcPoint(const TPoint3D& P1, const TPoint3D& P2, TPoint3D& aCenter, double& aRadius,
                     double aBulge) {
  if (aBulge == 0.0) return;
  const double d = P2.Distance(P1);
  const double h = d * aBulge / 2.0;
  const TPoint3D m = P1.Middle(P2);
  double alpha = AngleAtPoint(P1.Add(d, 0.0, 0.0), P2, P1);
  // Mirrors the 0..180 angle for a chord that does not rise. A level chord to the right becomes
  // 360, the same direction as 0.
  if (!(P2.y > P1.y)) alpha = 360.0 - alpha;
  const double beta = alpha + 90.0;
  const TPoint3D t = m.NewPointPolar(-h, beta);
  aRadius = CircleRadiusFrom3Points(P1, P2, t);
  // The sign of the bulge already put t on one side of the chord through h; the centre must be
  // sought from t back towards the chord, hence the matching sign.
  aCenter = aBulge > 0.0 ? t.NewPointPolar(aRadius, beta) : t.NewPointPolar(-aRadius, beta);
  aCenter.z = m.z;
}

void ArcAnglesFromPoints(const TPoint3D& aCenter, const TPoint3D& aStartPoint, const TPoint3D& aEndPoint,
                         double& aStartAngle, double& aEndAngle) {
  const double a = aEndPoint.Distance(aStartPoint);
  // Only the direction of this point matters: it marks +X as seen from the centre.
  const TPoint3D reference = aCenter.Add(a, 0.0, 0.0);
  aStartAngle = AngleAtPoint(reference, aStartPoint, aCenter) * cPi / 180.0;
  if (aStartPoint.y < aCenter.y) aStartAngle = cTwoPi - aStartAngle;
  aEndAngle = AngleAtPoint(reference, aEndPoint, aCenter) * cPi / 180.0;
  if (aEndPoint.y < aCenter.y) aEndAngle = cTwoPi - aEndAngle;
  // Keeps the sweep counter-clockwise across +X: a start at 270 degrees and an end at 0 give an
  // end of 360.
  if (aEndAngle < aStartAngle) aEndAngle += cTwoPi;
}

const Matrix* CombineMatrices(const Matrix* A, const Matrix* B) {
  // One buffer per thread: the main thread sees the single shared buffer it always had, and a
  // second thread cannot overwrite it.
  thread_local Matrix buffer;
  // With one operand missing the caller's own pointer comes back, not a copy, so the result lives
  // only as long as that matrix.
  if (A == nullptr) return B;
  if (B == nullptr) return A;
  buffer = A->MatrixMultiply(*B);
  return &buffer;
}

void GetBoxPoints(const TPoint3D& aMax, const TPoint3D& aMin, TPointList& aPoints) {
  aPoints.resize(8);
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the maximum for x, y and z: k = 5 (binary 101) gives max x, min y, max
    // z.
    aPoints[static_cast<std::size_t>(k)] = {(k & 1) != 0 ? aMax.x : aMin.x, (k & 2) != 0 ? aMax.y : aMin.y,
                                            (k & 4) != 0 ? aMax.z : aMin.z};
  }
}

TPointList GetExtentsPoints(const std::pair<TPoint3D, TPoint3D>& aExtents) {
  TPointList points;
  // The pair holds the minimum first, while GetBoxPoints takes the maximum first.
  GetBoxPoints(aExtents.second, aExtents.first, points);
  return points;
}

TPointList GetExtentsPoints(const TPoint3D& aMin, const TPoint3D& aMax) {
  return GetExtentsPoints({aMin, aMax});
}

void GetExtentsPoints(const TPoint3D& aMin, const TPoint3D& aMax, TPointList& aPoints) {
  GetBoxPoints(aMax, aMin, aPoints);
}

void GetTransformedBoxPoints(const TPoint3D& aMax, const TPoint3D& aMin, const Matrix& aMatrix,
                             TPointList& aPoints) {
  GetBoxPoints(aMax, aMin, aPoints);
  for (TPoint3D& p : aPoints) p = TransformPointUnscaled(p, aMatrix);
}

// ---- TCubePoints ----

void TCubePoints::Initialize(const TPoint3D& emin, const TPoint3D& emax) {
  TPointList corners;
  GetBoxPoints(emax, emin, corners);
  std::copy(corners.begin(), corners.end(), FPoints.begin());
}

TPoint3D TCubePoints::GetItem(int aIndex) const {
  if (aIndex < 0 || aIndex > 7) throw EListError(aIndex);
  return FPoints[static_cast<std::size_t>(aIndex)];
}

void TCubePoints::SetItem(int aIndex, const TPoint3D& aValue) {
  if (aIndex < 0 || aIndex > 7) throw EListError(aIndex);
  FPoints[static_cast<std::size_t>(aIndex)] = aValue;
}

void TCubePoints::Transform(const Matrix& M) {
  for (TPoint3D& p : FPoints) p = TransformPoint(p, M);
}

namespace {
// These starting values also bound the results: if all coordinates exceed 2147483647, the minimum
// still reports that number.
constexpr double cStartMin = 2147483647.0;
constexpr double cStartMax = -2147483647.0;

template <typename Get>
double CubeMin(const std::array<TPoint3D, 8>& aPoints, Get aGet) {
  double result = cStartMin;
  // With result as the first argument, std::min keeps it when a coordinate is NaN, so NaN is
  // passed over; CubeMax relies on the same order.
  for (const TPoint3D& p : aPoints) result = std::min(result, aGet(p));
  return result;
}

template <typename Get>
double CubeMax(const std::array<TPoint3D, 8>& aPoints, Get aGet) {
  double result = cStartMax;
  for (const TPoint3D& p : aPoints) result = std::max(result, aGet(p));
  return result;
}
}  // namespace

double TCubePoints::MinX() const {
  return CubeMin(FPoints, [](const TPoint3D& p) { return p.x; });
}
double TCubePoints::MinY() const {
  return CubeMin(FPoints, [](const TPoint3D& p) { return p.y; });
}
double TCubePoints::MinZ() const {
  return CubeMin(FPoints, [](const TPoint3D& p) { return p.z; });
}
double TCubePoints::MaxX() const {
  return CubeMax(FPoints, [](const TPoint3D& p) { return p.x; });
}
double TCubePoints::MaxY() const {
  return CubeMax(FPoints, [](const TPoint3D& p) { return p.y; });
}
double TCubePoints::MaxZ() const {
  return CubeMax(FPoints, [](const TPoint3D& p) { return p.z; });
}

double TCubePoints::CalculateScaleFromCubePoints(double aWidth, double aHeight) const {
  const double dx = MaxX() - MinX();
  const double dy = MaxY() - MinY();
  if (IsZeroExt(dx) && IsZeroExt(dy)) return 1.0;
  // The negated comparisons also catch NaN sizes.
  if (!(aWidth > 0.0) || !(aHeight > 0.0)) return 1.0;
  // With no height span only the width limits the scale (its height term is unbounded).
  const bool widthFits = dy != 0.0 && aWidth >= dx * aHeight / dy;
  // Here the height limits the scale. A 10 x 10 box in a 200 x 100 view needs 10 * 200 / 100 = 20
  // units along the wider side, so the scale is 100 / 20 = 5.
  if (widthFits) return aWidth <= aHeight ? 100.0 / dy : 100.0 / (dy * aWidth / aHeight);
  // Here the width limits the scale: a 40 x 10 box in the same view gives 100 / 40 = 2.5, showing
  // 40 units across and 20 in height.
  return aWidth <= aHeight ? 100.0 / (dx * aHeight / aWidth) : 100.0 / dx;
}

double TCubePoints::CalculateScaleFromCubePointsPerspective(double aWidth, double aHeight,
                                                            const coord_convert& aCAD2Screen,
                                                            const Matrix& aObjectSystem) const {
  const double dx = MaxX() - MinX();
  const double dy = MaxY() - MinY();
  if (IsZeroExt(dx) && IsZeroExt(dy)) return 1.0;
  // 64-bit limits keep the pixel span from overflowing when projected corners lie near opposite
  // ends of the 32-bit range.
  std::int64_t minX = 2147483647;
  std::int64_t minY = 2147483647;
  std::int64_t maxX = -2147483647;
  std::int64_t maxY = -2147483647;
  for (const TPoint3D& corner : FPoints) {
    const TPoint s = aCAD2Screen(corner, &aObjectSystem);
    minX = std::min<std::int64_t>(minX, s.X);
    maxX = std::max<std::int64_t>(maxX, s.X);
    minY = std::min<std::int64_t>(minY, s.Y);
    maxY = std::max<std::int64_t>(maxY, s.Y);
  }
  // A zero pixel span is treated as one pixel to avoid dividing by 0. Corners spanning 200 x 100
  // pixels in a 400 x 300 view give sx = 2 and sy = 3, so the result is 2 * 0.95 = 1.9.
  const double sy = minY == maxY ? aHeight : aHeight / static_cast<double>(maxY - minY);
  const double sx = minX == maxX ? aWidth : aWidth / static_cast<double>(maxX - minX);
  return std::min(sx, sy) * (1.0 - cZoomMargin / 100.0);
}

}  // namespace foundation
