// Ordered point lists (TPoint3DList, TPoint2DList), point generators (TPointUtils) and free
// routines on plain point arrays. Coordinates are in the caller's length unit, angles in radians
// unless the name says Deg. Index errors throw EListError; a damaged point-list stream throws
// EPointStreamError; everything else reports no error and gives the documented fallback.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "foundation/foundation_error.h"
#include "foundation/point.h"

namespace persistence {
template <class Type>
struct TDescribe;  // the persistence layer describes the lists' points from outside
}  // namespace persistence

namespace foundation {

struct Matrix;

// A point-list stream that is shorter than its count announces, or carries a negative count.
class EPointStreamError : public EFoundationError {
 public:
  using EFoundationError::EFoundationError;
};

// Growable in-memory byte stream holding the binary point-list format.
using TPointStreamBytes = std::vector<std::uint8_t>;

class TPoint3DList {
 public:
  using TPoint3DFunc = std::function<TPoint3D(const TPoint3D&)>;

  int Count() const { return static_cast<int>(FList.size()); }
  int Capacity() const { return static_cast<int>(FList.capacity()); }
  // Setting it below Count drops the trailing points; a negative value is an EListError.
  void SetCapacity(int aValue);

  void Add(const TPoint3D& aItem) { FList.push_back(aItem); }
  void Add(double aX, double aY, double aZ) { FList.emplace_back(aX, aY, aZ); }
  void AddList(const TPoint3DList& aList);
  void AddList(const TPointList& aList);
  void Assign(const TPoint3DList& aSource);
  void Clear() { FList.clear(); }
  void Delete(int aIndex);
  // False (and nothing inserted) when aIndex > Count; a negative index is an EListError.
  bool Insert(int aIndex, const TPoint3D& aItem);
  // The origin for aIndex >= Count; a negative index is an EListError.
  TPoint3D GetItem(int aIndex) const;
  void SetItem(int aIndex, const TPoint3D& aItem);
  TPoint3D operator[](int aIndex) const { return GetItem(aIndex); }
  TPoint3D First() const { return FList.empty() ? TPoint3D{} : FList.front(); }
  TPoint3D Last() const { return FList.empty() ? TPoint3D{} : FList.back(); }
  bool Contains(const TPoint3D& aValue) const;
  // Index of the last point equal to aValue, -1 when none.
  int IndexOf(const TPoint3D& aValue) const;

  TPoint3D GetCenter() const;
  // Minima start at +inf and maxima at -inf; returns Count > 0.
  bool GetBoundingCube(double& aMinX, double& aMinY, double& aMinZ, double& aMaxX, double& aMaxY,
                       double& aMaxZ) const;
  // 0 for an empty list.
  double MinX() const;
  double MinY() const;
  double MinZ() const;
  double MaxX() const;
  double MaxY() const;
  double MaxZ() const;
  // Among points whose other coordinate is SameValue to the fixed one; +inf / -inf when none.
  double MinX(double aFixedY) const;
  double MaxX(double aFixedY) const;
  double MinY(double aFixedX) const;
  double MaxY(double aFixedX) const;
  double MaxDistance() const;

  void Move(const TPoint3D& aVector);
  void Move(double aX, double aY, double aZ) { Move(TPoint3D{aX, aY, aZ}); }
  void Scale(double aValue);
  void GrowFromCenter(double aDelta);
  void Rotate(const TPoint3D& aCenter, const TPoint3D& aAxis, double aAngleInDeg);
  void SetX(double aNewXValue);
  void SetY(double aNewYValue);
  void SetZ(double aNewZValue);
  void Transform(const Matrix& aMatrix);
  void Untransform(const Matrix& aMatrix);
  void FromOcsToWcs(const TPoint3D& aOcsAxis);
  void FromWcsToOcs(const TPoint3D& aOcsAxis);
  void UpdateAll(const TPoint3DFunc& aFunc);
  // Not stable: the order of points with equal keys is not defined.
  void SortByVector(const TPoint3D& aVector);
  void SortByAngle(const TPoint3D& aVector);

  TPointList ToPointList() const { return FList; }
  TPointList ToPointList(int aStartIndex, int aCount) const;
  TPointList2D ToPointList2D(TConversionStategy2D3D aConversionStrategy) const;
  TPointList4D ToPointList4D(double aW) const;

  // Replaces aStream by the little-endian format: int32 count, then count x (x, y, z) doubles,
  // each coordinate multiplied by aFaktor. The list is unchanged.
  void SaveToStream(TPointStreamBytes& aStream, double aFaktor) const;
  // Clears the list and reads the stream from its start, taking the values as stored. A negative
  // count or a stream shorter than its count throws EPointStreamError; the complete points before
  // the damage stay in the list.
  void LoadFromSream(std::span<const std::uint8_t> aStream);

  std::vector<TPoint3D>::const_iterator begin() const { return FList.begin(); }
  std::vector<TPoint3D>::const_iterator end() const { return FList.end(); }

 private:
  template <class>
  friend struct persistence::TDescribe;

  std::vector<TPoint3D> FList;
};

class TPoint2DList {
 public:
  int Count() const { return static_cast<int>(FList.size()); }
  const std::vector<TPoint2D>& List() const { return FList; }

  void Add(const TPoint2D& aItem) { FList.push_back(aItem); }
  void Add(double aX, double aY) { FList.emplace_back(aX, aY); }
  void AddRange(const TPoint2DList& aList);
  void AddRange(const TPointList2D& aList);
  // A null source leaves the list empty.
  void Assign(const TPoint2DList* aSource);
  void FromPointList(const TPointList& aList, TConversionStategy2D3D aConversionStrategy);
  void FromPointList2D(const TPointList2D& aList);
  void Clear() { FList.clear(); }
  void Delete(int aIndex);
  TPoint2D GetItem(int aIndex) const;
  void SetItem(int aIndex, const TPoint2D& aItem);
  TPoint2D operator[](int aIndex) const { return GetItem(aIndex); }
  TPoint2D First() const { return FList.empty() ? TPoint2D{} : FList.front(); }
  TPoint2D Last() const { return FList.empty() ? TPoint2D{} : FList.back(); }
  // Absolute tolerance aEpsilon (narrowed to single precision; 0 means 1e-16).
  bool Contains(const TPoint2D& aValue, double aEpsilon) const;

  TPoint2D GetCenter() const;
  double MinX() const;
  double MinY() const;
  double MaxX() const;
  double MaxY() const;
  // Signed area of the implicitly closed polygon, positive counter-clockwise.
  double Area() const;
  // Area centroid for either orientation; the plane origin for a zero-area polygon.
  TPoint2D CenterOfGravity() const;
  bool IsPositiveArrangement() const { return CompareValue(Area(), 0.0) == 1; }
  void Reverse();

  void Move(const TPoint2D& aVector);
  void Scale(double aValue);
  void GrowFromCenter(double aDelta);

  TPointList2D ToPointList2D() const { return FList; }
  TPointList2D ToPointList2D(int aStartIndex, int aCount) const;
  TPointList ToPointList(TConversionStategy2D3D aConversionStrategy) const;

  std::vector<TPoint2D>::const_iterator begin() const { return FList.begin(); }
  std::vector<TPoint2D>::const_iterator end() const { return FList.end(); }

 private:
  template <class>
  friend struct persistence::TDescribe;

  std::vector<TPoint2D> FList;
};

// Point generators; angles in radians. A segment or vertex count below 1, or an arc that would
// need more than cMaxGeneratedPoints points, throws EFoundationError.
class TPointUtils {
 public:
  static constexpr int cMaxGeneratedPoints = 1000000;

  // aSegments + 1 points, the last repeating the first up to rounding.
  static TPointList GetCirclePoints(const TPoint3D& aCenter, double aRadius, int aSegments);
  static TPointList GetCirclePoints(double aRadius, int aSegments);
  static TPointList2D GetCirclePoints(const TPoint2D& aCenter, double aRadius, int aSegments);
  static void GetCirclePoints(TPoint2DList& aTarget, const TPoint2D& aCenter, double aRadius, int aSegments);
  static TPointList GetArcPoints(const TPoint3D& aCenter, double aRadius, double aStartAngle,
                                 double aEndAngle, int aSegments, bool aClockwise);
  static TPointList GetArcPoints(double aRadius, double aStartAngle, double aEndAngle, int aSegments,
                                 bool aClockwise);
  // aVertices corners on a circle of aDiameter about the origin; not closed.
  static TPointList GetRegularPolygon(int aVertices, double aDiameter, double aStartAngleRad);
  // Four corners counter-clockwise from the lower left; not closed.
  static TPointList GetSquarePoints(const TPoint3D& aCenter, double aLength);
};

TPoint2D ConvertPoint3DTo2D(const TPoint3D& aPoint, TConversionStategy2D3D aConversionStrategy);
TPoint3D GetPointListCenter(const TPointList& aList);
void MovePointList(TPointList& aList, const TPoint3D& aOffset);
void MovePointList(TPointList& aList, double aX, double aY, double aZ);
TPointList RotatePointList(const TPointList& aList, const TPoint3D& aCenter, const TPoint3D& aAxis,
                           double aAngleInDeg);
// Smallest and largest x and y of the array; all 0 for an empty array.
void GetPointListExtents(const TPointList& aList, double& aMinX, double& aMinY, double& aMaxX, double& aMaxY);
// Distance to the nearest edge, positive inside, negative outside, 0 on the border; an empty
// polygon gives -infinity (outside, with no edge to measure to).
double SignedDistanceToPolygon(const TPointList2D& aPolygon, const TPoint2D& aPoint);
// -1 outside, +1 inside, 0 on an edge within aEpsilon (0 selects the default tolerances).
int PointInPolygonSign(const TPointList2D& aPolygon, const TPoint2D& aPoint, double aEpsilon);

}  // namespace foundation
