#include "uniobject/universal_object.h"

#include <gtest/gtest.h>

#include "uniobject/property_list.h"
#include "uniobject/tests/uni_test_fixture.h"
#include "uniobject/universal_list.h"

namespace uniobject {
namespace {

using TUniversalObjectTest = test::TUniTest;

TEST_F(TUniversalObjectTest, ANewObjectIsChangedAndNotYetInItsList) {
  TUniversalList list;
  auto object = std::make_unique<TUniversalObject>(-2, 0, 5, 0, 0, "A", &list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(object->ParentList(), &list);
  EXPECT_EQ(object->StatusDef(), 8);  // only bit 3, Status_Changed
  EXPECT_EQ(object->ServerInfo(), TServerInfo::siNone);
  EXPECT_EQ(object->LastUpdate(), 36526.0);
  EXPECT_EQ(object->ChildList(), nullptr);
  list.Add(std::move(object), true);
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(TUniversalObjectTest, WritesMarkTheObjectChangedAsTheirRulesSay) {
  TUniversalObject object(-2, 0, 0, 0, 0, "A", nullptr);
  object.ResetStatus();
  object.SetSortOrder(0);  // the current value: no change
  EXPECT_FALSE(object.Status_Changed());
  object.SetName("A");  // the current value still marks it
  EXPECT_TRUE(object.Status_Changed());
  object.ResetStatus();
  object.SetStatus_Deleted(true);
  EXPECT_TRUE(object.Status_Changed());
  object.ResetStatus();
  object.SetStatus_Deleted(false);
  EXPECT_FALSE(object.Status_Changed());
}

TEST_F(TUniversalObjectTest, PrivateBitsLieAboveBitFourteen) {
  TUniversalObject object(-2, 0, 0, 0, 0, "A", nullptr);
  object.ResetStatus();
  object.SetPrivateStatusBit(16, true);
  EXPECT_EQ(object.StatusDef(), 0);
  object.SetPrivateStatusBit(0, true);
  EXPECT_EQ(object.StatusDef(), 1 << 15);
  EXPECT_TRUE(object.GetPrivateStatusBit(0));
}

TEST_F(TUniversalObjectTest, ChangeQueriesLookAtIdentityTypeAndStatus) {
  TUniversalObject object(-2, 0, 3, 0, 0, "A", nullptr);
  object.ResetStatus();
  EXPECT_TRUE(object.HasObjectChanges(TSearchTyp::stObjectNew, false, false));
  EXPECT_FALSE(object.HasObjectChanges(TSearchTyp::stObjectChanged, false, false));
  EXPECT_FALSE(object.HasObjectChanges(TSearchTyp::stObjectTypNew, false, false));
  EXPECT_TRUE(object.HasObjectChanges(TSearchTyp::stAll, false, false));
  object.SetID(4);
  object.ResetStatus();
  EXPECT_FALSE(object.HasObjectChanges(TSearchTyp::stAllChanging, false, false));
  object.PrepareChildList().NewItem(-7, 0, 1, "child");
  EXPECT_FALSE(object.HasObjectChanges(TSearchTyp::stObjectNew, false, false));
  EXPECT_TRUE(object.HasObjectChanges(TSearchTyp::stObjectNew, true, false));
}

TEST_F(TUniversalObjectTest, NewerRuleSeesAWrappedUpdateCounter) {
  TUniversalObject own(1, 0, 0, 0, 0, "own", nullptr);
  TUniversalObject source(1, 0, 0, 0, 0, "source", nullptr);
  own.SetUpdateNr(32767);
  source.SetUpdateNr(1);
  source.SetLastUpdate(own.LastUpdate() + 1.0);
  EXPECT_TRUE(ObjectIsOlder(own, source));
  source.SetLastUpdate(own.LastUpdate());
  EXPECT_FALSE(ObjectIsOlder(own, source));
  source.SetUpdateNr(32767);
  source.SetLastUpdate(own.LastUpdate() + 1.0);
  EXPECT_FALSE(ObjectIsOlder(own, source));  // equal numbers never count as newer
  EXPECT_TRUE(ObjectIsOlderEx(own, source, true));
}

// A (B (C, D), E): pre-order A B C D E.
class TUniversalTreeTest : public test::TUniTest {
 protected:
  TUniversalTreeTest() {
    FA = FList.NewItem(-2, 0, 1, "A");
    FB = FA->PrepareChildList().NewItem(-3, 0, 1, "B");
    FC = FB->PrepareChildList().NewItem(-4, 0, 1, "C");
    FD = FB->ChildList()->NewItem(-5, 0, 1, "D");
    FE = FA->ChildList()->NewItem(-6, 0, 1, "E");
  }
  TUniversalList FList;
  TUniversalObject *FA, *FB, *FC, *FD, *FE;
};

TEST_F(TUniversalTreeTest, NavigationWalksThePreOrder) {
  EXPECT_EQ(FA->GetNext(), FB);
  EXPECT_EQ(FB->GetNext(), FC);
  EXPECT_EQ(FD->GetNext(), FE);
  EXPECT_EQ(FE->GetNext(), nullptr);
  EXPECT_EQ(FE->GetPrev(), FD);
  EXPECT_EQ(FC->GetPrev(), FB);
  EXPECT_EQ(FA->GetPrev(), nullptr);
  EXPECT_EQ(FD->GetNextSiblingEx(), FE);
  EXPECT_EQ(FC->GetNextSibling(), FD);
  EXPECT_EQ(FD->GetFirstSibling(), FC);
  EXPECT_EQ(FA->GetLastChild(), FE);
  EXPECT_TRUE(FD->IsObjectOneChild(FA));
  EXPECT_FALSE(FA->IsObjectOneChild(FD));
  EXPECT_EQ(FD->GetListIndex(), 1);
}

TEST_F(TUniversalTreeTest, AssignCopiesTheChildLevelsAsked) {
  TUniversalObject copy(0, 0, 0, 0, 0, "", nullptr);
  copy.Assign(*FA, false, true, 1);
  EXPECT_EQ(copy.Name(), "A");
  EXPECT_EQ(copy.ID(), -2);
  ASSERT_NE(copy.ChildList(), nullptr);
  EXPECT_EQ(copy.ChildList()->Count(), 2);
  EXPECT_EQ(copy.ChildList()->Get(0)->ChildList(), nullptr);  // one level only
  copy.Assign(*FA, false, true, 0);
  EXPECT_EQ(copy.ChildList()->CountOfAllObjects(), 4);
  EXPECT_EQ(copy.ChildList()->Get(0)->ParentList(), copy.ChildList());
}

TEST_F(TUniversalTreeTest, AnObjectCanTakeOverItsOwnChild) {
  // The source lies in the object's own child list, which the assignment replaces: B's children
  // C and D must be copied before A's old list (holding B) is freed.
  FA->Assign(*FB, true, true, 0);
  EXPECT_EQ(FA->Name(), "B");
  ASSERT_NE(FA->ChildList(), nullptr);
  ASSERT_EQ(FA->ChildList()->Count(), 2);
  EXPECT_EQ(FA->ChildList()->Get(1)->Name(), "D");
}

}  // namespace
}  // namespace uniobject

namespace uniobject {
namespace {

class TMergeTest : public test::TUniTest {
 protected:
  TMergeTest() : FOwn(1, 0, 0, 0, 0, "own", nullptr), FSource(1, 0, 0, 0, 0, "source", nullptr) {}
  void Merge(bool aUseLastUpdateTimeProperties) {
    FOwn.Assign_OnlyNewerData(&FSource, true, aUseLastUpdateTimeProperties, true, false, false, FChanged,
                              false, FOnlySecurity);
  }
  TUniversalObject FOwn, FSource;
  bool FChanged = true, FOnlySecurity = true;
};

TEST_F(TMergeTest, ANewerSourceIsTakenOverButKeepsTheOwnDataAndImages) {
  int marker = 0;
  FOwn.SetData(&marker);
  FOwn.SetImageIndex(4);
  FOwn.SetUpdateNr(32767);
  FSource.SetUpdateNr(1);  // a wrapped counter with a later time
  FSource.SetLastUpdate(FOwn.LastUpdate() + 1.0);
  Merge(false);
  EXPECT_TRUE(FChanged);
  EXPECT_FALSE(FOnlySecurity);
  EXPECT_EQ(FOwn.Name(), "source");
  EXPECT_EQ(FOwn.Data(), &marker);
  EXPECT_EQ(FOwn.ImageIndex(), 4);
  EXPECT_FALSE(FOwn.Status_Changed());  // reset as asked
}

TEST_F(TMergeTest, EqualUpdateNumbersTakeOnlyTheSecurityValue) {
  Merge(false);
  EXPECT_FALSE(FChanged);
  EXPECT_FALSE(FOnlySecurity);
  FSource.SetSecurityValue(3);
  Merge(false);
  EXPECT_TRUE(FChanged);
  EXPECT_TRUE(FOnlySecurity);
  EXPECT_EQ(FOwn.SecurityValue(), 3);
  EXPECT_EQ(FOwn.Name(), "own");
}

TEST_F(TMergeTest, ShortValuesMoreThanFiveSecondsOlderAreReplaced) {
  for (auto [seconds, replaced] : {std::pair{4, false}, std::pair{6, true}}) {
    SCOPED_TRACE(seconds);
    FOwn.FreeAndNilShortPropertyList();
    FOwn.SetShortText(1, "alt");
    FSource.SetShortText(1, "neu");
    FSource.SearchShortPropertyByID(1)->SetLastUpdate(FOwn.SearchShortPropertyByID(1)->LastUpdate() +
                                                      seconds / 86400.0);
    Merge(true);
    EXPECT_EQ(FOwn.SearchShortPropertyByID(1)->GetValueAsString(), replaced ? "neu" : "alt");
    EXPECT_EQ(FChanged, replaced);
  }
  FSource.SetShortDouble(2, 1.5);  // missing values are appended
  Merge(true);
  EXPECT_TRUE(FChanged);
  EXPECT_EQ(FOwn.ShortProps()->Count(), 2);
}

}  // namespace
}  // namespace uniobject
