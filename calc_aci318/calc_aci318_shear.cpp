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

void TCustomCalcACI318::CalcEdgeProofs(const core::TSchnittkraftList& aSchnittkraftList,
                                       const persistence::TClassInfo& aClass, bool aSeismic) {
  TEdgeProofRun run(*this, aClass, {aSeismic, !aSeismic, !aSeismic});
  // The rows behind and the anchors alone follow every edge's front rows, in the order formed.
  core::TSchnittkraftList laterSets;
  std::vector<const core::TSchnittkraefte*> edgeOfLater;  // the edge set each of them belongs to
  const double tolerance = EdgeDistanceTolerance(UnitSystem());
  for (const auto& edgeForces : aSchnittkraftList) {
    if (edgeForces->SKType().SKNachweisType() != core::TSKNachweisType::skEdge) continue;
    const auto sheared = ShearedEdgeAnchors(*edgeForces);
    core::TSchnittkraftList groups;
    GroupEdgeAnchors(*sheared, groups);
    // Each sign of the shares along the edge on its own, the shares towards it with each: the front row
    // takes the shares of the anchors behind it, and opposite shares along the edge must not cancel there.
    for (const auto& oneSign : EachSignAlongTheEdge(*sheared)) {
      for (const auto& group : groups) {
        auto front = std::make_unique<core::TSchnittkraefte>();
        front->SKType().Assign(group->SKType());
        for (const auto& anchor : *group)
          for (const auto& share : *oneSign)
            if (share->FDuebelIndex == anchor->FDuebelIndex) front->Emplace<core::TSchnittkraft>(*share);
        AddShearOfAnchorsBehind(*oneSign, *front);
        // Front anchors whose cones stand apart break out apart, each part with the shares the anchors
        // behind passed to its own anchors.
        for (const auto& part : ConeParts(*front))
          for (const auto& towards : ShareParts(*part)) run.Prove(*edgeForces, *towards);
      }
    }
  }
  // Then, from the edge sets as the forces gave them (a view that splits a set keeps only a front row
  // from shares it slides under, and these sets move no share):
  //  - each row behind the front one with the rows in front of it, every anchor under its own shares,
  //    each sign along the edge on its own: where the front row's slots release the shear or a narrow
  //    member limits c_a1 by the wider set's own c_a2 and spacing, the breakout from a row behind
  //    governs (R17.5.2.1);
  //  - each anchor alone under all of its own shares (17.5.2.1(a), D.6.2.1(a)): an anchor that carries
  //    most of a row's shear, or stands behind it with a large share, breaks out its own cone before the
  //    row's wider one, whatever the row's eccentricity factor gives.
  for (const auto& edgeForces : FUnsplitEdgeSets != nullptr ? *FUnsplitEdgeSets : aSchnittkraftList) {
    if (edgeForces->SKType().SKNachweisType() != core::TSKNachweisType::skEdge) continue;
    const auto sheared = ShearedEdgeAnchors(*edgeForces);
    for (const auto& oneSign : EachSignAlongTheEdge(*sheared)) {
      const std::vector<double> rows = EdgeRows(*oneSign, tolerance);
      for (std::size_t row = 1; row < rows.size(); ++row) {
        core::TSchnittkraefte upTo;
        upTo.SKType().Assign(oneSign->SKType());
        for (const auto& anchor : *oneSign)
          if (anchor->FAbstandRand <= rows[row] + tolerance) upTo.Emplace<core::TSchnittkraft>(*anchor);
        for (const auto& part : ConeParts(upTo))
          for (auto& towards : ShareParts(*part, TAlongShares::asOwn)) {
            laterSets.Add(std::move(towards));
            edgeOfLater.push_back(edgeForces.get());
          }
      }
    }
    if (sheared->Count() > 1)
      for (const auto& anchor : *sheared) {
        auto* alone = laterSets.Emplace<core::TSchnittkraefte>();
        alone->SKType().Assign(sheared->SKType());
        alone->Emplace<core::TSchnittkraft>(*anchor);
        edgeOfLater.push_back(edgeForces.get());
      }
  }
  for (std::size_t i = 0; i < laterSets.Count(); ++i) run.Prove(*edgeOfLater[i], *laterSets[i]);
  run.Finish();
}

}  // namespace calc_aci318
