/*
 * Reads and raises the nice value of the calling thread, which it addresses by its kernel thread
 * id so that the other threads keep theirs.
 */
#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

constexpr int cWeakestNice = 19;

id_t CurrentThreadId() {
  return static_cast<id_t>(::syscall(SYS_gettid));
}

}  // namespace

int CurrentThreadNice() {
  // -1 is also a valid nice value, so only errno tells a failure.
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, CurrentThreadId());
  return (nice == -1 && errno != 0) ? 0 : nice;
}

bool LowerCurrentThreadPriority() {
  const int target = std::min(CurrentThreadNice() + cBackgroundNiceSteps, cWeakestNice);
  return ::setpriority(PRIO_PROCESS, CurrentThreadId(), target) == 0;
}

}  // namespace platform
