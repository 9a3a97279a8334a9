/*
 * Checks the temperature range list and its texts with Celsius as display unit: duplicates and
 * order, matching of a stored pair given in either unit, and the joined text. Each test starts
 * with an empty list of its own.
 */
#include "gui/temperature_ranges.h"

#include <gtest/gtest.h>

#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

using foundation::TTemperatureValue;
using foundation::tu_GradCelsius;
using foundation::tu_GradFahrenheit;

class TemperatureRanges : public ::testing::Test {
 protected:
  // The display unit is process-wide and the plain numbers below are read in it, so it is set
  // before each test body. FUnits is constructed before this runs.
  void SetUp() override { TTemperatureValue::SetGlobalUnit(tu_GradCelsius); }
  test_support::UnitStateGuard FUnits;
  TTemperatureRangeList FList;
};

TEST_F(TemperatureRanges, KeepEachPairOnceSortedByShortThenLongTerm) {
  EXPECT_NE(FList.AddTemperatureRange(80, 50), nullptr);
  EXPECT_NE(FList.AddTemperatureRange(43, 24), nullptr);
  EXPECT_EQ(FList.AddTemperatureRange(43, 24), nullptr);  // a second anchor with the same pair
  EXPECT_NE(FList.AddTemperatureRange(43, 20), nullptr);
  // The added order 80/50, 43/24, 43/20 becomes 43/20, 43/24, 80/50: the equal short-term values
  // are decided by the long-term ones.
  FList.Sort();
  // Stops the test on a wrong count, because the index operator below does no range check.
  ASSERT_EQ(FList.Count(), 3u);
  EXPECT_EQ(FList[0].MaxLongTermTemperature.Value(), 20);
  EXPECT_EQ(FList[1].MaxLongTermTemperature.Value(), 24);
  EXPECT_EQ(FList[2].MaxShortTermTemperature.Value(), 80);
}

TEST_F(TemperatureRanges, MatchTheStoredRangeWithinOneDegreeCelsius) {
  FList.AddTemperatureRange(43, 24);
  FList.AddTemperatureRange(80, 50);
  // 110 °F = (110 - 32) × 5 / 9 = 43.3 °C; 75 °F = 23.9 °C: both within 1 °C of the first row.
  const TTemperatureValue shortTerm(110, tu_GradFahrenheit), longTerm(75, tu_GradFahrenheit);
  EXPECT_EQ(FList.MatchingRow(shortTerm, longTerm), 0u);
  // The long-term value is 0.9 °C above the 50 of row 1, just inside the band.
  const TTemperatureValue hot(80, tu_GradCelsius), warm(50.9, tu_GradCelsius);
  EXPECT_EQ(FList.MatchingRow(hot, warm), 1u);
  // 60 °C is 17 away from 43 and 20 away from 80, so neither row fits.
  const TTemperatureValue none(60, tu_GradCelsius);
  EXPECT_EQ(FList.MatchingRow(none, none), std::nullopt);
  EXPECT_EQ(TTemperatureRangeList().MatchingRow(none, none), std::nullopt);
}

TEST_F(TemperatureRanges, TextJoinsBothTemperatures) {
  const TTemperatureValue shortTerm(43, tu_GradCelsius), longTerm(24, tu_GradCelsius);
  EXPECT_EQ(TemperatureRangeText(shortTerm, longTerm, true), "43 °C | 24 °C");
  EXPECT_EQ(TemperatureRangeText(shortTerm, longTerm, false), "");
}

}  // namespace
}  // namespace gui
