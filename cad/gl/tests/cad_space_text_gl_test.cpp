// A formatted text rendered through OpenGL (run under xvfb-run on Mesa's software renderer): its
// ink must lie inside the box the text layout computes, and fill it from edge to edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <climits>

#include "cad/cad_space_text_layout.h"
#include "cad/cad_view_transforms.h"
#include "cad/gl/scene_offscreen.h"
#include "cad/gl/tests/gl_test_app.h"

using namespace cad;

namespace {

// A text in black, its runs prepared before its own display list is compiled (a glyph list cannot
// be made while another list is being compiled).
class TTextObject : public TGLQMVSceneObject {
 public:
  TFontManager Manager;
  TGLTextLines Lines{&Manager};
  TTextLayout Layout;

  TTextObject(const std::string& aText, double aHeight, const TGLTextAdjust& aAdjust) {
    TGLTextACTextParser(&Manager).Parse(aText, aHeight, &Lines);
    Layout = LayoutTextLines(Lines, aAdjust, 0, 1, 1, Manager.Faces());
  }
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                TParentDrawStates states) override {
    Lines.PrepareAll(rci);
    TGLQMVSceneObject::DoRender(rci, renderSelf, renderChildren, states);
  }
  void BuildList(TRenderContextInfo& rci, TParentDrawStates) override {
    rci.Renderer->Color({0, 0, 0, 1});
    RenderTextLines(rci, Lines, Layout);
  }
};

struct TextGL : cad::test::TQtAppTest {};

bool IsInk(const QImage& image, int x, int y) {
  return qRed(image.pixel(x, y)) < 128;
}

}  // namespace

TEST_F(TextGL, InkLiesInsideTheComputedExtents) {
  // Two lines, left and bottom aligned at the origin: the box runs from (0, 0) to (W, H).
  TGLTextAdjust adjust;
  adjust.SetVert(TGLTextVertAdjust::vaBottom);
  const std::string text = "\\fArial|b0|i0|c0|p34;Hxg\\PWMy";
  TTextObject drawing(text, 20, adjust);
  TAffineVector max{-2147483647.0f, -2147483647.0f, -2147483647.0f};
  TAffineVector min{2147483647.0f, 2147483647.0f, 2147483647.0f};
  GetTextExtents(max, min, &adjust, 20, 0, 1, TGLTextLineSpaceStyle::lssOne, TGLTextLineSpaceType::lstExact,
                 1, text, &drawing.Manager);
  ASSERT_NEAR(min.X, 0, 1e-6);
  ASSERT_NEAR(min.Y, 0, 1e-6);

  TCAD_ViewTransforms view;
  view.UpdateLimit = [&](bool, TCAD_ViewDimensions& limits) { limits.Init(max.X, max.Y, 0, 0, 0, 0); };
  view.SetViewerSize(400, 300);
  view.Initialize();
  view.RootGLObject().OnRender = [&](TRenderContextInfo& rci, bool, bool) { drawing.Render(rci, {}); };
  view.Zoom_Selected({0, 0, 0}, {max.X * 1.25, max.Y * 1.25, 0});  // the box fills most of the view

  for (std::uint8_t style : {std::uint8_t{osDirectDraw}, std::uint8_t{0}}) {  // direct, then its own list
    drawing.SetObjectStyle(style);
    TSceneOffscreenRenderer renderer;
    const QImage image = renderer.Render(view);
    const foundation::TPoint lowLeft = view.CAD_to_Screen({min.X, min.Y, 0}, nullptr);
    const foundation::TPoint highRight = view.CAD_to_Screen({max.X, max.Y, 0}, nullptr);
    // The ink's own box in pixels, and every ink pixel within the predicted box (one pixel of
    // rounding on each side).
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN, outside = 0, ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        if (!IsInk(image, x, y)) continue;
        ++ink;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
        bottom = std::max(bottom, y);
        if (x < lowLeft.X - 1 || x > highRight.X + 1 || y < highRight.Y - 1 || y > lowLeft.Y + 1) ++outside;
      }
    EXPECT_GT(ink, 500) << "style " << int(style);
    EXPECT_EQ(outside, 0) << "style " << int(style);
    // The box is tight: the "H" reaches its top, the "y" its bottom, "g" or "M" the right side
    // (within the glyphs' side bearings, a few pixels at this size).
    EXPECT_LE(top - highRight.Y, 2);
    EXPECT_LE(lowLeft.Y - bottom, 2);
    EXPECT_LE(left - lowLeft.X, 6);
    EXPECT_LE(highRight.X - right, 6);
    drawing.ReleaseListHandle();
    drawing.Manager.ReleaseContext(renderer.Renderer());
  }
}
