#include "platform/thread_priority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace platform {
namespace {

// The value is the thread's own: the thread that lowers itself yields, the one that made it does not.
TEST(ThreadPriority, LowersOnlyTheCallingThread) {
  const int before = CurrentThreadNice();
  int inWorker = before;
  bool lowered = false;
  std::thread worker([&] {
    lowered = LowerCurrentThreadPriority();
    inWorker = CurrentThreadNice();
  });
  worker.join();
  ASSERT_TRUE(lowered);
  EXPECT_EQ(inWorker, std::min(before + cBackgroundNiceSteps, 19));
  EXPECT_EQ(CurrentThreadNice(), before);
}

// Lowering again never goes past the weakest value the system knows.
TEST(ThreadPriority, StopsAtTheWeakestValue) {
  int last = 0;
  std::thread worker([&] {
    for (int i = 0; i < 4; ++i) LowerCurrentThreadPriority();
    last = CurrentThreadNice();
  });
  worker.join();
  EXPECT_EQ(last, 19);
}

}  // namespace
}  // namespace platform
