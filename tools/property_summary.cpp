// The summary of a property check run: a table per relation, then the counts per named exception, per
// reason not compared and per reason a monotone relation skipped a proof.
#include <map>
#include <ostream>
#include <string>

#include "tools/design_properties.h"

namespace tools {

// Works in two passes over the counts: the first writes one table row per relation and gathers the
// totals, the second lists the reasons behind the row sums, so that the table is not interrupted.
void PrintSummary(const TPropertyOutcome& aOutcome, std::ostream& aOut) {
  aOut << "| relation | pairs | held | failed | not compared | named exceptions met (pairs) | proofs skipped "
          "|\n"
       << "|---|---|---|---|---|---|---|\n";
  std::map<std::string, std::size_t> exceptions, skipped, notCompared;
  TRelationCount all;
  for (const auto& [relation, count] : aOutcome.Counts) {
    // These three restart at 0 for each relation, as a row shows the sum over its own reasons or
    // names.
    std::size_t unmatched = 0, skips = 0, named = 0;
    for (const auto& [reason, number] : count.NotCompared) {
      unmatched += number;
      notCompared[reason] += number;
    }
    for (const auto& [reason, number] : count.Skipped) {
      skips += number;
      skipped[reason] += number;
    }
    for (const auto& [name, number] : count.Exceptions) {
      named += number;
      exceptions[name] += number;
    }
    aOut << "| " << RelationName(relation) << " | " << count.Run << " | " << count.Passed << " | "
         << count.Failed << " | " << unmatched << " | " << named << " | " << skips << " |\n";
    all.Run += count.Run;
    all.Passed += count.Passed;
    all.Failed += count.Failed;
  }
  // The same reason may occur under several relations and is merged by then: 3 pairs under one and
  // 2 under another stand as 5, and the sum over the reasons equals that of the column.
  std::size_t unmatched = 0;
  for (const auto& [reason, number] : notCompared) unmatched += number;
  aOut << "| all | " << all.Run << " | " << all.Passed << " | " << all.Failed << " | " << unmatched
       << " | | |\n";
  // A relation whose three maps are empty adds no line here.
  for (const auto& [relation, count] : aOutcome.Counts) {
    for (const auto& [name, number] : count.Exceptions)
      aOut << RelationName(relation) << ": exception " << name << ": " << number << "\n";
    for (const auto& [reason, number] : count.NotCompared)
      aOut << RelationName(relation) << ": not compared (" << reason << "): " << number << "\n";
    for (const auto& [reason, number] : count.Skipped)
      aOut << RelationName(relation) << ": proofs skipped (" << reason << "): " << number << "\n";
  }
}

}  // namespace tools
