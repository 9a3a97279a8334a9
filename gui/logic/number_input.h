// The text of a number control and back: how the number edit shows a value (fixed decimals, then a blank
// and the unit) and how it reads what the user typed (the number before any unit, 0 for a text that is
// no number, clamped to the limits). No message is ever shown for a number out of range.
// Threads: any (reads the process-wide format settings).
#pragma once

#include <string>
#include <string_view>

#include "gui/logic/input_ids.h"

namespace gui {

// The number of aText read with the program's format settings: blanks around it and a trailing unit
// suffix (letters, °, ·, ², / after the digits) are ignored; anything else that is no number gives 0.
double ShownTextToNumber(std::string_view aText);
// aValue inside aLimits; NaN becomes the minimum.
double ClampToLimits(double aValue, const TNumberLimits& aLimits);
// "1000.0 mm": fixed decimals with the program's decimal separator, no thousands separator, a blank and
// the suffix when there is one.
std::string ShownText(double aValue, int aDecimals, std::string_view aSuffix);

}  // namespace gui
