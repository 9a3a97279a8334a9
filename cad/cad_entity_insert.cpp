/*
 * Places a named block in the drawing, as a grid of columns and rows, together with its own
 * attributes. One matrix, built from scale, angle, insertion point and extrusion, carries block
 * coordinates outwards; drawing, extents, hit tests and snaps go through it, mostly cell by cell,
 * and forward to the block's entities. The block is looked up by name through Block() and belongs
 * to the document, so several inserts share its entity list. Because blocks can contain inserts,
 * each walk into a block first checks for re-entry and depth and then holds a TInsertVisit.
 * Attributes live outside the block's coordinates and skip the matrix.
 */
#include "cad/cad_entity_insert.h"

#include <algorithm>
#include <cmath>

#include "cad/cad_blocks.h"
#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_text.h"
#include "cad/cad_layers.h"

namespace cad {

using foundation::Matrix;
using foundation::TMatrixUtils;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// Differences up to this size count as no change of scale, and an extrusion this close to +Z is
// treated as +Z when moving.
constexpr double cPointTolerance = 1e-10;
// Limit for x and y of the extrusion below which it counts as close to the Z axis when the local
// axes are chosen.
constexpr double cArbitraryAxisLimit = 1.0 / 64.0;

// Saturates instead of wrapping: 300 becomes 255 and -1 becomes 0, whereas a plain cast would turn
// 256 columns into 0 and make the block vanish.
std::uint8_t ClampByte(int aValue) {
  return static_cast<std::uint8_t>(std::clamp(aValue, 0, 255));
}

// Factory for one insert. The list passed in becomes the parent, and ownership goes to the caller
// through the returned pointer.
std::unique_ptr<TCAD_Entity> MakeInsert(TCAD_EntityList& aList, std::uint8_t aKind,
                                        const TEntityBuildArgs& a) {
  return std::make_unique<TInsert_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness, a.P1,
                                    a.Scale, a.Rotation, a.Flag44, a.Flag45, ClampByte(a.Flag66),
                                    ClampByte(a.Flag70), ClampByte(a.Flag71), a.Blockname, a.ColIndex,
                                    a.LayerID, a.LinetypeID, &aList, aKind, a.Entityhandle);
}

// Constructed during static initialisation, which ties the factory to its kind without any
// explicit call in this file.
const TEntityKindRegistrar cInsertKind(ek::Insert, MakeInsert);

// The parent matrix of a block's entity list, set for a snap and put back on every path.
class TParentMatrixScope {
 public:
  TParentMatrixScope(TCAD_EntityList& aList, const Matrix& aMatrix) : FList(aList) {
    FList.SetParentMatrix(aMatrix);
  }
  ~TParentMatrixScope() { FList.SetParentMatrix(foundation::IdentityMatrix); }
  TParentMatrixScope(const TParentMatrixScope&) = delete;
  TParentMatrixScope& operator=(const TParentMatrixScope&) = delete;

 private:
  TCAD_EntityList& FList;
};

// The caller's best candidate with the block's entities, in draw order, as the touched list.
TFangResult WorkingResult(const TFangResult& aResult, const TCAD_EntityList& aEntities) {
  TFangResult working;
  working.closest_vertex = aResult.closest_vertex;
  working.OsModeFlag = aResult.OsModeFlag;
  working.SquareDistance = aResult.SquareDistance;
  working.Entity = aResult.Entity;
  for (int i = 0; i < aEntities.Count(); ++i) working.EntityList.push_back(aEntities.GetItem(i));
  std::stable_sort(working.EntityList.begin(), working.EntityList.end(), CompareEntitiesBySortOrder);
  return working;
}

// The copy stores the address of aOCS, not the matrix. The matrix must therefore be a named local
// that outlives the context; a temporary would leave a dangling pointer.
TFangContextInfo WithOCS(const TFangContextInfo& aContext, const Matrix& aOCS) {
  TFangContextInfo copy = aContext;
  copy.OCS = &aOCS;
  return copy;
}

}  // namespace

namespace {

// How many inserts are being worked on, one inside the other, on this thread.
thread_local int GInsertDepth = 0;

}  // namespace

// Marks an insert as being worked on for the life of the scope and counts the nesting depth.
class TInsertVisit {
 public:
  // Create it only after TooDeep, BlockToVisit or FVisiting has been checked. A second scope on
  // the same insert would clear the mark when it ends, while the outer walk is still running.
  explicit TInsertVisit(TInsert_& aInsert) : FInsert(aInsert) {
    FInsert.FVisiting = true;
    ++GInsertDepth;
  }
  ~TInsertVisit() {
    FInsert.FVisiting = false;
    --GInsertDepth;
  }
  TInsertVisit(const TInsertVisit&) = delete;
  TInsertVisit& operator=(const TInsertVisit&) = delete;

 private:
  TInsert_& FInsert;
};

TInsert_::TInsert_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                   const TPoint3D& p_1, const TPoint3D& ScaleFactor, double Rotation_, double Flag44_,
                   double Flag45_, std::uint8_t Flag66_, std::uint8_t flag70_, std::uint8_t Flag71_,
                   const std::string& BlockName_, std::int16_t ColIndex, std::int32_t LayerID,
                   std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                   const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Rotation_, p_1, ColIndex, LayerID, LinetypeID,
              ParentEntityList_, EntityKind_, Entityhandle),
      FBlockName(BlockName_),
      FScale(ScaleFactor),
      FFlag44(Flag44_),
      FFlag45(Flag45_),
      FFlag66(Flag66_),
      FFlag70(flag70_),
      FFlag71(Flag71_) {}

TInsert_::~TInsert_() = default;

// --- the block ------------------------------------------------------------------------------------

// The cached block is only compared with the list's entries before it is used, never read: a block
// that left the list may be freed already.
TCAD_Block* TInsert_::Block() {
  TCAD_Document* doc = CADDocument();
  TCAD_Block* const before = FBlockPtr;
  if (doc == nullptr) {
    FBlockPtr = nullptr;
  } else {
    const TCAD_BlockList& list = doc->Blockliste();
    // The order of the two tests matters: BlockName() is read only once IndexOf has found the
    // pointer in the list. The name test catches a block that was renamed.
    if (FBlockPtr != nullptr && (list.IndexOf(FBlockPtr) < 0 || FBlockPtr->BlockName() != FBlockName))
      FBlockPtr = nullptr;
    if (FBlockPtr == nullptr) FBlockPtr = list.GetBlockByName(FBlockName);
  }
  // Extents and matrix both depend on the block, so finding another one, or losing it, invalidates
  // both.
  if (FBlockPtr != before) FEntityOptions |= eoExtentsDirty | eoOCSWCSDirty;
  return FBlockPtr;
}

// Example: an outer insert shows block A, and A holds an insert of A. The inner one is entered
// once; when its own walk meets it again, FVisiting is set and the recursion ends.
bool TInsert_::TooDeep() const {
  return FVisiting || GInsertDepth >= cMaxInsertNesting;
}

// For callers that treat a recursion stop like a missing block; both come back as null.
TCAD_Block* TInsert_::BlockToVisit() {
  return TooDeep() ? nullptr : Block();
}

// Creates the list on first use, so inserts without attributes carry none. The reference is valid
// until Assign replaces the list.
TCAD_EntityList& TInsert_::EnsureAttribList() {
  if (!FAttribList) {
    TCAD_Document* doc = FParentEntityList != nullptr ? FParentEntityList->Document() : nullptr;
    FAttribList = std::make_unique<TCAD_EntityList>(doc, TEntityListType::eltBlock);
  }
  return *FAttribList;
}

// --- setters --------------------------------------------------------------------------------------

void TInsert_::SetBlockName(const std::string& aValue) {
  if (aValue == FBlockName) return;
  FBlockName = aValue;
  FBlockPtr = nullptr;  // the old name's block must not be drawn under the new name
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TInsert_::SetScale(const TPoint3D& aValue) {
  if (foundation::SamePoint3D(aValue, FScale, cPointTolerance)) return;
  FScale = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

namespace {
// Compares exactly, without a tolerance, and reports whether a change has to be announced.
template <class Value>
bool StoreIfDifferent(Value& aField, Value aValue) {
  if (aField == aValue) return false;
  aField = aValue;
  return true;
}
}  // namespace

// Spacing of the columns along the block's x axis. As in the setters around it, the value is
// stored before the notifications, so that whoever reacts already reads the new one.
void TInsert_::SetFlag44(double aValue) {
  if (!StoreIfDifferent(FFlag44, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Spacing of the rows along the block's y axis.
void TInsert_::SetFlag45(double aValue) {
  if (!StoreIfDifferent(FFlag45, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TInsert_::SetFlag66(std::uint8_t aValue) {
  if (!StoreIfDifferent(FFlag66, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Number of columns. With 0 the cell loops do not run, so nothing of the block is drawn or
// touched.
void TInsert_::SetFlag70(std::uint8_t aValue) {
  if (!StoreIfDifferent(FFlag70, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Number of rows; 0 empties the grid just as 0 columns do.
void TInsert_::SetFlag71(std::uint8_t aValue) {
  if (!StoreIfDifferent(FFlag71, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Notifies even when the angle is unchanged, and passes no sender.
void TInsert_::SetAngle(double Value) {
  FAngle = Value;
  NotifyChange(nullptr);
}

// --- transformation -------------------------------------------------------------------------------

void TInsert_::init_OCS_WCS_matrix(const TPoint3D& OCSaxis) {
  const TPoint3D N = OCSaxis;
  FExtrusion = N;
  if (!FOCS_WCS) FOCS_WCS = TMatrixUtils::Allocate_Matrix();
  // Z cross N shrinks to nothing when N is close to Z, so Y is crossed instead. For N = (0, 0, 1)
  // this gives Ax = (1, 0, 0) and Ay = (0, 1, 0), the world axes.
  const bool nearZ = std::abs(N.x) < cArbitraryAxisLimit && std::abs(N.y) < cArbitraryAxisLimit;
  const TPoint3D Ax = (nearZ ? TPoint3D{0, 1, 0} : TPoint3D{0, 0, 1}).Cross(N).Normalize();
  const TPoint3D Ay = N.Cross(Ax).Normalize();
  Matrix M = TMatrixUtils::ScaleMatrix(FScale)
                 .MatrixMultiply(TMatrixUtils::RotateMatrix(FAngle, {0, 0, 1}))
                 .MatrixMultiply(TMatrixUtils::TranslateMatrix(Fp1));
  if (TCAD_Block* block = Block()) M = M.MatrixMultiply(block->TranslationMatrix());
  *FOCS_WCS = M.MatrixMultiply(foundation::TMatrixUtilsLegacy::CreateTransformation(Ax, Ay, N));
}

// The base resets first, so that the insert's own matrix, with its scale and angle, is the one
// that remains.
void TInsert_::ResetOCS() {
  TPoint_::ResetOCS();
  init_OCS_WCS_matrix(FExtrusion);
}

// Multiplied in front of the insert's matrix, the shift is scaled and turned with the block: a
// spacing of 10 under a scale of 2 puts the cells 20 apart.
Matrix TInsert_::CellMatrix(int aColumn, int aRow) const {
  return TMatrixUtils::TranslateMatrix({aColumn * FFlag44, aRow * FFlag45, 0});
}

// For an insert inside a block, the context's matrix is that of the enclosing insert and cell, so
// nesting builds up the whole chain from the innermost block outwards.
Matrix TInsert_::HitMatrix(const TFangContextInfo& FCI) {
  const Matrix& own = GetOCS_WCS();
  return FCI.OCS != nullptr ? own.MatrixMultiply(*FCI.OCS) : own;
}

// Passes the change on to the block's entities, which other inserts may share. The FVisiting test
// ends the round when the notification comes back to this insert through its own block.
void TInsert_::NotifyChange(void* aSender) {
  TPoint_::NotifyChange(aSender);
  if (FVisiting) return;
  TInsertVisit visit(*this);
  if (TCAD_Block* block = Block()) {
    TCAD_EntityList& entities = block->EntityList();
    for (int i = 0; i < entities.Count(); ++i) entities.GetItem(i)->StructureChanged();
  }
}

// The displacement is in world coordinates while the insertion point is in the extrusion's. For an
// extrusion other than +Z the point is taken to the world, moved and taken back.
void TInsert_::Move_(TPoint3D& Relativ_dPoint) {
  if (foundation::SamePoint3D(FExtrusion, foundation::AxisZ3D, cPointTolerance))
    Fp1 = Fp1 + Relativ_dPoint;
  else
    Fp1 = (Fp1.FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion);
  // The matrix contains the insertion point, so it is rebuilt before NotifyChange lets others read
  // it.
  FOCS_WCS.reset();
  init_OCS_WCS_matrix(FExtrusion);
  // The attributes are not placed by the insert's matrix and would stay behind without their own
  // move.
  if (FAttribList) {
    FAttribList->BeginWrite();
    FAttribList->Move_AllEntities(Relativ_dPoint);
    FAttribList->EndWrite();
  }
  NotifyChange(this);
}

void TInsert_::Assign(const TGLQMVSceneObject& Source) {
  TPoint_::Assign(Source);
  const auto* source = dynamic_cast<const TInsert_*>(&Source);
  if (source != nullptr && source != this) {
    SetBlockName(source->FBlockName);
    SetScale(source->FScale);
    SetFlag44(source->FFlag44);
    SetFlag45(source->FFlag45);
    SetFlag66(source->FFlag66);
    SetFlag70(source->FFlag70);
    SetFlag71(source->FFlag71);
    if (source->FAttribList) {
      TCAD_Document* doc = FParentEntityList != nullptr ? FParentEntityList->Document() : nullptr;
      // The copy is completed before it replaces the present list, and it belongs to this insert's
      // document, not the source's.
      auto copies = std::make_unique<TCAD_EntityList>(doc, TEntityListType::eltBlock);
      copies->CopyEntityList(source->FAttribList.get());
      FAttribList = std::move(copies);
    }
    // Comes after SetBlockName, which clears the pointer. A block of another document is not in
    // this document's list, so Block() drops it and searches by name.
    FBlockPtr = source->FBlockPtr;  // checked against the block list before it is used
  }
  NotifyChange(this);
}

// --- drawing --------------------------------------------------------------------------------------

void TInsert_::BuildList(TRenderContextInfo&, TParentDrawStates) {}

// Nested matrix pairs: the outer one holds the insert's placement, the inner one a single cell, so
// each cell starts again from the insert's matrix and no shift accumulates.
void TInsert_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                        TParentDrawStates aParentDrawStates) {
  TCAD_Entity::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
  if (TooDeep()) return;  // drawn further up already (a block that inserts itself), or too deep
  TInsertVisit visit(*this);
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  TParentDrawStates blockStates = aParentDrawStates;
  // A selected insert shows its whole block as selected; a selection already coming from further
  // out is kept.
  if (!blockStates.ParentChoosed) blockStates.ParentChoosed = Choosed();
  if (TCAD_Block* block = Block()) {
    PrepareBlockList(block->EntityList());
    for (int c = 0; !FBlockName.empty() && c < FFlag70; ++c) {
      for (int r = 0; r < FFlag71; ++r) {
        gl.PushMatrix();
        gl.MultMatrix(CellMatrix(c, r));
        block->Render(rci, blockStates);
        gl.PopMatrix();
      }
    }
  }
  gl.PopMatrix();
  // Called after the matrix is popped, because attributes are not in block coordinates. They get
  // the caller's states, not the block's.
  RenderAttributes(rci, aParentDrawStates);
}

// Index 256 takes the colour of the insert's layer; without a document or layer the 256 itself is
// passed on.
std::int32_t TInsert_::BlockColour() const {
  if (FColIndex != 256) return FColIndex;
  TCAD_Document* doc = CADDocument();
  const TCAD_Layer* layer = doc != nullptr ? doc->Layers().GetLayer_ByID(FLayerID) : nullptr;
  return layer != nullptr ? layer->ColIndex() : FColIndex;
}

// The block's list is shared by every insert of the block: each sets it again before drawing.
void TInsert_::PrepareBlockList(TCAD_EntityList& aEntities) {
  aEntities.BeginWrite();
  aEntities.SetBlockColInx(BlockColour());
  aEntities.SetBlockMaterialInfo(MaterialInfo);
  if (FParentEntityList != nullptr) aEntities.SetDrawStyle(FParentEntityList->DrawStyle());
  aEntities.EndWrite();
}

// Each attribute is shown or hidden by its own layer, not the insert's. One whose layer cannot be
// found is skipped, so without a document none is drawn.
void TInsert_::RenderAttributes(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  if (!FAttribList) return;
  FAttribList->BeginWrite();
  FAttribList->SetBlockColInx(FColIndex);
  if (FParentEntityList != nullptr) FAttribList->SetDrawStyle(FParentEntityList->DrawStyle());
  TCAD_Document* doc = CADDocument();
  for (int i = 0; i < FAttribList->Count(); ++i) {
    TCAD_Entity* e = FAttribList->GetItem(i);
    const TCAD_Layer* layer = doc != nullptr ? doc->Layers().GetLayer_ByID(e->LayerID()) : nullptr;
    if (layer == nullptr || !layer->Visible()) continue;
    // Handed over before each drawing, since SetAngle does not update the attributes.
    if (auto* attrib = dynamic_cast<TAttrib_*>(e)) attrib->SetInsertRotation(FAngle);
    e->Render(rci, aParentDrawStates);
  }
  FAttribList->EndWrite();
}

// --- extents --------------------------------------------------------------------------------------

// The far grid cell is placed in block coordinates, as it is drawn, so the box covers a turned grid.
void TInsert_::RebuildExtents() {
  const Matrix M = GetOCS_WCS();
  if (FAttribList) {
    // Maximum and minimum start swapped at the far limits, so the first real point replaces both.
    TPoint3D emax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent},
        emin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
    if (FAttribList->max_min_extents(emax, emin)) {
      WidenExtents(emax);
      WidenExtents(emin);
      FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
    }
  }
  TCAD_Block* block = BlockToVisit();
  // Without columns or rows nothing of the block is drawn, so nothing of it counts.
  if (block == nullptr || block->EntityList().Count() == 0 || FFlag70 == 0 || FFlag71 == 0) {
    // Takes back the clearing done for the attributes above: the extents stay marked as unfinished
    // while the block gives nothing.
    FEntityOptions |= eoExtentsDirty;
    return;
  }
  TInsertVisit visit(*this);
  TPoint3D emax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, emin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  if (!block->EntityList().max_min_extents(emax, emin)) {
    FEntityOptions |= eoExtentsDirty;
    return;
  }
  const auto widenByBox = [&](const Matrix& aMatrix) {
    foundation::TPointList corners;
    // All corners are needed, not just emax and emin: a unit square turned by 45 degrees reaches x
    // = -0.71 through its corner (0, 1), which neither of the two would show.
    foundation::GetTransformedBoxPoints(emax, emin, aMatrix, corners);
    for (const TPoint3D& p : corners) WidenExtents(p);
  };
  widenByBox(M);
  // With 3 columns 10 apart and 2 rows 5 apart, the far cell is shifted by (20, 5) in block
  // coordinates.
  if (FFlag70 > 1 || FFlag71 > 1) widenByBox(CellMatrix(FFlag70 - 1, FFlag71 - 1).MatrixMultiply(M));
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

// --- hit tests ------------------------------------------------------------------------------------

// Each grid cell is tested where it is drawn: the cell's translation in block coordinates, then the
// insert's matrix and the context's.
bool TInsert_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  TCAD_Block* block = BlockToVisit();
  if (block == nullptr) return false;
  TInsertVisit visit(*this);
  const Matrix C = HitMatrix(FangContext);
  const TCAD_EntityList& entities = block->EntityList();
  for (int c = 0; c < FFlag70; ++c) {
    for (int r = 0; r < FFlag71; ++r) {
      const Matrix cell = CellMatrix(c, r).MatrixMultiply(C);
      TFangContextInfo context = WithOCS(FangContext, cell);
      for (int i = 0; i < entities.Count(); ++i)
        if (entities.GetItem(i)->IsTouchRect3D(context, RectP1, RectP2)) return true;
    }
  }
  if (FAttribList) {
    for (int i = 0; i < FAttribList->Count(); ++i) {
      auto* attrib = dynamic_cast<TAttrib_*>(FAttribList->GetItem(i));
      // Attributes with the lowest flag bit set cannot be hit. The others are tested in the
      // caller's context, without the insert's matrix.
      if (attrib != nullptr && (attrib->AttribFlag() & 1) == 0 &&
          attrib->IsTouchRect3D(FangContext, RectP1, RectP2))
        return true;
    }
  }
  return false;
}

// An all-of test, so the neutral answer is true: an empty name, a missing block or a recursion
// stop does not keep an enclosing insert from being inside.
bool TInsert_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (FBlockName.empty()) return true;
  TCAD_Block* block = BlockToVisit();
  if (block == nullptr) return true;  // no entities: none lies outside
  TInsertVisit visit(*this);
  const Matrix C = HitMatrix(FangContext);
  TFangContextInfo context = WithOCS(FangContext, C);
  const TCAD_EntityList& entities = block->EntityList();
  for (int i = 0; i < entities.Count(); ++i) {
    TCAD_Entity* e = entities.GetItem(i);
    // Attribute definitions do not count; one lying outside the rectangle does not exclude the
    // insert.
    if (dynamic_cast<TAttdef_*>(e) != nullptr) continue;
    if (!e->IsInsideRect3D(context, RectP1, RectP2)) return false;
  }
  return true;
}

// One entity containing the point is enough. Attributes are asked even when the block is missing,
// with the same flag test as in IsTouchRect3D.
bool TInsert_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  if (FBlockName.empty()) return false;
  TCAD_Block* block = BlockToVisit();
  if (block != nullptr) {
    TInsertVisit visit(*this);
    const Matrix C = HitMatrix(FangContext);
    TFangContextInfo context = WithOCS(FangContext, C);
    const TCAD_EntityList& entities = block->EntityList();
    for (int i = 0; i < entities.Count(); ++i)
      if (entities.GetItem(i)->Is_Point_Inside_Object3D(aPoint, context)) return true;
  }
  if (FAttribList) {
    for (int i = 0; i < FAttribList->Count(); ++i) {
      auto* attrib = dynamic_cast<TAttrib_*>(FAttribList->GetItem(i));
      if (attrib != nullptr && (attrib->AttribFlag() & 1) == 0 &&
          attrib->Is_Point_Inside_Object3D(aPoint, FangContext))
        return true;
    }
  }
  return false;
}

// --- snaps ----------------------------------------------------------------------------------------

void TInsert_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (TooDeep()) return;
  // Half the window, rounded down: width 11 around (100, 50) gives h = 5 and the corners (95, 55)
  // and (105, 45).
  const int h = FCI.Fangrectwidth >> 1;
  TPoint r1{P_.X - h, P_.Y + h};
  TPoint r2{P_.X + h, P_.Y - h};
  TFangContextInfo touch = FCI;
  if (!IsTouchRect3D(touch, r1, r2)) return;
  // An excluded insert is only kept off the touched list; its snap points are still offered below.
  if (FCI.ExcludeEntity != static_cast<const ICADTreeEntity*>(this)) Fangresult.EntityList.push_back(this);
  const Matrix C = HitMatrix(FCI);
  // C leads to the screen and W to the world: the first measures the distance to the cursor, the
  // second gives the point to be stored. Inside a block, W also needs the matrix that the
  // enclosing insert set on the parent list.
  Matrix W = GetOCS_WCS();
  if (FParentEntityList != nullptr && FParentEntityList->ListType() == TEntityListType::eltBlock)
    W = W.MatrixMultiply(FParentEntityList->parentMatrix());
  if ((DocumentOSMode() & osmInsertion) != 0 && FCI.map_fn) {
    const TPoint screen = FCI.map_fn({0, 0, 0}, &C);
    if (Check_closest_vertex(screen, P_, Fangresult, osmInsertion, foundation::TransformPointUnscaled({}, W)))
      Fangresult.Entity = this;
  }
  TCAD_Block* block = Block();
  if (block == nullptr || FFlag70 == 0) return;
  // Must not start earlier: IsTouchRect3D above makes its own visit and would find no block while
  // this insert is marked.
  TInsertVisit visit(*this);
  TCAD_EntityList& entities = block->EntityList();
  TParentMatrixScope parent(entities, GetOCS_WCS());
  for (int c = 0; c < FFlag70; ++c) {
    for (int r = 0; r < FFlag71; ++r) {
      const Matrix cell = CellMatrix(c, r).MatrixMultiply(C);
      const TFangContextInfo context = WithOCS(FCI, cell);
      for (int i = 0; i < entities.Count(); ++i) entities.GetItem(i)->ClosestVertex(P_, context, Fangresult);
    }
  }
}

// The block's entities are asked among themselves, each grid cell where it is drawn; a crossing
// they report in block coordinates is brought to the world through the cell and the insert.
bool TInsert_::IsIntersection(TPoint& P, int inx, TFangContextInfo& FCI, TFangResult& Fangresult) {
  const auto& touched = Fangresult.EntityList;
  // Looks for this insert from position inx onwards. The clamp keeps the start within the list:
  // inx 5 with 3 entries searches an empty range and ends in not listed.
  const bool listed = std::find(touched.begin() + std::clamp<std::ptrdiff_t>(inx, 0, std::ssize(touched)),
                                touched.end(), static_cast<ICADFangEntity*>(this)) != touched.end();
  if (!listed || !(FScale == TPoint3D{1, 1, 1})) return false;
  TCAD_Block* block = BlockToVisit();
  if (block == nullptr) return false;
  TInsertVisit visit(*this);
  TCAD_EntityList& entities = block->EntityList();
  // Crossings are sought within the block only, so the block's entities replace the caller's
  // touched list for this walk.
  TFangResult working = WorkingResult(Fangresult, entities);
  TParentMatrixScope parent(entities, GetOCS_WCS());
  const Matrix C = HitMatrix(FCI);
  const Matrix& W = GetOCS_WCS();
  for (int k = 0; k < static_cast<int>(working.EntityList.size()); ++k) {
    for (int c = 0; c < FFlag70; ++c) {
      for (int r = 0; r < FFlag71; ++r) {
        const Matrix cell = CellMatrix(c, r);
        // Two products for two targets: this one measures on the screen, while cell times W below
        // turns the found point into world coordinates.
        const Matrix screen = cell.MatrixMultiply(C);
        TFangContextInfo context = WithOCS(FCI, screen);
        // The start index k + 1 lies just behind entity k in the sorted list.
        if (!working.EntityList[static_cast<std::size_t>(k)]->IsIntersection(P, k + 1, context, working))
          continue;
        Fangresult.closest_vertex =
            foundation::TransformPoint(working.closest_vertex, cell.MatrixMultiply(W));
        Fangresult.OsModeFlag = working.OsModeFlag;
        Fangresult.SquareDistance = working.SquareDistance;
        Fangresult.Entity = working.Entity;
      }
    }
  }
  return false;
}

}  // namespace cad
