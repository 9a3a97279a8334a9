/*
 * Reads and writes the inputs of an anchor position one at a time, addressed by input id. Two
 * lookups turn an id into a pointer to the model's own field, one for quantities and one for check
 * states; readers and writers share them, so both directions reach the same field. Inputs without
 * such a field, or whose change has side effects, are caught before the lookup. Drop-downs travel
 * as integers cast from enumerations, on which list, reader and writer must agree. Writers mostly
 * compare with the model first and report whether they wrote. An id that a function does not
 * handle gives an empty result or false.
 */
#include "gui/logic/input_values.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include "core/app/model/anchor_types_to_str.h"
#include "core/app/model/anchor_utils.h"
#include "foundation/custom_unit.h"
#include "foundation/quantity_values.h"

namespace gui {

namespace {

using catalogue::TUnitSystem;
using foundation::TForceValue;
using foundation::TLengthValue;
using foundation::TMomentValue;

using TQuantityRef = std::variant<std::monostate, TLengthValue*, TForceValue*, TMomentValue*>;

// Maps an id to the quantity field itself, so one table serves ModelNumber for reading and
// WriteNumber for writing. The pointer refers into p and owns nothing; it must not outlive the
// position. The variant keeps the quantity type, which std::visit needs to call the matching
// conversion. Rotation and restraint are absent here and handled by the callers.
TQuantityRef QuantityOf(core::TAnchorPosition& p, std::int32_t aId) {
  core::TConcrete& c = p.Geometry().Concrete();
  core::TAnchorPlate& plate = p.Geometry().AnchorPlate();
  core::TAnchorGroup& g = p.Geometry().AnchorGroup();
  core::TLoads& l = p.Loads();
  switch (aId) {
    case iiConcreteThickness:
      return &c.FThickness;
    case iiEdgeDistanceLeft:
      return &c.FEdgeDistanceLeft;
    case iiEdgeDistanceRight:
      return &c.FEdgeDistanceRight;
    case iiEdgeDistanceBottom:
      return &c.FEdgeDistanceBottom;
    case iiEdgeDistanceTop:
      return &c.FEdgeDistanceTop;
    // Width and diameter are two inputs over one stored field: writing the diameter changes what
    // the width reads, and the other way round.
    case iiPlateWidth:
    case iiPlateDiameter:
      return &plate.FWidth;
    case iiPlateLength:
      return &plate.FLength;
    case iiPlateThickness:
      return &plate.FThickness;
    case iiSpacingY1:
      return &g.FSy1;
    case iiSpacingY2:
      return &g.FSy2;
    case iiSpacingZ1:
      return &g.FSz1;
    case iiSpacingZ2:
      return &g.FSz2;
    // These two serve reading only. WriteNumber goes through the group's setters instead, because
    // assigning the field alone would not move the anchors.
    case iiGroupPositionY:
      return &g.FPositionY;
    case iiGroupPositionZ:
      return &g.FPositionZ;
    case iiStandOffDistance:
      return &plate.FStandOffDistance;
    case iiNu:
      return &l.FN_u;
    case iiVuy:
      return &l.FV_uy;
    case iiVuz:
      return &l.FV_uz;
    case iiMux:
      return &l.FM_ux;
    case iiMuy:
      return &l.FM_uy;
    case iiMuz:
      return &l.FM_uz;
    case iiProfilePositionY:
      return &p.Profile().FPositionY;
    case iiProfilePositionZ:
      return &p.Profile().FPositionZ;
    case iiDisplacementLimitTension:
      return &p.Seismic().FDLSTensionEU;
    case iiDisplacementLimitShear:
      return &p.Seismic().FDLSShearEU;
    default:
      // The monostate marks an id that is no quantity; ModelNumber turns it into nullopt, which in
      // turn stops WriteNumber.
      return std::monostate{};
  }
}

// Takes the decimals from the quantity registered for the id, so that the comparison in
// DiffersFromModel uses the same precision as the display. An id without an item gets 0 decimals.
int DecimalsOf(std::int32_t aId) {
  const TInputItem* item = FindInputItem(aId);
  return item ? NumberFormatOf(item->FQuantity).FDecimals : 0;
}

// The exponent passed on is the negated number of decimals: 2 decimals become -2, hundredths.
double Rounded(double aValue, int aDecimals) {
  // Infinity and NaN have no decimals to round and go into the comparison unchanged.
  if (!std::isfinite(aValue)) return aValue;
  return foundation::unit_math::RoundToDouble(aValue, -aDecimals);
}

// The counterpart of QuantityOf for check boxes, again a pointer into p that owns nothing. The box
// for seismic category C to F has no entry, since its state is derived from an enumeration and not
// stored as a bool.
bool* FlagOf(core::TAnchorPosition& p, std::int32_t aId) {
  core::TMaterial& m = p.Material();
  core::TConcrete& c = p.Geometry().Concrete();
  switch (aId) {
    case iiReinforcementTension:
      return &m.FIsReinforcementTension;
    case iiReinforcementShear:
      return &m.FIsReinforcementShear;
    case iiReinforcementShearStirrups:
      return &m.FIsReinforcementShearStirrups;
    case iiReinforcementSplitting:
      return &m.FIsReinforcementSplitting;
    case iiNotEvaluateConcreteTension:
      return &m.FDoNotEvaluateConcreteTension;
    case iiNotEvaluateConcreteShear:
      return &m.FDoNotEvaluateConcreteShear;
    case iiEdgeLeft:
      return &c.FEdgeLeft;
    case iiEdgeRight:
      return &c.FEdgeRight;
    case iiEdgeBottom:
      return &c.FEdgeBottom;
    case iiEdgeTop:
      return &c.FEdgeTop;
    // Used for reading. WriteFlag branches off to WritePlateVisible before it asks for this
    // pointer, because removing the plate changes other fields too.
    case iiPlateVisible:
      return &p.Geometry().AnchorPlate().FVisible;
    case iiBuiltUpGroutPads:
      return &p.Loads().FBuiltUpGroutPads;
    case iiSustainedTension:
      return &p.Loads().FSustainedLoad;
    case iiIsSeismicEU:
      return &p.Seismic().FIsSeismicEU;
    case iiLoadLessThan20Percent:
      return &p.Seismic().FLoadLessThan20PercentEU;
    // Null tells ModelFlag and WriteFlag that the id is no check box held in a bool.
    default:
      return nullptr;
  }
}

// Stores aValue only when it differs from the field. aWritten is set to true on a write and
// otherwise left alone, so the caller must start it at false. The integer is cast as it is, so it
// has to be an FValue from the list ChoiceItems gives for the same id.
template <typename Enum>
void SetEnum(Enum& aField, int aValue, bool& aWritten) {
  if (static_cast<int>(aField) == aValue) return;
  aField = static_cast<Enum>(aValue);
  aWritten = true;
}

bool IsAci(const core::TAnchorPosition& p) {
  return p.DesignMethod() == catalogue::TVerfahrenSelect::veACI318;
}

// Builds the list in the order given, asking aText once for each item. aText must hold a function:
// calling an empty std::function throws std::bad_function_call.
std::vector<TChoiceItem> FromTexts(std::initializer_list<std::pair<int, std::int32_t>> aItems,
                                   const TTextOf& aText) {
  std::vector<TChoiceItem> result;
  for (const auto& [value, text] : aItems) result.push_back({value, aText(text)});
  return result;
}

}  // namespace

// Decimals and suffix are looked up on each call from the process-wide display unit, so a format
// kept by a caller goes stale when that unit changes.
TNumberFormat NumberFormatOf(TQuantityKind aQuantity) {
  switch (aQuantity) {
    case TQuantityKind::qkLength:
      return {TLengthValue::GetDecimalPlaces(),
              TLengthValue::Class().GetUnitSuffix(TLengthValue::GetGlobalUnit())};
    case TQuantityKind::qkForce:
      return {TForceValue::GetDecimalPlaces(),
              TForceValue::Class().GetUnitSuffix(TForceValue::GetGlobalUnit())};
    case TQuantityKind::qkMoment:
      return {TMomentValue::GetDecimalPlaces(),
              TMomentValue::Class().GetUnitSuffix(TMomentValue::GetGlobalUnit())};
    case TQuantityKind::qkPlain:
      // A plain number has no unit to take its precision from and is shown with two fixed decimals
      // and no suffix.
      return {2, {}};
    // Angles and ids without a quantity share the result after the switch: whole numbers, no
    // suffix.
    case TQuantityKind::qkAngle:
    case TQuantityKind::qkNone:
      break;
  }
  return {0, {}};
}

std::optional<double> ModelNumber(const core::TAnchorPosition& aPosition, std::int32_t aId) {
  auto& p = const_cast<core::TAnchorPosition&>(aPosition);  // read only: QuantityOf serves both ways
  // The restraint and the rotation are plain doubles without a unit class, so they are answered
  // before the lookup, which would give nullopt for them.
  if (aId == iiStandOffRestraint) return p.Geometry().AnchorPlate().FStandOffRestraint;
  if (aId == iiRotationAngle) return p.Geometry().AnchorGroup().RotationAngle();
  return std::visit(
      [](const auto& q) -> std::optional<double> {
        if constexpr (std::is_same_v<std::decay_t<decltype(q)>, std::monostate>)
          return std::nullopt;
        else
          return q->Value();
      },
      QuantityOf(p, aId));
}

// Both sides are rounded before they are compared. With one decimal, a model value of 12.34 is
// shown as 12.3; leaving the control with 12.3 compares 12.3 with 12.3 and gives false, so the
// model keeps its 12.34. A direct comparison would cut the stored value down to what the display
// shows.
bool DiffersFromModel(const core::TAnchorPosition& aPosition, std::int32_t aId, double aShown) {
  const std::optional<double> model = ModelNumber(aPosition, aId);
  // An id without a number in the model never counts as changed, which lets WriteNumber leave
  // early for it.
  if (!model) return false;
  const int decimals = DecimalsOf(aId);
  return Rounded(aShown, decimals) != Rounded(*model, decimals);
}

bool WriteNumber(core::TAnchorPosition& aPosition, std::int32_t aId, double aShown) {
  // Rotation is turned away even when it differs, since WriteRotation has its own folding and
  // answer. After this line the id is known to have a number in the model, because
  // DiffersFromModel gives false for all others.
  if (aId == iiRotationAngle || !DiffersFromModel(aPosition, aId, aShown)) return false;
  core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  if (aId == iiStandOffRestraint) {
    aPosition.Geometry().AnchorPlate().FStandOffRestraint = aShown;
  } else if (aId == iiGroupPositionY) {
    group.SetPositionY(aShown);
  } else if (aId == iiGroupPositionZ) {
    group.SetPositionZ(aShown);
  } else {
    // The value is taken as a number of the current display unit, the same unit ModelNumber reads
    // in. The type test is needed for compiling the monostate case; no write reaches it, as the
    // check at the top has already returned.
    std::visit(
        [aShown](const auto& q) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(q)>, std::monostate>)
            q->SetValueInGlobalUnit(aShown, false);
        },
        QuantityOf(aPosition, aId));
  }
  return true;
}

// Compares exactly, without the rounding WriteNumber uses. Example: with the group at 0, a step to
// 360 is folded to 0, equals the model, and the answer is 0 with aChanged false. The caller must
// therefore show the returned angle even when nothing changed, or the control would stay at 360.
double WriteRotation(core::TAnchorPosition& aPosition, double aShown, bool& aChanged) {
  aChanged = false;
  // Only the two full turns are folded. SpacingVisibility treats exactly 0, 180 and -180 as
  // straight, so a stored 360 would switch the spacing inputs to the turned layout.
  if (aShown == 360.0 || aShown == -360.0) aShown = 0.0;
  core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  if (aShown == group.RotationAngle()) return aShown;
  group.SetRotationAngle(aShown);
  aChanged = true;
  // Read back from the group instead of returning aShown, so the control shows what the model
  // holds after the setter ran.
  return group.RotationAngle();
}

std::optional<bool> ModelFlag(const core::TAnchorPosition& aPosition, std::int32_t aId) {
  // The box says what the design does: a project of category D, E or F (written by another program or
  // by hand) is designed for seismic loads and shows so, not only the C the box itself writes.
  if (aId == iiSeismicCategoryCDEF)
    return catalogue::IsSeismicDesignCategory(aPosition.Seismic().FCategoryACI);
  // The const_cast only lets FlagOf be shared with WriteFlag; the flag is copied out and not
  // modified here.
  bool* flag = FlagOf(const_cast<core::TAnchorPosition&>(aPosition), aId);
  return flag ? std::optional<bool>(*flag) : std::nullopt;
}

bool WriteFlag(core::TAnchorPosition& aPosition, std::int32_t aId, bool aChecked) {
  // One box stands for several categories. Checking it with category D keeps D, since that already
  // counts as seismic; checking it with A gives C. Unchecking gives A from whichever category was
  // set, so a D is not restored by checking the box again.
  if (aId == iiSeismicCategoryCDEF) {
    catalogue::TACI_SeismicCategory& category = aPosition.Seismic().FCategoryACI;
    // A category above C that the box shows checked stays what it is.
    if (!aChecked)
      category = catalogue::TACI_SeismicCategory::scA;
    else if (!catalogue::IsSeismicDesignCategory(category))
      category = catalogue::TACI_SeismicCategory::scC;
    // Answers true even when the category stayed the same, unlike the other flags.
    return true;
  }
  // Must come before the general path: FlagOf knows this id too, and writing through its pointer
  // would hide the plate without resetting the inputs that depend on it.
  if (aId == iiPlateVisible) return WritePlateVisible(aPosition, aChecked);
  bool* flag = FlagOf(aPosition, aId);
  if (!flag || *flag == aChecked) return false;
  *flag = aChecked;
  return true;
}

// The two directions are not symmetric. Removing the plate resets arrangement, positions and
// moments; bringing it back sets the flag alone, so the earlier values do not return.
bool WritePlateVisible(core::TAnchorPosition& aPosition, bool aVisible) {
  core::TAnchorPlate& plate = aPosition.Geometry().AnchorPlate();
  // Leaves without touching anything when the state is already right. A position whose plate is
  // already absent is therefore not reset again.
  if (plate.FVisible == aVisible) return false;
  plate.FVisible = aVisible;
  if (aVisible) return true;
  core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  if (group.Arrangement() != core::TAnchorArrangement::da1_0)
    group.SetArrangement(core::TAnchorArrangement::da1_0);
  // The group position goes through its setters, as in WriteNumber, so that the anchors follow;
  // the profile position below is a plain quantity and is set directly.
  group.SetPositionY(0);
  group.SetPositionZ(0);
  aPosition.Profile().FPositionY.SetValueInGlobalUnit(0, false);
  aPosition.Profile().FPositionZ.SetValueInGlobalUnit(0, false);
  // The moments are zeroed, while the normal force and the shear forces keep their values.
  aPosition.Loads().FM_ux.SetValueInGlobalUnit(0, false);
  aPosition.Loads().FM_uy.SetValueInGlobalUnit(0, false);
  aPosition.Loads().FM_uz.SetValueInGlobalUnit(0, false);
  return true;
}

// FValue is the integer ModelChoice returns and WriteChoice accepts for the same id. Where the
// numbers are written out below, they have to match the enumeration values that those two
// functions cast.
std::vector<TChoiceItem> ChoiceItems(const core::TAnchorPosition& aPosition, std::int32_t aId,
                                     const TTextOf& aText) {
  using namespace catalogue;
  switch (aId) {
    case iiCompressiveStrength: {
      std::vector<TChoiceItem> items;
      if (IsAci(aPosition)) {
        // Steps through the enumeration by integer, both ends included, so the enumerators between
        // them must stay consecutive. The text depends on the position's unit system, so the list
        // has to be rebuilt when that changes.
        for (int s = static_cast<int>(TACI_ConcreteCompressiveStrength::ccs2500);
             s <= static_cast<int>(TACI_ConcreteCompressiveStrength::ccs8000); ++s)
          items.push_back(
              {s, core::TAnchorUtils::GetCompressiveStrengthByConcreteQualityAsString(
                      static_cast<TACI_ConcreteCompressiveStrength>(s), aPosition.GetUnitSystem())});
      } else {
        for (int c = static_cast<int>(TMemberStrengthClassType::C20_25);
             c <= static_cast<int>(TMemberStrengthClassType::C50_60); ++c) {
          items.push_back(
              {c, core::TToStr::ConcreteStrengthClassEN(static_cast<TMemberStrengthClassType>(c))});
        }
      }
      return items;
    }
    // The model holds a bool here, not an enumeration: item 0 stands for cracked and item 1 for
    // not cracked, as in ModelChoice and WriteChoice.
    case iiZone:
      return FromTexts({{0, 20000030}, {1, 20000121}}, aText);
    case iiInspection:
      return FromTexts({{static_cast<int>(TACI_Inspection::inContinuous), 20000148},
                        {static_cast<int>(TACI_Inspection::inPeriodic), 20000149}},
                       aText);
    case iiInstallationCondition: {
      std::vector<TChoiceItem> items =
          FromTexts({{0, 20000150}, {1, 20000151}, {2, 20000152}, {3, 20000153}}, aText);
      // The full list of four is for ACI 318. TR029 loses the last item, value 3, and any other
      // method gets an empty list, for which IndexOfChoice answers -1.
      if (aPosition.DesignMethod() == TVerfahrenSelect::veTR029)
        items.pop_back();
      else if (!IsAci(aPosition))
        items.clear();
      return items;
    }
    case iiInstallDirection:
      return FromTexts({{0, 20000261}, {1, 20000262}, {2, 20000256}}, aText);
    case iiConcreteReinforcement:
      return FromTexts({{0, 20000129}, {1, 20000618}, {2, 20000619}}, aText);
    case iiEdgeReinforcement:
      return FromTexts({{0, 20000129}, {1, 20000812}, {2, 20000813}}, aText);
    case iiPlateShape:
      return FromTexts({{static_cast<int>(TAnchorPlateShape::apsViereck), 20000866},
                        {static_cast<int>(TAnchorPlateShape::apsKreis), 20000867},
                        {static_cast<int>(TAnchorPlateShape::apsEllipse), 20000868}},
                       aText);
    case iiStandOffType:
      return FromTexts({{static_cast<int>(TDuebelBiegungType::dbtNone), 20000129},
                        {static_cast<int>(TDuebelBiegungType::dbtAbstandOhneKlemmung), 20000808},
                        {static_cast<int>(TDuebelBiegungType::dbtAbstandMitKlemmung), 20000809},
                        {static_cast<int>(TDuebelBiegungType::dbtUnterfuetterung), 20000810}},
                       aText);
    case iiLoadFactor:
      return FromTexts({{0, 20000139}, {1, 20000140}}, aText);
    case iiSeismicCategory:
      return FromTexts({{0, 20000604}, {1, 20000605}}, aText);
    case iiSeismicDesignOptions:
      return FromTexts({{0, 20000654}, {1, 20000655}}, aText);
    case iiSeismicCondition:
      return FromTexts({{0, 20000609}, {1, 20000610}, {2, 20000811}}, aText);
    default:
      return {};
  }
}

// Gives a value even if the current list does not offer it: the installation condition is answered
// under every design method. Callers find the item through IndexOfChoice and must expect -1.
std::optional<int> ModelChoice(const core::TAnchorPosition& aPosition, std::int32_t aId) {
  const core::TMaterial& m = aPosition.Material();
  const core::TSeismic& s = aPosition.Seismic();
  switch (aId) {
    case iiCompressiveStrength:
      // The two strength enumerations live in separate fields, and the design method picks one.
      // The integer therefore has a meaning only together with the method, and list, reader and
      // writer must see the same one.
      return IsAci(aPosition) ? static_cast<int>(m.FACI_CompressiveStrength)
                              : static_cast<int>(m.FEC_CompressiveStrength);
    case iiZone:
      return m.FIsCracked ? 0 : 1;
    case iiInspection:
      return static_cast<int>(m.FACI_Inspection);
    case iiInstallationCondition:
      return static_cast<int>(m.FACI_ConcreteCondition);
    case iiInstallDirection:
      return static_cast<int>(m.FInstallDirection);
    case iiConcreteReinforcement:
      return static_cast<int>(m.FConcreteReinforcement);
    case iiEdgeReinforcement:
      return static_cast<int>(m.FEdgeReinforcement);
    case iiPlateShape:
      return static_cast<int>(aPosition.Geometry().AnchorPlate().FShape);
    case iiStandOffType:
      return static_cast<int>(aPosition.Geometry().AnchorPlate().FStandOffType);
    case iiLoadFactor:
      return static_cast<int>(aPosition.Loads().FACI_LoadFactor);
    case iiSeismicCategory:
      return static_cast<int>(s.FPerformanceCategoryEU);
    case iiSeismicDesignOptions:
      return static_cast<int>(s.FDesignOptionsEU);
    case iiSeismicCondition:
      return static_cast<int>(s.FSourceOfDLSValuesEU);
    default:
      return std::nullopt;
  }
}

bool WriteChoice(core::TAnchorPosition& aPosition, std::int32_t aId, int aValue) {
  core::TMaterial& m = aPosition.Material();
  core::TSeismic& s = aPosition.Seismic();
  // Has to start as false, because SetEnum only ever raises it.
  bool written = false;
  switch (aId) {
    case iiCompressiveStrength:
      // Only the field of the current design method is written; the strength chosen under the
      // other method is kept.
      if (IsAci(aPosition))
        SetEnum(m.FACI_CompressiveStrength, aValue, written);
      else
        SetEnum(m.FEC_CompressiveStrength, aValue, written);
      break;
    case iiZone:
      // Zero means cracked and any other value not cracked. This case returns true without
      // comparing, so choosing the same zone again is reported as a write.
      m.FIsCracked = aValue == 0;
      return true;
    case iiInspection:
      SetEnum(m.FACI_Inspection, aValue, written);
      break;
    case iiInstallationCondition:
      SetEnum(m.FACI_ConcreteCondition, aValue, written);
      break;
    case iiInstallDirection:
      SetEnum(m.FInstallDirection, aValue, written);
      break;
    case iiConcreteReinforcement:
      SetEnum(m.FConcreteReinforcement, aValue, written);
      break;
    case iiEdgeReinforcement:
      SetEnum(m.FEdgeReinforcement, aValue, written);
      break;
    case iiPlateShape:
      SetEnum(aPosition.Geometry().AnchorPlate().FShape, aValue, written);
      break;
    case iiStandOffType:
      SetEnum(aPosition.Geometry().AnchorPlate().FStandOffType, aValue, written);
      break;
    case iiLoadFactor:
      SetEnum(aPosition.Loads().FACI_LoadFactor, aValue, written);
      break;
    case iiSeismicCategory:
      SetEnum(s.FPerformanceCategoryEU, aValue, written);
      // The correction runs only when the category really changed. From C2 with option b, choosing
      // C1 stores C1 and then moves the option to a1; choosing C1 while it is already set leaves
      // the option untouched. The option's control must be refreshed after such a write, as a
      // second field may have changed.
      if (written && s.FPerformanceCategoryEU == catalogue::TErdbebenLeistungskategorieType::elktC1 &&
          s.FDesignOptionsEU == catalogue::TErdbebenLastermittlungsArtType::elatB)
        s.FDesignOptionsEU = catalogue::TErdbebenLastermittlungsArtType::elatA1;
      break;
    case iiSeismicDesignOptions:
      SetEnum(s.FDesignOptionsEU, aValue, written);
      break;
    case iiSeismicCondition:
      SetEnum(s.FSourceOfDLSValuesEU, aValue, written);
      break;
    default:
      break;
  }
  return written;
}

// Searches by value because position and value can differ: the strength lists begin at a named
// enumerator, not necessarily at 0. The first match wins.
int IndexOfChoice(const std::vector<TChoiceItem>& aItems, int aValue) {
  for (std::size_t i = 0; i < aItems.size(); ++i)
    if (aItems[i].FValue == aValue) return static_cast<int>(i);
  return -1;
}

// Returns a pointer into aInfo for reading and writing alike; it is valid only while aInfo lives.
std::string* InfoText(core::TProjectInfo& aInfo, std::int32_t aId) {
  switch (aId) {
    case iiProjectName:
      return &aInfo.FName;
    case iiProjectNumber:
      return &aInfo.FNummer;
    case iiProjectComment:
      return &aInfo.FComment;
    default:
      break;
  }
  core::TCustomInfo* party = nullptr;
  std::int32_t first = 0;
  // Each party owns six consecutive ids from its start. For start + 2 the party is found here and
  // the offset 2 then picks FAddress.
  for (auto [start, info] :
       {std::pair{cInfoContractor, &aInfo.FFirma}, std::pair{cInfoSubContractor, &aInfo.FBauherr},
        std::pair{cInfoEngineer, &aInfo.FPlaner}})
    if (aId >= start && aId < start + 6) {
      party = info;
      first = start;
    }
  if (!party) return nullptr;
  // The order of this array is the order of the ids within a party. The range test above admits
  // offsets 0 to 5, matching the six entries, so a further field needs both places changed.
  std::string* fields[] = {&party->FName,  &party->FContact, &party->FAddress,
                           &party->FPhone, &party->FFax,     &party->FEMail};
  return fields[aId - first];
}

}  // namespace gui
