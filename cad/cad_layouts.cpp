#include "cad/cad_layouts.h"

#include <algorithm>
#include <utility>

#include "foundation/ascii_text.h"

namespace cad {

namespace {

template <typename TItem, typename TKey>
int FirstIndex(const std::vector<std::unique_ptr<TItem>>& List, TKey&& Matches) {
  const auto Found = std::find_if(List.begin(), List.end(), [&](const auto& Item) { return Matches(*Item); });
  return Found == List.end() ? -1 : static_cast<int>(Found - List.begin());
}

template <typename TItem>
bool ValidIndex(const std::vector<std::unique_ptr<TItem>>& List, int Index) {
  return Index >= 0 && Index < static_cast<int>(List.size());
}

}  // namespace

// ---- TCAD_ModelSpace ----

void TCAD_ModelSpace::Changed() const {
  if (OnChange) OnChange(this);
}

void TCAD_ModelSpace::SetName(const std::string& aValue) {
  if (FName == aValue) return;
  FName = aValue;
  Changed();
}

void TCAD_ModelSpace::SetModelSpaceHandle(const std::string& aValue) {
  if (FHandle == aValue) return;
  FHandle = aValue;
  Changed();
}

void TCAD_ModelSpace::SetFlag(std::uint8_t aValue) {
  if (FFlag == aValue) return;
  FFlag = aValue;
  Changed();
}

void TCAD_ModelSpace::SetBasePoint(const foundation::TPoint3D& aValue) {
  if (FBasePoint.Equals(aValue, 0.0F)) return;
  FBasePoint = aValue;
  Changed();
}

void TCAD_ModelSpace::SetDescription(const std::string& aValue) {
  if (foundation::SameTextAscii(FDescription, aValue)) return;
  FDescription = aValue;
  Changed();
}

void TCAD_ModelSpace::SetLayoutObjHandle(const std::string& aValue) {
  FLayoutObjHandle = aValue;
  Changed();
}

void TCAD_ModelSpace::assign(const TCAD_ModelSpace& Source) {
  FName = Source.FName;
  FHandle = Source.FHandle;
  FFlag = Source.FFlag;
  FXRefPath = Source.FXRefPath;
  FDescription = Source.FDescription;
  FLayoutObjHandle = Source.FLayoutObjHandle;
  Changed();
}

// ---- TCAD_ModelSpaceList ----

TCAD_ModelSpaceList::TCAD_ModelSpaceList(ICADLayoutsDocument* aDocument) : FDocument(aDocument) {
  CreateStandardModelSpace();
}

void TCAD_ModelSpaceList::Changed(const void* Sender) const {
  if (OnChange) OnChange(Sender);
}

void TCAD_ModelSpaceList::Bind(TCAD_ModelSpace& Item) {
  Item.OnChange = [this](const void* Sender) { Changed(Sender); };
}

void TCAD_ModelSpaceList::Clear() {
  FList.clear();
  CreateStandardModelSpace();
  Changed(this);
}

void TCAD_ModelSpaceList::CreateStandardModelSpace() {
  if (TCAD_ModelSpace* Standard = NewItem(cStandardModelSpaceName))
    Standard->SetHandleSilently(cStandardModelSpaceName);
  Changed(this);
}

TCAD_ModelSpace* TCAD_ModelSpaceList::NewItem(const std::string& Name) {
  TCAD_ModelSpace* Result = nullptr;
  if (!FList.empty()) {
    Result = FList.back().get();
  } else {
    try {
      auto Item = std::make_unique<TCAD_ModelSpace>(FDocument);
      Item->SetName(Name);
      Bind(*Item);
      FList.push_back(std::move(Item));
      Result = FList.back().get();
    } catch (...) {
      // A space that cannot be made leaves the list as it was; the caller sees nullptr.
      Result = nullptr;
    }
  }
  Changed(this);
  return Result;
}

void TCAD_ModelSpaceList::Assign(const TCAD_ModelSpaceList& ModelSpaceList) {
  if (&ModelSpaceList == this) return;
  Clear();
  for (const auto& Source : ModelSpaceList.FList) {
    if (TCAD_ModelSpace* Target = NewItem(Source->Name())) Target->assign(*Source);
  }
  FDocument = ModelSpaceList.FDocument;
  FUniObjectID = ModelSpaceList.FUniObjectID;
  FStatusDef = ModelSpaceList.FStatusDef;
}

TCAD_ModelSpace* TCAD_ModelSpaceList::Get(int Index) const {
  return ValidIndex(FList, Index) ? FList[static_cast<std::size_t>(Index)].get() : nullptr;
}

void TCAD_ModelSpaceList::Put(int Index, std::unique_ptr<TCAD_ModelSpace> Value) {
  if (!ValidIndex(FList, Index) || !Value) return;
  Bind(*Value);
  FList[static_cast<std::size_t>(Index)] = std::move(Value);
  Changed(this);
}

int TCAD_ModelSpaceList::IndexOfName(const std::string& ModelSpaceName) const {
  return FirstIndex(
      FList, [&](const TCAD_ModelSpace& m) { return foundation::SameTextAscii(m.Name(), ModelSpaceName); });
}

int TCAD_ModelSpaceList::IndexOfHandle(const std::string& ModelSpaceHandle) const {
  return FirstIndex(FList,
                    [&](const TCAD_ModelSpace& m) { return m.ModelSpaceHandle() == ModelSpaceHandle; });
}

// ---- TCAD_Layout ----

void TCAD_Layout::Changed() const {
  if (OnChange) OnChange(this);
}

void TCAD_Layout::assign(const TCAD_Layout& Source) {
  FElev = Source.FElev;
  FFlag = Source.FFlag;
  FUCSOrthoViewType = Source.FUCSOrthoViewType;
  FTabOrder = Source.FTabOrder;
  FName = Source.FName;
  FLimMin = Source.FLimMin;
  FLimMax = Source.FLimMax;
  FExtMin = Source.FExtMin;
  FInsPt = Source.FInsPt;
  FExtMax = Source.FExtMax;
  FUCSOrg = Source.FUCSOrg;
  FUCSXDir = Source.FUCSXDir;
  FUCSYDir = Source.FUCSYDir;
  FUCSObjHandle = Source.FUCSObjHandle;
  FPaperSpaceBlockHandle = Source.FPaperSpaceBlockHandle;
  FBaseUCSObjHandle = Source.FBaseUCSObjHandle;
  FLastActiveVPort = Source.FLastActiveVPort;
  FHandle = Source.FHandle;
  Changed();
}

int TCAD_Layout::GetSaveSize() const {
  const std::size_t Texts = FName.size() + FUCSObjHandle.size() + FPaperSpaceBlockHandle.size() +
                            FBaseUCSObjHandle.size() + FLastActiveVPort.size() + FHandle.size();
  return 190 + static_cast<int>(Texts);
}

bool TCAD_Layout::IsLayoutUsed() const {
  if (FDocument == nullptr) return false;
  const std::vector<std::string> Handles = FDocument->PaperSpaceLayoutHandles();
  return std::any_of(Handles.begin(), Handles.end(),
                     [&](const std::string& h) { return foundation::SameTextAscii(h, FHandle); });
}

// ---- TCAD_LayoutList ----

void TCAD_LayoutList::Changed(const void* Sender) const {
  if (OnChange) OnChange(Sender);
}

void TCAD_LayoutList::Clear() {
  FList.clear();
  Changed(this);
}

int TCAD_LayoutList::Add(std::unique_ptr<TCAD_Layout> Layout) {
  if (!Layout) return -1;
  Layout->OnChange = [this](const void* Sender) { Changed(Sender); };
  FList.push_back(std::move(Layout));
  return Count() - 1;
}

TCAD_Layout* TCAD_LayoutList::NewItem(const std::string& LayoutName) {
  try {
    auto Item = std::make_unique<TCAD_Layout>(FDocument);
    Item->SetName(LayoutName);
    return Get(Add(std::move(Item)));
  } catch (...) {
    // A layout that cannot be made leaves the list as it was; the caller sees nullptr.
    return nullptr;
  }
}

int TCAD_LayoutList::Create_Or_Find_Layout(const std::string& LayoutName) {
  const int Found = IndexOfName(LayoutName);
  if (Found != -1) return Found;
  auto Item = std::make_unique<TCAD_Layout>(FDocument);
  Item->SetName(LayoutName);
  return Add(std::move(Item));
}

void TCAD_LayoutList::Assign(const TCAD_LayoutList& LayoutList) {
  if (&LayoutList == this) return;
  Clear();
  for (const auto& Source : LayoutList.FList) {
    if (TCAD_Layout* Target = NewItem(Source->Name())) Target->assign(*Source);
  }
  FDocument = LayoutList.FDocument;
  FUniObjectID = LayoutList.FUniObjectID;
  FStatusDef = LayoutList.FStatusDef;
}

bool TCAD_LayoutList::Delete(int Index) {
  if (!ValidIndex(FList, Index)) return false;
  FList.erase(FList.begin() + Index);
  return true;
}

int TCAD_LayoutList::Remove(const std::string& LayoutName) {
  const int Index = IndexOfName(LayoutName);
  if (Index != -1) Delete(Index);
  return Index;
}

TCAD_Layout* TCAD_LayoutList::Get(int Index) const {
  return ValidIndex(FList, Index) ? FList[static_cast<std::size_t>(Index)].get() : nullptr;
}

void TCAD_LayoutList::Put(int Index, std::unique_ptr<TCAD_Layout> Value) {
  if (!ValidIndex(FList, Index) || !Value) return;
  FList[static_cast<std::size_t>(Index)] = std::move(Value);
  Changed(this);
}

int TCAD_LayoutList::IndexOfName(const std::string& LayoutName) const {
  return FirstIndex(FList,
                    [&](const TCAD_Layout& l) { return foundation::SameTextAscii(l.Name(), LayoutName); });
}

int TCAD_LayoutList::IndexOfHandle(const std::string& LayoutHandle) const {
  return FirstIndex(FList, [&](const TCAD_Layout& l) { return l.LayoutHandle() == LayoutHandle; });
}

}  // namespace cad
