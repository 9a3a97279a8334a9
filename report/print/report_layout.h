// Lays out a report read from the three trees: a title page first when the options ask for one (it
// carries no number and is not counted: the content pages are numbered "n / m" as without it), the
// "Master" header and footer bands on every content page, page numbers "n / m", the body's sub-reports
// one after the other, a container's sub-reports kept on one page when they fit there and moving them
// leaves no page more than a quarter empty (else they run on, a heading always with its first formula and
// a formula with its values), page breaks, A4 or Letter as the options say. Pages are vector
// pictures in points. Formula values (pictures of the formula-source kind) are typeset by the report's
// formula layout (report/equations/paint) and painted as vectors; their size decides the row's height. A
// formula text the formula language does not read is drawn as plain text in its place, and the report
// goes on. Needs a QGuiApplication (fonts). Throws EPrintLayoutError when the report
// would exceed cMaxArchivePages. Threads: the thread of the QGuiApplication.
#pragma once

#include <vector>

#include "foundation/dovetta_error.h"
#include "report/print/report_archive.h"
#include "report/print/tree/print_tree.h"

namespace print {

class EPrintLayoutError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

// Page sizes in points.
QSizeF PaperSizePoints(std::int32_t aPaperSize);

TReportArchive LayoutReport(const TPrintOptions& aOptions, const std::vector<TStaticModule>& aStatics,
                            const std::vector<TPrintBlock>& aBlocks);

}  // namespace print
