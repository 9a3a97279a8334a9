// Golden blocks of the tension proofs: one readable dump per dispatch row, for each edition (the classes of
// one row share the dump), single anchor and group, ordinary and seismic, mechanical and adhesive anchor,
// metric and imperial. The proof fields hold hand-worked numbers (the working stands beside each case);
// the blocks only format them, so every expected text follows from the numbers and the display units of
// TFixedDisplayUnits (kN .2, mm .1, mm² .0, N/mm² .2, or lbf .0, in .2, in² .2, psi .0).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "core/app/texts/language_resources.h"
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/tension_blocks.h"
#include "report/content/proofs/tests/proof_test_host.h"
#include "test_support/anchor_builders.h"

namespace report {
namespace {

using namespace calc_aci318;
using TFill = std::function<void(core::TCustomNachweis&)>;

// Turns a filler written for Proof into one that takes the common base, so that fillers for
// different proof families fit into one table. The cast is to a reference: if a case lists a class
// that does not derive from Proof, std::bad_cast is thrown and the test fails instead of writing
// into foreign fields. Proof is usually the base shared by several editions, which lets one set of
// numbers serve them all.
template <class Proof, class Fn>
TFill As(Fn aFn) {
  // aFn is captured by value, because the returned function is kept in a constant long after As
  // has returned.
  return [aFn](core::TCustomNachweis& aProof) { aFn(dynamic_cast<Proof&>(aProof)); };
}

// Selects one of the fixture's three anchors. The difference shows in the pull-out blocks: an
// anchor with the concrete factor gets the short formula with the factor already inside N_p, the
// other two get the formula that spells out the strength ratio.
enum class TAnchor { MechanicalWithConcreteFactor, Mechanical, Adhesive };

// One set of inputs with the dump it must produce. Dump runs it once for each listed class, so
// every class in Classes must give exactly the same text; a class that differs even in one symbol
// needs a case of its own, as the seismic breakout of edition 08 does for its λ.
struct TGoldenCase {
  // Only labels the failure trace; it selects nothing.
  const char* Name;
  std::vector<std::string> Classes;  // every class of the row that shares this dump
  // Sets both the display units and the proof's own unit system, so the numbers are printed in the
  // unit in which the filler gives them: 16000 lbf stays 16000.
  bool Imperial;
  // Goes into the position's material. In the bond blocks it decides whether the bond stress is
  // named τ_{k,cr} or τ_{k,uncr}.
  bool Cracked;
  TAnchor Anchor;
  // Must be built for a type from which every entry of Classes derives; see As.
  TFill Fill;
  // Borrowed, not owned: the text must outlive the table, which is why the dumps, including the
  // two assembled as std::string, stand at namespace scope.
  const char* Expected;
};

// ---- Steel ----------------------------------------------------------------------------------------------
// Metric: N_sa = 80 kN, ϕ = 0.75: ϕN_sa = 60 kN; N_ua = 20 kN: β = 20 / 60 = 33.33 %.
const TFill cSteelMetric = As<TSteelFailureTension_ACI318>(
    [](auto& p) { p.FN_ua = 20, p.FPhi = 0.75, p.FN_sa = 80, p.FCapacity = 60, p.FEta = 100.0 * 20 / 60; });
// In a dump a heading starts with H2, a formula with Formel, and a table lists its columns as
// numbered lines of heading and cell. The comparison is character by character, so the blanks, the
// case of \quad and \Quad, and the final newline all count.
const char* const cSteelMetricDump = R"(H2 Capacidad total por fallo del acero
Formel {\beta_N={N_{ua}/\Phi N_{sa}}= {\Text{20.00 kN} / \Text{60.00 kN}}
Tabelle
  1 N_{ua} \quad [\Text{kN}] | 20.00
  2 Φ | 0.75
  3 N_{sa} \quad \Text{[kN]} | 80.00
  4 \Phi N_{sa} \quad \Text{[kN]} | 60.00
  5 β_N \quad \Text{[%]} | 33.33
)";
// Imperial: N_sa = 16000 lbf, ϕ = 0.75: ϕN_sa = 12000 lbf; N_ua = 4000 lbf: β = 33.33 %.
const TFill cSteelImperial = As<TSteelFailureTension_ACI318>([](auto& p) {
  // FEta is entered as a percentage and computed from the same load and capacity, so the last cell
  // agrees with the quotient in the formula.
  p.FN_ua = 4000, p.FPhi = 0.75, p.FN_sa = 16000, p.FCapacity = 12000, p.FEta = 100.0 * 4000 / 12000;
});
// Same layout as the metric dump; only the unit texts and the decimals differ, as forces in lbf
// have none.
const char* const cSteelImperialDump = R"(H2 Capacidad total por fallo del acero
Formel {\beta_N={N_{ua}/\Phi N_{sa}}= {\Text{4000 lbf} / \Text{12000 lbf}}
Tabelle
  1 N_{ua} \quad [\Text{lbf}] | 4000
  2 Φ | 0.75
  3 N_{sa} \quad \Text{[lbf]} | 16000
  4 \Phi N_{sa} \quad \Text{[lbf]} | 12000
  5 β_N \quad \Text{[%]} | 33.33
)";

// ---- Concrete breakout ----------------------------------------------------------------------------------
// N_b = k_c λ_a √f'c h_ef^1.5 = 7 · 1 · √28 · 100^1.5 = 7 · 5.2915026 · 1000 N = 37.0405 kN.
// Single anchor at c = 75 mm: A_Nc = (75 + 1.5·100) · 3·100 = 67500 mm², A_Nc0 = 9 h_ef² = 90000 mm²,
// ψ_ed,N = 0.7 + 0.3 · 75 / 150 = 0.85; N_cb = 0.75 · 0.85 · 37.0405 = 23.6133 kN; ϕ = 0.65:
// ϕN_cb = 15.3487 kN; N_ua = 10 kN: β = 10 / 15.3487 = 65.15 %.
const TFill cBreakoutSingleMetric = As<TConcreteBreakout_ACI318>([](auto& p) {
  // FN_b is given in kN although the formula above yields N: the division by 1000 is already done.
  // The block does not recompute it, so a changed k_c, f'c or h_ef here needs a new N_b, N_cb,
  // capacity and utilisation by hand.
  p.Fk_c = 7, p.FLambda = 1, p.Ff_c = 28, p.Fh_ef_ = 100, p.FN_b = 37.040518;
  p.FA_Nc = 67500, p.FA_Nc0 = 90000, p.Fpsi_ecN = 1, p.Fpsi_edN = 0.85, p.Fpsi_cN = 1, p.Fpsi_cpN = 1;
  // The utilisation is derived from the unrounded capacity; the capacity is Φ · N_cb, 0.65 ·
  // 23.613330.
  p.FN_cb = 23.613330, p.FN_ua = 10, p.FPhi = 0.65, p.FCapacity = 15.348665, p.FEta = 100.0 * 10 / 15.348665;
  // The names of the governing anchors go into the heading. A single name gives the singular
  // "Anclaje de control", a list such as "1, 2" the plural.
  p.FMassgebendeDuebel = "1";
});
// The N_b formula with its table, shared by the metric breakout dumps. LAMBDA appears in the
// formula and as the second column heading, and must be a string literal because the pieces are
// joined by the compiler. These are ordinary literals, so each backslash is doubled, unlike in the
// raw strings that follow them.
#define BREAKOUT_NB_METRIC(LAMBDA)                                 \
  "Formel N_b=k_c * " LAMBDA                                       \
  " * \\sqrt{\\,f\\´_{\\!\\!\\!\\!\\!\\!c}} * h_{ef}^{1.5}\n"     \
  "Tabelle\n"                                                      \
  "  1 k_c | 7\n"                                                  \
  "  2 " LAMBDA                                                    \
  " | 1.00\n"                                                      \
  "  3 f\\´_{\\!\\!\\!\\!\\!\\!c} \\quad \\Text{[N/mm²]} | 28\n" \
  "  4 h_{ef} \\quad \\Text{[mm]} | 100.0\n"                       \
  "  5 N_{b} \\quad \\Text{[kN]} | 37.04\n"
// Ordinary, macro and raw literals side by side form a single literal. The line break before each
// Formel comes from the macro's last \n, so dropping that would glue two parts together.
const char* const cBreakoutSingleMetricDump =
    "H2 Capacidad total por cono del hormigón (Anclaje de control: 1)\n" BREAKOUT_NB_METRIC(
        "\\lambda_a") R"(Formel N_{cb}={A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b
Tabelle
  1 A_{Nc} \Quad \Text{[mm²]} | 67500
  2 A_{Nc0} \Quad \Text{[mm²]} | 90000
  3 ψ_{ec,N} | 1.000
  4 ψ_{ed,N} | 0.850
  5 ψ_{c,N} | 1.000
  6 ψ_{cp,N} | 1.000
Tabelle
  1 N_b \Quad \Text{[kN]} | 37.04
  2 N_{cb} \Quad \Text{[kN]} | 23.61
Formel β_N={N_{ua} / Φ N_{cb}}={\Text{10.00 kN} / \Text{15.35 kN}}
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 10.00
  2 Φ | 0.65
  3 N_{cb} \Quad \Text{[kN]} | 23.61
  4 Φ N_{cb} \Quad \Text{[kN]} | 15.35
  5 β_N  \Quad [\%] | 65.15
)";
// Group of two at s = 150 mm, uncracked, one edge at c_a,min = 120 mm, load eccentric by e'_N = 30 mm:
// A_Nc = (120 + 150) · (150 + 300) = 121500 mm²; ψ_ec,N = 1 / (1 + 2 · 30 / (3 · 100)) = 0.8333;
// ψ_ed,N = 0.7 + 0.3 · 120 / 150 = 0.94; ψ_c,N = 1.4; ψ_cp,N = max(120, 150) / c_ac (250) = 0.6;
// N_cbg = 1.35 · 0.8333 · 0.94 · 1.4 · 0.6 · 37.0405 = 0.8883 · 37.0405 = 32.9031 kN;
// ϕ ϕ_seis = 0.65 · 0.75 = 0.4875: 16.0403 kN; N_ua = 12 kN: β = 12 / 16.0403 = 74.81 %.
const TFill cBreakoutGroupSeismicMetric = As<TConcreteBreakout_Seismic_ACI318>([](auto& p) {
  // The same k_c, f'c and h_ef as for the single anchor, hence the same N_b: the group effect
  // enters only through the area and the ψ factors.
  p.Fk_c = 7, p.FLambda = 1, p.Ff_c = 28, p.Fh_ef_ = 100, p.FN_b = 37.040518;
  // ψ_ec,N is entered as 1 / 1.2, from 1 + 60 / 300 = 1.2, and not as a rounded decimal; the cell
  // rounds it to 0.833.
  p.FA_Nc = 121500, p.FA_Nc0 = 90000, p.Fpsi_ecN = 1 / 1.2, p.Fpsi_edN = 0.94, p.Fpsi_cN = 1.4,
  p.Fpsi_cpN = 0.6;
  // FCapacity contains both reduction factors: 0.65 · 0.75 · 32.903092 = 16.040257. The block
  // prints the two factors in separate columns and this product as the last force.
  p.FN_cb = 32.903092, p.FN_ua = 12, p.FPhi = 0.65, p.FPhi_Seismic = 0.75, p.FCapacity = 16.040257;
  // Two names, so the heading takes the plural form.
  p.FEta = 100.0 * 12 / 16.040257, p.FMassgebendeDuebel = "1, 2";
});
// The same group in an edition 08 position shows λ for λ_a; the rest of the block is the same.
const char* const cBreakoutGroupSeismicTail =
    R"(Formel N_{cb}={A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b
Tabelle
  1 A_{Nc} \Quad \Text{[mm²]} | 121500
  2 A_{Nc0} \Quad \Text{[mm²]} | 90000
  3 ψ_{ec,N} | 0.833
  4 ψ_{ed,N} | 0.940
  5 ψ_{c,N} | 1.400
  6 ψ_{cp,N} | 0.600
Tabelle
  1 N_b \Quad \Text{[kN]} | 37.04
  2 N_{cb} \Quad \Text{[kN]} | 32.90
Formel β_N={N_{ua} / Φ * Φ_{seismic} * N_{cb}}={\Text{12.00 kN} / \Text{16.04 kN}}
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 12.00
  2 Φ | 0.65
  3 Φ_{seismic} | 0.75
  4 N_{cb} \Quad \Text{[kN]} | 32.90
  5 Φ * Φ_{seismic} * N_{cb} \Quad \Text{[kN]} | 16.04
Tabelle
  1 β_N  \Quad [\%] | 74.81
)";
// The tail is a pointer variable and not a literal, so the compiler cannot join it to the head;
// the std::string makes the + possible. The result is a namespace-scope object, so the c_str()
// stored in the case table stays valid.
const std::string cBreakoutGroupSeismicMetricDump =
    std::string("H2 Capacidad total por cono del hormigón (Anclajes de control: 1, 2)\n" BREAKOUT_NB_METRIC(
        "\\lambda_a")) +
    cBreakoutGroupSeismicTail;
// Filled with the same numbers as the dump above. Only the class, and through its suffix the
// position's edition, turns λ_a into λ.
const std::string cBreakoutGroupSeismicMetric08Dump =
    std::string("H2 Capacidad total por cono del hormigón (Anclajes de control: 1, 2)\n" BREAKOUT_NB_METRIC(
        "\\lambda")) +
    cBreakoutGroupSeismicTail;
// Imperial, edition 08 (λ): N_b = 17 · 1 · √4000 · 4^1.5 = 17 · 63.245553 · 8 = 8601.40 lbf; single anchor,
// no edge: A_Nc = A_Nc0 = 9 · 4² = 144 in², N_cb = N_b; ϕN_cb = 0.65 · 8601.40 = 5590.91 lbf;
// N_ua = 3000 lbf: β = 53.66 %.
const TFill cBreakoutSingleImperial08 = As<TConcreteBreakout_ACI318>([](auto& p) {
  // In pounds and inches N_b needs no division by 1000, so the value of the formula is stored as
  // it is.
  p.Fk_c = 17, p.FLambda = 1, p.Ff_c = 4000, p.Fh_ef_ = 4, p.FN_b = 8601.3952;
  // Equal areas and all ψ at 1 make every factor of the second formula 1, hence N_cb equals N_b to
  // the last digit.
  p.FA_Nc = 144, p.FA_Nc0 = 144, p.Fpsi_ecN = 1, p.Fpsi_edN = 1, p.Fpsi_cN = 1, p.Fpsi_cpN = 1;
  p.FN_cb = 8601.3952, p.FN_ua = 3000, p.FPhi = 0.65, p.FCapacity = 5590.9069,
  p.FEta = 100.0 * 3000 / 5590.9069;
  p.FMassgebendeDuebel = "1";
});
// The cells round for display only: 8601.3952 becomes 8601 and 5590.9069 becomes 5591. Areas in
// in² keep two decimals, where mm² has none.
const char* const cBreakoutSingleImperial08Dump =
    R"(H2 Capacidad total por cono del hormigón (Anclaje de control: 1)
Formel N_b=k_c * \lambda * \sqrt{\,f\´_{\!\!\!\!\!\!c}} * h_{ef}^{1.5}
Tabelle
  1 k_c | 17
  2 \lambda | 1.00
  3 f\´_{\!\!\!\!\!\!c} \quad \Text{[psi]} | 4000
  4 h_{ef} \quad \Text{[in]} | 4.00
  5 N_{b} \quad \Text{[lbf]} | 8601
Formel N_{cb}={A_{Nc} / A_{Nc0}} * ψ_{ec,N} * ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b
Tabelle
  1 A_{Nc} \Quad \Text{[in²]} | 144.00
  2 A_{Nc0} \Quad \Text{[in²]} | 144.00
  3 ψ_{ec,N} | 1.000
  4 ψ_{ed,N} | 1.000
  5 ψ_{c,N} | 1.000
  6 ψ_{cp,N} | 1.000
Tabelle
  1 N_b \Quad \Text{[lbf]} | 8601
  2 N_{cb} \Quad \Text{[lbf]} | 8601
Formel β_N={N_{ua} / Φ N_{cb}}={\Text{3000 lbf} / \Text{5591 lbf}}
Tabelle
  1 N_{ua} \Quad \Text{[lbf]} | 3000
  2 Φ | 0.65
  3 N_{cb} \Quad \Text{[lbf]} | 8601
  4 Φ N_{cb} \Quad \Text{[lbf]} | 5591
  5 β_N  \Quad [\%] | 53.66
)";

// ---- Pull-out -------------------------------------------------------------------------------------------
// N_p = 20 kN at f_c,min = 20 N/mm², f'c = 28 N/mm², n = 0.5 (the ratio's divisor is f_c,min, 20, not f'c):
// factor (28 / 20)^0.5 = 1.183216; N_p · factor = 23.6643 kN; ψ_c,P = 1, ϕ = 0.65: ϕN_pn = 15.3818 kN; N_ua =
// 10 kN: β = 65.01 %.
const TFill cPulloutMetric = As<TPulloutFailure_ACI318>([](auto& p) {
  // FN_p is the value at the reference strength and FNp_fc the same value times FFactor-free ratio
  // Ff_c_Factor: 20 · 1.1832160 = 23.664319. Both are set because the two forms of the block print
  // different ones, which lets this filler serve both dumps.
  p.Ff_c = 28, p.FMinStrength = 20, p.Fn = 0.5, p.FN_p = 20, p.Ff_c_Factor = 1.1832160, p.FPsiCp = 1;
  p.FNp_fc = 23.664319, p.FPhi = 0.65, p.FN_ua = 10, p.FCapacity = 15.381808, p.FEta = 100.0 * 10 / 15.381808;
});
// Form for an anchor with the concrete factor. The N_p column shows 23.66, the value that already
// includes the strength ratio, so the ratio itself does not appear in the formula.
const char* const cPulloutFactorMetricDump = R"(H2 Capacidad total por extracción
Formel β_N = { N_{ua} /  Φ N_p * ψ_{c,P}} = { \Text{10.00 kN} / \Text{15.38 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 10.00
  2 Φ | 0.65
  3 N_p \Quad \Text{[kN]} | 23.66
  4 Φ N_p \Quad \Text{[kN]} | 15.38
  5 ψ_{c,P} | 1.000
  6 β_N \Quad [\%] | 65.01
)";
// Form for the other anchors. The N_p column shows the plain 20.00 and the formula carries the
// ratio, with its divisor 20 taken from FMinStrength and its exponent 0.5 from Fn. Both forms
// reach the same 15.38 kN, so printing 23.66 here would count the ratio twice.
const char* const cPulloutStrengthMetricDump = R"(H2 Capacidad total por extracción
Formel β_N={N_{ua} / Φ * (f\´_{\!\!\!\!\!\!c} / \Text{20})^{0.5} * N_p}= { \Text{10.00 kN} / \Text{15.38 kN} }
Tabelle
  1 N_{ua} \quad \Text{[kN]} | 10.00
  2 Φ | 0.65
  3 f\´_{\!\!\!\!\!\!c} \quad \Text{[N/mm²]} | 28
  4 N_p \quad \Text{[kN]} | 20.00
  5 Φ * \(f\´_{\!\!\!\!\!\!c} \/ \Text{20}\)^{0.5} * N_p \quad \Text{[kN]} | 15.38
Tabelle
  1 β_N \Quad [\%] | 65.01
)";
// Seismic, the same anchor: ϕ ϕ_seis = 0.65 · 0.75 = 0.4875: 0.4875 · 23.6643 = 11.5364 kN; β = 86.68 %.
const TFill cPulloutSeismicMetric = As<TPulloutFailure_Seismic_ACI318>([](auto& p) {
  // The inputs up to FNp_fc equal those of the ordinary case; the seismic factor enters only
  // through the capacity and the utilisation.
  p.Ff_c = 28, p.FMinStrength = 20, p.Fn = 0.5, p.FN_p = 20, p.Ff_c_Factor = 1.1832160, p.FPsiCp = 1;
  p.FNp_fc = 23.664319, p.FPhi = 0.65, p.FPhi_Seismic = 0.75, p.FN_ua = 10, p.FCapacity = 11.536356;
  p.FEta = 100.0 * 10 / 11.536356;
});
// The seismic form has no ψ_{c,P}, neither in the formula nor as a column, and puts the
// utilisation into a table of its own.
const char* const cPulloutSeismicFactorMetricDump = R"(H2 Capacidad total por extracción
Formel β_N = { N_{ua} /  Φ * Φ_{seismic} * N_p } = { \Text{10.00 kN} / \Text{11.54 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 10.00
  2 Φ | 0.65
  3 Φ_{seismic} | 0.75
  4 N_p \Quad \Text{[kN]} | 23.66
  5 Φ * Φ_{seismic} * N_p \Quad \Text{[kN]} | 11.54
Tabelle
  1 β_N \Quad [\%] | 86.68
)";
// Imperial seismic, adhesive anchor (strength form): N_p = 5000 lbf at 2500 psi, f'c = 4000 psi, n = 0.5:
// (4000 / 2500)^0.5 = 1.264911, 6324.56 lbf; 0.4875 · 6324.56 = 3083.22 lbf; N_ua = 2000 lbf: β = 64.87 %.
const TFill cPulloutSeismicImperial = As<TPulloutFailure_Seismic_ACI318>([](auto& p) {
  // The reference strength is 2500 psi here, so the divisor in the printed formula must change
  // with it; 5000 · 1.2649111 gives FNp_fc.
  p.Ff_c = 4000, p.FMinStrength = 2500, p.Fn = 0.5, p.FN_p = 5000, p.Ff_c_Factor = 1.2649111, p.FPsiCp = 1;
  p.FNp_fc = 6324.5553, p.FPhi = 0.65, p.FPhi_Seismic = 0.75, p.FN_ua = 2000, p.FCapacity = 3083.2207;
  p.FEta = 100.0 * 2000 / 3083.2207;
});
// Column 2 of the last table is an empty spacer with neither heading nor value. Its line ends in a
// blank that belongs to the expected text: an editor that strips trailing blanks would make this
// case fail. The bond dumps with an empty column have the same trait.
const char* const cPulloutSeismicStrengthImperialDump = R"(H2 Capacidad total por extracción
Formel β_N={N_{ua} / Φ * Φ_{seismic} * (f\´_{\!\!\!\!\!\!c} / \Text{2500})^{0.5} * N_p}={ \Text{2000 lbf} / \Text{3083 lbf} }
Tabelle
  1 N_{ua} \quad \Text{[lbf]} | 2000
  2 Φ | 0.65
  3 {Φ}_{seismic} | 0.75
  4 f\´_{\!\!\!\!\!\!c} \quad \Text{[psi]} | 4000
  5 N_p \quad \Text{[lbf]} | 5000
Tabelle
  1 Φ * Φ_{seismic} * \(f\´_{\!\!\!\!\!\!c} \/ \Text{2500}\)^{0.5} * N_p \quad \Text{[lbf]} | 3083
  2  | 
  3 β_N \Quad [\%] | 64.87
)";

// ---- Bond -----------------------------------------------------------------------------------------------
// Basic bond strength of one anchor, d = 12 mm, h_ef = 100 mm, τ = 8 N/mm², κ = λ_a = k_sust = 1:
// 8 · π · 12 · 100 = 30159.29 N = 30.1593 kN. Single anchor, no edge: A_Na = A_Na0 = (2 · 150)² = 90000 mm²,
// all ψ 1: N_a = 30.1593 kN; ϕ = 0.65: 19.6035 kN; N_ua = 12 kN: β = 61.21 %.
const TFill cBondSingleMetric11 = As<TCustomBondStrengthFailure_ACI318_11_14>([](auto& p) {
  // κ is exactly 1, so the block leaves it out of the formula and the table. The classes of the
  // ordinary and seismic bond proofs spell the reduction factor Fphi, while the steel, breakout,
  // pull-out and sustained-load classes spell it FPhi; a filler copied between them will not
  // compile unchanged.
  p.FLambda = 1, p.Fksust = 1, p.FTau = 8, p.FKappa = 1, p.Fd = 12, p.Fh_ef = 100, p.FN_ba = 30.159289;
  // With both areas equal and all ψ at 1, N_a equals N_ba, so this case checks the layout and the
  // group case below checks that each factor lands in its own column.
  p.FA_Na = 90000, p.FA_Na0 = 90000, p.Fpsi_edNa = 1, p.Fpsi_ecNa = 1, p.Fpsi_cpNa = 1, p.FN_a = 30.159289;
  p.FN_ua = 12, p.Fphi = 0.65, p.FCapacity = 19.603538, p.FEta = 100.0 * 12 / 19.603538;
  p.FMassgebendeDuebel = "1";
});
// The position is cracked, hence τ_{k,cr}. The five inputs fill one table and N_ba stands alone in
// the next.
const char* const cBondSingleMetric11Dump = R"(H2 Fallo de adhesión - Tracción (Anclaje de control: 1)
Formel N_{ba}= \lambda_a * k_{sust} * τ_{k,cr} * π * d * h_{ef}
Tabelle
  1 \lambda_a | 1.00
  2 \k_{sust} | 1.00
  3 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  4 d \Quad \Text{[mm]} | 12.0
  5 h_{ef} \Quad \Text{[mm]} | 100.0
Tabelle
  1 N_{ba} \Quad \Text{[kN]} | 30.16
Formel N_a={A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{ec,Na} * ψ_{cp,Na} * N_{ba}
Tabelle
  1 A_{Na} \Quad \Text{[mm²]} | 90000
  2 A_{Na0} \Quad \Text{[mm²]} | 90000
  3 ψ_{ed,Na} | 1.000
  4 ψ_{ec,Na} | 1.000
  5 ψ_{cp,Na} | 1.000
Tabelle
  1 N_{ba} \Quad \Text{[kN]} | 30.16
  2 N_a \Quad \Text{[kN]} | 30.16
Formel β_N = {N_{ua} / Φ N_a} = {\Text{12.00 kN} / \Text{19.60 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 12.00
  2 Φ | 0.65
  3 N_a \Quad \Text{[kN]} | 30.16
  4 Φ N_a \Quad \Text{[kN]} | 19.60
  5 β_N \Quad [\%] | 61.21
)";
// Group of two at s = 100 mm, uncracked, κ = 0.9, one edge at c_a,min = 100 mm, c_Na = 150 mm, load
// eccentric by e'_N = 30 mm: N_ba = 0.9 · 30159.29 N = 27.1434 kN; A_Na = (100 + 150) · (100 + 300) =
// 100000 mm²; ψ_ed,Na = 0.7 + 0.3 · 100 / 150 = 0.9; ψ_ec,Na = 1 / (1 + 30 / 150) = 0.8333;
// ψ_cp,Na = max(100, 150) / c_ac (200) = 0.75; N_ag = 100000 / 90000 · 0.9 · 0.8333 · 0.75 · 27.1434 =
// 0.625 · 27.1434 = 16.9646 kN; ϕ = 0.65: 11.0270 kN; N_ua = 8 kN: β = 8 / 11.0270 = 72.55 %.
const TFill cBondGroupMetric14 = As<TCustomBondStrengthFailure_ACI318_11_14>([](auto& p) {
  // κ = 0.9 is well away from 1 and brings its column back. FN_ba already contains it: 0.9 ·
  // 30.159289 = 27.143360.
  p.FLambda = 1, p.Fksust = 1, p.FTau = 8, p.FKappa = 0.9, p.Fd = 12, p.Fh_ef = 100, p.FN_ba = 27.143360;
  // The three ψ values differ from one another, so two columns exchanged by mistake would show up
  // in the dump.
  p.FA_Na = 100000, p.FA_Na0 = 90000, p.Fpsi_edNa = 0.9, p.Fpsi_ecNa = 1 / 1.2, p.Fpsi_cpNa = 0.75;
  // The capacity is 0.65 · 16.964600 = 11.026990.
  p.FN_a = 16.964600, p.FN_ua = 8, p.Fphi = 0.65, p.FCapacity = 11.026990, p.FEta = 100.0 * 8 / 11.026990;
  p.FMassgebendeDuebel = "1, 2";
});
// Uncracked, hence τ_{k,uncr}. The κ column stands right after τ, in the order of the formula, and
// makes this table one column longer than the one without it.
const char* const cBondGroupMetric14Dump = R"(H2 Fallo de adhesión - Tracción (Anclajes de control: 1, 2)
Formel N_{ba}= \lambda_a * k_{sust} * τ_{k,uncr} * \kappa * π * d * h_{ef}
Tabelle
  1 \lambda_a | 1.00
  2 \k_{sust} | 1.00
  3 τ_{k,uncr} \Quad \Text{[N/mm²]} | 8
  4 \kappa | 0.90
  5 d \Quad \Text{[mm]} | 12.0
  6 h_{ef} \Quad \Text{[mm]} | 100.0
Tabelle
  1 N_{ba} \Quad \Text{[kN]} | 27.14
Formel N_a={A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{ec,Na} * ψ_{cp,Na} * N_{ba}
Tabelle
  1 A_{Na} \Quad \Text{[mm²]} | 100000
  2 A_{Na0} \Quad \Text{[mm²]} | 90000
  3 ψ_{ed,Na} | 0.900
  4 ψ_{ec,Na} | 0.833
  5 ψ_{cp,Na} | 0.750
Tabelle
  1 N_{ba} \Quad \Text{[kN]} | 27.14
  2 N_a \Quad \Text{[kN]} | 16.96
Formel β_N = {N_{ua} / Φ N_a} = {\Text{8.00 kN} / \Text{11.03 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 8.00
  2 Φ | 0.65
  3 N_a \Quad \Text{[kN]} | 16.96
  4 Φ N_a \Quad \Text{[kN]} | 11.03
  5 β_N \Quad [\%] | 72.55
)";
// Seismic, single anchor, cracked: τ = 8 N/mm² before α_N,seis = 0.8: N_ba = 0.8 · 30159.29 N = 24.1274 kN
// = N_a; ϕ ϕ_seis = 0.4875: 11.7621 kN; N_ua = 6 kN: β = 51.01 %.
const TFill cBondSeismicMetric11 = As<TCustomBondStrengthFailure_Seismic_ACI318_11_14>([](auto& p) {
  // FTau is the stress after the seismic reduction, 8 · 0.8 = 6.4, and FTau_BondStrength the one
  // before it. The block must print the 8, since it shows α_n in a column of its own: 6.4 beside
  // 0.80 would apply the reduction twice.
  p.FLambda = 1, p.Fksust = 1, p.FTau_BondStrength = 8, p.FTau = 6.4, p.FKappa = 1, p.FAlpha_N_seis = 0.8;
  p.Fd = 12, p.Fh_ef = 100, p.FN_ba = 24.127431, p.FA_Na = 90000, p.FA_Na0 = 90000, p.Fpsi_edNa = 1;
  // Φ and Φ_seismic are kept apart here as well; the capacity below contains their product 0.4875.
  p.Fpsi_ecNa = 1, p.Fpsi_cpNa = 1, p.FN_a = 24.127431, p.FN_ua = 6, p.Fphi = 0.65, p.Fphi_seismic = 0.75;
  p.FCapacity = 11.762123, p.FEta = 100.0 * 6 / 11.762123, p.FMassgebendeDuebel = "1";
});
// α_n adds a column, and h_{ef} moves over to the second table next to N_{ba}. The last part is
// split in the same way, with the reduced force and the utilisation in a separate table.
const char* const cBondSeismicMetric11Dump = R"(H2 Fallo de adhesión - Tracción (Anclaje de control: 1)
Formel N_{ba}= \lambda_a * \k_{sust} * τ_{k,cr} * \alpha_n * π * d * h_{ef}
Tabelle
  1 \lambda_a | 1.00
  2 \k_{sust} | 1.00
  3 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  4 \alpha_n | 0.80
  5 d \Quad \Text{[mm]} | 12.0
Tabelle
  1 h_{ef} \Quad \Text{[mm]} | 100.0
  2 N_{ba} \Quad \Text{[kN]} | 24.13
Formel N_a={A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{ec,Na} * ψ_{cp,Na} * N_{ba}
Tabelle
  1 A_{Na} \Quad \Text{[mm²]} | 90000
  2 A_{Na0} \Quad \Text{[mm²]} | 90000
  3 ψ_{ed,Na} | 1.000
  4 ψ_{ec,Na} | 1.000
  5 ψ_{cp,Na} | 1.000
Tabelle
  1 N_{ba} \Quad \Text{[kN]} | 24.13
  2 N_a \Quad \Text{[kN]} | 24.13
Formel β_N = {N_{ua} / Φ * Φ_{seismic} * N_a} = {\Text{6.00 kN} / \Text{11.76 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 6.00
  2 Φ | 0.65
  3 Φ_{seismic} | 0.75
  4 N_a \Quad \Text{[kN]} | 24.13
Tabelle
  1 Φ * Φ_{seismic} * N_a \Quad \Text{[kN]} | 11.76
  2  | 
  3 β_N \Quad [\%] | 51.01
)";
// Edition 08, single anchor, cracked: N_a0 = 30.1593 kN (as above), all ψ 1: N_a = 30.1593 kN; β = 61.21 %.
const TFill cBondSingleMetric08 = As<TBondStrengthFailure_ACI318_08>([](auto& p) {
  // Edition 08 has its own class and field names: FN_a0 in place of FN_ba, two other ψ factors,
  // and neither λ nor k_sust. The filler for editions 11 and 14 therefore cannot be reused,
  // although the numbers are the same.
  p.FTau = 8, p.FKappa = 1, p.Fd = 12, p.Fh_ef = 100, p.FN_a0 = 30.159289, p.FA_Na = 90000, p.FA_Na0 = 90000;
  p.Fpsi_edNa = 1, p.Fpsi_gNa = 1, p.Fpsi_ecNa = 1, p.Fpsi_pNa = 1, p.FN_a = 30.159289, p.FN_ua = 12;
  p.Fphi = 0.65, p.FCapacity = 19.603538, p.FEta = 100.0 * 12 / 19.603538, p.FMassgebendeDuebel = "1";
});
// Without λ_a and k_sust there is room for N_{a0} in the same table as its inputs, whereas
// editions 11 and 14 give N_{ba} a table of its own.
const char* const cBondSingleMetric08Dump = R"(H2 Fallo de adhesión - Tracción (Anclaje de control: 1)
Formel N_{a0}= τ_{k,cr} * π * d * h_{ef}
Tabelle
  1 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  2 d \Quad \Text{[mm]} | 12.0
  3 h_{ef} \Quad \Text{[mm]} | 100.0
  4 N_{a0} \Quad \Text{[kN]} | 30.16
Formel N_a={A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{g,Na} * ψ_{ec,Na} * ψ_{p,Na} * N_{a0}
Tabelle
  1 A_{Na} \Quad \Text{[mm²]} | 90000
  2 A_{Na0} \Quad \Text{[mm²]} | 90000
  3 ψ_{ed,Na} | 1.000
  4 ψ_{g,Na} | 1.000
  5 ψ_{ec,Na} | 1.000
  6 ψ_{p,Na} | 1.000
Tabelle
  1 N_{a0} \Quad \Text{[kN]} | 30.16
  2 N_a \Quad \Text{[kN]} | 30.16
Formel β_N = {N_{ua} / Φ N_a} = {\Text{12.00 kN} / \Text{19.60 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 12.00
  2 Φ | 0.65
  3 N_a \Quad \Text{[kN]} | 30.16
  4 Φ N_a \Quad \Text{[kN]} | 19.60
  5 β_N \Quad [\%] | 61.21
)";
// Edition 08 seismic, group of two at s = 100 mm, uncracked, κ = 0.9, α_n = 0.8, the edge and eccentricity of
// the group above: N_a0 = 0.9 · 0.8 · 30159.29 N = 21.7147 kN; A_Na = 100000 mm², ψ_ed,Na = 0.9,
// ψ_g,Na = 1.05, ψ_ec,Na = 0.8333, ψ_p,Na = 0.75: N_ag = 1.1111 · 0.9 · 1.05 · 0.8333 · 0.75 · 21.7147 =
// 0.65625 · 21.7147 = 14.2503 kN; 0.4875 · 14.2503 = 6.9470 kN; N_ua = 5 kN: β = 5 / 6.9470 = 71.97 %.
const TFill cBondSeismicGroupMetric08 = As<TBondStrengthFailure_Seismic_ACI318_08>([](auto& p) {
  // As in the other seismic case, 8 is the stress before α_n and 6.4 the one after it. The field
  // is spelled FAlpha_N_Seis in this class and FAlpha_N_seis in those of editions 11 and 14.
  p.FTau_BondStrength = 8, p.FTau = 6.4, p.FKappa = 0.9, p.FAlpha_N_Seis = 0.8, p.Fd = 12, p.Fh_ef = 100;
  // FN_a0 contains both κ and α_n: 30.159289 · 0.9 · 0.8 = 21.714688.
  p.FN_a0 = 21.714688, p.FA_Na = 100000, p.FA_Na0 = 90000, p.Fpsi_edNa = 0.9, p.Fpsi_gNa = 1.05;
  // ψ_ec,Na is again entered as 1 / 1.2, so that only the cell is rounded.
  p.Fpsi_ecNa = 1 / 1.2, p.Fpsi_pNa = 0.75, p.FN_a = 14.250264, p.FN_ua = 5, p.Fphi = 0.65,
  p.Fphi_seismic = 0.75;
  // The utilisation comes from the unrounded 6.9470037 and gives 71.97 %. Dividing by the printed
  // 6.95 would give 71.94 %, so the dump also shows that the block prints FEta and does not
  // recompute it from rounded cells.
  p.FCapacity = 6.9470037, p.FEta = 100.0 * 5 / 6.9470037, p.FMassgebendeDuebel = "1, 2";
});
// The table lists α_n before κ although the formula has κ first; the dump fixes this order for
// both.
const char* const cBondSeismicGroupMetric08Dump =
    R"(H2 Fallo de adhesión - Tracción (Anclajes de control: 1, 2)
Formel N_{a0}= τ_{k,uncr} * \kappa * \alpha_n * π * d * h_{ef}
Tabelle
  1 τ_{k,uncr} \Quad \Text{[N/mm²]} | 8
  2 \alpha_n | 0.80
  3 \kappa | 0.90
  4 d \Quad \Text{[mm]} | 12.0
  5 h_{ef} \Quad \Text{[mm]} | 100.0
  6 N_{a0} \Quad \Text{[kN]} | 21.71
Formel N_a={A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{g,Na} * ψ_{ec,Na} * ψ_{p,Na} * N_{a0}
Tabelle
  1 A_{Na} \Quad \Text{[mm²]} | 100000
  2 A_{Na0} \Quad \Text{[mm²]} | 90000
  3 ψ_{ed,Na} | 0.900
  4 ψ_{g,Na} | 1.050
  5 ψ_{ec,Na} | 0.833
  6 ψ_{p,Na} | 0.750
Tabelle
  1 N_{a0} \Quad \Text{[kN]} | 21.71
  2 N_a \Quad \Text{[kN]} | 14.25
Formel β_N = {N_{ua} / Φ * Φ_{seismic} * N_a} = {\Text{5.00 kN} / \Text{6.95 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 5.00
  2 Φ | 0.65
  3 Φ_{seismic} | 0.75
  4 N_a \Quad \Text{[kN]} | 14.25
Tabelle
  1 Φ * Φ_{seismic} * N_a \Quad \Text{[kN]} | 6.95
  2  | 
  3 β_N \Quad [\%] | 71.97
)";
// Imperial, edition 11, uncracked, single: τ = 1000 psi, d = 0.5 in, h_ef = 4 in: N_ba = 1000 · π · 0.5 · 4 =
// 6283.19 lbf = N_a (A_Na = A_Na0 = 100 in²); ϕ: 4084.07 lbf; N_ua = 2000 lbf: β = 48.97 %.
const TFill cBondSingleImperial11 = As<TCustomBondStrengthFailure_ACI318_11_14>([](auto& p) {
  // With d and h_ef in inches and τ in psi the product is directly in lbf.
  p.FLambda = 1, p.Fksust = 1, p.FTau = 1000, p.FKappa = 1, p.Fd = 0.5, p.Fh_ef = 4, p.FN_ba = 6283.1853;
  // Only the ratio of the two areas matters for N_a; equal values make it 1.
  p.FA_Na = 100, p.FA_Na0 = 100, p.Fpsi_edNa = 1, p.Fpsi_ecNa = 1, p.Fpsi_cpNa = 1, p.FN_a = 6283.1853;
  p.FN_ua = 2000, p.Fphi = 0.65, p.FCapacity = 4084.0704, p.FEta = 100.0 * 2000 / 4084.0704;
  p.FMassgebendeDuebel = "1";
});
// The same layout as the metric dump, with psi, in and lbf. Lengths have two decimals here against
// one in mm, so d reads 0.50.
const char* const cBondSingleImperial11Dump = R"(H2 Fallo de adhesión - Tracción (Anclaje de control: 1)
Formel N_{ba}= \lambda_a * k_{sust} * τ_{k,uncr} * π * d * h_{ef}
Tabelle
  1 \lambda_a | 1.00
  2 \k_{sust} | 1.00
  3 τ_{k,uncr} \Quad \Text{[psi]} | 1000
  4 d \Quad \Text{[in]} | 0.50
  5 h_{ef} \Quad \Text{[in]} | 4.00
Tabelle
  1 N_{ba} \Quad \Text{[lbf]} | 6283
Formel N_a={A_{Na} / A_{Na0}} * ψ_{ed,Na} * ψ_{ec,Na} * ψ_{cp,Na} * N_{ba}
Tabelle
  1 A_{Na} \Quad \Text{[in²]} | 100.00
  2 A_{Na0} \Quad \Text{[in²]} | 100.00
  3 ψ_{ed,Na} | 1.000
  4 ψ_{ec,Na} | 1.000
  5 ψ_{cp,Na} | 1.000
Tabelle
  1 N_{ba} \Quad \Text{[lbf]} | 6283
  2 N_a \Quad \Text{[lbf]} | 6283
Formel β_N = {N_{ua} / Φ N_a} = {\Text{2000 lbf} / \Text{4084 lbf} }
Tabelle
  1 N_{ua} \Quad \Text{[lbf]} | 2000
  2 Φ | 0.65
  3 N_a \Quad \Text{[lbf]} | 6283
  4 Φ N_a \Quad \Text{[lbf]} | 4084
  5 β_N \Quad [\%] | 48.97
)";

// ---- Sustained-load bond --------------------------------------------------------------------------------
// Editions 11 and 14, cracked: N_ba = 30.1593 kN (as above); 0.55 · 0.65 · 30.1593 = 10.7819 kN; N_ua = 5 kN:
// β = 46.37 %.
const TFill cSustainedMetric11 = As<TCustomBondStrengthSustainedFailure_ACI318_11_14>([](auto& p) {
  // FTau_BondStrength and FAlpha_N_seis are left at their defaults. The seismic classes run with
  // this filler too, and their block then shows FTau and no α_n, just as the ordinary classes do.
  p.FLambda = 1, p.Fksust = 1, p.FTau = 8, p.FKappa = 1, p.Fd = 12, p.Fh_ef = 100, p.FN_ba = 30.159289;
  // The sustained-load factor multiplies Φ in the capacity: 0.55 · 0.65 · 30.159289 = 10.781946.
  p.FPhi = 0.65, p.FFactor_Sustained = 0.55, p.FN_ua = 5, p.FCapacity = 10.781946,
  p.FEta = 100.0 * 5 / 10.781946;
});
// This block has no area or ψ part and its heading names no governing anchor: the load is compared
// with the basic strength N_ba directly. Column 5 of the last table is an empty spacer with a
// trailing blank.
const char* const cSustainedMetric11Dump = R"(H2 Fallo de adherencia (sostenida) - Tracción
Formel N_{ba}= \lambda_a * k_{sust} * τ_{k,cr} * π * d * h_{ef}
Tabelle
  1 \lambda_a | 1.00
  2 \k_{sust} | 1.00
  3 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  4 d \Quad \Text{[mm]} | 12.0
  5 h_{ef} \Quad \Text{[mm]} | 100.0
Tabelle
  1 N_{ba} \Quad \Text{[kN]} | 30.16
Formel β_N = {N_{ua} / 0.55 * Φ N_{ba}} = {\Text{5.00 kN} / \Text{10.78 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 5.00
  2 Φ | 0.65
  3 N_{ba} \Quad \Text{[kN]} | 30.16
  4 0.55 * Φ N_{ba} \Quad \Text{[kN]} | 10.78
  5  | 
  6 β_N \Quad [\%] | 46.37
)";
// Editions 11 and 14, seismic: τ_k,cr 8 N/mm² before α_N,seis 0.8, so N_ba = 0.8 · 30.1593 = 24.1274 kN;
// 0.55 · 0.65 · 24.1274 = 8.6255 kN; N_ua = 5 kN: β = 57.97 %. The block shows the 8 and the 0.8, as the
// seismic bond block of the same anchor does.
const TFill cSustainedSeismicMetric11 = As<TCustomBondStrengthSustainedFailure_ACI318_11_14>([](auto& p) {
  // Setting the stress before the reduction together with α_N,seis is what makes the block switch
  // to the form with α_n; FTau holds their product 6.4.
  p.FLambda = 1, p.Fksust = 1, p.FTau_BondStrength = 8, p.FAlpha_N_seis = 0.8, p.FTau = 6.4, p.FKappa = 1;
  p.Fd = 12, p.Fh_ef = 100, p.FN_ba = 24.127431, p.FPhi = 0.65, p.FFactor_Sustained = 0.55, p.FN_ua = 5;
  // The capacity contains 0.55 and 0.65 but no seismic Φ factor, and the formula in the dump shows
  // none either.
  p.FCapacity = 8.625557, p.FEta = 100.0 * 5 / 8.625557;
});
// 57.97 % follows from the unrounded 8.625557; the printed 8.63 would give 57.94 %. The upper half
// matches the seismic bond dump in layout, the lower half the ordinary sustained-load dump.
const char* const cSustainedSeismicMetric11Dump = R"(H2 Fallo de adherencia (sostenida) - Tracción
Formel N_{ba}= \lambda_a * \k_{sust} * τ_{k,cr} * \alpha_n * π * d * h_{ef}
Tabelle
  1 \lambda_a | 1.00
  2 \k_{sust} | 1.00
  3 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  4 \alpha_n | 0.80
  5 d \Quad \Text{[mm]} | 12.0
Tabelle
  1 h_{ef} \Quad \Text{[mm]} | 100.0
  2 N_{ba} \Quad \Text{[kN]} | 24.13
Formel β_N = {N_{ua} / 0.55 * Φ N_{ba}} = {\Text{5.00 kN} / \Text{8.63 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 5.00
  2 Φ | 0.65
  3 N_{ba} \Quad \Text{[kN]} | 24.13
  4 0.55 * Φ N_{ba} \Quad \Text{[kN]} | 8.63
  5  | 
  6 β_N \Quad [\%] | 57.97
)";
// Edition 08, uncracked, κ = 0.9: N_a0 = 0.9 · 30159.29 N = 27.1434 kN; 0.75 · 0.65 · 27.1434 = 13.2324 kN;
// N_ua = 5 kN: β = 37.79 %.
const TFill cSustainedMetric08 = As<TBondStrengthSustainedFailure_ACI318_08>([](auto& p) {
  // κ is already contained in FN_a0, as it is in FN_ba for editions 11 and 14.
  p.FTau = 8, p.FKappa = 0.9, p.Fd = 12, p.Fh_ef = 100, p.FN_a0 = 27.143360, p.FPhi = 0.65;
  // The factor is 0.75 here and 0.55 in the cases above, which proves that the number in the
  // formula comes from this field and is not fixed text.
  p.FFactor_Sustained = 0.75, p.FN_ua = 5, p.FCapacity = 13.232388, p.FEta = 100.0 * 5 / 13.232388;
});
// The factor 0.75 appears twice, in the formula and in the heading of column 4. Both must follow
// FFactor_Sustained.
const char* const cSustainedMetric08Dump = R"(H2 Fallo de adherencia (sostenida) - Tracción
Formel N_{a0}= τ_{k,uncr} * \kappa * π * d * h_{ef}
Tabelle
  1 τ_{k,uncr} \Quad \Text{[N/mm²]} | 8
  2 \kappa | 0.90
  3 d \Quad \Text{[mm]} | 12.0
  4 h_{ef} \Quad \Text{[mm]} | 100.0
  5 N_{a0} \Quad \Text{[kN]} | 27.14
Formel β_N = {N_{ua} / 0.75 * Φ N_{a0}} = {\Text{5.00 kN} / \Text{13.23 kN} }
Tabelle
  1 N_{ua} \Quad \Text{[kN]} | 5.00
  2 Φ | 0.65
  3 N_{a0} \Quad \Text{[kN]} | 27.14
  4 0.75 * Φ N_{a0} \Quad \Text{[kN]} | 13.23
  5  | 
  6 β_N \Quad [\%] | 37.79
)";

// The table that drives all three tests below. The entries are positional: Imperial and Cracked
// are neighbouring bools, so exchanging them compiles and shows up only as a wrong dump. A class
// may appear in several cases when its block has variants, as the sustained-load seismic classes
// do with and without α_n.
const std::vector<TGoldenCase>& GoldenCases() {
  using enum TAnchor;
  // Built at the first call, which comes from a running test, so the namespace-scope fillers and
  // dump strings it copies or points to are already initialised. Later calls return the same
  // table.
  static const std::vector<TGoldenCase> cases = {
      {"steel, metric, every edition, ordinary and seismic",
       {"TSteelFailureTension_ACI318_08", "TSteelFailureTension_ACI318_11", "TSteelFailureTension_ACI318_14",
        "TSteelFailureSeismicTension_ACI318_08", "TSteelFailureSeismicTension_ACI318_11",
        "TSteelFailureSeismicTension_ACI318_14"},
       false,
       true,
       Mechanical,
       cSteelMetric,
       cSteelMetricDump},
      {"steel, imperial",
       {"TSteelFailureTension_ACI318_11", "TSteelFailureSeismicTension_ACI318_14"},
       true,
       true,
       Adhesive,
       cSteelImperial,
       cSteelImperialDump},
      {"breakout, single anchor, editions 11 and 14",
       {"TConcreteBreakoutTension_ACI318_11", "TConcreteBreakoutTension_ACI318_14"},
       false,
       true,
       Mechanical,
       cBreakoutSingleMetric,
       cBreakoutSingleMetricDump},
      {"breakout, seismic group, editions 11 and 14",
       {"TConcreteBreakoutSeismicTension_ACI318_11", "TConcreteBreakoutSeismicTension_ACI318_14"},
       false,
       true,
       Adhesive,
       cBreakoutGroupSeismicMetric,
       cBreakoutGroupSeismicMetricDump.c_str()},
      {"breakout, seismic group, edition 08",
       {"TConcreteBreakoutSeismicTension_ACI318_08"},
       false,
       true,
       Mechanical,
       cBreakoutGroupSeismicMetric,
       cBreakoutGroupSeismicMetric08Dump.c_str()},
      {"breakout, single anchor, edition 08, imperial",
       {"TConcreteBreakoutTension_ACI318_08"},
       true,
       true,
       Mechanical,
       cBreakoutSingleImperial08,
       cBreakoutSingleImperial08Dump},
      {"pull-out, mechanical anchor with the concrete factor",
       {"TPulloutFailureTension_ACI318_08", "TPulloutFailureTension_ACI318_11",
        "TPulloutFailureTension_ACI318_14"},
       false,
       true,
       MechanicalWithConcreteFactor,
       cPulloutMetric,
       cPulloutFactorMetricDump},
      {"pull-out, mechanical anchor without the concrete factor",
       {"TPulloutFailureTension_ACI318_11", "TPulloutFailureTension_ACI318_14"},
       false,
       true,
       Mechanical,
       cPulloutMetric,
       cPulloutStrengthMetricDump},
      {"pull-out, adhesive anchor",
       {"TPulloutFailureTension_ACI318_08"},
       false,
       true,
       Adhesive,
       cPulloutMetric,
       cPulloutStrengthMetricDump},
      {"pull-out, seismic, mechanical anchor with the concrete factor",
       {"TPulloutFailure_Seismic_ACI318_08", "TPulloutFailure_Seismic_ACI318_11",
        "TPulloutFailure_Seismic_ACI318_14"},
       false,
       true,
       MechanicalWithConcreteFactor,
       cPulloutSeismicMetric,
       cPulloutSeismicFactorMetricDump},
      {"pull-out, seismic, adhesive anchor, imperial",
       {"TPulloutFailure_Seismic_ACI318_11", "TPulloutFailure_Seismic_ACI318_14"},
       true,
       true,
       Adhesive,
       cPulloutSeismicImperial,
       cPulloutSeismicStrengthImperialDump},
      {"bond, single anchor, editions 11 and 14",
       {"TBondStrengthFailure_ACI318_11", "TBondStrengthFailure_ACI318_14"},
       false,
       true,
       Adhesive,
       cBondSingleMetric11,
       cBondSingleMetric11Dump},
      {"bond, group, uncracked, editions 11 and 14",
       {"TBondStrengthFailure_ACI318_11", "TBondStrengthFailure_ACI318_14"},
       false,
       false,
       Adhesive,
       cBondGroupMetric14,
       cBondGroupMetric14Dump},
      {"bond, imperial, edition 11",
       {"TBondStrengthFailure_ACI318_11"},
       true,
       false,
       Adhesive,
       cBondSingleImperial11,
       cBondSingleImperial11Dump},
      {"bond, seismic, editions 11 and 14",
       {"TBondStrengthFailure_Seismic_ACI318_11", "TBondStrengthFailure_Seismic_ACI318_14"},
       false,
       true,
       Adhesive,
       cBondSeismicMetric11,
       cBondSeismicMetric11Dump},
      {"bond, single anchor, edition 08",
       {"TBondStrengthFailure_ACI318_08"},
       false,
       true,
       Adhesive,
       cBondSingleMetric08,
       cBondSingleMetric08Dump},
      {"bond, seismic group, edition 08",
       {"TBondStrengthFailure_Seismic_ACI318_08"},
       false,
       false,
       Adhesive,
       cBondSeismicGroupMetric08,
       cBondSeismicGroupMetric08Dump},
      {"sustained bond, editions 11 and 14, ordinary and seismic",
       {"TBondStrengthSustainedFailure_ACI318_11", "TBondStrengthSustainedFailure_ACI318_14",
        "TBondStrengthSustainedFailure_Seismic_ACI318_11", "TBondStrengthSustainedFailure_Seismic_ACI318_14"},
       false,
       true,
       Adhesive,
       cSustainedMetric11,
       cSustainedMetric11Dump},
      {"sustained bond, seismic, editions 11 and 14",
       {"TBondStrengthSustainedFailure_Seismic_ACI318_11", "TBondStrengthSustainedFailure_Seismic_ACI318_14"},
       false,
       true,
       Adhesive,
       cSustainedSeismicMetric11,
       cSustainedSeismicMetric11Dump},
      {"sustained bond, edition 08, ordinary and seismic",
       {"TBondStrengthSustainedFailure_ACI318_08", "TBondStrengthSustainedFailure_Seismic_ACI318_08"},
       false,
       false,
       Adhesive,
       cSustainedMetric08,
       cSustainedMetric08Dump},
  };
  return cases;
}

// Derives the position's edition from the suffix of the class name, so that proof and position
// agree. This matters for the breakout blocks, which choose λ or λ_a by the position and not by
// the class.
core::TDesignMethodACI318Type EditionOf(const std::string& aClass) {
  if (aClass.ends_with("_08")) return core::TDesignMethodACI318Type::dmACI318_08;
  if (aClass.ends_with("_11")) return core::TDesignMethodACI318Type::dmACI318_11;
  // Fallback: any name without one of the two suffixes above counts as edition 14, a mistyped
  // suffix included.
  return core::TDesignMethodACI318Type::dmACI318_14;
}

// Holds what all cases share, the Spanish texts and three anchors, while Dump builds units, host
// and proof anew for each run. Nothing written for one class can therefore reach the dump of the
// next.
class TTensionBlocksGoldenTest : public ::testing::Test {
 protected:
  TTensionBlocksGoldenTest() {
    auto* wedge = FCatalogue.Gruppe("Wedge", FCatalogue.Familie("Wedge", false));
    auto* rod = FCatalogue.Gruppe("Rod", FCatalogue.Familie("Injection", true));
    FMechanical = FCatalogue.Aci<catalogue::TDuebel_ACI318_Mechanical>("W 12", wedge);
    // Kept under its concrete type for the next line, because the member takes it as a pointer to
    // the const base class, through which it can no longer be changed.
    auto* withFactor = FCatalogue.Aci<catalogue::TDuebel_ACI318_Mechanical>("W 16", wedge);
    withFactor->SetPullOutUsesConcreteFactor(true);
    FMechanicalWithFactor = withFactor;
    // The adhesive anchor hangs on the rod group; both mechanical anchors share the wedge group.
    FAdhesive = FCatalogue.Aci<catalogue::TDuebel_ACI318_Adhesive>("R 12", rod);
  }

  // The dump of aCase's block for a proof of aClass.
  std::string Dump(const TGoldenCase& aCase, const std::string& aClass) {
    // Set before the block is written, since the numbers become text inside FillReport; the object
    // lives until the dump has been returned.
    const test::TFixedDisplayUnits units(aCase.Imperial);
    test::TProofTestHost host;
    // Taken from the class and not from the case, because one case can list classes of several
    // editions.
    host.FPosition.FDesignMethodACI318 = EditionOf(aClass);
    host.FPosition.FMaterial.FIsCracked = aCase.Cracked;
    // The third branch takes the remaining value, so a new TAnchor entry would silently get the
    // anchor with the concrete factor until it is given a branch here.
    host.FAnchor = aCase.Anchor == TAnchor::Adhesive     ? FAdhesive
                   : aCase.Anchor == TAnchor::Mechanical ? FMechanical
                                                         : FMechanicalWithFactor;
    // The proof is created by its qualified name, so the list in a case can stay plain text and
    // the test needs no switch over the classes.
    const std::unique_ptr<core::TCustomNachweis> proof =
        core::CreateNachweis("CalcNachweiseACI318." + aClass);
    proof->FUnitSystem =
        aCase.Imperial ? catalogue::TUnitSystem::usImperial : catalogue::TUnitSystem::usMetric;
    // The filler receives the base class and casts it back; a class name listed under the wrong
    // filler ends here with std::bad_cast.
    aCase.Fill(*proof);
    // EXPECT and not ASSERT: the fatal form returns without a value and cannot be used in a
    // function that returns a string. If it fails, the comparison of the dump in the caller fails
    // as well.
    EXPECT_TRUE(FillReport(*proof, host));
    EXPECT_EQ(host.UnmovedParts(), 0);
    return host.Dump();
  }

  // The expected headings are Spanish, so the dumps match only with this language loaded.
  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
  // Declared before the three pointers below, which refer to anchors made through it; the fixture
  // never deletes them itself.
  test_support::TAnchorCatalogue FCatalogue;
  const catalogue::TCustomDuebel_ACI318* FMechanical = nullptr;
  // Differs from FMechanical in the concrete-factor setting, which selects the other pull-out
  // form.
  const catalogue::TCustomDuebel_ACI318* FMechanicalWithFactor = nullptr;
  const catalogue::TCustomDuebel_ACI318* FAdhesive = nullptr;
};

// Goes through every case with each of its classes. The check is not fatal, so one run reports all
// dumps that differ.
TEST_F(TTensionBlocksGoldenTest, EveryRowWritesItsGoldenBlockForEachEditionAndVariant) {
  for (const TGoldenCase& c : GoldenCases()) {
    for (const std::string& name : c.Classes) {
      // Names the case and the class in a failure message; without it a differing dump could not
      // be assigned, since several classes share the same expected text.
      SCOPED_TRACE(std::string(c.Name) + " / " + name);
      EXPECT_EQ(Dump(c, name), c.Expected);
    }
  }
}

// Guards the completeness of the golden cases: it compares the dispatch table with the proof kinds
// that the cases create. A tension row added to the table without a golden case fails here.
TEST_F(TTensionBlocksGoldenTest, EveryTensionRowOfTheTableHasAGoldenBlock) {
  // Collected by kind and not by class name, because the kind is the key the dispatch rows carry.
  // Classes listed in several cases collapse to one entry.
  std::set<core::TNachweisKind> covered;
  for (const TGoldenCase& c : GoldenCases())
    for (const std::string& name : c.Classes)
      covered.insert(core::CreateNachweis("CalcNachweiseACI318." + name)->FNachweisKind);
  // A row counts as a tension row if its writer is one of these. A new tension writer must be
  // added here too, otherwise its rows are skipped below without a check.
  const std::set<TProofBlockWriter> tensionWriters = {
      WriteSteelTensionBlock,     WriteConcreteBreakoutBlock,   WriteConcreteBreakoutSeismicBlock,
      WritePulloutBlock,          WritePulloutSeismicBlock,     WriteBondBlock_08,
      WriteBondSeismicBlock_08,   WriteBondBlock_11_14,         WriteBondSeismicBlock_11_14,
      WriteSustainedBondBlock_08, WriteSustainedBondBlock_11_14};
  int rows = 0;
  for (const TProofBlockRow& row : ProofBlockTable()) {
    // Rows of other writers are outside this test and are not counted.
    if (!tensionWriters.contains(row.Writer)) continue;
    ++rows;
    EXPECT_TRUE(covered.contains(row.Kind)) << static_cast<int>(row.Kind);
  }
  // The fixed number keeps the loop from passing because it found no rows. It equals the distinct
  // classes in the cases: steel, breakout, pull-out, bond and sustained bond, each ordinary and
  // seismic, 5 · 2 = 10, in three editions.
  EXPECT_EQ(rows, 30);
}

// The symbols say what the value is: β (not the sharp s) for a utilisation, A_Na0 for the bond area of one
// anchor, ψ written one way, and ψ_cp,Na only where its value is shown.
TEST_F(TTensionBlocksGoldenTest, SymbolsPrintWhatTheValueIs) {
  for (const TGoldenCase& c : GoldenCases()) {
    for (const std::string& name : c.Classes) {
      SCOPED_TRACE(std::string(c.Name) + " / " + name);
      // The symbols are checked in the dump actually written, so the rule holds independently of
      // the expected texts, which could contain the same slip.
      const std::string dump = Dump(c, name);
      // The sharp s looks much like β in print but is another character.
      EXPECT_EQ(dump.find("\u00DF"), std::string::npos);
      EXPECT_EQ(dump.find("A_{N0}"), std::string::npos);
      // ψ has to appear as the character itself; the formula command would be a second spelling of
      // the same symbol.
      EXPECT_EQ(dump.find("\\psi"), std::string::npos);
      EXPECT_EQ(dump.find("\u03D5"), std::string::npos);  // the other phi glyph: Φ throughout
      // The trailing bar restricts the search to a table line, where a value follows the symbol.
      const bool showsPsiCpNa = dump.find("\u03C8_{cp,Na} |") != std::string::npos;
      // Anywhere in the dump the symbol may occur only if a table also gives its value. Blocks
      // without it, such as those of edition 08, have false on both sides and pass.
      EXPECT_EQ(dump.find("\u03C8_{cp,Na}") != std::string::npos, showsPsiCpNa);
    }
  }
}

}  // namespace
}  // namespace report
