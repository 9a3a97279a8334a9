// The shared resistance writers called directly, in the forms the tension blocks do not reach (N_cb without
// ψ_ec,N and N_ba without k_sust, used by the pry-out blocks) and with κ equal to and different from 1.
// Metric display units (kN .2, mm .1, mm² .0, N/mm² .2), cracked concrete.
#include "report/content/proofs/shared_resistance_blocks.h"

#include <gtest/gtest.h>

#include <functional>

#include "report/content/proofs/tests/proof_test_host.h"

namespace report {
namespace {

// Checks shared resistance writers by calling them directly, with no proof object in between. Each
// case holds a lambda that passes finished numbers to one writer, and the exact text the host must
// then contain. The single test at the end fixes metric display units and runs the cases one after
// another, each on a fresh host. Formula and tables are compared as one string, so a changed
// symbol, row order, rounding or table break fails the case.
struct TWriterCase {
  const char* Name;
  // Wraps the call because the writers differ in name and in the values they take; the test can
  // then treat the cases alike.
  std::function<void(IProofReportHost&, const TProofQuantities&)> Write;
  const char* Expected;
};

// One bond: 8 N/mm² · π · 12 mm · 100 mm = 30159.29 N.
const TWriterCase cCases[] = {
    // A_Nc / A_Nc0 = 67500 / 90000 = 0.75; ψ_ed,N = 0.85, ψ_c,N = 1.4 (uncracked), ψ_cp,N = 1:
    // N_cb = 0.75 · 0.85 · 1.4 · 37.0405 = 0.8925 · 37.0405 = 33.0587 kN.
    {"N_cb without eccentricity",
     [](IProofReportHost& aReport, const TProofQuantities& aQuantities) {
       // psi_ecN is set to 0.5 although this form has no ψ_ec,N. The expected text has neither the
       // factor nor a row for it, so a writer that showed it would fail here.
       WriteBreakoutWithoutEccentricity(aReport, aQuantities,
                                        {.A_Nc = 67500,
                                         .A_Nc0 = 90000,
                                         .psi_ecN = 0.5,
                                         .psi_edN = 0.85,
                                         .psi_cN = 1.4,
                                         .psi_cpN = 1,
                                         .N_b = 37.040518,
                                         .N_cb = 33.058662});
     },
     R"(Formel N_{cb}={A_{Nc} / A_{Nc0}} *  ψ_{ed,N} * ψ_{c,N} * ψ_{cp,N} * N_b
Tabelle
  1 A_{Nc} \Quad \Text{[mm²]} | 67500
  2 A_{Nc0} \Quad \Text{[mm²]} | 90000
  3 ψ_{ed,N} | 0.850
  4 ψ_{c,N} | 1.400
  5 ψ_{cp,N} | 1.000
Tabelle
  1 N_b \Quad \Text{[kN]} | 37.04
  2 N_{cb} \Quad \Text{[kN]} | 33.06
)"},
    // κ = 0.9: N_ba = 1 · 8 · 0.9 · π · 12 · 100 = 27143.36 N.
    {"N_ba without k_sust, κ 0.9",
     [](IProofReportHost& aReport, const TProofQuantities& aQuantities) {
       // As above, k_sust 0.5 is a value that must not surface in the text. N_basic is in kN while
       // the other inputs give N: 27143.36 N / 1000 = 27.14336, shown as 27.14.
       WriteBasicBondWithoutSustained_11_14(aReport, aQuantities,
                                            {.Lambda_a = 1,
                                             .k_sust = 0.5,
                                             .Tau = 8,
                                             .Kappa = 0.9,
                                             .d = 12,
                                             .h_ef = 100,
                                             .N_basic = 27.143360});
     },
     R"(Formel N_{ba}= \lambda_a * τ_{k,cr} * \kappa * π * d * h_{ef}
Tabelle
  1 \lambda_a | 1.00
  2 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  3 \kappa | 0.90
  4 d \Quad \Text{[mm]} | 12.0
  5 h_{ef} \Quad \Text{[mm]} | 100.0
  6 N_{ba} \Quad \Text{[kN]} | 27.14
)"},
    // Lightweight concrete λ_a = 0.8 · 0.75 = 0.6, κ = 1: N_ba = 0.6 · 30159.29 N = 18095.57 N.
    {"N_ba without k_sust, κ 1",
     [](IProofReportHost& aReport, const TProofQuantities& aQuantities) {
       // With κ equal to 1 the factor drops out of the formula and its row out of the table, so
       // h_ef is row 4 here and row 5 in the case before.
       WriteBasicBondWithoutSustained_11_14(
           aReport, aQuantities,
           {.Lambda_a = 0.6, .Tau = 8, .Kappa = 1, .d = 12, .h_ef = 100, .N_basic = 18.095573});
     },
     R"(Formel N_{ba}= \lambda_a * τ_{k,cr} * π * d * h_{ef}
Tabelle
  1 \lambda_a | 0.60
  2 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  3 d \Quad \Text{[mm]} | 12.0
  4 h_{ef} \Quad \Text{[mm]} | 100.0
  5 N_{ba} \Quad \Text{[kN]} | 18.10
)"},
    // κ = 0.9, α_n = 0.8: N_ba = 0.72 · 30159.29 N = 21714.69 N; h_ef moves into the second table.
    {"N_ba with k_sust and α_n, κ 0.9",
     [](IProofReportHost& aReport, const TProofQuantities& aQuantities) {
       // Eight values are written, six in the first table and two in the second. One factor more
       // or less therefore also moves the table break.
       WriteBasicBondSeismic_11_14(aReport, aQuantities,
                                   {.Lambda_a = 1,
                                    .k_sust = 1,
                                    .Tau = 8,
                                    .Kappa = 0.9,
                                    .Alpha_n = 0.8,
                                    .d = 12,
                                    .h_ef = 100,
                                    .N_basic = 21.714688});
     },
     R"(Formel N_{ba}= \lambda_a * \k_{sust} * τ_{k,cr} * \kappa * \alpha_n * π * d * h_{ef}
Tabelle
  1 \lambda_a | 1.00
  2 \k_{sust} | 1.00
  3 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  4 \kappa | 0.90
  5 \alpha_n | 0.80
  6 d \Quad \Text{[mm]} | 12.0
Tabelle
  1 h_{ef} \Quad \Text{[mm]} | 100.0
  2 N_{ba} \Quad \Text{[kN]} | 21.71
)"},
    // κ = 1, α_n = 0.8: N_a0 = 0.8 · 30159.29 N = 24127.43 N.
    {"N_a0 with α_n, κ 1",
     [](IProofReportHost& aReport, const TProofQuantities& aQuantities) {
       // The N_a0 form has neither λ_a nor k_sust, so the initialiser leaves both out. Designated
       // initialisers must follow the order in which the members are declared.
       WriteBasicBondSeismic_08(
           aReport, aQuantities,
           {.Tau = 8, .Kappa = 1, .Alpha_n = 0.8, .d = 12, .h_ef = 100, .N_basic = 24.127431});
     },
     R"(Formel N_{a0}= τ_{k,cr} * \alpha_n * π * d * h_{ef}
Tabelle
  1 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  2 \alpha_n | 0.80
  3 d \Quad \Text{[mm]} | 12.0
  4 h_{ef} \Quad \Text{[mm]} | 100.0
  5 N_{a0} \Quad \Text{[kN]} | 24.13
)"},
    // k_sust = 0.6 of a sustained check, κ = 0.98: N_ba = 0.6 · 0.98 · 30159.29 N = 17733.66 N.
    {"N_ba with k_sust, κ 0.98",
     [](IProofReportHost& aReport, const TProofQuantities& aQuantities) {
       // κ 0.98 lies close to 1 and must still be written, in the formula and as 0.98 in the
       // table. Seven values leave N_ba alone in the second table.
       WriteBasicBond_11_14(aReport, aQuantities,
                            {.Lambda_a = 1,
                             .k_sust = 0.6,
                             .Tau = 8,
                             .Kappa = 0.98,
                             .d = 12,
                             .h_ef = 100,
                             .N_basic = 17.733662});
     },
     R"(Formel N_{ba}= \lambda_a * k_{sust} * τ_{k,cr} * \kappa * π * d * h_{ef}
Tabelle
  1 \lambda_a | 1.00
  2 \k_{sust} | 0.60
  3 τ_{k,cr} \Quad \Text{[N/mm²]} | 8
  4 \kappa | 0.98
  5 d \Quad \Text{[mm]} | 12.0
  6 h_{ef} \Quad \Text{[mm]} | 100.0
Tabelle
  1 N_{ba} \Quad \Text{[kN]} | 17.73
)"},
};

TEST(TSharedResistanceBlocks, EachWriterWritesItsFormulaAndTablesIntoTheContainer) {
  const test::TFixedDisplayUnits units(false);
  const TProofQuantities quantities(catalogue::TUnitSystem::usMetric);
  for (const TWriterCase& c : cCases) {
    // A fresh host per case keeps the parts of one writer out of the dump of the next.
    test::TProofTestHost host;
    // The expected texts name the bond strength τ_{k,cr}, the symbol for cracked concrete, so this
    // is set before the writer runs.
    host.FPosition.FMaterial.FIsCracked = true;
    c.Write(host, quantities);
    // EXPECT lets the remaining cases run after a mismatch; the name tells which one failed.
    EXPECT_EQ(host.Dump(), c.Expected) << c.Name;
    EXPECT_EQ(host.UnmovedParts(), 0) << c.Name;
  }
}

}  // namespace
}  // namespace report
