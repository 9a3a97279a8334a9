// The bond, sustained-bond and pry-out proofs of the adhesive calculators, and the bindings of the other
// proof operations to the shared routines with the editions' proof classes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "calc_aci318/calc_aci318_adhesive.h"
#include "calc_aci318/calc_aci318_adhesive_bond.h"
#include "calc_aci318/calc_aci318_pryout.h"
#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {
namespace {

using catalogue::TLoadType;
using core::TNachweisKind;

// Quiet NaN passes through every product below, and each ordered comparison with it is false.
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

// The described proof class of that name in the ACI 318 proof module; EACI318CalcError when the program
// does not know it.
const persistence::TClassInfo& ProofClass(const std::string& aName) {
  // The class name is put together at run time, so a misspelt stem compiles and shows up only when
  // its proof is requested. The module prefix is part of the lookup key.
  const persistence::TClassInfo* info = core::FindNachweisClass("CalcNachweiseACI318." + aName);
  if (info == nullptr) throw EACI318CalcError("Unknown proof class " + aName);
  return *info;
}

// A null pointer fails here as well, because dynamic_cast of null is null. The routines also use
// this to reach the seismic fields of a proof they already hold as its base class.
template <class Proof>
Proof& As(core::TCustomNachweis* aProof) {
  auto* proof = dynamic_cast<Proof*>(aProof);
  if (proof == nullptr) throw EACI318CalcError("The proof class does not fit its routine");
  return *proof;
}

// A / A0 · factors; undefined (NaN) when A0 is not positive, so the proof cannot pass.
double AreaRatio(double aA, double aA0) {
  // The test is written so that a NaN A0 also ends in NaN. For example, A = 60000 over A0 = 40000
  // gives 1.5, and A0 = 0 gives NaN instead of an infinite strength that would pass.
  return aA0 > 0.0 ? aA / aA0 : cNaN;
}

// The count is capped before it is narrowed to one byte: 300 anchors are recorded as 255, where a
// bare cast would wrap to 44.
std::uint8_t AnchorCount(const core::TSchnittkraefte& aSet) {
  return static_cast<std::uint8_t>(std::min<std::size_t>(aSet.Count(), 255));
}

}  // namespace

// ---- seismic steel shear (all editions) ------------------------------------------------------------------
// The 0.75 of the seismic design strengths applies to bond whichever seismic tension option is chosen
// (Get_SeismicTensionFactor): the 1.2·N_sa of the ductile option is a ductility comparison, not a larger
// non-steel strength.

void TCalcACI318_Adhesive::CalcSteelShear_Seismic(const core::TSchnittkraefte& aSet) {
  CalcSteelShearProof_Adhesive_Seismic(aSet, ProofClass(EditionClass("TSteelFailure_Adhesive_SeismicShear")));
}

void TCalcACI318_Adhesive::CalcSteelShearProof_Adhesive_Seismic(const core::TSchnittkraefte& aSet,
                                                                const persistence::TClassInfo& aClass) {
  // The proof is created in the current list before the load is tested, so an unloaded set still
  // leaves a proof there, holding only its load and without a call to Finish.
  auto& proof = As<TSteelFailure_Adhesive_SeismicShear_ACI318>(NewProof(*FCurNachweisList, aClass));
  proof.FV_ua = aSet.Vsdh();
  // The negated comparison makes a NaN load take this exit too, just like a load at or below the
  // threshold.
  if (!(proof.FV_ua > cNoLoadForce)) return;
  proof.FAlpha_V_seis = Duebel().FAlpha_v_seis;
  proof.FV_sa = Duebel().FV_sa;
  proof.FPhi = Get_phi_SteelShear();
  proof.Fgrout = Get_GroutFactor();
  // The seismic reduction α_V,seis is a separate factor on V_sa, so FV_sa keeps the unreduced
  // value. With V_sa = 40, α = 0.7, φ = 0.6 and a grout factor of 1, the capacity is 16.8.
  Finish(proof, proof.FV_ua, proof.FV_sa * proof.FAlpha_V_seis * proof.FPhi * proof.Fgrout);
}

// ---- bond strength, 2008 ---------------------------------------------------------------------------------

void TCalcACI318_Adhesive_08::BondProofs(const core::TSchnittkraefte& aSet, bool aSeismic) {
  // One proof is made for each cone group, and the group's summands are filled in the order in
  // which later lines read them. An empty set ends here and creates no proof at all.
  if (aSet.IsEmpty()) return;
  const auto& cls = aSeismic ? TBondStrengthFailure_Seismic_ACI318_08::ClassInfo()
                             : TBondStrengthFailure_ACI318_08::ClassInfo();
  const double alpha = aSeismic ? Duebel().FAlpha_n_seis : 1.0;
  // s_Na is computed once for the whole set, because it decides which anchors form a group and
  // then serves as the side of the projected areas. A different value in either place would make
  // groups and areas disagree.
  const double s_Na = Calc_scrNa();
  const double h_ef = FEinschraubtiefe;
  // The groups' proofs are collected here and not in the current list. They are handed over
  // together by AddGoverningProof after the loop.
  core::TNachweisList local;
  core::TSchnittkraftList groups;
  BuildConeGroups(aSet, groups, s_Na);
  for (const auto& group : groups) {
    auto& proof = As<TBondStrengthFailure_ACI318_08>(NewProof(local, cls));
    proof.FN_ua = group->Nsdg();
    proof.FTau = Get_tau();
    // The unreduced stress is saved first and FTau is then overwritten with the reduced one. This
    // must happen before the basic strength is formed, which reads FTau. With τ = 10 and α = 0.8
    // the proof holds 10 in FTau_BondStrength and 8 in FTau.
    if (aSeismic) {
      auto& seismic = As<TBondStrengthFailure_Seismic_ACI318_08>(&proof);
      seismic.FAlpha_N_Seis = alpha;
      seismic.FTau_BondStrength = proof.FTau;
      proof.FTau = alpha * seismic.FTau_BondStrength;
    }
    proof.FKappa = Get_kappa();
    proof.Fd = Duebel().Fd;
    proof.Fh_ef = h_ef;
    // In metric units, κ = 1, τ = 10 N/mm², d = 12 mm and h_ef = 100 mm give π · 12 · 100 · 10 =
    // 37699 N, stored as 37.7 kN.
    proof.FN_a0 = BasicBondStrength(1.0, 1.0, proof.FKappa, proof.FTau, proof.Fd, h_ef, UnitSystem());
    proof.Fs_Na = s_Na;
    // c_Na is half the critical spacing and A_Na0 the square on it: s_Na = 200 gives 100 and
    // 40000.
    proof.Fc_Na = s_Na / 2.0;
    proof.FA_Na0 = s_Na * s_Na;
    // This is the area routine of the concrete cone. Its second argument is the side length of one
    // anchor's square, so passing s_Na here turns it into the bond area.
    proof.FA_Na = Calc_A_Nc(*group, s_Na);
    proof.Fpsi_gNa = Calc_psi_gNa(*group, h_ef, s_Na);
    proof.Fpsi_ecNa = Get_psi_ecN(*group, s_Na);
    proof.Fpsi_edNa = Get_psi_edN(Get_c_a_min(*group), proof.Fc_Na);
    proof.Fpsi_pNa = Calc_psi_pNa(*group, h_ef, proof.Fc_Na);
    // If s_Na is not positive, A_Na0 is not positive either; the ratio is then NaN and so is N_a.
    proof.FN_a = AreaRatio(proof.FA_Na, proof.FA_Na0) * proof.Fpsi_edNa * proof.Fpsi_gNa * proof.Fpsi_ecNa *
                 proof.Fpsi_pNa * proof.FN_a0;
    proof.Fphi = Get_phi_bond();
    proof.FMassgebendeDuebel = group->GetDuebelIndicesAsString();
    // The seismic factor is applied to the capacity only. FN_a therefore already contains α
    // through FTau but not the 0.75: φ = 0.65 and N_a = 60 give 39, and 29.25 in the seismic
    // proof.
    double capacity = proof.Fphi * proof.FN_a;
    if (aSeismic) {
      auto& seismic = As<TBondStrengthFailure_Seismic_ACI318_08>(&proof);
      seismic.Fphi_seismic = Get_SeismicTensionFactor();
      capacity *= seismic.Fphi_seismic;
    }
    Finish(proof, proof.FN_ua, capacity);
  }
  AddGoverningProof(local);
}

void TCalcACI318_Adhesive_08::SustainedProof(const core::TSchnittkraefte& aSet, bool aSeismic) {
  // The sustained check is a single proof for the whole set. It sets the load Nsdh() against the
  // basic strength N_a0 of one anchor, without area ratio, edge, eccentricity or group factors.
  // Without sustained load in the input no proof is created.
  if (!Parameter().FLoads.FSustainedLoad) return;
  const auto& cls = aSeismic ? TBondStrengthSustainedFailure_Seismic_ACI318_08::ClassInfo()
                             : TBondStrengthSustainedFailure_ACI318_08::ClassInfo();
  auto& proof = As<TBondStrengthSustainedFailure_ACI318_08>(NewProof(*FCurNachweisList, cls));
  proof.FN_ua = aSet.Nsdh();
  if (!(proof.FN_ua > cNoLoadForce)) return;
  proof.FTau = Get_tau();
  proof.FKappa = Get_kappa();
  proof.Fd = Duebel().Fd;
  proof.Fh_ef = FEinschraubtiefe;
  proof.FN_a0 = BasicBondStrength(1.0, 1.0, proof.FKappa, proof.FTau, proof.Fd, proof.Fh_ef, UnitSystem());
  proof.FPhi = Get_phi_bond();
  // The factor is stored for the record, while the capacity below uses its own literal. The two
  // must be changed together, or the proof shows a factor it was not computed with. With φ = 0.65
  // and N_a0 = 40 the capacity is 19.5.
  proof.FFactor_Sustained = 0.75;
  Finish(proof, proof.FN_ua, 0.75 * proof.FPhi * proof.FN_a0);
}

void TCalcACI318_Adhesive_08::CalcBondStrength(const core::TSchnittkraefte& aSet) {
  BondProofs(aSet, false);
}
void TCalcACI318_Adhesive_08::CalcBondStrength_Seismic(const core::TSchnittkraefte& aSet) {
  BondProofs(aSet, true);
}
void TCalcACI318_Adhesive_08::CalcBondStrengthSustained(const core::TSchnittkraefte& aSet) {
  SustainedProof(aSet, false);
}
void TCalcACI318_Adhesive_08::CalcBondStrengthSustained_Seismic(const core::TSchnittkraefte& aSet) {
  SustainedProof(aSet, true);
}

// ---- bond strength, 2011 and 2014 -------------------------------------------------------------------------

void TCustomCalcACI318_Adhesive_11_14::CalcBondStrengthProofs(const core::TSchnittkraefte& aSet,
                                                              const persistence::TClassInfo& aClass,
                                                              bool aSeismic) {
  // This follows the same path as the 2008 routine, with three differences: λ_a and k_sust enter
  // the basic strength, there is no group factor ψ_g,Na, and ψ_cp,Na takes the place of ψ_p,Na.
  // The edition comes in only through aClass, which must be a seismic class when aSeismic is set,
  // since the cast below throws otherwise.
  if (aSet.IsEmpty()) return;
  const double alpha = aSeismic ? Duebel().FAlpha_n_seis : 1.0;
  const double s_Na = Calc_scrNa();
  const double h_ef = FEinschraubtiefe;
  const double h = Parameter().FGeometry.FMember.FThickness;
  core::TNachweisList local;
  core::TSchnittkraftList groups;
  BuildConeGroups(aSet, groups, s_Na);
  for (const auto& group : groups) {
    auto& proof = As<TCustomBondStrengthFailure_ACI318_11_14>(NewProof(local, aClass));
    proof.FN_ua = group->Nsdg();
    proof.FTau = Get_tau();
    if (aSeismic) {
      auto& seismic = As<TCustomBondStrengthFailure_Seismic_ACI318_11_14>(&proof);
      seismic.FAlpha_N_seis = alpha;
      seismic.FTau_BondStrength = proof.FTau;
      proof.FTau = alpha * seismic.FTau_BondStrength;
    }
    proof.FKappa = Get_kappa();
    proof.Fd = Duebel().Fd;
    proof.Fh_ef = h_ef;
    // The anchor count is recorded only; no factor in this routine is computed from it.
    proof.Fn = AnchorCount(*group);
    proof.Fksust = Get_ksust();
    // The argument false asks for the λ_a of bond failure. The concrete breakout and edge formulas
    // pass true.
    proof.FLambda = Get_Lambda_a(false);
    proof.FN_ba = BasicBondStrength(proof.FLambda, proof.Fksust, proof.FKappa, proof.FTau, proof.Fd, h_ef,
                                    UnitSystem());
    proof.Fs_Na = s_Na;
    proof.Fc_Na = s_Na / 2.0;
    proof.FA_Na0 = s_Na * s_Na;
    proof.FA_Na = Calc_A_Nc(*group, s_Na);
    proof.Fpsi_ecNa = Get_psi_ecN(*group, s_Na);
    // The edge distance is stored first because ψ_ed,Na on the next line reads it from the proof.
    proof.Fcamin = Get_c_a_min(*group);
    proof.Fpsi_edNa = Get_psi_edN(proof.Fcamin, proof.Fc_Na);
    // c_ac is recorded here for the proof. Calc_psi_cpNa is not handed this value, so a change to
    // how c_ac is formed has to reach both.
    proof.Fc_ac = Get_c_ac(h_ef, h);
    proof.Fpsi_cpNa = Calc_psi_cpNa(*group, h_ef, proof.Fc_Na);
    proof.FN_a = AreaRatio(proof.FA_Na, proof.FA_Na0) * proof.Fpsi_edNa * proof.Fpsi_ecNa * proof.Fpsi_cpNa *
                 proof.FN_ba;
    proof.Fphi = Get_phi_bond();
    proof.FMassgebendeDuebel = group->GetDuebelIndicesAsString();
    double capacity = proof.Fphi * proof.FN_a;
    if (aSeismic) {
      auto& seismic = As<TCustomBondStrengthFailure_Seismic_ACI318_11_14>(&proof);
      seismic.Fphi_seismic = Get_SeismicTensionFactor();
      capacity *= seismic.Fphi_seismic;
    }
    Finish(proof, proof.FN_ua, capacity);
  }
  AddGoverningProof(local);
}

void TCustomCalcACI318_Adhesive_11_14::CalcBondStrengthSustainedProof(const core::TSchnittkraefte& aSet,
                                                                      const persistence::TClassInfo& aClass,
                                                                      bool aSeismic) {
  if (!Parameter().FLoads.FSustainedLoad) return;
  auto& proof = As<TCustomBondStrengthSustainedFailure_ACI318_11_14>(NewProof(*FCurNachweisList, aClass));
  // Only the sustained part of the load is taken here, whereas the 2008 routine reads Nsdh().
  proof.FN_ua = aSet.Nsdh_sus();
  if (!(proof.FN_ua > cNoLoadForce)) return;
  proof.FTau = Get_tau();
  // These seismic fields belong to the common base class, so no cast is needed. It also means that
  // a flag that does not match aClass is not caught here, unlike in the bond proof. The reduced
  // stress must be in place before N_ba is formed.
  if (aSeismic) {
    proof.FTau_BondStrength = proof.FTau;
    proof.FAlpha_N_seis = Duebel().FAlpha_n_seis;
    proof.FTau = proof.FAlpha_N_seis * proof.FTau_BondStrength;
  }
  proof.FKappa = Get_kappa();
  proof.Fksust = Get_ksust();
  proof.Fd = Duebel().Fd;
  proof.Fh_ef = FEinschraubtiefe;
  proof.FLambda = Get_Lambda_a(false);
  proof.FN_ba = BasicBondStrength(proof.FLambda, proof.Fksust, proof.FKappa, proof.FTau, proof.Fd,
                                  proof.Fh_ef, UnitSystem());
  proof.FPhi = Get_phi_bond();
  // As in the 2008 routine the number stands twice, once for the record and once in the capacity.
  // k_sust is already inside N_ba and comes on top of it: φ = 0.65 and N_ba = 40 give 0.55 · 0.65
  // · 40 = 14.3.
  proof.FFactor_Sustained = 0.55;
  Finish(proof, proof.FN_ua, 0.55 * proof.FPhi * proof.FN_ba);
}

// ---- pry-out
// ---------------------------------------------------------------------------------------------------

namespace {

// N_cp = min(N_cb, N_a), the bond value when equal. Pry-out is the lesser of the two strengths, so a
// missing one (zero, negative or undefined) leaves no pry-out strength: the proof fails and says so,
// never passing on the other strength alone.
double PryoutN_cp(double aN_cb, double aN_a) {
  // Negated comparisons also catch NaN, which a plain test for values at or below zero would let
  // through. So 25 and 30 give 25, while NaN and 30 give NaN.
  if (!(aN_cb > 0.0) || !(aN_a > 0.0)) return cNaN;
  return aN_cb < aN_a && !foundation::SameValue(aN_cb, aN_a) ? aN_cb : aN_a;
}

}  // namespace

// Computes one complete pry-out case and changes no member, so the group routine can call it for
// several shear readings and keep one result. A null aGroup means a single anchor: the area is
// then that of the set itself, and the eccentricity and group factors are 1.
TCalcACI318_Adhesive::TPryoutValues TCalcACI318_Adhesive::PryoutValues(const core::TSchnittkraefte& aSet,
                                                                       const TPryoutGroup* aGroup,
                                                                       const TPryoutShear& aShear,
                                                                       bool aSeismic, bool aEdition08) const {
  TPryoutValues v;
  const double h = FEinschraubtiefe;
  const double thickness = Parameter().FGeometry.FMember.FThickness;
  const core::TSchnittkraefte& area = aSet;
  const TPryoutShear& shear = aShear;
  // A group's joining anchors add their cones in proportion to their shares.
  auto projected = [&](double aSide) {
    if (aGroup == nullptr) return Calc_A_Nc(area, aSide);
    return PryoutGroupArea(*aGroup,
                           [&](const core::TSchnittkraefte& aPart) { return Calc_A_Nc(aPart, aSide); });
  };
  // Breakout part: the reduced depth of narrow members in N_b and in the areas (17.4.2.3, D.5.2.3),
  // never deeper than the depth itself.
  v.k_c = Get_k_c();
  v.f_c = Get_f_c();
  // From here on v.h_ef is the possibly reduced depth and h the full one. The breakout areas, N_b
  // and ψ_ed,N use the former; c_ac, ψ_cp,N and the whole bond part use the latter.
  v.h_ef = std::min(Get_h_ef_Reduced(area), h);
  v.Lambda_c = Get_Lambda_a(true);
  // In metric units, k_c = 10, λ = 1, f_c = 25 and h_ef = 100 give 10 · 5 · 1000 = 50000 N, or 50
  // kN after the factor 0.001. Imperial results stay in lbf.
  v.N_b = v.k_c * v.Lambda_c * std::sqrt(v.f_c) * std::pow(v.h_ef, 1.5) * (IsMetric() ? 0.001 : 1.0);
  // The side 3 · h_ef must match the 9 · h_ef² below, so that a lone anchor far from all edges has
  // a ratio of 1. The edge distance 1.5 · h_ef used for ψ_ed,N is half this side.
  v.A_Nc = projected(3.0 * v.h_ef);
  v.A_Nc0 = 9.0 * v.h_ef * v.h_ef;
  // The eccentricity is that of the shear reading, not of a tension force as in the bond proofs.
  // It is evaluated with the breakout side here and with s_cr,Na in the bond part.
  v.psi_ecN = aGroup != nullptr ? PryoutPsiEc(shear, 3.0 * v.h_ef) : 1.0;
  v.camin = Get_c_a_min(area);
  v.psi_edN = Get_psi_edN(v.camin, 1.5 * v.h_ef);
  v.psi_cN = Get_psi_cN();
  v.cac = Get_c_ac(h, thickness);
  v.psi_cpN = Get_psi_cpN(v.cac, v.camin, h);
  v.N_cb = AreaRatio(v.A_Nc, v.A_Nc0) * v.psi_ecN * v.psi_edN * v.psi_cN * v.psi_cpN * v.N_b;
  // Bond part.
  v.Tau_BondStrength = Get_tau();
  v.Alpha_N_seis = aSeismic ? Duebel().FAlpha_n_seis : 1.0;
  v.Tau = v.Alpha_N_seis * v.Tau_BondStrength;
  v.Kappa = Get_kappa();
  v.d = Duebel().Fd;
  v.h_ef_Na = h;
  // With both factors at 1 the 2008 basic strength N_a0 can share the field N_ba, and the fill
  // routines copy it to FN_a0.
  v.Lambda_b = aEdition08 ? 1.0 : Get_Lambda_a(false);
  v.Ksust = aEdition08 ? 1.0 : Get_ksust();
  v.N_ba = BasicBondStrength(v.Lambda_b, v.Ksust, v.Kappa, v.Tau, v.d, h, UnitSystem());
  v.s_crNa = Calc_scrNa();
  v.c_crNa = v.s_crNa / 2.0;
  v.A_Na0 = v.s_crNa * v.s_crNa;
  // The bond factors over the proof's own set: the group's, or the anchor's alone.
  v.A_Na = projected(v.s_crNa);
  v.psi_ecNa = aGroup != nullptr ? PryoutPsiEc(shear, v.s_crNa) : 1.0;
  v.psi_edNa = Get_psi_edN(v.camin, v.c_crNa);
  // Each edition sets only its own factors; the others keep the initial values of TPryoutValues.
  // FillGroup tells the editions apart by a positive psi_cpNa, so the 2008 branch must not set
  // that field.
  if (aEdition08) {
    v.psi_gNa = aGroup != nullptr ? Calc_psi_gNa(area, h, v.s_crNa) : 1.0;
    v.psi_pNa = Calc_psi_pNa(area, h, v.c_crNa);
    v.N_a = AreaRatio(v.A_Na, v.A_Na0) * v.psi_edNa * v.psi_gNa * v.psi_ecNa * v.psi_pNa * v.N_ba;
  } else {
    v.c_ac = v.cac;
    v.psi_cpNa = Calc_psi_cpNa(area, h, v.c_crNa);
    v.N_a = AreaRatio(v.A_Na, v.A_Na0) * v.psi_edNa * v.psi_ecNa * v.psi_cpNa * v.N_ba;
  }
  // Pry-out strength.
  v.N_cp = PryoutN_cp(v.N_cb, v.N_a);
  // k_cp is taken at the depth of the strength that governs: the reduced depth for breakout, the
  // full depth for bond. When both strengths are equal within the tolerance, N_cp holds the bond
  // value but the comparison still selects the breakout depth.
  v.k_cp = Duebel().Get_k_cp(foundation::SameValue(v.N_cp, v.N_cb) ? v.h_ef : h);
  v.V_cp = v.k_cp * v.N_cp;
  v.phi = Get_phi_Pryout();
  v.phi_Seismic = aSeismic ? Get_SeismicShearFactor() : 1.0;
  // An undefined N_cp runs through V_cp into the capacity. With N_cp = 40, k_cp = 2 and φ = 0.7
  // the capacity is 56, and a seismic factor of 0.75 would make it 42.
  v.Capacity = v.phi * v.phi_Seismic * v.V_cp;
  return v;
}

namespace {

// The fields every pry-out proof shares.
void FillPryoutBase(TCustomPryoutFailure_ACI318& aProof, const TCalcACI318_Adhesive::TPryoutValues& v) {
  aProof.FA_Nc0 = v.A_Nc0;
  aProof.FA_Nc = v.A_Nc;
  aProof.Ff_c = v.f_c;
  aProof.Fk_cp = v.k_cp;
  aProof.Fk_c = v.k_c;
  // This is the reduced breakout depth. The full depth used for bond goes into a separate field of
  // the anchor and group proofs.
  aProof.Fh_ef = v.h_ef;
  aProof.FLambda_c = v.Lambda_c;
  aProof.FN_b = v.N_b;
  aProof.Fphi = v.phi;
  aProof.Fpsi_edN = v.psi_edN;
  aProof.Fpsi_cpN = v.psi_cpN;
  aProof.Fpsi_cN = v.psi_cN;
  aProof.Fcamin = v.camin;
  aProof.Fcac = v.cac;
}

void FillAnchor(TCustomPryoutFailure_Anchor_Adehsive_ACI318& p,
                const TCalcACI318_Adhesive::TPryoutValues& v) {
  FillPryoutBase(p, v);
  p.FN_cp = v.N_cp;
  p.FV_cp = v.V_cp;
  p.FN_cb = v.N_cb;
  p.FA_Na = v.A_Na;
  p.FA_Na0 = v.A_Na0;
  p.Fc_crNa = v.c_crNa;
  p.Fd = v.d;
  p.Fh_ef_Na = v.h_ef_Na;
  p.FN_a = v.N_a;
  p.Fpsi_edNa = v.psi_edNa;
  p.Fs_crNa = v.s_crNa;
  p.FTau = v.Tau;
  p.Fc_ac = v.c_ac;
  p.Fkappa = v.Kappa;
  p.FKsust = v.Ksust;
  // A null cast simply means that the proof belongs to another edition. The tests are separate ifs
  // and not a chain, so a seismic class that derives from its edition's plain class receives both
  // sets of fields.
  if (auto* p08 = dynamic_cast<TPryoutFailure_Anchor_Adhesive_ACI318_08*>(&p)) {
    p08->FN_a0 = v.N_ba;
    p08->Fpsi_pNa = v.psi_pNa;
  }
  if (auto* s08 = dynamic_cast<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08*>(&p)) {
    // The field is named Psi but receives the seismic φ factor of the capacity.
    s08->FPsi_Seismic = v.phi_Seismic;
    s08->FAlpha_N_seis = v.Alpha_N_seis;
  }
  if (auto* p11 = dynamic_cast<TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14*>(&p)) {
    p11->FLambda_b = v.Lambda_b;
    p11->FN_ba = v.N_ba;
    p11->Fpsi_cpNa = v.psi_cpNa;
  }
  if (auto* s11 = dynamic_cast<TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14*>(&p)) {
    s11->FPhi_Seismic = v.phi_Seismic;
    s11->FAlpha_N_seis = v.Alpha_N_seis;
    // FTau above already contains α, so the unreduced stress is kept next to it.
    s11->FTau_Bondstrength = v.Tau_BondStrength;
  }
}

// Takes the same values as FillAnchor, but into the group proof's own field names, and adds the
// eccentricity factors, which are 1 for a lone anchor.
void FillGroup(TCustomPryoutFailure_Group_Adhesive_ACI318& p, const TCalcACI318_Adhesive::TPryoutValues& v) {
  FillPryoutBase(p, v);
  p.FN_cpg = v.N_cp;
  p.FV_cpg = v.V_cp;
  p.FPsi_ecN = v.psi_ecN;
  p.FN_cbg = v.N_cb;
  p.FA_Na0 = v.A_Na0;
  p.FA_Na = v.A_Na;
  p.Fc_crNa = v.c_crNa;
  p.Fd = v.d;
  p.Fh_efNA = v.h_ef_Na;
  p.FN_ag = v.N_a;
  p.Fpsi_ecNa = v.psi_ecNa;
  p.Fpsi_edNa = v.psi_edNa;
  // One field serves both editions, and the sign of psi_cpNa decides which factor it shows.
  p.Fpsi_cpNa = v.psi_cpNa > 0.0 ? v.psi_cpNa : v.psi_pNa;  // 2008 keeps ψ_p,Na here
  p.FTau = v.Tau;
  p.Fs_crNa = v.s_crNa;
  p.Fc_ac = v.c_ac;
  p.FKappa = v.Kappa;
  p.FKsust = v.Ksust;
  if (auto* p08 = dynamic_cast<TPryoutFailure_Group_Adhesive_ACI318_08*>(&p)) {
    p08->FN_a0 = v.N_ba;
    p08->Fpsi_gNa = v.psi_gNa;
  }
  if (auto* s08 = dynamic_cast<TPryoutFailure_Group_Adhesive_Seismic_ACI318_08*>(&p)) {
    s08->FAlpha_N_Seis = v.Alpha_N_seis;
    s08->FPhi_Seismic = v.phi_Seismic;
  }
  if (auto* p11 = dynamic_cast<TCustomPryoutFailure_Group_Adhesive_ACI318_11_14*>(&p)) {
    p11->FLambda_b = v.Lambda_b;
    p11->FN_ba = v.N_ba;
  }
  if (auto* s11 = dynamic_cast<TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14*>(&p)) {
    s11->FAlpha_N_Seis = v.Alpha_N_seis;
    s11->FPhi_Seismic = v.phi_Seismic;
    s11->FTau_Bondstrength = v.Tau_BondStrength;
  }
}

}  // namespace

// Makes one proof for each pry-out group. Within a group, the shear reading with the highest
// utilisation supplies the load, the factors and the recorded anchors, so these three always
// belong together.
void TCalcACI318_Adhesive::CalcPryoutGroupProofs(const core::TSchnittkraefte& aSet,
                                                 const persistence::TClassInfo& aClass, bool aSeismic,
                                                 bool aEdition08) {
  core::TNachweisList local;
  // The joining distance is built from the full embedment depth, while the areas inside
  // PryoutValues may use the reduced one.
  for (const TPryoutGroup& group : EveryPryoutGroup(aSet, 3.0 * FEinschraubtiefe)) {
    auto& proof = As<TCustomPryoutFailure_Group_Adhesive_ACI318>(NewProof(local, aClass));
    const core::TSchnittkraefte& anchors = *group.Anchors;
    TPryoutShear shear;
    TPryoutValues values;
    bool first = true;
    for (const TPryoutShear& reading : PryoutReadings(anchors, &group.Weights)) {
      const TPryoutValues candidate = PryoutValues(anchors, &group, reading, aSeismic, aEdition08);
      // Compares V/Capacity of two readings by cross-multiplying, so no division by a zero
      // capacity can occur. With 50 against 100 held and 45 against 80 as candidate, 45 · 100 =
      // 4500 exceeds 50 · 80 = 4000 and the candidate wins (0.5625 over 0.5), although its shear
      // is smaller. On a tie the earlier reading stays.
      if (first || reading.V_ua * values.Capacity > shear.V_ua * candidate.Capacity) {
        shear = reading;
        values = candidate;
        first = false;
      }
    }
    proof.FV_ua = shear.V_ua;
    // An unloaded group is skipped without Finish, but its proof has already been created in the
    // local list.
    if (!(proof.FV_ua > cNoLoadForce)) continue;
    FillGroup(proof, values);
    RecordPryoutAnchors(proof, anchors, shear);
    proof.FMassgebendeDuebel = anchors.GetDuebelIndicesAsString();
    Finish(proof, proof.FV_ua, values.Capacity);
  }
  AddGoverningProof(local);
}

// Checks every loaded anchor as if it stood alone, with its own shear against its own strength.
void TCalcACI318_Adhesive::CalcPryoutAnchorProofs(const core::TSchnittkraefte& aSet,
                                                  const persistence::TClassInfo& aClass, bool aSeismic,
                                                  bool aEdition08) {
  core::TNachweisList local;
  for (const auto& anchor : aSet) {
    auto& proof = As<TCustomPryoutFailure_Anchor_Adehsive_ACI318>(NewProof(local, aClass));
    proof.FV_ua = anchor->V();
    if (!(proof.FV_ua > cNoLoadForce)) continue;
    // The single-anchor set has to live until the end of the iteration, because the strength, the
    // shear and the recording all read from it.
    const auto alone = PryoutAnchorAlone(*anchor);
    const TPryoutValues values = PryoutValues(*alone, nullptr, PryoutShearOf(*alone), aSeismic, aEdition08);
    FillAnchor(proof, values);
    RecordPryoutAnchors(proof, *alone, PryoutShearOf(*alone));
    Finish(proof, proof.FV_ua, values.Capacity);
  }
  AddGoverningProof(local);
}

// ---- bindings of the editions
// ------------------------------------------------------------------------------

// The editions differ only in the proof classes they pass ("..._ACI318_08" and so on) and the kinds
// whose duplicate pry-out is removed.

std::string TCalcACI318_Adhesive::EditionClass(const std::string& aStem) const {
  // With the stem TSteelFailureShear the 2008 calculator gets TSteelFailureShear_ACI318_08, to
  // which ProofClass adds the module prefix. The place of "Seismic" differs between stems, so it
  // cannot be appended by rule.
  return aStem + "_ACI318" + EditionSuffix();
}

void TCalcACI318_Adhesive::CalcSteelTension(const core::TSchnittkraefte& aSet) {
  CalcSteelTensionProof(aSet, ProofClass(EditionClass("TSteelFailureTension")), false);
}
void TCalcACI318_Adhesive::CalcSteelTension_Seismic(const core::TSchnittkraefte& aSet) {
  CalcSteelTensionProof(aSet, ProofClass(EditionClass("TSteelFailureSeismicTension")), true);
}
void TCalcACI318_Adhesive::CalcConcreteBreakout(const core::TSchnittkraefte& aSet) {
  // When the user has switched this check off, the routine returns before the class lookup and
  // leaves no proof in the results.
  if (Parameter().FProofs.FDoNotEvaluateConcreteTension) return;
  CalcBreakoutProofs(aSet, ProofClass(EditionClass("TConcreteBreakoutTension")), false);
}
void TCalcACI318_Adhesive::CalcConcreteBreakout_Seismic(const core::TSchnittkraefte& aSet) {
  if (Parameter().FProofs.FDoNotEvaluateConcreteTension) return;
  CalcBreakoutProofs(aSet, ProofClass(EditionClass("TConcreteBreakoutSeismicTension")), true);
}
void TCalcACI318_Adhesive::CalcSteelShear(const core::TSchnittkraefte& aSet) {
  CalcSteelShearProof(aSet, ProofClass(EditionClass("TSteelFailureShear")));
}
// Edge failure takes the whole list of load sets, unlike the other bindings, which receive one
// set.
void TCalcACI318_Adhesive::CalcConcreteEdge(const core::TSchnittkraftList& aSchnittkraftList) {
  if (Parameter().FProofs.FDoNotEvaluateConcreteShear) return;
  CalcEdgeProofs(aSchnittkraftList, ProofClass(EditionClass("TConcreteEdgeFailure")), false);
}
void TCalcACI318_Adhesive::CalcConcreteEdge_Seismic(const core::TSchnittkraftList& aSchnittkraftList) {
  if (Parameter().FProofs.FDoNotEvaluateConcreteShear) return;
  CalcEdgeProofs(aSchnittkraftList, ProofClass(EditionClass("TConcreteEdgeFailure_Seismic")), true);
}
void TCalcACI318_Adhesive::CalcPryoutAnchor(const core::TSchnittkraefte& aSet) {
  // The class follows from EditionSuffix and the bond factors from IsEdition08. Both must name the
  // same edition, or the proof's fields would be filled from factors that were never computed.
  CalcPryoutAnchorProofs(aSet, ProofClass(EditionClass("TPryoutFailure_Anchor_Adhesive")), false,
                         IsEdition08());
}
void TCalcACI318_Adhesive::CalcPryoutAnchor_Seismic(const core::TSchnittkraefte& aSet) {
  CalcPryoutAnchorProofs(aSet, ProofClass(EditionClass("TPryoutFailure_Anchor_Adhesive_Seismic")), true,
                         IsEdition08());
}
void TCalcACI318_Adhesive::CalcPryoutGroup(const core::TSchnittkraefte& aSet) {
  CalcPryoutGroupProofs(aSet, ProofClass(EditionClass("TPryoutFailure_Group_Adhesive")), false,
                        IsEdition08());
}
void TCalcACI318_Adhesive::CalcPryoutGroup_Seismic(const core::TSchnittkraefte& aSet) {
  CalcPryoutGroupProofs(aSet, ProofClass(EditionClass("TPryoutFailure_Group_Adhesive_Seismic")), true,
                        IsEdition08());
}

// The load type is ignored: static and seismic pairs are both processed on each call. The group
// kind is passed first and the anchor kind second. The kinds are separate enumerators per edition,
// so each calculator needs its own override.
void TCalcACI318_Adhesive_08::RemoveDuplicatePryout(TLoadType aLoadType) {
  (void)aLoadType;
  RemoveDuplicatePryoutKinds(TNachweisKind::nkPryoutGroup_Adhesive_ACI318_08,
                             TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_08);
  RemoveDuplicatePryoutKinds(TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_08,
                             TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_08);
}
void TCalcACI318_Adhesive_11::RemoveDuplicatePryout(TLoadType aLoadType) {
  (void)aLoadType;
  RemoveDuplicatePryoutKinds(TNachweisKind::nkPryoutGroup_Adhesive_ACI318_11,
                             TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_11);
  RemoveDuplicatePryoutKinds(TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_11,
                             TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_11);
}
void TCalcACI318_Adhesive_14::RemoveDuplicatePryout(TLoadType aLoadType) {
  (void)aLoadType;
  RemoveDuplicatePryoutKinds(TNachweisKind::nkPryoutGroup_Adhesive_ACI318_14,
                             TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_14);
  RemoveDuplicatePryoutKinds(TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_14,
                             TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_14);
}

// The 2008 calculator creates no lever arm proof, so this call has no effect on the results.
void TCalcACI318_Adhesive_08::CalcSteelShearLeverArm(const core::TSchnittkraefte& aSet) {
  (void)aSet;
}

void TCustomCalcACI318_Adhesive_11_14::CalcSteelShearLeverArm(const core::TSchnittkraefte& aSet) {
  // The class is looked up only when the lever arm applies, so an unknown class name raises its
  // error only in that case.
  if (LeverArmProofApplies())
    CalcLeverArmProofs(aSet, ProofClass(EditionClass("TSteelFailureLeverArmShear")));
}

// The bond bindings name their classes directly instead of through a string, so a missing class is
// already a compile error. The flag has to agree with the class passed beside it.
void TCalcACI318_Adhesive_11::CalcBondStrength(const core::TSchnittkraefte& aSet) {
  CalcBondStrengthProofs(aSet, TBondStrengthFailure_ACI318_11::ClassInfo(), false);
}
void TCalcACI318_Adhesive_11::CalcBondStrength_Seismic(const core::TSchnittkraefte& aSet) {
  CalcBondStrengthProofs(aSet, TBondStrengthFailure_Seismic_ACI318_11::ClassInfo(), true);
}
void TCalcACI318_Adhesive_11::CalcBondStrengthSustained(const core::TSchnittkraefte& aSet) {
  CalcBondStrengthSustainedProof(aSet, TBondStrengthSustainedFailure_ACI318_11::ClassInfo(), false);
}
void TCalcACI318_Adhesive_11::CalcBondStrengthSustained_Seismic(const core::TSchnittkraefte& aSet) {
  CalcBondStrengthSustainedProof(aSet, TBondStrengthSustainedFailure_Seismic_ACI318_11::ClassInfo(), true);
}
// The 2014 bindings run the same arithmetic as 2011 and differ only in the proof class that
// receives the results.
void TCalcACI318_Adhesive_14::CalcBondStrength(const core::TSchnittkraefte& aSet) {
  CalcBondStrengthProofs(aSet, TBondStrengthFailure_ACI318_14::ClassInfo(), false);
}
void TCalcACI318_Adhesive_14::CalcBondStrength_Seismic(const core::TSchnittkraefte& aSet) {
  CalcBondStrengthProofs(aSet, TBondStrengthFailure_Seismic_ACI318_14::ClassInfo(), true);
}
void TCalcACI318_Adhesive_14::CalcBondStrengthSustained(const core::TSchnittkraefte& aSet) {
  CalcBondStrengthSustainedProof(aSet, TBondStrengthSustainedFailure_ACI318_14::ClassInfo(), false);
}
void TCalcACI318_Adhesive_14::CalcBondStrengthSustained_Seismic(const core::TSchnittkraefte& aSet) {
  CalcBondStrengthSustainedProof(aSet, TBondStrengthSustainedFailure_Seismic_ACI318_14::ClassInfo(), true);
}

}  // namespace calc_aci318
