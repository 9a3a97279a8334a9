// Loading the items of lists: the items of a typed "@Items" array are read from the array in place,
// those of an untyped "@Items" object from its members gathered in key order; both ways must give the
// same lists, and a loaded list holds exactly the loaded items whatever it held before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/generic_lists.h"
#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"

namespace xpers_list_loading_test {

using namespace persistence::xPers;

class TEntry {
 public:
  virtual ~TEntry() = default;
  std::int32_t FValue = 4;
  DV_CLASS(TEntry, void, "ListLoadingTypes")
  static void DvDescribe(persistence::TClassBuilder<TEntry>& c) { c.Field(DV_FIELD(FValue)); }
};

class TEntries : public persistence::TObjectList<TEntry> {
 public:
  DV_CLASS(TEntries, persistence::TObjectList<TEntry>, "ListLoadingTypes")
};

class TCounts : public persistence::TList<std::int32_t> {
 public:
  DV_CLASS(TCounts, persistence::TList<std::int32_t>, "ListLoadingTypes")
};

class THolder {
 public:
  virtual ~THolder() = default;
  TEntries FEntries;
  TCounts FCounts;
  DV_CLASS(THolder, void, "ListLoadingTypes")
  static void DvDescribe(persistence::TClassBuilder<THolder>& c) {
    c.Field(DV_FIELD(FEntries));
    c.Field(DV_FIELD(FCounts));
  }
};

// The elements as a typed array, "[a,b]", and as an untyped object, {"0":a,"1":b} (up to ten elements,
// so that the key order is the element order).
std::string AsArray(const std::vector<std::string>& aElements) {
  std::string text = "[";
  for (std::size_t i = 0; i < aElements.size(); ++i) text += (i ? "," : "") + aElements[i];
  return text + "]";
}

std::string AsMembers(const std::vector<std::string>& aElements) {
  std::string text = "{";
  for (std::size_t i = 0; i < aElements.size(); ++i)
    text += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + aElements[i];
  return text + "}";
}

std::vector<std::int32_t> EntryValues(const THolder& aHolder) {
  std::vector<std::int32_t> values;
  for (const auto& entry : aHolder.FEntries) values.push_back(entry->FValue);
  return values;
}

struct TListCase {
  const char* Name;
  std::vector<std::string> Entries;  // elements of the object list's "@Items"
  std::vector<std::int32_t> ExpectedEntries;
  std::vector<std::string> Counts;  // elements of the plain list's "@Items"
  std::vector<std::int32_t> ExpectedCounts;
};

// Worked out by hand from the loading rules: an object list takes every element that is an object, as
// a new item whose members missing from the text keep the item's defaults (FValue 4), and skips null
// and other values; a plain list takes one item per element, 0 where an element does not convert.
const std::vector<TListCase> cListCases = {
    {"Empty", {}, {}, {}, {}},
    {"InOrder", {R"({"FValue":1})", R"({"FValue":2})", R"({"FValue":3})"}, {1, 2, 3}, {"7", "8"}, {7, 8}},
    {"MissingMemberKeepsDefault", {"{}", R"({"FValue":-5})"}, {4, -5}, {"0"}, {0}},
    {"NullAndNonObjectsSkipped", {"null", R"({"FValue":6})", "7", R"("x")", "[]"}, {6}, {}, {}},
    {"NonNumbersBecomeZero", {}, {}, {"1", R"("x")", "true", "3"}, {1, 0, 0, 3}},
    {"TenElements",
     {R"({"FValue":0})", R"({"FValue":1})", R"({"FValue":2})", R"({"FValue":3})", R"({"FValue":4})",
      R"({"FValue":5})", R"({"FValue":6})", R"({"FValue":7})", R"({"FValue":8})", R"({"FValue":9})"},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     {"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"},
     {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
};

TEST(TPersistListLoading, ReadsTheSameItemsFromTypedArraysAndUntypedObjectsReplacingOldItems) {
  TPersist::TOptions saved = TPersist::DefaultOptions();
  TPersist::DefaultOptions().AllowLoadFromUntyped = true;
  for (const TListCase& listCase : cListCases) {
    SCOPED_TRACE(listCase.Name);
    const std::string typed = R"({"FEntries":{"@Items":)" + AsArray(listCase.Entries) +
                              R"(},"FCounts":{"@Items":)" + AsArray(listCase.Counts) + "}}";
    const std::string untyped = R"({"FEntries":{"@Items":)" + AsMembers(listCase.Entries) +
                                R"(},"FCounts":{"@Items":)" + AsMembers(listCase.Counts) + "}}";
    for (const std::string& text : {typed, untyped}) {
      SCOPED_TRACE(text);
      THolder loaded;
      loaded.FEntries.Emplace()->FValue = 11;  // items held before loading are replaced
      loaded.FCounts.Add(12);
      ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, loaded));
      EXPECT_EQ(EntryValues(loaded), listCase.ExpectedEntries);
      EXPECT_EQ(loaded.FCounts.Items(), listCase.ExpectedCounts);
    }
  }
  TPersist::DefaultOptions() = saved;
}

}  // namespace xpers_list_loading_test
