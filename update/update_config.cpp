/*
 * Builds a TUpdateConfig by laying the lines of a file over the struct's defaults.
 * LoadUpdateConfig cuts each usable line at its equals sign and hands key and value to Apply,
 * which stores the value under the matching key. A number that fails its check leaves the field as
 * it was, so a repeated key ends with its last usable value. Folders are stored as written and
 * joined to FRoot only when Resolve is called, so the Root line may stand anywhere in the file.
 */
#include "update/update_config.h"

#include <grp.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

namespace update {

namespace {

// Returns a view into aText, so the caller's string must outlive the result. Removing "\r" lets
// files with Windows line ends work.
std::string_view Trim(std::string_view aText) {
  const auto first = aText.find_first_not_of(" \t\r");
  // Blank text has no first character to keep, and substr would throw on npos.
  if (first == std::string_view::npos) return {};
  return aText.substr(first, aText.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> SplitList(std::string_view aText) {
  std::vector<std::string> items;
  while (!aText.empty()) {
    const auto comma = aText.find(',');
    const std::string_view item = Trim(aText.substr(0, comma));
    // Empty items are left out: "a, ,b" gives "a" and "b". An empty value gives an empty list,
    // which replaces the default group.
    if (!item.empty()) items.emplace_back(item);
    if (comma == std::string_view::npos) break;
    aText.remove_prefix(comma + 1);
  }
  return items;
}

void Apply(TUpdateConfig& aConfig, std::string_view aKey, std::string_view aValue) {
  std::filesystem::path TUpdateConfig::*const folders[] = {
      &TUpdateConfig::FRoot,       &TUpdateConfig::FInstallDir,  &TUpdateConfig::FMachineDir,
      &TUpdateConfig::FDataDir,    &TUpdateConfig::FLogDir,      &TUpdateConfig::FDownloadDir,
      &TUpdateConfig::FRuntimeDir, &TUpdateConfig::FAutostartDir};
  // Matched to the member pointers above by position, so both arrays must keep the same order and
  // length.
  const std::string_view folderKeys[] = {"Root",   "InstallDir",  "MachineDir", "DataDir",
                                         "LogDir", "DownloadDir", "RuntimeDir", "AutostartDir"};
  for (std::size_t i = 0; i < std::size(folderKeys); ++i)
    if (aKey == folderKeys[i]) aConfig.*folders[i] = std::string(aValue);
  if (aKey == "OperatorGroups") aConfig.FOperatorGroups = SplitList(aValue);
  if (aKey == "ServerAddress") aConfig.FServerAddress = std::string(aValue);
  // Any other spelling, such as "True" or "yes", switches it off.
  if (aKey == "AllowPlainHttp") aConfig.FAllowPlainHttp = aValue == "1" || aValue == "true";
  for (const auto& [name, field] :
       {std::pair{"DownloadStallSeconds", &TUpdateConfig::FDownloadStallSeconds},
        std::pair{"RequestTimeoutSeconds", &TUpdateConfig::FRequestTimeoutSeconds}}) {
    if (aKey != name) continue;
    int seconds = 0;
    const auto [end, error] = std::from_chars(aValue.data(), aValue.data() + aValue.size(), seconds);
    // The number must fill the whole value and be above zero: "180" is taken, while "180s", "0"
    // and an overflowing number are ignored.
    if (error == std::errc() && end == aValue.data() + aValue.size() && seconds > 0) aConfig.*field = seconds;
  }
  if (aKey == "BackgroundDownloadKiBPerSecond") {
    int rate = 0;
    const auto [end, error] = std::from_chars(aValue.data(), aValue.data() + aValue.size(), rate);
    // Zero is allowed here, unlike in the waits, because it means no cap. The upper limit is
    // 1073741824.
    if (error == std::errc() && end == aValue.data() + aValue.size() && rate >= 0 && rate <= (1 << 30))
      aConfig.FBackgroundDownloadKiBPerSecond = rate;
  }
  for (const auto& [name, field] :
       {std::pair{"ServiceStartDelayMs", &TUpdateConfig::FServiceStartDelayMs},
        std::pair{"ServiceIntervalCheckMs", &TUpdateConfig::FServiceIntervalCheckMs},
        std::pair{"ServicePollMs", &TUpdateConfig::FServicePollMs},
        std::pair{"ClientExitWaitMs", &TUpdateConfig::FClientExitWaitMs},
        std::pair{"ServiceStopWaitMs", &TUpdateConfig::FServiceStopWaitMs},
        std::pair{"ClientReplaceWaitMs", &TUpdateConfig::FClientReplaceWaitMs},
        std::pair{"UpdaterStartWaitMs", &TUpdateConfig::FUpdaterStartWaitMs}}) {
    if (aKey != name) continue;
    int milliseconds = 0;
    const auto [end, error] = std::from_chars(aValue.data(), aValue.data() + aValue.size(), milliseconds);
    if (error == std::errc() && end == aValue.data() + aValue.size() && milliseconds > 0)
      aConfig.*field = milliseconds;
  }
  if (aKey == "ServiceUid") {
    // Parsed as an unsigned number, so "-1" is refused, as is a user name; 0 is valid.
    uid_t uid = 0;
    const auto [end, error] = std::from_chars(aValue.data(), aValue.data() + aValue.size(), uid);
    if (error == std::errc() && end == aValue.data() + aValue.size()) aConfig.FServiceUid = uid;
  }
}

}  // namespace

// With FRoot "/tmp/t", "var/log/x" becomes "/tmp/t/var/log/x", while "/var/log/x" stays as it is.
std::filesystem::path TUpdateConfig::Resolve(const std::filesystem::path& aFolder) const {
  if (aFolder.is_absolute()) return aFolder;
  return FRoot / aFolder;
}

std::vector<gid_t> TUpdateConfig::OperatorGroupIds(std::vector<std::string>* aUnresolved) const {
  // An entry lists every member: a group of a few hundred outgrows any fixed buffer, so the room is
  // doubled as long as the lookup asks for more (up to a size no group database entry reaches).
  constexpr std::size_t maxEntryBytes = 64u << 20;
  std::vector<gid_t> ids;
  for (const std::string& name : FOperatorGroups) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(4096);
    int result = 0;
    for (;;) {
      result = getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
      // The buffer doubles from 4096 bytes and reaches the limit after 14 steps; if that is still
      // too small, ERANGE is reported as the reason.
      if (result != ERANGE || buffer.size() >= maxEntryBytes) break;
      buffer.resize(buffer.size() * 2);
    }
    // getgrnam_r returns its error code directly, and a missing group is no error: it gives 0 with
    // a null pointer. Hence both tests, and strerror on the result.
    if (result == 0 && found != nullptr)
      ids.push_back(found->gr_gid);
    else if (aUnresolved != nullptr)
      aUnresolved->push_back(name + ": " +
                             (result == 0 ? std::string("no such group") : std::strerror(result)));
  }
  return ids;
}

TUpdateConfig LoadUpdateConfig(const std::filesystem::path& aFile) {
  TUpdateConfig config;
  std::ifstream in(aFile);
  // If the file could not be opened, the first getline fails and the defaults are returned.
  for (std::string line; std::getline(in, line);) {
    const std::string_view text = Trim(line);
    const auto equals = text.find('=');
    // "#" counts only at the start of a line: in "ServicePollMs = 500 # fast" the remark belongs
    // to the value, which is then refused as a number.
    if (text.empty() || text.front() == '#' || equals == std::string_view::npos) continue;
    // The cut is at the first equals sign, so a value may contain further ones.
    Apply(config, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)));
  }
  return config;
}

TUpdateConfig LoadUpdateConfig() {
  const char* file = std::getenv(UpdateConfigVariable);
  // A variable that is set but empty counts as not set.
  return LoadUpdateConfig(file != nullptr && *file != '\0' ? file : DefaultUpdateConfigFile);
}

}  // namespace update
