#include "update/proxy_settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <random>

#include "foundation/atomic_save.h"
#include "update/json_support.h"
#include "update/pc1_cipher.h"

namespace update {

namespace {

std::string LowerTrimmed(std::string_view aText) {
  const auto first = aText.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  std::string text(aText.substr(first, aText.find_last_not_of(" \t\r\n") - first + 1));
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

std::string WithPort(std::string aAddress, std::int32_t aPort) {
  return aPort > 0 ? aAddress + ":" + std::to_string(aPort) : aAddress;
}

bool ReadProxy(const rapidjson::Value& aObject, std::string_view aKey, TProxySettings& aProxy) {
  std::string address, username, password;
  int port = 0;
  if (!json::ReadBool(aObject, "UseProxy", aProxy.UseProxy) ||
      !json::ReadString(aObject, "Address", address) || !json::ReadInt(aObject, "Port", port) ||
      !json::ReadBool(aObject, "UseProxyAuth", aProxy.UseProxyAuth) ||
      !json::ReadString(aObject, "Username", username) || !json::ReadString(aObject, "Password", password))
    return false;
  aProxy.Address = DecipherText(address, aKey);
  aProxy.Port = port;
  aProxy.Username = DecipherText(username, aKey);
  aProxy.Password = DecipherText(password, aKey);
  return true;
}

std::filesystem::path KeyFile(const TUpdateConfig& aConfig) {
  return aConfig.MachineDir() / SettingsKeyFileName;
}

}  // namespace

void TProxySettings::LoadFromJson(std::string_view aJson, std::string_view aKey) {
  Reset();
  TProxySettings read;
  const auto document = json::ParseObject(aJson);
  if (document && ReadProxy(*document, aKey, read)) *this = read;
}

std::string TProxySettings::SaveToJson(std::string_view aKey, bool aIndent) const {
  rapidjson::Document document(rapidjson::kObjectType);
  auto& allocator = document.GetAllocator();
  auto text = [&](const std::string& aPlain) {
    const std::string hex = EncipherText(aPlain, aKey);
    return rapidjson::Value(hex.c_str(), static_cast<rapidjson::SizeType>(hex.size()), allocator);
  };
  document.AddMember("UseProxy", UseProxy, allocator);
  document.AddMember("Address", text(Address), allocator);
  document.AddMember("Port", Port, allocator);
  document.AddMember("UseProxyAuth", UseProxyAuth, allocator);
  document.AddMember("Username", text(Username), allocator);
  document.AddMember("Password", text(Password), allocator);
  return json::Render(document, aIndent);
}

std::string TProxySettings::GetProxyAddress() const {
  std::string address = LowerTrimmed(Address);
  if (address.starts_with("http://")) address.erase(0, 7);
  return WithPort(address, Port);
}

std::string TProxySettings::GetProxyAddressHttp() const {
  std::string address = LowerTrimmed(Address);
  if (!address.starts_with("http://")) address.insert(0, "http://");
  return WithPort(address, Port);
}

std::optional<std::string> LoadSettingsKey(const TUpdateConfig& aConfig) {
  // The key file is read as a regular file of a few bytes only (never a link or a FIFO there).
  const auto text = json::ReadRegularFile(KeyFile(aConfig), 4096);
  if (!text) return std::nullopt;
  const std::string key = text->substr(0, text->find('\n'));
  if (key.empty()) return std::nullopt;
  return key.substr(0, SettingsKeyLength);
}

std::optional<std::string> LoadOrCreateSettingsKey(const TUpdateConfig& aConfig) {
  if (auto key = LoadSettingsKey(aConfig)) return key;
  static constexpr char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof characters - 2);
  std::string key;
  for (std::size_t i = 0; i < SettingsKeyLength; ++i) key += characters[pick(random)];
  try {
    // Never replaces a key another process wrote meanwhile; that one is read below.
    foundation::AtomicSaveFile(KeyFile(aConfig), key + "\n",
                               {.FReplaceExisting = false, .FNewFileMode = 0600});
  } catch (const std::exception&) {
  }
  return LoadSettingsKey(aConfig);
}

TProxySettings LoadProxySettings(const TUpdateConfig& aConfig) {
  TProxySettings proxy;
  const auto key = LoadSettingsKey(aConfig);
  const auto text = json::ReadText(aConfig.MachineDir() / ProxySettingsFileName);
  if (key && text) proxy.LoadFromJson(*text, *key);
  return proxy;
}

bool SaveProxySettings(const TUpdateConfig& aConfig, const TProxySettings& aProxy) {
  const auto key = LoadOrCreateSettingsKey(aConfig);
  if (!key) return false;
  const std::filesystem::path file = aConfig.MachineDir() / ProxySettingsFileName;
  // The atomic save keeps the mode of a file it replaces: one that was readable is tightened first.
  ::chmod(file.c_str(), 0600);
  const auto document = json::ParseObject(aProxy.SaveToJson(*key, false));
  return document && json::SaveFile(file, *document, 0600);
}

}  // namespace update
