// Where the user's choice of language library is stored: the value "LanguageDll" under the common key
// of the settings store (platform/settings.h), and what an absent value means. The settings class
// (core/app/session/registry_utils.h) and the update tray client read it by these names.
#pragma once

namespace core {

inline constexpr const char* cRegistryKeyCommon = "Software\\Fenwa";
inline constexpr const char* cDefaultLanguageDll = "Language.en_US.so";

}  // namespace core
