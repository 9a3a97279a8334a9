// Matrix product, inversion, point transformation and the two matrix builders.
#include "foundation/matrix.h"

#include <cfloat>

namespace foundation {

namespace {

// Determinant of the 3x3 minor of m without row r and column c.
double Minor3(const std::array<double, 16>& m, int r, int c) {
  // Each loop skips one index and keeps the other three in order, so r = 1 gives rows {0, 2, 3}.
  // Both r and c must lie in 0..3: with any other value no index is skipped and a fourth one is
  // written past the array.
  int rows[3];
  int cols[3];
  for (int i = 0, k = 0; i < 4; ++i) {
    if (i != r) rows[k++] = i;
  }
  for (int i = 0, k = 0; i < 4; ++i) {
    if (i != c) cols[k++] = i;
  }
  auto e = [&](int i, int j) { return m[static_cast<std::size_t>(4 * rows[i] + cols[j])]; };
  return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) -
         e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
         e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

// Rounds to the nearest single-precision value; beyond the float range gives an infinity
// (an explicit guard, since such a narrowing conversion is not defined by the language).
double RoundToSingle(double v) {
  // NaN fails both comparisons and passes through the cast below as NaN.
  if (v > static_cast<double>(FLT_MAX) || v < -static_cast<double>(FLT_MAX)) {
    // Values between FLT_MAX and the rounding midpoint still round to FLT_MAX.
    const double limit = static_cast<double>(FLT_MAX) * (1.0 + 0x1p-25);
    if (std::fabs(v) < limit) return v > 0 ? static_cast<double>(FLT_MAX) : -static_cast<double>(FLT_MAX);
    return v > 0 ? HUGE_VAL : -HUGE_VAL;
  }
  return static_cast<double>(static_cast<float>(v));
}

}  // namespace

// The product is gathered in a separate matrix, so aMatrix may be the same object as Self.
Matrix Matrix::MatrixMultiply(const Matrix& aMatrix) const {
  Matrix result;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += At(r, k) * aMatrix.At(k, c);
      result.At(r, c) = sum;
    }
  }
  return result;
}

// Signs alternate along row 0: columns 0 and 2 are added, 1 and 3 subtracted.
double Matrix::Determinant() const {
  double d = 0.0;
  for (int c = 0; c < 4; ++c) {
    const double term = At(0, c) * Minor3(val, 0, c);
    d += (c % 2 == 0) ? term : -term;
  }
  return d;
}

void Matrix::CADInvert(float aEpsilon) {
  // The determinant comes from the full double elements; only the cofactors below use the rounded
  // ones.
  const double d = Determinant();
  // The test is written as a negated >= so that a NaN determinant, for which every comparison is
  // false, also ends in the identity. Only a positive aEpsilon keeps a zero determinant away from
  // the division below.
  if (!(std::fabs(d) >= static_cast<double>(aEpsilon))) {
    *this = IdentityMatrix;
    return;
  }
  // The copy is also what lets the loop write into val: each cofactor still needs elements that
  // earlier passes have already overwritten.
  std::array<double, 16> rounded{};
  for (std::size_t i = 0; i < 16; ++i) rounded[i] = RoundToSingle(val[i]);
  // For a uniform scale by 2 the determinant is 8 and f is 0.125; the cofactor of (0, 0) is 2 * 2
  // * 1 = 4, so the inverse holds 0.5 there.
  const double f = 1.0 / d;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Adjugate: element (r, c) is the cofactor of (c, r).
      const double cof = Minor3(rounded, c, r);
      At(r, c) = ((r + c) % 2 == 0 ? cof : -cof) * f;
    }
  }
}

TPoint3D TransformPoint(const TPoint3D& p, const Matrix& m) {
  return {p.x * m.val[0] + p.y * m.val[4] + p.z * m.val[8] + m.val[12],
          p.x * m.val[1] + p.y * m.val[5] + p.z * m.val[9] + m.val[13],
          p.x * m.val[2] + p.y * m.val[6] + p.z * m.val[10] + m.val[14]};
}

// With a fourth column of (0, 0, 0, 1) w is 1 and the result equals that of TransformPoint.
TPoint3D TransformPointUnscaled(const TPoint3D& p, const Matrix& m) {
  const double w = p.x * m.val[3] + p.y * m.val[7] + p.z * m.val[11] + m.val[15];
  const TPoint3D t = TransformPoint(p, m);
  return {t.x / w, t.y / w, t.z / w};
}

std::unique_ptr<Matrix> TMatrixUtils::Allocate_Matrix() {
  return std::make_unique<Matrix>(IdentityMatrix);
}

Matrix TMatrixUtils::TranslateMatrix(const TPoint3D& aDirection) {
  Matrix m = IdentityMatrix;
  m.At(3, 0) = aDirection.x;
  m.At(3, 1) = aDirection.y;
  m.At(3, 2) = aDirection.z;
  return m;
}

Matrix TMatrixUtils::ScaleMatrix(double aFactor) {
  return ScaleMatrix(TPoint3D{aFactor, aFactor, aFactor});
}

Matrix TMatrixUtils::ScaleMatrix(const TPoint3D& p) {
  Matrix m = IdentityMatrix;
  m.At(0, 0) = p.x;
  m.At(1, 1) = p.y;
  m.At(2, 2) = p.z;
  return m;
}

// Axis-angle rotation laid out for row vectors, so the sine terms have the opposite signs of the
// column-vector form. A quarter turn about Z has c = 0, s = 1, t = 1, hence element (0, 1) = 1 and
// (1, 0) = -1, and (1, 0, 0) goes to (0, 1, 0).
Matrix TMatrixUtils::RotateMatrix(long double aAngleInRad, const TPoint3D& aAxis) {
  const TPoint3D k = aAxis.Normalize();
  const double x = k.x;
  const double y = k.y;
  const double z = k.z;
  const double c = static_cast<double>(std::cos(aAngleInRad));
  const double s = static_cast<double>(std::sin(aAngleInRad));
  const double t = 1.0 - c;
  Matrix m = IdentityMatrix;
  m.At(0, 0) = c + x * x * t;
  m.At(0, 1) = x * y * t + z * s;
  m.At(0, 2) = x * z * t - y * s;
  m.At(1, 0) = x * y * t - z * s;
  m.At(1, 1) = c + y * y * t;
  m.At(1, 2) = y * z * t + x * s;
  m.At(2, 0) = x * z * t + y * s;
  m.At(2, 1) = y * z * t - x * s;
  m.At(2, 2) = c + z * z * t;
  return m;
}

// The axes are stored as given, neither normalised nor checked. For orthonormal axes this is the
// transpose, and so the inverse, of what CreateTransformation builds.
Matrix TMatrixUtils::TransformationMatrix(const TPoint3D& aAxisx, const TPoint3D& aAxisy,
                                          const TPoint3D& aAxisz) {
  Matrix m = IdentityMatrix;
  const TPoint3D axes[3] = {aAxisx, aAxisy, aAxisz};
  for (int c = 0; c < 3; ++c) {
    m.At(0, c) = axes[c].x;
    m.At(1, c) = axes[c].y;
    m.At(2, c) = axes[c].z;
  }
  return m;
}

Matrix TMatrixUtilsLegacy::CreateTransformation(const TPoint3D& aAxisx, const TPoint3D& aAxisy,
                                                const TPoint3D& aAxisz) {
  Matrix m = IdentityMatrix;
  const TPoint3D axes[3] = {aAxisx, aAxisy, aAxisz};
  for (int r = 0; r < 3; ++r) {
    m.At(r, 0) = axes[r].x;
    m.At(r, 1) = axes[r].y;
    m.At(r, 2) = axes[r].z;
  }
  return m;
}

// The pair is used unchecked, so aCosA² + aSinA² must be 1 for a pure rotation. The sine signs are
// opposite to those of RotateMatrix about the same axis.
Matrix TMatrixUtilsLegacy::XRotateMatrix(double aCosA, double aSinA) {
  Matrix m = IdentityMatrix;
  m.At(1, 1) = aCosA;
  m.At(1, 2) = -aSinA;
  m.At(2, 1) = aSinA;
  m.At(2, 2) = aCosA;
  return m;
}

Matrix TMatrixUtilsLegacy::YRotateMatrix(double aCosA, double aSinA) {
  Matrix m = IdentityMatrix;
  m.At(0, 0) = aCosA;
  m.At(0, 2) = aSinA;
  m.At(2, 0) = -aSinA;
  m.At(2, 2) = aCosA;
  return m;
}

// With cosine 0 and sine 1, TransformPoint takes (1, 0, 0) to (0, -1, 0), where RotateMatrix by
// the same angle gives (0, 1, 0).
Matrix TMatrixUtilsLegacy::ZRotateMatrix(double aCosA, double aSinA) {
  Matrix m = IdentityMatrix;
  m.At(0, 0) = aCosA;
  m.At(0, 1) = -aSinA;
  m.At(1, 0) = aSinA;
  m.At(1, 1) = aCosA;
  return m;
}

}  // namespace foundation
