// The object walk of the calculation-document persistence: objects to value trees and back, member by
// member in the order of the type descriptions (a class's own fields first, then its ancestors').
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "foundation/ascii_text.h"
#include "persistence/xpers.h"
#include "persistence/xpers_class_slots.h"
#include "persistence/xpers_plain_double.h"

namespace persistence::xPers {
namespace {

using foundation::SameTextAscii;

// Folds each PersistInstance attribute into the options in the order FindAttributes gives them,
// each merge starting from the result of the one before. With null attributes, or none of that
// kind, the parent's options come back unchanged.
TPersistInstanceOptions GetPersistInstanceOptions(const TAttributes* aAttributes,
                                                  TPersistInstanceOptions aParent) {
  if (aAttributes)
    for (const PersistInstance* attribute : FindAttributes<PersistInstance>(*aAttributes))
      aParent = MergePersistInstanceOptions(aParent, attribute->InstanceOptions());
  return aParent;
}

// DoNotPersist is tested first, so it wins over both Persist and the default. A member carrying
// DoNotPersist and Persist together is left out.
bool IncludedByAttributes(const TAttributes& aAttributes, bool aIncludeByDefault) {
  if (FindAttribute<DoNotPersist>(aAttributes)) return false;
  return aIncludeByDefault || FindAttribute<Persist>(aAttributes) != nullptr;
}

// Asked for every property written or read; most members carry no attributes, which settles it here.
inline bool Included(const TAttributes& aAttributes, bool aIncludeByDefault) {
  return aAttributes.empty() ? aIncludeByDefault : IncludedByAttributes(aAttributes, aIncludeByDefault);
}

// The JSON name of a member (TPersist::JsonName): a member without attributes under no name conversion
// keeps its declared name, without asking the engine.
inline const std::string& MemberName(const TPersist& aPersist, const std::string& aDeclaredName,
                                     const TAttributes& aAttributes, std::string& aStorage) {
  if (aAttributes.empty() && aPersist.Options().NameConversion == TPersistNameConversion::pncNone)
    return aDeclaredName;
  // JsonName may build the name in aStorage, so the caller has to keep that string alive for as
  // long as it uses the returned reference.
  return aPersist.JsonName(aDeclaredName, aAttributes, aStorage);
}

// ---- what the walk asks of a class ----

bool IsGenericCollectionsUnit(const TClassInfo& c) {
  // List classes name the first unit exactly as spelt here: a plain comparison settles them before the
  // case-insensitive one.
  constexpr std::string_view cGenerics = "System.Generics.Collections", cSpring = "Spring.Collections.Lists";
  const std::string_view unit = c.UnitName();
  // The two names are 27 and 24 characters long, so a unit name of any other length is turned away
  // without comparing text.
  if (unit.size() != cGenerics.size() && unit.size() != cSpring.size()) return false;
  if (unit == cGenerics || unit == cSpring) return true;
  return SameTextAscii(unit, cGenerics) || SameTextAscii(unit, cSpring);
}

// A generic list by the names of the class and its ancestors; a list class of our own that is described
// from outside (foundation's point lists) is a list by the operations its description supplies.
bool IsListClass(const TClassInfo& aClass) {
  // The walk goes from the class towards the root, and the nearest ancestor with a matching name
  // decides. A class that meets TObjectList< before TList< is therefore not a plain list, even
  // though an object list has a list among its own ancestors.
  for (const TClassInfo* c = &aClass; c; c = c->Parent()) {
    if (!IsGenericCollectionsUnit(*c)) continue;
    if (c->Name().starts_with("TObjectList<")) return false;
    if (c->Name().starts_with("TList<")) return true;
  }
  // Reached when no name in the chain has settled the question, so names take precedence over a
  // supplied description.
  const TListAccess* access = aClass.FindListAccess();
  return access && !access->OwnsObjects;
}

// Looks for TObjectList< anywhere in the chain. Unlike IsListClass it does not stop at a TList<
// ancestor: for such a class the description's OwnsObjects still has a say.
bool IsObjectListClass(const TClassInfo& aClass) {
  for (const TClassInfo* c = &aClass; c; c = c->Parent())
    if (IsGenericCollectionsUnit(*c) && c->Name().starts_with("TObjectList<")) return true;
  const TListAccess* access = aClass.FindListAccess();
  return access && access->OwnsObjects;
}

// The answers for one class, found once from its description (which never changes once built).
struct TClassPlan {
  struct TField {
    const TFieldInfo* Field;
    // Points into the field's description or its Persist attribute and owns nothing, so it relies
    // on the description outliving the plan.
    const std::string* PlainName;  // the JSON name when names are not converted
    bool IncludedByDefault;        // written and read where members are included by default
    bool IncludedOtherwise;        // written and read where only members marked Persist are
    bool MarkedPersist;            // a nested object of it is written even where nested ones are not
    bool IsDouble;                 // a plain double (most members): written and read without the converters
  };
  // Fields are grouped by declaring class because their addresses are taken from that class's own
  // self pointer, which ForEachField converts from one level to the next.
  struct TLevel {
    const TClassInfo* Class;
    std::vector<TField> Fields;  // those the class declares itself, in declaration order
  };
  const TClassInfo* Class = nullptr;
  std::vector<TLevel> Levels;  // the class, its parent, and so on up to the root
  bool IsList = false;
  bool IsObjectList = false;
};

TClassPlan::TField PlanField(const TFieldInfo& aField) {
  // A name given in Persist replaces the declared one: a field Width marked Persist with the name
  // "w" gets the plain name "w", while a Persist without a name leaves it Width.
  const Persist* persist = FindAttribute<Persist>(aField.Attributes);
  // Both inclusion answers are worked out now, so that a walk just picks a flag. A field without
  // attributes gets true and false, one marked Persist gets true and true, and one marked
  // DoNotPersist gets false and false. The double test compares the address of the type
  // description, so a type with a description of its own goes through the converters.
  return TClassPlan::TField{&aField,
                            persist && !persist->Name().empty() ? &persist->Name() : &aField.Name,
                            Included(aField.Attributes, true),
                            Included(aField.Attributes, false),
                            persist != nullptr,
                            aField.Type == &TypeInfoOf<double>()};
}

std::unique_ptr<const TClassPlan> MakePlan(const TClassInfo& aClass) {
  auto plan = std::make_unique<TClassPlan>();
  plan->Class = &aClass;
  for (const TClassInfo* c = &aClass; c; c = c->Parent()) {
    // The reference holds until the next emplace_back, which may move the vector's elements, so
    // the fields of a level are filled in before the next level is added.
    TClassPlan::TLevel& level = plan->Levels.emplace_back(TClassPlan::TLevel{c, {}});
    // Excluded fields are planned too, since whether a field takes part depends on the default
    // each walk is called with.
    for (const TFieldInfo& field : c->DeclaredFields()) level.Fields.push_back(PlanField(field));
  }
  plan->IsList = IsListClass(aClass);
  plan->IsObjectList = IsObjectListClass(aClass);
  return plan;
}

// A plan is made once per class and kept for the life of the process, as the description is. The plans
// live in a map under a lock; the slots find recent ones without it.
TClassSlots<TClassPlan, 10> gRecentPlans;

// The slow path of PlanOf, taken when the slot does not hold the class. The plan is made while the
// lock is held, so two threads cannot build it twice. MakePlan must not call back into PlanOf,
// because the mutex is not recursive.
[[gnu::noinline]] const TClassPlan& KeptPlanOf(const TClassInfo& aClass, std::size_t aSlot) {
  // The mutex and the map are allocated and not deleted, so they remain usable by code that runs
  // during static destruction.
  static std::mutex* lock = new std::mutex();
  static auto* plans = new std::unordered_map<const TClassInfo*, std::unique_ptr<const TClassPlan>>();
  std::lock_guard guard(*lock);
  // The map holds pointers to plans, not plans, so a rehash does not move a plan and references
  // handed out earlier stay valid. If MakePlan throws, the empty entry stays behind and the next
  // call tries again.
  std::unique_ptr<const TClassPlan>& plan = (*plans)[&aClass];
  if (!plan) plan = MakePlan(aClass);
  // Published even when the plan already existed: arriving here means the slot did not give this
  // class, and the next look-up should find it without the lock.
  gRecentPlans.Publish(aSlot, plan.get());
  return *plan;
}

inline const TClassPlan& PlanOf(const TClassInfo& aClass) {
  // The slot is worked out once and handed on, so that KeptPlanOf publishes to the same place that
  // was just searched.
  const std::size_t slot = gRecentPlans.SlotOf(aClass);
  const TClassPlan* plan = gRecentPlans.Find(aClass, slot);
  return plan ? *plan : KeptPlanOf(aClass, slot);
}

// The JSON name of a planned field (TPersist::JsonName, without a copy under no name conversion).
inline const std::string& PlannedName(const TPersist& aPersist, const TClassPlan::TField& aField,
                                      std::string& aStorage) {
  if (aPersist.Options().NameConversion == TPersistNameConversion::pncNone) return *aField.PlainName;
  return aPersist.JsonName(aField.Field->Name, aField.Field->Attributes, aStorage);
}

// Calls visit(planned field, self of the declaring class) for the fields the data choice selects and
// the inclusion admits, each named as the last element of the path while it is visited.
template <class Visit>
void ForEachField(TPersist& aPersist, TInstance aInstance, TPersistInstanceData aData, bool aIncludeByDefault,
                  Visit&& visit) {
  // The property choices and pidNone visit nothing here. Callers run this walk and ForEachProperty
  // one after the other, and the data choice lets at most one of them do anything.
  if (aData != TPersistInstanceData::pidFields && aData != TPersistInstanceData::pidDeclaredFields) return;
  void* self = aInstance.Self;
  // The first admitted field pushes a path element, later ones rename it, and one pop at the end
  // removes it. For three admitted fields that is one push, two renames and one pop; with none
  // admitted the path is not touched.
  bool named = false;
  for (const TClassPlan::TLevel& level : PlanOf(*aInstance.Class).Levels) {
    if (!self) break;
    for (const TClassPlan::TField& field : level.Fields) {
      if (!(aIncludeByDefault ? field.IncludedByDefault : field.IncludedOtherwise)) continue;
      if (named)
        aPersist.Path_Rename(field.Field->Name);
      else
        aPersist.Path_Push(field.Field->Name);
      named = true;
      visit(field, self);
    }
    // The declared choice stops after the first level, which is the class of the instance itself.
    if (aData == TPersistInstanceData::pidDeclaredFields) break;
    // The conversion comes after the level's fields are visited, because self must point to the
    // part that belongs to the class being visited. A null result ends the walk at the next level.
    self = level.Class->ToParent(self);
  }
  if (named) aPersist.Path_Pop();
}

// Calls visit for each property of the chosen levels straight from the descriptions, without a
// plan. It neither checks inclusion nor names the path, so both are left to the visitor.
template <class Visit>
void ForEachProperty(TInstance aInstance, TPersistInstanceData aData, Visit&& visit) {
  if (aData != TPersistInstanceData::pidProperties && aData != TPersistInstanceData::pidDeclaredProperties)
    return;
  void* self = aInstance.Self;
  for (const TClassInfo* c = aInstance.Class; c && self; c = c->Parent()) {
    for (const TPropertyInfo& property : c->DeclaredProperties()) visit(property, self);
    if (aData == TPersistInstanceData::pidDeclaredProperties) break;
    self = c->ToParent(self);
  }
}

// Writes an object held by a member.
void PersistInstanceMember(TPersistValue_Object& aParent, const std::string& aName, TInstance aObject,
                           const TFieldInfo* aField, TPersistInstanceOptions aOptions) {
  TPersist& persist = *aParent.ParentPersist();
  const TAttributes* attributes = aField ? &aField->Attributes : nullptr;
  // The member's own attributes are merged over the options of the enclosing object. The result is
  // passed down with the object, so it also governs what is nested deeper.
  const TPersistInstanceOptions merged = GetPersistInstanceOptions(attributes, aOptions);
  // The first handler to take the object ends the work: a registered interceptor, then the list
  // handler, then the object list handler, and last the plain member walk below.
  if (TInstanceInterceptorClass interceptor =
          persist.GetInstanceInterceptorClass(aObject.Class, attributes)) {
    interceptor(persist)->Persist_InstanceValues(&aParent, aName, aObject, attributes, merged);
    return;
  }
  if (TListInterceptor_Auto::HandleList_Persist(&aParent, aName, aObject, attributes, merged)) return;
  if (TObjectListInterceptor_Auto::HandleObjectList_Persist(&aParent, aName, aObject, attributes, merged))
    return;
  // Tested after the interceptor and the list handlers, so pidNone holds back the plain walk but
  // does not keep them from being called.
  if (merged.PersistInstanceData == TPersistInstanceData::pidNone) return;
  const std::string* memberName = aField ? &aField->Name : nullptr;
  persist.Diag_WarnIfList(aObject, aName, memberName);
  persist.Diag_WarnIfObjectList(aObject, aName, memberName);
  // Runs before the node is added and before the walk goes down into the object, because an object
  // that reaches itself again would otherwise be entered without notice.
  persist.Diag_InfiniteLoopCheckAndWarn(aObject, aName, memberName);
  TPersistValue_Object* node = aParent.Add_Object(aName);
  node->AddMetaInfoFromAttributes(aObject);
  TPersist::TUtils::AddMetaInfoFromAttributes(attributes, node);
  if (merged.PersistInstanceTypeName == TPersistInstanceTypeName::pitAlwaysSaveType)
    node->Persist_TypeName(*aObject.Class);
  // The nested object starts again with members included by default, whatever default the
  // enclosing object was walked with.
  node->Persist_InstanceValues(aObject, merged, true);
}

// Loads an existing object held by a member.
void LoadInstanceMember(TPersistValue_Object& aParent, const std::string& aName, TInstance aObject,
                        const TFieldInfo* aField, TPersistInstanceOptions aOptions,
                        const TClassInfo* aOwnerClass) {
  TPersist& persist = *aParent.ParentPersist();
  const TAttributes* attributes = aField ? &aField->Attributes : nullptr;
  const TPersistInstanceOptions merged = GetPersistInstanceOptions(attributes, aOptions);
  // Handlers are asked in the same order as in PersistInstanceMember. The two must stay in step,
  // or an object written by one handler would be read by another.
  if (TInstanceInterceptorClass interceptor =
          persist.GetInstanceInterceptorClass(aObject.Class, attributes)) {
    interceptor(persist)->Load_InstanceValues(&aParent, aName, aObject, attributes, merged);
    return;
  }
  if (TListInterceptor_Auto::HandleList_Load(&aParent, aName, aObject, attributes, merged)) return;
  if (TObjectListInterceptor_Auto::HandleObjectList_Load(&aParent, aName, aObject, attributes, merged))
    return;
  if (merged.PersistInstanceData == TPersistInstanceData::pidNone) return;
  const std::string* memberName = aField ? &aField->Name : nullptr;
  persist.Diag_WarnIfList(aObject, aName, memberName);
  persist.Diag_WarnIfObjectList(aObject, aName, memberName);
  persist.Diag_InfiniteLoopCheckAndWarn(aObject, aName, memberName);
  // Without an object node under this name the object keeps its present values, and the gap is
  // reported where all members are required.
  if (TPersistValue_Object* node = aParent.Get_Object(aName))
    node->Load_InstanceValues(aObject, merged, true);
  else if (persist.Options().Validation_AllFieldsOrPropsRequired)
    persist.Validation_RequiredFieldOrPropMissing(aOwnerClass, &aName, memberName, attributes);
}

}  // namespace

bool TPersist::IsList(TInstance aObject) {
  return aObject && PlanOf(*aObject.Class).IsList;
}

bool TPersist::IsObjectList(TInstance aObject) {
  return aObject && PlanOf(*aObject.Class).IsObjectList;
}

void TPersistValue_Object::Persist_TypeName(const TClassInfo& aClass) {
  // The name of a description lives as long as the process.
  TPersist& persist = *ParentPersist();
  // The type name is stored as an ordinary member under the configured key. Load_TypeAsRttiType
  // looks it up under the same option, so both sides need the same setting.
  Add_PersistValue(std::string_view(persist.Options().NameTypeString),
                   persist.FromLastingString(aClass.QualifiedName()));
}

void TPersistValue_Object::Persist_InstanceValues(TInstance aInstance, TPersistInstanceOptions aOptions,
                                                  bool aIncludeByDefault) {
  if (!aInstance) return;
  TPersist& persist = *ParentPersist();
  // Settles nested objects and interfaces for the whole instance. An object field marked Persist
  // is written even when this is false; an interface field needs both the mark and this flag.
  const bool nested = aOptions.PersistInstanceNested == TPersistInstanceNested::pinIncludedNestedInstances;
  const auto visit = [&](const TClassPlan::TField& planned, void* self) {
    const TFieldInfo& field = *planned.Field;
    std::string convertedName;
    const std::string& name = PlannedName(persist, planned, convertedName);
    void* address = field.AddressIn(self);
    if (field.Type->Kind() == TTypeKind::tkObject) {
      if (nested || planned.MarkedPersist) {
        // An empty holder is written as an explicit null, so a reader can tell an object that was
        // not there from a member left out. Where nested objects are excluded and the field is not
        // marked, not even the null is written.
        const TInstance object = static_cast<const TObjectHolderInfo*>(field.Type)->Get(address);
        if (!object)
          Add_Null(name);
        else
          PersistInstanceMember(*this, name, object, &field, aOptions);
      }
    } else if (field.Type->Kind() == TTypeKind::tkInterface && planned.MarkedPersist) {
      // An interface field that is marked while nested instances are excluded writes nothing. One
      // that is not marked goes to AddValue with the ordinary values.
      if (nested)
        PersistInterfaceMember(*this, name, static_cast<const TInterfaceInfo*>(field.Type)->Get(address),
                               field, aOptions);
    } else if (planned.IsDouble) {
      // The converter's rule for a plain double, without its dispatch.
      Add_PersistValue(std::string_view(name), persist.FromDouble(*static_cast<const double*>(address)));
    } else {
      AddValue(name, address, *field.Type, &field);
    }
  };
  ForEachField(persist, aInstance, aOptions.PersistInstanceData, aIncludeByDefault, visit);
  ForEachProperty(aInstance, aOptions.PersistInstanceData, [&](const TPropertyInfo& property, void* self) {
    if (!Included(property.Attributes, aIncludeByDefault)) return;
    std::string convertedName;
    const std::string& name = MemberName(persist, property.Name, property.Attributes, convertedName);
    // ForEachProperty leaves the path alone, so each property pushes and pops its own name. The
    // declared name is used, not the converted JSON name.
    persist.Path_Push(property.Name);
    AddValue_Property(name, TInstance{self, aInstance.Class}, property);
    persist.Path_Pop();
  });
}

// Finds the class named in this node and gives back aFallbackValue when the node does not supply a
// usable one. The result can be null only when the fallback is null.
const TClassInfo* TPersistValue_Object::Load_TypeAsRttiType(const TClassInfo* aFallbackValue) {
  TPersist& persist = *ParentPersist();
  const std::string& typeKey = persist.Options().NameTypeString;
  // Items carry their type as the last member: search from there.
  std::size_t hint = Count() > 0 ? Count() - 1 : 0;
  const TPersistValue* typeNode = Get_Value(typeKey, hint);
  const TPersistValue_String* text = typeNode ? typeNode->As<TPersistValue_String>() : nullptr;
  // A missing type member, one that is not a string and an empty string all mean that no type was
  // given.
  if (!text || text->Value().empty()) return aFallbackValue;
  // The type key belongs to no field, so without this the check for unused data would report it.
  if (persist.Options().Validation_NoUnusedData) ExcludeKeyFromValidation(typeKey);
  // The mapped name may be a view into this string, so it has to live until the last use of
  // mapped.
  std::string storage;
  const std::string_view mapped = persist.GetMappedTypeName(text->Value(), storage);
  // Most items name their declared class: no registry look-up for them.
  if (aFallbackValue &&
      (aFallbackValue->QualifiedName() == mapped || SameTextAscii(aFallbackValue->QualifiedName(), mapped)))
    return aFallbackValue;
  // An unknown name throws when Diag_TypeNotFound is set and otherwise leads to the fallback.
  const TClassInfo* found = FindClass(mapped);
  if (!found && persist.Options().Diag_TypeNotFound)
    throw ETypeNotFound("xPersistence: Type not found " + std::string(mapped) + persist.Path_Print());
  // Only the declared class or a descendant can live in a typed member or list.
  if (found && aFallbackValue && !found->InheritsFrom(*aFallbackValue)) return aFallbackValue;
  // With a fallback, what is found here is that class or a descendant; without one, any registered
  // class is accepted.
  return found ? found : aFallbackValue;
}

void TPersistValue_Object::Load_InstanceValues(TInstance aInstance, TPersistInstanceOptions aOptions,
                                               bool aIncludeByDefault) {
  if (!aInstance) return;
  TPersist& persist = *ParentPersist();
  const TPersist::TOptions& options = persist.Options();
  // Holds the member names not yet accounted for. Each admitted field or property strikes out its
  // own name, and what remains after both walks is reported as unused.
  std::vector<std::string> unused;
  std::vector<std::string>* unusedList = options.Validation_NoUnusedData ? &unused : nullptr;
  GetKeysForValidation(&aInstance.Class->Attributes(), unusedList);
  const bool required = options.Validation_AllFieldsOrPropsRequired;
  const bool checked = persist.CheckedLoad();
  // One hint serves the fields and then the properties, so that each look-up can begin near the
  // last one.
  std::size_t hint = 0;  // members usually come in the order of the fields
  // Counts members that were present, whether or not their value could be converted, for the
  // comparison in Checked_Members at the end.
  std::size_t read = 0;  // members found for a field or property

  const bool nested = aOptions.PersistInstanceNested == TPersistInstanceNested::pinIncludedNestedInstances;
  const auto visit = [&](const TClassPlan::TField& planned, void* self) {
    const TFieldInfo& field = *planned.Field;
    std::string convertedName;
    const std::string& name = PlannedName(persist, planned, convertedName);
    // Struck out before anything is read, so a field that is skipped because nested instances are
    // excluded does not count as unused data.
    if (unusedList) std::erase(unused, name);
    void* address = field.AddressIn(self);
    if (field.Type->Kind() == TTypeKind::tkObject) {
      if (nested || planned.MarkedPersist) {
        if (checked) {
          // An object member is an object, or null for an object the writer did not have: only a member
          // that holds its object through a pointer can lack one.
          const TPersistValue* node = Get_Value(name, hint);
          // A null is accepted for a member that can be assigned an object. For an object embedded
          // in its owner, where CanAssign is false, the same null is reported as unreadable.
          const bool nullable = static_cast<const TObjectHolderInfo*>(field.Type)->CanAssign();
          if (!node)
            persist.Checked_Absent();
          else if (node->Kind() != TPersistValueKind::pvkObject &&
                   (node->Kind() != TPersistValueKind::pvkNull || !nullable))
            persist.Checked_Unreadable(node);
          read += node ? 1 : 0;
        }
        const auto* holder = static_cast<const TObjectHolderInfo*>(field.Type);
        TInstance object = holder->Get(address);
        // An object is created only if the member is empty, the options ask for it and the holder
        // can take it. An object already there is loaded in place and keeps its identity.
        if (!object && aOptions.PersistInstanceCreate == TPersistInstanceCreate::picCreateIfNil &&
            holder->CanAssign()) {
          // The node is looked for before anything is created, so a null or absent member leaves
          // the pointer empty.
          if (TPersistValue_Object* node = Get_Object(name)) {
            // The node may name a descendant of the declared class, and that is then what gets
            // created. A missing or unrelated type gives the declared class.
            const TClassInfo* type = node->Load_TypeAsRttiType(&holder->DeclaredClass());
            TInstance created = persist.CreateInstance(type);
            // The object is read back through the holder after a successful assignment, so loading
            // goes on with what the member now holds.
            if (created && holder->Assign(address, created)) object = holder->Get(address);
          } else if (required) {
            persist.Validation_RequiredFieldOrPropMissing(aInstance.Class, &name, &field.Name,
                                                          &field.Attributes);
          }
        }
        if (object) {
          if (unusedList) ExcludeKeyFromValidation(options.NameTypeString);
          LoadInstanceMember(*this, name, object, &field, aOptions, aInstance.Class);
        }
      }
    } else if (field.Type->Kind() == TTypeKind::tkInterface && planned.MarkedPersist) {
      if (nested)
        LoadInterfaceMember(*this, name, static_cast<const TInterfaceInfo*>(field.Type)->Get(address), field,
                            aOptions);
    } else {
      const TPersistValue* node = Get_Value(name, hint);
      bool converted = false;
      if (node) {
        // The short path is for number nodes alone; a double stored as any other kind goes to the
        // converters.
        if (planned.IsDouble && node->Kind() == TPersistValueKind::pvkNumber) {
          converted = ReadPlainDouble(*static_cast<const TPersistValue_Number*>(node), checked,
                                      *static_cast<double*>(address));
        } else {
          try {
            converted = persist.TryToValue(node, *field.Type, address, &field);
          } catch (const EConvertError& error) {
            // Puts the class and the JSON name in front of the message, as in "Unit.TClass.Width:
            // message". The class is that of the instance, even when an ancestor declares the
            // field.
            throw EConvertError(aInstance.Class->QualifiedName() + "." + name + ": " + error.what());
          }
        }
        if (checked && !converted) persist.Checked_Unreadable(node);
        ++read;
      } else if (checked) {
        persist.Checked_Absent();
      }
      // With all members required, a value that is present but was not converted is reported in
      // the same way as an absent one.
      if (!converted && required)
        persist.Validation_RequiredFieldOrPropMissing(aInstance.Class, &name, &field.Name, &field.Attributes);
    }
  };
  ForEachField(persist, aInstance, aOptions.PersistInstanceData, aIncludeByDefault, visit);

  ForEachProperty(aInstance, aOptions.PersistInstanceData, [&](const TPropertyInfo& property, void* self) {
    if (!Included(property.Attributes, aIncludeByDefault)) return;
    std::string convertedName;
    const std::string& name = MemberName(persist, property.Name, property.Attributes, convertedName);
    if (unusedList) std::erase(unused, name);
    // A property without a setter cannot be loaded, but its member is still struck from the unused
    // names and counted as read, because the writer does write such properties. The return comes
    // before Path_Push, so the path stays balanced.
    if (!property.IsWritable()) {
      if (checked && Get_Value(name, hint)) ++read;
      return;
    }
    persist.Path_Push(property.Name);
    const TTypeInfo& type = *property.Type;
    // The value is read into a temporary, since a property is reached through its getter and
    // setter and has no address to convert into. A null result means the type cannot be handled
    // this way.
    void* value = type.NewValue();
    if (value) {
      // Releases the temporary on every way out of the block, including the rethrown conversion
      // error.
      struct TFree {
        const TTypeInfo& Type;
        void* Value;
        ~TFree() { Type.DeleteValue(Value); }
      } guard{type, value};
      // The temporary starts with the property's current value, so a converter that fills in only
      // part of it keeps the rest.
      property.Get(property.Access, self, value);
      const TPersistValue* node = Get_Value(name, hint);
      bool converted = false;
      if (node) {
        try {
          converted = persist.TryToValue(node, type, value, nullptr, &property.Attributes);
        } catch (const EConvertError& error) {
          throw EConvertError(aInstance.Class->QualifiedName() + "." + name + ": " + error.what());
        }
        if (checked && !converted) persist.Checked_Unreadable(node);
        ++read;
      } else if (checked) {
        persist.Checked_Absent();
      }
      // The setter runs only after a successful conversion, so an absent or unreadable member does
      // not set off its side effects.
      if (converted)
        property.Set(property.Access, self, value);
      else if (required)
        persist.Validation_RequiredFieldOrPropMissing(aInstance.Class, &name, &property.Name,
                                                      &property.Attributes);
    } else if (options.Diag_UnhandledFieldOrPropType) {
      persist.Diag_UnhandledFieldOrPropType("TPersistValue_Object.Load_InstanceProperty",
                                            type.QualifiedName(), &property.Name);
    }
    persist.Path_Pop();
  });

  // Has to follow both walks, because the count is complete only then.
  if (checked) persist.Checked_Members(*this, read, aInstance.Class);
  if (unusedList) {
    // The keys are updated before the test for emptiness, so names excluded along the way, such as
    // the type key, can drop out before the report.
    UpdateKeysForValidation(unused);
    if (!unused.empty()) persist.Validation_UnusedData(unused, aInstance.Class);
  }
}

// ---- top level ----

void TPersist_Abstract::Object_SaveToPersistObject(TInstance aSourceObject,
                                                   TPersistValue_Object* aTargetPersistObject,
                                                   TPersistInstanceOptions aInstanceOptions) {
  if (!aTargetPersistObject || !aSourceObject) return;
  TPersist& persist = *aTargetPersistObject->ParentPersist();
  // The loop check and the path belong to one run, so both are started afresh before any handler
  // can use them.
  if (persist.Options().Diag_InfiniteLoop) persist.Diag_InfiniteLoopReset();
  persist.Path_Init(*aSourceObject.Class);
  // The handlers are asked in the same order as for a member, but with an empty name and no
  // attributes, since no member holds the root object.
  if (TInstanceInterceptorClass interceptor =
          persist.GetInstanceInterceptorClass(aSourceObject.Class, nullptr)) {
    interceptor(persist)->Persist_InstanceValues(aTargetPersistObject, std::string(), aSourceObject, nullptr,
                                                 aInstanceOptions);
    return;
  }
  if (TListInterceptor_Auto::HandleList_Persist(aTargetPersistObject, std::string(), aSourceObject, nullptr,
                                                aInstanceOptions))
    return;
  if (TObjectListInterceptor_Auto::HandleObjectList_Persist(aTargetPersistObject, std::string(),
                                                            aSourceObject, nullptr, aInstanceOptions))
    return;
  if (aInstanceOptions.PersistInstanceData == TPersistInstanceData::pidNone) return;
  persist.Diag_WarnIfList(aSourceObject, std::string(), nullptr);
  persist.Diag_WarnIfObjectList(aSourceObject, std::string(), nullptr);
  // The root's values go straight into the target object, where PersistInstanceMember would first
  // add a child node.
  aTargetPersistObject->AddMetaInfoFromAttributes(aSourceObject);
  if (aInstanceOptions.PersistInstanceTypeName == TPersistInstanceTypeName::pitAlwaysSaveType)
    aTargetPersistObject->Persist_TypeName(*aSourceObject.Class);
  aTargetPersistObject->Persist_InstanceValues(aSourceObject, aInstanceOptions, true);
}

bool TPersist_Abstract::Object_LoadFromPersistObject(TPersistValue_Object* aSourcePersistObject,
                                                     TInstance aTargetObject,
                                                     TPersistInstanceOptions aInstanceOptions) {
  // False means there was no source to read. A null target counts as success with nothing to do,
  // and true does not say that every member was found.
  if (!aSourcePersistObject) return false;
  if (!aTargetObject) return true;
  TPersist& persist = *aSourcePersistObject->ParentPersist();
  if (persist.Options().Diag_InfiniteLoop) persist.Diag_InfiniteLoopReset();
  persist.Path_Init(*aTargetObject.Class);
  if (TInstanceInterceptorClass interceptor =
          persist.GetInstanceInterceptorClass(aTargetObject.Class, nullptr)) {
    interceptor(persist)->Load_InstanceValues(aSourcePersistObject, std::string(), aTargetObject, nullptr,
                                              aInstanceOptions);
    return true;
  }
  if (TListInterceptor_Auto::HandleList_Load(aSourcePersistObject, std::string(), aTargetObject, nullptr,
                                             aInstanceOptions))
    return true;
  if (TObjectListInterceptor_Auto::HandleObjectList_Load(aSourcePersistObject, std::string(), aTargetObject,
                                                         nullptr, aInstanceOptions))
    return true;
  // With pidNone nothing is loaded here and the result is still true.
  if (aInstanceOptions.PersistInstanceData != TPersistInstanceData::pidNone) {
    persist.Diag_WarnIfList(aTargetObject, std::string(), nullptr);
    persist.Diag_WarnIfObjectList(aTargetObject, std::string(), nullptr);
    // The target already exists, so its own class decides what is read; a type name in the source
    // does not change it.
    aSourcePersistObject->Load_InstanceValues(aTargetObject, aInstanceOptions, true);
  }
  return true;
}

}  // namespace persistence::xPers
