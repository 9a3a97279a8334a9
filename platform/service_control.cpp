#include "platform/service_control.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "foundation/atomic_save.h"
#include "foundation/descriptor_io.h"
#include "foundation/file_descriptor.h"

extern char** environ;

namespace platform {

using foundation::TFileDescriptor;

namespace {

using std::chrono::milliseconds;
using TClock = std::chrono::steady_clock;

constexpr milliseconds kPollStep{10};

// posix_spawn's attribute and file-action objects, destroyed with their owner.
class TSpawnSetup {
 public:
  TSpawnSetup() {
    ::posix_spawnattr_init(&FAttributes);
    ::posix_spawn_file_actions_init(&FActions);
  }
  ~TSpawnSetup() {
    ::posix_spawn_file_actions_destroy(&FActions);
    ::posix_spawnattr_destroy(&FAttributes);
  }
  TSpawnSetup(const TSpawnSetup&) = delete;
  TSpawnSetup& operator=(const TSpawnSetup&) = delete;

  // The child starts with an empty signal mask and the default action for the signals a caller may
  // have ignored (an ignored SIGTERM would survive the exec and make the service unstoppable).
  void CleanSignals(short aMoreFlags) {
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD, SIGQUIT}) sigaddset(&defaults, signal);
    ::posix_spawnattr_setsigmask(&FAttributes, &none);
    ::posix_spawnattr_setsigdefault(&FAttributes, &defaults);
    ::posix_spawnattr_setflags(&FAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | aMoreFlags);
  }
  posix_spawnattr_t* Attributes() { return &FAttributes; }
  posix_spawn_file_actions_t* Actions() { return &FActions; }

 private:
  posix_spawnattr_t FAttributes;
  posix_spawn_file_actions_t FActions;
};

std::vector<char*> Argv(std::vector<std::string>& aArgs) {
  std::vector<char*> argv;
  for (std::string& arg : aArgs) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

// Starts aArgs[0] with aArgs; 0 when it could not be started.
pid_t Spawn(std::vector<std::string> aArgs, TSpawnSetup& aSetup) {
  std::vector<char*> argv = Argv(aArgs);
  pid_t child = 0;
  if (::posix_spawn(&child, argv[0], aSetup.Actions(), aSetup.Attributes(), argv.data(), environ) != 0)
    return 0;
  return child;
}

// What /proc says of a process: its state letter and its start time (clock ticks after boot).
struct TProcStat {
  std::string Name;  // the command name: the executable's file name, cut to 15 bytes
  char State = '?';
  unsigned long long StartTime = 0;
};

std::optional<TProcStat> ReadProcStat(pid_t aPid) {
  std::ifstream in("/proc/" + std::to_string(aPid) + "/stat");
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  // The command name in parentheses may hold blanks and parentheses; the fields follow the last ')'.
  const std::size_t open = line.find('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  TProcStat stat;
  stat.Name = line.substr(open + 1, close - open - 1);
  std::string skip;
  fields >> stat.State;
  // Fields 4 to 21 lie between the state (3) and the start time (22).
  for (int field = 4; field <= 21; ++field) fields >> skip;
  fields >> stat.StartTime;
  if (!fields) return std::nullopt;
  return stat;
}

// True while aPid is the process that started at aStartTime and has not exited (a zombie has).
bool IsAlive(pid_t aPid, unsigned long long aStartTime) {
  if (aPid <= 0) return false;
  const auto stat = ReadProcStat(aPid);
  return stat && stat->StartTime == aStartTime && stat->State != 'Z' && stat->State != 'X';
}

// Polls aDone every few milliseconds until it holds or aWait has passed; its last answer.
template <typename Condition>
bool WaitFor(Condition aDone, milliseconds aWait) {
  const auto end = TClock::now() + aWait;
  while (!aDone()) {
    if (TClock::now() >= end) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

// Reaps aPid when it is our own child, so it does not stay a zombie; other processes are left.
void ReapIfChild(pid_t aPid) {
  int status = 0;
  ::waitpid(aPid, &status, WNOHANG);
}

struct TRunResult {
  int ExitCode = -1;  // -1: not started, killed or out of time
  std::string Output;
};

// Runs aArgs (fixed argv, no shell) and collects its standard output for at most aWait; a program
// that takes longer is killed.
TRunResult Run(std::vector<std::string> aArgs, milliseconds aWait) {
  TRunResult result;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  TFileDescriptor readEnd(pipeFds[0]);
  TFileDescriptor writeEnd(pipeFds[1]);
  TSpawnSetup setup;
  setup.CleanSignals(0);
  ::posix_spawn_file_actions_addopen(setup.Actions(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(setup.Actions(), writeEnd.Get(), STDOUT_FILENO);
  ::posix_spawn_file_actions_addopen(setup.Actions(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const pid_t child = Spawn(std::move(aArgs), setup);
  writeEnd.Reset();
  if (child == 0) return result;
  const auto end = TClock::now() + aWait;
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(end - TClock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd watch{readEnd.Get(), POLLIN, 0};
    if (::poll(&watch, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(readEnd.Get(), buffer, sizeof buffer);
    if (got <= 0) break;
    result.Output.append(buffer, static_cast<std::size_t>(got));
  }
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  foundation::RetryOnSignal([&] { return ::waitpid(child, &status, 0); });
  if (!timedOut && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace

std::string_view ServiceStateToString(TServiceState aState) {
  // The start-pending state reads as stopped, as the original program's table has it.
  static constexpr std::array<std::string_view, 10> kTexts{"UNKNOWN",
                                                           "ERROR",
                                                           "NOT INSTALLED",
                                                           "SERVICE_STOPPED",
                                                           "SERVICE_STOPPED",
                                                           "SERVICE_STOP_PENDING",
                                                           "SERVICE_RUNNING",
                                                           "SERVICE_CONTINUE_PENDING",
                                                           "SERVICE_PAUSE_PENDING",
                                                           "SERVICE_PAUSED"};
  const auto index = static_cast<std::size_t>(aState);
  return index < kTexts.size() ? kTexts[index] : "N/A";
}

bool IsValidServiceName(std::string_view aName) {
  if (aName.empty() || aName.size() > 200 || aName.front() == '-' || aName.front() == '.') return false;
  for (const char c : aName) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '_' && c != '.' && c != '@' && c != '-') return false;
  }
  return true;
}

bool IsServiceInstalled(IServiceControl& aControl, const std::string& aName) {
  const TServiceState state = aControl.GetState(aName);
  return state != TServiceState::ssNotInstalled && state != TServiceState::ssUnknown &&
         state != TServiceState::ssError;
}

bool IsServiceRunning(IServiceControl& aControl, const std::string& aName) {
  return aControl.GetState(aName) == TServiceState::ssRunning;
}

pid_t StartDetachedProcess(const std::filesystem::path& aExe, const std::vector<std::string>& aArgs,
                           const std::filesystem::path& aOutput) {
  TSpawnSetup setup;
  setup.CleanSignals(POSIX_SPAWN_SETSID);
  ::posix_spawn_file_actions_addopen(setup.Actions(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!aOutput.empty()) {
    ::posix_spawn_file_actions_addopen(setup.Actions(), STDOUT_FILENO, aOutput.c_str(),
                                       O_WRONLY | O_APPEND | O_CREAT, 0600);
    ::posix_spawn_file_actions_adddup2(setup.Actions(), STDOUT_FILENO, STDERR_FILENO);
  }
  std::vector<std::string> args{aExe.string()};
  args.insert(args.end(), aArgs.begin(), aArgs.end());
  return Spawn(std::move(args), setup);
}

// ---- systemd ----

namespace {

std::string UnitName(const std::string& aName) {
  for (const char* suffix : {".service", ".target", ".socket", ".timer"})
    if (aName.ends_with(suffix)) return aName;
  return aName + ".service";
}

// "Key=Value" lines of `systemctl show`.
std::string ShowValue(const std::string& aOutput, std::string_view aKey) {
  std::istringstream lines(aOutput);
  for (std::string line; std::getline(lines, line);)
    if (line.size() > aKey.size() && line.starts_with(aKey) && line[aKey.size()] == '=')
      return line.substr(aKey.size() + 1);
  return {};
}

constexpr milliseconds kSystemctlWait{30000};

}  // namespace

TSystemdServiceControl::TSystemdServiceControl(std::filesystem::path aSystemctl)
    : FSystemctl(std::move(aSystemctl)) {}

TServiceState TSystemdServiceControl::GetState(const std::string& aName) {
  if (!IsValidServiceName(aName)) return TServiceState::ssUnknown;
  const TRunResult show =
      Run({FSystemctl.string(), "show", "--property=LoadState,ActiveState,SubState,UnitFileState", "--",
           UnitName(aName)},
          kSystemctlWait);
  if (show.ExitCode != 0) return TServiceState::ssError;
  const std::string load = ShowValue(show.Output, "LoadState");
  const std::string active = ShowValue(show.Output, "ActiveState");
  if (load == "not-found") return TServiceState::ssNotInstalled;
  // A unit masked while it ran runs on: it is installed and running (and not to be replaced). One
  // masked and stopped cannot be started; one that is merely disabled is the administrator's choice
  // of what starts at boot, and still a service of this machine.
  const bool running = active == "active" || active == "reloading";
  if (load == "masked" && !running) return TServiceState::ssNotInstalled;
  if (running) return TServiceState::ssRunning;
  if (active == "activating") return TServiceState::ssStartPending;
  if (active == "deactivating") return TServiceState::ssStopPending;
  if (active == "inactive" || active == "failed") return TServiceState::ssStopped;
  return load.empty() ? TServiceState::ssError : TServiceState::ssUnknown;
}

bool TSystemdServiceControl::IsMasked(const std::string& aName) {
  if (!IsValidServiceName(aName)) return false;
  const TRunResult show =
      Run({FSystemctl.string(), "show", "--property=LoadState,UnitFileState", "--", UnitName(aName)},
          kSystemctlWait);
  return show.ExitCode == 0 && (ShowValue(show.Output, "LoadState") == "masked" ||
                                ShowValue(show.Output, "UnitFileState").starts_with("masked"));
}

pid_t TSystemdServiceControl::MainPid(const std::string& aName) {
  if (!IsValidServiceName(aName)) return 0;
  const TRunResult show =
      Run({FSystemctl.string(), "show", "--property=MainPID", "--", UnitName(aName)}, kSystemctlWait);
  const std::string value = ShowValue(show.Output, "MainPID");
  pid_t pid = 0;
  if (show.ExitCode != 0 || std::from_chars(value.data(), value.data() + value.size(), pid).ec != std::errc{})
    return 0;
  return pid > 0 ? pid : 0;
}

bool TSystemdServiceControl::Install(const std::string& aName, const std::filesystem::path&,
                                     const std::vector<std::string>&) {
  // The package installs the unit file with its hardening and enables it once. A masked unit is the
  // administrator's word (or the package's removal) that it must not run: it is never unmasked here.
  // Nothing is enabled either: whether it starts at boot stays the administrator's.
  if (!IsValidServiceName(aName) || IsMasked(aName)) return false;
  return GetState(aName) != TServiceState::ssNotInstalled;
}

bool TSystemdServiceControl::Start(const std::string& aName, milliseconds aWait) {
  if (!IsValidServiceName(aName)) return false;
  // A disabled unit starts (the administrator chose only its boot); a masked or unknown one does not.
  if (GetState(aName) == TServiceState::ssNotInstalled) return false;
  if (Run({FSystemctl.string(), "start", "--no-block", "--", UnitName(aName)}, aWait).ExitCode != 0)
    return false;
  return WaitFor([&] { return GetState(aName) == TServiceState::ssRunning; }, aWait);
}

bool TSystemdServiceControl::Stop(const std::string& aName, milliseconds aWait) {
  if (!IsValidServiceName(aName)) return false;
  if (Run({FSystemctl.string(), "stop", "--no-block", "--", UnitName(aName)}, aWait).ExitCode != 0)
    return false;
  return WaitFor(
      [&] {
        const TServiceState state = GetState(aName);
        return state == TServiceState::ssStopped || state == TServiceState::ssNotInstalled;
      },
      aWait);
}

bool TSystemdServiceControl::Uninstall(const std::string& aName, milliseconds aWait) {
  if (!IsValidServiceName(aName)) return false;
  if (GetState(aName) == TServiceState::ssNotInstalled) return true;
  // Stopped first, then masked: no start by name or by a link an administrator made brings it back,
  // and its enabled links (the administrator's) stay for Install.
  if (!Stop(aName, aWait)) return false;
  return Run({FSystemctl.string(), "mask", "--", UnitName(aName)}, kSystemctlWait).ExitCode == 0;
}

// ---- supervised processes ----

namespace {

struct TPidRecord {
  pid_t Pid = 0;
  unsigned long long StartTime = 0;
};

std::optional<TPidRecord> ReadPidRecord(const std::filesystem::path& aFile) {
  std::ifstream in(aFile);
  TPidRecord record;
  if (!(in >> record.Pid >> record.StartTime) || record.Pid <= 0) return std::nullopt;
  return record;
}

std::optional<std::vector<std::string>> ReadCommand(const std::filesystem::path& aFile) {
  std::ifstream in(aFile);
  if (!in) return std::nullopt;
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  if (args.empty() || args.front().empty()) return std::nullopt;
  return args;
}

}  // namespace

TProcessServiceControl::TProcessServiceControl(std::filesystem::path aFolder) : FFolder(std::move(aFolder)) {}

std::filesystem::path TProcessServiceControl::LogFile(const std::string& aName) const {
  return FFolder / (aName + ".log");
}

TServiceState TProcessServiceControl::GetState(const std::string& aName) {
  if (!IsValidServiceName(aName)) return TServiceState::ssUnknown;
  std::error_code error;
  if (!std::filesystem::exists(FFolder / (aName + ".cmd"), error)) return TServiceState::ssNotInstalled;
  return MainPid(aName) > 0 ? TServiceState::ssRunning : TServiceState::ssStopped;
}

pid_t TProcessServiceControl::MainPid(const std::string& aName) {
  if (!IsValidServiceName(aName)) return 0;
  const auto record = ReadPidRecord(FFolder / (aName + ".pid"));
  if (!record) return 0;
  ReapIfChild(record->Pid);
  if (IsAlive(record->Pid, record->StartTime)) return record->Pid;
  // It may have ended between the two looks: a child of ours is reaped now, so that a service stopped
  // here leaves no zombie behind under its pid.
  ReapIfChild(record->Pid);
  return 0;
}

bool TProcessServiceControl::Install(const std::string& aName, const std::filesystem::path& aExe,
                                     const std::vector<std::string>& aArgs) {
  if (!IsValidServiceName(aName) || aExe.empty()) return false;
  std::string command = aExe.string() + '\n';
  for (const std::string& arg : aArgs) {
    if (arg.find('\n') != std::string::npos) return false;
    command += arg + '\n';
  }
  if (command.find('\0') != std::string::npos) return false;
  try {
    foundation::AtomicSaveFile(FFolder / (aName + ".cmd"), command, {.FNewFileMode = 0600});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TProcessServiceControl::Start(const std::string& aName, milliseconds aWait) {
  if (!IsValidServiceName(aName)) return false;
  // Only an installed service is started (or found running): its command is what Install registered.
  const auto command = ReadCommand(FFolder / (aName + ".cmd"));
  if (!command) return false;
  if (MainPid(aName) > 0) return true;
  const std::vector<std::string> args(command->begin() + 1, command->end());
  const pid_t pid = StartDetachedProcess(command->front(), args, LogFile(aName));
  if (pid == 0) return false;
  const auto stat = ReadProcStat(pid);
  if (!stat) return false;
  try {
    foundation::AtomicSaveFile(FFolder / (aName + ".pid"),
                               std::to_string(pid) + ' ' + std::to_string(stat->StartTime) + '\n',
                               {.FNewFileMode = 0600});
  } catch (const std::exception&) {
    ::kill(pid, SIGTERM);
    return false;
  }
  return WaitFor([&] { return MainPid(aName) == pid; }, aWait);
}

bool TProcessServiceControl::Stop(const std::string& aName, milliseconds aWait) {
  if (!IsValidServiceName(aName)) return false;
  const pid_t pid = MainPid(aName);
  if (pid == 0) return true;
  if (::kill(pid, SIGTERM) != 0 && errno != ESRCH) return false;
  if (!WaitFor([&] { return MainPid(aName) == 0; }, aWait)) return false;
  std::error_code ignored;
  std::filesystem::remove(FFolder / (aName + ".pid"), ignored);
  return true;
}

bool TProcessServiceControl::Uninstall(const std::string& aName, milliseconds aWait) {
  if (!IsValidServiceName(aName)) return false;
  if (!Stop(aName, aWait)) return false;
  std::error_code error;
  for (const char* suffix : {".cmd", ".pid", ".log"}) {
    std::filesystem::remove(FFolder / (aName + suffix), error);
    if (error) return false;
  }
  return true;
}

bool IsProgramRunning(const std::filesystem::path& aExe) {
  std::error_code error;
  const std::filesystem::path wanted = std::filesystem::absolute(aExe, error).lexically_normal();
  // The kernel keeps a process's command name cut to 15 bytes.
  const std::string wantedName = wanted.filename().string().substr(0, 15);
  // A running image whose file was replaced reads as "<path> (deleted)".
  constexpr std::string_view kDeleted = " (deleted)";
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto stat = ReadProcStat(std::stoi(name));
    if (!stat || stat->State == 'Z' || stat->State == 'X') continue;
    std::error_code linkError;
    std::string exe = std::filesystem::read_symlink(entry.path() / "exe", linkError).string();
    if (!linkError) {
      if (exe.ends_with(kDeleted)) exe.resize(exe.size() - kDeleted.size());
      if (exe == wanted.string()) return true;
      continue;
    }
    // Another user's executable link needs a right to trace that process, which a confined service
    // has not; its stat (command name) needs none. A process of that name counts.
    if ((linkError == std::errc::permission_denied || linkError == std::errc::operation_not_permitted) &&
        stat->Name == wantedName)
      return true;
  }
  return false;
}

std::optional<std::string> ProcessCommandName(pid_t aPid) {
  if (aPid <= 0) return std::nullopt;
  const auto stat = ReadProcStat(aPid);
  if (!stat || stat->State == 'Z' || stat->State == 'X') return std::nullopt;
  return stat->Name;
}

std::unique_ptr<IServiceControl> MakeServiceControl() {
  const char* folder = std::getenv(kServiceControlFolderVariable);
  if (folder != nullptr && *folder != '\0') return std::make_unique<TProcessServiceControl>(folder);
  return std::make_unique<TSystemdServiceControl>();
}

}  // namespace platform
