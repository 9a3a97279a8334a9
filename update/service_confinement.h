// How the update service confines itself, wherever it runs (its systemd unit confines it too, the
// supervised start by its updater or a start by hand does not): no capability, no new privileges,
// and writes only to its own folders and the install root (Landlock, where the kernel has it).
// Threads: from the process's only thread, before it starts another and before it reads anything
// but its configuration. Errors: nothing throws; the answer says what holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "update/update_config.h"

namespace update {

// Every folder the service (and the updater it starts without systemd) writes: the install root, the
// machine, data, log, download and runtime folders, the tray's logon folder and, when the
// supervised-process back end is chosen, its folder (platform/service_control.h).
std::vector<std::filesystem::path> ServiceWriteFolders(const TUpdateConfig& aConfig);

struct TServiceConfinement {
  bool Ok = false;   // the service may go on: confined, or on a kernel without Landlock
  std::string Text;  // what holds (for the log), or why the service must not start
};

// Gives up every capability and sets no-new-privileges. First thing of the service, before it reads
// a byte of any file.
TServiceConfinement DropServicePrivileges();
// Makes the service's folders that are missing (with the modes the service gives them itself; the
// install root is never made) and limits every write to ServiceWriteFolders and /dev/null. Once the
// configuration is read, before anything else is.
TServiceConfinement ConfineServiceWrites(const TUpdateConfig& aConfig);

}  // namespace update
