/*
 * Checks factored load-case components, load directions, formula texts in plain and RTF form, and
 * the JSON document form. The tests set fields on a load case directly, ask the item or its list,
 * and compare with literals worked out by hand. A list answers from its items, so several tests
 * put the same question to both. The formula texts also depend on the process-wide format
 * settings, so those tests share a fixture that restores the settings afterwards.
 */
#include "core/calc/lastfall_item.h"

#include <gtest/gtest.h>

#include <string>

#include "core/calc/calc_document.h"
#include "core/calc/tests/assign_check.h"
#include "foundation/format_settings.h"
#include "test_support/described_fields.h"
#include "test_support/persistence_round_trip.h"

namespace core {
namespace {

using test::ExpectAssignCopiesEveryField;

using catalogue::TLoadKind;
using catalogue::TLoadType;

// The display forms of the formula texts: blank → U+00A0, "*" → U+00B7.
const std::string cNb = "\u00A0";
// The sign is joined with its surrounding blanks here, so the expectations put it straight between
// two factors and add no blank of their own.
const std::string cTimes = cNb + "\u00B7" + cNb;

TEST(TLastfallItem, CalcLoadMultipliesTheComponentByAllFactors) {
  TLastfallItem item;
  item.FMy = 10;
  item.FGamma = 1.35;
  item.FPsi0 = 0.7;
  EXPECT_DOUBLE_EQ(item.CalcLoad(TLastfallItemType::litMy), 9.45);  // 10 · 1.35 · 0.7 · 1 · 1

  // Components 1..9 in declared order, factors 2 · 0.5 · 3 · 1 = 3, Has flags off: they do not matter.
  TLastfallItem all;
  // Every component has its own value, so a type that picked the wrong field would give a wrong
  // product: litVz must give 3 · 3 = 9, and litVy 4 · 3 = 12.
  all.FN = 1, all.FN_sus = 2, all.FVz = 3, all.FVy = 4, all.FMx = 5;
  all.FMy = 6, all.FMy_sus = 7, all.FMz = 8, all.FMz_sus = 9;
  all.FGamma = 2, all.FPsi0 = 0.5, all.FPsi1 = 3, all.FPsi2 = 1;
  // litNone selects no component and must give 0, not the bare factor product 3.
  const std::pair<TLastfallItemType, double> cases[] = {
      {TLastfallItemType::litNone, 0},  {TLastfallItemType::litN, 3},
      {TLastfallItemType::litN_sus, 6}, {TLastfallItemType::litVz, 9},
      {TLastfallItemType::litVy, 12},   {TLastfallItemType::litMx, 15},
      {TLastfallItemType::litMy, 18},   {TLastfallItemType::litMy_sus, 21},
      {TLastfallItemType::litMz, 24},   {TLastfallItemType::litMz_sus, 27},
  };
  // The cast prints the number of the failing type, since the compared values alone would not name
  // it.
  for (const auto& [type, expected] : cases)
    EXPECT_DOUBLE_EQ(all.CalcLoad(type), expected) << static_cast<int>(type);

  // Each item is multiplied by its own factors before the list adds up: 6 · 3 = 18 from the first
  // and 9.45 from the second. Summing the components first could not give this, because the items'
  // factors differ.
  TLastfallItemList list;
  list.NewItem()->Assign(all);
  list.NewItem()->Assign(item);
  EXPECT_DOUBLE_EQ(list.CalcLoad(TLastfallItemType::litMy), 18 + 9.45);
}

// The pointer to member lets each row set exactly one component while the rest stay at their
// defaults, so the answer comes from that component alone.
TEST(TLastfallItem, LoadDirectionsFollowTheNonZeroComponents) {
  struct Case {
    const char* Name;
    double TLastfallItem::*Component;
    double Value;
    bool Shear, Tension, Compression;
  };
  // The sign matters for N only in part: a positive N is tension alone, a negative one is expected
  // to answer yes to both tension and compression. A bending moment such as Mz_sus gives both as
  // well, while Mx counts as shear. A value of -1e-13 counts as zero.
  const Case cases[] = {
      {"compressive N", &TLastfallItem::FN, -5, false, true, true},
      {"tensile N", &TLastfallItem::FN, 5, false, true, false},
      {"Mx only", &TLastfallItem::FMx, 2, true, false, false},
      {"Vy", &TLastfallItem::FVy, 1, true, false, false},
      {"Mz_sus", &TLastfallItem::FMz_sus, -1, false, true, true},
      {"N below tolerance", &TLastfallItem::FN, -1e-13, false, false, false},
  };
  for (const Case& c : cases) {
    TLastfallItemList list;
    TLastfallItem* item = list.NewItem();
    item->*c.Component = c.Value;
    EXPECT_EQ(item->HasShear(), c.Shear) << c.Name;
    EXPECT_EQ(item->HasTension(), c.Tension) << c.Name;
    EXPECT_EQ(item->HasCompression(), c.Compression) << c.Name;
    list.NewItem();  // an empty load case changes nothing
    // One loaded item is enough for the list. If it demanded the direction from every item, the
    // empty second one would turn each expected true into false.
    EXPECT_EQ(list.HasShear(), c.Shear) << c.Name;
    EXPECT_EQ(list.HasTension(), c.Tension) << c.Name;
    EXPECT_EQ(list.HasCompression(), c.Compression) << c.Name;
  }
}

TEST(TLastfallItem, SymbolsOfLoadKindsAndSituations) {
  // The symbols are not unique: lkEigengewicht and lkG share F_G. lkNone still has a symbol, F_n,
  // while lkSonstige has none, so callers must cope with an empty text.
  const std::pair<TLoadKind, const char*> kinds[] = {
      {TLoadKind::lkNone, "F_n"},
      {TLoadKind::lkEigengewicht, "F_G"},
      {TLoadKind::lkG, "F_G"},
      {TLoadKind::lkZusatzlast, "F_Add"},
      {TLoadKind::lkWinddruckDWindsogENegative, "F_W"},
      {TLoadKind::lkSchneeUeber1000, "F_S"},
      {TLoadKind::lkSonstige, ""},
      {TLoadKind::lkAuflehnlast, "F_A"},
      {TLoadKind::lkH, "F_H"},
      {TLoadKind::lkBlumenkastenlast, "F_Bk"},
      {TLoadKind::lkHolmachslastNegativ, "F_ax"},
      {TLoadKind::lkHorizontaleNutzlastNachAussen, "F_Ha"},
      {TLoadKind::lkHorizontaleNutzlastNachInnen, "F_Hi"},
      {TLoadKind::lkWinddruckD, "F_Wd"},
      {TLoadKind::lkWindsogAB, "F_Ws"},
  };
  TLastfallItem item;
  for (const auto& [kind, symbol] : kinds) {
    item.FLoadKind = kind;
    EXPECT_EQ(item.LoadAliasAsFormulaStringDefault(false), symbol);
  }
  // The RTF form drops the underscore and puts what follows it into a lowered group, so F_Add
  // becomes F with the subscript Add.
  item.FLoadKind = TLoadKind::lkZusatzlast;
  EXPECT_EQ(item.LoadAliasAsFormulaStringDefault(true), "F{\\sub\\dn5 Add}");

  struct Situation {
    TLoadType Type;
    const char *Value, *ValueRtf, *Gamma, *GammaRtf;
  };
  // Only the permanent and variable situations have a gamma symbol. G and Q have no subscript, so
  // their plain and RTF forms are equal, and ltDynamic has no symbol at all.
  const Situation situations[] = {
      {TLoadType::ltNormal, "S_d", "S{\\sub\\dn5 d}", "", ""},
      {TLoadType::ltStaendig, "G", "G", "\u03B3_G", "\u03B3{\\sub\\dn5 G}"},
      {TLoadType::ltVeraenderlich, "Q", "Q", "\u03B3_Q", "\u03B3{\\sub\\dn5 Q}"},
      {TLoadType::ltFire, "A_d", "A{\\sub\\dn5 d}", "", ""},
      {TLoadType::ltSeismic, "A_Ed", "A{\\sub\\dn5 Ed}", "", ""},
      {TLoadType::ltDynamic, "", "", "", ""},
  };
  for (const Situation& s : situations) {
    item.FLoadType = s.Type;
    EXPECT_EQ(item.LoadAliasAsValueString(false), s.Value);
    EXPECT_EQ(item.LoadAliasAsValueString(true), s.ValueRtf);
    EXPECT_EQ(item.GammaAsString(false), s.Gamma);
    EXPECT_EQ(item.GammaAsString(true), s.GammaRtf);
  }
  // The short form only removes the underscore. The second input begins with a letter that takes
  // two bytes in UTF-8, so the underscore is not at byte index 1 there.
  EXPECT_EQ(TLoadShortCut::SchortcutShort("S_d"), "Sd");
  EXPECT_EQ(TLoadShortCut::SchortcutShort("\u03C8_0"), "\u03C80");
  EXPECT_EQ(TLoadShortCut::SchortcutAsRTF("x"), "x");  // too short to hold a subscript
  EXPECT_EQ(TLoadShortCut::SchortcutAsRTF(""), "");
}

class TFormulaText : public ::testing::Test {
 protected:
  // TearDown also runs after a fatal assertion, so a decimal comma set by one test cannot reach
  // the texts of the next.
  void TearDown() override { foundation::FormatSettings() = FSaved; }
  // A permanent load case with every factor shown: γ 1.35, ψ 0.7 / 0.5 / 0.3, dead load, number 2.
  static void FillShown(TLastfallItem& aItem) {
    aItem.FLoadType = TLoadType::ltStaendig;
    aItem.FLoadKind = TLoadKind::lkEigengewicht;
    aItem.FGamma = 1.35;
    aItem.FPsi0 = 0.7, aItem.FPsi1 = 0.5, aItem.FPsi2 = 0.3;
    // These flags decide which factors the formula texts show; CalcLoad multiplies by the factors
    // whether they are set or not.
    aItem.FHasGamma = aItem.FHasPsi0 = aItem.FHasPsi1 = aItem.FHasPsi2 = true;
    aItem.FLF = 2;
  }
  // googletest builds a new fixture for each test, so this copy is taken before the test body can
  // change the settings.
  foundation::TFormatSettings FSaved = foundation::FormatSettings();
};

TEST_F(TFormulaText, OneFactorStandsForAHiddenGammaInTheProcessNumberFormat) {
  TLastfallItemList list;
  list.NewItem()->FLoadKind = TLoadKind::lkWind;
  // The item has no flags set, so its gamma is hidden and 1.0 is written in its place.
  EXPECT_EQ(list.AsFormulaStringDefault(TLoadType::ltNormal, false), "E_d = 1.0" + cTimes + "F_W");
  foundation::FormatSettings().DecimalSeparator = U',';
  EXPECT_EQ(list.AsFormulaStringDefault(TLoadType::ltNormal, false), "E_d = 1,0" + cTimes + "F_W");
  // A seismic combination shows no stand-in factor.
  EXPECT_EQ(list.AsFormulaStringDefault(TLoadType::ltSeismic, false), "E_d = F_W");
  // An empty list still gives the heading, with no term after it.
  EXPECT_EQ(TLastfallItemList().AsValueString(TLoadType::ltNormal, false), "E_d = ");
  // The digits after \dn end at the first character that is no digit, so the d is text here even
  // without a blank.
  EXPECT_EQ(TLastfallItemList().AsValueString(TLoadType::ltNormal, true), "E{\\sub\\dn5d} = ");
}

// Two choices make the four variants. AsFormulaString writes the factors as symbols and
// AsValueString as numbers; the Default forms name a load by its kind (F_G), the others by its
// situation and number (G_2).
TEST_F(TFormulaText, TheFourVariantsOfOneCombination) {
  TLastfallItemList list;
  FillShown(*list.NewItem());
  TLastfallItem* wind = list.NewItem();  // variable wind, number 3, no flags
  wind->FLoadType = TLoadType::ltVeraenderlich;
  wind->FLoadKind = TLoadKind::lkWind;
  wind->FLF = 3;
  const std::string g = "\u03B3_G", p0 = "\u03C8_0", p1 = "\u03C8_1", p2 = "\u03C8_2";
  const TLoadType normal = TLoadType::ltNormal;
  EXPECT_EQ(list.AsFormulaStringDefault(normal, false),
            "E_d = " + g + cTimes + p0 + cTimes + p1 + cTimes + p2 + cTimes + "F_G + 1.0" + cTimes + "F_W");
  EXPECT_EQ(list.AsFormulaString(normal, false),
            "E_d = " + g + cTimes + p0 + cTimes + p1 + cTimes + p2 + cTimes + "G_2 + 1.0" + cTimes + "Q_3");
  // Shown factors have two decimals, so 0.7 becomes 0.70, but the 1.0 written for the hidden gamma
  // of the wind load has one.
  EXPECT_EQ(list.AsValueStringDefault(normal, false), "E_d = 1.35" + cTimes + "0.70" + cTimes + "0.50" +
                                                          cTimes + "0.30" + cTimes + "F_G + 1.0" + cTimes +
                                                          "F_W");
  EXPECT_EQ(list.AsValueString(normal, false), "E_d = 1.35" + cTimes + "0.70" + cTimes + "0.50" + cTimes +
                                                   "0.30" + cTimes + "G_2 + 1.0" + cTimes + "Q_3");
}

TEST_F(TFormulaText, RtfKeepsTheBlankThatEndsAControlWord) {
  TLastfallItemList list;
  FillShown(*list.NewItem());
  list[0]->FHasPsi1 = list[0]->FHasPsi2 = false;
  // "\dn5 G": the blank ends the control word; as a non-breaking space it would be shown in the report.
  EXPECT_EQ(
      list.AsFormulaString(TLoadType::ltNormal, true),
      "E{\\sub\\dn5d} = \u03B3{\\sub\\dn5 G}" + cTimes + "\u03C8{\\sub\\dn5 0}" + cTimes + "G{\\sub\\dn5 2}");
  // A_Ed already has a subscript, so the load-case number follows as a second lowered group. With
  // all flags off, a seismic combination begins with the load itself and no 1.0.
  list[0]->FLoadType = TLoadType::ltSeismic;
  list[0]->FHasGamma = list[0]->FHasPsi0 = false;
  EXPECT_EQ(list.AsValueString(TLoadType::ltSeismic, true),
            "E{\\sub\\dn5d} = A{\\sub\\dn5 Ed}{\\sub\\dn5 2}");
}

TEST_F(TFormulaText, AFactorWithoutTextLeavesNoDanglingSign) {
  // A shown gamma of a normal load case has neither symbol nor value, and "other" loads have no symbol:
  // the terms must not begin or end with a multiplication sign.
  TLastfallItemList list;
  TLastfallItem* item = list.NewItem();
  // The set flag suppresses the 1.0, and the gamma itself has no text, so only the load remains.
  item->FHasGamma = true;
  item->FLoadKind = TLoadKind::lkWind;
  EXPECT_EQ(list.AsFormulaStringDefault(TLoadType::ltNormal, false), "E_d = F_W");
  EXPECT_EQ(list.AsValueStringDefault(TLoadType::ltNormal, false), "E_d = F_W");
  // The reverse case: the 1.0 is back, but the load has no symbol to multiply it with.
  item->FHasGamma = false;
  item->FLoadKind = TLoadKind::lkSonstige;
  EXPECT_EQ(list.AsFormulaStringDefault(TLoadType::ltNormal, false), "E_d = 1.0");
}

const std::string cOneLoadCase =
    R"({"@Items":[{"FGamma":1.35,"FLoadKind":"lkWind","FLoadType":"ltVeraenderlich","FPsi0":0.7,"FPsi2":0.3,)"
    R"("FPsi1":0.5,"FHasPsi0":true,"FHasPsi1":false,"FHasPsi2":true,"FHasGamma":true,"FLF":2,)"
    R"("FN":10,"FN_sus":10,"FVz":-2.5,"FVy":0,"FMx":0,"FMy":1.5,"FMy_sus":1.5,"FMz":0,"FMz_sus":0,)"
    R"("@Type":"CalcResult.TLastfallItem"}]})";

TEST(TLastfallItemList, WritesTheDocumentFormAndReadsItBack) {
  TLastfallItemList list;
  TLastfallItem* item = list.NewItem();
  item->FGamma = 1.35;
  item->FLoadKind = TLoadKind::lkWind;
  item->FLoadType = TLoadType::ltVeraenderlich;
  item->FPsi0 = 0.7, item->FPsi1 = 0.5, item->FPsi2 = 0.3;
  item->FHasPsi0 = item->FHasPsi2 = item->FHasGamma = true;
  item->FLF = 2;
  item->FN = item->FN_sus = 10;
  item->FVz = -2.5;
  item->FMy = item->FMy_sus = 1.5;
  EXPECT_EQ(CalcDocumentToJson(list), cOneLoadCase);

  TLastfallItemList read;
  read.NewItem();
  read.NewItem();  // both replaced
  ASSERT_TRUE(CalcDocumentFromJson(cOneLoadCase, read));
  ASSERT_EQ(read.Count(), 1u);
  EXPECT_EQ(CalcDocumentToJson(read), cOneLoadCase);

  TLastfallItemList copy;
  copy.Assign(read);
  // Changing the source after Assign shows that the copy has items of its own; shared items would
  // put the 7 into its text.
  read[0]->FLF = 7;
  EXPECT_EQ(CalcDocumentToJson(copy), cOneLoadCase);
}

// The factors start at 1, not 0, so a load case whose factors nobody set gives its components
// unchanged.
TEST(TLastfallItem, ANewLoadCaseHasTheDefaults) {
  TLastfallItemList list;
  list.NewItem();
  EXPECT_EQ(
      CalcDocumentToJson(list),
      R"({"@Items":[{"FGamma":1,"FLoadKind":"lkNone","FLoadType":"ltNormal","FPsi0":1,"FPsi2":1,"FPsi1":1,)"
      R"("FHasPsi0":false,"FHasPsi1":false,"FHasPsi2":false,"FHasGamma":false,"FLF":0,"FN":0,"FN_sus":0,)"
      R"("FVz":0,"FVy":0,"FMx":0,"FMy":0,"FMy_sus":0,"FMz":0,"FMz_sus":0,"@Type":"CalcResult.TLastfallItem"}]})");
}

TEST(TLastfallItem, AssignCopiesEveryDescribedField) {
  ExpectAssignCopiesEveryField<TCustomLastfalLoad>();
  ExpectAssignCopiesEveryField<TLastfallItem>();
  ExpectAssignCopiesEveryField<TLastfallItemList>();
}

// The hand-written text leaves FVy, FMx and FMz at 0, which a reader that skipped them would also
// give; this check is there for such fields.
TEST(TLastfallItem, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TCustomLastfalLoad>();
  test_support::ExpectEveryFieldRoundTrips<TLastfallItem>();
  test_support::ExpectEveryFieldRoundTrips<TLastfallItemList>();
}

}  // namespace
}  // namespace core
