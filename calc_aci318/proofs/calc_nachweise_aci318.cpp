/*
 * Sets the defaults of the ACI 318 proof bases and turns a proof's stored values into report rows.
 * A TACI318ReportLines empties the proof's list on construction; its row methods then all end in
 * Line, which appends, so rows stand in the order of the calls. Values with a unit go through the
 * proof's own ValueStr functions, so the proof's fields must be filled before its report is
 * written.
 */
#include "calc_aci318/proofs/calc_nachweise_aci318.h"

#include <cmath>
#include <numbers>

#include "foundation/format_text.h"

namespace calc_aci318 {

using catalogue::TAmerica_LoadFactors;
using core::TLineType;

TCustomNachweis_ACI318::TCustomNachweis_ACI318() {
  FUnitSystem = catalogue::TUnitSystem::usMetric;
  FLoadType = catalogue::TLoadType::ltNormal;
  FFailureKind = core::TFailureKind::fkNone;
}

TCustomNachweis_Tension_ACI318::TCustomNachweis_Tension_ACI318() {
  FNachweisType = core::TNachweisType::nwtTension;
}

TCustomNachweis_Shear_ACI318::TCustomNachweis_Shear_ACI318() {
  FNachweisType = core::TNachweisType::nwtShear;
}

// ---- Report conventions -----------------------------------------------------------------------------

TLineType EditionLineType(TReportEdition aEdition) {
  // A two-way choice, as in Clause: whatever is not re11 counts as edition 14, so a further
  // enumerator would need its own case in both.
  return aEdition == TReportEdition::re11 ? TLineType::ltACI318_11 : TLineType::ltACI318_14;
}

std::string LoadFactorClause(TAmerica_LoadFactors aLoadFactor, TReportEdition aEdition) {
  // Returns before the switch because edition 14 has one label for both load-factor sets; only
  // edition 11 tells them apart.
  if (aEdition == TReportEdition::re14) return "17.3.3";
  switch (aLoadFactor) {
    case TAmerica_LoadFactors::lfACI318_Section_9_2:
      return "D.4.3";
    case TAmerica_LoadFactors::lfACI318_Appendix_C:
      return "D.4.4";
    default:
      return "";
  }
}

std::string NumberText(double aValue) {
  return core::TCustomNachweis::ValueStr("%v", {aValue});
}

std::string FixedText(double aValue, int aDecimals) {
  // Only aDecimals == 1 selects one decimal; every other value gives two, so 0.9 with 2 becomes
  // "0.90".
  return foundation::Format(aDecimals == 1 ? "%.1f" : "%.2f", {aValue});
}

std::string DegreeText(double aRadians) {
  return core::TCustomNachweis::ValueStr("%v\\text{°}", {aRadians * 180.0 / std::numbers::pi});
}

std::string EtaText(double aEta) {
  // NaN compares unequal to everything, itself included, so it needs isnan beside the comparison
  // with HUGE_VAL. A finite eta is a percentage: 85 is passed on as 0.85.
  if (std::isnan(aEta) || aEta == HUGE_VAL) return "∞";
  return NumberText(aEta / 100.0);
}

TACI318ReportLines::TACI318ReportLines(core::TCustomNachweis& aNachweis, TReportEdition aEdition)
    : FNachweis(aNachweis), FEdition(aEdition) {
  // The qualified name switches off virtual dispatch. The edition classes create this writer
  // inside their own UpdateReport, so a virtual call here would re-enter that override and recurse
  // without end.
  FNachweis.core::TCustomNachweis::UpdateReport(core::TReportFormat::rfDefault);
}

std::string TACI318ReportLines::Clause(std::string_view aClause11, std::string_view aClause14) const {
  return std::string(FEdition == TReportEdition::re11 ? aClause11 : aClause14);
}

void TACI318ReportLines::Line(std::string_view aZeichen, std::string_view aFormel, std::string_view aErgebnis,
                              TLineType aZeilenTyp, std::string_view aZeilenZusatz) {
  // Appends to the result that the constructor's UpdateReport prepared. The views are turned into
  // strings here, so callers may pass temporaries.
  FNachweis.ReportResult()->AddLine(std::string(aZeichen), "=", std::string(aFormel), std::string(aErgebnis),
                                    aZeilenTyp, std::string(aZeilenZusatz));
}

void TACI318ReportLines::Utilisation(std::string_view aSymbol, std::string_view aFormula) {
  Line(aSymbol, aFormula, "", TLineType::ltAuslastung, "");
}

void TACI318ReportLines::DesignLoad(std::string_view aSymbol, double aForce) {
  Line(aSymbol, "", Force(aForce), TLineType::ltBemessungswert, "");
}

void TACI318ReportLines::Phi(double aPhi, TAmerica_LoadFactors aLoadFactor) {
  // The value goes into the formula column and the result column stays empty; DesignLoad and
  // DesignStrength do the reverse.
  Line("ϕ", NumberText(aPhi), "", EditionType(), LoadFactorClause(aLoadFactor, FEdition));
}

void TACI318ReportLines::EditionLine(std::string_view aSymbol, std::string_view aFormula,
                                     std::string_view aClause11, std::string_view aClause14) {
  Line(aSymbol, aFormula, "", EditionType(), Clause(aClause11, aClause14));
}

void TACI318ReportLines::DesignStrength(std::string_view aSymbol, std::string_view aClause11,
                                        std::string_view aClause14) {
  // Reads the capacity at the time of the call and computes nothing, so a capacity changed later
  // shows only after another UpdateReport.
  Line(aSymbol, "", Force(FNachweis.FCapacity), EditionType(), Clause(aClause11, aClause14));
}

void TACI318ReportLines::FinalResult(std::string_view aSymbol) {
  Line(aSymbol, "", EtaText(FNachweis.FEta), TLineType::ltFinalResult, "");
}

std::string TACI318ReportLines::Force(double aValue) const {
  return FNachweis.ValueStrForce("%v", aValue);
}

std::string TACI318ReportLines::Length(double aValue) const {
  return FNachweis.ValueStrLength("%v", aValue);
}

std::string TACI318ReportLines::Area(double aValue) const {
  return FNachweis.ValueStrArea("%v", aValue);
}

std::string TACI318ReportLines::Stress(double aValue) const {
  return FNachweis.ValueStrStress("%v", aValue);
}

std::string TACI318ReportLines::Moment(double aValue) const {
  return FNachweis.ValueStrMoment("%v", aValue);
}

void RegisterNachweiseACI318Base() {
  core::RegisterNachweisClass<TCustomNachweis_ACI318>();
  core::RegisterNachweisClass<TCustomNachweis_Tension_ACI318>();
  core::RegisterNachweisClass<TCustomNachweis_Shear_ACI318>();
}

namespace {
// The constant exists for its initialiser, which registers the bases during static initialisation;
// its value is not read.
[[maybe_unused]] const bool registered = [] {
  RegisterNachweiseACI318Base();
  return true;
}();
}  // namespace

}  // namespace calc_aci318
