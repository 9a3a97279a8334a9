// Texts of single report values: lengths as inch fractions, forces and moments in their display units,
// yes/no, the enumeration values of the input pages and the anchor descriptions of the report header.
// Language texts come through core::GetLanguageText, so they follow the current language. Every double
// is in the current display (global) unit of its quantity unless a parameter says otherwise.
// Threads: the interface thread (the language lookup and the unit tables are not locked).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "catalogue/duebel_types.h"
#include "core/app/model/anchor_types.h"
#include "core/app/model/common_types.h"

namespace catalogue {
class TCustomDuebel;
class TCustomDuebel_ACI318;
}  // namespace catalogue

namespace report {

// The inch sign the report writes after an inch value (double prime).
inline constexpr const char* cInchSign = "\u2033";

// aValue (inches) as whole inches and sixteenths ("3 1/4", "3/8"); any value that is no exact
// sixteenth after truncation to ten-thousandths (a whole number included) is written with "%g" for
// negative aDecimals, else with aDecimals fixed decimals. aWithInchSign appends the inch sign.
std::string InchFractionText(bool aWithInchSign, int aDecimals, double aValue);
// aStandardFormatting: aValue in the global length unit (its decimals, with the suffix when
// aWithUnit); otherwise InchFractionText(aWithUnit, -1, aValue).
std::string LengthText(bool aWithUnit, bool aStandardFormatting, double aValue);
std::string ForceText(bool aWithUnit, double aValue);
std::string MomentText(bool aWithUnit, double aValue);
std::string YesNoText(bool aValue);
// "Anclaje químico" for an adhesive anchor, "Anclaje mecánico" for a mechanical one, else empty.
std::string AnchorTypeText(const catalogue::TCustomDuebel* aAnchor);
std::string InspectionText(catalogue::TACI_Inspection aValue);
std::string InstallDirectionText(catalogue::TAnchorInstallDirection aValue);
std::string ConcreteConditionText(catalogue::TACI_ConcreteCondition aValue);
std::string LoadFactorText(catalogue::TAmerica_LoadFactors aValue);
// Writes a day (year, month 1-12, day 1-31) as a short date. The program installs the short date of
// its language's locale; until then, and after an empty one, dates are written as "yyyy-mm-dd".
// Threads: installed on the interface thread between builds.
using TShortDateFormatter = std::function<std::string(int aYear, int aMonth, int aDay)>;
void SetShortDateFormatter(TShortDateFormatter aFormatter);
// The short date of the locale a language library is named after ("Language.es_ES.so" or its ".dll"
// name), with the year in four digits, as the window's report writes it: "3/5/2026" in en_US,
// "5/3/2026" in es_ES; an empty formatter (the "yyyy-mm-dd" form) for a library of another locale.
// For a program without Qt's locales, such as dovetta-calc.
TShortDateFormatter LanguageShortDateFormatter(std::string_view aLanguageLibrary);
// aDateTime (days since 1899-12-30) as a short date; empty when it is no date.
std::string ShortDateText(double aDateTime);
// dtNone: empty; dtCurrent: aToday; dtSelected: aSelected (both days since 1899-12-30) as short dates.
std::string ReportDateText(core::TDateType aDateType, double aSelected, double aToday);
std::string AnchorArrangementText(core::TAnchorArrangement aValue);
std::string KeyValueText(const std::string& aKey, const std::string& aValue);
std::string TensionHeaderText(const std::string& aText);
std::string ShearHeaderText(const std::string& aText);
// The drill bit diameter of aAnchor: a fractional anchor's imperial fd_bit as an inch fraction with
// the inch sign, a metric one's fd_bit as "%g mm", otherwise "-"; a blank and the drill bit's name
// follow when it has one.
std::string DrillBitDiameterText(const catalogue::TCustomDuebel_ACI318& aAnchor);

}  // namespace report
