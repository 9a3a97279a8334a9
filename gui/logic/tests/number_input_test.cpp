/*
 * Checks how a typed text becomes a number in the display unit or a refusal, how limits then clamp
 * or refuse that number, and how the outcome is worded for the user. ReadTypedNumber is driven by
 * tables of texts, EnterNumber adds the limits and the old value to fall back on, and EntryMessage
 * turns the resulting entry into a sentence. The unit system and the decimal separator are shared
 * settings and not arguments of the reading call, so the tests set them before reading and put
 * them back afterwards.
 */
#include "gui/logic/number_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/app/model/anchor_position.h"
#include "foundation/format_settings.h"
#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

using catalogue::TUnitSystem;
using R = TNumberRefusal;
using Q = TQuantityKind;

// Hand values: 1 in = 25.4 mm, 1 ft = 12 in, 1 lbf = 4.4482216152605 N, 1 kip = 1000 lbf.
constexpr double cLbf = 4.4482216152605;  // N
// NaN marks a row that must be refused. It is unequal even to itself, so Check looks for it with
// std::isnan and not with ==.
constexpr double cNoValue = std::nan("");

// Each row carries its own unit system, so imperial and metric rows can share a table and stand in
// any order.
struct TCase {
  TUnitSystem Units;
  Q Quantity;
  const char* Text;
  double Value;  // in the display unit (in, lbf, lbf·ft or mm, kN, kNm); NaN when refused
  R Refusal;
};

// The display units follow the unit system as a position sets them; the guard puts them back.
class ReadTypedNumberTest : public ::testing::Test {
 protected:
  // Sets the row's unit system before reading, because that system decides both the unit of a bare
  // number and the unit of the result. The refusal is checked with EXPECT, so a wrong one still
  // lets the value be checked.
  void Check(const TCase& c) {
    FPosition.SetUnitSystem(c.Units, true);
    const TTypedNumber typed = ReadTypedNumber(c.Text, c.Quantity);
    EXPECT_EQ(typed.FRefusal, c.Refusal) << c.Text;
    if (std::isnan(c.Value)) {
      EXPECT_FALSE(typed.FValue.has_value()) << c.Text;
    } else {
      // Stops before an empty optional is dereferenced. ASSERT returns from Check only, so the
      // caller's loop goes on with the next row.
      ASSERT_TRUE(typed.FValue.has_value()) << c.Text;
      // Unit conversion rounds, so an exact comparison could fail. The relative part scales with
      // the value: about 1 for 1e12, about 4e-13 for 0.375. The fixed 1e-12 keeps the tolerance
      // above zero for an expected 0.
      EXPECT_NEAR(*typed.FValue, c.Value, std::abs(c.Value) * 1e-12 + 1e-12) << c.Text;
    }
  }
  // Declared before FPosition, so it is built first and destroyed last, and the position's whole
  // life falls within the guard's.
  test_support::UnitStateGuard FUnits;
  core::TAnchorPosition FPosition;
};

// A bare number counts in the display unit, and one with a unit is converted to it: "8 kip" gives
// 8000 in imperial and 8 × 4.4482 = 35.586 in metric. A leading minus covers the whole measure, so
// -1'-2" is -14 and not -10, while a hyphen between whole and fraction only joins them: 7-1/2" is
// 7.5 and not 6.5.
TEST_F(ReadTypedNumberTest, ReadsWhatTheEditShowsInchFractionsFeetAndInchesAndUnitsOfTheQuantity) {
  constexpr TUnitSystem imp = TUnitSystem::usImperial, met = TUnitSystem::usMetric;
  // Among the refusals, text that starts with no number ("abc") is nrNoNumber, while a number
  // followed by an unfit tail ("12abc", "8 kN" as a length) is nrUnknownUnit. "8e" falls under the
  // second, since an exponent without digits leaves the e as a unit. Numbers that are not finite,
  // such as "1/0" and "1e400", count as no number. In metric a fraction needs its inch unit: "7
  // 1/2" is refused, "7 1/2 in" gives 190.5.
  const TCase cases[] = {
      // Imperial lengths in inches: what the edit shows, fractions, feet and inches, metric units.
      {imp, Q::qkLength, "7.874 in", 7.874, R::nrNone},
      {imp, Q::qkLength, "  12  ", 12, R::nrNone},
      {imp, Q::qkLength, "7 1/2", 7.5, R::nrNone},
      {imp, Q::qkLength, "4 9/16", 4.5625, R::nrNone},  // 4 + 9/16
      {imp, Q::qkLength, "7-1/2\"", 7.5, R::nrNone},
      {imp, Q::qkLength, "7 1/2\u2033", 7.5, R::nrNone},  // the report's inch sign
      {imp, Q::qkLength, "3/8", 0.375, R::nrNone},
      {imp, Q::qkLength, "1'-2\"", 14, R::nrNone},        // 12 + 2
      {imp, Q::qkLength, "1' 2 1/2\"", 14.5, R::nrNone},  // 12 + 2.5
      {imp, Q::qkLength, "1 ft 2 in", 14, R::nrNone},
      {imp, Q::qkLength, "-1'-2\"", -14, R::nrNone},
      {imp, Q::qkLength, "2'", 24, R::nrNone},
      {imp, Q::qkLength, "\u22128", -8, R::nrNone},                // the typographic minus
      {imp, Q::qkLength, "200 mm", 7.874015748031496, R::nrNone},  // 200 / 25.4
      {imp, Q::qkLength, "2 m", 78.74015748031496, R::nrNone},     // 2000 / 25.4
      {imp, Q::qkLength, "1e2", 100, R::nrNone},
      // Imperial forces in lbf and moments in lbf·ft.
      {imp, Q::qkForce, "8 kip", 8000, R::nrNone},
      {imp, Q::qkForce, "8 KIPS", 8000, R::nrNone},
      {imp, Q::qkForce, "8 kipf", 8000, R::nrNone},
      {imp, Q::qkForce, "35 kN", 7868.313008489868, R::nrNone},  // 35000 / 4.4482216152605
      {imp, Q::qkForce, "250 lb", 250, R::nrNone},
      {imp, Q::qkForce, "1e12 lbf", 1e12, R::nrNone},  // read as typed; the limits clamp it
      {imp, Q::qkForce, "-800", -800, R::nrNone},
      {imp, Q::qkMoment, "5 kip-ft", 5000, R::nrNone},
      {imp, Q::qkMoment, "5 kipf\u00B7ft", 5000, R::nrNone},
      {imp, Q::qkMoment, "1200 lbf\u00B7in", 100, R::nrNone},     // 1200 / 12
      {imp, Q::qkMoment, "1 kNm", 737.5621492772653, R::nrNone},  // 1000 / (4.4482216152605 × 0.3048)
      // Metric: millimetres, kilonewtons, kilonewton-metres.
      {met, Q::qkLength, "250", 250, R::nrNone},
      {met, Q::qkLength, "7.874 in", 199.9996, R::nrNone},  // 7.874 × 25.4
      {met, Q::qkLength, "1'-2\"", 355.6, R::nrNone},       // 14 × 25.4
      {met, Q::qkLength, "7 1/2 in", 190.5, R::nrNone},     // 7.5 × 25.4
      {met, Q::qkLength, "20 cm", 200, R::nrNone},
      {met, Q::qkForce, "8 kip", 8 * cLbf, R::nrNone},  // 8000 × 4.448... N
      {met, Q::qkForce, "2500 N", 2.5, R::nrNone},
      {met, Q::qkMoment, "2500 Nm", 2.5, R::nrNone},
      {met, Q::qkMoment, "1 kip-ft", cLbf * 0.3048, R::nrNone},  // 1000 lbf × 0.3048 m
      {met, Q::qkPlain, "1.5", 1.5, R::nrNone},
      // What the edits show, read back.
      {met, Q::qkMoment, "2.25 kNm", 2.25, R::nrNone},
      {met, Q::qkForce, "-7.50 kN", -7.5, R::nrNone},
      {imp, Q::qkMoment, "100.0 lbf\u00B7ft", 100, R::nrNone},
      {imp, Q::qkForce, "7868 lbf", 7868, R::nrNone},
      // Refused: no number, the other separator, a unit the quantity does not know.
      {imp, Q::qkLength, "abc", cNoValue, R::nrNoNumber},
      {imp, Q::qkLength, "2*4", cNoValue, R::nrNoNumber},
      {imp, Q::qkLength, "8,5", cNoValue, R::nrSeparator},
      {imp, Q::qkForce, "1,000", cNoValue, R::nrSeparator},
      {imp, Q::qkLength, "", cNoValue, R::nrEmpty},
      {imp, Q::qkLength, "   ", cNoValue, R::nrEmpty},
      {imp, Q::qkLength, "8 kN", cNoValue, R::nrUnknownUnit},
      {imp, Q::qkLength, "12abc", cNoValue, R::nrUnknownUnit},
      {imp, Q::qkForce, "5 mm", cNoValue, R::nrUnknownUnit},
      {imp, Q::qkForce, "8e", cNoValue, R::nrUnknownUnit},
      {met, Q::qkPlain, "1.5 kip", cNoValue, R::nrUnknownUnit},
      {imp, Q::qkLength, "1/0", cNoValue, R::nrNoNumber},
      {imp, Q::qkLength, "inf", cNoValue, R::nrNoNumber},
      {imp, Q::qkLength, "nan", cNoValue, R::nrNoNumber},
      {imp, Q::qkLength, "1e400", cNoValue, R::nrNoNumber},
      {imp, Q::qkLength, "-", cNoValue, R::nrNoNumber},
      {imp, Q::qkLength, "1.2.3", cNoValue, R::nrNoNumber},
      {imp, Q::qkLength, "2 in 3", cNoValue, R::nrNoNumber},
      {imp, Q::qkLength, "1'-2 mm", cNoValue, R::nrNoNumber},
      // A fraction is an inch measure: not millimetres, not kips.
      {met, Q::qkLength, "7 1/2", cNoValue, R::nrNoNumber},
      {imp, Q::qkForce, "1/2 kip", cNoValue, R::nrNoNumber},
  };
  for (const TCase& c : cases) Check(c);
}

// The two characters change roles here: "8,5" reads as 8.5 and "8.5" is refused, the reverse of
// the table above. The wrong separator is refused and never skipped as a grouping mark, which
// would turn "8.5" into 85.
TEST_F(ReadTypedNumberTest, ReadsTheCommaWhereItIsTheDecimalSeparator) {
  // A copy by value, so the assignment below leaves it untouched.
  const foundation::TFormatSettings saved = foundation::FormatSettings();
  foundation::FormatSettings() = {U',', U'.', U';'};
  constexpr TUnitSystem imp = TUnitSystem::usImperial;
  const TCase cases[] = {
      {imp, Q::qkLength, "8,5", 8.5, R::nrNone},
      {imp, Q::qkLength, "7 1/2", 7.5, R::nrNone},
      {imp, Q::qkForce, "1,5 kip", 1500, R::nrNone},
      {imp, Q::qkLength, "8.5", cNoValue, R::nrSeparator},
  };
  for (const TCase& c : cases) Check(c);
  // Reached even when a row fails, because a fatal failure leaves only Check. Without it, later
  // tests in the same process would read with the comma.
  foundation::FormatSettings() = saved;
}

TEST_F(ReadTypedNumberTest, AnUnknownUnitIsNamedAsTyped) {
  FPosition.SetUnitSystem(TUnitSystem::usImperial, true);
  // The unit keeps its typed capitals, although known units are matched in any case ("8 KIPS"
  // above).
  EXPECT_EQ(ReadTypedNumber("8 kN", Q::qkLength).FUnit, "kN");
}

// Typed numbers with their limits: a number outside is clamped and flagged; a refused text and a
// refused sign keep the old value.
TEST(EnterNumber, ClampsAndSaysSoAndARefusedTextKeepsTheOldValue) {
  // The guard comes before the position here too, since locals are destroyed in reverse order.
  test_support::UnitStateGuard units;
  core::TAnchorPosition position;
  position.SetUnitSystem(TUnitSystem::usImperial, true);
  const TNumberLimits loads{-1e6, 1e6};
  // The third field makes a negative number a refusal: "-8" keeps the old 6. The limits {0, 40}
  // without it clamp "-5" to 0.
  const TNumberLimits spacing{0, 40, true};
  // The last argument is the old value, which comes back only on a refusal. Here the text reads
  // well, so the result is the upper limit 1e6 and not 3000, and FTyped keeps the 1e12 for the
  // message.
  const TNumberEntry huge = EnterNumber("1e12 lbf", Q::qkForce, loads, 3000);
  EXPECT_EQ(huge.FValue, 1e6);
  EXPECT_TRUE(huge.FClamped);
  EXPECT_EQ(huge.FTyped, 1e12);
  const TNumberEntry thickness = EnterNumber("-5", Q::qkLength, {0, 40}, 12);
  EXPECT_EQ(thickness.FValue, 0);
  EXPECT_TRUE(thickness.FClamped);
  const TNumberEntry abc = EnterNumber("abc", Q::qkForce, loads, 3000);
  EXPECT_EQ(abc.FValue, 3000);
  EXPECT_EQ(abc.FRefusal, R::nrNoNumber);
  // A refusal and a clamp exclude each other here: the old value was kept, not cut to a limit.
  EXPECT_FALSE(abc.FClamped);
  const TNumberEntry negative = EnterNumber("-8", Q::qkLength, spacing, 6);
  EXPECT_EQ(negative.FValue, 6);
  EXPECT_EQ(negative.FRefusal, R::nrNegative);
  const TNumberEntry fraction = EnterNumber("7 1/2", Q::qkLength, spacing, 6);
  EXPECT_EQ(fraction.FValue, 7.5);
  EXPECT_EQ(fraction.FRefusal, R::nrNone);
  EXPECT_FALSE(fraction.FClamped);
}

// The messages fill their texts with what was typed and with numbers as the edit shows them.
TEST(EntryMessage, NamesTheTypedTextAndTheValueKeptOrSet) {
  // Stands in for the language texts. The placeholders differ in number and meaning from text to
  // text, so a wrong argument order shows up in the expected strings.
  const TTextOf texts = [](std::int32_t aId) -> std::string {
    switch (aId) {
      case cTextNumberNoNumber:
        return "'%s' no number, keeps %s";
      case cTextNumberSeparator:
        return "'%s' separator %s, keeps %s";
      case cTextNumberUnknownUnit:
        return "unit %s, keeps %s";
      case cTextNumberNegative:
        return "negative, keeps %s";
      case cTextNumberEmpty:
        return "empty, keeps %s";
      case cTextNumberClamped:
        return "%s outside %s..%s, set %s";
      default:
        return "?";
    }
  };
  // No decimals and the unit after the number, so 3000 is shown as "3000 lbf".
  const TNumberFormat lbf{0, "lbf"};
  const TNumberLimits loads{-1e6, 1e6};
  // One entry serves several cases and only the changed fields are set. FUnit stays "mm" after the
  // unit case, which does not show because the later texts have no place for it.
  TNumberEntry entry;
  entry.FValue = 3000;
  entry.FRefusal = R::nrNoNumber;
  EXPECT_EQ(EntryMessage(entry, "abc", lbf, loads, texts), "'abc' no number, keeps 3000 lbf");
  entry.FRefusal = R::nrSeparator;
  // The message names the separator that is expected, not the comma that was typed.
  EXPECT_EQ(EntryMessage(entry, "8,5", lbf, loads, texts), "'8,5' separator ., keeps 3000 lbf");
  entry.FRefusal = R::nrUnknownUnit;
  entry.FUnit = "mm";
  EXPECT_EQ(EntryMessage(entry, "5 mm", lbf, loads, texts), "unit mm, keeps 3000 lbf");
  entry.FRefusal = R::nrNegative;
  EXPECT_EQ(EntryMessage(entry, "-8", lbf, loads, texts), "negative, keeps 3000 lbf");
  entry.FRefusal = R::nrEmpty;
  EXPECT_EQ(EntryMessage(entry, "", lbf, loads, texts), "empty, keeps 3000 lbf");
  // The fields are the value set, the refusal, the clamp flag, the number typed and the unit. The
  // clamp message formats the typed number, so "1e12" appears written out with its unit.
  entry = {1e6, R::nrNone, true, 1e12, {}};
  EXPECT_EQ(EntryMessage(entry, "1e12", lbf, loads, texts),
            "1000000000000 lbf outside -1000000 lbf..1000000 lbf, set 1000000 lbf");
  entry = {12, R::nrNone, false, 12, {}};
  // A number accepted as typed gives an empty message: there is nothing to tell.
  EXPECT_EQ(EntryMessage(entry, "12", lbf, loads, texts), "");
}

}  // namespace
}  // namespace gui
