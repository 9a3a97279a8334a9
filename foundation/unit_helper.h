// Conversions of bare numbers between units by quantity, unit suffixes, and display texts of numbers
// tagged with a TFormatUnit. Class functions only. Numbers are doubles in the named units; conversions
// take the number, then the source unit, then the target unit. Nothing throws except for unit ordinals
// outside their enumeration (EUnitError).
#pragma once

#include <string>

#include "foundation/quantity_values.h"

namespace foundation {

class TUnitHelper {
 public:
  TUnitHelper() = delete;

  static double ConvertLength(double aValue, TLengthUnit aFromUnit, TLengthUnit aToUnit);
  // Into TLengthValue's current global unit.
  static double ConvertLengthToGlobal(double aValue, TLengthUnit aFromUnit);
  static double ConvertSurface(double aValue, TSurfaceUnit aFromUnit, TSurfaceUnit aToUnit);
  static double ConvertSectionModulus(double aValue, TSectionModulusUnit aFromUnit,
                                      TSectionModulusUnit aToUnit);
  static double ConvertAreaMomentOfInertia(double aValue, TAreaMomentOfInertiaUnit aFromUnit,
                                           TAreaMomentOfInertiaUnit aToUnit);
  static double ConvertPointLoad(double aValue, TForceUnit aFromUnit, TForceUnit aToUnit);
  static double ConvertLineLoad(double aValue, TLineLoadUnit aFromUnit, TLineLoadUnit aToUnit);
  static double ConvertMoment(double aValue, TMomentUnit aFromUnit, TMomentUnit aToUnit);
  static double ConvertStress(double aValue, TStressUnit aFromUnit, TStressUnit aToUnit);
  static double ConvertDensity(double aValue, TDensityUnit aFromUnit, TDensityUnit aToUnit);
  static double ConvertSpecificWeight(double aValue, TSpecificWeightUnit aFromUnit,
                                      TSpecificWeightUnit aToUnit);
  // Affine: °C → °F is v × 1.8 + 32.
  static double ConvertTemperature(double aValue, TTemperatureUnit aFromUnit, TTemperatureUnit aToUnit);
  static double ConvertWeight(double aValue, TWeightUnit aFromUnit, TWeightUnit aToUnit);
  // A force as the mass it weighs under standard gravity (9.80665 N per kg), and back.
  static double ConvertPointLoadToWeight(double aValue, TForceUnit aFromUnit, TWeightUnit aToUnit);
  static double ConvertWeightToPointLoad(double aValue, TWeightUnit aFromUnit, TForceUnit aToUnit);

  // Suffix table entries (UTF-8).
  static std::string GetLengthSuffix(TLengthUnit aUnit);
  static std::string GetSurfaceSuffix(TSurfaceUnit aUnit);
  static std::string GetSectionModulusSuffix(TSectionModulusUnit aUnit);
  static std::string GetAreaMomentOfInertiaSuffix(TAreaMomentOfInertiaUnit aUnit);
  static std::string GetPointLoadSuffix(TForceUnit aUnit);
  static std::string GetLineLoadSuffix(TLineLoadUnit aUnit);
  static std::string GetMomentSuffix(TMomentUnit aUnit);
  static std::string GetStressSuffix(TStressUnit aUnit);
  static std::string GetDensitySuffix(TDensityUnit aUnit);
  static std::string GetSpecificWeightSuffix(TSpecificWeightUnit aUnit);
  static std::string GetTemperatureSuffix(TTemperatureUnit aUnit);
  static std::string GetWeightSuffix(TWeightUnit aUnit);

  // The text of a number given in the unit named by aFromUnit, with the process-wide format settings:
  // - fu_None: aShortest: the general form of the value rounded to aAdditionalDecimalPlaces decimals
  //   (halves away from zero); otherwise fixed with aAdditionalDecimalPlaces + 2 decimals;
  // - fu_Percent: with unit "12.5 %" (general) or "12.50 %" (two decimals); without unit the value ÷ 100
  //   in the general form or with two decimals;
  // - a length, surface, force, moment, stress or density tag: the value shown in that quantity's
  //   global unit with its decimals plus aAdditionalDecimalPlaces, as a quantity's AsString does;
  // - any other ordinal: "".
  static std::string ConvertedValueAsString(double aValue, TFormatUnit aFromUnit, bool aWithUnit,
                                            bool aShortest, int aAdditionalDecimalPlaces);
  // A length in millimetres, shown in the global length unit, shortest form.
  static std::string MMValueToString(double aValueInMM, bool aWithUnit);
  // A stress in N/mm², shown in the global stress unit, shortest form.
  static std::string NMMValueToString(double aValueInNMM, bool aWithUnit);
  // A force in kN, shown in the global force unit with its decimals.
  static std::string KNValueToString(double aValueInKN, bool aWithUnit);
  // A moment in kNm, shown in the global moment unit with its decimals.
  static std::string KNMValueToString(double aValueInKNM, bool aWithUnit);
  // A temperature in °C, shown in the global temperature unit with its decimals.
  static std::string GradCelsiusValueToString(double aValueInGradCelsius, bool aWithUnit);
};

}  // namespace foundation
