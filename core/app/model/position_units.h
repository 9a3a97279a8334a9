// A change of unit system carried through a whole position: every stored length, force, moment and
// temperature of the position takes the display unit of its quantity, keeping its size, so that no
// position holds values of two unit systems after the switch.
// Interface thread only (reads the process-wide display units).
#pragma once

#include "catalogue/duebel_types.h"
#include "core/app/model/anchor_position.h"

namespace core {

// Stores the unit system (TAnchorPosition::SetUnitSystem, which also sets the display units), then
// converts every quantity of the position into its new display unit. No change callback runs: the
// anchors are not rebuilt, only re-expressed.
void SwitchUnitSystem(TAnchorPosition& aPosition, catalogue::TUnitSystem aUnitSystem,
                      bool aSetDiameterUnitSystem);

// Every quantity of the position into the display unit of its quantity class, silently.
void ConvertToDisplayUnits(TAnchorPosition& aPosition);

}  // namespace core
