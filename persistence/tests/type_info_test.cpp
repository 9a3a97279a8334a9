/*
 * Checks the run-time descriptions that enums, records, classes, holders and lists provide, along
 * with the GUID and date conversions that go with them. The small types at the top are the test
 * cases. The tests fetch a description by type, or reach it from a live object through InstanceOf,
 * and then read, create or assign through it by untyped address. The last tests compare the
 * storage a description accounts for with the object itself. Expected names, kinds and gaps follow
 * the member order of these types, so adding or moving a member means updating the expectations
 * too.
 */
#include "persistence/type_info.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>

#include "persistence/enum_set.h"
#include "persistence/generic_lists.h"

namespace type_info_test {

// The ordinals follow the order of the names: shLight is 0, shMedium 1 and shDark 2. The enum and
// set tests use these numbers directly.
DV_ENUM(TShade, "TypeInfoTest", shLight, shMedium, shDark)
// Two names that differ only by case, sorted apart by another name.
DV_ENUM(TCaseTwins, "TypeInfoTest", ctValue, ctOther, ctVALUE)

using TShades = persistence::TEnumSet<TShade>;

struct TSpot {
  double X = 0;
  double Y = 0;
  DV_RECORD(TSpot, "TypeInfoTest")
  static void DvDescribe(persistence::TRecordBuilder<TSpot>& c) {
    c.Field(DV_FIELD(X));
    c.Field(DV_FIELD(Y));
  }
};

class TBase {
 public:
  // Being virtual, it makes the class polymorphic, so the actual class can be found from a TBase&,
  // and it lets a TDerived be deleted through a TBase pointer.
  virtual ~TBase() = default;
  std::int32_t FC = 0;
  DV_CLASS(TBase, void, "TypeInfoTest")
  static void DvDescribe(persistence::TClassBuilder<TBase>& c) { c.Field(DV_FIELD(FC)); }
};

class TNode;

// Holds one member for each kind of type the descriptions tell apart. Its Field calls run in the
// same order as the members, and two tests compare that order entry by entry, so a new member
// needs a name in one list and a kind in the other.
class TDerived : public TBase {
 public:
  std::int32_t FA = 0;
  std::string FB;
  TShade FShade = TShade::shLight;
  TShades FShades;
  TSpot FSpot;
  std::vector<double> FValues;
  std::unique_ptr<TDerived> FChild;  // a class may hold itself
  persistence::TObjectList<TBase> FItems;
  DV_CLASS(TDerived, TBase, "TypeInfoTest")
  static void DvDescribe(persistence::TClassBuilder<TDerived>& c) {
    c.Field(DV_FIELD(FA));
    c.Field(DV_FIELD(FB));
    c.Field(DV_FIELD(FShade));
    c.Field(DV_FIELD(FShades));
    c.Field(DV_FIELD(FSpot));
    c.Field(DV_FIELD(FValues));
    c.Field(DV_FIELD(FChild));
    c.Field(DV_FIELD(FItems));
  }
};

// Declaring a constructor that takes an int suppresses the implicit default one, which is what
// makes CanCreate answer false for this class.
class TNeedsArgument : public TBase {
 public:
  explicit TNeedsArgument(int) {}
  DV_CLASS(TNeedsArgument, TBase, "TypeInfoTest")
};

// Descriptions that leave a member out, in the middle and at the end, and ones that name every member.
class TForgetful : public TBase {
 public:
  double FKept = 0;
  // Lies between two described members, so leaving it out opens a hole in the middle of the
  // object. A double needs no padding beside FKept, so the hole before FLast is exactly 8 bytes
  // wherever a double has 8-byte size and alignment.
  double FForgotten = 0;
  std::string FLast;
  DV_CLASS(TForgetful, TBase, "TypeInfoTest")
  static void DvDescribe(persistence::TClassBuilder<TForgetful>& c) {
    c.Field(DV_FIELD(FKept));
    c.Field(DV_FIELD(FLast));
  }
};

class TForgetfulAtTheEnd {
 public:
  virtual ~TForgetfulAtTheEnd() = default;
  double FKept = 0;
  std::int32_t FForgotten = 0;  // makes the object 24 bytes where the described members fill 16
  DV_CLASS(TForgetfulAtTheEnd, void, "TypeInfoTest")
  static void DvDescribe(persistence::TClassBuilder<TForgetfulAtTheEnd>& c) { c.Field(DV_FIELD(FKept)); }
};

// Covers storage that is accounted for without being a described field: the inherited list's own
// data and the callback, which is declared through Omit. The bool in front of the more strictly
// aligned std::function also leaves padding that must not be taken for a forgotten member.
class TWithCallback : public persistence::TObjectList<TBase> {
 public:
  bool FFlag = false;
  std::function<void()> FOnChange;
  double FValue = 0;
  DV_CLASS(TWithCallback, persistence::TObjectList<TBase>, "TypeInfoTest")
  static void DvDescribe(persistence::TClassBuilder<TWithCallback>& c) {
    c.Field(DV_FIELD(FFlag));
    c.Omit(DV_FIELD(FOnChange));
    c.Field(DV_FIELD(FValue));
  }
};

// The record counterpart of the forgetful classes: X is described and Y, the second half of the
// storage, is not.
struct TPartialSpot {
  double X = 0;
  double Y = 0;
  DV_RECORD(TPartialSpot, "TypeInfoTest")
  static void DvDescribe(persistence::TRecordBuilder<TPartialSpot>& c) { c.Field(DV_FIELD(X)); }
};

// Measures the distance on a live object, since offsetof is only conditionally supported for
// classes with virtual functions or bases. The member must lie inside the object; an address
// before it would give a negative difference that the cast turns into a huge offset.
std::size_t OffsetOf(const void* object, const void* member) {
  return static_cast<std::size_t>(static_cast<const char*>(member) - static_cast<const char*>(object));
}

}  // namespace type_info_test

using namespace type_info_test;
using persistence::TTypeKind;

TEST(TClassInfo, ListsOwnFieldsBeforeInheritedOnesInDeclarationOrder) {
  const auto& info = persistence::ClassInfoOf<TDerived>();
  std::vector<std::string> names;
  for (const auto* field : info.Fields()) names.push_back(field->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"FA", "FB", "FShade", "FShades", "FSpot", "FValues", "FChild",
                                             "FItems", "FC"}));
  EXPECT_EQ(info.QualifiedName(), "TypeInfoTest.TDerived");
  // Compares addresses, not contents: a class has a single description object, and identity is how
  // the tests here recognise a class.
  EXPECT_EQ(info.Parent(), &persistence::ClassInfoOf<TBase>());
}

TEST(TClassInfo, DescribesEachFieldWithItsKind) {
  const auto& fields = persistence::ClassInfoOf<TDerived>().Fields();
  // The unique_ptr FChild and the list FItems both count as tkObject; the closing tkInteger is the
  // inherited FC.
  const TTypeKind expected[] = {TTypeKind::tkInteger, TTypeKind::tkString, TTypeKind::tkEnumeration,
                                TTypeKind::tkSet,     TTypeKind::tkRecord, TTypeKind::tkDynArray,
                                TTypeKind::tkObject,  TTypeKind::tkObject, TTypeKind::tkInteger};
  // Has to stop the test on a mismatch, because the loop below indexes the expected array by field
  // number and would run past its end if there were more fields than kinds.
  ASSERT_EQ(fields.size(), std::size(expected));
  for (std::size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(fields[i]->Type->Kind(), expected[i]) << fields[i]->Name;
}

TEST(TClassInfo, ReachesFieldsOfAnObjectThroughItsActualClass) {
  TDerived object;
  object.FA = 7;
  object.FC = 9;
  TBase& asBase = object;
  // Starts from a base reference on purpose: the instance must still name TDerived, the class the
  // object really has.
  const persistence::TInstance instance = persistence::InstanceOf(asBase);
  EXPECT_EQ(instance.Class, &persistence::ClassInfoOf<TDerived>());
  const auto& fields = instance.Class->Fields();
  EXPECT_EQ(*static_cast<std::int32_t*>(fields[0]->AddressIn(instance.Self)), 7);
  // An inherited field is addressed relative to the class that declares it, so the pointer is
  // first converted to the TBase part. The last field is FC, hence 9.
  void* baseSelf = instance.Class->ToParent(instance.Self);
  EXPECT_EQ(*static_cast<std::int32_t*>(fields.back()->AddressIn(baseSelf)), 9);
}

// A class whose qualified name is longer than most: 12 + 62 * 4 = 260 characters of unit, a dot and 10 of
// class name, 271 in all.
class TLongNamed {
 public:
  virtual ~TLongNamed() = default;
  DV_CLASS(TLongNamed, void,
           "TypeInfoTestLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongL"
           "ongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLo"
           "ngLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLong")
};

TEST(TClassInfo, FindsRegisteredClassesByQualifiedNameWithoutRegardToCase) {
  const std::string longName =
      "TypeInfoTestLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLo"
      "ngLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLongLong"
      "LongLongLongLongLongLongLongLongLongLongLongLongLongLong.TLongNamed";
  // Guards the hand-split literal: 260 characters of unit, the dot and 10 of class name. A
  // miscounted piece shows up here instead of as a puzzling failed lookup.
  ASSERT_EQ(longName.size(), 271u);
  std::string longUpper = longName;
  // The detour through unsigned char is needed because std::toupper is undefined for negative
  // values other than EOF.
  for (char& c : longUpper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto* derived = &persistence::ClassInfoOf<TDerived>();
  const auto* longNamed = &persistence::ClassInfoOf<TLongNamed>();
  // Besides the case variants, one name is a letter short and others a letter too long: a lookup
  // must match the whole name, not a prefix.
  const struct {
    std::string Name;
    const persistence::TClassInfo* Expected;
  } cases[] = {
      {"TypeInfoTest.TDerived", derived},
      {"typeinfotest.tderived", derived},
      {"TYPEINFOTEST.TDERIVED", derived},
      {"TypeInfoTest.TMissing", nullptr},
      {"TypeInfoTest.TDerive", nullptr},
      {"TypeInfoTest.TDerivedX", nullptr},
      {"", nullptr},
      {longName, longNamed},
      {longUpper, longNamed},
      {longName + "X", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(persistence::FindClass(c.Name), c.Expected) << c.Name;
}

TEST(TClassInfo, CreatesOnlyClassesWithAParameterlessConstructor) {
  const auto& derived = persistence::ClassInfoOf<TDerived>();
  persistence::TInstance created = derived.Create();
  ASSERT_TRUE(created);
  // No holder took the created object over, so it has to be destroyed by hand.
  derived.Destroy(created);
  EXPECT_FALSE(persistence::ClassInfoOf<TNeedsArgument>().CanCreate());
}

TEST(TObjectHolderInfo, RefusesToAdoptAnObjectOfAnUnrelatedClass) {
  std::unique_ptr<TDerived> holder;
  // The cast is unchecked and relies on a unique_ptr being described by a TObjectHolderInfo.
  // Assign then takes the address of the holder itself, not of the object it holds.
  const auto& info = static_cast<const persistence::TObjectHolderInfo&>(
      persistence::TypeInfoOf<std::unique_ptr<TDerived>>());
  EXPECT_FALSE(info.Assign(&holder, persistence::ClassInfoOf<TBase>().Create()));  // a base is no TDerived
  EXPECT_EQ(holder, nullptr);
  EXPECT_TRUE(info.Assign(&holder, persistence::ClassInfoOf<TDerived>().Create()));
  EXPECT_NE(holder, nullptr);
}

TEST(TObjectList, IsDescribedAsAGenericListWithItemAccess) {
  const auto& info = persistence::ClassInfoOf<persistence::TObjectList<TBase>>();
  EXPECT_EQ(info.QualifiedName(), "System.Generics.Collections.TObjectList<TypeInfoTest.TBase>");
  const persistence::TListAccess* access = info.FindListAccess();
  ASSERT_NE(access, nullptr);
  EXPECT_TRUE(access->OwnsObjects);
  persistence::TObjectList<TBase> list;
  // A list of TBase accepts the derived object, and Item below reports it with its actual class,
  // not the element type.
  EXPECT_TRUE(access->Append(&list, persistence::ClassInfoOf<TDerived>().Create()));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(access->Item(&list, 0).Class, &persistence::ClassInfoOf<TDerived>());
}

TEST(TEnumInfo, MatchesNamesWithoutRegardToCaseAndChecksOrdinals) {
  const auto& info = persistence::EnumInfoOf<TShade>();
  EXPECT_EQ(info.Count(), 3);
  EXPECT_EQ(info.QualifiedName(), "TypeInfoTest.TShade");
  EXPECT_EQ(info.NameOf(2), "shDark");
  EXPECT_EQ(info.NameOf(3), "");
  EXPECT_EQ(info.OrdinalOf("SHMEDIUM"), 1);
  EXPECT_EQ(info.OrdinalOf("shNone"), -1);
  TShade value = TShade::shMedium;
  // Ordinals run from 0 to 2, so 3 and -1 fall just outside on either side. A refused Set must
  // leave the old value in place.
  EXPECT_FALSE(info.Set(&value, 3));
  EXPECT_FALSE(info.Set(&value, -1));
  EXPECT_EQ(value, TShade::shMedium);
  info.AddAlias("shBright", 0);
  // Matches the declared shDark without regard to case, so the alias is dropped; otherwise the
  // text would stand for both 2 and 0.
  info.AddAlias("shDARK", 0);  // a declared name is never an alias
  EXPECT_EQ(info.OrdinalOfAlias("SHBRIGHT"), 0);
  EXPECT_EQ(info.OrdinalOfAlias("shDark"), -1);
}

TEST(TEnumInfo, PrefersTheExactSpellingOfNamesThatDifferOnlyByCase) {
  const auto& info = persistence::EnumInfoOf<TCaseTwins>();
  const std::pair<const char*, int> cases[] = {
      {"ctVALUE", 2},    // spelled exactly: its own ordinal
      {"ctValue", 0},    //
      {"CTvalue", 0},    // neither spelled so: the lowest ordinal
      {"ctother", 1},    //
      {"ctVal", -1},     // a prefix is no name
      {"ctValues", -1},  // nor a longer text
      {"", -1},
  };
  for (const auto& [name, ordinal] : cases) EXPECT_EQ(info.OrdinalOf(name), ordinal) << name;
}

TEST(TSetInfo, ReadsAndWritesMembersByOrdinal) {
  const auto& info = static_cast<const persistence::TSetInfo&>(persistence::TypeInfoOf<TShades>());
  TShades set;
  info.Set(&set, {0, 2, 7});  // 7 is no element and is dropped
  EXPECT_EQ(set, (TShades{TShade::shLight, TShade::shDark}));
  EXPECT_EQ(info.Get(&set), (std::vector<int>{0, 2}));
}

TEST(TGUID, RoundTripsTheBracedUpperCaseText) {
  auto guid = persistence::GuidFromString("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");
  ASSERT_TRUE(guid);
  EXPECT_EQ(persistence::GuidToString(*guid), "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
  // The braces are required, and the next text fails on its last character, since Z is no
  // hexadecimal digit.
  EXPECT_FALSE(persistence::GuidFromString("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));
  EXPECT_FALSE(persistence::GuidFromString("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FZ}"));
}

TEST(TDateTime, EncodesDaysSinceTheEndOf1899) {
  // 1900-01-01 is two days after 1899-12-30; noon adds one half.
  EXPECT_EQ(persistence::EncodeDateTime(1900, 1, 1, 12), 2.5);
  // 2023 is no leap year, so the result is empty rather than rolled over to 1 March.
  EXPECT_FALSE(persistence::EncodeDateTime(2023, 2, 29));
  auto parts = persistence::DecodeDateTime(2.5);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->Year, 1900);
  EXPECT_EQ(parts->Hour, 12);
  EXPECT_FALSE(persistence::DecodeDateTime(std::nan("")));
}

TEST(FindUndescribedStorage, FindsNothingWhenTheDescriptionNamesEveryMember) {
  TDerived derived;
  EXPECT_TRUE(persistence::FindUndescribedStorage(persistence::InstanceOf(derived)).empty());
  TWithCallback list;  // list storage, a described field, an omitted callback, a described field
  EXPECT_TRUE(persistence::FindUndescribedStorage(persistence::InstanceOf(list)).empty());
  // A plain record has no virtual functions to reveal its type, so its description is passed along
  // with the address.
  TSpot spot;
  EXPECT_TRUE(persistence::FindUndescribedStorage(persistence::RecordInfoOf<TSpot>(), &spot).empty());
}

TEST(FindUndescribedStorage, ReportsTheMembersADescriptionLeavesOut) {
  TForgetful forgetful;
  const auto middle = persistence::FindUndescribedStorage(persistence::InstanceOf(forgetful));
  // Exactly one entry: padding elsewhere in the object, such as between the 4-byte FC and the
  // aligned FKept, must not be reported.
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_EQ(middle[0].TypeName, "TypeInfoTest.TForgetful");
  EXPECT_EQ(middle[0].Offset, OffsetOf(&forgetful, &forgetful.FForgotten));
  EXPECT_EQ(middle[0].Size, sizeof(double));
  EXPECT_EQ(middle[0].After, "FKept");

  TForgetfulAtTheEnd atTheEnd;
  const auto end = persistence::FindUndescribedStorage(persistence::InstanceOf(atTheEnd));
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].Offset, OffsetOf(&atTheEnd, &atTheEnd.FForgotten));
  // After names the last described member before the gap, which here reaches to the end of the
  // object.
  EXPECT_EQ(end[0].After, "FKept");

  TPartialSpot spot;
  const auto record = persistence::FindUndescribedStorage(persistence::RecordInfoOf<TPartialSpot>(), &spot);
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].Offset, OffsetOf(&spot, &spot.Y));
  EXPECT_EQ(record[0].After, "X");
}
