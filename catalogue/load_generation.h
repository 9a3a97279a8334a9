// The objects of one catalogue load. Every object a mapper reads is created in the generation of its
// load and lives as long as the generation does; the generation is shared by the mappers that load
// into it and by every list they publish (TKeptList), so a list handed out before a reload or a
// failed reload never refers to freed objects. A generation may keep the generation it was loaded
// against alive (anchors refer to articles and head forms of the base tables).
// Derived lists made by list queries do not extend the lifetime: like every catalogue list they must
// not outlive the list they were made from.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "catalogue/db_object.h"

namespace catalogue {

class TLoadGeneration {
public:
  TLoadGeneration() = default;
  TLoadGeneration(const TLoadGeneration&) = delete;
  TLoadGeneration& operator=(const TLoadGeneration&) = delete;

  // A new object owned by this generation.
  template <class Item>
  Item* Make() {
    auto item = std::make_unique<Item>();
    Item* raw = item.get();
    FObjects.push_back(std::move(item));
    return raw;
  }
  std::size_t Count() const { return FObjects.size(); }
  // Keeps another generation alive as long as this one lives.
  void DependOn(std::shared_ptr<const TLoadGeneration> other) {
    if (other && other.get() != this) FDependencies.push_back(std::move(other));
  }

private:
  std::vector<std::unique_ptr<TDBObject>> FObjects;
  std::vector<std::shared_ptr<const TLoadGeneration>> FDependencies;
};

// A catalogue list that keeps the generation of its items alive. List is one of the catalogue's
// list classes (TLandList, …); the owner of the list sets the generation whenever it refills it.
template <class List>
class TKeptList : public List {
public:
  using List::List;
  void KeepAlive(std::shared_ptr<const TLoadGeneration> generation) { FGeneration = std::move(generation); }
  const std::shared_ptr<const TLoadGeneration>& Generation() const { return FGeneration; }

private:
  std::shared_ptr<const TLoadGeneration> FGeneration;
};

}  // namespace catalogue
