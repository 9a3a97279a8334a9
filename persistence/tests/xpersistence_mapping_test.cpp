// Object-to-JSON mapping and entry points of the project-file persistence, on a small described model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "persistence/enum_set.h"
#include "persistence/generic_lists.h"
#include "persistence/type_info.h"
#include "persistence/xpersistence_container.h"
#include "persistence/xpersistence_persist.h"
#include "persistence/xpersistence_utils.h"
#include "test_support/temp_dir.h"
#include "test_support/xpersistence_test_model.h"

namespace xpersistence_mapping_test {

namespace xp = persistence::xPersistence;
using persistence::TDate;
using persistence::TDateTime;
using persistence::TGUID;
using namespace xpersistence_test;

// Nested members steered by attributes.
class THolder {
 public:
  // The three members have the same type and differ only in their attributes, so each difference
  // in the saved text comes from an attribute or from the member being nil.
  virtual ~THolder() = default;
  std::unique_ptr<TChild> FHidden;
  std::unique_ptr<TChild> FShown;
  std::unique_ptr<TChild> FTyped;
  DV_CLASS(THolder, void, "MapTest")
  static void DvDescribe(persistence::TClassBuilder<THolder>& c) {
    c.Field(DV_FIELD(FHidden),
            xp::PersistInstance(xp::TPersistInstanceOptions::FromWord(0x02000100)));  // pidNone
    c.Field(DV_FIELD(FShown), xp::Persist());
    c.Field(DV_FIELD(FTyped),
            xp::PersistInstance(xp::TPersistInstanceOptions::FromWord(0x01000101)));  // always @Type
  }
};

const xp::TPersistInstanceOptions kSave =
    xp::TPersistInstanceOptions::FromWord(xp::kProjectFileSaveOptionsWord);
const xp::TPersistInstanceOptions kLoad =
    xp::TPersistInstanceOptions::FromWord(xp::kProjectFileLoadOptionsWord);
// Text comparisons need the uncompressed form without line breaks or indentation. Save() below
// relies on it for its exact results.
const xp::TPersistSaveOptions kCompact{xp::TPersistSaveCompressed::pscUncompressed,
                                       xp::TPersistSaveOutput::psoCompact};

// Gives the day number, counted from 1899-12-30, with the time of day as its fraction. The result
// of EncodeDateTime is dereferenced unchecked, so the arguments must form a valid date and time.
double Days(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return *persistence::EncodeDateTime(y, mo, d, h, mi, s, ms);
}

// Fills the tree that kGoldenRoot describes, so the two must be changed together. FEmptyGuid and
// FNoChild are left unset on purpose: the golden text expects both as null.
void FillRoot(TRoot& root) {
  root.FVersion = 1;
  root.FCount = 42;
  // 2 to the power of 40 is 1099511627776, which does not fit into 32 bits, so a member cut to
  // that width would show.
  root.FBig = std::int64_t{1} << 40;
  // 0.1 has no exact binary form. It must be written as the short text "0.1" and still read back
  // as the same double.
  root.FValue = 0.1;
  root.FNan = std::numeric_limits<double>::quiet_NaN();
  root.FFlag = true;
  root.FTint = TTint::tiBlue;
  root.FGrade = TGrade::C16_20;
  root.FTints.Include(TTint::tiRed);
  root.FTints.Include(TTint::tiBlue);
  // The slash and the double quotes are characters that the writer escapes, giving a\/b \"q\" in
  // the file.
  root.FText = "a/b \"q\"";
  root.FDate.Value = Days(2019, 5, 3);
  root.FStamp.Value = Days(2019, 5, 3, 14, 22, 5, 123);
  // Given in lower case while the golden text has upper case, so the saved form does not depend on
  // how the GUID was entered.
  root.FGuid = *persistence::GuidFromString("{7a540c75-8f9d-4492-b20f-f5c339ed6047}");
  root.FSpot = {1.5, -2};
  root.FNumbers = {1, 2, 3};
  root.FChild = std::make_unique<TChild>();
  root.FChild->FValue = 12.5;
  root.FChild->FTint = TTint::tiGreen;
  root.FItems.Emplace<TItem>()->FName = "a";
  // The list holds one item of its declared class and one of a descendant. Only "@Type" in the
  // file lets the load create the second one with its FSize.
  auto* big = root.FItems.Emplace<TBigItem>();
  big->FName = "b";
  big->FSize = 2.5;
  root.FInts.Add(1);
  root.FInts.Add(2);
  root.FInts.Add(3);
  root.FSecret = "never written";
  root.FRenamed = 7;
}

// Written by hand from the mapping rules: own fields in declaration order, then the base class's;
// NaN and the empty GUID as null; a nested object without "@Type"; object-list items with "@Type" first.
const std::string kGoldenRoot =
    "{\"FCount\":42,\"FBig\":1099511627776,\"FValue\":0.1,\"FNan\":null,\"FFlag\":true,\"FTint\":\"tiBlue\","
    "\"FGrade\":\"C16_20\",\"FTints\":\"[tiRed,tiBlue]\",\"FText\":\"a\\/b "
    "\\\"q\\\"\",\"FDate\":\"2019-05-03\","
    "\"FStamp\":\"2019-05-03 "
    "14:22:05:123\",\"FGuid\":\"{7A540C75-8F9D-4492-B20F-F5C339ED6047}\",\"FEmptyGuid\":null,"
    "\"FSpot\":{\"X\":1.5,\"Y\":-2},\"FNumbers\":[1,2,3],\"FChild\":{\"FValue\":12.5,\"FTint\":\"tiGreen\"},"
    "\"FNoChild\":null,\"FItems\":{\"@Items\":[{\"@Type\":\"MapTest.TItem\",\"FName\":\"a\"},"
    "{\"@Type\":\"MapTest.TBigItem\",\"FSize\":2.5,\"FName\":\"b\"}]},\"FInts\":{\"@Items\":[1,2,3]},"
    "\"alias\":7,"
    "\"FVersion\":1}";

// Accepts any described object and fixes the output form to kCompact, so that results can be
// compared with literals. Only the mapping options vary between the tests.
std::string Save(const auto& object, xp::TPersistInstanceOptions options = kSave) {
  return xp::TPersistUtils::Object_ToJson(persistence::InstanceOf(object), options, kCompact);
}

// The result tells whether the text could be taken as a whole. Single members that do not fit are
// left or reset without making it false, which is why the tests check the members separately.
bool Load(const std::string& text, auto& object, xp::TPersistInstanceOptions options = kLoad) {
  return xp::TPersistUtils::Object_LoadFromJson(text, persistence::InstanceOf(object), options);
}

}  // namespace xpersistence_mapping_test

using namespace xpersistence_mapping_test;

TEST(TJsonPersistSave, WritesTheGoldenCompactTextOfASmallTree) {
  TRoot root;
  FillRoot(root);
  EXPECT_EQ(Save(root), kGoldenRoot);
}

TEST(TJsonPersistSave, WritesIndentedTextWhenAskedAndNeverCompressesText) {
  // The whole double 3 is written as "3", without a decimal point. FTint is left at its default
  // and still written, so defaults are not dropped from the file.
  TChild child;
  child.FValue = 3;
  const std::string text = xp::TPersistUtils::Object_ToJson(
      persistence::InstanceOf(child), kSave,
      {xp::TPersistSaveCompressed::pscCompressed, xp::TPersistSaveOutput::psoPrettyPrint});
  EXPECT_EQ(text, "{\r\n  \"FValue\" : 3,\r\n  \"FTint\" : \"tiRed\"\r\n}");
}

TEST(TJsonPersistLoad, RoundTripsTheTreeWithNanAsZeroAndWithoutMilliseconds) {
  TRoot source;
  FillRoot(source);
  TRoot loaded;
  ASSERT_TRUE(Load(Save(source), loaded));
  EXPECT_EQ(loaded.FVersion, 1u);
  EXPECT_EQ(loaded.FCount, 42);
  EXPECT_EQ(loaded.FBig, std::int64_t{1} << 40);
  EXPECT_EQ(loaded.FValue, 0.1);
  EXPECT_EQ(loaded.FNan, 0.0);  // written as null, read back as the zero value
  EXPECT_TRUE(loaded.FFlag);
  EXPECT_EQ(loaded.FTint, TTint::tiBlue);
  EXPECT_EQ(loaded.FGrade, TGrade::C16_20);
  EXPECT_EQ(loaded.FTints, (TTints{TTint::tiRed, TTint::tiBlue}));
  EXPECT_EQ(loaded.FText, source.FText);
  EXPECT_EQ(loaded.FDate.Value, Days(2019, 5, 3));
  // The tolerance of 1e-9 days is about 0.09 milliseconds. It allows for rounding, yet 123
  // milliseconds, about 1.4e-6 days, would be noticed if they were read.
  EXPECT_NEAR(loaded.FStamp.Value, Days(2019, 5, 3, 14, 22, 5), 1e-9);  // milliseconds are not read
  EXPECT_EQ(loaded.FGuid, source.FGuid);
  EXPECT_TRUE(loaded.FEmptyGuid.IsEmpty());
  EXPECT_EQ(loaded.FSpot.X, 1.5);
  EXPECT_EQ(loaded.FSpot.Y, -2.0);
  EXPECT_EQ(loaded.FNumbers, (std::vector<std::int32_t>{1, 2, 3}));
  ASSERT_NE(loaded.FChild, nullptr);  // created because the load options create nil members
  EXPECT_EQ(loaded.FChild->FValue, 12.5);
  EXPECT_EQ(loaded.FChild->FTint, TTint::tiGreen);
  EXPECT_EQ(loaded.FNoChild, nullptr);
  ASSERT_EQ(loaded.FItems.Count(), 2u);
  // typeid is applied to the object and not to the pointer, so it gives the class that was really
  // created. The same check for the second item must be an ASSERT, because the static_cast after
  // it depends on it.
  EXPECT_EQ(typeid(*loaded.FItems[0]), typeid(TItem));
  EXPECT_EQ(loaded.FItems[0]->FName, "a");
  ASSERT_EQ(typeid(*loaded.FItems[1]), typeid(TBigItem));
  EXPECT_EQ(static_cast<TBigItem*>(loaded.FItems[1])->FSize, 2.5);
  EXPECT_EQ(loaded.FInts.Items(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(loaded.FSecret, "");
  EXPECT_EQ(loaded.FRenamed, 7);
  // Saved again, the loaded tree gives the same text but for the two values that do not survive.
  TRoot expected;
  // The comparison is made with a fresh tree in which NaN became 0 and the milliseconds are gone.
  // Comparing with the first text would fail at exactly these two members.
  FillRoot(expected);
  expected.FNan = 0;
  expected.FStamp.Value = Days(2019, 5, 3, 14, 22, 5);
  EXPECT_EQ(Save(loaded), Save(expected));
}

TEST(TJsonPersistSave, WritesAMidnightDateTimeAsTheDateAlone) {
  struct TStamp {
    double days;
    const char* text;
  };
  // A single millisecond after midnight is enough to bring the time into the text. The last case
  // lies on day 0 with a fraction just below 1, which must not be rounded up into the next day.
  const TStamp cases[] = {
      {Days(2019, 5, 3), "2019-05-03"},
      {Days(2019, 5, 3, 0, 0, 0, 1), "2019-05-03 00:00:00:001"},
      {Days(1899, 12, 30, 23, 59, 59, 999), "1899-12-30 23:59:59:999"},
  };
  for (const auto& c : cases) EXPECT_EQ(xp::DateTimeToJsonText(c.days), c.text);
  // The text form with milliseconds is accepted, but the last group does not count: the result is
  // the full second, 14:22:05.
  EXPECT_EQ(xp::JsonTextToDateTime("2019-05-03 14:22:05:123"), Days(2019, 5, 3, 14, 22, 5));
  EXPECT_EQ(xp::JsonTextToDate("2019-05-03"), Days(2019, 5, 3));
  // A day that does not exist gives no value. It is not carried over into March.
  EXPECT_EQ(xp::JsonTextToDate("2019-02-30"), std::nullopt);
  EXPECT_EQ(xp::JsonTextToDate("yesterday"), std::nullopt);
}

TEST(TJsonPersistLoad, LeavesMissingMembersAndResetsMembersOfTheWrongKind) {
  TRoot root;
  // Starting from the filled tree gives the members distinct values, so one that was left alone
  // can be told from one that was reset.
  FillRoot(root);
  // Missing members stay; null and wrong kinds give the zero value; unknown members are ignored.
  ASSERT_TRUE(Load(
      R"({"FCount":null,"FText":5,"FValue":"x","FFlag":1,"FSpot":[1],"FNumbers":{},"FUnknown":1})", root));
  EXPECT_EQ(root.FCount, 0);
  EXPECT_EQ(root.FText, "");
  EXPECT_EQ(root.FValue, 0.0);
  // The number 1 is no boolean and is not converted to true; the member gets its zero value,
  // false.
  EXPECT_FALSE(root.FFlag);
  EXPECT_EQ(root.FSpot.X, 0.0);
  EXPECT_TRUE(root.FNumbers.empty());
  // From here on the members are missing in the text, and they still have the values of FillRoot.
  // The nested child keeps its content as well.
  EXPECT_EQ(root.FBig, std::int64_t{1} << 40);
  EXPECT_EQ(root.FTint, TTint::tiBlue);
  EXPECT_EQ(root.FVersion, 1u);
  ASSERT_NE(root.FChild, nullptr);
  EXPECT_EQ(root.FChild->FValue, 12.5);
}

TEST(TJsonPersistLoad, RefusesTwoMembersWithTheSameName) {
  TChild child;
  child.FValue = 5;
  // The text is refused as a whole before the object is touched: FValue is neither 1 nor 2
  // afterwards but still 5.
  EXPECT_FALSE(Load(R"({"FValue":1,"FValue":2})", child));
  EXPECT_EQ(child.FValue, 5.0);
}

// An integer member takes whole numbers only (3.0 is one, 3.9 is none) within its range; anything else
// leaves it as it was.
TEST(TJsonPersistLoad, TakesWholeNumbersForIntegersAndGuardsTheirRange) {
  struct Case {
    const char* json;
    std::int32_t count;
  };
  // What counts is the value and not the notation: -3e0 is whole and taken, while 1e300 is whole
  // too but far outside the range. 2147483647 is the largest 32-bit value and the next number is
  // already refused.
  const Case cases[] = {
      {R"({"FCount":3.9})", 5},
      {R"({"FCount":-3.9})", 5},
      {R"({"FCount":3.0})", 3},
      {R"({"FCount":-3e0})", -3},
      {R"({"FCount":2147483647})", 2147483647},
      {R"({"FCount":2147483648})", 5},  // does not fit: unchanged
      {R"({"FCount":1e300})", 5},
  };
  for (const auto& c : cases) {
    TRoot root;
    root.FCount = 5;
    // The load has to succeed in each case, including those where the number is refused: a bad
    // member does not spoil the rest of the object.
    ASSERT_TRUE(Load(c.json, root));
    EXPECT_EQ(root.FCount, c.count) << c.json;
  }
  TRoot root;
  // 9007199254740993 has no double of its own and would come back as 9007199254740992 if it went
  // through one. 4294967295 is the largest unsigned 32-bit value and would not fit a signed
  // member.
  ASSERT_TRUE(Load(R"({"FBig":9007199254740993,"FVersion":4294967295})", root));
  EXPECT_EQ(root.FBig, 9007199254740993LL);  // 2^53 + 1 survives: integer text is read exactly
  EXPECT_EQ(root.FVersion, 4294967295u);
}

TEST(TJsonPersistLoad, NeverStoresAnInvalidEnumerationValue) {
  struct Case {
    const char* json;
    TTint tint;
  };
  // The ordinals run from 0 for tiRed to 2 for tiBlue, so 3 is the first number past the end. Note
  // the two outcomes: a value of a usable kind that names nothing leaves the member, while null
  // resets it to ordinal 0.
  const Case cases[] = {
      {R"({"FTint":"tiGreen"})", TTint::tiGreen},
      {R"({"FTint":"TIGREEN"})", TTint::tiGreen},  // names match ignoring case
      {R"({"FTint":2})", TTint::tiBlue},           // numbers are ordinals
      {R"({"FTint":"tiPurple"})", TTint::tiBlue},  // unknown name: unchanged
      {R"({"FTint":3})", TTint::tiBlue},           // ordinal out of range: unchanged
      {R"({"FTint":-1})", TTint::tiBlue},
      {R"({"FTint":1e30})", TTint::tiBlue},
      {R"({"FTint":null})", TTint::tiRed},  // wrong kind: zero value
  };
  for (const auto& c : cases) {
    TRoot root;
    root.FTint = TTint::tiBlue;
    ASSERT_TRUE(Load(c.json, root));
    EXPECT_EQ(root.FTint, c.tint) << c.json;
  }
}

TEST(TJsonPersistLoad, ReadsOldEnumerationNamesOnceRegisteredInAnyLetterCase) {
  const auto& grade = persistence::EnumInfoOf<TGrade>();
  // Enters an old name for ordinal 1, which is C12_15. The mapping serves reading only and belongs
  // to this one enumeration.
  xp::TJsonPersist::Register_Global_EnumerationMapping(grade, "bfktC12_15", 1);
  xp::TJsonPersist::Register_Global_EnumerationMapping(grade, "c16_20", 2);  // the current name: not entered
  xp::TJsonPersist::Register_Global_EnumerationMapping(grade, "bfktNowhere",
                                                       9);  // no such value: not entered
  // The second spelling differs from the registered one only in letter case, and both must lead to
  // the same value.
  for (const char* json : {R"({"FGrade":"bfktC12_15"})", R"({"FGrade":"BFKTc12_15"})"}) {
    TRoot root;
    ASSERT_TRUE(Load(json, root));
    EXPECT_EQ(root.FGrade, TGrade::C12_15) << json;
  }
  // Starts from a value other than the first, so that an unknown name resetting the member would
  // be seen.
  TRoot root;
  root.FGrade = TGrade::C16_20;
  ASSERT_TRUE(Load(R"({"FGrade":"bfktNowhere"})", root));
  EXPECT_EQ(root.FGrade, TGrade::C16_20);
  // Files are always written with the current names.
  root.FGrade = TGrade::C12_15;
  EXPECT_NE(Save(root).find("\"FGrade\":\"C12_15\""), std::string::npos);
  // The mappings are process-wide, so the one that was entered is taken out again. The other two
  // calls entered nothing and need no counterpart.
  xp::TJsonPersist::Unregister_Global_EnumerationMapping(grade, "bfktC12_15");
}

TEST(TJsonPersistLoad, ReadsSetsByNameSkippingUnknownNames) {
  struct Case {
    const char* json;
    TTints tints;
  };
  // The brackets and the blanks around names are optional, and letter case does not matter. An
  // unknown name costs only itself: "[tiBlue,tiPurple,tiRed]" still gives the other two.
  const Case cases[] = {
      {R"({"FTints":"[tiBlue,tiPurple,tiRed]"})", {TTint::tiRed, TTint::tiBlue}},
      {R"({"FTints":"[]"})", {}},
      {R"({"FTints":"tiGreen"})", {TTint::tiGreen}},
      {R"({"FTints":"[ tiGreen , TIBLUE ]"})", {TTint::tiGreen, TTint::tiBlue}},
      {R"({"FTints":["tiRed"]})", {}},  // an array is of another kind: the empty set
  };
  for (const auto& c : cases) {
    TRoot root;
    // The set starts full, so a member that the load failed to clear would show up in each of the
    // cases.
    root.FTints = TTints::All();
    ASSERT_TRUE(Load(c.json, root));
    EXPECT_EQ(root.FTints, c.tints) << c.json;
  }
}

// 40 values: ordinals 32 to 39 lie beyond one 32-bit word, as in the catalogue's longer enumerations.
DV_ENUM(TWideKind, "MapTest", wk0, wk1, wk2, wk3, wk4, wk5, wk6, wk7, wk8, wk9, wk10, wk11, wk12, wk13, wk14,
        wk15, wk16, wk17, wk18, wk19, wk20, wk21, wk22, wk23, wk24, wk25, wk26, wk27, wk28, wk29, wk30, wk31,
        wk32, wk33, wk34, wk35, wk36, wk37, wk38, wk39)

class TWideKinds {
 public:
  virtual ~TWideKinds() = default;
  persistence::TEnumSet<TWideKind> FKinds;
  DV_CLASS(TWideKinds, void, "MapTest")
  static void DvDescribe(persistence::TClassBuilder<TWideKinds>& c) { c.Field(DV_FIELD(FKinds)); }
};

TEST(TJsonPersistLoad, ReadsSetMembersFromTheThirtySecondValueOn) {
  TWideKinds source;
  // Within one 32-bit word ordinal 33 would fall on the place of ordinal 1 (33 - 32 = 1). Having
  // both in the set, and 39 as the last value, shows that they are kept apart.
  source.FKinds = {TWideKind::wk1, TWideKind::wk33, TWideKind::wk39};
  const std::string text = Save(source);
  EXPECT_EQ(text, R"({"FKinds":"[wk1,wk33,wk39]"})");
  TWideKinds loaded;
  ASSERT_TRUE(Load(text, loaded));
  EXPECT_EQ(loaded.FKinds, source.FKinds);
  // wk32 is the first value beyond the first word. The set loaded before is replaced and not added
  // to, so wk1, wk33 and wk39 must be gone.
  ASSERT_TRUE(Load(R"({"FKinds":"[wk32,WK38]"})", loaded));
  EXPECT_EQ(loaded.FKinds, (persistence::TEnumSet<TWideKind>{TWideKind::wk32, TWideKind::wk38}));
}

TEST(TJsonPersistLoad, ReadsGuidsInEitherCaseAndRejectsMalformedGuidText) {
  TRoot root;
  ASSERT_TRUE(Load(R"({"FGuid":"{7a540c75-8f9d-4492-b20f-f5c339ed6047}"})", root));
  EXPECT_EQ(persistence::GuidToString(root.FGuid), "{7A540C75-8F9D-4492-B20F-F5C339ED6047}");
  ASSERT_TRUE(Load(R"({"FGuid":null})", root));
  EXPECT_TRUE(root.FGuid.IsEmpty());
  // Malformed text is treated more strictly than an unknown enumeration name: the load throws
  // instead of leaving the member. Missing braces are enough, and an empty string is malformed
  // too; the empty GUID is written as null.
  EXPECT_THROW(Load(R"({"FGuid":"7A540C75-8F9D-4492-B20F-F5C339ED6047"})", root), xp::EConvertError);
  EXPECT_THROW(Load(R"({"FGuid":""})", root), xp::EConvertError);
}

TEST(TJsonPersistLoad, CreatesOnlyTheDeclaredClassOrADescendantFromTypeNames) {
  struct Case {
    const char* type;
    // A reference, because std::type_info cannot be copied. The objects that typeid refers to live
    // until the program ends.
    const std::type_info& loaded;
  };
  const Case cases[] = {
      {"MapTest.TBigItem", typeid(TBigItem)},
      {"mapTEST.tbigitem", typeid(TBigItem)},  // class names are found ignoring case
      {"MapTest.TStranger", typeid(TItem)},    // registered but no item class: the declared class
      {"MapTest.TRoot", typeid(TItem)},
      {"No.Such", typeid(TItem)},
  };
  for (const auto& c : cases) {
    TRoot root;
    // The old item must be gone after the load, so the count of 1 below also proves that the list
    // was cleared first.
    root.FItems.Emplace<TItem>()->FName = "old";
    // Puts the type name into an otherwise fixed text. Only "@Type" differs between the cases, and
    // FName must be read whichever class is created.
    const std::string json =
        std::string(R"({"FItems":{"@Items":[{"@Type":")") + c.type + R"(","FName":"n"}]}})";
    ASSERT_TRUE(Load(json, root));
    ASSERT_EQ(root.FItems.Count(), 1u) << c.type;
    EXPECT_EQ(typeid(*root.FItems[0]), c.loaded) << c.type;
    EXPECT_EQ(root.FItems[0]->FName, "n");
  }
  // The same for a nil member created while loading.
  TRoot root;
  // TStranger is a registered class but no TChild, so it could not be held by this member. The
  // declared class is created instead and still takes FValue from the same object.
  ASSERT_TRUE(Load(R"({"FChild":{"@Type":"MapTest.TStranger","FValue":2}})", root));
  ASSERT_NE(root.FChild, nullptr);
  EXPECT_EQ(typeid(*root.FChild), typeid(TChild));
  EXPECT_EQ(root.FChild->FValue, 2.0);
  // TBigChild is a descendant of the declared class and therefore accepted. FExtra exists only
  // there, so reading it shows that the fields of the created class are used.
  ASSERT_TRUE(Load(R"({"FNoChild":{"@Type":"MapTest.TBigChild","FExtra":4}})", root));
  ASSERT_NE(root.FNoChild, nullptr);
  ASSERT_EQ(typeid(*root.FNoChild), typeid(TBigChild));
  EXPECT_EQ(static_cast<TBigChild&>(*root.FNoChild).FExtra, 4);
}

TEST(TJsonPersistLoad, MapsOldTypeNamesBeforeLookingThemUp) {
  // The old name is translated first and the result then has to pass the usual check against the
  // item class. No class of the name "OldUnit.TLargeItem" is needed.
  xp::TJsonPersist::Register_Global_TypeMapping("OldUnit.TLargeItem", "MapTest.TBigItem");
  xp::TJsonPersist::Register_Global_TypeMapping("MapTest.TItem",
                                                "mapTest.TItem");  // same ignoring case: ignored
  TRoot root;
  ASSERT_TRUE(Load(R"({"FItems":{"@Items":[{"@Type":"OldUnit.TLargeItem","FSize":3}]}})", root));
  ASSERT_EQ(root.FItems.Count(), 1u);
  ASSERT_EQ(typeid(*root.FItems[0]), typeid(TBigItem));
  EXPECT_EQ(static_cast<TBigItem*>(root.FItems[0])->FSize, 3.0);
  // Only the first mapping has to be removed, since the second one was never entered.
  xp::TJsonPersist::Unregister_Global_TypeMapping("OldUnit.TLargeItem");
}

TEST(TJsonPersistLoad, ReplacesListContentsAndSkipsItemsThatAreNoObjects) {
  TRoot root;
  root.FInts.Add(9);
  root.FItems.Emplace<TItem>()->FName = "old";
  // The two lists treat bad items differently. In the list of integers "x" keeps its place as 0,
  // while in the object list the number, the null and the array are dropped and only the one
  // object becomes an item.
  ASSERT_TRUE(
      Load(R"({"FInts":{"@Items":[1,"x",3]},"FItems":{"@Items":[1,null,{"FName":"new"},[]]}})", root));
  EXPECT_EQ(root.FInts.Items(), (std::vector<std::int32_t>{1, 0, 3}));  // "x" is no number: the zero value
  ASSERT_EQ(root.FItems.Count(), 1u);
  EXPECT_EQ(root.FItems[0]->FName, "new");
  // "@Items" that is no array leaves a list emptied by its clear-before-load.
  ASSERT_TRUE(Load(R"({"FInts":{"@Items":5}})", root));
  EXPECT_TRUE(root.FInts.IsEmpty());
  // A list member that is no object leaves the list alone.
  root.FInts.Add(4);
  // Here the member itself has the wrong kind, an array instead of an object with "@Items". That
  // is found before the clearing, so the 4 added above remains.
  ASSERT_TRUE(Load(R"({"FInts":[1,2]})", root));
  EXPECT_EQ(root.FInts.Items(), (std::vector<std::int32_t>{4}));
}

TEST(TJsonPersistLoad, CreatesNilMembersOnlyWhenAskedTo) {
  TRoot root;
  // Uses the save options for a load, since they do not allow objects to be created. The nested
  // object is then passed over, and the load still counts as successful.
  ASSERT_TRUE(Load(R"({"FChild":{"FValue":2}})", root, kSave));  // picNeverCreate
  EXPECT_EQ(root.FChild, nullptr);
  // Even with options that create nil members, null gives no reason to create one.
  ASSERT_TRUE(Load(R"({"FChild":null})", root, kLoad));
  EXPECT_EQ(root.FChild, nullptr);
}

TEST(TJsonPersistSave, FollowsTheAttributesOfNestedMembers) {
  THolder holder;
  // FHidden is given an object although it must not appear, so its absence comes from the
  // attribute and not from nil. FShown stays nil to show the null.
  holder.FHidden = std::make_unique<TChild>();
  holder.FTyped = std::make_unique<TBigChild>();
  // pidNone writes nothing at all; a nil member with Persist is null; pitAlwaysSaveType puts "@Type" first.
  EXPECT_EQ(
      Save(holder),
      R"({"FShown":null,"FTyped":{"@Type":"MapTest.TBigChild","FExtra":0,"FValue":0,"FTint":"tiRed"}})");
  // Without nested instances only the member with Persist is written.
  EXPECT_EQ(Save(holder, xp::TPersistInstanceOptions::FromWord(0x02000001)), R"({"FShown":null})");
}

TEST(TJsonObjectProxy, ReportsMissingHeaderMembersByFalse) {
  // The proxy is reached through a plain pointer that the load sets, and it works together with
  // this object, which is therefore declared first and lives until the end of the test.
  xp::TJsonPersist persist;
  xp::TJsonObjectProxy* proxy = nullptr;
  std::istringstream in(
      R"({"FVersion":1,"FSoftware":"tiGreen","FText":7,"FGuid":"{7A540C75-8F9D-4492-B20F-F5C339ED6047}"})");
  ASSERT_TRUE(xp::TPersistUtils::Json_LoadFromStream(&in, &persist, proxy));
  // Starts at 99 so that a written value can be told from an untouched one. The same trick further
  // down shows that a missing name sets the variable to 0 besides returning false.
  std::uint32_t version = 99;
  EXPECT_TRUE(proxy->GetValue("FVersion", version));
  EXPECT_EQ(version, 1u);
  TTint tint = TTint::tiBlue;
  EXPECT_TRUE(proxy->GetValue("FSoftware", tint));
  EXPECT_EQ(tint, TTint::tiGreen);
  std::string text = "x";
  // The result answers only whether the name is there. A caller that needs to know whether the
  // kind was right can't tell it from this value.
  EXPECT_TRUE(proxy->GetValue("FText", text));  // present, of another kind: the empty value
  EXPECT_EQ(text, "");
  TGUID guid;
  EXPECT_TRUE(proxy->GetValue("FGuid", guid));
  EXPECT_FALSE(guid.IsEmpty());
  version = 99;
  EXPECT_FALSE(proxy->GetValue("fversion", version));  // names are case-sensitive
  EXPECT_EQ(version, 0u);
  EXPECT_EQ(proxy->GetValueOrDefault<std::int32_t>("Missing", 17), 17);
  std::vector<std::string> names;
  // Iterating gives the members in the order of the text, and GetJsonPair counts in the same order
  // from 0.
  for (const auto& pair : *proxy) names.push_back(pair.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"FVersion", "FSoftware", "FText", "FGuid"}));
  EXPECT_EQ(proxy->GetJsonPair(0).first, "FVersion");
  // Index 9 lies past the four members and gives a null value instead of an error.
  EXPECT_EQ(proxy->GetJsonPair(9).second, nullptr);
  EXPECT_EQ(proxy->GetObject("FVersion"), nullptr);
}

TEST(TPersistUtilsObjects, RoundTripsThroughFilesInBothForms) {
  test_support::TempDir dir;
  TRoot source;
  FillRoot(source);
  for (auto compression :
       {xp::TPersistSaveCompressed::pscCompressed, xp::TPersistSaveCompressed::pscUncompressed}) {
    // The folders do not exist on the first pass, so the save has to create them. On the second
    // pass it replaces the file that is already there.
    const auto file = dir.Path() / "new" / "folder" / "p.qorvat";
    xp::TPersistUtils::Object_SaveToFile(persistence::InstanceOf(source), file, kSave,
                                         {compression, xp::TPersistSaveOutput::psoCompact});
    // Both passes use the same file name, so the form can't be told from the name and has to be
    // found in the content.
    EXPECT_EQ(xp::TPersistUtils::_IsCompressed(file),
              compression == xp::TPersistSaveCompressed::pscCompressed);
    // The text is the same for both forms: compression changes how it is stored, not what is read
    // back.
    EXPECT_EQ(xp::TPersistUtils::_LoadJsonString(file), kGoldenRoot);
    TRoot loaded;
    ASSERT_TRUE(xp::TPersistUtils::Object_LoadFromFile(file, persistence::InstanceOf(loaded), kLoad));
    EXPECT_EQ(loaded.FItems.Count(), 2u);
    EXPECT_EQ(loaded.FGuid, source.FGuid);
  }
}

TEST(TPersistUtilsObjects, ReportsUnreadableInputByFalse) {
  test_support::TempDir dir;
  TRoot root;
  auto instance = persistence::InstanceOf(root);
  EXPECT_FALSE(xp::TPersistUtils::Object_LoadFromFile(dir.File("missing.qorvat"), instance, kLoad));
  // This is valid JSON, but its root is an array, and only an object can be the root of a saved
  // tree.
  test_support::WriteFile(dir.File("array.json"), "[1,2]");
  std::unique_ptr<xp::TJSONObject> object;
  EXPECT_FALSE(xp::TPersistUtils::Json_LoadFromFile(dir.File("array.json"), object));
  EXPECT_EQ(object, nullptr);
  // The escape \x02 ends before the "g", which is no hexadecimal digit, so the word after it is
  // plain text. The content as a whole can't be read as a saved file.
  test_support::WriteFile(dir.File("bad.qorvat"), "\xDC\x7F\x41\x02garbage");
  xp::TJsonPersist persist;
  xp::TJsonObjectProxy* proxy = nullptr;
  EXPECT_FALSE(xp::TPersistUtils::Json_LoadFromFile(dir.File("bad.qorvat"), &persist, proxy));
  EXPECT_EQ(proxy, nullptr);
  // Neither the null persist object nor the array as root gives a usable proxy, and the result is
  // false.
  EXPECT_FALSE(xp::TPersistUtils::Json_LoadFromFile(dir.File("array.json"), nullptr, proxy));
  EXPECT_FALSE(xp::TPersistUtils::Object_LoadFromJson("{\"FCount\":", instance, kLoad));
  // The cast picks the overload that takes a parsed object; a bare nullptr would not say which one
  // is meant.
  EXPECT_FALSE(
      xp::TPersistUtils::Object_LoadFromJson(static_cast<const xp::TJSONObject*>(nullptr), instance, kLoad));
  EXPECT_FALSE(xp::TPersistUtils::Object_LoadFromStream(nullptr, instance, kLoad));
}

TEST(TPersistUtilsObjects, SavesAndLoadsListsAsTheRoot) {
  TIntList ints;
  ints.Add(1);
  ints.Add(2);
  ints.Add(3);
  const auto instance = persistence::InstanceOf(ints);
  // The behavior argument makes the list itself the root. Its items go under "@Items", the same
  // form that a list has as a member.
  EXPECT_EQ(
      xp::TPersistUtils::Object_ToJson(instance, kSave, kCompact, xp::TPersistInstanceBehavior::pibList),
      R"({"@Items":[1,2,3]})");
  TIntList loaded;
  // An item that must disappear, as a list at the root is cleared before loading just like a list
  // member.
  loaded.Add(7);
  ASSERT_TRUE(xp::TPersistUtils::Object_LoadFromJson(R"({"@Items":[4,5]})", persistence::InstanceOf(loaded),
                                                     kLoad, xp::TPersistInstanceBehavior::pibList));
  EXPECT_EQ(loaded.Items(), (std::vector<std::int32_t>{4, 5}));
  TItemList items;
  items.Emplace<TBigItem>()->FSize = 1;
  // For an object list each item names its class even at the root, so the descendant can be
  // created again. The inherited FName follows the item's own field and is written although it is
  // empty.
  const std::string text = xp::TPersistUtils::Object_ToJson(persistence::InstanceOf(items), kSave, kCompact,
                                                            xp::TPersistInstanceBehavior::pibObjectList);
  EXPECT_EQ(text, R"({"@Items":[{"@Type":"MapTest.TBigItem","FSize":1,"FName":""}]})");
}

namespace xpersistence_mapping_test {

// Has one member of each floating-point kind. The dates are doubles underneath but have limits and
// a null value of their own.
class TRanges {
 public:
  virtual ~TRanges() = default;
  double FDouble = 0;
  float FSingle = 0;
  TDate FDay;
  TDateTime FStamp;
  DV_CLASS(TRanges, void, "MapTest")
  static void DvDescribe(persistence::TClassBuilder<TRanges>& c) {
    c.Field(DV_FIELD(FDouble));
    c.Field(DV_FIELD(FSingle));
    c.Field(DV_FIELD(FDay));
    c.Field(DV_FIELD(FStamp));
  }
};

}  // namespace xpersistence_mapping_test

// A date reads null as no date (cEmptyDate), which it is written as.
TEST(TJsonPersistSave, WritesNanAndBothInfinitiesAsNullAndReadsNullAsZeroOrNoDate) {
  for (double special : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
    TRanges ranges;
    ranges.FDouble = special;
    // The cast keeps NaN and both infinities as they are, so all four members get the same special
    // value in each pass.
    ranges.FSingle = static_cast<float>(special);
    ranges.FDay.Value = special;
    ranges.FStamp.Value = special;
    const std::string text = Save(ranges);
    EXPECT_EQ(text, R"({"FDouble":null,"FSingle":null,"FDay":null,"FStamp":null})") << special;
    TRanges loaded;
    // Starts from 5 so that the reset by null is visible. Afterwards the plain number is 0, while
    // the date is cEmptyDate, since day 0 would be the real date 1899-12-30.
    loaded.FDouble = 5;
    loaded.FDay.Value = 5;
    ASSERT_TRUE(Load(text, loaded));
    EXPECT_EQ(loaded.FDouble, 0.0);
    EXPECT_EQ(loaded.FDay.Value, xp::cEmptyDate);
  }
}

TEST(TJsonPersistLoad, LeavesNumbersTheMemberCannotHoldUnchanged) {
  struct Case {
    const char* json;
    double d;
    float single;
    double day;
    double stamp;
  };
  // Start values 1, 2, 3, 4; a number beyond the double range, such as 1e400, leaves FDouble as it was.
  // 3.4028235E38 is just above the largest Single (3.40282347E38); day
  // 3000000 is in the year 10113, past 9999; 0001-01-01 lies 693593 days before 1899-12-30 (the
  // 1899 years of 365 days and 460 leap days 4, 8, …, 1896 that are not 100, 200, 300, 500, …, 1800 make
  // 693595 days up to 1900-01-01, less the two days from 1899-12-30), so -693594 is in the year 0.
  const Case cases[] = {
      {R"({"FSingle":3.5E38})", 1, 2, 3, 4},
      {R"({"FSingle":-1E39})", 1, 2, 3, 4},
      {R"({"FSingle":3.4E38})", 1, 3.4E38f, 3, 4},
      {R"({"FDouble":-1E400,"FSingle":3.4E38})", 1, 3.4E38f, 3, 4},
      {R"({"FDay":3000000,"FStamp":-1E9})", 1, 2, 3, 4},
      {R"({"FDay":-693594})", 1, 2, 3, 4},
      {R"({"FDay":-693593,"FStamp":2958465.5})", 1, 2, -693593, 2958465.5},  // 0001-01-01 and 9999-12-31 noon
  };
  for (const auto& c : cases) {
    TRanges ranges;
    ranges.FDouble = 1;
    ranges.FSingle = 2;
    ranges.FDay.Value = 3;
    ranges.FStamp.Value = 4;
    // Succeeds for numbers out of range as well; they are refused one by one and do not fail the
    // load.
    ASSERT_TRUE(Load(c.json, ranges));
    EXPECT_EQ(ranges.FDouble, c.d) << c.json;
    EXPECT_EQ(ranges.FSingle, c.single) << c.json;
    EXPECT_EQ(ranges.FDay.Value, c.day) << c.json;
    EXPECT_EQ(ranges.FStamp.Value, c.stamp) << c.json;
  }
}

TEST(TJsonPersistSave, CountsTheFractionOfANegativeDateAsTheTimeOfThatDay) {
  // Day numbers before 1899-12-30 run backwards while their fraction still counts forward from
  // midnight: -1.25 is 1899-12-29 06:00, -0.5 is 1899-12-30 12:00; a date writes only the day.
  TRanges ranges;
  // The whole part of -0.5 is 0, so this is still 1899-12-30 and not the day before. The date text
  // carries no time, which is why it comes back as 0 further down.
  ranges.FDay.Value = -0.5;
  ranges.FStamp.Value = -1.25;
  EXPECT_EQ(Save(ranges),
            R"({"FDouble":0,"FSingle":0,"FDay":"1899-12-30","FStamp":"1899-12-29 06:00:00:000"})");
  TRanges loaded;
  ASSERT_TRUE(Load(Save(ranges), loaded));
  // Both directions must use the same rule: day -1 with a quarter of a day is again -1.25 and not
  // -0.75, which plain addition would give.
  EXPECT_EQ(loaded.FStamp.Value, -1.25);
  EXPECT_EQ(loaded.FDay.Value, 0.0);
}

TEST(TJsonObjectProxy, NamesTheTypeOfAnObjectOnlyWhenItFitsTheFallback) {
  xp::TJsonPersist persist;
  xp::TJsonObjectProxy* proxy = nullptr;
  std::istringstream in(R"({"@Type":"MapTest.TBigChild","a":{"@Type":"MapTest.TStranger"},"b":{"@Type":7}})");
  ASSERT_TRUE(xp::TPersistUtils::Json_LoadFromStream(&in, &persist, proxy));
  const auto& child = persistence::ClassInfoOf<TChild>();
  // TBigChild is a descendant of the fallback class and so replaces it. With TItem as the fallback
  // the same name does not fit and the fallback itself is returned.
  EXPECT_EQ(proxy->GetTypeName(&child), &persistence::ClassInfoOf<TBigChild>());
  EXPECT_EQ(proxy->GetTypeAsClass(&persistence::ClassInfoOf<TItem>()), &persistence::ClassInfoOf<TItem>());
  EXPECT_EQ(proxy->GetObject("a")->GetTypeName(&child), &child);
  // Without a fallback there is nothing to fit, so any class that is registered under the name is
  // returned.
  EXPECT_EQ(proxy->GetObject("a")->GetTypeName(nullptr), &persistence::ClassInfoOf<TStranger>());
  EXPECT_EQ(proxy->GetObject("b")->GetTypeName(&child), &child);  // a "@Type" that is no text
}

TEST(TPersistUtils, FindsAMemberByNameIgnoringLetterCase) {
  const auto& fields = persistence::ClassInfoOf<TChild>().DeclaredFields();
  const persistence::TFieldInfo* field = xp::TPersistUtils::GetMethod(fields, "ftINT");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Name, "FTint");
  // The whole name has to match; a beginning such as "FTin" finds nothing.
  EXPECT_EQ(xp::TPersistUtils::GetMethod(fields, "FTin"), nullptr);
}

namespace xpersistence_mapping_test {

// A member renamed onto the name of another: the file gets the name twice.
class TTwins {
 public:
  virtual ~TTwins() = default;
  std::int32_t FA = 0;
  std::int32_t FB = 0;
  std::string FText;
  DV_CLASS(TTwins, void, "MapTest")
  static void DvDescribe(persistence::TClassBuilder<TTwins>& c) {
    c.Field(DV_FIELD(FA));
    // Gives FB the file name of FA. Both members then write the key "FA", and both read from it.
    c.Field(DV_FIELD(FB), xp::Persist("FA"));
    c.Field(DV_FIELD(FText));
  }
};

}  // namespace xpersistence_mapping_test

TEST(TJsonPersistSave, WritesDuplicateNamesAsTheyComeAndEscapesEveryControlCharacter) {
  TTwins twins;
  twins.FA = 1;
  twins.FB = 2;
  // TAB, LF, CR, BS, FF, backslash, double quote, slash have escapes of their own, U+0001 is written
  // as \u0001; é and € are written as they are (as UTF-8 bytes).
  twins.FText = "t\tn\nr\rb\bf\f\\\"/\x01\xC3\xA9\xE2\x82\xAC";
  const std::string golden =
      "{\"FA\":1,\"FA\":2,\"FText\":\"t\\tn\\nr\\rb\\bf\\f\\\\\\\"\\/\\u0001\xC3\xA9\xE2\x82\xAC\"}";
  EXPECT_EQ(Save(twins), golden);
  // Which of two equal names counts is a guess: the text is refused, and with one of them the member
  // and the text come back.
  TTwins loaded;
  // Saving does not guard against equal names, so this is a text that the program can write but
  // does not read back.
  EXPECT_FALSE(Load(golden, loaded));
  std::string why;
  EXPECT_EQ(xp::ParseJsonValue(golden, xp::kMaxJsonValues, &why), nullptr);
  EXPECT_NE(why.find("it holds the key \"FA\" twice"), std::string::npos) << why;
  std::string single = golden;
  // The part ,"FA":2 has seven characters, which leaves a single "FA" with the value 1.
  single.erase(single.find(",\"FA\":2"), 7);
  ASSERT_TRUE(Load(single, loaded));
  EXPECT_EQ(loaded.FA, 1);
  // FB is 1 and not 2, because it looks for "FA" as well and finds the one that is left.
  EXPECT_EQ(loaded.FB, 1);
  EXPECT_EQ(loaded.FText, twins.FText);
}

// The lenient load lists what it passed over, with the key path from the root, so that a caller for
// whom a default is no answer can refuse it; the renamed member is known under its file name.
TEST(TJsonPersist, ListsWhatALoadPassedOverWithItsKeyPath) {
  const auto object = xp::TPersistUtils::_TryParseJsonObject(
      R"({"FCount":"7","FFlag":true,"FTint":"tiPurple","FChild":{"FValue":1,"FTint":"tiBlue","FOdd":1},)"
      R"("FItems":{"@Items":[{"@Type":"MapTest.TItem","FName":"a"},5]},"alias":3,"FNew":[1,2]})");
  ASSERT_NE(object, nullptr);
  TRoot root;
  xp::TJsonPersist persist;
  // Loads through the persist object and not through TPersistUtils, because the list of issues is
  // kept there and is read after the load.
  persist.SetRootObject(*object).SetInstanceValues(persistence::InstanceOf(root), kLoad);
  using K = xp::TJsonPersist::TLoadIssueKind;
  std::vector<std::string> found;
  // Turns each issue into one line made of kind, path and, where there is one, the text found, so
  // that the expected issues can be written as plain strings.
  for (const auto& issue : persist.LoadIssues())
    found.push_back(std::string(issue.Kind == K::Unreadable ? "unreadable "
                                : issue.Kind == K::Missing  ? "missing "
                                                            : "unknown ") +
                    issue.Path + (issue.Found.empty() ? "" : " " + issue.Found));
  const auto has = [&](const std::string& aLine) {
    return std::find(found.begin(), found.end(), aLine) != found.end();
  };
  // The index in "FItems[1]" counts from 0 in the array of the file, where 5 is the second item.
  // The path leaves out "@Items", and the string values are shown with their quotes.
  for (const std::string line :
       {"unreadable FCount \"7\"", "unreadable FTint \"tiPurple\"", "unknown FChild.FOdd",
        "unreadable FItems[1] 5", "missing FBig", "missing FVersion", "unknown FNew"})
    EXPECT_TRUE(has(line)) << line;
  // The key "alias" belongs to FRenamed, so it is neither unknown, nor is the member reported as
  // missing under its own name.
  EXPECT_FALSE(has("unknown alias"));
  EXPECT_FALSE(has("missing FRenamed"));
  EXPECT_FALSE(has("missing FChild.FValue"));
  EXPECT_EQ(root.FRenamed, 3);
  // The unreadable item is reported and dropped, while the valid one before it is still loaded.
  ASSERT_EQ(root.FItems.Count(), 1u);
  EXPECT_EQ(root.FItems[0]->FName, "a");
}
