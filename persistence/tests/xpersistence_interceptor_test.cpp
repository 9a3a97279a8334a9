// Interceptors of the project-file persistence: pictures, and interceptors chosen by attribute or by
// registration on one TJsonPersist.
#include <gtest/gtest.h>

#include "persistence/type_info.h"
#include "persistence/xpersistence_image.h"
#include "persistence/xpersistence_persist.h"
#include "persistence/xpersistence_printer.h"
#include "persistence/xpersistence_utils.h"

namespace xpersistence_interceptor_test {

namespace xp = persistence::xPersistence;

// A picture that keeps its data as it was given.
class TSketch {
 public:
  // TCanvas holds a TFancySketch through a std::unique_ptr<TSketch>, so the object is destroyed
  // through the base class and needs this virtual destructor.
  virtual ~TSketch() = default;
  std::string FData;
  // Saving and loading pass the bytes through unchanged, so the base64 text that the tests expect
  // can be worked out from FData alone.
  std::string SaveToBytes() const { return FData; }
  void LoadFromBytes(std::string_view data) { FData = std::string(data); }
  DV_CLASS(TSketch, void, "InterceptorTest")
  static void DvDescribe(persistence::TClassBuilder<TSketch>& c) { c.Field(DV_FIELD(FData)); }
};

// Adds nothing of its own. It gives the tests a class that differs from TSketch only in its class
// info, so that a registration for the exact class can be told from one found through the
// ancestor.
class TFancySketch : public TSketch {
 public:
  DV_CLASS(TFancySketch, TSketch, "InterceptorTest")
};

struct TPair2 {
  double A = 0;
  double B = 0;
  DV_RECORD(TPair2, "InterceptorTest")
  static void DvDescribe(persistence::TRecordBuilder<TPair2>& c) {
    c.Field(DV_FIELD(A));
    c.Field(DV_FIELD(B));
  }
};

// Writes a TPair2 as the text "A;B".
class TPairAsText : public xp::TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  std::unique_ptr<xp::TJSONValue> RecordToJson(const void* aRecord, const persistence::TTypeInfo&,
                                               const persistence::TFieldInfo*) override {
    // The record arrives without its type and is cast unchecked. That holds as long as the
    // interceptor is attached to members of type TPair2 only, as TCanvas does with FPair.
    const auto& pair = *static_cast<const TPair2*>(aRecord);
    return std::make_unique<xp::TJSONString>(xp::FloatToJsonText(pair.A) + ";" + xp::FloatToJsonText(pair.B));
  }
  bool JsonToRecord(const xp::TJSONValue* aSource, const persistence::TTypeInfo&,
                    const persistence::TFieldInfo*, void* aTarget) override {
    // The kind is tested before the static_cast below, which relies on it. Returning false here,
    // or for a missing separator, happens before aTarget is written.
    if (aSource == nullptr || !aSource->IsString()) return false;
    const std::string& text = static_cast<const xp::TJSONString&>(*aSource).Value();
    const std::size_t split = text.find(';');
    if (split == std::string::npos) return false;
    auto& pair = *static_cast<TPair2*>(aTarget);
    // For "1.5;-2" the separator is at index 3, so A is read from the first three characters,
    // "1.5", and B from index 4 on, "-2".
    pair.A = std::stod(text.substr(0, split));
    pair.B = std::stod(text.substr(split + 1));
    return true;
  }
};

// Writes any object as the single text "hidden".
class THideInstance : public xp::TInstanceInterceptor {
 public:
  using TInstanceInterceptor::TInstanceInterceptor;
  void AddInstanceValue(xp::TJsonObjectProxy& aParent, const std::string& aName, persistence::TInstance,
                        const persistence::TFieldInfo*, xp::TPersistInstanceOptions) override {
    // The instance is not looked at, so the text is the same for whatever object the member holds,
    // and nothing of its data reaches the file.
    aParent.AddJsonValue(aName, std::make_unique<xp::TJSONString>("hidden"));
  }
  // Reading does nothing on purpose of the pair: "hidden" carries no data to restore, so the
  // member stays as it was before the load.
  void SetInstanceValue(xp::TJsonObjectProxy&, const std::string&, persistence::TInstance,
                        const persistence::TFieldInfo*, xp::TPersistInstanceOptions) override {}
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;
  std::unique_ptr<TSketch> FSketch;
  std::unique_ptr<TSketch> FNoSketch;
  std::unique_ptr<TSketch> FHiddenSketch;
  // Two members of the same record type, of which only FPair carries an interceptor. The saved
  // text thus shows that the attribute works on its own member and not on the type.
  TPair2 FPair;
  TPair2 FPlainPair;
  DV_CLASS(TCanvas, void, "InterceptorTest")
  static void DvDescribe(persistence::TClassBuilder<TCanvas>& c) {
    // This member names no interceptor. Without a registration for its class it would be written
    // field by field, as {"FData":...}, instead of as picture data.
    c.Field(DV_FIELD(FSketch));
    c.Field(DV_FIELD(FNoSketch));
    // The attribute has to win over the registration for TSketch, which is in force during the
    // same save and would otherwise write this member as picture data.
    c.Field(DV_FIELD(FHiddenSketch), xp::PersistInterceptor(&xp::MakeInstanceInterceptor<THideInstance>));
    c.Field(DV_FIELD(FPair), xp::PersistInterceptor(&xp::MakeRecordInterceptor<TPairAsText>));
    c.Field(DV_FIELD(FPlainPair));
  }
};

const xp::TPersistInstanceOptions kSave =
    xp::TPersistInstanceOptions::FromWord(xp::kProjectFileSaveOptionsWord);
const xp::TPersistInstanceOptions kLoad =
    xp::TPersistInstanceOptions::FromWord(xp::kProjectFileLoadOptionsWord);
const xp::TPersistSaveOptions kCompact{xp::TPersistSaveCompressed::pscUncompressed,
                                       xp::TPersistSaveOutput::psoCompact};

// Registers the picture interceptor for TSketch (and so its descendants) for the life of a test.
struct TSketchRegistration {
  // The registration goes into a process-wide table, so it would reach into other tests of the
  // same program if it were left there.
  TSketchRegistration() {
    xp::TJsonPersist::Register_Global_InstanceInterceptor(
        persistence::ClassInfoOf<TSketch>(), &xp::MakeInstanceInterceptor<xp::TImageInterceptor<TSketch>>);
  }
  // Being in a destructor, the removal also happens when a failed ASSERT leaves the test early.
  ~TSketchRegistration() {
    xp::TJsonPersist::Unregister_Global_InstanceInterceptor(persistence::ClassInfoOf<TSketch>());
  }
};

}  // namespace xpersistence_interceptor_test

using namespace xpersistence_interceptor_test;

TEST(TImageInterceptor, WritesPicturesAsBase64ImageDataAndReadsThemBack) {
  // Must be in place before the save and stay until the last load, since both directions find the
  // picture interceptor through it.
  TSketchRegistration registration;
  TCanvas canvas;
  canvas.FSketch =
      std::make_unique<TFancySketch>();  // a descendant is served by the registration of its ancestor
  // 100 bytes are enough to cover both special cases of the encoding: a text longer than one line,
  // and a last group that has to be filled up with "=".
  canvas.FSketch->FData = std::string(100, '\x01');
  canvas.FHiddenSketch = std::make_unique<TSketch>();
  canvas.FPair = {1.5, -2};
  canvas.FPlainPair = {3, 4};
  const std::string text = xp::TPersistUtils::Object_ToJson(persistence::InstanceOf(canvas), kSave, kCompact);
  // 100 bytes of 0x01: each group of three (00000001 00000001 00000001) gives "AQEB"; 33 groups make
  // 132 characters, the last byte "AQ==": 76 characters, CR LF (escaped in JSON text), 60 characters.
  std::string base64;
  for (int i = 0; i < 33; ++i) base64 += "AQEB";
  base64 += "AQ==";
  const std::string expected = "{\"FSketch\":{\"ImageData\":\"" + base64.substr(0, 76) + "\\r\\n" +
                               base64.substr(76) +
                               "\"},\"FNoSketch\":null,\"FHiddenSketch\":\"hidden\",\"FPair\":\"1.5;-2\","
                               "\"FPlainPair\":{\"A\":3,\"B\":4}}";
  EXPECT_EQ(text, expected);

  TCanvas loaded;
  // The saved text has no "@Type", so nothing in it says that the source was a TFancySketch. The
  // data goes into the plain TSketch that is put here beforehand.
  loaded.FSketch = std::make_unique<TSketch>();
  loaded.FNoSketch = std::make_unique<TSketch>();
  loaded.FNoSketch->FData = "kept";
  ASSERT_TRUE(xp::TPersistUtils::Object_LoadFromJson(text, persistence::InstanceOf(loaded), kLoad));
  EXPECT_EQ(loaded.FSketch->FData, canvas.FSketch->FData);
  EXPECT_EQ(loaded.FNoSketch->FData, "kept");  // null is no object: the picture stays
  EXPECT_EQ(loaded.FPair.A, 1.5);
  EXPECT_EQ(loaded.FPair.B, -2.0);
  // An object without "ImageData" loads empty data.
  ASSERT_TRUE(
      xp::TPersistUtils::Object_LoadFromJson(R"({"FSketch":{}})", persistence::InstanceOf(loaded), kLoad));
  // The first load left 100 bytes here, so an empty string proves that the data was replaced and
  // not just left alone.
  EXPECT_EQ(loaded.FSketch->FData, "");
}

// The lookup is followed for a TSketch and then for a TFancySketch, while the persist object has
// an entry for the descendant only and the process-wide table has one for the ancestor.
TEST(TJsonPersist, UsesItsOwnRegistrationsBeforeTheProcessWideOnes) {
  TSketchRegistration registration;
  TCanvas canvas;
  canvas.FSketch = std::make_unique<TSketch>();
  // The three bytes of "Man" fill exactly one base64 group, "TWFu", without padding or a line
  // break.
  canvas.FSketch->FData = "Man";
  {
    xp::TJsonPersist persist;
    persist.Register_InstanceInterceptor(persistence::ClassInfoOf<TFancySketch>(),
                                         &xp::MakeInstanceInterceptor<THideInstance>);
    // If this null were entered, it could stand in the way of the process-wide entry for the same
    // class. The expected picture data below shows that it does not.
    persist.Register_InstanceInterceptor(persistence::ClassInfoOf<TSketch>(), nullptr);  // ignored
    xp::TJsonObjectProxy& root = persist.CreateRootObject();
    root.AddInstanceValues(persistence::InstanceOf(canvas),
                           xp::TPersistInstanceOptions::FromWord(0x02000101));
    // TSketch itself is not registered on this instance: the process-wide picture interceptor serves it.
    EXPECT_EQ(xp::JsonObjectToText(&root.JsonObject(), false).substr(0, 34),
              R"({"FSketch":{"ImageData":"TWFu"},"F)");
  }
  canvas.FSketch = std::make_unique<TFancySketch>();
  xp::TJsonPersist persist;
  persist.Register_InstanceInterceptor(persistence::ClassInfoOf<TFancySketch>(),
                                       &xp::MakeInstanceInterceptor<THideInstance>);
  xp::TJsonObjectProxy& root = persist.CreateRootObject();
  root.AddInstanceValues(persistence::InstanceOf(canvas), xp::TPersistInstanceOptions::FromWord(0x02000101));
  // The first 20 characters end with the comma after "hidden", so the comparison does not depend
  // on the members that follow.
  EXPECT_EQ(xp::JsonObjectToText(&root.JsonObject(), false).substr(0, 20), R"({"FSketch":"hidden",)");
  persist.Unregister_InstanceInterceptor(persistence::ClassInfoOf<TFancySketch>());
  // A new root is needed for the second save, because the first one already holds the members
  // written with the old registration.
  xp::TJsonObjectProxy& again = persist.CreateRootObject();
  again.AddInstanceValues(persistence::InstanceOf(canvas), xp::TPersistInstanceOptions::FromWord(0x02000101));
  // The 25 characters stop at the opening quote of the data. It is enough to see that, with its
  // own entry gone, TFancySketch falls back to the process-wide entry of its ancestor.
  EXPECT_EQ(xp::JsonObjectToText(&again.JsonObject(), false).substr(0, 25), R"({"FSketch":{"ImageData":")");
}

namespace xpersistence_interceptor_test {

// A record that names its own interceptor: written as the text "A|B".
struct TSpan {
  double A = 0;
  double B = 0;
  DV_RECORD(TSpan, "InterceptorTest")
  static void DvDescribe(persistence::TRecordBuilder<TSpan>& c);
};

// Uses "|" where TPairAsText uses ";", so the saved text tells which of the two interceptors wrote
// it.
class TSpanAsText : public xp::TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  std::unique_ptr<xp::TJSONValue> RecordToJson(const void* aRecord, const persistence::TTypeInfo&,
                                               const persistence::TFieldInfo*) override {
    const auto& span = *static_cast<const TSpan*>(aRecord);
    return std::make_unique<xp::TJSONString>(xp::FloatToJsonText(span.A) + "|" + xp::FloatToJsonText(span.B));
  }
  bool JsonToRecord(const xp::TJSONValue* aSource, const persistence::TTypeInfo&,
                    const persistence::TFieldInfo*, void* aTarget) override {
    if (aSource == nullptr || !aSource->IsString()) return false;
    const std::string& text = static_cast<const xp::TJSONString&>(*aSource).Value();
    const std::size_t split = text.find('|');
    if (split == std::string::npos) return false;
    auto& span = *static_cast<TSpan*>(aTarget);
    // For "1.5|2" the separator is at index 3: A comes from "1.5" and B from the rest after it,
    // "2".
    span.A = std::stod(text.substr(0, split));
    span.B = std::stod(text.substr(split + 1));
    return true;
  }
};

// Defined only here because it names TSpanAsText, whose methods in turn need the complete TSpan.
// Inside the struct the interceptor class would not be known yet.
inline void TSpan::DvDescribe(persistence::TRecordBuilder<TSpan>& c) {
  c.Field(DV_FIELD(A));
  c.Field(DV_FIELD(B));
  // Attached to the type, the interceptor serves a TSpan member that names none itself, such as
  // TRuler::FSpan.
  c.ClassAttributes(xp::PersistInterceptor(&xp::MakeRecordInterceptor<TSpanAsText>));
}

// Writes any record as null.
class TNullRecord : public xp::TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  std::unique_ptr<xp::TJSONValue> RecordToJson(const void*, const persistence::TTypeInfo&,
                                               const persistence::TFieldInfo*) override {
    return std::make_unique<xp::TJSONNull>();
  }
  bool JsonToRecord(const xp::TJSONValue*, const persistence::TTypeInfo&, const persistence::TFieldInfo*,
                    void*) override {
    // Reports that no value was read and leaves the target untouched. What the member then holds
    // is decided by the caller, which gives it the zero record.
    return false;
  }
};

class TRuler {
 public:
  virtual ~TRuler() = default;
  TSpan FSpan;
  TSpan FNullSpan;
  DV_CLASS(TRuler, void, "InterceptorTest")
  static void DvDescribe(persistence::TClassBuilder<TRuler>& c) {
    c.Field(DV_FIELD(FSpan));
    // Two interceptors apply to this member, its own and that of TSpan. The null in the saved text
    // shows that its own is taken.
    c.Field(DV_FIELD(FNullSpan), xp::PersistInterceptor(&xp::MakeRecordInterceptor<TNullRecord>));
  }
};

}  // namespace xpersistence_interceptor_test

TEST(TRecordInterceptor, IsTakenFromTheMemberFirstAndThenFromTheRecordType) {
  TRuler ruler;
  ruler.FSpan = {1.5, 2};
  ruler.FNullSpan = {3, 4};
  const std::string text = xp::TPersistUtils::Object_ToJson(persistence::InstanceOf(ruler), kSave, kCompact);
  EXPECT_EQ(text, R"({"FSpan":"1.5|2","FNullSpan":null})");
  TRuler loaded;
  // Values other than zero, so that a member reset by the load can be told from one that was
  // skipped.
  loaded.FNullSpan = {7, 8};
  ASSERT_TRUE(xp::TPersistUtils::Object_LoadFromJson(text, persistence::InstanceOf(loaded), kLoad));
  EXPECT_EQ(loaded.FSpan.A, 1.5);
  EXPECT_EQ(loaded.FSpan.B, 2.0);
  EXPECT_EQ(loaded.FNullSpan.A, 0.0);  // the member's interceptor gives the empty value: the zero record
}
