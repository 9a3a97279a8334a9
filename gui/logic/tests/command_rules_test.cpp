/*
 * Checks whether a list of severities still allows a calculation, and which commands, tabs and
 * views are available in a given window state. UpdateVisibilities takes a filled TWindowState and
 * returns the resulting states, so the tests change a few fields and call it again. The state
 * carries its own FCanCalculate flag, which the tests set by hand, so the two rules are checked
 * independently of each other.
 */
#include "gui/logic/command_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace gui {
namespace {

using core::TSeverityType;

TEST(CanCalculate, IsRefusedByAnErrorAndByTheMoreSeriousFatal) {
  struct TCase {
    std::vector<TSeverityType> FList;
    bool FExpected;
  };
  // An empty list allows the calculation, and the place of an entry does not matter: a Fatal
  // between a Hint and a Warning still refuses. A rule that looked for Error alone would let the
  // two Fatal rows through.
  const TCase cases[] = {
      {{}, true},
      {{TSeverityType::Note, TSeverityType::Hint, TSeverityType::Warning}, true},
      {{TSeverityType::Warning, TSeverityType::Error}, false},
      {{TSeverityType::Fatal}, false},
      {{TSeverityType::Hint, TSeverityType::Fatal, TSeverityType::Warning}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(CanCalculate(c.FList), c.FExpected) << c.FList.size();
}

TEST(UpdateVisibilities, NextTabNeedsACalculationOnTheLoadsTabAndAResultOnTheResultTab) {
  struct TCase {
    int FTab;
    bool FCanCalculate;
    bool FHasResult;
    bool FPrev;
    bool FNext;
  };
  // Tab 0 has no previous tab and tab 6 no next one. Tab 3 leads on even without a calculation,
  // tab 4 needs FCanCalculate, and tab 5 needs a result: {5, true, false} gives no next tab, {5,
  // true, true} does.
  const TCase cases[] = {
      {0, false, false, false, true}, {3, false, false, true, true}, {4, false, false, true, false},
      {4, true, false, true, true},   {5, true, false, true, false}, {5, true, true, true, true},
      {6, true, true, true, false},
  };
  for (const auto& c : cases) {
    TWindowState state;
    state.FSelectedTab = c.FTab;
    state.FCanCalculate = c.FCanCalculate;
    state.FHasCurrentAnchorResult = c.FHasResult;
    const auto states = UpdateVisibilities(state);
    EXPECT_EQ(states.Command(ctPrevTab).FEnabled, c.FPrev) << "tab " << c.FTab;
    EXPECT_EQ(states.Command(ctNextTab).FEnabled, c.FNext) << "tab " << c.FTab;
  }
}

TEST(UpdateVisibilities, APlausibilityErrorDisablesCalculateAndHidesTheResultAndReportTabs) {
  TWindowState state;
  // An existing result does not help here: with FCanCalculate false, tabs 5 and 6 are disabled
  // although FHasCurrentAnchorResult is true.
  state.FCanCalculate = false;
  state.FHasCurrentAnchorResult = true;
  const auto blocked = UpdateVisibilities(state);
  EXPECT_FALSE(blocked.Command(ctCalculate).FEnabled);
  EXPECT_FALSE(blocked.FTabEnabled[5]);
  EXPECT_FALSE(blocked.FTabEnabled[6]);
  EXPECT_FALSE(blocked.FResultOverviewVisible);
  EXPECT_FALSE(blocked.FPrintPreviewVisible);

  // The result overview needs just the permission to calculate, while the print preview and tab 6
  // need a current result as well.
  state.FCanCalculate = true;
  state.FHasCurrentAnchorResult = false;
  const auto noResult = UpdateVisibilities(state);
  EXPECT_TRUE(noResult.Command(ctCalculate).FEnabled);
  EXPECT_TRUE(noResult.FResultOverviewVisible);
  EXPECT_FALSE(noResult.FPrintPreviewVisible);
  EXPECT_FALSE(noResult.FTabEnabled[6]);
}

TEST(UpdateVisibilities, ChecksTheEditionAndUnitSystemOfThePositionAndHidesTheRest) {
  TWindowState state;
  state.FEdition = 3;
  state.FUnitSystem = cUnitSystemMetric;
  state.FCountryMenuEntries = 1;
  // FDesignMethod keeps its default here, under which edition 3 checks the 318-14 command and the
  // TR 029 command stays hidden.
  auto states = UpdateVisibilities(state);
  EXPECT_FALSE(states.Command(ctDesignMethodACI318_08).FChecked);
  EXPECT_FALSE(states.Command(ctDesignMethodACI318_11).FChecked);
  EXPECT_TRUE(states.Command(ctDesignMethodACI318_14).FChecked);
  EXPECT_FALSE(states.Command(ctDesignMethodTR029).FVisible);
  EXPECT_TRUE(states.Command(ctUnitSystemMetric).FChecked);
  EXPECT_FALSE(states.Command(ctUnitSystemImperial).FChecked);
  EXPECT_FALSE(states.Command(ctCountry).FVisible) << "a single country needs no menu";
  EXPECT_FALSE(states.Command(ctHelp).FVisible) << "no help document";

  // The same state is reused, so edition 3 and the metric system still stand. Under TR 029 the
  // 318-14 command loses its check all the same, and the unit system command is hidden.
  state.FDesignMethod = cDesignMethodTR029;
  state.FCountryMenuEntries = 2;
  state.FHelpDocumentExists = true;
  states = UpdateVisibilities(state);
  EXPECT_FALSE(states.Command(ctUnitSystem).FVisible);
  EXPECT_FALSE(states.Command(ctDesignMethodACI318_14).FChecked) << "no edition is checked outside ACI 318";
  EXPECT_TRUE(states.Command(ctCountry).FVisible);
  EXPECT_TRUE(states.Command(ctHelp).FVisible);
}

}  // namespace
}  // namespace gui
