// Which check raised a plausibility entry: TDuebelPlausibilityType, written into the calculation
// documents by value name ("ptAnchorCmin"). It belongs to the catalogue's shared vocabulary and is
// declared there (catalogue/duebel_types.h); this header names it for the plausibility lists.
#pragma once

#include "catalogue/duebel_types.h"

namespace catalogue {

// The resulting-forces library reports its three problems by these ordinals; they must not move.
static_assert(Ordinal(TDuebelPlausibilityType::ptAnchorKerndurchmesser) == 32);
static_assert(Ordinal(TDuebelPlausibilityType::ptCalcSchnittkraftZug) == 33);
static_assert(Ordinal(TDuebelPlausibilityType::ptCalcSchnittkraftQuer) == 34);
static_assert(cEnumCount<TDuebelPlausibilityType> == 121);

}  // namespace catalogue
