#include "core/calc/described_assign.h"

#include <cstdint>
#include <string>

namespace core {

namespace {

using namespace persistence;

void CopyObjectFields(TInstance aTarget, TInstance aSource);

// A copy of aSource as a new instance of its own class; null when the class cannot be created.
TInstance NewCopy(TInstance aSource) {
  if (!aSource || !aSource.Class->CanCreate()) return {};
  TInstance copy = aSource.Class->Create();
  CopyObjectFields(copy, aSource);
  return copy;
}

void CopyObjectItems(void* aTarget, void* aSource, const TListAccess& aList) {
  aList.Clear(aTarget);
  const std::size_t count = aList.Count(aSource);
  for (std::size_t i = 0; i < count; ++i)
    if (TInstance copy = NewCopy(aList.Item(aSource, i))) aList.Append(aTarget, copy);
}

void CopyValue(const TTypeInfo& aType, void* aTarget, const void* aSource);

void CopyValueItems(void* aTarget, void* aSource, const TListAccess& aList) {
  const std::size_t count = aList.Count(aSource);
  aList.Clear(aTarget);
  aList.Resize(aTarget, count);
  for (std::size_t i = 0; i < count; ++i)
    CopyValue(*aList.ItemType(), aList.ItemAddress(aTarget, i), aList.ItemAddress(aSource, i));
}

void CopyHeldObject(const TObjectHolderInfo& aHolder, void* aTarget, const void* aSource) {
  TInstance source = aHolder.Get(const_cast<void*>(aSource));
  TInstance target = aHolder.Get(aTarget);
  if (!aHolder.CanAssign()) {  // embedded: same class on both sides
    if (source && target) CopyObjectFields(target, source);
    return;
  }
  if (target && source && target.Class == source.Class) return CopyObjectFields(target, source);
  if (!source) {
    aHolder.ResetValue(aTarget);
    return;
  }
  if (TInstance copy = NewCopy(source)) aHolder.Assign(aTarget, copy);
}

void CopyValue(const TTypeInfo& aType, void* aTarget, const void* aSource) {
  switch (aType.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      const auto& type = static_cast<const TIntegerTypeInfo&>(aType);
      type.Set(aTarget, type.Get(aSource));
      break;
    }
    case TTypeKind::tkFloat: {
      const auto& type = static_cast<const TFloatTypeInfo&>(aType);
      type.Set(aTarget, type.Get(aSource));
      break;
    }
    case TTypeKind::tkBoolean:
      *static_cast<bool*>(aTarget) = *static_cast<const bool*>(aSource);
      break;
    case TTypeKind::tkEnumeration: {
      const auto& type = static_cast<const TEnumInfo&>(aType);
      type.Set(aTarget, type.Get(aSource));
      break;
    }
    case TTypeKind::tkSet: {
      const auto& type = static_cast<const TSetInfo&>(aType);
      type.Set(aTarget, type.Get(aSource));
      break;
    }
    case TTypeKind::tkString:
      *static_cast<std::string*>(aTarget) = *static_cast<const std::string*>(aSource);
      break;
    case TTypeKind::tkChar:
      *static_cast<char*>(aTarget) = *static_cast<const char*>(aSource);
      break;
    case TTypeKind::tkRecord:
      for (const TFieldInfo& field : static_cast<const TRecordInfo&>(aType).Fields())
        CopyValue(*field.Type, field.AddressIn(aTarget), field.AddressIn(aSource));
      break;
    case TTypeKind::tkArray:
    case TTypeKind::tkDynArray: {
      const auto& array = static_cast<const TArrayInfo&>(aType);
      const std::size_t count = array.Count(aSource);
      if (!array.Resize(aTarget, count)) break;
      for (std::size_t i = 0; i < count; ++i)
        CopyValue(array.ElementType(), array.ElementAddress(aTarget, i), array.ElementAddress(aSource, i));
      break;
    }
    case TTypeKind::tkObject:
      CopyHeldObject(static_cast<const TObjectHolderInfo&>(aType), aTarget, aSource);
      break;
    case TTypeKind::tkClass:
    case TTypeKind::tkInterface:
      break;
  }
}

// aSource is of aTarget's class or below; copies the fields of aTarget's class chain and, for a
// list, its items.
void CopyObjectFields(TInstance aTarget, TInstance aSource) {
  void* source = aSource.Class->Upcast(aSource.Self, *aTarget.Class);
  if (source == aTarget.Self) return;
  const TClassInfo* listClass = nullptr;
  if (const TListAccess* list = aTarget.Class->FindListAccess(&listClass)) {
    void* targetList = aTarget.Class->Upcast(aTarget.Self, *listClass);
    void* sourceList = aTarget.Class->Upcast(source, *listClass);
    if (list->OwnsObjects)
      CopyObjectItems(targetList, sourceList, *list);
    else
      CopyValueItems(targetList, sourceList, *list);
  }
  void* target = aTarget.Self;
  for (const TClassInfo* c = aTarget.Class; c && target && source; c = c->Parent()) {
    for (const TFieldInfo& field : c->DeclaredFields())
      CopyValue(*field.Type, field.AddressIn(target), field.AddressIn(static_cast<const void*>(source)));
    target = c->ToParent(target);
    source = c->ToParent(source);
  }
}

}  // namespace

void AssignDescribed(persistence::TInstance aTarget, persistence::TInstance aSource) {
  if (!aTarget || !aSource || !aSource.Class->InheritsFrom(*aTarget.Class))
    throw EInvalidCast(
        "Invalid class typecast: " + (aSource ? aSource.Class->QualifiedName() : std::string("nil")) +
        " as " + (aTarget ? aTarget.Class->QualifiedName() : std::string("nil")));
  CopyObjectFields(aTarget, aSource);
}

}  // namespace core
