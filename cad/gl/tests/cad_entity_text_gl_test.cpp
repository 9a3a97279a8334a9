// A text and a multi-line text in Liberation Sans rendered through OpenGL (run under xvfb-run on
// Mesa's software renderer): their ink must stand where the view's projection puts the boxes the
// font's own metrics predict. The metrics are read from the font file with FreeType directly.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <climits>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_mtext.h"
#include "cad/cad_entity_text.h"
#include "cad/cad_glyph_outline.h"
#include "cad/cad_view_transforms.h"
#include "cad/gl/scene_offscreen.h"
#include "cad/gl/tests/gl_test_app.h"

using namespace cad;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

struct TGlyphBox {
  double UnitsPerEm = 0, BearingX = 0, Width = 0, BearingY = 0, Height = 0, Advance = 0;
};

TGlyphBox ReadGlyph(char32_t aChar) {
  TGlyphBox box;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) == 0 &&
      FT_New_Face(library, FontFileFor("Arial", 0).c_str(), 0, &face) == 0 &&
      FT_Load_Char(face, aChar, FT_LOAD_NO_SCALE) == 0) {
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    box = {double(face->units_per_EM), double(m.horiBearingX), double(m.width),
           double(m.horiBearingY),     double(m.height),       double(m.horiAdvance)};
  }
  if (face != nullptr) FT_Done_Face(face);
  if (library != nullptr) FT_Done_FreeType(library);
  return box;
}

struct TInk {
  int Left = INT_MAX, Right = INT_MIN, Top = INT_MAX, Bottom = INT_MIN, Count = 0;
};

// Dark pixels inside a pixel window.
TInk InkIn(const QImage& aImage, int aX0, int aY0, int aX1, int aY1) {
  TInk ink;
  for (int y = std::max(aY0, 0); y <= std::min(aY1, aImage.height() - 1); ++y)
    for (int x = std::max(aX0, 0); x <= std::min(aX1, aImage.width() - 1); ++x) {
      if (qRed(aImage.pixel(x, y)) >= 128) continue;
      ++ink.Count;
      ink.Left = std::min(ink.Left, x), ink.Right = std::max(ink.Right, x);
      ink.Top = std::min(ink.Top, y), ink.Bottom = std::max(ink.Bottom, y);
    }
  return ink;
}

struct EntityTextGL : cad::test::TQtAppTest {};

}  // namespace

TEST_F(EntityTextGL, TextsStandWhereTheProjectionPutsTheirFontBoxes) {
  TCAD_Document doc;
  doc.New(true);
  doc.SetCurrentColIndex(7);  // black
  TCAD_EntityList list(&doc);
  // "H" of height 20 centred both ways on (50, 30): its ink, which fills the ascent, spans
  // y 20 to 40, and x from 50 + (-adv/2 + bearingX) s to that plus width s, s = 20 / bearingY.
  auto* text = static_cast<TText_*>(
      list.AddText(1, 1, 0, {0, 0, 1}, 0, 0, {50, 30, 0}, {50, 30, 0}, "H", "", 20, 0, 0, 0, 1, 2));
  // A label attached at its top left (10, 55): the top of "H" (run height 10, em scaled to 10) is
  // at y 55 and its ink starts at x 10 + 10 bearingX / em.
  auto* label =
      static_cast<TMText_*>(list.AddMText(1, 1, 0, {0, 0, 1}, 0, 0, {10, 55, 0}, {10, 55, 0},
                                          "\\fArial|b0|i0|c0|p34;H", "", 10, 0, 0, 0, 1, 0, 1, 0, 0));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(label, nullptr);
  const TGlyphBox H = ReadGlyph(U'H');
  ASSERT_GT(H.UnitsPerEm, 0);

  TCAD_ViewTransforms view;
  view.UpdateLimit = [](bool, TCAD_ViewDimensions& limits) { limits.Init(100, 60, 0, 0, 0, 0); };
  view.SetViewerSize(400, 300);
  view.Initialize();
  view.RootGLObject().OnRender = [&](TRenderContextInfo& rci, bool, bool) {
    rci.Renderer->Color({0, 0, 0, 1});
    text->Render(rci, {});
    label->Render(rci, {});
  };
  view.Zoom_Selected({0, 0, 0}, {100, 60, 0});
  TSceneOffscreenRenderer renderer;
  const QImage image = renderer.Render(view);

  const double s = 20 / H.BearingY;
  const double left = 50 + (-H.Advance / 2 + H.BearingX) * s, right = left + H.Width * s;
  const TPoint lowLeft = view.CAD_to_Screen({left, 20, 0}, nullptr);
  const TPoint highRight = view.CAD_to_Screen({right, 40, 0}, nullptr);
  const TInk ink = InkIn(image, lowLeft.X - 8, highRight.Y - 8, highRight.X + 8, lowLeft.Y + 8);
  EXPECT_GT(ink.Count, 200);
  EXPECT_NEAR(ink.Left, lowLeft.X, 1.5);
  EXPECT_NEAR(ink.Right, highRight.X, 1.5);
  EXPECT_NEAR(ink.Top, highRight.Y, 1.5);
  EXPECT_NEAR(ink.Bottom, lowLeft.Y, 1.5);

  const double em = 10 / H.UnitsPerEm;
  const TPoint labelTopLeft = view.CAD_to_Screen({10 + H.BearingX * em, 55, 0}, nullptr);
  const TPoint labelBottomRight =
      view.CAD_to_Screen({10 + (H.BearingX + H.Width) * em, 55 - H.Height * em, 0}, nullptr);
  const TInk labelInk =
      InkIn(image, labelTopLeft.X - 8, labelTopLeft.Y - 8, labelBottomRight.X + 8, labelBottomRight.Y + 8);
  EXPECT_GT(labelInk.Count, 50);
  EXPECT_NEAR(labelInk.Left, labelTopLeft.X, 1.5);
  EXPECT_NEAR(labelInk.Top, labelTopLeft.Y, 1.5);
  EXPECT_NEAR(labelInk.Bottom, labelBottomRight.Y, 1.5);

  doc.FontManager()->ReleaseContext(renderer.Renderer());
}
