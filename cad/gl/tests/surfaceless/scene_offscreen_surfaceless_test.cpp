// A document drawn into an image the way a report made on a server draws its picture: no X
// display, no Wayland, no Qt application or platform plugin; the context comes from EGL on Mesa's
// surfaceless platform. ctest runs this without xvfb-run and with DISPLAY unset.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <cstdlib>
#include <cstring>

#include "cad/cad_document.h"
#include "cad/tests/cad_document_fake.h"
#include "test_support/surfaceless_egl.h"

using namespace cad;

namespace {

struct SurfacelessDrawing : ::testing::Test {
  static void SetUpTestSuite() {
    // ctest already runs this without a display; a run by hand on a desktop proves the same.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  void SetUp() override {
    if (!test_support::HasSurfacelessEgl())
      GTEST_SKIP() << "This machine has no EGL driver with Mesa's surfaceless platform";
  }
};

bool IsDark(const QImage& image, int x, int y) {
  return qRed(image.pixel(x, y)) < 128;
}

}  // namespace

TEST_F(SurfacelessDrawing, DrawsTheWholeDrawingIntoAnImageWithoutADisplay) {
  ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  // A horizontal line at y = 10.3 from x = -50 to 50 and a vertical one at x = 20.1 from y = -25
  // to 25: the drawing's box is -50..50 x -25..25.
  TCAD_Document doc;
  test::UseDrawnEntities(doc);
  doc.New(true);
  test::TDrawnEntityList& list = test::EntitiesOf(*doc.CurrentConstruction());
  list.AddLine("horizontal", {-50, 10.3, 0}, {50, 10.3, 0});
  list.AddLine("vertical", {20.1, -25, 0}, {20.1, 25, 0});
  doc.Initialize(120, 80);
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::black);  // whatever the image held before is drawn over
  doc.DrawBitmap2(image, 1.0, true);
  ASSERT_EQ(image.width(), 400);
  ASSERT_EQ(image.height(), 300);
  // Fitted: 100 units across 400 px (4 px per unit) is tighter than 50 across 300 (6), so with
  // the 2.5 % margin each side 3.8 px per unit, the box centre (0, 0) at window pixel (200, 150).
  // A window point (wx, wy) is column floor(wx), row 299 - floor(wy).
  // (20.1, 0): wx = 200 + 76.38 = 276.38, wy = 150 -> column 276, row 149.
  EXPECT_TRUE(IsDark(image, 276, 149));
  EXPECT_FALSE(IsDark(image, 272, 149));
  EXPECT_FALSE(IsDark(image, 280, 149));
  // (-40.1, 10.3): wx = 200 - 152.38 = 47.62, wy = 150 + 39.14 = 189.14 -> column 47, row 110.
  EXPECT_TRUE(IsDark(image, 47, 110));
  EXPECT_FALSE(IsDark(image, 47, 106));
  EXPECT_FALSE(IsDark(image, 47, 114));
  // (0, 0) lies on neither line, and a corner outside the box stays background white.
  EXPECT_FALSE(IsDark(image, 200, 149));
  EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
}
