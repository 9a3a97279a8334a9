// The texture pictures of materials, without a display: the picture's checks, the procedural
// textures of the anchor picture, and what a textured entity asks of the renderer.
#include "cad/cad_textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/scene_recorder.h"
#include "foundation/dovetta_error.h"

using namespace cad;

namespace {

TEST(TextureImage, RefusesAPictureThatDoesNotFitItsSize) {
  EXPECT_THROW(TGLTextureImage(3, 2, std::vector<std::uint8_t>(24, 0)), foundation::EDovettaError);
  EXPECT_THROW(TGLTextureImage(2, 2, std::vector<std::uint8_t>(15, 0)), foundation::EDovettaError);
  EXPECT_THROW(TGLTextureImage(2, 2, std::vector<std::uint8_t>(16, 0), 0.0), foundation::EDovettaError);
  EXPECT_NE(TGLTextureImage(2, 2, std::vector<std::uint8_t>(16, 0)).Id(),
            TGLTextureImage(2, 2, std::vector<std::uint8_t>(16, 0)).Id());
}

TEST(ProceduralTextures, AreMadeTheSameEveryTimeAndTile) {
  const auto concrete = MakeConcreteTexture(50);
  EXPECT_EQ(concrete->Rgba(), MakeConcreteTexture(50)->Rgba());
  EXPECT_EQ(concrete->Width(), 64);
  EXPECT_DOUBLE_EQ(concrete->RepeatLength(), 50);
  // Concrete is grey with grains: more than a handful of distinct levels, all opaque.
  std::set<std::uint8_t> levels;
  for (std::size_t i = 0; i < concrete->Rgba().size(); i += 4) {
    levels.insert(concrete->Rgba()[i]);
    EXPECT_EQ(concrete->Rgba()[i + 3], 255);
  }
  EXPECT_GT(levels.size(), 10u);
  // The broken-edge hatch: lines (x + y) mod 16 < 3 are dark, so (0, 0) and (15, 1) are dark, (8, 0)
  // light; the pattern repeats across the 32-pixel side.
  const auto hatch = MakeBrokenEdgeTexture(20);
  const auto grey = [&](int x, int y) { return hatch->Rgba()[4 * (static_cast<std::size_t>(y) * 32 + x)]; };
  EXPECT_LT(grey(0, 0), 100);
  EXPECT_LT(grey(15, 1), 100);
  EXPECT_GT(grey(8, 0), 150);
  EXPECT_EQ(grey(31, 1), grey(15, 1));
  EXPECT_EQ(MakeSteelTexture(10)->Height(), 64);
}

TEST(TexturedEntity, BindsItsPictureForItsSurfacesAndUnbindsAfter) {
  TCAD_Document doc;
  doc.New(true);
  doc.Globals().SetFillmode(1);
  TCAD_EntityList list(&doc);
  TGLLibMaterial concrete;
  concrete.Name = "concrete";
  concrete.TextureEnabled = true;
  concrete.Texture = MakeConcreteTexture(250);
  doc.MaterialLibrary().Materials.push_back(concrete);
  TCAD_Entity* face = list.Add3DFace(1, 1, {0, 0, 1}, 0, {0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}, 0);
  face->SetPrivateBrush("concrete");
  TGLRecordingRenderer gl;
  TRenderContextInfo rci{&gl, 400, 300};
  face->Render(rci, {});
  const auto& calls = gl.Calls();
  const auto at = [&](const std::string& aCall) {
    return std::find(calls.begin(), calls.end(), aCall) - calls.begin();
  };
  // Bound with its size and repeat length, then the texture switched on, the face's coordinates
  // generated from its plane, and the picture unbound once the face is drawn.
  ASSERT_LT(at("BindTexture 64x64 250"), static_cast<long>(calls.size()));
  EXPECT_LT(at("BindTexture 64x64 250"), at("Enable Texture2D"));
  EXPECT_LT(at("Enable Texture2D"), at("Enable TextureGenS"));
  EXPECT_LT(at("Enable TextureGenS"), at("BindTexture none"));
  EXPECT_LT(at("Disable Texture2D"), static_cast<long>(calls.size()));

  // Not filled (the document draws outlines only): no picture is bound.
  doc.Globals().SetFillmode(0);
  TGLRecordingRenderer outline;
  TRenderContextInfo outlineRci{&outline, 400, 300};
  face->Render(outlineRci, {});
  EXPECT_EQ(std::count(outline.Calls().begin(), outline.Calls().end(), "BindTexture 64x64 250"), 0);
}

}  // namespace
