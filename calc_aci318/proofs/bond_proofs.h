// The bond-strength proofs of adhesive anchors in tension and the sustained-load bond check, per edition
// (2008, 2011, 2014), ordinary and seismic. The adhesive calculators fill them; every field travels in
// the result document under its own name; 2011 and 2014 proofs write their report lines.
// Units: lengths mm or in, areas mm² or in², forces kN or lbf, stresses N/mm² or psi, by UnitSystem;
// factors are plain numbers. Nothing here raises. One thread at a time per object.
#pragma once

#include <cstdint>
#include <string>

#include "calc_aci318/proofs/calc_nachweise_aci318.h"
#include "calc_aci318/proofs/field_property.h"

namespace calc_aci318 {

// Bond strength of adhesive anchors in tension, every edition.
class TCustomBondStrengthFailure_ACI318 : public TCustomNachweis_Tension_ACI318 {
 public:
  double FA_Na = 0;      // projected bond area of the group A_Na (area)
  double FA_Na0 = 0;     // bond area of one anchor A_Na0 = s_Na² (area)
  double Fc_Na = 0;      // critical edge distance c_Na = s_Na / 2 (length)
  double Fd = 0;         // anchor diameter d_a (length)
  double Fh_ef = 0;      // embedment depth h_ef (length)
  double FKappa = 0;     // installation factor κ
  double FN_a = 0;       // nominal bond strength N_a, or N_ag of a group (force)
  double FN_ua = 0;      // factored tension of the group, the sum of the positive anchor tensions (force)
  double Fphi = 0;       // strength reduction factor ϕ
  double Fpsi_ecNa = 0;  // eccentricity factor ψ_ec,Na
  double Fpsi_edNa = 0;  // edge factor ψ_ed,Na
  double Fs_Na = 0;      // critical spacing s_Na (length)
  double FTau = 0;       // bond stress used (stress; seismic proofs: already times α_N,seis)
  std::string FMassgebendeDuebel;  // numbers of the group's anchors, separated by ", "

  CALC_ACI318_PROPERTY(double, A_Na, FA_Na)
  CALC_ACI318_PROPERTY(double, A_Na0, FA_Na0)
  CALC_ACI318_PROPERTY(double, c_Na, Fc_Na)
  CALC_ACI318_PROPERTY(double, d, Fd)
  CALC_ACI318_PROPERTY(double, h_ef, Fh_ef)
  CALC_ACI318_PROPERTY(double, kappa, FKappa)
  CALC_ACI318_PROPERTY(double, N_a, FN_a)
  CALC_ACI318_PROPERTY(double, N_ua, FN_ua)
  CALC_ACI318_PROPERTY(double, Phi, Fphi)
  CALC_ACI318_PROPERTY(double, psi_ecNa, Fpsi_ecNa)
  CALC_ACI318_PROPERTY(double, psi_edNa, Fpsi_edNa)
  CALC_ACI318_PROPERTY(double, s_Na, Fs_Na)
  CALC_ACI318_PROPERTY(double, Tau, FTau)
  const std::string& MassgebendeDuebel() const { return FMassgebendeDuebel; }
  void SetMassgebendeDuebel(const std::string& aValue) { FMassgebendeDuebel = aValue; }

  std::string ShortName() const override;  // "β_N,b"
  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomBondStrengthFailure_ACI318, TCustomNachweis_Tension_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomBondStrengthFailure_ACI318>& c);
};

class TBondStrengthFailure_ACI318_08 : public TCustomBondStrengthFailure_ACI318 {
 public:
  TBondStrengthFailure_ACI318_08();
  double Fpsi_gNa = 0;  // group factor ψ_g,Na
  double Fpsi_pNa = 0;  // splitting factor ψ_p,Na
  double FN_a0 = 0;     // basic bond strength N_a0 (force)

  CALC_ACI318_PROPERTY(double, psi_gNa, Fpsi_gNa)
  CALC_ACI318_PROPERTY(double, psi_pNa, Fpsi_pNa)
  CALC_ACI318_PROPERTY(double, N_a0, FN_a0)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TBondStrengthFailure_ACI318_08, TCustomBondStrengthFailure_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthFailure_ACI318_08>& c);
};

class TBondStrengthFailure_Seismic_ACI318_08 : public TBondStrengthFailure_ACI318_08 {
 public:
  TBondStrengthFailure_Seismic_ACI318_08();
  double Fphi_seismic = 0;       // seismic reduction factor
  double FAlpha_N_Seis = 0;      // α_N,seis
  double FTau_BondStrength = 0;  // bond stress before α_N,seis (stress)

  CALC_ACI318_PROPERTY(double, phi_seismic, Fphi_seismic)
  CALC_ACI318_PROPERTY(double, Alpha_N_Seis, FAlpha_N_Seis)
  CALC_ACI318_PROPERTY(double, Tau_BondStrength, FTau_BondStrength)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TBondStrengthFailure_Seismic_ACI318_08, TBondStrengthFailure_ACI318_08, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthFailure_Seismic_ACI318_08>& c);
};

class TCustomBondStrengthFailure_ACI318_11_14 : public TCustomBondStrengthFailure_ACI318 {
 public:
  double FLambda = 0;    // lightweight-concrete factor λ_a
  double FN_ba = 0;      // basic bond strength N_ba (force)
  double Fpsi_cpNa = 0;  // splitting factor ψ_cp,Na
  double Fksust = 0;     // k_sust, or 1
  std::uint8_t Fn = 0;   // number of anchors of the group
  double Fcamin = 0;     // smallest edge distance c_a,min (length)
  double Fc_ac = 0;      // critical edge distance c_ac (length)

  CALC_ACI318_PROPERTY(double, Lambda, FLambda)
  CALC_ACI318_PROPERTY(double, N_ba, FN_ba)
  CALC_ACI318_PROPERTY(double, psi_cpNa, Fpsi_cpNa)
  CALC_ACI318_PROPERTY(double, ksust, Fksust)
  CALC_ACI318_PROPERTY(std::uint8_t, n, Fn)
  CALC_ACI318_PROPERTY(double, camin, Fcamin)
  CALC_ACI318_PROPERTY(double, c_ac, Fc_ac)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomBondStrengthFailure_ACI318_11_14, TCustomBondStrengthFailure_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomBondStrengthFailure_ACI318_11_14>& c);
};

class TBondStrengthFailure_ACI318_11 : public TCustomBondStrengthFailure_ACI318_11_14 {
 public:
  TBondStrengthFailure_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TBondStrengthFailure_ACI318_11, TCustomBondStrengthFailure_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthFailure_ACI318_11>&) {}
};

class TBondStrengthFailure_ACI318_14 : public TCustomBondStrengthFailure_ACI318_11_14 {
 public:
  TBondStrengthFailure_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TBondStrengthFailure_ACI318_14, TCustomBondStrengthFailure_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthFailure_ACI318_14>&) {}
};

class TCustomBondStrengthFailure_Seismic_ACI318_11_14 : public TCustomBondStrengthFailure_ACI318_11_14 {
 public:
  TCustomBondStrengthFailure_Seismic_ACI318_11_14();
  double Fphi_seismic = 0;       // seismic reduction factor ϕ_seis
  double FAlpha_N_seis = 0;      // α_N,seis
  double FTau_BondStrength = 0;  // bond stress before α_N,seis (stress)

  CALC_ACI318_PROPERTY(double, phi_seismic, Fphi_seismic)
  CALC_ACI318_PROPERTY(double, Alpha_N_seis, FAlpha_N_seis)
  CALC_ACI318_PROPERTY(double, Tau_BondStrength, FTau_BondStrength)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomBondStrengthFailure_Seismic_ACI318_11_14, TCustomBondStrengthFailure_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomBondStrengthFailure_Seismic_ACI318_11_14>& c);
};

class TBondStrengthFailure_Seismic_ACI318_11 : public TCustomBondStrengthFailure_Seismic_ACI318_11_14 {
 public:
  TBondStrengthFailure_Seismic_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TBondStrengthFailure_Seismic_ACI318_11, TCustomBondStrengthFailure_Seismic_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthFailure_Seismic_ACI318_11>&) {}
};

class TBondStrengthFailure_Seismic_ACI318_14 : public TCustomBondStrengthFailure_Seismic_ACI318_11_14 {
 public:
  TBondStrengthFailure_Seismic_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TBondStrengthFailure_Seismic_ACI318_14, TCustomBondStrengthFailure_Seismic_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthFailure_Seismic_ACI318_14>&) {}
};

// The sustained-load bond check of adhesive anchors, every edition.
class TCustomBonsdStrengthSustained_ACI318 : public TCustomNachweis_Tension_ACI318 {
 public:
  double FTau = 0;               // bond stress τ (stress)
  double Fd = 0;                 // anchor diameter d_a (length)
  double Fh_ef = 0;              // embedment depth h_ef (length)
  double FPhi = 0;               // strength reduction factor ϕ
  double FFactor_Sustained = 0;  // sustained-load factor: 0.75 in 2008, 0.55 in 2011/2014
  double FN_ua = 0;              // largest anchor tension; 2011/2014 the largest sustained one (force)
  double FKappa = 0;             // installation factor κ

  CALC_ACI318_PROPERTY(double, Tau, FTau)
  CALC_ACI318_PROPERTY(double, d, Fd)
  CALC_ACI318_PROPERTY(double, h_ef, Fh_ef)
  CALC_ACI318_PROPERTY(double, Phi, FPhi)
  CALC_ACI318_PROPERTY(double, Factor_Sustained, FFactor_Sustained)
  CALC_ACI318_PROPERTY(double, N_ua, FN_ua)
  CALC_ACI318_PROPERTY(double, Kappa, FKappa)

  std::string ShortName() const override;  // "β_N,ba"
  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomBonsdStrengthSustained_ACI318, TCustomNachweis_Tension_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomBonsdStrengthSustained_ACI318>& c);
};

class TBondStrengthSustainedFailure_ACI318_08 : public TCustomBonsdStrengthSustained_ACI318 {
 public:
  TBondStrengthSustainedFailure_ACI318_08();
  double FN_a0 = 0;              // basic bond strength N_a0 (force)
  double FTau_BondStrength = 0;  // bond stress before α_N,seis (stress)
  double FAlpha_N_seis = 0;      // α_N,seis

  CALC_ACI318_PROPERTY(double, N_a0, FN_a0)
  CALC_ACI318_PROPERTY(double, Tau_BondStrength, FTau_BondStrength)
  CALC_ACI318_PROPERTY(double, Alpha_N_seis, FAlpha_N_seis)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TBondStrengthSustainedFailure_ACI318_08, TCustomBonsdStrengthSustained_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthSustainedFailure_ACI318_08>& c);
};

class TBondStrengthSustainedFailure_Seismic_ACI318_08 : public TBondStrengthSustainedFailure_ACI318_08 {
 public:
  TBondStrengthSustainedFailure_Seismic_ACI318_08();

  DV_CLASS(TBondStrengthSustainedFailure_Seismic_ACI318_08, TBondStrengthSustainedFailure_ACI318_08,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthSustainedFailure_Seismic_ACI318_08>&) {}
};

class TCustomBondStrengthSustainedFailure_ACI318_11_14 : public TCustomBonsdStrengthSustained_ACI318 {
 public:
  double Fksust = 0;             // k_sust
  double FN_ba = 0;              // basic bond strength N_ba (force)
  double FLambda = 0;            // λ_a
  double FTau_BondStrength = 0;  // bond stress before α_N,seis (stress)
  double FAlpha_N_seis = 0;      // α_N,seis

  CALC_ACI318_PROPERTY(double, ksust, Fksust)
  CALC_ACI318_PROPERTY(double, N_ba, FN_ba)
  CALC_ACI318_PROPERTY(double, Lambda, FLambda)
  CALC_ACI318_PROPERTY(double, Tau_BondStrength, FTau_BondStrength)
  CALC_ACI318_PROPERTY(double, Alpha_N_seis, FAlpha_N_seis)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomBondStrengthSustainedFailure_ACI318_11_14, TCustomBonsdStrengthSustained_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomBondStrengthSustainedFailure_ACI318_11_14>& c);
};

class TBondStrengthSustainedFailure_ACI318_11 : public TCustomBondStrengthSustainedFailure_ACI318_11_14 {
 public:
  TBondStrengthSustainedFailure_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TBondStrengthSustainedFailure_ACI318_11, TCustomBondStrengthSustainedFailure_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthSustainedFailure_ACI318_11>&) {}
};

class TBondStrengthSustainedFailure_ACI318_14 : public TCustomBondStrengthSustainedFailure_ACI318_11_14 {
 public:
  TBondStrengthSustainedFailure_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TBondStrengthSustainedFailure_ACI318_14, TCustomBondStrengthSustainedFailure_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthSustainedFailure_ACI318_14>&) {}
};

class TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14
    : public TCustomBondStrengthSustainedFailure_ACI318_11_14 {
 public:
  DV_CLASS(TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14,
           TCustomBondStrengthSustainedFailure_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(
      persistence::TClassBuilder<TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14>&) {}
};

class TBondStrengthSustainedFailure_Seismic_ACI318_11
    : public TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14 {
 public:
  TBondStrengthSustainedFailure_Seismic_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TBondStrengthSustainedFailure_Seismic_ACI318_11,
           TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthSustainedFailure_Seismic_ACI318_11>&) {}
};

class TBondStrengthSustainedFailure_Seismic_ACI318_14
    : public TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14 {
 public:
  TBondStrengthSustainedFailure_Seismic_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TBondStrengthSustainedFailure_Seismic_ACI318_14,
           TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TBondStrengthSustainedFailure_Seismic_ACI318_14>&) {}
};

}  // namespace calc_aci318
