// Which anchors carry which shear, and the views of a force set the concrete shear proofs are formed
// from. A slotted hole lets its anchor slide along the slot, so that anchor carries no shear in the
// slot's direction, but it carries the other component like any other anchor. The group pry-out is
// formed from the set as it stands and, where slots release some anchor, per component from the
// anchors that carry it; the edge breakout from every share each anchor carries towards and along the
// edge, its slot releasing it only from the shear towards the edge.
// Forces in the calculator's units (kN or lbf); one thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "core/calc/calc_parameter.h"
#include "core/calc/schnittkraft.h"

namespace calc_aci318 {

// The views of the default set aSet for the group pry-out, or none when no anchor under shear (|V|
// above aTolerance) is released by its slot (the set is then proved as it stands). An anchor of aSet is
// released in a direction when its hole (aAnchors, by its number) is slotted along it, it carries none
// of that component and another anchor of aSet does. Otherwise, in this order and each only when some
// anchor of it is under shear and it differs from the views before it:
//  - the set as it stands: every anchor under shear with every share it carries;
//  - the component Vy alone, of every anchor;
//  - the component Vz alone, of every anchor.
// The per-component views add the proof of each component over the cones of the anchors that carry it
// alone; they never take the place of the whole group under its whole shear. Each view is a copy of the
// whole set, the shares it does not hold set to zero.
std::vector<std::unique_ptr<core::TSchnittkraefte>> ShearCarrierViews(
    const core::TSchnittkraefte& aSet, const core::TCalcParameterDuebelPoint2DList& aAnchors,
    double aTolerance);

// The views of one edge set (VsenkRand, VparRand, AbstandRand and the slot flags as the forces library
// writes them) whose edge proofs together check every share an anchor carries towards or along the edge,
// or none when the set is to be proved as it stands. Two rules make them, applied one after the other
// to the views the one before made:
//  - Slots towards the edge: where sheared anchors in holes slotted towards the edge
//    (IsSlottedHoleVertical) stand nearer the edge than every other sheared anchor or in the first row
//    of those (within aDistanceTolerance), their slot lets them slide towards the edge, so the shear
//    towards it is checked
//    without them (they hold no shear in that view) from the first row that takes it, and every share
//    along the edge, theirs included, is checked from the front row with the shares towards the edge
//    set to zero.
//  - Slots along the edge: where sheared anchors in holes slotted along the edge (IsSlottedHoleParallel)
//    take no share along it while other anchors do, every share towards and along the edge is checked
//    with every anchor (for the shear towards the edge such an anchor is one like any other), the shear
//    along the edge on its own without their cones (every share towards the edge set to zero), and every
//    share towards the edge with the shares along it set to zero. The proof thus moves with the shares
//    along the edge from none on: no share towards the edge meets a smaller cone at a stroke.
// The edge proofs themselves take each sign of the shares along the edge on its own
// (EachSignAlongTheEdge, calc_aci318_edge.h).
// A share counts as none up to max(aTolerance, 1e-6 of the largest anchor shear); an anchor whose shear
// lies above aTolerance but below that holds none in every view (round-off of the forces' sums, which
// would otherwise lend its cone in one unit system and not in the other). Each view is a copy of
// the whole set, in its order, with its kind. The near-edge torsion sets must not be passed.
std::vector<std::unique_ptr<core::TSchnittkraefte>> EdgeShareViews(const core::TSchnittkraefte& aEdgeSet,
                                                                   double aTolerance,
                                                                   double aDistanceTolerance);

}  // namespace calc_aci318
