/*
 * Computes where the anchors of a group lie around its reference point. LayoutOffsets picks a
 * generator by family, and the generator picks one of four literal tables by quarter turn, so
 * these layouts need no trigonometry. WholeAngle followed by QuarterTurns turns an angle into the
 * table number; where there is none, TurnClockwise can turn finished offsets by that angle. The
 * order of the list matters: an index names the same anchor at each turn.
 */
#include "core/app/model/anchor_group_layout.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "core/calc/core_error.h"

namespace core {

namespace {

using TOffsets = std::vector<TAnchorOffset>;

// Each family's four quarter turns as data: the 0 turn, then each further turn is the previous layout
// turned clockwise (y, z) -> (z, -y), with the spacings renamed as the turned group measures them.
TOffsets TwoInARow(int aTurns, const TAnchorSpacings& s) {
  const double a = s.Sy1 / 2, b = s.Sz1 / 2;
  switch (aTurns) {
    case 0:
      return {{-a, 0}, {a, 0}};
    case 1:
      return {{0, b}, {0, -b}};
    case 2:
      return {{a, 0}, {-a, 0}};
    default:
      return {{0, -b}, {0, b}};
  }
}

// The middle anchor is the reference point, so the two gaps may differ. Sy1 is the left gap and
// Sz1 the upper one at each turn. With Sy1 = 100 and Sy2 = 150 the anchors are at -100, 0, 150;
// after a half turn the group measures Sy1 = 150 and Sy2 = 100, and case 2 gives 100, 0, -150.
TOffsets ThreeInARow(int aTurns, const TAnchorSpacings& s) {
  switch (aTurns) {
    case 0:
      return {{-s.Sy1, 0}, {0, 0}, {s.Sy2, 0}};
    case 1:
      return {{0, s.Sz1}, {0, 0}, {0, -s.Sz2}};
    case 2:
      return {{s.Sy2, 0}, {0, 0}, {-s.Sy1, 0}};
    default:
      return {{0, -s.Sz2}, {0, 0}, {0, s.Sz1}};
  }
}

TOffsets Rectangle2x2(int aTurns, const TAnchorSpacings& s) {
  const double a = s.Sy1 / 2, b = s.Sz1 / 2;
  switch (aTurns) {
    case 0:
      return {{-a, b}, {a, b}, {-a, -b}, {a, -b}};
    case 1:
      return {{a, b}, {a, -b}, {-a, b}, {-a, -b}};
    case 2:
      return {{a, -b}, {-a, -b}, {a, b}, {-a, b}};
    default:
      return {{-a, -b}, {-a, b}, {a, -b}, {a, b}};
  }
}

// The reference point is midway between the two rows of three but level with the middle anchors,
// hence one halved spacing and two whole ones.
TOffsets Rectangle3x2(int aTurns, const TAnchorSpacings& s) {
  const double a = s.Sy1 / 2, b = s.Sz1 / 2;
  switch (aTurns) {
    case 0:
      return {{-s.Sy1, b}, {0, b}, {s.Sy2, b}, {-s.Sy1, -b}, {0, -b}, {s.Sy2, -b}};
    case 1:
      return {{a, s.Sz1}, {a, 0}, {a, -s.Sz2}, {-a, s.Sz1}, {-a, 0}, {-a, -s.Sz2}};
    case 2:
      return {{s.Sy2, -b}, {0, -b}, {-s.Sy1, -b}, {s.Sy2, b}, {0, b}, {-s.Sy1, b}};
    default:
      return {{-a, -s.Sz2}, {-a, 0}, {-a, s.Sz1}, {a, -s.Sz2}, {a, 0}, {a, s.Sz1}};
  }
}

// The four sides are already named as measured after the turn, so the cases differ only in the
// order of the anchors.
TOffsets GridWithoutCentre(int aTurns, const TAnchorSpacings& s) {
  const double l = -s.Sy1, r = s.Sy2, t = s.Sz1, u = -s.Sz2;  // left, right, top, under
  switch (aTurns) {
    case 0:
      return {{l, t}, {0, t}, {r, t}, {l, 0}, {r, 0}, {l, u}, {0, u}, {r, u}};
    case 1:
      return {{r, t}, {r, 0}, {r, u}, {0, t}, {0, u}, {l, t}, {l, 0}, {l, u}};
    case 2:
      return {{r, u}, {0, u}, {l, u}, {r, 0}, {l, 0}, {r, t}, {0, t}, {l, t}};
    default:
      return {{l, u}, {l, 0}, {l, t}, {0, u}, {0, t}, {r, u}, {r, 0}, {r, t}};
  }
}

}  // namespace

double WholeAngle(double aDegrees) {
  if (!std::isfinite(aDegrees)) return aDegrees;
  const double below = std::floor(aDegrees);
  const double fraction = aDegrees - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1;
  // A tie goes to the even neighbour: 3.5 gives 4, and -1.5 has the floor -2 and stays there.
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}

std::optional<int> QuarterTurns(double aWholeAngle) {
  // The negated comparison also rejects NaN.
  if (!(std::fabs(aWholeAngle) <= 270.0) || std::fmod(aWholeAngle, 90.0) != 0.0) return std::nullopt;
  // Within -270 to 270 the quotient is an exact small whole number.
  const int quarters = static_cast<int>(aWholeAngle / 90.0);
  // Adding 4 keeps the remainder from being negative: -90 gives (-1 + 4) % 4 = 3.
  return (quarters + 4) % 4;
}

std::vector<TAnchorOffset> LayoutOffsets(TAnchorFamily aFamily, int aQuarterTurns,
                                         const TAnchorSpacings& aSpacings) {
  if (aQuarterTurns < 0 || aQuarterTurns > 3) throw ECoreError("LayoutOffsets: quarter turns outside 0..3");
  switch (aFamily) {
    case TAnchorFamily::afSingle:
      return {{0, 0}};
    case TAnchorFamily::afTwo:
      return TwoInARow(aQuarterTurns, aSpacings);
    case TAnchorFamily::afThree:
      return ThreeInARow(aQuarterTurns, aSpacings);
    case TAnchorFamily::afFour:
      return Rectangle2x2(aQuarterTurns, aSpacings);
    case TAnchorFamily::afSix:
      return Rectangle3x2(aQuarterTurns, aSpacings);
    case TAnchorFamily::afEight:
      return GridWithoutCentre(aQuarterTurns, aSpacings);
  }
  return {};
}

TAnchorOffset TurnClockwise(const TAnchorOffset& aOffset, double aDegrees) {
  // The formula below turns counter-clockwise, hence the minus sign: (10, 0) by 90 degrees gives
  // (0, -10), apart from rounding.
  const double theta = -aDegrees * std::numbers::pi / 180.0;
  const double c = std::cos(theta), s = std::sin(theta);
  return {aOffset.dY * c - aOffset.dZ * s, aOffset.dY * s + aOffset.dZ * c};
}

}  // namespace core
