// Tests of an anchor arrangement (a full frame of rows and columns, and the standard grids up to 3 x 3)
// and the centre distance of a slotted hole, shared by both calculation libraries. Pure functions;
// lengths in the document unit (mm or in).
#pragma once

#include "catalogue/duebel_types.h"
#include "foundation/point.h"

namespace core {

class TCalcParameterDuebelPoint2DList;

class TAnchorCalcUtils {
 public:
  // aCountX and aCountY: the numbers of distinct x and y values (same-value rule). True when there is
  // at least one anchor and every row reaches from the smallest to the largest x and every column from
  // the smallest to the largest y (anchors there, by the same-value rule).
  static bool IsStandardizedConfiguration(const foundation::TPointList2D& aAnchorPoints, int& aCountX,
                                          int& aCountY);
  static bool IsStandardizedConfiguration(const TCalcParameterDuebelPoint2DList& aAnchorPoints, int& aCountX,
                                          int& aCountY);
  // Standardised with 1 to 3 distinct values in x and in y (the grids 1 x 1 up to 3 x 3).
  static bool IsStandardConfiguration(const foundation::TPointList2D& aAnchorPoints);
  static bool IsStandardConfiguration(const TCalcParameterDuebelPoint2DList& aAnchorPoints);
  // Distance between the two extreme positions of an anchor in its slot, in the unit of adnom and adf
  // (mm for usMetric, in for usImperial). adnom: nominal diameter, adf: hole diameter. sht2 is one and
  // sht3 two hole diameters, shtlarge 1.5 x adnom; shtshort steps by the nominal diameter in
  // millimetres (4 mm below 16 mm, 6 below 24, 8 below 27, else 10; a diameter equal to a step by the
  // same-value rule takes that step), so imperial values are compared and answered in inches.
  // 0 for an unknown type; NaN for a NaN diameter.
  static double DistanceSlottedHoleCenters(
      double adnom, double adf, catalogue::TSlottedHoleSizeType aType,
      catalogue::TUnitSystem aUnitSystem = catalogue::TUnitSystem::usMetric);
};

// Orders two coordinates with the same-value rule: 0 when equal within it, else -1 or 1.
class TAnchorPositionComparer {
 public:
  int Compare(double aLeft, double aRight) const;
};

}  // namespace core
