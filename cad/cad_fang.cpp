#include "cad/cad_fang.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cad/cad_view_transforms.h"
#include "cad/cad_zoom.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// Pixels beyond the integer range clamp rather than overflow.
std::int32_t RoundPixel(double aValue) {
  if (std::isnan(aValue)) return 0;
  constexpr double cMax = std::numeric_limits<std::int32_t>::max();
  constexpr double cMin = std::numeric_limits<std::int32_t>::min();
  if (aValue >= cMax) return std::numeric_limits<std::int32_t>::max();
  if (aValue <= cMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::nearbyint(aValue));
}

TPoint Rounded(const TPoint3D& P) {
  return {RoundPixel(P.x), RoundPixel(P.y)};
}

bool IsFloor(const TUniversalCADObject& o) {
  return o.TypID() == cTypFloor || o.TypID() == 1;
}
bool IsGroup(const TUniversalCADObject& o) {
  return o.TypID() == cTypGroup || o.TypID() == 2;
}
bool IsConstruction(const TUniversalCADObject& o) {
  return o.TypID() == cTypConstruction || o.TypID() == 3;
}

// The first child of an object; a missing one is a failure of the selection by identifier.
TUniversalCADObject& FirstChild(const TUniversalCADObject& aObject) {
  if (aObject.ChildList() == nullptr) throw foundation::EListError(0);
  return *aObject.ChildList()->Get(0);
}

// Round half to even, as the platform's rounding of the drag raster did.
double RoundRaster(double aValue, double aRaster) {
  const double r = std::nearbyint(aValue / aRaster * 1000.0) * aRaster / 1000.0;
  return std::isfinite(r) ? r : aValue;
}

TFangMarkerStroke Stroke(TGLPrimitive aPrimitive, std::vector<TPoint3D> aPoints) {
  return {aPrimitive, std::move(aPoints)};
}

}  // namespace

TPoint3D RasterDragOrigin(const TPoint3D& P, double aMovingRaster, bool aRasterX, bool aRasterY) {
  if (aMovingRaster == 0.0) return P;
  TPoint3D r = P;
  if (aRasterX) r.x = RoundRaster(P.x, aMovingRaster);
  if (aRasterY) r.y = RoundRaster(P.y, aMovingRaster);
  return r;
}

std::vector<TFangMarkerStroke> FangMarkerStrokes(std::int32_t aFangTag, double x, double y) {
  using enum TGLPrimitive;
  const auto octagon = [&] {
    std::vector<TPoint3D> p;
    for (int i = 0; i < 8; ++i) {
      const double a = 2.0 * std::numbers::pi * i / 8.0;
      p.push_back({x + 5.0 * std::cos(a), y + 5.0 * std::sin(a), 0});
    }
    return Stroke(LineLoop, p);
  };
  switch (aFangTag) {
    case cOsMidPoint:
      return {Stroke(LineStrip, {{x, y + 5, 0}, {x - 5, y - 5, 0}, {x + 5, y - 5, 0}, {x, y + 5, 0}})};
    case cOsCenter:
      return {octagon()};
    case cOsNode:
      return {octagon(),
              Stroke(Lines, {{x - 5, y + 5, 0}, {x + 5, y - 5, 0}, {x - 5, y - 5, 0}, {x + 5, y + 5, 0}})};
    case cOsQuadrant:
      return {Stroke(LineStrip, {{x - 5, y, 0}, {x, y + 5, 0}, {x + 5, y, 0}, {x, y - 5, 0}, {x - 5, y, 0}})};
    case cOsIntersection:
      return {Stroke(Lines, {{x - 5, y + 5, 0}, {x + 5, y - 5, 0}, {x + 5, y + 5, 0}, {x - 5, y - 5, 0}})};
    case cOsInsertion:
      return {Stroke(LineStrip, {{x - 2, y - 2, 0},
                                 {x - 2, y - 5, 0},
                                 {x + 5, y - 5, 0},
                                 {x + 5, y + 2, 0},
                                 {x + 2, y + 2, 0},
                                 {x + 2, y + 5, 0},
                                 {x - 5, y + 5, 0},
                                 {x - 5, y - 2, 0},
                                 {x - 2, y - 2, 0}})};
    case cOsPerpendicular:
      // The right-angle mark is a stroke of its own, not joined to the foot.
      return {Stroke(LineStrip, {{x - 5, y + 5, 0}, {x - 5, y - 5, 0}, {x + 5, y - 5, 0}}),
              Stroke(LineStrip, {{x - 5, y, 0}, {x, y, 0}, {x, y - 5, 0}})};
    default:
      return {Stroke(
          LineStrip,
          {{x - 5, y + 5, 0}, {x + 5, y + 5, 0}, {x + 5, y - 5, 0}, {x - 5, y - 5, 0}, {x - 5, y + 5, 0}})};
  }
}

// TCustomZoomRect -------------------------------------------------------------------------------

void TCustomZoomRect::RenderZoomrect(IGLRenderer& aRenderer, int aWidth, int aHeight) const {
  FZoomRect.Render(aRenderer, aWidth, aHeight);
}

// TCAD_Fang -------------------------------------------------------------------------------------

TCAD_Fang::TCAD_Fang(ICADToolHost& aDocument, std::unique_ptr<ICADTimer> aTimer)
    : TCustomZoomRect(aDocument), FFangTimer(std::make_unique<TCADManualTimer>()) {
  FFangTimer->SetInterval(200);
  FFangTimer->OnTimer = [this] { DoFangTimer(); };
  SetFangTimer(std::move(aTimer));
  BindListEvents();
}

void TCAD_Fang::SetFangTimer(std::unique_ptr<ICADTimer> aTimer) {
  if (!aTimer) return;
  FFangTimer->SetEnabled(false);
  FFangTimer->OnTimer = nullptr;
  FFangTimer = std::move(aTimer);
  FFangTimer->SetInterval(200);
  FFangTimer->SetEnabled(false);
  FFangTimer->OnTimer = [this] { DoFangTimer(); };
}

TCAD_Fang::~TCAD_Fang() {
  // Emptying the lists below must call back nothing: the tree may already be gone.
  UnbindListEvents();
  SelectionPrioryList.Clear();
  FFangTimer->SetEnabled(false);
  FFangTimer->OnTimer = nullptr;
  HighlightedConstr.Clear();
  SelectedConstr.Clear();
  OnConstructionsSelected = nullptr;
}

void TCAD_Fang::BindListEvents() {
  for (TIntegerList* list : {&SelectedConstr, &HighlightedConstr}) {
    list->OnChange = [this](TIntegerList&) { FDocument->InvalidateView(); };
    list->OnNewItem = [this](TIntegerList& aSender, int aIndex) { NotifyConstruction(aSender.Get(aIndex)); };
    list->OnDeleting = [this](TIntegerList& aSender, int aIndex, bool& aAllow) {
      aAllow = true;
      NotifyConstruction(aSender.Get(aIndex));
    };
  }
}

void TCAD_Fang::UnbindListEvents() {
  for (TIntegerList* list : {&SelectedConstr, &HighlightedConstr}) {
    list->OnChange = nullptr;
    list->OnNewItem = nullptr;
    list->OnDeleting = nullptr;
  }
}

void TCAD_Fang::NotifyConstruction(std::int32_t aID) {
  TUniversalCADList* floors = FDocument->Floors();
  if (floors == nullptr) return;
  if (TUniversalCADObject* o = floors->SearchObjectByID(aID, false)) o->NotifyEntityListsChanged();
}

void TCAD_Fang::SetSearchType(TCADSearch_Type aValue) {
  if (aValue == FSearchType) return;
  FSearchType = aValue;
  if (aValue == TCADSearch_Type::ftEntities) SelectedConstr.Clear();
}

TSelectDrawStyle TCAD_Fang::DrawStyleFor(std::int32_t aConstructionID) const {
  if (SelectedConstr.IndexOfNumber(aConstructionID) >= 0) return TSelectDrawStyle::sdSelected;
  if (SelectedConstr.empty() && HighlightedConstr.IndexOfNumber(aConstructionID) >= 0)
    return TSelectDrawStyle::sdHighlighted;
  return TSelectDrawStyle::sdLayer;
}

TFangHighlight TCAD_Fang::Highlight(TSelectDrawStyle aDrawStyle, std::int32_t aColIndex, bool aInBlock,
                                    bool aTextureEnabled) const {
  using enum TFangColourSource;
  const bool selected = aDrawStyle == TSelectDrawStyle::sdSelected;
  const std::int32_t standard = selected ? SelectionColor : HighlightColor;
  switch (FFangStyle) {
    case TCADFang_Style::fsBlinking:
      return {csOwn};
    case TCADFang_Style::fsRedAndGrey:
      if (aDrawStyle != TSelectDrawStyle::sdLayer) return {csIndex, standard, true};
      if (!SelectedConstr.empty()) return {csIndex, NotSelectionColor, true};
      // Colour 0 means "by block"; outside a block it would show nothing useful.
      return aColIndex == 0 && !aInBlock ? TFangHighlight{csIndex, 7} : TFangHighlight{csNormal};
    case TCADFang_Style::fsRed_and_Bold:
      return aDrawStyle == TSelectDrawStyle::sdLayer ? TFangHighlight{csNormal}
                                                     : TFangHighlight{csIndex, standard};
    case TCADFang_Style::fsBlendedAndBold:
    case TCADFang_Style::fsBlendedAndBold_OnlyBlendTextures: {
      if (aDrawStyle == TSelectDrawStyle::sdLayer) return {csNormal};
      const bool blend = FFangStyle == TCADFang_Style::fsBlendedAndBold || aTextureEnabled;
      return blend ? TFangHighlight{csBlend, standard, false, SelectionColorBlendIntensity}
                   : TFangHighlight{csIndex, standard};
    }
    default:
      return {csNormal};
  }
}

void TCAD_Fang::DoConstructionsSelected() {
  if (OnConstructionsSelected) OnConstructionsSelected(*this);
}

void TCAD_Fang::MakeGrayAndHighlight(bool DatabaseSearch, bool dozoom) {
  if (!SelectedConstr.empty() && dozoom) {
    TCAD_Zoom* zoom = FDocument->ZoomTool();
    if (zoom != nullptr && zoom->ZoomDetailAvailable())
      zoom->Zoom_Selected(SelectedConstr, true);
    else
      FDocument->InvalidateView();
  }
  if (!SelectedConstr.empty() && !DatabaseSearch) return;
  DoConstructionsSelected();
}

void TCAD_Fang::RunConstructionSearch(const TPoint& P, const foundation::coord_convert& mapfn,
                                      const Matrix& Mat, std::vector<std::int32_t>& aFound) {
  TUniversalCADList* floors = FDocument->Floors();
  if (floors == nullptr || !mapfn) return;
  TFangContextInfo context;
  context.Fangrectwidth = FFangRectWidth;
  context.map_fn = mapfn;
  context.OCS = &Mat;
  const int half = FFangRectWidth / 2;
  TPoint p = P;
  TPoint pmin{P.X - half, P.Y - half};
  TPoint pmax{P.X + half, P.Y + half};
  floors->SearchConstruction_FromCAD3D(p, context, pmin, pmax, aFound);
}

TIntegerList* TCAD_Fang::SearchForConstr_FromCAD(bool DeleteOldSelection,
                                                 const foundation::coord_convert& mapfn, const Matrix& Mat,
                                                 const TPoint& P_) {
  const std::vector<std::int32_t> old(SelectedConstr.begin(), SelectedConstr.end());
  SelectedConstr.Clear();
  std::vector<std::int32_t> found;
  RunConstructionSearch(P_, mapfn, Mat, found);
  for (const std::int32_t id : found) SelectedConstr.NewItem(id);
  if (!DeleteOldSelection) {
    for (const std::int32_t id : old) {
      const int at = SelectedConstr.IndexOfNumber(id);
      if (at < 0)
        SelectedConstr.NewItem(id);
      else
        SelectedConstr.Delete(at);
    }
  }
  TIntegerList* result = nullptr;
  if (SelectionPrioryList.empty()) {
    if (FDrawAfterSearchForConstruction)
      MakeGrayAndHighlight(true, true);
    else
      DoConstructionsSelected();
    result = &SelectedConstr;
  } else {
    TUniversalCADList* floors = FDocument->Floors();
    TUniversalCADObject* matched = nullptr;
    for (const std::int32_t prio : SelectionPrioryList) {
      for (int i = SelectedConstr.Count() - 1; i >= 0 && matched == nullptr && floors != nullptr; --i) {
        TUniversalCADObject* c = floors->SearchObjectByID(SelectedConstr.Get(i), false);
        TUniversalCADObject* group = c != nullptr ? c->ParentObject() : nullptr;
        if (group == nullptr || group->ID() != prio) continue;
        matched = c;
        if (DeleteOldSelection) {
          SelectedConstr.Clear();
          SelectedConstr.NewItem(c->ID());
        } else {
          for (int k = i - 1; k >= 0; --k) {
            TUniversalCADObject* other = floors->SearchObjectByID(SelectedConstr.Get(k), false);
            TUniversalCADObject* otherGroup = other != nullptr ? other->ParentObject() : nullptr;
            if (otherGroup == nullptr || otherGroup->ID() != prio) SelectedConstr.Delete(k);
          }
        }
      }
      if (matched != nullptr) break;
    }
    if (matched != nullptr) {
      result = &SelectedConstr;
      DoConstructionsSelected();
      if (FDocument->VisibleMoving() && matched->CanMove() && !FDocument->IsMoving()) StartMoving();
    } else {
      MakeGrayAndHighlight(true, true);
    }
  }
  if (!old.empty() && SelectedConstr.empty()) FDocument->Draw();
  return result;
}

bool TCAD_Fang::SearchForConstr_FromID(std::int32_t ID, bool DeleteOldSelection, bool DatabaseSearch,
                                       bool dozoom) {
  try {
    if (DeleteOldSelection) SelectedConstr.Clear();
    TUniversalCADList* floors = FDocument->Floors();
    ICADTreeDocument* doc = floors != nullptr ? floors->CADDocument() : nullptr;
    const auto makeCurrent = [doc](TUniversalCADObject* aFloor, TUniversalCADObject* aGroup,
                                   TUniversalCADObject* aConstruction) {
      if (doc == nullptr) return;
      doc->SetCurrentFloor(aFloor);
      doc->SetCurrentGroup(aGroup);
      doc->SetCurrentConstruction(aConstruction);
    };
    if (ID != 0 && floors != nullptr) {
      if (TUniversalCADObject* o = floors->SearchObjectByID(ID, false)) {
        if (IsFloor(*o)) {
          TUniversalCADObject& group = FirstChild(*o);
          makeCurrent(o, &group, &FirstChild(group));
        } else if (IsGroup(*o)) {
          makeCurrent(o->ParentObject(), o, &FirstChild(*o));
        } else if (IsConstruction(*o)) {
          TUniversalCADObject* group = o->ParentObject();
          makeCurrent(group != nullptr ? group->ParentObject() : nullptr, group, o);
        }
        if (IsFloor(*o) || IsGroup(*o) || IsConstruction(*o)) SelectedConstr.NewItem(ID);
      }
    } else if (ID == 0 && floors != nullptr) {
      for (int f = 0; f < floors->Count(); ++f) {
        const TUniversalCADList* groups = floors->Get(f)->ChildList();
        for (int g = 0; groups != nullptr && g < groups->Count(); ++g) {
          const TUniversalCADList* constructions = groups->Get(g)->ChildList();
          for (int c = 0; constructions != nullptr && c < constructions->Count(); ++c)
            SelectedConstr.NewItem(constructions->Get(c)->ID());
        }
      }
    }
    MakeGrayAndHighlight(DatabaseSearch, dozoom);
    return !SelectedConstr.empty();
  } catch (...) {
    FDocument->Beep();
    return false;
  }
}

bool TCAD_Fang::IsConstructionAtPoint(int x, int y, TIntegerList* aList) {
  TCAD_ViewTransforms* view = FDocument->View();
  if (view == nullptr) return false;
  const Matrix ocs = view->GetCurrentOCS();
  std::vector<std::int32_t> found;
  RunConstructionSearch({x, y}, view->CoordConvert(), ocs, found);
  if (aList != nullptr) {
    TIntegerList copy;
    copy.insert(copy.end(), found.begin(), found.end());
    aList->Assign(&copy);
  }
  return !found.empty();
}

void TCAD_Fang::FangFenster_Point(const TPoint3D& P1, const TCADShiftState& aShift) {
  if (FFangState == TCADFang_Status::fsWindow_FROM) {
    FP1 = P1;
    FZoomRect.SetZoomStartPoint(Rounded(P1));
    FFangState = TCADFang_Status::fsWindow_TO;
  } else if (FFangState == TCADFang_Status::fsWindow_TO) {
    if (P1.x != FP1.x && P1.y != FP1.y) FangFenster(Rounded(FP1), Rounded(P1), aShift);
    FangFenster_Stop();
  }
}

void TCAD_Fang::FangFenster(TPoint P1, TPoint P2, const TCADShiftState& aShift) {
  if (!aShift.Ctrl) SelectedConstr.Clear();
  TUniversalCADList* floors = FDocument->Floors();
  TCAD_ViewTransforms* view = FDocument->View();
  if (floors != nullptr && view != nullptr) {
    const Matrix ocs = view->GetCurrentOCS();
    TFangContextInfo context;
    context.Fangrectwidth = FFangRectWidth;
    context.map_fn = view->CoordConvert();
    context.OCS = &ocs;
    std::vector<std::int32_t> found;
    TPoint p = P1;
    floors->SearchConstruction_FromCAD3D(p, context, P1, P2, found);
    // With Ctrl held a construction already selected stays listed once.
    for (const std::int32_t id : found)
      if (SelectedConstr.IndexOfNumber(id) < 0) SelectedConstr.NewItem(id);
  }
  DoConstructionsSelected();
}

TPoint3D TCAD_Fang::MousePoint(bool aUseFang) const {
  if (aUseFang && FPunktGefangen) return FFangPunkt;
  TCAD_ViewTransforms* view = FDocument->View();
  if (view == nullptr) return {};
  if (view->ClientAreaCamera().CameraStyle == TGLCameraStyle::csOrthogonal) {
    const Matrix ocs = view->GetCurrentOCS();
    return view->Screen_to_CAD3D(TPoint{FMausX, FMausY}, &ocs);
  }
  return view->Screen_to_CAD3D(TPoint{FMausX, view->ViewerHeight() - FMausY}, TPoint3D{0, 0, 0},
                               TPoint3D{0, 0, 1});
}

bool TCAD_Fang::HandleMouseDown(TCADMouseButton Button, const TCADShiftState& Shift, int X, int Y) {
  if (Button != TCADMouseButton::mbLeft) return false;
  if (FFangState == TCADFang_Status::fsWindow_FROM || FFangState == TCADFang_Status::fsWindow_TO) {
    FangFenster_Point(TPoint3D(X, Y, 0), Shift);
    return true;
  }
  if (FFangState == TCADFang_Status::fsExpectPoint && OnFangPoint) {
    const TPoint3D P = MousePoint(true);
    OnFangPoint(P, TOnFangState::ofsselect);
    FLastPoint = P;
    return true;
  }
  if (FFangState != TCADFang_Status::fsNothing || FSearchType != TCADSearch_Type::ftObject) return false;
  TCAD_ViewTransforms* view = FDocument->View();
  if (view == nullptr) return false;
  const Matrix ocs = view->GetCurrentOCS();
  SearchForConstr_FromCAD(!Shift.Ctrl, view->CoordConvert(), ocs, TPoint{X, Y});
  return !SelectedConstr.empty();
}

bool TCAD_Fang::HandleMouseMove(const TCADShiftState&, int x, int y) {
  if (FFangState == TCADFang_Status::fsWindow_TO) {
    PrepareZoomrect(TPoint{x, y});
    return true;
  }
  if (FFangState != TCADFang_Status::fsExpectPoint) return false;
  // The point reported for a move is the one under the previous position.
  if (OnFangPoint) OnFangPoint(MousePoint(false), TOnFangState::ofsMove);
  FangMouseMove(x, y);
  return true;
}

void TCAD_Fang::PrepareZoomrect(const TPoint& Point) {
  FZoomRect.SetZoomEndPoint(Point);
  FZoomRect.BeginDrag();
  FDocument->InvalidateView();
}

void TCAD_Fang::DrawStart() {
  FFangState = TCADFang_Status::fsExpectPoint;
  FPunktGefangen = false;
  FCurrentDrawEntity = nullptr;
  FFangTimer->SetEnabled(true);
}

void TCAD_Fang::DrawStop() {
  FCurrentDrawEntity = nullptr;
  FPunktGefangen = false;
  FFangTimer->SetEnabled(false);
  FFangState = TCADFang_Status::fsNothing;
}

void TCAD_Fang::FangMouseMove(int Maus_X, int Maus_Y) {
  FMausX = Maus_X;
  FMausY = Maus_Y;
  if (FDocument->OSMode() <= 0) return;
  FFangTimer->SetEnabled(false);
  FFangTimer->SetEnabled(true);
}

void TCAD_Fang::FangCancel() {
  FDocument->SendAbortFang();
  ResetFang();
}

void TCAD_Fang::DoFangTimer() {
  FFangTimer->SetEnabled(false);
  if (FPunktGefangen) FDocument->InvalidateView();
  FPunktGefangen = false;
  TCAD_ViewTransforms* view = FDocument->View();
  TUniversalCADList* floors = FDocument->Floors();
  if (view == nullptr || floors == nullptr) return;
  TFangResult result;
  const Matrix ocs = view->GetCurrentOCS();
  TFangContextInfo context;
  context.Fangrectwidth = FFangRectWidth;
  context.map_fn = view->CoordConvert();
  context.OCS = &ocs;
  context.P = &FLastPoint;
  context.ExcludeEntity = FCurrentDrawEntity;
  TPoint mouse{FMausX, FMausY};
  floors->PunktFang(mouse, context, result, false);
  if (!result.EntityList.empty() && (FDocument->OSMode() & cOsIntersection) != 0) {
    if (const TCADEntityComparer comparer = FDocument->EntityComparer())
      std::stable_sort(result.EntityList.begin(), result.EntityList.end(), comparer);
    SearchIntersection(mouse, context, result);
  }
  if (result.Entity == nullptr) return;
  FPunktGefangen = true;
  FFangPunkt = result.closest_vertex;
  FFangTag = result.OsModeFlag;
  if (OnFangPoint) OnFangPoint(FFangPunkt, TOnFangState::ofsMove);
  FDocument->InvalidateView();
}

void TCAD_Fang::SearchIntersection(TPoint& P, TFangContextInfo& aContext, TFangResult& aResult) {
  std::vector<ICADFangEntity*>& list = aResult.EntityList;
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i] == nullptr || list[i]->InBlockList())
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i]->IsIntersection(P, static_cast<int>(i), aContext, aResult);
    if (aResult.Entity != nullptr) break;
  }
}

void TCAD_Fang::RenderFangPoint(IGLRenderer& aRenderer, int aWidth, int aHeight) const {
  TCAD_ViewTransforms* view = FDocument->View();
  if (view == nullptr || aWidth <= 0 || aHeight <= 0) return;
  const Matrix ocs = view->GetCurrentOCS();
  const TPoint s = view->CAD_to_Screen(FFangPunkt, &ocs);
  const double x = s.X;
  const double y = static_cast<double>(aHeight) - s.Y;
  for (const TGLMatrixMode mode : {TGLMatrixMode::Projection, TGLMatrixMode::ModelView}) {
    aRenderer.MatrixMode(mode);
    aRenderer.PushMatrix();
    aRenderer.LoadIdentity();
  }
  aRenderer.Disable(TGLCapability::Lighting);
  // Opaque: our pictures keep the frame buffer's alpha, and alpha 0 would show the marker black.
  aRenderer.Color({0.5f, 0.5f, 1.0f, 1.0f});
  aRenderer.LineWidth(1.0f);
  aRenderer.PointSize(10.0f);
  for (const TFangMarkerStroke& stroke : FangMarkerStrokes(FFangTag, x, y)) {
    aRenderer.Begin(stroke.Primitive);
    for (const TPoint3D& p : stroke.Points)
      aRenderer.Vertex(2.0 * p.x / aWidth - 1.0, 2.0 * p.y / aHeight - 1.0, 0.0);
    aRenderer.End();
  }
  aRenderer.Enable(TGLCapability::Lighting);
  for (const TGLMatrixMode mode : {TGLMatrixMode::Projection, TGLMatrixMode::ModelView}) {
    aRenderer.MatrixMode(mode);
    aRenderer.PopMatrix();
  }
}

void TCAD_Fang::StartMoving() {
  TUniversalCADList* floors = FDocument->Floors();
  if (SelectedConstr.empty() || floors == nullptr) return;
  TUniversalCADObject* construction = floors->SearchObjectByID(SelectedConstr.Get(0), false);
  if (construction == nullptr || !construction->CanMove()) return;
  FDocument->HideTextsAfterFirstEntity(*construction);
  TPoint3D origin{};
  if (TCAD_ViewTransforms* view = FDocument->View()) {
    const Matrix ocs = view->GetCurrentOCS();
    origin = view->Screen_to_CAD3D(FDocument->CursorPosInView(), &ocs);
  }
  origin = RasterDragOrigin(origin, FDocument->MovingRaster(), FDocument->DragRastersX(),
                            FDocument->DragRastersY());
  FDocument->BeginMoving(origin);
}

}  // namespace cad
