/*
 * Keeps named values in one JSON file of the data folder, as an object of keys that each hold an
 * object of values. Every read loads the whole file anew, and every change loads it, alters the
 * document and saves it whole, all under one mutex. Nothing is cached between calls, so a read
 * sees the file as it is now. The functions at the end give some of the values their meaning.
 */
#include "update/machine_values.h"

#include <mutex>

#include "update/json_support.h"

namespace update {

namespace {

// The mutex is not recursive: a function that holds it must not call one of the public read or
// write functions, which take it themselves.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::filesystem::path ValuesFile(const TUpdateConfig& aConfig) {
  return aConfig.DataDir() / MachineValuesFileName;
}

// A missing, unreadable or malformed file gives an empty object, so reads then find no value
// instead of failing in a way of their own.
rapidjson::Document Load(const TUpdateConfig& aConfig) {
  const auto text = json::ReadText(ValuesFile(aConfig));
  auto document = text ? json::ParseObject(*text) : std::nullopt;
  if (document) return std::move(*document);
  rapidjson::Document empty(rapidjson::kObjectType);
  return empty;
}

// The characters are copied into the document's allocator, so the value stays valid after the
// caller's text is gone.
rapidjson::Value Text(std::string_view aText, rapidjson::Document& aDocument) {
  return rapidjson::Value(aText.data(), static_cast<rapidjson::SizeType>(aText.size()),
                          aDocument.GetAllocator());
}

// The value aName of aKey, or nullptr.
const rapidjson::Value* Find(const rapidjson::Document& aDocument, std::string_view aKey,
                             std::string_view aName) {
  // These names only refer to the caller's characters, which suffices for a search. The pointer
  // returned leads into aDocument and is valid only while that lives unchanged.
  const auto key =
      aDocument.FindMember(rapidjson::Value(aKey.data(), static_cast<rapidjson::SizeType>(aKey.size())));
  if (key == aDocument.MemberEnd() || !key->value.IsObject()) return nullptr;
  const auto value =
      key->value.FindMember(rapidjson::Value(aName.data(), static_cast<rapidjson::SizeType>(aName.size())));
  return value == key->value.MemberEnd() ? nullptr : &value->value;
}

template <typename Fill>
bool Write(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName, Fill aFill) {
  // The lock spans load, change and save; if it were released between them, two writers could load
  // the same state and the later save would undo the earlier one.
  std::lock_guard lock(Lock());
  rapidjson::Document document = Load(aConfig);
  auto key = document.FindMember(Text(aKey, document));
  if (key == document.MemberEnd() || !key->value.IsObject()) {
    // A member of this name that is no object is replaced by an empty one. It must go first,
    // because AddMember does not look for duplicates.
    document.RemoveMember(Text(aKey, document));
    document.AddMember(Text(aKey, document), rapidjson::Value(rapidjson::kObjectType),
                       document.GetAllocator());
    // Looked up again because adding a member may move the document's member array and leave the
    // old iterator dangling.
    key = document.FindMember(Text(aKey, document));
  }
  // Removing the old value first keeps the name unique; when there is none, this does nothing.
  key->value.RemoveMember(Text(aName, document));
  key->value.AddMember(Text(aName, document), aFill(document), document.GetAllocator());
  return json::SaveFile(ValuesFile(aConfig), document, 0644);
}

}  // namespace

bool RegTryReadBool(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                    bool& aValue) {
  std::lock_guard lock(Lock());
  const rapidjson::Document document = Load(aConfig);
  const rapidjson::Value* value = Find(document, aKey, aName);
  // Booleans are stored as the numbers 1 and 0, as RegWriteBool writes them, so a JSON true or
  // false is refused here. Any integer but 0 reads as true.
  if (value == nullptr || !value->IsInt()) return false;
  aValue = value->GetInt() != 0;
  return true;
}

bool RegReadBool(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName, bool aDefault) {
  bool value = aDefault;
  // The lock is taken inside RegTryReadBool and must not be held here.
  return RegTryReadBool(aConfig, aKey, aName, value) ? value : aDefault;
}

bool RegTryReadDateTime(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                        double& aValue) {
  std::lock_guard lock(Lock());
  const rapidjson::Document document = Load(aConfig);
  const rapidjson::Value* value = Find(document, aKey, aName);
  // A whole number is accepted too, so a date stored as 45000 reads as 45000.0.
  if (value == nullptr || !value->IsNumber()) return false;
  aValue = value->GetDouble();
  return true;
}

bool RegTryReadString(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                      std::string& aValue) {
  std::lock_guard lock(Lock());
  const rapidjson::Document document = Load(aConfig);
  const rapidjson::Value* value = Find(document, aKey, aName);
  if (value == nullptr || !value->IsString()) return false;
  aValue.assign(value->GetString(), value->GetStringLength());
  return true;
}

bool RegWriteDateTime(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                      double aValue) {
  return Write(aConfig, aKey, aName, [&](rapidjson::Document&) { return rapidjson::Value(aValue); });
}

bool RegWriteString(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                    std::string_view aValue) {
  return Write(aConfig, aKey, aName, [&](rapidjson::Document& aDocument) { return Text(aValue, aDocument); });
}

bool RegWriteBool(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName, bool aValue) {
  return Write(aConfig, aKey, aName, [&](rapidjson::Document&) { return rapidjson::Value(aValue ? 1 : 0); });
}

bool RegDeleteValue(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName) {
  std::lock_guard lock(Lock());
  rapidjson::Document document = Load(aConfig);
  const auto key = document.FindMember(Text(aKey, document));
  // A missing key answers false, but a missing value under an existing key answers true, and then
  // the file is not written.
  if (key == document.MemberEnd() || !key->value.IsObject()) return false;
  if (!key->value.RemoveMember(Text(aName, document))) return true;
  return json::SaveFile(ValuesFile(aConfig), document, 0644);
}

std::string GetInstallDir(const TUpdateConfig& aConfig) {
  std::string folder = aConfig.InstallDir().string();
  // Callers can append a name directly: "/opt/app" becomes "/opt/app/". An empty folder stays
  // empty, as a slash alone would name the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

namespace {

std::optional<TTimePoint> ReadTime(const TUpdateConfig& aConfig, std::string_view aName) {
  // The initial 0 is never converted: a missing value or one that is no number ends in nullopt,
  // not in a date.
  double value = 0;
  if (!RegTryReadDateTime(aConfig, FenwaKey, aName, value)) return std::nullopt;
  return FromDateTime(value);
}

}  // namespace

std::optional<TTimePoint> ReadLastUpdateCheck(const TUpdateConfig& aConfig) {
  return ReadTime(aConfig, "LastUpdateCheck");
}

std::optional<TTimePoint> ReadLastUpdateInstalled(const TUpdateConfig& aConfig) {
  return ReadTime(aConfig, "LastUpdateInstalled");
}

bool ModulesEnabled(const TUpdateConfig& aConfig) {
  // The stored value is a negative switch, so modules are enabled when it is missing, is no
  // integer or is 0, and disabled by any other integer.
  return !RegReadBool(aConfig, UpdateKey, "NoModules", false);
}

}  // namespace update
