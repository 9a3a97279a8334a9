/*
 * Turns the fields of a calculated tension proof into report headings, formula lines and value
 * tables. The exported writers at the end go through Dispatch, which casts the proof to the class
 * its block reads and then runs that block. A block writes its parts in reading order: heading,
 * strength where it has such a part, then load over design capacity and the utilisation. Apart
 * from one product in the pull-out blocks, the functions here calculate nothing: capacities and
 * utilisations are printed as the proof holds them. Two choices of form also depend on the
 * report's current position and current anchor, so both must match the proof when a block is
 * written.
 */
#include "report/content/proofs/tension_blocks.h"

#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "catalogue/duebel_aci318.h"
#include "core/app/model/anchor_position.h"
#include "core/app/texts/language_resources.h"
#include "report/content/proofs/proof_block_parts.h"
#include "report/content/proofs/proof_value_texts.h"
#include "report/content/proofs/shared_resistance_blocks.h"

namespace report {
namespace {

using namespace calc_aci318;
using core::GetLanguageText;

// Keys of the heading texts in the language resources. GetLanguageText looks them up when a block
// is written, so a heading follows the report language.
constexpr int cSteelHeading = 20000017;
constexpr int cBreakoutHeading = 20000020;
constexpr int cPulloutHeading = 20000019;
constexpr int cBondHeading = 20000210;
constexpr int cSustainedBondHeading = 20000626;

// The concrete strength symbol as formula markup, used in formulas and in column headings alike.
// The library tests find a pull-out column by a heading containing this exact string, so even a
// change of spacing commands changes what they look for.
constexpr const char* cFc = "f\\\u00B4_{\\!\\!\\!\\!\\!\\!c}";
// One space stands before \Quad here, while the breakout blocks spell the same heading with two.
// Headings are compared as whole strings in the tests, so the two spellings are not
// interchangeable.
constexpr const char* cUtilisationHeading = "\u03B2_N \\Quad [\\%]";

// Symbol and display unit of a force column: "N_a" gives "N_a \Quad \Text{[lbf]}" with imperial
// display units. The cells below can then be plain numbers.
std::string ForceHeading(const char* aSymbol) {
  return ProofFormat("%s \\Quad \\Text{[%s]}", {aSymbol, ForceSuffix()});
}
std::string AreaHeading(const char* aSymbol) {
  return ProofFormat("%s \\Quad \\Text{[%s]}", {aSymbol, AreaSuffix()});
}

// The load and the design capacity of a utilisation line, each with its unit.
std::string LoadOverCapacity(const char* aFormat, double aLoad, const core::TCustomNachweis& aProof) {
  // The converter is built from the proof's own unit system, because the fields are read in that
  // system. aFormat needs exactly two %s, the load first and the capacity second. Passing true to
  // Force adds the unit, which a formula line needs because it has no column heading to carry it.
  const TProofQuantities quantities(aProof.FUnitSystem);
  return ProofFormat(aFormat, {quantities.Force(aLoad, true), quantities.Force(aProof.FCapacity, true)});
}

// ---- Steel ----------------------------------------------------------------------------------------------

bool SteelTension(const TSteelFailureTension_ACI318& aProof, IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  const std::string force = ForceSuffix();
  WriteHeading(aReport, GetLanguageText(cSteelHeading));
  // FCapacity already contains Φ, so it is set against the load without a further factor. With
  // N_sa = 12,100 lbf and Φ = 0.75 it is 9,075 lbf, and a load of 3,000 lbf gives 33.06 %.
  WriteFormula(aReport, LoadOverCapacity("{\\beta_N={N_{ua}/\\Phi N_{sa}}= {\\Text{%s} / \\Text{%s}}",
                                         aProof.FN_ua, aProof));
  // Headings and cells are matched by position, so a column must be added to or removed from both
  // lists at the same place. The headings are joined by hand because they use \quad, not the \Quad
  // of ForceHeading, and the first one keeps its brackets outside \Text.
  WriteTable(aReport,
             {"N_{ua} \\quad [\\Text{" + force + "}]", "\u03A6", "N_{sa} \\quad \\Text{[" + force + "]}",
              "\\Phi N_{sa} \\quad \\Text{[" + force + "]}", "\u03B2_N \\quad \\Text{[%]}"},
             {q.Force(aProof.FN_ua), FactorText(aProof.FPhi), q.Force(aProof.FN_sa),
              q.Force(aProof.FCapacity), UtilisationText(aProof.FEta)});
  return true;
}

// ---- Concrete breakout ----------------------------------------------------------------------------------

void BreakoutResistance(const TConcreteBreakout_ACI318& aProof, IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  // The suffix built from the proof's governing anchors ends the heading. The steel and pull-out
  // headings carry none.
  WriteHeading(aReport, GetLanguageText(cBreakoutHeading) + GoverningAnchorSuffix(aProof.FMassgebendeDuebel));
  // The inputs of the basic strength N_b together with its result. Reduced needs the report as
  // well as the proof's embedment depth, so it is settled here, where both are at hand.
  const TBasicBreakoutValues basic{
      .k_c = aProof.Fk_c,
      .Lambda = aProof.FLambda,
      .f_c = aProof.Ff_c,
      .h_ef = aProof.Fh_ef_,
      .N_b = aProof.FN_b,
      .Reduced = IsReducedEmbedmentDepth(aReport, aProof.FUnitSystem, aProof.Fh_ef_)};
  // One proof class serves several editions here, so the form of N_b is chosen by the current
  // position and not by the proof. Editions 11 and 14 share a form, and every other value takes
  // the 08 form.
  const core::TDesignMethodACI318Type edition = aReport.GetCurrentposition().FDesignMethodACI318;
  if (edition == core::TDesignMethodACI318Type::dmACI318_11 ||
      edition == core::TDesignMethodACI318Type::dmACI318_14)
    WriteBasicBreakout_11_14(aReport, q, basic);
  else
    WriteBasicBreakout_08(aReport, q, basic);
  // N_b is handed over a second time because it is the result of the part above and an input of
  // this one. For a single anchor away from edges, with each ψ equal to 1, N_b = 8,114 lbf passes
  // through unchanged as N_cb.
  WriteBreakoutWithEccentricity(aReport, q,
                                {.A_Nc = aProof.FA_Nc,
                                 .A_Nc0 = aProof.FA_Nc0,
                                 .psi_ecN = aProof.Fpsi_ecN,
                                 .psi_edN = aProof.Fpsi_edN,
                                 .psi_cN = aProof.Fpsi_cN,
                                 .psi_cpN = aProof.Fpsi_cpN,
                                 .N_b = aProof.FN_b,
                                 .N_cb = aProof.FN_cb});
}

// The strength part comes first because its result N_cb is the divisor of the utilisation line.
// With N_cb = 7,440 lbf and Φ = 0.65 the capacity is 4,836 lbf, and a load of 3,000 lbf gives
// 62.03 %.
bool Breakout(const TConcreteBreakout_ACI318& aProof, IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  BreakoutResistance(aProof, aReport);
  WriteFormula(aReport, LoadOverCapacity("\u03B2_N={N_{ua} / \u03A6 N_{cb}}={\\Text{%s} / \\Text{%s}}",
                                         aProof.FN_ua, aProof));
  WriteTable(aReport,
             {ForceHeading("N_{ua}"), "\u03A6", ForceHeading("N_{cb}"), ForceHeading("\u03A6 N_{cb}"),
              "\u03B2_N  \\Quad [\\%]"},
             {q.Force(aProof.FN_ua), FactorText(aProof.FPhi), q.Force(aProof.FN_cb),
              q.Force(aProof.FCapacity), UtilisationText(aProof.FEta)});
  return true;
}

bool BreakoutSeismic(const TConcreteBreakout_Seismic_ACI318& aProof, IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  BreakoutResistance(aProof, aReport);
  // The capacity is printed as the product Φ · Φ_seismic · N_cb, so FCapacity must already include
  // both factors. Nothing is multiplied here.
  WriteFormula(
      aReport,
      LoadOverCapacity("\u03B2_N={N_{ua} / \u03A6 * \u03A6_{seismic} * N_{cb}}={\\Text{%s} / \\Text{%s}}",
                       aProof.FN_ua, aProof));
  WriteTable(aReport,
             {ForceHeading("N_{ua}"), "\u03A6", "\u03A6_{seismic}", ForceHeading("N_{cb}"),
              ForceHeading("\u03A6 * \u03A6_{seismic} * N_{cb}")},
             {q.Force(aProof.FN_ua), FactorText(aProof.FPhi), FactorText(aProof.FPhi_Seismic),
              q.Force(aProof.FN_cb), q.Force(aProof.FCapacity)});
  WriteTable(aReport, {"\u03B2_N  \\Quad [\\%]"}, {UtilisationText(aProof.FEta)});
  return true;
}

// ---- Pull-out -------------------------------------------------------------------------------------------

// The concrete-factor form holds for a mechanical anchor whose approval adjusts N_p by the concrete factor.
bool UsesConcreteFactor(const IProofReportHost& aReport) {
  // The answer comes from the report's current anchor and not from the proof. If another anchor
  // were current, the block would print the proof's numbers under the wrong formula.
  const catalogue::TCustomDuebel_ACI318& anchor = aReport.GetCurrentAnchorACI();
  if (!anchor.IsMechanicalAnchor()) return false;
  // IsMechanicalAnchor alone does not give access to the pull-out setting, hence the cast. An
  // anchor of another class yields null and takes the strength form.
  const auto* mechanical = dynamic_cast<const catalogue::TDuebel_ACI318_Mechanical*>(&anchor);
  return mechanical != nullptr && mechanical->PullOutUsesConcreteFactor();
}

// "(f'c / f_c,min)^n": the strength N_p refers to is the divisor.
std::string StrengthRatio(const TPulloutFailure_ACI318& aProof, const char* aFormat) {
  // aFormat must take four values in this order: symbol, reference strength, exponent as a number
  // for %g, and force unit. For 2500 psi and n = 0.5 the heading contains "\Text{2500}\)^{0.5}".
  // Unlike Force, Stress adds no unit when given true, as the test's bare 2500 shows.
  const TProofQuantities q(aProof.FUnitSystem);
  return ProofFormat(aFormat, {cFc, q.Stress(aProof.FMinStrength, true), aProof.Fn, ForceSuffix()});
}

bool Pullout(const TPulloutFailure_ACI318& aProof, IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  WriteHeading(aReport, GetLanguageText(cPulloutHeading));
  // The two forms differ in where the concrete strength enters: this one folds it into the N_p
  // shown, the other prints it as a ratio with an exponent.
  if (UsesConcreteFactor(aReport)) {
    WriteFormula(
        aReport,
        LoadOverCapacity("\u03B2_N = { N_{ua} /  \u03A6 N_p * \u03C8_{c,P}} = { \\Text{%s} / \\Text{%s} }",
                         aProof.FN_ua, aProof));
    // The N_p column shows FN_p times Ff_c_Factor, the adjusted value. The strength form below
    // prints FN_p as stored, because there the adjustment stands in the formula.
    WriteTable(aReport,
               {ForceHeading("N_{ua}"), "\u03A6", ForceHeading("N_p"), ForceHeading("\u03A6 N_p"),
                "\u03C8_{c,P}", cUtilisationHeading},
               {q.Force(aProof.FN_ua), FactorText(aProof.FPhi), q.Force(aProof.FN_p * aProof.Ff_c_Factor),
                q.Force(aProof.FCapacity), PsiText(aProof.FPsiCp), UtilisationText(aProof.FEta)});
    return true;
  }
  // LoadOverCapacity fills only two places, so this line with five is formatted directly. With f'c
  // equal to the reference 2500 psi the ratio is 1: N_p = 5,255 lbf times Φ = 0.65 gives 3,415.75
  // lbf, and a load of 3,000 lbf gives 87.83 %.
  WriteFormula(aReport,
               ProofFormat("\u03B2_N={N_{ua} / \u03A6 * (%s / \\Text{%s})^{%g} * N_p}= { \\Text{%s} / "
                           "\\Text{%s} }",
                           {cFc, q.Stress(aProof.FMinStrength, true), aProof.Fn, q.Force(aProof.FN_ua, true),
                            q.Force(aProof.FCapacity, true)}));
  // The last heading spells out the whole capacity expression, so its text changes with the
  // proof's reference strength and exponent. Code that looks this column up must build the same
  // text.
  WriteTable(aReport,
             {ProofFormat("N_{ua} \\quad \\Text{[%s]}", {ForceSuffix()}), "\u03A6",
              ProofFormat("%s \\quad \\Text{[%s]}", {cFc, StressSuffix()}),
              ProofFormat("N_p \\quad \\Text{[%s]}", {ForceSuffix()}),
              StrengthRatio(aProof, "\u03A6 * \\(%s \\/ \\Text{%s}\\)^{%g} * N_p \\quad \\Text{[%s]}")},
             {q.Force(aProof.FN_ua), FactorText(aProof.FPhi), q.Stress(aProof.Ff_c, true),
              q.Force(aProof.FN_p), q.Force(aProof.FCapacity)});
  WriteTable(aReport, {cUtilisationHeading}, {UtilisationText(aProof.FEta)});
  return true;
}

bool PulloutSeismic(const TPulloutFailure_Seismic_ACI318& aProof, IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  WriteHeading(aReport, GetLanguageText(cPulloutHeading));
  if (UsesConcreteFactor(aReport)) {
    WriteFormula(aReport,
                 LoadOverCapacity(
                     "\u03B2_N = { N_{ua} /  \u03A6 * \u03A6_{seismic} * N_p } = { \\Text{%s} / \\Text{%s} }",
                     aProof.FN_ua, aProof));
    // N_p is shown with Ff_c_Factor applied, as in the ordinary block, so both blocks print the
    // same N_p for the same fields.
    WriteTable(aReport,
               {ForceHeading("N_{ua}"), "\u03A6", "\u03A6_{seismic}", ForceHeading("N_p"),
                ForceHeading("\u03A6 * \u03A6_{seismic} * N_p")},
               {q.Force(aProof.FN_ua), FactorText(aProof.FPhi), FactorText(aProof.FPhi_Seismic),
                q.Force(aProof.FN_p * aProof.Ff_c_Factor), q.Force(aProof.FCapacity)});
    WriteTable(aReport, {cUtilisationHeading}, {UtilisationText(aProof.FEta)});
    return true;
  }
  WriteFormula(aReport,
               ProofFormat("\u03B2_N={N_{ua} / \u03A6 * \u03A6_{seismic} * (%s / \\Text{%s})^{%g} * N_p}={ "
                           "\\Text{%s} / \\Text{%s} }",
                           {cFc, q.Stress(aProof.FMinStrength, true), aProof.Fn, q.Force(aProof.FN_ua, true),
                            q.Force(aProof.FCapacity, true)}));
  // The seismic factor is written with braces around Φ in this heading only. A lookup by the
  // spelling used in the other tables does not find it.
  WriteTable(aReport,
             {ProofFormat("N_{ua} \\quad \\Text{[%s]}", {ForceSuffix()}), "\u03A6", "{\u03A6}_{seismic}",
              ProofFormat("%s \\quad \\Text{[%s]}", {cFc, StressSuffix()}),
              ProofFormat("N_p \\quad \\Text{[%s]}", {ForceSuffix()})},
             {q.Force(aProof.FN_ua), FactorText(aProof.FPhi), FactorText(aProof.FPhi_Seismic),
              q.Stress(aProof.Ff_c, true), q.Force(aProof.FN_p)});
  // The capacity has moved from the first table to this one. The empty heading and the empty cell
  // form a blank middle column and must stay paired, or the utilisation slips under the wrong
  // heading.
  WriteTable(
      aReport,
      {StrengthRatio(aProof,
                     "\u03A6 * \u03A6_{seismic} * \\(%s \\/ \\Text{%s}\\)^{%g} * N_p \\quad \\Text{[%s]}"),
       "", cUtilisationHeading},
      {q.Force(aProof.FCapacity), "", UtilisationText(aProof.FEta)});
  return true;
}

// ---- Bond -----------------------------------------------------------------------------------------------

void BondHeading(const TCustomBondStrengthFailure_ACI318& aProof, IProofReportHost& aReport) {
  // Takes the common base class so that all four bond blocks share it. The sustained-load blocks
  // write their own heading, without the governing anchors.
  WriteHeading(aReport, GetLanguageText(cBondHeading) + GoverningAnchorSuffix(aProof.FMassgebendeDuebel));
}

// Continues from the basic strength N_a0, which the caller must have written before. For one
// anchor with each ψ equal to 1, N_a equals N_a0: 1000 psi × π × 0.5 in × 4.5 in = 7,069 lbf.
void BondStrength_08(const TBondStrengthFailure_ACI318_08& aProof, IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  WriteFormula(
      aReport,
      "N_a={A_{Na} / A_{Na0}} * \u03C8_{ed,Na} * \u03C8_{g,Na} * \u03C8_{ec,Na} * \u03C8_{p,Na} * N_{a0}");
  WriteTable(aReport,
             {AreaHeading("A_{Na}"), AreaHeading("A_{Na0}"), "\u03C8_{ed,Na}", "\u03C8_{g,Na}",
              "\u03C8_{ec,Na}", "\u03C8_{p,Na}"},
             {q.Area(aProof.FA_Na), q.Area(aProof.FA_Na0), PsiText(aProof.Fpsi_edNa),
              PsiText(aProof.Fpsi_gNa), PsiText(aProof.Fpsi_ecNa), PsiText(aProof.Fpsi_pNa)});
  WriteTable(aReport, {ForceHeading("N_{a0}"), ForceHeading("N_a")},
             {q.Force(aProof.FN_a0), q.Force(aProof.FN_a)});
}

// The counterpart for editions 11 and 14: the basic strength is N_ba, there is no ψ_g,Na, and
// ψ_cp,Na takes the place of ψ_p,Na.
void BondStrength_11_14(const TCustomBondStrengthFailure_ACI318_11_14& aProof, IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  WriteFormula(aReport, "N_a={A_{Na} / A_{Na0}} * \u03C8_{ed,Na} * \u03C8_{ec,Na} * \u03C8_{cp,Na} * N_{ba}");
  WriteTable(
      aReport,
      {AreaHeading("A_{Na}"), AreaHeading("A_{Na0}"), "\u03C8_{ed,Na}", "\u03C8_{ec,Na}", "\u03C8_{cp,Na}"},
      {q.Area(aProof.FA_Na), q.Area(aProof.FA_Na0), PsiText(aProof.Fpsi_edNa), PsiText(aProof.Fpsi_ecNa),
       PsiText(aProof.Fpsi_cpNa)});
  WriteTable(aReport, {ForceHeading("N_{ba}"), ForceHeading("N_a")},
             {q.Force(aProof.FN_ba), q.Force(aProof.FN_a)});
}

// Reads only fields of the common base, so it serves each edition. N_a = 7,068.58 lbf with Φ =
// 0.65 gives a capacity of 4,594.58 lbf, and a load of 3,000 lbf gives 65.29 %.
void BondUtilisation(const TCustomBondStrengthFailure_ACI318& aProof, IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  WriteFormula(aReport, LoadOverCapacity("\u03B2_N = {N_{ua} / \u03A6 N_a} = {\\Text{%s} / \\Text{%s} }",
                                         aProof.FN_ua, aProof));
  WriteTable(aReport,
             {ForceHeading("N_{ua}"), "\u03A6", ForceHeading("N_a"), ForceHeading("\u03A6 N_a"),
              cUtilisationHeading},
             {q.Force(aProof.FN_ua), FactorText(aProof.Fphi), q.Force(aProof.FN_a), q.Force(aProof.FCapacity),
              UtilisationText(aProof.FEta)});
}

// The proof arrives as the common base of both editions, so the caller passes Φ_seismic from its
// own seismic class. It is only printed: FCapacity stands under the product that already includes
// it.
void BondSeismicUtilisation(const TCustomBondStrengthFailure_ACI318& aProof, double aPhiSeismic,
                            IProofReportHost& aReport) {
  const TProofQuantities q(aProof.FUnitSystem);
  WriteFormula(
      aReport,
      LoadOverCapacity("\u03B2_N = {N_{ua} / \u03A6 * \u03A6_{seismic} * N_a} = {\\Text{%s} / \\Text{%s} }",
                       aProof.FN_ua, aProof));
  WriteTable(aReport, {ForceHeading("N_{ua}"), "\u03A6", "\u03A6_{seismic}", ForceHeading("N_a")},
             {q.Force(aProof.FN_ua), FactorText(aProof.Fphi), FactorText(aPhiSeismic), q.Force(aProof.FN_a)});
  WriteTable(aReport, {ForceHeading("\u03A6 * \u03A6_{seismic} * N_a"), "", cUtilisationHeading},
             {q.Force(aProof.FCapacity), "", UtilisationText(aProof.FEta)});
}

bool Bond_08(const TBondStrengthFailure_ACI318_08& aProof, IProofReportHost& aReport) {
  BondHeading(aProof, aReport);
  WriteBasicBond_08(aReport, TProofQuantities(aProof.FUnitSystem),
                    {.Tau = aProof.FTau,
                     .Kappa = aProof.FKappa,
                     .d = aProof.Fd,
                     .h_ef = aProof.Fh_ef,
                     .N_basic = aProof.FN_a0});
  BondStrength_08(aProof, aReport);
  BondUtilisation(aProof, aReport);
  return true;
}

bool BondSeismic_08(const TBondStrengthFailure_Seismic_ACI318_08& aProof, IProofReportHost& aReport) {
  BondHeading(aProof, aReport);
  // Tau is taken from FTau_BondStrength, not from FTau as in the ordinary block, and α_n is passed
  // beside it. The named members must keep the order in which the struct declares them; those left
  // out, such as Lambda_a, get their defaults.
  WriteBasicBondSeismic_08(aReport, TProofQuantities(aProof.FUnitSystem),
                           {.Tau = aProof.FTau_BondStrength,
                            .Kappa = aProof.FKappa,
                            .Alpha_n = aProof.FAlpha_N_Seis,
                            .d = aProof.Fd,
                            .h_ef = aProof.Fh_ef,
                            .N_basic = aProof.FN_a0});
  BondStrength_08(aProof, aReport);
  BondSeismicUtilisation(aProof, aProof.Fphi_seismic, aReport);
  return true;
}

bool Bond_11_14(const TCustomBondStrengthFailure_ACI318_11_14& aProof, IProofReportHost& aReport) {
  BondHeading(aProof, aReport);
  WriteBasicBond_11_14(aReport, TProofQuantities(aProof.FUnitSystem),
                       {.Lambda_a = aProof.FLambda,
                        .k_sust = aProof.Fksust,
                        .Tau = aProof.FTau,
                        .Kappa = aProof.FKappa,
                        .d = aProof.Fd,
                        .h_ef = aProof.Fh_ef,
                        .N_basic = aProof.FN_ba});
  BondStrength_11_14(aProof, aReport);
  BondUtilisation(aProof, aReport);
  return true;
}

bool BondSeismic_11_14(const TCustomBondStrengthFailure_Seismic_ACI318_11_14& aProof,
                       IProofReportHost& aReport) {
  BondHeading(aProof, aReport);
  // The stress before the seismic reduction is passed, since α_n is shown separately. If a stress
  // of 1000 were reduced by 0.8, printing 800 next to 0.8 would lead a reader to 640 and away from
  // the N_ba shown.
  WriteBasicBondSeismic_11_14(aReport, TProofQuantities(aProof.FUnitSystem),
                              {.Lambda_a = aProof.FLambda,
                               .k_sust = aProof.Fksust,
                               .Tau = aProof.FTau_BondStrength,
                               .Kappa = aProof.FKappa,
                               .Alpha_n = aProof.FAlpha_N_seis,
                               .d = aProof.Fd,
                               .h_ef = aProof.Fh_ef,
                               .N_basic = aProof.FN_ba});
  BondStrength_11_14(aProof, aReport);
  BondSeismicUtilisation(aProof, aProof.Fphi_seismic, aReport);
  return true;
}

// ---- Sustained-load bond --------------------------------------------------------------------------------

// aBasic: "N_{a0}" or "N_{ba}", the basic strength the sustained-load factor applies to.
void SustainedUtilisation(const TCustomBonsdStrengthSustained_ACI318& aProof, const char* aBasic,
                          double aN_basic, IProofReportHost& aReport) {
  // The factor is formatted once and reused, so the formula and the column heading show the same
  // digits. The heading thus depends on the value, for example "0.75 * Φ N_{a0}".
  const TProofQuantities q(aProof.FUnitSystem);
  const std::string factor = FactorText(aProof.FFactor_Sustained);
  WriteFormula(aReport,
               ProofFormat("\u03B2_N = {N_{ua} / %s * \u03A6 %s} = {\\Text{%s} / \\Text{%s} }",
                           {factor, aBasic, q.Force(aProof.FN_ua, true), q.Force(aProof.FCapacity, true)}));
  // ForceHeading accepts only a C string, while this symbol is put together at run time. The inner
  // call builds the product and the outer one adds the unit.
  WriteTable(aReport,
             {ForceHeading("N_{ua}"), "\u03A6", ForceHeading(aBasic),
              ProofFormat("%s \\Quad \\Text{[%s]}",
                          {ProofFormat("%s * \u03A6 %s", {factor, aBasic}), ForceSuffix()}),
              "", cUtilisationHeading},
             {q.Force(aProof.FN_ua), FactorText(aProof.FPhi), q.Force(aN_basic), q.Force(aProof.FCapacity),
              "", UtilisationText(aProof.FEta)});
}

// No area ratio or ψ part follows the basic strength, because the sustained capacity rests on that
// strength directly: 0.75 × 0.65 × 7,068.58 lbf = 3,445.93 lbf.
bool Sustained_08(const TBondStrengthSustainedFailure_ACI318_08& aProof, IProofReportHost& aReport) {
  WriteHeading(aReport, GetLanguageText(cSustainedBondHeading));
  WriteBasicBond_08(aReport, TProofQuantities(aProof.FUnitSystem),
                    {.Tau = aProof.FTau,
                     .Kappa = aProof.FKappa,
                     .d = aProof.Fd,
                     .h_ef = aProof.Fh_ef,
                     .N_basic = aProof.FN_a0});
  SustainedUtilisation(aProof, "N_{a0}", aProof.FN_a0, aReport);
  return true;
}

bool Sustained_11_14(const TCustomBondStrengthSustainedFailure_ACI318_11_14& aProof,
                     IProofReportHost& aReport) {
  WriteHeading(aReport, GetLanguageText(cSustainedBondHeading));
  // The seismic proof reduces τ by α_N,seis before N_ba: the block shows the bond stress before the
  // reduction and the factor, as the seismic bond block does, so that N_ba follows from what it prints.
  const bool seismic = aProof.FLoadType == catalogue::TLoadType::ltSeismic && aProof.FTau_BondStrength > 0;
  const TBasicBondValues values{.Lambda_a = aProof.FLambda,
                                .k_sust = aProof.Fksust,
                                .Tau = seismic ? aProof.FTau_BondStrength : aProof.FTau,
                                .Kappa = aProof.FKappa,
                                .Alpha_n = aProof.FAlpha_N_seis,
                                .d = aProof.Fd,
                                .h_ef = aProof.Fh_ef,
                                .N_basic = aProof.FN_ba};
  // The same flag picks both the stress above and the writer here, so a reduced stress is not
  // printed beside its reduction factor. A seismic proof whose FTau_BondStrength is 0 takes the
  // ordinary form with FTau.
  if (seismic)
    WriteBasicBondSeismic_11_14(aReport, TProofQuantities(aProof.FUnitSystem), values);
  else
    WriteBasicBond_11_14(aReport, TProofQuantities(aProof.FUnitSystem), values);
  SustainedUtilisation(aProof, "N_{ba}", aProof.FN_ba, aReport);
  return true;
}

// The writer of class Proof: false, writing nothing, for a proof of another class.
template <class Proof, bool (*Block)(const Proof&, IProofReportHost&)>
bool Dispatch(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  // Block is a template argument, so pairing a class with the wrong block function fails to
  // compile. The cast also accepts derived classes: the seismic breakout, pull-out and bond proofs
  // pass the ordinary writers too, which would leave out Φ_seismic. The writer must therefore be
  // chosen by the proof's kind, not by trying one after another.
  const auto* proof = dynamic_cast<const Proof*>(&aProof);
  return proof != nullptr && Block(*proof, aReport);
}

}  // namespace

// The class named here is the shared one. Edition classes such as TSteelFailureTension_ACI318_08
// pass the cast and use the same block.
bool WriteSteelTensionBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TSteelFailureTension_ACI318, SteelTension>(aProof, aReport);
}
bool WriteConcreteBreakoutBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TConcreteBreakout_ACI318, Breakout>(aProof, aReport);
}
// An ordinary breakout proof fails this cast and yields false, since it lacks the seismic class.
bool WriteConcreteBreakoutSeismicBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TConcreteBreakout_Seismic_ACI318, BreakoutSeismic>(aProof, aReport);
}
bool WritePulloutBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TPulloutFailure_ACI318, Pullout>(aProof, aReport);
}
bool WritePulloutSeismicBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TPulloutFailure_Seismic_ACI318, PulloutSeismic>(aProof, aReport);
}
bool WriteBondBlock_08(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TBondStrengthFailure_ACI318_08, Bond_08>(aProof, aReport);
}
bool WriteBondSeismicBlock_08(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TBondStrengthFailure_Seismic_ACI318_08, BondSeismic_08>(aProof, aReport);
}
bool WriteBondBlock_11_14(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TCustomBondStrengthFailure_ACI318_11_14, Bond_11_14>(aProof, aReport);
}
bool WriteBondSeismicBlock_11_14(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TCustomBondStrengthFailure_Seismic_ACI318_11_14, BondSeismic_11_14>(aProof, aReport);
}
bool WriteSustainedBondBlock_08(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TBondStrengthSustainedFailure_ACI318_08, Sustained_08>(aProof, aReport);
}
// There is no separate seismic writer for sustained load: Sustained_11_14 reads the load type from
// the proof and picks the form itself.
bool WriteSustainedBondBlock_11_14(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  return Dispatch<TCustomBondStrengthSustainedFailure_ACI318_11_14, Sustained_11_14>(aProof, aReport);
}

}  // namespace report
