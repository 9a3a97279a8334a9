// The report lines of the pry-out proofs of the anchor group, mechanical and adhesive, editions 2011 and
// 2014, ordinary and seismic: golden tables with the values worked by hand in the comments.
// V_cp,g = k_cp·N_cp,g is equation (D-41) of ACI 318-11 and (17.5.3.1b) of ACI 318-14; the bond strength of
// a group, with ψ_ec,Na, is (D-19) / (17.4.5.1b).
#include <gtest/gtest.h>

#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/tests/report_lines_check.h"

namespace calc_aci318 {
namespace {

using enum core::TLineType;

// Two anchors 100 mm apart, metric: h_ef = 100 mm, k_c = 7, λ_c = 1, f_c' = 25 N/mm², ψ_c,N = 1.4,
// c_a,min = 100 mm, c_ac = 250 mm, no eccentricity.
//   N_b = 7·√25·100^1.5 = 35.00 kN; A_Nc0 = 90 000 mm²; A_Nc = (100 + 100 + 150)·300 = 105 000 mm²
//   ψ_ed,N = 0.90 (D-10); ψ_cp,N = 150/250 = 0.60 (D-12)
//   N_cb,g = 105 000/90 000 · 1.00 · 0.90 · 1.40 · 0.60 · 35.00 = 30.87 kN
void FillGroupBreakout(TCustomPryoutFailure_Group_ACI318& p) {
  p.Fh_ef = 100, p.Fk_c = 7, p.FLambda_c = 1, p.Ff_c = 25, p.FN_b = 35;
  p.FA_Nc0 = 90000, p.FA_Nc = 105000, p.FPsi_ecN = 1, p.Fpsi_edN = 0.9, p.Fpsi_cN = 1.4, p.Fpsi_cpN = 0.6;
  p.Fcamin = 100, p.Fcac = 250, p.FN_cbg = 30.87, p.Fk_cp = 2, p.Fphi = 0.7;
  p.FMassgebendeDuebel = "1, 2";
  p.FNachweisGefuehrt = true;
}

// Mechanical, 2011: N_cp,g = 30.87 kN, V_cp,g = 61.74 kN, ϕ·V_cp,g = 0.70 · 61.74 = 43.22 kN;
// β = 30 / 43.22 = 0.69.
TEST(TPryoutFailure_Group_Mechanical_ACI318_11, ReportsTheGroupBreakoutEnteringPryout) {
  test::MetricDisplayUnits units;
  TPryoutFailure_Group_Mechanical_ACI318_11 proof;
  FillGroupBreakout(proof);
  proof.FN_cpg = 30.87, proof.FV_cpg = 61.74, proof.FCapacity = 43.218, proof.FV_ua = 30, proof.FEta = 69.42;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  test::ExpectLines(
      proof, {
                 {"β_{V,cpg}", "V_{ua,g} / (ϕ * V_{cp,g})", "", ltAuslastung, ""},
                 {"V_{ua,g}", "", "30.00 kN", ltBemessungswert, ""},
                 {"ϕ", "0.70", "", ltApprovalACI, ""},
                 {"V_{cp,g}", "k_{cp} * N_{cp,g}", "", ltACI318_11, "D.6.3.1 (D-41)"},
                 {"k_{cp}", "2.00", "", ltApprovalACI, ""},
                 {"N_{cb,g}", "{A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "",
                  ltACI318_11, "D.5.2.1 (D-4)"},
                 {"A_{Nc}", "105000 mm²", "", ltACI318_11, "D.5.2.1"},
                 {"A_{Nc0}", "90000 mm²", "", ltACI318_11, "D.5.2.1 (D-5)"},
                 {"ψ_{ec,N}", "1.00", "", ltACI318_11, "D.5.2.4 (D-8)"},
                 {"ψ_{ed,N}", "0.90", "", ltACI318_11, "D.5.2.5 (D-10)"},
                 {"ψ_{c,N}", "1.40", "", ltACI318_11, "D.5.2.6"},
                 {"ψ_{cp,N}", "0.60", "", ltACI318_11, "D.5.2.7 (D-12)"},
                 {"N_b", "k_c * λ_c * √(f_c^') * h_{ef}^{1.5}", "", ltACI318_11, "D.5.2.2 (D-6)"},
                 {"k_c", "7.00", "", ltACI318_11, "D.5.2.2"},
                 {"λ_c", "1.00", "", ltACI318_11, "D.3.6"},
                 {"f_c'", "25.00 N/mm²", "", ltInput, ""},
                 {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
                 {"N_b", "35.00 kN", "", ltGeneral, ""},
                 {"N_{cb,g}", "30.87 kN", "", ltGeneral, ""},
                 {"N_{cp,g}", "30.87 kN", "", ltGeneral, ""},
                 {"V_{cp,g}", "61.74 kN", "", ltGeneral, ""},
                 {"ϕ * V_{cp,g}", "", "43.22 kN", ltACI318_11, "D.6.3"},
                 {"β_{V,cpg}", "", "0.69", ltFinalResult, ""},
             });
}

// Mechanical, 2014, seismic, imperial: two anchors 4 in apart, h_ef = 4 in, k_c = 17, f_c' = 4000 psi,
// cracked (ψ_c,N = 1.0), c_a,min = 1.5·h_ef = c_ac = 6 in, so ψ_ed,N and ψ_cp,N are 1.0 by (17.4.2.5a) and
// (17.4.2.7a).
//   N_b = 17·√4000·4^1.5 = 8 601 lbf; A_Nc0 = 9·4² = 144 in²; A_Nc = (6 + 4 + 6)·12 = 192 in²
//   N_cb,g = 192/144 · 8 601 = 11 469 lbf; V_cp,g = 2 · 11 469 = 22 937 lbf
//   ϕ·ϕ_seis·V_cp,g = 0.70 · 0.75 · 22 937 = 12 042 lbf; β = 6 000 / 12 042 = 0.50
TEST(TPryoutFailure_Group_Mechanical_Seismic_ACI318_14, ReportsAnImperialGroup) {
  test::ImperialDisplayUnits units;
  TPryoutFailure_Group_Mechanical_Seismic_ACI318_14 proof;
  proof.FUnitSystem = catalogue::TUnitSystem::usImperial;
  proof.Fh_ef = 4, proof.Fk_c = 17, proof.FLambda_c = 1, proof.Ff_c = 4000, proof.FN_b = 8601.39523566;
  proof.FA_Nc0 = 144, proof.FA_Nc = 192, proof.FPsi_ecN = 1, proof.Fpsi_edN = 1, proof.Fpsi_cN = 1;
  proof.Fpsi_cpN = 1, proof.Fcamin = 6, proof.Fcac = 6, proof.FN_cbg = 11468.5269809, proof.Fk_cp = 2;
  proof.Fphi = 0.7, proof.Fphi_Seismic = 0.75, proof.FN_cpg = 11468.5269809, proof.FV_cpg = 22937.0539618;
  proof.FCapacity = 12041.9533299, proof.FV_ua = 6000, proof.FEta = 49.83;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  // Line 1 names V_cp,g as the lines below define it; the seismic formula adds only ϕ_seis.
  test::ExpectLines(
      proof, {
                 {"β_{V,cpg}", "V_{ua,g} / (ϕ * ϕ_{seis} * V_{cp,g})", "", ltAuslastung, ""},
                 {"V_{ua,g}", "", "6000 lbf", ltBemessungswert, ""},
                 {"ϕ", "0.70", "", ltApprovalACI, ""},
                 {"ϕ_{seis}", "0.75", "", ltACI318_14, "17.2.3.4.4"},
                 {"V_{cp,g}", "k_{cp} * N_{cp,g}", "", ltACI318_14, "17.5.3.1 (17.5.3.1b)"},
                 {"k_{cp}", "2.00", "", ltApprovalACI, ""},
                 {"N_{cb,g}", "{A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "",
                  ltACI318_14, "17.4.2.1 (17.4.2.1b)"},
                 {"A_{Nc}", "192.00 in²", "", ltACI318_14, "17.4.2.1"},
                 {"A_{Nc0}", "144.00 in²", "", ltACI318_14, "17.4.2.1 (17.4.2.1c)"},
                 {"ψ_{ec,N}", "1.00", "", ltACI318_14, "17.4.2.4 (17.4.2.4)"},
                 {"ψ_{ed,N}", "1.00", "", ltACI318_14, "17.4.2.5 (17.4.2.5a)"},
                 {"ψ_{c,N}", "1.00", "", ltACI318_14, "17.4.2.6"},
                 {"ψ_{cp,N}", "1.00", "", ltACI318_14, "17.4.2.7 (17.4.2.7a)"},
                 {"N_b", "k_c * λ_c * √(f_c^') * h_{ef}^{1.5}", "", ltACI318_14, "17.4.2.2 (17.4.2.2a)"},
                 {"k_c", "17.00", "", ltACI318_14, "17.4.2.2"},
                 {"λ_c", "1.00", "", ltACI318_14, "17.2.6"},
                 {"f_c'", "4000 psi", "", ltInput, ""},
                 {"h_{ef}", "4.00 in", "", ltGeneral, ""},
                 {"N_b", "8601 lbf", "", ltGeneral, ""},
                 {"N_{cb,g}", "11469 lbf", "", ltGeneral, ""},
                 {"N_{cp,g}", "11469 lbf", "", ltGeneral, ""},
                 {"V_{cp,g}", "22937 lbf", "", ltGeneral, ""},
                 {"ϕ * ϕ_{seis} * V_{cp,g}", "", "12042 lbf", ltACI318_14, "17.5.3"},
                 {"β_{V,cpg}", "", "0.50", ltFinalResult, ""},
             });
}

// Bond of the group above: d_a = 16 mm, κ = λ_b = 1, c_Na = 150 mm (A_Na0 = 90 000 mm²), A_Na = 105 000 mm²,
// ψ_ec,Na = 1.00, ψ_ed,Na = 0.90 (D-25), ψ_cp,Na = 0.60 (D-27). N_ba and τ per test.
void FillGroupBond(TCustomPryoutFailure_Group_Adhesive_ACI318_11_14& p) {
  FillGroupBreakout(p);
  p.Fd = 16, p.Fh_efNA = 90, p.FKappa = 1, p.FLambda_b = 1, p.Fc_crNa = 150, p.Fs_crNa = 300, p.Fc_ac = 250;
  p.FA_Na0 = 90000, p.FA_Na = 105000, p.Fpsi_ecNa = 1, p.Fpsi_edNa = 0.9, p.Fpsi_cpNa = 0.6;
}

// Adhesive, 2011: τ·k_sust = 10 · 0.9 = 9 N/mm², N_ba = 9·π·16·100 = 45.24 kN,
// N_ag = 105 000/90 000 · 1.00 · 0.90 · 0.60 · 45.24 = 28.50 kN; N_cp,g = min(30.87; 28.50) = 28.50 kN;
// V_cp,g = 57.00 kN; ϕ·V_cp,g = 0.70 · 57.00 = 39.90 kN; β = 25 / 39.90 = 0.63.
TEST(TPryoutFailure_Group_Adhesive_ACI318_11, ReportsBreakoutAndBondOfTheGroup) {
  test::MetricDisplayUnits units;
  TPryoutFailure_Group_Adhesive_ACI318_11 proof;
  FillGroupBond(proof);
  proof.FTau = 10, proof.FKsust = 0.9, proof.FN_ba = 45.2389342117, proof.FN_ag = 28.5005285534;
  proof.FN_cpg = 28.5005285534, proof.FV_cpg = 57.0010571067, proof.FCapacity = 39.9007399747;
  proof.FV_ua = 25, proof.FEta = 62.66;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  test::ExpectLines(
      proof, {
                 {"β_{V,cpg}", "V_{ua} / (ϕ * V_{cp,g})", "", ltAuslastung, ""},
                 {"V_{ua}", "", "25.00 kN", ltBemessungswert, ""},
                 {"ϕ", "0.70", "", ltApprovalACI, ""},
                 {"V_{cp,g}", "k_{cp} * N_{cp,g}", "", ltACI318_11, "D.6.3.1 (D-41)"},
                 {"N_{cp,g}", "min(N_{cb,g} ; N_{ag})", "", ltACI318_11, "D.6.3.1"},
                 {"k_{cp}", "2.00", "", ltApprovalACI, ""},
                 {"N_{cb,g}", "{A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "",
                  ltACI318_11, "D.5.2.1 (D-4)"},
                 {"A_{Nc}", "105000 mm²", "", ltACI318_11, "D.5.2.1"},
                 {"A_{Nc0}", "90000 mm²", "", ltACI318_11, "D.5.2.1 (D-5)"},
                 {"ψ_{ec,N}", "1.00", "", ltACI318_11, "D.5.2.4 (D-8)"},
                 {"ψ_{ed,N}", "0.90", "", ltACI318_11, "D.5.2.5 (D-10)"},
                 {"ψ_{c,N}", "1.40", "", ltACI318_11, "D.5.2.6"},
                 {"ψ_{cp,N}", "0.60", "", ltACI318_11, "D.5.2.7 (D-12)"},
                 {"N_b", "k_c * λ_c * √(f_c^') * h_{ef}^{1.5}", "", ltACI318_11, "D.5.2.2 (D-6)"},
                 {"k_c", "7.00", "", ltACI318_11, "D.5.2.2"},
                 {"λ_c", "1.00", "", ltACI318_11, "D.3.6"},
                 {"f_c'", "25.00 N/mm²", "", ltInput, ""},
                 {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
                 {"N_b", "35.00 kN", "", ltGeneral, ""},
                 {"N_{cb,g}", "30.87 kN", "", ltGeneral, ""},
                 {"N_{ag}", "{A_{Na} / A_{Na0}} * ψ_{ec,Na} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}", "",
                  ltACI318_11, "D.5.5.1 (D-19)"},
                 {"A_{Na}", "105000 mm²", "", ltACI318_11, "D.5.5.1"},
                 {"A_{Na0}", "90000 mm²", "", ltACI318_11, "D.5.5.1 (D-20)"},
                 {"ψ_{ec,Na}", "1.00", "", ltACI318_11, "D.5.5.3 (D-23)"},
                 {"ψ_{ed,Na}", "0.90", "", ltACI318_11, "D.5.5.4 (D-25)"},
                 {"ψ_{cp,Na}", "0.60", "", ltACI318_11, "D.5.5.5 (D-27)"},
                 {"N_{ba}", "κ * τ * λ_b * π * d_a * h_{ef}", "", ltACI318_11, "D.5.5.2 (D-22)"},
                 {"κ", "1.00", "", ltApprovalACI, ""},
                 {"τ", "9.00 N/mm²", "", ltApprovalACI, ""},
                 {"λ_b", "1.00", "", ltACI318_11, "D.3.6"},
                 {"d_a", "16.0 mm", "", ltApprovalACI, ""},
                 {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
                 {"N_{ba}", "45.24 kN", "", ltGeneral, ""},
                 {"N_{ag}", "28.50 kN", "", ltGeneral, ""},
                 {"N_{cp,g}", "28.50 kN", "", ltGeneral, ""},
                 {"V_{cp,g}", "57.00 kN", "", ltGeneral, ""},
                 {"ϕ * V_{cp,g}", "", "39.90 kN", ltACI318_11, "D.6.3"},
                 {"β_{V,cpg}", "", "0.63", ltFinalResult, ""},
             });
}

// Adhesive, 2014, seismic: τ = 0.75 · 10 = 7.5 N/mm², N_ba = 7.5·π·16·100 = 37.70 kN,
// N_ag = 0.63 · 37.70 = 23.75 kN; N_cp,g = 23.75 kN; V_cp,g = 47.50 kN;
// ϕ·ϕ_seis·V_cp,g = 0.70 · 0.75 · 47.50 = 24.94 kN; β = 20 / 24.94 = 0.80. The seismic report shows the
// h_ef of the breakout (100 mm), not the bond proof's 90 mm.
TEST(TPryoutFailure_Group_Adhesive_Seismic_ACI318_14, ReportsTheSeismicGroupWithChapter17Labels) {
  test::MetricDisplayUnits units;
  TPryoutFailure_Group_Adhesive_Seismic_ACI318_14 proof;
  FillGroupBond(proof);
  proof.FTau = 7.5, proof.FTau_Bondstrength = 10, proof.FAlpha_N_Seis = 0.75, proof.FKsust = 1;
  proof.FPhi_Seismic = 0.75, proof.FN_ba = 37.6991118431, proof.FN_ag = 23.7504404611;
  proof.FN_cpg = 23.7504404611, proof.FV_cpg = 47.5008809223, proof.FCapacity = 24.9379624842;
  proof.FV_ua = 20, proof.FEta = 80.2;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  test::ExpectLines(
      proof, {
                 {"β_{V,cpg}", "V_{ua} / (ϕ * ϕ_{seis} * V_{cp,g})", "", ltAuslastung, ""},
                 {"V_{ua}", "", "20.00 kN", ltBemessungswert, ""},
                 {"ϕ", "0.70", "", ltApprovalACI, ""},
                 {"ϕ_{seis}", "0.75", "", ltACI318_14, "17.2.3.4.4"},
                 {"V_{cp,g}", "k_{cp} * N_{cp,g}", "", ltACI318_14, "17.5.3.1 (17.5.3.1b)"},
                 {"N_{cp,g}", "min(N_{cb,g} ; N_{ag})", "", ltACI318_14, "17.5.3.1"},
                 {"k_{cp}", "2.00", "", ltApprovalACI, ""},
                 {"N_{cb,g}", "{A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "",
                  ltACI318_14, "17.4.2.1 (17.4.2.1b)"},
                 {"A_{Nc}", "105000 mm²", "", ltACI318_14, "17.4.2.1"},
                 {"A_{Nc0}", "90000 mm²", "", ltACI318_14, "17.4.2.1 (17.4.2.1c)"},
                 {"ψ_{ec,N}", "1.00", "", ltACI318_14, "17.4.2.4 (17.4.2.4)"},
                 {"ψ_{ed,N}", "0.90", "", ltACI318_14, "17.4.2.5 (17.4.2.5b)"},
                 {"ψ_{c,N}", "1.40", "", ltACI318_14, "17.4.2.6"},
                 {"ψ_{cp,N}", "0.60", "", ltACI318_14, "17.4.2.7 (17.4.2.7b)"},
                 {"N_b", "k_c * λ_c * √(f_c^') * h_{ef}^{1.5}", "", ltACI318_14, "17.4.2.2 (17.4.2.2a)"},
                 {"k_c", "7.00", "", ltACI318_14, "17.4.2.2"},
                 {"λ_c", "1.00", "", ltACI318_14, "17.2.6"},
                 {"f_c'", "25.00 N/mm²", "", ltInput, ""},
                 {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
                 {"N_b", "35.00 kN", "", ltGeneral, ""},
                 {"N_{cb,g}", "30.87 kN", "", ltGeneral, ""},
                 {"N_{ag}", "{A_{Na} / A_{Na0}} * ψ_{ec,Na} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}", "",
                  ltACI318_14, "17.4.5.1 (17.4.5.1b)"},
                 {"A_{Na}", "105000 mm²", "", ltACI318_14, "17.4.5.1"},
                 {"A_{Na0}", "90000 mm²", "", ltACI318_14, "17.4.5.1 (17.4.5.1c)"},
                 {"ψ_{ec,Na}", "1.00", "", ltACI318_14, "17.4.5.3 (17.4.5.3)"},
                 {"ψ_{ed,Na}", "0.90", "", ltACI318_14, "17.4.5.4 (17.4.5.4b)"},
                 {"ψ_{cp,Na}", "0.60", "", ltACI318_14, "17.4.5.5 (17.4.5.5b)"},
                 {"N_{ba}", "κ * τ * λ_b * π * d_a * h_{ef}", "", ltACI318_14, "17.4.5.2 (17.4.5.2)"},
                 {"κ", "1.00", "", ltApprovalACI, ""},
                 {"τ", "0.75 * {10.00 N/mm²} = {7.50 N/mm²}", "", ltApprovalACI, ""},
                 {"λ_b", "1.00", "", ltACI318_14, "17.2.6"},
                 {"d_a", "16.0 mm", "", ltApprovalACI, ""},
                 {"h_{ef}", "100.0 mm", "", ltGeneral, ""},
                 {"N_{ba}", "37.70 kN", "", ltGeneral, ""},
                 {"N_{ag}", "23.75 kN", "", ltGeneral, ""},
                 {"N_{cp,g}", "23.75 kN", "", ltGeneral, ""},
                 {"V_{cp,g}", "47.50 kN", "", ltGeneral, ""},
                 {"ϕ * ϕ_{seis} * V_{cp,g}", "", "24.94 kN", ltACI318_14, "17.3.1.1"},
                 {"β_{V,cpg}", "", "0.80", ltFinalResult, ""},
             });
}

// The ordinary 2014 adhesive group shows the bond proof's own depth h_ef,NA in its bond lines (line 32),
// 90 mm here against the breakout's 100 mm; the breakout line 18 keeps h_ef.
TEST(TPryoutFailure_Group_Adhesive_ACI318_14, ShowsTheBondDepthInTheBondLines) {
  test::MetricDisplayUnits units;
  TPryoutFailure_Group_Adhesive_ACI318_14 proof;
  FillGroupBond(proof);
  proof.FTau = 10, proof.FKsust = 1;
  proof.UpdateReport(core::TReportFormat::rfDefault);
  const core::TProofReportResult& lines = *proof.ReportResult();
  ASSERT_EQ(lines.Count(), 38U);
  EXPECT_EQ(lines[17]->FZeichen, "h_{ef}");
  EXPECT_EQ(lines[17]->FFormel, "100.0 mm");
  EXPECT_EQ(lines[31]->FZeichen, "h_{ef}");
  EXPECT_EQ(lines[31]->FFormel, "90.0 mm");
  EXPECT_EQ(lines[36]->FZeichen, "ϕ * V_{cp,g}");
  EXPECT_EQ(lines[36]->FZeilenZusatz, "17.3.1.1");
}

TEST(TPryoutFailure_Group_ACI318_08, EveryEdition08ProofReportsNoLines) {
  TPryoutFailure_Group_Mechanical_ACI318_08 mechanical;
  TPryoutFailure_Group_Mechanical_Seismic_ACI318_08 mechanicalSeismic;
  TPryoutFailure_Group_Adhesive_ACI318_08 adhesive;
  TPryoutFailure_Group_Adhesive_Seismic_ACI318_08 adhesiveSeismic;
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
