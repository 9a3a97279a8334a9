// The object walk of the calculation documents: which members are written under which names, the
// instance options of members, properties, sets beyond 32 values, pictures and the stream readers.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "persistence/enum_set.h"
#include "persistence/generic_lists.h"
#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"

namespace xpers_walk_test {

namespace xPers = persistence::xPers;
using namespace persistence::xPers;

// 34 values: ordinals 32 and 33 lie beyond one 32-bit word, as in the catalogue's strength classes.
DV_ENUM(TGrade, "WalkTypes", g0, g1, g2, g3, g4, g5, g6, g7, g8, g9, g10, g11, g12, g13, g14, g15, g16, g17,
        g18, g19, g20, g21, g22, g23, g24, g25, g26, g27, g28, g29, g30, g31, g32, g33)

using TGrades = persistence::TEnumSet<TGrade>;

class TAncestor {
 public:
  virtual ~TAncestor() = default;
  double FC = 0;
  std::int32_t FShared = 0;
  DV_CLASS(TAncestor, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TAncestor>& c) {
    c.Field(DV_FIELD(FC));
    c.Field(DV_FIELD(FShared));
  }
};

class TNamed : public TAncestor {
 public:
  double FA = 0;
  double FB = 0;
  std::int32_t FShared = 0;  // hides the ancestor's field of the same name
  std::int32_t x = 0;        // declared after FA, which is written as "x"
  DV_CLASS(TNamed, TAncestor, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TNamed>& c) {
    c.Field(DV_FIELD(FA), xPers::Persist("x"));
    c.Field(DV_FIELD(FB));
    c.Field(DV_FIELD(FShared));
    c.Field(DV_FIELD(x));
  }
};

class TInner {
 public:
  virtual ~TInner() = default;
  std::int32_t FValue = 4;
  DV_CLASS(TInner, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TInner>& c) { c.Field(DV_FIELD(FValue)); }
};

class TOuter {
 public:
  virtual ~TOuter() = default;
  std::unique_ptr<TInner> FHidden = std::make_unique<TInner>();
  std::unique_ptr<TInner> FNull;
  std::unique_ptr<TInner> FTyped = std::make_unique<TInner>();
  TGrades FGrades;
  DV_CLASS(TOuter, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TOuter>& c) {
    c.Field(DV_FIELD(FHidden), xPers::PersistInstance(TPersistInstanceData::pidNone));
    c.Field(DV_FIELD(FNull));
    c.Field(DV_FIELD(FTyped), xPers::PersistInstance(TPersistInstanceTypeName::pitAlwaysSaveType));
    c.Field(DV_FIELD(FGrades));
  }
};

// Written through properties (pidProperties).
class TWithProperties {
 public:
  virtual ~TWithProperties() = default;
  TGrades Grades() const { return fGrades; }
  void SetGrades(const TGrades& aGrades) { fGrades = aGrades; }
  double Width() const { return fWidth; }
  void SetWidth(const double& aWidth) { fWidth = aWidth; }
  double Area() const { return fWidth * 2; }
  TGrades fGrades;
  double fWidth = 0;
  DV_CLASS(TWithProperties, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TWithProperties>& c) {
    c.Property("Grades", &TWithProperties::Grades, &TWithProperties::SetGrades);
    c.Property("Width", &TWithProperties::Width, &TWithProperties::SetWidth);
    c.Property("Area", &TWithProperties::Area, nullptr);
  }
};

// A picture class: its stream format is its bytes.
class TFakeGraphic {
 public:
  virtual ~TFakeGraphic() = default;
  std::vector<std::uint8_t> SaveToBytes() const { return fBytes; }
  void LoadFromBytes(const std::vector<std::uint8_t>& aBytes) { fBytes = aBytes; }
  std::vector<std::uint8_t> fBytes;
  DV_CLASS(TFakeGraphic, void, "WalkTypes")
};

class TFakeBitmap : public TFakeGraphic {
 public:
  DV_CLASS(TFakeBitmap, TFakeGraphic, "WalkTypes")
};

class TWithPicture {
 public:
  virtual ~TWithPicture() = default;
  TFakeBitmap FPicture;
  std::int32_t FAfter = 0;
  DV_CLASS(TWithPicture, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TWithPicture>& c) {
    c.Field(DV_FIELD(FPicture));
    c.Field(DV_FIELD(FAfter));
  }
};

class TItems : public persistence::TObjectList<TInner> {
 public:
  DV_CLASS(TItems, persistence::TObjectList<TInner>, "WalkTypes")
};

class TWithItems {
 public:
  virtual ~TWithItems() = default;
  TItems FItems;
  DV_CLASS(TWithItems, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TWithItems>& c) { c.Field(DV_FIELD(FItems)); }
};

// Every way the attributes of a field decide whether and under which name it is written and read.
class TMarkedBase {
 public:
  virtual ~TMarkedBase() = default;
  double FBase = 0;
  double FBaseMarked = 0;
  DV_CLASS(TMarkedBase, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TMarkedBase>& c) {
    c.Field(DV_FIELD(FBase));
    c.Field(DV_FIELD(FBaseMarked), xPers::Persist("BaseName"));
  }
};

class TMarked : public TMarkedBase {
 public:
  double FPlain = 0;
  double FSkipped = 0;
  double FMarked = 0;
  double FRenamed = 0;
  double FBoth = 0;
  std::unique_ptr<TInner> FNested = std::make_unique<TInner>();
  std::unique_ptr<TInner> FNestedPlain = std::make_unique<TInner>();
  DV_CLASS(TMarked, TMarkedBase, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TMarked>& c) {
    c.Field(DV_FIELD(FPlain));
    c.Field(DV_FIELD(FSkipped), xPers::DoNotPersist());
    c.Field(DV_FIELD(FMarked), xPers::Persist());
    c.Field(DV_FIELD(FRenamed), xPers::Persist("Renamed"));
    c.Field(DV_FIELD(FBoth), xPers::DoNotPersist(), xPers::Persist("Both"));
    c.Field(DV_FIELD(FNested), xPers::Persist());
    c.Field(DV_FIELD(FNestedPlain));
  }
};

std::string Save(const auto& object, std::uint32_t options = cCalculationDocumentOptions) {
  return _TPersist_Json_Abstract::Object_SaveToJsonString(object, options);
}

TEST(TPersistWalk, WritesOwnFieldsFirstAndLetALaterMemberOfTheSameNameWin) {
  TNamed named;
  named.FA = 1;
  named.FB = 2;
  named.FShared = 3;
  named.x = 4;
  named.FC = 5;
  named.TAncestor::FShared = 6;
  // FA as "x" is replaced by the later field x, which moves to the end of the own fields; the
  // ancestor's FShared, written after the class's own, replaces it and comes last.
  EXPECT_EQ(Save(named), R"({"FB":2,"x":4,"FC":5,"FShared":6})");
}

TEST(TPersistWalk, LeavesOutMembersWithoutDataAndWritesNullMembersAsNull) {
  TOuter outer;
  EXPECT_EQ(Save(outer), R"({"FNull":null,"FTyped":{"@Type":"WalkTypes.TInner","FValue":4},"FGrades":"[]"})");
}

TEST(TPersistWalk, KeepsSetMembersBeyondTheThirtySecondValue) {
  TOuter outer;
  outer.FGrades.Include(TGrade::g1);
  outer.FGrades.Include(TGrade::g32);
  outer.FGrades.Include(TGrade::g33);
  const std::string text = Save(outer);
  EXPECT_NE(text.find(R"("FGrades":"[g1,g32,g33]")"), std::string::npos) << text;
  TOuter loaded;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, loaded));
  EXPECT_EQ(loaded.FGrades, outer.FGrades);
}

TEST(TPersistWalk, WritesAndLoadsPropertiesWithTheEmptySetAsEmptyText) {
  TWithProperties source;
  source.fWidth = 2.5;
  EXPECT_EQ(Save(source, 0x02000103), R"({"Grades":"","Width":2.5,"Area":5})");
  source.fGrades.Include(TGrade::g33);
  const std::string text = Save(source, 0x02000103);
  EXPECT_EQ(text, R"({"Grades":"[g33]","Width":2.5,"Area":5})");
  TWithProperties loaded;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"Grades":"[g33]","Width":7,"Area":99})", loaded,
                                                       0x02000103));
  EXPECT_TRUE(loaded.fGrades.Contains(TGrade::g33));
  EXPECT_EQ(loaded.fWidth, 7);  // the read-only Area is not loaded
}

TEST(TPersistWalk, WritesAndLoadsPicturesThroughTheImageInterceptor) {
  TPersist::Register_Global_InstanceInterceptor(&persistence::ClassInfoOf<TFakeGraphic>(),
                                                InterceptorClass<TImageInterceptor<TFakeGraphic>>());
  TWithPicture source;
  source.FPicture.fBytes = {'M', 'a', 'n'};
  source.FAfter = 1;
  const std::string text = Save(source);
  TWithPicture loaded;
  loaded.FPicture.fBytes = {1};
  const bool ok = TPersist_Json::Object_LoadFromJsonString(text, loaded);
  TWithPicture untouched;
  untouched.FPicture.fBytes = {9};
  const bool okWithout = TPersist_Json::Object_LoadFromJsonString(R"({"FPicture":{"Other":1}})", untouched);
  TPersist::Unregister_Global_InstanceInterceptor(&persistence::ClassInfoOf<TFakeGraphic>());
  // A descendant of the registered class is served by the same interceptor.
  EXPECT_EQ(text, R"({"FPicture":{"ImageData":"data:;base64,TWFu"},"FAfter":1})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(loaded.FPicture.fBytes, source.FPicture.fBytes);
  ASSERT_TRUE(okWithout);
  EXPECT_EQ(untouched.FPicture.fBytes, std::vector<std::uint8_t>{9});  // no "ImageData": left as it is
}

// The interceptor a class is written through follows the registry: one registered for an ancestor
// after the class was written without one serves it from then on, and after its removal it is written
// as before.
TEST(TPersistWalk, FollowsAnInterceptorRegisteredOrRemovedAfterTheClassWasWritten) {
  TWithPicture source;
  source.FPicture.fBytes = {'M', 'a', 'n'};
  const std::string before = Save(source);
  TPersist::Register_Global_InstanceInterceptor(&persistence::ClassInfoOf<TFakeGraphic>(),
                                                InterceptorClass<TImageInterceptor<TFakeGraphic>>());
  const std::string during = Save(source);
  TPersist::Unregister_Global_InstanceInterceptor(&persistence::ClassInfoOf<TFakeGraphic>());
  const std::string after = Save(source);
  EXPECT_EQ(before.find("ImageData"), std::string::npos) << before;
  EXPECT_EQ(during, R"({"FPicture":{"ImageData":"data:;base64,TWFu"},"FAfter":0})");
  EXPECT_EQ(after, before);
}

TEST(TPersistWalk, WritesNullListItemsAsNullAndSkipsThemOnLoading) {
  TWithItems source;
  source.FItems.Emplace()->FValue = 1;
  source.FItems.Add(nullptr);
  const std::string text = Save(source);
  EXPECT_EQ(text, R"({"FItems":{"@Items":[{"FValue":1,"@Type":"WalkTypes.TInner"},null]}})");
  TWithItems loaded;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, loaded));
  ASSERT_EQ(loaded.FItems.Count(), 1u);
  EXPECT_EQ(loaded.FItems[0]->FValue, 1);
}

TEST(TPersistWalk, MapsRenamedTypeNamesBeforeLookingThemUp) {
  TPersist::Register_Global_TypeMapping("OldUnit.TInnerOld", "WalkTypes.TInner");
  TWithItems loaded;
  TPersist::TOptions saved = TPersist::DefaultOptions();
  TPersist::DefaultOptions().Diag_TypeNotFound = true;
  const bool ok = TPersist_Json::Object_LoadFromJsonString(
      R"({"FItems":{"@Items":[{"FValue":3,"@Type":"OldUnit.TInnerOld"}]}})", loaded);
  TPersist::DefaultOptions() = saved;
  TPersist::Unregister_Global_TypeMapping("OldUnit.TInnerOld");
  ASSERT_TRUE(ok);
  ASSERT_EQ(loaded.FItems.Count(), 1u);
  EXPECT_EQ(loaded.FItems[0]->FValue, 3);
}

struct TInclusionCase {
  const char* Name;
  TPersistInstanceData Data;
  bool IncludeByDefault;
  TPersistInstanceNested Nested;
  TPersistNameConversion Conversion;
  std::vector<std::string> Expected;  // the members written, in order
};

// Read off the attributes of TMarked and TMarkedBase: DoNotPersist wins over Persist; without inclusion by
// default only Persist members count; a Persist member holding an object is written even where nested
// objects are not; a Persist name is kept as given under name conversion, while Persist without a name
// converts the declared name; the declared-fields choice stops before the parent.
const TInclusionCase cInclusionCases[] = {
    {"everything",
     TPersistInstanceData::pidFields,
     true,
     TPersistInstanceNested::pinIncludedNestedInstances,
     TPersistNameConversion::pncNone,
     {"FPlain", "FMarked", "Renamed", "FNested", "FNestedPlain", "FBase", "BaseName"}},
    {"only marked",
     TPersistInstanceData::pidFields,
     false,
     TPersistInstanceNested::pinIncludedNestedInstances,
     TPersistNameConversion::pncNone,
     {"FMarked", "Renamed", "FNested", "BaseName"}},
    {"no nested",
     TPersistInstanceData::pidFields,
     true,
     TPersistInstanceNested::pinExcludeNestedInstances,
     TPersistNameConversion::pncNone,
     {"FPlain", "FMarked", "Renamed", "FNested", "FBase", "BaseName"}},
    {"camel case",
     TPersistInstanceData::pidFields,
     true,
     TPersistInstanceNested::pinIncludedNestedInstances,
     TPersistNameConversion::pncPascalCase_CamelCase,
     {"fPlain", "fMarked", "Renamed", "fNested", "fNestedPlain", "fBase", "BaseName"}},
    {"own fields",
     TPersistInstanceData::pidDeclaredFields,
     true,
     TPersistInstanceNested::pinIncludedNestedInstances,
     TPersistNameConversion::pncNone,
     {"FPlain", "FMarked", "Renamed", "FNested", "FNestedPlain"}},
};

TPersistInstanceOptions InclusionOptions(const TInclusionCase& aCase) {
  return TPersistInstanceOptions::Create(aCase.Data, aCase.Nested, TPersistInstanceCreate::picNeverCreate,
                                         TPersistInstanceTypeName::pitNeverSaveType);
}

TEST(TPersistWalk, WritesTheMembersTheAttributesAndOptionsAdmitUnderTheirNames) {
  for (const TInclusionCase& c : cInclusionCases) {
    for (int pass = 0; pass < 2; ++pass) {  // the second pass meets the classes again
      TMarked source;
      TPersist persist;
      persist.Options().NameConversion = c.Conversion;
      TPersistValue_Object* root = persist.CreateRootObject();
      root->Persist_InstanceValues(persistence::InstanceOf(source), InclusionOptions(c), c.IncludeByDefault);
      std::vector<std::string> written;
      for (const auto& member : *root) written.emplace_back(member.Key);
      EXPECT_EQ(written, c.Expected) << c.Name << ", pass " << pass;
    }
  }
}

TEST(TPersistWalk, LoadsTheMembersTheAttributesAndOptionsAdmitUnderTheirNames) {
  // Every name any case writes, each with 7.
  const std::string text =
      R"({"FPlain":7,"FSkipped":7,"FMarked":7,"Renamed":7,"FRenamed":7,"FBoth":7,"Both":7,"FBase":7,)"
      R"("BaseName":7,"FBaseMarked":7,"fPlain":7,"fMarked":7,"fBase":7,"fSkipped":7,"fBoth":7,)"
      R"("FNested":{"FValue":7,"fValue":7},"FNestedPlain":{"FValue":7,"fValue":7},"fNested":{"FValue":7,"fValue":7},)"
      R"("fNestedPlain":{"FValue":7,"fValue":7}})";
  for (const TInclusionCase& c : cInclusionCases) {
    TPersist persist;
    persist.Options().NameConversion = c.Conversion;
    TPersistValue_Object* root = nullptr;
    ASSERT_TRUE(TPersist_Json::PersistObject_LoadFromJsonString(text, &persist, root));
    TMarked loaded;
    root->Load_InstanceValues(persistence::InstanceOf(loaded), InclusionOptions(c), c.IncludeByDefault);
    const std::pair<std::string_view, bool> members[] = {{"FPlain", loaded.FPlain == 7},
                                                         {"FMarked", loaded.FMarked == 7},
                                                         {"Renamed", loaded.FRenamed == 7},
                                                         {"FNested", loaded.FNested->FValue == 7},
                                                         {"FNestedPlain", loaded.FNestedPlain->FValue == 7},
                                                         {"FBase", loaded.FBase == 7},
                                                         {"BaseName", loaded.FBaseMarked == 7}};
    std::vector<std::string> taken;
    for (const auto& [name, changed] : members)
      if (changed) taken.emplace_back(name);
    std::vector<std::string> expected;
    for (const std::string& name : c.Expected)
      expected.push_back(name == "Renamed" || name == "BaseName" ? name : "F" + name.substr(1));
    EXPECT_EQ(taken, expected) << c.Name;
    EXPECT_EQ(loaded.FSkipped, 0) << c.Name;
    EXPECT_EQ(loaded.FBoth, 0) << c.Name;
  }
}

// ---- stream readers ----

TEST(TPersistStreams, ReturnFalseForEmptyOrNonUtf8StreamsFromBothReaders) {
  for (const std::string& bytes :
       {std::string(), std::string("\xFF\xFE{}", 4), std::string("\xDC\x7F\x41\x02\x00", 5)}) {
    TInner loaded;
    std::istringstream a(bytes), b(bytes);
    EXPECT_FALSE(TPersist_Json::Object_LoadFromStream(
        &a, persistence::InstanceOf(loaded), TPersistInstanceOptions::FromWord(cCalculationDocumentOptions)));
    EXPECT_FALSE(TPersist_Json_Jdo::Object_LoadFromStream(
        &b, persistence::InstanceOf(loaded), TPersistInstanceOptions::FromWord(cCalculationDocumentOptions)));
  }
}

TEST(TPersistStreams, ReadTheSameDocumentFromAFileInBothContainerForms) {
  const auto folder = std::filesystem::temp_directory_path() / "calcdoc_walk_test";
  std::filesystem::remove_all(folder);
  TInner source;
  source.FValue = 42;
  for (std::uint16_t saveOptions : {std::uint16_t{0x0000}, std::uint16_t{0x0001}}) {
    const auto file = folder / "sub" / "doc.json";
    _TPersist_Json_Abstract::Object_SaveToFile(persistence::InstanceOf(source), file,
                                               TPersistInstanceOptions::FromWord(cCalculationDocumentOptions),
                                               TPersistSaveOptions::FromWord(saveOptions));
    EXPECT_EQ(_TPersist_Json_Abstract::IsCompressed(file), saveOptions == 0);
    TInner loaded;
    EXPECT_TRUE(TPersist_Json_Jdo::Object_LoadFromFile(
        file, persistence::InstanceOf(loaded),
        TPersistInstanceOptions::FromWord(cCalculationDocumentOptions)));
    EXPECT_EQ(loaded.FValue, 42);
  }
  TInner missing;
  EXPECT_FALSE(
      TPersist_Json::Object_LoadFromFile(folder / "none.json", persistence::InstanceOf(missing),
                                         TPersistInstanceOptions::FromWord(cCalculationDocumentOptions)));
  std::filesystem::remove_all(folder);
}

// A class as the start of the path prints as its name does.
TEST(TPersistPath, BeginsWithAClassAsWithItsName) {
  TPersist byName, byClass;
  byName.Path_Init("WalkTypes.TMarked");
  byClass.Path_Init(persistence::ClassInfoOf<TMarked>());
  EXPECT_EQ(byClass.Path_Print(), "\r\nCurrent path: WalkTypes.TMarked");
  const std::string member = "FPlain", next = "FMarked";
  for (TPersist* persist : {&byName, &byClass}) {
    persist->Path_Push(member);
    persist->Path_Rename(next);
    persist->Path_Push(std::size_t{2});
  }
  EXPECT_EQ(byClass.Path_Print(), "\r\nCurrent path: WalkTypes.TMarked: FMarked[2]");
  EXPECT_EQ(byClass.Path_Print(), byName.Path_Print());
}

// The path of a message names the member being read, on any level of the class and inside a nested
// object, and no member once the members are read.
TEST(TPersistPath, NamesTheMemberBeingReadAndNoneAfterTheLast) {
  const struct {
    const char* Text;
    bool UnusedData;
    const char* Message;
  } cases[] = {
      {R"({"FPlain":1,"FMarked":null})", false,
       "WalkTypes.TMarked.FMarked: TPersist.ToFloatDirect: null could not be converted to Double\r\n"
       "Current path: WalkTypes.TMarked: FMarked"},
      {R"({"FPlain":1,"FBase":null})", false,
       "WalkTypes.TMarked.FBase: TPersist.ToFloatDirect: null could not be converted to Double\r\n"
       "Current path: WalkTypes.TMarked: FBase"},
      {R"({"FPlain":1,"FNested":{"FValue":null}})", false,
       "WalkTypes.TInner.FValue: TPersist.ToIntegerDirect: null could not be converted to Integer\r\n"
       "Current path: WalkTypes.TMarked: FNested.FValue"},
      {R"({"FPlain":1,"Extra":2})", true,
       "xPersistence: Unused data\r\nKeys: Extra\r\nClass: WalkTypes.TMarked\r\n"
       "Current path: WalkTypes.TMarked"},
  };
  const TPersist::TOptions saved = TPersist::DefaultOptions();
  for (const auto& c : cases) {
    TPersist::DefaultOptions().Diag_NumberConvertError = !c.UnusedData;
    TPersist::DefaultOptions().Validation_NoUnusedData = c.UnusedData;
    TMarked loaded;
    std::string message;
    try {
      TPersist_Json::Object_LoadFromJsonString(c.Text, loaded);
    } catch (const std::exception& error) {
      message = error.what();
    }
    EXPECT_EQ(message, c.Message) << c.Text;
  }
  TPersist::DefaultOptions() = saved;
}

}  // namespace xpers_walk_test

namespace xpers_walk_test {

TEST(TPersistStreams, SaveAndLoadValueTreesAndTextsThroughFiles) {
  const auto folder = std::filesystem::temp_directory_path() / "calcdoc_tree_files";
  std::filesystem::remove_all(folder);
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Number("a", 1.5);
  std::istringstream bytes(std::string("Man"));
  bytes.get();  // the whole stream is taken, whatever its position
  root->Add_Binary("b", bytes);
  _TPersist_Json_Abstract::PersistObject_SaveToFile(root, folder / "tree.json",
                                                    TPersistSaveOptions::FromWord(0x0001));
  EXPECT_EQ(_TPersist_Json_Abstract::LoadStringFromFile(folder / "tree.json"),
            R"({"a":1.5,"b":"data:;base64,TWFu"})");
  TPersistValue_Object* loaded = nullptr;
  ASSERT_TRUE(TPersist_Json::PersistObject_LoadFromFile(folder / "tree.json", &persist, loaded));
  EXPECT_EQ(loaded->Get_Binary("b")->Value(), (std::vector<std::uint8_t>{'M', 'a', 'n'}));
  EXPECT_FALSE(TPersist_Json::PersistObject_LoadFromFile(folder / "missing.json", &persist, loaded));
  EXPECT_EQ(loaded, nullptr);
  _TPersist_Json_Abstract::SaveStringToFile(folder / "deeper" / "text.txt", "x/y");
  EXPECT_EQ(_TPersist_Json_Abstract::LoadStringFromFile(folder / "deeper" / "text.txt"), "x/y");
  EXPECT_EQ(_TPersist_Json_Abstract::LoadStringFromFile(folder / "none.txt"), "");
  std::filesystem::remove_all(folder);
}

TEST(TPersistValue_Object, ConvertsAllMembersLeavingOutThoseThatDoNotConvert) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Number("n10", 10.7);
  root->Add_String("text", "x");
  root->Add_Number("n9", -9.2);
  root->Add_Null("gone");  // null converts to 0 for integers
  EXPECT_EQ(root->GetAllValues<std::int32_t>(), (std::vector<std::int32_t>{10, -9, 0}));
  const auto pairs = root->GetAllValuePairs<std::int32_t>(true);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].first, "gone");
  EXPECT_EQ(pairs[1].first, "n9");
  EXPECT_EQ(pairs[2].first, "n10");
  EXPECT_EQ(root->GetAllPairs<TPersistValue_Number>().size(), 2u);
}

class TSpareHolder {
 public:
  virtual ~TSpareHolder() = default;
  std::unique_ptr<TInner> FSpare;
  DV_CLASS(TSpareHolder, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TSpareHolder>& c) { c.Field(DV_FIELD(FSpare)); }
};

TEST(TPersistWalk, CreatesANullMemberOnlyOfItsDeclaredClassWhateverTheTypeSays) {
  for (const char* type : {"WalkTypes.TNamed", "WalkTypes.TMissing", "WalkTypes.TInner"}) {
    TSpareHolder holder;
    const std::string text = std::string(R"({"FSpare":{"FValue":8,"@Type":")") + type + R"("}})";
    ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, holder, 0x02010101)) << type;
    ASSERT_NE(holder.FSpare, nullptr) << type;
    EXPECT_EQ(typeid(*holder.FSpare), typeid(TInner)) << type;
    EXPECT_EQ(holder.FSpare->FValue, 8) << type;
  }
}

}  // namespace xpers_walk_test

namespace xpers_walk_test {

// Items of classes that cannot be made without an argument, and one that offers a factory.
class TShape {
 public:
  virtual ~TShape() = default;
  double FSize = 0;
  DV_CLASS(TShape, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TShape>& c) { c.Field(DV_FIELD(FSize)); }
};

class TFixedShape : public TShape {
 public:
  explicit TFixedShape(int aCorners) : FCorners(aCorners) {}
  std::int32_t FCorners;
  DV_CLASS(TFixedShape, TShape, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TFixedShape>& c) { c.Field(DV_FIELD(FCorners)); }
};

class TMadeShape : public TShape {
 public:
  explicit TMadeShape(int aCorners) : FCorners(aCorners) {}
  std::int32_t FCorners;
  DV_CLASS(TMadeShape, TShape, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TMadeShape>& c) {
    c.Field(DV_FIELD(FCorners));
    c.Factory([]() -> TMadeShape* { return new TMadeShape(3); });
  }
};

class TShapes : public persistence::TObjectList<TShape> {
 public:
  DV_CLASS(TShapes, persistence::TObjectList<TShape>, "WalkTypes")
};

class TDrawing {
 public:
  virtual ~TDrawing() = default;
  TShapes FShapes;
  DV_CLASS(TDrawing, void, "WalkTypes")
  static void DvDescribe(persistence::TClassBuilder<TDrawing>& c) { c.Field(DV_FIELD(FShapes)); }
};

TEST(TPersistWalk, SkipsItemsThatCannotBeCreatedAndUsesFactoriesWhereGiven) {
  const char* text =
      R"({"FShapes":{"@Items":[{"FSize":1,"FCorners":5,"@Type":"WalkTypes.TFixedShape"},)"
      R"({"FSize":2,"@Type":"WalkTypes.TMadeShape"},{"FSize":3,"@Type":"WalkTypes.TShape"}]}})";
  TDrawing drawing;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, drawing));
  ASSERT_EQ(drawing.FShapes.Count(), 2u);  // the fixed shape has no parameterless constructor
  auto* made = dynamic_cast<TMadeShape*>(drawing.FShapes[0]);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->FCorners, 3);  // from the factory; the document names none
  EXPECT_EQ(made->FSize, 2);
  EXPECT_EQ(drawing.FShapes[1]->FSize, 3);

  TPersist::TOptions saved = TPersist::DefaultOptions();
  TPersist::DefaultOptions().Diag_NoDefaultConstructor = true;
  TDrawing strict;
  std::string message;
  try {
    TPersist_Json::Object_LoadFromJsonString(text, strict);
  } catch (const ENoDefaultConstructor& error) {
    message = error.what();
  }
  TPersist::DefaultOptions() = saved;
  EXPECT_EQ(message,
            "xPersistence: No default constructor found for WalkTypes.TFixedShape\r\n"
            "Current path: WalkTypes.TDrawing: FShapes");
}

// The path keeps its slots between pushes: a path deeper than the first slots, popped and pushed again,
// must print exactly what was pushed last, owned names included.
TEST(TPersistPath, PrintsDeepPathsAndReusesTheirSlotsAfterPopping) {
  TPersist persist;
  persist.Path_Init("Unit.TRoot");
  const std::string items = "FItems";
  persist.Path_Push(items);
  for (std::size_t i = 0; i < 20; ++i) persist.Path_Push(i);
  persist.Path_Push(std::string("FOwned"));
  EXPECT_EQ(persist.Path_Print(),
            "\r\nCurrent path: Unit.TRoot: FItems[0][1][2][3][4][5][6][7][8][9][10][11][12][13][14][15][16]"
            "[17][18][19].FOwned");
  for (int i = 0; i < 22; ++i) persist.Path_Pop();
  persist.Path_Push(std::string("FOther"));
  persist.Path_Push(std::size_t{4});
  EXPECT_EQ(persist.Path_Print(), "\r\nCurrent path: Unit.TRoot: FOther[4]");
  for (int i = 0; i < 5; ++i) persist.Path_Pop();  // popping past the root leaves an empty path
  EXPECT_EQ(persist.Path_Print(), "");
  persist.Path_Init("Unit.TNext");
  EXPECT_EQ(persist.Path_Print(), "\r\nCurrent path: Unit.TNext");
}

}  // namespace xpers_walk_test
