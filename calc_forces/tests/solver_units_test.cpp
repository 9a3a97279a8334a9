#include "calc_forces/solver_units.h"

#include <gtest/gtest.h>

namespace calc_forces {
namespace {

using foundation::TPoint2D;

TEST(SolverUnits, ConvertsLengthsBetweenMillimetresCentimetresAndMetres) {
  // 10 mm = 1 cm, 1000 mm = 1 m: 25 mm = 2.5 cm, 250 mm = 0.25 m; a point in cm back in mm.
  EXPECT_DOUBLE_EQ(MillimetresToCentimetres(25.0), 2.5);
  EXPECT_DOUBLE_EQ(MillimetresToMetres(250.0), 0.25);
  const TPoint2D cm = MillimetresToCentimetres(TPoint2D(-40.0, 15.0));
  EXPECT_DOUBLE_EQ(cm.x, -4.0);
  EXPECT_DOUBLE_EQ(cm.y, 1.5);
  const TPoint2D mm = CentimetresToMillimetres(TPoint2D(-4.0, 1.5));
  EXPECT_DOUBLE_EQ(mm.x, -40.0);
  EXPECT_DOUBLE_EQ(mm.y, 15.0);
}

TEST(SolverUnits, ConvertsMomentsAndStresses) {
  // 1 kNm = 100 kN·cm = 1000 kN·mm: 1.5 kNm = 150 kN·cm = 1500 kN·mm.
  EXPECT_DOUBLE_EQ(KNmToKNcm(1.5), 150.0);
  EXPECT_DOUBLE_EQ(KNmToKNmm(1.5), 1500.0);
  // 12 kN about a lever arm of 25 cm = 0.25 m: 12 · 0.25 = 3 kNm; a negative lever turns the sign.
  EXPECT_DOUBLE_EQ(MomentKNm(12.0, 25.0), 3.0);
  EXPECT_DOUBLE_EQ(MomentKNm(12.0, -25.0), -3.0);
  // 1 kN/cm² = 1000 N / 100 mm² = 10 N/mm²: −0.25 kN/cm² (compression) = −2.5 N/mm².
  EXPECT_DOUBLE_EQ(KNPerCm2ToNPerMm2(-0.25), -2.5);
}

}  // namespace
}  // namespace calc_forces
