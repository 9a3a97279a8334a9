#include "cad/cad_view_transforms.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace cad {

namespace {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;

constexpr double cMarginFactor = 1.0 - foundation::cZoomMargin / 100.0;

// Rounds half to even; nothing for a value outside the 32-bit range or not finite.
std::optional<std::int32_t> RoundToPixel(double aValue) {
  const double r = std::nearbyint(aValue);
  if (!(r >= -2147483647.0 && r <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

TPoint3D Single(const TPoint3D& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// Detaches the handlers of both bars while positions are set and restores them on every way out.
class TScrollHandlerGuard {
 public:
  TScrollHandlerGuard(TScrollBarModel& aA, TScrollBarModel& aB)
      : FA(aA), FB(aB), FSavedA(std::move(aA.OnScroll)), FSavedB(std::move(aB.OnScroll)) {
    FA.OnScroll = nullptr;
    FB.OnScroll = nullptr;
  }
  ~TScrollHandlerGuard() {
    FA.OnScroll = std::move(FSavedA);
    FB.OnScroll = std::move(FSavedB);
  }
  TScrollHandlerGuard(const TScrollHandlerGuard&) = delete;
  TScrollHandlerGuard& operator=(const TScrollHandlerGuard&) = delete;

 private:
  TScrollBarModel& FA;
  TScrollBarModel& FB;
  std::function<void(TScrollCode, int&)> FSavedA;
  std::function<void(TScrollCode, int&)> FSavedB;
};

}  // namespace

TCAD_ViewTransforms::TCAD_ViewTransforms() {
  FCamera.Initialize();
}

void TCAD_ViewTransforms::Initialize() {
  FCamera.Initialize();
  FRootGLObject.ResetMatrix();
  FCurrentOCS = GetCurrentOCS();
  FInitialized = true;
}

void TCAD_ViewTransforms::SetViewerSize(int aWidth, int aHeight) {
  FViewport.Width = std::max(aWidth, 0);
  FViewport.Height = std::max(aHeight, 0);
}

void TCAD_ViewTransforms::SetDevicePixelRatio(double aValue) {
  FDevicePixelRatio = std::isfinite(aValue) && aValue > 0 ? aValue : 1.0;
}

TPoint TCAD_ViewTransforms::WidgetToViewer(double aX, double aY) const {
  const std::optional<std::int32_t> x = RoundToPixel(aX * FDevicePixelRatio);
  const std::optional<std::int32_t> y = RoundToPixel(aY * FDevicePixelRatio);
  return {x.value_or(0), y.value_or(0)};
}

TPoint TCAD_ViewTransforms::ViewerToWidget(TPoint aViewerPixel) const {
  const std::optional<std::int32_t> x = RoundToPixel(aViewerPixel.X / FDevicePixelRatio);
  const std::optional<std::int32_t> y = RoundToPixel(aViewerPixel.Y / FDevicePixelRatio);
  return {x.value_or(0), y.value_or(0)};
}

TSceneProjection TCAD_ViewTransforms::PrepareFrame() {
  FRendered = true;
  return TSceneProjection(FCamera, FViewport);
}

void TCAD_ViewTransforms::CancelZoom() {
  if (OnCancelZoom) OnCancelZoom();
}

void TCAD_ViewTransforms::Invalidate() {
  if (OnInvalidate) OnInvalidate();
}

// Transforms -------------------------------------------------------------------------------------

std::optional<TPoint> TCAD_ViewTransforms::ProjectToPixel(const TPoint3D& P, const Matrix* aOCS) const {
  const TPoint3D q = Single(foundation::TransformPoint(P, aOCS != nullptr ? *aOCS : GetCurrentOCS()));
  const std::optional<TPoint3D> s = TSceneProjection(FCamera, FViewport).WorldToScreen(q);
  const std::optional<std::int32_t> x = s ? RoundToPixel(s->x) : std::nullopt;
  const std::optional<std::int32_t> y = s ? RoundToPixel(s->y) : std::nullopt;
  if (!x || !y) return std::nullopt;
  return TPoint{*x, FViewport.Height - *y};
}

TPoint TCAD_ViewTransforms::CAD_to_Screen(const TPoint3D& P, const Matrix* aOCS) {
  if (!FRendered) return {};
  if (const std::optional<TPoint> pixel = ProjectToPixel(P, aOCS)) {
    FProjectionFailed = false;
    return *pixel;
  }
  ++FProjectionFailures;
  if (!FProjectionFailed) {
    // Undo the view change that made the drawing unprojectable, once per run of failures; the
    // run goes on through the projections the undo itself makes.
    Zoom_Vorher();
    FProjectionFailed = true;
  }
  return {};
}

foundation::coord_convert TCAD_ViewTransforms::CoordConvert() {
  return [this](const TPoint3D& p, const Matrix* m) { return CAD_to_Screen(p, m); };
}

// The fits measure the projection of the camera they are changing, whether or not a frame was
// drawn yet (the off-screen picture fits before its only frame).
foundation::coord_convert TCAD_ViewTransforms::FitConvert() const {
  return [this](const TPoint3D& p, const Matrix* m) { return ProjectToPixel(p, m).value_or(TPoint{}); };
}

TPoint3D TCAD_ViewTransforms::Screen_to_CAD3D(TPoint P1, const Matrix*) const {
  if (FViewport.Width <= 0 || FViewport.Height <= 0) return {};
  return TSceneProjection(FCamera, FViewport).ScreenToWorld(P1.X, P1.Y);
}

TPoint3D TCAD_ViewTransforms::Screen_to_CAD3D(TPoint P1, const TPoint3D& aPlanePoint,
                                              const TPoint3D& aPlaneNormal) const {
  const Matrix ocs = GetCurrentOCS();
  const TPoint3D p = foundation::TransformPointUnscaled(aPlanePoint, ocs);
  const TPoint3D n = foundation::TransformPointUnscaled(aPlaneNormal, ocs);
  const TSceneProjection projection(FCamera, FViewport);
  TPoint3D hit;
  TPoint3D dir;
  projection.ScreenRay(P1.X, P1.Y, hit, dir);
  if (const std::optional<TPoint3D> i = projection.ScreenVectorIntersectWithPlane(P1.X, P1.Y, p, n)) hit = *i;
  Matrix inverse = ocs;
  inverse.CADInvert(1e-40f);
  return foundation::TransformPointUnscaled(Single(hit), inverse);
}

// Zooming ----------------------------------------------------------------------------------------

void TCAD_ViewTransforms::Zoom(double Faktor) {
  if (!FInitialized) return;
  AddHistoryEntry();
  FCamera.SceneScale = static_cast<float>(FCamera.SceneScale * Faktor);
  ReSet_ScrollParams();
}

void TCAD_ViewTransforms::Zoom_Groesser() {
  CancelZoom();
  Zoom(FZoomSchrittweite);
}

void TCAD_ViewTransforms::Zoom_Kleiner() {
  CancelZoom();
  Zoom(1.0 / FZoomSchrittweite);
}

bool TCAD_ViewTransforms::IsPerspectiveWithViewport() const {
  return FCamera.CameraStyle != TGLCameraStyle::csOrthogonal && FViewport.Width >= 1 && FViewport.Height >= 1;
}

void TCAD_ViewTransforms::FitPrologue() {
  AddHistoryEntry();
  CancelZoom();
  FScrollRechts.Position = FScrollRechts.Min + (FScrollRechts.Max - FScrollRechts.Min) / 2;
  FScrollUnten.Position = FScrollUnten.Min + (FScrollUnten.Max - FScrollUnten.Min) / 2;
}

void TCAD_ViewTransforms::Zoom_Alles() {
  TScrollHandlerGuard guard(FScrollRechts, FScrollUnten);
  FitPrologue();
  if (!UpdateLimit) return;
  TCAD_ViewDimensions limits;
  FCurrentOCS = GetCurrentOCS();
  UpdateLimit(true, limits);
  FCamera.CenterCameraWithLimits(limits);
  if (IsPerspectiveWithViewport()) {
    FCamera.FocalLength = FCameraFocallength;
    UpdateLimit(false, limits);
    // The margin twice, as the parallel fit's margin on top of the measured one.
    FitPerspective(limits, FCurrentOCS, cMarginFactor * cMarginFactor);
  } else {
    FCamera.FocalLength = 1;
    const double s = limits.CalculateScaleFromLimits(FViewport.Width, FViewport.Height);
    FCamera.SceneScale = cMarginFactor * (s * FCamera.NearPlaneBias);
  }
  FCurrentOCS = GetCurrentOCS();
}

// A perspective picture is not linear in the camera's shift: the box's near face grows faster than
// its far face. A few rounds of measuring the projected box, scaling about the viewer's middle and
// shifting the camera across the view by the pixel offset of the box's middle (at the depth of that
// middle) settle both the size and the centre.
void TCAD_ViewTransforms::FitPerspective(const TCAD_ViewDimensions& aLimits, const Matrix& aOCS,
                                         double aFill) {
  constexpr int cRounds = 12;
  const double w = FViewport.Width;
  const double h = FViewport.Height;
  const foundation::TPointList corners = aLimits.GetCubePoints();
  TPoint3D middle{};
  for (const TPoint3D& p : corners) middle = middle + p * (1.0 / static_cast<double>(corners.size()));
  middle = Single(foundation::TransformPoint(middle, aOCS));
  for (int round = 0; round < cRounds; ++round) {
    const TSceneProjection projection(FCamera, FViewport);
    double loX = HUGE_VAL, loY = HUGE_VAL, hiX = -HUGE_VAL, hiY = -HUGE_VAL;
    for (const TPoint3D& p : corners) {
      const std::optional<TPoint3D> s = projection.WorldToScreen(Single(foundation::TransformPoint(p, aOCS)));
      if (!s) return;  // a corner at or behind the eye: the centred camera stays
      loX = std::min(loX, s->x);
      hiX = std::max(hiX, s->x);
      loY = std::min(loY, s->y);
      hiY = std::max(hiY, s->y);
    }
    const double fx = hiX - loX > 1e-9 ? w / (hiX - loX) : HUGE_VAL;
    const double fy = hiY - loY > 1e-9 ? h / (hiY - loY) : HUGE_VAL;
    const double f = aFill * std::min(fx, fy);
    if (!std::isfinite(f) || !(f > 0)) return;  // a box that projects to a point has no scale
    const double dx = (loX + hiX - w) / 2.0;
    const double dy = (loY + hiY - h) / 2.0;
    const TCameraFrame frame = CameraFrame(FCamera);
    const double upp = UnitsPerPixel(FCamera, FViewport, (middle - FCamera.Position).Dot(frame.Direction));
    FCamera.Position = FCamera.Position + frame.Right * (dx * upp) + frame.Up * (dy * upp);
    FCamera.SceneScale = FCamera.SceneScale * f;
    if (std::fabs(f - 1.0) < 1e-6 && std::fabs(dx) < 0.01 && std::fabs(dy) < 0.01) return;
  }
}

void TCAD_ViewTransforms::Zoom_Selected(const TPoint3D& Myemin, const TPoint3D& Myemax,
                                        const Matrix* aPaperSpaceOCS) {
  TScrollHandlerGuard guard(FScrollRechts, FScrollUnten);
  FitPrologue();
  const Matrix carry = aPaperSpaceOCS != nullptr ? *aPaperSpaceOCS : GetCurrentOCS();
  TPoint3D lo{2147483647.0, 2147483647.0, 2147483647.0};
  TPoint3D hi{-2147483647.0, -2147483647.0, -2147483647.0};
  for (const TPoint3D& corner : foundation::GetExtentsPoints(Myemin, Myemax)) {
    const TPoint3D c = foundation::TransformPoint(corner, carry);
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  TCAD_ViewDimensions limits;
  limits.Init(hi.x, hi.y, hi.z, lo.x, lo.y, lo.z);
  FCurrentOCS = GetCurrentOCS();
  FCamera.CenterCameraWithLimits(limits);
  if (IsPerspectiveWithViewport()) {
    FCamera.FocalLength = FCameraFocallength;
    FCamera.SceneScale *= limits.CalculateScaleFromLimitsPerspective(FViewport.Width, FViewport.Height,
                                                                     FitConvert(), FCurrentOCS);
  } else {
    FCamera.FocalLength = 1;
    FCamera.SceneScale = limits.CalculateScaleFromLimits(FViewport.Width, FViewport.Height);
  }
  FCurrentOCS = GetCurrentOCS();
}

void TCAD_ViewTransforms::Zoom_SelectedNew(const TPoint3D& Myemin, const TPoint3D& Myemax,
                                           const Matrix* aPaperSpaceOCS) {
  TScrollHandlerGuard guard(FScrollRechts, FScrollUnten);
  FitPrologue();
  foundation::TCubePoints cube;
  cube.Initialize(Myemin, Myemax);
  FCurrentOCS = GetCurrentOCS();
  cube.Transform(aPaperSpaceOCS != nullptr ? *aPaperSpaceOCS : GetCurrentOCS());
  FCamera.CenterCameraWithCubePoints(cube);
  if (IsPerspectiveWithViewport()) {
    cube.Initialize(Myemin, Myemax);
    FCamera.FocalLength = FCameraFocallength;
    FCamera.SceneScale *= cube.CalculateScaleFromCubePointsPerspective(FViewport.Width, FViewport.Height,
                                                                       FitConvert(), FCurrentOCS);
  } else {
    FCamera.FocalLength = 1;
    FCamera.SceneScale = cube.CalculateScaleFromCubePoints(FViewport.Width, FViewport.Height);
  }
  FCurrentOCS = GetCurrentOCS();
}

void TCAD_ViewTransforms::Zoom_Vorher() {
  if (FCamera.Viewmemory().Count() < 2) return;
  const std::unique_ptr<TViewMemoryItem> item = FCamera.Viewmemory().Pop();
  if (!item) return;
  FCamera.Restore(*item, FRootGLObject);
  ReSetCamera(false);
  ReSet_ScrollParams();
  Invalidate();
}

// Turning and moving -----------------------------------------------------------------------------

void TCAD_ViewTransforms::RotateAxis(TArtRotation ArtRotation, double ArtAngle) {
  switch (ArtRotation) {
    case TArtRotation::rotX:
      FRootGLObject.Pitch(ArtAngle);
      break;
    case TArtRotation::rotY:
      FRootGLObject.Turn(ArtAngle);
      break;
    case TArtRotation::rotZ:
      FRootGLObject.Roll(ArtAngle);
      break;
    case TArtRotation::rotO:
      break;
  }
  ReSetCamera(false);
  FCurrentOCS = GetCurrentOCS();
  ReSet_ScrollParams();
}

void TCAD_ViewTransforms::RotateAxis(const TPoint3D& Vector, double Angle) {
  FRootGLObject.RotateAbsolute(Single(Vector), static_cast<float>(Angle));
  ReSetCamera(false);
  FCurrentOCS = GetCurrentOCS();
  ReSet_ScrollParams();
}

void TCAD_ViewTransforms::Ansicht(TViewDirection ViewDirection) {
  AddHistoryEntry();
  FRootGLObject.ResetMatrix();
  FRootGLObject.ResetRotations();
  switch (ViewDirection) {
    case TViewDirection::vdFront:
      FRootGLObject.Pitch(90);
      break;
    case TViewDirection::vdBack:
      FRootGLObject.Pitch(90);
      FRootGLObject.Roll(180);
      break;
    case TViewDirection::vdLeft:
      FRootGLObject.Pitch(90);
      FRootGLObject.Roll(-90);
      break;
    case TViewDirection::vdRight:
      FRootGLObject.Pitch(90);
      FRootGLObject.Roll(90);
      break;
    case TViewDirection::vdTop:
      break;
    case TViewDirection::vdBottom:
      FRootGLObject.Pitch(180);
      FRootGLObject.Roll(180);
      break;
  }
  ReSetCamera(false);
  FCurrentOCS = GetCurrentOCS();
  if (OnZoomAllesBtnClick) OnZoomAllesBtnClick();
}

void TCAD_ViewTransforms::Reset_Matrix() {
  FCurrentOCS = foundation::IdentityMatrix;
  FCurrentOCS.At(1, 1) = -1;
  FCurrentOCS.At(2, 2) = -1;
  FRootGLObject.ResetMatrix();
  FCurrentOCS = GetCurrentOCS();
}

void TCAD_ViewTransforms::Move(double Ax, double Ay, double Az) {
  FCamera.Position = FCamera.Position + Single({Ax, Ay, Az});
  ReSetCamera(false);
  FCurrentOCS = GetCurrentOCS();
}

void TCAD_ViewTransforms::ReSetCamera(bool aDepthOfViewOnly) {
  if (!UpdateLimit) return;
  TCAD_ViewDimensions limits;
  UpdateLimit(true, limits);
  FCamera.ReSetCameraWithLimits(limits, aDepthOfViewOnly);
}

void TCAD_ViewTransforms::Pan(int Ax, int Ay) {
  try {
    const TSceneProjection projection(FCamera, FViewport);
    if (FCamera.CameraStyle == TGLCameraStyle::csOrthogonal) {
      const TPoint3D w0 = projection.ScreenToWorld(FAktPanStartpunkt.X, FAktPanStartpunkt.Y);
      const TPoint3D w1 = projection.ScreenToWorld(Ax, Ay);
      FCamera.Position = FCamera.Position + (w0 - w1);
    } else {
      const double h = FViewport.Height;
      const auto i0 = projection.ScreenVectorIntersectWithPlane(FAktPanStartpunkt.X, h - FAktPanStartpunkt.Y,
                                                                {0, 0, 0}, {0, 0, 1});
      const auto i1 = projection.ScreenVectorIntersectWithPlane(Ax, h - Ay, {0, 0, 0}, {0, 0, 1});
      if (i0 && i1) FCamera.Position = FCamera.Position + (*i0 - *i1);
    }
    ReSet_ScrollParams();
    Invalidate();
  } catch (...) {
    // A failed pan leaves the view as it was; the next move starts from here.
  }
  FAktPanStartpunkt = {Ax, Ay};
}

void TCAD_ViewTransforms::Mouse_Move(int X, int Y) {
  if (!FInitialized) return;
  const bool forced = FForceMouseMoveEvent && OnMouseMove;
  if (forced) OnMouseMove(X, Y);
  if (FSollViewStatus == TViewStatus::vsPan) {
    if (FPanActive) {
      Pan(X, Y);
    } else {
      FAktPanStartpunkt = {X, Y};
      FPanActive = true;
    }
    return;
  }
  if (!forced && OnMouseMove) OnMouseMove(X, Y);
}

void TCAD_ViewTransforms::SetViewStatus(TViewStatus aValue) {
  FSollViewStatus = aValue;
  FPanActive = false;
  ReSet_ScrollParams();
}

// Scroll bars ------------------------------------------------------------------------------------

void TCAD_ViewTransforms::CenterPicture() {
  FScrollRechts.Position = 500;
  FScrollUnten.Position = 500;
}

void TCAD_ViewTransforms::ReSet_ScrollParams() {
  TScrollHandlerGuard guard(FScrollRechts, FScrollUnten);
  const Matrix m = GetCurrentOCS();
  if (!FRendered || !UpdateLimit) return;
  const int w = FViewport.Width;
  const int h = FViewport.Height;
  const int cx = w / 2;
  const int cy = h / 2;
  TCAD_ViewDimensions limits;
  UpdateLimit(false, limits);
  std::int64_t minX = 2147483647, minY = 2147483647, maxX = -2147483647, maxY = -2147483647;
  if (FScrollsVisible) {
    for (const TPoint3D& p : limits.GetCubePoints()) {
      const TPoint s = CAD_to_Screen(p, &m);
      minX = std::min<std::int64_t>({minX, s.X, cx});
      maxX = std::max<std::int64_t>({maxX, s.X, cx});
      minY = std::min<std::int64_t>({minY, s.Y, cy});
      maxY = std::max<std::int64_t>({maxY, s.Y, cy});
    }
    const auto inside = [](std::int64_t v, int size) { return 0.1 * size <= v && v <= 0.9 * size; };
    FScrollUnten.Visible = !(inside(minX, w) && inside(maxX, w));
    FScrollRechts.Visible = !(inside(minY, h) && inside(maxY, h));
  }
  // A position that does not fit an integer (a bar left visible without a picture) is not set.
  const auto position = [](std::int64_t lo, std::int64_t hi, int c) -> std::optional<int> {
    double d = static_cast<float>(hi - lo);
    if (d < 1e-10) d = 1;
    const double step = std::trunc(static_cast<float>(1000.0 / d * static_cast<double>(hi - c)));
    if (!(std::fabs(step) < 1e9)) return std::nullopt;
    return 1000 - static_cast<int>(step);
  };
  if (FScrollUnten.Visible)
    if (const auto p = position(minX, maxX, cx)) FScrollUnten.Position = *p;
  if (FScrollRechts.Visible)
    if (const auto p = position(minY, maxY, cy)) FScrollRechts.Position = *p;
}

void TCAD_ViewTransforms::ScrollBars_Scroll(TScrollBarModel& aSender, TScrollCode ScrollCode,
                                            int& ScrollPos) {
  if (ScrollCode != TScrollCode::scEndScroll) FScrollbarlocked = true;
  double dx = 0;
  double dy = 0;
  int dH = 0;
  int dV = 0;
  TCAD_ViewDimensions limits;
  if (&aSender == &FScrollUnten) {
    FScrollUnten_Scrolling = true;
    dH = ScrollPos - FScrollUnten.Position;
    if (dH != 0 && UpdateLimit) {
      UpdateLimit(true, limits);
      dx = -dH * static_cast<double>(limits.X().Max() - limits.X().Min()) / 1000.0;
    }
  } else {
    FScrollRechts_Scrolling = true;
    dV = ScrollPos - FScrollRechts.Position;
    if (dV != 0 && UpdateLimit) {
      UpdateLimit(true, limits);
      dy = -dV * static_cast<double>(limits.Y().Max() - limits.Y().Min()) / 1000.0;
    }
  }
  aSender.Position = ScrollPos;
  if (ScrollCode == TScrollCode::scEndScroll) {
    FScrollbarlocked = false;
    FScrollRechts_Scrolling = false;
    FScrollUnten_Scrolling = false;
    ReSet_ScrollParams();
  }
  if (dH != 0 || dV != 0) {
    Move(-dx, dy, 0);
    Invalidate();
  }
}

}  // namespace cad
