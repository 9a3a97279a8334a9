#include "update/versions_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "foundation/descriptor_io.h"
#include "foundation/file_descriptor.h"
#include "update/json_support.h"

namespace update {

std::optional<TFileVersion> ParseFileVersion(std::string_view aText) {
  TFileVersion version{};
  const char* at = aText.data();
  const char* end = aText.data() + aText.size();
  for (std::size_t i = 0; i < version.size(); ++i) {
    if (i > 0 && (at == end || *at++ != '.')) return std::nullopt;
    if (at == end || *at < '0' || *at > '9') return std::nullopt;
    const auto [next, error] = std::from_chars(at, end, version[i]);
    if (error != std::errc()) return std::nullopt;
    at = next;
  }
  if (at != end) return std::nullopt;
  return version;
}

std::string FileVersionToString(const TFileVersion& aVersion) {
  std::string text;
  for (std::size_t i = 0; i < aVersion.size(); ++i) {
    char buffer[16];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, aVersion[i]);
    if (i > 0) text += '.';
    text.append(buffer, error == std::errc() ? end : buffer);
  }
  return text;
}

TVersionsFile::TVersionsFile(std::filesystem::path aInstallRoot) : FRoot(std::move(aInstallRoot)) {
  const auto text = json::ReadText(FRoot / VersionsFileName);
  const auto document = text ? json::ParseObject(*text) : std::nullopt;
  if (!document) return;
  for (const auto& member : document->GetObject()) {
    if (!member.value.IsString()) continue;
    const auto version = ParseFileVersion({member.value.GetString(), member.value.GetStringLength()});
    if (version) FEntries[std::string(member.name.GetString(), member.name.GetStringLength())] = *version;
  }
}

std::optional<std::string> TVersionsFile::Key(const std::filesystem::path& aFile) const {
  const std::filesystem::path relative =
      aFile.is_absolute() ? aFile.lexically_normal().lexically_relative(FRoot.lexically_normal()) : aFile;
  const std::string key = relative.lexically_normal().generic_string();
  if (key.empty() || key == "." || key.starts_with("..") || relative.is_absolute()) return std::nullopt;
  return key;
}

std::optional<TFileVersion> TVersionsFile::Find(const std::filesystem::path& aFile) const {
  const auto key = Key(aFile);
  if (!key) return std::nullopt;
  const auto found = FEntries.find(*key);
  if (found == FEntries.end()) return std::nullopt;
  return found->second;
}

void TVersionsFile::Set(const std::filesystem::path& aFile, const TFileVersion& aVersion) {
  if (const auto key = Key(aFile)) FEntries[*key] = aVersion;
}

void TVersionsFile::Remove(const std::filesystem::path& aFile) {
  if (const auto key = Key(aFile)) FEntries.erase(*key);
}

bool TVersionsFile::Save() const {
  rapidjson::Document document(rapidjson::kObjectType);
  auto& allocator = document.GetAllocator();
  for (const auto& [key, version] : FEntries) {
    const std::string text = FileVersionToString(version);
    document.AddMember(rapidjson::Value(key.c_str(), allocator), rapidjson::Value(text.c_str(), allocator),
                       allocator);
  }
  // Written beside itself and renamed over it, relative to the root's handle and never through a
  // link: a link planted under this name is replaced, not followed.
  return json::SaveRegularFile(FRoot, VersionsFileName, json::Render(document, true), 0644);
}

}  // namespace update
