#include "platform/process_confinement.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/landlock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>

#include "foundation/file_descriptor.h"

// The system's kernel headers may be older than the running kernel: the rights and scopes of later
// Landlock versions are spelled here with the kernel's own values, and used only where the running
// kernel reports the version that brought them.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET
#define LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET (1ULL << 0)
#endif
#ifndef LANDLOCK_SCOPE_SIGNAL
#define LANDLOCK_SCOPE_SIGNAL (1ULL << 1)
#endif

namespace platform {

namespace {

std::string Failed(const char* aWhat) {
  return std::string(aWhat) + ": " + std::strerror(errno);
}

bool AnyCapability(const __user_cap_data_struct (&aData)[2]) {
  for (const auto& half : aData)
    if (half.effective != 0 || half.permitted != 0 || half.inheritable != 0) return true;
  return false;
}

// The ruleset attribute as the kernel reads it since version 6; earlier kernels read its first
// member (version 1 to 3) or its first two (4 and 5), so only that much is passed to them.
struct TRulesetAttr {
  std::uint64_t HandledAccessFs = 0;
  std::uint64_t HandledAccessNet = 0;
  std::uint64_t Scoped = 0;
};

// Whether a system-call filter is in force (a service manager's): one may kill the process for a
// call it does not list (systemd's SystemCallFilter= does).
bool Filtered() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Seccomp:")) return line.find('2') != std::string::npos;
  return false;
}

// Whether aCall survives the process's system-call filter: tried in a child, which the filter kills
// (SIGSYS) if it forbids the call, so the process itself never is.
template <typename TCall>
bool SurvivesFilter(TCall aCall) {
  if (!Filtered()) return true;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    aCall();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return !(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS);
}

}  // namespace

TPrivilegeDrop DropAllPrivileges() {
  TPrivilegeDrop result;
  // The bounding set bounds what any later program may gain (a root uid's programs start with all
  // of it): emptied first, while CAP_SETPCAP, which it takes, is still held. A capability that is no
  // longer in it is not dropped again (that too would need CAP_SETPCAP).
  for (int capability = 0; capability < 64; ++capability) {
    const int held = ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0);
    if (held < 0) break;  // past the kernel's last capability
    if (held == 1 && ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && result.Problem.empty())
      result.Problem = Failed("the bounding set cannot be emptied");
  }
  if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL)
    return {false, Failed("the ambient set cannot be cleared")};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
    return {false, Failed("no-new-privileges cannot be set")};
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  // A unit that leaves the service no capability may also forbid capset: then there is nothing to do.
  if (::syscall(SYS_capget, &header, data) != 0) return {false, Failed("the capabilities cannot be read")};
  if (AnyCapability(data)) {
    if (!SurvivesFilter([&] { ::syscall(SYS_capset, &header, data); }))
      return {false, "a system-call filter forbids giving the capabilities up"};
    const __user_cap_data_struct none[2]{};
    if (::syscall(SYS_capset, &header, none) != 0)
      return {false, Failed("the capabilities cannot be given up")};
  }
  // What holds now, read back from the kernel.
  if (::syscall(SYS_capget, &header, data) != 0 || AnyCapability(data))
    return {false, "a capability is still held"};
  if (::prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) != 1) return {false, "no-new-privileges is not set"};
  bool bounded = false;
  for (int capability = 0; capability < 64; ++capability) {
    const int held = ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0);
    if (held < 0) break;
    bounded = bounded || held == 1;
  }
  // Without root's uid a full bounding set grants nothing: no-new-privileges ignores set-user-id bits
  // and file capabilities, the only other ways to gain one. With root's uid it is what every program
  // it starts would hold.
  uid_t real = 0;
  uid_t effective = 0;
  uid_t saved = 0;
  ::getresuid(&real, &effective, &saved);
  if (bounded && (real == 0 || effective == 0 || saved == 0))
    return {false, result.Problem.empty() ? "the bounding set is not empty" : result.Problem};
  return {true, {}};
}

TWriteConfinement RestrictWritesTo(const std::vector<std::filesystem::path>& aFolders,
                                   const std::vector<std::filesystem::path>& aWritableFiles) {
  TWriteConfinement result;
  // A service manager's filter that does not list Landlock would kill the process for asking.
  if (!SurvivesFilter([] {
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
        landlock_path_beneath_attr rule{};
        ::syscall(SYS_landlock_add_rule, -1, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
        ::syscall(SYS_landlock_restrict_self, -1, 0);
      })) {
    result.Ok = true;
    result.Problem = "a system-call filter forbids Landlock";
    return result;
  }
  const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 0) {
    // Asking for the version needs no right: a refusal is a filter's that answers instead of killing
    // (a container manager's, whose kernel may well have Landlock).
    if (errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM) {
      result.Ok = true;
      result.Problem = errno == ENOSYS       ? "the kernel has no Landlock"
                       : errno == EOPNOTSUPP ? "Landlock is turned off in this kernel"
                                             : "a system-call filter refuses Landlock";
      return result;
    }
    result.Problem = Failed("Landlock cannot be asked for its version");
    return result;
  }
  std::uint64_t fileRights = LANDLOCK_ACCESS_FS_WRITE_FILE;
  if (abi >= 3) fileRights |= LANDLOCK_ACCESS_FS_TRUNCATE;
  std::uint64_t folderRights = fileRights | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                               LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
                               LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
                               LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                               LANDLOCK_ACCESS_FS_MAKE_SYM;
  // Renaming or linking into another folder is refused by every ruleset of version 2 and later unless
  // a rule grants it; within and between the writable folders it stays possible.
  if (abi >= 2) folderRights |= LANDLOCK_ACCESS_FS_REFER;
  TRulesetAttr attr;
  attr.HandledAccessFs = folderRights;
  if (abi >= 6) attr.Scoped = LANDLOCK_SCOPE_SIGNAL | LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET;
  const std::size_t attrSize = abi >= 6 ? sizeof attr : sizeof attr.HandledAccessFs;
  const foundation::TFileDescriptor ruleset(
      static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, attrSize, 0)));
  if (!ruleset.Valid()) {
    result.Problem = Failed("no Landlock ruleset can be made");
    return result;
  }
  auto allow = [&](const std::filesystem::path& aPath, int aFlags, std::uint64_t aRights) {
    const foundation::TFileDescriptor target(::open(aPath.c_str(), O_PATH | O_CLOEXEC | aFlags));
    if (!target.Valid()) {
      if (errno == ENOENT) return true;
      result.Problem = Failed(("\"" + aPath.string() + "\" cannot be opened").c_str());
      return false;
    }
    landlock_path_beneath_attr rule{};
    rule.allowed_access = aRights;
    rule.parent_fd = target.Get();
    if (::syscall(SYS_landlock_add_rule, ruleset.Get(), LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0) {
      result.Problem = Failed(("\"" + aPath.string() + "\" cannot be named writable").c_str());
      return false;
    }
    return true;
  };
  for (const auto& folder : aFolders)
    if (!allow(folder, O_DIRECTORY, folderRights)) return result;
  for (const auto& file : aWritableFiles)
    if (!allow(file, 0, fileRights)) return result;
  if (::syscall(SYS_landlock_restrict_self, ruleset.Get(), 0) != 0) {
    result.Problem = Failed("the Landlock ruleset cannot be put in force");
    return result;
  }
  result.LandlockAbi = static_cast<int>(abi);
  result.SignalsScoped = abi >= 6;
  result.Ok = true;
  return result;
}

}  // namespace platform
