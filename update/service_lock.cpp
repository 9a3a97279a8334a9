#include "update/service_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/descriptor_io.h"
#include "update/update_types.h"

namespace update {

namespace {

// The pid the holder wrote, or "unknown" when it cannot be read.
std::string HolderPid(int aFd) {
  char buffer[32] = {};
  const ssize_t got = ::pread(aFd, buffer, sizeof buffer - 1, 0);
  std::string text = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos ? text : "unknown";
}

}  // namespace

TServiceLock::TServiceLock(const TUpdateConfig& aConfig) {
  const std::filesystem::path folder = aConfig.DataDir();
  const std::filesystem::path file = folder / ServiceLockFileName;
  std::error_code error;
  MakeFolders(folder, 0755, error);
  foundation::TFileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.Valid()) {
    FProblem = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    FProblem = file.string() + " is not a file of this service";
    return;
  }
  if ((info.st_mode & 07777) != 0600) ::fchmod(fd.Get(), 0600);
  if (foundation::RetryOnSignal([&] { return ::flock(fd.Get(), LOCK_EX | LOCK_NB); }) != 0) {
    FProblem = errno == EWOULDBLOCK ? "another FenwaUpdateService (pid " + HolderPid(fd.Get()) +
                                          ") runs on this installation; it holds " + file.string()
                                    : "cannot lock " + file.string() + ": " + std::strerror(errno);
    return;
  }
  FFile = std::move(fd);
  NameHolder();
}

void TServiceLock::NameHolder() {
  if (!Held()) return;
  // The lock holds all the same when this fails; only the name of the holder is missing.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(FFile.Get(), 0) == 0) static_cast<void>(::pwrite(FFile.Get(), pid.data(), pid.size(), 0));
}

}  // namespace update
