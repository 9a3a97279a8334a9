/*
 * Writes the parts of a proof block through the host, each as one module that is started, filled
 * and moved into the container before the function returns, so the order of calls is the order in
 * the report.
 */
#include "report/content/proofs/proof_block_parts.h"

#include <algorithm>

namespace report {

void WriteHeading(IProofReportHost& aReport, const std::string& aText) {
  aReport.Add_H2(aText);
  aReport.AddToContainer();
}

void WriteFormula(IProofReportHost& aReport, const std::string& aFormula) {
  aReport.Add_Formel(aFormula);
  aReport.AddToContainer();
}

void WriteTable(IProofReportHost& aReport, const std::vector<std::string>& aHeadings,
                const std::vector<std::string>& aRow) {
  // Has to come first: SetFormel and AddValues act on the current sub-report, which this call
  // creates.
  aReport.Add_NachweisTabelle();
  const std::size_t columns = std::min<std::size_t>(aHeadings.size(), std::size(cNachweisTabelleHead));
  for (std::size_t i = 0; i < columns; ++i) {
    if (!aHeadings[i].empty()) aReport.SetFormel(cNachweisTabelleHead[i], aHeadings[i]);
  }
  // Cells past the sixth are dropped and a shorter row stays short: 8 cells give 6, 3 cells give
  // 3.
  std::vector<std::string> row(aRow.begin(), aRow.begin() + std::min<std::ptrdiff_t>(aRow.size(), 6));
  aReport.AddValues(row);
  aReport.AddToContainer();
}

}  // namespace report
