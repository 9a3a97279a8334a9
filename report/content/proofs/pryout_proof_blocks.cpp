/*
 * Writes the pry-out proofs of single anchors and anchor groups into a report, for mechanical and
 * adhesive anchoring. Each of the four public functions first tests the class of the proof and
 * returns false before any output if it does not fit. Otherwise it writes heading, anchors, the
 * concrete breakout and bond parts that apply, the pry-out strength and last the utilisation.
 * Strengths are read from the finished proof and not calculated anew. The proof's kind chooses
 * between edition 08 and editions 11 and 14, while its class tells whether seismic factors are
 * shown.
 */
#include "report/content/proofs/pryout_proof_blocks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "core/app/model/anchor_position.h"
#include "core/app/texts/language_resources.h"
#include "foundation/tolerance.h"
#include "report/content/proofs/proof_block_parts.h"
#include "report/content/proofs/proof_value_texts.h"
#include "report/content/proofs/shared_resistance_blocks.h"

namespace report {
namespace {

using namespace calc_aci318;

constexpr int cPryoutHeading = 20000099;
constexpr int cSingleAnchor = 20000072;
constexpr int cAnchorGroup = 20000224;

const char* const cUtilisation = "β_V \\Quad [\\%]";
const char* const cEccentricityY = "e\\\u00B4_{N,y}";
const char* const cEccentricityZ = "e\\\u00B4_{N,z}";

// Builds a column heading from a symbol and its unit: "V_{ua}" with "kN" gives "V_{ua} \Quad
// \Text{[kN]}".
std::string Headed(const std::string& aSymbol, const std::string& aSuffix) {
  return aSymbol + " \\Quad \\Text{[" + aSuffix + "]}";
}

std::string Text(int aId) {
  return core::GetLanguageText(aId);
}

// Every kind not listed here counts as edition 11 or 14. A new edition 08 kind must be added to
// the list; otherwise its breakout is written in the form of the later editions, and OfItsEdition
// looks for the wrong class, so that an adhesive proof is refused.
bool IsEdition08(core::TNachweisKind aKind) {
  using enum core::TNachweisKind;
  switch (aKind) {
    case nkPryoutAnchor_Mechanical_ACI318_08:
    case nkPryoutAnchor_Mechanical_Seismic_ACI318_08:
    case nkPryoutAnchor_Adhesive_ACI318_08:
    case nkPryoutAnchor_Adhesive_Seismic_ACI318_08:
    case nkPryoutGroup_Mechanical_ACI318_08:
    case nkPryoutGroup_Mechanical_Seismic_ACI318_08:
    case nkPryoutGroup_Adhesive_ACI318_08:
    case nkPryoutGroup_Adhesive_Seismic_ACI318_08:
      return true;
    default:
      return false;
  }
}

// An adhesive proof carries the bond fields of one edition: the class of the edition its kind names.
template <class Edition08, class Edition11_14>
bool OfItsEdition(const TCustomPryoutFailure_ACI318& aProof) {
  // Kind and class must agree, because later steps use both: the kind picks the basic breakout and
  // basic bond texts, the class gives access to the fields. On a mismatch the adhesive blocks
  // return false with nothing written.
  return IsEdition08(aProof.FNachweisKind) ? dynamic_cast<const Edition08*>(&aProof) != nullptr
                                           : dynamic_cast<const Edition11_14*>(&aProof) != nullptr;
}

// The seismic reduction of the proof's class, or null for an ordinary combination.
const double* SeismicFactor(const TCustomPryoutFailure_ACI318& aProof) {
  // The classes share no common accessor for this factor and spell the field differently, so each
  // one is tried in turn. The pointer refers into aProof and is valid as long as the proof is.
  // Null is the signal by which WriteUtilisation picks the formula without Φ_seismic.
  if (const auto* p = dynamic_cast<const TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318*>(&aProof))
    return &p->Fphi_Seismic;
  if (const auto* p = dynamic_cast<const TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08*>(&aProof))
    return &p->FPsi_Seismic;
  if (const auto* p = dynamic_cast<const TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14*>(&aProof))
    return &p->FPhi_Seismic;
  if (const auto* p = dynamic_cast<const TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318*>(&aProof))
    return &p->Fphi_Seismic;
  if (const auto* p = dynamic_cast<const TPryoutFailure_Group_Adhesive_Seismic_ACI318_08*>(&aProof))
    return &p->FPhi_Seismic;
  if (const auto* p = dynamic_cast<const TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14*>(&aProof))
    return &p->FPhi_Seismic;
  return nullptr;
}

void WriteSingleHeading(IProofReportHost& aReport) {
  WriteHeading(aReport, ProofFormat("%s - %s", {Text(cPryoutHeading), Text(cSingleAnchor)}));
}

// The governing anchors are named in the heading of a group; the suffix is empty when the proof
// names none.
void WriteGroupHeading(IProofReportHost& aReport, const TCustomPryoutFailure_Group_ACI318& aProof) {
  WriteHeading(aReport, ProofFormat("%s - %s", {Text(cPryoutHeading), Text(cAnchorGroup)}) +
                            GoverningAnchorSuffix(aProof.FMassgebendeDuebel));
}

// The anchors the proof takes, one table each: position (y, z on the plate) and shear along y and z,
// with its magnitude; a group's V_ua is the sum of those magnitudes. An older result document carries
// no anchors: nothing is written.
void WriteProofAnchors(IProofReportHost& aReport, const TCustomPryoutFailure_ACI318& p) {
  const TProofQuantities q(p.FUnitSystem);
  // The five lists are parallel, one entry per anchor. The shortest one sets the number of tables,
  // so lists of unequal length are not read past their end, and one empty list means no table at
  // all.
  const std::size_t count = std::min(
      {p.FDuebelNr.size(), p.FDuebelY.size(), p.FDuebelZ.size(), p.FDuebelVy.size(), p.FDuebelVz.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(p.FDuebelNr[i]);
    // The anchor number becomes the index of each symbol, so anchor 3 has the columns y_{3}, z_{3}
    // and so on. The last column is the resultant of the two components: 3 kN along y and 4 kN
    // along z give 5 kN.
    WriteTable(aReport,
               {Headed("y_{" + n + "}", LengthSuffix()), Headed("z_{" + n + "}", LengthSuffix()),
                Headed("V_{y," + n + "}", ForceSuffix()), Headed("V_{z," + n + "}", ForceSuffix()),
                Headed("V_{" + n + "}", ForceSuffix())},
               {q.Length(p.FDuebelY[i]), q.Length(p.FDuebelZ[i]), q.Force(p.FDuebelVy[i]),
                q.Force(p.FDuebelVz[i]), q.Force(std::hypot(p.FDuebelVy[i], p.FDuebelVz[i]))});
  }
}

// e'_N of a group along y and z: the distance between the point where its anchors' shears resolve and
// the anchors' centroid, behind ψ_ec,N (each axis on its own, the factors multiplied).
void WriteGroupEccentricity(IProofReportHost& aReport, const TCustomPryoutFailure_Group_ACI318& p) {
  // Without anchors the sums of the formula would have nothing to refer to, so formula and values
  // are both left out.
  if (p.FDuebelNr.empty()) return;
  const TProofQuantities q(p.FUnitSystem);
  // The formula explains the stored values, which are printed as they are. For two anchors at y =
  // 0 and 100 mm with shears of 10 and 30 kN, the shears resolve at 3000 / 40 = 75 mm, the
  // centroid is at 50 mm, and the eccentricity is 25 mm.
  WriteFormula(aReport, std::string(cEccentricityY) + "={Σ V_i * y_i / Σ V_i} - {Σ y_i / n} \\Quad " +
                            cEccentricityZ + "={Σ V_i * z_i / Σ V_i} - {Σ z_i / n}");
  WriteTable(aReport, {Headed(cEccentricityY, LengthSuffix()), Headed(cEccentricityZ, LengthSuffix())},
             {q.Length(p.Fe_Ny), q.Length(p.Fe_Nz)});
}

void WriteBasicBreakout(IProofReportHost& aReport, const TCustomPryoutFailure_ACI318& p) {
  const TProofQuantities q(p.FUnitSystem);
  // FLambda_c is the factor of the concrete breakout; the bond part of editions 11 and 14 takes
  // FLambda_b instead. Whether the embedment depth counts as reduced is asked of the report, since
  // the proof holds just the resulting depth.
  const TBasicBreakoutValues values{.k_c = p.Fk_c,
                                    .Lambda = p.FLambda_c,
                                    .f_c = p.Ff_c,
                                    .h_ef = p.Fh_ef,
                                    .N_b = p.FN_b,
                                    .Reduced = IsReducedEmbedmentDepth(aReport, p.FUnitSystem, p.Fh_ef)};
  if (IsEdition08(p.FNachweisKind))
    WriteBasicBreakout_08(aReport, q, values);
  else
    WriteBasicBreakout_11_14(aReport, q, values);
}

// The basic strength N_b comes first, because the formula for N_cb that follows refers to it.
void WriteAnchorBreakout(IProofReportHost& aReport, const TCustomPryoutFailure_Anchor_ACI318& p) {
  WriteBasicBreakout(aReport, p);
  // A single anchor has no eccentricity, so ψ_ec,N is passed as the neutral 1.
  WriteBreakoutWithoutEccentricity(aReport, TProofQuantities(p.FUnitSystem),
                                   {.A_Nc = p.FA_Nc,
                                    .A_Nc0 = p.FA_Nc0,
                                    .psi_ecN = 1,
                                    .psi_edN = p.Fpsi_edN,
                                    .psi_cN = p.Fpsi_cN,
                                    .psi_cpN = p.Fpsi_cpN,
                                    .N_b = p.FN_b,
                                    .N_cb = p.FN_cb});
}

// Counterpart of WriteAnchorBreakout for a group, with ψ_ec,N taken from the proof. As an example
// of the formula, an area ratio of 60000 / 40000 = 1.5, ψ_ed,N of 0.9, the other factors at 1 and
// N_b of 20 kN give N_cbg = 27 kN. Areas and factors fill the first table, the forces the second.
void WriteGroupBreakout(IProofReportHost& aReport, const TCustomPryoutFailure_Group_ACI318& p) {
  const TProofQuantities q(p.FUnitSystem);
  WriteBasicBreakout(aReport, p);
  WriteFormula(aReport, "N_{cbg}={A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b");
  WriteTable(aReport,
             {Headed("A_{Nc}", AreaSuffix()), Headed("A_{Nc0}", AreaSuffix()), "ψ_{ec,N}", "ψ_{ed,N}",
              "ψ_{c,N}", "ψ_{cp,N}"},
             {q.Area(p.FA_Nc), q.Area(p.FA_Nc0), PsiText(p.FPsi_ecN), PsiText(p.Fpsi_edN), PsiText(p.Fpsi_cN),
              PsiText(p.Fpsi_cpN)});
  WriteTable(aReport, {Headed("N_b", ForceSuffix()), Headed("N_{cbg}", ForceSuffix())},
             {q.Force(p.FN_b), q.Force(p.FN_cbg)});
}

// The bond stress before the seismic reduction and α_N,seis of a seismic adhesive proof (null for an
// ordinary combination). The proof's τ is already reduced; its block shows τ before the reduction and the
// factor, as the bond block of the same combination does, so that one symbol has one value in the report.
// Edition 08 keeps no τ before the reduction: it is the reduced τ over α_N,seis.
struct TSeismicBond {
  double Tau = 0;    // stress
  double Alpha = 0;  // α_N,seis
};
std::optional<TSeismicBond> SeismicBond(const TCustomPryoutFailure_ACI318& aProof, double aReducedTau) {
  // A stored value before the reduction wins. Without one the reduction is undone by division: a
  // reduced τ of 6 N/mm² with α_N,seis of 0.75 gives 8 N/mm². If the factor is not positive, the
  // reduced τ is kept, which avoids a division by zero.
  const auto bond = [aReducedTau](double aAlpha, double aTauBefore) {
    if (aTauBefore > 0) return TSeismicBond{aTauBefore, aAlpha};
    return TSeismicBond{aAlpha > 0 ? aReducedTau / aAlpha : aReducedTau, aAlpha};
  };
  // Edition 08 passes 0 as the value before the reduction, which sends the lambda to the division;
  // the classes of editions 11 and 14 pass their stored bond strength.
  if (const auto* p = dynamic_cast<const TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08*>(&aProof))
    return bond(p->FAlpha_N_seis, 0);
  if (const auto* p = dynamic_cast<const TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14*>(&aProof))
    return bond(p->FAlpha_N_seis, p->FTau_Bondstrength);
  if (const auto* p = dynamic_cast<const TPryoutFailure_Group_Adhesive_Seismic_ACI318_08*>(&aProof))
    return bond(p->FAlpha_N_Seis, 0);
  if (const auto* p = dynamic_cast<const TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14*>(&aProof))
    return bond(p->FAlpha_N_Seis, p->FTau_Bondstrength);
  return std::nullopt;
}

// The basic bond strength as the calculator formed it: over the bond's own embedment depth, in editions
// 11 and 14 with the sustained-load factor it carries (1 when no sustained load is designed for), and in
// a seismic combination with α_N,seis.
void WriteBasicBond(IProofReportHost& aReport, const TCustomPryoutFailure_ACI318& p,
                    TBasicBondValues aValues) {
  const TProofQuantities q(p.FUnitSystem);
  const bool edition08 = IsEdition08(p.FNachweisKind);
  // At this point aValues.Tau still holds the reduced stress, which SeismicBond needs for its
  // division. Only afterwards are τ and the neutral Alpha_n replaced. The struct was passed by
  // value, so the caller's copy keeps the reduced stress.
  if (const std::optional<TSeismicBond> seismic = SeismicBond(p, aValues.Tau)) {
    aValues.Tau = seismic->Tau;
    aValues.Alpha_n = seismic->Alpha;
    if (edition08)
      WriteBasicBondSeismic_08(aReport, q, aValues);
    else
      WriteBasicBondSeismic_11_14(aReport, q, aValues);
    return;
  }
  if (edition08)
    WriteBasicBond_08(aReport, q, aValues);
  else
    WriteBasicBond_11_14(aReport, q, aValues);
}

// The pry-out strength of an adhesive anchor is k_cp times the smaller of N_cb and N_a. With concrete
// tension not evaluated the breakout part is left out, unless N_cb was the smaller one: a strength the
// proof used is always shown.
bool ShowsBreakout(const IProofReportHost& aReport, double aN_cp, double aN_a) {
  // The comparison tells which strength governed, because aN_cp holds the value the proof used.
  // With N_cb = 40 and N_a = 50 it is 40, which differs from N_a, so the breakout is shown. With
  // N_cb = 60 it is 50, equal to N_a, and the breakout is left out if concrete tension is not
  // evaluated. If both strengths are equal, the bond part alone stands for them.
  return !aReport.GetCurrentMaterial().FDoNotEvaluateConcreteTension || !foundation::SameValue(aN_cp, aN_a);
}

// aV is the symbol of the strength, V_{cp} or V_{cpg}, and aV_cp its value before the reduction
// factors. FCapacity is the value printed under the heading of the reduced strength, so it must
// already contain Φ and, in a seismic proof, Φ_seismic.
void WriteUtilisation(IProofReportHost& aReport, const TCustomPryoutFailure_ACI318& p, const std::string& aV,
                      double aV_cp) {
  const TProofQuantities q(p.FUnitSystem);
  // Load and capacity carry their unit here because they stand inside the formula line, where no
  // column heading names it. For a load of 30 kN and a capacity of 60 kN the line ends in 30 kN
  // over 60 kN.
  const std::string load = q.Force(p.FV_ua, true);
  const std::string capacity = q.Force(p.FCapacity, true);
  const double* seismic = SeismicFactor(p);
  if (seismic == nullptr) {
    WriteFormula(aReport, ProofFormat("β_V={V_{ua} / Φ %s}={\\Text{%s} / \\Text{%s}}", {aV, load, capacity}));
    WriteTable(aReport,
               {Headed("V_{ua}", ForceSuffix()), "Φ", Headed(aV, ForceSuffix()),
                Headed("Φ " + aV, ForceSuffix()), cUtilisation},
               {q.Force(p.FV_ua), FactorText(p.Fphi), q.Force(aV_cp), q.Force(p.FCapacity),
                UtilisationText(p.FEta)});
    return;
  }
  // The seismic factor takes up one more column, so the utilisation moves to a table of its own
  // and the first table stays at five columns, as in the ordinary case.
  WriteFormula(aReport, ProofFormat("β_V={V_{ua} / Φ * Φ_{seismic} * %s}={\\Text{%s} / \\Text{%s}}",
                                    {aV, load, capacity}));
  WriteTable(
      aReport,
      {Headed("V_{ua}", ForceSuffix()), "Φ", "Φ_{seismic}", Headed(aV, ForceSuffix()),
       Headed("Φ * Φ_{seismic} * " + aV, ForceSuffix())},
      {q.Force(p.FV_ua), FactorText(p.Fphi), FactorText(*seismic), q.Force(aV_cp), q.Force(p.FCapacity)});
  WriteTable(aReport, {cUtilisation}, {UtilisationText(p.FEta)});
}

// The bond strength of one adhesive anchor, N_a.
void WriteAnchorBond(IProofReportHost& aReport, const TCustomPryoutFailure_Anchor_Adehsive_ACI318& p) {
  const TProofQuantities q(p.FUnitSystem);
  // λ_a and α_n start at the neutral 1: edition 08 leaves λ_a there, and WriteBasicBond replaces
  // α_n in a seismic combination. The basic strength is still missing, because its field belongs
  // to the edition's class; it must be set before WriteBasicBond is called.
  TBasicBondValues values{.Lambda_a = 1,
                          .k_sust = p.FKsust,
                          .Tau = p.FTau,
                          .Kappa = p.Fkappa,
                          .Alpha_n = 1,
                          .d = p.Fd,
                          .h_ef = p.Fh_ef_Na};
  // Edition 08 calls the basic strength N_{a0} and uses ψ_{p,Na}. The branch returns, so that the
  // symbols of the later editions are not written as well.
  if (const auto* p08 = dynamic_cast<const TPryoutFailure_Anchor_Adhesive_ACI318_08*>(&p)) {
    values.N_basic = p08->FN_a0;
    WriteBasicBond(aReport, p, values);
    WriteFormula(aReport, "N_{a} = {A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{p,Na} * N_{a0}");
    WriteTable(aReport,
               {Headed("A_{Na}", AreaSuffix()), Headed("A_{Na0}", AreaSuffix()), "ψ_{ed,Na}", "ψ_{p,Na}",
                Headed("N_{a0}", ForceSuffix()), Headed("N_{a}", ForceSuffix())},
               {q.Area(p.FA_Na), q.Area(p.FA_Na0), PsiText(p.Fpsi_edNa), PsiText(p08->Fpsi_pNa),
                q.Force(p08->FN_a0), q.Force(p.FN_a)});
    return;
  }
  const auto* p11 = dynamic_cast<const TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14*>(&p);
  if (p11 == nullptr) return;  // not reached: the block checked the class
  // Editions 11 and 14 have a lightweight factor for the bond and call the basic strength N_{ba}.
  // Both values must be in place before the basic bond is written.
  values.Lambda_a = p11->FLambda_b;
  values.N_basic = p11->FN_ba;
  WriteBasicBond(aReport, p, values);
  WriteFormula(aReport, "N_{a} = {A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{cp,Na} * N_{ba}");
  WriteTable(aReport,
             {Headed("A_{Na}", AreaSuffix()), Headed("A_{Na0}", AreaSuffix()), "ψ_{ed,Na}", "ψ_{cp,Na}",
              Headed("N_{ba}", ForceSuffix()), Headed("N_{a}", ForceSuffix())},
             {q.Area(p.FA_Na), q.Area(p.FA_Na0), PsiText(p.Fpsi_edNa), PsiText(p11->Fpsi_cpNa),
              q.Force(p11->FN_ba), q.Force(p.FN_a)});
}

// The bond strength of an adhesive group, N_ag. Edition 08 keeps ψ_p,Na in the field of ψ_cp,Na.
void WriteGroupBond(IProofReportHost& aReport, const TCustomPryoutFailure_Group_Adhesive_ACI318& p) {
  const TProofQuantities q(p.FUnitSystem);
  // Set up as in WriteAnchorBond, but the group classes spell the fields for κ and the embedment
  // depth differently, so the two functions cannot share this step.
  TBasicBondValues values{.Lambda_a = 1,
                          .k_sust = p.FKsust,
                          .Tau = p.FTau,
                          .Kappa = p.FKappa,
                          .Alpha_n = 1,
                          .d = p.Fd,
                          .h_ef = p.Fh_efNA};
  if (const auto* p08 = dynamic_cast<const TPryoutFailure_Group_Adhesive_ACI318_08*>(&p)) {
    values.N_basic = p08->FN_a0;
    WriteBasicBond(aReport, p, values);
    // Edition 08 has the group factor ψ_{g,Na} in addition to the eccentricity factor; the formula
    // of editions 11 and 14 below has no such term. The order of the factors here must match the
    // columns of the table that follows, since headings and cells are paired by position.
    WriteFormula(aReport,
                 "N_{ag} = {A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{g,Na} * ψ_{ec,Na} * ψ_{p,Na} * N_{a0}");
    WriteTable(aReport,
               {Headed("A_{Na}", AreaSuffix()), Headed("A_{Na0}", AreaSuffix()), "ψ_{ed,Na}", "ψ_{g,Na}",
                "ψ_{ec,Na}", "ψ_{p,Na}"},
               {q.Area(p.FA_Na), q.Area(p.FA_Na0), PsiText(p.Fpsi_edNa), PsiText(p08->Fpsi_gNa),
                PsiText(p.Fpsi_ecNa), PsiText(p.Fpsi_cpNa)});
    // The forces stand in a second table because the areas and the four factors already fill six
    // columns.
    WriteTable(aReport, {Headed("N_{a0}", ForceSuffix()), Headed("N_{ag}", ForceSuffix())},
               {q.Force(p08->FN_a0), q.Force(p.FN_ag)});
    return;
  }
  const auto* p11 = dynamic_cast<const TCustomPryoutFailure_Group_Adhesive_ACI318_11_14*>(&p);
  if (p11 == nullptr) return;  // not reached: the block checked the class
  values.Lambda_a = p11->FLambda_b;
  values.N_basic = p11->FN_ba;
  WriteBasicBond(aReport, p, values);
  // The eccentricity factor separates this from the formula of a single anchor; all the other
  // terms are the same, with N_{ag} in place of N_{a}.
  WriteFormula(aReport, "N_{ag} = {A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{ec,Na} * ψ_{cp,Na} * N_{ba}");
  WriteTable(
      aReport,
      {Headed("A_{Na}", AreaSuffix()), Headed("A_{Na0}", AreaSuffix()), "ψ_{ed,Na}", "ψ_{ec,Na}",
       "ψ_{cp,Na}"},
      {q.Area(p.FA_Na), q.Area(p.FA_Na0), PsiText(p.Fpsi_edNa), PsiText(p.Fpsi_ecNa), PsiText(p.Fpsi_cpNa)});
  WriteTable(aReport, {Headed("N_{ba}", ForceSuffix()), Headed("N_{ag}", ForceSuffix())},
             {q.Force(p11->FN_ba), q.Force(p.FN_ag)});
}

// "V_{cp}=k_{cp} * \min\!\!\!( N_{cb} \,;\; N_{a})" or "V_{cp}=k_{cp} * N_{a}" and its table; aK_cp is
// the text of k_cp.
void WritePryoutStrength(IProofReportHost& aReport, const TCustomPryoutFailure_ACI318& p,
                         const std::string& aV, const std::string& aN_cb, double aN_cbValue,
                         const std::string& aN_a, double aN_aValue, bool aWithBreakout, bool aWithBond,
                         double aV_cp, const std::string& aK_cp) {
  const TProofQuantities q(p.FUnitSystem);
  // The bond flag is tested first, so aWithBreakout has no effect without bond. Mechanical proofs
  // come this way and pass an empty symbol and 0 for the bond strength, neither of which is
  // written.
  if (!aWithBond) {
    WriteFormula(aReport, aV + "=k_{cp}*" + aN_cb);
    WriteTable(aReport, {"k_{cp}", Headed(aN_cb, ForceSuffix()), Headed(aV, ForceSuffix())},
               {aK_cp, q.Force(aN_cbValue), q.Force(aV_cp)});
    return;
  }
  // Both strengths are shown and the smaller one counts: k_cp of 2 with N_cb = 40 kN and N_a = 50
  // kN gives V_cp = 80 kN. The function does not form this product; it prints the value in aV_cp.
  if (aWithBreakout) {
    WriteFormula(aReport, aV + "=k_{cp} * \\min\\!\\!\\!( " + aN_cb + " \\,;\\; " + aN_a + ")");
    WriteTable(
        aReport,
        {"k_{cp}", Headed(aN_cb, ForceSuffix()), Headed(aN_a, ForceSuffix()), Headed(aV, ForceSuffix())},
        {aK_cp, q.Force(aN_cbValue), q.Force(aN_aValue), q.Force(aV_cp)});
    return;
  }
  // The breakout was left out of the report, so the formula must not mention a strength the reader
  // has not seen. ShowsBreakout allows this case when the bond strength is the one the proof used.
  WriteFormula(aReport, aV + "=k_{cp} * " + aN_a);
  WriteTable(aReport, {"k_{cp}", Headed(aN_a, ForceSuffix()), Headed(aV, ForceSuffix())},
             {aK_cp, q.Force(aN_aValue), q.Force(aV_cp)});
}

}  // namespace

// The adhesive anchor class derives from the general anchor class, so the first cast succeeds for
// it too. The second test turns such a proof away; without it the bond part would be missing from
// its report.
bool WritePryoutAnchorMechanicalBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const TCustomPryoutFailure_Anchor_ACI318*>(&aProof);
  if (p == nullptr || dynamic_cast<const TCustomPryoutFailure_Anchor_Adehsive_ACI318*>(p) != nullptr)
    return false;
  WriteSingleHeading(aReport);
  WriteProofAnchors(aReport, *p);
  WriteAnchorBreakout(aReport, *p);
  WritePryoutStrength(aReport, *p, "V_{cp}", "N_{cb}", p->FN_cb, "", 0, true, false, p->FV_cp,
                      WholeFactorText(p->Fk_cp));
  WriteUtilisation(aReport, *p, "V_{cp}", p->FV_cp);
  return true;
}

// Besides the class, the edition is checked here, because WriteAnchorBond needs the fields of the
// edition's own class. Both tests come before the heading, so a refused proof leaves no
// half-written block in the report.
bool WritePryoutAnchorAdhesiveBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const TCustomPryoutFailure_Anchor_Adehsive_ACI318*>(&aProof);
  if (p == nullptr || !OfItsEdition<TPryoutFailure_Anchor_Adhesive_ACI318_08,
                                    TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14>(*p))
    return false;
  // Decided once and used twice: the same flag controls the breakout section and the form of the
  // strength formula. They must agree, or the formula would name an N_cb that was not derived
  // above it.
  const bool breakout = ShowsBreakout(aReport, p->FN_cp, p->FN_a);
  WriteSingleHeading(aReport);
  WriteProofAnchors(aReport, *p);
  if (breakout) WriteAnchorBreakout(aReport, *p);
  WriteAnchorBond(aReport, *p);
  WritePryoutStrength(aReport, *p, "V_{cp}", "N_{cb}", p->FN_cb, "N_{a}", p->FN_a, breakout, true, p->FV_cp,
                      WholeFactorText(p->Fk_cp));
  WriteUtilisation(aReport, *p, "V_{cp}", p->FV_cp);
  return true;
}

// As with single anchors, the adhesive group is a special case of the general group and has to be
// excluded explicitly.
bool WritePryoutGroupMechanicalBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const TCustomPryoutFailure_Group_ACI318*>(&aProof);
  if (p == nullptr || dynamic_cast<const TCustomPryoutFailure_Group_Adhesive_ACI318*>(p) != nullptr)
    return false;
  WriteGroupHeading(aReport, *p);
  WriteProofAnchors(aReport, *p);
  // The eccentricities precede the breakout because ψ_{ec,N}, shown there, rests on them.
  WriteGroupEccentricity(aReport, *p);
  WriteGroupBreakout(aReport, *p);
  WritePryoutStrength(aReport, *p, "V_{cpg}", "N_{cbg}", p->FN_cbg, "", 0, true, false, p->FV_cpg,
                      FactorText(p->Fk_cp));
  WriteUtilisation(aReport, *p, "V_{cpg}", p->FV_cpg);
  return true;
}

// Follows the adhesive single anchor block, with the group symbols and the eccentricity added.
bool WritePryoutGroupAdhesiveBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const TCustomPryoutFailure_Group_Adhesive_ACI318*>(&aProof);
  if (p == nullptr || !OfItsEdition<TPryoutFailure_Group_Adhesive_ACI318_08,
                                    TCustomPryoutFailure_Group_Adhesive_ACI318_11_14>(*p))
    return false;
  // FN_cpg is the strength the group proof used; it is compared with the group's bond strength in
  // the same way as FN_cp with N_a for one anchor.
  const bool breakout = ShowsBreakout(aReport, p->FN_cpg, p->FN_ag);
  WriteGroupHeading(aReport, *p);
  WriteProofAnchors(aReport, *p);
  // Written even when the breakout section is left out, so the distances can appear without the
  // ψ_{ec,N} they lead to.
  WriteGroupEccentricity(aReport, *p);
  if (breakout) WriteGroupBreakout(aReport, *p);
  WriteGroupBond(aReport, *p);
  WritePryoutStrength(aReport, *p, "V_{cpg}", "N_{cbg}", p->FN_cbg, "N_{ag}", p->FN_ag, breakout, true,
                      p->FV_cpg, WholeFactorText(p->Fk_cp));
  WriteUtilisation(aReport, *p, "V_{cpg}", p->FV_cpg);
  return true;
}

}  // namespace report
