#include "update/release_manifest.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "foundation/ascii_text.h"
#include "foundation/atomic_save.h"
#include "update/json_support.h"
#include "update/setup_manager.h"

namespace update {

namespace {

constexpr std::string_view FormatLine = "DovettaReleaseManifest=1";
constexpr std::size_t MaxManifestSize = 4096;
constexpr std::size_t MaxReleasesFileSize = 1 << 16;

// A regular file of at most aLimit bytes, never through a link at its name nor a FIFO planted there.
std::optional<std::string> ReadLimited(const std::filesystem::path& aFile, std::size_t aLimit) {
  return json::ReadRegularFile(aFile, aLimit);
}

std::vector<std::string_view> Lines(std::string_view aText) {
  std::vector<std::string_view> lines;
  while (!aText.empty()) {
    const std::size_t end = aText.find('\n');
    lines.push_back(aText.substr(0, end));
    if (end == std::string_view::npos) break;
    aText.remove_prefix(end + 1);
  }
  return lines;
}

// The value of "aName=value", or nullopt when the line is another one.
std::optional<std::string_view> Value(std::string_view aLine, std::string_view aName) {
  if (aLine.size() <= aName.size() || !aLine.starts_with(aName) || aLine[aName.size()] != '=')
    return std::nullopt;
  return aLine.substr(aName.size() + 1);
}

template <typename T>
std::optional<T> Number(std::string_view aText) {
  T value{};
  if (aText.empty() || aText.front() == '+' || aText.front() == '-') return std::nullopt;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size()) return std::nullopt;
  return value;
}

std::mutex& ReleasesLock() {
  static std::mutex lock;
  return lock;
}

std::filesystem::path ReleasesFile(const TUpdateConfig& aConfig) {
  return aConfig.DataDir() / AcceptedReleasesFileName;
}

struct TAccepted {
  std::uint64_t Release = 0;
  std::string ScriptSha256;  // empty: written before the digest was kept
};

// Program keys are one key whatever their case: a floor written as "merovan" is Merovan's too.
struct TKeyLess {
  using is_transparent = void;
  bool operator()(std::string_view aLeft, std::string_view aRight) const {
    return std::lexicographical_compare(
        aLeft.begin(), aLeft.end(), aRight.begin(), aRight.end(),
        [](char aA, char aB) { return foundation::LowerAscii(aA) < foundation::LowerAscii(aB); });
  }
};
using TReleases = std::map<std::string, TAccepted, TKeyLess>;

// Program key -> release and script ("<key>=<release>" or "<key>=<release>:<sha256>" lines);
// nullopt when the file exists but is damaged. A key given twice (in any case) or one that is no
// program key (a byte-order mark before it) is damage too: which of two floors holds cannot be
// told, and the lower one must never win.
std::optional<TReleases> ReadReleases(const TUpdateConfig& aConfig) {
  TReleases releases;
  std::error_code error;
  if (!std::filesystem::exists(ReleasesFile(aConfig), error)) return releases;
  const auto text = ReadLimited(ReleasesFile(aConfig), MaxReleasesFileSize);
  if (!text) return std::nullopt;
  for (const std::string_view line : Lines(*text)) {
    const std::size_t equals = line.rfind('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    std::string_view value = line.substr(equals + 1);
    std::string_view script;
    if (const std::size_t colon = value.find(':'); colon != std::string_view::npos) {
      script = value.substr(colon + 1);
      value = value.substr(0, colon);
      if (script.size() != 64) return std::nullopt;
    }
    const auto release = Number<std::uint64_t>(value);
    const std::string_view key = line.substr(0, equals);
    if (!release || !IsValidProgramKey(key) ||
        !releases.emplace(std::string(key), TAccepted{*release, std::string(script)}).second)
      return std::nullopt;
  }
  return releases;
}

}  // namespace

std::string FormatUtcTime(std::int64_t aSeconds) {
  using namespace std::chrono;
  const sys_seconds time{seconds(aSeconds)};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::optional<std::int64_t> ParseUtcTime(std::string_view aText) {
  using namespace std::chrono;
  // YYYY-MM-DDTHH:MM:SSZ
  if (aText.size() != 20 || aText[4] != '-' || aText[7] != '-' || aText[10] != 'T' || aText[13] != ':' ||
      aText[16] != ':' || aText[19] != 'Z')
    return std::nullopt;
  const auto field = [&](std::size_t aAt, std::size_t aWidth) {
    return Number<int>(aText.substr(aAt, aWidth));
  };
  const auto y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2),
             s = field(17, 2);
  if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
  if (!date.ok()) return std::nullopt;
  const auto time = sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s);
  return time.time_since_epoch().count();
}

std::string FormatReleaseManifest(const TReleaseManifest& aManifest) {
  return std::string(FormatLine) + "\nProgram=" + aManifest.Program +
         "\nRelease=" + std::to_string(aManifest.Release) + "\nExpires=" + FormatUtcTime(aManifest.Expires) +
         "\nScript=" + aManifest.ScriptSha256 + "\n";
}

std::optional<TReleaseManifest> ParseReleaseManifest(std::string_view aText) {
  if (aText.find('\0') != std::string_view::npos || aText.find('\r') != std::string_view::npos)
    return std::nullopt;
  const auto lines = Lines(aText);
  if (lines.size() != 5 || lines[0] != FormatLine) return std::nullopt;
  const auto program = Value(lines[1], "Program");
  const auto release = Value(lines[2], "Release");
  const auto expires = Value(lines[3], "Expires");
  const auto script = Value(lines[4], "Script");
  if (!program || !release || !expires || !script) return std::nullopt;
  TReleaseManifest manifest;
  manifest.Program = *program;
  const auto number = Number<std::uint64_t>(*release);
  const auto time = ParseUtcTime(*expires);
  if (!number || *number == 0 || *number > static_cast<std::uint64_t>(INT64_MAX) || !time ||
      script->size() != 64 || !SameSha256(*script, *script))
    return std::nullopt;
  manifest.Release = *number;
  manifest.Expires = *time;
  manifest.ScriptSha256 = *script;
  return manifest;
}

std::string_view ManifestCheckText(TManifestCheck aResult) {
  switch (aResult) {
    case TManifestCheck::mcAccepted:
      return "accepted";
    case TManifestCheck::mcUnsigned:
      return "missing or not signed";
    case TManifestCheck::mcMalformed:
      return "malformed";
    case TManifestCheck::mcOtherProgram:
      return "made for another program";
    case TManifestCheck::mcScriptMismatch:
      return "names another script";
    case TManifestCheck::mcExpired:
      return "expired";
    case TManifestCheck::mcOlderRelease:
      return "older than the release accepted before";
    case TManifestCheck::mcOtherContent:
      return "the release accepted before, with another script";
  }
  return "unknown";
}

TManifestCheck CheckReleaseManifest(const TEd25519Key& aKey, const std::filesystem::path& aManifest,
                                    const std::filesystem::path& aScript, std::string_view aProgram,
                                    std::uint64_t aFloor, std::int64_t aNow, TReleaseManifest* aRead,
                                    std::string_view aFloorScript) {
  const auto text = ReadLimited(aManifest, MaxManifestSize);
  const auto signature = ReadLimited(ScriptSignaturePath(aManifest), Ed25519SignatureSize);
  if (!text || !signature || !Ed25519Verify(aKey, *text, *signature)) return TManifestCheck::mcUnsigned;
  const auto manifest = ParseReleaseManifest(*text);
  if (!manifest) return TManifestCheck::mcMalformed;
  if (aRead != nullptr) *aRead = *manifest;
  if (manifest->Program != aProgram) return TManifestCheck::mcOtherProgram;
  const auto digest = Sha256FileHex(aScript);
  if (!digest || !SameSha256(*digest, manifest->ScriptSha256)) return TManifestCheck::mcScriptMismatch;
  if (manifest->Expires <= aNow) return TManifestCheck::mcExpired;
  if (manifest->Release < aFloor) return TManifestCheck::mcOlderRelease;
  // A release number means one content: the accepted release again with another script is refused.
  if (manifest->Release == aFloor && !aFloorScript.empty() &&
      !SameSha256(aFloorScript, manifest->ScriptSha256))
    return TManifestCheck::mcOtherContent;
  return TManifestCheck::mcAccepted;
}

std::optional<std::uint64_t> ReadAcceptedRelease(const TUpdateConfig& aConfig, std::string_view aProgram) {
  std::lock_guard lock(ReleasesLock());
  const auto releases = ReadReleases(aConfig);
  if (!releases) return std::nullopt;
  const auto found = releases->find(aProgram);
  return found == releases->end() ? 0 : found->second.Release;
}

std::string ReadAcceptedScript(const TUpdateConfig& aConfig, std::string_view aProgram) {
  std::lock_guard lock(ReleasesLock());
  const auto releases = ReadReleases(aConfig);
  if (!releases) return {};
  const auto found = releases->find(aProgram);
  return found == releases->end() ? std::string() : found->second.ScriptSha256;
}

bool RaiseAcceptedRelease(const TUpdateConfig& aConfig, std::string_view aProgram, std::uint64_t aRelease,
                          std::string_view aScriptSha256) {
  std::lock_guard lock(ReleasesLock());
  auto releases = ReadReleases(aConfig);
  if (!releases) return false;
  auto& stored = (*releases)[std::string(aProgram)];
  const bool digestOnly =
      stored.Release == aRelease && stored.ScriptSha256.empty() && aScriptSha256.size() == 64;
  if (stored.Release >= aRelease && !digestOnly) return true;
  stored = {aRelease, aScriptSha256.size() == 64 ? std::string(aScriptSha256) : std::string()};
  std::string text;
  for (const auto& [program, accepted] : *releases)
    text += program + "=" + std::to_string(accepted.Release) +
            (accepted.ScriptSha256.empty() ? "" : ":" + accepted.ScriptSha256) + "\n";
  try {
    foundation::AtomicSaveFile(ReleasesFile(aConfig), text, {.FNewFileMode = 0600});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace update
