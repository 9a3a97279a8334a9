// The user's update choices ("Settings.json" in the data folder, written by the service and read by
// every program), what they require of the tray client and the main program, whether the check
// interval has run out, and the tray client's start at logon (an autostart entry in place of the
// Run value).
// Loading never throws: a missing or damaged file, or a value outside its enumeration, gives the
// defaults. Saving goes through the atomic save and answers false on failure.
// Thread safety: value types and free functions; files are written by one service thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "update/update_config.h"

namespace update {

enum class TSettings_AllowCheckForUpdates : std::uint8_t {
  acOnRequest,
  acAutoOnProgramStart,
  acAutoOnSystemStart
};
enum class TSettings_IntervalCheckForUpdates : std::uint8_t { icWeekly, icMonthly, icDaily, icAlways };
enum class TSettings_AllowDownload : std::uint8_t { adOnRequest, adAutoWhileProgramRunning, adAutoAlways };
enum class TSettings_AskInstallOption : std::uint8_t {
  aiOnSystemStart,
  aiOnProgramStart,
  aiOnProgramEnd,
  aiWhenAvailable
};
enum class TSettings_NotificationStyle : std::uint8_t { nsBalloonHint, nsMessageBox };
enum class TSettings_TrayVisible : std::uint8_t {
  tvAlways,
  tvOnActivity,
  tvOnUserInteractionRequired,
  tvOnError,
  tvNever
};

// A set of TSettings_AskInstallOption: bit n stands for value n.
class TSettings_AskInstall {
 public:
  constexpr TSettings_AskInstall() = default;
  constexpr TSettings_AskInstall(std::initializer_list<TSettings_AskInstallOption> aOptions) {
    for (const auto option : aOptions) Include(option);
  }
  constexpr void Include(TSettings_AskInstallOption aOption) { FBits |= Bit(aOption); }
  constexpr bool Contains(TSettings_AskInstallOption aOption) const { return (FBits & Bit(aOption)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr std::uint8_t Bits() const { return FBits; }
  constexpr void SetBits(std::uint8_t aBits) { FBits = aBits; }
  friend constexpr bool operator==(TSettings_AskInstall, TSettings_AskInstall) = default;

 private:
  static constexpr std::uint8_t Bit(TSettings_AskInstallOption aOption) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(aOption));
  }
  std::uint8_t FBits = 0;
};

inline constexpr std::string_view SettingsFileName = "Settings.json";
inline constexpr std::string_view AutostartFileName = "fenwa-update.desktop";

struct TUpdateSettings {
  TSettings_AllowCheckForUpdates AllowCheckForUpdates = TSettings_AllowCheckForUpdates::acAutoOnSystemStart;
  TSettings_IntervalCheckForUpdates IntervalCheckForUpdates = TSettings_IntervalCheckForUpdates::icDaily;
  TSettings_AllowDownload AllowDownload = TSettings_AllowDownload::adAutoAlways;
  TSettings_AskInstall AskInstall{TSettings_AskInstallOption::aiOnProgramStart,
                                  TSettings_AskInstallOption::aiOnProgramEnd};
  TSettings_NotificationStyle NotificationStyle = TSettings_NotificationStyle::nsBalloonHint;
  TSettings_TrayVisible TrayVisible = TSettings_TrayVisible::tvOnUserInteractionRequired;
  bool ClientAutoStart = true;

  void Reset() { *this = TUpdateSettings{}; }
  // The seven keys from a JSON object text; on any failure the whole record is the defaults.
  void LoadFromJson(std::string_view aJson);
  // The JSON object, indented for the file or compact for a message.
  std::string SaveToJson(bool aIndent) const;

  bool AutoUpdateEnabled() const;
  // The tray client must run from logon.
  bool ClientAutoStartRequired() const;
  // The main program must start the tray client.
  bool ClientStartOnProgramLaunchRequired() const;
  // aLastCheck: the last completed check (none: never). Weekly: seven whole days since; monthly:
  // 30.4375 days; daily: today's local date is later than that of the check; always: true.
  bool CheckForUpdatesIntervalExpired(std::optional<std::chrono::system_clock::time_point> aLastCheck,
                                      std::chrono::system_clock::time_point aNow) const;
  // ClientAutoStart := the autostart entry exists and starts exactly the tray client.
  void ClientAutoStartFromRegistry(const TUpdateConfig& aConfig);
  // Writes or removes the autostart entry as ClientAutoStart says; ClientAutoStart then tells
  // whether the entry is in place.
  void ClientAutoStartToRegistry(const TUpdateConfig& aConfig);

  friend bool operator==(const TUpdateSettings&, const TUpdateSettings&) = default;
};

// The tray client's path and the command its autostart entry runs.
std::filesystem::path ClientExePath(const TUpdateConfig& aConfig);
std::string ClientAutoStartCommand(const TUpdateConfig& aConfig);

TUpdateSettings LoadSettings(const TUpdateConfig& aConfig, bool aReadAutostart);
bool SaveSettings(const TUpdateConfig& aConfig, TUpdateSettings& aSettings, bool aWriteAutostart);

}  // namespace update
