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

[[noreturn]] void RaiseListIndexError(int AIndex);

// A list that owns its items.
template <class Item>
class TOCollection {
 public:
  explicit TOCollection(int ACapacity = 0) {
    if (ACapacity > 0) FItems.reserve(static_cast<size_t>(ACapacity));
  }
  virtual ~TOCollection() = default;
  TOCollection(const TOCollection&) = delete;
  TOCollection& operator=(const TOCollection&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  Item* Items(int AIndex) const { return FItems[CheckIndex(AIndex)].get(); }

  void Insert(int AIndex, std::unique_ptr<Item> AItem) {
    if (AIndex != Count()) CheckIndex(AIndex);
    FItems.insert(FItems.begin() + AIndex, std::move(AItem));
  }
  void Append(std::unique_ptr<Item> AItem) { FItems.push_back(std::move(AItem)); }
  // Removes the item at AIndex without destroying it; the caller receives it.
  std::unique_ptr<Item> Extract(int AIndex) {
    std::unique_ptr<Item> item = std::move(FItems[CheckIndex(AIndex)]);
    FItems.erase(FItems.begin() + AIndex);
    return item;
  }
  // Destroys an item (nothing for null).
  virtual void FreeItem(std::unique_ptr<Item> AItem) { AItem.reset(); }
  void AtFree(int AIndex) { FreeItem(Extract(AIndex)); }
  // Destroys every item; the list is empty afterwards even when a destructor throws.
  void FreeAll() {
    std::vector<std::unique_ptr<Item>> items = std::move(FItems);
    FItems.clear();
    for (auto& item : items) FreeItem(std::move(item));
  }
  void DoFree(Item* AItem) {
    for (int i = 0; i < Count(); ++i)
      if (FItems[static_cast<size_t>(i)].get() == AItem) return AtFree(i);
  }

 protected:
  size_t CheckIndex(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count()) RaiseListIndexError(AIndex);
    return static_cast<size_t>(AIndex);
  }
  std::vector<std::unique_ptr<Item>> FItems;
};

// The same list without ownership: the items are observed.
template <class Item>
class TNoOwnerCollection {
 public:
  explicit TNoOwnerCollection(int ACapacity = 0) {
    if (ACapacity > 0) FItems.reserve(static_cast<size_t>(ACapacity));
  }
  virtual ~TNoOwnerCollection() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  Item* Items(int AIndex) const { return FItems[CheckIndex(AIndex)]; }
  void Append(Item* AItem) { FItems.push_back(AItem); }
  void Insert(int AIndex, Item* AItem) {
    if (AIndex != Count()) CheckIndex(AIndex);
    FItems.insert(FItems.begin() + AIndex, AItem);
  }
  void Delete(int AIndex) { FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(CheckIndex(AIndex))); }
  void Put(int AIndex, Item* AItem) { FItems[CheckIndex(AIndex)] = AItem; }
  void FreeItem(Item*) {}
  void Clear() { FItems.clear(); }

 protected:
  size_t CheckIndex(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count()) RaiseListIndexError(AIndex);
    return static_cast<size_t>(AIndex);
  }
  std::vector<Item*> FItems;
};

// An owning list kept in the order of Compare on the items' keys.
template <class Item, class Key>
class TSortedCollection : public TOCollection<Item> {
 public:
  using TOCollection<Item>::TOCollection;
  bool Duplicates = false;

  virtual int Compare(const Key& Key1, const Key& Key2) const = 0;
  virtual Key KeyOf(const Item& AItem) const = 0;

  // Position of that very item, or -1.
  int IndexOf(const Item* AItem) const {
    int index = 0;
    if (AItem == nullptr || !Search(KeyOf(*AItem), index)) return -1;
    for (int i = index; i < this->Count(); ++i) {
      if (this->FItems[static_cast<size_t>(i)].get() == AItem) return i;
      if (Compare(KeyOf(*this->FItems[static_cast<size_t>(i)]), KeyOf(*AItem)) != 0) break;
    }
    return -1;
  }
  // Inserts at the searched position; a present key without Duplicates leaves the item out (returns null).
  Item* Add(std::unique_ptr<Item> AItem) {
    int index = 0;
    if (Search(KeyOf(*AItem), index) && !Duplicates) return nullptr;
    Item* item = AItem.get();
    this->Insert(index, std::move(AItem));
    return item;
  }
  // Removes (without destroying) an item of the same key, which the caller receives, then adds.
  std::unique_ptr<Item> AddReplace(std::unique_ptr<Item> AItem) {
    std::unique_ptr<Item> old;
    int index = 0;
    if (Search(KeyOf(*AItem), index)) old = this->Extract(index);
    Add(std::move(AItem));
    return old;
  }
  // Binary search: whether the key is present; AIndex receives its position (the first of equal keys
  // with Duplicates) or the position where it belongs.
  bool Search(const Key& AKey, int& AIndex) const {
    int low = 0;
    int high = this->Count() - 1;
    bool found = false;
    while (low <= high) {
      const int mid = low + (high - low) / 2;
      const int c = Compare(KeyOf(*this->FItems[static_cast<size_t>(mid)]), AKey);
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
    AIndex = low;
    return found;
  }
};

// The word table: words keyed by name, compared case-insensitively (ASCII); names are unique.
class TExpressList : public TSortedCollection<TExprWord, std::string_view> {
 public:
  using TSortedCollection::TSortedCollection;
  int Compare(const std::string_view& Key1, const std::string_view& Key2) const override;
  std::string_view KeyOf(const TExprWord& AItem) const override { return AItem.Name(); }
  // The word of that name, or null.
  TExprWord* Find(std::string_view AName) const;
  // Adds many words with one sort instead of one insertion each; as with Add, a word whose name is
  // already present (in the list or earlier in AWords) is left out and destroyed.
  void AddAll(std::vector<std::unique_ptr<TExprWord>> AWords);
};

// The token list of one expression; the words are observed.
class TExprCollection : public TNoOwnerCollection<TExprWord> {
 public:
  using TNoOwnerCollection::TNoOwnerCollection;
  // Brackets must balance and no ")" may come before its "(": else EParserException "Unequal brackets".
  void Check() const;
  // While the first token is "(" and its matching ")" is the last, removes both.
  void EraseExtraBrackets();
  // Position of the first token at or after IStart, outside brackets opened after IStart, whose
  // NFunctionArg is above 0 and (for AMinPrec >= 0) whose precedence is at least AMinPrec; -1 when none.
  int NextOper(int IStart, int AMinPrec = -1) const;
  // Position of the ")" matching the "(" at AOpen, or -1.
  int MatchingBracket(int AOpen) const;
  const std::vector<TExprWord*>& Tokens() const { return FItems; }
};

}  // namespace foundation
