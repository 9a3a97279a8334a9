// The command dovetta-calc over the core's design run (core/app/session/design_run.h): its command line and
// its printed lines, and the check of hand-written calculation documents with the libraries directly.
// Errors: core::EDesignRunError with a message for the person at the terminal (bad file, missing
// catalogue, missing library). Design problems are no errors: they are in the outcomes.
// Threads: one command at a time on the calling thread.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "core/app/session/design_run.h"
#include "platform/program_paths.h"
#include "report/anchor/anchor_report.h"

namespace tools {

using core::EDesignRunError;

// The ACI 318 edition a parameter document is read as.
enum class TDocumentEdition { de08, de11, de14 };

// What DesignDocuments gives back: the final result document and what the libraries flagged without
// stopping (the ACI 318 entry's error flag, the warnings of the result that say a proof fails) and the
// Error entries of the result. The texts a library wrote in its built-in words stand in the program's
// language, in the document as in these lists.
struct TDocumentsOutcome {
  std::string ResultDocument;
  std::vector<std::string> Warnings;
  std::vector<std::string> Errors;
};

// Calls the libraries of aLibraryFolder with the documents as the program passes them: the forces entry,
// then, when it answered 0, the ACI 318 entry of aEdition for the anchor's kind (adhesive when the anchor
// document says it is bonded). Both libraries read the one parameter document and the one anchor
// document, each taking the keys of its own classes (the forces parameters' moduli FEcm and FEs beside
// the ACI 318 keys) and ignoring the others. aResultDocument null: a new anchor result (a given text
// is read as it stands, an empty one as well as one of blanks being no JSON). Throws
// EDesignRunError with the library's own message (which document it could not read, and where) when an
// entry fails or is missing, and with the problems the result lists when the forces cannot be found.
TDocumentsOutcome DesignDocuments(const std::filesystem::path& aLibraryFolder,
                                  const std::string& aParameterDocument, const std::string& aAnchorDocument,
                                  const std::string* aResultDocument, TDocumentEdition aEdition);

// A utilisation in percent as the lines print it: one decimal; beyond a million percent (up or down, and
// infinity) the bounded "> 10^6" or "< -10^6"; NaN as "nan".
std::string UtilisationText(double aPercent);

// The command line of dovetta-calc (without the program name): prints to aOut, messages to aErr;
// answers the exit status (0 every position designed, or --help, --list-anchors, --documents done; 1 a
// position not designed, a result of --documents with an Error entry, or the run failed; 2 bad command
// line). aPictureDrawer draws the anchor picture
// of --report; without one the report says in its place that there is none.
int RunDesignCommand(std::span<const std::string> aArguments, const platform::TProgramPaths& aPaths,
                     std::ostream& aOut, std::ostream& aErr,
                     report::TReportPictureDrawer aPictureDrawer = {});

}  // namespace tools
