// The view panel that shows a CAD document: the navigation core of TCAD_ViewTransforms plus the
// panel's own state — the bar of nine buttons and the two scroll bars (as models, shown as Qt widgets
// only when CreateWidget is called; the anchor picture hides them), the events the document binds,
// the render hook through which the document draws, BeginUpdate/EndUpdate, the drawing lock per view
// and the engine's stop-drawing signal. Pixels count y from the top of the viewer. The view observes
// whatever its events point at; the document that binds them must outlive the bindings or clear
// them. Interface thread only, except Lock, TryLock and UnLock, which any thread may call.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "cad/cad_fang.h"
#include "cad/cad_view_transforms.h"
#include "cad/cad_window_selection.h"
#include "cad/scene_render.h"

class QWidget;

namespace cad {

// The engine's in-process messages (in place of registered window messages), in registration
// order. Only TK_ABORTFANG is ever sent; TK_StopDrawing is the view's stop-drawing message.
enum class TCADEngineMessage : unsigned char {
  TK_STEP,
  TK_ABORTFANG,
  TK_ORVASAVE,
  TK_NEWDOCUMENT,
  TK_ABORTALL,
  TK_LAYERAKT,
  TK_ENABLEFANG,
  TK_EBENE,
  TK_DRAWBUTTONUP,
  TK_CADVIEWPOPUP,
  TK_DRAW,
  TK_CONSTRUCTIONSSELECTED,
  TK_CONSTRUCTIONSSELECTED2,
  TK_MOUSEMOVE,
  TK_REFRESHLINKS,
  TK_LINKEDLISTINDEXREQUEST,
  TK_ISLINKEDREQUEST,
  TK_Help,
  TK_StopDrawing
};

// The engine-wide stop-drawing event: manual reset, not signalled at start; once set it stays set
// (nothing in the engine waits on it or resets it). Reset exists for tests. Any thread.
void SetStopDrawingEvent();
bool IsStopDrawingEventSet();
void ResetStopDrawingEvent();

using TNotifyEvent = std::function<void(void* Sender)>;
using TMouseEvent =
    std::function<void(void* Sender, TCADMouseButton Button, TCADShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(void* Sender, TCADShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(void* Sender, TCADShiftState Shift, int WheelDelta, int X, int Y, bool& Handled)>;
using TGLOnBaseRootRender = TGLQMVBaseRootClass::TGLOnBaseRootRender;
// Hands back the document's current space (a TCAD_ModelSpace or a paper space, or null).
using TGetCurrentSpace = std::function<void(void* Sender, const void*& CurrentSpace)>;

enum class TCADViewButton : unsigned char {
  ZoomAllesSBtn,
  ZoomVorherSBtn,
  ZoomFensterSBtn,
  ZoomGroesserSBtn,
  ZoomKleinerSBtn,
  PanSBtn,
  RotateSBtn,
  OriginSBtn,
  SpecialSBtn
};
inline constexpr int cCADViewButtonCount = 9;

// One button of the bar: where it sits (pixels on the bottom panel), whether it shows and is down.
struct TCADViewButtonState {
  bool Visible = true;
  bool Down = false;
  int Left = 0;
};

// Fixed facts of a button: its bit in VisibleZoomButtons, its glyph resource, its hint (short and
// long text separated by "|") and its group (0: a plain button; others may be all up).
struct TCADViewButtonInfo {
  int Bit;
  const char* Glyph;
  const char* Hint;
  int GroupIndex;
};
const TCADViewButtonInfo& CADViewButtonInfo(TCADViewButton aButton);
// The parts of a hint: the short text (before the first "|", the tooltip) and the long text (after
// it, the status text); a hint without "|" is both.
std::string GetShortHint(const std::string& aHint);
std::string GetLongHint(const std::string& aHint);

// The on-screen side of a view: the Qt panel that cad/view makes in CreateWidget. The view owns it,
// shows its state through it and asks it what only a screen knows; without one the view is
// headless and these questions have their quiet answers. Interface thread only.
class ICADViewScreen {
 public:
  virtual ~ICADViewScreen() = default;
  // Shows the view's model (viewer size, buttons, bars, cursor) and asks the viewer for a frame.
  virtual void Sync() = 0;
  // Frees what was made in the viewer's context through the view's OnReleaseContext, that context
  // current; nothing while the viewer has none.
  virtual void ReleaseContext() = 0;
  // The panel (observed: its parent widget may free it first, and then the screen is detached).
  virtual QWidget* Widget() const = 0;
  virtual void Beep() = 0;
  virtual bool AnyMouseButtonDown() const = 0;
  // The mouse cursor in viewer pixels (y down), when the screen can tell.
  virtual std::optional<foundation::TPoint> CursorPos() const = 0;
};

class TCAD_View : public TCAD_ViewTransforms {
 public:
  static constexpr int cButtonWidth = 15;
  // Width of the vertical and height of the horizontal scroll bar, in pixels.
  static constexpr int cScrollBarSize = 17;

  TCAD_View();
  ~TCAD_View();
  TCAD_View(const TCAD_View&) = delete;
  TCAD_View& operator=(const TCAD_View&) = delete;

  // Events (each null until bound). UpdateLimit, OnCancelZoom and OnZoomAllesBtnClick are the
  // navigation core's; OnMouseMove here hides the core's own, which the view binds to fire this one.
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  // The wheel (see Mouse_Wheel): the owner decides the zoom and sets Handled.
  TMouseWheelEvent OnMouseWheel;
  // After every Resize, the viewer already at its new size (the anchor picture zooms to everything).
  TNotifyEvent OnResize;
  TNotifyEvent OnPaint;  // stored only
  TNotifyEvent OnPanClick;
  TGLOnBaseRootRender OnBeforeRender;
  TGLOnBaseRootRender OnRender;
  TGLOnBaseRootRender OnAfterRender;
  TNotifyEvent OnRotateClick;
  TNotifyEvent OnZoomFensterClick;
  TNotifyEvent OnZoomGroesserBtnClick;
  TNotifyEvent OnZoomKleinerBtnClick;
  TNotifyEvent OnZoomOriginBtnClick;
  TNotifyEvent OnZoomSpecialBtnClick;
  TNotifyEvent OnZoomVorherBtnClick;
  TGetCurrentSpace OnGetCurrentSpace;  // stored only
  // Called by Dbl_Click.
  TNotifyEvent OnDblClick;
  // Called with the viewer's renderer, its context current, before that context goes.
  std::function<void(IGLRenderer& aContext)> OnReleaseContext;
  // Calls OnReleaseContext now, with the viewer's context current, so that an owner going before the
  // widget frees what it made there in the right context; nothing without a viewer that has one.
  void ReleaseViewerContext();

  // Mouse input of the viewer (pixels, y down).
  void Dbl_Click();
  void Mouse_Down(TCADMouseButton Button, TCADShiftState Shift, int X, int Y);
  void Mouse_Move(TCADShiftState Shift, int X, int Y);
  void Mouse_Up(TCADMouseButton Button, TCADShiftState Shift, int X, int Y);
  // A wheel turn of WheelDelta eighths of a degree (positive away from the user) at a viewer pixel:
  // handed to OnMouseWheel; when nothing is bound or the owner leaves Handled false, the view zooms
  // in (forward) or out by its own step.
  void Mouse_Wheel(TCADShiftState Shift, int WheelDelta, int X, int Y);

  // Batch changes: nested; the outermost EndUpdate invalidates once.
  void BeginUpdate() { ++FPaintLock; }
  void EndUpdate();
  bool IsUpdating() const { return FPaintLock > 0; }
  // Asks the viewer (widget) to draw again; counts the requests.
  void Invalidate();
  int InvalidateCount() const { return FInvalidateCount; }
  // The panel's paint: invalidates the viewer unless an update or another paint is running.
  void Paint();

  // The drawing lock (see TryLock). Lock may be taken again by its holder and needs one UnLock
  // per Lock.
  void Lock();
  // True (holding the lock) when no thread, the caller included, holds or waits for it; never waits.
  bool TryLock();
  void UnLock();
  int LockCount() const;

  void AddLightSource(const TSceneLight& Item) { RootGLObject().Lights.push_back(Item); }
  void RemoveAllLightSources() { RootGLObject().Lights.clear(); }
  const TGLColor4f& ClientAreaColor() const { return FClientAreaColor; }
  void SetClientAreaColor(const TGLColor4f& aValue) { FClientAreaColor = aValue; }
  // The projection matrix of the next frame (row-vector convention).
  foundation::Matrix BaseProjectionMatrix() const;
  // The root object's matrix read under the drawing lock.
  foundation::Matrix GetCurrentOCS();

  // Stores the value and gives it to the camera as its focal length.
  void SetCameraFocallength(double aValue);
  TViewStatus ViewStatus() const { return FViewStatus; }
  void SetViewStatus(TViewStatus aValue);
  bool ForceMouseMoveEvent() const { return FForceMouseMoveEvent; }
  void SetForceMouseMoveEvent(bool aValue);
  // Stored only: the Qt viewer always shows the frame it rendered.
  bool DrawFramebufferToPanel() const { return FDrawFramebufferToPanel; }
  void SetDrawFramebufferToPanel(bool aValue) { FDrawFramebufferToPanel = aValue; }

  // Button bar and scroll bars.
  int VisibleZoomButtons() const;
  void SetVisibleZoomButtons(int Value);
  bool ScrollsVisible() const { return TCAD_ViewTransforms::ScrollsVisible(); }
  void SetScrollsVisible(bool Value);
  const TCADViewButtonState& Button(TCADViewButton aButton) const;
  void SetButtonDown(TCADViewButton aButton, bool aDown);
  // What a click on the button does (the history entry, CancelZoom and the event).
  void ClickButton(TCADViewButton aButton);
  bool BottomPanelVisible() const { return FBottomPanelVisible; }
  bool RightPanelVisible() { return ScrollRechts().Visible; }
  int HorzScrollBarLeft() const { return FHorzScrollBarLeft; }
  int HorzScrollBarWidth() const { return FHorzScrollBarWidth; }
  int ScrollPosRechts() { return ScrollRechts().Position; }
  int ScrollPosUnten() { return ScrollUnten().Position; }

  // The panel took a new size (widget pixels): lays out viewer, bars and buttons, gives the viewer
  // its size in device pixels (DevicePixelRatio), resets the scroll bars, then fires OnResize.
  void Resize(int aWidth, int aHeight);
  int PanelWidth() const { return FPanelWidth; }
  int PanelHeight() const { return FPanelHeight; }

  // The root object's render handler: before-render, render, then the overlays without depth test
  // and lighting, then the depth test again.
  void RootRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  // TK_StopDrawing sets the stop-drawing event; true when the message was the view's.
  bool WndProc(TCADEngineMessage aMessage);

  // The cursor over the viewer (shown when the widget exists) and the last mouse position.
  TCADCursor ViewerCursor() const { return FViewerCursor; }
  void SetViewerCursor(TCADCursor aCursor);
  foundation::TPoint LastMousePos() const { return FLastMousePos; }

  // The Qt panel (viewer, buttons, scroll bars) on aParent, which owns it; the view must outlive it.
  // Needs a QApplication. Without a call the view stays headless. Defined in cad/view (link
  // cad_view to call it).
  QWidget* CreateWidget(QWidget* aParent);
  // The panel CreateWidget made, until it is freed; null for a headless view.
  QWidget* Widget() const;
  // Takes the screen that shows this view (CreateWidget's work); DetachScreen drops it once its
  // panel is gone.
  void AttachScreen(std::unique_ptr<ICADViewScreen> aScreen);
  void DetachScreen();

  // What the screen knows: a beep (nothing without a screen), whether a mouse button is held
  // (false without one) and the cursor in viewer pixels (the last mouse position without one).
  void Beep();
  bool AnyMouseButtonDown() const;
  foundation::TPoint CursorPos() const;

 private:
  void LayoutButtons();
  void CancelZoomClick();

  std::recursive_mutex FLock;
  int FLockCount = 0;
  int FPaintLock = 0;
  int FInvalidateCount = 0;
  bool FCADViewPainting = false;
  bool FDrawFramebufferToPanel = false;
  bool FForceMouseMoveEvent = false;
  bool FBottomPanelVisible = true;
  TViewStatus FViewStatus = TViewStatus::vsNothing;
  TCADShiftState FMouseShift;
  TCADCursor FViewerCursor = TCADCursor::crDefault;
  foundation::TPoint FLastMousePos;
  TGLColor4f FClientAreaColor{1, 1, 1, 1};
  std::array<TCADViewButtonState, cCADViewButtonCount> FButtons{};
  int FHorzScrollBarLeft = 0;
  int FHorzScrollBarWidth = 0;
  int FPanelWidth = 0;
  int FPanelHeight = 0;
  std::unique_ptr<ICADViewScreen> FScreen;
};

}  // namespace cad
