// The catalogue anchors that the system calculates: ACI 318 anchors with one data record per unit
// system (Imperial, Metric) and the record of the current unit system (Current), mechanical and
// adhesive. The records loaded from the database, like the anchor itself, belong to the load that
// made them (load_generation.h); records made by CreateAnchorData belong to the anchor. Accessors
// that read Current raise ECatalogueError while no unit system has been written (there is no
// current record yet). Lengths, forces, stresses and temperatures read through Current are in the
// current record's unit system (anchor_data_aci318.h); the factors declared here are dimensionless.
#pragma once

#include <memory>
#include <vector>

#include "catalogue/anchor_data_aci318.h"
#include "catalogue/duebel.h"

namespace foundation {
class TExpressionParser;
}

namespace catalogue {

class TTemperaturbereichACI318;

class TCustomDuebel_ACI318 : public TCustomDuebelAmerica {
 public:
  TCustomDuebel_ACI318() = default;
  ~TCustomDuebel_ACI318() override;

  void Assign(const TDBObject& aSource) override;

  double dfDurchsteck() const override { return RequireCurrent().dfDurchsteck(); }
  double dfVorsteck() const override { return RequireCurrent().dfVorsteck(); }
  double Kerndurchmesser() const override { return RequireCurrent().Kerndurchmesser(); }
  TVerfahrenSelect Verfahren() const override { return TVerfahrenSelect::veACI318; }
  // Stores the unit system and makes the record of that system Current.
  void SetUnitSystem(TUnitSystem aValue) override;

  // Two fresh default records of the anchor's kind, owned by the anchor.
  virtual void CreateAnchorData();
  virtual bool IsRebar() const { return false; }
  // aKurzzeit in the Current record's unit: °F for the imperial record, °C for the metric one.
  virtual TTemperaturbereichACI318* GetTemperaturbereich(double /*aKurzzeit*/) const { return nullptr; }

  // Adhesive and not rebar.
  bool IsThreadedRod() const;
  // Number format "," decimal, "." thousands, argument separator ";".
  static void SetupParser(foundation::TExpressionParser& aParser);

  TCustomAnchorData_ACI318* Current() const { return fCurrentData; }
  TCustomAnchorData_ACI318* Imperial() const { return fImperialData; }
  TCustomAnchorData_ACI318* Metric() const { return fMetricData; }
  void SetImperial(TCustomAnchorData_ACI318* aValue);
  void SetMetric(TCustomAnchorData_ACI318* aValue);

  TCustomDuebel_ACI318* PartnerDuebel() const { return FPartnerDuebel; }
  void SetPartnerDuebel(TCustomDuebel_ACI318* aValue) { FPartnerDuebel = aValue; }
  std::vector<TCustomDuebel_ACI318*>& PartnerDuebelVerankerungstiefe() {
    return FPartnerDuebelVerankerungstiefe;
  }
  const std::vector<TCustomDuebel_ACI318*>& PartnerDuebelVerankerungstiefe() const {
    return FPartnerDuebelVerankerungstiefe;
  }

 protected:
  const TCustomAnchorData_ACI318& RequireCurrent() const;
  // Records made by CreateAnchorData.
  void AdoptAnchorData(std::unique_ptr<TCustomAnchorData_ACI318> aImperial,
                       std::unique_ptr<TCustomAnchorData_ACI318> aMetric);

  TCustomAnchorData_ACI318* fCurrentData = nullptr;
  TCustomDuebel_ACI318* FPartnerDuebel = nullptr;
  std::vector<TCustomDuebel_ACI318*> FPartnerDuebelVerankerungstiefe;
  TCustomAnchorData_ACI318* fImperialData = nullptr;
  TCustomAnchorData_ACI318* fMetricData = nullptr;

 private:
  std::unique_ptr<TCustomAnchorData_ACI318> fOwnedImperial;
  std::unique_ptr<TCustomAnchorData_ACI318> fOwnedMetric;
};

class TDuebel_ACI318_Mechanical : public TCustomDuebel_ACI318 {
 public:
  TDuebel_ACI318_Mechanical() = default;
  void Assign(const TDBObject& aSource) override;
  void CreateAnchorData() override;

  // The records as mechanical records (nullptr when absent or of another kind).
  TAnchorData_ACI318_Mechanical* Current() const;
  TAnchorData_ACI318_Mechanical* Imperial() const;
  TAnchorData_ACI318_Mechanical* Metric() const;

  CATALOGUE_PROPERTY(bool, fPullOutUsesConcreteFactor, PullOutUsesConcreteFactor, false);
  CATALOGUE_PROPERTY(bool, fAllowedOverhead, AllowedOverhead, false);
  CATALOGUE_PROPERTY(bool, fAllowedInWall, AllowedInWall, false);
  CATALOGUE_PROPERTY(TInstallationType, fInstallationType, InstallationType, TInstallationType::itOther);
  // Exponents of the concrete-strength normalisation of the pullout strength, (f'c / 2500 psi)^n.
  CATALOGUE_PROPERTY(double, fn_cr, n_cr, 0.0);
  CATALOGUE_PROPERTY(double, fn_uncr, n_uncr, 0.0);
};

class TDuebel_ACI318_Adhesive : public TCustomDuebel_ACI318 {
 public:
  TDuebel_ACI318_Adhesive() = default;
  void Assign(const TDBObject& aSource) override;
  void CreateAnchorData() override;

  TAnchorData_ACI318_Adhesive* Current() const;
  TAnchorData_ACI318_Adhesive* Imperial() const;
  TAnchorData_ACI318_Adhesive* Metric() const;

  // Material matBSt, matCarbonSteel_ASTM_A_615 or matCAN_CSA_G30_18.
  bool IsRebar() const override;
  // The lowest range of Current covering that short-term temperature, given in Current's unit (°F
  // imperial, °C metric: temperaturbereich.h); nullptr when none does.
  TTemperaturbereichACI318* GetTemperaturbereich(double aKurzzeit) const override;
  // φ and κ of a combination of inspection and concrete condition; 0 for any other value.
  double GetConditionPhi(TACI_Inspection aInspection, TACI_ConcreteCondition aConcreteCondition) const;
  double GetConditionKappa(TACI_Inspection aInspection, TACI_ConcreteCondition aConcreteCondition) const;

  // Seismic reductions α_N,seis and α_V,seis; exponents n of the bond strength's concrete-strength
  // normalisation, (f'c / 2500 psi)^n; strength reduction factors φ and κ per inspection and hole
  // condition; the lightweight-concrete factor of the bond strength.
  CATALOGUE_PROPERTY(double, falpha_N_seis, alpha_N_seis, 0.0);
  CATALOGUE_PROPERTY(double, falpha_V_seis, alpha_V_seis, 0.0);
  CATALOGUE_PROPERTY(double, fn_cr, n_cr, 0.0);
  CATALOGUE_PROPERTY(double, fn_uncr, n_uncr, 0.0);
  CATALOGUE_PROPERTY(double, fPhi_dry_ci, Phi_dry_ci, 0.0);
  CATALOGUE_PROPERTY(double, fkappa_dry_ci, kappa_dry_ci, 0.0);
  CATALOGUE_PROPERTY(double, fPhi_sat_ci, Phi_sat_ci, 0.0);
  CATALOGUE_PROPERTY(double, fkappa_sat_ci, kappa_sat_ci, 0.0);
  CATALOGUE_PROPERTY(double, fPhi_wf_ci, Phi_wf_ci, 0.0);
  CATALOGUE_PROPERTY(double, fkappa_wf_ci, kappa_wf_ci, 0.0);
  CATALOGUE_PROPERTY(double, fPhi_sub_ci, Phi_sub_ci, 0.0);
  CATALOGUE_PROPERTY(double, fkappa_sub_ci, kappa_sub_ci, 0.0);
  CATALOGUE_PROPERTY(double, fPhi_dry_pi, Phi_dry_pi, 0.0);
  CATALOGUE_PROPERTY(double, fkappa_dry_pi, kappa_dry_pi, 0.0);
  CATALOGUE_PROPERTY(double, fPhi_sat_pi, Phi_sat_pi, 0.0);
  CATALOGUE_PROPERTY(double, fkappa_sat_pi, kappa_sat_pi, 0.0);
  CATALOGUE_PROPERTY(double, fPhi_wf_pi, Phi_wf_pi, 0.0);
  CATALOGUE_PROPERTY(double, fkappa_wf_pi, kappa_wf_pi, 0.0);
  CATALOGUE_PROPERTY(double, fPhi_sub_pi, Phi_sub_pi, 0.0);
  CATALOGUE_PROPERTY(double, fkappa_sub_pi, kappa_sub_pi, 0.0);
  CATALOGUE_PROPERTY(double, flambda_BondStrength, Lambda_BondStrength, 0.0);
};

}  // namespace catalogue
