#include "platform/file_version.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/file_descriptor.h"

namespace platform {

using foundation::TFileDescriptor;

namespace {

constexpr std::string_view cSectionName = ".dovetta_version";
constexpr std::uint64_t cMaxNameTable = 1u << 20;  // far above any real section name table
constexpr std::uint64_t cMaxVersionText = 256;

// A file opened for reading at offsets.
class TFileHandle {
 public:
  explicit TFileHandle(const std::filesystem::path& aFile)
      : FFd(::open(aFile.c_str(), O_RDONLY | O_CLOEXEC)) {}

  // Reads exactly aSize bytes at aOffset.
  bool ReadAt(void* aBuffer, std::size_t aSize, std::uint64_t aOffset) const {
    if (!FFd.Valid() || aOffset > std::uint64_t(std::numeric_limits<off_t>::max())) return false;
    return ::pread(FFd.Get(), aBuffer, aSize, off_t(aOffset)) == ssize_t(aSize);
  }

 private:
  TFileDescriptor FFd;
};

// The text of the version section up to its first NUL, none when the file has no such section.
std::optional<std::string> ReadVersionSection(const std::filesystem::path& aFile) {
  const TFileHandle file(aFile);
  Elf64_Ehdr header{};
  if (!file.ReadAt(&header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_shstrndx >= header.e_shnum)
    return std::nullopt;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!file.ReadAt(sections.data(), sections.size() * sizeof(Elf64_Shdr), header.e_shoff))
    return std::nullopt;
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  if (names.sh_size > cMaxNameTable) return std::nullopt;
  std::string nameTable(names.sh_size, '\0');
  if (!file.ReadAt(nameTable.data(), nameTable.size(), names.sh_offset)) return std::nullopt;
  for (const auto& section : sections) {
    if (section.sh_name >= nameTable.size() || nameTable.c_str() + section.sh_name != cSectionName ||
        section.sh_type == SHT_NOBITS || section.sh_size > cMaxVersionText)
      continue;
    std::string contents(section.sh_size, '\0');
    if (!file.ReadAt(contents.data(), contents.size(), section.sh_offset)) return std::nullopt;
    return std::string(contents.c_str());
  }
  return std::nullopt;
}

}  // namespace

std::optional<TFileVersion> ParseFileVersion(std::string_view aText) {
  TFileVersion version{};
  for (std::size_t i = 0; i < version.size(); ++i) {
    const char* end = aText.data() + aText.size();
    const auto [next, error] = std::from_chars(aText.data(), end, version[i]);
    const bool last = i + 1 == version.size();
    if (error != std::errc() || next == aText.data() || (last ? next != end : next == end || *next != '.'))
      return std::nullopt;
    aText.remove_prefix(std::size_t(next - aText.data()) + (last ? 0 : 1));
  }
  return version;
}

std::optional<TFileVersion> ReadFileVersion(const std::filesystem::path& aFile) {
  const auto text = ReadVersionSection(aFile);
  return text ? ParseFileVersion(*text) : std::nullopt;
}

}  // namespace platform
