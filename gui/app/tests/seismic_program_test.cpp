// bin/dovetta's plausibility list after a seismic design, over the real session, the built libraries and
// catalogue (offscreen): the warnings of what the design assumes stand in the window's list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/app/model/anchor_project.h"
#include "core/app/session/design_session.h"
#include "core/app/session/dm_anchor.h"
#include "foundation/number_format.h"
#include "gui/app/tests/program_harness.h"
#include "gui/logic/command_rules.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/input_pages.h"
#include "gui/widgets/plausibility_list.h"
#include "gui/widgets/result_list_model.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "gui/window/pages.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

struct TSeismicProgram : testing_support::TMakerClasses {
  TSeismicProgram()
      : FSession(platform::TProgramPaths(DOVETTA_PROGRAM_FOLDER), std::vector<std::string>{}),
        FPages(FSession.Session().DataModule(), [this](std::int32_t aId) { return FSession.Text(aId); }),
        FWindow(FSession, FDialogs, InputPageFactories(FPages)) {}

  bool Calculate() {
    FWindow.ActButtonExecute(ctCalculate);
    return QTest::qWaitFor(
        [this] { return FSession.RunningCount() == 0 && !FWindow.ProgressWindow()->isVisible(); }, 60000);
  }
  core::TAnchorPosition& Position() { return *FSession.Session().Project().CurrentPosition(); }
  // The rows of the window's plausibility list.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const TPlausibilityListModel& model = *FWindow.PlausibilityPage()->Model();
    for (int i = 0; i < model.rowCount(); ++i)
      rows.push_back(model.data(model.index(i), Qt::DisplayRole).toString().toStdString());
    return rows;
  }

  TDesignWindowSession FSession;
  TRecordingDialogs FDialogs;
  TDataModulePageContext FPages;
  TfrmFenwaAnchorMain FWindow;
};

class SeismicProgram : public ::testing::Test {
 protected:
  SeismicProgram() { testing_support::EnsureApplication(); }
  testing_support::TFreshSettings FSettings;
};

bool HasRowStartingWith(const std::vector<std::string>& aRows, const std::string& aStart) {
  for (const std::string& row : aRows)
    if (row.rfind(aStart, 0) == 0) return true;
  return false;
}

// seismic_sdc_d.json designs one anchor in category D; on every anchor concrete breakout or pull-out
// governs the tension. The window lists the assumption of the edition and the struck ductile-steel
// option for the selected anchor in every edition, and neither once the position is in category B.
TEST_F(SeismicProgram, TheWindowListsWhatASeismicDesignAssumes) {
  TSeismicProgram program;
  ASSERT_TRUE(
      program.FWindow.LoadProject(std::filesystem::path(DOVETTA_SAMPLE_PROJECTS) / "seismic_sdc_d.json"));
  using E = core::TDesignMethodACI318Type;
  const std::pair<E, const char*> editions[] = {{E::dmACI318_08, "ACI 318-08 D.3.3:"},
                                                {E::dmACI318_11, "ACI 318-11 D.3.3:"},
                                                {E::dmACI318_14, "ACI 318-14 17.2.3:"}};
  for (const auto& [edition, clause] : editions) {
    SCOPED_TRACE(clause);
    for (const auto category : {catalogue::TACI_SeismicCategory::scD, catalogue::TACI_SeismicCategory::scB}) {
      program.Position().SetDesignMethodACI318(edition);
      program.Position().Seismic().FCategoryACI = category;
      ASSERT_TRUE(program.Calculate());
      ASSERT_TRUE(program.FSession.HasCurrentAnchorResult());
      const auto rowsOfResult = program.FSession.ResultRows();
      const auto calculated = std::find_if(rowsOfResult.begin(), rowsOfResult.end(),
                                           [](const TResultRow& aRow) { return aRow.FUtilisation >= 0; });
      ASSERT_NE(calculated, rowsOfResult.end());
      program.FSession.SelectAnchorResult(calculated->FAnchorId);
      program.FWindow.PlausibilityPage()->UpdatePlausibilities();
      const std::vector<std::string> rows = program.Rows();
      const bool seismic = category == catalogue::TACI_SeismicCategory::scD;
      EXPECT_EQ(HasRowStartingWith(rows, std::string("Seismic Design Category D, ") + clause), seismic)
          << ::testing::PrintToString(rows);
      EXPECT_EQ(HasRowStartingWith(rows,
                                   "For this anchor the steel strength of a ductile steel element does not "
                                   "govern (a concrete or bond failure governs the tension"),
                seismic)
          << ::testing::PrintToString(rows);
    }
  }
}

// The verdict of a seismic design that ductile steel does not govern says its condition in the window's
// result list. seismic_sdc_d.json: N_u = 1500 lbf only, breakout or pull-out governs every anchor's
// tension. In 318-08 the utilisation at 0.4 times the design strengths (D.3.3.6) is the governing one
// divided by 0.4 (no shear, no interaction): at most 40 % reads "verified with 0.4 times", above it
// "only if the attachment yields"; 318-14 names options (b) to (d) of 17.2.3.4.3; in category B the plain
// "Anchor verified". Shown on screen and saved as build/screenshots/seismic_conditional_verdict.png.
TEST(DovettaProgram, TheResultListSaysTheConditionOfASeismicVerdict) {
  testing_support::EnsureApplication();
  const testing_support::TFreshSettings settings;
  TSeismicProgram program;
  ASSERT_TRUE(
      program.FWindow.LoadProject(std::filesystem::path(DOVETTA_SAMPLE_PROJECTS) / "seismic_sdc_d.json"));
  program.FWindow.resize(1280, 800);
  program.FWindow.show();
  using E = core::TDesignMethodACI318Type;
  using C = catalogue::TACI_SeismicCategory;
  const struct {
    E Edition;
    C Category;
  } cases[] = {{E::dmACI318_14, C::scD}, {E::dmACI318_14, C::scB}, {E::dmACI318_08, C::scD}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Edition) * 10 + static_cast<int>(c.Category));
    program.Position().SetDesignMethodACI318(c.Edition);
    program.Position().Seismic().FCategoryACI = c.Category;
    ASSERT_TRUE(program.Calculate());
    QApplication::processEvents();
    const TResultListModel& model = *program.FWindow.ResultPage()->ResultModel();
    int verified = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const double utilisation = model.Rows()[static_cast<std::size_t>(row)].FUtilisation;
      if (utilisation < 0 || utilisation > 100) continue;
      ++verified;
      const std::string verdict =
          model.data(model.index(row, TResultListModel::rcResults), Qt::DisplayRole).toString().toStdString();
      if (c.Category == C::scB) {
        EXPECT_EQ(verdict, "Anchor verified");
      } else if (c.Edition == E::dmACI318_14) {
        EXPECT_EQ(verdict,
                  "Anchor verified only if option (b), (c) or (d) of ACI 318-14 17.2.3.4.3 is shown for the "
                  "tension");
      } else {
        const std::string reduced = foundation::FormatNumber(utilisation / 0.4, 2) + " %";
        EXPECT_EQ(verdict,
                  utilisation / 0.4 <= 100
                      ? "Anchor verified with 0.4 times the design strengths (ACI 318-08 D.3.3.6): " + reduced
                      : "Anchor verified only if the attachment yields (ACI 318-08 D.3.3.5); with 0.4 "
                        "times the design strengths (D.3.3.6): " +
                            reduced);
      }
    }
    EXPECT_GT(verified, 10);
  }
  QDir().mkpath(testing_support::PicturePath("screenshots"));
  program.FWindow.grab().save(testing_support::PicturePath("screenshots/seismic_conditional_verdict.png"));
}

}  // namespace
}  // namespace gui
