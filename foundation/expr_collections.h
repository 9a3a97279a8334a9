// Small list classes of the expression parser: an owning list, a sorted owning list, the word table
// (sorted by name, case-insensitive, unique) and the token list of one expression.
// Positions are 0-based; a position outside the list throws EListError.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/expr_errors.h"
#include "foundation/expr_words.h"

namespace foundation {

[[noreturn]] void RaiseListIndexError(int aIndex);

// A list that owns its items.
template <class Item>
class TOCollection {
 public:
  explicit TOCollection(int aCapacity = 0) {
    if (aCapacity > 0) FItems.reserve(static_cast<size_t>(aCapacity));
  }
  virtual ~TOCollection() = default;
  TOCollection(const TOCollection&) = delete;
  TOCollection& operator=(const TOCollection&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  Item* Items(int aIndex) const { return FItems[CheckIndex(aIndex)].get(); }

  void Insert(int aIndex, std::unique_ptr<Item> aItem) {
    if (aIndex != Count()) CheckIndex(aIndex);
    FItems.insert(FItems.begin() + aIndex, std::move(aItem));
  }
  void Append(std::unique_ptr<Item> aItem) { FItems.push_back(std::move(aItem)); }
  // Removes the item at aIndex without destroying it; the caller receives it.
  std::unique_ptr<Item> Extract(int aIndex) {
    std::unique_ptr<Item> item = std::move(FItems[CheckIndex(aIndex)]);
    FItems.erase(FItems.begin() + aIndex);
    return item;
  }
  // Destroys an item (nothing for null).
  virtual void FreeItem(std::unique_ptr<Item> aItem) { aItem.reset(); }
  void AtFree(int aIndex) { FreeItem(Extract(aIndex)); }
  // Destroys every item; the list is empty afterwards even when a destructor throws.
  void FreeAll() {
    std::vector<std::unique_ptr<Item>> items = std::move(FItems);
    FItems.clear();
    for (auto& item : items) FreeItem(std::move(item));
  }
  void DoFree(Item* aItem) {
    for (int i = 0; i < Count(); ++i)
      if (FItems[static_cast<size_t>(i)].get() == aItem) return AtFree(i);
  }

 protected:
  size_t CheckIndex(int aIndex) const {
    if (aIndex < 0 || aIndex >= Count()) RaiseListIndexError(aIndex);
    return static_cast<size_t>(aIndex);
  }
  std::vector<std::unique_ptr<Item>> FItems;
};

// The same list without ownership: the items are observed.
template <class Item>
class TNoOwnerCollection {
 public:
  explicit TNoOwnerCollection(int aCapacity = 0) {
    if (aCapacity > 0) FItems.reserve(static_cast<size_t>(aCapacity));
  }
  virtual ~TNoOwnerCollection() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  Item* Items(int aIndex) const { return FItems[CheckIndex(aIndex)]; }
  void Append(Item* aItem) { FItems.push_back(aItem); }
  void Insert(int aIndex, Item* aItem) {
    if (aIndex != Count()) CheckIndex(aIndex);
    FItems.insert(FItems.begin() + aIndex, aItem);
  }
  void Delete(int aIndex) { FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(CheckIndex(aIndex))); }
  void Put(int aIndex, Item* aItem) { FItems[CheckIndex(aIndex)] = aItem; }
  void FreeItem(Item*) {}
  void Clear() { FItems.clear(); }

 protected:
  size_t CheckIndex(int aIndex) const {
    if (aIndex < 0 || aIndex >= Count()) RaiseListIndexError(aIndex);
    return static_cast<size_t>(aIndex);
  }
  std::vector<Item*> FItems;
};

// An owning list kept in the order of Compare on the items' keys.
template <class Item, class Key>
class TSortedCollection : public TOCollection<Item> {
 public:
  using TOCollection<Item>::TOCollection;
  bool Duplicates = false;

  virtual int Compare(const Key& aKey1, const Key& aKey2) const = 0;
  virtual Key KeyOf(const Item& aItem) const = 0;

  // Position of that very item, or -1.
  int IndexOf(const Item* aItem) const {
    int index = 0;
    if (aItem == nullptr || !Search(KeyOf(*aItem), index)) return -1;
    for (int i = index; i < this->Count(); ++i) {
      if (this->FItems[static_cast<size_t>(i)].get() == aItem) return i;
      if (Compare(KeyOf(*this->FItems[static_cast<size_t>(i)]), KeyOf(*aItem)) != 0) break;
    }
    return -1;
  }
  // Inserts at the searched position; a present key without Duplicates leaves the item out (returns null).
  Item* Add(std::unique_ptr<Item> aItem) {
    int index = 0;
    if (Search(KeyOf(*aItem), index) && !Duplicates) return nullptr;
    Item* item = aItem.get();
    this->Insert(index, std::move(aItem));
    return item;
  }
  // Removes (without destroying) an item of the same key, which the caller receives, then adds.
  std::unique_ptr<Item> AddReplace(std::unique_ptr<Item> aItem) {
    std::unique_ptr<Item> old;
    int index = 0;
    if (Search(KeyOf(*aItem), index)) old = this->Extract(index);
    Add(std::move(aItem));
    return old;
  }
  // Binary search: whether the key is present; aIndex receives its position (the first of equal keys
  // with Duplicates) or the position where it belongs.
  bool Search(const Key& aKey, int& aIndex) const {
    int low = 0;
    int high = this->Count() - 1;
    bool found = false;
    while (low <= high) {
      const int mid = low + (high - low) / 2;
      const int c = Compare(KeyOf(*this->FItems[static_cast<size_t>(mid)]), aKey);
      if (c < 0) {
        low = mid + 1;
      } else {
        high = mid - 1;
        if (c == 0) {
          found = true;
          if (!Duplicates) low = mid;
        }
      }
    }
    aIndex = low;
    return found;
  }
};

// The word table: words keyed by name, compared case-insensitively (ASCII); names are unique.
class TExpressList : public TSortedCollection<TExprWord, std::string_view> {
 public:
  using TSortedCollection::TSortedCollection;
  int Compare(const std::string_view& aKey1, const std::string_view& aKey2) const override;
  std::string_view KeyOf(const TExprWord& aItem) const override { return aItem.Name(); }
  // The word of that name, or null.
  TExprWord* Find(std::string_view aName) const;
  // Adds many words with one sort instead of one insertion each; as with Add, a word whose name is
  // already present (in the list or earlier in aWords) is left out and destroyed.
  void AddAll(std::vector<std::unique_ptr<TExprWord>> aWords);
};

// The token list of one expression; the words are observed.
class TExprCollection : public TNoOwnerCollection<TExprWord> {
 public:
  using TNoOwnerCollection::TNoOwnerCollection;
  // Brackets must balance and no ")" may come before its "(": else EParserException "Unequal brackets".
  void Check() const;
  // While the first token is "(" and its matching ")" is the last, removes both.
  void EraseExtraBrackets();
  // Position of the first token at or after aIStart, outside brackets opened after aIStart, whose
  // NFunctionArg is above 0 and (for aMinPrec >= 0) whose precedence is at least aMinPrec; -1 when none.
  int NextOper(int aIStart, int aMinPrec = -1) const;
  // Position of the ")" matching the "(" at aOpen, or -1.
  int MatchingBracket(int aOpen) const;
  const std::vector<TExprWord*>& Tokens() const { return FItems; }
};

}  // namespace foundation
