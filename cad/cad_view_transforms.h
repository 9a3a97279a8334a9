// The headless core of the CAD view: the mapping between drawing points and viewer pixels and the
// view changes (zoom by a factor, to everything, to a box and back, rotation, standard views, reset,
// camera moves, panning, scroll-bar mapping). The GL widget and the off-screen renderer draw what
// this core describes: PrepareFrame gives the exact matrices they load, so CAD_to_Screen predicts
// where a vertex lands. Pixels count y from the top of the viewer unless a name says window
// coordinates (OpenGL, y up). Rotations in degrees. Every view change that the navigation defines
// as undoable pushes one history entry before it changes anything. Interface thread only; the
// limit callback's exceptions propagate, everything else is caught where the navigation says so.
#pragma once

#include <functional>
#include <optional>

#include "cad/cad_camera.h"
#include "cad/cad_limits.h"
#include "cad/scene_math.h"
#include "cad/scene_object.h"
#include "foundation/cad_utilities.h"

namespace cad {

enum class TArtRotation : unsigned char { rotX, rotY, rotZ, rotO };
enum class TViewDirection : unsigned char { vdFront, vdBack, vdLeft, vdRight, vdTop, vdBottom };
enum class TViewStatus : unsigned char { vsNothing, vsPan };
enum class TScrollCode : unsigned char {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

// A scroll bar of the view: position within Min..Max and the handler its movement calls.
struct TScrollBarModel {
  int Min = 0;
  int Max = 1000;
  int Position = 500;
  bool Visible = false;
  std::function<void(TScrollCode aCode, int& aScrollPos)> OnScroll;
};

class TCAD_ViewTransforms {
 public:
  // The document fills the limits with the drawing's extents (first argument: whether the caller
  // wants the extents as turned by the current object coordinate system).
  std::function<void(bool aTransformed, TCAD_ViewDimensions& aLimits)> UpdateLimit;
  std::function<void()> OnCancelZoom;
  std::function<void()> OnZoomAllesBtnClick;
  std::function<void(int aX, int aY)> OnMouseMove;
  std::function<void()> OnInvalidate;

  TCAD_ViewTransforms();

  // Camera at its start, root unturned, navigation enabled; before it Zoom does nothing.
  void Initialize();
  bool Initialized() const { return FInitialized; }
  void SetViewerSize(int aWidth, int aHeight);
  int ViewerWidth() const { return FViewport.Width; }
  int ViewerHeight() const { return FViewport.Height; }
  // Device pixels per widget (logical) pixel of the screen the viewer is on: the view measures in
  // device pixels, Qt hands mouse positions and places widgets in logical ones. A ratio that is not
  // a finite number above 0 is taken as 1.
  double DevicePixelRatio() const { return FDevicePixelRatio; }
  void SetDevicePixelRatio(double aValue);
  // A widget (logical) pixel as a viewer (device) pixel, rounded; and a viewer pixel as the widget
  // pixel to place something there (an in-place editor), rounded.
  foundation::TPoint WidgetToViewer(double aX, double aY) const;
  foundation::TPoint ViewerToWidget(foundation::TPoint aViewerPixel) const;
  // The projection of the next frame; from the first call on, CAD_to_Screen answers.
  TSceneProjection PrepareFrame();

  TCADCamera& ClientAreaCamera() { return FCamera; }
  TGLQMVBaseRootClass& RootGLObject() { return FRootGLObject; }
  TScrollBarModel& ScrollRechts() { return FScrollRechts; }
  TScrollBarModel& ScrollUnten() { return FScrollUnten; }
  bool ScrollsVisible() const { return FScrollsVisible; }
  void SetScrollsVisible(bool aValue) { FScrollsVisible = aValue; }
  double CameraFocallength() const { return FCameraFocallength; }
  void SetCameraFocallength(double aValue) { FCameraFocallength = aValue; }
  const foundation::Matrix& CurrentOCS() const { return FCurrentOCS; }
  // How often a projection failed (see CAD_to_Screen).
  int ProjectionFailures() const { return FProjectionFailures; }

  // Pixel of a drawing point through aOCS (the current object coordinate system when null).
  // (0, 0) before the first frame (the fits below need no frame: they project on their own). A projection
  // that fails (a point at or behind the eye of a perspective view, a non-finite point or a pixel beyond the
  // 32-bit range) also yields (0, 0); the first failure after a good projection undoes the last view change
  // (Zoom_Vorher).
  foundation::TPoint CAD_to_Screen(const foundation::TPoint3D& P, const foundation::Matrix* aOCS);
  foundation::coord_convert CoordConvert();
  // As CAD_to_Screen without the frame and without undoing anything: what the fits measure with.
  foundation::coord_convert FitConvert() const;
  // The world point on the camera's near plane under a viewer pixel; aOCS plays no part.
  foundation::TPoint3D Screen_to_CAD3D(foundation::TPoint P1, const foundation::Matrix* aOCS) const;
  // Where the view ray through a window pixel (y up) meets the plane, in drawing coordinates; a ray
  // parallel to the plane gives the ray's start on the near plane.
  foundation::TPoint3D Screen_to_CAD3D(foundation::TPoint P1, const foundation::TPoint3D& aPlanePoint,
                                       const foundation::TPoint3D& aPlaneNormal) const;
  foundation::Matrix GetCurrentOCS() const {
    return foundation::IdentityMatrix.MatrixMultiply(FRootGLObject.LocalMatrix());
  }

  void Zoom(double Faktor);
  void Zoom_Groesser();
  void Zoom_Kleiner();
  void Zoom_Alles();
  // aPaperSpaceOCS null: the model space (corners through the current object coordinate system).
  void Zoom_Selected(const foundation::TPoint3D& Myemin, const foundation::TPoint3D& Myemax,
                     const foundation::Matrix* aPaperSpaceOCS = nullptr);
  void Zoom_SelectedNew(const foundation::TPoint3D& Myemin, const foundation::TPoint3D& Myemax,
                        const foundation::Matrix* aPaperSpaceOCS = nullptr);
  void Zoom_Vorher();
  void RotateAxis(TArtRotation ArtRotation, double ArtAngle);
  void RotateAxis(const foundation::TPoint3D& Vector, double Angle);
  void Ansicht(TViewDirection ViewDirection);
  void Reset_Matrix();
  void Pan(int Ax, int Ay);
  void Move(double Ax, double Ay, double Az);
  void ReSetCamera(bool aDepthOfViewOnly);
  void CenterPicture();
  void ReSet_ScrollParams();
  void ScrollBars_Scroll(TScrollBarModel& aSender, TScrollCode ScrollCode, int& ScrollPos);
  void Mouse_Move(int X, int Y);
  void SetViewStatus(TViewStatus aValue);
  void SetForceMouseMoveEvent(bool aValue) { FForceMouseMoveEvent = aValue; }
  foundation::TPoint AktPanStartpunkt() const { return FAktPanStartpunkt; }
  void SetAktPanStartpunkt(foundation::TPoint aValue) { FAktPanStartpunkt = aValue; }

 private:
  void AddHistoryEntry() { FCamera.AddViewMemoryItem(FRootGLObject); }
  void CancelZoom();
  void Invalidate();
  bool IsPerspectiveWithViewport() const;
  void FitPrologue();
  // The viewer pixel of a drawing point through aOCS (the current one when null) by the camera as
  // it stands; none when the projection fails.
  std::optional<foundation::TPoint> ProjectToPixel(const foundation::TPoint3D& P,
                                                   const foundation::Matrix* aOCS) const;
  // Scales and shifts the perspective camera until the projected box fills the tighter direction
  // of the viewer to the margin factor and sits in its middle.
  void FitPerspective(const TCAD_ViewDimensions& aLimits, const foundation::Matrix& aOCS, double aFill);

  TCADCamera FCamera;
  TGLQMVBaseRootClass FRootGLObject;
  TSceneViewport FViewport;
  foundation::Matrix FCurrentOCS = foundation::IdentityMatrix;
  TScrollBarModel FScrollRechts;
  TScrollBarModel FScrollUnten;
  double FZoomSchrittweite = 1.25;
  double FCameraFocallength = 100.0;
  double FDevicePixelRatio = 1.0;
  bool FInitialized = false;
  bool FRendered = false;
  bool FScrollsVisible = true;
  bool FPanActive = false;
  bool FForceMouseMoveEvent = false;
  bool FProjectionFailed = false;
  int FProjectionFailures = 0;
  bool FScrollbarlocked = false;
  bool FScrollRechts_Scrolling = false;
  bool FScrollUnten_Scrolling = false;
  TViewStatus FSollViewStatus = TViewStatus::vsNothing;
  foundation::TPoint FAktPanStartpunkt;
};

}  // namespace cad
