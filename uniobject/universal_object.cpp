#include "uniobject/universal_object.h"

#include "uniobject/universal_list.h"

namespace uniobject {

TUniversalObject::TUniversalObject(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID,
                                   std::int32_t aParentID, std::uint8_t aParentID2, const std::string& aName,
                                   TUniversalList* aParentList)
    : FName(aName),
      FID(aID),
      FID2(aID2),
      FParentID(aParentID),
      FParentID2(aParentID2),
      FTypID(aTypID),
      FParentList(aParentList) {
  SetStatus_Changed(true);
}

TUniversalObject::~TUniversalObject() = default;

std::unique_ptr<TUniversalObject> TUniversalObject::DuplicateObject(bool aSetParentList,
                                                                    bool aWithChildLists) const {
  auto copy = std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, "", aSetParentList ? FParentList : nullptr);
  copy->Assign(*this, aWithChildLists, 0);
  return copy;
}

void TUniversalObject::SetName(const std::string& aValue) {
  FName = aValue;
  SetStatus_Changed(true);
}

void TUniversalObject::SetSortOrder(std::int32_t aValue) {
  if (aValue == FSortOrder) return;
  FSortOrder = aValue;
  SetStatus_Changed(true);
}

void TUniversalObject::SetStatusBit(TUniStatusBit aBit, bool aValue) {
  SetLongBit(FStatusDef, aBit, aValue);
  if (aBit == sbStatus_Deleted && aValue) SetLongBit(FStatusDef, sbStatus_Changed, true);
}

bool TUniversalObject::GetPrivateStatusBit(int aBit) const {
  return aBit >= 0 && aBit < 16 && GetLongBit(FStatusDef, aBit + 15);
}

void TUniversalObject::SetPrivateStatusBit(int aBit, bool aValue) {
  if (aBit >= 0 && aBit < 16) SetLongBit(FStatusDef, aBit + 15, aValue);
}

TUniversalList& TUniversalObject::PrepareChildList() {
  if (!FChildList) FChildList = std::make_unique<TUniversalList>(this);
  return *FChildList;
}

void TUniversalObject::FreeAndNilChildList() {
  FChildList.reset();
}

bool TUniversalObject::HasObjectChilds(TAccessKind aMinAccessKind) const {
  if (!FChildList || FChildList->Count() == 0) return false;
  if (aMinAccessKind == TAccessKind::akAll) return true;
  for (int i = 0; i < FChildList->Count(); ++i)
    if (HasAccessRight(aMinAccessKind, FChildList->FItems[i]->FSecurityValue)) return true;
  return false;
}

void TUniversalObject::ResetStatus() {
  for (TUniStatusBit bit :
       {sbStatus_Changed, sbStatus_Deleted, sbStatus_Moved, sbStatus_NameChanged, sbParentObjStatusDeleted})
    SetLongBit(FStatusDef, bit, false);
}

bool TUniversalObject::IsObjectOneChild(const TUniversalObject* aTreeStartObject) const {
  for (const TUniversalObject* walk = this; walk; walk = walk->ParentObject())
    if (walk == aTreeStartObject) return true;
  return false;
}

bool TUniversalObject::HasObjectChanges(TSearchTyp aSearchTyp, bool aTestOwnChildList,
                                        bool aTestAllChildLists) const {
  using enum TSearchTyp;
  const TSearchTyp s = aSearchTyp;
  if (s == stAll) return true;
  if ((s == stAllChanging || s == stObjectNew || s == stObjectAllChanging) && FID < 0) return true;
  if ((s == stAllChanging || s == stObjectTypNew || s == stObjectAllChanging) && FTypID < 0) return true;
  if ((s == stAllChanging || s == stObjectChanged || s == stObjectAllChanging) && Status_Changed())
    return true;
  if ((s == stAllChanging || s == stObjectToDelete || s == stObjectAllChanging) && Status_Deleted())
    return true;
  if (!aTestOwnChildList || !FChildList) return false;
  return FChildList->SearchObjectIf(
             [&](const TUniversalObject& o) { return o.HasObjectChanges(aSearchTyp, false, false); },
             !aTestAllChildLists) != nullptr;
}

void TUniversalObject::Assign(const TUniversalObject& aSource, bool aAssignChildList, int aMaxChildLevel) {
  if (&aSource == this) return;
  FName = aSource.FName;
  FID = aSource.FID;
  FID2 = aSource.FID2;
  FParentID = aSource.FParentID;
  FParentID2 = aSource.FParentID2;
  FTypID = aSource.FTypID;
  FZuordnungNr = aSource.FZuordnungNr;
  FSecurityValue = aSource.FSecurityValue;
  FLastUpdate = aSource.FLastUpdate;
  FUpdateNr = aSource.FUpdateNr;
  FData = aSource.FData;
  FStatusDef = aSource.FStatusDef;
  FServerInfo = aSource.FServerInfo;
  FSortOrder = aSource.FSortOrder;
  FObjectStatus = aSource.FObjectStatus;
  FSelectedIndex = aSource.FSelectedIndex;
  FImageIndex = aSource.FImageIndex;
  if (!aAssignChildList) return;
  // The source may lie inside this object's own subtree: copy before the own children go.
  auto copied = std::make_unique<TUniversalList>(this);
  if (aSource.HasObjectChilds()) copied->Assign(aSource.FChildList.get(), false, aMaxChildLevel, false);
  if (FChildList || aSource.HasObjectChilds()) FChildList = std::move(copied);
}

TUniversalObject* TUniversalObject::ParentObject() const {
  return FParentList ? FParentList->ParentObject() : nullptr;
}

int TUniversalObject::GetListIndex() const {
  return FParentList ? FParentList->IndexOfObject(this) : -1;
}

TUniversalObject* TUniversalObject::GetNextSibling() const {
  const int index = GetListIndex();
  return index >= 0 && index + 1 < FParentList->Count() ? FParentList->FItems[index + 1].get() : nullptr;
}

TUniversalObject* TUniversalObject::GetPrevSibling() const {
  const int index = GetListIndex();
  return index > 0 ? FParentList->FItems[index - 1].get() : nullptr;
}

TUniversalObject* TUniversalObject::GetFirstSibling() const {
  return FParentList && FParentList->Count() > 0 ? FParentList->FItems.front().get() : nullptr;
}

TUniversalObject* TUniversalObject::GetLastSibling() const {
  return FParentList && FParentList->Count() > 0 ? FParentList->FItems.back().get() : nullptr;
}

TUniversalObject* TUniversalObject::GetFirstChild() const {
  return HasObjectChilds() ? FChildList->FItems.front().get() : nullptr;
}

TUniversalObject* TUniversalObject::GetLastChild() const {
  return HasObjectChilds() ? FChildList->FItems.back().get() : nullptr;
}

TUniversalObject* TUniversalObject::GetNextSiblingEx() const {
  for (const TUniversalObject* walk = this; walk; walk = walk->ParentObject())
    if (TUniversalObject* next = walk->GetNextSibling()) return next;
  return nullptr;
}

TUniversalObject* TUniversalObject::GetNext() const {
  if (TUniversalObject* child = GetFirstChild()) return child;
  return GetNextSiblingEx();
}

TUniversalObject* TUniversalObject::GetPrev() const {
  TUniversalObject* prev = GetPrevSibling();
  if (!prev) return ParentObject();
  while (TUniversalObject* last = prev->GetLastChild()) prev = last;
  return prev;
}

std::size_t TUniversalObject::SaveSize() const {
  return FName.size() + 55 + (FChildList ? FChildList->SaveSize() : 0);
}

bool ObjectIsOlderEx(const TUniversalObject& aObj, const TUniversalObject& aOther, bool aTestOnlyLastUpdate) {
  if (aTestOnlyLastUpdate) return aObj.LastUpdate() < aOther.LastUpdate();
  if (aObj.UpdateNr() < aOther.UpdateNr()) return true;
  return aObj.UpdateNr() > aOther.UpdateNr() && aObj.LastUpdate() < aOther.LastUpdate();
}

void MarkParentObject(const TUniversalObject* aObj) {
  if (!aObj) return;
  if (TUniversalObject* parent = aObj->ParentObject()) parent->SetObjectStatusBit(8, true);
}

}  // namespace uniobject
