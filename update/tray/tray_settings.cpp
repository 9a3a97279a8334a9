/*
 * Fetches one text setting and turns a missing, empty or unreadable one into the caller's default.
 */
#include "update/tray/tray_settings.h"

namespace update {

std::string ReadTraySettingText(const platform::TSettingsFile& aStore, std::string_view aKey,
                                std::string_view aName, std::string_view aDefault, std::ostream& aLog) {
  try {
    const auto value = aStore.ReadString(aKey, aName);
    // The default is copied into a string of its own, so the result does not depend on the
    // caller's view staying alive.
    return value && !value->empty() ? *value : std::string(aDefault);
  } catch (const platform::ESettingsError& error) {
    aLog << "FenwaUpdate: the setting \"" << aName << "\" of [" << aKey << "] in "
         << (aStore.File() ? aStore.File()->string() : std::string("(no file)")) << " is ignored, "
         << error.what() << "; using \"" << aDefault << "\"\n";
    return std::string(aDefault);
  }
}

}  // namespace update
