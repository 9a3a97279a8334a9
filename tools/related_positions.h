// A position made into the related one of a relation: mirrored, turned, loads scaled, an edge moved,
// the member thickened, the concrete improved, a small shear added, the units changed. Any thread.
#pragma once

#include <string>

#include "tools/design_properties.h"
#include "tools/position_generator.h"
#include "tools/property_project_text.h"

namespace tools::property_check {

// How moments turn with the group: the program's M_uy pulls the anchors at +z (its sense about +y with x
// out of the member), so the moments are a right-handed pair in (y, z) as the shears are.
void TurnVector(double& aY, double& aZ);

// What the relation carries besides the two designs.
struct TPairInfo {
  double Factor = 1;   // k of loads × k
  int MovedEdge = -1;  // the edge an edge-farther pair moved
};

// Makes aSecond (a copy of aFirst) the related position of aRelation; for loads × k aFirst becomes the
// tension-only position first and aInfo.Factor receives k, for an edge moved farther aFirst gets the edge
// far away first (beyond the influence areas of an embedment depth of aHefMm). False when the relation
// does not apply to the position (no edge to move, the strongest concrete already, no shear, a layout
// that is not point-symmetric, ...).
bool Relate(TRelation aRelation, TDocument& aFirst, TDocument& aSecond, TRandom& aRandom, double aHefMm,
            TPairInfo& aInfo);

}  // namespace tools::property_check
