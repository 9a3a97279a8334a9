// NURBS curves of the spline and leader entities turned into polylines: TNurbs with its control
// points (x, y, z and the weight w) and knots, CalcNurbsPoints for display and
// CalcSplineControlPoints for the control points of a cubic spline through fit points.
// Coordinates are drawing units; the tolerance is the largest distance, in drawing units, of a
// curve point from the chord that replaces it. Every subdivision stops at cMaxSubdivisionDepth
// levels, so a tolerance of 0 (or below, or NaN) and non-finite points end with a bounded point
// count. List positions outside a list throw foundation::EListError; an order below 1 throws
// EMathError; a singular fitting system throws EMathError (geometry/double_matrix.h).
// Single-threaded per object.
#pragma once

#include <vector>

#include "foundation/point.h"
#include "foundation/point_list.h"

namespace geometry {

// Halving levels of one piece at most: 2^16 - 1 inner points. Drawings in millimetres up to 10 m
// across reach 0.001 within ten levels, as each level cuts the chord error about four times.
inline constexpr int cMaxSubdivisionDepth = 16;

class TNurbsControlList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }
  void GetFromPointList(const foundation::TPointList4D& aPointList);
  // aWeights[i] becomes the weight of point i; a shorter weight list throws EListError.
  void GetFromPointList(const foundation::TPointList& aPointList, const foundation::TDoubleArray& aWeights);
  foundation::TPoint4D GetNCP(int aIndex) const;
  // An aIndex beyond the last item appends, whatever its value.
  void SetNCP(int aIndex, const foundation::TPoint4D& aValue);

 private:
  std::vector<foundation::TPoint4D> FItems;
};

class TNurbsKnotList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }
  void GetFromDoubleArray(const foundation::TDoubleArray& DA);
  double GetNKP(int aIndex) const;
  void SetNKP(int aIndex, double aValue);

 private:
  std::vector<double> FItems;
};

class TNurbs {
 public:
  // Order (degree + 1), 4 after construction; stored unchecked, checked when the curve is evaluated.
  int Ordnung() const { return FOrdnung; }
  void SetOrdnung(int aValue) { FOrdnung = aValue; }
  TNurbsControlList& ControlPoints() { return FControlPoints; }
  TNurbsKnotList& Knots() { return FKnots; }

  // The rational B-spline point at parameter u; the origin where every weighted basis value is 0
  // (at the last knot, for instance).
  foundation::TPoint3D PointAt(double u) const;
  // The flattened curve from the first knot to just before the last (last knot - tolerance).
  foundation::TPointList NurbSpline(double tolerance) const;
  // Appends the curve through the fit points, as cubic Bezier pieces whose inner points come from
  // control points 1 .. count of fit points; fewer than two fit points append NurbSpline(0.001).
  void NurbSpline2(double tolerance, const foundation::TPointList& fitpoints,
                   foundation::TPoint3DList& tmplist3d) const;

 private:
  void Flatten(double a, double c, const foundation::TPoint3D& A, const foundation::TPoint3D& C,
               double tolerance, int depth, foundation::TPointList& aResult) const;

  int FOrdnung = 4;
  TNurbsControlList FControlPoints;
  TNurbsKnotList FKnots;
};

// The curve of order aDegree + 1 appended to aList (see TNurbs::NurbSpline2).
void CalcNurbsPoints(const foundation::TPointList& aFitPoints, const foundation::TPointList4D& aControlPoints,
                     const foundation::TDoubleArray& aKnots, int aDegree, double aTolerance,
                     foundation::TPoint3DList& aList);

// Completes the control points D1 .. Dm+1 of the cubic spline through the fit points Q0 .. Qm
// (aControlPoints holds m + 3 entries, D0 = Q0 and Dm+2 = Qm set by the caller; only x, y, z of the
// inner ones are written). The knot vector gives the parameter length of each fit-point span. A
// tangent is added with a plus sign at both ends: the end tangent points back along the curve.
foundation::TPointList4D& CalcSplineControlPoints(foundation::TPointList4D& aControlPoints,
                                                  const foundation::TPointList& aFitPoints,
                                                  const foundation::TDoubleArray& aKnots,
                                                  const foundation::TPoint3D& aStartTangent,
                                                  const foundation::TPoint3D& aEndTangent);

}  // namespace geometry
