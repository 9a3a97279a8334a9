/*
 * Finds the block writer for a proof by a linear search of the dispatch table and runs it on the
 * host after an empty hook. A separate check tells the blocks whether a proof's depth is the
 * reduced one.
 */
#include "report/content/proofs/proof_report.h"

#include <algorithm>

#include "core/calc/minimum_length.h"

namespace report {

TProofBlockWriter FindProofBlockWriter(core::TNachweisKind aKind) {
  const std::span<const TProofBlockRow> table = ProofBlockTable();
  const auto row = std::find_if(table.begin(), table.end(),
                                [aKind](const TProofBlockRow& aRow) { return aRow.Kind == aKind; });
  return row == table.end() ? nullptr : row->Writer;
}

bool IsReducedEmbedmentDepth(const IProofReportHost& aReport, catalogue::TUnitSystem aUnits, double aDepth) {
  const double designed = aReport.GetCurrentEmbedmentDepth(aUnits);
  // A designed depth of 0 means there is no calculated result to compare with, so the answer is
  // then false.
  return designed > 0 && core::IsBelowMinimumLength(aDepth, designed, aUnits);
}

void DoFillReport(const core::TCustomNachweis&, IProofReportHost&) {}

bool FillReport(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  DoFillReport(aProof, aReport);
  const TProofBlockWriter writer = FindProofBlockWriter(aProof.FNachweisKind);
  // The null test comes first, so a kind without a row yields false and no call is made through a
  // null pointer.
  return writer != nullptr && writer(aProof, aReport);
}

}  // namespace report
