#include "update/subordinate_ids.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <string>
#include <string_view>

#include "update/json_support.h"

namespace update {

namespace {

// The file lists a few lines per user; a larger one is no file of the system's.
constexpr std::size_t MaxFileBytes = 1u << 20;

std::optional<std::uint64_t> Number(std::string_view aText) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (aText.empty() || error != std::errc() || end != aText.data() + aText.size()) return std::nullopt;
  return value;
}

std::optional<uid_t> UserNamed(const std::string& aName) {
  if (const auto uid = Number(aName)) return static_cast<uid_t>(*uid);
  passwd entry{};
  passwd* found = nullptr;
  std::string buffer(16384, '\0');
  if (::getpwnam_r(aName.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return std::nullopt;
  return found->pw_uid;
}

bool SameTime(const timespec& aLeft, const timespec& aRight) {
  return aLeft.tv_sec == aRight.tv_sec && aLeft.tv_nsec == aRight.tv_nsec;
}

}  // namespace

TSubordinateIds::TIdentity TSubordinateIds::IdentityOf(const struct stat& aInfo) {
  return TIdentity{aInfo.st_dev, aInfo.st_ino, aInfo.st_size, aInfo.st_mtim, aInfo.st_ctim};
}

bool TSubordinateIds::TIdentity::operator==(const TIdentity& aOther) const {
  return FDevice == aOther.FDevice && FInode == aOther.FInode && FSize == aOther.FSize &&
         SameTime(FModified, aOther.FModified) && SameTime(FChanged, aOther.FChanged);
}

TSubordinateIds::TSubordinateIds(std::filesystem::path aFile, TLogLine aLog)
    : FFile(std::move(aFile)), FLog(std::move(aLog)) {
  std::lock_guard lock(FLock);
  Refresh();
}

uid_t TSubordinateIds::UserOf(uid_t aUid) const {
  std::lock_guard lock(FLock);
  Refresh();
  for (const TRange& range : FRanges)
    if (aUid >= range.FFirst && aUid - range.FFirst < range.FCount) return range.FUser;
  return aUid;
}

void TSubordinateIds::Refresh() const {
  struct stat info {};
  std::optional<TIdentity> now;
  if (::lstat(FFile.c_str(), &info) == 0) now = IdentityOf(info);
  const bool retryNames = FUnresolvedNames && std::chrono::steady_clock::now() - FReadAt >= NameRetryInterval;
  if (FEverRead && now == FRead && !retryNames) return;
  Read();
}

void TSubordinateIds::Read() const {
  const bool wasReadable = !FEverRead || FRead.has_value();
  FEverRead = true;
  FReadAt = std::chrono::steady_clock::now();
  FRanges.clear();
  FUnresolvedNames = false;
  FRead.reset();
  // Read as every state file: no link followed, no FIFO waited on, a bounded size; the identity is
  // that of the file actually read.
  struct stat info {};
  const std::optional<std::string> text = json::ReadRegularFile(FFile, MaxFileBytes, &info);
  if (!text) {
    if (wasReadable && FLog)
      FLog("\tSubordinate id file missing or unreadable, no uid counts as another user's: " + FFile.string());
    return;
  }
  FRead = IdentityOf(info);
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos || line.starts_with('#')) continue;
    const auto user = UserNamed(std::string(line.substr(0, first)));
    const auto start = Number(line.substr(first + 1, second - first - 1));
    const auto count = Number(line.substr(second + 1));
    if (!user) FUnresolvedNames = true;
    if (user && start && count && *count > 0) FRanges.push_back({*user, *start, *count});
  }
}

}  // namespace update
