// A capped cylinder (the anchor's shape) and a filled slotted hole rendered through OpenGL (run
// under xvfb-run on Mesa's software renderer), seen from above: the top cap must fill the circle
// the projection predicts, an open cylinder must leave its inside empty, and the slot's fill must
// cover its straight part and its round ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <climits>

#include "cad/cad_document.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_view_transforms.h"
#include "cad/gl/scene_offscreen.h"
#include "cad/gl/tests/gl_test_app.h"

using namespace cad;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

struct TInk {
  int Left = INT_MAX, Right = INT_MIN, Top = INT_MAX, Bottom = INT_MIN, Count = 0;
};

bool IsInk(const QImage& aImage, const TPoint& p) {
  return qRed(aImage.pixel(p.X, p.Y)) < 128;
}

// Dark pixels inside a pixel window.
TInk InkIn(const QImage& aImage, int aX0, int aY0, int aX1, int aY1) {
  TInk ink;
  for (int y = std::max(aY0, 0); y <= std::min(aY1, aImage.height() - 1); ++y)
    for (int x = std::max(aX0, 0); x <= std::min(aX1, aImage.width() - 1); ++x) {
      if (qRed(aImage.pixel(x, y)) >= 128) continue;
      ++ink.Count;
      ink.Left = std::min(ink.Left, x), ink.Right = std::max(ink.Right, x);
      ink.Top = std::min(ink.Top, y), ink.Bottom = std::max(ink.Bottom, y);
    }
  return ink;
}

struct ShapesGL : cad::test::TQtAppTest {
  TCAD_Document Doc;
  std::unique_ptr<TCAD_EntityList> List;
  TCAD_ViewTransforms View;

  void SetUp() override {
    Doc.New(true);
    Doc.SetCurrentColIndex(7);  // black
    List = std::make_unique<TCAD_EntityList>(&Doc);
    View.UpdateLimit = [](bool, TCAD_ViewDimensions& limits) { limits.Init(100, 60, 0, 0, 0, 0); };
    View.SetViewerSize(400, 300);
    View.Initialize();
  }
  // Renders the entity from above, fitted to the drawing box 0..100 x 0..60 x 0..5.
  QImage Picture(TCAD_Entity& aEntity) {
    View.RootGLObject().OnRender = [&](TRenderContextInfo& rci, bool, bool) {
      rci.Renderer->Color({0, 0, 0, 1});
      aEntity.Render(rci, {});
    };
    View.Zoom_Selected({0, 0, 0}, {100, 60, 5});
    TSceneOffscreenRenderer renderer;
    return renderer.Render(View);
  }
  TCircle_* Cylinder(std::int32_t aTKFlag) {
    // An anchor of radius 10 and height 5 standing on (50, 30).
    auto* c = static_cast<TCircle_*>(List->AddCircle(1, 1, 0, {0, 0, 1}, 5, 0, {50, 30, 0}, 10));
    c->SetTKFlag(aTKFlag);
    return c;
  }
};

}  // namespace

TEST_F(ShapesGL, ACappedCylinderFillsItsCircleFromAbove) {
  const QImage image = Picture(*Cylinder(1));
  // 32 slices put outline vertices exactly on the axes: the ink spans x 40..60 and y 20..40.
  const TPoint lowLeft = View.CAD_to_Screen({40, 20, 0}, nullptr);
  const TPoint highRight = View.CAD_to_Screen({60, 40, 0}, nullptr);
  const TInk ink = InkIn(image, lowLeft.X - 10, highRight.Y - 10, highRight.X + 10, lowLeft.Y + 10);
  EXPECT_NEAR(ink.Left, lowLeft.X, 1.5);
  EXPECT_NEAR(ink.Right, highRight.X, 1.5);
  EXPECT_NEAR(ink.Top, highRight.Y, 1.5);
  EXPECT_NEAR(ink.Bottom, lowLeft.Y, 1.5);
  // A filled disc: close to pi r^2 of the pixel radius (the 32-gon has 0.994 of the circle's area).
  const double r = (highRight.X - lowLeft.X) / 2.0;
  EXPECT_NEAR(ink.Count, 3.14159265 * r * r * 0.9936, 0.05 * 3.14159265 * r * r);
  EXPECT_TRUE(IsInk(image, View.CAD_to_Screen({50, 30, 5}, nullptr)));
  EXPECT_TRUE(IsInk(image, View.CAD_to_Screen({55, 33, 5}, nullptr)));
}

TEST_F(ShapesGL, AnOpenCylinderLeavesItsInsideEmpty) {
  const QImage image = Picture(*Cylinder(0));
  EXPECT_FALSE(IsInk(image, View.CAD_to_Screen({50, 30, 5}, nullptr)));
  EXPECT_FALSE(IsInk(image, View.CAD_to_Screen({55, 33, 5}, nullptr)));
}

TEST_F(ShapesGL, AFilledSlottedHoleCoversItsRoundEnds) {
  // The slot 10 x 4 scaled by 4: straight part x 20..60, half circles of radius 8 about (20, 38)
  // and (60, 38), so the ink spans x 12..68 and y 30..46.
  auto* slot = static_cast<TLWPolyline_*>(List->AddLWPolyLine(
      1, 1, 0, {0, 0, 1}, 0, {{20, 30, 0}, {60, 30, 0}, {60, 46, 0}, {20, 46, 0}}, {0, 1, 0, 1}, 1, 1, 0));
  slot->SetTKFlag(7);
  const QImage image = Picture(*slot);
  const TPoint lowLeft = View.CAD_to_Screen({12, 30, 0}, nullptr);
  const TPoint highRight = View.CAD_to_Screen({68, 46, 0}, nullptr);
  const TInk ink = InkIn(image, lowLeft.X - 10, highRight.Y - 10, highRight.X + 10, lowLeft.Y + 10);
  EXPECT_NEAR(ink.Left, lowLeft.X, 1.5);
  EXPECT_NEAR(ink.Right, highRight.X, 1.5);
  EXPECT_NEAR(ink.Top, highRight.Y, 1.5);
  EXPECT_NEAR(ink.Bottom, lowLeft.Y, 1.5);
  EXPECT_TRUE(IsInk(image, View.CAD_to_Screen({40, 38, 1}, nullptr)));
  EXPECT_TRUE(IsInk(image, View.CAD_to_Screen({15, 38, 1}, nullptr)));   // inside the left end
  EXPECT_FALSE(IsInk(image, View.CAD_to_Screen({13, 31, 1}, nullptr)));  // outside its round corner
}
