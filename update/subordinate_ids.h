// The subordinate uid ranges of the machine ("/etc/subuid": "<user name or uid>:<first>:<count>" a
// line), which the newuidmap helper lets each user map into user namespaces of its own. A process
// in such a namespace reaches the service's socket under a uid of its user's range, so the service
// counts every uid of a range as the user it is delegated to: one local user is one user, however
// many uids it borrows. The file is read again whenever it changed (an account made later gets its
// range there), and names that did not resolve are looked up again after a while (an account the
// directory did not know yet).
// Errors: a missing, unreadable or damaged file (or line) delegates nothing; a missing or unreadable
// file is logged once each time it goes missing.
// Thread safety: every operation may be called from any thread (one lock).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "update/update_file.h"

namespace update {

class TSubordinateIds {
 public:
  // aLog: where a missing or unreadable file is said (nothing when empty).
  explicit TSubordinateIds(std::filesystem::path aFile, TLogLine aLog = {});

  // The user aUid's range is delegated to; aUid itself when it lies in no range.
  uid_t UserOf(uid_t aUid) const;
  // Whether aUid lies in a range delegated to another user (a namespace's uid, no login user).
  bool IsDelegated(uid_t aUid) const { return UserOf(aUid) != aUid; }

  // How long a name that did not resolve waits before it is looked up again.
  static constexpr std::chrono::seconds NameRetryInterval{10};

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
  static TIdentity IdentityOf(const struct stat& aInfo);
  // Reads the file again when it changed, or when names waited long enough; under FLock.
  void Refresh() const;
  void Read() const;

  std::filesystem::path FFile;
  TLogLine FLog;
  mutable std::mutex FLock;
  mutable std::vector<TRange> FRanges;
  mutable std::optional<TIdentity> FRead;  // the file as last read; nullopt: missing or unreadable
  mutable bool FEverRead = false;
  mutable bool FUnresolvedNames = false;
  mutable std::chrono::steady_clock::time_point FReadAt{};
};

}  // namespace update
