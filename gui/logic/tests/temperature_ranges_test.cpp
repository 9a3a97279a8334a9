#include "gui/logic/temperature_ranges.h"

#include <gtest/gtest.h>

#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

using foundation::TTemperatureValue;
using foundation::tu_GradCelsius;
using foundation::tu_GradFahrenheit;

class TemperatureRanges : public ::testing::Test {
 protected:
  void SetUp() override { TTemperatureValue::SetGlobalUnit(tu_GradCelsius); }
  test_support::UnitStateGuard FUnits;
  TTemperatureRangeList FList;
};

TEST_F(TemperatureRanges, KeepEachPairOnceSortedByShortThenLongTerm) {
  EXPECT_NE(FList.AddTemperatureRange(80, 50), nullptr);
  EXPECT_NE(FList.AddTemperatureRange(43, 24), nullptr);
  EXPECT_EQ(FList.AddTemperatureRange(43, 24), nullptr);  // a second anchor with the same pair
  EXPECT_NE(FList.AddTemperatureRange(43, 20), nullptr);
  FList.Sort();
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
  const TTemperatureValue hot(80, tu_GradCelsius), warm(50.9, tu_GradCelsius);
  EXPECT_EQ(FList.MatchingRow(hot, warm), 1u);
  const TTemperatureValue none(60, tu_GradCelsius);
  EXPECT_EQ(FList.MatchingRow(none, none), std::nullopt);
  EXPECT_EQ(TTemperatureRangeList().MatchingRow(none, none), std::nullopt);
}

TEST_F(TemperatureRanges, TextJoinsBothTemperatures) {
  const TTemperatureValue shortTerm(43, tu_GradCelsius), longTerm(24, tu_GradCelsius);
  EXPECT_EQ(TemperatureRangeText(shortTerm, longTerm, true), "43 °C | 24 °C");
  EXPECT_EQ(TemperatureRangeText(shortTerm, longTerm, false), "");
}

// The cells of the drop-down table: numbers by value, other texts in natural order, Null first.
TEST(TemperatureGridSort, CellsCompareNumbersByValueAndTextsNaturally) {
  const auto number = [](const char* aText, double aValue) { return TSortCell{aText, aValue}; };
  const auto text = [](const char* aText) { return TSortCell{aText, std::nullopt}; };
  const TSortCell null;
  struct TCase {
    TSortCell FLeft, FRight;
    int FExpected;
  };
  const TCase cases[] = {
      {number("43 °C", 43), number("120 °C", 120), -1},  // a text comparison would put "120" first
      {number("176 °F", 176), number("130 °F", 130), 1},
      {number("54.35 °C", 54.35), number("54.4 °C", 54.4), -1},  // natural order: 35 > 4
      {number("-40 °F", -40), number("-5 °F", -5), -1},          // natural order: 40 > 5
      {number("43 °C", 43), number("43 °C", 43), 0},
      {text("M8"), text("M10"), -1},            // digit runs by value
      {text("anchor b"), text("Anchor A"), 1},  // case ignored
      {text("x"), text("X"), 0},
      {number("43 °C", 43), text("43 °C"), 0},  // one side without number: by text
      {null, number("43 °C", 43), -1},
      {number("43 °C", 43), null, 1},
      {null, null, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(CompareSortCells(c.FLeft, c.FRight), c.FExpected)
        << c.FLeft.FText.value_or("Null") << " / " << c.FRight.FText.value_or("Null");
    EXPECT_EQ(CompareSortCells(c.FRight, c.FLeft), -c.FExpected) << "reversed";
  }
}

TEST(TemperatureGridSort, AHeaderClickSortsByThatColumnAloneAndASecondTurnsItRound) {
  const auto row = [](double aShort, double aLong) {
    return std::vector<TSortCell>{{std::to_string(aShort), aShort}, {std::to_string(aLong), aLong}};
  };
  // Rows as filled: 80/50, 43/24, 43/20, 120/72.
  const std::vector<std::vector<TSortCell>> rows = {row(80, 50), row(43, 24), row(43, 20), row(120, 72)};
  TGridSortOrder order;
  order.SortAscending({0, 1});
  using TKeys = std::vector<TGridSortOrder::TKey>;
  struct TStep {
    int FClick;  // -1: no click, the order after filling
    TKeys FKeys;
    std::vector<std::size_t> FRows;
  };
  const TStep steps[] = {
      // Short term ascending, ties by long term: 43/20, 43/24, 80/50, 120/72.
      {-1, TKeys{{0, true}, {1, true}}, {2, 1, 0, 3}},
      // The sorted short-term column turns round, alone: 120, 80, then the two 43 in filling order.
      {0, TKeys{{0, false}}, {3, 0, 1, 2}},
      {0, TKeys{{0, true}}, {1, 2, 0, 3}},
      // Another column starts ascending: 20, 24, 50, 72.
      {1, TKeys{{1, true}}, {2, 1, 0, 3}},
      {1, TKeys{{1, false}}, {3, 0, 1, 2}},
  };
  for (const TStep& step : steps) {
    if (step.FClick >= 0) order.ClickHeader(step.FClick);
    EXPECT_EQ(order.Keys(), step.FKeys) << "after a click on " << step.FClick;
    EXPECT_EQ(order.Order(rows), step.FRows) << "after a click on " << step.FClick;
  }
  // A row without the sorted cell counts as Null and comes first ascending.
  order.SortAscending({1});
  EXPECT_EQ(order.Order({row(80, 50), {TSortCell{"43", 43}}}), (std::vector<std::size_t>{1, 0}));
}

}  // namespace
}  // namespace gui
