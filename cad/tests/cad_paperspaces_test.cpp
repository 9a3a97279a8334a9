/*
 * Exercises the paper space list of a drawing document and the paper spaces it owns: lookup,
 * removal, change reports, extents and copying. The fixture starts a new drawing for each test and
 * attaches a log to the list's change event. A change made on a paper space travels through its
 * owning list to that event, with the changed object as sender, so the tests compare logged
 * addresses to tell a change of the list from a change of one member. Two tests do without the
 * fixture because they look only at freshly constructed objects.
 */
#include "cad/cad_paperspaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "foundation/matrix.h"

namespace cad {
namespace {

using foundation::TPoint3D;

// Records every sender that reaches an OnChange.
struct TChangeLog {
  std::vector<const void*> Senders;
  TCAD_NotifyEvent Handler() {
    // The handler keeps the address of this log, so a copy of the log would not receive the calls.
    return [this](const void* Sender) { Senders.push_back(Sender); };
  }
};

struct TPaperSpaceFixture : ::testing::Test {
  TCAD_Document Doc;
  // Bound to the document's own list, so Doc has to be declared before it: members are initialised
  // in declaration order.
  TCAD_PaperSpaceList& Spaces = Doc.PaperSpaces();
  TChangeLog Log;

  void SetUp() override {
    Doc.New(true);
    // Attached after New, so nothing the new drawing does to the list ends up in the log.
    Spaces.OnChange = Log.Handler();
  }
  // A line from a to b on the paper space; its handle comes from the document's seed.
  TCAD_Entity* AddLine(TCAD_PaperSpace& aSpace, const TPoint3D& a, const TPoint3D& b) {
    return aSpace.EntityList().AddLine(1, 1.0, 0, {0, 0, 1}, 0.0, a, b);
  }
};

TEST(TCAD_PaperSpaceList, StartsEmptyWithTheObjectStoreDefaults) {
  TCAD_PaperSpaceList spaces;
  EXPECT_EQ(spaces.Count(), 0);
  EXPECT_EQ(spaces.UniObjectID(), -6);
  EXPECT_EQ(spaces.SecurityValue(), 2147483647);
  EXPECT_EQ(spaces.SortOrder(), 0);
  EXPECT_EQ(spaces.UpdateNr(), 0);
  EXPECT_EQ(spaces.LastUpdate(), 0.0);
  EXPECT_EQ(spaces.Serverinfo(), 0);
  EXPECT_FALSE(spaces.Status_Changed());
  EXPECT_FALSE(spaces.Status_Deleted());
}

TEST(TCAD_PaperSpace, ItsSheetMatrixTurnsYAndZOver) {
  TCAD_PaperSpace space(nullptr);
  // Negating both y and z is a half turn about the x axis, not a mirroring.
  const TPoint3D p = foundation::TransformPoint({1, 2, 3}, space.OCS());
  EXPECT_EQ(p, (TPoint3D{1, -2, -3}));
}

TEST_F(TPaperSpaceFixture, FindsNamesInAnyCaseButHandlesExactly) {
  const int first = Spaces.Create_Or_Find_PaperSpace("Model");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(Spaces.Create_Or_Find_PaperSpace("MODEL"), 0);
  ASSERT_EQ(Spaces.Count(), 1);
  TCAD_PaperSpace* model = Spaces.Get(0);
  model->SetPaperSpaceHandle("1F");
  EXPECT_EQ(Spaces.IndexOfName("model"), 0);
  EXPECT_EQ(Spaces.GetPaperSpace("mOdEl"), model);
  EXPECT_EQ(Spaces.IndexOfHandle("1F"), 0);
  EXPECT_EQ(Spaces.IndexOfHandle("1f"), -1);
  EXPECT_EQ(Spaces.GetPaperSpace_ByHandle("1f"), nullptr);
  // An index out of range gives null here, whereas the line type list throws EListError.
  EXPECT_EQ(Spaces.Get(-1), nullptr);
  EXPECT_EQ(Spaces.Get(1), nullptr);
}

TEST_F(TPaperSpaceFixture, RemovesAndDeletesOnlyWhatIsThere) {
  Spaces.NewPaperSpace("A");
  Spaces.NewPaperSpace("B");
  EXPECT_EQ(Spaces.Remove("absent"), -1);
  EXPECT_EQ(Spaces.Count(), 2);
  EXPECT_FALSE(Spaces.Delete(5));
  EXPECT_EQ(Spaces.Count(), 2);
  // Delete answers false even when it freed the paper space.
  EXPECT_FALSE(Spaces.Delete(0));
  ASSERT_EQ(Spaces.Count(), 1);
  EXPECT_EQ(Spaces.Get(0)->Name(), "B");
  // The name matches in any case, and the result is the index the paper space had before it was
  // removed.
  EXPECT_EQ(Spaces.Remove("b"), 0);
  EXPECT_EQ(Spaces.Count(), 0);
  EXPECT_TRUE(Log.Senders.empty());
}

TEST_F(TPaperSpaceFixture, ReportsEachChangeWithTheChangedObjectAsSender) {
  TCAD_PaperSpace* sheet = Spaces.NewPaperSpace("Sheet");
  EXPECT_TRUE(Log.Senders.empty()) << "a new paper space is added silently";

  sheet->SetDescription("Sheet");
  sheet->SetDescription("SHEET");  // a change of case only is neither stored nor reported
  EXPECT_EQ(sheet->Description(), "Sheet");
  sheet->SetLayoutObjHandle("");  // reported even when equal
  sheet->SetXRefPath("x.dwg");    // never reported
  sheet->SetFlag(0);              // equal: nothing
  sheet->SetBasePoint({0, 0, 0});
  sheet->SetName("Sheet");
  // The two entries come from the first SetDescription and from SetLayoutObjHandle.
  EXPECT_EQ(Log.Senders, (std::vector<const void*>{sheet, sheet}));

  Log.Senders.clear();
  auto added = std::make_unique<TCAD_PaperSpace>(&Doc);
  // The raw pointer is taken before the move, because Add takes over ownership and leaves the
  // unique_ptr empty.
  TCAD_PaperSpace* second = added.get();
  EXPECT_EQ(Spaces.Add(std::move(added)), 1);
  EXPECT_EQ(Spaces.Add(nullptr), -1);
  second->SetFlag(3);
  // Add reports the list itself, and the rejected null leaves no entry. The second sender shows
  // that Add also connected the paper space to the list's event.
  EXPECT_EQ(Log.Senders, (std::vector<const void*>{&Spaces, second}));

  // Put frees the replaced paper space and binds the new one.
  Log.Senders.clear();
  auto replacement = std::make_unique<TCAD_PaperSpace>(&Doc);
  TCAD_PaperSpace* third = replacement.get();
  Spaces.Put(1, std::move(replacement));
  // Index 7 is out of range: the list neither grows nor reports, which is why the log below holds
  // a single entry for the two Put calls.
  Spaces.Put(7, std::make_unique<TCAD_PaperSpace>(&Doc));
  ASSERT_EQ(Spaces.Count(), 2);
  EXPECT_EQ(Spaces.Get(1), third);
  third->SetName("Third");
  Spaces.Clear();
  EXPECT_EQ(Log.Senders, (std::vector<const void*>{&Spaces, third, &Spaces}));
  EXPECT_EQ(Spaces.Count(), 0);
}

TEST_F(TPaperSpaceFixture, FindsEntitiesAndExtentsOverItsPaperSpaces) {
  TCAD_PaperSpace* a = Spaces.NewPaperSpace("A");
  TCAD_PaperSpace* b = Spaces.NewPaperSpace("B");
  // The corners start inverted, maximum very low and minimum very high, so leftover start values
  // cannot pass for the real extents.
  TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
  EXPECT_FALSE(a->max_min_extents(emax, emin)) << "an empty sheet has no extents";
  AddLine(*a, {0, 0, 0}, {1, 1, 0});
  TCAD_Entity* onB = AddLine(*b, {10, 20, 0}, {30, -40, 5});
  ASSERT_NE(onB, nullptr);
  // The list searches across its paper spaces, while a single paper space knows only its own
  // entities.
  EXPECT_EQ(Spaces.GetEntityByHandle(onB->Entityhandle()), onB);
  EXPECT_EQ(a->GetEntityByHandle(onB->Entityhandle()), nullptr);
  EXPECT_EQ(Spaces.GetEntityByHandle("nope"), nullptr);
  // The two corners of the line on B: max (30, 20, 5), min (10, -40, 0).
  ASSERT_TRUE(b->max_min_extents(emax, emin));
  EXPECT_EQ(emax, (TPoint3D{30, 20, 5}));
  // The minimum x of 10 also shows that the line on A, which starts at x 0, does not count towards
  // B.
  EXPECT_EQ(emin, (TPoint3D{10, -40, 0}));
}

TEST_F(TPaperSpaceFixture, AssignCopiesFieldsAndEntitiesButNotTheMatrix) {
  TCAD_PaperSpace* source = Spaces.NewPaperSpace("Sheet");
  source->SetPaperSpaceHandle("2A");
  source->SetFlag(4);
  source->SetXRefPath("ref.dwg");
  source->SetBasePoint({1, 2, 3});
  source->SetDescription("Plan");
  source->SetLayoutObjHandle("1B");
  AddLine(*source, {0, 0, 0}, {5, 5, 0});
  // A matrix without the sheet's half turn, so a copied matrix would leave the signs of y and z
  // unchanged in the check below.
  foundation::Matrix moved = foundation::IdentityMatrix;
  moved.At(3, 0) = 7;
  source->SetOCS(moved);
  Spaces.SetUpdateNr(3);
  Spaces.SetSortOrder(9);
  Spaces.SetStatus_Deleted(true);

  TCAD_PaperSpaceList copy(&Doc);
  copy.Assign(Spaces);
  ASSERT_EQ(copy.Count(), 1);
  const TCAD_PaperSpace& c = *copy.Get(0);
  EXPECT_EQ(c.Name(), "Sheet");
  EXPECT_EQ(c.PaperSpaceHandle(), "2A");
  EXPECT_EQ(c.Flag(), 4);
  EXPECT_EQ(c.XRefPath(), "ref.dwg");
  EXPECT_EQ(c.BasePoint(), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(c.Description(), "Plan");
  EXPECT_EQ(c.LayoutObjHandle(), "1B");
  ASSERT_EQ(c.EntityList().Count(), 1);
  EXPECT_NE(c.EntityList().GetItem(0), source->EntityList().GetItem(0)) << "entities are copied";
  EXPECT_EQ(foundation::TransformPoint({1, 1, 1}, c.OCS()), (TPoint3D{1, -1, -1})) << "own sheet matrix";
  EXPECT_EQ(copy.UpdateNr(), 3);
  EXPECT_EQ(copy.SortOrder(), 9);
  EXPECT_TRUE(copy.Status_Deleted());
  EXPECT_EQ(copy.Document(), &Doc);
  // The copy reports its own paper spaces' changes, not to the source list.
  TChangeLog copyLog;
  // Set only after Assign has filled the list, yet the copied paper space reaches it: the event is
  // looked up when a change happens, not when the member is added.
  copy.OnChange = copyLog.Handler();
  Log.Senders.clear();
  copy.Get(0)->SetName("Other");
  EXPECT_EQ(copyLog.Senders, std::vector<const void*>{copy.Get(0)});
  EXPECT_TRUE(Log.Senders.empty());
}

TEST_F(TPaperSpaceFixture, ANewDrawingEmptiesTheDocumentsPaperSpaces) {
  Spaces.NewPaperSpace("Sheet")->SetLayoutObjHandle("1A");
  EXPECT_EQ(Doc.PaperSpaceLayoutHandles(), std::vector<std::string>{"1A"});
  Doc.New(true);
  // New empties the existing list rather than replacing it, which the fixture relies on by holding
  // a reference to it across New.
  EXPECT_EQ(Spaces.Count(), 0);
}

}  // namespace
}  // namespace cad
