// The main program's part in the update tray client: whether the client is wanted at program start,
// and the command that starts it with "-started" then and "-closed" at the end. The client is taken
// only from the absolute installation folder of the update configuration: a relative folder would
// resolve against the working folder, where anybody may have put a program of that name.
// Threads: the interface thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "update/update_config.h"
#include "update/update_settings.h"

namespace gui {

// One program start: the file and its arguments, handed over as a list (no shell, no quoting).
struct TProcessStart {
  std::filesystem::path FProgram;
  std::vector<std::string> FArguments;
  friend bool operator==(const TProcessStart&, const TProcessStart&) = default;
};

// The client is wanted at program start when the settings need it at system start or at program
// start, or when it starts at logon anyway (aSettings.ClientAutoStart as read from the autostart entry).
bool TrayClientWanted(const update::TUpdateSettings& aSettings);

// The start of the client with aSwitch for the program aProgramPath; std::nullopt when the
// installation folder is not absolute or holds no regular file of the client.
std::optional<TProcessStart> TrayClientStart(const update::TUpdateConfig& aConfig, const std::string& aSwitch,
                                             const std::filesystem::path& aProgramPath);

// Sends "-started" at program start when the client is wanted, and "-closed" at the end only when
// "-started" reached a client: a client that never heard of the start must not hear of an end. A
// missing client, or one that did not start, starts nothing more and shows nothing.
class TTrayClientStarter {
 public:
  // Starts the process; true when it started.
  using TStart = std::function<bool(const TProcessStart&)>;
  TTrayClientStarter(update::TUpdateConfig aConfig, std::filesystem::path aProgramPath, TStart aStart);

  void AtProgramStart(const update::TUpdateSettings& aSettings);
  void AtProgramEnd();
  bool Started() const { return FStarted; }

 private:
  // True when a client was found and started.
  bool StartWith(const std::string& aSwitch);

  update::TUpdateConfig FConfig;
  std::filesystem::path FProgramPath;
  TStart FStart;
  bool FStarted = false;
};

}  // namespace gui
