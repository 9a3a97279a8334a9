#include "core/app/file/custom_save_parameter.h"

#include "persistence/xpersistence_persist.h"
#include "persistence/xpersistence_utils.h"

namespace core {

namespace xp = persistence::xPersistence;

TCustomSaveParameter::TCustomSaveParameter()
    : FSoftwareGUID(kSoftwareGUID), FSoftware(TSoftwareType::stDovetta) {}

TLoadProjectStatus TCustomSaveParameter::LoadFromJSON(const xp::TJSONObject& aObject) {
  xp::TJsonPersist persist;
  const xp::TJsonObjectProxy& header = persist.SetRootObject(const_cast<xp::TJSONObject&>(aObject));
  const auto guid = header.GetValueOrDefault<persistence::TGUID>("FSoftwareGUID");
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
