// The shear a pry-out proof takes and its eccentricity: one rule for a group of anchors whose cones
// overlap and for each anchor alone, so that a one-anchor group and that anchor's own proof are the same
// proof and a neighbour's first lbf of shear moves the result by about what it adds.
//
// Pry-out breaks the concrete behind each anchor that bears: an anchor pries with the shear it carries,
// whichever way that shear points, as an anchor in tension pulls with its tension. A group is every
// anchor that resists shear within overlapping cones (318-14 17.5.3.1b, 318-08/11 D.6.3.1 take the
// group's breakout area, whatever share each anchor carries), so an anchor's first lbf never changes a
// group's cones. The group's shear is the sum of its anchors' shears (opposite shares are never netted),
// and the eccentricity e'_N of ψ_ec,N is the distance, along x and along y, between the point where
// those shears resolve (each anchor's shear at its position) and the centroid of the group's anchors
// (17.4.2.4, D.5.2.4: each axis on its own, the factors multiplied). That point never leaves the
// anchors' hull, so no bound is needed, and no angle of the load enters it. An anchor alone is a group
// of one: its shear, its own cone, no eccentricity.
// Forces in the calculator's unit (kN or lbf), lengths in mm or in. Nothing here throws or keeps state.
#pragma once

#include <memory>

#include "calc_aci318/proofs/pryout_proofs.h"
#include "core/calc/schnittkraft.h"
#include "foundation/point.h"

namespace calc_aci318 {

struct TPryoutShear {
  double V_ua = 0;                 // Σ of the anchors' shears V (force)
  foundation::TPoint2D Centroid;   // mean position of the set's anchors (length)
  foundation::TPoint2D Resultant;  // Σ V·position / Σ V (length); the centroid without shear
  double e_x = 0;                  // |Resultant.x − Centroid.x| (length)
  double e_y = 0;                  // |Resultant.y − Centroid.y| (length)
};

// The pry-out shear of aSet (a group or one anchor alone): every anchor of it counts, with its shear.
TPryoutShear PryoutShearOf(const core::TSchnittkraefte& aSet);

// ψ_ec,N (or ψ_ec,Na) of that shear: 1/(1 + 2 e_x / r) · 1/(1 + 2 e_y / r), each at most 1, r = 3 h_ef
// (or s_Na). 1 for r not positive.
double PryoutPsiEc(const TPryoutShear& aShear, double aReference);

// Records in aProof the anchors of aSet with their positions and shears, and e'_N of aShear.
void RecordPryoutAnchors(TCustomPryoutFailure_ACI318& aProof, const core::TSchnittkraefte& aSet,
                         const TPryoutShear& aShear);

// A set holding a copy of aAnchor alone (with its tension data), the set of the anchor's own proof.
std::unique_ptr<core::TSchnittkraefte> PryoutAnchorAlone(const core::TSchnittkraft& aAnchor);

}  // namespace calc_aci318
