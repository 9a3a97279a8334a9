// Which anchors carry which shear: a slotted hole lets its anchor slide along the slot, so that anchor
// carries no shear in the slot's direction although it may carry the other component. The concrete
// shear proofs (edge breakout, pry-out) are then formed per component from the anchors that carry it.
// Forces in the calculator's units (kN or lbf); one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/calc/calc_parameter.h"
#include "core/calc/schnittkraft.h"
#include "foundation/point.h"

namespace calc_aci318 {

// The views of aSet by the shear its anchors carry, or none when every anchor under shear (|V| above
// aTolerance) carries both components it is given, or lies in no slot that releases one (the set is
// then proved as it stands). An anchor of aSet is released in a direction when its hole (aAnchors, by
// its number) is slotted along it, it carries none of that component and another anchor of aSet does.
// Otherwise, in this order and each only when some anchor of it is under shear and it differs from the
// views before it:
//  - the shear of the anchors released in no direction, both components as they are;
//  - the component Vy alone, of every anchor;
//  - the component Vz alone, of every anchor.
// Each view is a copy of the whole set (every anchor kept, the shares it does not hold set to zero; the
// released anchors lose their slot flags, the release being modelled by the views). With aEdgeNormal
// (the outward unit normal of an edge set's edge) the views' VsenkRand and VparRand are made again from
// the remaining shares; an edge set whose edge shares are not the anchors' shears alone (the near-edge
// torsion sets) must not be passed.
std::vector<std::unique_ptr<core::TSchnittkraefte>> ShearCarrierViews(
    const core::TSchnittkraefte& aSet, const core::TCalcParameterDuebelPoint2DList& aAnchors,
    const std::optional<foundation::TPoint2D>& aEdgeNormal, double aTolerance);

// The outward unit normal of edge aEdgeIndex of the member (outline counter-clockwise); none for an
// edge the member does not have or of zero length.
std::optional<foundation::TPoint2D> EdgeOutwardNormal(const core::TCalcParameterMember& aMember,
                                                      std::int32_t aEdgeIndex);

}  // namespace calc_aci318
