// The one owner of a POSIX file descriptor (files, folders, sockets, pipes, locks): it closes what it
// holds when it goes or is given another, so no path of a function can leave a descriptor open.
// Nothing here throws. A descriptor belongs to one owner and one thread at a time. Reads and writes
// that go on after a signal and a short count are foundation/descriptor_io.h's.
#pragma once

#include <unistd.h>

#include <utility>

namespace foundation {

class TFileDescriptor {
 public:
  TFileDescriptor() = default;
  // Takes aFd (a negative value holds nothing: the failed result of open() may be passed as it is).
  explicit TFileDescriptor(int aFd) : FFd(aFd) {}
  ~TFileDescriptor() { Reset(); }
  TFileDescriptor(TFileDescriptor&& aOther) noexcept : FFd(aOther.Release()) {}
  TFileDescriptor& operator=(TFileDescriptor&& aOther) noexcept {
    if (this != &aOther) Reset(aOther.Release());
    return *this;
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  // Gives the descriptor up without closing it; the owner then holds nothing.
  int Release() { return std::exchange(FFd, -1); }
  // Closes what is held and takes aFd.
  void Reset(int aFd = -1) {
    if (FFd >= 0) ::close(FFd);
    FFd = aFd;
  }
  // Closes now and answers close()'s result (0 when nothing was held), for a writer that must know
  // whether its data reached the file.
  int Close() {
    const int fd = Release();
    return fd >= 0 ? ::close(fd) : 0;
  }

 private:
  int FFd = -1;
};

}  // namespace foundation
