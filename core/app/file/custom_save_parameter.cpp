#include "core/app/file/custom_save_parameter.h"

#include <optional>
#include <string>

#include "persistence/xpersistence_errors.h"
#include "persistence/xpersistence_json.h"
#include "persistence/xpersistence_persist.h"
#include "persistence/xpersistence_utils.h"

namespace core {

namespace xp = persistence::xPersistence;

TCustomSaveParameter::TCustomSaveParameter()
    : FSoftwareGUID(kSoftwareGUID), FSoftware(TSoftwareType::stDovetta) {}

namespace {

// Why the stored "FVersion" is no version: a text, a fraction, a number out of range. Empty when it is
// a whole number within range, or absent (a file without version is of version 0).
std::string VersionProblem(const xp::TJSONObject& aObject) {
  const xp::TJSONValue* value = aObject.GetValue("FVersion");
  if (value == nullptr) return {};
  const auto* number = dynamic_cast<const xp::TJSONNumber*>(value);
  const std::optional<double> version = number ? number->AsDouble() : std::nullopt;
  if (version && *version >= 0 && *version <= 4294967295.0 &&
      *version == static_cast<double>(static_cast<std::uint32_t>(*version)))
    return {};
  if (number == nullptr) return "\"FVersion\" is no number, so the file has no version this program can read";
  return "\"FVersion\" holds " + number->Text() + ", which is no version number";
}

}  // namespace

TLoadProjectStatus TCustomSaveParameter::LoadFromJSON(const xp::TJSONObject& aObject) {
  FHeaderProblem = VersionProblem(aObject);
  if (!FHeaderProblem.empty()) return TLoadProjectStatus::lpError_InvalidFile;
  xp::TJsonPersist persist;
  const xp::TJsonObjectProxy& header = persist.SetRootObject(const_cast<xp::TJSONObject&>(aObject));
  persistence::TGUID guid;
  try {
    guid = header.GetValueOrDefault<persistence::TGUID>("FSoftwareGUID");
  } catch (const xp::EConvertError& e) {
    // The only text of the header that is read as a GUID: the message names its key and reads as one
    // sentence ("holds '…', which is not a valid GUID value").
    std::string what = e.what();
    const std::string_view tail = " is not a valid GUID value";
    if (what.ends_with(tail))
      what.replace(what.size() - tail.size(), tail.size(), ", which is not a valid GUID value");
    throw xp::EConvertError("\"FSoftwareGUID\" holds " + what);
  }
  const auto software = header.GetValueOrDefault<TSoftwareType>("FSoftware", TSoftwareType::stNone);
  const auto version = header.GetValueOrDefault<std::uint32_t>("FVersion", 0);
  if (guid != kSoftwareGUID || software != TSoftwareType::stDovetta)
    return TLoadProjectStatus::lpError_InvalidFile;
  if (Version() < version) return TLoadProjectStatus::lpError_TooNew;
  if (Version() > version) return LoadOlderVersion(aObject);
  LoadFields(aObject);
  return TLoadProjectStatus::lpSuccess;
}

void TCustomSaveParameter::LoadFields(const xp::TJSONObject& aObject) {
  xp::TJsonPersist persist;
  persist.SetRootObject(const_cast<xp::TJSONObject&>(aObject))
      .SetInstanceValues(persistence::InstanceOf(*this),
                         xp::TPersistInstanceOptions::FromWord(xp::kProjectFileLoadOptionsWord));
  FLoadIssues = persist.LoadIssues();
}

}  // namespace core
