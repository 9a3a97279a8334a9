#include "update/service_confinement.h"

#include <cstdlib>

#include "platform/process_confinement.h"
#include "platform/service_control.h"
#include "update/service_log.h"
#include "update/update_types.h"

namespace update {

std::vector<std::filesystem::path> ServiceWriteFolders(const TUpdateConfig& aConfig) {
  std::vector<std::filesystem::path> folders{
      aConfig.InstallDir(),  aConfig.MachineDir(), aConfig.DataDir(),     aConfig.LogDir(),
      aConfig.DownloadDir(), aConfig.RuntimeDir(), aConfig.AutostartDir()};
  // The updater the service starts without systemd keeps its service records there.
  if (const char* control = std::getenv(platform::kServiceControlFolderVariable); control && *control)
    folders.emplace_back(control);
  return folders;
}

TServiceConfinement DropServicePrivileges() {
  const platform::TPrivilegeDrop dropped = platform::DropAllPrivileges();
  if (!dropped.Ok) return {false, "its privileges cannot be given up: " + dropped.Problem};
  return {true, "no capability, no new privileges"};
}

TServiceConfinement ConfineServiceWrites(const TUpdateConfig& aConfig) {
  // A folder that is missing now could not be written later (nothing makes it a rule's own folder),
  // so the service's own are made as the service would make them; the download folder's parent is
  // the cache, the service's alone.
  std::error_code ignored;
  MakeFolders(aConfig.DataDir(), 0755, ignored);
  MakeFolders(aConfig.LogDir(), LogFolderMode, ignored);
  MakeFolders(aConfig.DownloadDir().parent_path(), 0700, ignored);
  MakeFolders(aConfig.DownloadDir(), 0700, ignored);
  MakeFolders(aConfig.RuntimeDir(), 0755, ignored);
  MakeFolders(aConfig.AutostartDir(), 0755, ignored);
  const std::vector<std::filesystem::path> folders = ServiceWriteFolders(aConfig);
  const platform::TWriteConfinement confined = platform::RestrictWritesTo(folders, {"/dev/null"});
  if (!confined.Ok) return {false, "its writes cannot be confined: " + confined.Problem};
  if (confined.LandlockAbi == 0)
    return {true,
            confined.Problem + ": writes are bounded by owners and modes (and a unit's confinement) alone"};
  std::string text = "writes only below";
  for (const auto& folder : folders) text += " " + folder.string();
  text += " (Landlock " + std::to_string(confined.LandlockAbi) + ")";
  if (confined.SignalsScoped) text += "; no signal to a process outside";
  return {true, text};
}

}  // namespace update
