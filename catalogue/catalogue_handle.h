// A catalogue object together with a shared owner of the load it belongs to: what the core keeps of
// an anchor (or of any catalogue object) beyond the list it came from, in positions, results and the
// calculation thread's snapshot. As long as a handle lives, its object and everything the object
// refers to in its load and the loads that load depends on (records, temperature ranges, articles,
// head forms, groups) stay valid, whatever the readers load meanwhile. A raw pointer only
// observes: keep a handle, not the pointer, across anything that may reload the catalogue.
// Get a handle from a list (IExtendedList::HandleAt / HandleOf) or from an object that a list or
// handle currently keeps alive (TCatalogueHandle::Of). An object that no load made (tests, objects
// the caller owns) gets a handle that keeps nothing alive. Nothing here throws.
// Threads: handles may be copied, moved and dropped on any thread (shared_ptr counting), and the
// object of a published load only read. Two things do change after publication, on the main
// thread: each anchor load moves the anchors in and out of their groups' anchor lists
// (TGruppe::DuebelList), and UpdatePartnerDuebel links partner anchors. A calculation thread reads
// its anchors, records and ranges through its handles, not those links.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "catalogue/load_generation.h"

namespace catalogue {

template <class Item>
class TCatalogueHandle {
 public:
  TCatalogueHandle() = default;
  TCatalogueHandle(std::nullptr_t) {}
  // aGeneration must own aItem (directly or through its dependencies), or be nullptr for an object
  // no load owns.
  TCatalogueHandle(std::shared_ptr<const TLoadGeneration> aGeneration, Item* aItem)
      : FGeneration(aItem != nullptr ? std::move(aGeneration) : nullptr), FItem(aItem) {}
  // A handle of a derived class converts to one of its base class.
  template <class Other>
  requires std::is_convertible_v<Other*, Item*> TCatalogueHandle(const TCatalogueHandle<Other>& aOther)
      : FGeneration(aOther.Generation()), FItem(aOther.Get()) {}

  // A handle of an object that is alive now, owning the load the object belongs to. Call it while a
  // list or handle keeps the object alive; a null pointer gives an empty handle.
  static TCatalogueHandle Of(Item* aItem) {
    if (aItem == nullptr) return {};
    return TCatalogueHandle(static_cast<const TDBObject*>(aItem)->Generation(), aItem);
  }

  Item* Get() const { return FItem; }
  Item* operator->() const { return FItem; }
  Item& operator*() const { return *FItem; }
  explicit operator bool() const { return FItem != nullptr; }
  // The owner the handle holds; nullptr for an empty handle or an object no load owns.
  const std::shared_ptr<const TLoadGeneration>& Generation() const { return FGeneration; }
  void Reset() {
    FItem = nullptr;
    FGeneration.reset();
  }

  // Handles are equal when they refer to the same object.
  template <class Other>
  bool operator==(const TCatalogueHandle<Other>& aOther) const {
    return FItem == aOther.Get();
  }
  bool operator==(std::nullptr_t) const { return FItem == nullptr; }

 private:
  std::shared_ptr<const TLoadGeneration> FGeneration;
  Item* FItem = nullptr;
};

// The handle as a handle of a derived class (dynamic_cast); empty when the object is not one.
template <class Target, class Item>
TCatalogueHandle<Target> HandleCast(const TCatalogueHandle<Item>& aHandle) {
  return TCatalogueHandle<Target>(aHandle.Generation(), dynamic_cast<Target*>(aHandle.Get()));
}

class TCustomDuebel;
class TCustomDuebelAmerica;
class TCustomDuebelEU;

// The anchor handles the core keeps.
using TDuebelHandle = TCatalogueHandle<TCustomDuebel>;
using TDuebelAmericaHandle = TCatalogueHandle<TCustomDuebelAmerica>;
using TDuebelEUHandle = TCatalogueHandle<TCustomDuebelEU>;

}  // namespace catalogue
