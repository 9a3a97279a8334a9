// The design factors of every ACI 318 calculator and the tension proofs of the mechanical ones: steel
// failure, concrete breakout and pull-out, ordinary and seismic.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "calc_aci318/anchor_design_formulas.h"
#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/proof_cast.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"

namespace calc_aci318 {

using catalogue::TACI_AnchorCategory;
using catalogue::TACI_SeismicCategory;
using catalogue::TACI_SeismicShearType;
using catalogue::TACI_SeismicTensionType;
using foundation::TStressUnit;

namespace {

std::uint8_t AnchorCount(const core::TSchnittkraefte& aGroup) {
  return static_cast<std::uint8_t>(std::min<std::size_t>(aGroup.Count(), 255));
}

}  // namespace

// ---- design factors ---------------------------------------------------------------------------------

double TCustomCalcACI318::Get_k_c() const {
  return Parameter().FMaterial.FCracked ? Anchor().k_cr() : Anchor().k_uncr();
}

double TCustomCalcACI318::Get_f_c() const {
  // The anchor category limits f'c (post-installed or cast-in), in each unit system by its own edition's
  // value, so tension, shear and bond share one limit.
  const bool castIn = Anchor().AnchorCategory() == TACI_AnchorCategory::acCastIn;
  const TStressUnit unit = IsMetric() ? TStressUnit::su_N_mm2 : TStressUnit::su_psi;
  const double f_c = Parameter().FMaterial.FCompressiveStrength.GetValueIn(unit);
  return std::min(f_c, ConcreteStrengthLimit(castIn, UnitSystem()));
}

double TCustomCalcACI318::Get_Lambda() const {
  // The parameters' λ where given; otherwise the code's value for the concrete type (8.6.1 of 318-08
  // and 318-11, 19.2.4 of 318-14), never 0, which would leave the concrete without any strength.
  const auto& material = Parameter().FMaterial;
  if (!material.IsLightWeightConcrete()) return 1.0;
  if (material.FLambda > 0) return material.FLambda;
  return material.FConcreteType == catalogue::TACI_ConcreteType::All_lightweightConcrete ? 0.75 : 0.85;
}

double TCustomCalcACI318::Get_Lambda_a(bool aConcreteFailure) const {
  // 318-08 knows no λ_a: every √f'c of Appendix D takes the concrete's λ (D.3.4).
  (void)aConcreteFailure;
  return Get_Lambda();
}

double TCustomCalcACI318_Mechanical_11_14::Get_Lambda_a(bool aConcreteFailure) const {
  // 318-11 D.3.6 / 318-14 17.2.6: 1.0λ for undercut, 0.8λ for expansion (and other post-installed)
  // anchors, or the anchor's own λ_a from its evaluation.
  (void)aConcreteFailure;
  if (!Parameter().FMaterial.IsLightWeightConcrete()) return 1.0;
  if (Duebel().InstallationType() == catalogue::TInstallationType::itUndercut) return 1.0 * Get_Lambda();
  if (Duebel().Lambda_Concrete() > 0) return Duebel().Lambda_Concrete();
  return 0.8 * Get_Lambda();
}

double TCustomCalcACI318::Get_psi_cN() const {
  return 1.0;
}

double TCustomCalcACI318::Get_h_ef_Reduced(const core::TSchnittkraefte& aGroup) const {
  const double h_ef = FEinschraubtiefe;
  double c_a_max = 0;
  if (GetAnzahlRaender(aGroup, 1.5 * h_ef, c_a_max) < 3) return h_ef;
  // s is the largest spacing within the group, whichever way the member is open.
  const double reduced = std::max(c_a_max / 1.5, GetLargestSpacing(aGroup, 3.0 * h_ef) / 3.0);
  // A four-anchor rectangle may be wider than 3·h_ef: the reduced depth never exceeds the real one.
  return std::min(reduced, h_ef);
}

double TCustomCalcACI318::Get_c_a_min(const core::TSchnittkraefte& aSet) const {
  const auto& geometry = CalcParameter().FGeometry;
  double result = 10000.0;
  for (const auto& anchor : aSet) {
    const core::TCalcParameterPoint2D point(anchor->x(), anchor->y());
    for (const auto& edge : geometry.FMember.FEdges)
      result = std::min(result, geometry.GetMinC(point, *edge));
  }
  return result;
}

double TCustomCalcACI318::Get_psi_edN(double c_a_min, double aReference) const {
  return PsiEdN(c_a_min, aReference);
}

double TCustomCalcACI318::Get_psi_cpN(double c_ac, double c_a_min, double h_ef) const {
  // Every post-installed anchor in uncracked concrete without splitting reinforcement takes the factor,
  // in a seismic design as in any other: without it a seismic strength could exceed the static one.
  const auto& material = Parameter().FMaterial;
  if (!Anchor().IsPostInstalledAnchor() || material.FCracked || material.FReinforcementSplitting) {
    return 1.0;
  }
  return PsiCpN(c_ac, c_a_min, h_ef);  // undefined without c_ac: the breakout proof then fails
}

bool TCustomCalcACI318::IsSeismicTension() const {
  if (FSeismicTensionWaived) return false;
  const auto& loads = Parameter().FLoads;
  const auto category = loads.ACI_SeismicCategory();
  return catalogue::IsSeismicDesignCategory(category) &&
         SeismicTensionType() != TACI_SeismicTensionType::stNone;
}

double TCustomCalcACI318::Get_psi_ecN(const core::TSchnittkraefte& aGroup, double aReference) const {
  const foundation::TPoint2D resultant = GetTensionResultantPoint(aGroup);
  const foundation::TPoint2D centroid = GetTensionedAnchorsCentroid(aGroup);
  return PsiEcN(std::fabs(resultant.x - centroid.x), std::fabs(resultant.y - centroid.y), aReference);
}

void TCustomCalcACI318::BeginCombination(catalogue::TLoadType aLoadType, bool aLastanteilKleiner20Prozent) {
  const bool seismic = aLoadType == catalogue::TLoadType::ltSeismic;
  FSeismicTensionWaived = seismic && aLastanteilKleiner20Prozent && KnowsSeismicShareWaiver();
  const bool tensionOption =
      SeismicTensionProofs(aLoadType) && SeismicTensionType() == TACI_SeismicTensionType::stD;
  const bool shearOption = seismic && SeismicShearType() == TACI_SeismicShearType::ssC;
  FOverstrengthTension = tensionOption ? Overstrength() : 1.0;
  FOverstrengthShear = shearOption ? Overstrength() : 1.0;
  FOverstrengthUsed = FOverstrengthUsed || tensionOption || shearOption;
}

double TCustomCalcACI318::Overstrength() const {
  // An Ω0 below 1 (or none) would lower the load the option means to raise: it amplifies by 1 at least.
  const double omega = Parameter().FLoads.Omega();
  return omega >= 1.0 ? omega : 1.0;
}

bool TCustomCalcACI318::SeismicTensionProofs(catalogue::TLoadType aLoadType) const {
  return aLoadType == catalogue::TLoadType::ltSeismic &&
         SeismicTensionType() != TACI_SeismicTensionType::stNone && !FSeismicTensionWaived;
}

const core::TSchnittkraftList& TCustomCalcACI318::DesignForces(const core::TSchnittkraftList& aList,
                                                               core::TSchnittkraftList& aAmplified) const {
  const double resolution = ForceResolution(UnitSystem());
  const bool amplified = FOverstrengthTension != 1.0 || FOverstrengthShear != 1.0;
  const bool belowResolution = std::any_of(aList.begin(), aList.end(), [&](const auto& set) {
    return std::any_of(set->begin(), set->end(), [&](const auto& anchor) {
      core::TSchnittkraft cleared(*anchor);
      ClearForcesBelow(cleared, resolution);
      return cleared.FN != anchor->FN || cleared.Vy() != anchor->Vy() || cleared.Vz() != anchor->Vz() ||
             cleared.FVsenkRand != anchor->FVsenkRand || cleared.FVparRand != anchor->FVparRand;
    });
  });
  if (!amplified && !belowResolution) return aList;
  aAmplified.Assign(aList);
  for (const auto& set : aAmplified) {
    for (const auto& anchor : *set) {
      // What the solver leaves below its resolution is none, before any factor scales it.
      ClearForcesBelow(*anchor, resolution);
      anchor->FN *= FOverstrengthTension;
      for (double* shear : {&anchor->FVyiVy, &anchor->FVziVz, &anchor->FVyiMx, &anchor->FVziMx,
                            &anchor->FVyiEx, &anchor->FVziEx, &anchor->FVsenkRand, &anchor->FVparRand}) {
        *shear *= FOverstrengthShear;
      }
    }
  }
  return aAmplified;
}

std::string TCustomCalcACI318::OverstrengthNote() const {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof(buffer), Overstrength()).ptr;
  return "The design options with the overstrength factor: the whole load of each seismic load "
         "combination is amplified by Ω0 = " +
         std::string(buffer, end) +
         " (in tension under option (d), in shear under option (c)), as the calculation documents do not "
         "give the earthquake share of the load apart.";
}

double TCustomCalcACI318::Get_SeismicTensionFactor() const {
  // Every seismic design option takes 0.75 of breakout, pull-out and bond; option (a) of the ductile
  // steel (type sta) compares 1.2·N_sa with those strengths but adds nothing to a design strength.
  return SeismicTensionType() == TACI_SeismicTensionType::stNone ? 1.0 : 0.75;
}

TACI_SeismicTensionType TCustomCalcACI318::SeismicTensionType() const {
  return Parameter().FLoads.SeismicTensionType();
}

TACI_SeismicShearType TCustomCalcACI318::SeismicShearType() const {
  return Parameter().FLoads.SeismicShearType();
}

double TCustomCalcACI318::Get_SeismicShearFactor() const {
  return SeismicShearType() == TACI_SeismicShearType::ssLegacy ? 0.75 : 1.0;
}

double TCustomCalcACI318::Get_GroutFactor() const {
  return Parameter().FLoads.BuiltUpGroutPads() ? 0.8 : 1.0;
}

double TCustomCalcACI318::Get_f_c_Reference() const {
  return ReferenceConcreteStrength(UnitSystem());
}

double TCustomCalcACI318::Get_phi_SteelTension() const {
  return Anchor().Get_phi_Steel_Tension(Parameter().FLoads.LoadFactor());
}

double TCustomCalcACI318::Get_phi_SteelShear() const {
  return Anchor().Get_phi_Steel_Shear(Parameter().FLoads.LoadFactor());
}

double TCustomCalcACI318::Get_phi_ConcreteTension() const {
  return Anchor().Get_phi_Concrete_Tension(Parameter().FLoads.LoadFactor(),
                                           Parameter().FMaterial.FReinforcementTension);
}

double TCustomCalcACI318::Get_phi_Pryout() const {
  return Anchor().Get_phi_Concrete_Shear(Parameter().FLoads.LoadFactor(), false);
}

double TCalcACI318_Mechanical::Get_N_p() const {
  if (IsSeismicTension()) return Duebel().N_eq();
  return Get_StaticPulloutStrength();
}

double TCalcACI318_Mechanical::Get_StaticPulloutStrength() const {
  return Parameter().FMaterial.FCracked ? Duebel().N_p_cr() : Duebel().N_p_uncr();
}

bool TCalcACI318_Mechanical::SeismicPulloutStrengthMissing() const {
  return IsSeismicTension() && !(Duebel().N_eq() > 0) && Get_StaticPulloutStrength() > 0;
}

double TCalcACI318_Mechanical::Get_n_Pullout() const {
  return Parameter().FMaterial.FCracked ? Duebel().n_cr() : Duebel().n_uncr();
}

double TCalcACI318_Mechanical::Get_phi_Pullout() const {
  return Duebel().Get_phi_Concrete_Tension(Parameter().FLoads.LoadFactor(), false);
}

// ---- tension proof routines -------------------------------------------------------------------------

void TCustomCalcACI318::CalcSteelTensionProof(const core::TSchnittkraefte& aSet,
                                              const persistence::TClassInfo& aClass, bool aSeismic) {
  auto& proof = As<TSteelFailureTension_ACI318>(NewProof(*FCurNachweisList, aClass));
  proof.FN_ua = aSet.Nsdh_abs();  // compressed anchors count too
  if (!(proof.FN_ua > cDemandTolerance)) return;
  proof.FN_sa = Anchor().N_sa();
  proof.FPhi = Get_phi_SteelTension();
  if (aSeismic) {
    // The flag says whether the design strength carries the factor 1.2; it never does: the design
    // strength is φ·N_sa for every design option (option (a) compares 1.2·N_sa with the concrete
    // strengths but raises no design strength), so the report shows the formula actually used.
    As<TSteelFailureSeismicTension_ACI318>(&proof).FConsiderPhiSteel = false;
  } else {
    proof.FLoadFactor = Parameter().FLoads.LoadFactor();
  }
  FinishProof(proof, proof.FN_ua, proof.FPhi * proof.FN_sa);
}

void TCustomCalcACI318::CalcBreakoutProofs(const core::TSchnittkraefte& aSet,
                                           const persistence::TClassInfo& aClass, bool aSeismic) {
  const double h_ef = FEinschraubtiefe;
  core::TSchnittkraftList groups;
  BuildConeGroups(aSet, groups, 3.0 * h_ef);
  core::TNachweisList local;
  for (const auto& group : groups) {
    auto& proof = As<TConcreteBreakout_ACI318>(NewProof(local, aClass));
    proof.FN_ua = group->Nsdg();
    proof.Fn = AnchorCount(*group);
    proof.Fk_c = Get_k_c();
    proof.Ff_c = Get_f_c();
    const double reduced = Get_h_ef_Reduced(*group);
    proof.Fh_ef_ = reduced;
    proof.FLambda = Get_Lambda_a(true);
    proof.FN_b = BasicBreakoutStrength(proof.Fk_c, proof.FLambda, proof.Ff_c, reduced, UnitSystem());
    proof.FA_Nc = Calc_A_Nc(*group, 3.0 * reduced);
    proof.FA_Nc0 = 9.0 * reduced * reduced;
    proof.Fpsi_ecN = Get_psi_ecN(*group, 3.0 * reduced);
    proof.Fcamin = Get_c_a_min(*group);
    proof.Fpsi_edN = Get_psi_edN(proof.Fcamin, 1.5 * reduced);
    proof.Fpsi_cN = Get_psi_cN();
    proof.Fcac = Get_c_ac(h_ef, CalcParameter().FGeometry.FMember.FThickness);
    proof.Fpsi_cpN = Get_psi_cpN(proof.Fcac, proof.Fcamin, h_ef);
    const double areaRatio = proof.FA_Nc0 > 0 ? proof.FA_Nc / proof.FA_Nc0 : 0.0;
    proof.FN_cb = areaRatio * proof.Fpsi_ecN * proof.Fpsi_edN * proof.Fpsi_cN * proof.Fpsi_cpN * proof.FN_b;
    proof.FPhi = Get_phi_ConcreteTension();
    double capacity = proof.FPhi * proof.FN_cb;
    if (aSeismic) {
      auto& seismic = As<TConcreteBreakout_Seismic_ACI318>(&proof);
      seismic.FPhi_Seismic = Get_SeismicTensionFactor();
      capacity *= seismic.FPhi_Seismic;
    } else {
      proof.FLoadFactor = Parameter().FLoads.LoadFactor();
    }
    FinishProof(proof, proof.FN_ua, capacity);
    proof.FMassgebendeDuebel = group->GetDuebelIndicesAsString();
  }
  AddGoverningProof(local);
}

void TCalcACI318_Mechanical::CalcPulloutProof(const core::TSchnittkraefte& aSet,
                                              const persistence::TClassInfo& aClass, bool aSeismic) {
  auto& proof = As<TPulloutFailure_ACI318>(NewProof(*FCurNachweisList, aClass));
  proof.FN_ua = aSet.Nsdh();
  proof.FN_p = Get_N_p();
  if (foundation::IsZero(proof.FN_ua)) return;
  // An approval without a pull-out strength states that pull-out does not govern (the calculator says
  // so with the result). A seismic design whose approval gives the static pull-out strength but no
  // seismic one lacks a value: that proof fails instead of being left out.
  if (foundation::IsZero(proof.FN_p) && !SeismicPulloutStrengthMissing()) return;
  proof.FPhi = Get_phi_Pullout();
  if (!aSeismic) proof.FLoadFactor = Parameter().FLoads.LoadFactor();
  proof.FPsiCp = 1;
  proof.Ff_c = Get_f_c();
  proof.Fn = Get_n_Pullout();
  proof.FMinStrength = Get_f_c_Reference();
  proof.Ff_c_Factor = proof.FMinStrength > 0 ? std::pow(proof.Ff_c / proof.FMinStrength, proof.Fn)
                                             : std::numeric_limits<double>::quiet_NaN();
  proof.FNp_fc = proof.Ff_c_Factor * proof.FN_p;
  double capacity = proof.FPhi * proof.FNp_fc;
  if (aSeismic) {
    auto& seismic = As<TPulloutFailure_Seismic_ACI318>(&proof);
    seismic.FPhi_Seismic = Get_SeismicTensionFactor();
    capacity *= seismic.FPhi_Seismic;
  }
  FinishProof(proof, proof.FN_ua, capacity);
}

}  // namespace calc_aci318
