// The command line of design-property-check: its options, the run and the summary.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/design_properties.h"

namespace tools {

namespace {

const char* const cUsage =
    "usage: design-property-check [--pairs N] [--seed S|random] [--relations a,b,...] [--failures FOLDER] "
    "[--verbose]\n"
    "relations: mirror, rotation, scaled-loads, edge-away, thicker-member, stronger-concrete, uncracked,\n"
    "           small-shear, units, small-shear-removed, turn-1deg, half-turn, edge-farther (all when not "
    "given)\n"
    "--seed random draws a seed and prints it first; the same seed gives the same pairs again\n";

// An unknown name throws, which RunPropertyCommand reports together with the usage text. A name
// given twice counts once.
std::set<TRelation> RelationsOf(const std::string& aList) {
  std::set<TRelation> relations;
  std::stringstream stream(aList);
  for (std::string name; std::getline(stream, name, ',');) {
    const std::optional<TRelation> relation = RelationOfName(name);
    if (!relation) throw std::invalid_argument("unknown relation " + name);
    relations.insert(*relation);
  }
  return relations;
}

// The whole text must be consumed, so "12x", " 5" and "+5" are refused, as are a value too large
// for Number and a minus sign where Number is unsigned.
template <class Number>
Number WholeNumber(const std::string& aText, const std::string& aOption) {
  Number value{};
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size())
    throw std::invalid_argument(aOption + " takes a whole number, not " + aText);
  return value;
}

TPropertyOptions ParseOptions(std::span<const std::string> aArguments) {
  TPropertyOptions options;
  for (std::size_t i = 0; i < aArguments.size(); ++i) {
    const std::string& arg = aArguments[i];
    // True while another argument follows. An option that needs a value but stands last matches no
    // branch and ends as an unknown argument.
    const bool value = i + 1 < aArguments.size();
    if (arg == "--pairs" && value) {
      // The increment steps over the value, so the loop does not read it as an option. arg is
      // bound to the element, not to i, and still names the option in an error text.
      options.Pairs = WholeNumber<std::size_t>(aArguments[++i], arg);
    } else if (arg == "--seed" && value && aArguments[i + 1] == "random") {
      // This branch must come before the numeric one, where WholeNumber would refuse the word
      // "random".
      ++i;
      // Two 32-bit draws fill the upper and lower half. The widening has to come before the shift,
      // as shifting a 32-bit value by 32 is undefined.
      options.Seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
      options.SeedDrawn = true;
    } else if (arg == "--seed" && value) {
      options.Seed = WholeNumber<std::uint64_t>(aArguments[++i], arg);
    } else if (arg == "--relations" && value) {
      options.Relations = RelationsOf(aArguments[++i]);
    } else if (arg == "--failures" && value) {
      options.FailureFolder = aArguments[++i];
    } else if (arg == "--verbose") {
      options.Verbose = true;
    } else {
      throw std::invalid_argument("unknown argument " + arg);
    }
  }
  return options;
}

}  // namespace

// Returns 0 for a run without failures or for the help text, 1 when the run counted failures, and
// 2 for bad arguments or an exception during the run.
int RunPropertyCommand(std::span<const std::string> aArguments, const platform::TProgramPaths& aPaths,
                       std::ostream& aOut, std::ostream& aErr) {
  TPropertyOptions options;
  try {
    // Help is recognised as the first argument only; later on it is an unknown argument.
    if (!aArguments.empty() && (aArguments[0] == "--help" || aArguments[0] == "-h")) {
      aOut << cUsage;
      return 0;
    }
    options = ParseOptions(aArguments);
  } catch (const std::invalid_argument& e) {
    aErr << "design-property-check: " << e.what() << "\n" << cUsage;
    return 2;
  }
  try {
    // Flushed before the run starts, so that the seed needed to repeat it is out even if the run
    // ends early.
    aOut << "seed " << options.Seed << ", " << options.Pairs << " pairs\n" << std::flush;
    const TPropertyOutcome outcome = RunPropertyCheck(options, aPaths, aOut);
    PrintSummary(outcome, aOut);
    return outcome.Failures() == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    aErr << "design-property-check: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace tools
