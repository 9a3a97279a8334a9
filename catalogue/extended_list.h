// The catalogue list: a reference-counted (std::shared_ptr) list of catalogue objects that never
// owns its items: they belong to the load that made them (load_generation.h). A list keeps that
// load alive instead: the list a reader publishes holds a shared owner of its load (KeepAlive), and
// every list a query makes carries the load of the list it was asked, so a published list, any list
// derived from it, and the handles taken from them (HandleAt, HandleOf) stay valid after the source
// is dropped and the catalogue reloaded. A list that holds no owner of its own (the lists inside
// catalogue objects, filled by the mappers) hands its results the loads of its items. Item pointers
// only observe: keep a list or a handle, never a bare pointer, across a reload.
// Queries never change the list they are asked: they return a new list (in source order unless they
// sort) or a single item, nullptr when none matches. Item(index) and First/Last raise
// ECatalogueError when out of range. Not thread-safe: the catalogue is filled once and then only
// read; a list handed to another thread is not changed after.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "catalogue/catalogue_error.h"
#include "catalogue/catalogue_handle.h"
#include "catalogue/db_object.h"
#include "catalogue/load_generation.h"

namespace catalogue {

template <class Item>
class IExtendedList {
 public:
  using TPredicate = std::function<bool(const Item*)>;
  // Strict weak ordering: true when a comes before b.
  using TLess = std::function<bool(const Item*, const Item*)>;

  virtual ~IExtendedList() = default;

  // The items in list order.
  virtual const std::vector<Item*>& Items() const = 0;
  virtual std::size_t Count() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual Item* GetItem(std::size_t index) const = 0;

  virtual void Add(Item* item) = 0;
  virtual void Insert(std::size_t index, Item* item) = 0;
  virtual void AddRange(const std::vector<Item*>& items) = 0;
  // Removes the first occurrence of that very object; false when it is not in the list.
  virtual bool Remove(const Item* item) = 0;
  virtual void Delete(std::size_t index) = 0;
  virtual void Clear() = 0;

  virtual bool Contains(const Item* item) const = 0;
  // Position of the first occurrence, -1 when absent.
  virtual std::ptrdiff_t IndexOf(const Item* item) const = 0;
  virtual Item* First() const = 0;
  virtual Item* Last() const = 0;
  virtual Item* FirstOrDefault() const = 0;
  virtual Item* FirstOrDefault(const TPredicate& predicate) const = 0;
  virtual bool Any(const TPredicate& predicate) const = 0;
  virtual bool All(const TPredicate& predicate) const = 0;
  // A new plain list of the items that satisfy the predicate, in list order.
  virtual std::shared_ptr<IExtendedList<Item>> Where(const TPredicate& predicate) const = 0;
  // A new plain list of all items sorted ascending by less (stable).
  virtual std::shared_ptr<IExtendedList<Item>> Ordered(const TLess& less) const = 0;

  // Appends each item of source, in its order, unless this very object is already in the list;
  // a null source does nothing. Adding a list to itself leaves it unchanged.
  virtual void AddAllNew(const IExtendedList<Item>* source) = 0;
  void AddAllNew(const std::shared_ptr<IExtendedList<Item>>& source) { AddAllNew(source.get()); }
  virtual void ForEach(const std::function<void(Item*)>& proc) const = 0;
  // First item whose ID equals id (linear pass in list order); nullptr when none matches.
  virtual Item* GetByID(std::int32_t id) const = 0;

  // The shared owner of the load this list keeps alive; nullptr when it keeps none (a list of
  // objects the caller owns, or a list inside a catalogue object).
  virtual const std::shared_ptr<const TLoadGeneration>& Generation() const = 0;
  // The item at index with the load it belongs to (or this list's load, for an item no load made);
  // raises ECatalogueError when index is out of range.
  TCatalogueHandle<Item> HandleAt(std::size_t index) const { return HandleFor(GetItem(index)); }
  // A handle of that very object when it is in this list; an empty handle otherwise.
  TCatalogueHandle<Item> HandleOf(Item* item) const {
    return item != nullptr && Contains(item) ? HandleFor(item) : TCatalogueHandle<Item>();
  }

  auto begin() const { return Items().begin(); }
  auto end() const { return Items().end(); }

 private:
  TCatalogueHandle<Item> HandleFor(Item* item) const {
    std::shared_ptr<const TLoadGeneration> generation = static_cast<const TDBObject*>(item)->Generation();
    return TCatalogueHandle<Item>(generation ? std::move(generation) : Generation(), item);
  }
};

template <class Item>
class TExtendedList : public virtual IExtendedList<Item> {
 public:
  using typename IExtendedList<Item>::TPredicate;
  using typename IExtendedList<Item>::TLess;
  using IExtendedList<Item>::AddAllNew;

  TExtendedList() = default;
  explicit TExtendedList(std::vector<Item*> items) : FItems(std::move(items)) {}

  const std::vector<Item*>& Items() const override { return FItems; }
  std::size_t Count() const override { return FItems.size(); }
  bool IsEmpty() const override { return FItems.empty(); }
  Item* GetItem(std::size_t index) const override {
    if (index >= FItems.size()) ThrowIndexError(index);
    return FItems[index];
  }

  void Add(Item* item) override { FItems.push_back(item); }
  void Insert(std::size_t index, Item* item) override {
    if (index > FItems.size()) ThrowIndexError(index);
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(index), item);
  }
  void AddRange(const std::vector<Item*>& items) override {
    if (&items == &FItems) {
      const std::vector<Item*> copy = items;
      FItems.insert(FItems.end(), copy.begin(), copy.end());
    } else {
      FItems.insert(FItems.end(), items.begin(), items.end());
    }
  }
  bool Remove(const Item* item) override {
    const auto found = std::find(FItems.begin(), FItems.end(), item);
    if (found == FItems.end()) return false;
    FItems.erase(found);
    return true;
  }
  void Delete(std::size_t index) override {
    if (index >= FItems.size()) ThrowIndexError(index);
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void Clear() override { FItems.clear(); }

  bool Contains(const Item* item) const override {
    return std::find(FItems.begin(), FItems.end(), item) != FItems.end();
  }
  std::ptrdiff_t IndexOf(const Item* item) const override {
    const auto found = std::find(FItems.begin(), FItems.end(), item);
    return found == FItems.end() ? -1 : found - FItems.begin();
  }
  Item* First() const override {
    if (FItems.empty()) throw ECatalogueError("Sequence contains no elements");
    return FItems.front();
  }
  Item* Last() const override {
    if (FItems.empty()) throw ECatalogueError("Sequence contains no elements");
    return FItems.back();
  }
  Item* FirstOrDefault() const override { return FItems.empty() ? nullptr : FItems.front(); }
  Item* FirstOrDefault(const TPredicate& predicate) const override {
    for (Item* item : FItems)
      if (predicate(item)) return item;
    return nullptr;
  }
  bool Any(const TPredicate& predicate) const override {
    return std::any_of(FItems.begin(), FItems.end(), predicate);
  }
  bool All(const TPredicate& predicate) const override {
    return std::all_of(FItems.begin(), FItems.end(), predicate);
  }
  std::shared_ptr<IExtendedList<Item>> Where(const TPredicate& predicate) const override {
    return Filter<TExtendedList<Item>>(predicate);
  }
  std::shared_ptr<IExtendedList<Item>> Ordered(const TLess& less) const override {
    return Sorted<TExtendedList<Item>>(less);
  }

  void AddAllNew(const IExtendedList<Item>* source) override {
    if (source == nullptr) return;
    const std::vector<Item*> incoming = source->Items();  // a copy: source may be this list
    for (Item* item : incoming)
      if (!Contains(item)) FItems.push_back(item);
  }
  void ForEach(const std::function<void(Item*)>& proc) const override {
    for (Item* item : FItems) proc(item);
  }
  Item* GetByID(std::int32_t id) const override {
    static_assert(std::is_base_of_v<TDBObject, Item>, "catalogue lists hold TDBObject descendants");
    for (Item* item : FItems)
      if (item != nullptr && item->ID() == id) return item;
    return nullptr;
  }

  const std::shared_ptr<const TLoadGeneration>& Generation() const override { return FGeneration; }
  // Keeps aGeneration (the load of the items) alive as long as this list lives. Only for a list no
  // catalogue object of that load holds: the load would then keep itself alive. Adding items never
  // changes what a list keeps alive.
  void KeepAlive(std::shared_ptr<const TLoadGeneration> aGeneration) { FGeneration = std::move(aGeneration); }

 protected:
  // An empty list of class List (a catalogue list of any item class) that keeps alive what a result
  // of this list must: this list's load, or, for a list that keeps none, the loads of its items.
  // Every query builds its result on one of these.
  template <class List>
  std::shared_ptr<List> NewResult() const {
    auto result = std::make_shared<List>();
    result->KeepAlive(ResultGeneration());
    return result;
  }
  template <class List>
  std::shared_ptr<List> NewResult(std::vector<Item*> items) const {
    auto result = std::make_shared<List>(std::move(items));
    result->KeepAlive(ResultGeneration());
    return result;
  }

  // Helpers for the typed lists: a new list of class List (a TExtendedList<Item> descendant)
  // with the matching items in list order, or with all items sorted (stable).
  template <class List>
  std::shared_ptr<List> Filter(const TPredicate& predicate) const {
    auto result = NewResult<List>();
    for (Item* item : FItems)
      if (predicate(item)) result->Add(item);
    return result;
  }
  template <class List>
  std::shared_ptr<List> Sorted(const TLess& less) const {
    std::vector<Item*> items = FItems;
    std::stable_sort(items.begin(), items.end(), less);
    auto result = NewResult<List>();
    result->AddRange(items);
    return result;
  }

 private:
  [[noreturn]] static void ThrowIndexError(std::size_t index) {
    throw ECatalogueError("List index out of bounds (" + std::to_string(index) + ")");
  }

  std::shared_ptr<const TLoadGeneration> ResultGeneration() const {
    if (FGeneration) return FGeneration;
    std::vector<std::shared_ptr<const TLoadGeneration>> generations;
    const TLoadGeneration* last = nullptr;
    for (const Item* item : FItems) {
      if (item == nullptr) continue;
      std::shared_ptr<const TLoadGeneration> generation = static_cast<const TDBObject*>(item)->Generation();
      if (!generation || generation.get() == last) continue;  // items of one load come in runs
      last = generation.get();
      generations.push_back(std::move(generation));
    }
    return TLoadGeneration::Combine(generations);
  }

  std::vector<Item*> FItems;
  std::shared_ptr<const TLoadGeneration> FGeneration;
};

}  // namespace catalogue
