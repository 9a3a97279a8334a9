// What every exported C entry of our shared libraries has in common, written once: the spelling that
// exports it (the libraries are built with hidden visibility) and the guard that keeps every C++
// exception inside the library and turns it into the entry's error result. Header-only, so that a
// library that links nothing of the program (the language libraries) spells its entries the same way.
// Threads: any; the guard holds no state of its own.
#pragma once

#include <exception>
#include <string_view>
#include <type_traits>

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

}  // namespace foundation
