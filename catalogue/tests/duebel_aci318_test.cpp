#include "catalogue/duebel_aci318.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/anchor_data_aci318.h"
#include "catalogue/catalogue_error.h"
#include "catalogue/temperaturbereich.h"
#include "foundation/expr_errors.h"
#include "test_support/anchor_builders.h"

namespace catalogue {
namespace {

using test_support::TAnchorCatalogue;

TEST(TCustomAnchorData_ACI318, EdgeDistanceFormulasGiveBothCornersOfTheDiagram) {
  TAnchorData_ACI318_Mechanical data;
  data.Setc_min("1,5*hef");  // decimal comma, as the catalogue stores formulas
  data.Setc_min2("100");
  // h_ef = 50: 1.5 × 50 = 75 against 100.
  EXPECT_DOUBLE_EQ(data.Get_c_min(50), 100);
  EXPECT_DOUBLE_EQ(data.Get_c_min2(50), 75);
  data.Setc_min2("");
  EXPECT_DOUBLE_EQ(data.Get_c_min(50), 75);
  EXPECT_DOUBLE_EQ(data.Get_c_min2(50), 75);
}

TEST(TCustomAnchorData_ACI318, SpacingFormulasBindTheDrillBitAsD0) {
  TAnchorData_ACI318_Adhesive data;
  data.Sets_min("6*d0");
  data.Setd_bit(10);
  data.Sets_min2("3*hef");
  // 6 × 10 = 60 and 3 × 30 = 90: the smaller spacing pairs with the larger edge distance.
  EXPECT_DOUBLE_EQ(data.Get_s_min(30), 60);
  EXPECT_DOUBLE_EQ(data.Get_s_min2(30), 90);
  // ";" separates function arguments: max(30 + 2 × 10; 100) = 100.
  data.Seth_min("max(hef+2*d0;100)");
  EXPECT_DOUBLE_EQ(data.Get_h_min(30), 100);
  data.Seth_min("hef+2*d0");
  EXPECT_DOUBLE_EQ(data.Get_h_min(30), 50);
}

TEST(TCustomAnchorData_ACI318, UnknownNamesGiveNaNAndTheDefaultsGiveZero) {
  TAnchorData_ACI318_Mechanical data;
  data.Setd_bit(10);
  EXPECT_EQ(data.Get_h_min(80), 0);
  EXPECT_EQ(data.Get_k_cp(80), 0);
  data.Setk_cp("d0/5");  // k_cp sees hef only
  EXPECT_TRUE(std::isnan(data.Get_k_cp(80)));
  data.Setk_cp("hef/40");
  EXPECT_DOUBLE_EQ(data.Get_k_cp(80), 2);
  data.Seth_min("2*hnom");
  EXPECT_TRUE(std::isnan(data.Get_h_min(80)));
  // NaN in one formula: the larger value takes the second, the smaller the first.
  data.Setc_min("x");
  data.Setc_min2("40");
  EXPECT_DOUBLE_EQ(data.Get_c_min(80), 40);
  EXPECT_TRUE(std::isnan(data.Get_c_min2(80)));
}

TEST(TCustomAnchorData_ACI318, AFormulaGivesTheSameValueWhateverWasEvaluatedBefore) {
  struct TCase {
    const char* Formula;
    double Hef;
    double Expected;  // by hand, with d0 = 10
  };
  const TCase cases[] = {
      {"1,5*hef", 80, 120},            // 1.5 × 80
      {"1,5*HEF", 60, 90},             // names ignore case: 1.5 × 60
      {"max(hef+2*d0;100)", 90, 110},  // max(90 + 20; 100)
      {"hnom:=2*hef", 40, 80},         // assigns 80 to a name of its own ...
      {"hnom", 40, NAN},               // ... which a later formula does not know
      {"2*hnom", 40, NAN},
      {"6*d0", 1, 60},
  };
  TAnchorData_ACI318_Mechanical data;
  data.Setd_bit(10);
  for (int pass = 0; pass < 2; ++pass) {
    for (const TCase& c : cases) {
      data.Seth_min(c.Formula);
      const double value = data.Get_h_min(c.Hef);
      if (std::isnan(c.Expected))
        EXPECT_TRUE(std::isnan(value)) << c.Formula << " pass " << pass;
      else
        EXPECT_DOUBLE_EQ(value, c.Expected) << c.Formula << " pass " << pass;
    }
  }
  // A formula that does not parse raises its error each time and leaves the others working.
  data.Seth_min("2*(hef");
  EXPECT_THROW(data.Get_h_min(10), foundation::EParserError);
  EXPECT_THROW(data.Get_h_min(10), foundation::EParserError);
  data.Seth_min("hef+d0");
  EXPECT_DOUBLE_EQ(data.Get_h_min(10), 20);
}

TEST(TCustomAnchorData_ACI318, ManyDifferentFormulasEachGiveTheirOwnValue) {
  TAnchorData_ACI318_Adhesive data;
  // "n*hef" with hef = 2 is 2n, for more formulas than any catalogue holds.
  for (int n = 1; n <= 600; ++n) {
    data.Setk_cp(std::to_string(n) + "*hef");
    ASSERT_DOUBLE_EQ(data.Get_k_cp(2), 2.0 * n) << n;
  }
}

TEST(TCustomAnchorData_ACI318, ThreadsEvaluatingTheSameFormulaKeepTheirOwnEmbedment) {
  TAnchorData_ACI318_Mechanical data;
  data.Setd_bit(5);
  data.Setc_min("1,5*hef+d0");
  // Each thread's h_ef is 100 + its number: c_min = 1.5 × (100 + t) + 5.
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&data, &wrong, t] {
      for (int i = 0; i < 500; ++i)
        if (data.Get_c_min(100 + t) != 1.5 * (100 + t) + 5) ++wrong;
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

TEST(TCustomAnchorData_ACI318, CoreDiameterFallsBackToTheDiameter) {
  TAnchorData_ACI318_Mechanical data;
  data.Setd(12);
  EXPECT_DOUBLE_EQ(data.Kerndurchmesser(), 12);
  data.SetKerndurchmesser(10.1);
  EXPECT_DOUBLE_EQ(data.Kerndurchmesser(), 10.1);

  TAnchorData_ACI318_Mechanical copy;
  data.SetKerndurchmesser(0);
  copy.Assign(data);
  EXPECT_DOUBLE_EQ(copy.Kerndurchmesser(), 12);
}

TEST(TCustomDuebel_ACI318, TheUnitSystemChoosesTheCurrentRecord) {
  TAnchorCatalogue cat;
  auto* duebel = cat.Aci<TDuebel_ACI318_Mechanical>("KB", nullptr);
  duebel->Metric()->SetdfVorsteck(14);
  duebel->Imperial()->SetdfVorsteck(0.5625);
  EXPECT_DOUBLE_EQ(duebel->dfVorsteck(), 14);
  duebel->SetUnitSystem(TUnitSystem::usImperial);
  EXPECT_DOUBLE_EQ(duebel->dfVorsteck(), 0.5625);
  EXPECT_EQ(duebel->Current(), duebel->Imperial());
  EXPECT_EQ(duebel->Verfahren(), TVerfahrenSelect::veACI318);

  TDuebel_ACI318_Mechanical fresh;  // no record yet: the accessors refuse instead of reading nothing
  EXPECT_EQ(fresh.Current(), nullptr);
  EXPECT_THROW(fresh.dfVorsteck(), ECatalogueError);
}

TEST(TDuebel_ACI318_Adhesive, RebarAndThreadedRodFollowMaterialAndFamily) {
  TAnchorCatalogue cat;
  auto* gruppe = cat.Gruppe("Bonded", cat.Familie("Bonded", true));
  auto* rebar = cat.Aci<TDuebel_ACI318_Adhesive>("Bar", gruppe);
  rebar->SetMaterial(TMaterialType::matCAN_CSA_G30_18);
  auto* rod = cat.Aci<TDuebel_ACI318_Adhesive>("Rod", gruppe);
  rod->SetMaterial(TMaterialType::matCarbonSteel_ASTM_F_1554);
  EXPECT_TRUE(rebar->IsRebar());
  EXPECT_FALSE(rebar->IsThreadedRod());
  EXPECT_FALSE(rod->IsRebar());
  EXPECT_TRUE(rod->IsThreadedRod());
  for (auto material : {TMaterialType::matBSt, TMaterialType::matCarbonSteel_ASTM_A_615}) {
    rod->SetMaterial(material);
    EXPECT_TRUE(rod->IsRebar());
  }
}

TEST(TDuebel_ACI318_Adhesive, PhiAndKappaComeFromInspectionAndCondition) {
  TDuebel_ACI318_Adhesive duebel;
  duebel.SetPhi_sub_pi(0.45);
  duebel.Setkappa_sub_pi(0.75);
  duebel.SetPhi_sub_ci(0.55);
  duebel.SetPhi_dry_pi(0.65);
  EXPECT_DOUBLE_EQ(duebel.GetConditionPhi(TACI_Inspection::inPeriodic, TACI_ConcreteCondition::ccSubmerged),
                   0.45);
  EXPECT_DOUBLE_EQ(duebel.GetConditionKappa(TACI_Inspection::inPeriodic, TACI_ConcreteCondition::ccSubmerged),
                   0.75);
  EXPECT_DOUBLE_EQ(duebel.GetConditionPhi(TACI_Inspection::inContinuous, TACI_ConcreteCondition::ccSubmerged),
                   0.55);
  EXPECT_DOUBLE_EQ(duebel.GetConditionPhi(TACI_Inspection::inPeriodic, TACI_ConcreteCondition::ccDry), 0.65);
  EXPECT_EQ(duebel.GetConditionKappa(TACI_Inspection::inContinuous, TACI_ConcreteCondition::ccDry), 0);
}

TEST(TDuebel_ACI318_Adhesive, TemperatureRangeOfTheCurrentRecordByShortTermTemperature) {
  TAnchorCatalogue cat;
  auto* duebel = cat.Aci<TDuebel_ACI318_Adhesive>("A", nullptr);
  TTemperaturbereichACI318 low, high;
  low.SetKurzzeitTemperatur(43);
  low.SetLangzeitTemperatur(24);
  high.SetKurzzeitTemperatur(80);
  high.SetLangzeitTemperatur(50);
  duebel->Metric()->Temperaturbereiche().Add(&high);
  duebel->Metric()->Temperaturbereiche().Add(&low);
  EXPECT_EQ(duebel->GetTemperaturbereich(40), &low);
  EXPECT_EQ(duebel->GetTemperaturbereich(60), &high);
  EXPECT_EQ(duebel->GetTemperaturbereich(81), nullptr);
  // The two-temperature rule on the record: short-term 60 and long-term 30 need the upper range
  // (the lower one's 43 °C short-term limit is exceeded); long-term 55 exceeds both.
  const auto& ranges = duebel->Current()->Temperaturbereiche();
  EXPECT_EQ(ranges.GetTemperaturbereich(TKurzzeitTemperatur(60), TLangzeitTemperatur(30)), &high);
  EXPECT_EQ(ranges.GetTemperaturbereich(TKurzzeitTemperatur(40), TLangzeitTemperatur(30)), &high);
  EXPECT_EQ(ranges.GetTemperaturbereich(TKurzzeitTemperatur(40), TLangzeitTemperatur(20)), &low);
  EXPECT_EQ(ranges.GetTemperaturbereich(TKurzzeitTemperatur(60), TLangzeitTemperatur(55)), nullptr);
  duebel->SetUnitSystem(TUnitSystem::usImperial);
  EXPECT_EQ(duebel->GetTemperaturbereich(40), nullptr);  // the imperial record has no ranges
}

}  // namespace
}  // namespace catalogue
