// Object-to-JSON mapping of the project-file persistence. TJsonPersist is the state of one save or load;
// TJsonObjectProxy and TJsonArrayProxy wrap JSON objects and arrays and carry the conversions, guided
// only by the type descriptions of persistence/type_info.h and the attributes of xpersistence_attributes.h.
// Ownership: a TJsonPersist owns every proxy made under it and every root value it created or was
// handed; proxies observe the JSON values they wrap. Loading is lenient (missing members leave fields
// unchanged, members of the wrong kind reset them to zero, unknown members are ignored) and never stores
// an invalid enumeration value; a "@Type" is honoured only for the declared class or a descendant. What
// the lenient rules passed over is listed on the TJsonPersist (LoadIssues), each with its member path, so
// that a caller for whom a default is no answer (the project file) can refuse or report it.
// Errors: EConvertError for a malformed GUID text; interceptors' errors pass through.
// Threads: the process-wide registries are filled at start-up and read without locks afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/type_info.h"
#include "persistence/xpersistence_attributes.h"
#include "persistence/xpersistence_json.h"
#include "persistence/xpersistence_options.h"

namespace persistence::xPersistence {

class TJsonObjectProxy;
class TJsonArrayProxy;

class TCustomJsonProxy {
 public:
  virtual ~TCustomJsonProxy() = default;
  TCustomJsonProxy(const TCustomJsonProxy&) = delete;
  TCustomJsonProxy& operator=(const TCustomJsonProxy&) = delete;
  TJsonPersist& JsonPersist() const { return fJsonPersist; }

 protected:
  explicit TCustomJsonProxy(TJsonPersist& aOwner) : fJsonPersist(aOwner) {}
  TJsonPersist& fJsonPersist;
};

class TJsonPersist {
 public:
  // Information on a list class: valid when its description supplies the list operations.
  struct TListInfo {
    bool Valid = false;
    const TListAccess* Access = nullptr;
    const TTypeInfo* ItemType = nullptr;
    void Reset() { *this = TListInfo{}; }
  };

  TJsonPersist();
  ~TJsonPersist();
  TJsonPersist(const TJsonPersist&) = delete;
  TJsonPersist& operator=(const TJsonPersist&) = delete;

  // A new JSON object or array owned by this instance, with its proxy.
  TJsonObjectProxy& CreateRootObject();
  TJsonArrayProxy& CreateRootArray();
  // A proxy over the caller's value, which stays the caller's (it must outlive the proxy's use).
  TJsonObjectProxy& SetRootObject(TJSONObject& aJsonObject);
  TJsonArrayProxy& SetRootArray(TJSONArray& aJsonArray);
  // Takes a parsed object into this instance's ownership and returns its proxy.
  TJsonObjectProxy& AdoptRootObject(std::unique_ptr<TJSONObject> aJsonObject);
  // Empties the caches and frees every proxy and owned root value (proxies handed out become invalid).
  void Flush();

  // This instance's registrations (keys: qualified type names). A null interceptor is ignored; a type
  // mapping is entered only when the old name is not empty and differs from the new one ignoring case.
  void Register_RecordInterceptor(const TTypeInfo& aType, TRecordInterceptorClass aInterceptor);
  void Register_InstanceInterceptor(const TTypeInfo& aClass, TInstanceInterceptorClass aInterceptor);
  void Register_TypeMapping(const std::string& aOldQualifiedName, const std::string& aNewQualifiedName);
  void Unregister_RecordInterceptor(const TTypeInfo& aType);
  void Unregister_InstanceInterceptor(const TTypeInfo& aClass);
  void Unregister_TypeMapping(const std::string& aOldQualifiedName);

  // The same on the process-wide registries (start-up code only).
  static void Register_Global_RecordInterceptor(const TTypeInfo& aType, TRecordInterceptorClass aInterceptor);
  static void Register_Global_InstanceInterceptor(const TTypeInfo& aClass,
                                                  TInstanceInterceptorClass aInterceptor);
  static void Register_Global_TypeMapping(const std::string& aOldQualifiedName,
                                          const std::string& aNewQualifiedName);
  static void Unregister_Global_RecordInterceptor(const TTypeInfo& aType);
  static void Unregister_Global_InstanceInterceptor(const TTypeInfo& aClass);
  static void Unregister_Global_TypeMapping(const std::string& aOldQualifiedName);
  // The name aOldName of the enumeration now reads as the value aNewValue. Nothing is entered when the
  // old name equals that value's current name ignoring case, or when aNewValue is no valid ordinal.
  static void Register_Global_EnumerationMapping(const TEnumInfo& aTypeInfo, const std::string& aOldName,
                                                 int aNewValue);
  static void Unregister_Global_EnumerationMapping(const TEnumInfo& aTypeInfo, const std::string& aOldName);

  // ---- used by the proxies and interceptors ----
  TRecordInterceptorClass FindRecordInterceptor(const TTypeInfo& aType,
                                                const TFieldInfo* aFieldOrProperty) const;
  TInstanceInterceptorClass FindInstanceInterceptor(const TClassInfo& aClass,
                                                    const TFieldInfo* aFieldOrProperty) const;
  // The mapped name (this instance's map, then the process-wide one), or the name itself.
  std::string MapTypeName(const std::string& aQualifiedName) const;
  // The current name an old enumeration name reads as, if one is registered.
  std::optional<std::string> MapEnumerationName(const TEnumInfo& aTypeInfo, const std::string& aName) const;
  std::optional<std::string> MapEnumerationValue(const TEnumInfo& aTypeInfo, std::int64_t aValue) const;
  const TListInfo& GetListInfo(const TClassInfo& aClass);
  void RegisterProxy(std::unique_ptr<TCustomJsonProxy> aProxy);

  // ---- what the loads through this instance passed over ----
  enum class TLoadIssueKind : std::uint8_t {
    Unreadable,  // the member is there, but its value cannot be read as the field's type
    Missing,     // the class has the member, the JSON object lacks it
    Unknown,     // the JSON object has a member the class does not know
  };
  struct TLoadIssue {
    TLoadIssueKind Kind;
    std::string Path;   // member names from the root object, list places in brackets: "FA[0].FB"
    std::string Found;  // the value's compact JSON text (shortened), for Unreadable only
  };
  const std::vector<TLoadIssue>& LoadIssues() const { return fLoadIssues; }
  // aName is appended to the current path (nothing appended for an empty name).
  void NoteLoadIssue(TLoadIssueKind aKind, std::string_view aName, const TJSONValue* aFound = nullptr);
  // Extends the current path for its lifetime by a member name or, with aIndex, a list place.
  class TPathScope {
   public:
    TPathScope(TJsonPersist& aOwner, std::string_view aName);
    TPathScope(TJsonPersist& aOwner, std::size_t aIndex);
    ~TPathScope();
    TPathScope(const TPathScope&) = delete;
    TPathScope& operator=(const TPathScope&) = delete;

   private:
    TJsonPersist& fOwner;
    std::size_t fLength;
  };

 private:
  struct TEnumerationKey {
    const TEnumInfo* TypeInfo;
    std::string OldName;    // folded to lower case; empty for a renamed number
    std::int64_t OldValue;  // -1 for a renamed name
    friend bool operator<(const TEnumerationKey& a, const TEnumerationKey& b) {
      if (a.TypeInfo != b.TypeInfo) return std::less<const TEnumInfo*>()(a.TypeInfo, b.TypeInfo);
      if (a.OldValue != b.OldValue) return a.OldValue < b.OldValue;
      return a.OldName < b.OldName;
    }
  };
  struct TRegistries {
    std::map<std::string, TRecordInterceptorClass> RecordInterceptors;
    std::map<std::string, TInstanceInterceptorClass> InstanceInterceptors;
    std::map<std::string, std::string> TypeMap;
    std::map<TEnumerationKey, std::string> EnumerationMap;
  };
  static TRegistries& Global();
  static void AddTypeMapping(TRegistries& aRegistries, const std::string& aOld, const std::string& aNew);

  TRegistries fOwn;
  std::map<std::string, TListInfo> fListInfos;
  std::vector<std::unique_ptr<TCustomJsonProxy>> fOwnedProxies;
  std::vector<std::unique_ptr<TJSONValue>> fOwnedValues;
  std::string fPath;
  std::vector<TLoadIssue> fLoadIssues;
};

class TJsonObjectProxy final : public TCustomJsonProxy {
 public:
  // Proxies are made through their owner (TJsonPersist::CreateRootObject, AddObject, GetObject, …).
  static TJsonObjectProxy& Create(TJSONObject& aJsonObject, TJsonPersist& aOwner);

  TJSONObject& JsonObject() const { return fJsonObject; }
  std::size_t Count() const { return fJsonObject.Count(); }
  // Enumerates the members (TJSONPair: name and value) in document order.
  auto begin() const { return fJsonObject.begin(); }
  auto end() const { return fJsonObject.end(); }

  // ---- reading (exact names, the first of two equal names counts) ----
  const TJSONValue* GetJsonValue(std::string_view aName) const { return fJsonObject.GetValue(aName); }
  // A proxy when the member is an object (an array), else null.
  TJsonObjectProxy* GetObject(std::string_view aName) const;
  TJsonArrayProxy* GetArray(std::string_view aName) const;
  // Name and value of the member at that position, or an empty name and null.
  std::pair<std::string, const TJSONValue*> GetJsonPair(std::size_t aIndex) const;
  // True when the member exists; aValue (of aType) then holds the converted value, or the zero value
  // when the JSON is of another kind. False and the zero value when the member is missing.
  bool GetValue(std::string_view aName, const TTypeInfo& aType, void* aValue) const;
  template <class Value>
  bool GetValue(std::string_view aName, Value& aValue) const {
    return GetValue(aName, TypeInfoOf<Value>(), &aValue);
  }
  template <class Value>
  Value GetValueOrDefault(std::string_view aName, const Value& aDefault = Value{}) const {
    Value value{};
    return GetValue(aName, value) ? value : aDefault;
  }
  // The class named by "@Type" (after type renaming) when it is aFallbackValue or descends from it;
  // otherwise aFallbackValue (which may be null: then any registered class is returned).
  const TClassInfo* GetTypeName(const TClassInfo* aFallbackValue) const;
  // The same: a class description serves both as the type and as the class.
  const TClassInfo* GetTypeAsClass(const TClassInfo* aFallbackValue) const {
    return GetTypeName(aFallbackValue);
  }

  // ---- writing ----
  // Adds the converted value; nothing when the conversion gives nothing (objects, pointers).
  void AddValue(const std::string& aName, const TTypeInfo& aType, const void* aValue,
                const TFieldInfo* aFieldOrProperty = nullptr);
  template <class Value>
  void AddValue(const std::string& aName, const Value& aValue) {
    AddValue(aName, TypeInfoOf<Value>(), &aValue);
  }
  void AddJsonValue(const std::string& aName, std::unique_ptr<TJSONValue> aValue);
  TJsonObjectProxy& AddObject(const std::string& aName);
  TJsonArrayProxy& AddArray(const std::string& aName);
  void AddTypeName(const TClassInfo& aClass);

  // ---- whole objects ----
  void AddInstanceValues(TInstance aInstance, TPersistInstanceOptions aInstanceOptions);
  void AddListInstanceValues(TInstance aInstance);
  void AddObjectListInstanceValues(TInstance aInstance, TPersistInstanceOptions aInstanceOptions);
  void SetInstanceValues(TInstance aInstance, TPersistInstanceOptions aInstanceOptions);
  void SetListInstanceValues(TInstance aInstance, bool aClearListBeforeLoad);
  void SetObjectListInstanceValues(TInstance aInstance, TPersistInstanceOptions aInstanceOptions,
                                   bool aClearListBeforeLoad);

  TJsonObjectProxy(TJSONObject& aJsonObject, TJsonPersist& aOwner)
      : TCustomJsonProxy(aOwner), fJsonObject(aJsonObject) {}

 private:
  void AddNestedInstance(const std::string& aName, TInstance aInstance,
                         TPersistInstanceOptions aInstanceOptions, const TFieldInfo* aFieldOrProperty);
  void SetNestedInstance(const std::string& aName, TInstance aInstance,
                         TPersistInstanceOptions aInstanceOptions, const TFieldInfo* aFieldOrProperty);
  // Notes each member of the JSON object that no member of the instance's class takes.
  void NoteUnknownMembers(TInstance aInstance, TPersistInstanceOptions aInstanceOptions);
  // Notes each member of a list object other than its items and its type.
  void NoteMembersBesideItems();
  TJSONObject& fJsonObject;
};

class TJsonArrayProxy final : public TCustomJsonProxy {
 public:
  static TJsonArrayProxy& Create(TJSONArray& aJsonArray, TJsonPersist& aOwner);

  TJSONArray& JsonArray() const { return fJsonArray; }
  std::size_t Count() const { return fJsonArray.Count(); }
  // Enumerates the elements in order.
  auto begin() const { return fJsonArray.begin(); }
  auto end() const { return fJsonArray.end(); }

  const TJSONValue* GetJsonValue(std::size_t aIndex) const { return fJsonArray.Items(aIndex); }
  // True when the array has an element there (see TJsonObjectProxy::GetValue).
  bool GetValue(std::size_t aIndex, const TTypeInfo& aType, void* aValue) const;
  template <class Value>
  bool GetValue(std::size_t aIndex, Value& aValue) const {
    return GetValue(aIndex, TypeInfoOf<Value>(), &aValue);
  }
  template <class Value>
  Value GetValueOrDefault(std::size_t aIndex, const Value& aDefault = Value{}) const {
    Value value{};
    return GetValue(aIndex, value) ? value : aDefault;
  }
  // Proxies of the elements that are objects, in order.
  std::vector<TJsonObjectProxy*> GetObjects() const;

  void AddValue(const TTypeInfo& aType, const void* aValue, const TFieldInfo* aFieldOrProperty = nullptr);
  void AddJsonValue(std::unique_ptr<TJSONValue> aValue);
  TJsonObjectProxy& AddObject();
  TJsonArrayProxy& AddArray();

  TJsonArrayProxy(TJSONArray& aJsonArray, TJsonPersist& aOwner)
      : TCustomJsonProxy(aOwner), fJsonArray(aJsonArray) {}

 private:
  TJSONArray& fJsonArray;
};

// ---- value conversions (shared with interceptors) ----------------------------------------------------

// The JSON of a value of aType at aValue; null when the type converts to nothing.
std::unique_ptr<TJSONValue> ValueToJson(TJsonPersist& aJsonPersist, const TTypeInfo& aType,
                                        const void* aValue, const TFieldInfo* aFieldOrProperty);

enum class TJsonToValueResult {
  Stored,     // the converted value is in the target
  Empty,      // the JSON is of another kind: the caller stores the zero value
  Unchanged,  // the JSON names no valid value (an unknown enumeration name, a number out of range)
};
// Converts aSource (null: a missing member) to aType into aTarget.
TJsonToValueResult JsonToValue(TJsonPersist& aJsonPersist, const TJSONValue* aSource, const TTypeInfo& aType,
                               void* aTarget, const TFieldInfo* aFieldOrProperty);
// The value of no date at all (a deadline left empty, the window's empty date): a day before the year 1,
// which no date text names. The project file writes it as null and reads null as it.
inline constexpr double cEmptyDate = -700000.0;

// Sets a value of aType to its zero value (0, empty text, false, zero record, empty array or set; no
// date, cEmptyDate, for a date).
void SetZeroValue(const TTypeInfo& aType, void* aTarget);

// Date texts: "yyyy-mm-dd" for TDate; for TDateTime also " hh:nn:ss:zzz" when it has a time of day.
std::string DateToJsonText(double aValue);
std::string DateTimeToJsonText(double aValue);
// Parsed with the same formats (a text after the seconds is not read); nullopt when no date.
std::optional<double> JsonTextToDate(std::string_view aText);
std::optional<double> JsonTextToDateTime(std::string_view aText);

}  // namespace persistence::xPersistence
