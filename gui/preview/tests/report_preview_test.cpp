// The report page over a real design session: it shows the pages of the current anchor's report,
// navigates and zooms them, and never shows pages that are not the current report's.
#include "gui/preview/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDataStream>
#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <regex>

#include "catalogue/sprache.h"
#include "catalogue_db/duebel_reader.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/design_run.h"
#include "core/app/texts/language_resources.h"
#include "foundation/quantity_values.h"
#include "gui/widgets/language_locale.h"
#include "gui/widgets/progress_window.h"
#include "gui/widgets/tests/widget_test_app.h"
#include "report/content/report_string_utils.h"
#include "test_support/command_output.h"
#include "test_support/pdf_foot_text.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

// A picture for a look goes into the test's build folder, wherever the test program runs.
QString PicturePath(const char* aName) {
  return QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aName).string());
}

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
  // The first sheet is the title page, which has no number (the footer counts the content pages).
  EXPECT_EQ(FPage.PageEditor()->text(), QString("Title page"));
  EXPECT_FALSE(FPage.Button(ciPrevPage)->isEnabled());
  EXPECT_TRUE(FPage.Button(ciNextPage)->isEnabled());
  // The last-page button follows the next-page button, also after a build that held the form disabled.
  EXPECT_FALSE(FPage.Button(ciFirstPage)->isEnabled());
  EXPECT_TRUE(FPage.Button(ciLastPage)->isEnabled());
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
  FPage.show();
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
  // A hidden page drops pages that are no longer current and builds nothing until it is shown.
  FPage.hide();
  ASSERT_TRUE(FRun.DesignPosition(1, std::nullopt).Designed());
  int drawn = 0;
  FPage.SetPictureDrawer(
      [&](const core::TAnchorPosition&, int, int) -> std::optional<uniobject::TUniPicture> {
        ++drawn;
        return std::nullopt;
      });
  FPage.NotifyChange(28);
  EXPECT_EQ(FPage.PageCount(), 0);
  EXPECT_EQ(drawn, 0) << "a hidden page built a report";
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

TEST_F(TReportPageTest, ShowsTheProgressWindowOverADisabledFormWhileTheReportIsBuilt) {
  Design("seismic_sdc_d.json", 1);
  // The anchor picture is drawn in the middle of the build: what the user sees then is recorded.
  int calls = 0;
  bool formEnabled = true;
  QString caption, label;
  double progress = -1;
  FPage.SetPictureDrawer(
      [&](const core::TAnchorPosition&, int, int) -> std::optional<uniobject::TUniPicture> {
        ++calls;
        formEnabled = FPage.isEnabled();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          auto* window = qobject_cast<TfrmProgress*>(widget);
          if (window == nullptr || !window->isVisible()) continue;
          caption = window->windowTitle();
          label = window->LabelCaption();
          progress = window->ProgressCurrent();
          window->grab().save(PicturePath("report_progress_window.png"));
        }
        return std::nullopt;
      });
  FPage.UpdateReport();
  ASSERT_EQ(calls, 1);
  EXPECT_FALSE(formEnabled);
  EXPECT_EQ(caption, QString::fromStdString(core::GetLanguageText(20000064)));
  EXPECT_EQ(label, QString::fromStdString(core::GetLanguageText(20000056)));
  EXPECT_FALSE(caption.isEmpty());
  // Half-way through, the bar says so.
  EXPECT_GT(progress, 0);
  EXPECT_LT(progress, 100);
  // Afterwards the form takes input again and the window is gone.
  EXPECT_TRUE(FPage.isEnabled());
  for (QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_FALSE(widget->objectName() == "ReportProgress" && widget->isVisible());
  EXPECT_GT(FPage.PageCount(), 0);
}

// Without a result there is nothing to report: no progress window stands, and the page says why.
TEST_F(TReportPageTest, ShowsNoProgressWindowWithoutAResultToReport) {
  struct TShowRecorder : QObject {
    int FShown = 0;
    bool eventFilter(QObject* aObject, QEvent* aEvent) override {
      if (aEvent->type() == QEvent::Show && aObject->objectName() == "ReportProgress") ++FShown;
      return false;
    }
  } recorder;
  QApplication::instance()->installEventFilter(&recorder);
  ASSERT_EQ(FSession.DataModule().CurrentAnchorResult(), nullptr);
  FPage.UpdateReport();
  QApplication::instance()->removeEventFilter(&recorder);
  EXPECT_EQ(recorder.FShown, 0);
  EXPECT_EQ(FPage.PageCount(), 0);
  EXPECT_FALSE(FPage.Message().isEmpty());
  // With a result it stands (the recorder sees what the user sees).
  Design("seismic_sdc_d.json", 1);
  QApplication::instance()->installEventFilter(&recorder);
  FPage.UpdateReport();
  QApplication::instance()->removeEventFilter(&recorder);
  EXPECT_EQ(recorder.FShown, 1);
}

TEST_F(TReportPageTest, PrintsOnlyThePagesOfThePrintRange) {
  Design("seismic_sdc_d.json", 1);
  FPage.UpdateReport();
  const int pages = FPage.PageCount();
  ASSERT_GE(pages, 3);
  test_support::TempDir folder;
  struct TCase {
    QPrinter::PrintRange FRange;
    int FFrom, FTo;
    int FFirst, FCount;  // the first page printed, how many
  };
  // The range names the pages by their footers' numbers, as the preview's page editor does: sheet s is
  // content page s - 1 and carries the number "s - 1 / contents"; the title page carries none and is
  // printed with all pages or as the current page.
  const int contents = pages - 1;
  FPage.GoToPage(2);
  const TCase cases[] = {{QPrinter::AllPages, 0, 0, 1, pages},
                         {QPrinter::PageRange, 1, 1, 2, 1},
                         {QPrinter::PageRange, 2, 3, 3, 2},
                         {QPrinter::PageRange, contents, contents + 5, pages, 1},
                         {QPrinter::CurrentPage, 0, 0, 2, 1}};
  for (const TCase& c : cases) {
    const std::string file = folder.File("printed" + std::to_string(c.FFrom) + ".pdf").string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPrintRange(c.FRange);
    if (c.FFrom > 0) printer.setFromTo(c.FFrom, c.FTo);
    ASSERT_TRUE(FPage.PrintTo(printer));
    const std::string info = test_support::CommandOutput("pdfinfo " + file);
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+" + std::to_string(c.FCount) + "\\n"))) << info;
    // The footer's number names the page that was printed first (pdftotext closes up the blanks).
    const std::string text = test_support::CommandOutput("pdftotext -l 1 " + file + " -");
    // The title page has no number at its foot (its heading holds a fraction "1/2″" of its own).
    const std::string foot = test_support::PdfFootText(file, 1);
    if (c.FFirst == 1)
      EXPECT_FALSE(std::regex_search(foot, test_support::PageNumberPattern())) << c.FFrom << foot;
    else
      EXPECT_TRUE(std::regex_search(text, std::regex("\\b" + std::to_string(c.FFirst - 1) + " ?/ ?" +
                                                     std::to_string(contents) + "\\b")))
          << c.FFrom;
  }
}

// The page editor names every sheet as its footer numbers it: the title page, which has no number, by
// its name, and the content pages "n / m" exactly as printed at their foot. The title page counts for
// none: the report's first content page, sheet 2, is "1 / contents" (contents = sheets - 1), its last
// "contents / contents". A number typed into the editor is the footer's number of the page it goes to.
TEST_F(TReportPageTest, NamesEachPageAsItsFooterNumbersIt) {
  Design("seismic_sdc_d.json", 1);
  FPage.UpdateReport();
  const int pages = FPage.PageCount();
  ASSERT_GE(pages, 3) << FPage.Message().toStdString();
  const int contents = pages - 1;
  test_support::TempDir folder;
  const struct {
    int FSheet;
    std::string FShown;
  } cases[] = {{1, "Title page"},
               {2, "1 / " + std::to_string(contents)},
               {3, "2 / " + std::to_string(contents)},
               {pages, std::to_string(contents) + " / " + std::to_string(contents)}};
  for (const auto& c : cases) {
    FPage.GoToPage(c.FSheet);
    EXPECT_EQ(FPage.PageEditor()->text().toStdString(), c.FShown) << c.FSheet;
    // The sheet shown, printed alone: its foot holds the editor's text (pdftotext may close up blanks).
    const std::filesystem::path file = folder.File("sheet" + std::to_string(c.FSheet) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setPrintRange(QPrinter::CurrentPage);
    ASSERT_TRUE(FPage.PrintTo(printer));
    const std::string foot = test_support::PdfFootText(file, 1);
    std::smatch number;
    const bool numbered = std::regex_search(foot, number, test_support::PageNumberPattern());
    if (c.FSheet == 1) {
      EXPECT_FALSE(numbered) << foot;
      continue;
    }
    ASSERT_TRUE(numbered) << c.FSheet << ": " << foot;
    EXPECT_EQ(std::regex_replace(number.str(), std::regex("\\s"), ""),
              std::regex_replace(c.FShown, std::regex("\\s"), ""))
        << c.FSheet;
  }
  // Typed: "2" is the page numbered 2, sheet 3; the title page's name goes back to it.
  for (const auto& [typed, sheet] : {std::pair<QString, int>{"2", 3}, {"Title page", 1}}) {
    FPage.PageEditor()->setFocus();
    FPage.PageEditor()->selectAll();
    QTest::keyClicks(FPage.PageEditor(), typed);
    QTest::keyClick(FPage.PageEditor(), Qt::Key_Return);
    EXPECT_EQ(FPage.CurrentPage(), sheet) << typed.toStdString();
  }
}

TEST_F(TReportPageTest, TakesADayPickedInTheCalendarAtOnce) {
  Design("seismic_sdc_d.json", 1);
  FPage.DateButton(ciDateSelected)->click();
  FPage.UpdateReport();
  const QDate picked(2024, 2, 29);
  QCalendarWidget* calendar = FPage.DateEditor()->calendarWidget();
  calendar->setSelectedDate(picked);
  // Return in the calendar's day table picks the selected day and closes the calendar.
  auto* days = calendar->findChild<QTableView*>();
  ASSERT_NE(days, nullptr);
  QTest::keyClick(days, Qt::Key_Return);
  // 2024-02-29 is day 45351 after 1899-12-30 (45000 = 2023-03-15, then 16 + 30 + 31 + 31 + 30 + 31 + 30
  // + 31 + 31 + 30 + 31 + 30 + 31 + 29 = 351 more).
  EXPECT_EQ(FSession.Project().Report().FCurrentDate.Value, 45351.0);
}

TEST_F(TReportPageTest, DatesTheReportInTheShortDateOfTheProgramsLanguage) {
  Design("seismic_sdc_d.json", 1);
  core::TReport& settings = FSession.Project().Report();
  settings.FDateType = core::TDateType::dtSelected;
  settings.FCurrentDate.Value = 45000;  // 2023-03-15
  // The session holds no catalogue language here: the user's own locale decides.
  ASSERT_EQ(FSession.DataModule().CurrentLanguage(), nullptr);
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  FPage.UpdateReport();
  QLocale::setDefault(before);
  test_support::TempDir folder;
  std::string error;
  ASSERT_TRUE(FPage.ExportPdf(folder.File("dated.pdf").string(), error)) << error;
  const std::string text =
      test_support::CommandOutput("pdftotext -l 1 " + folder.File("dated.pdf").string() + " -");
  // The United States' short date, with the year in four digits: month/day/year.
  EXPECT_NE(text.find("3/15/2023"), std::string::npos) << text;
  EXPECT_EQ(text.find("3/15/23"), std::string::npos) << text;
  EXPECT_EQ(text.find("2023-03-15"), std::string::npos);
}

// The date box writes the selected date as the report does, in the program's language: Spanish day/month/
// year, the United States' month/day/year, both with four-digit years.
TEST_F(TReportPageTest, TheDateBoxFollowsTheProgramsLanguage) {
  core::TReport& settings = FSession.Project().Report();
  settings.FCurrentDate.Value = 45000;  // 2023-03-15
  const auto reader = FSession.DataModule().DuebelDBReader();
  ASSERT_TRUE(reader && reader->Sprachen());
  const struct {
    int FLCID;
    const char* FShown;
  } cCases[] = {{3082, "15/3/2023"}, {1033, "3/15/2023"}};
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FLCID);
    catalogue::TSprache* language = reader->Sprachen()->GetByLCID(c.FLCID);
    ASSERT_NE(language, nullptr);
    FSession.DataModule().SetCurrentLanguage(language);
    FPage.LoadResStrings();
    FPage.NotifyChange(3);
    EXPECT_EQ(FPage.DateEditor()->text().toStdString(), c.FShown);
  }
  FSession.DataModule().SetCurrentLanguage(nullptr);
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

// The archive says how its footers number the sheets, and a reader keeps it; an archive written before
// it said so (version 1) numbers every sheet from 1, and one whose every sheet is unnumbered is refused.
TEST(TReportArchiveNumberingTest, KeepsHowTheFootersNumberTheSheets) {
  print::TReportArchive archive{QSizeF(595, 842), std::vector<QPicture>(4), 1, 5};
  const auto read = print::ReadReportArchive(print::WriteReportArchive(archive));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->FUnnumberedPages, 1);
  EXPECT_EQ(read->FFirstPageNumber, 5);
  // Sheets 2, 3, 4 are pages 5, 6, 7; sheet 1 (the title page) has no number.
  EXPECT_FALSE(print::PageNumber(*read, 1));
  EXPECT_EQ(print::PageNumber(*read, 2), 5);
  EXPECT_EQ(print::LastPageNumber(*read), 7);
  EXPECT_EQ(print::SheetOfPageNumber(*read, 6), 3);
  EXPECT_FALSE(print::SheetOfPageNumber(*read, 4));
  EXPECT_FALSE(print::SheetOfPageNumber(*read, 8));

  QByteArray old;
  {
    QDataStream stream(&old, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << quint32(0x44565241) << quint32(1) << QSizeF(595, 842) << quint32(2) << QPicture() << QPicture();
  }
  const auto oldRead = print::ReadReportArchive(old);
  ASSERT_TRUE(oldRead);
  EXPECT_EQ(print::PageNumber(*oldRead, 1), 1);
  EXPECT_EQ(print::LastPageNumber(*oldRead), 2);

  archive.FUnnumberedPages = 4;
  EXPECT_FALSE(print::ReadReportArchive(print::WriteReportArchive(archive)));
  archive.FUnnumberedPages = -1;
  EXPECT_FALSE(print::ReadReportArchive(print::WriteReportArchive(archive)));
}

}  // namespace gui

// dovetta-calc has no Qt locales: its short dates of the two language libraries are the window's, the
// locale's short date with the year in four digits, for days of either order and of short years.
TEST(TReportShortDateTest, TheCommandLineWritesTheDatesAsTheWindowsReportDoes) {
  const QDate days[] = {QDate(2023, 3, 15), QDate(2026, 12, 24), QDate(2024, 2, 29), QDate(987, 1, 5)};
  for (const char* library : {"Language.en_US.dll", "Language.es_ES.so"}) {
    SCOPED_TRACE(library);
    const report::TShortDateFormatter formatter = report::LanguageShortDateFormatter(library);
    ASSERT_TRUE(formatter);
    QString name = QString::fromLatin1(library).mid(9, 5);
    const QLocale locale(name);
    const QString format = gui::ShortDateFormat(locale);
    for (const QDate& day : days)
      EXPECT_EQ(formatter(day.year(), day.month(), day.day()), locale.toString(day, format).toStdString());
  }
  // A library of another locale: the "yyyy-mm-dd" form.
  EXPECT_FALSE(report::LanguageShortDateFormatter("Language.de_DE.so"));
}
