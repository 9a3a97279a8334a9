// 4x4 transformation matrices for the row-vector convention: a point (x, y, z, 1) is multiplied
// from the left, the fourth row holds the translation and A x B applies A first, then B.
// TMatrixUtils builds matrices for that convention; TMatrixUtilsLegacy builds the transposed,
// column-vector forms (mixing the two transposes a transformation). Nothing here throws.
#pragma once

#include <array>
#include <memory>

#include "foundation/point.h"

namespace foundation {

struct Matrix {
  // Row by row: element (r, c) is val[4 * r + c].
  std::array<double, 16> val{};

  double& At(int r, int c) { return val[static_cast<std::size_t>(4 * r + c)]; }
  double At(int r, int c) const { return val[static_cast<std::size_t>(4 * r + c)]; }

  // Self x aMatrix.
  Matrix MatrixMultiply(const Matrix& aMatrix) const;
  // Replaces Self by its inverse, or by the identity when |det| < aEpsilon or det is NaN. The
  // elements are rounded to single precision before the adjugate is formed, so the inverse holds
  // about seven significant digits.
  void CADInvert(float aEpsilon);
  // Determinant in double precision (cofactor expansion along row 0).
  double Determinant() const;

  friend bool operator==(const Matrix& a, const Matrix& b) { return a.val == b.val; }
};

using pMatrix = Matrix*;

inline constexpr Matrix IdentityMatrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// (x, y, z, 1) x M; the fourth column is ignored.
TPoint3D TransformPoint(const TPoint3D& aPoint, const Matrix& aMatrix);
// As TransformPoint, each coordinate divided by w = x*m03 + y*m13 + z*m23 + m33 (w = 0 gives
// infinities or NaN by the IEEE rules).
TPoint3D TransformPointUnscaled(const TPoint3D& aPoint, const Matrix& aMatrix);

class TMatrixUtils {
 public:
  // A heap matrix initialised to the identity; the caller owns it.
  static std::unique_ptr<Matrix> Allocate_Matrix();
  // Frees the matrix and leaves m null.
  static void Deallocate_Matrix(std::unique_ptr<Matrix>& m) { m.reset(); }

  static Matrix TranslateMatrix(const TPoint3D& aDirection);
  static Matrix ScaleMatrix(double aFactor);
  static Matrix ScaleMatrix(const TPoint3D& p);
  // Counter-clockwise by aAngleInRad about aAxis through the origin (looking against the axis);
  // the axis is normalised first; a zero axis gives cos(a) times the identity in the 3x3 block.
  static Matrix RotateMatrix(long double aAngleInRad, const TPoint3D& aAxis);
  // The axes as the first three columns: maps a world point p to (p.Ax, p.Ay, p.Az).
  static Matrix TransformationMatrix(const TPoint3D& aAxisx, const TPoint3D& aAxisy, const TPoint3D& aAxisz);
};

class TMatrixUtilsLegacy : public TMatrixUtils {
 public:
  // The axes as the first three rows: maps object (u, v, w) to u*Ax + v*Ay + w*Az.
  static Matrix CreateTransformation(const TPoint3D& aAxisx, const TPoint3D& aAxisy, const TPoint3D& aAxisz);
  // Column-vector rotations from cosine and sine; under TransformPoint they turn by -a.
  static Matrix XRotateMatrix(double aCosA, double aSinA);
  static Matrix YRotateMatrix(double aCosA, double aSinA);
  static Matrix ZRotateMatrix(double aCosA, double aSinA);
};

}  // namespace foundation
