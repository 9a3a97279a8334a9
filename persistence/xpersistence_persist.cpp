// TJsonPersist, its registries, the proxies and the walk over objects, lists and object lists.
#include "persistence/xpersistence_persist.h"

#include <algorithm>

#include "foundation/ascii_text.h"
#include "persistence/graphics.h"
#include "persistence/xpersistence_image.h"
#include "persistence/xpersistence_printer.h"

namespace persistence::xPersistence {

namespace {

const std::string kTypeMember = "@Type";
const std::string kItemsMember = "@Items";

using foundation::SameTextAscii;

// One member of an instance as the walk sees it: a field or a property.
struct TMember {
  const TFieldInfo* Field = nullptr;
  const TPropertyInfo* Property = nullptr;
  const std::string& Name() const { return Field ? Field->Name : Property->Name; }
  const TTypeInfo& Type() const { return Field ? *Field->Type : *Property->Type; }
  const TAttributes& Attributes() const { return Field ? Field->Attributes : Property->Attributes; }
  const TClassInfo& Owner() const {
    return static_cast<const TClassInfo&>(Field ? *Field->Owner : *Property->Owner);
  }
};

std::vector<TMember> MembersOf(const TClassInfo& aClass, TPersistInstanceData aData, bool aForLoading) {
  std::vector<TMember> members;
  switch (aData) {
    case TPersistInstanceData::pidFields:
      for (const TFieldInfo* field : aClass.Fields()) members.push_back({field, nullptr});
      break;
    case TPersistInstanceData::pidDeclaredFields:
      for (const TFieldInfo& field : aClass.DeclaredFields()) members.push_back({&field, nullptr});
      break;
    case TPersistInstanceData::pidProperties:
      for (const TPropertyInfo* property : aClass.Properties())
        if (!aForLoading || property->IsWritable()) members.push_back({nullptr, property});
      break;
    case TPersistInstanceData::pidDeclaredProperties:
      for (const TPropertyInfo& property : aClass.DeclaredProperties())
        if (!aForLoading || property.IsWritable()) members.push_back({nullptr, &property});
      break;
    case TPersistInstanceData::pidNone:
      break;
  }
  return members;
}

std::string JsonNameOf(const TMember& aMember) {
  const Persist* persist = FindAttribute<Persist>(aMember.Attributes());
  return persist && !persist->Name().empty() ? persist->Name() : aMember.Name();
}

// The address of the subobject of aTarget's class inside an instance.
void* SubobjectOf(TInstance aInstance, const TClassInfo& aTarget) {
  if (aInstance.Class == &aTarget) return aInstance.Self;
  return aInstance.Class->Upcast(aInstance.Self, aTarget);
}

TPersistInstanceOptions MemberOptions(const TAttributes* aAttributes, TPersistInstanceOptions aInherited) {
  if (aAttributes == nullptr) return aInherited;
  const PersistInstance* attribute = FindAttribute<PersistInstance>(*aAttributes);
  return attribute ? attribute->InstanceOptions() : aInherited;
}

// The PersistList (or, with aObjectList, PersistObjectList) attribute of the member or else the class.
const PersistList* ListAttribute(const TAttributes* aMemberAttributes, const TClassInfo& aClass,
                                 bool aObjectList) {
  auto find = [&](const TAttributes& attributes) -> const PersistList* {
    if (aObjectList) return FindAttribute<PersistObjectList>(attributes);
    return FindAttribute<PersistList>(attributes);
  };
  if (aMemberAttributes != nullptr)
    if (const PersistList* attribute = find(*aMemberAttributes)) return attribute;
  for (const TClassInfo* c = &aClass; c != nullptr; c = c->Parent())
    if (const PersistList* attribute = find(c->Attributes())) return attribute;
  return nullptr;
}

// Destroys instances made during a load unless they were handed on.
class TCreatedInstances {
 public:
  ~TCreatedInstances() {
    for (TInstance instance : FItems)
      if (instance) instance.Class->Destroy(instance);
  }
  void Add(TInstance aInstance) { FItems.push_back(aInstance); }
  std::vector<TInstance> Release() { return std::exchange(FItems, {}); }

 private:
  std::vector<TInstance> FItems;
};

}  // namespace

// ---- TJsonPersist
// --------------------------------------------------------------------------------------------

TJsonPersist::TJsonPersist() = default;

TJsonPersist::~TJsonPersist() {
  // Proxies observe the owned values: drop them first.
  fOwnedProxies.clear();
  fOwnedValues.clear();
}

TJsonPersist::TRegistries& TJsonPersist::Global() {
  static TRegistries registries = [] {
    TRegistries r;
    r.RecordInterceptors[TypeInfoOf<TGUID>().QualifiedName()] = &MakeRecordInterceptor<TGuidInterceptor>;
    r.InstanceInterceptors[ClassInfoOf<TGraphic>().QualifiedName()] =
        &MakeInstanceInterceptor<TImageInterceptor<TGraphic>>;
    r.InstanceInterceptors[ClassInfoOf<TPicture>().QualifiedName()] =
        &MakeInstanceInterceptor<TImageInterceptor<TPicture>>;
    r.InstanceInterceptors[ClassInfoOf<TImage>().QualifiedName()] =
        &MakeInstanceInterceptor<TImageInterceptor<TImage>>;
    return r;
  }();
  return registries;
}

// ---- load issues

namespace {
// Enough of a value to recognise it in the file; a whole nested record would drown the message.
constexpr std::size_t kMaxFoundLength = 80;
}  // namespace

void TJsonPersist::NoteLoadIssue(TLoadIssueKind aKind, std::string_view aName, const TJSONValue* aFound) {
  TLoadIssue issue{aKind, fPath, {}};
  if (!aName.empty()) {
    if (!issue.Path.empty()) issue.Path += '.';
    issue.Path += aName;
  }
  if (aFound != nullptr) {
    issue.Found = TJsonCompactPrinter(aFound).ToString();
    if (issue.Found.size() > kMaxFoundLength) issue.Found = issue.Found.substr(0, kMaxFoundLength) + "...";
  }
  fLoadIssues.push_back(std::move(issue));
}

TJsonPersist::TPathScope::TPathScope(TJsonPersist& aOwner, std::string_view aName)
    : fOwner(aOwner), fLength(aOwner.fPath.size()) {
  if (!fOwner.fPath.empty()) fOwner.fPath += '.';
  fOwner.fPath += aName;
}

TJsonPersist::TPathScope::TPathScope(TJsonPersist& aOwner, std::size_t aIndex)
    : fOwner(aOwner), fLength(aOwner.fPath.size()) {
  fOwner.fPath += '[' + std::to_string(aIndex) + ']';
}

TJsonPersist::TPathScope::~TPathScope() {
  fOwner.fPath.resize(fLength);
}

TJsonObjectProxy& TJsonPersist::CreateRootObject() {
  return AdoptRootObject(std::make_unique<TJSONObject>());
}

TJsonArrayProxy& TJsonPersist::CreateRootArray() {
  auto array = std::make_unique<TJSONArray>();
  TJSONArray& observer = *array;
  fOwnedValues.push_back(std::move(array));
  return TJsonArrayProxy::Create(observer, *this);
}

TJsonObjectProxy& TJsonPersist::SetRootObject(TJSONObject& aJsonObject) {
  return TJsonObjectProxy::Create(aJsonObject, *this);
}

TJsonArrayProxy& TJsonPersist::SetRootArray(TJSONArray& aJsonArray) {
  return TJsonArrayProxy::Create(aJsonArray, *this);
}

TJsonObjectProxy& TJsonPersist::AdoptRootObject(std::unique_ptr<TJSONObject> aJsonObject) {
  TJSONObject& observer = *aJsonObject;
  fOwnedValues.push_back(std::move(aJsonObject));
  return TJsonObjectProxy::Create(observer, *this);
}

void TJsonPersist::Flush() {
  fListInfos.clear();
  fOwnedProxies.clear();
  fOwnedValues.clear();
}

void TJsonPersist::RegisterProxy(std::unique_ptr<TCustomJsonProxy> aProxy) {
  fOwnedProxies.push_back(std::move(aProxy));
}

void TJsonPersist::AddTypeMapping(TRegistries& aRegistries, const std::string& aOld,
                                  const std::string& aNew) {
  if (aOld.empty() || SameTextAscii(aOld, aNew)) return;
  aRegistries.TypeMap[aOld] = aNew;
}

void TJsonPersist::Register_RecordInterceptor(const TTypeInfo& aType, TRecordInterceptorClass aInterceptor) {
  if (aInterceptor) fOwn.RecordInterceptors[aType.QualifiedName()] = aInterceptor;
}
void TJsonPersist::Register_InstanceInterceptor(const TTypeInfo& aClass,
                                                TInstanceInterceptorClass aInterceptor) {
  if (aInterceptor) fOwn.InstanceInterceptors[aClass.QualifiedName()] = aInterceptor;
}
void TJsonPersist::Register_TypeMapping(const std::string& aOld, const std::string& aNew) {
  AddTypeMapping(fOwn, aOld, aNew);
}
void TJsonPersist::Unregister_RecordInterceptor(const TTypeInfo& aType) {
  fOwn.RecordInterceptors.erase(aType.QualifiedName());
}
void TJsonPersist::Unregister_InstanceInterceptor(const TTypeInfo& aClass) {
  fOwn.InstanceInterceptors.erase(aClass.QualifiedName());
}
void TJsonPersist::Unregister_TypeMapping(const std::string& aOld) {
  fOwn.TypeMap.erase(aOld);
}

void TJsonPersist::Register_Global_RecordInterceptor(const TTypeInfo& aType,
                                                     TRecordInterceptorClass aInterceptor) {
  if (aInterceptor) Global().RecordInterceptors[aType.QualifiedName()] = aInterceptor;
}
void TJsonPersist::Register_Global_InstanceInterceptor(const TTypeInfo& aClass,
                                                       TInstanceInterceptorClass aInterceptor) {
  if (aInterceptor) Global().InstanceInterceptors[aClass.QualifiedName()] = aInterceptor;
}
void TJsonPersist::Register_Global_TypeMapping(const std::string& aOld, const std::string& aNew) {
  AddTypeMapping(Global(), aOld, aNew);
}
void TJsonPersist::Unregister_Global_RecordInterceptor(const TTypeInfo& aType) {
  Global().RecordInterceptors.erase(aType.QualifiedName());
}
void TJsonPersist::Unregister_Global_InstanceInterceptor(const TTypeInfo& aClass) {
  Global().InstanceInterceptors.erase(aClass.QualifiedName());
}
void TJsonPersist::Unregister_Global_TypeMapping(const std::string& aOld) {
  Global().TypeMap.erase(aOld);
}

void TJsonPersist::Register_Global_EnumerationMapping(const TEnumInfo& aTypeInfo, const std::string& aOldName,
                                                      int aNewValue) {
  if (!aTypeInfo.IsValid(aNewValue)) return;
  const std::string& current = aTypeInfo.NameOf(aNewValue);
  if (SameTextAscii(aOldName, current)) return;
  Global().EnumerationMap[TEnumerationKey{&aTypeInfo, foundation::AsciiLowerCase(aOldName), -1}] = current;
}

void TJsonPersist::Unregister_Global_EnumerationMapping(const TEnumInfo& aTypeInfo,
                                                        const std::string& aOldName) {
  Global().EnumerationMap.erase(TEnumerationKey{&aTypeInfo, foundation::AsciiLowerCase(aOldName), -1});
}

TRecordInterceptorClass TJsonPersist::FindRecordInterceptor(const TTypeInfo& aType,
                                                            const TFieldInfo* aFieldOrProperty) const {
  if (aFieldOrProperty != nullptr)
    if (const auto* attribute = FindAttribute<PersistInterceptor>(aFieldOrProperty->Attributes))
      if (attribute->RecordInterceptorClass()) return attribute->RecordInterceptorClass();
  if (aType.Kind() == TTypeKind::tkRecord)
    if (const auto* attribute =
            FindAttribute<PersistInterceptor>(static_cast<const TRecordInfo&>(aType).Attributes()))
      if (attribute->RecordInterceptorClass()) return attribute->RecordInterceptorClass();
  const std::string& name = aType.QualifiedName();
  if (auto it = fOwn.RecordInterceptors.find(name); it != fOwn.RecordInterceptors.end()) return it->second;
  const TRegistries& global = Global();
  if (auto it = global.RecordInterceptors.find(name); it != global.RecordInterceptors.end())
    return it->second;
  return nullptr;
}

TInstanceInterceptorClass TJsonPersist::FindInstanceInterceptor(const TClassInfo& aClass,
                                                                const TFieldInfo* aFieldOrProperty) const {
  if (aFieldOrProperty != nullptr)
    if (const auto* attribute = FindAttribute<PersistInterceptor>(aFieldOrProperty->Attributes))
      if (attribute->InstanceInterceptorClass()) return attribute->InstanceInterceptorClass();
  if (const auto* attribute = FindAttribute<PersistInterceptor>(aClass.Attributes()))
    if (attribute->InstanceInterceptorClass()) return attribute->InstanceInterceptorClass();
  const TRegistries& global = Global();
  for (const TClassInfo* c = &aClass; c != nullptr; c = c->Parent()) {
    const std::string& name = c->QualifiedName();
    if (auto it = fOwn.InstanceInterceptors.find(name); it != fOwn.InstanceInterceptors.end())
      return it->second;
    if (auto it = global.InstanceInterceptors.find(name); it != global.InstanceInterceptors.end())
      return it->second;
  }
  return nullptr;
}

std::string TJsonPersist::MapTypeName(const std::string& aQualifiedName) const {
  if (auto it = fOwn.TypeMap.find(aQualifiedName); it != fOwn.TypeMap.end()) return it->second;
  const TRegistries& global = Global();
  if (auto it = global.TypeMap.find(aQualifiedName); it != global.TypeMap.end()) return it->second;
  return aQualifiedName;
}

std::optional<std::string> TJsonPersist::MapEnumerationName(const TEnumInfo& aTypeInfo,
                                                            const std::string& aName) const {
  const TEnumerationKey key{&aTypeInfo, foundation::AsciiLowerCase(aName), -1};
  if (auto it = fOwn.EnumerationMap.find(key); it != fOwn.EnumerationMap.end()) return it->second;
  const TRegistries& global = Global();
  if (auto it = global.EnumerationMap.find(key); it != global.EnumerationMap.end()) return it->second;
  return std::nullopt;
}

std::optional<std::string> TJsonPersist::MapEnumerationValue(const TEnumInfo& aTypeInfo,
                                                             std::int64_t aValue) const {
  const TRegistries& global = Global();
  if (fOwn.EnumerationMap.empty() && global.EnumerationMap.empty()) return std::nullopt;
  const TEnumerationKey key{&aTypeInfo, std::string(), aValue};
  if (auto it = fOwn.EnumerationMap.find(key); it != fOwn.EnumerationMap.end()) return it->second;
  if (auto it = global.EnumerationMap.find(key); it != global.EnumerationMap.end()) return it->second;
  return std::nullopt;
}

const TJsonPersist::TListInfo& TJsonPersist::GetListInfo(const TClassInfo& aClass) {
  auto [it, inserted] = fListInfos.try_emplace(aClass.QualifiedName());
  if (inserted) {
    const TListAccess* access = aClass.FindListAccess();
    if (access != nullptr && access->Count && access->Clear && access->ItemType) {
      it->second.Access = access;
      it->second.ItemType = access->ItemType();
      const bool valueOps = access->Resize && access->ItemAddress;
      const bool objectOps = access->Item && access->Append;
      it->second.Valid = it->second.ItemType != nullptr && (access->OwnsObjects ? objectOps : valueOps);
    }
  }
  return it->second;
}

// ---- proxies --------------------------------------------------------------------------------------------

TJsonObjectProxy& TJsonObjectProxy::Create(TJSONObject& aJsonObject, TJsonPersist& aOwner) {
  auto proxy = std::make_unique<TJsonObjectProxy>(aJsonObject, aOwner);
  TJsonObjectProxy& observer = *proxy;
  aOwner.RegisterProxy(std::move(proxy));
  return observer;
}

TJsonArrayProxy& TJsonArrayProxy::Create(TJSONArray& aJsonArray, TJsonPersist& aOwner) {
  auto proxy = std::make_unique<TJsonArrayProxy>(aJsonArray, aOwner);
  TJsonArrayProxy& observer = *proxy;
  aOwner.RegisterProxy(std::move(proxy));
  return observer;
}

TJsonObjectProxy* TJsonObjectProxy::GetObject(std::string_view aName) const {
  TJSONValue* value = fJsonObject.GetValue(aName);
  if (value == nullptr || !value->IsObject()) return nullptr;
  return &TJsonObjectProxy::Create(static_cast<TJSONObject&>(*value), fJsonPersist);
}

TJsonArrayProxy* TJsonObjectProxy::GetArray(std::string_view aName) const {
  TJSONValue* value = fJsonObject.GetValue(aName);
  if (value == nullptr || !value->IsArray()) return nullptr;
  return &TJsonArrayProxy::Create(static_cast<TJSONArray&>(*value), fJsonPersist);
}

std::pair<std::string, const TJSONValue*> TJsonObjectProxy::GetJsonPair(std::size_t aIndex) const {
  const TJSONPair* pair = fJsonObject.Pairs(aIndex);
  if (pair == nullptr) return {std::string(), nullptr};
  return {pair->Name, pair->Value.get()};
}

bool TJsonObjectProxy::GetValue(std::string_view aName, const TTypeInfo& aType, void* aValue) const {
  const TJSONValue* value = fJsonObject.GetValue(aName);
  if (value == nullptr ||
      JsonToValue(fJsonPersist, value, aType, aValue, nullptr) != TJsonToValueResult::Stored)
    SetZeroValue(aType, aValue);
  return value != nullptr;
}

const TClassInfo* TJsonObjectProxy::GetTypeName(const TClassInfo* aFallbackValue) const {
  const TJSONValue* value = fJsonObject.GetValue(kTypeMember);
  if (value == nullptr || !value->IsString()) return aFallbackValue;
  const TClassInfo* found =
      FindClass(fJsonPersist.MapTypeName(static_cast<const TJSONString&>(*value).Value()));
  // A file may name any class; only the declared class or a descendant of it can take the member.
  if (found == nullptr || (aFallbackValue != nullptr && !found->InheritsFrom(*aFallbackValue)))
    return aFallbackValue;
  return found;
}

void TJsonObjectProxy::AddValue(const std::string& aName, const TTypeInfo& aType, const void* aValue,
                                const TFieldInfo* aFieldOrProperty) {
  fJsonObject.AddPair(aName, ValueToJson(fJsonPersist, aType, aValue, aFieldOrProperty));
}

void TJsonObjectProxy::AddJsonValue(const std::string& aName, std::unique_ptr<TJSONValue> aValue) {
  fJsonObject.AddPair(aName, std::move(aValue));
}

TJsonObjectProxy& TJsonObjectProxy::AddObject(const std::string& aName) {
  auto* object = static_cast<TJSONObject*>(fJsonObject.AddPair(aName, std::make_unique<TJSONObject>()));
  return TJsonObjectProxy::Create(*object, fJsonPersist);
}

TJsonArrayProxy& TJsonObjectProxy::AddArray(const std::string& aName) {
  auto* array = static_cast<TJSONArray*>(fJsonObject.AddPair(aName, std::make_unique<TJSONArray>()));
  return TJsonArrayProxy::Create(*array, fJsonPersist);
}

void TJsonObjectProxy::AddTypeName(const TClassInfo& aClass) {
  fJsonObject.AddPair(kTypeMember, std::make_unique<TJSONString>(aClass.QualifiedName()));
}

bool TJsonArrayProxy::GetValue(std::size_t aIndex, const TTypeInfo& aType, void* aValue) const {
  const TJSONValue* value = fJsonArray.Items(aIndex);
  if (value == nullptr ||
      JsonToValue(fJsonPersist, value, aType, aValue, nullptr) != TJsonToValueResult::Stored)
    SetZeroValue(aType, aValue);
  return value != nullptr;
}

std::vector<TJsonObjectProxy*> TJsonArrayProxy::GetObjects() const {
  std::vector<TJsonObjectProxy*> result;
  for (std::size_t i = 0; i < fJsonArray.Count(); ++i)
    if (TJSONValue* value = fJsonArray.Items(i); value->IsObject())
      result.push_back(&TJsonObjectProxy::Create(static_cast<TJSONObject&>(*value), fJsonPersist));
  return result;
}

void TJsonArrayProxy::AddValue(const TTypeInfo& aType, const void* aValue,
                               const TFieldInfo* aFieldOrProperty) {
  fJsonArray.Add(ValueToJson(fJsonPersist, aType, aValue, aFieldOrProperty));
}

void TJsonArrayProxy::AddJsonValue(std::unique_ptr<TJSONValue> aValue) {
  fJsonArray.Add(std::move(aValue));
}

TJsonObjectProxy& TJsonArrayProxy::AddObject() {
  auto* object = static_cast<TJSONObject*>(fJsonArray.Add(std::make_unique<TJSONObject>()));
  return TJsonObjectProxy::Create(*object, fJsonPersist);
}

TJsonArrayProxy& TJsonArrayProxy::AddArray() {
  auto* array = static_cast<TJSONArray*>(fJsonArray.Add(std::make_unique<TJSONArray>()));
  return TJsonArrayProxy::Create(*array, fJsonPersist);
}

// ---- saving objects ---------------------------------------------------------------------------------------

void TJsonObjectProxy::AddInstanceValues(TInstance aInstance, TPersistInstanceOptions aInstanceOptions) {
  if (!aInstance) return;
  for (const TMember& member : MembersOf(*aInstance.Class, aInstanceOptions.PersistInstanceData, false)) {
    if (FindAttribute<DoNotPersist>(member.Attributes())) continue;
    const std::string name = JsonNameOf(member);
    void* self = SubobjectOf(aInstance, member.Owner());
    if (self == nullptr) continue;
    if (member.Property != nullptr) {
      const TTypeInfo& type = member.Type();
      if (type.Kind() == TTypeKind::tkObject || type.Kind() == TTypeKind::tkClass) continue;
      void* value = type.NewValue();
      if (value == nullptr) continue;
      try {
        member.Property->Get(member.Property->Access, self, value);
        fJsonObject.AddPair(name, ValueToJson(fJsonPersist, type, value, nullptr));
      } catch (...) {
        type.DeleteValue(value);
        throw;
      }
      type.DeleteValue(value);
      continue;
    }
    const TFieldInfo& field = *member.Field;
    if (field.Type->Kind() != TTypeKind::tkObject) {
      fJsonObject.AddPair(name, ValueToJson(fJsonPersist, *field.Type, field.AddressIn(self), &field));
      continue;
    }
    if (aInstanceOptions.PersistInstanceNested != TPersistInstanceNested::pinIncludedNestedInstances &&
        !FindAttribute<Persist>(field.Attributes))
      continue;
    const auto& holder = static_cast<const TObjectHolderInfo&>(*field.Type);
    const TInstance nested = holder.Get(field.AddressIn(self));
    if (!nested)
      fJsonObject.AddPair(name, std::make_unique<TJSONNull>());
    else
      AddNestedInstance(name, nested, aInstanceOptions, &field);
  }
}

void TJsonObjectProxy::AddNestedInstance(const std::string& aName, TInstance aInstance,
                                         TPersistInstanceOptions aInstanceOptions,
                                         const TFieldInfo* aFieldOrProperty) {
  const TAttributes* memberAttributes = aFieldOrProperty ? &aFieldOrProperty->Attributes : nullptr;
  const TPersistInstanceOptions options = MemberOptions(memberAttributes, aInstanceOptions);
  if (const TInstanceInterceptorClass interceptorClass =
          fJsonPersist.FindInstanceInterceptor(*aInstance.Class, aFieldOrProperty)) {
    const std::unique_ptr<TInstanceInterceptor> interceptor = interceptorClass(fJsonPersist);
    interceptor->AddInstanceValue(*this, aName, aInstance, aFieldOrProperty, options);
    return;
  }
  if (ListAttribute(memberAttributes, *aInstance.Class, false)) {
    AddObject(aName).AddListInstanceValues(aInstance);
    return;
  }
  if (ListAttribute(memberAttributes, *aInstance.Class, true)) {
    AddObject(aName).AddObjectListInstanceValues(aInstance, options);
    return;
  }
  if (options.PersistInstanceData == TPersistInstanceData::pidNone) return;
  TJsonObjectProxy& nested = AddObject(aName);
  if (options.PersistInstanceTypeName == TPersistInstanceTypeName::pitAlwaysSaveType)
    nested.AddTypeName(*aInstance.Class);
  nested.AddInstanceValues(aInstance, options);
}

void TJsonObjectProxy::AddListInstanceValues(TInstance aInstance) {
  TJsonArrayProxy& items = AddArray(kItemsMember);
  if (!aInstance) return;
  const TClassInfo* listClass = nullptr;
  if (aInstance.Class->FindListAccess(&listClass) == nullptr) return;
  const TJsonPersist::TListInfo& info = fJsonPersist.GetListInfo(*aInstance.Class);
  if (!info.Valid || info.Access->OwnsObjects) return;  // objects convert to nothing in the value form
  void* list = SubobjectOf(aInstance, *listClass);
  const std::size_t count = info.Access->Count(list);
  for (std::size_t i = 0; i < count; ++i) items.AddValue(*info.ItemType, info.Access->ItemAddress(list, i));
}

void TJsonObjectProxy::AddObjectListInstanceValues(TInstance aInstance,
                                                   TPersistInstanceOptions aInstanceOptions) {
  TJsonArrayProxy& items = AddArray(kItemsMember);
  if (!aInstance) return;
  const TClassInfo* listClass = nullptr;
  if (aInstance.Class->FindListAccess(&listClass) == nullptr) return;
  const TJsonPersist::TListInfo& info = fJsonPersist.GetListInfo(*aInstance.Class);
  if (!info.Valid || !info.Access->OwnsObjects) return;
  void* list = SubobjectOf(aInstance, *listClass);
  const std::size_t count = info.Access->Count(list);
  for (std::size_t i = 0; i < count; ++i) {
    const TInstance item = info.Access->Item(list, i);
    // The program's lists hold no null items; one is kept in its place as null.
    if (!item) {
      items.AddJsonValue(std::make_unique<TJSONNull>());
      continue;
    }
    TJsonObjectProxy& itemObject = items.AddObject();
    if (aInstanceOptions.PersistInstanceTypeName != TPersistInstanceTypeName::pitNeverSaveType)
      itemObject.AddTypeName(*item.Class);
    if (ListAttribute(nullptr, *item.Class, false))
      itemObject.AddListInstanceValues(item);
    else if (ListAttribute(nullptr, *item.Class, true))
      itemObject.AddObjectListInstanceValues(item, aInstanceOptions);
    else
      itemObject.AddInstanceValues(item, aInstanceOptions);
  }
}

// ---- loading objects
// ---------------------------------------------------------------------------------------

void TJsonObjectProxy::SetInstanceValues(TInstance aInstance, TPersistInstanceOptions aInstanceOptions) {
  if (!aInstance) return;
  for (const TMember& member : MembersOf(*aInstance.Class, aInstanceOptions.PersistInstanceData, true)) {
    if (FindAttribute<DoNotPersist>(member.Attributes())) continue;
    const std::string name = JsonNameOf(member);
    void* self = SubobjectOf(aInstance, member.Owner());
    if (self == nullptr) continue;
    const TJSONValue* json = fJsonObject.GetValue(name);
    if (member.Property != nullptr) {
      const TTypeInfo& type = member.Type();
      if (json == nullptr || type.Kind() == TTypeKind::tkObject || type.Kind() == TTypeKind::tkClass)
        continue;
      void* value = type.NewValue();
      if (value == nullptr) continue;
      try {
        member.Property->Get(member.Property->Access, self, value);
        const TJsonToValueResult result = JsonToValue(fJsonPersist, json, type, value, nullptr);
        if (result != TJsonToValueResult::Stored)
          fJsonPersist.NoteLoadIssue(TJsonPersist::TLoadIssueKind::Unreadable, name, json);
        if (result == TJsonToValueResult::Empty) SetZeroValue(type, value);
        if (result != TJsonToValueResult::Unchanged)
          member.Property->Set(member.Property->Access, self, value);
      } catch (...) {
        type.DeleteValue(value);
        throw;
      }
      type.DeleteValue(value);
      continue;
    }
    const TFieldInfo& field = *member.Field;
    void* address = field.AddressIn(self);
    if (field.Type->Kind() != TTypeKind::tkObject) {
      if (json == nullptr) {
        fJsonPersist.NoteLoadIssue(TJsonPersist::TLoadIssueKind::Missing, name);
        continue;
      }
      const TJsonToValueResult result = JsonToValue(fJsonPersist, json, *field.Type, address, &field);
      if (result != TJsonToValueResult::Stored)
        fJsonPersist.NoteLoadIssue(TJsonPersist::TLoadIssueKind::Unreadable, name, json);
      if (result == TJsonToValueResult::Empty) SetZeroValue(*field.Type, address);
      continue;
    }
    if (aInstanceOptions.PersistInstanceNested != TPersistInstanceNested::pinIncludedNestedInstances &&
        !FindAttribute<Persist>(field.Attributes))
      continue;
    const auto& holder = static_cast<const TObjectHolderInfo&>(*field.Type);
    TInstance nested = holder.Get(address);
    if (!nested && aInstanceOptions.PersistInstanceCreate == TPersistInstanceCreate::picCreateIfNil &&
        holder.CanAssign() && json != nullptr && json->IsObject()) {
      TJsonObjectProxy& source = TJsonObjectProxy::Create(
          *const_cast<TJSONObject*>(static_cast<const TJSONObject*>(json)), fJsonPersist);
      const TClassInfo* type = source.GetTypeName(&holder.DeclaredClass());
      if (type != nullptr && type->CanCreate()) {
        const TInstance created = type->Create();
        if (created && holder.Assign(address, created)) nested = holder.Get(address);
      }
    }
    if (!nested) continue;
    if (json == nullptr)
      fJsonPersist.NoteLoadIssue(TJsonPersist::TLoadIssueKind::Missing, name);
    else if (!json->IsObject())
      fJsonPersist.NoteLoadIssue(TJsonPersist::TLoadIssueKind::Unreadable, name, json);
    const TJsonPersist::TPathScope path(fJsonPersist, name);
    SetNestedInstance(name, nested, aInstanceOptions, &field);
  }
  NoteUnknownMembers(aInstance, aInstanceOptions);
}

void TJsonObjectProxy::NoteUnknownMembers(TInstance aInstance, TPersistInstanceOptions aInstanceOptions) {
  const std::vector<TMember> members =
      MembersOf(*aInstance.Class, aInstanceOptions.PersistInstanceData, true);
  for (const TJSONPair& pair : fJsonObject) {
    if (pair.Name == kTypeMember) continue;
    const bool known = std::any_of(members.begin(), members.end(), [&](const TMember& member) {
      return !FindAttribute<DoNotPersist>(member.Attributes()) && JsonNameOf(member) == pair.Name;
    });
    if (!known) fJsonPersist.NoteLoadIssue(TJsonPersist::TLoadIssueKind::Unknown, pair.Name);
  }
}

// A list object holds its items and at most its type: anything else would be dropped by the next save.
void TJsonObjectProxy::NoteMembersBesideItems() {
  for (const TJSONPair& pair : fJsonObject)
    if (pair.Name != kItemsMember && pair.Name != kTypeMember)
      fJsonPersist.NoteLoadIssue(TJsonPersist::TLoadIssueKind::Unknown, pair.Name);
}

void TJsonObjectProxy::SetNestedInstance(const std::string& aName, TInstance aInstance,
                                         TPersistInstanceOptions aInstanceOptions,
                                         const TFieldInfo* aFieldOrProperty) {
  const TAttributes* memberAttributes = aFieldOrProperty ? &aFieldOrProperty->Attributes : nullptr;
  const TPersistInstanceOptions options = MemberOptions(memberAttributes, aInstanceOptions);
  if (const TInstanceInterceptorClass interceptorClass =
          fJsonPersist.FindInstanceInterceptor(*aInstance.Class, aFieldOrProperty)) {
    const std::unique_ptr<TInstanceInterceptor> interceptor = interceptorClass(fJsonPersist);
    interceptor->SetInstanceValue(*this, aName, aInstance, aFieldOrProperty, options);
    return;
  }
  if (const PersistList* list = ListAttribute(memberAttributes, *aInstance.Class, false)) {
    if (TJsonObjectProxy* source = GetObject(aName))
      source->SetListInstanceValues(aInstance, list->ClearBeforeLoad());
    return;
  }
  if (const PersistList* list = ListAttribute(memberAttributes, *aInstance.Class, true)) {
    if (TJsonObjectProxy* source = GetObject(aName))
      source->SetObjectListInstanceValues(aInstance, options, list->ClearBeforeLoad());
    return;
  }
  if (options.PersistInstanceData == TPersistInstanceData::pidNone) return;
  if (TJsonObjectProxy* source = GetObject(aName)) source->SetInstanceValues(aInstance, options);
}

void TJsonObjectProxy::SetListInstanceValues(TInstance aInstance, bool aClearListBeforeLoad) {
  if (!aInstance) return;
  const TClassInfo* listClass = nullptr;
  if (aInstance.Class->FindListAccess(&listClass) == nullptr) return;
  const TJsonPersist::TListInfo& info = fJsonPersist.GetListInfo(*aInstance.Class);
  if (!info.Valid || info.Access->OwnsObjects) return;
  void* list = SubobjectOf(aInstance, *listClass);
  if (aClearListBeforeLoad) info.Access->Clear(list);
  NoteMembersBesideItems();
  const TJSONValue* items = fJsonObject.GetValue(kItemsMember);
  if (items == nullptr || !items->IsArray()) return;
  const auto& array = static_cast<const TJSONArray&>(*items);
  // Convert into a scratch list first so that the list ends holding exactly the loaded items.
  info.Access->Clear(list);
  info.Access->Resize(list, array.Count());
  for (std::size_t i = 0; i < array.Count(); ++i) {
    void* item = info.Access->ItemAddress(list, i);
    if (JsonToValue(fJsonPersist, array.Items(i), *info.ItemType, item, nullptr) !=
        TJsonToValueResult::Stored)
      SetZeroValue(*info.ItemType, item);
  }
}

void TJsonObjectProxy::SetObjectListInstanceValues(TInstance aInstance,
                                                   TPersistInstanceOptions aInstanceOptions,
                                                   bool aClearListBeforeLoad) {
  if (!aInstance) return;
  const TClassInfo* listClass = nullptr;
  if (aInstance.Class->FindListAccess(&listClass) == nullptr) return;
  const TJsonPersist::TListInfo& info = fJsonPersist.GetListInfo(*aInstance.Class);
  if (!info.Valid || !info.Access->OwnsObjects || info.ItemType->Kind() != TTypeKind::tkClass) return;
  const auto& itemClass = static_cast<const TClassInfo&>(*info.ItemType);
  void* list = SubobjectOf(aInstance, *listClass);
  if (aClearListBeforeLoad) info.Access->Clear(list);
  NoteMembersBesideItems();
  TJsonArrayProxy* items = GetArray(kItemsMember);
  if (items == nullptr) {
    const TJSONValue* found = fJsonObject.GetValue(kItemsMember);
    fJsonPersist.NoteLoadIssue(
        found ? TJsonPersist::TLoadIssueKind::Unreadable : TJsonPersist::TLoadIssueKind::Missing,
        kItemsMember, found);
    return;
  }
  TCreatedInstances created;
  for (std::size_t index = 0; index < items->Count(); ++index) {
    const TJsonPersist::TPathScope path(fJsonPersist, index);
    const TJSONValue* value = items->GetJsonValue(index);
    if (!value->IsObject()) {
      fJsonPersist.NoteLoadIssue(TJsonPersist::TLoadIssueKind::Unreadable, {}, value);
      continue;
    }
    TJsonObjectProxy* element = &TJsonObjectProxy::Create(
        *const_cast<TJSONObject*>(static_cast<const TJSONObject*>(value)), fJsonPersist);
    const TClassInfo* type = element->GetTypeName(&itemClass);
    if (type == nullptr || !type->CanCreate()) continue;
    const TInstance instance = type->Create();
    if (!instance) continue;
    created.Add(instance);
    if (ListAttribute(nullptr, *instance.Class, false))
      element->SetListInstanceValues(instance, true);
    else if (ListAttribute(nullptr, *instance.Class, true))
      element->SetObjectListInstanceValues(instance, aInstanceOptions, true);
    else
      element->SetInstanceValues(instance, aInstanceOptions);
  }
  // The list ends holding exactly the loaded items; the ones it held before are freed by Clear.
  info.Access->Clear(list);
  for (TInstance instance : created.Release()) info.Access->Append(list, instance);
}

}  // namespace persistence::xPersistence
