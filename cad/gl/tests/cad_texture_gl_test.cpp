// Texture pictures and multisampling through OpenGL off screen (run under xvfb-run on Mesa's software
// renderer): a face whose material carries a picture shows that picture's pixels where the texture
// coordinates put them, and a picture drawn with samples smooths an oblique line's edge while one
// drawn without keeps every pixel either ink or background. cad/view's tests show it on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <set>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_view_transforms.h"
#include "cad/gl/scene_offscreen.h"
#include "cad/gl/tests/gl_test_app.h"

using namespace cad;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// A picture for a look goes into the test's build folder, wherever the test program runs.
QString PicturePath(const char* aName) {
  return QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aName).string());
}

// A 2 x 2 picture, rows from the bottom: red, blue / green, yellow.
std::shared_ptr<const TGLTextureImage> Checker(double aRepeatLength) {
  std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 0, 255};
  return std::make_shared<TGLTextureImage>(2, 2, std::move(rgba), aRepeatLength);
}

struct TextureGL : cad::test::TQtAppTest {
  TCAD_Document Doc;
  std::unique_ptr<TCAD_EntityList> List;
  TCAD_ViewTransforms View;
  TCAD_Entity* Face = nullptr;

  void SetUp() override {
    Doc.New(true);
    Doc.Globals().SetFillmode(1);
    List = std::make_unique<TCAD_EntityList>(&Doc);
    // The face covers 0..100 x 0..60, seen from above, unlit: the material's colour is white, so
    // the picture's colours come through unchanged.
    TGLLibMaterial material;
    material.Name = "checker";
    material.Material.Emission = {1, 1, 1, 1};
    material.Material.Diffuse = {1, 1, 1, 1};
    material.Material.Ambient = {1, 1, 1, 1};
    material.TextureEnabled = true;
    // One picture every 100 units: s = x / 100, t = y / 100.
    material.Texture = Checker(100);
    Doc.MaterialLibrary().Materials.push_back(material);
    Face = List->Add3DFace(1, 1, {0, 0, 1}, 0, {0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}, 0);
    Face->SetPrivateBrush("checker");
    View.UpdateLimit = [](bool, TCAD_ViewDimensions& limits) { limits.Init(100, 60, 0, 0, 0, 0); };
    View.SetViewerSize(400, 300);
    View.Initialize();
    View.RootGLObject().OnRender = [this](TRenderContextInfo& rci, bool, bool) {
      rci.Renderer->Color({1, 1, 1, 1});
      Face->Render(rci, {});
    };
    View.Zoom_Selected({0, 0, 0}, {100, 60, 0});
  }

  QRgb At(const QImage& aImage, const TPoint3D& aPoint) {
    const TPoint p = View.CAD_to_Screen(aPoint, nullptr);
    return aImage.pixel(p.X, p.Y);
  }
  // The texel centres: (25, 25) lies on red (s 0.25, t 0.25), (75, 25) on blue, (25, 75) would be
  // green but is off the face; (75, 55) lies at t 0.55, just into the upper row: yellow.
  void ExpectTexels(const QImage& aImage) {
    const QRgb red = At(aImage, {25, 25, 0});
    EXPECT_GT(qRed(red), 200);
    EXPECT_LT(qBlue(red), 60);
    EXPECT_LT(qGreen(red), 60);
    const QRgb blue = At(aImage, {75, 25, 0});
    EXPECT_GT(qBlue(blue), 200);
    EXPECT_LT(qRed(blue), 60);
    const QRgb yellow = At(aImage, {80, 58, 0});
    EXPECT_GT(qRed(yellow), 150);
    EXPECT_GT(qGreen(yellow), 150);
    EXPECT_LT(qBlue(yellow), 100);
  }
};

TEST_F(TextureGL, AFaceShowsItsMaterialsPictureOffScreen) {
  TSceneOffscreenRenderer renderer;
  const QImage image = renderer.Render(View);
  image.save(PicturePath("texture_checker_offscreen.png"));
  ExpectTexels(image);
}

TEST_F(TextureGL, AFaceWithoutItsPictureKeepsItsPlainColour) {
  // Texture switched off in the material: the white emission fills the face with no red or blue.
  Doc.MaterialLibrary().Materials.back().TextureEnabled = false;
  Face->SetPrivateBrush("checker");
  TSceneOffscreenRenderer renderer;
  const QImage image = renderer.Render(View);
  EXPECT_EQ(qRed(At(image, {25, 25, 0})), qBlue(At(image, {25, 25, 0})));
  EXPECT_EQ(qRed(At(image, {75, 25, 0})), qBlue(At(image, {75, 25, 0})));
}

// The number of distinct grey levels along one column crossing an oblique black line on white.
std::set<int> GreyLevelsAcross(const QImage& aImage, int aColumn) {
  std::set<int> levels;
  for (int y = 0; y < aImage.height(); ++y) levels.insert(qGray(aImage.pixel(aColumn, y)));
  return levels;
}

TEST(MultisampledPicture, SmoothsAnObliqueLineOnlyWhenAsked) {
  cad::test::TQtAppTest::SetUpTestSuite();
  TCAD_ViewTransforms view;
  view.UpdateLimit = [](bool, TCAD_ViewDimensions& limits) { limits.Init(100, 100, 0, 0, 0, 0); };
  view.SetViewerSize(200, 200);
  view.Initialize();
  // A line rising 1 in 3 across the box: its edge crosses pixels at every fraction.
  view.RootGLObject().OnRender = [](TRenderContextInfo& rci, bool, bool) {
    rci.Renderer->Color({0, 0, 0, 1});
    rci.Renderer->Begin(TGLPrimitive::Lines);
    rci.Renderer->Vertex(0, 30, 0);
    rci.Renderer->Vertex(100, 63.3, 0);
    rci.Renderer->End();
  };
  view.Zoom_Selected({0, 0, 0}, {100, 100, 0});
  TSceneOffscreenRenderer renderer;
  const QImage exact = renderer.Render(view);
  exact.save(PicturePath("exact_line.png"));
  const QImage smooth = renderer.Render(view, {1, 1, 1, 1}, 4);
  smooth.save(PicturePath("multisampled_line.png"));
  // Without samples every column crossing the line holds two levels, the line's and the
  // background's; with four, the line's edges add levels between them.
  int exactMixed = 0, smoothMixed = 0, columns = 0;
  for (int column = 40; column < 160; column += 7, ++columns) {
    EXPECT_EQ(GreyLevelsAcross(exact, column).size(), 2u) << column;
    exactMixed += GreyLevelsAcross(exact, column).size() > 2 ? 1 : 0;
    smoothMixed += GreyLevelsAcross(smooth, column).size() > 2 ? 1 : 0;
  }
  EXPECT_EQ(exactMixed, 0);
  EXPECT_GT(smoothMixed, columns / 2);
}

}  // namespace
