#include "foundation/custom_unit.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "foundation/position_3d_value.h"
#include "foundation/quantity_values.h"
#include "test_support/unit_state_guard.h"

using namespace foundation;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts the calls of a change callback.
struct TCallCounter {
  int Calls = 0;
  TProc Callback() {
    return [this] { ++Calls; };
  }
};

TEST(TLengthValue, NewObjectIsZeroInTheGlobalUnitOfItsCreation) {
  test_support::UnitStateGuard guard;
  TLengthValue::SetGlobalUnit(lu_cm);
  TCallCounter counter;
  TLengthValue length(counter.Callback());
  EXPECT_EQ(counter.Calls, 0);  // kept, not called
  EXPECT_TRUE(static_cast<bool>(length.OnChange()));
  EXPECT_EQ(length.InternalUnit(), lu_cm);
  EXPECT_EQ(length.Value(), 0.0);
  TLengthValue::SetGlobalUnit(lu_ft);
  EXPECT_EQ(length.Value(), 0.0);
}

TEST(TLengthValue, KeepsItsStoredUnitWhenTheGlobalUnitChanges) {
  test_support::UnitStateGuard guard;
  TLengthValue length(100.0, lu_mm);
  TLengthValue::SetGlobalUnit(lu_in);
  // 100 mm = 100 / 25.4 in = 3.937007874015748 in
  EXPECT_EQ(length.Value(), 3.937007874015748);
  EXPECT_EQ(length.InternalUnit(), lu_mm);
  EXPECT_EQ(length.GetValueIn(lu_mm), 100.0);
  TLengthValue::SetGlobalUnit(lu_mm);
  EXPECT_EQ(length.Value(), 100.0);
}

TEST(TLengthValue, ConvertsInchesToMillimetres) {
  TLengthValue length(2.0, lu_in);
  EXPECT_DOUBLE_EQ(length.Value(), 50.8);  // 2 × 25.4 mm
  EXPECT_DOUBLE_EQ(length.GetValueIn(lu_ft), 2.0 / 12.0);
}

TEST(TLengthValue, AssignCopiesValueAndUnitButNotTheCallback) {
  TCallCounter counter;
  TLengthValue target(counter.Callback());
  TLengthValue source(3.0, lu_ft);
  target.Assign(&source);
  EXPECT_EQ(target.InternalUnit(), lu_ft);
  EXPECT_EQ(target.GetValueIn(lu_ft), 3.0);
  EXPECT_TRUE(static_cast<bool>(target.OnChange()));
  EXPECT_FALSE(static_cast<bool>(source.OnChange()));

  target.Assign(nullptr);
  EXPECT_EQ(target.InternalUnit(), lu_mm);
  EXPECT_EQ(target.GetValueIn(lu_mm), 0.0);
  EXPECT_EQ(counter.Calls, 0);
}

TEST(TLengthValue, SetValueAndUnitCallsTheCallbackUnlessSilent) {
  TCallCounter counter;
  TLengthValue length(counter.Callback());
  length.SetValueAndUnit(5.0, lu_m, true);
  EXPECT_EQ(counter.Calls, 0);
  EXPECT_EQ(length.InternalUnit(), lu_m);
  length.SetValueAndUnit(5.0, lu_m, false);  // called even though nothing changed
  EXPECT_EQ(counter.Calls, 1);
  length.SetValueInGlobalUnit(7.0, false);
  EXPECT_EQ(counter.Calls, 2);
  EXPECT_EQ(length.InternalUnit(), lu_mm);

  TLengthValue withoutCallback;
  withoutCallback.SetValueAndUnit(1.0, lu_cm, false);
  EXPECT_EQ(withoutCallback.GetValueIn(lu_cm), 1.0);
}

TEST(TLengthValue, ArithmeticStoresTheResultInTheGlobalUnitAndCallsBack) {
  TCallCounter counter;
  TLengthValue length(1.0, lu_in, counter.Callback());
  TLengthValue other(10.0, lu_mm);

  length.Add(other);  // 25.4 mm + 10 mm
  EXPECT_EQ(length.InternalUnit(), lu_mm);
  EXPECT_DOUBLE_EQ(length.GetValueIn(lu_mm), 35.4);
  EXPECT_EQ(counter.Calls, 1);

  length.SetValueAndUnit(1.0, lu_cm, true);
  length.Subtract(other);  // 10 mm − 10 mm
  EXPECT_EQ(length.InternalUnit(), lu_mm);
  EXPECT_DOUBLE_EQ(length.GetValueIn(lu_mm), 0.0);
  EXPECT_EQ(counter.Calls, 2);

  length.SetValueAndUnit(2.0, lu_m, true);
  length.Negate();
  EXPECT_EQ(length.InternalUnit(), lu_mm);
  EXPECT_DOUBLE_EQ(length.GetValueIn(lu_mm), -2000.0);
  EXPECT_EQ(counter.Calls, 3);
}

TEST(TLengthValue, ObjectsInDifferentUnitsCompareInTheGlobalUnit) {
  TLengthValue centimetres(2.54, lu_cm);
  TLengthValue inch(1.0, lu_in);
  EXPECT_TRUE(centimetres.Equal(inch));
  TLengthValue other(2.55, lu_cm);
  EXPECT_FALSE(other.Equal(inch));
}

TEST(TCustomUnit, EqualFollowsTheToleranceRule) {
  const struct {
    double Left, Right;
    bool Expected;
  } cases[] = {
      {1.0, 1.0 + 1e-13, true}, {0.0, 1e-13, true},
      {0.0, 1e-11, false},      {1e6, 1e6 + 1e-7, true},  // relative 1e-12 of 1e6 is 1e-6
      {1e6, 1e6 + 1e-5, false}, {kInf, kInf, true},
      {kInf, -kInf, false},     {kInf, 1e308, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TLengthValue::Equal(c.Left, c.Right), c.Expected) << c.Left << " " << c.Right;
  }
}

TEST(TCustomUnit, OrderingHandlesInfinitiesAndTolerance) {
  EXPECT_TRUE(TLengthValue::LessThan(-kInf, kInf));
  EXPECT_FALSE(TLengthValue::LessThan(kInf, kInf));
  EXPECT_TRUE(TLengthValue::LessThanOrEqual(kInf, kInf));
  EXPECT_TRUE(TLengthValue::GreaterThanOrEqual(-kInf, -kInf));
  EXPECT_TRUE(TLengthValue::GreaterThan(kInf, -kInf));
  EXPECT_TRUE(TLengthValue::LessThan(5.0, kInf));
  EXPECT_TRUE(TLengthValue::GreaterThan(5.0, -kInf));
  // Within tolerance the values are equal, so the strict forms fail.
  EXPECT_FALSE(TLengthValue::LessThan(1.0, 1.0 + 1e-13));
  EXPECT_TRUE(TLengthValue::LessThanOrEqual(1.0 + 1e-13, 1.0));
  EXPECT_TRUE(TLengthValue::LessThan(1.0, 1.001));
  EXPECT_FALSE(TLengthValue::GreaterThan(1.0, 1.001));
}

TEST(TCustomUnit, RoundToGoesToTheEvenNeighbourOnExactHalves) {
  const struct {
    double Value;
    int Digit;
    double Expected;
  } cases[] = {
      {0.125, -2, 0.12},                                                       // 12.5 → 12
      {0.375, -2, 0.38},                                                       // 37.5 → 38
      {2.5, 0, 2.0},     {3.5, 0, 4.0}, {-2.5, 0, -2.0}, {1234.5, 1, 1230.0},  // 123.45 tens → 123
      {1.26, -1, 1.3},
  };
  // The results are the doubles nearest to the decimals, exactly.
  for (const auto& c : cases) {
    EXPECT_EQ(TLengthValue::RoundTo(c.Value, c.Digit), c.Expected) << c.Value << " " << c.Digit;
  }
  EXPECT_THROW(TLengthValue::RoundTo(1.0, 21), EUnitError);
  EXPECT_THROW(TLengthValue::RoundTo(1.0, -21), EUnitError);
  EXPECT_TRUE(std::isinf(TLengthValue::RoundTo(kInf, -2)));
}

// Reference: the rounded step count written as decimal text ("8221231358e-6") and read back, which gives
// the double nearest to the decimal result. A cast of the extended-precision quotient misses it for
// values such as 8221.2313584375988 rounded to 6 decimals.
TEST(TCustomUnit, RoundToGivesTheDoubleNearestToTheRoundedDecimal) {
  std::mt19937_64 random(1017);
  std::uniform_real_distribution<double> values(-1e4, 1e4);
  for (int i = 0; i < 200000; ++i) {
    const double value = values(random);
    const int decimals = i % 7;
    const long double steps = std::nearbyintl(static_cast<long double>(value) * std::pow(10.0L, decimals));
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(steps)).ptr;
    const std::string text = std::string(buffer, end) + "e-" + std::to_string(decimals);
    double expected = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(TLengthValue::RoundTo(value, -decimals), expected)
        << value << " to " << decimals << " decimals";
  }
}

TEST(TCustomUnit, ClassArithmeticWorksOnNumbers) {
  EXPECT_EQ(TForceValue::Abs(-3.0), 3.0);
  EXPECT_EQ(TForceValue::Add(1.5, 2.0), 3.5);
  EXPECT_EQ(TForceValue::Negative(1.5), -1.5);
  EXPECT_EQ(TForceValue::Subtract(1.5, 2.0), -0.5);
  EXPECT_EQ(TForceValue::Scale(1.5, 4.0), 6.0);
  EXPECT_EQ(TForceValue::Divide(3.0, 4.0), 0.75);
}

TEST(TCustomUnit, ConvertsBetweenGlobalAndOtherUnitsAtClassLevel) {
  test_support::UnitStateGuard guard;
  TForceValue::SetGlobalUnit(fu_N);
  EXPECT_DOUBLE_EQ(TForceValue::ConvertedValue(2.0, fu_kN), 2000.0);  // 2 kN into N
  EXPECT_DOUBLE_EQ(TForceValue::GetValueIn(2000.0, fu_kN), 2.0);      // 2000 N expressed in kN
}

TEST(TTemperatureValue, ReachesTheAffineConversionThroughTheGenericLayer) {
  TTemperatureValue temperature(100.0, tu_GradCelsius);
  const TCustomUnit<TTemperatureUnit>& generic = temperature;
  EXPECT_DOUBLE_EQ(generic.GetValueIn(tu_GradFahrenheit), 212.0);
}

TEST(TPosition3DValue, OrdersPointsByTheirSquaredLength) {
  const TPoint3D a(3, 4, 0);
  const TPoint3D b(0, 0, 4);
  const TPoint3D c(0, 5, 0);
  EXPECT_TRUE(TPosition3DValue::GreaterThan(a, b));  // 25 against 16
  EXPECT_FALSE(TPosition3DValue::Equal(a, b));
  EXPECT_FALSE(TPosition3DValue::LessThan(a, c));  // 25 against 25
  EXPECT_TRUE(TPosition3DValue::LessThanOrEqual(a, c));
  EXPECT_TRUE(TPosition3DValue::GreaterThanOrEqual(a, c));
  EXPECT_FALSE(TPosition3DValue::Equal(a, c));
  EXPECT_TRUE(TPosition3DValue::Equal(a, TPoint3D(3, 4 + 1e-13, 0)));
}

TEST(TPosition3DValue, WorksCoordinateByCoordinate) {
  const TPoint3D p(1.25, -2.5, 0.375);
  const TPoint3D abs = TPosition3DValue::Abs(p);
  EXPECT_EQ(abs.x, 1.25);
  EXPECT_EQ(abs.y, 2.5);
  const TPoint3D rounded = TPosition3DValue::RoundTo(p, -1);  // 12.5 → 12, 25 → 25, 3.75 → 4
  EXPECT_DOUBLE_EQ(rounded.x, 1.2);
  EXPECT_DOUBLE_EQ(rounded.y, -2.5);
  EXPECT_DOUBLE_EQ(rounded.z, 0.4);
  const TPoint3D negative = TPosition3DValue::Negative(p);
  EXPECT_EQ(negative.y, 2.5);
  const TPoint3D sum = TPosition3DValue::Add(p, TPoint3D(1, 1, 1));
  EXPECT_EQ(sum.x, 2.25);
  const TPoint3D scaled = TPosition3DValue::Scale(p, 2.0);
  EXPECT_EQ(scaled.z, 0.75);
}

TEST(TPosition3DValue, ConvertsByScalingThePoint) {
  test_support::UnitStateGuard guard;
  TPosition3DValue position(TPoint3D(25.4, 50.8, -254.0), lu_mm);
  TPosition3DValue::SetGlobalUnit(lu_in);
  const TPoint3D inches = position.Value();  // each coordinate ÷ 25.4
  EXPECT_DOUBLE_EQ(inches.x, 1.0);
  EXPECT_DOUBLE_EQ(inches.y, 2.0);
  EXPECT_DOUBLE_EQ(inches.z, -10.0);
  EXPECT_EQ(position.InternalUnit(), lu_mm);

  position.Add(TPosition3DValue(TPoint3D(1, 0, 0), lu_in));
  EXPECT_EQ(position.InternalUnit(), lu_in);
  EXPECT_DOUBLE_EQ(position.Value().x, 2.0);
}

TEST(TPosition3DValue, AssignWithoutSourceGivesTheOriginInMillimetres) {
  TPosition3DValue position(TPoint3D(1, 2, 3), lu_ft);
  position.Assign(nullptr);
  EXPECT_EQ(position.InternalUnit(), lu_mm);
  EXPECT_EQ(position.GetValueIn(lu_mm).Norm(), 0.0);
}

TEST(TPosition3DValue, RefusesToDivide) {
  try {
    TPosition3DValue::Divide(TPoint3D(1, 1, 1), TPoint3D(1, 1, 1));
    FAIL() << "Divide returned";
  } catch (const ENotImplemented& error) {
    EXPECT_STREQ(error.what(), "TPosition3DValue.Divide not implemented for some reasons");
  }
}

}  // namespace
