// The pry-out proofs: the common base of every pry-out proof and the proofs of a single anchor,
// mechanical and adhesive, per edition, ordinary and seismic; 2011 and 2014 proofs write their report
// lines. Units: lengths mm or in, areas mm² or in², forces kN or lbf, stresses N/mm² or psi, by
// UnitSystem; factors are plain numbers. Nothing here raises. One thread at a time per object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc_aci318/proofs/calc_nachweise_aci318.h"
#include "calc_aci318/proofs/field_property.h"

namespace calc_aci318 {

// The common base of every pry-out proof, of one anchor and of the group.
class TCustomPryoutFailure_ACI318 : public TCustomNachweis_Shear_ACI318 {
 public:
  double FA_Nc0 = 0;     // projected area of a single anchor A_Nc0 (area)
  double FA_Nc = 0;      // projected failure area A_Nc (area)
  double Ff_c = 0;       // specified concrete strength f_c' (stress)
  double Fk_cp = 0;      // pry-out coefficient k_cp
  double Fk_c = 0;       // effectiveness factor k_c
  double Fh_ef = 0;      // effective embedment depth h_ef (length)
  double FLambda_c = 0;  // lightweight-concrete factor of breakout λ_c
  double FN_b = 0;       // basic breakout strength N_b (force)
  double Fphi = 0;       // ϕ of pry-out
  double Fpsi_edN = 0;   // edge effect factor ψ_ed,N
  double Fpsi_cpN = 0;   // splitting factor ψ_cp,N
  double Fpsi_cN = 0;    // cracking factor ψ_c,N
  double FV_ua = 0;      // design shear (force)
  double Fcamin = 0;     // smallest edge distance c_a,min (length)
  double Fcac = 0;       // critical edge distance c_ac (length)
  // The anchors the proof takes, in the order of its set: numbers (from 1), positions along the plate's
  // y and z (the anchor forces' x and y; length) and shears along y and z (force); and the eccentricity
  // e'_N of their shears along y and z (length) behind ψ_ec,N, 0 for one anchor alone. A plan checker
  // re-computes V_ua and e'_N from them.
  std::vector<std::int32_t> FDuebelNr;
  std::vector<double> FDuebelY;
  std::vector<double> FDuebelZ;
  std::vector<double> FDuebelVy;
  std::vector<double> FDuebelVz;
  double Fe_Ny = 0;
  double Fe_Nz = 0;

  CALC_ACI318_PROPERTY(double, A_Nc0, FA_Nc0)
  CALC_ACI318_PROPERTY(double, A_Nc, FA_Nc)
  CALC_ACI318_PROPERTY(double, f_c, Ff_c)
  CALC_ACI318_PROPERTY(double, k_cp, Fk_cp)
  CALC_ACI318_PROPERTY(double, k_c, Fk_c)
  CALC_ACI318_PROPERTY(double, h_ef, Fh_ef)
  CALC_ACI318_PROPERTY(double, Lambda_c, FLambda_c)
  CALC_ACI318_PROPERTY(double, N_b, FN_b)
  CALC_ACI318_PROPERTY(double, phi, Fphi)
  CALC_ACI318_PROPERTY(double, psi_edN, Fpsi_edN)
  CALC_ACI318_PROPERTY(double, psi_cpN, Fpsi_cpN)
  CALC_ACI318_PROPERTY(double, psi_cN, Fpsi_cN)
  CALC_ACI318_PROPERTY(double, V_ua, FV_ua)
  CALC_ACI318_PROPERTY(double, camin, Fcamin)
  CALC_ACI318_PROPERTY(double, cac, Fcac)
  CALC_ACI318_PROPERTY(double, e_Ny, Fe_Ny)
  CALC_ACI318_PROPERTY(double, e_Nz, Fe_Nz)

  std::string ShortName() const override;  // "β_V,cp"
  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_ACI318, TCustomNachweis_Shear_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_ACI318>& c);
};

class TCustomPryoutFailure_Anchor_ACI318 : public TCustomPryoutFailure_ACI318 {
 public:
  double FN_cp = 0;  // strength N_cp entering the pry-out strength (force)
  double FV_cp = 0;  // nominal pry-out strength V_cp (force)
  double FN_cb = 0;  // breakout strength of the anchor N_cb (force)

  CALC_ACI318_PROPERTY(double, N_cp, FN_cp)
  CALC_ACI318_PROPERTY(double, V_cp, FV_cp)
  CALC_ACI318_PROPERTY(double, N_cb, FN_cb)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_Anchor_ACI318, TCustomPryoutFailure_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_Anchor_ACI318>& c);
};

class TCustomPryoutFailure_Anchor_Mechanical_ACI318 : public TCustomPryoutFailure_Anchor_ACI318 {
 public:
  DV_CLASS(TCustomPryoutFailure_Anchor_Mechanical_ACI318, TCustomPryoutFailure_Anchor_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_Anchor_Mechanical_ACI318>&) {}
};

class TPryoutFailure_Anchor_Mechanical_ACI318_08 : public TCustomPryoutFailure_Anchor_Mechanical_ACI318 {
 public:
  TPryoutFailure_Anchor_Mechanical_ACI318_08();

  DV_CLASS(TPryoutFailure_Anchor_Mechanical_ACI318_08, TCustomPryoutFailure_Anchor_Mechanical_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Mechanical_ACI318_08>&) {}
};

class TPryoutFailure_Anchor_Mechanical_ACI318_11 : public TCustomPryoutFailure_Anchor_Mechanical_ACI318 {
 public:
  TPryoutFailure_Anchor_Mechanical_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Anchor_Mechanical_ACI318_11, TCustomPryoutFailure_Anchor_Mechanical_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Mechanical_ACI318_11>&) {}
};

class TPryoutFailure_Anchor_Mechanical_ACI318_14 : public TCustomPryoutFailure_Anchor_Mechanical_ACI318 {
 public:
  TPryoutFailure_Anchor_Mechanical_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Anchor_Mechanical_ACI318_14, TCustomPryoutFailure_Anchor_Mechanical_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Mechanical_ACI318_14>&) {}
};

class TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318 : public TCustomPryoutFailure_Anchor_ACI318 {
 public:
  TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318();
  double Fphi_Seismic = 0;  // seismic reduction factor ϕ_seis

  CALC_ACI318_PROPERTY(double, phi_Seismic, Fphi_Seismic)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318, TCustomPryoutFailure_Anchor_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(
      persistence::TClassBuilder<TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318>& c);
};

class TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08
    : public TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318 {
 public:
  TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08();

  DV_CLASS(TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08,
           TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08>&) {}
};

class TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11
    : public TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318 {
 public:
  TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11,
           TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11>&) {}
};

class TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14
    : public TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318 {
 public:
  TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14,
           TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14>&) {}
};

class TCustomPryoutFailure_Anchor_Adehsive_ACI318 : public TCustomPryoutFailure_Anchor_ACI318 {
 public:
  TCustomPryoutFailure_Anchor_Adehsive_ACI318();
  double FA_Na = 0;      // projected bond area of the anchor A_Na (area)
  double FA_Na0 = 0;     // bond area of a single anchor A_Na0 (area)
  double Fc_crNa = 0;    // critical edge distance of bond c_Na, half of s_crNa (length)
  double Fd = 0;         // anchor diameter d_a (length)
  double Fh_ef_Na = 0;   // embedment depth of the bond proof (length)
  double FN_a = 0;       // nominal bond strength N_a (force)
  double Fpsi_edNa = 0;  // edge effect factor of bond ψ_ed,Na
  double Fs_crNa = 0;    // critical spacing of bond s_Na (length)
  double FTau = 0;       // bond stress used in N_ba (stress; seismically reduced in seismic combinations)
  double Fc_ac = 0;      // critical edge distance of splitting c_ac (length)
  double Fkappa = 0;     // factor κ of the basic bond strength
  double FKsust = 0;     // k_sust of the anchor, 1 when not applied; the report shows τ times it

  CALC_ACI318_PROPERTY(double, A_Na, FA_Na)
  CALC_ACI318_PROPERTY(double, A_Na0, FA_Na0)
  CALC_ACI318_PROPERTY(double, c_crNa, Fc_crNa)
  CALC_ACI318_PROPERTY(double, d, Fd)
  CALC_ACI318_PROPERTY(double, h_ef_Na, Fh_ef_Na)
  CALC_ACI318_PROPERTY(double, N_a, FN_a)
  CALC_ACI318_PROPERTY(double, psi_edNa, Fpsi_edNa)
  CALC_ACI318_PROPERTY(double, s_crNa, Fs_crNa)
  CALC_ACI318_PROPERTY(double, Tau, FTau)
  CALC_ACI318_PROPERTY(double, c_ac, Fc_ac)
  CALC_ACI318_PROPERTY(double, kappa, Fkappa)
  CALC_ACI318_PROPERTY(double, Ksust, FKsust)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_Anchor_Adehsive_ACI318, TCustomPryoutFailure_Anchor_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_Anchor_Adehsive_ACI318>& c);
};

class TPryoutFailure_Anchor_Adhesive_ACI318_08 : public TCustomPryoutFailure_Anchor_Adehsive_ACI318 {
 public:
  TPryoutFailure_Anchor_Adhesive_ACI318_08();
  double FN_a0 = 0;     // basic bond strength N_a0 (force)
  double Fpsi_pNa = 0;  // ψ_p,Na

  CALC_ACI318_PROPERTY(double, N_a0, FN_a0)
  CALC_ACI318_PROPERTY(double, psi_pNa, Fpsi_pNa)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TPryoutFailure_Anchor_Adhesive_ACI318_08, TCustomPryoutFailure_Anchor_Adehsive_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Adhesive_ACI318_08>& c);
};

class TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08 : public TPryoutFailure_Anchor_Adhesive_ACI318_08 {
 public:
  TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08();
  double FPsi_Seismic = 0;   // seismic factor ϕ_seis
  double FAlpha_N_seis = 0;  // α_N,seis

  CALC_ACI318_PROPERTY(double, Phi_Seismic, FPsi_Seismic)
  CALC_ACI318_PROPERTY(double, Alpha_N_seis, FAlpha_N_seis)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08, TPryoutFailure_Anchor_Adhesive_ACI318_08,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08>& c);
};

class TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14 : public TCustomPryoutFailure_Anchor_Adehsive_ACI318 {
 public:
  double FLambda_b = 0;  // λ of bond
  double FN_ba = 0;      // basic bond strength N_ba (force)
  double Fpsi_cpNa = 0;  // splitting factor of bond ψ_cp,Na

  CALC_ACI318_PROPERTY(double, Lambda_b, FLambda_b)
  CALC_ACI318_PROPERTY(double, N_ba, FN_ba)
  CALC_ACI318_PROPERTY(double, psi_cpNa, Fpsi_cpNa)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14, TCustomPryoutFailure_Anchor_Adehsive_ACI318,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14>& c);
};

class TPryoutFailure_Anchor_Adhesive_ACI318_11 : public TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14 {
 public:
  TPryoutFailure_Anchor_Adhesive_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Anchor_Adhesive_ACI318_11, TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Adhesive_ACI318_11>&) {}
};

class TPryoutFailure_Anchor_Adhesive_ACI318_14 : public TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14 {
 public:
  TPryoutFailure_Anchor_Adhesive_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Anchor_Adhesive_ACI318_14, TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Adhesive_ACI318_14>&) {}
};

class TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14
    : public TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14 {
 public:
  TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14();
  double FPhi_Seismic = 0;       // ϕ_seis
  double FAlpha_N_seis = 0;      // α_N,seis
  double FTau_Bondstrength = 0;  // bond stress before the seismic reduction (stress)

  CALC_ACI318_PROPERTY(double, Phi_Seismic, FPhi_Seismic)
  CALC_ACI318_PROPERTY(double, Alpha_N_seis, FAlpha_N_seis)
  CALC_ACI318_PROPERTY(double, Tau_bondstrength, FTau_Bondstrength)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14,
           TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(
      persistence::TClassBuilder<TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14>& c);
};

class TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11
    : public TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14 {
 public:
  TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11,
           TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11>&) {}
};

class TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14
    : public TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14 {
 public:
  TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14,
           TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14>&) {}
};

}  // namespace calc_aci318
