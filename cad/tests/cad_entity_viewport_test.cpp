#include "cad/cad_entity_viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/cad_paperspaces.h"
#include "cad/uni_cad_object.h"
#include "cad_entity_fixture.h"
#include "cad_entity_shape_calls.h"
#include "foundation/matrix.h"

namespace cad {
namespace {

using foundation::TPoint;
using foundation::TPoint3D;
using shapetest::CallsStartingWith;
using shapetest::CountCalls;
using shapetest::cPi;
using shapetest::Primitives;
using shapetest::TPrimitive;

void ExpectNear(const TPoint3D& aActual, const TPoint3D& aExpected) {
  EXPECT_NEAR(aActual.x, aExpected.x, 1e-9);
  EXPECT_NEAR(aActual.y, aExpected.y, 1e-9);
  EXPECT_NEAR(aActual.z, aExpected.z, 1e-9);
}

struct TViewportFixture : shapetest::TEntityListFixture {
  void SetUp() override {
    TEntityListFixture::SetUp();
    // The document's constructions get real entity lists, so the tree can hold entities.
    InstallEntityListFactory(Doc);
    Doc.New(true);
  }
  // A sheet window off the origin and wider than high, so a swapped axis shows: centre (100, 50, 0), 40 wide,
  // 20 high.
  TViewport_& Window(TCAD_EntityList& aList) {
    auto* v = static_cast<TViewport_*>(aList.AddViewport(1.0, 0, {0, 0, 1}, "VP"));
    v->Center = {100, 50, 0};
    v->Width = 40;
    v->Height = 20;
    v->ViewHeight = 20;
    v->ViewDir = {0, 0, 1};
    v->NotifyChange(v);
    return *v;
  }
  TCAD_EntityList& Tree() { return static_cast<TCAD_EntityList&>(*Doc.CurrentConstruction()->Entities()); }
  std::vector<std::string> Drawn(TViewport_& aViewport) {
    Rec.ClearCalls();
    aViewport.Render(Rci, {});
    return Rec.Calls();
  }
  // Screen pixels are the world's x and y, rounded.
  static TFangContextInfo Context() {
    TFangContextInfo c;
    c.Fangrectwidth = 4;
    c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
      const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
      return TPoint{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y))};
    };
    return c;
  }
};

TEST_F(TViewportFixture, IsMadeByKindAndSortsAfterTheDrawing) {
  TCAD_Entity* made = List->NewItem(ek::Viewport);
  ASSERT_NE(dynamic_cast<TViewport_*>(made), nullptr);
  EXPECT_EQ(made->SortOrder(), 110);
  EXPECT_EQ(static_cast<TViewport_*>(List->AddViewport(1.0, 0, {0, 0, 1}, "Main"))->Name, "Main");
}

TEST_F(TViewportFixture, WithIdOneDrawsNothingNotEvenItsFrame) {
  TViewport_& v = Window(*List);
  v.ID = 1;
  const std::vector<std::string> calls = Drawn(v);
  EXPECT_TRUE(Primitives(calls).empty());
  EXPECT_TRUE(CallsStartingWith(calls, "Stencil").empty());
}

TEST_F(TViewportFixture, MasksFillsAndFramesItsRectangleWithoutABoundary) {
  TViewport_& v = Window(*List);
  const std::vector<std::string> calls = Drawn(v);
  // The window goes to its centre: the translation row of the matrix is (100, 50, 0).
  ASSERT_FALSE(CallsStartingWith(calls, "MultMatrix").empty());
  EXPECT_EQ(CallsStartingWith(calls, "MultMatrix")[0], "MultMatrix 1 0 0 0 0 1 0 0 0 0 1 0 100 50 0 1");
  // The stencil is written with colour writes off, then tested with them on, then switched off.
  EXPECT_EQ(CallsStartingWith(calls, "ColorMask"),
            (std::vector<std::string>{"ColorMask 0 0 0 0", "ColorMask 1 1 1 1"}));
  EXPECT_EQ(CallsStartingWith(calls, "Stencil"),
            (std::vector<std::string>{"StencilTest 1", "StencilFunc Always 1 1", "StencilOp Replace",
                                      "StencilFunc Equal 1 1", "StencilOp Keep", "StencilTest 0"}));
  EXPECT_EQ(CountCalls(calls, "ClearStencil"), 1);
  // Half of 40 by 20 about the centre: the mask quad and four frame sides, clockwise from top left.
  const std::vector<TPrimitive> p = Primitives(calls);
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].Kind, "Quads");
  EXPECT_EQ(p[0].Vertices, (std::vector<TPoint3D>{{-20, -10, 0}, {20, -10, 0}, {20, 10, 0}, {-20, 10, 0}}));
  const std::vector<TPoint3D> ring = {{-20, 10, 0}, {20, 10, 0}, {20, -10, 0}, {-20, -10, 0}, {-20, 10, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p[i + 1].Kind, "LineStrip");
    EXPECT_EQ(p[i + 1].Vertices, (std::vector<TPoint3D>{ring[i], ring[i + 1]}));
  }
  // Extents: exactly the rectangle from (80, 40) to (120, 60).
  TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
  ASSERT_TRUE(v.Max_Min_Extents(emax, emin));
  EXPECT_EQ(emax, (TPoint3D{120, 60, 0}));
  EXPECT_EQ(emin, (TPoint3D{80, 40, 0}));
}

TEST_F(TViewportFixture, IsPickedByItsFrameAndInsideOnlyWithAllFourCorners) {
  TViewport_& v = Window(*List);
  TFangContextInfo c = Context();
  struct TCase {
    TPoint P1, P2;
    bool Touch, Inside;
  };
  // The frame runs from (80, 40) to (120, 60) on the screen.
  const TCase cases[] = {
      {{75, 45}, {85, 55}, true, false},     // crosses only the left side
      {{90, 45}, {110, 55}, false, false},   // inside the window, no side reached
      {{130, 45}, {140, 55}, false, false},  // beside it
      {{130, 70}, {70, 30}, true, true},     // around it, corners in any order
  };
  for (const TCase& t : cases) {
    TPoint a = t.P1, b = t.P2;
    EXPECT_EQ(v.IsTouchRect3D(c, a, b), t.Touch) << a.X << "," << a.Y;
    EXPECT_EQ(v.IsInsideRect3D(c, a, b), t.Inside) << a.X << "," << a.Y;
  }
  EXPECT_FALSE(v.Is_Point_Inside_Object3D({100, 50}, c));
  // The snap square at the left side lists the viewport but offers no point.
  TFangResult r;
  v.ClosestVertex({80, 50}, c, r);
  EXPECT_EQ(r.EntityList.size(), 1u);
  EXPECT_EQ(r.Entity, nullptr);
  c.ExcludeEntity = &v;
  TFangResult excluded;
  v.ClosestVertex({80, 50}, c, excluded);
  EXPECT_TRUE(excluded.EntityList.empty());
}

TEST_F(TViewportFixture, BuildsItsViewMatrixFromTargetCentreTwistAndZoom) {
  TViewport_& v = Window(*List);
  v.ViewCenter = {10, 5};
  v.ViewHeight = 10;  // zoom 20 / 10 = 2
  // (20, 5, 0) less the view centre (10, 0, 0); less the centre (-90, -50, 0); no twist; plus the
  // centre (10, 0, 0); zoom 2: (20, 0, 0).
  ExpectNear(foundation::TransformPoint({20, 5, 0}, v.GetViewMatrix()), {20, 0, 0});
  // A quarter twist turns by -90 degrees, (x, y) -> (y, -x): (-90, -50) -> (-50, 90); plus the
  // centre (50, 140); zoom 2: (100, 280).
  v.ViewTwist = cPi / 2;
  ExpectNear(foundation::TransformPoint({20, 5, 0}, v.GetViewMatrix()), {100, 280, 0});
  // Looking along +x: X = z x (1, 0, 0) = (0, 1, 0), Y = (1, 0, 0) x X = (0, 0, 1), Z = (1, 0, 0),
  // so (1, 2, 3) -> 1 X + 2 Y + 3 Z = (3, 1, 2) before the rest (identity here).
  TViewport_& plain = *static_cast<TViewport_*>(List->AddViewport(1.0, 0, {0, 0, 1}, "Side"));
  plain.ViewDir = {1, 0, 0};
  plain.Height = plain.ViewHeight = 1;
  ExpectNear(foundation::TransformPoint({1, 2, 3}, plain.GetViewMatrix()), {3, 1, 2});
  // No direction at all (a new viewport) looks straight down instead of folding the drawing into
  // one point.
  plain.ViewDir = {0, 0, 0};
  ExpectNear(foundation::TransformPoint({1, 2, 3}, plain.GetViewMatrix()), {1, 2, 3});
  // From below: X = (-1, 0, 0), Y = (0, 0, -1) x X = (0, 1, 0), Z = (0, 0, -1):
  // (1, 2, 3) -> (-1, 0, 0) + (0, 2, 0) + (0, 0, -3) = (-1, 2, -3).
  plain.ViewDir = {0, 0, -1};
  ExpectNear(foundation::TransformPoint({1, 2, 3}, plain.GetViewMatrix()), {-1, 2, -3});
}

TEST_F(TViewportFixture, MasksTheOutlineOfAClippingBoundaryFromAPaperSpaceAndDrawsNoFrame) {
  TCAD_PaperSpace& sheet = *Doc.PaperSpaces().NewPaperSpace("Sheet");
  TCAD_Entity* face = sheet.EntityList().Add3DFace(1, 1.0, {0, 0, 1}, 0, {90, 45, 0}, {110, 45, 0},
                                                   {110, 55, 0}, {90, 55, 0}, 0);
  ASSERT_NE(face, nullptr);
  TViewport_& v = Window(sheet.EntityList());
  v.Clipboundobjecthandle = face->Entityhandle();
  EXPECT_EQ(v.ClipBoundaryEntity(), face);
  const std::vector<std::string> calls = Drawn(v);
  EXPECT_EQ(CountCalls(calls, "Begin LineStrip"), 0) << "no frame around a boundary";
  EXPECT_EQ(CountCalls(calls, "Begin Quads"), 0) << "no rectangle";
  // The face's corners less the centre: (-10, -5) to (10, 5), filled once per side.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  int triangles = 0;
  for (const TPrimitive& p : Primitives(calls)) {
    if (p.Kind != "Triangles") continue;
    triangles += static_cast<int>(p.Vertices.size()) / 3;
    for (const TPoint3D& q : p.Vertices) {
      minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
  }
  EXPECT_EQ(triangles, 4) << "two triangles each way";
  EXPECT_EQ(minX, -10);
  EXPECT_EQ(maxX, 10);
  EXPECT_EQ(minY, -5);
  EXPECT_EQ(maxY, 5);
  // Its extents are the boundary's.
  TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
  ASSERT_TRUE(v.Max_Min_Extents(emax, emin));
  EXPECT_EQ(emax, (TPoint3D{110, 55, 0}));
  EXPECT_EQ(emin, (TPoint3D{90, 45, 0}));
  // A boundary that is only in a paper space is not looked at for the inside test.
  TFangContextInfo c = Context();
  TPoint a{0, 0}, b{200, 200};
  EXPECT_FALSE(v.IsInsideRect3D(c, a, b));
}

TEST_F(TViewportFixture, ACircleBoundaryMasksItsOutlineAboutTheWindowCentre) {
  TCAD_PaperSpace& sheet = *Doc.PaperSpaces().NewPaperSpace("Sheet");
  TCAD_Entity* circle = sheet.EntityList().AddCircle(1, 1.0, 0, {0, 0, 1}, 0.0, 0.0, {100, 50, 0}, 5);
  ASSERT_NE(circle, nullptr);
  TViewport_& v = Window(sheet.EntityList());
  v.Clipboundobjecthandle = circle->Entityhandle();
  const std::vector<std::string> calls = Drawn(v);
  EXPECT_EQ(CountCalls(calls, "Begin LineStrip"), 0);
  // A circle's outline points lie about its own centre, which the window's translation puts on the
  // window centre: every filled vertex is 5 from the origin.
  int vertices = 0;
  for (const TPrimitive& p : Primitives(calls)) {
    if (p.Kind != "Triangles") continue;
    for (const TPoint3D& q : p.Vertices) {
      EXPECT_NEAR(std::hypot(q.x, q.y), 5, 1e-9);
      ++vertices;
    }
  }
  EXPECT_GT(vertices, 0);
}

TEST_F(TViewportFixture, AnUnknownOrUnusableBoundaryFallsBackToTheFramedRectangle) {
  TViewport_& v = Window(*List);
  v.Clipboundobjecthandle = "FFFF";
  EXPECT_EQ(v.ClipBoundaryEntity(), nullptr);
  EXPECT_EQ(CountCalls(Drawn(v), "Begin LineStrip"), 4);
  // A line cannot outline a window: the rectangle is masked and framed instead of leaving the
  // stencil empty and the colour writes off.
  TCAD_PaperSpace& sheet = *Doc.PaperSpaces().NewPaperSpace("Sheet");
  TCAD_Entity* line = sheet.EntityList().AddLine(1, 1.0, 0, {0, 0, 1}, 0.0, {0, 0, 0}, {5, 5, 0});
  v.Clipboundobjecthandle = line->Entityhandle();
  EXPECT_EQ(v.ClipBoundaryEntity(), line);
  const std::vector<std::string> calls = Drawn(v);
  EXPECT_EQ(CountCalls(calls, "Begin Quads"), 1);
  EXPECT_EQ(CountCalls(calls, "Begin LineStrip"), 4);
  EXPECT_EQ(CallsStartingWith(calls, "ColorMask").back(), "ColorMask 1 1 1 1");
}

TEST_F(TViewportFixture, DrawsTheTreeInsideItsWindowButNeverItselfAgain) {
  // The viewport stands in the tree it shows, beside a line.
  Tree().AddLine(1, 1.0, 0, {0, 0, 1}, 0.0, {0, 0, 0}, {5, 5, 0});
  TViewport_& v = Window(Tree());
  const std::vector<std::string> calls = Drawn(v);
  // Masked once (one stencil clear): the viewport met in the tree is not drawn again.
  EXPECT_EQ(CountCalls(calls, "ClearStencil"), 1);
  const auto drawsLineEnd = [](const std::vector<std::string>& aCalls) {
    for (const TPrimitive& p : Primitives(aCalls))
      for (const TPoint3D& q : p.Vertices)
        if (q == TPoint3D{5, 5, 0}) return true;
    return false;
  };
  EXPECT_TRUE(drawsLineEnd(calls));
  // Without a view height there is no zoom and no view of the tree, but the window stays framed.
  v.ViewHeight = 0;
  const std::vector<std::string> unzoomed = Drawn(v);
  EXPECT_FALSE(drawsLineEnd(unzoomed));
  EXPECT_EQ(CountCalls(unzoomed, "Begin LineStrip"), 4);
}

TEST_F(TViewportFixture, AssignCopiesEveryFieldAndTheFrozenLayers) {
  TViewport_& source = Window(*List);
  source.FrozenLayers = {"Hidden", "Dims"};
  source.ID = 3;
  source.ViewTwist = 0.25;
  source.ViewDir = {0, 1, 1};
  source.ViewSnapBase = {1, 2};
  source.Plotstylesheetname = "mono.ctb";
  source.UCSElevation = 4.5;
  source.Clipboundobjecthandle = "2B";
  auto& copy = *static_cast<TViewport_*>(List->NewItem(ek::Viewport));
  copy.Assign(source);
  EXPECT_EQ(copy.FrozenLayers, source.FrozenLayers);
  EXPECT_EQ(copy.Center, source.Center);
  EXPECT_EQ(copy.Width, 40);
  EXPECT_EQ(copy.Height, 20);
  EXPECT_EQ(copy.ID, 3);
  EXPECT_EQ(copy.ViewTwist, 0.25);
  EXPECT_EQ(copy.ViewDir, source.ViewDir);
  EXPECT_EQ(copy.ViewSnapBase.x, 1);
  EXPECT_EQ(copy.Plotstylesheetname, "mono.ctb");
  EXPECT_EQ(copy.UCSElevation, 4.5);
  EXPECT_EQ(copy.Clipboundobjecthandle, "2B");
  EXPECT_EQ(copy.Name, "VP");
  source.FrozenLayers.push_back("More");
  EXPECT_EQ(copy.FrozenLayers.size(), 2u);
}

}  // namespace
}  // namespace cad
