#include <gtest/gtest.h>

#include "uniobject/property_list.h"
#include "uniobject/tests/uni_test_fixture.h"
#include "uniobject/universal_list.h"

namespace uniobject {
namespace {

using test::cObjectA;
using test::TByteBuilder;
using TPropertyStreamTest = test::TUniTest;
using enum TPropertyKind;

TUniStreamBytes Record(const TUniversalObject& aObject, int aVersion) {
  TUniStreamBytes bytes;
  TUniStreamWriter writer(bytes);
  aObject.WriteToStream(writer, aVersion);
  return bytes;
}

TUniStreamBytes Save(TUniversalList& aList, int aVersion) {
  TUniStreamBytes bytes;
  EXPECT_TRUE(aList.SaveTo_ExternMemoryStream(bytes, false, "", aVersion));
  return bytes;
}

// Start of a new short value of aKind with aID: marker 11, kind, ID, status new and changed (bits 0
// and 3 = 0x09), server info 0, LastUpdate 36526.0, UpdateNr 0, PropStatus 0, no source table.
TByteBuilder& ShortStart(TByteBuilder& aBytes, std::uint8_t aKind, std::int32_t aID) {
  return aBytes.U8(11).U8(aKind).I32(aID).U8(0x09).U8(0).Date2000().I16(0).I32(0).U8(0);
}

TEST_F(TPropertyStreamTest, TheReportsFiveShortKindsAreWrittenByteExact) {
  TUniversalList list;
  TUniversalObject* a = list.NewItem(-2, 0, 0, "A");
  a->SetShortText(1, "x");
  a->SetShortLongInt(2, 7);
  a->SetShortDouble(3, 1.5);
  a->SetShortBoolean(4, true);
  const TUniPicture jpeg{{0xAA, 0xBB, 0xCC}, 3};
  a->SetShortImage(5, &jpeg);

  TUniStreamBytes bytes(cObjectA.begin(), cObjectA.end() - 1);  // the object's fields, as in the format
  TByteBuilder values;
  values.U8(9).I32(5);
  ShortStart(values, 0, 1).I32(1).Bytes({'x', 0}).I16(-1);           // text "x", ViewHeight -1
  ShortStart(values, 12, 2).I32(7);                                  // long integer 7
  ShortStart(values, 14, 3).Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F});   // 1.5 = 0x3FF8000000000000
  ShortStart(values, 16, 4).U8(1);                                   // true
  ShortStart(values, 18, 5).I32(3).Bytes({0xAA, 0xBB, 0xCC}).U8(3);  // picture block, JPEG
  values.U8(10).U8(4);
  bytes.insert(bytes.end(), values.Get().begin(), values.Get().end());
  EXPECT_EQ(Record(*a, 17), bytes);
}

// One object with a long property of every built kind and a short value of every built kind, and a
// reference.
void FillEveryKind(TUniversalObject& aObject) {
  TPropertyList& props = aObject.PreparePropertyList();
  TPropertyList_Short& values = aObject.PreparePropertyListShort();
  std::int32_t id = 1;
  for (TPropertyKind kind :
       {pkText, pkChar5, pkChar100, pkDate, pkTime, pkByte, pkSmallInt, pkLongInt, pkSingle, pkDouble,
        pkMoney, pkBoolean, pkLink, pkImage, pkStream, pkError, pkDateTime, pkCondition, pkCardinal}) {
    TPropertyObject* property = props.NewItem(id, "Eigenschaft " + std::to_string(id), kind);
    ASSERT_NE(property, nullptr) << static_cast<int>(kind);
    property->SetPropSortOrder(static_cast<std::int16_t>(-id));
    property->SetPropSourceIDex(1, 100 + id);
    if (kind != pkError) {
      ASSERT_NE(values.NewItem(property, kind), nullptr);
    }
    ++id;
  }
  dynamic_cast<TPr_Text&>(*props.Get(0)).SetValue_Text("Größe");
  dynamic_cast<TPr_CharN&>(*props.Get(1)).SetValue_CharN("abcdefg");
  dynamic_cast<TPr_LongInt&>(*props.Get(7)).SetAllValues(-5, -10, 10);
  dynamic_cast<TPr_Money&>(*props.Get(10)).SetAllValues(12345, 0, 20000);
  dynamic_cast<TPr_Link&>(*props.Get(12)).SetLink({2, 33, 44});
  dynamic_cast<TPr_Image&>(*props.Get(13)).SetValue_Image(TUniPicture{{1, 2, 3, 4}, 1});
  dynamic_cast<TPr_Stream&>(*props.Get(14)).SetValue_Stream(std::vector<std::uint8_t>{9, 8});
  auto& error = dynamic_cast<TPr_Error&>(*props.Get(15));
  error.FehlerNummer = 42;
  error.FehlermeldungEinfach = "Nachweis fehlt";
  dynamic_cast<TPr_DateTime&>(*props.Get(16)).SetDateTimeTyp(4);
  dynamic_cast<TPr_Text_Short&>(*values.Get(0)).SetValue_Text("Wert ä");
  dynamic_cast<TPr_Cardinal_Short&>(*values.Get(17)).SetValue(4000000000u);
  dynamic_cast<TPr_Image_Short&>(*values.Get(13)).SetValue_Image(TUniPicture{{5, 6}, 4});
  values.Get(2)->SetQueryResultex(1, 77);
  aObject.PrepareRefList(nullptr);
  aObject.SetRefs(std::make_unique<TPropertyList_Short>(&aObject));
  aObject.Refs()->NewItem(nullptr, pkLongInt)->SetID(12);
}

TEST_F(TPropertyStreamTest, EveryKindReadsBackInVersionsFifteenToSeventeen) {
  TUniversalList list;
  FillEveryKind(*list.NewItem(-2, 0, 0, "Alle Arten"));
  for (int version : {15, 16, 17}) {
    SCOPED_TRACE(version);
    const TUniStreamBytes bytes = Save(list, version);
    TUniversalList again;
    ASSERT_TRUE(again.LoadFrom_ExternMemoryStream(bytes, "")) << LastMessage();
    EXPECT_EQ(Save(again, version), bytes);
    const TUniversalObject& object = *again.Get(0);
    ASSERT_EQ(object.Props()->Count(), 19);
    ASSERT_EQ(object.ShortProps()->Count(), 18);
    EXPECT_EQ(dynamic_cast<TPr_Text&>(*object.Props()->Get(0)).Value_Text(), "Größe");
    EXPECT_EQ(dynamic_cast<TPr_CharN&>(*object.Props()->Get(1)).Value_Text(), "abcde");
    EXPECT_EQ(dynamic_cast<TPr_LongInt&>(*object.Props()->Get(7)).MinValue(), -10);
    EXPECT_EQ(dynamic_cast<TPr_Link&>(*object.Props()->Get(12)).Link().FDocumentID2, 44);
    EXPECT_EQ(dynamic_cast<TPr_Error&>(*object.Props()->Get(15)).FehlermeldungEinfach, "Nachweis fehlt");
    EXPECT_EQ(dynamic_cast<TPr_DateTime&>(*object.Props()->Get(16)).DateTimeTyp(), 4);
    EXPECT_EQ(object.Props()->Get(5)->GetPropSourceIDex(1), 106);
    EXPECT_EQ(object.Props()->Get(5)->PropSortOrder(), -6);
    EXPECT_EQ(object.ShortProps()->Get(2)->GetQueryResultex(1), 77);
    EXPECT_EQ(dynamic_cast<TPr_Text_Short&>(*object.ShortProps()->Get(0)).Value_Text(), "Wert ä");
    EXPECT_EQ(dynamic_cast<TPr_Cardinal_Short&>(*object.ShortProps()->Get(17)).GetValue(), 4000000000u);
    EXPECT_EQ(dynamic_cast<TPr_Image_Short&>(*object.ShortProps()->Get(13)).Value_Image()->FGraphicKind, 4);
    ASSERT_NE(object.Refs(), nullptr);
    EXPECT_EQ(object.Refs()->Get(0)->ID(), 12);
    // Version 15 carries no character count: the class default stands.
    EXPECT_EQ(dynamic_cast<TPr_CharN&>(*object.Props()->Get(2)).MaxCharCount(), 100);
  }
}

// A long property record of an old version, by hand, up to and including marker 8.
TByteBuilder& OldLongStart(TByteBuilder& aBytes, int aVersion, std::uint8_t aKind, const std::string& aName) {
  aBytes.U8(7).U8(aKind).I32(-1).U8(0x01).U8(0);
  if (aVersion >= 3) aBytes.Date2000().I16(0);
  if (aVersion >= 11) {
    aBytes.I32(0);
  } else if (aVersion >= 4) {
    aBytes.U8(0);
  }
  if (aVersion >= 3) aBytes.I16(0);
  aBytes.AnsiString(aName).I32(0).I32(0);
  if (aVersion >= 11) aBytes.I32(0).I32(0);
  return aBytes;
}

TUniStreamBytes ObjectWithLongList(int aVersion, const std::function<void(TByteBuilder&)>& aProperties,
                                   std::int32_t aCount) {
  TByteBuilder bytes;
  bytes.Header(static_cast<std::int16_t>(aVersion)).BodyStart(1).U8(3).AnsiString("").I32(-2).U8(0).I32(0);
  if (aVersion >= 3) bytes.I32(0);
  if (aVersion >= 9) bytes.I32(0);
  bytes.Bytes({0, 0, 0, 0}).Date2000().I16(0).I32(0).I32(0);
  if (aVersion >= 15)
    bytes.I32(8);  // the status word, one byte before version 15
  else
    bytes.U8(8);
  bytes.I32(0).U8(0).U8(0);
  bytes.U8(5).I32(aCount);
  aProperties(bytes);
  bytes.U8(6).U8(4).U8(2);
  return bytes.Get();
}

TEST_F(TPropertyStreamTest, VersionTwelveSourceFieldsMoveIntoTheSourceTable) {
  const TUniStreamBytes bytes = ObjectWithLongList(
      12,
      [](TByteBuilder& b) {
        OldLongStart(b, 12, 0, "Text").I32(555).U8(3).U8(8);  // source ID 555, ID2 3, then marker 8
        b.AnsiString("Inhalt").I16(20);                       // the text payload
      },
      1);
  TUniversalList list;
  ASSERT_TRUE(list.LoadFrom_ExternMemoryStream(bytes, "")) << LastMessage();
  const TPropertyObject& property = *list.Get(0)->Props()->Get(0);
  EXPECT_EQ(property.GetPropSourceIDex(1), 555);
  EXPECT_EQ(property.GetPropSourceValue(1, 2), 3);
  EXPECT_EQ(property.Name(), "Text");
  EXPECT_EQ(dynamic_cast<const TPr_Text&>(property).ViewHeight(), 20);
}

TEST_F(TPropertyStreamTest, OldLinksTakeTheirMissingFieldsAsDefaults) {
  for (int version : {5, 6}) {
    const TUniStreamBytes bytes = ObjectWithLongList(
        version,
        [&](TByteBuilder& b) {
          OldLongStart(b, version, 17, "Link").U8(8).AnsiString("Dokument");  // no ViewHeight below 11
          if (version >= 6) b.U8(2).I32(31);
        },
        1);
    TUniversalList list;
    ASSERT_TRUE(list.LoadFrom_ExternMemoryStream(bytes, "")) << LastMessage();
    const auto& link = dynamic_cast<const TPr_Link&>(*list.Get(0)->Props()->Get(0));
    EXPECT_EQ(link.Value_Text(), "Dokument");
    EXPECT_EQ(link.ViewHeight(), -1);
    EXPECT_EQ(link.Link().FLinkTyp, version >= 6 ? 2 : 1);
    EXPECT_EQ(link.Link().FDocumentID, version >= 6 ? 31 : 0);
    EXPECT_EQ(link.Link().FDocumentID2, 0);
  }
}

TEST_F(TPropertyStreamTest, RefusedKindsAndBadCountsFailTheLoad) {
  struct TCase {
    const char* FWhat;
    TUniStreamBytes FBytes;
    const char* FMessagePart;
  };
  // The count is only a capacity hint: 0 lets the records that follow be read.
  const TCase cases[] = {
      {"kind 24",
       ObjectWithLongList(
           17, [](TByteBuilder& b) { b.U8(7).U8(24); }, 0),
       "pkCalcIntern"},
      {"kind 25",
       ObjectWithLongList(
           17, [](TByteBuilder& b) { b.U8(7).U8(25); }, 0),
       "pkCalcLevel"},
      {"unknown kind",
       ObjectWithLongList(
           17, [](TByteBuilder& b) { b.U8(7).U8(77); }, 0),
       "77"},
      {"huge count",
       ObjectWithLongList(
           17, [](TByteBuilder&) {}, 0x7FFFFFFF),
       "Anzahl der Eigenschaften"},
      {"huge text",
       ObjectWithLongList(
           17, [](TByteBuilder& b) { OldLongStart(b, 17, 0, "t").U8(8).I32(0x40000000); }, 0),
       "abgeschnitten"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FWhat);
    TUniversalList list;
    EXPECT_FALSE(list.LoadFrom_ExternMemoryStream(c.FBytes, ""));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_NE(LastMessage().find(
                  "Beim Laden des Memory-Streams ist in einer Propertyliste ein Fehler aufgetreten."),
              std::string::npos);
    EXPECT_NE(LastMessage().find(c.FMessagePart), std::string::npos) << LastMessage();
  }
}

TEST_F(TPropertyStreamTest, AnUnknownGraphicReadsAsNoPictureWithoutDisturbingTheRest) {
  TUniversalList list;
  TUniversalObject* a = list.NewItem(-2, 0, 0, "A");
  const TUniPicture other{{1, 2, 3}, 7};  // a graphic class of its own: written as kind 10
  a->SetShortImage(1, &other);
  a->SetShortText(2, "danach");
  list.NewItem(-3, 0, 0, "B");
  const TUniStreamBytes bytes = Save(list, 17);
  TUniversalList again;
  ASSERT_TRUE(again.LoadFrom_ExternMemoryStream(bytes, ""));
  EXPECT_FALSE(dynamic_cast<TPr_Image_Short&>(*again.Get(0)->ShortProps()->Get(0)).Value_Image().has_value());
  EXPECT_EQ(again.Get(0)->ShortProps()->Get(1)->GetValueAsString(), "danach");
  EXPECT_EQ(again.Get(1)->Name(), "B");
}

}  // namespace
}  // namespace uniobject

namespace uniobject {
namespace {

TEST_F(TPropertyStreamTest, AColumnCountThatDisagreesWithTheRowsDoesNotBreakTheNextSave) {
  // A short text whose source table claims -2^28 columns (a size estimate of 2^64 - 2^30 bytes per row when
  // taken at its word) but holds one row of two numbers.
  TByteBuilder bytes;
  bytes.Header(17).BodyStart(1).U8(3).I32(0).I32(-2).U8(0).I32(0).I32(0).I32(0).Bytes({0, 0, 0, 0});
  bytes.Date2000().I16(0).I32(0).I32(0).I32(8).I32(0).U8(0).U8(0);
  bytes.U8(9).I32(1).U8(11).U8(0).I32(1).U8(9).U8(0).Date2000().I16(0).I32(0);
  bytes.U8(1).U8(22).I32(-268435456).U8(0).U8(1).I32(1).U8(21).I32(2).I32(1).I32(77);  // the table
  bytes.I32(0).I16(-1).U8(10).U8(4).U8(2);                                             // text "", end
  TUniversalList list;
  ASSERT_TRUE(list.LoadFrom_ExternMemoryStream(bytes.Get(), "")) << LastMessage();
  EXPECT_EQ(list.Get(0)->ShortProps()->Get(0)->GetQueryResultex(1), 77);
  TUniStreamBytes saved;
  EXPECT_TRUE(list.SaveTo_ExternMemoryStream(saved, false, "", 17));
  EXPECT_EQ(saved, bytes.Get());
}

}  // namespace
}  // namespace uniobject
