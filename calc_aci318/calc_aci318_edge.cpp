// Shared steps of the concrete edge proofs.
#include "calc_aci318/calc_aci318_edge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calc_aci318/anchor_design_formulas.h"
#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {

std::unique_ptr<core::TSchnittkraefte> ShearedEdgeAnchors(const core::TSchnittkraefte& aEdgeForces) {
  auto sheared = std::make_unique<core::TSchnittkraefte>();
  sheared->SKType().Assign(aEdgeForces.SKType());
  for (const auto& anchor : aEdgeForces) {
    if (std::fabs(anchor->V()) > cDemandTolerance)
      sheared->Add(std::make_unique<core::TSchnittkraft>(*anchor));
  }
  return sheared;
}

std::string FullyBearingAnchorsText(const core::TSchnittkraefte& aEdgeForces) {
  std::string text;
  for (const auto& anchor : aEdgeForces) {
    if (!anchor->VollTragfaehig()) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(anchor->DuebelIndex());
  }
  return text;
}

namespace {

// The distance along the edge between the resultant of aShares' shares (towards the edge, or along it
// taken as though towards it) and the centroid of aBody's anchors (u = AbstandP1). 0 without a share.
double ShareEccentricity(const core::TSchnittkraefte& aShares, const core::TSchnittkraefte& aBody,
                         bool aAlong) {
  double sum = 0, moment = 0, meanU = 0;
  for (const auto& anchor : aShares) {
    const double share = aAlong ? std::fabs(anchor->FVparRand) : anchor->FVsenkRand;
    sum += share;
    moment += share * anchor->FAbstandP1;
  }
  for (const auto& anchor : aBody) meanU += anchor->FAbstandP1 / static_cast<double>(aBody.Count());
  if (!(sum > 0) || aBody.IsEmpty()) return 0.0;
  return std::fabs(moment / sum - meanU);
}

}  // namespace

std::vector<std::unique_ptr<core::TSchnittkraefte>> ConeParts(const core::TSchnittkraefte& aSet) {
  std::vector<std::size_t> order(aSet.Count());
  double c_a1 = 0;
  for (std::size_t i = 0; i < aSet.Count(); ++i) {
    order[i] = i;
    c_a1 = std::max(c_a1, aSet[i]->FAbstandRand);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t l, std::size_t r) { return aSet[l]->FAbstandP1 < aSet[r]->FAbstandP1; });
  // The part of each anchor along the edge; each part keeps its anchors in the order of aSet, which the
  // proof's list of anchors shows.
  std::vector<std::size_t> partOf(aSet.Count());
  std::size_t parts = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    // Cones that only touch are apart; the relative margin keeps touching cones apart after round-off.
    if (k == 0 || aSet[order[k]]->FAbstandP1 - aSet[order[k - 1]]->FAbstandP1 >= 3.0 * c_a1 * (1 - 1e-9))
      ++parts;
    partOf[order[k]] = parts - 1;
  }
  std::vector<std::unique_ptr<core::TSchnittkraefte>> sets(parts);
  for (auto& set : sets) {
    set = std::make_unique<core::TSchnittkraefte>();
    set->SKType().Assign(aSet.SKType());
  }
  for (std::size_t i = 0; i < aSet.Count(); ++i) sets[partOf[i]]->Emplace<core::TSchnittkraft>(*aSet[i]);
  return sets;
}

namespace {

// Whether two parts' cones, 1.5 c_a1 either side of their anchors with the larger c_a1 of the two, overlap
// along the edge: then they break out as one body and its shares combine.
bool ConesOverlap(const core::TSchnittkraefte& aFirst, const core::TSchnittkraefte& aSecond) {
  double c_a1 = 0;
  for (const auto* set : {&aFirst, &aSecond})
    for (const auto& anchor : *set) c_a1 = std::max(c_a1, anchor->FAbstandRand);
  for (const auto& first : aFirst)
    for (const auto& second : aSecond)
      if (std::fabs(first->FAbstandP1 - second->FAbstandP1) < 3.0 * c_a1 * (1 - 1e-9)) return true;
  return false;
}

bool InPart(const core::TSchnittkraefte& aPart, const core::TSchnittkraft& aAnchor) {
  return std::any_of(aPart.begin(), aPart.end(),
                     [&](const auto& a) { return a->FDuebelIndex == aAnchor.FDuebelIndex; });
}

}  // namespace

std::vector<std::unique_ptr<core::TSchnittkraefte>> ShareParts(const core::TSchnittkraefte& aSet) {
  const double zero = EdgeShareZero(aSet);
  core::TSchnittkraefte towards, along;
  towards.SKType().Assign(aSet.SKType());
  along.SKType().Assign(aSet.SKType());
  for (const auto& anchor : aSet) {
    if (anchor->FVsenkRand > zero) towards.Emplace<core::TSchnittkraft>(*anchor);
    if (std::fabs(anchor->FVparRand) > zero) along.Emplace<core::TSchnittkraft>(*anchor);
  }
  std::vector<std::unique_ptr<core::TSchnittkraefte>> copies;
  const auto towardsParts = ConeParts(towards), alongParts = ConeParts(along);
  if (towardsParts.empty() && alongParts.empty()) {
    // Without any share the proof is formed over the whole set, unloaded.
    copies.push_back(std::make_unique<core::TSchnittkraefte>());
    copies.back()->Assign(aSet);
    return copies;
  }
  // One copy per part towards the edge and part along it whose cones overlap, the part towards it alone
  // where none overlaps, and one per part along the edge that no such copy takes: shares of cones apart
  // neither add nor combine.
  auto copy = [&](const core::TSchnittkraefte* aTowards, const core::TSchnittkraefte* aAlong) {
    auto next = std::make_unique<core::TSchnittkraefte>();
    next->Assign(aSet);
    for (const auto& anchor : *next) {
      if (aTowards == nullptr || !InPart(*aTowards, *anchor)) anchor->FVsenkRand = 0;
      if (aAlong == nullptr || !InPart(*aAlong, *anchor)) anchor->FVparRand = 0;
    }
    copies.push_back(std::move(next));
  };
  std::vector<bool> taken(alongParts.size(), false);
  for (const auto& part : towardsParts) {
    bool combined = false;
    for (std::size_t i = 0; i < alongParts.size(); ++i) {
      if (!ConesOverlap(*part, *alongParts[i])) continue;
      copy(part.get(), alongParts[i].get());
      combined = taken[i] = true;
    }
    if (!combined) copy(part.get(), nullptr);
  }
  for (std::size_t i = 0; i < alongParts.size(); ++i)
    if (!taken[i]) copy(nullptr, alongParts[i].get());
  return copies;
}

double EdgeShareZero(const core::TSchnittkraefte& aGroup) {
  // A share below a millionth of the largest anchor shear is the round-off of the edge projection and
  // of the forces' sums (a shear along the edge leaves some 1e-9 of it across): taken relative to the
  // shear, the same geometry decides alike in lbf and in kN.
  double largest = 0.0;
  for (const auto& anchor : aGroup)
    largest = std::max({largest, anchor->V(), std::hypot(anchor->VsenkRand(), anchor->VparRand())});
  return std::max(cDemandTolerance, largest * 1e-6);
}

std::vector<std::unique_ptr<core::TSchnittkraefte>> EachSignAlongTheEdge(const core::TSchnittkraefte& aSet) {
  const double zero = EdgeShareZero(aSet);
  bool positive = false, negative = false;
  for (const auto& anchor : aSet) {
    positive = positive || anchor->FVparRand > zero;
    negative = negative || anchor->FVparRand < -zero;
  }
  std::vector<std::unique_ptr<core::TSchnittkraefte>> copies;
  const bool both = positive && negative;
  for (const double sign : {1.0, -1.0}) {
    if (!both && sign < 0) break;
    auto copy = std::make_unique<core::TSchnittkraefte>();
    copy->Assign(aSet);
    if (both)
      for (const auto& anchor : *copy)
        if (sign * anchor->FVparRand < 0) anchor->FVparRand = 0;
    copies.push_back(std::move(copy));
  }
  return copies;
}

namespace {

// Copies of the anchors of aGroup that pass aTake, with its kind.
template <class Take>
std::unique_ptr<core::TSchnittkraefte> AnchorsThat(const core::TSchnittkraefte& aGroup, Take aTake) {
  auto set = std::make_unique<core::TSchnittkraefte>();
  set->SKType().Assign(aGroup.SKType());
  for (const auto& anchor : aGroup)
    if (aTake(*anchor)) set->Add(std::make_unique<core::TSchnittkraft>(*anchor));
  return set;
}

// One term of the edge proof: the breakout of aAnchors (geometry, V_b, ψ factors) under the shear
// towards the edge (aAlong false) or along it (aAlong true, ψ_ed,V = 1).
struct TEdgeTerm {
  TEdgeGeometry Geometry;
  double V_b = 0, A_Vc0 = 0, Psi_ecV = 1, e_V = 0, Psi_edV = 1, Psi_hV = 1, V_cb = 0;
};

TEdgeTerm EdgeTerm(TCustomCalcACI318& aCalc, TCustomConcreteEdgeFailure_ACI318& aProof,
                   const core::TSchnittkraefte& aShares, const core::TSchnittkraefte& aBody, bool aAlong) {
  TEdgeTerm term;
  term.Geometry = aCalc.CalcEdgeGeometry(aBody);
  // V_b reads c_a1 from the proof; the caller writes the plain term's values after the parallel one's.
  aProof.Fc_a1 = term.Geometry.c_a1;
  term.V_b = aCalc.Calc_V_b(aProof) * ForceScale(aCalc.UnitSystem());
  term.A_Vc0 = 4.5 * term.Geometry.c_a1 * term.Geometry.c_a1;
  // The shear along the edge is proved as though it acted towards the edge (17.5.2.1(c)): e'_V lies
  // along the edge between its shares' resultant and the breakout body's centroid; a couple the shares
  // form across the rows is no eccentricity of that shear.
  term.e_V = ShareEccentricity(aShares, aBody, aAlong);
  term.Psi_ecV = PsiEcV(term.e_V, term.Geometry.c_a1);
  // Shear along the edge is checked as twice the breakout across it with ψ_ed,V = 1.0 (318-08/11
  // D.6.2.1(c), 318-14 17.5.2.1(c)), also as the parallel part of an inclined shear; the near end of the
  // edge, a corner, is the other edge's own check.
  term.Psi_edV = aAlong ? 1.0 : aCalc.Get_psi_edV(term.Geometry.c_a2, term.Geometry.c_a1);
  term.Psi_hV = aCalc.Get_psi_hV(term.Geometry.c_a1);
  const double areaRatio = term.A_Vc0 > 0 ? term.Geometry.A_Vc / term.A_Vc0 : 0.0;
  term.V_cb = areaRatio * term.Psi_ecV * term.Psi_edV * aCalc.Get_psi_cV() * term.Psi_hV * term.V_b;
  return term;
}

void WritePlainTerm(TCustomConcreteEdgeFailure_ACI318& aProof, const TEdgeTerm& aTerm) {
  aProof.FMassgebendeDuebel = aTerm.Geometry.MassgebendeDuebel;
  aProof.Fc_a1 = aTerm.Geometry.c_a1;
  aProof.Fc_a2 = aTerm.Geometry.c_a2;
  aProof.FA_Vc = aTerm.Geometry.A_Vc;
  aProof.FV_b = aTerm.V_b;
  aProof.FA_Vc0 = aTerm.A_Vc0;
  aProof.FeV = aTerm.e_V;
  aProof.FPsi_ecV = aTerm.Psi_ecV;
  aProof.FPsi_edV = aTerm.Psi_edV;
  aProof.FPsi_hV = aTerm.Psi_hV;
  aProof.FV_cb = aTerm.V_cb;
}

void WriteParallelTerm(TCustomConcreteEdgeFailure_ACI318& aProof, const TEdgeTerm& aTerm) {
  aProof.Fc_a1Par = aTerm.Geometry.c_a1;
  aProof.FV_bPar = aTerm.V_b;
  aProof.FA_VcPar = aTerm.Geometry.A_Vc;
  aProof.FA_Vc0Par = aTerm.A_Vc0;
  aProof.FeVPar = aTerm.e_V;
  aProof.FPsi_ecVPar = aTerm.Psi_ecV;
  aProof.FPsi_hVPar = aTerm.Psi_hV;
  aProof.FV_cbPar = aTerm.V_cb;
}

}  // namespace

void FillEdgeProof(TCustomCalcACI318& aCalc, core::TCustomNachweis& aProof,
                   const core::TSchnittkraefte& aEdgeForces, const core::TSchnittkraefte& aGroup,
                   const TEdgeProofForm& aForm, const TEdgeBody& aBody) {
  auto* edge = dynamic_cast<TCustomConcreteEdgeFailure_ACI318*>(&aProof);
  if (edge == nullptr) throw EACI318CalcError("The edge proof routine needs an edge failure proof class");
  auto& proof = *edge;
  const auto& parameter = aCalc.Parameter();
  // Only the anchors loaded towards the edge form its breakout towards it, and only those loaded along
  // it the breakout along it (17.5.2.5, D.6.2.5: the anchors loaded in shear in the same direction); a
  // share away from the edge belongs to the opposite edge's proof.
  const double zero = EdgeShareZero(aGroup);
  const auto towards = AnchorsThat(aGroup, [&](const core::TSchnittkraft& a) { return a.FVsenkRand > zero; });
  const auto along =
      AnchorsThat(aGroup, [&](const core::TSchnittkraft& a) { return std::fabs(a.FVparRand) > zero; });
  double vTowards = 0, vAlong = 0;
  for (const auto& anchor : *towards) vTowards += anchor->FVsenkRand;
  for (const auto& anchor : *along) vAlong += anchor->FVparRand;
  vAlong = std::fabs(vAlong);
  const bool inclined = !towards->IsEmpty() && !along->IsEmpty();
  // Without any share the proof is formed over the whole group, unloaded.
  const core::TSchnittkraefte& plain = !towards->IsEmpty() ? *towards : !along->IsEmpty() ? *along : aGroup;
  const bool plainAlong = towards->IsEmpty() && !along->IsEmpty();

  proof.Fd = aCalc.Anchor().d();
  proof.Fh_ef = std::min(aCalc.FEinschraubtiefe, 8 * proof.Fd);
  proof.Ff_c = aCalc.Get_f_c();
  proof.FPsi_cV = aCalc.Get_psi_cV();
  // A row behind breaks out on its own body under the shares of the rows in front of it (R17.5.2.1).
  if (inclined) {
    WriteParallelTerm(proof,
                      EdgeTerm(aCalc, proof, *along, aBody.Along != nullptr ? *aBody.Along : *along, true));
    proof.FDuebelAnteilePar.Assign(*along);
  }
  const core::TSchnittkraefte* plainBody = plainAlong ? aBody.Along : aBody.Towards;
  const core::TSchnittkraefte& body = plainBody != nullptr ? *plainBody : plain;
  WritePlainTerm(proof, EdgeTerm(aCalc, proof, plain, body, plainAlong));
  proof.FDuebelAnteile.Assign(plain);
  if (aForm.FOrdinaryFields) proof.fn = static_cast<std::uint8_t>(std::min<std::size_t>(body.Count(), 255));
  const auto unit = aCalc.UnitSystem();
  const bool knownUnit =
      unit == catalogue::TUnitSystem::usMetric || unit == catalogue::TUnitSystem::usImperial;
  proof.FV_ua = knownUnit ? std::hypot(vTowards, vAlong) : 0.0;
  proof.FAlpha_V = proof.FV_ua > 0 ? std::atan2(vAlong, vTowards) : 0.0;
  if (aForm.FOrdinaryFields) proof.FLoadFactor = parameter.FLoads.LoadFactor();
  // Condition A needs supplementary reinforcement that ties the breakout prism in; edge bars alone
  // earn ψ_c,V and leave Condition B.
  proof.FPhi = aCalc.Anchor().Get_phi_Concrete_Shear(parameter.FLoads.LoadFactor(),
                                                     parameter.FMaterial.FSupplementaryReinforcementShear);
  // ACI 318-08 D.3.3.3 takes 0.75 of the concrete design strengths in shear as it does in tension.
  double factor = proof.FPhi;
  if (aForm.FSeismic) {
    // The factor stays with the proof so that its report shows what the strength was reduced by.
    SetEdgeSeismicFactor(proof, aCalc.Get_SeismicShearFactor());
    factor *= aCalc.Get_SeismicShearFactor();
  }
  double capacity = EdgeStrengthAtAngle(factor * proof.FV_cb, proof.FAlpha_V);
  if (inclined) {
    // Each part against its own strength, combined by the elliptic rule: β = √(β⊥² + β∥²); the
    // design strength at α is the shear over that.
    const double across = vTowards / (factor * proof.FV_cb);
    const double parallel = vAlong / (2 * factor * proof.FV_cbPar);
    const double beta = std::hypot(across, parallel);
    capacity = beta > 0 && std::isfinite(beta) ? proof.FV_ua / beta : 0.0;
  }
  proof.FEdgeIndex = aEdgeForces.SKType().EdgeIndex();
  proof.FVollTragendeDuebel = FullyBearingAnchorsText(aEdgeForces);
  FinishProof(proof, proof.FV_ua, capacity);
  proof.SetNachweisGefuehrt(true);  // an edge proof stays performed, also without load
}

TEdgeProofRun::TEdgeProofRun(TCustomCalcACI318& aCalc, const persistence::TClassInfo& aClass,
                             const TEdgeProofForm& aForm)
    : FCalc(aCalc), FClass(aClass), FForm(aForm) {}

void TEdgeProofRun::Prove(const core::TSchnittkraefte& aEdgeForces, const core::TSchnittkraefte& aGroup,
                          const TEdgeBody& aBody) {
  core::TNachweisList& owner = FForm.FKeepInEdgeList ? *FCalc.FCurrentBetonkantenList : FOwnProofs;
  core::TCustomNachweis* proof = FCalc.NewProof(owner, FClass);
  FillEdgeProof(FCalc, *proof, aEdgeForces, aGroup, FForm, aBody);
  FProofs.push_back(proof);
}

void TEdgeProofRun::Finish() {
  AppendGoverningCopy(FProofs, *FCalc.FCurNachweisList);
}

}  // namespace calc_aci318
