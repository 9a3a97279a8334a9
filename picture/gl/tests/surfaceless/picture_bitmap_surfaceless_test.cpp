// The report's picture drawn as a server draws it: no X display, no Qt application or platform
// plugin; the context comes from EGL on Mesa's surfaceless platform. ctest runs this without
// xvfb-run and with DISPLAY unset.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "picture/gl/picture_bitmap.h"
#include "test_support/surfaceless_egl.h"
#include "test_support/unit_state_guard.h"

namespace picture {
namespace {

// The 4-anchor sample at 4 times a 300 x 225 field: an image of that size with the picture in it
// (dark lines and labels on the white ground, nothing on the frame's edge).
TEST(TPictureBitmapWithoutDisplay, DrawsTheReportsPicture) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  if (!test_support::HasSurfacelessEgl())
    GTEST_SKIP() << "This machine has no EGL driver with Mesa's surfaceless platform";
  test_support::UnitStateGuard units;
  core::TAnchorProject project;
  ASSERT_EQ(project.LoadFromFile(std::filesystem::path(DOVETTA_SAMPLE_PROJECTS_DIR) / "mechanical_edge.json"),
            core::TLoadProjectStatus::lpSuccess);
  core::TAnchorPosition& position = *project.CurrentPosition();
  position.SetUnitSystem(position.FUnitSystem, false);
  const QImage image = DrawPositionBitmap(position, QSize(1200, 900));
  ASSERT_EQ(image.size(), QSize(1200, 900));
  int dark = 0, edge = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      const bool ink = qRed(c) < 235 || qGreen(c) < 235 || qBlue(c) < 235;
      dark += qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100 ? 1 : 0;
      if (ink && (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)) ++edge;
    }
  EXPECT_GT(dark, 500);
  EXPECT_EQ(edge, 0);
}

}  // namespace
}  // namespace picture
