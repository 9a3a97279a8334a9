#include "cad/cad_view.h"

namespace cad {

namespace {

std::atomic<bool> GStopDrawingEvent{false};

// Guards the lock counter of every view.
std::recursive_mutex& ViewLockGuard() {
  static std::recursive_mutex guard;
  return guard;
}

constexpr std::array<TCADViewButtonInfo, cCADViewButtonCount> cButtonInfos{{
    {1, "ZoomAlles", "Zoom Alles|Komplette Zeichnung anzeigen", 0},
    {2, "ZoomVorher", "Zoom Vorher|Wiederherstellung des letzten Zoomfaktors", 0},
    {4, "ZoomFenster", "Zoom Fenster|Darstellung eines w\u00e4hlbaren Bereiches", 1},
    {8, "ZoomGroesser", "Zoom gr\u00f6\u00dfer|Vergr\u00f6\u00dferung der Ansicht", 0},
    {16, "ZoomKleiner", "Zoom kleiner|Verkleinerung der Ansicht", 0},
    {32, "Pan", "Pan|Verschiebung des Anzeigebereiches", 2},
    {64, "ZOOMROTATENEU", "Rotation|Rotation um X-,Y- und Z-Achse", 3},
    {128, "ZOOMORIGIN", "Zoom Original", 0},
    {256, "ZoomSpecial", "Zoom Ankerplatte", 0},
}};

std::size_t Index(TCADViewButton aButton) {
  return static_cast<std::size_t>(aButton);
}

void Fire(const TNotifyEvent& aEvent, void* aSender) {
  if (aEvent) aEvent(aSender);
}

// Pops the model-view matrix on every way out of the render hook.
class TMatrixGuard {
 public:
  explicit TMatrixGuard(IGLRenderer* aRenderer) : FRenderer(aRenderer) {
    if (FRenderer != nullptr) FRenderer->PushMatrix();
  }
  ~TMatrixGuard() {
    if (FRenderer != nullptr) FRenderer->PopMatrix();
  }
  TMatrixGuard(const TMatrixGuard&) = delete;
  TMatrixGuard& operator=(const TMatrixGuard&) = delete;

 private:
  IGLRenderer* FRenderer;
};

}  // namespace

void SetStopDrawingEvent() {
  GStopDrawingEvent.store(true);
}

bool IsStopDrawingEventSet() {
  return GStopDrawingEvent.load();
}

void ResetStopDrawingEvent() {
  GStopDrawingEvent.store(false);
}

const TCADViewButtonInfo& CADViewButtonInfo(TCADViewButton aButton) {
  return cButtonInfos[Index(aButton)];
}

std::string GetShortHint(const std::string& aHint) {
  return aHint.substr(0, aHint.find('|'));
}

std::string GetLongHint(const std::string& aHint) {
  const std::size_t bar = aHint.find('|');
  return bar == std::string::npos ? aHint : aHint.substr(bar + 1);
}

TCAD_View::TCAD_View() {
  TCAD_ViewTransforms::OnMouseMove = [this](int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, FMouseShift, X, Y);
  };
  OnInvalidate = [this] { Invalidate(); };
  RootGLObject().OnRender = [this](TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
    RootRender(rci, renderSelf, renderChildren);
  };
  SetScrollsVisible(true);
  Initialize();
}

TCAD_View::~TCAD_View() {
  // The panel goes with its view (unless its parent took it first).
  FScreen.reset();
  OnInvalidate = nullptr;
  RemoveAllLightSources();
}

// Mouse --------------------------------------------------------------------------------------------

void TCAD_View::Dbl_Click() {
  Fire(OnDblClick, this);
}

void TCAD_View::Mouse_Down(TCADMouseButton Button, TCADShiftState Shift, int X, int Y) {
  FLastMousePos = {X, Y};
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TCAD_View::Mouse_Move(TCADShiftState Shift, int X, int Y) {
  FMouseShift = Shift;
  FLastMousePos = {X, Y};
  TCAD_ViewTransforms::Mouse_Move(X, Y);
}

void TCAD_View::Mouse_Up(TCADMouseButton Button, TCADShiftState Shift, int X, int Y) {
  FLastMousePos = {X, Y};
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TCAD_View::Mouse_Wheel(TCADShiftState Shift, int WheelDelta, int X, int Y) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, X, Y, handled);
  if (handled || WheelDelta == 0) return;
  if (WheelDelta > 0)
    Zoom_Groesser();
  else
    Zoom_Kleiner();
  Invalidate();
}

// Drawing control ----------------------------------------------------------------------------------

void TCAD_View::EndUpdate() {
  if (FPaintLock-- == 1) Invalidate();
}

void TCAD_View::Invalidate() {
  ++FInvalidateCount;
  if (FScreen) FScreen->Sync();
}

void TCAD_View::Paint() {
  if (IsUpdating() || FCADViewPainting) return;
  FCADViewPainting = true;
  struct TClear {
    bool& F;
    ~TClear() { F = false; }
  } clear{FCADViewPainting};
  Invalidate();
}

void TCAD_View::Lock() {
  {
    std::lock_guard<std::recursive_mutex> guard(ViewLockGuard());
    ++FLockCount;
  }
  FLock.lock();
}

bool TCAD_View::TryLock() {
  std::lock_guard<std::recursive_mutex> guard(ViewLockGuard());
  // With the counter at 0 nobody holds or waits for the lock, so taking it cannot block; a try
  // says so to the thread checkers too, which would otherwise see guard-then-lock against the
  // lock-then-guard of a nested UnLock.
  if (FLockCount != 0 || !FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}

void TCAD_View::UnLock() {
  FLock.unlock();
  std::lock_guard<std::recursive_mutex> guard(ViewLockGuard());
  --FLockCount;
}

int TCAD_View::LockCount() const {
  std::lock_guard<std::recursive_mutex> guard(ViewLockGuard());
  return FLockCount;
}

foundation::Matrix TCAD_View::BaseProjectionMatrix() const {
  TSceneViewport viewport{ViewerWidth(), ViewerHeight()};
  return SceneProjectionMatrix(const_cast<TCAD_View*>(this)->ClientAreaCamera(), viewport);
}

foundation::Matrix TCAD_View::GetCurrentOCS() {
  Lock();
  struct TUnlock {
    TCAD_View& V;
    ~TUnlock() { V.UnLock(); }
  } unlock{*this};
  return TCAD_ViewTransforms::GetCurrentOCS();
}

void TCAD_View::SetCameraFocallength(double aValue) {
  TCAD_ViewTransforms::SetCameraFocallength(aValue);
  ClientAreaCamera().FocalLength = aValue;
}

void TCAD_View::SetViewStatus(TViewStatus aValue) {
  FViewStatus = aValue;
  TCAD_ViewTransforms::SetViewStatus(aValue);
}

void TCAD_View::SetForceMouseMoveEvent(bool aValue) {
  FForceMouseMoveEvent = aValue;
  TCAD_ViewTransforms::SetForceMouseMoveEvent(aValue);
}

// Buttons and bars ---------------------------------------------------------------------------------

int TCAD_View::VisibleZoomButtons() const {
  int bits = 0;
  for (std::size_t i = 0; i < FButtons.size(); ++i)
    if (FButtons[i].Visible) bits |= cButtonInfos[i].Bit;
  return bits;
}

void TCAD_View::SetVisibleZoomButtons(int Value) {
  int n = 0;
  for (std::size_t i = 0; i < FButtons.size(); ++i) {
    TCADViewButtonState& b = FButtons[i];
    b.Visible = (Value & cButtonInfos[i].Bit) != 0;
    if (b.Visible) b.Left = n++ * cButtonWidth;
  }
  FBottomPanelVisible = ScrollsVisible() || Value > 0;
  // The bar keeps 19 pixels per button (and one more) although a button is 15 wide.
  FHorzScrollBarLeft = (n + 1) * 19;
  if (FScreen) FScreen->Sync();
}

void TCAD_View::SetScrollsVisible(bool Value) {
  TCAD_ViewTransforms::SetScrollsVisible(Value);
  ScrollRechts().Visible = Value;
  ScrollUnten().Visible = Value;
  SetVisibleZoomButtons(VisibleZoomButtons());
}

const TCADViewButtonState& TCAD_View::Button(TCADViewButton aButton) const {
  return FButtons[Index(aButton)];
}

void TCAD_View::SetButtonDown(TCADViewButton aButton, bool aDown) {
  FButtons[Index(aButton)].Down = aDown;
  if (FScreen) FScreen->Sync();
}

void TCAD_View::CancelZoomClick() {
  ClientAreaCamera().AddViewMemoryItem(RootGLObject());
  if (OnCancelZoom) OnCancelZoom();
}

void TCAD_View::ClickButton(TCADViewButton aButton) {
  TCADViewButtonState& b = FButtons[Index(aButton)];
  // A button of a group that may be all up goes down on a click and up on the next.
  if (CADViewButtonInfo(aButton).GroupIndex != 0) b.Down = !b.Down;
  switch (aButton) {
    case TCADViewButton::ZoomAllesSBtn:
      if (OnZoomAllesBtnClick) OnZoomAllesBtnClick();
      break;
    case TCADViewButton::ZoomVorherSBtn:
      Fire(OnZoomVorherBtnClick, this);
      break;
    case TCADViewButton::ZoomFensterSBtn:
      CancelZoomClick();
      Fire(OnZoomFensterClick, this);
      break;
    case TCADViewButton::ZoomGroesserSBtn:
      Fire(OnZoomGroesserBtnClick, this);
      break;
    case TCADViewButton::ZoomKleinerSBtn:
      Fire(OnZoomKleinerBtnClick, this);
      break;
    case TCADViewButton::PanSBtn:
      CancelZoomClick();
      Fire(OnPanClick, this);
      break;
    case TCADViewButton::RotateSBtn:
      CancelZoomClick();
      Fire(OnRotateClick, this);
      break;
    case TCADViewButton::OriginSBtn:
      ClientAreaCamera().AddViewMemoryItem(RootGLObject());
      Fire(OnZoomOriginBtnClick, this);
      break;
    case TCADViewButton::SpecialSBtn:
      Fire(OnZoomSpecialBtnClick, this);
      break;
  }
  if (FScreen) FScreen->Sync();
}

void TCAD_View::Resize(int aWidth, int aHeight) {
  FPanelWidth = aWidth;
  FPanelHeight = aHeight;
  const int viewerWidth = RightPanelVisible() ? aWidth - cScrollBarSize : aWidth;
  const int viewerHeight = FBottomPanelVisible ? aHeight - cScrollBarSize : aHeight;
  const foundation::TPoint device = WidgetToViewer(viewerWidth, viewerHeight);
  SetViewerSize(device.X, device.Y);
  SetVisibleZoomButtons(VisibleZoomButtons());
  FHorzScrollBarWidth = aWidth - cScrollBarSize - FHorzScrollBarLeft;
  ReSet_ScrollParams();
  if (FScreen) FScreen->Sync();
  Fire(OnResize, this);
}

// Rendering and messages ---------------------------------------------------------------------------

void TCAD_View::RootRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  IGLRenderer* gl = rci.Renderer;
  TMatrixGuard matrix(gl);
  if (OnBeforeRender) OnBeforeRender(rci, renderSelf, renderChildren);
  if (OnRender) OnRender(rci, renderSelf, renderChildren);
  if (gl != nullptr) {
    gl->Disable(TGLCapability::DepthTest);
    gl->Disable(TGLCapability::Lighting);
  }
  // Overlays are neither lit nor hidden by the drawing's depth.
  if (OnAfterRender) OnAfterRender(rci, renderSelf, renderChildren);
  // The frame renders unlit (see RenderFrame); only the depth test comes back.
  if (gl != nullptr) gl->Enable(TGLCapability::DepthTest);
}

void TCAD_View::SetViewerCursor(TCADCursor aCursor) {
  FViewerCursor = aCursor;
  if (FScreen) FScreen->Sync();
}

bool TCAD_View::WndProc(TCADEngineMessage aMessage) {
  if (aMessage != TCADEngineMessage::TK_StopDrawing) return false;
  SetStopDrawingEvent();
  return true;
}

void TCAD_View::ReleaseViewerContext() {
  if (FScreen) FScreen->ReleaseContext();
}

QWidget* TCAD_View::Widget() const {
  return FScreen ? FScreen->Widget() : nullptr;
}

void TCAD_View::AttachScreen(std::unique_ptr<ICADViewScreen> aScreen) {
  FScreen = std::move(aScreen);
}

void TCAD_View::DetachScreen() {
  FScreen.reset();
  OnInvalidate = [this] { Invalidate(); };
}

void TCAD_View::Beep() {
  if (FScreen) FScreen->Beep();
}

bool TCAD_View::AnyMouseButtonDown() const {
  return FScreen && FScreen->AnyMouseButtonDown();
}

foundation::TPoint TCAD_View::CursorPos() const {
  if (FScreen) {
    if (const std::optional<foundation::TPoint> p = FScreen->CursorPos()) return *p;
  }
  return FLastMousePos;
}

}  // namespace cad
