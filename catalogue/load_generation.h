// The objects of one catalogue load. Every object a mapper reads is created in the generation of its
// load (Make) and lives as long as the generation does. Whoever holds a shared owner of the
// generation keeps every object of the load valid, across reloads and failed reloads: the mappers
// while the load is current, every catalogue list that refers to its objects (extended_list.h),
// and the handles the core keeps of single objects (catalogue_handle.h). A generation may keep the
// generation it was loaded against alive (anchors refer to articles and head forms of the base
// tables), so an owner of the anchor load keeps the master data it refers to as well.
// An object made here knows its generation (TDBObject::Generation), so a handle or a list can find
// the load of an object it is given. Nothing here throws except std::bad_alloc. A generation is
// filled on the main thread before it is published; after that it is only read, and its owners
// may be copied and dropped on any thread.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "catalogue/db_object.h"

namespace catalogue {

class TLoadGeneration : public std::enable_shared_from_this<TLoadGeneration> {
 public:
  TLoadGeneration() = default;
  TLoadGeneration(const TLoadGeneration&) = delete;
  TLoadGeneration& operator=(const TLoadGeneration&) = delete;
  // The objects go before the generations they may refer to.
  ~TLoadGeneration() { FObjects.clear(); }

  // A new object owned by this generation. When the generation is held by a std::shared_ptr (as
  // every load's is), the object records it as its generation.
  template <class Item>
  Item* Make() {
    auto item = std::make_unique<Item>();
    Item* raw = item.get();
    static_cast<TDBObject*>(raw)->FGeneration = weak_from_this();
    FObjects.push_back(std::move(item));
    return raw;
  }
  std::size_t Count() const { return FObjects.size(); }
  // Keeps another generation alive as long as this one lives.
  void DependOn(std::shared_ptr<const TLoadGeneration> other) {
    if (other && other.get() != this) FDependencies.push_back(std::move(other));
  }

  // One owner for several generations: nullptr for none, the generation itself for one (or for
  // repeats of one), otherwise a new empty generation that depends on each.
  static std::shared_ptr<const TLoadGeneration> Combine(
      const std::vector<std::shared_ptr<const TLoadGeneration>>& generations) {
    std::vector<std::shared_ptr<const TLoadGeneration>> distinct;
    for (const auto& generation : generations) {
      if (!generation) continue;
      bool seen = false;
      for (const auto& known : distinct) seen = seen || known == generation;
      if (!seen) distinct.push_back(generation);
    }
    if (distinct.empty()) return nullptr;
    if (distinct.size() == 1) return distinct.front();
    auto combined = std::make_shared<TLoadGeneration>();
    for (auto& generation : distinct) combined->DependOn(std::move(generation));
    return combined;
  }

 private:
  std::vector<std::unique_ptr<TDBObject>> FObjects;
  std::vector<std::shared_ptr<const TLoadGeneration>> FDependencies;
};

// The name the mappers use for a list they publish. Every catalogue list keeps the generation of
// its items alive (IExtendedList::KeepAlive / Generation); the owner of a published list sets the
// generation whenever it refills it.
template <class List>
using TKeptList = List;

}  // namespace catalogue
