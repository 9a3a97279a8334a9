// The machine values of the update system, in place of registry values: state the service writes,
// one JSON file in the data folder beside its other state ("machine-values.json") holding, per key
// ("Software\Fenwa", "Software\QMV\Update"), named values (texts, date-time numbers, Booleans as 0
// or 1). Every call reads the file, and a write saves it again through the atomic save.
// Reads answer false (or the default) when the file, key or value is missing or of another kind;
// writes answer false when the file cannot be written. Nothing throws.
// Thread safety: calls from several threads of one process are serialised; other processes only read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "update/date_time.h"
#include "update/update_config.h"

namespace update {

inline constexpr std::string_view MachineValuesFileName = "machine-values.json";
inline constexpr std::string_view FenwaKey = "Software\\Fenwa";
inline constexpr std::string_view UpdateKey = "Software\\QMV\\Update";

bool RegTryReadBool(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                    bool& aValue);
bool RegReadBool(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName, bool aDefault);
bool RegTryReadDateTime(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                        double& aValue);
bool RegTryReadString(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                      std::string& aValue);
bool RegWriteDateTime(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                      double aValue);
bool RegWriteString(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName,
                    std::string_view aValue);
bool RegWriteBool(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName, bool aValue);
// True when the value was deleted or was not there; false when the key does not exist.
bool RegDeleteValue(const TUpdateConfig& aConfig, std::string_view aKey, std::string_view aName);

// The installation folder of the configuration, with a trailing separator.
std::string GetInstallDir(const TUpdateConfig& aConfig);
// "LastUpdateCheck" and "LastUpdateInstalled" of "Software\Fenwa"; nullopt when absent or 0.
std::optional<TTimePoint> ReadLastUpdateCheck(const TUpdateConfig& aConfig);
std::optional<TTimePoint> ReadLastUpdateInstalled(const TUpdateConfig& aConfig);
// Not "NoModules" of "Software\QMV\Update" (default: modules enabled).
bool ModulesEnabled(const TUpdateConfig& aConfig);

}  // namespace update
