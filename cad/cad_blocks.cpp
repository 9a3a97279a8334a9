/*
 * Implements the block table of a drawing: blocks that each own an entity list, and the list that
 * owns the blocks. Changes travel upwards: an entity event or a block setter calls MarkChanged,
 * which sets the changed bit of the parent list while the block is bound to one. Blocks enter
 * through AddBlock, SetItem or a whole XML load, and those handed back to a caller pass through
 * Release, which cuts that path. Lookups by name or handle scan in list order, so the first match
 * wins. XML reading fills new blocks completely before the list takes them over.
 */
#include "cad/cad_blocks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <pugixml.hpp>

#include "cad/cad_entity_list.h"
#include "cad/cad_xml.h"

namespace cad {

using foundation::TPoint3D;

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold for bytes above 127.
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
  // Both handlers capture this, so the block must stay at its address; the list therefore holds
  // blocks by pointer and never moves the objects themselves.
  FEntityList->OnDataChange = [this](void*) { MarkChanged(); };
}

// The body runs before the members are destroyed, so both events are cut before the entity list
// goes and nothing it fires while being freed can call back into a half-destroyed block.
TCAD_Block::~TCAD_Block() {
  // The list may already be gone (a block taken out of it and freed later).
  FEntityList->OnChange = nullptr;
  FEntityList->OnDataChange = nullptr;
}

// Sets only the bit in FCustomStatus; the changed bit of FStatusDef is separate and stays as it
// is.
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

// The name is not compared with those of other blocks. With two equal names GetBlockByName finds
// only the earlier block, so take a new name from GetUniqueName.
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
  // Keeps the matrix in step with the point: a base point of (10, 5, 0) gives a translation by
  // (-10, -5, 0), which brings the base point to the origin.
  FTransMatrix = foundation::TMatrixUtils::TranslateMatrix({-aValue.x, -aValue.y, -aValue.z});
  MarkChanged();
}

void TCAD_Block::SetEntityList(const TCAD_EntityList* aSource) {
  // Given the block's own list, the entities stay untouched and assign is not called, but the
  // block still counts as changed.
  if (aSource != FEntityList.get()) FEntityList->assign(aSource);
  MarkChanged();
}

void TCAD_Block::Render(const TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  TRenderContextInfo copy = rci;
  FEntityList->Render_Primitives(copy, FEntityList->DrawStyle(), aParentDrawStates);
}

bool TCAD_Block::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  pugi::xml_node node = aParentNode.append_child("block");
  XMLSetName(node, aName);
  XMLWriteStr(FBlockName, node, "FBlockName");
  return FEntityList->SaveToXML(node, "FEntityList");
}

bool TCAD_Block::LoadFromXML(pugi::xml_node aBlockNode) {
  if (!aBlockNode || std::string(aBlockNode.name()) != "block") return false;
  bool result = true;
  for (pugi::xml_node child : aBlockNode.children()) {
    std::string name;
    if (!XMLGetName(child, name)) continue;
    if (name == "FHandle") XMLReadStr(child, "", FHandle);
    if (name == "FDescription") XMLReadStr(child, "", FDescription);
    if (name == "FBlockName") XMLReadStr(child, "", FBlockName);
    if (name == "FLayerName") XMLReadStr(child, "", FLayerName);
    if (name == "FXRefPath") XMLReadStr(child, "", FXRefPath);
    // The cast keeps the low eight bits, so a stored 257 is read as 1.
    if (name == "FBlockFlag") FBlockFlag = static_cast<std::uint8_t>(XMLReadInt(child, 0));
    if (name == "FBasePoint") {
      XMLReadPoint3D(child, FBasePoint);
      // The point was written straight into the field, past SetBasePoint, so the matrix has to be
      // renewed here as well.
      FTransMatrix = foundation::TMatrixUtils::TranslateMatrix({-FBasePoint.x, -FBasePoint.y, -FBasePoint.z});
    }
    // The load stands left of the && so that it runs even when an earlier entity list has failed;
    // one failure makes the whole answer false.
    if (name == "FEntityList") result = FEntityList->LoadFromXML(child) && result;
  }
  return result;
}

// --- TCAD_BlockList -------------------------------------------------------------------------------

TCAD_BlockList::TCAD_BlockList(TCAD_Document* Document_) : FDocument(Document_) {}

// Clearing in the body means that entities being freed still meet a live, empty list rather than
// one whose members are being destroyed.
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
  // After the swap Item is the displaced block, so that is the one unbound. The block put in keeps
  // whatever parent it came with.
  Release(*Item);
  return Item;
}

// Running out of memory gives nullptr whether the block or the growth of the vector fails; in the
// second case the block is freed with AddBlock's parameter.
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
  // The pointer stays valid when the vector grows later, since only the owning pointers move, not
  // the blocks.
  return FBlocks.back().get();
}

void TCAD_BlockList::Clear() {
  // Taken out first: an entity freed with its block may look its block up to release it.
  std::vector<std::unique_ptr<TCAD_Block>> gone;
  gone.swap(FBlocks);
  gone.clear();
  // Marks the list even when it was already empty.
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
  // Moved out before the erase, which would otherwise free the block with its entry.
  std::unique_ptr<TCAD_Block> taken = std::move(FBlocks[static_cast<std::size_t>(i)]);
  FBlocks.erase(FBlocks.begin() + i);
  Release(*taken);
  SetChanged(true);
  // Unlike Clear and ClearListOnly, which mark only FCustomStatus, this also sets the changed bit
  // of FStatusDef.
  SetStatus_Changed(true);
  return taken;
}

std::unique_ptr<TCAD_Block> TCAD_BlockList::Remove(const TCAD_Block* aBlock) {
  // An absent block gives index -1, which Delete turns down with nullptr and without marking
  // anything.
  return aBlock != nullptr ? Delete(IndexOf(aBlock)) : nullptr;
}

// A block handed out may outlive the list: its later changes must not reach the list any more.
void TCAD_BlockList::Release(TCAD_Block& aBlock) {
  // A block bound to another list keeps that binding, as AddBlock had left it.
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

std::string TCAD_BlockList::GetBlockNameByHandle(const std::string& aBlockHandle) const {
  for (const auto& b : FBlocks)
    if (b->FHandle == aBlockHandle) return b->FBlockName;
  return {};
}

// Both sides are raised to upper case, so "1a" finds "1A", while GetBlockNameByHandle needs the
// exact spelling. An empty handle matches the first block that has none.
TCAD_Block* TCAD_BlockList::GetBlockByHandle(const std::string& BlockHandle) const {
  const std::string wanted = UpperAscii(BlockHandle);
  for (const auto& b : FBlocks)
    if (UpperAscii(b->FHandle) == wanted) return b.get();
  return nullptr;
}

// With D1 and D3 taken the answer is "D2". The name is not reserved: a second call returns it
// again until a block in the list bears it.
std::string TCAD_BlockList::GetUniqueName() const {
  // At most Count() names are taken, so one of the first Count() + 1 numbers is free.
  for (int n = 1;; ++n) {
    std::string name = "D" + std::to_string(n);
    if (GetBlockByName(name) == nullptr) return name;
  }
}

namespace {

// Shared walk of the usage questions: tries aTest on every entity of every block and stops at the
// first hit.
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
    // A null pointer means the entity has no text style to compare, so it never counts as a use.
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
    // Blocks copied before the failure stay in the list.
    if (block == nullptr) return;
    const TCAD_Block& source = *aSource.GetItem(b);
    // The name is taken over even if this list already has it; GetBlockByName then goes on finding
    // the earlier block.
    block->SetBlockName(source.FBlockName);
    const TCAD_EntityList& entities = source.EntityList();
    for (int i = 0; i < entities.Count(); ++i) block->EntityList().CopyItem(*entities.GetItem(i));
  }
}

// Touches one bit and leaves the others: setting 8 in a status of 16 gives 24, clearing it gives
// 16 again.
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

// --- XML form -------------------------------------------------------------------------------------

namespace {

// The order is shared with the value arrays of SaveToXML and LoadFromXML and with the indexes 0 to
// 5 used after loading; change all of them together.
constexpr std::array<const char*, 6> cStatusNames = {"FUpdateNr",  "FSecurityValue", "FSortOrder",
                                                     "FStatusDef", "FUniObjectID",   "FCustomStatus"};

}  // namespace

bool TCAD_BlockList::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  pugi::xml_node node = aParentNode.append_child("blocklist");
  XMLSetName(node, aName);
  const std::array<std::int32_t, 6> values = {FUpdateNr,  FSecurityValue, FSortOrder,
                                              FStatusDef, FUniObjectID,   FCustomStatus};
  for (std::size_t i = 0; i < values.size(); ++i) XMLWriteInt(values[i], node, cStatusNames[i]);
  bool result = true;
  // The save comes before the && so that the remaining blocks are written even after one has
  // failed.
  for (const auto& b : FBlocks) result = b->SaveToXML(node, "") && result;
  return result;
}

// Read whole into new blocks first, so a damaged element throws before the list is touched.
bool TCAD_BlockList::LoadFromXML(pugi::xml_node aBlockListNode) {
  if (!aBlockListNode || std::string(aBlockListNode.name()) != "blocklist") {
    Clear();
    return false;
  }
  // Starts from the current values, so a status element missing from the XML leaves its field
  // unchanged.
  std::array<std::int32_t, 6> values = {FUpdateNr,  FSecurityValue, FSortOrder,
                                        FStatusDef, FUniObjectID,   FCustomStatus};
  std::vector<std::unique_ptr<TCAD_Block>> loaded;
  bool result = true;
  for (pugi::xml_node child : aBlockListNode.children()) {
    std::string name;
    // Named children can only be status values here; a "block" element that carries a name takes
    // this branch and is not loaded.
    if (XMLGetName(child, name)) {
      for (std::size_t i = 0; i < cStatusNames.size(); ++i)
        if (name == cStatusNames[i]) values[i] = XMLReadInt(child, 0);
    } else if (std::string(child.name()) == "block") {
      // Bound to this list from the start, so its entity list gets the document before any entity
      // is read.
      loaded.push_back(std::make_unique<TCAD_Block>(this));
      // A block that answers false stays in the loaded list and only turns the overall result
      // false; an exception drops all the loaded blocks instead.
      result = loaded.back()->LoadFromXML(child) && result;
    }
  }
  Clear();
  FBlocks = std::move(loaded);
  // Narrowed to 16 bits: a stored 40000 comes back as -25536.
  FUpdateNr = static_cast<std::int16_t>(values[0]);
  FSecurityValue = values[1];
  FSortOrder = values[2];
  FStatusDef = static_cast<std::uint8_t>(values[3]);
  FUniObjectID = values[4];
  // Overwrites the mark that Clear has just set, so a list loaded without blocks shows the changed
  // bit as it was stored.
  FCustomStatus = values[5];
  if (!FBlocks.empty()) SetChanged(true);  // each block the reading made marked the list
  return result;
}

// Read before it is added: a block that fails or throws never enters the list.
TCAD_Block* TCAD_BlockList::NewItemFromXML(pugi::xml_node aBlockNode) {
  SetChanged(true);
  std::unique_ptr<TCAD_Block> block;
  try {
    block = std::make_unique<TCAD_Block>(this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!block->LoadFromXML(aBlockNode)) return nullptr;
  return AddBlock(std::move(block));
}

TCAD_Block* TCAD_BlockList::NewItemFromXMLFile(const std::filesystem::path& aFileName) {
  pugi::xml_document document;
  pugi::xml_node root;
  if (!XMLLoadFile(aFileName, document, root)) return nullptr;
  // The node only points into the document, so the document has to live until the block has been
  // read.
  return NewItemFromXML(root);
}

void TCAD_BlockList::SetCapacity(int Value) {
  if (Value > GetCapacity()) FBlocks.reserve(static_cast<std::size_t>(Value));
}

}  // namespace cad
