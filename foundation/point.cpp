// Out-of-line operations of the point records: angles, lines, rotation, coordinate systems.
#include "foundation/point.h"

#include <algorithm>

#include "foundation/matrix.h"

namespace foundation {

namespace {

constexpr double cPi = 3.14159265358979323846;

// World-to-object matrix of the arbitrary-axis rule for the normal aOcsAxis.
Matrix OcsMatrix(const TPoint3D& aOcsAxis) {
  // For the Z axis the rule below would arrive at the same matrix: Y x Z is X and Z x X is Y.
  if (aOcsAxis.Equals(AxisZ3D, 0.0F)) return IdentityMatrix;
  constexpr double cArbitraryAxisLimit = 1.0 / 64.0;
  TPoint3D ax;
  // Close to the Z axis the product Z x axis is almost zero and its direction would be mostly
  // rounding noise, so Y is crossed with the axis instead.
  if (std::fabs(aOcsAxis.x) >= cArbitraryAxisLimit || std::fabs(aOcsAxis.y) >= cArbitraryAxisLimit) {
    ax = AxisZ3D.Cross(aOcsAxis).Normalize();
  } else {
    ax = AxisY3D.Cross(aOcsAxis).Normalize();
  }
  // This order of the product makes ax, ay and the normal a right-handed system. The normal itself
  // enters the matrix unnormalised, so aOcsAxis has to be a unit vector or z is scaled.
  const TPoint3D ay = aOcsAxis.Cross(ax).Normalize();
  return TMatrixUtils::TransformationMatrix(ax, ay, aOcsAxis);
}

// Works on a copy, so the caller's matrix stays unchanged. A matrix whose determinant is too small
// comes back as the identity, and the UnTransform methods then return the point as it was.
Matrix Inverted(const Matrix& aMatrix) {
  Matrix inverse = aMatrix;
  inverse.CADInvert(cSingleTinyEpsilon);
  return inverse;
}

// The bounds may come in either order and both belong to the range.
bool InBox(double v, double a, double b) {
  return std::min(a, b) <= v && v <= std::max(a, b);
}

}  // namespace

// ---- TPoint3D ----

TPoint3D TPoint3D::Round() const {
  // nearbyint follows the current rounding mode; in the default mode halves go to the even
  // neighbour, so 2.5 gives 2 and 3.5 gives 4.
  return {std::nearbyint(x), std::nearbyint(y), std::nearbyint(z)};
}

double TPoint3D::Distance2D(const TPoint3D& aDestination, TConversionStategy2D3D aConversionStrategy) const {
  return TPoint2D::FromPoint3D(*this, aConversionStrategy)
      .Distance(TPoint2D::FromPoint3D(aDestination, aConversionStrategy));
}

// The angle to the X axis, from 0 to pi and without a sign: (0, 1, 0) and (0, -1, 0) both give
// pi/2. The 2D version tells them apart.
double TPoint3D::AngleInRad() const {
  const double c = Normalize().x;
  // Rounding must not push the cosine out of acos' domain.
  return std::acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c));
}

double TPoint3D::AngleInDegree() const {
  return AngleInRad() * cRadToDeg;
}

TPoint3D TPoint3D::NewPointPolar(double aDistance, double aAngleInDeg) const {
  const double a = aAngleInDeg * cDegToRad;
  return {x + aDistance * std::cos(a), y + aDistance * std::sin(a), z};
}

// Foot of the perpendicular: the offset from L1 is projected on the line's unit direction. For (3,
// 4, 0) and a line from the origin to (10, 0, 0) the projection is 3 and the foot (3, 0, 0). When
// L1 and L2 coincide there is no direction and the point itself is returned, so DistanceToLine
// then gives 0.
TPoint3D TPoint3D::PerpendicularToLine(const TPoint3D& L1, const TPoint3D& L2) const {
  if (L1.Equals(L2, 0.0F)) return *this;
  const TPoint3D d = L2.Subtract(L1).Normalize();
  return L1.Add(d.Scale(d.Dot(Subtract(L1))));
}

double TPoint3D::DistanceToLine(const TPoint3D& L1, const TPoint3D& L2) const {
  return Distance(PerpendicularToLine(L1, L2));
}

double TPoint3D::DistanceToLineSegment(const TPoint3D& L1, const TPoint3D& L2) const {
  const TPoint3D f = PerpendicularToLine(L1, L2);
  // The foot already lies on the line, so being inside the box of the two ends means being between
  // them. From (13, 4, 0) to the segment from the origin to (10, 0, 0) the foot is outside, and
  // the nearer end gives 5.
  if (InBox(f.x, L1.x, L2.x) && InBox(f.y, L1.y, L2.y) && InBox(f.z, L1.z, L2.z)) return Distance(f);
  return std::min(Distance(L1), Distance(L2));
}

TPoint3D TPoint3D::ClosestPointOnLineSegment(const TPoint3D& L1, const TPoint3D& L2) const {
  const TPoint3D f = PerpendicularToLine(L1, L2);
  if (f.IsOnLineSegment(L1, L2)) return f;
  // At equal distances L1 is chosen.
  return Distance(L2) >= Distance(L1) ? L1 : L2;
}

bool TPoint3D::IsOnLineSegment(const TPoint3D& L1, const TPoint3D& L2) const {
  const TPoint3D u = L1.Subtract(*this);
  const TPoint3D w = L2.Subtract(*this);
  const double lu = u.VectorLength();
  const double lw = w.VectorLength();
  // A point on one of the ends counts as on the segment; returning here also avoids dividing by a
  // zero length.
  if (IsZero(lu) || IsZero(lw)) return true;
  // Seen from a point between the ends, the two ends lie in opposite directions, so the cosine is
  // -1. For (3, 0, 0) between 0 and 10 on the X axis it is -21 / (3 * 7).
  return SameValue(u.Dot(w) / (lu * lw), -1.0, 0.0);
}

TPoint3D TPoint3D::Rotate(const TPoint3D& aCenter, const TPoint3D& aAxis, double aAngleInDeg) const {
  const double a = aAngleInDeg * cDegToRad;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const TPoint3D k = aAxis.Normalize();
  const TPoint3D v = Subtract(aCenter);
  // Rodrigues' formula about aCenter: the offset scaled by the cosine, the part perpendicular to
  // axis and offset scaled by the sine, and the part along the axis restored. It turns the same
  // way as RotateMatrix.
  return aCenter.Add(v.Scale(c)).Add(k.Cross(v).Scale(s)).Add(k.Scale(k.Dot(v) * (1.0 - c)));
}

TPoint3D TPoint3D::FromWcsToOcs(const TPoint3D& aOcsAxis) const {
  return Transform(OcsMatrix(aOcsAxis));
}

// Goes through CADInvert with its single-precision rounding, so a round trip with FromWcsToOcs
// returns the point only to about seven digits.
TPoint3D TPoint3D::FromOcsToWcs(const TPoint3D& aOcsAxis) const {
  return UnTransform(OcsMatrix(aOcsAxis));
}

TPoint3D TPoint3D::Transform(const Matrix& aMatrix) const {
  return TransformPoint(*this, aMatrix);
}

TPoint3D TPoint3D::TransformUnscaled(const Matrix& aMatrix) const {
  return TransformPointUnscaled(*this, aMatrix);
}

// The inverse is computed anew on each call; for many points under one matrix, invert it once and
// use Transform.
TPoint3D TPoint3D::UnTransform(const Matrix& aMatrix) const {
  return TransformPoint(*this, Inverted(aMatrix));
}

TPoint3D TPoint3D::UnTransformUnscaled(const Matrix& aMatrix) const {
  return TransformPointUnscaled(*this, Inverted(aMatrix));
}

// ---- TPoint2D ----

TPoint2D TPoint2D::FromPoint3D(const TPoint3D& aPoint3D, TConversionStategy2D3D aConversionStrategy) {
  // The two remaining coordinates keep their order, so csIgnoreX puts y into the 2D x and z into
  // the 2D y. ToPoint3D must use the same strategy to put them back; the dropped coordinate
  // returns as 0.
  switch (aConversionStrategy) {
    case TConversionStategy2D3D::csIgnoreX:
      return {aPoint3D.y, aPoint3D.z};
    case TConversionStategy2D3D::csIgnoreY:
      return {aPoint3D.x, aPoint3D.z};
    case TConversionStategy2D3D::csIgnoreZ:
      return {aPoint3D.x, aPoint3D.y};
  }
  return {};
}

TPoint3D TPoint2D::ToPoint3D(TConversionStategy2D3D aConversionStrategy) const {
  switch (aConversionStrategy) {
    case TConversionStategy2D3D::csIgnoreX:
      return {0.0, x, y};
    case TConversionStategy2D3D::csIgnoreY:
      return {x, 0.0, y};
    case TConversionStategy2D3D::csIgnoreZ:
      return {x, y, 0.0};
  }
  return {};
}

double TPoint2D::AngleInRad() const {
  // A vector with both parts near zero has no usable direction and gets angle 0; otherwise the
  // result is signed, from -pi to pi.
  if (IsZero(y) && IsZero(x)) return 0.0;
  return std::atan2(y, x);
}

double TPoint2D::AngleInDegree() const {
  return AngleInRad() * cRadToDeg;
}

TPoint2D TPoint2D::NewPointPolar(double aDistance, double aAngleInDeg) const {
  const double a = aAngleInDeg / 180.0 * cPi;
  return {x + aDistance * std::cos(a), y + aDistance * std::sin(a)};
}

TPoint2D TPoint2D::PerpendicularToLine(const TPoint2D& L1, const TPoint2D& L2) const {
  // Both differences must be tiny for the ends to count as one point; a vertical or horizontal
  // line has just one and goes on to the projection.
  if (IsZeroExt(static_cast<long double>(L2.x) - L1.x, cSingleTinyEpsilon) &&
      IsZeroExt(static_cast<long double>(L2.y) - L1.y, cSingleTinyEpsilon)) {
    return *this;
  }
  const TPoint2D d = L2.Subtract(L1).Normalize();
  return L1.Add(d.Scale(d.Dot(Subtract(L1))));
}

double TPoint2D::DistanceToLine(const TPoint2D& L1, const TPoint2D& L2) const {
  return Distance(PerpendicularToLine(L1, L2));
}

double TPoint2D::DistanceToLineSegment(const TPoint2D& L1, const TPoint2D& L2) const {
  const TPoint2D f = PerpendicularToLine(L1, L2);
  if (InBox(f.x, L1.x, L2.x) && InBox(f.y, L1.y, L2.y)) return Distance(f);
  return std::min(Distance(L1), Distance(L2));
}

TPoint2D TPoint2D::ClosestPointOnLineSegment(const TPoint2D& L1, const TPoint2D& L2) const {
  const TPoint2D f = PerpendicularToLine(L1, L2);
  // When the ends coincide the foot is the point itself; unless it lies on them, the test fails
  // and L1 is returned.
  if (f.IsOnLineSegment(L1, L2)) return f;
  return Distance(L2) >= Distance(L1) ? L1 : L2;
}

bool TPoint2D::IsOnLineSegment(const TPoint2D& L1, const TPoint2D& L2) const {
  const TPoint2D u = L1.Subtract(*this);
  const TPoint2D w = L2.Subtract(*this);
  const double lu = u.VectorLength();
  const double lw = w.VectorLength();
  if (IsZero(lu) || IsZero(lw)) return true;
  return SameValue(u.Dot(w) / (lu * lw), -1.0, 0.0);
}

// Positive angles turn counter-clockwise: (1, 0) about the origin by 90 degrees gives (0, 1), up
// to rounding.
TPoint2D TPoint2D::Rotate(const TPoint2D& aCenter, double aAngleInDeg) const {
  const double a = aAngleInDeg * cDegToRad;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double u = x - aCenter.x;
  const double w = y - aCenter.y;
  return {aCenter.x + (u * c - w * s), aCenter.y + (u * s + w * c)};
}

}  // namespace foundation
