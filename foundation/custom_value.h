// Quantities as plain values: a copyable record (value, unit, change callback) that borrows the global
// unit, tables and class-level operations of a quantity class TQuantity, so a record and a quantity
// object of the same quantity always agree. Instantiated for lengths and stresses.
// Value-returning operations build new records; no operation throws except for unit ordinals outside
// their enumeration (EUnitError). Division by zero follows floating-point rules (infinity or NaN).
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "foundation/quantity_values.h"

namespace foundation {

template <typename TUnit, typename TValue, typename TQuantity>
struct CustomValue {
  TValue FValue{};  // in FUnit
  TUnit FUnit{};
  TProc FOnChange;  // called after SetValueAndUnit and SetValueInGlobalUnit unless silent; may be empty

  // Zero in the ordinal-0 unit, no callback.
  CustomValue() = default;
  // Only the callback; value and unit as default-constructed.
  explicit CustomValue(TProc aOnChange) : FOnChange(std::move(aOnChange)) {}
  CustomValue(const TValue& aValue, TUnit aUnit, TProc aOnChange = {})
      : FValue(aValue), FUnit(aUnit), FOnChange(std::move(aOnChange)) {}
  // From a quantity object: its stored value and unit, then its callback.
  CustomValue(const TQuantity& aCustomUnit) {
    CreateFromCustomUnit(&aCustomUnit);
  }  // NOLINT: implicit by design

  // Sets only the callback; value and unit keep what the record held.
  void Create(TProc aOnChange) { FOnChange = std::move(aOnChange); }
  void Create(const TValue& aValue, TUnit aUnit, TProc aOnChange = {}) {
    FValue = aValue;
    FUnit = aUnit;
    FOnChange = std::move(aOnChange);
  }
  // Takes the object's stored value and unit through SetValueAndUnit (not silent, so a callback the
  // record already had is called), then the object's callback. A null object leaves the record as it was.
  void CreateFromCustomUnit(const TQuantity* aCustomUnit) {
    if (aCustomUnit == nullptr) return;
    SetValueAndUnit(aCustomUnit->GetValueIn(aCustomUnit->InternalUnit()), aCustomUnit->InternalUnit(), false);
    FOnChange = aCustomUnit->OnChange();
  }
  // Zero in the current global unit, no callback.
  static CustomValue Empty() { return CustomValue(TValue{}, TQuantity::GetGlobalUnit()); }
  // A new object owned by the caller with the record's value and unit; the callback is not passed on.
  std::unique_ptr<TQuantity> GetAsCustomUnitValue() const {
    auto quantity = std::make_unique<TQuantity>(TValue{}, static_cast<TUnit>(0));
    quantity->SetValueAndUnit(FValue, FUnit, false);
    return quantity;
  }
  void Assign(const CustomValue& aSource) { *this = aSource; }

  // Reading and writing.
  TValue Value() const { return TQuantity::ConvertValue(FValue, FUnit, TQuantity::GetGlobalUnit()); }
  TValue GetValue() const { return Value(); }
  TValue GetValueIn(TUnit aUnit) const { return TQuantity::ConvertValue(FValue, FUnit, aUnit); }
  void SetValueAndUnit(const TValue& aValue, TUnit aUnit, bool aSilent) {
    FValue = aValue;
    FUnit = aUnit;
    if (!aSilent && FOnChange) FOnChange();
  }
  void SetValueInGlobalUnit(const TValue& aValue, bool aSilent) {
    SetValueAndUnit(aValue, TQuantity::GetGlobalUnit(), aSilent);
  }
  static TUnit GetGlobalUnit() { return TQuantity::GetGlobalUnit(); }
  static TUnit GetGlobalLengthUnit() { return TQuantity::GetGlobalUnit(); }
  static TUnit GetGlobalStressUnit() { return TQuantity::GetGlobalUnit(); }

  // Class-level pass-throughs to TQuantity.
  static bool IsMetric(TUnit aUnit) { return TQuantity::IsMetric(aUnit); }
  static TValue ConvertValue(const TValue& aValue, TUnit aFromUnit, TUnit aToUnit) {
    return TQuantity::ConvertValue(aValue, aFromUnit, aToUnit);
  }
  static TValue ConvertedValue(const TValue& aValue, TUnit aFromUnit) {
    return TQuantity::ConvertedValue(aValue, aFromUnit);
  }
  static TValue GetValueIn(const TValue& aValue, TUnit aUnit) { return TQuantity::GetValueIn(aValue, aUnit); }
  static std::string GetFormatString(bool aWithSeparator) {
    return TQuantity::GetFormatString(aWithSeparator);
  }
  static std::string GetUnitSuffix() { return TQuantity::GetUnitSuffix(); }
  static std::string GetUnitSuffix(TUnit aUnit) { return TQuantity::GetUnitSuffix(aUnit); }
  static int GetDecimalPlaces() { return TQuantity::GetDecimalPlaces(); }
  static int GetDecimalPlaces(TUnit aUnit) { return TQuantity::GetDecimalPlaces(aUnit); }
  static void SetDecimalPlaces(TUnit aUnit, int aValue) { TQuantity::SetDecimalPlaces(aUnit, aValue); }
  static std::string AsString(const TValue& aValue, const TCustomUnitFormatSettings& aFormatOptions,
                              int aAdditionalDecimalPlaces) {
    return TQuantity::AsString(aValue, aFormatOptions, aAdditionalDecimalPlaces);
  }
  static std::string AsString(const TValue& aValue, bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                              int aAdditionalDecimalPlaces) {
    return TQuantity::AsString(aValue, aWithUnit, aShortest, aAbsoluteValue, aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit, TUnit aToUnit,
                                            const TCustomUnitFormatSettings& aFormatOptions,
                                            int aAdditionalDecimalPlaces) {
    return TQuantity::ConvertedValueAsString(aValue, aFromUnit, aToUnit, aFormatOptions,
                                             aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit, TUnit aToUnit,
                                            bool aWithUnit, bool aShortest, int aAdditionalDecimalPlaces) {
    return TQuantity::ConvertedValueAsString(aValue, aFromUnit, aToUnit, aWithUnit, aShortest,
                                             aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit,
                                            const TCustomUnitFormatSettings& aFormatOptions,
                                            int aAdditionalDecimalPlaces) {
    return TQuantity::ConvertedValueAsString(aValue, aFromUnit, aFormatOptions, aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit, bool aWithUnit,
                                            bool aShortest, int aAdditionalDecimalPlaces) {
    return TQuantity::ConvertedValueAsString(aValue, aFromUnit, aWithUnit, aShortest,
                                             aAdditionalDecimalPlaces);
  }

  // Instance text forms: Value in the global unit, or the stored value converted into aToUnit.
  std::string AsString(const TCustomUnitFormatSettings& aFormatOptions, int aAdditionalDecimalPlaces) const {
    return TQuantity::AsString(Value(), aFormatOptions, aAdditionalDecimalPlaces);
  }
  std::string AsString(bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                       int aAdditionalDecimalPlaces) const {
    return TQuantity::AsString(Value(), aWithUnit, aShortest, aAbsoluteValue, aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(TUnit aToUnit, const TCustomUnitFormatSettings& aFormatOptions,
                                     int aAdditionalDecimalPlaces) const {
    return TQuantity::ConvertedValueAsString(FValue, FUnit, aToUnit, aFormatOptions,
                                             aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(TUnit aToUnit, bool aWithUnit, bool aShortest,
                                     int aAdditionalDecimalPlaces) const {
    return TQuantity::ConvertedValueAsString(FValue, FUnit, aToUnit, aWithUnit, aShortest,
                                             aAdditionalDecimalPlaces);
  }

  // Value-returning operations; they keep the operand's unit and callback. RoundTo rounds in the
  // stored unit.
  static CustomValue Abs(const CustomValue& aValue) { return aValue.Abs(); }
  CustomValue Abs() const { return CustomValue(TQuantity::Abs(FValue), FUnit, FOnChange); }
  static CustomValue RoundTo(const CustomValue& aValue, int aDigit) { return aValue.RoundTo(aDigit); }
  CustomValue RoundTo(int aDigit) const {
    return CustomValue(TQuantity::RoundTo(FValue, aDigit), FUnit, FOnChange);
  }

  CustomValue operator-() const { return CustomValue(TQuantity::Negative(FValue), FUnit, FOnChange); }
  // Sums and differences are in the left operand's unit and carry no callback.
  friend CustomValue operator+(const CustomValue& aLeft, const CustomValue& aRight) {
    return CustomValue(TQuantity::Add(aLeft.FValue, aRight.GetValueIn(aLeft.FUnit)), aLeft.FUnit);
  }
  friend CustomValue operator-(const CustomValue& aLeft, const CustomValue& aRight) {
    return CustomValue(TQuantity::Subtract(aLeft.FValue, aRight.GetValueIn(aLeft.FUnit)), aLeft.FUnit);
  }
  friend CustomValue operator*(const CustomValue& aLeft, double aRight) {
    return CustomValue(TQuantity::Scale(aLeft.FValue, aRight), aLeft.FUnit, aLeft.FOnChange);
  }
  friend CustomValue operator*(double aLeft, const CustomValue& aRight) { return aRight * aLeft; }
  // Scaled by the reciprocal, rounded to a double first.
  friend CustomValue operator/(const CustomValue& aLeft, double aRight) {
    const double reciprocal = 1.0 / aRight;
    return CustomValue(TQuantity::Scale(aLeft.FValue, reciprocal), aLeft.FUnit, aLeft.FOnChange);
  }
  // A plain ratio, the right operand taken in the left operand's unit.
  friend double operator/(const CustomValue& aLeft, const CustomValue& aRight) {
    return TQuantity::Divide(aLeft.FValue, aRight.GetValueIn(aLeft.FUnit));
  }

  // Comparisons of the two values in the global unit, with the quantity's tolerance and infinity rules.
  friend bool operator==(const CustomValue& aLeft, const CustomValue& aRight) {
    return TQuantity::Equal(aLeft.Value(), aRight.Value());
  }
  friend bool operator!=(const CustomValue& aLeft, const CustomValue& aRight) { return !(aLeft == aRight); }
  friend bool operator<(const CustomValue& aLeft, const CustomValue& aRight) {
    return TQuantity::LessThan(aLeft.Value(), aRight.Value());
  }
  friend bool operator<=(const CustomValue& aLeft, const CustomValue& aRight) {
    return TQuantity::LessThanOrEqual(aLeft.Value(), aRight.Value());
  }
  friend bool operator>(const CustomValue& aLeft, const CustomValue& aRight) {
    return TQuantity::GreaterThan(aLeft.Value(), aRight.Value());
  }
  friend bool operator>=(const CustomValue& aLeft, const CustomValue& aRight) {
    return TQuantity::GreaterThanOrEqual(aLeft.Value(), aRight.Value());
  }

  // The shortest text with suffix in the global unit.
  operator std::string() const { return AsString(true, true, false, 0); }  // NOLINT: implicit by design
  explicit operator double() const { return Value(); }
};

using TLengthValueRecord = CustomValue<TLengthUnit, double, TLengthValue>;
using TStressValueRecord = CustomValue<TStressUnit, double, TStressValue>;

// aLeft when it is less than or equal to aRight (aRight taken in aLeft's unit), else aRight; a tie
// returns aLeft whole, with its unit and callback.
template <typename TUnit, typename TValue, typename TQuantity>
CustomValue<TUnit, TValue, TQuantity> Min(const CustomValue<TUnit, TValue, TQuantity>& aLeft,
                                          const CustomValue<TUnit, TValue, TQuantity>& aRight) {
  return TQuantity::LessThanOrEqual(aLeft.FValue, aRight.GetValueIn(aLeft.FUnit)) ? aLeft : aRight;
}
// aLeft when it is greater than or equal to aRight (in aLeft's unit), else aRight.
template <typename TUnit, typename TValue, typename TQuantity>
CustomValue<TUnit, TValue, TQuantity> Max(const CustomValue<TUnit, TValue, TQuantity>& aLeft,
                                          const CustomValue<TUnit, TValue, TQuantity>& aRight) {
  return TQuantity::GreaterThanOrEqual(aLeft.FValue, aRight.GetValueIn(aLeft.FUnit)) ? aLeft : aRight;
}
// The absolute value of an extended-precision number.
inline long double Abs(long double aValue) {
  return std::fabs(aValue);
}

}  // namespace foundation
