// Reads and writes on a POSIX file descriptor that finish what they start: a call a signal
// interrupts (EINTR) is made again, and a short read or write goes on where it stopped. Every loop of
// the program over read() and write() goes through these; the descriptor's owner is
// foundation::TFileDescriptor, which stands above this module. Nothing here throws; errors come back as
// errno values. For blocking descriptors (files, pipes, blocking sockets): on a non-blocking one an
// EAGAIN ends the call as any other error does.
#pragma once

#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace foundation {

// Makes aCall again while it fails with EINTR; answers its last result (errno kept). aCall answers
// a negative value on failure, as the system calls do.
template <class TCall>
auto RetryOnSignal(TCall&& aCall) {
  for (;;) {
    const auto result = aCall();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Writes all of aBytes. 0 when every byte is written, else the errno of the write that failed (EIO
// for a write that took no byte, which would otherwise be made again without end).
int WriteAll(int aFd, std::string_view aBytes);

// How a read to the end of the file ended.
struct TReadToEndResult {
  int FError = 0;          // errno of the read that failed, 0 when none did
  bool FTooLarge = false;  // the next bytes would have passed the bound; they were not taken
  bool Complete() const { return FError == 0 && !FTooLarge; }
};

// Appends to aText what aFd holds from its position to its end, at most aMaxBytes in all (aText's
// own size counts). Ends at the end of the file, at the first failed read, or at the first piece that
// would pass the bound (also when the file grows while it is read); aText keeps what came before.
TReadToEndResult ReadToEnd(int aFd, std::string& aText,
                           std::size_t aMaxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace foundation
