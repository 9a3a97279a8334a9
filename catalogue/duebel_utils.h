// Conversion of anchor diameter designations ("M12", "12,5", "3/8", "1 1/4\"") to numbers.
// Pure function; never throws.
#pragma once

#include <string_view>

namespace catalogue {

class TDuebelUtils {
 public:
  // The number a designation names, in the designation's own unit (mm for metric, inches for
  // fractions): "M12" -> 12, "12,5" and "12.5" -> 12.5, "3/8" -> 0.375, "1 1/4" and "1-1/4" -> 1.25.
  // Without a fraction, only digits, "," and "." count, both separators read as a decimal mark.
  // A text that names no number ("", "1.2.3", "1/0") yields 0.
  static double DiameterToFloat(std::string_view aDiameter);
};

}  // namespace catalogue
