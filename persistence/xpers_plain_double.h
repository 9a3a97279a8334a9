// The rule for reading the commonest member, a plain double, from a number node. The converters and the
// member walk (which takes plain doubles without the converters' dispatch) share it, so the two cannot
// read a document differently.
#pragma once

#include <cmath>

#include "persistence/xpers_value.h"

namespace persistence::xPers {

// A checked load takes no NaN or infinity; false leaves aTarget as it was.
inline bool ReadPlainDouble(const TPersistValue_Number& aNode, bool aChecked, double& aTarget) {
  const double value = aNode.Value();
  if (aChecked && !std::isfinite(value)) return false;
  aTarget = value;
  return true;
}

}  // namespace persistence::xPers
