// The groups a local user belongs to by the group database (getgrouplist of its passwd entry), which
// decide whether a peer of the service's socket is an operator. The gids the kernel reports for a
// peer are no evidence of a group: a user maps any gid of its subordinate range ("/etc/subgid") into
// a user namespace of its own and connects with it, the operators' gid included when the range holds
// it.
// Errors: a uid without a passwd entry, or a failed lookup, has no groups.
// Thread safety: every operation may be called from any thread (one lock).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

namespace update {

class TLoginGroups {
 public:
  // The groups of the login user aUid, its passwd entry's primary group included. A lookup may ask
  // a directory server, so each uid's answer is kept for LookupInterval.
  std::vector<gid_t> GroupsOf(uid_t aUid);

  static constexpr std::chrono::seconds LookupInterval{10};
  static constexpr std::size_t MaxKept = 1024;  // uids whose answer is kept at once

 private:
  struct TEntry {
    std::vector<gid_t> FGroups;
    std::chrono::steady_clock::time_point FAt;
  };
  std::mutex FLock;
  std::map<uid_t, TEntry> FKept;
};

// The group database's groups of aUid's passwd entry, looked up now; empty when it has none.
std::vector<gid_t> LookUpLoginGroups(uid_t aUid);

}  // namespace update
