// The blocks of the pry-out proofs: one golden dump per dispatch row (single anchor and group, mechanical
// and adhesive, ordinary and seismic, edition 08 and 11/14), with values whose texts are worked out by
// hand below (display units kN 2, mm 1, mm² 0, N/mm² 2 decimals; uncracked concrete). That every text
// parses and lays out is checked for all blocks in layout_tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/custom_calc_nachweise.h"
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/tests/proof_test_host.h"

namespace report {
namespace {

using core::TNachweisKind;
using enum core::TNachweisKind;
using namespace calc_aci318;

// Takes the bare class name and adds the prefix under which the library's classes are registered.
// The Fill functions rely on the created object already carrying its load type, and the golden
// test relies on its kind, since neither is set here.
std::unique_ptr<core::TCustomNachweis> Create(const std::string& aClass) {
  return core::CreateNachweis("CalcNachweiseACI318." + aClass);
}

// ---- The values ---------------------------------------------------------------------------------------
// Breakout: k_c 7, λ 1, f'c 25 N/mm², h_ef 100 mm: N_b = 7 · 1 · √25 · 100^1.5 N = 35000 N = 35.00 kN.
// One anchor: A_Nc = A_Nc0 = 9 · 100² = 90000 mm², every ψ 1: N_cb = 35.00 kN. A group: A_Nc 135000 mm²:
// N_cbg = 1.5 · 35 = 52.50 kN.
// Bond: τ 10 N/mm² (seismic: α_N,seis 0.8 · 10 = 8 N/mm²), κ 1, λ 1, k_sust 1, d 12 mm, h_ef 100 mm:
// N_ba = 10 · π · 12 · 100 N = 37.70 kN (seismic 30.16 kN). One anchor: A_Na = A_Na0 = 40000 mm²: N_a = N_ba;
// a group: A_Na 60000 mm²: N_ag = 1.5 · 37.70 = 56.55 kN (seismic 1.5 · 30.159 = 45.24 kN).
// Pry-out: k_cp 2. One anchor, ϕ 0.7, V_ua 10 kN: V_cp = 2 · 35 = 70 kN, ϕ V_cp = 49 kN, 10 / 49 = 20.41 %;
// seismic mechanical ϕ_seis 0.75: 36.75 kN, 27.21 %; seismic adhesive (N_a 30.16 < N_cb 35):
// V_cp = 60.32 kN, 0.7 · 0.75 · 60.3186 = 31.67 kN, 10 / 31.667 = 31.58 %.
// Group, ϕ 0.75, V_ua 30 kN: V_cpg = 2 · 52.5 = 105 kN, ϕ V_cpg = 78.75 kN, 30 / 78.75 = 38.10 %; seismic
// mechanical ϕ_seis 0.75: 59.06 kN, 50.79 %; seismic adhesive ϕ_seis 0.8 (N_ag 45.24 < N_cbg 52.5):
// V_cpg = 90.48 kN, 0.75 · 0.8 · 90.4779 = 54.29 kN, 30 / 54.287 = 55.26 %.

void FillBase(TCustomPryoutFailure_ACI318& p, double aPhi, double aV_ua) {
  // A_Nc starts out equal to A_Nc0, which is the single-anchor case. FillGroupBase replaces it
  // afterwards.
  p.Fk_c = 7, p.FLambda_c = 1, p.Ff_c = 25, p.Fh_ef = 100, p.FN_b = 35, p.FA_Nc0 = 90000, p.FA_Nc = 90000;
  p.Fpsi_edN = 1, p.Fpsi_cN = 1, p.Fpsi_cpN = 1, p.Fk_cp = 2, p.Fphi = aPhi, p.FV_ua = aV_ua;
}

// The reference cast throws std::bad_cast if a table row pairs this function with a proof of
// another family, so a wrong pairing fails at once instead of filling nothing.
void FillAnchorMechanical(core::TCustomNachweis& aProof) {
  auto& p = dynamic_cast<TCustomPryoutFailure_Anchor_ACI318&>(aProof);
  FillBase(p, 0.7, 10);
  // N_cp is the strength that governs the pry-out; without a bond strength it is simply N_cb.
  p.FN_cb = 35, p.FN_cp = 35, p.FV_cp = 70, p.FCapacity = 49, p.FEta = 20.408;
  // The pointer cast gives null for the ordinary classes, which keep the values above. For the
  // seismic ones capacity and utilisation are overwritten, 49 · 0.75 = 36.75 and 10 / 36.75 =
  // 27.211 %, so this must follow the general assignment.
  if (auto* s = dynamic_cast<TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318*>(&aProof)) {
    s->Fphi_Seismic = 0.75, p.FCapacity = 36.75, p.FEta = 27.211;
  }
}

// Fills the fields common to all adhesive single anchors first, then those that exist only in one
// edition or only in the seismic classes. The casts are independent of each other: a seismic proof
// can match both its edition's cast and its seismic one.
void FillAnchorAdhesive(core::TCustomNachweis& aProof) {
  auto& p = dynamic_cast<TCustomPryoutFailure_Anchor_Adehsive_ACI318&>(aProof);
  FillBase(p, 0.7, 10);
  // The load type comes from the created proof, so one function serves the ordinary and the
  // seismic rows without an extra parameter.
  const bool seismic = p.FLoadType == catalogue::TLoadType::ltSeismic;
  const double N_ba = seismic ? 30.1593 : 37.6991;
  p.FN_cb = 35, p.FA_Na = 40000, p.FA_Na0 = 40000, p.Fd = 12, p.Fh_ef_Na = 100, p.FN_a = N_ba;
  // FTau holds the stress the strength was formed with, so in the seismic case it is already
  // reduced, 0.8 · 10 = 8.
  p.Fpsi_edNa = 1, p.FTau = seismic ? 8 : 10, p.Fkappa = 1, p.FKsust = 1;
  // N_cp is the smaller of N_cb and N_a. Ordinarily breakout governs, 35 against 37.70; in the
  // seismic case the bond does, 30.16 against 35. V_cp is computed from N_cp, so it has to come
  // second.
  p.FN_cp = seismic ? N_ba : 35, p.FV_cp = 2 * p.FN_cp;
  p.FCapacity = seismic ? 31.6673 : 49, p.FEta = seismic ? 31.578 : 20.408;
  // Edition 08 names the basic bond strength N_a0 and has ψ_p,Na, where 11 and 14 have N_ba,
  // ψ_cp,Na and a λ factor of their own.
  if (auto* p08 = dynamic_cast<TPryoutFailure_Anchor_Adhesive_ACI318_08*>(&aProof)) {
    p08->FN_a0 = N_ba, p08->Fpsi_pNa = 1;
  }
  // The seismic reduction of this class sits in a member spelled FPsi_Seismic; the expected text
  // prints its 0.75 under Φ_{seismic}. No unreduced bond stress is filled here, and the 10
  // expected in the text equals 8 / 0.8.
  if (auto* s08 = dynamic_cast<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08*>(&aProof)) {
    s08->FPsi_Seismic = 0.75, s08->FAlpha_N_seis = 0.8;
  }
  if (auto* p11 = dynamic_cast<TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14*>(&aProof)) {
    p11->FLambda_b = 1, p11->FN_ba = N_ba, p11->Fpsi_cpNa = 1;
  }
  // The seismic classes of 11 and 14 carry the unreduced bond stress in a field of its own, beside
  // the reduced one in FTau.
  if (auto* s11 = dynamic_cast<TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14*>(&aProof)) {
    s11->FPhi_Seismic = 0.75, s11->FAlpha_N_seis = 0.8, s11->FTau_Bondstrength = 10;
  }
}

// FillBase has to run first, because it sets A_Nc to the single-anchor area that the next line
// enlarges to 135000 mm². The anchor list "1, 2" is what produces the suffix in cGroupHeading.
void FillGroupBase(TCustomPryoutFailure_Group_ACI318& p) {
  FillBase(p, 0.75, 30);
  p.FA_Nc = 135000, p.FPsi_ecN = 1, p.FN_cbg = 52.5, p.FMassgebendeDuebel = "1, 2";
}

void FillGroupMechanical(core::TCustomNachweis& aProof) {
  auto& p = dynamic_cast<TCustomPryoutFailure_Group_ACI318&>(aProof);
  FillGroupBase(p);
  p.FN_cpg = 52.5, p.FV_cpg = 105, p.FCapacity = 78.75, p.FEta = 38.0952;
  // As for the single anchor, only capacity and utilisation change: 78.75 · 0.75 = 59.0625 and 30
  // / 59.0625 = 50.794 %. N_cpg and V_cpg stay as they are.
  if (auto* s = dynamic_cast<TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318*>(&aProof)) {
    s->Fphi_Seismic = 0.75, p.FCapacity = 59.0625, p.FEta = 50.794;
  }
}

// Works like FillAnchorAdhesive, with the group's areas and the eccentricity factors added. The
// group's depth field for the bond is spelled Fh_efNA here, Fh_ef_Na in the single-anchor class.
void FillGroupAdhesive(core::TCustomNachweis& aProof) {
  auto& p = dynamic_cast<TCustomPryoutFailure_Group_Adhesive_ACI318&>(aProof);
  FillGroupBase(p);
  const bool seismic = p.FLoadType == catalogue::TLoadType::ltSeismic;
  const double N_ba = seismic ? 30.1593 : 37.6991;
  // The factor 1.5 is the area ratio 60000 / 40000, giving N_ag = 56.55, or 45.24 in the seismic
  // case.
  p.FA_Na0 = 40000, p.FA_Na = 60000, p.Fd = 12, p.Fh_efNA = 100, p.FN_ag = 1.5 * N_ba;
  p.Fpsi_ecNa = 1, p.Fpsi_edNa = 1, p.Fpsi_cpNa = 1, p.FTau = seismic ? 8 : 10, p.FKappa = 1, p.FKsust = 1;
  // The smaller strength governs again: breakout with 52.5 against 56.55, or the bond with 45.24
  // against 52.5. Both branches of the minimum are thus covered by the ordinary and the seismic
  // rows.
  p.FN_cpg = seismic ? p.FN_ag : 52.5, p.FV_cpg = 2 * p.FN_cpg;
  p.FCapacity = seismic ? 54.2867 : 78.75, p.FEta = seismic ? 55.262 : 38.0952;
  // Only edition 08 has the group factor ψ_g,Na, which is why its group bond table has one more
  // column.
  if (auto* p08 = dynamic_cast<TPryoutFailure_Group_Adhesive_ACI318_08*>(&aProof)) {
    p08->FN_a0 = N_ba, p08->Fpsi_gNa = 1;
  }
  // 0.8 differs from the group's ordinary ϕ of 0.75, so swapped Φ and Φ_{seismic} columns would
  // show in the text. In the mechanical group both are 0.75 and would not.
  if (auto* s08 = dynamic_cast<TPryoutFailure_Group_Adhesive_Seismic_ACI318_08*>(&aProof)) {
    s08->FPhi_Seismic = 0.8, s08->FAlpha_N_Seis = 0.8;
  }
  if (auto* p11 = dynamic_cast<TCustomPryoutFailure_Group_Adhesive_ACI318_11_14*>(&aProof)) {
    p11->FLambda_b = 1, p11->FN_ba = N_ba;
  }
  if (auto* s11 = dynamic_cast<TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14*>(&aProof)) {
    s11->FPhi_Seismic = 0.8, s11->FAlpha_N_Seis = 0.8, s11->FTau_Bondstrength = 10;
  }
}

// ---- The expected texts, part by part -----------------------------------------------------------------

const std::string cFc = "f\\´_{\\!\\!\\!\\!\\!\\!c}";
// "H2 " is the part kind that the host's Dump puts before the heading. The single-anchor heading
// carries no list of governing anchors.
const std::string cSingleHeading = "H2 Fallo de ruptura del hormigón - Cortante - Anclaje aislado\n";
const std::string cGroupHeading =
    "H2 Fallo de ruptura del hormigón - Cortante - Grupo de anclajes (Anclajes de control: 1, 2)\n";

// The λ symbol is a parameter because it appears both in the formula and as the second column
// heading. f'c is expected as 25 without decimals, while h_ef and N_b keep those of the display
// units.
std::string BasicBreakout(const std::string& aLambda) {
  return "Formel N_b=k_c * " + aLambda + " * \\sqrt{\\," + cFc + "} * h_{ef}^{1.5}\n" +
         "Tabelle\n"
         "  1 k_c | 7\n"
         "  2 " +
         aLambda + " | 1.00\n" + "  3 " + cFc + " \\quad \\Text{[N/mm²]} | 25\n" +
         "  4 h_{ef} \\quad \\Text{[mm]} | 100.0\n"
         "  5 N_{b} \\quad \\Text{[kN]} | 35.00\n";
}
// Edition 08 writes λ and the later editions λ_a. These constants are built at start-up from cFc,
// and objects in one source file are initialised in the order they are defined, so cFc has to stay
// above them.
const std::string cBreakout08 = BasicBreakout("\\lambda");
const std::string cBreakout11 = BasicBreakout("\\lambda_a");

// A table has at most six columns. The seven values here are split five and two, so the basic
// strength and the result stand together in the second table.
const std::string cAnchorBreakout =
    "Formel N_{cb}={A_{Nc} / A_{Nc0}} *  ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b\n"
    "Tabelle\n"
    "  1 A_{Nc} \\Quad \\Text{[mm²]} | 90000\n"
    "  2 A_{Nc0} \\Quad \\Text{[mm²]} | 90000\n"
    "  3 ψ_{ed,N} | 1.000\n"
    "  4 ψ_{c,N} | 1.000\n"
    "  5 ψ_{cp,N} | 1.000\n"
    "Tabelle\n"
    "  1 N_b \\Quad \\Text{[kN]} | 35.00\n"
    "  2 N_{cb} \\Quad \\Text{[kN]} | 35.00\n";

// The additional ψ_{ec,N} fills the first table to six columns; the second again holds N_b and the
// result, 135000 / 90000 · 35 = 52.50.
const std::string cGroupBreakout =
    "Formel N_{cbg}={A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b\n"
    "Tabelle\n"
    "  1 A_{Nc} \\Quad \\Text{[mm²]} | 135000\n"
    "  2 A_{Nc0} \\Quad \\Text{[mm²]} | 90000\n"
    "  3 ψ_{ec,N} | 1.000\n"
    "  4 ψ_{ed,N} | 1.000\n"
    "  5 ψ_{c,N} | 1.000\n"
    "  6 ψ_{cp,N} | 1.000\n"
    "Tabelle\n"
    "  1 N_b \\Quad \\Text{[kN]} | 35.00\n"
    "  2 N_{cbg} \\Quad \\Text{[kN]} | 52.50\n";

// The symbol is the uncracked one because the hosts these texts are compared with leave the
// cracked flag off. The four values fit into one table.
std::string BasicBond08(const std::string& aTau, const std::string& aN_a0) {
  return "Formel N_{a0}= τ_{k,uncr} * π * d * h_{ef}\n"
         "Tabelle\n"
         "  1 τ_{k,uncr} \\Quad \\Text{[N/mm²]} | " +
         aTau + "\n" +
         "  2 d \\Quad \\Text{[mm]} | 12.0\n"
         "  3 h_{ef} \\Quad \\Text{[mm]} | 100.0\n"
         "  4 N_{a0} \\Quad \\Text{[kN]} | " +
         aN_a0 + "\n";
}

// The result N_ba stands alone in a second table although six columns would fit into one. κ is
// filled in the proofs but does not occur in any expected text.
std::string BasicBond11(const std::string& aTau, const std::string& aN_ba) {
  return "Formel N_{ba}= \\lambda_a * k_{sust} * τ_{k,uncr} * π * d * h_{ef}\n"
         "Tabelle\n"
         "  1 \\lambda_a | 1.00\n"
         "  2 \\k_{sust} | 1.00\n"
         "  3 τ_{k,uncr} \\Quad \\Text{[N/mm²]} | " +
         aTau + "\n" +
         "  4 d \\Quad \\Text{[mm]} | 12.0\n"
         "  5 h_{ef} \\Quad \\Text{[mm]} | 100.0\n"
         "Tabelle\n"
         "  1 N_{ba} \\Quad \\Text{[kN]} | " +
         aN_ba + "\n";
}

// The seismic forms: τ before the reduction (10 N/mm²) and α_N,seis 0.8 beside it, as the bond block
// prints them; N = 0.8 · 10 · π · 12 · 100 N = 30.16 kN.
std::string BasicBondSeismic08() {
  return "Formel N_{a0}= τ_{k,uncr} * \\alpha_n * π * d * h_{ef}\n"
         "Tabelle\n"
         "  1 τ_{k,uncr} \\Quad \\Text{[N/mm²]} | 10\n"
         "  2 \\alpha_n | 0.80\n"
         "  3 d \\Quad \\Text{[mm]} | 12.0\n"
         "  4 h_{ef} \\Quad \\Text{[mm]} | 100.0\n"
         "  5 N_{a0} \\Quad \\Text{[kN]} | 30.16\n";
}

// Seven values are split after d, so here h_ef moves to the second table beside N_ba, unlike in
// the ordinary form.
std::string BasicBondSeismic11() {
  return "Formel N_{ba}= \\lambda_a * \\k_{sust} * τ_{k,uncr} * \\alpha_n * π * d * h_{ef}\n"
         "Tabelle\n"
         "  1 \\lambda_a | 1.00\n"
         "  2 \\k_{sust} | 1.00\n"
         "  3 τ_{k,uncr} \\Quad \\Text{[N/mm²]} | 10\n"
         "  4 \\alpha_n | 0.80\n"
         "  5 d \\Quad \\Text{[mm]} | 12.0\n"
         "Tabelle\n"
         "  1 h_{ef} \\Quad \\Text{[mm]} | 100.0\n"
         "  2 N_{ba} \\Quad \\Text{[kN]} | 30.16\n";
}

std::string BasicBond(bool a08, bool aSeismic, const std::string& aN) {
  if (aSeismic) return a08 ? BasicBondSeismic08() : BasicBondSeismic11();
  return a08 ? BasicBond08("10", aN) : BasicBond11("10", aN);
}

// The same number is printed for the basic strength and for N_a, because the area ratio is 40000 /
// 40000 and every ψ is 1. The edition changes only two symbols: ψ_p or ψ_cp, and N_a0 or N_ba.
std::string AnchorBond(bool a08, const std::string& aN) {
  const std::string basic = a08 ? "N_{a0}" : "N_{ba}";
  // The explicit std::string is needed: the literal and the result of the conditional are both
  // character pointers, which cannot be added.
  return std::string("Formel N_{a} = {A_{Na} / A_{Na0}} * ψ_{ed,Na} * ") + (a08 ? "ψ_{p,Na}" : "ψ_{cp,Na}") +
         " * " + basic + "\n" +
         "Tabelle\n"
         "  1 A_{Na} \\Quad \\Text{[mm²]} | 40000\n"
         "  2 A_{Na0} \\Quad \\Text{[mm²]} | 40000\n"
         "  3 ψ_{ed,Na} | 1.000\n"
         "  4 " +
         (a08 ? "ψ_{p,Na}" : "ψ_{cp,Na}") + " | 1.000\n" + "  5 " + basic + " \\Quad \\Text{[kN]} | " + aN +
         "\n" + "  6 N_{a} \\Quad \\Text{[kN]} | " + aN + "\n";
}

// Here the basic strength and the result differ by the factor 1.5, so they are passed separately.
// Edition 08 inserts ψ_g,Na as fourth column and shifts the factors after it, which is why whole
// rows are chosen instead of single symbols.
std::string GroupBond(bool a08, const std::string& aN, const std::string& aN_ag) {
  const std::string basic = a08 ? "N_{a0}" : "N_{ba}";
  std::string text =
      a08 ? "Formel N_{ag} = {A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{g,Na} * ψ_{ec,Na} * ψ_{p,Na} * N_{a0}\n"
          : "Formel N_{ag} = {A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{ec,Na} * ψ_{cp,Na} * N_{ba}\n";
  text +=
      "Tabelle\n"
      "  1 A_{Na} \\Quad \\Text{[mm²]} | 60000\n"
      "  2 A_{Na0} \\Quad \\Text{[mm²]} | 40000\n"
      "  3 ψ_{ed,Na} | 1.000\n";
  text += a08 ? "  4 ψ_{g,Na} | 1.000\n  5 ψ_{ec,Na} | 1.000\n  6 ψ_{p,Na} | 1.000\n"
              : "  4 ψ_{ec,Na} | 1.000\n  5 ψ_{cp,Na} | 1.000\n";
  return text + "Tabelle\n  1 " + basic + " \\Quad \\Text{[kN]} | " + aN + "\n" +
         "  2 N_{ag} \\Quad \\Text{[kN]} | " + aN_ag + "\n";
}

// The two symbol arguments choose the form. Without a bond symbol it is the breakout form, without
// a breakout symbol the bond form, and with both the minimum of the two. The value belonging to an
// omitted symbol is ignored.
std::string Strength(const std::string& aV, const std::string& aN_cb, const std::string& aN_a,
                     const std::string& aK_cp, const std::string& aCb, const std::string& aA,
                     const std::string& aVcp) {
  // This form writes the product without blanks around the asterisk, the bond form below with
  // them. The dump is compared character by character, so the difference has to be kept.
  if (aN_a.empty())
    return "Formel " + aV + "=k_{cp}*" + aN_cb + "\nTabelle\n  1 k_{cp} | " + aK_cp + "\n  2 " + aN_cb +
           " \\Quad \\Text{[kN]} | " + aCb + "\n  3 " + aV + " \\Quad \\Text{[kN]} | " + aVcp + "\n";
  // Expected when concrete tension is not evaluated and the bond strength governed.
  if (aN_cb.empty())
    return "Formel " + aV + "=k_{cp} * " + aN_a + "\nTabelle\n  1 k_{cp} | " + aK_cp + "\n  2 " + aN_a +
           " \\Quad \\Text{[kN]} | " + aA + "\n  3 " + aV + " \\Quad \\Text{[kN]} | " + aVcp + "\n";
  return "Formel " + aV + "=k_{cp} * \\min\\!\\!\\!( " + aN_cb + " \\,;\\; " + aN_a +
         ")\nTabelle\n  1 k_{cp} | " + aK_cp + "\n  2 " + aN_cb + " \\Quad \\Text{[kN]} | " + aCb + "\n  3 " +
         aN_a + " \\Quad \\Text{[kN]} | " + aA + "\n  4 " + aV + " \\Quad \\Text{[kN]} | " + aVcp + "\n";
}

// Load and capacity appear twice, with units inside the formula and without them in the table, so
// both places must show the same rounded number.
std::string Utilisation(const std::string& aV, const std::string& aLoad, const std::string& aPhi,
                        const std::string& aVcp, const std::string& aCapacity, const std::string& aEta) {
  return "Formel β_V={V_{ua} / Φ " + aV + "}={\\Text{" + aLoad + " kN} / \\Text{" + aCapacity + " kN}}\n" +
         "Tabelle\n  1 V_{ua} \\Quad \\Text{[kN]} | " + aLoad + "\n  2 Φ | " + aPhi + "\n  3 " + aV +
         " \\Quad \\Text{[kN]} | " + aVcp + "\n  4 Φ " + aV + " \\Quad \\Text{[kN]} | " + aCapacity +
         "\n  5 β_V \\Quad [\\%] | " + aEta + "\n";
}

// Φ_{seismic} brings the values to six, but the utilisation is expected in a table of its own
// after the capacity column.
std::string SeismicUtilisation(const std::string& aV, const std::string& aLoad, const std::string& aPhi,
                               const std::string& aPhiSeismic, const std::string& aVcp,
                               const std::string& aCapacity, const std::string& aEta) {
  return "Formel β_V={V_{ua} / Φ * Φ_{seismic} * " + aV + "}={\\Text{" + aLoad + " kN} / \\Text{" +
         aCapacity + " kN}}\n" + "Tabelle\n  1 V_{ua} \\Quad \\Text{[kN]} | " + aLoad + "\n  2 Φ | " + aPhi +
         "\n  3 Φ_{seismic} | " + aPhiSeismic + "\n  4 " + aV + " \\Quad \\Text{[kN]} | " + aVcp +
         "\n  5 Φ * Φ_{seismic} * " + aV + " \\Quad \\Text{[kN]} | " + aCapacity +
         "\nTabelle\n  1 β_V \\Quad [\\%] | " + aEta + "\n";
}

// Shared by the ordinary mechanical and adhesive single anchors: breakout governs in both, so V_cp
// is 70 kN either way.
const std::string cAnchorUse = Utilisation("V_{cp}", "10.00", "0.70", "70.00", "49.00", "20.41");
const std::string cAnchorMechanicalStrength = Strength("V_{cp}", "N_{cb}", "", "2", "35.00", "", "70.00");

// The parts are joined in the order the block writes them: heading, basic breakout, breakout with
// its factors, pry-out strength, utilisation. The edition matters only in the basic breakout text,
// so the caller passes that in.
std::string AnchorMechanical(const std::string& aBreakout, bool aSeismic) {
  return cSingleHeading + aBreakout + cAnchorBreakout + cAnchorMechanicalStrength +
         (aSeismic ? SeismicUtilisation("V_{cp}", "10.00", "0.70", "0.75", "70.00", "36.75", "27.21")
                   : cAnchorUse);
}

// Adds the basic bond strength and the bond with its factors between breakout and pry-out
// strength. The seismic case changes V_cp itself, 2 · 30.16 = 60.32 instead of 70, and not only
// the reduction factor as in the mechanical form.
std::string AnchorAdhesive(bool a08, bool aSeismic) {
  const std::string n = aSeismic ? "30.16" : "37.70";
  return cSingleHeading + (a08 ? cBreakout08 : cBreakout11) + cAnchorBreakout + BasicBond(a08, aSeismic, n) +
         AnchorBond(a08, n) +
         Strength("V_{cp}", "N_{cb}", "N_{a}", "2", "35.00", n, aSeismic ? "60.32" : "70.00") +
         (aSeismic ? SeismicUtilisation("V_{cp}", "10.00", "0.70", "0.75", "60.32", "31.67", "31.58")
                   : cAnchorUse);
}

std::string GroupMechanical(const std::string& aBreakout, bool aSeismic) {
  // k_cp is expected with two decimals in the mechanical group form, but as a plain 2 in the other
  // three.
  return cGroupHeading + aBreakout + cGroupBreakout +
         Strength("V_{cpg}", "N_{cbg}", "", "2.00", "52.50", "", "105.00") +
         (aSeismic ? SeismicUtilisation("V_{cpg}", "30.00", "0.75", "0.75", "105.00", "59.06", "50.79")
                   : Utilisation("V_{cpg}", "30.00", "0.75", "105.00", "78.75", "38.10"));
}

std::string GroupAdhesive(bool a08, bool aSeismic) {
  const std::string n = aSeismic ? "30.16" : "37.70";
  // Used twice, as the result of the group bond table and as the second value of the minimum in
  // the strength table.
  const std::string nag = aSeismic ? "45.24" : "56.55";
  return cGroupHeading + (a08 ? cBreakout08 : cBreakout11) + cGroupBreakout + BasicBond(a08, aSeismic, n) +
         GroupBond(a08, n, nag) +
         Strength("V_{cpg}", "N_{cbg}", "N_{ag}", "2", "52.50", nag, aSeismic ? "90.48" : "105.00") +
         (aSeismic ? SeismicUtilisation("V_{cpg}", "30.00", "0.75", "0.80", "90.48", "54.29", "55.26")
                   : Utilisation("V_{cpg}", "30.00", "0.75", "105.00", "78.75", "38.10"));
}

// One dispatch row: the class to create, the kind its constructor must give, the function that
// fills it and the complete dump expected from its block.
struct TBlockCase {
  const char* Class;
  TNachweisKind Kind;
  std::function<void(core::TCustomNachweis&)> Fill;
  std::string Dump;
};

// The 24 rows are anchor or group, mechanical or adhesive, ordinary or seismic, each in three
// editions. Editions 11 and 14 expect identical texts. The dumps are composed during start-up from
// the string constants above, so this table has to stay below them.
const TBlockCase cCases[] = {
    {"TPryoutFailure_Anchor_Mechanical_ACI318_08", nkPryoutAnchor_Mechanical_ACI318_08, FillAnchorMechanical,
     AnchorMechanical(cBreakout08, false)},
    {"TPryoutFailure_Anchor_Mechanical_ACI318_11", nkPryoutAnchor_Mechanical_ACI318_11, FillAnchorMechanical,
     AnchorMechanical(cBreakout11, false)},
    {"TPryoutFailure_Anchor_Mechanical_ACI318_14", nkPryoutAnchor_Mechanical_ACI318_14, FillAnchorMechanical,
     AnchorMechanical(cBreakout11, false)},
    {"TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08", nkPryoutAnchor_Mechanical_Seismic_ACI318_08,
     FillAnchorMechanical, AnchorMechanical(cBreakout08, true)},
    {"TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11", nkPryoutAnchor_Mechanical_Seismic_ACI318_11,
     FillAnchorMechanical, AnchorMechanical(cBreakout11, true)},
    {"TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14", nkPryoutAnchor_Mechanical_Seismic_ACI318_14,
     FillAnchorMechanical, AnchorMechanical(cBreakout11, true)},
    {"TPryoutFailure_Anchor_Adhesive_ACI318_08", nkPryoutAnchor_Adhesive_ACI318_08, FillAnchorAdhesive,
     AnchorAdhesive(true, false)},
    {"TPryoutFailure_Anchor_Adhesive_ACI318_11", nkPryoutAnchor_Adhesive_ACI318_11, FillAnchorAdhesive,
     AnchorAdhesive(false, false)},
    {"TPryoutFailure_Anchor_Adhesive_ACI318_14", nkPryoutAnchor_Adhesive_ACI318_14, FillAnchorAdhesive,
     AnchorAdhesive(false, false)},
    {"TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08", nkPryoutAnchor_Adhesive_Seismic_ACI318_08,
     FillAnchorAdhesive, AnchorAdhesive(true, true)},
    {"TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11", nkPryoutAnchor_Adhesive_Seismic_ACI318_11,
     FillAnchorAdhesive, AnchorAdhesive(false, true)},
    {"TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14", nkPryoutAnchor_Adhesive_Seismic_ACI318_14,
     FillAnchorAdhesive, AnchorAdhesive(false, true)},
    {"TPryoutFailure_Group_Mechanical_ACI318_08", nkPryoutGroup_Mechanical_ACI318_08, FillGroupMechanical,
     GroupMechanical(cBreakout08, false)},
    {"TPryoutFailure_Group_Mechanical_ACI318_11", nkPryoutGroup_Mechanical_ACI318_11, FillGroupMechanical,
     GroupMechanical(cBreakout11, false)},
    {"TPryoutFailure_Group_Mechanical_ACI318_14", nkPryoutGroup_Mechanical_ACI318_14, FillGroupMechanical,
     GroupMechanical(cBreakout11, false)},
    {"TPryoutFailure_Group_Mechanical_Seismic_ACI318_08", nkPryoutGroup_Mechanical_Seismic_ACI318_08,
     FillGroupMechanical, GroupMechanical(cBreakout08, true)},
    {"TPryoutFailure_Group_Mechanical_Seismic_ACI318_11", nkPryoutGroup_Mechanical_Seismic_ACI318_11,
     FillGroupMechanical, GroupMechanical(cBreakout11, true)},
    {"TPryoutFailure_Group_Mechanical_Seismic_ACI318_14", nkPryoutGroup_Mechanical_Seismic_ACI318_14,
     FillGroupMechanical, GroupMechanical(cBreakout11, true)},
    {"TPryoutFailure_Group_Adhesive_ACI318_08", nkPryoutGroup_Adhesive_ACI318_08, FillGroupAdhesive,
     GroupAdhesive(true, false)},
    {"TPryoutFailure_Group_Adhesive_ACI318_11", nkPryoutGroup_Adhesive_ACI318_11, FillGroupAdhesive,
     GroupAdhesive(false, false)},
    {"TPryoutFailure_Group_Adhesive_ACI318_14", nkPryoutGroup_Adhesive_ACI318_14, FillGroupAdhesive,
     GroupAdhesive(false, false)},
    {"TPryoutFailure_Group_Adhesive_Seismic_ACI318_08", nkPryoutGroup_Adhesive_Seismic_ACI318_08,
     FillGroupAdhesive, GroupAdhesive(true, true)},
    {"TPryoutFailure_Group_Adhesive_Seismic_ACI318_11", nkPryoutGroup_Adhesive_Seismic_ACI318_11,
     FillGroupAdhesive, GroupAdhesive(false, true)},
    {"TPryoutFailure_Group_Adhesive_Seismic_ACI318_14", nkPryoutGroup_Adhesive_Seismic_ACI318_14,
     FillGroupAdhesive, GroupAdhesive(false, true)},
};

// The golden texts contain Spanish headings and metric numbers, so every test needs both the
// language resources and the fixed display units. The units are declared last and therefore
// restored first.
class TPryoutBlocksTest : public ::testing::Test {
 protected:
  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
  test::TFixedDisplayUnits FUnits{false};
};

TEST_F(TPryoutBlocksTest, EachRowWritesItsGoldenBlock) {
  for (const TBlockCase& c : cCases) {
    SCOPED_TRACE(c.Class);
    const std::unique_ptr<core::TCustomNachweis> proof = Create(c.Class);
    ASSERT_NE(proof, nullptr);
    // The kind selects the block writer, so a wrong kind would otherwise show up only as a
    // confusing text difference or as no output at all.
    ASSERT_EQ(proof->FNachweisKind, c.Kind);
    c.Fill(*proof);
    // A new host for each row keeps the dump to that one block.
    test::TProofTestHost host;
    ASSERT_TRUE(FillReport(*proof, host));
    EXPECT_EQ(host.Dump(), c.Dump);
    // The dump does not show whether a part was moved into the container, so this is checked
    // separately.
    EXPECT_EQ(host.UnmovedParts(), 0);
  }
}

// Without the evaluation of concrete tension the breakout part is left out, as long as the pry-out strength
// came from the bond strength; where N_cb was the smaller one, the block still shows it.
TEST_F(TPryoutBlocksTest, WithConcreteTensionNotEvaluatedTheBreakoutPartStaysOnlyWhereItGoverned) {
  // In the seismic proof the bond governs with 30.16 against 35. Both breakout tables and their
  // formulas disappear, and N_cb also leaves the strength formula, which changes from the minimum
  // to k_cp · N_a.
  test::TProofTestHost bondGoverns;
  bondGoverns.FPosition.FMaterial.FDoNotEvaluateConcreteTension = true;
  const std::unique_ptr<core::TCustomNachweis> seismic =
      Create("TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11");
  FillAnchorAdhesive(*seismic);
  ASSERT_TRUE(FillReport(*seismic, bondGoverns));
  EXPECT_EQ(bondGoverns.Dump(),
            cSingleHeading + BasicBondSeismic11() + AnchorBond(false, "30.16") +
                Strength("V_{cp}", "", "N_{a}", "2", "", "30.16", "60.32") +
                SeismicUtilisation("V_{cp}", "10.00", "0.70", "0.75", "60.32", "31.67", "31.58"));

  // In the ordinary group breakout governs with 52.5 against 56.55, so the dump must equal the one
  // written with the switch off.
  test::TProofTestHost breakoutGoverns;
  breakoutGoverns.FPosition.FMaterial.FDoNotEvaluateConcreteTension = true;
  const std::unique_ptr<core::TCustomNachweis> group = Create("TPryoutFailure_Group_Adhesive_ACI318_14");
  FillGroupAdhesive(*group);
  ASSERT_TRUE(FillReport(*group, breakoutGoverns));
  EXPECT_EQ(breakoutGoverns.Dump(), GroupAdhesive(false, false));

  // A mechanical block ignores the switch.
  test::TProofTestHost mechanical;
  mechanical.FPosition.FMaterial.FDoNotEvaluateConcreteTension = true;
  const std::unique_ptr<core::TCustomNachweis> anchor = Create("TPryoutFailure_Anchor_Mechanical_ACI318_11");
  FillAnchorMechanical(*anchor);
  ASSERT_TRUE(FillReport(*anchor, mechanical));
  EXPECT_EQ(mechanical.Dump(), AnchorMechanical(cBreakout11, false));
}

// The bond strength is formed over the bond's own embedment depth (the breakout may use a reduced one)
// and, under sustained load, with k_sust: N_ba = 0.6 · 10 · π · 12 · 100 N = 22.62 kN.
TEST_F(TPryoutBlocksTest, TheBasicBondStrengthShowsTheDepthAndSustainedLoadFactorItWasFormedWith) {
  const std::unique_ptr<core::TCustomNachweis> proof = Create("TPryoutFailure_Anchor_Adhesive_ACI318_14");
  FillAnchorAdhesive(*proof);
  auto& p = dynamic_cast<TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14&>(*proof);
  // Overrides the filled values, so it has to come after FillAnchorAdhesive. Only the breakout
  // depth becomes 80; the bond's own depth Fh_ef_Na stays 100. The other strengths are left as
  // filled, which is why the test looks for the affected pieces and not for a whole golden dump.
  p.Fh_ef = 80, p.FKsust = 0.6, p.FN_ba = 22.6195;
  test::TProofTestHost host;
  ASSERT_TRUE(FillReport(*proof, host));
  const std::string dump = host.Dump();
  // The breakout table writes the unit heading with \quad and the bond table with \Quad, so this
  // text can match only the breakout row.
  EXPECT_NE(dump.find("  4 h_{ef} \\quad \\Text{[mm]} | 80.0\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Formel N_{ba}= \\lambda_a * k_{sust} * τ_{k,uncr} * π * d * h_{ef}\n"
                      "Tabelle\n"
                      "  1 \\lambda_a | 1.00\n"
                      "  2 \\k_{sust} | 0.60\n"
                      "  3 τ_{k,uncr} \\Quad \\Text{[N/mm²]} | 10\n"
                      "  4 d \\Quad \\Text{[mm]} | 12.0\n"
                      "  5 h_{ef} \\Quad \\Text{[mm]} | 100.0\n"
                      "Tabelle\n"
                      "  1 N_{ba} \\Quad \\Text{[kN]} | 22.62\n"),
            std::string::npos)
      << dump;
}

TEST_F(TPryoutBlocksTest, InCrackedConcreteTheBondStressSymbolSaysSo) {
  test::TProofTestHost host;
  // The flag is read from the position's material, not from the proof, so the same filled proof
  // gives τ_{k,uncr} in the golden test and τ_{k,cr} here.
  host.FPosition.FMaterial.FIsCracked = true;
  const std::unique_ptr<core::TCustomNachweis> proof = Create("TPryoutFailure_Group_Adhesive_ACI318_08");
  FillGroupAdhesive(*proof);
  ASSERT_TRUE(FillReport(*proof, host));
  EXPECT_NE(host.Dump().find("Formel N_{a0}= τ_{k,cr} * π * d * h_{ef}\n"), std::string::npos);
}

// The kind picks the writer while the object keeps its class, so changing only the kind produces
// the mismatch. FillReport must then return false and leave the host untouched.
TEST_F(TPryoutBlocksTest, AProofOfAnotherClassOrEditionThanItsKindReadsWritesNothing) {
  test::TProofTestHost host;
  const std::unique_ptr<core::TCustomNachweis> mechanical =
      Create("TPryoutFailure_Anchor_Mechanical_ACI318_11");
  // The mismatches are another anchor type in the same edition, a group instead of a single
  // anchor, and a kind that differs in every respect.
  for (const TNachweisKind kind : {nkPryoutAnchor_Adhesive_ACI318_11, nkPryoutGroup_Mechanical_ACI318_11,
                                   nkPryoutGroup_Adhesive_Seismic_ACI318_14}) {
    mechanical->FNachweisKind = kind;
    EXPECT_FALSE(FillReport(*mechanical, host));
  }
  const std::unique_ptr<core::TCustomNachweis> adhesive = Create("TPryoutFailure_Anchor_Adhesive_ACI318_11");
  // The second kind differs only in the edition: the 08 block needs fields such as N_a0 that the
  // 11 class does not have.
  for (const TNachweisKind kind : {nkPryoutAnchor_Mechanical_ACI318_11, nkPryoutAnchor_Adhesive_ACI318_08}) {
    adhesive->FNachweisKind = kind;
    EXPECT_FALSE(FillReport(*adhesive, host));
  }
  const std::unique_ptr<core::TCustomNachweis> group08 = Create("TPryoutFailure_Group_Adhesive_ACI318_08");
  group08->FNachweisKind = nkPryoutGroup_Adhesive_ACI318_14;
  EXPECT_FALSE(FillReport(*group08, host));
  // One host serves all six attempts, so this also shows that no block wrote a heading before it
  // noticed the mismatch.
  EXPECT_TRUE(host.FParts.empty());
}

}  // namespace
}  // namespace report
