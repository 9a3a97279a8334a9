// bin/dovetta's picture column and report page, as the program puts them together (the input pages
// and the picture and report factories over the real session, the built libraries and catalogue),
// on an X display with OpenGL: run under xvfb-run (label gl).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "cad/cad_document.h"
#include "cad/cad_entity.h"
#include "cad/cad_entity_list.h"
#include "cad/view/cad_host_form.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/design_session.h"
#include "gui/app/picture_report_pages.h"
#include "gui/app/tests/program_harness.h"
#include "gui/logic/change_items.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/input_pages.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "picture/grafik.h"
#include "test_support/pdf_text.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS;

QApplication& GlApp() {
  return testing_support::ProgramApplication();
}

// The window as bin/dovetta builds it, on a sample project, shown and drawn once.
class TProgramWindow {
 public:
  explicit TProgramWindow(const char* aProject)
      : FSettings((GlApp(), SetConfigFolder())),
        FSession(platform::TProgramPaths(DOVETTA_PROGRAM_FOLDER), std::vector<std::string>{}),
        FPages(FSession.Session().DataModule(), [this](std::int32_t aId) { return FSession.Text(aId); }),
        FWindow(FSession, FDialogs, Factories()) {
    FWindow.LoadProject(cProjects / aProject);
    FWindow.resize(1280, 860);
    FWindow.show();
    FExposed = QTest::qWaitForWindowExposed(&FWindow);
    QApplication::processEvents();
    FPicture = FWindow.findChild<TfrmGraphicPage*>();
    FReport = FWindow.findChild<TfrmReportPage*>();
    if (FPicture) FViewer = FPicture->Graphic()->CadForm()->findChild<QOpenGLWidget*>();
    if (FViewer) {
      FExposed = FExposed &&
                 QTest::qWaitFor([this] { return FViewer->isVisible() && FViewer->width() > 100; }, 5000);
      FViewer->grabFramebuffer();  // one frame drawn: the view now projects
    }
  }

  TPageFactories Factories() {
    TPageFactories factories = InputPageFactories(FPages);
    factories.merge(PictureAndReportFactories(FSession));
    return factories;
  }

  cad::TCAD_View& View() { return *FPicture->Graphic()->Graphic()->Doc().CurrentView(); }

  QPointF WidgetPixel(const foundation::TPoint3D& aPoint) {
    const foundation::TPoint widget = View().ViewerToWidget(View().CAD_to_Screen(aPoint, nullptr));
    return QPointF(widget.X, widget.Y);
  }

  foundation::TPoint3D TextPoint(const std::string& aConstruction) {
    const cad::TUniversalCADObject* object =
        FPicture->Graphic()->Graphic()->Doc().Floors()->SearchObjectByName(aConstruction, false, false);
    auto* list = object == nullptr ? nullptr : dynamic_cast<cad::TCAD_EntityList*>(object->Entities());
    if (list == nullptr || list->Count() == 0) return {};
    const cad::TCAD_Entity* text = list->GetItem(0);
    return text->P1().FromOcsToWcs(text->Extrusion());
  }

  void Move(const QPointF& aAt) {
    QMouseEvent move(QEvent::MouseMove, aAt, FViewer->mapToGlobal(aAt), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(FViewer, &move);
  }

  void Click(const QPointF& aAt) {
    Move(aAt);
    QMouseEvent press(QEvent::MouseButtonPress, aAt, FViewer->mapToGlobal(aAt), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FViewer, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, aAt, FViewer->mapToGlobal(aAt), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(FViewer, &release);
    QApplication::processEvents();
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

  static test_support::TempDir* SetConfigFolder() {
    static test_support::TempDir folder;
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (folder.Path() / "system").c_str(), 1);
    return &folder;
  }

  test_support::TempDir* FSettings;
  TDesignWindowSession FSession;
  TRecordingDialogs FDialogs;
  TDataModulePageContext FPages;
  TfrmFenwaAnchorMain FWindow;
  TfrmGraphicPage* FPicture = nullptr;
  TfrmReportPage* FReport = nullptr;
  QOpenGLWidget* FViewer = nullptr;
  bool FExposed = false;
};

// mechanical_edge.json: the left edge distance's value (4 in) shows its input's text with the length
// unit as the hint, and hovering changes nothing; adhesive_sustained.json has no edge: a click on
// the left side (x = -(127 + 300) = -427 mm) switches the left edge on, marks the project modified
// (the caption's star) and draws the picture again with the edge.
TEST(DovettaProgram, PictureHintsAValueAndAnEdgeClickMarksTheProjectModified) {
  {
    TProgramWindow program("mechanical_edge.json");
    ASSERT_NE(program.FViewer, nullptr);
    ASSERT_TRUE(program.FExposed);
    const picture::TGrafik& grafik = *program.FPicture->Graphic()->Graphic();
    const QPointF at = program.WidgetPixel(program.TextPoint("cMKEdgeLeft"));
    bool hinted = false;
    for (int dy = 2; dy <= 30 && !hinted; dy += 2)
      for (int dx : {0, -6, 6}) {
        program.Move(at + QPointF(dx, -dy));
        QApplication::processEvents();
        if ((hinted = !grafik.HoverHint().empty())) break;
      }
    ASSERT_TRUE(hinted);
    const std::string expected = program.FSession.Text(20000010) + " [in]";
    EXPECT_NE(program.FSession.Text(20000010), "");
    EXPECT_EQ(grafik.HoverHint(), expected);
    EXPECT_EQ(program.View().Widget()->toolTip().toStdString(), expected);
    EXPECT_FALSE(program.FSession.IsChanged());
    EXPECT_FALSE(program.FWindow.windowTitle().endsWith('*'));
  }
  TProgramWindow program("adhesive_sustained.json");
  ASSERT_NE(program.FViewer, nullptr);
  ASSERT_TRUE(program.FExposed);
  core::TAnchorProject& project = program.FSession.Session().Project();
  const core::TConcrete& concrete = project.CurrentPosition()->Geometry().Concrete();
  ASSERT_FALSE(concrete.FEdgeLeft);
  ASSERT_FALSE(program.FSession.IsChanged());
  const QPointF at = program.WidgetPixel({-427, 0, 0});
  bool switched = false;
  for (int d = 0; d <= 8 && !switched; d += 2)
    for (const QPointF& offset : {QPointF(d, 0), QPointF(-d, 0), QPointF(0, d), QPointF(0, -d)}) {
      program.Click(at + offset);
      if ((switched = concrete.FEdgeLeft)) break;
    }
  ASSERT_TRUE(switched);
  QApplication::processEvents();
  EXPECT_TRUE(program.FSession.IsChanged());
  EXPECT_TRUE(program.FWindow.windowTitle().endsWith('*')) << program.FWindow.windowTitle().toStdString();
}

// After a calculation the report page shows the current anchor's report; paging never marks the
// project modified; another anchor's row drops the pages and builds that anchor's report from its
// first page; Ctrl+wheel over the viewer zooms by 10 %. The window's picture and the report's first
// page are saved in the build folder for a look by eye. The exported report holds the anchor picture
// (not the note left in its place when it cannot be drawn).
TEST(DovettaProgram, TheReportPageShowsTheCurrentAnchorsReportAndFollowsTheResultRow) {
  TProgramWindow program("mechanical_edge.json");
  ASSERT_NE(program.FReport, nullptr);
  program.FWindow.grab().save(testing_support::PicturePath("dovetta_main_window_picture.png"));
  ASSERT_TRUE(program.Calculate());
  program.FWindow.ShowPage(pnReport);
  QApplication::processEvents();
  TfrmReport& report = *program.FReport->Report();
  ASSERT_GT(report.PageCount(), 1) << report.Message().toStdString();
  EXPECT_TRUE(report.Message().isEmpty());
  EXPECT_EQ(report.CurrentPage(), 1);
  program.FWindow.grab().save(testing_support::PicturePath("dovetta_report_page.png"));
  // The picture is in the report, drawn while the window's picture view holds its own context.
  test_support::TempDir folder;
  const std::string pdf = (folder.Path() / "report.pdf").string();
  std::string error;
  ASSERT_TRUE(report.ExportPdf(pdf, error)) << error;
  const QString pages = QString::fromStdString(test_support::PdfText(pdf));
  EXPECT_TRUE(pages.contains("FWA wedge"));
  EXPECT_FALSE(pages.contains(report::cPictureNotAvailableText));

  program.FSession.Session().Project().SetChanged(false);
  QApplication::processEvents();
  // Typed into the page editor as the engineer does: the number printed at the page's foot, "2", is
  // the third sheet, after the title page (which has no number) and page 1.
  report.PageEditor()->setFocus();
  report.PageEditor()->selectAll();
  QTest::keyClicks(report.PageEditor(), "2");
  QTest::keyClick(report.PageEditor(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(report.CurrentPage(), 3);
  EXPECT_TRUE(report.PageEditor()->text().startsWith("2 / ")) << report.PageEditor()->text().toStdString();
  EXPECT_FALSE(program.FSession.IsChanged());
  report.Execute(ciZoomWholePage);
  program.FWindow.grab().save(testing_support::PicturePath("dovetta_report_page_2.png"));
  report.Execute(ciZoomPageWidth);

  const auto rows = program.FSession.ResultRows();
  ASSERT_GE(rows.size(), 2u);
  const std::int32_t other =
      rows[0].FAnchorId == program.FSession.CurrentAnchorId() ? rows[1].FAnchorId : rows[0].FAnchorId;
  program.FSession.SelectAnchorResult(other);
  program.FSession.QueueChange(ciResultRowSelected);
  EXPECT_TRUE(QTest::qWaitFor([&] { return report.CurrentPage() == 1; }, 5000));
  EXPECT_GT(report.PageCount(), 0) << report.Message().toStdString();
  EXPECT_FALSE(program.FSession.IsChanged());

  auto* viewer = report.findChild<QScrollArea*>();
  ASSERT_NE(viewer, nullptr);
  const double zoom = report.Zoom();
  const QPointF at(viewer->viewport()->width() / 2.0, viewer->viewport()->height() / 2.0);
  QWheelEvent wheel(at, viewer->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewer->viewport(), &wheel);
  EXPECT_NEAR(report.Zoom(), zoom + 0.10, 1e-9);
}

}  // namespace
}  // namespace gui
