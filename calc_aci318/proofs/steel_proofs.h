// Steel failure proofs of ACI 318: the anchor in tension, in shear, and in shear with a lever arm
// (anchors loaded through a stand-off), with the seismic variants, for the editions 08, 11 and 14.
// The calculators fill the fields and set Capacity (ϕ times the nominal strength), Eta and the performed
// flag; these classes carry them in the result document and write the report lines. Units as in
// calc_nachweise_aci318.h (forces kN or lbf, lengths mm or in, stresses N/mm² or psi, moments kNm or
// lbf·in). Not thread-safe.
#pragma once

#include <string>

#include "calc_aci318/proofs/calc_nachweise_aci318.h"

namespace calc_aci318 {

// Steel failure in tension (ACI 318-11 D.5.1, 318-14 17.4.1).
class TSteelFailureTension_ACI318 : public TCustomNachweis_Tension_ACI318 {
 public:
  TSteelFailureTension_ACI318();

  double FN_ua = 0;  // design tension of the anchor, force
  double FPhi = 0;   // ϕ for steel in tension
  double FN_sa = 0;  // nominal steel strength in tension, force
  catalogue::TAmerica_LoadFactors FLoadFactor = catalogue::TAmerica_LoadFactors::lfACI318_Section_5_3;

  ACI318_PROPERTY(double, N_ua)
  ACI318_PROPERTY(double, Phi)
  ACI318_PROPERTY(double, N_sa)
  ACI318_PROPERTY(catalogue::TAmerica_LoadFactors, LoadFactor)

  std::string ShortName() const override;  // "β_N,s"
  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TSteelFailureTension_ACI318, TCustomNachweis_Tension_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TSteelFailureTension_ACI318>& c);

 protected:
  void WriteLines(TACI318ReportLines& aLines) override;
};

// Seismic steel failure in tension. ConsiderPhiSteel records that the calculation chose the ductile-steel
// option (318-11 D.3.3.4.3 (a), 318-14 17.2.3.4.3 (a)); the design strength stays ϕ·N_sa (318-11
// D.3.3.4.4, 318-14 17.2.3.4.4), so the report shows the lines of the tension proof either way.
class TSteelFailureSeismicTension_ACI318 : public TSteelFailureTension_ACI318 {
 public:
  TSteelFailureSeismicTension_ACI318();

  bool FConsiderPhiSteel = false;

  ACI318_PROPERTY(bool, ConsiderPhiSteel)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TSteelFailureSeismicTension_ACI318, TSteelFailureTension_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TSteelFailureSeismicTension_ACI318>& c);
};

// Steel failure in shear (ACI 318-11 D.6.1, 318-14 17.5.1).
class TSteelFailureShear_ACI318 : public TCustomNachweis_Shear_ACI318 {
 public:
  TSteelFailureShear_ACI318();

  double FV_ua = 0;   // design shear of the anchor, force
  double FPhi = 0;    // ϕ for steel in shear
  double FV_sa = 0;   // nominal steel strength in shear, force
  double Fgrout = 0;  // ϕ_grout for a grout pad (1 without)
  catalogue::TAmerica_LoadFactors FLoadFactor = catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2;

  ACI318_PROPERTY(double, V_ua)
  ACI318_PROPERTY(double, Phi)
  ACI318_PROPERTY(double, V_sa)
  ACI318_PROPERTY(double, grout)
  ACI318_PROPERTY(catalogue::TAmerica_LoadFactors, LoadFactor)

  std::string ShortName() const override;  // "β_V,s"
  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TSteelFailureShear_ACI318, TCustomNachweis_Shear_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TSteelFailureShear_ACI318>& c);

 protected:
  void WriteLines(TACI318ReportLines& aLines) override;
};

// Seismic steel failure in shear of a mechanical anchor.
class TSteelFailure_Mechanic_SeismicShear_ACI318 : public TSteelFailureShear_ACI318 {
 public:
  TSteelFailure_Mechanic_SeismicShear_ACI318();

  DV_CLASS(TSteelFailure_Mechanic_SeismicShear_ACI318, TSteelFailureShear_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TSteelFailure_Mechanic_SeismicShear_ACI318>&) {}
};

// Seismic steel failure in shear of an adhesive anchor; α_V,seis is part of Capacity, not reported.
class TSteelFailure_Adhesive_SeismicShear_ACI318 : public TSteelFailureShear_ACI318 {
 public:
  TSteelFailure_Adhesive_SeismicShear_ACI318();

  double FAlpha_V_seis = 0;  // seismic shear reduction factor α_V,seis

  ACI318_PROPERTY(double, Alpha_V_seis)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TSteelFailure_Adhesive_SeismicShear_ACI318, TSteelFailureShear_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TSteelFailure_Adhesive_SeismicShear_ACI318>& c);
};

// Steel failure in shear with a lever arm: V^M_sa = α_M · M_s / l with M_s = M^0_s · (1 − N_ua / (ϕ·N_sa)).
// A tension ratio above 1 leaves Eta +infinity and Capacity, V_sa and Ms zero (set by the calculator).
class TSteelFailureLeverArmShear_ACI318 : public TCustomNachweis_Shear_ACI318 {
 public:
  double FV_ua = 0;  // design shear V^h_ua, force
  double FPhi = 0;   // ϕ for steel in shear
  double FV_sa = 0;  // shear strength with lever arm V^M_sa, force
  catalogue::TAmerica_LoadFactors FLoadFactor = catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2;
  double FMs0 = 0;              // characteristic flexural resistance M^0_s, moment
  double Fd = 0;                // anchor diameter, length
  double Ffu = 0;               // tensile strength of the anchor steel, stress
  double FN_ua = 0;             // design tension of the same anchor, force
  double FN_sa = 0;             // nominal steel strength in tension, force
  double FPhi_Tension = 0;      // ϕ for steel in tension
  double FAlphaM = 0;           // restraint factor α_M
  double Fe = 0;                // lever arm l, length
  double FMs = 0;               // reduced flexural resistance M_s, moment
  double FCapacityTension = 0;  // ϕ_tension · N_sa, force

  ACI318_PROPERTY(double, V_ua)
  ACI318_PROPERTY(double, Phi)
  ACI318_PROPERTY(double, V_sa)
  ACI318_PROPERTY(catalogue::TAmerica_LoadFactors, LoadFactor)
  ACI318_PROPERTY(double, Ms0)
  ACI318_PROPERTY(double, d)
  ACI318_PROPERTY(double, fu)
  ACI318_PROPERTY(double, N_ua)
  ACI318_PROPERTY(double, N_sa)
  ACI318_PROPERTY(double, Phi_Tension)
  ACI318_PROPERTY(double, AlphaM)
  ACI318_PROPERTY(double, e)
  ACI318_PROPERTY(double, Ms)
  ACI318_PROPERTY(double, CapacityTension)

  std::string ShortName() const override;  // "β_V,s"
  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TSteelFailureLeverArmShear_ACI318, TCustomNachweis_Shear_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TSteelFailureLeverArmShear_ACI318>& c);

 protected:
  void WriteLines(TACI318ReportLines& aLines) override;
};

ACI318_EDITION_CLASS(TSteelFailureTension_ACI318_08, TSteelFailureTension_ACI318, nkStahlversagen_ACI318_08)
ACI318_REPORTING_EDITION_CLASS(TSteelFailureTension_ACI318_11, TSteelFailureTension_ACI318,
                               nkStahlversagen_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TSteelFailureTension_ACI318_14, TSteelFailureTension_ACI318,
                               nkStahlversagen_ACI318_14, TReportEdition::re14)

ACI318_EDITION_CLASS(TSteelFailureSeismicTension_ACI318_08, TSteelFailureSeismicTension_ACI318,
                     nkStahlversagen_Seismic_ACI318_08)
ACI318_REPORTING_EDITION_CLASS(TSteelFailureSeismicTension_ACI318_11, TSteelFailureSeismicTension_ACI318,
                               nkStahlversagen_Seismic_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TSteelFailureSeismicTension_ACI318_14, TSteelFailureSeismicTension_ACI318,
                               nkStahlversagen_Seismic_ACI318_14, TReportEdition::re14)

ACI318_EDITION_CLASS(TSteelFailureShear_ACI318_08, TSteelFailureShear_ACI318, nkStahlversagenShear_ACI318_08)
ACI318_REPORTING_EDITION_CLASS(TSteelFailureShear_ACI318_11, TSteelFailureShear_ACI318,
                               nkStahlversagenShear_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TSteelFailureShear_ACI318_14, TSteelFailureShear_ACI318,
                               nkStahlversagenShear_ACI318_14, TReportEdition::re14)

ACI318_EDITION_CLASS(TSteelFailure_Mechanic_SeismicShear_ACI318_08,
                     TSteelFailure_Mechanic_SeismicShear_ACI318,
                     nkStahlversagenShear_Mechanical_Seismic_ACI318_08)
ACI318_REPORTING_EDITION_CLASS(TSteelFailure_Mechanic_SeismicShear_ACI318_11,
                               TSteelFailure_Mechanic_SeismicShear_ACI318,
                               nkStahlversagenShear_Mechanical_Seismic_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TSteelFailure_Mechanic_SeismicShear_ACI318_14,
                               TSteelFailure_Mechanic_SeismicShear_ACI318,
                               nkStahlversagenShear_Mechanical_Seismic_ACI318_14, TReportEdition::re14)

ACI318_EDITION_CLASS(TSteelFailure_Adhesive_SeismicShear_ACI318_08,
                     TSteelFailure_Adhesive_SeismicShear_ACI318,
                     nkStahlversagenShear_Adhesive_Seismic_ACI318_08)
ACI318_REPORTING_EDITION_CLASS(TSteelFailure_Adhesive_SeismicShear_ACI318_11,
                               TSteelFailure_Adhesive_SeismicShear_ACI318,
                               nkStahlversagenShear_Adhesive_Seismic_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TSteelFailure_Adhesive_SeismicShear_ACI318_14,
                               TSteelFailure_Adhesive_SeismicShear_ACI318,
                               nkStahlversagenShear_Adhesive_Seismic_ACI318_14, TReportEdition::re14)

ACI318_REPORTING_EDITION_CLASS(TSteelFailureLeverArmShear_ACI318_11, TSteelFailureLeverArmShear_ACI318,
                               nkStahlversagenLeverArmShear_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TSteelFailureLeverArmShear_ACI318_14, TSteelFailureLeverArmShear_ACI318,
                               nkStahlversagenLeverArmShear_ACI318_14, TReportEdition::re14)

// Registers every steel failure class (also done at start-up by this file).
void RegisterSteelProofs();

}  // namespace calc_aci318
