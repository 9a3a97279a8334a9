// The document's snap and pick tool: it picks constructions under the cursor or inside a window and
// keeps the selected and highlighted construction lists, snaps the cursor to entity vertices and
// intersections after the mouse has rested (a timer), draws the snap marker, reports points and
// selections through events and starts the drag of a selected construction. Also the common base of
// the three window tools (snap, zoom, entity selection) and the context and result records that the
// tree and the entities take for snapping and hit tests.
// The document, its view, its tree and its drag state are reached through ICADToolHost, which the
// document implements; the tool owns nothing of them. Pixels count y from the top of the viewer,
// drawing points are in drawing units. Interface thread only; the timer fires on that thread.
// Nothing here throws except what the host's callbacks throw (SearchForConstr_FromID turns every
// failure into a beep and false).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cad/cad_camera.h"
#include "cad/cad_window_selection.h"
#include "cad/scene_render.h"
#include "cad/uni_cad_object.h"
#include "foundation/cad_utilities.h"
#include "foundation/point.h"
#include "uniobject/number_lists.h"

namespace cad {

class TCAD_ViewTransforms;
class TCAD_Zoom;
class TCAD_Fang;
class ICADFangEntity;

using uniobject::TIntegerList;

// Keys and buttons held during a mouse event.
struct TCADShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Left = false;
  bool Right = false;
  bool Middle = false;
};

// The cursors the tools show over the view's GL area (mapped to the toolkit's shapes by the view).
enum class TCADCursor : unsigned char { crDefault, crSizeAll, crHandPoint, crSizeNS, crSizeWE };

enum class TCADFang_Style : unsigned char {
  fsFangBold,
  fsRedAndGrey,
  fsBlinking,
  fsRed_and_Bold,
  fsBlendedAndBold,
  fsBlendedAndBold_OnlyBlendTextures
};
enum class TCADSearch_Type : unsigned char { ftNone, ftObject, ftEntities, ftObjectAndEntities };
enum class TCADFang_Status : unsigned char { fsNothing, fsWindow_FROM, fsWindow_TO, fsExpectPoint };
enum class TOnFangState : unsigned char { ofsMove, ofsselect };

// Object-snap bits of the globals' OSMode and of a snap found.
inline constexpr std::int32_t cOsEndPoint = 1;
inline constexpr std::int32_t cOsMidPoint = 2;
inline constexpr std::int32_t cOsCenter = 4;
inline constexpr std::int32_t cOsNode = 8;
inline constexpr std::int32_t cOsQuadrant = 16;
inline constexpr std::int32_t cOsIntersection = 32;
inline constexpr std::int32_t cOsInsertion = 64;
inline constexpr std::int32_t cOsPerpendicular = 128;

// What a snap, pick or rectangle test knows of the view. The matrix and point are observed; the
// caller keeps them alive for the search.
struct TFangContextInfo {
  std::uint8_t Fangrectwidth = 0;           // pick-box edge, pixels
  foundation::coord_convert map_fn;         // drawing point -> view pixel (the view's CAD_to_Screen)
  const foundation::Matrix* OCS = nullptr;  // the view's current object coordinate system
  foundation::TPoint3D* P = nullptr;        // the last reported point, for snaps that refer to it
  std::int32_t Tag = 0;
  const ICADTreeEntity* ExcludeEntity = nullptr;  // skipped by the search
};

// The best snap candidate found so far and the entities the pick box touched (observed, in the
// order the comparer gives them before the intersection search).
struct TFangResult {
  foundation::TPoint3D closest_vertex{};
  std::int32_t OsModeFlag = 0;
  double SquareDistance = 2147483647.0;  // squared pixel distance of the best candidate
  std::vector<ICADFangEntity*> EntityList;
  ICADTreeEntity* Entity = nullptr;  // the entity that produced the snap, nullptr when none
};

// What the intersection snap asks of an entity of the pick box (the entity classes implement it
// beside ICADTreeEntity).
class ICADFangEntity {
 public:
  virtual ~ICADFangEntity() = default;
  // Whether the entity sits in a block definition's entity list.
  virtual bool InBlockList() const = 0;
  // Tests the entity (number aIndex of Fangresult.EntityList) against the other listed entities near
  // the mouse point and records a hit with snap bit 32; true on a hit.
  virtual bool IsIntersection(foundation::TPoint& P, int aIndex, TFangContextInfo& FCI,
                              TFangResult& Fangresult) = 0;
};
// True when the first entity belongs before the second.
using TCADEntityComparer = std::function<bool(const ICADFangEntity* A, const ICADFangEntity* B)>;

// A timer of the interface thread: OnTimer runs every Interval milliseconds while enabled.
class ICADTimer {
 public:
  virtual ~ICADTimer() = default;
  virtual void SetEnabled(bool aValue) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetInterval(int aMilliseconds) = 0;
  virtual int Interval() const = 0;
  std::function<void()> OnTimer;
};

// The headless timer: it never fires by itself; Fire runs OnTimer once when enabled.
class TCADManualTimer : public ICADTimer {
 public:
  void SetEnabled(bool aValue) override { FEnabled = aValue; }
  bool Enabled() const override { return FEnabled; }
  void SetInterval(int aMilliseconds) override { FInterval = aMilliseconds; }
  int Interval() const override { return FInterval; }
  // How often the timer was switched on.
  int Starts() const { return FStarts; }
  void Restart() {
    FEnabled = true;
    ++FStarts;
  }
  void Fire() {
    if (FEnabled && OnTimer) OnTimer();
  }

 private:
  bool FEnabled = false;
  int FInterval = 0;
  int FStarts = 0;
};

// What the document gives its snap and zoom tools. Every view-related member may be called before
// the document has a view: View() is then nullptr and the view actions do nothing.
class ICADToolHost {
 public:
  virtual ~ICADToolHost() = default;

  // The view's navigation core, nullptr while the document has no view (or it is not initialised).
  virtual TCAD_ViewTransforms* View() = 0;
  // Repaints the view (its GL area) when there is one.
  virtual void InvalidateView() = 0;
  // The document's Draw (invalidates the view).
  virtual void Draw() = 0;
  virtual TUniversalCADList* Floors() = 0;
  // The globals' object-snap bits.
  virtual std::int32_t OSMode() const = 0;
  virtual TCAD_Fang* FangTool() = 0;
  virtual TCAD_Zoom* ZoomTool() = 0;
  // Sorts the pick box's entities before the intersection search; empty keeps their order.
  virtual TCADEntityComparer EntityComparer() const { return {}; }
  // The paper space's matrix when the current space is a paper space, nullptr for the model space.
  virtual const foundation::Matrix* CurrentPaperSpaceOCS() const { return nullptr; }

  // Snap options stack and window continuation of the document.
  virtual void SaveFangOptions() = 0;
  virtual void RestoreFangOptions() = 0;
  virtual void ContinueEvents() = 0;
  // TK_ABORTFANG (both parameters 0) to the main window, delivered before returning; nothing when
  // the document has no main window.
  virtual void SendAbortFang() = 0;
  // The platform's default message beep.
  virtual void Beep() = 0;

  // View buttons, cursor and axes.
  virtual void SetZoomFensterButtonDown(bool aValue) = 0;
  virtual void SetPanButtonDown(bool aValue) = 0;
  virtual bool RotateButtonDown() const = 0;
  virtual void SetRotateButtonDown(bool aValue) = 0;
  virtual TCADCursor GLAreaCursor() const = 0;
  virtual void SetGLAreaCursor(TCADCursor aCursor) = 0;
  virtual void ReleaseMouseCapture() = 0;
  virtual void SetShowCameraAxes(bool aValue) = 0;
  // Whether the left, right or middle mouse button is held now.
  virtual bool AnyMouseButtonDown() const = 0;
  // The mouse cursor in view pixels now.
  virtual foundation::TPoint CursorPosInView() const = 0;

  // Dragging of selected constructions.
  virtual bool VisibleMoving() const = 0;
  virtual bool IsMoving() const = 0;
  // False while the move style keeps x (vertical moves) / y (horizontal moves).
  virtual bool DragRastersX() const = 0;
  virtual bool DragRastersY() const = 0;
  virtual double MovingRaster() const = 0;
  // Hides the construction's single-line texts (and descendants) from its second entity on.
  virtual void HideTextsAfterFirstEntity(TUniversalCADObject& aConstruction) = 0;
  // Sets the drag origin and start point, zeroes the offsets, MoveStatus := msMoving, fires
  // OnMovingStarted with the snap tool as sender and invalidates the view.
  virtual void BeginMoving(const foundation::TPoint3D& aOrigin) = 0;
};

// Drag origin on the raster: x (when aRasterX) and y (when aRasterY) rounded to multiples of
// aMovingRaster / 1000 as Round(v / raster × 1000) × raster / 1000; nothing rounded for raster 0.
foundation::TPoint3D RasterDragOrigin(const foundation::TPoint3D& P, double aMovingRaster, bool aRasterX,
                                      bool aRasterY);

// One stroke of the snap marker: a primitive (line strip, line loop or separate lines) and its
// vertices in pixels (y up, z 0).
struct TFangMarkerStroke {
  TGLPrimitive Primitive = TGLPrimitive::LineStrip;
  std::vector<foundation::TPoint3D> Points;
};
// The snap marker of a snap bit about the pixel (x, y), 5 pixels from centre to edge. An unknown bit
// draws the end-point square.
std::vector<TFangMarkerStroke> FangMarkerStrokes(std::int32_t aFangTag, double x, double y);

// Where an entity of a construction takes its colour from under the snap tool's highlight style.
// csNormal: its own colour resolved (the layer's for index 256, the block's for index 0 in a block);
// csOwn: its colour entry or material as it is; csIndex: the standard colour ColorIndex; csBlend:
// its colour blended towards the standard colour ColorIndex by BlendIntensity (shared-colour
// blending). An entity list's own blend colour applies on top of any of them.
enum class TFangColourSource : unsigned char { csNormal, csOwn, csIndex, csBlend };
struct TFangHighlight {
  TFangColourSource Source = TFangColourSource::csNormal;
  std::int32_t ColorIndex = 0;
  bool LightingOff = false;
  std::uint8_t BlendIntensity = 0;
  friend bool operator==(const TFangHighlight&, const TFangHighlight&) = default;
};

// Common base of the window tools: the document and the rubber band.
class TCustomZoomRect {
 public:
  explicit TCustomZoomRect(ICADToolHost& aDocument) : FDocument(&aDocument) {}
  virtual ~TCustomZoomRect() = default;
  TCustomZoomRect(const TCustomZoomRect&) = delete;
  TCustomZoomRect& operator=(const TCustomZoomRect&) = delete;

  std::uint8_t FangRectWidth() const { return FFangRectWidth; }
  void SetFangRectWidth(std::uint8_t aValue) { FFangRectWidth = aValue; }
  TZoomrect& ZoomRect() { return FZoomRect; }
  const TZoomrect& ZoomRect() const { return FZoomRect; }
  // Draws the rubber band over the view's GL area.
  void RenderZoomrect(IGLRenderer& aRenderer, int aWidth, int aHeight) const;

 protected:
  ICADToolHost* FDocument;
  TZoomrect FZoomRect;
  foundation::TPoint3D FP1{};
  std::uint8_t FFangRectWidth = 10;
};

class TCAD_Fang : public TCustomZoomRect {
 public:
  using TOnFangPoint = std::function<void(const foundation::TPoint3D& P, TOnFangState State)>;
  using TNotifyEvent = std::function<void(TCAD_Fang& Sender)>;

  // The timer defaults to the headless TCADManualTimer; a window's document hands a real one in
  // (cad/view/cad_interface_timer.h).
  explicit TCAD_Fang(ICADToolHost& aDocument, std::unique_ptr<ICADTimer> aTimer = nullptr);
  ~TCAD_Fang() override;

  const foundation::TPoint3D& FangPunkt() const { return FFangPunkt; }
  std::int32_t FangTag() const { return FFangTag; }
  bool PunktGefangen() const { return FPunktGefangen; }
  TCADFang_Style FangStyle() const { return FFangStyle; }
  void SetFangStyle(TCADFang_Style aValue) { FFangStyle = aValue; }
  TCADSearch_Type SearchType() const { return FSearchType; }
  void SetSearchType(TCADSearch_Type aValue);
  bool DrawAfterSearchForConstruction() const { return FDrawAfterSearchForConstruction; }
  void SetDrawAfterSearchForConstruction(bool aValue) { FDrawAfterSearchForConstruction = aValue; }
  const foundation::TPoint3D& LastPoint() const { return FLastPoint; }
  void SetLastPoint(const foundation::TPoint3D& aValue) { FLastPoint = aValue; }
  TCADFang_Status Fangstatus() const { return FFangState; }
  const ICADTreeEntity* CurrentDrawEntity() const { return FCurrentDrawEntity; }
  void SetCurrentDrawEntity(const ICADTreeEntity* aValue) { FCurrentDrawEntity = aValue; }
  ICADTimer& FangTimer() { return *FFangTimer; }
  // Puts aTimer (200 ms, off, running the snap search) in place of the current timer, which stops;
  // null keeps the current one.
  void SetFangTimer(std::unique_ptr<ICADTimer> aTimer);
  int MausX() const { return FMausX; }
  int MausY() const { return FMausY; }

  TNotifyEvent OnConstructionsSelected;
  TOnFangPoint OnFangPoint;

  std::uint8_t SelectionColorBlendIntensity = 128;
  std::int32_t SelectionColor = 1;
  std::int32_t HighlightColor = 11;
  std::int32_t NotSelectionColor = 9;
  TIntegerList SelectedConstr;
  TIntegerList HighlightedConstr;
  TIntegerList SelectionPrioryList;

  // The draw style of a construction: selected, highlighted while nothing is selected, else layer.
  TSelectDrawStyle DrawStyleFor(std::int32_t aConstructionID) const;
  // The colour rule of the highlight style for an entity drawn in aDrawStyle. aColIndex is the
  // entity's colour index, aInBlock whether it sits in a block's list, aTextureEnabled whether its
  // material has an enabled texture.
  TFangHighlight Highlight(TSelectDrawStyle aDrawStyle, std::int32_t aColIndex, bool aInBlock,
                           bool aTextureEnabled) const;

  void DoConstructionsSelected();
  void MakeGrayAndHighlight(bool DatabaseSearch, bool dozoom);
  void DoSelectionConstrCancel() { SelectedConstr.Clear(); }
  // Click pick around P_ (view pixels); SelectedConstr when it stands, else nullptr (see the .cpp).
  TIntegerList* SearchForConstr_FromCAD(bool DeleteOldSelection, const foundation::coord_convert& mapfn,
                                        const foundation::Matrix& Mat, const foundation::TPoint& P_);
  bool SearchForConstr_FromID(std::int32_t ID, bool DeleteOldSelection, bool DatabaseSearch, bool dozoom);
  // Hover test; changes nothing but aList (when given).
  bool IsConstructionAtPoint(int x, int y, TIntegerList* aList);

  void FangFenster_Start() { FFangState = TCADFang_Status::fsWindow_FROM; }
  void FangFenster_Point(const foundation::TPoint3D& P1, const TCADShiftState& aShift);
  void FangFenster(foundation::TPoint P1, foundation::TPoint P2, const TCADShiftState& aShift);
  void FangFenster_Stop() { FFangState = TCADFang_Status::fsNothing; }

  // True when the tool took the event.
  bool HandleMouseDown(TCADMouseButton Button, const TCADShiftState& Shift, int X, int Y);
  bool HandleMouseMove(const TCADShiftState& Shift, int x, int y);
  bool HandleMouseUp(TCADMouseButton, const TCADShiftState&, int, int) { return false; }
  void PrepareZoomrect(const foundation::TPoint& Point);

  void DrawStart();
  void DrawStop();
  void FangMouseMove(int Maus_X, int Maus_Y);
  void ResetFang() { FPunktGefangen = false; }
  void FangCancel();
  // The snap search the timer runs.
  void DoFangTimer();
  void RenderFangPoint(IGLRenderer& aRenderer, int aWidth, int aHeight) const;
  // Starts dragging the first selected construction (when it may move).
  void StartMoving();

 private:
  void BindListEvents();
  void UnbindListEvents();
  void NotifyConstruction(std::int32_t aID);
  void SearchIntersection(foundation::TPoint& P, TFangContextInfo& aContext, TFangResult& aResult);
  // The drawing point under the stored mouse position (the snapped point when aUseFang and snapped).
  foundation::TPoint3D MousePoint(bool aUseFang) const;
  void RunConstructionSearch(const foundation::TPoint& P, const foundation::coord_convert& mapfn,
                             const foundation::Matrix& Mat, std::vector<std::int32_t>& aFound);

  foundation::TPoint3D FFangPunkt{};
  std::int32_t FFangTag = 0;
  bool FPunktGefangen = false;
  std::unique_ptr<ICADTimer> FFangTimer;
  int FMausX = 0;
  int FMausY = 0;
  TCADFang_Style FFangStyle = TCADFang_Style::fsRedAndGrey;
  TCADSearch_Type FSearchType = TCADSearch_Type::ftNone;
  bool FDrawAfterSearchForConstruction = true;
  foundation::TPoint3D FLastPoint{};
  TCADFang_Status FFangState = TCADFang_Status::fsNothing;
  const ICADTreeEntity* FCurrentDrawEntity = nullptr;
};

}  // namespace cad
