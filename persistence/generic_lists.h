// The generic list classes that persisted models derive from or hold: TList<Item> (values) and
// TObjectList<Item> (owned objects). Both frameworks recognise them, and every class derived from
// them, as lists: their descriptions carry the list access and the qualified names
// "System.Generics.Collections.TList<...>" and "System.Generics.Collections.TObjectList<...>".
// Index errors throw EPersistenceError. TObjectList owns its items (null items are allowed).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "persistence/persistence_error.h"
#include "persistence/type_info.h"

namespace persistence {

template <class Item>
class TList {
 public:
  TList() = default;
  TList(std::initializer_list<Item> items) : FItems(items) {}
  virtual ~TList() = default;

  std::size_t Count() const { return FItems.size(); }
  bool IsEmpty() const { return FItems.empty(); }
  void Add(Item item) { FItems.push_back(std::move(item)); }
  void Clear() { FItems.clear(); }
  void Delete(std::size_t index) {
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(CheckIndex(index)));
  }
  Item& operator[](std::size_t index) { return FItems[CheckIndex(index)]; }
  const Item& operator[](std::size_t index) const { return FItems[CheckIndex(index)]; }
  auto begin() { return FItems.begin(); }
  auto end() { return FItems.end(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  std::vector<Item>& Items() { return FItems; }
  const std::vector<Item>& Items() const { return FItems; }

  using DvSelf = TList;
  using DvParent = void;
  static constexpr bool DvIsRecord = false;
  static constexpr std::string_view DvUnitName() { return "System.Generics.Collections"; }
  static std::string DvTypeName() { return "TList<" + detail::TypeNameOf<Item>() + ">"; }

 private:
  std::size_t CheckIndex(std::size_t index) const {
    if (index >= FItems.size()) throw EPersistenceError("List index out of bounds");
    return index;
  }
  std::vector<Item> FItems;
};

template <class Item>
class TObjectList {
 public:
  TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  virtual ~TObjectList() = default;

  std::size_t Count() const { return FItems.size(); }
  bool IsEmpty() const { return FItems.empty(); }
  // Takes ownership; returns the item.
  Item* Add(std::unique_ptr<Item> item) {
    FItems.push_back(std::move(item));
    return FItems.back().get();
  }
  template <class Derived = Item, class... Args>
  Derived* Emplace(Args&&... args) {
    auto item = std::make_unique<Derived>(std::forward<Args>(args)...);
    Derived* result = item.get();
    FItems.push_back(std::move(item));
    return result;
  }
  void Clear() { FItems.clear(); }
  void Delete(std::size_t index) {
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(CheckIndex(index)));
  }
  // Removes the item from the list and hands it to the caller.
  std::unique_ptr<Item> Extract(std::size_t index) {
    std::unique_ptr<Item> item = std::move(FItems[CheckIndex(index)]);
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }
  Item* operator[](std::size_t index) const { return FItems[CheckIndex(index)].get(); }
  Item* Items(std::size_t index) const { return (*this)[index]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  std::vector<std::unique_ptr<Item>>& Storage() { return FItems; }
  const std::vector<std::unique_ptr<Item>>& Storage() const { return FItems; }

  using DvSelf = TObjectList;
  using DvParent = void;
  static constexpr bool DvIsRecord = false;
  static constexpr std::string_view DvUnitName() { return "System.Generics.Collections"; }
  static std::string DvTypeName() { return "TObjectList<" + detail::TypeNameOf<Item>() + ">"; }

 private:
  std::size_t CheckIndex(std::size_t index) const {
    if (index >= FItems.size()) throw EPersistenceError("List index out of bounds");
    return index;
  }
  std::vector<std::unique_ptr<Item>> FItems;
};

namespace detail {

template <class Item>
struct TListSupport<TList<Item>> {
  static const TListAccess* Get() {
    static const TListAccess access = [] {
      TListAccess a;
      a.OwnsObjects = false;
      a.ItemType = [] { return &TypeInfoOf<Item>(); };
      a.Count = [](void* list) { return static_cast<TList<Item>*>(list)->Count(); };
      a.Clear = [](void* list) { static_cast<TList<Item>*>(list)->Clear(); };
      a.Resize = [](void* list, std::size_t n) { static_cast<TList<Item>*>(list)->Items().resize(n); };
      a.ItemAddress = [](void* list, std::size_t index) -> void* {
        auto& items = static_cast<TList<Item>*>(list)->Items();
        return index < items.size() ? static_cast<void*>(&items[index]) : nullptr;
      };
      return a;
    }();
    return &access;
  }
};

template <class Item>
struct TListSupport<TObjectList<Item>> {
  static const TListAccess* Get() {
    static const TListAccess access = [] {
      TListAccess a;
      a.OwnsObjects = true;
      a.ItemType = []() -> const TTypeInfo* { return &ClassInfoOf<Item>(); };
      a.Count = [](void* list) { return static_cast<TObjectList<Item>*>(list)->Count(); };
      a.Clear = [](void* list) { static_cast<TObjectList<Item>*>(list)->Clear(); };
      a.Item = [](void* list, std::size_t index) -> TInstance {
        auto& items = static_cast<TObjectList<Item>*>(list)->Storage();
        if (index >= items.size() || !items[index]) return {};
        return InstanceOf(*items[index]);
      };
      a.Append = [](void* list, TInstance created) {
        std::unique_ptr<Item> holder;
        const auto& info = static_cast<const TObjectHolderInfo&>(TypeInfoOf<std::unique_ptr<Item>>());
        if (!info.Assign(&holder, created)) return false;
        static_cast<TObjectList<Item>*>(list)->Add(std::move(holder));
        return true;
      };
      return a;
    }();
    return &access;
  }
};

}  // namespace detail
}  // namespace persistence
