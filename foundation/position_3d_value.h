// The 3D position quantity: a TPoint3D in a length unit, with tables of its own (kilometres and miles
// have no conversion factor there: converting to or from them raises EUnitError). Positions are
// formatted with the length tables: "x = 1.5 mm ;y = -2.0 mm ;z = 0.0 mm ;".
#pragma once

#include "foundation/custom_unit.h"
#include "foundation/point.h"

namespace foundation {

class TPosition3DUnitClass : public TCustomUnitClass<TLengthUnit, TPoint3D> {
 public:
  using TCustomUnitClass::TCustomUnitClass;

  // Each coordinate (its absolute value under AbsoluteValue) as a length in aUnit.
  std::string FormatValue(const TPoint3D& aValue, TLengthUnit aUnit,
                          const TCustomUnitFormatSettings& aFormatOptions,
                          int aAdditionalDecimalPlaces) const override;
  bool IsMetric(TLengthUnit aUnit) const override;
  // The point scaled by SI(aFromUnit) ÷ SI(aToUnit) of the position tables.
  TPoint3D ConvertValue(const TPoint3D& aValue, TLengthUnit aFromUnit, TLengthUnit aToUnit) const override;
  // Coordinate by coordinate under the tolerance rule.
  bool Equal(const TPoint3D& aLeft, const TPoint3D& aRight) const override;
  // The orderings compare the squared lengths (Norm) under the tolerance rule.
  bool LessThan(const TPoint3D& aLeft, const TPoint3D& aRight) const override;
  bool LessThanOrEqual(const TPoint3D& aLeft, const TPoint3D& aRight) const override;
  bool GreaterThan(const TPoint3D& aLeft, const TPoint3D& aRight) const override;
  bool GreaterThanOrEqual(const TPoint3D& aLeft, const TPoint3D& aRight) const override;
  TPoint3D Abs(const TPoint3D& aValue) const override;
  TPoint3D RoundTo(const TPoint3D& aValue, int aDigit) const override;
  TPoint3D Add(const TPoint3D& aLeft, const TPoint3D& aRight) const override;
  TPoint3D Negative(const TPoint3D& aValue) const override;
  TPoint3D Scale(const TPoint3D& aValue, double aScale) const override;
  // Always raises ENotImplemented: a ratio of two points has no meaning.
  double Divide(const TPoint3D& aDivident, const TPoint3D& aDivisor) const override;
};

class TPosition3DValue : public TQuantityValue<TPosition3DValue, TLengthUnit, TPoint3D> {
 public:
  using TQuantityValue::TQuantityValue;
  static TPosition3DUnitClass& Class();
};

}  // namespace foundation
