/*
 * Keeps an owned, ordered list of drawing entities and offers the ways to fill, copy, draw, query,
 * save and reload it. A builder call collects its parameters in a TEntityBuildArgs, Make finds the
 * function registered for the entity kind in a 256-slot table, and AddEntity stores the result,
 * ties its change callback to the list and tells the listeners. Code that alters the list opens a
 * write bracket, and brackets nest because these methods call one another. Entities point back to
 * the list through that callback, so it has to be cut when one leaves alive. Loading from XML
 * builds the new content completely before the old content is dropped.
 */
#include "cad/cad_entity_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "cad/cad_document.h"
#include "cad/cad_entity_arrow.h"
#include "cad/cad_entity_light.h"
#include "cad/cad_entity_mtext.h"
#include "cad/cad_entity_point.h"
#include "cad/cad_fang.h"
#include "cad/cad_layers.h"
#include "cad/cad_linetypes.h"
#include "cad/cad_xml.h"
#include "cad/uni_cad_object.h"
#include "foundation/point_list.h"
#include "foundation/vertex_list.h"

namespace cad {

using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// The table is built on the first call, not at program start. Start-up objects in other source
// files can therefore register a kind whatever the order in which static objects are constructed.
std::array<TEntityMaker, 256>& Registry() {
  // The point, text, multi-line text, light and arrow families are named here, so every program that
  // makes entities links them; the shape families register themselves from start-up objects.
  static std::array<TEntityMaker, 256> makers = [] {
    // The braces set all 256 slots to null. Make and ReadXMLEntity take a null slot to mean that
    // the kind has no maker, so this initialisation must stay.
    std::array<TEntityMaker, 256> m{};
    m[ek::Point] = &MakePointEntity;
    m[ek::Text] = &MakeTextEntity;
    m[ek::Attrib] = &MakeAttribEntity;
    m[ek::Attdef] = &MakeAttdefEntity;
    m[ek::MText] = &MakeMTextEntity;
    m[ek::Light] = &MakeLightEntity;
    m[ek::RoundArrow] = &MakeRoundArrowEntity;
    m[ek::Arrow] = &MakeArrowEntity;
    return m;
  }();
  return makers;
}

// Opens a write bracket and closes it on every path.
class TWriteBracket {
 public:
  // Takes a const list so that const methods such as max_min_extents can open a bracket too.
  // Brackets nest: AddEntity holds one while Changed opens another.
  explicit TWriteBracket(const TCAD_EntityList& aList) : FList(aList) { FList.BeginWrite(); }
  ~TWriteBracket() { FList.EndWrite(); }
  // A copied bracket would call EndWrite a second time for a single BeginWrite, so copying is
  // ruled out.
  TWriteBracket(const TWriteBracket&) = delete;
  TWriteBracket& operator=(const TWriteBracket&) = delete;

 private:
  const TCAD_EntityList& FList;
};

// Names the four highlight styles that count as bold; GetEntityLineWidth adds one to the line
// width for them. A new bold style has to be added here to have that effect.
bool BoldHighlight(TCADFang_Style aStyle) {
  return aStyle == TCADFang_Style::fsFangBold || aStyle == TCADFang_Style::fsRed_and_Bold ||
         aStyle == TCADFang_Style::fsBlendedAndBold ||
         aStyle == TCADFang_Style::fsBlendedAndBold_OnlyBlendTextures;
}

}  // namespace

// The kinds that NewItem and ReadXMLEntity accept. The numbers have gaps: 9 and 12 pass, 10 and 11
// do not. Build and CopyItem do not ask this function, so a kind missing here can still be made
// through them if it has a maker.
bool IsNewItemKind(std::uint8_t aKind) {
  static constexpr std::uint8_t kinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  12, 13, 14, 15, 16,
                                           17, 18, 19, 20, 21, 24, 25, 27, 29, 31, 34, 35, 41};
  return std::find(std::begin(kinds), std::end(kinds), aKind) != std::end(kinds);
}

// The later registration wins if a kind is registered twice. No range check is needed, because an
// 8-bit kind cannot index past the 256 slots.
void RegisterEntityKind(std::uint8_t aKind, TEntityMaker aMaker) {
  Registry()[aKind] = aMaker;
}

// Returns null for a kind nobody has registered; callers must test for that before calling the
// maker.
TEntityMaker EntityKindMaker(std::uint8_t aKind) {
  return Registry()[aKind];
}

// An ordering for sort algorithms: orders 3 and 5 give true, 5 and 3 give false, and equal orders
// give false both ways. If either pointer is null or is not a TCAD_Entity, the result is false.
bool CompareEntitiesBySortOrder(const ICADFangEntity* A, const ICADFangEntity* B) {
  const auto* a = dynamic_cast<const TCAD_Entity*>(A);
  const auto* b = dynamic_cast<const TCAD_Entity*>(B);
  if (a == nullptr || b == nullptr) return false;
  return a->SortOrder() < b->SortOrder();
}

// The lambda stores the document's address and passes it to each list it makes. The document must
// therefore stay where it is for as long as the factory is used.
void InstallEntityListFactory(TCAD_Document& aDocument) {
  TCAD_Document* doc = &aDocument;
  aDocument.EntityListFactory = [doc]() -> std::unique_ptr<ICADTreeEntityList> {
    return std::make_unique<TCAD_EntityList>(doc, TEntityListType::eltStandard);
  };
}

// --- lifetime and content -------------------------------------------------------------------------

TCAD_EntityList::TCAD_EntityList(TCAD_Document* Document_, TEntityListType ListType)
    : FDocument(Document_), FListType(ListType) {}

// The listeners are dropped before Clear, so they get no call from a list that is being destroyed.
// The parent object is not dropped: if entities remain, Clear still reaches FParentObject through
// DataChanged, so the parent must be alive at this point.
TCAD_EntityList::~TCAD_EntityList() {
  TWriteBracket bracket(*this);
  OnChange = nullptr;
  OnDataChange = nullptr;
  Clear();
}

// An index outside 0 to Count() - 1 gives null. The list keeps ownership, so the pointer is valid
// until the entity is removed, replaced or cleared.
TCAD_Entity* TCAD_EntityList::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FEntities[static_cast<std::size_t>(Index)].get();
}

// The callback captures the list's address. Code that lets an entity leave alive must therefore
// reset OnChange, as TakeEntity and ClearListOnly do; otherwise a later edit would call into a
// list that may be gone.
void TCAD_EntityList::BindEntity(TCAD_Entity& aEntity) {
  aEntity.OnChange = [this](TCAD_Entity* e) { EntityChanged(e); };
}

// The replaced entity is freed here: the list is its only owner, so nobody else would.
void TCAD_EntityList::SetItem(int Index, std::unique_ptr<TCAD_Entity> Item) {
  // On a bad index or a null item nothing is replaced. Item was passed by value, so a new entity
  // refused for its index is freed when the call returns.
  if (Index < 0 || Index >= Count() || !Item) return;
  TWriteBracket bracket(*this);
  BindEntity(*Item);
  // The old entity is held aside until the new one sits in the slot, so the list has no null entry
  // while the old one is being destroyed. Unlike AddEntity, this path gives the new entity no
  // handle.
  std::unique_ptr<TCAD_Entity> replaced = std::move(FEntities[static_cast<std::size_t>(Index)]);
  FEntities[static_cast<std::size_t>(Index)] = std::move(Item);
  replaced.reset();
  Changed(this);
  DataChanged(this);
}

// Clearing an empty list sends no notice. Otherwise the listeners are told once, with the list
// itself as sender, after the entities are gone.
void TCAD_EntityList::Clear() {
  if (FEntities.empty()) return;
  TWriteBracket bracket(*this);
  // Taken out first so that nothing reaches a half-freed entity through the list.
  std::vector<std::unique_ptr<TCAD_Entity>> gone;
  // The swap also gives away the vector's storage, so room set aside by ReserveCapacity is lost
  // here.
  gone.swap(FEntities);
  gone.clear();
  Changed(this);
  DataChanged(this);
}

// Hands all entities to the caller without freeing them. They are taken from the back, so a list
// of A, B, C comes out as C, B, A. Only DataChanged is sent here, not Changed.
std::vector<std::unique_ptr<TCAD_Entity>> TCAD_EntityList::ClearListOnly() {
  TWriteBracket bracket(*this);
  std::vector<std::unique_ptr<TCAD_Entity>> taken;
  // With the room reserved first, the push_back calls below cannot fail for lack of memory, so no
  // entity is lost halfway through the move.
  taken.reserve(FEntities.size());
  while (!FEntities.empty()) {
    taken.push_back(std::move(FEntities.back()));
    FEntities.pop_back();
    taken.back()->OnChange = nullptr;  // the caller's now; the list must not hear of it any more
  }
  DataChanged(this);
  return taken;
}

// Searches by address and passes ownership to the caller. An entity that is not in the list gives
// null and no notice. A null argument also finds nothing, since AddEntity and SetItem refuse null
// entries.
std::unique_ptr<TCAD_Entity> TCAD_EntityList::TakeEntity(TCAD_Entity* Entity) {
  TWriteBracket bracket(*this);
  const auto it = std::find_if(FEntities.begin(), FEntities.end(),
                               [Entity](const std::unique_ptr<TCAD_Entity>& e) { return e.get() == Entity; });
  if (it == FEntities.end()) return nullptr;
  std::unique_ptr<TCAD_Entity> taken = std::move(*it);
  // Later entities move down one place, so indexes kept by callers from before this call no longer
  // fit.
  FEntities.erase(it);
  // A taken entity may outlive the list: its changes must not call into the list any more.
  taken->OnChange = nullptr;
  // The sender is the list, not the entity, because the entity no longer belongs to it.
  Changed(this);
  DataChanged(this);
  return taken;
}

// Returns false for an entity the list does not hold, and then deletes nothing even if
// DoDeleteEntity is set. With DoDeleteEntity true, the entity is freed when taken goes out of
// scope.
bool TCAD_EntityList::RemoveEntity(TCAD_Entity* Entity, bool DoDeleteEntity) {
  std::unique_ptr<TCAD_Entity> taken = TakeEntity(Entity);
  if (!taken) return false;
  if (!DoDeleteEntity) taken.release();  // the caller owns it from now on
  return true;
}

// An object that is not a TCAD_Entity becomes null in the cast. TakeEntity then finds no match and
// the result is false.
bool TCAD_EntityList::RemoveEntity(ICADTreeEntity* aEntity, bool aDoDeleteEntity) {
  return RemoveEntity(dynamic_cast<TCAD_Entity*>(aEntity), aDoDeleteEntity);
}

// The single path by which new, copied, built and loaded entities enter the list. It refuses null,
// and from the push_back on the list is the owner.
bool TCAD_EntityList::AddEntity(std::unique_ptr<TCAD_Entity> Entity) {
  if (!Entity) return false;
  TWriteBracket bracket(*this);
  // The raw pointer is taken before the move, because Entity is null afterwards while the steps
  // below still need the object.
  TCAD_Entity* e = Entity.get();
  BindEntity(*e);
  FEntities.push_back(std::move(Entity));
  // An existing handle is kept, so a loaded entity does not lose its own. Without a document there
  // is no source of new handles and the field stays empty. This comes before the notices, so
  // listeners already see the handle.
  if (e->FEntityHandle.empty() && FDocument != nullptr) e->FEntityHandle = FDocument->Globals().IncHandseed();
  if (FDocument != nullptr) e->StructureChanged();
  // Here the sender is the new entity, where Clear and TakeEntity send the list.
  Changed(e);
  DataChanged(e);
  return true;
}

// The parent list is set before StructureChanged, so the entity already knows its parent when it
// updates. AddEntity calls StructureChanged itself only when the list has a document; the call
// here happens in either case.
bool TCAD_EntityList::AddEntityWithParent(std::unique_ptr<TCAD_Entity> Entity) {
  if (!Entity) return false;
  Entity->SetParentEntityList(this);
  Entity->StructureChanged();
  return AddEntity(std::move(Entity));
}

// Creates an entity but does not put it in the list; the caller passes it to AddEntity or drops
// it. A kind without a maker leaves a line such as "entity kind 22 cannot be made" in
// FFactoryErrors. A maker that itself returns null leaves no such line.
std::unique_ptr<TCAD_Entity> TCAD_EntityList::Make(std::uint8_t aKind, const TEntityBuildArgs& aArgs) {
  const TEntityMaker maker = EntityKindMaker(aKind);
  if (maker == nullptr) {
    FFactoryErrors.push_back("entity kind " + std::to_string(aKind) + " cannot be made");
    return nullptr;
  }
  return maker(*this, aKind, aArgs);
}

TCAD_Entity* TCAD_EntityList::NewItem(std::uint8_t EntityKind_) {
  // The test comes before Make, so a refused kind returns null without an entry in FFactoryErrors.
  if (!IsNewItemKind(EntityKind_)) return nullptr;
  TWriteBracket bracket(*this);
  std::unique_ptr<TCAD_Entity> made = Make(EntityKind_, TEntityBuildArgs{});
  if (!made) return nullptr;
  TCAD_Entity* e = made.get();
  AddEntity(std::move(made));
  // AddEntity has already sent Changed for this entity, so listeners hear of a new item twice and
  // must cope with the repeat.
  Changed(e);
  return e;
}

// Kinds the kind table does not give to NewItem (spheres, discs, ...) are still copied when their
// family can make them, so a copy loses no entity the source could draw.
TCAD_Entity* TCAD_EntityList::CopyItem(const TCAD_Entity& SourceItem) {
  TWriteBracket bracket(*this);
  TEntityBuildArgs args;
  // The maker gets these arguments before Assign runs, because some choices, such as the class of
  // a dimension, are made at creation and depend on them.
  SourceItem.FillCopyArgs(args);
  std::unique_ptr<TCAD_Entity> made = Make(SourceItem.EntityKind(), args);
  if (!made) return nullptr;
  TCAD_Entity* e = made.get();
  AddEntity(std::move(made));
  // The copy is already in the list and bound to it, so a change announced during Assign reaches
  // this list's listeners.
  e->Assign(SourceItem);
  // Binding again makes sure the copy reports to this list, whatever Assign did to its OnChange.
  BindEntity(*e);
  Changed(e);
  return e;
}

// Appends copies and keeps the entities already present; assign is the method that replaces them.
// A null source changes nothing.
void TCAD_EntityList::CopyEntityList(const TCAD_EntityList* SourceList) {
  if (SourceList == nullptr) return;
  TWriteBracket bracket(*this);
  // The document is taken over before the copying, because AddEntity draws new handles from
  // FDocument. Entities that were in the list before stay there under the new document.
  FDocument = SourceList->FDocument;
  for (const auto& e : SourceList->FEntities) CopyItem(*e);
}

// Frees what the list held before (the entries are its own; dropping them unfreed would leak).
void TCAD_EntityList::assign(const TCAD_EntityList* Source) {
  TWriteBracket bracket(*this);
  // Without this test, assigning a list to itself would empty the source in the swap below and
  // leave nothing to copy.
  if (Source == this) return;
  std::vector<std::unique_ptr<TCAD_Entity>> previous;
  previous.swap(FEntities);
  previous.clear();
  // A null source just empties the list; the document and the drawing settings stay as they were.
  // An entity whose kind has no maker is skipped, and Make records it in FFactoryErrors.
  if (Source != nullptr) {
    FEntities.reserve(Source->FEntities.size());
    // Set before the loop, since CopyItem goes through AddEntity, which uses the document for
    // handles. FListType and FParentObject are not taken from the source, so the list keeps its
    // own role and place.
    FDocument = Source->FDocument;
    FDrawStyle = Source->FDrawStyle;
    FBlockcolinx = Source->FBlockcolinx;
    FBlockMaterialInfo = Source->FBlockMaterialInfo;
    for (const auto& e : Source->FEntities) CopyItem(*e);
    ListFlag = Source->ListFlag;
  }
  DataChanged(this);
  // Sent even when the list was empty before and after, unlike Clear, which stays silent on an
  // empty list.
  Changed(this);
}

// Appends copies to what is already there and keeps this list's own document and settings. Entries
// that are not TCAD_Entity objects are passed over.
void TCAD_EntityList::AssignFrom(const ICADTreeEntityList& aSource) {
  TWriteBracket bracket(*this);
  for (int i = 0; i < aSource.Count(); ++i)
    if (const auto* e = dynamic_cast<const TCAD_Entity*>(aSource.GetItem(i))) CopyItem(*e);
}

// Asking for 0 returns false. A failed reserve throws before it changes the vector, so after a
// false result the entities are still in place.
bool TCAD_EntityList::ReserveCapacity(std::uint16_t ItemCount_ToReserve) {
  if (ItemCount_ToReserve == 0) return false;
  try {
    // The count is added to the capacity, not to the number of entities. With room for 10 and only
    // 2 stored, a request for 5 asks for room for 15.
    FEntities.reserve(FEntities.capacity() + ItemCount_ToReserve);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// --- per-entity services --------------------------------------------------------------------------

TCAD_Entity* TCAD_EntityList::GetEntityByHandle(const std::string& ahandle) const {
  // A linear search in list order: if two entities share a handle, the earlier one is returned.
  // Nothing is indexed, so repeated lookups cost time in proportion to the list.
  for (const auto& e : FEntities)
    if (e->FEntityHandle == ahandle) return e.get();
  return nullptr;
}

// Finds the line type an entity is really drawn with. Its own ID is looked up first, then
// "ByLayer" is replaced by the layer's type and "ByBlock" by the current or the first type. Null
// comes back when there is no document or the table is empty, and also for "ByBlock" in a block
// list while the document has no current type.
TCAD_LType* TCAD_EntityList::GetEntityLType(const TCAD_Entity& Entity) const {
  if (FDocument == nullptr) return nullptr;
  const TCAD_LTypeList& table = FDocument->LTypes();
  if (table.Count() == 0) return nullptr;
  // Turns an index outside the table into null, so a failed ID lookup and a bad layer index both
  // end in the fallback to the first line type.
  const auto at = [&table](int i) { return i >= 0 && i < table.Count() ? table.GetItem(i) : nullptr; };
  TCAD_LType* L = at(table.IndexOfID(Entity.LineTypeID()));
  if (L == nullptr) return table.GetItem(0);
  if (L->Name() == "ByLayer") {
    const TCAD_Layer* layer = FDocument->Layers().GetLayer_ByID(Entity.LayerID());
    L = layer != nullptr ? at(layer->LinetypeIndex()) : nullptr;
    // A missing layer or a layer line type outside the table: the first line type.
    if (L == nullptr) return table.GetItem(0);
  }
  // Tested after the layer step, so a layer whose own line type is "ByBlock" is resolved here as
  // well.
  if (L->Name() == "ByBlock")
    return FListType == TEntityListType::eltBlock ? FDocument->CurrentLType() : table.GetItem(0);
  return L;
}

std::uint8_t TCAD_EntityList::GetEntityLineWidth(const TCAD_Entity& Entity,
                                                 TParentDrawStates aParentDrawStates) const {
  // Starts from the entity's own width and adds one for selection and one for a bold highlight. An
  // entity of width 1 that is selected under a bold style gets 3.
  unsigned width = Entity.LineWidth();
  const bool parentRule = FListType == TEntityListType::eltBlock || FListType == TEntityListType::eltLinetype;
  // Entities in a block or line type list are drawn as part of something else, so the parent's
  // selection counts there and their own is ignored.
  if (parentRule ? aParentDrawStates.ParentChoosed : Entity.Choosed()) ++width;
  // FDrawStyle is whatever Render_Primitives or SetDrawStyle stored last, so the result depends on
  // the current drawing pass. The sdLayer style leaves out the bold step.
  if (FDrawStyle != TSelectDrawStyle::sdLayer && FDocument != nullptr &&
      BoldHighlight(FDocument->Fang().FangStyle()))
    ++width;
  // The sum is formed in a wider type and cut to its low 8 bits, so 255 plus one step comes out as
  // 0.
  return static_cast<std::uint8_t>(width & 0xFF);
}

bool TCAD_EntityList::GetEntityVisible(const TCAD_Entity& aEntity) const {
  // Without a parent object the answer is true at once, and neither the entity's own visibility
  // nor its layer is looked at.
  if (FParentObject == nullptr) return true;
  // A missing ancestor counts as visible, so a short parent chain does not hide anything.
  const auto visible = [](const TUniversalCADObject* o) { return o == nullptr || o->Visible(); };
  bool V = aEntity.Visibility() && FParentObject->Visible();
  const std::uint8_t type = FParentObject->TypID();
  const TUniversalCADObject* parent = FParentObject->ParentObject();
  // The parent's type number decides how far up visibility is checked. For 102 and 3 the parent
  // object and two levels above it must be visible, for 101 and 2 one level above it, and for
  // other types the parent object alone.
  if (type == 102 || type == 3) {
    V = V && visible(parent) && visible(parent != nullptr ? parent->ParentObject() : nullptr);
  } else if (type == 101 || type == 2) {
    V = V && visible(parent);
  }
  // With a parent object, entities of a list that is not a standard one are reported as not
  // visible, whatever the layer says.
  if (!V || FListType != TEntityListType::eltStandard) return false;
  if (FDocument == nullptr) return true;
  const TCAD_Layer* layer = FDocument->Layers().GetLayer_ByID(aEntity.LayerID());
  // An entity whose layer cannot be found is hidden; Render_Primitives skips such entities too.
  return layer != nullptr && layer->Visible();
}

void TCAD_EntityList::ChooseAll(bool aChoosed) {
  for (const auto& e : FEntities) e->SetChoosed(aChoosed);
}

void TCAD_EntityList::ClearAllLtypeELists() {
  TWriteBracket bracket(*this);
  for (const auto& e : FEntities) e->DeleteLineTypeEntityList();
}

void TCAD_EntityList::GetCurrentIndexValues(std::int16_t& ColIndex, std::int32_t& LayerID,
                                            std::int32_t& LinetypeID, std::string& Entityhandle) const {
  // Without a document only the handle is written and the three numbers keep what the caller put
  // in. BuilderArgs relies on this: its defaults then stay in force.
  Entityhandle.clear();
  if (FDocument == nullptr) return;
  TCAD_Document& doc = *FDocument;
  ColIndex = doc.CurrentColIndex();
  // Although this method is const, it may change the document: if there is no current layer, the
  // first one becomes current. The same is done for the line type below. With an empty table the
  // matching ID is left untouched.
  if (doc.CurrentLayer() == nullptr && doc.Layers().Count() > 0)
    doc.SetCurrentLayer(doc.Layers().GetLayer(0));
  if (doc.CurrentLayer() != nullptr) LayerID = doc.CurrentLayer()->ID();
  if (doc.CurrentLType() == nullptr && doc.LTypes().Count() > 0) doc.SetCurrentLType(doc.LTypes().GetItem(0));
  if (doc.CurrentLType() != nullptr) LinetypeID = doc.CurrentLType()->ID();
  Entityhandle = doc.CurrentEntityhandle();
}

// --- rendering, extents, snap and move ------------------------------------------------------------

void TCAD_EntityList::Render_Primitives(TRenderContextInfo& rci, TSelectDrawStyle DrawStyle,
                                        TParentDrawStates aParentDrawStates) {
  // Stored before the document test because GetEntityLineWidth reads it later, while the entities
  // draw themselves.
  FDrawStyle = DrawStyle;
  if (FDocument == nullptr) return;
  const TCAD_LayerList& layers = FDocument->Layers();
  // The loop goes by index and reads the size at each step, so it holds no iterator that a growing
  // list would invalidate during Render.
  for (std::size_t i = 0; i < FEntities.size(); ++i) {
    TCAD_Entity& e = *FEntities[i];
    const TCAD_Layer* layer = layers.GetLayer_ByID(e.LayerID());
    if (layer == nullptr || !layer->Visible() || !e.Visibility()) continue;
    // An insert goes into both the solid and the transparent pass, whatever its own IsBlended
    // says. The pass travels on in aParentDrawStates. A blended circle, by contrast, is drawn in
    // the transparent pass only.
    const bool insert = e.EntityKind() == ek::Insert;
    switch (aParentDrawStates.ParentRenderMode) {
      case TRenderMode::rmAll:
        break;
      case TRenderMode::rmSolidOnly:
        // This continue belongs to the for loop, not to the switch: it skips the entity for this
        // pass.
        if (!insert && e.IsBlended()) continue;
        break;
      case TRenderMode::rmTransparentOnly:
        if (!insert && !e.IsBlended()) continue;
        break;
    }
    if (e.DrawOnTop() && rci.Renderer != nullptr) {
      // The whole depth range squeezed to the near end: the entity wins against everything drawn
      // before and after it.
      rci.Renderer->DepthRange(0, 0);
      e.Render(rci, aParentDrawStates);
      // Puts back the full range from 0 to 1. Without it, the entities drawn next would also land
      // at the near end. A different range set by the caller is not restored.
      rci.Renderer->DepthRange(0, 1);
    } else {
      e.Render(rci, aParentDrawStates);
    }
  }
}

// The same two corners are handed from entity to entity, so the caller chooses their starting
// values. An empty list returns false and leaves both as they were.
bool TCAD_EntityList::max_min_extents(TPoint3D& emax, TPoint3D& emin) const {
  TWriteBracket bracket(*this);
  bool any = false;
  // The call stands to the left of the ||. With the operands swapped, the loop would stop asking
  // entities after the first one that reported extents.
  for (const auto& e : FEntities) any = e->Max_Min_Extents(emax, emin) || any;
  return any;
}

// One Fangresult passes through the whole list with no early stop, so each entity can compare
// itself with the result so far. The return value tests that shared result: an Entity set before
// the call also gives true, so callers reset it first if they want this list's answer alone.
bool TCAD_EntityList::ClosestVertex(TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  for (const auto& e : FEntities) e->ClosestVertex(P_, FCI, Fangresult);
  return Fangresult.Entity != nullptr;
}

void TCAD_EntityList::Move_AllEntities(const TPoint3D& Relativ_dPoint) {
  if (FEntities.empty()) return;
  TWriteBracket bracket(*this);
  for (const auto& e : FEntities) {
    // A fresh copy for each entity: should Move_ alter its argument, the next entity still gets
    // the original offset.
    TPoint3D d = Relativ_dPoint;
    e->Move_(d);
  }
}

// --- notifications and settings -------------------------------------------------------------------

void TCAD_EntityList::EntityChanged(TCAD_Entity* Entity) {
  // The target of the callback set in BindEntity. The entity's structure is brought up to date
  // before the listeners run, so they see the new state. It sends Changed but not DataChanged, and
  // a null entity is passed on as a null sender.
  TWriteBracket bracket(*this);
  if (Entity != nullptr && FDocument != nullptr) Entity->StructureChanged();
  Changed(Entity);
}

// Reports another list's entities through this list's listeners; neither list's content is altered
// here.
void TCAD_EntityList::EntitiesChanged(const TCAD_EntityList& aEntities) {
  TWriteBracket bracket(*this);
  for (const auto& e : aEntities.FEntities) EntityChanged(e.get());
}

void TCAD_EntityList::Changed(void* Sender) {
  // The bracket stays open while the listener runs, so BeginWrite has been called by then even if
  // the caller opened none. The sender may be the list or an entity, and a void pointer does not
  // tell which; a listener has to compare addresses before it casts.
  TWriteBracket bracket(*this);
  if (OnChange) OnChange(Sender);
}

void TCAD_EntityList::DataChanged(void* Sender) {
  // The parent is marked as changed before the listener runs, so the listener finds the flag
  // already set. This happens even when no listener is installed.
  if (FParentObject != nullptr) FParentObject->SetChanged(true);
  if (OnDataChange) OnDataChange(Sender);
}

// This setter and the two below send no notice; a caller that needs a redraw has to ask for it.
void TCAD_EntityList::SetDrawStyle(TSelectDrawStyle aValue) {
  TWriteBracket bracket(*this);
  FDrawStyle = aValue;
}

void TCAD_EntityList::SetBlockColInx(std::int32_t aValue) {
  TWriteBracket bracket(*this);
  FBlockcolinx = aValue;
}

// The pointer is kept without ownership, and DataChanged and GetEntityVisible use it later. Set it
// to null before the object goes away if the list lives longer.
void TCAD_EntityList::SetParentObject(TUniversalCADObject* aObject) {
  TWriteBracket bracket(*this);
  FParentObject = aObject;
}

// --- builders -------------------------------------------------------------------------------------

TEntityBuildArgs TCAD_EntityList::BuilderArgs(std::uint8_t Visibility_, std::uint8_t aLineWidth,
                                              double aLineTypeScale, const TPoint3D& aExtrusion,
                                              double aThickness) const {
  // The common first step of the Add builders: the style values come from the caller, while
  // colour, layer, line type and handle come from the document's current settings.
  TEntityBuildArgs a;
  a.LineWidth = aLineWidth;
  a.LineTypeScale = aLineTypeScale;
  // The number works the other way round from a bool: 0 means visible and any other value means
  // hidden.
  a.Visible = Visibility_ == 0;
  a.Extrusion = aExtrusion;
  a.Thickness = aThickness;
  GetCurrentIndexValues(a.ColIndex, a.LayerID, a.LinetypeID, a.Entityhandle);
  return a;
}

// The common last step of the Add builders. The list owns the result and the returned pointer is
// for further settings only. It is null when the kind has no maker or the maker returns none.
// IsNewItemKind is not asked, so spheres and discs can be made here.
TCAD_Entity* TCAD_EntityList::Build(std::uint8_t aKind, TEntityBuildArgs& aArgs) {
  TWriteBracket bracket(*this);
  std::unique_ptr<TCAD_Entity> made = Make(aKind, aArgs);
  if (!made) return nullptr;
  TCAD_Entity* e = made.get();
  AddEntity(std::move(made));
  return e;
}

TCAD_Entity* TCAD_EntityList::AddPoint(double LineTypeScale_, std::uint8_t Visibility_,
                                       const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                       const TPoint3D& P1_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, 1, LineTypeScale_, Extrusion_, Thickness_);
  a.Angle = Angle_;
  a.P1 = P1_;
  return Build(ek::Point, a);
}

namespace {
// Returns the same object it was given, so that the call can stand directly in the argument list
// of Build.
TEntityBuildArgs& TwoPoints(TEntityBuildArgs& a, const TPoint3D& P1_, const TPoint3D& P2_) {
  a.P1 = P1_;
  a.P2 = P2_;
  return a;
}
}  // namespace

TCAD_Entity* TCAD_EntityList::AddLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                      const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_,
                                      const TPoint3D& P2_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale_, Extrusion_, Thickness_);
  return Build(ek::Line, TwoPoints(a, P1_, P2_));
}
TCAD_Entity* TCAD_EntityList::AddRay(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                     const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_,
                                     const TPoint3D& P2_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale_, Extrusion_, Thickness_);
  return Build(ek::Ray, TwoPoints(a, P1_, P2_));
}
TCAD_Entity* TCAD_EntityList::AddXLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                       const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_,
                                       const TPoint3D& P2_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale_, Extrusion_, Thickness_);
  return Build(ek::XLine, TwoPoints(a, P1_, P2_));
}

TCAD_Entity* TCAD_EntityList::AddCircle(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                        const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                        const TPoint3D& P1_, double Radius_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale_, Extrusion_, Thickness_);
  a.Angle = Angle_;
  a.P1 = P1_;
  a.Radius = Radius_;
  return Build(ek::Circle, a);
}

TCAD_Entity* TCAD_EntityList::AddArc(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                     const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                     double EndAngle_, const TPoint3D& P1_, double Radius_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale_, Extrusion_, Thickness_);
  a.Angle = Angle_;
  a.EndAngle = EndAngle_;
  a.P1 = P1_;
  a.Radius = Radius_;
  return Build(ek::Arc, a);
}

TCAD_Entity* TCAD_EntityList::AddEllipse(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                         const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                         double EndAngle_, const TPoint3D& P1_, const TPoint3D& P2_,
                                         double Ratio_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale_, Extrusion_, Thickness_);
  a.Angle = Angle_;
  a.EndAngle = EndAngle_;
  a.Ratio = Ratio_;
  return Build(ek::Ellipse, TwoPoints(a, P1_, P2_));
}

TCAD_Entity* TCAD_EntityList::AddLWCircle(const TPoint3D& Extrusion_, const TPoint3D& P1_, double Radius_) {
  // The caller has no style parameters here, so fixed ones are used: visible (0), line width 1,
  // line type scale 1.0 and thickness 0. AddDisc uses the same values.
  TEntityBuildArgs a = BuilderArgs(0, 1, 1.0, Extrusion_, 0.0);
  a.P1 = P1_;
  a.Radius = Radius_;
  return Build(ek::LWCircle, a);
}

TCAD_Entity* TCAD_EntityList::AddDisc(const TPoint3D& Extrusion_, const TPoint3D& P1_, double Radius_,
                                      double InnerRadius_) {
  TEntityBuildArgs a = BuilderArgs(0, 1, 1.0, Extrusion_, 0.0);
  a.P1 = P1_;
  a.Radius = Radius_;
  a.InnerRadius = InnerRadius_;
  return Build(ek::Disc, a);
}

TCAD_Entity* TCAD_EntityList::AddSphere(std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                                        const TPoint3D& P1_, double Radius_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, 1, 1.0, Extrusion_, 0.0);
  a.P1 = P1_;
  a.Radius = Radius_;
  // The caller cannot choose the segment count; each sphere built here starts with 32.
  a.Segments = 32;
  return Build(ek::Sphere, a);
}

TCAD_Entity* TCAD_EntityList::AddPlane(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                       const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                       const TPoint3D& P1_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale_, Extrusion_, Thickness_);
  a.Angle = Angle_;
  a.P1 = P1_;
  return Build(ek::Plane, a);
}

namespace {
// Shared by the text, multi-line text, attribute and attribute definition builders. The start
// point travels in P1, like the base point of other kinds. Several int and double parameters stand
// side by side, so a swapped pair would still compile.
void TextArgs(TEntityBuildArgs& a, double Rotation_, const TPoint3D& StartPoint_,
              const TPoint3D& AlignmentPoint_, const std::string& TextString_, const std::string& TextStyle_,
              double TextHeight_, double XScale_, double ObliqueAngle_, int Flag71_, int Hor_Align,
              int Flag73_) {
  a.Rotation = Rotation_;
  a.P1 = StartPoint_;
  a.AlignmentPoint = AlignmentPoint_;
  a.TextString = TextString_;
  a.TextStyle = TextStyle_;
  a.TextHeight = TextHeight_;
  a.XScale = XScale_;
  a.ObliqueAngle = ObliqueAngle_;
  a.Flag71 = Flag71_;
  a.HorAlign = Hor_Align;
  a.Flag73 = Flag73_;
}
}  // namespace

TCAD_Entity* TCAD_EntityList::AddText(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                      const TPoint3D& Extr, double Thickness_, double Rotation_,
                                      const TPoint3D& StartPoint_, const TPoint3D& AlignmentPoint_,
                                      const std::string& TextString_, const std::string& TextStyle_,
                                      double TextHeight_, double XScale_, double ObliqueAngle_, int Flag71_,
                                      int Hor_Align, int Flag73_) {
  // An empty text is refused before anything is built. The three other text builders have no such
  // test and pass an empty string on.
  if (TextString_.empty()) return nullptr;
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, Thickness_);
  TextArgs(a, Rotation_, StartPoint_, AlignmentPoint_, TextString_, TextStyle_, TextHeight_, XScale_,
           ObliqueAngle_, Flag71_, Hor_Align, Flag73_);
  return Build(ek::Text, a);
}

TCAD_Entity* TCAD_EntityList::AddMText(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                       const TPoint3D& Extr, double Thickness_, double Rotation_,
                                       const TPoint3D& StartPoint_, const TPoint3D& AlignmentPoint_,
                                       const std::string& TextString_, const std::string& TextStyle_,
                                       double TextHeight_, double XScale_, double Flag42_, double Flag43_,
                                       double Flag44_, double ObliqueAngle_, int Flag71_, int Hor_Align,
                                       int Flag73_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, Thickness_);
  TextArgs(a, Rotation_, StartPoint_, AlignmentPoint_, TextString_, TextStyle_, TextHeight_, XScale_,
           ObliqueAngle_, Flag71_, Hor_Align, Flag73_);
  a.Flag42 = Flag42_;
  a.Flag43 = Flag43_;
  a.Flag44 = Flag44_;
  return Build(ek::MText, a);
}

TCAD_Entity* TCAD_EntityList::AddAttrib(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                        const TPoint3D& Extr, double Thickness_, double Rotation_,
                                        const TPoint3D& StartPoint_, const TPoint3D& AlignmentPoint_,
                                        const std::string& TextString_, const std::string& TagStr_,
                                        const std::string& TextStyle_, double TextHeight_, double XScale_,
                                        double ObliqueAngle_, int Flag70_, int Flag71_, int Hor_Align,
                                        int Flag73_, int Flag74_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, Thickness_);
  TextArgs(a, Rotation_, StartPoint_, AlignmentPoint_, TextString_, TextStyle_, TextHeight_, XScale_,
           ObliqueAngle_, Flag71_, Hor_Align, Flag73_);
  a.TagStr = TagStr_;
  a.Flag70 = Flag70_;
  a.Flag74 = Flag74_;
  return Build(ek::Attrib, a);
}

TCAD_Entity* TCAD_EntityList::AddAttdef(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                        const TPoint3D& Extr, double Thickness_, double Rotation_,
                                        const TPoint3D& StartPoint_, const TPoint3D& AlignmentPoint_,
                                        const std::string& TextString_, const std::string& TagStr_,
                                        const std::string& Promptstr_, const std::string& TextStyle_,
                                        double TextHeight_, double XScale_, double ObliqueAngle_, int Flag70_,
                                        int Flag71_, int Hor_Align, int Flag73_, int Flag74_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, Thickness_);
  TextArgs(a, Rotation_, StartPoint_, AlignmentPoint_, TextString_, TextStyle_, TextHeight_, XScale_,
           ObliqueAngle_, Flag71_, Hor_Align, Flag73_);
  a.TagStr = TagStr_;
  a.PromptStr = Promptstr_;
  a.Flag70 = Flag70_;
  a.Flag74 = Flag74_;
  return Build(ek::Attdef, a);
}

TCAD_Entity* TCAD_EntityList::AddInsert(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                        const TPoint3D& Extr, double Thickness_, double Rotation_,
                                        const std::string& Blockname_, const TPoint3D& StartPoint_,
                                        const TPoint3D& Scale_, double Flag44_, double Flag45_, int Flag66_,
                                        int Flag70_, int Flag71_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, Thickness_);
  a.Rotation = Rotation_;
  // The block is passed by name only; nothing here checks that the document has a block of that
  // name.
  a.Blockname = Blockname_;
  a.P1 = StartPoint_;
  a.Scale = Scale_;
  a.Flag44 = Flag44_;
  a.Flag45 = Flag45_;
  a.Flag66 = Flag66_;
  a.Flag70 = Flag70_;
  a.Flag71 = Flag71_;
  return Build(ek::Insert, a);
}

TCAD_Entity* TCAD_EntityList::AddPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                          const TPoint3D& Extr, const TPoint3D& P1_, double Thickness_,
                                          const foundation::TVertexList& VertexList_, double StartWidth_,
                                          double EndWidth_, int Flag70_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, Thickness_);
  a.P1 = P1_;
  // Only the address is stored. The caller's list has to stay alive until Build returns.
  a.VertexList = &VertexList_;
  a.StartWidth = StartWidth_;
  a.EndWidth = EndWidth_;
  a.Flag70 = Flag70_;
  return Build(ek::Polyline, a);
}

TCAD_Entity* TCAD_EntityList::AddPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                          const TPoint3D& Extr, const TPoint3D& P1_, double Thickness_,
                                          const foundation::TPoint3DList& Points_, double StartWidth_,
                                          double EndWidth_, int Flag70_) {
  // This temporary list ends with the call, so the entity must not hold on to the VertexList
  // pointer after it is made. The same rule then holds for callers of the other overload.
  foundation::TVertexList vertices;
  for (const TPoint3D& p : Points_.ToPointList()) vertices.NewItem().SetP(p);
  return AddPolyLine(LW, LTS, Visibility_, Extr, P1_, Thickness_, vertices, StartWidth_, EndWidth_, Flag70_);
}

TCAD_Entity* TCAD_EntityList::AddLWPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                            const TPoint3D& Extr, double Thickness_,
                                            const foundation::TPointList& Points_,
                                            const foundation::TBulgeList& Bulges_, std::uint8_t Flag70_,
                                            double Flag38_, double Flag43_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, Thickness_);
  // Points and bulges are handed on as given; their lengths are not compared here.
  a.Points = Points_;
  a.Bulges = Bulges_;
  a.Flag70 = Flag70_;
  a.Flag38 = Flag38_;
  a.Flag43 = Flag43_;
  return Build(ek::LWPolyline, a);
}

TCAD_Entity* TCAD_EntityList::AddPolygon_mesh(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                              const TPoint3D& Extr, const TPoint3D& P1_,
                                              const foundation::TVertexList& VertexList_,
                                              std::uint8_t Flag70_, std::uint8_t Flag71_,
                                              std::uint8_t Flag72_, std::uint8_t Flag73_,
                                              std::uint8_t Flag74_, std::uint8_t Flag75_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, 0.0);
  a.P1 = P1_;
  a.VertexList = &VertexList_;
  a.Flag70 = Flag70_;
  a.Flag71 = Flag71_;
  a.Flag72 = Flag72_;
  a.Flag73 = Flag73_;
  a.Flag74 = Flag74_;
  a.Flag75 = Flag75_;
  return Build(ek::PolygonMesh, a);
}

TCAD_Entity* TCAD_EntityList::AddPolyFace_mesh(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                               const TPoint3D& Extr,
                                               const foundation::TVertexList& VertexList_, double StartWidth_,
                                               double EndWidth_, int Flag70_, int PointCount, int FaceCount) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, 0.0);
  a.VertexList = &VertexList_;
  a.StartWidth = StartWidth_;
  a.EndWidth = EndWidth_;
  a.Flag70 = Flag70_;
  // Both counts are taken from the caller as they are and are not compared with the length of the
  // vertex list.
  a.PointCount = PointCount;
  a.FaceCount = FaceCount;
  return Build(ek::PolyfaceMesh, a);
}

// Here the extrusion stands before the visibility, unlike in the other builders, and in AddSolid
// it follows the points. Take care when copying a call from one builder to another.
TCAD_Entity* TCAD_EntityList::Add3DFace(std::uint8_t LW, double LineTypeScale_, const TPoint3D& Extr_,
                                        std::uint8_t Visibility_, const TPoint3D& P1_, const TPoint3D& P2_,
                                        const TPoint3D& P3_, const TPoint3D& P4_, int Flag70_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale_, Extr_, 0.0);
  TwoPoints(a, P1_, P2_);
  a.P3 = P3_;
  a.P4 = P4_;
  a.Flag70 = Flag70_;
  return Build(ek::Face3D, a);
}

TCAD_Entity* TCAD_EntityList::AddSolid(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                       const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_,
                                       const TPoint3D& P4_, const TPoint3D& Extrusion_, double Thickness_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extrusion_, Thickness_);
  TwoPoints(a, P1_, P2_);
  a.P3 = P3_;
  a.P4 = P4_;
  return Build(ek::Solid, a);
}

TCAD_Entity* TCAD_EntityList::AddSpline(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                        const TPoint3D& Extr, const TPoint3D& P3_, const TPoint3D& P4_,
                                        std::uint8_t SplineFlag_, int Degree_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LTS, Extr, 0.0);
  // The entity is made without any list of points; just P3, P4, the flag and the degree go in.
  // Further points have to be given to the returned entity.
  a.P3 = P3_;
  a.P4 = P4_;
  a.SplineFlag = SplineFlag_;
  a.Degree = Degree_;
  return Build(ek::Spline, a);
}

TCAD_Entity* TCAD_EntityList::AddHatch(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                       const TPoint3D& Extrusion_, const std::string& Namestr, double Angle_,
                                       const TPoint3D& P1_, std::uint8_t Solidfill_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale_, Extrusion_, 0.0);
  // The pattern is passed by name. No boundary goes in here, so it has to be given to the returned
  // entity.
  a.Name = Namestr;
  a.Angle = Angle_;
  a.P1 = P1_;
  a.Solidfill = Solidfill_;
  return Build(ek::Hatch, a);
}

TCAD_Entity* TCAD_EntityList::AddRoundArrow(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                                            const TPoint3D& Extr, int aSegments, double aStartAngle,
                                            double aEndAngle, double aRadius, double aRadiusSchaft,
                                            double aRadiusSpitze, double aLengthSpitze, const TPoint3D& P1_) {
  // The two arrow builders and AddLight turn an exception into a null result, where the other
  // builders let it through to the caller. The bracket opened in Build is closed while the
  // exception unwinds.
  try {
    TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale, Extr, 0.0);
    a.Segments = aSegments;
    // The start angle travels in Angle, the field that arcs and ellipses use for it too.
    a.Angle = aStartAngle;
    a.EndAngle = aEndAngle;
    a.Radius = aRadius;
    a.RadiusSchaft = aRadiusSchaft;
    a.RadiusSpitze = aRadiusSpitze;
    a.LengthSpitze = aLengthSpitze;
    a.P1 = P1_;
    return Build(ek::RoundArrow, a);
  } catch (...) {
    return nullptr;
  }
}

TCAD_Entity* TCAD_EntityList::AddArrow(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                                       const TPoint3D& Extr, int aSegments, double aRadiusSchaft,
                                       double aRadiusSpitze, double aLengthSpitze, double aLengthSchaft,
                                       const TPoint3D& P1_) {
  try {
    TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale, Extr, 0.0);
    a.Segments = aSegments;
    a.RadiusSchaft = aRadiusSchaft;
    a.RadiusSpitze = aRadiusSpitze;
    a.LengthSpitze = aLengthSpitze;
    a.LengthSchaft = aLengthSchaft;
    a.P1 = P1_;
    return Build(ek::Arrow, a);
  } catch (...) {
    return nullptr;
  }
}

TCAD_Entity* TCAD_EntityList::AddLight(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                                       const TPoint3D& P1_, bool aShining, float aLinearAttenuation,
                                       float aQuadraticAttenuation, float aSpotCutOff, float aSpotExponent,
                                       float aConstAttenuation, std::int32_t aSpecular, std::int32_t aDiffuse,
                                       std::int32_t aAmbient, TLightStyle aLightStyle,
                                       const TPoint3D& aSpotDirection) {
  try {
    // A light has no extrusion parameter, so the z axis stands in for it.
    TEntityBuildArgs a = BuilderArgs(Visibility_, LW, LineTypeScale, foundation::AxisZ3D, 0.0);
    a.P1 = P1_;
    a.Shining = aShining;
    a.LinearAttenuation = aLinearAttenuation;
    a.QuadraticAttenuation = aQuadraticAttenuation;
    a.SpotCutOff = aSpotCutOff;
    a.SpotExponent = aSpotExponent;
    a.ConstAttenuation = aConstAttenuation;
    a.Specular = aSpecular;
    a.Diffuse = aDiffuse;
    a.Ambient = aAmbient;
    a.LightStyle = aLightStyle;
    a.SpotDirection = aSpotDirection;
    return Build(ek::Light, a);
  } catch (...) {
    return nullptr;
  }
}

TCAD_Entity* TCAD_EntityList::AddViewport(double LineTypeScale_, std::uint8_t Visibility_,
                                          const TPoint3D& Extrusion_, const std::string& name) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, 1, LineTypeScale_, Extrusion_, 0.0);
  a.Name = name;
  return Build(ek::Viewport, a);
}

TCAD_Entity* TCAD_EntityList::AddLeader(double LineTypeScale_, std::uint8_t Visibility_,
                                        const TPoint3D& Extrusion_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, 1, LineTypeScale_, Extrusion_, 0.0);
  return Build(ek::Leader, a);
}

TCAD_Entity* TCAD_EntityList::AddLensflare(std::uint8_t Visibility_, const TPoint3D& Position_) {
  TEntityBuildArgs a = BuilderArgs(Visibility_, 1, 1.0, foundation::AxisZ3D, 0.0);
  a.P1 = Position_;
  return Build(ek::LensFlare, a);
}

namespace {
// The dimension builders: the maker takes LineDefPoint from P1, the definition points from P2 to P4,
// the angular arc point from AlignmentPoint and the dimension type from Flag70.
TEntityBuildArgs& DimensionPoints(TEntityBuildArgs& a, const TPoint3D& LineDefPoint_, const TPoint3D& P1_,
                                  const TPoint3D& P2_) {
  // The caller's P1_ and P2_ move up one place, because P1 is already taken by the line definition
  // point.
  a.P1 = LineDefPoint_;
  a.P2 = P1_;
  a.P3 = P2_;
  return a;
}
}  // namespace

TCAD_Entity* TCAD_EntityList::AddDimensionLinear(const TPoint3D& LineDefPoint_, const TPoint3D& P1_,
                                                 const TPoint3D& P2_) {
  TEntityBuildArgs a = BuilderArgs(0, 1, 1.0, foundation::AxisZ3D, 0.0);
  return Build(ek::Dimension, DimensionPoints(a, LineDefPoint_, P1_, P2_));
}

TCAD_Entity* TCAD_EntityList::AddDimensionAligned(const TPoint3D& LineDefPoint_, const TPoint3D& P1_,
                                                  const TPoint3D& P2_) {
  TEntityBuildArgs a = BuilderArgs(0, 1, 1.0, foundation::AxisZ3D, 0.0);
  // The aligned dimension has a kind of its own, whereas the linear and the angular one share
  // ek::Dimension and are told apart by Flag70.
  return Build(ek::DimensionAligned, DimensionPoints(a, LineDefPoint_, P1_, P2_));
}

TCAD_Entity* TCAD_EntityList::AddDimensionAngular(const TPoint3D& LineDefPoint_, const TPoint3D& P1_,
                                                  const TPoint3D& P2_, const TPoint3D& P3_,
                                                  const TPoint3D& ArcDefPoint) {
  TEntityBuildArgs a = BuilderArgs(0, 1, 1.0, foundation::AxisZ3D, 0.0);
  DimensionPoints(a, LineDefPoint_, P1_, P2_);
  a.P4 = P3_;
  a.AlignmentPoint = ArcDefPoint;
  // Type 2 makes the maker build the angular dimension; AddDimensionLinear leaves the field at its
  // default. ReadXMLEntity fills the same field from "FDimensionType" when loading.
  a.Flag70 = 2;
  return Build(ek::Dimension, a);
}

// --- XML form -------------------------------------------------------------------------------------

namespace {

// The list values an "entitylist" element may set, gathered before any of them is applied.
struct TXMLListValues {
  // LoadFromXML fills this struct by position, so the order of the fields must match the order of
  // the values there. The two 32-bit fields could be swapped without a compiler error.
  std::int32_t Blockcolinx;
  std::int32_t ListFlag;
  TSelectDrawStyle DrawStyle;
  TEntityListType ListType;
};

// An enumeration value from an "int" element; its first value for a number outside it.
template <typename Enum>
Enum XMLReadEnum(pugi::xml_node aElement, Enum aLast) {
  const std::int32_t value = XMLReadInt(aElement, 0);
  // Works for enumerations that count up from 0 without gaps and whose last value is passed as
  // aLast. With a last value of 3, the numbers -1 and 4 both give the value 0.
  if (value < 0 || value > static_cast<std::int32_t>(aLast)) return Enum{};
  return static_cast<Enum>(value);
}

// "accessflag" counts the write brackets open at run time; a file's number would unbalance them.
void ReadXMLListValue(TXMLListValues& aValues, const std::string& aName, pugi::xml_node aElement) {
  // A name not found in this chain changes nothing, so a setting missing from the file keeps the
  // value the list had before loading.
  if (aName == "FBlockcolinx")
    aValues.Blockcolinx = XMLReadInt(aElement, 0);
  else if (aName == "FListFlag")
    aValues.ListFlag = XMLReadInt(aElement, 0);
  else if (aName == "FDrawStyle")
    aValues.DrawStyle = XMLReadEnum(aElement, TSelectDrawStyle::sdHighlighted);
  else if (aName == "FListType")
    aValues.ListType = XMLReadEnum(aElement, TEntityListType::eltAttrib);
}

}  // namespace

bool TCAD_EntityList::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  if (!aParentNode) return false;
  // The element is added to the parent before the entities are written. If one of them fails, the
  // result is false but the partly filled element remains in the tree.
  pugi::xml_node element = aParentNode.append_child("entitylist");
  XMLSetName(element, aName);
  XMLWriteInt(accessflag, element, "accessflag");
  XMLWriteInt(FBlockcolinx, element, "FBlockcolinx");
  XMLWriteInt(ListFlag, element, "FListFlag");
  // Enumerations are saved as plain numbers, so reordering their values would change the meaning
  // of files already written.
  XMLWriteInt(static_cast<std::int32_t>(FDrawStyle), element, "FDrawStyle");
  XMLWriteInt(static_cast<std::int32_t>(FListType), element, "FListType");
  // Every entity is written even after one failed, so one bad entity loses no others.
  bool result = true;
  for (const auto& entity : FEntities) result = entity->SaveToXML(element, "") && result;
  return result;
}

std::unique_ptr<TCAD_Entity> TCAD_EntityList::ReadXMLEntity(std::uint8_t aKind, pugi::xml_node aElement,
                                                            bool& aLoaded) {
  // A dimension's stored type decides its class: kind 27 is the linear and the angular one alike.
  TEntityBuildArgs args;
  std::string name;
  // The type must be read before Make, since the class cannot be changed once the entity exists.
  // LoadFromXML on the entity then reads the children in full.
  for (pugi::xml_node child : aElement.children())
    if (XMLGetName(child, name) && name == "FDimensionType") args.Flag70 = XMLReadInt(child, 0);
  std::unique_ptr<TCAD_Entity> entity;
  // Both tests come before Make, so a kind that cannot be read adds nothing to FFactoryErrors and
  // is reported by the exception below instead.
  if (IsNewItemKind(aKind) && EntityKindMaker(aKind) != nullptr) entity = Make(aKind, args);
  if (!entity) throw ECADXMLError("An entity of kind " + std::to_string(aKind) + " cannot be read from XML");
  // An entity that can be made but not fully loaded is reported through aLoaded and not by an
  // exception. LoadFromXML then goes on reading and refuses the whole list at the end.
  aLoaded = entity->LoadFromXML(aElement);
  // Not yet in the list, so this reaches nobody: it only rebuilds what the entity derives from the
  // loaded values (outlines, decoded texts) as a setter would have.
  entity->NotifyChange(entity.get());
  entity->GetOCS_WCS();
  // The extents come from the entity's own points, not from the numbers in the file.
  entity->ResetExtents();
  entity->RebuildExtents();
  return entity;
}

// Works in two stages: everything is read into local variables first, and the list is touched only
// after all of it succeeded. If the second of three entities fails, or ReadXMLEntity throws, the
// old entities and settings are still there.
bool TCAD_EntityList::LoadFromXML(pugi::xml_node aEntityListNode) {
  if (!aEntityListNode || std::strcmp(aEntityListNode.name(), "entitylist") != 0) return false;
  TXMLListValues values{FBlockcolinx, ListFlag, FDrawStyle, FListType};
  std::vector<std::unique_ptr<TCAD_Entity>> loaded;
  bool result = true;
  std::string name;
  for (pugi::xml_node child : aEntityListNode.children()) {
    std::uint8_t kind = 0;
    // A child with a name is taken as a list value, and one without is tried as an entity. A child
    // that is neither is skipped without making the load fail.
    if (XMLGetName(child, name)) {
      ReadXMLListValue(values, name, child);
    } else if (XMLGetEntityKind(child, kind)) {
      bool entityLoaded = false;
      loaded.push_back(ReadXMLEntity(kind, child, entityLoaded));
      result = result && entityLoaded;
    }
  }
  if (!result) return false;
  TWriteBracket bracket(*this);
  // Clear comes before the AddEntity calls, which append. It tells listeners that the old content
  // is gone, unless the list was already empty.
  Clear();
  FBlockcolinx = values.Blockcolinx;
  ListFlag = values.ListFlag;
  FDrawStyle = values.DrawStyle;
  FListType = values.ListType;
  FEntities.reserve(loaded.size());
  // Going through AddEntity binds each entity to this list and gives a handle to those loaded
  // without one. Listeners get a notice for each entity, not one for the whole load.
  for (auto& entity : loaded) AddEntity(std::move(entity));
  return true;
}

}  // namespace cad
