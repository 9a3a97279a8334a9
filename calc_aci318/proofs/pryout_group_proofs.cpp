/*
 * Registers the pry-out proofs of the anchor group, gives the edition classes their identity,
 * carries their fields through copying and persistence, and writes the 2011 and 2014 reports. The
 * proofs only hold values: no strength is computed here, so the fields have to be filled before
 * UpdateReport runs. A reporting class hands itself to WriteGroupReport, with the address of its
 * seismic factor if it is seismic and with the bond values from GroupBond if it is adhesive. A
 * null pointer means that the part does not apply, which lets one writer serve all eight reporting
 * classes. The 2008 classes override no report.
 */
#include "calc_aci318/proofs/pryout_group_proofs.h"

#include "calc_aci318/proofs/pryout_report_lines.h"

namespace calc_aci318 {

namespace {

using core::TLineType;

// Runs during static initialisation; the constant exists to trigger the lambda, and nothing reads
// it. The intermediate bases are registered along with the edition classes, each parent ahead of
// its children. A class added to the header needs its own line here.
[[maybe_unused]] const bool cRegistered = [] {
  core::RegisterNachweisClass<TCustomPryoutFailure_Group_ACI318>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Group_Mechanical_ACI318>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Mechanical_ACI318_08>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Mechanical_ACI318_11>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Mechanical_ACI318_14>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Mechanical_Seismic_ACI318_08>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Mechanical_Seismic_ACI318_11>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Mechanical_Seismic_ACI318_14>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Group_Adhesive_ACI318>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Adhesive_ACI318_08>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Adhesive_Seismic_ACI318_08>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Group_Adhesive_ACI318_11_14>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Adhesive_ACI318_11>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Adhesive_ACI318_14>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Adhesive_Seismic_ACI318_11>();
  core::RegisterNachweisClass<TPryoutFailure_Group_Adhesive_Seismic_ACI318_14>();
  return true;
}();

// The pry-out report of the group, 2011 and 2014: mechanical when aBond is null, adhesive otherwise.
// V_cp,g = k_cp · N_cp,g is equation (D-41) of ACI 318-11 and (17.5.3.1b) of ACI 318-14. Every group
// symbol is the one the report defines in its own lines (N_cb,g, N_cp,g, V_cp,g), and the group's bond
// strength is N_ag as ACI 318 names it (D-19, 17.4.5.1b), in both editions.
void WriteGroupReport(TCustomPryoutFailure_Group_ACI318& p, TReportEdition aEdition,
                      const double* aPhiSeismic, const pryout_lines::TBondValues* aBond) {
  // Prints stored values beside symbolic formulas and evaluates none of them, so the fields must
  // already agree with the formulas. With N_cb,g = 80, N_ag = 60 and k_cp = 2, the adhesive lines
  // state N_cp,g = 60 and V_cp,g = 120, and those numbers have to stand in FN_cpg and FV_cpg.
  TACI318ReportLines r(p, aEdition);
  // The pointer alone decides, not FLoadType or the factor's value: a factor of 1 still brings the
  // ϕ_seis line and the longer formulas.
  const bool seismic = aPhiSeismic != nullptr;
  // Both branches show FV_ua and differ only in its symbol. Within a branch the utilisation
  // formula and the load line must use the same symbol, or the formula would refer to a load that
  // is not listed.
  if (aBond) {
    r.Utilisation("β_{V,cpg}", seismic ? "V_{ua} / (ϕ * ϕ_{seis} * V_{cp,g})" : "V_{ua} / (ϕ * V_{cp,g})");
    r.DesignLoad("V_{ua}", p.FV_ua);
  } else {
    r.Utilisation("β_{V,cpg}",
                  seismic ? "V_{ua,g} / (ϕ * ϕ_{seis} * V_{cp,g})" : "V_{ua,g} / (ϕ * V_{cp,g})");
    r.DesignLoad("V_{ua,g}", p.FV_ua);
  }
  r.Line("ϕ", NumberText(p.Fphi), "", TLineType::ltApprovalACI, "");
  // The pointer may be read only behind the flag, as it is null for ordinary proofs. The
  // utilisation and design strength formulas name ϕ_seis under the same flag, so the three places
  // change together.
  if (seismic) r.EditionLine("ϕ_{seis}", NumberText(*aPhiSeismic), "D.3.3.4.4", "17.2.3.4.4");
  // The two references are the 2011 clause first, then the 2014 one.
  r.EditionLine("V_{cp,g}", "k_{cp} * N_{cp,g}", "D.6.3.1 (D-41)", "17.5.3.1 (17.5.3.1b)");
  // Only an adhesive group has two candidates for N_cp,g. A mechanical group gets no minimum line;
  // its N_cp,g appears further down as a value.
  if (aBond) r.EditionLine("N_{cp,g}", "min(N_{cb,g} ; N_{ag})", "D.6.3.1", "17.5.3.1");
  r.Line("k_{cp}", NumberText(p.Fk_cp), "", TLineType::ltApprovalACI, "");
  // Shared by the formula line and the value line below, so that both carry the same symbol.
  const char* breakout = "N_{cb,g}";
  r.EditionLine(breakout, "{A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b",
                "D.5.2.1 (D-4)", "17.4.2.1 (17.4.2.1b)");
  // ψ_ec,N is declared by the group base and not by the general pry-out base, and is handed over
  // by its address besides the proof itself.
  pryout_lines::WriteBreakoutLines(r, p, &p.FPsi_ecN);
  r.Line(breakout, r.Force(p.FN_cbg), "", TLineType::ltGeneral, "");
  // Comes after the value of N_cb,g and before that of N_cp,g, so both operands of the minimum are
  // shown before its result.
  if (aBond) pryout_lines::WriteBondLines(r, *aBond);
  r.Line("N_{cp,g}", r.Force(p.FN_cpg), "", TLineType::ltGeneral, "");
  r.Line("V_{cp,g}", r.Force(p.FV_cpg), "", TLineType::ltGeneral, "");
  // As an example, ϕ = 0.7, ϕ_seis = 0.75 and V_cp,g = 120 make a design strength of 63, and a
  // shear of 31.5 then uses 50 % of it. The 2014 clause depends on whether the group is adhesive;
  // the 2011 clause is the same for both.
  r.DesignStrength(seismic ? "ϕ * ϕ_{seis} * V_{cp,g}" : "ϕ * V_{cp,g}", "D.6.3",
                   aBond ? "17.3.1.1" : "17.5.3");
  // Must be the symbol given to Utilisation at the top, which this line closes.
  r.FinalResult("β_{V,cpg}");
}

// The bond values of an adhesive group's pry-out proof; the seismic values only with aSeismic. The bond
// strength of a group is equation (D-19) / (17.4.5.1b), the one with ψ_ec,Na. aDepth is the h_ef shown.
pryout_lines::TBondValues GroupBond(const TCustomPryoutFailure_Group_Adhesive_ACI318_11_14& p,
                                    TReportEdition aEdition,
                                    const TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14* aSeismic,
                                    double aDepth) {
  (void)aEdition;
  // The result keeps the address of the proof's ψ_ec,Na, so it must not outlive the proof. The
  // callers satisfy this by using it within one UpdateReport call on the same object.
  pryout_lines::TBondValues b;
  b.Symbol = "N_{ag}";
  b.Formula = "{A_{Na} / A_{Na0}} * ψ_{ec,Na} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}";
  b.Clause11 = "D.5.5.1 (D-19)";
  b.Clause14 = "17.4.5.1 (17.4.5.1b)";
  b.A_Na = p.FA_Na;
  b.A_Na0 = p.FA_Na0;
  b.psi_ecNa = &p.Fpsi_ecNa;
  b.psi_edNa = p.Fpsi_edNa;
  // The smallest edge distance comes from the inherited pry-out fields, while c_Na beside it is
  // the adhesive base's own field.
  b.camin = p.Fcamin;
  b.c_Na = p.Fc_crNa;
  b.psi_cpNa = p.Fpsi_cpNa;
  b.c_ac = p.Fc_ac;
  b.kappa = p.FKappa;
  b.tau = p.FTau;
  b.ksust = p.FKsust;
  // FTau, passed above in both cases, is already the reduced stress in a seismic proof, and
  // FTau_Bondstrength is the stress before that reduction. Swapping them would show the reduction
  // on the wrong side. Without aSeismic the three members keep the values TBondValues starts with.
  if (aSeismic) {
    b.seismic = true;
    b.alpha_N_seis = aSeismic->FAlpha_N_Seis;
    b.tau_bondstrength = aSeismic->FTau_Bondstrength;
  }
  b.lambda_b = p.FLambda_b;
  b.d = p.Fd;
  // Given by the caller because an adhesive proof holds two depths, Fh_ef and Fh_efNA, and the
  // report classes do not all show the same one.
  b.h_ef = aDepth;
  b.N_ba = p.FN_ba;
  // The same text as Symbol, so the formula and the value read as one quantity. WriteGroupReport
  // also spells it out in its minimum line, so a renaming has to include that line.
  b.ResultSymbol = "N_{ag}";
  b.N_a = p.FN_ag;
  return b;
}

}  // namespace

// ---- TCustomPryoutFailure_Group_ACI318

void TCustomPryoutFailure_Group_ACI318::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Group_ACI318>& c) {
  // Names only the fields this class adds. A new field belongs both here and in Assign; if it is
  // missing in one of them, it is lost to persistence or to copying.
  c.Field(DV_FIELD(FN_cpg));
  c.Field(DV_FIELD(FV_cpg));
  c.Field(DV_FIELD(FMassgebendeDuebel));
  c.Field(DV_FIELD(FPsi_ecN));
  c.Field(DV_FIELD(FN_cbg));
}

// The parent copies its share first, then the cast tests whether the source is a group proof at
// all. For another kind of source the group fields keep their old values and no error is raised. A
// mechanical and an adhesive group proof can therefore exchange these five fields.
void TCustomPryoutFailure_Group_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomPryoutFailure_Group_ACI318*>(&aSource);
  if (!source) return;
  FN_cpg = source->FN_cpg;
  FV_cpg = source->FV_cpg;
  FMassgebendeDuebel = source->FMassgebendeDuebel;
  FPsi_ecN = source->FPsi_ecN;
  FN_cbg = source->FN_cbg;
}

// ---- TCustomPryoutFailure_Group_Mechanical_ACI318

// ---- TPryoutFailure_Group_Mechanical_ACI318_08

TPryoutFailure_Group_Mechanical_ACI318_08::TPryoutFailure_Group_Mechanical_ACI318_08() {
  // The three ordinary mechanical classes have the same fields; the kind is what a proof itself
  // carries to tell its edition.
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Mechanical_ACI318_08;
}

// ---- TPryoutFailure_Group_Mechanical_ACI318_11

TPryoutFailure_Group_Mechanical_ACI318_11::TPryoutFailure_Group_Mechanical_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Mechanical_ACI318_11;
}

// ---- TPryoutFailure_Group_Mechanical_ACI318_14

TPryoutFailure_Group_Mechanical_ACI318_14::TPryoutFailure_Group_Mechanical_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Mechanical_ACI318_14;
}

// ---- TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318

TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318::TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318() {
  // Set once for the three seismic mechanical editions. Their constructor bodies run after this
  // one and add only the kind.
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318>& c) {
  // The only field this level adds to the group's.
  c.Field(DV_FIELD(Fphi_Seismic));
}

// Goes straight to the group base, which is the direct parent here. An ordinary mechanical source
// still delivers the group fields and then fails the cast, so Fphi_Seismic keeps its previous
// value.
void TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Group_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318*>(&aSource);
  if (!source) return;
  Fphi_Seismic = source->Fphi_Seismic;
}

// ---- TPryoutFailure_Group_Mechanical_Seismic_ACI318_08

TPryoutFailure_Group_Mechanical_Seismic_ACI318_08::TPryoutFailure_Group_Mechanical_Seismic_ACI318_08() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_08;
}

// ---- TPryoutFailure_Group_Mechanical_Seismic_ACI318_11

TPryoutFailure_Group_Mechanical_Seismic_ACI318_11::TPryoutFailure_Group_Mechanical_Seismic_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_11;
}

// ---- TPryoutFailure_Group_Mechanical_Seismic_ACI318_14

TPryoutFailure_Group_Mechanical_Seismic_ACI318_14::TPryoutFailure_Group_Mechanical_Seismic_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_14;
}

// ---- TCustomPryoutFailure_Group_Adhesive_ACI318

TCustomPryoutFailure_Group_Adhesive_ACI318::TCustomPryoutFailure_Group_Adhesive_ACI318() {
  // Replaces the 0 of the member initialiser, which has already run at this point. Each adhesive
  // group proof, of whatever edition, thus starts with a neutral κ that stays 1 until someone sets
  // it.
  FKappa = 1.0;
}

void TCustomPryoutFailure_Group_Adhesive_ACI318::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Group_Adhesive_ACI318>& c) {
  // The bond fields shared by the three editions. What only some of them use is described by the
  // derived classes.
  c.Field(DV_FIELD(FA_Na0));
  c.Field(DV_FIELD(FA_Na));
  c.Field(DV_FIELD(Fc_crNa));
  c.Field(DV_FIELD(Fd));
  c.Field(DV_FIELD(Fh_efNA));
  c.Field(DV_FIELD(FN_ag));
  c.Field(DV_FIELD(Fpsi_ecNa));
  c.Field(DV_FIELD(Fpsi_edNa));
  c.Field(DV_FIELD(Fpsi_cpNa));
  c.Field(DV_FIELD(FTau));
  c.Field(DV_FIELD(Fs_crNa));
  c.Field(DV_FIELD(Fc_ac));
  c.Field(DV_FIELD(FKappa));
  c.Field(DV_FIELD(FKsust));
}

// From a mechanical group source only the inherited part arrives: the pry-out and breakout values
// of the group change, while the bond values stay those of the target. A caller mixing the two
// types has to fill the bond fields afterwards.
void TCustomPryoutFailure_Group_Adhesive_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Group_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomPryoutFailure_Group_Adhesive_ACI318*>(&aSource);
  if (!source) return;
  FA_Na0 = source->FA_Na0;
  FA_Na = source->FA_Na;
  Fc_crNa = source->Fc_crNa;
  Fd = source->Fd;
  Fh_efNA = source->Fh_efNA;
  FN_ag = source->FN_ag;
  Fpsi_ecNa = source->Fpsi_ecNa;
  Fpsi_edNa = source->Fpsi_edNa;
  Fpsi_cpNa = source->Fpsi_cpNa;
  FTau = source->FTau;
  Fs_crNa = source->Fs_crNa;
  Fc_ac = source->Fc_ac;
  FKappa = source->FKappa;
  FKsust = source->FKsust;
}

// ---- TPryoutFailure_Group_Adhesive_ACI318_08

TPryoutFailure_Group_Adhesive_ACI318_08::TPryoutFailure_Group_Adhesive_ACI318_08() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Adhesive_ACI318_08;
}

void TPryoutFailure_Group_Adhesive_ACI318_08::DvDescribe(
    persistence::TClassBuilder<TPryoutFailure_Group_Adhesive_ACI318_08>& c) {
  // The two 2008 quantities that have no counterpart among the fields of the later editions.
  c.Field(DV_FIELD(FN_a0));
  c.Field(DV_FIELD(Fpsi_gNa));
}

// A 2011 or 2014 adhesive source passes the parent's cast but not this one, so it delivers the
// common bond fields and leaves N_a0 and ψ_g,Na untouched.
void TPryoutFailure_Group_Adhesive_ACI318_08::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Group_Adhesive_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TPryoutFailure_Group_Adhesive_ACI318_08*>(&aSource);
  if (!source) return;
  FN_a0 = source->FN_a0;
  Fpsi_gNa = source->Fpsi_gNa;
}

// ---- TPryoutFailure_Group_Adhesive_Seismic_ACI318_08

TPryoutFailure_Group_Adhesive_Seismic_ACI318_08::TPryoutFailure_Group_Adhesive_Seismic_ACI318_08() {
  // The parent here is the ordinary 2008 class, whose constructor has just set the ordinary kind.
  // This line must override it, and the load type has to be set here too, since no seismic base
  // does it.
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_08;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TPryoutFailure_Group_Adhesive_Seismic_ACI318_08::DvDescribe(
    persistence::TClassBuilder<TPryoutFailure_Group_Adhesive_Seismic_ACI318_08>& c) {
  c.Field(DV_FIELD(FAlpha_N_Seis));
  c.Field(DV_FIELD(FPhi_Seismic));
}

// Copies in steps from the base downwards. An ordinary 2008 source fills everything except the two
// seismic factors, which stay as they were.
void TPryoutFailure_Group_Adhesive_Seismic_ACI318_08::Assign(const core::TCustomNachweis& aSource) {
  TPryoutFailure_Group_Adhesive_ACI318_08::Assign(aSource);
  const auto* source = dynamic_cast<const TPryoutFailure_Group_Adhesive_Seismic_ACI318_08*>(&aSource);
  if (!source) return;
  FAlpha_N_Seis = source->FAlpha_N_Seis;
  FPhi_Seismic = source->FPhi_Seismic;
}

// ---- TCustomPryoutFailure_Group_Adhesive_ACI318_11_14

void TCustomPryoutFailure_Group_Adhesive_ACI318_11_14::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Group_Adhesive_ACI318_11_14>& c) {
  // N_ba and its λ exist only from edition 2011 on; the 2008 class has N_a0 instead.
  c.Field(DV_FIELD(FLambda_b));
  c.Field(DV_FIELD(FN_ba));
}

// A 2008 source stops at the cast, after the common bond fields have been copied, so N_ba and λ_b
// then still belong to the target's earlier state.
void TCustomPryoutFailure_Group_Adhesive_ACI318_11_14::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Group_Adhesive_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomPryoutFailure_Group_Adhesive_ACI318_11_14*>(&aSource);
  if (!source) return;
  FLambda_b = source->FLambda_b;
  FN_ba = source->FN_ba;
}

// ---- TPryoutFailure_Group_Adhesive_ACI318_11

TPryoutFailure_Group_Adhesive_ACI318_11::TPryoutFailure_Group_Adhesive_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Adhesive_ACI318_11;
}

// ---- TPryoutFailure_Group_Adhesive_ACI318_14

TPryoutFailure_Group_Adhesive_ACI318_14::TPryoutFailure_Group_Adhesive_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Adhesive_ACI318_14;
}

// ---- TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14

TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14::
    TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14() {
  // Applies to both seismic editions, which derive from this class.
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14>& c) {
  // These values feed the seismic part of the report: the factor on the strength through
  // WriteGroupReport, the other two through GroupBond.
  c.Field(DV_FIELD(FAlpha_N_Seis));
  c.Field(DV_FIELD(FPhi_Seismic));
  c.Field(DV_FIELD(FTau_Bondstrength));
}

// An ordinary 2011 or 2014 source delivers FTau but no seismic values. The target then has a new
// FTau beside its old FTau_Bondstrength and α_N,seis, and these must be set again to match.
void TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Group_Adhesive_ACI318_11_14::Assign(aSource);
  const auto* source =
      dynamic_cast<const TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14*>(&aSource);
  if (!source) return;
  FAlpha_N_Seis = source->FAlpha_N_Seis;
  FPhi_Seismic = source->FPhi_Seismic;
  FTau_Bondstrength = source->FTau_Bondstrength;
}

// ---- TPryoutFailure_Group_Adhesive_Seismic_ACI318_11

TPryoutFailure_Group_Adhesive_Seismic_ACI318_11::TPryoutFailure_Group_Adhesive_Seismic_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_11;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

// ---- TPryoutFailure_Group_Adhesive_Seismic_ACI318_14

TPryoutFailure_Group_Adhesive_Seismic_ACI318_14::TPryoutFailure_Group_Adhesive_Seismic_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_14;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

// ---- report lines

void TPryoutFailure_Group_Mechanical_ACI318_11::UpdateReport(core::TReportFormat) {
  // Two null pointers select the ordinary mechanical form. The requested format is not evaluated
  // in any of these overrides.
  WriteGroupReport(*this, TReportEdition::re11, nullptr, nullptr);
}

void TPryoutFailure_Group_Mechanical_ACI318_14::UpdateReport(core::TReportFormat) {
  WriteGroupReport(*this, TReportEdition::re14, nullptr, nullptr);
}

// The address is that of a member of this object and is used only during the call, so no copy is
// needed.
void TPryoutFailure_Group_Mechanical_Seismic_ACI318_11::UpdateReport(core::TReportFormat) {
  WriteGroupReport(*this, TReportEdition::re11, &Fphi_Seismic, nullptr);
}

void TPryoutFailure_Group_Mechanical_Seismic_ACI318_14::UpdateReport(core::TReportFormat) {
  WriteGroupReport(*this, TReportEdition::re14, &Fphi_Seismic, nullptr);
}

// The ordinary 2011 report shows the inherited Fh_ef, not the bond proof's depth.
void TPryoutFailure_Group_Adhesive_ACI318_11::UpdateReport(core::TReportFormat) {
  const pryout_lines::TBondValues bond = GroupBond(*this, TReportEdition::re11, nullptr, Fh_ef);
  WriteGroupReport(*this, TReportEdition::re11, nullptr, &bond);
}

// The ordinary 2014 report shows the bond proof's own embedment depth.
void TPryoutFailure_Group_Adhesive_ACI318_14::UpdateReport(core::TReportFormat) {
  // If Fh_ef is 100 and Fh_efNA is 80, this report shows 80 for the bond, while the other three
  // adhesive reports show 100.
  const pryout_lines::TBondValues bond = GroupBond(*this, TReportEdition::re14, nullptr, Fh_efNA);
  WriteGroupReport(*this, TReportEdition::re14, nullptr, &bond);
}

// The object goes in twice: as the adhesive base for the common bond values and as the seismic
// base for the seismic ones. Passing null in the second place would drop the seismic bond values
// although ϕ_seis would still be listed.
void TPryoutFailure_Group_Adhesive_Seismic_ACI318_11::UpdateReport(core::TReportFormat) {
  const pryout_lines::TBondValues bond = GroupBond(*this, TReportEdition::re11, this, Fh_ef);
  WriteGroupReport(*this, TReportEdition::re11, &FPhi_Seismic, &bond);
}

// Shows Fh_ef like both 2011 reports, unlike the ordinary 2014 one.
void TPryoutFailure_Group_Adhesive_Seismic_ACI318_14::UpdateReport(core::TReportFormat) {
  const pryout_lines::TBondValues bond = GroupBond(*this, TReportEdition::re14, this, Fh_ef);
  WriteGroupReport(*this, TReportEdition::re14, &FPhi_Seismic, &bond);
}

}  // namespace calc_aci318
