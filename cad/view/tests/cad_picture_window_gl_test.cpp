// The engine as the anchor picture uses it, through the public headers only (run under xvfb-run):
// a picture-like scene in a host form laid out as a window at two sizes, at the screen's pixel
// ratio (ctest runs this suite once more with QT_SCALE_FACTOR=2), and the report's perspective
// picture drawn off screen before any on-screen frame. Each case saves its picture as a PNG beside
// the test (the build folder) for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QString>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cad/cad_dimstyles.h"
#include "cad/cad_document.h"
#include "cad/cad_entity_dimension.h"
#include "cad/cad_entity_hatch.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_fang.h"
#include "cad/cad_textures.h"
#include "cad/gl/tests/gl_test_app.h"
#include "cad/view/cad_host_form.h"

using namespace cad;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

struct PictureWindow : cad::test::TQtAppTest {};

// The parts the checks look at.
struct TPictureScene {
  TCAD_Entity* Anchor = nullptr;  // anchor 1, a circle of radius 8 about (-110, -60)
  TCAD_Entity* Plate = nullptr;   // the plate's filled solid
  std::vector<TCAD_Entity*> Dimensions;
};

constexpr double cPi = 3.14159265358979323846;

// The scene in millimetres, seen from +Z: the concrete member (-400, -300) .. (400, 300) with its
// broken edge on the right and a 45-degree hatch; the plate (-150, -100) .. (150, 100), filled, its
// outline drawn on the grey fill; four anchors at (+-110, +-60) with hexagonal nuts and numbers 1 to 4;
// a chain of three dimensions below the plate and one at its left; two labels; a load arrow along
// +X from (160, 0).
TPictureScene BuildPictureScene(TCAD_Document& aDoc) {
  TPictureScene scene;
  auto* list = dynamic_cast<TCAD_EntityList*>(aDoc.CurrentConstruction()->Entities());
  if (list == nullptr) return scene;
  const TPoint3D up{0, 0, 1};
  const auto polyline = [&](std::int16_t aColour, const foundation::TPointList& aPoints, bool aClosed) {
    aDoc.SetCurrentColIndex(aColour);
    foundation::TBulgeList bulges(aPoints.size(), 0.0);
    list->AddLWPolyLine(1, 1, 0, up, 0, aPoints, bulges, aClosed ? 1 : 0, 0, 0);
  };
  // Member: three straight sides and the broken edge (a zigzag) at x = 400.
  polyline(7, {{400, 300, 0}, {-400, 300, 0}, {-400, -300, 0}, {400, -300, 0}}, false);
  polyline(7, {{400, -300, 0}, {400, -30, 0}, {380, -10, 0}, {420, 10, 0}, {400, 30, 0}, {400, 300, 0}},
           false);
  auto* hatch = dynamic_cast<THatch_*>(list->AddHatch(1, 1, 0, up, "CONCRETE", 0, {0, 0, 0}, 0));
  if (hatch != nullptr) {
    auto path = std::make_unique<TCAD_EntityList>(&aDoc, TEntityListType::eltHatchlist);
    path->ListFlag = cHatchPathExternal;
    const foundation::TPointList corners{{-400, -300, 0}, {400, -300, 0}, {400, 300, 0}, {-400, 300, 0}};
    for (std::size_t i = 0; i < corners.size(); ++i)
      path->AddLine(1, 1, 0, up, 0, corners[i], corners[(i + 1) % corners.size()]);
    TCAD_EntityListArray paths;
    paths.push_back(std::move(path));
    hatch->SetPathListArray(std::move(paths));
    THatchpatterndata lines;
    lines.PatternLineAngle = cPi / 4;
    lines.PatternLineOffset = {-35, 35};
    hatch->SetPatternLineData({lines});
    hatch->SetColIndex(9);
  }
  // Plate: a filled solid (corners around its outline; the DXF order 1, 2, 4, 3 would cross itself and
  // fill nothing) and its outline on it.
  aDoc.SetCurrentColIndex(8);
  scene.Plate =
      list->AddSolid(1, 1, 0, {-150, -100, 0}, {150, -100, 0}, {150, 100, 0}, {-150, 100, 0}, up, 0);
  polyline(7, {{-150, -100, 0}, {150, -100, 0}, {150, 100, 0}, {-150, 100, 0}}, true);
  // Anchors with nuts and numbers.
  const double ax[] = {-110, 110, 110, -110}, ay[] = {-60, -60, 60, 60};
  for (int i = 0; i < 4; ++i) {
    aDoc.SetCurrentColIndex(1);
    TCAD_Entity* anchor = list->AddCircle(1, 1, 0, up, 0, 0, {ax[i], ay[i], 0}, 8);
    if (i == 0) scene.Anchor = anchor;
    foundation::TPointList nut;
    for (int k = 0; k < 6; ++k)
      nut.push_back({ax[i] + 15 * std::cos(k * cPi / 3), ay[i] + 15 * std::sin(k * cPi / 3), 0});
    polyline(5, nut, true);
    aDoc.SetCurrentColIndex(7);
    // The numbers stand on the plate's fill, in its plane: drawn on top, as the picture draws them.
    TCAD_Entity* number =
        list->AddText(1, 1, 0, up, 0, 0, {ax[i] + 18, ay[i] + 18, 0}, {ax[i] + 18, ay[i] + 18, 0},
                      std::to_string(i + 1), "", 20, 1, 0, 0, 0, 0);
    if (number != nullptr) number->SetDrawOnTop(true);
  }
  // Dimension chains in a style made for millimetre drawings.
  TCAD_DimStyle* style = aDoc.DimStyles().NewDimStyleEx("Picture");
  if (style != nullptr) {
    style->SetDIMTXT(16);
    style->SetDIMASZ(10);
    style->SetDIMEXO(4);
    style->SetDIMEXE(6);
    style->SetDIMGAP(3);
    style->SetDIMDEC(0);
  }
  const auto dimension = [&](const TPoint3D& aLine, const TPoint3D& aFrom, const TPoint3D& aTo) {
    aDoc.SetCurrentColIndex(7);
    TCAD_Entity* d = list->AddDimensionLinear(aLine, aFrom, aTo);
    if (auto* dim = dynamic_cast<TDimension_*>(d); dim != nullptr && style != nullptr)
      dim->SetStyleHandle(style->DimStyle_Handle());
    scene.Dimensions.push_back(d);
  };
  dimension({-110, -160, 0}, {-150, -100, 0}, {-110, -60, 0});
  dimension({110, -160, 0}, {-110, -60, 0}, {110, -60, 0});
  dimension({150, -160, 0}, {110, -60, 0}, {150, -100, 0});
  dimension({-200, 100, 0}, {-150, -100, 0}, {-150, 100, 0});
  // Labels and the load.
  aDoc.SetCurrentColIndex(7);
  list->AddMText(1, 1, 0, up, 0, 0, {-390, 280, 0}, {-390, 280, 0},
                 "\\fArial|b0|i0|c0|p34;Anchor plate\\P300 x 200 x 20", "", 18, 0, 0, 0, 1, 0, 1, 0, 0);
  list->AddText(1, 1, 0, up, 0, 0, {200, -280, 0}, {200, -280, 0}, "Concrete C25/30", "", 16, 1, 0, 0, 0, 0);
  aDoc.SetCurrentColIndex(1);
  list->AddArrow(1, 1, 0, {1, 0, 0}, 16, 3, 12, 40, 100, {0, 0, 160});
  return scene;
}

// The box of all pixels that are not the white background.
struct TInk {
  int Left = INT_MAX, Top = INT_MAX, Right = -1, Bottom = -1;
  bool Any() const { return Right >= 0; }
  double CentreX() const { return (Left + Right) / 2.0; }
  double CentreY() const { return (Top + Bottom) / 2.0; }
};
TInk InkOf(const QImage& aImage) {
  TInk ink;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) {
      const QRgb c = aImage.pixel(x, y);
      if (qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235) continue;
      ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x), std::max(ink.Bottom, y)};
    }
  return ink;
}

// The fitted picture: ink on every side inside the frame, its box centred within a few pixels.
void ExpectFittedAndCentred(const QImage& aImage, int aTolerance) {
  const TInk ink = InkOf(aImage);
  ASSERT_TRUE(ink.Any());
  EXPECT_GT(ink.Left, 0);
  EXPECT_GT(ink.Top, 0);
  EXPECT_LT(ink.Right, aImage.width() - 1);
  EXPECT_LT(ink.Bottom, aImage.height() - 1);
  EXPECT_NEAR(ink.CentreX(), (aImage.width() - 1) / 2.0, aTolerance);
  EXPECT_NEAR(ink.CentreY(), (aImage.height() - 1) / 2.0, aTolerance);
  // Fitted, not merely inside: the tighter direction is filled to about the margin.
  const double fill =
      std::max((ink.Right - ink.Left + 1.0) / aImage.width(), (ink.Bottom - ink.Top + 1.0) / aImage.height());
  EXPECT_GT(fill, 0.8);
}

// A line one pixel wide, smoothed by multisampling, may share its ink between two pixel rows: each
// then is about half as dark.
bool DarkNear(const QImage& aImage, TPoint aAt, int aRadius) {
  for (int y = aAt.Y - aRadius; y <= aAt.Y + aRadius; ++y)
    for (int x = aAt.X - aRadius; x <= aAt.X + aRadius; ++x) {
      if (x < 0 || y < 0 || x >= aImage.width() || y >= aImage.height()) continue;
      const QRgb c = aImage.pixel(x, y);
      if (qRed(c) < 170 && qGreen(c) < 170 && qBlue(c) < 170) return true;
    }
  return false;
}

void WaitUntil(const std::function<bool()>& aDone) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!aDone() && std::chrono::steady_clock::now() < end) QApplication::processEvents();
}

// In the test's build folder, wherever the test program runs.
std::string PngName(const std::string& aWhat, const QImage& aImage, double aRatio) {
  return (std::filesystem::path(DOVETTA_TEST_PICTURES) / "").string() + "picture_" + aWhat + "_" +
         std::to_string(aImage.width()) + "x" + std::to_string(aImage.height()) + "_ratio" +
         std::to_string(static_cast<int>(std::lround(aRatio * 100))) + ".png";
}

}  // namespace

TEST_F(PictureWindow, FollowsTheWindowFitsTheSceneAndHitsWhereQtPointsAtEverySize) {
  struct TCase {
    int Width, Height;
  };
  for (const TCase& c : {TCase{800, 600}, TCase{1200, 900}}) {
    SCOPED_TRACE(c.Width);
    TCADMainForm form;  // not yet shown: the panel is still 100 x 30
    form.ChangeToTrelvik(false, 0);
    TCAD_Document* doc = form.Document();
    ASSERT_NE(doc, nullptr);
    TCAD_View* view = doc->CurrentView();
    // The picture zooms to everything whenever the view takes a new size.
    view->OnResize = [view](void*) { view->Zoom_Alles(); };
    doc->OnBeforeRender = [](TRenderContextInfo& rci, bool, bool) {
      rci.Renderer->Enable(TGLCapability::Lighting);
    };
    const TPictureScene scene = BuildPictureScene(*doc);  // the builders work at once
    ASSERT_NE(scene.Anchor, nullptr);
    ASSERT_EQ(scene.Dimensions.size(), 4u);
    for (TCAD_Entity* d : scene.Dimensions) ASSERT_NE(d, nullptr);

    form.resize(c.Width, c.Height);
    form.show();
    auto* viewer = view->Widget()->findChild<QOpenGLWidget*>();
    ASSERT_NE(viewer, nullptr);
    WaitUntil([&] { return viewer->isVisible() && viewer->width() == c.Width; });
    const double ratio = viewer->devicePixelRatioF();
    const int deviceWidth = static_cast<int>(std::lround(c.Width * ratio));
    const int deviceHeight = static_cast<int>(std::lround(c.Height * ratio));
    EXPECT_EQ(view->Widget()->size(), QSize(c.Width, c.Height));
    EXPECT_EQ(view->ViewerWidth(), deviceWidth);
    EXPECT_EQ(view->ViewerHeight(), deviceHeight);

    const QImage image = viewer->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    image.save(QString::fromStdString(PngName("window", image, ratio)));
    ASSERT_EQ(image.size(), QSize(deviceWidth, deviceHeight));
    ExpectFittedAndCentred(image, static_cast<int>(std::lround(3 * ratio)));

    // The plate outline on its fill: dark at the middle of each edge.
    for (const TPoint3D& p :
         {TPoint3D{0, -100, 0}, TPoint3D{0, 100, 0}, TPoint3D{-150, 0, 0}, TPoint3D{150, 0, 0}})
      EXPECT_TRUE(DarkNear(image, view->CAD_to_Screen(p, nullptr), 1)) << p.x << "," << p.y;

    // Hover: Qt reports the mouse over anchor 1 in widget pixels; the document hears the device
    // pixel of the anchor, and the anchor is hit there.
    const TPoint anchor = view->CAD_to_Screen({-110, -60, 0}, nullptr);
    const TPoint widget = view->ViewerToWidget(anchor);
    std::optional<TPoint> heard;
    doc->OnMouseMoving = [&](void*, TCADShiftState, int X, int Y) { heard = TPoint{X, Y}; };
    const QPointF local(widget.X, widget.Y);
    QMouseEvent move(QEvent::MouseMove, local, viewer->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewer, &move);
    ASSERT_TRUE(heard.has_value());
    EXPECT_NEAR(heard->X, anchor.X, ratio);
    EXPECT_NEAR(heard->Y, anchor.Y, ratio);
    TFangContextInfo context;
    context.map_fn = view->CoordConvert();
    const foundation::Matrix ocs = view->GetCurrentOCS();
    context.OCS = &ocs;
    EXPECT_TRUE(scene.Anchor->Is_Point_Inside_Object3D(*heard, context));
    EXPECT_FALSE(
        scene.Anchor->Is_Point_Inside_Object3D({heard->X + static_cast<int>(40 * ratio), heard->Y}, context));
    doc->OnMouseMoving = nullptr;

    // Resized once shown: the view follows and fits again.
    int fits = 0;
    view->OnResize = [view, &fits](void*) {
      view->Zoom_Alles();
      ++fits;
    };
    form.resize(c.Width / 2, c.Height / 2);
    WaitUntil([&] { return view->Widget()->width() == c.Width / 2; });
    EXPECT_EQ(view->ViewerWidth(), static_cast<int>(std::lround(c.Width / 2 * ratio)));
    EXPECT_EQ(view->ViewerHeight(), static_cast<int>(std::lround(c.Height / 2 * ratio)));
    EXPECT_GE(fits, 1);
    ExpectFittedAndCentred(viewer->grabFramebuffer().convertToFormat(QImage::Format_RGB32),
                           static_cast<int>(std::lround(3 * ratio)));
    form.hide();
  }
}

TEST_F(PictureWindow, DrawsTheReportsPerspectivePictureFittedBeforeAnyFrameOnScreen) {
  TCADMainForm form;  // never shown
  form.ChangeToTrelvik(false, 0);
  TCAD_Document* doc = form.Document();
  ASSERT_NE(doc, nullptr);
  doc->OnBeforeRender = [](TRenderContextInfo& rci, bool, bool) {
    rci.Renderer->Enable(TGLCapability::Lighting);
  };
  BuildPictureScene(*doc);
  // The perspective standard view: tilted back and turned, as the report shows the anchorage.
  TCAD_View* view = doc->CurrentView();
  view->ClientAreaCamera().CameraStyle = TGLCameraStyle::csPerspective;
  view->RotateAxis(TArtRotation::rotX, -50);
  view->RotateAxis(TArtRotation::rotZ, 30);
  QImage image(1000, 700, QImage::Format_RGB32);
  doc->DrawBitmap2(image, 1.0, true);
  image.save(QString::fromStdString(PngName("report_perspective", image, qGuiApp->devicePixelRatio())));
  // The fit centres the drawing's box; the load arrow's cone (radius 12) makes the box 24 deep
  // while nearly all ink lies in its middle plane, whose picture sits up to 1 % of the width off
  // the box's middle in this view.
  ExpectFittedAndCentred(image, 10);
}

// A label under a solid plate 20 thick (top face at z = 20, the label at z = 0) hides behind it;
// drawn on top it shows through. Counted: dark pixels where the label's text lies.
TEST_F(PictureWindow, DrawsALabelOnTopOfASolidWhenAsked) {
  TCADMainForm form;
  form.ChangeToTrelvik(false, 0);
  TCAD_Document* doc = form.Document();
  ASSERT_NE(doc, nullptr);
  auto* list = dynamic_cast<TCAD_EntityList*>(doc->CurrentConstruction()->Entities());
  ASSERT_NE(list, nullptr);
  doc->SetCurrentColIndex(8);
  list->AddSolid(1, 1, 0, {-100, -50, 0}, {100, -50, 0}, {-100, 50, 0}, {100, 50, 0}, {0, 0, 1}, 20);
  doc->SetCurrentColIndex(7);
  TCAD_Entity* label =
      list->AddText(1, 1, 0, {0, 0, 1}, 0, 0, {-80, -15, 0}, {-80, -15, 0}, "LABEL", "", 30, 1, 0, 0, 0, 0);
  ASSERT_NE(label, nullptr);
  const auto darkInLabel = [&] {
    QImage image(400, 300, QImage::Format_RGB32);
    doc->DrawBitmap2(image, 1.0, true);
    // The fitted 400 x 300 picture of the 200 x 100 box: 1.9 px per unit about (200, 150); the label
    // spans about x -80 .. 30, y -15 .. 15: pixels 48 .. 257, 121 .. 179.
    int dark = 0;
    for (int y = 121; y <= 179; ++y)
      for (int x = 48; x <= 257; ++x) {
        const QRgb c = image.pixel(x, y);
        dark += qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100 ? 1 : 0;
      }
    image.save(QString::fromStdString(
        PngName(label->DrawOnTop() ? "label_on_top" : "label_hidden", image, qGuiApp->devicePixelRatio())));
    return dark;
  };
  EXPECT_LT(darkInLabel(), 20);
  label->SetDrawOnTop(true);
  EXPECT_GT(darkInLabel(), 200);
}

// Dimensions laid out before the first frame: a dimension whose text stands well beyond its measured
// points still fits the zoom to everything of the report's picture, made before anything was drawn.
// The points span 0 .. 300 x 0 .. 60 (the line at y = 60); the text "300", 60 high, stands above
// the line and reaches to about y = 130, so a fit by the points alone would cut it off at the top.
TEST_F(PictureWindow, FitsTheTextOfADimensionBeforeAnyFrame) {
  TCADMainForm form;  // never shown
  form.ChangeToTrelvik(false, 0);
  TCAD_Document* doc = form.Document();
  ASSERT_NE(doc, nullptr);
  auto* list = dynamic_cast<TCAD_EntityList*>(doc->CurrentConstruction()->Entities());
  ASSERT_NE(list, nullptr);
  TCAD_DimStyle* style = doc->DimStyles().NewDimStyleEx("Large");
  ASSERT_NE(style, nullptr);
  style->SetDIMTXT(60);
  style->SetDIMASZ(20);
  style->SetDIMGAP(5);
  style->SetDIMDEC(0);
  doc->SetCurrentColIndex(7);
  auto* d = dynamic_cast<TDimension_*>(list->AddDimensionLinear({300, 60, 0}, {0, 0, 0}, {300, 0, 0}));
  ASSERT_NE(d, nullptr);
  d->SetStyleHandle(style->DimStyle_Handle());
  QImage image(600, 400, QImage::Format_RGB32);
  doc->DrawBitmap2(image, 1.0, true);
  image.save(QString::fromStdString(PngName("dimension_text", image, qGuiApp->devicePixelRatio())));
  ExpectFittedAndCentred(image, 6);
}

// The picture with its materials' pictures: the member's concrete under everything, the plate's
// steel and the hatch of the broken edge, in plan and in the perspective standard view, on screen
// and off screen. A plain fill is one colour; a textured one shows the picture's many grey levels.
int GreyLevelsIn(const QImage& aImage, TPoint aCentre, int aRadius) {
  std::set<int> levels;
  for (int y = aCentre.Y - aRadius; y <= aCentre.Y + aRadius; ++y)
    for (int x = aCentre.X - aRadius; x <= aCentre.X + aRadius; ++x)
      if (x >= 0 && y >= 0 && x < aImage.width() && y < aImage.height())
        levels.insert(qGray(aImage.pixel(x, y)));
  return static_cast<int>(levels.size());
}

void AddMaterials(TCAD_Document& aDoc) {
  const auto material = [&](const std::string& aName, std::shared_ptr<const TGLTextureImage> aTexture) {
    TGLLibMaterial m;
    m.Name = aName;
    m.Material.Emission = {1, 1, 1, 1};
    m.TextureEnabled = true;
    m.Texture = std::move(aTexture);
    aDoc.MaterialLibrary().Materials.push_back(m);
  };
  material("Concrete", MakeConcreteTexture(120));
  material("Steel", MakeSteelTexture(150));
  material("BrokenEdge", MakeBrokenEdgeTexture(60));
}

void AddTexturedAreas(TCAD_Document& aDoc, const TPictureScene& aScene) {
  auto* list = dynamic_cast<TCAD_EntityList*>(aDoc.CurrentConstruction()->Entities());
  if (list == nullptr) return;
  const TPoint3D up{0, 0, 1};
  const auto area = [&](double aX0, double aY0, double aX1, double aY1, double aZ,
                        const std::string& aBrush) {
    TCAD_Entity* e =
        list->AddSolid(1, 1, 0, {aX0, aY0, aZ}, {aX1, aY0, aZ}, {aX1, aY1, aZ}, {aX0, aY1, aZ}, up, 0);
    if (e != nullptr) e->SetPrivateBrush(aBrush);
  };
  // The member's face a little under the lines and the broken-edge band over its right edge; the
  // plate's own fill takes the steel.
  area(-400, -300, 380, 300, -2, "Concrete");
  area(380, -300, 420, 300, -2, "BrokenEdge");
  if (aScene.Plate != nullptr) aScene.Plate->SetPrivateBrush("Steel");
}

TEST_F(PictureWindow, DrawsTheMaterialsPicturesOnScreenAndOffScreen) {
  TCADMainForm form;
  form.ChangeToTrelvik(false, 0);
  TCAD_Document* doc = form.Document();
  ASSERT_NE(doc, nullptr);
  doc->OnBeforeRender = [](TRenderContextInfo& rci, bool, bool) {
    rci.Renderer->Enable(TGLCapability::Lighting);
  };
  AddMaterials(*doc);
  const TPictureScene scene = BuildPictureScene(*doc);
  ASSERT_NE(scene.Plate, nullptr);
  AddTexturedAreas(*doc, scene);
  TCAD_View* view = doc->CurrentView();
  view->OnResize = [view](void*) { view->Zoom_Alles(); };
  form.resize(800, 600);
  form.show();
  auto* viewer = view->Widget()->findChild<QOpenGLWidget*>();
  ASSERT_NE(viewer, nullptr);
  WaitUntil([&] { return viewer->isVisible() && viewer->width() == 800; });
  const double ratio = viewer->devicePixelRatioF();
  const QImage screen = viewer->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  screen.save(QString::fromStdString(PngName("textured_window", screen, ratio)));
  // Concrete grains in the member's free area, steel streaks on the plate away from the anchors, the
  // hatch's dark and light bands on the broken edge: many grey levels in each small window.
  const int r = static_cast<int>(std::lround(6 * ratio));
  EXPECT_GT(GreyLevelsIn(screen, view->CAD_to_Screen({-300, 150, 0}, nullptr), r), 6);
  EXPECT_GT(GreyLevelsIn(screen, view->CAD_to_Screen({0, 30, 0}, nullptr), r), 3);
  EXPECT_GT(GreyLevelsIn(screen, view->CAD_to_Screen({400, -200, 0}, nullptr), r), 3);
  ExpectFittedAndCentred(screen, static_cast<int>(std::lround(3 * ratio)));

  // Off screen, as the report draws it: in plan with four samples, then in the perspective view.
  // The first picture after the window's frames draws every glyph of the labels: the same as a
  // second one (the window's glyphs are not freed into the picture's context).
  QImage first(1000, 700, QImage::Format_RGB32);
  doc->DrawBitmap2(first, 1.0, true);
  QImage second(1000, 700, QImage::Format_RGB32);
  doc->DrawBitmap2(second, 1.0, true);
  EXPECT_TRUE(first == second);
  QImage plan(1000, 700, QImage::Format_RGB32);
  doc->DrawBitmap2(plan, 1.0, true, 4);
  plan.save(QString::fromStdString(PngName("textured_report_plan", plan, ratio)));
  ExpectFittedAndCentred(plan, 4);
  view->ClientAreaCamera().CameraStyle = TGLCameraStyle::csPerspective;
  view->RotateAxis(TArtRotation::rotX, -50);
  view->RotateAxis(TArtRotation::rotZ, 30);
  QImage perspective(1000, 700, QImage::Format_RGB32);
  doc->DrawBitmap2(perspective, 1.0, true, 4);
  perspective.save(QString::fromStdString(PngName("textured_report_perspective", perspective, ratio)));
  ExpectFittedAndCentred(perspective, 10);
  form.hide();
}
