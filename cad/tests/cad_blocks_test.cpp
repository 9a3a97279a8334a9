// Blocks and the block list: look-ups by name and handle, unique names, ownership when blocks are
// taken out or freed (also by an entity that releases its own block while it is freed), the change
// marks, the usage questions of the tables, copying whole lists, and drawing a block.
#include "cad/cad_blocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_line.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_point.h"
#include "cad/cad_layers.h"
#include "cad/cad_paperspaces.h"
#include "cad/cad_xml.h"
#include "cad/tests/cad_entity_fixture.h"
#include "cad/tests/cad_entity_shape_calls.h"
#include "cad/uni_cad_object.h"
#include "test_support/temp_dir.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint3D;

namespace {

// A point that stands for a dimension: it has a dimension-style handle, counts its frees, and
// releases a block it owns in the block list when freed (as a dimension does with its picture).
class TCountingPoint : public TPoint_ {
 public:
  TCountingPoint(TCAD_EntityList& aList, int& aFrees)
      : TPoint_(1, 1, true, {0, 0, 1}, 0, 0, {}, 0, 0, 0, &aList, ek::Point, ""), FFrees(aFrees) {}
  ~TCountingPoint() override {
    ++FFrees;
    if (OwnedIn != nullptr) OwnedIn->Remove(OwnedIn->GetBlockByName(OwnedName));
  }
  const std::string* DimStyleHandle() const override { return &StyleHandle; }
  std::string StyleHandle;
  TCAD_BlockList* OwnedIn = nullptr;
  std::string OwnedName;

 private:
  int& FFrees;
};

struct Blocks : TEntityListFixture {
  TCAD_BlockList Blocklist{&Doc};

  TCAD_Block* Named(const std::string& aName, const std::string& aHandle = "") {
    TCAD_Block* b = Blocklist.NewItem();
    b->SetBlockName(aName);
    b->SetHandle(aHandle);
    return b;
  }
  TLine_* Line(TCAD_Block& aBlock, TPoint3D aP1, TPoint3D aP2) {
    return static_cast<TLine_*>(aBlock.EntityList().AddLine(1, 1, 0, {0, 0, 1}, 0, aP1, aP2));
  }
  TCountingPoint* Counting(TCAD_EntityList& aList, int& aFrees) {
    auto point = std::make_unique<TCountingPoint>(aList, aFrees);
    TCountingPoint* p = point.get();
    aList.AddEntity(std::move(point));
    return p;
  }
};

}  // namespace

TEST_F(Blocks, ANewListIsAlreadyMarkedChangedAndCarriesTheObjectStoreDefaults) {
  EXPECT_TRUE(Blocklist.GetChanged());
  EXPECT_EQ(Blocklist.UniObjectID(), -4);
  EXPECT_EQ(Blocklist.UpdateNr(), 0);
  EXPECT_EQ(Blocklist.StatusDef(), 0);
  EXPECT_EQ(Blocklist.Count(), 0);
  EXPECT_EQ(Blocklist.GetItem(0), nullptr);
  EXPECT_EQ(Blocklist.GetItem(-1), nullptr);
}

TEST_F(Blocks, InventTheFirstFreeNameOfTheDSeries) {
  struct Case {
    std::vector<std::string> Names;
    const char* Expected;
  };
  const Case cases[] = {{{}, "D1"}, {{"D1", "D3"}, "D2"}, {{"D2"}, "D1"}, {{"D1", "D2", "d3"}, "D3"}};
  for (const Case& c : cases) {
    TCAD_BlockList list(&Doc);
    for (const std::string& name : c.Names) list.NewItem()->SetBlockName(name);
    EXPECT_EQ(list.GetUniqueName(), c.Expected) << c.Names.size() << " names";
  }
}

TEST_F(Blocks, AreFoundByExactNameAndByHandleIgnoringCaseOnlyWhenTheBlockIsAsked) {
  TCAD_Block* first = Named("Arrow", "1a");
  TCAD_Block* second = Named("Arrow", "2B");
  EXPECT_EQ(Blocklist.GetBlockByName("Arrow"), first);
  EXPECT_EQ(Blocklist.GetBlockByName("ARROW"), nullptr);
  EXPECT_EQ(Blocklist.GetBlockByHandle("1A"), first);
  EXPECT_EQ(Blocklist.GetBlockByHandle("2b"), second);
  EXPECT_EQ(Blocklist.GetBlockNameByHandle("1A"), "");
  EXPECT_EQ(Blocklist.GetBlockNameByHandle("1a"), "Arrow");
  EXPECT_EQ(Blocklist.GetBlockByHandle("3"), nullptr);
}

TEST_F(Blocks, HandBackWhatIsTakenOutUnboundAndMarkTheListChanged) {
  TCAD_Block* a = Named("A");
  TCAD_Block* b = Named("B");
  Named("C");
  Blocklist.SetChanged(false);

  std::unique_ptr<TCAD_Block> taken = Blocklist.Remove(b);
  ASSERT_EQ(taken.get(), b);
  EXPECT_EQ(taken->ParentBlockList(), nullptr);
  EXPECT_TRUE(Blocklist.GetChanged());
  EXPECT_TRUE(Blocklist.GetStatus_Changed());
  EXPECT_EQ(Blocklist.Count(), 2);

  // Its later changes reach nothing, though the list goes first.
  auto other = std::make_unique<TCAD_BlockList>(&Doc);
  std::unique_ptr<TCAD_Block> fromOther = other->Delete(other->IndexOf(other->NewItem()));
  other.reset();
  fromOther->SetBlockName("after");
  Line(*fromOther, {0, 0, 0}, {1, 0, 0});

  Blocklist.SetChanged(false);
  Blocklist.SetStatus_Changed(false);
  EXPECT_EQ(Blocklist.Delete(2), nullptr);
  EXPECT_EQ(Blocklist.Remove(b), nullptr);
  EXPECT_FALSE(Blocklist.GetStatus_Changed());
  EXPECT_FALSE(Blocklist.GetChanged());

  // SetItem swaps at a valid position only and hands the old block back.
  std::unique_ptr<TCAD_Block> old = Blocklist.SetItem(0, std::move(taken));
  EXPECT_EQ(old.get(), a);
  EXPECT_EQ(Blocklist.GetItem(0), b);
  std::unique_ptr<TCAD_Block> refused = Blocklist.SetItem(5, std::move(old));
  EXPECT_EQ(refused.get(), a);

  // A block without list is bound to the list that takes it.
  TCAD_Block* added = Blocklist.AddBlock(std::move(refused));
  EXPECT_EQ(added->ParentBlockList(), &Blocklist);
  std::vector<std::unique_ptr<TCAD_Block>> all = Blocklist.ClearListOnly();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].get(), a);
  EXPECT_EQ(Blocklist.Count(), 0);
}

TEST_F(Blocks, AreFreedOnceWhetherTheListOrTheOwnerOfTheBlockGoesFirst) {
  for (const bool listFirst : {true, false}) {
    int frees = 0;
    TCAD_Block* picture = Named("*D1");
    Counting(picture->EntityList(), frees);
    int ownerFrees = 0;
    TCountingPoint* owner = Counting(*List, ownerFrees);
    owner->OwnedIn = &Blocklist;
    owner->OwnedName = "*D1";
    if (listFirst) Blocklist.Clear();
    List->Clear();  // the owner goes and releases its block when it is still listed
    EXPECT_EQ(frees, 1) << listFirst;
    EXPECT_EQ(ownerFrees, 1);
    EXPECT_EQ(Blocklist.Count(), 0);
  }
}

TEST_F(Blocks, EntitiesFreedWithTheListMayLookTheirBlocksUp) {
  int frees = 0;
  TCAD_Block* outer = Named("outer");
  Named("inner");
  TCountingPoint* p = Counting(outer->EntityList(), frees);
  p->OwnedIn = &Blocklist;
  p->OwnedName = "inner";
  Blocklist.Clear();
  EXPECT_EQ(frees, 1);
  EXPECT_EQ(Blocklist.Count(), 0);
}

TEST_F(Blocks, MarkTheirListChangedOnEveryChangeOfTheirOwnOrOfTheirEntities) {
  TCAD_Block* b = Named("B");
  TLine_* line = nullptr;
  const std::vector<std::function<void()>> changes = {
      [&] { b->SetHandle("1F"); },
      [&] { b->SetBlockFlag(2); },
      [&] { b->SetDescription("d"); },
      [&] { b->SetBlockName("B"); },  // the same value still marks
      [&] { b->SetLayerName("0"); },
      [&] { b->SetXRefPath("x.dxf"); },
      [&] {
        b->SetBasePoint({1, 2, 3});
      },
      [&] { b->SetEntityList(nullptr); },
      [&] {
        line = Line(*b, {0, 0, 0}, {0, 1, 0});
      },
      [&] {
        line->SetP1({5, 5, 0});
      },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    Blocklist.SetChanged(false);
    changes[i]();
    EXPECT_TRUE(Blocklist.GetChanged()) << "change " << i;
  }
}

TEST_F(Blocks, KeepTheTranslationByTheNegatedBasePoint) {
  TCAD_Block* b = Named("B");
  EXPECT_EQ(b->TranslationMatrix(), foundation::IdentityMatrix);
  b->SetBasePoint({10, -2, 3});
  // (12, 0, 3) - (10, -2, 3) = (2, 2, 0)
  EXPECT_EQ(foundation::TransformPoint({12, 0, 3}, b->TranslationMatrix()), (TPoint3D{2, 2, 0}));
  EXPECT_EQ(b->BasePoint(), (TPoint3D{10, -2, 3}));
}

TEST_F(Blocks, AnswerWhetherTheirEntitiesUseALayerATextStyleOrADimensionStyle) {
  TCAD_Block* b = Named("B");
  TLine_* line = Line(*b, {0, 0, 0}, {1, 0, 0});
  line->SetLayerID(7);
  b->EntityList().AddMText(1, 1, 0, {0, 0, 1}, 0, 0, {}, {}, "x", "ROMANS", 1, 1, 0, 0, 0, 0, 0, 0, 0);
  int frees = 0;
  Counting(Named("C")->EntityList(), frees)->StyleHandle = "2A";

  EXPECT_TRUE(Blocklist.IsLayerUsed(7));
  EXPECT_FALSE(Blocklist.IsLayerUsed(8));
  EXPECT_TRUE(Blocklist.IsStyleUsed("ROMANS"));  // a multi-line text is a text too
  EXPECT_FALSE(Blocklist.IsStyleUsed("romans"));
  EXPECT_TRUE(Blocklist.IsDimStyleUsed("2A"));
  EXPECT_FALSE(Blocklist.IsDimStyleUsed("2a"));
  Blocklist.Clear();  // while the point's counter still lives
  EXPECT_EQ(frees, 1);
}

TEST_F(Blocks, CopyAnotherListBlockByBlockWithNewEntitiesButNotTheBlockProperties) {
  TCAD_BlockList source(&Doc);
  TCAD_Block* x = source.NewItem();
  x->SetBlockName("X");
  x->SetHandle("1C");
  x->SetBasePoint({4, 5, 6});
  x->SetLayerName("L");
  x->EntityList().AddLine(1, 1, 0, {0, 0, 1}, 0, {0, 0, 0}, {1, 0, 0});
  x->EntityList().AddLine(1, 1, 0, {0, 0, 1}, 0, {1, 0, 0}, {1, 1, 0});
  x->EntityList().AddSphere(0, {0, 0, 1}, {2, 2, 2}, 1);  // a kind the kind table does not list
  Named("first");

  Blocklist.AddRange(source);
  ASSERT_EQ(Blocklist.Count(), 2);
  TCAD_Block* copy = Blocklist.GetItem(1);
  EXPECT_EQ(copy->BlockName(), "X");
  EXPECT_EQ(copy->BasePoint(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(copy->Handle(), "");
  EXPECT_EQ(copy->LayerName(), "");
  ASSERT_EQ(copy->EntityList().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(copy->EntityList().GetItem(i), x->EntityList().GetItem(i));
    EXPECT_EQ(copy->EntityList().GetItem(i)->EntityKind(), x->EntityList().GetItem(i)->EntityKind());
  }
  auto* line = static_cast<TLine_*>(copy->EntityList().GetItem(1));
  EXPECT_EQ(line->P1(), (TPoint3D{1, 0, 0}));
  EXPECT_EQ(line->P2(), (TPoint3D{1, 1, 0}));

  // A list copied into itself doubles once and stops.
  Blocklist.AddRange(Blocklist);
  EXPECT_EQ(Blocklist.Count(), 4);
  EXPECT_EQ(Blocklist.GetItem(3)->BlockName(), "X");
}

TEST_F(Blocks, NeverShrinkTheirCapacity) {
  Blocklist.SetCapacity(20);
  EXPECT_GE(Blocklist.GetCapacity(), 20);
  const int grown = Blocklist.GetCapacity();
  Blocklist.SetCapacity(3);
  EXPECT_EQ(Blocklist.GetCapacity(), grown);
}

TEST_F(Blocks, DrawTheirEntitiesOnVisibleLayersOnly) {
  TCAD_Block* b = Named("B");
  Line(*b, {0, 0, 0}, {3, 4, 0});
  TLine_* hidden = Line(*b, {9, 9, 0}, {8, 8, 0});
  hidden->SetLayerID(4711);  // no such layer
  Rec.ClearCalls();
  b->Render(Rci, {});
  const std::vector<TPrimitive> drawn = Primitives(Rec.Calls());
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].Vertices.front(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(drawn[0].Vertices.back(), (TPoint3D{3, 4, 0}));
}

// --- the document's block table -------------------------------------------------------------------

TEST(BlocksOfTheDocument, AnswerTheTablesUsageQuestionsUntilANewDrawingEmptiesThem) {
  TCAD_Document doc;
  doc.New(true);
  TCAD_Layer* layer = doc.Layers().NewLayer("BLK");
  TCAD_Block* block = doc.Blockliste().NewItem();
  block->SetBlockName("B");
  TCAD_Entity* line = block->EntityList().AddLine(1, 1, 0, {0, 0, 1}, 0, {0, 0, 0}, {1, 0, 0});
  line->SetLayerID(layer->ID());
  block->EntityList().AddText(1, 1, 0, {0, 0, 1}, 0, 0, {}, {}, "t", "BLOCKSTYLE", 1, 1, 0, 0, 0, 0);

  EXPECT_TRUE(layer->IsLayerUsed());
  EXPECT_TRUE(doc.BlocksUseStyle("BLOCKSTYLE"));
  EXPECT_FALSE(doc.BlocksUseDimStyle("01"));
  ASSERT_EQ(doc.BlockEntityLists().size(), 1u);
  EXPECT_EQ(doc.BlockEntityLists()[0], &block->EntityList());

  doc.New(true);
  EXPECT_EQ(doc.Blockliste().Count(), 0);
  EXPECT_TRUE(doc.BlockEntityLists().empty());
  EXPECT_FALSE(doc.BlocksUseStyle("BLOCKSTYLE"));
}

TEST(BlocksOfTheDocument, OutliveTheDrawingAndItsPaperSpacesSoTheirEntitiesMayReleaseTheirBlocks) {
  for (const bool inPaperSpace : {false, true}) {
    int pictureFrees = 0, ownerFrees = 0;
    {
      TCAD_Document doc;
      InstallEntityListFactory(doc);
      doc.New(true);
      auto* constructionList = inPaperSpace
                                   ? &doc.PaperSpaces().NewPaperSpace("Sheet")->EntityList()
                                   : dynamic_cast<TCAD_EntityList*>(doc.CurrentConstruction()->Entities());
      ASSERT_NE(constructionList, nullptr);
      TCAD_Block* picture = doc.Blockliste().NewItem();
      picture->SetBlockName("*D1");
      auto counted = std::make_unique<TCountingPoint>(picture->EntityList(), pictureFrees);
      picture->EntityList().AddEntity(std::move(counted));
      auto owner = std::make_unique<TCountingPoint>(*constructionList, ownerFrees);
      owner->OwnedIn = &doc.Blockliste();
      owner->OwnedName = "*D1";
      constructionList->AddEntity(std::move(owner));
    }
    EXPECT_EQ(ownerFrees, 1) << inPaperSpace;
    EXPECT_EQ(pictureFrees, 1) << inPaperSpace;
  }
}

// --- XML form -------------------------------------------------------------------------------------

namespace {

pugi::xml_node Parsed(pugi::xml_document& aDocument, const char* aText) {
  EXPECT_TRUE(aDocument.load_string(aText));
  return aDocument.document_element();
}

}  // namespace

TEST_F(Blocks, ComeBackFromTheirXMLWithNameEntitiesAndStatusButNotTheBasePoint) {
  Blocklist.SetUpdateNr(12);
  Blocklist.SetSortOrder(-3);
  Blocklist.SetUniObjectID(77);
  TCAD_Block* b = Named("Frame", "2F");
  b->SetBasePoint({5, 6, 7});
  Line(*b, {0, 0, 0}, {1, 0, 0})->SetColIndex(3);
  Line(*b, {0, 0, 0}, {0, 1, 0});
  Named("Empty");

  pugi::xml_document xml;
  ASSERT_TRUE(Blocklist.SaveToXML(xml, "blocks"));
  pugi::xml_node written = xml.child("blocklist");
  EXPECT_STREQ(written.attribute("name").value(), "blocks");

  TCAD_BlockList loaded(&Doc);
  loaded.NewItem()->SetBlockName("old");
  ASSERT_TRUE(loaded.LoadFromXML(written));
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.UpdateNr(), 12);
  EXPECT_EQ(loaded.SortOrder(), -3);
  EXPECT_EQ(loaded.UniObjectID(), 77);
  EXPECT_EQ(loaded.GetBlockByName("old"), nullptr);
  TCAD_Block* frame = loaded.GetItem(0);
  EXPECT_EQ(frame->BlockName(), "Frame");
  EXPECT_EQ(frame->Handle(), "");
  EXPECT_EQ(frame->BasePoint(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(frame->TranslationMatrix(), foundation::IdentityMatrix);
  ASSERT_EQ(frame->EntityList().Count(), 2);
  EXPECT_EQ(frame->EntityList().GetItem(0)->EntityKind(), ek::Line);
  EXPECT_EQ(frame->EntityList().GetItem(0)->ColIndex(), 3);
  EXPECT_EQ(loaded.GetItem(1)->EntityList().Count(), 0);
}

TEST_F(Blocks, ReadWhatABlockElementNamesAndSkipNamedBlocksOfAList) {
  pugi::xml_document xml;
  pugi::xml_node list = Parsed(xml, R"(<blocklist>
      <int name="FUpdateNr" value="x7"/>
      <int name="FStatusDef" value="8"/>
      <block name="skipped"><str name="FBlockName" value="S"/></block>
      <block>
        <str name="FBlockName" value="Kept"/><str name="FHandle" value="1A"/><str name="FLayerName" value="L"/>
        <int name="FBlockFlag" value="4"/><point3d name="FBasePoint" x="1" y="2" z="3"/>
      </block>
      <other/>
    </blocklist>)");
  ASSERT_TRUE(Blocklist.LoadFromXML(list));
  ASSERT_EQ(Blocklist.Count(), 1);
  EXPECT_EQ(Blocklist.UpdateNr(), 0);  // malformed: the default
  EXPECT_TRUE(Blocklist.GetStatus_Changed());
  TCAD_Block* kept = Blocklist.GetItem(0);
  EXPECT_EQ(kept->BlockName(), "Kept");
  EXPECT_EQ(kept->Handle(), "1A");
  EXPECT_EQ(kept->LayerName(), "L");
  EXPECT_EQ(kept->BlockFlag(), 4);
  // (1, 2, 3) - (1, 2, 3)
  EXPECT_EQ(foundation::TransformPoint({1, 2, 3}, kept->TranslationMatrix()), (TPoint3D{0, 0, 0}));

  pugi::xml_document foreign;
  Named("lost");
  EXPECT_FALSE(Blocklist.LoadFromXML(Parsed(foreign, "<blocks/>")));
  EXPECT_EQ(Blocklist.Count(), 0);
}

TEST_F(Blocks, LeaveNothingHalfReadWhenABlockHoldsAnEntityThatCannotBeRead) {
  const char* damaged = R"(<block><str name="FBlockName" value="Bad"/>
      <entitylist name="FEntityList"><entity kind="250"/></entitylist></block>)";
  Named("before");
  pugi::xml_document xml;
  pugi::xml_node block = Parsed(xml, damaged);
  EXPECT_THROW(Blocklist.NewItemFromXML(block), ECADXMLError);
  EXPECT_EQ(Blocklist.Count(), 1);

  pugi::xml_document listXml;
  pugi::xml_node list = listXml.append_child("blocklist");
  list.append_copy(block);
  EXPECT_THROW(Blocklist.LoadFromXML(list), ECADXMLError);
  ASSERT_EQ(Blocklist.Count(), 1);
  EXPECT_EQ(Blocklist.GetItem(0)->BlockName(), "before");

  pugi::xml_document notABlock;
  Blocklist.SetChanged(false);
  EXPECT_EQ(Blocklist.NewItemFromXML(Parsed(notABlock, "<entity/>")), nullptr);
  EXPECT_EQ(Blocklist.Count(), 1);
  EXPECT_TRUE(Blocklist.GetChanged());
}

TEST_F(Blocks, AreReadFromAFileWhenItExists) {
  test_support::TempDir dir;
  EXPECT_EQ(Blocklist.NewItemFromXMLFile(dir.File("missing.xml")), nullptr);
  test_support::WriteFile(dir.File("arrow.xml"), R"(<block><str name="FBlockName" value="_ARROW"/></block>)");
  TCAD_Block* arrow = Blocklist.NewItemFromXMLFile(dir.File("arrow.xml"));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(Blocklist.GetBlockByName("_ARROW"), arrow);
  test_support::WriteFile(dir.File("broken.xml"), "<block><str name=");
  EXPECT_THROW(Blocklist.NewItemFromXMLFile(dir.File("broken.xml")), ECADXMLError);
  EXPECT_EQ(Blocklist.Count(), 1);
}
