/*
 * Holds the state that drawing entities share and turns it into a coordinate matrix, a world box,
 * a colour choice and renderer calls. Most setters store a value and call NotifyChange, which
 * drops the line-type cache and sets dirty bits; GetOCS_WCS and the extents methods do the costly
 * work later, when a result is asked for. Drawing runs through DoRender: ApplyMaterial asks
 * ResolveColorIndex which colour wins, geometry is drawn, and UnApplyMaterial decides on another
 * pass. Document, palette and layers are reached through the parent list, so methods cope with a
 * missing list or document. XML loading bypasses the setters and then rebinds colour and material
 * itself.
 */
#include "cad/cad_entity.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_linetypes.h"
#include "cad/cad_xml.h"
#include "foundation/convex_hull.h"
#include "foundation/polygon.h"
#include "foundation/tolerance.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// Largest difference at which two points count as equal, both when SetExtrusion looks for a change
// and when an axis is tested against world Z.
constexpr double cPointTolerance = 1e-10;
// 0.015625: with both x and y of an axis below this, the axis counts as close to world Z and
// init_OCS_WCS_matrix switches its helper axis.
constexpr double cArbitraryAxisLimit = 1.0 / 64.0;

// Selection names run through the process; 0 is never given (GL's "no name").
std::uint32_t NextPickName() {
  // The counter is incremented before it is returned, so the first entity gets 1. It has no
  // locking and relies on entities being made on one thread.
  static std::uint32_t next = 0;
  return ++next;
}

// Used for unlit drawing: black leaves the lighting terms without effect, while the alpha is still
// there for blending.
TGLColor4f BlackWithAlpha(float aAlpha) {
  return TGLColor4f{0, 0, 0, aAlpha};
}

}  // namespace

// --- construction ---------------------------------------------------------------------------------

TCAD_Entity::TCAD_Entity(std::uint8_t LineWidth_, double LineTypeScale_, bool Visibility_,
                         const TPoint3D& Extr_, std::int16_t ColIndex_, std::int32_t LayerID_,
                         std::int32_t LinetypeID_, double Thickness_, TCAD_EntityList* ParentEntityList_,
                         std::uint8_t EntityKind_, const std::string& Entityhandle_)
    : FEntityKind(EntityKind_),
      FParentEntityList(ParentEntityList_),
      FLayerID(LayerID_),
      FLineTypID(LinetypeID_),
      FLineTypScale(LineTypeScale_ == 0.0 ? 1.0 : LineTypeScale_),
      FVisibility(Visibility_),
      FLineWidth(LineWidth_),
      FEntityHandle(Entityhandle_),
      FExtrusion(Extr_),
      FThickness(Thickness_),
      FPickName(NextPickName()) {
  SetObjectStyle(ObjectStyle() | osDirectDraw);
  // FColIndex starts at 0 by its member initialiser, so index 0 returns early and takes no shared
  // colour. Any other index needs FParentEntityList to be set already, because the colour table is
  // reached through it.
  SetColIndex(ColIndex_);
}

// The colour reference knows whether its table still lives, so it is returned whether the list,
// the document or the colour table went first, and whether or not the document ever had a view.
TCAD_Entity::~TCAD_Entity() {
  FEntityGLColor.Release();
}

// --- document access -------------------------------------------------------------------------------

TCAD_Document* TCAD_Entity::CADDocument() const {
  return FParentEntityList != nullptr ? FParentEntityList->Document() : nullptr;
}

ICADTablesDocument* TCAD_Entity::Document() const {
  return CADDocument();
}

TQMVCADColors* TCAD_Entity::ColorTable() const {
  TCAD_Document* doc = CADDocument();
  return doc != nullptr ? &doc->ColorLibrary() : nullptr;
}

std::int32_t TCAD_Entity::DocumentOSMode() const {
  TCAD_Document* doc = CADDocument();
  return doc != nullptr ? doc->Globals().OSMode() : 0;
}

bool TCAD_Entity::InBlockList() const {
  return FParentEntityList != nullptr && FParentEntityList->ListType() == TEntityListType::eltBlock;
}

bool TCAD_Entity::IsLayerVisible() const {
  TCAD_Document* doc = CADDocument();
  // Without a document there are no layers to ask, so the entity counts as visible. With a
  // document, a layer ID that is not found makes it hidden.
  if (doc == nullptr) return true;
  const TCAD_Layer* layer = doc->Layers().GetLayer_ByID(FLayerID);
  return layer != nullptr && layer->Visible();
}

// --- setters --------------------------------------------------------------------------------------

void TCAD_Entity::SetColIndex(std::int16_t aValue) {
  if (aValue == FColIndex) return;
  FColIndex = aValue;
  // The old colour is given back before the new one is taken, so the entity holds one shared
  // colour at a time, and none when there is no table.
  FEntityGLColor.Release();
  if (TQMVCADColors* table = ColorTable()) FEntityGLColor.Take(*table, FColIndex);
  StructureChanged();
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetLineWidth(std::uint8_t aValue) {
  if (aValue == FLineWidth) return;
  FLineWidth = aValue;
  // The cached dashes were made from this entity with its old width. Extents and matrix do not
  // depend on the width, so their dirty bits stay as they are.
  DeleteLineTypeEntityList();
  StructureChanged();
  NotifyEntityDataChange(this);
}

namespace {
// Stores the value and reports whether it differed, which lets the setters skip the whole change
// chain for an equal value. Doubles are compared exactly; a NaN equals nothing, so setting NaN
// counts as a change each time.
template <typename Value>
bool StoreChanged(Value& aField, const Value& aValue) {
  if (aField == aValue) return false;
  aField = aValue;
  return true;
}
}  // namespace

void TCAD_Entity::SetLayerID(std::int32_t aValue) {
  if (!StoreChanged(FLayerID, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}
void TCAD_Entity::SetLineTypeID(std::int32_t aValue) {
  if (!StoreChanged(FLineTypID, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}
void TCAD_Entity::SetLineTypeScale(double aValue) {
  if (!StoreChanged(FLineTypScale, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}
void TCAD_Entity::SetVisibility(bool aValue) {
  if (!StoreChanged(FVisibility, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}
void TCAD_Entity::SetEntityhandle(const std::string& aValue) {
  if (!StoreChanged(FEntityHandle, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}
void TCAD_Entity::SetTKFlag(std::int32_t aValue) {
  if (!StoreChanged(FTKFlag, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}
void TCAD_Entity::SetThickness(double aValue) {
  if (!StoreChanged(FThickness, aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}
void TCAD_Entity::SetStacks(std::int32_t aValue) {
  // RenderExtrudedStrip divides the thickness by FStacks, so the stored value must be at least 1.
  // SetStacks(-3) stores 1, and notifies no one if it was 1 already.
  if (!StoreChanged(FStacks, aValue <= 0 ? 1 : aValue)) return;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetExtrusion(const TPoint3D& aValue) {
  // The raw argument is compared with the stored vector, so a longer vector of the same direction
  // still counts as a change: (0,0,2) against a stored (0,0,1) runs the chain and stores (0,0,1)
  // again.
  if (foundation::SamePoint3D(aValue, FExtrusion, cPointTolerance)) return;
  FExtrusion = aValue.Normalize();
  init_OCS_WCS_matrix(FExtrusion);
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetParentEntityList(TCAD_EntityList* aValue) {
  if (aValue == FParentEntityList) return;
  FParentEntityList = aValue;
  OnChange = nullptr;
  // The handler is bound before NotifyChange runs, so the new list hears of the entity at once,
  // while the former list is not told here. The lambda holds a bare pointer, so the entity must be
  // detached or rebound before that list is destroyed.
  if (aValue != nullptr) OnChange = [aValue](TCAD_Entity* e) { aValue->EntityChanged(e); };
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetChoosed(bool aValue) {
  // Only the one bit changes: 0x201 becomes 0x001 when cleared. The notifications follow even if
  // the bit already had the wanted value.
  FTKFlag = aValue ? (FTKFlag | cTKFlagChoosed) : (FTKFlag & ~cTKFlagChoosed);
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetPrivateBrush(const std::string& aValue) {
  FPrivateBrush = aValue;
  // Without a document there is no library to search, so only the name is kept. As the name is not
  // compared first, setting the same name again repeats the lookup, for instance after the library
  // has changed.
  if (CADDocument() != nullptr) RebindMaterial();
  NotifyEntityDataChange(this);
}

void TCAD_Entity::RebindMaterial() {
  TCAD_Document* doc = CADDocument();
  // Cleared before the document is checked, so an entity that has lost its document does not keep
  // pointers into that document's library.
  MaterialInfo = {};
  if (doc == nullptr) return;
  MaterialInfo.MaterialLibrary = &doc->MaterialLibrary();
  MaterialInfo.LibMaterial = doc->MaterialLibrary().LibMaterialByName(FPrivateBrush);
}

// --- change chain ---------------------------------------------------------------------------------

void TCAD_Entity::NotifyChange(void* aSender) {
  // The cached dashes copy the entity's old state and must go on any change; RenderLineType builds
  // them again at the next draw.
  DeleteLineTypeEntityList();
  if (OnChange) OnChange(this);
  // Set after OnChange has run, so the bits end up set even if a handler asked for the matrix or
  // the extents and thereby cleared them.
  FEntityOptions |= eoExtentsDirty | eoOCSWCSDirty;
  StructureChanged();
  TGLQMVSceneObject::NotifyChange(aSender);
}

void TCAD_Entity::NotifyEntityDataChange(TCAD_Entity* aSender) {
  if (OnDataChange) OnDataChange(aSender);
}

void TCAD_Entity::DeleteLineTypeEntityList() {
  FLTypeElist.reset();
}

void TCAD_Entity::Assign(const TGLQMVSceneObject& Source) {
  const auto* e = dynamic_cast<const TCAD_Entity*>(&Source);
  if (e == nullptr) {
    TGLQMVSceneObject::Assign(Source);
    return;
  }
  FLineTypScale = e->FLineTypScale;
  FVisibility = e->FVisibility;
  // Colour and brush go through their setters because they must be resolved in this entity's own
  // document: the source may belong to another one, with a different palette and material library.
  SetColIndex(e->FColIndex);
  FLayerID = e->FLayerID;
  FLineTypID = e->FLineTypID;
  FExtrusion = e->FExtrusion;
  SetPrivateBrush(e->FPrivateBrush);
  FThickness = e->FThickness;
  FTKFlag = e->FTKFlag;
  // This copies the source's dirty bits too, and they may say "clean" although this entity's
  // matrix and box are still the old ones. The NotifyChange at the end sets both bits again, so it
  // has to stay after this line.
  FEntityOptions = e->FEntityOptions;
  FDrawOnTop = e->FDrawOnTop;
  TGLQMVSceneObject::Assign(Source);
  NotifyChange(this);
}

// The base holds no points of its own to shift, so it only announces the move.
void TCAD_Entity::Move_(TPoint3D&) {
  NotifyChange(this);
}

void TCAD_Entity::EnableLightning(bool Value) {
  // The stored bit is negative: set means unlit. The casts are needed because ~ widens the 8-bit
  // set to int.
  if (Value)
    FEntityOptions &= static_cast<TEntityOptions>(~eoNoLightning);
  else
    FEntityOptions |= eoNoLightning;
  NotifyChange(this);
}

bool TCAD_Entity::IsIntersection(TPoint&, int, TFangContextInfo&, TFangResult&) {
  return false;
}

// --- object coordinate system and extents ---------------------------------------------------------

const Matrix& TCAD_Entity::GetOCS_WCS() {
  if ((FEntityOptions & eoOCSWCSDirty) != 0 || !FOCS_WCS) {
    ResetOCS();
    FEntityOptions &= static_cast<TEntityOptions>(~eoOCSWCSDirty);
    // The box was computed with the former matrix, so a new matrix makes it stale. A
    // RebuildExtents that calls this method must therefore clear eoExtentsDirty afterwards;
    // cleared earlier, the bit would be set again here and Max_Min_Extents would report no
    // extents.
    FEntityOptions |= eoExtentsDirty;
  }
  return *FOCS_WCS;
}

Matrix TCAD_Entity::OCS_WCS() const {
  // The matrix is a lazily filled cache, so the const interface method may have to rebuild it
  // first. The caller gets a copy, which later changes do not touch.
  return const_cast<TCAD_Entity*>(this)->GetOCS_WCS();
}

void TCAD_Entity::ResetOCS() {
  // Destroys the old matrix, so a reference obtained earlier from GetOCS_WCS is no longer valid
  // after a rebuild.
  FOCS_WCS.reset();
  // These kinds use world Z whatever their extrusion says, which gives them the identity matrix.
  // init_OCS_WCS_matrix also stores the axis it is given, so their FExtrusion becomes world Z as
  // well.
  const bool worldAxis = FEntityKind == ek::Point || FEntityKind == ek::Spline || FEntityKind == ek::Leader;
  init_OCS_WCS_matrix(worldAxis ? foundation::AxisZ3D : FExtrusion);
}

void TCAD_Entity::init_OCS_WCS_matrix(const TPoint3D& OCSaxis) {
  if (!FOCS_WCS) FOCS_WCS = std::make_unique<Matrix>();
  *FOCS_WCS = foundation::IdentityMatrix;
  // A line keeps the identity and its own FExtrusion: its matrix does not follow the extrusion.
  if (FEntityKind == ek::Line) return;
  const TPoint3D N = OCSaxis;
  FExtrusion = N;
  // A shortcut: for N = (0,0,1) the steps below would give X and Y as axes, which is the identity
  // already set.
  if (foundation::SamePoint3D(N, foundation::AxisZ3D, cPointTolerance)) return;
  // DXF's arbitrary axis rule. Z x N shrinks towards zero as N nears Z and would give an unstable
  // direction, so Y is crossed with N there instead. N = (1,0,0) is not near Z and gives Ax =
  // (0,1,0), Ay = (0,0,1). N = (0,0,-1) is near Z and gives Ax = (-1,0,0), Ay = (0,1,0).
  const bool nearZ = std::abs(N.x) < cArbitraryAxisLimit && std::abs(N.y) < cArbitraryAxisLimit;
  const TPoint3D Ax = (nearZ ? TPoint3D{0, 1, 0} : TPoint3D{0, 0, 1}).Cross(N).Normalize();
  const TPoint3D Ay = N.Cross(Ax).Normalize();
  *FOCS_WCS = foundation::TMatrixUtilsLegacy::CreateTransformation(Ax, Ay, N);
}

void TCAD_Entity::ResetExtents() {
  // An inside-out box: the first point widened into it replaces all six limits.
  FMaxExtent = {-cEmptyExtent, -cEmptyExtent, -cEmptyExtent};
  FMinExtent = {cEmptyExtent, cEmptyExtent, cEmptyExtent};
}

void TCAD_Entity::WidenExtents(const TPoint3D& p) {
  // A point with an infinite or NaN coordinate has no place in a box: it would make the whole
  // drawing's box endless, and a zoom to everything would show nothing.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  // Maximum and minimum are tested independently, not as alternatives, because the first point
  // after ResetExtents has to set both: x = 5 makes both x limits 5.
  if (p.x > FMaxExtent.x) FMaxExtent.x = p.x;
  if (p.y > FMaxExtent.y) FMaxExtent.y = p.y;
  if (p.z > FMaxExtent.z) FMaxExtent.z = p.z;
  if (p.x < FMinExtent.x) FMinExtent.x = p.x;
  if (p.y < FMinExtent.y) FMinExtent.y = p.y;
  if (p.z < FMinExtent.z) FMinExtent.z = p.z;
}

bool TCAD_Entity::Max_Min_Extents(TPoint3D& eMax, TPoint3D& eMin) {
  if (!IsLayerVisible() || !FVisibility) return false;
  // An insert is marked dirty on each call, so its box is computed afresh instead of being taken
  // from an earlier call.
  if (FEntityKind == ek::Insert) FEntityOptions |= eoExtentsDirty;
  if ((FEntityOptions & eoExtentsDirty) != 0) {
    ResetExtents();
    RebuildExtents();
  }
  // RebuildExtents clears the bit when it succeeds. If it is still set, the entity has no box, and
  // the caller's values stay untouched.
  if ((FEntityOptions & eoExtentsDirty) != 0) return false;
  // Merges instead of overwriting, so a caller can start with an empty box and pass it through
  // many entities to get their common extents.
  eMax = {std::max(eMax.x, FMaxExtent.x), std::max(eMax.y, FMaxExtent.y), std::max(eMax.z, FMaxExtent.z)};
  eMin = {std::min(eMin.x, FMinExtent.x), std::min(eMin.y, FMinExtent.y), std::min(eMin.z, FMinExtent.z)};
  return true;
}

// --- hit tests and snap ---------------------------------------------------------------------------

bool TCAD_Entity::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  // The test is made against the box, not the drawn shape: the box corners are mapped to the
  // screen and the point is tested against their convex hull. A click in an empty corner of the
  // box therefore counts as a hit.
  if ((FEntityOptions & eoExtentsDirty) != 0) {
    ResetExtents();
    RebuildExtents();
  }
  if (!FangContext.map_fn) return false;
  const Matrix* ocs = FangContext.OCS != nullptr ? FangContext.OCS : &foundation::IdentityMatrix;
  foundation::TPointList2D screen;
  for (const TPoint3D& corner : foundation::GetExtentsPoints(FMinExtent, FMaxExtent)) {
    const TPoint s = FangContext.map_fn(corner, ocs);
    screen.push_back({static_cast<double>(s.X), static_cast<double>(s.Y)});
  }
  foundation::TPointList2D hull;
  // A box seen at an angle projects to an outline of up to six corners with the others inside, so
  // the hull is needed to get a proper polygon from the unordered points.
  foundation::ConvexHull2D(screen, false, hull);
  foundation::TPolygon polygon;
  for (const foundation::TPoint2D& p : hull) polygon.Add(p);
  const auto where = polygon.IsPointInPolygon({static_cast<double>(aPoint.X), static_cast<double>(aPoint.Y)});
  // Anything but "outside" counts, so a point on the outline is a hit too.
  return where != foundation::TPointInPolygonRelationship::piOutside;
}

bool TCAD_Entity::Check_closest_vertex(const TPoint& aOwnPoint, const TPoint& aSearchPoint,
                                       TFangResult& aFangResult, std::int32_t aOsmodeflag,
                                       const TPoint3D& aPoint) {
  // Widened to 64 bits before subtracting, so distant screen coordinates do not overflow in the
  // difference.
  const std::int64_t dx = static_cast<std::int64_t>(aSearchPoint.X) - aOwnPoint.X;
  const std::int64_t dy = static_cast<std::int64_t>(aSearchPoint.Y) - aOwnPoint.Y;
  const double d = static_cast<double>(dx * dx + dy * dy);
  // SquareDistance is also the limit on entry, so the caller's starting value sets the snap reach.
  // Offsets of 3 and 4 pixels give 25: taken against a stored 26, refused against a stored 25.
  if (d >= aFangResult.SquareDistance) return false;
  aFangResult.SquareDistance = d;
  aFangResult.OsModeFlag = aOsmodeflag;
  aFangResult.closest_vertex = aPoint;
  return true;
}

// --- colours and materials ------------------------------------------------------------------------

TGLPolygonMode TCAD_Entity::GetPolygonMode() const {
  TCAD_Document* doc = CADDocument();
  if (doc == nullptr) return TGLPolygonMode::Fill;
  return doc->Globals().Fillmode() != 0 ? TGLPolygonMode::Fill : TGLPolygonMode::Line;
}

const TGLLibMaterial* TCAD_Entity::GetMaterial() const {
  // Inside a block the block's material, if it has one, wins over the entity's own.
  if (FParentEntityList != nullptr && FParentEntityList->ListType() == TEntityListType::eltBlock &&
      FParentEntityList->BlockMaterialInfo().LibMaterial != nullptr)
    return FParentEntityList->BlockMaterialInfo().LibMaterial;
  return MaterialInfo.LibMaterial;
}

bool TCAD_Entity::IsBlended() const {
  const TGLLibMaterial* m = GetMaterial();
  // Both are required: a blending mode alone does not make an entity with full diffuse alpha count
  // as blended.
  return m != nullptr && m->BlendingMode != TGLBlendingMode::bmOpaque && m->Material.Diffuse.A < 1.0f;
}

namespace {

// Names the styles that mix the mark colour with the entity's own. For these ApplyMaterial puts
// the library material underneath, and UnApplyMaterial has to reach the same decision.
bool BlendedHighlight(TCADFang_Style aStyle) {
  return aStyle == TCADFang_Style::fsBlendedAndBold ||
         aStyle == TCADFang_Style::fsBlendedAndBold_OnlyBlendTextures;
}

TColor WinColorOf(const TGLColor4f& c) {
  TGLQMVColor colour(c);
  return colour.AsWinColor();
}

// The blending state of a material's mode (left as it is when the context ignores such requests).
void ApplyBlending(TRenderContextInfo& rci, TGLBlendingMode aMode) {
  if (rci.ignoreBlendingRequests) return;
  IGLRenderer& gl = *rci.Renderer;
  if (aMode == TGLBlendingMode::bmOpaque) {
    gl.Disable(TGLCapability::Blend);
    gl.Disable(TGLCapability::AlphaTest);
    return;
  }
  gl.Enable(TGLCapability::Blend);
  gl.Enable(TGLCapability::AlphaTest);
  gl.BlendFunc(TGLBlendFactor::SrcAlpha,
               aMode == TGLBlendingMode::bmAdditive ? TGLBlendFactor::One : TGLBlendFactor::OneMinusSrcAlpha);
}

// The library material with its blending, as a scene material applies itself.
void ApplyLibMaterial(TRenderContextInfo& rci, const TGLLibMaterial& M) {
  ApplyBlending(rci, M.BlendingMode);
  rci.Renderer->Material(TGLFace::FrontAndBack, M.Material);
  if (M.Shader) M.Shader->Apply(rci);
}

}  // namespace

// Decides in two steps: the highlight style picks an index or -2, then a tinting list mixes its
// colour over that choice. -2 means that the entity draws with its own material or colour. Any
// other result implies that list and document exist, which ApplyMaterial relies on when it uses
// both without a check.
int TCAD_Entity::ResolveColorIndex(bool& Lit) const {
  TCAD_Document* doc = CADDocument();
  if (doc == nullptr || FParentEntityList == nullptr) return -2;
  TQMVCADColors& table = doc->ColorLibrary();
  const TCAD_Fang& fang = doc->Fang();
  const TCAD_EntityList& list = *FParentEntityList;
  const bool inBlock = list.ListType() == TEntityListType::eltBlock;
  const TGLLibMaterial* M = GetMaterial();

  const auto layerRule = [&]() -> int {
    // In DXF, 256 means "by layer" and 0 "by block". An entity with 256 on a layer of colour 3
    // gives 3, one with 0 inside a block gives the block's colour, and one with 5 gives -2 and
    // keeps its own.
    if (FColIndex == 256) {
      // A missing layer has no colour: the entity keeps its own.
      const TCAD_Layer* layer = doc->Layers().GetLayer_ByID(FLayerID);
      return layer != nullptr ? layer->ColIndex() : -2;
    }
    if (FColIndex == 0 && inBlock) return list.BlockColInx();
    return -2;
  };
  const auto palette = [&](int aIndex) -> TColor {
    const TQMVCADColor* c = table.Items(aIndex);
    // An index without a table entry falls back to the standard colour, so mixing has a colour to
    // work with.
    return c != nullptr ? c->WinColor() : table.StdColor().WinColor();
  };
  const auto ownColor = [&]() -> TColor {
    // In filled mode the material is what shows, so its emission stands for the entity's colour;
    // otherwise the palette entry does.
    if (M != nullptr && doc->Globals().Fillmode() == 1) return WinColorOf(M->Material.Emission);
    return palette(FColIndex);
  };
  const auto blend = [&](int aIndex) -> int {
    // The mixed colour is looked up in the table or added to it, so the result is an index like
    // any other.
    return table.AddOrGetColor(
        TQMVCADColors::BlendColors(ownColor(), palette(aIndex), fang.SelectionColorBlendIntensity), false);
  };

  const TSelectDrawStyle style = list.DrawStyle();
  const bool selected = style == TSelectDrawStyle::sdSelected;
  // Everything that is not selected gets the highlight colour here, even style sdLayer, but the
  // branches below use markColor only for the other styles.
  const int markColor = selected ? fang.SelectionColor : fang.HighlightColor;
  int result = -2;
  switch (fang.FangStyle()) {
    case TCADFang_Style::fsFangBold:
      result = layerRule();
      break;
    case TCADFang_Style::fsRedAndGrey:
      if (style == TSelectDrawStyle::sdLayer) {
        // As soon as something is selected, the entities drawn in the plain layer style step back
        // into the flat not-selected colour. With no selection they keep their usual colours.
        if (fang.SelectedConstr.Count() > 0) {
          result = fang.NotSelectionColor;
          Lit = false;
        } else {
          // "By block" has no block to refer to here, so colour 7 is used.
          result = (FColIndex == 0 && !inBlock) ? 7 : layerRule();
        }
      } else {
        result = markColor;
        Lit = false;
      }
      break;
    case TCADFang_Style::fsBlinking:
      result = -2;
      break;
    case TCADFang_Style::fsRed_and_Bold:
      result = style == TSelectDrawStyle::sdLayer ? layerRule() : markColor;
      break;
    case TCADFang_Style::fsBlendedAndBold:
      result = style == TSelectDrawStyle::sdLayer ? layerRule() : blend(markColor);
      break;
    case TCADFang_Style::fsBlendedAndBold_OnlyBlendTextures:
      if (style == TSelectDrawStyle::sdLayer)
        result = layerRule();
      else
        result = (M != nullptr && M->TextureEnabled) ? blend(markColor) : markColor;
      break;
  }
  if (list.Blends()) {
    // Tinting starts from the colour chosen above, so a highlighted entity stays recognisable. A
    // result of -2 is first turned into the real own colour, because there is no index to mix
    // from.
    const TColor c1 = result == -2 ? ownColor() : palette(result);
    result = table.AddOrGetColor(TQMVCADColors::BlendColors(c1, list.BlendColor, list.BlendIntensity), false);
  }
  return result;
}

void TCAD_Entity::ApplyEntityColor(TRenderContextInfo& rci, TQMVCADColor* C, bool aLit) const {
  if (C == nullptr) return;
  if (aLit) {
    C->FrontProperties().Apply(rci, TGLFace::Front);
    C->BackProperties().Apply(rci, TGLFace::Back);
    return;
  }
  // Unlit: the colour comes from emission alone, so it looks the same from any angle. The front
  // keeps its alphas for blending, while the back is given full alpha.
  TGLQMVFaceProperties& front = C->FrontProperties();
  TGLQMVFaceProperties& back = C->BackProperties();
  TGLMaterial f;
  f.Emission = front.Emission().Color();
  f.Ambient = BlackWithAlpha(front.Ambient().Alpha());
  f.Diffuse = BlackWithAlpha(front.Diffuse().Alpha());
  f.Specular = BlackWithAlpha(front.Specular().Alpha());
  f.Shininess = front.Shininess();
  TGLMaterial b;
  b.Emission = back.Emission().Color();
  b.Ambient = b.Diffuse = b.Specular = BlackWithAlpha(1.0f);
  b.Shininess = back.Shininess();
  rci.Renderer->Material(TGLFace::Front, f);
  rci.Renderer->Material(TGLFace::Back, b);
}

void TCAD_Entity::ApplyMaterial(TRenderContextInfo& rci) {
  if (rci.ignoreMaterials) return;
  const TGLLibMaterial* M = GetMaterial();
  bool lit = (FEntityOptions & eoNoLightning) == 0;
  const int I = ResolveColorIndex(lit);
  // No override: the library material is applied as a whole, or without one the entity's own
  // shared colour.
  if (I == -2) {
    if (M != nullptr)
      ApplyLibMaterial(rci, *M);
    else
      ApplyEntityColor(rci, EntityGLColor(), lit);
    return;
  }
  TQMVCADColors* table = ColorTable();
  if (table == nullptr) return;
  // The resolved index can differ from FColIndex, so the entity's own FEntityGLColor will not do;
  // this local holder takes the colour for the call.
  TQMVCADColorUse use;
  use.Take(*table, I);
  TQMVCADColor* C = use.Color();
  TCAD_Document* doc = CADDocument();
  if (M != nullptr && doc->Globals().Fillmode() == 1) {
    ApplyBlending(rci, M->BlendingMode);
    // The colour takes over the material's alphas so that it is as transparent as the material
    // under the blending set above. This must come before ApplyEntityColor, which sends those
    // alphas to the renderer.
    if (C != nullptr) {
      TGLQMVFaceProperties& front = C->FrontProperties();
      front.Ambient().SetAlpha(M->Material.Ambient.A);
      front.Diffuse().SetAlpha(M->Material.Diffuse.A);
      front.Emission().SetAlpha(M->Material.Emission.A);
      front.Specular().SetAlpha(M->Material.Specular.A);
    }
    // The material goes first and the colour after it, so the colour replaces the material's
    // colours while its blending and shader stay in force. UnApplyMaterial repeats this condition;
    // change both together.
    if (FParentEntityList->Blends() || BlendedHighlight(doc->Fang().FangStyle())) ApplyLibMaterial(rci, *M);
  }
  ApplyEntityColor(rci, C, lit);
}

// The material's picture on the filled surfaces; lines and texts of a textured entity take it as well,
// so a textured material belongs on surfaces.
bool TCAD_Entity::ApplyTexture(TRenderContextInfo& rci) {
  if (rci.ignoreMaterials || rci.Picking) return false;
  const TGLLibMaterial* M = GetMaterial();
  TCAD_Document* doc = CADDocument();
  if (M == nullptr || !M->TextureEnabled || !M->Texture || doc == nullptr || doc->Globals().Fillmode() != 1)
    return false;
  rci.Renderer->BindTexture(M->Texture.get());
  rci.Renderer->Enable(TGLCapability::Texture2D);
  return true;
}

// Another pass only for a material that ApplyMaterial applied as a whole (the same decisions) and
// whose shader asks for one; without a shader nothing is decided again.
bool TCAD_Entity::UnApplyMaterial(TRenderContextInfo& rci) {
  if (rci.ignoreMaterials) return false;
  const TGLLibMaterial* M = GetMaterial();
  if (M == nullptr || !M->Shader) return false;
  bool lit = (FEntityOptions & eoNoLightning) == 0;
  // lit is needed only as an argument here; its value is not used afterwards.
  const int I = ResolveColorIndex(lit);
  bool applied = I == -2;
  if (!applied) {
    TCAD_Document* doc = CADDocument();
    applied = ColorTable() != nullptr && doc != nullptr && doc->Globals().Fillmode() == 1 &&
              FParentEntityList != nullptr &&
              (FParentEntityList->Blends() || BlendedHighlight(doc->Fang().FangStyle()));
  }
  return applied && M->Shader->UnApply(rci);
}

void TCAD_Entity::ApplyLineWidth(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  // The list decides the width, since it can take the parents' draw states into account. An entity
  // without a list uses its own.
  const std::uint8_t width = FParentEntityList != nullptr
                                 ? FParentEntityList->GetEntityLineWidth(*this, aParentDrawStates)
                                 : FLineWidth;
  rci.Renderer->LineWidth(static_cast<float>(width));
}

// --- render protocol ------------------------------------------------------------------------------

void TCAD_Entity::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                           TParentDrawStates aParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PolygonMode(TGLFace::FrontAndBack, GetPolygonMode());
  // Names are loaded for entities of a standard list only. Entities of a block list leave the
  // current name alone, so a hit on them reports the name loaded before.
  if (rci.Picking && FParentEntityList != nullptr &&
      FParentEntityList->ListType() == TEntityListType::eltStandard)
    gl.LoadName(FPickName);
  ApplyMaterial(rci);
  const bool textured = ApplyTexture(rci);
  // Saves the line state so that the width set for this entity does not leak into the next one.
  gl.PushAttrib(TGLAttrib::Line);
  ApplyLineWidth(rci, aParentDrawStates);
  // Geometry is drawn at least once, and again for as long as the material's shader asks for
  // another pass.
  do {
    TGLQMVSceneObject::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
  } while (UnApplyMaterial(rci));
  gl.PopAttrib();
  if (textured) {
    gl.Disable(TGLCapability::Texture2D);
    gl.BindTexture(nullptr);
  }
  // ApplyBlending may have turned these on; they are turned off here so that the next entity
  // starts opaque.
  gl.Disable(TGLCapability::Blend);
  gl.Disable(TGLCapability::AlphaTest);
}

void TCAD_Entity::RenderLineType(TCAD_LType& LType, TRenderContextInfo& rci,
                                 TParentDrawStates aParentDrawStates) {
  // The dashes are built on the first draw and reused until DeleteLineTypeEntityList drops them.
  if (!FLTypeElist) {
    FLTypeElist = std::make_unique<TCAD_EntityList>(CADDocument(), TEntityListType::eltStandard);
    FLTypeElist->BeginWrite();
    LType.GetLTypePoints(*this, FLTypeElist.get());
    FLTypeElist->EndWrite();
    const bool lit = (FEntityOptions & eoNoLightning) == 0;
    // The new pieces know nothing of this entity's lighting flag, so it is passed on.
    // EnableLightning runs NotifyChange, which drops the cache, so the flag cannot go stale in the
    // pieces.
    for (int i = 0; i < FLTypeElist->Count(); ++i) FLTypeElist->GetItem(i)->EnableLightning(lit);
  }
  TParentDrawStates states = aParentDrawStates;
  // A chosen state from a parent is kept; otherwise the entity's own counts, so the dashes look
  // chosen along with it.
  if (!states.ParentChoosed) states.ParentChoosed = Choosed();
  // The pieces sit in a private list, so the owning list's style must be handed over for them to
  // be highlighted like the entity.
  const TSelectDrawStyle style =
      FParentEntityList != nullptr ? FParentEntityList->DrawStyle() : TSelectDrawStyle::sdLayer;
  FLTypeElist->Render_Primitives(rci, style, states);
}

void TCAD_Entity::RenderExtrudedSegment(TRenderContextInfo& rci, const TPoint3D& aP1, const TPoint3D& aP2,
                                        bool BothSides) {
  TPoint3D P1 = aP1, P2 = aP2;
  TPoint3D T1 = P1.Add(0, 0, FThickness), T2 = P2.Add(0, 0, FThickness);
  const TPoint3D D1 = P2 - P1, D2 = T1 - P1;
  // A segment without length or an entity without thickness spans no wall and would have no
  // normal.
  if (foundation::IsZero(D1.VectorLength()) || foundation::IsZero(D2.VectorLength())) return;
  if (D1.Normalize() == D2.Normalize()) return;
  TPoint3D N = D1.Cross(D2).Normalize();
  // With negative thickness the wall hangs below the segment. Swapping bottom and top and turning
  // N keeps the facing: for P1 (0,0,0) and P2 (1,0,0), thickness 2 and -2 both give N = (0,-1,0).
  if (FThickness < 0) {
    TPoint3D::Swap(P1, T1);
    TPoint3D::Swap(P2, T2);
    N = -N;
  }
  IGLRenderer& gl = *rci.Renderer;
  // The texture is projected along two axes taken from the wall's normal, so the vertices need no
  // coordinates of their own. This is done only for a filled entity with a brush name.
  const bool texGen = !FPrivateBrush.empty() && GetPolygonMode() == TGLPolygonMode::Fill;
  if (texGen) {
    const TPoint3D S = TPoint3D{1, 0, 0}.FromOcsToWcs(N), T = TPoint3D{0, 1, 0}.FromOcsToWcs(N);
    const double planeS[4] = {S.x, S.y, S.z, 0}, planeT[4] = {T.x, T.y, T.z, 0};
    gl.TexGenEyePlane(TGLTexCoord::S, planeS);
    gl.TexGenEyePlane(TGLTexCoord::T, planeT);
    gl.Enable(TGLCapability::TextureGenS);
    gl.Enable(TGLCapability::TextureGenT);
  }
  const auto strip = [&gl](const TPoint3D& n, const TPoint3D& a, const TPoint3D& b, const TPoint3D& c,
                           const TPoint3D& d) {
    gl.Begin(TGLPrimitive::TriangleStrip);
    gl.Normal(n.x, n.y, n.z);
    for (const TPoint3D* p : {&a, &b, &c, &d}) gl.Vertex(p->x, p->y, p->z);
    gl.End();
  };
  strip(N, P1, P2, T1, T2);
  // The points of each pair are exchanged as well as the normal, because the winding has to match
  // the side it faces.
  if (BothSides) strip(-N, P2, P1, T2, T1);
  if (texGen) {
    gl.Disable(TGLCapability::TextureGenS);
    gl.Disable(TGLCapability::TextureGenT);
  }
}

void TCAD_Entity::RenderExtrudedStrip(TRenderContextInfo& rci, TPoint3D P1, TPoint3D P2, bool Reverse,
                                      double S1) {
  // Height of one band, negative for a negative thickness. Thickness 6 with 3 stacks gives 2, so a
  // wall standing on z = 0 gets rows at 0, 2, 4 and 6.
  const double H = FThickness / FStacks;
  const TPoint3D U = (P2 - P1).Normalize();
  // Measuring s along the wall's direction lets walls in one line share a continuous picture: a
  // wall from (3,0,0) to (7,0,0) runs from s = 3 to 7, and one starting at (7,0,0) in the same
  // direction goes on at 7.
  double s1 = std::isnan(S1) ? P1.x * U.x + P1.y * U.y + P1.z * U.z : S1;
  double s2 = s1 + (P2 - P1).VectorLength();
  if (Reverse) {
    TPoint3D::Swap(P1, P2);
    std::swap(s1, s2);
  }
  // Taken after the swap, so a reversed wall gets the opposite normal: (3,0,0) to (7,0,0) gives
  // (0,-1,0), and reversed (0,1,0). A negative thickness builds the strip downwards, which flips
  // its winding, hence the second sign change.
  TPoint3D N = TPoint3D{P2.y - P1.y, P1.x - P2.x, 0}.Normalize();
  if (FThickness < 0) N = -N;
  IGLRenderer& gl = *rci.Renderer;
  gl.Begin(TGLPrimitive::TriangleStrip);
  gl.Normal(N.x, N.y, N.z);
  for (int i = 0; i <= FStacks; ++i) {
    const double z1 = i == 0 ? P1.z : i * H, z2 = i == 0 ? P2.z : i * H;
    gl.TexCoord(s1, z1);
    gl.Vertex(P1.x, P1.y, z1);
    gl.TexCoord(s2, z2);
    gl.Vertex(P2.x, P2.y, z2);
  }
  gl.End();
}

// --- XML form -------------------------------------------------------------------------------------

namespace {

// The integer of an "int" element when it fits the field's type; the field's default 0 otherwise
// (a colour index or line width from a file never wraps around into another value).
template <typename Field>
Field XMLReadField(pugi::xml_node aElement) {
  const std::int32_t value = XMLReadInt(aElement, 0);
  // Checked in 32 bits before narrowing: 40000 for a 16-bit field or 300 for an 8-bit one gives 0.
  if (value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max()) return 0;
  return static_cast<Field>(value);
}

}  // namespace

pugi::xml_node TCAD_Entity::EntityXMLNode() const {
  return pugi::xml_node(FEntityXMLNode);
}

bool TCAD_Entity::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  if (!aParentNode) return false;
  pugi::xml_node e = aParentNode.append_child("entity");
  // Kept so that a subclass can add its own values to the same element. The node belongs to the
  // caller's XML document and is valid only as long as that document is.
  FEntityXMLNode = e.internal_object();
  XMLSetName(e, aName);
  XMLSetEntityKind(e, FEntityKind);
  // The names written here must match those in ReadXMLBaseValue, or a value is lost on loading.
  XMLWriteInt(FColIndex, e, "FColIndex");
  XMLWriteInt(FLayerID, e, "FLayerID");
  XMLWriteInt(FLineTypID, e, "FLineTypID");
  XMLWriteFloat(e, "FLineTypScale", FLineTypScale);
  XMLWriteBool(FVisibility, e, "FVisibility");
  XMLWriteInt(FLineWidth, e, "FLineWidth");
  XMLWriteStr(FEntityHandle, e, "FEntityHandle");
  XMLWriteInt(FTKFlag, e, "FTKFlag");
  XMLWriteInt(Tag, e, "FTag");
  XMLWriteFloat(e, "FThickness", FThickness);
  XMLWriteStr(FPrivateBrush, e, "FPrivateBrush");
  XMLWritePoint3D(FExtrusion, e, "FExtrusion");
  XMLWritePoint3D(FMaxExtent, e, "FMaxExtent");
  XMLWritePoint3D(FMinExtent, e, "FMinExtent");
  return true;
}

void TCAD_Entity::ReadXMLBaseValue(const std::string& aName, pugi::xml_node aElement) {
  // Writes straight into the fields; LoadFromXML does the follow-up work. Unknown names pass
  // without effect, so an element may also carry values of a subclass.
  if (aName == "FColIndex")
    FColIndex = XMLReadField<std::int16_t>(aElement);
  else if (aName == "FLayerID")
    FLayerID = XMLReadInt(aElement, 0);
  else if (aName == "FLineTypID")
    FLineTypID = XMLReadInt(aElement, 0);
  else if (aName == "FLineTypScale")
    FLineTypScale = XMLReadFloat(aElement, 0.0);
  else if (aName == "FVisibility")
    FVisibility = XMLReadBool(aElement, false);
  else if (aName == "FLineWidth")
    FLineWidth = XMLReadField<std::uint8_t>(aElement);
  else if (aName == "FEntityHandle")
    XMLReadStr(aElement, "", FEntityHandle);
  else if (aName == "FTKFlag")
    FTKFlag = XMLReadInt(aElement, 0);
  else if (aName == "FTag")
    Tag = XMLReadInt(aElement, 0);
  else if (aName == "FThickness")
    FThickness = XMLReadFloat(aElement, 0.0);
  else if (aName == "FPrivateBrush")
    XMLReadStr(aElement, "", FPrivateBrush);
  else if (aName == "FExtrusion")
    XMLReadPoint3D(aElement, FExtrusion);
  else if (aName == "FMaxExtent")
    XMLReadPoint3D(aElement, FMaxExtent);
  else if (aName == "FMinExtent")
    XMLReadPoint3D(aElement, FMinExtent);
}

// The values go into the fields without the setters' notifications, but the shared colour and the
// material follow the loaded index and name: an entity drawn with the colour or material of its
// construction defaults would show another colour than the one it reports.
bool TCAD_Entity::LoadFromXML(pugi::xml_node aEntityNode) {
  if (!aEntityNode || std::strcmp(aEntityNode.name(), "entity") != 0) return false;
  std::uint8_t kind = FEntityKind;
  // Checked before any value is read, so a refused element leaves the entity unchanged. An element
  // for which no kind is found is accepted.
  if (XMLGetEntityKind(aEntityNode, kind) && kind != FEntityKind) return false;
  std::string name;
  // A field whose element is missing keeps its current value.
  for (pugi::xml_node child : aEntityNode.children())
    if (XMLGetName(child, name)) ReadXMLBaseValue(name, child);
  FEntityGLColor.Release();
  if (TQMVCADColors* table = ColorTable(); table != nullptr && FColIndex != 0)
    FEntityGLColor.Take(*table, FColIndex);
  RebindMaterial();
  DeleteLineTypeEntityList();
  // The loaded extrusion needs a new matrix, and the box is computed again before Max_Min_Extents
  // uses it, so the extents from the XML do not decide its result.
  FEntityOptions |= eoExtentsDirty | eoOCSWCSDirty;
  return true;
}

}  // namespace cad
