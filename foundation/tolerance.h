// Tolerant comparison of doubles used by all geometry: SameValue, IsZero (double and extended
// flavours) and CompareValue. Pure functions; NaN compares unequal to everything, infinities of
// the same sign compare equal.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace foundation {

// Default absolute floor of the double flavour and of SameValue.
inline constexpr double cDoubleResolution = 1e-12;
// Default absolute floor of the extended (80-bit) flavour of IsZero.
inline constexpr long double cExtendedResolution = 1e-16L;
// The "practically exact" epsilon 1e-40 as it survives rounding to single precision
// (a subnormal float, 9.99994610111476e-41).
inline constexpr float cSingleTinyEpsilon = 1e-40F;

// |a - b| <= epsilon; an epsilon of 0 becomes max(min(|a|, |b|) * 1e-12, 1e-12).
inline bool SameValue(double a, double b, double epsilon = 0.0) {
  if (std::isinf(a) || std::isinf(b)) return a == b;
  if (epsilon == 0.0) {
    epsilon = std::max(std::min(std::fabs(a), std::fabs(b)) * cDoubleResolution, cDoubleResolution);
  }
  if (a > b) return (a - b) <= epsilon;
  if (a < b) return (b - a) <= epsilon;
  return a == b;  // equal values, equal infinities; false for NaN
}

// Double flavour: |a| <= epsilon, an epsilon of 0 becomes 1e-12.
inline bool IsZero(double a, double epsilon = 0.0) {
  if (epsilon == 0.0) epsilon = cDoubleResolution;
  return std::fabs(a) <= epsilon;
}

// Extended flavour: computed in 80-bit precision, an epsilon of 0 becomes 1e-16.
inline bool IsZeroExt(long double a, long double epsilon = 0.0L) {
  if (epsilon == 0.0L) epsilon = cExtendedResolution;
  return std::fabs(a) <= epsilon;
}

// 0 when SameValue(a, b, 0), -1 when a < b, otherwise 1 (also for NaN operands).
inline int CompareValue(double a, double b) {
  if (SameValue(a, b, 0.0)) return 0;
  return a < b ? -1 : 1;
}

// A double tolerance narrowed to single precision; beyond the float range it becomes an infinity
// of the same sign (the plain conversion would be undefined there).
inline float ToSingle(double v) {
  if (v > static_cast<double>(FLT_MAX)) return HUGE_VALF;
  if (v < -static_cast<double>(FLT_MAX)) return -HUGE_VALF;
  return static_cast<float>(v);
}

}  // namespace foundation
