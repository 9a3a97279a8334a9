// The entity list: ownership of what it replaces and empties, the factory by kind and its error
// entries, handles from the document's seed, the render pass filter, the effective line type and
// line width of an entity, and the builders' visibility flag.
#include "cad/cad_entity_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_point.h"
#include "cad/cad_layers.h"
#include "cad/cad_linetypes.h"
#include "cad/scene_recorder.h"

using namespace cad;
using foundation::TPoint3D;

namespace {

// A point that counts how many of its kind are alive, so a test sees what a list frees.
class TCountedPoint : public TPoint_ {
 public:
  static inline int Alive = 0;
  TCountedPoint(TCAD_EntityList* aList, std::uint8_t aKind = ek::Point, std::int32_t aLayer = 0)
      : TPoint_(1, 1.0, true, {0, 0, 1}, 0.0, 0.0, {}, 0, aLayer, 0, aList, aKind, "") {
    ++Alive;
  }
  ~TCountedPoint() override { --Alive; }
};

struct EntityList : ::testing::Test {
  TCAD_Document Doc;
  std::unique_ptr<TCAD_EntityList> List;
  int Changes = 0, DataChanges = 0;

  void SetUp() override {
    Doc.New(true);
    List = std::make_unique<TCAD_EntityList>(&Doc);
    List->OnChange = [this](void*) { ++Changes; };
    List->OnDataChange = [this](void*) { ++DataChanges; };
    TCountedPoint::Alive = 0;
  }
  void TearDown() override {
    List.reset();
    EXPECT_EQ(TCountedPoint::Alive, 0) << "a list leaked an entity";
  }
  TCountedPoint* Add(std::uint8_t aKind = ek::Point, std::int32_t aLayer = 0) {
    auto e = std::make_unique<TCountedPoint>(List.get(), aKind, aLayer);
    TCountedPoint* p = e.get();
    List->AddEntity(std::move(e));
    return p;
  }
};

}  // namespace

// --- ownership ------------------------------------------------------------------------------------

TEST_F(EntityList, SetItemFreesTheEntryItReplaces) {
  Add();
  Add();
  ASSERT_EQ(TCountedPoint::Alive, 2);
  auto replacement = std::make_unique<TCountedPoint>(List.get());
  TCountedPoint* r = replacement.get();
  Changes = DataChanges = 0;
  List->SetItem(1, std::move(replacement));
  EXPECT_EQ(TCountedPoint::Alive, 2);  // the old second entry is gone
  EXPECT_EQ(List->GetItem(1), r);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(DataChanges, 1);
  // An index outside the list changes nothing and does not keep the offered entity.
  List->SetItem(2, std::make_unique<TCountedPoint>(List.get()));
  List->SetItem(-1, std::make_unique<TCountedPoint>(List.get()));
  EXPECT_EQ(List->Count(), 2);
  EXPECT_EQ(TCountedPoint::Alive, 2);
}

TEST_F(EntityList, AssignFreesThePreviousEntriesAndCopiesTheSource) {
  Add();
  Add();
  Add();
  TCAD_EntityList source(&Doc, TEntityListType::eltStandard);
  source.ListFlag = 7;
  source.AddEntity(std::make_unique<TCountedPoint>(&source));
  ASSERT_EQ(TCountedPoint::Alive, 4);
  List->assign(&source);
  // Three freed, one copy made (copies are plain points made by kind, not counted).
  EXPECT_EQ(TCountedPoint::Alive, 1);
  EXPECT_EQ(List->Count(), 1);
  EXPECT_EQ(List->GetItem(0)->EntityKind(), ek::Point);
  EXPECT_NE(List->GetItem(0)->Entityhandle(), source.GetItem(0)->Entityhandle());
  EXPECT_EQ(List->ListFlag, 7);
  List->assign(nullptr);
  EXPECT_EQ(List->Count(), 0);
}

TEST_F(EntityList, RemoveFreesOnlyWhenAskedAndClearListOnlyHandsTheEntitiesOver) {
  TCountedPoint* a = Add();
  TCountedPoint* b = Add();
  EXPECT_TRUE(List->RemoveEntity(a, true));
  EXPECT_EQ(TCountedPoint::Alive, 1);
  std::unique_ptr<TCAD_Entity> taken = List->TakeEntity(b);
  EXPECT_EQ(taken.get(), b);
  EXPECT_FALSE(List->RemoveEntity(b, true));  // not in the list any more
  List->AddEntity(std::move(taken));
  Add();
  std::vector<std::unique_ptr<TCAD_Entity>> all = List->ClearListOnly();
  EXPECT_EQ(List->Count(), 0);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].get(), b);  // last first
  EXPECT_EQ(TCountedPoint::Alive, 2);
}

TEST_F(EntityList, AnEntityTakenOutNoLongerReportsItsChangesToTheList) {
  // A taken entity may outlive the list; its changes used to call the list's handler all the same.
  TCountedPoint* a = Add();
  TCountedPoint* b = Add();
  std::unique_ptr<TCAD_Entity> taken = List->TakeEntity(a);
  std::vector<std::unique_ptr<TCAD_Entity>> rest = List->ClearListOnly();
  Changes = 0;
  taken->SetLayerID(5);
  b->SetLayerID(5);
  EXPECT_EQ(Changes, 0);
  // Added again, it reports to its new list.
  List->AddEntity(std::move(taken));
  Changes = 0;
  a->SetLayerID(6);
  EXPECT_EQ(Changes, 1);
  List.reset();
  b->SetLayerID(7);  // its old list is gone
}

TEST_F(EntityList, ClearingAnEmptyListRaisesNothing) {
  List->Clear();
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(DataChanges, 0);
  Add();
  Changes = DataChanges = 0;
  List->Clear();
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(DataChanges, 1);
  EXPECT_EQ(List->AccessFlag(), 0);
}

// --- factory --------------------------------------------------------------------------------------

TEST_F(EntityList, TheFactoryMakesEveryKindItListsOrLeavesAnErrorNeverANilEntry) {
  // The kinds NewItem makes: 1-9, 12-21, 24, 25, 27, 29, 31, 34, 35, 41. Light (26), lens flare
  // (33) and 36-39 are made only by their builders; everything else is no kind at all.
  for (int k = 0; k < 256; ++k) {
    const auto kind = static_cast<std::uint8_t>(k);
    const int count = List->Count();
    const std::size_t errors = List->FactoryErrors().size();
    TCAD_Entity* e = List->NewItem(kind);
    if (!IsNewItemKind(kind)) {
      EXPECT_EQ(e, nullptr) << k;
      EXPECT_EQ(List->FactoryErrors().size(), errors) << k;
    } else if (e != nullptr) {
      EXPECT_EQ(e->EntityKind(), kind) << k;
      EXPECT_EQ(List->GetItem(count), e) << k;
    } else {
      EXPECT_EQ(List->FactoryErrors().size(), errors + 1) << k;
    }
    EXPECT_EQ(List->Count(), count + (e != nullptr ? 1 : 0)) << k;
  }
  for (int i = 0; i < List->Count(); ++i) ASSERT_NE(List->GetItem(i), nullptr);
  for (std::uint8_t k :
       {ek::Light, ek::LensFlare, ek::Sphere, ek::XLine, ek::LWCircle, ek::Disc, std::uint8_t{26}})
    EXPECT_FALSE(IsNewItemKind(k)) << int(k);
  EXPECT_TRUE(IsNewItemKind(ek::Point));
  EXPECT_TRUE(IsNewItemKind(ek::DimensionAligned));
  EXPECT_EQ(List->AccessFlag(), 0);
}

TEST_F(EntityList, NewItemGivesAPointTheConstructionDefaults) {
  TCAD_Entity* e = List->NewItem(ek::Point);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->LineWidth(), 1);
  EXPECT_EQ(e->LineTypeScale(), 1.0);
  EXPECT_TRUE(e->Visibility());
  EXPECT_EQ(e->ColIndex(), 0);
  EXPECT_EQ(e->Extrusion(), (TPoint3D{0, 0, 1}));
  EXPECT_EQ(static_cast<TPoint_*>(e)->P1(), (TPoint3D{0, 0, 0}));
  EXPECT_FALSE(e->Entityhandle().empty());
}

TEST_F(EntityList, AddedEntitiesWithoutHandleTakeTheSeedWhichAdvances) {
  // The seed is hexadecimal: "1F" is followed by "20".
  Doc.Globals().SetHandseed("1F");
  EXPECT_EQ(Add()->Entityhandle(), "1F");
  EXPECT_EQ(Add()->Entityhandle(), "20");
  auto own = std::make_unique<TCountedPoint>(List.get());
  own->SetEntityhandle("ABC");
  List->AddEntity(std::move(own));
  EXPECT_EQ(List->GetItem(2)->Entityhandle(), "ABC");
  EXPECT_EQ(Doc.Globals().Handseed(), "21");
  EXPECT_EQ(List->GetEntityByHandle("ABC"), List->GetItem(2));
  EXPECT_EQ(List->GetEntityByHandle("abc"), nullptr);
}

TEST_F(EntityList, BuildersTakeTheDocumentsCurrentValuesAndTheInvisibleFlag) {
  Doc.SetCurrentColIndex(5);
  TCAD_Entity* shown = List->AddPoint(1, 0, {0, 0, 1}, 0, 0, {1, 2, 3});
  TCAD_Entity* hidden = List->AddPoint(1, 1, {0, 0, 1}, 0, 0, {1, 2, 3});
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(shown->Visibility());
  EXPECT_FALSE(hidden->Visibility());
  EXPECT_EQ(shown->ColIndex(), 5);
  EXPECT_EQ(shown->LayerID(), Doc.Layers().GetLayer(0)->ID());
  EXPECT_EQ(shown->ParentEntityList(), List.get());
  // An empty text makes nothing.
  EXPECT_EQ(List->AddText(1, 1, 0, {0, 0, 1}, 0, 0, {}, {}, "", "STANDARD", 1, 1, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(List->Count(), 2);
}

// --- render pass filter ---------------------------------------------------------------------------

TEST_F(EntityList, RendersEachPassItsOwnEntitiesAndInsertsInBoth) {
  // A blended material: transparency mode with a diffuse alpha below 1.
  TGLLibMaterial glass;
  glass.Name = "glass";
  glass.BlendingMode = TGLBlendingMode::bmTransparency;
  glass.Material.Diffuse = {1, 1, 1, 0.5f};
  Doc.MaterialLibrary().Materials.push_back(glass);
  TCountedPoint* solid = Add();
  TCountedPoint* blended = Add();
  blended->SetPrivateBrush("glass");
  TCountedPoint* insert = Add(ek::Insert);
  insert->SetPrivateBrush("glass");
  Add(ek::Point, 999);  // on a layer that does not exist
  ASSERT_TRUE(blended->IsBlended());
  ASSERT_FALSE(solid->IsBlended());
  TGLRecordingRenderer rec;
  TRenderContextInfo rci;
  rci.Renderer = &rec;
  const auto rendered = [&](TRenderMode aMode) {
    rec.ClearCalls();
    List->Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, aMode});
    int n = 0;
    for (const std::string& c : rec.Calls()) n += c == "PushAttrib Line" ? 1 : 0;  // one per entity
    return n;
  };
  EXPECT_EQ(rendered(TRenderMode::rmSolidOnly), 2);        // solid and insert
  EXPECT_EQ(rendered(TRenderMode::rmTransparentOnly), 2);  // blended and insert
  EXPECT_EQ(rendered(TRenderMode::rmAll), 3);              // never the one without layer
  Doc.Layers().GetLayer(0)->SetVisible(false);
  EXPECT_EQ(rendered(TRenderMode::rmAll), 0);
}

// An entity drawn on top renders with the depth range squeezed to the near end, and the range comes
// back before the next entity: the three points draw normal, on top, normal.
TEST_F(EntityList, DrawsAnEntityOnTopInTheNearEndOfTheDepthRangeOnly) {
  Add();
  TCountedPoint* label = Add();
  Add();
  label->SetDrawOnTop(true);
  TGLRecordingRenderer rec;
  TRenderContextInfo rci;
  rci.Renderer = &rec;
  List->Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmAll});
  std::vector<std::string> seen;
  for (const std::string& c : rec.Calls())
    if (c == "PushAttrib Line" || c.rfind("DepthRange", 0) == 0) seen.push_back(c);
  EXPECT_EQ(seen, (std::vector<std::string>{"PushAttrib Line", "DepthRange 0 0", "PushAttrib Line",
                                            "DepthRange 0 1", "PushAttrib Line"}));
}

// --- effective line type and width ----------------------------------------------------------------

TEST_F(EntityList, ResolvesByLayerAndByBlockLineTypes) {
  TCAD_LTypeList& ltypes = Doc.LTypes();
  TCAD_LType* byLayer = ltypes.NewLType("ByLayer");
  TCAD_LType* byBlock = ltypes.NewLType("ByBlock");
  TCAD_LType* dashed = ltypes.NewLType("MyDashed");
  TCAD_LType* first = ltypes.GetItem(0);
  TCAD_Layer* layer = Doc.Layers().GetLayer(0);
  TCountedPoint* e = Add();
  struct TCase {
    const char* What;
    std::int32_t LType;
    int LayerLType;  // index into the table
    TEntityListType ListType;
    TCAD_LType* Want;
  } cases[] = {
      {"own", dashed->ID(), 0, TEntityListType::eltStandard, dashed},
      {"unknown id", 123456, 0, TEntityListType::eltStandard, first},
      {"by layer", byLayer->ID(), ltypes.IndexOfID(dashed->ID()), TEntityListType::eltStandard, dashed},
      {"by block outside a block", byBlock->ID(), 0, TEntityListType::eltStandard, first},
      {"by block in a block", byBlock->ID(), 0, TEntityListType::eltBlock, Doc.CurrentLType()},
      {"by layer to by block", byLayer->ID(), ltypes.IndexOfID(byBlock->ID()), TEntityListType::eltStandard,
       first},
  };
  for (const TCase& c : cases) {
    e->SetLineTypeID(c.LType);
    layer->SetLinetypeIndex(c.LayerLType);
    List->SetListType(c.ListType);
    EXPECT_EQ(List->GetEntityLType(*e), c.Want) << c.What;
  }
  ASSERT_NE(Doc.CurrentLType(), nullptr);
}

TEST_F(EntityList, WidensTheLineOfChosenAndBoldlyHighlightedEntities) {
  struct TCase {
    TEntityListType ListType;
    TSelectDrawStyle Draw;
    TCADFang_Style Style;
    std::uint8_t Width;
    bool Chosen, ParentChosen;
    int Want;
  } cases[] = {
      {TEntityListType::eltStandard, TSelectDrawStyle::sdLayer, TCADFang_Style::fsRedAndGrey, 1, false, false,
       1},
      {TEntityListType::eltStandard, TSelectDrawStyle::sdSelected, TCADFang_Style::fsFangBold, 1, true, false,
       3},
      {TEntityListType::eltStandard, TSelectDrawStyle::sdSelected, TCADFang_Style::fsRedAndGrey, 1, true,
       false, 2},
      {TEntityListType::eltStandard, TSelectDrawStyle::sdHighlighted, TCADFang_Style::fsBlendedAndBold, 2,
       false, false, 3},
      // In a block or a line-type pattern the enclosing entity's choice counts, not the entity's.
      {TEntityListType::eltBlock, TSelectDrawStyle::sdLayer, TCADFang_Style::fsFangBold, 1, false, true, 2},
      {TEntityListType::eltLinetype, TSelectDrawStyle::sdLayer, TCADFang_Style::fsFangBold, 1, true, false,
       1},
      // 255 + 1 + 1 kept in eight bits.
      {TEntityListType::eltStandard, TSelectDrawStyle::sdSelected, TCADFang_Style::fsRed_and_Bold, 255, true,
       false, 1},
  };
  for (const TCase& c : cases) {
    TCAD_EntityList list(&Doc, c.ListType);
    list.SetDrawStyle(c.Draw);
    Doc.Fang().SetFangStyle(c.Style);
    list.AddEntity(std::make_unique<TCountedPoint>(&list));
    TCAD_Entity& e = *list.GetItem(0);
    e.SetLineWidth(c.Width);
    e.SetChoosed(c.Chosen);
    EXPECT_EQ(list.GetEntityLineWidth(e, {c.ParentChosen, TRenderMode::rmAll}), c.Want)
        << int(c.ListType) << " " << int(c.Draw) << " " << int(c.Style);
  }
}

TEST_F(EntityList, ReportsExtentsAndMovesEveryEntity) {
  TCountedPoint* a = Add();
  TCountedPoint* b = Add();
  a->SetP1({1, 5, 0});
  b->SetP1({-2, 3, 4});
  TPoint3D move{10, 0, 0};
  List->Move_AllEntities(move);
  TPoint3D eMax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, eMin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  ASSERT_TRUE(List->max_min_extents(eMax, eMin));
  EXPECT_EQ(eMax, (TPoint3D{11, 5, 4}));
  EXPECT_EQ(eMin, (TPoint3D{8, 3, 0}));
  EXPECT_EQ(List->AccessFlag(), 0);
}
