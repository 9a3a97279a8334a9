// The zoom and snap tools through OpenGL (run under xvfb-run on Mesa's software renderer): after a
// window zoom a line lands where the hand calculation puts it, and the snap marker is drawn about
// the snapped point's pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "cad/gl/scene_offscreen.h"
#include "cad/gl/tests/gl_test_app.h"
#include "cad/tests/cad_tools_fake.h"

namespace cad::tools_test {
namespace {

bool IsDark(const QImage& image, int x, int y) {
  return qRed(image.pixel(x, y)) < 100;
}
// The marker's colour (0.5, 0.5, 1): red about half, blue full.
bool IsMarker(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return qBlue(p) > 200 && qRed(p) > 90 && qRed(p) < 170;
}

struct ToolsGL : ToolFixture {
  static void SetUpTestSuite() { cad::test::TQtAppTest::SetUpTestSuite(); }

  // A black vertical line at x = 30.05 from y -20 to 20, then the snap marker when snapped.
  ToolsGL() {
    host.FView.RootGLObject().OnRender = [this](TRenderContextInfo& rci, bool, bool) {
      IGLRenderer& gl = *rci.Renderer;
      gl.Color({0, 0, 0, 1});
      gl.Begin(TGLPrimitive::Lines);
      gl.Vertex(30.05, -20, 0);
      gl.Vertex(30.05, 20, 0);
      gl.End();
      if (fang.PunktGefangen()) fang.RenderFangPoint(gl, rci.ViewWidth, rci.ViewHeight);
    };
  }
};

TEST_F(ToolsGL, WindowZoomAndSnapMarkerLandWherePredicted) {
  TSceneOffscreenRenderer renderer;
  QImage image = renderer.Render(host.FView);
  ASSERT_EQ(image.width(), 400);
  // 4 px per unit about the origin at (200, 150): x = 30.05 -> 320.2, column 320.
  EXPECT_TRUE(IsDark(image, 320, 150));
  EXPECT_FALSE(IsDark(image, 316, 150));

  // Window 250..350 x 100..200: factor 3 (300 / 100), centre (300, 150) = drawing (25, 0) moves to
  // the middle; 12 px per unit: x = 30.05 -> 200 + 5.05 * 12 = 260.6, column 260.
  zoom.Zoom_Bereich(250, 350, 100, 200);
  image = renderer.Render(host.FView);
  EXPECT_TRUE(IsDark(image, 260, 150));
  EXPECT_FALSE(IsDark(image, 256, 150));
  EXPECT_FALSE(IsDark(image, 320, 150));

  // A point at (30, 10) -> (200 + 5 * 12, 150 - 10 * 12) = (260, 30); resting there snaps to it.
  Entities(-102).Add({30, 10, 0});
  host.FOSMode = cOsEndPoint;
  fang.DrawStart();
  fang.FangMouseMove(261, 31);
  static_cast<TCADManualTimer&>(fang.FangTimer()).Fire();
  ASSERT_TRUE(fang.PunktGefangen());
  image = renderer.Render(host.FView);
  // The end-point square spans 5 px about (260, 30): its left edge near column 255 and its bottom
  // edge near row 35 (edges on pixel borders may fall on either side), its inside stays white.
  EXPECT_TRUE(IsMarker(image, 254, 30) || IsMarker(image, 255, 30));
  EXPECT_TRUE(IsMarker(image, 257, 34) || IsMarker(image, 257, 35));
  EXPECT_FALSE(IsMarker(image, 257, 30));
  EXPECT_FALSE(IsMarker(image, 250, 30));
  EXPECT_FALSE(IsMarker(image, 257, 40));
}

}  // namespace
}  // namespace cad::tools_test
