// The entity base: the object coordinate system of the arbitrary-axis rule, the setter convention,
// the shared colour it holds (and returns whatever is torn down first), the colour it resolves by
// highlight style, the render protocol's call stream, extents and the snap comparison. The point
// entity stands in for "an entity" where the base itself is abstract.
#include "cad/cad_entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_point.h"
#include "cad/cad_layers.h"
#include "cad/cad_linetypes.h"
#include "cad/scene_recorder.h"

using namespace cad;
using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// A point entity of a kind of its own, so the point kind's fixed world axis does not apply.
constexpr std::uint8_t cPlainKind = 100;

std::unique_ptr<TPoint_> MakePoint(TCAD_EntityList* aList, std::int16_t aColIndex,
                                   std::uint8_t aKind = cPlainKind, TPoint3D aExtrusion = {0, 0, 1}) {
  return std::make_unique<TPoint_>(1, 1.0, true, aExtrusion, 0.0, 0.0, TPoint3D{}, aColIndex, 0, 0, aList,
                                   aKind, "");
}

struct EntityBase : ::testing::Test {
  TCAD_Document Doc;
  std::unique_ptr<TCAD_EntityList> List;
  TGLRecordingRenderer Rec;
  TRenderContextInfo Rci;

  void SetUp() override {
    Doc.New(true);
    List = std::make_unique<TCAD_EntityList>(&Doc);
    Rci.Renderer = &Rec;
  }
  TPoint_* Add(std::unique_ptr<TPoint_> aEntity) {
    TPoint_* e = aEntity.get();
    List->AddEntity(std::move(aEntity));
    return e;
  }
  int RefCount(int aIndex) { return Doc.ColorLibrary().Items(aIndex)->RefCount(); }
};

// The three rows of the rotation part of a row-vector matrix (its x, y and z axes in world terms).
void ExpectAxes(const Matrix& m, const TPoint3D& ax, const TPoint3D& ay, const TPoint3D& az,
                const char* aWhat) {
  const TPoint3D rows[3] = {
      {m.val[0], m.val[1], m.val[2]}, {m.val[4], m.val[5], m.val[6]}, {m.val[8], m.val[9], m.val[10]}};
  const TPoint3D want[3] = {ax, ay, az};
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(rows[r].x, want[r].x, 1e-9) << aWhat << " row " << r;
    EXPECT_NEAR(rows[r].y, want[r].y, 1e-9) << aWhat << " row " << r;
    EXPECT_NEAR(rows[r].z, want[r].z, 1e-9) << aWhat << " row " << r;
  }
}

}  // namespace

TEST_F(EntityBase, BuildsTheObjectCoordinateSystemByTheArbitraryAxisRule) {
  // Hand calculations of Ax = normalise(W x N), Ay = normalise(N x Ax), W the world z axis when
  // |N.x| or |N.y| >= 1/64, else the world y axis.
  const double n015 = std::sqrt(1.0 + 0.015 * 0.015);  // |(1, 0, -0.015)|
  struct TCase {
    const char* What;
    TPoint3D N, Ax, Ay;
  } cases[] = {
      {"world z: identity", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"along +x", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // (0,0,1)x(1,0,0) = (0,1,0); (1,0,0)x(0,1,0) = (0,0,1)
      {"down -z", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},  // (0,1,0)x(0,0,-1) = (-1,0,0), the known mirror of DXF
      // |x| exactly 1/64 takes the world z axis: (0,0,1)x(1/64,0,1) = (0,1/64,0) -> (0,1,0);
      // Ay = (1/64,0,1)x(0,1,0) = (-1,0,1/64) normalised.
      {"x at 1/64",
       {1.0 / 64, 0, 1},
       {0, 1, 0},
       {-1 / std::hypot(1.0, 1.0 / 64), 0, (1.0 / 64) / std::hypot(1.0, 1.0 / 64)}},
      // |x| below 1/64 takes the world y axis: (0,1,0)x(0.015,0,1) = (1,0,-0.015) normalised;
      // Ay = (0.015,0,1)x(1,0,-0.015) = (0, 1 + 0.015^2, 0) -> (0,1,0).
      {"x below 1/64", {0.015, 0, 1}, {1 / n015, 0, -0.015 / n015}, {0, 1, 0}},
  };
  for (const TCase& c : cases) {
    TPoint_* e = Add(MakePoint(List.get(), 0));
    e->GetOCS_WCS();  // the constructor's build, so the next read does not rebuild
    e->init_OCS_WCS_matrix(c.N);
    ExpectAxes(e->GetOCS_WCS(), c.Ax, c.Ay, c.N, c.What);
  }
}

TEST_F(EntityBase, ALineKeepsTheIdentityAndAPointTheWorldAxisWhateverTheirExtrusion) {
  // A line's geometry is in world coordinates; a point's marker always faces the world z axis.
  auto line = MakePoint(List.get(), 0, ek::Line, {1, 0, 0});
  ExpectAxes(line->GetOCS_WCS(), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, "line");
  EXPECT_EQ(line->Extrusion(), (TPoint3D{1, 0, 0}));
  auto point = MakePoint(List.get(), 0, ek::Point, {1, 0, 0});
  ExpectAxes(point->GetOCS_WCS(), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, "point");
  EXPECT_EQ(point->Extrusion(), (TPoint3D{0, 0, 1}));
}

TEST_F(EntityBase, SettersNotifyOnlyWhatDiffers) {
  TPoint_* e = Add(MakePoint(List.get(), 1));
  int data = 0;
  e->OnDataChange = [&data](TCAD_Entity*) { ++data; };
  struct TCase {
    const char* What;
    std::function<void()> Same, Other;
  } cases[] = {
      {"ColIndex", [e] { e->SetColIndex(1); }, [e] { e->SetColIndex(2); }},
      {"LineWidth", [e] { e->SetLineWidth(1); }, [e] { e->SetLineWidth(2); }},
      {"LayerID", [e] { e->SetLayerID(0); }, [e] { e->SetLayerID(3); }},
      {"LineTypeScale", [e] { e->SetLineTypeScale(1.0); },
       [e] { e->SetLineTypeScale(std::nextafter(1.0, 2.0)); }},
      {"Thickness", [e] { e->SetThickness(0.0); }, [e] { e->SetThickness(2.5); }},
      {"Stacks", [e] { e->SetStacks(1); }, [e] { e->SetStacks(4); }},
      // Within 1e-10 per coordinate counts as the same extrusion.
      {"Extrusion",
       [e] {
         e->SetExtrusion({0, 5e-11, 1});
       },
       [e] {
         e->SetExtrusion({0, 1, 1});
       }},
      {"Entityhandle", [e] { e->SetEntityhandle(e->Entityhandle()); }, [e] { e->SetEntityhandle("ABC"); }},
  };
  for (const TCase& c : cases) {
    data = 0;
    c.Same();
    EXPECT_EQ(data, 0) << c.What;
    c.Other();
    EXPECT_EQ(data, 1) << c.What;
  }
  // Stored normalised: (0, 1, 1) / sqrt 2.
  EXPECT_NEAR(e->Extrusion().y, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(e->Extrusion().z, std::sqrt(0.5), 1e-12);
}

TEST_F(EntityBase, StacksNeverFallBelowOneAndAZeroScaleOnlyAtConstructionBecomesOne) {
  TPoint_* e = Add(std::make_unique<TPoint_>(1, 0.0, true, TPoint3D{0, 0, 1}, 0.0, 0.0, TPoint3D{}, 0, 0, 0,
                                             List.get(), cPlainKind, ""));
  EXPECT_EQ(e->LineTypeScale(), 1.0);
  e->SetLineTypeScale(0.0);
  EXPECT_EQ(e->LineTypeScale(), 0.0);
  for (int value : {0, -3}) {
    e->SetStacks(7);
    e->SetStacks(value);
    EXPECT_EQ(e->Stacks(), 1) << value;
  }
}

TEST_F(EntityBase, AssignCopiesTheBaseFieldsButNotWidthTagKindNorHandle) {
  TPoint_* source = Add(MakePoint(List.get(), 5));
  source->SetLineWidth(4);
  source->Tag = 11;
  source->SetLayerID(2);
  source->SetThickness(3);
  source->SetChoosed(true);
  TPoint_* target = Add(MakePoint(List.get(), 1, ek::Point));
  target->Tag = 22;
  const std::string handle = target->Entityhandle();
  target->Assign(*source);
  EXPECT_EQ(target->ColIndex(), 5);
  EXPECT_EQ(target->LayerID(), 2);
  EXPECT_EQ(target->Thickness(), 3);
  EXPECT_TRUE(target->Choosed());
  EXPECT_EQ(target->LineWidth(), 1);
  EXPECT_EQ(target->Tag, 22);
  EXPECT_EQ(target->EntityKind(), ek::Point);
  EXPECT_EQ(target->Entityhandle(), handle);
  // The colour reference moved from 1 to 5 with the index.
  EXPECT_EQ(target->EntityGLColor(), Doc.ColorLibrary().Items(5));
}

// --- the shared colour ----------------------------------------------------------------------------

TEST_F(EntityBase, HoldsOneReferenceOnItsColourAndNoneForColourZero) {
  const int red = RefCount(1), blue = RefCount(5);
  TPoint_* e = Add(MakePoint(List.get(), 1));
  EXPECT_EQ(RefCount(1), red + 1);
  e->SetColIndex(5);
  EXPECT_EQ(RefCount(1), red);
  EXPECT_EQ(RefCount(5), blue + 1);
  TPoint_* byBlock = Add(MakePoint(List.get(), 0));
  EXPECT_EQ(byBlock->EntityGLColor(), nullptr);
  List->Clear();
  EXPECT_EQ(RefCount(5), blue);
}

TEST(EntityColourTeardown, IsReturnedInADocumentThatNeverHadAView) {
  // The entity returned its colour only while the document had a view: without one the shared
  // entry kept a reference for ever.
  TCAD_Document doc;
  doc.New(true);
  ASSERT_EQ(doc.CurrentView(), nullptr);
  const int before = doc.ColorLibrary().Items(3)->RefCount();
  {
    TCAD_EntityList list(&doc);
    list.AddEntity(MakePoint(&list, 3));
    EXPECT_EQ(doc.ColorLibrary().Items(3)->RefCount(), before + 1);
  }
  EXPECT_EQ(doc.ColorLibrary().Items(3)->RefCount(), before);
}

TEST(EntityColourTeardown, IsLeftAloneWhenTheDocumentWentFirst) {
  // The list outlives its document: the entities must not reach into the freed colour table.
  auto doc = std::make_unique<TCAD_Document>();
  doc->Initialize(64, 64);
  doc->New(true);
  auto list = std::make_unique<TCAD_EntityList>(doc.get());
  list->AddEntity(MakePoint(list.get(), 3));
  TCAD_Entity* e = list->GetItem(0);
  ASSERT_NE(e->EntityGLColor(), nullptr);
  doc.reset();
  EXPECT_EQ(e->EntityGLColor(), nullptr);
  list.reset();  // must not touch the freed table
  SUCCEED();
}

// --- colour resolution by highlight style ---------------------------------------------------------

TEST_F(EntityBase, ResolvesItsDrawingColourByHighlightStyleAndDrawStyle) {
  // Palette: 1 red, 3 green, 4 cyan, 5 blue, 7 black; the snap tool's selection colour is 1, its
  // highlight colour 11 and its not-selected colour 9. The layer "0" is given colour 3 here.
  Doc.Layers().GetLayer(0)->SetColIndex(3);
  using S = TCADFang_Style;
  using D = TSelectDrawStyle;
  struct TCase {
    S Style;
    D Draw;
    std::int16_t Col;
    bool InBlock;
    int Want;
    bool WantLit;
  } cases[] = {
      {S::fsFangBold, D::sdLayer, 256, false, 3, true},    // by layer
      {S::fsFangBold, D::sdSelected, 5, false, -2, true},  // own colour
      {S::fsFangBold, D::sdLayer, 0, true, 4, true},       // by block: the block's colour 4
      {S::fsRedAndGrey, D::sdLayer, 0, false, 7, true},    // by block outside a block: black
      {S::fsRedAndGrey, D::sdLayer, 256, false, 3, true},
      {S::fsRedAndGrey, D::sdSelected, 5, false, 1, false},  // selection colour, flat
      {S::fsRedAndGrey, D::sdHighlighted, 5, false, 11, false},
      {S::fsBlinking, D::sdHighlighted, 256, false, -2, true},
      {S::fsRed_and_Bold, D::sdLayer, 256, false, 3, true},
      {S::fsRed_and_Bold, D::sdSelected, 5, false, 1, true},  // lit, unlike red and grey
      {S::fsRed_and_Bold, D::sdHighlighted, 5, false, 11, true},
      // Without a textured material the blend-only-textures style takes the plain colour.
      {S::fsBlendedAndBold_OnlyBlendTextures, D::sdSelected, 5, false, 1, true},
  };
  for (const TCase& c : cases) {
    TCAD_EntityList list(&Doc, c.InBlock ? TEntityListType::eltBlock : TEntityListType::eltStandard);
    list.SetBlockColInx(4);
    list.SetDrawStyle(c.Draw);
    Doc.Fang().SetFangStyle(c.Style);
    list.AddEntity(MakePoint(&list, c.Col));
    bool lit = true;
    EXPECT_EQ(list.GetItem(0)->ResolveColorIndex(lit), c.Want)
        << int(c.Style) << " " << int(c.Draw) << " " << c.Col;
    EXPECT_EQ(lit, c.WantLit) << int(c.Style) << " " << int(c.Draw);
  }
}

TEST_F(EntityBase, RedAndGreyGreysEverythingWhileAConstructionIsSelected) {
  Doc.Fang().SetFangStyle(TCADFang_Style::fsRedAndGrey);
  Doc.Fang().SelectedConstr.push_back(1);
  TPoint_* e = Add(MakePoint(List.get(), 5));
  bool lit = true;
  EXPECT_EQ(e->ResolveColorIndex(lit), 9);
  EXPECT_FALSE(lit);
}

TEST_F(EntityBase, BlendsTowardsTheSelectionColourAndTheListsBlendColour) {
  // BlendColors(c1, c2, i) = c1 + (c2 - c1) * i / 255 per channel: i = 255 gives c2, i = 0 gives c1,
  // and the table hands back the first entry of that colour, a palette entry here.
  Doc.Fang().SetFangStyle(TCADFang_Style::fsBlendedAndBold);
  List->SetDrawStyle(TSelectDrawStyle::sdSelected);
  TPoint_* blue = Add(MakePoint(List.get(), 5));
  bool lit = true;
  Doc.Fang().SelectionColorBlendIntensity = 255;
  EXPECT_EQ(blue->ResolveColorIndex(lit), 1);  // all the way to red
  Doc.Fang().SelectionColorBlendIntensity = 0;
  EXPECT_EQ(blue->ResolveColorIndex(lit), 5);  // stays blue
  // The list's blend colour is a Windows colour 0x00BBGGRR: 0x00FF00 is green, entry 3.
  Doc.Fang().SetFangStyle(TCADFang_Style::fsFangBold);
  List->SetDrawStyle(TSelectDrawStyle::sdLayer);
  List->BlendColor = 0x00FF00;
  List->BlendIntensity = 255;
  EXPECT_EQ(blue->ResolveColorIndex(lit), 3);
}

// --- render protocol ------------------------------------------------------------------------------

TEST_F(EntityBase, RendersPolygonModeNameMaterialLineWidthThenItsOwnCallsAndRestoresTheState) {
  Doc.Fang().SetFangStyle(TCADFang_Style::fsFangBold);
  List->SetDrawStyle(TSelectDrawStyle::sdSelected);
  TPoint_* e = Add(MakePoint(List.get(), 1));
  e->SetChoosed(true);  // width 1 + 1 chosen + 1 bold selection = 3
  Rci.Picking = true;
  e->Render(Rci, {});
  const std::vector<std::string>& calls = Rec.Calls();
  const auto at = [&calls](const std::string& aPrefix) {
    const auto it = std::find_if(calls.begin(), calls.end(),
                                 [&aPrefix](const std::string& c) { return c.rfind(aPrefix, 0) == 0; });
    return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
  };
  const int mode = at("PolygonMode FrontAndBack Fill"),
            name = at("LoadName " + std::to_string(e->PickName())), material = at("Material"),
            push = at("PushAttrib Line"), width = at("LineWidth 3"), point = at("Begin Points"),
            pop = at("PopAttrib"), blend = at("Disable Blend"), alpha = at("Disable AlphaTest");
  ASSERT_GE(mode, 0);
  EXPECT_LT(mode, name);
  EXPECT_LT(name, material);
  EXPECT_LT(material, push);
  EXPECT_LT(push, width);
  EXPECT_LT(width, point);
  EXPECT_LT(point, pop);
  EXPECT_LT(pop, blend);
  EXPECT_LT(blend, alpha);
  // The scene object's render brackets everything with the matrix.
  EXPECT_EQ(calls.front(), "PushMatrix");
  EXPECT_EQ(calls.back(), "PopMatrix");
}

// A material whose shader asks for a second pass: the entity draws twice and the shader hears of
// each pass; a material the entity does not apply as a whole, or ignored materials, draw once.
TEST_F(EntityBase, DrawsAMultiPassMaterialOncePerPassOfItsShader) {
  struct TTwoPassShader : IGLLibMaterialShader {
    int Applied = 0;
    int UnApplied = 0;
    void Apply(TRenderContextInfo&) override { ++Applied; }
    bool UnApply(TRenderContextInfo&) override { return ++UnApplied % 2 == 1; }
  };
  auto shader = std::make_shared<TTwoPassShader>();
  TGLLibMaterial outline;
  outline.Name = "outline";
  outline.Shader = shader;
  Doc.MaterialLibrary().Materials.push_back(outline);
  Doc.Fang().SetFangStyle(TCADFang_Style::fsFangBold);  // an own colour: the material as a whole
  TPoint_* own = Add(MakePoint(List.get(), 1));
  own->SetPrivateBrush("outline");
  ASSERT_NE(own->GetMaterial(), nullptr);
  own->Render(Rci, {});
  EXPECT_EQ(shader->Applied, 1);
  EXPECT_EQ(shader->UnApplied, 2);  // after the first pass: again; after the second: done

  Rci.ignoreMaterials = true;
  own->Render(Rci, {});
  EXPECT_EQ(shader->Applied, 1);
  EXPECT_EQ(shader->UnApplied, 2);
  Rci.ignoreMaterials = false;

  // By layer (colour 256) the layer's colour is applied, not the material: one pass.
  TPoint_* byLayer = Add(MakePoint(List.get(), 256));
  byLayer->SetPrivateBrush("outline");
  byLayer->Render(Rci, {});
  EXPECT_EQ(shader->Applied, 1);
  EXPECT_EQ(shader->UnApplied, 2);
}

TEST_F(EntityBase, LoadsNoPickNameOutsideAPlainListAndNoMaterialWhenTheContextIgnoresThem) {
  TCAD_EntityList block(&Doc, TEntityListType::eltBlock);
  block.AddEntity(MakePoint(&block, 1));
  Rci.Picking = true;
  Rci.ignoreMaterials = true;
  block.GetItem(0)->Render(Rci, {});
  for (const std::string& c : Rec.Calls()) {
    EXPECT_NE(c.rfind("LoadName", 0), 0u) << c;
    EXPECT_NE(c.rfind("Material", 0), 0u) << c;
  }
}

TEST_F(EntityBase, AFlatColourShowsOnlyInTheEmissionAndKeepsTheAlpha) {
  // Lit: the shared colour's face properties. Flat: front emission, black ambient, diffuse and
  // specular with the front alpha; back faces opaque black but their emission.
  TPoint_* e = Add(MakePoint(List.get(), 1));
  TQMVCADColor* red = e->EntityGLColor();
  ASSERT_NE(red, nullptr);
  red->FrontProperties().Diffuse().SetAlpha(0.5f);
  e->ApplyEntityColor(Rci, red, false);
  ASSERT_EQ(Rec.MaterialCalls().size(), 2u);
  const TGLMaterial& front = Rec.MaterialCalls()[0].Material;
  const TGLMaterial& back = Rec.MaterialCalls()[1].Material;
  EXPECT_EQ(front.Emission, red->FrontProperties().Emission().Color());
  EXPECT_EQ(front.Diffuse, (TGLColor4f{0, 0, 0, 0.5f}));
  EXPECT_EQ(back.Diffuse, (TGLColor4f{0, 0, 0, 1}));
  EXPECT_EQ(back.Emission, red->BackProperties().Emission().Color());
  e->ApplyEntityColor(Rci, nullptr, false);
  EXPECT_EQ(Rec.MaterialCalls().size(), 2u);
}

// --- extents and snap -----------------------------------------------------------------------------

TEST_F(EntityBase, ContributesExtentsOnlyWhenItAndItsLayerAreShown) {
  // A point at (1, 2, 3) with thickness 5 along z spans (1, 2, 3) to (1, 2, 8).
  TPoint_* e = Add(MakePoint(List.get(), 1));
  e->SetP1({1, 2, 3});
  e->SetThickness(5);
  TPoint3D eMax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, eMin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  ASSERT_TRUE(e->Max_Min_Extents(eMax, eMin));
  EXPECT_EQ(eMax, (TPoint3D{1, 2, 8}));
  EXPECT_EQ(eMin, (TPoint3D{1, 2, 3}));
  const TPoint3D keepMax = eMax, keepMin = eMin;
  e->SetP1({100, 100, 100});
  e->SetVisibility(false);
  EXPECT_FALSE(e->Max_Min_Extents(eMax, eMin));
  e->SetVisibility(true);
  Doc.Layers().GetLayer(0)->SetVisible(false);
  EXPECT_FALSE(e->Max_Min_Extents(eMax, eMin));
  Doc.Layers().GetLayer(0)->SetVisible(true);
  e->SetLayerID(999);  // no such layer
  EXPECT_FALSE(e->Max_Min_Extents(eMax, eMin));
  EXPECT_EQ(eMax, keepMax);
  EXPECT_EQ(eMin, keepMin);
}

TEST_F(EntityBase, TakesOnlyAStrictlyCloserSnapCandidate) {
  TPoint_* e = Add(MakePoint(List.get(), 1));
  TFangResult result;
  // (3, 4) from (0, 0): 9 + 16 = 25 square pixels.
  EXPECT_TRUE(e->Check_closest_vertex({3, 4}, {0, 0}, result, osmNode, {1, 1, 1}));
  EXPECT_EQ(result.SquareDistance, 25);
  EXPECT_EQ(result.OsModeFlag, osmNode);
  // (-4, 3) is as far: the first candidate stays.
  EXPECT_FALSE(e->Check_closest_vertex({-4, 3}, {0, 0}, result, osmEndpoint, {2, 2, 2}));
  EXPECT_EQ(result.closest_vertex, (TPoint3D{1, 1, 1}));
  EXPECT_TRUE(e->Check_closest_vertex({0, 4}, {0, 0}, result, osmEndpoint, {2, 2, 2}));
  EXPECT_EQ(result.SquareDistance, 16);
  EXPECT_EQ(result.OsModeFlag, osmEndpoint);
}

// --- extruded sides -------------------------------------------------------------------------------

namespace {

// The geometry calls of a stream, a negative zero written as 0 (its sign means nothing to GL here).
std::vector<std::string> Primitives(const std::vector<std::string>& aCalls) {
  std::vector<std::string> kept;
  for (const std::string& c : aCalls) {
    if (c.rfind("Vertex", 0) != 0 && c.rfind("Normal", 0) != 0 && c.rfind("TexCoord", 0) != 0 &&
        c.rfind("TexGenEyePlane", 0) != 0 && c.rfind("Begin", 0) != 0)
      continue;
    std::string call = c + " ";
    for (std::size_t at = call.find(" -0 "); at != std::string::npos; at = call.find(" -0 "))
      call.erase(at + 1, 1);
    call.pop_back();
    kept.push_back(call);
  }
  return kept;
}

}  // namespace

TEST_F(EntityBase, ExtrudesASegmentIntoASideFacingAwayFromTheTurn) {
  // P1 (0, 0, 0), P2 (2, 0, 0) raised by 3: D1 = (2, 0, 0), D2 = (0, 0, 3), D1 x D2 = (0, -6, 0), so
  // the normal is (0, -1, 0); the back side turns the other way with (0, 1, 0).
  TPoint_* e = Add(MakePoint(List.get(), 1));
  e->SetThickness(3);
  e->RenderExtrudedSegment(Rci, {0, 0, 0}, {2, 0, 0}, true);
  EXPECT_EQ(Primitives(Rec.Calls()),
            (std::vector<std::string>{"Begin TriangleStrip", "Normal 0 -1 0", "Vertex 0 0 0", "Vertex 2 0 0",
                                      "Vertex 0 0 3", "Vertex 2 0 3", "Begin TriangleStrip", "Normal 0 1 0",
                                      "Vertex 2 0 0", "Vertex 0 0 0", "Vertex 2 0 3", "Vertex 0 0 3"}));
  // Thickness -3: D2 = (0, 0, -3) gives (0, 6, 0); the top and bottom swap and the normal turns back.
  Rec.ClearCalls();
  e->SetThickness(-3);
  e->RenderExtrudedSegment(Rci, {0, 0, 0}, {2, 0, 0}, false);
  EXPECT_EQ(Primitives(Rec.Calls()),
            (std::vector<std::string>{"Begin TriangleStrip", "Normal 0 -1 0", "Vertex 0 0 -3",
                                      "Vertex 2 0 -3", "Vertex 0 0 0", "Vertex 2 0 0"}));
  // Nothing for a flat entity or a segment of no length.
  Rec.ClearCalls();
  e->SetThickness(0);
  e->RenderExtrudedSegment(Rci, {0, 0, 0}, {2, 0, 0}, true);
  e->SetThickness(3);
  e->RenderExtrudedSegment(Rci, {1, 1, 0}, {1, 1, 0}, true);
  EXPECT_TRUE(Rec.Calls().empty());
}

TEST_F(EntityBase, GivesAMaterialSideTextureAxesOfItsNormalsArbitraryAxisFrame) {
  // N = (0, -1, 0): |N.y| >= 1/64, so the x axis is (0, 0, 1) x N = (1, 0, 0) and the y axis
  // N x (1, 0, 0) = (0, 0, 1).
  TPoint_* e = Add(MakePoint(List.get(), 1));
  e->SetThickness(3);
  e->SetPrivateBrush("stone");
  Doc.Globals().SetFillmode(1);
  e->RenderExtrudedSegment(Rci, {0, 0, 0}, {2, 0, 0}, false);
  const std::vector<std::string> calls = Primitives(Rec.Calls());
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "TexGenEyePlane S 1 0 0 0");
  EXPECT_EQ(calls[1], "TexGenEyePlane T 0 0 1 0");
  EXPECT_EQ(Rec.Calls().back(), "Disable TextureGenT");
}

TEST_F(EntityBase, BandsAThickSegmentIntoItsStacks) {
  // P1 (0, 0, 0), P2 (3, 4, 0), thickness 2 in 2 stacks: bands of height 1; the normal is the right
  // perpendicular (4, -3, 0) / 5 and s runs along U = (0.6, 0.8, 0): 0 at P1, 3 * 0.6 + 4 * 0.8 = 5 at P2.
  TPoint_* e = Add(MakePoint(List.get(), 1));
  e->SetThickness(2);
  e->SetStacks(2);
  e->RenderExtrudedStrip(Rci, {0, 0, 0}, {3, 4, 0}, false);
  EXPECT_EQ(Primitives(Rec.Calls()),
            (std::vector<std::string>{"Begin TriangleStrip", "Normal 0.8 -0.6 0", "TexCoord 0 0",
                                      "Vertex 0 0 0", "TexCoord 5 0", "Vertex 3 4 0", "TexCoord 0 1",
                                      "Vertex 0 0 1", "TexCoord 5 1", "Vertex 3 4 1", "TexCoord 0 2",
                                      "Vertex 0 0 2", "TexCoord 5 2", "Vertex 3 4 2"}));
  // Reversed, P2 comes first and the normal is the other perpendicular (-4, 3, 0) / 5.
  Rec.ClearCalls();
  e->RenderExtrudedStrip(Rci, {0, 0, 0}, {3, 4, 0}, true);
  const std::vector<std::string> reversed = Primitives(Rec.Calls());
  ASSERT_GE(reversed.size(), 4u);
  EXPECT_EQ(reversed[1], "Normal -0.8 0.6 0");
  EXPECT_EQ(reversed[3], "Vertex 3 4 0");
}

TEST_F(EntityBase, DrawsInOutlineWhenTheDocumentDoesNotFill) {
  TPoint_* e = Add(MakePoint(List.get(), 1));
  Doc.Globals().SetFillmode(0);
  EXPECT_EQ(e->GetPolygonMode(), TGLPolygonMode::Line);
  Doc.Globals().SetFillmode(1);
  EXPECT_EQ(e->GetPolygonMode(), TGLPolygonMode::Fill);
}

// --- line-type pattern ----------------------------------------------------------------------------

TEST_F(EntityBase, CachesItsLineTypeDashesUntilItChangesAndDrawsThemAsItsOwn) {
  TCAD_LType* dashed = Doc.LTypes().GetLType_ByName("Dashed line");
  ASSERT_NE(dashed, nullptr);
  TCAD_Entity* line = List->AddLine(1, 1, 0, {0, 0, 1}, 0, {0, 0, 0}, {20, 0, 0});
  ASSERT_NE(line, nullptr);
  line->EnableLightning(false);
  line->SetChoosed(true);
  Rec.ClearCalls();
  line->RenderLineType(*dashed, Rci, {});
  TCAD_EntityList* dashes = line->LineTypeEntityList();
  ASSERT_NE(dashes, nullptr);
  ASSERT_GT(dashes->Count(), 0);
  EXPECT_EQ(dashes->ListType(), TEntityListType::eltLinetype);
  for (int i = 0; i < dashes->Count(); ++i)
    EXPECT_NE(dashes->GetItem(i)->EntityOptions() & eoNoLightning, 0) << i;  // flat like the line
  // The dashes of a chosen line are one pixel wider, as the line itself would be.
  int wide = 0;
  for (const std::string& c : Rec.Calls()) wide += c == "LineWidth 2" ? 1 : 0;
  EXPECT_EQ(wide, dashes->Count());
  line->RenderLineType(*dashed, Rci, {});
  EXPECT_EQ(line->LineTypeEntityList(), dashes);  // kept from render to render
  line->SetLineTypeScale(2);
  EXPECT_EQ(line->LineTypeEntityList(), nullptr);
  line->RenderLineType(*dashed, Rci, {});
  ASSERT_NE(line->LineTypeEntityList(), nullptr);
  line->SetLineWidth(3);
  EXPECT_EQ(line->LineTypeEntityList(), nullptr);
}
