// Class-level operations of the 3D position quantity.
#include "foundation/position_3d_value.h"

#include <cmath>

#include "foundation/quantity_values.h"

namespace foundation {

// Formats, converts, compares and calculates with 3D positions, mostly one coordinate at a time.
// Formatting passes aUnit as both source and target unit, so values are expected in that unit
// already, and yields text such as "x = 1 ;y = 2 ;z = 3 ;". The four ordering tests compare only
// the distance from the origin, while equality compares the points themselves.
std::string TPosition3DUnitClass::FormatValue(const TPoint3D& aValue, TLengthUnit aUnit,
                                              const TCustomUnitFormatSettings& aFormatOptions,
                                              int aAdditionalDecimalPlaces) const {
  const TPoint3D shown = aFormatOptions.AbsoluteValue ? Abs(aValue) : aValue;
  const auto coordinate = [&](double aCoordinate) {
    return TLengthValue::ConvertedValueAsString(aCoordinate, aUnit, aUnit, aFormatOptions,
                                                aAdditionalDecimalPlaces);
  };
  return "x = " + coordinate(shown.x) + " ;" + "y = " + coordinate(shown.y) + " ;" +
         "z = " + coordinate(shown.z) + " ;";
}

bool TPosition3DUnitClass::IsMetric(TLengthUnit aUnit) const {
  return TLengthValue::IsMetric(aUnit);
}

TPoint3D TPosition3DUnitClass::ConvertValue(const TPoint3D& aValue, TLengthUnit aFromUnit,
                                            TLengthUnit aToUnit) const {
  const double from = GetUnitSIValue(aFromUnit);
  const double to = GetUnitSIValue(aToUnit);
  // A zero target factor would divide by zero, and a zero source factor would collapse each finite
  // point to the origin.
  if (from == 0.0 || to == 0.0) throw EUnitError(ClassName() + ": the unit has no conversion factor");
  // With factors 0.001 and 1, a coordinate of 2500 becomes 2.5.
  return aValue.Scale(from / to);
}

bool TPosition3DUnitClass::Equal(const TPoint3D& aLeft, const TPoint3D& aRight) const {
  return aLeft.Equals(aRight, 0.0F);
}

bool TPosition3DUnitClass::LessThan(const TPoint3D& aLeft, const TPoint3D& aRight) const {
  // (3, 4, 0) has norm 5 and so is less than (0, 0, 6). Points at equal distance, such as (1, 0,
  // 0) and (0, 1, 0), are neither less nor greater, which does not make them Equal.
  return unit_math::Compare(aLeft.Norm(), aRight.Norm()) < 0;
}

bool TPosition3DUnitClass::LessThanOrEqual(const TPoint3D& aLeft, const TPoint3D& aRight) const {
  return unit_math::Compare(aLeft.Norm(), aRight.Norm()) <= 0;
}

bool TPosition3DUnitClass::GreaterThan(const TPoint3D& aLeft, const TPoint3D& aRight) const {
  return unit_math::Compare(aLeft.Norm(), aRight.Norm()) > 0;
}

bool TPosition3DUnitClass::GreaterThanOrEqual(const TPoint3D& aLeft, const TPoint3D& aRight) const {
  return unit_math::Compare(aLeft.Norm(), aRight.Norm()) >= 0;
}

TPoint3D TPosition3DUnitClass::Abs(const TPoint3D& aValue) const {
  // Works per coordinate and does not give the length: (-3, 4, 0) becomes (3, 4, 0), not 5.
  return {std::fabs(aValue.x), std::fabs(aValue.y), std::fabs(aValue.z)};
}

TPoint3D TPosition3DUnitClass::RoundTo(const TPoint3D& aValue, int aDigit) const {
  const auto round = [aDigit](double aCoordinate) { return unit_math::RoundToDouble(aCoordinate, aDigit); };
  // Rounding each coordinate separately can shift the point's direction and its distance from the
  // origin, and with it the result of the ordering tests.
  return {round(aValue.x), round(aValue.y), round(aValue.z)};
}

TPoint3D TPosition3DUnitClass::Add(const TPoint3D& aLeft, const TPoint3D& aRight) const {
  return aLeft.Add(aRight);
}

TPoint3D TPosition3DUnitClass::Negative(const TPoint3D& aValue) const {
  return {-aValue.x, -aValue.y, -aValue.z};
}

TPoint3D TPosition3DUnitClass::Scale(const TPoint3D& aValue, double aScale) const {
  return aValue.Scale(aScale);
}

double TPosition3DUnitClass::Divide(const TPoint3D&, const TPoint3D&) const {
  throw ENotImplemented("TPosition3DValue.Divide not implemented for some reasons");
}

}  // namespace foundation
