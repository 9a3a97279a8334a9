#include "catalogue/temperaturbereich.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace catalogue {
namespace {

// The two temperatures cannot be passed as bare numbers, nor one for the other.
template <class List>
concept TakesBareNumbers = requires(const List& list) {
  list.GetTemperaturbereich(60.0, 40.0);
};
template <class List>
concept TakesBracedNumbers = requires(const List& list) {
  list.GetTemperaturbereich({60.0}, {40.0});
};
template <class List>
concept TakesSwappedTemperatures = requires(const List& list) {
  list.GetTemperaturbereich(TLangzeitTemperatur(40), TKurzzeitTemperatur(60));
};
template <class List>
concept TakesNamedTemperatures = requires(const List& list) {
  list.GetTemperaturbereich(TKurzzeitTemperatur(60), TLangzeitTemperatur(40));
};
static_assert(!TakesBareNumbers<TTemperaturbereichACI318List>);
static_assert(!TakesBracedNumbers<TTemperaturbereichACI318List>);
static_assert(!TakesSwappedTemperatures<TTemperaturbereichTR029List>);
static_assert(TakesNamedTemperatures<TTemperaturbereichTR029SeismicList>);

// A list of ranges (short/long) owned by the fixture, as the readers own them.
class TemperaturbereichFixture : public ::testing::Test {
 protected:
  TTemperaturbereichACI318* AddRange(double kurzzeit, double langzeit) {
    auto bereich = std::make_unique<TTemperaturbereichACI318>();
    bereich->SetKurzzeitTemperatur(kurzzeit);
    bereich->SetLangzeitTemperatur(langzeit);
    list.Add(bereich.get());
    owned.push_back(std::move(bereich));
    return owned.back().get();
  }

  std::vector<std::unique_ptr<TTemperaturbereichACI318>> owned;
  TTemperaturbereichACI318List list;
};

TEST_F(TemperaturbereichFixture, ChoosesTheLowestRangeByShortTermTemperature) {
  auto* low = AddRange(40, 24);
  auto* middle = AddRange(80, 50);
  AddRange(120, 72);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(50)), middle);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(40)), low);  // the maximum itself qualifies
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(-10)), low);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(130)), nullptr);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(std::nan(""))), nullptr);
}

TEST_F(TemperaturbereichFixture, ShortTermChoiceKeepsTheFirstOfEqualMaxima) {
  AddRange(120, 72);
  auto* first = AddRange(80, 50);
  AddRange(80, 43);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(60)), first);
}

TEST_F(TemperaturbereichFixture, ChoosesTheRangeCoveringBothTemperatures) {
  AddRange(40, 24);
  auto* middle = AddRange(80, 50);
  auto* high = AddRange(120, 72);
  // 80/50 does not cover a long-term 60
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(60), TLangzeitTemperatur(60)), high);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(60), TLangzeitTemperatur(40)), middle);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(130), TLangzeitTemperatur(20)), nullptr);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(60), TLangzeitTemperatur(80)), nullptr);
}

TEST_F(TemperaturbereichFixture, ReadsShortTermFirstAndLongTermSecond) {
  AddRange(40, 24);
  auto* middle = AddRange(80, 50);
  auto* high = AddRange(120, 72);
  // short 70 / long 20: 40/24 fails the short-term 70, 80/50 covers both
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(70), TLangzeitTemperatur(20)), middle);
  // the same numbers the other way round: long-term 70 exceeds 24 and 50, only 120/72 covers
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(20), TLangzeitTemperatur(70)), high);
}

TEST_F(TemperaturbereichFixture, CountsATemperatureWithinTheToleranceAsCovered) {
  auto* middle = AddRange(80, 50);
  AddRange(120, 72);
  // tolerance at 80: max(80 × 1e-12, 1e-12) = 8e-11
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(80 + 5e-11), TLangzeitTemperatur(50)), middle);
  EXPECT_NE(list.GetTemperaturbereich(TKurzzeitTemperatur(80 + 1e-9), TLangzeitTemperatur(50)), middle);
}

TEST_F(TemperaturbereichFixture, PrefersTheLowerLongTermTemperatureOnEqualShortTerm) {
  AddRange(80, 50);
  auto* lower = AddRange(80, 43);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(60), TLangzeitTemperatur(40)), lower);
}

TEST_F(TemperaturbereichFixture, KeepsTheFirstChoiceWhenItIsAlreadyLower) {
  auto* lower = AddRange(80, 43);
  AddRange(80, 50);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(60), TLangzeitTemperatur(40)), lower);
}

TEST_F(TemperaturbereichFixture, ChoosesNothingForAnUnknownTemperature) {
  AddRange(80, 50);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(nan), TLangzeitTemperatur(20)), nullptr);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(20), TLangzeitTemperatur(nan)), nullptr);
}

TEST_F(TemperaturbereichFixture, AssignCopiesEveryRangeInOrderAndLeavesTheSourceAlone) {
  int id = 1;
  for (auto [kurz, lang] : {std::pair{40.0, 24.0}, std::pair{80.0, 50.0}, std::pair{120.0, 72.0}}) {
    auto* bereich = AddRange(kurz, lang);
    bereich->SetID(id);
    bereich->SetDuebel_ID(100 + id);
    bereich->SetAllowedOverhead(id == 2);
    bereich->SetTau_Rk_cr_wf_pi(id * 1.5);
    bereich->SetTau_Rk_ucr_sub_ci(id * 2.5);
    bereich->SetKsust(0.5 + id * 0.1);
    ++id;
  }
  std::vector<TTemperaturbereichACI318*> before = list.Items();
  TTemperaturbereichACI318List copy;
  auto stray = std::make_unique<TTemperaturbereichACI318>();
  copy.Add(stray.get());
  copy.Assign(list);
  ASSERT_EQ(copy.Count(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    const TTemperaturbereichACI318* original = list.GetItem(i);
    const TTemperaturbereichACI318* duplicate = copy.GetItem(i);
    EXPECT_NE(original, duplicate);
    EXPECT_EQ(duplicate->ID(), original->ID());
    EXPECT_EQ(duplicate->Duebel_ID(), original->Duebel_ID());
    EXPECT_EQ(duplicate->KurzzeitTemperatur(), original->KurzzeitTemperatur());
    EXPECT_EQ(duplicate->LangzeitTemperatur(), original->LangzeitTemperatur());
    EXPECT_EQ(duplicate->AllowedOverhead(), original->AllowedOverhead());
    EXPECT_EQ(duplicate->Tau_Rk_cr_wf_pi(), original->Tau_Rk_cr_wf_pi());
    EXPECT_EQ(duplicate->Tau_Rk_ucr_sub_ci(), original->Tau_Rk_ucr_sub_ci());
    EXPECT_EQ(duplicate->Ksust(), original->Ksust());
  }
  EXPECT_EQ(list.Items(), before);
  copy.Assign(copy);  // assigning a list to itself keeps it
  EXPECT_EQ(copy.Count(), 3U);
}

TEST(TTemperaturbereichACI318, SelectsTheBondStrengthOfInspectionAndCondition) {
  TTemperaturbereichACI318 bereich;
  // every field a distinct value: cracked 1..8, uncracked 11..18 in declaration order
  bereich.SetTau_Rk_cr_dry_ci(1);
  bereich.SetTau_Rk_cr_dry_pi(2);
  bereich.SetTau_Rk_cr_sat_ci(3);
  bereich.SetTau_Rk_cr_sat_pi(4);
  bereich.SetTau_Rk_cr_sub_ci(5);
  bereich.SetTau_Rk_cr_sub_pi(6);
  bereich.SetTau_Rk_cr_wf_ci(7);
  bereich.SetTau_Rk_cr_wf_pi(8);
  bereich.SetTau_Rk_ucr_dry_ci(11);
  bereich.SetTau_Rk_ucr_dry_pi(12);
  bereich.SetTau_Rk_ucr_sat_ci(13);
  bereich.SetTau_Rk_ucr_sat_pi(14);
  bereich.SetTau_Rk_ucr_sub_ci(15);
  bereich.SetTau_Rk_ucr_sub_pi(16);
  bereich.SetTau_Rk_ucr_wf_ci(17);
  bereich.SetTau_Rk_ucr_wf_pi(18);
  struct Case {
    TACI_Inspection inspection;
    TACI_ConcreteCondition condition;
    double cracked;
  };
  const Case cases[] = {
      {TACI_Inspection::inContinuous, TACI_ConcreteCondition::ccDry, 1},
      {TACI_Inspection::inPeriodic, TACI_ConcreteCondition::ccDry, 2},
      {TACI_Inspection::inContinuous, TACI_ConcreteCondition::ccWaterSaturated, 3},
      {TACI_Inspection::inPeriodic, TACI_ConcreteCondition::ccWaterSaturated, 4},
      {TACI_Inspection::inContinuous, TACI_ConcreteCondition::ccSubmerged, 5},
      {TACI_Inspection::inPeriodic, TACI_ConcreteCondition::ccSubmerged, 6},
      {TACI_Inspection::inContinuous, TACI_ConcreteCondition::ccWaterFilledHoles, 7},
      {TACI_Inspection::inPeriodic, TACI_ConcreteCondition::ccWaterFilledHoles, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bereich.GetTau_Rk_cr(c.inspection, c.condition), c.cracked)
        << EnumName(c.inspection) << " " << EnumName(c.condition);
    EXPECT_EQ(bereich.GetTau_Rk_ucr(c.inspection, c.condition), c.cracked + 10)
        << EnumName(c.inspection) << " " << EnumName(c.condition);
  }
  EXPECT_EQ(bereich.GetTau_Rk_cr(static_cast<TACI_Inspection>(2), TACI_ConcreteCondition::ccDry), 0);
  EXPECT_EQ(bereich.GetTau_Rk_ucr(TACI_Inspection::inPeriodic, static_cast<TACI_ConcreteCondition>(9)), 0);
}

TEST(TTemperaturbereichTR029, AssignCopiesBaseAndOwnFieldsButNotAcrossClasses) {
  TTemperaturbereichTR029 source;
  source.SetDuebel_ID(7);
  source.SetKurzzeitTemperatur(80);
  source.SetLangzeitTemperatur(50);
  source.SetTauRk_Trocken(9.5);
  source.SetDelta_V_Unendlich(3.1);
  TTemperaturbereichTR029 target;
  target.Assign(source);
  EXPECT_EQ(target.Duebel_ID(), 7);
  EXPECT_EQ(target.KurzzeitTemperatur(), 80);
  EXPECT_EQ(target.TauRk_Trocken(), 9.5);
  EXPECT_EQ(target.Delta_V_Unendlich(), 3.1);

  TTemperaturbereichTR029Seismic seismic;
  seismic.SetTauRk0Seis_Trocken(4);
  seismic.Assign(source);  // base fields only
  EXPECT_EQ(seismic.LangzeitTemperatur(), 50);
  EXPECT_EQ(seismic.TauRk0Seis_Trocken(), 4);
}

}  // namespace
}  // namespace catalogue
