// The common calculation anchor and the European variants: clamping thickness, temperature ranges,
// stainless steel.
#include "core/calc/calc_duebel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace core {
namespace {

using catalogue::TMaterialType;

TEST(TCustomCalcAnchor, GetTfixmaxTakesTheFixtureLengthUnlessItIsZero) {
  const double inf = INFINITY;
  struct {
    double Befestigung, Laenge, Unbenutzbar, Hef, Expected;
  } const cases[] = {
      {0, 120, 10, 80, 30},      // 120 - 10 - 80
      {1e-13, 120, 10, 80, 30},  // zero within 1e-12
      {25, 120, 10, 80, 25},     // given directly
      {25, 0, 0, 0, 25},         // whatever the other values
      {inf, 120, 10, 80, inf},   // the default: no limit
      {NAN, 120, 10, 80, inf},   // an unlimited length read back from a document
      {0, NAN, 10, 80, inf},     // the same for the anchor length
      {0, 100, 10, 120, -30},    // an anchor too short for the depth: 100 - 10 - 120
  };
  for (const auto& c : cases) {
    TCustomCalcAnchor anchor;
    anchor.FLaenge_Befestigung = c.Befestigung;
    anchor.FLaenge = c.Laenge;
    anchor.FLaenge_Unbenutzbar = c.Unbenutzbar;
    EXPECT_EQ(anchor.GetTfixmax(c.Hef), c.Expected) << c.Befestigung << " " << c.Laenge;
  }
}

TEST(TTemperatureRangeList, GetByTemperatureTakesTheCoolestCoveringRange) {
  TTemperatureRangeList list;
  const double ranges[][2] = {{50, 80}, {43.3, 54.4}, {72, 120}, {60, 80}};  // long-term, short-term
  for (const auto& r : ranges) {
    auto* range = list.Emplace();
    range->FLongTermTemperature = r[0];
    range->FShortTermTemperature = r[1];
  }
  struct {
    double LongTerm, ShortTerm;
    int Expected;  // index of the range, -1 for none
  } const cases[] = {
      {40, 50, 1},          // all four cover it; 54.4 is the lowest short-term temperature
      {45, 50, 0},          // 43.3 is below 45; 80 twice: the first in list order
      {55, 50, 3},          // 50 is below 55 as well
      {50, 80, 0},          // equal temperatures cover
      {50 + 1e-13, 80, 0},  // equal within the tolerance
      {50, 80.001, 2},      // 80 is below 80.001
      {80, 130, -1},        // nothing covers
      {NAN, 50, -1},       {40, NAN, -1},
  };
  for (const auto& c : cases) {
    const TTemperatureRange* expected = c.Expected < 0 ? nullptr : list[static_cast<std::size_t>(c.Expected)];
    EXPECT_EQ(list.GetByTemperature(c.LongTerm, c.ShortTerm), expected) << c.LongTerm << " " << c.ShortTerm;
  }
  EXPECT_EQ(TTemperatureRangeList().GetByTemperature(0, 0), nullptr);
}

TEST(TCalcAnchorEN, ISEdelstahlForTheFourStainlessMaterials) {
  struct {
    TMaterialType Material;
    bool Expected;
  } const cases[] = {
      {TMaterialType::matR, true},      {TMaterialType::matHCR, true},
      {TMaterialType::matA2, true},     {TMaterialType::matStainlessSteel_F593, true},
      {TMaterialType::matOther, false}, {TMaterialType::matFV, false},
      {TMaterialType::matGV, false},    {TMaterialType::matStainlessSteel_ASTM_A_193_A_193M, false},
  };
  for (const auto& c : cases) {
    TCalcAnchorEN anchor;
    anchor.FMaterial = c.Material;
    EXPECT_EQ(anchor.ISEdelstahl(), c.Expected) << static_cast<int>(c.Material);
  }
}

}  // namespace
}  // namespace core
