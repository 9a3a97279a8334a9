// Number rules of the quantity classes: conversion, tolerance, ordering, rounding and the formatter.
#include "foundation/custom_unit.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_format.h"

namespace foundation {

namespace {

// Decimals the formatter can show; the table entry plus the caller's extra decimals is kept inside.
constexpr int kMaxDisplayDecimals = 18;
constexpr const char* kInfinityText = "\u221E";

int Sign(double aValue) {
  return aValue > 0 ? 1 : (aValue < 0 ? -1 : 0);
}

// The digits after the separator of an already rounded fraction 0 ≤ f < 1 in the general form;
// "" when nothing shows. Fractions the general form would write with an exponent (below 0.0001, e.g.
// 0.00005 with five decimals) are written in plain digits instead, so that "1,234.00005" never becomes
// "1,234" or "1,234.5E-5".
std::string FractionDigits(double aFraction, int aDecimals, const TFormatSettings& aSettings) {
  std::string text = FloatToStr(aFraction, aSettings);
  if (text.find('E') != std::string::npos) {
    text = FormatFixed(aFraction, aDecimals, aSettings);
    while (!text.empty() && text.back() == '0') text.pop_back();
  }
  const std::string separator = Utf8(aSettings.DecimalSeparator);
  const std::size_t at = separator.empty() ? std::string::npos : text.find(separator);
  if (at == std::string::npos || at + separator.size() >= text.size()) return {};
  return text.substr(at);
}

// Both Shortest and WithSeparator: grouped integer part, then the fraction in the general form.
std::string ShortestGroupedText(double aValue, int aDecimals, const TFormatSettings& aSettings) {
  if (std::isnan(aValue)) return FloatToStr(aValue, aSettings);
  const int sign = Sign(aValue);
  double integerPart = std::trunc(aValue);  // kept as a double: no 64-bit range limit
  double fraction = unit_math::RoundToDouble((aValue - integerPart) * sign, -aDecimals);
  if (std::fabs(fraction) >= 1.0) {
    integerPart += sign;
    fraction = 0.0;
  }
  std::string text = FormatNumber(integerPart, 0, aSettings);
  const std::string fractionText =
      fraction > 0.0 ? FractionDigits(fraction, aDecimals, aSettings) : std::string();
  if (fractionText.empty()) return text;
  if (sign < 0 && integerPart == 0.0) text = "-" + text;
  return text + fractionText;
}

}  // namespace

void TCustomUnitBase::RegisterType(const std::string& aClassName) {
  // Registration only obtains the class name; no registry is written or read.
  static_cast<void>(aClassName);
}

void TCustomUnitBase::RegisterAllTypes() {
  static const char* const kClassNames[] = {
      "TLengthValue",   "TLengthValue_Large",   "TPosition3DValue",
      "TSurfaceValue",  "TSectionModulusValue", "TAreaMomentOfInertiaValue",
      "TForceValue",    "TMomentValue",         "TWeightValue",
      "TLineLoadValue", "TLineMomentValue",     "TStressValue",
      "TDensityValue",  "TSpecificWeightValue", "TTemperatureValue",
      "TSpeedValue"};
  for (const char* name : kClassNames) RegisterType(name);
}

TCustomUnitClassState::TCustomUnitClassState(std::string aClassName, int aUnitCount)
    : FClassName(std::move(aClassName)) {
  const auto count = static_cast<std::size_t>(aUnitCount);
  FTables.DecimalPlaces.assign(count, 0);
  FTables.UnitSuffix.assign(count, std::string());
  FTables.UnitSIValue.assign(count, 0.0);
}

std::size_t TCustomUnitClassState::Index(int aOrdinal) const {
  if (aOrdinal < 0 || aOrdinal >= UnitCount()) {
    throw EUnitError("Unit ordinal " + std::to_string(aOrdinal) + " is outside the units of " + FClassName);
  }
  return static_cast<std::size_t>(aOrdinal);
}

namespace unit_math {

long double PowerOfTen(int aExponent) {
  aExponent = std::clamp(aExponent, -5000, 5000);  // beyond the extended range either way
  long double result = 1.0L;
  for (int i = 0; i < std::abs(aExponent); ++i) result *= 10.0L;
  return aExponent < 0 ? 1.0L / result : result;
}

double ConvertByFactors(double aValue, double siFrom, double siTo, const std::string& aClassName) {
  if (siFrom == 0.0 || siTo == 0.0) {
    throw EUnitError(aClassName + ": the unit has no conversion factor");
  }
  const long double product = static_cast<long double>(aValue) * siFrom;
  return static_cast<double>(product / siTo);
}

namespace {

// The value rounded to a whole number of 10^aDigit steps, ties to even; the count of steps.
long double RoundedSteps(long double aValue, int aDigit) {
  if (aDigit < -20 || aDigit > 20) {
    throw EUnitError("RoundTo digit " + std::to_string(aDigit) + " is outside -20..20");
  }
  // 10^n is exact in extended precision for n <= 27, so dividing by it (rather than multiplying by the
  // inexact 10^-n) adds no error of its own. nearbyintl rounds in the current rounding mode, which the
  // program leaves at to-nearest-even.
  const long double scaled = aDigit <= 0 ? aValue * PowerOfTen(-aDigit) : aValue / PowerOfTen(aDigit);
  return std::nearbyintl(scaled);
}

}  // namespace

long double RoundToExtended(long double aValue, int aDigit) {
  const long double steps = RoundedSteps(aValue, aDigit);
  return aDigit <= 0 ? steps / PowerOfTen(-aDigit) : steps * PowerOfTen(aDigit);
}

double RoundToDouble(long double aValue, int aDigit) {
  const long double steps = RoundedSteps(aValue, aDigit);
  // Both operands exact as doubles: one correctly rounded division gives the nearest double.
  constexpr long double kExactInDouble = 9007199254740992.0L;  // 2^53
  if (aDigit <= 0 && -aDigit <= 22 && std::fabs(steps) <= kExactInDouble) {
    return static_cast<double>(steps) / static_cast<double>(PowerOfTen(-aDigit));
  }
  return static_cast<double>(aDigit <= 0 ? steps / PowerOfTen(-aDigit) : steps * PowerOfTen(aDigit));
}

bool Equal(double aLeft, double aRight) {
  if (std::isinf(aLeft) || std::isinf(aRight)) return aLeft == aRight;
  const double epsilon = std::max(std::min(std::fabs(aLeft), std::fabs(aRight)) * 1e-12, 1e-12);
  return std::fabs(aLeft - aRight) <= epsilon;
}

int Compare(double aLeft, double aRight) {
  // Two infinities compare by sign alone.
  if (std::isinf(aLeft) && std::isinf(aRight))
    return Sign(aLeft) < Sign(aRight) ? -1 : (Sign(aLeft) > Sign(aRight) ? 1 : 0);
  if (Equal(aLeft, aRight)) return 0;
  return aLeft < aRight ? -1 : 1;
}

std::string FormatRoundedNumber(double aRounded, int aDecimals, const TCustomUnitFormatSettings& aOptions) {
  const TFormatSettings& settings = aOptions.SettingsInUse();
  if (aOptions.WithSeparator && aOptions.Shortest) return ShortestGroupedText(aRounded, aDecimals, settings);
  if (aOptions.WithSeparator) return FormatNumber(aRounded, aDecimals, settings);
  if (aOptions.Shortest) return FloatToStr(aRounded, settings);
  return FormatFixed(aRounded, aDecimals, settings);
}

std::string FormatNumberValue(double aValue, int aUnitDecimals, const std::string& aSuffix,
                              const TCustomUnitFormatSettings& aOptions, int aAdditionalDecimalPlaces) {
  std::string text;
  if (std::isinf(aValue)) {
    text = kInfinityText;
  } else {
    const int decimals = std::clamp(aUnitDecimals + aAdditionalDecimalPlaces, 0, kMaxDisplayDecimals);
    // A nudge of at most 1e-12 (relative 1e-12 for small values) away from zero moves exact halves and
    // values stored just below a decimal half (1.005 is held as 1.00499999999999989...) up before the
    // round-half-even rounding.
    const long double nudge =
        aValue == 0.0 ? 0.0L
                      : std::copysign(std::min(std::fabs(static_cast<long double>(aValue) * 1e-12L), 1e-12L),
                                      static_cast<long double>(aValue));
    const double rounded = RoundToDouble(aValue + nudge, -decimals);
    text = FormatRoundedNumber(rounded, decimals, aOptions);
  }
  if (aOptions.WithUnit) text += " " + aSuffix;
  return text;
}

}  // namespace unit_math
}  // namespace foundation
