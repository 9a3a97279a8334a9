// Quantity values: a number kept exactly as entered together with its unit, read in the class-wide
// display unit (GlobalUnit) of its quantity class, converted on every read.
//
// Three layers:
// - TCustomUnitClass<TUnit,TValue>: the class-wide state of one quantity class (GlobalUnit, decimal
//   places, suffixes, SI factors, one entry per unit ordinal) and its overridable class-level
//   operations. One object per quantity class and thread lives in unit_tables.cpp (each shared library
//   linking foundation has its own).
// - TCustomUnit<TUnit,TValue>: the instance (FValue in FUnit, FOnChange); its operations reach the
//   class-level operations of the concrete quantity class through GetClass().
// - TQuantityValue<TSelf,TUnit,TValue>: gives each concrete quantity class (quantity_values.h) its
//   constructors and the class-level operations as static functions.
//
// Threads: the class-wide state is the calling thread's own (unit_tables.h); it needs no lock.
// Errors: a unit ordinal outside its enumeration and a conversion through a unit without SI factor
// raise EUnitError; RoundTo with a digit outside -20..20 raises EUnitError.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/custom_unit_format_settings.h"
#include "foundation/unit_errors.h"
#include "foundation/units.h"

namespace persistence {
template <class Type>
struct TDescribe;  // the persistence layer describes FValue and FUnit from outside
}  // namespace persistence

namespace foundation {

// Parameterless change callback; may be empty.
using TProc = std::function<void()>;

// The root of all quantity classes. Registering a class only obtains its name; nothing is stored.
class TCustomUnitBase {
 public:
  virtual ~TCustomUnitBase() = default;
  static void RegisterType(const std::string& aClassName);
  // Registers the 16 quantity classes; may run any number of times.
  static void RegisterAllTypes();
};

// The writable tables of one quantity class, indexed by unit ordinal.
struct TUnitTableState {
  int GlobalUnit = 0;
  std::vector<int> DecimalPlaces;
  std::vector<std::string> UnitSuffix;  // UTF-8
  std::vector<double> UnitSIValue;      // size of one unit in the quantity's reference unit
};

// Number helpers shared by the number layer, the position quantity and the value records.
namespace unit_math {
// 10^aExponent in extended precision (exact up to 10^27); negative powers as 1 ÷ 10^n.
long double PowerOfTen(int aExponent);
// aValue × siFrom ÷ siTo, the product kept in extended precision; EUnitError when a factor is 0.
double ConvertByFactors(double aValue, double siFrom, double siTo, const std::string& aClassName);
// Multiply by 10^-aDigit, round to nearest with ties to even, multiply by 10^aDigit (extended precision).
// EUnitError when aDigit lies outside -20..20.
long double RoundToExtended(long double aValue, int aDigit);
// RoundToExtended as the double nearest to the decimal result (0.125 to -2 gives exactly the double 0.12),
// which a plain cast of the extended result misses now and then by one unit in the last place.
double RoundToDouble(long double aValue, int aDigit);
// The tolerance rule: |a − b| ≤ max(min(|a|, |b|) × 1e-12, 1e-12); infinities equal only with equal sign.
bool Equal(double aLeft, double aRight);
// -1, 0 or 1 under the ordering rule (infinities by sign, then tolerance, then <).
int Compare(double aLeft, double aRight);
// The display text of an already rounded number with n decimals under the options' form flags
// (steps 5 of the formatter): grouped shortest, grouped, general or fixed.
std::string FormatRoundedNumber(double aRounded, int aDecimals, const TCustomUnitFormatSettings& aOptions);
// The number formatter of the single-number layer (value, decimals of its unit, options, extra decimals).
std::string FormatNumberValue(double aValue, int aUnitDecimals, const std::string& aSuffix,
                              const TCustomUnitFormatSettings& aOptions, int aAdditionalDecimalPlaces);
}  // namespace unit_math

// Name-independent part of a quantity class: its name and tables.
class TCustomUnitClassState {
 public:
  TCustomUnitClassState(std::string aClassName, int aUnitCount);
  virtual ~TCustomUnitClassState() = default;
  TCustomUnitClassState(const TCustomUnitClassState&) = delete;
  TCustomUnitClassState& operator=(const TCustomUnitClassState&) = delete;

  const std::string& ClassName() const { return FClassName; }
  int UnitCount() const { return static_cast<int>(FTables.DecimalPlaces.size()); }
  // Whole-table access for start-up filling and for saving and restoring in tests.
  TUnitTableState& Tables() { return FTables; }
  const TUnitTableState& Tables() const { return FTables; }

 protected:
  // The table index of a unit ordinal; EUnitError outside the enumeration.
  std::size_t Index(int aOrdinal) const;

  std::string FClassName;
  TUnitTableState FTables;
};

template <typename TUnit, typename TValue>
class TCustomUnitClass : public TCustomUnitClassState {
 public:
  explicit TCustomUnitClass(std::string aClassName)
      : TCustomUnitClassState(std::move(aClassName), TUnitCount<TUnit>::Value) {}

  TUnit GetGlobalUnit() const { return static_cast<TUnit>(FTables.GlobalUnit); }
  void SetGlobalUnit(TUnit aUnit) { FTables.GlobalUnit = static_cast<int>(Index(aUnit)); }
  int GetDecimalPlaces(TUnit aUnit) const { return FTables.DecimalPlaces[Index(aUnit)]; }
  void SetDecimalPlaces(TUnit aUnit, int aValue) { FTables.DecimalPlaces[Index(aUnit)] = aValue; }
  const std::string& GetUnitSuffix(TUnit aUnit) const { return FTables.UnitSuffix[Index(aUnit)]; }
  void SetUnitSuffix(TUnit aUnit, const std::string& aSuffix) { FTables.UnitSuffix[Index(aUnit)] = aSuffix; }
  double GetUnitSIValue(TUnit aUnit) const { return FTables.UnitSIValue[Index(aUnit)]; }
  void SetUnitSIValue(TUnit aUnit, double aValue) { FTables.UnitSIValue[Index(aUnit)] = aValue; }

  // The class-level operations, overridable per quantity class.
  virtual std::string FormatValue(const TValue& aValue, TUnit aUnit,
                                  const TCustomUnitFormatSettings& aFormatOptions,
                                  int aAdditionalDecimalPlaces) const = 0;
  virtual bool IsMetric(TUnit aUnit) const = 0;
  virtual TValue ConvertValue(const TValue& aValue, TUnit aFromUnit, TUnit aToUnit) const = 0;
  virtual bool Equal(const TValue& aLeft, const TValue& aRight) const = 0;
  virtual bool LessThan(const TValue& aLeft, const TValue& aRight) const = 0;
  virtual bool LessThanOrEqual(const TValue& aLeft, const TValue& aRight) const = 0;
  virtual bool GreaterThan(const TValue& aLeft, const TValue& aRight) const = 0;
  virtual bool GreaterThanOrEqual(const TValue& aLeft, const TValue& aRight) const = 0;
  virtual TValue Abs(const TValue& aValue) const = 0;
  virtual TValue RoundTo(const TValue& aValue, int aDigit) const = 0;
  virtual TValue Add(const TValue& aLeft, const TValue& aRight) const = 0;
  virtual TValue Negative(const TValue& aValue) const = 0;
  virtual TValue Scale(const TValue& aValue, double aScale) const = 0;
  virtual double Divide(const TValue& aDivident, const TValue& aDivisor) const = 0;

  // Derived class-level operations.
  TValue Subtract(const TValue& aLeft, const TValue& aRight) const { return Add(aLeft, Negative(aRight)); }
  // A number given in aFromUnit, in the global unit.
  TValue ConvertedValue(const TValue& aValue, TUnit aFromUnit) const {
    return ConvertValue(aValue, aFromUnit, GetGlobalUnit());
  }
  // A number given in the global unit, in aUnit.
  TValue GetValueIn(const TValue& aValue, TUnit aUnit) const {
    return ConvertValue(aValue, GetGlobalUnit(), aUnit);
  }
  // "%.<d>n" or "%.<d>f" with d the decimal places of the global unit.
  std::string GetFormatString(bool aWithSeparator) const {
    return "%." + std::to_string(GetDecimalPlaces(GetGlobalUnit())) + (aWithSeparator ? "n" : "f");
  }

  // Text forms of values (a value taken to be in the global unit, or converted first).
  std::string AsString(const TValue& aValue, const TCustomUnitFormatSettings& aFormatOptions,
                       int aAdditionalDecimalPlaces) const {
    return FormatValue(aValue, GetGlobalUnit(), aFormatOptions, aAdditionalDecimalPlaces);
  }
  std::string AsString(const TValue& aValue, bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                       int aAdditionalDecimalPlaces) const {
    return AsString(aValue, TCustomUnitFormatSettings(aWithUnit, aShortest, aAbsoluteValue, false),
                    aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit, TUnit aToUnit,
                                     const TCustomUnitFormatSettings& aFormatOptions,
                                     int aAdditionalDecimalPlaces) const {
    return FormatValue(ConvertValue(aValue, aFromUnit, aToUnit), aToUnit, aFormatOptions,
                       aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit, TUnit aToUnit, bool aWithUnit,
                                     bool aShortest, int aAdditionalDecimalPlaces) const {
    return ConvertedValueAsString(aValue, aFromUnit, aToUnit,
                                  TCustomUnitFormatSettings(aWithUnit, aShortest, false, false),
                                  aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit,
                                     const TCustomUnitFormatSettings& aFormatOptions,
                                     int aAdditionalDecimalPlaces) const {
    return FormatValue(ConvertedValue(aValue, aFromUnit), GetGlobalUnit(), aFormatOptions,
                       aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit, bool aWithUnit, bool aShortest,
                                     int aAdditionalDecimalPlaces) const {
    return ConvertedValueAsString(aValue, aFromUnit,
                                  TCustomUnitFormatSettings(aWithUnit, aShortest, false, false),
                                  aAdditionalDecimalPlaces);
  }
};

// The single-number layer: every class-level operation for doubles; IsMetric from a fixed column
// given by the quantity class.
template <typename TUnit>
class TNumberUnitClass : public TCustomUnitClass<TUnit, double> {
 public:
  TNumberUnitClass(std::string aClassName, std::vector<bool> aMetric)
      : TCustomUnitClass<TUnit, double>(std::move(aClassName)), FMetric(std::move(aMetric)) {}

  std::string FormatValue(const double& aValue, TUnit aUnit, const TCustomUnitFormatSettings& aFormatOptions,
                          int aAdditionalDecimalPlaces) const override {
    // The absolute value goes through the class's own Abs, as every other step does.
    const double value = (aFormatOptions.AbsoluteValue && !std::isinf(aValue)) ? this->Abs(aValue) : aValue;
    return unit_math::FormatNumberValue(value, this->GetDecimalPlaces(aUnit), this->GetUnitSuffix(aUnit),
                                        aFormatOptions, aAdditionalDecimalPlaces);
  }
  bool IsMetric(TUnit aUnit) const override { return FMetric[this->Index(aUnit)]; }
  double ConvertValue(const double& aValue, TUnit aFromUnit, TUnit aToUnit) const override {
    return unit_math::ConvertByFactors(aValue, this->GetUnitSIValue(aFromUnit), this->GetUnitSIValue(aToUnit),
                                       this->ClassName());
  }
  bool Equal(const double& aLeft, const double& aRight) const override {
    return unit_math::Equal(aLeft, aRight);
  }
  bool LessThan(const double& aLeft, const double& aRight) const override {
    return unit_math::Compare(aLeft, aRight) < 0;
  }
  bool LessThanOrEqual(const double& aLeft, const double& aRight) const override {
    return unit_math::Compare(aLeft, aRight) <= 0;
  }
  bool GreaterThan(const double& aLeft, const double& aRight) const override {
    return unit_math::Compare(aLeft, aRight) > 0;
  }
  bool GreaterThanOrEqual(const double& aLeft, const double& aRight) const override {
    return unit_math::Compare(aLeft, aRight) >= 0;
  }
  double Abs(const double& aValue) const override { return std::fabs(aValue); }
  double RoundTo(const double& aValue, int aDigit) const override {
    return unit_math::RoundToDouble(aValue, aDigit);
  }
  double Add(const double& aLeft, const double& aRight) const override { return aLeft + aRight; }
  double Negative(const double& aValue) const override { return -aValue; }
  double Scale(const double& aValue, double aScale) const override { return aValue * aScale; }
  double Divide(const double& aDivident, const double& aDivisor) const override {
    return aDivident / aDivisor;
  }

 private:
  std::vector<bool> FMetric;  // fixed answers of IsMetric, by unit ordinal
};

// The instance layer. Objects are owned by whoever creates them; they are not copyable (use Assign).
template <typename TUnit, typename TValue = double>
class TCustomUnit : public TCustomUnitBase {
 public:
  using TClass = TCustomUnitClass<TUnit, TValue>;

  TCustomUnit(const TCustomUnit&) = delete;
  TCustomUnit& operator=(const TCustomUnit&) = delete;

  // The class-wide state and operations of the object's quantity class.
  virtual const TClass& GetClass() const = 0;

  TUnit InternalUnit() const { return FUnit; }
  // FValue converted from FUnit into the global (display) unit, on every read: for showing and
  // editing only. Calculation code reads GetValueIn(<the unit its formula needs>).
  TValue Value() const { return GetValueIn(GetClass().GetGlobalUnit()); }
  TValue GetValue() const { return Value(); }
  TValue GetValueIn(TUnit aUnit) const { return GetClass().ConvertValue(FValue, FUnit, aUnit); }
  const TProc& OnChange() const { return FOnChange; }
  void SetOnChange(TProc aOnChange) { FOnChange = std::move(aOnChange); }

  // Stores value and unit unchanged; then, unless aSilent, calls the callback when one is set.
  void SetValueAndUnit(const TValue& aValue, TUnit aUnit, bool aSilent) {
    FValue = aValue;
    FUnit = aUnit;
    if (!aSilent && FOnChange) FOnChange();
  }
  void SetValueInGlobalUnit(const TValue& aValue, bool aSilent) {
    SetValueAndUnit(aValue, GetClass().GetGlobalUnit(), aSilent);
  }
  // Copies value and unit (not the callback); null gives zero in the ordinal-0 unit. Never calls back.
  void Assign(const TCustomUnit* aSource) {
    if (aSource != nullptr) {
      FValue = aSource->FValue;
      FUnit = aSource->FUnit;
    } else {
      FValue = TValue{};
      FUnit = static_cast<TUnit>(0);
    }
  }
  void Assign(const TCustomUnit& aSource) { Assign(&aSource); }

  // The class Equal of both values read in the global unit.
  bool Equal(const TCustomUnit& aValue) const { return GetClass().Equal(Value(), aValue.Value()); }
  // Arithmetic in the global unit; the result is stored in the global unit and the callback is called.
  void Add(const TCustomUnit& aValueToAdd) {
    SetValueInGlobalUnit(GetClass().Add(Value(), aValueToAdd.Value()), false);
  }
  void Negate() { SetValueInGlobalUnit(GetClass().Negative(Value()), false); }
  void Subtract(const TCustomUnit& aValueToSubtract) {
    SetValueInGlobalUnit(GetClass().Subtract(Value(), aValueToSubtract.Value()), false);
  }

  // Text of Value in the global unit.
  std::string AsString(const TCustomUnitFormatSettings& aFormatOptions, int aAdditionalDecimalPlaces) const {
    return GetClass().FormatValue(Value(), GetClass().GetGlobalUnit(), aFormatOptions,
                                  aAdditionalDecimalPlaces);
  }
  std::string AsString(bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                       int aAdditionalDecimalPlaces) const {
    return AsString(TCustomUnitFormatSettings(aWithUnit, aShortest, aAbsoluteValue, false),
                    aAdditionalDecimalPlaces);
  }
  // Text of the stored value converted into aToUnit.
  std::string ConvertedValueAsString(TUnit aToUnit, const TCustomUnitFormatSettings& aFormatOptions,
                                     int aAdditionalDecimalPlaces) const {
    return GetClass().FormatValue(GetValueIn(aToUnit), aToUnit, aFormatOptions, aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(TUnit aToUnit, bool aWithUnit, bool aShortest,
                                     int aAdditionalDecimalPlaces) const {
    return ConvertedValueAsString(aToUnit, TCustomUnitFormatSettings(aWithUnit, aShortest, false, false),
                                  aAdditionalDecimalPlaces);
  }

 protected:
  template <class>
  friend struct persistence::TDescribe;

  TCustomUnit(const TValue& aValue, TUnit aUnit, TProc aOnChange)
      : FValue(aValue), FUnit(aUnit), FOnChange(std::move(aOnChange)) {}

  TValue FValue;
  TUnit FUnit;
  TProc FOnChange;
};

// Constructors and static class-level operations of a concrete quantity class TSelf, which provides
// `static <its TCustomUnitClass>& Class()`.
template <typename TSelf, typename TUnit, typename TValue = double>
class TQuantityValue : public TCustomUnit<TUnit, TValue> {
  using Base = TCustomUnit<TUnit, TValue>;

 public:
  using TClass = typename Base::TClass;

  // Value zero in the global unit of this moment; the callback is kept, not called.
  explicit TQuantityValue(TProc aOnChange = {})
      : Base(TValue{}, TSelf::Class().GetGlobalUnit(), std::move(aOnChange)) {}
  // The three values stored unchanged; the callback is not called.
  TQuantityValue(const TValue& aValue, TUnit aUnit, TProc aOnChange = {})
      : Base(aValue, aUnit, std::move(aOnChange)) {}

  const TClass& GetClass() const override { return TSelf::Class(); }

  using Base::Add;
  using Base::AsString;
  using Base::ConvertedValueAsString;
  using Base::Equal;
  using Base::GetValueIn;
  using Base::Subtract;

  // Class-wide state.
  static TUnit GetGlobalUnit() { return TSelf::Class().GetGlobalUnit(); }
  static void SetGlobalUnit(TUnit aUnit) { TSelf::Class().SetGlobalUnit(aUnit); }
  static int GetDecimalPlaces() { return TSelf::Class().GetDecimalPlaces(GetGlobalUnit()); }
  static int GetDecimalPlaces(TUnit aUnit) { return TSelf::Class().GetDecimalPlaces(aUnit); }
  static void SetDecimalPlaces(TUnit aUnit, int aValue) { TSelf::Class().SetDecimalPlaces(aUnit, aValue); }
  static std::string GetUnitSuffix() { return TSelf::Class().GetUnitSuffix(GetGlobalUnit()); }
  static std::string GetUnitSuffix(TUnit aUnit) { return TSelf::Class().GetUnitSuffix(aUnit); }
  static void SetUnitSuffix(TUnit aUnit, const std::string& aSuffix) {
    TSelf::Class().SetUnitSuffix(aUnit, aSuffix);
  }
  static double GetUnitSIValue(TUnit aUnit) { return TSelf::Class().GetUnitSIValue(aUnit); }
  static void SetUnitSIValue(TUnit aUnit, double aValue) { TSelf::Class().SetUnitSIValue(aUnit, aValue); }
  static std::string GetFormatString(bool aWithSeparator) {
    return TSelf::Class().GetFormatString(aWithSeparator);
  }

  // Class-level operations.
  static std::string FormatValue(const TValue& aValue, TUnit aUnit,
                                 const TCustomUnitFormatSettings& aFormatOptions,
                                 int aAdditionalDecimalPlaces) {
    return TSelf::Class().FormatValue(aValue, aUnit, aFormatOptions, aAdditionalDecimalPlaces);
  }
  static bool IsMetric(TUnit aUnit) { return TSelf::Class().IsMetric(aUnit); }
  static TValue ConvertValue(const TValue& aValue, TUnit aFromUnit, TUnit aToUnit) {
    return TSelf::Class().ConvertValue(aValue, aFromUnit, aToUnit);
  }
  static bool Equal(const TValue& aLeft, const TValue& aRight) { return TSelf::Class().Equal(aLeft, aRight); }
  static bool LessThan(const TValue& aLeft, const TValue& aRight) {
    return TSelf::Class().LessThan(aLeft, aRight);
  }
  static bool LessThanOrEqual(const TValue& aLeft, const TValue& aRight) {
    return TSelf::Class().LessThanOrEqual(aLeft, aRight);
  }
  static bool GreaterThan(const TValue& aLeft, const TValue& aRight) {
    return TSelf::Class().GreaterThan(aLeft, aRight);
  }
  static bool GreaterThanOrEqual(const TValue& aLeft, const TValue& aRight) {
    return TSelf::Class().GreaterThanOrEqual(aLeft, aRight);
  }
  static TValue Abs(const TValue& aValue) { return TSelf::Class().Abs(aValue); }
  static TValue RoundTo(const TValue& aValue, int aDigit) { return TSelf::Class().RoundTo(aValue, aDigit); }
  static TValue Add(const TValue& aLeft, const TValue& aRight) { return TSelf::Class().Add(aLeft, aRight); }
  static TValue Negative(const TValue& aValue) { return TSelf::Class().Negative(aValue); }
  static TValue Scale(const TValue& aValue, double aScale) { return TSelf::Class().Scale(aValue, aScale); }
  static double Divide(const TValue& aDivident, const TValue& aDivisor) {
    return TSelf::Class().Divide(aDivident, aDivisor);
  }
  static TValue Subtract(const TValue& aLeft, const TValue& aRight) {
    return TSelf::Class().Subtract(aLeft, aRight);
  }
  static TValue ConvertedValue(const TValue& aValue, TUnit aFromUnit) {
    return TSelf::Class().ConvertedValue(aValue, aFromUnit);
  }
  static TValue GetValueIn(const TValue& aValue, TUnit aUnit) {
    return TSelf::Class().GetValueIn(aValue, aUnit);
  }

  // Class text forms.
  static std::string AsString(const TValue& aValue, const TCustomUnitFormatSettings& aFormatOptions,
                              int aAdditionalDecimalPlaces) {
    return TSelf::Class().AsString(aValue, aFormatOptions, aAdditionalDecimalPlaces);
  }
  static std::string AsString(const TValue& aValue, bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                              int aAdditionalDecimalPlaces) {
    return TSelf::Class().AsString(aValue, aWithUnit, aShortest, aAbsoluteValue, aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit, TUnit aToUnit,
                                            const TCustomUnitFormatSettings& aFormatOptions,
                                            int aAdditionalDecimalPlaces) {
    return TSelf::Class().ConvertedValueAsString(aValue, aFromUnit, aToUnit, aFormatOptions,
                                                 aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit, TUnit aToUnit,
                                            bool aWithUnit, bool aShortest, int aAdditionalDecimalPlaces) {
    return TSelf::Class().ConvertedValueAsString(aValue, aFromUnit, aToUnit, aWithUnit, aShortest,
                                                 aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit,
                                            const TCustomUnitFormatSettings& aFormatOptions,
                                            int aAdditionalDecimalPlaces) {
    return TSelf::Class().ConvertedValueAsString(aValue, aFromUnit, aFormatOptions, aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const TValue& aValue, TUnit aFromUnit, bool aWithUnit,
                                            bool aShortest, int aAdditionalDecimalPlaces) {
    return TSelf::Class().ConvertedValueAsString(aValue, aFromUnit, aWithUnit, aShortest,
                                                 aAdditionalDecimalPlaces);
  }
};

}  // namespace foundation
