#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// RTLD_NODELETE: a calculation library keeps process-wide registries (class descriptions, its arena
// cache) that are made once and meant to live until the process ends. Unmapping the library would leave
// them unreachable, and loading it again would build them a second time, so dlclose only drops the
// handle and a later load finds the same copy.
constexpr int cOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;

constexpr unsigned char cNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

std::string LastDlError() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "unknown reason";
}

// The loader maps every segment of a library and touches it: a segment that ends beyond the end of the
// file (a library cut short by a failed copy) kills the process with SIGBUS inside dlopen instead of
// failing it. What is no ELF file of this machine's class is left to dlopen, which refuses it.
std::optional<std::string> TruncatedElfProblem(const std::filesystem::path& aPath) {
  std::ifstream file(aPath, std::ios::binary);
  if (!file) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(aPath, ec);
  if (ec) return std::nullopt;
  ElfW(Ehdr) header{};
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header))
    return size >= SELFMAG ? std::optional<std::string>("the file ends inside its ELF header") : std::nullopt;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != cNativeClass ||
      header.e_phentsize != sizeof(ElfW(Phdr)))
    return std::nullopt;
  const auto beyond = [&](std::uintmax_t aOffset, std::uintmax_t aLength) {
    return aOffset > size || aLength > size - aOffset;
  };
  if (beyond(header.e_phoff, std::uintmax_t{header.e_phnum} * sizeof(ElfW(Phdr))))
    return "the file is cut short: its program headers end beyond its " + std::to_string(size) + " bytes";
  file.seekg(static_cast<std::streamoff>(header.e_phoff));
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    if (!file.read(reinterpret_cast<char*>(&segment), sizeof segment))
      return "its program headers cannot be read";
    if (segment.p_filesz != 0 && beyond(segment.p_offset, segment.p_filesz))
      return "the file is cut short: segment " + std::to_string(i) + " ends at byte " +
             std::to_string(static_cast<std::uintmax_t>(segment.p_offset) + segment.p_filesz) +
             ", beyond its " + std::to_string(size) + " bytes";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LibraryFileProblem(const std::filesystem::path& aPath) {
  return TruncatedElfProblem(aPath);
}

TDynamicLibrary::TDynamicLibrary(const std::filesystem::path& aPath) : FPath(aPath) {
  if (const auto problem = TruncatedElfProblem(aPath))
    throw EDynamicLibraryError("Cannot load the library " + aPath.string() + ": " + *problem);
  dlerror();  // a stale message must not be reported for this call
  FHandle = dlopen(aPath.c_str(), cOpenFlags);
  if (FHandle == nullptr)
    throw EDynamicLibraryError("Cannot load the library " + aPath.string() + ": " + LastDlError());
}

std::optional<TDynamicLibrary> TDynamicLibrary::TryOpen(const std::filesystem::path& aPath) {
  if (TruncatedElfProblem(aPath)) return std::nullopt;
  void* handle = dlopen(aPath.c_str(), cOpenFlags);
  if (handle == nullptr) {
    dlerror();
    return std::nullopt;
  }
  return TDynamicLibrary(handle, aPath);
}

TDynamicLibrary::TDynamicLibrary(TDynamicLibrary&& aOther) noexcept
    : FHandle(std::exchange(aOther.FHandle, nullptr)), FPath(std::move(aOther.FPath)) {}

TDynamicLibrary& TDynamicLibrary::operator=(TDynamicLibrary&& aOther) noexcept {
  if (this != &aOther) {
    Close();
    FHandle = std::exchange(aOther.FHandle, nullptr);
    FPath = std::move(aOther.FPath);
  }
  return *this;
}

TDynamicLibrary::~TDynamicLibrary() {
  Close();
}

void TDynamicLibrary::Close() noexcept {
  if (FHandle != nullptr) dlclose(FHandle);
  FHandle = nullptr;
}

void* TDynamicLibrary::Symbol(const std::string& aName) const {
  if (FHandle == nullptr) return nullptr;
  return dlsym(FHandle, aName.c_str());
}

bool IsBareFileName(std::string_view aName) {
  return !aName.empty() && aName != "." && aName != ".." && aName.find('/') == std::string_view::npos &&
         aName.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> LibraryInFolder(const std::filesystem::path& aLibraryFolder,
                                                     std::string_view aName) {
  if (!IsBareFileName(aName)) return std::nullopt;
  return aLibraryFolder / std::filesystem::path(std::string(aName));
}

}  // namespace platform
