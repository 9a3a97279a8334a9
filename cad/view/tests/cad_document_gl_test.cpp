// A document rendered through OpenGL (run under xvfb-run on Mesa's software renderer): off screen
// into an image and in its view panel, with line pixels where the view's projection puts them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_glyph_cache.h"
#include "cad/gl/tests/gl_test_app.h"
#include "cad/tests/cad_document_fake.h"

using namespace cad;

namespace {

struct DocumentGL : cad::test::TQtAppTest {
  // A horizontal line at y = 10.3 from x = -50 to 50, a vertical one at x = 20.1 from y = -25 to 25
  // and a circle of radius 30 about the origin: the drawing's box is -50..50 x -30..30.
  void Fill(TCAD_Document& aDoc) {
    test::UseDrawnEntities(aDoc);
    aDoc.New(true);
    test::TDrawnEntityList& list = test::EntitiesOf(*aDoc.CurrentConstruction());
    list.AddLine("horizontal", {-50, 10.3, 0}, {50, 10.3, 0});
    list.AddLine("vertical", {20.1, -25, 0}, {20.1, 25, 0});
    list.AddCircle("circle", {0, 0, 0}, 30);
  }
};

bool IsDark(const QImage& image, int x, int y) {
  return qRed(image.pixel(x, y)) < 128;
}

// The fitted 400 x 300 picture: 100 units across 400 pixels and 60 across 300 make 4 px per unit
// the tighter fit, with the 2.5 % margin each side 3.8 px per unit, the box centre (0, 0) at window
// pixel (200, 150). A window point (wx, wy) is column floor(wx), row 299 - floor(wy).
void ExpectFittedDrawing(const QImage& image) {
  ASSERT_EQ(image.width(), 400);
  ASSERT_EQ(image.height(), 300);
  // (20.1, 5.2): wx = 200 + 76.38 = 276.38, wy = 150 + 19.76 = 169.76 -> column 276, row 130.
  EXPECT_TRUE(IsDark(image, 276, 130));
  EXPECT_FALSE(IsDark(image, 273, 130));
  EXPECT_FALSE(IsDark(image, 279, 130));
  // (-40.1, 10.3): wx = 200 - 152.38 = 47.62, wy = 150 + 39.14 = 189.14 -> column 47, row 110.
  EXPECT_TRUE(IsDark(image, 47, 110));
  EXPECT_FALSE(IsDark(image, 47, 107));
  EXPECT_FALSE(IsDark(image, 47, 113));
  // The circle at 45 degrees, (21.21, 21.21): wx = wy - 150 + 200 = 280.61, wy = 230.61 -> column 280,
  // row 69 (a vertex of the 72 chords).
  bool circle = false;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) circle = circle || IsDark(image, 280 + dx, 69 + dy);
  EXPECT_TRUE(circle);
  EXPECT_FALSE(IsDark(image, 200, 149));  // the centre stays empty
  // Outside the box: nothing drawn.
  EXPECT_FALSE(IsDark(image, 5, 5));
}

}  // namespace

TEST_F(DocumentGL, RendersTheWholeDrawingOffScreenIntoAnImage) {
  TCAD_Document doc;
  Fill(doc);
  doc.Initialize(120, 80);  // a different on-screen size: the image fits the drawing itself
  QImage image(400, 300, QImage::Format_RGB32);
  doc.DrawBitmap2(image, 1.0, true);
  ExpectFittedDrawing(image);
}

TEST_F(DocumentGL, RendersTheOnScreenCameraUnscaledWhereTheViewPredicts) {
  TCAD_Document doc;
  Fill(doc);
  doc.Initialize(400, 300);
  doc.CurrentView()->SetVisibleZoomButtons(0);  // no bar: the viewer takes all 400 x 300 pixels
  doc.CurrentView()->Resize(400, 300);
  doc.Zoom().Zoom_Alles();
  QImage image(400, 300, QImage::Format_RGB32);
  doc.DrawBitmap2(image, 1.0, false);
  ExpectFittedDrawing(image);
  TCAD_View& view = *doc.CurrentView();
  view.PrepareFrame();
  // Rounded window point, y from the top: (276.38, 300 - 169.76) -> (276, 130).
  const foundation::TPoint p = view.CAD_to_Screen({20.1, 5.2, 0}, nullptr);
  EXPECT_EQ(p.X, 276);
  EXPECT_EQ(p.Y, 130);
}

TEST_F(DocumentGL, ViewPanelShowsTheDocumentAndFollowsZoomPanAndRotation) {
  QWidget host;
  host.resize(400, 300);
  TCAD_Document doc;
  Fill(doc);
  doc.Initialize(&host);
  TCAD_View& view = *doc.CurrentView();
  view.SetVisibleZoomButtons(0);  // as in the anchor picture: the viewer takes the whole panel
  host.show();
  QApplication::processEvents();
  auto* viewer = view.Widget()->findChild<QOpenGLWidget*>();
  ASSERT_NE(viewer, nullptr);
  ASSERT_EQ(viewer->width(), 400);
  ASSERT_EQ(viewer->height(), 300);
  view.ClickButton(TCADViewButton::ZoomAllesSBtn);
  ExpectFittedDrawing(viewer->grabFramebuffer());

  // Zoom in by the step 1.25: 4.75 px per unit about the same centre; (20.1, 5.2) -> wx = 200 +
  // 95.475 = 295.475, wy = 150 + 24.7 = 174.7 -> column 295, row 125.
  view.ClickButton(TCADViewButton::ZoomGroesserSBtn);
  QImage image = viewer->grabFramebuffer();
  EXPECT_TRUE(IsDark(image, 295, 125));
  EXPECT_FALSE(IsDark(image, 276, 130));

  // Back, then a pan 20 px right and 10 px down carries the drawing with the cursor.
  view.ClickButton(TCADViewButton::ZoomVorherSBtn);
  view.SetViewStatus(TViewStatus::vsPan);
  view.Mouse_Move({}, 100, 100);
  view.Mouse_Move({}, 120, 110);
  view.SetViewStatus(TViewStatus::vsNothing);
  image = viewer->grabFramebuffer();
  EXPECT_TRUE(IsDark(image, 296, 140));
  EXPECT_FALSE(IsDark(image, 276, 130));

  // A half turn about the view's z axis puts (20.1, 5.2) at (-20.1, -5.2): wx = 220 - 76.38 =
  // 143.62, wy = 140 - 19.76 = 120.24 -> column 143, row 179.
  view.RotateAxis(TArtRotation::rotZ, 180);
  image = viewer->grabFramebuffer();
  EXPECT_TRUE(IsDark(image, 143, 179));
}

namespace {

struct TFontClient : IFontEntryClient {
  TFontEntry* Entry = nullptr;
  int Told = 0;
  // The contexts current while entries go: their lists are deleted right after, in that context.
  std::vector<QOpenGLContext*> CurrentAtRelease;
  void FontEntryReleased(TFontEntry* aEntry) override {
    ++Told;
    CurrentAtRelease.push_back(QOpenGLContext::currentContext());
    if (aEntry == Entry) Entry = nullptr;
  }
};

}  // namespace

TEST_F(DocumentGL, FontEntriesOfAnOffScreenRenderGoWithItsContext) {
  // A text that takes its glyph lists in the image's context must not keep them past that
  // context: it is told, and the next frame on screen makes fresh ones.
  TFontClient text;
  TCAD_Document doc;
  Fill(doc);
  doc.Initialize(120, 80);
  test::EntitiesOf(*doc.CurrentConstruction()).FOnRender = [&](TRenderContextInfo& rci) {
    text.Entry = doc.FontManager()->GetFontBase("Arial", "M30", 0, 0, 0, &text, *rci.Renderer);
  };
  QImage image(400, 300, QImage::Format_RGB32);
  doc.DrawBitmap2(image, 1.0, true);
  EXPECT_GE(text.Told, 1);
  EXPECT_EQ(text.Entry, nullptr);
  EXPECT_EQ(doc.FontManager()->EntryCount(), 0);
}

TEST_F(DocumentGL, FontEntriesOfTheViewerGoWithItsContext) {
  // The viewer's widget goes before the document (its window closes first): the texts' glyph
  // lists of its context are freed while it is still there, not later through a renderer that
  // went with it.
  TFontClient text;
  TCAD_Document doc;
  Fill(doc);
  auto host = std::make_unique<QWidget>();
  host->resize(200, 150);
  doc.Initialize(host.get());
  test::EntitiesOf(*doc.CurrentConstruction()).FOnRender = [&](TRenderContextInfo& rci) {
    text.Entry = doc.FontManager()->GetFontBase("Arial", "M30", 0, 0, 0, &text, *rci.Renderer);
  };
  host->show();
  auto* viewer = doc.CurrentView()->Widget()->findChild<QOpenGLWidget*>();
  ASSERT_NE(viewer, nullptr);
  viewer->grabFramebuffer();
  ASSERT_NE(text.Entry, nullptr);
  host.reset();
  EXPECT_EQ(text.Entry, nullptr);
  EXPECT_EQ(doc.FontManager()->EntryCount(), 0);
  EXPECT_EQ(doc.CurrentView()->Widget(), nullptr);
}

TEST_F(DocumentGL, ADocumentGoingBeforeItsViewerFreesTheViewersGlyphListsInThatContext) {
  // The host form frees its document while the panel still shows: the glyph lists the texts made
  // in the viewer's context are deleted with that context current, not later with none current.
  TFontClient text;
  QWidget host;
  host.resize(200, 150);
  auto doc = std::make_unique<TCAD_Document>();
  Fill(*doc);
  doc->Initialize(&host);
  test::EntitiesOf(*doc->CurrentConstruction()).FOnRender = [&](TRenderContextInfo& rci) {
    text.Entry = doc->FontManager()->GetFontBase("Arial", "M30", 0, 0, 0, &text, *rci.Renderer);
  };
  host.show();
  auto* viewer = doc->CurrentView()->Widget()->findChild<QOpenGLWidget*>();
  ASSERT_NE(viewer, nullptr);
  viewer->grabFramebuffer();
  ASSERT_NE(text.Entry, nullptr);
  QOpenGLContext* viewerContext = viewer->context();
  viewer->doneCurrent();
  doc.reset();
  EXPECT_EQ(text.Entry, nullptr);
  ASSERT_GE(text.Told, 1);  // one entry per frame shown
  for (QOpenGLContext* current : text.CurrentAtRelease) EXPECT_EQ(current, viewerContext);
}
