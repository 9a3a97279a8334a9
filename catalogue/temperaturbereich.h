// Temperature ranges of bonded anchors (ACI 318, TR029, TR029 seismic) and the range list with
// its choice rules.
// Units follow the unit system of the data record that holds the range, temperatures included:
//   ACI 318 imperial record: temperatures in °F, bond strengths in psi;
//   ACI 318 metric record:   temperatures in °C, bond strengths in N/mm²;
//   TR029 and TR029 seismic (European, metric only): °C, bond strengths in N/mm², displacements
//   as noted at the classes.
// A request must be in the unit of the record it is put to: an 80 °C design temperature is 176 °F
// for the imperial record (the sample's adhesives: ranges 130/110 °F and 176/122 °F there,
// 54.4/43.3 °C and 80/50 °C in the metric record). Asking the imperial record with the °C number
// would choose a range for a cooler service temperature and a higher bond strength.
// A range list refers to ranges that belong to the load that made them (load_generation.h); only
// the copies that Assign makes belong to the list. Nothing here throws.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "catalogue/db_object.h"
#include "catalogue/duebel_types.h"
#include "catalogue/extended_list.h"

namespace catalogue {

// The two temperatures of a request are distinct types so that a call cannot swap them:
// GetTemperaturbereich(TKurzzeitTemperatur(80), TLangzeitTemperatur(50)).
struct TKurzzeitTemperatur {
  constexpr explicit TKurzzeitTemperatur(double value) : Value(value) {}
  double Value;  // maximum short-term temperature, in the record's unit (°F imperial, °C metric)
};

struct TLangzeitTemperatur {
  constexpr explicit TLangzeitTemperatur(double value) : Value(value) {}
  double Value;  // maximum long-term temperature, in the record's unit (°F imperial, °C metric)
};

class TCustomTemperaturbereich : public TDBObject {
 public:
  void Assign(const TDBObject& source) override;

  std::int32_t Duebel_ID() const { return FDuebel_ID; }
  void SetDuebel_ID(std::int32_t value) { FDuebel_ID = value; }
  // Maximum short-term and long-term service temperatures of the range, in the unit of the record
  // that holds it (°F for an imperial ACI 318 record, °C otherwise).
  double KurzzeitTemperatur() const { return FKurzzeitTemperatur; }
  void SetKurzzeitTemperatur(double value) { FKurzzeitTemperatur = value; }
  double LangzeitTemperatur() const { return FLangzeitTemperatur; }
  void SetLangzeitTemperatur(double value) { FLangzeitTemperatur = value; }

 protected:
  std::int32_t FDuebel_ID = 0;
  double FKurzzeitTemperatur = 0.0;
  double FLangzeitTemperatur = 0.0;
};

class TTemperaturbereichACI318 : public TCustomTemperaturbereich {
 public:
  void Assign(const TDBObject& source) override;

  // Characteristic bond strength in cracked / uncracked concrete for the inspection (_ci, _pi)
  // and the concrete condition (dry, sat, wf, sub); 0 for a value outside the enumerations. In the
  // record's unit: psi for the imperial record, N/mm² for the metric one (so are the Tau_ fields).
  double GetTau_Rk_cr(TACI_Inspection inspection, TACI_ConcreteCondition concreteCondition) const;
  double GetTau_Rk_ucr(TACI_Inspection inspection, TACI_ConcreteCondition concreteCondition) const;

  bool AllowedOverhead() const { return FAllowedOverhead; }
  void SetAllowedOverhead(bool value) { FAllowedOverhead = value; }
  bool AllowedInWall() const { return FAllowedInWall; }
  void SetAllowedInWall(bool value) { FAllowedInWall = value; }
  bool ContinousInspectionRequiredForOverheadInstallation() const {
    return FContinousInspectionRequiredForOverheadInstallation;
  }
  void SetContinousInspectionRequiredForOverheadInstallation(bool value) {
    FContinousInspectionRequiredForOverheadInstallation = value;
  }
  bool ContinousInspectionRequiredForInWallInstallation() const {
    return FContinousInspectionRequiredForInWallInstallation;
  }
  void SetContinousInspectionRequiredForInWallInstallation(bool value) {
    FContinousInspectionRequiredForInWallInstallation = value;
  }

#define DOVETTA_TAU_PROPERTY(Name) \
  double Name() const {            \
    return F##Name;                \
  }                                \
  void Set##Name(double value) {   \
    F##Name = value;               \
  }
  DOVETTA_TAU_PROPERTY(Tau_Rk_cr_dry_ci)
  DOVETTA_TAU_PROPERTY(Tau_Rk_cr_dry_pi)
  DOVETTA_TAU_PROPERTY(Tau_Rk_cr_sat_ci)
  DOVETTA_TAU_PROPERTY(Tau_Rk_cr_sat_pi)
  DOVETTA_TAU_PROPERTY(Tau_Rk_cr_sub_ci)
  DOVETTA_TAU_PROPERTY(Tau_Rk_cr_sub_pi)
  DOVETTA_TAU_PROPERTY(Tau_Rk_cr_wf_ci)
  DOVETTA_TAU_PROPERTY(Tau_Rk_cr_wf_pi)
  DOVETTA_TAU_PROPERTY(Tau_Rk_ucr_dry_ci)
  DOVETTA_TAU_PROPERTY(Tau_Rk_ucr_dry_pi)
  DOVETTA_TAU_PROPERTY(Tau_Rk_ucr_sat_ci)
  DOVETTA_TAU_PROPERTY(Tau_Rk_ucr_sat_pi)
  DOVETTA_TAU_PROPERTY(Tau_Rk_ucr_sub_ci)
  DOVETTA_TAU_PROPERTY(Tau_Rk_ucr_sub_pi)
  DOVETTA_TAU_PROPERTY(Tau_Rk_ucr_wf_ci)
  DOVETTA_TAU_PROPERTY(Tau_Rk_ucr_wf_pi)
  // Factor for sustained tension load (dimensionless).
  DOVETTA_TAU_PROPERTY(Ksust)
#undef DOVETTA_TAU_PROPERTY

 protected:
  bool FAllowedOverhead = false;
  bool FAllowedInWall = false;
  bool FContinousInspectionRequiredForOverheadInstallation = false;
  bool FContinousInspectionRequiredForInWallInstallation = false;
  double FTau_Rk_cr_dry_ci = 0.0;
  double FTau_Rk_cr_dry_pi = 0.0;
  double FTau_Rk_cr_sat_ci = 0.0;
  double FTau_Rk_cr_sat_pi = 0.0;
  double FTau_Rk_cr_sub_ci = 0.0;
  double FTau_Rk_cr_sub_pi = 0.0;
  double FTau_Rk_cr_wf_ci = 0.0;
  double FTau_Rk_cr_wf_pi = 0.0;
  double FTau_Rk_ucr_dry_ci = 0.0;
  double FTau_Rk_ucr_dry_pi = 0.0;
  double FTau_Rk_ucr_sat_ci = 0.0;
  double FTau_Rk_ucr_sat_pi = 0.0;
  double FTau_Rk_ucr_sub_ci = 0.0;
  double FTau_Rk_ucr_sub_pi = 0.0;
  double FTau_Rk_ucr_wf_ci = 0.0;
  double FTau_Rk_ucr_wf_pi = 0.0;
  double FKsust = 0.0;
};

// Bond strengths τ_Rk in N/mm²; displacement factors (short term 0, long term ∞) as the approvals
// tabulate them: δ_N in mm per N/mm² of bond stress, δ_V in mm per kN of shear.
class TTemperaturbereichTR029 : public TCustomTemperaturbereich {
 public:
  void Assign(const TDBObject& source) override;

  double TauRk_Trocken() const { return FTauRk_Trocken; }
  void SetTauRk_Trocken(double value) { FTauRk_Trocken = value; }
  double TauRk_Wassergefuellt() const { return FTauRk_Wassergefuellt; }
  void SetTauRk_Wassergefuellt(double value) { FTauRk_Wassergefuellt = value; }
  double TauRk_UnterWasser() const { return FTauRk_UnterWasser; }
  void SetTauRk_UnterWasser(double value) { FTauRk_UnterWasser = value; }
  double Delta_N_0() const { return FDelta_N_0; }
  void SetDelta_N_0(double value) { FDelta_N_0 = value; }
  double Delta_N_Unendlich() const { return FDelta_N_Unendlich; }
  void SetDelta_N_Unendlich(double value) { FDelta_N_Unendlich = value; }
  double Delta_V_0() const { return FDelta_V_0; }
  void SetDelta_V_0(double value) { FDelta_V_0 = value; }
  double Delta_V_Unendlich() const { return FDelta_V_Unendlich; }
  void SetDelta_V_Unendlich(double value) { FDelta_V_Unendlich = value; }

 protected:
  double FTauRk_Trocken = 0.0;
  double FTauRk_Wassergefuellt = 0.0;
  double FTauRk_UnterWasser = 0.0;
  double FDelta_N_0 = 0.0;
  double FDelta_N_Unendlich = 0.0;
  double FDelta_V_0 = 0.0;
  double FDelta_V_Unendlich = 0.0;
};

// Seismic bond strengths τ_Rk,0,seis in N/mm²; displacements δ_seis at damage limitation (DLS) and
// ultimate limit state (ULS) in mm.
class TTemperaturbereichTR029Seismic : public TCustomTemperaturbereich {
 public:
  void Assign(const TDBObject& source) override;

  double TauRk0Seis_Trocken() const { return FTauRk0Seis_Trocken; }
  void SetTauRk0Seis_Trocken(double value) { FTauRk0Seis_Trocken = value; }
  double TauRk0Seis_Wassergefuellt() const { return FTauRk0Seis_Wassergefuellt; }
  void SetTauRk0Seis_Wassergefuellt(double value) { FTauRk0Seis_Wassergefuellt = value; }
  double DeltaNSeis_DLS() const { return FDeltaNSeis_DLS; }
  void SetDeltaNSeis_DLS(double value) { FDeltaNSeis_DLS = value; }
  double DeltaNSeis_ULS() const { return FDeltaNSeis_ULS; }
  void SetDeltaNSeis_ULS(double value) { FDeltaNSeis_ULS = value; }
  double DeltaVSeis_DLS() const { return FDeltaVSeis_DLS; }
  void SetDeltaVSeis_DLS(double value) { FDeltaVSeis_DLS = value; }
  double DeltaVSeis_ULS() const { return FDeltaVSeis_ULS; }
  void SetDeltaVSeis_ULS(double value) { FDeltaVSeis_ULS = value; }

 protected:
  double FTauRk0Seis_Trocken = 0.0;
  double FTauRk0Seis_Wassergefuellt = 0.0;
  double FDeltaNSeis_DLS = 0.0;
  double FDeltaNSeis_ULS = 0.0;
  double FDeltaVSeis_DLS = 0.0;
  double FDeltaVSeis_ULS = 0.0;
};

namespace temperaturbereich_detail {
// The choice rules on plain range pointers; see TCustomTemperaturbereichList.
const TCustomTemperaturbereich* ChooseByKurzzeit(const std::vector<const TCustomTemperaturbereich*>& ranges,
                                                 TKurzzeitTemperatur kurzzeit);
const TCustomTemperaturbereich* ChooseByKurzzeitAndLangzeit(
    const std::vector<const TCustomTemperaturbereich*>& ranges, TKurzzeitTemperatur kurzzeit,
    TLangzeitTemperatur langzeit);
}  // namespace temperaturbereich_detail

// A list of ranges of one class. Not copyable (it may own the copies Assign made).
template <class Bereich>
class TCustomTemperaturbereichList : public TExtendedList<Bereich> {
  static_assert(std::is_base_of_v<TCustomTemperaturbereich, Bereich>);

 public:
  TCustomTemperaturbereichList() = default;
  TCustomTemperaturbereichList(const TCustomTemperaturbereichList&) = delete;
  TCustomTemperaturbereichList& operator=(const TCustomTemperaturbereichList&) = delete;

  // Temperatures in the unit of the record that holds the list (see the top of this file).
  // The covering range with the lowest short-term maximum (plain comparisons; a maximum equal to
  // the request covers it; on equal maxima the first in list order); nullptr when none covers it
  // or the request is NaN.
  Bereich* GetTemperaturbereich(TKurzzeitTemperatur kurzzeit) const {
    return Cast(temperaturbereich_detail::ChooseByKurzzeit(Ranges(), kurzzeit));
  }
  // The range covering both temperatures (tolerant comparisons): a covering range replaces the
  // current choice when it is lower in the short-term maximum or, failing that, lower in the
  // long-term maximum. nullptr when none covers the request or a temperature is NaN.
  Bereich* GetTemperaturbereich(TKurzzeitTemperatur kurzzeit, TLangzeitTemperatur langzeit) const {
    return Cast(temperaturbereich_detail::ChooseByKurzzeitAndLangzeit(Ranges(), kurzzeit, langzeit));
  }

  // Empties the list and fills it with a copy of each range of source, in order. The copies
  // belong to this list and live as long as it (or until the next Assign).
  void Assign(const TCustomTemperaturbereichList& source) {
    if (&source == this) return;
    std::vector<std::unique_ptr<Bereich>> copies;
    for (const Bereich* bereich : source.Items()) {
      if (bereich == nullptr) continue;
      auto copy = std::make_unique<Bereich>();
      copy->Assign(*bereich);
      copies.push_back(std::move(copy));
    }
    this->Clear();
    FOwnedCopies = std::move(copies);
    for (const auto& copy : FOwnedCopies) this->Add(copy.get());
  }

 private:
  std::vector<const TCustomTemperaturbereich*> Ranges() const {
    return std::vector<const TCustomTemperaturbereich*>(this->Items().begin(), this->Items().end());
  }
  static Bereich* Cast(const TCustomTemperaturbereich* bereich) {
    return const_cast<Bereich*>(static_cast<const Bereich*>(bereich));
  }

  std::vector<std::unique_ptr<Bereich>> FOwnedCopies;
};

class TTemperaturbereichACI318List : public TCustomTemperaturbereichList<TTemperaturbereichACI318> {};
class TTemperaturbereichTR029List : public TCustomTemperaturbereichList<TTemperaturbereichTR029> {};
class TTemperaturbereichTR029SeismicList
    : public TCustomTemperaturbereichList<TTemperaturbereichTR029Seismic> {};

}  // namespace catalogue
