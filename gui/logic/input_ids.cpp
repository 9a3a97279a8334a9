/*
 * Builds the table of input rows once, on first use, and answers lookups from it. MakeTable writes
 * the fixed rows, appends the generated rows of the three parties and sorts the whole by id.
 * FindInputItem relies on that order for its binary search. LimitsOf stands apart from the table:
 * it turns a row's limit kind and a unit system into numbers.
 */
#include "gui/logic/input_ids.h"

#include <algorithm>
#include <string>

namespace gui {

namespace {

using K = TInputKind;
using Q = TQuantityKind;
using L = TLimitKind;
using W = TWriteBack;

// These three numbers equal ciRebuildPicture, ciReloadEditors and ciUpdateVisibilities in
// change_items.h and must change together with them.
constexpr std::int32_t cPicture = 11;
constexpr std::int32_t cEditors = 3;
constexpr std::int32_t cVisibilities = 12;

// Control names are stored as string views, so each must point to text that outlives the table:
// literals do, and the generated names are kept in a static vector for that reason.
std::vector<TInputItem> MakeTable() {
  // Columns are id, control, kind, quantity, limits, write-back and further items. The further
  // items keep their written order: a change of 2015 queues 3, then 12, then 11. Ids 1002 and
  // 10000 are the rows with wbAlways, so they are written even when the shown value equals the
  // model. Rows may stand in any order here because of the sort at the end, but each id must occur
  // once.
  std::vector<TInputItem> t = {
      {1001, "cbCompressiveStrength", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1002, "cbZone", K::ikComboBox, Q::qkNone, L::lkNone, W::wbAlways, {}},
      {1005, "cbInspection", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1006, "cbInstallationCondition", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1007, "chkReinforcementTension", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1008, "chkReinforcementShear", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1009, "chkReinforcementShearStirrups", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1010, "chkReinforcementSplitting", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1011, "cbInstallDirection", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1012, "cbConcreteReinforcement", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1013, "cbEdgeReinforcement", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1014, "chkNotEvaluateConcreteBreakoutTension", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {1015, "chkNotEvaluateConcreteBreakoutShear", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {2001, "edtConcreteThickness", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2002, "chkEdgeLeft", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {cPicture}},
      {2003, "edtEdgeDistanceLeft", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2004, "chkEdgeRight", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {cPicture}},
      {2005, "edtEdgeDistanceRight", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2006, "chkEdgeBottom", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {cPicture}},
      {2007, "edtEdgeDistanceBottom", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2008, "chkEdgeTop", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {cPicture}},
      {2009, "edtEdgeDistanceTop", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2010, "cmbShapeType", K::ikImageComboBox, Q::qkNone, L::lkNone, W::wbCompare, {cPicture}},
      {2011, "edtWidth", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2012, "edtLength", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2013, "edtDiameter", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2014, "edtThickness", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2015,
       "chkVisible",
       K::ikCheckBox,
       Q::qkNone,
       L::lkNone,
       W::wbCompare,
       {cEditors, cVisibilities, cPicture}},
      {2016, "gcAnchorGroupArrangement", K::ikPage, Q::qkNone, L::lkNone, W::wbPage, {cPicture}},
      {2018, "edtAnchorSpacingY1", K::ikCurrencyEdit, Q::qkLength, L::lkSpacing, W::wbCompare, {cPicture}},
      {2019, "edtAnchorSpacingY2", K::ikCurrencyEdit, Q::qkLength, L::lkSpacing, W::wbCompare, {cPicture}},
      {2020, "edtAnchorSpacingZ1", K::ikCurrencyEdit, Q::qkLength, L::lkSpacing, W::wbCompare, {cPicture}},
      {2021, "edtAnchorSpacingZ2", K::ikCurrencyEdit, Q::qkLength, L::lkSpacing, W::wbCompare, {cPicture}},
      {2022, "edtAnchorGroupRotationAngle", K::ikSpinEdit, Q::qkAngle, L::lkAngle, W::wbCompare, {cPicture}},
      {2023,
       "edtAnchorGroupEccentricityY",
       K::ikCurrencyEdit,
       Q::qkLength,
       L::lkPlusMinusL,
       W::wbCompare,
       {cPicture}},
      {2024,
       "edtAnchorGroupEccentricityZ",
       K::ikCurrencyEdit,
       Q::qkLength,
       L::lkPlusMinusL,
       W::wbCompare,
       {cPicture}},
      {2025, "cmbStandOffType", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {2026, "edtStandOffDistance", K::ikCurrencyEdit, Q::qkLength, L::lkZeroToL, W::wbCompare, {cPicture}},
      {2027, "edtStandOffRestraint", K::ikCurrencyEdit, Q::qkPlain, L::lkRestraint, W::wbCompare, {}},
      {3001, "cbLoadFactor", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {3002, "edtNu", K::ikCurrencyEdit, Q::qkForce, L::lkPlusMinusF, W::wbCompare, {cPicture}},
      {3003, "edtVuy", K::ikCurrencyEdit, Q::qkForce, L::lkPlusMinusF, W::wbCompare, {cPicture}},
      {3004, "edtVuz", K::ikCurrencyEdit, Q::qkForce, L::lkPlusMinusF, W::wbCompare, {cPicture}},
      {3005, "edtMux", K::ikCurrencyEdit, Q::qkMoment, L::lkPlusMinusF, W::wbCompare, {cPicture}},
      {3006, "edtMuy", K::ikCurrencyEdit, Q::qkMoment, L::lkPlusMinusF, W::wbCompare, {cPicture}},
      {3007, "edtMuz", K::ikCurrencyEdit, Q::qkMoment, L::lkPlusMinusF, W::wbCompare, {cPicture}},
      {3008, "chkBuiltUpGroutPads", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {3009, "chkSustainedTension", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {4001, "edtEccentricityY", K::ikCurrencyEdit, Q::qkLength, L::lkPlusMinusL, W::wbCompare, {cPicture}},
      {4002, "edtEccentricityZ", K::ikCurrencyEdit, Q::qkLength, L::lkPlusMinusL, W::wbCompare, {cPicture}},
      {5000, "edtProjectName", K::ikTextEdit, Q::qkNone, L::lkNone, W::wbProjectInfo, {}},
      {5001, "edtProjectNumber", K::ikTextEdit, Q::qkNone, L::lkNone, W::wbProjectInfo, {}},
      {5002, "edtProjectDeadline", K::ikDateEdit, Q::qkNone, L::lkNone, W::wbProjectInfo, {}},
      {5003, "mmoComments", K::ikMemo, Q::qkNone, L::lkNone, W::wbProjectInfo, {}},
      {10000, "chkSeismicCategoryCDEF", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbAlways, {}},
      {10001, "chkIsSeismicEU", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {10002, "cbSeismicCategory", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {10003, "chkLoadLessThan20Percent", K::ikCheckBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {10004, "cbSeismicDesignOptions", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {10005, "cbSeismicCondition", K::ikComboBox, Q::qkNone, L::lkNone, W::wbCompare, {}},
      {10006,
       "edtSeismicDisplacementLimitTension",
       K::ikCurrencyEdit,
       Q::qkLength,
       L::lkZeroToF,
       W::wbCompare,
       {}},
      {10007,
       "edtSeismicDisplacementLimitShear",
       K::ikCurrencyEdit,
       Q::qkLength,
       L::lkZeroToF,
       W::wbCompare,
       {}},
  };
  // Each party takes six consecutive ids from its first one, so the contractor covers 5021 to 5026
  // and the next block at 5031 does not overlap. The spelling in Party becomes part of the control
  // names and has to match them.
  const struct {
    std::int32_t First;
    const char* Party;
  } parties[] = {
      {cInfoContractor, "Contractor"}, {cInfoSubContractor, "SubContractor"}, {cInfoEngineer, "Engeneer"}};
  // The names are those of the controls; they are kept in a static list so the views stay valid.
  static const std::vector<std::string> names = [&] {
    // The strings are complete before any view of them is taken. Adding names later could
    // reallocate the vector and leave views of short strings dangling.
    std::vector<std::string> result;
    for (const auto& p : parties)
      for (const char* row :
           {"edt%Name", "edt%Contact", "mmo%Address", "edt%Telephone", "edt%Fax", "edt%Email"}) {
        std::string name(row);
        // Every pattern needs its % sign: without one, find returns npos and replace throws
        // std::out_of_range.
        name.replace(name.find('%'), 1, p.Party);
        // The engineer's telephone control was named without its final e.
        if (name == "edtEngeneerTelephone") name = "edtEngeneerTelephon";
        // Names are stored party by party, six at a time, which the index party * 6 + row below
        // depends on.
        result.push_back(name);
      }
    return result;
  }();
  // Party 1 with row 2 gives id 5033 and names[8], which is mmoSubContractorAddress. Row 2 is the
  // address, the one memo among the six; the others are text edits. The bounds 3 and 6 must follow
  // the two lists above if those grow.
  for (std::size_t party = 0; party < 3; ++party)
    for (std::int32_t row = 0; row < 6; ++row)
      t.push_back({parties[party].First + row,
                   names[party * 6 + static_cast<std::size_t>(row)],
                   row == 2 ? K::ikMemo : K::ikTextEdit,
                   Q::qkNone,
                   L::lkNone,
                   W::wbProjectInfo,
                   {}});
  // The appended rows, 5021 to 5046, come after 10007 until this sort puts them in place. Without
  // it the binary search in FindInputItem would miss rows.
  std::sort(t.begin(), t.end(), [](const TInputItem& a, const TInputItem& b) { return a.FId < b.FId; });
  return t;
}

}  // namespace

std::span<const TInputItem> InputItems() {
  // Initialised once even when several threads call first, and never changed afterwards, so the
  // span and pointers to its rows stay valid until the program's static objects are destroyed.
  static const std::vector<TInputItem> table = MakeTable();
  return table;
}

const TInputItem* FindInputItem(std::int32_t aId) {
  const auto items = InputItems();
  // Finds the first row whose id is not below aId. That may be a neighbour, so the id is compared
  // again: 2017 has no row, the search stops at 2018 and the result is null. An id above 10007
  // ends at items.end(), which must be tested before it is dereferenced.
  const auto it = std::lower_bound(items.begin(), items.end(), aId,
                                   [](const TInputItem& item, std::int32_t id) { return item.FId < id; });
  return it != items.end() && it->FId == aId ? &*it : nullptr;
}

// The result depends only on the two arguments. In metric units lkPlusMinusL gives -1000 to 1000,
// in imperial units -40 to 40.
TNumberLimits LimitsOf(TLimitKind aLimits, catalogue::TUnitSystem aUnitSystem) {
  const bool imperial = aUnitSystem == catalogue::TUnitSystem::usImperial;
  // Any unit system other than usImperial gets the metric numbers. In metric units both l and f
  // are 1000, so mixing them up would show only in imperial units, where they are 40 and 1000000.
  const double l = imperial ? 40.0 : 1000.0;
  const double f = imperial ? 1000000.0 : 1000.0;
  switch (aLimits) {
    case TLimitKind::lkZeroToL:
    case TLimitKind::lkZeroToF:
      return {0, l};
    case TLimitKind::lkPlusMinusL:
      return {-l, l};
    case TLimitKind::lkSpacing:
      // Same range as lkZeroToL; the third value sets FRefuseNegative, which the other kinds leave
      // false.
      return {0, l, true};
    case TLimitKind::lkPlusMinusF:
      return {-f, f};
    case TLimitKind::lkRestraint:
      // The restraint and the angle below have the same limits in both unit systems.
      return {1.0, 2.0};
    case TLimitKind::lkAngle:
      return {-360.0, 360.0};
    case TLimitKind::lkNone:
      // There is no default label, so a compiler that checks enum switches can report a newly
      // added kind.
      break;
  }
  // Minimum and maximum are both 0 here, which stands for no limits rather than for a range. A
  // caller has to recognise lkNone before clamping, or every number would become 0.
  return {};
}

}  // namespace gui
