#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "persistence/xpers_backend_json.h"

namespace {

using namespace persistence::xPers;

std::vector<std::string> KeysOf(const std::vector<TPersistValuePair>& pairs) {
  std::vector<std::string> keys;
  for (const auto& p : pairs) keys.push_back(p.first);
  return keys;
}

TEST(TPersistValue_Object, ReAddingANameMovesItToTheEndWithTheLaterValue) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Number("a", 1);
  root->Add_Number("b", 2);
  root->Add_Number("a", 3);
  EXPECT_EQ(root->Keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(root->Get_Number("a")->Value(), 3);
}

// Names are compared a word at a time: names of every length up to 24 that differ from one another in
// a single byte, at every position, are each found as themselves, in objects small enough to be
// searched name by name and in those large enough to be indexed.
TEST(TPersistValue_Object, TellsApartNamesThatDifferInOneByteAtAnyPosition) {
  for (std::size_t length = 1; length <= 24; ++length) {
    TPersist persist;
    TPersistValue_Object* root = persist.CreateRootObject();
    std::vector<std::string> names{std::string(length, 'n')};
    for (std::size_t at = 0; at < length; ++at) {
      names.push_back(names.front());
      names.back()[at] = 'm';
    }
    for (const std::string& name : names) root->Add_String(name, name);
    ASSERT_EQ(root->Count(), names.size());
    for (const std::string& name : names) {
      const TPersistValue_String* value = root->Get_String(name);
      ASSERT_NE(value, nullptr) << name;
      EXPECT_EQ(std::string(value->Value()), name);
    }
    if (length > 1) {
      EXPECT_EQ(root->Get_Value(std::string(length, 'm')), nullptr) << length;
    }
  }
}

TEST(TPersistValue_Object, AddingNullRemovesTheMember) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Number("a", 1);
  root->Add_Number("b", 2);
  EXPECT_EQ(root->Add_PersistValue("a", nullptr), nullptr);
  EXPECT_EQ(root->Count(), 1u);
  EXPECT_FALSE(root->HasKey("a"));
}

TEST(TPersistValue_Object, TypedLookUpsYieldNullForOtherKindsAndMissingNames) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Array("list");
  EXPECT_EQ(root->Get_Object("list"), nullptr);
  EXPECT_NE(root->Get_Value("list"), nullptr);
  EXPECT_EQ(root->Get_Value("missing"), nullptr);
}

TEST(TPersistValue_Object, SortsMemberNamesInNaturalOrder) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Number("item10", 1);
  root->Add_Number("item9", 2);
  root->Add_Number("Item1", 3);
  EXPECT_EQ(KeysOf(root->GetAllPairs_Value(true)), (std::vector<std::string>{"Item1", "item9", "item10"}));
  EXPECT_EQ(KeysOf(root->GetAllPairs_Value(false)), (std::vector<std::string>{"item10", "item9", "Item1"}));
}

TEST(TPersistValue_Object, ConvertsTypedMembersAndReportsAbsence) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Number("n", 3.9);
  root->Add_String("s", "x");
  std::int32_t n = 0;
  EXPECT_TRUE(root->GetValue("n", n));
  EXPECT_EQ(n, 3);
  // Present but not convertible: true with the default value.
  EXPECT_TRUE(root->GetValue("s", n));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(root->GetValue("missing", n));
  EXPECT_EQ(root->GetValueOrDefault<std::int32_t>("missing", 17), 17);
}

TEST(TPersistValue_Number, TruncatesTowardZeroAndGuardsTheRange) {
  TPersist persist;
  EXPECT_EQ(TPersistValue_Number(&persist, -2.7).AsInteger(), -2);
  EXPECT_EQ(TPersistValue_Number(&persist, 2.7).AsInt64(), 2);
  EXPECT_EQ(TPersistValue_Number(&persist, 1e300).AsInteger(), INT32_MAX);
  EXPECT_EQ(TPersistValue_Number(&persist, NAN).AsInteger(), 0);
}

TEST(TPersistValue_Array, IgnoresNullButKeepsNullElementsOfTheText) {
  TPersist persist;
  TPersistValue_Array* array = persist.CreateRootArray();
  array->Add_PersistValue(nullptr);
  array->Add_Null();
  EXPECT_EQ(array->Count(), 1u);
  EXPECT_EQ(array->Get_Value(5), nullptr);
}

TEST(TPersistValue_Object, AddNumberWritesNaNAndInfinityAsNull) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Number("nan", NAN);
  root->Add_Number("inf", -INFINITY);
  EXPECT_NE(root->Get_Null("nan"), nullptr);
  EXPECT_NE(root->Get_Null("inf"), nullptr);
}

TEST(TPersistValue_Object, ValidationKeysLeaveOutExcludedNamesAndDoNotValidateKeys) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  for (const char* key : {"a", "b", " c", "d", "@Type"}) root->Add_Null(key);
  root->ExcludeKeyFromValidation("@Type");
  persistence::TAttributes attributes{std::make_shared<DoNotValidateKeys>("a,b, c")};
  std::vector<std::string> keys;
  root->GetKeysForValidation(&attributes, &keys);
  EXPECT_EQ(keys, (std::vector<std::string>{"d"}));
  root->GetKeysForValidation(&attributes, nullptr);  // no list: nothing happens
}

// ---- engine ----

TEST(TPersist, PrintsThePathOfTheCurrentMember) {
  TPersist persist;
  EXPECT_EQ(persist.Path_Print(), "");
  persist.Path_Init("U.TA");
  EXPECT_EQ(persist.Path_Print(), "\r\nCurrent path: U.TA");
  persist.Path_Push("FItems");
  persist.Path_Push(std::size_t{0});
  persist.Path_Push("FB");
  EXPECT_EQ(persist.Path_Print(), "\r\nCurrent path: U.TA: FItems[0].FB");
  persist.Path_Init("U.TB");  // a nested top-level call pushes nothing
  EXPECT_EQ(persist.Path_Print(), "\r\nCurrent path: U.TA: FItems[0].FB");
}

TEST(TPersist, ConvertsNamesToCamelCaseOnlyWhenAsked) {
  struct TCase {
    const char* Name;
    const char* Expected;
  } cases[] = {{"FValue", "fValue"}, {"X", "x"}, {"value", "value"}, {"1st", "1st"}, {"_a", "_a"}, {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(TPersist::GetConvertedName(c.Name, TPersistNameConversion::pncPascalCase_CamelCase), c.Expected)
        << c.Name;
  EXPECT_EQ(TPersist::GetConvertedName("FValue", TPersistNameConversion::pncNone), "FValue");
}

TEST(TPersist, RegistersTypeRenamingsOnlyForDifferentNames) {
  TPersist persist;
  persist.Register_TypeMapping("Unit.TOld", "unit.told");
  EXPECT_EQ(persist.GetMappedTypeName("Unit.TOld"), "Unit.TOld");
  persist.Register_TypeMapping("Unit.TOld", "Unit.TNew");
  EXPECT_EQ(persist.GetMappedTypeName("UNIT.TOLD"), "Unit.TNew");
}

TEST(TPersistInstanceOptions, MergesOnlyFieldsThatAreNotUnchanged) {
  const auto documents = TPersistInstanceOptions::FromWord(0x02000101);
  EXPECT_EQ(MergePersistInstanceOptions(documents, TPersistInstanceOptions{}), documents);
  const auto merged = MergePersistInstanceOptions(
      documents, TPersistInstanceOptions::Create(TPersistInstanceCreate::picCreateIfNil));
  EXPECT_EQ(merged.AsWord(), 0x02010101u);
}

TEST(TPersistUtils, WritesDateTimesWithoutTheTimeAtExactlyMidnight) {
  const double day = *persistence::EncodeDateTime(2024, 2, 29);
  EXPECT_EQ(TPersist::TUtils::String_FromDateTime(day, nullptr), "2024-02-29");
  EXPECT_EQ(TPersist::TUtils::String_FromDateTime(day + 1.0 / 86400000.0, nullptr),
            "2024-02-29 00:00:00.001");
  EXPECT_EQ(TPersist::TUtils::String_FromTime(0.75, nullptr), "18:00:00.000");
  EXPECT_EQ(TPersist::TUtils::String_ToDateTime("2024-02-29 00:00:00.001", nullptr), day + 1.0 / 86400000.0);
  EXPECT_EQ(TPersist::TUtils::String_ToDate("2024-02-30", nullptr), 0.0);  // impossible date: the zero value
}

TEST(TPersistUtils, WritesIsoDatesWhenAsked) {
  TPersist persist;
  persist.Options().PersistDateTimeAsIsoString = true;
  const double value = *persistence::EncodeDateTime(2020, 1, 2, 3, 4, 5, 6);
  EXPECT_EQ(TPersist::TUtils::String_FromDateTime(value, &persist), "2020-01-02T03:04:05.006Z");
  EXPECT_NEAR(TPersist::TUtils::String_ToDateTime("2020-01-02T05:04:05.006+02:00", &persist), value, 1e-9);
}

TEST(TPersistUtils, RaisesDateErrorsOnlyUnderItsDiagnostic) {
  TPersist persist;
  persist.Options().Diag_DateTimeConvertError = true;
  try {
    TPersist::TUtils::String_ToDate("soon", &persist);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "TPersist.TUtils.String_ToDate: String could not be converted to date (soon)");
  }
}

TEST(TPersistUtils, ParsesDecimalTextsWithAPointOnly) {
  EXPECT_EQ(TPersist::TUtils::String_ToDouble("-1.5e3", nullptr), -1500.0);
  EXPECT_TRUE(std::isnan(TPersist::TUtils::String_ToDouble("1,5", nullptr)));
  EXPECT_TRUE(std::isnan(TPersist::TUtils::String_ToDouble("inf", nullptr)));
}

TEST(TPersistUtils, EncodesBase64InLinesOf76AndSkipsForeignCharactersWhenDecoding) {
  std::vector<std::uint8_t> bytes(60, 0xFF);  // 80 Base64 characters
  const std::string text = TPersist::TUtils::SaveStreamToBase64String(bytes, true, "");
  EXPECT_EQ(text.substr(0, 13), "data:;base64,");
  EXPECT_EQ(text.substr(13 + 76, 2), "\r\n");
  std::vector<std::uint8_t> decoded;
  TPersist::TUtils::LoadStreamFromBase64String(text, decoded);
  EXPECT_EQ(decoded, bytes);
  EXPECT_FALSE(TPersist::TUtils::IsBase64String("data:image/png;base64,AAAA"));
}

}  // namespace

namespace {

TEST(TPersistValue_Array, RaisesForAPositionOutOfRangeOnlyInGetValue) {
  persistence::xPers::TPersist persist;
  persistence::xPers::TPersistValue_Array* array = persist.CreateRootArray();
  array->Add_Number(2.9);
  std::int32_t value = 0;
  EXPECT_TRUE(array->GetValue(0, value));
  EXPECT_EQ(value, 2);
  EXPECT_THROW(array->GetValue(1, value), persistence::xPers::EPersistError);
  EXPECT_EQ(array->GetValueOrDefault<std::int32_t>(1, 7), 7);
  EXPECT_EQ(array->Get_Value(1), nullptr);  // the other look-ups report absence by null
}

}  // namespace

namespace {

TEST(TPersistValue_Object, KeepsOrderAndLookUpsInLargeObjects) {
  persistence::xPers::TPersist persist;
  persistence::xPers::TPersistValue_Object* root = persist.CreateRootObject();
  for (int i = 0; i < 100; ++i) root->Add_Number("k" + std::to_string(i), i);
  root->Add_Number("k7", 700);  // moves to the end
  root->Remove("k3");
  root->Add_PersistValue("k5", nullptr);
  ASSERT_EQ(root->Count(), 98u);
  EXPECT_EQ(root->Keys().back(), "k7");
  EXPECT_EQ(root->Keys()[3], "k4");
  EXPECT_EQ(root->Get_Number("k7")->Value(), 700);
  EXPECT_EQ(root->Get_Number("k99")->Value(), 99);
  EXPECT_EQ(root->Get_Value("k3"), nullptr);
  EXPECT_EQ(root->Get_Value("k5"), nullptr);
  root->Clear();
  root->Add_Number("k3", 3);
  EXPECT_EQ(root->Get_Number("k3")->Value(), 3);
}

}  // namespace

namespace {

using persistence::xPers::TPersist;
using persistence::xPers::TPersistValue_Number;
using persistence::xPers::TPersistValue_Object;

// The rules of a member list, kept the plainest way: a list of pairs searched from the front.
// Re-adding a name removes the earlier member and appends the new one; no value only removes.
class TMemberModel {
 public:
  void Add(const std::string& aKey, const double* aValue) {
    Remove(aKey);
    if (aValue) fMembers.emplace_back(aKey, *aValue);
  }
  void Remove(const std::string& aKey) {
    std::erase_if(fMembers, [&](const auto& member) { return member.first == aKey; });
  }
  void Clear() { fMembers.clear(); }
  const std::vector<std::pair<std::string, double>>& Members() const { return fMembers; }
  const double* Find(const std::string& aKey) const {
    for (const auto& member : fMembers)
      if (member.first == aKey) return &member.second;
    return nullptr;
  }

 private:
  std::vector<std::pair<std::string, double>> fMembers;
};

void ExpectSameMembers(const TMemberModel& aModel, const TPersistValue_Object& aObject,
                       const std::vector<std::string>& aNames) {
  const auto& expected = aModel.Members();
  ASSERT_EQ(aObject.Count(), expected.size());
  std::size_t position = 0;
  for (const auto& member : aObject) {
    ASSERT_EQ(std::string(member.Key), expected[position].first) << position;
    ASSERT_EQ(member.Value->As<TPersistValue_Number>()->Value(), expected[position].second) << position;
    // Found from any hint, and the hint then points behind it.
    for (std::size_t hint : {std::size_t{0}, position, position + 1, expected.size(), std::size_t{12345}}) {
      ASSERT_EQ(aObject.Get_Value(member.Key, hint), member.Value.get()) << member.Key;
      ASSERT_EQ(hint, position + 1) << member.Key;
    }
    ++position;
  }
  for (const std::string& name : aNames) {
    const double* value = aModel.Find(name);
    const TPersistValue_Number* node = aObject.Get_Number(name);
    ASSERT_EQ(node != nullptr, value != nullptr) << name;
    ASSERT_EQ(aObject.HasKey(name), value != nullptr) << name;
    if (value) {
      ASSERT_EQ(node->Value(), *value) << name;
    }
    std::size_t hint = 3;
    if (!value) {
      ASSERT_EQ(aObject.Get_Value(name, hint), nullptr) << name;
    }
  }
}

// Names that are hard to tell apart: the empty name, names with a zero byte, names of every length
// to 40 that differ from each other in a single byte (at the front, the middle or the back), and names
// longer than the room a new object keeps for its names.
std::vector<std::string> HardNames(std::size_t aPlainCount) {
  std::vector<std::string> names{"", std::string("\0", 1), std::string("a\0b", 3), "a", "b", "ab", "ba"};
  for (std::size_t length = 1; length <= 40; ++length)
    for (std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
      std::string name(length, 'n');
      name[at] = 'm';
      names.push_back(name);
    }
  names.push_back(std::string(300, 'x'));
  names.push_back(std::string(299, 'x') + "y");
  names.push_back(std::string(1000, 'z'));
  for (std::size_t i = 0; i < aPlainCount; ++i) names.push_back("F" + std::to_string(i));
  return names;
}

// The same series of adds, removals and clears (drawn by a fixed linear congruential rule) on an object
// and on the model leaves both with the same members in the same order, and every name is found or
// not found in both: in objects that stay small, in objects far beyond the size at which an object
// starts to keep positions by name, in the engine's arena and on the heap.
TEST(TPersistValue_Object, KeepsTheMemberRulesOfAPlainListThroughAnySeriesOfChanges) {
  struct TCase {
    const char* Name;
    std::size_t PlainNames;
    int Steps;
    int ClearEvery;
  };
  const TCase cases[] = {
      {"few names, many duplicates", 0, 3000, 1000},
      {"some names, grows past the index", 60, 4000, 1700},
      {"thousands of names", 2500, 12000, 0},
  };
  for (const TCase& c : cases) {
    for (const bool withEngine : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (withEngine ? " in the arena" : " on the heap"));
      TPersist persist;
      std::unique_ptr<TPersistValue_Object> heapObject;
      TPersistValue_Object* object = nullptr;
      if (withEngine)
        object = persist.CreateRootObject();
      else
        object = (heapObject = std::make_unique<TPersistValue_Object>(nullptr)).get();
      const std::vector<std::string> names = HardNames(c.PlainNames);
      TMemberModel model;
      std::uint32_t state = 12345;
      auto draw = [&](std::uint32_t aBound) {
        state = state * 1664525U + 1013904223U;
        return (state >> 8) % aBound;
      };
      for (int step = 1; step <= c.Steps; ++step) {
        const std::string& name = names[draw(static_cast<std::uint32_t>(names.size()))];
        const std::uint32_t what = draw(10);
        const double value = step;
        if (what < 7) {
          object->Add_Number(name, value);
          model.Add(name, &value);
        } else if (what < 8) {
          object->Add_PersistValue(std::string_view(name), nullptr);
          model.Add(name, nullptr);
        } else {
          object->Remove(name);
          model.Remove(name);
        }
        if (c.ClearEvery && step % c.ClearEvery == 0) {
          object->Clear();
          model.Clear();
        }
        ASSERT_EQ(object->Count(), model.Members().size()) << step;
        if (step % 500 == 0) ExpectSameMembers(model, *object, names);
      }
      ExpectSameMembers(model, *object, names);
    }
  }
}

// A name may be given as a view of the object's own names or of the value it replaces: the member
// is still added under that name, also when the object has to make room for it first.
TEST(TPersistValue_Object, TakesNamesThatAreViewsOfItsOwnMembers) {
  for (std::size_t count = 1; count <= 60; ++count) {
    auto object = std::make_unique<TPersistValue_Object>(nullptr);
    TMemberModel model;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = "member" + std::to_string(i) + std::string(i % 7 * 9, '.');
      const double value = static_cast<double>(i);
      object->Add_Number(name, value);
      model.Add(name, &value);
    }
    const double moved = -1, part = -2;
    const std::string first(object->Members()[0].Key);
    object->Add_Number(object->Members()[0].Key, moved);  // the same name: moves to the end
    model.Add(first, &moved);
    const std::string prefix(object->Members()[0].Key.substr(0, 4));
    object->Add_Number(object->Members()[0].Key.substr(0, 4), part);  // a new name
    model.Add(prefix, &part);
    ExpectSameMembers(model, *object, {first, prefix});
  }
  // The name lies in the text of the value that goes.
  auto object = std::make_unique<TPersistValue_Object>(nullptr);
  const std::string name(40, 'v');
  object->Add_String(name, name);
  object->Add_Number(object->Get_String(name)->Value(), 7);
  ASSERT_EQ(object->Count(), 1u);
  EXPECT_EQ(std::string(object->Members()[0].Key), name);
  EXPECT_EQ(object->Get_Number(name)->Value(), 7);
}

}  // namespace

namespace {

using persistence::xPers::TPersistValue;
using persistence::xPers::TPersistValueKind;
using persistence::xPers::TPersistValuePtr;

// A node made with new that counts how often it is destroyed.
class TCountedNode final : public TPersistValue {
 public:
  TCountedNode(TPersist* aPersist, int& aDestroyed)
      : TPersistValue(aPersist, TPersistValueKind::pvkNull), fDestroyed(aDestroyed) {}
  ~TCountedNode() override { ++fDestroyed; }

 private:
  int& fDestroyed;
};

// The engine's own nodes leave their lists and texts to its arena, but whatever they hold outside it
// is ended exactly once: a node made with new under an object or an array at any depth (also under a
// replaced or removed member, or under a cleared object), and meta texts, bytes and excluded names
// (which the leak check of the sanitizer build would report).
TEST(TPersist, EndsWhatItsArenaNodesHoldOutsideTheArenaExactlyOnce) {
  int destroyed = 0;
  {
    TPersist persist;
    TPersistValue_Object* root = persist.CreateRootObject();
    auto counted = [&] { return TPersistValuePtr(new TCountedNode(&persist, destroyed)); };
    root->Add_PersistValue("direct", counted());
    TPersistValue_Array* list = root->Add_Array("list");
    list->Add_PersistValue(counted());
    list->Add_Object()->Add_PersistValue("inList", counted());
    TPersistValue_Object* inner = root->Add_Object("inner");
    inner->Add_PersistValue("deep", counted());
    inner->Meta_Add("SortObjectKeys", "true");
    inner->Add_Object("deeper")->Add_PersistValue("deepest", counted());
    inner->ExcludeKeyFromValidation("deep");
    TPersistValue_Object* replaced = root->Add_Object("replaced");
    replaced->Add_PersistValue("gone", counted());
    root->Add_Number("replaced", 1);  // ends the replaced object and its node at once
    EXPECT_EQ(destroyed, 1);
    TPersistValue_Object* cleared = root->Add_Object("cleared");
    cleared->Add_PersistValue("gone", counted());
    cleared->Clear();
    EXPECT_EQ(destroyed, 2);
    root->Add_Binary("bytes", std::vector<std::uint8_t>(100, 7));
    root->Add_String("text", std::string(100, 't'));
    list->Add_String("meta")->Meta_Add("key", std::string(100, 'm'));
    for (int i = 0; i < 40; ++i) root->Add_Number("n" + std::to_string(i), i);  // past the index size
  }
  EXPECT_EQ(destroyed, 7);
}

// An engine whose nodes hold nothing outside its arena leaves them to the arena; each way of holding
// something outside it, alone in an engine, still has it ended when the engine goes.
TEST(TPersist, EndsANodeMadeElsewhereWhereverItAloneWasAdded) {
  using TAdd = void (*)(TPersist&, TPersistValuePtr);
  const std::pair<const char*, TAdd> ways[] = {
      {"first member",
       [](TPersist& p, TPersistValuePtr n) { p.CreateRootObject()->Add_PersistValue("a", std::move(n)); }},
      {"later member",
       [](TPersist& p, TPersistValuePtr n) {
         TPersistValue_Object* root = p.CreateRootObject();
         root->Add_Number("a", 1);
         root->Add_PersistValue("b", std::move(n));
       }},
      {"replacing member",
       [](TPersist& p, TPersistValuePtr n) {
         TPersistValue_Object* root = p.CreateRootObject();
         root->Add_Number("a", 1);
         root->Add_PersistValue("a", std::move(n));
       }},
      {"nested member",
       [](TPersist& p, TPersistValuePtr n) {
         p.CreateRootObject()->Add_Object("a")->Add_Array("b")->Add_Object()->Add_PersistValue("c",
                                                                                               std::move(n));
       }},
      {"element",
       [](TPersist& p, TPersistValuePtr n) { p.CreateRootArray()->Add_PersistValue(std::move(n)); }},
      {"adopted root",
       [](TPersist& p, TPersistValuePtr n) {
         auto root = TPersistNodePtr<TPersistValue_Object>(new TPersistValue_Object(nullptr));
         root->Add_PersistValue("a", std::move(n));
         p.AdoptRootObject(std::move(root));
       }},
  };
  for (const auto& [name, add] : ways) {
    SCOPED_TRACE(name);
    int destroyed = 0;
    {
      TPersist persist;
      add(persist, TPersistValuePtr(new TCountedNode(&persist, destroyed)));
      EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
  }
}

}  // namespace

namespace {

using persistence::xPers::TPersist;
using persistence::xPers::TPersistValue_Number;
using persistence::xPers::TPersistValue_Object;

// Every way of adding a member takes its own copy of the name, whatever its length (the short ones are
// copied a word at a time, in up to four overlapping words): the caller's text is overwritten after
// each add, and the names read back are still the ones given, with their values, in order.
TEST(TPersistValue_Object, KeepsItsOwnCopyOfEveryNameWhateverItsLength) {
  enum class TWay { View, Text, Typed };
  for (const TWay way : {TWay::View, TWay::Text, TWay::Typed}) {
    for (const bool withEngine : {true, false}) {
      TPersist persist;
      std::unique_ptr<TPersistValue_Object> heapObject;
      TPersistValue_Object* object =
          withEngine ? persist.CreateRootObject()
                     : (heapObject = std::make_unique<TPersistValue_Object>(nullptr)).get();
      std::vector<std::string> given;
      for (std::size_t length = 0; length <= 40; ++length) {
        // Distinct bytes at every position ("abc...", shifted by the length) tell a copy that is
        // misplaced by one byte or shortened from the right one.
        std::string buffer(length, ' ');
        for (std::size_t i = 0; i < length; ++i) buffer[i] = static_cast<char>('!' + (i + length) % 90);
        given.push_back(buffer);
        const double value = static_cast<double>(length);
        if (way == TWay::View)
          object->Add_Number(std::string_view(buffer), value);
        else if (way == TWay::Text)
          object->Add_PersistValue(buffer, persist.NewNode<TPersistValue_Number>(value));
        else
          object->AddValue(std::string_view(buffer), value);
        buffer.assign(length, '#');
      }
      ASSERT_EQ(object->Count(), given.size());
      for (std::size_t i = 0; i < given.size(); ++i) {
        EXPECT_EQ(std::string(object->Members()[i].Key), given[i]) << i;
        const TPersistValue_Number* number = object->Get_Number(given[i]);
        ASSERT_NE(number, nullptr) << i;
        EXPECT_EQ(number->Value(), static_cast<double>(i));
      }
    }
  }
}

}  // namespace
