/*
 * Checks how utilisation values in percent are ordered, judged and drawn as bars. Two negative
 * values act as markers throughout: -1 for a failed or undefined result and -2 for one that does
 * not apply. ResultVerdict produces these values, CompareUtilisation sorts them behind the real
 * percentages, and UtilisationBar gives each its own look.
 */
#include "gui/logic/result_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace gui {
namespace {

std::vector<double> Sorted(std::vector<double> aValues) {
  // The comparison returns a signed number, and only "less than zero" gives the strict order that
  // std::stable_sort requires.
  std::stable_sort(aValues.begin(), aValues.end(),
                   [](double aLeft, double aRight) { return CompareUtilisation(aLeft, aRight) < 0; });
  return aValues;
}

// Values up to 100 run downwards, so the best used comes first (95, 60), and those above 100 run
// upwards, least overloaded first (101, 130). Exactly 100 is still usable, 100.5 is not.
TEST(CompareUtilisation, SortsUsableThenOverloadedThenFailedThenNotApplicable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TCase {
    std::vector<double> FInput;
    std::vector<double> FExpected;
  };
  const TCase cases[] = {
      {{95, 60, 130, 101, -1, -2}, {95, 60, 101, 130, -1, -2}},
      {{-2, -1, 130, 101, 60, 95}, {95, 60, 101, 130, -1, -2}},
      {{0, 100, 100.5, 50}, {100, 50, 0, 100.5}},
      {{-1, 250, -2, 0}, {0, 250, -1, -2}},
  };
  for (const auto& c : cases) EXPECT_EQ(Sorted(c.FInput), c.FExpected);
  EXPECT_EQ(CompareUtilisation(nan, -1), 0) << "an undefined value counts as no value";
  EXPECT_LT(CompareUtilisation(130, nan), 0);
  EXPECT_EQ(CompareUtilisation(60, 60), 0);
}

TEST(ResultVerdict, NamesTheVerdictOfEachKindOfResult) {
  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    bool FError;
    double FMax;
    TResultVerdict FExpected;
  };
  // The error flag outranks the number: 50 with an error still gives -2. Infinity and NaN become
  // -1.
  const TCase cases[] = {
      {true, 50, {-2, cTextAnchorNotApplicable, false}},
      {false, inf, {-1, cTextAnchorOverloaded, true}},
      {false, std::nan(""), {-1, cTextAnchorOverloaded, true}},
      {false, -1, {-1, cTextAnchorOverloaded, true}},
      {false, 100.01, {100.01, cTextAnchorOverloaded, true}},
      {false, 100, {100, cTextAnchorVerified, true}},
      {false, 0, {0, cTextAnchorVerified, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultVerdict(c.FError, c.FMax), c.FExpected) << c.FMax;
  EXPECT_EQ(CellUtilisation(-inf), -1);
  EXPECT_EQ(CellUtilisation(42.5), 42.5);
}

TEST(UtilisationBar, AFailedAnchorIsAFullRedBarNeverAGreenOne) {
  // Passed as an argument, so the shared format settings stay as they are.
  foundation::TFormatSettings settings;
  settings.DecimalSeparator = U',';
  struct TCase {
    double FValue;
    double FFill;
    TVerdictColour FColour;
    const char* FText;
  };
  // The fill is the value divided by 100 and capped at 1: 37.5 gives 0.375 and 130 gives 1. The
  // marker -2 gives an empty bar.
  const TCase cases[] = {
      {-1, 1.0, TVerdictColour::vcRed, "\u221E"},      {-2, 0.0, TVerdictColour::vcRed, "-"},
      {100, 1.0, TVerdictColour::vcGreen, "100,00 %"}, {37.5, 0.375, TVerdictColour::vcGreen, "37,50 %"},
      {130, 1.0, TVerdictColour::vcRed, "130,00 %"},
  };
  for (const auto& c : cases) {
    const auto bar = UtilisationBar(c.FValue, settings);
    EXPECT_DOUBLE_EQ(bar.FFill, c.FFill) << c.FValue;
    EXPECT_EQ(bar.FColour, c.FColour) << c.FValue;
    EXPECT_EQ(bar.FText, c.FText) << c.FValue;
  }
  EXPECT_EQ(VerdictColour(-1), TVerdictColour::vcRed);
  EXPECT_EQ(VerdictColour(-2), TVerdictColour::vcRed);
  EXPECT_EQ(VerdictColour(99), TVerdictColour::vcGreen);
}

}  // namespace
}  // namespace gui
