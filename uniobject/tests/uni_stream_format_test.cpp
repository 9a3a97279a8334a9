#include <gtest/gtest.h>

#include "uniobject/tests/uni_test_fixture.h"
#include "uniobject/uni_stream.h"
#include "uniobject/uni_text.h"
#include "uniobject/universal_list.h"

namespace uniobject {
namespace {

using test::TByteBuilder;
using TUniStreamFormatTest = test::TUniTest;

TUniStreamBytes Save(TUniversalList& aList, int aVersion) {
  TUniStreamBytes bytes;
  EXPECT_TRUE(aList.SaveTo_ExternMemoryStream(bytes, false, "", aVersion));
  return bytes;
}

TEST_F(TUniStreamFormatTest, AnEmptyListIsTheThirtyThreeBytesOfTheFormat) {
  const TUniStreamBytes expected = {
      0x01, 0x45, 0xAD, 0xF4, 0x4E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x00,  // header, version 17
      0x01, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xD5, 0xE1, 0x40,                    // body, LastUpdate 36526.0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // UpdateNr, flag, number
      0x02};
  TUniversalList list;
  EXPECT_EQ(Save(list, 17), expected);
  EXPECT_EQ(Save(list, 0), expected);  // 0 asks for the newest version
}

using test::cObjectA;

TEST_F(TUniStreamFormatTest, ANewObjectIsTheFiftySevenBytesOfTheFormat) {
  ASSERT_EQ(cObjectA.size(), 57u);
  TUniversalList list;
  TUniversalObject* a = list.NewItem(list.FindNextFreeID_OnlyID1(), 0, 0, "A");
  TUniStreamBytes record;
  TUniStreamWriter writer(record);
  a->WriteToStream(writer, 17);
  EXPECT_EQ(record, cObjectA);

  // Inside a saved list: header and body start (12 + 20 bytes, the count at 28 now 1), the record at
  // 32, marker 2 last.
  const TUniStreamBytes saved = Save(list, 17);
  ASSERT_EQ(saved.size(), 33u + 57u);
  EXPECT_EQ(saved[28], 1);
  EXPECT_EQ(TUniStreamBytes(saved.begin() + 32, saved.begin() + 89), cObjectA);
  EXPECT_EQ(saved.back(), 2);
}

TEST_F(TUniStreamFormatTest, AnEmptyChildListIsWrittenBeforeTheEndMarker) {
  TUniversalList list;
  TUniversalObject* a = list.NewItem(-2, 0, 0, "A");
  a->PrepareChildList();
  TUniStreamBytes record;
  TUniStreamWriter writer(record);
  a->WriteToStream(writer, 17);
  TUniStreamBytes expected(cObjectA.begin(), cObjectA.end() - 1);
  expected.insert(expected.end(), {0x01, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xD5, 0xE1, 0x40, 0x00, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x04});
  EXPECT_EQ(record, expected);
}

TEST_F(TUniStreamFormatTest, VersionSixteenWritesOneBytePerCharacter) {
  TUniversalList list;
  list.NewItem(-2, 0, 0, "Größe €");  // 7 characters; ö F6, ß DF, € 80 in Windows-1252
  const TUniStreamBytes v16 = Save(list, 16);
  const TUniStreamBytes v17 = Save(list, 17);
  EXPECT_EQ(v17.size(), v16.size() + 7);
  const TUniStreamBytes name16(v16.begin() + 33, v16.begin() + 44);
  EXPECT_EQ(name16, (TUniStreamBytes{7, 0, 0, 0, 'G', 'r', 0xF6, 0xDF, 'e', ' ', 0x80}));
  const TUniStreamBytes name17(v17.begin() + 33, v17.begin() + 51);
  EXPECT_EQ(name17,
            (TUniStreamBytes{7, 0, 0, 0, 'G', 0, 'r', 0, 0xF6, 0, 0xDF, 0, 'e', 0, ' ', 0, 0xAC, 0x20}));
  for (const TUniStreamBytes* bytes : {&v16, &v17}) {
    TUniversalList again;
    ASSERT_TRUE(again.LoadFrom_ExternMemoryStream(*bytes, ""));
    EXPECT_EQ(again.Get(0)->Name(), "Größe €");
  }
}

TEST_F(TUniStreamFormatTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToWindows1252("√x"), "?x");
  EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xC2\x81");   // undefined byte: the C1 control of that number
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D"), "\xEF\xBF\xBD");  // lone surrogate
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
}

// A text with a NUL inside is written with its full length and reads back whole, in both encodings.
TEST_F(TUniStreamFormatTest, ATextKeepsItsNulCharacters) {
  const std::string name("a\0b", 3);
  TUniversalList list;
  list.NewItem(-2, 0, 0, name);
  for (int version : {16, 17}) {
    SCOPED_TRACE(version);
    const TUniStreamBytes bytes = Save(list, version);
    EXPECT_EQ(bytes[33], 3);  // the length, in characters
    TUniversalList again;
    ASSERT_TRUE(again.LoadFrom_ExternMemoryStream(bytes, ""));
    EXPECT_EQ(again.Get(0)->Name(), name);
    EXPECT_EQ(Save(again, version), bytes);
  }
  EXPECT_EQ(Windows1252ToUtf8(std::string_view("\0\x80", 2)), std::string("\0\xE2\x82\xAC", 4));
}

// An object record of an old version, by hand: fields as the version has them.
TByteBuilder& OldRecord(TByteBuilder& aBytes, int aVersion, const std::string& aName, std::int32_t aID,
                        std::uint8_t aStatus) {
  aBytes.U8(3).AnsiString(aName).I32(aID).U8(1).I32(42);
  if (aVersion >= 3) aBytes.I32(9);     // SortOrder
  if (aVersion >= 9) aBytes.I32(0x20);  // ObjectStatus
  aBytes.Bytes({5, 0, 6, 0}).Date2000().I16(3).I32(1).I32(77);
  if (aVersion >= 15)
    aBytes.I32(aStatus);
  else
    aBytes.U8(aStatus);
  return aBytes.I32(-9).U8(2).U8(0);
}

TEST_F(TUniStreamFormatTest, HandBuiltRecordsOfOldVersionsAreRead) {
  for (int version : {2, 8, 12, 14}) {
    SCOPED_TRACE(version);
    TByteBuilder bytes;
    bytes.Header(static_cast<std::int16_t>(version)).BodyStart(2);
    OldRecord(bytes, version, "Wand\xE4", -2, 0x09).U8(4);  // ä in Windows-1252
    OldRecord(bytes, version, "B", -3, 0x0C);
    // The old entry list: two entries of 9 bytes, 13 from version 8.
    bytes.U8(20).I32(2);
    for (int i = 0; i < 2; ++i) {
      bytes.U8(1).I32(2).I32(3);
      if (version >= 8) bytes.I32(4);
    }
    bytes.U8(4).U8(2);
    TUniversalList list;
    ASSERT_TRUE(list.LoadFrom_ExternMemoryStream(bytes.Get(), "")) << LastMessage();
    ASSERT_EQ(list.Count(), 2);
    const TUniversalObject& a = *list.Get(0);
    EXPECT_EQ(a.Name(), "Wandä");
    EXPECT_EQ(a.ID(), -2);
    EXPECT_EQ(a.ID2(), 1);
    EXPECT_EQ(a.TypID(), 42);
    EXPECT_EQ(a.SortOrder(), version >= 3 ? 9 : 0);
    EXPECT_EQ(a.ObjectStatus_AsInteger(), version >= 9 ? 0x20 : 0);
    EXPECT_EQ(a.ImageIndex(), 5);
    EXPECT_EQ(a.SelectedIndex(), 6);
    EXPECT_EQ(a.LastUpdate(), 36526.0);
    EXPECT_EQ(a.UpdateNr(), 3);
    EXPECT_EQ(a.SecurityValue(), 1);
    EXPECT_EQ(a.ZuordnungNr(), 77);
    EXPECT_EQ(a.StatusDef(), 0x09);  // the one status byte in the low bits
    EXPECT_EQ(a.ParentID(), -9);
    EXPECT_EQ(a.ParentID2(), 2);
    EXPECT_EQ(list.Get(1)->StatusDef(), 0x0C);
    EXPECT_EQ(list.Get(1)->ParentList(), &list);
  }
}

TEST_F(TUniStreamFormatTest, StrayBytesBetweenRecordsAreSkipped) {
  TByteBuilder bytes;
  bytes.Header(17).BodyStart(1).Bytes({0x00, 0x07, 0xFF});
  TUniStreamBytes all = bytes.Get();
  all.insert(all.end(), cObjectA.begin(), cObjectA.end());
  all.insert(all.end(), {0x09, 0x02});
  TUniversalList list;
  ASSERT_TRUE(list.LoadFrom_ExternMemoryStream(all, ""));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0)->Name(), "A");
  EXPECT_EQ(list.Get(0)->ID(), -2);
}

TEST_F(TUniStreamFormatTest, TreesReadBackAsWrittenInEveryWrittenVersion) {
  TUniversalList list;
  list.SetZuordnungNr(12);
  list.SetUpdateNr(-3);
  list.SetSuperProtection(true);
  TUniversalObject* heading = list.NewItem(-2, 0, 100, "1 Nachweise");
  heading->SetSortOrder(-5);
  heading->SetObjectStatusBit(31, true);
  heading->SetServerInfo(TServerInfo::siLocalAlreadyExisting);
  heading->SetLastUpdate(45000.25);
  TUniversalList& lines = heading->PrepareChildList();
  lines.SetLastUpdate(44000.5);
  lines.NewItem(lines.FindNextFreeID_OnlyID1(), 0, 101, "Stahlversagen");
  lines.NewItem(lines.FindNextFreeID_OnlyID1(), 0, 101, "");
  list.NewItem(-9, 4, 100, "Anhang")->PrepareChildList();
  for (int version : {15, 16, 17}) {
    SCOPED_TRACE(version);
    const TUniStreamBytes bytes = Save(list, version);
    TUniversalList again;
    ASSERT_TRUE(again.LoadFrom_ExternMemoryStream(bytes, ""));
    EXPECT_EQ(Save(again, version), bytes);
    EXPECT_EQ(again.ZuordnungNr(), 12);
    EXPECT_TRUE(again.SuperProtection());
    const TUniversalObject& h = *again.Get(0);
    EXPECT_EQ(h.SortOrder(), -5);
    EXPECT_EQ(h.ServerInfo(), TServerInfo::siLocalAlreadyExisting);
    EXPECT_EQ(h.ChildList()->Get(1)->ID(), -3);  // counted in the child list alone: -2, then -3
    EXPECT_EQ(h.ChildList()->Get(1)->ParentList(), h.ChildList());
    EXPECT_EQ(h.ChildList()->LastUpdate(), 44000.5);
    ASSERT_NE(again.Get(1)->ChildList(), nullptr);  // the empty child list survives
    EXPECT_EQ(again.Get(1)->ChildList()->Count(), 0);
  }
}

}  // namespace
}  // namespace uniobject
