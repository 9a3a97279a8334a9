#include "cad/cad_dimstyles.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/cad_globals.h"

namespace cad {
namespace {

// A document with the real globals, its dimension-style table and a record of the notifications.
struct TDimStyleDocument : ICADDimStyleDocument {
  struct TNote {
    std::int32_t FCode;
    bool FHasPayload;
    std::int32_t FId;
    std::string FText;
  };
  TDimStyleDocument() { FGlobals.Initialize(); }
  TCAD_Globals& Globals() override { return FGlobals; }
  TCAD_DimStyle* CurrentDimStyle() const override { return FCurrent; }
  void SetCurrentDimStyle(TCAD_DimStyle* aValue) override { FCurrent = aValue; }
  TUniversalCADList* Floors() const override { return nullptr; }
  bool BlocksUseDimStyle(const std::string& StyleHandle) const override {
    return StyleHandle == FBlockHandle;
  }
  void DimStyleNotification(std::int32_t aCode, const Ttkerrorarray* aPayload) override {
    FNotes.push_back(
        {aCode, aPayload != nullptr, aPayload ? aPayload->id : 0, aPayload ? aPayload->astring : ""});
  }

  TCAD_Globals FGlobals{nullptr};
  TCAD_DimStyle* FCurrent = nullptr;
  std::string FBlockHandle = "none";
  std::vector<TNote> FNotes;
  TCAD_DimStyleList FTable{this};
};

// The values every new dimension style starts with, written out independently of the implementation's list.
void ExpectDefaults(const TCAD_DimStyle& s) {
  const std::pair<const char*, std::int16_t> ints[] = {
      {"DIMADEC", s.DIMADEC()},   {"DIMALT", s.DIMALT()},     {"DIMALTD", s.DIMALTD()},
      {"DIMALTTD", s.DIMALTTD()}, {"DIMALTTZ", s.DIMALTTZ()}, {"DIMALTU", s.DIMALTU()},
      {"DIMALTZ", s.DIMALTZ()},   {"DIMATFIT", s.DIMATFIT()}, {"DIMAUNIT", s.DIMAUNIT()},
      {"DIMAZIN", s.DIMAZIN()},   {"DIMCLRD", s.DIMCLRD()},   {"DIMCLRE", s.DIMCLRE()},
      {"DIMCLRT", s.DIMCLRT()},   {"DIMDEC", s.DIMDEC()},     {"DIMDSEP", s.DIMDSEP()},
      {"DIMFIT", s.DIMFIT()},     {"DIMFRAC", s.DIMFRAC()},   {"DIMJUST", s.DIMJUST()},
      {"DIMLIM", s.DIMLIM()},     {"DIMLUNIT", s.DIMLUNIT()}, {"DIMLWD", s.DIMLWD()},
      {"DIMLWE", s.DIMLWE()},     {"DIMSAH", s.DIMSAH()},     {"DIMSD1", s.DIMSD1()},
      {"DIMSD2", s.DIMSD2()},     {"DIMSE1", s.DIMSE1()},     {"DIMSE2", s.DIMSE2()},
      {"DIMSOXD", s.DIMSOXD()},   {"DIMTAD", s.DIMTAD()},     {"DIMTDEC", s.DIMTDEC()},
      {"DIMTIH", s.DIMTIH()},     {"DIMTIX", s.DIMTIX()},     {"DIMTMOVE", s.DIMTMOVE()},
      {"DIMTOFL", s.DIMTOFL()},   {"DIMTOH", s.DIMTOH()},     {"DIMTOL", s.DIMTOL()},
      {"DIMTOLJ", s.DIMTOLJ()},   {"DIMTZIN", s.DIMTZIN()},   {"DIMUNIT", s.DIMUNIT()},
      {"DIMUPT", s.DIMUPT()},     {"DIMZIN", s.DIMZIN()}};
  const std::int16_t intDefaults[] = {0,  0, 4, 4, 0, 8, 0, 3, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, -2,
                                      -2, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 8};
  static_assert(std::size(intDefaults) == 41);
  for (std::size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(ints[i].second, intDefaults[i]) << ints[i].first;

  const std::pair<const char*, double> doubles[] = {
      {"DIMALTF", s.DIMALTF()}, {"DIMALTRND", s.DIMALTRND()}, {"DIMASZ", s.DIMASZ()},
      {"DIMCEN", s.DIMCEN()},   {"DIMDLE", s.DIMDLE()},       {"DIMDLI", s.DIMDLI()},
      {"DIMEXE", s.DIMEXE()},   {"DIMEXO", s.DIMEXO()},       {"DIMGAP", s.DIMGAP()},
      {"DIMLFAC", s.DIMLFAC()}, {"DIMRND", s.DIMRND()},       {"DIMSCALE", s.DIMSCALE()},
      {"DIMTFAC", s.DIMTFAC()}, {"DIMTM", s.DIMTM()},         {"DIMTP", s.DIMTP()},
      {"DIMTSZ", s.DIMTSZ()},   {"DIMTVP", s.DIMTVP()},       {"DIMTXT", s.DIMTXT()}};
  const double doubleDefaults[] = {0.0394, 0, 2.5, 2.5, 0, 3.75, 1.25, 0.625, 0.625,
                                   1,      0, 1,   1,   0, 0,    0,    0,     2.5};
  static_assert(std::size(doubleDefaults) == 18);
  for (std::size_t i = 0; i < std::size(doubles); ++i)
    EXPECT_EQ(doubles[i].second, doubleDefaults[i]) << doubles[i].first;

  const std::pair<const char*, std::string> texts[] = {{"DIMAPOST", s.DIMAPOST()},   {"DIMBLK", s.DIMBLK()},
                                                       {"DIMBLK1", s.DIMBLK1()},     {"DIMBLK2", s.DIMBLK2()},
                                                       {"DIMLDRBLK", s.DIMLDRBLK()}, {"DIMPOST", s.DIMPOST()},
                                                       {"DIMTXSTY", s.DIMTXSTY()}};
  const char* textDefaults[] = {"", "00", "00", "00", "00", "", "STANDARD"};
  for (std::size_t i = 0; i < std::size(texts); ++i)
    EXPECT_EQ(texts[i].second, textDefaults[i]) << texts[i].first;
  // 41 + 18 + 7 = 66 variables.
}

TEST(TCAD_DimStyle, NewStylesAndTheGlobalStandardStyleCarryTheDefaultTable) {
  TDimStyleDocument doc;
  TCAD_DimStyle* s = doc.FTable.NewDimStyleEx("Mine");
  ASSERT_NE(s, nullptr);
  ExpectDefaults(*s);
  // The globals' standard style keeps DIMTDEC 2 (checked in the table), lives outside any table and
  // took the first handle of the drawing.
  const TCAD_DimStyle& global = doc.Globals().Dimstyle();
  ExpectDefaults(global);
  EXPECT_EQ(global.DimStyle_Name(), "Standard");
  EXPECT_EQ(global.DimStyle_Handle(), "01");
  EXPECT_EQ(global.DimStyle_ID(), -1);
  EXPECT_EQ(global.ParentDimstylelist(), nullptr);
  // A new drawing puts back defaults changed in between.
  doc.Globals().Dimstyle().SetDIMTDEC(4);
  doc.Globals().Dimstyle().SetDIMPOST("<> mm");
  doc.Globals().Initialize();
  ExpectDefaults(doc.Globals().Dimstyle());
}

TEST(TCAD_DimStyleList, StandardStyleIsCurrentAndNamesCompareWithoutCase) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  t.Clear(true);
  ASSERT_EQ(t.Count(), 1);
  TCAD_DimStyle* standard = t.Get(0);
  EXPECT_EQ(doc.FCurrent, standard);
  EXPECT_EQ(standard->DimStyle_ID(), 0);
  EXPECT_EQ(standard->DimStyle_Handle(), "2");  // the globals took "01"
  EXPECT_EQ(t.NewDimStyle("standard"), -1);
  EXPECT_EQ(t.NewDimStyleEx("STANDARD"), nullptr);
  EXPECT_EQ(t.IndexOfName("STANDARD"), 0);
  EXPECT_EQ(t.Create_Or_Find_DimStyle("sTaNdArD"), 0);
  EXPECT_EQ(t.Create_Or_Find_DimStyle("Other"), 1);
  EXPECT_EQ(t.Get(1)->DimStyle_Handle(), "3");
  EXPECT_EQ(t.IndexOfHandle("3"), 1);
  EXPECT_EQ(t.GetDimStyleNameByHandle("3"), "Other");
  EXPECT_EQ(t.GetDimStyleHandleByName("OTHER"), "3");
  EXPECT_EQ(t.GetDimStyleNameByID(1), "Other");
  EXPECT_EQ(t.GetDimStyleNameByID(7), "");
  EXPECT_EQ(t.GetDimStyle_ByHandle("missing"), nullptr);
  t.Clear(false);
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(doc.FCurrent, nullptr);
}

TEST(TCAD_DimStyleList, HandlesCompareWithoutCase) {
  TDimStyleDocument doc;
  doc.Globals().SetHandseed("AB");
  doc.FTable.NewDimStyle("A");
  EXPECT_EQ(doc.FTable.IndexOfHandle("ab"), 0);
}

TEST(TCAD_DimStyleList, RenameCanDuplicateANameAndTheFirstMatchWins) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  t.NewDimStyle("A");
  t.NewDimStyle("B");
  t.Rename(*t.Get(1), "a");
  EXPECT_EQ(t.IndexOfName("A"), 0);
  EXPECT_EQ(t.GetDimStyle("a"), t.Get(0));
}

TEST(TCAD_DimStyleList, RefusesToDeleteTheStandardAndTheCurrentStyle) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  t.Clear(true);
  t.NewDimStyle("Current");
  t.NewDimStyle("Free");
  doc.FCurrent = t.Get(1);
  for (int index : {0, 1}) {
    EXPECT_FALSE(t.Delete(index));
    ASSERT_EQ(doc.FNotes.size(), 1u);
    EXPECT_EQ(doc.FNotes[0].FCode, 703);
    EXPECT_FALSE(doc.FNotes[0].FHasPayload);
    doc.FNotes.clear();
  }
  EXPECT_EQ(t.Count(), 3);
  EXPECT_TRUE(t.Delete(2));
  EXPECT_EQ(t.Count(), 2);
  EXPECT_TRUE(doc.FNotes.empty());
}

TEST(TCAD_DimStyleList, InvalidIndicesNotifyOnceWithTheIndexAndTheTableName) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  t.Clear(true);
  struct TCase {
    const char* FWhat;
    int FIndex;
    std::function<bool()> FCall;  // true when the call answered as refused
  };
  const TCase cases[] = {{"Get", -1, [&] { return t.Get(-1) == nullptr; }},
                         {"Get", 1, [&] { return t.Get(1) == nullptr; }},
                         {"Delete", 1, [&] { return !t.Delete(1); }},
                         {"Put", -1, [&] {
                            t.Put(-1, std::make_unique<TCAD_DimStyle>("X", nullptr));
                            return true;
                          }}};
  for (const TCase& c : cases) {
    doc.FNotes.clear();
    EXPECT_TRUE(c.FCall()) << c.FWhat << c.FIndex;
    ASSERT_EQ(doc.FNotes.size(), 1u) << c.FWhat << c.FIndex;
    EXPECT_EQ(doc.FNotes[0].FCode, 4);
    EXPECT_EQ(doc.FNotes[0].FId, c.FIndex);
    EXPECT_EQ(doc.FNotes[0].FText, "DimStylelist");
  }
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Get(0)->DimStyle_Name(), "Standard");
}

TEST(TCAD_DimStyleList, AddCopiesTheGlobalStyleWithItsHandleAndANumberOfItsOwn) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  doc.Globals().Dimstyle().SetDIMASZ(5.0);
  EXPECT_EQ(t.Add(doc.Globals().Dimstyle()), 0);
  EXPECT_EQ(t.Get(0)->DimStyle_Handle(), "01");
  EXPECT_EQ(t.Get(0)->DimStyle_ID(), 0);
  EXPECT_EQ(t.Get(0)->DimStyle_Name(), "Standard");
  EXPECT_EQ(t.Get(0)->DIMASZ(), 5.0);
  EXPECT_EQ(t.Add(doc.Globals().Dimstyle()), -1);  // "Standard" is there now
  EXPECT_EQ(t.Count(), 1);
}

TEST(TCAD_DimStyleList, NumbersNewStylesWithTheSmallestFreeNumber) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  EXPECT_EQ(t.GetLocalFree_DimStyleID(), 0);
  for (const char* name : {"A", "B", "C"}) t.NewDimStyle(name);
  ASSERT_TRUE(t.Delete(1));  // frees number 1
  EXPECT_EQ(t.NewDimStyleEx("D")->DimStyle_ID(), 1);
  EXPECT_EQ(t.NewDimStyleEx("E")->DimStyle_ID(), 3);
  EXPECT_EQ(t.IndexOfID(3), 3);
}

TEST(TCAD_DimStyleList, ChangeBitsFollowEveryModificationAndOnlyRealChanges) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  EXPECT_TRUE(t.Changed());
  EXPECT_EQ(t.UniObjectID(), -10);
  TCAD_DimStyle* s = t.NewDimStyleEx("A");
  t.SetChanged(false);
  s->SetDIMTXT(2.5);  // the value it has
  s->SetDIMBLK("00");
  s->SetDimStyle_Name("A");
  EXPECT_FALSE(t.Changed());
  s->SetDIMTXT(3.5);
  EXPECT_TRUE(t.Changed());
  EXPECT_TRUE(t.Status_Changed());
  t.SetChanged(false);
  EXPECT_TRUE(t.Status_Changed());  // clearing leaves the status byte alone
  EXPECT_EQ(t.Remove("missing"), -1);
  EXPECT_TRUE(t.Changed());
  t.SetChanged(false);
  s->SetParentDimstylelist(&t);
  EXPECT_FALSE(t.Changed());
}

TEST(TCAD_DimStyleList, SavesizeCountsCharactersOfTheNamesAndTexts) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  t.Clear(true);
  // 232 + "Standard" 8 + handle "2" 1 + DIMBLK, DIMBLK1, DIMBLK2, DIMLDRBLK "00" 4 x 2 + DIMTXSTY
  // "STANDARD" 8 = 257; the table adds 2.
  EXPECT_EQ(t.Get(0)->GetSavesize(), 257);
  EXPECT_EQ(t.Savesize(), 259);
  // "Maß" is 3 characters in 4 UTF-8 bytes; U+1F600 is 2 UTF-16 units in 4 bytes; handle "3".
  TCAD_DimStyle* s = t.NewDimStyleEx("Maß");
  s->SetDIMPOST("\xF0\x9F\x98\x80");
  EXPECT_EQ(s->GetSavesize(), 232 + 3 + 1 + 8 + 8 + 2);
  EXPECT_EQ(t.Savesize(), 259 + 254);
}

TEST(TCAD_DimStyle, IsUsedByItsStandardNameOrByADimensionInABlock) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  TCAD_DimStyle* standard = t.NewDimStyleEx("Standard");
  TCAD_DimStyle* other = t.NewDimStyleEx("Other");
  TCAD_DimStyle* lower = t.NewDimStyleEx("standard2");
  lower->SetDimStyle_Name("standard");  // only the exact name counts
  EXPECT_TRUE(standard->IsDimStyleUsed());
  EXPECT_FALSE(other->IsDimStyleUsed());
  EXPECT_FALSE(lower->IsDimStyleUsed());
  doc.FBlockHandle = other->DimStyle_Handle();
  EXPECT_TRUE(other->IsDimStyleUsed());
}

TEST(TCAD_DimStyleList, AssignCopiesEveryStyleEvenWhenNamesClashIgnoringCase) {
  TDimStyleDocument source;
  source.FTable.Clear(true);
  source.FTable.NewDimStyleEx("B")->SetDIMGAP(1.5);
  source.FTable.Rename(*source.FTable.Get(1), "STANDARD");
  source.FTable.SetDimStylelistflag(3);
  source.FTable.SetStatus_Deleted(true);
  TDimStyleDocument target;
  target.FTable.Clear(true);
  target.FTable.Assign(source.FTable);
  ASSERT_EQ(target.FTable.Count(), 2);
  EXPECT_EQ(target.FTable.Get(1)->DimStyle_Name(), "STANDARD");
  EXPECT_EQ(target.FTable.Get(1)->DIMGAP(), 1.5);
  EXPECT_EQ(target.FTable.Get(1)->DimStyle_Handle(), source.FTable.Get(1)->DimStyle_Handle());
  EXPECT_EQ(target.FTable.Get(1)->DimStyle_ID(), 1);
  EXPECT_EQ(target.FTable.Get(1)->ParentDimstylelist(), &target.FTable);
  EXPECT_EQ(target.FTable.DimStylelistflag(), 3);
  EXPECT_TRUE(target.FTable.Status_Deleted());
  EXPECT_EQ(target.FTable.doc(), &source);
  EXPECT_EQ(target.FCurrent, nullptr);
}

TEST(TCAD_DimStyleList, PutReplacesTheCurrentStyleWithTheNewEntry) {
  TDimStyleDocument doc;
  TCAD_DimStyleList& t = doc.FTable;
  t.Clear(true);
  auto item = std::make_unique<TCAD_DimStyle>("Replacement", nullptr);
  TCAD_DimStyle* raw = item.get();
  t.SetChanged(false);
  t.Put(0, std::move(item));
  EXPECT_EQ(t.Get(0), raw);
  EXPECT_EQ(doc.FCurrent, raw);
  EXPECT_EQ(raw->ParentDimstylelist(), &t);
  EXPECT_TRUE(t.Changed());
}

}  // namespace
}  // namespace cad
