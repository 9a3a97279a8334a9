// A shared library with its own copy of the foundation module, loaded by the tests the way the program
// loads its calculation libraries (dlopen with RTLD_LOCAL). Its entries read and write the display units
// and format settings that its copy of the foundation holds.
#include <cstring>
#include <string>

#include "foundation/c_entry.h"
#include "foundation/quantity_values.h"

namespace {

// Copies a text into a caller's buffer, cut to fit; the number of bytes of the whole text.
int CopyText(const std::string& aText, char* aBuffer, int aSize) {
  if (aBuffer != nullptr && aSize > 0) {
    const std::size_t count = std::min(aText.size(), static_cast<std::size_t>(aSize - 1));
    std::memcpy(aBuffer, aText.data(), count);
    aBuffer[count] = '\0';
  }
  return static_cast<int>(aText.size());
}

}  // namespace

DOVETTA_C_ENTRY int ProbeGetLengthGlobalUnit() {
  return static_cast<int>(foundation::TLengthValue::GetGlobalUnit());
}

DOVETTA_C_ENTRY void ProbeSetLengthGlobalUnit(int aUnit) {
  try {
    foundation::TLengthValue::SetGlobalUnit(static_cast<foundation::TLengthUnit>(aUnit));
  } catch (...) {
    // A bad ordinal leaves the unit as it was; no exception crosses the boundary.
  }
}

DOVETTA_C_ENTRY int ProbeGetLengthDecimalPlaces(int aUnit) {
  try {
    return foundation::TLengthValue::GetDecimalPlaces(static_cast<foundation::TLengthUnit>(aUnit));
  } catch (...) {
    return -1;
  }
}

// The text of a length in millimetres, shown in the probe's global length unit with its suffix.
DOVETTA_C_ENTRY int ProbeLengthText(double aValueInMM, char* aBuffer, int aSize) {
  try {
    return CopyText(
        foundation::TLengthValue::ConvertedValueAsString(aValueInMM, foundation::lu_mm, true, true, 1),
        aBuffer, aSize);
  } catch (...) {
    return -1;
  }
}
