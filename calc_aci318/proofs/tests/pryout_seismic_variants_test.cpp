// The seismic report of every pry-out and bond family, edition and layout, checked against the ordinary
// report of the same values: it differs exactly in the utilisation formula, the added ϕ_seis line after ϕ
// (318-11 D.3.3.4.4, 318-14 17.2.3.4.4), the symbol of the design strength and, for bond, the τ line that
// shows α_N,seis times the unreduced stress. The ordinary reports themselves are checked line by line in
// the other report tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "calc_aci318/proofs/tests/report_lines_check.h"

namespace calc_aci318 {
namespace {

using enum core::TLineType;

struct TSeismicChange {
  std::string Formula;   // the seismic utilisation formula of line 1
  std::string Strength;  // the seismic symbol of the design strength
  std::string Tau;       // the seismic τ line; empty for mechanical anchors
  core::TLineType Edition;
  std::string Clause;  // the clause of ϕ_seis
};

std::vector<test::TLine> LinesOf(const core::TCustomNachweis& aProof) {
  std::vector<test::TLine> lines;
  for (std::size_t i = 0; i < aProof.ReportResult()->Count(); ++i) {
    const core::TProofReportLine& l = *(*aProof.ReportResult())[i];
    lines.push_back({l.FZeichen, l.FFormel, l.FErgebnis, l.FZeilenTyp, l.FZeilenZusatz});
  }
  return lines;
}

void ExpectSeismicVariant(core::TCustomNachweis& aOrdinary, core::TCustomNachweis& aSeismic,
                          const TSeismicChange& aChange) {
  SCOPED_TRACE(persistence::InstanceOf(aSeismic).Class->QualifiedName());
  aOrdinary.UpdateReport(core::TReportFormat::rfDefault);
  aSeismic.UpdateReport(core::TReportFormat::rfDefault);
  std::vector<test::TLine> expected = LinesOf(aOrdinary);
  ASSERT_GT(expected.size(), 4U);
  expected[0].Formel = aChange.Formula;
  expected[expected.size() - 2].Zeichen = aChange.Strength;
  if (!aChange.Tau.empty())
    for (test::TLine& line : expected)
      if (line.Zeichen == "τ") line.Formel = aChange.Tau;
  expected.insert(expected.begin() + 3, {"ϕ_{seis}", "0.75", "", aChange.Edition, aChange.Clause});
  test::ExpectLines(aSeismic, expected);
}

// Shared values: a seismic combination reduces τ = 10 N/mm² by α_N,seis = 0.75 to 7.5 N/mm²; ϕ_seis = 0.75.
void FillPryout(TCustomPryoutFailure_ACI318& p) {
  p.FA_Nc0 = 90000, p.FA_Nc = 75000, p.Ff_c = 25, p.Fk_cp = 2, p.Fk_c = 7, p.Fh_ef = 100, p.FLambda_c = 1;
  p.FN_b = 35, p.Fphi = 0.7, p.Fpsi_edN = 0.9, p.Fpsi_cpN = 0.6, p.Fpsi_cN = 1.4, p.FV_ua = 10;
  p.Fcamin = 100, p.Fcac = 250, p.FCapacity = 20, p.FEta = 50;
}

template <class Proof>
void FillAnchorBond(Proof& p) {
  FillPryout(p);
  p.FA_Na = 75000, p.FA_Na0 = 90000, p.Fc_crNa = 150, p.Fd = 16, p.FTau = 7.5, p.Fc_ac = 250, p.FKsust = 1;
  p.FLambda_b = 1, p.FN_ba = 37.7, p.Fpsi_edNa = 0.9, p.Fpsi_cpNa = 0.6, p.FN_a = 17, p.FN_cp = 17;
}

template <class Proof>
void FillGroupBond(Proof& p) {
  FillPryout(p);
  p.FA_Na = 105000, p.FA_Na0 = 90000, p.Fc_crNa = 150, p.Fd = 16, p.Fh_efNA = 100, p.FTau = 7.5,
  p.Fc_ac = 250;
  p.FKsust = 1, p.FLambda_b = 1, p.FN_ba = 37.7, p.Fpsi_ecNa = 1, p.Fpsi_edNa = 0.9, p.Fpsi_cpNa = 0.6;
  p.FN_ag = 23.75, p.FN_cpg = 23.75;
}

const char* const cTau = "0.75 * {10.00 N/mm²} = {7.50 N/mm²}";

TEST(PryoutSeismicReports, DifferFromTheOrdinaryOnesOnlyInTheSeismicLines) {
  test::MetricDisplayUnits units;
  {
    TPryoutFailure_Anchor_Mechanical_ACI318_11 ordinary;
    TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11 seismic;
    FillPryout(ordinary), FillPryout(seismic);
    seismic.Fphi_Seismic = 0.75;
    ExpectSeismicVariant(
        ordinary, seismic,
        {"V_{ua} / (ϕ * ϕ_{seis} * V_{cp})", "ϕ * ϕ_{seis} * V_{cp}", "", ltACI318_11, "D.3.3.4.4"});
  }
  {
    TPryoutFailure_Anchor_Adhesive_ACI318_14 ordinary;
    TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14 seismic;
    FillAnchorBond(ordinary), FillAnchorBond(seismic);
    seismic.FPhi_Seismic = 0.75, seismic.FAlpha_N_seis = 0.75, seismic.FTau_Bondstrength = 10;
    ExpectSeismicVariant(
        ordinary, seismic,
        {"V_{ua} / (ϕ * ϕ_{seis} * V_{cp})", "ϕ * ϕ_{seis} * V_{cp}", cTau, ltACI318_14, "17.2.3.4.4"});
  }
  {
    TPryoutFailure_Group_Mechanical_ACI318_11 ordinary;
    TPryoutFailure_Group_Mechanical_Seismic_ACI318_11 seismic;
    FillPryout(ordinary), FillPryout(seismic);
    seismic.Fphi_Seismic = 0.75;
    ExpectSeismicVariant(
        ordinary, seismic,
        {"V_{ua,g} / (ϕ * ϕ_{seis} * V_{cp,g})", "ϕ * ϕ_{seis} * V_{cp,g}", "", ltACI318_11, "D.3.3.4.4"});
  }
  {
    TPryoutFailure_Group_Adhesive_ACI318_11 ordinary;
    TPryoutFailure_Group_Adhesive_Seismic_ACI318_11 seismic;
    FillGroupBond(ordinary), FillGroupBond(seismic);
    seismic.FPhi_Seismic = 0.75, seismic.FAlpha_N_Seis = 0.75, seismic.FTau_Bondstrength = 10;
    ExpectSeismicVariant(
        ordinary, seismic,
        {"V_{ua} / (ϕ * ϕ_{seis} * V_{cp,g})", "ϕ * ϕ_{seis} * V_{cp,g}", cTau, ltACI318_11, "D.3.3.4.4"});
  }
}

template <class Proof>
void FillBond(Proof& p, std::uint8_t n) {
  p.Fn = n, p.Fd = 16, p.Fh_ef = 125, p.FTau = 7.5, p.FKappa = 1, p.FLambda = 1, p.Fksust = 1;
  p.Fcamin = 100, p.Fc_Na = 150, p.Fs_Na = 300, p.Fc_ac = 250, p.FA_Na0 = 90000, p.FA_Na = 75000;
  p.Fpsi_ecNa = 1, p.Fpsi_edNa = 0.9, p.Fpsi_cpNa = 0.6, p.FN_ba = 47.1, p.FN_a = 21.2, p.Fphi = 0.65;
  p.FCapacity = 10.3, p.FN_ua = 5, p.FEta = 48.5;
}

TEST(BondSeismicReports, DifferFromTheOrdinaryOnesOnlyInTheSeismicLines) {
  test::MetricDisplayUnits units;
  {
    // A seismic group's utilisation carries ϕ_seis as its design strength does.
    TBondStrengthFailure_ACI318_11 ordinary;
    TBondStrengthFailure_Seismic_ACI318_11 seismic;
    FillBond(ordinary, 2), FillBond(seismic, 2);
    seismic.Fphi_seismic = 0.75, seismic.FAlpha_N_seis = 0.75, seismic.FTau_BondStrength = 10;
    ExpectSeismicVariant(
        ordinary, seismic,
        {"N_{ua,g} / (ϕ * ϕ_{seis} * N_{ag})", "ϕ * ϕ_{seis} * N_{ag}", cTau, ltACI318_11, "D.3.3.4.4"});
  }
  {
    TBondStrengthFailure_ACI318_14 ordinary;
    TBondStrengthFailure_Seismic_ACI318_14 seismic;
    FillBond(ordinary, 1), FillBond(seismic, 1);
    seismic.Fphi_seismic = 0.75, seismic.FAlpha_N_seis = 0.75, seismic.FTau_BondStrength = 10;
    ExpectSeismicVariant(
        ordinary, seismic,
        {"N_{ua} / (ϕ * ϕ_{seis} * N_a)", "ϕ * ϕ_{seis} * N_a", cTau, ltACI318_14, "17.2.3.4.4"});
  }
}

// The seismic sustained check of 2011 has no ϕ_seis line: only its τ line differs.
TEST(BondSeismicReports, TheSustainedCheckChangesOnlyItsBondStress) {
  test::MetricDisplayUnits units;
  TBondStrengthSustainedFailure_ACI318_11 ordinary;
  TBondStrengthSustainedFailure_Seismic_ACI318_11 seismic;
  for (TCustomBondStrengthSustainedFailure_ACI318_11_14* p :
       {static_cast<TCustomBondStrengthSustainedFailure_ACI318_11_14*>(&ordinary),
        static_cast<TCustomBondStrengthSustainedFailure_ACI318_11_14*>(&seismic)}) {
    p->FTau = 7.5, p->FTau_BondStrength = 10, p->FAlpha_N_seis = 0.75, p->Fksust = 1, p->Fd = 16;
    p->Fh_ef = 125, p->FPhi = 0.65, p->FFactor_Sustained = 0.55, p->FKappa = 1, p->FLambda = 1;
    p->FN_ba = 44.2, p->FN_ua = 5, p->FCapacity = 15.8, p->FEta = 31.6;
    p->UpdateReport(core::TReportFormat::rfDefault);
  }
  std::vector<test::TLine> expected = LinesOf(ordinary);
  ASSERT_EQ(expected.size(), 12U);
  EXPECT_EQ(expected[6].Formel, "7.50 N/mm²");
  expected[6].Formel = cTau;
  test::ExpectLines(seismic, expected);
}

}  // namespace
}  // namespace calc_aci318
