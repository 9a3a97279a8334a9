// The pry-out shear of a set of anchors, and the pry-out proofs of the mechanical calculators: each cone
// group of the anchors under shear and each of those anchors alone, by the one rule of
// calc_aci318_pryout.h.
#include "calc_aci318/calc_aci318_pryout.h"

#include <algorithm>
#include <cmath>

#include "calc_aci318/anchor_design_formulas.h"
#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/custom_calc.h"
#include "calc_aci318/proof_cast.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"

namespace calc_aci318 {

TPryoutShear PryoutShearOf(const core::TSchnittkraefte& aSet, const std::vector<double>* aWeights) {
  TPryoutShear shear;
  double sumX = 0, sumY = 0, count = 0, weightedX = 0, weightedY = 0;
  for (std::size_t i = 0; i < aSet.Count(); ++i) {
    const core::TSchnittkraft& anchor = *aSet[i];
    const double v = anchor.V();
    // A joining anchor moves the centroid as its cone joins the area: by its weight.
    const double weight = aWeights != nullptr && i < aWeights->size() ? (*aWeights)[i] : 1.0;
    shear.V_ua += v;
    sumX += weight * anchor.Fx;
    sumY += weight * anchor.Fy;
    count += weight;
    weightedX += v * anchor.Fx;
    weightedY += v * anchor.Fy;
  }
  if (aSet.IsEmpty() || !(count > 0)) return shear;
  shear.Centroid = {sumX / count, sumY / count};
  shear.Resultant =
      shear.V_ua > 0 ? foundation::TPoint2D{weightedX / shear.V_ua, weightedY / shear.V_ua} : shear.Centroid;
  shear.e_x = std::fabs(shear.Resultant.x - shear.Centroid.x);
  shear.e_y = std::fabs(shear.Resultant.y - shear.Centroid.y);
  return shear;
}

TPryoutShear PryoutLineOfActionShearOf(const core::TSchnittkraefte& aSet,
                                       const std::vector<double>* aWeights) {
  TPryoutShear shear = PryoutShearOf(aSet, aWeights);
  // In the plate plane Vy acts along x and Vz along y.
  double rx = 0, ry = 0, moment = 0;
  for (const auto& anchor : aSet) {
    rx += anchor->Vy();
    ry += anchor->Vz();
    moment += (anchor->Fx - shear.Centroid.x) * anchor->Vz() - (anchor->Fy - shear.Centroid.y) * anchor->Vy();
  }
  shear.V_ua = std::hypot(rx, ry);
  shear.Resultant = shear.Centroid;
  // The eccentricity is the line's distance from the centroid, |M| / |R|, whatever the axes: the load
  // itself on its line of action. It lies within the group's width (its largest spacing) of the
  // centroid: beyond it the plate's torsion is carried as the anchors' own shares, which the magnitude
  // reading takes, so the reading vanishes with the resultant.
  double width = 0;
  for (const auto& first : aSet)
    for (const auto& second : aSet)
      width = std::max(width, std::hypot(first->Fx - second->Fx, first->Fy - second->Fy));
  const double distance = shear.V_ua > 0 ? std::min(std::fabs(moment) / shear.V_ua, width) : 0.0;
  // Taken as one axis factor, on the axis across the resultant's larger component.
  if (std::fabs(rx) >= std::fabs(ry)) {
    shear.Resultant.y += distance;
  } else {
    shear.Resultant.x += distance;
  }
  shear.e_x = std::fabs(shear.Resultant.x - shear.Centroid.x);
  shear.e_y = std::fabs(shear.Resultant.y - shear.Centroid.y);
  return shear;
}

std::vector<TPryoutShear> PryoutReadings(const core::TSchnittkraefte& aSet,
                                         const std::vector<double>* aWeights) {
  return {PryoutShearOf(aSet, aWeights), PryoutLineOfActionShearOf(aSet, aWeights)};
}

TPryoutShear GoverningPryoutShear(const core::TSchnittkraefte& aSet, double aReference,
                                  const std::vector<double>* aWeights) {
  TPryoutShear governing;
  double largest = -1;
  for (const TPryoutShear& reading : PryoutReadings(aSet, aWeights)) {
    const double psi = PryoutPsiEc(reading, aReference);
    const double demand = psi > 0 ? reading.V_ua / psi : reading.V_ua;
    if (demand > largest) {
      largest = demand;
      governing = reading;
    }
  }
  return governing;
}

std::vector<TPryoutGroup> PryoutGroups(const core::TSchnittkraefte& aSet, double aSide, bool aByShares) {
  std::vector<std::size_t> loaded;
  double total = 0;
  for (std::size_t i = 0; i < aSet.Count(); ++i) {
    if (!(aSet[i]->V() > cNoLoadForce)) continue;
    loaded.push_back(i);
    total += aSet[i]->V();
  }
  std::vector<TPryoutGroup> groups;
  if (loaded.empty()) return groups;
  const double full = aByShares ? cJoiningShare * total / static_cast<double>(loaded.size()) : 0.0;
  std::vector<std::size_t> members, joining;
  for (const std::size_t i : loaded) (aSet[i]->V() >= full ? members : joining).push_back(i);
  auto overlap = [&](std::size_t aFirst, std::size_t aSecond) {
    return BreakoutSquaresOverlap({aSet[aFirst]->Fx, aSet[aFirst]->Fy},
                                  {aSet[aSecond]->Fx, aSet[aSecond]->Fy}, aSide);
  };
  std::vector<bool> grouped(aSet.Count(), false);
  for (const std::size_t seed : members) {
    if (grouped[seed]) continue;
    std::vector<std::size_t> group{seed};
    grouped[seed] = true;
    for (std::size_t k = 0; k < group.size(); ++k)
      for (const std::size_t j : members)
        if (!grouped[j] && overlap(group[k], j)) {
          grouped[j] = true;
          group.push_back(j);
        }
    TPryoutGroup next;
    next.Anchors = std::make_unique<core::TSchnittkraefte>();
    for (const std::size_t i : group) {
      next.Anchors->Emplace<core::TSchnittkraft>(*aSet[i]);
      next.Weights.push_back(1.0);
    }
    for (const std::size_t j : joining) {
      if (std::none_of(group.begin(), group.end(), [&](std::size_t i) { return overlap(i, j); })) continue;
      next.Anchors->Emplace<core::TSchnittkraft>(*aSet[j]);
      // Its weight rises with the square of its part of a full share: its first lbf moves the group by
      // what it adds to the demand, its cone's area and centroid coming in as the share grows.
      const double part = aSet[j]->V() / full;
      next.Weights.push_back(part * part);
    }
    groups.push_back(std::move(next));
  }
  return groups;
}

std::vector<TPryoutGroup> EveryPryoutGroup(const core::TSchnittkraefte& aSet, double aSide) {
  std::vector<TPryoutGroup> groups = PryoutGroups(aSet, aSide, true);
  for (auto& group : PryoutGroups(aSet, aSide, false)) groups.push_back(std::move(group));
  return groups;
}

double PryoutGroupArea(const TPryoutGroup& aGroup,
                       const std::function<double(const core::TSchnittkraefte&)>& aArea) {
  const core::TSchnittkraefte& anchors = *aGroup.Anchors;
  core::TSchnittkraefte members;
  for (std::size_t i = 0; i < anchors.Count(); ++i)
    if (aGroup.Weights[i] >= 1.0) members.Emplace<core::TSchnittkraft>(*anchors[i]);
  const double all = aArea(anchors);
  if (members.Count() == anchors.Count()) return all;
  const double base = aArea(members);
  double area = base;
  for (std::size_t i = 0; i < anchors.Count(); ++i) {
    if (aGroup.Weights[i] >= 1.0) continue;
    core::TSchnittkraefte joined;
    joined.Assign(members);
    joined.Emplace<core::TSchnittkraft>(*anchors[i]);
    area += aGroup.Weights[i] * (aArea(joined) - base);
  }
  return std::min(area, all);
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
  core::TNachweisList local;
  for (const TPryoutGroup& group : EveryPryoutGroup(aSet, 3.0 * FEinschraubtiefe)) {
    auto& proof = As<TCustomPryoutFailure_Group_ACI318>(NewProof(local, aClass));
    const core::TSchnittkraefte& anchors = *group.Anchors;
    FillBreakout(*this, proof, anchors);
    const double side = 3.0 * proof.Fh_ef;
    proof.FA_Nc =
        PryoutGroupArea(group, [&](const core::TSchnittkraefte& aPart) { return Calc_A_Nc(aPart, side); });
    const TPryoutShear shear = GoverningPryoutShear(anchors, side, &group.Weights);
    proof.FV_ua = shear.V_ua;
    if (!(proof.FV_ua > cDemandTolerance)) continue;
    proof.FPsi_ecN = PryoutPsiEc(shear, side);
    RecordPryoutAnchors(proof, anchors, shear);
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
    proof.FMassgebendeDuebel = anchors.GetDuebelIndicesAsString();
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
