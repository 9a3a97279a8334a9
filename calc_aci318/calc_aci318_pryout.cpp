// The pry-out shear of a set of anchors, and the pry-out proofs of the mechanical calculators: each cone
// group of the anchors under shear and each of those anchors alone, by the one rule of
// calc_aci318_pryout.h.
#include "calc_aci318/calc_aci318_pryout.h"

#include <cmath>

#include "calc_aci318/anchor_design_formulas.h"
#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/proof_cast.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"

namespace calc_aci318 {

TPryoutShear PryoutShearOf(const core::TSchnittkraefte& aSet) {
  TPryoutShear shear;
  double sumX = 0, sumY = 0, weightedX = 0, weightedY = 0;
  for (const auto& anchor : aSet) {
    const double v = anchor->V();
    shear.V_ua += v;
    sumX += anchor->Fx;
    sumY += anchor->Fy;
    weightedX += v * anchor->Fx;
    weightedY += v * anchor->Fy;
  }
  if (aSet.IsEmpty()) return shear;
  const double count = static_cast<double>(aSet.Count());
  shear.Centroid = {sumX / count, sumY / count};
  shear.Resultant =
      shear.V_ua > 0 ? foundation::TPoint2D{weightedX / shear.V_ua, weightedY / shear.V_ua} : shear.Centroid;
  shear.e_x = std::fabs(shear.Resultant.x - shear.Centroid.x);
  shear.e_y = std::fabs(shear.Resultant.y - shear.Centroid.y);
  return shear;
}

double PryoutPsiEc(const TPryoutShear& aShear, double aReference) {
  return PsiEcN(aShear.e_x, aShear.e_y, aReference);
}

void RecordPryoutAnchors(TCustomPryoutFailure_ACI318& aProof, const core::TSchnittkraefte& aSet,
                         const TPryoutShear& aShear) {
  for (const auto& anchor : aSet) {
    aProof.FDuebelNr.push_back(anchor->FDuebelIndex);
    aProof.FDuebelY.push_back(anchor->Fx);
    aProof.FDuebelZ.push_back(anchor->Fy);
    aProof.FDuebelVy.push_back(anchor->Vy());
    aProof.FDuebelVz.push_back(anchor->Vz());
  }
  aProof.Fe_Ny = aShear.e_x;
  aProof.Fe_Nz = aShear.e_y;
}

std::unique_ptr<core::TSchnittkraefte> PryoutAnchorAlone(const core::TSchnittkraft& aAnchor) {
  auto alone = std::make_unique<core::TSchnittkraefte>();
  alone->Emplace<core::TSchnittkraft>(aAnchor);
  return alone;
}

namespace {

// The breakout of a pry-out proof over aSet (a cone group, or one anchor alone): the set's own reduced
// depth h'_ef of a narrow member in N_b, k_cp and the areas (17.4.2.3, D.5.2.3), the real depth in c_ac
// and ψ_cp,N.
void FillBreakout(const TCalcACI318_Mechanical& aCalc, TCustomPryoutFailure_ACI318& aProof,
                  const core::TSchnittkraefte& aSet) {
  const double h_ef = aCalc.FEinschraubtiefe;
  const double reduced = aCalc.Get_h_ef_Reduced(aSet);
  aProof.Fk_c = aCalc.Get_k_c();
  aProof.Ff_c = aCalc.Get_f_c();
  aProof.Fh_ef = reduced;
  aProof.Fk_cp = aCalc.Anchor().Get_k_cp(reduced);
  aProof.FLambda_c = aCalc.Get_Lambda_a(true);
  aProof.FN_b =
      BasicBreakoutStrength(aProof.Fk_c, aProof.FLambda_c, aProof.Ff_c, reduced, aCalc.UnitSystem());
  aProof.FA_Nc = aCalc.Calc_A_Nc(aSet, 3.0 * reduced);
  aProof.FA_Nc0 = 9.0 * reduced * reduced;
  aProof.Fcamin = aCalc.Get_c_a_min(aSet);
  aProof.Fpsi_edN = aCalc.Get_psi_edN(aProof.Fcamin, 1.5 * reduced);
  aProof.Fpsi_cN = aCalc.Get_psi_cN();
  aProof.Fcac = aCalc.Get_c_ac(h_ef, aCalc.Parameter().FGeometry.FMember.FThickness);
  aProof.Fpsi_cpN = aCalc.Get_psi_cpN(aProof.Fcac, aProof.Fcamin, h_ef);
}

double AreaRatio(const TCustomPryoutFailure_ACI318& aProof) {
  return aProof.FA_Nc0 > 0 ? aProof.FA_Nc / aProof.FA_Nc0 : 0.0;
}

}  // namespace

void TCalcACI318_Mechanical::ProvePryoutGroups(const core::TSchnittkraefte& aSet,
                                               const persistence::TClassInfo& aClass, bool aSeismic) {
  core::TSchnittkraftList groups;
  BuildConeGroups(aSet, groups, 3.0 * FEinschraubtiefe);
  core::TNachweisList local;
  for (const auto& group : groups) {
    auto& proof = As<TCustomPryoutFailure_Group_ACI318>(NewProof(local, aClass));
    const TPryoutShear shear = PryoutShearOf(*group);
    proof.FV_ua = shear.V_ua;
    if (!(proof.FV_ua > cDemandTolerance)) continue;
    FillBreakout(*this, proof, *group);
    proof.FPsi_ecN = PryoutPsiEc(shear, 3.0 * proof.Fh_ef);
    RecordPryoutAnchors(proof, *group, shear);
    proof.FN_cbg =
        AreaRatio(proof) * proof.FPsi_ecN * proof.Fpsi_edN * proof.Fpsi_cN * proof.Fpsi_cpN * proof.FN_b;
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

void TCalcACI318_Mechanical::ProvePryoutAnchorsAlone(const core::TSchnittkraefte& aSet,
                                                     const persistence::TClassInfo& aClass, bool aSeismic) {
  core::TNachweisList local;
  for (const auto& anchor : aSet) {
    auto& proof = As<TCustomPryoutFailure_Anchor_ACI318>(NewProof(local, aClass));
    proof.FV_ua = anchor->V();
    if (!(proof.FV_ua > cDemandTolerance)) continue;
    const auto alone = PryoutAnchorAlone(*anchor);
    FillBreakout(*this, proof, *alone);
    RecordPryoutAnchors(proof, *alone, PryoutShearOf(*alone));
    proof.FN_cb = AreaRatio(proof) * proof.Fpsi_edN * proof.Fpsi_cN * proof.Fpsi_cpN * proof.FN_b;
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
