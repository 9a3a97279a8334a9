/*
 * Turns single report values into the text shown for them. Numbers pass through the inch and
 * decimal helpers or the quantity classes, while flags and enumeration values are mapped to an id
 * that GetLanguageText looks up. A value without a text mostly gives an empty string, not an
 * error, so callers can place the result unchecked. The state kept between calls is the installed
 * date formatter, which has to be set before ShortDateText runs if dates are to follow a locale.
 */
#include "report/content/report_string_utils.h"

#include <array>
#include <chrono>
#include <cmath>

#include "catalogue/anchor_data_aci318.h"
#include "catalogue/duebel.h"
#include "catalogue/duebel_aci318.h"
#include "core/app/model/anchor_types_to_str.h"
#include "core/app/texts/language_resources.h"
#include "foundation/format_text.h"
#include "foundation/quantity_values.h"

namespace report {
namespace {

using core::GetLanguageText;

// Whole inches beyond this are not written as fractions: the truncation to an integer must stay exact.
constexpr double cLargestFractionValue = 1.0e12;

// Any negative aDecimals asks for the "%g" form; zero is a real count and gives a number without
// decimals.
std::string DecimalText(int aDecimals, double aValue) {
  if (aDecimals < 0) return foundation::Format("%g", {aValue});
  return foundation::Format("%.*f", {aDecimals, aValue});
}

// The sixteenth that aFraction (0 <= aFraction < 1) is after truncation to ten-thousandths, or nullptr.
const char* SixteenthText(double aFraction) {
  static constexpr std::array<const char*, 15> cSixteenths = {"1/16",  "1/8",  "3/16",  "1/4",  "5/16",
                                                              "3/8",   "7/16", "1/2",   "9/16", "5/8",
                                                              "11/16", "3/4",  "13/16", "7/8",  "15/16"};
  // On this scale one sixteenth is exactly 625, so the test can be done on integers: 0.1875
  // becomes 1875, 1875 / 625 is 3, and index 2 holds "3/16". Truncation accepts a value slightly
  // above a sixteenth (0.18755 also gives 1875) but not one slightly below (0.18749 gives 1874).
  const auto tenThousandths = static_cast<long long>(std::trunc(aFraction * 10000.0));
  // Refusing zero keeps the index below from becoming -1. The largest multiple that passes is
  // 9375, which gives index 14, the last entry.
  if (tenThousandths <= 0 || tenThousandths % 625 != 0) return nullptr;
  return cSixteenths[static_cast<std::size_t>(tenThousandths / 625 - 1)];
}

std::string FractionOrDecimalText(int aDecimals, double aValue) {
  // Written as a negated range so that NaN, for which both comparisons are false, also leaves
  // here. Negative values stay decimal too: -0.5 is never written as a fraction.
  if (!(aValue >= 0.0 && aValue < cLargestFractionValue)) return DecimalText(aDecimals, aValue);
  const double whole = std::trunc(aValue);
  const char* sixteenth = SixteenthText(aValue - whole);
  if (sixteenth == nullptr) return DecimalText(aDecimals, aValue);
  // 3.25 gives "3 " and then "1/4"; 0.375 gives just "3/8", because a leading "0 " is suppressed
  // below one inch.
  const std::string wholeText =
      aValue < 1.0 ? "" : foundation::Format("%d", {static_cast<long long>(whole)}) + " ";
  return wholeText + sixteenth;
}

// The function-local static is built on the first call, so it does not depend on the
// initialisation order of other files. It starts empty, which ShortDateText tests for.
TShortDateFormatter& ShortDateFormatter() {
  static TShortDateFormatter formatter;
  return formatter;
}

}  // namespace

void SetShortDateFormatter(TShortDateFormatter aFormatter) {
  ShortDateFormatter() = std::move(aFormatter);
}

TShortDateFormatter LanguageShortDateFormatter(std::string_view aLanguageLibrary) {
  // Cuts at the last dot, so the argument needs its extension and no directory:
  // "Language.es_ES.so" leaves "Language.es_ES", but a bare "Language.es_ES" would leave
  // "Language" and match no locale.
  const std::string_view locale = aLanguageLibrary.substr(0, aLanguageLibrary.rfind('.'));
  // The locales of the language libraries the program has: month first in the United States, day first
  // in Spain, neither with leading zeros.
  if (locale == "Language.en_US")
    return [](int aYear, int aMonth, int aDay) {
      return foundation::Format("%d/%d/%.4d", {aMonth, aDay, aYear});
    };
  if (locale == "Language.es_ES")
    return [](int aYear, int aMonth, int aDay) {
      return foundation::Format("%d/%d/%.4d", {aDay, aMonth, aYear});
    };
  return {};
}

std::string ShortDateText(double aDateTime) {
  using namespace std::chrono;
  // The bound keeps the day count inside int and the year inside what std::chrono::year can hold;
  // 3.0e6 days are roughly 8200 years to either side of 1899.
  if (!std::isfinite(aDateTime) || std::fabs(aDateTime) > 3.0e6) return "";
  // The fraction is the time of day and is dropped: 2.75 becomes 2, which is 1900-01-01. floor
  // moves negative values to the earlier day, so -0.25 becomes -1, where a plain cast would give
  // 0.
  const auto days = static_cast<int>(std::floor(aDateTime));
  const year_month_day date{sys_days{1899y / December / 30} + std::chrono::days{days}};
  const int year = static_cast<int>(date.year());
  const auto month = static_cast<int>(static_cast<unsigned>(date.month()));
  const auto day = static_cast<int>(static_cast<unsigned>(date.day()));
  // The condition asks whether a formatter is installed; calling an empty std::function would
  // throw std::bad_function_call.
  if (const TShortDateFormatter& formatter = ShortDateFormatter()) return formatter(year, month, day);
  return foundation::Format("%.4d-%.2d-%.2d", {year, month, day});
}

std::string InchFractionText(bool aWithInchSign, int aDecimals, double aValue) {
  std::string text = FractionOrDecimalText(aDecimals, aValue);
  // The sign also follows a value that fell back to decimals, so 3.3 is written with it just as 3
  // 1/4 is.
  if (aWithInchSign) text += cInchSign;
  return text;
}

std::string LengthText(bool aWithUnit, bool aStandardFormatting, double aValue) {
  // Nothing is converted on this path: aValue is written as inches whatever the global length unit
  // is, so the caller must pass inches.
  if (!aStandardFormatting) return InchFractionText(aWithUnit, -1, aValue);
  return foundation::TLengthValue::AsString(aValue, aWithUnit, false, false, 0);
}

std::string ForceText(bool aWithUnit, double aValue) {
  return foundation::TForceValue::AsString(aValue, aWithUnit, false, false, 0);
}

std::string MomentText(bool aWithUnit, double aValue) {
  return foundation::TMomentValue::AsString(aValue, aWithUnit, false, false, 0);
}

std::string YesNoText(bool aValue) {
  return GetLanguageText(aValue ? 20000088 : 20000093);
}

// A null anchor gives an empty text. The adhesive test comes first and therefore decides if both
// tests should hold.
std::string AnchorTypeText(const catalogue::TCustomDuebel* aAnchor) {
  if (aAnchor == nullptr) return "";
  if (aAnchor->IsAdhesiveAnchor()) return GetLanguageText(20000132);
  if (aAnchor->IsMechanicalAnchor()) return GetLanguageText(20000131);
  return "";
}

std::string InspectionText(catalogue::TACI_Inspection aValue) {
  // Without a default label, a compiler with switch warnings can point out a new enumerator. The
  // return after the switch covers a number outside the enumeration.
  switch (aValue) {
    case catalogue::TACI_Inspection::inContinuous:
      return GetLanguageText(20000148);
    case catalogue::TACI_Inspection::inPeriodic:
      return GetLanguageText(20000149);
  }
  return "";
}

std::string InstallDirectionText(catalogue::TAnchorInstallDirection aValue) {
  switch (aValue) {
    case catalogue::TAnchorInstallDirection::aid_Down:
      return GetLanguageText(20000261);
    case catalogue::TAnchorInstallDirection::aid_Horizontal:
      return GetLanguageText(20000262);
    case catalogue::TAnchorInstallDirection::aid_Overhead:
      return GetLanguageText(20000256);
  }
  return "";
}

std::string ConcreteConditionText(catalogue::TACI_ConcreteCondition aValue) {
  switch (aValue) {
    case catalogue::TACI_ConcreteCondition::ccDry:
      return GetLanguageText(20000150);
    case catalogue::TACI_ConcreteCondition::ccWaterSaturated:
      return GetLanguageText(20000151);
    case catalogue::TACI_ConcreteCondition::ccWaterFilledHoles:
      return GetLanguageText(20000152);
    case catalogue::TACI_ConcreteCondition::ccSubmerged:
      return GetLanguageText(20000153);
  }
  return "";
}

std::string LoadFactorText(catalogue::TAmerica_LoadFactors aValue) {
  switch (aValue) {
    case catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2:
      return GetLanguageText(20000139);
    case catalogue::TAmerica_LoadFactors::lfACI318_Appendix_C:
      return GetLanguageText(20000140);
    case catalogue::TAmerica_LoadFactors::lfACI318_Section_5_3:
      return GetLanguageText(20000857);
    // Other load factors get an empty text; GetLoadFactor still returns a full row for them, with
    // a blank value.
    default:
      return "";
  }
}

std::string ReportDateText(core::TDateType aDateType, double aSelected, double aToday) {
  switch (aDateType) {
    case core::TDateType::dtCurrent:
      return ShortDateText(aToday);
    case core::TDateType::dtSelected:
      return ShortDateText(aSelected);
    default:
      return "";
  }
}

std::string AnchorArrangementText(core::TAnchorArrangement aValue) {
  // The cast to unsigned turns a negative value into a very large one, so a single comparison
  // rejects both ends. An enumerator added after da8_0 would come out empty until this bound is
  // moved.
  if (static_cast<unsigned>(aValue) > static_cast<unsigned>(core::TAnchorArrangement::da8_0)) return "";
  return core::TToStr::AnchorArrangement(aValue);
}

std::string KeyValueText(const std::string& aKey, const std::string& aValue) {
  return foundation::Format("%s %s", {aKey, aValue});
}

std::string TensionHeaderText(const std::string& aText) {
  return KeyValueText(GetLanguageText(20000135), aText);
}

std::string ShearHeaderText(const std::string& aText) {
  return KeyValueText(GetLanguageText(20000136), aText);
}

std::string DrillBitDiameterText(const catalogue::TCustomDuebel_ACI318& aAnchor) {
  std::string text = "-";
  const auto* imperial = aAnchor.Imperial();
  const auto* metric = aAnchor.Metric();
  // The diameter type and its matching data record must both be there, because d_bit is read
  // through the pointer. If they disagree, the text stays "-".
  if (aAnchor.DiameterType() == catalogue::TAnchorDiameterType::adFractional && imperial != nullptr)
    text = InchFractionText(true, -1, imperial->d_bit());
  else if (aAnchor.DiameterType() == catalogue::TAnchorDiameterType::adMetric && metric != nullptr)
    text = foundation::Format("%g %s", {metric->d_bit(), "mm"});
  // The name is added whichever branch ran, so an anchor without a usable diameter can still show
  // "-" followed by its name.
  if (!aAnchor.DrillBitName().empty()) text += " " + aAnchor.DrillBitName();
  return text;
}

}  // namespace report
