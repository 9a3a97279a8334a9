// The subordinate uid ranges of the machine ("/etc/subuid": "<user name or uid>:<first>:<count>" a
// line), which the newuidmap helper lets each user map into user namespaces of its own. A process
// in such a namespace reaches the service's socket under a uid of its user's range, so the service
// counts every uid of a range as the user it is delegated to: one local user is one user, however
// many uids it borrows. Errors: a missing, unreadable or damaged file (or line) delegates nothing.
// Thread safety: value type.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace update {

class TSubordinateIds {
 public:
  explicit TSubordinateIds(const std::filesystem::path& aFile);

  // The user aUid's range is delegated to; aUid itself when it lies in no range.
  uid_t UserOf(uid_t aUid) const;

 private:
  struct TRange {
    uid_t FUser;
    std::uint64_t FFirst;
    std::uint64_t FCount;
  };
  std::vector<TRange> FRanges;
};

}  // namespace update
