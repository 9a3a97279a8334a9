// Plain geometric value records: TPoint3D (point or vector in space), TPoint2D (in the plane),
// TPoint4D (homogeneous) and TDblRect, with their vector algebra and tolerance rules.
// Coordinates are doubles in whatever length unit the caller uses; angles are radians unless the
// name says Deg/Degree. Nothing here allocates or throws; degenerate input gives a fallback value.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/tolerance.h"

namespace foundation {

struct Matrix;  // foundation/matrix.h
struct TPoint2D;
struct TPoint4D;

// Which coordinate a 3D point drops on the way to 2D (or which is 0 on the way back).
enum class TConversionStategy2D3D : int { csIgnoreX = 0, csIgnoreY = 1, csIgnoreZ = 2 };

struct TPoint3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr TPoint3D() = default;
  constexpr TPoint3D(double aX, double aY, double aZ) : x(aX), y(aY), z(aZ) {}

  // Construction and conversion.
  TPoint3D& Create(double aX, double aY, double aZ) {
    x = aX;
    y = aY;
    z = aZ;
    return *this;
  }
  static constexpr TPoint3D Make(double aX, double aY, double aZ) { return {aX, aY, aZ}; }
  void Assign(const TPoint3D& aSource) { *this = aSource; }
  static void Swap(TPoint3D& A, TPoint3D& B) {
    const TPoint3D t = A;
    A = B;
    B = t;
  }
  TPoint4D ToPoint4d(double w) const;

  // Class forms that write an out argument.
  static void Add(const TPoint3D& A, const TPoint3D& B, TPoint3D& R) { R = A.Add(B); }
  static void Subtract(const TPoint3D& A, const TPoint3D& B, TPoint3D& R) { R = A.Subtract(B); }
  static void Scale(const TPoint3D& V, TPoint3D& R, double aFactor) { R = V.Scale(aFactor); }
  static void Normalize(const TPoint3D& V, TPoint3D& R) { R = V.Normalize(); }

  // Arithmetic; every method returns a new record.
  TPoint3D Negate() const { return {-x, -y, -z}; }
  TPoint3D Scale(double aFactor) const { return {x * aFactor, y * aFactor, z * aFactor}; }
  TPoint3D Scale(const TPoint3D& aFactors) const { return {x * aFactors.x, y * aFactors.y, z * aFactors.z}; }
  TPoint3D Scale(double aFactorX, double aFactorY, double aFactorZ) const {
    return {x * aFactorX, y * aFactorY, z * aFactorZ};
  }
  TPoint3D Add(const TPoint3D& aPointToAdd) const {
    return {x + aPointToAdd.x, y + aPointToAdd.y, z + aPointToAdd.z};
  }
  TPoint3D Add(double aX, double aY, double aZ) const { return {x + aX, y + aY, z + aZ}; }
  TPoint3D Subtract(const TPoint3D& aPointToSubtract) const {
    return {x - aPointToSubtract.x, y - aPointToSubtract.y, z - aPointToSubtract.z};
  }
  TPoint3D SubtractFrom(const TPoint3D& aPointToSubtractFrom) const {
    return aPointToSubtractFrom.Subtract(*this);
  }
  TPoint3D VectorTo(const TPoint3D& aDestination) const { return aDestination.Subtract(*this); }
  TPoint3D IncX(double aIncreaseBy) const { return {x + aIncreaseBy, y, z}; }
  TPoint3D IncY(double aIncreaseBy) const { return {x, y + aIncreaseBy, z}; }
  TPoint3D IncZ(double aIncreaseBy) const { return {x, y, z + aIncreaseBy}; }
  TPoint3D DecX(double aDecreaseBy) const { return {x - aDecreaseBy, y, z}; }
  TPoint3D DecY(double aDecreaseBy) const { return {x, y - aDecreaseBy, z}; }
  TPoint3D DecZ(double aDecreaseBy) const { return {x, y, z - aDecreaseBy}; }
  TPoint3D SetX(double aNewValue) const { return {aNewValue, y, z}; }
  TPoint3D SetY(double aNewValue) const { return {x, aNewValue, z}; }
  TPoint3D SetZ(double aNewValue) const { return {x, y, aNewValue}; }
  TPoint3D NegX() const { return {-x, y, z}; }
  TPoint3D NegY() const { return {x, -y, z}; }
  TPoint3D NegZ() const { return {x, y, -z}; }
  TPoint3D Middle(const TPoint3D& aDestination) const {
    return {(x + aDestination.x) / 2.0, (y + aDestination.y) / 2.0, (z + aDestination.z) / 2.0};
  }
  // The direction is used as given, not normalised.
  TPoint3D Move(const TPoint3D& aNormalizedDirection, double aDistance) const {
    return Add(aNormalizedDirection.Scale(aDistance));
  }
  // Each coordinate to the nearest integer, halves to even; stays a double (no integer range limit).
  TPoint3D Round() const;

  // Lengths, products, directions.
  double VectorLength() const { return std::sqrt(x * x + y * y + z * z); }
  double Norm() const { return x * x + y * y + z * z; }  // squared length
  double Distance(const TPoint3D& aDestination) const { return aDestination.Subtract(*this).VectorLength(); }
  double Distance2D(const TPoint3D& aDestination, TConversionStategy2D3D aConversionStrategy) const;
  double Dot(const TPoint3D& v) const { return x * v.x + y * v.y + z * v.z; }
  long double Dot80(const TPoint3D& v) const {
    return static_cast<long double>(x) * v.x + static_cast<long double>(y) * v.y +
           static_cast<long double>(z) * v.z;
  }
  TPoint3D Cross(const TPoint3D& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  // Self / VectorLength; the origin when the length is exactly 0.
  TPoint3D Normalize() const {
    const double len = VectorLength();
    if (len == 0.0) return {};
    return {x / len, y / len, z / len};
  }
  // The origin when the length is within 1e-12 of 0, else Normalize.
  TPoint3D NormalizeOrOrigin() const { return IsZero(VectorLength()) ? TPoint3D{} : Normalize(); }
  TPoint3D NormalizedDirection(const TPoint3D& aDestination) const {
    return VectorTo(aDestination).Normalize();
  }
  // Unsigned angle to +X in space, 0..pi; pi/2 for a zero vector.
  double AngleInRad() const;
  double AngleInDegree() const;
  TPoint3D NewPointPolar(double aDistance, double aAngleInDeg) const;

  // Lines and segments through L1, L2.
  TPoint3D PerpendicularToLine(const TPoint3D& L1, const TPoint3D& L2) const;
  double DistanceToLine(const TPoint3D& L1, const TPoint3D& L2) const;
  double DistanceToLineSegment(const TPoint3D& L1, const TPoint3D& L2) const;
  TPoint3D ClosestPointOnLineSegment(const TPoint3D& L1, const TPoint3D& L2) const;
  bool IsOnLineSegment(const TPoint3D& L1, const TPoint3D& L2) const;

  // Counter-clockwise when looking against aAxis; degrees.
  TPoint3D Rotate(const TPoint3D& aCenter, const TPoint3D& aAxis, double aAngleInDeg) const;

  // Relative equality per coordinate (SameValue with aEpsilon; 0 = relative 1e-12 with 1e-12 floor).
  bool Equals(const TPoint3D& aCompareTo, float aEpsilon = 0.0F) const {
    return SameValue(x, aCompareTo.x, aEpsilon) && SameValue(y, aCompareTo.y, aEpsilon) &&
           SameValue(z, aCompareTo.z, aEpsilon);
  }
  friend bool operator==(const TPoint3D& a, const TPoint3D& b) { return a.Equals(b, 0.0F); }

  // Object/world coordinates by the arbitrary-axis rule; aOcsAxis need not be of unit length.
  TPoint3D FromWcsToOcs(const TPoint3D& aOcsAxis) const;
  TPoint3D FromOcsToWcs(const TPoint3D& aOcsAxis) const;

  // Matrix application (row vector times matrix); UnTransform* invert the matrix first.
  TPoint3D Transform(const Matrix& aMatrix) const;
  TPoint3D TransformUnscaled(const Matrix& aMatrix) const;
  TPoint3D UnTransform(const Matrix& aMatrix) const;
  TPoint3D UnTransformUnscaled(const Matrix& aMatrix) const;
};

inline TPoint3D operator+(const TPoint3D& a, const TPoint3D& b) {
  return a.Add(b);
}
inline TPoint3D operator-(const TPoint3D& a, const TPoint3D& b) {
  return a.Subtract(b);
}
inline TPoint3D operator-(const TPoint3D& a) {
  return a.Negate();
}
inline TPoint3D operator+(const TPoint3D& a) {
  return a;
}
inline TPoint3D operator*(const TPoint3D& a, double b) {
  return a.Scale(b);
}
inline TPoint3D operator*(double a, const TPoint3D& b) {
  return b.Scale(a);
}
// Scales by 1 / b: a zero divisor gives infinities or NaN by the IEEE rules.
inline TPoint3D operator/(const TPoint3D& a, double b) {
  return a.Scale(1.0 / b);
}

struct TPoint2D {
  double x = 0.0;
  double y = 0.0;

  constexpr TPoint2D() = default;
  constexpr TPoint2D(double aX, double aY) : x(aX), y(aY) {}

  TPoint2D& Create(double aX, double aY) {
    x = aX;
    y = aY;
    return *this;
  }
  static constexpr TPoint2D Make(double aX, double aY) { return {aX, aY}; }
  void Assign(const TPoint2D& aSource) { *this = aSource; }
  static TPoint2D FromPoint3D(const TPoint3D& aPoint3D, TConversionStategy2D3D aConversionStrategy);
  TPoint3D ToPoint3D(double aZ) const { return {x, y, aZ}; }
  TPoint3D ToPoint3D(TConversionStategy2D3D aConversionStrategy) const;

  TPoint2D Negate() const { return {-x, -y}; }
  TPoint2D Scale(double aFactor) const { return {x * aFactor, y * aFactor}; }
  TPoint2D Scale(const TPoint2D& aFactors) const { return {x * aFactors.x, y * aFactors.y}; }
  TPoint2D Add(const TPoint2D& aPointToAdd) const { return {x + aPointToAdd.x, y + aPointToAdd.y}; }
  TPoint2D Add(double aX, double aY) const { return {x + aX, y + aY}; }
  TPoint2D Subtract(const TPoint2D& aPointToSubtract) const {
    return {x - aPointToSubtract.x, y - aPointToSubtract.y};
  }
  TPoint2D SubtractFrom(const TPoint2D& aPointToSubtractFrom) const {
    return aPointToSubtractFrom.Subtract(*this);
  }
  TPoint2D VectorTo(const TPoint2D& aDestination) const { return aDestination.Subtract(*this); }
  TPoint2D IncX(double aIncreaseBy) const { return {x + aIncreaseBy, y}; }
  TPoint2D IncY(double aIncreaseBy) const { return {x, y + aIncreaseBy}; }
  TPoint2D DecX(double aDecreaseBy) const { return {x - aDecreaseBy, y}; }
  TPoint2D DecY(double aDecreaseBy) const { return {x, y - aDecreaseBy}; }
  TPoint2D SetX(double aNewValue) const { return {aNewValue, y}; }
  TPoint2D SetY(double aNewValue) const { return {x, aNewValue}; }
  TPoint2D NegX() const { return {-x, y}; }
  TPoint2D NegY() const { return {x, -y}; }
  TPoint2D Middle(const TPoint2D& aDestination) const {
    return {(x + aDestination.x) / 2.0, (y + aDestination.y) / 2.0};
  }
  TPoint2D Move(const TPoint2D& aNormalizedDirection, double aDistance) const {
    return Add(aNormalizedDirection.Scale(aDistance));
  }

  double VectorLength() const { return std::sqrt(x * x + y * y); }
  double Norm() const { return x * x + y * y; }  // squared length
  double Distance(const TPoint2D& aDestination) const { return aDestination.Subtract(*this).VectorLength(); }
  double Dot(const TPoint2D& v) const { return x * v.x + y * v.y; }
  // The scalar z of the 3D cross product.
  double Cross(const TPoint2D& v) const { return x * v.y - y * v.x; }
  TPoint2D Normalize() const {
    const double len = VectorLength();
    if (len == 0.0) return {};
    return {x / len, y / len};
  }
  TPoint2D NormalizeOrOrigin() const { return IsZero(VectorLength()) ? TPoint2D{} : Normalize(); }
  // Signed direction angle, -pi..pi; 0 for a (near) zero vector.
  double AngleInRad() const;
  double AngleInDegree() const;
  TPoint2D NewPointPolar(double aDistance, double aAngleInDeg) const;

  TPoint2D PerpendicularToLine(const TPoint2D& L1, const TPoint2D& L2) const;
  double DistanceToLine(const TPoint2D& L1, const TPoint2D& L2) const;
  double DistanceToLineSegment(const TPoint2D& L1, const TPoint2D& L2) const;
  TPoint2D ClosestPointOnLineSegment(const TPoint2D& L1, const TPoint2D& L2) const;
  bool IsOnLineSegment(const TPoint2D& L1, const TPoint2D& L2) const;

  TPoint2D Rotate(const TPoint2D& aCenter, double aAngleInDeg) const;

  // Absolute equality: extended IsZero of the coordinate differences (aEpsilon 0 means 1e-16).
  bool Equals(const TPoint2D& aCompareTo, float aEpsilon = 0.0F) const {
    return IsZeroExt(static_cast<long double>(x) - aCompareTo.x, aEpsilon) &&
           IsZeroExt(static_cast<long double>(y) - aCompareTo.y, aEpsilon);
  }
  // Practically exact.
  friend bool operator==(const TPoint2D& a, const TPoint2D& b) { return a.Equals(b, cSingleTinyEpsilon); }
};

inline TPoint2D operator+(const TPoint2D& a, const TPoint2D& b) {
  return a.Add(b);
}
inline TPoint2D operator-(const TPoint2D& a, const TPoint2D& b) {
  return a.Subtract(b);
}
inline TPoint2D operator-(const TPoint2D& a) {
  return a.Negate();
}
inline TPoint2D operator+(const TPoint2D& a) {
  return a;
}
inline TPoint2D operator*(const TPoint2D& a, double b) {
  return a.Scale(b);
}
inline TPoint2D operator*(double a, const TPoint2D& b) {
  return b.Scale(a);
}
inline TPoint2D operator/(const TPoint2D& a, double b) {
  return a.Scale(1.0 / b);
}

struct TPoint4D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 0.0;

  constexpr TPoint4D() = default;
  constexpr TPoint4D(double aX, double aY, double aZ, double aW) : x(aX), y(aY), z(aZ), w(aW) {}
  TPoint4D& Create(double aX, double aY, double aZ, double aW) {
    x = aX;
    y = aY;
    z = aZ;
    w = aW;
    return *this;
  }
  static constexpr TPoint4D Make(double aX, double aY, double aZ, double aW) { return {aX, aY, aZ, aW}; }
};

inline TPoint4D TPoint3D::ToPoint4d(double w) const {
  return {x, y, z, w};
}

// Axis-parallel rectangle; y grows upwards, so Top is the larger y and Bottom the smaller.
struct TDblRect {
  double Left = 0.0;
  double Top = 0.0;
  double Right = 0.0;
  double Bottom = 0.0;

  TPoint2D TopLeft() const { return {Left, Top}; }
  TPoint2D BottomRight() const { return {Right, Bottom}; }
  void SetTopLeft(const TPoint2D& p) {
    Left = p.x;
    Top = p.y;
  }
  void SetBottomRight(const TPoint2D& p) {
    Right = p.x;
    Bottom = p.y;
  }
  // All bounds inclusive; an inverted rectangle contains nothing.
  bool IsPoint2DinRect(const TPoint2D& aP) const {
    return Left <= aP.x && aP.x <= Right && Bottom <= aP.y && aP.y <= Top;
  }
};

using TPointList = std::vector<TPoint3D>;
using TPointList2D = std::vector<TPoint2D>;
using TPointList4D = std::vector<TPoint4D>;
using PPoint3D = TPoint3D*;
using TDoubleArray = std::vector<double>;
using TBulgeList = std::vector<double>;

// A polyface face: four point numbers counted from 1.
struct TPolyFace {
  std::int32_t nf[4] = {0, 0, 0, 0};
};
using TFaceList = std::vector<TPolyFace>;

inline constexpr TPoint3D Origin3D{0.0, 0.0, 0.0};
inline constexpr TPoint2D Origin2D{0.0, 0.0};
inline constexpr TPoint3D AxisX3D{1.0, 0.0, 0.0};
inline constexpr TPoint3D AxisY3D{0.0, 1.0, 0.0};
inline constexpr TPoint3D AxisZ3D{0.0, 0.0, 1.0};

inline constexpr double cDegToRad = 0.017453292519943295769;
inline constexpr double cRadToDeg = 57.295779513082320877;

}  // namespace foundation
