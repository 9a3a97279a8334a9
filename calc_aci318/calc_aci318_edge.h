// The steps of the concrete edge proofs that the default and the alternative edge methods share: the
// sheared anchors of one edge, the text of its fully bearing anchors, the eccentricity of a group's
// shear along the edge, the filling of one edge proof and the run that collects an edge's proofs and
// reports the governing one. Units as the calculator's (mm or in, kN or lbf). Errors: EACI318CalcError
// for a proof class that is no edge proof. One thread at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calc_aci318/calc_aci318.h"
#include "core/calc/custom_calc_nachweise.h"
#include "core/calc/schnittkraft.h"

namespace calc_aci318 {

// Copies of the anchors of aEdgeForces whose resultant shear is not zero (|V| > 0.000001), with its kind.
std::unique_ptr<core::TSchnittkraefte> ShearedEdgeAnchors(const core::TSchnittkraefte& aEdgeForces);

// The numbers of the fully bearing anchors of aEdgeForces: "1, 3"; empty when none.
std::string FullyBearingAnchorsText(const core::TSchnittkraefte& aEdgeForces);

// aSet once for each sign of its shares along the edge (above EdgeShareZero): a copy with the shares of
// the other sign set to zero, the positive sign first; a single copy when they have one sign or none.
// Shares along the edge of opposite signs never cancel: torsion turns the rows on either side of its
// centre opposite ways, and each sign loads the breakout along the edge on its own.
std::vector<std::unique_ptr<core::TSchnittkraefte>> EachSignAlongTheEdge(const core::TSchnittkraefte& aSet);

// The parts of aSet whose breakout cones overlap along the edge (1.5·c_a1 either side of each anchor,
// c_a1 the largest AbstandRand of aSet): copies of its anchors, the parts in the order of AbstandP1, a new
// part where the next anchor along the edge lies 3·c_a1 or more beyond the last, each part's anchors in
// the order of aSet. Anchors whose cones stand apart break out apart
// (17.5.2.1(a) and (b), D.6.2.1): each part is proved on its own. Empty for an empty set.
std::vector<std::unique_ptr<core::TSchnittkraefte>> ConeParts(const core::TSchnittkraefte& aSet);

// aSet once for each part of its anchors loaded towards the edge (VsenkRand above EdgeShareZero) whose
// cones overlap (ConeParts) and each part along the edge whose cones overlap its own, with that part's
// shares along the edge, and once for each part of the anchors loaded along the edge that no such copy
// takes: a copy in which only those
// anchors keep those shares, so that each breakout body takes the shares on it, its part towards the
// edge combined with the shear along the edge on it. A single copy of aSet where no anchor carries a
// share.
std::vector<std::unique_ptr<core::TSchnittkraefte>> ShareParts(const core::TSchnittkraefte& aSet);

// The breakout bodies of an edge proof's two terms (observed, each may be null): the anchors of a row
// that hold the shear towards the edge, and those that hold the shear along it.
struct TEdgeBody {
  const core::TSchnittkraefte* Towards = nullptr;
  const core::TSchnittkraefte* Along = nullptr;
};

// How one edge proof is filled and kept.
struct TEdgeProofForm {
  bool FSeismic = false;        // the seismic shear factor (0.75 in the 2008 seismic shear design) applies
  bool FOrdinaryFields = true;  // n and the load-factor set are filled
  bool FKeepInEdgeList = true;  // the proof lives in the calculator's edge-proof list
};

// The share of an edge shear that counts as none: max(0.000001, 1e-6 · the largest anchor shear of the
// group, its resultant V or its edge shares), so that round-off in the force unit decides nothing.
double EdgeShareZero(const core::TSchnittkraefte& aGroup);

// Fills one edge proof of aGroup (an edge group or part of the edge aEdgeForces, its shares along the
// edge of one sign): the term towards the edge over the anchors loaded towards it (their A_Vc, c_a1,
// ψ_ed,V and e'_V), the term along it over the anchors loaded along it (ψ_ed,V = 1, twice the strength),
// l_e = min(h_ef, 8·d_a), V_b, the ψ factors, V_cb, ϕ, and the utilisation of both terms combined by
// the elliptic rule; Capacity is the design strength at the angle α of the shear. The proof stays
// performed; a positive demand without design strength fails it with +infinity.
// aBody: the anchors whose cones form the breakout of each term (a row behind under the shares of itself
// and the rows in front of it); e'_V is then measured from the shares' resultant to the body's centroid.
// A null body: that term's loaded anchors are its body.
void FillEdgeProof(TCustomCalcACI318& aCalc, core::TCustomNachweis& aProof,
                   const core::TSchnittkraefte& aEdgeForces, const core::TSchnittkraefte& aGroup,
                   const TEdgeProofForm& aForm, const TEdgeBody& aBody = {});

// The edge proofs of one load combination, kept in the calculator's edge-proof list or only here;
// Finish appends a copy of the governing one to the proof list.
class TEdgeProofRun {
 public:
  TEdgeProofRun(TCustomCalcACI318& aCalc, const persistence::TClassInfo& aClass, const TEdgeProofForm& aForm);
  void Prove(const core::TSchnittkraefte& aEdgeForces, const core::TSchnittkraefte& aGroup,
             const TEdgeBody& aBody = {});
  void Finish();

 private:
  TCustomCalcACI318& FCalc;
  const persistence::TClassInfo& FClass;
  TEdgeProofForm FForm;
  core::TNachweisList FOwnProofs;               // owns the proofs not kept in the edge-proof list
  std::vector<core::TCustomNachweis*> FProofs;  // observed, in order
};

}  // namespace calc_aci318
