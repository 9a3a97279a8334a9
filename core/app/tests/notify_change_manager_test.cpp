#include "core/app/model/notify_change_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace core {
namespace {

// Records every delivery as "<number><u|s>" (user action or not) and every OnDone as "done", and
// watches that the listener never runs nested.
struct TRecorder {
  TNotifyChangeManager FManager;
  std::vector<std::string> FLog;
  int FDepth = 0;
  int FMaxDepth = 0;
  std::function<void(std::int32_t)> FReaction;  // what the listener does besides recording

  TRecorder() {
    FManager.SetOnChange([this](std::int32_t aItem, bool aIsUserAction) {
      FMaxDepth = std::max(FMaxDepth, ++FDepth);
      FLog.push_back(std::to_string(aItem) + (aIsUserAction ? "u" : "s"));
      struct TLeave {
        int& FDepthRef;
        ~TLeave() { --FDepthRef; }
      } leave{FDepth};
      if (FReaction) FReaction(aItem);
    });
    FManager.SetOnDone([this] { FLog.push_back("done"); });
  }
  void Queue(std::int32_t aItem, bool aSkip = false) { FManager.QueueNotifyChange(aItem, true, aSkip); }
};

using TLog = std::vector<std::string>;

TEST(TNotifyChangeManager, DeliversItemsQueuedByTheListenerAfterTheCurrentOneWithinTheOuterCall) {
  TRecorder r;
  r.FReaction = [&](std::int32_t aItem) {
    if (aItem == 2018) r.Queue(3);
    if (aItem == 3) r.Queue(7);
  };
  r.Queue(2018);
  EXPECT_EQ(r.FLog, (TLog{"2018u", "3u", "7u", "done"}));
  EXPECT_EQ(r.FMaxDepth, 1);
  EXPECT_EQ(r.FManager.PendingCount(), 0u);
}

TEST(TNotifyChangeManager, SkipsANumberThatIsQueuedOrBeingDelivered) {
  // The listener queues 5 twice while handling 1 (so 5 waits), and 1 again while 1 is delivered.
  struct TCase {
    bool FSkip;
    TLog FExpected;
  };
  const TCase cases[] = {{true, {"1u", "5u", "done"}}, {false, {"1u", "5u", "5u", "1u", "done"}}};
  for (const auto& c : cases) {
    TRecorder r;
    r.FReaction = [&](std::int32_t aItem) {
      if (aItem != 1 || r.FLog.size() > 1) return;
      r.Queue(5, c.FSkip);
      r.Queue(5, c.FSkip);
      r.Queue(1, c.FSkip);
    };
    r.Queue(1, c.FSkip);
    EXPECT_EQ(r.FLog, c.FExpected) << "skip " << c.FSkip;
  }
}

TEST(TNotifyChangeManager, DropsItemsWithoutListenerAndStillCallsOnDone) {
  TRecorder r;
  r.FManager.SetOnChange(nullptr);
  r.Queue(4);
  r.FManager.QueueNotifyChange(&r);  // the object form has no listener at all
  EXPECT_EQ(r.FLog, (TLog{"done", "done"}));
  EXPECT_EQ(r.FManager.PendingCount(), 0u);
}

TEST(TNotifyChangeManager, KeepsAnItemQueuedFromOnDoneForTheNextCall) {
  TRecorder r;
  bool queueFromDone = true;
  r.FManager.SetOnDone([&] {
    r.FLog.push_back("done");
    if (queueFromDone) r.Queue(9);
    queueFromDone = false;
  });
  r.Queue(1);
  EXPECT_EQ(r.FLog, (TLog{"1u", "done"}));
  EXPECT_EQ(r.FManager.PendingCount(), 1u);

  r.Queue(2);
  EXPECT_EQ(r.FLog, (TLog{"1u", "done", "9u", "2u", "done"}));
  EXPECT_EQ(r.FMaxDepth, 1);
}

TEST(TNotifyChangeManager, MarksItemsQueuedDuringTheOverrideAsNoUserAction) {
  TRecorder r;
  r.FManager.SetNoUserActionOverride(true);
  r.FManager.QueueNotifyChange(1, true, false);
  r.FManager.QueueNotifyChange(2, false, false);
  r.FManager.SetNoUserActionOverride(false);
  r.FManager.QueueNotifyChange(3, true, false);
  r.FManager.QueueNotifyChange(4, false, false);
  EXPECT_EQ(r.FLog, (TLog{"1s", "done", "2s", "done", "3u", "done", "4s", "done"}));
}

TEST(TNotifyChangeManager, DropsTheItemWhoseListenerRaisedAndDeliversTheRestNextTime) {
  TRecorder r;
  r.FReaction = [&](std::int32_t aItem) {
    if (aItem != 1) return;
    r.Queue(3);  // behind the failing item
    throw std::runtime_error("listener failed");
  };
  EXPECT_THROW(r.Queue(1), std::runtime_error);
  EXPECT_EQ(r.FLog, (TLog{"1u"}));
  EXPECT_EQ(r.FManager.PendingCount(), 1u);

  // The failed item is not delivered again; the waiting one comes first, and delivery works again.
  r.Queue(2);
  EXPECT_EQ(r.FLog, (TLog{"1u", "3u", "2u", "done"}));
  EXPECT_EQ(r.FManager.PendingCount(), 0u);
}

TEST(TNotifyChangeManager, ClearFromTheListenerEndsTheLoopWithoutNestingLaterItems) {
  TRecorder r;
  r.FReaction = [&](std::int32_t aItem) {
    if (aItem != 1) return;
    r.FManager.Clear();
    r.Queue(6);
  };
  r.FManager.SetNoUserActionOverride(true);
  r.FManager.QueueNotifyChange(1, true, false);
  EXPECT_EQ(r.FLog, (TLog{"1s", "6u", "done"}));
  EXPECT_EQ(r.FMaxDepth, 1);
  EXPECT_FALSE(r.FManager.NoUserActionOverride());
}

// Several listeners (window, page, picture): each hears every item in the order they were added, the
// OnChange slot first, and every one of them hears an item a listener queued, within the same call.
TEST(TNotifyChangeManager, DeliversEveryItemToEveryListenerInTheOrderTheyWereAdded) {
  TRecorder r;
  TLog log;
  r.FReaction = [&](std::int32_t aItem) {
    if (aItem == 1) r.Queue(2);
  };
  const auto page = r.FManager.AddListener(
      [&](std::int32_t aItem, bool) { log.push_back("page " + std::to_string(aItem)); },
      [&] { log.push_back("page done"); });
  r.FManager.AddListener([&](std::int32_t aItem, bool aUser) {
    log.push_back("picture " + std::to_string(aItem) + (aUser ? "u" : "s"));
  });
  EXPECT_EQ(r.FManager.ListenerCount(), 2u);
  r.Queue(1);
  EXPECT_EQ(r.FLog, (TLog{"1u", "2u", "done"}));
  EXPECT_EQ(log, (TLog{"page 1", "picture 1u", "page 2", "picture 2u", "page done"}));

  r.FManager.RemoveListener(page);
  r.FManager.RemoveListener(page);  // a second time is ignored
  log.clear();
  r.Queue(3);
  EXPECT_EQ(log, (TLog{"picture 3u"}));
  EXPECT_EQ(r.FManager.ListenerCount(), 1u);
}

// A page that closes while an item is delivered (its listener removed by another one) is never called
// again, not even for the rest of that item; a listener added meanwhile hears from the next item on.
TEST(TNotifyChangeManager, ListenersRemovedOrAddedDuringADeliveryHearFromTheNextItemOnOrNotAtAll) {
  TRecorder r;
  TLog log;
  std::optional<TChangeListenerScope> page;
  std::optional<TChangeListenerScope> preview;
  r.FManager.AddListener([&](std::int32_t aItem, bool) {
    log.push_back("window " + std::to_string(aItem));
    if (aItem != 1) return;
    page.reset();
    preview.emplace(r.FManager,
                    [&](std::int32_t aNext, bool) { log.push_back("preview " + std::to_string(aNext)); });
    r.Queue(2);
  });
  page.emplace(r.FManager, [&](std::int32_t aItem, bool) { log.push_back("page " + std::to_string(aItem)); });
  r.Queue(1);
  EXPECT_EQ(log, (TLog{"window 1", "window 2", "preview 2"}));
  preview.reset();
  EXPECT_EQ(r.FManager.ListenerCount(), 1u);
}

// A listener that raises keeps the item from the listeners behind it; they hear the next items.
TEST(TNotifyChangeManager, AListenerThatRaisesKeepsOnlyThatItemFromTheListenersBehindIt) {
  TRecorder r;
  TLog log;
  r.FManager.AddListener([&](std::int32_t aItem, bool) {
    if (aItem == 1) throw std::runtime_error("page failed");
  });
  r.FManager.AddListener([&](std::int32_t aItem, bool) { log.push_back(std::to_string(aItem)); });
  EXPECT_THROW(r.Queue(1), std::runtime_error);
  r.Queue(2);
  EXPECT_EQ(log, (TLog{"2"}));
  EXPECT_EQ(r.FLog, (TLog{"1u", "2u", "done"}));
}

}  // namespace
}  // namespace core
