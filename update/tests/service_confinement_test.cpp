// The update service's confinement of itself, as it holds where no systemd unit confines it: tried in
// a child process (a confinement cannot be undone), which reports what the kernel let it do.
#include "update/service_confinement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "platform/service_control.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int LandlockVersion() {
  const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return abi < 0 ? 0 : static_cast<int>(abi);
}

// "Key:\tvalue" lines of /proc/<aPid>/status.
std::map<std::string, std::string> ProcessStatus(const std::string& aText) {
  std::map<std::string, std::string> values;
  std::istringstream lines(aText);
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto value = line.find_first_not_of(" \t", colon + 1);
    values[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
  }
  return values;
}

class TServiceConfinementTest : public ::testing::Test {
 protected:
  TServiceConfinementTest() {
    FConfig.FRoot = FDir.Path();
    // Only the install root and an unrelated folder exist beforehand; the service's own folders are
    // made by the confinement itself.
    fs::create_directories(FConfig.InstallDir() / "bin");
    fs::create_directories(Outside());
    std::ofstream(Outside() / "existing") << "kept";
    ::unsetenv(platform::kServiceControlFolderVariable);
  }

  fs::path Outside() const { return FDir.Path() / "etc" / "elsewhere"; }

  // Confines a child as the service confines itself, runs aBody there and answers what it printed;
  // the child's first line says whether the confinement held.
  // aBefore runs in the child first (a filter a service manager would install, say).
  std::string InConfinedChild(const std::function<std::string()>& aBody,
                              const std::function<void()>& aBefore = {}) const {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      if (aBefore) aBefore();
      const update::TServiceConfinement privileges = update::DropServicePrivileges();
      const update::TServiceConfinement writes = update::ConfineServiceWrites(FConfig);
      std::string out =
          privileges.Ok && writes.Ok ? "confined\n" : privileges.Text + " / " + writes.Text + "\n";
      if (privileges.Ok && writes.Ok) out += aBody();
      for (std::size_t done = 0; done < out.size();) {
        const ssize_t put = ::write(fds[1], out.data() + done, out.size() - done);
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) out += "killed by signal " + std::to_string(WTERMSIG(status)) + "\n";
    return out;
  }

  test_support::TempDir FDir;
  update::TUpdateConfig FConfig;
};

std::string ReadAll(const char* aPath) {
  std::ifstream in(aPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process holds no capability in any set, may gain none (no new privileges), and neither does
// a program it starts: a root uid's program would otherwise start with the whole bounding set.
TEST_F(TServiceConfinementTest, LeavesNoCapabilityToTheServiceNorToAnyProgramItStarts) {
  const std::string out = InConfinedChild([] {
    std::string text = ReadAll("/proc/self/status") + "--- program\n";
    if (FILE* program = ::popen("cat /proc/self/status", "r")) {
      char buffer[4096];
      while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, program)) text.append(buffer, got);
      ::pclose(program);
    }
    return text;
  });
  ASSERT_EQ(out.substr(0, out.find('\n')), "confined") << out;
  const auto split = out.find("--- program\n");
  ASSERT_NE(split, std::string::npos) << out;
  for (const std::string& part : {out.substr(0, split), out.substr(split)}) {
    const auto status = ProcessStatus(part);
    SCOPED_TRACE(part.substr(0, 40));
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
      EXPECT_EQ(status.at(set), "0000000000000000") << set;
    EXPECT_EQ(status.at("NoNewPrivs"), "1");
    // Without root's uid and CAP_SETPCAP the bounding set cannot be emptied, and grants nothing.
    if (::getuid() == 0) {
      EXPECT_EQ(status.at("CapBnd"), "0000000000000000");
    }
  }
}

// Writes reach the service's own folders, the install root and /dev/null, nothing else; what lies
// outside is neither made, written, truncated, removed, linked nor renamed into. Reading stays.
TEST_F(TServiceConfinementTest, LetsTheServiceWriteOnlyItsOwnFoldersAndTheInstallRoot) {
  const int abi = LandlockVersion();
  if (abi == 0) GTEST_SKIP() << "this kernel has no Landlock: writes are bounded by owners and modes alone";
  const fs::path outside = Outside();
  const std::vector<fs::path> ownFolders{
      FConfig.InstallDir() / "bin", FConfig.DataDir(),    FConfig.LogDir(),      FConfig.DownloadDir(),
      FConfig.RuntimeDir(),         FConfig.MachineDir(), FConfig.AutostartDir()};
  const std::string out = InConfinedChild([&] {
    std::string text;
    auto report = [&](const std::string& aWhat, int aResult) {
      text += aWhat + (aResult == 0 ? " allowed\n" : std::string(" refused ") + std::strerror(errno) + "\n");
    };
    auto make = [](const fs::path& aFile) {
      const int fd = ::open(aFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
      return fd >= 0 ? 0 : -1;
    };
    for (const auto& folder : ownFolders) report("make " + folder.string(), make(folder / "made"));
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    report("write /dev/null", null >= 0 ? ::close(null) : -1);
    report("make outside", make(outside / "planted"));
    const int existing = ::open((outside / "existing").c_str(), O_WRONLY | O_CLOEXEC);
    report("write outside", existing >= 0 ? ::close(existing) : -1);
    if (abi >= 3) report("truncate outside", ::truncate((outside / "existing").c_str(), 0));
    report("folder outside", ::mkdir((outside / "folder").c_str(), 0755));
    report("remove outside", ::unlink((outside / "existing").c_str()));
    report("link outside", ::symlink("/bin/sh", (outside / "link").c_str()));
    report("rename outside", ::rename((FConfig.DataDir() / "made").c_str(), (outside / "moved").c_str()));
    report("read outside", ReadAll((outside / "existing").c_str()) == "kept" ? 0 : -1);
    return text;
  });
  ASSERT_EQ(out.substr(0, out.find('\n')), "confined") << out;
  for (const auto& folder : ownFolders) {
    EXPECT_NE(out.find("make " + folder.string() + " allowed\n"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(folder / "made")) << folder;
  }
  EXPECT_NE(out.find("write /dev/null allowed\n"), std::string::npos) << out;
  EXPECT_NE(out.find("read outside allowed\n"), std::string::npos) << out;
  for (const char* refused : {"make outside", "write outside", "truncate outside", "folder outside",
                              "remove outside", "link outside", "rename outside"}) {
    if (std::string(refused) == "truncate outside" && abi < 3) continue;
    EXPECT_NE(out.find(std::string(refused) + " refused "), std::string::npos) << refused << "\n" << out;
  }
  EXPECT_EQ(test_support::ReadFile(outside / "existing"), "kept");
  for (const char* name : {"planted", "folder", "link", "moved"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside / name))) << name;
  EXPECT_TRUE(fs::exists(FConfig.DataDir() / "made"));
}

// Where the kernel scopes signals (Landlock 6 and later), the service cannot signal a process outside
// its confinement (PID 1 among them, whose signals reboot or halt the machine), while its own
// children, inside, still can be.
TEST_F(TServiceConfinementTest, SignalsNoProcessOutsideWhereTheKernelScopesThem) {
  if (LandlockVersion() < 6) GTEST_SKIP() << "this kernel's Landlock does not scope signals";
  const std::string out = InConfinedChild([] {
    std::string text;
    errno = 0;
    text += ::kill(::getppid(), 0) == 0 ? "parent allowed\n"
                                        : std::string("parent refused ") + std::strerror(errno) + "\n";
    const pid_t child = ::fork();
    if (child == 0) {
      ::pause();
      ::_exit(0);
    }
    text += ::kill(child, SIGTERM) == 0 ? "child allowed\n" : "child refused\n";
    ::waitpid(child, nullptr, 0);
    return text;
  });
  ASSERT_EQ(out.substr(0, out.find('\n')), "confined") << out;
  EXPECT_NE(out.find("parent refused " + std::string(std::strerror(EPERM))), std::string::npos) << out;
  EXPECT_NE(out.find("child allowed"), std::string::npos) << out;
}

// A service manager's system-call filter may kill a process for a call it does not list (systemd's
// SystemCallFilter= without Landlock, an older unit of the service) or refuse it (a container
// manager's): the service neither dies for asking nor claims a confinement it did not get, and
// refuses to run with capabilities it cannot give up.
TEST_F(TServiceConfinementTest, SurvivesAFilterThatForbidsLandlockAndCapsetAndSaysWhatDidNotHold) {
  const std::pair<std::uint32_t, const char*> filters[] = {
      {SECCOMP_RET_KILL_PROCESS, "a system-call filter forbids Landlock"},
      {SECCOMP_RET_ERRNO | EPERM, "a system-call filter refuses Landlock"},
  };
  for (const auto& [action, said] : filters) {
    SCOPED_TRACE(said);
    const std::uint32_t forbidden = action;
    const std::string out =
        InConfinedChild([] { return std::string(); },
                        [forbidden] {
                          sock_filter filter[] = {
                              BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                              BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_landlock_create_ruleset, 2, 0),
                              BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_capset, 1, 0),
                              BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                              BPF_STMT(BPF_RET | BPF_K, forbidden),
                          };
                          sock_fprog program{sizeof filter / sizeof filter[0], filter};
                          ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
                          ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
                        });
    EXPECT_EQ(out.find("killed by signal"), std::string::npos) << out;
    // Root holds capabilities it now cannot give up; a process without any has nothing to give up.
    if (::getuid() == 0 && action == SECCOMP_RET_KILL_PROCESS) {
      EXPECT_NE(out.find("a system-call filter forbids giving the capabilities up"), std::string::npos)
          << out;
    }
    EXPECT_NE(out.find(said), std::string::npos) << out;
  }
}

}  // namespace
