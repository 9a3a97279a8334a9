// What every exported C entry of our shared libraries has in common, written once: the spelling that
// exports it (the libraries are built with hidden visibility) and the guard that keeps every C++
// exception inside the library and turns it into the entry's error result. Header-only, so that a
// library that links nothing of the program (the language libraries) spells its entries the same way.
// Beside it, what a library that hands out text and keeps its last failure needs: the copy into memory
// from malloc and the locked last-error text. Threads: any; the guard holds no state of its own.
#pragma once

#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// An exported C entry: DOVETTA_C_ENTRY int CalcJson(...) { ... }
#define DOVETTA_C_ENTRY extern "C" __attribute__((visibility("default")))

namespace foundation {

// The message the guard hands on for an exception that is no std::exception.
inline constexpr std::string_view cUnknownEntryFailure = "unknown failure";

// Answers what aBody answers. When it throws, the entry answers aFailed(message, exception) instead:
// the exception's what(), and the exception itself so that aFailed may tell its kinds apart (null for
// one that is no std::exception, whose message is cUnknownEntryFailure). Should aFailed throw as well,
// the entry answers aLastResort. Nothing leaves the guard.
template <class Body, class Failed, class Result = std::invoke_result_t<Body>>
Result GuardCEntry(Body&& aBody, Failed&& aFailed, Result aLastResort) noexcept {
  try {
    try {
      return aBody();
    } catch (const std::exception& error) {
      return aFailed(std::string_view(error.what()), &error);
    } catch (...) {
      return aFailed(cUnknownEntryFailure, static_cast<const std::exception*>(nullptr));
    }
  } catch (...) {
  }
  return aLastResort;
}

// A NUL-terminated copy of aText in memory from malloc, which the library's free function releases;
// null when memory runs out.
inline char* MallocCopy(std::string_view aText) noexcept {
  auto* copy = static_cast<char*>(std::malloc(aText.size() + 1));
  if (copy == nullptr) return nullptr;
  if (!aText.empty()) std::memcpy(copy, aText.data(), aText.size());
  copy[aText.size()] = '\0';
  return copy;
}

// MallocCopy within an entry's body, where running out of memory is one more failure: throws
// std::bad_alloc.
inline char* CheckedMallocCopy(std::string_view aText) {
  char* copy = MallocCopy(aText);
  if (copy == nullptr) throw std::bad_alloc();
  return copy;
}

// The one lock of a library whose entries run one at a time, and the text of its last failure, which
// the library's last-error entry hands out. Threads: any.
class TCEntryLastError {
 public:
  // Runs aBody under the lock with the last text cleared, by GuardCEntry's rules: what aBody raises
  // becomes aFailed(message, exception)'s answer, and its message the last text.
  template <class Body, class Failed, class Result = std::invoke_result_t<Body>>
  Result Run(Body&& aBody, Failed&& aFailed, Result aLastResort) noexcept {
    std::unique_lock<std::mutex> lock(FMutex, std::defer_lock);
    return GuardCEntry(
        [&]() -> Result {
          lock.lock();
          FText.clear();
          return aBody();
        },
        [&](std::string_view aMessage, const std::exception* aError) -> Result {
          if (lock.owns_lock()) FText = aMessage;
          return aFailed(aMessage, aError);
        },
        aLastResort);
  }

  // Within Run's body, for a failure the body answers itself: the text the last-error entry then gives.
  void Set(std::string aText) { FText = std::move(aText); }

  // The last-error entry: *aText becomes a copy of the last text from malloc (aOk), or null when
  // memory runs out (aInternal); a null aText answers aBadArgument.
  template <class Result>
  Result HandOut(char** aText, Result aOk, Result aBadArgument, Result aInternal) noexcept {
    if (aText == nullptr) return aBadArgument;
    *aText = nullptr;
    try {
      const std::lock_guard<std::mutex> lock(FMutex);
      *aText = MallocCopy(FText);
    } catch (...) {
    }
    return *aText != nullptr ? aOk : aInternal;
  }

 private:
  std::mutex FMutex;
  std::string FText;
};

}  // namespace foundation
