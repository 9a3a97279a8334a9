#include "uniobject/property_kinds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "uniobject/tests/uni_test_fixture.h"

namespace uniobject {
namespace {

using TPropertyKindsTest = test::TUniTest;

TEST_F(TPropertyKindsTest, LongIntegerRangeStartsOneAboveTheTypesLowest) {
  TPr_LongInt property(1, "n", nullptr);
  EXPECT_EQ(property.MinValue(), -2147483647);
  EXPECT_FALSE(property.SetValue(-2147483647 - 1));
  EXPECT_EQ(property.GetValue(), 0);
  EXPECT_EQ(LastMessage(),
            "Der neue Wert (-2147483648.000) ist kleiner als der minimal erforderliche Wert von "
            "-2147483647.000. Der Wert wird nicht übernommen.");
  EXPECT_TRUE(property.SetValue(-2147483647));
}

TEST_F(TPropertyKindsTest, AllValuesNeedAnOrderedRange) {
  TPr_Double property(1, "d", nullptr);
  EXPECT_TRUE(property.SetAllValues(2.0, 2.0, 2.0));
  EXPECT_FALSE(property.SetAllValues(2.0, 3.0, 1.0));
  EXPECT_EQ(LastMessage(), "Der neue Maximalwert ist kleiner als der neue Minimalwert!");
  EXPECT_FALSE(property.SetAllValues(5.0, 0.0, 4.0));
  EXPECT_EQ(property.GetValue(), 2.0);
  EXPECT_TRUE(property.SetAllValues(1.0, 0.0, 4.0));
  EXPECT_FALSE(property.SetValue(4.5));  // above the stored maximum
}

TEST_F(TPropertyKindsTest, DateDifferenceTypeChecksItsOwnRange) {
  TPr_DateTime property(1, "t", nullptr);
  EXPECT_TRUE(property.SetValue(-100000.0));  // type 0 stores unchecked
  property.SetDateTimeTyp(4);
  EXPECT_EQ(property.GetValue(), 0.0);
  EXPECT_EQ(property.MinValue(), 0.0);
  EXPECT_EQ(property.MaxValue(), 50000.0);
  EXPECT_EQ(property.UnitDefID(), 4);
  EXPECT_FALSE(property.SetValue(60000.0));
  EXPECT_EQ(LastMessage(),
            "Der neue Wert (60000.000) ist größer als der maximal zulässige Wert von 50000.000. "
            "Der Wert wird nicht übernommen.");
}

TEST_F(TPropertyKindsTest, ShortNumbersTestAgainstTheirDefinition) {
  TPr_Byte definition(8, "b", nullptr);
  ASSERT_TRUE(definition.SetAllValues(0, 0, 100));
  TPr_Byte_Short value(&definition, nullptr);
  EXPECT_EQ(value.ID(), 8);
  EXPECT_FALSE(value.SetValue(200));
  EXPECT_EQ(LastMessage(),
            "Der neue Wert (200.000) ist größer als der maximal zulässige Wert von 100.000. "
            "Der Wert wird nicht übernommen.");
  value.SetValueTest_BySourceProperty(false);
  EXPECT_TRUE(value.SetValue(200));
}

TEST_F(TPropertyKindsTest, FixedLengthTextsKeepTheirFirstCharacters) {
  TPr_CharN text(1, "c", nullptr, TPropertyKind::pkChar10);
  text.SetValue_CharN("abcdefghijkl");
  EXPECT_EQ(text.Value_Text(), "abcdefghij");
  text.SetMaxCharCount(3);
  EXPECT_EQ(text.Value_Text(), "abc");
  text.SetMaxCharCount(0);
  EXPECT_EQ(text.MaxCharCount(), 3);
  text.SetValue_CharN("äöüß");  // counted in characters, not bytes
  EXPECT_EQ(text.Value_Text(), "äöü");
}

TEST_F(TPropertyKindsTest, ShortValuesCompareByTheirKindsRules) {
  TPr_Text_Short text(nullptr, nullptr);
  text.SetValue_Text("b");
  TPr_Link_Short link(nullptr, nullptr);
  link.SetValue_Text("a");
  EXPECT_EQ(text.CompareValue(link), 1);
  TPr_Link_Short other(nullptr, nullptr);
  link.SetLink({2, 10, 0});
  other.SetLink({2, 10, 0});
  EXPECT_EQ(link.CompareValue(other), 0);
  other.SetLink({2, 9, 0});
  EXPECT_EQ(link.CompareValue(other), -1);
  EXPECT_EQ(other.CompareValue(link), -1);  // never 1 for document links
  TPr_Double_Short one(nullptr, nullptr), two(nullptr, nullptr);
  one.SetValue(1.0);
  two.SetValue(1.0 + 1e-16);
  EXPECT_EQ(one.CompareValue(two), 0);
  EXPECT_EQ(one.CompareValue(text), -2);
}

TEST_F(TPropertyKindsTest, BooleanTextsCanBeReplacedByTheOwner) {
  TPr_Boolean_Short value(nullptr, nullptr);
  EXPECT_EQ(value.GetValueAsString(), "Nein");
  value.SetValue_Boolean(true);
  EXPECT_EQ(value.GetValueAsString(), "Ja");
  value.OnGetValueAsString = [](const TCustomPropertyObject&, std::string& aText) { aText = "yes"; };
  EXPECT_EQ(value.GetValueAsString(), "yes");
  TPr_Money_Short money(nullptr, nullptr);
  money.SetValue(12345);  // a count of 1/10000: 1.2345
  EXPECT_EQ(money.GetValueAsString(), "1.2345");
}

}  // namespace
}  // namespace uniobject

namespace uniobject {
namespace {

TEST_F(TPropertyKindsTest, IntegerAndRealAccessAnswerWhetherTheNumberWasKeptExactly) {
  TPr_Byte byte(1, "b", nullptr);
  EXPECT_FALSE(byte.SetValueWithInteger(256));  // not a byte: no message
  EXPECT_TRUE(Messages().empty());
  ASSERT_TRUE(byte.SetAllValues(0, 0, 100));
  EXPECT_FALSE(byte.SetValueWithInteger(200));  // a byte, but above the maximum: the warning
  EXPECT_EQ(Messages().size(), 1u);
  TPr_Single single(2, "s", nullptr);
  EXPECT_FALSE(single.SetValueWithDouble(0.1));  // stored as the nearest single, which is not 0.1
  EXPECT_EQ(single.GetValue(), 0.1f);
  TPr_Double real(3, "d", nullptr);
  EXPECT_TRUE(real.SetValueWithDouble(0.1));
  // Money counts 1/10000: 1.23456 × 10000 = 12345.6 → 12346; 2.5 × 10000 = 25000 exactly.
  TPr_Money money(4, "m", nullptr);
  EXPECT_FALSE(money.SetValueWithDouble(1.23456));
  EXPECT_EQ(money.GetValue(), 12346);
  EXPECT_TRUE(money.SetValueWithDouble(2.5));
  EXPECT_EQ(money.GetValue(), 25000);
  TPr_Double_Short value(nullptr, nullptr);
  EXPECT_TRUE(value.SetValueWithInteger(7));
  EXPECT_EQ(value.GetValue(), 7.0);
}

// Numbers far outside an integer kind are refused without a message and leave the value, also the
// largest currency value, whose count (922337203685477.5807 × 10000, rounded as a double to 2^63) lies one
// past the largest 64-bit count.
TEST_F(TPropertyKindsTest, RefusesNumbersBeyondTheKindWithoutConvertingThem) {
  TPr_Byte byte(1, "b", nullptr);
  TPr_SmallInt small(2, "s", nullptr);
  TPr_LongInt integer(3, "l", nullptr);
  TPr_Money money(4, "m", nullptr);
  TPr_Byte_Short shortByte(nullptr, nullptr);
  TPr_SmallInt_Short shortSmall(nullptr, nullptr);
  TPr_Money_Short shortMoney(nullptr, nullptr);
  for (double value : {1e300, -1e300, 256.0, -1.0, 40000.0, -40000.0, 3e9}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(byte.SetValueWithDouble(value));
    EXPECT_FALSE(shortByte.SetValueWithDouble(value));
    if (std::abs(value) > 32768.0) {
      EXPECT_FALSE(small.SetValueWithDouble(value));
      EXPECT_FALSE(shortSmall.SetValueWithDouble(value));
    }
    if (std::abs(value) > 2147483648.0) {
      EXPECT_FALSE(integer.SetValueWithDouble(value));
    }
  }
  for (double value : {922337203685477.5807, -922337203685477.5807 * 2, 1e300}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(money.SetValueWithDouble(value));
    EXPECT_FALSE(money.SetMaxValueWithDouble(value));
    EXPECT_FALSE(shortMoney.SetValueWithDouble(value));
  }
  EXPECT_EQ(byte.GetValue(), 0);
  EXPECT_EQ(small.GetValue(), 0);
  EXPECT_EQ(integer.GetValue(), 0);
  EXPECT_EQ(money.GetValue(), 0);
  EXPECT_EQ(money.MaxValue(), 9100000000000000000LL);
  EXPECT_TRUE(Messages().empty());
  // The edges of the kinds still go in.
  EXPECT_TRUE(byte.SetValueWithDouble(255.0));
  EXPECT_TRUE(shortSmall.SetValueWithDouble(-32768.0));
  EXPECT_EQ(shortSmall.GetValue(), -32768);
}

TEST_F(TPropertyKindsTest, BoundsAndAllValuesThroughIntegerAndRealAccess) {
  TPr_Byte byte(1, "b", nullptr);
  ASSERT_TRUE(byte.SetAllValuesWithInteger(10, 0, 100));
  EXPECT_FALSE(byte.SetAllValuesWithInteger(10, -1, 100));  // -1 is no byte: no message
  EXPECT_FALSE(byte.SetMaxValueWithInteger(300));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(byte.MaxValue(), 100);
  EXPECT_FALSE(byte.SetMinValueWithInteger(11));  // above the value: the warning
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(byte.SetMinValueWithInteger(10));
  EXPECT_EQ(byte.MinValue(), 10);

  // Money: 0.00005 × 10000 = 0.5 → 0 (ties to even), so the bound is stored but not kept exactly.
  TPr_Money money(2, "m", nullptr);
  ASSERT_TRUE(money.SetAllValuesWithDouble(1.5, -2.25, 3.0));
  EXPECT_EQ(money.GetValue(), 15000);
  EXPECT_EQ(money.MinValue(), -22500);
  EXPECT_FALSE(money.SetMinValueWithDouble(0.00005));
  EXPECT_EQ(money.MinValue(), 0);
  EXPECT_TRUE(money.SetMaxValueWithDouble(2.0));
  EXPECT_EQ(money.MaxValue(), 20000);
  EXPECT_EQ(money.GetMaxValueAsDouble(), 2.0);

  // Dates have no integer or real access.
  TPr_Date date(3, "d", nullptr);
  EXPECT_FALSE(date.SetMaxValueWithDouble(50000.0));
  EXPECT_EQ(date.MaxValue(), 2958465.0);
}

TEST_F(TPropertyKindsTest, BoundsMayNotExcludeTheCurrentValue) {
  TPr_LongInt property(1, "n", nullptr);
  ASSERT_TRUE(property.SetAllValues(5, 0, 10));
  EXPECT_FALSE(property.SetMinValue(6));
  EXPECT_EQ(LastMessage(),
            "Der neue Minimalwert ist größer als der aktuelle Wert. Bitte ändern Sie zuerst den "
            "aktuellen Wert, bevor der Minimalwert auf den gewünschten Wert gesetzt werden kann.");
  EXPECT_EQ(property.MinValue(), 0);
  EXPECT_TRUE(property.SetMinValue(5));
  EXPECT_FALSE(property.SetMaxValue(4));
  EXPECT_TRUE(property.SetMaxValue(5));
}

}  // namespace
}  // namespace uniobject
