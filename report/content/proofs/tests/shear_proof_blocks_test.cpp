// The blocks of the steel shear (also with a lever arm and adhesive seismic), concrete edge and interaction
// proofs: one golden dump per dispatch row, with values whose texts are worked out by hand in the
// comments (display units kN 2, mm 1, mm² 0, N/mm² 2, kNm 2 decimals). That every text parses and lays
// out is checked for all blocks in layout_tests.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>

#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/custom_calc_nachweise.h"
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/tests/proof_test_host.h"

namespace report {
namespace {

using core::TNachweisKind;
using enum core::TNachweisKind;

// Checks the report blocks of the shear, edge and interaction proofs against texts worked out by
// hand. A proof is created by class name, its result fields are filled directly instead of being
// calculated, and FillReport writes its block into a recording host whose dump is compared. The
// kind stored in the proof decides which block is written, so the table test checks it before
// filling. The fixture supplies the Spanish texts and metric display units; tests that need other
// units or a decimal comma set them up locally before writing.
std::unique_ptr<core::TCustomNachweis> Create(const std::string& aClass) {
  return core::CreateNachweis("CalcNachweiseACI318." + aClass);
}

// V_ua 12.5 kN, ϕ 0.65, V_sa 40 kN; with aGrout 1: ϕ · V_sa = 26 kN, 12.5 / 26 = 48.08 %; with 0.8:
// 0.8 · 0.65 · 40 = 20.8 kN, 12.5 / 20.8 = 60.10 %. aAlpha (adhesive seismic) 0.6: 0.6 · 26 = 15.6 kN,
// 12.5 / 15.6 = 80.13 %.
void FillSteelShear(core::TCustomNachweis& aProof, double aGrout, double aAlpha = 1) {
  // The cast to a reference throws std::bad_cast for a proof of another class, so a wrong table
  // row fails instead of filling the wrong object.
  auto& p = dynamic_cast<calc_aci318::TSteelFailureShear_ACI318&>(aProof);
  p.FV_ua = 12.5, p.FPhi = 0.65, p.FV_sa = 40, p.Fgrout = aGrout;
  // The capacity carries the reductions while FV_sa stays at 40, as the block shows both. With
  // grout 0.8 and α 0.6 it is 0.8 · 0.6 · 0.65 · 40 = 12.48 kN.
  p.FCapacity = aGrout * aAlpha * 0.65 * 40;
  // The utilisation is kept in percent and may exceed 100: 100 · 12.5 / 12.48 = 100.16.
  p.FEta = 100 * 12.5 / p.FCapacity;
  // The pointer cast gives null for proofs without this field, which are then left as they are. An
  // aAlpha other than 1 belongs with the adhesive seismic classes; elsewhere it would lower the
  // capacity without a factor in the block to explain it.
  if (auto* s = dynamic_cast<calc_aci318::TSteelFailure_Adhesive_SeismicShear_ACI318*>(&aProof))
    s->FAlpha_V_seis = aAlpha;
}

// The empty fifth row is part of the expected layout: it sets the utilisation apart from the four
// values above it.
const char* const cSteelShear =
    "H2 Capacidad total por fallo del acero en la fuerza cortante\n"
    "Formel β_V = { V_{ua} / Φ V_{sa} }= { \\Text{12.50 kN} / \\Text{26.00 kN} }\n"
    "Tabelle\n"
    "  1 V_{ua} \\Quad \\Text{[kN]} | 12.50\n"
    "  2 Φ | 0.65\n"
    "  3 V_{sa} \\Quad \\Text{[kN]} | 40.00\n"
    "  4 Φ V_{sa} \\Quad \\Text{[kN]} | 26.00\n"
    "  5  | \n"
    "  6 β_V \\Quad [\\%] | 48.08\n";

// Grout appears as the number 0.80 inside the formula and the row 4 label, not as a row of its
// own. The 20.80 kN in the formula and in row 4 must agree.
const char* const cSteelShearGrout =
    "H2 Capacidad total por fallo del acero en la fuerza cortante\n"
    "Formel β_V = { V_{ua} / 0.80 * Φ * V_{sa} }= { \\Text{12.50 kN} / \\Text{20.80 kN} }\n"
    "Tabelle\n"
    "  1 V_{ua} \\Quad \\Text{[kN]} | 12.50\n"
    "  2 Φ | 0.65\n"
    "  3 V_{sa} \\Quad \\Text{[kN]} | 40.00\n"
    "  4 0.80 * Φ * V_{sa} \\Quad \\Text{[kN]} | 20.80\n"
    "  5  | \n"
    "  6 β_V \\Quad [\\%] | 60.10\n";

// Unlike grout, α_V,seis has its own row. That makes five rows before the utilisation, which then
// stands in a second table instead of following an empty row.
const char* const cSteelShearAdhesiveSeismic =
    "H2 Capacidad total por fallo del acero en la fuerza cortante\n"
    "Formel β_V = { V_{ua} / α_{V,seis} * Φ V_{sa} }= { \\Text{12.50 kN} / \\Text{15.60 kN} }\n"
    "Tabelle\n"
    "  1 V_{ua} \\Quad \\Text{[kN]} | 12.50\n"
    "  2 Φ | 0.65\n"
    "  3 V_{sa} \\Quad \\Text{[kN]} | 40.00\n"
    "  4 α_{V,seis} | 0.60\n"
    "  5 α_{V,seis} Φ V_{sa} \\Quad \\Text{[kN]} | 15.60\n"
    "Tabelle\n"
    "  1 β_V \\Quad [\\%] | 80.13\n";

// Grout 0.8 and α_V,seis 0.6: 0.8 · 0.6 · 0.65 · 40 = 12.48 kN, 12.5 / 12.48 = 100.16 %.
const char* const cSteelShearAdhesiveSeismicGrout =
    "H2 Capacidad total por fallo del acero en la fuerza cortante\n"
    "Formel β_V = { V_{ua} / 0.80 * α_{V,seis} * Φ * V_{sa} }= { \\Text{12.50 kN} / \\Text{12.48 kN} }\n"
    "Tabelle\n"
    "  1 V_{ua} \\Quad \\Text{[kN]} | 12.50\n"
    "  2 Φ | 0.65\n"
    "  3 V_{sa} \\Quad \\Text{[kN]} | 40.00\n"
    "  4 α_{V,seis} | 0.60\n"
    "  5 0.80 * α_{V,seis} * Φ * V_{sa} \\Quad \\Text{[kN]} | 12.48\n"
    "Tabelle\n"
    "  1 β_V \\Quad [\\%] | 100.16\n";

// M^0_s 0.3 kNm, N_ua 5 kN, ϕ N_sa 0.75 · 40 = 30 kN: M_s = 0.3 · (1 − 5 / 30) = 0.25 kNm; α_M 2, l 50 mm:
// V^M_sa = 2 · 250 kN·mm / 50 mm = 10 kN; ϕ 0.65: 6.5 kN; V_ua 2 kN: 2 / 6.5 = 30.77 %.
void FillLeverArm(core::TCustomNachweis& aProof) {
  auto& p = dynamic_cast<calc_aci318::TSteelFailureLeverArmShear_ACI318&>(aProof);
  // FV_sa holds the strength with lever arm here, V^M_sa = 10 kN, not the plain steel strength.
  // FN_sa and FPhi_Tension give the 0.75 · 40 = 30 kN stored below as FCapacityTension.
  p.FV_ua = 2, p.FPhi = 0.65, p.FV_sa = 10, p.FMs0 = 0.3, p.FN_ua = 5, p.FN_sa = 40, p.FPhi_Tension = 0.75;
  // The moments are in kNm and the lever arm Fe in mm, so 0.25 kNm counts as 250 kN·mm when V^M_sa
  // is worked out. The results are entered as finished numbers; changing one input means working
  // out the others again by hand.
  p.FAlphaM = 2, p.Fe = 50, p.FMs = 0.25, p.FCapacityTension = 30, p.FCapacity = 6.5, p.FEta = 30.769;
}

// Three formulas, each with its table, form a chain: M_s of the first is an input of the second,
// and V^M_sa of the second an input of the third. A value that appears twice must read the same in
// both places.
const char* const cLeverArm =
    "H2 Fallo del acero con brazo de palanca - Cortante\n"
    "Formel M_s = M^0_s * (1 - N_{ua} / Φ N_{sa})\n"
    "Tabelle\n"
    "  1 M^0_s \\Quad \\Text{[kNm]} | 0.30\n"
    "  2 N_{ua} \\Quad \\Text{[kN]} | 5.00\n"
    "  3 Φ N_{sa} \\Quad \\Text{[kN]} | 30.00\n"
    "  4 M_s \\Quad \\Text{[kNm]} | 0.25\n"
    "Formel V^M_{sa} = { α_M * M_s / l }\n"
    "Tabelle\n"
    "  1 α_M | 2.00\n"
    "  2 M_s \\Quad \\Text{[kNm]} | 0.25\n"
    "  3 l \\Quad \\Text{[mm]} | 50.0\n"
    "  4 V^M_{sa} \\Quad \\Text{[kN]} | 10.00\n"
    "Formel β_V = { V_{ua} / Φ V^M_{sa} }= { \\Text{2.00 kN} / \\Text{6.50 kN} }\n"
    "Tabelle\n"
    "  1 V_{ua} \\Quad \\Text{[kN]} | 2.00\n"
    "  2 Φ | 0.65\n"
    "  3 V^M_{sa} \\Quad \\Text{[kN]} | 10.00\n"
    "  4 Φ V^M_{sa} \\Quad \\Text{[kN]} | 6.50\n"
    "  5 β_V \\Quad [\\%] | 30.77\n";

// k1 0.6, l_e 80 mm, d_a 12 mm, λ 1, f'c 25 N/mm², c_a1 100 mm:
// V_b = 0.6 · (80/12)^0.2 · √12 · √25 · 100^1.5 = 0.6 · 1.4614 · 3.4641 · 5 · 1000 N = 15.19 kN; k2 3.7 gives
// 3.7 · 5 · 1000 N = 18.5 kN, so 15.19 kN governs. A_Vc = A_Vc0 = 4.5 · 100² = 45000 mm², ψ_c,V 1.4:
// V_cb = 1.4 · 15.19 = 21.27 kN; ϕ 0.7: ϕ V_cb = 14.89 kN. α = π/6 = 30°, V_ua 5 kN:
// β = √((5 · cos 30° / 14.89)² + (5 · sin 30° / 29.78)²) = √(0.29083² + 0.08395²) = 30.27 %.
void FillEdge(core::TCustomNachweis& aProof) {
  auto& p = dynamic_cast<calc_aci318::TCustomConcreteEdgeFailure_ACI318&>(aProof);
  // Edge index 1 and the anchor text "1" give the heading its "Borde derecho (Anclaje de control:
  // 1)". Fh_ef 80 is what the V_b table shows as ℓ_e.
  p.FV_ua = 5, p.FPhi = 0.7, p.FEdgeIndex = 1, p.FMassgebendeDuebel = "1", p.Fd = 12, p.Fh_ef = 80;
  p.Ff_c = 25, p.Fk1 = 0.6, p.Fc_a1 = 100, p.FV_b = 15.19, p.FA_Vc = 45000, p.FA_Vc0 = 45000;
  // All ψ factors but ψ_c,V are 1 and the two areas are equal, so V_cb is simply 1.4 · 15.19 =
  // 21.266 kN. The angle is stored in radians and shown in degrees, π/6 as 30.00.
  p.FPsi_ecV = 1, p.FPsi_edV = 1, p.FPsi_cV = 1.4, p.FPsi_hV = 1, p.FAlpha_V = std::numbers::pi / 6;
  // FCapacity is not ϕ · V_cb = 14.89 kN but the strength in the direction of the inclined load,
  // V_ua / β = 5 / 0.3027 = 16.52 kN.
  p.FV_cb = 21.266, p.Flambda = 1, p.FCapacity = 16.52, p.FEta = 30.27;
  // The second V_b expression with k2 belongs to editions 11 and 14. For an edition 08 proof the
  // cast gives null and the step is skipped.
  if (auto* p11 = dynamic_cast<calc_aci318::TCustomConcreteEdgeFailure_ACI318_11_14*>(&aProof))
    p11->Fk2 = 3.7;
}

// The seismic proof with the seismic factor 0.75 on its design strength: 0.7 · 0.75 · 21.266 =
// 11.16 kN and β = 30.27 / 0.75 = 40.36 %.
void FillEdgeSeismic(core::TCustomNachweis& aProof) {
  // Must come first, because it sets the capacity and the utilisation that the next line
  // overwrites.
  FillEdge(aProof);
  // The seismic factor lowers the design strength and leaves V_cb at 21.266 kN, so these two
  // results change and the strengths up to V_cb stay the same.
  aProof.FCapacity = 16.52 * 0.75, aProof.FEta = 30.27 / 0.75;
  calc_aci318::SetEdgeSeismicFactor(aProof, 0.75);
}

// The block up to V_cb; the utilisation follows (EdgeBlock, SeismicEdgeBlock).
std::string EdgeStrengths(const std::string& aLambda, const std::string& aBasicFormula) {
  // The λ symbol and the V_b formula are parameters because they differ between edition 08 and
  // editions 11/14. The numbers are those of FillEdge and have to be changed together with it.
  return "H2 Capacidad total por fallo del borde del hormigón - Borde derecho (Anclaje de control: 1)\n"
         "Formel " +
         aBasicFormula +
         "\n"
         "Tabelle\n"
         "  1 \\ℓ_e \\Quad \\Text{[mm]} | 80.0\n"
         "  2 d \\Quad \\Text{[mm]} | 12.0\n"
         "  3 " +
         aLambda +
         " | 1.00\n"
         "  4 f\\´_{\\!\\!\\!\\!\\!\\!c} \\Quad \\Text{[N/mm²]} | 25\n"
         "  5 c_{a1} \\Quad \\Text{[mm]} | 100.0\n"
         "  6 V_b \\Quad \\Text{[kN]} | 15.19\n"
         "Formel V_{cb} ={ A_{Vc} / A_{Vc0} } * ψ_{ec,V} * ψ_{ed,V} * ψ_{c,V} * ψ_{h,V} * V_b\n"
         "Tabelle\n"
         "  1 A_{Vc} \\Quad \\Text{[mm²]} | 45000\n"
         "  2 A_{Vc0} \\Quad \\Text{[mm²]} | 45000\n"
         "  3 ψ_{ec,V} | 1.000\n"
         "  4 ψ_{ed,V} | 1.000\n"
         "  5 ψ_{c,V} | 1.400\n"
         "  6 ψ_{h,V} | 1.000\n"
         "Tabelle\n"
         "  1 V_b \\Quad \\Text{[kN]} | 15.19\n"
         "  2 V_{cb} \\Quad \\Text{[kN]} | 21.27\n";
}

std::string EdgeBlock(const std::string& aLambda, const std::string& aBasicFormula) {
  // The table gives Φ V_cb once, as 14.89 kN. The second term divides by twice that, 29.77 kN,
  // because the strength along the edge counts double.
  return EdgeStrengths(aLambda, aBasicFormula) +
         "Formel β_V \\; = \\sqrt{(V_{ua} * \\cos α / Φ V_{cb})^2 +\\; (V_{ua} * \\sin α / 2 Φ V_{cb})^2}\n"
         "Tabelle\n"
         "  1 V_{ua} \\Quad \\Text{[kN]} | 5.00\n"
         "  2 α \\Quad \\Text{[°]} | 30.00\n"
         "  3 Φ | 0.70\n"
         "  4 V_{cb} \\Quad \\Text{[kN]} | 21.27\n"
         "  5 Φ V_{cb} \\Quad \\Text{[kN]} | 14.89\n"
         "  6 β_V \\Quad [\\%] | 30.27\n";
}

// The decimal points in 0.6, 0.2 and 1.5 follow the separator of the display units, so this text
// fits the fixture's units but not a test with a comma.
const char* const cBasicEdge08 =
    "V_b = 0.6 * (\\ℓ_e / d)^{0.2} * \\lambda * \\sqrt{d} * \\Sqrt{\\,f\\´_{\\!\\!\\!\\!\\!\\!c}} * "
    "c_{a1}^{1.5}";
// 0.6 and 3.7 are the Fk1 and Fk2 that FillEdge sets. Both expressions are shown although the
// first governs, 15.19 kN against 18.5 kN.
const char* const cBasicEdge11_14 =
    "V_b = \\min\\!\\!\\!( 0.6 * (\\ℓ_e / d)^{0.2} * \\lambda_a * \\sqrt{d} * "
    "\\Sqrt{\\,f\\´_{\\!\\!\\!\\!\\!\\!c}} * "
    "c_{a1}^{1.5} \\,;\\; 3.7 * \\lambda_a * \\Sqrt{\\,f\\´_{\\!\\!\\!\\!\\!\\!c}} * c_{a1}^{1.5})";
// These strings are built at start-up and copied into cCases further down. Objects in one source
// file are initialised in the order of their definition, so they have to stay above that table.
const std::string cEdge08 = EdgeBlock("\\lambda", cBasicEdge08);
const std::string cEdge11_14 = EdgeBlock("\\lambda_a", cBasicEdge11_14);

// The seismic block shows the seismic factor beside Φ, so that its numbers give its utilisation.
std::string SeismicEdgeBlock(const std::string& aLambda, const std::string& aBasicFormula) {
  // The seismic factor takes a row of its own, which makes six rows before the utilisation and
  // moves β_V into a second table. Row 6 is 0.7 · 0.75 · 21.266 = 11.16 kN.
  return EdgeStrengths(aLambda, aBasicFormula) +
         "Formel β_V \\; = \\sqrt{(V_{ua} * \\cos α / Φ * Φ_{seismic} * V_{cb})^2 +\\; (V_{ua} * \\sin α / 2 "
         "* "
         "Φ * Φ_{seismic} * V_{cb})^2}\n"
         "Tabelle\n"
         "  1 V_{ua} \\Quad \\Text{[kN]} | 5.00\n"
         "  2 α \\Quad \\Text{[°]} | 30.00\n"
         "  3 Φ | 0.70\n"
         "  4 Φ_{seismic} | 0.75\n"
         "  5 V_{cb} \\Quad \\Text{[kN]} | 21.27\n"
         "  6 Φ * Φ_{seismic} * V_{cb} \\Quad \\Text{[kN]} | 11.16\n"
         "Tabelle\n"
         "  1 β_V \\Quad [\\%] | 40.36\n";
}
const std::string cSeismicEdge08 = SeismicEdgeBlock("\\lambda", cBasicEdge08);
const std::string cSeismicEdge11_14 = SeismicEdgeBlock("\\lambda_a", cBasicEdge11_14);

// β_N 62.5 %, β_V 37.5 %: (62.5 + 37.5) / 1.2 = 83.33 %.
void FillInteraction(core::TCustomNachweis& aProof, bool aFlag, double aEta) {
  auto& p = dynamic_cast<core::TCustomNachweisInteraktion&>(aProof);
  // Flag and utilisation are passed separately and nothing here ties them together, so the caller
  // must supply a pair that matches the wanted case, for example false with 100 for the plain sum.
  p.FBetaN = 62.5, p.FBetaV = 37.5, p.FInteraktion120Prozent = aFlag, p.FEta = aEta;
}

std::string InteractionBlock(const std::string& aFormula, const std::string& aEta) {
  // The rows 62.50 and 37.50 are fixed to the values of FillInteraction; the formula and the
  // resulting β are what differ between cases.
  return "H2 Capacidad total por interacción de cargas combinadas a tracción y cortante\n"
         "Formel " +
         aFormula +
         "\n"
         "Tabelle\n"
         "  1 β_{N,max} \\Quad [\\%] | 62.50\n"
         "  2 β_{V,max} \\Quad [\\%] | 37.50\n"
         "  3 β \\Quad [\\%] | " +
         aEta + "\n";
}

struct TBlockCase {
  // The class name without its prefix, which Create puts in front.
  const char* Class;
  // The kind a newly created proof of this class must already carry; a wrong one would lead
  // FillReport to another block.
  TNachweisKind Kind;
  std::function<void(core::TCustomNachweis&)> Fill;
  // A std::string rather than a pointer, since the edge and interaction texts are put together at
  // run time.
  std::string Dump;
};

// The lambdas fix the grout and α arguments, so that the filler fits the one-argument Fill member.
const auto cPlain = [](core::TCustomNachweis& p) { FillSteelShear(p, 1); };
const auto cGrout = [](core::TCustomNachweis& p) { FillSteelShear(p, 0.8); };
const auto cAdhesive = [](core::TCustomNachweis& p) { FillSteelShear(p, 1, 0.6); };
const auto cAdhesiveGrout = [](core::TCustomNachweis& p) { FillSteelShear(p, 0.8, 0.6); };

// One row per class and kind. Plain steel shear and mechanical seismic shear expect the same
// texts, and in each steel group one edition carries the grout form, so both forms are covered
// without repeating them for all editions.
const TBlockCase cCases[] = {
    {"TSteelFailureShear_ACI318_08", nkStahlversagenShear_ACI318_08, cPlain, cSteelShear},
    {"TSteelFailureShear_ACI318_11", nkStahlversagenShear_ACI318_11, cPlain, cSteelShear},
    {"TSteelFailureShear_ACI318_14", nkStahlversagenShear_ACI318_14, cGrout, cSteelShearGrout},
    {"TSteelFailure_Mechanic_SeismicShear_ACI318_08", nkStahlversagenShear_Mechanical_Seismic_ACI318_08,
     cPlain, cSteelShear},
    {"TSteelFailure_Mechanic_SeismicShear_ACI318_11", nkStahlversagenShear_Mechanical_Seismic_ACI318_11,
     cGrout, cSteelShearGrout},
    {"TSteelFailure_Mechanic_SeismicShear_ACI318_14", nkStahlversagenShear_Mechanical_Seismic_ACI318_14,
     cPlain, cSteelShear},
    {"TSteelFailure_Adhesive_SeismicShear_ACI318_08", nkStahlversagenShear_Adhesive_Seismic_ACI318_08,
     cAdhesive, cSteelShearAdhesiveSeismic},
    {"TSteelFailure_Adhesive_SeismicShear_ACI318_11", nkStahlversagenShear_Adhesive_Seismic_ACI318_11,
     cAdhesiveGrout, cSteelShearAdhesiveSeismicGrout},
    {"TSteelFailure_Adhesive_SeismicShear_ACI318_14", nkStahlversagenShear_Adhesive_Seismic_ACI318_14,
     cAdhesive, cSteelShearAdhesiveSeismic},
    {"TSteelFailureLeverArmShear_ACI318_11", nkStahlversagenLeverArmShear_ACI318_11, FillLeverArm, cLeverArm},
    {"TSteelFailureLeverArmShear_ACI318_14", nkStahlversagenLeverArmShear_ACI318_14, FillLeverArm, cLeverArm},
    {"TConcreteEdgeFailure_ACI318_08", nkConcreteEdgeFailure_ACI318_08, FillEdge, cEdge08},
    {"TConcreteEdgeFailure_Seismic_ACI318_08", nkConcreteEdgeFailure_Seismic_ACI318_08, FillEdgeSeismic,
     cSeismicEdge08},
    {"TConcreteEdgeFailure_ACI318_11", nkConcreteEdgeFailure_ACI318_11, FillEdge, cEdge11_14},
    {"TConcreteEdgeFailure_ACI318_14", nkConcreteEdgeFailure_ACI318_14, FillEdge, cEdge11_14},
    {"TConcreteEdgeFailure_Seismic_ACI318_11", nkConcreteEdgeFailure_Seismic_ACI318_11, FillEdgeSeismic,
     cSeismicEdge11_14},
    {"TConcreteEdgeFailure_Seismic_ACI318_14", nkConcreteEdgeFailure_Seismic_ACI318_14, FillEdgeSeismic,
     cSeismicEdge11_14},
    {"TInteraktionACI318", nkInteraktion_ACI318,
     [](core::TCustomNachweis& p) { FillInteraction(p, true, 83.333); },
     InteractionBlock("β = { β_{N,max} + β_{V,max} / 1.2}", "83.33")},
    // The seismic check divides by 1.2 as well but leaves the flag unset; the utilisation shows the division.
    {"TInteraktionSeismicACI318", nkInteraktion_Seismic_ACI318,
     [](core::TCustomNachweis& p) { FillInteraction(p, false, 83.333); },
     InteractionBlock("β = { β_{N,max} + β_{V,max} / 1.2}", "83.33")},
};

class TShearBlocksTest : public ::testing::Test {
 protected:
  // The expected headings are Spanish, so the language file is loaded for each test. The macro
  // holds the full path of a file; its folder and the file name are passed separately.
  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
  // False selects metric units, with the decimal point the golden texts are written in.
  test::TFixedDisplayUnits FUnits{false};
};

TEST_F(TShearBlocksTest, EachRowWritesItsGoldenBlock) {
  for (const TBlockCase& c : cCases) {
    // Adds the class name to any failure message inside this pass of the loop, including those of
    // the checks that print no name themselves.
    SCOPED_TRACE(c.Class);
    const std::unique_ptr<core::TCustomNachweis> proof = Create(c.Class);
    // The proof is dereferenced next, so a null result has to end the test here.
    ASSERT_NE(proof, nullptr);
    ASSERT_EQ(proof->FNachweisKind, c.Kind);
    c.Fill(*proof);
    test::TProofTestHost host;
    // FillReport returns false when no block was written. ASSERT then ends the whole test, so
    // later rows are not run, whereas a wrong dump below lets the loop go on.
    ASSERT_TRUE(FillReport(*proof, host));
    EXPECT_EQ(host.Dump(), c.Dump);
    EXPECT_EQ(host.UnmovedParts(), 0);
  }
}

// An inclined shear with its two terms and the anchors each takes, so that a plan checker recomputes the
// block: V_ua 5 kN at α = 30°, across the edge 5 · cos 30° = 4.33 kN, along it 2.50 kN. Across: anchor 2
// alone at (y, z) = (100, 0), u = 200 mm, with 4.33 kN towards the edge (e'_V = 0, n = 1), V_cb = 1.4 · 15.19
// = 21.27 kN. Along: anchors 1 and 2, 1.25 kN each at c = 100 mm, their cones 400 mm wide: A_Vc = 400 · 150
// = 60,000 mm², V_cbg = 60/45 · 1 · 1.4 · 1 · 15.19 = 28.35 kN. β = √((4.33 / (0.7 · 21.27))² + (2.50 / (2 ·
// 0.7 · 28.35))²) = √(0.29087² + 0.06298²) = 29.76 %.
TEST_F(TShearBlocksTest, AnInclinedEdgeBlockListsTheAnchorsOfBothTermsAndCombinesThem) {
  const std::unique_ptr<core::TCustomNachweis> proof = Create("TConcreteEdgeFailure_ACI318_14");
  FillEdge(*proof);
  auto& p = dynamic_cast<calc_aci318::TCustomConcreteEdgeFailure_ACI318&>(*proof);
  // With one anchor the term across the edge keeps the name V_cb; the term along it is named
  // V_cbg,par.
  p.fn = 1;
  auto add = [](core::TSchnittkraefte& aSet, int aNumber, double x, double u, double aTowards,
                double aAlong) {
    auto* anchor = aSet.Emplace<core::TSchnittkraft>();
    // Fx and Fy appear in the block as y and z. The edge distance is 100 mm for each anchor, equal
    // to the c_a1 of both terms.
    anchor->FDuebelIndex = aNumber, anchor->Fx = x, anchor->Fy = 0, anchor->FAbstandRand = 100;
    anchor->FAbstandP1 = u, anchor->FVsenkRand = aTowards, anchor->FVparRand = aAlong;
  };
  // Anchor 2 belongs to both sets: alone in the term across the edge, and together with anchor 1
  // in the term along it. The shares along the edge add up to 1.25 + 1.25 = 2.50 kN = 5 · sin 30°.
  add(p.FDuebelAnteile, 2, 100, 200, 4.33, 1.25);
  add(p.FDuebelAnteilePar, 1, 0, 100, 0, 1.25);
  add(p.FDuebelAnteilePar, 2, 100, 200, 4.33, 1.25);
  // The values ending in Par describe the term along the edge and stand beside those from FillEdge
  // without replacing them. 60000 / 45000 · 1.4 · 15.19 = 28.3547 kN.
  p.Fc_a1Par = 100, p.FV_bPar = 15.19, p.FA_VcPar = 60000, p.FA_Vc0Par = 45000, p.FPsi_ecVPar = 1;
  p.FPsi_hVPar = 1, p.FV_cbPar = 28.3547, p.FEta = 29.76;
  test::TProofTestHost host;
  ASSERT_TRUE(FillReport(*proof, host));
  const std::string dump = host.Dump();
  // Looks for the passages that matter instead of comparing the whole dump; their order in the
  // block is not checked. A failure prints the missing passage and the full dump.
  for (const char* part :
       {// the anchor across the edge, then its e'_V
        "  1 i | 2\n  2 y \\Quad \\Text{[mm]} | 100.0\n  3 z \\Quad \\Text{[mm]} | 0.0\n"
        "  4 u \\Quad \\Text{[mm]} | 200.0\n  5 V_{perp,i} \\Quad \\Text{[kN]} | 4.33\n"
        "  6 V_{par,i} \\Quad \\Text{[kN]} | 1.25\n",
        "  1 n | 1\n  2 sum(V_{perp,i}) \\Quad \\Text{[kN]} | 4.33\n  3 e'_V \\Quad \\Text{[mm]} | 0.0\n",
        // the anchors along the edge under their own heading (not read as more anchors across it): the
        // first with headings, the second without
        "H2 Término paralelo al borde\nTabelle\n  1 i | 1\n  2 y \\Quad \\Text{[mm]} | 0.0\n"
        "  3 z \\Quad \\Text{[mm]} | 0.0\n  4 c \\Quad \\Text{[mm]} | 100.0\n",
        "  1  | 2\n  2  | 100.0\n  3  | 0.0\n  4  | 100.0\n  5  | 4.33\n  6  | 1.25\n",
        "  1 A_{Vc,par} \\Quad \\Text{[mm²]} | 60000\n  2 A_{Vc0,par} \\Quad \\Text{[mm²]} | 45000\n"
        "  3 ψ_{c,V} | 1.400\n  4 V_{cbg,par} \\Quad \\Text{[kN]} | 28.35\n",
        "  1 V_{ua} \\Quad \\Text{[kN]} | 5.00\n  2 α \\Quad \\Text{[°]} | 30.00\n  3 Φ | 0.70\n"
        "  4 V_{cb} \\Quad \\Text{[kN]} | 21.27\n  5 V_{cbg,par} \\Quad \\Text{[kN]} | 28.35\n",
        "  1 β_V \\Quad [\\%] | 29.76\n"})
    EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
  EXPECT_EQ(host.UnmovedParts(), 0);
}

// An imperial proof in imperial display units: V_ua 2500 lbf, ϕ 0.65, V_sa 10000 lbf, grout 0.8:
// 0.8 · 0.65 · 10000 = 5200 lbf, 2500 / 5200 = 48.08 %; with a comma as decimal separator.
TEST_F(TShearBlocksTest, AnImperialSteelShearBlockShowsPoundsAndTheUsersSeparator) {
  // Set up after the fixture's metric units and before FillReport, so the block is written with
  // pounds and a comma.
  const test::TFixedDisplayUnits units(true, U',');
  const std::unique_ptr<core::TCustomNachweis> proof = Create("TSteelFailureShear_ACI318_14");
  auto& p = dynamic_cast<calc_aci318::TSteelFailureShear_ACI318&>(*proof);
  // Marks the numbers of the proof itself as imperial, so that 2500 is read as lbf. The display
  // units above are a separate setting.
  p.FUnitSystem = catalogue::TUnitSystem::usImperial;
  p.FV_ua = 2500, p.FPhi = 0.65, p.FV_sa = 10000, p.Fgrout = 0.8, p.FCapacity = 5200, p.FEta = 48.077;
  test::TProofTestHost host;
  ASSERT_TRUE(FillReport(*proof, host));
  EXPECT_EQ(host.Dump(),
            "H2 Capacidad total por fallo del acero en la fuerza cortante\n"
            "Formel β_V = { V_{ua} / 0,80 * Φ * V_{sa} }= { \\Text{2500 lbf} / \\Text{5200 lbf} }\n"
            "Tabelle\n"
            "  1 V_{ua} \\Quad \\Text{[lbf]} | 2500\n"
            "  2 Φ | 0,65\n"
            "  3 V_{sa} \\Quad \\Text{[lbf]} | 10000\n"
            "  4 0,80 * Φ * V_{sa} \\Quad \\Text{[lbf]} | 5200\n"
            "  5  | \n"
            "  6 β_V \\Quad [\\%] | 48,08\n");
}

TEST_F(TShearBlocksTest, ALeverArmProofIsNeverLeftOutOfTheReport) {
  // Checks that a writer is registered for both kinds; what it writes is covered by the rows of
  // cCases.
  for (const TNachweisKind kind :
       {nkStahlversagenLeverArmShear_ACI318_11, nkStahlversagenLeverArmShear_ACI318_14})
    EXPECT_NE(FindProofBlockWriter(kind), nullptr);
}

TEST_F(TShearBlocksTest, TheInteractionFormulaIsTheOneItsUtilisationWasFoundWith) {
  const std::unique_ptr<core::TCustomNachweis> proof = Create("TInteraktionACI318");
  // Without the combined limit the utilisation is the plain sum, 62.5 + 37.5 = 100 %.
  FillInteraction(*proof, false, 100);
  test::TProofTestHost plain;
  ASSERT_TRUE(FillReport(*proof, plain));
  EXPECT_EQ(plain.Dump(), InteractionBlock("β = β_{N,max} + β_{V,max}", "100.00"));
  // Created after the first dump, which still needs the decimal point.
  const test::TFixedDisplayUnits comma(false, U',');
  FillInteraction(*proof, true, 83.333);
  test::TProofTestHost combined;
  ASSERT_TRUE(FillReport(*proof, combined));
  // Part 0 is the heading, part 1 the formula and part 2 the table, whose third cell is β. The
  // divisor inside the formula must follow the separator too, hence 1,2.
  EXPECT_EQ(combined.FParts.at(1).Text, "β = { β_{N,max} + β_{V,max} / 1,2}");
  EXPECT_EQ(combined.FParts.at(2).Cells.at(2), "83,33");
}

TEST_F(TShearBlocksTest, TheEdgeBlockNamesTheGoverningEdgeAndWritesTheExponentsWithTheUsersSeparator) {
  const std::unique_ptr<core::TCustomNachweis> proof = Create("TConcreteEdgeFailure_ACI318_08");
  FillEdge(*proof);
  // The position in the list is the edge index. Index 4 has no name, so its heading keeps the dash
  // followed by an empty place.
  const char* const names[] = {"Borde inferior", "Borde derecho", "Borde superior", "Borde izquierdo", ""};
  for (int edge = 0; edge < 5; ++edge) {
    // The same proof is reused with another edge and written to a new host, so part 0 is the
    // heading of this pass.
    dynamic_cast<calc_aci318::TCustomConcreteEdgeFailure_ACI318&>(*proof).FEdgeIndex = edge;
    test::TProofTestHost host;
    ASSERT_TRUE(FillReport(*proof, host));
    EXPECT_EQ(host.FParts.at(0).Text, std::string("Capacidad total por fallo del borde del hormigón - ") +
                                          names[edge] + " (Anclaje de control: 1)");
  }
  // From here on the comma applies. The last edge index stays set, which does not matter because
  // the formula alone is read.
  const test::TFixedDisplayUnits comma(false, U',');
  test::TProofTestHost host;
  ASSERT_TRUE(FillReport(*proof, host));
  EXPECT_EQ(host.FParts.at(1).Text,
            "V_b = 0,6 * (\\ℓ_e / d)^{0,2} * \\lambda * \\sqrt{d} * \\Sqrt{\\,f\\´_{\\!\\!\\!\\!\\!\\!c}} * "
            "c_{a1}^{1,5}");
}

// With the designed depth known the block says how l_e was found: min(h_ef; 8 d_a). An anchor of 120 mm
// and d_a 12 mm bears over 8 · 12 = 96 mm; the V_b table shows that 96 mm under the symbol l_e.
TEST_F(TShearBlocksTest, TheEdgeBlockShowsHowTheBearingLengthWasLimited) {
  const std::unique_ptr<core::TCustomNachweis> proof = Create("TConcreteEdgeFailure_ACI318_14");
  FillEdge(*proof);
  // The proof carries the length already limited to 96 mm; the full depth of 120 mm comes from the
  // host below.
  dynamic_cast<calc_aci318::TCustomConcreteEdgeFailure_ACI318&>(*proof).Fh_ef = 96;
  test::TProofTestHost host;
  // Without this depth the other tests find the V_b formula directly after the heading. Here the
  // ℓ_e formula and its table come in between, so the V_b formula moves from part 1 to part 3 and
  // its table to part 4.
  host.FEmbedmentDepth = 120;
  ASSERT_TRUE(FillReport(*proof, host));
  EXPECT_EQ(host.FParts.at(1).Text, "\\ℓ_e = \\min\\!\\!\\!( h_{ef} \\,;\\; 8 * d )");
  // The headings are filled up with empty texts to six, while the cells hold just the four values.
  EXPECT_EQ(host.FParts.at(2).Headings,
            (std::vector<std::string>{"h_{ef} \\Quad \\Text{[mm]}", "d \\Quad \\Text{[mm]}",
                                      "8 * d \\Quad \\Text{[mm]}", "\\ℓ_e \\Quad \\Text{[mm]}", "", ""}));
  EXPECT_EQ(host.FParts.at(2).Cells, (std::vector<std::string>{"120.0", "12.0", "96.0", "96.0"}));
  EXPECT_EQ(host.FParts.at(4).Cells.at(0), "96.0");
}

// A group's edge strength is V_cbg throughout the block, as the proof's report lines name it.
TEST_F(TShearBlocksTest, AGroupsEdgeBlockNamesItsStrengthVcbg) {
  const std::unique_ptr<core::TCustomNachweis> proof = Create("TConcreteEdgeFailure_Seismic_ACI318_14");
  FillEdgeSeismic(*proof);
  // Set after filling, so that the group size is in place when the block is written. The strengths
  // are unchanged; the name of the strength is what this test looks at.
  dynamic_cast<calc_aci318::TCustomConcreteEdgeFailure_ACI318&>(*proof).Setn(2);
  test::TProofTestHost host;
  ASSERT_TRUE(FillReport(*proof, host));
  // The expected text is that of the single anchor with the strength renamed, so that any other
  // difference shows up as a failure.
  std::string expected = cSeismicEdge11_14;
  // "V_{cb}" is 6 characters long. The new name "V_{cbg}" does not contain the old one with its
  // closing brace, so searching on from the next character cannot match a replaced place again and
  // the loop ends.
  for (std::size_t at = expected.find("V_{cb}"); at != std::string::npos;
       at = expected.find("V_{cb}", at + 1))
    expected.replace(at, 6, "V_{cbg}");
  EXPECT_EQ(host.Dump(), expected);
}

TEST_F(TShearBlocksTest, AProofOfAnotherClassThanItsKindReadsWritesNothing) {
  const std::unique_ptr<core::TCustomNachweis> tension = Create("TSteelFailureTension_ACI318_11");
  // One host serves all the attempts, so the last check also finds a part that any refused block
  // left behind.
  test::TProofTestHost host;
  for (const TNachweisKind kind :
       {nkStahlversagenShear_ACI318_11, nkStahlversagenShear_Adhesive_Seismic_ACI318_14,
        nkStahlversagenLeverArmShear_ACI318_14, nkConcreteEdgeFailure_ACI318_08,
        nkConcreteEdgeFailure_ACI318_14, nkInteraktion_ACI318}) {
    // Changes the kind but not the class: the block for the new kind is looked up and meets an
    // object without the fields it reads. The result must be false, not an exception or a
    // half-written block.
    tension->FNachweisKind = kind;
    EXPECT_FALSE(FillReport(*tension, host));
  }
  // An edition 08 edge proof has no second expression of V_b: the editions 11/14 block does not take it.
  const std::unique_ptr<core::TCustomNachweis> edge08 = Create("TConcreteEdgeFailure_ACI318_08");
  // The kind now asks for the block with the minimum of two V_b expressions, for which an edition
  // 08 object has no k2.
  edge08->FNachweisKind = nkConcreteEdgeFailure_ACI318_14;
  EXPECT_FALSE(FillReport(*edge08, host));
  EXPECT_TRUE(host.FParts.empty());
}

}  // namespace
}  // namespace report
