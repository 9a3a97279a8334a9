// TUnitHelper: conversions by quantity name and texts of tagged numbers.
#include "foundation/unit_helper.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_format.h"

namespace foundation {
namespace {

// A temporary quantity object given the value in the tagged unit, shown as its AsString shows it.
template <typename TQuantity, typename TUnit>
std::string QuantityText(double aValue, TUnit aUnit, bool aWithUnit, bool aShortest,
                         int aAdditionalDecimalPlaces) {
  TQuantity quantity;
  quantity.SetValueAndUnit(aValue, aUnit, false);
  return quantity.AsString(aWithUnit, aShortest, false, aAdditionalDecimalPlaces);
}

// The value rounded to aDecimals decimals with halves away from zero: scaled to whole steps of
// 10^-aDecimals, ±0.5 by its sign, truncated, scaled back. Scaling multiplies or divides by the exact
// power 10^|aDecimals| (dividing by the inexact 10^-2 could turn 0.125 into 12.4999... and so 0.12), and
// the truncation stays in floating point, so any magnitude is safe. Decimals beyond ±20 count as ±20.
double RoundHalfAwayFromZero(double aValue, int aDecimals) {
  const int decimals = std::clamp(aDecimals, -20, 20);
  const long double power = unit_math::PowerOfTen(std::abs(decimals));
  const long double scaled = decimals >= 0 ? aValue * power : aValue / power;
  const long double steps = std::trunc(scaled + (scaled < 0 ? -0.5L : 0.5L));
  if (decimals >= 0 && std::fabs(steps) <= 9007199254740992.0L) {    // 2^53: exact as a double
    return static_cast<double>(steps) / static_cast<double>(power);  // one correctly rounded division
  }
  return static_cast<double>(decimals >= 0 ? steps / power : steps * power);
}

}  // namespace

double TUnitHelper::ConvertLength(double aValue, TLengthUnit aFromUnit, TLengthUnit aToUnit) {
  return TLengthValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertLengthToGlobal(double aValue, TLengthUnit aFromUnit) {
  return ConvertLength(aValue, aFromUnit, TLengthValue::GetGlobalUnit());
}
double TUnitHelper::ConvertSurface(double aValue, TSurfaceUnit aFromUnit, TSurfaceUnit aToUnit) {
  return TSurfaceValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertSectionModulus(double aValue, TSectionModulusUnit aFromUnit,
                                          TSectionModulusUnit aToUnit) {
  return TSectionModulusValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertAreaMomentOfInertia(double aValue, TAreaMomentOfInertiaUnit aFromUnit,
                                               TAreaMomentOfInertiaUnit aToUnit) {
  return TAreaMomentOfInertiaValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertPointLoad(double aValue, TForceUnit aFromUnit, TForceUnit aToUnit) {
  return TForceValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertLineLoad(double aValue, TLineLoadUnit aFromUnit, TLineLoadUnit aToUnit) {
  return TLineLoadValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertMoment(double aValue, TMomentUnit aFromUnit, TMomentUnit aToUnit) {
  return TMomentValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertStress(double aValue, TStressUnit aFromUnit, TStressUnit aToUnit) {
  return TStressValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertDensity(double aValue, TDensityUnit aFromUnit, TDensityUnit aToUnit) {
  return TDensityValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertSpecificWeight(double aValue, TSpecificWeightUnit aFromUnit,
                                          TSpecificWeightUnit aToUnit) {
  return TSpecificWeightValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertTemperature(double aValue, TTemperatureUnit aFromUnit, TTemperatureUnit aToUnit) {
  return TTemperatureValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertWeight(double aValue, TWeightUnit aFromUnit, TWeightUnit aToUnit) {
  return TWeightValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertPointLoadToWeight(double aValue, TForceUnit aFromUnit, TWeightUnit aToUnit) {
  return TForceValue::ConvertValueToWeightValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertWeightToPointLoad(double aValue, TWeightUnit aFromUnit, TForceUnit aToUnit) {
  return TWeightValue::ConvertValueToForceValue(aValue, aFromUnit, aToUnit);
}

std::string TUnitHelper::GetLengthSuffix(TLengthUnit aUnit) {
  return TLengthValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetSurfaceSuffix(TSurfaceUnit aUnit) {
  return TSurfaceValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetSectionModulusSuffix(TSectionModulusUnit aUnit) {
  return TSectionModulusValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetAreaMomentOfInertiaSuffix(TAreaMomentOfInertiaUnit aUnit) {
  return TAreaMomentOfInertiaValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetPointLoadSuffix(TForceUnit aUnit) {
  return TForceValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetLineLoadSuffix(TLineLoadUnit aUnit) {
  return TLineLoadValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetMomentSuffix(TMomentUnit aUnit) {
  return TMomentValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetStressSuffix(TStressUnit aUnit) {
  return TStressValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetDensitySuffix(TDensityUnit aUnit) {
  return TDensityValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetSpecificWeightSuffix(TSpecificWeightUnit aUnit) {
  return TSpecificWeightValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetTemperatureSuffix(TTemperatureUnit aUnit) {
  return TTemperatureValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetWeightSuffix(TWeightUnit aUnit) {
  return TWeightValue::GetUnitSuffix(aUnit);
}

std::string TUnitHelper::ConvertedValueAsString(double aValue, TFormatUnit aFromUnit, bool aWithUnit,
                                                bool aShortest, int aAdditionalDecimalPlaces) {
  const int a = aAdditionalDecimalPlaces;
  const int tag = static_cast<int>(aFromUnit);
  if (aFromUnit == fu_None) {
    if (aShortest) return FloatToStr(RoundHalfAwayFromZero(aValue, a));
    return FormatFixed(aValue, a + 2);
  }
  if (aFromUnit == fu_Percent) {
    if (aWithUnit) return (aShortest ? FloatToStr(aValue) : FormatFixed(aValue, 2)) + " %";
    const double fraction = aValue / 100.0;
    return aShortest ? FloatToStr(fraction) : FormatFixed(fraction, 2);
  }
  if (tag >= flu_mm && tag <= flu_ft) {
    return QuantityText<TLengthValue>(aValue, static_cast<TLengthUnit>(tag - flu_mm), aWithUnit, aShortest,
                                      a);
  }
  if (tag >= fsu_mm2 && tag <= fsu_ft2) {
    return QuantityText<TSurfaceValue>(aValue, static_cast<TSurfaceUnit>(tag - fsu_mm2), aWithUnit, aShortest,
                                       a);
  }
  if (tag >= ffu_N && tag <= ffu_kgf) {
    return QuantityText<TForceValue>(aValue, static_cast<TForceUnit>(tag - ffu_N), aWithUnit, aShortest, a);
  }
  if (tag >= fmu_kNm && tag <= fmu_lbf_ft) {
    return QuantityText<TMomentValue>(aValue, static_cast<TMomentUnit>(tag - fmu_kNm), aWithUnit, aShortest,
                                      a);
  }
  if (aFromUnit == fmu_Nmm) return QuantityText<TMomentValue>(aValue, mu_Nmm, aWithUnit, aShortest, a);
  if (tag >= fsu_kN_m2 && tag <= fsu_psf) {
    return QuantityText<TStressValue>(aValue, static_cast<TStressUnit>(tag - fsu_kN_m2), aWithUnit, aShortest,
                                      a);
  }
  if (aFromUnit == fdu_kg_m3) return QuantityText<TDensityValue>(aValue, du_kg_m3, aWithUnit, aShortest, a);
  if (aFromUnit == fsu_Pa) return QuantityText<TStressValue>(aValue, su_Pa, aWithUnit, aShortest, a);
  if (aFromUnit == fsu_kPa) return QuantityText<TStressValue>(aValue, su_kPa, aWithUnit, aShortest, a);
  return {};
}

std::string TUnitHelper::MMValueToString(double aValueInMM, bool aWithUnit) {
  return TLengthValue::ConvertedValueAsString(aValueInMM, lu_mm, aWithUnit, true, 0);
}
std::string TUnitHelper::NMMValueToString(double aValueInNMM, bool aWithUnit) {
  return TStressValue::ConvertedValueAsString(aValueInNMM, su_N_mm2, aWithUnit, true, 0);
}
std::string TUnitHelper::KNValueToString(double aValueInKN, bool aWithUnit) {
  return TForceValue::ConvertedValueAsString(aValueInKN, fu_kN, aWithUnit, false, 0);
}
std::string TUnitHelper::KNMValueToString(double aValueInKNM, bool aWithUnit) {
  return TMomentValue::ConvertedValueAsString(aValueInKNM, mu_kNm, aWithUnit, false, 0);
}
std::string TUnitHelper::GradCelsiusValueToString(double aValueInGradCelsius, bool aWithUnit) {
  return TTemperatureValue::ConvertedValueAsString(aValueInGradCelsius, tu_GradCelsius, aWithUnit, false, 0);
}

}  // namespace foundation
