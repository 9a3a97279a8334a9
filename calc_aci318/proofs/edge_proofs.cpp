/*
 * Stores, copies and reports the proofs of concrete edge breakout under shear. The calculated
 * values sit in a common base; the layer for editions 11 and 14 adds a second V_b factor, and the
 * seismic classes add ϕ_seis. Each layer describes its own fields for persistence and copies them
 * in Assign after calling its parent. For the report, UpdateReport creates a line writer for its
 * edition and hands it to WriteLines, which prints stored results and does not recompute them.
 */
#include "calc_aci318/proofs/edge_proofs.h"

#include "foundation/format_text.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {

using core::TLineType;

// ---- Common base ------------------------------------------------------------------------------------

void TCustomConcreteEdgeFailure_ACI318::DvDescribe(
    persistence::TClassBuilder<TCustomConcreteEdgeFailure_ACI318>& c) {
  // This list and the one in Assign name the same members. A new field has to go into both, or it
  // is lost either when the proof is stored or when it is copied. The member names match the keys
  // of the result document, so renaming one also touches stored data.
  c.Field(DV_FIELD(FV_ua));
  c.Field(DV_FIELD(FPhi));
  c.Field(DV_FIELD(FPsi_ecV));
  c.Field(DV_FIELD(FeV));
  c.Field(DV_FIELD(Fc_a1));
  c.Field(DV_FIELD(FEdgeIndex));
  c.Field(DV_FIELD(FVollTragendeDuebel));
  c.Field(DV_FIELD(Fd));
  c.Field(DV_FIELD(Fh_ef));
  c.Field(DV_FIELD(Ff_c));
  c.Field(DV_FIELD(Fk1));
  c.Field(DV_FIELD(FMassgebendeDuebel));
  c.Field(DV_FIELD(Fc_a2));
  c.Field(DV_FIELD(FV_b));
  c.Field(DV_FIELD(FA_Vc));
  c.Field(DV_FIELD(FA_Vc0));
  c.Field(DV_FIELD(FPsi_edV));
  c.Field(DV_FIELD(FPsi_hV));
  c.Field(DV_FIELD(FAlpha_V));
  c.Field(DV_FIELD(FV_cb));
  c.Field(DV_FIELD(FPsi_cV));
  c.Field(DV_FIELD(Flambda));
  c.Field(DV_FIELD(fn));
  c.Field(DV_FIELD(FLoadFactor));
  c.Field(DV_FIELD(FDuebelAnteile));
  c.Field(DV_FIELD(FDuebelAnteilePar));
  // The members ending in Par hold the breakout values for the part of an inclined shear that runs
  // along the edge. WriteLines prints only FV_cbPar of them, and only when HasParallelTerm() is
  // true.
  c.Field(DV_FIELD(Fc_a1Par));
  c.Field(DV_FIELD(FV_bPar));
  c.Field(DV_FIELD(FA_VcPar));
  c.Field(DV_FIELD(FA_Vc0Par));
  c.Field(DV_FIELD(FPsi_ecVPar));
  c.Field(DV_FIELD(FeVPar));
  c.Field(DV_FIELD(FPsi_hVPar));
  c.Field(DV_FIELD(FV_cbPar));
}

std::string TCustomConcreteEdgeFailure_ACI318::ShortName() const {
  return "β_V,c";
}

void TCustomConcreteEdgeFailure_ACI318::Assign(const core::TCustomNachweis& aSource) {
  // The parent copies the general proof data first, whatever the source is. A source outside the
  // edge family then fails the cast, and the edge fields here keep their old values. Since the
  // cast asks for the common base, an edition 08 proof can fill the shared fields of an edition 11
  // or 14 proof.
  TCustomNachweis_Shear_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomConcreteEdgeFailure_ACI318*>(&aSource);
  if (!source) return;
  FV_ua = source->FV_ua;
  FPhi = source->FPhi;
  FPsi_ecV = source->FPsi_ecV;
  FeV = source->FeV;
  Fc_a1 = source->Fc_a1;
  FEdgeIndex = source->FEdgeIndex;
  FVollTragendeDuebel = source->FVollTragendeDuebel;
  Fd = source->Fd;
  Fh_ef = source->Fh_ef;
  Ff_c = source->Ff_c;
  Fk1 = source->Fk1;
  FMassgebendeDuebel = source->FMassgebendeDuebel;
  Fc_a2 = source->Fc_a2;
  FV_b = source->FV_b;
  FA_Vc = source->FA_Vc;
  FA_Vc0 = source->FA_Vc0;
  FPsi_edV = source->FPsi_edV;
  FPsi_hV = source->FPsi_hV;
  FAlpha_V = source->FAlpha_V;
  FV_cb = source->FV_cb;
  FPsi_cV = source->FPsi_cV;
  Flambda = source->Flambda;
  fn = source->fn;
  FLoadFactor = source->FLoadFactor;
  FDuebelAnteile.Assign(source->FDuebelAnteile);
  FDuebelAnteilePar.Assign(source->FDuebelAnteilePar);
  Fc_a1Par = source->Fc_a1Par;
  FV_bPar = source->FV_bPar;
  FA_VcPar = source->FA_VcPar;
  FA_Vc0Par = source->FA_Vc0Par;
  FPsi_ecVPar = source->FPsi_ecVPar;
  FeVPar = source->FeVPar;
  FPsi_hVPar = source->FPsi_hVPar;
  FV_cbPar = source->FV_cbPar;
}

TConcreteEdgeFailure_Seismic_ACI318_08::TConcreteEdgeFailure_Seismic_ACI318_08() {
  // Runs after the parent constructors, so it replaces the kind and the ltNormal load type they
  // left behind.
  FNachweisKind = core::TNachweisKind::nkConcreteEdgeFailure_Seismic_ACI318_08;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TConcreteEdgeFailure_Seismic_ACI318_08::DvDescribe(
    persistence::TClassBuilder<TConcreteEdgeFailure_Seismic_ACI318_08>& c) {
  c.Field(DV_FIELD(FPhi_Seismic));
}

void TConcreteEdgeFailure_Seismic_ACI318_08::Assign(const core::TCustomNachweis& aSource) {
  // ϕ_seis is taken over only from another seismic edition 08 proof; with any other source the
  // present factor stays. The seismic classes of editions 11 and 14 hold theirs in a separate
  // member, which EdgeSeismicFactor and SetEdgeSeismicFactor can reach.
  TConcreteEdgeFailure_ACI318_08::Assign(aSource);
  if (const auto* source = dynamic_cast<const TConcreteEdgeFailure_Seismic_ACI318_08*>(&aSource))
    FPhi_Seismic = source->FPhi_Seismic;
}

// ---- Editions 11 and 14 -----------------------------------------------------------------------------

void TCustomConcreteEdgeFailure_ACI318_11_14::DvDescribe(
    persistence::TClassBuilder<TCustomConcreteEdgeFailure_ACI318_11_14>& c) {
  // Factor of the second V_b expression, the one without l_e and d_a. WriteLines prints it with
  // one decimal, like Fk1.
  c.Field(DV_FIELD(Fk2));
}

void TCustomConcreteEdgeFailure_ACI318_11_14::Assign(const core::TCustomNachweis& aSource) {
  // Brings over the shared fields even from an edition 08 proof; such a source has no Fk2, so the
  // value here is left alone.
  TCustomConcreteEdgeFailure_ACI318::Assign(aSource);
  if (const auto* source = dynamic_cast<const TCustomConcreteEdgeFailure_ACI318_11_14*>(&aSource))
    Fk2 = source->Fk2;
}

// Writes the rows from utilisation to final result, so the calculator must have set all fields,
// Capacity and Eta first. Only fn == 1 takes the single-anchor texts; zero, like any larger count,
// takes the group texts.
void TCustomConcreteEdgeFailure_ACI318_11_14::WriteLines(TACI318ReportLines& aLines) {
  const bool single = fn == 1;
  if (single)
    aLines.Utilisation("β_{V,cb}", "V_{ua} / (ϕ * V_{cb})");
  else
    aLines.Utilisation("β_{V,cbg}", "V_{ua,g} / (ϕ * V_{cb,g})");
  aLines.DesignLoad(single ? "V_{ua}" : "V_{ua,g}", FV_ua);
  aLines.Phi(FPhi, FLoadFactor);
  if (single)
    aLines.EditionLine("V_{cb}", "{A_{Vc} / A_{Vc0}} * ψ_{ed,V} * ψ_{c,V} * ψ_{h,V} * V_b", "D.6.2.1 (D-30)",
                       "17.5.2.1 (17.5.2.1a)");
  else
    aLines.EditionLine("V_{cb,g}", "{A_{Vc} / A_{Vc0}} * ψ_{ec,V} * ψ_{ed,V} * ψ_{c,V} * ψ_{h,V} * V_b",
                       "D.6.2.1 (D-31)", "17.5.2.1 (17.5.2.1b)");
  aLines.EditionLine("A_{Vc}", aLines.Area(FA_Vc), "D.6.2.1", "17.5.2.1");
  aLines.EditionLine("A_{Vc0}", aLines.Area(FA_Vc0), "D.6.2.1 (D-32)", "17.5.2.1 (17.5.2.1c)");
  // An eccentricity row needs more than one anchor, so fn = 0 gets none in spite of its group
  // texts. The ψ_ed,V row that follows prints the stored factor in either case and chooses only
  // the clause: with c_a1 = 100 the limit is 150, so c_a2 = 120 cites D-38 and c_a2 = 200 cites
  // D-37. SameValue keeps rounding noise at exactly 150 from citing D-38.
  if (fn > 1) aLines.EditionLine("ψ_{ec,V}", FixedText(FPsi_ecV, 2), "D.6.2.5 (D-36)", "17.5.2.5 (17.5.2.5)");
  // c_a2 equal to 1.5 · c_a1 is the case in which ψ_ed,V is one.
  if (Fc_a2 < 1.5 * Fc_a1 && !foundation::SameValue(Fc_a2, 1.5 * Fc_a1))
    aLines.EditionLine("ψ_{ed,V}", FixedText(FPsi_edV, 2), "D.6.2.6 (D-38)", "17.5.2.6 (17.5.2.6b)");
  else
    aLines.EditionLine("ψ_{ed,V}", FixedText(FPsi_edV, 2), "D.6.2.6 (D-37)", "17.5.2.6 (17.5.2.6a)");
  aLines.EditionLine("ψ_{c,V}", FixedText(FPsi_cV, 2), "D.6.2.7", "17.5.2.7");
  aLines.EditionLine("ψ_{h,V}", FixedText(FPsi_hV, 2), "D.6.2.8 (D-39)", "17.5.2.8 (17.5.2.8)");
  // V_b is the smaller of two expressions (D-33, D-34 / 17.5.2.2a, b), kept on one line so the formula
  // stays whole. The first carries √d_a, as the value computed by the calculators does.
  aLines.EditionLine(
      "V_b",
      foundation::Format("min(%.1f * (l_e / d_a)^{%.1f} * √(d_a) * λ_a * √(f_c^') * c_{a1}^{%.1f}; "
                         "%.1f * λ_a * √(f_c^') * c_{a1}^{%.1f})",
                         {Fk1, 0.2, 1.5, Fk2, 1.5}),
      "D.6.2.2 (D-33, D-34)", "17.5.2.2 (17.5.2.2a, 17.5.2.2b)");
  aLines.EditionLine("l_e", aLines.Length(Fh_ef), "D.6.2.2", "17.5.2.2");
  aLines.EditionLine("d_a", aLines.Length(Fd), "D.6.2.2", "17.5.2.2");
  aLines.EditionLine("λ_a", NumberText(Flambda), "D.3.6", "17.2.6");
  aLines.Line("f_c'", aLines.Stress(Ff_c), "", TLineType::ltInput, "");
  // Second row with the symbol V_b: the first shows the formula, this one the stored value. The
  // value does not come from evaluating the printed text, so a change to the formula in the
  // calculators must be repeated there by hand.
  aLines.Line("V_b", aLines.Force(FV_b), "", TLineType::ltGeneral, "");
  aLines.Line(single ? "V_{cb}" : "V_{cbg}", aLines.Force(FV_cb), "", TLineType::ltGeneral, "");
  // The design strength for a shear at the angle α to the edge normal; an inclined shear's part along the
  // edge against the breakout of the anchors loaded along it, with ψ_ed,V = 1.
  if (HasParallelTerm()) {
    // Printed before the combined formula because that formula refers to V_{cbg,par} in its sine
    // term.
    aLines.Line("V_{cbg,par}", aLines.Force(FV_cbPar), "", TLineType::ltGeneral, "");
    aLines.EditionLine("ϕ * V_{cb}",
                       single ? "√(1 / ((cos(α) / (ϕ * V_{cb}))^2 + (sin(α) / ( 2 * ϕ * V_{cbg,par}))^2))"
                              : "√(1 / ((cos(α) / (ϕ * V_{cb,g}))^2 + (sin(α) / ( 2 * ϕ * V_{cbg,par}))^2))",
                       "D.6.2.1 (RD.6.2.1 (c))", "17.5.2.1 (R17.5.2.1 (c))");
  } else {
    // Without a parallel term the same strength serves both directions, doubled along the edge.
    // With ϕ * V_cb = 10 kN the formula gives 10 kN at α = 0°, about 12.65 kN at 45° and 20 kN at
    // 90°.
    aLines.EditionLine("ϕ * V_{cb}",
                       single ? "√(1 / ((cos(α) / (ϕ * V_{cb}))^2 + (sin(α) / ( 2 * ϕ * V_{cb}))^2))"
                              : "√(1 / ((cos(α) / (ϕ * V_{cb,g}))^2 + (sin(α) / ( 2 * ϕ * V_{cb,g}))^2))",
                       "D.6.2.1 (RD.6.2.1 (c))", "17.5.2.1 (R17.5.2.1 (c))");
  }
  // FAlpha_V is kept in radians and converted for display only. The angle is marked as an input
  // for a single anchor and as a general value for a group.
  aLines.Line("α", DegreeText(FAlpha_V), "", single ? TLineType::ltInput : TLineType::ltGeneral, "");
  // Shows the stored Capacity as the outcome of the combined formula above; the formula itself is
  // text and is not evaluated here.
  aLines.DesignStrength(single ? "ϕ * V_{cb}" : "ϕ * V_{cbg}", "D.6.2", "17.5.2");
  aLines.FinalResult(single ? "β_{V,cb}" : "β_{V,cbg}");
}

void TCustomConcreteEdgeFailure_Seismic_ACI318_11_14::DvDescribe(
    persistence::TClassBuilder<TCustomConcreteEdgeFailure_Seismic_ACI318_11_14>& c) {
  c.Field(DV_FIELD(FPhi_Seismic));
}

void TCustomConcreteEdgeFailure_Seismic_ACI318_11_14::Assign(const core::TCustomNachweis& aSource) {
  TCustomConcreteEdgeFailure_ACI318_11_14::Assign(aSource);
  if (const auto* source = dynamic_cast<const TCustomConcreteEdgeFailure_Seismic_ACI318_11_14*>(&aSource))
    FPhi_Seismic = source->FPhi_Seismic;
}

// The seismic classes of edition 08 and of editions 11 and 14 each declare their own FPhi_Seismic,
// so both are tried in turn. An empty result means the proof has no such factor, which differs
// from a stored factor of 0.
std::optional<double> EdgeSeismicFactor(const core::TCustomNachweis& aProof) {
  if (const auto* p = dynamic_cast<const TConcreteEdgeFailure_Seismic_ACI318_08*>(&aProof))
    return p->FPhi_Seismic;
  if (const auto* p = dynamic_cast<const TCustomConcreteEdgeFailure_Seismic_ACI318_11_14*>(&aProof))
    return p->FPhi_Seismic;
  return std::nullopt;
}

// Counterpart of EdgeSeismicFactor. A proof of neither seismic class is left unchanged and the
// caller gets no sign of it; call EdgeSeismicFactor first where that matters.
void SetEdgeSeismicFactor(core::TCustomNachweis& aProof, double aFactor) {
  if (auto* p = dynamic_cast<TConcreteEdgeFailure_Seismic_ACI318_08*>(&aProof)) p->FPhi_Seismic = aFactor;
  if (auto* p = dynamic_cast<TCustomConcreteEdgeFailure_Seismic_ACI318_11_14*>(&aProof))
    p->FPhi_Seismic = aFactor;
}

TConcreteEdgeFailure_Seismic_ACI318_11::TConcreteEdgeFailure_Seismic_ACI318_11() {
  FNachweisKind = core::TNachweisKind::nkConcreteEdgeFailure_Seismic_ACI318_11;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TConcreteEdgeFailure_Seismic_ACI318_11::UpdateReport(core::TReportFormat aReportFormat) {
  // The order matters: the parent's update comes first, then the writer empties the list, then the
  // rows are added. An update placed after WriteLines could discard the rows. Because the list
  // starts empty each time, repeated calls do not pile up rows.
  TCustomConcreteEdgeFailure_Seismic_ACI318_11_14::UpdateReport(aReportFormat);
  TACI318ReportLines lines(*this, TReportEdition::re11);
  WriteLines(lines);
}

TConcreteEdgeFailure_Seismic_ACI318_14::TConcreteEdgeFailure_Seismic_ACI318_14() {
  FNachweisKind = core::TNachweisKind::nkConcreteEdgeFailure_Seismic_ACI318_14;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TConcreteEdgeFailure_Seismic_ACI318_14::UpdateReport(core::TReportFormat aReportFormat) {
  TCustomConcreteEdgeFailure_Seismic_ACI318_11_14::UpdateReport(aReportFormat);
  // The same rows as for edition 11; the edition passed here changes only the line type and the
  // clause labels, for example "17.5.2" in place of "D.6.2" for the design strength.
  TACI318ReportLines lines(*this, TReportEdition::re14);
  WriteLines(lines);
}

// ---- Registration -----------------------------------------------------------------------------------

void RegisterEdgeProofs() {
  using core::RegisterNachweisClass;
  // Intermediate bases are registered along with the edition classes. A new edge class needs its
  // own entry here.
  RegisterNachweisClass<TCustomConcreteEdgeFailure_ACI318>();
  RegisterNachweisClass<TConcreteEdgeFailure_ACI318_08>();
  RegisterNachweisClass<TConcreteEdgeFailure_Seismic_ACI318_08>();
  RegisterNachweisClass<TCustomConcreteEdgeFailure_ACI318_11_14>();
  RegisterNachweisClass<TConcreteEdgeFailure_ACI318_11>();
  RegisterNachweisClass<TConcreteEdgeFailure_ACI318_14>();
  RegisterNachweisClass<TCustomConcreteEdgeFailure_Seismic_ACI318_11_14>();
  RegisterNachweisClass<TConcreteEdgeFailure_Seismic_ACI318_11>();
  RegisterNachweisClass<TConcreteEdgeFailure_Seismic_ACI318_14>();
  RegisterNachweisClass<TConcreteEdgeFailure_Li_ACI318_11>();
  RegisterNachweisClass<TConcreteEdgeFailure_Li_ACI318_14>();
  RegisterNachweisClass<TConcreteEdgeFailure_Li_Seismic_ACI318_11>();
  RegisterNachweisClass<TConcreteEdgeFailure_Li_Seismic_ACI318_14>();
}

namespace {
// Registers the classes before main uses them in the usual start-up. The language does not fix the
// order of such initialisers between source files, so this one must not count on another file's
// registration having run.
[[maybe_unused]] const bool registered = [] {
  RegisterEdgeProofs();
  return true;
}();
}  // namespace

}  // namespace calc_aci318
