// The signed release manifest published beside every setup script: "<key>.manifest" with its
// Ed25519 signature "<key>.manifest.sig" (signature.h). The script's own signature says only that
// the publisher once made these bytes; the manifest binds them (their SHA-256) to the program key,
// a release number that only ever rises, and an expiry, so neither an older signed release nor
// another program's script nor a release held back past its expiry is taken.
// Text format, one "Name=Value" line each, in this order, nothing else:
//   DovettaReleaseManifest=1
//   Program=<program key>
//   Release=<decimal, 1 … 2^63-1>
//   Expires=<YYYY-MM-DDTHH:MM:SSZ, UTC>
//   Script=<SHA-256 of the packed script "<key>.zml", 64 hex digits>
// The highest release accepted per program key is kept in the data folder's file
// "accepted-releases" ("<key>=<release>:<script SHA-256>" lines; older files lack the digest),
// which only the service's user can write; a manifest below it is refused, and one of the same
// release that names another script too.
// Errors: nothing throws; readers answer nullopt or a refusal reason.
// Thread safety: free functions; the accepted-release file is written by the service's loop only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "update/signature.h"
#include "update/update_config.h"

namespace update {

inline constexpr std::string_view ReleaseManifestSuffix = ".manifest";
inline constexpr std::string_view AcceptedReleasesFileName = "accepted-releases";
// The most a download of a manifest may have: five short lines and a program key.
inline constexpr std::int64_t MaxReleaseManifestSize = 4096;

struct TReleaseManifest {
  std::string Program;
  std::uint64_t Release = 0;
  std::int64_t Expires = 0;  // seconds since 1970-01-01 UTC
  std::string ScriptSha256;
  friend bool operator==(const TReleaseManifest&, const TReleaseManifest&) = default;
};

std::string FormatReleaseManifest(const TReleaseManifest& aManifest);
std::optional<TReleaseManifest> ParseReleaseManifest(std::string_view aText);
// "YYYY-MM-DDTHH:MM:SSZ" and back; the reader takes exactly that form of a real date.
std::string FormatUtcTime(std::int64_t aSeconds);
std::optional<std::int64_t> ParseUtcTime(std::string_view aText);

enum class TManifestCheck : std::uint8_t {
  mcAccepted,
  mcUnsigned,        // missing, unreadable or not signed by the key
  mcMalformed,       // signed but not a manifest of this format
  mcOtherProgram,    // made for another program key
  mcScriptMismatch,  // the script is not the one the manifest names
  mcExpired,         // the expiry lies in the past
  mcOlderRelease,    // below the highest release accepted before
  mcOtherContent     // the release accepted before, but naming another script
};
// The log's words for a result.
std::string_view ManifestCheckText(TManifestCheck aResult);

// Verifies aManifest (with "<aManifest>.sig") against the script aScript for aProgram: signature,
// format, program key, the script's digest, expiry against aNow (seconds since 1970 UTC) and a
// release not below aFloor, and of aFloor only with the script aFloorScript (its SHA-256, when
// known). The manifest read lands in aRead when given and readable.
TManifestCheck CheckReleaseManifest(const TEd25519Key& aKey, const std::filesystem::path& aManifest,
                                    const std::filesystem::path& aScript, std::string_view aProgram,
                                    std::uint64_t aFloor, std::int64_t aNow,
                                    TReleaseManifest* aRead = nullptr, std::string_view aFloorScript = {});

// The highest release accepted for aProgram, 0 when none; nullopt when the file exists but cannot
// be read or is damaged (the check then refuses every release rather than forget the floor).
std::optional<std::uint64_t> ReadAcceptedRelease(const TUpdateConfig& aConfig, std::string_view aProgram);
// The script SHA-256 of the accepted release of aProgram; empty when none is known.
std::string ReadAcceptedScript(const TUpdateConfig& aConfig, std::string_view aProgram);
// Raises the accepted release of aProgram to aRelease with its script aScriptSha256 (never lowers
// it; the same release only gains a digest it lacked); false when the file cannot be read or written.
bool RaiseAcceptedRelease(const TUpdateConfig& aConfig, std::string_view aProgram, std::uint64_t aRelease,
                          std::string_view aScriptSha256 = {});

}  // namespace update
