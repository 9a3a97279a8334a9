// The three parts every proof block is made of, each moved into the open container at once: a heading
// (Add_H2), a formula line (Add_Formel) and a value table (Add_NachweisTabelle with up to six columns, their
// headings typeset from formula texts and exactly one row). Shared by the block files. Threads: the
// interface thread.
#pragma once

#include <string>
#include <vector>

#include "report/content/proofs/proof_report.h"

namespace report {

void WriteHeading(IProofReportHost& aReport, const std::string& aText);
void WriteFormula(IProofReportHost& aReport, const std::string& aFormula);
// aHeadings[i] heads column i + 1 (an empty text sets no heading); aRow holds the cells in column order
// (an empty text leaves its cell empty). At most six of each are used.
void WriteTable(IProofReportHost& aReport, const std::vector<std::string>& aHeadings,
                const std::vector<std::string>& aRow);

}  // namespace report
