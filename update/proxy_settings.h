// The proxy of the update system ("ProxySettings.json") and the key of its text cipher. Both are
// root-only machine settings (mode 0600 in the machine folder): the proxy password lives only
// there, users cannot read it, and nothing writes it to a log. In memory the texts are plain; in the
// file and in messages Address, Username and Password are enciphered (pc1_cipher.h).
// Loading never throws: a missing, unreadable or damaged file gives the reset record.
// Thread safety: value types and free functions; the files are written by one service thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "update/update_config.h"

namespace update {

inline constexpr std::string_view ProxySettingsFileName = "ProxySettings.json";
inline constexpr std::string_view SettingsKeyFileName = "settings.key";
inline constexpr std::size_t SettingsKeyLength = 16;

struct TProxySettings {
  bool UseProxy = false;
  std::string Address;
  std::int32_t Port = 0;
  bool UseProxyAuth = false;
  std::string Username;
  std::string Password;

  void Reset() { *this = TProxySettings{}; }
  bool Equals(const TProxySettings& aOther) const { return *this == aOther; }
  // From a JSON object text with enciphered texts; any failure gives the reset record.
  void LoadFromJson(std::string_view aJson, std::string_view aKey);
  std::string SaveToJson(std::string_view aKey, bool aIndent) const;
  // "host:port" (lower case, trimmed, without "http://"; the port only when above 0).
  std::string GetProxyAddress() const;
  // "http://host:port" (lower case, trimmed, "http://" put in front when missing).
  std::string GetProxyAddressHttp() const;

  friend bool operator==(const TProxySettings&, const TProxySettings&) = default;
};

// The cipher key of the machine; nullopt when it is missing or unreadable (users may not read it).
std::optional<std::string> LoadSettingsKey(const TUpdateConfig& aConfig);
// The key, created with 16 random characters (mode 0600) when there is none; nullopt on failure.
std::optional<std::string> LoadOrCreateSettingsKey(const TUpdateConfig& aConfig);

// The reset record when the key or the file cannot be read.
TProxySettings LoadProxySettings(const TUpdateConfig& aConfig);
// Writes the file with mode 0600 (an existing file is tightened to 0600 as well).
bool SaveProxySettings(const TUpdateConfig& aConfig, const TProxySettings& aProxy);

}  // namespace update
