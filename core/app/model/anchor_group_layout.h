// The standard anchor layouts of a group as offsets from the group's reference point, and the turn that
// rotates them. Pure geometry without state: the offsets come out in whichever length unit the spacings
// go in. Frame: y horizontal (positive to the right), z vertical (positive upwards); a positive angle
// turns clockwise. Any thread.
#pragma once

#include <optional>
#include <vector>

namespace core {

// The layout families; each anchor arrangement belongs to one of them.
enum class TAnchorFamily { afSingle, afTwo, afThree, afFour, afSix, afEight };

// The four axis spacings of a group, all in one length unit.
struct TAnchorSpacings {
  double Sy1 = 0.0;
  double Sy2 = 0.0;
  double Sz1 = 0.0;
  double Sz2 = 0.0;
};

// One anchor's place relative to the reference point, in the unit of the spacings.
struct TAnchorOffset {
  double dY = 0.0;
  double dZ = 0.0;
};

// An angle in degrees taken to the nearest whole degree, halves to the even neighbour (so 2.5 gives 2
// and -0.5 gives 0), whatever the floating-point rounding mode. NaN and infinities come back as they are.
double WholeAngle(double aDegrees);

// The clockwise quarter turns a whole angle stands for: 0 for 0, 1 for 90 and -270, 2 for 180 and
// -180, 3 for 270 and -90. Empty for every other angle (also 360 and beyond): the generators have no
// layout for it.
std::optional<int> QuarterTurns(double aWholeAngle);

// The anchors of a family turned by aQuarterTurns (0 to 3) clockwise quarter turns, in generation order.
// The spacings are read as the group reports them at that angle: a layout turned by a quarter turn
// measures its former horizontal spacings vertically. The single anchor is (0, 0) at any turn.
// Throws ECoreError for aQuarterTurns outside 0 to 3.
std::vector<TAnchorOffset> LayoutOffsets(TAnchorFamily aFamily, int aQuarterTurns,
                                         const TAnchorSpacings& aSpacings);

// aOffset turned clockwise by aDegrees about the origin.
TAnchorOffset TurnClockwise(const TAnchorOffset& aOffset, double aDegrees);

}  // namespace core
