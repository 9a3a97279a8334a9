// The shear proofs of the ACI 318 calculators: steel failure (with and without lever arm), concrete
// edge failure with its factors and basic strength.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "calc_aci318/anchor_design_formulas.h"
#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_edge.h"
#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/proof_cast.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {

using catalogue::TDuebelBiegungType;
using catalogue::TUnitSystem;

namespace {

bool BendsTheAnchor(TDuebelBiegungType aBending) {
  return aBending == TDuebelBiegungType::dbtUnterfuetterung ||
         aBending == TDuebelBiegungType::dbtAbstandOhneKlemmung ||
         aBending == TDuebelBiegungType::dbtAbstandMitKlemmung ||
         aBending == TDuebelBiegungType::dbtOhneUnterfuetterung || aBending == TDuebelBiegungType::dbtBiegung;
}

// The lever-arm proof applies to anchors bent through a stand-off; a grouted stand-off only beyond 3 mm
// (compared in the calculation's length unit) and half the anchor diameter.
bool LeverArmApplies(const TCustomCalcACI318& aCalc) {
  const auto& group = aCalc.Parameter().FGeometry.FAnchorGroup;
  if (!BendsTheAnchor(group.FDuebelBiegung)) return false;
  if (group.FDuebelBiegung != TDuebelBiegungType::dbtUnterfuetterung) return true;
  return group.FMountingDistance > LeverArmMountingThreshold(aCalc.UnitSystem()) &&
         group.FMountingDistance > 0.5 * aCalc.Anchor().d();
}

}  // namespace

bool TCustomCalcACI318::LeverArmProofApplies() const {
  return LeverArmApplies(*this);
}

// ---- factors ----------------------------------------------------------------------------------------

double TCustomCalcACI318::Get_k1() const {
  return IsMetric() ? 0.6 : 7.0;
}

double TCustomCalcACI318::Get_k2() const {
  return IsMetric() ? 3.7 : 9.0;
}

double TCustomCalcACI318::Get_psi_edV(double c_a2, double c_a1) const {
  return PsiEdV(c_a2, c_a1);
}

double TCustomCalcACI318::Get_psi_hV(double c_a1) const {
  return PsiHV(c_a1, CalcParameter().FGeometry.FMember.FThickness);
}

double TCustomCalcACI318::Get_psi_cV() const {
  const auto& material = Parameter().FMaterial;
  if (!material.FCracked) return 1.4;
  if (!material.FReinforcementShear) return 1.0;
  return material.FReinforcementShearStirrups ? 1.4 : 1.2;
}

double TCalcACI318_Mechanical_08::Calc_V_b(core::TCustomNachweis& aEdgeProof) const {
  auto& proof = As<TConcreteEdgeFailure_ACI318_08>(&aEdgeProof);
  proof.Flambda = Get_Lambda_a(true);
  proof.Fk1 = Get_k1();
  return BasicEdgeBreakoutStrength(proof.Fk1, 0.0, proof.Fh_ef, proof.Fd, proof.Flambda, proof.Ff_c,
                                   proof.Fc_a1);
}

double TCustomCalcACI318_Mechanical_11_14::Calc_V_b(core::TCustomNachweis& aEdgeProof) const {
  auto& proof = As<TCustomConcreteEdgeFailure_ACI318_11_14>(&aEdgeProof);
  proof.Flambda = Get_Lambda_a(true);
  proof.Fk1 = Get_k1();
  proof.Fk2 = Get_k2();
  return BasicEdgeBreakoutStrength(proof.Fk1, proof.Fk2, proof.Fh_ef, proof.Fd, proof.Flambda, proof.Ff_c,
                                   proof.Fc_a1);
}

double TCustomCalc::GetLeverArmLength(double d) const {
  const auto& group = CalcParameter().FGeometry.FAnchorGroup;
  const double halfPlate =
      group.FConstructiveMeasures ? 0.0 : CalcParameter().FGeometry.FAnchorPlate.FThickness / 2;
  switch (group.FDuebelBiegung) {
    case TDuebelBiegungType::dbtUnterfuetterung:
    case TDuebelBiegungType::dbtAbstandOhneKlemmung:
    case TDuebelBiegungType::dbtBiegung:
      return d / 2 + group.FMountingDistance + halfPlate;
    case TDuebelBiegungType::dbtAbstandMitKlemmung:
      return group.FMountingDistance + halfPlate;
    case TDuebelBiegungType::dbtOhneUnterfuetterung:
      return halfPlate;
    case TDuebelBiegungType::dbtNichttragendeZwischenschicht:
      return std::numeric_limits<double>::infinity();
    default:
      return 0.0;
  }
}

// ---- steel ------------------------------------------------------------------------------------------

void TCustomCalcACI318::CalcSteelShearProof(const core::TSchnittkraefte& aSet,
                                            const persistence::TClassInfo& aClass) {
  auto& proof = As<TSteelFailureShear_ACI318>(NewProof(*FCurNachweisList, aClass));
  proof.FV_ua = aSet.Vsdh();
  if (!(proof.FV_ua > cDemandTolerance)) return;
  proof.FV_sa = Anchor().V_sa();
  proof.FLoadFactor = Parameter().FLoads.LoadFactor();
  proof.FPhi = Get_phi_SteelShear();
  proof.Fgrout = Get_GroutFactor();
  FinishProof(proof, proof.FV_ua, proof.FV_sa * proof.FPhi * proof.Fgrout);
}

void TCalcACI318_Mechanical::CalcSteelShearProof_Seismic(const core::TSchnittkraefte& aSet,
                                                         const persistence::TClassInfo& aClass) {
  auto& proof = As<TSteelFailureShear_ACI318>(NewProof(*FCurNachweisList, aClass));
  proof.FV_ua = aSet.Vsdh();
  if (!(proof.FV_ua > cDemandTolerance)) return;
  proof.FV_sa = Duebel().V_eq();
  proof.FPhi = Get_phi_SteelShear();
  proof.Fgrout = Get_GroutFactor();
  FinishProof(proof, proof.FV_ua, proof.FV_sa * proof.FPhi * proof.Fgrout);
}

void TCustomCalcACI318::CalcLeverArmProofs(const core::TSchnittkraefte& aSet,
                                           const persistence::TClassInfo& aClass) {
  core::TNachweisList local;
  const double inf = std::numeric_limits<double>::infinity();
  for (const auto& anchor : aSet) {
    auto& proof = As<TSteelFailureLeverArmShear_ACI318>(NewProof(local, aClass));
    proof.FV_ua = anchor->V();
    if (!(proof.FV_ua > cDemandTolerance)) continue;
    proof.SetNachweisGefuehrt(true);
    proof.FLoadFactor = Parameter().FLoads.LoadFactor();
    proof.Fd = Anchor().d();
    proof.Ffu = Anchor().fu();
    proof.FMs0 = FlexuralResistance(proof.Fd, proof.Ffu, UnitSystem());
    proof.FN_ua = anchor->N();
    proof.FN_sa = Anchor().N_sa();
    proof.FPhi_Tension = Get_phi_SteelTension();
    double ratio = inf;
    if (foundation::IsZero(proof.FN_sa * proof.FPhi_Tension)) {
      SetHasError(true);
    } else {
      proof.FCapacityTension = proof.FN_sa * proof.FPhi_Tension;
      ratio = std::fabs(proof.FN_ua) / proof.FCapacityTension;
    }
    proof.FPhi = Get_phi_SteelShear();
    proof.FAlphaM = CalcParameter().FGeometry.FAnchorGroup.FAlphaM;
    proof.Fe = GetLeverArmLength(proof.Fd);
    if (ratio > 1) {
      proof.FMs = 0;
      proof.FV_sa = 0;
      proof.SetCapacity(0);
      proof.Seteta(inf);
      continue;
    }
    proof.FMs = (1 - ratio) * proof.FMs0;
    if (UnitSystem() == TUnitSystem::usImperial) {
      proof.FV_sa = proof.FAlphaM * proof.FMs / proof.Fe;
    } else if (UnitSystem() == TUnitSystem::usMetric) {
      proof.FV_sa = proof.FAlphaM * proof.FMs / (proof.Fe / 1000);
    }
    if (foundation::IsZero(proof.FV_sa)) SetHasError(true);
    FinishProof(proof, proof.FV_ua, proof.FPhi * proof.FV_sa);
  }
  AddGoverningProof(local);
}

// ---- concrete edge ----------------------------------------------------------------------------------

namespace {

// The anchors of an edge set that can take its shear towards the edge (aAlong false) or along it (aAlong
// true), loaded or not, and those loaded in any direction: the front row of that component is the
// nearest row of them, so that the geometry decides which anchors form it, never whether a front
// anchor's own share is exactly 0. An anchor slotted in the component's direction holds none of it
// unless it carries some share.
std::unique_ptr<core::TSchnittkraefte> EdgeHolders(const core::TSchnittkraefte& aEdgeForces, bool aAlong) {
  auto holders = std::make_unique<core::TSchnittkraefte>();
  holders->SKType().Assign(aEdgeForces.SKType());
  for (const auto& anchor : aEdgeForces) {
    const bool slides = aAlong ? anchor->FIsSlottedHoleParallel : anchor->FIsSlottedHoleVertical;
    if (std::fabs(anchor->V()) > cDemandTolerance || !slides)
      holders->Add(std::make_unique<core::TSchnittkraft>(*anchor));
  }
  return holders;
}

// The numbers of aSet's anchors, in ascending order.
std::vector<std::int32_t> AnchorNumbers(const core::TSchnittkraefte& aSet) {
  std::vector<std::int32_t> numbers;
  for (const auto& anchor : aSet) numbers.push_back(anchor->FDuebelIndex);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Whether an anchor of aSet carries a share towards or along the edge.
bool CarriesEdgeShare(const core::TSchnittkraefte& aSet) {
  const double zero = EdgeShareZero(aSet);
  return std::any_of(aSet.begin(), aSet.end(), [&](const auto& anchor) {
    return anchor->FVsenkRand > zero || std::fabs(anchor->FVparRand) > zero;
  });
}

// The anchors of aSet in the row at aRow loaded towards the edge (aAlong: along it, one sign): the breakout
// body of that row for that component (17.5.2.5, D.6.2.5: the anchors loaded in shear in that direction).
std::unique_ptr<core::TSchnittkraefte> RowBody(const core::TSchnittkraefte& aSet, double aRow,
                                               double aTolerance, bool aAlong) {
  auto body = std::make_unique<core::TSchnittkraefte>();
  body->SKType().Assign(aSet.SKType());
  const double zero = EdgeShareZero(aSet);
  for (const auto& anchor : aSet) {
    const bool loaded = aAlong ? std::fabs(anchor->FVparRand) > zero : anchor->FVsenkRand > zero;
    if (std::fabs(anchor->FAbstandRand - aRow) <= aTolerance && loaded)
      body->Emplace<core::TSchnittkraft>(*anchor);
  }
  return body;
}

// aSet with the shares of the component no body takes cleared: a row none of whose anchors is loaded
// towards the edge proves only the shares along it on its body, and the other way round.
void ClearUnheldShares(core::TSchnittkraefte& aSet, bool aTowardsHeld, bool aAlongHeld) {
  for (const auto& anchor : aSet) {
    if (!aTowardsHeld) anchor->FVsenkRand = 0;
    if (!aAlongHeld) anchor->FVparRand = 0;
  }
}

}  // namespace

// The front rows of an edge set (GroupEdgeAnchors of the anchors whose holes hold each component): that
// of the shear towards the edge and, where it stands in another row, that of the shear along it. In one
// row they are one front row, each anchor taking the components its hole holds.
void TCustomCalcACI318::FrontRows(const core::TSchnittkraefte& aEdgeForces, double aTolerance,
                                  core::TSchnittkraftList& aRows) const {
  core::TSchnittkraftList along;
  GroupEdgeAnchors(*EdgeHolders(aEdgeForces, false), aRows);
  GroupEdgeAnchors(*EdgeHolders(aEdgeForces, true), along);
  if (along.IsEmpty()) return;
  if (aRows.IsEmpty()) {
    aRows.Emplace<core::TSchnittkraefte>()->Assign(*along[0]);
  } else if (AnchorNumbers(*aRows[0]) != AnchorNumbers(*along[0])) {
    if (std::fabs((*aRows[0])[0]->FAbstandRand - (*along[0])[0]->FAbstandRand) > aTolerance) {
      aRows.Emplace<core::TSchnittkraefte>()->Assign(*along[0]);
      return;
    }
    for (const auto& anchor : *along[0])
      if (!std::any_of(aRows[0]->begin(), aRows[0]->end(),
                       [&](const auto& a) { return a->FDuebelIndex == anchor->FDuebelIndex; }))
        aRows[0]->Emplace<core::TSchnittkraft>(*anchor);
  }
}

void TCustomCalcACI318::CalcEdgeProofs(const core::TSchnittkraftList& aSchnittkraftList,
                                       const persistence::TClassInfo& aClass, bool aSeismic) {
  TEdgeProofRun run(*this, aClass, {aSeismic, !aSeismic, !aSeismic});
  // The rows behind and the anchors alone follow every edge's front rows, in the order formed: each its
  // shares, its bodies (empty: its loaded anchors' own cones) and the edge set it belongs to.
  struct TLaterProof {
    std::unique_ptr<core::TSchnittkraefte> Shares, Towards, Along;
    const core::TSchnittkraefte* Edge = nullptr;
  };
  std::vector<TLaterProof> later;
  const double tolerance = EdgeDistanceTolerance(UnitSystem());
  for (const auto& edgeForces : aSchnittkraftList) {
    if (edgeForces->SKType().SKNachweisType() != core::TSKNachweisType::skEdge) continue;
    if (ShearedEdgeAnchors(*edgeForces)->IsEmpty()) continue;
    // A front part that carries nothing is proved only where the edge carries nothing at all, as the
    // edge's unloaded proof.
    const bool edgeLoaded = CarriesEdgeShare(*edgeForces);
    core::TSchnittkraftList groups;
    FrontRows(*edgeForces, tolerance, groups);
    // Each sign of the shares along the edge on its own, the shares towards it with each: opposite
    // shares along the edge must not cancel where the front row takes them.
    for (const auto& oneSign : EachSignAlongTheEdge(*edgeForces)) {
      for (std::size_t g = 0; g < groups.Count(); ++g) {
        const auto& group = groups[g];
        // Where the front rows of the two components differ, each moves the shares of its own.
        const auto moved = groups.Count() == 1 ? TMovedShares::msBoth
                           : g == 0            ? TMovedShares::msTowards
                                               : TMovedShares::msAlong;
        auto front = std::make_unique<core::TSchnittkraefte>();
        front->SKType().Assign(group->SKType());
        for (const auto& anchor : *group)
          for (const auto& share : *oneSign)
            if (share->FDuebelIndex == anchor->FDuebelIndex) front->Emplace<core::TSchnittkraft>(*share);
        AddShearOfAnchorsBehind(*oneSign, *front, moved);
        // Front anchors whose cones stand apart break out apart, each part with the shares the anchors
        // behind passed to its own anchors.
        for (const auto& part : ConeParts(*front))
          for (const auto& towards : ShareParts(*part))
            if (!edgeLoaded || CarriesEdgeShare(*towards)) run.Prove(*edgeForces, *towards);
      }
    }
  }
  // Then, from the edge sets as the forces gave them (a view that splits a set keeps only a front row
  // from shares it slides under):
  //  - each row behind the front one on its own breakout body, its own anchors' cones and centroid,
  //    under the shares of itself and of every row in front of it, each sign along the edge on its own
  //    (R17.5.2.1, the case where the front row has broken out and the rear anchors take the shear),
  //    whatever moved onto the front row;
  //  - each anchor alone under all of its own shares (17.5.2.1(a), D.6.2.1(a)): an anchor that carries
  //    most of a row's shear, or stands behind it with a large share, breaks out its own cone before the
  //    row's wider one, whatever the row's eccentricity factor gives.
  for (const auto& edgeForces : FUnsplitEdgeSets != nullptr ? *FUnsplitEdgeSets : aSchnittkraftList) {
    if (edgeForces->SKType().SKNachweisType() != core::TSKNachweisType::skEdge) continue;
    const auto sheared = ShearedEdgeAnchors(*edgeForces);
    if (sheared->IsEmpty()) continue;
    for (const auto& oneSign : EachSignAlongTheEdge(*edgeForces)) {
      const std::vector<double> rows = EdgeRows(*oneSign, tolerance);
      for (std::size_t row = 1; row < rows.size(); ++row) {
        core::TSchnittkraefte upTo;
        upTo.SKType().Assign(oneSign->SKType());
        for (const auto& anchor : *oneSign)
          if (anchor->FAbstandRand <= rows[row] + tolerance) upTo.Emplace<core::TSchnittkraft>(*anchor);
        // The rigid plate hands the whole shear of the rows in front to the row behind once they have
        // broken out, wherever along the edge they stand: the row's anchors are one body.
        auto towards = RowBody(upTo, rows[row], tolerance, false);
        auto along = RowBody(upTo, rows[row], tolerance, true);
        if (towards->IsEmpty() && along->IsEmpty()) continue;
        auto loaded = std::make_unique<core::TSchnittkraefte>();
        loaded->Assign(upTo);
        ClearUnheldShares(*loaded, !towards->IsEmpty(), !along->IsEmpty());
        later.push_back({std::move(loaded), std::move(towards), std::move(along), edgeForces.get()});
      }
    }
    if (sheared->Count() > 1)
      for (const auto& anchor : *sheared) {
        auto alone = std::make_unique<core::TSchnittkraefte>();
        alone->SKType().Assign(sheared->SKType());
        alone->Emplace<core::TSchnittkraft>(*anchor);
        later.push_back({std::move(alone), nullptr, nullptr, edgeForces.get()});  // its own cone
      }
  }
  const auto bodyOf = [](const auto& aBody) {
    return aBody != nullptr && !aBody->IsEmpty() ? aBody.get() : nullptr;
  };
  for (const TLaterProof& proof : later)
    run.Prove(*proof.Edge, *proof.Shares, {bodyOf(proof.Towards), bodyOf(proof.Along)});
  run.Finish();
}

}  // namespace calc_aci318
