// The subordinate uid ranges of the machine ("/etc/subuid": "<user name or uid>:<first>:<count>" a
// line), which the newuidmap helper lets each user map into user namespaces of its own. A process
// in such a namespace reaches the service's socket under a uid of its user's range, so the service
// counts every uid of a range as the user it is delegated to: one local user is one user, however
// many uids it borrows.
// A subordinate uid always counts for the account whose range holds it, never for root: the uids of
// root's own range, of a range whose name no longer resolves (an account removed while its namespace
// still runs) and those of the range window that no range holds and no account has (the former range
// of a removed account) count together as one user of their own, UnownedSubordinateUser.
// The file is read on a thread of its own, never by the caller: a machine with tens of thousands of
// accounts needs one name lookup per line, which takes seconds. It is read once per change of the
// file (device, inode, size, modification and change time, looked at by each UserOf) and whatever
// its size, a piece at a time (a line longer than MaxLineBytes is skipped); meanwhile UserOf answers
// from the last good reading. Names that did not resolve (an account the directory did not know yet)
// are looked up again, alone, every FNameRetryInterval (10 s); the file is not read again for them.
// Errors: a missing or damaged file (or line) delegates nothing; a file that cannot be read to its end
// keeps the last good reading; a missing or unreadable file is logged once each time it goes missing.
// Thread safety: every operation may be called from any thread (one lock); the log function is called
// from the reading thread.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "update/update_file.h"

namespace update {

// The one user that the subordinate uids of no account (or of root) count as.
inline constexpr uid_t UnownedSubordinateUser = static_cast<uid_t>(-2);
// The window useradd gives subordinate ranges from (SUB_UID_MIN, SUB_UID_MAX of login.defs).
inline constexpr std::uint64_t SubordinateWindowFirst = 100000;
inline constexpr std::uint64_t SubordinateWindowLast = 600100000;

// The uid of a user name (the passwd database by default); nullopt when it does not resolve.
using TResolveUserName = std::function<std::optional<uid_t>(const std::string& aName)>;
struct TSubordinateIdsOptions {
  TResolveUserName FResolveName;  // empty: the passwd database
  // How long a name that did not resolve waits before it alone is looked up again.
  std::chrono::milliseconds FNameRetryInterval = std::chrono::seconds(10);
};

class TSubordinateIds {
 public:
  using TOptions = TSubordinateIdsOptions;

  // aLog: where a missing or unreadable file is said (nothing when empty). The first reading starts
  // at once.
  explicit TSubordinateIds(std::filesystem::path aFile, TLogLine aLog = {}, TOptions aOptions = {});
  ~TSubordinateIds();
  TSubordinateIds(const TSubordinateIds&) = delete;
  TSubordinateIds& operator=(const TSubordinateIds&) = delete;

  // The user aUid's range is delegated to; aUid itself when it lies in no range. Never reads the
  // file: a changed file is read on the reading thread, and this answers from the last reading.
  uid_t UserOf(uid_t aUid) const;
  // Whether aUid lies in a range delegated to another user (a namespace's uid, no login user).
  bool IsDelegated(uid_t aUid) const { return UserOf(aUid) != aUid; }
  // Waits until the reading of the file as it is now is in place, at most aLimit; true when it is.
  bool WaitUntilCurrent(std::chrono::milliseconds aLimit) const;

  // How long a uid of the window found without an account is taken as such.
  static constexpr std::chrono::seconds AccountKeepInterval{10};
  static constexpr std::size_t MaxLineBytes = 4096;

 private:
  struct TRange {
    uid_t FUser;
    std::uint64_t FFirst;
    std::uint64_t FCount;
  };
  // What tells one version of the file from another.
  struct TIdentity {
    dev_t FDevice = 0;
    ino_t FInode = 0;
    off_t FSize = 0;
    timespec FModified{};
    timespec FChanged{};
    bool operator==(const TIdentity& aOther) const;
  };
  // One reading of the file: its ranges, and those of names that did not resolve.
  struct TReading {
    std::vector<TRange> FRanges;
    std::map<std::string, std::vector<TRange>> FUnresolved;  // FUser unset yet
    std::optional<TIdentity> FIdentity;  // the version read (nullopt: no file at the name)
    bool FMissing = false;               // no regular file could be opened
    bool FComplete = true;               // false: the file could not be read to its end
  };
  static std::optional<TIdentity> IdentityNow(const std::filesystem::path& aFile);
  // Looks at the file and wakes the reading thread when it changed; under FLock.
  void NoteFile() const;
  void Run();
  TReading Read(const std::optional<TIdentity>& aIdentity);
  void TakeLine(std::string_view aLine, std::map<std::string, std::optional<uid_t>>& aNames,
                TReading& aReading);
  // Looks the unresolved names up again; those that resolve now get their ranges.
  void RetryNames();
  void Publish(TReading aReading, bool aWasReadable);
  // Whether the uid aUid has an account (a passwd entry); the answer is kept a while. Under FLock.
  bool HasAccount(uid_t aUid) const;
  bool Stopping() const;

  std::filesystem::path FFile;
  TLogLine FLog;
  TOptions FOptions;
  mutable std::mutex FLock;
  mutable std::condition_variable FWake;      // the reading thread: a change, a retry, the end
  mutable std::condition_variable FReadDone;  // WaitUntilCurrent
  std::vector<TRange> FRanges;                // the last good reading
  std::map<std::string, std::vector<TRange>> FUnresolved;
  std::optional<TIdentity> FReadIdentity;  // of the last reading
  bool FEverRead = false;
  bool FMissing = false;                   // the last reading found no file
  mutable std::optional<TIdentity> FSeen;  // the file as UserOf last found it
  mutable bool FWanted = true;             // a reading is due
  bool FStop = false;
  struct TAccount {
    bool FKnown = false;
    std::chrono::steady_clock::time_point FAt;
  };
  mutable std::map<uid_t, TAccount> FAccounts;
  std::thread FThread;  // last: it starts once the members it uses exist
};

}  // namespace update
