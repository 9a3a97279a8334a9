// Interface members of the calculation-document persistence: the interface interceptor registries, their
// look-up, the missing-interceptor diagnostic, and the constructor-chain diagnostic of object creation.
#include <map>
#include <string>

#include "persistence/xpers.h"

namespace persistence::xPers {
namespace {

constexpr const char* cLineBreak = "\r\n";

// The map is created on first use and is never deleted, so a registration made by another file's
// static initialiser finds it ready and a look-up during program exit still works. Only its
// creation is guarded by the language; the map itself has no lock, so registering must not overlap
// with a look-up on another thread.
std::map<std::string, TInterfaceInterceptorClass>& GlobalInterfaceInterceptors() {
  static auto* registry = new std::map<std::string, TInterfaceInterceptorClass>();
  return *registry;
}

// Entries are keyed by qualified name, not by address, so two type descriptions with the same name
// share one entry. A null type gives the empty key, which GetInterfaceInterceptorClass does not
// ask for on behalf of a null type, as it returns first.
std::string KeyOf(const TTypeInfo* aType) {
  return aType ? aType->QualifiedName() : std::string();
}

std::string KeyOf(const TInterface& aInterface) {
  return KeyOf(GetInterfaceType(aInterface));
}

// Folds the member's PersistInstance attributes into the options one after another, each merge
// starting from the result of the one before. Without such an attribute the options come back
// unchanged.
TPersistInstanceOptions MergedOptions(const TAttributes& aAttributes, TPersistInstanceOptions aOptions) {
  for (const PersistInstance* attribute : FindAttributes<PersistInstance>(aAttributes))
    aOptions = MergePersistInstanceOptions(aOptions, attribute->InstanceOptions());
  return aOptions;
}

}  // namespace

void TPersist::Register_InterfaceInterceptor(const TTypeInfo* aType,
                                             TInterfaceInterceptorClass aInterceptor) {
  // A null factory is ignored and leaves an existing entry in place; a later factory for the same
  // name replaces the earlier one.
  if (aInterceptor) fInterfaceInterceptors[KeyOf(aType)] = aInterceptor;
}
void TPersist::Register_InterfaceInterceptor(const TInterface& aInterface,
                                             TInterfaceInterceptorClass aInterceptor) {
  if (aInterceptor) fInterfaceInterceptors[KeyOf(aInterface)] = aInterceptor;
}
void TPersist::Unregister_InterfaceInterceptor(const TTypeInfo* aType) {
  fInterfaceInterceptors.erase(KeyOf(aType));
}
void TPersist::Unregister_InterfaceInterceptor(const TInterface& aInterface) {
  fInterfaceInterceptors.erase(KeyOf(aInterface));
}
void TPersist::Register_Global_InterfaceInterceptor(const TTypeInfo* aType,
                                                    TInterfaceInterceptorClass aInterceptor) {
  // This registry is shared by all TPersist objects, while fInterfaceInterceptors belongs to one
  // of them.
  if (aInterceptor) GlobalInterfaceInterceptors()[KeyOf(aType)] = aInterceptor;
}
void TPersist::Register_Global_InterfaceInterceptor(const TInterface& aInterface,
                                                    TInterfaceInterceptorClass aInterceptor) {
  if (aInterceptor) GlobalInterfaceInterceptors()[KeyOf(aInterface)] = aInterceptor;
}
void TPersist::Unregister_Global_InterfaceInterceptor(const TTypeInfo* aType) {
  GlobalInterfaceInterceptors().erase(KeyOf(aType));
}
void TPersist::Unregister_Global_InterfaceInterceptor(const TInterface& aInterface) {
  GlobalInterfaceInterceptors().erase(KeyOf(aInterface));
}

// The member's attribute wins over the interface's own attribute, and both win over the
// registries. Null means that nothing was found at any level.
TInterfaceInterceptorClass TPersist::GetInterfaceInterceptorClass(
    const TInterfaceInfo* aType, const TAttributes* aMemberAttributes) const {
  if (!aType) return nullptr;
  // An interceptor attribute that carries only a record or instance factory does not end the
  // search.
  if (aMemberAttributes)
    if (const auto* a = FindAttribute<PersistInterceptorAttribute>(*aMemberAttributes);
        a && a->InterfaceInterceptorClass())
      return a->InterfaceInterceptorClass();
  if (const auto* a = FindAttribute<PersistInterceptorAttribute>(aType->Attributes());
      a && a->InterfaceInterceptorClass())
    return a->InterfaceInterceptorClass();
  const auto& global = GlobalInterfaceInterceptors();
  // Both registries are asked at each level before moving to the parent, so the nearer type wins:
  // a global entry for the type itself beats this object's entry for its parent.
  for (const TInterfaceInfo* t = aType; t; t = t->Parent()) {
    if (auto it = fInterfaceInterceptors.find(t->QualifiedName()); it != fInterfaceInterceptors.end())
      return it->second;
    if (auto it = global.find(t->QualifiedName()); it != global.end()) return it->second;
  }
  return nullptr;
}

std::string TPersist::Diag_TraceInterface(const TInterfaceInfo* aInterfaceType, const std::string* aName,
                                          const std::string* aMemberName) const {
  std::string trace = std::string(cLineBreak) + "Interface: ";
  trace += aInterfaceType ? aInterfaceType->QualifiedName() : std::string("Unknown Type");
  return trace + Diag_Trace(nullptr, aName, aMemberName);
}

// With the option off this returns quietly, and the callers below then skip the member.
void TPersist::Diag_WarnNoInterfaceInterceptor(const TInterfaceInfo* aInterfaceType, const std::string& aName,
                                               const std::string* aMemberName) {
  if (fOptions.Diag_NoInterfaceInterceptor)
    throw ENoInterfaceInterceptor("xPersistence: Missing Interface Interceptor" +
                                  Diag_TraceInterface(aInterfaceType, &aName, aMemberName));
}

// Example: C and its parent B declare only constructors with parameters, and B's parent A can be
// created. The walk keeps C as nearer, reaches A and throws, naming A as used instead of C. If the
// instance's own class can be created, or no class in the chain can, nothing is thrown.
void TPersist::Diag_CheckConstructorChain(const TClassInfo& aInstanceType) const {
  // The nearest class that can only be made with arguments, and the first ancestor beyond it that has a
  // parameterless constructor.
  const TClassInfo* nearer = nullptr;
  for (const TClassInfo* c = &aInstanceType; c; c = c->Parent()) {
    if (c->CanCreate()) {
      if (nearer)
        throw ESuspiciousConstructorChain("xPersistence: Suspicious constructor used for " +
                                          aInstanceType.QualifiedName() + "." + cLineBreak +
                                          "Used constructor from " + c->Name() + " instead of " +
                                          nearer->Name() + Path_Print());
      return;
    }
    if (!nearer && c->DeclaresOnlyConstructorsWithParameters()) nearer = c;
  }
}

void PersistInterfaceMember(TPersistValue_Object& aParent, const std::string& aName,
                            const TInterface& aInterface, const TFieldInfo& aField,
                            TPersistInstanceOptions aOptions) {
  // A null reference is written as an explicit null and needs no interceptor.
  if (!aInterface) {
    aParent.Add_Null(aName);
    return;
  }
  TPersist& persist = *aParent.ParentPersist();
  const TInterfaceInfo* type = GetInterfaceType(aInterface);
  const TPersistInstanceOptions merged = MergedOptions(aField.Attributes, aOptions);
  if (TInterfaceInterceptorClass interceptor = persist.GetInterfaceInterceptorClass(type, &aField.Attributes))
    interceptor(persist)->Persist_InterfaceValues(&aParent, aName, aInterface, &aField.Attributes, merged);
  else
    persist.Diag_WarnNoInterfaceInterceptor(type, aName, &aField.Name);
}

void LoadInterfaceMember(TPersistValue_Object& aParent, const std::string& aName,
                         const TInterface& aInterface, const TFieldInfo& aField,
                         TPersistInstanceOptions aOptions) {
  // Loading fills an existing object and never creates one, so the owner must have set the
  // reference beforehand; a null one is skipped whatever the document holds.
  if (!aInterface) return;
  TPersist& persist = *aParent.ParentPersist();
  // The type-name key is exempted before the look-up, so this happens even when no interceptor is
  // found.
  if (persist.Options().Validation_NoUnusedData)
    aParent.ExcludeKeyFromValidation(persist.Options().NameTypeString);
  const TInterfaceInfo* type = GetInterfaceType(aInterface);
  const TPersistInstanceOptions merged = MergedOptions(aField.Attributes, aOptions);
  if (TInterfaceInterceptorClass interceptor = persist.GetInterfaceInterceptorClass(type, &aField.Attributes))
    interceptor(persist)->Load_InterfaceValues(&aParent, aName, aInterface, &aField.Attributes, merged);
  else
    persist.Diag_WarnNoInterfaceInterceptor(type, aName, &aField.Name);
}

}  // namespace persistence::xPers
