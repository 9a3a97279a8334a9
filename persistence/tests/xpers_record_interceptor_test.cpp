// Record interceptors of the calculation documents: one named on the record type itself serves every
// member of that type, a member's own attribute comes before it, and the registries come after it.
#include <gtest/gtest.h>

#include <string>

#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"

namespace xpers_record_interceptor_test {

using namespace persistence::xPers;

// A record that names its own interceptor: written as the text "A|B".
struct TSpan {
  double A = 0;
  double B = 0;
  // DvDescribe is only declared here: its body names TSpanAsText, which in turn needs the complete
  // TSpan.
  DV_RECORD(TSpan, "RecordInterceptorTest")
  static void DvDescribe(persistence::TRecordBuilder<TSpan>& c);
};

// Both directions agree for whole numbers only, since the text keeps no fraction: {15, 2} becomes
// "15|2", and 15.9 would also be written as 15.
class TSpanAsText : public TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  TPersistValuePtr FromRecord(const void* aRecord, const persistence::TTypeInfo&,
                              const persistence::TAttributes*) override {
    // The record arrives untyped. The cast holds because this interceptor is named on TSpan alone;
    // registering it for another type would misread the memory.
    const auto& span = *static_cast<const TSpan*>(aRecord);
    return fPersist.FromString(std::to_string(static_cast<int>(span.A)) + "|" +
                               std::to_string(static_cast<int>(span.B)));
  }
  // Returns false for no value, a value that is not a string, or a text without "|". These checks
  // come before the first write, so the record then stays as it was.
  bool ToRecord(const TPersistValue* aSource, const persistence::TTypeInfo&, void* aRecord,
                const persistence::TAttributes*) override {
    const auto* text = aSource ? aSource->As<TPersistValue_String>() : nullptr;
    if (!text) return false;
    const std::string value(text->Value());
    // For "7|8" the split is 1: the characters before it give 7, those from position 2 on give 8.
    const std::size_t split = value.find('|');
    if (split == std::string::npos) return false;
    auto& span = *static_cast<TSpan*>(aRecord);
    span.A = std::stoi(value.substr(0, split));
    span.B = std::stoi(value.substr(split + 1));
    return true;
  }
};

// Writes any record as null and loads none.
class TNullRecord : public TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  TPersistValuePtr FromRecord(const void*, const persistence::TTypeInfo&,
                              const persistence::TAttributes*) override {
    // Returns a null node, which is printed as the member's value null.
    return fPersist.FromNull();
  }
  bool ToRecord(const TPersistValue*, const persistence::TTypeInfo&, void*,
                const persistence::TAttributes*) override {
    return false;
  }
};

// Stands after TSpanAsText because it needs that class complete. The attribute goes on the record
// type, so a TSpan member needs none of its own.
inline void TSpan::DvDescribe(persistence::TRecordBuilder<TSpan>& c) {
  c.Field(DV_FIELD(A));
  c.Field(DV_FIELD(B));
  c.ClassAttributes(PersistInterceptorAttribute(InterceptorClass<TSpanAsText>()));
}

// Two members of the same type that differ only in the attribute of FNullSpan, so a difference in
// the text comes from that attribute.
class TRuler {
 public:
  virtual ~TRuler() = default;
  TSpan FSpan;
  TSpan FNullSpan;
  DV_CLASS(TRuler, void, "RecordInterceptorTest")
  static void DvDescribe(persistence::TClassBuilder<TRuler>& c) {
    c.Field(DV_FIELD(FSpan));
    c.Field(DV_FIELD(FNullSpan), PersistInterceptorAttribute(InterceptorClass<TNullRecord>()));
  }
};

TEST(TRecordInterceptorOfAType, WritesAndLoadsEveryMemberOfThatTypeUnlessTheMemberNamesItsOwn) {
  TRuler ruler;
  ruler.FSpan = {15, 2};
  ruler.FNullSpan = {3, 4};
  const std::string text = _TPersist_Json_Abstract::Object_SaveToJsonString(ruler);
  EXPECT_EQ(text, R"({"FSpan":"15|2","FNullSpan":null})");
  TRuler loaded;
  // The load succeeds although TNullRecord::ToRecord returns false for FNullSpan.
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"FSpan":"7|8","FNullSpan":null})", loaded));
  EXPECT_EQ(loaded.FSpan.A, 7.0);
  EXPECT_EQ(loaded.FSpan.B, 8.0);
}

TEST(TRecordInterceptorOfAType, ComesAfterTheMembersAttributeAndBeforeTheRegistries) {
  const TRecordInterceptorClass other = [](TPersist& p) -> std::unique_ptr<TRecordInterceptor> {
    return std::make_unique<TNullRecord>(p);
  };
  const auto& span = persistence::TypeInfoOf<TSpan>();
  TPersist persist;
  // The same factory goes into the engine's registry and the global one, so if either came before
  // the type's own attribute, the look-up would return it.
  persist.Register_RecordInterceptor(&span, other);
  TPersist::Register_Global_RecordInterceptor(&span, other);
  // Compared by what the factory makes: each InterceptorClass<…>() is its own lambda.
  const TRecordInterceptorClass found = persist.GetRecordInterceptorClass(&span, nullptr);
  ASSERT_NE(found, nullptr);
  // The interceptor made here lives until the end of this statement, which is enough because the
  // cast result is only compared with null.
  EXPECT_NE(dynamic_cast<TSpanAsText*>(found(persist).get()), nullptr);
  EXPECT_NE(found, other);
  const persistence::TAttributes byMember{std::make_shared<PersistInterceptorAttribute>(other)};
  EXPECT_EQ(persist.GetRecordInterceptorClass(&span, &byMember), other);
  // The global entry outlives persist and would otherwise still apply to TSpan in later tests.
  TPersist::Unregister_Global_RecordInterceptor(&span);
}

}  // namespace xpers_record_interceptor_test
