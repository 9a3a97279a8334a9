/*
 * Pins the exact text that the floating-point formatters produce and the text that TryStrToFloat
 * accepts. Tables of hand-checked values cover rounding, the switch to the exponent form, digit
 * grouping and separators. Two loops over seeded random values then compare FormatFixed with
 * std::to_chars and read formatted doubles back bit for value. Nearly all calls pass their
 * settings explicitly; one test swaps the process-wide settings and has to put them back.
 */
#include "foundation/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using foundation::FloatToStr;
using foundation::FloatToStrF;
using foundation::FormatFixed;
using foundation::FormatGeneral;
using foundation::FormatNumber;
using foundation::FormatScientific;
using foundation::TFormatSettings;
using foundation::TryStrToFloat;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Passing these settings explicitly keeps the expected text independent of the process-wide
// FormatSettings().
TFormatSettings Invariant() {
  return TFormatSettings::Invariant();
}

// Point and comma swap roles compared with the invariant form, so a formatter that hard-codes
// either one fails.
TFormatSettings German() {
  TFormatSettings settings;
  settings.DecimalSeparator = U',';
  settings.ThousandSeparator = U'.';
  return settings;
}

struct TTextCase {
  double Value;
  const char* Expected;
};

TEST(FloatToStr, WritesFifteenSignificantDigitsWithoutTrailingZeros) {
  // Rounding happens at the fifteenth significant digit, so 2/3 ends in 7. Negative zero loses its
  // sign, and 0.00001 is still written without an exponent.
  const TTextCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {100.0, "100"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},  // 0.30000000000000004 has a 4 only in the 17th digit
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.Value, Invariant()), c.Expected) << c.Value;
}

TEST(FloatToStr, SwitchesToTheExponentFormBelowOneHundredThousandthAndAboveFifteenIntegerDigits) {
  // The form is chosen after rounding: 999999999999999.9 has fifteen integer digits, but rounding
  // to fifteen significant digits carries it to 1000000000000000, which has sixteen.
  const TTextCase cases[] = {
      {0.000001, "1E-6"},       {1.5e-7, "1.5E-7"},
      {-2.25e-10, "-2.25E-10"}, {1e15, "1E15"},               // sixteen integer digits
      {1.5e20, "1.5E20"},       {999999999999999.9, "1E15"},  // rounds up to sixteen integer digits
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.Value, Invariant()), c.Expected) << c.Value;
}

TEST(FloatToStr, WritesNotANumberAndInfinitiesAsDelphiDoes) {
  EXPECT_EQ(FloatToStr(kNaN, Invariant()), "NAN");
  EXPECT_EQ(FloatToStr(kInf, Invariant()), "INF");
  EXPECT_EQ(FloatToStr(-kInf, Invariant()), "-INF");
  // The special values ignore the requested decimals, and no separator is inserted.
  EXPECT_EQ(FormatFixed(kNaN, 2, Invariant()), "NAN");
  EXPECT_EQ(FormatNumber(-kInf, 2, Invariant()), "-INF");
  EXPECT_EQ(FormatScientific(kInf, 15, Invariant()), "INF");
}

TEST(FloatToStr, UsesTheDecimalSeparatorOfTheSettings) {
  EXPECT_EQ(FloatToStr(1.5, German()), "1,5");
  EXPECT_EQ(FloatToStr(1.5e-7, German()), "1,5E-7");
  // FormatFixed leaves the thousands ungrouped; FormatNumber on the next line groups them.
  EXPECT_EQ(FormatFixed(1234.5, 2, German()), "1234,50");
  EXPECT_EQ(FormatNumber(1234567.25, 2, German()), "1.234.567,25");
}

TEST(FormatGeneral, HonoursAPrecisionOtherThanFifteen) {
  EXPECT_EQ(FormatGeneral(3.14159265, 4, Invariant()), "3.142");
  EXPECT_EQ(FormatGeneral(12345.678, 4, Invariant()), "1.235E4");  // five integer digits exceed four
  EXPECT_EQ(FormatGeneral(0.5, 0, Invariant()), "0.5");            // 0 means the default 15
}

TEST(FormatFixed, WritesExactlyTheAskedDecimalsRoundingHalvesAwayFromZero) {
  // Halves go away from zero, unlike the ties-to-even rule, which would turn 0.125 into 0.12 and
  // 2.5 into 2. Whether a value is a half depends on the binary value held, not on the decimal
  // literal. A carry may add an integer digit, as when 9.9951 becomes 10.00.
  const struct {
    double Value;
    int Decimals;
    const char* Expected;
  } cases[] = {
      {1234.5678, 2, "1234.57"},
      {1234.5678, 0, "1235"},
      {0.125, 2, "0.13"},  // 0.125 is exact in binary: a true half
      {-0.125, 2, "-0.13"},
      {2.5, 0, "3"},
      {1.005, 2, "1.00"},  // held as 1.00499999999999989..., below the half
      {12.5, 2, "12.50"},
      {0.0, 3, "0.000"},
      {-0.001, 2, "0.00"},  // nothing but zeros: no sign
      {9.995, 2, "9.99"},   // held as 9.99499999999999957...
      {9.9951, 2, "10.00"},
      {0.1, 18, "0.100000000000000006"},  // 0.1000000000000000055511... cut to 18 significant digits
      {1e20, 2, "1E20"},                  // more than 18 integer digits: the general form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.Value, c.Decimals, Invariant()), c.Expected) << c.Value << " " << c.Decimals;
  }
}

TEST(FormatNumber, GroupsTheIntegerDigitsByThree) {
  // Grouping follows rounding: 999.5 first becomes 1000 and only then gets its separator. The
  // minus sign does not count as a digit, and 123456 gets no leading separator.
  const struct {
    double Value;
    int Decimals;
    const char* Expected;
  } cases[] = {
      {0.0, 0, "0"},
      {12.0, 0, "12"},
      {999.5, 0, "1,000"},
      {1234.5, 1, "1,234.5"},
      {-1234.5, 1, "-1,234.5"},
      {123456.0, 0, "123,456"},
      {1234567.891, 2, "1,234,567.89"},
      {-0.5, 1, "-0.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.Value, c.Decimals, Invariant()), c.Expected) << c.Value << " " << c.Decimals;
  }
}

TEST(FormatNumber, WritesAThousandsSeparatorOutsideAsciiAsUtf8) {
  TFormatSettings settings;
  settings.DecimalSeparator = U',';
  settings.ThousandSeparator = U'\u00A0';  // no-break space
  EXPECT_EQ(FormatNumber(1234.5, 1, settings), "1\u00A0234,5");
}

TEST(FormatScientific, KeepsTrailingZerosAndASignedThreeDigitExponent) {
  // The precision counts the digit before the separator too: 15 gives one digit and fourteen
  // decimals.
  EXPECT_EQ(FormatScientific(1000.0, 15, Invariant()), "1.00000000000000E+003");
  EXPECT_EQ(FormatScientific(-0.00012345, 3, Invariant()), "-1.23E-004");
  EXPECT_EQ(FormatScientific(0.0, 3, Invariant()), "0.00E+000");
}

TEST(FloatToStrF, FixedFormRoundsToThePrecisionThenPadsTheDigits) {
  // The arguments after the format are precision and digits. Precision 5 rounds 3.14159265 to
  // 3.1416, then zeros fill it up to 8 decimals.
  EXPECT_EQ(FloatToStrF(3.14159265, foundation::ffFixed, 5, 8, Invariant()), "3.14160000");
  EXPECT_EQ(FloatToStrF(-2.0, foundation::ffFixed, 5, 8, Invariant()), "-2.00000000");
  // Seven integer digits do not fit into precision 5, so the fixed form gives way to the exponent
  // form.
  EXPECT_EQ(FloatToStrF(1234567.0, foundation::ffFixed, 5, 2, Invariant()), "1.2346E6");
  EXPECT_EQ(FloatToStrF(1234567.0, foundation::ffNumber, 15, 2, Invariant()), "1,234,567.00");
  EXPECT_EQ(FloatToStrF(1.0 / 3.0, foundation::ffGeneral, 15, 0, Invariant()), "0.333333333333333");
  // In the exponent form the digits argument sets the width of the exponent: 2 gives E+03.
  EXPECT_EQ(FloatToStrF(1500.0, foundation::ffExponent, 4, 2, Invariant()), "1.500E+03");
}

TEST(FloatToStr, ProcessWideSettingsAreUsedWhenNoneArePassed) {
  // FormatSettings() returns shared state that can be assigned to. The results are kept in strings
  // and the old settings restored before the checks, so that later calls without settings are not
  // affected.
  const TFormatSettings saved = foundation::FormatSettings();
  foundation::FormatSettings() = German();
  const std::string text = FloatToStr(0.25);
  const std::string fixed = FormatFixed(0.25, 1);
  foundation::FormatSettings() = saved;
  EXPECT_EQ(text, "0,25");
  EXPECT_EQ(fixed, "0,3");
}

TEST(TryStrToFloat, ReadsWhatTheFormattersWrite) {
  // Outer blanks, a leading plus, a lower-case e and a missing integer or fraction part are
  // accepted.
  const struct {
    const char* Text;
    double Expected;
  } cases[] = {
      {"1.5", 1.5}, {" -2.5E3 ", -2500.0}, {"+7", 7.0}, {".5", 0.5},
      {"5.", 5.0},  {"1e-3", 0.001},       {"0", 0.0},  {"1.5E-7", 1.5e-7},
  };
  for (const auto& c : cases) {
    const auto value = TryStrToFloat(c.Text, Invariant());
    ASSERT_TRUE(value.has_value()) << c.Text;
    EXPECT_EQ(*value, c.Expected) << c.Text;
  }
  // An empty optional never equals a number, so these comparisons also prove that parsing
  // succeeded.
  EXPECT_EQ(TryStrToFloat("1,5", German()), 1.5);
  EXPECT_EQ(TryStrToFloat("INF", Invariant()), kInf);
  EXPECT_EQ(TryStrToFloat("-inf", Invariant()), -kInf);
  EXPECT_TRUE(std::isnan(*TryStrToFloat("NAN", Invariant())));
}

TEST(TryStrToFloat, RefusesTextThatIsNoNumberOfTheSettings) {
  // Under the German settings the point is the thousands separator, and grouped input is refused
  // even when well placed, as in 1.234,5. Text from FormatNumber therefore cannot be read back
  // once it has groups. 1e400 is refused because it exceeds the double range.
  const char* refused[] = {"",    "  ",  "abc", "1.5",  "1.234,5", "1,2,3", "1e",
                           "1e+", "--1", "1 2", "0x10", "1e400",   "."};
  for (const char* text : refused) EXPECT_FALSE(TryStrToFloat(text, German()).has_value()) << text;
  EXPECT_FALSE(TryStrToFloat("1,234.5", Invariant()).has_value());
  EXPECT_EQ(foundation::StrToFloatDef("x", -1.0, Invariant()), -1.0);
}

// The standard library's fixed form rounds the exact binary value too (ties to even, which random
// doubles with a full mantissa never meet at these few decimals), so both must agree digit for digit.
TEST(FormatFixed, AgreesWithTheStandardLibraryOnRandomValues) {
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> values(-1e6, 1e6);
  for (int i = 0; i < 20000; ++i) {
    const double value = values(random);
    // Decimals run from 0 to 10. Values below one million in magnitude then need at most 17
    // digits, which stays within the 18 that the fixed form can hold.
    const int decimals = i % 11;
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // std::to_chars writes no terminating zero, so the end comes from result.ptr.
    std::string expected(buffer, result.ptr);
    // std::to_chars keeps the sign of a small negative that rounds to zero, such as -0.00, whereas
    // FormatFixed drops it.
    if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-') expected.erase(0, 1);
    ASSERT_EQ(FormatFixed(value, decimals, Invariant()), expected) << value << " " << decimals;
  }
}

TEST(TryStrToFloat, ReadsSeventeenSignificantDigitsBackToTheSameDouble) {
  std::mt19937_64 random(42);
  std::uniform_int_distribution<std::uint64_t> bits;
  int checked = 0;
  while (checked < 20000) {
    // Random bit patterns spread over the whole exponent range, subnormals included, which a
    // uniform distribution of values would hardly reach.
    const std::uint64_t pattern = bits(random);
    double value;
    std::memcpy(&value, &pattern, sizeof value);
    // Patterns for infinity and NaN are skipped without being counted, so 20000 finite values are
    // really tested.
    if (!std::isfinite(value)) continue;
    ++checked;
    // Seventeen significant digits are enough to identify a double uniquely; the default fifteen
    // are not.
    const std::string text = FloatToStrF(value, foundation::ffGeneral, 17, 0, German());
    const auto back = TryStrToFloat(text, German());
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(*back, value) << text;
  }
}

}  // namespace
