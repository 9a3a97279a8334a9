/*
 * Copies, switches and reads the two data records of an ACI 318 anchor, one imperial and one
 * metric. The base class keeps a raw pointer to each and a third, fCurrentData, which
 * SetUnitSystem points at one of them; RequireCurrent and the subclass accessors read through it.
 * Records therefore have to be in place before the unit system is set. The mechanical and adhesive
 * classes create records of their own kind, hand them to AdoptAnchorData and narrow the pointers
 * back by dynamic_cast.
 */
#include "catalogue/duebel_aci318.h"

#include "catalogue/catalogue_error.h"
#include "catalogue/temperaturbereich.h"
#include "foundation/expression_parser.h"

namespace catalogue {

// Frees only the records held in fOwnedImperial and fOwnedMetric; records passed to SetImperial or
// SetMetric and the partner anchors are left alone.
TCustomDuebel_ACI318::~TCustomDuebel_ACI318() = default;

void TCustomDuebel_ACI318::Assign(const TDBObject& aSource) {
  TCustomDuebelAmerica::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomDuebel_ACI318*>(&aSource);
  // A source of another class contributes only what the base Assign took over.
  if (source == nullptr || source == this) return;
  const auto assignRecord = [](TCustomAnchorData_ACI318* target, const TCustomAnchorData_ACI318* from,
                               const char* which) {
    // A record missing in the source leaves the target's record as it was instead of clearing it.
    if (from == nullptr) return;
    if (target == nullptr)
      throw ECatalogueError(std::string("ACI 318 anchor has no ") + which + " data record to assign to");
    // Copies values into the target's own record, so the two anchors never share one through
    // Assign.
    target->Assign(*from);
  };
  assignRecord(fImperialData, source->fImperialData, "imperial");
  assignRecord(fMetricData, source->fMetricData, "metric");
  // Goes through the setter because copying fCurrentData would leave this anchor reading the
  // source's record.
  SetUnitSystem(source->UnitSystem());
  // Partners are copied as pointers: both anchors then refer to the same partner objects.
  FPartnerDuebel = source->FPartnerDuebel;
  FPartnerDuebelVerankerungstiefe = source->FPartnerDuebelVerankerungstiefe;
}

void TCustomDuebel_ACI318::SetUnitSystem(TUnitSystem aValue) {
  TCustomDuebelAmerica::SetUnitSystem(aValue);
  // Any value other than usImperial selects the metric record. If the selected record is absent,
  // Current becomes null and RequireCurrent raises.
  fCurrentData = aValue == TUnitSystem::usImperial ? fImperialData : fMetricData;
}

void TCustomDuebel_ACI318::SetImperial(TCustomAnchorData_ACI318* aValue) {
  // Takes no ownership and leaves fCurrentData alone; call SetUnitSystem afterwards to make the
  // new record current.
  fImperialData = aValue;
}

void TCustomDuebel_ACI318::SetMetric(TCustomAnchorData_ACI318* aValue) {
  fMetricData = aValue;
}

void TCustomDuebel_ACI318::CreateAnchorData() {
  // The base class has no record kind of its own to build; the subclasses override this with real
  // records.
  fImperialData = nullptr;
  fMetricData = nullptr;
}

void TCustomDuebel_ACI318::AdoptAnchorData(std::unique_ptr<TCustomAnchorData_ACI318> aImperial,
                                           std::unique_ptr<TCustomAnchorData_ACI318> aMetric) {
  fImperialData = aImperial.get();
  fMetricData = aMetric.get();
  // Current is redirected only if it was already set. Before that it stays null, so new records
  // alone do not pick a unit system.
  if (fCurrentData != nullptr)
    fCurrentData = fUnitSystem == TUnitSystem::usImperial ? fImperialData : fMetricData;
  // The previous records may still be Current of nothing else: release them only now.
  fOwnedImperial = std::move(aImperial);
  fOwnedMetric = std::move(aMetric);
}

const TCustomAnchorData_ACI318& TCustomDuebel_ACI318::RequireCurrent() const {
  if (fCurrentData == nullptr)
    throw ECatalogueError("ACI 318 anchor " + FBezeichnung + " has no current data record");
  return *fCurrentData;
}

bool TCustomDuebel_ACI318::IsThreadedRod() const {
  // IsRebar is virtual, so the adhesive class's material test decides here; a mechanical anchor
  // already fails the first condition.
  return IsAdhesiveAnchor() && !IsRebar();
}

void TCustomDuebel_ACI318::SetupParser(foundation::TExpressionParser& aParser) {
  foundation::TFormatSettings settings = aParser.FormatSettings();
  // The comma is taken by decimals, so arguments need the semicolon: "1,5;2" is the two values 1.5
  // and 2.
  settings.DecimalSeparator = U',';
  settings.ThousandSeparator = U'.';
  aParser.SetFormatSettings(settings);
  aParser.SetArgSeparator(';');
}

// --- mechanical -----------------------------------------------------------------------------

void TDuebel_ACI318_Mechanical::Assign(const TDBObject& aSource) {
  TCustomDuebel_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TDuebel_ACI318_Mechanical*>(&aSource);
  if (source == nullptr) return;
  // Properties are copied one by one; a property added to the class needs a line here too.
  fPullOutUsesConcreteFactor = source->fPullOutUsesConcreteFactor;
  fAllowedOverhead = source->fAllowedOverhead;
  fAllowedInWall = source->fAllowedInWall;
  fInstallationType = source->fInstallationType;
  fn_cr = source->fn_cr;
  fn_uncr = source->fn_uncr;
}

void TDuebel_ACI318_Mechanical::CreateAnchorData() {
  // Two separate objects, because each unit system keeps its own values.
  AdoptAnchorData(std::make_unique<TAnchorData_ACI318_Mechanical>(),
                  std::make_unique<TAnchorData_ACI318_Mechanical>());
}

TAnchorData_ACI318_Mechanical* TDuebel_ACI318_Mechanical::Current() const {
  // Hides the base accessor rather than overriding it: a call through a TCustomDuebel_ACI318
  // pointer still returns the general record type.
  return dynamic_cast<TAnchorData_ACI318_Mechanical*>(fCurrentData);
}
TAnchorData_ACI318_Mechanical* TDuebel_ACI318_Mechanical::Imperial() const {
  return dynamic_cast<TAnchorData_ACI318_Mechanical*>(fImperialData);
}
TAnchorData_ACI318_Mechanical* TDuebel_ACI318_Mechanical::Metric() const {
  return dynamic_cast<TAnchorData_ACI318_Mechanical*>(fMetricData);
}

// --- adhesive -------------------------------------------------------------------------------

void TDuebel_ACI318_Adhesive::Assign(const TDBObject& aSource) {
  TCustomDuebel_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TDuebel_ACI318_Adhesive*>(&aSource);
  if (source == nullptr) return;
  // As in the mechanical class, a new property has to be added to this list by hand.
  falpha_N_seis = source->falpha_N_seis;
  falpha_V_seis = source->falpha_V_seis;
  fn_cr = source->fn_cr;
  fn_uncr = source->fn_uncr;
  fPhi_dry_ci = source->fPhi_dry_ci;
  fkappa_dry_ci = source->fkappa_dry_ci;
  fPhi_sat_ci = source->fPhi_sat_ci;
  fkappa_sat_ci = source->fkappa_sat_ci;
  fPhi_wf_ci = source->fPhi_wf_ci;
  fkappa_wf_ci = source->fkappa_wf_ci;
  fPhi_sub_ci = source->fPhi_sub_ci;
  fkappa_sub_ci = source->fkappa_sub_ci;
  fPhi_dry_pi = source->fPhi_dry_pi;
  fkappa_dry_pi = source->fkappa_dry_pi;
  fPhi_sat_pi = source->fPhi_sat_pi;
  fkappa_sat_pi = source->fkappa_sat_pi;
  fPhi_wf_pi = source->fPhi_wf_pi;
  fkappa_wf_pi = source->fkappa_wf_pi;
  fPhi_sub_pi = source->fPhi_sub_pi;
  fkappa_sub_pi = source->fkappa_sub_pi;
  flambda_BondStrength = source->flambda_BondStrength;
}

void TDuebel_ACI318_Adhesive::CreateAnchorData() {
  AdoptAnchorData(std::make_unique<TAnchorData_ACI318_Adhesive>(),
                  std::make_unique<TAnchorData_ACI318_Adhesive>());
}

TAnchorData_ACI318_Adhesive* TDuebel_ACI318_Adhesive::Current() const {
  return dynamic_cast<TAnchorData_ACI318_Adhesive*>(fCurrentData);
}
TAnchorData_ACI318_Adhesive* TDuebel_ACI318_Adhesive::Imperial() const {
  return dynamic_cast<TAnchorData_ACI318_Adhesive*>(fImperialData);
}
TAnchorData_ACI318_Adhesive* TDuebel_ACI318_Adhesive::Metric() const {
  return dynamic_cast<TAnchorData_ACI318_Adhesive*>(fMetricData);
}

bool TDuebel_ACI318_Adhesive::IsRebar() const {
  return FMaterial == TMaterialType::matBSt || FMaterial == TMaterialType::matCarbonSteel_ASTM_A_615 ||
         FMaterial == TMaterialType::matCAN_CSA_G30_18;
}

TTemperaturbereichACI318* TDuebel_ACI318_Adhesive::GetTemperaturbereich(double aKurzzeit) const {
  const TAnchorData_ACI318_Adhesive* current = Current();
  // Without a current record the temperature has no unit to be read in, so no range is returned.
  if (current == nullptr) return nullptr;
  return current->Temperaturbereiche().GetTemperaturbereich(TKurzzeitTemperatur(aKurzzeit));
}

double TDuebel_ACI318_Adhesive::GetConditionPhi(TACI_Inspection aInspection,
                                                TACI_ConcreteCondition aConcreteCondition) const {
  const bool continuous = aInspection == TACI_Inspection::inContinuous;
  // Must come before the switch, where "not continuous" is read as periodic; any other inspection
  // value would otherwise get the _pi factors.
  if (!continuous && aInspection != TACI_Inspection::inPeriodic) return 0.0;
  switch (aConcreteCondition) {
    case TACI_ConcreteCondition::ccDry:
      return continuous ? fPhi_dry_ci : fPhi_dry_pi;
    case TACI_ConcreteCondition::ccWaterSaturated:
      return continuous ? fPhi_sat_ci : fPhi_sat_pi;
    case TACI_ConcreteCondition::ccWaterFilledHoles:
      return continuous ? fPhi_wf_ci : fPhi_wf_pi;
    case TACI_ConcreteCondition::ccSubmerged:
      return continuous ? fPhi_sub_ci : fPhi_sub_pi;
  }
  // Reached only by a condition outside the four cases.
  return 0.0;
}

double TDuebel_ACI318_Adhesive::GetConditionKappa(TACI_Inspection aInspection,
                                                  TACI_ConcreteCondition aConcreteCondition) const {
  const bool continuous = aInspection == TACI_Inspection::inContinuous;
  // Same selection as in GetConditionPhi; keep both in step, since a φ and its κ belong to one
  // combination. Water-saturated with periodic inspection, for example, reads fPhi_sat_pi there
  // and fkappa_sat_pi here.
  if (!continuous && aInspection != TACI_Inspection::inPeriodic) return 0.0;
  switch (aConcreteCondition) {
    case TACI_ConcreteCondition::ccDry:
      return continuous ? fkappa_dry_ci : fkappa_dry_pi;
    case TACI_ConcreteCondition::ccWaterSaturated:
      return continuous ? fkappa_sat_ci : fkappa_sat_pi;
    case TACI_ConcreteCondition::ccWaterFilledHoles:
      return continuous ? fkappa_wf_ci : fkappa_wf_pi;
    case TACI_ConcreteCondition::ccSubmerged:
      return continuous ? fkappa_sub_ci : fkappa_sub_pi;
  }
  return 0.0;
}

}  // namespace catalogue
