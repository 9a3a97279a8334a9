// bin/dovetta's result page as the program puts it together (real session, built libraries and
// catalogue, every page of the program), on an X display: run under xvfb-run (label gl).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "catalogue/duebel.h"
#include "core/app/session/design_session.h"
#include "gui/app/picture_report_pages.h"
#include "gui/app/tests/program_harness.h"
#include "gui/logic/change_items.h"
#include "gui/logic/command_rules.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/input_pages.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

QApplication& ResultApp() {
  return testing_support::ProgramApplication();
}

test_support::TempDir* ConfigFolder() {
  static test_support::TempDir folder;
  setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (folder.Path() / "system").c_str(), 1);
  return &folder;
}

struct TResultProgram {
  TResultProgram()
      : FSettings((ResultApp(), ConfigFolder())),
        FSession(platform::TProgramPaths(DOVETTA_PROGRAM_FOLDER), std::vector<std::string>{}),
        FPages(FSession.Session().DataModule(), [this](std::int32_t aId) { return FSession.Text(aId); }),
        FWindow(FSession, FDialogs, Factories()) {}

  TPageFactories Factories() {
    TPageFactories factories = InputPageFactories(FPages);
    factories.merge(PictureAndReportFactories(FSession));
    return factories;
  }

  // Waits for the run the last change started and its result.
  bool Finished() {
    return QTest::qWaitFor(
        [this] {
          return FSession.RunningCount() == 0 && !FWindow.ProgressWindow()->isVisible() &&
                 FWindow.ResultPage()->ResultModel()->rowCount() > 0;
        },
        60000);
  }

  // Whether each anchor of the session's result is adhesive.
  std::vector<bool> AdhesiveResults() {
    std::vector<bool> adhesive;
    for (const auto& result : FSession.Session().DataModule().Result().DuebelResultList())
      adhesive.push_back(result->CustomDuebel() && result->CustomDuebel()->IsAdhesiveAnchor());
    return adhesive;
  }

  void Click(QCheckBox* aBox) {
    QTest::mouseClick(aBox, Qt::LeftButton, {}, QPoint(6, aBox->height() / 2));
    QApplication::processEvents();
  }

  test_support::TempDir* FSettings;
  TDesignWindowSession FSession;
  TRecordingDialogs FDialogs;
  TDataModulePageContext FPages;
  TfrmFenwaAnchorMain FWindow;
};

// adhesive_sustained.json offers adhesive threaded rods only. With the mechanical anchors ticked the
// calculation designs both kinds; unticking the adhesive anchors then designs the mechanical ones only.
// The whole result page (both halves) is saved in the build folder for a look by eye.
TEST(DovettaProgram, UntickingTheAdhesiveFilterDesignsNoAdhesiveAnchor) {
  TResultProgram program;
  ASSERT_TRUE(program.FWindow.LoadProject(std::filesystem::path(DOVETTA_SAMPLE_PROJECTS) /
                                          "adhesive_sustained.json"));
  program.FWindow.resize(1400, 900);
  program.FWindow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.FWindow));
  program.FWindow.ActButtonExecute(ctCalculate);
  ASSERT_TRUE(program.Finished());
  TfrmResult& page = *program.FWindow.ResultPage();
  QCheckBox* mechanical = page.FilterCheckBox(cInputFilterMechanical);
  QCheckBox* adhesive = page.FilterCheckBox(cInputFilterAdhesive);
  ASSERT_TRUE(mechanical->isVisible());
  ASSERT_FALSE(mechanical->isChecked());
  ASSERT_TRUE(adhesive->isChecked());
  std::vector<bool> kinds = program.AdhesiveResults();
  ASSERT_FALSE(kinds.empty());
  EXPECT_TRUE(std::all_of(kinds.begin(), kinds.end(), [](bool aAdhesive) { return aAdhesive; }));
  // The sample catalogue's injection system has one approval, FER-3104, with an English file (its
  // standard language) and a Spanish one, and no other document.
  ASSERT_TRUE(page.AnchorGroup()->isVisible());
  ASSERT_TRUE(page.ApprovalButton()->isVisible());
  EXPECT_FALSE(page.DocumentButton()->isVisible());
  ASSERT_EQ(page.ApprovalButton()->menu()->actions().size(), 1);
  EXPECT_TRUE(page.ApprovalButton()->menu()->actions().front()->text().endsWith("FER-3104"));
  EXPECT_EQ(page.ApprovalButton()->menu()->actions().front()->toolTip().toStdString(),
            "docs/en/FER-3104.pdf");

  program.Click(mechanical);
  ASSERT_TRUE(program.Finished());
  kinds = program.AdhesiveResults();
  EXPECT_NE(std::count(kinds.begin(), kinds.end(), true), 0);
  EXPECT_NE(std::count(kinds.begin(), kinds.end(), false), 0);
  // Every candidate is designed, and only those.
  EXPECT_EQ(static_cast<int>(kinds.size()), page.AnchorList()->Proxy()->rowCount());
  QApplication::processEvents();
  program.FWindow.grab().save(testing_support::PicturePath("dovetta_result_page.png"));

  program.Click(adhesive);
  ASSERT_TRUE(program.Finished());
  EXPECT_FALSE(program.FSession.Session().Project().CurrentPosition()->Filter().FIsAdhesive);
  EXPECT_TRUE(program.FSession.IsChanged());
  kinds = program.AdhesiveResults();
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), true), 0);
  std::set<std::int32_t> candidates, results;
  for (const TCandidateAnchor& anchor : page.AnchorModel()->Rows()) candidates.insert(anchor.FAnchorId);
  for (const TResultRow& row : page.ResultModel()->Rows()) results.insert(row.FAnchorId);
  EXPECT_EQ(results, candidates);

  // A column filter that passes no candidate: the data module's list the calculation reads is empty,
  // and the run ends with no row.
  page.AnchorList()->Proxy()->SetValueFilter(ccName, {"no anchor has this name"});
  EXPECT_EQ(page.AnchorList()->Proxy()->rowCount(), 0);
  EXPECT_EQ(program.FSession.Session().DataModule().CurrentAnchorList_ACI()->Count(), 0u);
  ASSERT_TRUE(QTest::qWaitFor(
      [&program] {
        return program.FSession.RunningCount() == 0 && !program.FWindow.ProgressWindow()->isVisible();
      },
      60000));
  EXPECT_EQ(page.ResultModel()->rowCount(), 0);
  EXPECT_EQ(program.FSession.Session().DataModule().Result().DuebelResultList().Count(), 0u);
}

}  // namespace
}  // namespace gui
