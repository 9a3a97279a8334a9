// A quantity is loaded only when every persisted member of it is present and readable; the readability
// check converts each member into a scratch value with the framework's own conversion, so a unit name
// the framework would accept (an alias, a renamed value) is accepted here too.
#include "persistence/quantity_interceptors.h"

#include <vector>

#include "persistence/xpers.h"
#include "persistence/xpersistence_persist.h"

namespace persistence {
namespace {

// A value of a type made with NewValue, freed with DeleteValue.
class TScratchValue {
 public:
  explicit TScratchValue(const TTypeInfo& aType) : FType(aType), FValue(aType.NewValue()) {}
  ~TScratchValue() {
    if (FValue) FType.DeleteValue(FValue);
  }
  TScratchValue(const TScratchValue&) = delete;
  TScratchValue& operator=(const TScratchValue&) = delete;
  void* Get() const { return FValue; }

 private:
  const TTypeInfo& FType;
  void* FValue;
};

// The persisted fields of a quantity class (its own and inherited) or of a quantity record.
std::vector<const TFieldInfo*> FieldsOf(const TClassInfo& aClass) {
  return aClass.Fields();
}
std::vector<const TFieldInfo*> FieldsOf(const TRecordInfo& aRecord) {
  std::vector<const TFieldInfo*> fields;
  for (const TFieldInfo& field : aRecord.Fields()) fields.push_back(&field);
  return fields;
}

}  // namespace

// ---- calculation documents ----------------------------------------------------------------------------

namespace xPers {
namespace {

bool Readable(TPersist& aPersist, const TPersistValue* aSource, const TTypeInfo& aType,
              const TFieldInfo* aField);

// The fields of a class come as pointers, those of a record as the fields themselves.
const TFieldInfo& FieldOf(const TFieldInfo* aField) {
  return *aField;
}
const TFieldInfo& FieldOf(const TFieldInfo& aField) {
  return aField;
}

// True when the object holds every persisted field readably. A missing one is reported as the walk
// reports it when every member is required.
template <class Fields>
bool WholeIn(TPersist& aPersist, const TPersistValue_Object& aObject, const Fields& aFields,
             const TClassInfo* aOwnerClass) {
  bool whole = true;
  for (const auto& entry : aFields) {
    const TFieldInfo& field = FieldOf(entry);
    if (FindAttribute<DoNotPersist>(field.Attributes) || field.Type->Kind() == TTypeKind::tkObject) continue;
    std::string convertedName;
    const std::string& name = aPersist.JsonName(field.Name, field.Attributes, convertedName);
    const TPersistValue* node = aObject.Get_Value(name);
    if (!node && aPersist.Options().Validation_AllFieldsOrPropsRequired)
      aPersist.Validation_RequiredFieldOrPropMissing(aOwnerClass, &name, &field.Name, &field.Attributes);
    aPersist.Path_Push(field.Name);
    whole = whole && Readable(aPersist, node, *field.Type, &field);
    aPersist.Path_Pop();
  }
  return whole;
}

// A record (a point) is readable when all its members are: the generic walk would set the others to zero.
// A number or an enumeration is readable when its conversion takes the node (what TryToValue asks before
// it stores); other types are converted into a scratch value.
bool Readable(TPersist& aPersist, const TPersistValue* aSource, const TTypeInfo& aType,
              const TFieldInfo* aField) {
  if (!aSource) return false;
  switch (aType.Kind()) {
    case TTypeKind::tkRecord: {
      const auto* object = aSource->As<TPersistValue_Object>();
      return object && WholeIn(aPersist, *object, static_cast<const TRecordInfo&>(aType).Fields(), nullptr);
    }
    case TTypeKind::tkFloat: {
      double value = 0;
      return aPersist.ToFloatDirect(aSource, static_cast<const TFloatTypeInfo&>(aType).Flavour(), value);
    }
    case TTypeKind::tkEnumeration: {
      std::int64_t ordinal = 0;
      return aPersist.ToEnumerationDirect(aSource, static_cast<const TEnumInfo&>(aType), ordinal);
    }
    default: {
      const TScratchValue scratch(aType);
      return scratch.Get() && aPersist.TryToValue(aSource, aType, scratch.Get(), aField);
    }
  }
}

// A quantity that is not whole under a checked load: a member there that cannot be read refuses the
// document; else the quantity keeps its value and its absent members are noted.
template <class Fields>
void CheckPart(TPersist& aPersist, const TPersistValue_Object& aObject, const Fields& aFields) {
  for (const auto& entry : aFields) {
    const TFieldInfo& field = FieldOf(entry);
    if (FindAttribute<DoNotPersist>(field.Attributes) || field.Type->Kind() == TTypeKind::tkObject) continue;
    std::string convertedName;
    const TPersistValue* node =
        aObject.Get_Value(aPersist.JsonName(field.Name, field.Attributes, convertedName));
    aPersist.Path_Push(field.Name);
    if (!node)
      aPersist.Checked_Absent();
    else if (!Readable(aPersist, node, *field.Type, &field))
      aPersist.Checked_Unreadable(node);
    aPersist.Path_Pop();
  }
}

}  // namespace

void TQuantityInterceptor::Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                                  TInstance aInstance, const TAttributes*,
                                                  TPersistInstanceOptions aInstanceOptions) {
  if (!aParent || !aInstance || aInstanceOptions.PersistInstanceData == TPersistInstanceData::pidNone) return;
  TPersistValue_Object* node = aName.empty() ? aParent : aParent->Add_Object(aName);
  if (aInstanceOptions.PersistInstanceTypeName == TPersistInstanceTypeName::pitAlwaysSaveType)
    node->Persist_TypeName(*aInstance.Class);
  node->Persist_InstanceValues(aInstance, aInstanceOptions, true);
}

void TQuantityInterceptor::Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                               TInstance aInstance, const TAttributes* aMemberAttributes,
                                               TPersistInstanceOptions aInstanceOptions) {
  if (!aParent || !aInstance || aInstanceOptions.PersistInstanceData == TPersistInstanceData::pidNone) return;
  TPersistValue_Object* node = aName.empty() ? aParent : aParent->Get_Object(aName);
  if (!node) {
    if (fPersist.Options().Validation_AllFieldsOrPropsRequired)
      fPersist.Validation_RequiredFieldOrPropMissing(nullptr, &aName, nullptr, aMemberAttributes);
    return;
  }
  if (WholeIn(fPersist, *node, aInstance.Class->Fields(), aInstance.Class))
    node->Load_InstanceValues(aInstance, aInstanceOptions, true);
  else if (fPersist.CheckedLoad())
    CheckPart(fPersist, *node, aInstance.Class->Fields());
}

TPersistValuePtr TQuantityRecordInterceptor::FromRecord(const void* aRecord, const TTypeInfo& aType,
                                                        const TAttributes*) {
  auto object = fPersist.NewNode<TPersistValue_Object>();
  for (const TFieldInfo& field : static_cast<const TRecordInfo&>(aType).Fields()) {
    if (FindAttribute<DoNotPersist>(field.Attributes)) continue;
    TPersistValuePtr node = fPersist.FromValue(field.AddressIn(aRecord), *field.Type, &field);
    if (!node) continue;
    fPersist.Path_Push(field.Name);
    std::string convertedName;
    object->Add_PersistValue(fPersist.JsonName(field.Name, field.Attributes, convertedName), std::move(node));
    fPersist.Path_Pop();
  }
  return object;
}

bool TQuantityRecordInterceptor::ToRecord(const TPersistValue* aSource, const TTypeInfo& aType, void* aRecord,
                                          const TAttributes*) {
  const auto* object = aSource ? aSource->As<TPersistValue_Object>() : nullptr;
  if (!object) return false;
  const auto& record = static_cast<const TRecordInfo&>(aType);
  if (!WholeIn(fPersist, *object, record.Fields(), nullptr)) {
    if (fPersist.CheckedLoad()) CheckPart(fPersist, *object, record.Fields());
    return true;
  }
  // Field by field and without resetting the record first: the callback stays.
  for (const TFieldInfo& field : record.Fields()) {
    if (FindAttribute<DoNotPersist>(field.Attributes)) continue;
    fPersist.Path_Push(field.Name);
    std::string convertedName;
    fPersist.TryToValue(object->Get_Value(fPersist.JsonName(field.Name, field.Attributes, convertedName)),
                        *field.Type, field.AddressIn(aRecord), &field);
    fPersist.Path_Pop();
  }
  return true;
}

}  // namespace xPers

// ---- project file -----------------------------------------------------------------------------------

namespace xPersistence {
namespace {

const std::string& JsonNameOf(const TFieldInfo& aField) {
  const Persist* persist = FindAttribute<Persist>(aField.Attributes);
  return persist && !persist->Name().empty() ? persist->Name() : aField.Name;
}

bool Readable(TJsonPersist& aJsonPersist, const TJSONValue* aSource, const TTypeInfo& aType,
              const TFieldInfo* aField);

bool WholeIn(TJsonPersist& aJsonPersist, const TJSONObject& aObject,
             const std::vector<const TFieldInfo*>& aFields) {
  for (const TFieldInfo* field : aFields) {
    if (FindAttribute<DoNotPersist>(field->Attributes) || field->Type->Kind() == TTypeKind::tkObject)
      continue;
    if (!Readable(aJsonPersist, aObject.GetValue(JsonNameOf(*field)), *field->Type, field)) return false;
  }
  return true;
}

bool Readable(TJsonPersist& aJsonPersist, const TJSONValue* aSource, const TTypeInfo& aType,
              const TFieldInfo* aField) {
  if (!aSource) return false;
  if (aType.Kind() == TTypeKind::tkRecord)
    return aSource->IsObject() && WholeIn(aJsonPersist, static_cast<const TJSONObject&>(*aSource),
                                          FieldsOf(static_cast<const TRecordInfo&>(aType)));
  const TScratchValue scratch(aType);
  return scratch.Get() &&
         JsonToValue(aJsonPersist, aSource, aType, scratch.Get(), aField) == TJsonToValueResult::Stored;
}

}  // namespace

void TQuantityInterceptor::AddInstanceValue(TJsonObjectProxy& aParent, const std::string& aName,
                                            TInstance aInstance, const TFieldInfo*,
                                            TPersistInstanceOptions aInstanceOptions) {
  if (!aInstance || aInstanceOptions.PersistInstanceData == TPersistInstanceData::pidNone) return;
  TJsonObjectProxy& nested = aParent.AddObject(aName);
  if (aInstanceOptions.PersistInstanceTypeName == TPersistInstanceTypeName::pitAlwaysSaveType)
    nested.AddTypeName(*aInstance.Class);
  nested.AddInstanceValues(aInstance, aInstanceOptions);
}

void TQuantityInterceptor::SetInstanceValue(TJsonObjectProxy& aParent, const std::string& aName,
                                            TInstance aInstance, const TFieldInfo*,
                                            TPersistInstanceOptions aInstanceOptions) {
  if (!aInstance || aInstanceOptions.PersistInstanceData == TPersistInstanceData::pidNone) return;
  TJsonObjectProxy* source = aParent.GetObject(aName);
  if (source && WholeIn(fJsonPersist, source->JsonObject(), FieldsOf(*aInstance.Class)))
    source->SetInstanceValues(aInstance, aInstanceOptions);
  else if (source)  // (a member of another kind is noted by the walk that called)
    fJsonPersist.NoteLoadIssue(TJsonPersist::TLoadIssueKind::Unreadable, {}, &source->JsonObject());
}

std::unique_ptr<TJSONValue> TQuantityRecordInterceptor::RecordToJson(const void* aRecord,
                                                                     const TTypeInfo& aType,
                                                                     const TFieldInfo*) {
  auto result = std::make_unique<TJSONObject>();
  for (const TFieldInfo& field : static_cast<const TRecordInfo&>(aType).Fields()) {
    if (FindAttribute<DoNotPersist>(field.Attributes)) continue;
    result->AddPair(JsonNameOf(field),
                    ValueToJson(fJsonPersist, *field.Type, field.AddressIn(aRecord), &field));
  }
  return result;
}

bool TQuantityRecordInterceptor::JsonToRecord(const TJSONValue* aSource, const TTypeInfo& aType,
                                              const TFieldInfo*, void* aTarget) {
  if (!aSource || !aSource->IsObject()) return false;
  const auto& object = static_cast<const TJSONObject&>(*aSource);
  const auto& record = static_cast<const TRecordInfo&>(aType);
  if (!WholeIn(fJsonPersist, object, FieldsOf(record))) return true;
  // Field by field and without zeroing the record first: the callback stays.
  for (const TFieldInfo& field : record.Fields())
    if (!FindAttribute<DoNotPersist>(field.Attributes))
      JsonToValue(fJsonPersist, object.GetValue(JsonNameOf(field)), *field.Type, field.AddressIn(aTarget),
                  &field);
  return true;
}

}  // namespace xPersistence

bool detail::RegisterQuantityRecordInterceptor(const TTypeInfo& aRecordType) {
  xPers::TPersist::Register_Global_RecordInterceptor(
      &aRecordType, xPers::InterceptorClass<xPers::TQuantityRecordInterceptor>());
  return true;
}

}  // namespace persistence
