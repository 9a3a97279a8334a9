// What the member outline of a parameter document can be, and where its anchors can stand: the outline
// the converter writes (corners counter-clockwise, one edge from each corner to the next, an unbounded
// side as an infinite edge) and every polygon of that form, so that no edge proof of a design vanishes,
// doubles or splits without a word. Raises persistence::xPers::EDocumentContentError naming the key path,
// as calc_document_domain.h does. Any thread.
#pragma once

#include "catalogue/duebel_types.h"

namespace core {

class TCalcParameterMember;
class TCalcParameterDuebelPoint2DList;

// The outline: none and no edge (a member without edges, unbounded), or at least three corners, no two at one
// point (within 0.001 mm), one edge per corner, each running from its corner to the next so that the list
// runs round the outline once, no corner on the straight line through its neighbours (a side split in two),
// no side crossing or touching another but its neighbours at their shared corner, and the corners
// counter-clockwise. Lengths in those of aUnits.
void CheckMemberOutline(const TCalcParameterMember& aMember, catalogue::TUnitSystem aUnits);
// Every anchor inside aMember's outline or on it (within 0.001 mm), after CheckMemberOutline held it; the
// anchors outside are named.
void CheckAnchorsInMember(const TCalcParameterDuebelPoint2DList& aAnchors,
                          const TCalcParameterMember& aMember, catalogue::TUnitSystem aUnits);

}  // namespace core
