// Concrete breakout and pull-out proofs: the classes by name with their kinds and defaults, the report
// lines of each edition, single and group, ordinary and seismic (golden text from the hand calculations
// in the comments), copying and the document.
#include "calc_aci318/proofs/breakout_pullout_proofs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "calc_aci318/proofs/tests/report_lines_check.h"
#include "test_support/persistence_round_trip.h"

namespace calc_aci318 {
namespace {

using catalogue::TAmerica_LoadFactors;
using catalogue::TLoadType;
using core::TLineType;
using test::ExpectLines;
using test::TLine;

using test::cEd11;
using test::cEd14;
using test::Qualified;

// Kinds as ordinals of TNachweisKind, from the class table of the module.
struct TClassRow {
  // Class name without its prefix; Qualified() turns it into the registered name. The ending also
  // matters, because the test below takes "_08" as the sign of an edition without report lines.
  const char* Name;
  // Held as a plain number so that it pins the position in the enumeration. An enumerator inserted
  // in front would shift the later ones, which a comparison by name would not notice.
  int Kind;
  // Gives the load type expected after creation: ltSeismic if true, otherwise ltNormal.
  bool Seismic;
  const char* ShortName;
};
// Two families in three editions, ordinary and seismic, make the twelve rows. The family bases are
// not among them; they are added by name in the test that reads classes back.
const TClassRow cClasses[] = {
    {"TConcreteBreakoutTension_ACI318_08", 258, false, "β_N,c"},
    {"TConcreteBreakoutTension_ACI318_11", 259, false, "β_N,c"},
    {"TConcreteBreakoutTension_ACI318_14", 260, false, "β_N,c"},
    {"TConcreteBreakoutSeismicTension_ACI318_08", 262, true, "β_N,c"},
    {"TConcreteBreakoutSeismicTension_ACI318_11", 263, true, "β_N,c"},
    {"TConcreteBreakoutSeismicTension_ACI318_14", 264, true, "β_N,c"},
    {"TPulloutFailureTension_ACI318_08", 266, false, "β_N,p"},
    {"TPulloutFailureTension_ACI318_11", 267, false, "β_N,p"},
    {"TPulloutFailureTension_ACI318_14", 268, false, "β_N,p"},
    {"TPulloutFailure_Seismic_ACI318_08", 270, true, "β_N,p"},
    {"TPulloutFailure_Seismic_ACI318_11", 271, true, "β_N,p"},
    {"TPulloutFailure_Seismic_ACI318_14", 272, true, "β_N,p"},
};

TEST(BreakoutPulloutProofClasses, AreCreatedByNameWithTheirKindLoadTypeAndSymbol) {
  for (const TClassRow& row : cClasses) {
    // Adds the class name to a failure message; without it, the row that failed could not be told
    // from the loop.
    SCOPED_TRACE(row.Name);
    // The proof is owned by the loop body and destroyed before the next row. The checks below go
    // through the base class, as the static type does not reveal which class was created.
    const std::unique_ptr<core::TCustomNachweis> proof = core::CreateNachweis(Qualified(row.Name));
    EXPECT_EQ(persistence::InstanceOf(*proof).Class->QualifiedName(), Qualified(row.Name));
    EXPECT_EQ(static_cast<int>(proof->FNachweisKind), row.Kind);
    EXPECT_EQ(proof->FLoadType, row.Seismic ? TLoadType::ltSeismic : TLoadType::ltNormal);
    EXPECT_EQ(proof->FNachweisType, core::TNachweisType::nwtTension);
    EXPECT_EQ(proof->FFailureKind, core::TFailureKind::fkNone);
    EXPECT_EQ(proof->ShortName(), row.ShortName);
    // Compares two truth values, so it holds in both directions: an edition 08 class must write no
    // lines, and a class of another edition must write some.
    EXPECT_EQ(test::LineCountAfterTwoReports(*proof) == 0, std::string(row.Name).ends_with("_08"));
  }
}

TEST(BreakoutPulloutProofClasses, ReadBackFromAProofListAsThemselvesWithTheirFamilyBases) {
  // The four family bases have no row in the table, but they are registered too and must come back
  // as themselves. With the rows added below, 16 names are checked.
  std::vector<std::string> names = {
      Qualified("TConcreteBreakout_ACI318"), Qualified("TConcreteBreakout_Seismic_ACI318"),
      Qualified("TPulloutFailure_ACI318"), Qualified("TPulloutFailure_Seismic_ACI318")};
  for (const TClassRow& row : cClasses) names.push_back(Qualified(row.Name));
  test::ExpectClassesReadBackAsThemselves(names);
}

// Fresh objects are checked without any calculation. The load-factor default matters for the
// reports: a proof of edition 11 that leaves it alone labels ϕ with D.4.3.
TEST(BreakoutPulloutProofClasses, StartAtTheirDefaults) {
  const TConcreteBreakoutTension_ACI318_11 breakout;
  EXPECT_EQ(breakout.FLoadFactor, TAmerica_LoadFactors::lfACI318_Section_9_2);
  EXPECT_EQ(breakout.Fn, 0);
  EXPECT_EQ(breakout.FMassgebendeDuebel, "");
  // The seismic factor starts at 0 and not at a neutral 1, so a proof has to be given its factor
  // before the value in its ϕ_seis line means anything.
  EXPECT_EQ(TConcreteBreakoutSeismicTension_ACI318_14().FPhi_Seismic, 0);
  const TPulloutFailure_Seismic_ACI318_11 pullout;
  EXPECT_EQ(pullout.FPsiCp, 1.0);  // the only field not zero after creation
  EXPECT_EQ(pullout.FPhi_Seismic, 0);
  EXPECT_EQ(pullout.FLoadFactor, TAmerica_LoadFactors::lfACI318_Section_9_2);
}

TEST(BreakoutPulloutProofClasses, PersistAndCopyEveryField) {
  // The classes are spread over editions and not listed in full: both families appear, ordinary
  // and seismic, once for the document and once for copying, and the two groups use different
  // editions of the same family.
  test_support::ExpectEveryFieldRoundTrips<TConcreteBreakoutTension_ACI318_11>();
  test_support::ExpectEveryFieldRoundTrips<TConcreteBreakoutSeismicTension_ACI318_14>();
  test_support::ExpectEveryFieldRoundTrips<TPulloutFailureTension_ACI318_08>();
  test_support::ExpectEveryFieldRoundTrips<TPulloutFailure_Seismic_ACI318_11>();
  // Copying is checked apart from the document because a field may be carried by one and missed by
  // the other.
  test::ExpectCloneCopiesEveryField<TConcreteBreakoutTension_ACI318_14>();
  test::ExpectCloneCopiesEveryField<TConcreteBreakoutSeismicTension_ACI318_11>();
  test::ExpectCloneCopiesEveryField<TPulloutFailureTension_ACI318_11>();
  test::ExpectCloneCopiesEveryField<TPulloutFailure_Seismic_ACI318_14>();
}

// ---- Breakout report --------------------------------------------------------------------------------

// Single post-installed anchor, metric, uncracked: k_c = 7, λ_a = 1, f_c' = 25 N/mm², h_ef = 100 mm:
// N_b = 7 · 1 · √25 · 100^1.5 = 35 000 N = 35 kN. c_a,min = 100 mm < 1.5 · h_ef = 150 mm:
// ψ_ed,N = 0.7 + 0.3 · 100 / 150 = 0.90; A_Nc0 = 9 · 100² = 90 000 mm²; A_Nc = (100 + 150) · 300 =
// 75 000 mm²; ψ_c,N = 1.4; c_ac = 2.5 · h_ef = 250 mm > 100 mm: ψ_cp,N = 150 / 250 = 0.60.
// N_cb = 75 000 / 90 000 · 0.9 · 1.4 · 0.6 · 35 = 22.05 kN; ϕ = 0.65: ϕ·N_cb = 14.3325 kN;
// N_ua = 10 kN: 10 / 14.3325 = 0.698 -> "0.70".
template <class C>
void FillSingleMetric(C& aProof) {
  // Forces are in kN, lengths in mm and stresses in N/mm². The report prints what is stored, so
  // the values must already agree with one another.
  aProof.FN_ua = 10;
  aProof.FPhi = 0.65;
  aProof.FMassgebendeDuebel = "1";
  aProof.Fk_c = 7;
  aProof.Ff_c = 25;
  aProof.Fh_ef_ = 100;
  // The hand calculation gives 35 000 N; the field takes it in kN.
  aProof.FN_b = 35;
  aProof.FA_Nc = 75000;
  aProof.FLambda = 1;
  aProof.FA_Nc0 = 90000;
  aProof.Fpsi_edN = 0.9;
  aProof.Fpsi_cN = 1.4;
  aProof.Fpsi_cpN = 0.6;
  aProof.FN_cb = 22.05;
  // Set although one anchor has no line for it. The same filler serves the groups below, whose
  // additional ψ_ec,N row reads this field.
  aProof.Fpsi_ecN = 1;
  // A test that wants a group must overwrite this after the call.
  aProof.Fn = 1;
  // 100 is below 1.5 · 100 = 150 and below Fcac = 250, so both edge factors are written as
  // reduced, with two decimals and the second of their equations.
  aProof.Fcamin = 100;
  aProof.Fcac = 250;
  // Kept as a product so that no rounding enters: 0.65 · 22.05 = 14.3325, printed as "14.33".
  aProof.FCapacity = 0.65 * 22.05;
  // A percentage: 100 · 10 / 14.3325 = 69.77, which the report writes as "0.70".
  aProof.FEta = 100 * 10 / (0.65 * 22.05);
}

TEST(ConcreteBreakoutReport, WritesASingleAnchorOfEdition11) {
  test::MetricDisplayUnits units;
  TConcreteBreakoutTension_ACI318_11 proof;
  // FLoadFactor is left at its default, the set of section 9.2, and that is where the clause D.4.3
  // of the ϕ row comes from.
  FillSingleMetric(proof);
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // N_b and N_cb appear twice: first with their equation and clause, later with the value as a
  // general line. The factors and inputs of an equation follow it before its value is given.
  ExpectLines(proof, {{"β_{N,cb}", "N_{ua} / (ϕ * N_{cb})", "", TLineType::ltAuslastung, ""},
                      {"N_{ua}", "", "10.00 kN", TLineType::ltBemessungswert, ""},
                      {"ϕ", "0.65", "", cEd11, "D.4.3"},
                      {"N_{cb}", "{A_{Nc} / A_{Nc0}} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "", cEd11,
                       "D.5.2.1 (D-3)"},
                      {"A_{Nc}", "75000 mm²", "", cEd11, "D.5.2.1"},
                      {"A_{Nc0}", "90000 mm²", "", cEd11, "D.5.2.1 (D-5)"},
                      {"ψ_{ed,N}", "0.90", "", cEd11, "D.5.2.5 (D-10)"},
                      {"ψ_{c,N}", "1.40", "", cEd11, "D.5.2.6"},
                      {"ψ_{cp,N}", "0.60", "", cEd11, "D.5.2.7 (D-12)"},
                      {"N_b", "k_c * λ_a * √(f_c^') * h_{ef}^{1.5}", "", cEd11, "D.5.2.2 (D-6)"},
                      {"k_c", "7.00", "", cEd11, "D.5.2.2"},
                      {"λ_a", "1.00", "", cEd11, "D.3.6"},
                      {"f_c'", "25.00 N/mm²", "", TLineType::ltInput, ""},
                      {"h_{ef}", "100.0 mm", "", TLineType::ltGeneral, ""},
                      {"N_b", "35.00 kN", "", TLineType::ltGeneral, ""},
                      {"N_{cb}", "22.05 kN", "", TLineType::ltGeneral, ""},
                      {"ϕ * N_{cb}", "", "14.33 kN", cEd11, "D.5.2"},
                      {"β_{N,cb}", "", "0.70", TLineType::ltFinalResult, ""}});
}

// Seismic group of two anchors, imperial, cracked: k_c = 17, f_c' = 4000 psi, h_ef = 4 in:
// N_b = 17 · √4000 · 4^1.5 = 8601.4 lbf; s = 6 in, c_a,min = 6 in = 1.5 · h_ef (ψ_ed,N = 1.0, equation a)
// and = c_ac (ψ_cp,N = 1.0, equation a); A_Nc = (6 + 6 + 6) · (6 + 6) = 216 in², A_Nc0 = 9 · 4² = 144 in²;
// e'_N = 1 in: ψ_ec,N = 1 / (1 + 2 · 1 / (3 · 4)) = 0.857. N_cbg = 216 / 144 · 0.857 · 8601.4 = 11 059 lbf;
// ϕ · ϕ_seis = 0.65 · 0.75: 5391 lbf; N_ua,g = 4000 lbf: 4000 / 5391.4 = 0.742 -> "0.74".
template <class C>
void FillSeismicGroupImperial(C& aProof) {
  // The 8 is h_ef^1.5 = 4^1.5; 17 · 63.246 · 8 = 8601.4 lbf.
  const double nb = 17 * std::sqrt(4000.0) * 8;
  // The literals 216.0 and 6.0 force floating-point division; with integers, 216 / 144 would be 1
  // and 6 / 7 would be 0. The result is 1.5 · 0.857 · 8601.4 = 11 059 lbf.
  const double ncbg = 216.0 / 144 * (6.0 / 7) * nb;
  // The numbers below are in inches, psi and lbf, and a new proof starts as metric.
  aProof.FUnitSystem = catalogue::TUnitSystem::usImperial;
  aProof.FN_ua = 4000;
  aProof.FPhi = 0.65;
  aProof.FPhi_Seismic = 0.75;
  aProof.FMassgebendeDuebel = "1, 2";
  aProof.Fk_c = 17;
  aProof.Ff_c = 4000;
  aProof.Fh_ef_ = 4;
  aProof.FN_b = nb;
  aProof.FA_Nc = 216;
  aProof.FLambda = 1;
  aProof.FA_Nc0 = 144;
  aProof.Fpsi_edN = 1;
  aProof.Fpsi_cN = 1;
  aProof.Fpsi_cpN = 1;
  aProof.FN_cb = ncbg;
  aProof.Fpsi_ecN = 6.0 / 7;
  // More than one anchor, so the report uses the group symbols and adds the ψ_ec,N row.
  aProof.Fn = 2;
  // 6 in equals 1.5 · h_ef as well as Fcac below. Both factors are therefore tested exactly at
  // their limits, where the unreduced equation applies.
  aProof.Fcamin = 6;
  aProof.Fcac = 6;
  // Edition 14 is expected to write 17.3.3 for ϕ whatever this set is; in edition 11 the set of
  // section 5.3 has no clause.
  aProof.FLoadFactor = TAmerica_LoadFactors::lfACI318_Section_5_3;
  aProof.FCapacity = 0.65 * 0.75 * ncbg;
  // Reads FCapacity, so it has to come after the line that sets it: 100 · 4000 / 5391.4 = 74.19
  // percent, printed as "0.74".
  aProof.FEta = 100 * 4000 / aProof.FCapacity;
}

TEST(ConcreteBreakoutReport, WritesASeismicGroupOfEdition14WithTheEccentricityFactor) {
  test::ImperialDisplayUnits units;
  TConcreteBreakoutSeismicTension_ACI318_14 proof;
  FillSeismicGroupImperial(proof);
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // 20 rows: the 18 of an ordinary single anchor, one for ϕ_seis and one for ψ_ec,N. The value 6 /
  // 7 = 0.857 is printed as "0.86".
  ExpectLines(proof, {{"β_{N,cbg}", "N_{ua,g} / (ϕ * ϕ_{seis} * N_{cb,g})", "", TLineType::ltAuslastung, ""},
                      {"N_{ua,g}", "", "4000 lbf", TLineType::ltBemessungswert, ""},
                      {"ϕ", "0.65", "", cEd14, "17.3.3"},
                      {"ϕ_{seis}", "0.75", "", cEd14, "17.2.3.4.4"},
                      {"N_{cb,g}", "{A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "",
                       cEd14, "17.4.2.1 (17.4.2.1b)"},
                      {"A_{Nc}", "216.00 in²", "", cEd14, "17.4.2.1"},
                      {"A_{Nc0}", "144.00 in²", "", cEd14, "17.4.2.1 (17.4.2.1c)"},
                      {"ψ_{ec,N}", "0.86", "", cEd14, "17.4.2.4 (17.4.2.4)"},
                      {"ψ_{ed,N}", "1.0", "", cEd14, "17.4.2.5 (17.4.2.5a)"},
                      {"ψ_{c,N}", "1.00", "", cEd14, "17.4.2.6"},
                      {"ψ_{cp,N}", "1.0", "", cEd14, "17.4.2.7 (17.4.2.7a)"},
                      {"N_b", "k_c * λ_a * √(f_c^') * h_{ef}^{1.5}", "", cEd14, "17.4.2.2 (17.4.2.2a)"},
                      {"k_c", "17.00", "", cEd14, "17.4.2.2"},
                      {"λ_a", "1.00", "", cEd14, "17.2.6"},
                      {"f_c'", "4000 psi", "", TLineType::ltInput, ""},
                      {"h_{ef}", "4.00 in", "", TLineType::ltGeneral, ""},
                      {"N_b", "8601 lbf", "", TLineType::ltGeneral, ""},
                      {"N_{cbg}", "11059 lbf", "", TLineType::ltGeneral, ""},
                      {"ϕ * ϕ_{seis} * N_{cbg}", "", "5391 lbf", cEd14, "17.4.2"},
                      {"β_{N,cb}", "", "0.74", TLineType::ltFinalResult, ""}});
}

// The lines that differ between single and group, ordinary and seismic, edition 11 and 14; the numbers
// are those of the metric single anchor above.
TEST(ConcreteBreakoutReport, NamesSingleAndGroupOrdinaryAndSeismicInEachEdition) {
  test::MetricDisplayUnits units;
  struct TCase {
    // Held through the family base, so one loop can fill and report four different classes.
    std::unique_ptr<TConcreteBreakout_ACI318> Proof;
    // Overrides the number of anchors that the filler sets; 0, 1 and 3 are covered.
    std::uint8_t n;
    std::vector<TLine> Expected;  // lines 1, 2, 4 and the last two; the seismic factor is checked apart
  };
  TCase cases[4];
  // Ordinary, one anchor, edition 14.
  cases[0] = {std::make_unique<TConcreteBreakoutTension_ACI318_14>(),
              1,
              {{"β_{N,cb}", "N_{ua} / (ϕ * N_{cb})", "", TLineType::ltAuslastung, ""},
               {"N_{ua}", "", "10.00 kN", TLineType::ltBemessungswert, ""},
               {"N_{cb}", "{A_{Nc} / A_{Nc0}} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "", cEd14,
                "17.4.2.1 (17.4.2.1a)"},
               {"ϕ * N_{cb}", "", "14.33 kN", cEd14, "17.4.2"},
               {"β_{N,cb}", "", "0.70", TLineType::ltFinalResult, ""}}};
  // Ordinary group of three, edition 11. The numbers are still those of one anchor, since just the
  // wording and the labels are under test.
  cases[1] = {std::make_unique<TConcreteBreakoutTension_ACI318_11>(),
              3,
              {{"β_{N,cbg}", "N_{ua,g} / (ϕ * N_{cb,g})", "", TLineType::ltAuslastung, ""},
               {"N_{ua,g}", "", "10.00 kN", TLineType::ltBemessungswert, ""},
               {"N_{cb,g}", "{A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "", cEd11,
                "D.5.2.1 (D-4)"},
               {"ϕ * N_{cbg}", "", "14.33 kN", cEd11, "D.5.2"},
               {"β_{N,cb}", "", "0.70", TLineType::ltFinalResult, ""}}};
  // Seismic, one anchor, edition 11. The filler does not set FPhi_Seismic, yet 14.33 kN is
  // expected: the report prints the stored capacity and does not multiply by the seismic factor
  // again.
  cases[2] = {
      std::make_unique<TConcreteBreakoutSeismicTension_ACI318_11>(),
      1,
      {{"β_{N,cb}", "N_{ua} / (ϕ * ϕ_{seis} * N_{cb})", "", TLineType::ltAuslastung, ""},
       {"N_{ua}", "", "10.00 kN", TLineType::ltBemessungswert, ""},
       {"N_{cb}", "{A_{Nc} / A_{Nc0}} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "", cEd11, "D.5.2.1 (D-3)"},
       {"ϕ * ϕ_{seis} * N_{cb}", "", "14.33 kN", cEd11, "D.5.2"},
       {"β_{N,cb}", "", "0.70", TLineType::ltFinalResult, ""}}};
  // Zero anchors is the odd case: the symbols and the formula are those of a group, but there is
  // no row for ψ_ec,N, as that one needs more than one anchor.
  cases[3] = {std::make_unique<TConcreteBreakoutSeismicTension_ACI318_14>(),
              0,
              {{"β_{N,cbg}", "N_{ua,g} / (ϕ * ϕ_{seis} * N_{cb,g})", "", TLineType::ltAuslastung, ""},
               {"N_{ua,g}", "", "10.00 kN", TLineType::ltBemessungswert, ""},
               {"N_{cb,g}", "{A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "", cEd14,
                "17.4.2.1 (17.4.2.1b)"},
               {"ϕ * ϕ_{seis} * N_{cbg}", "", "14.33 kN", cEd14, "17.4.2"},
               {"β_{N,cb}", "", "0.70", TLineType::ltFinalResult, ""}}};
  // By reference, because the unique_ptr in the case makes it impossible to copy.
  for (TCase& c : cases) {
    SCOPED_TRACE(persistence::InstanceOf(*c.Proof).Class->QualifiedName());
    // The filler sets Fn to 1, so the number of the case must be assigned after it.
    FillSingleMetric(*c.Proof);
    c.Proof->Fn = c.n;
    c.Proof->UpdateReport(core::TReportFormat::rfDefault);
    const core::TProofReportResult& lines = *c.Proof->ReportResult();
    const bool seismic = c.Proof->IsSeismic();
    // 18 lines, one more for ϕ_seis, one more for ψ_ec,N of a group of more than one anchor (not n = 0).
    ASSERT_EQ(lines.Count(), 18U + (seismic ? 1 : 0) + (c.n > 1 ? 1 : 0));
    // The strength line sits at index 3, or at 4 once ϕ_seis has been inserted before it; the last
    // two lines are counted from the end. For the seismic single anchor with 19 lines this picks
    // 0, 1, 4, 17 and 18.
    const std::size_t picked[] = {0, 1, seismic ? 4U : 3U, lines.Count() - 2, lines.Count() - 1};
    for (std::size_t k = 0; k < 5; ++k) {
      // Shown counted from one, in the way the comments number the lines.
      SCOPED_TRACE("line " + std::to_string(picked[k] + 1));
      test::ExpectLine(*lines[picked[k]], c.Expected[k]);
    }
    if (seismic) {
      EXPECT_EQ(lines[3]->FZeichen, "ϕ_{seis}");
      EXPECT_EQ(lines[3]->FZeilenZusatz,
                c.Proof->IsClass<TConcreteBreakoutSeismicTension_ACI318_11>() ? "D.3.3.4.4" : "17.2.3.4.4");
    }
    // The whole report is searched, because a single index could not show that the row is absent.
    bool hasEccentricity = false;
    for (const auto& line : lines) hasEccentricity = hasEccentricity || line->FZeichen == "ψ_{ec,N}";
    EXPECT_EQ(hasEccentricity, c.n > 1);
  }
}

TEST(ConcreteBreakoutReport, ChoosesTheEquationOfEachFactorAtItsLimitAndACopyWritesTheSameLines) {
  // Just below c_ac, ψ_cp,N is the reduced factor of equation (b) with two decimals; at c_ac the factor
  // one of equation (a) with one decimal. The same at 1.5 · h_ef for ψ_ed,N.
  test::MetricDisplayUnits units;
  TConcreteBreakoutTension_ACI318_14 proof;
  // Gives h_ef = 100, from which the limit 1.5 · h_ef = 150 of the next line follows.
  FillSingleMetric(proof);
  proof.Fcamin = 150;  // = 1.5 · h_ef
  proof.Fpsi_edN = 1;
  // Just above Fcamin, so the edge distance falls short of it by 0.001 and the reduced equation
  // applies.
  proof.Fcac = 150.001;
  // 0.999993 rounds to "1.00". The factor is so close to one that just the number of decimals and
  // the clause reveal which equation was chosen.
  proof.Fpsi_cpN = 150 / 150.001;
  TConcreteBreakoutTension_ACI318_14 copy;
  // The report is written by the copy alone, so a distance or factor lost in Assign would change
  // its lines.
  copy.Assign(proof);
  copy.UpdateReport(core::TReportFormat::rfDefault);
  // This reference is used again after the second UpdateReport below. The test thus relies on the
  // report object being refilled in place and not replaced by a new one.
  const core::TProofReportResult& lines = *copy.ReportResult();
  EXPECT_EQ(lines[6]->FFormel, "1.0");
  EXPECT_EQ(lines[6]->FZeilenZusatz, "17.4.2.5 (17.4.2.5a)");
  EXPECT_EQ(lines[8]->FFormel, "1.00");
  EXPECT_EQ(lines[8]->FZeilenZusatz, "17.4.2.7 (17.4.2.7b)");
  // Fcamin = 150 now equals the limit. Fpsi_cpN is left at 0.999993, yet the text becomes "1.0":
  // the choice comes from comparing the distances and not from the value of the factor.
  copy.Fcac = 150;
  copy.UpdateReport(core::TReportFormat::rfDefault);
  EXPECT_EQ(lines[8]->FFormel, "1.0");
  EXPECT_EQ(lines[8]->FZeilenZusatz, "17.4.2.7 (17.4.2.7a)");
}

// ---- Pull-out report --------------------------------------------------------------------------------

// Metric, uncracked: N_p = 20 kN at f_c,min = 17 N/mm², f_c' = 25 N/mm², n = 0.5:
// N_p,fc = 20 · (25 / 17)^0.5 = 24.2536 kN; ψ_c,P = 1.4: N_pn = 33.9550 kN; ϕ = 0.65: 22.0707 kN;
// N_ua = 10 kN: 10 / 22.0707 = 0.453 -> "0.45".
TEST(PulloutFailureReport, WritesTheOrdinaryProofOfEdition11) {
  test::MetricDisplayUnits units;
  TPulloutFailureTension_ACI318_11 proof;
  // The square root stands for the exponent n = 0.5: √(25 / 17) = 1.21268, times 20 gives 24.2536
  // kN.
  const double npfc = 20 * std::sqrt(25.0 / 17);
  proof.Ff_c = 25;
  proof.FN_ua = 10;
  proof.FPhi = 0.65;
  proof.FN_p = 20;
  // In the pull-out classes Fn is the exponent of the strength ratio and may be a fraction; in the
  // breakout classes a field of the same name counts anchors.
  proof.Fn = 0.5;
  // The ratio raised to the exponent, 1.2127, that is N_p,fc divided by N_p.
  proof.Ff_c_Factor = npfc / 20;
  proof.FPsiCp = 1.4;
  proof.FNp_fc = npfc;
  // Printed as the divisor inside the formula text, "(f_c' / 17.00)^n", with two decimals and
  // without a unit.
  proof.FMinStrength = 17;
  proof.FCapacity = 0.65 * 1.4 * npfc;
  // 100 · 10 / 22.0707 = 45.31 percent; the capacity must have been set before.
  proof.FEta = 100 * 10 / proof.FCapacity;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // 13 rows. N_pn is 1.4 · 24.25356 = 33.95499, just under the half, so "33.95" is the correct
  // rounding although the hand value reads 33.9550. The row of the factor ψ_c,P has the type of
  // the edition but no clause text.
  ExpectLines(proof, {{"β_{N,p}", "N_{ua} / (ϕ * N_{pn})", "", TLineType::ltAuslastung, ""},
                      {"N_{ua}", "", "10.00 kN", TLineType::ltBemessungswert, ""},
                      {"ϕ", "0.65", "", cEd11, "D.4.3"},
                      {"N_{pn}", "ψ_{c,P} * N_{p,fc}", "", cEd11, "D.5.3 (D-13)"},
                      {"ψ_{c,P}", "1.40", "", cEd11, ""},
                      {"N_{p,fc}", "N_p * (f_c' / 17.00)^n", "", TLineType::ltApprovalACI, ""},
                      {"N_p", "20.00 kN", "", TLineType::ltApprovalACI, ""},
                      {"fc'", "25.00 N/mm²", "", TLineType::ltInput, ""},
                      {"n", "0.50", "", TLineType::ltApprovalACI, ""},
                      {"N_{p,fc}", "24.25 kN", "", TLineType::ltApprovalACI, ""},
                      {"N_{pn}", "33.95 kN", "", TLineType::ltApprovalACI, ""},
                      {"ϕ * N_{pn}", "", "22.07 kN", cEd11, "D.5.3"},
                      {"β_{N,p}", "", "0.45", TLineType::ltFinalResult, ""}});
}

// Imperial, uncracked: N_p = 2500 lbf at f_c,min = 2500 psi, f_c' = 4000 psi, n = 0.5:
// N_p,fc = 2500 · 1.6^0.5 = 2500 · 1.2649111 = 3162.28 lbf; ψ_c,P = 1.4: N_pn = 4427.19 lbf;
// ϕ = 0.65: ϕ · N_pn = 2877.67 lbf; N_ua = 1800 lbf: 1800 / 2877.67 = 0.6255 -> "0.63". Edition 14
// labels ϕ with 17.3.3 whatever the load-factor set.
TEST(PulloutFailureReport, WritesTheOrdinaryProofOfEdition14) {
  test::ImperialDisplayUnits units;
  TPulloutFailureTension_ACI318_14 proof;
  // 1.6 is 4000 / 2500, the concrete strength over the strength for which N_p is given.
  const double npfc = 2500 * std::sqrt(1.6);
  // Without this the proof would count as metric although its values are in psi and lbf.
  proof.FUnitSystem = catalogue::TUnitSystem::usImperial;
  proof.Ff_c = 4000;
  proof.FN_ua = 1800;
  proof.FPhi = 0.65;
  proof.FN_p = 2500;
  proof.Fn = 0.5;
  proof.Ff_c_Factor = std::sqrt(1.6);
  proof.FPsiCp = 1.4;
  proof.FNp_fc = npfc;
  proof.FMinStrength = 2500;
  // The default set, written out: in edition 11 it would give D.4.3, here the ϕ row must read
  // 17.3.3.
  proof.FLoadFactor = TAmerica_LoadFactors::lfACI318_Section_9_2;
  proof.FCapacity = 0.65 * 1.4 * npfc;
  // 100 · 1800 / 2877.67 = 62.55 percent, which rounds up to "0.63".
  proof.FEta = 100 * 1800 / proof.FCapacity;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // The same 13 rows as in edition 11, with the clauses of chapter 17 and imperial texts.
  ExpectLines(proof, {{"β_{N,p}", "N_{ua} / (ϕ * N_{pn})", "", TLineType::ltAuslastung, ""},
                      {"N_{ua}", "", "1800 lbf", TLineType::ltBemessungswert, ""},
                      {"ϕ", "0.65", "", cEd14, "17.3.3"},
                      {"N_{pn}", "ψ_{c,P} * N_{p,fc}", "", cEd14, "17.4.3.1 (17.4.3.1)"},
                      {"ψ_{c,P}", "1.40", "", cEd14, ""},
                      {"N_{p,fc}", "N_p * (f_c' / 2500.00)^n", "", TLineType::ltApprovalACI, ""},
                      {"N_p", "2500 lbf", "", TLineType::ltApprovalACI, ""},
                      {"fc'", "4000 psi", "", TLineType::ltInput, ""},
                      {"n", "0.50", "", TLineType::ltApprovalACI, ""},
                      {"N_{p,fc}", "3162 lbf", "", TLineType::ltApprovalACI, ""},
                      {"N_{pn}", "4427 lbf", "", TLineType::ltApprovalACI, ""},
                      {"ϕ * N_{pn}", "", "2878 lbf", cEd14, "17.4.3"},
                      {"β_{N,p}", "", "0.63", TLineType::ltFinalResult, ""}});
}

// Seismic, imperial, cracked: N_p = 3000 lbf at 2500 psi, f_c' = 4000 psi, n = 0.5:
// N_p,fc = 3000 · 1.6^0.5 = 3794.7 lbf; ψ_c,P = 1; ϕ · ϕ_seis = 0.65 · 0.75: 1849.9 lbf;
// N_ua = 1500 lbf: 1500 / 1849.9 = 0.811 -> "0.81". The factor 0.75 belongs to the design strengths of
// 318-11 D.3.3.4.4 and 318-14 17.2.3.4.4.
void FillSeismicPullout(TPulloutFailure_Seismic_ACI318& aProof) {
  // The parameter is the seismic family base, so the proofs of both editions get identical values
  // and the tests below differ in labels alone.
  const double npfc = 3000 * std::sqrt(1.6);
  aProof.FUnitSystem = catalogue::TUnitSystem::usImperial;
  aProof.Ff_c = 4000;
  aProof.FN_ua = 1500;
  aProof.FPhi = 0.65;
  aProof.FPhi_Seismic = 0.75;
  aProof.FN_p = 3000;
  aProof.Fn = 0.5;
  aProof.Ff_c_Factor = std::sqrt(1.6);
  // With a factor of 1, N_pn equals N_p,fc, which is why both rows are expected to show 3795 lbf.
  aProof.FPsiCp = 1;
  aProof.FNp_fc = npfc;
  aProof.FMinStrength = 2500;
  // Appendix C is chosen because the editions answer it differently: D.4.4 in 318-11, but 17.3.3
  // in 318-14.
  aProof.FLoadFactor = TAmerica_LoadFactors::lfACI318_Appendix_C;
  // 0.65 · 0.75 · 3794.73 = 1849.93 lbf, printed as "1850 lbf".
  aProof.FCapacity = 0.65 * 0.75 * npfc;
  aProof.FEta = 100 * 1500 / aProof.FCapacity;
}

TEST(PulloutFailureReport, WritesTheSeismicProofOfEdition14WithTheClauseOfTheSeismicFactor) {
  test::ImperialDisplayUnits units;
  TPulloutFailure_Seismic_ACI318_14 proof;
  FillSeismicPullout(proof);
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // 14 rows, one more than the ordinary proof. The seismic factor stands directly after ϕ, and the
  // design strength names both factors.
  ExpectLines(proof, {{"β_{N,p}", "N_{ua} / (ϕ * ϕ_{seis} * N_{pn})", "", TLineType::ltAuslastung, ""},
                      {"N_{ua}", "", "1500 lbf", TLineType::ltBemessungswert, ""},
                      {"ϕ", "0.65", "", cEd14, "17.3.3"},
                      {"ϕ_{seismic}", "0.75", "", cEd14, "17.2.3.4.4"},
                      {"N_{pn}", "ψ_{c,P} * N_{p,fc}", "", cEd14, "17.4.3.1 (17.4.3.1)"},
                      {"ψ_{c,P}", "1.00", "", cEd14, ""},
                      {"N_{p,fc}", "N_p * (f_c' / 2500.00)^n", "", TLineType::ltApprovalACI, ""},
                      {"N_p", "3000 lbf", "", TLineType::ltApprovalACI, ""},
                      {"fc'", "4000 psi", "", TLineType::ltInput, ""},
                      {"n", "0.50", "", TLineType::ltApprovalACI, ""},
                      {"N_{p,fc}", "3795 lbf", "", TLineType::ltApprovalACI, ""},
                      {"N_{pn}", "3795 lbf", "", TLineType::ltApprovalACI, ""},
                      {"ϕ * ϕ_{seis} * N_{pn}", "", "1850 lbf", cEd14, "17.4.3"},
                      {"β_{N,p}", "", "0.81", TLineType::ltFinalResult, ""}});
}

TEST(PulloutFailureReport, LabelsTheSeismicFactorOfEdition11WithTheDesignStrengthClause) {
  test::ImperialDisplayUnits units;
  TPulloutFailure_Seismic_ACI318_11 proof;
  FillSeismicPullout(proof);
  proof.UpdateReport(core::TReportFormat::rfDefault);
  const core::TProofReportResult& lines = *proof.ReportResult();
  // The indices below count the ϕ_seis row at 3, so the design strength is at 12, next to last.
  ASSERT_EQ(lines.Count(), 14U);
  // The filler chose the set of appendix C; with the default set this would be D.4.3.
  EXPECT_EQ(lines[2]->FZeilenZusatz, "D.4.4");
  // The symbol is compared as exact text, and it is spelled ϕ_{seis} in this edition but
  // ϕ_{seismic} in the one above. The two cannot share one expected row.
  EXPECT_EQ(lines[3]->FZeichen, "ϕ_{seis}");
  EXPECT_EQ(lines[3]->FZeilenZusatz, "D.3.3.4.4");
  EXPECT_EQ(lines[3]->FZeilenTyp, cEd11);
  EXPECT_EQ(lines[12]->FZeichen, "ϕ * ϕ_{seis} * N_{pn}");
  EXPECT_EQ(lines[12]->FZeilenZusatz, "D.5.3");
}

// ---- The document -----------------------------------------------------------------------------------

// A seismic breakout group of 318-11 (metric: ϕ · ϕ_seis · N_cbg = 0.65 · 0.75 · 40 = 19.5 kN,
// 9.75 / 19.5 = 50 %) and an ordinary pull-out proof of 318-14 (imperial: 0.65 · 1.4 · 2500 = 2275 lbf;
// 1137.5 / 2275 = 50 %).
const std::string cDocument =
    R"({"@Items":[)"
    R"({"FPhi_Seismic":0.75,"FN_ua":9.75,"FPhi":0.65,"FMassgebendeDuebel":"1, 2","Fk_c":7,"Ff_c":25,)"
    R"("Fh_ef_":100,"FN_b":35,"FA_Nc":120000,"FLambda":1,"FA_Nc0":90000,"Fpsi_edN":1,"Fpsi_cN":1,)"
    R"("Fpsi_cpN":1,"FN_cb":40,"Fpsi_ecN":0.875,"Fn":2,"Fcamin":200,"FLoadFactor":"lfACI318_Appendix_C",)"
    R"("Fcac":0,)"
    R"("FEta":50,"FNachweisGefuehrt":true,"FNachweisType":"nwtTension",)"
    R"("FNachweisKind":"nkConcreteBreakout_Seismic_ACI318_11","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":19.5,"FFailureKind":"fkNone","FLoadType":"ltSeismic","FUnitSystem":"usMetric",)"
    R"("@Type":"CalcNachweiseACI318.TConcreteBreakoutSeismicTension_ACI318_11"},)"
    R"({"Ff_c":2500,"FN_ua":1137.5,"FPhi":0.65,"FN_p":2500,"Fn":0.5,"Ff_c_Factor":1,"FPsiCp":1.4,)"
    R"("FLoadFactor":"lfACI318_Section_5_3","FNp_fc":2500,"FMinStrength":2500,)"
    R"("FEta":50,"FNachweisGefuehrt":true,"FNachweisType":"nwtTension",)"
    R"("FNachweisKind":"nkPullout_ACI318_14","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":2275,"FFailureKind":"fkNone","FLoadType":"ltNormal","FUnitSystem":"usImperial",)"
    R"("@Type":"CalcNachweiseACI318.TPulloutFailureTension_ACI318_14"}]})";

// Both directions are checked against one fixed text: the list built here must produce it, and the
// list read from it must hold the right classes and produce it again.
TEST(BreakoutPulloutDocument, WritesTheExactTextAndReadsEachProofBackIntoItsOwnClass) {
  core::TNachweisList list;
  // The first item of the document. Kind, proof type and load type come from the class itself and
  // are therefore not assigned below.
  auto* breakout = list.AddNew<TConcreteBreakoutSeismicTension_ACI318_11>();
  breakout->FPhi_Seismic = 0.75;
  breakout->FN_ua = 9.75;
  breakout->FPhi = 0.65;
  breakout->FMassgebendeDuebel = "1, 2";
  breakout->Fk_c = 7;
  breakout->Ff_c = 25;
  breakout->Fh_ef_ = 100;
  breakout->FN_b = 35;
  breakout->FA_Nc = 120000;
  breakout->FLambda = 1;
  breakout->FA_Nc0 = 90000;
  breakout->Fpsi_edN = 1;
  breakout->Fpsi_cN = 1;
  breakout->Fpsi_cpN = 1;
  breakout->FN_cb = 40;
  breakout->Fpsi_ecN = 0.875;
  breakout->Fn = 2;
  // Fcac is not set anywhere in this test, which is why the expected text has "Fcac":0.
  breakout->Fcamin = 200;
  // Enumerations are written by their name and not as a number, so renaming an enumerator changes
  // the document. The two proofs use different sets, neither of them the default.
  breakout->FLoadFactor = TAmerica_LoadFactors::lfACI318_Appendix_C;
  breakout->FEta = 50;
  breakout->FNachweisGefuehrt = true;
  // The document stores the capacity beside the values it follows from and does not recompute it;
  // a report made after reading prints this stored number.
  breakout->FCapacity = 19.5;
  auto* pullout = list.AddNew<TPulloutFailureTension_ACI318_14>();
  pullout->FUnitSystem = catalogue::TUnitSystem::usImperial;
  pullout->Ff_c = 2500;
  pullout->FN_ua = 1137.5;
  pullout->FPhi = 0.65;
  pullout->FN_p = 2500;
  pullout->Fn = 0.5;
  // f_c' equals the minimum strength, so (2500 / 2500)^0.5 = 1 and N_p,fc is the same 2500 lbf as
  // N_p.
  pullout->Ff_c_Factor = 1;
  pullout->FPsiCp = 1.4;
  pullout->FLoadFactor = TAmerica_LoadFactors::lfACI318_Section_5_3;
  pullout->FNp_fc = 2500;
  pullout->FMinStrength = 2500;
  pullout->FEta = 50;
  pullout->FNachweisGefuehrt = true;
  pullout->FCapacity = 2275;
  // Exact comparison, including the order of the keys: the seismic factor, a field of the derived
  // class, comes before those of its parents, and "@Type" closes the object.
  EXPECT_EQ(core::CalcDocumentToJson(list), cDocument);

  core::TNachweisList read;
  ASSERT_TRUE(core::CalcDocumentFromJson(cDocument, read));
  // Guards the two index accesses that follow.
  ASSERT_EQ(read.Count(), 2U);
  // Null if the item was read into another class; the assertions below stop the test before such a
  // pointer is used.
  const auto* readBreakout = dynamic_cast<TConcreteBreakoutSeismicTension_ACI318_11*>(read[0]);
  const auto* readPullout = dynamic_cast<TPulloutFailureTension_ACI318_14*>(read[1]);
  ASSERT_NE(readBreakout, nullptr);
  ASSERT_NE(readPullout, nullptr);
  // Samples of a text, a whole number and fractions; 1.4 also differs from the default of FPsiCp,
  // so a field that was skipped while reading would be noticed.
  EXPECT_EQ(readBreakout->FMassgebendeDuebel, "1, 2");
  EXPECT_EQ(readBreakout->Fn, 2);
  EXPECT_EQ(readBreakout->FPhi_Seismic, 0.75);
  EXPECT_EQ(readPullout->FPsiCp, 1.4);
  // Covers the remaining fields, since a value lost or altered while reading would change the
  // text.
  EXPECT_EQ(core::CalcDocumentToJson(read), cDocument);
}

}  // namespace
}  // namespace calc_aci318
