// The text of a number control and back: how the number edit shows a value (fixed decimals, then a blank
// and the unit) and how it reads what the user typed. A typed text is read as a number of the control's
// display unit, or refused with the reason: it is never guessed at. It may carry a unit its quantity
// knows ("8 kip", "35 kN", "200 mm"), which is converted to the display unit; lengths in inches or feet
// may be written as inch fractions ("7 1/2", "4-9/16\"") and as feet and inches ("1'-2\"").
// A number outside the control's limits is clamped, and the entry says so.
// Threads: any (reads the process-wide format settings and display units).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/logic/input_ids.h"
#include "gui/logic/input_values.h"

namespace gui {

// Why a typed text was not taken.
enum class TNumberRefusal : std::uint8_t {
  nrNone,
  nrEmpty,        // nothing but blanks
  nrNoNumber,     // no number the control reads ("abc", "2*4", "1/0")
  nrSeparator,    // a number written with the other decimal separator or with thousands separators
  nrUnknownUnit,  // a number with a unit the control's quantity does not know ("8 kN" for a length)
  nrNegative      // a negative number where the control refuses the sign (anchor spacings)
};

struct TTypedNumber {
  std::optional<double> FValue;  // in the display unit of the quantity; none when refused
  TNumberRefusal FRefusal = TNumberRefusal::nrNone;
  std::string FUnit;  // the unit text as typed, for nrUnknownUnit
};

// aText read as a number of aQuantity's display unit with the program's decimal separator. Blanks
// around the parts are free; "−" counts as minus, "″" as " and "′" as '. Units are compared without
// case and without the joints "·", "-", "*" and ".", so "kip-ft" and "kipf·ft" are one unit.
TTypedNumber ReadTypedNumber(std::string_view aText, TQuantityKind aQuantity);

// aValue inside aLimits; NaN becomes the minimum.
double ClampToLimits(double aValue, const TNumberLimits& aLimits);

// What leaving a number control makes of its text.
struct TNumberEntry {
  double FValue = 0;  // the number the control holds now: the old one when refused, else the clamped one
  TNumberRefusal FRefusal = TNumberRefusal::nrNone;
  bool FClamped = false;  // taken, but outside the limits: FValue is the limit
  double FTyped = 0;      // the number read, before clamping
  std::string FUnit;      // for nrUnknownUnit
};
TNumberEntry EnterNumber(std::string_view aText, TQuantityKind aQuantity, const TNumberLimits& aLimits,
                         double aOldValue);

// The message of an entry that was refused or clamped, in the current language (aTexts); empty for
// an entry taken as typed. aText is what was typed; numbers appear as the control shows them.
std::string EntryMessage(const TNumberEntry& aEntry, std::string_view aText, const TNumberFormat& aFormat,
                         const TNumberLimits& aLimits, const TTextOf& aTexts);

// "1000.0 mm": fixed decimals with the program's decimal separator, no thousands separator, a blank and
// the suffix when there is one.
std::string ShownText(double aValue, int aDecimals, std::string_view aSuffix);

// The language texts of the messages.
inline constexpr std::int32_t cTextNumberEmpty = 20012320;
inline constexpr std::int32_t cTextNumberNoNumber = 20012321;
inline constexpr std::int32_t cTextNumberSeparator = 20012322;
inline constexpr std::int32_t cTextNumberUnknownUnit = 20012323;
inline constexpr std::int32_t cTextNumberNegative = 20012324;
inline constexpr std::int32_t cTextNumberClamped = 20012325;

}  // namespace gui
