/*
 * Checks the arithmetic, comparison, conversion and formatting of length and stress records: small
 * values that hold a number, a unit and an optional change callback. Mixed-unit operations convert
 * the right operand to the left one's unit, while plain numbers and default texts go through a
 * global unit. That unit and the tables of factors, decimals and suffixes belong to the quantity
 * classes and are shared by the whole process. Tests that change them first create a
 * UnitStateGuard, and several others count on millimetres and N/mm² being in force.
 */
#include "foundation/custom_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_support/unit_state_guard.h"

using namespace foundation;

namespace {

// Counts callback runs. The lambda captures this, so a counter must stay in place and outlive the
// records that hold its callback; the tests therefore declare it before them.
struct TCallCounter {
  int Calls = 0;
  TProc Callback() {
    return [this] { ++Calls; };
  }
};

TEST(TLengthValueRecord, AddsInTheUnitOfTheLeftOperandWithoutCallback) {
  TCallCounter counter;
  const TLengthValueRecord metre(1.0, lu_m, counter.Callback());
  const TLengthValueRecord halfMetre(500.0, lu_mm, counter.Callback());

  // 500 mm is 0.5 m, so the sum is 1.5 m. Both operands carry a callback, yet the result has none,
  // so changing a sum cannot notify the owner of an operand.
  const TLengthValueRecord sum = metre + halfMetre;
  EXPECT_EQ(sum.FUnit, lu_m);
  EXPECT_DOUBLE_EQ(sum.FValue, 1.5);
  EXPECT_FALSE(static_cast<bool>(sum.FOnChange));

  // Swapping the operands changes the unit of the result but not the length: 500 mm + 1000 mm =
  // 1500 mm.
  const TLengthValueRecord reversed = halfMetre + metre;
  EXPECT_EQ(reversed.FUnit, lu_mm);
  EXPECT_DOUBLE_EQ(reversed.FValue, 1500.0);

  const TLengthValueRecord difference = metre - halfMetre;
  EXPECT_EQ(difference.FUnit, lu_m);
  EXPECT_DOUBLE_EQ(difference.FValue, 0.5);
  EXPECT_FALSE(static_cast<bool>(difference.FOnChange));
  EXPECT_EQ(counter.Calls, 0);
}

TEST(TLengthValueRecord, ScalingKeepsUnitAndCallback) {
  TCallCounter counter;
  const TLengthValueRecord length(3.0, lu_cm, counter.Callback());
  const TLengthValueRecord twiceRight = length * 2.0;
  const TLengthValueRecord twiceLeft = 2.0 * length;
  EXPECT_EQ(twiceRight.FValue, 6.0);
  EXPECT_EQ(twiceLeft.FValue, 6.0);
  EXPECT_EQ(twiceLeft.FUnit, lu_cm);
  EXPECT_TRUE(static_cast<bool>(twiceRight.FOnChange));
  EXPECT_TRUE(static_cast<bool>(twiceLeft.FOnChange));

  const TLengthValueRecord half = length / 2.0;
  EXPECT_EQ(half.FValue, 1.5);
  EXPECT_TRUE(static_cast<bool>(half.FOnChange));

  const TLengthValueRecord negative = -length;
  EXPECT_EQ(negative.FValue, -3.0);
  EXPECT_EQ(negative.FUnit, lu_cm);
  EXPECT_TRUE(static_cast<bool>(negative.FOnChange));
  // The scaled copies hold the callback without having run it: building a result does not count as
  // a change.
  EXPECT_EQ(counter.Calls, 0);
}

TEST(TLengthValueRecord, DividesByARecordInTheLeftOperandsUnit) {
  const TLengthValueRecord metre(1.0, lu_m);
  const TLengthValueRecord halfMetre(500.0, lu_mm);
  // Dividing by a record gives a plain ratio, 1 m / 0.5 m = 2, whereas dividing by a number gives
  // another record.
  EXPECT_DOUBLE_EQ(metre / halfMetre, 2.0);
  EXPECT_DOUBLE_EQ(halfMetre / metre, 0.5);
  // Division by zero follows floating-point rules.
  EXPECT_TRUE(std::isinf((metre / 0.0).FValue));
  EXPECT_TRUE(std::isinf(metre / TLengthValueRecord(0.0, lu_mm)));
}

TEST(TLengthValueRecord, MinAndMaxKeepTheLeftOperandOnATie) {
  TCallCounter counter;
  const TLengthValueRecord millimetres(1000.0, lu_mm, counter.Callback());
  const TLengthValueRecord metre(1.0, lu_m);
  // 1000 mm equals 1 m, so unit and callback show which operand came back. Min and Max must both
  // pick the left one here.
  const TLengthValueRecord smaller = Min(millimetres, metre);
  EXPECT_EQ(smaller.FUnit, lu_mm);
  EXPECT_EQ(smaller.FValue, 1000.0);
  EXPECT_TRUE(static_cast<bool>(smaller.FOnChange));
  EXPECT_EQ(Max(millimetres, metre).FUnit, lu_mm);

  const TLengthValueRecord inch(1.0, lu_in);
  // Without a tie the position does not matter: 1 in is 0.0254 m, and the chosen record keeps its
  // own unit.
  EXPECT_EQ(Min(metre, inch).FUnit, lu_in);
  EXPECT_EQ(Max(inch, metre).FUnit, lu_m);
}

TEST(TLengthValueRecord, ComparesInACommonUnitWithTolerance) {
  const TLengthValueRecord centimetres(2.54, lu_cm);
  const TLengthValueRecord inch(1.0, lu_in);
  // Both sides are 25.4 mm, but conversion can leave a difference in the last bits. The ordering
  // operators need the same tolerance as ==, or two equal lengths could also compare as less.
  EXPECT_TRUE(centimetres == inch);
  EXPECT_FALSE(centimetres != inch);
  EXPECT_FALSE(centimetres < inch);
  EXPECT_TRUE(centimetres <= inch);
  EXPECT_TRUE(centimetres >= inch);
  const TLengthValueRecord foot(1.0, lu_ft);
  EXPECT_TRUE(inch < foot);
  EXPECT_TRUE(foot > inch);
  EXPECT_FALSE(foot <= inch);
}

TEST(TLengthValueRecord, ConvertsToTheShortestTextWithSuffix) {
  test_support::UnitStateGuard guard;
  const TLengthValueRecord length(1234.5, lu_mm);
  const std::string text = length;
  // Millimetres show 0 decimals here, and the tie 1234.5 goes up to 1235; rounding ties to even
  // would give 1234.
  EXPECT_EQ(text, "1235 mm");
  TLengthValue::SetGlobalUnit(lu_in);
  // 1234.5 mm = 48.602362... in, 3 decimals, shortest form
  EXPECT_EQ(static_cast<std::string>(length), "48.602 in");
  // The conversion to double answers in the global unit, now inches, so 25.4 mm gives 1.
  EXPECT_DOUBLE_EQ(static_cast<double>(TLengthValueRecord(25.4, lu_mm)), 1.0);
}

TEST(TLengthValueRecord, RoundsInItsStoredUnit) {
  test_support::UnitStateGuard guard;
  TLengthValue::SetGlobalUnit(lu_in);
  const TLengthValueRecord length(1.26, lu_mm);
  // The argument is a power of ten, so -1 rounds to tenths: 1.26 mm becomes 1.3 mm. Rounding in
  // the global inches would turn 0.0496 in into 0.
  const TLengthValueRecord rounded = length.RoundTo(-1);
  EXPECT_EQ(rounded.FUnit, lu_mm);
  EXPECT_DOUBLE_EQ(rounded.FValue, 1.3);
  EXPECT_DOUBLE_EQ(TLengthValueRecord::RoundTo(length, 0).FValue, 1.0);
  EXPECT_EQ(TLengthValueRecord(-2.0, lu_cm).Abs().FValue, 2.0);
}

TEST(TLengthValueRecord, HandsOutObjectsWithoutItsCallback) {
  TCallCounter counter;
  const TLengthValueRecord length(2.0, lu_ft, counter.Callback());
  const std::unique_ptr<TLengthValue> object = length.GetAsCustomUnitValue();
  EXPECT_FALSE(static_cast<bool>(object->OnChange()));
  EXPECT_EQ(object->InternalUnit(), lu_ft);
  EXPECT_EQ(object->GetValueIn(lu_ft), 2.0);
  EXPECT_EQ(counter.Calls, 0);
}

TEST(TLengthValueRecord, TakesValueUnitAndCallbackFromAnObject) {
  TCallCounter recordCounter;
  TCallCounter objectCounter;
  TLengthValueRecord record(recordCounter.Callback());
  const TLengthValue object(3.0, lu_in, objectCounter.Callback());
  // The callback in place before the call is run once, then the object's callback replaces it. The
  // object's counter reaches 1 only through the next change, so taking it over does not run it.
  record.CreateFromCustomUnit(&object);
  EXPECT_EQ(record.FUnit, lu_in);
  EXPECT_EQ(record.FValue, 3.0);
  EXPECT_EQ(recordCounter.Calls, 1);  // the record's own callback saw the change
  record.SetValueInGlobalUnit(1.0, false);
  EXPECT_EQ(objectCounter.Calls, 1);  // and now the object's callback is the record's
  EXPECT_EQ(record.FUnit, lu_mm);

  // A null object leaves the record as it was, still holding the 1.0 set above.
  record.CreateFromCustomUnit(nullptr);
  EXPECT_EQ(record.FValue, 1.0);

  const TLengthValueRecord converted = object;
  EXPECT_EQ(converted.FUnit, lu_in);
  EXPECT_TRUE(static_cast<bool>(converted.FOnChange));
}

TEST(TLengthValueRecord, EmptyIsZeroInTheGlobalUnit) {
  test_support::UnitStateGuard guard;
  TLengthValue::SetGlobalUnit(lu_cm);
  // Empty takes the global unit in force at the call, so the unit has to be set first.
  const TLengthValueRecord empty = TLengthValueRecord::Empty();
  EXPECT_EQ(empty.FUnit, lu_cm);
  EXPECT_EQ(empty.FValue, 0.0);
  EXPECT_FALSE(static_cast<bool>(empty.FOnChange));
  EXPECT_EQ(TLengthValueRecord::GetGlobalLengthUnit(), lu_cm);
}

TEST(TLengthValueRecord, SetValueAndUnitCallsTheCallbackUnlessSilent) {
  TCallCounter counter;
  TLengthValueRecord record(counter.Callback());
  record.SetValueAndUnit(4.0, lu_m, true);
  EXPECT_EQ(counter.Calls, 0);
  // The same value and unit are set again and the callback still runs: a call that is not silent
  // notifies without comparing old and new.
  record.SetValueAndUnit(4.0, lu_m, false);
  EXPECT_EQ(counter.Calls, 1);
  const TLengthValueRecord copy = record;  // copies the callback too
  TLengthValueRecord assigned;
  assigned.Assign(copy);
  assigned.SetValueInGlobalUnit(2.0, false);
  EXPECT_EQ(counter.Calls, 2);
  // The copies share the callback but not the value: changing assigned leaves record at 4 m, which
  // is 400 cm.
  EXPECT_DOUBLE_EQ(record.GetValueIn(lu_cm), 400.0);
}

TEST(TLengthValueRecord, FormatsLikeTheQuantityClass) {
  const TLengthValueRecord length(2.0, lu_in);
  EXPECT_EQ(length.AsString(true, false, false, 0), "51 mm");  // 50.8 mm, 0 decimals
  EXPECT_EQ(length.ConvertedValueAsString(lu_in, true, false, 0), "2.000 in");
  // The unit means something different in the two forms. The member above converts to it, while
  // this static form reads 2.0 as inches and shows the result in the global millimetres.
  EXPECT_EQ(TLengthValueRecord::ConvertedValueAsString(2.0, lu_in, true, true, 1), "50.8 mm");
  EXPECT_EQ(TLengthValueRecord::GetUnitSuffix(lu_ft), "ft");
  EXPECT_TRUE(TLengthValueRecord::IsMetric(lu_cm));
}

TEST(TLengthValueRecord, FollowsTableChangesOfItsQuantityClassAsObjectsDo) {
  test_support::UnitStateGuard guard;
  const TLengthValueRecord record(2.0, lu_in);
  const TLengthValue object(2.0, lu_in);
  TLengthValue::SetDecimalPlaces(lu_mm, 1);  // the metric switch
  EXPECT_EQ(record.AsString(true, false, false, 0), "50.8 mm");
  EXPECT_EQ(object.AsString(true, false, false, 0), "50.8 mm");
  // A changed factor reaches every object and record of the quantity at once.
  TLengthValue::SetUnitSIValue(lu_in, 0.0508);
  // A record stores its number and unit, not a converted value, so the new factor applies to
  // existing ones: 2 * 0.0508 m = 101.6 mm.
  EXPECT_DOUBLE_EQ(record.Value(), 101.6);
  EXPECT_DOUBLE_EQ(object.Value(), 101.6);
  TLengthValue::SetUnitSuffix(lu_mm, "millimetres");
  EXPECT_EQ(static_cast<std::string>(record), "101.6 millimetres");
  // Large lengths keep their own tables.
  EXPECT_EQ(TLengthValue_Large::GetUnitSIValue(lu_in), 0.0254);
}

TEST(TStressValueRecord, PicksTheSmallerStrengthAcrossUnits) {
  // 2500 psi = 17.2368932... N/mm², less than 20 N/mm²
  const TStressValueRecord imperial(2500.0, su_psi);
  const TStressValueRecord metric(20.0, su_N_mm2);
  // The right operand wins although the left one is metric, because the left is preferred just on
  // a tie. Comparing the bare numbers 20 and 2500 would pick the wrong strength.
  EXPECT_EQ(Min(metric, imperial).FUnit, su_psi);
  // LessThanOrEqual gets plain numbers without units, so both must come from Value(), which
  // answers in the global unit.
  EXPECT_TRUE(TStressValue::LessThanOrEqual(imperial.Value(), metric.Value()));
  EXPECT_NEAR(imperial.GetValueIn(su_N_mm2), 17.236893232920902, 1e-12);
  EXPECT_EQ(TStressValueRecord::GetGlobalStressUnit(), su_N_mm2);
  EXPECT_EQ(TStressValueRecord::GetUnitSuffix(su_psi), "psi");
  // 2500 psi shown in N/mm² with its 2 decimals
  EXPECT_EQ(imperial.AsString(true, false, false, 0), "17.24 N/mm\u00B2");
}

}  // namespace
