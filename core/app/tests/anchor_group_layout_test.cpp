#include "core/app/model/anchor_group_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/calc/core_error.h"

namespace core {
namespace {

// Four different spacings, so that a swapped Sy1/Sy2 or Sz1/Sz2 or a missing halving shows:
// Sy1 = 100, Sy2 = 60, Sz1 = 80, Sz2 = 40; halves Sy1/2 = 50, Sz1/2 = 40.
constexpr TAnchorSpacings kSpacings{100, 60, 80, 40};

struct TLayoutCase {
  TAnchorFamily Family;
  int Turns;
  std::vector<TAnchorOffset> Expected;
};

// Each row read off the drawing of the layout: at 0 turns the first anchor is top left and the anchors
// run left to right, row by row downwards; each quarter turn clockwise carries (y, z) to (z, -y), and the
// turned group measures its spacings anew (the former horizontal ones now vertical).
const std::vector<TLayoutCase> kLayoutCases = {
    {TAnchorFamily::afSingle, 0, {{0, 0}}},
    {TAnchorFamily::afSingle, 3, {{0, 0}}},
    // Two: +-Sy1/2 = +-50 in a row; turned, the column spans Sz1: +-Sz1/2 = +-40.
    {TAnchorFamily::afTwo, 0, {{-50, 0}, {50, 0}}},
    {TAnchorFamily::afTwo, 1, {{0, 40}, {0, -40}}},
    {TAnchorFamily::afTwo, 2, {{50, 0}, {-50, 0}}},
    {TAnchorFamily::afTwo, 3, {{0, -40}, {0, 40}}},
    // Three: left at -Sy1 = -100, centre, right at Sy2 = 60; turned: top Sz1 = 80, bottom -Sz2 = -40.
    {TAnchorFamily::afThree, 0, {{-100, 0}, {0, 0}, {60, 0}}},
    {TAnchorFamily::afThree, 1, {{0, 80}, {0, 0}, {0, -40}}},
    {TAnchorFamily::afThree, 2, {{60, 0}, {0, 0}, {-100, 0}}},
    {TAnchorFamily::afThree, 3, {{0, -40}, {0, 0}, {0, 80}}},
    // Rectangle 2 x 2: corners at +-Sy1/2 = +-50 and +-Sz1/2 = +-40.
    {TAnchorFamily::afFour, 0, {{-50, 40}, {50, 40}, {-50, -40}, {50, -40}}},
    {TAnchorFamily::afFour, 1, {{50, 40}, {50, -40}, {-50, 40}, {-50, -40}}},
    {TAnchorFamily::afFour, 2, {{50, -40}, {-50, -40}, {50, 40}, {-50, 40}}},
    {TAnchorFamily::afFour, 3, {{-50, -40}, {-50, 40}, {50, -40}, {50, 40}}},
    // Six, 3 columns x 2 rows: columns -Sy1 = -100, 0, Sy2 = 60, rows +-Sz1/2 = +-40. Turned: columns
    // +-Sy1/2 = +-50, rows Sz1 = 80, 0, -Sz2 = -40.
    {TAnchorFamily::afSix, 0, {{-100, 40}, {0, 40}, {60, 40}, {-100, -40}, {0, -40}, {60, -40}}},
    {TAnchorFamily::afSix, 1, {{50, 80}, {50, 0}, {50, -40}, {-50, 80}, {-50, 0}, {-50, -40}}},
    {TAnchorFamily::afSix, 2, {{60, -40}, {0, -40}, {-100, -40}, {60, 40}, {0, 40}, {-100, 40}}},
    {TAnchorFamily::afSix, 3, {{-50, -40}, {-50, 0}, {-50, 80}, {50, -40}, {50, 0}, {50, 80}}},
    // Eight, 3 x 3 without the centre: columns -Sy1 = -100, 0, Sy2 = 60; rows Sz1 = 80, 0, -Sz2 = -40.
    {TAnchorFamily::afEight,
     0,
     {{-100, 80}, {0, 80}, {60, 80}, {-100, 0}, {60, 0}, {-100, -40}, {0, -40}, {60, -40}}},
    {TAnchorFamily::afEight,
     1,
     {{60, 80}, {60, 0}, {60, -40}, {0, 80}, {0, -40}, {-100, 80}, {-100, 0}, {-100, -40}}},
    {TAnchorFamily::afEight,
     2,
     {{60, -40}, {0, -40}, {-100, -40}, {60, 0}, {-100, 0}, {60, 80}, {0, 80}, {-100, 80}}},
    {TAnchorFamily::afEight,
     3,
     {{-100, -40}, {-100, 0}, {-100, 80}, {0, -40}, {0, 80}, {60, -40}, {60, 0}, {60, 80}}},
};

TEST(TAnchorGroupLayout, GeneratesEveryFamilyAtEveryQuarterTurn) {
  for (const TLayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(testing::Message() << "family " << static_cast<int>(c.Family) << ", turns " << c.Turns);
    const std::vector<TAnchorOffset> actual = LayoutOffsets(c.Family, c.Turns, kSpacings);
    ASSERT_EQ(actual.size(), c.Expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_EQ(actual[i].dY, c.Expected[i].dY) << "anchor " << i;
      EXPECT_EQ(actual[i].dZ, c.Expected[i].dZ) << "anchor " << i;
    }
  }
}

TEST(TAnchorGroupLayout, RefusesATurnOutsideTheTable) {
  EXPECT_THROW(LayoutOffsets(TAnchorFamily::afFour, 4, kSpacings), ECoreError);
  EXPECT_THROW(LayoutOffsets(TAnchorFamily::afFour, -1, kSpacings), ECoreError);
}

TEST(TAnchorGroupLayout, RoundsTheAngleToTheNearestWholeDegreeHalvesToEven) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double Angle, Whole;
  } cases[] = {{0.0, 0.0},     {0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},   {-0.5, 0.0},
               {-1.5, -2.0},   {-2.5, -2.0}, {89.5, 90.0}, {90.5, 90.0}, {44.49, 44.0},
               {-89.7, -90.0}, {inf, inf},   {-inf, -inf}};
  for (const auto& c : cases) EXPECT_EQ(WholeAngle(c.Angle), c.Whole) << c.Angle;
  EXPECT_TRUE(std::isnan(WholeAngle(nan)));
}

TEST(TAnchorGroupLayout, KnowsTheQuarterTurnsOfTheTableAnglesOnly) {
  const struct {
    double Whole;
    std::optional<int> Turns;
  } cases[] = {{0, 0},    {-0.0, 0},  {90, 1},   {-270, 1},   {180, 2},
               {-180, 2}, {270, 3},   {-90, 3},  {45, {}},    {89, {}},
               {360, {}}, {-360, {}}, {450, {}}, {1e300, {}}, {std::numeric_limits<double>::quiet_NaN(), {}}};
  for (const auto& c : cases) EXPECT_EQ(QuarterTurns(c.Whole), c.Turns) << c.Whole;
}

TEST(TAnchorGroupLayout, TurnsClockwiseInTheYRightZUpFrame) {
  const double h = std::sqrt(0.5);  // cos 45 = sin 45 = 0.70710678...
  const struct {
    TAnchorOffset From;
    double Degrees;
    TAnchorOffset To;
  } cases[] = {
      {{1, 0}, 90, {0, -1}},                      // right turns to down
      {{0, 1}, 90, {1, 0}},                       // up turns to right
      {{1, 0}, -90, {0, 1}},                      // a negative angle turns anticlockwise
      {{3, 4}, 180, {-3, -4}},                    // half a turn mirrors through the origin
      {{1, 0}, 45, {h, -h}},                      // (cos 45, -sin 45)
      {{100, 0}, 30, {86.602540378443865, -50}},  // (100 cos 30, -100 sin 30) = (50 sqrt 3, -50)
      {{75, 75}, 45, {106.06601717798213, 0}},  // (75 + 75) cos 45 = 150 / sqrt 2; 75 sin 45 - 75 sin 45 = 0
  };
  for (const auto& c : cases) {
    const TAnchorOffset to = TurnClockwise(c.From, c.Degrees);
    EXPECT_NEAR(to.dY, c.To.dY, 1e-12) << c.Degrees;
    EXPECT_NEAR(to.dZ, c.To.dZ, 1e-12) << c.Degrees;
  }
}

}  // namespace
}  // namespace core
