// The pictures of the sample projects drawn off screen as the report draws them, in the standard view
// and in plan; each is saved as a PNG beside the test (the build folder) for a look by eye.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>

#include "cad/gl/tests/gl_test_app.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "picture/gl/picture_bitmap.h"
#include "picture/grafik.h"
#include "test_support/unit_state_guard.h"

namespace picture {
namespace {

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

struct TInk {
  int Left = INT_MAX, Top = INT_MAX, Right = -1, Bottom = -1, Dark = 0;
};
TInk InkOf(const QImage& aImage) {
  TInk ink;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) {
      const QRgb c = aImage.pixel(x, y);
      if (qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235) continue;
      ink.Left = std::min(ink.Left, x);
      ink.Top = std::min(ink.Top, y);
      ink.Right = std::max(ink.Right, x);
      ink.Bottom = std::max(ink.Bottom, y);
      if (qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100) ++ink.Dark;
    }
  return ink;
}

struct PictureBitmap : cad::test::TQtAppTest {
  test_support::UnitStateGuard FUnits;
  core::TAnchorProject FProject;

  core::TAnchorPosition& Load(const std::string& aFile, std::size_t aPosition) {
    EXPECT_EQ(FProject.LoadFromFile(cProjects / aFile), core::TLoadProjectStatus::lpSuccess);
    core::TAnchorPosition* position = FProject.Positions().Items(aPosition);
    position->SetUnitSystem(position->FUnitSystem, false);
    return *position;
  }
};

// Every sample position in both views at 4 times a 300 x 225 picture field: the picture is there,
// fitted inside the frame (the zoom of 1.05 leaves a margin on every side) and filling most of it
// (in perspective the fit takes the corners of the drawing's box, which lie beyond the ink).
TEST_F(PictureBitmap, DrawsEverySampleInPlanAndInTheStandardView) {
  struct TCase {
    const char* File;
    std::size_t Positions;
  };
  for (const TCase& c : {TCase{"mechanical_edge.json", 3}, TCase{"adhesive_sustained.json", 1},
                         TCase{"seismic_sdc_d.json", 1}, TCase{"metric_single.json", 1}}) {
    for (std::size_t p = 0; p < c.Positions; ++p) {
      for (TPictureView view : {TPictureView::pvStandard, TPictureView::pvPlan}) {
        const std::string name = std::string("picture_") + std::filesystem::path(c.File).stem().string() +
                                 "_" + std::to_string(p + 1) +
                                 (view == TPictureView::pvPlan ? "_plan" : "_3d") + ".png";
        SCOPED_TRACE(name);
        const QImage image = DrawPositionBitmap(Load(c.File, p), QSize(1200, 900), view);
        ASSERT_EQ(image.size(), QSize(1200, 900));
        image.save(QString::fromStdString(name));
        const TInk ink = InkOf(image);
        ASSERT_GE(ink.Right, 0);
        EXPECT_GT(ink.Left, 0);
        EXPECT_GT(ink.Top, 0);
        EXPECT_LT(ink.Right, image.width() - 1);
        EXPECT_LT(ink.Bottom, image.height() - 1);
        const double fill = std::max((ink.Right - ink.Left + 1.0) / image.width(),
                                     (ink.Bottom - ink.Top + 1.0) / image.height());
        EXPECT_GT(fill, 0.6);
        EXPECT_GT(ink.Dark, 500);  // lines, numbers and labels in black
      }
    }
  }
}

// The broken sides come from the seed: the same seed draws the same picture, another seed other
// broken sides.
TEST_F(PictureBitmap, RepeatsAPictureBySeed) {
  const core::TAnchorPosition& position = Load("adhesive_sustained.json", 0);
  const QImage first = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 5);
  const QImage again = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 5);
  const QImage other = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 6);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

// Four samples a pixel blend the edges of lines and faces into their ground: colours the exact
// picture has nowhere appear, so it holds more distinct colours than the same picture drawn exactly.
TEST_F(PictureBitmap, SmoothsThePictureByMultisampling) {
  const core::TAnchorPosition& position = Load("mechanical_edge.json", 0);
  const auto colours = [](const QImage& aImage) {
    std::set<QRgb> seen;
    for (int y = 0; y < aImage.height(); ++y)
      for (int x = 0; x < aImage.width(); ++x) seen.insert(aImage.pixel(x, y));
    return seen.size();
  };
  const QImage exact = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 1, nullptr, 0);
  const QImage smooth = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 1, nullptr, 4);
  smooth.save("picture_mechanical_edge_1_plan_smooth.png");
  EXPECT_GT(colours(smooth), colours(exact));
}

TEST_F(PictureBitmap, GivesANullImageForAnEmptySize) {
  EXPECT_TRUE(DrawPositionBitmap(Load("adhesive_sustained.json", 0), QSize(0, 10)).isNull());
}

}  // namespace
}  // namespace picture
