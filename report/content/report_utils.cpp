/*
 * Builds the rows of the report's tables and tells whether the units in use allow a report at all.
 * The input-value methods choose the heading and label ids for a quantity and pass its value to a
 * row helper that ends in Row, so the column order is fixed in one place. Number and unit suffix
 * are fetched separately from the global unit, so that unit must not change while rows are being
 * built. The section-force row bypasses Row and has three columns instead of five.
 */
#include "report/content/report_utils.h"

#include "core/app/model/anchor_types_to_str.h"
#include "core/app/model/anchor_utils.h"
#include "core/app/texts/language_resources.h"
#include "foundation/format_text.h"
#include "foundation/quantity_values.h"
#include "report/content/report_string_utils.h"

namespace report {
namespace {

using core::GetLanguageText;

// The five texts are told apart by position alone, so this order is a contract with whatever reads
// the row.
TReportRow Row(int aHeading, int aLabel, const std::string& aFormula, const std::string& aValue,
               const std::string& aUnit) {
  return {GetLanguageText(aHeading), GetLanguageText(aLabel), aFormula, aValue, aUnit};
}

// Formula and unit are passed as empty strings, not left out, so the row keeps its five columns.
TReportRow TextRow(int aHeading, int aLabel, const std::string& aValue) {
  return Row(aHeading, aLabel, "", aValue, "");
}

// The number is written without its suffix because the unit has a column of its own. aLength is
// not converted and must already be in the global length unit.
TReportRow LengthRow(int aHeading, int aLabel, const std::string& aFormula, double aLength) {
  return Row(aHeading, aLabel, aFormula, TReportUtils::LengthValueText(aLength),
             foundation::TLengthValue::GetUnitSuffix());
}

TReportRow TemperatureRow(int aLabel, double aTemperature) {
  return Row(20000241, aLabel, "",
             foundation::TTemperatureValue::AsString(aTemperature, false, true, false, 0),
             foundation::TTemperatureValue::GetUnitSuffix());
}

// Symbol and subscript are joined in the formula language: "V" and "uy" give "{V}_{uy}".
TReportRow ForceRow(int aLabel, const std::string& aSymbol, double aForce, const std::string& aSubscript) {
  return Row(20000043, aLabel, "{" + aSymbol + "}_{" + aSubscript + "}", TReportUtils::ForceValueText(aForce),
             foundation::TForceValue::GetUnitSuffix());
}

// Moments about all axes share one label, so the subscript is the only thing in the row that names
// the axis.
TReportRow MomentRow(double aMoment, const std::string& aSubscript) {
  return Row(20000043, 20000221, "{M}_{" + aSubscript + "}", TReportUtils::MomentValueText(aMoment),
             foundation::TMomentValue::GetUnitSuffix());
}

TReportRow SpacingRow(const std::string& aFormula, double aLength) {
  // The comparison is exact, so a spacing of 0.001 still gives a row. The result is a vector
  // without elements, not five blank texts; test it with empty() before indexing.
  if (aLength == 0.0) return {};
  return LengthRow(20000016, 20000004, aFormula, aLength);
}

// The flag alone decides: an existing edge at distance 0 still gives a row, unlike a zero spacing
// in SpacingRow, and aLength is ignored when there is no edge.
TReportRow EdgeRow(int aLabel, bool aEdgeExists, double aLength) {
  if (!aEdgeExists) return {};
  return LengthRow(20000216, aLabel, "", aLength);
}

// A length unit listed neither here nor in IsImperialLength makes IsUnitSystemConsistent false for
// every position, so a new unit has to be added to one of the two.
bool IsMetricLength(foundation::TLengthUnit aUnit) {
  return aUnit == foundation::lu_mm || aUnit == foundation::lu_cm || aUnit == foundation::lu_m;
}

bool IsImperialLength(foundation::TLengthUnit aUnit) {
  return aUnit == foundation::lu_in || aUnit == foundation::lu_ft;
}

const char* UnitSystemName(catalogue::TUnitSystem aUnitSystem) {
  return aUnitSystem == catalogue::TUnitSystem::usMetric ? "metric" : "imperial";
}

}  // namespace

bool IsUnitSystemConsistent(bool aIsACI318, catalogue::TUnitSystem aPositionUnitSystem,
                            std::optional<catalogue::TUnitSystem> aAnchorUnitSystem,
                            foundation::TLengthUnit aGlobalLengthUnit) {
  using catalogue::TUnitSystem;
  // A missing anchor counts as imperial here, so an ACI 318 position in metric units fails until a
  // metric anchor is selected. For other design methods the anchor is not looked at: metric units
  // with lengths in cm pass even without one.
  if (aPositionUnitSystem == TUnitSystem::usMetric)
    return IsMetricLength(aGlobalLengthUnit) &&
           (!aIsACI318 || aAnchorUnitSystem.value_or(TUnitSystem::usImperial) == TUnitSystem::usMetric);
  // Imperial positions pass for ACI 318 only; with another design method the result is false even
  // when lengths are shown in inches.
  return aIsACI318 && IsImperialLength(aGlobalLengthUnit);
}

std::string UnitSystemMismatchText(bool aIsACI318, catalogue::TUnitSystem aPositionUnitSystem,
                                   std::optional<catalogue::TUnitSystem> aAnchorUnitSystem,
                                   foundation::TLengthUnit aGlobalLengthUnit) {
  // Asks the same predicate that callers can ask, so the text is empty exactly when
  // IsUnitSystemConsistent is true.
  if (IsUnitSystemConsistent(aIsACI318, aPositionUnitSystem, aAnchorUnitSystem, aGlobalLengthUnit)) return "";
  // The suffix is that of the aGlobalLengthUnit argument, not of the unit currently set, so the
  // message describes the combination that was tested.
  return foundation::Format(
      "The report is not built: the position is in %s units, the anchor's data are %s and lengths are shown "
      "in %s",
      {UnitSystemName(aPositionUnitSystem),
       aAnchorUnitSystem ? UnitSystemName(*aAnchorUnitSystem) : "missing",
       foundation::TLengthValue::GetUnitSuffix(aGlobalLengthUnit)});
}

std::string TReportUtils::LengthValueText(double aValue) {
  // No unit, standard formatting: lengths in the tables are therefore never written as inch
  // fractions.
  return LengthText(false, true, aValue);
}
std::string TReportUtils::ForceValueText(double aValue) {
  return ForceText(false, aValue);
}
std::string TReportUtils::MomentValueText(double aValue) {
  return MomentText(false, aValue);
}

TReportRow TReportUtils::GetConcreteCompressiveStrengthACI(catalogue::TACI_ConcreteCompressiveStrength aClass,
                                                           catalogue::TUnitSystem aUnitSystem) {
  using foundation::TStressValue;
  // The strength is obtained in psi whichever unit system applies; only the presentation below
  // differs.
  const double psi = core::TAnchorUtils::GetCompressiveStrengthPsiValue(aClass);
  const std::string psiSuffix = TStressValue::GetUnitSuffix(foundation::su_psi);
  if (aUnitSystem == catalogue::TUnitSystem::usImperial)
    return Row(20000239, 20000044, "", foundation::Format("%g", {psi}), psiSuffix);
  // psi is the source unit and the global stress unit the target: 4000 psi with MPa as the global
  // unit is 27.579, shown as 27.6 in the brackets.
  const double inGlobalUnit =
      TStressValue::ConvertValue(psi, foundation::su_psi, TStressValue::GetGlobalUnit());
  // Both numbers carry their suffix inside the value text, so the unit column stays empty; filling
  // it would repeat a unit behind the bracket.
  return Row(
      20000239, 20000044, "",
      foundation::Format("%g %s (%.1f %s)", {psi, psiSuffix, inGlobalUnit, TStressValue::GetUnitSuffix()}),
      "");
}

TReportRow TReportUtils::GetConcreteCompressiveStrengthEU(catalogue::TMemberStrengthClassType aClass) {
  return TextRow(20000239, 20000044, core::TToStr::ConcreteStrengthClassEN(aClass));
}

TReportRow TReportUtils::GetConcreteCracked(bool aValue) {
  // Uses its own pair of texts for the two states, where the flag rows below go through YesNoText.
  return TextRow(20000239, 20000127, GetLanguageText(aValue ? 20000030 : 20000121));
}

// This row and those down to GetReinforcementEdge share one heading and differ by label id, so a
// wrong label would make two of them indistinguishable.
TReportRow TReportUtils::GetReinforcementTension(bool aValue) {
  return TextRow(20000240, 20000171, YesNoText(aValue));
}
TReportRow TReportUtils::GetReinforcementShear(bool aValue) {
  return TextRow(20000240, 20000170, YesNoText(aValue));
}
TReportRow TReportUtils::GetReinforcementShearStirrups(bool aValue) {
  return TextRow(20000240, 20000223, YesNoText(aValue));
}
TReportRow TReportUtils::GetReinforcementSplitting(bool aValue) {
  return TextRow(20000240, 20000621, YesNoText(aValue));
}
TReportRow TReportUtils::GetEvaluateConcreteBreakoutTension(bool aValue) {
  return TextRow(20000240, 20000624, YesNoText(aValue));
}
TReportRow TReportUtils::GetEvaluateConcreteBreakoutShear(bool aValue) {
  return TextRow(20000240, 20000625, YesNoText(aValue));
}
TReportRow TReportUtils::GetReinforcementArea(catalogue::TFlaechenbewehrungType aValue) {
  return TextRow(20000240, 20000616, core::TToStr::ConcreteReinforcement(aValue));
}
TReportRow TReportUtils::GetReinforcementEdge(catalogue::TRandbewehrungType aValue) {
  return TextRow(20000240, 20000617, core::TToStr::EdgeReinforcement(aValue));
}
TReportRow TReportUtils::GetMaxShortTermTemperature(double aTemperature) {
  return TemperatureRow(20000235, aTemperature);
}
TReportRow TReportUtils::GetMaxLongTermTemperature(double aTemperature) {
  return TemperatureRow(20000236, aTemperature);
}
TReportRow TReportUtils::GetAppliedTemperatureRange(double aShortTerm, double aLongTerm,
                                                    foundation::TTemperatureUnit aUnit) {
  // The inputs are in aUnit, not in the global unit, so they need ConvertedValueAsString where
  // TemperatureRow can use AsString. With aUnit Celsius and a Fahrenheit display, 80 and 50 have
  // to appear as 176 and 122 to agree with the suffix.
  const auto text = [aUnit](double aValue) {
    return foundation::TTemperatureValue::ConvertedValueAsString(aValue, aUnit, false, true, 0);
  };
  // Short-term comes first, then long-term; the single suffix in the unit column serves both
  // numbers.
  return Row(20000241, 20012520, "", text(aShortTerm) + " / " + text(aLongTerm),
             foundation::TTemperatureValue::GetUnitSuffix());
}
TReportRow TReportUtils::GetInspection(catalogue::TACI_Inspection aValue) {
  return TextRow(20000241, 20000147, InspectionText(aValue));
}
// A condition without a text gives a full row with a blank value, not an empty row, so it does not
// count as "does not apply".
TReportRow TReportUtils::GetInstallationCondition(catalogue::TACI_ConcreteCondition aValue) {
  return TextRow(20000241, 20000145, ConcreteConditionText(aValue));
}
TReportRow TReportUtils::GetInstallDirection(catalogue::TAnchorInstallDirection aValue) {
  return TextRow(20000241, 20000255, InstallDirectionText(aValue));
}

TReportRow TReportUtils::GetAnchorArrangement(core::TAnchorArrangement aValue) {
  return TextRow(20000049, 20000160, AnchorArrangementText(aValue));
}
// Heading and label are those of GetAnchorArrangement, so using both in one table would give two
// rows of the same name. The count is passed as a string, so the placeholder in the language text
// must be one for strings.
TReportRow TReportUtils::GetAnchorGroupOf(int aCount) {
  return TextRow(20000049, 20000160, foundation::Format(GetLanguageText(20012574), {std::to_string(aCount)}));
}
TReportRow TReportUtils::GetSlottedAnchors(const std::string& aAnchors) {
  return TextRow(20000049, 20012571, aAnchors);
}
// Rounded to whole degrees, so 22.4 is written as 22. The degree sign is fixed because the angle
// does not follow a display unit.
TReportRow TReportUtils::GetRotationAngle(double aDegrees) {
  return Row(20000049, 20000134, "", foundation::Format("%.0f", {aDegrees}), "\u00b0");
}
// Both eccentricities share heading and label, and the formula column names the axis. A zero
// eccentricity is still written, because LengthRow, unlike SpacingRow, drops nothing.
TReportRow TReportUtils::GetExzentrizitaet_y(double aLength) {
  return LengthRow(20000215, 20000214, "y", aLength);
}
TReportRow TReportUtils::GetExzentrizitaet_z(double aLength) {
  return LengthRow(20000215, 20000214, "z", aLength);
}
// The four spacing rows have the same heading and label; the formula, such as y with index 1, is
// what tells them apart.
TReportRow TReportUtils::GetAchsabstand_sy1(double aLength) {
  return SpacingRow("{y}_{1}", aLength);
}
TReportRow TReportUtils::GetAchsabstand_sy2(double aLength) {
  return SpacingRow("{y}_{2}", aLength);
}
TReportRow TReportUtils::GetAchsabstand_sz1(double aLength) {
  return SpacingRow("{z}_{1}", aLength);
}
TReportRow TReportUtils::GetAchsabstand_sz2(double aLength) {
  return SpacingRow("{z}_{2}", aLength);
}
// For edges the side is in the label and the formula stays empty, the reverse of the spacing rows.
TReportRow TReportUtils::GetEdgeDistance_Left(bool aEdgeExists, double aLength) {
  return EdgeRow(20000217, aEdgeExists, aLength);
}
TReportRow TReportUtils::GetEdgeDistance_Right(bool aEdgeExists, double aLength) {
  return EdgeRow(20000218, aEdgeExists, aLength);
}
TReportRow TReportUtils::GetEdgeDistance_Bottom(bool aEdgeExists, double aLength) {
  return EdgeRow(20000219, aEdgeExists, aLength);
}
TReportRow TReportUtils::GetEdgeDistance_Top(bool aEdgeExists, double aLength) {
  return EdgeRow(20000220, aEdgeExists, aLength);
}
// Stands under the same heading as the edge distances but has no existence flag, so it gives a row
// for any thickness.
TReportRow TReportUtils::GetConcreteThickness(double aLength) {
  return LengthRow(20000216, 20000038, "h", aLength);
}
TReportRow TReportUtils::GetAnchorplateShape(catalogue::TAnchorPlateShape aValue) {
  return TextRow(20000007, 20000864, core::TToStr::AnchorPlateShape(aValue));
}
// The formula column ties width to y, and GetAnchorplateLength ties length to z, so the caller
// must pass the plate side that runs along that axis.
TReportRow TReportUtils::GetAnchorplateWidth(double aLength) {
  return LengthRow(20000007, 20000156, "y", aLength);
}
TReportRow TReportUtils::GetAnchorplateLength(double aLength) {
  return LengthRow(20000007, 20000157, "z", aLength);
}
TReportRow TReportUtils::GetAnchorplateDiameter(double aLength) {
  return LengthRow(20000007, 20000865, "", aLength);
}
TReportRow TReportUtils::GetAnchorplateThickness(double aLength) {
  return LengthRow(20000007, 20000258, "", aLength);
}

TReportRow TReportUtils::GetNormalkraft_Nu(double aForce, const std::string& aSubscript) {
  return ForceRow(20000135, "N", aForce, aSubscript);
}
// The body equals that of GetQuerkraft_Vuz: the direction reaches the row only through aSubscript,
// so a wrong subscript mislabels the force without any error.
TReportRow TReportUtils::GetQuerkraft_Vuy(double aForce, const std::string& aSubscript) {
  return ForceRow(20000136, "V", aForce, aSubscript);
}
TReportRow TReportUtils::GetQuerkraft_Vuz(double aForce, const std::string& aSubscript) {
  return ForceRow(20000136, "V", aForce, aSubscript);
}
// As with the shear forces, the three moment methods do the same work, and the caller's subscript
// has to name the right axis.
TReportRow TReportUtils::GetBiegemoment_Mux(double aMoment, const std::string& aSubscript) {
  return MomentRow(aMoment, aSubscript);
}
TReportRow TReportUtils::GetBiegemoment_Muy(double aMoment, const std::string& aSubscript) {
  return MomentRow(aMoment, aSubscript);
}
TReportRow TReportUtils::GetBiegemoment_Muz(double aMoment, const std::string& aSubscript) {
  return MomentRow(aMoment, aSubscript);
}
TReportRow TReportUtils::GetSustainedTension(bool aValue) {
  return TextRow(20000623, 20000622, YesNoText(aValue));
}
TReportRow TReportUtils::GetBuiltUpGroutPads(bool aValue) {
  return TextRow(20000209, 20000230, YesNoText(aValue));
}
TReportRow TReportUtils::GetLoadFactor(catalogue::TAmerica_LoadFactors aValue) {
  return TextRow(20000167, 20000222, LoadFactorText(aValue));
}
TReportRow TReportUtils::GetSeismicCategoryCDEorF(bool aValue) {
  return TextRow(20000620, 20000245, YesNoText(aValue));
}

// The units are written into the texts because this row has no unit column. Both forces are plain
// doubles, so a call with shear and tension swapped compiles and silently exchanges the two
// columns.
TReportRow TReportUtils::GetSchnittkraefte(int aAnchorNumber, double aShearV, double aTensionN) {
  return {foundation::Format("%d", {aAnchorNumber}), ForceText(true, aTensionN), ForceText(true, aShearV)};
}

}  // namespace report
