// The plausibility entries of an anchor or a position and their list, as they travel in the anchor
// result document ("@Type" "DuebelPlausibility.TDuebelPlausibilityItem"), and the table of every message
// a check writes: the checks take type, severity and text from that table and nowhere else.
// Threads: as custom_plausibility.h; the message table is constant and may be read from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/duebel_plausibility_type.h"
#include "core/calc/custom_plausibility.h"
#include "foundation/units.h"
#include "persistence/type_info.h"

namespace core {

using catalogue::TDuebelPlausibilityType;

// What a value of an entry holds.
DV_ENUM(TPlausibilityValueKind, "DuebelPlausibility", pvkNumber, pvkText, pvkLength)

// One value a message speaks of: a number, a text, or a length with its unit. Written as
//   {"FKind":"pvkLength","FValue":150,"FUnit":"lu_mm","FText":""}
// every member always present, so a number, a text and a length all come back exactly (the number as
// its 15-digit text, infinity and NaN as null and back as NaN).
struct TPlausibilityValue {
  TPlausibilityValueKind FKind = TPlausibilityValueKind::pvkNumber;
  double FValue = 0;                                  // pvkNumber: the number; pvkLength: in FUnit
  foundation::TLengthUnit FUnit = foundation::lu_mm;  // pvkLength only
  std::string FText;                                  // pvkText only (UTF-8)

  static TPlausibilityValue Number(double aValue);
  static TPlausibilityValue Text(std::string aText);
  static TPlausibilityValue Length(double aValue, foundation::TLengthUnit aUnit);

  // The value as shown in a message: a number in general form, a length converted into the display
  // length unit with its unit suffix (aAdditionalDecimalPlaces beyond the unit's usual number, in
  // shortest form when asked), a text as it is. Reads the process-wide display unit and format settings.
  std::string AsText(bool aShortest = false, int aAdditionalDecimalPlaces = 0) const;

  friend bool operator==(const TPlausibilityValue&, const TPlausibilityValue&) = default;

  DV_RECORD(TPlausibilityValue, "DuebelPlausibility")
  static void DvDescribe(persistence::TRecordBuilder<TPlausibilityValue>& c) {
    c.Field(DV_FIELD(FKind));
    c.Field(DV_FIELD(FValue));
    c.Field(DV_FIELD(FUnit));
    c.Field(DV_FIELD(FText));
  }
};

using TValueArray = std::vector<TPlausibilityValue>;

// An entry about an anchor or a position: which check raised it and the values its message names.
class TDuebelPlausibilityItem : public TPlausibilityItem {
 public:
  TDuebelPlausibilityItem() = default;
  TDuebelPlausibilityItem(TSeverityType aSeverity, std::string aText, TDuebelPlausibilityType aType,
                          TValueArray aValues)
      : TPlausibilityItem(aSeverity, std::move(aText)), FType(aType), FValues(std::move(aValues)) {}

  TDuebelPlausibilityType Typ() const { return FType; }
  void SetTyp(TDuebelPlausibilityType aValue) { FType = aValue; }
  const TValueArray& Values() const { return FValues; }
  void SetValues(TValueArray aValue) { FValues = std::move(aValue); }

  // Severity and text; type and values from another TDuebelPlausibilityItem, else ptNone and none.
  void Assign(const TPlausibilityItem& aSource) override;

  TDuebelPlausibilityType FType = TDuebelPlausibilityType::ptNone;
  TValueArray FValues;

  DV_CLASS(TDuebelPlausibilityItem, TPlausibilityItem, "DuebelPlausibility")
  static void DvDescribe(persistence::TClassBuilder<TDuebelPlausibilityItem>& c) {
    c.Field(DV_FIELD(FType));
    c.Field(DV_FIELD(FValues));
  }
};

// The plausibility list of an anchor result, and the project-wide list of the result. The untyped Add…
// of the base stay available: they compare severity and text only and give the entry ptNone.
class TDuebelPlausibilityList : public TCustomPlausibilityList<TDuebelPlausibilityItem> {
 public:
  using TCustomPlausibilityList::AddError;
  using TCustomPlausibilityList::AddHint;
  using TCustomPlausibilityList::AddItem;
  using TCustomPlausibilityList::AddNote;
  using TCustomPlausibilityList::AddWarning;

  // Appends unless an entry with this severity, this text and this type stands already (values are
  // not compared); the new entry, or null when nothing was added.
  TDuebelPlausibilityItem* AddItem(TSeverityType aSeverity, std::string_view aText,
                                   TDuebelPlausibilityType aType, TValueArray aValues = {});
  TDuebelPlausibilityItem* AddNote(std::string_view aText, TDuebelPlausibilityType aType,
                                   TValueArray aValues = {});
  TDuebelPlausibilityItem* AddHint(std::string_view aText, TDuebelPlausibilityType aType,
                                   TValueArray aValues = {});
  TDuebelPlausibilityItem* AddWarning(std::string_view aText, TDuebelPlausibilityType aType,
                                      TValueArray aValues = {});
  TDuebelPlausibilityItem* AddError(std::string_view aText, TDuebelPlausibilityType aType,
                                    TValueArray aValues = {});

  bool HasType(TDuebelPlausibilityType aType) const;
  // The first entry of this type in list order (owned by the list), or null.
  TDuebelPlausibilityItem* GetItemByType(TDuebelPlausibilityType aType) const;
  // Appends a copy of each entry of aList that this list lacks (same severity, text and type);
  // aList is left unchanged. Merging a list into itself adds nothing.
  void Merge(const TDuebelPlausibilityList& aList);

  // Higher severity first, then the smaller type ordinal, then the texts without regard to case.
  int CompareItems(const TDuebelPlausibilityItem& aLeft,
                   const TDuebelPlausibilityItem& aRight) const override;

  DV_CLASS(TDuebelPlausibilityList, TCustomPlausibilityList<TDuebelPlausibilityItem>, "DuebelPlausibility")

 private:
  bool HasSame(TSeverityType aSeverity, std::string_view aText, TDuebelPlausibilityType aType) const;
};

// ---------------------------------------------------------------------------------------------
// The message table: every entry a check of the program writes.

// One message per row of the table (several rows may share a type or a text).
enum class TPlausibilityMessage : std::uint8_t {
  pmAllLoadsZero,
  pmAnchorSr,
  pmAnchorSrSlottedHole,
  pmAnchorOutsideAP,
  pmAnchorOutsideConcrete,
  pmAnchorTemperature,
  pmAnchorCminSmin,
  pmAnchorCmin,
  pmAnchorSmin,
  pmAnchorHmin,
  pmAnchorFireR30,
  pmAnchorFireR60,
  pmAnchorFireR90,
  pmAnchorFireR120,
  pmAnchorKlemmungNichtGeeignet,
  pmAnchorAbstandsmontageNichtGeeignet,
  pmAnchorAbstandsmontageMontagearten,
  pmAnchorSeismicC1,
  pmAnchorSeismicC2,
  pmConcreteCompressiveStrength_ACI,
  pmHefKleinerZulassung,
  pmAnchorKerndurchmesser,
  pmCalcSchnittkraftZug,
  pmCalcSchnittkraftQuer,
  pmAnchorBohrverfahrenNichtGeeignet,
  pmAnchorCondition,
  pmSeismicCategory,
  pmAnchorInstallDirection,
  pmSeismicConcreteCondition,
  pmConcreteCondition,
  pmContinousInspectionRequired_ACI,
  pmMechanical_NoBreakoutTension,
  pmHefGroesserZulassung,
  pmArticle_tfixmax,
  pmSeismicNoShear,
  pmSeismicDesignOptionB,
  pmAnchorMontageartDurchsteck,
  pmAnchorMontageartVorsteck,
  pmDrillHoleCondition,
  pmStrictEdgeCondition,
  pmSeismicTensionTypeA,
  pmAnchorCminSminDetail,
  pmHangerReinforcementRequired_TR029,
  pmWorkingLife,
  pmSeismicUnterfuetterung,
  pmAnchorPlateOutsideConcrete,       // no type
  pmMemberThicknessZero,              // no type
  pmStandOffDistanceZero,             // no type
  pmGroutLayerDistanceZero,           // no type
  pmWaterFilledDrillHole,             // no type
  pmLoadNotCarried,                   // no type
  pmShearNotCarried,                  // no type
  pmLoadOutOfRange,                   // no type
  pmLengthOutOfRange,                 // no type
  pmAnchorPlateThicknessNotPositive,  // no type
  pmSpacingNegative,                  // no type
  pmAnchorGroupEmpty,                 // no type
  pmAnchorsAtOnePoint,                // no type
  pmTemperatureBelowAbsoluteZero,     // no type
  pmAnchorPlateThicknessTooSmall,     // no type
  pmStandOffRestraintOutOfRange,      // no type
  // What a seismic design (category C to F) assumes, per edition; no type, warnings.
  pmSeismicAssumption_ACI318_08,
  pmSeismicAssumption_ACI318_11,
  pmSeismicAssumption_ACI318_14,
  // An anchor of such a design that the steel of a ductile element does not govern, per edition.
  pmSeismicNoDuctileSteel_ACI318_08,
  pmSeismicNoDuctileSteel_ACI318_11,
  pmSeismicNoDuctileSteel_ACI318_14,
  // The reasons that fill the place of the last three; texts only, never an entry of their own.
  pmSeismicReasonConcreteTension,
  pmSeismicReasonConcreteShear,
  pmSeismicReasonBrittleSteel,
  pmCalcSchnittkraftQuerSlotted,  // no type of its own: worded on a ptCalcSchnittkraftQuer entry
  // The shear options of 318-11 and 318-14 that fill the end of their assumption for a design with shear;
  // texts only.
  pmSeismicAssumptionShear_ACI318_11,
  pmSeismicAssumptionShear_ACI318_14,
  // The category the window's box writes as C for "C, D, E or F", named as chosen; text only.
  pmSeismicCategoryCDEF,
  // The two causes of pmAnchorAbstandsmontageMontagearten, worded into its text, never added alone.
  pmStandOffReasonThroughFixing,
  pmStandOffReasonNotPrePositioned,
  pmAnchorPlateSizeNotPositive,
  pmTemperatureAboveRange,
  pmTemperatureLongAboveShort,
  // A torsion the slotted holes of one anchor, or of several, leave without a lever arm; worded on a
  // ptCalcSchnittkraftQuer entry as well.
  pmCalcSchnittkraftTorsionSlotted,
  pmCalcSchnittkraftTorsionSlottedMany,
  // Which design strengths of a 318-11 or 318-14 design carry the seismic factor, worded into its
  // assumption; texts only.
  pmSeismicFactorConcrete,
  pmSeismicFactorConcreteTension,
  pmSeismicFactorConcreteShear,
  pmSeismicFactorNone,
  // The torsion of an eccentric shear that the slotted holes of one anchor, or of several, leave without a
  // lever arm; worded on a ptCalcSchnittkraftQuer entry as well.
  pmCalcSchnittkraftEccentricSlotted,
  pmCalcSchnittkraftEccentricSlottedMany,
  // A layout without slotted holes whose anchors sit in some (a project file may hold them).
  pmSlotsAgainstLayout,
  // A layout whose anchors are another group (a project file may hold them): more or fewer anchors than
  // it has, or, for a layout with slotted holes, other slots than its own.
  pmAnchorsAgainstLayout,
  pmSlotsAgainstSlottedLayout,
};
inline constexpr int cPlausibilityMessageCount = 90;

struct TPlausibilityMessageInfo {
  TPlausibilityMessage FMessage;
  TDuebelPlausibilityType FType;  // ptNone for the messages without type
  TSeverityType FSeverity;
  // The text identity under which the language libraries translate FText; 0 for a fixed text that is
  // shown as it is in every language.
  std::int32_t FTextId;
  // The program's built-in text (UTF-8): the German text of the id, or the fixed text. For the ids the
  // program has no built-in text of (the project-wide checks look them up only), an English stand-in.
  std::string_view FText;
  std::string_view FSuffix;  // appended after the text of the id, never translated (" (%s)" or empty)
  int FPlaceCount;           // the "%s" places of text and suffix together
};

// The row of a message; aMessage must be one of TPlausibilityMessage (else ECoreError).
const TPlausibilityMessageInfo& PlausibilityMessageInfo(TPlausibilityMessage aMessage);
// All rows in the order of TPlausibilityMessage.
std::span<const TPlausibilityMessageInfo> PlausibilityMessages();

// Fills the "%s" places of aFormat with aArgs in order and turns "%%" into "%". A place without an
// argument becomes "?", surplus arguments are ignored, any other "%" stays as it is: a text with the
// wrong number of places never crashes or reads beyond the arguments.
std::string FormatPlausibilityText(std::string_view aFormat, std::span<const std::string> aArgs);

// The message's built-in text and suffix with the places filled.
std::string PlausibilityMessageText(TPlausibilityMessage aMessage, std::span<const std::string> aArgs = {});

// Adds the message to aList with its type and severity (the typed duplicate test; the untyped one for
// the messages without type), the text filled with aArgs, and aValues. The new entry, or null.
TDuebelPlausibilityItem* AddPlausibilityMessage(TDuebelPlausibilityList& aList, TPlausibilityMessage aMessage,
                                                std::span<const std::string> aArgs = {},
                                                TValueArray aValues = {});

}  // namespace core
