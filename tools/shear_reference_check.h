// The engine's concrete shear proofs held to the reference of tools/shear_reference.h: random positions
// (tools/shear_reference_positions.h) designed with the program's libraries, and for every load
// combination and edge the reference's edge utilisation (the cases of R17.5.2.1, the parallel proofs and
// their elliptic combination) and pry-out beside the engine's governing proofs of the same kind. The
// command shear-reference-check runs it.
// The reference reads the position's own inputs (the parameters document: anchors, slots, member, edges,
// the load point, the combinations' loads) and the product's data (the calculation anchor document), and
// takes the factors from the code's tables; of the engine's result it reads only the depth designed and
// the proofs it compares. The rule: the engine is never below the reference (1e-6 relative), and above it
// by more than 10 % only where a named, bounded reading says why.
// Errors: core::EDesignRunError when the catalogue or a library cannot be loaded; std::invalid_argument
// for a bad command line. A disagreement is a finding, never an error. Threads: the calling thread.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <span>
#include <string>

#include "platform/program_paths.h"

namespace tools {

struct TShearCheckOptions {
  std::size_t Positions = 300;
  std::uint64_t Seed = 1;
  bool SeedDrawn = false;
  std::uint64_t OnlyPosition = 0;  // not 0: only the position of this seed (as printed)
  std::string Project;             // not empty: only the first position of this project file
  std::string Anchor;  // the anchor to design (its catalogue name); empty: one the position offers
  std::string Save;    // not empty: the project text of each position is written there
  bool Verbose = false;
  bool BelowOnly = false;  // the exit status counts only the proofs below the reference
};

// Per layout family.
struct TShearFamilyCount {
  std::size_t Positions = 0, Designed = 0, Compared = 0, Held = 0, WithReading = 0, Below = 0, Above = 0;
};

struct TShearGroupCount {
  std::size_t Count = 0;
  double Largest = 0;  // the largest ratio engine / reference (below: the smallest)
  std::uint64_t Example = 0;
};

struct TShearCheckOutcome {
  std::map<std::string, TShearFamilyCount> Families;
  std::map<std::string, TShearGroupCount> Readings;       // named readings that explained a ratio above 1.10
  std::map<std::string, TShearGroupCount> Disagreements;  // the faults, grouped by what differs
  std::map<std::string, std::size_t> NotDesigned;         // positions without a design, by reason
  std::size_t Faults() const;
  std::size_t FaultsBelow() const;  // the disagreements where the engine is below the reference
};

TShearCheckOutcome RunShearReferenceCheck(const TShearCheckOptions& aOptions,
                                          const platform::TProgramPaths& aPaths, std::ostream& aOut);
void PrintShearSummary(const TShearCheckOutcome& aOutcome, std::ostream& aOut);

// The command line (without the program name). Exit status: 0 no fault (with --below-only: no proof
// below the reference), 1 a fault, 2 bad command line.
int RunShearReferenceCommand(std::span<const std::string> aArguments, const platform::TProgramPaths& aPaths,
                             std::ostream& aOut, std::ostream& aErr);

}  // namespace tools
