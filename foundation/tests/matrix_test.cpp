/*
 * Checks the 4x4 double matrix together with its builders in TMatrixUtils and TMatrixUtilsLegacy.
 * Many cases build a matrix, send a small hand-computed point through TransformPoint and compare
 * the result, which pins the row-vector convention and the order of factors. The two builder
 * families are checked against each other as transposes. Comparison is exact or nearly so where
 * the numbers are representable, and takes a tolerance where sine, cosine or single precision
 * rounds.
 */
#include "foundation/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace foundation;

namespace {
constexpr double cPi = 3.14159265358979323846;

// The tolerance is absolute and applies per element; a failure names the flat index into val.
void ExpectMatrixNear(const Matrix& a, const Matrix& b, double tol) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.val[i], b.val[i], tol) << "element " << i;
}
}  // namespace

TEST(Matrix, TranslatesAndScalesRowVectors) {
  EXPECT_TRUE(TransformPoint({1, 2, 3}, TMatrixUtils::TranslateMatrix({10, 0, 0})) == TPoint3D(11, 2, 3));
  EXPECT_TRUE(TransformPoint({1, 2, 3}, TMatrixUtils::ScaleMatrix(2.0)) == TPoint3D(2, 4, 6));
  EXPECT_TRUE(TransformPoint({1, 2, 3}, TMatrixUtils::ScaleMatrix(TPoint3D{1, 10, 100})) ==
              TPoint3D(1, 20, 300));
}

TEST(Matrix, MultipliesSoThatTheLeftFactorAppliesFirst) {
  const TPoint3D a{1, 2, 3};
  // ts moves the origin to (1, 2, 3) and then doubles it to (2, 4, 6). st doubles the origin
  // first, which changes nothing, and so ends at (1, 2, 3).
  const Matrix ts = TMatrixUtils::TranslateMatrix(a).MatrixMultiply(TMatrixUtils::ScaleMatrix(2.0));
  const Matrix st = TMatrixUtils::ScaleMatrix(2.0).MatrixMultiply(TMatrixUtils::TranslateMatrix(a));
  EXPECT_TRUE(TransformPoint(Origin3D, ts) == TPoint3D(2, 4, 6));
  EXPECT_TRUE(TransformPoint(Origin3D, st) == a);
}

TEST(Matrix, RotatesCounterClockwiseWhileTheLegacyFormTurnsBack) {
  const TPoint3D r = TransformPoint({1, 0, 0}, TMatrixUtils::RotateMatrix(cPi / 2, {0, 0, 1}));
  EXPECT_NEAR(r.x, 0.0, 1e-15);
  EXPECT_NEAR(r.y, 1.0, 1e-15);
  // This form takes the cosine and sine themselves, so 0 and 1 go in without the rounding that
  // cos(cPi / 2) brings.
  EXPECT_TRUE(TransformPoint({1, 0, 0}, TMatrixUtilsLegacy::ZRotateMatrix(0, 1)) == TPoint3D(0, -1, 0));
  // The legacy X and Y forms are the transposes of the rotations by the same angle.
  const double c = std::cos(0.3);
  const double s = std::sin(0.3);
  const Matrix rx = TMatrixUtils::RotateMatrix(0.3L, {1, 0, 0});
  // The axis has length 2 on purpose: the result must still match the unit-axis rotation, so the
  // length may not scale it.
  const Matrix ry = TMatrixUtils::RotateMatrix(0.3L, {0, 2, 0});
  const Matrix lx = TMatrixUtilsLegacy::XRotateMatrix(c, s);
  const Matrix ly = TMatrixUtilsLegacy::YRotateMatrix(c, s);
  for (int r0 = 0; r0 < 4; ++r0) {
    for (int c0 = 0; c0 < 4; ++c0) {
      EXPECT_NEAR(rx.At(r0, c0), lx.At(c0, r0), 1e-15);
      EXPECT_NEAR(ry.At(r0, c0), ly.At(c0, r0), 1e-15);
    }
  }
  // A zero axis leaves cos(a) times the identity in the 3x3 block.
  const Matrix z = TMatrixUtils::RotateMatrix(0.3L, Origin3D);
  EXPECT_NEAR(z.At(0, 0), c, 1e-15);
  EXPECT_EQ(z.At(0, 1), 0.0);
  EXPECT_EQ(z.At(3, 3), 1.0);
}

TEST(Matrix, BuildsTransformationsInTransposedLayouts) {
  const TPoint3D ax{0, 1, 0};
  const TPoint3D ay{0, 0, 1};
  const TPoint3D az{1, 0, 0};
  const Matrix t = TMatrixUtils::TransformationMatrix(ax, ay, az);
  const Matrix l = TMatrixUtilsLegacy::CreateTransformation(ax, ay, az);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t.At(r, c), l.At(c, r));
  }
  // The axes are orthonormal, so the transpose is also the inverse.
  EXPECT_TRUE(t.MatrixMultiply(l) == IdentityMatrix);
  // World (1, 2, 3) in the axes: (p.Ax, p.Ay, p.Az) = (2, 3, 1); the legacy matrix maps it back.
  EXPECT_TRUE(TransformPoint({1, 2, 3}, t) == TPoint3D(2, 3, 1));
  EXPECT_TRUE(TransformPoint({2, 3, 1}, l) == TPoint3D(1, 2, 3));
}

TEST(Matrix, InvertsWithSinglePrecisionElementsOrFallsBackToTheIdentity) {
  Matrix t = TMatrixUtils::TranslateMatrix({1, 2, 3});
  // CADInvert works in place. Small whole numbers survive single precision, which is why the
  // result can be compared without a wider tolerance.
  t.CADInvert(1e-40F);
  EXPECT_TRUE(t == TMatrixUtils::TranslateMatrix({-1, -2, -3}));

  // diag(2, 0, 2, 1) has determinant 0 and therefore no inverse.
  Matrix zeroRow = TMatrixUtils::ScaleMatrix(2.0);
  zeroRow.At(1, 1) = 0.0;
  zeroRow.CADInvert(1e-30F);
  EXPECT_TRUE(zeroRow == IdentityMatrix);

  // A single NaN element must yield the whole identity, not a partly inverted matrix.
  Matrix withNaN = IdentityMatrix;
  withNaN.At(0, 0) = std::numeric_limits<double>::quiet_NaN();
  withNaN.CADInvert(1e-40F);
  EXPECT_TRUE(withNaN == IdentityMatrix);

  Matrix rot = TMatrixUtils::RotateMatrix(0.3L, {0, 0, 1});
  rot.CADInvert(1e-40F);
  const Matrix back = TMatrixUtils::RotateMatrix(-0.3L, {0, 0, 1});
  ExpectMatrixNear(rot, back, 1e-7);
  // Single-precision rounding of cos(0.3) alone is already about 1e-8 off.
  EXPECT_NE(rot.At(0, 0), back.At(0, 0));

  // Determinant by hand: diag(2, 3, 4, 1) has det 24.
  EXPECT_DOUBLE_EQ(TMatrixUtils::ScaleMatrix(TPoint3D{2, 3, 4}).Determinant(), 24.0);
}

TEST(Matrix, DividesByWInTheUnscaledTransform) {
  // With w = 2 the unscaled transform halves (2, 4, 6), while TransformPoint leaves w out.
  Matrix m = IdentityMatrix;
  m.At(3, 3) = 2.0;
  EXPECT_TRUE(TransformPointUnscaled({2, 4, 6}, m) == TPoint3D(1, 2, 3));
  EXPECT_TRUE(TransformPoint({2, 4, 6}, m) == TPoint3D(2, 4, 6));
  const Matrix translate = TMatrixUtils::TranslateMatrix({1, 2, 3});
  EXPECT_TRUE(TPoint3D(5, 5, 5).Transform(translate).UnTransform(translate) == TPoint3D(5, 5, 5));
  EXPECT_TRUE(TPoint3D(5, 5, 5).TransformUnscaled(translate).UnTransformUnscaled(translate) ==
              TPoint3D(5, 5, 5));
}

TEST(TMatrixUtils, AllocatesAnIdentityAndDeallocatesToNull) {
  auto m = TMatrixUtils::Allocate_Matrix();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(*m == IdentityMatrix);
  // The caller's own variable is null afterwards, so it has to be passed by reference.
  TMatrixUtils::Deallocate_Matrix(m);
  EXPECT_EQ(m, nullptr);
}
