// The common base of the ACI 318 proofs: defaults of the three bases, the clause of ϕ per load-factor set
// and edition, the value texts and the line writer shared by every family.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "calc_aci318/proofs/calc_nachweise_aci318.h"
#include "calc_aci318/proofs/tests/report_lines_check.h"
#include "test_support/persistence_round_trip.h"

namespace calc_aci318 {
namespace {

using catalogue::TAmerica_LoadFactors;
using core::TLineType;

TEST(TCustomNachweis_ACI318, StartsMetricOrdinaryWithoutFailureKindAndEachBaseSetsItsType) {
  const TCustomNachweis_ACI318 root;
  EXPECT_EQ(root.FUnitSystem, catalogue::TUnitSystem::usMetric);
  EXPECT_EQ(root.FLoadType, catalogue::TLoadType::ltNormal);
  EXPECT_EQ(root.FFailureKind, core::TFailureKind::fkNone);
  EXPECT_EQ(root.FNachweisType, core::TNachweisType::nwtNone);
  EXPECT_EQ(root.FNachweisKind, core::TNachweisKind::nkNone);
  EXPECT_EQ(TCustomNachweis_Tension_ACI318().FNachweisType, core::TNachweisType::nwtTension);
  EXPECT_EQ(TCustomNachweis_Shear_ACI318().FNachweisType, core::TNachweisType::nwtShear);
}

TEST(LoadFactorClause, NamesTheClauseOfPhiForEachLoadFactorSetAndEdition) {
  // ACI 318-11 D.4.3: ϕ for the load combinations of 9.2; D.4.4: ϕ for those of appendix C; 318-11 has no
  // set of section 5.3 and none of CSA A23.3. ACI 318-14 17.3.3 gives ϕ whatever the set.
  struct TCase {
    TAmerica_LoadFactors LoadFactor;
    const char* Edition11;
  };
  const TCase cases[] = {{TAmerica_LoadFactors::lfACI318_Section_9_2, "D.4.3"},
                         {TAmerica_LoadFactors::lfACI318_Appendix_C, "D.4.4"},
                         {TAmerica_LoadFactors::lfACI318_Section_5_3, ""},
                         {TAmerica_LoadFactors::lfCSA_23_3, ""}};
  for (const TCase& c : cases) {
    EXPECT_EQ(LoadFactorClause(c.LoadFactor, TReportEdition::re11), c.Edition11);
    EXPECT_EQ(LoadFactorClause(c.LoadFactor, TReportEdition::re14), "17.3.3");
  }
}

TEST(ReportValueTexts, WriteNumbersFactorsAnglesAndUtilisations) {
  EXPECT_EQ(NumberText(0.75), "0.75");
  EXPECT_EQ(NumberText(1.2), "1.20");
  EXPECT_EQ(FixedText(0.8333, 2), "0.83");
  EXPECT_EQ(FixedText(1.0, 1), "1.0");
  EXPECT_EQ(DegreeText(std::numbers::pi / 6), "30.00\\text{°}");  // π/6 rad = 30°
  EXPECT_EQ(EtaText(62.5), "0.63");                               // 0.625 rounded half away from zero
  EXPECT_EQ(EtaText(150), "1.50");
  EXPECT_EQ(EtaText(std::numeric_limits<double>::infinity()), "∞");
  EXPECT_EQ(EtaText(std::numeric_limits<double>::quiet_NaN()), "∞");  // an infinite eta read back
}

TEST(TACI318ReportLines, ReplacesTheLinesOfAnEarlierReportAndWritesTheSkeletonOfAnEditionProof) {
  test::MetricDisplayUnits units;
  TCustomNachweis_Tension_ACI318 proof;
  proof.FCapacity = 20;
  proof.FEta = 62.5;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  proof.ReportResult()->AddLine("old", "=", "", "", TLineType::ltGeneral, "");
  TACI318ReportLines lines(proof, TReportEdition::re14);
  lines.Utilisation("β_{N,s}", "N_{ua} / (ϕ * N_{sa})");
  lines.DesignLoad("N_{ua}", 12.5);
  lines.Phi(0.75, TAmerica_LoadFactors::lfACI318_Section_5_3);
  lines.DesignStrength("ϕ * N_{sa}", "D.5.1", "17.4.1");
  lines.FinalResult("β_{N,s}");
  test::ExpectLines(proof, {{"β_{N,s}", "N_{ua} / (ϕ * N_{sa})", "", TLineType::ltAuslastung, ""},
                            {"N_{ua}", "", "12.50 kN", TLineType::ltBemessungswert, ""},
                            {"ϕ", "0.75", "", TLineType::ltACI318_14, "17.3.3"},
                            {"ϕ * N_{sa}", "", "20.00 kN", TLineType::ltACI318_14, "17.4.1"},
                            {"β_{N,s}", "", "0.63", TLineType::ltFinalResult, ""}});
}

TEST(ACI318Bases, ReadBackFromAProofListAsThemselves) {
  test::ExpectClassesReadBackAsThemselves({"CalcNachweiseACI318.TCustomNachweis_ACI318",
                                           "CalcNachweiseACI318.TCustomNachweis_Tension_ACI318",
                                           "CalcNachweiseACI318.TCustomNachweis_Shear_ACI318"});
}

TEST(ACI318Bases, PersistEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TCustomNachweis_ACI318>();
  test_support::ExpectEveryFieldRoundTrips<TCustomNachweis_Tension_ACI318>();
  test_support::ExpectEveryFieldRoundTrips<TCustomNachweis_Shear_ACI318>();
}

}  // namespace
}  // namespace calc_aci318
