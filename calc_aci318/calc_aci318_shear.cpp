// The shear proofs of the ACI 318 calculators: steel failure (with and without lever arm), concrete
// edge failure with its factors and basic strength, and pry-out of one anchor and of the group.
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

// The breakout values a pry-out proof shares with the tension breakout, at the reduced depth h_ef'
// (N_b, k_cp, ψ_ed,N) and the real one (c_ac, ψ_cp,N).
void FillPryoutBreakout(const TCalcACI318_Mechanical& aCalc, TCustomPryoutFailure_ACI318& aProof,
                        const core::TSchnittkraefte& aSet, double aReducedDepth, double aA_Nc,
                        double aA_Nc0) {
  const double h_ef = aCalc.FEinschraubtiefe;
  aProof.Fk_c = aCalc.Get_k_c();
  aProof.Ff_c = aCalc.Get_f_c();
  aProof.Fh_ef = aReducedDepth;
  aProof.Fk_cp = aCalc.Anchor().Get_k_cp(aReducedDepth);
  aProof.FLambda_c = aCalc.Get_Lambda_a(true);
  aProof.FN_b =
      BasicBreakoutStrength(aProof.Fk_c, aProof.FLambda_c, aProof.Ff_c, aReducedDepth, aCalc.UnitSystem());
  aProof.FA_Nc = aA_Nc;
  aProof.FA_Nc0 = aA_Nc0;
  aProof.Fcamin = aCalc.Get_c_a_min(aSet);
  aProof.Fpsi_edN = aCalc.Get_psi_edN(aProof.Fcamin, 1.5 * aReducedDepth);
  aProof.Fpsi_cN = aCalc.Get_psi_cN();
  aProof.Fcac = aCalc.Get_c_ac(h_ef, aCalc.Parameter().FGeometry.FMember.FThickness);
  aProof.Fpsi_cpN = aCalc.Get_psi_cpN(aProof.Fcac, aProof.Fcamin, h_ef);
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

double TCustomCalcACI318::Get_psi_ecN_Shear(const core::TSchnittkraefte& aGroup, double aReference) const {
  const foundation::TPoint2D centroid = GetShearedAnchorsCentroid(aGroup);
  double sumVy = 0;
  double sumVz = 0;
  const foundation::TPoint2D point = GetShearLineOfAction(aGroup, sumVy, sumVz);
  const double lengthSquared = sumVy * sumVy + sumVz * sumVz;
  if (foundation::IsZero(lengthSquared)) return 1.0;
  // Foot of the perpendicular from the centroid onto the line of action through point along (ΣVy, ΣVz).
  const double t = (sumVy * (centroid.x - point.x) + sumVz * (centroid.y - point.y)) / lengthSquared;
  const double footX = point.x + t * sumVy;
  const double footY = point.y + t * sumVz;
  // The shear acts at the anchors that carry it, so its resultant lies no farther from their centroid
  // than the farthest of them. A line of action beyond it is a couple of shares in opposite directions
  // over a small net shear (torsion): the eccentricity is taken at the farthest anchor, never as the
  // couple over that net shear, which would take the factor to 0 as the net shear vanishes.
  double reach = 0;
  for (const auto& anchor : aGroup) {
    if (foundation::IsZero(anchor->V())) continue;
    reach = std::max(reach, std::hypot(anchor->Fx - centroid.x, anchor->Fy - centroid.y));
  }
  const double e = std::min(std::hypot(footX - centroid.x, footY - centroid.y), reach);
  return PsiEcN(e, 0.0, aReference);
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
        const double passedMoment = AddShearOfAnchorsBehind(*oneSign, *front);
        run.Prove(*edgeForces, *front, passedMoment);
      }
    }
  }
  run.Finish();
}

// ---- pry-out ----------------------------------------------------------------------------------------

void TCalcACI318_Mechanical::CalcPryoutGroupProofs(const core::TSchnittkraefte& aSet,
                                                   const persistence::TClassInfo& aClass, bool aSeismic) {
  const double h_ef = FEinschraubtiefe;
  core::TSchnittkraftList groups;
  BuildConeGroups(aSet, groups, 3.0 * h_ef);
  core::TNachweisList local;
  for (const auto& group : groups) {
    auto& proof = As<TCustomPryoutFailure_Group_ACI318>(NewProof(local, aClass));
    proof.FV_ua = group->VSdg();
    if (foundation::IsZero(proof.FV_ua)) continue;
    const double reduced = Get_h_ef_Reduced(*group);
    FillPryoutBreakout(*this, proof, *group, reduced, Calc_A_Nc(*group, 3.0 * reduced),
                       9.0 * reduced * reduced);
    proof.FPsi_ecN = Get_psi_ecN_Shear(*group, 3.0 * reduced);
    const double areaRatio = proof.FA_Nc0 > 0 ? proof.FA_Nc / proof.FA_Nc0 : 0.0;
    proof.FN_cbg = areaRatio * proof.FPsi_ecN * proof.Fpsi_edN * proof.Fpsi_cN * proof.Fpsi_cpN * proof.FN_b;
    proof.FN_cpg = proof.FN_cbg;
    proof.FV_cpg = proof.Fk_cp * proof.FN_cpg;
    proof.Fphi = Get_phi_Pryout();
    double capacity = proof.Fphi * proof.FV_cpg;
    if (aSeismic) {
      auto& seismic = As<TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318>(&proof);
      seismic.Fphi_Seismic = Get_SeismicShearFactor();
      capacity *= seismic.Fphi_Seismic;
    }
    proof.FMassgebendeDuebel = group->GetDuebelIndicesAsString();
    FinishProof(proof, proof.FV_ua, capacity);
  }
  AddGoverningProof(local);
}

void TCalcACI318_Mechanical::CalcPryoutAnchorProofs(const core::TSchnittkraefte& aSet,
                                                    const persistence::TClassInfo& aClass, bool aSeismic) {
  if (!aSet.GetIsShearAlternating()) return;
  const double reduced = Get_h_ef_Reduced(aSet);
  core::TNachweisList local;
  for (const auto& anchor : aSet) {
    auto& proof = As<TCustomPryoutFailure_Anchor_ACI318>(NewProof(local, aClass));
    proof.FV_ua = anchor->V();
    if (!(proof.FV_ua > cDemandTolerance)) continue;
    // The narrow-member depth replaces h_ef in the areas as in N_b (17.4.2.3, D.5.2.3): areas of the full
    // depth against N_b of the reduced one would make a farther edge lower the strength.
    FillPryoutBreakout(*this, proof, aSet, reduced, Calc_A_Nc_Anchor(*anchor, aSet, 3.0 * reduced),
                       9.0 * reduced * reduced);
    const double areaRatio = proof.FA_Nc0 > 0 ? proof.FA_Nc / proof.FA_Nc0 : 0.0;
    proof.FN_cb = areaRatio * proof.Fpsi_edN * proof.Fpsi_cN * proof.Fpsi_cpN * proof.FN_b;
    proof.FN_cp = proof.FN_cb;
    proof.FV_cp = proof.Fk_cp * proof.FN_cp;
    proof.Fphi = Get_phi_Pryout();
    double capacity = proof.Fphi * proof.FV_cp;
    if (aSeismic) {
      auto& seismic = As<TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318>(&proof);
      seismic.Fphi_Seismic = Get_SeismicShearFactor();
      capacity *= seismic.Fphi_Seismic;
    }
    FinishProof(proof, proof.FV_ua, capacity);
  }
  AddGoverningProof(local);
}

}  // namespace calc_aci318
