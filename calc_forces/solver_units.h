// The units the forces solver works in and the one place that converts between them: the plate model
// (TAP) in cm, kN, kNm and kN/cm², the shear distribution in mm, kN and kNm, the shear's lever arm in m.
// Every factor between two of them is written here and nowhere else in the solver.
//
// Each helper performs the same single floating-point operation the solver has always performed at that
// place (a division stays a division, a product a product, a point is scaled by the reciprocal as
// TPoint2D's division does), so a result does not change in its last bit when a bare factor is replaced.
#pragma once

#include "foundation/point.h"

namespace calc_forces {

inline constexpr double cMillimetresPerCentimetre = 10.0;
inline constexpr double cMillimetresPerMetre = 1000.0;
inline constexpr double cCentimetresPerMetre = 100.0;
inline constexpr double cMetresPerCentimetre = 1.0 / cCentimetresPerMetre;
static_assert(cMetresPerCentimetre == 0.01);
// 1 kN/cm² = 1000 N / 100 mm² = 10 N/mm².
inline constexpr double cNPerMm2PerKNPerCm2 = 10.0;

constexpr double MillimetresToCentimetres(double aMillimetres) {
  return aMillimetres / cMillimetresPerCentimetre;
}
static_assert(MillimetresToCentimetres(1.0) == 0.1);

inline foundation::TPoint2D MillimetresToCentimetres(const foundation::TPoint2D& aMillimetres) {
  return aMillimetres / cMillimetresPerCentimetre;
}

inline foundation::TPoint2D CentimetresToMillimetres(const foundation::TPoint2D& aCentimetres) {
  return aCentimetres * cMillimetresPerCentimetre;
}

constexpr double MillimetresToMetres(double aMillimetres) {
  return aMillimetres / cMillimetresPerMetre;
}

// The divisor of a torsion moment in kNm over a polar sum in mm² that gives kN per mm of lever arm:
// x / (g / 1000) is (1000 · x) / g, the moment taken in kN·mm.
constexpr double TorsionDivisorKNm(double aPolarSumMm2) {
  return aPolarSumMm2 / cMillimetresPerMetre;
}
static_assert(TorsionDivisorKNm(2000.0) == 2.0);

// A moment, or a quotient with a moment above the line, from kNm into kN·cm and into kN·mm.
constexpr double KNmToKNcm(double aKNm) {
  return aKNm * cCentimetresPerMetre;
}

constexpr double KNmToKNmm(double aKNm) {
  return aKNm * cMillimetresPerMetre;
}

// The moment in kNm of a force in kN about a lever arm in cm.
constexpr double MomentKNm(double aForceKN, double aLeverCm) {
  return cMetresPerCentimetre * aForceKN * aLeverCm;
}

constexpr double KNPerCm2ToNPerMm2(double aKNPerCm2) {
  return aKNPerCm2 * cNPerMm2PerKNPerCm2;
}

}  // namespace calc_forces
