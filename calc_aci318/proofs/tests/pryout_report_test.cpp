// The report lines of the pry-out proofs of one anchor, mechanical and adhesive, editions 2011 and 2014,
// ordinary and seismic: golden tables with the values worked by hand in the comments. V_cp = k_cp·N_cp is
// equation (D-40) of ACI 318-11 and (17.5.3.1a) of ACI 318-14; ψ_cp,Na is (17.4.5.5a) / (17.4.5.5b).
#include <gtest/gtest.h>

#include "calc_aci318/proofs/pryout_proofs.h"
#include "calc_aci318/proofs/tests/report_lines_check.h"

namespace calc_aci318 {
namespace {

using enum core::TLineType;

// Breakout of one anchor, metric: h_ef = 100 mm, k_c = 7, λ_c = 1, f_c' = 25 N/mm², uncracked (ψ_c,N =
// 1.4), c_a,min = 100 mm, c_ac = 250 mm.
//   N_b = 7·1·√25·100^1.5 = 35 000 N = 35.00 kN; A_Nc0 = 9·100² = 90 000 mm²
//   A_Nc = (100 + 150)·300 = 75 000 mm²; ψ_ed,N = 0.7 + 0.3·100/150 = 0.90 (c_a,min < 1.5·h_ef, (D-10))
//   ψ_cp,N = max(100; 150)/250 = 0.60 (c_a,min < c_ac, (D-12))
//   N_cb = 75 000/90 000 · 0.90 · 1.40 · 0.60 · 35.00 = 22.05 kN
void FillBreakout(TCustomPryoutFailure_Anchor_ACI318& p) {
  p.Fh_ef = 100, p.Fk_c = 7, p.FLambda_c = 1, p.Ff_c = 25, p.FN_b = 35;
  p.FA_Nc0 = 90000, p.FA_Nc = 75000, p.Fpsi_edN = 0.9, p.Fpsi_cN = 1.4, p.Fpsi_cpN = 0.6;
  p.Fcamin = 100, p.Fcac = 250, p.FN_cb = 22.05, p.Fk_cp = 2, p.Fphi = 0.7;
  p.FNachweisGefuehrt = true;
}

// Mechanical, 2011: N_cp = N_cb = 22.05 kN, V_cp = 2 · 22.05 = 44.10 kN, ϕ·V_cp = 0.70 · 44.10 =
// 30.87 kN; β = 20 / 30.87 = 0.65.
TEST(TPryoutFailure_Anchor_Mechanical_ACI318_11, ReportsTheBreakoutEnteringPryout) {
  test::MetricDisplayUnits units;
  TPryoutFailure_Anchor_Mechanical_ACI318_11 proof;
  FillBreakout(proof);
  proof.FN_cp = 22.05, proof.FV_cp = 44.1, proof.FCapacity = 30.87, proof.FV_ua = 20, proof.FEta = 64.79;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  test::ExpectLines(
      proof, {
                 {"β_{V,cp}", "V_{ua} / (ϕ * V_{cp})", "", ltAuslastung, ""},
                 {"V_{ua}", "", "20.00 kN", ltBemessungswert, ""},
                 {"ϕ", "0.70", "", ltApprovalACI, ""},
                 {"V_{cp}", "k_{cp} * N_{cp}", "", ltACI318_11, "D.6.3.1 (D-40)"},
                 {"k_{cp}", "2.00", "", ltApprovalACI, ""},
                 {"N_{cb}", "{A_{Nc} / A_{Nc0}} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "", ltACI318_11,
                  "D.5.2.1 (D-3)"},
                 {"A_{Nc}", "75000 mm²", "", ltACI318_11, "D.5.2.1"},
                 {"A_{Nc0}", "90000 mm²", "", ltACI318_11, "D.5.2.1 (D-5)"},
                 {"ψ_{ed,N}", "0.90", "", ltACI318_11, "D.5.2.5 (D-10)"},
                 {"ψ_{c,N}", "1.40", "", ltACI318_11, "D.5.2.6"},
                 {"ψ_{cp,N}", "0.60", "", ltACI318_11, "D.5.2.7 (D-12)"},
                 {"N_b", "k_c * λ_c * √(f_c^') * h_{ef}^{1.5}", "", ltACI318_11, "D.5.2.2 (D-6)"},
                 {"k_c", "7.00", "", ltACI318_11, "D.5.2.2"},
                 {"λ_c", "1.00", "", ltACI318_11, "D.3.6"},
                 {"f_c'", "25.00 N/mm²", "", ltInput, ""},
                 {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
                 {"N_b", "35.00 kN", "", ltGeneral, ""},
                 {"N_{cb}", "22.05 kN", "", ltGeneral, ""},
                 {"N_{cp}", "22.05 kN", "", ltGeneral, ""},
                 {"V_{cp}", "44.10 kN", "", ltGeneral, ""},
                 {"ϕ * V_{cp}", "", "30.87 kN", ltACI318_11, "D.6.3"},
                 {"β_{V,cp}", "", "0.65", ltFinalResult, ""},
             });
}

// Mechanical, 2014, seismic, at c_a,min = 1.5·h_ef = c_ac = 150 mm: A_Nc = 300·300 = 90 000 mm²,
// ψ_ed,N = ψ_cp,N = 1.0 by (17.4.2.5a) and (17.4.2.7a); N_cb = 1.40 · 35.00 = 49.00 kN,
// V_cp = 98.00 kN, ϕ·ϕ_seis·V_cp = 0.70 · 0.75 · 98.00 = 51.45 kN; β = 30 / 51.45 = 0.58.
TEST(TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14, ReportsTheSeismicFactorAndTheUnreducedFactors) {
  test::MetricDisplayUnits units;
  TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14 proof;
  FillBreakout(proof);
  proof.Fcamin = 150, proof.Fcac = 150, proof.FA_Nc = 90000, proof.Fpsi_edN = 1, proof.Fpsi_cpN = 1;
  proof.FN_cb = 49, proof.FN_cp = 49, proof.FV_cp = 98, proof.Fphi_Seismic = 0.75;
  proof.FCapacity = 51.45, proof.FV_ua = 30, proof.FEta = 58.31;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  test::ExpectLines(
      proof, {
                 {"β_{V,cp}", "V_{ua} / (ϕ * ϕ_{seis} * V_{cp})", "", ltAuslastung, ""},
                 {"V_{ua}", "", "30.00 kN", ltBemessungswert, ""},
                 {"ϕ", "0.70", "", ltApprovalACI, ""},
                 {"ϕ_{seis}", "0.75", "", ltACI318_14, "17.2.3.4.4"},
                 {"V_{cp}", "k_{cp} * N_{cp}", "", ltACI318_14, "17.5.3.1 (17.5.3.1a)"},
                 {"k_{cp}", "2.00", "", ltApprovalACI, ""},
                 {"N_{cb}", "{A_{Nc} / A_{Nc0}} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "", ltACI318_14,
                  "17.4.2.1 (17.4.2.1a)"},
                 {"A_{Nc}", "90000 mm²", "", ltACI318_14, "17.4.2.1"},
                 {"A_{Nc0}", "90000 mm²", "", ltACI318_14, "17.4.2.1 (17.4.2.1c)"},
                 {"ψ_{ed,N}", "1.00", "", ltACI318_14, "17.4.2.5 (17.4.2.5a)"},
                 {"ψ_{c,N}", "1.40", "", ltACI318_14, "17.4.2.6"},
                 {"ψ_{cp,N}", "1.00", "", ltACI318_14, "17.4.2.7 (17.4.2.7a)"},
                 {"N_b", "k_c * λ_c * √(f_c^') * h_{ef}^{1.5}", "", ltACI318_14, "17.4.2.2 (17.4.2.2a)"},
                 {"k_c", "7.00", "", ltACI318_14, "17.4.2.2"},
                 {"λ_c", "1.00", "", ltACI318_14, "17.2.6"},
                 {"f_c'", "25.00 N/mm²", "", ltInput, ""},
                 {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
                 {"N_b", "35.00 kN", "", ltGeneral, ""},
                 {"N_{cb}", "49.00 kN", "", ltGeneral, ""},
                 {"N_{cp}", "49.00 kN", "", ltGeneral, ""},
                 {"V_{cp}", "98.00 kN", "", ltGeneral, ""},
                 {"ϕ * ϕ_{seis} * V_{cp}", "", "51.45 kN", ltACI318_14, "17.5.3"},
                 {"β_{V,cp}", "", "0.58", ltFinalResult, ""},
             });
}

// Adhesive, 2011, seismic, the breakout above and bond with d_a = 16 mm, τ = 0.75 · 10 = 7.5 N/mm²,
// κ = λ_b = k_sust = 1, c_Na = 150 mm (A_Na0 = 90 000 mm², A_Na = 75 000 mm²), c_ac = 250 mm:
//   N_ba = 1·7.5·1·π·16·100 = 37 699 N = 37.70 kN; ψ_ed,Na = 0.90 (D-25); ψ_cp,Na = 150/250 = 0.60 (D-27)
//   N_a = 75 000/90 000 · 0.90 · 0.60 · 37.70 = 16.96 kN; N_cp = min(22.05; 16.96) = 16.96 kN
//   V_cp = 2 · 16.96 = 33.93 kN; ϕ·ϕ_seis·V_cp = 0.70 · 0.75 · 33.93 = 17.81 kN; β = 10 / 17.81 = 0.56
TEST(TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11, ReportsBreakoutAndTheReducedBondStrength) {
  test::MetricDisplayUnits units;
  TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11 proof;
  FillBreakout(proof);
  proof.Fd = 16, proof.Fh_ef_Na = 90, proof.FTau = 7.5, proof.FTau_Bondstrength = 10,
  proof.FAlpha_N_seis = 0.75;
  proof.Fkappa = 1, proof.FLambda_b = 1, proof.FKsust = 1, proof.FPhi_Seismic = 0.75;
  proof.Fc_crNa = 150, proof.Fs_crNa = 300, proof.Fc_ac = 250, proof.FA_Na0 = 90000, proof.FA_Na = 75000;
  proof.Fpsi_edNa = 0.9, proof.Fpsi_cpNa = 0.6, proof.FN_ba = 37.6991118431, proof.FN_a = 16.9646003294;
  proof.FN_cp = 16.9646003294, proof.FV_cp = 33.9292006588, proof.FCapacity = 17.8128303459;
  proof.FV_ua = 10, proof.FEta = 56.14;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  test::ExpectLines(
      proof,
      {
          {"β_{V,cp}", "V_{ua} / (ϕ * ϕ_{seis} * V_{cp})", "", ltAuslastung, ""},
          {"V_{ua}", "", "10.00 kN", ltBemessungswert, ""},
          {"ϕ", "0.70", "", ltApprovalACI, ""},
          {"ϕ_{seis}", "0.75", "", ltACI318_11, "D.3.3.4.4"},
          {"V_{cp}", "k_{cp} * N_{cp}", "", ltACI318_11, "D.6.3.1 (D-40)"},
          {"N_{cp}", "min(N_{cb} ; N_a)", "", ltACI318_11, "D.6.3.1"},
          {"k_{cp}", "2.00", "", ltApprovalACI, ""},
          {"N_{cb}", "{A_{Nc} / A_{Nc0}} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "", ltACI318_11,
           "D.5.2.1 (D-3)"},
          {"A_{Nc}", "75000 mm²", "", ltACI318_11, "D.5.2.1"},
          {"A_{Nc0}", "90000 mm²", "", ltACI318_11, "D.5.2.1 (D-5)"},
          {"ψ_{ed,N}", "0.90", "", ltACI318_11, "D.5.2.5 (D-10)"},
          {"ψ_{c,N}", "1.40", "", ltACI318_11, "D.5.2.6"},
          {"ψ_{cp,N}", "0.60", "", ltACI318_11, "D.5.2.7 (D-12)"},
          {"N_b", "k_c * λ_c * √(f_c^') * h_{ef}^{1.5}", "", ltACI318_11, "D.5.2.2 (D-6)"},
          {"k_c", "7.00", "", ltACI318_11, "D.5.2.2"},
          {"λ_c", "1.00", "", ltACI318_11, "D.3.6"},
          {"f_c'", "25.00 N/mm²", "", ltInput, ""},
          {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
          {"N_b", "35.00 kN", "", ltGeneral, ""},
          {"N_{cb}", "22.05 kN", "", ltGeneral, ""},
          {"N_a", "{A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}", "", ltACI318_11, "D.5.5.1 (D-18)"},
          {"A_{Na}", "75000 mm²", "", ltACI318_11, "D.5.5.1"},
          {"A_{Na0}", "90000 mm²", "", ltACI318_11, "D.5.5.1 (D-20)"},
          {"ψ_{ed,Na}", "0.90", "", ltACI318_11, "D.5.5.4 (D-25)"},
          {"ψ_{cp,Na}", "0.60", "", ltACI318_11, "D.5.5.5 (D-27)"},
          {"N_{ba}", "κ * τ * λ_b * π * d_a * h_{ef}", "", ltACI318_11, "D.5.5.2 (D-22)"},
          {"κ", "1.00", "", ltApprovalACI, ""},
          {"τ", "0.75 * {10.00 N/mm²} = {7.50 N/mm²}", "", ltApprovalACI, ""},
          {"λ_b", "1.00", "", ltACI318_11, "D.3.6"},
          {"d_a", "16.0 mm", "", ltApprovalACI, ""},
          {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
          {"N_{ba}", "37.70 kN", "", ltGeneral, ""},
          {"N_a", "16.96 kN", "", ltGeneral, ""},
          {"N_{cp}", "16.96 kN", "", ltGeneral, ""},
          {"V_{cp}", "33.93 kN", "", ltGeneral, ""},
          {"ϕ * ϕ_{seis} * V_{cp}", "", "17.81 kN", ltACI318_11, "D.6.3"},
          {"β_{V,cp}", "", "0.56", ltFinalResult, ""},
      });
}

// Adhesive, 2014, ordinary, at c_a,min = c_Na = c_ac = 1.5·h_ef = 150 mm: every ψ is 1.0, the bond
// factors with one decimal by (17.4.5.4a) and (17.4.5.5a). τ·k_sust = 10 N/mm²:
//   N_cb = 1.40 · 35.00 = 49.00 kN; N_ba = 10·π·16·100 = 50.27 kN = N_a (A_Na = A_Na0)
//   N_cp = min(49.00; 50.27) = 49.00 kN; V_cp = 98.00 kN; ϕ·V_cp = 68.60 kN; β = 40 / 68.60 = 0.58
TEST(TPryoutFailure_Anchor_Adhesive_ACI318_14, LabelsTheFactorsAtTheCriticalEdgeDistances) {
  test::MetricDisplayUnits units;
  TPryoutFailure_Anchor_Adhesive_ACI318_14 proof;
  FillBreakout(proof);
  proof.Fcamin = 150, proof.Fcac = 150, proof.FA_Nc = 90000, proof.Fpsi_edN = 1, proof.Fpsi_cpN = 1;
  proof.FN_cb = 49;
  proof.Fd = 16, proof.FTau = 10, proof.Fkappa = 1, proof.FLambda_b = 1, proof.FKsust = 1;
  proof.Fc_crNa = 150, proof.Fc_ac = 150, proof.FA_Na0 = 90000, proof.FA_Na = 90000;
  proof.Fpsi_edNa = 1, proof.Fpsi_cpNa = 1, proof.FN_ba = 50.2654824574, proof.FN_a = 50.2654824574;
  proof.FN_cp = 49, proof.FV_cp = 98, proof.FCapacity = 68.6, proof.FV_ua = 40, proof.FEta = 58.31;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  test::ExpectLines(
      proof, {
                 {"β_{V,cp}", "V_{ua} / (ϕ * V_{cp})", "", ltAuslastung, ""},
                 {"V_{ua}", "", "40.00 kN", ltBemessungswert, ""},
                 {"ϕ", "0.70", "", ltApprovalACI, ""},
                 {"V_{cp}", "k_{cp} * N_{cp}", "", ltACI318_14, "17.5.3.1 (17.5.3.1a)"},
                 {"N_{cp}", "min(N_{cb} ; N_a)", "", ltACI318_14, "17.5.3.1"},
                 {"k_{cp}", "2.00", "", ltApprovalACI, ""},
                 {"N_{cb}", "{A_{Nc} / A_{Nc0}} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "", ltACI318_14,
                  "17.4.2.1 (17.4.2.1a)"},
                 {"A_{Nc}", "90000 mm²", "", ltACI318_14, "17.4.2.1"},
                 {"A_{Nc0}", "90000 mm²", "", ltACI318_14, "17.4.2.1 (17.4.2.1c)"},
                 {"ψ_{ed,N}", "1.00", "", ltACI318_14, "17.4.2.5 (17.4.2.5a)"},
                 {"ψ_{c,N}", "1.40", "", ltACI318_14, "17.4.2.6"},
                 {"ψ_{cp,N}", "1.00", "", ltACI318_14, "17.4.2.7 (17.4.2.7a)"},
                 {"N_b", "k_c * λ_c * √(f_c^') * h_{ef}^{1.5}", "", ltACI318_14, "17.4.2.2 (17.4.2.2a)"},
                 {"k_c", "7.00", "", ltACI318_14, "17.4.2.2"},
                 {"λ_c", "1.00", "", ltACI318_14, "17.2.6"},
                 {"f_c'", "25.00 N/mm²", "", ltInput, ""},
                 {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
                 {"N_b", "35.00 kN", "", ltGeneral, ""},
                 {"N_{cb}", "49.00 kN", "", ltGeneral, ""},
                 {"N_a", "{A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}", "", ltACI318_14,
                  "17.4.5.1 (17.4.5.1a)"},
                 {"A_{Na}", "90000 mm²", "", ltACI318_14, "17.4.5.1"},
                 {"A_{Na0}", "90000 mm²", "", ltACI318_14, "17.4.5.1 (17.4.5.1c)"},
                 {"ψ_{ed,Na}", "1.0", "", ltACI318_14, "17.4.5.4 (17.4.5.4a)"},
                 {"ψ_{cp,Na}", "1.0", "", ltACI318_14, "17.4.5.5 (17.4.5.5a)"},
                 {"N_{ba}", "κ * τ * λ_b * π * d_a * h_{ef}", "", ltACI318_14, "17.4.5.2 (17.4.5.2)"},
                 {"κ", "1.00", "", ltApprovalACI, ""},
                 {"τ", "10.00 N/mm²", "", ltApprovalACI, ""},
                 {"λ_b", "1.00", "", ltACI318_14, "17.2.6"},
                 {"d_a", "16.0 mm", "", ltApprovalACI, ""},
                 {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
                 {"N_{ba}", "50.27 kN", "", ltGeneral, ""},
                 {"N_a", "50.27 kN", "", ltGeneral, ""},
                 {"N_{cp}", "49.00 kN", "", ltGeneral, ""},
                 {"V_{cp}", "98.00 kN", "", ltGeneral, ""},
                 {"ϕ * V_{cp}", "", "68.60 kN", ltACI318_14, "17.3.1.1"},
                 {"β_{V,cp}", "", "0.58", ltFinalResult, ""},
             });
}

TEST(TPryoutFailure_Anchor_ACI318_08, EveryEdition08ProofReportsNoLines) {
  TPryoutFailure_Anchor_Mechanical_ACI318_08 mechanical;
  TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08 mechanicalSeismic;
  TPryoutFailure_Anchor_Adhesive_ACI318_08 adhesive;
  TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08 adhesiveSeismic;
  for (core::TCustomNachweis* proof : {static_cast<core::TCustomNachweis*>(&mechanical),
                                       static_cast<core::TCustomNachweis*>(&mechanicalSeismic),
                                       static_cast<core::TCustomNachweis*>(&adhesive),
                                       static_cast<core::TCustomNachweis*>(&adhesiveSeismic)}) {
    proof->FEta = 50;
    proof->FNachweisGefuehrt = true;
    proof->UpdateReport(core::TReportFormat::rfDefault);
    ASSERT_NE(proof->ReportResult(), nullptr);
    EXPECT_EQ(proof->ReportResult()->Count(), 0U);
  }
}

}  // namespace
}  // namespace calc_aci318
