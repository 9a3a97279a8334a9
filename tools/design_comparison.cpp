#include "tools/design_comparison.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/design_comparison.h"
#include "tools/position_generator.h"
#include "tools/proof_values.h"
#include "tools/property_design.h"
#include "tools/property_exceptions.h"
#include "tools/property_kinds.h"
#include "tools/property_project_text.h"
#include "tools/related_positions.h"

namespace tools::property_check {

namespace {

// Where the relation takes a member edge: the left edge (3) of a mirrored position is its right one (1);
// turned clockwise, bottom → left, right → bottom, top → right, left → top; turned by 180° bottom ↔ top and
// right ↔ left.
int MappedEdge(TRelation aRelation, int aEdge) {
  if (aEdge < 0) return aEdge;
  if (aRelation == TRelation::reMirror) return aEdge == 1 ? 3 : aEdge == 3 ? 1 : aEdge;
  if (aRelation == TRelation::reRotation) return (aEdge + 3) % 4;
  if (aRelation == TRelation::reHalfTurn) return (aEdge + 2) % 4;
  return aEdge;
}

void MapVector(TRelation aRelation, double& aY, double& aZ) {
  if (aRelation == TRelation::reMirror) aY = -aY;
  if (aRelation == TRelation::reRotation) TurnVector(aY, aZ);
  if (aRelation == TRelation::reHalfTurn) {
    aY = -aY;
    aZ = -aZ;
  }
}

std::array<double, 6> MappedLoads(TRelation aRelation, std::array<double, 6> aLoads) {
  MapVector(aRelation, aLoads[1], aLoads[2]);
  if (aRelation == TRelation::reMirror) {
    aLoads[3] = -aLoads[3];
    aLoads[5] = -aLoads[5];
  }
  if (aRelation == TRelation::reRotation) TurnVector(aLoads[4], aLoads[5]);
  if (aRelation == TRelation::reHalfTurn) {
    aLoads[4] = -aLoads[4];
    aLoads[5] = -aLoads[5];
  }
  return aLoads;
}

// The factor from the first design's calculation units to the second's, for forces and for moments.
std::pair<double, double> UnitFactors(const TDesign& aFirst, const TDesign& aSecond) {
  if (aFirst.Metric == aSecond.Metric) return {1, 1};
  const double force = aFirst.Metric ? 1 / cKilonewtonsPerPound : cKilonewtonsPerPound;
  const double moment =
      aFirst.Metric ? 1 / (cKilonewtonsPerPound * cMetresPerInch) : cKilonewtonsPerPound * cMetresPerInch;
  return {force, moment};
}

bool SameLoads(const TDesign& aFirst, const TDesign& aSecond, TRelation aRelation, double aTolerance) {
  if (aFirst.Combinations.size() != aSecond.Combinations.size()) return false;
  const auto [force, moment] = UnitFactors(aFirst, aSecond);
  for (std::size_t i = 0; i < aFirst.Combinations.size(); ++i) {
    const std::array<double, 6> expected = MappedLoads(aRelation, aFirst.Combinations[i].Loads);
    for (std::size_t k = 0; k < 6; ++k) {
      const double factor = k < 3 ? force : moment;
      if (!Close(expected[k] * factor, aSecond.Combinations[i].Loads[k], aTolerance, 1e-9)) return false;
    }
  }
  return true;
}

// The plate solver stops once no anchor force changes by 0.001 kN in a pass: each of two designs may
// stand that far off, in the calculation's force unit. Only the relations that change the loads
// themselves allow it; the identical ones hold to a millionth.
double SolverTolerance(const TDesign& aDesign) {
  return 0.002 * (aDesign.Metric ? 1.0 : 1 / cKilonewtonsPerPound);
}

// The largest load of a design's combinations, forces and moments alike: the scale of its round-off.
double LoadScale(const TDesign& aDesign) {
  double scale = 0;
  for (const TCombination& combination : aDesign.Combinations)
    for (double load : combination.Loads) scale = std::max(scale, std::fabs(load));
  return scale;
}

// The anchor of the second design that stands where the relation takes anchor aIndex of the first: the
// same index, or for the half turn the anchor at the opposite place of the plate; -1 when there is none.
int MappedAnchor(TRelation aRelation, const TCombination& aFirst, const TCombination& aSecond, int aIndex) {
  if (aRelation != TRelation::reHalfTurn) return aSecond.Forces.contains(aIndex) ? aIndex : -1;
  const TAnchorForce& anchor = aFirst.Forces.at(aIndex);
  for (const auto& [index, other] : aSecond.Forces)
    if (Close(other.X, -anchor.X, 1e-9, 1e-9) && Close(other.Y, -anchor.Y, 1e-9, 1e-9)) return index;
  return -1;
}

// Whether a proof reaches the edge an edge-farther pair moved: its own edge proofs, and the shear and
// interaction proofs they may govern.
bool ReachesMovedEdge(const TProof& aProof, int aMovedEdge) {
  if (aMovedEdge < 0) return false;
  return aProof.Family == TFamily::faEdge && aProof.Edge == aMovedEdge;
}

// Whether an edge proof of the moved edge governs the design, alone or as the shear ratio of a governing
// interaction: a narrow member's far edge keeps its breakout at the reduced c_a1' however far it stands,
// and the depth that brings the tension ratio down far enough for the sum then depends on that edge.
bool MovedEdgeGoverns(const TDesign& aDesign, int aMovedEdge) {
  for (const TCombination& combination : aDesign.Combinations)
    for (const TProof* proof : GoverningProofs(aDesign, combination))
      if (proof->Family == TFamily::faEdge && proof->Edge == aMovedEdge) return true;
  return false;
}

// Identical results: the anchors' forces, every governing proof and every edge proof, to a millionth.
// For an edge-farther pair the proofs of the moved edge itself (its breakout under a shear towards or
// along it, and the interaction that may take it) may only lose utilisation.
void CompareIdentical(TRelation aRelation, const TDesign& aFirst, const TDesign& aSecond, int aMovedEdge,
                      TVerdict& aVerdict) {
  constexpr double rel = 1e-6;
  const double round = 1e-9 * (1 + LoadScale(aFirst));
  if (aFirst.Calculated != aSecond.Calculated ||
      (aFirst.Passed != aSecond.Passed && !(aMovedEdge >= 0 && aSecond.Passed))) {
    aVerdict.Faults.push_back(std::string("verdict: calculated/passed ") + (aFirst.Calculated ? "1" : "0") +
                              (aFirst.Passed ? "1" : "0") + " against " + (aSecond.Calculated ? "1" : "0") +
                              (aSecond.Passed ? "1" : "0") + ", eta " + Number(aFirst.MaxEta) + " against " +
                              Number(aSecond.MaxEta));
    return;
  }
  if (!aFirst.Calculated) return;
  if (!Close(aFirst.HefMm, aSecond.HefMm, 1e-9, 1e-9)) {
    if (aMovedEdge >= 0 && aSecond.HefMm < aFirst.HefMm && MovedEdgeGoverns(aFirst, aMovedEdge))
      aVerdict.NotCompared = "the moved edge's own proof governed the embedment depth";
    else
      aVerdict.Faults.push_back("h_ef " + Number(aFirst.HefMm) + " mm against " + Number(aSecond.HefMm) +
                                " mm");
    return;
  }
  if (!SameLoads(aFirst, aSecond, aRelation, rel)) {
    aVerdict.NotCompared = "the window takes another load in one of them";
    return;
  }
  for (std::size_t c = 0; c < aFirst.Combinations.size(); ++c) {
    const TCombination& first = aFirst.Combinations[c];
    const TCombination& second = aSecond.Combinations[c];
    double largest = 0;
    for (const auto& [index, force] : first.Forces)
      largest = std::max({largest, std::fabs(force.N), std::hypot(force.Vy, force.Vz)});
    const double forces = rel * largest + round;
    for (const auto& [index, force] : first.Forces) {
      const int mapped = MappedAnchor(aRelation, first, second, index);
      double vy = force.Vy, vz = force.Vz;
      MapVector(aRelation, vy, vz);
      if (mapped < 0) {
        aVerdict.Faults.push_back("anchor " + std::to_string(index) + " has no twin in the related position");
        continue;
      }
      const TAnchorForce& other = second.Forces.at(mapped);
      if (!Close(force.N, other.N, rel, forces) || !Close(vy, other.Vy, rel, forces) ||
          !Close(vz, other.Vz, rel, forces))
        aVerdict.Faults.push_back("anchor " + std::to_string(index) + " forces differ: N " + Number(force.N) +
                                  ", V " + Number(vy) + " " + Number(vz) + " against anchor " +
                                  std::to_string(mapped) + ": N " + Number(other.N) + ", V " +
                                  Number(other.Vy) + " " + Number(other.Vz));
    }
    // The moved edge may govern the shear ratio of the interaction in the first design only.
    bool movedGoverns = false;
    for (const TProof& proof : first.Proofs)
      movedGoverns = movedGoverns || (proof.Family == TFamily::faEdge && proof.Edge == aMovedEdge);
    for (const TProof& proof : first.Proofs) {
      const TProof* other = FindProof(second.Proofs, proof.Kind);
      const bool moved = ReachesMovedEdge(proof, aMovedEdge) ||
                         (other != nullptr && ReachesMovedEdge(*other, aMovedEdge)) ||
                         (movedGoverns && proof.Family == TFamily::faInteraction);
      if (moved) {
        if (other != nullptr && other->Performed && EtaOf(other) > EtaOf(&proof) * (1 + rel) + 1e-9)
          aVerdict.Faults.push_back(Where(c, proof) + ": the moved edge's proof rises from eta " +
                                    Number(proof.Eta) + " to " + Number(other->Eta));
        continue;
      }
      if (other == nullptr || other->Performed != proof.Performed) {
        aVerdict.Faults.push_back(Where(c, proof) + ": missing or not performed in the other");
        continue;
      }
      // A proof without demand in both has no shear direction its strength could be formed for.
      const bool demand = std::fabs(proof.Demand) > round || std::fabs(other->Demand) > round;
      if (!Close(proof.Eta, other->Eta, rel, 1e-9) ||
          (demand && !Close(proof.Capacity, other->Capacity, rel, round)))
        aVerdict.Faults.push_back(Where(c, proof) + ": eta " + Number(proof.Eta) + " against " +
                                  Number(other->Eta) + ", capacity " + Number(proof.Capacity) + " against " +
                                  Number(other->Capacity));
    }
    // The edge proofs of each edge, as a set of utilisations.
    for (int edge = 0; edge < 4; ++edge) {
      std::vector<double> left, right;
      for (const TProof& proof : first.EdgeProofs)
        if (MappedEdge(aRelation, proof.Edge) == edge) left.push_back(proof.Eta);
      for (const TProof& proof : second.EdgeProofs)
        if (proof.Edge == edge) right.push_back(proof.Eta);
      std::sort(left.begin(), left.end());
      std::sort(right.begin(), right.end());
      if (edge == aMovedEdge) {
        const double before = left.empty() ? 0 : left.back(), after = right.empty() ? 0 : right.back();
        if (after > before * (1 + rel) + 1e-9)
          aVerdict.Faults.push_back("the edge proofs of the moved edge " + std::to_string(edge) +
                                    " rise from eta " + Number(before) + " to " + Number(after));
        continue;
      }
      bool same = left.size() == right.size();
      for (std::size_t i = 0; same && i < left.size(); ++i) same = Close(left[i], right[i], rel, 1e-9);
      if (!same) {
        std::string text = "edge proofs of edge " + std::to_string(edge) + " differ:";
        for (double eta : left) text += " " + Number(eta);
        text += " against";
        for (double eta : right) text += " " + Number(eta);
        aVerdict.Faults.push_back(text);
      }
    }
  }
}

// The tension proofs of loads × k.
void CompareScaled(double aFactor, const TDesign& aFirst, const TDesign& aSecond, TVerdict& aVerdict) {
  constexpr double rel = 1e-6;
  const double forces = (1 + aFactor) * SolverTolerance(aFirst);
  if (!aFirst.Calculated || !aSecond.Calculated) {
    if (aFirst.Calculated != aSecond.Calculated) aVerdict.Faults.push_back("calculated in one of them only");
    return;
  }
  if (!Close(aFirst.HefMm, aSecond.HefMm, 1e-9, 1e-9)) {
    // At one depth every tension proof scales by k, so the first depth that passes can only move with k:
    // deeper for larger loads, shallower for smaller ones.
    if ((aSecond.HefMm > aFirst.HefMm) != (aFactor > 1))
      aVerdict.Faults.push_back("h_ef moves against the loads: " + Number(aFirst.HefMm) +
                                " mm under loads × " + Number(aFactor) + " becomes " + Number(aSecond.HefMm) +
                                " mm");
    else
      aVerdict.NotCompared = "the embedment-depth search chose another depth";
    return;
  }
  for (std::size_t c = 0; c < aFirst.Combinations.size() && c < aSecond.Combinations.size(); ++c) {
    const double anchors = static_cast<double>(aFirst.Combinations[c].Forces.size());
    for (const auto& [index, force] : aFirst.Combinations[c].Forces) {
      const auto found = aSecond.Combinations[c].Forces.find(index);
      if (found == aSecond.Combinations[c].Forces.end() ||
          !Close(force.N * aFactor, found->second.N, rel, forces))
        aVerdict.Faults.push_back("anchor " + std::to_string(index) + " tension does not scale");
    }
    for (const TProof& proof : aFirst.Combinations[c].Proofs) {
      if (!IsTensionFamily(proof.Family) || !proof.Performed) continue;
      const TProof* other = FindProof(aSecond.Combinations[c].Proofs, proof.Kind);
      if (other == nullptr || !other->Performed) {
        // A tension within the plate solver's stopping rule is its noise: the scaled design may have none.
        if (std::fabs(proof.Demand) <= anchors * forces) continue;
        aVerdict.Faults.push_back(Where(c, proof) + ": missing in the scaled design");
        continue;
      }
      // A group's demand sums its anchors, its eccentricity factor follows their shares.
      const double demand = anchors * forces;
      const double eta = other->Capacity > 0 ? 100 * demand / other->Capacity : 1e-6;
      // The eccentricity factors follow the anchors' shares, each off by the solver's tolerance.
      const double share = other->Demand != 0 ? 2 * demand / std::fabs(other->Demand) : 0;
      if (!Close(proof.Eta * aFactor, other->Eta, 1e-4 + share, eta) ||
          !Close(proof.Capacity, other->Capacity, 1e-4 + share, 1e-6) ||
          !Close(proof.Demand * aFactor, other->Demand, rel, demand))
        aVerdict.Faults.push_back(Where(c, proof) + ": eta " + Number(proof.Eta) + " × " + Number(aFactor) +
                                  " against " + Number(other->Eta) + ", capacity " + Number(proof.Capacity) +
                                  " against " + Number(other->Capacity));
    }
  }
}

// A stronger concrete moves the plate's neutral axis (E_c grows with √f'c): the anchors share the loads
// otherwise, and the strengths follow the shares through their eccentricity factors alone (ψec,N of the
// breakout and the group pry-out, ψec,Na of the bond, ψec,V of the edge breakout); every other factor is
// the geometry's and the concrete's. The strength without that factor may not fall. A group pry-out of
// bonded anchors takes the smaller of its breakout and bond strengths, each without its own factor.
TProof WithoutEccentricity(const TProof& aProof) {
  TProof without = aProof;
  without.Class += " without psi_ec";
  const auto divided = [&](const char* aKey) {
    const double factor = aProof.Number(aKey, 1);
    return factor > 0 ? aProof.Capacity / factor : aProof.Capacity;
  };
  switch (aProof.Family) {
    case TFamily::faBreakout:
      without.Capacity = divided("Fpsi_ecN");
      break;
    case TFamily::faBond:
    case TFamily::faBondSustained:
      without.Capacity = divided("Fpsi_ecNa");
      break;
    case TFamily::faEdge:
      without.Capacity = divided("FPsi_ecV");
      break;
    case TFamily::faPryoutGroup: {
      const double cone = aProof.Number("FN_cpg");
      if (!(cone > 0)) break;
      double part = aProof.Number("FN_cbg", cone) / aProof.Number("FPsi_ecN", 1);
      if (aProof.Adhesive && aProof.Number("FN_ag") > 0)
        part = std::min(part, aProof.Number("FN_ag") / aProof.Number("Fpsi_ecNa", 1));
      without.Capacity = aProof.Capacity * part / cone;
      break;
    }
    default:
      break;
  }
  return without;
}

// An edge proof's strength depends on the angle of its shear to the edge (the elliptic rule of an
// inclined shear, twice the strength of a parallel one): two such proofs are set side by side at the same
// angle only.
bool SameShearDirection(const TProof& aFirst, const TProof& aSecond) {
  return aFirst.Family != TFamily::faEdge ||
         Close(aFirst.Number("FAlpha_V"), aSecond.Number("FAlpha_V"), 1e-9, 1e-9);
}

// One proof of the better position against the same proof of the base: its capacity must not fall, but
// by what a named exception lets it, and no further.
void CompareCapacity(TRelation aRelation, std::size_t aCombination, const TProof& aBase,
                     const TProof& aBetter, TVerdict& aVerdict) {
  if (!aBase.Performed || !aBetter.Performed || aBetter.Capacity >= aBase.Capacity * (1 - 1e-9) - 1e-9)
    return;
  if (aRelation == TRelation::reUncracked && SplittingFactorExplains(aBase, aBetter)) {
    aVerdict.Exceptions.insert(cSplittingFactor);
    return;
  }
  if ((aRelation == TRelation::reEdgeAway || aRelation == TRelation::reThickerMember) &&
      NarrowMemberExplains(aBase, aBetter)) {
    aVerdict.Exceptions.insert(cNarrowMember);
    return;
  }
  if (aRelation == TRelation::reEdgeAway && NarrowMemberEdgeGone(aBase, aBetter)) {
    aVerdict.Exceptions.insert(cNarrowMemberEdgeLeaves);
    return;
  }
  if (aRelation == TRelation::reStrongerConcrete && WiderBondArea(aBase, aBetter)) {
    aVerdict.Exceptions.insert(cWiderBondArea);
    return;
  }
  if (aRelation == TRelation::reStrongerConcrete && WiderSplittingDistance(aBase, aBetter)) {
    aVerdict.Exceptions.insert(cWiderSplittingDistance);
    return;
  }
  aVerdict.Faults.push_back(Where(aCombination, aBase) + ": capacity falls from " + Number(aBase.Capacity) +
                            " to " + Number(aBetter.Capacity) + " (eta " + Number(aBase.Eta) + " to " +
                            Number(aBetter.Eta) + ")");
}

// The named exception by which ACI 318 may let a proof of aBetter lose strength against aBase, if one
// acts in them; empty when none does. Decides where the proofs cannot be set side by side: the
// embedment-depth search went deeper, or the verdict turned.
std::string MethodChange(TRelation aRelation, const TDesign& aBase, const TDesign& aBetter) {
  for (std::size_t c = 0; c < aBase.Combinations.size() && c < aBetter.Combinations.size(); ++c) {
    for (const TProof& proof : aBetter.Combinations[c].Proofs) {
      if (!proof.Performed) continue;
      const TProof* base = FindProof(aBase.Combinations[c].Proofs, proof.Kind);
      if (aRelation == TRelation::reUncracked && SplittingFactorActs(proof) &&
          (base == nullptr || SplittingFactorExplains(*base, proof) ||
           (SameForces(aBase.Combinations[c], aBetter.Combinations[c]) &&
            SplittingFactorExplainsOtherAnchors(*base, proof))))
        return cSplittingFactor;
      if (aRelation != TRelation::reStrongerConcrete || base == nullptr) continue;
      if (WiderBondArea(*base, proof)) return cWiderBondArea;
      if (WiderSplittingDistance(*base, proof)) return cWiderSplittingDistance;
    }
  }
  return {};
}

void CompareMonotone(TRelation aRelation, const TDesign& aBase, const TDesign& aBetter, TVerdict& aVerdict) {
  if (!aBetter.Calculated) {
    aVerdict.Faults.push_back("not calculated where the base is:" +
                              (aBetter.Messages.empty() ? std::string() : " " + aBetter.Messages.front()));
    return;
  }
  std::string change = MethodChange(aRelation, aBase, aBetter);
  if (!Close(aBase.HefMm, aBetter.HefMm, 1e-9, 1e-9)) {
    if (change.empty() && aRelation == TRelation::reStrongerConcrete)
      change = TensionMembershipDeepens(aBase, aBetter);
    if (change.empty() && aRelation == TRelation::reEdgeAway) change = NarrowMemberEdgeLeaves(aBase, aBetter);
    if (aBase.Passed && aBetter.HefMm > aBase.HefMm && change.empty())
      aVerdict.Faults.push_back("the better position needs a deeper embedment: " + Number(aBase.HefMm) +
                                " mm to " + Number(aBetter.HefMm) + " mm");
    else if (aBase.Passed && aBetter.HefMm > aBase.HefMm)
      aVerdict.Exceptions.insert(change);
    else
      aVerdict.NotCompared = "the embedment-depth search chose another depth";
    return;
  }
  if (!SameLoads(aBase, aBetter, TRelation::reEdgeAway, 1e-9)) {
    aVerdict.NotCompared = "the window takes another load in one of them";
    return;
  }
  if (aBase.Passed && !aBetter.Passed) {
    if (change.empty())
      aVerdict.Faults.push_back("the base passes, the better position fails");
    else
      aVerdict.Exceptions.insert(change);
  }
  for (std::size_t c = 0; c < aBase.Combinations.size() && c < aBetter.Combinations.size(); ++c) {
    const TCombination& base = aBase.Combinations[c];
    const TCombination& better = aBetter.Combinations[c];
    // A stiffer concrete shares the loads otherwise: only the strengths that do not follow the share.
    const bool sameForces = SameForces(base, better);
    for (const TProof& proof : base.Proofs) {
      if (!proof.Performed) continue;
      const TProof* other = FindProof(better.Proofs, proof.Kind);
      // The same proof: of the same anchors and edge and, where the shares are the same, the same demand
      // (a proof of one anchor names none).
      if (other == nullptr || !other->Performed) {
        ++aVerdict.Skipped["not performed in the better position"];
        continue;
      }
      if (other->Anchors != proof.Anchors || other->Edge != proof.Edge) {
        ++aVerdict.Skipped["another anchor or edge governs"];
        continue;
      }
      if (sameForces && !Close(other->Demand, proof.Demand, 1e-9, 0)) {
        ++aVerdict.Skipped["another demand"];
        continue;
      }
      if (!sameForces && proof.Family == TFamily::faInteraction) {
        ++aVerdict.Skipped["the anchor forces differ (an interaction follows its ratios)"];
        continue;
      }
      // The single-anchor pry-out names no anchor: under other shares another anchor may govern it. A
      // group's pry-out, slotted or not, is formed over its cones whatever the shares.
      if (!sameForces && proof.Family == TFamily::faPryoutAnchor) {
        ++aVerdict.Skipped["the anchor forces differ (a pry-out of an unnamed anchor)"];
        continue;
      }
      if (!sameForces && !SameShearDirection(proof, *other)) {
        ++aVerdict.Skipped["the anchor forces differ (the shear turns against the edge)"];
        continue;
      }
      if (sameForces)
        CompareCapacity(aRelation, c, proof, *other, aVerdict);
      else
        CompareCapacity(aRelation, c, WithoutEccentricity(proof), WithoutEccentricity(*other), aVerdict);
    }
    // An edge may hold several proofs of the same anchors and shear; the strongest of the better
    // position's stands for them. Where the forces differ, the same anchors under a shear of the same
    // direction, each strength without its eccentricity factor.
    if (!sameForces) {
      for (const TProof& proof : base.EdgeProofs) {
        std::optional<TProof> strongest;
        for (const TProof& other : better.EdgeProofs) {
          if (other.Edge != proof.Edge || other.Anchors != proof.Anchors || other.Count != proof.Count ||
              !other.Performed || !SameShearDirection(proof, other))
            continue;
          TProof without = WithoutEccentricity(other);
          if (!strongest || without.Capacity > strongest->Capacity) strongest = std::move(without);
        }
        if (strongest)
          CompareCapacity(aRelation, c, WithoutEccentricity(proof), *strongest, aVerdict);
        else
          ++aVerdict.Skipped["an edge proof of other anchors or shear direction"];
      }
      continue;
    }
    // An edge may hold several proofs of the same anchors and shear; the strongest of the better
    // position's stands for them.
    for (const TProof& proof : base.EdgeProofs) {
      const TProof* strongest = nullptr;
      for (const TProof& other : better.EdgeProofs)
        if (other.Edge == proof.Edge && other.Anchors == proof.Anchors && other.Count == proof.Count &&
            other.Performed && Close(other.Demand, proof.Demand, 1e-9, 0) &&
            (strongest == nullptr || other.Capacity > strongest->Capacity))
          strongest = &other;
      if (strongest != nullptr)
        CompareCapacity(aRelation, c, proof, *strongest, aVerdict);
      else
        ++aVerdict.Skipped["an edge proof of other anchors or demand"];
    }
  }
}

void CompareSmallShear(const TDesign& aBase, const TDesign& aShifted, TVerdict& aVerdict) {
  const auto fault = [&](TFamily aFamily, const std::string& aText) {
    aVerdict.Faults.push_back(aText);
    aVerdict.FaultFamilies.insert(aFamily);
  };
  if (aBase.Calculated != aShifted.Calculated) {
    fault(TFamily::faOther, "calculated in one of them only");
    return;
  }
  if (!Close(aBase.HefMm, aShifted.HefMm, 1e-9, 1e-9)) {
    // The search stops at the first depth that passes: a design at the limit may need the next one.
    if (aBase.MaxEta >= 95 || aShifted.MaxEta >= 95)
      aVerdict.NotCompared = "the embedment-depth search chose another depth at the limit";
    else
      fault(TFamily::faOther,
            "h_ef " + Number(aBase.HefMm) + " mm against " + Number(aShifted.HefMm) + " mm");
    return;
  }
  bool excused = false;
  for (std::size_t c = 0; c < aBase.Combinations.size() && c < aShifted.Combinations.size(); ++c) {
    const TCombination& base = aBase.Combinations[c];
    const TCombination& shifted = aShifted.Combinations[c];
    const double added = std::hypot(shifted.Loads[1] - base.Loads[1], shifted.Loads[2] - base.Loads[2]);
    std::set<TNachweisKind> kinds;
    for (const TProof& proof : base.Proofs) kinds.insert(proof.Kind);
    for (const TProof& proof : shifted.Proofs) kinds.insert(proof.Kind);
    // The shear proofs a named exception lets move, by their utilisation in each design: the interaction
    // may take them as its shear ratio.
    std::vector<double> excusedShear;
    std::vector<std::string> interactionCause;
    // The shear proofs that moved by more than a little only within the added shear's allowance, by their
    // utilisations in the two designs.
    std::vector<std::pair<double, double>> shearTakingAdded;
    std::vector<TNachweisKind> interactions;
    for (TNachweisKind kind : kinds) {
      const TProof* first = FindProof(base.Proofs, kind);
      const TProof* second = FindProof(shifted.Proofs, kind);
      const TProof& named = first != nullptr ? *first : *second;
      if (named.Family == TFamily::faInteraction) {
        interactions.push_back(kind);
        continue;
      }
      if (MovesLittle(first, second, added)) {
        if (IsShearFamily(named.Family) && !MovesLittle(EtaOf(first), EtaOf(second)))
          shearTakingAdded.emplace_back(EtaOf(first), EtaOf(second));
        continue;
      }
      fault(named.Family,
            Where(c, named) + ": eta " + Number(EtaOf(first)) + " becomes " + Number(EtaOf(second)));
    }
    // The interaction follows its two ratios: each moves little or is an excused shear proof's, and each
    // design's interaction is the one ACI 318 forms of its own ratios.
    for (TNachweisKind kind : interactions) {
      const TProof* first = FindProof(base.Proofs, kind);
      const TProof* second = FindProof(shifted.Proofs, kind);
      if (MovesLittle(first, second, added)) continue;
      const TProof& named = first != nullptr ? *first : *second;
      const auto beta = [](const TProof* aProof, const char* aKey) {
        return aProof == nullptr ? 0.0 : aProof->Number(aKey);
      };
      const auto excusedEta = [&](double aEta) {
        for (double eta : excusedShear)
          if (Close(eta, aEta, 1e-6, 1e-9)) return true;
        return false;
      };
      const auto ratioHolds = [&](const char* aKey) {
        const double one = beta(first, aKey), other = beta(second, aKey);
        if (MovesLittle(one, other)) return true;
        return std::string(aKey) == "FBetaV" &&
               (excusedEta(one) || excusedEta(other) || SameProofBoth(shearTakingAdded, one, other));
      };
      const bool follows = InteractionFollowsRatios(first) && InteractionFollowsRatios(second);
      if (follows && ratioHolds("FBetaN") && ratioHolds("FBetaV")) {
        if (CrossesTwentyPercent(first, second)) aVerdict.Exceptions.insert(cTwentyPercentRule);
        for (const std::string& cause : interactionCause) aVerdict.Exceptions.insert(cause);
        excused = true;
        continue;
      }
      fault(named.Family, Where(c, named) + ": eta " + Number(EtaOf(first)) + " (beta N " +
                              Number(beta(first, "FBetaN")) + ", V " + Number(beta(first, "FBetaV")) +
                              ") becomes " + Number(EtaOf(second)) + " (beta N " +
                              Number(beta(second, "FBetaN")) + ", V " + Number(beta(second, "FBetaV")) + ")");
    }
  }
  if (aBase.Passed != aShifted.Passed && aVerdict.Faults.empty()) {
    // Every proof moved little or within its exception's bound: the verdict of a design at the limit.
    if (excused || MovesLittle(aBase.MaxEta, aShifted.MaxEta))
      aVerdict.Exceptions.insert(cVerdictAtTheLimit);
    else
      fault(TFamily::faOther,
            "the verdict changes: eta " + Number(aBase.MaxEta) + " against " + Number(aShifted.MaxEta));
  }
}

// The same geometry in the other units: the same verdicts, and away from the limit the same
// utilisations within what the two unit systems themselves differ by. ACI 318's SI constants are rounded
// (edge breakout k1 0.6 for 7, 3.2 % more; k2 3.7 for 9, 1.8 % less; breakout 7 for 17, 1.6 % less; 10
// for 24, 0.4 % less) and the catalogue gives its metric values rounded of their own.
constexpr double cUnitsTolerance = 0.05;

void CompareUnits(const TDesign& aFirst, const TDesign& aSecond, TVerdict& aVerdict) {
  if (aFirst.Calculated != aSecond.Calculated) {
    const TDesign& refused = aFirst.Calculated ? aSecond : aFirst;
    if (!refused.Messages.empty() &&
        Contains(refused.Messages.front(), "to the edge of the anchor plate must be at least")) {
      aVerdict.Exceptions.insert(cPlateEdgeAtTheMinimum);
      return;
    }
    aVerdict.Faults.push_back(std::string("calculated in the ") + (aFirst.Calculated ? "first" : "second") +
                              " only" + (refused.Messages.empty() ? "" : ": " + refused.Messages.front()));
    return;
  }
  if (!aFirst.Calculated) return;
  if (!SameLoads(aFirst, aSecond, TRelation::reUnits, 1e-6)) {
    aVerdict.NotCompared = "the window takes another load in one of them";
    return;
  }
  const bool atLimit =
      Close(aFirst.MaxEta, 100, cUnitsTolerance, 0) || Close(aSecond.MaxEta, 100, cUnitsTolerance, 0);
  if (aFirst.Passed != aSecond.Passed && !atLimit)
    aVerdict.Faults.push_back("the verdict changes: eta " + Number(aFirst.MaxEta) + " against " +
                              Number(aSecond.MaxEta));
  // The embedment-depth search steps through depths of each unit system: another depth, other values.
  if (!Close(aFirst.HefMm, aSecond.HefMm, 0.005, 0.01)) {
    aVerdict.NotCompared = "the embedment-depth search chose another depth";
    return;
  }
  const double force = UnitFactors(aFirst, aSecond).first;
  const double length = aFirst.Metric == aSecond.Metric ? 1.0
                        : aFirst.Metric                 ? 1 / foundation::cMillimetresPerInch
                                                        : foundation::cMillimetresPerInch;
  for (std::size_t c = 0; c < aFirst.Combinations.size() && c < aSecond.Combinations.size(); ++c) {
    // The utilisations of the proofs the critical spacing of a bond group excused, in the two designs.
    std::vector<std::pair<double, double>> excused;
    for (const TProof& proof : aFirst.Combinations[c].Proofs) {
      const TProof* other = FindProof(aSecond.Combinations[c].Proofs, proof.Kind);
      if (!proof.Performed && (other == nullptr || !other->Performed)) continue;
      const double first = EtaOf(&proof), second = EtaOf(other);
      if (Close(first, second, cUnitsTolerance, 0.2)) continue;
      if (proof.Family == TFamily::faInteraction && CrossesTwentyPercent(&proof, other) &&
          InteractionFollowsRatios(&proof) && InteractionFollowsRatios(other)) {
        aVerdict.Exceptions.insert(cTwentyPercentRule);
        continue;
      }
      // An interaction whose ratios each agree within the tolerance or are the utilisations of a proof a
      // group at its critical spacing excused (named there), and which is the interaction of its own ratios.
      if (proof.Family == TFamily::faInteraction && other != nullptr && InteractionFollowsRatios(&proof) &&
          InteractionFollowsRatios(other)) {
        const auto ratioHolds = [&](const char* aKey) {
          const double one = proof.Number(aKey), two = other->Number(aKey);
          return Close(one, two, cUnitsTolerance, 0.2) ||
                 std::any_of(excused.begin(), excused.end(), [&](const std::pair<double, double>& aEtas) {
                   return Close(aEtas.first, one, 1e-6, 1e-9) && Close(aEtas.second, two, 1e-6, 1e-9);
                 });
        };
        if (ratioHolds("FBetaN") && ratioHolds("FBetaV")) continue;
      }
      // A bond group joined in one unit system only: each design's group of its own, within the units'
      // tolerance and the squares of the anchors that join.
      if (other != nullptr &&
          BondGroupAtTheCriticalSpacing(proof, *other, aFirst.Combinations[c], aSecond.Combinations[c],
                                        length, force, cUnitsTolerance)) {
        aVerdict.Exceptions.insert(cBondGroupAtTheCriticalSpacing);
        excused.emplace_back(first, second);
        continue;
      }
      if (other != nullptr &&
          ConeGroupAtTheSpacing(proof, *other, aFirst.Combinations[c], aSecond.Combinations[c], length, force,
                                cUnitsTolerance)) {
        aVerdict.Exceptions.insert(cConeGroupAtTheSpacing);
        excused.emplace_back(first, second);
        continue;
      }
      aVerdict.Faults.push_back(Where(c, proof) + ": eta " + Number(first) + " against " + Number(second));
    }
  }
}

// The added component reached the calculation, and nothing else changed.
bool SameLoadsButShear(const TDesign& aFirst, const TDesign& aSecond) {
  if (aFirst.Combinations.size() != aSecond.Combinations.size()) return false;
  for (std::size_t c = 0; c < aFirst.Combinations.size(); ++c) {
    const auto& first = aFirst.Combinations[c].Loads;
    const auto& second = aSecond.Combinations[c].Loads;
    if (first[1] == second[1] && first[2] == second[2]) return false;
    for (std::size_t k : {0u, 3u, 4u, 5u})
      if (!Close(first[k], second[k], 1e-12, 1e-12)) return false;
  }
  return true;
}

bool ChangesShear(TRelation aRelation) {
  return aRelation == TRelation::reSmallShear || aRelation == TRelation::reSmallShearRemoved ||
         aRelation == TRelation::reTurnOneDegree;
}

}  // namespace

void Compare(TRelation aRelation, const TPairInfo& aInfo, const TDesign& aFirst, const TDesign& aSecond,
             TVerdict& aVerdict) {
  if (aSecond.Loaded && !aSecond.Designable && ChangesShear(aRelation)) {
    aVerdict.NotCompared = "the window does not take the changed shear";
    return;
  }
  if (!aSecond.Loaded || !aSecond.Designable) {
    aVerdict.Faults.push_back(std::string(aSecond.Loaded ? "the related position is refused"
                                                         : "the related position does not load") +
                              (aSecond.Messages.empty() ? "" : ": " + aSecond.Messages.front()));
    return;
  }
  if (!aSecond.Offered) {
    // The other unit system's filter may offer other anchors; every other relation keeps the filter.
    if (aRelation == TRelation::reUnits)
      aVerdict.NotCompared = "the other units offer not the same anchor";
    else
      aVerdict.Faults.push_back("the related position does not offer the anchor");
    return;
  }
  if (!aFirst.Calculated && (aRelation == TRelation::reScaledLoads || aRelation == TRelation::reEdgeFarther ||
                             aRelation == TRelation::reSmallShearRemoved)) {
    aVerdict.NotCompared = "the first position of the pair is not calculated";
    return;
  }
  switch (aRelation) {
    case TRelation::reMirror:
    case TRelation::reRotation:
    case TRelation::reHalfTurn:
      return CompareIdentical(aRelation, aFirst, aSecond, -1, aVerdict);
    case TRelation::reEdgeFarther:
      return CompareIdentical(aRelation, aFirst, aSecond, aInfo.MovedEdge, aVerdict);
    case TRelation::reScaledLoads:
      return CompareScaled(aInfo.Factor, aFirst, aSecond, aVerdict);
    case TRelation::reSmallShear:
    case TRelation::reSmallShearRemoved:
    case TRelation::reTurnOneDegree:
      if (!SameLoadsButShear(aFirst, aSecond)) {
        aVerdict.NotCompared = "the window does not take the changed shear";
        return;
      }
      return CompareSmallShear(aFirst, aSecond, aVerdict);
    case TRelation::reUnits:
      return CompareUnits(aFirst, aSecond, aVerdict);
    default:
      return CompareMonotone(aRelation, aFirst, aSecond, aVerdict);
  }
}

}  // namespace tools::property_check
