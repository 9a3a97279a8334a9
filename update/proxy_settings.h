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
// The key of the three texts in a Set_ProxySettings message. It is no secret (every program of the
// update system holds it) and needs none: a tray client must send a proxy before the service has
// made its machine key, and a client of a user who may not read that key must still be able to send.
// What keeps the texts from other users is the socket: its frames reach only the two connected
// processes; the client sends only to a socket served by the service's user and the service takes the
// request only from root (both read from the kernel's peer credentials, ipc_node.h). The service
// deciphers them with this key and keeps them on disk under the machine key alone.
inline constexpr std::string_view ProxyMessageKey = "FenwaProxyMsgKey";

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
