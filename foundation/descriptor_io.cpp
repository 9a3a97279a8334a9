#include "foundation/descriptor_io.h"

#include <unistd.h>

namespace foundation {

int WriteAll(int aFd, std::string_view aBytes) {
  for (std::size_t written = 0; written < aBytes.size();) {
    const ssize_t put =
        RetryOnSignal([&] { return ::write(aFd, aBytes.data() + written, aBytes.size() - written); });
    if (put < 0) return errno;
    if (put == 0) return EIO;
    written += static_cast<std::size_t>(put);
  }
  return 0;
}

TReadToEndResult ReadToEnd(int aFd, std::string& aText, std::size_t aMaxBytes) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = RetryOnSignal([&] { return ::read(aFd, buffer, sizeof buffer); });
    if (got < 0) return {errno, false};
    if (got == 0) return {};
    if (aText.size() + static_cast<std::size_t>(got) > aMaxBytes) return {0, true};
    aText.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace foundation
