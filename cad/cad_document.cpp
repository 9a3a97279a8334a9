#include "cad/cad_document.h"

#include <cmath>

#include "cad/cad_blocks.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_text.h"
#include "cad/cad_glyph_cache.h"
#include "cad/cad_paperspaces.h"
#include "cad/scene_recorder.h"
#include "foundation/foundation_error.h"

namespace cad {

namespace {

using foundation::TPoint;
using foundation::TPoint3D;

constexpr double cNoExtent = 2147483647.0;

void ResetExtents(TPoint3D& emax, TPoint3D& emin) {
  emax = {-cNoExtent, -cNoExtent, -cNoExtent};
  emin = {cNoExtent, cNoExtent, cNoExtent};
}

void Widen(TPoint3D& emax, TPoint3D& emin, const TPoint3D& p) {
  emax = {std::max(emax.x, p.x), std::max(emax.y, p.y), std::max(emax.z, p.z)};
  emin = {std::min(emin.x, p.x), std::min(emin.y, p.y), std::min(emin.z, p.z)};
}

// The platform's Round of a single-precision value: to the nearest integer, halves to even.
long long RoundSingle(double aValue) {
  return static_cast<long long>(std::nearbyint(static_cast<float>(aValue)));
}

bool Within(double aValue, const TCAD_ViewDimension& aRange) {
  return aValue >= static_cast<double>(aRange.Min()) && aValue <= static_cast<double>(aRange.Max());
}

}  // namespace

// Fang stack ---------------------------------------------------------------------------------------

void TFangStackItem::Assign(const TFangStackItem& Source) {
  ShowAttribs = Source.ShowAttribs;
  ZoomAvailable = Source.ZoomAvailable;
  SearchType = Source.SearchType;
  Brennweite = Source.Brennweite;
}

TFangStackItem& TFangStack::Add() {
  FItems.push_back(std::make_unique<TFangStackItem>());
  FItems.back()->ID = FNextID++;
  return *FItems.back();
}

void TFangStack::Push(bool aShowAttribs, bool aZoomAvailable, std::uint8_t aSearchTyp,
                      std::uint16_t aBrennweite) {
  TFangStackItem& item = Add();
  item.ShowAttribs = aShowAttribs;
  item.ZoomAvailable = aZoomAvailable;
  item.SearchType = aSearchTyp;
  item.Brennweite = aBrennweite;
}

void TFangStack::Pop(bool& aShowAttribs, bool& aZoomAvailable, std::uint8_t& aSearchTyp,
                     std::uint16_t& aBrennweite) {
  if (FItems.empty()) return;
  const TFangStackItem& item = *FItems.back();
  aShowAttribs = item.ShowAttribs;
  aZoomAvailable = item.ZoomAvailable;
  aSearchTyp = item.SearchType;
  aBrennweite = item.Brennweite;
  FItems.pop_back();
}

TFangStackItem& TFangStack::GetItems(int Index) {
  if (Index < 0 || Index >= Count()) throw foundation::EListError(Index);
  return *FItems[static_cast<std::size_t>(Index)];
}

TFangStackItem* TFangStack::FindItemID(int ID) {
  for (const auto& item : FItems)
    if (item->ID == ID) return item.get();
  return nullptr;
}

void TFangStack::Delete(int Index) {
  GetItems(Index);
  FItems.erase(FItems.begin() + Index);
}

const TGLLibMaterial* TGLMaterialLibrary::LibMaterialByName(const std::string& aName) const {
  for (const TGLLibMaterial& m : Materials)
    if (m.Name == aName) return &m;
  return nullptr;
}

void TPaperSpaceListDeleter::operator()(TCAD_PaperSpaceList* aPart) const {
  delete aPart;
}

void TFontManagerDeleter::operator()(TFontManager* aPart) const {
  delete aPart;
}

// Lifetime -----------------------------------------------------------------------------------------

TCAD_Document::TCAD_Document()
    : FCADColors(std::make_unique<TQMVCADColors>()),
      FGLFontManager(new TFontManager()),
      FZoom(std::make_unique<TCAD_Zoom>(*this)),
      FPaperSpaces(new TCAD_PaperSpaceList(this)),
      FFang(std::make_unique<TCAD_Fang>(*this)),
      FBlockList(std::make_unique<TCAD_BlockList>(this)),
      FFloors(std::make_unique<TUniversalCADList>(nullptr, this)),
      FChoose(std::make_unique<TCAD_Choose>(*this)) {
  FGlobals.Initialize();
  FDrawingLimits.Init(200, 200, 200, -200, -200, -200);
}

TCAD_Document::~TCAD_Document() {
  // The tables go first; the selection tool un-chooses its entities before the floors free them;
  // every entity gives its colour back before the colour table goes; the view goes last. What the
  // texts made in the viewer's context is freed first, with that context current, while the font
  // manager still holds it: freed later through the manager, no context (or another) would be current.
  if (FCADView) {
    FCADView->ReleaseViewerContext();
    FCADView->OnReleaseContext = nullptr;  // the widget goes with the view, after all else here
  }
  FLTypes.Clear(false);
  FStyles.Clear(false);
  FDimStyles.Clear(false);
  FLayers.Clear(false);
  FChoose.reset();
  FCurrentFloor = FCurrentGroup = FCurrentConstruction = nullptr;
  FFloors.reset();
  FLayouts.Clear();
  FFang.reset();
  FPaperSpaces.reset();
  ClearCurrentSpace();
  // After every space that holds entities: an entity that owns a block releases it when freed.
  FBlockList.reset();
  FZoom.reset();
  FGLFontManager.reset();
  FCADColors.reset();
  FCADView.reset();
}

void TCAD_Document::BindView(TCAD_View& aView, bool aWithInput) {
  aView.UpdateLimit = [this](bool aTransformed, TCAD_ViewDimensions& aLimits) {
    UpdateTLimit(aTransformed, aLimits);
  };
  aView.OnPaint = [this](void* Sender) { DoCADViewPaint(Sender); };
  aView.OnCancelZoom = [this] { DoCADViewCancelZoom(); };
  aView.OnRender = [this](TRenderContextInfo& rci, bool s, bool c) { Render(rci, s, c); };
  aView.OnReleaseContext = [this](IGLRenderer& aContext) { ReleaseContext(aContext); };
  if (!aWithInput) return;
  aView.OnZoomFensterClick = [this](void* Sender) { DoCADViewZoomFensterClick(Sender); };
  aView.OnPanClick = [this](void* Sender) { DoCADViewPanClick(Sender); };
  aView.OnMouseDown = [this](void* Sender, TCADMouseButton b, TCADShiftState s, int x, int y) {
    DoCADViewMouseDown(Sender, b, s, x, y);
  };
  aView.OnMouseMove = [this](void* Sender, TCADShiftState s, int x, int y) {
    DoCADViewMouseMove(Sender, s, x, y);
  };
  aView.OnMouseUp = [this](void* Sender, TCADMouseButton b, TCADShiftState s, int x, int y) {
    DoCADViewMouseUp(Sender, b, s, x, y);
  };
  aView.OnAfterRender = [this](TRenderContextInfo& rci, bool s, bool c) { DoAfterRender(rci, s, c); };
  aView.OnBeforeRender = [this](TRenderContextInfo& rci, bool s, bool c) { DoBeforeRender(rci, s, c); };
  aView.OnRotateClick = [this](void* Sender) { DoCADViewRotateClick(Sender); };
  aView.OnZoomAllesBtnClick = [this] { DoCADViewZoomAllesClick(); };
  aView.OnZoomVorherBtnClick = [this](void* Sender) { DoCADViewZoomVorherClick(Sender); };
  aView.OnZoomKleinerBtnClick = [this](void* Sender) { DoCADViewZoomKleinerClick(Sender); };
  aView.OnZoomGroesserBtnClick = [this](void* Sender) { DoCADViewZoomGroesserClick(Sender); };
  aView.OnZoomOriginBtnClick = [this](void* Sender) { DoCADViewZoomOriginClick(Sender); };
}

void TCAD_Document::Initialize(int aWidth, int aHeight) {
  FCADView = std::make_unique<TCAD_View>();
  FCADView->Resize(aWidth, aHeight);
  FCADView->SetScrollsVisible(false);
  FCADView->Resize(aWidth, aHeight);
  BindView(*FCADView, true);
}

void TCAD_Document::New(bool StandardFloor_anlegen) {
  ClearCurrentSpace();
  EmptySelectedConstructions();
  // The chosen entities are un-chosen while they still exist, not after the floors freed them.
  FChoose->DoNoSelection();
  FCurrentFloor = FCurrentGroup = FCurrentConstruction = nullptr;
  FFloors->Clear();
  FInitialID = -100;
  if (FCADView) {
    FCADView->SetViewStatus(TViewStatus::vsNothing);
    FCADView->ClientAreaCamera().Viewmemory().Clear();
  }
  if (StandardFloor_anlegen) FGlobals.Initialize();
  FLayers.Clear(StandardFloor_anlegen);
  FLTypes.Clear(StandardFloor_anlegen);
  FStyles.Clear(StandardFloor_anlegen);
  FDimStyles.Clear(StandardFloor_anlegen);
  FPaperSpaces->Clear();
  FBlockList->Clear();
  FModelSpaces.Clear();
  SetCurrentSpace(FModelSpaces.Get(0));
  FLayouts.Clear();
  FCurrentColIndex = 256;
  FDrawingLimits.Init(200, 200, 200, -200, -200, -200);
  FPoint3DList_Speicher.clear();
  if (StandardFloor_anlegen) {
    FFloors->Initialize_Standard(cTypFloor);
    FCurrentFloor = FFloors->Get(0);
    FCurrentGroup = FCurrentFloor->ChildList()->Get(0);
    FCurrentConstruction = FCurrentGroup->ChildList()->Get(0);
    if (FLayers.Count() > 0) FCurrentLayer = FLayers.GetLayer(0);
    if (FLTypes.Count() > 0) FCurrentLType = FLTypes.GetItem(0);
  }
  if (FCADView) FCADView->Invalidate();
}

// Current objects and identifiers -----------------------------------------------------------------

std::int32_t TCAD_Document::FindNextFreeID() {
  std::int32_t a = FInitialID;
  for (;;) {
    if (a == FUniobjectID) --a;
    if (a == FLayers.UniObjectID()) --a;
    if (a == FLTypes.UniObjectID()) --a;
    if (FFloors && FFloors->SearchObjectByID(a, false) != nullptr) {
      --a;
      continue;
    }
    break;
  }
  FInitialID = a - 1;
  return a;
}

void TCAD_Document::SetCurPosition(int Floorinx, int Groupinx, int Coinx) {
  const auto place = [this](int f, int g, int c) {
    FCurrentFloor = FFloors->Get(f);
    TUniversalCADList* groups = FCurrentFloor->ChildList();
    if (groups == nullptr) throw foundation::EListError(g);
    FCurrentGroup = groups->Get(g);
    TUniversalCADList* constructions = FCurrentGroup->ChildList();
    if (constructions == nullptr) throw foundation::EListError(c);
    FCurrentConstruction = constructions->Get(c);
  };
  try {
    place(Floorinx, Groupinx, Coinx);
  } catch (const foundation::EListError&) {
    place(0, 0, 0);
    return;
  }
  EmptySelectedConstructions();
  InvalidateView();
}

void TCAD_Document::OnlyIndexedFloorVisible(int Index) {
  for (int i = 0; i < FFloors->Count(); ++i) {
    TUniversalCADObject* floor = FFloors->Get(i);
    floor->SetVisible(i == Index);
    if (i != Index || floor->ChildList() == nullptr) continue;
    for (int g = 0; g < floor->ChildList()->Count(); ++g) {
      TUniversalCADObject* group = floor->ChildList()->Get(g);
      group->SetVisible(true);
      for (int c = 0; group->ChildList() != nullptr && c < group->ChildList()->Count(); ++c)
        group->ChildList()->Get(c)->SetVisible(true);
    }
  }
}

bool TCAD_Document::IsThereAVisibleLayer(const TUniversalCADObject& Construction_) const {
  const ICADTreeEntityList* entities = Construction_.Entities();
  for (int i = 0; entities != nullptr && i < entities->Count(); ++i)
    if (const ICADTreeEntity* e = entities->GetItem(i); e != nullptr && FLayers.IndexOfID(e->LayerID()) >= 0)
      return true;
  return false;
}

int TCAD_Document::GetCurrentLayerIndex() const {
  return FCurrentLayer != nullptr ? FLayers.IndexOfID(FCurrentLayer->ID()) : -1;
}

int TCAD_Document::GetCurrentLTypeIndex() const {
  return FCurrentLType != nullptr ? FLTypes.IndexOfID(FCurrentLType->ID()) : -1;
}

void TCAD_Document::SetCurrentSpace(TCAD_ModelSpace* aSpace) {
  FCurrentModelSpace = aSpace;
  FCurrentPaperSpace = nullptr;
}

void TCAD_Document::SetCurrentSpace(ICADPaperSpace* aSpace) {
  FCurrentModelSpace = nullptr;
  FCurrentPaperSpace = aSpace;
}

void TCAD_Document::ClearCurrentSpace() {
  FCurrentModelSpace = nullptr;
  FCurrentPaperSpace = nullptr;
}

void TCAD_Document::SetMaterialLibrary(const TGLMaterialLibrary* aValue) {
  if (aValue != nullptr) FMaterialLibrary.Assign(*aValue);
}

void TCAD_Document::SendMainMessage(TCADEngineMessage aMessage, std::intptr_t wParam,
                                    std::intptr_t lParam) const {
  if (Mainhandle) Mainhandle(aMessage, wParam, lParam);
}

std::unique_ptr<ICADTreeEntityList> TCAD_Document::NewEntityList() {
  return EntityListFactory ? EntityListFactory() : nullptr;
}

bool TCAD_Document::HasSelectedConstructions() const {
  return FFang && FFang->SelectedConstr.Count() > 0;
}

bool TCAD_Document::IsSelectedConstruction(std::int32_t aID) const {
  return FFang && FFang->SelectedConstr.IndexOfNumber(aID) >= 0;
}

bool TCAD_Document::IsHighlightedConstruction(std::int32_t aID) const {
  return FFang && FFang->HighlightedConstr.IndexOfNumber(aID) >= 0;
}

void TCAD_Document::DimStyleNotification(std::int32_t aCode, const Ttkerrorarray* aPayload) {
  if (OnDimStyleNotification) OnDimStyleNotification(aCode, aPayload);
}

std::vector<ICADLTypeEntityList*> TCAD_Document::BlockEntityLists() const {
  std::vector<ICADLTypeEntityList*> lists;
  for (int i = 0; i < FBlockList->Count(); ++i) lists.push_back(&FBlockList->GetItem(i)->EntityList());
  return lists;
}

bool TCAD_Document::BlocksUseLayer(std::int32_t LayerID_) const {
  return FBlockList->IsLayerUsed(LayerID_);
}

bool TCAD_Document::BlocksUseStyle(const std::string& Stylename_) const {
  return FBlockList->IsStyleUsed(Stylename_);
}

bool TCAD_Document::BlocksUseDimStyle(const std::string& StyleHandle_) const {
  return FBlockList->IsDimStyleUsed(StyleHandle_);
}

std::vector<std::string> TCAD_Document::PaperSpaceLayoutHandles() const {
  std::vector<std::string> handles;
  for (int i = 0; i < FPaperSpaces->Count(); ++i) handles.push_back(FPaperSpaces->Get(i)->LayoutHandle());
  return handles;
}

void TCAD_Document::EmptySelectedConstructions() {
  if (FFang) FFang->SelectedConstr.Clear();
}

// Rendering ----------------------------------------------------------------------------------------

void TCAD_Document::InvalidateView() {
  if (FCADView) FCADView->Invalidate();
}

void TCAD_Document::Draw() {
  InvalidateView();
}

void TCAD_Document::DrawAndReNewOldZoom() {
  Draw();
  FZoom->Zoom_Alles();
}

void TCAD_Document::Render(TRenderContextInfo& rci, bool, bool) {
  if (!FFloors) return;
  FFloors->Render(rci, {false, TRenderMode::rmSolidOnly});
  FFloors->Render(rci, {false, TRenderMode::rmTransparentOnly});
}

void TCAD_Document::DoBeforeRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  // The entries stay with their texts; a later frame makes fresh ones.
  if (FGLFontManager) FGLFontManager->Clear();
  if (OnBeforeRender) OnBeforeRender(rci, renderSelf, renderChildren);
}

void TCAD_Document::DoAfterRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  if (rci.Renderer != nullptr) {
    IGLRenderer& gl = *rci.Renderer;
    if (FZoom->ZoomStatus() == TCADZoom_Status::zsWindow_TO)
      FZoom->RenderZoomrect(gl, rci.ViewWidth, rci.ViewHeight);
    if (FChoose->ChooseStatus() == TCADChoose_Status::csWindow_TO)
      FChooseRect.Render(gl, rci.ViewWidth, rci.ViewHeight);
    if (FFang->Fangstatus() == TCADFang_Status::fsWindow_TO)
      FFang->RenderZoomrect(gl, rci.ViewWidth, rci.ViewHeight);
    if (FFang->PunktGefangen()) FFang->RenderFangPoint(gl, rci.ViewWidth, rci.ViewHeight);
    if (FShowCameraAxes) RenderCameraAxes(gl);
  }
  if (OnAfterRender) OnAfterRender(rci, renderSelf, renderChildren);
}

void TCAD_Document::SetShowCameraAxes(bool aValue) {
  if (FShowCameraAxes == aValue) return;
  FShowCameraAxes = aValue;
  InvalidateView();
}

void TCAD_Document::RenderCameraAxes(IGLRenderer& aRenderer) const {
  const auto middle = [](const TCAD_ViewDimension& d) {
    return static_cast<double>((d.Min() + d.Max()) / 2);
  };
  const auto size = [](const TCAD_ViewDimension& d) { return static_cast<double>(d.Max() - d.Min()); };
  const TCAD_ViewDimensions& limits = FDrawingLimits;
  const TPoint3D c{middle(limits.X()), middle(limits.Y()), middle(limits.Z())};
  const double dx = size(limits.X()), dy = size(limits.Y()), dz = size(limits.Z());
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(length > 0.0) || !std::isfinite(length)) return;
  const TPoint3D axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  aRenderer.LineWidth(1.0f);
  aRenderer.Begin(TGLPrimitive::Lines);
  for (int i = 0; i < 3; ++i) {
    const TPoint3D& a = axes[i];
    for (const double sign : {1.0, -1.0}) {
      const float bright = sign > 0 ? 1.0f : 0.5f;
      aRenderer.Color({a.x > 0 ? bright : 0.0f, a.y > 0 ? bright : 0.0f, a.z > 0 ? bright : 0.0f, 1.0f});
      aRenderer.Vertex(c.x, c.y, c.z);
      aRenderer.Vertex(c.x + sign * length * a.x, c.y + sign * length * a.y, c.z + sign * length * a.z);
    }
  }
  aRenderer.End();
}

void TCAD_Document::UpdateTLimit(bool aTransformed, TCAD_ViewDimensions& aCADLimits) {
  if (!FCADView || (FCurrentModelSpace == nullptr && FCurrentPaperSpace == nullptr)) return;
  TPoint3D emax;
  TPoint3D emin;
  ResetExtents(emax, emin);
  if (FCurrentModelSpace != nullptr) {
    FFloors->UpdateLimits(emax, emin, true);
  } else if (!FCurrentPaperSpace->Extents(emax, emin)) {
    return;
  }
  if (emin.x != cNoExtent && emax.y != -cNoExtent)
    FDrawingLimits.Init(emax.x, emax.y, emax.z, emin.x, emin.y, emin.z);
  else
    FDrawingLimits.Init(200, 200, 200, -200, -200, -200);
  if (!aTransformed) {
    aCADLimits.Assign(FDrawingLimits);
    return;
  }
  const foundation::Matrix m =
      FCurrentModelSpace != nullptr ? FCADView->GetCurrentOCS() : FCurrentPaperSpace->OCS();
  ResetExtents(emax, emin);
  for (const TPoint3D& corner : FDrawingLimits.GetCubePoints())
    Widen(emax, emin, foundation::TransformPoint(corner, m));
  aCADLimits.Init(emax.x, emax.y, emax.z, emin.x, emin.y, emin.z);
}

void TCAD_Document::ReleaseContext(IGLRenderer& aContext) {
  if (FGLFontManager) FGLFontManager->ReleaseContext(aContext);
  if (OnReleaseContext) OnReleaseContext(aContext);
}

void TCAD_Document::WithMeasuringContext(const std::function<void(TRenderContextInfo& aRci)>& aMeasure) {
  if (!FMeasuringRenderer) FMeasuringRenderer = std::make_unique<TGLRecordingRenderer>();
  TRenderContextInfo rci{FMeasuringRenderer.get(), 0, 0};
  // Freed on every way out, so no text keeps glyphs of a context that never draws.
  struct TRelease {
    TCAD_Document& Doc;
    ~TRelease() {
      Doc.ReleaseContext(*Doc.FMeasuringRenderer);
      static_cast<TGLRecordingRenderer&>(*Doc.FMeasuringRenderer).ClearCalls();
    }
  } release{*this};
  aMeasure(rci);
}

// View events --------------------------------------------------------------------------------------

void TCAD_Document::DoCADViewPaint(void*) {
  Draw();
}

void TCAD_Document::DoCADViewZoomFensterClick(void*) {
  FZoom->ZoomFenster_Start();
}

void TCAD_Document::DoCADViewPanClick(void*) {
  FZoom->Pan_Start();
}

void TCAD_Document::DoCADViewCancelZoom() {
  FZoom->Zoom_Cancel();
}

void TCAD_Document::DoCADViewZoomAllesClick() {
  FZoom->Zoom_Alles();
}

void TCAD_Document::DoCADViewZoomVorherClick(void*) {
  FZoom->Zoom_Vorher();
}

void TCAD_Document::DoCADViewZoomGroesserClick(void*) {
  FZoom->Zoom_Groesser();
}

void TCAD_Document::DoCADViewZoomKleinerClick(void*) {
  FZoom->Zoom_Kleiner();
}

void TCAD_Document::DoCADViewZoomOriginClick(void*) {
  if (FCADView) FCADView->Reset_Matrix();
  FZoom->Zoom_Alles();
}

void TCAD_Document::DoCADViewRotateClick(void*) {
  if (RotateButtonDown()) return;
  FZoom->Rotate_Stop();
  FZoom->Zoom_Cancel();
}

void TCAD_Document::DoCADViewMouseDown(void* Sender, TCADMouseButton Button, TCADShiftState Shift, int X,
                                       int Y) {
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X, Y);
  bool handled = FChoose->HandleMouseDown(Button, X, Y);
  if (!handled) handled = FFang->HandleMouseDown(Button, Shift, X, Y);
  if (!handled) FZoom->HandleMouseDown(Button, Shift, X, Y);
}

void TCAD_Document::DoCADViewMouseMove(void* Sender, TCADShiftState Shift, int X, int Y) {
  if (!FCADView || !FCADView->Initialized()) return;
  bool handled = FChoose->HandleMouseMove(X, Y);
  if (!handled) handled = FFang->HandleMouseMove(Shift, X, Y);
  if (!handled) FZoom->HandleMouseMove(Shift, X, Y);
  if (OnMouseMoving) OnMouseMoving(Sender, Shift, X, Y);
  if (!FVisibleMoving) return;
  const foundation::Matrix ocs = FCADView->GetCurrentOCS();
  MoveStep(FCADView->Screen_to_CAD3D(TPoint{X, Y}, &ocs));
}

void TCAD_Document::DoCADViewMouseUp(void* Sender, TCADMouseButton Button, TCADShiftState Shift, int X,
                                     int Y) {
  FZoom->HandleMouseUp(Button, Shift, X, Y);
  FFang->HandleMouseUp(Button, Shift, X, Y);
  if (FVisibleMoving && FMoveStatus == TMove_Status::msMoving) {
    FMoveStatus = TMove_Status::msNone;
    if (OnMovingStopped) OnMovingStopped(this);
  }
  if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X, Y);
}

void TCAD_Document::ContinueEvents() {
  if (FChoose->ChooseStatus() == TCADChoose_Status::csWindow_FROM) FChoose->ChooseFenster_Start();
}

void TCAD_Document::SaveFangOptions() {
  FFangStack.Push(FShowAttribs, FZoom->ZoomDetailAvailable(), static_cast<std::uint8_t>(FFang->SearchType()),
                  FZoom->Brennweite());
}

void TCAD_Document::RestoreFangOptions() {
  bool zoomAvailable = FZoom->ZoomDetailAvailable();
  auto searchType = static_cast<std::uint8_t>(FFang->SearchType());
  std::uint16_t brennweite = FZoom->Brennweite();
  FFangStack.Pop(FShowAttribs, zoomAvailable, searchType, brennweite);
  FFang->SetSearchType(static_cast<TCADSearch_Type>(searchType));
  FZoom->SetZoomDetailAvailable(zoomAvailable);
  FZoom->SetBrennweite(brennweite);
}

// Dragging -----------------------------------------------------------------------------------------

void TCAD_Document::StartMoving(const TPoint3D& aOldPoint, void* Sender) {
  FOldPoint = aOldPoint;
  FStartPointX = aOldPoint.x;
  FStartPointY = aOldPoint.y;
  FHorzDiff = 0;
  FVertDiff = 0;
  FMoveStatus = TMove_Status::msMoving;
  if (OnMovingStarted) OnMovingStarted(Sender);
  InvalidateView();
}

// While a construction is dragged only its first entity keeps its texts; the labels further on
// would trail the moving outline.
void TCAD_Document::HideTextsAfterFirstEntity(TUniversalCADObject& aConstruction) {
  const ICADTreeEntityList* entities = aConstruction.Entities();
  if (entities == nullptr) return;
  for (int i = 1; i < entities->Count(); ++i)
    if (auto* text = dynamic_cast<TText_*>(entities->GetItem(i))) text->SetVisibility(false);
}

void TCAD_Document::BeginMoving(const TPoint3D& aOrigin) {
  StartMoving(aOrigin, FFang.get());
}

void TCAD_Document::MoveStep(const TPoint3D& P) {
  if (FMoveStatus == TMove_Status::msMoving && OnMoving) OnMoving(this);
  if (FMoveStatus != TMove_Status::msMoving) return;
  if (std::fabs(FOldPoint.x - P.x) < FMovingRaster && std::fabs(FOldPoint.y - P.y) < FMovingRaster) return;
  const long long raster = RoundSingle(FMovingRaster * 1000);
  // A raster below half a thousandth rounds to 0 and would divide by zero.
  if (raster == 0) return;
  const long long mx = (RoundSingle(P.x) - RoundSingle(FOldPoint.x)) * 1000 / raster;
  const long long my = (RoundSingle(P.y) - RoundSingle(FOldPoint.y)) * 1000 / raster;
  const TPoint3D step{static_cast<double>(mx) * FMovingRaster, static_cast<double>(my) * FMovingRaster, 0};
  const double x = FStartPointX + FHorzDiff + step.x;
  const double y = FStartPointY + FVertDiff + step.y;
  bool moved = false;
  switch (FMoveStyle) {
    case TMove_Style::msAll:
      moved = Within(x, FDrawingLimits.X()) && Within(y, FDrawingLimits.Y());
      if (moved) MoveSelectedConstructions(step);
      break;
    case TMove_Style::msHorz:
      moved = Within(static_cast<double>(RoundSingle(x)), FDrawingLimits.X());
      if (moved) MoveSelectedConstructions({step.x, 0, 0});
      break;
    case TMove_Style::msVert:
      moved = Within(y, FDrawingLimits.Y());
      if (moved) MoveSelectedConstructions({0, step.y, 0});
      break;
  }
  if (!moved) return;
  FOldPoint.x += step.x;
  FOldPoint.y += step.y;
}

void TCAD_Document::MoveSelectedConstructions(TPoint3D d) {
  FHorzDiff += d.x;
  FVertDiff += d.y;
  for (const std::int32_t id : FFang->SelectedConstr) {
    TUniversalCADObject* construction = FFloors->SearchObjectByID(id, false);
    ICADTreeEntityList* entities = construction != nullptr ? construction->Entities() : nullptr;
    for (int i = 0; entities != nullptr && i < entities->Count(); ++i)
      if (ICADTreeEntity* e = entities->GetItem(i)) e->Move_(d);
    InvalidateView();
  }
}

// Tool hosts ---------------------------------------------------------------------------------------

const foundation::Matrix* TCAD_Document::CurrentPaperSpaceOCS() const {
  if (FCurrentPaperSpace == nullptr) return nullptr;
  const_cast<TCAD_Document*>(this)->FPaperSpaceOCS = FCurrentPaperSpace->OCS();
  return &FPaperSpaceOCS;
}

void TCAD_Document::Beep() {
  ++FBeepCount;
  if (FCADView) FCADView->Beep();
}

void TCAD_Document::SetZoomFensterButtonDown(bool aValue) {
  if (FCADView) FCADView->SetButtonDown(TCADViewButton::ZoomFensterSBtn, aValue);
}

void TCAD_Document::SetPanButtonDown(bool aValue) {
  if (FCADView) FCADView->SetButtonDown(TCADViewButton::PanSBtn, aValue);
}

bool TCAD_Document::RotateButtonDown() const {
  return FCADView && FCADView->Button(TCADViewButton::RotateSBtn).Down;
}

void TCAD_Document::SetRotateButtonDown(bool aValue) {
  if (FCADView) FCADView->SetButtonDown(TCADViewButton::RotateSBtn, aValue);
}

void TCAD_Document::SetGLAreaCursor(TCADCursor aCursor) {
  FGLAreaCursor = aCursor;
  if (FCADView) FCADView->SetViewerCursor(aCursor);
}

bool TCAD_Document::AnyMouseButtonDown() const {
  return FCADView && FCADView->AnyMouseButtonDown();
}

TPoint TCAD_Document::CursorPosInView() const {
  if (!FCADView) return {};
  return FCADView->CursorPos();
}

TFangContextInfo& TCAD_Document::WindowFangContext(int aFangrectwidth) {
  FWindowFangContext = {};
  FWindowFangContext.Fangrectwidth = static_cast<std::uint8_t>(aFangrectwidth);
  if (FCADView) {
    FWindowOCS = FCADView->GetCurrentOCS();
    FWindowFangContext.map_fn = FCADView->CoordConvert();
    FWindowFangContext.OCS = &FWindowOCS;
  }
  return FWindowFangContext;
}

std::vector<std::int32_t> TCAD_Document::SelectedConstructionIDs() const {
  return {FFang->SelectedConstr.begin(), FFang->SelectedConstr.end()};
}

void TCAD_Document::SetRubberBandDragging(bool aValue) {
  if (aValue)
    FChooseRect.BeginDrag();
  else
    FChooseRect.Enddrag();
}

void TCAD_Document::SetViewStatusNothing() {
  if (FCADView) FCADView->SetViewStatus(TViewStatus::vsNothing);
}

}  // namespace cad
