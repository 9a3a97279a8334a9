// Which loads an anchor position can take at all: the moment M_ux needs an arrangement that resists a
// twist about the plate normal, and a shear along y or z needs either a group that carries it or a load
// point on the line of the anchors that take it. The loads page hides the inputs of loads ruled out
// here, the picture leaves out their arrows, the report omits them and the project-wide check warns of
// them; all of them ask these functions.
// Coordinates are compared in millimetres, whatever units the profile and the anchors were entered in,
// within the tolerance max(1e-12 × the smaller magnitude, 1e-12). Angles in degrees, compared exactly.
// Pure functions: no side effects, any thread.
#pragma once

#include "core/app/checks/global_plausibility.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_types.h"

namespace core {

// False for the single anchor and the arrangements with slotted holes that let the plate turn
// (da1_0, da2_2, da4_2, da4_4, da6_2, da6_3, da6_4); true for every other.
bool IsMuxPossible(TAnchorArrangement aArrangement);
// Whether a shear along y (V_uy) reaches the anchors from the load point (the profile position).
bool IsVuyPossible(const TAnchorPosition& aPosition);
// Whether a shear along z (V_uz) reaches the anchors from the load point.
bool IsVuzPossible(const TAnchorPosition& aPosition);

// The shear ability of the project-wide check, answered by the two rules above.
class TLoadPositionRules : public IShearLoadAbility {
 public:
  bool IsVuyPossible(const TAnchorPosition& aPosition) const override;
  bool IsVuzPossible(const TAnchorPosition& aPosition) const override;
};

}  // namespace core
