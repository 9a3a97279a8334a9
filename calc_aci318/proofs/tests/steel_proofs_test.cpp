// Steel failure proofs: the classes by name with their kinds and defaults, the report lines of each
// edition (golden text written from the hand calculations in the comments), copying and the document.
#include "calc_aci318/proofs/steel_proofs.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "calc_aci318/proofs/tests/report_lines_check.h"
#include "test_support/persistence_round_trip.h"

namespace calc_aci318 {
namespace {

using catalogue::TAmerica_LoadFactors;
using catalogue::TLoadType;
using core::TLineType;
using core::TNachweisType;
using test::ExpectLines;
using test::TLine;

using test::cEd11;
using test::cEd14;

// Kinds as ordinals of TNachweisKind, from the class table of the module.
struct TClassRow {
  // Given without the module prefix, which Qualified adds. The ending matters too: a name ending
  // in _08 is expected to write no report lines.
  const char* Name;
  // Compared as a plain number with the enum value, so a kind whose ordinal changes fails its row
  // even if its name stays the same.
  int Kind;
  // Selects the expected load type: true stands for ltSeismic, false for ltNormal.
  bool Seismic;
  TNachweisType Type;
  const char* ShortName;
};
// One row for each class that belongs to an edition. The lever-arm family has rows for 2011 and
// 2014 only, the other five families also have one for 2008. The family bases without an edition
// suffix are not listed here; the read-back test adds them itself. A new class put into this table
// is covered by both the creation test and the read-back test.
const TClassRow cSteelClasses[] = {
    {"TSteelFailureTension_ACI318_08", 247, false, TNachweisType::nwtTension, "β_N,s"},
    {"TSteelFailureTension_ACI318_11", 248, false, TNachweisType::nwtTension, "β_N,s"},
    {"TSteelFailureTension_ACI318_14", 249, false, TNachweisType::nwtTension, "β_N,s"},
    {"TSteelFailureSeismicTension_ACI318_08", 251, true, TNachweisType::nwtTension, "β_N,s"},
    {"TSteelFailureSeismicTension_ACI318_11", 252, true, TNachweisType::nwtTension, "β_N,s"},
    {"TSteelFailureSeismicTension_ACI318_14", 253, true, TNachweisType::nwtTension, "β_N,s"},
    {"TSteelFailureShear_ACI318_08", 290, false, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailureShear_ACI318_11", 291, false, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailureShear_ACI318_14", 292, false, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailure_Mechanic_SeismicShear_ACI318_08", 294, true, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailure_Mechanic_SeismicShear_ACI318_11", 295, true, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailure_Mechanic_SeismicShear_ACI318_14", 296, true, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailure_Adhesive_SeismicShear_ACI318_08", 298, true, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailure_Adhesive_SeismicShear_ACI318_11", 299, true, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailure_Adhesive_SeismicShear_ACI318_14", 300, true, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailureLeverArmShear_ACI318_11", 255, false, TNachweisType::nwtShear, "β_V,s"},
    {"TSteelFailureLeverArmShear_ACI318_14", 256, false, TNachweisType::nwtShear, "β_V,s"},
};

// Overload for the C strings of the table. The function of the same name in calc_aci318::test is
// not brought in by the using declarations above, so the calls in these tests reach this one, and
// both have to build the same prefix.
std::string Qualified(const char* aName) {
  return std::string("CalcNachweiseACI318.") + aName;
}

// Each proof is created through its registered name instead of its C++ type, so a row checks the
// registration together with the values the constructor leaves behind.
TEST(SteelProofClasses, AreCreatedByNameWithTheirKindLoadTypeAndSymbol) {
  for (const TClassRow& row : cSteelClasses) {
    SCOPED_TRACE(row.Name);
    const std::unique_ptr<core::TCustomNachweis> proof = core::CreateNachweis(Qualified(row.Name));
    EXPECT_EQ(persistence::InstanceOf(*proof).Class->QualifiedName(), Qualified(row.Name));
    EXPECT_EQ(static_cast<int>(proof->FNachweisKind), row.Kind);
    EXPECT_EQ(proof->FLoadType, row.Seismic ? TLoadType::ltSeismic : TLoadType::ltNormal);
    EXPECT_EQ(proof->FNachweisType, row.Type);
    EXPECT_EQ(proof->FUnitSystem, catalogue::TUnitSystem::usMetric);
    EXPECT_EQ(proof->FFailureKind, core::TFailureKind::fkNone);
    EXPECT_EQ(proof->ShortName(), row.ShortName);
    // Both sides are truth values, so this checks an equivalence: the report is empty exactly for
    // the _08 classes. For TSteelFailureTension_ACI318_08 both sides are true, for the _11 class
    // both are false. The other editions must therefore manage to write lines from default values
    // too, since nothing has been filled in here.
    EXPECT_EQ(test::LineCountAfterTwoReports(*proof) == 0, std::string(row.Name).ends_with("_08"));
  }
}

TEST(SteelProofClasses, ReadBackFromAProofListAsThemselvesWithTheirFamilyBases) {
  // The six family bases have to be registered and creatable like the edition classes, because a
  // document may name them in "@Type". The helper stops at the first name that is not registered
  // or cannot be created, so the names after it stay unchecked in that run.
  std::vector<std::string> names = {Qualified("TSteelFailureTension_ACI318"),
                                    Qualified("TSteelFailureSeismicTension_ACI318"),
                                    Qualified("TSteelFailureShear_ACI318"),
                                    Qualified("TSteelFailure_Mechanic_SeismicShear_ACI318"),
                                    Qualified("TSteelFailure_Adhesive_SeismicShear_ACI318"),
                                    Qualified("TSteelFailureLeverArmShear_ACI318")};
  // The edition classes follow the six bases, which makes 23 names with the present 17 rows.
  for (const TClassRow& row : cSteelClasses) names.push_back(Qualified(row.Name));
  test::ExpectClassesReadBackAsThemselves(names);
}

// Each expectation builds its own temporary proof, so what is compared is the constructor's value
// and nothing set by an earlier line.
TEST(SteelProofClasses, StartWithTheLoadFactorSetOfTheirFamily) {
  // Tension starts at the set of section 5.3, shear (all zero) at the first one, section 9.2.
  EXPECT_EQ(TSteelFailureTension_ACI318_11().FLoadFactor, TAmerica_LoadFactors::lfACI318_Section_5_3);
  EXPECT_EQ(TSteelFailureSeismicTension_ACI318_14().FLoadFactor, TAmerica_LoadFactors::lfACI318_Section_5_3);
  EXPECT_EQ(TSteelFailureShear_ACI318_11().FLoadFactor, TAmerica_LoadFactors::lfACI318_Section_9_2);
  EXPECT_EQ(TSteelFailureLeverArmShear_ACI318_14().FLoadFactor, TAmerica_LoadFactors::lfACI318_Section_9_2);
  // The ductile-steel option is off until somebody sets it, so tests that need it switch it on
  // themselves.
  EXPECT_FALSE(TSteelFailureSeismicTension_ACI318_11().FConsiderPhiSteel);
}

// Every family gets one document round trip and one clone check, each on a different edition; for
// the ordinary tension proof these are 2011 and 2014. A new family needs a line in both groups,
// because these lists are written by hand and do not follow cSteelClasses.
TEST(SteelProofClasses, PersistAndCopyEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TSteelFailureTension_ACI318_11>();
  test_support::ExpectEveryFieldRoundTrips<TSteelFailureSeismicTension_ACI318_14>();
  test_support::ExpectEveryFieldRoundTrips<TSteelFailureShear_ACI318_08>();
  test_support::ExpectEveryFieldRoundTrips<TSteelFailure_Mechanic_SeismicShear_ACI318_11>();
  test_support::ExpectEveryFieldRoundTrips<TSteelFailure_Adhesive_SeismicShear_ACI318_14>();
  test_support::ExpectEveryFieldRoundTrips<TSteelFailureLeverArmShear_ACI318_11>();
  test::ExpectCloneCopiesEveryField<TSteelFailureTension_ACI318_14>();
  test::ExpectCloneCopiesEveryField<TSteelFailureSeismicTension_ACI318_11>();
  test::ExpectCloneCopiesEveryField<TSteelFailureShear_ACI318_14>();
  test::ExpectCloneCopiesEveryField<TSteelFailure_Mechanic_SeismicShear_ACI318_08>();
  test::ExpectCloneCopiesEveryField<TSteelFailure_Adhesive_SeismicShear_ACI318_11>();
  test::ExpectCloneCopiesEveryField<TSteelFailureLeverArmShear_ACI318_14>();
}

// ---- Report lines -----------------------------------------------------------------------------------

// Tension, metric: N_ua = 12.5 kN, ϕ = 0.75, N_sa = 40 kN; ϕ·N_sa = 30 kN; 12.5 / 30 = 0.4167 -> "0.42".
template <class C>
void FillTension(C& aProof, TAmerica_LoadFactors aLoadFactor) {
  // Only fields shared by the ordinary and the seismic tension classes are set here, which lets
  // one template serve both. FConsiderPhiSteel is left alone and has to be set by the caller.
  aProof.FN_ua = 12.5;
  aProof.FPhi = 0.75;
  aProof.FN_sa = 40;
  aProof.FLoadFactor = aLoadFactor;
  // The design strength is entered by hand as 0.75 · 40 = 30, because no calculator runs in these
  // tests.
  aProof.FCapacity = 30;
  // The utilisation is stored in percent and printed as a ratio: 100 · 12.5 / 30 = 41.67 appears
  // as "0.42".
  aProof.FEta = 100 * 12.5 / 30;
  // The report does not depend on this flag, as the shear proofs below print their lines without
  // it. The document test does: its expected text has the value true for the tension proof.
  aProof.FNachweisGefuehrt = true;
}

// Only the edition and the two clauses vary between the callers. The columns are symbol, formula,
// result, line type and clause. The inputs ϕ and N_sa show their value in the formula column,
// while N_ua, the design strength and the final utilisation show it in the result column; a value
// moved to the other column fails the comparison.
std::vector<TLine> TensionLines(TLineType aEd, const char* aPhiClause, const char* aClause) {
  return {{"β_{N,s}", "N_{ua} / (ϕ * N_{sa})", "", TLineType::ltAuslastung, ""},
          {"N_{ua}", "", "12.50 kN", TLineType::ltBemessungswert, ""},
          {"ϕ", "0.75", "", aEd, aPhiClause},
          {"N_{sa}", "40.00 kN", "", TLineType::ltApprovalACI, ""},
          {"ϕ * N_{sa}", "", "30.00 kN", aEd, aClause},
          {"β_{N,s}", "", "0.42", TLineType::ltFinalResult, ""}};
}

TEST(SteelFailureTensionReport, WritesTheLinesOfEachEditionWithTheClauseOfItsLoadFactors) {
  // The value texts follow the global display units, so this object has to exist before the first
  // UpdateReport and stay in scope until the last one.
  test::MetricDisplayUnits units;
  TSteelFailureTension_ACI318_11 ed11;
  FillTension(ed11, TAmerica_LoadFactors::lfACI318_Section_9_2);
  ed11.UpdateReport(core::TReportFormat::rfDefault);
  ExpectLines(ed11, TensionLines(cEd11, "D.4.3", "D.5.1"));

  // 318-11 has no load-factor set of section 5.3: ϕ carries no clause there.
  FillTension(ed11, TAmerica_LoadFactors::lfACI318_Section_5_3);
  // The same proof is reported a second time with another load-factor set. Six lines are expected
  // again, so the new report has to replace the old lines and not append to them.
  ed11.UpdateReport(core::TReportFormat::rfDefault);
  ExpectLines(ed11, TensionLines(cEd11, "", "D.5.1"));

  TSteelFailureTension_ACI318_14 ed14;
  // In 318-14 the clause of ϕ does not follow the load-factor set in the cases tested: 17.3.3 is
  // expected for this set, for section 5.3 in the seismic test and for section 9.2 in the shear
  // test.
  FillTension(ed14, TAmerica_LoadFactors::lfCSA_23_3);
  ed14.UpdateReport(core::TReportFormat::rfDefault);
  ExpectLines(ed14, TensionLines(cEd14, "17.3.3", "17.4.1"));
}

TEST(SteelFailureSeismicTensionReport, ShowsTheDesignStrengthPhiTimesNsaWhicheverSeismicOptionWasChosen) {
  // The design strength of steel in a seismic combination is ϕ·N_sa (318-11 D.3.3.4.4, 318-14
  // 17.2.3.4.4) also under the ductile-steel option, so the report prints no factor 1.2: the same six
  // lines as the ordinary proof, the design strength as stored (ϕ·N_sa = 30 kN).
  test::MetricDisplayUnits units;
  // Both proofs are created anew in each pass, so the option of the first pass cannot leak into
  // the second.
  for (bool considerPhiSteel : {false, true}) {
    SCOPED_TRACE(considerPhiSteel);
    TSteelFailureSeismicTension_ACI318_11 ed11;
    // In 318-11 the set does decide the clause: Appendix C gives D.4.4, where section 9.2 gives
    // D.4.3 and section 5.3 gives none.
    FillTension(ed11, TAmerica_LoadFactors::lfACI318_Appendix_C);
    ed11.FConsiderPhiSteel = considerPhiSteel;
    ed11.UpdateReport(core::TReportFormat::rfDefault);
    ExpectLines(ed11, TensionLines(cEd11, "D.4.4", "D.5.1"));

    TSteelFailureSeismicTension_ACI318_14 ed14;
    FillTension(ed14, TAmerica_LoadFactors::lfACI318_Section_5_3);
    ed14.FConsiderPhiSteel = considerPhiSteel;
    ed14.UpdateReport(core::TReportFormat::rfDefault);
    ExpectLines(ed14, TensionLines(cEd14, "17.3.3", "17.4.1"));
  }
}

// Shear, imperial: V_ua = 1500 lbf, ϕ = 0.65, ϕ_grout = 0.8, V_sa = 6000 lbf;
// ϕ·ϕ_grout·V_sa = 0.65 · 0.8 · 6000 = 3120 lbf; 1500 / 3120 = 0.4808 -> "0.48".
template <class C>
void ExpectShearLines(TLineType aEd, const char* aPhiClause, const char* aGroutClause, const char* aClause) {
  SCOPED_TRACE(C::ClassInfo().QualifiedName());
  C proof;
  // A new proof is metric, where a force of 12.5 means 12.50 kN. The numbers below are meant in
  // lbf, so the unit system has to be switched for 1500 to print as "1500 lbf".
  proof.FUnitSystem = catalogue::TUnitSystem::usImperial;
  proof.FV_ua = 1500;
  proof.FPhi = 0.65;
  proof.Fgrout = 0.8;
  proof.FV_sa = 6000;
  proof.FLoadFactor = TAmerica_LoadFactors::lfACI318_Section_9_2;
  // Entered by hand like the utilisation below it, and already containing the grout factor: 0.65 ·
  // 6000 = 3900 lbf without it, 3120 lbf with 0.8.
  proof.FCapacity = 3120;
  proof.FEta = 100 * 1500.0 / 3120;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // Compared with tension there is one more line, the grout factor with a clause of its own, which
  // makes seven.
  ExpectLines(proof, {{"β_{V,s}", "V_{ua} / (ϕ * ϕ_{grout} * V_{sa})", "", TLineType::ltAuslastung, ""},
                      {"V_{ua}", "", "1500 lbf", TLineType::ltBemessungswert, ""},
                      {"ϕ", "0.65", "", aEd, aPhiClause},
                      {"ϕ_{grout}", "0.80", "", aEd, aGroutClause},
                      {"V_{sa}", "6000 lbf", "", TLineType::ltApprovalACI, ""},
                      {"ϕ * ϕ_{grout} * V_{sa}", "", "3120 lbf", aEd, aClause},
                      {"β_{V,s}", "", "0.48", TLineType::ltFinalResult, ""}});
}

// All three families of an edition are held to identical lines. The adhesive seismic class also
// has FAlpha_V_seis; it keeps its default here and gets no line. The classes of 2008 are absent
// because they write no report.
TEST(SteelFailureShearReport, WritesTheSameLinesForOrdinaryMechanicalSeismicAndAdhesiveSeismicShear) {
  test::ImperialDisplayUnits units;
  ExpectShearLines<TSteelFailureShear_ACI318_11>(cEd11, "D.4.3", "D.6.1.3", "D.6.1");
  ExpectShearLines<TSteelFailure_Mechanic_SeismicShear_ACI318_11>(cEd11, "D.4.3", "D.6.1.3", "D.6.1");
  ExpectShearLines<TSteelFailure_Adhesive_SeismicShear_ACI318_11>(cEd11, "D.4.3", "D.6.1.3", "D.6.1");
  ExpectShearLines<TSteelFailureShear_ACI318_14>(cEd14, "17.3.3", "17.5.1.3", "17.5.1");
  ExpectShearLines<TSteelFailure_Mechanic_SeismicShear_ACI318_14>(cEd14, "17.3.3", "17.5.1.3", "17.5.1");
  ExpectShearLines<TSteelFailure_Adhesive_SeismicShear_ACI318_14>(cEd14, "17.3.3", "17.5.1.3", "17.5.1");
}

// Lever arm, metric: M^0_s = 0.12 kNm, N_ua = 5 kN, ϕ·N_sa = 0.75 · 40 = 30 kN;
// M_s = 0.12 · (1 − 5 / 30) = 0.10 kNm; l = 25 mm, α_M = 2: V^M_sa = 2 · 0.10 kNm / 0.025 m = 8 kN;
// ϕ·V^M_sa = 0.65 · 8 = 5.2 kN; V^h_ua = 2 kN: 2 / 5.2 = 0.3846 -> "0.38".
void FillLeverArm(TSteelFailureLeverArmShear_ACI318& aProof) {
  // Takes the family base, so both editions and the document test can use it. Forces are in kN,
  // moments in kNm and lengths in mm. Fd and Ffu appear in no expected report line; they matter
  // for the document text.
  aProof.FV_ua = 2;
  aProof.FPhi = 0.65;
  // In this family the field holds V^M_sa, the shear strength from bending. The report shows that
  // line only as a formula, so the 8 kN is not printed itself.
  aProof.FV_sa = 8;
  aProof.FLoadFactor = TAmerica_LoadFactors::lfACI318_Section_9_2;
  aProof.FMs0 = 0.12;
  aProof.Fd = 12;
  aProof.Ffu = 800;
  aProof.FN_ua = 5;
  aProof.FN_sa = 40;
  aProof.FPhi_Tension = 0.75;
  aProof.FAlphaM = 2;
  // Printed as the lever arm l, "25.0 mm".
  aProof.Fe = 25;
  // The 5.0 keeps the division in floating point. With 5 / 30 the quotient would be the integer 0,
  // M_s would stay 0.12 and the expected "0.10 kNm" would not match.
  aProof.FMs = 0.12 * (1 - 5.0 / 30);
  aProof.FCapacityTension = 30;
  aProof.FCapacity = 5.2;
  aProof.FEta = 100 * 2 / 5.2;
}

// M_s occurs twice: first as a formula, then, after M^0_s, N_ua and ϕ·N_sa, with its value. The
// infinity test below addresses lines by zero-based index (7 for N_ua, 9 for the value of M_s, 11
// for the capacity, 12 for the utilisation), so a change of order here has to be carried over
// there. Unlike in the tension and shear reports, the capacity stands in the formula column and
// has no clause.
std::vector<TLine> LeverArmLines(TLineType aEd, const char* aPhiClause, const char* aEta) {
  return {{"β^M_{V,s}", "V^h_{ua} / (ϕ * V^M_{sa})", "", TLineType::ltAuslastung, ""},
          {"V^h_{ua}", "", "2.00 kN", TLineType::ltBemessungswert, ""},
          {"ϕ", "0.65", "", aEd, aPhiClause},
          {"V^M_{sa}", "α_M * M_s / l", "", TLineType::ltGeneral, ""},
          {"α_M", "2.00", "", TLineType::ltInput, ""},
          {"M_s", "M^0_s * (1 - N_{ua} / (ϕ * N_{sa}))", "", TLineType::ltGeneral, ""},
          {"M^0_s", "0.12 kNm", "", TLineType::ltGeneral, ""},
          {"N_{ua}", "5.00 kN", "", TLineType::ltGeneral, ""},
          {"ϕ * N_{sa}", "30.00 kN", "", TLineType::ltGeneral, ""},
          {"M_s", "0.10 kNm", "", TLineType::ltGeneral, ""},
          {"l", "25.0 mm", "", TLineType::ltGeneral, ""},
          {"ϕ * V^M_{sa}", "5.20 kN", "", TLineType::ltGeneral, ""},
          {"β^M_{V,s}", "", aEta, TLineType::ltFinalResult, ""}};
}

TEST(SteelFailureLeverArmShearReport, WritesTheBendingResistanceLinesAndTheCapacityAsAFormula) {
  test::MetricDisplayUnits units;
  TSteelFailureLeverArmShear_ACI318_11 ed11;
  FillLeverArm(ed11);
  ed11.UpdateReport(core::TReportFormat::rfDefault);
  ExpectLines(ed11, LeverArmLines(cEd11, "D.4.3", "0.38"));

  TSteelFailureLeverArmShear_ACI318_14 ed14;
  FillLeverArm(ed14);
  // Deliberately out of step with the forces, whose ratio is still 2 / 5.2. The expected "1.50"
  // shows that the report prints the stored utilisation and does not work it out again, and that
  // values above 1 are not capped.
  ed14.FEta = 150;
  ed14.UpdateReport(core::TReportFormat::rfDefault);
  ExpectLines(ed14, LeverArmLines(cEd14, "17.3.3", "1.50"));
}

TEST(SteelFailureLeverArmShearReport, EndsWithInfinityWhenTheTensionAloneExceedsTheSteelStrength) {
  // N_ua = 36 kN > ϕ·N_sa = 30 kN: the calculator leaves M_s, V^M_sa and the capacity zero, eta +∞; a
  // copy carries all of it and an infinite eta read back from the document (NaN) reads the same.
  test::MetricDisplayUnits units;
  TSteelFailureLeverArmShear_ACI318_14 proof;
  FillLeverArm(proof);
  // These overrides have to follow FillLeverArm, which would otherwise put back the values of the
  // ordinary case.
  proof.FN_ua = 36;
  proof.FMs = 0;
  proof.FV_sa = 0;
  proof.FCapacity = 0;
  proof.FEta = std::numeric_limits<double>::infinity();
  TSteelFailureLeverArmShear_ACI318_14 copy;
  copy.Assign(proof);
  core::TNachweisList list;
  list.Add(proof.Clone());
  core::TNachweisList read;
  ASSERT_TRUE(core::CalcDocumentFromJson(core::CalcDocumentToJson(list), read));
  // The cast gives both list elements the same pointer type, which the braced list needs for its
  // type to be deduced. Neither pointer owns its proof: one is a local object, the other belongs
  // to the list that was read.
  for (core::TCustomNachweis* each : {static_cast<core::TCustomNachweis*>(&copy), read[0]}) {
    each->UpdateReport(core::TReportFormat::rfDefault);
    // Stops the test before the fixed indices below could reach past the end of a shorter report.
    ASSERT_EQ(each->ReportResult()->Count(), 13U);
    EXPECT_EQ((*each->ReportResult())[7]->FFormel, "36.00 kN");
    EXPECT_EQ((*each->ReportResult())[9]->FFormel, "0.00 kNm");
    EXPECT_EQ((*each->ReportResult())[11]->FFormel, "0.00 kN");
    EXPECT_EQ((*each->ReportResult())[12]->FErgebnis, "∞");
  }
}

// ---- The document -----------------------------------------------------------------------------------

// A seismic tension proof of 318-14 (metric, the values of the tension lines above, eta 62.5 for an exact
// text), an adhesive seismic shear proof of 318-11 (imperial: 0.65 · 0.8 · 0.75 · 6000 = 2340 lbf;
// 1170 / 2340 = 50 %) and a lever-arm proof of 318-11 whose tension exceeds the steel strength.
const std::string cSteelDocument =
    R"({"@Items":[)"
    R"({"FConsiderPhiSteel":true,"FN_ua":12.5,"FPhi":0.75,"FN_sa":40,"FLoadFactor":"lfACI318_Section_5_3",)"
    R"("FEta":62.5,"FNachweisGefuehrt":true,"FNachweisType":"nwtTension",)"
    R"("FNachweisKind":"nkStahlversagen_Seismic_ACI318_14","FReportResult":null,"FLoad":0,"FCapacity":30,)"
    R"("FFailureKind":"fkNone","FLoadType":"ltSeismic","FUnitSystem":"usMetric",)"
    R"("@Type":"CalcNachweiseACI318.TSteelFailureSeismicTension_ACI318_14"},)"
    R"({"FAlpha_V_seis":0.75,"FV_ua":1170,"FPhi":0.65,"FV_sa":6000,"Fgrout":0.8,)"
    R"("FLoadFactor":"lfACI318_Appendix_C",)"
    R"("FEta":50,"FNachweisGefuehrt":true,"FNachweisType":"nwtShear",)"
    R"("FNachweisKind":"nkStahlversagenShear_Adhesive_Seismic_ACI318_11","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":2340,"FFailureKind":"fkNone","FLoadType":"ltSeismic","FUnitSystem":"usImperial",)"
    R"("@Type":"CalcNachweiseACI318.TSteelFailure_Adhesive_SeismicShear_ACI318_11"},)"
    R"({"FV_ua":2,"FPhi":0.65,"FV_sa":0,"FLoadFactor":"lfACI318_Section_9_2","FMs0":0.125,"Fd":12,)"
    R"("Ffu":800,"FN_ua":36,"FN_sa":40,"FPhi_Tension":0.75,"FAlphaM":2,"Fe":25,"FMs":0,)"
    R"("FCapacityTension":30,)"
    R"("FEta":null,"FNachweisGefuehrt":true,"FNachweisType":"nwtShear",)"
    R"("FNachweisKind":"nkStahlversagenLeverArmShear_ACI318_11","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":0,"FFailureKind":"fkNone","FLoadType":"ltNormal","FUnitSystem":"usMetric",)"
    R"("@Type":"CalcNachweiseACI318.TSteelFailureLeverArmShear_ACI318_11"}]})";

void FillSteelDocument(core::TNachweisList& aList) {
  // AddNew leaves the proof in the list and returns a pointer for filling it. The order tension,
  // shear, lever arm must match cSteelDocument and the indices used after reading.
  auto* tension = aList.AddNew<TSteelFailureSeismicTension_ACI318_14>();
  FillTension(*tension, TAmerica_LoadFactors::lfACI318_Section_5_3);
  // This and the next assignment come after FillTension, which sets FEta to 41.67 and would
  // overwrite the 62.5.
  tension->FConsiderPhiSteel = true;
  tension->FEta = 62.5;
  auto* shear = aList.AddNew<TSteelFailure_Adhesive_SeismicShear_ACI318_11>();
  shear->FUnitSystem = catalogue::TUnitSystem::usImperial;
  shear->FAlpha_V_seis = 0.75;
  shear->FV_ua = 1170;
  shear->FPhi = 0.65;
  shear->FV_sa = 6000;
  shear->Fgrout = 0.8;
  shear->FLoadFactor = TAmerica_LoadFactors::lfACI318_Appendix_C;
  shear->FEta = 50;
  shear->FNachweisGefuehrt = true;
  shear->FCapacity = 2340;
  auto* leverArm = aList.AddNew<TSteelFailureLeverArmShear_ACI318_11>();
  // Fills the ordinary case first; the lines below then turn it into the one with N_ua = 36 kN
  // above ϕ·N_sa = 30 kN.
  FillLeverArm(*leverArm);
  leverArm->FMs0 = 0.125;
  leverArm->FN_ua = 36;
  leverArm->FMs = 0;
  leverArm->FV_sa = 0;
  leverArm->FCapacity = 0;
  leverArm->FEta = std::numeric_limits<double>::infinity();
  // FillLeverArm does not set this flag, unlike FillTension, and the expected text has true.
  leverArm->FNachweisGefuehrt = true;
}

TEST(SteelProofDocument, WritesTheExactTextAndReadsEachProofBackIntoItsOwnClass) {
  core::TNachweisList list;
  FillSteelDocument(list);
  // The whole text is compared, so the order of the fields counts as well as their values: a field
  // added, renamed or moved in one of these classes fails here. No report may be written
  // beforehand, because the text expects FReportResult to be null.
  EXPECT_EQ(core::CalcDocumentToJson(list), cSteelDocument);

  core::TNachweisList read;
  // Reads the constant and not the text just written, so the reading half is tested on its own
  // even when the comparison above fails.
  ASSERT_TRUE(core::CalcDocumentFromJson(cSteelDocument, read));
  ASSERT_EQ(read.Count(), 3U);
  // The cast yields null if an entry came back as another class or only as its family base; the
  // assertions below then end the test before the pointer is used. The proofs stay owned by the
  // list.
  const auto* tension = dynamic_cast<TSteelFailureSeismicTension_ACI318_14*>(read[0]);
  const auto* shear = dynamic_cast<TSteelFailure_Adhesive_SeismicShear_ACI318_11*>(read[1]);
  const auto* leverArm = dynamic_cast<TSteelFailureLeverArmShear_ACI318_11*>(read[2]);
  ASSERT_NE(tension, nullptr);
  ASSERT_NE(shear, nullptr);
  ASSERT_NE(leverArm, nullptr);
  EXPECT_TRUE(tension->FConsiderPhiSteel);
  EXPECT_EQ(shear->FAlpha_V_seis, 0.75);
  EXPECT_EQ(shear->FLoadFactor, TAmerica_LoadFactors::lfACI318_Appendix_C);
  EXPECT_EQ(leverArm->FCapacityTension, 30);
  // The other two utilisations are 62.5 and 50. The lever-arm value came from null and is read as
  // NaN, for which an ordinary greater-than comparison is false and would leave 62.5 as the
  // maximum; the list has to count it as infinite.
  EXPECT_EQ(read.MaxEta(), std::numeric_limits<double>::infinity());
  // Infinity travels as null, so the text written again is the same.
  EXPECT_EQ(core::CalcDocumentToJson(read), cSteelDocument);
}

}  // namespace
}  // namespace calc_aci318
