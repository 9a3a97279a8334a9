// A document of real entities (two lines, a circle and a text made by its entity list's builders)
// rendered through OpenGL (run under xvfb-run on Mesa's software renderer): the line pixels stand
// where CAD_to_Screen predicts and where a hand calculation of the fitted view puts them, the circle
// passes its 45 degree point and the text's ink fills its box.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <climits>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_glyph_outline.h"
#include "cad/gl/tests/gl_test_app.h"

using namespace cad;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

bool IsDark(const QImage& aImage, int aX, int aY) {
  return qRed(aImage.pixel(aX, aY)) < 128;
}

bool AnyDarkAround(const QImage& aImage, int aX, int aY) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (IsDark(aImage, aX + dx, aY + dy)) return true;
  return false;
}

// The ink box of "H" in the drawings' font, in font units, read from the font file itself.
struct TGlyphBox {
  double BearingX = 0, Width = 0, BearingY = 0;
};

TGlyphBox ReadH() {
  TGlyphBox box;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) == 0 &&
      FT_New_Face(library, FontFileFor("Arial", 0).c_str(), 0, &face) == 0 &&
      FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) == 0) {
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    box = {double(m.horiBearingX), double(m.width), double(m.horiBearingY)};
  }
  if (face != nullptr) FT_Done_Face(face);
  if (library != nullptr) FT_Done_FreeType(library);
  return box;
}

struct TInk {
  int Left = INT_MAX, Right = INT_MIN, Top = INT_MAX, Bottom = INT_MIN, Count = 0;
};

TInk InkIn(const QImage& aImage, int aX0, int aY0, int aX1, int aY1) {
  TInk ink;
  for (int y = aY0; y <= aY1; ++y)
    for (int x = aX0; x <= aX1; ++x) {
      if (!IsDark(aImage, x, y)) continue;
      ++ink.Count;
      ink.Left = std::min(ink.Left, x), ink.Right = std::max(ink.Right, x);
      ink.Top = std::min(ink.Top, y), ink.Bottom = std::max(ink.Bottom, y);
    }
  return ink;
}

struct DocumentEntitiesGL : cad::test::TQtAppTest {
  // A horizontal line at y = 10.3 from x = -50 to 50, a vertical one at x = 20.1 from y = -25 to 25,
  // a circle of radius 30 about the origin and an "H" of height 8 standing on (-45, -25): the
  // drawing's box is -50..50 x -30..30.
  void SetUp() override {
    InstallEntityListFactory(FDoc);
    FDoc.New(true);
    FDoc.SetCurrentColIndex(7);  // black on the white background
    auto* list = dynamic_cast<TCAD_EntityList*>(FDoc.CurrentConstruction()->Entities());
    ASSERT_NE(list, nullptr);
    const TPoint3D z{0, 0, 1};
    ASSERT_NE(list->AddLine(1, 1, 0, z, 0, {-50, 10.3, 0}, {50, 10.3, 0}), nullptr);
    ASSERT_NE(list->AddLine(1, 1, 0, z, 0, {20.1, -25, 0}, {20.1, 25, 0}), nullptr);
    ASSERT_NE(list->AddCircle(1, 1, 0, z, 0, 0, {0, 0, 0}, 30), nullptr);
    ASSERT_NE(list->AddText(1, 1, 0, z, 0, 0, {-45, -25, 0}, {-45, -25, 0}, "H", "", 8, 0, 0, 0, 0, 0),
              nullptr);
    FDoc.Initialize(400, 300);
    FDoc.CurrentView()->SetVisibleZoomButtons(0);  // no bar: the viewer takes all 400 x 300 pixels
    FDoc.CurrentView()->Resize(400, 300);
    FDoc.Zoom().Zoom_Alles();
  }

  TCAD_Document FDoc;
};

}  // namespace

// The fitted 400 x 300 view: 100 units across 400 pixels and 60 across 300 make 4 px per unit the
// tighter fit, with the 2.5 % margin each side 3.8 px per unit, the box centre (0, 0) at window
// pixel (200, 150). A window point (wx, wy) is column floor(wx), row 299 - floor(wy).
TEST_F(DocumentEntitiesGL, LinePixelsStandWhereTheViewPredicts) {
  QImage image(400, 300, QImage::Format_RGB32);
  FDoc.DrawBitmap2(image, 1.0, false);
  TCAD_View& view = *FDoc.CurrentView();
  view.PrepareFrame();

  struct TCase {
    TPoint3D Point;  // on a line
    int Column, Row;
    bool Vertical;  // of the line it lies on
  };
  const TCase cases[] = {
      // (20.1, 5.2): wx = 200 + 76.38 = 276.38, wy = 150 + 19.76 = 169.76 -> (276, 130).
      {{20.1, 5.2, 0}, 276, 130, true},
      // (20.1, -20): wy = 150 - 76 = 74 -> (276, 225).
      {{20.1, -20, 0}, 276, 225, true},
      // (-40.1, 10.3): wx = 200 - 152.38 = 47.62, wy = 150 + 39.14 = 189.14 -> (47, 110).
      {{-40.1, 10.3, 0}, 47, 110, false},
      // (40.1, 10.3): wx = 200 + 152.38 = 352.38 -> (352, 110).
      {{40.1, 10.3, 0}, 352, 110, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Point.x << ", " << c.Point.y);
    const TPoint p = view.CAD_to_Screen(c.Point, nullptr);
    EXPECT_NEAR(p.X, c.Column, 1);
    EXPECT_NEAR(p.Y, c.Row, 1);
    EXPECT_TRUE(AnyDarkAround(image, p.X, p.Y));
    // Three pixels across the line nothing is drawn.
    const int dx = c.Vertical ? 3 : 0, dy = c.Vertical ? 0 : 3;
    EXPECT_FALSE(IsDark(image, c.Column - dx, c.Row - dy));
    EXPECT_FALSE(IsDark(image, c.Column + dx, c.Row + dy));
  }
  // The line ends at x = 50: wx = 390 -> column 390; five columns further nothing.
  EXPECT_TRUE(AnyDarkAround(image, 388, 110));
  EXPECT_FALSE(IsDark(image, 395, 110));
  // The circle at 45 degrees, (21.21, 21.21): wx = 280.61, wy = 230.61 -> (280, 69); its centre
  // stays empty.
  EXPECT_TRUE(AnyDarkAround(image, 280, 69));
  EXPECT_FALSE(IsDark(image, 200, 149));
}

TEST_F(DocumentEntitiesGL, TextInkFillsItsBoxOnTheBaseline) {
  QImage image(400, 300, QImage::Format_RGB32);
  FDoc.DrawBitmap2(image, 1.0, false);
  // "H" of height 8 on (-45, -25): the text height is the cap height, so the glyph's ink spans
  // y -25 .. -17, that is wy 55 .. 85.4, rows 244 up to 214; across it runs from x = -45 + bearingX s
  // to that plus width s, s = 8 / bearingY (font units to drawing units), wx = 200 + 3.8 x. The
  // circle passes x = -29.5 at y = -5.5, well away.
  const TGlyphBox H = ReadH();
  ASSERT_GT(H.BearingY, 0);
  const double s = 8 / H.BearingY;
  const double left = -45 + H.BearingX * s, right = left + H.Width * s;
  const TInk ink = InkIn(image, 20, 200, 80, 260);
  EXPECT_GT(ink.Count, 60);
  EXPECT_NEAR(ink.Bottom, 244, 1.5);
  EXPECT_NEAR(ink.Top, 214, 1.5);
  EXPECT_NEAR(ink.Left, 200 + 3.8 * left, 1.5);
  EXPECT_NEAR(ink.Right, 200 + 3.8 * right, 1.5);
}
