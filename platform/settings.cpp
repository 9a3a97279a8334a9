#include "platform/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "foundation/atomic_save.h"
#include "foundation/descriptor_io.h"
#include "foundation/file_descriptor.h"

namespace platform {

using foundation::TFileDescriptor;

namespace {

constexpr const char* kFolderName = "fenwa";
constexpr const char* kFileName = "settings.ini";

std::optional<std::filesystem::path> AbsoluteEnv(const char* aName) {
  const char* value = std::getenv(aName);
  if (value == nullptr || *value == '\0' || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view Trim(std::string_view aText) {
  const auto first = aText.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = aText.find_last_not_of(" \t\r");
  return aText.substr(first, last - first + 1);
}

// "Software\Fenwa\" and "Software\Fenwa" name one key.
std::string_view KeyName(std::string_view aKey) {
  while (!aKey.empty() && aKey.back() == '\\') aKey.remove_suffix(1);
  return aKey;
}

void CheckNames(std::string_view aKey, std::string_view aName) {
  const bool keyOk =
      !KeyName(aKey).empty() && aKey.find_first_of("[]\r\n") == std::string_view::npos && Trim(aKey) == aKey;
  const bool nameOk = !aName.empty() && aName.find_first_of("=\r\n") == std::string_view::npos &&
                      Trim(aName) == aName && aName.find_first_of(";#[") != 0;
  if (!keyOk || !nameOk)
    throw ESettingsError("Invalid settings name \"" + std::string(aKey) + "\" \"" + std::string(aName) +
                         "\"");
}

// One line of the file: a value line has a name, every other line (comments, unknown text) is kept
// as it was so a person's notes survive a write.
struct TLine {
  std::string FName;
  std::string FText;  // the value text after '=', or the whole line
};

struct TSection {
  std::string FKey;  // empty for lines before the first section
  std::vector<TLine> FLines;
};

std::vector<TSection> Parse(const std::string& aText) {
  std::vector<TSection> sections(1);
  std::istringstream input(aText);
  for (std::string line; std::getline(input, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view trimmed = Trim(line);
    const auto equals = line.find('=');
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      sections.push_back({std::string(KeyName(trimmed.substr(1, trimmed.size() - 2))), {}});
    } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#' &&
               equals != std::string::npos && !Trim(std::string_view(line).substr(0, equals)).empty()) {
      sections.back().FLines.push_back(
          {std::string(Trim(std::string_view(line).substr(0, equals))), line.substr(equals + 1)});
    } else {
      sections.back().FLines.push_back({"", line});
    }
  }
  return sections;
}

std::string Format(const std::vector<TSection>& aSections) {
  std::string text;
  for (const auto& section : aSections) {
    if (!section.FKey.empty()) text += "[" + section.FKey + "]\n";
    for (const auto& line : section.FLines)
      text += line.FName.empty() ? line.FText + "\n" : line.FName + "=" + line.FText + "\n";
  }
  return text;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& aFile) {
  std::ifstream input(aFile, std::ios::binary);
  if (!input) return std::nullopt;
  std::ostringstream bytes;
  bytes << input.rdbuf();
  return bytes.str();
}

// The bytes of the settings file; none when it does not exist. A file that exists but cannot be read
// raises: taken as empty, the next write would replace every value in it by the one it writes.
std::optional<std::string> ReadSettingsText(const std::filesystem::path& aFile) {
  const TFileDescriptor file(::open(aFile.c_str(), O_RDONLY | O_CLOEXEC));
  const int fd = file.Get();
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  auto fail = [&aFile](int aError) {
    return ESettingsError("Cannot read the settings file \"" + aFile.string() + "\". " +
                          std::strerror(aError));
  };
  if (fd < 0) throw fail(errno);
  std::string text;
  if (const int error = foundation::ReadToEnd(fd, text).FError) throw fail(error);
  return text;
}

TLine* FindValue(std::vector<TSection>& aSections, std::string_view aKey, std::string_view aName) {
  for (auto& section : aSections) {
    if (section.FKey.empty() || !SameName(section.FKey, KeyName(aKey))) continue;
    for (auto& line : section.FLines)
      if (!line.FName.empty() && SameName(line.FName, aName)) return &line;
  }
  return nullptr;
}

void SetValue(std::vector<TSection>& aSections, std::string_view aKey, std::string_view aName,
              const std::optional<std::string>& aRaw) {
  for (auto& section : aSections) {
    if (section.FKey.empty() || !SameName(section.FKey, KeyName(aKey))) continue;
    std::erase_if(section.FLines,
                  [&](const TLine& line) { return !line.FName.empty() && SameName(line.FName, aName); });
  }
  if (!aRaw) return;
  auto section = std::find_if(aSections.begin(), aSections.end(), [&](const TSection& s) {
    return !s.FKey.empty() && SameName(s.FKey, KeyName(aKey));
  });
  if (section == aSections.end())
    section = aSections.insert(aSections.end(), {std::string(KeyName(aKey)), {}});
  section->FLines.push_back({std::string(aName), *aRaw});
}

std::string Escape(std::string_view aText) {
  std::string escaped;
  for (char c : aText) {
    if (c == '\\')
      escaped += "\\\\";
    else if (c == '\n')
      escaped += "\\n";
    else if (c == '\r')
      escaped += "\\r";
    else
      escaped += c;
  }
  return escaped;
}

std::string Unescape(std::string_view aText) {
  std::string text;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    if (aText[i] != '\\' || i + 1 == aText.size()) {
      text += aText[i];
      continue;
    }
    const char next = aText[++i];
    text += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return text;
}

// The payload of a raw value of the kind, or raises for another kind.
std::string_view Payload(const std::string& aRaw, std::string_view aKind, std::string_view aName) {
  std::string_view raw(aRaw);
  raw.remove_prefix(std::min(raw.size(), raw.find_first_not_of(" \t")));
  if (raw.size() <= aKind.size() || !raw.starts_with(aKind) || raw[aKind.size()] != ':')
    throw ESettingsError("Invalid data type for '" + std::string(aName) + "'");
  return raw.substr(aKind.size() + 1);
}

template <class Number>
Number ParseNumber(std::string_view aText, std::string_view aName) {
  aText = Trim(aText);
  Number value{};
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size())
    throw ESettingsError("Invalid data type for '" + std::string(aName) + "'");
  return value;
}

template <class Number>
std::string NumberText(Number aValue) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue);
  return std::string(buffer, result.ptr);
}

// Creates the missing folders of aFolder with mode 0700, as the config folders are meant to be.
void MakePrivateFolders(const std::filesystem::path& aFolder) {
  std::filesystem::path partial;
  for (const auto& element : aFolder) {
    partial /= element;
    if (std::filesystem::is_directory(partial)) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      throw ESettingsError("Cannot create folder \"" + partial.string() + "\". " + std::strerror(errno));
  }
}

// An advisory lock on "<file>.lock", held while a writer reads, changes and replaces the file.
class TWriteLock {
 public:
  explicit TWriteLock(const std::filesystem::path& aFile) {
    const std::string lockFile = aFile.string() + ".lock";
    FFd.Reset(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!FFd.Valid()) throw ESettingsError("Cannot lock \"" + lockFile + "\". " + std::strerror(errno));
    if (foundation::RetryOnSignal([this] { return ::flock(FFd.Get(), LOCK_EX); }) != 0)
      throw ESettingsError("Cannot lock \"" + lockFile + "\". " + std::strerror(errno));
  }

 private:
  TFileDescriptor FFd;
};

}  // namespace

std::optional<std::filesystem::path> UserConfigFolder() {
  if (auto folder = AbsoluteEnv("XDG_CONFIG_HOME")) return folder;
  if (auto home = AbsoluteEnv("HOME")) return *home / ".config";
  return std::nullopt;
}

std::vector<std::filesystem::path> SystemConfigFolders() {
  std::vector<std::filesystem::path> folders;
  const char* value = std::getenv("XDG_CONFIG_DIRS");
  std::string_view list = value != nullptr ? value : "";
  while (!list.empty()) {
    const auto colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') folders.emplace_back(entry);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  if (folders.empty()) folders.emplace_back("/etc/xdg");
  return folders;
}

std::filesystem::path DocumentsFolder() {
  const auto home = AbsoluteEnv("HOME");
  if (!home) return {};
  // user-dirs.dirs holds shell assignments such as XDG_DOCUMENTS_DIR="$HOME/Documents".
  if (const auto config = UserConfigFolder())
    if (const auto text = ReadWholeFile(*config / "user-dirs.dirs")) {
      std::istringstream input(*text);
      constexpr std::string_view kPrefix = "XDG_DOCUMENTS_DIR=\"";
      for (std::string line; std::getline(input, line);) {
        std::string_view entry = Trim(line);
        if (!entry.starts_with(kPrefix) || !entry.ends_with('"')) continue;
        entry = entry.substr(kPrefix.size(), entry.size() - kPrefix.size() - 1);
        if (entry.starts_with("$HOME")) return home->string() + std::string(entry.substr(5));
        if (entry.starts_with("/")) return std::filesystem::path(entry);
      }
    }
  // Without the desktop's entry the usual folder, where there is one, rather than the home folder.
  std::error_code error;
  if (std::filesystem::is_directory(*home / "Documents", error)) return *home / "Documents";
  return *home;
}

TSettingsFile::TSettingsFile(std::optional<std::filesystem::path> aFile, bool aReadOnly)
    : FFile(std::move(aFile)), FReadOnly(aReadOnly) {}

TSettingsFile TSettingsFile::CurrentUser() {
  const auto folder = UserConfigFolder();
  return TSettingsFile(folder ? std::optional(*folder / kFolderName / kFileName) : std::nullopt, false);
}

TSettingsFile TSettingsFile::LocalMachine() {
  for (const auto& folder : SystemConfigFolders()) {
    const auto file = folder / kFolderName / kFileName;
    if (std::filesystem::exists(file)) return TSettingsFile(file, true);
  }
  return TSettingsFile(std::nullopt, true);
}

std::optional<std::string> TSettingsFile::ReadRaw(std::string_view aKey, std::string_view aName) const {
  if (!FFile) return std::nullopt;
  std::optional<std::string> text;
  try {
    text = ReadSettingsText(*FFile);
  } catch (const ESettingsError&) {
    return std::nullopt;  // a reader answers its default; only a write must not go on
  }
  if (!text) return std::nullopt;
  auto sections = Parse(*text);
  const TLine* line = FindValue(sections, aKey, aName);
  return line != nullptr ? std::optional(line->FText) : std::nullopt;
}

void TSettingsFile::WriteRaw(std::string_view aKey, std::string_view aName,
                             const std::optional<std::string>& aRaw) const {
  CheckNames(aKey, aName);
  if (FReadOnly) throw ESettingsError("The machine settings are read only");
  if (!FFile) throw ESettingsError("Cannot save the settings: neither $XDG_CONFIG_HOME nor $HOME is set");
  MakePrivateFolders(FFile->parent_path());
  TWriteLock lock(*FFile);
  auto sections = Parse(ReadSettingsText(*FFile).value_or(""));
  SetValue(sections, aKey, aName, aRaw);
  try {
    foundation::AtomicSaveFile(*FFile, Format(sections), {.FNewFileMode = 0600});
  } catch (const foundation::EAtomicSaveError& error) {
    throw ESettingsError(error.what());
  }
}

bool TSettingsFile::ValueExists(std::string_view aKey, std::string_view aName) const {
  return ReadRaw(aKey, aName).has_value();
}

std::optional<std::int32_t> TSettingsFile::ReadInteger(std::string_view aKey, std::string_view aName) const {
  const auto raw = ReadRaw(aKey, aName);
  if (!raw) return std::nullopt;
  return ParseNumber<std::int32_t>(Payload(*raw, "int", aName), aName);
}

std::optional<std::string> TSettingsFile::ReadString(std::string_view aKey, std::string_view aName) const {
  const auto raw = ReadRaw(aKey, aName);
  if (!raw) return std::nullopt;
  return Unescape(Payload(*raw, "str", aName));
}

std::optional<bool> TSettingsFile::ReadBool(std::string_view aKey, std::string_view aName) const {
  const auto value = ReadInteger(aKey, aName);
  if (!value) return std::nullopt;
  return *value != 0;
}

std::optional<double> TSettingsFile::ReadFloat(std::string_view aKey, std::string_view aName) const {
  const auto raw = ReadRaw(aKey, aName);
  if (!raw) return std::nullopt;
  return ParseNumber<double>(Payload(*raw, "float64", aName), aName);
}

void TSettingsFile::WriteInteger(std::string_view aKey, std::string_view aName, std::int32_t aValue) const {
  WriteRaw(aKey, aName, "int:" + NumberText(aValue));
}

void TSettingsFile::WriteString(std::string_view aKey, std::string_view aName,
                                std::string_view aValue) const {
  WriteRaw(aKey, aName, "str:" + Escape(aValue));
}

void TSettingsFile::WriteBool(std::string_view aKey, std::string_view aName, bool aValue) const {
  WriteInteger(aKey, aName, aValue ? 1 : 0);
}

void TSettingsFile::WriteFloat(std::string_view aKey, std::string_view aName, double aValue) const {
  WriteRaw(aKey, aName, "float64:" + NumberText(aValue));
}

void TSettingsFile::DeleteValue(std::string_view aKey, std::string_view aName) const {
  if (!ValueExists(aKey, aName)) return;
  WriteRaw(aKey, aName, std::nullopt);
}

}  // namespace platform
