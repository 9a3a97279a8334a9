#include "core/calc/duebel_plausibility.h"

#include <array>
#include <stdexcept>

#include "core/calc/core_error.h"
#include "foundation/number_format.h"
#include "foundation/quantity_values.h"

namespace core {

using TType = TDuebelPlausibilityType;
using enum TPlausibilityMessage;

// ---- values ---------------------------------------------------------------------------------

TPlausibilityValue TPlausibilityValue::Number(double aValue) {
  return {TPlausibilityValueKind::pvkNumber, aValue, foundation::lu_mm, {}};
}

TPlausibilityValue TPlausibilityValue::Text(std::string aText) {
  return {TPlausibilityValueKind::pvkText, 0, foundation::lu_mm, std::move(aText)};
}

TPlausibilityValue TPlausibilityValue::Length(double aValue, foundation::TLengthUnit aUnit) {
  return {TPlausibilityValueKind::pvkLength, aValue, aUnit, {}};
}

std::string TPlausibilityValue::AsText(bool aShortest, int aAdditionalDecimalPlaces) const {
  switch (FKind) {
    case TPlausibilityValueKind::pvkText:
      return FText;
    case TPlausibilityValueKind::pvkLength:
      return foundation::TLengthValue::ConvertedValueAsString(FValue, FUnit, true, aShortest,
                                                              aAdditionalDecimalPlaces);
    case TPlausibilityValueKind::pvkNumber:
      break;
  }
  return foundation::FloatToStr(FValue);
}

// ---- entries and list -----------------------------------------------------------------------

void TDuebelPlausibilityItem::Assign(const TPlausibilityItem& aSource) {
  TPlausibilityItem::Assign(aSource);
  if (const auto* source = dynamic_cast<const TDuebelPlausibilityItem*>(&aSource)) {
    FType = source->FType;
    FValues = source->FValues;
  } else {
    FType = TType::ptNone;
    FValues.clear();
  }
}

bool TDuebelPlausibilityList::HasSame(TSeverityType aSeverity, std::string_view aText, TType aType) const {
  return AnyItem([&](const TDuebelPlausibilityItem& i) {
    return i.FSeverity == aSeverity && i.FType == aType && i.FText == aText;
  });
}

TDuebelPlausibilityItem* TDuebelPlausibilityList::AddItem(TSeverityType aSeverity, std::string_view aText,
                                                          TType aType, TValueArray aValues) {
  if (HasSame(aSeverity, aText, aType)) return nullptr;
  return Add(
      std::make_unique<TDuebelPlausibilityItem>(aSeverity, std::string(aText), aType, std::move(aValues)));
}

TDuebelPlausibilityItem* TDuebelPlausibilityList::AddNote(std::string_view aText, TType aType,
                                                          TValueArray aValues) {
  return AddItem(TSeverityType::Note, aText, aType, std::move(aValues));
}

TDuebelPlausibilityItem* TDuebelPlausibilityList::AddHint(std::string_view aText, TType aType,
                                                          TValueArray aValues) {
  return AddItem(TSeverityType::Hint, aText, aType, std::move(aValues));
}

TDuebelPlausibilityItem* TDuebelPlausibilityList::AddWarning(std::string_view aText, TType aType,
                                                             TValueArray aValues) {
  return AddItem(TSeverityType::Warning, aText, aType, std::move(aValues));
}

TDuebelPlausibilityItem* TDuebelPlausibilityList::AddError(std::string_view aText, TType aType,
                                                           TValueArray aValues) {
  return AddItem(TSeverityType::Error, aText, aType, std::move(aValues));
}

bool TDuebelPlausibilityList::HasType(TType aType) const {
  return GetItemByType(aType) != nullptr;
}

TDuebelPlausibilityItem* TDuebelPlausibilityList::GetItemByType(TType aType) const {
  for (const auto& item : Storage())
    if (item && item->FType == aType) return item.get();
  return nullptr;
}

void TDuebelPlausibilityList::Merge(const TDuebelPlausibilityList& aList) {
  if (&aList == this) return;
  for (const auto& item : aList.Storage()) {
    if (!item || HasSame(item->FSeverity, item->FText, item->FType)) continue;
    auto copy = std::make_unique<TDuebelPlausibilityItem>();
    copy->Assign(*item);
    Add(std::move(copy));
  }
}

int TDuebelPlausibilityList::CompareItems(const TDuebelPlausibilityItem& aLeft,
                                          const TDuebelPlausibilityItem& aRight) const {
  if (aLeft.FSeverity != aRight.FSeverity || aLeft.FType == aRight.FType)
    return CompareSeverityThenText(aLeft, aRight);
  return catalogue::Ordinal(aLeft.FType) < catalogue::Ordinal(aRight.FType) ? -1 : 1;
}

// ---- message table --------------------------------------------------------------------------

namespace {

constexpr TSeverityType cError = TSeverityType::Error;
constexpr TSeverityType cWarning = TSeverityType::Warning;

constexpr int CountPlaces(std::string_view aText) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < aText.size(); ++i) {
    if (aText[i] != '%') continue;
    if (aText[i + 1] == 's') ++count;
    ++i;  // "%%" and "%s" both take two characters
  }
  return count;
}

constexpr TPlausibilityMessageInfo Row(TPlausibilityMessage aMessage, TType aType, TSeverityType aSeverity,
                                       std::int32_t aTextId, std::string_view aText,
                                       std::string_view aSuffix = {}) {
  return {aMessage, aType, aSeverity, aTextId, aText, aSuffix, CountPlaces(aText) + CountPlaces(aSuffix)};
}

constexpr std::string_view cNotSeismic =
    "Der Dübel ist nicht für die gewählte seismische Beanspruchung geeignet.";
constexpr std::string_view cNoFire = "Der Dübel ist nicht für Brandbeanspruchung zugelassen.";

// clang-format off
constexpr std::array<TPlausibilityMessageInfo, cPlausibilityMessageCount> cMessages{{
  Row(pmAllLoadsZero, TType::ptAllLoadsZero, cError, 20000631, "No loads given."),
  Row(pmAnchorSr, TType::ptAnchorSr, cError, 20000579,
      "Der Abstand zwischen Dübeln und dem Ankerplattenrand muss mindestens %s betragen.", " (%s)"),
  Row(pmAnchorSrSlottedHole, TType::ptAnchorSrSlottedHole, cError, 20012284,
      "Der Abstand vom äußeren Mittelpunkt eines Langlochs zum Ankerplattenrand muss mindestens %s betragen.",
      " (%s)"),
  Row(pmAnchorOutsideAP, TType::ptAnchorOutsideAP, cError, 20000595,
      "Mindestens ein Dübel ist außerhalb der Ankerplatte."),
  Row(pmAnchorOutsideConcrete, TType::ptAnchorOutsideConcrete, cError, 20000840,
      "At least one anchor lies outside the concrete member."),
  Row(pmAnchorTemperature, TType::ptAnchorTemperature, cError, 20000596,
      "Der Dübel ist für den gewählten Temperaturbereich nicht geeignet.", " (%s)"),
  Row(pmAnchorCminSmin, TType::ptAnchorCminSmin, cError, 20000588, "Ungültiger Achs- oder Randabstand."),
  Row(pmAnchorCmin, TType::ptAnchorCmin, cError, 20000585,
      "Der vorhandene kleinste Randabstand c = %s ist kleiner als der erforderliche Randabstand cmin = %s."),
  Row(pmAnchorSmin, TType::ptAnchorSmin, cError, 20000592,
      "Der vorhandene kleinste Achsabstand s = %s ist kleiner als der erforderliche Achsabstand smin = %s."),
  Row(pmAnchorHmin, TType::ptAnchorHmin, cError, 20000586,
      "Die vorhandene Bauteildicke h = %s ist kleiner als die erforderliche Bauteildicke hmin = %s."),
  Row(pmAnchorFireR30, TType::ptAnchorFireR30, cError, 20000584, cNoFire),
  Row(pmAnchorFireR60, TType::ptAnchorFireR60, cError, 20000584, cNoFire),
  Row(pmAnchorFireR90, TType::ptAnchorFireR90, cError, 20000584, cNoFire),
  Row(pmAnchorFireR120, TType::ptAnchorFireR120, cError, 20000584, cNoFire),
  Row(pmAnchorKlemmungNichtGeeignet, TType::ptAnchorKlemmungNichtGeeignet, cError, 20000580,
      "Der Dübel ist für Abstandsmontage mit Klemmung nicht geeignet."),
  Row(pmAnchorAbstandsmontageNichtGeeignet, TType::ptAnchorAbstandsmontageNichtGeeignet, cError, 20000581,
      "Der Dübel ist für Abstandsmontage ohne Klemmung nicht geeignet."),
  Row(pmAnchorAbstandsmontageMontagearten, TType::ptAnchorAbstandsmontageMontagearten, cError, 20000582,
      "Bei Abstandsmontage darf keine Durchsteckmontage erfolgen.", " (%s)"),
  Row(pmAnchorSeismicC1, TType::ptAnchorSeismicC1, cError, 20000590, cNotSeismic),
  Row(pmAnchorSeismicC2, TType::ptAnchorSeismicC2, cError, 20000591, cNotSeismic),
  Row(pmConcreteCompressiveStrength_ACI, TType::ptConcreteCompressiveStrength_ACI, cError, 20000597,
      "Der Dübel wurde für andere Betondruckfestigkeiten getestet. Die gewählte Betondruckfestigkeit ist in der "
      "Zulassung nicht geregelt."),
  Row(pmHefKleinerZulassung, TType::ptHefKleinerZulassung, cError, 20000594,
      "Die eingegebene Verankerungstiefe hef = %s ist kleiner als die zugelassene minimale Verankerungstiefe "
      "hef,min = %s."),
  Row(pmAnchorKerndurchmesser, TType::ptAnchorKerndurchmesser, cError, 20000576, "Dübel benötigt Kerndurchmesser."),
  Row(pmCalcSchnittkraftZug, TType::ptCalcSchnittkraftZug, cError, 20000577,
      "Berechnung der Zugkräfte nicht möglich."),
  Row(pmCalcSchnittkraftQuer, TType::ptCalcSchnittkraftQuer, cError, 20000578,
      "Berechnung der Querkräfte nicht möglich."),
  Row(pmAnchorBohrverfahrenNichtGeeignet, TType::ptAnchorBohrverfahrenNichtGeeignet, cError, 20000583,
      "Der Dübel ist mit dem gewählten Bohrverfahren nicht verfügbar."),
  Row(pmAnchorCondition, TType::ptAnchorCondition, cError, 20000598,
      "Die gewählten Installationsbedingungen sind für diesen Dübel nicht zugelassen."),
  Row(pmSeismicCategory, TType::ptSeismicCategory, cError, 20000599,
      "Die gewählte Erdbebenkategorie ist für diesen Dübel nicht zugelassen."),
  Row(pmAnchorInstallDirection, TType::ptAnchorInstallDirection, cError, 20000600,
      "Die gewählte Einbaurichtung ist für diesen Dübel nicht zugelassen."),
  Row(pmSeismicConcreteCondition, TType::ptSeismicConcreteCondition, cError, 20000601,
      "Der Dübel ist bei Erdbeben für ungerissenen Beton nicht zugelassen."),
  Row(pmConcreteCondition, TType::ptConcreteCondition, cError, 20000602,
      "Der Dübel ist für den gewählten Betonzustand nicht zugelassen."),
  Row(pmContinousInspectionRequired_ACI, TType::ptContinousInspectionRequired_ACI, cError, 20000649,
      "Kontinuierliche Inspektion erforderlich."),
  Row(pmMechanical_NoBreakoutTension, TType::ptMechanical_NoBreakoutTension, cError, 20000800,
      "Mechanische Dübel erfordern den Nachweis für Betonausbruch."),
  Row(pmHefGroesserZulassung, TType::ptHefGroesserZulassung, cError, 20000593,
      "Die eingegebene Verankerungstiefe hef = %s ist größer als die zugelassene maximale Verankerungstiefe "
      "hef,max = %s."),
  Row(pmArticle_tfixmax, TType::ptArticle_tfixmax, cError, 0,
      "Die benötigte Befestigungsdicke tfix = %s ist größer als die maximale Befestigungsdicke tfix,max = %s "
      "des gewählten Artikels."),
  Row(pmSeismicNoShear, TType::ptSeismicNoShear, cError, 20000563,
      "Der Dübel ist bei Erdbeben für Querkräfte nicht zugelassen."),
  Row(pmSeismicDesignOptionB, TType::ptSeismicDesignOptionB, cError, 0, cNotSeismic),
  Row(pmAnchorMontageartDurchsteck, TType::ptAnchorMontageartDurchsteck, cError, 0,
      "Durchsteckmontage ist für diesen Anker nicht möglich. Bitte wählen Sie einen anderen Anker oder "
      "Vorsteckmontage aus."),
  Row(pmAnchorMontageartVorsteck, TType::ptAnchorMontageartVorsteck, cError, 0,
      "Vorsteckmontage ist für diesen Anker nicht möglich. Bitte wählen Sie einen anderen Anker oder "
      "Durchsteckmontage aus."),
  Row(pmDrillHoleCondition, TType::ptDrillHoleCondition, cError, 0,
      "Die gewählte Bohrlochbedingung ist für dieses Produkt nicht zugelassen."),
  Row(pmStrictEdgeCondition, TType::ptStrictEdgeCondition, cWarning, 20000878,
      "Nach strenger Auslegung der Norm ist die gewählte Dübelanordnung im Bereich max(10 · hef; 60 · d) nicht "
      "erlaubt."),
  Row(pmSeismicTensionTypeA, TType::ptSeismicTensionTypeA, cError, 0,
      "Bei dem gewähltem Berechnungstyp für Seismic muss Stahlversagen maßgebend sein."),
  Row(pmAnchorCminSminDetail, TType::ptAnchorCminSminDetail, cError, 0,
      "Ungültiger Achs- oder Randabstand. Minimal erforderlich sind cmin = %s oder smin = %s oder hef = %s."),
  Row(pmHangerReinforcementRequired_TR029, TType::ptHangerReinforcementRequired_TR029, cWarning, 20000877,
      "Nach TR 029: 7.2 muss entweder die Verankerungstiefe hef ≥ 0,8 · h sein oder die Lasten durch "
      "zusätzliche Rückhängebewehrung aufgenommen werden können."),
  Row(pmWorkingLife, TType::ptWorkingLife, cError, 0,
      "Der Anker ist für die gewählte Nutzungsdauer nicht zugelassen."),
  Row(pmSeismicUnterfuetterung, TType::ptSeismicUnterfuetterung, cError, 0,
      "Die Dicke der Unterfütterung ist mit %s größer als die zulässige Dicke bei seismischer Beanspruchung "
      "von %s."),
  Row(pmAnchorPlateOutsideConcrete, TType::ptNone, cError, 20000632,
      "The anchor plate projects beyond the base material."),
  Row(pmMemberThicknessZero, TType::ptNone, cError, 20000633, "The member thickness must be greater than 0."),
  Row(pmStandOffDistanceZero, TType::ptNone, cWarning, 20000841, "The stand-off distance of the installation is 0."),
  Row(pmGroutLayerDistanceZero, TType::ptNone, cWarning, 20000842,
      "The stand-off distance of the installation is 0."),
  Row(pmWaterFilledDrillHole, TType::ptNone, cError, 0,
      "Bei wassergefülltem Bohrloch muss mit Pressluft gereinigt werden."),
  Row(pmLoadNotCarried, TType::ptNone, cError, 20012301, "The anchor arrangement cannot take %s; set it to 0."),
  Row(pmShearNotCarried, TType::ptNone, cError, 20012302,
      "The anchor arrangement cannot take %s at this load point; set it to 0."),
  Row(pmLoadOutOfRange, TType::ptNone, cError, 20012303,
      "The load %s is beyond the range the calculation can handle (magnitude up to %s)."),
  Row(pmLengthOutOfRange, TType::ptNone, cError, 20012309,
      "The length %s is beyond the range the calculation can handle (magnitude up to %s)."),
  Row(pmAnchorPlateThicknessNotPositive, TType::ptNone, cError, 20012304,
      "The anchor plate thickness must be greater than 0."),
  Row(pmSpacingNegative, TType::ptNone, cError, 20012305, "The anchor spacings must not be negative."),
  Row(pmAnchorGroupEmpty, TType::ptNone, cError, 20012306, "The anchor group has no anchor."),
  Row(pmAnchorsAtOnePoint, TType::ptNone, cError, 20012307,
      "Two or more anchors of the group lie at the same point."),
  Row(pmTemperatureBelowAbsoluteZero, TType::ptNone, cError, 20012331,
      "A service temperature of the concrete lies below absolute zero (-273.15 °C, -459.67 °F)."),
  Row(pmAnchorPlateThicknessTooSmall, TType::ptNone, cError, 20012332,
      "The anchor plate thickness must be at least 1 mm (0.04 in)."),
  Row(pmStandOffRestraintOutOfRange, TType::ptNone, cError, 20012333,
      "The degree of restraint of the stand-off must lie between 1.00 and 2.00."),
  Row(pmSeismicAssumption_ACI318_08, TType::ptNone, cWarning, 20012341,
      "Seismic Design Category %s, ACI 318-08 D.3.3: the design strengths of the concrete failure modes carry "
      "the factor %s of D.3.3.3 (the steel strengths carry none) and no further seismic provision. The "
      "engineer must still show that the anchorage is governed by the steel strength of a ductile steel element "
      "(D.3.3.4), or that the attachment yields at a force below the design strength of the anchors (D.3.3.5), "
      "or design with %s times these design strengths (D.3.3.6).%s"),
  Row(pmSeismicAssumption_ACI318_11, TType::ptNone, cWarning, 20012342,
      "Seismic Design Category %s, ACI 318-11 D.3.3: %s, and no further seismic provision applies. The engineer "
      "must still show for tension one of D.3.3.4.3 (a) to (d): the steel "
      "strength of a ductile steel element governs; the anchors take the tension a yielding attachment can "
      "transfer, or the tension a non-yielding attachment can transfer; or the loads include the seismic load E "
      "increased by Ω0.%s"),
  Row(pmSeismicAssumption_ACI318_14, TType::ptNone, cWarning, 20012343,
      "Seismic Design Category %s, ACI 318-14 17.2.3: %s, and no further seismic provision applies. The engineer "
      "must still show for tension one of 17.2.3.4.3 (a) to (d): the steel "
      "strength of a ductile steel element governs; the anchors take the tension a yielding attachment can "
      "transfer, or the tension a non-yielding attachment can transfer; or the loads include the seismic load E "
      "increased by Ω0.%s"),
  Row(pmSeismicNoDuctileSteel_ACI318_08, TType::ptNone, cWarning, 20012344,
      "For this anchor the steel strength of a ductile steel element does not govern (%s): D.3.3.4 of ACI "
      "318-08 is not met, and the design holds only with an attachment that yields (D.3.3.5) or with %s times "
      "the design strengths (D.3.3.6)."),
  Row(pmSeismicNoDuctileSteel_ACI318_11, TType::ptNone, cWarning, 20012345,
      "For this anchor the steel strength of a ductile steel element does not govern (%s): option (a) of "
      "D.3.3.4.3 of ACI 318-11 is not met, and the design holds only with option (b), (c) or (d)."),
  Row(pmSeismicNoDuctileSteel_ACI318_14, TType::ptNone, cWarning, 20012346,
      "For this anchor the steel strength of a ductile steel element does not govern (%s): option (a) of "
      "17.2.3.4.3 of ACI 318-14 is not met, and the design holds only with option (b), (c) or (d)."),
  Row(pmSeismicReasonConcreteTension, TType::ptNone, cWarning, 20012347,
      "a concrete or bond failure governs the tension"),
  Row(pmSeismicReasonConcreteShear, TType::ptNone, cWarning, 20012348,
      "a concrete failure governs the shear"),
  Row(pmSeismicReasonBrittleSteel, TType::ptNone, cWarning, 20012349,
      "the steel of the anchor is brittle"),
  Row(pmCalcSchnittkraftQuerSlotted, TType::ptNone, cError, 20012440,
      "The internal anchor forces cannot be calculated for the shear load: every anchor sits in a hole "
      "slotted along %s, so no anchor can take the shear along %s."),
  Row(pmSeismicAssumptionShear_ACI318_11, TType::ptNone, cWarning, 20012446,
      "For shear the engineer must still show one of D.3.3.5.3 (a) to (c)."),
  Row(pmSeismicAssumptionShear_ACI318_14, TType::ptNone, cWarning, 20012447,
      "For shear the engineer must still show one of 17.2.3.5.3 (a) to (c)."),
  Row(pmSeismicCategoryCDEF, TType::ptNone, cWarning, 20012441, "C, D, E or F"),
  Row(pmStandOffReasonThroughFixing, TType::ptNone, cError, 20012502, "push-through installation is selected"),
  Row(pmStandOffReasonNotPrePositioned, TType::ptNone, cError, 20012503,
      "the anchor cannot be pre-positioned"),
  Row(pmAnchorPlateSizeNotPositive, TType::ptNone, cError, 20012506,
      "The anchor plate width and length must be greater than 0."),
  Row(pmTemperatureAboveRange, TType::ptNone, cError, 20012507,
      "A service temperature of the concrete lies above 1000 °C (1832 °F), which no concrete member can have."),
  Row(pmTemperatureLongAboveShort, TType::ptNone, cWarning, 20012508,
      "The long-term service temperature lies above the maximum short-term temperature: the design takes the "
      "temperature range of the approval that covers both."),
  Row(pmCalcSchnittkraftTorsionSlotted, TType::ptNone, cError, 20012540,
      "The internal anchor forces cannot be calculated for the torsion moment M_ux: the slotted hole of anchor "
      "%s leaves the anchors that can take shear without a lever arm about the torsion centre."),
  Row(pmCalcSchnittkraftTorsionSlottedMany, TType::ptNone, cError, 20012541,
      "The internal anchor forces cannot be calculated for the torsion moment M_ux: the slotted holes of "
      "anchors %s leave the anchors that can take shear without a lever arm about the torsion centre."),
  Row(pmSeismicFactorConcrete, TType::ptNone, cWarning, 20012560,
      "the design strengths of the concrete failure modes carry the factor %s (the steel strengths carry none)"),
  Row(pmSeismicFactorConcreteTension, TType::ptNone, cWarning, 20012561,
      "the design strengths of the concrete failure modes in tension carry the factor %s (the steel strengths "
      "and the strengths in shear carry none)"),
  Row(pmSeismicFactorConcreteShear, TType::ptNone, cWarning, 20012562,
      "the design strengths of the concrete failure modes in shear carry the factor %s (the steel strengths and "
      "the strengths in tension carry none)"),
  Row(pmSeismicFactorNone, TType::ptNone, cWarning, 20012563, "no design strength carries a seismic factor"),
  Row(pmCalcSchnittkraftEccentricSlotted, TType::ptNone, cError, 20012568,
      "The internal anchor forces cannot be calculated for the eccentric shear load: the slotted hole of anchor "
      "%s leaves the anchors that can take shear without a lever arm about the torsion centre."),
  Row(pmCalcSchnittkraftEccentricSlottedMany, TType::ptNone, cError, 20012569,
      "The internal anchor forces cannot be calculated for the eccentric shear load: the slotted holes of "
      "anchors %s leave the anchors that can take shear without a lever arm about the torsion centre."),
  Row(pmSlotsAgainstLayout, TType::ptNone, cWarning, 20012570,
      "The layout is \"%s\", but anchors %s sit in slotted holes: the design takes the slots, and the report "
      "names them."),
  Row(pmAnchorsAgainstLayout, TType::ptNone, cWarning, 20012572,
      "The layout is \"%s\" of %s anchors, but the group holds %s anchors: the design takes the anchors, and "
      "the report names the group designed."),
  Row(pmSlotsAgainstSlottedLayout, TType::ptNone, cWarning, 20012573,
      "The layout is \"%s\", but its anchors sit in other slotted holes than the layout's (%s): the design "
      "takes the anchors' slots, and the report names them."),
}};
// clang-format on

constexpr bool RowsFollowTheEnumeration() {
  for (std::size_t i = 0; i < cMessages.size(); ++i)
    if (static_cast<std::size_t>(cMessages[i].FMessage) != i) return false;
  return true;
}
static_assert(RowsFollowTheEnumeration(), "the message rows must follow TPlausibilityMessage");

}  // namespace

const TPlausibilityMessageInfo& PlausibilityMessageInfo(TPlausibilityMessage aMessage) {
  const auto index = static_cast<std::size_t>(aMessage);
  if (index >= cMessages.size()) throw ECoreError("Unknown plausibility message");
  return cMessages[index];
}

std::span<const TPlausibilityMessageInfo> PlausibilityMessages() {
  return cMessages;
}

std::string FormatPlausibilityText(std::string_view aFormat, std::span<const std::string> aArgs) {
  std::string result;
  result.reserve(aFormat.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < aFormat.size(); ++i) {
    const char c = aFormat[i];
    const char following = i + 1 < aFormat.size() ? aFormat[i + 1] : '\0';
    if (c == '%' && following == 's') {
      result += next < aArgs.size() ? aArgs[next] : std::string("?");
      ++next;
      ++i;
    } else if (c == '%' && following == '%') {
      result += '%';
      ++i;
    } else {
      result += c;
    }
  }
  return result;
}

std::string PlausibilityMessageText(TPlausibilityMessage aMessage, std::span<const std::string> aArgs) {
  const TPlausibilityMessageInfo& info = PlausibilityMessageInfo(aMessage);
  std::string format(info.FText);
  format += info.FSuffix;
  return FormatPlausibilityText(format, aArgs);
}

TDuebelPlausibilityItem* AddPlausibilityMessage(TDuebelPlausibilityList& aList, TPlausibilityMessage aMessage,
                                                std::span<const std::string> aArgs, TValueArray aValues) {
  const TPlausibilityMessageInfo& info = PlausibilityMessageInfo(aMessage);
  const std::string text = PlausibilityMessageText(aMessage, aArgs);
  if (info.FType != TType::ptNone) return aList.AddItem(info.FSeverity, text, info.FType, std::move(aValues));
  TDuebelPlausibilityItem* item = aList.AddItem(info.FSeverity, text);
  if (item) item->FValues = std::move(aValues);
  return item;
}

}  // namespace core
