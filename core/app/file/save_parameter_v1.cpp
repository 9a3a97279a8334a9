#include "core/app/file/save_parameter_v1.h"

namespace core {

TLoadProjectStatus TSaveParameter1::LoadOlderVersion(const persistence::xPersistence::TJSONObject& aObject) {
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
