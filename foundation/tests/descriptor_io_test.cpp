#include "foundation/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace foundation {
namespace {

struct TPipe {
  int FRead = -1;
  int FWrite = -1;
  TPipe() {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    FRead = ends[0];
    FWrite = ends[1];
  }
  ~TPipe() {
    CloseWrite();
    if (FRead >= 0) ::close(FRead);
  }
  void CloseWrite() {
    if (FWrite >= 0) ::close(FWrite);
    FWrite = -1;
  }
};

void Ignore(int) {}

// SIGUSR1 caught without SA_RESTART while it lives: a read or write it interrupts before a byte
// moved fails with EINTR, one that moved some bytes answers a short count.
class TInterruptingSignal {
 public:
  TInterruptingSignal() {
    struct sigaction action {};
    action.sa_handler = Ignore;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGUSR1, &action, &FOld);
  }
  ~TInterruptingSignal() { ::sigaction(SIGUSR1, &FOld, nullptr); }
  // Interrupts aThread (blocked in a read or write) a number of times.
  static void Interrupt(std::thread& aThread) {
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ::pthread_kill(aThread.native_handle(), SIGUSR1);
    }
  }

 private:
  struct sigaction FOld {};
};

std::string Pattern(std::size_t aSize) {
  std::string bytes(aSize, '\0');
  for (std::size_t i = 0; i < aSize; ++i) bytes[i] = static_cast<char>(i * 131 % 251);
  return bytes;
}

TEST(DescriptorIo, AWriteGoesOnThroughSignalsAndShortCounts) {
  TInterruptingSignal signal;
  TPipe pipe;
  // The pipe is full before the write starts, so the write blocks at once, and again after each
  // piece the reader takes.
  ::fcntl(pipe.FWrite, F_SETFL, O_NONBLOCK);
  std::string before;
  while (::write(pipe.FWrite, "f", 1) == 1) before += 'f';
  ::fcntl(pipe.FWrite, F_SETFL, 0);
  const std::string sent = Pattern(1u << 20);
  int writeError = -1;
  std::thread writer([&] {
    writeError = WriteAll(pipe.FWrite, sent);
    pipe.CloseWrite();
  });
  TInterruptingSignal::Interrupt(writer);
  std::string received;
  const auto read = ReadToEnd(pipe.FRead, received);
  writer.join();
  EXPECT_EQ(writeError, 0);
  EXPECT_TRUE(read.Complete());
  EXPECT_TRUE(received == before + sent);
}

TEST(DescriptorIo, AReadGoesOnThroughSignalsToTheEnd) {
  TInterruptingSignal signal;
  TPipe pipe;
  std::string received;
  TReadToEndResult read;
  std::thread reader([&] { read = ReadToEnd(pipe.FRead, received); });
  TInterruptingSignal::Interrupt(reader);  // blocked on the empty pipe: each signal is an EINTR
  ASSERT_EQ(WriteAll(pipe.FWrite, "late bytes"), 0);
  pipe.CloseWrite();
  reader.join();
  EXPECT_TRUE(read.Complete());
  EXPECT_EQ(received, "late bytes");
}

TEST(DescriptorIo, StopsBeforeThePieceThatPassesTheBound) {
  TPipe pipe;
  ASSERT_EQ(WriteAll(pipe.FWrite, "0123456789"), 0);
  pipe.CloseWrite();
  // What is already in the text counts: 4 + 10 bytes pass a bound of 12.
  std::string text = "head";
  const auto read = ReadToEnd(pipe.FRead, text, 12);
  EXPECT_TRUE(read.FTooLarge);
  EXPECT_EQ(read.FError, 0);
  EXPECT_EQ(text, "head");

  TPipe exact;
  ASSERT_EQ(WriteAll(exact.FWrite, "0123456789"), 0);
  exact.CloseWrite();
  std::string all;
  EXPECT_TRUE(ReadToEnd(exact.FRead, all, 10).Complete());
  EXPECT_EQ(all, "0123456789");
}

TEST(DescriptorIo, AnswersTheErrnoOfTheFailedCall) {
  TPipe pipe;
  // Each end of a pipe is open for one direction only.
  EXPECT_EQ(WriteAll(pipe.FRead, "x"), EBADF);
  std::string text;
  EXPECT_EQ(ReadToEnd(pipe.FWrite, text).FError, EBADF);
  EXPECT_EQ(WriteAll(pipe.FRead, ""), 0);  // nothing to write is no failure
}

}  // namespace
}  // namespace foundation
