// The coordinate axes drawn over a view through OpenGL (run under xvfb-run): they sit in the chosen
// corner, 40 pixels per unit of their length at scale 1, turned half about z as drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "cad/cad_coordinate_axes.h"
#include "cad/cad_document.h"
#include "cad/cad_view_transforms.h"
#include "cad/gl/scene_offscreen.h"
#include "cad/gl/tests/gl_test_app.h"

using namespace cad;
using foundation::TPoint3D;

namespace {

// Stand-ins for the axis entities: an arrow draws a black line from the origin half its length
// along its direction (its extrusion, the stored direction).
struct TArrowLineList : ICADTreeEntityList {
  std::vector<TPoint3D> Arrows;
  int Count() const override { return static_cast<int>(Arrows.size()); }
  ICADTreeEntity* GetItem(int) const override { return nullptr; }
  void Clear() override { Arrows.clear(); }
  void AssignFrom(const ICADTreeEntityList&) override {}
  void SetParentObject(TUniversalCADObject*) override {}
  bool max_min_extents(TPoint3D&, TPoint3D&) const override { return false; }
  void Render_Primitives(TRenderContextInfo& rci, TSelectDrawStyle, TParentDrawStates states) override {
    if (states.ParentRenderMode == TRenderMode::rmTransparentOnly) return;
    rci.Renderer->Color({0, 0, 0, 1});
    rci.Renderer->Begin(TGLPrimitive::Lines);
    for (const TPoint3D& d : Arrows) {
      rci.Renderer->Vertex(0, 0, 0);
      rci.Renderer->Vertex(d.x / 2, d.y / 2, d.z / 2);
    }
    rci.Renderer->End();
  }
  bool ClosestVertex(foundation::TPoint&, const TFangContextInfo&, TFangResult&) override { return false; }
  void EntitiesChanged() override {}
  bool RemoveEntity(ICADTreeEntity*, bool) override { return false; }
};

struct TArrowLines : ICADAxisEntities {
  void AddEntity(ICADTreeEntityList& aList, const TAxisEntitySpec& aSpec) override {
    if (aSpec.Kind == TAxisEntityKind::Arrow)
      static_cast<TArrowLineList&>(aList).Arrows.push_back(aSpec.Extrusion);
  }
  void TurnTexts(ICADTreeEntityList&,
                 const std::function<TAxisTextPlacement(const TPoint3D&, const TPoint3D&)>&) override {}
};

struct AxesGL : cad::test::TQtAppTest {};

bool IsDark(const QImage& image, int x, int y) {
  return qRed(image.pixel(x, y)) < 128;
}

}  // namespace

TEST_F(AxesGL, DrawsInTheBottomLeftCornerTurnedHalfAboutZ) {
  TCAD_Document parent;
  parent.EntityListFactory = [] { return std::make_unique<TArrowLineList>(); };
  TArrowLines arrows;
  TCoordinateAxes axes(&parent, &arrows);
  axes.SetVisibility(true, true, false, true);

  TCAD_ViewTransforms view;
  view.UpdateLimit = [](bool, TCAD_ViewDimensions& limits) { limits.Init(1, 1, 0, 0, 0, 0); };
  view.SetViewerSize(400, 200);
  view.Initialize();
  view.RootGLObject().OnRender = [&](TRenderContextInfo& rci, bool, bool) { axes.Render(rci, true, true); };
  TSceneOffscreenRenderer renderer;
  const QImage image = renderer.Render(view);
  ASSERT_EQ(image.width(), 400);
  // 400 x 200 pixels, s = 80: one unit of the axes spans s / 2 = 40 pixels, and the origin sits
  // that far from the corner: window (40, 40), on the border of columns 39/40 and rows 159/160.
  // The x arrow is stored as (-1, 0, 0); half a turn about z carries it to +x: half a unit, 20
  // pixels, from column 40 to 60. The y arrow likewise runs up from row 160 to row 140.
  const auto row = [&](int x) { return IsDark(image, x, 159) || IsDark(image, x, 160); };
  const auto column = [&](int y) { return IsDark(image, 39, y) || IsDark(image, 40, y); };
  for (int x : {44, 50, 56}) EXPECT_TRUE(row(x)) << x;
  for (int y : {143, 150, 156}) EXPECT_TRUE(column(y)) << y;
  EXPECT_FALSE(row(30));
  EXPECT_FALSE(row(66));
  EXPECT_FALSE(column(132));
  EXPECT_FALSE(column(170));

  axes.SetVisible(false);
  const QImage hidden = renderer.Render(view);
  EXPECT_FALSE(IsDark(hidden, 50, 159) || IsDark(hidden, 50, 160));
}
