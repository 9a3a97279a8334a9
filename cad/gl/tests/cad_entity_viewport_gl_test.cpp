// A viewport rendered through OpenGL (run under xvfb-run on Mesa's software renderer): the drawing it
// shows is a filled rectangle far larger than its window, and the stencil mask must keep every pixel
// of it inside the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <climits>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_viewport.h"
#include "cad/cad_view_transforms.h"
#include "cad/gl/scene_offscreen.h"
#include "cad/gl/tests/gl_test_app.h"
#include "cad/uni_cad_object.h"

using namespace cad;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

bool IsInk(const QImage& aImage, const TPoint& p) {
  return qRed(aImage.pixel(p.X, p.Y)) < 128;
}

struct ViewportGL : cad::test::TQtAppTest {
  TCAD_Document Doc;
  std::unique_ptr<TCAD_EntityList> Sheet;
  TCAD_ViewTransforms View;

  void SetUp() override {
    InstallEntityListFactory(Doc);
    Doc.New(true);
    Doc.SetCurrentColIndex(7);  // black
    Sheet = std::make_unique<TCAD_EntityList>(&Doc);
    View.UpdateLimit = [](bool, TCAD_ViewDimensions& limits) { limits.Init(100, 60, 0, 0, 0, 0); };
    View.SetViewerSize(400, 300);
    View.Initialize();
  }
  QImage Picture(TCAD_Entity& aEntity) {
    View.RootGLObject().OnRender = [&](TRenderContextInfo& rci, bool, bool) { aEntity.Render(rci, {}); };
    View.Zoom_Selected({0, 0, 0}, {100, 60, 5});
    TSceneOffscreenRenderer renderer;
    return renderer.Render(View);
  }
};

}  // namespace

TEST_F(ViewportGL, ShowsTheDrawingOnlyInsideItsWindow) {
  // The drawing: a filled rectangle from (-50, -30) to (50, 30). The viewport's view adds nothing
  // (zoom 20 / 20, no twist, plan view) and its window sits at (50, 30), so unclipped the rectangle
  // would cover the whole sheet 0..100 x 0..60; the window keeps only 30..70 x 20..40 of it.
  auto& tree = static_cast<TCAD_EntityList&>(*Doc.CurrentConstruction()->Entities());
  TCAD_Entity* fill = tree.AddLWPolyLine(
      1, 1, 0, {0, 0, 1}, 0, {{-50, -30, 0}, {50, -30, 0}, {50, 30, 0}, {-50, 30, 0}}, {0, 0, 0, 0}, 1, 1, 0);
  ASSERT_NE(fill, nullptr);
  fill->SetTKFlag(7);
  auto& v = *static_cast<TViewport_*>(Sheet->AddViewport(1.0, 0, {0, 0, 1}, "VP"));
  v.Center = {50, 30, 0};
  v.Width = 40;
  v.Height = 20;
  v.ViewHeight = 20;
  v.ViewDir = {0, 0, 1};
  v.NotifyChange(&v);

  const QImage image = Picture(v);
  const auto ink = [&](double x, double y) { return IsInk(image, View.CAD_to_Screen({x, y, 0}, nullptr)); };
  EXPECT_TRUE(ink(50, 30));
  EXPECT_TRUE(ink(35, 25));
  EXPECT_TRUE(ink(65, 35));
  // Inside the rectangle of the drawing but outside the window.
  EXPECT_FALSE(ink(20, 30));
  EXPECT_FALSE(ink(80, 30));
  EXPECT_FALSE(ink(50, 10));
  EXPECT_FALSE(ink(50, 50));
  EXPECT_FALSE(ink(5, 5));
}
