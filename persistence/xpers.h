// The engine of the calculation-document persistence: one TPersist per write or load carries the
// options, interceptor registries, type renamings, the member path used in messages, the visit counts
// of the loop check and the value converters between typed values and the value tree.
// Errors: with the default options nothing is raised for bad data (members are skipped or left as
// they were); the diagnostic options raise the exceptions of xpers_errors.h. Not thread-safe: an
// engine belongs to one walk; the process-wide registries are filled at start-up.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "persistence/xpers_errors.h"
#include "persistence/xpers_interceptor.h"
#include "persistence/xpers_value.h"

namespace persistence::xPers {

// A meta entry for the node a class or member is written to (the walk copies it there; the JSON printers
// read only the "SortObjectKeys" entry). No class of the system carries one.
class PersistMeta : public TAttribute {
 public:
  PersistMeta(std::string aKey, std::string aValue) : fKey(std::move(aKey)), fValue(std::move(aValue)) {}
  const std::string& Key() const { return fKey; }
  const std::string& Value() const { return fValue; }

 private:
  std::string fKey;
  std::string fValue;
};

// The upstream of every engine's arena: blocks freed by one operation are kept (per thread, up to a
// few megabytes) for the next, so that each write or load does not fetch fresh pages for its tree.
std::pmr::memory_resource* ArenaBlockCache();

class TPersist {
 public:
  class TOptions {
   public:
    TOptions() { Reset(); }
    void Reset() { *this = TOptions(0); }
    void Assign(const TOptions* aSource) { *this = aSource ? *aSource : TOptions(); }

    bool AutoList_RequireAttributes;
    bool AutoList_Compact;
    bool PersistEnumAsString;
    bool PersistSetAsArray;
    bool PersistDateTimeAsIsoString;
    bool PersistInfinityAsString;
    bool PersistNanAsString;
    bool AllowLoadFromUntyped;
    TPersistNameConversion NameConversion;
    std::string NameItemsArray;
    std::string NameTypeString;
    bool Diag_NumberConvertError, Diag_DateTimeConvertError, Diag_EnumConvertError,
        Diag_UnhandledFieldOrPropType, Diag_TypeNotFound, Diag_ListTypeError, Diag_InfiniteLoop,
        Diag_NoDefaultConstructor, Diag_SuspiciousConstructorChain, Diag_NoInterfaceInterceptor;
    bool Validation_AllFieldsOrPropsRequired, Validation_NoUnusedData;

   private:
    explicit TOptions(int)
        : AutoList_RequireAttributes(false),
          AutoList_Compact(false),
          PersistEnumAsString(true),
          PersistSetAsArray(false),
          PersistDateTimeAsIsoString(false),
          PersistInfinityAsString(false),
          PersistNanAsString(false),
          AllowLoadFromUntyped(false),
          NameConversion(TPersistNameConversion::pncNone),
          NameItemsArray("@Items"),
          NameTypeString("@Type"),
          Diag_NumberConvertError(false),
          Diag_DateTimeConvertError(false),
          Diag_EnumConvertError(false),
          Diag_UnhandledFieldOrPropType(false),
          Diag_TypeNotFound(false),
          Diag_ListTypeError(false),
          Diag_InfiniteLoop(false),
          Diag_NoDefaultConstructor(false),
          Diag_SuspiciousConstructorChain(false),
          Diag_NoInterfaceInterceptor(false),
          Validation_AllFieldsOrPropsRequired(false),
          Validation_NoUnusedData(false) {}
  };

  // Text conversions of dates, numbers and Base64 (with the engine's options, or the process-wide
  // defaults when aPersist is null).
  struct TUtils {
    static std::string String_FromDate(double aValue, const TPersist* aPersist);
    static std::string String_FromDateTime(double aValue, const TPersist* aPersist);
    static std::string String_FromTime(double aValue, const TPersist* aPersist);
    static double String_ToDate(const std::string& aValue, const TPersist* aPersist);
    static double String_ToDateTime(const std::string& aValue, const TPersist* aPersist);
    static double String_ToTime(const std::string& aValue, const TPersist* aPersist);
    static double String_ToDouble(const std::string& aValue, const TPersist* aPersist);
    static bool String_ToBoolean(std::string_view aValue) { return aValue == "true"; }
    static std::string String_FromBoolean(bool aValue) { return aValue ? "true" : "false"; }
    static std::string SaveStreamToBase64String(const std::vector<std::uint8_t>& aSource,
                                                bool aIncludeDataUriPreamble, std::string_view aMediaType);
    static void LoadStreamFromBase64String(std::string_view aSourceBase64String,
                                           std::vector<std::uint8_t>& aTarget);
    static bool IsBase64String(std::string_view aString) { return aString.starts_with("data:;base64,"); }
    // Copies the key/value meta entries of PersistMeta attributes into the node (null source or target:
    // nothing).
    static void AddMetaInfoFromAttributes(const TAttributes* aSource, TPersistValue* aTarget);
    static const TInterfaceInfo* GetInterfaceType(const TInterface& aInterface) {
      return persistence::GetInterfaceType(aInterface);
    }
  };

  TPersist();
  // An engine whose nodes are heap nodes that may outlive it (for trees made without an engine).
  struct THeapNodes {};
  explicit TPersist(THeapNodes) : TPersist() { fUseArena = false; }
  TPersist(const TPersist&) = delete;
  TPersist& operator=(const TPersist&) = delete;
  ~TPersist();

  // The process-wide default options every new engine copies.
  static TOptions& DefaultOptions();

  TOptions& Options() { return fOptions; }
  const TOptions& Options() const { return fOptions; }
  // A new node of this engine, in the engine's arena (freed with the engine).
  template <class Node, class... Args>
  TPersistNodePtr<Node> NewNode(Args&&... aArgs) {
    if (!fUseArena) return TPersistNodePtr<Node>(new Node(this, std::forward<Args>(aArgs)...));
    void* memory = fArena.allocate(sizeof(Node), alignof(Node));
    Node* node = new (memory) Node(this, std::forward<Args>(aArgs)...);
    node->fInArena = true;
    if constexpr (std::is_same_v<Node, TPersistValue_Binary>) fNodesHoldOutside = true;  // its bytes
    return TPersistNodePtr<Node>(node);
  }
  // One of this engine's arena nodes holds something outside the arena (meta texts, excluded names,
  // bytes, a node made elsewhere): the trees are ended node by node when the engine goes.
  void NoteNodesHoldOutside() { fNodesHoldOutside = true; }

  // Where this engine's nodes keep their member and element lists.
  std::pmr::memory_resource* NodeResource() {
    return fUseArena ? static_cast<std::pmr::memory_resource*>(&fArena) : std::pmr::get_default_resource();
  }

  TPersistValue_Object* CreateRootObject();
  TPersistValue_Array* CreateRootArray();
  // Takes a root node made elsewhere (by a parser) into the engine's ownership.
  TPersistValue_Object* AdoptRootObject(TPersistNodePtr<TPersistValue_Object> aRoot);
  void ClearCache();

  // ---- names ----
  std::string GetConvertedName(const std::string& aName) const {
    return GetConvertedName(aName, fOptions.NameConversion);
  }
  static std::string GetConvertedName(const std::string& aName, TPersistNameConversion aNameConversion);
  // The JSON name of a member: the Persist attribute's name, else the converted declared name.
  std::string JsonName(const std::string& aDeclaredName, const TAttributes& aAttributes) const;
  // The same without a copy: the declared name or the Persist name themselves, or aStorage holding
  // the converted name.
  const std::string& JsonName(const std::string& aDeclaredName, const TAttributes& aAttributes,
                              std::string& aStorage) const;
  void Register_TypeMapping(const std::string& aOldQualifiedName, const std::string& aNewQualifiedName);
  void Unregister_TypeMapping(const std::string& aOldQualifiedName);
  static void Register_Global_TypeMapping(const std::string& aOldQualifiedName,
                                          const std::string& aNewQualifiedName);
  static void Unregister_Global_TypeMapping(const std::string& aOldQualifiedName);
  std::string GetMappedTypeName(const std::string& aQualifiedName) const;
  // The same without a copy when no mapping applies: the name itself, or the mapped name kept in aStorage.
  std::string_view GetMappedTypeName(std::string_view aQualifiedName, std::string& aStorage) const;

  // ---- renamed enumeration values and aliases ----
  // Older files may name a value by an older name or number (the enumeration map: key type, old name
  // and -1, or type, empty name and old number; stored: the current name); an alias is the name under
  // which a value is written and read instead of its declared one. Every look-up is skipped while the
  // maps are empty, as they are in the system.
  struct TEnumerationInfo {
    const TEnumInfo* TypeInfo;
    std::string OldName;  // lower-cased
    std::int64_t OldValue;
    friend auto operator<=>(const TEnumerationInfo&, const TEnumerationInfo&) = default;
  };
  using TEnumerationMap = std::map<TEnumerationInfo, std::string>;
  struct TEnumerationAlias {
    std::string Name;
    std::int64_t Value;
    std::string Alias;
  };
  class TEnumerationAliasMap {
   public:
    bool IsEmpty() const { return fAliases.empty(); }
    void Add(const TEnumInfo& aType, TEnumerationAlias aAlias);
    void Remove(const TEnumInfo& aType, std::int64_t aValue);
    const TEnumerationAlias* ByValue(const TEnumInfo& aType, std::int64_t aValue) const;
    const TEnumerationAlias* ByAlias(const TEnumInfo& aType, std::string_view aAlias) const;

   private:
    std::map<const TEnumInfo*, std::vector<TEnumerationAlias>> fAliases;
  };
  // The old name (or number) of aType now reads as the value aNewValue; nothing is entered for an invalid
  // value or an old name equal to the current one without regard to case.
  void Register_EnumerationMapping(const TEnumInfo& aType, const std::string& aOldName, int aNewValue);
  void Register_EnumerationMapping(const TEnumInfo& aType, std::int64_t aOldValue, int aNewValue);
  static void Register_Global_EnumerationMapping(const TEnumInfo& aType, const std::string& aOldName,
                                                 int aNewValue);
  static void Register_Global_EnumerationMapping(const TEnumInfo& aType, std::int64_t aOldValue,
                                                 int aNewValue);
  static void Unregister_Global_EnumerationMappings();
  // The value aValue of aType is written and read as aAlias (ignored for an invalid value or empty alias).
  void Register_EnumerationAlias(const TEnumInfo& aType, int aValue, const std::string& aAlias);
  static void Register_Global_EnumerationAlias(const TEnumInfo& aType, int aValue, const std::string& aAlias);
  static void Unregister_Global_EnumerationAlias(const TEnumInfo& aType, int aValue);
  bool EnumerationMapsEmpty() const;
  // Writing: the alias of a value (engine before process-wide map).
  bool TryGetAlias(const TEnumInfo& aType, std::int64_t aValue, std::string& aAlias) const;
  bool TryGetAlias_Property(const TPropertyInfo& aProperty, std::int64_t aValue, std::string& aAlias) const;
  bool TryGetAliasForSet(const TEnumInfo& aElementType, int aValue, std::string& aAlias) const;
  bool TryGetAliasForSet_Property(const TPropertyInfo& aProperty, int aValue, std::string& aAlias) const;
  // Reading: the current name for an alias or an old name (aText), or for an old number (aOldValue >= 0).
  bool TryGetName(const TEnumInfo& aType, std::string_view aText, std::int64_t aOldValue,
                  std::string& aName) const;
  bool TryGetNameForSet(const TEnumInfo& aElementType, std::string_view aText, std::string& aName) const;
  // The mapped value of a text or number node, when a map knows it; false leaves the usual rules to it.
  bool TryToMappedEnumeration(const TPersistValue* aSource, const TEnumInfo& aType,
                              std::int64_t& aValue) const;
  // The name a set element is written under: its alias, else its declared name.
  std::string SetElementName(const TEnumInfo& aElementType, int aValue) const {
    if (std::string alias; !EnumerationMapsEmpty() && TryGetAliasForSet(aElementType, aValue, alias))
      return alias;
    return aElementType.NameOf(aValue);
  }

  // ---- interceptors (keyed by qualified type name) ----
  void Register_RecordInterceptor(const TTypeInfo* aType, TRecordInterceptorClass aInterceptor);
  void Register_InstanceInterceptor(const TTypeInfo* aType, TInstanceInterceptorClass aInterceptor);
  void Unregister_RecordInterceptor(const TTypeInfo* aType);
  void Unregister_InstanceInterceptor(const TTypeInfo* aType);
  static void Register_Global_RecordInterceptor(const TTypeInfo* aType, TRecordInterceptorClass aInterceptor);
  static void Register_Global_InstanceInterceptor(const TTypeInfo* aType,
                                                  TInstanceInterceptorClass aInterceptor);
  static void Unregister_Global_RecordInterceptor(const TTypeInfo* aType);
  static void Unregister_Global_InstanceInterceptor(const TTypeInfo* aType);
  // The member's attribute, then the record type's own (ClassAttributes), then the engine's registry,
  // then the process-wide one; null for none or no type.
  TRecordInterceptorClass GetRecordInterceptorClass(const TTypeInfo* aType,
                                                    const TAttributes* aMemberAttributes) const;
  // Walks up the class's ancestors (engine before process-wide registry at each step).
  TInstanceInterceptorClass GetInstanceInterceptorClass(const TClassInfo* aClass,
                                                        const TAttributes* aMemberAttributes) const;
  // Interfaces are keyed by the interface type; a reference by its run-time type (GetInterfaceType).
  void Register_InterfaceInterceptor(const TTypeInfo* aType, TInterfaceInterceptorClass aInterceptor);
  void Register_InterfaceInterceptor(const TInterface& aInterface, TInterfaceInterceptorClass aInterceptor);
  void Unregister_InterfaceInterceptor(const TTypeInfo* aType);
  void Unregister_InterfaceInterceptor(const TInterface& aInterface);
  static void Register_Global_InterfaceInterceptor(const TTypeInfo* aType,
                                                   TInterfaceInterceptorClass aInterceptor);
  static void Register_Global_InterfaceInterceptor(const TInterface& aInterface,
                                                   TInterfaceInterceptorClass aInterceptor);
  static void Unregister_Global_InterfaceInterceptor(const TTypeInfo* aType);
  static void Unregister_Global_InterfaceInterceptor(const TInterface& aInterface);
  // The member's attribute, the interface type's, then for the type and each interface it extends the
  // engine's and the process-wide registration; null without a type.
  TInterfaceInterceptorClass GetInterfaceInterceptorClass(const TInterfaceInfo* aType,
                                                          const TAttributes* aMemberAttributes) const;

  // ---- path ----
  void Path_Init(const std::string& aTypeName);
  // The same for a described class, without a copy of its name.
  void Path_Init(const TClassInfo& aClass) {
    if (fPathDepth == 0) PushPathElement(TPathElement{&aClass.QualifiedName(), 0, false, true});
  }
  // A member name; the path refers to it, so it must outlive its push (the names of the type
  // descriptions live as long as the process). Temporaries are copied.
  void Path_Push(const std::string& aName) { PushPathElement(TPathElement{&aName, 0, false, false}); }
  void Path_Push(std::string&& aName) { PushOwnedName(std::move(aName)); }
  void Path_Push(const char* aName) { PushOwnedName(aName); }
  // An element position, shown as "[n]".
  void Path_Push(std::size_t aIndex) { PushPathElement(TPathElement{nullptr, aIndex + 1, false, false}); }
  // Names the next member in place of the last name pushed with Path_Push(const std::string&): the walk
  // keeps one element for the members of an object and names each in turn.
  void Path_Rename(const std::string& aName) { fCurrentPath[fPathDepth - 1].Name = &aName; }
  void Path_Pop() {
    if (fPathDepth == 0) return;
    --fPathDepth;
    if (fCurrentPath[fPathDepth].Owned) fOwnedPathNames.pop_back();
  }
  std::string Path_Print() const;

  // The path as the documents' messages name it: member names from the root object, list places in
  // brackets ("FLastkombinationen[0].FN"), without the class.
  std::string Path_Text() const;

  // ---- checked loading (the calculation documents) ----
  // Under a checked load every member that is there is read as it stands or the load raises
  // EDocumentContentError naming its key path: a value of the wrong kind, an unknown enumeration name,
  // a number where a name belongs, a fraction for an integer, a non-finite number, an unknown or a
  // duplicated key, null for an object the member holds in place (its writer always writes it), a
  // whole number beyond 64 bits for an integer. A member that is absent keeps its value; its path is
  // appended to aAbsent (when given). With aFiniteNumbers a number must be finite, so null (the
  // writer's form of a non-finite value) is refused too. Set before the text is parsed.
  void SetCheckedLoad(std::vector<std::string>* aAbsent, bool aFiniteNumbers = false) {
    fChecked = true;
    fFiniteNumbers = aFiniteNumbers;
    fAbsent = aAbsent;
  }
  bool CheckedLoad() const { return fChecked; }
  // Raises for the member named last on the path, which holds aFound.
  [[noreturn]] void Checked_Unreadable(const TPersistValue* aFound) const;
  // Raises for the key aKey of the object at the path, which its class aClass does not know.
  [[noreturn]] void Checked_Unknown(std::string_view aKey, const TClassInfo* aClass) const;
  // Raises for the member named last on the path, which is absent though the writer always writes it.
  [[noreturn]] void Checked_Missing() const;
  // Notes the member named last on the path as absent.
  void Checked_Absent() const;
  // Raises unless each member of aObject other than "@Type" and "@Items" is one aClass (with its
  // ancestors) reads; aRead members were read. Called after the members of aClass were read from it.
  void Checked_Members(const TPersistValue_Object& aObject, std::size_t aRead,
                       const TClassInfo* aClass) const {
    // A document as the program writes it holds exactly the members read, a list item its type as well
    // (last): those are told at once, as they are nearly every object read.
    if (aObject.Count() == aRead || !aClass) return;
    if (aObject.Count() == aRead + 1 && aObject.Members().back().Key == fOptions.NameTypeString) return;
    Checked_OtherMembers(aObject, aRead, aClass);
  }
  // The rest of Checked_Members: the members beyond the type and the items, each one aClass must know
  // when the object names aClass.
  [[gnu::noinline]] void Checked_OtherMembers(const TPersistValue_Object& aObject, std::size_t aRead,
                                              const TClassInfo* aClass) const;
  // The same for a record's members.
  void Checked_RecordMembers(const TPersistValue_Object& aObject, std::size_t aRead,
                             const TRecordInfo& aRecord) const;

  // ---- diagnostics ----
  [[noreturn]] void Diag_UnhandledFieldOrPropType(const std::string& aFunctionName,
                                                  const std::string& aTypeName,
                                                  const std::string* aMemberName);
  void Diag_WarnIfList(TInstance aObject, const std::string& aName, const std::string* aMemberName);
  void Diag_WarnIfObjectList(TInstance aObject, const std::string& aName, const std::string* aMemberName);
  // ENoInterfaceInterceptor under Diag_NoInterfaceInterceptor (a null type is an unknown one).
  void Diag_WarnNoInterfaceInterceptor(const TInterfaceInfo* aInterfaceType, const std::string& aName,
                                       const std::string* aMemberName);
  void Diag_InfiniteLoopReset() { fKnownObjects.clear(); }
  void Diag_InfiniteLoopCheckAndWarn(TInstance aObject, const std::string& aName,
                                     const std::string* aMemberName);
  // Raises EMissingDataForFieldOrProp unless the member carries DoNotValidate.
  void Validation_RequiredFieldOrPropMissing(const TClassInfo* aObjectClass, const std::string* aName,
                                             const std::string* aMemberName,
                                             const TAttributes* aMemberAttributes);
  void Validation_UnusedData(const std::vector<std::string>& aUnusedKeys, const TClassInfo* aObjectClass);
  // "\r\nClass: …", "\r\nField or property: …[ alias …]" and the path text.
  std::string Diag_Trace(const TClassInfo* aObjectClass, const std::string* aName,
                         const std::string* aMemberName) const;
  // The same with "\r\nInterface: …" (or "Unknown Type") in place of the class line.
  std::string Diag_TraceInterface(const TInterfaceInfo* aInterfaceType, const std::string* aName,
                                  const std::string* aMemberName) const;

  // ---- writing: typed values to nodes (null when there is nothing to write) ----
  TPersistValuePtr FromNull();
  TPersistValuePtr FromBoolean(bool aValue);
  TPersistValuePtr FromInteger(std::int64_t aValue);
  TPersistValuePtr FromColor(std::int32_t aValue);
  TPersistValuePtr FromDouble(double aValue);
  TPersistValuePtr FromFloat(double aValue, TFloatFlavour aFlavour = TFloatFlavour::Double);
  TPersistValuePtr FromString(std::string_view aValue);
  // A text that lasts as long as the process (TPersistValue_String::TLastingText), without a copy.
  TPersistValuePtr FromLastingString(std::string_view aValue) {
    return NewNode<TPersistValue_String>(TPersistValue_String::TLastingText{aValue});
  }
  TPersistValuePtr FromEnumeration(std::int64_t aOrdinal, const TEnumInfo& aType);
  TPersistValuePtr FromSet(const std::vector<int>& aOrdinals, const TEnumInfo& aElementType,
                           bool aEmptyAsEmptyText = false);
  TPersistValuePtr FromBytes(std::vector<std::uint8_t> aValue);
  TPersistValuePtr FromValue(const void* aValue, const TTypeInfo& aType, const TFieldInfo* aField);
  TPersistValuePtr FromValue_Property(TInstance aInstance, const TPropertyInfo& aProperty);

  // ---- loading: nodes to typed values; false leaves the target unchanged ----
  bool TryToValue(const TPersistValue* aSource, const TTypeInfo& aType, void* aValue,
                  const TFieldInfo* aField, const TAttributes* aMemberAttributes = nullptr);
  bool ToIntegerDirect(const TPersistValue* aSource, const TIntegerTypeInfo& aType, std::int64_t& aValue);
  bool ToInt64Direct(const TPersistValue* aSource, std::int64_t& aValue);
  bool ToFloatDirect(const TPersistValue* aSource, TFloatFlavour aFlavour, double& aValue);
  bool ToBooleanDirect(const TPersistValue* aSource, bool& aValue);
  bool ToStringDirect(const TPersistValue* aSource, std::string& aValue);
  bool ToEnumerationDirect(const TPersistValue* aSource, const TEnumInfo& aType, std::int64_t& aValue);
  // The taken element ordinals and names, in the order of the names.
  bool ToSetElements(const TPersistValue* aSource, const TEnumInfo& aElementType, const std::string& aSetName,
                     bool aAllowBigSets, std::vector<int>& aElementsInt,
                     std::vector<std::string>& aElementsString);
  bool ToSetDirect(const TPersistValue* aSource, const TSetInfo& aType, std::vector<int>& aValue);
  bool TryToArray(const TPersistValue* aSource, const TArrayInfo& aType, void* aValue);
  bool TryToRecord(const TPersistValue* aSource, const TRecordInfo& aType, void* aValue,
                   const TAttributes* aMemberAttributes);

  // ---- objects ----
  // A new instance of the class, or a null instance (ENoDefaultConstructor under its option).
  TInstance CreateInstance(const TClassInfo* aInstanceType);
  static bool IsList(TInstance aObject);
  static bool IsObjectList(TInstance aObject);

 private:
  // ESuspiciousConstructorChain when the class can only be made with arguments while an ancestor has a
  // parameterless constructor: the ancestor's would make an object that is not of the class.
  void Diag_CheckConstructorChain(const TClassInfo& aInstanceType) const;
  // A number, null or (when untyped loading is allowed) numeric text as a whole number; aNullMessage
  // is raised for null when number conversion errors are diagnosed.
  bool ToWholeNumber(const TPersistValue* aSource, std::int64_t& aValue, const char* aNullMessage);
  friend class TPersistValue_Object;
  std::map<std::string, TRecordInterceptorClass> fRecordInterceptors;
  std::map<std::string, TInstanceInterceptorClass> fInstanceInterceptors;
  std::map<std::string, TInterfaceInterceptorClass> fInterfaceInterceptors;
  std::map<std::string, std::string, std::less<>> fTypeMap;  // lower-case old name to new name
  TEnumerationMap fEnumerationMap;
  TEnumerationAliasMap fEnumerationAliasMap;
  TOptions fOptions;
  // Declared before everything that holds nodes, so that it is freed after them.
  std::pmr::monotonic_buffer_resource fArena{16384, ArenaBlockCache()};
  bool fUseArena = true;
  bool fNodesHoldOutside = false;
  std::vector<TPersistValuePtr> fOwnedItems;
  std::unordered_map<const void*, int> fKnownObjects;
  // A path element is pushed and popped for every member written or read: it stays a plain pair, and
  // the rare names held by the engine itself live apart (a list keeps them in place, and unlike a deque
  // it allocates nothing when the engine is made: engines are made for every document).
  struct TPathElement {
    const std::string* Name;  // the member name, or null for a position
    std::size_t Position;     // element position + 1, or 0 for a name
    bool Owned;               // Name is the last of fOwnedPathNames
    bool TypeName;            // Name is a class name that begins the path, shown with ": "
  };
  void PushOwnedName(std::string aName) {
    fOwnedPathNames.push_back(std::move(aName));
    PushPathElement(TPathElement{&fOwnedPathNames.back(), 0, true, false});
  }
  // The elements below fPathDepth are the path; the slots above it are kept for the next pushes, so
  // that a push is a store and a count (the walk pushes and pops once per member).
  void PushPathElement(const TPathElement& aElement) {
    if (fPathDepth == fCurrentPath.size()) GrowPath();
    fCurrentPath[fPathDepth++] = aElement;
  }
  void GrowPath();
  bool fChecked = false;
  bool fFiniteNumbers = false;
  std::vector<std::string>* fAbsent = nullptr;
  std::list<std::string> fOwnedPathNames;
  std::vector<TPathElement> fCurrentPath;
  std::size_t fPathDepth = 0;
};

// An interface member marked Persist (a null reference is written as null, and nothing is loaded into
// it): through the interface interceptor of its run-time type; without one, ENoInterfaceInterceptor
// under its option, else nothing.
void PersistInterfaceMember(TPersistValue_Object& aParent, const std::string& aName,
                            const TInterface& aInterface, const TFieldInfo& aField,
                            TPersistInstanceOptions aOptions);
void LoadInterfaceMember(TPersistValue_Object& aParent, const std::string& aName,
                         const TInterface& aInterface, const TFieldInfo& aField,
                         TPersistInstanceOptions aOptions);

// The walks between objects and value trees, shared by every back end.
class TPersist_Abstract {
 public:
  // Writes the object into an existing root node (its engine supplies options and registries).
  static void Object_SaveToPersistObject(TInstance aSourceObject, TPersistValue_Object* aTargetPersistObject,
                                         TPersistInstanceOptions aInstanceOptions);
  // Fills the object from the node; false only when no node is given.
  static bool Object_LoadFromPersistObject(TPersistValue_Object* aSourcePersistObject,
                                           TInstance aTargetObject, TPersistInstanceOptions aInstanceOptions);
  static std::unique_ptr<TPersist> MakePersist() { return std::make_unique<TPersist>(); }
};

}  // namespace persistence::xPers
