// The concrete member's walls drawn in the standard 3D view off screen (run under xvfb-run on Mesa's
// software renderer). A wall is one face seen from either side: its pixels must be even, with no
// speckle where its two faces, or a wall the outline runs back over, would fight for the same depth,
// and a picture on a broken wall must run on across its bends without a jump. Each picture is saved
// beside the test for a look by eye.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/gl/tests/gl_test_app.h"
#include "picture/custom_grafik.h"
#include "picture/grafik.h"

namespace picture {
namespace {

using foundation::TPoint3D;

bool IsBackground(QRgb aColour) {
  return qRed(aColour) > 245 && qGreen(aColour) > 245 && qBlue(aColour) > 245;
}

// The pixels at least aMargin pixels inside the drawn (non-white) area: the wall's face, away from
// its border.
std::vector<QPoint> Interior(const QImage& aImage, int aMargin) {
  std::vector<QPoint> inside;
  for (int y = aMargin; y < aImage.height() - aMargin; ++y)
    for (int x = aMargin; x < aImage.width() - aMargin; ++x) {
      bool all = true;
      for (int dy = -aMargin; dy <= aMargin && all; ++dy)
        for (int dx = -aMargin; dx <= aMargin && all; ++dx) all = !IsBackground(aImage.pixel(x + dx, y + dy));
      if (all) inside.push_back({x, y});
    }
  return inside;
}

int Grey(const QImage& aImage, const QPoint& aAt) {
  return qGray(aImage.pixel(aAt));
}

// The largest difference in grey between an interior pixel and its right or lower neighbour: a
// smoothly shaded face changes by a level or two from pixel to pixel, a speckle or a jump by many.
int Roughness(const QImage& aImage, const std::vector<QPoint>& aInside) {
  int rough = 0;
  for (const QPoint& p : aInside) {
    const int here = Grey(aImage, p);
    rough = std::max({rough, std::abs(here - Grey(aImage, p + QPoint(1, 0))),
                      std::abs(here - Grey(aImage, p + QPoint(0, 1)))});
  }
  return rough;
}

// The picture's document and builders, one light as the anchor picture has it, and materials of the
// test's own: "Grau", plain grey and lit; "Rampe", a picture that darkens evenly along s over 1024 mm
// (64 texels, white to black), so a jump of s shows as a jump of grey.
struct PictureWall : cad::test::TQtAppTest {
  TPictureDocument FDocument{600, 450};
  TCustomGrafik FGrafik{FDocument.Document()};

  void SetUp() override {
    cad::TGLMaterialLibrary library;
    cad::TGLLibMaterial grey;
    grey.Name = "Grau";
    grey.Material.Ambient = {0.3f, 0.3f, 0.3f, 1};
    grey.Material.Diffuse = {0.6f, 0.6f, 0.6f, 1};
    grey.Material.Emission = {0.2f, 0.2f, 0.2f, 1};
    library.Materials.push_back(grey);
    cad::TGLLibMaterial ramp = grey;
    ramp.Name = "Rampe";
    ramp.TextureEnabled = true;
    std::vector<std::uint8_t> rgba;
    for (int t = 0; t < 2; ++t)
      for (int s = 0; s < 64; ++s) {
        const auto level = static_cast<std::uint8_t>(255 - 4 * s);
        rgba.insert(rgba.end(), {level, level, level, 255});
      }
    ramp.Texture = std::make_shared<cad::TGLTextureImage>(64, 2, std::move(rgba), 1024.0);
    library.Materials.push_back(ramp);
    FDocument.Document().SetMaterialLibrary(&library);
    FGrafik.AddGroup("gLight", false);
    FGrafik.AddConstruction("cLight", -1);
    auto* list = dynamic_cast<cad::TCAD_EntityList*>(FDocument.Document().CurrentConstruction()->Entities());
    ASSERT_NE(list, nullptr);
    list->AddLight(1, 1, 0, {200, -400, 600}, true, 0, 0, 60, 0, 1, 0xC0C0C0, 0xC0C0C0, 0,
                   cad::TLightStyle::lsSpot, {-0.2, 0.4, -1});
    FGrafik.AddGroup("gConcrete", true);
  }

  QImage Draw(const std::string& aName) {
    FGrafik.CoordinateAxes().SetVisible(false);
    FGrafik.ResetView(false);
    QImage image(600, 450, QImage::Format_RGB32);
    FDocument.Document().DrawBitmap2(image, 1.05, true, 0);
    // Left for a look in the test's build folder, wherever the test program runs.
    image.save(QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aName).string()));
    return image;
  }
};

// A straight left side as the member has it: A, C, A (the outline runs back over its one wall),
// standing from 0 down by h = 304.8, plain and lit. The face towards the eye is one flat face
// (Gouraud shading of a spot light changes it by at most a level or so per pixel); a back face or
// the wall run back over, fighting for the same depth, would put speckles of the other side's light
// among its pixels.
TEST_F(PictureWall, DrawsAStraightWallAsOneEvenFace) {
  FGrafik.AddConstruction("cConcreteLeft", 2002);
  const TPoint3D A{-427, -427, 0}, C{-427, 427, 0};
  ASSERT_NE(FGrafik.AddLWPolyline(7, {A, C, A}, {}, -304.8, 0, "Grau"), nullptr);
  const QImage image = Draw("picture_wall_straight.png");
  const std::vector<QPoint> inside = Interior(image, 3);
  ASSERT_GT(inside.size(), 20000u);  // the wall fills a good part of the 600 x 450 picture
  EXPECT_LE(Roughness(image, inside), 3);
  int darkest = 255, lightest = 0;
  for (const QPoint& p : inside) {
    darkest = std::min(darkest, Grey(image, p));
    lightest = std::max(lightest, Grey(image, p));
  }
  EXPECT_LE(lightest - darkest, 40);
}

// A broken bottom side B -> A (20 points, jumps of 0..9 mm across it, as the member draws a side
// without an edge) with the ramp: s is the length along the outline, about 860 mm in all, so the grey
// darkens evenly from B's end towards A's and never jumps at a bend (a jump of 40 mm in s would be a
// step of 10 levels; the ramp itself changes by about 1 level per pixel).
TEST_F(PictureWall, RunsAPictureOnAcrossTheBendsOfABrokenWall) {
  FGrafik.AddConstruction("cConcreteBottom", 2006);
  std::mt19937 random(1);
  const foundation::TPointList side = MakeBreakLine({427, -427, 0}, {-427, -427, 0}, 20, 10, random);
  ASSERT_NE(FGrafik.AddLWPolyline(7, side, {}, 304.8, -304.8, "Rampe"), nullptr);
  const QImage image = Draw("picture_wall_broken.png");
  const std::vector<QPoint> inside = Interior(image, 3);
  ASSERT_GT(inside.size(), 10000u);
  EXPECT_LE(Roughness(image, inside), 3);
  // Along the middle row the grey runs one way only: from the light end at B (right in this view)
  // to the dark end at A (left).
  const int row =
      (std::min_element(inside.begin(), inside.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); })->y() +
       std::max_element(inside.begin(), inside.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); })
           ->y()) /
      2;
  std::vector<int> greys;
  for (const QPoint& p : inside)
    if (p.y() == row) greys.push_back(Grey(image, p));
  ASSERT_GT(greys.size(), 100u);
  for (std::size_t i = 1; i < greys.size(); ++i) EXPECT_GE(greys[i] + 1, greys[i - 1]) << i;
  EXPECT_GT(greys.back() - greys.front(), 60);
}

}  // namespace
}  // namespace picture
