// Concrete breakout in tension (a single anchor or a breakout group) and pull-out of a mechanical anchor,
// ACI 318 editions 08, 11 and 14, ordinary and seismic. The calculators fill the fields and set Capacity
// (ϕ, times ϕ_seis in seismic combinations, times the nominal strength), Eta and the performed flag.
// Units as in calc_nachweise_aci318.h: forces kN or lbf, lengths mm or in, areas mm² or in², stresses
// N/mm² or psi. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "calc_aci318/proofs/calc_nachweise_aci318.h"

namespace calc_aci318 {

// Concrete breakout in tension (ACI 318-11 D.5.2, 318-14 17.4.2). n = 1 is a single anchor, any other n a
// group (n = 0 when the calculator set no count: reported with the group texts, without ψ_ec,N).
class TConcreteBreakout_ACI318 : public TCustomNachweis_Tension_ACI318 {
 public:
  double FN_ua = 0;                // design tension of the anchor or of the group, force
  double FPhi = 0;                 // ϕ for concrete breakout
  std::string FMassgebendeDuebel;  // the anchors of the breakout group, as the list of their numbers
  double Fk_c = 0;                 // effectiveness factor k_c
  double Ff_c = 0;                 // specified concrete strength f_c', stress
  double Fh_ef_ = 0;               // effective embedment depth, length
  double FN_b = 0;                 // basic breakout strength, force
  double FA_Nc = 0;                // projected failure area, area
  double FLambda = 0;              // λ_a for lightweight concrete
  double FA_Nc0 = 0;               // projected area of a single anchor, area
  double Fpsi_edN = 0;             // edge effect factor ψ_ed,N
  double Fpsi_cN = 0;              // cracking factor ψ_c,N
  double Fpsi_cpN = 0;             // splitting factor ψ_cp,N
  double FN_cb = 0;                // nominal breakout strength N_cb or N_cbg, force
  double Fpsi_ecN = 0;             // eccentricity factor ψ_ec,N
  std::uint8_t Fn = 0;             // number of anchors of the breakout group
  double Fcamin = 0;               // smallest edge distance c_a,min, length
  catalogue::TAmerica_LoadFactors FLoadFactor = catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2;
  double Fcac = 0;  // critical edge distance c_ac, length

  ACI318_PROPERTY(double, N_ua)
  ACI318_PROPERTY(double, Phi)
  ACI318_PROPERTY(std::string, MassgebendeDuebel)
  ACI318_PROPERTY(double, k_c)
  ACI318_PROPERTY(double, f_c)
  ACI318_PROPERTY(double, h_ef_)
  ACI318_PROPERTY(double, N_b)
  ACI318_PROPERTY(double, A_Nc)
  ACI318_PROPERTY(double, Lambda)
  ACI318_PROPERTY(double, A_Nc0)
  ACI318_PROPERTY(double, psi_edN)
  ACI318_PROPERTY(double, psi_cN)
  ACI318_PROPERTY(double, psi_cpN)
  ACI318_PROPERTY(double, N_cb)
  ACI318_PROPERTY(double, psi_ecN)
  ACI318_PROPERTY(std::uint8_t, n)
  ACI318_PROPERTY(double, camin)
  ACI318_PROPERTY(catalogue::TAmerica_LoadFactors, LoadFactor)
  ACI318_PROPERTY(double, cac)

  std::string ShortName() const override;  // "β_N,c"
  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TConcreteBreakout_ACI318, TCustomNachweis_Tension_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TConcreteBreakout_ACI318>& c);

 protected:
  void WriteLines(TACI318ReportLines& aLines) override;
  // ϕ_seis of a seismic proof; null for an ordinary one.
  virtual const double* SeismicPhi() const { return nullptr; }
};

// Seismic concrete breakout: Capacity carries ϕ_seis (318-11 D.3.3.4.4, 318-14 17.2.3.4.4).
class TConcreteBreakout_Seismic_ACI318 : public TConcreteBreakout_ACI318 {
 public:
  TConcreteBreakout_Seismic_ACI318();

  double FPhi_Seismic = 0;

  ACI318_PROPERTY(double, Phi_Seismic)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TConcreteBreakout_Seismic_ACI318, TConcreteBreakout_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TConcreteBreakout_Seismic_ACI318>& c);

 protected:
  const double* SeismicPhi() const override { return &FPhi_Seismic; }
};

// Pull-out of a mechanical anchor (ACI 318-11 D.5.3, 318-14 17.4.3): N_pn = ψ_c,P · N_p,fc with
// N_p,fc = N_p · (f_c' / f_c,min)^n.
class TPulloutFailure_ACI318 : public TCustomNachweis_Tension_ACI318 {
 public:
  double Ff_c = 0;         // specified concrete strength f_c', stress
  double FN_ua = 0;        // design tension of the anchor, force
  double FPhi = 0;         // ϕ for pull-out
  double FN_p = 0;         // pull-out strength of the approval, force
  double Fn = 0;           // exponent of the concrete-strength adjustment
  double Ff_c_Factor = 0;  // (f_c' / f_c,min)^n
  double FPsiCp = 1.0;     // cracking factor for pull-out ψ_c,P
  catalogue::TAmerica_LoadFactors FLoadFactor = catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2;
  double FNp_fc = 0;        // N_p,fc = f_c_Factor · N_p, force
  double FMinStrength = 0;  // concrete strength f_c,min to which N_p refers, stress

  ACI318_PROPERTY(double, f_c)
  ACI318_PROPERTY(double, N_ua)
  ACI318_PROPERTY(double, Phi)
  ACI318_PROPERTY(double, N_p)
  ACI318_PROPERTY(double, n)
  ACI318_PROPERTY(double, f_c_Factor)
  ACI318_PROPERTY(double, PsiCp)
  ACI318_PROPERTY(catalogue::TAmerica_LoadFactors, LoadFactor)
  ACI318_PROPERTY(double, Np_fc)
  ACI318_PROPERTY(double, MinStrength)

  std::string ShortName() const override;  // "β_N,p"
  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TPulloutFailure_ACI318, TCustomNachweis_Tension_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPulloutFailure_ACI318>& c);

 protected:
  void WriteLines(TACI318ReportLines& aLines) override;
  virtual const double* SeismicPhi() const { return nullptr; }
};

// Seismic pull-out: Capacity carries ϕ_seis (318-11 D.3.3.4.4, 318-14 17.2.3.4.4).
class TPulloutFailure_Seismic_ACI318 : public TPulloutFailure_ACI318 {
 public:
  TPulloutFailure_Seismic_ACI318();

  double FPhi_Seismic = 0;

  ACI318_PROPERTY(double, Phi_Seismic)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TPulloutFailure_Seismic_ACI318, TPulloutFailure_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TPulloutFailure_Seismic_ACI318>& c);

 protected:
  const double* SeismicPhi() const override { return &FPhi_Seismic; }
};

ACI318_EDITION_CLASS(TConcreteBreakoutTension_ACI318_08, TConcreteBreakout_ACI318,
                     nkConcreteBreakout_ACI318_08)
ACI318_REPORTING_EDITION_CLASS(TConcreteBreakoutTension_ACI318_11, TConcreteBreakout_ACI318,
                               nkConcreteBreakout_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TConcreteBreakoutTension_ACI318_14, TConcreteBreakout_ACI318,
                               nkConcreteBreakout_ACI318_14, TReportEdition::re14)
ACI318_EDITION_CLASS(TConcreteBreakoutSeismicTension_ACI318_08, TConcreteBreakout_Seismic_ACI318,
                     nkConcreteBreakout_Seismic_ACI318_08)
ACI318_REPORTING_EDITION_CLASS(TConcreteBreakoutSeismicTension_ACI318_11, TConcreteBreakout_Seismic_ACI318,
                               nkConcreteBreakout_Seismic_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TConcreteBreakoutSeismicTension_ACI318_14, TConcreteBreakout_Seismic_ACI318,
                               nkConcreteBreakout_Seismic_ACI318_14, TReportEdition::re14)

ACI318_EDITION_CLASS(TPulloutFailureTension_ACI318_08, TPulloutFailure_ACI318, nkPullout_ACI318_08)
ACI318_REPORTING_EDITION_CLASS(TPulloutFailureTension_ACI318_11, TPulloutFailure_ACI318, nkPullout_ACI318_11,
                               TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TPulloutFailureTension_ACI318_14, TPulloutFailure_ACI318, nkPullout_ACI318_14,
                               TReportEdition::re14)
ACI318_EDITION_CLASS(TPulloutFailure_Seismic_ACI318_08, TPulloutFailure_Seismic_ACI318,
                     nkPullout_Seismic_ACI318_08)
ACI318_REPORTING_EDITION_CLASS(TPulloutFailure_Seismic_ACI318_11, TPulloutFailure_Seismic_ACI318,
                               nkPullout_Seismic_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TPulloutFailure_Seismic_ACI318_14, TPulloutFailure_Seismic_ACI318,
                               nkPullout_Seismic_ACI318_14, TReportEdition::re14)

// Registers every breakout and pull-out class (also done at start-up by this file).
void RegisterBreakoutPulloutProofs();

}  // namespace calc_aci318
