/*
 * Decides whether an unexpected difference between two designs follows from a known effect of the
 * design rules: a splitting factor, a reduced embedment in a narrow member, a wider bond area, or
 * an anchor that joins or leaves a group. The tests on single proofs first require that the effect
 * is present and then bound the loss or difference it can account for; anything beyond the bound
 * stays unexplained. The tests on whole designs search the governing proofs and return an
 * explanation, or an empty text. Values are read by key, with 1 as the neutral default for factors
 * and 0 for lengths and areas. Small relative margins absorb rounding.
 */
#include "tools/property_exceptions.h"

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
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/position_generator.h"
#include "tools/proof_values.h"
#include "tools/property_design.h"
#include "tools/property_exceptions.h"
#include "tools/property_kinds.h"

namespace tools::property_check {

namespace {

// The anchors in tension form the group (318-14 17.4.2.4, 17.4.5.3; 318-11 D.5.2.4, D.5.5.3; the 2008
// rules' psi_ec,Na): a stiffer concrete (E_c = 57,000 √f'c) lowers E_s/E_c of the plate's elastic
// analysis and moves its neutral axis, so that an anchor beside the compression zone may take a first
// share of tension. It joins the group, whose centroid and area move with it, and ψec falls by more than
// the area gains: the search may need a deeper embedment (TensionMembershipDeepens).
const char* const cTensionGroupMembership =
    "tension group: an anchor's first share of tension joins the group of the anchors in tension (318-14 "
    "17.4.2.4, 17.4.5.3; 318-11 D.5.2.4, D.5.5.3; the 2008 rules' psi_ec,Na)";

// The splitting factor of a proof: ψcp,N and ψcp,Na of the code, ψp,Na of the 2008 rules for bonded
// anchors; 1 where the proof has none.
double SplittingFactor(const TProof& aProof) {
  // The smallest factor counts, not the product: 0.8 and 0.9 give 0.8. Starting at 1 also caps the
  // result there.
  double factor = 1;
  for (const char* key : {"Fpsi_cpN", "Fpsi_cpNa", "Fpsi_pNa", "FPsiCp"})
    factor = std::min(factor, aProof.Number(key, 1));
  return factor;
}

// The factors of a tension group's strength that its membership forms: A/A_0, ψec, ψed, ψcp (2008: ψp,Na)
// and, for the bond, ψg,Na; 0 where the proof is no breakout or bond proof.
double TensionGroupFactors(const TProof& aProof) {
  // The floor avoids a division by zero. A missing area makes the whole product 0, which
  // TensionMembershipDeepens passes over.
  const auto ratio = [&](const char* aPart, const char* aWhole) {
    return aProof.Number(aPart) / std::max(1e-12, aProof.Number(aWhole));
  };
  if (aProof.Family == TFamily::faBreakout)
    return ratio("FA_Nc", "FA_Nc0") * aProof.Number("Fpsi_ecN", 1) * aProof.Number("Fpsi_edN", 1) *
           aProof.Number("Fpsi_cpN", 1);
  if (!IsBond(aProof.Family)) return 0;
  // Fpsi_pNa is only the fallback for Fpsi_cpNa, so a proof that has both is not reduced twice.
  return ratio("FA_Na", "FA_Na0") * aProof.Number("Fpsi_ecNa", 1) * aProof.Number("Fpsi_edNa", 1) *
         aProof.Number("Fpsi_cpNa", aProof.Number("Fpsi_pNa", 1)) * aProof.Number("Fpsi_gNa", 1);
}

}  // namespace

// The strength may fall to the base's strength times the better proof's factor: from 100 with a
// factor of 0.8 down to 80, while 75 stays unexplained. Only families whose strength can carry the
// factor qualify.
bool SplittingFactorExplains(const TProof& aBase, const TProof& aBetter) {
  const bool family = aBase.Family == TFamily::faBreakout || aBase.Family == TFamily::faPullout ||
                      IsBond(aBase.Family) || aBase.Family == TFamily::faPryoutGroup ||
                      aBase.Family == TFamily::faPryoutAnchor;
  const double factor = SplittingFactor(aBetter);
  return family && factor < 1 - 1e-12 && aBetter.Capacity >= aBase.Capacity * factor * (1 - 1e-6);
}

// The margin keeps a 1 that is off by rounding from counting as a reduction.
bool SplittingFactorActs(const TProof& aProof) {
  return SplittingFactor(aProof) < 1 - 1e-12;
}

// With different anchors the two strengths belong to different groups, so utilisations are
// compared instead: a base of 60 % with a factor of 0.75 explains up to 80 %. The lists are
// compared as text.
bool SplittingFactorExplainsOtherAnchors(const TProof& aBase, const TProof& aBetter) {
  const double factor = SplittingFactor(aBetter);
  return aBase.Anchors != aBetter.Anchors && aBase.Family == aBetter.Family && SplittingFactorActs(aBetter) &&
         aBetter.Eta <= aBase.Eta / factor * (1 + 1e-6);
}

// Covers a reduced embedment that grows. The basic breakout strength rises with h_ef^1.5, but the
// reference area with its square; if the real area cannot grow, the strength falls with the root
// of the ratio. From 4 to 9 the bound is sqrt(4/9) = 0.667, so 90 may become 60.
bool NarrowMemberExplains(const TProof& aBase, const TProof& aBetter) {
  const char* key = aBase.Family == TFamily::faBreakout ? "Fh_ef_" : "Fh_ef";
  const bool family = aBase.Family == TFamily::faBreakout || aBase.Family == TFamily::faPryoutGroup ||
                      aBase.Family == TFamily::faPryoutAnchor;
  const double before = aBase.Number(key), after = aBetter.Number(key);
  if (!family || before <= 0 || after <= before * (1 + 1e-9)) return false;
  // A lower edge factor lowers the bound further, while a higher one is not counted on.
  const double psi = aBetter.Number("Fpsi_edN", 1) / aBase.Number("Fpsi_edN", 1);
  return aBetter.Capacity >= aBase.Capacity * std::sqrt(before / after) * std::min(1.0, psi) * (1 - 1e-6);
}

// The reference bond area grows with the square of c_Na while the real area may be held by edges.
// From 4 to 5 the spread is 1.25 and the bound 1/1.5625 = 0.64, so a strength of 100 may fall to
// 64 when the other factors stay.
bool WiderBondArea(const TProof& aBase, const TProof& aBetter) {
  const bool bonded = IsBond(aBase.Family) || aBase.Adhesive;
  const bool wider =
      aBetter.Number("Fc_Na") > aBase.Number("Fc_Na") || aBetter.Number("Fc_crNa") > aBase.Number("Fc_crNa");
  if (!bonded || !wider) return false;
  // A value missing from either proof gives 1 and so leaves the bound alone.
  const auto ratio = [&](const char* aKey) {
    const double before = aBase.Number(aKey), after = aBetter.Number(aKey);
    return before > 0 && after > 0 ? after / before : 1.0;
  };
  const double spread = aBase.Number("Fc_Na") > 0 ? ratio("Fc_Na") : ratio("Fc_crNa");
  // The two keys are alternatives. Where a proof has only one of them, the other ratio is 1 and
  // the product is the one that counts.
  const double splitting = std::min(1.0, ratio("Fpsi_cpNa") * ratio("Fpsi_pNa"));
  const double bound = ratio("FTau") / (spread * spread) * std::min(1.0, ratio("Fpsi_edNa")) * splitting;
  return aBetter.Capacity >= aBase.Capacity * std::min(1.0, bound) * (1 - 1e-6);
}

// Here the bound is a fixed 5 % instead of one derived from the factors: a base of 100 explains 95
// and more, provided a splitting factor fell or one of the two distances grew.
bool WiderSplittingDistance(const TProof& aBase, const TProof& aBetter) {
  const bool bonded = IsBond(aBase.Family) || aBase.Adhesive;
  bool falls = false;
  for (const char* key : {"Fpsi_pNa", "Fpsi_cpNa", "Fpsi_cpN"})
    falls = falls || aBetter.Number(key, 1) < aBase.Number(key, 1);
  for (const char* key : {"Fc_ac", "Fcac"}) falls = falls || aBetter.Number(key) > aBase.Number(key);
  return bonded && falls && aBetter.Capacity >= 0.95 * aBase.Capacity;
}

// Applies to a better design that passes at 95 % or more, where little reserve is left. In a
// governing proof the group factors must have fallen, and the two anchor lists may differ only by
// anchors with a small tension in one design and none in the other.
std::string TensionMembershipDeepens(const TDesign& aBase, const TDesign& aBetter) {
  if (!aBetter.Passed || aBetter.MaxEta < 95) return {};
  // Combinations are paired by index, up to the shorter list.
  for (std::size_t c = 0; c < aBase.Combinations.size() && c < aBetter.Combinations.size(); ++c) {
    const TCombination& base = aBase.Combinations[c];
    const TCombination& better = aBetter.Combinations[c];
    for (const TProof& proof : better.Proofs) {
      if (!proof.Performed || proof.Eta < 95 || proof.Eta < aBetter.MaxEta * (1 - 1e-6)) continue;
      const TProof* other = FindProof(base.Proofs, proof.Kind);
      // The negated comparison also drops a NaN, besides the 0 of a proof that is neither breakout
      // nor bond.
      if (other == nullptr || !other->Performed || !(TensionGroupFactors(proof) > 0) ||
          TensionGroupFactors(proof) >= TensionGroupFactors(*other))
        continue;
      const std::set<int> anchors = AnchorNumbers(proof.Anchors), before = AnchorNumbers(other->Anchors);
      std::vector<int> differ;
      // The sets are sorted, as the algorithm requires. The result holds the anchors found in
      // exactly one list.
      std::set_symmetric_difference(anchors.begin(), anchors.end(), before.begin(), before.end(),
                                    std::back_inserter(differ));
      const auto tension = [](const TCombination& aForces, int aAnchor) {
        const auto found = aForces.Forces.find(aAnchor);
        return found == aForces.Forces.end() ? 0.0 : found->second.N;
      };
      // Small means up to 1 % of the larger demand: at 200 an anchor that goes between 0 and 1.5
      // counts, one that reaches 3 does not. An anchor in tension in both designs never counts.
      const auto firstShare = [&](int aAnchor) {
        const double now = tension(better, aAnchor), then = tension(base, aAnchor);
        const double small = 0.01 * std::max(proof.Demand, other->Demand);
        return (now <= 1e-6 && then > 1e-6 && then <= small) || (then <= 1e-6 && now > 1e-6 && now <= small);
      };
      // The test for empty is needed because all_of holds for an empty range, which would explain
      // two equal groups.
      if (!differ.empty() && std::all_of(differ.begin(), differ.end(), firstShare))
        return cTensionGroupMembership;
    }
  }
  return {};
}

// Looks for a governing proof of the base whose embedment is already reduced, and for a governing
// proof of the same kind in the better design with a still smaller one. Both must govern, so a
// reduction in a minor proof explains nothing.
std::string NarrowMemberEdgeLeaves(const TDesign& aBase, const TDesign& aBetter) {
  if (!aBase.Passed) return {};
  const auto reduced = [](const TProof& aProof) {
    const bool family = aProof.Family == TFamily::faBreakout || aProof.Family == TFamily::faPryoutGroup ||
                        aProof.Family == TFamily::faPryoutAnchor;
    return family ? aProof.Number(aProof.Family == TFamily::faBreakout ? "Fh_ef_" : "Fh_ef") : 0.0;
  };
  // Brings the design's embedment into the unit of the proofs: 101.6 mm becomes 4 for an inch
  // design. If no embedment was read it is 0, no proof passes as reduced, and the result is empty.
  const double hef = aBase.HefMm / (aBase.Metric ? 1.0 : foundation::cMillimetresPerInch);
  for (std::size_t c = 0; c < aBase.Combinations.size() && c < aBetter.Combinations.size(); ++c) {
    const std::vector<const TProof*> better = GoverningProofs(aBetter, aBetter.Combinations[c]);
    for (const TProof* proof : GoverningProofs(aBase, aBase.Combinations[c])) {
      const double before = reduced(*proof);
      if (before <= 0 || before >= hef * (1 - 1e-9)) continue;
      for (const TProof* other : better)
        if (other->Kind == proof->Kind && reduced(*other) > 0 && reduced(*other) < before * (1 - 1e-9))
          return cNarrowMemberEdgeLeaves;
    }
  }
  return {};
}

// Checks the interaction against its own two ratios, in percent. It must be performed exactly when
// both exceed 20, and its utilisation is then their sum over 1.2: 60 and 72 give 110. A null proof
// has nothing to contradict and passes.
bool InteractionFollowsRatios(const TProof* aProof) {
  if (aProof == nullptr) return true;
  const double betaN = aProof->Number("FBetaN"), betaV = aProof->Number("FBetaV");
  const bool both = betaN > 20 + 1e-9 && betaV > 20 + 1e-9;
  if (!aProof->Performed) return !both;
  return both && Close(aProof->Eta, (betaN + betaV) / 1.2, 1e-6, 1e-9);
}

bool CrossesTwentyPercent(const TProof* aFirst, const TProof* aSecond) {
  const auto side = [](const TProof* aProof, const char* aKey) {
    return aProof != nullptr && aProof->Number(aKey) > 20 + 1e-9;
  };
  return side(aFirst, "FBetaV") != side(aSecond, "FBetaV") ||
         side(aFirst, "FBetaN") != side(aSecond, "FBetaN");
}

// Both values have to match the same pair, in its order; matches spread over two pairs do not
// count.
bool SameProofBoth(const std::vector<std::pair<double, double>>& aMoved, double aFirst, double aSecond) {
  for (const auto& [first, second] : aMoved)
    if (Close(first, aFirst, 1e-6, 1e-9) && Close(second, aSecond, 1e-6, 1e-9)) return true;
  return false;
}

// Two designs of one position can differ when an anchor pair sits right at the critical spacing,
// where rounding decides whether the anchors form a group. aLength and aForce turn the first
// design's lengths and forces into the second's units; aTolerance is relative. The test requires
// such a pair, equal basic strengths, and differences in area and demand no larger than the
// differing anchors can cause.
bool BondGroupAtTheCriticalSpacing(const TProof& aFirst, const TProof& aSecond,
                                   const TCombination& aFirstForces, const TCombination& aSecondForces,
                                   double aLength, double aForce, double aTolerance) {
  const bool bonded = IsBond(aFirst.Family) || aFirst.Adhesive;
  if (!bonded || !aFirst.Performed || !aSecond.Performed) return false;
  // The anchors whose squares may join one design's area only: those the two proofs do not both list (an
  // area may also take the squares of anchors it does not list, which overlap those of its anchors).
  const std::set<int> first = AnchorNumbers(aFirst.Anchors), second = AnchorNumbers(aSecond.Anchors);
  std::vector<int> differ;
  for (const auto& [index, anchor] : aFirstForces.Forces)
    if (!first.contains(index) || !second.contains(index)) differ.push_back(index);
  // 2 c_Na of both designs, in the first's length unit.
  const auto critical = [](const TProof& aProof) {
    return 2 * aProof.Number("Fc_Na", aProof.Number("Fc_crNa"));
  };
  const double one = critical(aFirst), other = critical(aSecond) / aLength;
  if (!(one > 0) || !(other > 0)) return false;
  // The window spans the two critical spacings: 10.00 and 10.02 admit a pair 10.01 apart. The
  // margins keep in a pair that lies exactly on either end.
  const double low = std::min(one, other) * (1 - 1e-6), high = std::max(one, other) * (1 + 1e-6);
  bool atTheSpacing = false;
  for (const auto& [index, anchor] : aFirstForces.Forces)
    for (const auto& [otherIndex, otherAnchor] : aFirstForces.Forces) {
      const double spacing = std::hypot(anchor.X - otherAnchor.X, anchor.Y - otherAnchor.Y);
      // Comparing the indices takes each pair once and keeps an anchor from being paired with
      // itself.
      atTheSpacing = atTheSpacing || (index < otherIndex && spacing >= low && spacing <= high);
    }
  if (!atTheSpacing) return false;
  const auto agrees = [&](const char* aKey, double aFactor) {
    // With no absolute tolerance, a value missing in one proof only, read as 0, does not agree
    // with a real one.
    return Close(aFirst.Number(aKey) * aFactor, aSecond.Number(aKey), aTolerance, 0);
  };
  if (!agrees("FN_ba", aForce)) return false;
  // An anchor adds at most one full reference square. Two differing anchors with squares of 100
  // allow the areas to be 200 apart, plus the tolerance. Taking the larger square keeps the bound
  // valid for both designs.
  const double square = std::max(aFirst.Number("FA_Na0") * aLength * aLength, aSecond.Number("FA_Na0"));
  const double area = aFirst.Number("FA_Na") * aLength * aLength;
  if (std::fabs(area - aSecond.Number("FA_Na")) > static_cast<double>(differ.size()) * square * (1 + 1e-9) +
                                                      aTolerance * std::max(area, aSecond.Number("FA_Na")))
    return false;
  // An adhesive pry-out proof is done here; the comparison below adds up anchor tension, which
  // applies to bond proofs only.
  if (!IsBond(aFirst.Family)) return true;
  double joined = 0;
  for (int anchor : differ) {
    const auto found = aSecondForces.Forces.find(anchor);
    if (found != aSecondForces.Forces.end()) joined += std::fabs(found->second.N);
  }
  const double demand = aFirst.Demand * aForce;
  // The demands may differ by the tension of the differing anchors, taken from the second design
  // and therefore already in its units.
  return std::fabs(demand - aSecond.Demand) <=
         aTolerance * std::max(std::fabs(demand), std::fabs(aSecond.Demand)) + joined * (1 + 1e-9);
}

// The counterpart of NarrowMemberExplains for a reduced embedment that shrinks. The strength may
// fall with h_ef^1.5: from 9 to 4 the bound is (4/9)^1.5 = 0.296, so 270 may become 80, and less
// if the splitting factor falls too.
bool NarrowMemberEdgeGone(const TProof& aBase, const TProof& aBetter) {
  const char* key = aBase.Family == TFamily::faBreakout ? "Fh_ef_" : "Fh_ef";
  const bool family = aBase.Family == TFamily::faBreakout || aBase.Family == TFamily::faPryoutGroup ||
                      aBase.Family == TFamily::faPryoutAnchor;
  const double before = aBase.Number(key), after = aBetter.Number(key);
  // Passing this line means before is above after and after above 0, so the division below is
  // sound.
  if (!family || !(after > 0) || after >= before * (1 - 1e-9)) return false;
  const double splitting = std::min(1.0, aBetter.Number("Fpsi_cpN", 1) / aBase.Number("Fpsi_cpN", 1));
  return aBetter.Capacity >= aBase.Capacity * std::pow(after / before, 1.5) * splitting * (1 - 1e-6);
}

// The same idea as BondGroupAtTheCriticalSpacing, for group pry-out proofs whose anchor lists
// differ: the critical spacing is 3 h_ef, and the demand is a shear. aLength and aForce again
// convert the first design into the second's units.
bool ConeGroupAtTheSpacing(const TProof& aFirst, const TProof& aSecond, const TCombination& aFirstForces,
                           const TCombination& aSecondForces, double aLength, double aForce,
                           double aTolerance) {
  if (aFirst.Family != TFamily::faPryoutGroup || !aFirst.Performed || !aSecond.Performed ||
      aFirst.Anchors == aSecond.Anchors)
    return false;
  const std::set<int> first = AnchorNumbers(aFirst.Anchors), second = AnchorNumbers(aSecond.Anchors);
  std::vector<int> differ;
  std::set_symmetric_difference(first.begin(), first.end(), second.begin(), second.end(),
                                std::back_inserter(differ));
  const double one = 3 * aFirst.Number("Fh_ef"), other = 3 * aSecond.Number("Fh_ef") / aLength;
  if (!(one > 0) || !(other > 0)) return false;
  const double low = std::min(one, other) * (1 - 1e-6), high = std::max(one, other) * (1 + 1e-6);
  bool atTheSpacing = false;
  for (const auto& [index, anchor] : aFirstForces.Forces)
    for (const auto& [otherIndex, otherAnchor] : aFirstForces.Forces) {
      const double dy = std::fabs(anchor.X - otherAnchor.X), dz = std::fabs(anchor.Y - otherAnchor.Y);
      // The cones overlap while both distances along the axes are below 3 h_ef.
      const double spacing = std::max(dy, dz);
      atTheSpacing = atTheSpacing || (index < otherIndex && spacing >= low && spacing <= high);
    }
  // The basic strength of a single anchor does not depend on the group, so it has to agree once
  // converted. A difference here has some other cause.
  if (!atTheSpacing || !Close(aFirst.Number("FN_b") * aForce, aSecond.Number("FN_b"), aTolerance, 0))
    return false;
  const auto areaMoves = [&](const char* aArea, const char* aSquare) {
    const double area = aFirst.Number(aArea) * aLength * aLength,
                 square = std::max(aFirst.Number(aSquare) * aLength * aLength, aSecond.Number(aSquare));
    return std::fabs(area - aSecond.Number(aArea)) <=
           static_cast<double>(differ.size()) * square * (1 + 1e-9) +
               aTolerance * std::max(area, aSecond.Number(aArea));
  };
  // An adhesive pry-out proof has to keep within the bound for the bond area as well as for the
  // cone area.
  if (!areaMoves("FA_Nc", "FA_Nc0") || (aFirst.Adhesive && !areaMoves("FA_Na", "FA_Na0"))) return false;
  double joined = 0;
  // The larger shear of the two designs counts, as an anchor may be loaded in either: 10 in the
  // first with an aForce of 0.5 is 5, and against 4 in the second adds 5.
  for (int anchor : differ)
    joined += std::max(AnchorShear(aSecondForces, anchor), AnchorShear(aFirstForces, anchor) * aForce);
  const double demand = aFirst.Demand * aForce;
  return std::fabs(demand - aSecond.Demand) <=
         aTolerance * std::max(std::fabs(demand), std::fabs(aSecond.Demand)) + joined * (1 + 1e-9);
}

}  // namespace tools::property_check
