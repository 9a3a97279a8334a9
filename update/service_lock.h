// One service per installation: the service holds, for its whole life, a lock (flock, released by
// the kernel when the process ends however it ends) on "service.lock" of its data folder, on
// "<socket name>.lock" of its runtime folder and on "install-root.lock" of the install root when the
// root exists and this account may write it, each in that folder's private lock folder
// ".service-locks". A second service on the
// same data folder would work on the same state files, one on the same socket path would run deaf
// (the socket is the first one's), one on the same install root would install over the first one's
// installs: each is refused before it makes anything.
// Every other account could keep the service from starting by holding a lock it can open (a flock
// needs only a descriptor, a folder every user may read gives one): so only files no other account
// can open are locked, in a folder of the service's account (mode 0700) that no other account may
// enter, made relative to its parent's handle and refused when it is a link or another account's.
// The lock files are opened without following a link and refused when they are not regular files
// of this account with one name alone (a hard link elsewhere would let its owner open the file). The refused
// service names the holder as another FenwaUpdateService (by the pid it wrote, else the kernel's list of
// locks) only once that pid is seen to run a FenwaUpdateService of this account. The descriptors are closed
// on exec, so a program the service starts (the service updater) does not keep them past the service's end.
// Threads: made once, at the start, on one thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_descriptor.h"
#include "update/update_config.h"

namespace update {

inline constexpr const char* ServiceLockFolderName = ".service-locks";
inline constexpr const char* ServiceLockFileName = "service.lock";
inline constexpr const char* InstallRootLockFileName = "install-root.lock";

class TServiceLock {
 public:
  // Takes the locks of aConfig's data folder, socket path and install root (the folders of the two
  // lock files made when missing); Held() tells whether it got all of them.
  explicit TServiceLock(const TUpdateConfig& aConfig);
  bool Held() const { return FHeld; }
  // Why the lock was not taken, in English: another service holds it (naming its pid and what it
  // holds), or a file cannot be used; empty when held.
  const std::string& Problem() const { return FProblem; }
  // Writes this process's pid into the lock files (again after the service became a daemon).
  void NameHolder();

 private:
  // Takes the lock on the file aName of aFolder's lock folder; aPlace says what the lock stands for
  // in a refusal. aMake: aFolder is made when missing (else a missing folder needs no lock yet).
  bool LockFile(const std::filesystem::path& aFolder, const std::string& aName, const std::string& aPlace,
                bool aMake);

  std::vector<foundation::TFileDescriptor> FFiles;  // the lock files, which name the holder
  std::string FProblem;
  bool FHeld = false;
};

}  // namespace update
