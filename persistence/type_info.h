// Run-time type descriptions of persisted classes, records, enumerations and sets: what both JSON
// frameworks walk to write an object and to fill it again. A description lives beside its class and
// is checked by the compiler (member pointers, deduced field types); names come from the same token.
//
//   class TCalcPoint : public TCalcItem {            // TCalcItem is described the same way
//   public:
//     double FX = 0;
//     TUnitSystem FUnits = TUnitSystem::usMetric;    // declared with DV_ENUM (or catalogue's DOVETTA_ENUM)
//     std::unique_ptr<TCalcPlate> FPlate;            // owned nested object, may be null
//     TCalcPoints FPoints;                           // a list class deriving from TObjectList<...>
//     std::vector<std::int32_t> FIds;
//
//     DV_CLASS(TCalcPoint, TCalcItem, "CalcParameter")        // in a public section
//     static void DvDescribe(persistence::TClassBuilder<TCalcPoint>& c) {
//       c.Field(DV_FIELD(FX));
//       c.Field(DV_FIELD(FUnits), xPers::Persist("Units"));  // attributes follow the field
//       c.Field(DV_FIELD(FPlate));
//       c.Field(DV_FIELD(FPoints));
//       c.Field(DV_FIELD(FIds));
//     }
//   };
//
// The JSON members follow the description: a class's own fields in the order given, then its parent's,
// and so on (so "FX", "Units", "FPlate", "FPoints", "FIds", then TCalcItem's). Renaming or retyping a
// field breaks the build; a field left out of DvDescribe is simply not persisted. Creation uses the
// parameterless constructor; a class without one names a factory, or its objects are never created
// from a document (list items of it are skipped):
//       c.Factory([]() -> TCalcPoint* { return new TCalcPoint(TUnitSystem::usMetric); });
// Properties (getter, optional setter) are described with c.Property("Name", &C::Get, &C::Set).
//
// Root classes pass `void` as parent. Records (plain structs) use DV_RECORD(Type, "Unit") and the same
// DvDescribe with a TRecordBuilder. Types that cannot carry members (foundation's quantities and points,
// which must not depend on this module) are described from outside by specialising
// persistence::TDescribe<Type> (see type_info_impl.h); such a class befriends `template <class> friend
// struct persistence::TDescribe;`, a forward declaration that costs no dependency. A class with a
// quantity, point or point-list field includes persistence/quantity_descriptions.h (quantities, quantity
// records, geometry points) or persistence/point_descriptions.h (points, point lists).
//
// A test checks each persisted class with test_support::ExpectEveryFieldRoundTrips<C>(): every described
// field back through both frameworks, and no member the descriptions leave out (FindUndescribedStorage
// below); a member that is deliberately not persisted is named with c.Omit(DV_FIELD(FOnChange)).
//
// Field types understood: std::int8..64 and unsigned kin, bool, double, float, std::string, char,
// TDate/TTime/TDateTime, TColor, TGUID, described enumerations and sets (a set is any type with a
// member type TElement of a described enumeration and Contains/Include/Exclude; persistence::TEnumSet
// in persistence/enum_set.h is the ready one), described records,
// std::vector and std::array of any of these, std::unique_ptr<C> (owned object, may be null) and C by
// value (embedded object) for described classes C. Anything else fails to compile.
//
// Ownership: descriptions are created once, live until the process ends and are never copied. A class
// is registered under its qualified name ("Unit.TClass") when its description is first built; DV_CLASS
// builds it at start-up in every program that includes the header. Look-ups are thread-safe.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "persistence/basic_types.h"

namespace persistence {

// ---------------------------------------------------------------------------------------------
// Attributes: markers attached to a field or a class. Each framework declares its own attribute
// classes deriving from TAttribute; a look-up matches the exact class only, never a descendant.

class TAttribute {
 public:
  virtual ~TAttribute() = default;
};

using TAttributes = std::vector<std::shared_ptr<const TAttribute>>;

// The first attribute of exactly class Attr, or null.
template <class Attr>
const Attr* FindAttribute(const TAttributes& attributes) {
  for (const auto& attribute : attributes)
    if (const TAttribute* a = attribute.get(); a && typeid(*a) == typeid(Attr))
      return static_cast<const Attr*>(a);
  return nullptr;
}

// Every attribute of exactly class Attr, in declaration order.
template <class Attr>
std::vector<const Attr*> FindAttributes(const TAttributes& attributes) {
  std::vector<const Attr*> result;
  for (const auto& attribute : attributes)
    if (const TAttribute* a = attribute.get(); a && typeid(*a) == typeid(Attr))
      result.push_back(static_cast<const Attr*>(a));
  return result;
}

// ---------------------------------------------------------------------------------------------
// Type descriptions

enum class TTypeKind {
  tkInteger,      // integers of up to 32 bits (TIntegerTypeInfo)
  tkInt64,        // 64-bit integers (TIntegerTypeInfo)
  tkFloat,        // double, float, TDate, TTime, TDateTime (TFloatTypeInfo)
  tkBoolean,      // bool
  tkEnumeration,  // TEnumInfo
  tkSet,          // TSetInfo
  tkString,       // std::string (UTF-8)
  tkChar,         // char
  tkRecord,       // TRecordInfo (TGUID included)
  tkArray,        // std::array (TArrayInfo, fixed)
  tkDynArray,     // std::vector (TArrayInfo)
  tkClass,        // a described class itself (TClassInfo)
  tkObject,       // a field holding an object: std::unique_ptr<C> or C by value (TObjectHolderInfo)
  tkInterface,  // a field holding an interface: std::shared_ptr<I> of a described interface (TInterfaceInfo)
};

class TClassInfo;
class TInterfaceInfo;
template <class Owner, class Info>
class TMembersBuilder;
namespace detail {
struct TClassInfoAccess;
}

class TTypeInfo {
 public:
  TTypeInfo(TTypeKind kind, std::string unitName, std::string name);
  TTypeInfo(const TTypeInfo&) = delete;
  TTypeInfo& operator=(const TTypeInfo&) = delete;
  virtual ~TTypeInfo() = default;

  TTypeKind Kind() const { return FKind; }
  const std::string& Name() const { return FName; }          // e.g. "TUnitSystem", "Double"
  const std::string& UnitName() const { return FUnitName; }  // e.g. "System"; may be empty
  // Unit name, a dot and the name; the bare name when there is no unit.
  const std::string& QualifiedName() const { return FQualifiedName; }

  // A fresh default value of this type (for properties and list items); Delete frees it.
  virtual void* NewValue() const = 0;
  virtual void DeleteValue(void* value) const = 0;
  // Gives the value at that address the type's default value (nothing for types that cannot be
  // assigned, such as embedded objects).
  virtual void ResetValue(void* value) const { (void)value; }

 private:
  TTypeKind FKind;
  std::string FUnitName;
  std::string FName;
  std::string FQualifiedName;
};

enum class TIntegerFlavour { Plain, Color };

class TIntegerTypeInfo : public TTypeInfo {
 public:
  using TTypeInfo::TTypeInfo;
  virtual std::int64_t Get(const void* value) const = 0;
  // False (value unchanged) when v is outside the type's range.
  virtual bool Set(void* value, std::int64_t v) const = 0;
  virtual std::int64_t MinValue() const = 0;
  virtual std::uint64_t MaxValue() const = 0;
  virtual TIntegerFlavour Flavour() const = 0;
};

enum class TFloatFlavour { Double, Single, Date, Time, DateTime };

class TFloatTypeInfo : public TTypeInfo {
 public:
  using TTypeInfo::TTypeInfo;
  virtual double Get(const void* value) const = 0;
  virtual void Set(void* value, double v) const = 0;
  virtual TFloatFlavour Flavour() const = 0;
};

// An enumeration: value names in ordinal order (ordinals 0..Count-1) and alias names under which
// renamed values were stored by older versions.
class TEnumInfo : public TTypeInfo {
 public:
  TEnumInfo(std::string unitName, std::string name, std::string_view nameList);

  int Count() const { return static_cast<int>(FNames.size()); }
  bool IsValid(std::int64_t ordinal) const { return ordinal >= 0 && ordinal < Count(); }
  // The declared name; empty for an ordinal out of range.
  const std::string& NameOf(std::int64_t ordinal) const;
  // The ordinal of a declared name, compared without regard to case; -1 when unknown.
  int OrdinalOf(std::string_view name) const;
  // The ordinal of an alias name (compared without regard to case); -1 when none.
  int OrdinalOfAlias(std::string_view alias) const;
  // Registers an old name of a value; ignored for an invalid ordinal or when the alias equals a
  // declared name without regard to case. Call at start-up only, before any walk runs.
  void AddAlias(std::string alias, int ordinal) const;

  virtual std::int64_t Get(const void* value) const = 0;
  // False (value unchanged) for an ordinal out of range: a stored enumeration is always valid.
  virtual bool Set(void* value, std::int64_t ordinal) const = 0;

 private:
  std::vector<std::string> FNames;
  // The names lower-cased with their ordinals, sorted by name then ordinal: a look-up is a binary search
  // (an enumeration of proof kinds has several hundred names, read once per proof).
  std::vector<std::pair<std::string, int>> FFoldedNames;
  // The names as declared with their ordinals, sorted by name then ordinal: a text that spells a name
  // exactly (what every writer of ours does) is found with plain byte comparisons.
  std::vector<std::pair<std::string, int>> FExactNames;
  mutable std::vector<std::pair<std::string, int>> FAliases;
};

class TSetInfo : public TTypeInfo {
 public:
  TSetInfo(std::string unitName, std::string name, const TEnumInfo& elementType)
      : TTypeInfo(TTypeKind::tkSet, std::move(unitName), std::move(name)), FElementType(elementType) {}
  const TEnumInfo& ElementType() const { return FElementType; }
  // The members' ordinals in ascending order.
  virtual std::vector<int> Get(const void* value) const = 0;
  // Makes the set hold exactly these members; invalid ordinals are ignored.
  virtual void Set(void* value, const std::vector<int>& ordinals) const = 0;

 private:
  const TEnumInfo& FElementType;
};

class TArrayInfo : public TTypeInfo {
 public:
  using TTypeInfo::TTypeInfo;
  virtual const TTypeInfo& ElementType() const = 0;
  virtual std::size_t Count(const void* value) const = 0;
  // Dynamic arrays: resize to n (new elements default); fixed arrays: false unless n equals the size.
  virtual bool Resize(void* value, std::size_t n) const = 0;
  virtual void* ElementAddress(void* value, std::size_t index) const = 0;
  const void* ElementAddress(const void* value, std::size_t index) const {
    return ElementAddress(const_cast<void*>(value), index);
  }
};

// One field of a class or record.
struct TFieldInfo {
  std::string Name;       // declared name, e.g. "FValue"
  const TTypeInfo* Type;  // never null
  TAttributes Attributes;
  const TTypeInfo* Owner;  // the declaring class or record
  // Address of the field in an object of the declaring type (self points to that type).
  void* (*Address)(const void* access, void* self);
  const void* Access;    // the erased member pointer that Address reads
  std::size_t Size = 0;  // sizeof and alignof of the field's C++ type, for the coverage check
  std::size_t Alignment = 1;
  void* AddressIn(void* self) const { return Address(Access, self); }
  const void* AddressIn(const void* self) const { return Address(Access, const_cast<void*>(self)); }
};

// A member a description names without persisting it (c.Omit: a callback, a cache, an observing
// pointer), so that the coverage check knows the description has seen it. No framework reads it.
struct TOmittedMember {
  std::string Name;
  void* (*Address)(const void* access, void* self);
  const void* Access;
  std::size_t Size;
  std::size_t Alignment;
};

// A property: a value read through a getter and written through an optional setter. Get writes the
// current value into a value of Type (made with Type->NewValue()); Set reads one.
struct TPropertyInfo {
  std::string Name;
  const TTypeInfo* Type;
  TAttributes Attributes;
  const TTypeInfo* Owner;
  void (*Get)(const void* access, const void* self, void* value);
  void (*Set)(const void* access, void* self, const void* value);  // null: read-only
  const void* Access;
  bool IsWritable() const { return Set != nullptr; }
};

class TRecordInfo : public TTypeInfo {
 public:
  using TTypeInfo::TTypeInfo;
  const std::vector<TFieldInfo>& Fields() const { return FFields; }
  const std::vector<TOmittedMember>& OmittedMembers() const { return FOmitted; }
  // Attributes of the record type itself (ClassAttributes in its DvDescribe).
  const TAttributes& Attributes() const { return FAttributes; }
  // sizeof and alignof of the C++ type (0 and 1 for records described without one).
  std::size_t CppSize() const { return FCppSize; }
  std::size_t CppAlignment() const { return FCppAlignment; }

 protected:
  void SetCppLayout(std::size_t size, std::size_t alignment) {
    FCppSize = size;
    FCppAlignment = alignment;
  }

 private:
  template <class, class>
  friend class TMembersBuilder;
  std::vector<TFieldInfo> FFields;
  std::vector<TOmittedMember> FOmitted;
  std::vector<TPropertyInfo> FProperties;
  TAttributes FAttributes;
  std::size_t FCppSize = 0;
  std::size_t FCppAlignment = 1;
};

// An object instance seen through the description of one of its classes: Self points to the
// subobject of class Class. Null instance: Self == nullptr.
struct TInstance {
  void* Self = nullptr;
  const TClassInfo* Class = nullptr;
  explicit operator bool() const { return Self != nullptr; }
};

// Access to the generic list classes (TList<Item>, TObjectList<Item>): supplied by their description.
struct TListAccess {
  bool OwnsObjects = false;                  // TObjectList: items are owned objects
  const TTypeInfo* (*ItemType)() = nullptr;  // value type, or for object lists the item TClassInfo
  std::size_t (*Count)(void* list) = nullptr;
  void (*Clear)(void* list) = nullptr;
  // Value lists: make the list hold n default items; the address of item i.
  void (*Resize)(void* list, std::size_t n) = nullptr;
  void* (*ItemAddress)(void* list, std::size_t index) = nullptr;
  // Object lists: the item at i (null instance for a null item); append an instance created through
  // its class description (ownership passes to the list; false and the object freed when it is not
  // of the item class).
  TInstance (*Item)(void* list, std::size_t index) = nullptr;
  bool (*Append)(void* list, TInstance created) = nullptr;
};

class TClassInfo : public TTypeInfo {
 public:
  using TTypeInfo::TTypeInfo;

  const TClassInfo* Parent() const { return FParent; }
  // Fields the class itself declares, in declaration order.
  const std::vector<TFieldInfo>& DeclaredFields() const { return FFields; }
  // Every field: the class's own first, then its parent's, and so on up to the root.
  const std::vector<const TFieldInfo*>& Fields() const { return FAllFields; }
  // Members the class itself declares and names without persisting them.
  const std::vector<TOmittedMember>& OmittedMembers() const { return FOmitted; }
  const std::vector<TPropertyInfo>& DeclaredProperties() const { return FProperties; }
  const std::vector<const TPropertyInfo*>& Properties() const { return FAllProperties; }
  const TAttributes& Attributes() const { return FAttributes; }
  // The interfaces the class itself declares to implement (c.Implements<I>()), in declaration order.
  struct TImplementedInterface {
    const TInterfaceInfo* Interface;
    void* (*Cast)(void* self);  // the interface subobject of an object of this class
  };
  const std::vector<TImplementedInterface>& DeclaredInterfaces() const { return FInterfaces; }

  bool InheritsFrom(const TClassInfo& ancestor) const;  // true for the class itself
  // The pointer to the subobject of ancestor `target`; null when target is not an ancestor.
  void* Upcast(void* self, const TClassInfo& target) const;
  void* ToParent(void* self) const { return FToParent ? FToParent(self) : nullptr; }

  // Creation through the parameterless constructor (or the described factory).
  bool CanCreate() const { return FCreate != nullptr; }
  // True for a concrete class that can only be constructed with arguments (no parameterless
  // constructor, no factory): an object of it cannot come from a document, whatever its ancestors offer.
  bool DeclaresOnlyConstructorsWithParameters() const { return FOnlyConstructorsWithParameters; }
  TInstance Create() const;
  void Destroy(TInstance instance) const;  // deletes an instance made by Create (Self of this class)

  // List support of this class or its nearest ancestor that has one (null when none), with that
  // ancestor's description in listClass.
  const TListAccess* FindListAccess(const TClassInfo** listClass = nullptr) const;

  std::type_index CppType() const { return FCppType; }
  // sizeof and alignof of the C++ class, and whether it has a virtual table.
  std::size_t CppSize() const { return FCppSize; }
  std::size_t CppAlignment() const { return FCppAlignment; }
  bool IsPolymorphic() const { return FPolymorphic; }

  void* NewValue() const override { return nullptr; }
  void DeleteValue(void*) const override {}

 private:
  template <class, class>
  friend class TMembersBuilder;
  friend struct detail::TClassInfoAccess;
  const TClassInfo* FParent = nullptr;
  std::vector<TFieldInfo> FFields;
  std::vector<TOmittedMember> FOmitted;
  std::vector<TPropertyInfo> FProperties;
  std::vector<TImplementedInterface> FInterfaces;
  std::vector<const TFieldInfo*> FAllFields;
  std::vector<const TPropertyInfo*> FAllProperties;
  TAttributes FAttributes;
  void* (*FToParent)(void*) = nullptr;
  void* (*FCreate)() = nullptr;
  void (*FDestroy)(void*) = nullptr;
  bool FOnlyConstructorsWithParameters = false;
  const TListAccess* FList = nullptr;
  std::type_index FCppType = typeid(void);
  std::size_t FCppSize = 0;
  std::size_t FCppAlignment = 1;
  bool FPolymorphic = false;
};

// A field that holds an object: std::unique_ptr<C> (Owned) or C by value (embedded, never null).
class TObjectHolderInfo : public TTypeInfo {
 public:
  using TTypeInfo::TTypeInfo;
  virtual const TClassInfo& DeclaredClass() const = 0;
  // The held object with its actual class (as far as it is described); null instance when empty.
  virtual TInstance Get(void* holder) const = 0;
  virtual bool CanAssign() const = 0;
  // Takes ownership of an instance made by TClassInfo::Create; false (and the instance freed) when
  // the holder cannot take it or it is not of the declared class or a descendant.
  virtual bool Assign(void* holder, TInstance created) const = 0;
};

// An interface reference as a walk sees it: the interface subobject, the interface type it is held as,
// and the implementing object with its dynamic C++ type. Null reference: Pointer == nullptr.
struct TInterface {
  void* Pointer = nullptr;
  const TInterfaceInfo* Declared = nullptr;
  void* Object = nullptr;  // the most derived object
  std::type_index ObjectType = typeid(void);
  explicit operator bool() const { return Pointer != nullptr; }
};

// A described interface (DV_INTERFACE), which is also the type of a field holding one
// (std::shared_ptr<I>). An interface field is neither owned by the walk nor ever replaced by it.
class TInterfaceInfo : public TTypeInfo {
 public:
  using TTypeInfo::TTypeInfo;
  // The interface it extends, or null.
  virtual const TInterfaceInfo* Parent() const = 0;
  // The interface held by a field of this type (a null reference when the field is empty).
  virtual TInterface Get(const void* holder) const = 0;
  // Attributes of the interface type itself (DV_INTERFACE_ATTRIBUTES), not of those it extends.
  const TAttributes& Attributes() const { return FAttributes; }

 protected:
  TAttributes FAttributes;
};

// The run-time type of an interface reference: among the interfaces that the implementing object's
// described class and its ancestors declare to implement (the class's own first), the first whose
// subobject is the referenced one; null when the object's class is not described or declares none.
const TInterfaceInfo* GetInterfaceType(const TInterface& aInterface);

// ---------------------------------------------------------------------------------------------
// Coverage: a field left out of a description is silently not persisted, so the tests ask whether the
// description names every member the object stores. A byte range of the object that no described or
// omitted field, no list storage and no virtual table pointer covers, beyond the padding alignment
// requires, holds a member the description does not name. A member small enough to sit in such padding
// (a bool between a bool and a double) escapes the check, and so does a second virtual table pointer
// of multiple inheritance (reported as a range); test_support's ExpectEveryFieldRoundTrips adds the
// round trip that catches what the layout cannot.

struct TUndescribedStorage {
  std::string TypeName;  // qualified name of the class or record whose description misses a member
  std::size_t Offset;    // bytes from the start of the object
  std::size_t Size;
  std::string After;  // the member it follows ("" at the start of the object)
};

// The ranges of the object (seen through its actual class) that its class's description does not
// cover; empty when the description names every member. Nested objects and records are not entered.
std::vector<TUndescribedStorage> FindUndescribedStorage(TInstance aObject);
// The same for a record at aRecord of the described record type aType.
std::vector<TUndescribedStorage> FindUndescribedStorage(const TRecordInfo& aType, const void* aRecord);

// ---------------------------------------------------------------------------------------------
// Registry
// Process-wide per copy of this module, as are the frameworks' interceptor and mapping registries: a
// calculation library that links persistence statically has registries of its own. That holds only while
// the library exports nothing but its entries (dovetta_shared_library: hidden visibility, the modules'
// symbols hidden) and the program is not linked with -rdynamic.

// The class registered under a qualified name ("Unit.TClass", compared without regard to case), or null.
const TClassInfo* FindClass(std::string_view qualifiedName);
// The class described for a C++ type, or null.
const TClassInfo* FindClass(std::type_index cppType);
// Called by the descriptions; registering the same name twice keeps the first.
void RegisterClassInfo(const TClassInfo& info);

}  // namespace persistence

#include "persistence/type_info_impl.h"
