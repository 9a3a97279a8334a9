/*
 * Computes the state of commands and tabs from a plain window record. CanCalculate judges the
 * severities; UpdateVisibilities takes such an answer as FCanCalculate and returns a fresh set of
 * states, with nothing remembered from the last call.
 */
#include "gui/logic/command_rules.h"

#include <algorithm>

namespace gui {

bool CanCalculate(std::span<const core::TSeverityType> aSeverities) {
  // An empty list gives true.
  return std::none_of(aSeverities.begin(), aSeverities.end(), [](core::TSeverityType aSeverity) {
    return aSeverity == core::TSeverityType::Error || aSeverity == core::TSeverityType::Fatal;
  });
}

// A tag without an entry comes back as visible, enabled and unchecked.
TCommandState TCommandStates::Command(int aTag) const {
  const auto it = FCommands.find(aTag);
  return it == FCommands.end() ? TCommandState{} : it->second;
}

namespace {

// Applies the conditions of the tab being entered, so they must match FTabEnabled below: leaving
// tab 4 needs what tab 5 needs, leaving tab 5 what tab 6 needs. The last tab, 6, has no successor.
bool NextTabEnabled(const TWindowState& aState) {
  if (aState.FSelectedTab >= cTabCount - 1) return false;
  if (aState.FSelectedTab == 4) return aState.FCanCalculate;
  if (aState.FSelectedTab == 5) return aState.FCanCalculate && aState.FHasCurrentAnchorResult;
  return true;
}

TCommandState Checked(bool aChecked) {
  return {true, true, aChecked};
}

}  // namespace

TCommandStates UpdateVisibilities(const TWindowState& aState) {
  const bool canReport = aState.FCanCalculate && aState.FHasCurrentAnchorResult;
  const bool aci = aState.FDesignMethod == cDesignMethodACI318;
  TCommandStates states;
  auto& c = states.FCommands;
  c[ctHelp] = {aState.FHelpDocumentExists, true, false};
  // FEdition holds one number, so at most one of the three editions is checked, and none under
  // another design method.
  c[ctDesignMethodACI318_08] = Checked(aci && aState.FEdition == 1);
  c[ctDesignMethodACI318_11] = Checked(aci && aState.FEdition == 2);
  c[ctDesignMethodACI318_14] = Checked(aci && aState.FEdition == 3);
  c[ctDesignMethodTR029] = {false, true, false};
  c[ctCalculate] = {true, aState.FCanCalculate, false};
  c[ctPrevTab] = {true, aState.FSelectedTab > 0, false};
  c[ctNextTab] = {true, NextTabEnabled(aState), false};
  c[ctUnitSystem] = {aState.FDesignMethod != cDesignMethodTR029, true, false};
  c[ctUnitSystemImperial] = Checked(aState.FUnitSystem == cUnitSystemImperial);
  c[ctUnitSystemMetric] = Checked(aState.FUnitSystem == cUnitSystemMetric);
  c[ctCountry] = {aState.FCountryMenuEntries > 1, true, false};
  // All tabs are opened first; the two lines after it then restrict tabs 5 and 6, so the order
  // matters.
  states.FTabEnabled.fill(true);
  states.FTabEnabled[5] = aState.FCanCalculate;
  states.FTabEnabled[6] = canReport;
  states.FResultOverviewVisible = aState.FCanCalculate;
  states.FPrintPreviewVisible = canReport;
  return states;
}

}  // namespace gui
