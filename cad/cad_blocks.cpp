#include "cad/cad_blocks.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "cad/cad_entity_list.h"

namespace cad {

using foundation::TPoint3D;

namespace {

std::string UpperAscii(std::string aText) {
  std::transform(aText.begin(), aText.end(), aText.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return aText;
}

}  // namespace

// --- TCAD_Block -----------------------------------------------------------------------------------

TCAD_Block::TCAD_Block(TCAD_BlockList* ParentBlockList_)
    : FParentBlockList(ParentBlockList_),
      FEntityList(std::make_unique<TCAD_EntityList>(
          ParentBlockList_ != nullptr ? ParentBlockList_->Document() : nullptr, TEntityListType::eltBlock)) {
  // An entity setter reaches the list through its change event, additions and removals through the
  // data-change event: both are changes of the block.
  FEntityList->OnChange = [this](void*) { MarkChanged(); };
  FEntityList->OnDataChange = [this](void*) { MarkChanged(); };
}

TCAD_Block::~TCAD_Block() {
  // The list may already be gone (a block taken out of it and freed later).
  FEntityList->OnChange = nullptr;
  FEntityList->OnDataChange = nullptr;
}

void TCAD_Block::MarkChanged() {
  if (FParentBlockList != nullptr) FParentBlockList->SetChanged(true);
}

void TCAD_Block::SetHandle(const std::string& aValue) {
  FHandle = aValue;
  MarkChanged();
}

void TCAD_Block::SetBlockFlag(std::uint8_t aValue) {
  FBlockFlag = aValue;
  MarkChanged();
}

void TCAD_Block::SetDescription(const std::string& aValue) {
  FDescription = aValue;
  MarkChanged();
}

void TCAD_Block::SetBlockName(const std::string& aValue) {
  FBlockName = aValue;
  MarkChanged();
}

void TCAD_Block::SetLayerName(const std::string& aValue) {
  FLayerName = aValue;
  MarkChanged();
}

void TCAD_Block::SetXRefPath(const std::string& aValue) {
  FXRefPath = aValue;
  MarkChanged();
}

void TCAD_Block::SetBasePoint(const TPoint3D& aValue) {
  FBasePoint = aValue;
  FTransMatrix = foundation::TMatrixUtils::TranslateMatrix({-aValue.x, -aValue.y, -aValue.z});
  MarkChanged();
}

void TCAD_Block::SetEntityList(const TCAD_EntityList* aSource) {
  if (aSource != FEntityList.get()) FEntityList->assign(aSource);
  MarkChanged();
}

void TCAD_Block::Render(const TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  TRenderContextInfo copy = rci;
  FEntityList->Render_Primitives(copy, FEntityList->DrawStyle(), aParentDrawStates);
}

// --- TCAD_BlockList -------------------------------------------------------------------------------

TCAD_BlockList::TCAD_BlockList(TCAD_Document* Document_) : FDocument(Document_) {}

TCAD_BlockList::~TCAD_BlockList() {
  Clear();
}

TCAD_Block* TCAD_BlockList::GetItem(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return FBlocks[static_cast<std::size_t>(i)].get();
}

std::unique_ptr<TCAD_Block> TCAD_BlockList::SetItem(int i, std::unique_ptr<TCAD_Block> Item) {
  if (i < 0 || i >= Count() || !Item) return Item;
  std::swap(FBlocks[static_cast<std::size_t>(i)], Item);
  Release(*Item);
  return Item;
}

TCAD_Block* TCAD_BlockList::NewItem() {
  try {
    return AddBlock(std::make_unique<TCAD_Block>(this));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

TCAD_Block* TCAD_BlockList::AddBlock(std::unique_ptr<TCAD_Block> NewBlock) {
  if (!NewBlock) return nullptr;
  if (NewBlock->FParentBlockList == nullptr) NewBlock->FParentBlockList = this;
  FBlocks.push_back(std::move(NewBlock));
  SetChanged(true);
  return FBlocks.back().get();
}

void TCAD_BlockList::Clear() {
  // Taken out first: an entity freed with its block may look its block up to release it.
  std::vector<std::unique_ptr<TCAD_Block>> gone;
  gone.swap(FBlocks);
  gone.clear();
  SetChanged(true);
}

std::vector<std::unique_ptr<TCAD_Block>> TCAD_BlockList::ClearListOnly() {
  std::vector<std::unique_ptr<TCAD_Block>> taken;
  taken.swap(FBlocks);
  for (const auto& b : taken) Release(*b);
  SetChanged(true);
  return taken;
}

std::unique_ptr<TCAD_Block> TCAD_BlockList::Delete(int i) {
  if (i < 0 || i >= Count()) return nullptr;
  std::unique_ptr<TCAD_Block> taken = std::move(FBlocks[static_cast<std::size_t>(i)]);
  FBlocks.erase(FBlocks.begin() + i);
  Release(*taken);
  SetChanged(true);
  SetStatus_Changed(true);
  return taken;
}

std::unique_ptr<TCAD_Block> TCAD_BlockList::Remove(const TCAD_Block* aBlock) {
  return aBlock != nullptr ? Delete(IndexOf(aBlock)) : nullptr;
}

// A block handed out may outlive the list: its later changes must not reach the list any more.
void TCAD_BlockList::Release(TCAD_Block& aBlock) {
  if (aBlock.FParentBlockList == this) aBlock.FParentBlockList = nullptr;
}

int TCAD_BlockList::IndexOf(const TCAD_Block* aBlock) const {
  for (int i = 0; i < Count(); ++i)
    if (FBlocks[static_cast<std::size_t>(i)].get() == aBlock) return i;
  return -1;
}

TCAD_Block* TCAD_BlockList::GetBlockByName(const std::string& Block_Name) const {
  for (const auto& b : FBlocks)
    if (b->FBlockName == Block_Name) return b.get();
  return nullptr;
}

std::string TCAD_BlockList::GetBlockNameByHandle(const std::string& ABlockHandle) const {
  for (const auto& b : FBlocks)
    if (b->FHandle == ABlockHandle) return b->FBlockName;
  return {};
}

TCAD_Block* TCAD_BlockList::GetBlockByHandle(const std::string& BlockHandle) const {
  const std::string wanted = UpperAscii(BlockHandle);
  for (const auto& b : FBlocks)
    if (UpperAscii(b->FHandle) == wanted) return b.get();
  return nullptr;
}

std::string TCAD_BlockList::GetUniqueName() const {
  // At most Count() names are taken, so one of the first Count() + 1 numbers is free.
  for (int n = 1;; ++n) {
    std::string name = "D" + std::to_string(n);
    if (GetBlockByName(name) == nullptr) return name;
  }
}

namespace {

template <class Test>
bool AnyBlockEntity(const std::vector<std::unique_ptr<TCAD_Block>>& aBlocks, Test aTest) {
  for (const auto& b : aBlocks) {
    const TCAD_EntityList& list = b->EntityList();
    for (int i = 0; i < list.Count(); ++i)
      if (aTest(*list.GetItem(i))) return true;
  }
  return false;
}

}  // namespace

bool TCAD_BlockList::IsLayerUsed(std::int32_t LayerID_) const {
  return AnyBlockEntity(FBlocks, [LayerID_](const TCAD_Entity& e) { return e.LayerID() == LayerID_; });
}

bool TCAD_BlockList::IsStyleUsed(const std::string& Stylename_) const {
  return AnyBlockEntity(FBlocks, [&](const TCAD_Entity& e) {
    const std::string* style = e.TextStyleName();
    return style != nullptr && *style == Stylename_;
  });
}

bool TCAD_BlockList::IsDimStyleUsed(const std::string& StyleHandle_) const {
  return AnyBlockEntity(FBlocks, [&](const TCAD_Entity& e) {
    const std::string* handle = e.DimStyleHandle();
    return handle != nullptr && *handle == StyleHandle_;
  });
}

// Copies through the list's copy (kind maker, then Assign) rather than the kind table's NewItem, so
// kinds NewItem does not list (spheres, discs, ...) are not lost.
void TCAD_BlockList::AddRange(const TCAD_BlockList& aSource) {
  // By position over the count at the start: a list copied into itself grows while it is read.
  const int count = aSource.Count();
  for (int b = 0; b < count; ++b) {
    TCAD_Block* block = NewItem();
    if (block == nullptr) return;
    const TCAD_Block& source = *aSource.GetItem(b);
    block->SetBlockName(source.FBlockName);
    const TCAD_EntityList& entities = source.EntityList();
    for (int i = 0; i < entities.Count(); ++i) block->EntityList().CopyItem(*entities.GetItem(i));
  }
}

void TCAD_BlockList::SetStatus_Changed(bool aValue) {
  FStatusDef =
      static_cast<std::uint8_t>(aValue ? (FStatusDef | cStatusChanged) : (FStatusDef & ~cStatusChanged));
}

void TCAD_BlockList::SetStatus_Deleted(bool aValue) {
  FStatusDef =
      static_cast<std::uint8_t>(aValue ? (FStatusDef | cStatusDeleted) : (FStatusDef & ~cStatusDeleted));
}

void TCAD_BlockList::SetChanged(bool aValue) {
  FCustomStatus = aValue ? (FCustomStatus | cCustomChanged) : (FCustomStatus & ~cCustomChanged);
}

void TCAD_BlockList::SetCapacity(int Value) {
  if (Value > GetCapacity()) FBlocks.reserve(static_cast<std::size_t>(Value));
}

}  // namespace cad
