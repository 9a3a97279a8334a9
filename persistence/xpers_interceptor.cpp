// Built-in interceptors of the calculation-document persistence: GUIDs and the generic lists.
#include "persistence/xpers_interceptor.h"

#include "persistence/shared_utf8.h"
#include "persistence/xpers.h"

namespace persistence::xPers {

// ---- GUID ----

TPersistValuePtr TGuidInterceptor::FromRecord(const void* aRecord, const TTypeInfo& aType,
                                              const TAttributes*) {
  // Types are compared by the address of their type information, so only TGUID itself is accepted;
  // another type or a null record is written as null.
  if (!aRecord || &aType != &TypeInfoOf<TGUID>()) return fPersist.FromNull();
  return fPersist.FromString(GuidToString(*static_cast<const TGUID*>(aRecord)));
}

// False means that the record is not a TGUID. A missing value, one that is no string and an empty
// string each set the zero GUID and return true; only a non-empty text that does not parse raises.
bool TGuidInterceptor::ToRecord(const TPersistValue* aSource, const TTypeInfo& aType, void* aRecord,
                                const TAttributes* aMemberAttributes) {
  if (!aRecord || &aType != &TypeInfoOf<TGUID>()) return false;
  TGUID& guid = *static_cast<TGUID*>(aRecord);
  const auto* text = aSource ? aSource->As<TPersistValue_String>() : nullptr;
  if (!text) {
    // A value that is no string counts as missing here. An empty string does not, as it is handled
    // separately below without this report.
    if (fPersist.Options().Validation_AllFieldsOrPropsRequired)
      fPersist.Validation_RequiredFieldOrPropMissing(nullptr, nullptr, nullptr, aMemberAttributes);
    guid = TGUID{};
    return true;
  }
  if (text->Value().empty()) {
    guid = TGUID{};
    return true;
  }
  const std::optional<TGUID> parsed = GuidFromString(text->Value());
  if (!parsed)
    throw EConvertError("'" + shared::ControlCharactersEscaped(text->Value()) +
                        "' is not a valid GUID value");
  guid = *parsed;
  return true;
}

// ---- lists ----

namespace {

// The list access of the instance when it is of the wanted kind, with the list object as seen by the
// class that provides the access.
const TListAccess* ListAccessOf(TInstance aList, bool aObjectList, void*& aListSelf) {
  // FindListAccess also tells which class in the hierarchy provides the access. Its functions
  // expect a pointer to that class, which can differ from the object's address when several bases
  // are involved, hence the Upcast.
  const TClassInfo* listClass = nullptr;
  const TListAccess* access = aList ? aList.Class->FindListAccess(&listClass) : nullptr;
  // An access of the other ownership kind is refused, so a plain list is not handled by the
  // object-list interceptor or the reverse.
  if (!access || access->OwnsObjects != aObjectList) return nullptr;
  aListSelf = aList.Class->Upcast(aList.Self, *listClass);
  return aListSelf ? access : nullptr;
}

// Common gate of the four static entry points. False tells the caller that the instance was not
// handled here; true means that an interceptor was run on it. The interceptor is a local object,
// so the options taken from one attribute do not reach the next list.
template <class Attribute, class Interceptor>
bool HandleList(TPersistValue_Object* aNode, const std::string& aName, TInstance aInstance,
                const TAttributes* aMemberAttributes, TPersistInstanceOptions aOptions, bool aLoad,
                bool aObjectList) {
  if (!aNode || !aInstance) return false;
  TPersist& persist = *aNode->ParentPersist();
  // An attribute on the member takes precedence over one on the list's class, so a single member
  // can choose another layout than its class does.
  const Attribute* attribute = aMemberAttributes ? FindAttribute<Attribute>(*aMemberAttributes) : nullptr;
  if (!attribute) attribute = FindAttribute<Attribute>(aInstance.Class->Attributes());
  const bool isList = aObjectList ? TPersist::IsObjectList(aInstance) : TPersist::IsList(aInstance);
  // Without an attribute the instance must be recognised as a list of the wanted kind, and the
  // options must not demand attributes.
  if (!attribute && (persist.Options().AutoList_RequireAttributes || !isList)) return false;
  // Only an instance with an attribute can get here without being a list, since the test above has
  // already turned away the others. The mismatch raises only under this diagnostic option.
  if (persist.Options().Diag_ListTypeError && !isList) {
    const std::string* memberName = nullptr;
    throw EListTypeError(std::string(aObjectList ? "xPersistence: Wrong [PersistObjectList]"
                                                 : "xPersistence: Wrong [PersistList]") +
                         persist.Diag_Trace(aInstance.Class, &aName, memberName));
  }
  Interceptor interceptor(persist);
  interceptor.AssignOptions(attribute);
  if (aLoad)
    interceptor.Load_InstanceValues(aNode, aName, aInstance, aMemberAttributes, aOptions);
  else
    interceptor.Persist_InstanceValues(aNode, aName, aInstance, aMemberAttributes, aOptions);
  return true;
}

}  // namespace

// Without an attribute the list is cleared before loading, and the layout follows the engine's
// AutoList_Compact option.
void TCustomListInterceptor_Auto::AssignOptions(const PersistList* aAttribute) {
  if (aAttribute) {
    fClearBeforeLoad = aAttribute->ClearBeforeLoad();
    fCompact = aAttribute->Compact();
  } else {
    fClearBeforeLoad = true;
    fCompact = fPersist.Options().AutoList_Compact;
  }
}

// Chooses between three layouts. Not compact: an object with the items array next to the list's
// own fields. Compact with a name: just an array under that name. Compact without a name, as for a
// root list: the items become members "0", "1", "2" of the parent itself. Load_InstanceValues must
// keep to the same choice.
void TCustomListInterceptor_Auto::Persist_InstanceValues(TPersistValue_Object* aParent,
                                                         const std::string& aName, TInstance aInstance,
                                                         const TAttributes* aMemberAttributes,
                                                         TPersistInstanceOptions aInstanceOptions) {
  if (!aParent || !aInstance) return;
  const bool objectList = HoldsObjects();
  void* listSelf = nullptr;
  const TListAccess* access = ListAccessOf(aInstance, objectList, listSelf);
  // Persist_Items takes the access by reference, so this empty one stands in when the list has
  // none. The null list pointer passed with it keeps its functions from being called.
  static const TListAccess cNoAccess{};
  if (!fCompact) {
    TPersistValue_Object* node = aName.empty() ? aParent : aParent->Add_Object(aName);
    node->AddMetaInfoFromAttributes(aInstance);
    TPersist::TUtils::AddMetaInfoFromAttributes(aMemberAttributes, node);
    if (aInstanceOptions.PersistInstanceTypeName == TPersistInstanceTypeName::pitAlwaysSaveType)
      node->Persist_TypeName(*aInstance.Class);
    // The items are written before the list's own fields, and the loader reads them in the same
    // order.
    Persist_Items(node, access ? listSelf : nullptr, access ? *access : cNoAccess, aInstanceOptions);
    node->Persist_InstanceValues(aInstance, aInstanceOptions, false);
  } else if (!aName.empty()) {
    // The array is added even when there is no list access, so the member is present in the
    // document as an empty array.
    TPersistValue_Array* array = aParent->Add_Array(aName);
    if (access) Persist_ItemsToArray(array, listSelf, *access, aInstanceOptions);
  } else {
    // An override already set on the node is kept. Otherwise the tag comes from
    // "XmlArrayItemTagName", and "item" is used when that is not set either.
    if (!aParent->Meta_HasKey("XmlObjectKeyOverrideTageName")) {
      std::string tag;
      if (!aParent->Meta_TryGetValue("XmlArrayItemTagName", tag)) tag = "item";
      aParent->Meta_Add("XmlObjectKeyOverrideTageName", tag);
    }
    if (access) Persist_ItemsToMembers(aParent, listSelf, *access, aInstanceOptions);
  }
}

// Reads the layouts that Persist_InstanceValues writes. When the named node is absent the list is
// not touched, so it keeps its earlier items even with fClearBeforeLoad set.
void TCustomListInterceptor_Auto::Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                                      TInstance aInstance,
                                                      const TAttributes* aMemberAttributes,
                                                      TPersistInstanceOptions aInstanceOptions) {
  if (!aParent || !aInstance) return;
  const TPersist::TOptions& options = fPersist.Options();
  if (fCompact) {
    if (aName.empty()) {
      // A compact root list was written as numbered members.
      Load_Items(aParent, true, aInstance, aInstanceOptions);
    } else if (TPersistValue_Array* array = aParent->Get_Array(aName)) {
      // The array is the written form and is tried first. An object under the same name is
      // accepted only with AllowLoadFromUntyped, and its members are then taken as the items.
      Load_ItemsFromArray(array, aInstance, aInstanceOptions);
    } else if (TPersistValue_Object* object =
                   options.AllowLoadFromUntyped ? aParent->Get_Object(aName) : nullptr) {
      Load_Items(object, true, aInstance, aInstanceOptions);
    } else if (options.Validation_AllFieldsOrPropsRequired) {
      fPersist.Validation_RequiredFieldOrPropMissing(aInstance.Class, &aName, nullptr, aMemberAttributes);
    }
    return;
  }
  TPersistValue_Object* node = aName.empty() ? aParent : aParent->Get_Object(aName);
  if (node) {
    Load_Items(node, false, aInstance, aInstanceOptions);
    node->Load_InstanceValues(aInstance, aInstanceOptions, false);
  } else if (options.Validation_AllFieldsOrPropsRequired) {
    fPersist.Validation_RequiredFieldOrPropMissing(aInstance.Class, &aName, nullptr, aMemberAttributes);
  }
}

// Finds the item values and passes them to Load_Values of the derived class. With aUntyped the
// members of aNode are themselves the items; otherwise they are looked for under the name in
// NameItemsArray.
void TCustomListInterceptor_Auto::Load_Items(TPersistValue_Object* aNode, bool aUntyped, TInstance aList,
                                             TPersistInstanceOptions aOptions) {
  const bool objectList = HoldsObjects();
  void* listSelf = nullptr;
  const TListAccess* access = ListAccessOf(aList, objectList, listSelf);
  if (!access) return;
  // This happens before the items are looked up, so a node without an items entry still leaves an
  // empty list behind.
  if (fClearBeforeLoad) access->Clear(listSelf);
  const TPersist::TOptions& options = fPersist.Options();
  std::vector<TPersistValue*> values;
  if (aUntyped) {
    values = aNode->GetAll_Value(true);
  } else if (TPersistValue_Array* items = aNode->Get_Array(options.NameItemsArray)) {
    // The items key is read here and is not a field of the list, so it is exempted from the check
    // for unused data on this node.
    if (options.Validation_NoUnusedData) aNode->ExcludeKeyFromValidation(options.NameItemsArray);
    Load_Values(TItemValues(*items), listSelf, *access, aOptions);
    return;
  } else if (TPersistValue_Object* object =
                 options.AllowLoadFromUntyped ? aNode->Get_Object(options.NameItemsArray) : nullptr) {
    if (options.Validation_NoUnusedData) aNode->ExcludeKeyFromValidation(options.NameItemsArray);
    values = object->GetAll_Value(true);
  } else {
    if (fPersist.CheckedLoad()) {
      // The items key is on the path while the two reports run. A value found here is neither an
      // array nor an object that the options accept.
      fPersist.Path_Push(options.NameItemsArray);
      if (const TPersistValue* found = aNode->Get_Value(options.NameItemsArray))
        fPersist.Checked_Unreadable(found);
      fPersist.Checked_Absent();
      fPersist.Path_Pop();
    }
    if (options.Validation_AllFieldsOrPropsRequired)
      fPersist.Validation_RequiredFieldOrPropMissing(aList.Class, nullptr, nullptr, nullptr);
    return;
  }
  Load_Values(TItemValues(values), listSelf, *access, aOptions);
}

// Used for a compact list, where the array stands directly under the member's name and there is no
// surrounding node with fields.
void TCustomListInterceptor_Auto::Load_ItemsFromArray(TPersistValue_Array* aArray, TInstance aList,
                                                      TPersistInstanceOptions aOptions) {
  const bool objectList = HoldsObjects();
  void* listSelf = nullptr;
  const TListAccess* access = ListAccessOf(aList, objectList, listSelf);
  if (!access) return;
  if (fClearBeforeLoad) access->Clear(listSelf);
  Load_Values(TItemValues(*aArray), listSelf, *access, aOptions);
}

// ---- plain lists ----

bool TListInterceptor_Auto::HandleList_Persist(TPersistValue_Object* aPersistObject, const std::string& aName,
                                               TInstance aInstance, const TAttributes* aMemberAttributes,
                                               TPersistInstanceOptions aInstanceOptions) {
  // The two flags select writing and a plain list; HandleList_Load differs only in the first of
  // them.
  return HandleList<PersistList, TListInterceptor_Auto>(aPersistObject, aName, aInstance, aMemberAttributes,
                                                        aInstanceOptions, false, false);
}

bool TListInterceptor_Auto::HandleList_Load(TPersistValue_Object* aPersistObject, const std::string& aName,
                                            TInstance aInstance, const TAttributes* aMemberAttributes,
                                            TPersistInstanceOptions aInstanceOptions) {
  return HandleList<PersistList, TListInterceptor_Auto>(aPersistObject, aName, aInstance, aMemberAttributes,
                                                        aInstanceOptions, true, false);
}

// Adds the items array even for a list without items or access. An empty list thus stays
// distinguishable from a missing one when the document is loaded.
void TListInterceptor_Auto::Persist_Items(TPersistValue_Object* aNode, void* aList,
                                          const TListAccess& aAccess, TPersistInstanceOptions aOptions) {
  TPersistValue_Array* array = aNode->Add_Array(fPersist.Options().NameItemsArray);
  // Gives the array the meta information of the list's node, where Persist_InstanceValues has just
  // collected it from the attributes.
  array->Meta_Assign(aNode);
  if (aList && aAccess.Count) Persist_ItemsToArray(array, aList, aAccess, aOptions);
}

void TListInterceptor_Auto::Persist_ItemsToArray(TPersistValue_Array* aArray, void* aList,
                                                 const TListAccess& aAccess, TPersistInstanceOptions) {
  const TTypeInfo& itemType = *aAccess.ItemType();
  const std::size_t count = aAccess.Count(aList);
  for (std::size_t i = 0; i < count; ++i) {
    // The index is on the path only while its item is written, so a message raised in between can
    // name the position.
    fPersist.Path_Push(i);
    aArray->AddValue(aAccess.ItemAddress(aList, i), itemType, nullptr);
    fPersist.Path_Pop();
  }
}

void TListInterceptor_Auto::Persist_ItemsToMembers(TPersistValue_Object* aNode, void* aList,
                                                   const TListAccess& aAccess, TPersistInstanceOptions) {
  const TTypeInfo& itemType = *aAccess.ItemType();
  const std::size_t count = aAccess.Count(aList);
  for (std::size_t i = 0; i < count; ++i) {
    fPersist.Path_Push(i);
    // The index becomes the member name: a list of three items yields the keys "0", "1" and "2".
    aNode->AddValue(std::to_string(i), aAccess.ItemAddress(aList, i), itemType, nullptr);
    fPersist.Path_Pop();
  }
}

// Keeps one slot for each value, so positions are preserved. If the second of three values cannot
// be converted, the list still has three items and the one at index 1 is reset. Object lists
// behave differently and leave such entries out.
void TListInterceptor_Auto::Load_Values(const TItemValues& aValues, void* aList, const TListAccess& aAccess,
                                        TPersistInstanceOptions) {
  const TTypeInfo& itemType = *aAccess.ItemType();
  // Going through size zero drops the old items, so the slots made by the next call do not start
  // with their values.
  aAccess.Resize(aList, 0);
  aAccess.Resize(aList, aValues.size());
  for (std::size_t i = 0; i < aValues.size(); ++i) {
    fPersist.Path_Push(i);
    void* item = aAccess.ItemAddress(aList, i);
    if (!fPersist.TryToValue(aValues[i], itemType, item, nullptr)) {
      if (fPersist.CheckedLoad()) fPersist.Checked_Unreadable(aValues[i]);
      // A failed conversion may have written part of the item, so it is reset instead of being
      // left as it is.
      itemType.ResetValue(item);
    }
    fPersist.Path_Pop();
  }
}

// ---- object lists ----

bool TObjectListInterceptor_Auto::HandleObjectList_Persist(TPersistValue_Object* aPersistObject,
                                                           const std::string& aName, TInstance aInstance,
                                                           const TAttributes* aMemberAttributes,
                                                           TPersistInstanceOptions aInstanceOptions) {
  // As for plain lists, the first flag selects writing or loading; the second one asks for a list
  // that owns its objects.
  return HandleList<PersistObjectList, TObjectListInterceptor_Auto>(
      aPersistObject, aName, aInstance, aMemberAttributes, aInstanceOptions, false, true);
}

bool TObjectListInterceptor_Auto::HandleObjectList_Load(TPersistValue_Object* aPersistObject,
                                                        const std::string& aName, TInstance aInstance,
                                                        const TAttributes* aMemberAttributes,
                                                        TPersistInstanceOptions aInstanceOptions) {
  return HandleList<PersistObjectList, TObjectListInterceptor_Auto>(
      aPersistObject, aName, aInstance, aMemberAttributes, aInstanceOptions, true, true);
}

// Writes the object's content first and its class name afterwards, the latter only under
// pitSaveTypeInObjectList. Shared by the array form and the numbered form, so both name the class
// in the same way.
void TObjectListInterceptor_Auto::PersistItem(TPersistValue_Object* aItemNode, TInstance aItem,
                                              TPersistInstanceOptions aOptions) {
  TPersist_Abstract::Object_SaveToPersistObject(aItem, aItemNode, aOptions);
  if (aOptions.PersistInstanceTypeName == TPersistInstanceTypeName::pitSaveTypeInObjectList)
    aItemNode->Persist_TypeName(*aItem.Class);
}

void TObjectListInterceptor_Auto::Persist_Items(TPersistValue_Object* aNode, void* aList,
                                                const TListAccess& aAccess,
                                                TPersistInstanceOptions aOptions) {
  TPersistValue_Array* array = aNode->Add_Array(fPersist.Options().NameItemsArray);
  array->Meta_Assign(aNode);
  if (aList && aAccess.Count) Persist_ItemsToArray(array, aList, aAccess, aOptions);
}

void TObjectListInterceptor_Auto::Persist_ItemsToArray(TPersistValue_Array* aArray, void* aList,
                                                       const TListAccess& aAccess,
                                                       TPersistInstanceOptions aOptions) {
  const std::size_t count = aAccess.Count(aList);
  for (std::size_t i = 0; i < count; ++i) {
    const TInstance item = aAccess.Item(aList, i);
    fPersist.Path_Push(i);
    // An empty entry is written as null so that the items after it keep their index in the
    // document.
    if (!item)
      aArray->Add_Null();
    else
      PersistItem(aArray->Add_Object(), item, aOptions);
    fPersist.Path_Pop();
  }
}

// Numbered form for a compact list without a name. Empty entries keep their number: with a null in
// the middle of three, "1" is null and "2" is still the last item.
void TObjectListInterceptor_Auto::Persist_ItemsToMembers(TPersistValue_Object* aNode, void* aList,
                                                         const TListAccess& aAccess,
                                                         TPersistInstanceOptions aOptions) {
  const std::size_t count = aAccess.Count(aList);
  for (std::size_t i = 0; i < count; ++i) {
    const TInstance item = aAccess.Item(aList, i);
    fPersist.Path_Push(i);
    if (!item)
      aNode->Add_Null(std::to_string(i));
    else
      PersistItem(aNode->Add_Object(std::to_string(i)), item, aOptions);
    fPersist.Path_Pop();
  }
}

// Creates an object for each usable value and appends it. Values that are not objects, and items
// that cannot be created or appended, are left out, so the list may be shorter than the document:
// from object, null, object it gets two items, unless a checked load objects to the null.
void TObjectListInterceptor_Auto::Load_Values(const TItemValues& aValues, void* aList,
                                              const TListAccess& aAccess, TPersistInstanceOptions aOptions) {
  // The cast relies on an object list giving a class as its item type; ListAccessOf admits only
  // accesses that own their objects.
  const auto* itemClass = static_cast<const TClassInfo*>(aAccess.ItemType());
  // The list ends up holding exactly the loaded items.
  aAccess.Clear(aList);
  std::size_t loaded = 0;
  for (std::size_t i = 0; i < aValues.size(); ++i) {
    TPersistValue* value = aValues[i];
    auto* object = value ? value->As<TPersistValue_Object>() : nullptr;
    if (!object) {
      if (fPersist.CheckedLoad()) {
        fPersist.Path_Push(i);
        fPersist.Checked_Unreadable(value);
      }
      continue;
    }
    if (fPersist.CheckedLoad()) {
      // The writer names the class of every item as a text: an item without a name, or with a name
      // that is no text (0, null, [], {}), was never written.
      const std::string& typeKey = fPersist.Options().NameTypeString;
      const TPersistValue* typeNode = object->Get_Value(typeKey);
      if (!typeNode || !typeNode->As<TPersistValue_String>()) {
        // The path gets the position in the document followed by the type key, so the report
        // points at the class name of that entry.
        fPersist.Path_Push(i);
        fPersist.Path_Push(typeKey);
        // An absent name and a name of the wrong kind are reported differently: Checked_Missing is
        // called only when there is no value at all.
        if (!typeNode) fPersist.Checked_Missing();
        fPersist.Checked_Unreadable(typeNode);
      }
    }
    // The class is settled before the instance is made, with the list's item class as the starting
    // point. If no instance results, the entry is skipped and the next one takes its place in the
    // list.
    const TClassInfo* type = object->Load_TypeAsRttiType(itemClass);
    TInstance created = fPersist.CreateInstance(type);
    if (!created) continue;
    // The list owns the item from here on, also when loading it fails.
    if (!aAccess.Append(aList, created)) continue;
    const TInstance item = created;  // still alive: the list owns it now
    // Uses the position in the list, not the one in the document. After one skipped entry the
    // value at index 2 is loaded under index 1.
    fPersist.Path_Push(loaded);
    TPersist_Abstract::Object_LoadFromPersistObject(object, item, aOptions);
    fPersist.Path_Pop();
    ++loaded;
  }
}

}  // namespace persistence::xPers
