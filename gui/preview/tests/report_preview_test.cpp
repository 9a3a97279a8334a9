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

#include "core/app/model/anchor_project.h"
#include "core/app/session/design_run.h"
#include "foundation/quantity_values.h"
#include "gui/widgets/tests/widget_test_app.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

using testing_support::App;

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

// A program whose lib/ folder holds the calculation and language libraries of the build and, as its
// report library, aPrintLibrary (none: no report library at all).
std::filesystem::path ProgramWith(const test_support::TempDir& aFolder,
                                  const std::filesystem::path& aPrintLibrary) {
  const std::filesystem::path program = DOVETTA_PROGRAM_DIR;
  const std::filesystem::path lib = aFolder.Path() / "lib";
  std::filesystem::create_directories(lib);
  for (const char* name : {"Dovetta.ACI318.so", "Dovetta.ResultingForces.so", "Language.en_US.so"})
    std::filesystem::create_symlink(program / "lib" / name, lib / name);
  if (!aPrintLibrary.empty()) std::filesystem::create_symlink(aPrintLibrary, lib / "Print.so");
  std::filesystem::create_directory_symlink(program / "data", aFolder.Path() / "data");
  return aFolder.Path();
}

// A report library that is missing, refuses an entry, hands back no archive or an archive that does
// not read: the page says why and shows no pages.
TEST(TReportPageLibraryTest, SaysWhyWhenTheReportLibraryGivesNoReport) {
  App();
  const std::filesystem::path standIns = DOVETTA_PRINT_STAND_IN_DIR;
  const struct {
    const char* Name;
    std::filesystem::path Library;
    const char* Message;
  } cases[] = {{"missing", {}, "is missing"},
               {"failing entry", standIns / "fail" / "lib" / "Print.so", "refuses every pipeline"},
               {"no archive", standIns / "empty" / "lib" / "Print.so", "empty report"},
               {"damaged archive", standIns / "ok" / "lib" / "Print.so", "cannot be read"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test_support::UnitStateGuard units;
    test_support::TempDir folder;
    core::TDesignSession session{platform::TProgramPaths(ProgramWith(folder, c.Library))};
    core::TDesignRun run{session};
    run.SetKeepResults(true);
    run.Open(cProjects / "seismic_sdc_d.json");
    ASSERT_TRUE(run.DesignPosition(1, std::nullopt).Designed());
    TfrmReport page{session};
    page.Init();
    page.UpdateReport();
    EXPECT_EQ(page.PageCount(), 0);
    EXPECT_NE(page.Message().toStdString().find(c.Message), std::string::npos)
        << page.Message().toStdString();
  }
}

}  // namespace
}  // namespace gui
