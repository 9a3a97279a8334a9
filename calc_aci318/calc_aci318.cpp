#include "calc_aci318/calc_aci318.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/shear_carriers.h"
#include "catalogue/duebel_plausibility_type.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {

namespace {

using catalogue::TLoadType;
using core::TNachweisKind;

// Points a calculator's proof list at another list for its lifetime and back at the one it had when it
// ends, by exception too.
class TProofListRedirect {
 public:
  TProofListRedirect(core::TNachweisList*& aSlot, core::TNachweisList& aTarget)
      : FSlot(aSlot), FSaved(aSlot) {
    FSlot = &aTarget;
  }
  ~TProofListRedirect() { FSlot = FSaved; }
  TProofListRedirect(const TProofListRedirect&) = delete;
  TProofListRedirect& operator=(const TProofListRedirect&) = delete;

 private:
  core::TNachweisList*& FSlot;
  core::TNachweisList* FSaved;
};

// A new anchor set holding copies of the anchors of aSource that aKeep accepts.
template <class Predicate>
std::unique_ptr<core::TSchnittkraefte> SelectAnchors(const core::TSchnittkraefte& aSource, Predicate aKeep) {
  auto set = std::make_unique<core::TSchnittkraefte>();
  for (const auto& anchor : aSource) {
    if (aKeep(*anchor)) set->Emplace<core::TSchnittkraft>(*anchor);
  }
  return set;
}

// The compression, concrete force, neutral line and tension centroid the tension proofs read.
void CopyTensionData(const core::TSchnittkraefte& aSource, core::TSchnittkraefte& aTarget) {
  aTarget.SetHasSchwerpunktDruck(aSource.HasSchwerpunktDruck());
  aTarget.SetSchwerpunktDruck(aSource.SchwerpunktDruck());
  aTarget.SetNulllinienPunkt1(aSource.NulllinienPunkt1());
  aTarget.SetNulllinienPunkt2(aSource.NulllinienPunkt2());
  aTarget.SetBetonkraft(aSource);
  aTarget.SetHasSchwerpunktZug(aSource.HasSchwerpunktZug());
  aTarget.SetSchwerpunktZug(aSource.SchwerpunktZug());
}

const persistence::TClassInfo& InteractionClass(const char* aQualifiedName) {
  const persistence::TClassInfo* info = core::FindNachweisClass(aQualifiedName);
  if (info == nullptr)
    throw EACI318CalcError(std::string("The proof class is not available: ") + aQualifiedName);
  return *info;
}

// A tensioned anchor whose pull-out proof was left out for want of any pull-out strength: the approval
// says pull-out does not govern, and the result says so beside the proofs.
void AddPulloutNotGoverningNote(const core::TNachweisList& aProofs,
                                core::TDuebelPlausibilityList& aMessages) {
  for (const auto& proof : aProofs) {
    const auto* pullout = dynamic_cast<const TPulloutFailure_ACI318*>(proof.get());
    if (pullout != nullptr && !pullout->NachweisGefuehrt() && pullout->FN_ua > cDemandTolerance &&
        foundation::IsZero(pullout->FN_p)) {
      aMessages.AddNote(cPulloutDoesNotGovern, catalogue::TDuebelPlausibilityType::ptNone);
    }
  }
}

bool IsNormalLoadType(TLoadType aLoadType) {
  return aLoadType == TLoadType::ltNormal || aLoadType == TLoadType::ltStaendig ||
         aLoadType == TLoadType::ltVeraenderlich;
}

}  // namespace

// ---- TCustomCalcACI318 ------------------------------------------------------------------------------

bool TCustomCalcACI318::Calc(const core::TCustomCalcParameter& aCalcParameter,
                             const core::TCustomCalcDuebelACI318& aCalcDuebel, core::TDuebelResult& aResult) {
  if (dynamic_cast<const core::TCustomCalcParameterACI318*>(&aCalcParameter) == nullptr) {
    throw EACI318CalcError("The parameters are not ACI 318 parameters");
  }
  const bool result = TCustomCalcBeton::Calc(aCalcParameter, aResult);
  FDuebel = &aCalcDuebel;
  return result;
}

const core::TCustomCalcParameterACI318& TCustomCalcACI318::Parameter() const {
  return dynamic_cast<const core::TCustomCalcParameterACI318&>(CalcParameter());
}

const core::TCustomCalcDuebelACI318& TCustomCalcACI318::Anchor() const {
  if (FDuebel == nullptr) throw EACI318CalcError("The calculator has no anchor");
  return *FDuebel;
}

core::TCustomNachweis* TCustomCalcACI318::NewProof(core::TNachweisList& aList,
                                                   const persistence::TClassInfo& aClass) const {
  core::TCustomNachweis* proof = aList.AddNew(aClass);
  proof->SetUnitSystem(UnitSystem());
  return proof;
}

void TCustomCalcACI318::AddGoverningProof(const core::TNachweisList& aLocal) {
  if (aLocal.IsEmpty()) return;
  const core::TCustomNachweis* governing = aLocal[0];
  const core::TNachweisComparer comparer;
  // The last of the ascending order: a later proof wins only when it is not below the current one.
  for (const auto& proof : aLocal) {
    if (comparer.Compare(proof.get(), governing) >= 0) governing = proof.get();
  }
  FCurNachweisList->Add(governing->Clone());
}

void TCustomCalcACI318::RemoveDuplicatePryoutKinds(TNachweisKind aGroupKind, TNachweisKind aAnchorKind) {
  core::TNachweisList& list = *FCurNachweisList;
  if (!(list.betaV() > 0)) return;
  const core::TCustomNachweis* group = list.GetNachweis(aGroupKind);
  const core::TCustomNachweis* anchor = list.GetNachweis(aAnchorKind);
  if (group == nullptr || anchor == nullptr || !foundation::SameValue(group->eta(), anchor->eta())) return;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (list[i] == anchor) {
      list.Delete(i);
      return;
    }
  }
}

namespace {

void FillInteraction(core::TCustomNachweisInteraktion& aProof, const core::TNachweisList& aList,
                     bool aSeismic) {
  aProof.SetNachweisGefuehrt(false);
  if (aList.NachweisNichtMoeglich()) {
    aProof.Seteta(-1.0);
    return;
  }
  aProof.SetbetaN(aList.betaN());
  aProof.SetbetaV(aList.betaV());
  if (aProof.betaN() > 20 && aProof.betaV() > 20) {
    aProof.Seteta((aProof.betaN() + aProof.betaV()) / 1.2);
    aProof.SetNachweisGefuehrt(true);
    if (!aSeismic) aProof.SetInteraktion120Prozent(true);
  }
}

void AddInteraction(TCustomCalcACI318& aCalc, const char* aClassName, bool aSeismic) {
  core::TNachweisList& list = *aCalc.FCurNachweisList;
  core::TCustomNachweis* proof = aCalc.NewProof(list, InteractionClass(aClassName));
  auto* interaction = dynamic_cast<core::TCustomNachweisInteraktion*>(proof);
  if (interaction == nullptr) throw EACI318CalcError(std::string("Not an interaction proof: ") + aClassName);
  FillInteraction(*interaction, list, aSeismic);
}

}  // namespace

void TCustomCalcACI318::CalcInteraction() {
  AddInteraction(*this, "CalcNachweiseACI318.TInteraktionACI318", false);
}

void TCustomCalcACI318::CalcInteraction_Seismic() {
  AddInteraction(*this, "CalcNachweiseACI318.TInteraktionSeismicACI318", true);
}

// ---- edge geometry of TCustomCalcACI318 -------------------------------------------------------------

TEdgeGeometry TCustomCalcACI318::CalcEdgeGeometry(const core::TSchnittkraefte& aEdgeGroup) const {
  const core::TCalcParameterMember& member = Parameter().FGeometry.FMember;
  const std::int32_t edgeIndex = aEdgeGroup.SKType().FEdgeIndex;
  if (edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= member.FEdges.Count()) {
    throw EACI318CalcError("The edge force set names an edge the member does not have");
  }
  const core::TCalcEdge& edge = *member.FEdges[static_cast<std::size_t>(edgeIndex)];
  const foundation::TPoint2D p1 = member.EdgeStart(edge);
  const foundation::TPoint2D p2 = member.EdgeEnd(edge);
  const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
  TEdgeGeometry geometry;
  for (const auto& anchor : aEdgeGroup) geometry.c_a1 = std::max(geometry.c_a1, anchor->FAbstandRand);
  geometry.MassgebendeDuebel = aEdgeGroup.GetDuebelIndicesAsString();
  double cLeft = 0;
  double cRight = 0;
  bool narrow = true;
  geometry.A_Vc = Calc_Acv_EdgeFailure(aEdgeGroup, cLeft, narrow, cRight, length);
  if (narrow) {
    // s is the largest spacing perpendicular to the shear (17.5.2.4, D.6.2.4): along the edge, between
    // neighbouring anchors of the group; a distance across the edge is no spacing of this rule.
    std::vector<double> along;
    for (const auto& anchor : aEdgeGroup) along.push_back(anchor->FAbstandP1);
    std::sort(along.begin(), along.end());
    double s = 0;
    for (std::size_t i = 1; i < along.size(); ++i) s = std::max(s, along[i] - along[i - 1]);
    const double reduced = std::max({std::max(cLeft, cRight) / 1.5, member.FThickness / 1.5, s / 3});
    // The narrow-member rule only ever lowers the edge distance in use.
    geometry.c_a1 = std::min(geometry.c_a1, reduced);
  }
  geometry.c_a2 = std::min(cLeft, cRight);
  return geometry;
}

double TCustomCalcACI318::Calc_Acv_EdgeFailure(const core::TSchnittkraefte& aEdgeGroup, double& c_left,
                                               bool& narrow, double& c_right, double L) const {
  c_left = 0;
  c_right = 0;
  narrow = true;
  if (aEdgeGroup.IsEmpty()) return 0;
  const core::TCalcParameterMember& member = Parameter().FGeometry.FMember;
  const auto edgeIndex = static_cast<std::size_t>(std::max(aEdgeGroup.SKType().FEdgeIndex, 0));
  const double inf = std::numeric_limits<double>::infinity();
  const double leftLimit = member.FEdges.EdgeIsInfinitLeft(edgeIndex) ? -inf : 0.0;
  const double rightLimit = member.FEdges.EdgeIsInfinitRight(edgeIndex) ? inf : L;
  // Every cone takes the critical edge distance, that of the anchors farthest from the edge: the rows in
  // front of them break out within the same failure surface (R17.5.2.1), and cones of one size make
  // the area the same from either end of the edge.
  // c_a2 is measured from the outermost anchors, whatever cone reaches farthest: a wide cone from a row
  // behind must not take the room of the front anchor beside the side edge.
  double c1max = 0;
  double uMin = std::numeric_limits<double>::infinity();
  double uMax = -uMin;
  for (const auto& anchor : aEdgeGroup) {
    c1max = std::max(c1max, anchor->FAbstandRand);
    uMin = std::min(uMin, anchor->FAbstandP1);
    uMax = std::max(uMax, anchor->FAbstandP1);
  }
  std::vector<TAusbruchKegel> cones;
  for (const auto& anchor : aEdgeGroup) {
    TAusbruchKegel cone;
    cone.FC1 = c1max;
    cone.FLinks = anchor->FAbstandP1 - 1.5 * cone.FC1;
    cone.FCutLinks = std::max(cone.FLinks, leftLimit);
    cone.FRechts = anchor->FAbstandP1 + 1.5 * cone.FC1;
    cone.FCutRechts = std::min(cone.FRechts, rightLimit);
    cones.push_back(cone);
  }
  std::stable_sort(cones.begin(), cones.end(), [](auto& l, auto& r) { return l.FLinks < r.FLinks; });
  TAusbruchKegel* s = &cones.front();
  c_left = uMin - leftLimit;
  c_right = rightLimit - uMax;
  for (std::size_t k = 1; k < cones.size(); ++k) {
    TAusbruchKegel& next = cones[k];
    if (s->FRechts >= next.FRechts) {
      next.FC1 = 0;  // lies inside its left neighbour
      continue;
    }
    if (s->FRechts > next.FLinks) {
      const double middle = (s->FRechts + next.FLinks) / 2;
      s->FCutRechts = std::min(s->FCutRechts, middle);
      next.FCutLinks = std::max(next.FCutLinks, middle);
    }
    s = &next;
  }
  // 17.5.2.4 (D.6.2.4): both side distances and the thickness below 1.5·c_a1.
  narrow = c_left < 1.5 * c1max && c_right < 1.5 * c1max;
  const double h = member.FThickness;
  double area = 0;
  for (const TAusbruchKegel& cone : cones) {
    area += std::max(cone.FCutRechts - cone.FCutLinks, 0.0) * std::min(1.5 * cone.FC1, h);
  }
  narrow = narrow && 1.5 * c1max > h;
  return area;
}

// ---- TCalcACI318_Mechanical -------------------------------------------------------------------------

const core::TCalcDuebelACI318_Mechanic& TCalcACI318_Mechanical::Duebel() const {
  const auto* anchor = dynamic_cast<const core::TCalcDuebelACI318_Mechanic*>(&Anchor());
  if (anchor == nullptr) throw EACI318CalcError("The anchor is not a mechanical anchor");
  return *anchor;
}

double TCalcACI318_Mechanical::Get_c_ac(double h_ef, double h) const {
  (void)h_ef;
  (void)h;
  return Duebel().c_cr();
}

bool TCalcACI318_Mechanical::Calc(const core::TCustomCalcParameter& aCalcParameter,
                                  const core::TCustomCalcDuebelACI318& aDuebel,
                                  core::TDuebelResult& aResult) {
  TCustomCalcACI318::Calc(aCalcParameter, aDuebel, aResult);
  FEinschraubtiefe = Duebel().h_ef();
  bool computed = false;
  for (const auto& combination : aResult.LastKombinationen()) {
    // Every load-case result the forces library wrote (several in the screw-anchor mode) gets its
    // proofs; the combination's governing result is then the one with the highest utilisation.
    for (const auto& loadCase : combination->LastfallResultList()) {
      if (loadCase->SchnittkraftList().GetDefaultSchnittkraft() == nullptr) {
        aResult.PlausibilityList().AddError("A load combination has no anchor forces to check",
                                            catalogue::TDuebelPlausibilityType::ptNone);
        continue;
      }
      FCurNachweisList = &loadCase->Nachweise();
      FCurrentBetonkantenList = &loadCase->BetonkantenNachweise();
      CalcLoadCombination(loadCase->SchnittkraftList(), combination->LoadType(),
                          combination->LastanteilKleiner20Prozent());
      AddMissingCapacityMessages(loadCase->Nachweise(), aResult.PlausibilityList());
      AddPulloutNotGoverningNote(loadCase->Nachweise(), aResult.PlausibilityList());
    }
    computed = true;
  }
  FCurNachweisList = nullptr;
  FCurrentBetonkantenList = nullptr;
  if (FOverstrengthUsed)
    aResult.PlausibilityList().AddNote(OverstrengthNote(), catalogue::TDuebelPlausibilityType::ptNone);
  if (UnitSystem() == catalogue::TUnitSystem::usImperial) {
    aResult.FHefOptimiert.SetValueAndUnit(FEinschraubtiefe, foundation::TLengthUnit::lu_in, false);
    aResult.fHefNutzerdefiniert.SetValueAndUnit(FEinschraubtiefe, foundation::TLengthUnit::lu_in, false);
  } else if (UnitSystem() == catalogue::TUnitSystem::usMetric) {
    aResult.FHefOptimiert.SetValueAndUnit(FEinschraubtiefe, foundation::TLengthUnit::lu_mm, false);
    aResult.fHefNutzerdefiniert.SetValueAndUnit(FEinschraubtiefe, foundation::TLengthUnit::lu_mm, false);
  }
  return computed;
}

const core::TSchnittkraftList& TCustomCalcACI318::ShearCarrierEdgeSets(
    const core::TSchnittkraftList& aSchnittkraftList, core::TSchnittkraftList& aViews) const {
  bool changed = false;
  const double distanceTolerance = EdgeDistanceTolerance(UnitSystem());
  for (const auto& set : aSchnittkraftList) {
    const bool edge = set->SKType().SKNachweisType() == core::TSKNachweisType::skEdge;
    // The near-edge torsion sets carry edge shares of their own that no single component explains.
    auto views = edge && !set->SKType().ForRandnahOnly()
                     ? EdgeShareViews(*set, cNoLoadForce, distanceTolerance)
                     : std::vector<std::unique_ptr<core::TSchnittkraefte>>{};
    changed = changed || !views.empty();
    if (views.empty()) {
      aViews.Emplace<core::TSchnittkraefte>()->Assign(*set);
      continue;
    }
    for (auto& view : views) aViews.Add(std::move(view));
  }
  return changed ? aViews : aSchnittkraftList;
}

void TCustomCalcACI318::ProvePerView(const std::vector<std::unique_ptr<core::TSchnittkraefte>>& aViews,
                                     const core::TSchnittkraefte& aShear,
                                     const std::function<void(const core::TSchnittkraefte&)>& aProve) {
  if (aViews.empty()) {
    aProve(aShear);
    return;
  }
  // Each view's governing proof lands in a list of its own; the governing one of them is kept.
  core::TNachweisList collected;
  {
    // The combination's list is put back however the views end: a proof that throws must not leave the
    // calculator writing into this function's list after it is gone.
    const TProofListRedirect redirect(FCurNachweisList, collected);
    for (const auto& view : aViews) {
      auto sheared = SelectAnchors(*view, [](const auto& a) { return std::fabs(a.V()) > cNoLoadForce; });
      sheared->SKType().Assign(view->SKType());
      aProve(*sheared);
    }
  }
  std::vector<core::TCustomNachweis*> proofs;
  for (const auto& proof : collected) proofs.push_back(proof.get());
  AppendGoverningCopy(proofs, *FCurNachweisList);
}

void TCustomCalcACI318::CalcShearAndInteraction(const core::TSchnittkraftList& aSchnittkraftList,
                                                const core::TSchnittkraefte& aShear, TLoadType aLoadType) {
  const bool seismic = aLoadType == TLoadType::ltSeismic;
  // The edge breakout sees every share an anchor carries towards and along each edge (EdgeShareViews).
  // The pry-out takes each group of overlapping cones of the anchors that carry shear under the shear
  // they carry, and each anchor under shear alone, by one rule (calc_aci318_pryout.h): an anchor that
  // carries none pushes no concrete out, and a small share brings its cone in by its size.
  core::TSchnittkraftList edgeViews;
  const core::TSchnittkraftList& edgeSets = ShearCarrierEdgeSets(aSchnittkraftList, edgeViews);
  // An anchor alone carries all of its own shares, whatever view its row is proved in.
  struct TUnsplitScope {
    const core::TSchnittkraftList*& FSlot;
    ~TUnsplitScope() { FSlot = nullptr; }
  } unsplit{FUnsplitEdgeSets};
  FUnsplitEdgeSets = &aSchnittkraftList;
  const core::TSchnittkraefte* allAnchors = aSchnittkraftList.GetDefaultSchnittkraft();
  const core::TSchnittkraefte& pryoutGroups =
      allAnchors != nullptr && !aShear.IsEmpty() ? *allAnchors : aShear;
  if (seismic && SeismicShearType() != catalogue::TACI_SeismicShearType::ssNone) {
    CalcSteelShear_Seismic(aShear);
    CalcConcreteEdge_Seismic(edgeSets);
    CalcPryoutAnchor_Seismic(aShear);
    CalcPryoutGroup_Seismic(pryoutGroups);
  } else {
    CalcSteelShear(aShear);
    CalcSteelShearLeverArm(aShear);
    CalcConcreteEdge(edgeSets);
    CalcPryoutAnchor(aShear);
    CalcPryoutGroup(pryoutGroups);
  }
  RemoveDuplicatePryout(aLoadType);
  if (seismic) {
    CalcInteraction_Seismic();
  } else {
    CalcInteraction();
  }
}

void TCalcACI318_Mechanical::CalcLoadCombination(const core::TSchnittkraftList& aSchnittkraftList,
                                                 catalogue::TLoadType aLoadType,
                                                 bool aLastanteilKleiner20Prozent) {
  BeginCombination(aLoadType, aLastanteilKleiner20Prozent);
  core::TSchnittkraftList amplified;
  const core::TSchnittkraftList& list = DesignForces(aSchnittkraftList, amplified);
  const core::TSchnittkraefte* forces = list.GetDefaultSchnittkraft();
  if (forces == nullptr) return;
  auto steelTension = SelectAnchors(*forces, [](auto& a) { return std::fabs(a.FN) > cNoLoadForce; });
  auto tension = SelectAnchors(*forces, [](auto& a) { return a.FN > cNoLoadForce; });
  auto shear = SelectAnchors(*forces, [](auto& a) { return std::fabs(a.V()) > cNoLoadForce; });
  CopyTensionData(*forces, *steelTension);
  CopyTensionData(*forces, *tension);
  shear->SKType().Assign(forces->SKType());

  const bool seismic = aLoadType == TLoadType::ltSeismic;
  if (!seismic && !IsNormalLoadType(aLoadType)) return;
  if (SeismicTensionProofs(aLoadType)) {
    CalcSteelTension_Seismic(*steelTension);
    CalcConcreteBreakout_Seismic(*tension);
    CalcPullout_Seismic(*tension);
  } else {
    CalcSteelTension(*steelTension);
    CalcConcreteBreakout(*tension);
    CalcPullout(*tension);
  }
  CalcShearAndInteraction(list, *shear, aLoadType);
}

}  // namespace calc_aci318
