// One service per installation: the service holds a lock on "service.lock" in its data folder for
// its whole life (flock, released by the kernel when the process ends however it ends). A second
// service on the same data folder would take over the first one's socket and work on the same state
// files and install root; it is refused before it makes anything. The file names the holder's pid,
// so the refused one can say whom it met.
// The lock file is the service's own (mode 0600): a user who could open it could hold the lock and
// keep the service from starting. It is opened without following a link and refused when it is not
// a regular file of this user. The descriptor is closed on exec, so a program the service starts
// (the service updater) does not keep it past the service's end.
// Threads: made once, at the start, on one thread.
#pragma once

#include <string>

#include "foundation/file_descriptor.h"
#include "update/update_config.h"

namespace update {

inline constexpr const char* ServiceLockFileName = "service.lock";

class TServiceLock {
 public:
  // Takes the lock of aConfig's data folder (made when missing); Held() tells whether it got it.
  explicit TServiceLock(const TUpdateConfig& aConfig);
  bool Held() const { return FFile.Valid(); }
  // Why the lock was not taken, in English: another service holds it (naming its pid), or the file
  // cannot be used; empty when held.
  const std::string& Problem() const { return FProblem; }
  // Writes this process's pid into the file (again after the service became a daemon).
  void NameHolder();

 private:
  foundation::TFileDescriptor FFile;
  std::string FProblem;
};

}  // namespace update
