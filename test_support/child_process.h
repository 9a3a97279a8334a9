// A call made in a forked child of the test with an alarm, for a call that might hang (a read that
// waits on a FIFO) or crash: the test goes on whatever the child does.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test_support {

// aChild's answer as the child's exit status (0: as expected), or 100 + the signal when it was killed
// (a crash, or the alarm after aSeconds of a hang).
inline int RunInChild(const std::function<int()>& aChild, unsigned aSeconds = 10) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(aSeconds);
    ::_exit(aChild());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace test_support
