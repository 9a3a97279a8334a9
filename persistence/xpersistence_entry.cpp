// The object entry points of TPersistUtils: one TJsonPersist per call.
#include <fstream>

#include "persistence/xpersistence_persist.h"
#include "persistence/xpersistence_utils.h"

namespace persistence::xPersistence {

namespace {

void FillJsonObject(TJsonObjectProxy& aTarget, TInstance aSource, TPersistInstanceOptions aInstanceOptions,
                    TPersistInstanceBehavior aInstanceBehavior) {
  switch (aInstanceBehavior) {
    case TPersistInstanceBehavior::pibObject:
      aTarget.AddInstanceValues(aSource, aInstanceOptions);
      break;
    case TPersistInstanceBehavior::pibList:
      aTarget.AddListInstanceValues(aSource);
      break;
    case TPersistInstanceBehavior::pibObjectList:
      aTarget.AddObjectListInstanceValues(aSource, aInstanceOptions);
      break;
  }
}

}  // namespace

void TPersistUtils::Object_ToJson(TInstance aSourceObject, TJSONObject* aTargetJsonObject,
                                  TPersistInstanceOptions aInstanceOptions,
                                  TPersistInstanceBehavior aInstanceBehavior) {
  if (aTargetJsonObject == nullptr) return;
  TJsonPersist persist;
  FillJsonObject(persist.SetRootObject(*aTargetJsonObject), aSourceObject, aInstanceOptions,
                 aInstanceBehavior);
}

std::string TPersistUtils::Object_ToJson(TInstance aSourceObject, TPersistInstanceOptions aInstanceOptions,
                                         TPersistSaveOptions aSaveOptions,
                                         TPersistInstanceBehavior aInstanceBehavior) {
  TJSONObject object;
  Object_ToJson(aSourceObject, &object, aInstanceOptions, aInstanceBehavior);
  return _JsonObjectToString(&object, aSaveOptions.Text);
}

void TPersistUtils::Object_SaveToStream(TInstance aSourceObject, std::ostream* aStream,
                                        TPersistInstanceOptions aInstanceOptions,
                                        TPersistSaveOptions aSaveOptions,
                                        TPersistInstanceBehavior aInstanceBehavior) {
  TJSONObject object;
  Object_ToJson(aSourceObject, &object, aInstanceOptions, aInstanceBehavior);
  Json_SaveToStream(&object, aStream, aSaveOptions);
}

void TPersistUtils::Object_SaveToFile(TInstance aSourceObject, const std::filesystem::path& aFile,
                                      TPersistInstanceOptions aInstanceOptions,
                                      TPersistSaveOptions aSaveOptions,
                                      TPersistInstanceBehavior aInstanceBehavior) {
  TJSONObject object;
  Object_ToJson(aSourceObject, &object, aInstanceOptions, aInstanceBehavior);
  Json_SaveToFile(&object, aFile, aSaveOptions);
}

void TPersistUtils::Json_SaveToStream(const TJsonObjectProxy* aSourceJsonObjectProxy, std::ostream* aStream,
                                      TPersistSaveOptions aSaveOptions) {
  if (aSourceJsonObjectProxy == nullptr) return;
  Json_SaveToStream(&aSourceJsonObjectProxy->JsonObject(), aStream, aSaveOptions);
}

void TPersistUtils::Json_SaveToFile(const TJsonObjectProxy* aSourceJsonObjectProxy,
                                    const std::filesystem::path& aFile, TPersistSaveOptions aSaveOptions) {
  if (aSourceJsonObjectProxy == nullptr) return;
  Json_SaveToFile(&aSourceJsonObjectProxy->JsonObject(), aFile, aSaveOptions);
}

bool TPersistUtils::Json_LoadFromStream(std::istream* aStream,
                                        std::unique_ptr<TJSONObject>& aTargetJsonObject) {
  aTargetJsonObject.reset();
  if (aStream == nullptr) return false;
  aTargetJsonObject = _TryParseJsonObject(_LoadJsonString(aStream));
  return aTargetJsonObject != nullptr;
}

bool TPersistUtils::Json_LoadFromStream(std::istream* aStream, TJsonPersist* aJsonPersist,
                                        TJsonObjectProxy*& aTargetJsonObjectProxy) {
  aTargetJsonObjectProxy = nullptr;
  if (aJsonPersist == nullptr) return false;
  std::unique_ptr<TJSONObject> object;
  if (!Json_LoadFromStream(aStream, object)) return false;
  aTargetJsonObjectProxy = &aJsonPersist->AdoptRootObject(std::move(object));
  return true;
}

bool TPersistUtils::Json_LoadFromFile(const std::filesystem::path& aFile,
                                      std::unique_ptr<TJSONObject>& aTargetJsonObject) {
  aTargetJsonObject.reset();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(aFile, ec)) return false;
  std::ifstream file(aFile, std::ios::binary);
  if (!file) return false;
  return Json_LoadFromStream(&file, aTargetJsonObject);
}

bool TPersistUtils::Json_LoadFromFile(const std::filesystem::path& aFile, TJsonPersist* aJsonPersist,
                                      TJsonObjectProxy*& aTargetJsonObjectProxy) {
  aTargetJsonObjectProxy = nullptr;
  if (aJsonPersist == nullptr) return false;
  std::unique_ptr<TJSONObject> object;
  if (!Json_LoadFromFile(aFile, object)) return false;
  aTargetJsonObjectProxy = &aJsonPersist->AdoptRootObject(std::move(object));
  return true;
}

bool TPersistUtils::Object_LoadFromJson(const TJSONObject* aSourceJsonObject, TInstance aTargetObject,
                                        TPersistInstanceOptions aInstanceOptions,
                                        TPersistInstanceBehavior aInstanceBehavior) {
  if (aSourceJsonObject == nullptr) return false;
  TJsonPersist persist;
  // The proxy only reads through the object; it is never changed while loading.
  TJsonObjectProxy& source = persist.SetRootObject(const_cast<TJSONObject&>(*aSourceJsonObject));
  switch (aInstanceBehavior) {
    case TPersistInstanceBehavior::pibObject:
      source.SetInstanceValues(aTargetObject, aInstanceOptions);
      break;
    case TPersistInstanceBehavior::pibList:
      source.SetListInstanceValues(aTargetObject, false);
      break;
    case TPersistInstanceBehavior::pibObjectList:
      source.SetObjectListInstanceValues(aTargetObject, aInstanceOptions, false);
      break;
  }
  return true;
}

bool TPersistUtils::Object_LoadFromJson(const std::string& aSourceJsonObject, TInstance aTargetObject,
                                        TPersistInstanceOptions aInstanceOptions,
                                        TPersistInstanceBehavior aInstanceBehavior) {
  const std::unique_ptr<TJSONObject> object = _TryParseJsonObject(aSourceJsonObject);
  if (!object) return false;
  return Object_LoadFromJson(object.get(), aTargetObject, aInstanceOptions, aInstanceBehavior);
}

bool TPersistUtils::Object_LoadFromStream(std::istream* aStream, TInstance aTargetObject,
                                          TPersistInstanceOptions aInstanceOptions,
                                          TPersistInstanceBehavior aInstanceBehavior) {
  std::unique_ptr<TJSONObject> object;
  if (!Json_LoadFromStream(aStream, object)) return false;
  return Object_LoadFromJson(object.get(), aTargetObject, aInstanceOptions, aInstanceBehavior);
}

bool TPersistUtils::Object_LoadFromFile(const std::filesystem::path& aFile, TInstance aTargetObject,
                                        TPersistInstanceOptions aInstanceOptions,
                                        TPersistInstanceBehavior aInstanceBehavior) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(aFile, ec)) return false;
  std::ifstream file(aFile, std::ios::binary);
  if (!file) return false;
  return Object_LoadFromStream(&file, aTargetObject, aInstanceOptions, aInstanceBehavior);
}

}  // namespace persistence::xPersistence
