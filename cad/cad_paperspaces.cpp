#include "cad/cad_paperspaces.h"

#include <algorithm>
#include <utility>

#include "cad/cad_entity.h"
#include "cad/cad_entity_list.h"
#include "foundation/ascii_text.h"

namespace cad {

namespace {

foundation::Matrix SheetMatrix() {
  foundation::Matrix m = foundation::IdentityMatrix;
  m.At(1, 1) = -1;
  m.At(2, 2) = -1;
  return m;
}

}  // namespace

// ---- TCAD_PaperSpace ----

TCAD_PaperSpace::TCAD_PaperSpace(TCAD_Document* aDocument)
    : FEntityList(std::make_unique<TCAD_EntityList>(aDocument, TEntityListType::eltStandard)),
      FMatrix(SheetMatrix()) {}

TCAD_PaperSpace::~TCAD_PaperSpace() {
  OnChange = nullptr;
  OnAfterSaveToStream = OnAfterLoadFromStream = OnBeforeSaveToStream = OnBeforeLoadFromStream = nullptr;
}

void TCAD_PaperSpace::Changed() const {
  if (OnChange) OnChange(this);
}

void TCAD_PaperSpace::assign(const TCAD_PaperSpace& Source) {
  if (&Source == this) return;
  FName = Source.FName;
  FHandle = Source.FHandle;
  FFlag = Source.FFlag;
  FXRefPath = Source.FXRefPath;
  FBasePoint = Source.FBasePoint;
  FDescription = Source.FDescription;
  FLayoutObjHandle = Source.FLayoutObjHandle;
  FEntityList->assign(Source.FEntityList.get());
  Changed();
}

TCAD_Entity* TCAD_PaperSpace::GetEntityByHandle(const std::string& Handle) const {
  return FEntityList->GetEntityByHandle(Handle);
}

bool TCAD_PaperSpace::max_min_extents(foundation::TPoint3D& emax, foundation::TPoint3D& emin) const {
  return FEntityList->max_min_extents(emax, emin);
}

void TCAD_PaperSpace::SetEntityList(const TCAD_EntityList* aValue) {
  if (aValue != nullptr && aValue != FEntityList.get()) FEntityList->assign(aValue);
}

void TCAD_PaperSpace::SetName(const std::string& aValue) {
  if (FName == aValue) return;
  FName = aValue;
  Changed();
}

void TCAD_PaperSpace::SetPaperSpaceHandle(const std::string& aValue) {
  if (FHandle == aValue) return;
  FHandle = aValue;
  Changed();
}

void TCAD_PaperSpace::SetFlag(std::uint8_t aValue) {
  if (FFlag == aValue) return;
  FFlag = aValue;
  Changed();
}

void TCAD_PaperSpace::SetBasePoint(const foundation::TPoint3D& aValue) {
  if (FBasePoint.Equals(aValue, 0.0F)) return;
  FBasePoint = aValue;
  Changed();
}

void TCAD_PaperSpace::SetDescription(const std::string& aValue) {
  if (foundation::SameTextAscii(FDescription, aValue)) return;
  FDescription = aValue;
  Changed();
}

void TCAD_PaperSpace::SetLayoutObjHandle(const std::string& aValue) {
  FLayoutObjHandle = aValue;
  Changed();
}

// ---- TCAD_PaperSpaceList ----

TCAD_PaperSpaceList::~TCAD_PaperSpaceList() {
  OnChange = nullptr;
  OnAfterSaveToStream = OnAfterLoadFromStream = OnBeforeSaveToStream = OnBeforeLoadFromStream = nullptr;
  FList.clear();
  FDocument = nullptr;
}

void TCAD_PaperSpaceList::Changed(const void* Sender) const {
  if (OnChange) OnChange(Sender);
}

void TCAD_PaperSpaceList::Bind(TCAD_PaperSpace& Item) {
  Item.OnChange = [this](const void* Sender) { Changed(Sender); };
}

int TCAD_PaperSpaceList::Add(std::unique_ptr<TCAD_PaperSpace> PaperSpace) {
  if (!PaperSpace) return -1;
  Bind(*PaperSpace);
  FList.push_back(std::move(PaperSpace));
  Changed(this);
  return Count() - 1;
}

TCAD_PaperSpace* TCAD_PaperSpaceList::NewPaperSpace(const std::string& PaperSpaceName) {
  auto space = std::make_unique<TCAD_PaperSpace>(FDocument);
  // Named before it is bound: a new paper space reports nothing to the list.
  space->SetName(PaperSpaceName);
  Bind(*space);
  FList.push_back(std::move(space));
  return FList.back().get();
}

int TCAD_PaperSpaceList::Create_Or_Find_PaperSpace(const std::string& PaperSpaceName) {
  const int found = IndexOfName(PaperSpaceName);
  if (found >= 0) return found;
  auto space = std::make_unique<TCAD_PaperSpace>(FDocument);
  space->SetName(PaperSpaceName);
  return Add(std::move(space));
}

void TCAD_PaperSpaceList::Assign(const TCAD_PaperSpaceList& PaperSpaceList) {
  if (&PaperSpaceList == this) return;
  Clear();
  for (const auto& source : PaperSpaceList.FList) NewPaperSpace(source->Name())->assign(*source);
  // The document stays this list's own: the paper spaces just made hold entity lists bound to it,
  // and another document's tables may go before this list does.
  FUniObjectID = PaperSpaceList.FUniObjectID;
  FLastUpdate = PaperSpaceList.FLastUpdate;
  FUpdateNr = PaperSpaceList.FUpdateNr;
  FServerinfo = PaperSpaceList.FServerinfo;
  FSecurityValue = PaperSpaceList.FSecurityValue;
  FSortorder = PaperSpaceList.FSortorder;
  FStatusDef = PaperSpaceList.FStatusDef;
}

void TCAD_PaperSpaceList::Clear() {
  FList.clear();
  Changed(this);
}

bool TCAD_PaperSpaceList::Delete(int Index) {
  if (Index >= 0 && Index < Count()) FList.erase(FList.begin() + Index);
  return false;
}

int TCAD_PaperSpaceList::Remove(const std::string& PaperSpaceName) {
  const int index = IndexOfName(PaperSpaceName);
  Delete(index);
  return index;
}

TCAD_PaperSpace* TCAD_PaperSpaceList::Get(int Index) const {
  return Index >= 0 && Index < Count() ? FList[static_cast<std::size_t>(Index)].get() : nullptr;
}

void TCAD_PaperSpaceList::Put(int Index, std::unique_ptr<TCAD_PaperSpace> Value) {
  if (!Value || Index < 0 || Index >= Count()) return;
  Bind(*Value);
  FList[static_cast<std::size_t>(Index)] = std::move(Value);
  Changed(this);
}

int TCAD_PaperSpaceList::IndexOfName(const std::string& PaperSpaceName) const {
  const auto found = std::find_if(FList.begin(), FList.end(), [&](const auto& space) {
    return foundation::SameTextAscii(space->Name(), PaperSpaceName);
  });
  return found == FList.end() ? -1 : static_cast<int>(found - FList.begin());
}

int TCAD_PaperSpaceList::IndexOfHandle(const std::string& PaperSpaceHandle) const {
  const auto found = std::find_if(FList.begin(), FList.end(), [&](const auto& space) {
    return space->PaperSpaceHandle() == PaperSpaceHandle;
  });
  return found == FList.end() ? -1 : static_cast<int>(found - FList.begin());
}

TCAD_Entity* TCAD_PaperSpaceList::GetEntityByHandle(const std::string& Handle) const {
  for (const auto& space : FList)
    if (TCAD_Entity* entity = space->GetEntityByHandle(Handle)) return entity;
  return nullptr;
}

}  // namespace cad
