// The display settings a position's picture is drawn with, as JSON text for the picture library: the
// calling thread's display unit tables (display unit, decimal places, suffixes and unit sizes of every
// quantity class) and the process-wide number format (decimal, thousands and list separators). The
// library keeps tables of its own, so it takes the caller's before it draws; the labels of the
// picture's dimension chains and loads then read as the caller shows them.
// Numbers pass through std::to_chars / std::from_chars, never the C locale, and come back exactly.
// Errors: EPictureDisplaySettingsError for a text that is no such record (nothing is installed then).
// Threads: the tables are the calling thread's own; the number format is the process's (write it
// before other threads format numbers).
#pragma once

#include <string>

#include "foundation/dovetta_error.h"

namespace report {

class EPictureDisplaySettingsError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

// The calling thread's display settings as compact JSON text.
std::string DisplaySettingsToJSON();

// Reads a text DisplaySettingsToJSON gave and makes it the calling thread's display unit tables and the
// process's number format. Throws EPictureDisplaySettingsError, changing nothing, when the text does not
// read or its tables do not fit this program's quantity classes.
void InstallDisplaySettings(const std::string& aText);

}  // namespace report
