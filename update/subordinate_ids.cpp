#include "update/subordinate_ids.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "foundation/descriptor_io.h"
#include "foundation/file_descriptor.h"

namespace update {

namespace {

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

bool TSubordinateIds::TIdentity::operator==(const TIdentity& aOther) const {
  return FDevice == aOther.FDevice && FInode == aOther.FInode && FSize == aOther.FSize &&
         SameTime(FModified, aOther.FModified) && SameTime(FChanged, aOther.FChanged);
}

std::optional<TSubordinateIds::TIdentity> TSubordinateIds::IdentityNow(const std::filesystem::path& aFile) {
  struct stat info {};
  if (::lstat(aFile.c_str(), &info) != 0) return std::nullopt;
  return TIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

TSubordinateIds::TSubordinateIds(std::filesystem::path aFile, TLogLine aLog, TOptions aOptions)
    : FFile(std::move(aFile)), FLog(std::move(aLog)), FOptions(std::move(aOptions)) {
  if (!FOptions.FResolveName) FOptions.FResolveName = UserNamed;
  FSeen = IdentityNow(FFile);
  FThread = std::thread([this] { Run(); });
}

TSubordinateIds::~TSubordinateIds() {
  {
    std::lock_guard lock(FLock);
    FStop = true;
  }
  FWake.notify_all();
  FThread.join();
}

uid_t TSubordinateIds::UserOf(uid_t aUid) const {
  std::lock_guard lock(FLock);
  NoteFile();
  for (const TRange& range : FRanges)
    if (aUid >= range.FFirst && aUid - range.FFirst < range.FCount) return range.FUser;
  for (const auto& [name, ranges] : FUnresolved)
    for (const TRange& range : ranges)
      if (aUid >= range.FFirst && aUid - range.FFirst < range.FCount) return UnownedSubordinateUser;
  // A uid of the window without a range and without an account is a removed account's former one.
  if (aUid >= SubordinateWindowFirst && aUid <= SubordinateWindowLast && !HasAccount(aUid))
    return UnownedSubordinateUser;
  return aUid;
}

bool TSubordinateIds::WaitUntilCurrent(std::chrono::milliseconds aLimit) const {
  std::unique_lock lock(FLock);
  NoteFile();
  return FReadDone.wait_for(lock, aLimit, [this] { return FEverRead && !FWanted && FReadIdentity == FSeen; });
}

void TSubordinateIds::NoteFile() const {
  const std::optional<TIdentity> now = IdentityNow(FFile);
  if (now == FSeen) return;
  FSeen = now;
  FWanted = true;
  FWake.notify_all();
}

bool TSubordinateIds::Stopping() const {
  std::lock_guard lock(FLock);
  return FStop;
}

void TSubordinateIds::Run() {
  auto retryAt = std::chrono::steady_clock::now() + FOptions.FNameRetryInterval;
  std::unique_lock lock(FLock);
  for (;;) {
    FWake.wait_until(lock, retryAt, [&] {
      return FStop || FWanted || (!FUnresolved.empty() && std::chrono::steady_clock::now() >= retryAt);
    });
    if (FStop) return;
    if (FWanted) {
      FWanted = false;
      const std::optional<TIdentity> seen = FSeen;
      const bool wasReadable = !FEverRead || !FMissing;
      lock.unlock();
      TReading reading = Read(seen);
      if (Stopping()) return;
      Publish(std::move(reading), wasReadable);
      lock.lock();
      retryAt = std::chrono::steady_clock::now() + FOptions.FNameRetryInterval;
    } else if (!FUnresolved.empty() && std::chrono::steady_clock::now() >= retryAt) {
      lock.unlock();
      RetryNames();
      lock.lock();
      retryAt = std::chrono::steady_clock::now() + FOptions.FNameRetryInterval;
    } else if (std::chrono::steady_clock::now() >= retryAt) {
      retryAt = std::chrono::steady_clock::now() + FOptions.FNameRetryInterval;
    }
  }
}

void TSubordinateIds::Publish(TReading aReading, bool aWasReadable) {
  const bool missing = aReading.FMissing;
  std::string said;
  if (!aReading.FComplete)
    said = "\tSubordinate id file unreadable, its last reading stays: " + FFile.string();
  else if (missing && aWasReadable)
    said = "\tSubordinate id file missing or unreadable, no uid counts as another user's: " + FFile.string();
  {
    std::lock_guard lock(FLock);
    // A reading cut short keeps the last good one; a missing file delegates nothing.
    if (aReading.FComplete) {
      FRanges = std::move(aReading.FRanges);
      FUnresolved = std::move(aReading.FUnresolved);
    }
    FReadIdentity = aReading.FIdentity;
    FMissing = missing;
    FEverRead = true;
    FAccounts.clear();
    // Said before a waiter learns of the reading.
    if (FLog && !said.empty()) FLog(said);
  }
  FReadDone.notify_all();
}

void TSubordinateIds::RetryNames() {
  std::vector<std::string> names;
  {
    std::lock_guard lock(FLock);
    for (const auto& [name, ranges] : FUnresolved) names.push_back(name);
  }
  std::map<std::string, uid_t> resolved;
  for (const std::string& name : names) {
    if (Stopping()) return;
    if (const auto uid = FOptions.FResolveName(name); uid && *uid != 0) resolved[name] = *uid;
  }
  if (resolved.empty()) return;
  std::lock_guard lock(FLock);
  for (const auto& [name, uid] : resolved) {
    const auto found = FUnresolved.find(name);
    if (found == FUnresolved.end()) continue;
    for (TRange range : found->second) {
      range.FUser = uid;
      FRanges.push_back(range);
    }
    FUnresolved.erase(found);
  }
  FAccounts.clear();
}

bool TSubordinateIds::HasAccount(uid_t aUid) const {
  const auto now = std::chrono::steady_clock::now();
  const auto kept = FAccounts.find(aUid);
  if (kept != FAccounts.end() && now - kept->second.FAt < AccountKeepInterval) return kept->second.FKnown;
  passwd entry{};
  passwd* found = nullptr;
  std::string buffer(16384, '\0');
  const bool known =
      ::getpwuid_r(aUid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr;
  constexpr std::size_t maxKept = 4096;
  if (FAccounts.size() >= maxKept)
    std::erase_if(FAccounts,
                  [&](const auto& aEntry) { return now - aEntry.second.FAt >= AccountKeepInterval; });
  if (FAccounts.size() >= maxKept) FAccounts.clear();
  FAccounts[aUid] = {known, now};
  return known;
}

TSubordinateIds::TReading TSubordinateIds::Read(const std::optional<TIdentity>& aIdentity) {
  TReading reading;
  // Read as every state file (no link followed, no FIFO waited on) but whatever its size, a piece at
  // a time: a machine with many accounts has a large file, and every range in it counts.
  const foundation::TFileDescriptor in(::open(FFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  // The version asked for (what UserOf saw); a newer one seen since is read next.
  reading.FIdentity = aIdentity;
  if (!in.Valid() || ::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    reading.FMissing = true;
    return reading;
  }
  std::map<std::string, std::optional<uid_t>> names;  // each name looked up once per reading
  std::string line;
  bool skipping = false;  // the rest of a line longer than MaxLineBytes
  char buffer[65536];
  for (;;) {
    if (Stopping()) return reading;
    const ssize_t got = foundation::RetryOnSignal([&] { return ::read(in.Get(), buffer, sizeof buffer); });
    if (got < 0) {
      reading.FComplete = false;
      return reading;
    }
    if (got == 0) break;
    std::string_view piece(buffer, static_cast<std::size_t>(got));
    while (!piece.empty()) {
      const std::size_t end = piece.find('\n');
      const std::string_view part = piece.substr(0, end);
      if (!skipping) line.append(part);
      if (line.size() > MaxLineBytes) {
        skipping = true;
        line.clear();
      }
      if (end == std::string_view::npos) break;
      if (!skipping) TakeLine(line, names, reading);
      line.clear();
      skipping = false;
      piece.remove_prefix(end + 1);
    }
  }
  if (!skipping && !line.empty()) TakeLine(line, names, reading);
  return reading;
}

void TSubordinateIds::TakeLine(std::string_view aLine, std::map<std::string, std::optional<uid_t>>& aNames,
                               TReading& aReading) {
  const std::size_t first = aLine.find(':');
  const std::size_t second = first == std::string_view::npos ? first : aLine.find(':', first + 1);
  if (second == std::string_view::npos || aLine.starts_with('#')) return;
  const std::string name(aLine.substr(0, first));
  const auto start = Number(aLine.substr(first + 1, second - first - 1));
  const auto count = Number(aLine.substr(second + 1));
  if (!start || !count || *count == 0) return;
  auto known = aNames.find(name);
  if (known == aNames.end()) known = aNames.emplace(name, FOptions.FResolveName(name)).first;
  // Root's own range belongs to no account, and a name that does not resolve (yet) to none for now:
  // their uids count together as one user, never as root and never each as a user of its own.
  if (!known->second) {
    aReading.FUnresolved[name].push_back({UnownedSubordinateUser, *start, *count});
    return;
  }
  const uid_t user = *known->second != 0 ? *known->second : UnownedSubordinateUser;
  aReading.FRanges.push_back({user, *start, *count});
}

}  // namespace update
