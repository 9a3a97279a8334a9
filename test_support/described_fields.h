// Walks over the described fields of an object and of everything it holds, for the tests of persisted
// classes: FillDescribedFields gives every field a value a new object does not have, and
// FindUndescribedMembers names the storage the descriptions leave uncovered
// (persistence::FindUndescribedStorage, each class and record once). persistence_round_trip.h builds the
// round trip on them.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "persistence/type_info.h"

namespace test_support {

namespace described_fields_detail {

using namespace persistence;

// Gives each value a value of its own: numbers count up, so no two fields hold the same one.
class TFiller {
 public:
  explicit TFiller(bool aCreateObjects) : FCreateObjects(aCreateObjects) {}

  void Object(TInstance aObject) {
    if (!aObject || FDepth > 3) return;  // a class may hold an object of its own class
    ++FDepth;
    ListItems(aObject);
    void* self = aObject.Self;
    for (const TClassInfo* c = aObject.Class; c && self; c = c->Parent()) {
      for (const TFieldInfo& field : c->DeclaredFields()) Value(*field.Type, field.AddressIn(self));
      self = c->ToParent(self);
    }
    --FDepth;
  }

  void Value(const TTypeInfo& aType, void* aValue) {
    switch (aType.Kind()) {
      case TTypeKind::tkInteger:
      case TTypeKind::tkInt64: {
        const auto& type = static_cast<const TIntegerTypeInfo&>(aType);
        std::int64_t next = 1 + FNext++ % 100;
        if (type.Get(aValue) == next) ++next;
        type.Set(aValue, next);
        break;
      }
      case TTypeKind::tkFloat:
        Float(static_cast<const TFloatTypeInfo&>(aType), aValue);
        break;
      case TTypeKind::tkBoolean:
        *static_cast<bool*>(aValue) = !*static_cast<bool*>(aValue);
        break;
      case TTypeKind::tkEnumeration: {
        const auto& type = static_cast<const TEnumInfo&>(aType);
        if (type.Count() > 1)
          type.Set(aValue, (type.Get(aValue) + 1 + FNext++ % (type.Count() - 1)) % type.Count());
        break;
      }
      case TTypeKind::tkSet: {
        const auto& type = static_cast<const TSetInfo&>(aType);
        const int count = type.ElementType().Count();
        std::vector<int> members{FNext++ % count, count - 1};
        std::sort(members.begin(), members.end());
        if (type.Get(aValue) == members) members.pop_back();
        type.Set(aValue, members);
        break;
      }
      case TTypeKind::tkString:
        *static_cast<std::string*>(aValue) = "Wert " + std::to_string(FNext++) + " \"\xC3\xA4\"/";
        break;
      case TTypeKind::tkChar:
        *static_cast<char*>(aValue) = static_cast<char>('a' + FNext++ % 26);
        break;
      case TTypeKind::tkRecord:
        Record(static_cast<const TRecordInfo&>(aType), aValue);
        break;
      case TTypeKind::tkArray:
      case TTypeKind::tkDynArray:
        Array(static_cast<const TArrayInfo&>(aType), aValue);
        break;
      case TTypeKind::tkObject:
        Held(static_cast<const TObjectHolderInfo&>(aType), aValue);
        break;
      case TTypeKind::tkClass:
      case TTypeKind::tkInterface:
        break;
    }
  }

 private:
  void Float(const TFloatTypeInfo& aType, void* aValue) {
    const int step = FNext++;
    double value = 0;
    switch (aType.Flavour()) {
      case TFloatFlavour::Double:
      case TFloatFlavour::Single:
        value = 0.5 + step;
        break;
      case TFloatFlavour::Date:
        value = 43000 + step;  // whole days: a date is written without its time
        break;
      case TFloatFlavour::Time:
        value = 0.25 * (1 + step % 3);  // 06:00, 12:00 or 18:00: whole milliseconds
        break;
      case TFloatFlavour::DateTime:
        value = 43000 + step + 0.5;
        break;
    }
    // A new object may hold the same value already: a quarter day more differs and stays exact.
    if (aType.Get(aValue) == value) value = aType.Flavour() == TFloatFlavour::Time ? 1 - value : value + 0.25;
    aType.Set(aValue, value);
  }

  void Record(const TRecordInfo& aType, void* aValue) {
    if (&aType == &TypeInfoOf<TGUID>()) {
      *static_cast<TGUID*>(aValue) =
          TGUID{static_cast<std::uint32_t>(FNext++), 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
      return;
    }
    for (const TFieldInfo& field : aType.Fields()) Value(*field.Type, field.AddressIn(aValue));
  }

  void Array(const TArrayInfo& aType, void* aValue) {
    if (aType.Kind() == TTypeKind::tkDynArray) aType.Resize(aValue, 2);
    for (std::size_t i = 0; i < aType.Count(aValue); ++i)
      Value(aType.ElementType(), aType.ElementAddress(aValue, i));
  }

  void Held(const TObjectHolderInfo& aType, void* aHolder) {
    TInstance object = aType.Get(aHolder);
    const TClassInfo& declared = aType.DeclaredClass();
    if (!object && FCreateObjects && FDepth < 3 && aType.CanAssign() && declared.CanCreate() &&
        aType.Assign(aHolder, declared.Create()))
      object = aType.Get(aHolder);
    Object(object);
  }

  // Two items in every list: values for a list of values, new objects of the item class for an object list.
  void ListItems(TInstance aList) {
    const TClassInfo* listClass = nullptr;
    const TListAccess* access = aList.Class->FindListAccess(&listClass);
    if (!access || !access->ItemType) return;
    void* list = aList.Class->Upcast(aList.Self, *listClass);
    const TTypeInfo& itemType = *access->ItemType();
    if (!access->OwnsObjects) {
      access->Resize(list, 2);
      for (std::size_t i = 0; i < 2; ++i) Value(itemType, access->ItemAddress(list, i));
      return;
    }
    const auto& itemClass = static_cast<const TClassInfo&>(itemType);
    if (!itemClass.CanCreate()) return;
    for (int i = 0; i < 2; ++i) {
      const TInstance item = itemClass.Create();
      if (access->Append(list, item)) Object(access->Item(list, access->Count(list) - 1));
    }
  }

  bool FCreateObjects;
  int FNext = 1;
  int FDepth = 0;
};

// Collects the undescribed storage of every object and record reachable from an object, each type once.
class TCoverage {
 public:
  std::vector<std::string> Found;

  void Object(TInstance aObject) {
    if (!aObject || !FSeen.insert(aObject.Class).second) return;
    for (const TUndescribedStorage& gap : FindUndescribedStorage(aObject)) Report(gap);
    const TClassInfo* listClass = nullptr;
    if (const TListAccess* access = aObject.Class->FindListAccess(&listClass)) {
      void* list = aObject.Class->Upcast(aObject.Self, *listClass);
      for (std::size_t i = 0; i < access->Count(list); ++i) {
        if (access->OwnsObjects)
          Object(access->Item(list, i));
        else
          Value(*access->ItemType(), access->ItemAddress(list, i));
      }
    }
    void* self = aObject.Self;
    for (const TClassInfo* c = aObject.Class; c && self; c = c->Parent()) {
      for (const TFieldInfo& field : c->DeclaredFields()) Value(*field.Type, field.AddressIn(self));
      self = c->ToParent(self);
    }
  }

  void Value(const TTypeInfo& aType, void* aValue) {
    if (aType.Kind() == TTypeKind::tkObject) {
      Object(static_cast<const TObjectHolderInfo&>(aType).Get(aValue));
    } else if (aType.Kind() == TTypeKind::tkRecord) {
      const auto& record = static_cast<const TRecordInfo&>(aType);
      if (!FSeen.insert(&record).second) return;
      for (const TUndescribedStorage& gap : FindUndescribedStorage(record, aValue)) Report(gap);
      for (const TFieldInfo& field : record.Fields()) Value(*field.Type, field.AddressIn(aValue));
    } else if (aType.Kind() == TTypeKind::tkArray || aType.Kind() == TTypeKind::tkDynArray) {
      const auto& array = static_cast<const TArrayInfo&>(aType);
      for (std::size_t i = 0; i < array.Count(aValue); ++i)
        Value(array.ElementType(), array.ElementAddress(aValue, i));
    }
  }

 private:
  void Report(const TUndescribedStorage& aGap) {
    Found.push_back(aGap.TypeName + ": " + std::to_string(aGap.Size) + " bytes at offset " +
                    std::to_string(aGap.Offset) + (aGap.After.empty() ? "" : " after " + aGap.After) +
                    " are no described or omitted member");
  }
  std::set<const TTypeInfo*> FSeen;
};

}  // namespace described_fields_detail

// Gives every described field of the object, and of everything it holds, a value a new object does not
// have (lists get two items). aCreateObjects gives null owned objects a new object of their declared class.
inline void FillDescribedFields(persistence::TInstance aObject, bool aCreateObjects) {
  described_fields_detail::TFiller(aCreateObjects).Object(aObject);
}

// One line for each range of storage, in the object and everything it holds, that its description
// leaves uncovered.
inline std::vector<std::string> FindUndescribedMembers(persistence::TInstance aObject) {
  described_fields_detail::TCoverage coverage;
  coverage.Object(aObject);
  return coverage.Found;
}

}  // namespace test_support
