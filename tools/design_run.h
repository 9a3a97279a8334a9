// The headless design run behind the command dovetta-calc: opens a project file, loads the catalogue of
// each position's country, runs the project-wide check and designs the candidate anchors with the two
// calculation libraries the way the program's calculation thread does; or hands hand-written calculation
// documents to the libraries directly.
// Errors: EDesignRunError with a message for the person at the terminal (bad file, missing catalogue,
// missing library). Design problems are no errors: they are in the outcomes.
// Threads: one run at a time on the calling thread; it installs its data module as the process's one
// and sets the process-wide display units of each position's unit system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/duebel_types.h"
#include "core/calc/nachweis_types.h"
#include "foundation/dovetta_error.h"
#include "platform/program_paths.h"

namespace core {
class TAnchorPosition;
class TCalcLibraries;
class TdmAnchor;
class TDuebelResult;
}  // namespace core

namespace tools {

class EDesignRunError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

struct TDesignRunOptions {
  std::filesystem::path ProjectFile;
  std::optional<int> Position;        // 1-based; none: every position of the project
  std::optional<std::string> Anchor;  // the catalogue name of the one anchor; none: every candidate
  bool ResultDocuments = false;       // keep each anchor's result document (TAnchorOutcome)
  bool ListAnchors = false;           // only list the anchors each position offers (ListAnchors)
};

// A performed proof of the governing load combination: its kind's enumeration name, its utilisation in
// percent, its heading in the current language and, for a proof with a design strength of its own, the
// demand and the design strength as display texts with their units (empty for an interaction).
struct TProofOutcome {
  std::string Kind;
  double Eta = 0;
  std::string Name;
  std::string Demand;
  std::string Strength;
};

// One designed anchor. MaxEta is the utilisation in percent of the governing proof of the governing
// load combination (0 when not calculated).
struct TAnchorOutcome {
  std::string Name;
  std::int32_t AnchorID = 0;
  bool Calculated = false;
  bool Passed = false;
  double MaxEta = 0;
  std::string Governing;      // the governing proof's kind, empty when there is none
  std::string GoverningName;  // its heading in the current language
  // Demand against design strength of the governing proof; for an interaction those of the governing
  // tension and shear proofs. Display texts with units; empty when nothing governs.
  std::string GoverningValues;
  std::string Hef;  // the embedment depth used (calculated) or offered by the catalogue, as displayed
  std::vector<TProofOutcome> Proofs;
  std::vector<std::string> Errors;
  std::string ResultDocument;  // only when asked for
};

// One position. GlobalErrors: why it was not designed (an unsupported design method or edition, a
// country the catalogue lacks, no anchor offered, the project-wide check's errors; then no anchors);
// GlobalWarnings: what the project-wide check found or changed without refusing it.
struct TPositionOutcome {
  int Number = 0;  // 1-based
  std::vector<std::string> GlobalErrors;
  std::vector<std::string> GlobalWarnings;
  std::vector<TAnchorOutcome> Anchors;
  bool Designed() const { return GlobalErrors.empty(); }
};

// What the file itself says of a position, before the project model makes its choices (a country it
// does not know becomes another one): the texts of its design method, edition and country.
struct TStoredPosition {
  std::string DesignMethod;
  std::string Edition;
  std::string Country;           // the stored value as written ("840", "\"US\""), empty when absent
  std::optional<int> CountryID;  // when the stored value is a whole number
};

class TDesignRun {
 public:
  // Binds the libraries of aPaths' lib/ folder and opens the catalogue of its data/ folder. Throws
  // EDesignRunError when a library or an entry the run needs is missing or the catalogue does not load.
  explicit TDesignRun(const platform::TProgramPaths& aPaths);
  ~TDesignRun();
  TDesignRun(const TDesignRun&) = delete;
  TDesignRun& operator=(const TDesignRun&) = delete;

  // Designs the positions of a project file. Throws EDesignRunError for a file that does not load, a
  // position number outside the project and an anchor name the position does not offer.
  std::vector<TPositionOutcome> DesignProject(const TDesignRunOptions& aOptions);

  // The steps of DesignProject: open a project file (EDesignRunError when it does not load), then
  // design its positions one by one (aNumber 1-based, within PositionCount).
  void Open(const std::filesystem::path& aProjectFile);
  int PositionCount() const;
  TPositionOutcome DesignPosition(int aNumber, const std::optional<std::string>& aAnchor,
                                  bool aResultDocuments = false);
  // The anchors the position offers (names and ids in Anchors, nothing calculated), or why it offers
  // none as for DesignPosition.
  TPositionOutcome ListAnchors(int aNumber);

  core::TdmAnchor& DataModule() const { return *FDataModule; }

 private:
  void SelectAnchor(const std::string& aName);
  void OfferAnchorsOf(core::TAnchorPosition& aPosition);
  // Makes the position current and offers its anchors; the reasons it cannot be designed, if any.
  std::vector<std::string> Prepare(int aNumber);

  std::vector<TStoredPosition> FStored;  // of the open file, in its order

  std::shared_ptr<const core::TCalcLibraries> FLibraries;
  std::unique_ptr<core::TdmAnchor> FDataModule;
  std::int32_t FLoadedCountry = -1;  // ISO number of the country whose anchors are loaded
};

// The stored design method, edition and country of each position of a project file, in file order;
// empty when the file holds no readable position list.
std::vector<TStoredPosition> ReadStoredPositions(const std::filesystem::path& aProjectFile);

// The outcome of one anchor result after a run, with its result document when asked for. Texts in the
// current language and display units; aUnitSystem is the position's (for the embedment depth).
TAnchorOutcome DescribeResult(const core::TDuebelResult& aResult, bool aResultDocument,
                              catalogue::TUnitSystem aUnitSystem = catalogue::TUnitSystem::usImperial);
// The heading of a proof kind in the current language (the enumeration name where it has none).
std::string ProofName(core::TNachweisKind aKind);
// The performed proofs of an anchor result's governing load combination, in list order.
std::vector<TProofOutcome> ProofsOf(const core::TDuebelResult& aResult);

// The ACI 318 edition a parameter document is read as.
enum class TDocumentEdition { de08, de11, de14 };

// What DesignDocuments gives back: the final result document and what the libraries flagged without
// stopping (the ACI 318 entry's error flag).
struct TDocumentsOutcome {
  std::string ResultDocument;
  std::vector<std::string> Warnings;
};

// Calls the libraries of aLibraryFolder with the documents as the program passes them: the forces entry,
// then, when it answered 0, the ACI 318 entry of aEdition for the anchor's kind (adhesive when the anchor
// document says it is bonded). Both libraries read the one parameter document and the one anchor
// document, each taking the keys of its own classes (the forces parameters' moduli FEcm and FEs beside
// the ACI 318 keys) and ignoring the others. aResultDocument empty: a new anchor result. Throws
// EDesignRunError with the library's own message (which document it could not read, and where) when an
// entry fails or is missing, and with the problems the result lists when the forces cannot be found.
TDocumentsOutcome DesignDocuments(const std::filesystem::path& aLibraryFolder,
                                  const std::string& aParameterDocument, const std::string& aAnchorDocument,
                                  const std::string& aResultDocument, TDocumentEdition aEdition);

// The command line of dovetta-calc (without the program name): prints to aOut, messages to aErr;
// answers the exit status (0 every position designed, or --help, --list-anchors, --documents done; 1 a
// position not designed or the run failed; 2 bad command line).
int RunDesignCommand(std::span<const std::string> aArguments, const platform::TProgramPaths& aPaths,
                     std::ostream& aOut, std::ostream& aErr);

}  // namespace tools
