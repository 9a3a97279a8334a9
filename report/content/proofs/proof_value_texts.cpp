/*
 * Turns the numbers of a proof into the strings its tables and formulas show. A quantity passes
 * from a TProofQuantities method through Unit, which names the unit it arrives in, to Converted,
 * which hands it to the unit helper. Plain factors go through ProofFormat with a fixed number of
 * decimals instead. The column suffixes come from the quantity classes of the foundation and not
 * from the proof, so a heading and its cells belong together when both are built under the same
 * display settings.
 */
#include "report/content/proofs/proof_value_texts.h"

#include <cmath>
#include <numbers>

#include "core/app/language_resources.h"
#include "foundation/format_settings.h"
#include "foundation/quantity_values.h"
#include "foundation/unit_helper.h"

namespace report {
namespace {

using foundation::TFormatUnit;

// The governing-anchor labels of the language library.
constexpr int cGoverningAnchor = 20000568;
constexpr int cGoverningAnchors = 20000567;

std::string Converted(double aValue, TFormatUnit aFromUnit, bool aWithUnit, bool aShortest) {
  return foundation::TUnitHelper::ConvertedValueAsString(aValue, aFromUnit, aWithUnit, aShortest, 0);
}

// Chooses the unit the value is stored in, not the one it is shown in. Every unit system other
// than usImperial is read as metric.
TFormatUnit Unit(catalogue::TUnitSystem aUnitSystem, TFormatUnit aMetric, TFormatUnit aImperial) {
  return aUnitSystem == catalogue::TUnitSystem::usImperial ? aImperial : aMetric;
}

}  // namespace

std::string TProofQuantities::Force(double aValue, bool aWithUnit) const {
  return Converted(aValue, Unit(FUnitSystem, TFormatUnit::ffu_kN, TFormatUnit::ffu_lbf), aWithUnit, false);
}

std::string TProofQuantities::Length(double aValue) const {
  return Converted(aValue, Unit(FUnitSystem, TFormatUnit::flu_mm, TFormatUnit::flu_in), false, false);
}

std::string TProofQuantities::Area(double aValue) const {
  return Converted(aValue, Unit(FUnitSystem, TFormatUnit::fsu_mm2, TFormatUnit::fsu_in2), false, false);
}

std::string TProofQuantities::Stress(double aValue, bool aShortest) const {
  return Converted(aValue, Unit(FUnitSystem, TFormatUnit::fsu_N_mm2, TFormatUnit::fsu_psi), false, aShortest);
}

std::string TProofQuantities::Moment(double aValue) const {
  return Converted(aValue, Unit(FUnitSystem, TFormatUnit::fmu_kNm, TFormatUnit::fmu_lbf_in), false, false);
}

std::string ForceSuffix() {
  return foundation::TForceValue::GetUnitSuffix();
}
std::string LengthSuffix() {
  return foundation::TLengthValue::GetUnitSuffix();
}
std::string AreaSuffix() {
  return foundation::TSurfaceValue::GetUnitSuffix();
}
std::string StressSuffix() {
  return foundation::TStressValue::GetUnitSuffix();
}
std::string MomentSuffix() {
  return foundation::TMomentValue::GetUnitSuffix();
}

std::string ProofFormat(std::string_view aFormat, std::initializer_list<foundation::TFormatArg> aArgs) {
  return foundation::Format(aFormat, aArgs);
}

std::string FactorText(double aValue) {
  return ProofFormat("%.2f", {aValue});
}
std::string PsiText(double aValue) {
  return ProofFormat("%.3f", {aValue});
}
std::string WholeFactorText(double aValue) {
  return ProofFormat("%.0f", {aValue});
}

// Two decimals as for a factor: π/4 comes in and 45 degrees goes out, written as "45.00" with the
// user's separator.
std::string DegreesText(double aRadians) {
  return FactorText(aRadians * 180.0 / std::numbers::pi);
}

// The test comes before the formatting, so that a non-finite value never reaches "%.2f".
std::string UtilisationText(double aEta) {
  if (std::isinf(aEta) || std::isnan(aEta)) return "\u221E";
  return FactorText(aEta);
}

std::string GoverningAnchorSuffix(const std::string& aMassgebendeDuebel) {
  if (aMassgebendeDuebel.empty()) return "";
  // The numbers are joined by ", ": a comma means more than one anchor, whatever the numbers' lengths.
  const bool several = aMassgebendeDuebel.find(',') != std::string::npos;
  return ProofFormat(" (%s: %s)", {core::GetLanguageText(several ? cGoverningAnchors : cGoverningAnchor),
                                   aMassgebendeDuebel});
}

std::string BondStressSymbol(bool aIsCracked) {
  return aIsCracked ? "\u03C4_{k,cr}" : "\u03C4_{k,uncr}";
}

// The separator is a character code and not a string, so it is appended as UTF-8; a separator
// outside ASCII then takes several bytes.
std::string DecimalText(std::string_view aWhole, std::string_view aFraction) {
  std::string text(aWhole);
  foundation::AppendUtf8(text, foundation::FormatSettings().DecimalSeparator);
  text += aFraction;
  return text;
}

// The bound is absolute: 1.0000001 is off by 1E-7 and does not count as one. NaN gives false,
// because its comparison fails.
bool IsOne(double aValue) {
  return std::fabs(aValue - 1.0) <= 1e-12;
}

}  // namespace report
