/*
 * Finds a user's groups in the system's databases and keeps some answers for a while.
 * LookUpLoginGroups does the asking; the two classes differ in what they keep: TLoginGroups keeps
 * each answer, TOperatorGroupsLookup only those without an operators' group. Both bound their maps
 * by dropping stale entries first.
 */
#include "update/login_groups.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <string>

namespace update {

std::vector<gid_t> LookUpLoginGroups(uid_t aUid) {
  passwd entry{};
  passwd* found = nullptr;
  // The strings of entry point into this buffer, so it must outlive the use of pw_name below.
  std::string buffer(16384, '\0');
  if (::getpwuid_r(aUid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  std::vector<gid_t> groups(64);
  // getgrouplist says how many there are when the room was too small; a user in thousands of groups
  // is asked at most a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    int count = static_cast<int>(groups.size());
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) >= 0) {
      groups.resize(static_cast<std::size_t>(count));
      return groups;
    }
    // For a user in 100 groups the first call fails with room for 64 and sets count to 100, and
    // the second fits. If count did not grow, the room is doubled.
    groups.resize(static_cast<std::size_t>(count > static_cast<int>(groups.size()) ? count : 2 * count));
  }
  return {found->pw_gid};
}

std::vector<gid_t> TLoginGroups::GroupsOf(uid_t aUid) {
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(FLock);
    const auto kept = FKept.find(aUid);
    if (kept != FKept.end() && now - kept->second.FAt < LookupInterval) return kept->second.FGroups;
  }
  // Looked up outside the lock: a slow directory server holds up no other caller.
  std::vector<gid_t> groups = LookUpLoginGroups(aUid);
  std::lock_guard lock(FLock);
  if (FKept.size() >= MaxKept)
    std::erase_if(FKept, [&](const auto& aEntry) { return now - aEntry.second.FAt >= LookupInterval; });
  if (FKept.size() >= MaxKept) FKept.clear();
  // Two callers may have looked up the same uid at once; the later one to get here replaces the
  // entry. Its age counts from before the lookup.
  FKept[aUid] = {groups, now};
  return groups;
}

std::vector<gid_t> TOperatorGroupsLookup::GroupsOf(uid_t aUid, const std::vector<gid_t>& aOperators) {
  const auto now = std::chrono::steady_clock::now();
  const auto kept = FRefused.find(aUid);
  // The lists are compared in order, so the same operators' groups in another order also cause a
  // new lookup.
  if (kept != FRefused.end() && kept->second.FOperators == aOperators &&
      now - kept->second.FAt < FRefusalInterval)
    return kept->second.FGroups;
  std::vector<gid_t> groups = FLookUp(aUid);
  const bool member = std::any_of(groups.begin(), groups.end(), [&](gid_t aGroup) {
    return std::find(aOperators.begin(), aOperators.end(), aGroup) != aOperators.end();
  });
  if (member) {
    FRefused.erase(aUid);
    return groups;
  }
  if (FRefused.size() >= MaxKept)
    std::erase_if(FRefused, [&](const auto& aEntry) { return now - aEntry.second.FAt >= FRefusalInterval; });
  // When all entries are still fresh, everything is dropped: this costs repeated lookups, never a
  // wrong answer.
  if (FRefused.size() >= MaxKept) FRefused.clear();
  FRefused[aUid] = {groups, aOperators, now};
  return groups;
}

}  // namespace update
