// The ACI 318 calculators of adhesive anchors (editions 2008, 2011, 2014): the search for the smallest
// embedment depth at which every ultimate-limit-state combination passes, the dispatch of proofs per
// combination, the bond quantities the proofs share, the bond, sustained-bond and pry-out proofs.
//
// Units follow the parameters' unit system: mm, mm², N/mm², kN (usMetric); in, in², psi, lbf
// (usImperial); utilisations in percent. A proof with a positive demand and a zero or undefined design
// strength fails with eta +infinity; its message goes into the result's plausibility list.
// Ownership: parameters, anchor and result belong to the caller; the calculator owns only its copy of the
// anchor whose category follows the installation condition (the concrete-breakout φ of adhesive anchors
// is that of the condition's category, as the bond φ is). Errors: EACI318CalcError for an anchor that is
// not adhesive; design problems never raise. The depth search always ends: it never passes the largest
// depth member and anchor allow, and that bound itself never falls below h_ef,min.
// Threads: one calculator per call, one call at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calc_aci318/calc_aci318.h"

namespace calc_aci318 {

struct TPryoutGroup;
struct TPryoutShear;

class TCalcACI318_Adhesive : public TCustomCalcACI318 {
 public:
  bool FFesteEinschraubtiefe = false;  // true while computing at the user's fixed depth (no search)

  using TCustomCalcACI318::Calc;
  // The search over every ultimate-limit-state combination, then HefOptimiert and HefNutzerdefiniert into
  // aResult. False (and nothing written) when aResult holds no combination. aDuebel must be adhesive.
  bool Calc(const core::TCustomCalcParameter& aCalcParameter, const core::TCustomCalcDuebelACI318& aDuebel,
            core::TDuebelResult& aResult);
  const core::TCalcDuebelACI318_Adhesive& Duebel() const;  // EACI318CalcError before Calc

  // One combination at the current depth, searching upwards unless the depth is fixed.
  void CalcLoadCombination(const core::TSchnittkraftList& aSchnittkraftList, catalogue::TLoadType aLoadType,
                           bool aLastanteilKleiner20Prozent) override;
  double Get_c_ac(double h_ef, double h) const override;
  // The proofs every edition binds alike, to its own proof classes (EditionClass).
  void CalcSteelTension(const core::TSchnittkraefte& aSet) override;
  void CalcConcreteBreakout(const core::TSchnittkraefte& aSet) override;
  void CalcSteelShear(const core::TSchnittkraefte& aSet) override;
  void CalcConcreteEdge(const core::TSchnittkraftList& aSchnittkraftList) override;
  void CalcPryoutAnchor(const core::TSchnittkraefte& aSet) override;
  void CalcPryoutGroup(const core::TSchnittkraefte& aSet) override;
  void CalcSteelTension_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcConcreteBreakout_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcSteelShear_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcConcreteEdge_Seismic(const core::TSchnittkraftList& aSchnittkraftList) override;
  void CalcPryoutAnchor_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcPryoutGroup_Seismic(const core::TSchnittkraefte& aSet) override;

  // ---- the six slots of the adhesive calculators ------------------------------------------------------
  // Critical spacing s_Na (length) from the characteristic uncracked bond stress τ_uncr alone (adjusted
  // to f'c as Get_tau_uncr does): the installation factor κ, the seismic α_N,seis and the sustained-load
  // k_sust reduce the bond strength, never the influence area.
  virtual double Calc_scrNa() const = 0;
  // Largest depth of the search (length); never below h_ef,min (a member too thin even there is reported).
  virtual double Calc_hef_max();
  virtual void CalcBondStrength(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcBondStrengthSustained(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcBondStrength_Seismic(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcBondStrengthSustained_Seismic(const core::TSchnittkraefte& aSet) = 0;

  // ---- shared bond quantities (stresses in N/mm² or psi) ---------------------------------------------
  double Get_tau_uncr() const;
  double Get_tau_cr() const;
  double Get_tau() const;  // cracked or uncracked by the parameters
  double Get_tau_max(bool aCracked, double h_ef) const;
  double Get_kappa() const;
  double Get_ksust() const;  // the anchor's k_sust with sustained load, else 1
  double Get_phi_bond() const;
  double Calc_psi_gNa(const core::TSchnittkraefte& aGroup, double h_ef, double s_Na) const;
  double Calc_psi_pNa(const core::TSchnittkraefte& aGroup, double h_ef, double c_Na) const;
  double Calc_psi_cpNa(const core::TSchnittkraefte& aGroup, double h_ef, double c_Na) const;
  double GetSearchStep() const;
  double GetHefMaxStep() const;

  // Every value of one pry-out proof (the breakout part, the bond part and the pry-out strength).
  struct TPryoutValues {
    double k_c = 0, f_c = 0, h_ef = 0, Lambda_c = 0, N_b = 0, A_Nc = 0, A_Nc0 = 0, psi_ecN = 1, camin = 0;
    double psi_edN = 0, psi_cN = 0, cac = 0, psi_cpN = 0, N_cb = 0;
    double Tau_BondStrength = 0, Alpha_N_seis = 1, Tau = 0, Kappa = 0, d = 0, h_ef_Na = 0, Lambda_b = 1;
    double Ksust = 1, N_ba = 0, s_crNa = 0, c_crNa = 0, A_Na0 = 0, A_Na = 0, psi_ecNa = 1, psi_edNa = 0;
    double psi_gNa = 1, psi_pNa = 0, c_ac = 0, psi_cpNa = 0, N_a = 0;  // N_ba is N_a0 in 2008
    double N_cp = 0, k_cp = 0, V_cp = 0, phi = 0, phi_Seismic = 1, Capacity = 0;
  };
  // The values of the pry-out proof over aSet: a group of overlapping cones (aGroup, observed, its
  // anchors aSet) with the eccentricity of aShear (one reading of calc_aci318_pryout.h), or one anchor
  // alone (aGroup null), a set of its own, without the group's factors ψ_ec and ψ_g,Na. Both by one
  // rule: a one-anchor group and its anchor's own proof are the same proof.
  TPryoutValues PryoutValues(const core::TSchnittkraefte& aSet, const TPryoutGroup* aGroup,
                             const TPryoutShear& aShear, bool aSeismic, bool aEdition08) const;

  // Errors of the call that no proof carries (a combination without anchor forces); a proof that fails
  // for want of a design strength at the final depth is said in the result's plausibility list.
  const std::vector<std::string>& Messages() const { return FMessages; }

 protected:
  // "_08", "_11" or "_14": the ending of the edition's proof class names.
  virtual const char* EditionSuffix() const = 0;
  bool IsEdition08() const { return std::string(EditionSuffix()) == "_08"; }
  std::string EditionClass(const std::string& aStem) const;  // aStem + "_ACI318" + EditionSuffix()
  // Finishes a proof against its design strength; a missing strength fails it (eta +infinity).
  void Finish(core::TCustomNachweis& aProof, double aDemand, double aCapacity);
  void AddMessage(std::string aMessage);  // once per text
  // aDepth (length), or h_ef,min when aDepth lies below it: the search never designs below the anchor's
  // smallest depth, and a member thinner than h_min(h_ef,min) is reported (ptAnchorHmin).
  double NotBelowMinimumDepth(double aDepth);
  void ReportMemberTooThin();  // ptAnchorHmin with the member thickness and h_min(h_ef,min)
  // Why the depth search cannot run (a step or h_ef,min that is no positive length, a range of more steps
  // than any catalogue anchor has); empty when it can.
  std::string DepthSearchProblem() const;
  // A depth the engineer gives outside the approval's h_ef,min to h_ef,max: the errors the program's own
  // check gives it (ptHefKleinerZulassung, ptHefGroesserZulassung) and true; the anchor is not designed.
  bool RefuseUserDepthOutsideApproval();
  // The largest utilisation of aProofs exceeds the limit of the parameters (+infinity and NaN do).
  bool ExceedsLimit(const core::TNachweisList& aProofs) const;
  // Every ultimate-limit-state combination of aResult passes at the depth its proofs were computed at.
  bool SearchPassed(const core::TDuebelResult& aResult) const;
  // The search ended without a passing depth: the result says so with the deepest depth tried.
  void ReportNoDepthFound();
  // Proofs of the current depth for one combination.
  void CalcProofs(const core::TSchnittkraftList& aSchnittkraftList, catalogue::TLoadType aLoadType);
  // V_sa · α_V,seis · φ · grout.
  void CalcSteelShearProof_Adhesive_Seismic(const core::TSchnittkraefte& aSet,
                                            const persistence::TClassInfo& aClass);
  void CalcPryoutGroupProofs(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass,
                             bool aSeismic, bool aEdition08);
  void CalcPryoutAnchorProofs(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass,
                              bool aSeismic, bool aEdition08);

  std::vector<std::string> FMessages;

 private:
  std::unique_ptr<core::TCalcDuebelACI318_Adhesive> FConditionDuebel;
  core::TDuebelResult* FResult = nullptr;
  void RunPass(core::TDuebelResult& aResult, std::vector<double>& aLastDepth);
  void WriteDepth(foundation::TLengthValueRecord& aTarget, double aValue) const;
};

class TCalcACI318_Adhesive_08 : public TCalcACI318_Adhesive {
 public:
  bool KnowsSeismicShareWaiver() const override { return false; }
  catalogue::TACI_SeismicTensionType SeismicTensionType() const override {
    return catalogue::TACI_SeismicTensionType::stLegacy;
  }
  catalogue::TACI_SeismicShearType SeismicShearType() const override {
    return catalogue::TACI_SeismicShearType::ssLegacy;
  }
  double Calc_scrNa() const override;
  double Calc_V_b(core::TCustomNachweis& aEdgeProof) const override;
  void RemoveDuplicatePryout(catalogue::TLoadType aLoadType) override;
  void CalcSteelShearLeverArm(const core::TSchnittkraefte& aSet) override;  // none in 2008
  void CalcBondStrength(const core::TSchnittkraefte& aSet) override;
  void CalcBondStrengthSustained(const core::TSchnittkraefte& aSet) override;
  void CalcBondStrength_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcBondStrengthSustained_Seismic(const core::TSchnittkraefte& aSet) override;

 protected:
  const char* EditionSuffix() const override { return "_08"; }

 private:
  void BondProofs(const core::TSchnittkraefte& aSet, bool aSeismic);
  void SustainedProof(const core::TSchnittkraefte& aSet, bool aSeismic);
};

class TCustomCalcACI318_Adhesive_11_14 : public TCalcACI318_Adhesive {
 public:
  double Calc_scrNa() const override;
  double Get_Lambda_a(bool aConcreteFailure) const override;
  double Calc_V_b(core::TCustomNachweis& aEdgeProof) const override;
  void CalcSteelShearLeverArm(const core::TSchnittkraefte& aSet) override;

 protected:
  // The shared routines; the editions pass their proof classes.
  void CalcBondStrengthProofs(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass,
                              bool aSeismic);
  void CalcBondStrengthSustainedProof(const core::TSchnittkraefte& aSet,
                                      const persistence::TClassInfo& aClass, bool aSeismic);
};

class TCalcACI318_Adhesive_11 : public TCustomCalcACI318_Adhesive_11_14 {
 public:
  void RemoveDuplicatePryout(catalogue::TLoadType aLoadType) override;
  void CalcBondStrength(const core::TSchnittkraefte& aSet) override;
  void CalcBondStrengthSustained(const core::TSchnittkraefte& aSet) override;
  void CalcBondStrength_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcBondStrengthSustained_Seismic(const core::TSchnittkraefte& aSet) override;

 protected:
  const char* EditionSuffix() const override { return "_11"; }
};

class TCalcACI318_Adhesive_14 : public TCustomCalcACI318_Adhesive_11_14 {
 public:
  void RemoveDuplicatePryout(catalogue::TLoadType aLoadType) override;
  void CalcBondStrength(const core::TSchnittkraefte& aSet) override;
  void CalcBondStrengthSustained(const core::TSchnittkraefte& aSet) override;
  void CalcBondStrength_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcBondStrengthSustained_Seismic(const core::TSchnittkraefte& aSet) override;

 protected:
  const char* EditionSuffix() const override { return "_14"; }
};

}  // namespace calc_aci318
