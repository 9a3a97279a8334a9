/*
 * Translates numbered change items into reactions and builds the item lists that a change of
 * setting queues. The functions for unit system, design method, language and country only fill a
 * TSettingChange; they deliver nothing themselves. DispatchChange handles one item at a time,
 * picking the window call through WindowReaction. No state is kept between calls.
 */
#include "gui/logic/change_items.h"

namespace gui {

TWindowReaction WindowReaction(std::int32_t aItem) {
  switch (aItem) {
    case ciReloadEditors:
      return TWindowReaction::wrShowUnitSystemAndDesignMethod;
    case ciRebuildPicture:
      return TWindowReaction::wrRebuildPicture;
    case ciUpdateVisibilities:
      return TWindowReaction::wrUpdateVisibilities;
    case ciCalculate:
      return TWindowReaction::wrCalculate;
    case ciLoadResStrings:
      return TWindowReaction::wrLoadResStrings;
    default:
      return TWindowReaction::wrNone;
  }
}

// An item may react here, in WindowReaction, in both or in neither: item 3 has a reaction in both,
// item 23 only here, item 15 only there.
TResultPageReaction ResultPageReaction(std::int32_t aItem) {
  switch (aItem) {
    case ciReloadEditors:
      return TResultPageReaction::rpInitEditors;
    case ciClearColumnFilters:
      return TResultPageReaction::rpClearColumnFilters;
    case cInputConcreteZone:
    case cInputFilterMechanical:
    case cInputFilterAdhesive:
    case cInputFilterDiameterUnit:
    case cInputFilterRebar:
    case cInputFilterThreadedRod:
      return TResultPageReaction::rpRefillAnchorListAndClearResult;
    default:
      return TResultPageReaction::rpNone;
  }
}

namespace {

constexpr int cReportTab = 6;
constexpr int cResultTab = 5;

// The common tail: leave the report for the result overview, clear the candidate filters, and
// recalculate when the result page is (or has just become) visible.
void AddTail(TSettingChange& aChange, int aSelectedTab, bool aResultPageVisible) {
  // This must precede the test of FSelectTab below. From tab 6 with the result page hidden,
  // FSelectTab becomes 5 and ciCalculate is still queued.
  if (aSelectedTab == cReportTab) aChange.FSelectTab = cResultTab;
  aChange.FItems.push_back(ciClearColumnFilters);
  // Tests whether a tab was set, not its number.
  if (aResultPageVisible || aChange.FSelectTab) aChange.FItems.push_back(ciCalculate);
}

}  // namespace

TSettingChange UnitSystemChanged(int aSelectedTab, bool aResultPageVisible) {
  // UnitSystemChanged(6, false) yields items 3, 11, 23, 15 and tab 5; UnitSystemChanged(1, false)
  // yields 3, 11, 23 and no tab.
  TSettingChange change{{ciReloadEditors, ciRebuildPicture}, std::nullopt, false};
  AddTail(change, aSelectedTab, aResultPageVisible);
  return change;
}

TSettingChange DesignMethodChanged(int aSelectedTab, bool aResultPageVisible) {
  TSettingChange change{{ciLoadResStrings, ciReloadEditors, ciRebuildPicture}, std::nullopt, false};
  AddTail(change, aSelectedTab, aResultPageVisible);
  return change;
}

TSettingChange LanguageChanged(int aSelectedTab, bool aResultPageVisible) {
  // AddTail is not used, because the report tab stays selected here and FRebuildReport is raised
  // instead. Only a visible result page adds the calculation.
  TSettingChange change{{ciReloadEditors, ciClearColumnFilters}, std::nullopt, aSelectedTab == cReportTab};
  if (aResultPageVisible) change.FItems.push_back(ciCalculate);
  return change;
}

TSettingChange CountryChanged(bool aResultPageVisible) {
  TSettingChange change{{ciClearColumnFilters}, std::nullopt, false};
  if (aResultPageVisible) change.FItems.push_back(ciCalculate);
  return change;
}

void DispatchChange(IChangeTarget& aTarget, std::int32_t aItem) {
  switch (WindowReaction(aItem)) {
    case TWindowReaction::wrShowUnitSystemAndDesignMethod:
      aTarget.ShowUnitSystemAndDesignMethod();
      break;
    case TWindowReaction::wrRebuildPicture:
      aTarget.RebuildPicture();
      break;
    case TWindowReaction::wrUpdateVisibilities:
      aTarget.UpdateVisibilities();
      break;
    case TWindowReaction::wrCalculate:
      aTarget.CalcAnchor();
      break;
    case TWindowReaction::wrLoadResStrings:
      aTarget.LoadResStrings();
      break;
    case TWindowReaction::wrNone:
      break;
  }
  // Runs for items without a window reaction too: input id 2001 gives wrNone, yet the pages, the
  // check and the caption still follow.
  aTarget.NotifyPages(aItem);
  aTarget.CheckGlobalPlausibility();
  aTarget.UpdateCaption();
}

}  // namespace gui
