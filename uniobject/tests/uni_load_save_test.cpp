#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "test_support/temp_dir.h"
#include "uniobject/tests/uni_test_fixture.h"
#include "uniobject/uniobject_error.h"
#include "uniobject/universal_list.h"

namespace uniobject {
namespace {

using test::TByteBuilder;
using TUniLoadSaveTest = test::TUniTest;

TUniStreamBytes SmallTree() {
  TUniversalList list;
  TUniversalObject* a = list.NewItem(-2, 0, 1, "Überschrift");
  a->PrepareChildList().NewItem(-3, 0, 2, "Zeile");
  list.NewItem(-4, 0, 1, "B");
  TUniStreamBytes bytes;
  EXPECT_TRUE(list.SaveTo_ExternMemoryStream(bytes, false, "", 17));
  return bytes;
}

TEST_F(TUniLoadSaveTest, RefusedVersionsLeaveTheCallersStreamAsItWas) {
  TUniversalList list;
  for (int version : {14, 18, -1}) {
    TUniStreamBytes stream = {1, 2, 3};
    EXPECT_FALSE(list.SaveTo_ExternMemoryStream(stream, false, "", version));
    EXPECT_EQ(stream, (TUniStreamBytes{1, 2, 3}));
    EXPECT_EQ(LastMessage(), "Die angegebene Version " + std::to_string(version) +
                                 ", unter der die Liste gespeichert werden soll, wird nicht unterstützt.");
  }
  EXPECT_EQ(list.ListStatus(), TUniListStatus::lsReady);
}

TEST_F(TUniLoadSaveTest, HeaderFailuresGiveTheirCodes) {
  struct TCase {
    std::size_t FOffset;
    std::uint8_t FValue;
    int FCode;
    const char* FMessageStart;
  };
  const TCase cases[] = {
      {1, 0x46, lcNoSignature,
       "Diese Datei ist keine gültige UniversalListe !\n"
       "Wurde sie mit einem Passwort gespeichert, wird sie nur mit diesem Passwort geladen."},
      {5, 1, lcWrongPassword, "Das angegebene Passwort ist falsch!"},
      {7, 1, lcWrongPassword, "Das angegebene Passwort ist falsch!"},
      {10, 18, lcLaterVersion,
       "Die zu öffnende UniList-Datei (Version: 18) hat ein nicht bekanntes Format "
       "(MaxVersion: 17).\nDie Datei wird nicht eingelesen."},
      {10, 1, lcOlderVersion,
       "Die zu öffnende UniList-Datei (Version: 1) hat ein älteres Format als benötigt "
       "wird (Version: 17).\nDie Datei wird nicht eingelesen."},
      {12, 3, lcNoBodyStart, "Die zu öffnende Datei ist keine gültige Uniliste!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FOffset);
    TUniStreamBytes bytes = SmallTree();
    bytes[c.FOffset] = c.FValue;
    TUniversalList list;
    list.NewItem(-2, 0, 0, "old content");
    EXPECT_EQ(list.LoadFrom_Bytes(bytes, ""), c.FCode);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(LastMessage(), c.FMessageStart);
    EXPECT_EQ(list.ListStatus(), TUniListStatus::lsReady);
    // The list can be loaded again at once.
    EXPECT_EQ(list.LoadFrom_Bytes(SmallTree(), ""), lcOk);
    EXPECT_EQ(list.Count(), 2);
  }
  UniListSettings().FShowErrors = false;
  TUniStreamBytes later = SmallTree();
  later[10] = 18;
  TUniversalList list;
  EXPECT_THROW(list.LoadFrom_Bytes(later, ""), EUniListVersionError);
}

TEST_F(TUniLoadSaveTest, EveryTruncationFailsCleanly) {
  const TUniStreamBytes whole = SmallTree();
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    TUniversalList list;
    const std::span<const std::uint8_t> cut(whole.data(), length);
    EXPECT_FALSE(list.LoadFrom_ExternMemoryStream(cut, ""));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ListStatus(), TUniListStatus::lsReady);
    EXPECT_FALSE(LastMessage().empty());
  }
  TUniversalList list;
  EXPECT_TRUE(list.LoadFrom_ExternMemoryStream(whole, ""));
  EXPECT_EQ(list.CountOfAllObjects(), 3);
}

TEST_F(TUniLoadSaveTest, CountsAndLengthsAreCheckedBeforeAnythingIsReserved) {
  struct TCase {
    const char* FWhat;
    TUniStreamBytes FBytes;
    const char* FMessagePart;
  };
  // An object record of version 17 needs at least 55 bytes (the 57 of the format's example less its
  // one UTF-16 character), so one byte after the count holds no record.
  const TCase cases[] = {
      {"huge object count", TByteBuilder().Header(17).BodyStart(0x7FFFFFFF).U8(2).Get(),
       "Anzahl der Objekte"},
      {"negative object count", TByteBuilder().Header(17).BodyStart(-1).U8(2).Get(), "Anzahl der Objekte"},
      {"count one record too many", TByteBuilder().Header(17).BodyStart(1).U8(2).Get(), "Anzahl der Objekte"},
      {"huge name", TByteBuilder().Header(17).BodyStart(0).U8(3).I32(0x7FFFFFFF).U8(2).Get(),
       "abgeschnitten"},
      {"huge entry list",
       TByteBuilder()
           .Header(16)
           .BodyStart(0)
           .U8(3)
           .AnsiString("")
           .I32(0)
           .U8(0)
           .I32(0)
           .I32(0)
           .I32(0)
           .Bytes({0, 0, 0, 0})
           .Date2000()
           .I16(0)
           .I32(0)
           .I32(0)
           .I32(0)
           .I32(0)
           .U8(0)
           .U8(0)
           .U8(20)
           .I32(0x7FFFFFFF)
           .U8(4)
           .U8(2)
           .Get(),
       "alten Einträge"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FWhat);
    TUniversalList list;
    EXPECT_EQ(list.LoadFrom_Bytes(c.FBytes, ""), lcBodyFailed);
    EXPECT_NE(LastMessage().find(c.FMessagePart), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("Die Daten wurden nicht ordnungsgemäß geladen."), std::string::npos);
    EXPECT_LT(list.Capacity(), 16u);
  }
}

TEST_F(TUniLoadSaveTest, RefusedMarkersAndDeepNestingFailTheLoad) {
  auto withMarkerAfterFirstRecord = [](std::uint8_t aMarker) {
    // One object without name whose fields are followed by aMarker, then the end marker.
    TByteBuilder bytes;
    bytes.Header(17).BodyStart(0).U8(3).I32(0).I32(-2).U8(0).I32(0).I32(0).I32(0).Bytes({0, 0, 0, 0});
    bytes.Date2000().I16(0).I32(0).I32(0).I32(8).I32(0).U8(0).U8(0).U8(aMarker).U8(4).U8(2);
    return bytes.Get();
  };
  const std::pair<std::uint8_t, const char*> refused[] = {{15, "ToDoListe wird nicht mehr unterstützt!"},
                                                          {12, "TerminListe wird nicht mehr unterstützt!"}};
  for (const auto& [marker, message] : refused) {
    TUniversalList list;
    EXPECT_FALSE(list.LoadFrom_ExternMemoryStream(withMarkerAfterFirstRecord(marker), ""));
    EXPECT_EQ(LastMessage().substr(0, std::string(message).size()), message);
  }
  TUniversalList control;
  EXPECT_TRUE(control.LoadFrom_ExternMemoryStream(withMarkerAfterFirstRecord(4), ""));

  // A chain of child lists deeper than any report: each level is an object whose child list holds
  // the next one.
  TByteBuilder deep;
  deep.Header(17).BodyStart(1);
  const int levels = 300;
  for (int i = 0; i < levels; ++i) {
    deep.U8(3).I32(0).I32(-2).U8(0).I32(0).I32(0).I32(0).Bytes({0, 0, 0, 0});
    deep.Date2000().I16(0).I32(0).I32(0).I32(8).I32(0).U8(0).U8(0).U8(1).Date2000().I16(0).U8(0).I32(0).I32(
        0);
  }
  for (int i = 0; i < levels; ++i) deep.U8(2).U8(4);
  deep.U8(2);
  TUniversalList list;
  EXPECT_EQ(list.LoadFrom_Bytes(deep.Get(), ""), lcBodyFailed);
  EXPECT_NE(LastMessage().find("256 Ebenen"), std::string::npos);
}

TEST_F(TUniLoadSaveTest, FilesAreSavedWholeAndReadBack) {
  test_support::TempDir dir;
  TUniversalList list;
  list.NewItem(-2, 0, 0, "A");
  const auto file = dir.File("sub/report.uni");
  EXPECT_TRUE(list.SaveTo_File(file, false, "", true, 0));
  EXPECT_EQ(list.FileName(), file.string());
  TUniversalList again;
  std::int16_t version = 0;
  EXPECT_TRUE(again.LoadFrom_File(file, "", &version, false));
  EXPECT_EQ(version, 17);
  EXPECT_EQ(again.Get(0)->Name(), "A");

  EXPECT_FALSE(list.SaveTo_File("", false, "", false, 0));
  EXPECT_EQ(LastMessage(), "Ein Dateiname muß mindestens aus einem Buchstaben bestehen!");
  EXPECT_FALSE(again.LoadFrom_File(dir.File("missing.uni"), "", nullptr, false));
  EXPECT_EQ(LastMessage(), "Die Datei >" + dir.File("missing.uni").string() + "< wurde nicht gefunden!");
  if (::geteuid() != 0) {
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(list.SaveTo_File(file, false, "", false, 0));
    EXPECT_NE(LastMessage().find("nicht ordnungsgemäß in die Datei"), std::string::npos);
  }
}

TEST_F(TUniLoadSaveTest, ChildListsSaveTheirTreeToTheTopListsFile) {
  test_support::TempDir dir;
  TUniversalList top;
  TUniversalList& children = top.NewItem(-2, 0, 0, "A")->PrepareChildList();
  children.NewItem(-2, 0, 0, "B");
  EXPECT_FALSE(children.SaveTo_DefaultFile(false, ""));  // the top list has no file name
  EXPECT_TRUE(Messages().empty());
  top.SetFileName(dir.File("tree.uni").string());
  int calls = 0;
  top.BeforeDirectSaveToFile = [&](TUniversalList& aList) {
    ++calls;
    EXPECT_EQ(aList.ListStatus(), TUniListStatus::lsSaving);
    TUniStreamBytes nested;
    EXPECT_FALSE(aList.SaveTo_ExternMemoryStream(nested, false, "", 17));  // busy
  };
  EXPECT_TRUE(children.SaveTo_DefaultFile(false, ""));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(LastMessage(), "Diese Aktion ist zur Zeit nicht möglich, da die Liste beschäftigt ist!");
  int code = 1;
  const auto bytes = top.CopyUniListFile_ToBytes(dir.File("tree.uni"), code);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(code, 0);
  TUniversalList again;
  EXPECT_EQ(again.LoadFrom_Bytes(*bytes, ""), lcOk);
  EXPECT_EQ(again.CountOfAllObjects(), 2);
  EXPECT_FALSE(top.CopyUniListFile_ToBytes(dir.File("missing.uni"), code).has_value());
  EXPECT_EQ(code, -1);
}

}  // namespace
}  // namespace uniobject
