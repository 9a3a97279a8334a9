// Attributes that steer single members and classes in the project-file persistence, and the interceptor
// bases that give chosen types a JSON form of their own. Attributes are attached in a class's type
// description (persistence/type_info.h); a look-up matches the exact attribute class only, so the
// calculation-document framework's attributes of the same names are not recognised here.
// Interceptor objects are made per use by their factory and destroyed right after.
#pragma once

#include <memory>
#include <string>

#include "persistence/type_info.h"
#include "persistence/xpersistence_json.h"
#include "persistence/xpersistence_options.h"

namespace persistence::xPersistence {

class TJsonPersist;
class TJsonObjectProxy;

// The member's JSON name is Name() when not empty; an object-typed member is always saved and loaded.
class Persist : public TAttribute {
 public:
  Persist() = default;
  explicit Persist(std::string aName) : FName(std::move(aName)) {}
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
};

// The member is neither saved nor loaded.
class DoNotPersist : public TAttribute {};

// These options replace the inherited ones for the member and everything below it.
class PersistInstance : public TAttribute {
 public:
  explicit PersistInstance(TPersistInstanceOptions aInstanceOptions) : FInstanceOptions(aInstanceOptions) {}
  PersistInstance(TPersistInstanceData aPersistInstanceData, TPersistInstanceNested aPersistInstanceNested,
                  TPersistInstanceCreate aPersistInstanceCreate,
                  TPersistInstanceTypeName aPersistInstanceTypeName)
      : FInstanceOptions{aPersistInstanceData, aPersistInstanceNested, aPersistInstanceCreate,
                         aPersistInstanceTypeName} {}
  const TPersistInstanceOptions& InstanceOptions() const { return FInstanceOptions; }

 private:
  TPersistInstanceOptions FInstanceOptions;
};

// The object (member or class) is a list of values, written as {"@Items":[...]}.
class PersistList : public TAttribute {
 public:
  explicit PersistList(bool aClearBeforeLoad = false) : FClearBeforeLoad(aClearBeforeLoad) {}
  bool ClearBeforeLoad() const { return FClearBeforeLoad; }

 private:
  bool FClearBeforeLoad;
};

// The object (member or class) is a list of objects; each item is an object in "@Items".
class PersistObjectList : public PersistList {
 public:
  using PersistList::PersistList;
};

// ---- interceptors ---------------------------------------------------------------------------------

class TCustomInterceptor {
 public:
  explicit TCustomInterceptor(TJsonPersist& aJsonPersist) : fJsonPersist(aJsonPersist) {}
  virtual ~TCustomInterceptor() = default;

 protected:
  TJsonPersist& fJsonPersist;
};

// Converts a record type to one JSON value and back.
class TRecordInterceptor : public TCustomInterceptor {
 public:
  using TCustomInterceptor::TCustomInterceptor;
  // The JSON for the record at aRecord (of aType); null to leave the member out.
  virtual std::unique_ptr<TJSONValue> RecordToJson(const void* aRecord, const TTypeInfo& aType,
                                                   const TFieldInfo* aFieldOrProperty) = 0;
  // Fills aTarget (of aType) from aSource (null when the member is missing); false gives the empty
  // value, which the caller stores as the zero record.
  virtual bool JsonToRecord(const TJSONValue* aSource, const TTypeInfo& aType,
                            const TFieldInfo* aFieldOrProperty, void* aTarget) = 0;
};

// Writes and reads an object-typed member under its name in the parent object.
class TInstanceInterceptor : public TCustomInterceptor {
 public:
  using TCustomInterceptor::TCustomInterceptor;
  virtual void AddInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TInstance aInstance,
                                const TFieldInfo* aFieldOrProperty,
                                TPersistInstanceOptions aInstanceOptions) = 0;
  virtual void SetInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TInstance aInstance,
                                const TFieldInfo* aFieldOrProperty,
                                TPersistInstanceOptions aInstanceOptions) = 0;
};

// Class references: a factory that makes an interceptor for one use.
using TRecordInterceptorClass = std::unique_ptr<TRecordInterceptor> (*)(TJsonPersist&);
using TInstanceInterceptorClass = std::unique_ptr<TInstanceInterceptor> (*)(TJsonPersist&);

template <class Interceptor>
std::unique_ptr<TRecordInterceptor> MakeRecordInterceptor(TJsonPersist& aJsonPersist) {
  return std::make_unique<Interceptor>(aJsonPersist);
}
template <class Interceptor>
std::unique_ptr<TInstanceInterceptor> MakeInstanceInterceptor(TJsonPersist& aJsonPersist) {
  return std::make_unique<Interceptor>(aJsonPersist);
}

// Names the interceptor of a member or a type; one of the two classes is set.
class PersistInterceptor : public TAttribute {
 public:
  explicit PersistInterceptor(TRecordInterceptorClass aRecordInterceptorClass)
      : FRecordInterceptorClass(aRecordInterceptorClass) {}
  explicit PersistInterceptor(TInstanceInterceptorClass aInstanceInterceptorClass)
      : FInstanceInterceptorClass(aInstanceInterceptorClass) {}
  TRecordInterceptorClass RecordInterceptorClass() const { return FRecordInterceptorClass; }
  TInstanceInterceptorClass InstanceInterceptorClass() const { return FInstanceInterceptorClass; }

 private:
  TRecordInterceptorClass FRecordInterceptorClass = nullptr;
  TInstanceInterceptorClass FInstanceInterceptorClass = nullptr;
};

// TGUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case digits); the empty GUID as null.
// Reading accepts that form in either case; another text raises EConvertError, any other JSON value
// gives the empty value.
class TGuidInterceptor : public TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  std::unique_ptr<TJSONValue> RecordToJson(const void* aRecord, const TTypeInfo& aType,
                                           const TFieldInfo* aFieldOrProperty) override;
  bool JsonToRecord(const TJSONValue* aSource, const TTypeInfo& aType, const TFieldInfo* aFieldOrProperty,
                    void* aTarget) override;
};

}  // namespace persistence::xPersistence
