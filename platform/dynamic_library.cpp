#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <utility>

namespace platform {
namespace {

// RTLD_NODELETE: a calculation library keeps process-wide registries (class descriptions, its arena
// cache) that are made once and meant to live until the process ends. Unmapping the library would leave
// them unreachable, and loading it again would build them a second time, so dlclose only drops the
// handle and a later load finds the same copy.
constexpr int cOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;

std::string LastDlError() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

TDynamicLibrary::TDynamicLibrary(const std::filesystem::path& aPath) : FPath(aPath) {
  dlerror();  // a stale message must not be reported for this call
  FHandle = dlopen(aPath.c_str(), cOpenFlags);
  if (FHandle == nullptr)
    throw EDynamicLibraryError("Cannot load the library " + aPath.string() + ": " + LastDlError());
}

std::optional<TDynamicLibrary> TDynamicLibrary::TryOpen(const std::filesystem::path& aPath) {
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
