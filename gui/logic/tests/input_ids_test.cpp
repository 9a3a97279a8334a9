/*
 * Checks the table that ties an input id to its control, kind, quantity, limits, further items to
 * queue and way of writing back. The tests walk the table through InputItems or pick a row with
 * FindInputItem, then follow the row's limit kind through LimitsOf to the minimum and maximum of a
 * unit system. FindInputItem returns nullptr for an id that is not in the table, so its result may
 * be dereferenced just for known ids. The last test covers ShownText, which turns a number into
 * the text of a field.
 */
#include "gui/logic/input_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gui/logic/number_input.h"

namespace gui {
namespace {

using catalogue::TUnitSystem;

TEST(InputItems, CoverTheIdRangesExactlyOnceAndInOrder) {
  std::set<std::int32_t> ids;
  std::int32_t previous = 0;
  // Taking the row by reference matters: the address compared below must be that of the table's
  // own row, which a copy would not have.
  for (const TInputItem& item : InputItems()) {
    // Strictly greater rules out duplicates as well as a wrong order, and starting from 0 makes
    // the ids positive.
    EXPECT_GT(item.FId, previous);
    previous = item.FId;
    ids.insert(item.FId);
    EXPECT_EQ(FindInputItem(item.FId), &item);
    EXPECT_FALSE(item.FControl.empty()) << item.FId;
  }
  // 13 material (1001-1015 without 1003, 1004), 26 geometry and plate (2001-2027 without 2017),
  // 9 loads, 2 profile, 4 + 18 project information, 8 seismic: 80.
  EXPECT_EQ(ids.size(), 80u);
  for (std::int32_t unused : {1003, 1004, 2017, 5004, 5020, 5027, 5047, 10008})
    EXPECT_EQ(FindInputItem(unused), nullptr);
}

TEST(InputItems, NumberRowsHaveAQuantityAndLimitsAndOtherRowsNone) {
  for (const TInputItem& item : InputItems()) {
    // The flag is compared with both columns, so the check works in both directions: a number row
    // without limits fails, and so does a text or check row that carries a quantity.
    const bool number = item.FKind == TInputKind::ikCurrencyEdit || item.FKind == TInputKind::ikSpinEdit;
    EXPECT_EQ(number, item.FQuantity != TQuantityKind::qkNone) << item.FId;
    EXPECT_EQ(number, item.FLimits != TLimitKind::lkNone) << item.FId;
  }
}

TEST(InputItems, ProjectInformationQueuesNothingElse) {
  for (const TInputItem& item : InputItems()) {
    // Compared as an equivalence, so a row outside 5000 to 5046 that writes back as project
    // information fails too.
    const bool info = item.FId >= 5000 && item.FId <= 5046;
    EXPECT_EQ(info, item.FWriteBack == TWriteBack::wbProjectInfo) << item.FId;
    if (info) {
      EXPECT_TRUE(item.FFurther.empty());
    }
  }
  EXPECT_EQ(FindInputItem(5023)->FKind, TInputKind::ikMemo);
  EXPECT_EQ(FindInputItem(5044)->FControl, "edtEngeneerTelephon");
  EXPECT_EQ(FindInputItem(5002)->FKind, TInputKind::ikDateEdit);
}

TEST(InputItems, TheRowsQueueTheirFurtherItems) {
  struct TCase {
    std::int32_t Id;
    std::vector<std::int32_t> Further;
    TWriteBack WriteBack;
  } const cases[] = {
      {2001, {11}, TWriteBack::wbCompare}, {2015, {3, 12, 11}, TWriteBack::wbCompare},
      {2027, {}, TWriteBack::wbCompare},   {3002, {11}, TWriteBack::wbCompare},
      {1002, {}, TWriteBack::wbAlways},    {10000, {}, TWriteBack::wbAlways},
      {10006, {}, TWriteBack::wbCompare},  {2016, {11}, TWriteBack::wbPage},
  };
  // The vectors are compared with their order: 2015 has to give 3, 12, 11 in just that sequence.
  for (const TCase& c : cases) {
    EXPECT_EQ(FindInputItem(c.Id)->FFurther, c.Further) << c.Id;
    EXPECT_EQ(FindInputItem(c.Id)->FWriteBack, c.WriteBack) << c.Id;
  }
}

TEST(LimitsOf, FollowTheUnitSystem) {
  struct TCase {
    std::int32_t Id;
    TUnitSystem Units;
    double Min;
    double Max;
  } const cases[] = {
      {2001, TUnitSystem::usMetric, 0, 1000},
      {2001, TUnitSystem::usImperial, 0, 40},
      // A spacing is a distance: 0 to L, its sign refused (below).
      {2018, TUnitSystem::usMetric, 0, 1000},
      {4002, TUnitSystem::usImperial, -40, 40},
      {3002, TUnitSystem::usImperial, -1e6, 1e6},
      {3007, TUnitSystem::usMetric, -1000, 1000},
      {2027, TUnitSystem::usImperial, 1, 2},
      {2022, TUnitSystem::usMetric, -360, 360},
      // The displacement limits are lengths: 40 in, not a million.
      {10006, TUnitSystem::usImperial, 0, 40},
      {10007, TUnitSystem::usMetric, 0, 1000},
  };
  for (const TCase& c : cases) {
    const TNumberLimits limits = LimitsOf(FindInputItem(c.Id)->FLimits, c.Units);
    EXPECT_EQ(limits.FMin, c.Min) << c.Id;
    EXPECT_EQ(limits.FMax, c.Max) << c.Id;
    // Ids 2001 and 2018 share the metric range 0 to 1000 and differ in this flag: a negative entry
    // is refused for 2018, while 2001 leaves it to the lower limit.
    EXPECT_EQ(limits.FRefuseNegative, c.Id >= 2018 && c.Id <= 2021) << c.Id;
  }
  for (std::int32_t spacing : {2019, 2020, 2021})
    EXPECT_TRUE(LimitsOf(FindInputItem(spacing)->FLimits, TUnitSystem::usImperial).FRefuseNegative);
}

TEST(NumberInput, ShowsFixedDecimalsAndTheUnit) {
  // The number of decimals is fixed and no thousands separator is added. With an empty unit the
  // space before it goes too, so 2 with two decimals gives "2.00".
  EXPECT_EQ(ShownText(1000, 1, "mm"), "1000.0 mm");
  EXPECT_EQ(ShownText(7.874015748, 3, "in"), "7.874 in");
  EXPECT_EQ(ShownText(2, 2, ""), "2.00");
  EXPECT_EQ(ShownText(1000000, 0, "lbf"), "1000000 lbf");
}

}  // namespace
}  // namespace gui
