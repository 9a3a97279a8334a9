/*
 * Pins down how a changed item number fans out: which reaction the window and the result page
 * take, which items a settings change queues, and what DispatchChange calls on its target for one
 * item. A settings change hands back an ordered list of items plus an optional tab to select; the
 * dispatcher handles one item per call, so the order inside those lists is part of what is
 * checked. The last test covers TCalcRuns, which decides whether a finished calculation may still
 * deliver its result.
 */
#include "gui/logic/change_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gui {
namespace {

TEST(ChangeItems, EachItemHasItsWindowAndResultPageReaction) {
  struct TCase {
    std::int32_t FItem;
    TWindowReaction FWindow;
    TResultPageReaction FResultPage;
  };
  using W = TWindowReaction;
  using R = TResultPageReaction;
  const TCase cases[] = {
      {3, W::wrShowUnitSystemAndDesignMethod, R::rpInitEditors},
      {11, W::wrRebuildPicture, R::rpNone},
      {12, W::wrUpdateVisibilities, R::rpNone},
      {15, W::wrCalculate, R::rpNone},
      {21, W::wrLoadResStrings, R::rpNone},
      {23, W::wrNone, R::rpClearColumnFilters},
      {28, W::wrNone, R::rpNone},
      {29, W::wrNone, R::rpNone},
      {1001, W::wrNone, R::rpNone},
      {1002, W::wrNone, R::rpRefillAnchorListAndClearResult},
      {7001, W::wrNone, R::rpRefillAnchorListAndClearResult},
      {7002, W::wrNone, R::rpRefillAnchorListAndClearResult},
      {7003, W::wrNone, R::rpRefillAnchorListAndClearResult},
      {7004, W::wrNone, R::rpNone},
      {7005, W::wrNone, R::rpRefillAnchorListAndClearResult},
      {7006, W::wrNone, R::rpRefillAnchorListAndClearResult},
  };
  // The item number is streamed so that a failure names its row. Items 28, 29, 1001 and 7004 have
  // no reaction on either side, which keeps them apart from neighbours such as 1002 and 7003 that
  // refill the anchor list.
  for (const auto& c : cases) {
    EXPECT_EQ(WindowReaction(c.FItem), c.FWindow) << c.FItem;
    EXPECT_EQ(ResultPageReaction(c.FItem), c.FResultPage) << c.FItem;
  }
}

TEST(SettingChanges, TheReportTabMovesToTheResultOverviewWhichThenRecalculates) {
  // Leaving the report, tab 6, selects tab 5 and appends 15, the item whose window reaction is
  // wrCalculate. The same change made on tab 2 queues no 15 and selects no tab.
  const auto fromReport = UnitSystemChanged(6, false);
  EXPECT_EQ(fromReport.FItems, (std::vector<std::int32_t>{3, 11, 23, 15}));
  EXPECT_EQ(fromReport.FSelectTab, 5);

  const auto onInputs = UnitSystemChanged(2, false);
  EXPECT_EQ(onInputs.FItems, (std::vector<std::int32_t>{3, 11, 23}));
  EXPECT_FALSE(onInputs.FSelectTab);

  // Item 21 leads the list, so the resource strings are reloaded before 3, 11 and 23 get their
  // turn, and the calculation comes last.
  const auto method = DesignMethodChanged(5, true);
  EXPECT_EQ(method.FItems, (std::vector<std::int32_t>{21, 3, 11, 23, 15}));

  const auto language = LanguageChanged(6, false);
  EXPECT_EQ(language.FItems, (std::vector<std::int32_t>{3, 23}));
  EXPECT_TRUE(language.FRebuildReport);
  EXPECT_FALSE(language.FSelectTab) << "a language change stays on the report and rebuilds it";

  EXPECT_EQ(CountryChanged(true).FItems, (std::vector<std::int32_t>{23, 15}));
  EXPECT_EQ(CountryChanged(false).FItems, (std::vector<std::int32_t>{23}));
}

// Records each callback as a short word in call order, so one vector comparison checks both which
// calls were made and their sequence. NotifyPages adds the item number because it is the one
// callback that receives it.
class TRecordingTarget : public IChangeTarget {
 public:
  std::vector<std::string> FCalls;
  void ShowUnitSystemAndDesignMethod() override { FCalls.push_back("show"); }
  void RebuildPicture() override { FCalls.push_back("picture"); }
  void UpdateVisibilities() override { FCalls.push_back("visibilities"); }
  void CalcAnchor() override { FCalls.push_back("calc"); }
  void LoadResStrings() override { FCalls.push_back("texts"); }
  void NotifyPages(std::int32_t aItem) override { FCalls.push_back("pages " + std::to_string(aItem)); }
  void CheckGlobalPlausibility() override { FCalls.push_back("check"); }
  void UpdateCaption() override { FCalls.push_back("caption"); }
};

TEST(DispatchChange, RunsTheOwnReactionThenThePagesTheCheckAndTheCaptionForEveryItem) {
  TRecordingTarget target;
  // ciCalculate is item 15, as the recorded "pages 15" shows, and CalcAnchor runs before the pages
  // hear of it. Item 2005 has no reaction of its own, so its trace starts with the pages.
  DispatchChange(target, ciCalculate);
  DispatchChange(target, 2005);
  EXPECT_EQ(target.FCalls, (std::vector<std::string>{"calc", "pages 15", "check", "caption", "pages 2005",
                                                     "check", "caption"}));
}

}  // namespace
}  // namespace gui

#include "gui/logic/calc_runs.h"

namespace gui {
namespace {

TEST(CalcRuns, OnlyTheLastStartedRunIsTakenAndEndsTheRunning) {
  TCalcRuns runs;
  EXPECT_FALSE(runs.IsRunning());
  // Starting again while a run is going supersedes that run: Finished then accepts just the value
  // the later Start returned. A stale finish returns false and leaves IsRunning true.
  const auto first = runs.Start();
  const auto second = runs.Start();
  EXPECT_TRUE(runs.IsRunning());
  EXPECT_FALSE(runs.Finished(first)) << "a superseded run's result is dropped";
  EXPECT_TRUE(runs.IsRunning()) << "the progress stays while the last run goes on";
  EXPECT_TRUE(runs.Finished(second));
  EXPECT_FALSE(runs.IsRunning());
  EXPECT_FALSE(runs.Finished(second)) << "a run is taken once";

  // Cancel makes even the latest run stale, so a result that arrives afterwards is refused in the
  // same way as a superseded one.
  const auto third = runs.Start();
  runs.Cancel();
  EXPECT_FALSE(runs.Finished(third)) << "a reset drops the run that was going";
}

}  // namespace
}  // namespace gui
