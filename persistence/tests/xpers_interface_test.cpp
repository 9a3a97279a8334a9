// Interface members of the calculation documents: the run-time type of a reference, the interface
// interceptors and their look-up, the missing-interceptor diagnostic, and the constructor-chain check.
#include <gtest/gtest.h>

#include <memory>

#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"

namespace xpers_interface_test {

namespace xPers = persistence::xPers;
using namespace persistence::xPers;

// Root of the interface chain, hence void as its parent. The holders declare their members with
// this type, so a result that names a further interface must come from the object and not from the
// declaration.
class IShape {
 public:
  virtual ~IShape() = default;
  virtual double Size() const = 0;
  virtual void SetSize(double aSize) = 0;
  DV_INTERFACE(IShape, void, "IntfTypes")
};

// Adds no methods; it exists as a second level of the chain, so that a look-up by ICircle has to
// climb to its parent to find what was registered for IShape.
class ICircle : public IShape {
 public:
  DV_INTERFACE(ICircle, IShape, "IntfTypes")
};

class ILabel {
 public:
  virtual ~ILabel() = default;
  DV_INTERFACE(ILabel, void, "IntfTypes")
};

// Implements two unrelated interfaces: their subobjects lie at different addresses.
class TCircle : public ICircle, public ILabel {
 public:
  double FSize = 0;
  double Size() const override { return FSize; }
  void SetSize(double aSize) override { FSize = aSize; }
  DV_CLASS(TCircle, void, "IntfTypes")
  static void DvDescribe(persistence::TClassBuilder<TCircle>& c) {
    c.Field(DV_FIELD(FSize));
    // IShape is not listed by itself. A TCircle held as IShape is therefore reported as ICircle,
    // and that name is what the diagnostic and the registry tests expect.
    c.Implements<ICircle>();
    c.Implements<ILabel>();
  }
};

// Not described: its interfaces have no run-time type.
class TSecretShape : public IShape {
 public:
  double Size() const override { return 0; }
  void SetSize(double) override {}
};

class THolder {
 public:
  virtual ~THolder() = default;
  std::shared_ptr<IShape> FShape;
  std::shared_ptr<IShape> FPlain;  // not marked Persist: never written or read
  // Stands behind both interface members, so that its value shows whether writing and reading
  // carry on after an interface was handled, skipped or left out.
  std::int32_t FAfter = 0;
  DV_CLASS(THolder, void, "IntfTypes")
  static void DvDescribe(persistence::TClassBuilder<THolder>& c) {
    // The mark is what lets an interface member take part. FAfter is written without one, so the
    // need concerns the references and not plain values.
    c.Field(DV_FIELD(FShape), xPers::Persist());
    c.Field(DV_FIELD(FPlain));
    c.Field(DV_FIELD(FAfter));
  }
};

// Writes a shape as {"Size": n} and loads it into the referenced object.
class TShapeInterceptor : public TInterfaceInterceptor {
 public:
  using TInterfaceInterceptor::TInterfaceInterceptor;
  // The static_cast does no run-time check, so this interceptor fits only references whose pointer
  // addresses an IShape. Registered for ILabel, it would call Size() through the wrong subobject.
  void Persist_InterfaceValues(TPersistValue_Object* aParent, const std::string& aName,
                               const persistence::TInterface& aInterface, const persistence::TAttributes*,
                               TPersistInstanceOptions) override {
    aParent->Add_Object(aName)->Add_Number("Size", static_cast<IShape*>(aInterface.Pointer)->Size());
  }
  void Load_InterfaceValues(TPersistValue_Object* aParent, const std::string& aName,
                            const persistence::TInterface& aInterface, const persistence::TAttributes*,
                            TPersistInstanceOptions) override {
    // A missing object or a missing number ends in a null size, and the referenced object then
    // keeps its value. Nothing is created here; the loader can only change an object that is
    // already there.
    const TPersistValue_Object* node = aParent->Get_Object(aName);
    const TPersistValue_Number* size = node ? node->Get_Number("Size") : nullptr;
    if (size) static_cast<IShape*>(aInterface.Pointer)->SetSize(size->Value());
  }
};

std::string Save(const auto& object, std::uint32_t options = cCalculationDocumentOptions) {
  return _TPersist_Json_Abstract::Object_SaveToJsonString(object, options);
}

// Restores the process-wide options and registrations a test changes.
class TInterfaceMembers : public ::testing::Test {
 protected:
  // Runs after each test of the fixture, also when an ASSERT ended it early or when it registered
  // nothing for IShape. A registration left behind would give the test without an interceptor one
  // to find.
  void TearDown() override {
    TPersist::DefaultOptions() = fSaved;
    TPersist::Unregister_Global_InterfaceInterceptor(&persistence::InterfaceInfoOf<IShape>());
  }
  // Copied while the fixture object is built, which googletest does anew for each test before its
  // body runs, so it holds the options as they were before the test changed them.
  TPersist::TOptions fSaved = TPersist::DefaultOptions();
};

TEST(GetInterfaceType, FindsTheInterfaceAReferenceIsOfAmongThoseTheClassImplements) {
  auto circle = std::make_shared<TCircle>();
  // The type of a shared_ptr to an interface is described by the interface's own info. The checks
  // below compare addresses, so they rely on there being one info object per interface.
  const auto& circleInfo =
      static_cast<const persistence::TInterfaceInfo&>(persistence::TypeInfoOf<std::shared_ptr<ICircle>>());
  // Both references share one TCircle but point at different subobjects, so the look-up has to
  // match the address of each reference to the right interface.
  std::shared_ptr<ILabel> label = circle;
  std::shared_ptr<IShape> shape = circle;
  const auto& labelInfo = persistence::InterfaceInfoOf<ILabel>();
  EXPECT_EQ(labelInfo.Kind(), persistence::TTypeKind::tkInterface);
  EXPECT_EQ(labelInfo.QualifiedName(), "IntfTypes.ILabel");
  EXPECT_EQ(circleInfo.Parent(), &persistence::InterfaceInfoOf<IShape>());
  // Get takes the address of the shared_ptr itself, not the address of the object it refers to.
  EXPECT_EQ(TPersist::TUtils::GetInterfaceType(labelInfo.Get(&label)), &labelInfo);
  // IShape's subobject is ICircle's, which the class names first.
  EXPECT_EQ(TPersist::TUtils::GetInterfaceType(persistence::InterfaceInfoOf<IShape>().Get(&shape)),
            &circleInfo);
  std::shared_ptr<IShape> secret = std::make_shared<TSecretShape>();
  EXPECT_EQ(TPersist::TUtils::GetInterfaceType(persistence::InterfaceInfoOf<IShape>().Get(&secret)), nullptr);
  std::shared_ptr<IShape> none;
  // An empty reference gives an interface value that tests false, so callers can check it before
  // they use its pointer.
  EXPECT_FALSE(persistence::InterfaceInfoOf<IShape>().Get(&none));
}

TEST_F(TInterfaceMembers, AreWrittenAndLoadedByTheInterceptorOfAnInterfaceTheyExtend) {
  // Registered for IShape, found for the reference's run-time type ICircle through its parent.
  TPersist::Register_Global_InterfaceInterceptor(&persistence::InterfaceInfoOf<IShape>(),
                                                 InterceptorClass<TShapeInterceptor>());
  THolder source;
  auto circle = std::make_shared<TCircle>();
  circle->FSize = 2.5;
  source.FShape = circle;
  // FPlain refers to a real object, so its absence from the text below comes from the missing mark
  // and not from a null reference.
  source.FPlain = circle;
  source.FAfter = 7;
  EXPECT_EQ(Save(source), R"({"FShape":{"Size":2.5},"FAfter":7})");
  // Members of interface type are skipped where nested instances are excluded.
  EXPECT_EQ(Save(source, 0x02000001), R"({"FAfter":7})");

  THolder loaded;
  auto target = std::make_shared<TCircle>();
  loaded.FShape = target;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"FShape":{"Size":4},"FAfter":3})", loaded));
  EXPECT_EQ(loaded.FShape, target);  // the reference is never replaced
  EXPECT_EQ(target->FSize, 4);
  EXPECT_EQ(loaded.FAfter, 3);

  THolder empty;
  // With an interceptor registered, a null reference is still written, as null. Without one the
  // name is left out altogether, as the next test shows.
  EXPECT_EQ(Save(empty), R"({"FShape":null,"FAfter":0})");
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"FShape":{"Size":4}})", empty));
  EXPECT_EQ(empty.FShape, nullptr);  // nothing is created for a null interface
}

TEST_F(TInterfaceMembers, WithoutAnInterceptorAreLeftOutOrReportedUnderTheirOption) {
  THolder source;
  source.FShape = std::make_shared<TCircle>();
  EXPECT_EQ(Save(source), R"({"FAfter":0})");
  THolder loaded;
  loaded.FShape = std::make_shared<TCircle>();
  // Loading succeeds although the text has a value for FShape that no interceptor can take; by
  // default the member is passed over without an error.
  EXPECT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"FShape":{"Size":4}})", loaded));

  // Set on the process-wide defaults because the static save and load calls offer no engine to set
  // it on. TearDown puts the old options back.
  TPersist::DefaultOptions().Diag_NoInterfaceInterceptor = true;
  try {
    Save(source);
    // Without this line a call that throws nothing would let the test pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const ENoInterfaceInterceptor& error) {
    // The message names the run-time type ICircle, although the field is declared as IShape.
    EXPECT_STREQ(error.what(),
                 "xPersistence: Missing Interface Interceptor\r\nInterface: IntfTypes.ICircle\r\n"
                 "Field or property: FShape\r\nCurrent path: IntfTypes.THolder: FShape");
  }
  // The class describes no interfaces, so the type look-up gives null and the message has to fall
  // back to "Unknown Type".
  loaded.FShape = std::make_shared<TSecretShape>();
  try {
    TPersist_Json::Object_LoadFromJsonString(R"({"FShape":{}})", loaded);
    ADD_FAILURE() << "no error";
  } catch (const ENoInterfaceInterceptor& error) {
    EXPECT_STREQ(error.what(),
                 "xPersistence: Missing Interface Interceptor\r\nInterface: Unknown Type\r\n"
                 "Field or property: FShape\r\nCurrent path: IntfTypes.THolder: FShape");
  }
}

TEST(TPersistInterfaceRegistry, LooksUpTheMemberAttributeThenTheEngineThenTheProcess) {
  TPersist persist;
  const auto& shape = persistence::InterfaceInfoOf<IShape>();
  const auto& circle = persistence::InterfaceInfoOf<ICircle>();
  const TInterfaceInterceptorClass intercept = InterceptorClass<TShapeInterceptor>();
  // Makes the same kind of interceptor as the one above but is a separate function, so comparing
  // the two values tells which registration answered.
  const TInterfaceInterceptorClass other = [](TPersist& p) -> std::unique_ptr<TInterfaceInterceptor> {
    return std::make_unique<TShapeInterceptor>(p);
  };
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&circle, nullptr), nullptr);
  // A null class adds no entry: the look-up for ICircle, which would also reach IShape, still
  // finds nothing.
  persist.Register_InterfaceInterceptor(&shape, nullptr);  // ignored
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&circle, nullptr), nullptr);
  TPersist::Register_Global_InterfaceInterceptor(&shape, other);
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&circle, nullptr), other);
  // Keyed by a reference's run-time type: ICircle for a TCircle held as IShape.
  std::shared_ptr<IShape> reference = std::make_shared<TCircle>();
  persist.Register_InterfaceInterceptor(shape.Get(&reference), intercept);
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&circle, nullptr), intercept);
  // The engine's entry went in under ICircle, so asking for IShape misses it and falls through to
  // the process-wide one. The walk goes from an interface to its parent, never down to one that
  // extends it.
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&shape, nullptr), other);
  const persistence::TAttributes byMember{std::make_shared<PersistInterceptorAttribute>(other)};
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&circle, &byMember), other);
  // Without an interface type the answer is null, even though the member's attribute names an
  // interceptor.
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(nullptr, &byMember), nullptr);
  // Removal uses the same run-time key as the registration. Both removals are needed here because
  // this test has no fixture to undo the process-wide entry.
  persist.Unregister_InterfaceInterceptor(shape.Get(&reference));
  TPersist::Unregister_Global_InterfaceInterceptor(&shape);
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&circle, nullptr), nullptr);
}

// ---- an interceptor named by the interface type ----

// Its type names its interceptor, so every reference of it is written without a registration.
class IGauge : public IShape {
 public:
  DV_INTERFACE(IGauge, IShape, "IntfTypes")
  DV_INTERFACE_ATTRIBUTES(IGauge);
};

// Extends IGauge without an attribute of its own.
class IDialGauge : public IGauge {
 public:
  DV_INTERFACE(IDialGauge, IGauge, "IntfTypes")
};

// Writes a shape as {"Gauge": n}.
class TGaugeInterceptor : public TInterfaceInterceptor {
 public:
  using TInterfaceInterceptor::TInterfaceInterceptor;
  // Differs from TShapeInterceptor in the name it writes, "Gauge" instead of "Size", so the text
  // itself shows which interceptor ran.
  void Persist_InterfaceValues(TPersistValue_Object* aParent, const std::string& aName,
                               const persistence::TInterface& aInterface, const persistence::TAttributes*,
                               TPersistInstanceOptions) override {
    aParent->Add_Object(aName)->Add_Number("Gauge", static_cast<IShape*>(aInterface.Pointer)->Size());
  }
  void Load_InterfaceValues(TPersistValue_Object* aParent, const std::string& aName,
                            const persistence::TInterface& aInterface, const persistence::TAttributes*,
                            TPersistInstanceOptions) override {
    const TPersistValue_Object* node = aParent->Get_Object(aName);
    const TPersistValue_Number* size = node ? node->Get_Number("Gauge") : nullptr;
    if (size) static_cast<IShape*>(aInterface.Pointer)->SetSize(size->Value());
  }
};

// Defined down here and not inside the interface, because it needs TGaugeInterceptor, which is
// declared after IGauge.
persistence::TAttributes IGauge::DvInterfaceAttributes() {
  return persistence::MakeAttributes(PersistInterceptorAttribute(InterceptorClass<TGaugeInterceptor>()));
}

class TGauge : public IDialGauge {
 public:
  double FSize = 0;
  double Size() const override { return FSize; }
  void SetSize(double aSize) override { FSize = aSize; }
  DV_CLASS(TGauge, void, "IntfTypes")
  static void DvDescribe(persistence::TClassBuilder<TGauge>& c) {
    c.Field(DV_FIELD(FSize));
    // Names IGauge although the class derives from IDialGauge. The reference's run-time type is
    // then the interface that carries the attribute; IDialGauge has none of its own and would be
    // answered by the registries alone.
    c.Implements<IGauge>();
  }
};

class TGaugeHolder {
 public:
  virtual ~TGaugeHolder() = default;
  // Declared as IShape, which names no interceptor, so the one used has to come from the run-time
  // type of the object.
  std::shared_ptr<IShape> FShape;
  DV_CLASS(TGaugeHolder, void, "IntfTypes")
  static void DvDescribe(persistence::TClassBuilder<TGaugeHolder>& c) {
    c.Field(DV_FIELD(FShape), xPers::Persist());
  }
};

TEST_F(TInterfaceMembers, TakeTheInterceptorTheirInterfaceTypeNamesWithoutARegistration) {
  TGaugeHolder source;
  auto gauge = std::make_shared<TGauge>();
  gauge->FSize = 1.5;
  source.FShape = gauge;
  EXPECT_EQ(Save(source), R"({"FShape":{"Gauge":1.5}})");
  TGaugeHolder loaded;
  auto target = std::make_shared<TGauge>();
  loaded.FShape = target;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"FShape":{"Gauge":6}})", loaded));
  EXPECT_EQ(target->FSize, 6);
}

// The member's attribute, then the interface type's own, then the registries of the type and of each
// interface it extends: the same order as for a record or an instance.
TEST(TPersistInterfaceRegistry, TakesTheInterfaceTypesAttributeAfterTheMembersAndBeforeTheRegistries) {
  const auto& gauge = persistence::InterfaceInfoOf<IGauge>();
  const auto& dial = persistence::InterfaceInfoOf<IDialGauge>();
  const TInterfaceInterceptorClass other = [](TPersist& p) -> std::unique_ptr<TInterfaceInterceptor> {
    return std::make_unique<TShapeInterceptor>(p);
  };
  TPersist persist;
  // Both registries get a competing entry, so the type's own attribute has to win over each of
  // them.
  persist.Register_InterfaceInterceptor(&gauge, other);
  TPersist::Register_Global_InterfaceInterceptor(&gauge, other);
  const TInterfaceInterceptorClass byType = persist.GetInterfaceInterceptorClass(&gauge, nullptr);
  ASSERT_NE(byType, nullptr);
  EXPECT_NE(byType, other);
  // The interceptor made here is a temporary that lives until the end of this statement, which is
  // long enough for the cast and the comparison.
  EXPECT_NE(dynamic_cast<TGaugeInterceptor*>(byType(persist).get()), nullptr);
  const persistence::TAttributes byMember{std::make_shared<PersistInterceptorAttribute>(other)};
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&gauge, &byMember), other);
  // An extending interface has no attribute of its own: the registries, walked up to IGauge, answer.
  EXPECT_TRUE(dial.Attributes().empty());
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&dial, nullptr), other);
  persist.Unregister_InterfaceInterceptor(&gauge);
  TPersist::Unregister_Global_InterfaceInterceptor(&gauge);
  // With both entries gone nothing is found, although IGauge still has its attribute: the walk to
  // a parent consults registrations, not the parent's attributes.
  EXPECT_EQ(persist.GetInterfaceInterceptorClass(&dial, nullptr), nullptr);
}

// ---- the constructor chain ----

class TMadeBase {
 public:
  virtual ~TMadeBase() = default;
  DV_CLASS(TMadeBase, void, "IntfTypes")
};

class TNeedsArguments : public TMadeBase {
 public:
  // The only constructor takes a value, so the nearest parameterless one belongs to TMadeBase and
  // would make an object without the TNeedsArguments part.
  explicit TNeedsArguments(int aValue) : FValue(aValue) {}
  std::int32_t FValue;
  DV_CLASS(TNeedsArguments, TMadeBase, "IntfTypes")
  static void DvDescribe(persistence::TClassBuilder<TNeedsArguments>& c) { c.Field(DV_FIELD(FValue)); }
};

class TBelowNeedsArguments : public TNeedsArguments {
 public:
  // Supplies the argument itself, which gives this class a parameterless constructor of its own
  // although its parent has none.
  TBelowNeedsArguments() : TNeedsArguments(1) {}
  DV_CLASS(TBelowNeedsArguments, TNeedsArguments, "IntfTypes")
};

TEST(TPersistCreateInstance, ReportsAClassThatOnlyAnAncestorsConstructorCouldMakeUnderItsOption) {
  TPersist lenient;
  // With the option off, the class that cannot be made yields an empty instance and no exception,
  // so callers have to test the result.
  EXPECT_FALSE(lenient.CreateInstance(&persistence::ClassInfoOf<TNeedsArguments>()));

  TPersist strict;
  strict.Options().Diag_SuspiciousConstructorChain = true;
  // Sets the path that the message ends with; the option above applies to this engine alone.
  strict.Path_Init("IntfTypes.TList");
  try {
    strict.CreateInstance(&persistence::ClassInfoOf<TNeedsArguments>());
    ADD_FAILURE() << "no error";
  } catch (const ESuspiciousConstructorChain& error) {
    EXPECT_STREQ(
        error.what(),
        "xPersistence: Suspicious constructor used for IntfTypes.TNeedsArguments.\r\n"
        "Used constructor from TMadeBase instead of TNeedsArguments\r\nCurrent path: IntfTypes.TList");
  }
  // A class with its own parameterless constructor is made as it is, whatever lies above it.
  const persistence::TInstance made =
      strict.CreateInstance(&persistence::ClassInfoOf<TBelowNeedsArguments>());
  ASSERT_TRUE(made);
  // The instance belongs to the caller and is no smart pointer, so it has to be destroyed through
  // its class information.
  made.Class->Destroy(made);
}

}  // namespace xpers_interface_test
