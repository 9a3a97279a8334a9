// Blocks of the CAD engine: a block (TCAD_Block) is a named, reusable group of entities with a base
// point (a DXF BLOCK); the block list (TCAD_BlockList) is the document's block table. Inserts find
// their block by name and draw its entity list under their own transformation; dimensions keep
// their picture in an anonymous block; leaders find arrow blocks by name. The list answers the
// usage questions of the layer, text-style and dimension-style tables and keeps status flags like
// the other tables of the object store.
//
// Ownership: the list owns its blocks; Delete, Remove, SetItem and ClearListOnly hand the blocks
// they take out back to the caller (who frees them by letting go of the std::unique_ptr) and unbind
// them from the list (their later changes mark nothing, so they may outlive it); Clear and the
// destructor free them. Clear takes the blocks out before freeing them, so a block's entity
// that removes its own block from the list while being freed finds it gone and does nothing. A
// block owns its entity list (type eltBlock, bound to the list's document). The document is
// observed. Base points in drawing units. Interface thread only.
//
// XML form (cad/cad_xml.h): a "blocklist" with six "int" status values and one unnamed "block" per
// block; a block carries only its name ("str" FBlockName) and its entity list ("FEntityList"), so
// handle, flags, description, layer, external path and base point come back at their defaults. XML
// is outside input: the readers throw ECADXMLError for an entity the list cannot read (see
// TCAD_EntityList::LoadFromXML) and then leave the block list as it was; nothing else here throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/scene_object.h"
#include "cad/scene_render.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace pugi {
class xml_node;
}  // namespace pugi

namespace cad {

class TCAD_Document;
class TCAD_EntityList;
class TCAD_BlockList;

class TCAD_Block {
 public:
  // A block bound to ParentBlockList_ (may be null: then no change mark and no document).
  explicit TCAD_Block(TCAD_BlockList* ParentBlockList_);
  ~TCAD_Block();
  TCAD_Block(const TCAD_Block&) = delete;
  TCAD_Block& operator=(const TCAD_Block&) = delete;

  TCAD_BlockList* ParentBlockList() const { return FParentBlockList; }

  // The setters store unconditionally and mark the parent list changed.
  const std::string& Handle() const { return FHandle; }
  void SetHandle(const std::string& aValue);
  std::uint8_t BlockFlag() const { return FBlockFlag; }
  void SetBlockFlag(std::uint8_t aValue);
  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& aValue);
  const std::string& BlockName() const { return FBlockName; }
  void SetBlockName(const std::string& aValue);
  const std::string& LayerName() const { return FLayerName; }
  void SetLayerName(const std::string& aValue);
  // Stored only.
  const std::string& XRefPath() const { return FXRefPath; }
  void SetXRefPath(const std::string& aValue);
  // The base point; TranslationMatrix is always the translation by its negation.
  const foundation::TPoint3D& BasePoint() const { return FBasePoint; }
  void SetBasePoint(const foundation::TPoint3D& aValue);
  const foundation::Matrix& TranslationMatrix() const { return FTransMatrix; }
  // The block's own entities (never null).
  TCAD_EntityList& EntityList() const { return *FEntityList; }
  // Replaces the block's entities by copies of aSource's (null leaves the block empty).
  void SetEntityList(const TCAD_EntityList* aSource);

  // Appends a "block" element (named aName when given); the entity list's answer.
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName);
  // False for a missing element or one not named "block"; otherwise reads every named child it knows
  // (directly, without change marks) and answers the entity list's result (true without one).
  // Throws ECADXMLError as the entity list does.
  bool LoadFromXML(pugi::xml_node aBlockNode);

  // Renders the block's entities with the entity list's own draw style and the given draw states on
  // a copy of the context; the caller has set up the transformation, block colour and material.
  void Render(const TRenderContextInfo& rci, TParentDrawStates aParentDrawStates);

 private:
  friend class TCAD_BlockList;
  void MarkChanged();

  TCAD_BlockList* FParentBlockList;
  std::string FHandle;
  std::uint8_t FBlockFlag = 0;
  std::string FDescription;
  std::string FBlockName;
  std::string FLayerName;
  foundation::TPoint3D FBasePoint{};
  std::unique_ptr<TCAD_EntityList> FEntityList;
  std::string FXRefPath;
  foundation::Matrix FTransMatrix = foundation::IdentityMatrix;
};

class TCAD_BlockList {
 public:
  // Status bits of FStatusDef and FCustomStatus.
  static constexpr std::uint8_t cStatusChanged = 8, cStatusDeleted = 16;
  static constexpr std::int32_t cCustomChanged = 8;

  // An empty list, already marked changed, with object id -4.
  explicit TCAD_BlockList(TCAD_Document* Document_);
  ~TCAD_BlockList();
  TCAD_BlockList(const TCAD_BlockList&) = delete;
  TCAD_BlockList& operator=(const TCAD_BlockList&) = delete;

  TCAD_Document* Document() const { return FDocument; }
  int Count() const { return static_cast<int>(FBlocks.size()); }
  // nullptr outside 0..Count-1.
  TCAD_Block* GetItem(int i) const;
  // Puts Item at a valid position and hands the block it held back (no change mark); an invalid
  // position or a null Item changes nothing and hands Item back.
  std::unique_ptr<TCAD_Block> SetItem(int i, std::unique_ptr<TCAD_Block> Item);
  // A new empty block bound to this list, appended; nullptr when it cannot be made.
  TCAD_Block* NewItem();
  // Appends a block made elsewhere; null is ignored. A block without parent list is bound to this
  // one; a block bound to another list keeps marking that one, which must outlive it.
  TCAD_Block* AddBlock(std::unique_ptr<TCAD_Block> NewBlock);
  // Frees every block.
  void Clear();
  // Empties the list and hands every block to the caller, in list order.
  std::vector<std::unique_ptr<TCAD_Block>> ClearListOnly();
  // Takes the block at position i out and hands it back; nullptr (nothing changed) when invalid.
  std::unique_ptr<TCAD_Block> Delete(int i);
  // Takes the first entry that is aBlock out and hands it back; nullptr when absent.
  std::unique_ptr<TCAD_Block> Remove(const TCAD_Block* aBlock);
  // Position of aBlock, -1 when absent.
  int IndexOf(const TCAD_Block* aBlock) const;

  // First block named exactly Block_Name (case-sensitive); nullptr.
  TCAD_Block* GetBlockByName(const std::string& Block_Name) const;
  // Name of the first block whose handle equals exactly; empty when none.
  std::string GetBlockNameByHandle(const std::string& aBlockHandle) const;
  // First block whose handle equals ignoring ASCII case; nullptr.
  TCAD_Block* GetBlockByHandle(const std::string& BlockHandle) const;
  // "D1", "D2", ...: the first such name no block has.
  std::string GetUniqueName() const;

  bool IsLayerUsed(std::int32_t LayerID_) const;
  // Any text (a single-line text or a descendant) of any block with exactly this style name.
  bool IsStyleUsed(const std::string& Stylename_) const;
  // Any dimension of any block with exactly this dimension-style handle.
  bool IsDimStyleUsed(const std::string& StyleHandle_) const;

  // Appends, for each block of aSource, a new block of the same name holding copies of its
  // entities (handle, flags, description, layer, external path and base point are not copied).
  void AddRange(const TCAD_BlockList& aSource);

  // Object-store status.
  double LastUpdate = 0.0;
  std::int16_t UpdateNr() const { return FUpdateNr; }
  void SetUpdateNr(std::int16_t aValue) { FUpdateNr = aValue; }
  std::int32_t SecurityValue() const { return FSecurityValue; }
  void SetSecurityValue(std::int32_t aValue) { FSecurityValue = aValue; }
  std::int32_t SortOrder() const { return FSortOrder; }
  void SetSortOrder(std::int32_t aValue) { FSortOrder = aValue; }
  std::uint8_t StatusDef() const { return FStatusDef; }
  std::int32_t UniObjectID() const { return FUniObjectID; }
  void SetUniObjectID(std::int32_t aValue) { FUniObjectID = aValue; }
  std::int32_t CustomStatus() const { return FCustomStatus; }
  bool GetStatus_Changed() const { return (FStatusDef & cStatusChanged) != 0; }
  void SetStatus_Changed(bool aValue);
  bool GetStatus_Deleted() const { return (FStatusDef & cStatusDeleted) != 0; }
  void SetStatus_Deleted(bool aValue);
  bool GetChanged() const { return (FCustomStatus & cCustomChanged) != 0; }
  void SetChanged(bool aValue);

  // --- XML form --------------------------------------------------------------------------------------
  // Appends a "blocklist" element (named aName when given); true when every block was written.
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName);
  // Replaces the blocks and status values by those of a "blocklist" element: false with an empty
  // list for a missing or foreign element; otherwise the AND of the block loads. Everything is read
  // before anything is replaced: on ECADXMLError the list keeps its blocks and values.
  bool LoadFromXML(pugi::xml_node aBlockListNode);
  // A new block read from a "block" element; nullptr (nothing added, the list marked changed) when
  // it does not load. ECADXMLError passes through, nothing added.
  TCAD_Block* NewItemFromXML(pugi::xml_node aBlockNode);
  // nullptr when the file does not exist; otherwise NewItemFromXML of its document element. Throws
  // ECADXMLError when the file cannot be read or parsed.
  TCAD_Block* NewItemFromXMLFile(const std::filesystem::path& aFileName);

  int GetCapacity() const { return static_cast<int>(FBlocks.capacity()); }
  // Grows the capacity to Value; a smaller value changes nothing.
  void SetCapacity(int Value);

 private:
  friend class TCAD_Block;
  void Release(TCAD_Block& aBlock);

  std::vector<std::unique_ptr<TCAD_Block>> FBlocks;
  TCAD_Document* FDocument;
  std::int16_t FUpdateNr = 0;
  std::int32_t FSecurityValue = 0;
  std::int32_t FSortOrder = 0;
  std::uint8_t FStatusDef = 0;
  std::int32_t FUniObjectID = -4;
  std::int32_t FCustomStatus = cCustomChanged;
};

}  // namespace cad
