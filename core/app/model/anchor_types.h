// Enumerations of the anchor input model: slotted holes, the anchor arrangements of a group and the
// ACI 318 edition of a position. Their value names are written into the project file, so the order and
// spelling are fixed.
#pragma once

#include <cstdint>
#include <string_view>

#include "persistence/type_info.h"

namespace core {

// The slotted hole of an anchor, if any, and its direction.
DV_ENUM(TLangloch, "AnchorTypes", llNone, llHorizontal, llVertical)

// The layouts a group can take: daN_M is N anchors in the M-th arrangement of that count.
DV_ENUM(TAnchorArrangement, "AnchorTypes", da1_0, da2_0, da2_1, da2_2, da3_0, da3_1, da3_2, da4_0, da4_2,
        da4_4, da6_0, da6_2, da6_3, da6_4, da8_0)

DV_ENUM(TDesignMethodACI318Type, "AnchorTypes", dmACI318_None, dmACI318_08, dmACI318_11, dmACI318_14)

}  // namespace core
