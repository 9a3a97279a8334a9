/*
 * Pins how a list of plausibility entries behaves: severity queries, dropping of duplicates, deep
 * copies, sorting, merging and the exact JSON form. Entries are compared by text where order
 * matters and by address where a copy must be told from the list's own object. The later tests
 * cover the message table: a row supplies the format text, type and severity, the arguments fill
 * its places, and AddPlausibilityMessage puts the result into a list under the same duplicate rule
 * as a direct add. Display units are global state, so the test that sets them holds a guard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "core/calc/calc_document.h"
#include "core/calc/custom_plausibility.h"
#include "core/calc/duebel_plausibility.h"
#include "foundation/quantity_values.h"
#include "test_support/persistence_round_trip.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using enum TSeverityType;
using TType = TDuebelPlausibilityType;

// Numbers the texts because the list drops an entry whose severity, text and type are already
// there: without the number, {Error, Note, Error} would end up with one error instead of two.
void Fill(TDuebelPlausibilityList& aList, std::initializer_list<TSeverityType> aSeverities) {
  int n = 0;
  for (TSeverityType s : aSeverities) aList.AddItem(s, "entry " + std::to_string(++n));
}

std::vector<std::string> TextsOf(const TDuebelPlausibilityList& aList) {
  std::vector<std::string> texts;
  for (const auto& item : aList) texts.push_back(item->FText);
  return texts;
}

TEST(TCustomPlausibilityList, AnswersSeverityQueriesByExactOrAtLeastThatSeverity) {
  struct TCase {
    // The arrays behind these lists live as long as the table, because its braces initialise the
    // members directly. A row copied to somewhere that outlives the table would point to a dead
    // array.
    std::initializer_list<TSeverityType> Severities;
    bool Hint, Warning, Error, HintOrHigher, WarningOrHigher, ErrorOrHigher;
    std::size_t Errors;
  };
  // Note ranks below Hint, so {Note} answers false everywhere except to HasItem. {Note, Warning}
  // has no hint, yet HasHintOrHigher is true because Warning ranks above Hint.
  const TCase cases[] = {
      {{}, false, false, false, false, false, false, 0},
      {{Note}, false, false, false, false, false, false, 0},
      {{Hint}, true, false, false, true, false, false, 0},
      {{Note, Warning}, false, true, false, true, true, false, 0},
      {{Error, Note, Error}, false, false, true, true, true, true, 2},
      {{Fatal}, false, false, false, true, true, true, 0},  // a Fatal entry is no error, but higher
  };
  for (const TCase& c : cases) {
    TDuebelPlausibilityList list;
    Fill(list, c.Severities);
    SCOPED_TRACE(testing::Message() << "severities: " << c.Severities.size());
    EXPECT_EQ(list.HasItem(), c.Severities.size() > 0);
    EXPECT_EQ(list.HasHint(), c.Hint);
    EXPECT_EQ(list.HasWarning(), c.Warning);
    EXPECT_EQ(list.HasError(), c.Error);
    EXPECT_EQ(list.HasHintOrHigher(), c.HintOrHigher);
    EXPECT_EQ(list.HasWarningOrHigher(), c.WarningOrHigher);
    EXPECT_EQ(list.HasErrorOrHigher(), c.ErrorOrHigher);
    EXPECT_EQ(list.GetErrors().size(), c.Errors);
  }
}

TEST(TCustomPlausibilityList, HasSeveritiesLooksForAnyOfTheSet) {
  TDuebelPlausibilityList list;
  Fill(list, {Warning, Fatal});
  // One match is enough: Fatal is in the list although Note is not. An empty set therefore matches
  // nothing, even in a filled list.
  EXPECT_TRUE(list.HasSeverities({Note, Fatal}));
  EXPECT_FALSE(list.HasSeverities({Note, Hint, Error}));
  EXPECT_FALSE(list.HasSeverities({}));
}

TEST(TCustomPlausibilityList, GetErrorsHandsOutTheListsOwnEntriesInOrder) {
  TDuebelPlausibilityList list;
  Fill(list, {Error, Warning, Error});
  // The vector holds pointers to the list's own entries, as the address checks show, so they must
  // not be used after the list is gone.
  const std::vector<TDuebelPlausibilityItem*> errors = list.GetErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], list[0]);
  EXPECT_EQ(errors[1], list[2]);
}

TEST(TCustomPlausibilityList, FindsTextsExactlyAndCaseSensitively) {
  TDuebelPlausibilityList list;
  list.AddWarning("Edge distance");
  EXPECT_TRUE(list.HasItem("Edge distance"));
  EXPECT_FALSE(list.HasItem("edge distance"));
  EXPECT_FALSE(list.HasItem("Edge"));
  EXPECT_TRUE(list.HasItem(Warning, "Edge distance"));
  EXPECT_FALSE(list.HasItem(Error, "Edge distance"));
}

TEST(TDuebelPlausibilityList, AddsAnEntryOncePerSeverityTextAndType) {
  struct TAdd {
    TSeverityType Severity;
    const char* Text;
    // Chooses the overload of AddItem; when false, Type and Value of the row are not used.
    bool Typed;
    TType Type;
    double Value;
  };
  struct TCase {
    const char* Name;
    std::vector<TAdd> Adds;
    std::size_t Count;
  };
  // The last two rows show that order matters. An untyped add is compared by severity and text
  // alone, so it is dropped after a typed twin. A typed add also compares the type, and
  // ptAnchorCmin differs from the ptNone of an untyped entry, so both stay.
  const TCase cases[] = {
      {"same error twice",
       {{Error, "c", true, TType::ptAnchorCmin, 1}, {Error, "c", true, TType::ptAnchorCmin, 1}},
       1},
      {"values are not compared",
       {{Error, "c", true, TType::ptAnchorCmin, 1}, {Error, "c", true, TType::ptAnchorCmin, 2}},
       1},
      {"another type",
       {{Error, "c", true, TType::ptAnchorCmin, 0}, {Error, "c", true, TType::ptAnchorSmin, 0}},
       2},
      {"another severity",
       {{Error, "c", true, TType::ptAnchorCmin, 0}, {Warning, "c", true, TType::ptAnchorCmin, 0}},
       2},
      {"another text",
       {{Error, "c", true, TType::ptAnchorCmin, 0}, {Error, "C", true, TType::ptAnchorCmin, 0}},
       2},
      {"untyped after typed",
       {{Error, "c", true, TType::ptAnchorCmin, 0}, {Error, "c", false, TType::ptNone, 0}},
       1},
      {"typed after untyped",
       {{Error, "c", false, TType::ptNone, 0}, {Error, "c", true, TType::ptAnchorCmin, 0}},
       2},
  };
  for (const TCase& c : cases) {
    TDuebelPlausibilityList list;
    for (const TAdd& a : c.Adds) {
      if (a.Typed)
        list.AddItem(a.Severity, a.Text, a.Type, {TPlausibilityValue::Number(a.Value)});
      else
        list.AddItem(a.Severity, a.Text);
    }
    EXPECT_EQ(list.Count(), c.Count) << c.Name;
  }
  TDuebelPlausibilityList list;
  // An add returns the new entry, or null when it was dropped as a duplicate, so a caller must
  // check the result before using it.
  EXPECT_NE(list.AddError("x", TType::ptAnchorHmin), nullptr);
  EXPECT_EQ(list.AddError("x", TType::ptAnchorHmin), nullptr);
  EXPECT_EQ(list[0]->Typ(), TType::ptAnchorHmin);
  EXPECT_EQ(list.AddWarning("y")->Typ(), TType::ptNone);
}

TEST(TDuebelPlausibilityList, AssignMakesADeepCopyAndKeepsItselfWhenAssignedToItself) {
  TDuebelPlausibilityList source;
  source.AddError("c = %s", TType::ptAnchorCmin, {TPlausibilityValue::Length(40, foundation::lu_mm)});
  source.AddWarning("w");
  TDuebelPlausibilityList target;
  target.AddNote("old");
  target.Assign(source);
  ASSERT_EQ(target.Count(), 2u);
  EXPECT_NE(target[0], source[0]);
  // Changing the source after the copy reveals shared data: the target must keep both its text and
  // its own value array, still 40 mm.
  source[0]->FText = "changed";
  source[0]->FValues[0].FValue = 1;
  EXPECT_EQ(target[0]->FText, "c = %s");
  EXPECT_EQ(target[0]->Typ(), TType::ptAnchorCmin);
  EXPECT_EQ(target[0]->FValues, TValueArray{TPlausibilityValue::Length(40, foundation::lu_mm)});
  EXPECT_EQ(TextsOf(target), (std::vector<std::string>{"c = %s", "w"}));

  target.Assign(target);  // clearing first and then copying from the emptied list would lose everything
  EXPECT_EQ(target.Count(), 2u);
  target.Assign(TDuebelPlausibilityList());
  EXPECT_EQ(target.Count(), 0u);
}

TEST(TDuebelPlausibilityItem, AssignFromAPlainEntryResetsTypeAndValues) {
  TDuebelPlausibilityItem item(Error, "a", TType::ptAnchorSmin, {TPlausibilityValue::Number(3)});
  // The plain entry carries neither type nor values, so both are reset. If they were left alone,
  // the new warning would keep ptAnchorSmin and the 3 of the old error.
  item.Assign(TPlausibilityItem(Warning, "b"));
  EXPECT_EQ(item.Severity(), Warning);
  EXPECT_EQ(item.Text(), "b");
  EXPECT_EQ(item.Typ(), TType::ptNone);
  EXPECT_TRUE(item.Values().empty());
}

TEST(TDuebelPlausibilityList, SortsBySeverityThenTypeThenTextWithoutCase) {
  TDuebelPlausibilityList list;
  // Entries go in out of order on every sort key. Expected is Fatal first, then the errors by the
  // ordinal of their type, then Warning and Note; text only decides between the two untyped
  // errors.
  list.AddWarning("warning");
  list.AddError("outside", TType::ptAnchorOutsideAP);
  list.AddError("b untyped");
  list.AddError("loads", TType::ptAllLoadsZero);
  list.AddItem(Fatal, "fatal");
  list.AddError("A untyped");
  list.AddNote("note");
  list.Sort();
  // ptNone (0) before ptAllLoadsZero (1) before ptAnchorOutsideAP (4); untyped texts: "A" before "b".
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"fatal", "A untyped", "b untyped", "loads", "outside",
                                                     "warning", "note"}));
}

TEST(TCustomPlausibilityList, SortsBySeverityThenTextWithoutCase) {
  // Uses the plain entry class, which has no type, so text is compared directly after severity.
  TCustomPlausibilityList<TPlausibilityItem> list;
  list.AddHint("hint");
  list.AddError("b");
  list.AddError("A");
  list.AddItem(Fatal, "z");
  list.Sort();
  std::vector<std::string> texts;
  for (const auto& item : list) texts.push_back(item->FText);
  EXPECT_EQ(texts, (std::vector<std::string>{"z", "A", "b", "hint"}));
}

TEST(TDuebelPlausibilityList, MergeAddsWhatIsMissingAndGetItemByTypeReturnsTheFirst) {
  TDuebelPlausibilityList list;
  list.AddError("first", TType::ptAnchorCmin);
  list.AddError("second", TType::ptAnchorCmin);
  TDuebelPlausibilityList other;
  other.AddError("first", TType::ptAnchorCmin);
  other.AddError("first", TType::ptAnchorHmin);
  other.AddWarning("w", TType::ptStrictEdgeCondition, {TPlausibilityValue::Text("#1")});
  // Merging follows the duplicate rule of adding: "first" with ptAnchorCmin is already there and
  // is skipped, "first" with ptAnchorHmin has another type and is added, as is "w". That makes 2 +
  // 2 = 4 entries; the new ones are copies, and the other list keeps its three.
  list.Merge(other);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"first", "second", "first", "w"}));
  EXPECT_EQ(other.Count(), 3u);
  EXPECT_NE(list[3], other[2]);
  EXPECT_EQ(list[3]->FValues, other[2]->FValues);
  // Merging a list into itself finds each entry already present, so the count stays at 4.
  list.Merge(list);
  EXPECT_EQ(list.Count(), 4u);
  EXPECT_EQ(list.GetItemByType(TType::ptAnchorCmin), list[0]);
  EXPECT_TRUE(list.HasType(TType::ptAnchorHmin));
  EXPECT_FALSE(list.HasType(TType::ptAnchorSmin));
  EXPECT_EQ(list.GetItemByType(TType::ptAnchorSmin), nullptr);
}

// Written by hand from the document rules: a list is {"@Items":[…]}; an item's own fields come before
// its parent's, "@Type" last; an enumeration is its value name; 1/8 is exact in binary.
constexpr const char* cTwoEntries =
    R"j({"@Items":[)j"
    R"j({"FType":"ptAnchorSr","FValues":[{"FKind":"pvkLength","FValue":0.125,"FUnit":"lu_in","FText":""},)j"
    R"j({"FKind":"pvkText","FValue":0,"FUnit":"lu_mm","FText":"#1, #3"}],"FSeverity":"Error",)j"
    R"j("FText":"Abstand \"Rand\" (#1, #3)","@Type":"DuebelPlausibility.TDuebelPlausibilityItem"},)j"
    R"j({"FType":"ptNone","FValues":[{"FKind":"pvkNumber","FValue":-2.5,"FUnit":"lu_mm","FText":""}],)j"
    R"j("FSeverity":"Warning","FText":"Höhe","@Type":"DuebelPlausibility.TDuebelPlausibilityItem"}]})j";

TEST(TDuebelPlausibilityList, WritesTheDocumentFormByteForByteAndReadsItBack) {
  TDuebelPlausibilityList list;
  list.AddError("Abstand \"Rand\" (#1, #3)", TType::ptAnchorSr,
                {TPlausibilityValue::Length(0.125, foundation::lu_in), TPlausibilityValue::Text("#1, #3")});
  list.AddItem(Warning, "Höhe", TType::ptNone, {TPlausibilityValue::Number(-2.5)});
  EXPECT_EQ(CalcDocumentToJson(list), cTwoEntries);

  TDuebelPlausibilityList read;
  read.AddNote("replaced by the document's items");
  // Reading replaces the content, so the note added above must be gone and the count is 2, not 3.
  // Writing the result again also covers the fields that are not compared one by one.
  ASSERT_TRUE(CalcDocumentFromJson(cTwoEntries, read));
  ASSERT_EQ(read.Count(), 2u);
  EXPECT_EQ(read[0]->FValues, list[0]->FValues);
  EXPECT_EQ(read[1]->Severity(), Warning);
  EXPECT_EQ(CalcDocumentToJson(read), cTwoEntries);
}

TEST(TDuebelPlausibilityList, ReadsANullNumberAsNaN) {
  TDuebelPlausibilityList read;
  // The document names an unknown class and leaves out FType. The entry is still read, as the item
  // class of the list with ptNone as its type, and the null number becomes NaN instead of making
  // the read fail.
  ASSERT_TRUE(CalcDocumentFromJson(
      R"({"@Items":[{"FValues":[{"FKind":"pvkNumber","FValue":null}],"@Type":"Foreign.TUnknown"}]})", read));
  ASSERT_EQ(read.Count(), 1u);
  EXPECT_TRUE(std::isnan(read[0]->FValues.at(0).FValue));
  EXPECT_EQ(read[0]->Typ(), TType::ptNone);
}

TEST(TDuebelPlausibilityList, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TPlausibilityItem>();
  test_support::ExpectEveryFieldRoundTrips<TDuebelPlausibilityItem>();
  test_support::ExpectEveryFieldRoundTrips<TDuebelPlausibilityList>();
}

TEST(TPlausibilityValue, ShowsALengthInTheDisplayUnit) {
  // Must come before the two calls below, which change the global unit and its decimal places and
  // would otherwise affect later tests.
  test_support::UnitStateGuard guard;
  foundation::TLengthValue::SetGlobalUnit(foundation::lu_mm);
  foundation::TLengthValue::SetDecimalPlaces(foundation::lu_mm, 1);
  // 0.5 in = 0.5 * 25.4 mm = 12.7 mm; shortest form with one decimal more than the unit's one.
  EXPECT_EQ(TPlausibilityValue::Length(0.5, foundation::lu_in).AsText(true, 1), "12.7 mm");
  EXPECT_EQ(TPlausibilityValue::Number(2.5).AsText(), "2.5");
  EXPECT_EQ(TPlausibilityValue::Text("#1, #3").AsText(), "#1, #3");
}

// ---- message table ----

TEST(FormatPlausibilityText, FillsPlacesSafelyWhateverTheNumberOfArguments) {
  struct TCase {
    const char* Format;
    std::vector<std::string> Args;
    const char* Expected;
  };
  // Missing arguments show as "?" and surplus ones are ignored. "%%" becomes one percent sign,
  // while "%d" and a lone "%" are copied unchanged because only "%s" is a place.
  const TCase cases[] = {
      {"c = %s < %s", {"40 mm", "60 mm"}, "c = 40 mm < 60 mm"},
      {"c = %s < %s", {"40 mm"}, "c = 40 mm < ?"},
      {"c = %s", {"1", "2", "3"}, "c = 1"},
      {"100%% of %s", {"%s"}, "100% of %s"},  // an argument is never read as a format
      {"%d %", {}, "%d %"},
      {"", {"x"}, ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatPlausibilityText(c.Format, c.Args), c.Expected) << c.Format;
}

TEST(PlausibilityMessages, HoldEveryRowWithItsTypeSeverityAndTextIdentity) {
  const auto rows = PlausibilityMessages();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(cPlausibilityMessageCount));
  // Text ids the subsystem uses, as the language library lists them.
  auto knownId = [](int id) {
    return id == 20000563 || (id >= 20000576 && id <= 20000586) || id == 20000588 ||
           (id >= 20000590 && id <= 20000594) || (id >= 20000595 && id <= 20000602) ||
           (id >= 20000631 && id <= 20000637) || id == 20000649 || id == 20000800 ||
           (id >= 20000840 && id <= 20000842) || id == 20000877 || id == 20000878 || id == 20012284 ||
           (id >= 20012301 && id <= 20012307) || id == 20012309 || (id >= 20012331 && id <= 20012333) ||
           (id >= 20012341 && id <= 20012349) || id == 20012440 || (id >= 20012441 && id <= 20012447) ||
           (id >= 20012502 && id <= 20012508) || id == 20012540 || id == 20012541 ||
           (id >= 20012560 && id <= 20012563) || (id >= 20012568 && id <= 20012573);
  };
  int warnings = 0;
  std::set<TType> types;
  for (const TPlausibilityMessageInfo& row : rows) {
    SCOPED_TRACE(row.FText);
    // An id of 0 is allowed beside the known ones, so a row may go without a text id. Any other
    // new id has to be added to knownId as well.
    EXPECT_TRUE(row.FTextId == 0 || knownId(row.FTextId));
    EXPECT_TRUE(row.FSeverity == Error || row.FSeverity == Warning);
    if (row.FSeverity == Warning) ++warnings;
    if (row.FType != TType::ptNone) {
      // The insert reports false for a type already seen, so each type may belong to one row only.
      // ptNone is left out because untyped rows may repeat it.
      EXPECT_TRUE(types.insert(row.FType).second);
    }
  }
  // A load the arrangement cannot take is an error since it refuses the position; the sixteen seismic
  // rows (six entries, and the three reasons, two shear options, the category "C, D, E or F" and the four
  // strengths that carry the seismic factor that fill them), a long-term temperature above the short-term
  // one, a layout without slotted holes whose anchors sit in some and a layout whose anchors are another
  // group (more or fewer anchors, other slots) are warnings.
  EXPECT_EQ(warnings, 24);
  EXPECT_EQ(types.size(), 45u);
  const TPlausibilityMessageInfo& cmin = PlausibilityMessageInfo(TPlausibilityMessage::pmAnchorCmin);
  EXPECT_EQ(cmin.FType, TType::ptAnchorCmin);
  EXPECT_EQ(cmin.FTextId, 20000585);
  EXPECT_EQ(cmin.FPlaceCount, 2);
  EXPECT_EQ(PlausibilityMessageInfo(TPlausibilityMessage::pmHefGroesserZulassung).FTextId, 20000593);
}

TEST(AddPlausibilityMessage, AddsTheTableTextWithItsSuffixTypeAndValues) {
  TDuebelPlausibilityList list;
  const std::vector<std::string> args{"60 mm", "#1, #3"};
  const TValueArray values{TPlausibilityValue::Length(60, foundation::lu_mm),
                           TPlausibilityValue::Text("#1, #3")};
  // The first argument fills the place in the sentence and the second appears as the suffix in
  // brackets. The values are stored beside the finished text, so the length stays available as a
  // number with its unit. Repeating the same call returns null, as a direct add does.
  TDuebelPlausibilityItem* item =
      AddPlausibilityMessage(list, TPlausibilityMessage::pmAnchorSr, args, values);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Text(),
            "Der Abstand zwischen Dübeln und dem Ankerplattenrand muss mindestens 60 mm betragen. (#1, #3)");
  EXPECT_EQ(item->Typ(), TType::ptAnchorSr);
  EXPECT_EQ(item->Severity(), Error);
  EXPECT_EQ(item->Values(), values);
  EXPECT_EQ(AddPlausibilityMessage(list, TPlausibilityMessage::pmAnchorSr, args, values), nullptr);

  TDuebelPlausibilityItem* untyped =
      AddPlausibilityMessage(list, TPlausibilityMessage::pmStandOffDistanceZero);
  ASSERT_NE(untyped, nullptr);
  EXPECT_EQ(untyped->Typ(), TType::ptNone);
  EXPECT_EQ(untyped->Severity(), Warning);
}

}  // namespace
}  // namespace core
