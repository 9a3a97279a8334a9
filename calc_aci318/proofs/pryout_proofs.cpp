/*
 * Registers the pry-out proof classes, describes and copies their fields, and writes the report of
 * a single anchor for the 2011 and 2014 editions. Strengths and factors are not calculated here:
 * the report prints what the fields hold, so they have to be filled before UpdateReport runs. An
 * UpdateReport override passes its object, the edition and, where they apply, the seismic factor
 * and the bond values to WriteAnchorReport, which writes the breakout lines and then the bond
 * lines. DvDescribe and Assign work level by level along the class hierarchy, each handling just
 * the fields its own class adds.
 */
#include "calc_aci318/proofs/pryout_proofs.h"

#include "calc_aci318/proofs/pryout_report_lines.h"
#include "foundation/format_text.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {

namespace {

// Registration runs as a side effect of initialising this constant, before any code has to ask for
// it; nothing reads the value, hence maybe_unused. The intermediate TCustom classes are registered
// as well as the final ones, and each base stands before the classes derived from it. A new proof
// class in this family needs its own line here.
[[maybe_unused]] const bool cRegistered = [] {
  core::RegisterNachweisClass<TCustomPryoutFailure_ACI318>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Anchor_ACI318>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Anchor_Mechanical_ACI318>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Mechanical_ACI318_08>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Mechanical_ACI318_11>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Mechanical_ACI318_14>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Anchor_Adehsive_ACI318>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Adhesive_ACI318_08>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Adhesive_ACI318_11>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Adhesive_ACI318_14>();
  core::RegisterNachweisClass<TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11>();
  core::RegisterNachweisClass<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14>();
  return true;
}();

}  // namespace

namespace pryout_lines {

using core::TLineType;

// Strictly less, with values that SameValue takes as equal counted as not below. An edge distance
// that misses its limit only by rounding, say 149.9999999999 against 150, thus gets the same
// equation number as one lying exactly on it.
bool Below(double a, double b) {
  return a < b && !foundation::SameValue(a, b);
}

// The optional factor comes as a pointer: null leaves out the ψ_{ec,N} line, which the
// single-anchor report relies on because its N_{cb} formula has no such factor. The final N_b line
// gives the result of the formula and inputs listed just before it.
void WriteBreakoutLines(TACI318ReportLines& r, const TCustomPryoutFailure_ACI318& p, const double* aPsi_ecN) {
  r.EditionLine("A_{Nc}", r.Area(p.FA_Nc), "D.5.2.1", "17.4.2.1");
  r.EditionLine("A_{Nc0}", r.Area(p.FA_Nc0), "D.5.2.1 (D-5)", "17.4.2.1 (17.4.2.1c)");
  if (aPsi_ecN) r.EditionLine("ψ_{ec,N}", FixedText(*aPsi_ecN, 2), "D.5.2.4 (D-8)", "17.4.2.4 (17.4.2.4)");
  // The comparison picks only the equation number; the factor is printed as stored. With h_ef =
  // 100 the limit is 150: c_a,min = 120 cites (D-10), c_a,min = 150 cites (D-9). The test must
  // therefore agree with the one used when Fpsi_edN was calculated.
  if (Below(p.Fcamin, 1.5 * p.Fh_ef))
    r.EditionLine("ψ_{ed,N}", FixedText(p.Fpsi_edN, 2), "D.5.2.5 (D-10)", "17.4.2.5 (17.4.2.5b)");
  else
    r.EditionLine("ψ_{ed,N}", FixedText(p.Fpsi_edN, 2), "D.5.2.5 (D-9)", "17.4.2.5 (17.4.2.5a)");
  r.EditionLine("ψ_{c,N}", FixedText(p.Fpsi_cN, 2), "D.5.2.6", "17.4.2.6");
  // Same pattern with c_ac as the limit: c_a,min = 120 against c_ac = 200 cites (D-12), 200
  // against 200 cites (D-11). If both are still at their initial 0, the second branch is taken.
  if (Below(p.Fcamin, p.Fcac))
    r.EditionLine("ψ_{cp,N}", FixedText(p.Fpsi_cpN, 2), "D.5.2.7 (D-12)", "17.4.2.7 (17.4.2.7b)");
  else
    r.EditionLine("ψ_{cp,N}", FixedText(p.Fpsi_cpN, 2), "D.5.2.7 (D-11)", "17.4.2.7 (17.4.2.7a)");
  r.EditionLine("N_b", foundation::Format("k_c * λ_c * √(f_c^') * h_{ef}^{%.1f}", {1.5}), "D.5.2.2 (D-6)",
                "17.4.2.2 (17.4.2.2a)");
  r.EditionLine("k_c", NumberText(p.Fk_c), "D.5.2.2", "17.4.2.2");
  r.EditionLine("λ_c", NumberText(p.FLambda_c), "D.3.6", "17.2.6");
  r.Line("f_c'", r.Stress(p.Ff_c), "", TLineType::ltInput, "");
  r.Line("h_{ef}", r.Length(p.Fh_ef), "", TLineType::ltGeneral, "");
  r.Line("N_b", r.Force(p.FN_b), "", TLineType::ltGeneral, "");
}

// The equation labels of ψ_cp,Na read "(17.4.5.5a)" and "(17.4.5.5b)", as ACI 318-14 numbers them.
void WriteBondLines(TACI318ReportLines& r, const TBondValues& b) {
  // Symbol, formula and clauses of the heading line come from the caller, as does the symbol of
  // the result line at the end, so the two must name the same strength. The lines between them
  // have fixed symbols and clauses.
  r.EditionLine(b.Symbol, b.Formula, b.Clause11, b.Clause14);
  r.EditionLine("A_{Na}", r.Area(b.A_Na), "D.5.5.1", "17.4.5.1");
  r.EditionLine("A_{Na0}", r.Area(b.A_Na0), "D.5.5.1 (D-20)", "17.4.5.1 (17.4.5.1c)");
  // Written only when the factor is set. AnchorBond does not assign it, in step with its formula,
  // which has no ψ_{ec,Na}.
  if (b.psi_ecNa)
    r.EditionLine("ψ_{ec,Na}", FixedText(*b.psi_ecNa, 2), "D.5.5.3 (D-23)", "17.4.5.3 (17.4.5.3)");
  // Below c_Na the reduced factor needs two decimals; at or beyond it the factor is 1.0 and one
  // decimal is enough. With c_Na = 160, an edge distance of 120 cites (D-25) and one of 160 cites
  // (D-24).
  if (Below(b.camin, b.c_Na))
    r.EditionLine("ψ_{ed,Na}", FixedText(b.psi_edNa, 2), "D.5.5.4 (D-25)", "17.4.5.4 (17.4.5.4b)");
  else
    r.EditionLine("ψ_{ed,Na}", FixedText(b.psi_edNa, 1), "D.5.5.4 (D-24)", "17.4.5.4 (17.4.5.4a)");
  if (Below(b.camin, b.c_ac))
    r.EditionLine("ψ_{cp,Na}", FixedText(b.psi_cpNa, 2), "D.5.5.5 (D-27)", "17.4.5.5 (17.4.5.5b)");
  else
    r.EditionLine("ψ_{cp,Na}", FixedText(b.psi_cpNa, 1), "D.5.5.5 (D-26)", "17.4.5.5 (17.4.5.5a)");
  r.EditionLine("N_{ba}", "κ * τ * λ_b * π * d_a * h_{ef}", "D.5.5.2 (D-22)", "17.4.5.2 (17.4.5.2)");
  r.Line("κ", NumberText(b.kappa), "", TLineType::ltApprovalACI, "");
  // In seismic proofs b.tau already contains α_N,seis, so it stands on the right of the equation
  // and must not be reduced again. Both stresses are multiplied by ksust, which keeps the equation
  // true: α = 0.80, bond strength 10, τ = 8 and ksust = 0.5 read as 0.80 * 5 = 4. A ksust left at
  // 0 would print zero stresses, so it has to be 1 when not applied.
  const std::string tau =
      b.seismic
          ? foundation::Format("%.2f * {%s} = {%s}", {b.alpha_N_seis, r.Stress(b.tau_bondstrength * b.ksust),
                                                      r.Stress(b.tau * b.ksust)})
          : r.Stress(b.tau * b.ksust);
  r.Line("τ", tau, "", TLineType::ltApprovalACI, "");
  r.EditionLine("λ_b", NumberText(b.lambda_b), "D.3.6", "17.2.6");
  r.Line("d_a", r.Length(b.d), "", TLineType::ltApprovalACI, "");
  r.Line("h_{ef}", r.Length(b.h_ef), "", TLineType::ltGeneral, "");
  r.Line("N_{ba}", r.Force(b.N_ba), "", TLineType::ltGeneral, "");
  r.Line(b.ResultSymbol, r.Force(b.N_a), "", TLineType::ltGeneral, "");
}

}  // namespace pryout_lines

namespace {

using core::TLineType;

// The pry-out report of one anchor, 2011 and 2014: mechanical when aBond is null, adhesive otherwise.
// V_cp = k_cp · N_cp is equation (D-40) of ACI 318-11 and (17.5.3.1a) of ACI 318-14.
void WriteAnchorReport(TCustomPryoutFailure_Anchor_ACI318& p, TReportEdition aEdition,
                       const double* aPhiSeismic, const pryout_lines::TBondValues* aBond) {
  // The edition enters the report only through this object. The calls below hand over both the
  // Appendix D and the chapter 17 reference, so one sequence of lines serves both editions.
  TACI318ReportLines r(p, aEdition);
  // A null factor means an ordinary proof. It is passed separately because the mechanical and
  // adhesive seismic classes each hold their own member for it and share no base that has one.
  const bool seismic = aPhiSeismic != nullptr;
  // The symbol here and the one in FinalResult at the end must stay the same. The ϕ_{seis} in this
  // formula, its own line below and the one in the design strength all depend on the same flag and
  // have to change together.
  r.Utilisation("β_{V,cp}", seismic ? "V_{ua} / (ϕ * ϕ_{seis} * V_{cp})" : "V_{ua} / (ϕ * V_{cp})");
  r.DesignLoad("V_{ua}", p.FV_ua);
  r.Line("ϕ", NumberText(p.Fphi), "", TLineType::ltApprovalACI, "");
  if (seismic) r.EditionLine("ϕ_{seis}", NumberText(*aPhiSeismic), "D.3.3.4.4", "17.2.3.4.4");
  r.EditionLine("V_{cp}", "k_{cp} * N_{cp}", "D.6.3.1 (D-40)", "17.5.3.1 (17.5.3.1a)");
  // The minimum is only stated here; FN_cp must already hold it. With N_cb = 40, N_a = 30 and k_cp
  // = 2, the report should go on to show N_cp = 30 and V_cp = 60.
  if (aBond) r.EditionLine("N_{cp}", "min(N_{cb} ; N_a)", "D.6.3.1", "17.5.3.1");
  r.Line("k_{cp}", NumberText(p.Fk_cp), "", TLineType::ltApprovalACI, "");
  r.EditionLine("N_{cb}", "{A_{Nc} / A_{Nc0}} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "D.5.2.1 (D-3)",
                "17.4.2.1 (17.4.2.1a)");
  pryout_lines::WriteBreakoutLines(r, p, nullptr);
  r.Line("N_{cb}", r.Force(p.FN_cb), "", TLineType::ltGeneral, "");
  // The bond lines come after N_{cb} and before N_{cp}, so that both strengths in the minimum have
  // been shown before its result.
  if (aBond) pryout_lines::WriteBondLines(r, *aBond);
  r.Line("N_{cp}", r.Force(p.FN_cp), "", TLineType::ltGeneral, "");
  r.Line("V_{cp}", r.Force(p.FV_cp), "", TLineType::ltGeneral, "");
  r.DesignStrength(seismic ? "ϕ * ϕ_{seis} * V_{cp}" : "ϕ * V_{cp}", "D.6.3", aBond ? "17.3.1.1" : "17.5.3");
  r.FinalResult("β_{V,cp}");
}

// The bond values of an adhesive anchor's pry-out proof; the seismic values only with aSeismic.
pryout_lines::TBondValues AnchorBond(
    const TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14& p,
    const TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14* aSeismic) {
  // For a seismic proof both parameters refer to the same object; the second gives access to the
  // members that the common 2011/2014 base does not have.
  pryout_lines::TBondValues b;
  b.Symbol = "N_a";
  b.Formula = "{A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}";
  b.Clause11 = "D.5.5.1 (D-18)";
  b.Clause14 = "17.4.5.1 (17.4.5.1a)";
  b.A_Na = p.FA_Na;
  b.A_Na0 = p.FA_Na0;
  b.psi_edNa = p.Fpsi_edNa;
  b.camin = p.Fcamin;
  // The limit for ψ_{ed,Na} is the critical edge distance, not the spacing Fs_crNa, which is twice
  // as large.
  b.c_Na = p.Fc_crNa;
  b.psi_cpNa = p.Fpsi_cpNa;
  // Fc_ac belongs to the adhesive classes and is separate from Fcac, which the breakout lines
  // compare with. Setting one does not set the other.
  b.c_ac = p.Fc_ac;
  b.kappa = p.Fkappa;
  b.tau = p.FTau;
  b.ksust = p.FKsust;
  // Ordinary proofs leave these three members as TBondValues initialises them; WriteBondLines
  // reads the last two only when seismic is true.
  if (aSeismic) {
    b.seismic = true;
    b.alpha_N_seis = aSeismic->FAlpha_N_seis;
    b.tau_bondstrength = aSeismic->FTau_Bondstrength;
  }
  b.lambda_b = p.FLambda_b;
  b.d = p.Fd;
  b.h_ef = p.Fh_ef;
  b.N_ba = p.FN_ba;
  b.ResultSymbol = "N_a";
  b.N_a = p.FN_a;
  return b;
}

}  // namespace

// ---- TCustomPryoutFailure_ACI318

void TCustomPryoutFailure_ACI318::DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_ACI318>& c) {
  // Only the members declared in this class are listed; the parent named in DV_CLASS describes its
  // own. The list matches the one in Assign, and a new member belongs in both, or it would be
  // missing from either the description or the copies.
  c.Field(DV_FIELD(FA_Nc0));
  c.Field(DV_FIELD(FA_Nc));
  c.Field(DV_FIELD(Ff_c));
  c.Field(DV_FIELD(Fk_cp));
  c.Field(DV_FIELD(Fk_c));
  c.Field(DV_FIELD(Fh_ef));
  c.Field(DV_FIELD(FLambda_c));
  c.Field(DV_FIELD(FN_b));
  c.Field(DV_FIELD(Fphi));
  c.Field(DV_FIELD(Fpsi_edN));
  c.Field(DV_FIELD(Fpsi_cpN));
  c.Field(DV_FIELD(Fpsi_cN));
  c.Field(DV_FIELD(FV_ua));
  c.Field(DV_FIELD(Fcamin));
  c.Field(DV_FIELD(Fcac));
  // These five are parallel vectors: the entries at one index describe the same anchor, so they
  // must keep equal length and order.
  c.Field(DV_FIELD(FDuebelNr));
  c.Field(DV_FIELD(FDuebelY));
  c.Field(DV_FIELD(FDuebelZ));
  c.Field(DV_FIELD(FDuebelVy));
  c.Field(DV_FIELD(FDuebelVz));
  c.Field(DV_FIELD(Fe_Ny));
  c.Field(DV_FIELD(Fe_Nz));
}

// Plain-text form of the symbol, without the braces used in the report lines. The classes derived
// in this module do not override it, so they share it.
std::string TCustomPryoutFailure_ACI318::ShortName() const {
  return "β_V,cp";
}

// Copies level by level, parent first, and stops adding members where the source's class parts
// from this one. An adhesive proof assigned from a mechanical one receives the members of the
// shear, pry-out and anchor levels, while its bond members keep their values.
void TCustomPryoutFailure_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomNachweis_Shear_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomPryoutFailure_ACI318*>(&aSource);
  // A source of an unrelated kind is no error: the parent's part has been copied by now and the
  // members below stay as they were.
  if (!source) return;
  FA_Nc0 = source->FA_Nc0;
  FA_Nc = source->FA_Nc;
  Ff_c = source->Ff_c;
  Fk_cp = source->Fk_cp;
  Fk_c = source->Fk_c;
  Fh_ef = source->Fh_ef;
  FLambda_c = source->FLambda_c;
  FN_b = source->FN_b;
  Fphi = source->Fphi;
  Fpsi_edN = source->Fpsi_edN;
  Fpsi_cpN = source->Fpsi_cpN;
  Fpsi_cN = source->Fpsi_cN;
  FV_ua = source->FV_ua;
  Fcamin = source->Fcamin;
  Fcac = source->Fcac;
  // The vectors are copied by value, so later changes to the source's anchors do not reach this
  // proof.
  FDuebelNr = source->FDuebelNr;
  FDuebelY = source->FDuebelY;
  FDuebelZ = source->FDuebelZ;
  FDuebelVy = source->FDuebelVy;
  FDuebelVz = source->FDuebelVz;
  Fe_Ny = source->Fe_Ny;
  Fe_Nz = source->Fe_Nz;
}

// ---- TCustomPryoutFailure_Anchor_ACI318

void TCustomPryoutFailure_Anchor_ACI318::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Anchor_ACI318>& c) {
  c.Field(DV_FIELD(FN_cp));
  c.Field(DV_FIELD(FV_cp));
  c.Field(DV_FIELD(FN_cb));
}

// These three strengths are common to mechanical and adhesive proofs, so they pass between the
// two. They are copied as stored, and N_cp is not derived again from N_cb.
void TCustomPryoutFailure_Anchor_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomPryoutFailure_Anchor_ACI318*>(&aSource);
  if (!source) return;
  FN_cp = source->FN_cp;
  FV_cp = source->FV_cp;
  FN_cb = source->FN_cb;
}

// ---- TCustomPryoutFailure_Anchor_Mechanical_ACI318

// ---- TPryoutFailure_Anchor_Mechanical_ACI318_08

TPryoutFailure_Anchor_Mechanical_ACI318_08::TPryoutFailure_Anchor_Mechanical_ACI318_08() {
  // Each final class sets its own kind; the intermediate mechanical class sets none. Unlike the
  // 2011 and 2014 classes, this one does not override UpdateReport and keeps the inherited
  // behaviour.
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_08;
}

// ---- TPryoutFailure_Anchor_Mechanical_ACI318_11

TPryoutFailure_Anchor_Mechanical_ACI318_11::TPryoutFailure_Anchor_Mechanical_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_11;
}

// ---- TPryoutFailure_Anchor_Mechanical_ACI318_14

TPryoutFailure_Anchor_Mechanical_ACI318_14::TPryoutFailure_Anchor_Mechanical_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_14;
}

// ---- TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318

TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318::
    TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318() {
  // Set once for the three editions: this constructor runs before theirs, and they add only the
  // kind.
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318>& c) {
  c.Field(DV_FIELD(Fphi_Seismic));
}

// The parent is the general anchor class, not the ordinary mechanical one. An ordinary mechanical
// proof can still be the source, but it ends at the cast below and leaves Fphi_Seismic unchanged.
void TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Anchor_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318*>(&aSource);
  if (!source) return;
  Fphi_Seismic = source->Fphi_Seismic;
}

// ---- TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08

TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08::TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_08;
}

// ---- TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11

TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11::TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_11;
}

// ---- TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14

TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14::TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_14;
}

// ---- TCustomPryoutFailure_Anchor_Adehsive_ACI318

TCustomPryoutFailure_Anchor_Adehsive_ACI318::TCustomPryoutFailure_Anchor_Adehsive_ACI318() {
  // Replaces the member's initial 0 with the neutral factor, so κ does not cancel the product for
  // N_ba where nobody sets it. FKsust gets no such default and stays 0 until it is filled.
  Fkappa = 1.0;
}

void TCustomPryoutFailure_Anchor_Adehsive_ACI318::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Anchor_Adehsive_ACI318>& c) {
  c.Field(DV_FIELD(FA_Na));
  c.Field(DV_FIELD(FA_Na0));
  c.Field(DV_FIELD(Fc_crNa));
  c.Field(DV_FIELD(Fd));
  c.Field(DV_FIELD(Fh_ef_Na));
  c.Field(DV_FIELD(FN_a));
  c.Field(DV_FIELD(Fpsi_edNa));
  c.Field(DV_FIELD(Fs_crNa));
  c.Field(DV_FIELD(FTau));
  c.Field(DV_FIELD(Fc_ac));
  c.Field(DV_FIELD(Fkappa));
  c.Field(DV_FIELD(FKsust));
}

// With an adhesive source, its Fkappa replaces the 1.0 from the constructor; with any other source
// that 1.0, or whatever was set since, remains.
void TCustomPryoutFailure_Anchor_Adehsive_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Anchor_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomPryoutFailure_Anchor_Adehsive_ACI318*>(&aSource);
  if (!source) return;
  FA_Na = source->FA_Na;
  FA_Na0 = source->FA_Na0;
  Fc_crNa = source->Fc_crNa;
  Fd = source->Fd;
  Fh_ef_Na = source->Fh_ef_Na;
  FN_a = source->FN_a;
  Fpsi_edNa = source->Fpsi_edNa;
  Fs_crNa = source->Fs_crNa;
  FTau = source->FTau;
  Fc_ac = source->Fc_ac;
  Fkappa = source->Fkappa;
  FKsust = source->FKsust;
}

// ---- TPryoutFailure_Anchor_Adhesive_ACI318_08

TPryoutFailure_Anchor_Adhesive_ACI318_08::TPryoutFailure_Anchor_Adhesive_ACI318_08() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_08;
}

void TPryoutFailure_Anchor_Adhesive_ACI318_08::DvDescribe(
    persistence::TClassBuilder<TPryoutFailure_Anchor_Adhesive_ACI318_08>& c) {
  // The 2008 proof keeps its basic bond strength and ψ_p,Na in members of its own, where the 2011
  // and 2014 classes have FN_ba and Fpsi_cpNa.
  c.Field(DV_FIELD(FN_a0));
  c.Field(DV_FIELD(Fpsi_pNa));
}

// A 2011 or 2014 source fills only the common adhesive members. Its FN_ba and Fpsi_cpNa are not
// carried over into FN_a0 and Fpsi_pNa.
void TPryoutFailure_Anchor_Adhesive_ACI318_08::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Anchor_Adehsive_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TPryoutFailure_Anchor_Adhesive_ACI318_08*>(&aSource);
  if (!source) return;
  FN_a0 = source->FN_a0;
  Fpsi_pNa = source->Fpsi_pNa;
}

// ---- TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08

TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08::TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08() {
  // The base is the ordinary 2008 class, whose constructor has already entered the non-seismic
  // kind, so this assignment must overwrite it. The load type is set here too, as there is no
  // seismic base in between to do it.
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_08;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08::DvDescribe(
    persistence::TClassBuilder<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08>& c) {
  // Despite its spelling, this member holds ϕ_seis and is published as the property Phi_Seismic.
  c.Field(DV_FIELD(FPsi_Seismic));
  c.Field(DV_FIELD(FAlpha_N_seis));
}

void TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08::Assign(const core::TCustomNachweis& aSource) {
  TPryoutFailure_Anchor_Adhesive_ACI318_08::Assign(aSource);
  const auto* source = dynamic_cast<const TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08*>(&aSource);
  if (!source) return;
  FPsi_Seismic = source->FPsi_Seismic;
  FAlpha_N_seis = source->FAlpha_N_seis;
}

// ---- TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14

void TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14>& c) {
  c.Field(DV_FIELD(FLambda_b));
  c.Field(DV_FIELD(FN_ba));
  c.Field(DV_FIELD(Fpsi_cpNa));
}

// A seismic proof also passes the cast, being derived from this class. An ordinary proof assigned
// from it takes over FTau with the seismic reduction included, but not the factor that explains
// it.
void TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Anchor_Adehsive_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14*>(&aSource);
  if (!source) return;
  FLambda_b = source->FLambda_b;
  FN_ba = source->FN_ba;
  Fpsi_cpNa = source->Fpsi_cpNa;
}

// ---- TPryoutFailure_Anchor_Adhesive_ACI318_11

TPryoutFailure_Anchor_Adhesive_ACI318_11::TPryoutFailure_Anchor_Adhesive_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_11;
}

// ---- TPryoutFailure_Anchor_Adhesive_ACI318_14

TPryoutFailure_Anchor_Adhesive_ACI318_14::TPryoutFailure_Anchor_Adhesive_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_14;
}

// ---- TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14

TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14::
    TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14() {
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14::DvDescribe(
    persistence::TClassBuilder<TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14>& c) {
  // The unreduced bond stress is kept beside the reduced FTau so that the report can show the step
  // from one to the other.
  c.Field(DV_FIELD(FPhi_Seismic));
  c.Field(DV_FIELD(FAlpha_N_seis));
  c.Field(DV_FIELD(FTau_Bondstrength));
}

// An ordinary source overwrites FTau but leaves these three members alone. They have to be filled
// again before the report, which prints them together with FTau as one equation.
void TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14::Assign(const core::TCustomNachweis& aSource) {
  TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14::Assign(aSource);
  const auto* source =
      dynamic_cast<const TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14*>(&aSource);
  if (!source) return;
  FPhi_Seismic = source->FPhi_Seismic;
  FAlpha_N_seis = source->FAlpha_N_seis;
  FTau_Bondstrength = source->FTau_Bondstrength;
}

// ---- TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11

TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11::TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_11;
}

// ---- TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14

TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14::TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_14;
}

// ---- report lines

void TPryoutFailure_Anchor_Mechanical_ACI318_11::UpdateReport(core::TReportFormat) {
  // The report format is ignored, so the same lines are written for each format. The two nulls
  // select the ordinary load case and leave out the bond part.
  WriteAnchorReport(*this, TReportEdition::re11, nullptr, nullptr);
}

void TPryoutFailure_Anchor_Mechanical_ACI318_14::UpdateReport(core::TReportFormat) {
  WriteAnchorReport(*this, TReportEdition::re14, nullptr, nullptr);
}

void TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11::UpdateReport(core::TReportFormat) {
  // The address of the member is passed even if its value is 0: a seismic report is chosen by the
  // pointer, not by the number.
  WriteAnchorReport(*this, TReportEdition::re11, &Fphi_Seismic, nullptr);
}

void TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14::UpdateReport(core::TReportFormat) {
  WriteAnchorReport(*this, TReportEdition::re14, &Fphi_Seismic, nullptr);
}

void TPryoutFailure_Anchor_Adhesive_ACI318_11::UpdateReport(core::TReportFormat) {
  // The bond values are a snapshot taken on each call, so changes to the members show up only
  // after UpdateReport runs again. The local object needs to last just for the call below.
  const pryout_lines::TBondValues bond = AnchorBond(*this, nullptr);
  WriteAnchorReport(*this, TReportEdition::re11, nullptr, &bond);
}

void TPryoutFailure_Anchor_Adhesive_ACI318_14::UpdateReport(core::TReportFormat) {
  const pryout_lines::TBondValues bond = AnchorBond(*this, nullptr);
  WriteAnchorReport(*this, TReportEdition::re14, nullptr, &bond);
}

void TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11::UpdateReport(core::TReportFormat) {
  // The object is passed twice, once as the common base and once as the seismic class. Leaving the
  // second null would print τ without its reduction while the formulas still show ϕ_{seis}.
  const pryout_lines::TBondValues bond = AnchorBond(*this, this);
  WriteAnchorReport(*this, TReportEdition::re11, &FPhi_Seismic, &bond);
}

void TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14::UpdateReport(core::TReportFormat) {
  const pryout_lines::TBondValues bond = AnchorBond(*this, this);
  WriteAnchorReport(*this, TReportEdition::re14, &FPhi_Seismic, &bond);
}

}  // namespace calc_aci318
