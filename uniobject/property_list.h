// The owning lists of properties: TPropertyList (long properties of an object or type) and
// TPropertyList_Short (an object's short values and its references). Both create the class of a kind
// (property_kinds.h), look items up by ID, and read and write their stream envelopes.
//
// Ownership: the list owns its items; ParentObject only observes and is handed to every item the list
// creates. Failures: bad positions go through CheckListPosition; creation and stream failures are
// shown or raised as the switches of uni_dialogs.h say. Not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uniobject/property_kinds.h"

namespace uniobject {

// What both lists share: slots, positions and lookups by ID.
template <class Item>
class TCustomPropertyList {
 public:
  explicit TCustomPropertyList(TUniversalObject* aParentObject) : FParentObject(aParentObject) {}
  virtual ~TCustomPropertyList() = default;
  TCustomPropertyList(const TCustomPropertyList&) = delete;
  TCustomPropertyList& operator=(const TCustomPropertyList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // nullptr (and the position message) for a bad position.
  Item* Get(int aIndex) const;
  TUniversalObject* ParentObject() const { return FParentObject; }
  void SetParentObject(TUniversalObject* aValue) { FParentObject = aValue; }

  // Appends aItem itself; nullptr for nullptr.
  Item* Add(std::unique_ptr<Item> aItem);
  // Frees the item at aIndex; false for a bad position.
  bool Delete(int aIndex);
  std::unique_ptr<Item> Extract(int aIndex);
  // Puts aItem (taken from the caller) in the slot at aIndex and hands the item it replaces back
  // to the caller; nullptr, and aItem stays with the caller, for a bad position or a null aItem.
  std::unique_ptr<Item> Put(int aIndex, std::unique_ptr<Item>& aItem);
  void Move(int aCurIndex, int aNewIndex);
  void Clear() { FItems.clear(); }

  int IndexOfProperty(const Item* aItem) const;
  int IndexOfID(std::int32_t aID) const;
  Item* SearchProperty(std::int32_t aID) const;
  // Frees the first match; its former position, or -1 when nothing was removed.
  int Remove_ByProperty(const Item* aItem);
  int Remove_ByID(std::int32_t aID);
  // The first free ID counting down from min(aStartID, -1).
  std::int32_t FindNextFreeID(std::int32_t aStartID) const;
  bool ReserveCapacity(int aCount);
  // Gives back the room reserved beyond Count.
  void ResetCapacity() { FItems.shrink_to_fit(); }
  std::size_t Capacity() const { return FItems.capacity(); }
  // Clears new, changed and deleted of every item, table columns, rows and cells included
  // (multi-list objects not).
  void ResetStatus();
  // Marks every item changed.
  void SetAllProps_Status_Changed();
  // The latest LastUpdate of the items, never below 0.
  double MaxItemDate() const;
  // An item whose server info (a table's columns, rows and cells included) is in aServerInfos.
  bool HasListServerInfo(const TServerInfos& aServerInfos) const;
  std::size_t SaveSize() const;

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 protected:
  // Appends with the slot growth of the store (4 below 16 items, then 8).
  Item* AddItem(std::unique_ptr<Item> aItem);
  std::vector<std::unique_ptr<Item>> FItems;

 private:
  TUniversalObject* FParentObject;
};

// True when aItem1 belongs after aItem2 (the sorts swap the two then).
using TPropCustomSortProc = std::function<bool(const TPropertyObject& aItem1, const TPropertyObject& aItem2)>;
using TShortPropCustomSortProcEx =
    std::function<bool(const TPropertyObject_Short& aItem1, const TPropertyObject_Short& aItem2, int aParam)>;

class TPropertyList : public TCustomPropertyList<TPropertyObject> {
 public:
  using TCustomPropertyList::TCustomPropertyList;

  // The class of the kind at the end; nullptr for the kinds without class, and after a creation
  // failure (shown, or raised as EUniListError).
  TPropertyObject* NewItem(std::int32_t aID, const std::string& aName, TPropertyKind aKind);
  // A copy of aItemToCopy (ID, name, value) at the end.
  TPropertyObject* CopyItem(const TPropertyObject* aItemToCopy);
  void Assign(const TPropertyList& aSource);
  // The first property with aItem's ID takes aItem's content (same class, std::bad_cast otherwise);
  // without one aItem is copied in. The result's status is reset.
  TPropertyObject* AddOrUpdate(const TPropertyObject& aItem);
  // AddOrUpdate of every item of aListWithNews, in order; nothing for nullptr.
  void UpdateWithOtherList(const TPropertyList* aListWithNews);
  // Copies of the items with changes of aSearchTyp appended to aDestination, each pointing back to
  // its item through SourceProperty; server infos other than siOverWriteNewerVersion become siNone.
  void GetListWithChanges(TPropertyList& aDestination, TSearchTyp aSearchTyp) const;

  // Names compared with ASCII letters upper-cased.
  int IndexOfName(const std::string& aName) const;
  // Names compared case-insensitively (ASCII and Latin-1 letters).
  TPropertyObject* SearchPropertyByName(const std::string& aName) const;
  std::string FindName_AlsEindeutig(const std::string& aCurName) const;
  // How many items have that name (ASCII letters folded, as IndexOfName).
  int CountOfNames(const std::string& aName) const;
  // Frees the first item of that name; its former position, or -1 when nothing was removed.
  int Remove_ByName(const std::string& aName);
  // The largest PropSortOrder, never below 0.
  std::int16_t MaxPropSortOrder() const;
  // How many items are of a kind shown as a value (IsPropertyToView).
  int CountOfPropViewObjects() const;

  // The store's Shell sort over the items: a pair is swapped while aSortProc says the first belongs
  // after the second; not stable.
  void CustomSort(const TPropCustomSortProc& aSortProc);
  // Names by code point (byte order of UTF-8), case-sensitive; Z to A swaps equal names too.
  void AlphaSort_ByPropertyNames(bool aA_to_Z);
  void SortOrderSort();
  // Brings local condition properties in front of the properties that depend on them. Stops after
  // Count² moves, so condition references that form a cycle end too.
  void ConditionSort();
  // False when a chain of condition properties above the item holds False and is not marked
  // deleted; a chain that runs into a cycle counts as visible.
  bool IsPropertyToView_ByCondition(int aPropIndex, bool aIsTypProperty) const;

  bool HasListChanges(TSearchTyp aSearchTyp) const;

  void WriteToStream(TUniStreamWriter& aStream, int aVersion) const;
  // Reads after the list marker; raises EUniListReadError on damage (the list is then empty).
  void ReadFromStream(TUniStreamReader& aStream, int aVersion);
};

class TPropertyList_Short : public TCustomPropertyList<TPropertyObject_Short> {
 public:
  using TCustomPropertyList::TCustomPropertyList;

  // The class of the kind at the end, bound to aSource (its ID taken); nullptr for the kinds without
  // class and after a creation failure (shown, or raised as EUniListError).
  TPropertyObject_Short* NewItem(TCustomPropertyObject* aSource, TPropertyKind aKind);
  TPropertyObject_Short* CopyItem(const TPropertyObject_Short* aItemToCopy);
  void Assign(const TPropertyList_Short& aSource, bool aDoResetStatus);
  // As the long list's.
  TPropertyObject_Short* AddOrUpdate(const TPropertyObject_Short& aItem);
  void UpdateWithOtherList(const TPropertyList_Short* aListWithNews);
  void GetListWithChanges(TPropertyList_Short& aDestination, TSearchTyp aSearchTyp) const;
  // Position 0 .. Count; on success takes the item from aItem.
  bool Insert(std::unique_ptr<TPropertyObject_Short>& aItem, int aIndex);
  bool Exchange(int aIndex1, int aIndex2);
  // The store's Shell sort with aParam handed to aSortProc (true swaps the pair); not stable.
  void CustomSort(const TShortPropCustomSortProcEx& aSortProc, int aParam);
  // True when both lists hold the same number (at least one) of values, position by position of the
  // same kind and comparing equal (CompareValue 0).
  bool CompareListValues(const TPropertyList_Short& aSource) const;
  // Sets ValueTest_BySourceProperty of every number, date and time value.
  void SetNumberValueTest_BySourceProperty(bool aValue);
  // The definitions the owner binds these values to; stored for the owner, not owned, read by
  // nothing in the store.
  const TPropertyList* SourcePropertyList() const { return FSourcePropertyList; }
  void SetSourcePropertyList(const TPropertyList* aValue) { FSourcePropertyList = aValue; }

  bool HasListChanges(TSearchTyp aSearchTyp) const;

  // Visibility of the value of definition aPropID through the condition definitions in
  // aSourcePropertyList and the condition values in this list. A missing condition value hides; a
  // chain of conditions that runs into a cycle counts as visible.
  bool IsShortPropertyToView_ByCondition(std::int32_t aPropID,
                                         const TPropertyList* aSourcePropertyList) const;
  // Binds the values to the definitions of a type object: a value keeps or takes its definition, and
  // one that has none (or one of another kind) is deleted only when the question through the dialogs
  // is answered Yes. A table value's rows are aligned to its table definition; a table that cannot
  // be aligned is deleted on Yes as well. Questions are asked only with FShowValueMessages; the
  // default dialogs answer No.
  void ReferenzUpdate(const TPropertyList* aObjectTyp_PropertyList);

  void WriteToStream(TUniStreamWriter& aStream, int aVersion) const;
  void ReadFromStream(TUniStreamReader& aStream, int aVersion);

 private:
  const TPropertyList* FSourcePropertyList = nullptr;
};

// Orders two reference lists: two missing lists are equal, a missing one comes first; then position
// by position over the positions both have, the comparer of the first list's entry
// (ShortPropertyComparer, ascending) decides and the first non-zero result is returned. An entry
// without a comparer ends the comparison with 0; choices are ordered by aChooseCompareProc (equal
// without one).
int CompareRefLists(const TPropertyList_Short* aList1, const TPropertyList_Short* aList2,
                    const TChooseCompareProc& aChooseCompareProc = {});
// True when aRefs holds at least aPattern's values and each equals the pattern's by the pattern's
// kind: texts exactly, numbers, dates and Booleans by value; other kinds always count as equal.
bool RefListMatches(const TPropertyList_Short& aPattern, const TPropertyList_Short* aRefs);

// The change rules of one property.
bool HasPropertyChanges(const TPropertyObject& aProperty, TSearchTyp aSearchTyp);
bool HasPropertyChanges(const TPropertyObject_Short& aProperty, TSearchTyp aSearchTyp);
// The property's server info is in aServerInfos; for a table also a column's (long) or a row's or
// cell's (short).
bool HasPropertyServerInfo(const TPropertyObject& aProperty, const TServerInfos& aServerInfos);
bool HasPropertyServerInfo(const TPropertyObject_Short& aProperty, const TServerInfos& aServerInfos);

}  // namespace uniobject
