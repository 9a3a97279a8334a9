// FenwaUpdateService: the update service process. Without options it becomes a daemon (detached
// from the terminal, its own session, stdio on /dev/null); "--foreground" keeps it attached, for
// service managers that supervise it directly and for tests. The configuration comes from
// DOVETTA_UPDATE_CONFIG or the default file; "--config FILE" names another. SIGTERM and SIGINT end
// the loop; the service then stops its work, keeping a running download for the next start.
// SIGTSTP pauses the service (it stops its work as at an end and gives up its socket, but the
// process stays) and SIGCONT lets it continue, as a fresh start would. A second service on the same
// installation (its data folder locked by a running one) is refused at once (service_lock.h).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "update/service_confinement.h"
#include "update/service_lock.h"
#include "update/update_config.h"
#include "update/update_service.h"

// The program's own version, announced when it starts (a supervisor's log shows which build runs).
#ifndef DOVETTA_UPDATE_SERVICE_VERSION
#define DOVETTA_UPDATE_SERVICE_VERSION "1.0.0.0"
#endif

namespace {

std::atomic<bool> Terminated{false};

std::atomic<update::TServiceControl> Control{update::TServiceControl::scNone};
static_assert(std::atomic<update::TServiceControl>::is_always_lock_free);

extern "C" void OnSignal(int) {
  Terminated = true;
}

extern "C" void OnPause(int) {
  Control = update::TServiceControl::scPause;
}

extern "C" void OnContinue(int) {
  Control = update::TServiceControl::scContinue;
}

bool Daemonize() {
  const pid_t first = ::fork();
  if (first < 0) return false;
  if (first > 0) ::_exit(0);
  if (::setsid() < 0) return false;
  const pid_t second = ::fork();
  if (second < 0) return false;
  if (second > 0) ::_exit(0);
  if (::chdir("/") != 0) return false;
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return false;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
  if (null > STDERR_FILENO) ::close(null);
  return true;
}

std::string SelfPath(const char* aArgv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(aArgv0) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
  // Confined before it reads a byte, whoever starts it: its unit under systemd, its updater or an
  // administrator elsewhere (service_confinement.h).
  const update::TServiceConfinement privileges = update::DropServicePrivileges();
  if (!privileges.Ok) {
    std::fprintf(stderr, "FenwaUpdateService: not started: %s\n", privileges.Text.c_str());
    return 1;
  }
  // Whatever the caller's umask, nothing the service makes may be written by others.
  ::umask(022);
  bool foreground = false;
  std::string configFile;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--foreground") {
      foreground = true;
    } else if (argument == "--config" && i + 1 < argc) {
      configFile = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--foreground] [--config FILE]\n", argv[0]);
      return 2;
    }
  }
  const update::TUpdateConfig config =
      configFile.empty() ? update::LoadUpdateConfig() : update::LoadUpdateConfig(configFile);
  const std::string self = SelfPath(argv[0]);
  // Taken before the daemon leaves the terminal, so a refusal is seen where the service was started,
  // and before its writes are confined: a confined process may not look at the executable of one
  // outside its own confinement, which the refusal names when it is a running service.
  update::TServiceLock lock(config);
  if (!lock.Held()) {
    std::fprintf(stderr, "FenwaUpdateService: not started: %s\n", lock.Problem().c_str());
    return 1;
  }
  // Before anything but the configuration and the locks is read (state, requests, downloads).
  const update::TServiceConfinement writes = update::ConfineServiceWrites(config);
  if (!writes.Ok) {
    std::fprintf(stderr, "FenwaUpdateService: not started: %s\n", writes.Text.c_str());
    return 1;
  }
  if (!foreground && !Daemonize()) {
    std::perror("FenwaUpdateService: cannot become a daemon");
    return 1;
  }
  lock.NameHolder();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  action.sa_handler = OnPause;
  ::sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = OnContinue;
  ::sigaction(SIGCONT, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  std::printf("FenwaUpdateService %s\n", DOVETTA_UPDATE_SERVICE_VERSION);
  std::fflush(stdout);
  update::TMerovanInchesUpdateSvc service(config, self);
  service.Log().LogLine("\tConfined: " + privileges.Text + "; " + writes.Text);
  service.ServiceStart();
  service.ServiceExecute(Terminated, Control);
  service.ServiceStop();
  // A loop ended by an exception (memory that ran out, say) is a failure: the unit's
  // Restart=on-failure starts the service again.
  return service.EndedByError() ? 1 : 0;
}
