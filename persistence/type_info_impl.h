// Templates behind persistence/type_info.h: the builders, the description of each C++ field type and
// the DV_ macros. Include persistence/type_info.h, not this file.
#pragma once

#include <functional>
#include <limits>
#include <utility>

namespace persistence {

// External descriptions: specialise for a class or record that cannot carry DV_CLASS/DV_RECORD
// (persistence/quantity_descriptions.h and point_descriptions.h describe foundation's types so).
//   template <> struct persistence::TDescribe<foundation::TPoint2D> {
//     using DvSelf = foundation::TPoint2D;        // lets DV_FIELD name the members
//     using Parent = void;                        // classes: the described base class, or void
//     static constexpr bool IsRecord = true;
//     static constexpr std::string_view UnitName = "CADPoints", Name = "TPoint2D";  // or Name()
//     static void Describe(persistence::TRecordBuilder<foundation::TPoint2D>& c);
//     // a class that is a list also gives its operations: static const TListAccess* ListAccess();
//   };
template <class Type>
struct TDescribe;

// Attributes as a description holds them, each a copy of one given.
template <class... Attrs>
TAttributes MakeAttributes(Attrs&&... aAttributes) {
  TAttributes result;
  (result.push_back(std::make_shared<const std::remove_cvref_t<Attrs>>(std::forward<Attrs>(aAttributes))),
   ...);
  return result;
}

template <class Owner>
using TClassBuilder = TMembersBuilder<Owner, TClassInfo>;
template <class Owner>
using TRecordBuilder = TMembersBuilder<Owner, TRecordInfo>;

namespace detail {

// ---- which types are described --------------------------------------------------------------

template <class C>
concept OwnDescription = requires {
  typename C::DvSelf;
  requires std::is_same_v<typename C::DvSelf, C>;
};

// The name is a constant, or for descriptions of templates a function that composes it.
template <class C>
concept ExternalDescription = requires {
  { TDescribe<C>::IsRecord } -> std::convertible_to<bool>;
}
&&(
    requires {
      { TDescribe<C>::Name } -> std::convertible_to<std::string_view>;
    } ||
    requires {
      { TDescribe<C>::Name() } -> std::convertible_to<std::string>;
    });

template <class C>
concept DescribedClass = (OwnDescription<C> && !C::DvIsRecord) ||
                         (ExternalDescription<C> && !TDescribe<C>::IsRecord);

template <class C>
concept DescribedRecord = (OwnDescription<C> && C::DvIsRecord) ||
                          (ExternalDescription<C> && TDescribe<C>::IsRecord);

// An interface described by DV_INTERFACE.
template <class I>
concept DescribedInterface = requires {
  typename I::DvInterfaceSelf;
  requires std::is_same_v<typename I::DvInterfaceSelf, I>;
};

// One that gives attributes of its own (DV_INTERFACE_ATTRIBUTES), not only inherits a parent's.
template <class I>
concept InterfaceWithAttributes = requires {
  typename I::DvInterfaceAttributesOf;
  requires std::is_same_v<typename I::DvInterfaceAttributesOf, I>;
  { I::DvInterfaceAttributes() } -> std::same_as<TAttributes>;
};

template <class D>
struct TParentOf {
  using Type = void;
};
template <class D>
requires requires {
  typename D::Parent;
}
struct TParentOf<D> {
  using Type = typename D::Parent;
};

template <class C>
struct TDescription;

template <OwnDescription C>
struct TDescription<C> {
  static std::string UnitName() { return std::string(C::DvUnitName()); }
  static std::string Name() { return std::string(C::DvTypeName()); }
  using Parent = typename C::DvParent;
  template <class Builder>
  static void Describe(Builder& builder) {
    if constexpr (requires { C::DvDescribe(builder); }) C::DvDescribe(builder);
  }
};

template <class C>
requires(ExternalDescription<C> && !OwnDescription<C>) struct TDescription<C> {
  static std::string UnitName() { return std::string(TDescribe<C>::UnitName); }
  static std::string Name() {
    if constexpr (requires { TDescribe<C>::Name(); })
      return std::string(TDescribe<C>::Name());
    else
      return std::string(TDescribe<C>::Name);
  }
  using Parent = typename TParentOf<TDescribe<C>>::Type;
  template <class Builder>
  static void Describe(Builder& builder) {
    if constexpr (requires { TDescribe<C>::Describe(builder); }) TDescribe<C>::Describe(builder);
  }
};

template <class C>
std::string QualifiedNameOf() {
  std::string unit = TDescription<C>::UnitName();
  return unit.empty() ? TDescription<C>::Name() : unit + "." + TDescription<C>::Name();
}

// An enumeration described by two functions found by argument-dependent lookup: DV_ENUM below, or the
// catalogue's DOVETTA_ENUM, which follows the same protocol. Ordinals run from 0 in the listed order.
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E value) {
  { EnumNameList(value) } -> std::convertible_to<std::string_view>;
  { EnumTypeName(value) } -> std::convertible_to<std::string_view>;
};

// The number of names in an enumeration's name list.
constexpr std::size_t EnumNameCount(std::string_view nameList) {
  std::size_t count = 1;
  for (char c : nameList) count += c == ',' ? 1 : 0;
  return count;
}

// True when no value of the name list is given an explicit value: only then are the ordinals 0, 1, …
// in the listed order, which is what files store and what the descriptions assume.
constexpr bool EnumNamesArePlain(std::string_view nameList) {
  return nameList.find('=') == std::string_view::npos;
}

template <class E>
std::string EnumUnitName() {
  if constexpr (requires(E value) {
                  { EnumUnitName(value) } -> std::convertible_to<std::string_view>;
                })
    return std::string(EnumUnitName(E{}));
  else
    return std::string();
}

template <class S>
concept DescribedSet = requires(S set, const S constSet, typename S::TElement element) {
  requires DescribedEnum<typename S::TElement>;
  { constSet.Contains(element) } -> std::convertible_to<bool>;
  set.Include(element);
  set.Exclude(element);
};

template <class V>
struct IsUniquePtr : std::false_type {};
template <class C>
struct IsUniquePtr<std::unique_ptr<C>> : std::true_type {
  using Element = C;
};
template <class V>
struct IsSharedPtr : std::false_type {};
template <class I>
struct IsSharedPtr<std::shared_ptr<I>> : std::true_type {
  using Element = I;
};
template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class V>
struct IsStdArray : std::false_type {};
template <class E, std::size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {
  using Element = E;
  static constexpr std::size_t Size = N;
};

template <class V>
const TTypeInfo& TypeInfoOfImpl();
template <class V>
std::string TypeNameOf();

// ---- class descriptions ---------------------------------------------------------------------

struct TClassInfoAccess {
  static void SetParent(TClassInfo& info, const TClassInfo* parent, void* (*toParent)(void*)) {
    info.FParent = parent;
    info.FToParent = toParent;
  }
  static void SetCreate(TClassInfo& info, void* (*create)(), void (*destroy)(void*)) {
    info.FCreate = create;
    info.FDestroy = destroy;
  }
  static void SetList(TClassInfo& info, const TListAccess* list) { info.FList = list; }
  static void SetOnlyConstructorsWithParameters(TClassInfo& info, bool only) {
    info.FOnlyConstructorsWithParameters = only;
  }
  static void SetCppType(TClassInfo& info, std::type_index type) { info.FCppType = type; }
  static void SetCppLayout(TClassInfo& info, std::size_t size, std::size_t alignment, bool polymorphic) {
    info.FCppSize = size;
    info.FCppAlignment = alignment;
    info.FPolymorphic = polymorphic;
  }
  static void Finish(TClassInfo& info);  // all fields and properties; registration
};

template <class C>
struct TFactory {
  static inline C* (*Create)() = nullptr;
};

// The list operations of a class: none, unless its external description supplies them
// (static const TListAccess* ListAccess()); the generic lists specialise this.
template <class C>
struct TListSupport {
  static const TListAccess* Get() {
    if constexpr (requires { TDescribe<C>::ListAccess(); })
      return TDescribe<C>::ListAccess();
    else
      return nullptr;
  }
};

template <class C>
const TClassInfo& BuildClassInfoOnce();

template <class C>
const TClassInfo& BuildClassInfo() {
  using Parent = typename TDescription<C>::Parent;
  auto* info = new TClassInfo(TTypeKind::tkClass, TDescription<C>::UnitName(), TDescription<C>::Name());
  TClassInfoAccess::SetCppType(*info, std::type_index(typeid(C)));
  TClassInfoAccess::SetCppLayout(*info, sizeof(C), alignof(C), std::is_polymorphic_v<C>);
  if constexpr (!std::is_void_v<Parent>) {
    static_assert(std::is_base_of_v<Parent, C>, "the parent must be a base class");
    static_assert(DescribedClass<Parent>, "the parent must be described");
    TClassInfoAccess::SetParent(*info, &BuildClassInfoOnce<Parent>(), [](void* self) -> void* {
      return static_cast<Parent*>(static_cast<C*>(self));
    });
  }
  TMembersBuilder<C, TClassInfo> builder(*info);
  TDescription<C>::Describe(builder);
  void (*destroy)(void*) = [](void* self) { delete static_cast<C*>(self); };
  if (TFactory<C>::Create) {
    TClassInfoAccess::SetCreate(
        *info, [] { return static_cast<void*>(TFactory<C>::Create()); }, destroy);
  } else if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
    TClassInfoAccess::SetCreate(
        *info, [] { return static_cast<void*>(new C()); }, destroy);
  } else {
    TClassInfoAccess::SetCreate(*info, nullptr, destroy);
    TClassInfoAccess::SetOnlyConstructorsWithParameters(*info, !std::is_abstract_v<C>);
  }
  TClassInfoAccess::SetList(*info, TListSupport<C>::Get());
  TClassInfoAccess::Finish(*info);
  return *info;
}

template <class C>
const TClassInfo& BuildClassInfoOnce() {
  static const TClassInfo& info = BuildClassInfo<C>();
  return info;
}

template <class R>
const TRecordInfo& BuildRecordInfoOnce();

// The instance of obj with its actual class when that is described and descends from C.
template <class C>
TInstance InstanceOfImpl(C& obj) {
  const TClassInfo& declared = BuildClassInfoOnce<C>();
  if constexpr (std::is_polymorphic_v<C>) {
    if (typeid(obj) != typeid(C)) {
      const TClassInfo* actual = FindClass(std::type_index(typeid(obj)));
      if (actual && actual->InheritsFrom(declared)) return TInstance{dynamic_cast<void*>(&obj), actual};
    }
  }
  return TInstance{static_cast<void*>(&obj), &declared};
}

// Registers a class at start-up (DV_CLASS places one in the class).
template <class C>
struct TRegistrar {
  TRegistrar() { (void)BuildClassInfoOnce<C>(); }
};

}  // namespace detail

// ---- public look-ups --------------------------------------------------------------------------

template <class C>
const TClassInfo& ClassInfoOf() {
  static_assert(detail::DescribedClass<C>, "not a described class (DV_CLASS or TDescribe)");
  return detail::BuildClassInfoOnce<C>();
}
template <class R>
const TRecordInfo& RecordInfoOf() {
  static_assert(detail::DescribedRecord<R>, "not a described record (DV_RECORD or TDescribe)");
  return detail::BuildRecordInfoOnce<R>();
}
template <class V>
const TTypeInfo& TypeInfoOf() {
  return detail::TypeInfoOfImpl<std::remove_cv_t<V>>();
}
template <class I>
const TInterfaceInfo& InterfaceInfoOf() {
  static_assert(detail::DescribedInterface<I>, "not a described interface (DV_INTERFACE)");
  return static_cast<const TInterfaceInfo&>(detail::TypeInfoOfImpl<std::shared_ptr<I>>());
}
template <class E>
const TEnumInfo& EnumInfoOf() {
  static_assert(detail::DescribedEnum<E>, "not a described enumeration (DV_ENUM)");
  return static_cast<const TEnumInfo&>(TypeInfoOf<E>());
}

// An object seen through its actual class's description (the declared class when the actual one is
// not described).
template <class C>
TInstance InstanceOf(C& obj) {
  static_assert(detail::DescribedClass<std::remove_cv_t<C>>, "not a described class (DV_CLASS or TDescribe)");
  return detail::InstanceOfImpl<std::remove_cv_t<C>>(const_cast<std::remove_cv_t<C>&>(obj));
}

// The object behind an instance as C (null when the instance is null or not of class C or below).
template <class C>
C* InstanceAs(TInstance instance) {
  if (!instance) return nullptr;
  void* self = instance.Class->Upcast(instance.Self, ClassInfoOf<C>());
  return static_cast<C*>(self);
}

// ---- builder ----------------------------------------------------------------------------------

// Handed to DvDescribe: one call per member, in declaration order.
template <class Owner, class Info>
class TMembersBuilder {
 public:
  explicit TMembersBuilder(Info& info) : FInfo(info) {}

  // A field that the type itself declares, followed by its attributes (framework attribute objects).
  template <class V, class Declaring, class... Attrs>
  TMembersBuilder& Field(std::string_view name, V Declaring::*member, Attrs&&... attributes) {
    static_assert(std::is_same_v<Declaring, Owner>, "describe only the fields the type itself declares");
    static_assert(!std::is_same_v<V, std::vector<bool>>, "std::vector<bool> cannot be persisted");
    auto* access = new (V Owner::*)(member);  // lives as long as the description
    FInfo.FFields.push_back(TFieldInfo{std::string(name), &TypeInfoOf<V>(),
                                       MakeAttributes(std::forward<Attrs>(attributes)...), &FInfo,
                                       &FieldAddress<V>, access, sizeof(V), alignof(V)});
    return *this;
  }

  // A member the type declares but neither framework persists (a callback, a cache, an observing
  // pointer): named so that the coverage check (FindUndescribedStorage) knows it was not forgotten.
  // Any type is allowed; nothing reads or writes the member.
  template <class V, class Declaring>
  TMembersBuilder& Omit(std::string_view name, V Declaring::*member) {
    static_assert(std::is_same_v<Declaring, Owner>, "name only the members the type itself declares");
    auto* access = new (V Owner::*)(member);  // lives as long as the description
    FInfo.FOmitted.push_back(
        TOmittedMember{std::string(name), &FieldAddress<V>, access, sizeof(V), alignof(V)});
    return *this;
  }

  // A property of a plain value type: getter (a const member function or callable on const Owner&)
  // and setter (a member function or callable taking Owner& and the value; nullptr for read-only).
  template <class G, class S, class... Attrs>
  TMembersBuilder& Property(std::string_view name, G getter, S setter, Attrs&&... attributes) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const Owner&>>;
    static_assert(!detail::DescribedClass<V>, "object-valued properties are not supported");
    struct TAccess {
      G Get;
      S Set;
    };
    auto* access = new TAccess{getter, setter};
    TPropertyInfo property{std::string(name),
                           &TypeInfoOf<V>(),
                           MakeAttributes(std::forward<Attrs>(attributes)...),
                           &FInfo,
                           [](const void* a, const void* self, void* value) {
                             *static_cast<V*>(value) = std::invoke(static_cast<const TAccess*>(a)->Get,
                                                                   *static_cast<const Owner*>(self));
                           },
                           nullptr,
                           access};
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      property.Set = [](const void* a, void* self, const void* value) {
        std::invoke(static_cast<const TAccess*>(a)->Set, *static_cast<Owner*>(self),
                    *static_cast<const V*>(value));
      };
    }
    FInfo.FProperties.push_back(std::move(property));
    return *this;
  }

  // An interface the class implements (a base class described with DV_INTERFACE), so that an interface
  // reference to an object of it finds its run-time type (GetInterfaceType).
  template <class I>
  TMembersBuilder& Implements() {
    static_assert(std::is_same_v<Info, TClassInfo>, "interfaces are implemented by classes");
    static_assert(detail::DescribedInterface<I> && std::is_base_of_v<I, Owner>,
                  "implement a described interface the class derives from");
    FInfo.FInterfaces.push_back(TClassInfo::TImplementedInterface{
        &InterfaceInfoOf<I>(),
        [](void* self) -> void* { return static_cast<void*>(static_cast<I*>(static_cast<Owner*>(self))); }});
    return *this;
  }

  // Attributes of the class (or record type) itself.
  template <class... Attrs>
  TMembersBuilder& ClassAttributes(Attrs&&... attributes) {
    static_assert(std::is_same_v<Info, TClassInfo> || std::is_same_v<Info, TRecordInfo>,
                  "type attributes belong to classes and records");
    TAttributes more = MakeAttributes(std::forward<Attrs>(attributes)...);
    FInfo.FAttributes.insert(FInfo.FAttributes.end(), more.begin(), more.end());
    return *this;
  }

  // How to create an object of a class that has no parameterless constructor.
  TMembersBuilder& Factory(Owner* (*create)()) {
    static_assert(std::is_same_v<Info, TClassInfo>, "factories belong to classes");
    detail::TFactory<Owner>::Create = create;
    return *this;
  }

 private:
  template <class V>
  static void* FieldAddress(const void* access, void* self) {
    return &(static_cast<Owner*>(self)->*(*static_cast<V Owner::*const*>(access)));
  }
  Info& FInfo;
};

namespace detail {

// ---- value type descriptions --------------------------------------------------------------------

template <class V>
struct TValueOps {
  static void* New() { return new V(); }
  static void Delete(void* value) { delete static_cast<V*>(value); }
};

template <class V, class Base>
class TValueInfo : public Base {
 public:
  using Base::Base;
  void* NewValue() const override { return TValueOps<V>::New(); }
  void DeleteValue(void* value) const override { TValueOps<V>::Delete(value); }
  void ResetValue(void* value) const override {
    if constexpr (std::is_move_assignable_v<V>) *static_cast<V*>(value) = V{};
  }
};

template <class V, TIntegerFlavour F = TIntegerFlavour::Plain>
class TIntegerInfo final : public TValueInfo<V, TIntegerTypeInfo> {
 public:
  TIntegerInfo(const char* name)
      : TValueInfo<V, TIntegerTypeInfo>(sizeof(V) > 4 ? TTypeKind::tkInt64 : TTypeKind::tkInteger,
                                        F == TIntegerFlavour::Color ? "System.UITypes" : "System", name) {}
  std::int64_t Get(const void* value) const override {
    if constexpr (F == TIntegerFlavour::Color)
      return static_cast<const V*>(value)->Value;
    else
      return static_cast<std::int64_t>(*static_cast<const V*>(value));
  }
  bool Set(void* value, std::int64_t v) const override {
    if (v < MinValue() || (v > 0 && static_cast<std::uint64_t>(v) > MaxValue())) return false;
    if constexpr (F == TIntegerFlavour::Color)
      static_cast<V*>(value)->Value = static_cast<std::int32_t>(v);
    else
      *static_cast<V*>(value) = static_cast<V>(v);
    return true;
  }
  std::int64_t MinValue() const override {
    return static_cast<std::int64_t>(std::numeric_limits<Raw>::min());
  }
  std::uint64_t MaxValue() const override {
    return static_cast<std::uint64_t>(std::numeric_limits<Raw>::max());
  }
  TIntegerFlavour Flavour() const override { return F; }

 private:
  using Raw = std::conditional_t<F == TIntegerFlavour::Color, std::int32_t, V>;
};

template <class V, TFloatFlavour F>
class TFloatInfo final : public TValueInfo<V, TFloatTypeInfo> {
 public:
  TFloatInfo(const char* name) : TValueInfo<V, TFloatTypeInfo>(TTypeKind::tkFloat, "System", name) {}
  double Get(const void* value) const override {
    if constexpr (std::is_floating_point_v<V>)
      return static_cast<double>(*static_cast<const V*>(value));
    else
      return static_cast<const V*>(value)->Value;
  }
  void Set(void* value, double v) const override {
    if constexpr (std::is_floating_point_v<V>)
      *static_cast<V*>(value) = static_cast<V>(v);
    else
      static_cast<V*>(value)->Value = v;
  }
  TFloatFlavour Flavour() const override { return F; }
};

template <class E>
class TEnumInfoImpl final : public TEnumInfo {
  static_assert(EnumNamesArePlain(EnumNameList(E{})),
                "a described enumeration must not give its values explicit values: ordinals run from 0 "
                "in the listed order");

 public:
  TEnumInfoImpl() : TEnumInfo(EnumUnitName<E>(), std::string(EnumTypeName(E{})), EnumNameList(E{})) {}
  std::int64_t Get(const void* value) const override {
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(*static_cast<const E*>(value)));
  }
  bool Set(void* value, std::int64_t ordinal) const override {
    if (!IsValid(ordinal)) return false;
    *static_cast<E*>(value) = static_cast<E>(static_cast<std::underlying_type_t<E>>(ordinal));
    return true;
  }
  void* NewValue() const override { return TValueOps<E>::New(); }
  void DeleteValue(void* value) const override { TValueOps<E>::Delete(value); }
  void ResetValue(void* value) const override { *static_cast<E*>(value) = E{}; }
};

template <class S>
class TSetInfoImpl final : public TValueInfo<S, TSetInfo> {
  using E = typename S::TElement;

 public:
  TSetInfoImpl()
      : TValueInfo<S, TSetInfo>(EnumUnitName<E>(), "set of " + std::string(EnumTypeName(E{})),
                                static_cast<const TEnumInfo&>(TypeInfoOfImpl<E>())) {}
  std::vector<int> Get(const void* value) const override {
    std::vector<int> result;
    const S& set = *static_cast<const S*>(value);
    const int count = this->ElementType().Count();
    for (int i = 0; i < count; ++i)
      if (set.Contains(static_cast<E>(static_cast<std::underlying_type_t<E>>(i)))) result.push_back(i);
    return result;
  }
  void Set(void* value, const std::vector<int>& ordinals) const override {
    S set{};
    for (int ordinal : ordinals)
      if (this->ElementType().IsValid(ordinal))
        set.Include(static_cast<E>(static_cast<std::underlying_type_t<E>>(ordinal)));
    *static_cast<S*>(value) = set;
  }
};

template <class V, class E, bool Fixed>
class TArrayInfoImpl final : public TValueInfo<V, TArrayInfo> {
 public:
  TArrayInfoImpl()
      : TValueInfo<V, TArrayInfo>(Fixed ? TTypeKind::tkArray : TTypeKind::tkDynArray, "",
                                  (Fixed ? "array of " : "TArray<") + TypeNameOf<E>() + (Fixed ? "" : ">")) {}
  const TTypeInfo& ElementType() const override { return TypeInfoOfImpl<E>(); }
  std::size_t Count(const void* value) const override { return static_cast<const V*>(value)->size(); }
  bool Resize(void* value, std::size_t n) const override {
    if constexpr (Fixed) {
      return n == IsStdArray<V>::Size;
    } else {
      static_cast<V*>(value)->resize(n);
      return true;
    }
  }
  void* ElementAddress(void* value, std::size_t index) const override {
    V& array = *static_cast<V*>(value);
    return index < array.size() ? static_cast<void*>(&array[index]) : nullptr;
  }
};

template <class V, TTypeKind K>
class TSimpleInfo final : public TValueInfo<V, TTypeInfo> {
 public:
  TSimpleInfo(const char* unit, const char* name) : TValueInfo<V, TTypeInfo>(K, unit, name) {}
};

class TGuidInfo final : public TValueInfo<TGUID, TRecordInfo> {
 public:
  TGuidInfo() : TValueInfo<TGUID, TRecordInfo>(TTypeKind::tkRecord, "System", "TGUID") {}
};

template <class R>
class TRecordInfoImpl final : public TValueInfo<R, TRecordInfo> {
 public:
  TRecordInfoImpl()
      : TValueInfo<R, TRecordInfo>(TTypeKind::tkRecord, TDescription<R>::UnitName(),
                                   TDescription<R>::Name()) {
    this->SetCppLayout(sizeof(R), alignof(R));
    TMembersBuilder<R, TRecordInfo> builder(*this);
    TDescription<R>::Describe(builder);
  }
};

template <class R>
const TRecordInfo& BuildRecordInfoOnce() {
  static const TRecordInfoImpl<R>* info = new TRecordInfoImpl<R>();
  return *info;
}

// Holder of an owned object (std::unique_ptr<C>).
template <class C>
class TOwnedObjectInfo final : public TValueInfo<std::unique_ptr<C>, TObjectHolderInfo> {
 public:
  TOwnedObjectInfo()
      : TValueInfo<std::unique_ptr<C>, TObjectHolderInfo>(TTypeKind::tkObject, "", QualifiedNameOf<C>()) {}
  const TClassInfo& DeclaredClass() const override { return BuildClassInfoOnce<C>(); }
  TInstance Get(void* holder) const override {
    auto& pointer = *static_cast<std::unique_ptr<C>*>(holder);
    return pointer ? InstanceOfImpl<C>(*pointer) : TInstance{};
  }
  bool CanAssign() const override { return true; }
  bool Assign(void* holder, TInstance created) const override {
    if (!created) return false;
    const TClassInfo& declared = DeclaredClass();
    const bool exact = created.Class == &declared;
    void* self = created.Class->Upcast(created.Self, declared);
    // A descendant may only be owned through C when C's destructor is virtual.
    if (!self || (!exact && !std::has_virtual_destructor_v<C>)) {
      created.Class->Destroy(created);
      return false;
    }
    static_cast<std::unique_ptr<C>*>(holder)->reset(static_cast<C*>(self));
    return true;
  }
};

// Holder of an embedded object (C by value): never null, never replaced.
template <class C>
class TEmbeddedObjectInfo final : public TValueInfo<C, TObjectHolderInfo> {
 public:
  TEmbeddedObjectInfo() : TValueInfo<C, TObjectHolderInfo>(TTypeKind::tkObject, "", QualifiedNameOf<C>()) {}
  const TClassInfo& DeclaredClass() const override { return BuildClassInfoOnce<C>(); }
  TInstance Get(void* holder) const override { return InstanceOfImpl<C>(*static_cast<C*>(holder)); }
  bool CanAssign() const override { return false; }
  bool Assign(void*, TInstance created) const override {
    if (created) created.Class->Destroy(created);
    return false;
  }
};

// A described interface, and the type of a field holding one (std::shared_ptr<I>).
template <class I>
class TInterfaceInfoImpl final : public TValueInfo<std::shared_ptr<I>, TInterfaceInfo> {
 public:
  TInterfaceInfoImpl()
      : TValueInfo<std::shared_ptr<I>, TInterfaceInfo>(TTypeKind::tkInterface, std::string(I::DvUnitName()),
                                                       std::string(I::DvTypeName())) {
    if constexpr (InterfaceWithAttributes<I>) this->FAttributes = I::DvInterfaceAttributes();
  }
  const TInterfaceInfo* Parent() const override {
    using P = typename I::DvInterfaceParent;
    if constexpr (std::is_void_v<P>)
      return nullptr;
    else
      return &static_cast<const TInterfaceInfo&>(TypeInfoOfImpl<std::shared_ptr<P>>());
  }
  TInterface Get(const void* holder) const override {
    I* pointer = static_cast<const std::shared_ptr<I>*>(holder)->get();
    if (!pointer) return {};
    return TInterface{static_cast<void*>(pointer), this, dynamic_cast<void*>(pointer),
                      std::type_index(typeid(*pointer))};
  }
};

// The Delphi-style name of a field type, as generic class names carry it ("System.Double").
template <class V>
std::string TypeNameOf() {
  if constexpr (DescribedClass<V> || DescribedRecord<V>)
    return QualifiedNameOf<V>();
  else if constexpr (IsUniquePtr<V>::value)
    return QualifiedNameOf<typename IsUniquePtr<V>::Element>();
  else
    return TypeInfoOfImpl<V>().QualifiedName();
}

template <class V>
const TTypeInfo& TypeInfoOfImpl() {
  if constexpr (std::is_same_v<V, bool>) {
    static const TSimpleInfo<bool, TTypeKind::tkBoolean> info("System", "Boolean");
    return info;
  } else if constexpr (std::is_same_v<V, char>) {
    static const TSimpleInfo<char, TTypeKind::tkChar> info("System", "Char");
    return info;
  } else if constexpr (std::is_same_v<V, std::string>) {
    static const TSimpleInfo<std::string, TTypeKind::tkString> info("System", "string");
    return info;
  } else if constexpr (std::is_same_v<V, std::int32_t>) {
    static const TIntegerInfo<V> info("Integer");
    return info;
  } else if constexpr (std::is_same_v<V, std::uint32_t>) {
    static const TIntegerInfo<V> info("Cardinal");
    return info;
  } else if constexpr (std::is_same_v<V, std::int16_t>) {
    static const TIntegerInfo<V> info("SmallInt");
    return info;
  } else if constexpr (std::is_same_v<V, std::uint16_t>) {
    static const TIntegerInfo<V> info("Word");
    return info;
  } else if constexpr (std::is_same_v<V, std::int8_t>) {
    static const TIntegerInfo<V> info("ShortInt");
    return info;
  } else if constexpr (std::is_same_v<V, std::uint8_t>) {
    static const TIntegerInfo<V> info("Byte");
    return info;
  } else if constexpr (std::is_same_v<V, std::int64_t>) {
    static const TIntegerInfo<V> info("Int64");
    return info;
  } else if constexpr (std::is_same_v<V, TColor>) {
    static const TIntegerInfo<V, TIntegerFlavour::Color> info("TColor");
    return info;
  } else if constexpr (std::is_same_v<V, double>) {
    static const TFloatInfo<V, TFloatFlavour::Double> info("Double");
    return info;
  } else if constexpr (std::is_same_v<V, float>) {
    static const TFloatInfo<V, TFloatFlavour::Single> info("Single");
    return info;
  } else if constexpr (std::is_same_v<V, TDate>) {
    static const TFloatInfo<V, TFloatFlavour::Date> info("TDate");
    return info;
  } else if constexpr (std::is_same_v<V, TTime>) {
    static const TFloatInfo<V, TFloatFlavour::Time> info("TTime");
    return info;
  } else if constexpr (std::is_same_v<V, TDateTime>) {
    static const TFloatInfo<V, TFloatFlavour::DateTime> info("TDateTime");
    return info;
  } else if constexpr (std::is_same_v<V, TGUID>) {
    static const TGuidInfo info;
    return info;
  } else if constexpr (DescribedEnum<V>) {
    static const TEnumInfoImpl<V> info;
    return info;
  } else if constexpr (DescribedSet<V>) {
    static const TSetInfoImpl<V> info;
    return info;
  } else if constexpr (IsVector<V>::value) {
    static const TArrayInfoImpl<V, typename IsVector<V>::Element, false> info;
    return info;
  } else if constexpr (IsStdArray<V>::value) {
    static const TArrayInfoImpl<V, typename IsStdArray<V>::Element, true> info;
    return info;
  } else if constexpr (IsSharedPtr<V>::value) {
    static_assert(DescribedInterface<typename IsSharedPtr<V>::Element>,
                  "shared objects must be held through a described interface");
    static const TInterfaceInfoImpl<typename IsSharedPtr<V>::Element> info;
    return info;
  } else if constexpr (IsUniquePtr<V>::value) {
    static_assert(DescribedClass<typename IsUniquePtr<V>::Element>,
                  "owned objects must be of a described class");
    static const TOwnedObjectInfo<typename IsUniquePtr<V>::Element> info;
    return info;
  } else if constexpr (DescribedClass<V>) {
    static const TEmbeddedObjectInfo<V> info;
    return info;
  } else if constexpr (DescribedRecord<V>) {
    return BuildRecordInfoOnce<V>();
  } else {
    static_assert(sizeof(V) == 0, "this field type has no description");
  }
}

}  // namespace detail
}  // namespace persistence

// ---- macros -------------------------------------------------------------------------------------

// In the public section of a class: describes it as "Unit.ClassName" with the given described parent
// class (or void). The class then defines `static void DvDescribe(persistence::TClassBuilder<Cls>& c)`.
#define DV_CLASS(Cls, ParentCls, Unit)                  \
  using DvSelf = Cls;                                   \
  using DvParent = ParentCls;                           \
  static constexpr bool DvIsRecord = false;             \
  static constexpr std::string_view DvUnitName() {      \
    return Unit;                                        \
  }                                                     \
  static constexpr std::string_view DvTypeName() {      \
    return #Cls;                                        \
  }                                                     \
  static const ::persistence::TClassInfo& ClassInfo() { \
    return ::persistence::ClassInfoOf<Cls>();           \
  }                                                     \
  inline static const ::persistence::detail::TRegistrar<Cls> DvRegistrar_{};

// In a plain struct: describes it as a record "Unit.Name"; DvDescribe takes a TRecordBuilder.
#define DV_RECORD(Rec, Unit)                       \
  using DvSelf = Rec;                              \
  using DvParent = void;                           \
  static constexpr bool DvIsRecord = true;         \
  static constexpr std::string_view DvUnitName() { \
    return Unit;                                   \
  }                                                \
  static constexpr std::string_view DvTypeName() { \
    return #Rec;                                   \
  }

// In a pure interface (abstract class with a virtual destructor): describes it as "Unit.IName", extending
// the described interface ParentIntf (or void). A field std::shared_ptr<IName> then has this type.
#define DV_INTERFACE(Intf, ParentIntf, Unit)       \
  using DvInterfaceSelf = Intf;                    \
  using DvInterfaceParent = ParentIntf;            \
  static constexpr std::string_view DvUnitName() { \
    return Unit;                                   \
  }                                                \
  static constexpr std::string_view DvTypeName() { \
    return #Intf;                                  \
  }

// In a DV_INTERFACE interface whose type carries attributes (an interceptor for every reference of
// it): declares `static persistence::TAttributes DvInterfaceAttributes()`, which the interface defines
// where what it names is known, e.g. `return persistence::MakeAttributes(PersistInterceptorAttribute(…));`.
#define DV_INTERFACE_ATTRIBUTES(Intf)   \
  using DvInterfaceAttributesOf = Intf; \
  static ::persistence::TAttributes DvInterfaceAttributes()

// The name and member pointer of a field of the class being described: c.Field(DV_FIELD(FValue)).
#define DV_FIELD(Name) #Name, &DvSelf::Name

// Declares a scoped enumeration with ordinals from 0 in the order given and its description, at
// namespace scope. The catalogue's DOVETTA_ENUM produces the same description without a unit name.
// A value given an explicit value (`a = 5`) fails to compile: the description reads the n-th name as
// ordinal n, so such an enumeration would be written and read under wrong names.
#define DV_ENUM(EnumType, Unit, ...)                                                             \
  enum class EnumType : std::uint8_t { __VA_ARGS__ };                                            \
  static_assert(::persistence::detail::EnumNamesArePlain(#__VA_ARGS__),                          \
                #EnumType ": a described enumeration must not give its values explicit values"); \
  constexpr std::string_view EnumNameList(EnumType) {                                            \
    return #__VA_ARGS__;                                                                         \
  }                                                                                              \
  constexpr std::string_view EnumTypeName(EnumType) {                                            \
    return #EnumType;                                                                            \
  }                                                                                              \
  constexpr std::string_view EnumUnitName(EnumType) {                                            \
    return Unit;                                                                                 \
  }
