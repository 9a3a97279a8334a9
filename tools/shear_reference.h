// A short, plain reference of ACI 318 concrete breakout in shear (318-14 17.5.2 with R17.5.2.1 and
// R17.5.2.5; 318-08/11 D.6.2) and pry-out (17.5.3; D.6.3) for the shares a rigid anchor plate gives its
// anchors, written from the code text and independent of the calculation library: the engine's
// concrete shear proofs are held to it (tools/shear_reference_check.h).
// Units: the calculation's own, one system per call: in, lbf, psi (imperial) or mm, kN, N/mm² (metric);
// angles nowhere. Pure functions of their arguments: any thread; nothing is thrown.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace tools {

enum class TReferenceEdition { re08, re11, re14 };

// Which sets of anchors an edge is proved with. rsAci: the front row takes the shares from behind unless
// a slot of it releases the component, when each row is proved with the rows before it instead.
// rsFrontRowCarries: also then the front anchors that hold the component take the shares from behind
// (the force distribution's front row near an edge), and the rows behind are proved with those before
// them in every case; the reading a conservative engine may follow.
// rsCode: the cases as the code text states them, the sets formed by the geometry alone: per edge the
// rows by their distance to it; the front row the nearest whose holes hold the component, loaded or not;
// the shares of the anchors directly behind a front anchor (at its place along the edge) moved onto it,
// those of the other anchors behind only where their row stands closer to the front row than the front
// row's c_a1 (R17.5.2.1, third case); every row behind proved under the shares of itself and of every
// row in front of it, on its own projected area, with e'_V to its own anchors' centroid (the second
// case); each loaded anchor alone. Pry-out under rsCode: the group of the anchors that carry shear.
enum class TReferenceSets { rsAci, rsFrontRowCarries, rsCode };

// How an anchor's hole releases shear: a slot releases the component along it.
enum class TReferenceSlot { rsNone, rsAlongX, rsAlongY };

struct TReferenceAnchor {
  int Number = 0;  // as the documents number it (from 1)
  double X = 0, Y = 0;
  TReferenceSlot Slot = TReferenceSlot::rsNone;
};

// One straight member edge from Start to End, the member on its left (a counter-clockwise outline); an
// end marked open goes on without limit (no edge meets it there).
struct TReferenceEdge {
  int Index = 0;  // the edge's place in the member's edge list
  double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
  bool OpenAtStart = false, OpenAtEnd = false;
};

// The member: its finite edges and thickness h_a, and the rectangle its finite axis-parallel edges bound
// (infinite where a side has no edge).
struct TReferenceMember {
  std::vector<TReferenceEdge> Edges;
  double Thickness = 0;
  double Left = -std::numeric_limits<double>::infinity(), Right = std::numeric_limits<double>::infinity();
  double Bottom = -std::numeric_limits<double>::infinity(), Top = std::numeric_limits<double>::infinity();
};

// One anchor's shear as the forces give it, in the plate's x, y.
struct TReferenceShear {
  int Number = 0;
  double Vx = 0, Vy = 0;
};

// The product's and the material's values the proofs take.
struct TReferenceValues {
  TReferenceEdition Edition = TReferenceEdition::re14;
  bool Metric = false;
  double Hef = 0;        // effective embedment depth h_ef in use
  double Da = 0;         // outside diameter d_a
  double Fc = 0;         // f'c as the proofs may use it (already limited)
  double LambdaA = 1;    // λ_a
  double PhiShear = 0;   // ϕ of concrete breakout in shear
  double PhiPryout = 0;  // ϕ of pry-out
  double PsiCV = 1;      // ψ_c,V
  double SeismicShear =
      1;           // a factor on both design strengths in shear (1 outside the seismic rules that ask one)
  double Kc = 0;   // k_c of the breakout in tension (cracked or uncracked), in the system's units
  double Kcp = 0;  // k_cp
  double Cac = 0;  // c_ac; 0 where ψ_cp,N is 1 (cracked concrete, cast-in, reinforcement)
  // A force below this is none (the plate solution's resolution); 0 takes every share as it stands.
  double NoForce = 0;
};

// The force the plate solution resolves: 0.001 kN, and its imperial equal 0.2248 lbf. A share below it
// is no share, in the sets and in every proof.
double ReferenceNoForce(bool aMetric);

// ---- The shares of a rigid plate ---------------------------------------------------------------------

// The shear of one load combination on the plate: Vx, Vy at the load point (X, Y), and a torsion
// moment about the plate's normal (counter-clockwise positive), all in the calculation's units (a
// metric torsion in kN·mm).
struct TReferenceLoad {
  double Vx = 0, Vy = 0, Torsion = 0;
  double X = 0, Y = 0;
};

// The anchors' shares under a rigid plate: a direct shear evenly over the anchors that hold it in its
// direction (a slot releases the component along it), the torsion about the centroid of the anchors
// that hold (x of those holding y, y of those holding x) in proportion to each anchor's distance from it
// in the direction it holds. A share below aNoForce becomes none. Empty where the anchors cannot hold
// the load (no anchor holds a component, or no pair holds the torsion).
std::vector<TReferenceShear> ReferencePlateShares(const std::vector<TReferenceAnchor>& aAnchors,
                                                  const TReferenceLoad& aLoad, double aNoForce);

// ---- The factors from the product's data and the code's tables ---------------------------------------

// What the product data gives (the calculation anchor document; the calculation's units).
struct TReferenceProduct {
  bool Adhesive = false;
  double Da = 0;                          // d_a
  double Hef = 0;                         // the embedment depth designed
  double KcCracked = 0, KcUncracked = 0;  // k_c (24/17 lbf from in and psi; 10/7 N from mm and N/mm²)
  double Kcp = 0;                         // k_cp at Hef
  double Cac = 0;                         // c_ac of a mechanical anchor (the product's c_cr)
  // A bonded anchor's uncracked bond stress, its exponent of (f'c / 2500 psi) and κ of the condition.
  double TauUncracked = 0, TauExponent = 0, Kappa = 1;
};

// The design's conditions (the parameters document).
struct TReferenceConditions {
  TReferenceEdition Edition = TReferenceEdition::re14;
  bool Metric = false;
  bool Cracked = true;
  bool EdgeBar = false, EdgeStirrups = false;  // edge reinforcement of a No. 4 bar or more, with stirrups
  bool SplittingReinforcement = false;
  bool ConditionA = false;          // supplementary reinforcement (φ of Condition A)
  bool AppendixC = false;           // the load factors of 318-08 Appendix C (φ of D.4.5)
  bool SeismicCF = false;           // seismic design category C to F
  bool LegacySeismicShear = false;  // the load options ask 0.75 on the seismic shear strengths
  double FcPsi = 0;                 // f'c in psi, as specified
  double Thickness = 0;             // h_a, for c_ac of a bonded anchor
};

// The values the proofs take, from the code: f'c limited to 8,000 psi (55 N/mm²) for post-installed
// anchors (17.2.7, D.3.7), λ_a 1 (normalweight concrete), φ of concrete in shear by Condition A/B
// (17.3.3(c), D.4.4; D.4.5 with Appendix C), ψ_c,V (17.5.2.7, D.6.2.7), k_c by the concrete's cracking,
// ψ_cp,N's c_ac only in uncracked concrete without splitting reinforcement (a bonded anchor's by ACI
// 355.4: h_ef (τ'/1160 psi)^0.4 (3.1 − 0.7 h/h_ef), h/h_ef at most 2.4, τ' = κ min(τ_uncr, τ_max)),
// and 0.75 on both concrete strengths in shear in the categories C to F of 318-08 (D.3.3.3) and, of the
// later editions, where the load options ask it.
TReferenceValues ReferenceValuesOf(const TReferenceProduct& aProduct,
                                   const TReferenceConditions& aConditions);

// One proof of the reference: the anchors it takes with their shares, and its factors.
struct TReferenceProof {
  std::string Case;            // "front row", "rows to c = …", "anchor alone", "parallel +" …
  std::vector<int> Anchors;    // the anchors it takes
  std::vector<double> Shares;  // their shares, in the order of Anchors
  std::vector<int> Body;       // the anchors whose breakout body it is proved on (those of Anchors: empty)
  double Demand = 0;           // V_ua of the proof
  double Ca1 = 0, Avc = 0, Avc0 = 0, EccentricityV = 0, PsiEcV = 1, PsiEdV = 1, PsiHV = 1, Vb = 0;
  double Strength = 0;  // the design strength the demand is held to
  double Eta = 0;       // utilisation in percent
};

// One edge under one set of shares: the governing proof of each kind and the elliptic combination
// sqrt(eta_perpendicular² + eta_parallel²) of each perpendicular proof with the parallel proof of its own
// anchors' shares along the edge, each term with its own factors (the larger of it and the two proofs).
struct TReferenceEdgeResult {
  int EdgeIndex = 0;
  TReferenceProof Perpendicular;  // Eta 0 and no anchors when no share points towards the edge
  TReferenceProof Parallel;       // the governing sign along the edge
  double Combined = 0;            // percent
};

// Pry-out (17.5.3.1, D.6.3.1). Under rsCode: the group is the anchors that carry shear, their cones
// overlapping, and its utilisation the larger of two readings: the sum of |V_i| at the point the
// magnitudes weight, and the resultant of the shares on its line of action (e'_N per axis between that
// line and the group's centroid); under pure torsion, where the resultant vanishes, the first alone.
// Otherwise in the readings this reference is held to. Each anchor pries with the
// magnitude of its own shear, whatever its direction, as a tension on the concrete behind it: a group's
// demand is the sum of |V_i| over its anchors (opposite shares are not netted), and its e'_N (17.4.2.4,
// D.5.2.4) is measured per axis between the point sum(|V_i| p_i) / sum(|V_i|) and the centroid of the
// group's anchors, ψ_ec,N the product of the two axis factors (not the line of action of the vector
// resultant, whose quotient M/V is unbounded under pure torsion). A group is every anchor of the plate
// whose cones overlap, loaded or not (every anchor resists shear: a slot frees it in one direction only),
// so an anchor's first share changes the group's demand, never its cones. Each anchor alone takes its own
// |V_i| against its own cone, cut only by the member's edges, with its own h_ef; a group of one anchor is
// that anchor's proof.
struct TReferencePryoutProof {
  std::string Case;  // "group" or "anchor alone"
  std::vector<int> Anchors;
  double Demand = 0;  // sum of |V_i|
  double HefReduced = 0, Anc = 0, Anc0 = 0;
  double EccentricityNX = 0, EccentricityNY = 0;  // e'_N along x and along y
  double PsiEcN = 1, PsiEdN = 1, PsiCpN = 1, Nb = 0, Ncb = 0, Strength = 0, Eta = 0;
  bool Resultant = false;  // governed by the reading of the resultant on its line of action (rsCode)
};

struct TReferencePryoutResult {
  TReferencePryoutProof Group;  // the governing group
  TReferencePryoutProof Alone;  // the governing anchor alone
  double Eta = 0;               // the larger of the two
};

// The rule an engine's utilisation is held to: never below the reference (to 1e-6 relative).
bool ReferenceHolds(double aEngineEta, double aReferenceEta);

// The basic strength V_b of 17.5.2.2 (D.6.2.2) at an edge distance aCa1, with l_e = min(h_ef, 8 d_a).
double ReferenceBasicShear(const TReferenceValues& aValues, double aCa1);

// The edge proofs of one edge of the member (aEdge one of aMember.Edges) for one set of anchor shares.
TReferenceEdgeResult ReferenceEdge(const TReferenceMember& aMember, const TReferenceEdge& aEdge,
                                   const std::vector<TReferenceAnchor>& aAnchors,
                                   const std::vector<TReferenceShear>& aShears,
                                   const TReferenceValues& aValues,
                                   TReferenceSets aSets = TReferenceSets::rsAci);

// The pry-out proofs of the anchors' shares: every anchor of aAnchors stands in the cone groups; one
// without an entry in aShears carries nothing.
TReferencePryoutResult ReferencePryout(const TReferenceMember& aMember,
                                       const std::vector<TReferenceAnchor>& aAnchors,
                                       const std::vector<TReferenceShear>& aShears,
                                       const TReferenceValues& aValues,
                                       TReferenceSets aSets = TReferenceSets::rsAci);

}  // namespace tools
