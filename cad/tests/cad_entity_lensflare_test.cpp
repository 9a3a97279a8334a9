// The lens flare: defaults, the random sequence and its seed, the sine and cosine tables, the
// size by viewport, occlusion and time, and what a frame draws (nothing when picking, the same
// calls every frame, glow rim points, secondaries on the line through the screen centre), and the
// depth test that hides a flare behind what was drawn before it.
#include "cad/cad_entity_lensflare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/scene_frame.h"
#include "cad/scene_recorder.h"
#include "cad/tests/cad_entity_shape_calls.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint3D;

namespace {

struct LensFlares : ::testing::Test {
  TGLRecordingRenderer Rec;
  TCAD_Document Doc;
  std::unique_ptr<TCAD_EntityList> List;
  TRenderContextInfo Rci;
  double Now = 0;

  void SetUp() override {
    Doc.New(true);
    List = std::make_unique<TCAD_EntityList>(&Doc);
    Rci.Renderer = &Rec;
  }
  TLensFlare_* Flare() {
    auto* f = dynamic_cast<TLensFlare_*>(List->AddLensflare(0, {1, 2, 3}));
    f->Clock = [this] { return Now; };
    return f;
  }
  // One frame at pixel (300, 200) of a 400 x 300 viewport: 100, 50 from the centre.
  std::vector<std::string> Frame(TLensFlare_& aFlare, bool aInViewport = true) {
    Rec.ClearCalls();
    aFlare.DrawFlare(Rec, 300, 200, 400, 300, aInViewport);
    return Rec.Calls();
  }
  // A 400 x 300 view of the document whose camera stands 1000 units above the origin looking down, with
  // the render context sized to it.
  TCAD_View* ViewFromAbove() {
    Doc.Initialize(400, 300);
    TCAD_View* view = Doc.CurrentView();
    if (view == nullptr) return nullptr;
    view->PrepareFrame();
    Rci.ViewWidth = view->ViewerWidth();
    Rci.ViewHeight = view->ViewerHeight();
    TSceneCamera& camera = view->ClientAreaCamera();
    camera.Position = {0, 0, 1000};
    camera.Direction = {0, 0, -1};
    return view;
  }
};

TEST_F(LensFlares, BuilderMakesAVisibleFlareWithTheDefaults) {
  TLensFlare_* f = Flare();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->EntityKind(), ek::LensFlare);
  EXPECT_TRUE(f->Visibility());
  EXPECT_EQ(f->P1(), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(f->Size(), 50);
  EXPECT_EQ(f->Seed(), 1465);
  EXPECT_EQ(f->Resolution(), 64);
  EXPECT_EQ(f->NumStreaks(), 4);
  EXPECT_EQ(f->NumSecs(), 8);
  EXPECT_EQ(f->Elements(), cAllFlareElements);
  EXPECT_TRUE(f->AutoZTest());
  EXPECT_TRUE(f->FlareIsNotOccluded);
  EXPECT_FALSE(f->Dynamic);
  EXPECT_FALSE(f->StoreSqueeze());
  EXPECT_FALSE(f->StoreStreakWidth());
  EXPECT_EQ(f->FlareInstantaneousSize(), 0.0f);
  EXPECT_NE(f->ObjectStyle() & osDirectDraw, 0);
  EXPECT_NE(f->ObjectStyle() & osNoVisibilityCulling, 0);
  EXPECT_EQ(f->GlowGradient(), (TGLFlareGradient{{1, 1, 0.8f, 0.3f}, {1, 0.2f, 0, 0}}));
  EXPECT_EQ(f->SecondariesGradient(), (TGLFlareGradient{{0, 0.2f, 1, 0}, {0, 0.8f, 0.2f, 0.15f}}));
}

TEST(LensFlareRandom, FollowsTheLinearCongruentialSequence) {
  // 1465 x 134775813 + 1 = 197 446 566 046; minus 45 x 2^32 (193 273 528 320) leaves 4 173 037 726.
  std::uint32_t seed = 1465;
  EXPECT_DOUBLE_EQ(FlareRandom(seed), 4173037726.0 / 4294967296.0);
  EXPECT_EQ(seed, 4173037726u);
  // From 0 the next seed is 1.
  std::uint32_t zero = 0;
  EXPECT_DOUBLE_EQ(FlareRandom(zero), 1.0 / 4294967296.0);
}

TEST_F(LensFlares, TablesRunAFullTurnAndFollowTheResolution) {
  TLensFlare_* f = Flare();
  int changes = 0;
  f->OnChange = [&changes](TCAD_Entity*) { ++changes; };
  f->SetResolution(16);
  EXPECT_EQ(f->SinRes().size(), 16u);
  EXPECT_EQ(f->Sin20Res().size(), 320u);
  EXPECT_EQ(f->Cos20Res().size(), 320u);
  f->SetObjectStyle(0);
  f->Render(Rci, {});  // compiling the list clears the structure mark
  const int before = changes;
  f->SetResolution(16);
  EXPECT_EQ(changes, before);
  // 5 entries in 4 steps of 90 degrees.
  f->SetResolution(5);
  const float cosines[] = {1, 0, -1, 0, 1}, sines[] = {0, 1, 0, -1, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(f->CosRes()[i], cosines[i], 1e-6) << i;
    EXPECT_NEAR(f->SinRes()[i], sines[i], 1e-6) << i;
  }
  // One entry would divide the turn by zero steps: two is the least.
  f->SetResolution(1);
  EXPECT_EQ(f->Resolution(), 2);
  EXPECT_FLOAT_EQ(f->CosRes()[1], 1.0f);
}

TEST_F(LensFlares, SizeFollowsViewportAndOcclusion) {
  TLensFlare_* f = Flare();
  Frame(*f);
  EXPECT_EQ(f->FlareInstantaneousSize(), 50.0f);
  Frame(*f, false);
  EXPECT_EQ(f->FlareInstantaneousSize(), 0.0f);
  f->FlareIsNotOccluded = false;
  Frame(*f);
  EXPECT_EQ(f->FlareInstantaneousSize(), 0.0f);
}

TEST_F(LensFlares, DynamicFlareGrowsAndShrinksWithItsTimeStep) {
  TLensFlare_* f = Flare();
  f->Dynamic = true;
  // Step per frame = delta x 10 x Size = 0.05 s x 10 x 50 = 25 pixels.
  struct Step {
    double time;
    bool inViewport;
    float size;
  };
  const Step steps[] = {{0.0, true, 0},    {0.05, true, 25}, {0.1, true, 50}, {0.2, true, 50},
                        {0.25, false, 25}, {0.35, false, 0}, {0.40, false, 0}};
  for (const Step& s : steps) {
    Now = s.time;
    Frame(*f, s.inViewport);
    EXPECT_NEAR(f->FlareInstantaneousSize(), s.size, 1e-3) << s.time;
  }
  EXPECT_NEAR(f->DeltaTime(), 0.05, 1e-6);
}

TEST_F(LensFlares, DrawsNothingWhenPickingAndTheSameEveryFrame) {
  TLensFlare_* f = Flare();
  Rci.Picking = true;
  Rec.ClearCalls();
  f->BuildList(Rci, {});
  EXPECT_TRUE(Rec.Calls().empty());
  const std::vector<std::string> first = Frame(*f);
  EXPECT_EQ(Frame(*f), first);
  // Glow fan, streak lines, ray lines, ring quads, then 8 secondary fans.
  EXPECT_EQ(CountCalls(first, "Begin TriangleFan"), 1 + 8);
  EXPECT_EQ(CountCalls(first, "Begin Lines"), 2);
  EXPECT_EQ(CountCalls(first, "Begin Quads"), 1);
}

TEST_F(LensFlares, GlowRimIsSqueezedVertically) {
  TLensFlare_* f = Flare();
  f->SetElements(feGlow);
  f->SetResolution(5);
  f->SetSqueeze(0.5f);
  const std::vector<TPrimitive> drawn = Primitives(Frame(*f));
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].Vertices.size(), 6u);
  // Centre, then 50 x (cos, 0.5 sin) at 0, 90, 180, 270, 360 degrees.
  const double expected[6][2] = {{0, 0}, {50, 0}, {0, 25}, {-50, 0}, {0, -25}, {50, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(drawn[0].Vertices[i].x, expected[i][0], 1e-4) << i;
    EXPECT_NEAR(drawn[0].Vertices[i].y, expected[i][1], 1e-4) << i;
  }
}

TEST_F(LensFlares, SecondariesLieOnTheLineThroughTheScreenCentre) {
  TLensFlare_* f = Flare();
  f->SetElements(feSecondaries);
  const std::vector<TPrimitive> drawn = Primitives(Frame(*f));
  ASSERT_EQ(drawn.size(), 8u);
  // The flare sits at (100, 50) from the centre: every centre is k x (100, 50) with -1 <= k < 0.8.
  for (const TPrimitive& p : drawn) {
    EXPECT_EQ(p.Kind, "TriangleFan");
    const TPoint3D c = p.Vertices.front();
    EXPECT_NEAR(c.y, c.x / 2, 1e-9);
    EXPECT_GE(c.x, -100);
    EXPECT_LT(c.x, 80);
  }
}

}  // namespace

namespace {

TEST_F(LensFlares, FrameOfTheViewSizesByWhereTheCameraLooks) {
  TCAD_View* view = ViewFromAbove();
  ASSERT_NE(view, nullptr);
  TSceneCamera& camera = view->ClientAreaCamera();
  TLensFlare_* f = Flare();
  const foundation::Matrix ocs = view->GetCurrentOCS();
  const foundation::TPoint pixel = view->CAD_to_Screen(f->P1(), &ocs);
  const bool onScreen = pixel.X >= 0 && pixel.X < Rci.ViewWidth && pixel.Y > 0 && pixel.Y <= Rci.ViewHeight;
  ASSERT_TRUE(onScreen) << pixel.X << " " << pixel.Y;
  f->BuildList(Rci, {});
  EXPECT_EQ(f->FlareInstantaneousSize(), 50.0f);
  // Behind the camera: (0, 0, -1) . ((1, 2, 3) - (0, 0, -10)) = -13, not shown.
  camera.Position = {0, 0, -10};
  f->BuildList(Rci, {});
  EXPECT_EQ(f->FlareInstantaneousSize(), 0.0f);
}

TEST(LensFlareDepth, OnlyASurfaceMoreThanOneUnitNearerHidesTheFlare) {
  // Flare at the origin, eye 10 units above it looking down; the depth buffer at the flare's pixel
  // holds the window depth of a surface at height h over the flare, which is h units nearer to the
  // eye. Hidden exactly when h > 1, in either camera style.
  struct Case {
    double height;
    bool shown;
  };
  const Case cases[] = {{-3.0, true}, {0.0, true},  {0.5, true}, {0.9, true},
                        {1.1, false}, {2.0, false}, {9.0, false}};
  for (TGLCameraStyle style : {TGLCameraStyle::csOrthogonal, TGLCameraStyle::csPerspective}) {
    TSceneCamera camera;
    camera.Position = {0, 0, 10};
    camera.Direction = {0, 0, -1};
    camera.CameraStyle = style;
    const TSceneProjection projection(camera, TSceneViewport{400, 300});
    for (const Case& c : cases) {
      const std::optional<TPoint3D> surface = projection.WorldToScreen({0, 0, c.height});
      ASSERT_TRUE(surface.has_value()) << c.height;
      EXPECT_EQ(TLensFlare_::DepthShowsPoint(projection, camera.Position, {0, 0, 0},
                                             static_cast<float>(surface->z)),
                c.shown)
          << c.height << " style " << static_cast<int>(style);
    }
    // A cleared buffer (the far plane) shows it; an eye within one unit sees it whatever is there.
    EXPECT_TRUE(TLensFlare_::DepthShowsPoint(projection, camera.Position, {0, 0, 0}, 1.0f));
    EXPECT_TRUE(TLensFlare_::DepthShowsPoint(projection, camera.Position, {0, 0, 9.5}, 0.0f));
  }
}

TEST_F(LensFlares, DepthUnderItsPixelDecidesTheNextFrame) {
  TCAD_View* view = ViewFromAbove();
  ASSERT_NE(view, nullptr);
  TLensFlare_* f = Flare();
  const foundation::Matrix ocs = view->GetCurrentOCS();
  const foundation::TPoint pixel = view->CAD_to_Screen(f->P1(), &ocs);
  // The depth is read at the flare's pixel counted from the lower edge.
  const std::string read =
      "ReadDepth " + std::to_string(pixel.X) + " " + std::to_string(Rci.ViewHeight - pixel.Y);

  // Something at the near plane (depth 0) covers the pixel: this frame still uses the last state.
  Rec.SetDepth(0.0f);
  Rec.ClearCalls();
  f->BuildList(Rci, {});
  EXPECT_EQ(f->FlareInstantaneousSize(), 50.0f);
  EXPECT_FALSE(f->FlareIsNotOccluded);
  EXPECT_EQ(CountCalls(Rec.Calls(), read), 1);
  // The flare itself writes no depth.
  EXPECT_EQ(CallsStartingWith(Rec.Calls(), "DepthMask"),
            (std::vector<std::string>{"DepthMask 0", "DepthMask 1"}));
  f->BuildList(Rci, {});
  EXPECT_EQ(f->FlareInstantaneousSize(), 0.0f);

  // Cleared (depth 1): shown again from the frame after.
  Rec.SetDepth(1.0f);
  f->BuildList(Rci, {});
  EXPECT_EQ(f->FlareInstantaneousSize(), 0.0f);
  EXPECT_TRUE(f->FlareIsNotOccluded);
  f->BuildList(Rci, {});
  EXPECT_EQ(f->FlareInstantaneousSize(), 50.0f);

  // Without the test nothing is read and the state stays; a back end without depth hides nothing.
  Rec.SetDepth(0.0f);
  f->SetAutoZTest(false);
  Rec.ClearCalls();
  f->BuildList(Rci, {});
  EXPECT_EQ(CountCalls(Rec.Calls(), "ReadDepth"), 0);
  EXPECT_TRUE(f->FlareIsNotOccluded);
  f->SetAutoZTest(true);
  f->BuildList(Rci, {});
  EXPECT_FALSE(f->FlareIsNotOccluded);
  Rec.SetDepth(std::nullopt);
  f->BuildList(Rci, {});
  EXPECT_TRUE(f->FlareIsNotOccluded);
}

// A dynamic flare on a driver with occlusion queries counts the pixels of a small square at its
// pixel, at the far plane, and takes the count of the previous frame: none counted hides it. No
// depth is read then; without query support the depth under its pixel decides as before.
TEST_F(LensFlares, DynamicFlareTakesTheOcclusionQueryOfThePreviousFrame) {
  TCAD_View* view = ViewFromAbove();
  ASSERT_NE(view, nullptr);
  TLensFlare_* f = Flare();
  f->Dynamic = true;
  Rec.SetQueries(true);
  Rec.SetDepth(0.0f);  // a depth read would hide the flare
  Rec.SetQueryPixelCount(0);
  Rec.ClearCalls();
  f->BuildList(Rci, {});
  // The first frame has nothing counted yet: shown, and the query is started.
  EXPECT_TRUE(f->FlareIsNotOccluded);
  EXPECT_EQ(CountCalls(Rec.Calls(), "ReadDepth"), 0);
  EXPECT_EQ(CountCalls(Rec.Calls(), "GenQuery 1"), 1);
  const std::vector<std::string>& calls = Rec.Calls();
  const auto begin = std::find(calls.begin(), calls.end(), "BeginQuery 1");
  ASSERT_NE(begin, calls.end());
  // Colour and depth writes off, a square 2 pixels about the flare at depth 1, tested less-or-equal.
  EXPECT_EQ(CountCalls(calls, "ColorMask 0 0 0 0"), 1);
  const std::vector<std::string> square(begin + 1, begin + 8);
  EXPECT_EQ(square[0], "DepthFunc LEqual");
  EXPECT_EQ(square[1], "Begin Quads");
  EXPECT_EQ(square[6], "End");
  EXPECT_EQ(begin[8], "DepthFunc Less");
  EXPECT_EQ(begin[9], "EndQuery");

  // The next frame reads the count of the first: nothing passed, so hidden; a new query runs.
  Rec.ClearCalls();
  f->BuildList(Rci, {});
  EXPECT_FALSE(f->FlareIsNotOccluded);
  EXPECT_EQ(CountCalls(Rec.Calls(), "QueryPixelCount 1"), 1);
  EXPECT_EQ(CountCalls(Rec.Calls(), "BeginQuery 1"), 1);
  EXPECT_EQ(CountCalls(Rec.Calls(), "GenQuery 1"), 0);
  Rec.SetQueryPixelCount(8);
  f->BuildList(Rci, {});
  EXPECT_TRUE(f->FlareIsNotOccluded);

  // A renderer of another context gets a query of its own.
  TGLRecordingRenderer other;
  other.SetQueries(true);
  TRenderContextInfo elsewhere = Rci;
  elsewhere.Renderer = &other;
  f->BuildList(elsewhere, {});
  EXPECT_EQ(CountCalls(other.Calls(), "GenQuery 1"), 1);
  EXPECT_EQ(CountCalls(other.Calls(), "QueryPixelCount 1"), 0);

  // Without queries the depth is read again.
  Rec.SetQueries(false);
  Rec.ClearCalls();
  f->BuildList(Rci, {});
  EXPECT_EQ(CountCalls(Rec.Calls(), "BeginQuery 1"), 0);
  EXPECT_FALSE(f->FlareIsNotOccluded);
  EXPECT_EQ(CallsStartingWith(Rec.Calls(), "ReadDepth").size(), 1u);
  // The flare still holds its query of the other renderer, which must outlive it as a context does.
  List.reset();
}

// The query lives from frame to frame and goes with the flare; a query of one context is freed in
// that context when another takes over.
TEST_F(LensFlares, FreesItsOcclusionQueryWhenAnotherContextTakesOverAndWhenItGoes) {
  TCAD_View* view = ViewFromAbove();
  ASSERT_NE(view, nullptr);
  TLensFlare_* f = Flare();
  f->Dynamic = true;
  Rec.SetQueries(true);
  f->BuildList(Rci, {});
  f->BuildList(Rci, {});
  EXPECT_EQ(Rec.LiveQueries(), 1);
  TGLRecordingRenderer other;
  other.SetQueries(true);
  TRenderContextInfo elsewhere = Rci;
  elsewhere.Renderer = &other;
  f->BuildList(elsewhere, {});
  EXPECT_EQ(CountCalls(Rec.Calls(), "DeleteQuery 1"), 1);
  EXPECT_EQ(Rec.LiveQueries(), 0);
  EXPECT_EQ(other.LiveQueries(), 1);
  List.reset();
  EXPECT_EQ(CountCalls(other.Calls(), "DeleteQuery 1"), 1);
  EXPECT_EQ(other.LiveQueries(), 0);
}

// An OpenGL error left pending by preparing the rays is not swallowed: it raises the scene graph's
// OpenGL error, and no texture made under it is kept.
TEST_F(LensFlares, PreRenderRaisesAnOpenGLErrorItLeavesPending) {
  TCAD_View* view = ViewFromAbove();
  ASSERT_NE(view, nullptr);
  TLensFlare_* f = Flare();
  Rec.SetPixels(std::array<std::uint8_t, 4>{200, 100, 50, 255});
  Rec.SetError(0x0502);  // GL_INVALID_OPERATION
  EXPECT_THROW(f->PreRender(Rci), EOpenGLError);
  EXPECT_EQ(f->RaysTexture(), nullptr);
  // The flag was taken: the next preparation succeeds.
  f->PreRender(Rci);
  EXPECT_NE(f->RaysTexture(), nullptr);
}

// Given a render point, the flare draws its rays once into the frame buffer at the start of a
// frame and takes them as a texture; from then on the rays are one textured square of the flare's
// size. A texture that cannot be read back leaves the rays as lines.
TEST_F(LensFlares, PreparesItsRaysTextureAtItsRenderPoint) {
  TCAD_View* view = ViewFromAbove();
  ASSERT_NE(view, nullptr);
  TLensFlare_* f = Flare();
  f->SetElements(feRays);
  TGLRenderPoint& point = view->RootGLObject().PreRenderPoint;
  f->SetPreRenderPoint(&point);
  EXPECT_EQ(point.Count(), 1);
  point.Render(Rci);  // the recorder has no pixels to give: no texture
  EXPECT_EQ(f->RaysTexture(), nullptr);
  // Size 50: 64 is the smallest power of two not below it, below 75, so doubled: 128, read from (2, 2).
  EXPECT_EQ(CountCalls(Rec.Calls(), "ReadPixels 2 2 128 128"), 1);

  Rec.SetPixels(std::array<std::uint8_t, 4>{200, 100, 50, 255});
  Rec.ClearCalls();
  RenderFrame(*view, Rci);
  ASSERT_NE(f->RaysTexture(), nullptr);
  EXPECT_EQ(f->RaysTexture()->Width(), 128);
  EXPECT_EQ(f->RaysTexture()->Rgba()[0], 200);
  // Prepared before the frame is cleared: what it drew does not stay in the picture.
  const std::vector<std::string>& calls = Rec.Calls();
  const auto read = std::find(calls.begin(), calls.end(), "ReadPixels 2 2 128 128");
  const auto clear =
      std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("Clear"); });
  ASSERT_NE(read, calls.end());
  EXPECT_LT(read, clear);
  // Once made, it is not made again.
  Rec.ClearCalls();
  point.Render(Rci);
  EXPECT_EQ(CountCalls(Rec.Calls(), "ReadPixels 2 2 128 128"), 0);

  const std::vector<std::string> frame = Frame(*f);
  EXPECT_EQ(CountCalls(frame, "Enable Texture2D"), 1);
  EXPECT_EQ(CountCalls(frame, "Begin Lines"), 0);
  EXPECT_EQ(CountCalls(frame, "Vertex -50 -50 0"), 1);
  EXPECT_EQ(CountCalls(frame, "Vertex 50 50 0"), 1);

  // The point goes: the flare forgets it.
  {
    TGLRenderPoint gone;
    f->SetPreRenderPoint(&gone);
    EXPECT_EQ(point.Count(), 0);
  }
  EXPECT_EQ(f->PreRenderPoint(), nullptr);
}

}  // namespace
