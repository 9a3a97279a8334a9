/*
 * Persists, copies and prints the tension proofs for concrete breakout and pull-out. The proofs
 * hold results computed elsewhere; DvDescribe lists the fields for the result document, Assign
 * copies them between proofs, and WriteLines turns them into report lines in the order of its
 * calls. Ordinary and seismic proofs share one WriteLines per failure mode, and the pointer from
 * SeismicPhi() decides whether ϕ_seis appears in the formulas. A field added to a proof has to be
 * entered in both DvDescribe and Assign, or it is lost on saving or on copying. The proof classes
 * are registered while the program starts.
 */
#include "calc_aci318/proofs/breakout_pullout_proofs.h"

#include "foundation/format_text.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {

using core::TLineType;

namespace {

// a < b beyond the tolerance: a value equal to its limit takes the branch of the limit itself.
bool IsBelow(double a, double b) {
  // Both tests are needed: with a limit of 150, a value of 149.9999999999 that came out of
  // rounding counts as 150 and returns false, while 149 returns true.
  return a < b && !foundation::SameValue(a, b);
}

}  // namespace

// ---- Concrete breakout ------------------------------------------------------------------------------

void TConcreteBreakout_ACI318::DvDescribe(persistence::TClassBuilder<TConcreteBreakout_ACI318>& c) {
  c.Field(DV_FIELD(FN_ua));
  c.Field(DV_FIELD(FPhi));
  c.Field(DV_FIELD(FMassgebendeDuebel));
  c.Field(DV_FIELD(Fk_c));
  c.Field(DV_FIELD(Ff_c));
  c.Field(DV_FIELD(Fh_ef_));
  c.Field(DV_FIELD(FN_b));
  c.Field(DV_FIELD(FA_Nc));
  c.Field(DV_FIELD(FLambda));
  c.Field(DV_FIELD(FA_Nc0));
  c.Field(DV_FIELD(Fpsi_edN));
  c.Field(DV_FIELD(Fpsi_cN));
  c.Field(DV_FIELD(Fpsi_cpN));
  c.Field(DV_FIELD(FN_cb));
  c.Field(DV_FIELD(Fpsi_ecN));
  c.Field(DV_FIELD(Fn));
  c.Field(DV_FIELD(Fcamin));
  c.Field(DV_FIELD(FLoadFactor));
  c.Field(DV_FIELD(Fcac));
}

std::string TConcreteBreakout_ACI318::ShortName() const {
  return "β_N,c";
}

// A source of another proof class passes on only what the base Assign takes from it; the fields
// below then keep their previous values. The cast also accepts derived classes, so an ordinary
// proof can be filled from a seismic one, without its seismic factor.
void TConcreteBreakout_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomNachweis_Tension_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TConcreteBreakout_ACI318*>(&aSource);
  if (!source) return;
  FN_ua = source->FN_ua;
  FPhi = source->FPhi;
  FMassgebendeDuebel = source->FMassgebendeDuebel;
  Fk_c = source->Fk_c;
  Ff_c = source->Ff_c;
  Fh_ef_ = source->Fh_ef_;
  FN_b = source->FN_b;
  FA_Nc = source->FA_Nc;
  FLambda = source->FLambda;
  FA_Nc0 = source->FA_Nc0;
  Fpsi_edN = source->Fpsi_edN;
  Fpsi_cN = source->Fpsi_cN;
  Fpsi_cpN = source->Fpsi_cpN;
  FN_cb = source->FN_cb;
  Fpsi_ecN = source->Fpsi_ecN;
  Fn = source->Fn;
  Fcamin = source->Fcamin;
  FLoadFactor = source->FLoadFactor;
  Fcac = source->Fcac;
}

// Prints stored values and does not recompute the strength, so the fields must be filled
// consistently beforehand. The two clause texts passed to EditionLine belong to 318-11 and 318-14,
// in that order, and must be kept in step.
void TConcreteBreakout_ACI318::WriteLines(TACI318ReportLines& aLines) {
  // Exactly one anchor selects the single-anchor symbols and equations; any other count takes the
  // group wording.
  const bool single = Fn == 1;
  // Null means an ordinary proof. The pointer is tested before each dereference, and the same test
  // switches the utilisation and design strength formulas, so that ϕ_seis is listed exactly when
  // they contain it.
  const double* phiSeismic = SeismicPhi();
  if (single)
    aLines.Utilisation("β_{N,cb}", phiSeismic ? "N_{ua} / (ϕ * ϕ_{seis} * N_{cb})" : "N_{ua} / (ϕ * N_{cb})");
  else
    aLines.Utilisation("β_{N,cbg}",
                       phiSeismic ? "N_{ua,g} / (ϕ * ϕ_{seis} * N_{cb,g})" : "N_{ua,g} / (ϕ * N_{cb,g})");
  aLines.DesignLoad(single ? "N_{ua}" : "N_{ua,g}", FN_ua);
  aLines.Phi(FPhi, FLoadFactor);
  if (phiSeismic) aLines.EditionLine("ϕ_{seis}", NumberText(*phiSeismic), "D.3.3.4.4", "17.2.3.4.4");
  // The group formula has the additional factor ψ_ec,N, because only a group can be loaded
  // eccentrically to its own centroid; the single formula must stay without it to match the lines
  // that follow.
  if (single)
    aLines.EditionLine("N_{cb}", "{A_{Nc} / A_{Nc0}} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b", "D.5.2.1 (D-3)",
                       "17.4.2.1 (17.4.2.1a)");
  else
    aLines.EditionLine("N_{cb,g}", "{A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b",
                       "D.5.2.1 (D-4)", "17.4.2.1 (17.4.2.1b)");
  aLines.EditionLine("A_{Nc}", aLines.Area(FA_Nc), "D.5.2.1", "17.4.2.1");
  aLines.EditionLine("A_{Nc0}", aLines.Area(FA_Nc0), "D.5.2.1 (D-5)", "17.4.2.1 (17.4.2.1c)");
  // Printed for groups only, since the single-anchor formula above does not contain this factor.
  if (Fn > 1) aLines.EditionLine("ψ_{ec,N}", FixedText(Fpsi_ecN, 2), "D.5.2.4 (D-8)", "17.4.2.4 (17.4.2.4)");
  // Where the standard sets a factor to one, one decimal shows it as 1.0.
  if (IsBelow(Fcamin, 1.5 * Fh_ef_))
    aLines.EditionLine("ψ_{ed,N}", FixedText(Fpsi_edN, 2), "D.5.2.5 (D-10)", "17.4.2.5 (17.4.2.5b)");
  else
    aLines.EditionLine("ψ_{ed,N}", FixedText(Fpsi_edN, 1), "D.5.2.5 (D-9)", "17.4.2.5 (17.4.2.5a)");
  // Always two decimals here, as no limit is compared for this factor; its neighbours choose
  // decimals and equation number by edge distance.
  aLines.EditionLine("ψ_{c,N}", FixedText(Fpsi_cN, 2), "D.5.2.6", "17.4.2.6");
  // Same pattern as for ψ_ed,N, but against the critical edge distance: c_a,min = 150 with c_ac =
  // 200 cites the reducing equation and shows two decimals, while c_a,min = 200 counts as reaching
  // the limit and shows one. Both lengths must be in the same unit.
  if (IsBelow(Fcamin, Fcac))
    aLines.EditionLine("ψ_{cp,N}", FixedText(Fpsi_cpN, 2), "D.5.2.7 (D-12)", "17.4.2.7 (17.4.2.7b)");
  else
    aLines.EditionLine("ψ_{cp,N}", FixedText(Fpsi_cpN, 1), "D.5.2.7 (D-11)", "17.4.2.7 (17.4.2.7a)");
  // Only the exponent is filled in, giving h_ef to the power 1.5; the other symbols stay as text
  // and their values follow in the lines below.
  aLines.EditionLine("N_b", foundation::Format("k_c * λ_a * √(f_c^') * h_{ef}^{%.1f}", {1.5}),
                     "D.5.2.2 (D-6)", "17.4.2.2 (17.4.2.2a)");
  aLines.EditionLine("k_c", NumberText(Fk_c), "D.5.2.2", "17.4.2.2");
  aLines.EditionLine("λ_a", NumberText(FLambda), "D.3.6", "17.2.6");
  // From here on come the values that feed the formulas above, without a clause reference; the
  // line type marks f_c' as user input and the others as general values.
  aLines.Line("f_c'", aLines.Stress(Ff_c), "", TLineType::ltInput, "");
  aLines.Line("h_{ef}", aLines.Length(Fh_ef_), "", TLineType::ltGeneral, "");
  aLines.Line("N_b", aLines.Force(FN_b), "", TLineType::ltGeneral, "");
  // One field serves both cases: FN_cb holds the strength of the single anchor or of the whole
  // group, and only the symbol changes.
  aLines.Line(single ? "N_{cb}" : "N_{cbg}", aLines.Force(FN_cb), "", TLineType::ltGeneral, "");
  if (single)
    aLines.DesignStrength(phiSeismic ? "ϕ * ϕ_{seis} * N_{cb}" : "ϕ * N_{cb}", "D.5.2", "17.4.2");
  else
    aLines.DesignStrength(phiSeismic ? "ϕ * ϕ_{seis} * N_{cbg}" : "ϕ * N_{cbg}", "D.5.2", "17.4.2");
  aLines.FinalResult("β_{N,cb}");
}

TConcreteBreakout_Seismic_ACI318::TConcreteBreakout_Seismic_ACI318() {
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TConcreteBreakout_Seismic_ACI318::DvDescribe(
    persistence::TClassBuilder<TConcreteBreakout_Seismic_ACI318>& c) {
  c.Field(DV_FIELD(FPhi_Seismic));
}

// Copying from an ordinary breakout proof fills the shared fields and leaves FPhi_Seismic as it
// was.
void TConcreteBreakout_Seismic_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TConcreteBreakout_ACI318::Assign(aSource);
  if (const auto* source = dynamic_cast<const TConcreteBreakout_Seismic_ACI318*>(&aSource))
    FPhi_Seismic = source->FPhi_Seismic;
}

// ---- Pull-out ---------------------------------------------------------------------------------------

void TPulloutFailure_ACI318::DvDescribe(persistence::TClassBuilder<TPulloutFailure_ACI318>& c) {
  c.Field(DV_FIELD(Ff_c));
  c.Field(DV_FIELD(FN_ua));
  c.Field(DV_FIELD(FPhi));
  c.Field(DV_FIELD(FN_p));
  c.Field(DV_FIELD(Fn));
  c.Field(DV_FIELD(Ff_c_Factor));
  c.Field(DV_FIELD(FPsiCp));
  c.Field(DV_FIELD(FLoadFactor));
  c.Field(DV_FIELD(FNp_fc));
  c.Field(DV_FIELD(FMinStrength));
}

std::string TPulloutFailure_ACI318::ShortName() const {
  return "β_N,p";
}

// Follows the breakout proof: the base part is always copied, the pull-out fields only when the
// source is a pull-out proof.
void TPulloutFailure_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomNachweis_Tension_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TPulloutFailure_ACI318*>(&aSource);
  if (!source) return;
  Ff_c = source->Ff_c;
  FN_ua = source->FN_ua;
  FPhi = source->FPhi;
  FN_p = source->FN_p;
  Fn = source->Fn;
  Ff_c_Factor = source->Ff_c_Factor;
  FPsiCp = source->FPsiCp;
  FLoadFactor = source->FLoadFactor;
  FNp_fc = source->FNp_fc;
  FMinStrength = source->FMinStrength;
}

// Written per anchor, so there is no group wording here. Fn is the exponent of the concrete
// strength ratio in this class, not a number of anchors as in the breakout proof.
void TPulloutFailure_ACI318::WriteLines(TACI318ReportLines& aLines) {
  const double* phiSeismic = SeismicPhi();
  aLines.Utilisation("β_{N,p}", phiSeismic ? "N_{ua} / (ϕ * ϕ_{seis} * N_{pn})" : "N_{ua} / (ϕ * N_{pn})");
  aLines.DesignLoad("N_{ua}", FN_ua);
  aLines.Phi(FPhi, FLoadFactor);
  // The seismic factor 0.75 of pull-out is given with the design strengths of 318-11 D.3.3.4.4 and
  // 318-14 17.2.3.4.4, not with the options of D.3.3.4.3 / 17.2.3.4.3.
  if (phiSeismic)
    aLines.EditionLine(aLines.Edition() == TReportEdition::re11 ? "ϕ_{seis}" : "ϕ_{seismic}",
                       NumberText(*phiSeismic), "D.3.3.4.4", "17.2.3.4.4");
  // The cracking factor is ψ_c,P (D.5.3.6, 17.4.3.6), and the design strength is ϕ times N_pn, which
  // includes it: the symbols say so.
  aLines.EditionLine("N_{pn}", "ψ_{c,P} * N_{p,fc}", "D.5.3 (D-13)", "17.4.3.1 (17.4.3.1)");
  aLines.EditionLine("ψ_{c,P}", NumberText(FPsiCp), "", "");
  // This line shows the formula and a later one the stored value. FMinStrength is the reference
  // concrete strength and is printed without a unit, so it has to be in the unit of Ff_c. For
  // example, N_p = 10, f_c' = 4000, reference 2500 and n = 0.5 give 10 * √1.6, about 12.65.
  aLines.Line("N_{p,fc}", core::TCustomNachweis::ValueStr("N_p * (f_c' / %v)^n", {FMinStrength}), "",
              TLineType::ltApprovalACI, "");
  aLines.Line("N_p", aLines.Force(FN_p), "", TLineType::ltApprovalACI, "");
  aLines.Line("fc'", aLines.Stress(Ff_c), "", TLineType::ltInput, "");
  aLines.Line("n", NumberText(Fn), "", TLineType::ltApprovalACI, "");
  aLines.Line("N_{p,fc}", aLines.Force(FNp_fc), "", TLineType::ltApprovalACI, "");
  // N_pn has no field of its own and is formed here: ψ_c,P = 1.4 and N_p,fc = 20 give 28.
  // Calculators must therefore store FNp_fc without the cracking factor, otherwise it would count
  // twice in the report.
  aLines.Line("N_{pn}", aLines.Force(FPsiCp * FNp_fc), "", TLineType::ltApprovalACI, "");
  aLines.DesignStrength(phiSeismic ? "ϕ * ϕ_{seis} * N_{pn}" : "ϕ * N_{pn}", "D.5.3", "17.4.3");
  aLines.FinalResult("β_{N,p}");
}

TPulloutFailure_Seismic_ACI318::TPulloutFailure_Seismic_ACI318() {
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TPulloutFailure_Seismic_ACI318::DvDescribe(
    persistence::TClassBuilder<TPulloutFailure_Seismic_ACI318>& c) {
  c.Field(DV_FIELD(FPhi_Seismic));
}

// A source that is not a seismic pull-out proof leaves FPhi_Seismic unchanged.
void TPulloutFailure_Seismic_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TPulloutFailure_ACI318::Assign(aSource);
  if (const auto* source = dynamic_cast<const TPulloutFailure_Seismic_ACI318*>(&aSource))
    FPhi_Seismic = source->FPhi_Seismic;
}

// ---- Registration -----------------------------------------------------------------------------------

void RegisterBreakoutPulloutProofs() {
  using core::RegisterNachweisClass;
  // The shared base classes are registered along with the classes of each edition; a new proof
  // class of either failure mode needs its own entry in this list.
  RegisterNachweisClass<TConcreteBreakout_ACI318>();
  RegisterNachweisClass<TConcreteBreakoutTension_ACI318_08>();
  RegisterNachweisClass<TConcreteBreakoutTension_ACI318_11>();
  RegisterNachweisClass<TConcreteBreakoutTension_ACI318_14>();
  RegisterNachweisClass<TConcreteBreakout_Seismic_ACI318>();
  RegisterNachweisClass<TConcreteBreakoutSeismicTension_ACI318_08>();
  RegisterNachweisClass<TConcreteBreakoutSeismicTension_ACI318_11>();
  RegisterNachweisClass<TConcreteBreakoutSeismicTension_ACI318_14>();
  RegisterNachweisClass<TPulloutFailure_ACI318>();
  RegisterNachweisClass<TPulloutFailureTension_ACI318_08>();
  RegisterNachweisClass<TPulloutFailureTension_ACI318_11>();
  RegisterNachweisClass<TPulloutFailureTension_ACI318_14>();
  RegisterNachweisClass<TPulloutFailure_Seismic_ACI318>();
  RegisterNachweisClass<TPulloutFailure_Seismic_ACI318_08>();
  RegisterNachweisClass<TPulloutFailure_Seismic_ACI318_11>();
  RegisterNachweisClass<TPulloutFailure_Seismic_ACI318_14>();
}

namespace {
// The initialiser runs the registration during static initialisation, before or after that of
// other source files in no fixed order, so the registry must be usable at that time. The constant
// itself is never read, hence the attribute.
[[maybe_unused]] const bool registered = [] {
  RegisterBreakoutPulloutProofs();
  return true;
}();
}  // namespace

}  // namespace calc_aci318
