/*
 * Delivers queued changes one at a time, in the order they came. Both QueueNotifyChange forms
 * append to their queue and call DeliverAll, where FInProgress turns nested calls into mere
 * queuing. An entry stays at the head of its queue while it is delivered and leaves it by scope
 * exit, so exceptions take the same path as normal returns. Sequence numbers tell entries apart
 * when a listener clears the queue meanwhile.
 */
#include "core/app/model/notify_change_manager.h"

#include <algorithm>

namespace core {

namespace {

// Resets a flag when the scope ends, also when an exception leaves it.
class TFlagGuard {
 public:
  // The destructor writes false, not the earlier value, so a guard may be made only while the flag
  // is clear; DeliverAll returns before this point otherwise.
  explicit TFlagGuard(bool& aFlag) : FFlag(aFlag) { FFlag = true; }
  ~TFlagGuard() { FFlag = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  bool& FFlag;
};

// Removes the delivered head entry when the scope ends, whether its listener returned or raised.
template <class Queue>
class THeadRemover {
 public:
  THeadRemover(Queue& aQueue, std::uint64_t aSequence) : FQueue(aQueue), FSequence(aSequence) {}
  ~THeadRemover() {
    // After a Clear inside the listener, the head may be a newer entry with another number, and
    // popping it would lose a change that was never delivered.
    if (!FQueue.empty() && FQueue.front().FSequence == FSequence) FQueue.pop_front();
  }
  THeadRemover(const THeadRemover&) = delete;
  THeadRemover& operator=(const THeadRemover&) = delete;

 private:
  Queue& FQueue;
  std::uint64_t FSequence;
};

}  // namespace

// FInProgress and FNextSequence are left alone: a running loop still owns the flag, and restarted
// numbers could make a new entry look like the one being delivered.
void TNotifyChangeManager::Clear() {
  FItems.clear();
  FObjItems.clear();
  FNoUserActionOverride = false;
}

template <class Value, class Deliver>
void TNotifyChangeManager::DeliverAll(std::deque<TQueued<Value>>& aQueue, const Deliver& aDeliver) {
  if (FInProgress) return;
  TFlagGuard inProgress(FInProgress);
  while (!aQueue.empty()) {
    const TQueued<Value> head = aQueue.front();  // a copy: the listener may grow the queue
    THeadRemover remover(aQueue, head.FSequence);
    aDeliver(head.FValue);
  }
  NotifyDone();
}

void TNotifyChangeManager::NotifyDone() {
  if (FOnDone) FOnDone();
  // Walks a copy of the list, since a done handler may add or remove listeners and would otherwise
  // invalidate the iteration.
  for (const auto& listener : ListenerSnapshot())
    if (!listener->FRemoved && listener->FOnDone) listener->FOnDone();
}

std::uint64_t TNotifyChangeManager::AddListener(TNotifyChange aOnChange, TNotifyEvent aOnDone) {
  const std::uint64_t number = FNextListener++;
  FListeners.push_back(
      std::make_shared<TListener>(TListener{number, std::move(aOnChange), std::move(aOnDone)}));
  return number;
}

void TNotifyChangeManager::RemoveListener(std::uint64_t aListener) {
  const auto found = std::find_if(FListeners.begin(), FListeners.end(),
                                  [&](const auto& listener) { return listener->FNumber == aListener; });
  if (found == FListeners.end()) return;
  // A delivery that runs may hold it in its snapshot: the mark keeps it from being called again.
  (*found)->FRemoved = true;
  FListeners.erase(found);
}

void TNotifyChangeManager::QueueNotifyChange(std::int32_t aLastChangedItem, bool aIsUserAction,
                                             bool aSkipIfAlreadyInQueue) {
  const bool alreadyQueued =
      aSkipIfAlreadyInQueue && std::any_of(FItems.begin(), FItems.end(), [&](const auto& queued) {
        // The entry being delivered is still in the queue, so it counts as a duplicate as well.
        return queued.FValue.LastChangedItem == aLastChangedItem;
      });
  if (!alreadyQueued)
    FItems.push_back(
        {TItem::Create(aLastChangedItem, aIsUserAction && !FNoUserActionOverride), FNextSequence++});
  // Runs even when nothing was added, so entries left by an earlier exception or queued from a
  // done handler go out now.
  DeliverAll(FItems, [this](const TItem& aItem) {
    if (FOnChange) FOnChange(aItem.LastChangedItem, aItem.IsUserAction);
    for (const auto& listener : ListenerSnapshot())
      if (!listener->FRemoved && listener->FOnChange)
        listener->FOnChange(aItem.LastChangedItem, aItem.IsUserAction);
  });
}

void TNotifyChangeManager::QueueNotifyChange(const void* aObject) {
  FObjItems.push_back({aObject, FNextSequence++});
  DeliverAll(FObjItems, [this](const void* aItem) {
    if (FOnObjectChange) FOnObjectChange(aItem);
  });
}

}  // namespace core
