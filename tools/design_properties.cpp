/*
 * Checks a design engine against itself: it designs a generated position, derives two related
 * positions from it and tests whether the two designs keep the relation. RunPropertyCheck drives
 * the loop, in which each seeded base yields pairs until the wanted number is reached, and a
 * verdict passes from Compare through ExcuseChangedEdgeSets into the counts and the failure
 * report. RelatedPosition and TPairChecker offer the same steps singly, for positions the caller
 * holds. Both runners design through a TDesigner working in a scratch folder of their own, which
 * is removed when they are destroyed.
 */
#include "tools/design_properties.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/model/fenwa_anchor_types_to_str.h"
#include "core/app/session/design_run.h"
#include "foundation/atomic_save.h"
#include "tools/design_comparison.h"
#include "tools/position_generator.h"
#include "tools/proof_values.h"
#include "tools/property_design.h"
#include "tools/property_exceptions.h"
#include "tools/property_project_text.h"
#include "tools/related_positions.h"
#include "tools/shear_reference_check.h"

namespace tools {

using namespace property_check;

namespace {

// Indexed by the numeric value of TRelation, so the order must follow the enum. RelationOfName
// reads the same names back, and they become part of the failure file names.
const char* const cRelationNames[] = {"mirror",         "rotation",
                                      "scaled-loads",   "edge-away",
                                      "thicker-member", "stronger-concrete",
                                      "uncracked",      "small-shear",
                                      "units",          "small-shear-removed",
                                      "turn-1deg",      "half-turn",
                                      "edge-farther"};

// A small or turned shear whose faults are all edge breakout or group pry-out proofs, in two designs that
// both hold to the shear reference: the code's own sets changed, and cEdgeSetsChange stands in for the
// faults.
// aScratch takes the reference's project.
void ExcuseChangedEdgeSets(const std::string& aFirstJson, const std::string& aSecondJson,
                           const std::string& aAnchor, const platform::TProgramPaths& aPaths,
                           const fs::path& aScratch, TVerdict& aVerdict) {
  if (aVerdict.Faults.empty() || aVerdict.FaultFamilies.empty()) return;
  // A single fault of another family, faOther included, keeps all the faults, since they are
  // excused together or not at all.
  for (TFamily family : aVerdict.FaultFamilies)
    if (family != TFamily::faEdge && family != TFamily::faPryoutGroup) return;
  for (const std::string* json : {&aFirstJson, &aSecondJson}) {
    const fs::path file = aScratch / "reference-position.json";
    foundation::AtomicSaveFile(file, *json);
    TShearCheckOptions options;
    options.Project = file.string();
    options.Anchor = aAnchor;
    std::ostringstream ignored;
    const TShearCheckOutcome outcome = RunShearReferenceCheck(options, aPaths, ignored);
    const auto family = outcome.Families.find("project");
    // The reference must have designed exactly this one position and compared at least one proof,
    // so a run that compared nothing excuses nothing. If either design misses this, the verdict
    // stays as it was.
    if (family == outcome.Families.end() || family->second.Designed != 1 || family->second.Compared == 0 ||
        outcome.Faults() != 0)
      return;
  }
  // Without faults Count takes the pair as passed; the exception name is what still shows that the
  // two designs differed.
  aVerdict.Faults.clear();
  aVerdict.Exceptions.insert(cEdgeSetsChange);
}

class TPropertyRun {
 public:
  // The process id in the folder name keeps runs going on side by side apart. aPaths and aOut are
  // held by reference and must outlive the run.
  TPropertyRun(const TPropertyOptions& aOptions, const platform::TProgramPaths& aPaths, std::ostream& aOut)
      : FOptions(aOptions),
        FScratch(fs::temp_directory_path() / ("design-property-check-" + std::to_string(::getpid()))),
        FOut(aOut),
        FPaths(aPaths) {
    fs::create_directories(FScratch);
    FDesigner = std::make_unique<TDesigner>(aPaths, FScratch);
    // Relations run in enum order whatever the options hold; an empty choice means all of them.
    for (TRelation relation : AllRelations())
      if (FOptions.Relations.empty() || FOptions.Relations.contains(relation)) FRelations.push_back(relation);
  }
  ~TPropertyRun() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(FScratch, ignored);
  }
  // A copy would remove the scratch folder while the other object still works in it.
  TPropertyRun(const TPropertyRun&) = delete;
  TPropertyRun& operator=(const TPropertyRun&) = delete;

  TPropertyOutcome Run() {
    // The index counts bases, while FPairs counts the pairs made from them. Each base has a
    // generator seeded from the run's seed and its index, so it does not depend on how many
    // numbers earlier bases drew.
    for (std::size_t index = 0; FPairs < FOptions.Pairs; ++index) {
      // Ends a run whose bases yield too few pairs. With 10 pairs wanted the limit is 50 * 20 =
      // 1000, so it throws on reaching index 1001.
      if (index > 50 * (FOptions.Pairs + 10))
        throw core::EDesignRunError("no designable position was generated");
      TRandom random(BaseSeed(FOptions.Seed, index));
      RunBase(index, random);
    }
    return FOutcome;
  }

 private:
  void RunBase(std::size_t aIndex, TRandom& aRandom) {
    TBase base = Generate(FDesigner->DataModule(), aRandom);
    const std::vector<std::string> anchors = FDesigner->Anchors(base.Json);
    if (anchors.empty()) return;
    TDesign design;
    // Up to four draws, in which the same anchor may come up again. When the loop ends with a
    // calculated design, base.Anchor is the anchor it belongs to.
    for (int attempt = 0; attempt < 4 && !design.Calculated; ++attempt) {
      base.Anchor = anchors[static_cast<std::size_t>(aRandom.Pick(static_cast<int>(anchors.size())))];
      design = FDesigner->Design(base.Json, base.Anchor);
    }
    if (!design.Calculated) return;
    for (TRelation relation : FRelations) {
      // The limit can fall in the middle of a base; the remaining relations are then left out for
      // it.
      if (FPairs >= FOptions.Pairs) return;
      RunPair(aIndex, relation, base, design, aRandom);
    }
  }

  void RunPair(std::size_t aIndex, TRelation aRelation, const TBase& aBase, const TDesign& aDesign,
               TRandom& aRandom) {
    // Both start as the base because Relate may change either one.
    TDocument first = Parse(aBase.Json);
    TDocument second = Parse(aBase.Json);
    TPairInfo info;
    // A relation that cannot be applied to this base is not counted as a pair.
    if (!Relate(aRelation, first, second, aRandom, aDesign.HefMm, info)) return;
    const std::string firstJson = Text(first), secondJson = Text(second);
    // Saves a design run when the relation left the first position's text as it was.
    const TDesign firstDesign =
        firstJson == aBase.Json ? aDesign : FDesigner->Design(firstJson, aBase.Anchor);
    const TDesign secondDesign = FDesigner->Design(secondJson, aBase.Anchor);
    TVerdict verdict;
    // Relate worked from the base's embedment, so a deeper first design no longer fits the
    // position it made. The factor only absorbs rounding: from 100 mm, 120 mm is not compared,
    // while a difference in the last digits is.
    if (aRelation == TRelation::reEdgeFarther && firstDesign.HefMm > aDesign.HefMm * (1 + 1e-9))
      verdict.NotCompared = "the far edge made the embedment deeper than the base's";
    else
      Compare(aRelation, info, firstDesign, secondDesign, verdict);
    ExcuseChangedEdgeSets(firstJson, secondJson, aBase.Anchor, FPaths, FScratch, verdict);
    Count(aIndex, aRelation, aBase, firstJson, secondJson, verdict);
  }

  // Takes the verdict after the excuse. Exceptions and skipped proofs are added for failed pairs
  // too, and a pair that was not compared counts as passed as well as under its reason.
  void Count(std::size_t aIndex, TRelation aRelation, const TBase& aBase, const std::string& aFirstJson,
             const std::string& aSecondJson, const TVerdict& aVerdict) {
    ++FPairs;
    TRelationCount& count = FOutcome.Counts[aRelation];
    ++count.Run;
    for (const std::string& name : aVerdict.Exceptions) ++count.Exceptions[name];
    for (const auto& [reason, number] : aVerdict.Skipped) count.Skipped[reason] += number;
    const std::string pair = RelationName(aRelation) + " #" + std::to_string(aIndex);
    if (!aVerdict.Faults.empty()) {
      ++count.Failed;
      Report(pair, aBase, aFirstJson, aSecondJson, aVerdict);
      return;
    }
    if (!aVerdict.NotCompared.empty()) ++count.NotCompared[aVerdict.NotCompared];
    ++count.Passed;
    if (FOptions.Verbose)
      FOut << "ok " << pair
           << (aVerdict.NotCompared.empty() ? "" : " (not compared: " + aVerdict.NotCompared + ")") << "\n";
  }

  void Report(const std::string& aPair, const TBase& aBase, const std::string& aFirstJson,
              const std::string& aSecondJson, const TVerdict& aVerdict) {
    // The default lies outside the scratch folder, so the files remain after the run.
    const fs::path folder = FOptions.FailureFolder.empty() ? fs::current_path() / "design-property-failures"
                                                           : FOptions.FailureFolder;
    fs::create_directories(folder);
    std::string stem = aPair + "-seed" + std::to_string(FOptions.Seed);
    // Makes the pair name fit for a file: "half-turn #12" with seed 7 becomes
    // "half-turn-p12-seed7", followed by "-a.json" or "-b.json".
    std::replace(stem.begin(), stem.end(), ' ', '-');
    std::replace(stem.begin(), stem.end(), '#', 'p');
    const fs::path first = folder / (stem + "-a.json"), second = folder / (stem + "-b.json");
    foundation::AtomicSaveFile(first, aFirstJson);
    foundation::AtomicSaveFile(second, aSecondJson);
    FOut << "FAIL " << aPair << " (seed " << FOptions.Seed << "), anchor \"" << aBase.Anchor << "\""
         << (Contains(aBase.Json, "\"llHorizontal\"") || Contains(aBase.Json, "\"llVertical\"")
                 ? ", slotted holes"
                 : "")
         << "\n";
    for (const std::string& fault : aVerdict.Faults) FOut << "  " << fault << "\n";
    FOut << "  " << first.string() << "\n  " << second.string() << "\n";
  }

  TPropertyOptions FOptions;
  fs::path FScratch;
  std::ostream& FOut;
  const platform::TProgramPaths& FPaths;
  std::unique_ptr<TDesigner> FDesigner;
  std::vector<TRelation> FRelations;
  TPropertyOutcome FOutcome;
  std::size_t FPairs = 0;
};

}  // namespace

std::string RelationName(TRelation aRelation) {
  return cRelationNames[static_cast<int>(aRelation)];
}

// The match is exact, case included; an unknown name gives nullopt.
std::optional<TRelation> RelationOfName(const std::string& aName) {
  for (TRelation relation : AllRelations())
    if (RelationName(relation) == aName) return relation;
  return std::nullopt;
}

std::vector<TRelation> AllRelations() {
  std::vector<TRelation> relations;
  // Relies on the enum running from 0 without gaps and ending at reEdgeFarther. A relation added
  // after it needs this bound moved and a name in cRelationNames.
  for (int i = 0; i <= static_cast<int>(TRelation::reEdgeFarther); ++i)
    relations.push_back(static_cast<TRelation>(i));
  return relations;
}

// aFirst is both input and output, as the relation may change the first position too. If the
// relation does not apply, the result is empty and aFirst, aFactor and aMovedEdge are left
// untouched. The same seed and text repeat the same draws.
std::string RelatedPosition(TRelation aRelation, std::string& aFirst, std::uint64_t aSeed, double* aFactor,
                            int* aMovedEdge) {
  TDocument first = Parse(aFirst);
  TDocument second = Parse(aFirst);
  TRandom random(aSeed);
  TPairInfo info;
  // Without a design at hand the far edge keeps 8 h_ef of the deepest anchors the catalogue has (25 in).
  if (!Relate(aRelation, first, second, random, 25 * foundation::cMillimetresPerInch, info)) return {};
  if (aFactor != nullptr) *aFactor = info.Factor;
  if (aMovedEdge != nullptr) *aMovedEdge = info.MovedEdge;
  aFirst = Text(first);
  return Text(second);
}

struct TPairChecker::TImpl {
  explicit TImpl(const platform::TProgramPaths& aPaths)
      : Paths(aPaths),
        Scratch(fs::temp_directory_path() / ("design-pair-check-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
    fs::create_directories(Scratch);
    Designer = std::make_unique<TDesigner>(aPaths, Scratch);
  }
  ~TImpl() {
    // The designer was given this folder, so it goes before the folder does.
    Designer.reset();
    std::error_code ignored;
    fs::remove_all(Scratch, ignored);
  }
  platform::TProgramPaths Paths;
  fs::path Scratch;
  std::unique_ptr<TDesigner> Designer;
};

TPairChecker::TPairChecker(const platform::TProgramPaths& aPaths) : FImpl(std::make_unique<TImpl>(aPaths)) {
  core::RegisterFenwaAnchorTypesToStr();
}

TPairChecker::~TPairChecker() = default;

TPairVerdict TPairChecker::Check(TRelation aRelation, const std::string& aFirst, const std::string& aSecond,
                                 const std::string& aAnchor, double aFactor, int aMovedEdge) {
  const TDesign first = FImpl->Designer->Design(aFirst, aAnchor);
  const TDesign second = FImpl->Designer->Design(aSecond, aAnchor);
  TVerdict verdict;
  // Only the first position is tested here; a second one that is not calculated is left for
  // Compare to judge.
  if (!first.Calculated)
    verdict.NotCompared = "the first position is not calculated";
  else
    Compare(aRelation, {aFactor, aMovedEdge}, first, second, verdict);
  ExcuseChangedEdgeSets(aFirst, aSecond, aAnchor, FImpl->Paths, FImpl->Scratch, verdict);
  // The fault families served only the excuse above and are not passed on.
  return {verdict.Faults, verdict.Exceptions, verdict.NotCompared, verdict.Skipped};
}

// Adds up failed pairs, not single faults: a pair with three faults counts once.
std::size_t TPropertyOutcome::Failures() const {
  std::size_t failures = 0;
  for (const auto& [relation, count] : Counts) failures += count.Failed;
  return failures;
}

TPropertyOutcome RunPropertyCheck(const TPropertyOptions& aOptions, const platform::TProgramPaths& aPaths,
                                  std::ostream& aOut) {
  core::RegisterFenwaAnchorTypesToStr();
  TPropertyRun run(aOptions, aPaths, aOut);
  return run.Run();
}

}  // namespace tools
