// Small routines the CAD engine needs everywhere: status-word bits, tolerant point comparison,
// angles, ellipse and bulge-arc points, rotation in the plane, a crossing-number point test,
// optional-matrix combination, box corners and TCubePoints (box corners and the zoom scale that
// fits them into a view). Angles are radians unless a name or parameter says degrees.
// Nothing throws except point generation with a non-finite or absurd point count
// (EFoundationError) and TCubePoints index errors (EListError).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "foundation/foundation_error.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace foundation {

// The engine's zoom margin in percent: scales that fit a box into a view are multiplied by
// (1 - cZoomMargin / 100).
inline constexpr double cZoomMargin = 5.0;

// Integer screen point of a view (pixels).
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// The view's projection of a drawing point through an object coordinate system (may be null)
// to integer pixel coordinates.
using coord_convert = std::function<TPoint(const TPoint3D& P, const Matrix* aObjectSystem)>;

// Bit numbers use their lowest five bits (aBit mod 32).
bool GetByteBit(std::uint8_t aByte, int aBit);
void SetByteBit(std::uint8_t& aByte, int aBit, bool aOn);
bool GetIntBit(std::int32_t aFlags, int aBit);
void SetIntBit(std::int32_t& aFlags, int aBit, bool aOn);

// Absolute per-coordinate tolerance, compared in extended precision (0 means 1e-16).
bool SamePoint3D(const TPoint3D& P1, const TPoint3D& P2, double aTolerance);
// Into [0, 2π]; 2π itself (and a positive multiple of it) gives 2π, negative multiples 0.
// An infinite or NaN angle gives NaN.
double NormalizeAngle(double aAngle);
// Angle at C between the directions to A and to B, degrees 0..180; 0 when C meets A or B.
double AngleAtPoint(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C);
// Radius of the circle through A, B and C; 0 when the angle at C is 0 (C outside A-B on their line).
double CircleRadiusFrom3Points(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C);
// Direction of a vector in degrees, 0 to below 360 from +X counter-clockwise.
double GetVectorAngle(const TPoint3D& aVector);
// aPoint turned about aCenter in the x/y plane; the result has the z of aCenter.
TPoint3D RotatePoint2D(const TPoint3D& aCenter, const TPoint3D& aPoint, double aAngleInDeg);
void RotatePoint2D(const TPoint3D& aCenter, const TPoint3D& aPoint, TPoint3D& R, double aAngleInDeg);
// Even-odd crossing test of (P.x, P.y) against the closed polygon aList; false when empty.
bool IsPointInPointList(const TPoint3D& aPoint, const TPointList& aList);

// Points of an elliptical arc relative to its centre (DXF parameters in radians).
void GetEllipsePoints(const TPoint3D& aMajorAxis, TPointList& aPoints, double aRatio, double aStartParam,
                      double aEndParam);
void GetEllipsePointsAt(const TPoint3D& aCenter, const TPoint3D& aMajorAxis, TPointList& aPoints,
                        double aRatio, double aStartParam, double aEndParam);
// Centre and radius of the arc from P1 to P2 with the bulge; a zero bulge leaves both outputs.
void BulgeToArcPoint(const TPoint3D& P1, const TPoint3D& P2, TPoint3D& aCenter, double& aRadius,
                     double aBulge);
// Polar angles (radians) of the two points about aCenter with aEndAngle >= aStartAngle.
void ArcAnglesFromPoints(const TPoint3D& aCenter, const TPoint3D& aStartPoint, const TPoint3D& aEndPoint,
                         double& aStartAngle, double& aEndAngle);

// Null when both are null, the set one when only one is, else A x B (A first) in a buffer of
// the calling thread that the next combination of two matrices on that thread overwrites.
const Matrix* CombineMatrices(const Matrix* A, const Matrix* B);
// The eight corners, x varying fastest: (min,min,min), (max,min,min), (min,max,min), ...
TPointList GetExtentsPoints(const std::pair<TPoint3D, TPoint3D>& aExtents);
TPointList GetExtentsPoints(const TPoint3D& aMin, const TPoint3D& aMax);
void GetExtentsPoints(const TPoint3D& aMin, const TPoint3D& aMax, TPointList& aPoints);
void GetBoxPoints(const TPoint3D& aMax, const TPoint3D& aMin, TPointList& aPoints);
void GetTransformedBoxPoints(const TPoint3D& aMax, const TPoint3D& aMin, const Matrix& aMatrix,
                             TPointList& aPoints);

// The eight corners of an extents box and the zoom scale at which they fit a view.
class TCubePoints {
 public:
  void Initialize(const TPoint3D& emin, const TPoint3D& emax);
  // aIndex 0..7; anything else throws EListError.
  TPoint3D GetItem(int aIndex) const;
  void SetItem(int aIndex, const TPoint3D& aValue);
  void Transform(const Matrix& M);
  // Over the eight corners, starting from 2147483647 (minima) and -2147483647 (maxima).
  double MinX() const;
  double MinY() const;
  double MinZ() const;
  double MaxX() const;
  double MaxY() const;
  double MaxZ() const;
  // Parallel projection: the view shows 100 / scale drawing units along its longer side. A flat
  // box gives 1; so does a view without positive size.
  double CalculateScaleFromCubePoints(double aWidth, double aHeight) const;
  // Perspective: 95 % of the factor at which the projected corners fit aWidth x aHeight pixels.
  double CalculateScaleFromCubePointsPerspective(double aWidth, double aHeight,
                                                 const coord_convert& aCAD2Screen,
                                                 const Matrix& aObjectSystem) const;

 private:
  std::array<TPoint3D, 8> FPoints{};
};

}  // namespace foundation
