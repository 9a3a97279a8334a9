/*
 * Pins the numbers, report lines, copying and stored form of the three site test results: pull-out
 * (Auszug), acceptance (Abnahme) and trial load (Probe). The Calc tests run tables of hand-worked
 * cases, setting public fields, calling Calc and reading the results back from the same object.
 * The report tests call Calc first and UpdateReport second, because the lines print values that
 * Calc has stored, and ExpectLines then compares them field by field. They share a fixture that
 * fixes the global force unit, on which the expected texts depend. The remaining tests cover
 * Assign, cloning and the document text, where a field left out would lose data.
 */
#include "core/calc/baustellen_test_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/calc/calc_document.h"
#include "core/calc/tests/assign_check.h"
#include "foundation/quantity_values.h"
#include "test_support/described_fields.h"
#include "test_support/persistence_round_trip.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using test::ExpectAssignCopiesEveryField;

using catalogue::TWiderstandsermittlungType;
// Short names keep the table rows readable. For the pull-out and trial load results, DIbt2019 is
// the value under which Calc leaves the fields alone.
constexpr auto ETAG029 = TWiderstandsermittlungType::ETAG029;
constexpr auto DIBt = TWiderstandsermittlungType::DIBt;
constexpr auto DIbt2019 = TWiderstandsermittlungType::DIbt2019;

// Each row leaves at zero the load its branch does not read: the rows of 10 and 5 tests give only
// N_Rm, those of 15, 20 and 31 only N_1. A Calc that took the wrong branch would therefore give 0
// instead of the expected resistance.
TEST(TBaustellenTestResultAuszug2016, CalcFollowsTheRulesType) {
  struct Case {
    const char* Name;
    TWiderstandsermittlungType Rules;
    int n;
    double NRm, N1, vN, beta, NRk, VRk;
    // N_Rk1, V_Rk1 and k_s, in the order in which the rows end.
    double NRk1, VRk1, ks;  // expected
  };
  const Case cases[] = {
      // min(0.5 · 20, 12) = 10; VRk 15 not below 12: V_Rk1 = N_Rk1
      {"n 15", ETAG029, 15, 0, 20, 0, 1, 12, 15, 10, 10, 2.33},
      // k_s(10) 2.57: 20 · (1 − 0.257) · 1 = 14.86; V_Rk1 = 15 / 30 · 14.86 = 7.43
      {"n 10", ETAG029, 10, 20, 0, 0.1, 1, 30, 15, 14.86, 7.43, 2.57},
      // DIBt: min(0.7 · 20 · 0.8, 30) = 11.2; V_Rk1 = 10 / 30 · 11.2 = 3.7333…
      {"DIBt n 20", DIBt, 20, 0, 20, 0, 0.8, 30, 10, 11.2, 11.2 / 3, 2.21},
      // DIBt n 5: k_s 3.4, 10 · (1 − 0.34) · 0.5 = 3.3
      {"DIBt n 5", DIBt, 5, 10, 0, 0.1, 0.5, 30, 40, 3.3, 3.3, 3.4},
      // too few tests: N_Rk1 keeps its 7, the shear rule still runs (V_Rk1 = 7)
      {"n 4", ETAG029, 4, 20, 20, 0.1, 1, 30, 40, 7, 7, 3.957},
      {"n 31", ETAG029, 31, 0, 20, 0, 1, 30, 40, 10, 10, 0},          // 31 is not in the k_s table
      {"DIbt2019", DIbt2019, 10, 20, 20, 0.1, 1, 30, 15, 7, -1, -1},  // nothing computed
  };
  for (const Case& c : cases) {
    TBaustellenTestResultAuszug2016 test;
    test.FWiderstandsermittlungType = c.Rules;
    test.FAnzahlTestwerteN = c.n;
    test.FNRm = c.NRm, test.FN1 = c.N1, test.FvN = c.vN, test.Fbeta = c.beta;
    test.FNRk_ETA = c.NRk, test.FVRk_ETA = c.VRk;
    // Seeds that tell "not written" from "computed". The DIbt2019 row expects 7, -1, -1 back
    // untouched, while n 31 expects k_s 0, so a count outside the table overwrites the -1. With n
    // 4 the seeded 7 also feeds the shear rule: V_Rk,ETA 40 is not below N_Rk,ETA 30, so V_Rk1
    // takes the 7 as it is.
    test.FResult_NRk = 7, test.FResult_VRk = -1, test.FksN = -1;
    test.Calc();
    EXPECT_NEAR(test.FResult_NRk, c.NRk1, 1e-12) << c.Name;
    EXPECT_NEAR(test.FResult_VRk, c.VRk1, 1e-12) << c.Name;
    // Compared exactly, as k_s is a table constant and not the outcome of arithmetic; the
    // resistances above need the tolerance for rounding.
    EXPECT_EQ(test.FksN, c.ks) << c.Name;
  }
}

// The number of tests picks the factor on N_u,m: 0.5 for one test and 0.7 for three, while none or
// two skip the derivation of N_pA. The minimum load and the resistances follow in every row,
// working from whichever N_pA then stands in the field.
TEST(TBaustellenTestResultAbnahme2016, CalcLimitsTheProofLoad) {
  struct Case {
    const char* Name;
    int n;
    double Nu_m, beta, NRk;
    double NpA, NpAmin, NRk3, VRk3;  // expected
  };
  // α_Probe 1, N_Ed 4, γ_M 1.5, V_Rk,ETA 10, a prior N_pA of 8.
  const Case cases[] = {
      // L = 30 / 0.5 = 60; N_pA = min(0.5 · 20, 60) = 10; N_pA,min = 6 / 0.5 = 12; N_Rk3 = min(5, 30) = 5
      {"n 1", 1, 20, 0.5, 30, 10, 12, 5, 10.0 / 30.0 * 5},
      // N_pA = min(0.7 · 100, 60) = 60; N_Rk3 = min(30, 30) = 30; V_Rk3 = 10 / 30 · 30
      {"n 3", 3, 100, 0.5, 30, 60, 12, 30, 10},
      // two tests keep N_pA 8, yet N_pA,min and the resistances are computed: N_Rk3 = min(4, 30)
      {"n 2", 2, 100, 0.5, 30, 8, 12, 4, 10.0 / 30.0 * 4},
      {"n 0", 0, 100, 0.5, 30, 8, 12, 4, 10.0 / 30.0 * 4},
      // zero β: no limit (N_pA 10), no minimum (0), and no resistance
      {"beta 0", 1, 20, 0, 30, 10, 0, 0, 0},
      // zero approval resistance: N_Rk3 = min(5, 0) = 0, V_Rk,ETA 10 not below 0: V_Rk3 = 0
      {"NRk 0", 1, 20, 0.5, 0, 0, 12, 0, 0},
  };
  for (const Case& c : cases) {
    TBaustellenTestResultAbnahme2016 test;
    test.FAnzahlTestwerteN = c.n;
    // N_pA is input and output at once. The 8 set here survives only in the rows with two or no
    // tests, where N_Rk3 = 8 · 0.5 = 4 shows that the kept value is the one used.
    test.Falpha_Probe = 1, test.FNEd = 4, test.FgammaM = 1.5, test.FVRk_ETA = 10, test.FNpA = 8;
    test.FNu_m = c.Nu_m, test.Fbeta = c.beta, test.FNRk_ETA = c.NRk;
    test.Calc();
    EXPECT_NEAR(test.FNpA, c.NpA, 1e-12) << c.Name;
    EXPECT_NEAR(test.FNpAmin, c.NpAmin, 1e-12) << c.Name;
    EXPECT_NEAR(test.FResult_NRk, c.NRk3, 1e-12) << c.Name;
    EXPECT_NEAR(test.FResult_VRk, c.VRk3, 1e-12) << c.Name;
  }
}

// The two rule sets differ in what they do with N_p: ETAG029 leaves the field alone and works from
// the test load, whereas DIBt replaces it with the limited test load and derives N_Rk2 from that.
TEST(TBaustellenTestResultProbe2016, CalcFollowsTheRulesType) {
  struct Case {
    const char* Name;
    TWiderstandsermittlungType Rules;
    double NppTest, beta, NRk, VRk;
    double Nppmin, Npp, NRk2, VRk2;  // expected
  };
  // N_Ed 4, γ_M 1.5 (N_Ed γ_M = 6), a prior N_p of 3.
  const Case cases[] = {
      // 0.8 · 6 / 0.5 = 9.6; min(1.25 · 20 · 0.5, 30) = 12.5; N_p unchanged; V 15 / 30 · 12.5
      {"ETAG029", ETAG029, 20, 0.5, 30, 15, 9.6, 3, 12.5, 6.25},
      // 6 / 0.5 = 12; N_p = min(20, 30 / 0.5) = 20; N_Rk2 = 20 · 0.5 = 10; V 40 not below 30: 10
      {"DIBt", DIBt, 20, 0.5, 30, 40, 12, 20, 10, 10},
      {"DIBt limited", DIBt, 100, 0.5, 30, 40, 12, 60, 30, 30},  // N_p = min(100, 60)
      {"DIBt beta 0", DIBt, 20, 0, 30, 40, 0, 20, 0, 0},         // no limit, no minimum, no resistance
      // zero approval resistance with a negative shear value: no ratio -1 / 0, V_Rk2 = N_Rk2 = min(12.5, 0)
      {"NRk 0", ETAG029, 20, 0.5, 0, -1, 9.6, 3, 0, 0},
      {"DIbt2019", DIbt2019, 20, 0.5, 30, 15, 0, 3, 0, 0},  // nothing computed
  };
  for (const Case& c : cases) {
    TBaustellenTestResultProbe2016 test;
    test.FWiderstandsermittlungType = c.Rules;
    // The 3 differs from every N_p that DIBt computes (20 or 60), so a row expecting 3 proves that
    // the field was not touched.
    test.FNEd = 4, test.FgammaM = 1.5, test.FNpp = 3;
    test.FNppTest = c.NppTest, test.Fbeta = c.beta, test.FNRk_ETA = c.NRk, test.FVRk_ETA = c.VRk;
    test.Calc();
    EXPECT_NEAR(test.FNppmin, c.Nppmin, 1e-12) << c.Name;
    EXPECT_NEAR(test.FNpp, c.Npp, 1e-12) << c.Name;
    EXPECT_NEAR(test.FResult_NRk, c.NRk2, 1e-12) << c.Name;
    EXPECT_NEAR(test.FResult_VRk, c.VRk2, 1e-12) << c.Name;
  }
}

// A report line as plain values, so that an expected report can be written as a table. The rows
// are filled by position, so the order of these fields must stay in step with them.
struct TLine {
  std::string Zeichen, Operator, Formel, Ergebnis;
  TLineType Typ;
  std::string Zusatz;
};

// Compares a whole report in order, printing the index of a line that differs, counted from 0. The
// ASSERT macros return from this function only, so the calling test carries on after a failure
// here.
void ExpectLines(const TCustomBaustellenTestResult& aTest, const std::vector<TLine>& aExpected) {
  // An empty expectation still demands a list object: no lines and no list are different outcomes.
  ASSERT_NE(aTest.ReportResult(), nullptr);
  const TProofReportResult& lines = *aTest.ReportResult();
  // Must be fatal, because the loop below indexes the report by the expected length and would run
  // past the end of a shorter one.
  ASSERT_EQ(lines.Count(), aExpected.size());
  for (std::size_t i = 0; i < aExpected.size(); ++i) {
    const TLine& e = aExpected[i];
    EXPECT_EQ(lines[i]->FZeichen, e.Zeichen) << i;
    EXPECT_EQ(lines[i]->FVergleichsOperator, e.Operator) << i;
    EXPECT_EQ(lines[i]->FFormel, e.Formel) << i;
    EXPECT_EQ(lines[i]->FErgebnis, e.Ergebnis) << i;
    EXPECT_EQ(lines[i]->FZeilenTyp, e.Typ) << i;
    EXPECT_EQ(lines[i]->FZeilenZusatz, e.Zusatz) << i;
  }
}

// Fixture for tests that compare formatted forces. The unit and its decimal places are static
// settings shared by the whole process, and texts such as "20.00 kN" hold only with kN and two
// places.
class TSiteTestReport : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::TForceValue::SetGlobalUnit(foundation::TForceUnit::fu_kN);
    foundation::TForceValue::SetDecimalPlaces(foundation::TForceUnit::fu_kN, 2);
  }
  // As a member it is constructed before SetUp runs and destroyed after the test body, so its
  // lifetime spans the change to the global unit.
  test_support::UnitStateGuard FGuard;
};

// The rules type is not set, so the ETAG029 lines also pin the default. Worked values: 20 · (1 −
// 2.57 · 0.1) · 1 = 14.86 and 14.86 · 15 / 30 = 7.43.
TEST_F(TSiteTestReport, PullOutTestByEtag029) {
  TBaustellenTestResultAuszug2016 test;
  test.FAnzahlTestwerteN = 10;
  test.FNRm = 20, test.FvN = 0.1, test.Fbeta = 1, test.FNRk_ETA = 30, test.FVRk_ETA = 15;
  test.Calc();
  test.UpdateReport();
  using enum TLineType;
  // A formula line comes first, then the values it uses, then its result. Here the results stand
  // in the Ergebnis column, with Formel empty.
  ExpectLines(test, {
                        {"N_Rk1", "=", "N_Rm * (1 - k_s * v) * β ≤ N_Rk,ETA", "", ltETAG029B, "(B.3.1)"},
                        {"N_Rm", "=", "20.00 kN", "", ltInput, ""},
                        {"k_s", "=", "2.57", "", ltETAG029B, ""},
                        {"v", "=", "0.10", "", ltInput, ""},
                        {"β", "=", "1.00", "", ltApproval, ""},
                        {"N_Rk,ETA", "=", "30.00 kN", "", ltApproval, ""},
                        {"N_Rk1", "=", "", "14.86 kN", ltGeneral, ""},
                        {"V_Rk1", "=", "N_Rk1 * (V_Rk,ETA / N_Rk,ETA) ≤ V_Rk,c", "", ltETAG029B, ""},
                        {"V_Rk,ETA", "=", "15.00 kN", "", ltApproval, ""},
                        {"V_Rk1", "=", "", "7.43 kN", ltGeneral, ""},
                    });
  // A later report starts afresh; DIbt2019 writes nothing.
  test.FWiderstandsermittlungType = DIbt2019;
  // Runs without a new Calc, as only the lines matter: the ten from before must be gone, while the
  // list itself stays.
  test.UpdateReport();
  ExpectLines(test, {});
}

TEST_F(TSiteTestReport, TrialLoadTestByEtag029) {
  TBaustellenTestResultProbe2016 test;
  test.FNEd = 4, test.FgammaM = 1.5, test.FNpp = 3;
  test.FNppTest = 20, test.Fbeta = 0.5, test.FNRk_ETA = 30, test.FVRk_ETA = 40;
  test.Calc();  // N_pp,min 9.6, N_Rk2 12.5, V_Rk2 12.5
  test.UpdateReport();
  using enum TLineType;
  // The report separates its sections with lines of empty text, which count towards the number of
  // lines.
  const TLine blank{"", "", "", "", ltGeneral, ""};
  // Texts are compared exactly, so the trailing blank of "N_p " in the second row matters. The
  // later N_p row prints the stored 3, which ETAG029 does not overwrite, while the comparison row
  // sets the test load of 20 against the minimum of 9.6.
  ExpectLines(test, {
                        {"N_Rk2", "=", "1/0.8 * N_p * β ≤ N_Rk,ETA", "", ltETAG029B, "(B.3.3)"},
                        {"N_p ", "=", "Min(N_pP,test, N_Rk,ETA / β)", "", ltETAG029B, "(B.3.2)"},
                        {"N_pP,test", "=", "20.00 kN", "", ltInput, ""},
                        {"N_Rk,ETA", "=", "30.00 kN", "", ltApproval, ""},
                        {"β", "=", "0.50", "", ltApproval, ""},
                        {"N_p", "=", "3.00 kN", "", ltInput, ""},
                        blank,
                        {"N_p", "≥", "0.8 * N_Sd * γ_M * 1/β", "", ltETAG029B, "(B.3.2)"},
                        {"N_Ed", "=", "4.00 kN", "", ltInput, ""},
                        {"γ_M", "=", "1.50", "", ltApproval, ""},
                        {"20.00 kN", "≥", "9.60 kN", "", ltApproval, ""},
                        blank,
                        {"N_Rk2", "=", "12.50 kN", "", ltETAG029B, ""},
                        {"V_Rk2", "=", "N_Rk2 ≤ V_Rk,c", "", ltETAG029B, ""},
                        {"V_Rk2", "=", "12.50 kN", "", ltETAG029B, ""},
                    });
}

// With two tests Calc keeps N_pA, so the report starts at the approval values and gives the 8 as
// it stands, with no formula for it.
TEST_F(TSiteTestReport, AcceptanceTestWithTwoTestsHasNoProofLoadDerivation) {
  TBaustellenTestResultAbnahme2016 test;
  test.FAnzahlTestwerteN = 2;
  test.FNpA = 8, test.Fbeta = 0.5, test.FNRk_ETA = 30, test.FVRk_ETA = 10, test.FNEd = 4, test.FgammaM = 1.5;
  test.Calc();  // N_pA,min 12, N_Rk3 4, V_Rk3 4/3
  test.UpdateReport();
  using enum TLineType;
  const TLine blank{"", "", "", "", ltGeneral, ""};
  ExpectLines(test, {
                        {"N_Rk,ETA", "=", "30.00 kN", "", ltApproval, ""},
                        {"β", "=", "0.50", "", ltApproval, ""},
                        {"N_pA", "=", "8.00 kN", "", ltDIBt, ""},
                        blank,
                        {"N_pA", "≥", "N_Ed * γ_M * 1/β", "", ltDIBt, "(6b)"},
                        {"N_Ed", "=", "4.00 kN", "", ltInput, ""},
                        {"γ_M", "=", "1.50", "", ltApproval, ""},
                        {"8.00 kN", "≥", "12.00 kN", "", ltApproval, ""},
                        blank,
                        {"N_Rk3", "=", "N_pA * β ≤ N_Rk,ETA", "", ltDIBt, "(7)"},
                        {"N_Rk3", "=", "4.00 kN", "", ltDIBt, ""},
                        {"V_Rk3", "=", "N_Rk3 * (V_Rk,ETA / N_Rk,ETA)", "", ltDIBt, "(10)"},
                        {"V_Rk,ETA", "=", "10.00 kN", "", ltApproval, ""},
                        {"V_Rk3", "=", "1.33 kN", "", ltDIBt, ""},
                    });
}

// Covers three sources for Assign: the same class, null and a sibling class. Report lines belong
// to the object that wrote them and must not travel with the values.
TEST(TCustomBaustellenTestResult, AssignCopiesValuesButNeverReportLines) {
  TBaustellenTestResultAuszug2016 source;
  source.FWiderstandsermittlungType = DIBt;
  source.Fbeta = 0.8, source.FNRk_ETA = 30, source.FResult_VRk = 5, source.FN1 = 20,
  source.FAnzahlTestwerteN = 15;
  // Gives N_Rk1 = min(0.7 · 20 · 0.8, 30) = 11.2, so the comparison of the results below is not
  // one of two zeros.
  source.Calc();
  source.UpdateReport();

  TBaustellenTestResultAuszug2016 target;
  // Gives the target a list of its own before Assign, so that the pointer taken next can show
  // whether that list was replaced.
  target.UpdateReport();
  const TProofReportResult* ownLines = target.ReportResult();
  target.Assign(&source);
  EXPECT_EQ(target.FWiderstandsermittlungType, DIBt);
  EXPECT_EQ(target.FN1, 20);
  EXPECT_EQ(target.FAnzahlTestwerteN, 15);
  EXPECT_EQ(target.FResult_NRk, source.FResult_NRk);
  EXPECT_EQ(target.ReportResult(), ownLines);
  EXPECT_EQ(target.ReportResult()->Count(), 4u);  // its own four lines of n = 0, not the source's eight
  target.Assign(nullptr);                         // nothing
  // Still the value from the previous Assign: a null source neither resets nor changes anything.
  EXPECT_EQ(target.Fbeta, 0.8);

  TBaustellenTestResultProbe2016 other;  // another kind takes the common values only
  // A field the pull-out result does not have; it must survive an Assign that can fill only the
  // shared base values.
  other.FNEd = 9;
  other.Assign(&source);
  EXPECT_EQ(other.FNRk_ETA, 30);
  EXPECT_EQ(other.FNEd, 9);
  // The source has a list and this object never wrote one, so Assign must not create or share one
  // either.
  EXPECT_EQ(other.ReportResult(), nullptr);

  const auto clone = CloneBaustellenTestResult(&other);
  // Proves that the clone keeps its concrete class. It has to be fatal and come first, since the
  // static_cast below is undefined for an object of another class.
  ASSERT_NE(dynamic_cast<TBaustellenTestResultProbe2016*>(clone.get()), nullptr);
  EXPECT_EQ(static_cast<TBaustellenTestResultProbe2016&>(*clone).FNEd, 9);
  EXPECT_EQ(CloneBaustellenTestResult(nullptr), nullptr);
}

// The anchor result's "FBaustellenTestResult": the class's own fields before the common ones, no "@Type".
const std::string cPullOutTest =
    R"({"FNRm":20,"FN1":0,"FvN":0.1,"FAnzahlTestwerteN":10,"FksN":2.57,)"
    R"("FWiderstandsermittlungType":"DIBt","Fbeta":1,"FNRk_ETA":30,"FVRk_ETA":15,)"
    R"("FResult_NRk":14.86,"FResult_VRk":7.43,"FReportResult":null})";

// Fixes the exact text, including key order and the enum written by name, so a renamed or
// reordered field shows here. The values are set by hand without Calc, which keeps the text
// independent of the formulas.
TEST(TBaustellenTestResultAuszug2016, WritesTheDocumentFormAndReadsItBack) {
  TBaustellenTestResultAuszug2016 test;
  test.FWiderstandsermittlungType = DIBt;
  test.FNRm = 20, test.FvN = 0.1, test.FAnzahlTestwerteN = 10, test.FksN = 2.57;
  test.Fbeta = 1, test.FNRk_ETA = 30, test.FVRk_ETA = 15, test.FResult_NRk = 14.86, test.FResult_VRk = 7.43;
  EXPECT_EQ(CalcDocumentToJson(test), cPullOutTest);
  TBaustellenTestResultAuszug2016 read;
  ASSERT_TRUE(CalcDocumentFromJson(cPullOutTest, read));
  // Writing the object again checks the whole read at once: a value dropped while reading would
  // come out as its default, for example ETAG029 in place of DIBt.
  EXPECT_EQ(CalcDocumentToJson(read), cPullOutTest);
}

// Guards against a field that is added to a class and its description but forgotten in Assign.
// Each concrete class needs its own line, because each adds fields to the common ones.
TEST(TCustomBaustellenTestResult, AssignCopiesEveryDescribedValue) {
  ExpectAssignCopiesEveryField<TBaustellenTestResultAuszug2016>();
  ExpectAssignCopiesEveryField<TBaustellenTestResultAbnahme2016>();
  ExpectAssignCopiesEveryField<TBaustellenTestResultProbe2016>();
}

// Extends the round trip to the acceptance and trial load results, for which no literal document
// text is pinned above. A further kind of result needs a line here as well as in the Assign test.
TEST(TCustomBaustellenTestResult, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TBaustellenTestResultAuszug2016>();
  test_support::ExpectEveryFieldRoundTrips<TBaustellenTestResultAbnahme2016>();
  test_support::ExpectEveryFieldRoundTrips<TBaustellenTestResultProbe2016>();
}

}  // namespace
}  // namespace core
