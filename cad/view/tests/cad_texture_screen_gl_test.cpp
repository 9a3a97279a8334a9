// A textured face on screen (run under xvfb-run on Mesa's software renderer): the view widget
// uploads the material's picture in its own context and shows its pixels, frame after frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_view_transforms.h"
#include "cad/gl/tests/gl_test_app.h"
#include "cad/view/scene_widget.h"

using namespace cad;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// A picture for a look goes into the test's build folder, wherever the test program runs.
QString PicturePath(const char* aName) {
  return QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aName).string());
}

struct TextureOnScreen : cad::test::TQtAppTest {};

TEST_F(TextureOnScreen, TheViewShowsAFacesPictureInItsOwnContext) {
  TCAD_Document doc;
  doc.New(true);
  doc.Globals().SetFillmode(1);
  TCAD_EntityList list(&doc);
  // A 2 x 2 picture, rows from the bottom: red, blue / green, yellow; one picture per 100 units, on
  // a white unlit material so its colours come through unchanged.
  TGLLibMaterial material;
  material.Name = "checker";
  material.Material.Emission = {1, 1, 1, 1};
  material.TextureEnabled = true;
  material.Texture = std::make_shared<TGLTextureImage>(
      2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 0, 255},
      100.0);
  doc.MaterialLibrary().Materials.push_back(material);
  TCAD_Entity* face = list.Add3DFace(1, 1, {0, 0, 1}, 0, {0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}, 0);
  face->SetPrivateBrush("checker");

  TCAD_ViewTransforms view;
  view.UpdateLimit = [](bool, TCAD_ViewDimensions& limits) { limits.Init(100, 60, 0, 0, 0, 0); };
  view.RootGLObject().OnRender = [&](TRenderContextInfo& rci, bool, bool) {
    rci.Renderer->Color({1, 1, 1, 1});
    face->Render(rci, {});
  };
  {
    TSceneGLWidget widget(view);
    widget.resize(400, 300);
    widget.show();
    QApplication::processEvents();
    view.Zoom_Selected({0, 0, 0}, {100, 60, 0});
    for (int frame = 0; frame < 2; ++frame) {
      const QImage image = widget.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
      if (frame == 0) image.save(PicturePath("texture_checker_screen.png"));
      // The texel centres: (25, 25) is s 0.25, t 0.25 (red), (75, 25) blue, (80, 58) t 0.58 yellow.
      const auto at = [&](const TPoint3D& aPoint) {
        const TPoint p = view.CAD_to_Screen(aPoint, nullptr);
        return image.pixel(p.X, p.Y);
      };
      EXPECT_GT(qRed(at({25, 25, 0})), 200);
      EXPECT_LT(qBlue(at({25, 25, 0})), 60);
      EXPECT_GT(qBlue(at({75, 25, 0})), 200);
      EXPECT_LT(qRed(at({75, 25, 0})), 60);
      EXPECT_GT(qGreen(at({80, 58, 0})), 150);
      EXPECT_LT(qBlue(at({80, 58, 0})), 100);
    }
    // The face's lists belong to the widget's context: freed there before the widget goes.
    widget.makeCurrent();
    face->ReleaseListHandle();
    widget.doneCurrent();
  }
}

}  // namespace
