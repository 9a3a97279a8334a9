// Two designs compared by a relation: identical, scaled, monotone, moving little under a small shear,
// alike in the other units; the faults, named exceptions met and proofs skipped. Any thread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/design_properties.h"
#include "tools/property_design.h"
#include "tools/related_positions.h"

namespace tools::property_check {

struct TVerdict {
  std::vector<std::string> Faults;
  // The families of the proofs the faults of a small or turned shear name (faOther for a fault of the
  // whole design); empty for the other relations.
  std::set<TFamily> FaultFamilies;
  std::set<std::string> Exceptions;
  std::string NotCompared;
  std::map<std::string, std::size_t> Skipped;
};

void Compare(TRelation aRelation, const TPairInfo& aInfo, const TDesign& aFirst, const TDesign& aSecond,
             TVerdict& aVerdict);

}  // namespace tools::property_check
