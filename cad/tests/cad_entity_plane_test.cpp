// The plane and the shadow plane: construction defaults, the clamped setters and which of them
// mark the structure changed, the single quad and the tile strips with their texture coordinates,
// extents, rectangle tests, the corner and midpoint snap, copying, and the shadow plane's
// references, nested drawing guard, back-side test, planar shadow matrix, and the order of the
// scissor, stencil and depth-write calls around the plane and its shadows.
#include "cad/cad_entity_plane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/cad_document.h"
#include "cad/cad_entity_light.h"
#include "cad/cad_entity_list.h"
#include "cad/scene_recorder.h"
#include "cad/tests/cad_entity_fixture.h"
#include "cad/tests/cad_entity_shape_calls.h"
#include "cad/uni_cad_object.h"
#include "foundation/matrix.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// Screen of one pixel per drawing unit, y up as drawn (the tests only compare with rectangles).
TPoint ToScreen(const TPoint3D& p, const Matrix* m) {
  const TPoint3D w = m != nullptr ? foundation::TransformPoint(p, *m) : p;
  return TPoint{static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y))};
}

// A vertex with the texture coordinate in force when it was sent.
struct TTexturedVertex {
  double s, t, x, y;
};

struct Planes : TEntityListFixture {
  TFangContextInfo Context;
  int Changes = 0;

  void SetUp() override {
    TEntityListFixture::SetUp();
    Context.map_fn = &ToScreen;
  }
  // A plane of 20 x 10 about (100, 50, 0) unless told otherwise.
  TPlane_* Plane(float aWidth = 20, float aHeight = 10, TPoint3D aCentre = {100, 50, 0}) {
    auto* p = static_cast<TPlane_*>(List->AddPlane(1, 1, 0, {0, 0, 1}, 0, 0, aCentre));
    p->SetWidth(aWidth);
    p->SetHeight(aHeight);
    p->OnChange = [this](TCAD_Entity*) { ++Changes; };
    return p;
  }
  // Each Begin..End block of BuildList as its textured vertices.
  std::vector<std::vector<TTexturedVertex>> Drawn(TPlane_& aPlane,
                                                  std::vector<std::string>* aKinds = nullptr) {
    Rec.ClearCalls();
    aPlane.BuildList(Rci, {});
    std::vector<std::vector<TTexturedVertex>> blocks;
    double s = -1, t = -1;
    for (const std::string& c : Rec.Calls()) {
      if (StartsWith(c, "Begin ")) {
        blocks.emplace_back();
        if (aKinds != nullptr) aKinds->push_back(c.substr(6));
      } else if (StartsWith(c, "TexCoord")) {
        const std::vector<double> n = Numbers(c);
        s = n[0], t = n[1];
      } else if (StartsWith(c, "Vertex")) {
        const std::vector<double> n = Numbers(c);
        blocks.back().push_back({s, t, n[0], n[1]});
      }
    }
    return blocks;
  }
};

TEST_F(Planes, FactoryMakesBothKindsWithTheConstructorDefaults) {
  auto* plane = dynamic_cast<TPlane_*>(List->NewItem(ek::Plane));
  auto* shadow = dynamic_cast<TShadowPlane_*>(List->NewItem(ek::ShadowPlane));
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(dynamic_cast<TShadowPlane_*>(plane), nullptr);
  EXPECT_EQ(plane->SortOrder(), 70);
  EXPECT_EQ(shadow->SortOrder(), 71);
  EXPECT_EQ(plane->Width(), 0.0f);
  EXPECT_EQ(plane->Height(), 0.0f);
  EXPECT_EQ(plane->XScope(), 0.1f);
  EXPECT_EQ(plane->YScope(), 0.1f);
  EXPECT_EQ(plane->XTiles(), 1u);
  EXPECT_EQ(plane->YTiles(), 1u);
  EXPECT_EQ(plane->Style(), psSingleQuad | psTileTexture);
  EXPECT_FALSE(plane->NoZWrite);
  // Scopes 0.1 differ from 1, so property streaming keeps them.
  EXPECT_TRUE(plane->StoreXScope());
  EXPECT_EQ(shadow->ShadowColor(), (std::array<float, 4>{0.8f, 0.8f, 0.8f, 0.3f}));
  EXPECT_EQ(shadow->ShadowOptions(), spoUseStencil | spoScissor);
  EXPECT_EQ(shadow->ShadowedLight(), nullptr);
  EXPECT_EQ(shadow->ShadowingObject(), nullptr);
}

TEST_F(Planes, DefaultPlaneDrawsADegenerateQuadWithTheTenthTextureRectangle) {
  TPlane_* p = Plane(0, 0);
  std::vector<std::string> kinds;
  const auto blocks = Drawn(*p, &kinds);
  ASSERT_EQ(kinds, (std::vector<std::string>{"Quads"}));
  ASSERT_EQ(blocks[0].size(), 4u);
  // Texture rectangle with tiles: s from XOffset 0 to 1 x 0.1 + 0, t likewise.
  const double expected[4][2] = {{0.1, 0.1}, {0, 0.1}, {0, 0}, {0.1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(blocks[0][i].s, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(blocks[0][i].t, expected[i][1]) << i;
    // The move to P1 is in the GL matrix: the vertices stay at the local origin.
    EXPECT_EQ(blocks[0][i].x, 0.0);
    EXPECT_EQ(blocks[0][i].y, 0.0);
  }
}

TEST_F(Planes, SettersClampAndOnlyDifferentValuesMarkTheStructure) {
  TPlane_* p = Plane();
  p->SetObjectStyle(0);  // drawn through a display list: compiling it clears the structure mark
  p->Render(Rci, {});
  Changes = 0;
  p->SetXScope(2);
  EXPECT_EQ(p->XScope(), 1.0f);
  EXPECT_FALSE(p->StoreXScope());
  EXPECT_EQ(Changes, 1);
  p->Render(Rci, {});
  p->SetXScope(1);  // the stored value
  p->SetXScope(5);  // clamps to the stored value
  p->SetWidth(20);
  EXPECT_EQ(Changes, 1);
  // A tile count of 0 would divide the tiled drawing by zero: it is kept at 1.
  p->SetXTiles(0);
  EXPECT_EQ(p->XTiles(), 1u);
  p->SetYTiles(3);
  EXPECT_EQ(p->YTiles(), 3u);
  EXPECT_EQ(Changes, 2);
}

TEST_F(Planes, TiledPlaneDrawsOneStripPerRowAndMeetsTheQuadsTextureAtTheTop) {
  // 4 x 6 plane, 2 x 3 tiles, scopes 0.5 and 0.25, offsets 0.5 and 0.25:
  // s from 0.5 to 2 x 0.5 + 0.5 = 1.5, t from 0.25 to 3 x 0.25 + 0.25 = 1.
  TPlane_* p = Plane(4, 6);
  p->SetXScope(0.5f);
  p->SetYScope(0.25f);
  p->SetXOffset(0.5f);
  p->SetYOffset(0.25f);
  p->SetXTiles(2);
  p->SetYTiles(3);
  const auto quad = Drawn(*p);
  p->SetStyle(psTileTexture);
  std::vector<std::string> kinds;
  const auto rows = Drawn(*p, &kinds);
  ASSERT_EQ(kinds, (std::vector<std::string>(3, "TriangleStrip")));
  // Row Y spans y from 2Y - 3 to 2Y - 1 and t from 0.25 + 0.25Y to 0.5 + 0.25Y; column X sits at
  // x = 2X - 2 with s = 0.5 + 0.5X; each column gives its upper vertex, then its lower one.
  for (int Y = 0; Y < 3; ++Y) {
    ASSERT_EQ(rows[Y].size(), 6u);
    for (int X = 0; X <= 2; ++X) {
      const TTexturedVertex& up = rows[Y][2 * X];
      const TTexturedVertex& low = rows[Y][2 * X + 1];
      EXPECT_DOUBLE_EQ(up.x, 2.0 * X - 2);
      EXPECT_DOUBLE_EQ(low.x, 2.0 * X - 2);
      EXPECT_DOUBLE_EQ(up.y, 2.0 * Y - 1);
      EXPECT_DOUBLE_EQ(low.y, 2.0 * Y - 3);
      EXPECT_DOUBLE_EQ(up.s, 0.5 + 0.5 * X);
      EXPECT_DOUBLE_EQ(up.t, 0.5 + 0.25 * Y);
      EXPECT_DOUBLE_EQ(low.t, 0.25 + 0.25 * Y);
    }
  }
  // The quad's upper corners (2, 3) and (-2, 3) carry the same coordinates as the top row.
  ASSERT_EQ(quad.size(), 1u);
  EXPECT_DOUBLE_EQ(quad[0][0].s, rows[2][4].s);
  EXPECT_DOUBLE_EQ(quad[0][0].t, rows[2][4].t);
  EXPECT_DOUBLE_EQ(quad[0][1].s, rows[2][0].s);
  EXPECT_DOUBLE_EQ(quad[0][1].t, rows[2][0].t);
}

TEST_F(Planes, UntiledTextureRunsOverTheScopeAlone) {
  TPlane_* p = Plane(2, 2);
  p->SetXOffset(0.5f);
  p->SetXTiles(4);
  p->SetStyle(psSingleQuad);
  // Without tiled texture: s from 0 to XScope 0.1, t from 0 to YScope 0.1, offsets and tiles unused.
  const auto a = p->TextureRect();
  EXPECT_EQ(a, (std::array<float, 4>{0, 0, 0.1f, 0.1f}));
}

TEST_F(Planes, ExtentsAndRectangleTestsUseTheFourCorners) {
  // Corners of a 20 x 10 plane about (100, 50): x 90..110, y 45..55.
  TPlane_* p = Plane();
  p->ResetExtents();
  p->RebuildExtents();
  EXPECT_EQ(p->MinExtent(), (TPoint3D{90, 45, 0}));
  EXPECT_EQ(p->MaxExtent(), (TPoint3D{110, 55, 0}));
  struct Case {
    TPoint a, b;
    bool inside, touch;
  };
  const Case cases[] = {
      {{80, 40}, {120, 60}, true, true},      // around the whole plane: the edges lie in it
      {{120, 60}, {89, 44}, true, true},      // corners in any order
      {{95, 40}, {120, 60}, false, true},     // crosses the bottom and top edges
      {{98, 48}, {102, 52}, false, false},    // inside the plane, meets no edge
      {{200, 200}, {210, 210}, false, false}  // far away
  };
  for (const Case& c : cases) {
    TPoint a = c.a, b = c.b;
    EXPECT_EQ(p->IsInsideRect3D(Context, a, b), c.inside) << c.a.X << " " << c.a.Y;
    EXPECT_EQ(p->IsTouchRect3D(Context, a, b), c.touch) << c.a.X << " " << c.a.Y;
  }
}

TEST_F(Planes, SnapsToCornersAndEdgeMidpointsByMode) {
  TPlane_* p = Plane();
  Context.Fangrectwidth = 10;
  struct Case {
    std::int16_t mode;
    TPoint cursor;
    TPoint3D snapped;
    double squareDistance;
  };
  // Corners (90, 55), (90, 45), (110, 45), (110, 55); midpoints (90, 50), (100, 45), (110, 50), (100, 55).
  const Case cases[] = {
      {static_cast<std::int16_t>(osmEndpoint), {91, 46}, {90, 45, 0}, 2},
      {static_cast<std::int16_t>(osmEndpoint), {109, 52}, {110, 55, 0}, 10},
      {static_cast<std::int16_t>(osmMidpoint), {100, 46}, {100, 45, 0}, 1},
      {static_cast<std::int16_t>(osmMidpoint), {108, 53}, {110, 50, 0}, 13},
      // Both: the corner at 1 beats the midpoint at 4.
      {static_cast<std::int16_t>(osmEndpoint | osmMidpoint), {110, 54}, {110, 55, 0}, 1},
      {static_cast<std::int16_t>(osmEndpoint | osmMidpoint), {109, 50}, {110, 50, 0}, 1},
  };
  for (const Case& c : cases) {
    Doc.Globals().SetOSMode(c.mode);
    TFangResult result;
    p->ClosestVertex(c.cursor, Context, result);
    ASSERT_EQ(result.EntityList.size(), 1u);
    EXPECT_EQ(result.Entity, p);
    EXPECT_EQ(result.closest_vertex, c.snapped) << c.cursor.X << " " << c.cursor.Y;
    EXPECT_EQ(result.SquareDistance, c.squareDistance);
  }
}

TEST_F(Planes, ExcludedPlaneStillOffersPointsAndTheInteriorCountsAsTouched) {
  TPlane_* p = Plane();
  Context.Fangrectwidth = 10;
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint));
  TFangResult result;
  Context.ExcludeEntity = p;
  p->ClosestVertex({91, 46}, Context, result);
  EXPECT_TRUE(result.EntityList.empty());
  EXPECT_EQ(result.Entity, p);
  EXPECT_EQ(result.closest_vertex, (TPoint3D{90, 45, 0}));
  // A cursor in the middle with a small box meets no edge but lies inside the plane.
  Context.ExcludeEntity = nullptr;
  Context.Fangrectwidth = 4;
  TFangResult inner;
  p->ClosestVertex({100, 50}, Context, inner);
  EXPECT_EQ(inner.EntityList.size(), 1u);
  // Far away: nothing.
  TFangResult none;
  p->ClosestVertex({300, 300}, Context, none);
  EXPECT_TRUE(none.EntityList.empty());
  EXPECT_EQ(none.Entity, nullptr);
}

TEST_F(Planes, AssignCopiesWhatTheSourceKindHas) {
  TPlane_* a = Plane(4, 6, {1, 2, 3});
  a->SetXScope(0.5f);
  a->SetYTiles(3);
  a->SetStyle(psTileTexture);
  a->NoZWrite = true;
  auto* s = static_cast<TShadowPlane_*>(List->NewItem(ek::ShadowPlane));
  s->Assign(*a);
  EXPECT_EQ(s->Width(), 4.0f);
  EXPECT_EQ(s->Height(), 6.0f);
  EXPECT_EQ(s->XScope(), 0.5f);
  EXPECT_EQ(s->YTiles(), 3u);
  EXPECT_EQ(s->Style(), psTileTexture);
  EXPECT_TRUE(s->NoZWrite);
  EXPECT_EQ(s->P1(), (TPoint3D{1, 2, 3}));
  // Shadow fields stay as they were when the source is a plain plane.
  EXPECT_EQ(s->ShadowOptions(), spoUseStencil | spoScissor);

  int begun = 0;
  TUniversalCADObject object(1, 0, 0, "casting", nullptr);
  s->SetShadowingObject(&object);
  s->SetShadowOptions(spoTransparent);
  s->SetShadowColor({0.1f, 0.2f, 0.3f, 0.4f});
  s->OnBeginRenderingShadows = [&begun](TShadowPlane_*) { ++begun; };
  auto* copy = static_cast<TShadowPlane_*>(List->NewItem(ek::ShadowPlane));
  copy->Assign(*s);
  EXPECT_EQ(copy->ShadowingObject(), &object);
  EXPECT_EQ(copy->ShadowOptions(), spoTransparent);
  EXPECT_EQ(copy->ShadowColor(), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
  ASSERT_TRUE(copy->OnBeginRenderingShadows);
  copy->OnBeginRenderingShadows(copy);
  EXPECT_EQ(begun, 1);
}

TEST_F(Planes, ShadowReferencesNotifyButTheColourDoesNot) {
  auto* s = static_cast<TShadowPlane_*>(List->NewItem(ek::ShadowPlane));
  int changes = 0;
  s->OnChange = [&changes](TCAD_Entity*) { ++changes; };
  s->SetShadowColor({1, 0, 0, 0.5f});
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(s->ShadowColor()[0], 1.0f);
  TUniversalCADObject object(1, 0, 0, "casting", nullptr);
  s->SetShadowingObject(&object);
  s->SetShadowingObject(&object);
  s->SetShadowOptions(spoIgnoreZ);
  s->SetShadowOptions(spoIgnoreZ);
  EXPECT_EQ(changes, 2);
}

// A shadow plane whose drawing reaches itself again, as when the whole document casts shadows.
class TSelfCastingPlane : public TShadowPlane_ {
 public:
  using TShadowPlane_::TShadowPlane_;
  int Builds = 0;
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aStates) override {
    ++Builds;
    if (Builds > 5) return;  // a broken guard would recurse without end
    DoRender(rci, true, false, aStates);
    TShadowPlane_::BuildList(rci, aStates);
  }
};

TEST_F(Planes, NestedDrawingOfTheShadowPlaneReturnsAtOnce) {
  auto owned = std::make_unique<TSelfCastingPlane>(
      1, 1.0, true, TPoint3D{0, 0, 1}, 0.0, 0.0, TPoint3D{0, 0, 0}, 0, 0, 0, List.get(), ek::ShadowPlane, "");
  TSelfCastingPlane* s = owned.get();
  List->AddEntity(std::move(owned));
  s->Render(Rci, {});
  EXPECT_EQ(s->Builds, 1);
  EXPECT_FALSE(s->Rendering());
  // The guard is cleared: the next drawing runs again.
  s->StructureChanged();
  s->Render(Rci, {});
  EXPECT_EQ(s->Builds, 2);
}

TEST_F(Planes, ShadowPlaneDrawsItselfThenTheCastersFlattenedUnderItsLight) {
  auto* s = static_cast<TShadowPlane_*>(List->NewItem(ek::ShadowPlane));
  s->SetWidth(10);
  s->SetHeight(10);
  int begun = 0, ended = 0;
  s->OnBeginRenderingShadows = [&begun](TShadowPlane_*) { ++begun; };
  s->OnEndRenderingShadows = [&ended](TShadowPlane_*) { ++ended; };
  // Without a light only the plane is drawn.
  Rec.ClearCalls();
  s->Render(Rci, {});
  EXPECT_EQ(CountCalls(Rec.Calls(), "Begin Quads"), 1);
  EXPECT_EQ(begun, 0);
  // A light at (0, 0, 10) over the floor: the shadow matrix of that pair goes on the GL matrix,
  // the colour is the shadow colour, and the hooks run once each around the casters.
  auto* light = static_cast<TLight_*>(List->AddLight(1, 1, 0, {0, 0, 10}, true, 0, 0, 180.0f, 0, 1, 0xFFFFFF,
                                                     0xFFFFFF, 0, TLightStyle::lsOmni, {0, 0, -1}));
  ASSERT_NE(light, nullptr);
  s->SetShadowedLight(light);
  s->SetShadowColor({0.25f, 0.5f, 0.75f, 0.5f});
  Rec.ClearCalls();
  TGLRecordingRenderer expected;
  expected.MultMatrix(
      TShadowPlane_::ShadowMatrix({0, 0, 0}, {0, 0, 1}, TShadowPlane_::LightVector({0, 0, 10}, false)));
  expected.Color({0.25f, 0.5f, 0.75f, 0.5f});
  s->Render(Rci, {});
  const std::vector<std::string>& calls = Rec.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), expected.Calls()[0]), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), expected.Calls()[1]), calls.end());
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Rci.ignoreMaterials);  // restored after the casters
  // Seen from below the floor: neither the plane nor its shadows.
  Doc.Initialize(200, 100);
  Doc.CurrentView()->ClientAreaCamera().Position = {0, 0, -50};
  Rec.ClearCalls();
  s->Render(Rci, {});
  EXPECT_EQ(CountCalls(Rec.Calls(), "Begin"), 0);
  EXPECT_EQ(begun, 1);
}

// The calls of aCalls that start with one of aPrefixes, in order.
std::vector<std::string> Only(const std::vector<std::string>& aCalls,
                              std::initializer_list<const char*> aPrefixes) {
  std::vector<std::string> kept;
  for (const std::string& c : aCalls)
    for (const char* p : aPrefixes)
      if (StartsWith(c, p)) {
        kept.push_back(c);
        break;
      }
  return kept;
}

TEST_F(Planes, NoZWritePlaneSwitchesDepthWritingOffOnlyAroundItsDrawing) {
  TPlane_* p = Plane();
  Drawn(*p);
  EXPECT_TRUE(Only(Rec.Calls(), {"DepthMask"}).empty());
  p->NoZWrite = true;
  Drawn(*p);
  EXPECT_EQ(Only(Rec.Calls(), {"DepthMask", "Begin", "End"}),
            (std::vector<std::string>{"DepthMask 0", "Begin Quads", "End", "DepthMask 1"}));
  // The tiled form too: 1 x 2 tiles are two strips, both without depth writes.
  p->SetStyle(psTileTexture);
  p->SetYTiles(2);
  Drawn(*p);
  EXPECT_EQ(Only(Rec.Calls(), {"DepthMask", "Begin", "End"}),
            (std::vector<std::string>{"DepthMask 0", "Begin TriangleStrip", "End", "Begin TriangleStrip",
                                      "End", "DepthMask 1"}));
}

TEST_F(Planes, ShadowPlaneMasksItselfInTheStencilAndShadowsOnlyInsideTheMaskAndItsScreenBox) {
  auto* s = static_cast<TShadowPlane_*>(List->NewItem(ek::ShadowPlane));
  s->SetWidth(10);
  s->SetHeight(10);
  auto* light = static_cast<TLight_*>(List->AddLight(1, 1, 0, {0, 0, 10}, true, 0, 0, 180.0f, 0, 1, 0xFFFFFF,
                                                     0xFFFFFF, 0, TLightStyle::lsOmni, {0, 0, -1}));
  ASSERT_NE(light, nullptr);
  s->SetShadowedLight(light);
  Doc.Initialize(200, 100);
  Doc.CurrentView()->ClientAreaCamera().Position = {0, 0, 50};
  Rci.ViewWidth = 200;
  Rci.ViewHeight = 100;
  // The plane's own drawing saves and restores line state and switches blending by its material:
  // only the shadow plane's enable-state save and the shadow blending are watched.
  const std::initializer_list<const char*> watched = {"PushAttrib Enable",
                                                      "Scissor",
                                                      "ClearStencil",
                                                      "StencilTest",
                                                      "StencilFunc",
                                                      "StencilOp",
                                                      "ColorMask",
                                                      "DepthMask",
                                                      "Begin Quads",
                                                      "PolygonOffset",
                                                      "Enable PolygonOffsetFill",
                                                      "Enable Blend"};
  const auto restoredAtTheEnd = [this] {
    const std::vector<std::string> saves = Only(Rec.Calls(), {"PushAttrib", "PopAttrib"});
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back(), "PopAttrib");
    EXPECT_EQ(CountCalls(saves, "PushAttrib"), CountCalls(saves, "PopAttrib"));
  };

  // The defaults, stencil and scissor: the box goes up first, then the plane writes 1 wherever
  // it covers, then the shadows are drawn where the stencil holds 1 and clear it to 0 as they
  // go, lifted towards the eye by the polygon offset; at the end the frame's offset of faces (1, 1)
  // comes back.
  const std::array<int, 4> box = TPlane_::ScissorBox(s->ScreenRect(), 200, 100);
  TGLRecordingRenderer scissor;
  scissor.Scissor(box[0], box[1], box[2], box[3]);
  Rec.ClearCalls();
  s->Render(Rci, {});
  EXPECT_EQ(
      Only(Rec.Calls(), watched),
      (std::vector<std::string>{"PushAttrib Enable", scissor.Calls()[0], "ScissorTest 1", "ClearStencil",
                                "StencilTest 1", "StencilFunc Always 1 1", "StencilOp Replace", "Begin Quads",
                                "PolygonOffset -1 -1", "Enable PolygonOffsetFill", "Enable Blend",
                                "StencilFunc Equal 1 1", "StencilOps Keep Keep Zero", "PolygonOffset 1 1"}));
  restoredAtTheEnd();

  // Transparent, stencil only: the plane still writes its mask, but neither colour nor depth.
  s->SetShadowOptions(spoTransparent | spoUseStencil);
  Rec.ClearCalls();
  s->Render(Rci, {});
  EXPECT_EQ(Only(Rec.Calls(), watched),
            (std::vector<std::string>{
                "PushAttrib Enable", "ClearStencil", "StencilTest 1", "StencilFunc Always 1 1",
                "StencilOp Replace", "ColorMask 0 0 0 0", "DepthMask 0", "Begin Quads", "ColorMask 1 1 1 1",
                "DepthMask 1", "PolygonOffset -1 -1", "Enable PolygonOffsetFill", "Enable Blend",
                "StencilFunc Equal 1 1", "StencilOps Keep Keep Zero", "PolygonOffset 1 1"}));
  restoredAtTheEnd();

  // Neither stencil nor scissor: the plane and opaque shadows, no masking at all.
  s->SetShadowOptions(0);
  Rec.ClearCalls();
  s->Render(Rci, {});
  EXPECT_EQ(Only(Rec.Calls(), watched),
            (std::vector<std::string>{"PushAttrib Enable", "Begin Quads", "PolygonOffset -1 -1",
                                      "Enable PolygonOffsetFill", "PolygonOffset 1 1"}));
  EXPECT_EQ(Only(Rec.Calls(), {"Enable Blend", "Disable Blend"}).back(), "Disable Blend");
  restoredAtTheEnd();

  // A camera at the origin has not been placed: no scissor box even when asked for. The plane is
  // moved below it so that the camera still sees its front.
  s->SetShadowOptions(spoScissor);
  s->SetP1({0, 0, -5});
  Doc.CurrentView()->ClientAreaCamera().Position = {0, 0, 0};
  Rec.ClearCalls();
  s->Render(Rci, {});
  EXPECT_EQ(Only(Rec.Calls(), {"Scissor", "Begin Quads"}), (std::vector<std::string>{"Begin Quads"}));
}

TEST_F(Planes, ScissorBoxIsTheWidenedScreenRectangleClippedToTheViewport) {
  struct Case {
    TPlaneScreenRect rect;
    std::array<int, 4> box;
  };
  // Viewport 200 x 100. (10, 20)-(50, 60) widens to (9, 19)-(51, 61): left 9, bottom 100 - 61 = 39,
  // 42 x 42. (-5, 90)-(20, 120) widens to (-6, 89)-(21, 121) and clips to (0, 89)-(21, 100): 21 x 11
  // at the bottom edge. A rectangle beyond the viewport gives the empty box.
  const Case cases[] = {{{10, 20, 50, 60}, {9, 39, 42, 42}},
                        {{-5, 90, 20, 120}, {0, 0, 21, 11}},
                        {{300, 300, 350, 350}, {0, 0, 0, 0}},
                        {{-50, -40, -10, -2}, {0, 0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(TPlane_::ScissorBox(c.rect, 200, 100), c.box) << c.rect.Left;
  // Without a view the plane has no screen rectangle.
  EXPECT_EQ(Plane()->ScreenRect(), TPlaneScreenRect{});
}

TEST_F(Planes, CameraBehindOrInThePlaneDoesNotSeeIt) {
  auto* shadow = static_cast<TShadowPlane_*>(List->NewItem(ek::ShadowPlane));
  shadow->SetP1({0, 0, 5});
  // (camera - P1) . extrusion: (0, 0, 10) . z = 10 > 0; (0, 0, -1) . z < 0; (7, 3, 0) . z = 0.
  EXPECT_TRUE(shadow->IsSeenFrom({0, 0, 15}));
  EXPECT_FALSE(shadow->IsSeenFrom({0, 0, 4}));
  EXPECT_FALSE(shadow->IsSeenFrom({7, 8, 5}));
}

TEST_F(Planes, ShadowMatrixFlattensPointsOntoThePlaneAlongTheLightRay) {
  // Floor z = 0, point light at (0, 0, 10): the ray from the light through (1, 2, 5) is
  // (t, 2t, 10 - 5t), which meets z = 0 at t = 2, so the shadow is (2, 4, 0).
  const Matrix s =
      TShadowPlane_::ShadowMatrix({0, 0, 0}, {0, 0, 1}, TShadowPlane_::LightVector({0, 0, 10}, false));
  const TPoint3D shadow = foundation::TransformPointUnscaled({1, 2, 5}, s);
  EXPECT_NEAR(shadow.x, 2, 1e-12);
  EXPECT_NEAR(shadow.y, 4, 1e-12);
  EXPECT_NEAR(shadow.z, 0, 1e-12);
  // Wall x = 3 (normal (1, 0, 0)), light at (0, 0, 0): the ray through (1, 1, 2) meets x = 3 at
  // three times the point, (3, 3, 6).
  const Matrix w =
      TShadowPlane_::ShadowMatrix({3, 0, 0}, {1, 0, 0}, TShadowPlane_::LightVector({0, 0, 0}, false));
  const TPoint3D onWall = foundation::TransformPointUnscaled({1, 1, 2}, w);
  EXPECT_NEAR(onWall.x, 3, 1e-12);
  EXPECT_NEAR(onWall.y, 3, 1e-12);
  EXPECT_NEAR(onWall.z, 6, 1e-12);
  // A parallel light from direction (1, 0, 1) casts (1, 2, 5) to (1, 2, 5) - 5 (1, 0, 1) = (-4, 2, 0);
  // a point light at (1, 0, 1) would cast it to (1, -0.5, 0) instead.
  const Matrix p =
      TShadowPlane_::ShadowMatrix({0, 0, 0}, {0, 0, 1}, TShadowPlane_::LightVector({1, 0, 1}, true));
  const TPoint3D parallel = foundation::TransformPointUnscaled({1, 2, 5}, p);
  EXPECT_NEAR(parallel.x, -4, 1e-6);
  EXPECT_NEAR(parallel.y, 2, 1e-6);
  EXPECT_NEAR(parallel.z, 0, 1e-6);
}

}  // namespace
