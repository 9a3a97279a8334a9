// The root of one drawing of the CAD engine: it owns the object tree (floors > groups >
// constructions), the layer, text-style, dimension-style and line-type tables, the model spaces,
// paper spaces and layouts, the globals with the handle seed, the shared colours, a material library,
// the font manager, the drawing limits, the three interaction tools (snap and pick, zoom, window
// selection) and, once initialised, the view that shows it. It implements the interfaces through
// which tables, tree and tools reach their document, dispatches the view's mouse input to the tools,
// renders the tree in two passes (solid, then transparent), gives the view the drawing's limits,
// drags selected constructions on a raster and renders the drawing off screen into an image.
//
// Everything the document owns is freed in its destructor, the colour table after every entity
// holder. Lengths in drawing units. Identifiers of new tree objects count down from -100.
// The block list (cad/cad_blocks.h) lives as long as the document and outlives the object tree, so
// entities that own a block can release it when freed; New empties it. A tree object gets the entity
// list EntityListFactory makes (none while it is unset).
// DrawBitmap2 renders into a QImage, DrawMetafile into QPicture metafiles. The snap and zoom tools and the
// selection tool reach the document through ICADToolHost and ICADChooseHost. Interface thread only.
// The document itself needs neither Qt nor OpenGL: its off-screen renders are defined in cad/gl
// (link cad_gl to call them; they throw foundation::EDovettaError without an OpenGL driver) and its
// panel on a widget in cad/view (link cad_view).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_dialogs.h"
#include "cad/cad_dimstyles.h"
#include "cad/cad_fang.h"
#include "cad/cad_globals.h"
#include "cad/cad_layers.h"
#include "cad/cad_layouts.h"
#include "cad/cad_limits.h"
#include "cad/cad_linetypes.h"
#include "cad/cad_styles.h"
#include "cad/cad_table_interfaces.h"
#include "cad/cad_tree_interfaces.h"
#include "cad/cad_view.h"
#include "cad/cad_window_selection.h"
#include "cad/cad_zoom.h"
#include "cad/scene_colors.h"
#include "cad/scene_render.h"
#include "cad/uni_cad_object.h"
#include "foundation/point.h"

class QImage;
class QPicture;
class QWidget;

namespace cad {

class TFontManager;
class TCAD_Document;
class TCAD_BlockList;
struct TMetafilePrint;  // cad/gl/cad_document_metafile.h

enum class TMove_Status : unsigned char { msNone, msMoving };
enum class TMove_Style : unsigned char { msAll, msHorz, msVert };

// The snap options of one interaction, kept so that a zoom or pan can change them and put them
// back. SearchType holds the value of the snap tool's TCADSearch_Type.
class TFangStackItem {
 public:
  bool ShowAttribs = false;
  bool ZoomAvailable = false;
  std::uint8_t SearchType = 0;
  std::uint16_t Brennweite = 0;
  int ID = 0;

  void Assign(const TFangStackItem& Source);
};

class TFangStack {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TFangStackItem& Add();
  void Push(bool aShowAttribs, bool aZoomAvailable, std::uint8_t aSearchTyp, std::uint16_t aBrennweite);
  // Copies the last item's values into the arguments and removes it; an empty stack leaves them.
  void Pop(bool& aShowAttribs, bool& aZoomAvailable, std::uint8_t& aSearchTyp, std::uint16_t& aBrennweite);
  // Throws foundation::EListError outside 0..Count-1.
  TFangStackItem& GetItems(int Index);
  void SetItems(int Index, const TFangStackItem& Value) { GetItems(Index).Assign(Value); }
  // nullptr when no item has the identifier.
  TFangStackItem* FindItemID(int ID);
  void Delete(int Index);

 private:
  std::vector<std::unique_ptr<TFangStackItem>> FItems;
  int FNextID = 0;
};

// A paper space as far as the document needs one: its layout's handle, its extents and its own
// object coordinate system. The paper spaces themselves are in cad/cad_paperspaces.h.
class ICADPaperSpace {
 public:
  virtual ~ICADPaperSpace() = default;
  virtual std::string LayoutHandle() const = 0;
  // Widens the box by the space's extents; false when it has none.
  virtual bool Extents(foundation::TPoint3D& emax, foundation::TPoint3D& emin) const = 0;
  virtual foundation::Matrix OCS() const = 0;
};
class TCAD_PaperSpaceList;

// One named material of the library entities' private brushes name.
// A material with TextureEnabled and a Texture draws its filled surfaces with the picture (modulated
// by the material's lit colour, so a white material shows the picture's own colours) while the
// document fills surfaces; the picture is shared by the copies of the library.
// What draws a library material in more than one pass: Apply before the first pass, UnApply after
// each; UnApply's true asks for another pass of the same drawing.
class IGLLibMaterialShader {
 public:
  virtual ~IGLLibMaterialShader() = default;
  virtual void Apply(TRenderContextInfo& rci) = 0;
  virtual bool UnApply(TRenderContextInfo& rci) = 0;
};

struct TGLLibMaterial {
  std::string Name;
  TGLMaterial Material;
  TGLBlendingMode BlendingMode = TGLBlendingMode::bmOpaque;
  bool TextureEnabled = false;
  std::shared_ptr<const TGLTextureImage> Texture = nullptr;
  // Nothing: one pass.
  std::shared_ptr<IGLLibMaterialShader> Shader = nullptr;
};
class TGLMaterialLibrary {
 public:
  std::vector<TGLLibMaterial> Materials;
  const TGLLibMaterial* LibMaterialByName(const std::string& aName) const;
  // Replaces the materials by copies of aSource's.
  void Assign(const TGLMaterialLibrary& aSource) { Materials = aSource.Materials; }
};

// The deleter of the font manager, whose class lives in its own file.
struct TFontManagerDeleter {
  void operator()(TFontManager* aPart) const;
};
// The same for the paper space list.
struct TPaperSpaceListDeleter {
  void operator()(TCAD_PaperSpaceList* aPart) const;
};

class TCAD_Document : public ICADTablesDocument,
                      public ICADTreeDocument,
                      public ICADDimStyleDocument,
                      public ICADLayoutsDocument,
                      public ICADToolHost,
                      public ICADChooseHost {
 public:
  using TMainMessageHandler =
      std::function<void(TCADEngineMessage aMessage, std::intptr_t wParam, std::intptr_t lParam)>;

  // Empty tables until New; no view until Initialize.
  TCAD_Document();
  ~TCAD_Document() override;
  TCAD_Document(const TCAD_Document&) = delete;
  TCAD_Document& operator=(const TCAD_Document&) = delete;

  // The view of aWidth x aHeight pixels (without widget), bound to this document, scroll bars hidden.
  void Initialize(int aWidth, int aHeight);
  // As Initialize with aParent's size, then the view's Qt panel on aParent (cad/view).
  void Initialize(QWidget* aParent);
  void New(bool StandardFloor_anlegen);

  // Current objects and identifiers.
  std::int32_t UniObjectID() const { return FUniobjectID; }
  void SetUniObjectID(std::int32_t aValue) { FUniobjectID = aValue; }
  TCAD_View* CurrentView() const { return FCADView.get(); }
  TUniversalCADObject* CurrentFloor() const { return FCurrentFloor; }
  TUniversalCADObject* CurrentGroup() const { return FCurrentGroup; }
  TUniversalCADObject* CurrentConstruction() const { return FCurrentConstruction; }
  void SetCurPosition(int Floorinx, int Groupinx, int Coinx);
  void OnlyIndexedFloorVisible(int Index);
  bool IsThereAVisibleLayer(const TUniversalCADObject& Construction_) const;
  int GetCurrentLayerIndex() const;
  int GetCurrentLTypeIndex() const;
  TCAD_DimStyle* CurrentDimStyle() const override { return FCurrentDimStyle; }
  void SetCurrentDimStyle(TCAD_DimStyle* aValue) override { FCurrentDimStyle = aValue; }
  bool ShowAttribs() const { return FShowAttribs; }
  void SetShowAttribs(bool aValue) { FShowAttribs = aValue; }

  // The current space: the standard model space after New, a paper space, or none.
  TCAD_ModelSpace* CurrentModelSpace() const { return FCurrentModelSpace; }
  ICADPaperSpace* CurrentPaperSpace() const { return FCurrentPaperSpace; }
  void SetCurrentSpace(TCAD_ModelSpace* aSpace);
  void SetCurrentSpace(ICADPaperSpace* aSpace);
  void ClearCurrentSpace();

  // Owned parts.
  TCAD_DimStyleList& DimStyles() { return FDimStyles; }
  TCAD_ModelSpaceList& ModelSpaces() { return FModelSpaces; }
  TCAD_PaperSpaceList& PaperSpaces() { return *FPaperSpaces; }
  TCAD_LayoutList& Layouts() { return FLayouts; }
  // The document's block table (never null).
  TCAD_BlockList& Blockliste() const { return *FBlockList; }
  // The same, or nullptr once the document has begun to free it (what goes with it may still ask).
  TCAD_BlockList* BlocklisteIfAny() const { return FBlockList.get(); }
  TCAD_Choose& Choose() { return *FChoose; }
  TCAD_Fang& Fang() { return *FFang; }
  TCAD_Zoom& Zoom() { return *FZoom; }
  TFontManager* FontManager() const { return FGLFontManager.get(); }
  TQMVCADColors& ColorLibrary() { return *FCADColors; }
  TGLMaterialLibrary& MaterialLibrary() { return FMaterialLibrary; }
  // Copies aValue's materials; null changes nothing.
  void SetMaterialLibrary(const TGLMaterialLibrary* aValue);
  TCAD_ViewDimensions& DrawingLimits() { return FDrawingLimits; }
  TFangStack& FangStack() { return FFangStack; }
  foundation::TPointList& Point3DList_Speicher() { return FPoint3DList_Speicher; }
  foundation::TPoint3D CurrentWCS{};
  // Makes the entity list of every new construction (set by the entity module).
  std::function<std::unique_ptr<ICADTreeEntityList>()> EntityListFactory;
  // Receives the engine messages the document sends (TK_ABORTFANG), synchronously.
  TMainMessageHandler Mainhandle;
  void SendMainMessage(TCADEngineMessage aMessage, std::intptr_t wParam, std::intptr_t lParam) const;
  // Dimension-style notifications; unset: they are dropped.
  std::function<void(std::int32_t aCode, const Ttkerrorarray* aPayload)> OnDimStyleNotification;
  // The dialogs of the tables; the default answers "No" and records the question.
  void SetDialogs(ICADDialogs* aDialogs) { FDialogs = aDialogs != nullptr ? aDialogs : &FRecordingDialogs; }
  TRecordingCADDialogs& RecordingDialogs() { return FRecordingDialogs; }

  // Rendering and drawing (Draw: see the tool host below).
  void DrawAndReNewOldZoom();
  void Render(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  void DoBeforeRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  void DoAfterRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  TGLOnBaseRootRender OnBeforeRender;
  TGLOnBaseRootRender OnAfterRender;
  void UpdateTLimit(bool aTransformed, TCAD_ViewDimensions& aCADLimits);
  // Frees what the document's texts (and, through OnReleaseContext, its entities) made in aContext;
  // an off-screen render calls it at the end of each of its frames, its context still current.
  void ReleaseContext(IGLRenderer& aContext);
  std::function<void(IGLRenderer& aContext)> OnReleaseContext;
  // Runs aMeasure with a context that draws nothing but lets texts take their fonts and measure
  // themselves, as a layout needs before the first frame (a dimension's extents); what the texts
  // took in it is freed when aMeasure returns.
  void WithMeasuringContext(const std::function<void(TRenderContextInfo& aRci)>& aMeasure);
  // The view's current picture at the view's size (cad/gl).
  QImage DrawBitmap();
  // Renders off screen into aBitmap's size: with aScale the whole drawing is fitted and zoomed by
  // aZoomFactor, without it the view's camera is taken as it is. Needs a view; no display (cad/gl).
  // aSamples > 1 smooths the picture by multisampling (a printed picture asks for 4); 0 draws every
  // pixel exactly.
  void DrawBitmap2(QImage& aBitmap, double aZoomFactor, bool aScale, int aSamples = 0);
  // The view's current picture into aBitmap's size, marked with the resolution aDpi (0: the
  // screen's 96); nothing for a null aBitmap or without a view (cad/gl).
  void DrawBitmap(QImage* aBitmap, int aDpi);
  // The whole drawing, fitted and zoomed by aKorrekturfaktor, into the metafile's bounding rectangle
  // (its width and height, set by the caller), as an image stretched onto the metafile's canvas.
  // Needs a view and a non-empty rectangle (cad/gl).
  void DrawMetafile(QPicture& aMetafile, double aKorrekturfaktor);
  // The same picture once for all tiles: the whole drawing at mcols x mrows times the first tile's
  // size, cut into tiles row by row, each stretched onto its metafile's rectangle (cad/gl).
  void DrawMetafile(TMetafilePrint& aMetaarray, double aKorrekturfaktor);

  // View events.
  void DoCADViewPaint(void* Sender);
  void DoCADViewZoomFensterClick(void* Sender);
  void DoCADViewPanClick(void* Sender);
  void DoCADViewCancelZoom();
  void DoCADViewZoomAllesClick();
  void DoCADViewZoomVorherClick(void* Sender);
  void DoCADViewZoomGroesserClick(void* Sender);
  void DoCADViewZoomKleinerClick(void* Sender);
  void DoCADViewZoomOriginClick(void* Sender);
  void DoCADViewRotateClick(void* Sender);
  void DoCADViewMouseDown(void* Sender, TCADMouseButton Button, TCADShiftState Shift, int X, int Y);
  void DoCADViewMouseMove(void* Sender, TCADShiftState Shift, int X, int Y);
  void DoCADViewMouseUp(void* Sender, TCADMouseButton Button, TCADShiftState Shift, int X, int Y);
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMoving;

  // Dragging selected constructions.
  TMove_Status MoveStatus() const { return FMoveStatus; }
  void SetMoveStatus(TMove_Status aValue) { FMoveStatus = aValue; }
  TMove_Style MoveStyle() const { return FMoveStyle; }
  void SetMoveStyle(TMove_Style aValue) { FMoveStyle = aValue; }
  bool VisibleMoving() const override { return FVisibleMoving; }
  void SetVisibleMoving(bool aValue) { FVisibleMoving = aValue; }
  double MovingRaster() const override { return FMovingRaster; }
  void SetMovingRaster(double aValue) { FMovingRaster = aValue; }
  double HorzDiff() const { return FHorzDiff; }
  double VertDiff() const { return FVertDiff; }
  // Begins a drag at aOldPoint (drawing units): the snap tool's start of a drag.
  void StartMoving(const foundation::TPoint3D& aOldPoint, void* Sender);
  // One drag step towards the drawing point P (the cursor unprojected).
  void MoveStep(const foundation::TPoint3D& P);
  void MoveSelectedConstructions(foundation::TPoint3D d);
  const foundation::TPoint3D& OldPoint() const { return FOldPoint; }
  TNotifyEvent OnMovingStarted;
  TNotifyEvent OnMoving;
  TNotifyEvent OnMovingStopped;

  // ICADTablesDocument
  TCAD_Globals& Globals() override { return FGlobals; }
  TCAD_LayerList& Layers() override { return FLayers; }
  TCAD_StyleList& Styles() override { return FStyles; }
  TCAD_LTypeList& LTypes() override { return FLTypes; }
  ICADDialogs& Dialogs() override { return *FDialogs; }
  std::int16_t CurrentColIndex() const override { return FCurrentColIndex; }
  void SetCurrentColIndex(std::int16_t aValue) override { FCurrentColIndex = aValue; }
  std::string CurrentEntityhandle() const override { return FEntityhandle; }
  void SetCurrentEntityhandle(const std::string& aValue) override { FEntityhandle = aValue; }
  TCAD_Layer* CurrentLayer() const override { return FCurrentLayer; }
  void SetCurrentLayer(TCAD_Layer* aValue) override { FCurrentLayer = aValue; }
  TCAD_Style* CurrentStyle() const override { return FCurrentStyle; }
  void SetCurrentStyle(TCAD_Style* aValue) override { FCurrentStyle = aValue; }
  TCAD_LType* CurrentLType() const override { return FCurrentLType; }
  void SetCurrentLType(TCAD_LType* aValue) override { FCurrentLType = aValue; }
  TUniversalCADList* Floors() const override { return FFloors.get(); }
  TUniversalCADList* Floors() override { return FFloors.get(); }
  std::vector<ICADLTypeEntityList*> BlockEntityLists() const override;
  bool BlocksUseLayer(std::int32_t LayerID_) const override;
  bool BlocksUseStyle(const std::string& Stylename_) const override;

  // ICADTreeDocument
  std::int32_t FindNextFreeID() override;
  void SetCurrentFloor(TUniversalCADObject* aObject) override { FCurrentFloor = aObject; }
  void SetCurrentGroup(TUniversalCADObject* aObject) override { FCurrentGroup = aObject; }
  void SetCurrentConstruction(TUniversalCADObject* aObject) override { FCurrentConstruction = aObject; }
  std::unique_ptr<ICADTreeEntityList> NewEntityList() override;
  bool HasSelectedConstructions() const override;
  bool IsSelectedConstruction(std::int32_t aID) const override;
  bool IsHighlightedConstruction(std::int32_t aID) const override;

  // ICADDimStyleDocument
  bool BlocksUseDimStyle(const std::string& StyleHandle_) const override;
  void DimStyleNotification(std::int32_t aCode, const Ttkerrorarray* aPayload) override;

  // ICADLayoutsDocument
  std::vector<std::string> PaperSpaceLayoutHandles() const override;

  // ICADToolHost
  TCAD_ViewTransforms* View() override { return FCADView.get(); }
  void InvalidateView() override;
  void Draw() override;
  std::int32_t OSMode() const override { return FGlobals.OSMode(); }
  TCAD_Fang* FangTool() override { return FFang.get(); }
  TCAD_Zoom* ZoomTool() override { return FZoom.get(); }
  const foundation::Matrix* CurrentPaperSpaceOCS() const override;
  void SaveFangOptions() override;
  void RestoreFangOptions() override;
  void ContinueEvents() override;
  void SendAbortFang() override { SendMainMessage(TCADEngineMessage::TK_ABORTFANG, 0, 0); }
  // Counted; the Qt application beeps when there is one.
  void Beep() override;
  int BeepCount() const { return FBeepCount; }
  void SetZoomFensterButtonDown(bool aValue) override;
  void SetPanButtonDown(bool aValue) override;
  bool RotateButtonDown() const override;
  void SetRotateButtonDown(bool aValue) override;
  TCADCursor GLAreaCursor() const override { return FGLAreaCursor; }
  void SetGLAreaCursor(TCADCursor aCursor) override;
  void ReleaseMouseCapture() override {}
  // A change repaints the view; the axes are drawn with the overlays of each frame.
  void SetShowCameraAxes(bool aValue) override;
  bool ShowCameraAxes() const { return FShowCameraAxes; }
  // The three axes of the drawing through the middle of its limits, turning with it: x red, y green,
  // z blue, the negative halves darker, each as long as the limits' diagonal.
  void RenderCameraAxes(IGLRenderer& aRenderer) const;
  bool AnyMouseButtonDown() const override;
  foundation::TPoint CursorPosInView() const override;
  bool IsMoving() const override { return FMoveStatus == TMove_Status::msMoving; }
  bool DragRastersX() const override { return FMoveStyle != TMove_Style::msVert; }
  bool DragRastersY() const override { return FMoveStyle != TMove_Style::msHorz; }
  // Hides every text among the construction's entities after its first entity.
  void HideTextsAfterFirstEntity(TUniversalCADObject& aConstruction) override;
  void BeginMoving(const foundation::TPoint3D& aOrigin) override;

  // ICADChooseHost
  TFangContextInfo& WindowFangContext(int aFangrectwidth) override;
  std::vector<std::int32_t> SelectedConstructionIDs() const override;
  void SetRubberBandStart(const foundation::TPoint& aPoint) override {
    FChooseRect.SetZoomStartPoint(aPoint);
  }
  void SetRubberBandEnd(const foundation::TPoint& aPoint) override { FChooseRect.SetZoomEndPoint(aPoint); }
  void SetRubberBandDragging(bool aValue) override;
  void SetViewStatusNothing() override;
  TZoomrect& ChooseRect() { return FChooseRect; }

 private:
  void BindView(TCAD_View& aView, bool aWithInput);
  void EmptySelectedConstructions();

  std::int32_t FUniobjectID = -1;
  std::unique_ptr<TCAD_View> FCADView;
  foundation::TPointList FPoint3DList_Speicher;
  TUniversalCADObject* FCurrentFloor = nullptr;
  TUniversalCADObject* FCurrentGroup = nullptr;
  TUniversalCADObject* FCurrentConstruction = nullptr;
  std::int16_t FCurrentColIndex = 256;
  TCAD_Layer* FCurrentLayer = nullptr;
  TCAD_Style* FCurrentStyle = nullptr;
  TCAD_DimStyle* FCurrentDimStyle = nullptr;
  TCAD_LType* FCurrentLType = nullptr;
  bool FShowAttribs = false;
  TMove_Status FMoveStatus = TMove_Status::msNone;
  TMove_Style FMoveStyle = TMove_Style::msAll;
  bool FVisibleMoving = false;
  bool FShowCameraAxes = false;
  int FBeepCount = 0;
  TCADCursor FGLAreaCursor = TCADCursor::crDefault;
  TZoomrect FChooseRect;
  TFangContextInfo FWindowFangContext;
  foundation::Matrix FWindowOCS = foundation::IdentityMatrix;
  foundation::Matrix FPaperSpaceOCS = foundation::IdentityMatrix;
  foundation::TPoint3D FOldPoint{};
  double FStartPointX = 0.0;
  double FStartPointY = 0.0;
  double FHorzDiff = 0.0;
  double FVertDiff = 0.0;
  double FMovingRaster = 1.0;
  std::string FEntityhandle;
  TCAD_ModelSpace* FCurrentModelSpace = nullptr;
  ICADPaperSpace* FCurrentPaperSpace = nullptr;
  std::int32_t FInitialID = -100;
  TRecordingCADDialogs FRecordingDialogs;
  ICADDialogs* FDialogs = &FRecordingDialogs;

  // Declared in reverse order of destruction: the tables go first, the selection tool before the
  // floors, the colour table after every entity holder, the view last.
  std::unique_ptr<TQMVCADColors> FCADColors;
  TGLMaterialLibrary FMaterialLibrary;
  // The measuring context outlives the fonts that could hold glyphs made in it.
  std::unique_ptr<IGLRenderer> FMeasuringRenderer;
  std::unique_ptr<TFontManager, TFontManagerDeleter> FGLFontManager;
  TCAD_ViewDimensions FDrawingLimits;
  TFangStack FFangStack;
  TCAD_Globals FGlobals{this};
  std::unique_ptr<TCAD_Zoom> FZoom;
  TCAD_ModelSpaceList FModelSpaces{this};
  std::unique_ptr<TCAD_PaperSpaceList, TPaperSpaceListDeleter> FPaperSpaces;
  std::unique_ptr<TCAD_Fang> FFang;
  TCAD_LayoutList FLayouts{this};
  std::unique_ptr<TCAD_BlockList> FBlockList;
  std::unique_ptr<TUniversalCADList> FFloors;
  std::unique_ptr<TCAD_Choose> FChoose;
  TCAD_LayerList FLayers{this};
  TCAD_DimStyleList FDimStyles{this};
  TCAD_StyleList FStyles{this};
  TCAD_LTypeList FLTypes{this};
};

}  // namespace cad
