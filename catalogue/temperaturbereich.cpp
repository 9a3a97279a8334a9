/*
 * Copies temperature ranges, picks the one that suits a requested temperature and looks up ACI 318
 * bond strengths. The list template in the header passes its ranges to the two choosers as
 * base-class pointers and casts the result back, so the choice rules exist once for all three
 * range classes. The choosers keep no state and return one of the pointers they were given, or
 * nullptr. The Assign methods build on each other: the base class takes the shared fields, then
 * the derived class adds its own.
 */
#include "catalogue/temperaturbereich.h"

#include <cmath>

#include "foundation/tolerance.h"

namespace catalogue {
namespace {

// asked is above the maximum and not tolerantly equal to it.
bool Greater(double a, double b) {
  // Without the tolerance, a rounding error, say from a unit conversion, could push a request
  // above a maximum it really equals.
  return a > b && !foundation::SameValue(a, b);
}

// The maximum covers the asked temperature: not greater, tolerantly; never for NaN.
bool Covers(double maximum, double asked) {
  // Comparisons with NaN are false, so without this test Greater would return false and NaN would
  // count as covered.
  if (std::isnan(maximum) || std::isnan(asked)) return false;
  return !Greater(asked, maximum);
}

}  // namespace

namespace temperaturbereich_detail {

const TCustomTemperaturbereich* ChooseByKurzzeit(const std::vector<const TCustomTemperaturbereich*>& ranges,
                                                 TKurzzeitTemperatur kurzzeit) {
  const TCustomTemperaturbereich* best = nullptr;
  for (const TCustomTemperaturbereich* bereich : ranges) {
    // Plain comparison; written so that a NaN on either side skips the range.
    if (bereich == nullptr || !(bereich->KurzzeitTemperatur() >= kurzzeit.Value)) continue;
    // Strictly lower, so the earlier range wins a tie. With maxima 54.4 and 80, a request of 50
    // passes both and gets 54.4, 60 gets 80, and 90 leaves best at nullptr.
    if (best == nullptr || bereich->KurzzeitTemperatur() < best->KurzzeitTemperatur()) best = bereich;
  }
  return best;
}

const TCustomTemperaturbereich* ChooseByKurzzeitAndLangzeit(
    const std::vector<const TCustomTemperaturbereich*>& ranges, TKurzzeitTemperatur kurzzeit,
    TLangzeitTemperatur langzeit) {
  const TCustomTemperaturbereich* best = nullptr;
  for (const TCustomTemperaturbereich* bereich : ranges) {
    if (bereich == nullptr || !Covers(bereich->KurzzeitTemperatur(), kurzzeit.Value) ||
        !Covers(bereich->LangzeitTemperatur(), langzeit.Value))
      continue;
    // A lower long-term maximum is enough to take over, even when the short-term one is higher, so
    // list order can matter. For a request of 40/40, the ranges 72/50 then 80/43 give 80/43; in
    // reverse order they give 72/50.
    if (best == nullptr)
      best = bereich;
    else if (Greater(best->KurzzeitTemperatur(), bereich->KurzzeitTemperatur()))
      best = bereich;
    else if (Greater(best->LangzeitTemperatur(), bereich->LangzeitTemperatur()))
      best = bereich;
  }
  return best;
}

}  // namespace temperaturbereich_detail

void TCustomTemperaturbereich::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  // The cast also succeeds for the derived classes, so ranges of different classes can still pass
  // on these three fields.
  if (const auto* bereich = dynamic_cast<const TCustomTemperaturbereich*>(&source)) {
    FDuebel_ID = bereich->FDuebel_ID;
    FKurzzeitTemperatur = bereich->FKurzzeitTemperatur;
    FLangzeitTemperatur = bereich->FLangzeitTemperatur;
  }
}

void TTemperaturbereichACI318::Assign(const TDBObject& source) {
  TCustomTemperaturbereich::Assign(source);
  const auto* b = dynamic_cast<const TTemperaturbereichACI318*>(&source);
  // A range of another class has already handed over its id and temperatures; the fields below
  // then keep their values.
  if (b == nullptr) return;
  FAllowedOverhead = b->FAllowedOverhead;
  FAllowedInWall = b->FAllowedInWall;
  FContinousInspectionRequiredForOverheadInstallation =
      b->FContinousInspectionRequiredForOverheadInstallation;
  FContinousInspectionRequiredForInWallInstallation = b->FContinousInspectionRequiredForInWallInstallation;
  FTau_Rk_cr_dry_ci = b->FTau_Rk_cr_dry_ci;
  FTau_Rk_cr_dry_pi = b->FTau_Rk_cr_dry_pi;
  FTau_Rk_cr_sat_ci = b->FTau_Rk_cr_sat_ci;
  FTau_Rk_cr_sat_pi = b->FTau_Rk_cr_sat_pi;
  FTau_Rk_cr_sub_ci = b->FTau_Rk_cr_sub_ci;
  FTau_Rk_cr_sub_pi = b->FTau_Rk_cr_sub_pi;
  FTau_Rk_cr_wf_ci = b->FTau_Rk_cr_wf_ci;
  FTau_Rk_cr_wf_pi = b->FTau_Rk_cr_wf_pi;
  FTau_Rk_ucr_dry_ci = b->FTau_Rk_ucr_dry_ci;
  FTau_Rk_ucr_dry_pi = b->FTau_Rk_ucr_dry_pi;
  FTau_Rk_ucr_sat_ci = b->FTau_Rk_ucr_sat_ci;
  FTau_Rk_ucr_sat_pi = b->FTau_Rk_ucr_sat_pi;
  FTau_Rk_ucr_sub_ci = b->FTau_Rk_ucr_sub_ci;
  FTau_Rk_ucr_sub_pi = b->FTau_Rk_ucr_sub_pi;
  FTau_Rk_ucr_wf_ci = b->FTau_Rk_ucr_wf_ci;
  FTau_Rk_ucr_wf_pi = b->FTau_Rk_ucr_wf_pi;
  FKsust = b->FKsust;
}

double TTemperaturbereichACI318::GetTau_Rk_cr(TACI_Inspection inspection,
                                              TACI_ConcreteCondition concreteCondition) const {
  const bool continuous = inspection == TACI_Inspection::inContinuous;
  // Other inspection values must leave here, or the choices below would treat them as periodic.
  if (!continuous && inspection != TACI_Inspection::inPeriodic) return 0.0;
  // Periodic inspection with ccWaterFilledHoles, for example, yields FTau_Rk_cr_wf_pi.
  switch (concreteCondition) {
    case TACI_ConcreteCondition::ccDry:
      return continuous ? FTau_Rk_cr_dry_ci : FTau_Rk_cr_dry_pi;
    case TACI_ConcreteCondition::ccWaterSaturated:
      return continuous ? FTau_Rk_cr_sat_ci : FTau_Rk_cr_sat_pi;
    case TACI_ConcreteCondition::ccWaterFilledHoles:
      return continuous ? FTau_Rk_cr_wf_ci : FTau_Rk_cr_wf_pi;
    case TACI_ConcreteCondition::ccSubmerged:
      return continuous ? FTau_Rk_cr_sub_ci : FTau_Rk_cr_sub_pi;
  }
  return 0.0;
}

// Same lookup as GetTau_Rk_cr, on the uncracked fields. A strength that was never set also reads
// 0.0, so the result alone does not tell it from an unknown argument.
double TTemperaturbereichACI318::GetTau_Rk_ucr(TACI_Inspection inspection,
                                               TACI_ConcreteCondition concreteCondition) const {
  const bool continuous = inspection == TACI_Inspection::inContinuous;
  if (!continuous && inspection != TACI_Inspection::inPeriodic) return 0.0;
  switch (concreteCondition) {
    case TACI_ConcreteCondition::ccDry:
      return continuous ? FTau_Rk_ucr_dry_ci : FTau_Rk_ucr_dry_pi;
    case TACI_ConcreteCondition::ccWaterSaturated:
      return continuous ? FTau_Rk_ucr_sat_ci : FTau_Rk_ucr_sat_pi;
    case TACI_ConcreteCondition::ccWaterFilledHoles:
      return continuous ? FTau_Rk_ucr_wf_ci : FTau_Rk_ucr_wf_pi;
    case TACI_ConcreteCondition::ccSubmerged:
      return continuous ? FTau_Rk_ucr_sub_ci : FTau_Rk_ucr_sub_pi;
  }
  return 0.0;
}

void TTemperaturbereichTR029::Assign(const TDBObject& source) {
  TCustomTemperaturbereich::Assign(source);
  const auto* b = dynamic_cast<const TTemperaturbereichTR029*>(&source);
  if (b == nullptr) return;
  FTauRk_Trocken = b->FTauRk_Trocken;
  FTauRk_Wassergefuellt = b->FTauRk_Wassergefuellt;
  FTauRk_UnterWasser = b->FTauRk_UnterWasser;
  FDelta_N_0 = b->FDelta_N_0;
  FDelta_N_Unendlich = b->FDelta_N_Unendlich;
  FDelta_V_0 = b->FDelta_V_0;
  FDelta_V_Unendlich = b->FDelta_V_Unendlich;
}

void TTemperaturbereichTR029Seismic::Assign(const TDBObject& source) {
  TCustomTemperaturbereich::Assign(source);
  // The seismic class derives straight from the base, so a TTemperaturbereichTR029 source fails
  // this cast and passes on only the base fields.
  const auto* b = dynamic_cast<const TTemperaturbereichTR029Seismic*>(&source);
  if (b == nullptr) return;
  FTauRk0Seis_Trocken = b->FTauRk0Seis_Trocken;
  FTauRk0Seis_Wassergefuellt = b->FTauRk0Seis_Wassergefuellt;
  FDeltaNSeis_DLS = b->FDeltaNSeis_DLS;
  FDeltaNSeis_ULS = b->FDeltaNSeis_ULS;
  FDeltaVSeis_DLS = b->FDeltaVSeis_DLS;
  FDeltaVSeis_ULS = b->FDeltaVSeis_ULS;
}

}  // namespace catalogue
