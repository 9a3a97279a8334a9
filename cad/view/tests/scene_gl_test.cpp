// Rendering through OpenGL (run under xvfb-run on Mesa's software renderer): line pixels must sit
// where the camera model puts them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <memory>
#include <optional>

#include "cad/cad_view_transforms.h"
#include "cad/gl/scene_offscreen.h"
#include "cad/gl/tests/gl_test_app.h"
#include "cad/view/scene_widget.h"

using namespace cad;

namespace {

// Black lines: a vertical one at x = 30.1 from y 5 to 45, a horizontal one at y = 10.3 from x 10
// to 90, a circle of radius 10 about (50.1, 25.3) as 72 segments, and a vertical line at x = 45.1
// from y 20 to 30 raised to z = 500.
class TLineDrawing : public TGLQMVSceneObject {
 public:
  void BuildList(TRenderContextInfo& rci, TParentDrawStates) override {
    IGLRenderer& gl = *rci.Renderer;
    gl.Color({0, 0, 0, 1});
    gl.Begin(TGLPrimitive::Lines);
    gl.Vertex(30.1, 5, 0);
    gl.Vertex(30.1, 45, 0);
    gl.Vertex(10, 10.3, 0);
    gl.Vertex(90, 10.3, 0);
    gl.Vertex(45.1, 20, 500);
    gl.Vertex(45.1, 30, 500);
    gl.End();
    gl.Begin(TGLPrimitive::LineLoop);
    for (int i = 0; i < 72; ++i) {
      const double a = i * 5.0 * 3.14159265358979323846 / 180.0;
      gl.Vertex(50.1 + 10 * std::cos(a), 25.3 + 10 * std::sin(a), 0);
    }
    gl.End();
  }
};

struct SceneGL : cad::test::TQtAppTest {
  TCAD_ViewTransforms view;
  TLineDrawing drawing;

  // A 200 x 100 view on the box 0..100 x 0..50: scale 1 shows 100 units across 200 pixels, 2 px
  // per unit about the box centre (50, 25) at window pixel (100, 50).
  void SetUp() override {
    view.UpdateLimit = [](bool, TCAD_ViewDimensions& limits) { limits.Init(100, 50, 0, 0, 0, 0); };
    view.SetViewerSize(200, 100);
    view.Initialize();
    view.RootGLObject().OnRender = [this](TRenderContextInfo& rci, bool, bool) { drawing.Render(rci, {}); };
    view.Zoom_Selected({0, 0, 0}, {100, 50, 0});
  }
};

bool IsDark(const QImage& image, int x, int y) {
  return qRed(image.pixel(x, y)) < 128;
}

// A line pixel at (x, y) (image rows from the top) with background on both sides across the line.
void ExpectLineAt(const QImage& image, int x, int y, bool vertical) {
  EXPECT_TRUE(IsDark(image, x, y)) << x << "," << y;
  const int dx = vertical ? 2 : 0;
  const int dy = vertical ? 0 : 2;
  EXPECT_FALSE(IsDark(image, x - dx, y - dy)) << x - dx << "," << y - dy;
  EXPECT_FALSE(IsDark(image, x + dx, y + dy)) << x + dx << "," << y + dy;
}

}  // namespace

TEST_F(SceneGL, RendersLinesOffScreenWherePixelsArePredicted) {
  TSceneOffscreenRenderer renderer;
  for (std::uint8_t style : {std::uint8_t{osDirectDraw}, std::uint8_t{0}}) {  // direct, then a display list
    drawing.SetObjectStyle(style);
    const QImage image = renderer.Render(view);
    ASSERT_EQ(image.width(), 200);
    ASSERT_EQ(image.height(), 100);
    // x = 30.1 -> window x 100 + (30.1 - 50) * 2 = 60.2, column 60; y = 30.3 -> window y
    // 50 + 5.3 * 2 = 60.6, row 99 - 60 = 39 from the top.
    ExpectLineAt(image, 60, 39, true);
    // y = 10.3 -> window y 20.6, row 79; x = 70.1 -> window x 140.2, column 140.
    ExpectLineAt(image, 140, 79, false);
    // The top of the circle (50.1, 35.3) -> window (100.2, 70.6): column 100, row 29.
    EXPECT_TRUE(IsDark(image, 100, 29));
    EXPECT_FALSE(IsDark(image, 100, 50));  // its centre stays empty
    // The view's own prediction agrees with the hand calculation.
    const foundation::TPoint p = view.CAD_to_Screen({30.1, 30.3, 0}, nullptr);
    EXPECT_EQ(p.X, 60);
    EXPECT_EQ(p.Y, 39);
  }
  drawing.ReleaseListHandle();  // the list belongs to the off-screen context
}

TEST_F(SceneGL, ScissorsDepthWritesAndDepthReadsReachTheFrameBuffer) {
  // The box 0..100 x 0..50 fills the 200 x 100 window at 2 px per unit. A black quad over the whole
  // box at z = 0 is scissored to the left half (window x 0..99); a second quad, raised to z = 200
  // and drawn over x 50..75 (window x 100..149) without depth writes, must leave the cleared depth
  // there.
  std::optional<float> left, right, rightAfterUnwritten;
  const auto quad = [](IGLRenderer& gl, double x0, double x1, double z) {
    gl.Begin(TGLPrimitive::Quads);
    gl.Vertex(x0, 0, z);
    gl.Vertex(x1, 0, z);
    gl.Vertex(x1, 50, z);
    gl.Vertex(x0, 50, z);
    gl.End();
  };
  view.RootGLObject().OnRender = [&](TRenderContextInfo& rci, bool, bool) {
    IGLRenderer& gl = *rci.Renderer;
    gl.Enable(TGLCapability::DepthTest);
    gl.Color({0, 0, 0, 1});
    gl.Scissor(0, 0, 100, 100);
    gl.ScissorTest(true);
    quad(gl, 0, 100, 0);
    gl.ScissorTest(false);
    left = gl.ReadDepth(50, 50);
    right = gl.ReadDepth(150, 50);
    gl.DepthMask(false);
    gl.Color({1, 1, 1, 1});
    quad(gl, 50, 75, 200);
    gl.DepthMask(true);
    rightAfterUnwritten = gl.ReadDepth(125, 50);
  };
  TSceneOffscreenRenderer renderer;
  const QImage image = renderer.Render(view);
  EXPECT_TRUE(IsDark(image, 50, 50));    // inside the scissor box
  EXPECT_FALSE(IsDark(image, 190, 50));  // beyond it: still the white background
  ASSERT_TRUE(left.has_value());
  ASSERT_TRUE(right.has_value());
  ASSERT_TRUE(rightAfterUnwritten.has_value());
  EXPECT_LT(*left, 1.0f);   // the quad's depth
  EXPECT_EQ(*right, 1.0f);  // cleared, never drawn
  EXPECT_EQ(*rightAfterUnwritten, 1.0f);
}

TEST_F(SceneGL, RendersAPerspectiveViewWherePixelsArePredicted) {
  // The eye at (50, 25, 1000) looking down; focal length 50 and scale 10: at distance d the 200
  // pixels show d * 50 / (50 * 10) = d / 10 units, 2 px per unit at z = 0 and 4 at z = 500.
  TCADCamera& camera = view.ClientAreaCamera();
  camera.CameraStyle = TGLCameraStyle::csPerspective;
  camera.FocalLength = 50;
  camera.SceneScale = 10;
  TSceneOffscreenRenderer renderer;
  const QImage image = renderer.Render(view);
  ExpectLineAt(image, 60, 39, true);  // z = 0 as in the parallel view
  // x = 45.1 -> window x 100 - 4.9 * 4 = 80.4; y = 26.2 -> window y 50 + 1.2 * 4 = 54.8, row 45.
  ExpectLineAt(image, 80, 45, true);
  const foundation::TPoint p = view.CAD_to_Screen({45.1, 26.2, 500}, nullptr);
  EXPECT_EQ(p.X, 80);
  EXPECT_EQ(p.Y, 45);
}

TEST_F(SceneGL, WidgetShowsTheViewAndFollowsZoomPanAndRotation) {
  TSceneGLWidget widget(view);
  widget.resize(200, 100);
  widget.show();
  QApplication::processEvents();
  const auto grab = [&] { return widget.grabFramebuffer(); };
  QImage image = grab();
  ASSERT_EQ(image.width(), 200);
  ExpectLineAt(image, 60, 39, true);

  // Twice the scale: 4 px per unit; x = 30.1 -> 100 - 19.9 * 4 = 20.4, y = 30.3 -> 50 + 21.2 = 71.2.
  view.Zoom(2);
  image = grab();
  ExpectLineAt(image, 20, 28, true);

  // Dragging 20 px to the right in pan mode carries the drawing with the cursor.
  view.SetViewStatus(TViewStatus::vsPan);
  view.Mouse_Move(100, 50);
  view.Mouse_Move(120, 50);
  image = grab();
  ExpectLineAt(image, 40, 28, true);

  // A half turn about z, then the box again: the drawing point (x, y) lies at (-x, -y), the view
  // centred on (-50, -25) at 2 px per unit; (30.1, 30.3) -> window (139.8, 39.4), row 60.
  view.RotateAxis(TArtRotation::rotZ, 180);
  view.Zoom_Selected({0, 0, 0}, {100, 50, 0});
  image = grab();
  ExpectLineAt(image, 139, 60, true);
  drawing.ReleaseListHandle();
}
