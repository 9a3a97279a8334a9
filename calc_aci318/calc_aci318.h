// The ACI 318 calculators: the common base TCustomCalcACI318 (design factors and the proof routines
// every calculator shares) and the mechanical calculators of the editions 2008, 2011 and 2014 with the
// dispatch of proofs per load combination. The adhesive calculators derive from TCustomCalcACI318 in
// calc_aci318_adhesive.h, the alternative edge methods in calc_aci318_li.h.
//
// Units follow the parameters' unit system: mm, mm², N/mm², kN, kNm (usMetric); in, in², psi, lbf,
// lbf·in (usImperial). Utilisations are percent. Proof routines take the proof class to create as its
// described class (C::ClassInfo()); the class must derive from the proof base the routine fills, else
// EACI318CalcError.
// Ownership: the calculator owns nothing; parameters, anchor and result belong to the caller, the
// current proof lists are lists of the result. Errors: EACI318CalcError for a document of the wrong
// class or a proof class that does not fit; design problems never raise.
// Threads: one calculator per call, one call at a time (the library's module-wide path scale).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc_aci318/custom_calc.h"
#include "catalogue/duebel_types.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_result.h"
#include "persistence/type_info.h"

namespace calc_aci318 {

// What the edge geometry of one edge group gives the edge proof (lengths, area).
struct TEdgeGeometry {
  double c_a1 = 0;
  double c_a2 = 0;
  double A_Vc = 0;
  std::string MassgebendeDuebel;  // the group's anchor numbers joined by ", "
};

class TCustomCalcACI318 : public TCustomCalcBeton {
 public:
  const core::TCustomCalcDuebelACI318* FDuebel = nullptr;  // observed: the call's anchor

  using TCustomCalcBeton::Calc;
  // Stores parameters (which must be ACI 318 parameters) and anchor; true unless FHasError.
  bool Calc(const core::TCustomCalcParameter& aCalcParameter,
            const core::TCustomCalcDuebelACI318& aCalcDuebel, core::TDuebelResult& aResult);

  // ---- virtual operations, in slot order ------------------------------------------------------------
  // One load combination: the proofs of its load-case result's forces (aSchnittkraftList) go into
  // FCurNachweisList and FCurrentBetonkantenList.
  virtual void CalcLoadCombination(const core::TSchnittkraftList& aSchnittkraftList,
                                   catalogue::TLoadType aLoadType, bool aLastanteilKleiner20Prozent) = 0;
  // Critical edge distance c_ac (length) for h_ef and member thickness h.
  virtual double Get_c_ac(double h_ef, double h) const = 0;
  // Lightweight-concrete factor λ_a.
  virtual double Get_Lambda_a(bool aConcreteFailure) const;
  // Basic edge breakout strength V_b (force) of the edge proof being filled.
  virtual double Calc_V_b(core::TCustomNachweis& aEdgeProof) const = 0;
  // Removes the single-anchor pry-out proof that duplicates the group's.
  virtual void RemoveDuplicatePryout(catalogue::TLoadType aLoadType) = 0;
  virtual void CalcSteelTension(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcConcreteBreakout(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcSteelShear(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcSteelShearLeverArm(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcConcreteEdge(const core::TSchnittkraftList& aSchnittkraftList) = 0;
  // The pry-out of each anchor under shear (aSet) alone, against its own cone (calc_aci318_pryout.h).
  virtual void CalcPryoutAnchor(const core::TSchnittkraefte& aSet) = 0;
  // The pry-out of each group of overlapping cones of the anchors that resist shear (aSet: every anchor
  // of the plate, whatever share it carries), under the shear its anchors carry.
  virtual void CalcPryoutGroup(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcSteelTension_Seismic(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcConcreteBreakout_Seismic(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcSteelShear_Seismic(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcConcreteEdge_Seismic(const core::TSchnittkraftList& aSchnittkraftList) = 0;
  virtual void CalcPryoutAnchor_Seismic(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcPryoutGroup_Seismic(const core::TSchnittkraefte& aSet) = 0;

  // ---- design factors (dimensionless unless noted) --------------------------------------------------
  double Get_k_c() const;
  double Get_Lambda() const;  // λ of the concrete: 1 normal-weight, else given or by concrete type
  double Get_f_c() const;     // f'c limited by the anchor category, N/mm² or psi
  double Get_psi_cN() const;
  double Get_h_ef_Reduced(const core::TSchnittkraefte& aGroup) const;  // h_ef', length
  double Get_c_a_min(const core::TSchnittkraefte& aSet) const;         // length
  double Get_psi_edN(double c_a_min, double aReference) const;
  double Get_psi_cpN(double c_ac, double c_a_min, double h_ef) const;
  bool IsSeismicTension() const;
  double Get_psi_ecN(const core::TSchnittkraefte& aGroup, double aReference) const;
  // The seismic designs in force: the stored options in 2011 and 2014; 2008 knows no options and always
  // takes 0.75 of the concrete strengths in tension and shear (318-08 D.3.3.3), so its calculators answer
  // stLegacy and ssLegacy whatever the parameters hold.
  virtual catalogue::TACI_SeismicTensionType SeismicTensionType() const;
  virtual catalogue::TACI_SeismicShearType SeismicShearType() const;
  // ---- the seismic design of the combination being computed ----------------------------------------
  // Set from the combination by BeginCombination: its earthquake share of the tension is below 20 % and
  // the edition lets that waive the seismic tension requirements (318-11 D.3.3.4.1, 318-14 17.2.3.4.1),
  // so its tension proofs are the ordinary ones.
  bool FSeismicTensionWaived = false;
  // Ω0 applied to the tension and to the shear of the combination (1 when not), and whether any
  // combination of the call had a load amplified by it.
  double FOverstrengthTension = 1.0;
  double FOverstrengthShear = 1.0;
  bool FOverstrengthUsed = false;
  // 318-08 has no waiver of the seismic requirements by the earthquake share; 2011 and 2014 have.
  virtual bool KnowsSeismicShareWaiver() const { return true; }
  void BeginCombination(catalogue::TLoadType aLoadType, bool aLastanteilKleiner20Prozent);
  // The seismic tension proofs (not the ordinary ones) apply to a combination of aLoadType.
  bool SeismicTensionProofs(catalogue::TLoadType aLoadType) const;
  // The forces the proofs of the combination see: under the Ω0 design options (tension (d), shear (c))
  // of a seismic combination the whole load is amplified by Ω0, since the documents do not carry the
  // earthquake share apart (aAmplified receives the amplified copy); forces below the solver's
  // resolution (ForceResolution) are none in that copy; aList itself where neither changes a force.
  const core::TSchnittkraftList& DesignForces(const core::TSchnittkraftList& aList,
                                              core::TSchnittkraftList& aAmplified) const;
  // The note the result carries when Ω0 amplified a load: value and what it amplified.
  std::string OverstrengthNote() const;
  double Overstrength() const;              // Ω0 of the parameters, at least 1
  double Get_SeismicTensionFactor() const;  // 0.75 unless stNone
  double Get_SeismicShearFactor() const;    // 0.75 under ssLegacy, else 1
  double Get_GroutFactor() const;
  double Get_f_c_Reference() const;  // 2500 psi in N/mm² or psi
  double Get_phi_SteelTension() const;
  double Get_phi_SteelShear() const;
  double Get_phi_ConcreteTension() const;
  double Get_phi_Pryout() const;
  // Shear factors.
  double Get_k1() const;
  double Get_k2() const;
  double Get_psi_edV(double c_a2, double c_a1) const;
  double Get_psi_hV(double c_a1) const;
  double Get_psi_cV() const;

  // ---- shared proof routines -------------------------------------------------------------------------
  void CalcSteelTensionProof(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass,
                             bool aSeismic);
  void CalcBreakoutProofs(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass,
                          bool aSeismic);
  void CalcSteelShearProof(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass);
  void CalcLeverArmProofs(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass);
  // The lever-arm proof belongs to anchors bent through a stand-off (the anchor-bending type; a grouted
  // stand-off only beyond 3 mm and half the anchor diameter).
  bool LeverArmProofApplies() const;
  // The front rows of one edge set, appended to aRows (calc_aci318_shear.cpp).
  void FrontRows(const core::TSchnittkraefte& aEdgeForces, double aTolerance,
                 core::TSchnittkraftList& aRows) const;
  // The edge proofs of every edge set of aSchnittkraftList (the views of a split set among them): the
  // front rows of each sign along the edge with the shares that move onto them, each row behind on its
  // own body under the shares of the rows in front of it, and each sheared anchor alone under all of its
  // own shares, from the edge sets before their views (FUnsplitEdgeSets) where a view split them.
  void CalcEdgeProofs(const core::TSchnittkraftList& aSchnittkraftList, const persistence::TClassInfo& aClass,
                      bool aSeismic);
  // Observed while the shear proofs of a combination run: its edge sets before EdgeShareViews split them;
  // null outside CalcShearAndInteraction.
  const core::TSchnittkraftList* FUnsplitEdgeSets = nullptr;

  // ---- edge geometry -----------------------------------------------------------------------------------
  // c_a1, c_a2, A_Vc and the governing anchors of one edge group; the caller marks the proof performed.
  TEdgeGeometry CalcEdgeGeometry(const core::TSchnittkraefte& aEdgeGroup) const;
  // Projected edge breakout area A_Vc of one edge group on an edge of length L; c_left, c_right: the
  // room to the edge's ends (+infinity at an infinite end); narrow: the member limits every side.
  double Calc_Acv_EdgeFailure(const core::TSchnittkraefte& aEdgeGroup, double& c_left, bool& narrow,
                              double& c_right, double L) const;

  // ---- frame -------------------------------------------------------------------------------------------
  // The interaction proofs of the current proof list (TInteraktionACI318 / TInteraktionSeismicACI318).
  void CalcInteraction();
  void CalcInteraction_Seismic();
  // The shear proofs of one load combination (aShear: the anchors under shear), the single-anchor pry-out
  // that repeats the group's removed, then the interaction proofs: the same for every anchor type.
  void CalcShearAndInteraction(const core::TSchnittkraftList& aSchnittkraftList,
                               const core::TSchnittkraefte& aShear, catalogue::TLoadType aLoadType);
  // The force sets of aSchnittkraftList with every edge set replaced by its views where it has any
  // (EdgeShareViews: slots towards the edge, shares along it of both signs; copies into aViews);
  // aSchnittkraftList itself when no set has.
  const core::TSchnittkraftList& ShearCarrierEdgeSets(const core::TSchnittkraftList& aSchnittkraftList,
                                                      core::TSchnittkraftList& aViews) const;
  // aProve on aShear when aViews is empty; otherwise on the anchors under shear of each view, keeping
  // only the governing proof of all of them in FCurNachweisList.
  void ProvePerView(const std::vector<std::unique_ptr<core::TSchnittkraefte>>& aViews,
                    const core::TSchnittkraefte& aShear,
                    const std::function<void(const core::TSchnittkraefte&)>& aProve);
  // A new proof of aClass with the unit system set, appended to aList (which owns it).
  core::TCustomNachweis* NewProof(core::TNachweisList& aList, const persistence::TClassInfo& aClass) const;
  // The governing-proof rule: a copy of the proof of aLocal with the highest utilisation (by
  // TNachweisComparer) is appended to FCurNachweisList; nothing for an empty list.
  void AddGoverningProof(const core::TNachweisList& aLocal);
  // Removes from FCurNachweisList the single-anchor pry-out proof of aAnchorKind when a group pry-out
  // proof of aGroupKind has the same utilisation; nothing unless the list's betaV is above 0.
  void RemoveDuplicatePryoutKinds(core::TNachweisKind aGroupKind, core::TNachweisKind aAnchorKind);

  const core::TCustomCalcParameterACI318& Parameter() const;  // EACI318CalcError before Calc
  const core::TCustomCalcDuebelACI318& Anchor() const;        // EACI318CalcError before Calc
  catalogue::TUnitSystem UnitSystem() const { return Parameter().FUnitSystem; }
  bool IsMetric() const { return UnitSystem() == catalogue::TUnitSystem::usMetric; }
};

class TCalcACI318_Mechanical : public TCustomCalcACI318 {
 public:
  using TCustomCalcACI318::Calc;
  // Every load combination of aResult (every load-case result of each), then the used embedment
  // depth into the result. True when a combination was computed. aDuebel must be mechanical.
  bool Calc(const core::TCustomCalcParameter& aCalcParameter, const core::TCustomCalcDuebelACI318& aDuebel,
            core::TDuebelResult& aResult);
  const core::TCalcDuebelACI318_Mechanic& Duebel() const;  // EACI318CalcError before Calc

  void CalcLoadCombination(const core::TSchnittkraftList& aSchnittkraftList, catalogue::TLoadType aLoadType,
                           bool aLastanteilKleiner20Prozent) override;
  double Get_c_ac(double h_ef, double h) const override;  // the anchor's c_cr
  virtual void CalcPullout(const core::TSchnittkraefte& aSet) = 0;
  virtual void CalcPullout_Seismic(const core::TSchnittkraefte& aSet) = 0;

  // Pull-out factors.
  double Get_N_p() const;                    // force
  double Get_StaticPulloutStrength() const;  // N_p,cr or N_p,uncr (force)
  // A seismic design whose anchor has a static pull-out strength but no seismic one (N_eq): the value
  // is missing, where an anchor without any pull-out strength is one whose pull-out does not govern.
  bool SeismicPulloutStrengthMissing() const;
  double Get_n_Pullout() const;
  double Get_phi_Pullout() const;

  // Proof routines of the mechanical anchors.
  void CalcPulloutProof(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass,
                        bool aSeismic);
  void CalcSteelShearProof_Seismic(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass);
  // The pry-out proofs of one rule (calc_aci318_pryout.h): each group of overlapping cones of the
  // anchors of aSet that carry shear (PryoutGroups) under the larger of the two readings of its shear;
  // each anchor of aSet alone under its own shear with its own cone. A one-anchor group and its anchor's
  // own proof are the same proof.
  void ProvePryoutGroups(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass,
                         bool aSeismic);
  void ProvePryoutAnchorsAlone(const core::TSchnittkraefte& aSet, const persistence::TClassInfo& aClass,
                               bool aSeismic);
};

// The proof classes one edition's mechanical calculator makes (each named by its ClassInfo function), and
// the pry-out kinds whose single-anchor duplicates it removes: the editions differ only in these.
struct TMechanicalProofClasses {
  using TClassOf = const persistence::TClassInfo& (*)();
  TClassOf SteelTension;
  TClassOf SteelTensionSeismic;
  TClassOf Breakout;
  TClassOf BreakoutSeismic;
  TClassOf Pullout;
  TClassOf PulloutSeismic;
  TClassOf SteelShear;
  TClassOf SteelShearSeismic;
  TClassOf LeverArm;  // null: the edition has no lever-arm proof (2008)
  TClassOf Edge;
  TClassOf EdgeSeismic;
  TClassOf PryoutAnchor;
  TClassOf PryoutAnchorSeismic;
  TClassOf PryoutGroup;
  TClassOf PryoutGroupSeismic;
  core::TNachweisKind PryoutGroupKind;
  core::TNachweisKind PryoutAnchorKind;
  core::TNachweisKind PryoutGroupSeismicKind;
  core::TNachweisKind PryoutAnchorSeismicKind;
};

extern const TMechanicalProofClasses cMechanicalProofClasses_08;
extern const TMechanicalProofClasses cMechanicalProofClasses_11;
extern const TMechanicalProofClasses cMechanicalProofClasses_14;

// The proof operations of a mechanical calculator over Base, each making the class its edition's table
// names (defined for Base = TCalcACI318_Mechanical and TCustomCalcACI318_Mechanical_11_14).
template <class Base>
class TMechanicalEditionProofs : public Base {
 public:
  explicit TMechanicalEditionProofs(const TMechanicalProofClasses& aClasses) : FClasses(aClasses) {}

  void RemoveDuplicatePryout(catalogue::TLoadType aLoadType) override;
  void CalcSteelTension(const core::TSchnittkraefte& aSet) override;
  void CalcConcreteBreakout(const core::TSchnittkraefte& aSet) override;
  void CalcSteelShear(const core::TSchnittkraefte& aSet) override;
  void CalcSteelShearLeverArm(const core::TSchnittkraefte& aSet) override;
  void CalcConcreteEdge(const core::TSchnittkraftList& aSchnittkraftList) override;
  void CalcPryoutAnchor(const core::TSchnittkraefte& aSet) override;
  void CalcPryoutGroup(const core::TSchnittkraefte& aSet) override;
  void CalcSteelTension_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcConcreteBreakout_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcSteelShear_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcConcreteEdge_Seismic(const core::TSchnittkraftList& aSchnittkraftList) override;
  void CalcPryoutAnchor_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcPryoutGroup_Seismic(const core::TSchnittkraefte& aSet) override;
  void CalcPullout(const core::TSchnittkraefte& aSet) override;
  void CalcPullout_Seismic(const core::TSchnittkraefte& aSet) override;

 private:
  const TMechanicalProofClasses& FClasses;
};

class TCalcACI318_Mechanical_08 : public TMechanicalEditionProofs<TCalcACI318_Mechanical> {
 public:
  TCalcACI318_Mechanical_08() : TMechanicalEditionProofs(cMechanicalProofClasses_08) {}
  bool KnowsSeismicShareWaiver() const override { return false; }
  catalogue::TACI_SeismicTensionType SeismicTensionType() const override {
    return catalogue::TACI_SeismicTensionType::stLegacy;
  }
  catalogue::TACI_SeismicShearType SeismicShearType() const override {
    return catalogue::TACI_SeismicShearType::ssLegacy;
  }
  double Calc_V_b(core::TCustomNachweis& aEdgeProof) const override;
};

class TCustomCalcACI318_Mechanical_11_14 : public TCalcACI318_Mechanical {
 public:
  double Get_Lambda_a(bool aConcreteFailure) const override;
  double Calc_V_b(core::TCustomNachweis& aEdgeProof) const override;
};

class TCalcACI318_Mechanical_11 : public TMechanicalEditionProofs<TCustomCalcACI318_Mechanical_11_14> {
 public:
  TCalcACI318_Mechanical_11() : TMechanicalEditionProofs(cMechanicalProofClasses_11) {}
};

class TCalcACI318_Mechanical_14 : public TMechanicalEditionProofs<TCustomCalcACI318_Mechanical_11_14> {
 public:
  TCalcACI318_Mechanical_14() : TMechanicalEditionProofs(cMechanicalProofClasses_14) {}
};

}  // namespace calc_aci318
