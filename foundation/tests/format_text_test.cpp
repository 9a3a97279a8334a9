/*
 * Pins down the text Format produces for numbers, strings and padding, and the exceptions it
 * throws. Expectations compare the whole result, so rounding, sign and padding are checked
 * together. Malformed formats must also give an exact message, while arguments of the wrong type
 * need only throw.
 */
#include "foundation/format_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using foundation::EFormatError;
using foundation::Format;
using foundation::TFormatSettings;

namespace {

TFormatSettings German() {
  TFormatSettings settings;
  settings.DecimalSeparator = U',';
  settings.ThousandSeparator = U'.';
  return settings;
}

TEST(Format, WritesNumbersWithTheSeparatorsOfTheSettings) {
  const TFormatSettings invariant = TFormatSettings::Invariant();
  EXPECT_EQ(Format("%.2f * %s = %s", {1.005, "a", "b"}, invariant), "1.00 * a = b");  // 1.00499999...
  // 0.125 is an exact tie in binary and rounds away from zero, to 0,13 rather than 0,12.
  EXPECT_EQ(Format("%.2f", {0.125}, German()), "0,13");
  EXPECT_EQ(Format("%f", {3.0}, invariant), "3.00");  // two decimals by default
  EXPECT_EQ(Format("%n", {1234567.891}, German()), "1.234.567,89");
  EXPECT_EQ(Format("%.0n", {-1234.5}, invariant), "-1,235");
  // The sum is 0.30000000000000004, so the default precision has to stay below 17 significant
  // digits.
  EXPECT_EQ(Format("%g", {0.1 + 0.2}, invariant), "0.3");
  EXPECT_EQ(Format("%.4g", {3.14159265}, invariant), "3.142");
  EXPECT_EQ(Format("%e", {1000.0}, invariant), "1.00000000000000E+003");
  // Precision counts significant digits here, not decimals: 3 gives one before the point and two
  // after.
  EXPECT_EQ(Format("%.3e", {-0.00012345}, invariant), "-1.23E-004");
  EXPECT_EQ(Format("%.1f", {2}, invariant), "2.0");  // integers are accepted by the floating formats
  EXPECT_EQ(Format("%g", {std::numeric_limits<double>::infinity()}, invariant), "INF");
}

TEST(Format, WritesIntegersTextsAndPercentSigns) {
  EXPECT_EQ(Format("%d", {42}), "42");
  // Precision is a minimum number of digits, sign excluded: 5 becomes 005, then gets its minus.
  EXPECT_EQ(Format("%.3d", {-5}), "-005");
  EXPECT_EQ(Format("%d", {std::numeric_limits<long long>::min()}), "-9223372036854775808");
  EXPECT_EQ(Format("%x", {255}), "FF");
  EXPECT_EQ(Format("%.4X", {255}), "00FF");
  EXPECT_EQ(Format("%u", {7u}), "7");
  EXPECT_EQ(Format("%s %s", {std::string("h_ef"), 'x'}), "h_ef x");
  EXPECT_EQ(Format("%.3s", {"abcdef"}), "abc");
  EXPECT_EQ(Format("%.2s", {"\u00B0C\u00B2"}), "\u00B0C");  // precision counts characters, not bytes
  EXPECT_EQ(Format("100 %%", {}), "100 %");
  EXPECT_EQ(Format("no specifiers", {}), "no specifiers");
}

TEST(Format, PadsToTheWidthAndHonoursIndexes) {
  EXPECT_EQ(Format("[%5d]", {42}), "[   42]");
  EXPECT_EQ(Format("[%-5d]", {42}), "[42   ]");
  EXPECT_EQ(Format("[%*d]", {4, 7}), "[   7]");
  EXPECT_EQ(Format("[%6.2f]", {3.14159}), "[  3.14]");
  // Width counts characters as well: these two take three bytes in UTF-8, yet one space is still
  // added.
  EXPECT_EQ(Format("[%3s]", {"\u00B0C"}), "[ \u00B0C]");
  // An index also sets where plain specifiers continue: after argument 0, %s takes argument 1.
  EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}), "b a b");
  EXPECT_EQ(Format("%.*f", {1, 2.25}), "2.3");
}

TEST(Format, RefusesMalformedSpecifiersAndMismatchedArguments) {
  const struct {
    const char* Format;
    const char* Message;
  } cases[] = {
      {"%d", "No argument for format '%d'"},
      {"%s %s", "No argument for format '%s %s'"},
      {"%", "Format '%' invalid or incompatible with argument"},
      {"%5", "Format '%5' invalid or incompatible with argument"},
      {"%q", "Format '%q' invalid or incompatible with argument"},
  };
  for (const auto& c : cases) {
    try {
      Format(c.Format, {});
      // Reached only if Format did not throw; otherwise a missing exception would pass unnoticed.
      ADD_FAILURE() << c.Format;
    } catch (const EFormatError& error) {
      EXPECT_STREQ(error.what(), c.Message);
    }
  }
  EXPECT_THROW(Format("%d", {1.5}), EFormatError);
  EXPECT_THROW(Format("%x", {"text"}), EFormatError);
  EXPECT_THROW(Format("%s", {12}), EFormatError);
  EXPECT_THROW(Format("%f", {"1.5"}), EFormatError);
  EXPECT_THROW(Format("%*d", {"w", 1}), EFormatError);
}

}  // namespace
