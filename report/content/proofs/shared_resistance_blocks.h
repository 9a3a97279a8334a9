// The resistance sub-blocks several proof blocks share: the basic concrete breakout strength N_b, the
// breakout strength N_cb (with or without ψ_ec,N) and the basic bond strength (N_a0 of edition 08, N_ba of
// editions 11 and 14, with k_sust, with k_sust and α_n, or without k_sust). Each writes one formula line and
// one or two value tables into the open container. The values come in named records (fill them with
// designated initializers) so a caller cannot swap two factors unnoticed; quantities are in the unit of
// the proof's unit system (TProofQuantities). Threads: the interface thread.
#pragma once

#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/proof_value_texts.h"

namespace report {

struct TBasicBreakoutValues {
  double k_c = 0;        // effectiveness factor
  double Lambda = 0;     // λ (edition 08) or λ_a (editions 11 and 14)
  double f_c = 0;        // specified concrete strength f'c, stress
  double h_ef = 0;       // effective embedment depth, length
  double N_b = 0;        // basic breakout strength, force
  bool Reduced = false;  // h_ef is the reduced depth h'_ef of a narrow member: printed under that name
};

// "N_b=k_c * \lambda * …" with the edition 08 symbol λ; the _11_14 form writes λ_a.
void WriteBasicBreakout_08(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                           const TBasicBreakoutValues& aValues);
void WriteBasicBreakout_11_14(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                              const TBasicBreakoutValues& aValues);

struct TBreakoutValues {
  double A_Nc = 0;     // projected failure area, area
  double A_Nc0 = 0;    // projected area of a single anchor, area
  double psi_ecN = 0;  // ψ_ec,N (not shown by the form without eccentricity)
  double psi_edN = 0;  // ψ_ed,N
  double psi_cN = 0;   // ψ_c,N
  double psi_cpN = 0;  // ψ_cp,N
  double N_b = 0;      // force
  double N_cb = 0;     // force
};

void WriteBreakoutWithEccentricity(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                                   const TBreakoutValues& aValues);
// The single-anchor form: no ψ_ec,N.
void WriteBreakoutWithoutEccentricity(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                                      const TBreakoutValues& aValues);

struct TBasicBondValues {
  double Lambda_a = 0;  // λ_a (editions 11 and 14)
  double k_sust = 0;    // sustained-load factor (editions 11 and 14, forms with k_sust)
  double Tau = 0;       // bond stress, stress
  double Kappa = 0;     // installation factor κ; equal to 1 (IsOne) drops it from formula and table
  double Alpha_n = 0;   // seismic bond reduction α_n (seismic forms)
  double d = 0;         // anchor diameter, length
  double h_ef = 0;      // embedment depth, length
  double N_basic = 0;   // N_a0 or N_ba, force
};

// N_a0 of edition 08; the seismic form with α_n.
void WriteBasicBond_08(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                       const TBasicBondValues& aValues);
void WriteBasicBondSeismic_08(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                              const TBasicBondValues& aValues);
// N_ba of editions 11 and 14 with k_sust; the seismic form with k_sust and α_n; the pry-out form without
// k_sust.
void WriteBasicBond_11_14(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                          const TBasicBondValues& aValues);
void WriteBasicBondSeismic_11_14(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                                 const TBasicBondValues& aValues);
void WriteBasicBondWithoutSustained_11_14(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                                          const TBasicBondValues& aValues);

}  // namespace report
