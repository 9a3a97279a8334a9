#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "foundation/position_3d_value.h"
#include "foundation/quantity_values.h"
#include "foundation/unit_helper.h"
#include "test_support/unit_state_guard.h"

using namespace foundation;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Dot as decimal separator, comma between thousands; start-up tables; everything restored afterwards.
class ValueFormatting : public ::testing::Test {
 protected:
  void SetUp() override { FormatSettings() = TFormatSettings::Invariant(); }
  void TearDown() override { FormatSettings() = FSavedSettings; }

  static TCustomUnitFormatSettings Options(bool aWithUnit, bool aShortest, bool aWithSeparator) {
    return TCustomUnitFormatSettings(aWithUnit, aShortest, false, aWithSeparator);
  }

  test_support::UnitStateGuard FGuard;
  TFormatSettings FSavedSettings = FormatSettings();
};

TEST_F(ValueFormatting, FormatsLengthsWithTheDecimalsOfTheirUnit) {
  const struct {
    double Value;
    bool WithUnit, Shortest, WithSeparator;
    int Extra;
    const char* Expected;
  } cases[] = {
      {1234.5678, false, false, false, 0, "1235"},
      {1234.5678, true, false, false, 0, "1235 mm"},
      {1234.5678, true, false, false, 1, "1234.6 mm"},
      {1234.5678, false, false, true, 1, "1,234.6"},
      {1234.5678, false, true, false, 1, "1234.6"},
      {1234.5678, false, true, true, 1, "1,234.6"},
      {1234.0, false, true, false, 0, "1234"},
      {0.125, false, false, false, 2, "0.13"},  // the exact half moves up
      {1.005, false, false, false, 2, "1.01"},  // held just below the half, moved up all the same
      {-0.5, false, true, true, 1, "-0.5"},
      {-1234.5, false, true, true, 1, "-1,234.5"},
      {2.9999, false, true, true, 2, "3"},
      {-0.04, false, true, true, 1, "0"},  // rounds to zero: no sign in the grouped shortest form either
      {1234567.25, false, false, true, 2, "1,234,567.25"},
      {-0.001, false, false, false, 0, "0"},  // rounds to zero: no sign
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        TLengthValue::FormatValue(c.Value, lu_mm, Options(c.WithUnit, c.Shortest, c.WithSeparator), c.Extra),
        c.Expected)
        << c.Value << " extra " << c.Extra;
  }
}

TEST_F(ValueFormatting, ShowsInfinityAsItsSign) {
  EXPECT_EQ(TLengthValue::FormatValue(kInf, lu_mm, Options(false, false, false), 0), "\u221E");
  EXPECT_EQ(TLengthValue::FormatValue(-kInf, lu_mm, Options(false, true, true), 2), "\u221E");
  EXPECT_EQ(TLengthValue::FormatValue(kInf, lu_mm, Options(true, false, false), 0), "\u221E mm");
}

TEST_F(ValueFormatting, ShowsNotANumberWithoutFailing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(TLengthValue::FormatValue(nan, lu_mm, Options(false, false, false), 0), "NAN");
  EXPECT_EQ(TLengthValue::FormatValue(nan, lu_mm, Options(true, true, true), 1), "NAN mm");
}

TEST_F(ValueFormatting, AbsoluteValueDropsTheSign) {
  EXPECT_EQ(TLengthValue::AsString(-3.0, false, false, true, 0), "3");
  EXPECT_EQ(TLengthValue::AsString(-3.0, false, false, false, 0), "-3");
}

TEST_F(ValueFormatting, ConvertsBeforeFormattingInTheTargetUnit) {
  // 0.125 m = 12.5 cm; centimetres have 1 decimal, plus 1
  EXPECT_EQ(TLengthValue::ConvertedValueAsString(0.125, lu_m, lu_cm, false, false, 1), "12.50");
  EXPECT_EQ(TLengthValue::ConvertedValueAsString(0.125, lu_m, lu_cm, Options(true, false, false), 0),
            "12.5 cm");
  // Into the global unit: 2 in = 50.8 mm, 0 decimals
  EXPECT_EQ(TLengthValue::ConvertedValueAsString(2.0, lu_in, true, false, 0), "51 mm");
  EXPECT_EQ(TLengthValue::ConvertedValueAsString(2.0, lu_in, Options(false, true, false), 0), "51");
  TLengthValue length(2.0, lu_in);
  EXPECT_EQ(length.ConvertedValueAsString(lu_cm, true, false, 0), "5.1 cm");  // 5.08 cm with 1 decimal
  EXPECT_EQ(length.ConvertedValueAsString(lu_in, Options(true, false, false), 0), "2.000 in");
}

TEST_F(ValueFormatting, InstanceTextFollowsTheGlobalUnit) {
  TLengthValue length(25.4, lu_mm);
  EXPECT_EQ(length.AsString(true, false, false, 0), "25 mm");
  TLengthValue::SetGlobalUnit(lu_in);
  EXPECT_EQ(length.AsString(true, false, false, 0), "1.000 in");
  EXPECT_EQ(length.AsString(Options(true, true, false), 0), "1 in");
}

TEST_F(ValueFormatting, UsesTheSeparatorsOfTheOptionsOrElseTheProcessWideOnes) {
  TFormatSettings german;
  german.DecimalSeparator = U',';
  german.ThousandSeparator = U'.';
  const TCustomUnitFormatSettings own(false, false, false, true, german);
  EXPECT_EQ(TLengthValue::FormatValue(1234.5678, lu_mm, own, 1), "1.234,6");

  FormatSettings() = german;
  const TCustomUnitFormatSettings zeroFilled;  // no separator of its own
  EXPECT_EQ(TLengthValue::FormatValue(1234.5678, lu_mm, zeroFilled, 1), "1234,6");
  // Flag records copy the process-wide settings when they are made.
  EXPECT_EQ(TLengthValue::AsString(-1234.5, false, true, false, 1), "-1234,5");
}

TEST_F(ValueFormatting, GroupedShortestFormKeepsSmallFractionsInPlainDigits) {
  // 1234.00005 with 5 decimals: the fraction 0.00005 would read 5E-5 in the general form.
  EXPECT_EQ(TLengthValue::FormatValue(1234.00005, lu_mm, Options(false, true, true), 5), "1,234.00005");
  EXPECT_EQ(TLengthValue::FormatValue(-0.00005, lu_mm, Options(false, true, true), 5), "-0.00005");
}

TEST_F(ValueFormatting, FormatsPositionsCoordinateByCoordinateAsLengths) {
  EXPECT_EQ(TPosition3DValue::FormatValue(TPoint3D(1.5, -2.0, 0.0), lu_mm, Options(true, false, false), 1),
            "x = 1.5 mm ;y = -2.0 mm ;z = 0.0 mm ;");
  const TCustomUnitFormatSettings absolute(false, false, true, false);
  EXPECT_EQ(TPosition3DValue::FormatValue(TPoint3D(-1.0, 2.0, -3.0), lu_in, absolute, 0),
            "x = 1.000 ;y = 2.000 ;z = 3.000 ;");
  // The length tables decide the decimals, not the position tables.
  TLengthValue::SetDecimalPlaces(lu_mm, 2);
  EXPECT_EQ(TPosition3DValue::AsString(TPoint3D(1, 2, 3), false, false, false, 0),
            "x = 1.00 ;y = 2.00 ;z = 3.00 ;");
}

TEST_F(ValueFormatting, GetFormatStringFollowsTheDecimalsOfTheGlobalUnit) {
  EXPECT_EQ(TLengthValue::GetFormatString(true), "%.0n");
  EXPECT_EQ(TLengthValue::GetFormatString(false), "%.0f");
  TLengthValue::SetDecimalPlaces(lu_mm, 1);  // the metric switch
  EXPECT_EQ(TLengthValue::GetFormatString(true), "%.1n");
  TLengthValue::SetGlobalUnit(lu_in);
  EXPECT_EQ(TLengthValue::GetFormatString(false), "%.3f");
}

TEST_F(ValueFormatting, UnitHelperShowsTaggedLengthsInTheGlobalUnit) {
  TLengthValue::SetGlobalUnit(lu_in);
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(25.4, flu_mm, true, false, 0), "1.000 in");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(25.4, flu_mm, false, true, 0), "1");
  EXPECT_EQ(TUnitHelper::MMValueToString(38.1, true), "1.5 in");  // 38.1 / 25.4 = 1.5, shortest
}

TEST_F(ValueFormatting, UnitHelperShowsEveryTaggedQuantity) {
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(1.0, fsu_cm2, true, false, 0), "100 mm\u00B2");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(1000.0, ffu_N, true, false, 0), "1.00 kN");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(1000.0, fmu_Nm, true, false, 0), "1.00 kNm");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(1e6, fmu_Nmm, false, false, 0), "1.00");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(25.0, fsu_mpa, true, false, 0), "25.00 N/mm\u00B2");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(2e6, fsu_Pa, false, false, 0), "2.00");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(2000.0, fsu_kPa, false, false, 0), "2.00");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(2400.0, fdu_kg_m3, true, false, 0), "2400 kg/m\u00B3");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(1.0, static_cast<TFormatUnit>(35), true, false, 0), "");
}

TEST_F(ValueFormatting, UnitHelperFormatsPlainNumbersAndPercentages) {
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(12.5, fu_Percent, false, true, 0), "0.125");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(12.5, fu_Percent, true, false, 0), "12.50 %");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(12.5, fu_Percent, true, true, 0), "12.5 %");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(12.5, fu_Percent, false, false, 0), "0.13");
  // Plain numbers: two decimals more than asked, or the general form of the value rounded half away
  // from zero to the asked decimals (0.125 → 0.13, −0.125 → −0.13).
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(3.14159, fu_None, true, false, 0), "3.14");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(3.14159, fu_None, false, false, 1), "3.142");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(0.125, fu_None, false, true, 2), "0.13");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(-0.125, fu_None, false, true, 2), "-0.13");
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(2.5, fu_None, false, true, 0), "3");
  // 1/128 = 0.0078125 exactly: 7812.5 millionths, a true half, goes up to 7813 (scaling by the inexact
  // 10^-6 instead of the exact 10^6 would land just below the half).
  EXPECT_EQ(TUnitHelper::ConvertedValueAsString(0.0078125, fu_None, false, true, 6), "0.007813");
}

TEST_F(ValueFormatting, UnitHelperShowsForcesMomentsStressesAndTemperaturesInTheGlobalUnit) {
  EXPECT_EQ(TUnitHelper::KNValueToString(12.0, true), "12.00 kN");
  TForceValue::SetGlobalUnit(fu_lbf);
  // 1 kN = 1000 / 4.4482216152605 lbf = 224.8089... lbf, 0 decimals
  EXPECT_EQ(TUnitHelper::KNValueToString(1.0, true), "225 lbf");
  TMomentValue::SetGlobalUnit(mu_lbf_ft);
  // 1 kNm = 1000 Nm / (4.4482216152605 N × 0.3048 m) = 737.5621... lbf·ft, 1 decimal
  EXPECT_EQ(TUnitHelper::KNMValueToString(1.0, true), "737.6 lbf\u00B7ft");
  TStressValue::SetGlobalUnit(su_psi);
  // 1 N/mm² = 645.16 mm²/in² / 4.4482216152605 N/lbf = 145.0377377... psi, shortest form after 2 decimals
  EXPECT_EQ(TUnitHelper::NMMValueToString(1.0, true), "145.04 psi");
  TTemperatureValue::SetGlobalUnit(tu_GradFahrenheit);
  EXPECT_EQ(TUnitHelper::GradCelsiusValueToString(20.0, true), "68 \u00B0F");  // 20 × 1.8 + 32
}

}  // namespace
