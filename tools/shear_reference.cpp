#include "tools/shear_reference.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace tools {

namespace {

constexpr double cInfinity = std::numeric_limits<double>::infinity();
// Two anchors form one row where their edge distances differ by no more than this (the calculation's
// length unit): the rows of a layout are whole steps apart.
constexpr double cRowTolerance = 0.1;

// One anchor in the frame of an edge: U along it from its start, C its distance (the member side
// positive), Share the component of its shear the proof takes, Released when its slot frees that
// component.
struct TEdgeItem {
  int Number = 0;
  double U = 0, C = 0, Share = 0;
  bool Released = false;
};

struct TEdgeFrame {
  double Ux = 1, Uy = 0, Length = 0;
  double Low = 0, High = 0;  // the member's extent along the edge
};

TEdgeFrame FrameOf(const TReferenceEdge& aEdge) {
  TEdgeFrame frame;
  const double dx = aEdge.EndX - aEdge.StartX, dy = aEdge.EndY - aEdge.StartY;
  frame.Length = std::hypot(dx, dy);
  if (frame.Length > 0) frame.Ux = dx / frame.Length, frame.Uy = dy / frame.Length;
  frame.Low = aEdge.OpenAtStart ? -cInfinity : 0;
  frame.High = aEdge.OpenAtEnd ? cInfinity : frame.Length;
  return frame;
}

double LargestShear(const std::vector<TReferenceShear>& aShears) {
  double largest = 0;
  for (const TReferenceShear& shear : aShears) largest = std::max(largest, std::hypot(shear.Vx, shear.Vy));
  return largest;
}

// A shear is carried where it exceeds a billionth of the largest: below that it is the rounding of the
// forces' solution.
bool Carries(const TReferenceShear& aShear, double aLargest) {
  return std::hypot(aShear.Vx, aShear.Vy) > 1e-9 * aLargest && aLargest > 0;
}

const TReferenceShear* ShearOf(const std::vector<TReferenceShear>& aShears, int aNumber) {
  for (const TReferenceShear& shear : aShears)
    if (shear.Number == aNumber) return &shear;
  return nullptr;
}

// The slot direction's cosine with a unit vector (0 without a slot).
double SlotCosine(TReferenceSlot aSlot, double aX, double aY) {
  if (aSlot == TReferenceSlot::rsAlongX) return std::fabs(aX);
  if (aSlot == TReferenceSlot::rsAlongY) return std::fabs(aY);
  return 0;
}

// The sheared anchors inside the member in the frame of the edge, with the share towards the edge
// (aAlong false) or the share along it times aSign (aAlong true).
// Under rsCode every anchor inside the member stands in the list, loaded or not (the rows and the front
// row are the geometry's), and a component below aNoForce is none.
std::vector<TEdgeItem> EdgeItems(const TEdgeFrame& aFrame, const TReferenceEdge& aEdge,
                                 const std::vector<TReferenceAnchor>& aAnchors,
                                 const std::vector<TReferenceShear>& aShears, bool aAlong, double aSign,
                                 bool aAll = false, double aNoForce = 0) {
  const double largest = LargestShear(aShears);
  const double nx = aFrame.Uy, ny = -aFrame.Ux;  // outward normal
  std::vector<TEdgeItem> items;
  const TReferenceShear none;
  for (const TReferenceAnchor& anchor : aAnchors) {
    const TReferenceShear* shear = ShearOf(aShears, anchor.Number);
    if (aAll && (shear == nullptr || std::hypot(shear->Vx, shear->Vy) < aNoForce)) shear = &none;
    if (shear == nullptr || (!aAll && !Carries(*shear, largest))) continue;
    const double rx = anchor.X - aEdge.StartX, ry = anchor.Y - aEdge.StartY;
    TEdgeItem item;
    item.Number = anchor.Number;
    item.U = aFrame.Ux * rx + aFrame.Uy * ry;
    item.C = aFrame.Ux * ry - aFrame.Uy * rx;
    if (item.C <= 0) continue;
    item.Share =
        aAlong ? aSign * (aFrame.Ux * shear->Vx + aFrame.Uy * shear->Vy) : nx * shear->Vx + ny * shear->Vy;
    if (std::fabs(item.Share) <= 1e-9 * largest || std::fabs(item.Share) < aNoForce)
      item.Share = 0;  // the rounding of shares that cancel, or a force below the resolution
    item.Released = aAlong ? SlotCosine(anchor.Slot, aFrame.Ux, aFrame.Uy) > 0.999
                           : SlotCosine(anchor.Slot, nx, ny) > 0.999;
    items.push_back(item);
  }
  return items;
}

using TShareSet = std::pair<std::string, std::vector<TEdgeItem>>;

// The front row: the anchors of the set nearest the edge, each carrying its own share in the proof's
// direction and the shares in that direction of the anchors behind it, each passed to the front anchor
// at its place along the edge, or, behind none, to the nearest one along it (evenly to those equally
// near), so that the front row takes the whole shear in that direction. aCarriers are the front anchors
// that may receive a share from behind.
std::vector<TEdgeItem> FrontRow(const std::vector<TEdgeItem>& aItems, double aCMin,
                                const std::vector<int>& aCarriers) {
  const auto inFront = [&](const TEdgeItem& aItem) { return aItem.C <= aCMin + cRowTolerance; };
  std::vector<TEdgeItem> carried;
  for (const TEdgeItem& item : aItems) {
    if (!inFront(item)) continue;
    carried.push_back(item);
    carried.back().Share = std::max(0.0, item.Share);
  }
  const auto carries = [&](const TEdgeItem& aItem) {
    return std::find(aCarriers.begin(), aCarriers.end(), aItem.Number) != aCarriers.end();
  };
  for (const TEdgeItem& behind : aItems) {
    if (inFront(behind) || !(behind.Share > 0)) continue;
    double nearest = cInfinity;
    for (const TEdgeItem& item : carried)
      if (carries(item)) nearest = std::min(nearest, std::fabs(item.U - behind.U));
    const double within = nearest <= 1e-6 ? 1e-6 : nearest + cRowTolerance;
    std::vector<TEdgeItem*> to;
    for (TEdgeItem& item : carried)
      if (carries(item) && std::fabs(item.U - behind.U) <= within) to.push_back(&item);
    for (TEdgeItem* item : to) item->Share += behind.Share / static_cast<double>(to.size());
  }
  std::vector<TEdgeItem> front;
  for (const TEdgeItem& item : carried)
    if (item.Share > 0) front.push_back(item);
  return front;
}

// Each row behind the front one with the rows before it, every anchor under its own share.
void RowsWithThoseBefore(const std::vector<TEdgeItem>& aItems, bool aFrontToo,
                         std::vector<TShareSet>& aSets) {
  std::vector<double> rows;
  for (const TEdgeItem& item : aItems)
    if (std::none_of(rows.begin(), rows.end(),
                     [&](double aRow) { return std::fabs(aRow - item.C) <= cRowTolerance; }))
      rows.push_back(item.C);
  std::sort(rows.begin(), rows.end());
  for (double row : rows) {
    if (row == rows.front() && !aFrontToo) continue;
    std::vector<TEdgeItem> set;
    for (const TEdgeItem& item : aItems)
      if (item.C <= row + cRowTolerance && item.Share > 0) set.push_back(item);
    aSets.emplace_back(row == rows.front() ? "front row" : "rows to the one behind", set);
  }
}

// The sets of anchors loaded in the proof's direction that ACI 318 proves (R17.5.2.1): the front row,
// each anchor of it carrying the shares in that direction of the anchors behind it; where a slot of the
// front row releases the component, each row behind with the rows before it instead; and every loaded
// anchor alone. Only shares in the proof's direction enter: a share the other way belongs to another
// proof, and none is netted against another anchor's.
// Under rsFrontRowCarries the front row is formed also where a front anchor's slot releases the
// component, its anchors that hold the component taking the shares from behind (along the edge all of
// them where none holds it; towards it none then, as anchors sliding towards it bear nothing), and the
// rows behind are proved with the rows before them as well.
std::vector<TShareSet> ShareSets(const std::vector<TEdgeItem>& aItems, TReferenceSets aSets, bool aAlong) {
  std::vector<TShareSet> sets;
  if (aItems.empty()) return sets;
  double cMin = cInfinity;
  for (const TEdgeItem& item : aItems) cMin = std::min(cMin, item.C);
  std::vector<int> front, holding;
  for (const TEdgeItem& item : aItems)
    if (item.C <= cMin + cRowTolerance) {
      front.push_back(item.Number);
      if (!item.Released) holding.push_back(item.Number);
    }
  const bool carries = aSets == TReferenceSets::rsFrontRowCarries;
  const bool released = holding.size() < front.size();
  if (!released || (carries && (aAlong || !holding.empty()))) {
    sets.emplace_back("front row", FrontRow(aItems, cMin, holding.empty() ? front : holding));
    if (carries) RowsWithThoseBefore(aItems, false, sets);
  } else {
    RowsWithThoseBefore(aItems, true, sets);
  }
  for (const TEdgeItem& item : aItems)
    if (item.Share > 0) sets.emplace_back("anchor alone", std::vector<TEdgeItem>{item});
  return sets;
}

// ---- The code's cases (rsCode) -------------------------------------------------------------------------

// One case of R17.5.2.1: the shares it proves and, for a row behind, the breakout body they are proved on.
struct TCodeSet {
  std::string Name;
  std::vector<TEdgeItem> Loaded;
  std::vector<TEdgeItem> Body;  // empty: the loaded anchors' own cones
};

// The cases of one direction: the front row is the nearest row whose holes hold the component, loaded
// or not (an anchor whose slot releases it holds none, and its row is no front row). The share towards
// the edge of an anchor directly behind a front anchor (at its place along the edge) moves onto that
// anchor; every other share behind (aParallel: every share along the edge) moves only where its row
// stands closer to the front row than the front row's c_a1 (the third case), onto the front anchor
// directly in front of it or else the nearest along the edge (evenly to those equally near). Every row behind
// is proved under the shares of itself and of every row in front of it on its own body (the second case),
// whatever moved; each loaded anchor alone under its own share.
std::vector<TCodeSet> CodeSets(const std::vector<TEdgeItem>& aItems, bool aParallel) {
  std::vector<TCodeSet> sets;
  double front = cInfinity;
  for (const TEdgeItem& item : aItems)
    if (!item.Released) front = std::min(front, item.C);
  if (front == cInfinity) return sets;
  const auto behindFront = [&](const TEdgeItem& aItem) { return aItem.C > front + cRowTolerance; };
  std::vector<TEdgeItem> carried;
  for (const TEdgeItem& item : aItems)
    if (!behindFront(item) && item.C >= front - cRowTolerance && !item.Released) {
      carried.push_back(item);
      carried.back().Share = std::max(0.0, item.Share);
    }
  for (const TEdgeItem& behind : aItems) {
    if (!behindFront(behind) || !(behind.Share > 0)) continue;
    TEdgeItem* directly = nullptr;
    for (TEdgeItem& item : carried)
      if (std::fabs(item.U - behind.U) <= cRowTolerance &&
          (directly == nullptr || std::fabs(item.U - behind.U) < std::fabs(directly->U - behind.U)))
        directly = &item;
    const bool third = behind.C - front < front * (1 - 1e-9);  // else c_a1 apart: the second case
    if (directly != nullptr && (third || !aParallel)) {
      directly->Share += behind.Share;
      continue;
    }
    if (!third) continue;
    double nearest = cInfinity;
    for (const TEdgeItem& item : carried) nearest = std::min(nearest, std::fabs(item.U - behind.U));
    std::vector<TEdgeItem*> to;
    for (TEdgeItem& item : carried)
      if (std::fabs(item.U - behind.U) <= nearest + cRowTolerance) to.push_back(&item);
    for (TEdgeItem* item : to) item->Share += behind.Share / static_cast<double>(to.size());
  }
  TCodeSet frontRow{"front row", {}, {}};
  for (const TEdgeItem& item : carried)
    if (item.Share > 0) frontRow.Loaded.push_back(item);
  if (!frontRow.Loaded.empty()) sets.push_back(frontRow);
  std::vector<double> rows;
  for (const TEdgeItem& item : aItems)
    if (behindFront(item) && std::none_of(rows.begin(), rows.end(), [&](double aRow) {
          return std::fabs(aRow - item.C) <= cRowTolerance;
        }))
      rows.push_back(item.C);
  std::sort(rows.begin(), rows.end());
  for (double row : rows) {
    TCodeSet set{"row behind", {}, {}};
    for (const TEdgeItem& item : aItems) {
      if (!(item.Share > 0) || item.C > row + cRowTolerance) continue;
      set.Loaded.push_back(item);
      if (item.C >= row - cRowTolerance) set.Body.push_back(item);
    }
    if (!set.Body.empty()) sets.push_back(set);
  }
  for (const TEdgeItem& item : aItems)
    if (item.Share > 0) sets.push_back({"anchor alone", {item}, {}});
  return sets;
}

// The parts of a set whose breakout cones (1.5 c_a1 either side, the critical row's c_a1) overlap
// along the edge: anchors apart from each other are no group.
std::vector<std::vector<TEdgeItem>> ConeParts(std::vector<TEdgeItem> aSet) {
  std::vector<std::vector<TEdgeItem>> parts;
  if (aSet.empty()) return parts;
  double ca1 = 0;
  for (const TEdgeItem& item : aSet) ca1 = std::max(ca1, item.C);
  std::sort(aSet.begin(), aSet.end(), [](const TEdgeItem& a, const TEdgeItem& b) { return a.U < b.U; });
  parts.push_back({aSet.front()});
  for (std::size_t i = 1; i < aSet.size(); ++i) {
    if (aSet[i].U - aSet[i - 1].U >= 3 * ca1 * (1 - 1e-9)) parts.emplace_back();
    parts.back().push_back(aSet[i]);
  }
  return parts;
}

// The length of the union of the intervals [u − r, u + r] within [aLow, aHigh].
double CoveredLength(std::vector<double> aCentres, double aHalfWidth, double aLow, double aHigh) {
  std::sort(aCentres.begin(), aCentres.end());
  double length = 0, reached = -cInfinity;
  for (double centre : aCentres) {
    const double from = std::max({centre - aHalfWidth, aLow, reached});
    const double to = std::min(centre + aHalfWidth, aHigh);
    if (to > from) length += to - from;
    reached = std::max(reached, to);
  }
  return length;
}

// 17.5.2.1 (D.6.2.1) for one part: aParallel proves a share along the edge as though it pointed
// towards it, at twice the strength with ψ_ed,V = 1 (17.5.2.1(c)).
// aBody, where not empty, is the breakout body the shares of aPart are proved on (a row behind under the
// shares of the rows in front, R17.5.2.1's second case): its anchors give c_a1, A_Vc, c_a2 and the
// centroid e'_V is measured to.
TReferenceProof EdgeProof(const std::string& aCase, const std::vector<TEdgeItem>& aPart,
                          const TEdgeFrame& aFrame, const TReferenceMember& aMember,
                          const TReferenceValues& aValues, bool aParallel,
                          const std::vector<TEdgeItem>& aBody = {}) {
  TReferenceProof proof;
  proof.Case = aCase;
  const std::vector<TEdgeItem>& body = aBody.empty() ? aPart : aBody;
  if (!aBody.empty())
    for (const TEdgeItem& item : aBody) proof.Body.push_back(item.Number);
  double ca1 = 0, uMin = cInfinity, uMax = -cInfinity, mean = 0, moment = 0;
  for (const TEdgeItem& item : aPart) {
    proof.Anchors.push_back(item.Number);
    proof.Shares.push_back(item.Share);
    proof.Demand += item.Share;
    moment += item.Share * item.U;
  }
  for (const TEdgeItem& item : body) {
    mean += item.U / static_cast<double>(body.size());
    ca1 = std::max(ca1, item.C);
    uMin = std::min(uMin, item.U);
    uMax = std::max(uMax, item.U);
  }
  const double h = aMember.Thickness;
  const double ca2Low = uMin - aFrame.Low, ca2High = aFrame.High - uMax;
  // 17.5.2.4 (D.6.2.4): a narrow, thin member limits c_a1; s is the largest spacing along the edge
  // (perpendicular to the shear) between neighbouring anchors of the set.
  std::vector<double> along;
  for (const TEdgeItem& item : body) along.push_back(item.U);
  std::sort(along.begin(), along.end());
  double spacing = 0;
  for (std::size_t i = 1; i < along.size(); ++i) spacing = std::max(spacing, along[i] - along[i - 1]);
  if (ca2Low < 1.5 * ca1 && ca2High < 1.5 * ca1 && h < 1.5 * ca1)
    ca1 = std::min(ca1, std::max({std::max(ca2Low, ca2High) / 1.5, h / 1.5, spacing / 3}));
  proof.Ca1 = ca1;
  std::vector<double> centres;
  for (const TEdgeItem& item : body) centres.push_back(item.U);
  proof.Avc = CoveredLength(centres, 1.5 * ca1, aFrame.Low, aFrame.High) * std::min(1.5 * ca1, h);
  proof.Avc0 = 4.5 * ca1 * ca1;
  // 17.5.2.5 (D.6.2.5): e'_V between the shares' resultant and the centroid of the anchors that carry them.
  proof.EccentricityV = proof.Demand > 0 ? std::fabs(moment / proof.Demand - mean) : 0;
  proof.PsiEcV = std::min(1.0, 1 / (1 + 2 * proof.EccentricityV / (3 * ca1)));
  const double ca2 = std::min(ca2Low, ca2High);
  proof.PsiEdV = aParallel || ca2 >= 1.5 * ca1 ? 1.0 : 0.7 + 0.3 * ca2 / (1.5 * ca1);
  proof.PsiHV = h > 0 ? std::max(1.0, std::sqrt(1.5 * ca1 / h)) : 1.0;
  proof.Vb = ReferenceBasicShear(aValues, ca1);
  const double vcb =
      proof.Avc / proof.Avc0 * proof.PsiEcV * proof.PsiEdV * aValues.PsiCV * proof.PsiHV * proof.Vb;
  proof.Strength = (aParallel ? 2 : 1) * aValues.PhiShear * aValues.SeismicShear * vcb;
  proof.Eta = proof.Strength > 0 ? 100 * proof.Demand / proof.Strength : cInfinity;
  return proof;
}

std::vector<TReferenceProof> EdgeProofs(const std::vector<TEdgeItem>& aItems, const TEdgeFrame& aFrame,
                                        const TReferenceMember& aMember, const TReferenceValues& aValues,
                                        bool aParallel, const std::string& aPrefix, TReferenceSets aSets) {
  std::vector<TReferenceProof> proofs;
  if (aSets == TReferenceSets::rsCode) {
    for (const TCodeSet& set : CodeSets(aItems, aParallel)) {
      if (!set.Body.empty()) {
        proofs.push_back(
            EdgeProof(aPrefix + set.Name, set.Loaded, aFrame, aMember, aValues, aParallel, set.Body));
        continue;
      }
      for (const auto& part : ConeParts(set.Loaded))
        proofs.push_back(EdgeProof(aPrefix + set.Name, part, aFrame, aMember, aValues, aParallel));
    }
    return proofs;
  }
  for (const auto& [name, set] : ShareSets(aItems, aSets, aParallel))
    for (const auto& part : ConeParts(set))
      proofs.push_back(EdgeProof(aPrefix + name, part, aFrame, aMember, aValues, aParallel));
  return proofs;
}

TReferenceProof Governing(const std::vector<TReferenceProof>& aProofs) {
  TReferenceProof governing;
  for (const TReferenceProof& proof : aProofs)
    if (proof.Eta > governing.Eta) governing = proof;
  return governing;
}

// Whether the cones of a part (1.5 c_a1 either side, the larger c_a1 of the two sets) overlap those of
// the anchors aNumbers along the edge, their places taken from aItems: one breakout body then.
bool ConesOverlap(const std::vector<TEdgeItem>& aPart, const std::vector<int>& aNumbers,
                  const std::vector<TEdgeItem>& aItems) {
  std::vector<TEdgeItem> others;
  for (const TEdgeItem& item : aItems)
    if (std::find(aNumbers.begin(), aNumbers.end(), item.Number) != aNumbers.end()) others.push_back(item);
  double ca1 = 0;
  for (const TEdgeItem& item : aPart) ca1 = std::max(ca1, item.C);
  for (const TEdgeItem& item : others) ca1 = std::max(ca1, item.C);
  for (const TEdgeItem& a : aPart)
    for (const TEdgeItem& b : others)
      if (std::fabs(a.U - b.U) < 3 * ca1 * (1 - 1e-9)) return true;
  return false;
}

// The parallel part of the shear on the anchors of a perpendicular proof, of either sign, proved as
// 17.5.2.1(c) does: for the front row the parallel proof of the same row (its anchors carrying the shares
// along the edge of the anchors behind them), each part of it whose cones overlap those of the proof;
// for the other sets their anchors' own shares along the edge.
double ParallelPartOf(const TReferenceProof& aProof, const std::vector<TEdgeItem> (&aAlong)[2],
                      const TEdgeFrame& aFrame, const TReferenceMember& aMember,
                      const TReferenceValues& aValues, TReferenceSets aSets) {
  const auto inProof = [&](const TEdgeItem& aItem) {
    return std::find(aProof.Anchors.begin(), aProof.Anchors.end(), aItem.Number) != aProof.Anchors.end();
  };
  double eta = 0;
  if (aSets == TReferenceSets::rsCode) {
    const auto in = [](const std::vector<int>& aNumbers, const TEdgeItem& aItem) {
      return std::find(aNumbers.begin(), aNumbers.end(), aItem.Number) != aNumbers.end();
    };
    for (const auto& items : aAlong) {
      if (aProof.Case == "front row") {
        // One breakout body under an inclined shear: the parallel front row's parts in the same row as the
        // perpendicular one (a slot along the edge may put the parallel front row farther back, a body of
        // its own), their cones overlapping.
        double row = 0;
        for (const TEdgeItem& item : items)
          if (in(aProof.Anchors, item)) row = std::max(row, item.C);
        const auto sameRow = [&](const std::vector<TEdgeItem>& aPart) {
          double c = 0;
          for (const TEdgeItem& item : aPart) c = std::max(c, item.C);
          return std::fabs(c - row) <= cRowTolerance;
        };
        for (const TCodeSet& set : CodeSets(items, true))
          if (set.Name == "front row") {
            for (const auto& part : ConeParts(set.Loaded))
              if (sameRow(part) && ConesOverlap(part, aProof.Anchors, items))
                eta = std::max(eta, EdgeProof("", part, aFrame, aMember, aValues, true).Eta);
            break;
          }
        continue;
      }
      std::vector<TEdgeItem> own, body;
      if (aProof.Case == "row behind") {
        // The row behind takes the shares along the edge of itself and the rows in front on the anchors
        // of its row loaded along the edge, one body with the perpendicular one; none where none is.
        double row = 0;
        for (const TEdgeItem& item : items)
          if (in(aProof.Body, item)) row = std::max(row, item.C);
        for (const TEdgeItem& item : items) {
          if (!(item.Share > 0) || item.C > row + cRowTolerance) continue;
          own.push_back(item);
          if (item.C >= row - cRowTolerance) body.push_back(item);
        }
        if (body.empty()) continue;
        eta = std::max(eta, EdgeProof("", own, aFrame, aMember, aValues, true, body).Eta);
        continue;
      }
      for (const TEdgeItem& item : items) {
        if (in(aProof.Anchors, item) && item.Share > 0) own.push_back(item);
        if (in(aProof.Body, item)) body.push_back(item);
      }
      if (own.empty()) continue;
      if (!aProof.Body.empty())
        eta = std::max(eta, EdgeProof("", own, aFrame, aMember, aValues, true, body).Eta);
      else
        for (const auto& part : ConeParts(own))
          eta = std::max(eta, EdgeProof("", part, aFrame, aMember, aValues, true).Eta);
    }
    return eta;
  }
  for (const auto& items : aAlong) {
    std::vector<std::vector<TEdgeItem>> parts;
    if (aProof.Case == "front row") {
      for (const auto& [name, set] : ShareSets(items, aSets, true))
        if (name == "front row") {
          for (const auto& part : ConeParts(set))
            if (ConesOverlap(part, aProof.Anchors, items)) parts.push_back(part);
          break;
        }
    } else {
      std::vector<TEdgeItem> own;
      for (const TEdgeItem& item : items)
        if (item.Share > 0 && inProof(item)) own.push_back(item);
      parts = ConeParts(own);
    }
    for (const auto& part : parts)
      eta = std::max(eta, EdgeProof("", part, aFrame, aMember, aValues, true).Eta);
  }
  return eta;
}

// ---- Pry-out ----------------------------------------------------------------------------------------

// An anchor with the magnitude of its shear, the tension it pries the concrete behind it with.
struct TPryoutItem {
  int Number = 0;
  double X = 0, Y = 0, V = 0;
  double Vx = 0, Vy = 0;
};

// The area of the union of squares of side aSide about the anchors, within the member's rectangle.
double SquaresArea(const std::vector<TPryoutItem>& aGroup, double aSide, const TReferenceMember& aMember) {
  std::vector<double> xs, ys;
  for (const TPryoutItem& item : aGroup) {
    xs.push_back(std::clamp(item.X - aSide / 2, aMember.Left, aMember.Right));
    xs.push_back(std::clamp(item.X + aSide / 2, aMember.Left, aMember.Right));
    ys.push_back(std::clamp(item.Y - aSide / 2, aMember.Bottom, aMember.Top));
    ys.push_back(std::clamp(item.Y + aSide / 2, aMember.Bottom, aMember.Top));
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  double area = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const double mx = (xs[i] + xs[i + 1]) / 2, my = (ys[j] + ys[j + 1]) / 2;
      const bool covered = std::any_of(aGroup.begin(), aGroup.end(), [&](const TPryoutItem& aItem) {
        return std::fabs(aItem.X - mx) <= aSide / 2 && std::fabs(aItem.Y - my) <= aSide / 2;
      });
      if (covered) area += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
    }
  return area;
}

// The distances of a group to the four sides of the member (infinite where a side has no edge).
std::vector<double> SideDistances(const std::vector<TPryoutItem>& aGroup, const TReferenceMember& aMember) {
  std::vector<double> sides(4, cInfinity);
  for (const TPryoutItem& item : aGroup) {
    sides[0] = std::min(sides[0], item.X - aMember.Left);
    sides[1] = std::min(sides[1], aMember.Right - item.X);
    sides[2] = std::min(sides[2], item.Y - aMember.Bottom);
    sides[3] = std::min(sides[3], aMember.Top - item.Y);
  }
  return sides;
}

// 17.4.2.3 (D.5.2.3): within 1.5 h_ef of three or more edges h_ef is limited to max(c_a,max/1.5, s/3),
// c_a,max the largest of the group's distances to those edges, s the maximum spacing between anchors
// within the group: the longest side of the group's outline (its convex hull) shorter than 3 h_ef, as
// a spacing of 3 h_ef or more parts the cones. A row of anchors is its own outline, each gap a side.
double ReducedHef(const std::vector<TPryoutItem>& aGroup, const TReferenceMember& aMember, double aHef) {
  int near = 0;
  double caMax = 0;
  // "Less than 1.5 h_ef": an edge at 1.5 h_ef, to the rounding of the unit conversions, is not within.
  for (double side : SideDistances(aGroup, aMember))
    if (side < 1.5 * aHef * (1 - 1e-9)) ++near, caMax = std::max(caMax, side);
  if (near < 3) return aHef;
  // Andrew's monotone chain; collinear points stay on the outline, so a row keeps every gap.
  std::vector<std::pair<double, double>> points;
  for (const TPryoutItem& item : aGroup) points.emplace_back(item.X, item.Y);
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  const auto cross = [](const std::pair<double, double>& o, const std::pair<double, double>& a,
                        const std::pair<double, double>& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
  };
  std::vector<std::pair<double, double>> hull;
  if (points.size() > 1) {
    for (int pass = 0; pass < 2; ++pass) {
      const std::size_t start = hull.size();
      for (std::size_t k = 0; k < points.size(); ++k) {
        const auto& point = pass == 0 ? points[k] : points[points.size() - 1 - k];
        while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), point) < 0)
          hull.pop_back();
        hull.push_back(point);
      }
      hull.pop_back();  // the last point of a pass starts the next
    }
  }
  double s = 0;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const auto& a = hull[i];
    const auto& b = hull[(i + 1) % hull.size()];
    const double length = std::hypot(a.first - b.first, a.second - b.second);
    if (length < 3 * aHef) s = std::max(s, length);
  }
  return std::min(aHef, std::max(caMax / 1.5, s / 3));
}

// 17.4.2.4 (D.5.2.4) for one axis: ψ_ec,N = 1 / (1 + e'_N / (1.5 h_ef)), no more than 1.
double AxisPsiEcN(double aEccentricity, double aHef) {
  return std::min(1.0, 1 / (1 + 2 * aEccentricity / (3 * aHef)));
}

// 17.5.3.1 (D.6.3.1) with N_cp = N_cb of 17.4.2.1: the group under the sum of its anchors' |V_i|, e'_N
// per axis between the point the magnitudes weight and the centroid of the group's anchors (17.4.2.4,
// D.5.2.4 through 17.5.3.1), ψ_ec,N the product of the two axis factors.
TReferencePryoutProof PryoutProof(const std::string& aCase, const std::vector<TPryoutItem>& aGroup,
                                  const TReferenceMember& aMember, const TReferenceValues& aValues) {
  TReferencePryoutProof proof;
  proof.Case = aCase;
  double px = 0, py = 0, cx = 0, cy = 0;
  const double n = static_cast<double>(aGroup.size());
  for (const TPryoutItem& item : aGroup) {
    proof.Anchors.push_back(item.Number);
    proof.Demand += item.V;
    px += item.V * item.X, py += item.V * item.Y, cx += item.X / n, cy += item.Y / n;
  }
  if (proof.Demand > 0) {
    proof.EccentricityNX = std::fabs(px / proof.Demand - cx);
    proof.EccentricityNY = std::fabs(py / proof.Demand - cy);
  }
  const double hef = ReducedHef(aGroup, aMember, aValues.Hef);
  proof.HefReduced = hef;
  proof.Anc = SquaresArea(aGroup, 3 * hef, aMember);
  proof.Anc0 = 9 * hef * hef;
  proof.PsiEcN = AxisPsiEcN(proof.EccentricityNX, hef) * AxisPsiEcN(proof.EccentricityNY, hef);
  double caMin = cInfinity;
  for (double side : SideDistances(aGroup, aMember)) caMin = std::min(caMin, side);
  proof.PsiEdN = std::min(1.0, 0.7 + 0.3 * caMin / (1.5 * hef));
  if (aValues.Cac > 0 && caMin < aValues.Cac)
    proof.PsiCpN = std::min(1.0, std::max(caMin, 1.5 * aValues.Hef) / aValues.Cac);
  proof.Nb = aValues.Kc * aValues.LambdaA * std::sqrt(aValues.Fc) * std::pow(hef, 1.5) *
             (aValues.Metric ? 0.001 : 1);
  proof.Ncb = proof.Anc / proof.Anc0 * proof.PsiEcN * proof.PsiEdN * proof.PsiCpN * proof.Nb;
  proof.Strength = aValues.PhiPryout * aValues.SeismicShear * aValues.Kcp * proof.Ncb;
  proof.Eta = proof.Strength > 0 ? 100 * proof.Demand / proof.Strength : cInfinity;
  return proof;
}

// The group under rsCode: the larger utilisation of the reading of PryoutProof (Σ|V_i| at the point the
// magnitudes weight) and of the resultant of the shares on its line of action, e'_N the line's distance
// from the group's centroid, at most the group's largest spacing, as one axis factor.
TReferencePryoutProof PryoutProofCode(const std::string& aCase, const std::vector<TPryoutItem>& aGroup,
                                      const TReferenceMember& aMember, const TReferenceValues& aValues) {
  TReferencePryoutProof magnitudes = PryoutProof(aCase, aGroup, aMember, aValues);
  double rx = 0, ry = 0, cx = 0, cy = 0;
  const double n = static_cast<double>(aGroup.size());
  for (const TPryoutItem& item : aGroup) rx += item.Vx, ry += item.Vy, cx += item.X / n, cy += item.Y / n;
  const double resultant = std::hypot(rx, ry);
  if (!(resultant >= aValues.NoForce) || resultant <= 0) return magnitudes;
  double moment = 0;
  for (const TPryoutItem& item : aGroup) moment += (item.X - cx) * item.Vy - (item.Y - cy) * item.Vx;
  TReferencePryoutProof line = magnitudes;
  line.Demand = resultant;
  // The line's distance from the centroid, |M| / |R|, as one axis factor, no farther than the group's
  // largest spacing (beyond it the torsion is the anchors' own shares, the first reading's).
  double width = 0;
  for (const TPryoutItem& first : aGroup)
    for (const TPryoutItem& second : aGroup)
      width = std::max(width, std::hypot(first.X - second.X, first.Y - second.Y));
  line.EccentricityNX = std::min(std::fabs(moment) / resultant, width);
  line.EccentricityNY = 0;
  const double hef = line.HefReduced;
  line.PsiEcN = AxisPsiEcN(line.EccentricityNX, hef) * AxisPsiEcN(line.EccentricityNY, hef);
  line.Ncb = line.Anc / line.Anc0 * line.PsiEcN * line.PsiEdN * line.PsiCpN * line.Nb;
  line.Strength = aValues.PhiPryout * aValues.SeismicShear * aValues.Kcp * line.Ncb;
  line.Eta = line.Strength > 0 ? 100 * line.Demand / line.Strength : cInfinity;
  line.Resultant = true;
  return line.Eta > magnitudes.Eta ? line : magnitudes;
}

// The anchors whose 3 h_ef squares overlap, chained: every anchor of the plate resists shear (a slot frees
// it in one direction only), so the group is formed by the cones, never by which anchors carry a share.
// Squares that touch, to the rounding of the coordinates, do not overlap.
std::vector<std::vector<TPryoutItem>> ConeGroups(const std::vector<TPryoutItem>& aItems, double aSide) {
  std::vector<int> group(aItems.size(), -1);
  int groups = 0;
  for (std::size_t seed = 0; seed < aItems.size(); ++seed) {
    if (group[seed] >= 0) continue;
    std::vector<std::size_t> open{seed};
    group[seed] = groups;
    while (!open.empty()) {
      const std::size_t at = open.back();
      open.pop_back();
      for (std::size_t j = 0; j < aItems.size(); ++j)
        if (group[j] < 0 && std::fabs(aItems[j].X - aItems[at].X) < aSide * (1 - 1e-9) &&
            std::fabs(aItems[j].Y - aItems[at].Y) < aSide * (1 - 1e-9)) {
          group[j] = groups;
          open.push_back(j);
        }
    }
    ++groups;
  }
  std::vector<std::vector<TPryoutItem>> result(static_cast<std::size_t>(groups));
  for (std::size_t i = 0; i < aItems.size(); ++i)
    result[static_cast<std::size_t>(group[i])].push_back(aItems[i]);
  return result;
}

}  // namespace

bool ReferenceHolds(double aEngineEta, double aReferenceEta) {
  return !(aEngineEta < aReferenceEta * (1 - 1e-6) - 1e-9);
}

double ReferenceNoForce(bool aMetric) {
  return aMetric ? 0.001 : 0.2248;
}

std::vector<TReferenceShear> ReferencePlateShares(const std::vector<TReferenceAnchor>& aAnchors,
                                                  const TReferenceLoad& aLoad, double aNoForce) {
  // Which components each anchor holds: a slot releases the one along it.
  const auto holdsX = [](const TReferenceAnchor& aAnchor) {
    return aAnchor.Slot != TReferenceSlot::rsAlongX;
  };
  const auto holdsY = [](const TReferenceAnchor& aAnchor) {
    return aAnchor.Slot != TReferenceSlot::rsAlongY;
  };
  double nx = 0, ny = 0, xc = 0, yc = 0;
  for (const TReferenceAnchor& anchor : aAnchors) {
    if (holdsX(anchor)) nx += 1, yc += anchor.Y;
    if (holdsY(anchor)) ny += 1, xc += anchor.X;
  }
  if (nx > 0) yc /= nx;
  if (ny > 0) xc /= ny;
  const bool vx = aLoad.Vx != 0, vy = aLoad.Vy != 0;
  if ((vx && nx == 0) || (vy && ny == 0)) return {};
  // The torsion about the torsion centre (xc, yc): the moment and the load's own about that point.
  const double moment = aLoad.Torsion + (aLoad.X - xc) * aLoad.Vy - (aLoad.Y - yc) * aLoad.Vx;
  double polar = 0;
  for (const TReferenceAnchor& anchor : aAnchors) {
    if (holdsX(anchor)) polar += (anchor.Y - yc) * (anchor.Y - yc);
    if (holdsY(anchor)) polar += (anchor.X - xc) * (anchor.X - xc);
  }
  const double loadScale = std::max({std::fabs(aLoad.Vx), std::fabs(aLoad.Vy), aNoForce, 1e-300});
  const bool torsion = std::fabs(moment) > 1e-9 * loadScale * 1e3;
  if (torsion && !(polar > 0)) return {};
  std::vector<TReferenceShear> shears;
  for (const TReferenceAnchor& anchor : aAnchors) {
    TReferenceShear shear{anchor.Number, 0, 0};
    if (holdsX(anchor)) shear.Vx = aLoad.Vx / nx - (torsion ? moment * (anchor.Y - yc) / polar : 0.0);
    if (holdsY(anchor)) shear.Vy = aLoad.Vy / ny + (torsion ? moment * (anchor.X - xc) / polar : 0.0);
    if (std::hypot(shear.Vx, shear.Vy) < aNoForce) shear.Vx = shear.Vy = 0;
    shears.push_back(shear);
  }
  return shears;
}

TReferenceValues ReferenceValuesOf(const TReferenceProduct& aProduct,
                                   const TReferenceConditions& aConditions) {
  TReferenceValues values;
  values.Edition = aConditions.Edition;
  values.Metric = aConditions.Metric;
  values.Hef = aProduct.Hef;
  values.Da = aProduct.Da;
  values.NoForce = ReferenceNoForce(aConditions.Metric);
  // 17.2.7 (D.3.7): f'c at most 8,000 psi for post-installed anchors; the SI code 55 N/mm².
  const double psiToMpa = 0.00689475729;
  values.Fc =
      aConditions.Metric ? std::min(aConditions.FcPsi * psiToMpa, 55.0) : std::min(aConditions.FcPsi, 8000.0);
  values.LambdaA = 1;  // normalweight concrete (17.2.6, D.3.6)
  // 17.3.3(c) (D.4.4(c)): concrete in shear 0.75 with supplementary reinforcement (Condition A), 0.70
  // without (B); with the load factors of Appendix C (D.4.5(c)) 0.85 and 0.75.
  values.PhiShear =
      aConditions.AppendixC ? (aConditions.ConditionA ? 0.85 : 0.75) : (aConditions.ConditionA ? 0.75 : 0.70);
  values.PhiPryout = values.PhiShear;
  // 17.5.2.7 (D.6.2.7): uncracked 1.4; cracked 1.0, 1.2 with an edge bar of No. 4 or more, 1.4 with it
  // enclosed by stirrups.
  values.PsiCV = !aConditions.Cracked       ? 1.4
                 : aConditions.EdgeStirrups ? 1.4
                 : aConditions.EdgeBar      ? 1.2
                                            : 1.0;
  values.SeismicShear = aConditions.SeismicCF && (aConditions.Edition == TReferenceEdition::re08 ||
                                                  aConditions.LegacySeismicShear)
                            ? 0.75
                            : 1.0;
  values.Kc = aConditions.Cracked ? aProduct.KcCracked : aProduct.KcUncracked;
  values.Kcp = aProduct.Kcp;
  // ψ_cp,N (17.4.2.6, D.5.2.7): post-installed anchors in uncracked concrete without reinforcement against
  // splitting only.
  if (!aConditions.Cracked && !aConditions.SplittingReinforcement) {
    if (!aProduct.Adhesive) {
      values.Cac = aProduct.Cac;
    } else if (aProduct.Hef > 0 && aProduct.Da > 0) {
      const double base = aConditions.Metric ? 2500 * psiToMpa : 2500;
      const double tau = aProduct.TauUncracked * std::pow(values.Fc / base, aProduct.TauExponent);
      const double tauMax =
          aProduct.KcUncracked * std::sqrt(aProduct.Hef * values.Fc) / (std::numbers::pi * aProduct.Da);
      const double tauPrime = aProduct.Kappa * std::min(tau, tauMax);
      const double ratio = std::min(aConditions.Thickness / aProduct.Hef, 2.4);
      values.Cac =
          aProduct.Hef * std::pow(tauPrime / (aConditions.Metric ? 8.0 : 1160.0), 0.4) * (3.1 - 0.7 * ratio);
    }
  }
  return values;
}

double ReferenceBasicShear(const TReferenceValues& aValues, double aCa1) {
  const double le = std::min(aValues.Hef, 8 * aValues.Da);
  const double k1 = aValues.Metric ? 0.6 : 7, k2 = aValues.Metric ? 3.7 : 9;
  const double root = aValues.LambdaA * std::sqrt(aValues.Fc) * std::pow(aCa1, 1.5);
  double vb = k1 * std::pow(le / aValues.Da, 0.2) * std::sqrt(aValues.Da) * root;
  if (aValues.Edition != TReferenceEdition::re08) vb = std::min(vb, k2 * root);
  return aValues.Metric ? vb * 0.001 : vb;
}

TReferenceEdgeResult ReferenceEdge(const TReferenceMember& aMember, const TReferenceEdge& aEdge,
                                   const std::vector<TReferenceAnchor>& aAnchors,
                                   const std::vector<TReferenceShear>& aShears,
                                   const TReferenceValues& aValues, TReferenceSets aSets) {
  TReferenceEdgeResult result;
  result.EdgeIndex = aEdge.Index;
  const TEdgeFrame frame = FrameOf(aEdge);
  const bool code = aSets == TReferenceSets::rsCode;
  const std::vector<TReferenceProof> perpendicular =
      EdgeProofs(EdgeItems(frame, aEdge, aAnchors, aShears, false, 1, code, aValues.NoForce), frame, aMember,
                 aValues, false, "", aSets);
  result.Perpendicular = Governing(perpendicular);
  const std::vector<TEdgeItem> along[2] = {
      EdgeItems(frame, aEdge, aAnchors, aShears, true, 1, code, aValues.NoForce),
      EdgeItems(frame, aEdge, aAnchors, aShears, true, -1, code, aValues.NoForce)};
  for (int sign = 0; sign < 2; ++sign) {
    const TReferenceProof proof = Governing(EdgeProofs(along[sign], frame, aMember, aValues, true,
                                                       sign == 0 ? "parallel +, " : "parallel -, ", aSets));
    if (proof.Eta > result.Parallel.Eta) result.Parallel = proof;
  }
  result.Combined = std::max(result.Perpendicular.Eta, result.Parallel.Eta);
  for (const TReferenceProof& proof : perpendicular)
    result.Combined = std::max(
        result.Combined, std::hypot(proof.Eta, ParallelPartOf(proof, along, frame, aMember, aValues, aSets)));
  return result;
}

TReferencePryoutResult ReferencePryout(const TReferenceMember& aMember,
                                       const std::vector<TReferenceAnchor>& aAnchors,
                                       const std::vector<TReferenceShear>& aShears,
                                       const TReferenceValues& aValues, TReferenceSets aSets) {
  TReferencePryoutResult result;
  const bool code = aSets == TReferenceSets::rsCode;
  std::vector<TPryoutItem> items;
  for (const TReferenceAnchor& anchor : aAnchors) {
    const TReferenceShear* shear = ShearOf(aShears, anchor.Number);
    const double v = shear != nullptr ? std::hypot(shear->Vx, shear->Vy) : 0.0;
    // The code's group: the anchors that carry shear; an anchor that carries none pushes no concrete out.
    if (code && !(v > 0 && v >= aValues.NoForce)) continue;
    // A component below the resolution is none, as the whole force is.
    const auto resolved = [&](double aComponent) {
      return !code || std::fabs(aComponent) >= aValues.NoForce ? aComponent : 0.0;
    };
    const double vx = resolved(shear != nullptr ? shear->Vx : 0.0),
                 vy = resolved(shear != nullptr ? shear->Vy : 0.0);
    items.push_back({anchor.Number, anchor.X, anchor.Y, code ? std::hypot(vx, vy) : v, vx, vy});
  }
  for (const auto& group : ConeGroups(items, 3 * aValues.Hef)) {
    TReferencePryoutProof proof = code ? PryoutProofCode("group", group, aMember, aValues)
                                       : PryoutProof("group", group, aMember, aValues);
    if (proof.Eta > result.Group.Eta) result.Group = proof;
  }
  for (const TPryoutItem& item : items) {
    if (item.V <= 0) continue;
    TReferencePryoutProof proof = PryoutProof("anchor alone", {item}, aMember, aValues);
    if (proof.Eta > result.Alone.Eta) result.Alone = proof;
  }
  result.Eta = std::max(result.Group.Eta, result.Alone.Eta);
  return result;
}

}  // namespace tools
