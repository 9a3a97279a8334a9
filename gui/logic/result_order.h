// The rules of the result list: each anchor result's utilisation and verdict, the order of the
// utilisation column, the colour of the verdict and the utilisation bar. Utilisations are percent;
// -1 stands for "no value" (the anchor failed: an infinite, undefined or refused utilisation) and -2
// for "not applicable" (the anchor has a plausibility error).
// Threads: any; pure functions.
#pragma once

#include <string>

#include "foundation/format_settings.h"

namespace gui {

inline constexpr double cUtilisationNoValue = -1.0;
inline constexpr double cUtilisationNotApplicable = -2.0;

inline constexpr int cTextAnchorVerified = 20000054;
inline constexpr int cTextAnchorOverloaded = 20000055;
inline constexpr int cTextAnchorNotApplicable = 20000603;

struct TResultVerdict {
  double FUtilisation = cUtilisationNoValue;
  int FVerdictTextId = cTextAnchorOverloaded;
  bool FShowsHef = true;  // false: the hef cell shows "-"
  friend bool operator==(const TResultVerdict&, const TResultVerdict&) = default;
};

// aMaxUtilisation: the result's largest utilisation in percent (may be infinite or NaN).
TResultVerdict ResultVerdict(bool aHasPlausibilityError, double aMaxUtilisation);

// A proof's utilisation cell: -1 for an infinite, undefined or exactly -1 value, else the value.
double CellUtilisation(double aEta);

// Ascending order of the utilisation column: negative when aLeft comes first. Usable anchors from the
// highest to the lowest utilisation, then the overloaded ones from the least to the most overloaded,
// then those without a value (-1), then the not applicable ones (-2). NaN counts as -1.
int CompareUtilisation(double aLeft, double aRight);

enum class TVerdictColour { vcGreen, vcRed };
// Green only for a usable anchor (0 to 100 percent).
TVerdictColour VerdictColour(double aUtilisation);

// How one utilisation cell is drawn.
struct TUtilisationBar {
  double FFill = 0.0;  // the share of the cell's width the bar covers, 0 to 1
  TVerdictColour FColour = TVerdictColour::vcGreen;
  std::string FText;
};
// -1 ("∞") is a full red bar: the anchor failed, and green would read as verified. -2 ("-") is an
// empty bar. A number shows with two decimals and " %", its bar red above 100 percent.
TUtilisationBar UtilisationBar(double aValue, const foundation::TFormatSettings& aSettings);

}  // namespace gui
