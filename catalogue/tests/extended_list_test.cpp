/*
 * Checks the list the catalogue uses for its objects, together with the ID its items carry. The
 * list holds plain pointers and never deletes them, so the tests can fill it with local objects.
 * Queries build new lists and leave their source as it was. Positions outside the list raise an
 * error, while searches without a match answer null or false.
 */
#include "catalogue/extended_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace catalogue {
namespace {

class TItem : public TDBObject {
 public:
  explicit TItem(int id) { SetID(id); }
};

TEST(TDBObject, StartsWithIdMinusOneAndAssignCopiesTheId) {
  TDBObject source;
  EXPECT_EQ(source.ID(), -1);
  source.SetID(42);
  TDBObject target;
  target.Assign(source);
  EXPECT_EQ(target.ID(), 42);
}

TEST(TExtendedList, GetByIdReturnsTheFirstMatchOrNothing) {
  TItem a(1), b(2), c(2);
  auto list = std::make_shared<TExtendedList<TItem>>(std::vector<TItem*>{&a, &b, &c});
  EXPECT_EQ(list->GetByID(2), &b);
  EXPECT_EQ(list->GetByID(3), nullptr);
  // An object without an ID of its own has -1, yet asking an empty list for -1 still finds
  // nothing.
  EXPECT_EQ(TExtendedList<TItem>().GetByID(-1), nullptr);
}

TEST(TExtendedList, AddAllNewAppendsOnlyObjectsNotYetInTheList) {
  TItem a(1), b(2), c(3), twinOfA(1);
  TExtendedList<TItem> list(std::vector<TItem*>{&a, &b});
  // c is new and appended, b is already there, twinOfA is new, and the second c is refused because
  // the first was just added. Duplicates within the source are thus caught too.
  auto source = std::make_shared<TExtendedList<TItem>>(std::vector<TItem*>{&c, &b, &twinOfA, &c});
  list.AddAllNew(source);
  // identity, not contents: the twin with the same id is a different object
  EXPECT_EQ(list.Items(), (std::vector<TItem*>{&a, &b, &c, &twinOfA}));
}

TEST(TExtendedList, AddAllNewOfItselfOrOfNothingLeavesTheListUnchanged) {
  TItem a(1), b(2);
  TExtendedList<TItem> list(std::vector<TItem*>{&a, &b});
  // Source and target are the same list here, so it must not grow while it is being read. The
  // calls below pass null as a plain pointer and as a shared one, and both count as an empty
  // source.
  list.AddAllNew(&list);
  list.AddAllNew(static_cast<const IExtendedList<TItem>*>(nullptr));
  list.AddAllNew(std::shared_ptr<IExtendedList<TItem>>());
  EXPECT_EQ(list.Items(), (std::vector<TItem*>{&a, &b}));
}

TEST(TExtendedList, NeverOwnsItsItems) {
  auto item = std::make_unique<TItem>(5);
  std::weak_ptr<IExtendedList<TItem>> observed;
  {
    auto list = std::make_shared<TExtendedList<TItem>>();
    list->Add(item.get());
    // Add, unlike AddAllNew, accepts the same object twice. A list that deleted its items would
    // delete this one twice.
    list->Add(item.get());
    observed = list;
    list->Clear();
  }
  EXPECT_TRUE(observed.expired());
  EXPECT_EQ(item->ID(), 5);  // still alive: the list only referred to it
}

TEST(TExtendedList, QueriesReturnNewListsInSourceOrderAndLeaveTheSourceAlone) {
  TItem a(3), b(1), c(2);
  auto list = std::make_shared<TExtendedList<TItem>>(std::vector<TItem*>{&a, &b, &c});
  auto odd = list->Where([](const TItem* item) { return item->ID() % 2 == 1; });
  EXPECT_EQ(odd->Items(), (std::vector<TItem*>{&a, &b}));
  // The comparison says whether x comes before y, so IDs 3, 1, 2 are returned as 1, 2, 3.
  auto sorted = list->Ordered([](const TItem* x, const TItem* y) { return x->ID() < y->ID(); });
  EXPECT_EQ(sorted->Items(), (std::vector<TItem*>{&b, &c, &a}));
  EXPECT_EQ(list->Items(), (std::vector<TItem*>{&a, &b, &c}));
  EXPECT_EQ(list->FirstOrDefault([](const TItem* item) { return item->ID() < 3; }), &b);
  EXPECT_EQ(list->FirstOrDefault([](const TItem* item) { return item->ID() > 3; }), nullptr);
  EXPECT_TRUE(list->Any([](const TItem* item) { return item->ID() == 2; }));
  EXPECT_TRUE(list->Contains(&c));
  EXPECT_EQ(list->IndexOf(&c), 2);
  std::vector<int> visited;
  list->ForEach([&](TItem* item) { visited.push_back(item->ID()); });
  EXPECT_EQ(visited, (std::vector<int>{3, 1, 2}));
}

// First raises on an empty list where FirstOrDefault returns null, and Remove reports an absent
// object with false. Callers choose by whether an empty list is an error to them.
TEST(TExtendedList, RaisesForPositionsOutsideTheList) {
  TExtendedList<TItem> list;
  EXPECT_THROW(list.First(), ECatalogueError);
  EXPECT_THROW(list.GetItem(0), ECatalogueError);
  EXPECT_THROW(list.Delete(0), ECatalogueError);
  EXPECT_EQ(list.FirstOrDefault(), nullptr);
  TItem a(1);
  EXPECT_FALSE(list.Remove(&a));
}

}  // namespace
}  // namespace catalogue
