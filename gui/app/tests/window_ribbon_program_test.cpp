// bin/dovetta's ribbon commands, document menus, docking, texts and first look, as the program puts
// the window together over the real session, libraries and catalogue, on an X display with OpenGL:
// run under xvfb-run (label gl). The screenshots go into the build folder for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QOpenGLWidget>
#include <QPrinter>
#include <QSplitter>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/design_session.h"
#include "gui/app/picture_report_pages.h"
#include "gui/app/tests/program_harness.h"
#include "gui/logic/change_items.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/input_ids.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/input_page.h"
#include "gui/pages/input_pages.h"
#include "gui/widgets/common_info.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "report/anchor/anchor_report.h"
#include "test_support/pdf_text.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS;
const std::filesystem::path cProgramFolder = DOVETTA_PROGRAM_FOLDER;

QApplication& CommandsApp() {
  return testing_support::ProgramApplication();
}

// A first start: settings of the program's own in an empty folder.
struct TFirstStartSettings {
  TFirstStartSettings() {
    setenv("XDG_CONFIG_HOME", FFolder.Path().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (FFolder.Path() / "system").c_str(), 1);
  }
  test_support::TempDir FFolder;
};

class TCommandsWindow {
 public:
  explicit TCommandsWindow(const char* aProject, QSize aSize = QSize(1280, 860))
      : FApp((CommandsApp(), 0)),
        FSession(platform::TProgramPaths(cProgramFolder), std::vector<std::string>{}),
        FPages(FSession.Session().DataModule(), [this](std::int32_t aId) { return FSession.Text(aId); }),
        FWindow(FSession, FDialogs, Factories()) {
    if (aProject != nullptr) FWindow.LoadProject(cProjects / aProject);
    FWindow.resize(aSize);
    FWindow.show();
    FExposed = QTest::qWaitForWindowExposed(&FWindow);
    QApplication::processEvents();
  }
  TPageFactories Factories() {
    TPageFactories factories = InputPageFactories(FPages);
    factories.merge(PictureAndReportFactories(FSession));
    return factories;
  }
  bool Calculate() {
    FWindow.ActButtonExecute(ctCalculate);
    return QTest::qWaitFor(
        [this] {
          return FSession.RunningCount() == 0 && !FWindow.ProgressWindow()->isVisible() &&
                 FWindow.ResultPage()->ResultModel()->rowCount() > 0;
        },
        60000);
  }
  // The ribbon's button that shows aAction.
  QToolButton* RibbonButton(QAction* aAction) const {
    for (QToolButton* button : FWindow.Ribbon()->findChildren<QToolButton*>())
      if (button->defaultAction() == aAction) return button;
    return nullptr;
  }
  void ClickRibbonTab(int aTab) {
    QTabBar* tabs = FWindow.Ribbon()->TabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(aTab).center());
    QApplication::processEvents();
  }
  int LanguageIndex(int aLCID) const {
    const auto languages = FSession.Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
      if (languages[i].FLCID == aLCID) return static_cast<int>(i);
    return -1;
  }

  TFirstStartSettings FSettings;
  int FApp;
  TDesignWindowSession FSession;
  TRecordingDialogs FDialogs;
  TDataModulePageContext FPages;
  TfrmFenwaAnchorMain FWindow;
  bool FExposed = false;
};

QString PdfText(const std::filesystem::path& aFile) {
  return QString::fromStdString(test_support::PdfText(aFile));
}

// The print preview tab's two buttons, clicked with the mouse, print and export the report shown; the
// export proposes the project's name in the project's folder (not in the folder projects are saved to).
TEST(DovettaProgram, ThePrintPreviewTabsButtonsPrintAndExportTheReport) {
  TCommandsWindow program("mechanical_edge.json");
  ASSERT_TRUE(program.FExposed);
  ASSERT_TRUE(program.Calculate());
  program.ClickRibbonTab(rtPrintPreview);
  ASSERT_EQ(program.FWindow.CurrentPage(), pnReport);
  auto* report = program.FWindow.findChild<TfrmReportPage*>();
  ASSERT_NE(report, nullptr);
  ASSERT_GT(report->Report()->PageCount(), 0) << report->Report()->Message().toStdString();
  QToolButton* pdf = program.RibbonButton(report->Report()->ExportPdfAction());
  QToolButton* print = program.RibbonButton(report->Report()->PrintAction());
  ASSERT_NE(pdf, nullptr);
  ASSERT_NE(print, nullptr);
  EXPECT_TRUE(pdf->isVisible() && pdf->isEnabled());
  EXPECT_TRUE(print->isVisible() && print->isEnabled());

  const test_support::TempDir folder;
  program.FWindow.ProjectCommands().SaveDialog().FInitialFolder = folder.Path() / "saved";
  program.FDialogs.FSaveFile = folder.Path() / "exported";
  QTest::mouseClick(pdf, Qt::LeftButton);
  ASSERT_EQ(program.FDialogs.FSaveSpecs.size(), 1u);
  EXPECT_EQ(program.FDialogs.FSaveSpecs[0].FInitialFolder, cProjects);
  EXPECT_EQ(program.FDialogs.FSaveSpecs[0].FFileName, "mechanical_edge.pdf");
  ASSERT_TRUE(std::filesystem::exists(folder.Path() / "exported.pdf"));
  EXPECT_TRUE(PdfText(folder.Path() / "exported.pdf").contains("FWA wedge"));
  EXPECT_EQ(program.FDialogs.FOpened, std::vector<std::filesystem::path>{folder.Path() / "exported.pdf"});
  // A desktop without a program for PDF files: the export succeeded, so the notice is information, no
  // error, and it names the file written.
  program.FDialogs.FDesktopOpens = false;
  QTest::mouseClick(pdf, Qt::LeftButton);
  EXPECT_TRUE(program.FDialogs.FErrors.empty());
  ASSERT_EQ(program.FDialogs.FInformation.size(), 1u);
  EXPECT_NE(
      program.FDialogs.FInformation[0].find("The PDF file was written.\nNo program on this computer opened "
                                            "the document"),
      std::string::npos);
  EXPECT_NE(program.FDialogs.FInformation[0].find((folder.Path() / "exported.pdf").string()),
            std::string::npos)
      << program.FDialogs.FInformation[0];
  program.FDialogs.FInformation.clear();

  program.FDialogs.FPrintFile = folder.Path() / "printed.pdf";
  QTest::mouseClick(print, Qt::LeftButton);
  ASSERT_TRUE(std::filesystem::exists(program.FDialogs.FPrintFile));
  EXPECT_TRUE(PdfText(program.FDialogs.FPrintFile).contains("FWA wedge"));
  EXPECT_TRUE(program.FDialogs.FErrors.empty());
  EXPECT_FALSE(program.FSession.IsChanged());
}

// Every document the sample catalogue names is installed, and the approval menu of the selected
// anchor opens its file from the program's documents folder.
TEST(DovettaProgram, TheApprovalMenuOpensTheInstalledDocument) {
  for (const char* language : {"en", "es"})
    for (const char* number : {"FER-3101", "FER-3102", "FER-3103", "FER-3104"}) {
      const std::filesystem::path file =
          cProgramFolder / "doc" / "docs" / language / (std::string(number) + ".pdf");
      EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
      EXPECT_TRUE(PdfText(file).contains(number)) << file;
    }
  TCommandsWindow program("mechanical_edge.json");
  ASSERT_TRUE(program.Calculate());
  std::vector<QUrl> opened;
  program.FWindow.ResultPage()->SetDocumentOpener([&opened](const QUrl& aUrl) {
    opened.push_back(aUrl);
    return true;
  });
  QToolButton* approval = program.FWindow.ResultPage()->ApprovalButton();
  ASSERT_TRUE(approval->isVisible());
  ASSERT_FALSE(approval->menu()->actions().isEmpty());
  approval->menu()->actions().front()->trigger();
  ASSERT_EQ(opened.size(), 1u);
  const std::filesystem::path file = opened[0].toLocalFile().toStdString();
  EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  EXPECT_EQ(file.parent_path().parent_path().parent_path(),
            std::filesystem::canonical(cProgramFolder / "doc"));
  EXPECT_TRUE(program.FDialogs.FErrors.empty());
}

// The window starts under ACI 318-11 (a first start in the United States); the project is ACI 318-14:
// the texts that name the edition follow the project as soon as it is loaded.
TEST(DovettaProgram, LoadingAProjectGivesTheTextsOfItsEdition) {
  TCommandsWindow program(nullptr);
  ASSERT_EQ(program.FSession.Edition(), 2);
  auto* material = dynamic_cast<TInputPage*>(program.FWindow.InputPages().front());
  ASSERT_NE(material, nullptr);
  const std::string aci318_14 = program.FSession.Text(20000863);
  ASSERT_FALSE(aci318_14.empty());
  EXPECT_FALSE(
      material->Control(iiNotEvaluateConcreteShear)->toolTip().contains(QString::fromStdString(aci318_14)));
  ASSERT_TRUE(program.FWindow.LoadProject(cProjects / "mechanical_edge.json"));
  EXPECT_EQ(program.FSession.Edition(), 3);
  EXPECT_TRUE(
      material->Control(iiNotEvaluateConcreteShear)->toolTip().contains(QString::fromStdString(aci318_14)));
  EXPECT_EQ(program.FWindow.Action(ctDesignMethod)->text().toStdString(),
            program.FSession.DesignMethodText(cDesignMethodACI318, 3));
}

// On the start tab the four input pages are all open beside the picture, in a column as wide as the
// widest of them plus 40 pixels; the ribbon shows the maker's logo, and hides it while minimised.
TEST(DovettaProgram, TheStartTabDocksAllFourInputPagesOpenAtOnce) {
  TCommandsWindow program("mechanical_edge.json");
  ASSERT_TRUE(program.FExposed);
  TNavigationBar* navigation = program.FWindow.Navigation();
  ASSERT_EQ(navigation->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(navigation->Page(i)->isVisibleTo(navigation)) << i;
    EXPECT_EQ(navigation->Page(i), program.FWindow.InputPages()[static_cast<std::size_t>(i)]);
  }
  auto* columns = program.FWindow.findChild<QSplitter*>(QString(), Qt::FindChildrenRecursively);
  ASSERT_NE(columns, nullptr);
  QSplitter* inputs = nullptr;
  for (QSplitter* splitter : program.FWindow.findChildren<QSplitter*>())
    if (splitter->orientation() == Qt::Horizontal && splitter->indexOf(navigation->parentWidget()) == 0)
      inputs = splitter;
  ASSERT_NE(inputs, nullptr);
  const int expected = NavigationColumnWidth(navigation->WidestPageWidth(), program.FWindow.logicalDpiX());
  EXPECT_EQ(inputs->sizes().front(), expected)
      << navigation->parentWidget()->minimumSizeHint().width() << " " << navigation->minimumSizeHint().width()
      << " " << navigation->Page(0)->minimumSizeHint().width() << " "
      << program.FWindow.ResultPage()->minimumSizeHint().width();
  EXPECT_GT(navigation->WidestPageWidth(), 200);
  TRibbon* ribbon = program.FWindow.Ribbon();
  EXPECT_TRUE(ribbon->Logo()->isVisible());
  ribbon->SetMinimized(true);
  EXPECT_FALSE(ribbon->Logo()->isVisible());
  ribbon->SetMinimized(false);
  EXPECT_TRUE(ribbon->Logo()->isVisible());
}

// The information window shows the maker as the report's footer does.
TEST(DovettaProgram, TheInformationWindowShowsTheMakerOfTheReportFooter) {
  CommandsApp();
  const report::TReportMakerData footer = report::TReportMakerData::Fenwa(cProgramFolder / "data");
  TfrmCommonInfo info([](std::int32_t) { return std::string("Telephone"); }, TMakerInfo{}, cApplicationTitle,
                      "1.0.0.0");
  QStringList texts;
  for (const QLabel* label : info.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QString::fromStdString(footer.FCompanyName))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QString::fromStdString(footer.FAddress1))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QString::fromStdString("Telephone: " + footer.FPhoneNumber)));
  EXPECT_TRUE(texts.contains(QString::fromStdString(footer.FEmail)));
}

// The ribbon's tooltips name the shortcuts in the program's language.
TEST(DovettaProgram, TheShortcutsAreNamedInTheProgramsLanguage) {
  TCommandsWindow program(nullptr);
  EXPECT_TRUE(program.FWindow.Action(ctSaveProjectAs)->toolTip().endsWith("(Shift+Ctrl+S)"))
      << program.FWindow.Action(ctSaveProjectAs)->toolTip().toStdString();
  const int spanish = program.LanguageIndex(3082);
  ASSERT_GE(spanish, 0);
  program.FWindow.LanguageClick(spanish);
  EXPECT_TRUE(
      program.FWindow.Action(ctSaveProjectAs)->toolTip().endsWith(QString::fromUtf8("(May\u00fas+Ctrl+S)")))
      << program.FWindow.Action(ctSaveProjectAs)->toolTip().toStdString();
  EXPECT_EQ(QCoreApplication::translate("QShortcut", "Shift"), QString::fromUtf8("May\u00fas"));
}

// The texts of the window's visible controls that their control cuts off: a control narrower (or,
// wrapped, lower) than its text needs.
QStringList CutOffTexts(TfrmFenwaAnchorMain& aWindow) {
  QStringList cut;
  for (const QLabel* label : aWindow.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull()) continue;
    const bool narrow = !label->wordWrap() && label->width() < label->minimumSizeHint().width();
    const bool low = label->wordWrap() && label->height() < label->heightForWidth(label->width());
    if (narrow || low) cut << label->text();
  }
  // Check boxes, radio buttons and push buttons, also squeezed lower than their text.
  for (const QAbstractButton* button : aWindow.findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->text().isEmpty() || qobject_cast<const QToolButton*>(button))
      continue;
    if (button->width() < button->sizeHint().width() || button->height() < button->sizeHint().height())
      cut << button->text();
  }
  for (const QToolButton* button : aWindow.findChildren<QToolButton*>())
    if (button->isVisible() && !button->text().isEmpty() && button->height() < button->sizeHint().height())
      cut << button->text() + QString(" %1 high<%2").arg(button->height()).arg(button->sizeHint().height());
  for (const QToolButton* button : aWindow.Ribbon()->findChildren<QToolButton*>())
    if (button->isVisible() && button->width() < button->sizeHint().width())
      cut << button->text() +
                 QString(" %1<%2 row %3 of %4")
                     .arg(button->width())
                     .arg(button->sizeHint().width())
                     .arg(aWindow.Ribbon()->GroupsWidth())
                     .arg(aWindow.Ribbon()->width()) +
                 QString(" group %1<%2 win %3")
                     .arg(button->parentWidget()->width())
                     .arg(button->parentWidget()->sizeHint().width())
                     .arg(aWindow.width());
  for (const QComboBox* box : aWindow.findChildren<QComboBox*>()) {
    if (!box->isVisible()) continue;
    // Every item must fit, not just the one shown: the user opens the box to choose among them.
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
      widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect text =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    if (text.width() < widest) cut << box->currentText() + QString(" %1<%2").arg(text.width()).arg(widest);
  }
  for (const QHeaderView* header : aWindow.findChildren<QHeaderView*>()) {
    if (!header->isVisible() || header->orientation() != Qt::Horizontal) continue;
    for (int i = 0; i < header->count(); ++i) {
      const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
      if (!header->isSectionHidden(i) && !text.isEmpty() &&
          header->sectionSize(i) < header->sectionSizeHint(i))
        cut << "header " + text + " of " + header->parentWidget()->metaObject()->className();
    }
  }
  return cut;
}

// Each page the user can show, with every text of it whole; aWhere names the state for the message.
void ExpectNoPageCutsATextOff(TCommandsWindow& aProgram, const std::string& aWhere) {
  for (const int page : {pnMaterial, pnGeometry, pnAnchorPlate, pnLoads, pnResult, pnReport}) {
    aProgram.FWindow.ShowPage(page);
    EXPECT_TRUE(QTest::qWaitFor([&] { return CutOffTexts(aProgram.FWindow).isEmpty(); }, 3000))
        << aWhere << ", page " << page << ": " << CutOffTexts(aProgram.FWindow).join('|').toStdString();
  }
}

int SpanishIndex(const TCommandsWindow& aProgram) {
  return aProgram.LanguageIndex(3082);
}

// The first start at the smallest size the window allows, in English and in Spanish, with the result
// page after a calculation; and an eight-anchor picture. Every label shows its whole text.
TEST(DovettaProgram, PicturesTheFirstStartAt1024x768InEnglishAndSpanish) {
  TCommandsWindow program(nullptr, QSize(1024, 768));
  ASSERT_TRUE(program.FExposed);
  const auto cutOff = [&program] { return CutOffTexts(program.FWindow); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return cutOff().isEmpty(); }, 3000)) << cutOff().join('|').toStdString();
  program.FWindow.grab().save(testing_support::PicturePath("first_start_1024x768_en.png"));
  const int spanish = SpanishIndex(program);
  ASSERT_GE(spanish, 0);
  program.FWindow.LanguageClick(spanish);
  // The new texts laid out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return cutOff().isEmpty(); }, 3000)) << cutOff().join('|').toStdString();
  program.FWindow.grab().save(testing_support::PicturePath("first_start_1024x768_es.png"));
  ASSERT_TRUE(program.FWindow.LoadProject(cProjects / "mechanical_edge.json"));
  ASSERT_TRUE(program.Calculate());
  EXPECT_TRUE(QTest::qWaitFor([&] { return cutOff().isEmpty(); }, 3000)) << cutOff().join('|').toStdString();
  program.FWindow.grab().save(testing_support::PicturePath("first_start_1024x768_es_result.png"));
}

// A switch of language, unit system or edition while the program runs lays every page out again as a
// fresh start would: at 1024x768, on a cracked-concrete project, English to Spanish, inch to SI and
// back, and to ACI 318-08, no page cuts a text off, the report page included.
TEST(DovettaProgram, CutsNoTextOffAfterASwitchAtRunTime) {
  TCommandsWindow program("mechanical_edge.json", QSize(1024, 768));
  ASSERT_TRUE(program.FExposed);
  ASSERT_TRUE(program.Calculate());
  ExpectNoPageCutsATextOff(program, "English, inch");
  program.FWindow.ShowPage(pnMaterial);
  program.FWindow.grab().save(testing_support::PicturePath("switch_1024x768_en_inch.png"));
  const int spanish = SpanishIndex(program);
  ASSERT_GE(spanish, 0);
  program.FWindow.LanguageClick(spanish);
  // The report page with a report on it: its controls are all enabled then.
  program.FWindow.ActButtonExecute(ctCalculate);
  ASSERT_TRUE(QTest::qWaitFor([&] { return program.FSession.RunningCount() == 0; }, 60000));
  program.FWindow.ShowPage(pnReport);
  auto* report = program.FWindow.findChild<TfrmReportPage*>();
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return report->Report()->PageCount() > 0; }, 60000))
      << report->Report()->Message().toStdString();
  program.FWindow.grab().save(testing_support::PicturePath("switch_1024x768_es_report.png"));
  ExpectNoPageCutsATextOff(program, "Spanish after English");
  program.FWindow.ShowPage(pnMaterial);
  program.FWindow.grab().save(testing_support::PicturePath("switch_1024x768_es_inch.png"));
  program.FWindow.ActButtonExecute(ctUnitSystemMetric);
  ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemMetric);
  ExpectNoPageCutsATextOff(program, "Spanish, SI after inch");
  program.FWindow.ShowPage(pnMaterial);
  program.FWindow.grab().save(testing_support::PicturePath("switch_1024x768_es_si.png"));
  program.FWindow.LanguageClick(program.LanguageIndex(1033));
  ExpectNoPageCutsATextOff(program, "English, SI");
  program.FWindow.ShowPage(pnMaterial);
  program.FWindow.grab().save(testing_support::PicturePath("switch_1024x768_en_si.png"));
  // Another edition offers other items (the seismic options among them).
  program.FWindow.ActButtonExecute(ctDesignMethodACI318_08);
  ASSERT_EQ(program.FSession.Edition(), 1);
  ExpectNoPageCutsATextOff(program, "English, SI, ACI 318-08");
  program.FWindow.ActButtonExecute(ctUnitSystemImperial);
  ASSERT_EQ(program.FSession.UnitSystem(), cUnitSystemImperial);
  ExpectNoPageCutsATextOff(program, "English, inch after SI");
}

// The picture of an eight-anchor group, for a look at its numbers.
TEST(DovettaProgram, PicturesAnEightAnchorGroup) {
  TCommandsWindow program("mechanical_edge.json");
  ASSERT_TRUE(program.FExposed);
  core::TAnchorProject& project = program.FSession.Session().Project();
  project.CurrentPosition()->Geometry().AnchorGroup().SetArrangement(core::TAnchorArrangement::da8_0);
  program.FSession.QueueChange(ciReloadEditors);
  program.FSession.QueueChange(11);
  QTest::qWait(200);
  QApplication::processEvents();
  auto* picture = program.FWindow.findChild<TfrmGraphicPage*>();
  ASSERT_NE(picture, nullptr);
  auto* viewer = picture->findChild<QOpenGLWidget*>();
  ASSERT_NE(viewer, nullptr);
  viewer->grabFramebuffer().save(testing_support::PicturePath("picture_8_anchors.png"));
  // Closer, over the plate in the middle of the view.
  const QPointF middle(viewer->width() / 2.0, viewer->height() / 2.0);
  for (int i = 0; i < 6; ++i) {
    QWheelEvent wheel(middle, viewer->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer, &wheel);
    QApplication::processEvents();
  }
  viewer->grabFramebuffer().save(testing_support::PicturePath("picture_8_anchors_close.png"));
  program.FWindow.grab().save(testing_support::PicturePath("window_8_anchors.png"));
}

}  // namespace
}  // namespace gui
