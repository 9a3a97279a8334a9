// The queue that brings every numbered change of the project to everything that shows it (the main
// window, each page, the picture, the preview) exactly once and in order, also when handling one change
// causes further changes. Delivery is synchronous: the outermost queuing call delivers every item, those
// a listener queues meanwhile included, then calls OnDone and each listener's done handler.
//
// - Listeners: the one OnChange slot, then any number added with AddListener, each item to each of them
//   in that order. A listener added during a delivery hears from the next item on; one removed during a
//   delivery hears nothing more, not even the rest of the current item.
// - A queuing call from inside a listener or from a done handler only queues; the running loop delivers
//   an item queued by a listener after the current one, and an item queued from a done handler waits
//   for the next queuing call (the loop has finished its scan when they run). No listener runs nested.
// - An exception from a listener (or a done handler) leaves the loop at once and reaches the caller of
//   the outermost call; the listeners behind it miss that item, which is dropped, so one failing item
//   cannot block every later change, and the items behind it wait for the next queuing call.
// - Clear empties the queues; a loop that runs at that moment simply finds nothing more to deliver.
// Ownership: the queues hold numbers and observed object pointers; the objects are not owned. The
// manager owns copies of the listeners' function objects; what they capture must outlive their
// registration (remove a listener before what it captures goes, or use TChangeListenerScope).
// Threads: interface thread only; no locks.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace core {

using TNotifyChange = std::function<void(std::int32_t aLastChangedItem, bool aIsUserAction)>;
using TNotifyObjectChange = std::function<void(const void* aObject)>;
using TNotifyEvent = std::function<void()>;

class TNotifyChangeManager {
 public:
  struct TItem {
    std::int32_t LastChangedItem = 0;
    bool IsUserAction = false;
    static TItem Create(std::int32_t aLastChangedItem, bool aIsUserAction) {
      return {aLastChangedItem, aIsUserAction};
    }
  };

  TNotifyChangeManager() = default;
  TNotifyChangeManager(const TNotifyChangeManager&) = delete;
  TNotifyChangeManager& operator=(const TNotifyChangeManager&) = delete;

  // Empties both queues and ends the user-action override.
  void Clear();

  // Queues a numbered change and, unless a delivery loop already runs, delivers everything queued.
  // With aSkipIfAlreadyInQueue, nothing is queued while an item of that number waits or is delivered.
  void QueueNotifyChange(std::int32_t aLastChangedItem, bool aIsUserAction, bool aSkipIfAlreadyInQueue);
  // The same for an object change (its listener is never set, so such items are dropped).
  void QueueNotifyChange(const void* aObject);

  // While true, every item queued is marked as no user action, whatever the caller passes.
  bool NoUserActionOverride() const { return FNoUserActionOverride; }
  void SetNoUserActionOverride(bool aValue) { FNoUserActionOverride = aValue; }
  const TNotifyChange& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyChange aValue) { FOnChange = std::move(aValue); }
  // Called when a delivery loop has emptied its queue.
  const TNotifyEvent& OnDone() const { return FOnDone; }
  void SetOnDone(TNotifyEvent aValue) { FOnDone = std::move(aValue); }

  // Number of numbered items waiting for delivery.
  std::size_t PendingCount() const { return FItems.size(); }

  // Adds a listener of the numbered items (and, when given, of the end of each delivery loop) behind
  // those already there; answers the number RemoveListener takes. Either function may be empty.
  std::uint64_t AddListener(TNotifyChange aOnChange, TNotifyEvent aOnDone = {});
  // Removes the listener of that number; a number no listener has is ignored.
  void RemoveListener(std::uint64_t aListener);
  // Listeners added with AddListener and not yet removed (the OnChange slot not counted).
  std::size_t ListenerCount() const { return FListeners.size(); }

 private:
  struct TListener {
    std::uint64_t FNumber;
    TNotifyChange FOnChange;
    TNotifyEvent FOnDone;
    bool FRemoved = false;
  };
  // What a delivery calls: the listeners at its start, each checked for removal before its call.
  std::vector<std::shared_ptr<TListener>> ListenerSnapshot() const { return FListeners; }
  void NotifyDone();

  // A queued entry; the sequence number tells the loop whether the head is still the entry it handed
  // to the listener (Clear may have removed it meanwhile).
  template <class Value>
  struct TQueued {
    Value FValue;
    std::uint64_t FSequence;
  };

  template <class Value, class Deliver>
  void DeliverAll(std::deque<TQueued<Value>>& aQueue, const Deliver& aDeliver);

  std::deque<TQueued<TItem>> FItems;
  std::deque<TQueued<const void*>> FObjItems;
  bool FInProgress = false;
  bool FNoUserActionOverride = false;
  TNotifyChange FOnChange;
  TNotifyObjectChange FOnObjectChange;  // nothing sets it
  TNotifyEvent FOnDone;
  std::uint64_t FNextSequence = 0;
  std::vector<std::shared_ptr<TListener>> FListeners;
  std::uint64_t FNextListener = 1;
};

// Listens to a change manager for the lifetime of the scope (a page, a picture, a preview): adds the
// listener on construction and removes it on destruction. The manager must outlive the scope.
class TChangeListenerScope {
 public:
  TChangeListenerScope(TNotifyChangeManager& aManager, TNotifyChange aOnChange, TNotifyEvent aOnDone = {})
      : FManager(aManager), FNumber(aManager.AddListener(std::move(aOnChange), std::move(aOnDone))) {}
  ~TChangeListenerScope() { FManager.RemoveListener(FNumber); }
  TChangeListenerScope(const TChangeListenerScope&) = delete;
  TChangeListenerScope& operator=(const TChangeListenerScope&) = delete;

 private:
  TNotifyChangeManager& FManager;
  std::uint64_t FNumber;
};

}  // namespace core
