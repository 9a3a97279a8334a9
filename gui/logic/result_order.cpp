/*
 * Judges, sorts and draws utilisations given in percent. NaN is folded into cUtilisationNoValue
 * before values are compared or drawn, and 0 to 100 inclusive is the one range shown green.
 */
#include "gui/logic/result_order.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_format.h"

namespace gui {

namespace {

bool Usable(double aValue) {
  return aValue >= 0.0 && aValue <= 100.0;
}
double Sanitised(double aValue) {
  return std::isnan(aValue) ? cUtilisationNoValue : aValue;
}
int Sign(double aDifference) {
  return aDifference < 0 ? -1 : (aDifference > 0 ? 1 : 0);
}

}  // namespace

TResultVerdict ResultVerdict(bool aHasPlausibilityError, double aMaxUtilisation) {
  // A plausibility error outranks the number, whatever it is.
  if (aHasPlausibilityError) return {cUtilisationNotApplicable, cTextAnchorNotApplicable, false};
  if (!std::isfinite(aMaxUtilisation) || aMaxUtilisation == cUtilisationNoValue) {
    return {cUtilisationNoValue, cTextAnchorOverloaded, true};
  }
  return {aMaxUtilisation, aMaxUtilisation > 100.0 ? cTextAnchorOverloaded : cTextAnchorVerified, true};
}

double CellUtilisation(double aEta) {
  return !std::isfinite(aEta) || aEta == cUtilisationNoValue ? cUtilisationNoValue : aEta;
}

int CompareUtilisation(double aLeft, double aRight) {
  const double a = Sanitised(aLeft);
  const double b = Sanitised(aRight);
  // Higher first within the range: 80 against 60 gives Sign(-20) = -1.
  if (Usable(a) && Usable(b)) return Sign(b - a);
  // Outside the range the smaller magnitude leads, so 120 precedes 150; two infinities differ by
  // NaN, which Sign turns into a tie.
  if ((a < 0 && b < 0) || (a > 100 && b > 100)) return Sign(std::fabs(a) - std::fabs(b));
  if (Usable(a)) return -1;
  if (Usable(b)) return 1;
  // One is overloaded, the other has no value or is not applicable: the overloaded one first.
  return a > 100 ? -1 : 1;
}

TVerdictColour VerdictColour(double aUtilisation) {
  return Usable(Sanitised(aUtilisation)) ? TVerdictColour::vcGreen : TVerdictColour::vcRed;
}

TUtilisationBar UtilisationBar(double aValue, const foundation::TFormatSettings& aSettings) {
  const double value = Sanitised(aValue);
  // Both markers must be caught before the clamp, which would draw them as ordinary numbers.
  if (value == cUtilisationNotApplicable) return {0.0, TVerdictColour::vcRed, "-"};
  if (value == cUtilisationNoValue || std::isinf(value)) return {1.0, TVerdictColour::vcRed, "\u221E"};
  // The bar stops at full while the text keeps the real number: 150 fills 1.0 and reads 150 with
  // two decimals.
  const double fill = std::clamp(value, 0.0, 100.0) / 100.0;
  return {fill, VerdictColour(value), foundation::FormatFixed(value, 2, aSettings) + " %"};
}

}  // namespace gui
