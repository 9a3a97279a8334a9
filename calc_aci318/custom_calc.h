// The calculator roots of the ACI 318 library: TCustomCalc with the grouping of anchors whose breakout
// squares overlap, centroids, spacing and edge grouping, and TCustomCalcBeton with the projected
// breakout areas. Everything here is plane geometry over the anchor forces of one load case.
//
// Units: every length, coordinate and area is in the unit of the parameters (mm, mm² for usMetric;
// in, in² for usImperial); forces as the result document holds them (kN or lbf).
// Anchor sets: a TSchnittkraefte always owns its anchors, so the sets and groups built here hold
// copies (Assign) of the anchors they are built from; a caller that needs the original finds it by
// DuebelIndex. Observed pointers (proof lists, parameters) belong to the library entry.
// Errors: the overlap test and the clipping of areas by an oblique member raise EACI318CalcError with
// "Clipper: Invalid Paths" or "Clipper: Invalid Operation"; an oblique member whose edges do not close
// one loop raises it with "The member outline is no closed polygon"; a member edge naming a missing
// outline point raises core::ECalcParameterError.
// Threads: one calculator per call; PathScale is module-wide, so calls are serialised by the caller.
#pragma once

#include <cstdint>
#include <vector>

#include "core/calc/calc_parameter.h"
#include "core/calc/custom_calc_nachweise.h"
#include "core/calc/schnittkraft.h"
#include "foundation/dovetta_error.h"
#include "foundation/point.h"

namespace core {
class TDuebelResult;
}

namespace calc_aci318 {

// An error of the calculation itself (bad geometry reaching the clipper, a document of the wrong class).
class EACI318CalcError : public foundation::EDovettaError {
 public:
  using EDovettaError::EDovettaError;
};

// Integer scale of the clipper paths: 10 between calls, 1000 while two squares are intersected.
extern std::int64_t PathScale;

// True when the squares of side a about the two points overlap in an area (touching along an edge or
// at a corner is no overlap). Both squares go through the clipper at PathScale 1000, which is
// restored also when the clipper fails.
bool BreakoutSquaresOverlap(const foundation::TPoint2D& aFirst, const foundation::TPoint2D& aSecond,
                            double a);

// A force of an anchor at or below this (in the result document's unit, kN or lbf) counts as no load:
// the anchor is left out of the proofs of that load (round-off of a force that sums to zero).
inline constexpr double cNoLoadForce = 0.000001;

// The smallest force the plate solution resolves: 0.001 kN, or its equal in lbf (0.2248 lbf). A force
// below it is what the solver leaves of none (5e-5 kN on an anchor on the neutral axis that carries
// 0 lbf in inches), so it counts as none for every group and every proof, in either unit system.
double ForceResolution(catalogue::TUnitSystem aUnitSystem);

// Sets every force of aAnchor below aResolution to zero: its tension, its shear as a whole or each of
// its components, and its shares towards and along the edge.
void ClearForcesBelow(core::TSchnittkraft& aAnchor, double aResolution);

// The tolerance within which two edge distances are one row: 0.1 mm in both unit systems (in inches for
// usImperial).
double EdgeDistanceTolerance(catalogue::TUnitSystem aUnitSystem);
// The rows of aSet by edge distance (AbstandRand): its distinct distances within aTolerance, ascending,
// each the distance of the first anchor of its row in list order. Empty for an empty set.
std::vector<double> EdgeRows(const core::TSchnittkraefte& aSet, double aTolerance);

// Largest / smallest x or y of a point array; 0 for an empty array.
double GetMaxX(const foundation::TPointList2D& aPoints);
double GetMaxY(const foundation::TPointList2D& aPoints);
double GetMinX(const foundation::TPointList2D& aPoints);
double GetMinY(const foundation::TPointList2D& aPoints);

// The breakout cone of one anchor along one edge (lengths along the edge from its first point).
class TAusbruchKegel {
 public:
  double FLinks = 0;      // AbstandP1 − 1.5·c
  double FRechts = 0;     // AbstandP1 + 1.5·c
  double FCutLinks = 0;   // after cutting by the edge's left end and the left neighbour
  double FCutRechts = 0;  // after cutting by the edge's right end and the right neighbour
  double FC1 = 0;         // edge distance c; 0 when the cone lies inside its left neighbour
};

// The root of every calculator.
class TCustomCalc {
 public:
  TCustomCalc() = default;
  TCustomCalc(const TCustomCalc&) = delete;
  TCustomCalc& operator=(const TCustomCalc&) = delete;
  virtual ~TCustomCalc() = default;

  double FEinschraubtiefe = 0;  // h_ef in use, length
  bool FHasError = false;
  core::TNachweisList* FCurNachweisList = nullptr;             // observed: the combination's proofs
  core::TNachweisList* FCurrentBetonkantenList = nullptr;      // observed: its edge proofs
  const core::TCustomCalcParameter* FCalcParameter = nullptr;  // observed: the call's parameters

  // Chained groups of anchors whose |Δx| and |Δy| lie within the limits (no centroid data copied).
  virtual void GroupByDistances(const core::TSchnittkraefte& aSet, core::TSchnittkraftList& aGroups,
                                double aLimitX, double aLimitY) const;
  // The edge group of the sheared anchors of one edge (aEdgeAnchors.SKType names the edge), appended:
  // every anchor within EdgeDistanceTolerance of the smallest edge distance; nothing for no anchor.
  virtual void GroupEdgeAnchors(const core::TSchnittkraefte& aEdgeAnchors,
                                core::TSchnittkraftList& aEdgeGroups) const;
  // Stores the parameters; true unless FHasError.
  virtual bool Calc(const core::TCustomCalcParameter& aParameter, core::TDuebelResult& aResult);

  // Appends to aGroups one group per connected set of overlapping squares of side a (a = 0: one group
  // per anchor), each with the set's compression, concrete force, neutral line and tension centroid.
  void BuildConeGroups(const core::TSchnittkraefte& aSet, core::TSchnittkraftList& aGroups, double a) const;
  // Lever arm e of the steel shear with lever arm for the anchor diameter d (length; +infinity for a
  // non-bearing intermediate layer).
  double GetLeverArmLength(double d) const;
  // Σ N·x / N_g, Σ N·y / N_g over the anchors in tension; (0, 0) when |N_g| ≤ 1e-8.
  foundation::TPoint2D GetTensionResultantPoint(const core::TSchnittkraefte& aSet) const;
  // Mean position of the anchors in tension; (0, 0) when none.
  foundation::TPoint2D GetTensionedAnchorsCentroid(const core::TSchnittkraefte& aSet) const;
  // Spacing s of the reduced edge distance c_a1' of a narrow member (limit c_a1); a four-anchor
  // rectangle in a member with three finite edges takes its side across the open direction.
  double GetMaxSpacing(const core::TSchnittkraefte& aGroup, double aLimit) const;
  // The largest spacing between anchors of the group, the s of h_ef' (limit 3·h_ef): the longer side of
  // a four-anchor rectangle in any member, otherwise the longest hull edge shorter than the limit (0
  // when none is). Length.
  double GetLargestSpacing(const core::TSchnittkraefte& aGroup, double aLimit) const;
  // Moves onto aGroup (the front row) the shares of the anchors of the edge behind it where R17.5.2.1
  // puts the whole shear on the front anchors: an anchor directly behind a front anchor (same AbstandP1)
  // passes its share towards the edge to that anchor; every share of an anchor behind moves where its
  // row stands closer to the front row than the front row's c_a1 (the third case), to the front anchor
  // directly in front of it, or else the one nearest to it along the edge (in equal parts to the nearest
  // ones where several stand equally near, within the edge-distance tolerance). The shares of farther rows
  // stay with them: those rows are proved on their own bodies. A share towards the edge moves only where it
  // is towards it (VsenkRand > 0), and each anchor of the group keeps only its own share towards the edge: a
  // share away from the edge cancels none towards it (17.5.2.5, D.6.2.5). Every share along the edge that
  // moves, moves (the caller passes one sign of them). A group anchor slotted in a share's direction (towards
  // the edge: IsSlottedHoleVertical, along it: IsSlottedHoleParallel) receives none of it; where no group
  // anchor holds it, the share stays behind (the front row of that component is formed apart).
  // aComponents: the shares that move (a front row of one component alone moves only those).
  enum class TMovedShares { msBoth, msTowards, msAlong };
  void AddShearOfAnchorsBehind(const core::TSchnittkraefte& aEdgeAnchors, core::TSchnittkraefte& aGroup,
                               TMovedShares aComponents = TMovedShares::msBoth) const;
  void SetHasError(bool aValue) { FHasError = aValue; }
  // The number of finite member edges nearer to aGroup than aDistance, aC_max the largest of those
  // distances (0 when none counts): from the member rectangle, or with oblique edges each edge at its
  // distance square to it from the group's nearest anchor.
  int GetAnzahlRaender(const core::TSchnittkraefte& aGroup, double aDistance, double& aC_max) const;

 protected:
  // The parameters of the call; EACI318CalcError before Calc stored them.
  const core::TCustomCalcParameter& CalcParameter() const;
  // The member rectangle (margin 0; infinite sides where no finite edge lies).
  foundation::TDblRect MemberRect() const;
  // Some finite edge of the member runs neither along x nor along y: the member rectangle then does
  // not describe it, and areas and edge counts come from the outline itself.
  bool MemberHasObliqueEdges() const;
};

// Adds the projected concrete areas.
class TCustomCalcBeton : public TCustomCalc {
 public:
  // Area of the union of the anchors' squares of side a inside the member (its rectangle, or with
  // oblique edges its outline: the outline's edges in list order must close one loop, else
  // EACI318CalcError; an infinite edge lets the member reach on beyond it).
  double Calc_A_Nc(const core::TSchnittkraefte& aSet, double a) const;
  // The share of aAnchor (an anchor of aSet, found by DuebelIndex and position) of that union: each
  // point of an overlap belongs to the nearer anchor. Clipped by the member as Calc_A_Nc.
  double Calc_A_Nc_Anchor(const core::TSchnittkraft& aAnchor, const core::TSchnittkraefte& aSet,
                          double a) const;
  // Splits an edge group into parts whose cones touch along the edge (|ΔAbstandP1| ≤ 1.5·(c_i + c_j)).
  void SplitEdgeGroup(const core::TSchnittkraefte& aGroup, core::TSchnittkraftList& aParts) const;
};

}  // namespace calc_aci318
