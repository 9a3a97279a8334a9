/*
 * Holds an ordered list that owns its objects; each object may own a child list, so lists and
 * objects together form a tree. Object searches hand a predicate to SearchObjectIf, which runs on
 * the pre-order walk of VisitSubtree; sorting, counting and the search for free IDs use the same
 * walk. Adding, inserting, extracting, moving and sorting keep FInternListIndex equal to the
 * position, which gives IndexOfObject its quick path. FParentList is a separate back pointer that
 * not every way of adding sets. A free ID is only computed, not reserved, so its object has to
 * join the tree before the next one is asked for.
 */
#include "uniobject/universal_list.h"

#include <algorithm>
#include <limits>

#include "uniobject/property_list.h"
#include "uniobject/property_queries.h"
#include "uniobject/property_remapping.h"
#include "uniobject/uni_dialogs.h"
#include "uniobject/uniobject_error.h"

namespace uniobject {

namespace {

// Changes only a to z, so the bytes of multi-byte UTF-8 characters pass through untouched: "für"
// becomes "FüR".
std::string AsciiUpper(std::string aText) {
  for (char& c : aText)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return aText;
}

std::string LowerText(const std::string& aText) {
  return UniLowerCase(aText);
}

}  // namespace

TUniversalList::TUniversalList(TUniversalObject* aParentObject) : FParentObject(aParentObject) {}

TUniversalList::~TUniversalList() {
  FListStatus = TUniListStatus::lsDestroying;
  DeInitializeSearchNext();
  // Deep trees are freed level by level from the bottom, so destruction needs no deep recursion.
  std::vector<std::unique_ptr<TUniversalList>> lists;
  for (auto& item : FItems)
    if (item->FChildList) lists.push_back(std::move(item->FChildList));
  while (!lists.empty()) {
    // The child lists are moved out of their objects before `list` dies at the end of the round,
    // so its own destructor finds none left and does not nest any further.
    std::unique_ptr<TUniversalList> list = std::move(lists.back());
    lists.pop_back();
    for (auto& item : list->FItems)
      if (item->FChildList) lists.push_back(std::move(item->FChildList));
  }
}

// Empties the list and resets its own bookkeeping but keeps FParentObject, so the list stays at
// its place in the tree. Pointers to the removed objects and to everything below them are invalid
// afterwards.
void TUniversalList::Clear() {
  DeInitializeSearchNext();
  FItems.clear();
  // clear() keeps the buffer; one of up to four slots stays for reuse, a larger one is offered
  // back to the allocator.
  if (FItems.capacity() > 4) FItems.shrink_to_fit();
  FLastUpdate = cUniDefaultLastUpdate;
  FUpdateNr = 0;
  FZuordnungNr = 0;
  FSuperProtection = false;
}

// The pointer is borrowed, the list stays the owner. For an empty list the upper bound passed to
// the check is -1, so no position fits.
TUniversalObject* TUniversalList::Get(int aPosition) const {
  if (!CheckListPosition(aPosition, Count() - 1)) return nullptr;
  return FItems[aPosition].get();
}

// Add, NewItem and CopyItem all end here. The capacity grows by 4 below 16 objects and by 8 from
// there on, so a full list of 16 reserves 24. FParentList is left alone: whoever calls this has to
// see to it.
TUniversalObject* TUniversalList::AddItem(std::unique_ptr<TUniversalObject> aItem) {
  if (FItems.size() == FItems.capacity()) FItems.reserve(FItems.size() + (FItems.size() < 16 ? 4 : 8));
  aItem->FInternListIndex = Count();
  FItems.push_back(std::move(aItem));
  return FItems.back().get();
}

// With aChangeParentList false the object keeps its former FParentList, and whatever goes through
// that pointer, such as Remove, then works on that other list. An empty pointer adds nothing and
// gives nullptr.
TUniversalObject* TUniversalList::Add(std::unique_ptr<TUniversalObject> aItem, bool aChangeParentList) {
  if (!aItem) return nullptr;
  if (aChangeParentList) aItem->FParentList = this;
  return AddItem(std::move(aItem));
}

TUniversalObject* TUniversalList::NewItem(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID,
                                          const std::string& aName) {
  return AddItem(
      std::make_unique<TUniversalObject>(aID, aID2, aTypID, GetParentID(), GetParentID2(), aName, this));
}

// The free ID comes from a scan of the given list and all below it, or of the whole tree for
// nullptr. With a partial list the ID is therefore unique only within that part. The object itself
// joins this list, not the one that was scanned.
TUniversalObject* TUniversalList::NewItem(TUniversalList* aListForStartAutoIDSearch, std::int32_t aTypID,
                                          const std::string& aName) {
  std::int32_t id = 0;
  std::uint8_t id2 = 0;
  (aListForStartAutoIDSearch ? *aListForStartAutoIDSearch : TopList()).FindNextFreeID(id, id2);
  return NewItem(id, id2, aTypID, aName);
}

// Assign fills the copy while it is still outside the list, so an exception there leaves no
// half-filled object behind. The copy has this list as its parent list from the start.
TUniversalObject* TUniversalList::CopyItem(const TUniversalObject* aItemToCopy, bool aCopyProperties,
                                           bool aCopyChildLists, int aMaxChildLevel) {
  if (!aItemToCopy) return nullptr;
  auto copy = std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, "", this);
  copy->Assign(*aItemToCopy, aCopyProperties, aCopyChildLists, aMaxChildLevel);
  return AddItem(std::move(copy));
}

// Objects in front of aPosition have not shifted and keep their index. This has to follow each
// insertion or removal in the middle, otherwise the stored indexes no longer match the positions.
void TUniversalList::RenumberFrom(int aPosition) {
  for (int i = std::max(aPosition, 0); i < Count(); ++i) FItems[i]->FInternListIndex = i;
}

// aItem is taken by reference so that a refused call leaves the object with the caller; after
// success the caller's pointer is empty. A position equal to Count() appends. FParentList is not
// changed here.
bool TUniversalList::Insert(int aPosition, std::unique_ptr<TUniversalObject>& aItem) {
  if (!aItem || !CheckListPosition(aPosition, Count())) return false;
  FItems.insert(FItems.begin() + aPosition, std::move(aItem));
  RenumberFrom(aPosition);
  return true;
}

// Ownership passes to the caller. The object still carries its former FParentList and
// FInternListIndex, so these do not tell where it is until it joins a list again.
std::unique_ptr<TUniversalObject> TUniversalList::Extract(int aPosition) {
  if (!CheckListPosition(aPosition, Count() - 1)) return nullptr;
  std::unique_ptr<TUniversalObject> item = std::move(FItems[aPosition]);
  FItems.erase(FItems.begin() + aPosition);
  RenumberFrom(aPosition);
  return item;
}

// The extracted object is held only by a temporary and is destroyed with its whole subtree at the
// end of the statement.
bool TUniversalList::Delete(int aPosition) {
  return Extract(aPosition) != nullptr;
}

int TUniversalList::Remove_Objekt(const TUniversalObject* aItem) {
  const int index = IndexOfObject(aItem);
  if (index >= 0) Delete(index);
  return index;
}

std::unique_ptr<TUniversalObject> TUniversalList::Extract_Objekt(const TUniversalObject* aItem) {
  const int index = IndexOfObject(aItem);
  return index >= 0 ? Extract(index) : nullptr;
}

// Searches the whole subtree but removes the object from the list it names as its parent, so the
// index returned may belong to a lower list than this one. Only the first match in pre-order goes;
// -1 means that nothing was removed.
int TUniversalList::Remove(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID) {
  TUniversalObject* found = SearchObject(aID, aID2, aTypID, false);
  if (!found || !found->FParentList) return -1;
  return found->FParentList->Remove_Objekt(found);
}

// Both positions are checked before anything is swapped, so a refused call changes nothing. Two
// equal positions are valid and give true.
bool TUniversalList::Exchange(int aPosition1, int aPosition2) {
  if (!CheckListPosition(aPosition1, Count() - 1) || !CheckListPosition(aPosition2, Count() - 1))
    return false;
  std::swap(FItems[aPosition1], FItems[aPosition2]);
  FItems[aPosition1]->FInternListIndex = aPosition1;
  FItems[aPosition2]->FInternListIndex = aPosition2;
  return true;
}

// Both objects have to be directly in this list; an object deeper in the tree has no position here
// and gives false.
bool TUniversalList::Exchange(const TUniversalObject* aObject1, const TUniversalObject* aObject2) {
  const int position1 = IndexOfObject(aObject1);
  const int position2 = IndexOfObject(aObject2);
  return position1 >= 0 && position2 >= 0 && Exchange(position1, position2);
}

// Child lists are always included, property lists and references only with aWithProps.
// shrink_to_fit is a mere request to the library, so the capacity need not fall to the count.
void TUniversalList::ResetAllCapacity(bool aWithProps) {
  FItems.shrink_to_fit();
  for (const auto& item : FItems) {
    if (aWithProps) {
      for (TPropertyList_Short* shortList : {item->ShortProps(), item->Refs()})
        if (shortList) shortList->ResetCapacity();
      if (item->Props()) item->Props()->ResetCapacity();
    }
    if (item->ChildList()) item->ChildList()->ResetAllCapacity(aWithProps);
  }
}

// aNewIndex is the position the object has in the finished list: with A, B, C, D, Move(0, 2) first
// leaves B, C, D and then gives B, C, A, D. Equal positions count as no move and give false.
bool TUniversalList::Move(int aCurIndex, int aNewIndex) {
  if (aCurIndex == aNewIndex || !CheckListPosition(aCurIndex, Count() - 1) ||
      !CheckListPosition(aNewIndex, Count() - 1))
    return false;
  std::unique_ptr<TUniversalObject> item = std::move(FItems[aCurIndex]);
  FItems.erase(FItems.begin() + aCurIndex);
  FItems.insert(FItems.begin() + aNewIndex, std::move(item));
  // Only the range between the two positions has shifted, so numbering can start at the smaller
  // one.
  RenumberFrom(std::min(aCurIndex, aNewIndex));
  return true;
}

// Hangs an object with its whole subtree under another list. All checks come before the
// extraction, so false means that nothing has changed. The object keeps its address, only the
// ownership passes, and pointers to it stay valid.
bool TUniversalList::MoveObjectIntoOtherChildList(TUniversalObject* aObjectToMove,
                                                  TUniversalList* aDestination) {
  if (!aObjectToMove || !aDestination || !aObjectToMove->FParentList) return false;
  TUniversalList* source = aObjectToMove->FParentList;
  if (source == aDestination || source->IndexOfObject(aObjectToMove) < 0) return false;
  // An object cannot hold itself: a destination below it would leave the subtree owned by nobody.
  if (aDestination->FParentObject && aDestination->FParentObject->IsObjectOneChild(aObjectToMove))
    return false;
  std::unique_ptr<TUniversalObject> item = source->Extract_Objekt(aObjectToMove);
  // Has to follow the extraction: only then does Count() tell whether the old parent still has
  // children.
  if (source->FParentObject) source->FParentObject->SetStatusBit(sbChildsExists, source->Count() > 0);
  aDestination->AddItem(std::move(item));
  aObjectToMove->SetStatusBit(sbStatus_Moved, true);
  aObjectToMove->SetStatus_Changed(true);
  // AddItem has set just the index. Without the parent list and the parent IDs of the destination,
  // TopList and the searches by parent would still lead to the old place.
  aObjectToMove->FParentList = aDestination;
  aObjectToMove->FParentID = aDestination->GetParentID();
  aObjectToMove->FParentID2 = aDestination->GetParentID2();
  if (aDestination->FParentObject) aDestination->FParentObject->SetStatusBit(sbChildsExists, true);
  return true;
}

// Counts the slots wanted on top of the objects already there: with 10 objects and a request for 5
// the capacity becomes at least 15. Zero and negative numbers are refused.
bool TUniversalList::ReserveCapacity(int aNewItemCountToReserve) {
  if (aNewItemCountToReserve < 1) return false;
  FItems.reserve(FItems.size() + static_cast<std::size_t>(aNewItemCountToReserve));
  return true;
}

// FInternListIndex is only a hint and is believed only if that slot really holds the object;
// otherwise the list is scanned and the hint is corrected. This const method can therefore write
// to the object. An object of another list gives -1.
int TUniversalList::IndexOfObject(const TUniversalObject* aObject) const {
  if (!aObject) return -1;
  const int cached = aObject->FInternListIndex;
  if (cached >= 0 && cached < Count() && FItems[cached].get() == aObject) return cached;
  for (int i = 0; i < Count(); ++i)
    if (FItems[i].get() == aObject) return const_cast<TUniversalObject*>(aObject)->FInternListIndex = i;
  return -1;
}

int TUniversalList::IndexOfID(std::int32_t aID, std::uint8_t aID2) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[i]->FID == aID && FItems[i]->FID2 == aID2) return i;
  return -1;
}

// Ignores case for ASCII letters only, so "TEIL" finds "Teil" while "Ä" does not find "ä".
// SearchObjectByName goes through UniLowerCase instead and can judge the same pair differently.
int TUniversalList::IndexOfName(const std::string& aName) const {
  const std::string wanted = AsciiUpper(aName);
  for (int i = 0; i < Count(); ++i)
    if (AsciiUpper(FItems[i]->FName) == wanted) return i;
  return -1;
}

std::int32_t TUniversalList::GetParentID() const {
  return FParentObject ? FParentObject->FID : 0;
}
std::uint8_t TUniversalList::GetParentID2() const {
  return FParentObject ? FParentObject->FID2 : 0;
}

// Climbs from the parent object to the list that holds it, as long as there is one. A list whose
// parent object is in no list is itself the top, although it has a parent.
const TUniversalList& TUniversalList::TopList() const {
  const TUniversalList* list = this;
  while (list->FParentObject && list->FParentObject->FParentList) list = list->FParentObject->FParentList;
  return *list;
}

TUniversalList& TUniversalList::TopList() {
  // The cast only takes back the const added for the call: this overload is chosen for lists that
  // are not const.
  return const_cast<TUniversalList&>(static_cast<const TUniversalList*>(this)->TopList());
}

// Gives the first object of the top list, which need not be an ancestor of this list.
TUniversalObject* TUniversalList::TopItem() const {
  const TUniversalList& top = TopList();
  return top.Count() > 0 ? top.FItems.front().get() : nullptr;
}

TUniversalObject* TUniversalList::LastItem() const {
  return Count() > 0 ? FItems.back().get() : nullptr;
}

// A list without a parent object has level 1, and each object above it adds one.
int TUniversalList::Level() const {
  int level = 1;
  for (const TUniversalObject* parent = FParentObject; parent; parent = parent->ParentObject()) ++level;
  return level;
}

// Levels count from the top of the tree and not from this list: a list at level 3 with one more
// level below it gives 4.
int TUniversalList::MaxLevel() const {
  int maxLevel = Level();
  VisitSubtree(
      [&](TUniversalObject& o) {
        if (o.HasObjectChilds()) maxLevel = std::max(maxLevel, o.FChildList->Level());
        return false;
      },
      false);
  return maxLevel;
}

int TUniversalList::CountOfAllObjects() const {
  int count = 0;
  // The comma expression counts and then gives false, so the walk never stops early.
  VisitSubtree([&](TUniversalObject&) { return ++count, false; }, false);
  return count;
}

// Pre-order walk with an explicit stack (trees read from streams may be deep); stops when aVisit
// gives True and then gives True itself.
bool TUniversalList::VisitSubtree(const std::function<bool(TUniversalObject&)>& aVisit,
                                  bool aOnlyOneLevel) const {
  // Each entry pairs a list with the index of its next object. For A with the children B and C,
  // followed by D, the visits come in the order A, B, C, D. With aOnlyOneLevel nothing is pushed,
  // and the walk stays in this list.
  std::vector<std::pair<const TUniversalList*, int>> stack{{this, 0}};
  while (!stack.empty()) {
    auto& [list, next] = stack.back();
    if (next >= list->Count()) {
      stack.pop_back();
      continue;
    }
    // `next` has to be advanced before anything is pushed: emplace_back below may move the stack's
    // storage, after which `list` and `next` must not be used. `item` refers to the object itself
    // and is not affected.
    TUniversalObject& item = *list->FItems[next++];
    if (aVisit(item)) return true;
    // Looks at the children only after the visit, so aVisit may reorder the child list of the
    // object it is given. It must not free that object or a list that is still on the stack.
    if (!aOnlyOneLevel && item.HasObjectChilds()) stack.emplace_back(item.FChildList.get(), 0);
  }
  return false;
}

// Gives the first match in pre-order, so an object comes before its children and these before its
// next sibling; nullptr if there is none. Duplicates further down stay unseen.
TUniversalObject* TUniversalList::SearchObjectIf(const std::function<bool(const TUniversalObject&)>& aMatch,
                                                 bool aOnlyOneLevel) const {
  TUniversalObject* found = nullptr;
  VisitSubtree([&](TUniversalObject& o) { return aMatch(o) ? (found = &o, true) : false; }, aOnlyOneLevel);
  return found;
}

TUniversalObject* TUniversalList::SearchObject(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID,
                                               bool aOnlyOneLevel) const {
  return SearchObjectIf(
      [&](const TUniversalObject& o) { return o.FID == aID && o.FID2 == aID2 && o.FTypID == aTypID; },
      aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByID(std::int32_t aID, std::uint8_t aID2,
                                                   bool aOnlyOneLevel) const {
  return SearchObjectIf([&](const TUniversalObject& o) { return o.FID == aID && o.FID2 == aID2; },
                        aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByTypID(std::int32_t aTypID, bool aOnlyOneLevel) const {
  return SearchObjectIf([&](const TUniversalObject& o) { return o.FTypID == aTypID; }, aOnlyOneLevel);
}

// With aCompareLowerCase the wanted name is lowered once before the walk and each object's name
// during it. Without it the names have to agree byte for byte.
TUniversalObject* TUniversalList::SearchObjectByName(const std::string& aName, bool aOnlyOneLevel,
                                                     bool aCompareLowerCase) const {
  if (!aCompareLowerCase)
    return SearchObjectIf([&](const TUniversalObject& o) { return o.FName == aName; }, aOnlyOneLevel);
  const std::string wanted = LowerText(aName);
  return SearchObjectIf([&](const TUniversalObject& o) { return LowerText(o.FName) == wanted; },
                        aOnlyOneLevel);
}

// Finds the highest ID2 in use and the lowest ID that goes with it, and gives the ID one below. An
// empty tree gives -2 with ID2 0. Nothing is reserved: two calls in a row give the same result
// unless an object with that identity has joined in between.
void TUniversalList::FindNextFreeID(std::int32_t& aID, std::uint8_t& aID2) const {
  std::int32_t id = -1;
  std::uint8_t id2 = 0;
  VisitSubtree(
      [&](TUniversalObject& o) {
        // For (-5, 0), (-3, 1) and (-7, 1) the second object raises id2 to 1 and restarts id at
        // -3, the third lowers it to -7, and the result is (-8, 1).
        if (o.FID2 == id2)
          id = std::min(id, o.FID);
        else if (o.FID2 > id2)
          id = o.FID, id2 = o.FID2;
        return false;
      },
      false);
  // The generation is used up when the next step would reach -2147483647 (or the smallest ID is
  // already below that): the next ID2 starts again at -1.
  if (id <= std::numeric_limits<std::int32_t>::min() + 2) {
    // ID2 has eight bits: a step beyond 255 would wrap to 0 and hand out identities of the first
    // generation again.
    if (id2 == std::numeric_limits<std::uint8_t>::max())
      throw EUniListError("Es ist keine freie Identität mehr vorhanden (ID2 255 ist ausgeschöpft).");
    aID = -1;
    aID2 = static_cast<std::uint8_t>(id2 + 1);
    return;
  }
  aID = id - 1;
  aID2 = id2;
}

std::int32_t TUniversalList::FindNextFreeID_OnlyID1() const {
  std::int32_t id = 0;
  std::uint8_t id2 = 0;
  FindNextFreeID(id, id2);
  return id;
}

// Goes one below the lowest type number in the subtree, starting from -1; a tree with only
// positive numbers, or an empty one, gives -2.
std::int32_t TUniversalList::FindNextFreeTypID() const {
  std::int32_t typID = -1;
  VisitSubtree([&](TUniversalObject& o) { return typID = std::min(typID, o.FTypID), false; }, false);
  // Nothing lies below the smallest 32-bit number, and the subtraction would overflow.
  if (typID == std::numeric_limits<std::int32_t>::min())
    throw EUniListError("Es ist keine freie Typnummer mehr vorhanden.");
  return typID - 1;
}

// Numbers are appended to the name as given, not counted up within it: if "Teil1" is taken,
// "Teil11" is tried next. With aMustNumberExtensionToFirstName the tries begin at "Teil1" and go
// on with "Teil2", and the bare "Teil" is never tried. An empty name stays empty.
std::string TUniversalList::FindName_AlsEindeutig(const std::string& aCurName, bool aOnlyOneLevel,
                                                  bool aCompareLowerCase,
                                                  bool aMustNumberExtensionToFirstName) const {
  if (aCurName.empty()) return {};
  long long counter = aMustNumberExtensionToFirstName ? 1 : 0;
  std::string candidate = aMustNumberExtensionToFirstName ? aCurName + "1" : aCurName;
  while (SearchObjectByName(candidate, aOnlyOneLevel, aCompareLowerCase))
    candidate = aCurName + std::to_string(++counter);
  return candidate;
}

// The list is cleared before the source is looked at, so a null or empty source leaves it empty
// unless aOnlyAppendNewItems is set.
void TUniversalList::Assign(const TUniversalList* aSource, bool aOnlyOneLevel, bool aCopyProperties,
                            int aMaxChildLevel, bool aOnlyAppendNewItems) {
  if (!aOnlyAppendNewItems) Clear();
  if (!aSource || aSource->Count() == 0) return;
  ReserveCapacity(aSource->Count());
  // A limit of 1 covers this level only and copies no children. A limit of 3 hands 2 on to the
  // next level, while 0 is passed on as 0 and sets no limit here.
  const bool withChildren = !aOnlyOneLevel && aMaxChildLevel != 1;
  const int childLevel = aMaxChildLevel > 1 ? aMaxChildLevel - 1 : 0;
  for (int i = 0; i < aSource->Count(); ++i)
    CopyItem(aSource->FItems[i].get(), aCopyProperties, withChildren, childLevel);
}

// Collects the ancestors from the nearest parent upwards, without the start object;
// aStartAtTopList turns the order round. The pointers are borrowed from the tree.
TUniversalObjectView TUniversalList::GetParentOfParent_ObjectList(const TUniversalObject* aStartObject,
                                                                  bool aStartAtTopList) {
  TUniversalObjectView parents;
  if (!aStartObject) return parents;
  for (TUniversalObject* parent = aStartObject->ParentObject(); parent; parent = parent->ParentObject())
    parents.push_back(parent);
  if (aStartAtTopList) std::reverse(parents.begin(), parents.end());
  return parents;
}

// aSortProc answers whether its two objects have to change places, not whether the first is
// smaller. Objects that compare equal may lose their former order, since swaps reach across a gap.
void TUniversalList::ShellSort(const TUOCustomSortProc& aSortProc) {
  const int n = Count();
  if (n < 2) return;
  // Ten objects are sorted with the gaps 4, 2 and 1. Two need the special case, as (2 - 1) / 2
  // would be 0 and no pass would run.
  for (int gap = n == 2 ? 1 : (n - 1) / 2; gap > 0; gap /= 2)
    for (int i = 0; i <= n - 1 - gap; ++i)
      for (int j = i; j >= 0 && aSortProc(*FItems[j], *FItems[j + gap]); j -= gap) {
        // The indexes follow each swap at once, so the list is complete and correctly numbered
        // even if aSortProc throws in the middle.
        std::swap(FItems[j], FItems[j + gap]);
        FItems[j]->FInternListIndex = j;
        FItems[j + gap]->FInternListIndex = j + gap;
      }
}

// Without aOnlyOneLevel each child list is sorted on its own; objects never change to another
// list.
void TUniversalList::CustomSort(const TUOCustomSortProc& aSortProc, bool aOnlyOneLevel) {
  if (!aOnlyOneLevel)
    VisitSubtree(
        [&](TUniversalObject& o) {
          // This happens before the walk enters the child list, so its objects are already in
          // their new order when they are visited. This list itself comes last, after the walk
          // over it has ended.
          if (o.HasObjectChilds()) o.FChildList->ShellSort(aSortProc);
          return false;
        },
        false);
  ShellSort(aSortProc);
}

// aParam is passed unchanged to each comparison. An empty aSortProc leaves the order as it is.
void TUniversalList::CustomSortEx(const TUOCustomSortProcEx& aSortProc, bool aOnlyOneLevel, int aParam) {
  if (!aSortProc) return;
  CustomSort([&](const TUniversalObject& a, const TUniversalObject& b) { return aSortProc(a, b, aParam); },
             aOnlyOneLevel);
}

std::string TUniversalList::NameOfTypID(std::int32_t aTypID, bool aOnlyOneLevel) const {
  const TUniversalObject* found =
      SearchObjectIf([&](const TUniversalObject& o) { return o.TypID() == aTypID; }, aOnlyOneLevel);
  return found ? found->Name() : std::string();
}

// The name has to match exactly, including case. -1 stands for "not found"; FindNextFreeTypID
// never gives it out, as its results begin at -2.
std::int32_t TUniversalList::TypIDOfName(const std::string& aName, bool aOnlyOneLevel) const {
  const TUniversalObject* found =
      SearchObjectIf([&](const TUniversalObject& o) { return o.Name() == aName; }, aOnlyOneLevel);
  return found ? found->TypID() : -1;
}

// The descending comparison also gives true for equal names. ShellSort can take this, because its
// inner loop moves down by the gap after each swap and so ends in any case; std::sort would need a
// strict order.
void TUniversalList::AlphaSort(bool aA_to_Z, bool aOnlyOneLevel) {
  if (aA_to_Z)
    CustomSort([](const TUniversalObject& a, const TUniversalObject& b) { return a.Name() > b.Name(); },
               aOnlyOneLevel);
  else
    CustomSort([](const TUniversalObject& a, const TUniversalObject& b) { return !(a.Name() > b.Name()); },
               aOnlyOneLevel);
}

// Works like AlphaSort on the sort numbers, with the same answer for equal values when descending.
void TUniversalList::SortOrderSort(bool aOnlyOneLevel, bool aSortAscending) {
  if (aSortAscending)
    CustomSort(
        [](const TUniversalObject& a, const TUniversalObject& b) { return a.SortOrder() > b.SortOrder(); },
        aOnlyOneLevel);
  else
    CustomSort(
        [](const TUniversalObject& a, const TUniversalObject& b) { return !(a.SortOrder() > b.SortOrder()); },
        aOnlyOneLevel);
}

// A fixed 21 for the list itself plus what each object reports, so an empty list gives 21. Child
// lists count only as far as the objects include them in their own size.
std::size_t TUniversalList::SaveSize() const {
  std::size_t size = 21;
  for (const auto& item : FItems) size += item->SaveSize();
  return size;
}

// A missing or empty reference list finds nothing, and the tree is not walked for it.
TUniversalObject* TUniversalList::SearchObjectByRef(const TPropertyList_Short* aRef,
                                                    bool aOnlyOneLevel) const {
  if (!aRef || aRef->Count() == 0) return nullptr;
  return SearchObjectIf([&](const TUniversalObject& o) { return RefListMatches(*aRef, o.Refs()); },
                        aOnlyOneLevel);
}

// Only the result 1 of CompareRefLists causes a swap; with any other result the two objects stay
// as they are.
void TUniversalList::RefSort(bool aOnlyOneLevel) {
  CustomSort([](const TUniversalObject& a,
                const TUniversalObject& b) { return CompareRefLists(a.Refs(), b.Refs()) == 1; },
             aOnlyOneLevel);
}

// --- field searches

TUniversalObject* TUniversalList::SearchObjectByParent(std::int32_t aParentID, std::uint8_t aParentID2,
                                                       std::int32_t aTypID, bool aOnlyOneLevel) const {
  // Compares the parent identity stored in the objects, not their position in the tree. The two
  // can differ, for example after Insert, which does not touch these fields.
  return SearchObjectIf(
      [&](const TUniversalObject& o) {
        return o.FParentID == aParentID && o.FParentID2 == aParentID2 && o.FTypID == aTypID;
      },
      aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByParentID(std::int32_t aParentID, std::uint8_t aParentID2,
                                                         bool aOnlyOneLevel) const {
  return SearchObjectIf(
      [&](const TUniversalObject& o) { return o.FParentID == aParentID && o.FParentID2 == aParentID2; },
      aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectBySecurityValue(std::int32_t aValue, bool aOnlyOneLevel) const {
  return SearchObjectIf([&](const TUniversalObject& o) { return o.FSecurityValue == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectBySortOrder(std::int32_t aValue, bool aOnlyOneLevel) const {
  return SearchObjectIf([&](const TUniversalObject& o) { return o.FSortOrder == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByZuordnungNr(std::int32_t aValue, bool aOnlyOneLevel) const {
  return SearchObjectIf([&](const TUniversalObject& o) { return o.FZuordnungNr == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByImageIndex(std::uint16_t aValue, bool aOnlyOneLevel) const {
  return SearchObjectIf([&](const TUniversalObject& o) { return o.FImageIndex == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectBySelectedIndex(std::uint16_t aValue,
                                                              bool aOnlyOneLevel) const {
  return SearchObjectIf([&](const TUniversalObject& o) { return o.FSelectedIndex == aValue; }, aOnlyOneLevel);
}

// Compares the address alone and not what it points to; nullptr finds the first object without
// data.
TUniversalObject* TUniversalList::SearchObjectByData(const void* aValue, bool aOnlyOneLevel) const {
  return SearchObjectIf([&](const TUniversalObject& o) { return o.FData == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByConstruction(std::int32_t aConstructionID,
                                                             std::int32_t aZeichnungsID,
                                                             bool aOnlyOneLevel) const {
  // The object's own lookup decides, and the drawing and construction IDs have to belong to the
  // same hit there.
  return SearchObjectIf(
      [&](const TUniversalObject& o) {
        return o.SearchConstruction(aConstructionID, aZeichnungsID) != nullptr;
      },
      aOnlyOneLevel);
}

namespace {

// Equal names, with aCompareLowerCase after lower-casing both.
auto SameName(const std::string& aName, bool aCompareLowerCase) {
  // The lambda keeps its own copy of the wanted name, lowered just once, and does not depend on
  // aName living on.
  return
      [wanted = aCompareLowerCase ? LowerText(aName) : aName, aCompareLowerCase](const TUniversalObject& o) {
        return (aCompareLowerCase ? LowerText(o.Name()) : o.Name()) == wanted;
      };
}

}  // namespace

TUniversalObject* TUniversalList::SearchObjectByNameAndParentID(const std::string& aName,
                                                                std::int32_t aParentID, bool aOnlyOneLevel,
                                                                bool aCompareLowerCase) const {
  const auto sameName = SameName(aName, aCompareLowerCase);
  // The number is compared first, so names are lowered only for objects with the right parent.
  // FParentID2 plays no part here.
  return SearchObjectIf([&](const TUniversalObject& o) { return o.FParentID == aParentID && sameName(o); },
                        aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByNameAndSelectedIndex(const std::string& aName,
                                                                     std::uint16_t aSelectedIndex,
                                                                     bool aOnlyOneLevel,
                                                                     bool aCompareLowerCase) const {
  const auto sameName = SameName(aName, aCompareLowerCase);
  return SearchObjectIf(
      [&](const TUniversalObject& o) { return o.FSelectedIndex == aSelectedIndex && sameName(o); },
      aOnlyOneLevel);
}

TPropertyObject* TUniversalList::SearchPropertyByName(const std::string& aPropertyName,
                                                      bool aOnlyOneLevel) const {
  TPropertyObject* found = nullptr;
  VisitSubtree(
      [&](TUniversalObject& o) { return (found = o.SearchPropertyByName(aPropertyName)) != nullptr; },
      aOnlyOneLevel);
  return found;
}

TPropertyObject* TUniversalList::SearchPropertyByID(std::int32_t aTypID, std::int32_t aPropID,
                                                    bool aOnlyOneLevel) const {
  TPropertyObject* found = nullptr;
  VisitSubtree(
      [&](TUniversalObject& o) {
        // The type is checked first, so the same property ID on an object of another type is
        // passed over.
        return o.FTypID == aTypID && (found = o.SearchPropertyByID(aPropID)) != nullptr;
      },
      aOnlyOneLevel);
  return found;
}

// Looks at each own object and then at everything below it before going on to the next, which
// gives the same order as the pre-order walk. aUseTypID false lifts the type check only for the
// objects of this list; further down ofType still asks for aTypID.
TPropertyObject_Short* TUniversalList::SearchShortPropertyByID(std::int32_t aTypID, std::int32_t aPropID,
                                                               bool aOnlyOneLevel, bool aUseTypID) const {
  const auto ofType = [&](const TUniversalObject& o) {
    return o.FTypID == aTypID && o.SearchShortPropertyByID(aPropID) != nullptr;
  };
  for (const auto& item : FItems) {
    if (!aUseTypID || item->FTypID == aTypID)
      if (TPropertyObject_Short* value = item->SearchShortPropertyByID(aPropID)) return value;
    if (aOnlyOneLevel || !item->HasObjectChilds()) continue;
    if (TUniversalObject* found = item->FChildList->SearchObjectIf(ofType, false))
      return found->SearchShortPropertyByID(aPropID);
  }
  return nullptr;
}

namespace {

// The candidates of the unique-name searches: aCurName, then aCurName followed by 1, 2, …
template <class Taken>
std::string FirstFreeName(const std::string& aCurName, Taken aTaken) {
  if (aCurName.empty()) return {};
  std::string candidate = aCurName;
  // With "Teil" and "Teil1" taken the result is "Teil2". The loop ends because the names in a tree
  // are finite while the counter goes on.
  for (long long counter = 1; aTaken(candidate); ++counter) candidate = aCurName + std::to_string(counter);
  return candidate;
}

}  // namespace

std::string TUniversalList::FindName_AlsEindeutig_WithParentID(const std::string& aCurName,
                                                               std::int32_t aCurParentID,
                                                               bool aOnlyOneLevel) const {
  // A name counts as taken only if an object with the same parent ID has it, whatever its case.
  // The same name under another parent does not matter.
  return FirstFreeName(aCurName, [&](const std::string& aName) {
    return SearchObjectByNameAndParentID(aName, aCurParentID, aOnlyOneLevel, true) != nullptr;
  });
}

std::string TUniversalList::FindName_AlsEindeutig_WithSelectedIndex(const std::string& aCurName,
                                                                    std::uint16_t aCurSelectedIndex,
                                                                    bool aOnlyOneLevel) const {
  // Here the selected index takes the place of the parent ID: objects with another index may carry
  // the same name.
  return FirstFreeName(aCurName, [&](const std::string& aName) {
    return SearchObjectByNameAndSelectedIndex(aName, aCurSelectedIndex, aOnlyOneLevel, true) != nullptr;
  });
}

// The caller's vector is emptied first and then holds each type number once, in the order of its
// first appearance in the walk.
void TUniversalList::GetAllTypID(std::vector<std::int32_t>* aTypIDList, bool aOnlyOneLevel) const {
  if (!aTypIDList) return;
  aTypIDList->clear();
  VisitSubtree(
      [&](TUniversalObject& o) {
        if (std::find(aTypIDList->begin(), aTypIDList->end(), o.FTypID) == aTypIDList->end())
          aTypIDList->push_back(o.FTypID);
        return false;
      },
      aOnlyOneLevel);
}

namespace {

template <class List>
double LatestPropertyDate(const List* aList, double aLatest) {
  // A missing list gives back aLatest unchanged, which lets calls be nested without null checks.
  if (aList)
    for (const auto& item : *aList) aLatest = std::max(aLatest, item->LastUpdate());
  return aLatest;
}

}  // namespace

// Starts at 0.0, which is also the result for an empty list. The dates of long and short
// properties count unless aTestOnlyObjects is set; references are left out.
double TUniversalList::MaxItemDate(bool aTestOnlyObjects, bool aOnlyOneLevel) const {
  double latest = 0.0;
  VisitSubtree(
      [&](TUniversalObject& o) {
        latest = std::max(latest, o.FLastUpdate);
        if (!aTestOnlyObjects)
          latest = LatestPropertyDate(o.ShortProps(), LatestPropertyDate(o.Props(), latest));
        return false;
      },
      aOnlyOneLevel);
  return latest;
}

// Goes by the stored FParentID in the whole subtree and ignores FParentID2, so objects of
// different ID2 generations are taken together.
double TUniversalList::MaxItemDateByParent(std::int32_t aParentID) const {
  double latest = 0.0;
  VisitSubtree(
      [&](TUniversalObject& o) {
        if (o.FParentID == aParentID) latest = std::max(latest, o.FLastUpdate);
        return false;
      },
      false);
  return latest;
}

// --- imports and copies

namespace {

// The state of a property taken over as a new one.
void MarkAsNewProperty(TCustomPropertyObject& aProperty) {
  // CopyItem has taken these values from the source. They are overwritten so that the copy does
  // not pass for the source's saved state.
  aProperty.SetPropServerInfo(TServerInfo::siNone);
  aProperty.SetStatus_Deleted(false);
  aProperty.SetStatus_Changed(true);
  aProperty.SetStatus_New(true);
  aProperty.SetUpdateNr(0);
  aProperty.SetLastUpdate(cUniDefaultLastUpdate);
}

}  // namespace

// Appends copies of the given objects and marks them as new and changed, with the parent identity
// of this list. Child lists are handled by calling the method again on the child list of the copy,
// so all levels follow the same rules.
void TUniversalList::AddAsNewItems(const TUniversalList* aItemList, bool aWithProperties_,
                                   bool aWithChildLists_, bool aAutoID, bool aPropertyAutoID,
                                   bool aNameNichtMehrfach, bool aPropertyID_Unveraendert,
                                   const TUniProgressProc& aProgress, TUniversalList* aMainTopList) {
  if (!aItemList || aItemList->Count() == 0) return;
  // Passed down through all levels, so that IDs are searched in the one tree the copies end up in
  // and stay unique across its branches.
  TUniversalList& mainTop = aMainTopList ? *aMainTopList : TopList();
  const int count = aItemList->Count();  // the list may be this one: only the items there now
  ReserveCapacity(count);
  const bool parentBit = FParentObject && FParentObject->GetObjectStatusBit(0);
  for (int i = 0; i < count; ++i) {
    const TUniversalObject& item = *aItemList->FItems[i];
    if (aProgress) aProgress("Bearbeite: " + item.FName);
    std::int32_t id = 0;
    std::uint8_t id2 = 0;
    // The search runs again for each object and sees the copies already added: in an empty tree
    // the first gets -2 and the second -3.
    if (aAutoID) mainTop.FindNextFreeID(id, id2);
    // The name is made unique before the copy joins the list, so the copy does not count against it.
    const std::string name =
        aNameNichtMehrfach ? FindName_AlsEindeutig(item.FName, false, false, false) : item.FName;
    // Children and properties are left out here, because both are added below with IDs and states
    // of their own.
    TUniversalObject* copy = CopyItem(&item, false, false, 0);
    if (aAutoID) copy->FID = id, copy->FID2 = id2;
    copy->FName = name;
    copy->FParentID = GetParentID();
    copy->FParentID2 = GetParentID2();
    copy->FServerInfo = TServerInfo::siNone;
    // The reset has to come before the bits set below, otherwise it would clear them again.
    copy->ResetStatus(false);
    copy->SetStatus_Changed(true);
    copy->SetStatusBit(sbProperties_Loaded, true);
    // Takes bit 0 over from the parent object, or clears it when this list has none.
    copy->SetObjectStatusBit(0, parentBit);
    copy->FUpdateNr = 0;
    copy->FLastUpdate = cUniDefaultLastUpdate;
    if (aWithProperties_) {
      if (item.FProps)
        for (const auto& property : *item.FProps) {
          TPropertyList& props = copy->PreparePropertyList();
          // Searched before the copy joins the property list, so the copy's own ID does not count
          // as taken.
          const std::int32_t newID = aPropertyAutoID ? props.FindNextFreeID(-1) : 0;
          TPropertyObject* added = props.CopyItem(property.get());
          if (!added) continue;
          // aPropertyID_Unveraendert has the last word and leaves the ID as copied. Without it the
          // property gets newID, which is 0 when aPropertyAutoID is off.
          if (!aPropertyID_Unveraendert) added->SetID(newID);
          MarkAsNewProperty(*added);
        }
      // Short properties keep their IDs in every case; neither of the two ID options applies to
      // them.
      if (item.FShortProps)
        for (const auto& value : *item.FShortProps)
          if (TPropertyObject_Short* added = copy->PreparePropertyListShort().CopyItem(value.get()))
            MarkAsNewProperty(*added);
    }
    if (aWithChildLists_ && item.HasObjectChilds())
      copy->PrepareChildList().AddAsNewItems(item.FChildList.get(), aWithProperties_, aWithChildLists_,
                                             aAutoID, aPropertyAutoID, aNameNichtMehrfach,
                                             aPropertyID_Unveraendert, aProgress, &mainTop);
  }
}

// Rebuilds the way from the top of the tree down to aItem as a chain of copies without siblings:
// for C below B below A the destination then holds A with B with C. If the destination held aItem,
// that pointer is invalid afterwards.
bool TUniversalList::CopyRetureItems(const TUniversalObject* aItem, bool aCopyProperties,
                                     TUniversalList& aDestinationList) {
  if (!aItem) return false;
  // The path is copied before the destination is emptied: the destination may hold the item.
  TUniversalList path;
  TUniversalList* level = &path;
  // Each copied ancestor gets a child list, which becomes the place for the next copy, so `level`
  // goes one step down per round.
  for (const TUniversalObject* ancestor : GetParentOfParent_ObjectList(aItem, true))
    level = &level->CopyItem(ancestor, aCopyProperties, false, 0)->PrepareChildList();
  level->CopyItem(aItem, aCopyProperties, false, 0);
  aDestinationList.Clear();
  std::unique_ptr<TUniversalObject> top = path.Extract(0);
  // The copy still names the local `path` as its parent list, and that list ends with this method;
  // passing true points it to the destination.
  aDestinationList.Add(std::move(top), true);
  return true;
}

// --- in-place replacement

namespace {

void MarkChanged(TUniversalObject& aObject, bool aSetStatus_Changed) {
  // False leaves the mark as it is and does not clear one set earlier.
  if (aSetStatus_Changed) aObject.SetStatus_Changed(true);
}

}  // namespace

// Changes only the first match in pre-order. To replace all, the call has to be repeated until it
// gives false, which it also does when both numbers are equal.
bool TUniversalList::FindAndReplace_TypID(std::int32_t aOldTypID, std::int32_t aNewTypID,
                                          bool aSetStatus_Changed) {
  if (aOldTypID == aNewTypID) return false;
  TUniversalObject* found = SearchObjectByTypID(aOldTypID, false);
  if (!found) return false;
  found->FTypID = aNewTypID;
  MarkChanged(*found, aSetStatus_Changed);
  return true;
}

// Changes the identity of the first match alone. Its children keep the old identity in FParentID
// and FParentID2 until FindAndReplace_ParentID is run for them.
bool TUniversalList::FindAndReplace_ObjectID(std::int32_t aOldID, std::int32_t aNewID, std::uint8_t aOldID2,
                                             std::uint8_t aNewID2, bool aSetStatus_Changed) {
  if (aOldID == aNewID && aOldID2 == aNewID2) return false;
  TUniversalObject* found = SearchObjectByID(aOldID, aOldID2, false);
  if (!found) return false;
  found->FID = aNewID;
  found->FID2 = aNewID2;
  MarkChanged(*found, aSetStatus_Changed);
  return true;
}

bool TUniversalList::FindAndReplace_ZuordnungNr(std::int32_t aOldZuordnungNr, std::int32_t aNewZuordnungNr,
                                                bool aSetStatus_Changed) {
  if (aOldZuordnungNr == aNewZuordnungNr) return false;
  TUniversalObject* found = SearchObjectByZuordnungNr(aOldZuordnungNr, false);
  if (!found) return false;
  found->FZuordnungNr = aNewZuordnungNr;
  MarkChanged(*found, aSetStatus_Changed);
  return true;
}

bool TUniversalList::FindAndReplace_ShortPropID(std::int32_t aTypID, std::int32_t aOldPropID,
                                                std::int32_t aNewPropID, bool aSetStatus_Changed,
                                                bool aUseTypID) {
  if (aOldPropID == aNewPropID) return false;
  TPropertyObject_Short* found = SearchShortPropertyByID(aTypID, aOldPropID, false, aUseTypID);
  if (!found) return false;
  // Read before SetID and written back after it, so an earlier change stays on record and the mark
  // is otherwise set only if the caller asks for it.
  const bool wasChanged = found->Status_Changed();
  found->SetID(aNewPropID);
  found->SetStatus_Changed(wasChanged || aSetStatus_Changed);
  return true;
}

// Replaces all matches in the subtree unless aStopAfterFirstObject ends the walk at the first. The
// objects are not moved to another list, only the stored parent identity changes.
bool TUniversalList::FindAndReplace_ParentID(std::int32_t aOldParentID, std::uint8_t aOldParentID2,
                                             std::int32_t aNewParentID, std::uint8_t aNewParentID2,
                                             bool aSetStatus_Changed, bool aStopAfterFirstObject) {
  bool replaced = false;
  VisitSubtree(
      [&](TUniversalObject& o) {
        if (o.FParentID != aOldParentID || o.FParentID2 != aOldParentID2) return false;
        o.FParentID = aNewParentID;
        o.FParentID2 = aNewParentID2;
        MarkChanged(o, aSetStatus_Changed);
        replaced = true;
        return aStopAfterFirstObject;
      },
      false);
  return replaced;
}

// Covers just the objects directly in this list, and among them all that match both type and sort
// number.
bool TUniversalList::FindAndReplace_SortOrder(std::int32_t aTypID, std::int32_t aOldSortOrder,
                                              std::int32_t aNewSortOrder, bool aSetStatus_Changed) {
  bool replaced = false;
  for (const auto& item : FItems)
    if (item->FTypID == aTypID && item->FSortOrder == aOldSortOrder) {
      item->FSortOrder = aNewSortOrder;
      MarkChanged(*item, aSetStatus_Changed);
      replaced = true;
    }
  return replaced;
}

namespace {

// ORs aReplace over the long and short lists of every object of the subtree (no short cut).
template <class Replace>
bool ReplaceInProperties(const TUniversalList& aList, const Replace& aReplace) {
  bool replaced = false;
  // The predicate always gives false, so SearchObjectIf serves as a plain walk over all objects.
  // The cast is needed because it passes them as const.
  aList.SearchObjectIf(
      [&](const TUniversalObject& aObject) {
        replaced |= aReplace(const_cast<TUniversalObject&>(aObject));
        return false;
      },
      false);
  return replaced;
}

}  // namespace

bool TUniversalList::FindAndReplace_UnitDefID(std::int32_t aOldUnitDefID, std::int32_t aNewUnitDefID,
                                              bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps) {
  // The namespace has to be named: inside the class the plain name would find this method and not
  // the function for property lists.
  return ReplaceInProperties(*this, [&](TUniversalObject& o) {
    return o.FProps && uniobject::FindAndReplace_UnitDefID(*o.FProps, aOldUnitDefID, aNewUnitDefID,
                                                           aSetStatus_Changed, aEditOnlyNotServerSavedProps);
  });
}

bool TUniversalList::FindAndReplace_ChooseID(std::int32_t aOldChooseObjectID, std::int32_t aNewChooseObjectID,
                                             bool aSetStatus_Changed) {
  return ReplaceInProperties(*this, [&](TUniversalObject& o) {
    return o.FProps && uniobject::FindAndReplace_ChooseID(*o.FProps, aOldChooseObjectID, aNewChooseObjectID,
                                                          aSetStatus_Changed);
  });
}

bool TUniversalList::FindAndReplace_GraphicLink_ID(std::uint8_t aGraphicTyp, std::int32_t aOldID,
                                                   std::int32_t aNewID, bool aSetStatus_Changed,
                                                   bool aEditOnlyNotServerSavedProps) {
  return ReplaceInProperties(*this, [&](TUniversalObject& o) {
    // The two lists are handled in separate statements, so a replacement in the long list does not
    // keep the short one from being searched.
    bool replaced = o.FProps && uniobject::FindAndReplace_GraphicLink_ID(*o.FProps, aGraphicTyp, aOldID,
                                                                         aNewID, aSetStatus_Changed,
                                                                         aEditOnlyNotServerSavedProps);
    if (o.FShortProps)
      replaced |= uniobject::FindAndReplace_GraphicLink_ID(*o.FShortProps, aGraphicTyp, aOldID, aNewID,
                                                           aSetStatus_Changed, aEditOnlyNotServerSavedProps);
    return replaced;
  });
}

bool TUniversalList::FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID,
                                                      std::int32_t aOldRowID, std::int32_t aNewRowID,
                                                      bool aSetStatus_Changed, const TUniversalList* aTypList,
                                                      bool aEditOnlyNotServerSavedProps) {
  return ReplaceInProperties(*this, [&](TUniversalObject& o) {
    bool replaced = o.FProps && uniobject::FindAndReplace_ChooseRowIDValues(
                                    *o.FProps, aChooseID, aTableID, aOldRowID, aNewRowID, aSetStatus_Changed,
                                    aEditOnlyNotServerSavedProps);
    // aTypList goes only to the short list's call; the long list is handled without it.
    if (o.FShortProps)
      replaced |= uniobject::FindAndReplace_ChooseRowIDValues(*o.FShortProps, aChooseID, aTableID, aOldRowID,
                                                              aNewRowID, aSetStatus_Changed, aTypList,
                                                              aEditOnlyNotServerSavedProps);
    return replaced;
  });
}

bool TUniversalList::FindAndReplace_DocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID,
                                               std::int32_t aNewDocumentID, std::int32_t aOldDocumentID2,
                                               std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                               bool aEditOnlyNotServerSavedProps_) {
  return ReplaceInProperties(*this, [&](TUniversalObject& o) {
    bool replaced = o.FProps && uniobject::FindAndReplace_DocumentID(
                                    *o.FProps, aLinkTyp, aOldDocumentID, aNewDocumentID, aOldDocumentID2,
                                    aNewDocumentID2, aSetStatus_Changed, aEditOnlyNotServerSavedProps_);
    // The short list has a function of its own under another name, with the same old and new
    // document IDs.
    if (o.FShortProps)
      replaced |= uniobject::FindAndReplace_LinkDocumentID(*o.FShortProps, aLinkTyp, aOldDocumentID,
                                                           aNewDocumentID, aOldDocumentID2, aNewDocumentID2,
                                                           aSetStatus_Changed, aEditOnlyNotServerSavedProps_);
    return replaced;
  });
}

namespace {

template <class Convert>
bool ConvertInTree(TUniversalList& aTop, const Convert& aConvert) {
  // |= evaluates its right side in any case, so a list converted earlier does not stop the later
  // ones.
  bool converted = false;
  aTop.SearchObjectIf(
      [&](const TUniversalObject& aObject) {
        if (TPropertyList* props = aObject.Props()) converted |= aConvert(*props);
        return false;
      },
      false);
  return converted;
}

}  // namespace

// Starts at the top list, so the whole tree is converted whichever of its lists the call is made
// on.
bool TUniversalList::ConvertPropertyKind_ImagesToStreams() {
  return ConvertInTree(
      TopList(), [](TPropertyList& aList) { return uniobject::ConvertPropertyKind_ImagesToStreams(aList); });
}

bool TUniversalList::ConvertPropertyKind_StreamsToImages() {
  return ConvertInTree(
      TopList(), [](TPropertyList& aList) { return uniobject::ConvertPropertyKind_StreamsToImages(aList); });
}

// --- enumeration

void TUniversalList::EnumItems(const TUniEnumProc& aUniEnumProc, bool aWithChilds, bool aWithProps,
                               std::string& aUniTxt) const {
  // Reports the subtree as nested start and end marks: the list, then for each object its
  // references, properties and children, then the object's end. aUniTxt is one string handed
  // through all calls, so text gathered by the callback carries over. The callback must not add or
  // remove objects, because the loop runs directly over FItems.
  if (!aUniEnumProc) return;
  using enum TUniDataDef;
  aUniEnumProc(udd_UniList_Start, this, nullptr, nullptr, nullptr, nullptr, aUniTxt);
  for (const auto& item : FItems) {
    const TUniversalObject* object = item.get();
    aUniEnumProc(udd_UniObject_Start, this, object, nullptr, nullptr, nullptr, aUniTxt);
    // References are reported even without aWithProps, which governs only the long and short
    // properties.
    if (object->FRefs) {
      aUniEnumProc(udd_RefList_Start, this, object, nullptr, object->FRefs.get(), nullptr, aUniTxt);
      EnumPropertyItems(*object->FRefs, aUniEnumProc, aUniTxt);
      aUniEnumProc(udd_RefList_End, this, object, nullptr, object->FRefs.get(), nullptr, aUniTxt);
    }
    if (aWithProps && object->FProps) EnumPropertyItems(*object->FProps, aUniEnumProc, aUniTxt);
    if (aWithProps && object->FShortProps) EnumPropertyItems(*object->FShortProps, aUniEnumProc, aUniTxt);
    if (aWithChilds && object->FChildList)
      object->FChildList->EnumItems(aUniEnumProc, true, aWithProps, aUniTxt);
    aUniEnumProc(udd_UniObject_End, this, object, nullptr, nullptr, nullptr, aUniTxt);
  }
  aUniEnumProc(udd_UniList_End, this, nullptr, nullptr, nullptr, nullptr, aUniTxt);
}

}  // namespace uniobject
