#include "catalogue/duebel_db_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using catalogue::TDuebelDBUtils;
using catalogue::TDurchmesserList;

namespace {

struct CompareCase {
  const char* s1;
  const char* s2;
  int expected;
};

TEST(TDuebelDBUtils, CompareNaturalOrdersNumbersByValueAndFoldsAsciiCase) {
  const CompareCase cases[] = {
      {"M8", "M10", -1},
      {"M10", "M8", 1},
      {"M10", "m10", 0},
      {"", "a", -1},
      {"a", "", 1},
      {"", "", 0},
      {"a1x", "a1y", -1},
      {"007", "7", 0},
      {"m8", "m10", -1},
      {"m10", "m10x", -1},
      {"M12", "m12", 0},
      {"5/8", "5/16", -1},
      {"a01", "a1", 0},
      {"b", "a10", 1},
      {"a10", "b", -1},
      {"A", "b", -1},
      // 20 digits do not fit 64 bits and count as 0, so they order before 1.
      {"99999999999999999999", "1", -1},
      // Letters compare as UTF-16 code units after folding: "_" (0x5F) lies between "Z" and "a".
      {"a_", "aB", -1},
      // Non-ASCII letters are not folded: "Ä" (U+00C4) orders after every ASCII letter.
      {"\xC3\x84", "z", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDuebelDBUtils::CompareNatural(c.s1, c.s2), c.expected) << c.s1 << " vs " << c.s2;
  }
}

TEST(TDuebelDBUtils, CompareMaterialRanksTheListedMaterialTexts) {
  const CompareCase cases[] = {
      {"./S", "./A4", -1}, {"Bst500", "bst500", 0},  {"steel", "./S", -1},
      {"", "Bst550", 1},   {"./HCR", "./F", 1},      {"foo", "bar", 0},
      {"./a4", "./F", -1}, {"Bst400", "Bst550", -1}, {"Other", "", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDuebelDBUtils::CompareMaterial(c.s1, c.s2), c.expected) << c.s1 << " vs " << c.s2;
  }
}

TEST(TDurchmesserList, SortsDesignationsNaturallyAndFindsThemExactly) {
  TDurchmesserList list{"M16", "m10", "M8", "M12"};
  list.Sort();
  const std::vector<std::string> expected{"M8", "m10", "M12", "M16"};
  EXPECT_EQ(list.Items(), expected);
  EXPECT_TRUE(list.Contains("m10"));
  EXPECT_FALSE(list.Contains("M10"));
}

}  // namespace
