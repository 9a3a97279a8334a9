#include "cad/cad_entity_spline.h"

#include <cmath>
#include <memory>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_linetypes.h"
#include "foundation/dovetta_error.h"
#include "geometry/cad_entity_utils.h"
#include "geometry/cad_nurbs.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPoint4D;
using foundation::TPointList;
using foundation::TPointList4D;

namespace {

// The chord error the curve is flattened to, in drawing units, whatever the stored tolerances say.
constexpr double cChordTolerance = 0.001;

std::unique_ptr<TCAD_Entity> MakeSpline(TCAD_EntityList& aList, std::uint8_t aKind,
                                        const TEntityBuildArgs& a) {
  return std::make_unique<TSpline_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.P3, a.P4,
                                    a.Degree, a.SplineFlag, a.ColIndex, a.LayerID, a.LinetypeID, &aList,
                                    aKind, a.Entityhandle);
}

const TEntityKindRegistrar cSplineKind(ek::Spline, MakeSpline);

TPoint3D XYZ(const TPoint4D& p) {
  return {p.x, p.y, p.z};
}

// The fit list grows by the auxiliary point next to aFit (on the side of the point before the
// dropped last one) and aFit itself; a coinciding point gives no offset.
void AppendFitStep(TPointList& L, const TPoint3D& aFit) {
  const TPoint3D towards = L[L.size() - 2] - aFit;
  const double length = towards.VectorLength();
  const TPoint3D u = length > 0 ? towards / length : TPoint3D{};
  L.pop_back();
  L.push_back(aFit + TPoint3D{u.x / 100000, u.y / 100000, 0});
  L.push_back(aFit);
}

// Four zero knots, the chord lengths of the first n points of L (n = |L| - 1), then four knots one
// parameter unit beyond.
foundation::TDoubleArray ChordKnots(const TPointList& L) {
  const std::size_t n = L.size() - 1;
  foundation::TDoubleArray K(n + 7, 0.0);
  for (std::size_t i = 0; i + 2 <= n; ++i) K[i + 4] = K[i + 3] + L[i + 1].Distance(L[i]);
  for (std::size_t i = n + 3; i <= n + 6; ++i) K[i] = K[n + 2] + 1;
  return K;
}

}  // namespace

TSpline_::TSpline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P3_,
                   const TPoint3D& P4_, int Degree_, std::uint8_t SplineFlag_, std::int16_t ColIndex,
                   std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle),
      FP3(P3_),
      FP4(P4_),
      FSplineFlag(SplineFlag_),
      FDegree(Degree_) {}

void TSpline_::Changed() {
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TSpline_::NotifyChange(void* aSender) {
  TCAD_Entity::NotifyChange(aSender);
  FSplineOptions |= soPointsDirty;
  GetSplinePoints();
}

// --- the curve ------------------------------------------------------------------------------------

void TSpline_::ConstructFromFitPoints() {
  const TPointList F = FFitPoints;
  const TPoint4D first{F[0].x, F[0].y, F[0].z, 1};
  TPointList L{F[0], F[0]};
  TPointList4D C(4, first);
  foundation::TDoubleArray K(8, 0.0);
  // Each step would solve for every inner control point again from L and K alone (only the first
  // and the newly appended last one are kept), so solving once, after the last step, gives the same
  // points without a dense solve per fit point.
  for (std::size_t k = 1; k < F.size(); ++k) {
    AppendFitStep(L, F[k]);
    C.push_back({F[k].x, F[k].y, F[k].z, 1});
  }
  if (F.size() > 1) K = ChordKnots(L);
  if (FSplineFlag == 1) {
    const std::size_t n = L.size();
    L[n - 1] = F[0];
    C.back() = first;
    K[n + 2] = K[n + 1] + L[n - 1].Distance(L[n - 2]);
    for (std::size_t i = n + 3; i <= n + 5; ++i) K[i] = K[n + 2];
  }
  geometry::CalcSplineControlPoints(C, L, K, FP3, FP4);
  // Stored only once every step succeeded: a failing system leaves the fit points as they were.
  FFitPoints = std::move(L);
  FControlPoints = std::move(C);
  FKnotValue = std::move(K);
}

TPointList TSpline_::ComputePoints() {
  foundation::TPoint3DList result;
  try {
    if (FControlPoints.empty() && !FFitPoints.empty()) ConstructFromFitPoints();
    if (FControlPoints.size() <= 2 || FDegree < 1 || FDegree > cMaxSplineDegree) return {};
    geometry::CalcNurbsPoints(FFitPoints, FControlPoints, FKnotValue, FDegree, cChordTolerance, result);
  } catch (const foundation::EDovettaError&) {
    return {};  // too few knots or control points for the degree, or a singular fitting system
  }
  return result.ToPointList();
}

const TPointList& TSpline_::GetSplinePoints() {
  if ((FSplineOptions & soPointsDirty) != 0) {
    FSplinePoints = ComputePoints();
    FSplineOptions &= static_cast<std::uint8_t>(~soPointsDirty);
  }
  return FSplinePoints;
}

void TSpline_::calcDeBoor(int) {
  try {
    geometry::CalcSplineControlPoints(FControlPoints, FFitPoints, FKnotValue, FP3, FP4);
  } catch (const foundation::EDovettaError&) {
    // arrays that do not match each other leave the control points as they were
  }
  FSplineOptions |= soPointsDirty;
  GetSplinePoints();
}

// --- properties -----------------------------------------------------------------------------------

void TSpline_::SetSplinePoints(const TPointList& Value) {
  FSplinePoints = Value;
  Changed();
}

void TSpline_::SetControlPoints(const TPointList4D& Value) {
  FControlPoints = Value;
  Changed();
}

void TSpline_::SetFitPoints(const TPointList& Value) {
  FFitPoints = Value;
  Changed();
}

void TSpline_::SetKnotValue(const foundation::TDoubleArray& Value) {
  FKnotValue = Value;
  Changed();
}

void TSpline_::SetP3(const TPoint3D& Value) {
  if (foundation::SamePoint3D(Value, FP3, 1e-10)) return;
  FP3 = Value;
  Changed();
}

void TSpline_::SetP4(const TPoint3D& Value) {
  if (foundation::SamePoint3D(Value, FP4, 1e-10)) return;
  FP4 = Value;
  Changed();
}

void TSpline_::SetKnoteTolerance(double Value) {
  if (Value == FKnoteTolerance) return;
  FKnoteTolerance = Value;
  Changed();
}

void TSpline_::SetControlPointsTolerance(double Value) {
  if (Value == FControlPointsTolerance) return;
  FControlPointsTolerance = Value;
  Changed();
}

void TSpline_::SetFitTolerance(double Value) {
  if (Value == FFitTolerance) return;
  FFitTolerance = Value;
  Changed();
}

void TSpline_::SetSplineFlag(std::uint8_t Value) {
  if (Value == FSplineFlag) return;
  FSplineFlag = Value;
  Changed();
}

void TSpline_::SetDegree(int Value) {
  if (Value == FDegree) return;
  FDegree = Value;
  Changed();
}

void TSpline_::Assign(const TGLQMVSceneObject& Source) {
  TCAD_Entity::Assign(Source);
  auto* spline = dynamic_cast<const TSpline_*>(&Source);
  if (spline == nullptr || spline == this) return;
  // The source's points are a cache: bringing them up to date changes nothing it stands for.
  FSplinePoints = const_cast<TSpline_*>(spline)->GetSplinePoints();
  FControlPoints = spline->FControlPoints;
  FFitPoints = spline->FFitPoints;
  FP3 = spline->FP3;
  FP4 = spline->FP4;
  FSplineFlag = spline->FSplineFlag;
  FDegree = spline->FDegree;
  FKnotValue = spline->FKnotValue;
  FKnoteTolerance = spline->FKnoteTolerance;
  FControlPointsTolerance = spline->FControlPointsTolerance;
  FFitTolerance = spline->FFitTolerance;
  FSplineOptions &= static_cast<std::uint8_t>(~soPointsDirty);
  TCAD_Entity::NotifyChange(this);
}

void TSpline_::Move_(TPoint3D& Relativ_dPoint) {
  const TPoint3D d = Relativ_dPoint;
  for (TPoint3D& p : FSplinePoints) p = p + d;
  for (TPoint4D& c : FControlPoints) {
    c.x += d.x;
    c.y += d.y;
    c.z += d.z;
  }
  for (TPoint3D& p : FFitPoints) p = p + d;
  NotifyChange(this);
}

// --- drawing and extents --------------------------------------------------------------------------

void TSpline_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  TCAD_LType* lt = FParentEntityList != nullptr ? FParentEntityList->GetEntityLType(*this) : nullptr;
  if (lt != nullptr && lt->Linestyle().Flag73 != 0 && !lt->Handle().empty()) {
    RenderLineType(*lt, rci, aParentDrawStates);
  } else {
    gl.MultMatrix(GetOCS_WCS());
    gl.Begin(TGLPrimitive::LineStrip);
    for (const TPoint3D& p : FSplinePoints) gl.Vertex(p.x, p.y, p.z);
    gl.End();
  }
  gl.PopMatrix();
}

void TSpline_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  for (const TPoint3D& p : FSplinePoints) WidenExtents(foundation::TransformPoint(p, m));
  if (!FSplinePoints.empty()) FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
  TCAD_Document* document = CADDocument();
  if (document == nullptr || document->Globals().SPLFrame() != 1) return;
  for (const TPoint4D& c : FControlPoints) WidenExtents(foundation::TransformPoint(XYZ(c), m));
}

// --- picking and snapping -------------------------------------------------------------------------

bool TSpline_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const TPointList& v = GetSplinePoints();
  if (v.size() < 2) return false;
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  std::vector<TPoint> screen;
  for (const TPoint3D& p : v) screen.push_back(FangContext.map_fn(p, &s));
  const auto touches = [&](const TPoint& a, const TPoint& b) {
    return geometry::TCADEntityUtils::IsTouchRect_Line(a, b, RectP1, RectP2);
  };
  for (std::size_t i = 0; i + 1 < screen.size(); ++i)
    if (touches(screen[i], screen[i + 1])) return true;
  return IsClosedOutline() && touches(screen.back(), screen.front());
}

bool TSpline_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const TPointList& v = GetSplinePoints();
  return ScreenPointsInRect(FangContext, EntityScreenMatrix(*this, FangContext), v,
                            NormalisedRect(RectP1, RectP2));
}

bool TSpline_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  if (!IsClosedOutline()) return false;
  const TPointList& v = GetSplinePoints();
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  std::vector<TPoint> polygon;
  for (const TPoint3D& p : v) polygon.push_back(FangContext.map_fn(p, &s));
  return ScreenPolygonContains(polygon, aPoint);
}

void TSpline_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!TouchesSnapSquare(*this, P_, FCI)) return;
  AddTouchedEntity(*this, FCI, Fangresult);
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const auto offer = [&](std::int32_t aBit, const TPoint3D& c) {
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, aBit, c, foundation::TransformPointUnscaled(c, w));
  };
  const std::int32_t mask = DocumentOSMode();
  const std::size_t c = FControlPoints.size();
  // Fewer than two control points (only points set directly) offer no end points.
  if ((mask & osmEndpoint) == osmEndpoint && c >= 2)
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}, c - 2, c - 1})
      offer(osmEndpoint, XYZ(FControlPoints[i]));
  const TPointList& v = GetSplinePoints();
  if ((mask & osmMidpoint) == osmMidpoint && !v.empty()) offer(osmMidpoint, v[v.size() / 2]);
}

}  // namespace cad
