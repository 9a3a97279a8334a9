/*
 * Prints the concrete breakout and bond strengths of a proof as a formula line followed by one or
 * two value tables. No strength is calculated here: the numbers come from the caller's record, so
 * a printed result agrees with its factors only if the record was filled from one calculation. The
 * breakout writers share helpers for N_b and for the closing pair of forces. The bond writers each
 * build a list of headings and a list of values in step, and leave κ out of formula and table
 * together. The symbol of the bond stress is the one part taken from the state of the report host.
 */
#include "report/content/proofs/shared_resistance_blocks.h"

#include "core/app/model/parameter_material.h"
#include "report/content/proofs/proof_block_parts.h"

namespace report {
namespace {

// The concrete strength symbol f'c with its prime set over the subscript.
constexpr const char* cFc = "f\\\u00B4_{\\!\\!\\!\\!\\!\\!c}";
// The reduced embedment depth h'_ef, its prime set over the subscript as that of f'c.
constexpr const char* cHefReduced = "h\\\u00B4_{\\!\\!\\!\\!\\!\\!ef}";

// The unit comes from LengthSuffix() and not from the TProofQuantities that formats the value
// below it, so both must stand for the same unit system.
std::string LengthHeading(const char* aSymbol) {
  return ProofFormat("%s \\Quad \\Text{[%s]}", {aSymbol, LengthSuffix()});
}
std::string ForceHeading(const char* aSymbol) {
  return ProofFormat("%s \\Quad \\Text{[%s]}", {aSymbol, ForceSuffix()});
}
std::string AreaHeading(const char* aSymbol) {
  return ProofFormat("%s \\Quad \\Text{[%s]}", {aSymbol, AreaSuffix()});
}

// The symbol follows the cracked state of the host's current material, while the printed stress
// comes from the record. The caller must therefore pass the bond stress of that same state, with
// the proof's material current in the host.
std::string Tau(const IProofReportHost& aReport) {
  return BondStressSymbol(aReport.GetCurrentMaterial().FIsCracked);
}

std::string TauHeading(const IProofReportHost& aReport) {
  return ProofFormat("%s \\Quad \\Text{[%s]}", {Tau(aReport), StressSuffix()});
}

// Common body of both editions, which differ only in aLambda. That symbol goes into the formula
// and the column heading alike, so the two cannot drift apart.
void WriteBasicBreakout(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                        const TBasicBreakoutValues& aValues, const char* aLambda) {
  // A checker who reads "h_ef 2.667" for a 5 in anchor must see that it is the narrow member's h'_ef.
  const std::string depth = aValues.Reduced ? cHefReduced : "h_{ef}";
  // The exponent is built with DecimalText so that it shows the same decimal separator as the
  // values, 1.5 or 1,5. The depth symbol is the one chosen above, and the table heading uses it
  // again.
  WriteFormula(aReport, std::string("N_b=k_c * ") + aLambda + " * \\sqrt{\\," + cFc + "} * " + depth + "^{" +
                            DecimalText("1", "5") + "}");
  WriteTable(aReport,
             {"k_c", aLambda, ProofFormat("%s \\quad \\Text{[%s]}", {cFc, StressSuffix()}),
              ProofFormat("%s \\quad \\Text{[%s]}", {depth, LengthSuffix()}),
              ProofFormat("N_{b} \\quad \\Text{[%s]}", {ForceSuffix()})},
             {WholeFactorText(aValues.k_c), FactorText(aValues.Lambda), aQuantities.Stress(aValues.f_c, true),
              aQuantities.Length(aValues.h_ef), aQuantities.Force(aValues.N_b)});
}

// Closes both breakout forms. N_b is repeated here beside N_cb because it is the last factor of
// the formula but not a column of the factor table.
void WriteBreakoutForces(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                         const TBreakoutValues& aValues) {
  WriteTable(aReport, {ForceHeading("N_b"), ForceHeading("N_{cb}")},
             {aQuantities.Force(aValues.N_b), aQuantities.Force(aValues.N_cb)});
}

}  // namespace

void WriteBasicBreakout_08(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                           const TBasicBreakoutValues& aValues) {
  WriteBasicBreakout(aReport, aQuantities, aValues, "\\lambda");
}

void WriteBasicBreakout_11_14(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                              const TBasicBreakoutValues& aValues) {
  WriteBasicBreakout(aReport, aQuantities, aValues, "\\lambda_a");
}

// Six factor columns fill the first table, and the forces follow in a second one. The order of the
// values must match that of the headings, since they are paired by position alone.
void WriteBreakoutWithEccentricity(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                                   const TBreakoutValues& aValues) {
  WriteFormula(
      aReport,
      "N_{cb}={A_{Nc} / A_{Nc0}} * \u03C8_{ec,N} * \u03C8_{ed,N} * \u03C8_{c,N} * \u03C8_{cp,N} * N_b");
  WriteTable(aReport,
             {AreaHeading("A_{Nc}"), AreaHeading("A_{Nc0}"), "\u03C8_{ec,N}", "\u03C8_{ed,N}", "\u03C8_{c,N}",
              "\u03C8_{cp,N}"},
             {aQuantities.Area(aValues.A_Nc), aQuantities.Area(aValues.A_Nc0), PsiText(aValues.psi_ecN),
              PsiText(aValues.psi_edN), PsiText(aValues.psi_cN), PsiText(aValues.psi_cpN)});
  WriteBreakoutForces(aReport, aQuantities, aValues);
}

// psi_ecN is ignored here. A record with a value other than 1 would print factors that do not
// multiply to the shown N_cb, so such a proof needs the form with eccentricity.
void WriteBreakoutWithoutEccentricity(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                                      const TBreakoutValues& aValues) {
  WriteFormula(aReport, "N_{cb}={A_{Nc} / A_{Nc0}} *  \u03C8_{ed,N} * \u03C8_{c,N} * \u03C8_{cp,N} * N_b");
  WriteTable(
      aReport,
      {AreaHeading("A_{Nc}"), AreaHeading("A_{Nc0}"), "\u03C8_{ed,N}", "\u03C8_{c,N}", "\u03C8_{cp,N}"},
      {aQuantities.Area(aValues.A_Nc), aQuantities.Area(aValues.A_Nc0), PsiText(aValues.psi_edN),
       PsiText(aValues.psi_cN), PsiText(aValues.psi_cpN)});
  WriteBreakoutForces(aReport, aQuantities, aValues);
}

// Reads Tau, Kappa, d, h_ef and N_basic; Lambda_a, k_sust and Alpha_n have no place in this form
// and are not printed.
void WriteBasicBond_08(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                       const TBasicBondValues& aValues) {
  // Kappa defaults to 0, which does not count as one. A caller without an installation factor must
  // set it to 1, or the report shows a κ of zero.
  const bool kappa = !IsOne(aValues.Kappa);
  WriteFormula(aReport, "N_{a0}= " + Tau(aReport) +
                            (kappa ? " * \\kappa * \u03C0 * d * h_{ef}" : " * \u03C0 * d * h_{ef}"));
  std::vector<std::string> headings{TauHeading(aReport)};
  std::vector<std::string> row{aQuantities.Stress(aValues.Tau, true)};
  // Heading and value are added under the same condition, which keeps the columns aligned. With κ
  // = 0.85 the table has five columns (bond stress, κ, d, h_ef, N_a0); with κ = 1 it has four.
  if (kappa) {
    headings.push_back("\\kappa");
    row.push_back(FactorText(aValues.Kappa));
  }
  headings.insert(headings.end(), {LengthHeading("d"), LengthHeading("h_{ef}"), ForceHeading("N_{a0}")});
  row.insert(row.end(), {aQuantities.Length(aValues.d), aQuantities.Length(aValues.h_ef),
                         aQuantities.Force(aValues.N_basic)});
  WriteTable(aReport, headings, row);
}

// Differs from the ordinary form by α_n, which is printed even when it equals 1; only κ is
// optional.
void WriteBasicBondSeismic_08(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                              const TBasicBondValues& aValues) {
  const bool kappa = !IsOne(aValues.Kappa);
  WriteFormula(aReport, "N_{a0}= " + Tau(aReport) +
                            (kappa ? " * \\kappa * \\alpha_n * \u03C0 * d * h_{ef}"
                                   : " * \\alpha_n * \u03C0 * d * h_{ef}"));
  // α_n stands before the optional κ in the table, although the formula names κ first. Both lists
  // keep this order, so a change to one must be made in the other.
  std::vector<std::string> headings{TauHeading(aReport), "\\alpha_n"};
  std::vector<std::string> row{aQuantities.Stress(aValues.Tau, true), FactorText(aValues.Alpha_n)};
  if (kappa) {
    headings.push_back("\\kappa");
    row.push_back(FactorText(aValues.Kappa));
  }
  headings.insert(headings.end(), {LengthHeading("d"), LengthHeading("h_{ef}"), ForceHeading("N_{a0}")});
  row.insert(row.end(), {aQuantities.Length(aValues.d), aQuantities.Length(aValues.h_ef),
                         aQuantities.Force(aValues.N_basic)});
  WriteTable(aReport, headings, row);
}

void WriteBasicBond_11_14(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                          const TBasicBondValues& aValues) {
  const bool kappa = !IsOne(aValues.Kappa);
  // Both format strings hold exactly one %s, filled by the bond stress symbol; a variant added
  // here must keep that count.
  WriteFormula(aReport,
               ProofFormat(kappa ? "N_{ba}= \\lambda_a * k_{sust} * %s * \\kappa * \u03C0 * d * h_{ef}"
                                 : "N_{ba}= \\lambda_a * k_{sust} * %s * \u03C0 * d * h_{ef}",
                           {Tau(aReport)}));
  std::vector<std::string> headings{"\\lambda_a", "\\k_{sust}", TauHeading(aReport)};
  std::vector<std::string> row{FactorText(aValues.Lambda_a), FactorText(aValues.k_sust),
                               aQuantities.Stress(aValues.Tau, true)};
  if (kappa) {
    headings.push_back("\\kappa");
    row.push_back(FactorText(aValues.Kappa));
  }
  headings.insert(headings.end(), {LengthHeading("d"), LengthHeading("h_{ef}")});
  row.insert(row.end(), {aQuantities.Length(aValues.d), aQuantities.Length(aValues.h_ef)});
  WriteTable(aReport, headings, row);
  // N_ba gets a table of its own, as the factor table already has six columns when κ is shown.
  WriteTable(aReport, {ForceHeading("N_{ba}")}, {aQuantities.Force(aValues.N_basic)});
}

void WriteBasicBondSeismic_11_14(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                                 const TBasicBondValues& aValues) {
  const bool kappa = !IsOne(aValues.Kappa);
  WriteFormula(
      aReport,
      ProofFormat(kappa ? "N_{ba}= \\lambda_a * \\k_{sust} * %s * \\kappa * \\alpha_n * \u03C0 * d * h_{ef}"
                        : "N_{ba}= \\lambda_a * \\k_{sust} * %s * \\alpha_n * \u03C0 * d * h_{ef}",
                  {Tau(aReport)}));
  std::vector<std::string> headings{"\\lambda_a", "\\k_{sust}", TauHeading(aReport)};
  std::vector<std::string> row{FactorText(aValues.Lambda_a), FactorText(aValues.k_sust),
                               aQuantities.Stress(aValues.Tau, true)};
  if (kappa) {
    headings.push_back("\\kappa");
    row.push_back(FactorText(aValues.Kappa));
  }
  // α_n comes after the optional κ here, unlike in the edition 08 seismic table.
  headings.insert(headings.end(), {"\\alpha_n", LengthHeading("d")});
  row.insert(row.end(), {FactorText(aValues.Alpha_n), aQuantities.Length(aValues.d)});
  WriteTable(aReport, headings, row);
  // With α_n in the first table, h_ef moves down beside N_ba, so the first table stays at six
  // columns or fewer.
  WriteTable(aReport, {LengthHeading("h_{ef}"), ForceHeading("N_{ba}")},
             {aQuantities.Length(aValues.h_ef), aQuantities.Force(aValues.N_basic)});
}

// k_sust and Alpha_n of the record are ignored. N_basic must therefore be a strength calculated
// without them, or the printed factors do not lead to it.
void WriteBasicBondWithoutSustained_11_14(IProofReportHost& aReport, const TProofQuantities& aQuantities,
                                          const TBasicBondValues& aValues) {
  const bool kappa = !IsOne(aValues.Kappa);
  WriteFormula(aReport, ProofFormat(kappa ? "N_{ba}= \\lambda_a * %s * \\kappa * \u03C0 * d * h_{ef}"
                                          : "N_{ba}= \\lambda_a * %s * \u03C0 * d * h_{ef}",
                                    {Tau(aReport)}));
  std::vector<std::string> headings{"\\lambda_a", TauHeading(aReport)};
  std::vector<std::string> row{FactorText(aValues.Lambda_a), aQuantities.Stress(aValues.Tau, true)};
  if (kappa) {
    headings.push_back("\\kappa");
    row.push_back(FactorText(aValues.Kappa));
  }
  // Without the k_sust column N_ba fits into the same table, which has six columns with κ and five
  // without.
  headings.insert(headings.end(), {LengthHeading("d"), LengthHeading("h_{ef}"), ForceHeading("N_{ba}")});
  row.insert(row.end(), {aQuantities.Length(aValues.d), aQuantities.Length(aValues.h_ef),
                         aQuantities.Force(aValues.N_basic)});
  WriteTable(aReport, headings, row);
}

}  // namespace report
