#include "uniobject/uni_routines.h"

#include <gtest/gtest.h>

#include "uniobject/tests/uni_test_fixture.h"
#include "uniobject/uniobject_error.h"

namespace uniobject {
namespace {

using TUniRoutinesTest = test::TUniTest;

TEST_F(TUniRoutinesTest, ListPositionOfAnEmptyListIsAlwaysBad) {
  EXPECT_TRUE(CheckListPosition(0, 0));
  EXPECT_FALSE(CheckListPosition(0, -1));
  EXPECT_EQ(LastMessage(),
            "Der angegebene Index liegt außerhalb der Grenzwerte.  -  Index: 0, Maximal möglicher Wert: -1");
  UniListSettings().FShowIndexErrors = false;
  EXPECT_THROW(CheckListPosition(3, 2), EUniListIndexError);
}

TEST_F(TUniRoutinesTest, SaveVersionZeroBecomesSeventeenAndOnlyFifteenToSeventeenPass) {
  struct TCase {
    int FAsked;
    bool FPasses;
    int FUsed;
  };
  for (const TCase& c :
       {TCase{0, true, 17}, TCase{15, true, 15}, TCase{16, true, 16}, TCase{17, true, 17},
        TCase{14, false, 14}, TCase{1, false, 1}, TCase{-1, false, -1}, TCase{18, false, 18}}) {
    int version = c.FAsked;
    EXPECT_EQ(CheckSaveVersion(version), c.FPasses) << c.FAsked;
    EXPECT_EQ(version, c.FUsed);
  }
  EXPECT_EQ(Messages().at(1),
            "Die angegebene Version 1, unter der die Liste gespeichert werden soll, wird nicht unterstützt.");
  EXPECT_EQ(
      Messages().at(2),
      "Die angegebene Version -1, unter der die Liste gespeichert werden soll, wird nicht unterstützt.");
  UniListSettings().FShowErrors = false;
  int version = 18;
  EXPECT_THROW(CheckSaveVersion(version), EUniListWriteError);
}

TEST_F(TUniRoutinesTest, MinValueWarnsWithThreeDecimalsOrStaysSilent) {
  EXPECT_TRUE(CheckMinValue(0, 1.0, 1.0));
  EXPECT_FALSE(CheckMinValue(0, 0.5, 1.0));
  EXPECT_EQ(LastMessage(),
            "Der neue Wert (0.500) ist kleiner als der minimal erforderliche Wert von 1.000. "
            "Der Wert wird nicht übernommen.");
  EXPECT_FALSE(CheckMaxValue(0, 2.0, 1.5));
  EXPECT_EQ(LastMessage(),
            "Der neue Wert (2.000) ist größer als der maximal zulässige Wert von 1.500. "
            "Der Wert wird nicht übernommen.");
  UniListSettings().FShowValueMessages = false;
  FDialogs->Clear();
  EXPECT_FALSE(CheckMinValue(0, 0.5, 1.0));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TUniRoutinesTest, ValueRangesHaveTheirStoredBounds) {
  EXPECT_TRUE(IsByteValue(255));
  EXPECT_FALSE(IsByteValue(256));
  EXPECT_FALSE(IsByteValue(-1));
  EXPECT_TRUE(IsSmallIntValue(-32768));
  EXPECT_FALSE(IsSmallIntValue(32768));
  EXPECT_TRUE(IsSingleValue(3.4e38));
  EXPECT_FALSE(IsSingleValue(-3.4e38));  // the lower bound is -3.3e38
  EXPECT_TRUE(IsCurrencyValue(922337203685477.0));
  EXPECT_FALSE(IsCurrencyValue(1e15));
}

TEST_F(TUniRoutinesTest, AccessRightNeedsTheBitAndTheMaximumKind) {
  UniListSettings().FMaxAccessKind = 0;
  EXPECT_TRUE(HasAccessRight(TAccessKind::akExecute, 16));  // akExecute is bit 4 = 16
  EXPECT_FALSE(HasAccessRight(TAccessKind::akWrite, 2));    // above the maximum kind
  UniListSettings().FMaxAccessKind = 8;
  EXPECT_TRUE(HasAccessRight(TAccessKind::akWrite, 2));
  EXPECT_FALSE(HasAccessRight(TAccessKind::akRead, 2));  // bit 0 not set
}

TEST_F(TUniRoutinesTest, SmallHelpersFollowTheirTables) {
  EXPECT_EQ(CompareDoubleValues(1.0, 1.0 + 1e-16), 0);
  EXPECT_EQ(CompareDoubleValues(2.0, 1.0), 1);
  EXPECT_EQ(CompareDoubleValues(1.0, 2.0), -1);
  EXPECT_EQ(BoolToJaNein(true), "Ja");
  EXPECT_EQ(BoolToJaNein(false), "Nein");
  EXPECT_EQ(PropertyKindName(26), "");
  EXPECT_EQ(PropertyKindName(32), "");
  EXPECT_EQ(PropertyKindName(128 + 16), "pkBoolean");
  EXPECT_EQ(PropertyKindName(31), "pkWideString");
  EXPECT_EQ(PropertyKindCharCount(4), 35);
  EXPECT_EQ(PropertyKindCharCount(8), 0);
}

TEST_F(TUniRoutinesTest, TimesAreCutToWholeSeconds) {
  // 45000.75 is 18:00:00 on its day; one millisecond more is cut away.
  double time = 45000.75 + 1.0 / 86400000.0;
  TruncTimeToSeconds(time);
  EXPECT_DOUBLE_EQ(time, 0.75);
  // 12:00:00.600 keeps its date: 45000.5 + 0.6 s.
  double dateTime = 45000.5 + 0.6 / 86400.0;
  TruncDateTimeToSeconds(dateTime);
  EXPECT_DOUBLE_EQ(dateTime, 45000.5);
}

TEST_F(TUniRoutinesTest, BitsOfBytesStopAtBitSeven) {
  EXPECT_FALSE(GetByteBit(255, 9));
  std::uint8_t value = 0;
  SetByteBit(value, 9, true);
  EXPECT_EQ(value, 0);
  SetByteBit(value, 7, true);
  EXPECT_EQ(value, 0x80);
  std::int32_t word = 0;
  SetLongBit(word, 31, true);
  EXPECT_EQ(word, INT32_MIN);
  EXPECT_TRUE(GetLongBit(word, 63));  // 63 mod 32 = 31
}

}  // namespace
}  // namespace uniobject
