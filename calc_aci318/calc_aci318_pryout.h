// The shear a pry-out proof takes, its eccentricity and its group: one rule for a group of anchors
// whose cones overlap and for each anchor alone, so that a one-anchor group and that anchor's own proof
// are the same proof and a neighbour's first lbf of shear moves the result by about what it adds.
//
// Pry-out breaks the concrete behind each anchor that bears: an anchor pries with the shear it carries,
// whichever way that shear points, as an anchor in tension pulls with its tension. The group is formed
// of the anchors that carry shear (318-14 17.5.3.1b builds the pry-out from N_cbg, and 17.4.2.4 forms
// that group of the anchors that act; 318-08/11 D.6.3.1, D.5.2.4): an anchor that carries none pushes
// no concrete out, and its cone joins no group. So that a first lbf does not add a whole cone at a
// stroke, an anchor whose shear lies below cJoiningShare of the mean shear of the loaded anchors joins
// the groups its cone overlaps with its cone by its share (PryoutGroupArea), and links no groups of its
// own: the area is never above that of the loaded anchors' group.
// The group's demand and e'_N of ψ_ec,N are read two ways and the larger utilisation governs: the sum
// of the anchors' shears (opposite shares never netted) at the point where they resolve by magnitude,
// and the resultant of the shears, which is the load itself, on its line of action (under torsion,
// where the resultant vanishes, the first reading is the only one). Each axis on its own, the factors
// multiplied (17.4.2.4, D.5.2.4). An anchor alone is a group of one: its shear, its own cone, no
// eccentricity.
// Forces in the calculator's unit (kN or lbf), lengths in mm or in. Nothing here throws or keeps state.
#pragma once

#include <functional>
#include <memory>
#include <vector>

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

// The pry-out shear of aSet (a group or one anchor alone) read by magnitude: every anchor of it counts,
// with its shear |V|, at the |V|-weighted point.
// aWeights (observed, may be null): the weight of each anchor's cone in the centroid, as a pry-out group
// gives them; null: every anchor counts whole.
TPryoutShear PryoutShearOf(const core::TSchnittkraefte& aSet, const std::vector<double>* aWeights = nullptr);

// The pry-out shear of aSet read as the resultant of its anchors' shears on its line of action: V_ua the
// resultant's magnitude, e'_N the line's distance from the centroid, |M| / |R| (rotation alike in every
// direction), at most the group's largest spacing, as one axis factor: Resultant lies that far from the
// centroid across the resultant's larger component. The centroid, with no eccentricity, where the
// resultant vanishes.
TPryoutShear PryoutLineOfActionShearOf(const core::TSchnittkraefte& aSet,
                                       const std::vector<double>* aWeights = nullptr);

// The two readings of aSet's pry-out shear, by magnitude and on the line of action, about the centroid of
// the group's anchors (aWeights: weighted by their cones).
std::vector<TPryoutShear> PryoutReadings(const core::TSchnittkraefte& aSet,
                                         const std::vector<double>* aWeights);

// Of the readings of aSet, the one with the larger V_ua / ψ_ec at the reference aReference (3 h_ef): the
// one of the larger utilisation where nothing else of the strength depends on the reading.
TPryoutShear GoverningPryoutShear(const core::TSchnittkraefte& aSet, double aReference,
                                  const std::vector<double>* aWeights = nullptr);

// A share below this fraction of the mean shear of the loaded anchors joins a pry-out group with its cone
// at the weight (share / (cJoiningShare × mean))²: a first lbf adds no area at once, so the capacity
// moves by about what the share adds to the demand, never ahead of it. From a quarter of the mean on,
// the anchor is one of the group as ACI forms it.
inline constexpr double cJoiningShare = 0.25;

// One pry-out group: the anchors that carry shear within overlapping cones.
struct TPryoutGroup {
  std::unique_ptr<core::TSchnittkraefte> Anchors;  // copies, with their forces
  std::vector<double> Weights;                     // of each anchor's cone, in (0, 1]; 1 for a full share
};

// The pry-out groups of aSet for cones of side aSide (3 h_ef). aByShares: the anchors with a shear of at
// least cJoiningShare of the mean one grouped by overlapping squares (in the order of aSet, depth first),
// each joined by every anchor with a smaller shear whose square overlaps one of its squares, at the
// weight (share / (cJoiningShare × mean))². Otherwise the groups as the code forms them: every anchor
// that carries shear, chained by overlapping squares, each cone whole. Anchors without shear (above
// cNoLoadForce) belong to no group.
std::vector<TPryoutGroup> PryoutGroups(const core::TSchnittkraefte& aSet, double aSide, bool aByShares);

// The groups by shares and the groups as the code forms them, in that order: the governing proof of the
// two is the larger, so that a first lbf moves the proof by about what it adds wherever the code's own
// group allows, and the strength is never above the code's.
std::vector<TPryoutGroup> EveryPryoutGroup(const core::TSchnittkraefte& aSet, double aSide);

// The breakout area of aGroup by aArea (the projected area of a set of anchors): that of its full members,
// and for each joining anchor its weight times what its cone adds to them; never more than the area of
// all its anchors.
double PryoutGroupArea(const TPryoutGroup& aGroup,
                       const std::function<double(const core::TSchnittkraefte&)>& aArea);

// ψ_ec,N (or ψ_ec,Na) of that shear: 1/(1 + 2 e_x / r) · 1/(1 + 2 e_y / r), each at most 1, r = 3 h_ef
// (or s_Na). 1 for r not positive.
double PryoutPsiEc(const TPryoutShear& aShear, double aReference);

// Records in aProof the anchors of aSet with their positions and shears, and e'_N of aShear.
void RecordPryoutAnchors(TCustomPryoutFailure_ACI318& aProof, const core::TSchnittkraefte& aSet,
                         const TPryoutShear& aShear);

// A set holding a copy of aAnchor alone (with its tension data), the set of the anchor's own proof.
std::unique_ptr<core::TSchnittkraefte> PryoutAnchorAlone(const core::TSchnittkraft& aAnchor);

}  // namespace calc_aci318
