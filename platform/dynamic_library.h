// Shared libraries loaded at run time (the calculation and language libraries), in place of the
// Windows module calls: an owner that closes the library when it goes, and the one rule that a library
// named by a setting or a database row is a bare file name resolved inside the program's lib/ folder.
// Errors: EDynamicLibraryError with dlerror()'s text. Threads: a TDynamicLibrary belongs to one thread;
// dlopen itself may be called from any.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/dovetta_error.h"

namespace platform {

class EDynamicLibraryError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

// One dlopen handle, opened with RTLD_NOW | RTLD_LOCAL so a library with an unresolved symbol fails at
// once and its symbols never mix with another library's, and with RTLD_NODELETE so a library once loaded
// stays mapped until the process ends. Move-only; drops the handle in the destructor.
class TDynamicLibrary {
 public:
  // Loads the library at aPath. Throws EDynamicLibraryError naming the path and dlerror()'s reason.
  explicit TDynamicLibrary(const std::filesystem::path& aPath);
  // The same without an exception: std::nullopt when the library does not load.
  static std::optional<TDynamicLibrary> TryOpen(const std::filesystem::path& aPath);

  TDynamicLibrary(TDynamicLibrary&& aOther) noexcept;
  TDynamicLibrary& operator=(TDynamicLibrary&& aOther) noexcept;
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;
  ~TDynamicLibrary();

  // The address of the exported symbol, nullptr when the library has none of that name.
  void* Symbol(const std::string& aName) const;
  // The exported function aName as a pointer of type Function, nullptr when missing. The caller
  // vouches for the signature; the pointer is valid while this object lives.
  template <typename Function>
  Function Entry(const std::string& aName) const {
    return reinterpret_cast<Function>(Symbol(aName));
  }

  const std::filesystem::path& Path() const { return FPath; }

 private:
  TDynamicLibrary(void* aHandle, std::filesystem::path aPath) : FHandle(aHandle), FPath(std::move(aPath)) {}
  void Close() noexcept;

  void* FHandle = nullptr;
  std::filesystem::path FPath;
};

// Binds aEntry to aLibrary's entry aName; a missing entry leaves it null and adds "<aWhat> <path> has no
// entry <aName>" to aMessages, so a caller binds every entry first and reports all that are missing.
template <typename Function>
void BindEntry(const TDynamicLibrary& aLibrary, const char* aName, Function& aEntry,
               std::vector<std::string>& aMessages, std::string_view aWhat) {
  aEntry = aLibrary.Entry<Function>(aName);
  if (aEntry == nullptr)
    aMessages.push_back(std::string(aWhat) + " " + aLibrary.Path().string() + " has no entry " + aName);
}

// Memory a library handed out, given back through the library's own free function when this goes,
// whatever path the caller leaves by.
template <typename FreeFunction>
struct TLibraryMemory {
  FreeFunction FFree;
  void* FMemory = nullptr;
  ~TLibraryMemory() {
    if (FMemory != nullptr) FFree(FMemory);
  }
};

// Why the file at aPath cannot be loaded without harm (an ELF library whose segments end beyond the
// end of the file, which dlopen would map and die on); nothing when dlopen may try it. Both
// TDynamicLibrary's constructor and TryOpen check it first.
std::optional<std::string> LibraryFileProblem(const std::filesystem::path& aPath);

// True when aName is a plain file name: not empty, no '/', no NUL, not "." or "..".
bool IsBareFileName(std::string_view aName);

// aLibraryFolder / aName when aName is a bare file name, std::nullopt otherwise, so that a name from a
// setting or a database row can never reach outside the program's lib/ folder.
std::optional<std::filesystem::path> LibraryInFolder(const std::filesystem::path& aLibraryFolder,
                                                     std::string_view aName);

}  // namespace platform
