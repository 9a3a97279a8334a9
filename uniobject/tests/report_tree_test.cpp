// The tree the design report hands to the print library: headings, formula lines with pictures and a
// table, built the report's way and written as version 17, compared with bytes composed by hand from
// the format's record layouts.
#include <gtest/gtest.h>

#include "uniobject/table_kinds.h"
#include "uniobject/tests/uni_test_fixture.h"
#include "uniobject/universal_list.h"

namespace uniobject {
namespace {

using test::TByteBuilder;
using TReportTreeTest = test::TUniTest;
using enum TPropertyKind;

// The fields of an object record (version 17) up to ServerInfo: an ASCII name in UTF-16LE, ID2 0,
// sort order, object status, image numbers, update number, security value and assignment number 0,
// LastUpdate 36526.0.
TByteBuilder& ObjectFields(TByteBuilder& aBytes, const std::string& aName, std::int32_t aID,
                           std::int32_t aTypID, std::int32_t aStatus, std::int32_t aParentID) {
  aBytes.U8(3).I32(static_cast<std::int32_t>(aName.size()));
  for (char c : aName) aBytes.U8(static_cast<std::uint8_t>(c)).U8(0);
  aBytes.I32(aID).U8(0).I32(aTypID).I32(0).I32(0).Bytes({0, 0, 0, 0}).Date2000().I16(0).I32(0).I32(0);
  return aBytes.I32(aStatus).I32(aParentID).U8(0).U8(0);
}

// The common part of a new short value (status new and changed, 0x09).
TByteBuilder& ShortStart(TByteBuilder& aBytes, std::uint8_t aKind, std::int32_t aID) {
  return aBytes.U8(11).U8(aKind).I32(aID).U8(0x09).U8(0).Date2000().I16(0).I32(0).U8(0);
}

TByteBuilder& ShortText(TByteBuilder& aBytes, std::int32_t aID, const std::string& aAscii) {
  ShortStart(aBytes, 0, aID).I32(static_cast<std::int32_t>(aAscii.size()));
  for (char c : aAscii) aBytes.U8(static_cast<std::uint8_t>(c)).U8(0);
  return aBytes.I16(-1);
}

TEST_F(TReportTreeTest, AReportShapedTreeIsWrittenByteExact) {
  TUniversalList report;
  TUniversalObject* heading = report.NewItem(report.FindNextFreeID_OnlyID1(), 0, 10, "1");
  heading->SetShortText(1, "Stahl");
  TUniversalList& lines = heading->PrepareChildList();
  TUniversalObject* formula = lines.NewItem(lines.FindNextFreeID_OnlyID1(), 0, 11, "");
  formula->SetShortText(1, "N");
  formula->SetShortDouble(2, 0.5);
  const TUniPicture bitmap{{0x42, 0x4D}, 1};
  formula->SetShortImage(3, &bitmap);
  // The table line is made in the top list and moved under the heading, as the report places lines.
  TUniversalObject* tableLine = report.NewItem(report.FindNextFreeID_OnlyID1(), 0, 12, "");
  auto* table = dynamic_cast<TPr_Table_Short*>(tableLine->FindOrAddShortProperty(pkTable, 4));
  ASSERT_NE(table, nullptr);
  TRowPropertyList_Short* row = table->NewRow(true, -1);
  dynamic_cast<TPr_Text_Short&>(*row->NewItem(nullptr, pkText)).SetValue_Text("a");
  row->Get(0)->SetID(1);
  dynamic_cast<TPr_Double_Short&>(*row->NewItem(nullptr, pkDouble)).SetValue(2.0);
  row->Get(1)->SetID(2);
  ASSERT_TRUE(report.MoveObjectIntoOtherChildList(tableLine, &lines));

  TByteBuilder expected;
  expected.Header(17).BodyStart(1);
  // Heading: ID -2, status changed (bit 3) and has-children (bit 0, set by the move) = 0x09.
  ObjectFields(expected, "1", -2, 10, 0x09, 0);
  expected.BodyStart(2);
  // Formula line: ID -2 counted in the child list alone, parent -2, status changed.
  ObjectFields(expected, "", -2, 11, 0x08, -2);
  expected.U8(9).I32(3);
  ShortText(expected, 1, "N");
  ShortStart(expected, 14, 2).Bytes({0, 0, 0, 0, 0, 0, 0xE0, 0x3F});  // 0.5 = 0x3FE0000000000000
  ShortStart(expected, 18, 3).I32(2).Bytes({0x42, 0x4D}).U8(1);       // picture block, bitmap
  expected.U8(10).U8(4);
  // Table line: ID -3 (the top list's subtree held -2 twice), moved: changed and moved (bit 5) = 0x28.
  ObjectFields(expected, "", -3, 12, 0x28, -2);
  expected.U8(9).I32(1);
  ShortStart(expected, 19, 4).I32(1);  // one row
  expected.U8(9).I32(2);
  ShortText(expected, 1, "a");
  ShortStart(expected, 14, 2).Bytes({0, 0, 0, 0, 0, 0, 0, 0x40});  // 2.0 = 0x4000000000000000
  expected.U8(10);
  // Row fields: sort order 1, status new and changed, server info, LastUpdate, update number, row ID
  // -1, row height -1; then the table's ViewHeight -1.
  expected.I16(1).U8(0x09).U8(0).Date2000().I16(0).I32(-1).I32(-1).I16(-1);
  expected.U8(10).U8(4);
  expected.U8(2);  // the heading's child list
  expected.U8(9).I32(1);
  ShortText(expected, 1, "Stahl");
  expected.U8(10).U8(4).U8(2);

  TUniStreamBytes saved;
  ASSERT_TRUE(report.SaveTo_ExternMemoryStream(saved, false, "", 17));
  EXPECT_EQ(saved, expected.Get());
  TUniversalList again;
  ASSERT_TRUE(again.LoadFrom_ExternMemoryStream(saved, ""));
  const auto& loaded =
      dynamic_cast<const TPr_Table_Short&>(*again.Get(0)->ChildList()->Get(1)->SearchShortPropertyByID(4));
  EXPECT_EQ(loaded.GetRow(0)->Get(1)->GetValueAsString(), "2");
}

TEST_F(TReportTreeTest, NewRowsCountTheirIDsDownAndTheirSortKeysUp) {
  TPr_Table definition(1, "Tabelle", nullptr);
  definition.HeaderRow().NewItem(-1, "Spalte 1", pkText);
  definition.HeaderRow().NewItem(-2, "Spalte 2", pkDouble);
  definition.SetColWidth(1, 120);
  EXPECT_EQ(definition.GetColWidth(0), 64);  // padded with the default width
  EXPECT_EQ(definition.GetColWidth(1), 120);
  EXPECT_EQ(definition.GetColWidth(5), 64);
  TPr_Table_Short table(&definition, nullptr);
  TRowPropertyList_Short* first = table.NewRow(true, -1);
  EXPECT_EQ(first->RowID(), -1);
  EXPECT_EQ(first->PropSortOrder(), 1);
  TRowPropertyList_Short* second = table.NewRow(true, 5);
  EXPECT_EQ(second->RowID(), -2);
  EXPECT_EQ(second->PropSortOrder(), 2);
  TRowPropertyList_Short* filled = table.NewRow_WithDefaultValues(-1);
  ASSERT_EQ(filled->Count(), 2);
  EXPECT_EQ(filled->Get(1)->ID(), -2);
  EXPECT_EQ(filled->Get(1)->PropertyKind(), pkDouble);
  TPr_Table_Short unbound(nullptr, nullptr);
  EXPECT_EQ(unbound.NewRow_WithDefaultValues(-1), nullptr);
}

TEST_F(TReportTreeTest, TablesChoicesLinksAndMultiListsReadBackInEveryWrittenVersion) {
  TUniversalList list;
  TUniversalObject* object = list.NewItem(-2, 0, 0, "Typ");
  auto& definition = dynamic_cast<TPr_Table&>(*object->PreparePropertyList().NewItem(1, "Tabelle", pkTable));
  definition.HeaderRow().NewItem(-1, "Spalte", pkText);
  definition.SetColSortIndex(0, -1);
  auto& choose = dynamic_cast<TPr_Choose&>(*object->Props()->NewItem(2, "Auswahl", pkChoose));
  choose.SetChooseObjectID(77);
  choose.SetDefaultValueIDList({-1, -3});
  auto& link = dynamic_cast<TPr_GraphicLink&>(*object->Props()->NewItem(3, "", pkGraphicLink));
  link.SetLink({5, 6, 1, 2, 3, 4, 7, {100, 101}});
  auto& table =
      dynamic_cast<TPr_Table_Short&>(*object->PreparePropertyListShort().NewItem(&definition, pkTable));
  table.NewRow_WithDefaultValues(-1)->Get(0)->SetEmpty(true);
  auto& multi = dynamic_cast<TPr_MultiList_Short&>(*object->ShortProps()->NewItem(nullptr, pkMultilist));
  multi.Value().FUniList = std::make_unique<TUniversalList>();
  multi.Value().FUniList->NewItem(-2, 0, 5, "in der Multiliste")->SetShortDouble(1, 3.25);
  multi.Value().FDoubleList = std::make_unique<TDoubleList>(TDoubleList{1.0, -0.5});
  multi.Value().FIntegerDoubleList = std::make_unique<TIntegerDoubleList>(TIntegerDoubleList{{7, 2.5}});
  multi.Value().FDoubleList2D = std::make_unique<TDoubleList2D>();
  multi.Value().FDoubleList2D->FColCount = 2;
  multi.Value().FDoubleList2D->FRows = {{1.0, 2.0}};
  for (int version : {15, 16, 17}) {
    SCOPED_TRACE(version);
    TUniStreamBytes bytes;
    ASSERT_TRUE(list.SaveTo_ExternMemoryStream(bytes, false, "", version));
    TUniversalList again;
    ASSERT_TRUE(again.LoadFrom_ExternMemoryStream(bytes, "")) << LastMessage();
    TUniStreamBytes rewritten;
    ASSERT_TRUE(again.SaveTo_ExternMemoryStream(rewritten, false, "", version));
    EXPECT_EQ(rewritten, bytes);
    const TUniversalObject& loaded = *again.Get(0);
    const auto& loadedDefinition = dynamic_cast<const TPr_Table&>(*loaded.Props()->Get(0));
    EXPECT_EQ(loadedDefinition.ColCount(), 1);
    EXPECT_EQ(loadedDefinition.GetColSortIndex(0), -1);
    EXPECT_EQ(dynamic_cast<const TPr_Choose&>(*loaded.Props()->Get(1)).DefaultValueIDList(),
              (TIntegerList{-1, -3}));
    EXPECT_EQ(dynamic_cast<const TPr_GraphicLink&>(*loaded.Props()->Get(2)).Link(), link.Link());
    const auto& loadedTable = dynamic_cast<const TPr_Table_Short&>(*loaded.ShortProps()->Get(0));
    ASSERT_EQ(loadedTable.RowCount(), 1);
    EXPECT_TRUE(loadedTable.GetRow(0)->Get(0)->Empty());
    const auto& loadedMulti = dynamic_cast<const TPr_MultiList_Short&>(*loaded.ShortProps()->Get(1)).Value();
    ASSERT_NE(loadedMulti.FUniList, nullptr);
    EXPECT_EQ(loadedMulti.FUniList->Get(0)->SearchShortPropertyByID(1)->GetValueAsString(), "3.25");
    EXPECT_EQ(*loadedMulti.FDoubleList, (TDoubleList{1.0, -0.5}));
    EXPECT_EQ(*loadedMulti.FIntegerDoubleList, (TIntegerDoubleList{{7, 2.5}}));
    EXPECT_EQ(loadedMulti.FDoubleList2D->FRows, (std::vector<TDoubleList>{{1.0, 2.0}}));
    EXPECT_EQ(loadedMulti.FIntegerList, nullptr);
  }
}

TEST_F(TReportTreeTest, TablesNestedBeyondAnyReportFailTheLoad) {
  // A short table whose single row holds a short table, and so on, 300 levels deep.
  TByteBuilder bytes;
  bytes.Header(17).BodyStart(1).U8(3).I32(0).I32(-2).U8(0).I32(0).I32(0).I32(0).Bytes({0, 0, 0, 0});
  bytes.Date2000().I16(0).I32(0).I32(0).I32(8).I32(0).U8(0).U8(0).U8(9).I32(1);
  const int levels = 300;
  for (int i = 0; i < levels; ++i) ShortStart(bytes, 19, 1).I32(1).U8(9).I32(1);
  TUniversalList list;
  EXPECT_FALSE(list.LoadFrom_ExternMemoryStream(bytes.Get(), ""));
  EXPECT_NE(LastMessage().find("256 Ebenen"), std::string::npos) << LastMessage();
}

}  // namespace
}  // namespace uniobject
