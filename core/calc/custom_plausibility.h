// Design problems as entries of a list instead of exceptions: the severity of a problem, one entry, and
// the generic owning list every check writes into (the anchor's list and the project-wide list derive
// from it, see duebel_plausibility.h). Compiled into the program and both calculation libraries.
//
// Threads: no list is locked. A list is written by one thread at a time (the calculation thread for an
// anchor result's list, the interface thread for the project-wide list) and read by another only after
// it has been handed over.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ascii_text.h"
#include "persistence/enum_set.h"
#include "persistence/generic_lists.h"
#include "persistence/type_info.h"

namespace core {

// How serious a problem is; a larger ordinal is more serious. The checks of the program write Error and
// Warning only; an Error in the project-wide list refuses a calculation, one in an anchor's list skips
// that anchor.
DV_ENUM(TSeverityType, "CustomPlausibility", Note, Hint, Warning, Error, Fatal)
using TSeverityTypeSet = persistence::TEnumSet<TSeverityType>;

// One entry: a severity and the message as shown.
class TPlausibilityItem {
 public:
  TPlausibilityItem() = default;
  TPlausibilityItem(TSeverityType aSeverity, std::string aText)
      : FSeverity(aSeverity), FText(std::move(aText)) {}
  TPlausibilityItem(const TPlausibilityItem&) = delete;
  TPlausibilityItem& operator=(const TPlausibilityItem&) = delete;
  virtual ~TPlausibilityItem() = default;

  TSeverityType Severity() const { return FSeverity; }
  void SetSeverity(TSeverityType aValue) { FSeverity = aValue; }
  const std::string& Text() const { return FText; }
  void SetText(std::string aValue) { FText = std::move(aValue); }

  // Copies severity and text (a descendant copies its own fields too).
  virtual void Assign(const TPlausibilityItem& aSource) {
    FSeverity = aSource.FSeverity;
    FText = aSource.FText;
  }

  TSeverityType FSeverity = TSeverityType::Note;
  std::string FText;  // UTF-8

  DV_CLASS(TPlausibilityItem, void, "CustomPlausibility")
  static void DvDescribe(persistence::TClassBuilder<TPlausibilityItem>& c) {
    c.Field(DV_FIELD(FSeverity));
    c.Field(DV_FIELD(FText));
  }
};

// Higher severity first, then the texts ascending without regard to the case of ASCII letters.
int CompareSeverityThenText(const TPlausibilityItem& aLeft, const TPlausibilityItem& aRight);

// An owning list of entries of class Item (a TPlausibilityItem with a parameterless constructor). Entries
// stay in the order they were added unless Sort is called; Sort orders by CompareItems, which a
// descendant overrides. Null entries (never made by the list itself) are skipped by every query.
template <class Item>
class TCustomPlausibilityList : public persistence::TObjectList<Item> {
 public:
  using TBase = persistence::TObjectList<Item>;
  TCustomPlausibilityList() = default;

  // The entries of severity exactly Error, in list order; they stay owned by the list.
  std::vector<Item*> GetErrors() const {
    std::vector<Item*> result;
    for (const auto& item : this->Storage())
      if (item && item->FSeverity == TSeverityType::Error) result.push_back(item.get());
    return result;
  }

  bool HasItem() const { return !this->IsEmpty(); }
  // Some entry's text is exactly aText (case-sensitive).
  bool HasItem(std::string_view aText) const {
    return AnyItem([&](const Item& i) { return i.FText == aText; });
  }
  bool HasItem(TSeverityType aSeverity, std::string_view aText) const {
    return AnyItem([&](const Item& i) { return i.FSeverity == aSeverity && i.FText == aText; });
  }
  // Exactly that severity: a list of Fatal entries only has no error.
  bool HasHint() const { return HasSeverities({TSeverityType::Hint}); }
  bool HasWarning() const { return HasSeverities({TSeverityType::Warning}); }
  bool HasError() const { return HasSeverities({TSeverityType::Error}); }
  bool HasHintOrHigher() const { return HasAtLeast(TSeverityType::Hint); }
  bool HasWarningOrHigher() const { return HasAtLeast(TSeverityType::Warning); }
  bool HasErrorOrHigher() const { return HasAtLeast(TSeverityType::Error); }
  bool HasSeverities(TSeverityTypeSet aSeverities) const {
    return AnyItem([&](const Item& i) { return aSeverities.Contains(i.FSeverity); });
  }

  // Makes this list a deep copy of aSource: new entries filled by their Assign, in source order.
  // Assigning a list to itself leaves it as it is.
  void Assign(const TCustomPlausibilityList& aSource) {
    if (&aSource == this) return;
    this->Clear();
    for (const auto& item : aSource.Storage()) {
      if (!item) continue;
      auto copy = std::make_unique<Item>();
      copy->Assign(*item);
      this->Add(std::move(copy));
    }
  }

  // Appends an entry unless one with this severity and text stands already (whatever its other fields);
  // the new entry, or null when nothing was added.
  Item* AddItem(TSeverityType aSeverity, std::string_view aText) {
    if (HasItem(aSeverity, aText)) return nullptr;
    auto item = std::make_unique<Item>();
    item->FSeverity = aSeverity;
    item->FText = std::string(aText);
    return this->Add(std::move(item));
  }
  Item* AddNote(std::string_view aText) { return AddItem(TSeverityType::Note, aText); }
  Item* AddHint(std::string_view aText) { return AddItem(TSeverityType::Hint, aText); }
  Item* AddWarning(std::string_view aText) { return AddItem(TSeverityType::Warning, aText); }
  Item* AddError(std::string_view aText) { return AddItem(TSeverityType::Error, aText); }

  // The order of Sort: negative when aLeft comes first, 0 when either order will do.
  virtual int CompareItems(const Item& aLeft, const Item& aRight) const {
    return CompareSeverityThenText(aLeft, aRight);
  }
  // Orders the entries by CompareItems; entries that compare equal keep their order, null entries go last.
  void Sort() {
    std::stable_sort(this->Storage().begin(), this->Storage().end(),
                     [this](const std::unique_ptr<Item>& a, const std::unique_ptr<Item>& b) {
                       if (!a || !b) return a != nullptr && b == nullptr;
                       return CompareItems(*a, *b) < 0;
                     });
  }

  using DvSelf = TCustomPlausibilityList;
  using DvParent = TBase;
  static constexpr bool DvIsRecord = false;
  static constexpr std::string_view DvUnitName() { return "CustomPlausibility"; }
  static std::string DvTypeName() {
    return "TCustomPlausibilityList<" + persistence::detail::TypeNameOf<Item>() + ">";
  }

 protected:
  template <class Predicate>
  bool AnyItem(Predicate aPredicate) const {
    for (const auto& item : this->Storage())
      if (item && aPredicate(*item)) return true;
    return false;
  }
  bool HasAtLeast(TSeverityType aSeverity) const {
    return AnyItem([&](const Item& i) { return i.FSeverity >= aSeverity; });
  }
};

}  // namespace core
