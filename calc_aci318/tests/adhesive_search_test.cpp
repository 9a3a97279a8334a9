// The embedment-depth search of the adhesive calculators, with a probe calculator whose only proof has a
// utilisation given as a function of the depth, so the depths tried can be followed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc_aci318/calc_aci318_adhesive.h"
#include "core/calc/calc_result.h"

namespace calc_aci318 {
namespace {

using catalogue::TGrenzZustandType;
using catalogue::TLoadType;
using catalogue::TUnitSystem;

// Every proof slot does nothing except the bond proof, which records the depth and adds one performed
// proof with the utilisation FEtaAt[combination](h_ef). The interaction proof of the frame is kept out.
class TSearchProbe : public TCalcACI318_Adhesive_11 {
 public:
  std::map<const core::TSchnittkraftList*, std::function<double(double)>> FEtaAt;
  std::vector<std::pair<const core::TSchnittkraftList*, double>> FComputed;
  const core::TSchnittkraftList* FCurrent = nullptr;

  void CalcLoadCombination(const core::TSchnittkraftList& aList, TLoadType aLoadType, bool aSmall) override {
    FCurrent = &aList;
    TCalcACI318_Adhesive_11::CalcLoadCombination(aList, aLoadType, aSmall);
  }
  void CalcBondStrength(const core::TSchnittkraefte&) override {
    FComputed.emplace_back(FCurrent, FEinschraubtiefe);
    auto* proof = FCurNachweisList->AddNew<core::TCustomNachweis>();
    proof->FEta = FEtaAt.at(FCurrent)(FEinschraubtiefe);
    proof->FNachweisGefuehrt = true;
  }
  void CalcBondStrengthSustained(const core::TSchnittkraefte&) override {}
  void CalcBondStrength_Seismic(const core::TSchnittkraefte&) override {}
  void CalcBondStrengthSustained_Seismic(const core::TSchnittkraefte&) override {}
  void CalcSteelTension(const core::TSchnittkraefte&) override {}
  void CalcConcreteBreakout(const core::TSchnittkraefte&) override {}
  void CalcSteelShear(const core::TSchnittkraefte&) override {}
  void CalcSteelShearLeverArm(const core::TSchnittkraefte&) override {}
  void CalcConcreteEdge(const core::TSchnittkraftList&) override {}
  void CalcPryoutAnchor(const core::TSchnittkraefte&) override {}
  void CalcPryoutGroup(const core::TSchnittkraefte&) override {}
  void CalcSteelTension_Seismic(const core::TSchnittkraefte&) override {}
  void CalcConcreteBreakout_Seismic(const core::TSchnittkraefte&) override {}
  void CalcSteelShear_Seismic(const core::TSchnittkraefte&) override {}
  void CalcConcreteEdge_Seismic(const core::TSchnittkraftList&) override {}
  void CalcPryoutAnchor_Seismic(const core::TSchnittkraefte&) override {}
  void CalcPryoutGroup_Seismic(const core::TSchnittkraefte&) override {}
  void RemoveDuplicatePryout(TLoadType) override {}
  double Calc_V_b(core::TCustomNachweis&) const override { return 0.0; }

  std::vector<double> DepthsOf(const core::TSchnittkraftList* aList) const {
    std::vector<double> depths;
    for (const auto& [list, depth] : FComputed) {
      if (list == aList) depths.push_back(depth);
    }
    return depths;
  }
};

struct TSearchCase {
  core::TCalcParameterACI318_11 FParameter;
  core::TCalcDuebelACI318_Adhesive FAnchor;
  core::TDuebelResult FResult;

  explicit TSearchCase(TUnitSystem aUnits = TUnitSystem::usMetric) {
    FParameter.FUnitSystem = aUnits;
    FParameter.FGeometry.FMember.FThickness = aUnits == TUnitSystem::usMetric ? 300.0 : 12.0;
    FAnchor.Fh_ef_min = aUnits == TUnitSystem::usMetric ? 60.0 : 3.0;
    FAnchor.Fh_ef_max = aUnits == TUnitSystem::usMetric ? 200.0 : 8.0;
    FAnchor.Fh_min = aUnits == TUnitSystem::usMetric ? "hef+30" : "hef+1,25";
  }
  // A combination with one anchor in tension; the list that its proofs will see.
  core::TLastKombination& AddCombination(TGrenzZustandType aLimitState = TGrenzZustandType::gzTragfaehigkeit,
                                         TLoadType aLoadType = TLoadType::ltNormal) {
    auto* combination = FResult.LastKombinationen().Emplace<core::TLastKombination>();
    combination->FGrenzZustand = aLimitState;
    combination->FLoadType = aLoadType;
    core::TLastfallResult* loadCase = combination->FLastfallResultList[0];  // every combination has one
    auto* forces = loadCase->SchnittkraftList().Emplace<core::TSchnittkraefte>();
    auto* anchor = forces->Emplace<core::TSchnittkraft>();
    anchor->FN = 10.0;
    anchor->FDuebelIndex = 1;
    return *combination;
  }
  static const core::TSchnittkraftList* ListOf(core::TLastKombination& aCombination) {
    return &aCombination.FLastfallResultList[0]->SchnittkraftList();
  }
  static core::TNachweisList& ProofsOf(core::TLastKombination& aCombination) {
    return aCombination.FLastfallResultList[0]->Nachweise();
  }
};

// The result's message that the search found no passing depth, naming aDepthText.
bool SaysNoDepthFound(const core::TDuebelResult& aResult, const std::string& aDepthText) {
  for (std::size_t i = 0; i < aResult.PlausibilityList().Count(); ++i) {
    const std::string& text = aResult.PlausibilityList()[i]->Text();
    if (text.rfind("No depth found", 0) == 0 && text.find(aDepthText) != std::string::npos) return true;
  }
  return false;
}

std::vector<double> Range(double aFrom, double aTo, double aStep) {
  std::vector<double> values;
  for (double v = aFrom; v <= aTo + 1e-9; v += aStep) values.push_back(v);
  return values;
}

TEST(AdhesiveSearch, RaisesTheDepthUntilEveryCombinationPassesAndRecomputesTheEarlierOnes) {
  TSearchCase c;
  auto& first = c.AddCombination();
  auto& second = c.AddCombination();
  TSearchProbe probe;
  // eta = 100 · 80 / h_ef passes from 80 mm on; eta = 100 · 100 / h_ef from 100 mm on.
  probe.FEtaAt[TSearchCase::ListOf(first)] = [](double h) { return 100.0 * 80.0 / h; };
  probe.FEtaAt[TSearchCase::ListOf(second)] = [](double h) { return 100.0 * 100.0 / h; };
  ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));

  // First: 60, 61, ..., 80; second from there: 80, ..., 100; first again at 100.
  std::vector<double> firstDepths = Range(60.0, 80.0, 1.0);
  firstDepths.push_back(100.0);
  EXPECT_EQ(probe.DepthsOf(TSearchCase::ListOf(first)), firstDepths);
  EXPECT_EQ(probe.DepthsOf(TSearchCase::ListOf(second)), Range(80.0, 100.0, 1.0));
  EXPECT_EQ(c.FResult.FHefOptimiert.FValue, 100.0);
  EXPECT_EQ(c.FResult.fHefNutzerdefiniert.FValue, 100.0);
  EXPECT_EQ(c.FResult.FHefOptimiert.FUnit, foundation::TLengthUnit::lu_mm);
  // The proofs left are those of the final depth: 100 · 80 / 100 = 80 %.
  ASSERT_EQ(TSearchCase::ProofsOf(first).Count(), 2u);  // the probe proof, then the interaction proof
  EXPECT_DOUBLE_EQ(TSearchCase::ProofsOf(first)[0]->FEta, 80.0);
}

TEST(AdhesiveSearch, EndsAtTheLargestDepthWhenNothingPasses) {
  TSearchCase c;
  auto& only = c.AddCombination();
  TSearchProbe probe;
  probe.FEtaAt[TSearchCase::ListOf(only)] = [](double) { return std::numeric_limits<double>::infinity(); };
  ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));
  // h_ef,max = min(300, 200) = 200 and h_min(200) = 230 <= 300: depths 60 ... 200, the largest one too.
  EXPECT_EQ(probe.DepthsOf(TSearchCase::ListOf(only)), Range(60.0, 200.0, 1.0));
  EXPECT_EQ(c.FResult.FHefOptimiert.FValue, 200.0);
  EXPECT_TRUE(std::isinf(TSearchCase::ProofsOf(only)[0]->FEta));
  // The depth is the deepest tried, not a design: the result says that no depth was found.
  EXPECT_TRUE(SaysNoDepthFound(c.FResult, "h_ef = 200 mm"));
}

// The largest depth is tried where the steps pass over it: an approval's h_ef,max of 7.46 in (189.5 mm)
// is reached in inches as in millimetres, not left at 7 3/8 in, 2.2 mm short, where the next 1/8 in step
// would overshoot it. Both designs then end at one depth.
TEST(AdhesiveSearch, ReachesALargestDepthOffTheStepsInInchesAsInMillimetres) {
  const struct {
    TUnitSystem Units;
    double HefMax;
    double LastStep;
  } cases[] = {{TUnitSystem::usImperial, 189.5 / 25.4, 7.375}, {TUnitSystem::usMetric, 189.5, 189.0}};
  for (const auto& u : cases) {
    SCOPED_TRACE(u.HefMax);
    TSearchCase c(u.Units);
    c.FAnchor.Fh_ef_max = u.HefMax;
    auto& only = c.AddCombination();
    TSearchProbe probe;
    // Passes only at the largest depth.
    const double hefMax = u.HefMax;
    probe.FEtaAt[TSearchCase::ListOf(only)] = [hefMax](double h) { return h < hefMax ? 150.0 : 90.0; };
    ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));
    const std::vector<double> depths = probe.DepthsOf(TSearchCase::ListOf(only));
    ASSERT_GE(depths.size(), 2u);
    EXPECT_DOUBLE_EQ(depths[depths.size() - 2], u.LastStep);
    EXPECT_DOUBLE_EQ(depths.back(), u.HefMax);
    EXPECT_DOUBLE_EQ(c.FResult.FHefOptimiert.FValue, u.HefMax);
    EXPECT_FALSE(SaysNoDepthFound(c.FResult, ""));
  }
}

TEST(AdhesiveSearch, APassingDepthIsNotReportedAsNoDepthFound) {
  TSearchCase c;
  auto& only = c.AddCombination();
  TSearchProbe probe;
  probe.FEtaAt[TSearchCase::ListOf(only)] = [](double h) { return 100.0 * 80.0 / h; };
  ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));
  EXPECT_EQ(c.FResult.FHefOptimiert.FValue, 80.0);
  EXPECT_FALSE(SaysNoDepthFound(c.FResult, ""));
}

TEST(AdhesiveSearch, AMinimumThicknessAboveTheMemberComputesOnceAtTheSmallestDepthAndSaysSo) {
  TSearchCase c;
  c.FAnchor.Fh_min = "500";  // bad catalogue data: no depth fits the 300 mm member
  auto& only = c.AddCombination();
  TSearchProbe probe;
  probe.FEtaAt[TSearchCase::ListOf(only)] = [](double) { return 150.0; };
  ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));
  EXPECT_EQ(probe.DepthsOf(TSearchCase::ListOf(only)), std::vector<double>{60.0});
  EXPECT_EQ(c.FResult.FHefOptimiert.FValue, 60.0);
  EXPECT_TRUE(c.FResult.PlausibilityList().HasType(core::TDuebelPlausibilityType::ptAnchorHmin));
}

TEST(AdhesiveSearch, AFixedDepthRecomputesAtTheUsersDepthAndKeepsTheSearchedOne) {
  TSearchCase c;
  auto& only = c.AddCombination();
  c.FParameter.FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
  c.FParameter.FGeometry.FAnchorGroup.FHefNutzerdefiniert = 150.0;
  TSearchProbe probe;
  probe.FEtaAt[TSearchCase::ListOf(only)] = [](double h) { return 100.0 * 70.0 / h; };
  ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));
  std::vector<double> depths = Range(60.0, 70.0, 1.0);
  depths.push_back(150.0);
  EXPECT_EQ(probe.DepthsOf(TSearchCase::ListOf(only)), depths);
  EXPECT_EQ(c.FResult.FHefOptimiert.FValue, 70.0);
  EXPECT_EQ(c.FResult.fHefNutzerdefiniert.FValue, 150.0);
  // 100 · 70 / 150 = 46.67 %
  EXPECT_NEAR(TSearchCase::ProofsOf(only)[0]->FEta, 46.6667, 1e-4);
}

TEST(AdhesiveSearch, ServiceabilityCombinationsAndMissingCombinations) {
  TSearchCase c;
  auto& service = c.AddCombination(TGrenzZustandType::gzGebrauchKurz);
  auto& ultimate = c.AddCombination();
  TSearchProbe probe;
  probe.FEtaAt[TSearchCase::ListOf(ultimate)] = [](double) { return 10.0; };
  ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));
  EXPECT_TRUE(probe.DepthsOf(TSearchCase::ListOf(service)).empty());
  EXPECT_TRUE(TSearchCase::ProofsOf(service).IsEmpty());
  EXPECT_EQ(probe.DepthsOf(TSearchCase::ListOf(ultimate)), std::vector<double>{60.0});

  TSearchCase empty;
  TSearchProbe idle;
  EXPECT_FALSE(idle.Calc(empty.FParameter, empty.FAnchor, empty.FResult));
}

TEST(AdhesiveSearch, ImperialDepthsStepByAnEighthOfAnInch) {
  TSearchCase c(TUnitSystem::usImperial);
  auto& only = c.AddCombination();
  TSearchProbe probe;
  // passes from 3.5 in on
  probe.FEtaAt[TSearchCase::ListOf(only)] = [](double h) { return 100.0 * 3.5 / h; };
  ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));
  EXPECT_EQ(probe.DepthsOf(TSearchCase::ListOf(only)), (std::vector<double>{3.0, 3.125, 3.25, 3.375, 3.5}));
  EXPECT_EQ(c.FResult.FHefOptimiert.FValue, 3.5);
  EXPECT_EQ(c.FResult.FHefOptimiert.FUnit, foundation::TLengthUnit::lu_in);
}

// A depth search that could not end, or would end below the catalogue's smallest depth, is refused with
// an error before any proof is computed: from -1e300 a step of 1 mm changes nothing, and from -1e6 mm it
// would take a million rounds.
TEST(AdhesiveSearch, RefusesASearchThatCannotEndOrWouldStartBelowZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    double FHefMin, FHefMax, FThickness;
    TUnitSystem FUnits;
    const char* FSays;
  } const cases[] = {
      {-1e300, 200, 300, TUnitSystem::usMetric, "h_ef,min = -1e+300 mm is not a positive length"},
      {-1e6, 200, 300, TUnitSystem::usMetric, "h_ef,min = -1e+06 mm is not a positive length"},
      {-5, 200, 300, TUnitSystem::usMetric, "h_ef,min = -5 mm"},
      {0, 200, 300, TUnitSystem::usMetric, "h_ef,min = 0 mm"},
      {nan, 200, 300, TUnitSystem::usMetric, "h_ef,min = nan mm"},
      {inf, 200, 300, TUnitSystem::usMetric, "h_ef,min = inf mm"},
      {-2, 8, 12, TUnitSystem::usImperial, "h_ef,min = -2 in"},
      // (20060 - 60) / 1 = 20000 steps, more than the 10000 allowed.
      {60, 1e300, 20060, TUnitSystem::usMetric, "from h_ef,min = 60 mm to 20060 mm"},
      {60, 200, 300, static_cast<TUnitSystem>(7), "no depth step"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.FSays);
    TSearchCase c(test.FUnits);
    c.FAnchor.Fh_ef_min = test.FHefMin;
    c.FAnchor.Fh_ef_max = test.FHefMax;
    c.FParameter.FGeometry.FMember.FThickness = test.FThickness;
    auto& only = c.AddCombination();
    TSearchProbe probe;
    probe.FEtaAt[TSearchCase::ListOf(only)] = [](double h) { return 100.0 * 80.0 / h; };
    ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));
    EXPECT_TRUE(probe.FComputed.empty());
    ASSERT_TRUE(c.FResult.PlausibilityList().HasError());
    const std::string text = c.FResult.PlausibilityList()[0]->Text();
    EXPECT_NE(text.find("The embedment depth cannot be searched"), std::string::npos) << text;
    EXPECT_NE(text.find(test.FSays), std::string::npos) << text;
  }
}

// 10000 steps of 1 mm are still searched: 60 ... 10060 mm for a member of 10060 mm.
TEST(AdhesiveSearch, SearchesTheLargestRangeItAllows) {
  TSearchCase c;
  c.FAnchor.Fh_ef_max = 1e300;
  c.FParameter.FGeometry.FMember.FThickness = 10060;
  auto& only = c.AddCombination();
  TSearchProbe probe;
  probe.FEtaAt[TSearchCase::ListOf(only)] = [](double) { return std::numeric_limits<double>::infinity(); };
  ASSERT_TRUE(probe.Calc(c.FParameter, c.FAnchor, c.FResult));
  // h_min = h_ef + 30 lowers the largest depth to 10030 mm; the search tries 60 ... 10030.
  EXPECT_EQ(probe.DepthsOf(TSearchCase::ListOf(only)).size(), 9971u);
  EXPECT_TRUE(SaysNoDepthFound(c.FResult, "h_ef = 10030 mm"));
}

}  // namespace
}  // namespace calc_aci318
