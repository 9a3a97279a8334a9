// The report lines of the bond and sustained-bond proofs: golden tables per edition, single anchor and
// group, ordinary and seismic, with the values worked by hand in the comments. The design strength of
// bond is labelled with the bond clause (318-11 D.5.5, 318-14 17.4.5) and that of the sustained check with
// its own clause (318-11 D.4.1.2, 318-14 17.3.1.2), not with the breakout clause D.5.2 / 17.4.2.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/tests/report_lines_check.h"

namespace calc_aci318 {
namespace {

using enum core::TLineType;

// One adhesive anchor, metric: d_a = 16 mm, h_ef = 125 mm, τ = 10 N/mm², κ = λ_a = k_sust = 1,
// c_a,min = 100 mm, c_Na = 150 mm (s_Na = 300 mm), c_ac = 250 mm.
//   N_ba = κ·λ_a·τ·π·d_a·h_ef = 10·π·16·125 = 62 831.9 N = 62.83 kN
//   A_Na0 = 300² = 90 000 mm²; A_Na = (100 + 150)·300 = 75 000 mm²
//   ψ_ed,Na = 0.7 + 0.3·100/150 = 0.90 (c_a,min < c_Na); ψ_cp,Na = max(100; 150)/250 = 0.60 (c_a,min < c_ac)
//   N_a = 75 000/90 000 · 0.90 · 0.60 · 62.83 = 28.27 kN; ϕ·N_a = 0.65 · 28.27 = 18.38 kN
//   β = 12 / 18.38 = 0.653
template <class Proof>
void FillSingleAnchor(Proof& p) {
  // Fn decides between the wording for one anchor and for a group. With 1 the report writes N_a
  // and leaves out the ψ_ec,Na line; tests of a group overwrite it after this call.
  p.Fn = 1;
  // The seismic fields are not touched here because the ordinary classes are filled by this
  // template too. A seismic test sets them itself.
  p.Fd = 16, p.Fh_ef = 125, p.FTau = 10, p.FKappa = 1, p.FLambda = 1, p.Fksust = 1;
  // These distances select the equations in the report. 100 is below both 150 and 250, so ψ_ed,Na
  // and ψ_cp,Na are shown as reduced factors with two decimals, "0.90" and "0.60", under the
  // labels (D-25) and (D-27) in the 2011 edition.
  p.Fcamin = 100, p.Fc_Na = 150, p.Fs_Na = 300, p.Fc_ac = 250;
  p.FA_Na0 = 90000, p.FA_Na = 75000, p.Fpsi_ecNa = 1, p.Fpsi_edNa = 0.9, p.Fpsi_cpNa = 0.6;
  // Forces are stored in kN although the hand calculation starts in N. The factor between the two
  // is 75 000 / 90 000 · 0.9 · 0.6 = 0.45, and 0.45 · 62.83 = 28.27.
  p.FN_ba = 62.8318530718, p.FN_a = 28.2743338823, p.Fphi = 0.65;
  // FEta holds a percentage: 12 / 18.378 = 0.65294, stored as 65.294 and printed as "0.65".
  p.FCapacity = 18.3783170235, p.FN_ua = 12, p.FEta = 65.294;
  // The lines do not depend on this flag: the imperial group below leaves it at its default and
  // still expects its full table.
  p.FNachweisGefuehrt = true;
}

TEST(TBondStrengthFailure_ACI318_11, ReportsASingleAnchorWithTheBondClauses) {
  // The object is not used by name; it has to exist while the report is written, and the texts
  // produced meanwhile are in kN, mm and N/mm².
  test::MetricDisplayUnits units;
  TBondStrengthFailure_ACI318_11 proof;
  FillSingleAnchor(proof);
  proof.UpdateReport(core::TReportFormat::rfDefault);
  proof.UpdateReport(core::TReportFormat::rfDefault);  // a second run replaces the lines
  // The columns are symbol, formula, result, line type and clause. Inputs and intermediate values
  // stand in the formula column; the result column is filled just for the demand, the design
  // strength and the final utilisation. After two runs there must still be 18 rows and not 36.
  test::ExpectLines(
      proof,
      {
          {"β_{N,a}", "N_{ua} / (ϕ * N_a)", "", ltAuslastung, ""},
          {"N_{ua}", "", "12.00 kN", ltBemessungswert, ""},
          {"ϕ", "0.65", "", ltApprovalACI, ""},
          {"N_a", "{A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}", "", ltACI318_11, "D.5.5.1 (D-18)"},
          {"A_{Na}", "75000 mm²", "", ltACI318_11, "D.5.5.1"},
          {"A_{Na0}", "90000 mm²", "", ltACI318_11, "D.5.5.1 (D-20)"},
          {"ψ_{ed,Na}", "0.90", "", ltACI318_11, "D.5.5.4 (D-25)"},
          {"ψ_{cp,Na}", "0.60", "", ltACI318_11, "D.5.5.5 (D-27)"},
          {"N_{ba}", "κ * λ_a * τ * π * d_a * h_{ef}", "", ltACI318_11, "D.5.5.2 (D-22)"},
          {"κ", "1.00", "", ltApprovalACI, ""},
          {"λ_a", "1.00", "", ltACI318_11, "D.3.6"},
          {"τ", "10.00 N/mm²", "", ltApprovalACI, ""},
          {"d_a", "16.0 mm", "", ltApprovalACI, ""},
          {"h_{ef}", "125.0 mm", "", ltGeneral, ""},
          {"N_{ba}", "62.83 kN", "", ltGeneral, ""},
          {"N_a", "28.27 kN", "", ltGeneral, ""},
          {"ϕ * N_a", "", "18.38 kN", ltACI318_11, "D.5.5"},
          {"β_{N,a}", "", "0.65", ltFinalResult, ""},
      });
}

// Three anchors at the critical edge distances: c_a,min = c_Na = c_ac = 150 mm, so ψ_ed,Na and ψ_cp,Na are
// 1.0 by (D-24) and (D-26), written with one decimal. A_Na = (150 + 2·100 + 150)·300 = 150 000 mm²;
// N_ag = 150 000/90 000 · 1.0 · 1.0 · 1.0 · 62.83 = 104.72 kN; ϕ·N_ag = 0.65 · 104.72 = 68.07 kN;
// β = 30 / 68.07 = 0.44.
TEST(TBondStrengthFailure_ACI318_11, ReportsAGroupWithItsEccentricityFactorAndTheGroupEquation) {
  test::MetricDisplayUnits units;
  TBondStrengthFailure_ACI318_11 proof;
  // The filler comes first and the differences follow. Called after them, it would put the
  // single-anchor values back.
  FillSingleAnchor(proof);
  // Anything above one switches the symbols to N_ua,g and N_ag and adds the ψ_ec,Na row, which
  // makes 19 rows instead of 18.
  proof.Fn = 3;
  // Both distances now sit exactly on their limits: Fcamin equals the 150 that the filler left in
  // Fc_Na, and it equals Fc_ac. Equality counts as not reduced, so a change from "less than" to
  // "less or equal" in the choice would fail here.
  proof.Fcamin = 150, proof.Fc_ac = 150;
  // The stored factors are set to 1 so that they agree with the equations that follow from the
  // distances.
  proof.FA_Na = 150000, proof.Fpsi_edNa = 1, proof.Fpsi_cpNa = 1;
  // 62.83 · 150 000 / 90 000 = 104.72, times 0.65 gives 68.07, and 30 / 68.07 = 0.4407, stored as
  // 44.07 percent.
  proof.FN_a = 104.7197551197, proof.FCapacity = 68.0678408278, proof.FN_ua = 30, proof.FEta = 44.07;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  test::ExpectLines(proof,
                    {
                        {"β_{N,ag}", "N_{ua,g} / (ϕ * N_{ag})", "", ltAuslastung, ""},
                        {"N_{ua,g}", "", "30.00 kN", ltBemessungswert, ""},
                        {"ϕ", "0.65", "", ltApprovalACI, ""},
                        {"N_{ag}", "{A_{Na} / A_{Na0}} * ψ_{ec,Na} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}", "",
                         ltACI318_11, "D.5.5.1 (D-19)"},
                        {"A_{Na}", "150000 mm²", "", ltACI318_11, "D.5.5.1"},
                        {"A_{Na0}", "90000 mm²", "", ltACI318_11, "D.5.5.1 (D-20)"},
                        {"ψ_{ec,Na}", "1.00", "", ltACI318_11, "D.5.5.3 (D-23)"},
                        {"ψ_{ed,Na}", "1.0", "", ltACI318_11, "D.5.5.4 (D-24)"},
                        {"ψ_{cp,Na}", "1.0", "", ltACI318_11, "D.5.5.5 (D-26)"},
                        {"N_{ba}", "κ * λ_a * τ * π * d_a * h_{ef}", "", ltACI318_11, "D.5.5.2 (D-22)"},
                        {"κ", "1.00", "", ltApprovalACI, ""},
                        {"λ_a", "1.00", "", ltACI318_11, "D.3.6"},
                        {"τ", "10.00 N/mm²", "", ltApprovalACI, ""},
                        {"d_a", "16.0 mm", "", ltApprovalACI, ""},
                        {"h_{ef}", "125.0 mm", "", ltGeneral, ""},
                        {"N_{ba}", "62.83 kN", "", ltGeneral, ""},
                        {"N_{ag}", "104.72 kN", "", ltGeneral, ""},
                        {"ϕ * N_{ag}", "", "68.07 kN", ltACI318_11, "D.5.5"},
                        {"β_{N,a}", "", "0.44", ltFinalResult, ""},
                    });
}

TEST(TBondStrengthFailure_ACI318_14, ReportsASingleAnchorWithChapter17Labels) {
  test::MetricDisplayUnits units;
  TBondStrengthFailure_ACI318_14 proof;
  // The same numbers as in the 2011 test, so the two tables differ in line types and clause labels
  // alone. The rows marked ltApprovalACI are identical in both, since they carry no clause of the
  // code.
  FillSingleAnchor(proof);
  proof.UpdateReport(core::TReportFormat::rfDefault);
  test::ExpectLines(proof,
                    {
                        {"β_{N,a}", "N_{ua} / (ϕ * N_a)", "", ltAuslastung, ""},
                        {"N_{ua}", "", "12.00 kN", ltBemessungswert, ""},
                        {"ϕ", "0.65", "", ltApprovalACI, ""},
                        {"N_a", "{A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}", "", ltACI318_14,
                         "17.4.5.1 (17.4.5.1a)"},
                        {"A_{Na}", "75000 mm²", "", ltACI318_14, "17.4.5.1"},
                        {"A_{Na0}", "90000 mm²", "", ltACI318_14, "17.4.5.1 (17.4.5.1c)"},
                        {"ψ_{ed,Na}", "0.90", "", ltACI318_14, "17.4.5.4 (17.4.5.4b)"},
                        {"ψ_{cp,Na}", "0.60", "", ltACI318_14, "17.4.5.5 (17.4.5.5b)"},
                        {"N_{ba}", "κ * λ_a * τ * π * d_a * h_{ef}", "", ltACI318_14, "17.4.5.2 (17.4.5.2)"},
                        {"κ", "1.00", "", ltApprovalACI, ""},
                        {"λ_a", "1.00", "", ltACI318_14, "17.2.6"},
                        {"τ", "10.00 N/mm²", "", ltApprovalACI, ""},
                        {"d_a", "16.0 mm", "", ltApprovalACI, ""},
                        {"h_{ef}", "125.0 mm", "", ltGeneral, ""},
                        {"N_{ba}", "62.83 kN", "", ltGeneral, ""},
                        {"N_a", "28.27 kN", "", ltGeneral, ""},
                        {"ϕ * N_a", "", "18.38 kN", ltACI318_14, "17.4.5"},
                        {"β_{N,a}", "", "0.65", ltFinalResult, ""},
                    });
}

// Seismic, 2011, one anchor: α_N,seis = 0.75 reduces τ = 10 N/mm² to 7.50 N/mm²; only the lines 1, 3s, 13
// and 18 differ from the ordinary report.
TEST(TBondStrengthFailure_Seismic_ACI318_11, ShowsTheSeismicFactorAndTheReducedBondStress) {
  test::MetricDisplayUnits units;
  TBondStrengthFailure_Seismic_ACI318_11 proof;
  FillSingleAnchor(proof);
  // Must follow the filler, which set FTau to 10. FTau holds the reduced stress and
  // FTau_BondStrength the one before reduction; the τ line needs both to write 0.75 · 10.00 =
  // 7.50. Force and capacity stay those of the ordinary anchor, because the checks below look at
  // labels and not at those values.
  proof.FTau_BondStrength = 10, proof.FAlpha_N_seis = 0.75, proof.FTau = 7.5, proof.Fphi_seismic = 0.75;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  const core::TProofReportResult& lines = *proof.ReportResult();
  // 18 ordinary lines plus the one for ϕ_seis. It is inserted at index 3, so the later lines move
  // down by one: τ from 11 to 12 and the design strength from 16 to 17.
  ASSERT_EQ(lines.Count(), 19U);
  EXPECT_EQ(lines[0]->FFormel, "N_{ua} / (ϕ * ϕ_{seis} * N_a)");
  EXPECT_EQ(lines[3]->FZeichen, "ϕ_{seis}");
  EXPECT_EQ(lines[3]->FFormel, "0.75");
  // The seismic factor is tied to a clause of the edition, unlike ϕ two rows of the tables above,
  // which is marked as coming from the approval and has an empty clause.
  EXPECT_EQ(lines[3]->FZeilenTyp, ltACI318_11);
  EXPECT_EQ(lines[3]->FZeilenZusatz, "D.3.3.4.4");
  EXPECT_EQ(lines[12]->FZeichen, "τ");
  EXPECT_EQ(lines[12]->FFormel, "0.75 * {10.00 N/mm²} = {7.50 N/mm²}");
  EXPECT_EQ(lines[17]->FZeichen, "ϕ * ϕ_{seis} * N_a");
  EXPECT_EQ(lines[17]->FZeilenZusatz, "D.5.5");
}

// Seismic, 2014, four anchors at 6 in, far from every edge, imperial: d_a = 0.75 in, h_ef = 5 in,
// τ = 0.75 · 1000 psi = 750 psi, c_Na = 9 in (A_Na0 = 18² = 324 in²), A_Na = (9 + 6 + 9)² = 576 in².
//   N_ba = 750·π·0.75·5 = 8 835.7 lbf; N_ag = 576/324 · 8 835.7 = 15 708 lbf
//   ϕ·ϕ_seis·N_ag = 0.65 · 0.75 · 15 708 = 7 658 lbf; β = 4 000 / 7 658 = 0.52
TEST(TBondStrengthFailure_Seismic_ACI318_14, ReportsAnImperialGroup) {
  test::ImperialDisplayUnits units;
  TBondStrengthFailure_Seismic_ACI318_14 proof;
  // Set in addition to the display units: the values below are in inches, psi and lbf, while a new
  // proof starts as metric.
  proof.FUnitSystem = catalogue::TUnitSystem::usImperial;
  // A group under seismic load has both extra rows, ϕ_seis and ψ_ec,Na, so the table has 20 rows.
  proof.Fn = 4;
  proof.Fd = 0.75, proof.Fh_ef = 5, proof.FKappa = 1, proof.FLambda = 1, proof.Fksust = 1;
  proof.FTau_BondStrength = 1000, proof.FAlpha_N_seis = 0.75, proof.FTau = 750, proof.Fphi_seismic = 0.75;
  // 20 in is beyond both c_Na = 9 in and c_ac = 15 in, so ψ_ed,Na and ψ_cp,Na take the unreduced
  // equations and print as "1.0".
  proof.Fcamin = 20, proof.Fc_Na = 9, proof.Fs_Na = 18, proof.Fc_ac = 15;
  proof.FA_Na0 = 324, proof.FA_Na = 576, proof.Fpsi_ecNa = 1, proof.Fpsi_edNa = 1, proof.Fpsi_cpNa = 1;
  proof.FN_ba = 8835.7293382, proof.FN_a = 15707.9626667, proof.Fphi = 0.65;
  // 0.65 · 0.75 · 15 707.96 = 7657.63 lbf and 4000 / 7657.63 = 0.52235, stored as 52.235 percent.
  proof.FCapacity = 7657.6305, proof.FN_ua = 4000, proof.FEta = 52.235;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // The imperial texts round differently from the metric ones: forces and stresses have no
  // decimals, so 8835.73 becomes "8836 lbf", while lengths and areas have two.
  test::ExpectLines(proof,
                    {
                        {"β_{N,ag}", "N_{ua,g} / (ϕ * ϕ_{seis} * N_{ag})", "", ltAuslastung, ""},
                        {"N_{ua,g}", "", "4000 lbf", ltBemessungswert, ""},
                        {"ϕ", "0.65", "", ltApprovalACI, ""},
                        {"ϕ_{seis}", "0.75", "", ltACI318_14, "17.2.3.4.4"},
                        {"N_{ag}", "{A_{Na} / A_{Na0}} * ψ_{ec,Na} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}", "",
                         ltACI318_14, "17.4.5.1 (17.4.5.1b)"},
                        {"A_{Na}", "576.00 in²", "", ltACI318_14, "17.4.5.1"},
                        {"A_{Na0}", "324.00 in²", "", ltACI318_14, "17.4.5.1 (17.4.5.1c)"},
                        {"ψ_{ec,Na}", "1.00", "", ltACI318_14, "17.4.5.3 (17.4.5.3)"},
                        {"ψ_{ed,Na}", "1.0", "", ltACI318_14, "17.4.5.4 (17.4.5.4a)"},
                        {"ψ_{cp,Na}", "1.0", "", ltACI318_14, "17.4.5.5 (17.4.5.5a)"},
                        {"N_{ba}", "κ * λ_a * τ * π * d_a * h_{ef}", "", ltACI318_14, "17.4.5.2 (17.4.5.2)"},
                        {"κ", "1.00", "", ltApprovalACI, ""},
                        {"λ_a", "1.00", "", ltACI318_14, "17.2.6"},
                        {"τ", "0.75 * {1000 psi} = {750 psi}", "", ltApprovalACI, ""},
                        {"d_a", "0.75 in", "", ltApprovalACI, ""},
                        {"h_{ef}", "5.00 in", "", ltGeneral, ""},
                        {"N_{ba}", "8836 lbf", "", ltGeneral, ""},
                        {"N_{ag}", "15708 lbf", "", ltGeneral, ""},
                        {"ϕ * ϕ_{seis} * N_{ag}", "", "7658 lbf", ltACI318_14, "17.4.5"},
                        {"β_{N,a}", "", "0.52", ltFinalResult, ""},
                    });
}

// Sustained load, 2011: N_ba = 10·π·16·125 = 62.83 kN (shown τ = τ·k_sust = 10 · 0.8 = 8.00 N/mm²),
// 0.55·ϕ·N_ba = 0.55 · 0.65 · 62.83 = 22.46 kN; β = 15 / 22.46 = 0.67.
TEST(TBondStrengthSustainedFailure_ACI318_11, ReportsTheSustainedCheckWithItsOwnClause) {
  test::MetricDisplayUnits units;
  TBondStrengthSustainedFailure_ACI318_11 proof;
  // The τ line shows the product of FTau and Fksust, formed when the line is written: 10 · 0.8
  // gives "8.00 N/mm²".
  proof.FTau = 10, proof.Fksust = 0.8, proof.Fd = 16, proof.Fh_ef = 125, proof.FPhi = 0.65;
  // FFactor_Sustained ends up inside the symbols: it is the "0.55" in the formula of the first row
  // and in the label of the design strength.
  proof.FFactor_Sustained = 0.55, proof.FKappa = 1, proof.FLambda = 1, proof.FN_ba = 62.8318530718;
  // 0.55 · 0.65 · 62.83 = 22.46 kN and 15 / 22.46 = 0.66778, stored as 66.778 percent.
  proof.FN_ua = 15, proof.FCapacity = 22.462386375, proof.FEta = 66.778;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // Twelve rows: the sustained check works on the basic strength of one anchor, so there are no
  // areas and no ψ factors. N_ba keeps the bond clause, whereas the first row and the design
  // strength carry the clause of the sustained check.
  test::ExpectLines(proof,
                    {
                        {"β_{N,as}", "N_{ua,s} / (0.55 * ϕ * N_{ba})", "", ltAuslastung, "D.4.1.2 (D-1)"},
                        {"N_{ua,s}", "", "15.00 kN", ltBemessungswert, ""},
                        {"ϕ", "0.65", "", ltApprovalACI, ""},
                        {"N_{ba}", "κ * λ_a * τ * π * d_a * h_{ef}", "", ltACI318_11, "D.5.5.2 (D-22)"},
                        {"κ", "1.00", "", ltApprovalACI, ""},
                        {"λ_a", "1.00", "", ltACI318_11, "D.3.6"},
                        {"τ", "8.00 N/mm²", "", ltApprovalACI, ""},
                        {"d_a", "16.0 mm", "", ltApprovalACI, ""},
                        {"h_{ef}", "125.0 mm", "", ltGeneral, ""},
                        {"N_{ba}", "62.83 kN", "", ltGeneral, ""},
                        {"0.55 * ϕ * N_{ba}", "", "22.46 kN", ltACI318_11, "D.4.1.2"},
                        {"β_{N,as}", "", "0.67", ltFinalResult, ""},
                    });
}

// Sustained load, 2014, seismic: τ = 0.80 · 10 = 8 N/mm², N_ba = 8·π·16·125 = 50.27 kN,
// 0.55·ϕ·N_ba = 0.3575 · 50.27 = 17.97 kN; β = 9 / 17.97 = 0.50. No ϕ_seis line.
TEST(TBondStrengthSustainedFailure_Seismic_ACI318_14, ReportsTheReducedBondStress) {
  test::MetricDisplayUnits units;
  TBondStrengthSustainedFailure_Seismic_ACI318_14 proof;
  // FTau already contains the reduction, 0.8 · 10 = 8, and k_sust = 1 leaves it as it is. The row
  // then shows the whole product, unlike the plain value of the ordinary class.
  proof.FTau = 8, proof.FTau_BondStrength = 10, proof.FAlpha_N_seis = 0.8, proof.Fksust = 1;
  proof.Fd = 16, proof.Fh_ef = 125, proof.FPhi = 0.65, proof.FFactor_Sustained = 0.55, proof.FKappa = 1;
  // 0.55 · 0.65 = 0.3575, times 50.265 gives 17.97 kN, and 9 / 17.97 = 0.5008, hence 50.08
  // percent.
  proof.FLambda = 1, proof.FN_ba = 50.2654824574, proof.FN_ua = 9, proof.FCapacity = 17.9699,
  proof.FEta = 50.08;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // Still twelve rows: the seismic case shows up in the text of the τ row and not in a row of its
  // own.
  test::ExpectLines(
      proof, {
                 {"β_{N,as}", "N_{ua,s} / (0.55 * ϕ * N_{ba})", "", ltAuslastung, "17.3.1.2 (17.3.1.2)"},
                 {"N_{ua,s}", "", "9.00 kN", ltBemessungswert, ""},
                 {"ϕ", "0.65", "", ltApprovalACI, ""},
                 {"N_{ba}", "κ * λ_a * τ * π * d_a * h_{ef}", "", ltACI318_14, "17.4.5.2 (17.4.5.2)"},
                 {"κ", "1.00", "", ltApprovalACI, ""},
                 {"λ_a", "1.00", "", ltACI318_14, "17.2.6"},
                 {"τ", "0.80 * {10.00 N/mm²} = {8.00 N/mm²}", "", ltApprovalACI, ""},
                 {"d_a", "16.0 mm", "", ltApprovalACI, ""},
                 {"h_{ef}", "125.0 mm", "", ltGeneral, ""},
                 {"N_{ba}", "50.27 kN", "", ltGeneral, ""},
                 {"0.55 * ϕ * N_{ba}", "", "17.97 kN", ltACI318_14, "17.3.1.2"},
                 {"β_{N,as}", "", "0.50", ltFinalResult, ""},
             });
}

TEST(TBondStrengthSustainedFailure_ACI318_14, WritesTheFactorAsGivenAndOtherwiseTheOrdinaryLines) {
  test::MetricDisplayUnits units;
  TBondStrengthSustainedFailure_ACI318_14 proof;
  // The remaining fields keep their defaults. The report is expected to have its full twelve lines
  // all the same, so their number does not depend on the proof having been calculated.
  proof.FFactor_Sustained = 0.55, proof.FTau = 10, proof.Fksust = 1;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  const core::TProofReportResult& lines = *proof.ReportResult();
  ASSERT_EQ(lines.Count(), 12U);
  // An ordinary proof prints the bare stress, here 10 · 1, without the product of factor and
  // unreduced stress that the seismic class writes.
  EXPECT_EQ(lines[6]->FFormel, "10.00 N/mm²");
  EXPECT_EQ(lines[10]->FZeichen, "0.55 * ϕ * N_{ba}");
  EXPECT_EQ(lines[10]->FZeilenZusatz, "17.3.1.2");
}

// A proof that could not be satisfied at all (positive demand, no capacity) carries an infinite eta,
// which comes back from the document as not-a-number: the last line shows it as infinite, never as 0.
TEST(TBondStrengthFailure_ACI318_14, ShowsAnInfiniteUtilisationAsInfinite) {
  test::MetricDisplayUnits units;
  TBondStrengthFailure_ACI318_14 proof;
  FillSingleAnchor(proof);
  // Infinity is what a calculation leaves behind; NaN is what the same proof holds after it was
  // stored and read. Both must give the same text.
  for (double eta : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    proof.FEta = eta;
    proof.UpdateReport(core::TReportFormat::rfDefault);
    const core::TProofReportResult& lines = *proof.ReportResult();
    // The proof is reused in the second pass, so the count of 18 also shows that the earlier lines
    // were replaced.
    ASSERT_EQ(lines.Count(), 18U);
    EXPECT_EQ(lines[17]->FErgebnis, "∞");
  }
}

TEST(TBondStrengthFailure_ACI318_08, EveryEdition08ProofReportsNoLines) {
  TBondStrengthFailure_ACI318_08 bond;
  TBondStrengthFailure_Seismic_ACI318_08 seismic;
  TBondStrengthSustainedFailure_ACI318_08 sustained;
  TBondStrengthSustainedFailure_Seismic_ACI318_08 sustainedSeismic;
  // The list type is spelled out because the four addresses have different pointer types, from
  // which no common element type could be deduced.
  for (core::TCustomNachweis* proof :
       std::initializer_list<core::TCustomNachweis*>{&bond, &seismic, &sustained, &sustainedSeismic}) {
    // The utilisation and the flag are set so that the empty report cannot be put down to a proof
    // that was not carried out.
    proof->FEta = 50;
    proof->FNachweisGefuehrt = true;
    proof->UpdateReport(core::TReportFormat::rfDefault);
    // The report must exist and be empty, which is different from having none; the next line
    // dereferences it.
    ASSERT_NE(proof->ReportResult(), nullptr);
    EXPECT_EQ(proof->ReportResult()->Count(), 0U);
  }
}

}  // namespace
}  // namespace calc_aci318
