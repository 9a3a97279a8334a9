// Plane outlines whose coordinates are length quantities (each remembers the unit it was entered
// in): TGeometryPoint2D and its owning list TGeometryPoints2D, bridging them to the plain
// TPoint2D / TPoint3D geometry. Without a unit argument coordinates are read in the current
// global length unit and written with it. Index errors throw EListError.
#pragma once

#include <memory>
#include <vector>

#include "foundation/custom_value.h"
#include "foundation/foundation_error.h"
#include "foundation/point.h"
#include "foundation/quantity_values.h"

namespace persistence {
template <class Type>
struct TDescribe;  // the persistence layer describes FX and FY from outside
}  // namespace persistence

namespace foundation {

class TGeometryPoint2D {
 public:
  // X and Y zero in the global unit.
  TGeometryPoint2D() = default;
  TGeometryPoint2D(double X, double Y, TLengthUnit aUnit) : FX(X, aUnit), FY(Y, aUnit) {}
  virtual ~TGeometryPoint2D() = default;
  TGeometryPoint2D(const TGeometryPoint2D&) = delete;
  TGeometryPoint2D& operator=(const TGeometryPoint2D&) = delete;

  TLengthValue& X() { return FX; }
  const TLengthValue& X() const { return FX; }
  TLengthValue& Y() { return FY; }
  const TLengthValue& Y() const { return FY; }

  TPoint2D AsPoint2D() const { return {FX.Value(), FY.Value()}; }
  TPoint2D AsPoint2D(TLengthUnit aUnit) const { return {FX.GetValueIn(aUnit), FY.GetValueIn(aUnit)}; }
  TPoint3D AsPoint3D() const { return {FX.Value(), FY.Value(), 0.0}; }
  TPoint3D AsPoint3D(TLengthUnit aUnit, double Z) const {
    return {FX.GetValueIn(aUnit), FY.GetValueIn(aUnit), Z};
  }
  // Value and unit of both coordinates (not their callbacks).
  virtual void Assign(const TGeometryPoint2D& aSource);
  // Adds the deltas read in aUnit and stores the coordinates with aUnit; the callbacks fire.
  void Move(double aDeltaX, double aDeltaY, TLengthUnit aUnit);
  // X := x and Y := y with aUnit; z is ignored.
  void FromPoint3D(const TPoint3D& aPoint3D, TLengthUnit aUnit);

 private:
  template <class>
  friend struct persistence::TDescribe;

  TLengthValue FX;
  TLengthValue FY;
};

// An owning list of points; deleting, clearing or destroying it frees them.
template <typename Item = TGeometryPoint2D>
class TGeometryPoints2D {
 public:
  using TLengthRecord = TLengthValueRecord;

  TGeometryPoints2D() = default;
  virtual ~TGeometryPoints2D() = default;
  TGeometryPoints2D(const TGeometryPoints2D&) = delete;
  TGeometryPoints2D& operator=(const TGeometryPoints2D&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  Item& Items(int aIndex);
  const Item& Items(int aIndex) const;
  void Add(std::unique_ptr<Item> aItem);
  void Delete(int aIndex);
  void Clear() { FItems.clear(); }

  // Appends a point with X := x, Y := y in aUnit; returns its index.
  int New(double x, double y, TLengthUnit aUnit);
  // Appends a point with P's coordinates read and stored in the global unit.
  void Copy(const Item& P);
  // Clears, then appends a point that Assigns each point of aSource.
  virtual void Assign(const TGeometryPoints2D& aSource);
  void FromPointList(const TPointList& aPointList, TLengthUnit aUnit);
  TPointList AsPointList(TLengthUnit aUnit, double z) const;
  TPointList2D AsPointList2D(TLengthUnit aUnit) const;

  // The first point at (x, y) in the global unit within the SameValue tolerance; null when none.
  Item* GetPointAt(double x, double y);
  // Inserts a new point at P (global unit) into the edge whose line is nearest to P and returns
  // it; null for an empty list.
  Item* InsertPoint(const TPoint3D& P);

  // Extremes read in aUnit; 0 for an empty list.
  double GetMaxX(TLengthUnit aUnit) const;
  double GetMaxY(TLengthUnit aUnit) const;
  double GetMinX(TLengthUnit aUnit) const;
  double GetMinY(TLengthUnit aUnit) const;
  // Extremes as length records; 0 in the global unit for an empty list.
  TLengthRecord GetMax_X() const;
  TLengthRecord GetMax_Y() const;
  TLengthRecord GetMin_X() const;
  TLengthRecord GetMin_Y() const;
  double GetMaxX() const { return GetMax_X().Value(); }
  double GetMaxY() const { return GetMax_Y().Value(); }
  double GetMinX() const { return GetMin_X().Value(); }
  double GetMinY() const { return GetMin_Y().Value(); }
  // The smallest coordinate (in aUnit) that is greater than aMinValue beyond the tolerance;
  // aMinValue when none is.
  double GetMinX(TLengthUnit aUnit, double aMinValue) const;
  double GetMinY(TLengthUnit aUnit, double aMinValue) const;
  void GetExtrema(TLengthUnit aUnit, double& aMinX, double& aMinY, double& aMaxX, double& aMaxY) const;
  TDblRect GetExtrema(TLengthUnit aUnit) const;
  TPoint2D MidPoint(TLengthUnit aUnit) const;

  // P (global unit) inside the outline by the crossing test.
  bool PointInPolygon(const TPoint2D& P) const;
  // P (global unit) on an edge of the closed outline; false with fewer than two points.
  bool PointAtPolygon(const TPoint2D& P) const;

  void MovePoints(double aDeltaX, double aDeltaY, TLengthUnit aUnit);
  // Degrees, counter-clockwise about aCenter (in aUnit); the point objects stay the same.
  void RotatePoints(double aAngle, const TPoint3D& aCenter, TLengthUnit aUnit);
  void ScalePoints(double aFactorX, double aFactorY, const TPoint3D& aCenter, TLengthUnit aUnit);
  void SetSpecificX(double aFrom, double aTo, TLengthUnit aUnit);
  void SetSpecificY(double aFrom, double aTo, TLengthUnit aUnit);
  // Turn the outline about the mean of its points / the middle of its extents. The list then
  // holds new point objects stored in millimetres: references to the former points are invalid.
  void RotateAroundCenter(double aAngleDeg);
  void RotateAroundMidPoint(double aAngleDeg);

 private:
  std::vector<std::unique_ptr<Item>> FItems;
};

extern template class TGeometryPoints2D<TGeometryPoint2D>;

}  // namespace foundation
