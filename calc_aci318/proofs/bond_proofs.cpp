#include "calc_aci318/proofs/bond_proofs.h"

#include "foundation/format_text.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {

namespace {

using core::TLineType;

[[maybe_unused]] const bool cRegistered = [] {
  core::RegisterNachweisClass<TCustomBondStrengthFailure_ACI318>();
  core::RegisterNachweisClass<TBondStrengthFailure_ACI318_08>();
  core::RegisterNachweisClass<TBondStrengthFailure_Seismic_ACI318_08>();
  core::RegisterNachweisClass<TCustomBondStrengthFailure_ACI318_11_14>();
  core::RegisterNachweisClass<TBondStrengthFailure_ACI318_11>();
  core::RegisterNachweisClass<TBondStrengthFailure_ACI318_14>();
  core::RegisterNachweisClass<TCustomBondStrengthFailure_Seismic_ACI318_11_14>();
  core::RegisterNachweisClass<TBondStrengthFailure_Seismic_ACI318_11>();
  core::RegisterNachweisClass<TBondStrengthFailure_Seismic_ACI318_14>();
  core::RegisterNachweisClass<TCustomBonsdStrengthSustained_ACI318>();
  core::RegisterNachweisClass<TBondStrengthSustainedFailure_ACI318_08>();
  core::RegisterNachweisClass<TBondStrengthSustainedFailure_Seismic_ACI318_08>();
  core::RegisterNachweisClass<TCustomBondStrengthSustainedFailure_ACI318_11_14>();
  core::RegisterNachweisClass<TBondStrengthSustainedFailure_ACI318_11>();
  core::RegisterNachweisClass<TBondStrengthSustainedFailure_ACI318_14>();
  core::RegisterNachweisClass<TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14>();
  core::RegisterNachweisClass<TBondStrengthSustainedFailure_Seismic_ACI318_11>();
  core::RegisterNachweisClass<TBondStrengthSustainedFailure_Seismic_ACI318_14>();
  return true;
}();

// a < b, with values equal within the model's tolerance counted as equal: an edge distance that equals
// the critical one by construction must not fall on the other side of a rule by rounding.
bool Below(double a, double b) {
  return a < b && !foundation::SameValue(a, b);
}

// The τ line: τ · k_sust, or in a seismic combination α_N,seis times the unreduced stress giving the
// reduced one.
std::string TauText(const TACI318ReportLines& aLines, double aTau, double aKsust, bool aSeismic,
                    double aAlpha, double aTauBondStrength) {
  if (!aSeismic) return aLines.Stress(aTau * aKsust);
  return foundation::Format("%.2f * {%s} = {%s}",
                            {aAlpha, aLines.Stress(aTauBondStrength * aKsust), aLines.Stress(aTau * aKsust)});
}

// The bond report of 2011 and 2014; aSeismic is null for an ordinary combination. The design strength
// carries the bond clause (D.5.5 / 17.4.5), not the breakout clause.
void WriteBondReport(TCustomBondStrengthFailure_ACI318_11_14& aProof, TReportEdition aEdition,
                     const TCustomBondStrengthFailure_Seismic_ACI318_11_14* aSeismic) {
  const TCustomBondStrengthFailure_ACI318_11_14& p = aProof;
  TACI318ReportLines r(aProof, aEdition);
  const bool single = p.Fn == 1;
  const bool seismic = aSeismic != nullptr;
  // ACI 318 names the group's nominal bond strength N_ag (D-19, 17.4.5.1b), as the value line below does.
  if (single)
    r.Utilisation("β_{N,a}", seismic ? "N_{ua} / (ϕ * ϕ_{seis} * N_a)" : "N_{ua} / (ϕ * N_a)");
  else
    r.Utilisation("β_{N,ag}", seismic ? "N_{ua,g} / (ϕ * ϕ_{seis} * N_{ag})" : "N_{ua,g} / (ϕ * N_{ag})");
  r.DesignLoad(single ? "N_{ua}" : "N_{ua,g}", p.FN_ua);
  r.Line("ϕ", NumberText(p.Fphi), "", TLineType::ltApprovalACI, "");
  if (seismic) r.EditionLine("ϕ_{seis}", NumberText(aSeismic->Fphi_seismic), "D.3.3.4.4", "17.2.3.4.4");
  if (single)
    r.EditionLine("N_a", "{A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}", "D.5.5.1 (D-18)",
                  "17.4.5.1 (17.4.5.1a)");
  else
    r.EditionLine("N_{ag}", "{A_{Na} / A_{Na0}} * ψ_{ec,Na} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}",
                  "D.5.5.1 (D-19)", "17.4.5.1 (17.4.5.1b)");
  r.EditionLine("A_{Na}", r.Area(p.FA_Na), "D.5.5.1", "17.4.5.1");
  r.EditionLine("A_{Na0}", r.Area(p.FA_Na0), "D.5.5.1 (D-20)", "17.4.5.1 (17.4.5.1c)");
  if (p.Fn > 1)
    r.EditionLine("ψ_{ec,Na}", FixedText(p.Fpsi_ecNa, 2), "D.5.5.3 (D-23)", "17.4.5.3 (17.4.5.3)");
  if (Below(p.Fcamin, p.Fc_Na))
    r.EditionLine("ψ_{ed,Na}", FixedText(p.Fpsi_edNa, 2), "D.5.5.4 (D-25)", "17.4.5.4 (17.4.5.4b)");
  else
    r.EditionLine("ψ_{ed,Na}", FixedText(p.Fpsi_edNa, 1), "D.5.5.4 (D-24)", "17.4.5.4 (17.4.5.4a)");
  if (Below(p.Fcamin, p.Fc_ac))
    r.EditionLine("ψ_{cp,Na}", FixedText(p.Fpsi_cpNa, 2), "D.5.5.5 (D-27)", "17.4.5.5 (17.4.5.5b)");
  else
    r.EditionLine("ψ_{cp,Na}", FixedText(p.Fpsi_cpNa, 1), "D.5.5.5 (D-26)", "17.4.5.5 (17.4.5.5a)");
  r.EditionLine("N_{ba}", "κ * λ_a * τ * π * d_a * h_{ef}", "D.5.5.2 (D-22)", "17.4.5.2 (17.4.5.2)");
  r.Line("κ", NumberText(p.FKappa), "", TLineType::ltApprovalACI, "");
  r.EditionLine("λ_a", NumberText(p.FLambda), "D.3.6", "17.2.6");
  r.Line("τ",
         TauText(r, p.FTau, p.Fksust, seismic, seismic ? aSeismic->FAlpha_N_seis : 0,
                 seismic ? aSeismic->FTau_BondStrength : 0),
         "", TLineType::ltApprovalACI, "");
  r.Line("d_a", r.Length(p.Fd), "", TLineType::ltApprovalACI, "");
  r.Line("h_{ef}", r.Length(p.Fh_ef), "", TLineType::ltGeneral, "");
  r.Line("N_{ba}", r.Force(p.FN_ba), "", TLineType::ltGeneral, "");
  r.Line(single ? "N_a" : "N_{ag}", r.Force(p.FN_a), "", TLineType::ltGeneral, "");
  const char* strength = single ? (seismic ? "ϕ * ϕ_{seis} * N_a" : "ϕ * N_a")
                                : (seismic ? "ϕ * ϕ_{seis} * N_{ag}" : "ϕ * N_{ag}");
  r.DesignStrength(strength, "D.5.5", "17.4.5");
  r.FinalResult("β_{N,a}");
}

// The sustained-load bond report of 2011 and 2014. The design strength carries the clause of the
// sustained-load check (D.4.1.2 / 17.3.1.2), not the breakout clause, and the basic bond strength N_ba
// of a single anchor that the check compares (D-1: 0.55 ϕ N_ba ≥ N_ua,s), not the nominal one.
void WriteSustainedReport(TCustomBondStrengthSustainedFailure_ACI318_11_14& aProof, TReportEdition aEdition,
                          bool aSeismic) {
  const TCustomBondStrengthSustainedFailure_ACI318_11_14& p = aProof;
  TACI318ReportLines r(aProof, aEdition);
  r.Line("β_{N,as}", foundation::Format("N_{ua,s} / (%.2f * ϕ * N_{ba})", {p.FFactor_Sustained}), "",
         TLineType::ltAuslastung, r.Clause("D.4.1.2 (D-1)", "17.3.1.2 (17.3.1.2)"));
  r.DesignLoad("N_{ua,s}", p.FN_ua);
  r.Line("ϕ", NumberText(p.FPhi), "", TLineType::ltApprovalACI, "");
  r.EditionLine("N_{ba}", "κ * λ_a * τ * π * d_a * h_{ef}", "D.5.5.2 (D-22)", "17.4.5.2 (17.4.5.2)");
  r.Line("κ", NumberText(p.FKappa), "", TLineType::ltApprovalACI, "");
  r.EditionLine("λ_a", NumberText(p.FLambda), "D.3.6", "17.2.6");
  r.Line("τ", TauText(r, p.FTau, p.Fksust, aSeismic, p.FAlpha_N_seis, p.FTau_BondStrength), "",
         TLineType::ltApprovalACI, "");
  r.Line("d_a", r.Length(p.Fd), "", TLineType::ltApprovalACI, "");
  r.Line("h_{ef}", r.Length(p.Fh_ef), "", TLineType::ltGeneral, "");
  r.Line("N_{ba}", r.Force(p.FN_ba), "", TLineType::ltGeneral, "");
  r.DesignStrength(foundation::Format("%.2f * ϕ * N_{ba}", {p.FFactor_Sustained}), "D.4.1.2", "17.3.1.2");
  r.FinalResult("β_{N,as}");
}

}  // namespace

// ---- TCustomBondStrengthFailure_ACI318

void TCustomBondStrengthFailure_ACI318::DvDescribe(
    persistence::TClassBuilder<TCustomBondStrengthFailure_ACI318>& c) {
  c.Field(DV_FIELD(FA_Na));
  c.Field(DV_FIELD(FA_Na0));
  c.Field(DV_FIELD(Fc_Na));
  c.Field(DV_FIELD(Fd));
  c.Field(DV_FIELD(Fh_ef));
  c.Field(DV_FIELD(FKappa));
  c.Field(DV_FIELD(FN_a));
  c.Field(DV_FIELD(FN_ua));
  c.Field(DV_FIELD(Fphi));
  c.Field(DV_FIELD(Fpsi_ecNa));
  c.Field(DV_FIELD(Fpsi_edNa));
  c.Field(DV_FIELD(Fs_Na));
  c.Field(DV_FIELD(FTau));
  c.Field(DV_FIELD(FMassgebendeDuebel));
}

std::string TCustomBondStrengthFailure_ACI318::ShortName() const {
  return "β_N,b";
}

void TCustomBondStrengthFailure_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomNachweis_Tension_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomBondStrengthFailure_ACI318*>(&aSource);
  if (!source) return;
  FA_Na = source->FA_Na;
  FA_Na0 = source->FA_Na0;
  Fc_Na = source->Fc_Na;
  Fd = source->Fd;
  Fh_ef = source->Fh_ef;
  FKappa = source->FKappa;
  FN_a = source->FN_a;
  FN_ua = source->FN_ua;
  Fphi = source->Fphi;
  Fpsi_ecNa = source->Fpsi_ecNa;
  Fpsi_edNa = source->Fpsi_edNa;
  Fs_Na = source->Fs_Na;
  FTau = source->FTau;
  FMassgebendeDuebel = source->FMassgebendeDuebel;
}

// ---- TBondStrengthFailure_ACI318_08

TBondStrengthFailure_ACI318_08::TBondStrengthFailure_ACI318_08() {
  FNachweisKind = core::TNachweisKind::nkBondStrength_ACI318_08;
}

void TBondStrengthFailure_ACI318_08::DvDescribe(
    persistence::TClassBuilder<TBondStrengthFailure_ACI318_08>& c) {
  c.Field(DV_FIELD(Fpsi_gNa));
  c.Field(DV_FIELD(Fpsi_pNa));
  c.Field(DV_FIELD(FN_a0));
}

void TBondStrengthFailure_ACI318_08::Assign(const core::TCustomNachweis& aSource) {
  TCustomBondStrengthFailure_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TBondStrengthFailure_ACI318_08*>(&aSource);
  if (!source) return;
  Fpsi_gNa = source->Fpsi_gNa;
  Fpsi_pNa = source->Fpsi_pNa;
  FN_a0 = source->FN_a0;
}

// ---- TBondStrengthFailure_Seismic_ACI318_08

TBondStrengthFailure_Seismic_ACI318_08::TBondStrengthFailure_Seismic_ACI318_08() {
  FNachweisKind = core::TNachweisKind::nkBondStrength_Seismic_ACI318_08;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TBondStrengthFailure_Seismic_ACI318_08::DvDescribe(
    persistence::TClassBuilder<TBondStrengthFailure_Seismic_ACI318_08>& c) {
  c.Field(DV_FIELD(Fphi_seismic));
  c.Field(DV_FIELD(FAlpha_N_Seis));
  c.Field(DV_FIELD(FTau_BondStrength));
}

void TBondStrengthFailure_Seismic_ACI318_08::Assign(const core::TCustomNachweis& aSource) {
  TBondStrengthFailure_ACI318_08::Assign(aSource);
  const auto* source = dynamic_cast<const TBondStrengthFailure_Seismic_ACI318_08*>(&aSource);
  if (!source) return;
  Fphi_seismic = source->Fphi_seismic;
  FAlpha_N_Seis = source->FAlpha_N_Seis;
  FTau_BondStrength = source->FTau_BondStrength;
}

// ---- TCustomBondStrengthFailure_ACI318_11_14

void TCustomBondStrengthFailure_ACI318_11_14::DvDescribe(
    persistence::TClassBuilder<TCustomBondStrengthFailure_ACI318_11_14>& c) {
  c.Field(DV_FIELD(FLambda));
  c.Field(DV_FIELD(FN_ba));
  c.Field(DV_FIELD(Fpsi_cpNa));
  c.Field(DV_FIELD(Fksust));
  c.Field(DV_FIELD(Fn));
  c.Field(DV_FIELD(Fcamin));
  c.Field(DV_FIELD(Fc_ac));
}

void TCustomBondStrengthFailure_ACI318_11_14::Assign(const core::TCustomNachweis& aSource) {
  TCustomBondStrengthFailure_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomBondStrengthFailure_ACI318_11_14*>(&aSource);
  if (!source) return;
  FLambda = source->FLambda;
  FN_ba = source->FN_ba;
  Fpsi_cpNa = source->Fpsi_cpNa;
  Fksust = source->Fksust;
  Fn = source->Fn;
  Fcamin = source->Fcamin;
  Fc_ac = source->Fc_ac;
}

// ---- TBondStrengthFailure_ACI318_11

TBondStrengthFailure_ACI318_11::TBondStrengthFailure_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkBondStrength_ACI318_11;
}

// ---- TBondStrengthFailure_ACI318_14

TBondStrengthFailure_ACI318_14::TBondStrengthFailure_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkBondStrength_ACI318_14;
}

// ---- TCustomBondStrengthFailure_Seismic_ACI318_11_14

TCustomBondStrengthFailure_Seismic_ACI318_11_14::TCustomBondStrengthFailure_Seismic_ACI318_11_14() {
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TCustomBondStrengthFailure_Seismic_ACI318_11_14::DvDescribe(
    persistence::TClassBuilder<TCustomBondStrengthFailure_Seismic_ACI318_11_14>& c) {
  c.Field(DV_FIELD(Fphi_seismic));
  c.Field(DV_FIELD(FAlpha_N_seis));
  c.Field(DV_FIELD(FTau_BondStrength));
}

void TCustomBondStrengthFailure_Seismic_ACI318_11_14::Assign(const core::TCustomNachweis& aSource) {
  TCustomBondStrengthFailure_ACI318_11_14::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomBondStrengthFailure_Seismic_ACI318_11_14*>(&aSource);
  if (!source) return;
  Fphi_seismic = source->Fphi_seismic;
  FAlpha_N_seis = source->FAlpha_N_seis;
  FTau_BondStrength = source->FTau_BondStrength;
}

// ---- TBondStrengthFailure_Seismic_ACI318_11

TBondStrengthFailure_Seismic_ACI318_11::TBondStrengthFailure_Seismic_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkBondStrength_Seismic_ACI318_11;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

// ---- TBondStrengthFailure_Seismic_ACI318_14

TBondStrengthFailure_Seismic_ACI318_14::TBondStrengthFailure_Seismic_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkBondStrength_Seismic_ACI318_14;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

// ---- TCustomBonsdStrengthSustained_ACI318

void TCustomBonsdStrengthSustained_ACI318::DvDescribe(
    persistence::TClassBuilder<TCustomBonsdStrengthSustained_ACI318>& c) {
  c.Field(DV_FIELD(FTau));
  c.Field(DV_FIELD(Fd));
  c.Field(DV_FIELD(Fh_ef));
  c.Field(DV_FIELD(FPhi));
  c.Field(DV_FIELD(FFactor_Sustained));
  c.Field(DV_FIELD(FN_ua));
  c.Field(DV_FIELD(FKappa));
}

std::string TCustomBonsdStrengthSustained_ACI318::ShortName() const {
  return "β_N,ba";
}

void TCustomBonsdStrengthSustained_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomNachweis_Tension_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomBonsdStrengthSustained_ACI318*>(&aSource);
  if (!source) return;
  FTau = source->FTau;
  Fd = source->Fd;
  Fh_ef = source->Fh_ef;
  FPhi = source->FPhi;
  FFactor_Sustained = source->FFactor_Sustained;
  FN_ua = source->FN_ua;
  FKappa = source->FKappa;
}

// ---- TBondStrengthSustainedFailure_ACI318_08

TBondStrengthSustainedFailure_ACI318_08::TBondStrengthSustainedFailure_ACI318_08() {
  FNachweisKind = core::TNachweisKind::nkBondStrengthSustained_ACI318_08;
}

void TBondStrengthSustainedFailure_ACI318_08::DvDescribe(
    persistence::TClassBuilder<TBondStrengthSustainedFailure_ACI318_08>& c) {
  c.Field(DV_FIELD(FN_a0));
  c.Field(DV_FIELD(FTau_BondStrength));
  c.Field(DV_FIELD(FAlpha_N_seis));
}

void TBondStrengthSustainedFailure_ACI318_08::Assign(const core::TCustomNachweis& aSource) {
  TCustomBonsdStrengthSustained_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TBondStrengthSustainedFailure_ACI318_08*>(&aSource);
  if (!source) return;
  FN_a0 = source->FN_a0;
  FTau_BondStrength = source->FTau_BondStrength;
  FAlpha_N_seis = source->FAlpha_N_seis;
}

// ---- TBondStrengthSustainedFailure_Seismic_ACI318_08

TBondStrengthSustainedFailure_Seismic_ACI318_08::TBondStrengthSustainedFailure_Seismic_ACI318_08() {
  FNachweisKind = core::TNachweisKind::nkBondStrengthSustained_Seismic_ACI318_08;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

// ---- TCustomBondStrengthSustainedFailure_ACI318_11_14

void TCustomBondStrengthSustainedFailure_ACI318_11_14::DvDescribe(
    persistence::TClassBuilder<TCustomBondStrengthSustainedFailure_ACI318_11_14>& c) {
  c.Field(DV_FIELD(Fksust));
  c.Field(DV_FIELD(FN_ba));
  c.Field(DV_FIELD(FLambda));
  c.Field(DV_FIELD(FTau_BondStrength));
  c.Field(DV_FIELD(FAlpha_N_seis));
}

void TCustomBondStrengthSustainedFailure_ACI318_11_14::Assign(const core::TCustomNachweis& aSource) {
  TCustomBonsdStrengthSustained_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomBondStrengthSustainedFailure_ACI318_11_14*>(&aSource);
  if (!source) return;
  Fksust = source->Fksust;
  FN_ba = source->FN_ba;
  FLambda = source->FLambda;
  FTau_BondStrength = source->FTau_BondStrength;
  FAlpha_N_seis = source->FAlpha_N_seis;
}

// ---- TBondStrengthSustainedFailure_ACI318_11

TBondStrengthSustainedFailure_ACI318_11::TBondStrengthSustainedFailure_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkBondStrengthSustained_ACI318_11;
}

// ---- TBondStrengthSustainedFailure_ACI318_14

TBondStrengthSustainedFailure_ACI318_14::TBondStrengthSustainedFailure_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkBondStrengthSustained_ACI318_14;
}

// ---- TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14

// ---- TBondStrengthSustainedFailure_Seismic_ACI318_11

TBondStrengthSustainedFailure_Seismic_ACI318_11::TBondStrengthSustainedFailure_Seismic_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkBondStrengthSustained_Seismic_ACI318_11;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

// ---- TBondStrengthSustainedFailure_Seismic_ACI318_14

TBondStrengthSustainedFailure_Seismic_ACI318_14::TBondStrengthSustainedFailure_Seismic_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkBondStrengthSustained_Seismic_ACI318_14;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

// ---- report lines

void TBondStrengthFailure_ACI318_11::UpdateReport(core::TReportFormat) {
  WriteBondReport(*this, TReportEdition::re11, nullptr);
}

void TBondStrengthFailure_ACI318_14::UpdateReport(core::TReportFormat) {
  WriteBondReport(*this, TReportEdition::re14, nullptr);
}

void TBondStrengthFailure_Seismic_ACI318_11::UpdateReport(core::TReportFormat) {
  WriteBondReport(*this, TReportEdition::re11, this);
}

void TBondStrengthFailure_Seismic_ACI318_14::UpdateReport(core::TReportFormat) {
  WriteBondReport(*this, TReportEdition::re14, this);
}

void TBondStrengthSustainedFailure_ACI318_11::UpdateReport(core::TReportFormat) {
  WriteSustainedReport(*this, TReportEdition::re11, false);
}

void TBondStrengthSustainedFailure_ACI318_14::UpdateReport(core::TReportFormat) {
  WriteSustainedReport(*this, TReportEdition::re14, false);
}

void TBondStrengthSustainedFailure_Seismic_ACI318_11::UpdateReport(core::TReportFormat) {
  WriteSustainedReport(*this, TReportEdition::re11, true);
}

void TBondStrengthSustainedFailure_Seismic_ACI318_14::UpdateReport(core::TReportFormat) {
  WriteSustainedReport(*this, TReportEdition::re14, true);
}

}  // namespace calc_aci318
