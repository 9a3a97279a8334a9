#include "update/service_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "foundation/descriptor_io.h"
#include "update/ipc_node.h"
#include "update/update_types.h"

namespace update {

namespace {

bool TakeLock(int aFd) {
  return foundation::RetryOnSignal([&] { return ::flock(aFd, LOCK_EX | LOCK_NB); }) == 0;
}

// The pid that holds a flock on the file aInfo describes, by the kernel's list of locks ("1: FLOCK
// ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF"); empty when it is not listed. (The pid is the
// one that took the lock, which may have ended since: a daemon's parent.)
std::string LockHolderOf(const struct stat& aInfo) {
  std::ifstream locks("/proc/locks");
  char device[32];
  std::snprintf(device, sizeof device, "%02x:%02x:", ::major(aInfo.st_dev), ::minor(aInfo.st_dev));
  const std::string wanted = device + std::to_string(aInfo.st_ino);
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, advisory, access, pid, file;
    if (fields >> number >> kind >> advisory >> access >> pid >> file && kind == "FLOCK" && file == wanted &&
        !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos)
      return pid;
  }
  return {};
}

bool IsNumber(const std::string& aText) {
  return !aText.empty() && aText.size() < 12 && aText.find_first_not_of("0123456789") == std::string::npos;
}

// Whether the process aPid runs a FenwaUpdateService under this service's account: only then is it
// named as the holder.
bool IsService(const std::string& aPid) {
  if (!IsNumber(aPid)) return false;
  struct stat info {};
  if (::stat(("/proc/" + aPid).c_str(), &info) != 0 || info.st_uid != ::geteuid()) return false;
  std::error_code error;
  std::string exe = std::filesystem::read_symlink("/proc/" + aPid + "/exe", error).filename().string();
  if (error) return false;
  // A service whose executable was replaced while it runs.
  if (exe.ends_with(" (deleted)")) exe.resize(exe.size() - std::string_view(" (deleted)").size());
  return exe == "FenwaUpdateService";
}

// What a refusal says of whoever holds the lock file aFd: the service that wrote its pid into it
// or that the kernel's list names, once it is seen to be one; else only that a process holds it.
std::string HolderOf(int aFd, const struct stat& aInfo) {
  char buffer[32] = {};
  const ssize_t got = ::pread(aFd, buffer, sizeof buffer - 1, 0);
  std::string written = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
  while (!written.empty() && (written.back() == '\n' || written.back() == ' ')) written.pop_back();
  for (const std::string& pid : {written, LockHolderOf(aInfo)})
    if (IsService(pid)) return "another FenwaUpdateService (pid " + pid + ")";
  return "a process that is not a FenwaUpdateService of this account";
}

// Opens (makes when missing) the private lock folder aName below the folder aParent's handle: a
// folder of this account that no other account may enter. Sets aProblem when it cannot be used.
foundation::TFileDescriptor PrivateFolder(int aParent, const std::filesystem::path& aPath,
                                          std::string& aProblem) {
  const std::string name = aPath.filename().string();
  if (::mkdirat(aParent, name.c_str(), 0700) != 0 && errno != EEXIST) {
    const int error = errno;
    aProblem = "cannot make " + aPath.string() + ": " + std::strerror(error);
    errno = error;
    return {};
  }
  foundation::TFileDescriptor fd(
      ::openat(aParent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || info.st_uid != ::geteuid()) {
    aProblem = aPath.string() + " is not a folder of this service";
    errno = ENOTDIR;
    return {};
  }
  if ((info.st_mode & 07777) != 0700 && ::fchmod(fd.Get(), 0700) != 0) {
    aProblem = "cannot close " + aPath.string() + " to other accounts: " + std::strerror(errno);
    errno = ENOTDIR;
    return {};
  }
  return fd;
}

}  // namespace

TServiceLock::TServiceLock(const TUpdateConfig& aConfig) {
  const std::filesystem::path socket = ServiceEndpoint(aConfig).FSocketPath;
  FHeld = LockFile(aConfig.DataDir(), ServiceLockFileName, "runs on this installation", true) &&
          LockFile(socket.parent_path(), socket.filename().string() + ".lock", "serves " + socket.string(),
                   true) &&
          LockFile(aConfig.InstallDir(), InstallRootLockFileName,
                   "installs into " + aConfig.InstallDir().string(), false);
  if (!FHeld) {
    FFiles.clear();
    return;
  }
  NameHolder();
}

bool TServiceLock::LockFile(const std::filesystem::path& aFolder, const std::string& aName,
                            const std::string& aPlace, bool aMake) {
  std::error_code error;
  if (aMake) MakeFolders(aFolder, 0755, error);
  foundation::TFileDescriptor parent(::open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent.Valid()) {
    // An install root that is not there yet is made by the first check; the other locks hold till then.
    if (!aMake && errno == ENOENT) return true;
    FProblem = "cannot open " + aFolder.string() + ": " + std::strerror(errno);
    return false;
  }
  const std::filesystem::path folder = aFolder / ServiceLockFolderName;
  const foundation::TFileDescriptor locks = PrivateFolder(parent.Get(), folder, FProblem);
  if (!locks.Valid()) {
    // An install root this account may not write is installed into by no service of it.
    const bool readOnly = !aMake && (errno == EACCES || errno == EPERM || errno == EROFS);
    if (readOnly) FProblem.clear();
    return readOnly;
  }
  const std::filesystem::path file = folder / aName;
  foundation::TFileDescriptor fd(
      ::openat(locks.Get(), aName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd.Valid()) {
    FProblem = "cannot open " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    FProblem = file.string() + " is not a file of this service";
    return false;
  }
  // A second name (a hard link made while another account could enter the folder) lets whoever
  // keeps that name open the file and hold the lock.
  if (info.st_nlink != 1) {
    FProblem = file.string() + " has another name (a hard link), not a file of this service alone";
    return false;
  }
  if ((info.st_mode & 07777) != 0600) ::fchmod(fd.Get(), 0600);
  if (!TakeLock(fd.Get())) {
    FProblem = errno == EWOULDBLOCK ? HolderOf(fd.Get(), info) + " " + aPlace + "; it holds " + file.string()
                                    : "cannot lock " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  FFiles.push_back(std::move(fd));
  return true;
}

void TServiceLock::NameHolder() {
  if (!Held()) return;
  // The lock holds all the same when this fails; only the name of the holder is missing.
  const std::string pid = std::to_string(::getpid()) + "\n";
  for (const foundation::TFileDescriptor& file : FFiles)
    if (::ftruncate(file.Get(), 0) == 0 && ::pwrite(file.Get(), pid.data(), pid.size(), 0) < 0) continue;
}

}  // namespace update
