/*
 * Checks with real pipe ends when an owner closes its descriptor and when it gives it up, by
 * keeping the raw number and asking the system about it after the owner has changed state.
 */
#include "foundation/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace foundation {
namespace {

// Whether aFd names an open descriptor of this process.
bool IsOpen(int aFd) {
  // F_GETFD only reads flags and fails on a closed number. The system hands out the lowest free
  // number again, so nothing may open a descriptor between the close and this check.
  return ::fcntl(aFd, F_GETFD) != -1;
}

// A pipe's two ends, each in an owner.
std::pair<TFileDescriptor, TFileDescriptor> NewPipe() {
  int fds[2];
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  return {TFileDescriptor(fds[0]), TFileDescriptor(fds[1])};
}

TEST(TFileDescriptor, ClosesWhatItHoldsWhenItGoes) {
  int raw = -1;
  {
    auto [readEnd, writeEnd] = NewPipe();
    raw = readEnd.Get();
    ASSERT_TRUE(IsOpen(raw));
  }
  EXPECT_FALSE(IsOpen(raw));
}

TEST(TFileDescriptor, HandsItsDescriptorOnWhenMovedAndClosesTheOneItReplaces) {
  auto [readEnd, writeEnd] = NewPipe();
  const int first = readEnd.Get();
  const int second = writeEnd.Get();
  TFileDescriptor moved(std::move(readEnd));
  EXPECT_FALSE(readEnd.Valid());
  EXPECT_EQ(moved.Get(), first);
  moved = std::move(writeEnd);
  EXPECT_FALSE(IsOpen(first));
  EXPECT_EQ(moved.Get(), second);
  EXPECT_TRUE(IsOpen(second));
}

TEST(TFileDescriptor, ReleasesWithoutClosingAndClosesOnDemand) {
  auto [readEnd, writeEnd] = NewPipe();
  // After the release the raw number belongs to the test, which has to close it itself.
  const int raw = readEnd.Release();
  EXPECT_FALSE(readEnd.Valid());
  EXPECT_TRUE(IsOpen(raw));
  ::close(raw);
  EXPECT_EQ(writeEnd.Close(), 0);
  EXPECT_FALSE(writeEnd.Valid());
  EXPECT_EQ(writeEnd.Close(), 0);  // nothing held: nothing to close
  const TFileDescriptor failedOpen(::open("/nonexistent/file", O_RDONLY | O_CLOEXEC));
  EXPECT_FALSE(failedOpen.Valid());
}

}  // namespace
}  // namespace foundation
