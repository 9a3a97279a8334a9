/*
 * Launches the tray client at program start if the settings want it, and launches it again with
 * another switch at the end. FStarted carries the outcome of the first step to the second, so
 * AtProgramStart has to run before AtProgramEnd.
 */
#include "gui/logic/tray_starter.h"

#include <system_error>

namespace gui {

bool TrayClientWanted(const update::TUpdateSettings& aSettings) {
  return aSettings.ClientAutoStartRequired() || aSettings.ClientStartOnProgramLaunchRequired() ||
         aSettings.ClientAutoStart;
}

std::optional<TProcessStart> TrayClientStart(const update::TUpdateConfig& aConfig, const std::string& aSwitch,
                                             const std::filesystem::path& aProgramPath) {
  if (!aConfig.InstallDir().is_absolute()) return std::nullopt;
  const std::filesystem::path client = update::ClientExePath(aConfig);
  std::error_code error;
  // With an error_code, a failed file query yields false instead of throwing.
  if (!client.is_absolute() || !std::filesystem::is_regular_file(client, error)) return std::nullopt;
  return TProcessStart{client, {aSwitch, aProgramPath.string()}};
}

TTrayClientStarter::TTrayClientStarter(update::TUpdateConfig aConfig, std::filesystem::path aProgramPath,
                                       TStart aStart)
    : FConfig(std::move(aConfig)), FProgramPath(std::move(aProgramPath)), FStart(std::move(aStart)) {}

void TTrayClientStarter::AtProgramStart(const update::TUpdateSettings& aSettings) {
  // Cleared first, so the early return below leaves no earlier success for AtProgramEnd.
  FStarted = false;
  if (!TrayClientWanted(aSettings)) return;
  FStarted = StartWith("-started");
}

void TTrayClientStarter::AtProgramEnd() {
  if (FStarted) StartWith("-closed");
}

bool TTrayClientStarter::StartWith(const std::string& aSwitch) {
  const auto start = TrayClientStart(FConfig, aSwitch, FProgramPath);
  // An empty FStart is skipped, since calling an empty std::function throws.
  return start && FStart && FStart(*start);
}

}  // namespace gui
