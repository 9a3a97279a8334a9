// What the view draws beyond the drawing, on the screen (run under xvfb-run on Mesa's software
// renderer): the camera axes while the view rotates, and a lens flare with its rays texture and
// its hardware occlusion query. Each picture is saved as a PNG beside the test for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLWidget>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_lensflare.h"
#include "cad/cad_entity_list.h"
#include "cad/gl/tests/gl_test_app.h"
#include "cad/tests/cad_document_fake.h"

using namespace cad;

namespace {

// A picture for a look goes into the test's build folder, wherever the test program runs.
QString PicturePath(const char* aName) {
  return QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aName).string());
}

struct ViewOverlays : cad::test::TQtAppTest {};

// Pixels of one strong colour: the channel over 150 and 60 above each of the others.
int Strong(const QImage& aImage, int aChannel) {
  int n = 0;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) {
      const QRgb c = aImage.pixel(x, y);
      const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
      bool strong = v[aChannel] > 150;
      for (int k = 0; k < 3; ++k)
        if (k != aChannel) strong = strong && v[aChannel] - v[k] > 60;
      n += strong ? 1 : 0;
    }
  return n;
}

QOpenGLWidget* Viewer(TCAD_View& aView) {
  return aView.Widget()->findChild<QOpenGLWidget*>();
}

}  // namespace

TEST_F(ViewOverlays, TheCameraAxesShowWhileTheViewRotates) {
  QWidget host;
  host.resize(400, 300);
  TCAD_Document doc;
  test::UseDrawnEntities(doc);
  doc.New(true);
  test::EntitiesOf(*doc.CurrentConstruction()).AddLine("line", {-50, -30, 0}, {50, 30, 0});
  doc.Initialize(&host);
  TCAD_View& view = *doc.CurrentView();
  view.SetVisibleZoomButtons(0);
  host.show();
  QApplication::processEvents();
  QOpenGLWidget* viewer = Viewer(view);
  ASSERT_NE(viewer, nullptr);
  view.ClickButton(TCADViewButton::ZoomAllesSBtn);
  view.RotateAxis(TArtRotation::rotX, -60);
  view.RotateAxis(TArtRotation::rotZ, 30);
  const QImage still = viewer->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Strong(still, 0), 0);

  doc.Zoom().MouseInteraction().SetCurrentState(TMouseInteraction::TCursorState::csRotateXandY);
  ASSERT_TRUE(doc.ShowCameraAxes());
  const QImage rotating = viewer->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  rotating.save(PicturePath("cad_camera_axes_rotating.png"));
  EXPECT_GT(Strong(rotating, 0), 50);  // x red
  EXPECT_GT(Strong(rotating, 1), 50);  // y green
  EXPECT_GT(Strong(rotating, 2), 50);  // z blue

  doc.Zoom().MouseInteraction().SetCurrentState(TMouseInteraction::TCursorState::csNone);
  EXPECT_EQ(Strong(viewer->grabFramebuffer().convertToFormat(QImage::Format_RGB32), 0), 0);
}

TEST_F(ViewOverlays, ALensFlareDrawsItsRaysFromTheTextureAndAsksTheDriverWhetherItIsHidden) {
  QWidget host;
  host.resize(400, 300);
  TCAD_Document doc;
  InstallEntityListFactory(doc);
  doc.New(true);
  auto& list = static_cast<TCAD_EntityList&>(*doc.CurrentConstruction()->Entities());
  list.AddLine(1, 1, 0, {0, 0, 1}, 0, {-50, -30, 0}, {50, 30, 0});
  auto* flare = dynamic_cast<TLensFlare_*>(list.AddLensflare(0, {0, 0, 0}));
  ASSERT_NE(flare, nullptr);
  flare->SetSize(60);
  doc.Initialize(&host);
  TCAD_View& view = *doc.CurrentView();
  view.SetVisibleZoomButtons(0);
  view.SetClientAreaColor({0, 0, 0.25f, 1});  // a flare shows on a dark sky
  host.show();
  QApplication::processEvents();
  QOpenGLWidget* viewer = Viewer(view);
  ASSERT_NE(viewer, nullptr);
  view.ClickButton(TCADViewButton::ZoomAllesSBtn);

  // Only the rays, as lines: the picture without the texture.
  flare->SetElements(feRays);
  viewer->grabFramebuffer();  // the first frame sizes the flare
  const QImage lines = viewer->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  lines.save(PicturePath("cad_lens_flare_ray_lines.png"));

  flare->SetPreRenderPoint(&view.RootGLObject().PreRenderPoint);
  viewer->grabFramebuffer();
  ASSERT_NE(flare->RaysTexture(), nullptr);
  EXPECT_EQ(flare->RaysTexture()->Width(), 128);  // 64 is below 1.5 x 60: doubled
  const QImage textured = viewer->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  textured.save(PicturePath("cad_lens_flare_rays.png"));
  // The textured rays stand where the lines stood: about the flare's pixel, the middle.
  int lit = 0;
  for (int y = 120; y < 180; ++y)
    for (int x = 170; x < 230; ++x) lit += qRed(textured.pixel(x, y)) > 40 ? 1 : 0;
  EXPECT_GT(lit, 200);
  // The preparation drew in the corner before the frame was cleared: the sky is there.
  EXPECT_EQ(qRed(textured.pixel(5, 5)), 0);
  EXPECT_NEAR(qBlue(textured.pixel(5, 5)), 64, 2);

  // All parts, with the rays texture, in a picture to look at.
  flare->SetElements(cAllFlareElements);
  viewer->grabFramebuffer().save(PicturePath("cad_lens_flare_all.png"));

  // A dynamic flare asks the driver: on the empty sky its square passes, so it stays shown.
  flare->Dynamic = true;
  flare->FlareIsNotOccluded = true;
  viewer->grabFramebuffer();
  viewer->grabFramebuffer();
  EXPECT_TRUE(flare->FlareIsNotOccluded);
}

// An OpenGL error left pending before the rays are prepared is found on the real renderer, whose pixel
// read checks its own errors: the frame fails with the scene's OpenGL error, the view's paint handler
// reports it instead of letting it out into Qt, and no texture is kept. The next frame prepares it.
TEST_F(ViewOverlays, AnOpenGLErrorPendingBeforeTheFlaresRaysFailsTheFrameAndKeepsNoTexture) {
  QWidget host;
  host.resize(400, 300);
  TCAD_Document doc;
  InstallEntityListFactory(doc);
  doc.New(true);
  auto& list = static_cast<TCAD_EntityList&>(*doc.CurrentConstruction()->Entities());
  auto* flare = dynamic_cast<TLensFlare_*>(list.AddLensflare(0, {0, 0, 0}));
  ASSERT_NE(flare, nullptr);
  flare->SetSize(60);
  doc.Initialize(&host);
  TCAD_View& view = *doc.CurrentView();
  view.SetVisibleZoomButtons(0);
  host.show();
  QApplication::processEvents();
  QOpenGLWidget* viewer = Viewer(view);
  ASSERT_NE(viewer, nullptr);
  view.ClickButton(TCADViewButton::ZoomAllesSBtn);
  viewer->grabFramebuffer();  // the first frame sizes the flare

  // Called before the flare's preparation: glEnd without glBegin leaves GL_INVALID_OPERATION pending.
  static std::vector<std::string> warnings;
  warnings.clear();
  const QtMessageHandler before =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& aText) {
        warnings.push_back(aText.toStdString());
      });
  const int owner = 0;
  TGLRenderPoint& point = view.RootGLObject().PreRenderPoint;
  point.RegisterCallback(
      &owner, [](TRenderContextInfo& rci) { rci.Renderer->End(); }, [] {});
  flare->SetPreRenderPoint(&point);
  EXPECT_NO_THROW(viewer->grabFramebuffer());
  qInstallMessageHandler(before);
  EXPECT_EQ(flare->RaysTexture(), nullptr);
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& aWarning) {
    return aWarning.find("could not be painted: OpenGL error 0x502") != std::string::npos;
  }));

  point.UnRegisterCallback(&owner);
  viewer->grabFramebuffer();
  EXPECT_NE(flare->RaysTexture(), nullptr);
}
