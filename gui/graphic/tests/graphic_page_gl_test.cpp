// The graphic page on an X display (run under xvfb-run): a hover hint over a dimension value, an edge
// switched by a click on a concrete side, and a value typed into the in-place editor. The mouse is
// driven through Qt's own events at the pixels the view projects the picture's points to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_zoom.h"
#include "cad/gl/tests/gl_test_app.h"
#include "cad/view/cad_host_form.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "gui/graphic/graphic_page.h"
#include "picture/grafik.h"
#include "test_support/unit_state_guard.h"

namespace gui {
namespace {

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

void WaitUntil(const std::function<bool()>& aDone) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!aDone() && std::chrono::steady_clock::now() < end) QApplication::processEvents();
}

struct GraphicPage : cad::test::TQtAppTest {
  test_support::UnitStateGuard FUnits;
  core::TAnchorProject FProject;
  std::unique_ptr<TfrmGraphic> FPage;
  QOpenGLWidget* FViewer = nullptr;

  void Open(const char* aFile) {
    ASSERT_EQ(FProject.LoadFromFile(cProjects / aFile), core::TLoadProjectStatus::lpSuccess);
    core::TAnchorPosition* position = FProject.CurrentPosition();
    position->SetUnitSystem(position->FUnitSystem, false);
    FPage =
        std::make_unique<TfrmGraphic>(FProject, [](std::int32_t aId) { return "T" + std::to_string(aId); });
    FPage->resize(800, 600);
    FPage->Init();
    FPage->show();
    FViewer = FPage->CadForm()->findChild<QOpenGLWidget*>();
    ASSERT_NE(FViewer, nullptr);
    WaitUntil([&] { return FViewer->isVisible() && FViewer->width() == 800; });
    FViewer->grabFramebuffer();  // one frame drawn: the view now projects
  }

  cad::TCAD_View& View() { return *FPage->Graphic()->Doc().CurrentView(); }

  // The widget pixel of a picture point.
  QPointF WidgetPixel(const foundation::TPoint3D& aPoint) {
    const foundation::TPoint viewer = View().CAD_to_Screen(aPoint, nullptr);
    const foundation::TPoint widget = View().ViewerToWidget(viewer);
    return QPointF(widget.X, widget.Y);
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
  }

  // The world point of a construction's first text (its insertion point).
  foundation::TPoint3D TextPoint(const std::string& aConstruction) {
    const cad::TUniversalCADObject* object =
        FPage->Graphic()->Doc().Floors()->SearchObjectByName(aConstruction, false, false);
    auto* list = object == nullptr ? nullptr : dynamic_cast<cad::TCAD_EntityList*>(object->Entities());
    if (list == nullptr || list->Count() == 0) return {};
    const cad::TCAD_Entity* text = list->GetItem(0);
    return text->P1().FromOcsToWcs(text->Extrusion());
  }

  // Tries the pixels just above a text's insertion point (attachment bottom centre: the glyphs lie
  // above it) until aDone holds; false when none does.
  bool TryAbove(const QPointF& aAt, const std::function<void(const QPointF&)>& aAction,
                const std::function<bool()>& aDone) {
    for (int dy = 2; dy <= 30; dy += 2)
      for (int dx : {0, -6, 6}) {
        aAction(aAt + QPointF(dx, -dy));
        QApplication::processEvents();
        if (aDone()) return true;
      }
    return false;
  }
};

// Over the value of the left edge distance (mechanical_edge.json: 4 in): its text with the length
// unit, as hint of the view; over the empty corner: no hint.
TEST_F(GraphicPage, ShowsTheHintOfTheValueUnderTheMouse) {
  Open("mechanical_edge.json");
  const picture::TGrafik& grafik = *FPage->Graphic();
  const QPointF at = WidgetPixel(TextPoint("cMKEdgeLeft"));
  ASSERT_TRUE(TryAbove(
      at, [&](const QPointF& p) { Move(p); }, [&] { return !grafik.HoverHint().empty(); }));
  EXPECT_EQ(grafik.HoverHint(), "T20000010 [in]");
  EXPECT_EQ(View().Widget()->toolTip().toStdString(), "T20000010 [in]");
  FPage->grab().save(
      QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / "graphic_page_hover.png")
                                 .string()));  // the page as shown, for a look by eye
  Move(QPointF(3, 3));
  EXPECT_TRUE(grafik.HoverHint().empty());
  EXPECT_TRUE(View().Widget()->toolTip().isEmpty());
}

// adhesive_sustained.json has no edge: a click on the left side (x = -(127 + 300) = -427 mm, a
// broken line at the concrete surface) switches the left edge on and marks the project changed.
TEST_F(GraphicPage, SwitchesAnEdgeByAClickAndMarksTheProjectChanged) {
  Open("adhesive_sustained.json");
  core::TConcrete& concrete = FProject.CurrentPosition()->Geometry().Concrete();
  ASSERT_FALSE(concrete.FEdgeLeft);
  ASSERT_FALSE(FProject.Changed());
  const QPointF at = WidgetPixel({-427, 0, 0});
  bool switched = false;
  for (int d = 0; d <= 8 && !switched; d += 2)
    for (const QPointF& offset : {QPointF(d, 0), QPointF(-d, 0), QPointF(0, d), QPointF(0, -d)}) {
      Click(at + offset);
      if ((switched = concrete.FEdgeLeft)) break;
    }
  ASSERT_TRUE(switched);
  EXPECT_TRUE(FProject.Changed());
  EXPECT_EQ(FPage->Graphic()->LastClick().InputId, 2002);
}

// A click on the spacing s_y1 (6 in) opens the editor for input id 2018 with the value as the geometry
// page shows it (3 decimals and the unit). Enter on the unchanged value closes it and leaves the
// project unmodified with nothing queued; "-8" is refused as the page refuses it (the old value stays,
// the message says why); "50" is clamped to the 40 in of the page's limits; "7 1/2" and Enter write
// 7.5 in, queue the id and the picture's rebuild, and close the editor; Escape writes nothing.
TEST_F(GraphicPage, TheInPlaceEditorReadsWritesAndRefusesAsTheGeometryPage) {
  Open("mechanical_edge.json");
  std::vector<std::int32_t> queued;
  FProject.NotifyChangeManager().AddListener([&](std::int32_t aItem, bool) { queued.push_back(aItem); });
  const core::TAnchorGroup& group = FProject.CurrentPosition()->Geometry().AnchorGroup();
  const QPointF at = WidgetPixel(TextPoint("cAchsabstandSy1"));
  QLineEdit* editor = FPage->Editor();
  const auto type = [&](const char* aText, Qt::Key aKey) {
    ASSERT_TRUE(TryAbove(
        at, [&](const QPointF& p) { Click(p); }, [&] { return FPage->EditorInputId() != 0; }));
    EXPECT_EQ(FPage->EditorInputId(), 2018);
    EXPECT_TRUE(editor->isVisible());
    if (aText != nullptr) editor->setText(aText);
    QKeyEvent key(QEvent::KeyPress, aKey, Qt::NoModifier);
    QApplication::sendEvent(editor, &key);
    EXPECT_FALSE(editor->isVisible());
  };
  const auto message = [&] {
    const auto* label = editor->findChild<QLabel*>("lblNumberMessage");
    return label != nullptr && label->isVisible() ? label->text().toStdString() : std::string();
  };
  ASSERT_TRUE(TryAbove(
      at, [&](const QPointF& p) { Click(p); }, [&] { return FPage->EditorInputId() != 0; }));
  EXPECT_EQ(editor->text().toStdString(), "6.000 in");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &enter);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(FProject.Changed());
  EXPECT_TRUE(queued.empty());
  EXPECT_EQ(message(), "");

  type("-8", Qt::Key_Return);
  EXPECT_EQ(group.FSy1.Value(), 6.0);
  EXPECT_FALSE(FProject.Changed());
  EXPECT_TRUE(queued.empty());
  EXPECT_EQ(message(), "T20012324");  // the page's message text, through the page's text lookup
  // The whole screen: the message is a window of its own beside the closed editor.
  QTest::qWait(300);
  EXPECT_TRUE(QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(
      (std::filesystem::path(DOVETTA_TEST_PICTURES) / "graphic_page_editor_refused.png").string())));

  type("7 1/2", Qt::Key_Escape);
  EXPECT_EQ(group.FSy1.Value(), 6.0);
  EXPECT_FALSE(FProject.Changed());

  type("50", Qt::Key_Return);
  EXPECT_EQ(group.FSy1.Value(), 40.0);
  EXPECT_EQ(message(), "T20012325");
  type("7 1/2", Qt::Key_Return);
  EXPECT_EQ(group.FSy1.Value(), 7.5);
  EXPECT_NEAR(group.Right() - group.Left(), 7.5, 1e-9);
  EXPECT_TRUE(FProject.Changed());
  EXPECT_EQ(queued, (std::vector<std::int32_t>{2018, 11, 2018, 11}));
}

// One wheel notch of 120 zooms by 120 / 1500 + 1 = 1.08 and is taken: two points of the picture
// then lie 1.08 times as far apart on the screen.
TEST_F(GraphicPage, ZoomsByTheWheel) {
  Open("adhesive_sustained.json");
  const auto apart = [&] {
    View().PrepareFrame();
    const QPointF a = WidgetPixel({-100, 0, 0}), b = WidgetPixel({100, 0, 0});
    return std::hypot(a.x() - b.x(), a.y() - b.y());
  };
  const double before = apart();
  ASSERT_GT(before, 10);
  bool handled = false;
  FPage->MouseWheel(120, handled);
  EXPECT_TRUE(handled);
  EXPECT_NEAR(apart() / before, 1.08, 0.01);
}

// Held down with the cursor on it, the zoom-in button zooms by 1.05 every 20 ms: the picture grows
// while it is held. With the cursor off the button it does nothing.
TEST_F(GraphicPage, ZoomsWhileTheZoomButtonIsHeldUnderTheCursor) {
  Open("adhesive_sustained.json");
  const auto apart = [&] {
    View().PrepareFrame();
    const QPointF a = WidgetPixel({-100, 0, 0}), b = WidgetPixel({100, 0, 0});
    return std::hypot(a.x() - b.x(), a.y() - b.y());
  };
  // Holds the button with the cursor at aCursor for 150 ms, or until aDone.
  const auto hold = [&](const QPoint& aCursor, const std::function<bool()>& aDone) {
    QToolButton* button = FPage->ZoomInButton();
    QCursor::setPos(aCursor);
    WaitUntil([&] { return QCursor::pos() == aCursor; });
    emit button->pressed();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    while (std::chrono::steady_clock::now() < end || !aDone()) {
      QApplication::processEvents();
      if (std::chrono::steady_clock::now() > end + std::chrono::seconds(3)) break;
    }
    emit button->released();
  };
  const double before = apart();
  hold(FPage->mapToGlobal(QPoint(5, 5)), [] { return true; });
  EXPECT_NEAR(apart(), before, 1e-9 * before);
  const QToolButton* button = FPage->ZoomInButton();
  const QPoint centre = button->mapToGlobal(QPoint(button->width() / 2, button->height() / 2));
  // Two ticks at least: 1.05^2 = 1.1025 in the zoom, somewhat less apart on a perspective screen.
  hold(centre, [&] { return apart() / before > 1.06; });
  if (QCursor::pos() != centre) GTEST_SKIP() << "The display does not move the cursor";
  EXPECT_GT(apart() / before, 1.06);
}

// A drag with the right button held, as the window system delivers it (so the application knows the
// button is down): 0.6 degrees per pixel up about x, stopping at +30; further up the picture no
// longer turns; far down it stops at -60. Pixels here are widget pixels; on a screen of ratio 2 the
// view counts twice as many, which only reaches the limits sooner.
TEST_F(GraphicPage, StopsTurningTheViewAtItsLimitsWhenDraggedBeyond) {
  Open("mechanical_edge.json");
  QWindow* window = FPage->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  const auto inWindow = [&](const QPoint& aWidget) {
    return window->mapFromGlobal(FViewer->mapToGlobal(aWidget));
  };
  const cad::TCAD_Zoom& zoom = FPage->Graphic()->Doc().Zoom();
  const auto corner = [&] {
    View().PrepareFrame();
    return WidgetPixel({127, 127, 0});
  };
  const QPoint start(400, 450);
  const QPointF atStart = corner();
  QTest::mousePress(window, Qt::RightButton, {}, inWindow(start));
  ASSERT_EQ(zoom.ZoomStatus(), cad::TCADZoom_Status::zsRotateNew);
  QPoint at = start;
  const auto dragTo = [&](int aY) {
    while (at.y() != aY) {
      at.setY(at.y() + (aY > at.y() ? 10 : -10));
      QTest::mouseMove(window, inWindow(at));
      QApplication::processEvents();
    }
  };
  dragTo(350);  // 100 px up: 60 degrees wanted, 30 allowed
  EXPECT_NEAR(zoom.RotateNewCurrentAngle1(), 30, 1e-9);
  const QPointF atLimit = corner();
  EXPECT_GT(std::hypot(atLimit.x() - atStart.x(), atLimit.y() - atStart.y()), 5);
  dragTo(250);  // further up: stays at the limit, the picture does not move
  EXPECT_NEAR(zoom.RotateNewCurrentAngle1(), 30, 1e-9);
  EXPECT_NEAR(corner().x(), atLimit.x(), 1e-6);
  EXPECT_NEAR(corner().y(), atLimit.y(), 1e-6);
  dragTo(550);  // 300 px down: -150 degrees wanted from +30, -60 allowed
  EXPECT_NEAR(zoom.RotateNewCurrentAngle1(), -60, 1e-9);
  QTest::mouseRelease(window, Qt::RightButton, {}, inWindow(at));
  EXPECT_EQ(zoom.ZoomStatus(), cad::TCADZoom_Status::zsNothing);
}

}  // namespace
}  // namespace gui
