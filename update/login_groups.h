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
#include <functional>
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

// The login groups of a peer that asks for operator rights. They are looked up anew for each request
// (the rights follow the group database as it is now, so a member taken out loses them at once), but
// for a uid whose last lookup found none of the operators' groups: that answer is kept for
// RefusalInterval, so a flood of refused requests costs one lookup (perhaps of a directory server)
// an interval, not one each. A member added to the group is an operator at the latest then.
class TOperatorGroupsLookup {
 public:
  using TLookUp = std::function<std::vector<gid_t>(uid_t aUid)>;
  explicit TOperatorGroupsLookup(TLookUp aLookUp = LookUpLoginGroups,
                                 std::chrono::milliseconds aRefusalInterval = std::chrono::seconds(10))
      : FLookUp(std::move(aLookUp)), FRefusalInterval(aRefusalInterval) {}
  // aUid's login groups; aOperators: the operators' group ids now (a refusal kept for other ones is
  // looked up again).
  std::vector<gid_t> GroupsOf(uid_t aUid, const std::vector<gid_t>& aOperators);

  static constexpr std::size_t MaxKept = 1024;  // uids whose refusal is kept at once

 private:
  struct TRefusal {
    std::vector<gid_t> FGroups;     // the groups found then, none of them an operators' one
    std::vector<gid_t> FOperators;  // as they were then
    std::chrono::steady_clock::time_point FAt;
  };
  TLookUp FLookUp;
  std::chrono::milliseconds FRefusalInterval;
  std::map<uid_t, TRefusal> FRefused;
};

}  // namespace update
