// The pry-out proofs of the anchor group, mechanical and adhesive, per edition, ordinary and seismic;
// 2011 and 2014 proofs write their report lines. Units as in pryout_proofs.h. Nothing here raises.
// One thread at a time per object.
#pragma once

#include <string>

#include "calc_aci318/proofs/pryout_proofs.h"

namespace calc_aci318 {

// The common base of the pry-out proofs of the anchor group.
class TCustomPryoutFailure_Group_ACI318 : public TCustomPryoutFailure_ACI318 {
 public:
  // For a mechanical group this is governed by N_cb,g alone, for an adhesive one by the smaller of
  // N_cb,g and N_ag: 80 and 60 give 60. The field holds only the result, not which of the two
  // governed.
  double FN_cpg = 0;               // strength N_cp,g entering the pry-out strength of the group (force)
  // Taken before ϕ and ϕ_seis are applied. With k_cp = 2 and N_cp,g = 60 it is 120.
  double FV_cpg = 0;               // nominal pry-out strength of the group V_cp,g (force)
  std::string FMassgebendeDuebel;  // numbers of the anchors of the governing force set
  // The starting 0 means not yet filled. As a factor in the product for N_cb,g it has to be set
  // even without eccentricity, where it is 1.
  double FPsi_ecN = 0;             // eccentricity factor ψ_ec,N
  double FN_cbg = 0;               // breakout strength of the group N_cb,g (force)

  // The macro makes a getter and a setter without any check. The fields are public as well, so
  // both ways write the same storage, and no dependent value is recalculated.
  CALC_ACI318_PROPERTY(double, N_cpg, FN_cpg)
  CALC_ACI318_PROPERTY(double, V_cpg, FV_cpg)
  const std::string& MassgebendeDuebel() const { return FMassgebendeDuebel; }
  // This pair passes the text by reference, where the macro would return and accept a copy. A
  // reference taken from the getter follows later changes and is valid only as long as the proof
  // lives.
  void SetMassgebendeDuebel(const std::string& aValue) { FMassgebendeDuebel = aValue; }
  CALC_ACI318_PROPERTY(double, Psi_ecN, FPsi_ecN)
  CALC_ACI318_PROPERTY(double, N_cbg, FN_cbg)

  void Assign(const core::TCustomNachweis& aSource) override;

  // Names the direct parent, as in the classes below. If a class is inserted between two others,
  // this entry has to follow the new base.
  DV_CLASS(TCustomPryoutFailure_Group_ACI318, TCustomPryoutFailure_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_Group_ACI318>& c);
};

// Adds no field and only groups the ordinary mechanical editions under one type. The seismic
// mechanical proofs derive from the group base instead, so a cast to this type does not find them.
class TCustomPryoutFailure_Group_Mechanical_ACI318 : public TCustomPryoutFailure_Group_ACI318 {
 public:
  DV_CLASS(TCustomPryoutFailure_Group_Mechanical_ACI318, TCustomPryoutFailure_Group_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_Group_Mechanical_ACI318>&) {}
};

// Differs from its base by its kind alone; it overrides no report.
class TPryoutFailure_Group_Mechanical_ACI318_08 : public TCustomPryoutFailure_Group_Mechanical_ACI318 {
 public:
  TPryoutFailure_Group_Mechanical_ACI318_08();

  DV_CLASS(TPryoutFailure_Group_Mechanical_ACI318_08, TCustomPryoutFailure_Group_Mechanical_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Mechanical_ACI318_08>&) {}
};

// Has the same fields as the 2008 class but writes report lines, with the clauses of ACI 318-11.
class TPryoutFailure_Group_Mechanical_ACI318_11 : public TCustomPryoutFailure_Group_Mechanical_ACI318 {
 public:
  TPryoutFailure_Group_Mechanical_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Group_Mechanical_ACI318_11, TCustomPryoutFailure_Group_Mechanical_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Mechanical_ACI318_11>&) {}
};

// Writes the same formulas as the 2011 class with the clause numbers of ACI 318-14.
class TPryoutFailure_Group_Mechanical_ACI318_14 : public TCustomPryoutFailure_Group_Mechanical_ACI318 {
 public:
  TPryoutFailure_Group_Mechanical_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Group_Mechanical_ACI318_14, TCustomPryoutFailure_Group_Mechanical_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Mechanical_ACI318_14>&) {}
};

// Stands beside the ordinary mechanical base, not below it, and sets the seismic load type for its
// three editions.
class TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318 : public TCustomPryoutFailure_Group_ACI318 {
 public:
  TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318();
  // Starts at 0 and has no neutral default from the constructor, so a seismic proof needs it set;
  // the report prints it even when it is 1.
  double Fphi_Seismic = 0;  // seismic reduction factor ϕ_seis

  // Written with a small phi, while the adhesive seismic classes say Phi_Seismic. The two are
  // unrelated members, so generic code cannot use one name for both.
  CALC_ACI318_PROPERTY(double, phi_Seismic, Fphi_Seismic)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318, TCustomPryoutFailure_Group_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318>& c);
};

// Carries the seismic factor for storage and copying but overrides no report.
class TPryoutFailure_Group_Mechanical_Seismic_ACI318_08
    : public TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318 {
 public:
  TPryoutFailure_Group_Mechanical_Seismic_ACI318_08();

  DV_CLASS(TPryoutFailure_Group_Mechanical_Seismic_ACI318_08,
           TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Mechanical_Seismic_ACI318_08>&) {}
};

// Passes its seismic factor to the common group report, which then adds ϕ_seis to the formulas.
class TPryoutFailure_Group_Mechanical_Seismic_ACI318_11
    : public TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318 {
 public:
  TPryoutFailure_Group_Mechanical_Seismic_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Group_Mechanical_Seismic_ACI318_11,
           TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Mechanical_Seismic_ACI318_11>&) {}
};

// As the 2011 seismic class, with the 2014 clauses.
class TPryoutFailure_Group_Mechanical_Seismic_ACI318_14
    : public TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318 {
 public:
  TPryoutFailure_Group_Mechanical_Seismic_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Group_Mechanical_Seismic_ACI318_14,
           TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Mechanical_Seismic_ACI318_14>&) {}
};

// Holds the bond side of the pry-out proof beside the inherited breakout side, since the smaller
// of the two strengths enters V_cp,g. The class leaves N_ba to the later editions and N_a0 to the
// 2008 one.
class TCustomPryoutFailure_Group_Adhesive_ACI318 : public TCustomPryoutFailure_Group_ACI318 {
 public:
  // Gives κ its neutral value of 1; the other fields start at 0.
  TCustomPryoutFailure_Group_Adhesive_ACI318();
  double FA_Na0 = 0;     // bond area of a single anchor A_Na0 (area)
  double FA_Na = 0;      // projected bond area of the group A_Na (area)
  double Fc_crNa = 0;    // critical edge distance of bond c_Na (length)
  double Fd = 0;         // anchor diameter d_a (length)
  // Kept apart from the inherited Fh_ef, because the two depths may differ. Of the reports only
  // the ordinary 2014 one shows this depth.
  double Fh_efNA = 0;    // embedment depth of the bond proof (length)
  // The second operand of the minimum that gives N_cp,g; the report writes it as N_ag.
  double FN_ag = 0;      // nominal bond strength of the group N_a,g (force)
  double Fpsi_ecNa = 0;  // eccentricity factor of bond ψ_ec,Na
  double Fpsi_edNa = 0;  // edge effect factor of bond ψ_ed,Na
  double Fpsi_cpNa = 0;  // splitting factor of bond ψ_cp,Na
  // In a seismic proof the reduction is already included, so it must not be applied to this value
  // again.
  double FTau = 0;       // bond stress used in N_ba (stress; seismically reduced in seismic combinations)
  // Copied and stored, but not among the values GroupBond hands to the report.
  double Fs_crNa = 0;    // critical spacing of bond s_Na (length)
  double Fc_ac = 0;      // critical edge distance of splitting c_ac (length)
  // The 0 never survives construction, as the constructor sets 1.
  double FKappa = 0;     // factor κ of the basic bond strength
  // Unlike κ it has no neutral default: it stays 0 until it is set.
  double FKsust = 0;     // sustained-load factor applied to τ in the report

  CALC_ACI318_PROPERTY(double, A_Na0, FA_Na0)
  CALC_ACI318_PROPERTY(double, A_Na, FA_Na)
  CALC_ACI318_PROPERTY(double, c_crNa, Fc_crNa)
  CALC_ACI318_PROPERTY(double, d, Fd)
  CALC_ACI318_PROPERTY(double, h_efNA, Fh_efNA)
  CALC_ACI318_PROPERTY(double, N_ag, FN_ag)
  CALC_ACI318_PROPERTY(double, psi_ecNa, Fpsi_ecNa)
  CALC_ACI318_PROPERTY(double, psi_edNa, Fpsi_edNa)
  CALC_ACI318_PROPERTY(double, psi_cpNa, Fpsi_cpNa)
  CALC_ACI318_PROPERTY(double, tau, FTau)
  CALC_ACI318_PROPERTY(double, s_crNa, Fs_crNa)
  CALC_ACI318_PROPERTY(double, c_ac, Fc_ac)
  CALC_ACI318_PROPERTY(double, Kappa, FKappa)
  CALC_ACI318_PROPERTY(double, Ksust, FKsust)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_Group_Adhesive_ACI318, TCustomPryoutFailure_Group_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_Group_Adhesive_ACI318>& c);
};

// The 2008 form of the bond proof, with its own basic strength and a group factor that the later
// editions do not have. It overrides no report.
class TPryoutFailure_Group_Adhesive_ACI318_08 : public TCustomPryoutFailure_Group_Adhesive_ACI318 {
 public:
  TPryoutFailure_Group_Adhesive_ACI318_08();
  double FN_a0 = 0;     // basic bond strength N_a0 (force)
  double Fpsi_gNa = 0;  // group factor ψ_g,Na

  CALC_ACI318_PROPERTY(double, N_a0, FN_a0)
  CALC_ACI318_PROPERTY(double, psi_gNa, Fpsi_gNa)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TPryoutFailure_Group_Adhesive_ACI318_08, TCustomPryoutFailure_Group_Adhesive_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Adhesive_ACI318_08>& c);
};

// Derives from the ordinary 2008 proof and not from a common seismic base, so code that looks for
// seismic adhesive proofs through the 2011 and 2014 base misses it; the load type covers both.
class TPryoutFailure_Group_Adhesive_Seismic_ACI318_08 : public TPryoutFailure_Group_Adhesive_ACI318_08 {
 public:
  TPryoutFailure_Group_Adhesive_Seismic_ACI318_08();
  // There is no field here for the bond stress before the reduction, as the 2011 and 2014 seismic
  // base has.
  double FAlpha_N_Seis = 0;  // α_N,seis
  double FPhi_Seismic = 0;   // ϕ_seis

  CALC_ACI318_PROPERTY(double, Alpha_N_Seis, FAlpha_N_Seis)
  CALC_ACI318_PROPERTY(double, Phi_Seismic, FPhi_Seismic)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TPryoutFailure_Group_Adhesive_Seismic_ACI318_08, TPryoutFailure_Group_Adhesive_ACI318_08,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Adhesive_Seismic_ACI318_08>& c);
};

// Common to editions 2011 and 2014, ordinary and seismic. GroupBond takes this type, so one
// function collects the bond values for all four classes.
class TCustomPryoutFailure_Group_Adhesive_ACI318_11_14 : public TCustomPryoutFailure_Group_Adhesive_ACI318 {
 public:
  double FLambda_b = 0;  // λ of bond
  // The bond strength of one anchor before the area ratio and the ψ factors; together with them it
  // leads to N_ag.
  double FN_ba = 0;      // basic bond strength N_ba (force)

  CALC_ACI318_PROPERTY(double, lambda_b, FLambda_b)
  CALC_ACI318_PROPERTY(double, N_ba, FN_ba)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_Group_Adhesive_ACI318_11_14, TCustomPryoutFailure_Group_Adhesive_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_Group_Adhesive_ACI318_11_14>& c);
};

// Adds only its kind and the report with the 2011 clauses.
class TPryoutFailure_Group_Adhesive_ACI318_11 : public TCustomPryoutFailure_Group_Adhesive_ACI318_11_14 {
 public:
  TPryoutFailure_Group_Adhesive_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Group_Adhesive_ACI318_11, TCustomPryoutFailure_Group_Adhesive_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Adhesive_ACI318_11>&) {}
};

// Has the fields of the 2011 class, but its report takes the bond depth from Fh_efNA instead of
// Fh_ef.
class TPryoutFailure_Group_Adhesive_ACI318_14 : public TCustomPryoutFailure_Group_Adhesive_ACI318_11_14 {
 public:
  TPryoutFailure_Group_Adhesive_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Group_Adhesive_ACI318_14, TCustomPryoutFailure_Group_Adhesive_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Adhesive_ACI318_14>&) {}
};

// Adds what the seismic report needs to show how the reduced bond stress came about, and sets the
// seismic load type.
class TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14
    : public TCustomPryoutFailure_Group_Adhesive_ACI318_11_14 {
 public:
  TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14();
  double FAlpha_N_Seis = 0;      // α_N,seis
  double FPhi_Seismic = 0;       // ϕ_seis
  // Stored beside the reduced FTau so that the report can show both. Nothing keeps the two in
  // step, so whoever changes one has to set the other.
  double FTau_Bondstrength = 0;  // bond stress before the seismic reduction (stress)

  CALC_ACI318_PROPERTY(double, Alpha_N_Seis, FAlpha_N_Seis)
  CALC_ACI318_PROPERTY(double, Phi_Seismic, FPhi_Seismic)
  CALC_ACI318_PROPERTY(double, Tau_bondstrength, FTau_Bondstrength)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14,
           TCustomPryoutFailure_Group_Adhesive_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(
      persistence::TClassBuilder<TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14>& c);
};

// Hands its own object to GroupBond as the seismic source, so the bond lines receive α_N,seis and
// the unreduced stress.
class TPryoutFailure_Group_Adhesive_Seismic_ACI318_11
    : public TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14 {
 public:
  TPryoutFailure_Group_Adhesive_Seismic_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Group_Adhesive_Seismic_ACI318_11,
           TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Adhesive_Seismic_ACI318_11>&) {}
};

// Shows the inherited Fh_ef in the bond lines, unlike the ordinary 2014 class.
class TPryoutFailure_Group_Adhesive_Seismic_ACI318_14
    : public TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14 {
 public:
  TPryoutFailure_Group_Adhesive_Seismic_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Group_Adhesive_Seismic_ACI318_14,
           TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Group_Adhesive_Seismic_ACI318_14>&) {}
};

}  // namespace calc_aci318
