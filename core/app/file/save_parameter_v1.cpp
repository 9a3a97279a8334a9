#include "core/app/file/save_parameter_v1.h"

#include <algorithm>
#include <optional>
#include <string>

#include "persistence/xpersistence_json.h"

namespace core {

bool IsAddedAfterVersion(std::string_view aPath, std::uint32_t aFileVersion,
                         std::span<const TAddedProjectKey> aKeys) {
  std::string path;
  for (std::size_t i = 0; i < aPath.size(); ++i) {
    if (aPath[i] != '[') {
      path += aPath[i];
      continue;
    }
    const std::size_t close = aPath.find(']', i);
    if (close == std::string_view::npos) break;
    i = close;
  }
  return std::any_of(aKeys.begin(), aKeys.end(), [&](const TAddedProjectKey& aKey) {
    return aKey.Path == path && aKey.Version > aFileVersion;
  });
}

TLoadProjectStatus TSaveParameter1::LoadOlderVersion(const persistence::xPersistence::TJSONObject& aObject) {
  // A file of the version 1 layout written before keys were added: read by its keys, the added ones
  // keeping their defaults (the caller asks IsAddedAfterVersion before it refuses a missing one).
  const auto* stored =
      dynamic_cast<const persistence::xPersistence::TJSONNumber*>(aObject.GetValue("FVersion"));
  const std::optional<double> version = stored ? stored->AsDouble() : std::nullopt;
  if (version && *version >= 1) {
    LoadFields(aObject);
    return TLoadProjectStatus::lpSuccess;
  }
  TSaveParameter_V0 previous;
  if (previous.LoadFromJSON(aObject) != TLoadProjectStatus::lpSuccess || !ConvertFromPrevious(previous))
    return TLoadProjectStatus::lpError_InvalidFile;
  // A version-0 record is the header alone: what it converts to holds no position, and a project
  // without one is no design the program can open. Such a file is too old, not an empty project.
  if (FPositions.IsEmpty()) return TLoadProjectStatus::lpError_TooOld;
  return TLoadProjectStatus::lpSuccess;
}

bool TSaveParameter1::ConvertFromPrevious(const TSaveParameter_V0& aPrevious) {
  SetJSON(aPrevious.GetJSON());
  return true;
}

}  // namespace core
