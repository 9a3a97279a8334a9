// The catalogue list: a reference-counted (std::shared_ptr) list of catalogue objects that never
// owns its items. Items are observing pointers; the mappers own the objects until the next load,
// so a list must not outlive the catalogue it was filled from. Queries never change the list
// they are asked: they return a new list (in source order unless they sort) or a single item,
// nullptr when none matches. Item(index) and First/Last raise ECatalogueError when out of range.
// Not thread-safe: the catalogue is filled once and then only read.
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
#include "catalogue/db_object.h"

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

  auto begin() const { return Items().begin(); }
  auto end() const { return Items().end(); }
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

protected:
  // Helpers for the typed lists: a new list of class List (a TExtendedList<Item> descendant)
  // with the matching items in list order, or with all items sorted (stable).
  template <class List>
  std::shared_ptr<List> Filter(const TPredicate& predicate) const {
    auto result = std::make_shared<List>();
    for (Item* item : FItems)
      if (predicate(item)) result->Add(item);
    return result;
  }
  template <class List>
  std::shared_ptr<List> Sorted(const TLess& less) const {
    std::vector<Item*> items = FItems;
    std::stable_sort(items.begin(), items.end(), less);
    auto result = std::make_shared<List>();
    result->AddRange(items);
    return result;
  }

private:
  [[noreturn]] static void ThrowIndexError(std::size_t index) {
    throw ECatalogueError("List index out of bounds (" + std::to_string(index) + ")");
  }

  std::vector<Item*> FItems;
};

}  // namespace catalogue
