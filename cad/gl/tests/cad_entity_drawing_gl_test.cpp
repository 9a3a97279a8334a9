// The anchor-plate drawing of the real entities rendered by its document off screen through OpenGL
// (run under xvfb-run on Mesa's software renderer): each part's pixels stand where the view's
// projection puts its coordinates, in the part's colour, and nothing is drawn where no part is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "cad/cad_document.h"
#include "cad/cad_entity_light.h"
#include "cad/cad_entity_list.h"
#include "cad/gl/tests/gl_test_app.h"
#include "cad/tests/cad_anchor_plate_drawing.h"

using namespace cad;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

constexpr int cWidth = 640, cHeight = 480;

struct EntityDrawingGL : cad::test::TQtAppTest {
  TCAD_Document Doc;
  test::TAnchorPlateDrawing Drawing;
  QImage Image{cWidth, cHeight, QImage::Format_RGB32};

  void SetUp() override {
    InstallEntityListFactory(Doc);
    Doc.New(true);
    auto* list = dynamic_cast<TCAD_EntityList*>(Doc.CurrentConstruction()->Entities());
    ASSERT_NE(list, nullptr);
    Doc.Initialize(cWidth, cHeight);
    Doc.CurrentView()->SetVisibleZoomButtons(0);  // the viewer takes the whole image
    Doc.CurrentView()->Resize(cWidth, cHeight);
    Drawing = test::BuildAnchorPlateDrawing(Doc, *list);
    // The entities colour themselves by materials, which show only in a lit scene; the frame
    // leaves lighting off, so the picture's host switches it on before the document draws.
    Doc.OnBeforeRender = [](TRenderContextInfo& rci, bool, bool) {
      rci.Renderer->Enable(TGLCapability::Lighting);
    };
    Doc.Zoom().Zoom_Alles();
  }
  void Render() {
    Doc.DrawBitmap2(Image, 1.0, false);
    Doc.CurrentView()->PrepareFrame();
  }
  TPoint Screen(const TPoint3D& p) const { return Doc.CurrentView()->CAD_to_Screen(p, nullptr); }
  // Whether some pixel within aRadius pixels of the screen point of p passes the test.
  bool Near(const TPoint3D& p, int aRadius, const std::function<bool(QRgb)>& aTest) const {
    const TPoint s = Screen(p);
    for (int y = s.Y - aRadius; y <= s.Y + aRadius; ++y)
      for (int x = s.X - aRadius; x <= s.X + aRadius; ++x)
        if (x >= 0 && y >= 0 && x < Image.width() && y < Image.height() && aTest(Image.pixel(x, y)))
          return true;
    return false;
  }
  bool All(const TPoint3D& p, int aRadius, const std::function<bool(QRgb)>& aTest) const {
    return !Near(p, aRadius, [&](QRgb c) { return !aTest(c); });
  }
};

bool Background(QRgb c) {
  return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}
bool Dark(QRgb c) {
  return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}
// The part's colour index shows as its hue: its channel stands clearly above the two others
// (lighting and highlights change the shade, not the hue).
bool Red(QRgb c) {
  return qRed(c) > qGreen(c) + 30 && qRed(c) > qBlue(c) + 30;
}
bool Green(QRgb c) {
  return qGreen(c) > qRed(c) + 30 && qGreen(c) > qBlue(c) + 30;
}
bool Blue(QRgb c) {
  return qBlue(c) > qRed(c) + 30 && qBlue(c) > qGreen(c) + 30;
}
int Brightness(QRgb c) {
  return qRed(c) + qGreen(c) + qBlue(c);
}

}  // namespace

TEST_F(EntityDrawingGL, EveryPartStandsWhereItsCoordinatesProjectInItsColour) {
  ASSERT_NE(Drawing.Plate, nullptr);
  ASSERT_NE(Drawing.Label, nullptr);
  ASSERT_NE(Drawing.Force, nullptr);
  ASSERT_NE(Drawing.Moment, nullptr);
  ASSERT_NE(Drawing.Light, nullptr);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(Drawing.Holes[i], nullptr);
    ASSERT_NE(Drawing.Anchors[i], nullptr);
  }
  Render();
  ASSERT_EQ(Image.width(), cWidth);

  // The projection is a true top view: the plate's corners lie 300 x 200 apart, 3 : 2 on screen.
  const TPoint lowLeft = Screen({-150, -100, 0}), highRight = Screen({150, 100, 0});
  const double dx = highRight.X - lowLeft.X, dy = lowLeft.Y - highRight.Y;
  ASSERT_GT(dx, 150);
  EXPECT_NEAR(dx / dy, 1.5, 0.02);
  const double pixelsPerUnit = dx / 300;

  // Plate outline: dark on its edges, white just inside them.
  for (const TPoint3D& edge : {TPoint3D{0, 100, 0}, {0, -100, 0}, {-150, 20, 0}, {150, -20, 0}})
    EXPECT_TRUE(Near(edge, 1, Dark)) << edge.x << " " << edge.y;
  EXPECT_TRUE(All({0, 92, 0}, 1, Background));
  EXPECT_TRUE(All({-142, 20, 0}, 1, Background));

  // Slotted holes: the far points of their half circles and their straight sides are dark; between
  // the side and the anchor (4 units from the centre) the slot is empty.
  for (const double sx : {-test::cSlotX, test::cSlotX})
    for (const double sy : {-test::cSlotY, test::cSlotY}) {
      EXPECT_TRUE(Near({sx + 18, sy, 0}, 1, Dark)) << sx << " " << sy;
      EXPECT_TRUE(Near({sx - 18, sy, 0}, 1, Dark)) << sx << " " << sy;
      EXPECT_TRUE(Near({sx, sy + 8, 0}, 1, Dark)) << sx << " " << sy;
      EXPECT_TRUE(All({sx + 13, sy, 0}, 1, Background)) << sx << " " << sy;
      // The anchor's top cap (radius 4 at z = 80) fills the slot's centre in green.
      EXPECT_TRUE(All({sx, sy, 80}, 1, Green)) << sx << " " << sy;
    }

  // Force arrow: red shaft, red cone near its base, white beside the cone, red up to the apex.
  EXPECT_TRUE(All({210, 0, 15}, 1, Red));
  EXPECT_TRUE(All({265, 0, 15}, 2, Red));
  EXPECT_TRUE(Near({305, 0, 0}, 1, Red));
  EXPECT_TRUE(All({265, 20, 0}, 1, Background));
  EXPECT_TRUE(All({210, 8, 0}, 1, Background));
  EXPECT_TRUE(All({330, 0, 0}, 2, Background));

  // Moment arrow: the blue tube at 90 and 45 degrees on its arc, the blue cone pointing down -Y
  // from (-50, 0), the arc's centre empty.
  EXPECT_TRUE(All({0, 50, 4}, 1, Blue));
  EXPECT_TRUE(All({50 * std::cos(0.7854), 50 * std::sin(0.7854), 4}, 1, Blue));
  EXPECT_TRUE(All({-50, -20, 16}, 2, Blue));
  EXPECT_TRUE(Near({-50, -45, 0}, 1, Blue));
  EXPECT_TRUE(All({-50, -60, 0}, 2, Background));
  EXPECT_TRUE(All({50, -20, 0}, 2, Background));
  EXPECT_TRUE(All({0, 0, 0}, 3, Background));

  // Label: ink in the band of each of its two lines (height 10 under the top at y = 160, the
  // second line 5/3 x 10 lower), none above the first line or beside the text.
  const auto inkInBand = [&](double aTop, double aBottom) {
    int count = 0;
    const TPoint a = Screen({-150, aTop, 0}), b = Screen({-60, aBottom, 0});
    for (int y = a.Y; y <= b.Y; ++y)
      for (int x = a.X; x <= b.X; ++x) count += Background(Image.pixel(x, y)) ? 0 : 1;
    return count;
  };
  const double area = 90 * 10 * pixelsPerUnit * pixelsPerUnit;
  EXPECT_GT(inkInBand(160, 150), 0.03 * area);
  EXPECT_GT(inkInBand(160 - 50.0 / 3, 150 - 50.0 / 3), 0.03 * area);
  EXPECT_EQ(inkInBand(175, 163), 0);
}

TEST_F(EntityDrawingGL, TheLightEntityLightsTheShadedParts) {
  Render();
  // The green of an anchor's top cap, which faces the light at (0, 0, 500).
  const TPoint cap = Screen({test::cSlotX, test::cSlotY, 80});
  const int lit = Brightness(Image.pixel(cap.X, cap.Y));
  Drawing.Light->SetShining(false);
  Render();
  const int unlit = Brightness(Image.pixel(cap.X, cap.Y));
  EXPECT_GT(lit, unlit + 100);
  EXPECT_TRUE(Green(Image.pixel(cap.X, cap.Y)));
}
