// The report page over a real design session: it shows the pages of the current anchor's report,
// navigates and zooms them, and never shows pages that are not the current report's.
#include "gui/preview/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "core/app/anchor_project.h"
#include "core/app/design_run.h"
#include "foundation/quantity_values.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "gui_preview_tests";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

class TReportPageTest : public ::testing::Test {
 protected:
  TReportPageTest() {
    FPage.resize(900, 700);
    FPage.Init();
  }

  void Design(const char* aFile, int aPosition) {
    FRun.SetKeepResults(true);
    FRun.Open(cProjects / aFile);
    ASSERT_TRUE(FRun.DesignPosition(aPosition, std::nullopt).Designed());
    // The report options as the main window starts them: today's date.
    FSession.Project().Report().Init();
    FSession.Project().SetChanged(false);
  }

  // The application exists before the page does.
  struct TApp {
    TApp() { App(); }
  } FApp;
  test_support::UnitStateGuard FUnits;
  core::TDesignSession FSession{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
  core::TDesignRun FRun{FSession};
  TfrmReport FPage{FSession};
};

TEST_F(TReportPageTest, ShowsThePagesOfTheCurrentAnchorsReport) {
  Design("seismic_sdc_d.json", 1);
  FPage.UpdateReport();
  ASSERT_GE(FPage.PageCount(), 2) << FPage.Message().toStdString();
  EXPECT_TRUE(FPage.Message().isEmpty());
  EXPECT_EQ(FPage.CurrentPage(), 1);
  EXPECT_EQ(FPage.PageEditor()->maximum(), FPage.PageCount());
  EXPECT_EQ(FPage.PageEditor()->suffix(), QString(" / %1").arg(FPage.PageCount()));
  EXPECT_FALSE(FPage.Button(ciPrevPage)->isEnabled());
  EXPECT_TRUE(FPage.Button(ciNextPage)->isEnabled());
  // The page as it looks, in the build folder.
  FPage.Execute(ciZoomWholePage);
  EXPECT_TRUE(FPage.grab().save(DOVETTA_PREVIEW_PICTURE));
}

TEST_F(TReportPageTest, MovesBetweenPagesWithoutMarkingTheProjectChanged) {
  Design("seismic_sdc_d.json", 1);
  FPage.UpdateReport();
  const int last = FPage.PageCount();
  ASSERT_GE(last, 2);
  FPage.Execute(ciLastPage);
  EXPECT_EQ(FPage.CurrentPage(), last);
  EXPECT_FALSE(FPage.Button(ciNextPage)->isEnabled());
  FPage.Execute(ciFirstPage);
  EXPECT_EQ(FPage.CurrentPage(), 1);
  // Typed into the page editor: beyond the last page the editor stops at it.
  FPage.PageEditor()->setFocus();
  FPage.PageEditor()->selectAll();
  QTest::keyClicks(FPage.PageEditor(), QString::number(last + 5));
  QTest::keyClick(FPage.PageEditor(), Qt::Key_Return);
  EXPECT_LE(FPage.PageEditor()->value(), last);
  FPage.GoToPage(last + 5);
  EXPECT_EQ(FPage.CurrentPage(), last);
  EXPECT_FALSE(FSession.Project().Changed());
}

TEST_F(TReportPageTest, KeepsThePageWhenZoomingWithTheButtons) {
  Design("seismic_sdc_d.json", 1);
  FPage.UpdateReport();
  FPage.Execute(ciNextPage);
  FPage.Execute(ciZoom100Percent);
  EXPECT_EQ(FPage.CurrentPage(), 2);
  EXPECT_DOUBLE_EQ(FPage.Zoom(), 1.0);
  EXPECT_TRUE(FPage.Button(ciZoom100Percent)->isChecked());
  FPage.Execute(ciZoomWholePage);
  EXPECT_EQ(FPage.CurrentPage(), 2);
  EXPECT_TRUE(FPage.Button(ciZoomWholePage)->isChecked());
  EXPECT_FALSE(FPage.Button(ciZoom100Percent)->isChecked());
  // Ctrl and the wheel turned away: 10 % more than 100 %.
  FPage.Execute(ciZoom100Percent);
  FPage.MouseWheel(true, 120);
  EXPECT_NEAR(FPage.Zoom(), 1.1, 1e-9);
}

TEST_F(TReportPageTest, SaysWhyInsteadOfShowingTheLastReportWhenTheBuildIsRefused) {
  Design("seismic_sdc_d.json", 1);
  FPage.UpdateReport();
  ASSERT_GT(FPage.PageCount(), 0);
  // The imperial position with lengths in millimetres: no report, and not the one before either.
  foundation::TLengthValue::Class().SetGlobalUnit(foundation::TLengthUnit::lu_mm);
  FPage.UpdateReport();
  EXPECT_EQ(FPage.PageCount(), 0);
  EXPECT_FALSE(FPage.Message().isEmpty());
  EXPECT_FALSE(FPage.Button(ciPrint)->isEnabled());
  EXPECT_FALSE(FPage.Button(ciExportPdf)->isEnabled());
}

TEST_F(TReportPageTest, DropsThePagesWhenTheAnchorResultIsNoLongerCurrent) {
  Design("mechanical_edge.json", 1);
  FPage.UpdateReport();
  ASSERT_GT(FPage.PageCount(), 0);
  FSession.DataModule().SetCurrentAnchorResult(nullptr);
  FPage.NotifyChange(28);
  EXPECT_EQ(FPage.PageCount(), 0);
  EXPECT_FALSE(FPage.Message().isEmpty());
  // Another position designed: its report is built at the next change item.
  ASSERT_TRUE(FRun.DesignPosition(2, std::nullopt).Designed());
  FPage.NotifyChange(28);
  EXPECT_GT(FPage.PageCount(), 0);
}

TEST_F(TReportPageTest, EnablesTheDateEditorOnlyForTheSelectedDate) {
  Design("seismic_sdc_d.json", 1);
  FPage.DateButton(ciDateSelected)->click();
  EXPECT_TRUE(FPage.DateEditor()->isEnabled());
  EXPECT_EQ(FSession.Project().Report().FDateType, core::TDateType::dtSelected);
  // A report option is a change of the project.
  EXPECT_TRUE(FSession.Project().Changed());
  FPage.DateButton(ciDateNone)->click();
  EXPECT_FALSE(FPage.DateEditor()->isEnabled());
  EXPECT_EQ(FSession.Project().Report().FDateType, core::TDateType::dtNone);
}

TEST_F(TReportPageTest, ExportsThePagesAsAPdfFile) {
  Design("seismic_sdc_d.json", 1);
  test_support::TempDir folder;
  std::string error;
  EXPECT_FALSE(FPage.ExportPdf(folder.File("none.pdf").string(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(folder.File("none.pdf")));
  FPage.UpdateReport();
  ASSERT_TRUE(FPage.ExportPdf(folder.File("report.pdf").string(), error)) << error;
  std::ifstream in(folder.File("report.pdf"), std::ios::binary);
  char head[5] = {};
  in.read(head, 4);
  EXPECT_STREQ(head, "%PDF");
}

}  // namespace
}  // namespace gui
