#include "catalogue/duebel_utils.h"

#include <gtest/gtest.h>

using catalogue::TDuebelUtils;

namespace {

struct DiameterCase {
  const char* text;
  double expected;
};

// Fractions are read as fractions: keeping only the digits and separators of "3/8" would give 38,
// an inch diameter a hundred times too large.
TEST(TDuebelUtils, DiameterToFloatReadsMetricDecimalAndFractionalDesignations) {
  const DiameterCase cases[] = {
      {"M12", 12.0},   {"M8", 8.0},     {"", 0.0},        {"12,5", 12.5},    {"12.5", 12.5},
      {"1.2.3", 0.0},  {"3/8", 0.375},  {"1/2", 0.5},     {"5/8", 0.625},    {"1", 1.0},
      {"1 1/4", 1.25}, {"1-1/4", 1.25}, {"3/8\"", 0.375}, {"1 1/4\"", 1.25}, {"5/16", 0.3125},
      {"#4", 4.0},     {"1/0", 0.0},    {"/8", 0.0},      {"M", 0.0},        {"3 / 4", 0.75},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TDuebelUtils::DiameterToFloat(c.text), c.expected) << c.text;
  }
}

}  // namespace
