#include "uniobject/universal_list.h"

#include <gtest/gtest.h>

#include <limits>

#include "uniobject/property_list.h"
#include "uniobject/tests/uni_test_fixture.h"
#include "uniobject/uniobject_error.h"

namespace uniobject {
namespace {

using TUniversalListTest = test::TUniTest;

TEST_F(TUniversalListTest, ANewListIsEmptyAtLevelOne) {
  TUniversalList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.LastUpdate(), 36526.0);
  EXPECT_EQ(list.Level(), 1);
  EXPECT_EQ(list.MaxLevel(), 1);
  EXPECT_EQ(list.TopItem(), nullptr);
  EXPECT_EQ(list.FindNextFreeID_OnlyID1(), -2);
}

TEST_F(TUniversalListTest, FreeIdentitiesCountDownWithinTheHighestGeneration) {
  TUniversalList list;
  list.NewItem(-2, 0, 0, "a");
  list.NewItem(-3, 0, 0, "b");
  EXPECT_EQ(list.FindNextFreeID_OnlyID1(), -4);
  list.Get(0)->PrepareChildList().NewItem(7, 1, 0, "server");
  std::int32_t id = 0;
  std::uint8_t id2 = 0;
  list.FindNextFreeID(id, id2);
  EXPECT_EQ(id, 6);
  EXPECT_EQ(id2, 1);
}

TEST_F(TUniversalListTest, AUsedUpGenerationStartsTheNextOne) {
  TUniversalList list;
  list.NewItem(-2147483646, 3, 0, "last");
  std::int32_t id = 0;
  std::uint8_t id2 = 0;
  list.FindNextFreeID(id, id2);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(id2, 4);
  // The smallest possible ID does not wrap round to 2147483647.
  list.NewItem(std::numeric_limits<std::int32_t>::min(), 3, 0, "min");
  list.FindNextFreeID(id, id2);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(id2, 4);
}

TEST_F(TUniversalListTest, TheLastGenerationIsNotWrappedIntoTheFirst) {
  TUniversalList list;
  list.NewItem(-5, 0, 0, "existing");
  list.NewItem(-2147483646, 255, 0, "last");
  std::int32_t id = 0;
  std::uint8_t id2 = 0;
  EXPECT_THROW(list.FindNextFreeID(id, id2), EUniListError);
  list.NewItem(std::numeric_limits<std::int32_t>::min(), 0, 0, "min type");
  list.Get(2)->SetTypID(std::numeric_limits<std::int32_t>::min());
  EXPECT_THROW(list.FindNextFreeTypID(), EUniListError);
}

TEST_F(TUniversalListTest, UniqueNamesCountOnFromTheTakenOnes) {
  TUniversalList list;
  list.NewItem(-2, 0, 0, "Wall");
  list.NewItem(-3, 0, 0, "Wall1");
  EXPECT_EQ(list.FindName_AlsEindeutig("Wall", false, false, false), "Wall2");
  TUniversalList empty;
  EXPECT_EQ(empty.FindName_AlsEindeutig("Wall", false, false, true), "Wall1");
  EXPECT_EQ(empty.FindName_AlsEindeutig("", false, false, true), "");
  EXPECT_EQ(list.FindName_AlsEindeutig("WALL", false, true, false), "WALL2");
}

TEST_F(TUniversalListTest, InsertAcceptsTheEndButNotBeyond) {
  TUniversalList list;
  list.NewItem(-2, 0, 0, "a");
  auto atEnd = std::make_unique<TUniversalObject>(-3, 0, 0, 0, 0, "b", nullptr);
  EXPECT_TRUE(list.Insert(1, atEnd));
  EXPECT_EQ(atEnd, nullptr);
  auto beyond = std::make_unique<TUniversalObject>(-4, 0, 0, 0, 0, "c", nullptr);
  EXPECT_FALSE(list.Insert(3, beyond));
  EXPECT_NE(beyond, nullptr);  // a refused item stays with the caller
  EXPECT_EQ(LastMessage(),
            "Der angegebene Index liegt außerhalb der Grenzwerte.  -  Index: 3, Maximal möglicher Wert: 2");
  auto front = std::make_unique<TUniversalObject>(-5, 0, 0, 0, 0, "d", nullptr);
  EXPECT_TRUE(list.Insert(0, front));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.IndexOfObject(list.Get(i)), i);
  EXPECT_EQ(list.Get(1)->Name(), "a");
}

TEST_F(TUniversalListTest, MovingIntoTheOwnListOrOwnSubtreeIsRefused) {
  TUniversalList list;
  TUniversalObject* a = list.NewItem(-2, 0, 0, "a");
  TUniversalObject* b = a->PrepareChildList().NewItem(-3, 0, 0, "b");
  TUniversalList& below = b->PrepareChildList();
  EXPECT_FALSE(list.MoveObjectIntoOtherChildList(a, &list));
  EXPECT_FALSE(list.MoveObjectIntoOtherChildList(a, &below));
  EXPECT_FALSE(list.MoveObjectIntoOtherChildList(a, a->ChildList()));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(a->ChildList()->Count(), 1);
}

TEST_F(TUniversalListTest, MovingAnObjectTakesTheNewParentIdentity) {
  TUniversalList list;
  TUniversalObject* heading = list.NewItem(-2, 0, 0, "heading");
  TUniversalObject* line = list.NewItem(-3, 0, 0, "line");
  line->ResetStatus();
  TUniversalList& children = heading->PrepareChildList();
  EXPECT_TRUE(list.MoveObjectIntoOtherChildList(line, &children));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(children.Get(0), line);
  EXPECT_EQ(line->ParentList(), &children);
  EXPECT_EQ(line->ParentID(), -2);
  EXPECT_TRUE(line->Status_Changed());
  EXPECT_TRUE(line->StatusBit(sbStatus_Moved));
  EXPECT_TRUE(heading->StatusBit(sbChildsExists));
  // Back to the top: the heading's list is now empty.
  EXPECT_TRUE(children.MoveObjectIntoOtherChildList(line, &list));
  EXPECT_FALSE(heading->StatusBit(sbChildsExists));
  EXPECT_EQ(line->ParentID(), 0);
}

TEST_F(TUniversalListTest, SearchesWalkTheSubtreeInPreOrder) {
  TUniversalList list;
  TUniversalObject* a = list.NewItem(-2, 0, 1, "a");
  TUniversalObject* deep = a->PrepareChildList().NewItem(-3, 0, 2, "Wand");
  TUniversalObject* top = list.NewItem(-4, 0, 2, "wand");
  EXPECT_EQ(list.SearchObjectByTypID(2, false), deep);
  EXPECT_EQ(list.SearchObjectByTypID(2, true), top);
  EXPECT_EQ(list.SearchObject(-3, 0, 2, false), deep);
  EXPECT_EQ(list.SearchObject(-3, 0, 1, false), nullptr);
  EXPECT_EQ(list.SearchObjectByName("WAND", false, true), deep);
  EXPECT_EQ(list.SearchObjectByName("wand", false, false), top);
  EXPECT_EQ(list.IndexOfName("WAND"), 1);
  EXPECT_EQ(list.CountOfAllObjects(), 3);
  EXPECT_EQ(list.MaxLevel(), 2);
  EXPECT_EQ(a->ChildList()->Level(), 2);
}

TEST_F(TUniversalListTest, RemoveReportsWhetherItRemoved) {
  TUniversalList list;
  TUniversalObject* a = list.NewItem(-2, 0, 1, "a");
  a->PrepareChildList().NewItem(-3, 0, 1, "b");
  a->ChildList()->NewItem(-4, 0, 1, "c");
  EXPECT_EQ(list.Remove(-4, 0, 1), 1);
  EXPECT_EQ(list.Remove(-4, 0, 1), -1);
  EXPECT_EQ(a->ChildList()->Count(), 1);
  EXPECT_EQ(list.Remove_Objekt(a->ChildList()->Get(0)), -1);  // not in this list
  auto taken = a->ChildList()->Extract_Objekt(a->ChildList()->Get(0));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->Name(), "b");
}

TEST_F(TUniversalListTest, ParentChainIsABorrowedView) {
  TUniversalList list;
  TUniversalObject* a = list.NewItem(-2, 0, 0, "a");
  TUniversalObject* b = a->PrepareChildList().NewItem(-3, 0, 0, "b");
  TUniversalObject* c = b->PrepareChildList().NewItem(-4, 0, 0, "c");
  for (int round = 0; round < 2; ++round) {
    const TUniversalObjectView chain = TUniversalList::GetParentOfParent_ObjectList(c, false);
    EXPECT_EQ(chain, (TUniversalObjectView{b, a}));
  }
  EXPECT_EQ(TUniversalList::GetParentOfParent_ObjectList(c, true), (TUniversalObjectView{a, b}));
  EXPECT_EQ(list.CountOfAllObjects(), 3);  // the tree is untouched
}

TEST_F(TUniversalListTest, SortsKeepSlotNumbersAndReachChildLists) {
  TUniversalList list;
  for (const char* name : {"d", "b", "a", "c"}) list.NewItem(-2, 0, 0, name);
  TUniversalList& children = list.Get(0)->PrepareChildList();
  children.NewItem(-3, 0, 0, "z");
  children.NewItem(-4, 0, 0, "y");
  list.CustomSort([](const TUniversalObject&, const TUniversalObject&) { return false; }, false);
  EXPECT_EQ(list.Get(0)->Name(), "d");
  list.AlphaSort(true, true);
  EXPECT_EQ(children.Get(0)->Name(), "z");  // one level only
  std::string order;
  for (int i = 0; i < list.Count(); ++i) order += list.Get(i)->Name();
  EXPECT_EQ(order, "abcd");
  list.AlphaSort(true, false);
  EXPECT_EQ(children.Get(0)->Name(), "y");
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.IndexOfObject(list.Get(i)), i);
  list.AlphaSort(false, true);
  EXPECT_EQ(list.Get(0)->Name(), "d");
}

TEST_F(TUniversalListTest, ListsGrowInStepsOfFourThenEight) {
  TUniversalList list;
  list.NewItem(-2, 0, 0, "a");
  EXPECT_EQ(list.Capacity(), 4u);
  for (int i = 1; i < 16; ++i) list.NewItem(-2 - i, 0, 0, "x");
  EXPECT_EQ(list.Capacity(), 16u);
  list.NewItem(-20, 0, 0, "x");
  EXPECT_EQ(list.Capacity(), 24u);
}

}  // namespace
}  // namespace uniobject

namespace uniobject {
namespace {

// An object whose references are a text and a long integer.
TUniversalObject* WithRefs(TUniversalList& aList, const std::string& aName, const std::string& aText,
                           std::int32_t aNumber) {
  TUniversalObject* object = aList.NewItem(-2, 0, 0, aName);
  object->SetRefs(std::make_unique<TPropertyList_Short>(object));
  dynamic_cast<TPr_Text_Short&>(*object->Refs()->NewItem(nullptr, TPropertyKind::pkText))
      .SetValue_Text(aText);
  dynamic_cast<TPr_LongInt_Short&>(*object->Refs()->NewItem(nullptr, TPropertyKind::pkLongInt))
      .SetValue(aNumber);
  return object;
}

TEST_F(TUniversalListTest, ReferencesFindAndOrderObjects) {
  TUniversalList list;
  list.NewItem(-1, 0, 0, "no references");
  WithRefs(list, "b2", "b", 2);
  TUniversalObject* b1 = WithRefs(list, "b1", "b", 1);
  WithRefs(list, "a9", "a", 9);
  TPropertyList_Short pattern(nullptr);
  dynamic_cast<TPr_Text_Short&>(*pattern.NewItem(nullptr, TPropertyKind::pkText)).SetValue_Text("b");
  dynamic_cast<TPr_LongInt_Short&>(*pattern.NewItem(nullptr, TPropertyKind::pkLongInt)).SetValue(1);
  EXPECT_EQ(list.SearchObjectByRef(&pattern, true), b1);
  TPropertyList_Short empty(nullptr);
  EXPECT_EQ(list.SearchObjectByRef(&empty, true), nullptr);

  list.RefSort(true);
  std::string order;
  for (int i = 0; i < list.Count(); ++i) order += list.Get(i)->Name() + " ";
  EXPECT_EQ(order, "no references a9 b1 b2 ");  // a missing list first, then text, then number
}

}  // namespace
}  // namespace uniobject
