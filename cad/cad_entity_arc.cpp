#include "cad/cad_entity_arc.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/cad_document.h"
#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_face.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_polyline.h"
#include "cad/cad_linetypes.h"
#include "cad/cad_shape_intersections.h"
#include "foundation/cad_utilities.h"
#include "foundation/foundation_error.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;

namespace {

constexpr double cPi = 3.14159265358979323846;
constexpr double cTwoPi = 2 * cPi;

// Into [0, 2π): a whole turn is 0 here, unlike the free NormalizeAngle that keeps 2π.
double AngleBelowTwoPi(double aAngle) {
  const double a = std::fmod(aAngle, cTwoPi);
  if (a < 0) return a + cTwoPi < cTwoPi ? a + cTwoPi : 0.0;
  return a;
}

void Vertex(IGLRenderer& gl, const TPoint3D& p) {
  gl.Vertex(p.x, p.y, p.z);
}

std::unique_ptr<TCAD_Entity> MakeArc(TCAD_EntityList& aList, std::uint8_t aKind, const TEntityBuildArgs& a) {
  return std::make_unique<TArc_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness, a.Angle,
                                 a.EndAngle, a.P1, a.Radius, a.ColIndex, a.LayerID, a.LinetypeID, &aList,
                                 aKind, a.Entityhandle);
}

const TEntityKindRegistrar cArcKind(ek::Arc, MakeArc);

}  // namespace

TArc_::TArc_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
             double EndAngle_, const TPoint3D& P1_, double Radius_, std::int16_t ColIndex,
             std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
             std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCircle_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, Radius_, ColIndex, LayerID, LinetypeID,
               ParentEntityList_, EntityKind_, Entityhandle),
      FEndAngle(EndAngle_) {
  RebuildVirtualPoints();
}

bool TArc_::IsClosed() const {
  const double a = AngleBelowTwoPi(FAngle), b = AngleBelowTwoPi(FEndAngle);
  const double tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  return std::fabs(a - b) <= tolerance;
}

void TArc_::OutlineAngles(double& aStart, double& aEnd) const {
  aStart = FAngle;
  aEnd = FEndAngle;
  const bool mirrored = FParentEntityList != nullptr &&
                        FParentEntityList->ListType() == TEntityListType::eltHatchlist &&
                        (FTKFlag & 0x80) == 0;
  if (mirrored) {
    aStart = cTwoPi - FEndAngle;
    aEnd = cTwoPi - FAngle;
  }
  // Equal angles are a full circle for the hit tests; the outline then runs the full turn too.
  if (IsClosed()) aEnd = aStart + cTwoPi;
}

void TArc_::RebuildVirtualPoints() {
  if (FEntityKind != ek::Arc) return;
  FVirtualPoints.clear();
  double s = 0, e = 0;
  OutlineAngles(s, e);
  try {
    FVirtualPoints = foundation::TPointUtils::GetArcPoints(FRadius, s, e, FSegments, false);
  } catch (const foundation::EFoundationError&) {
    FVirtualPoints.clear();  // angles no outline can follow: nothing to draw or hit
  }
}

void TArc_::SetEndAngle(double Value) {
  if (Value == FEndAngle) return;
  FEndAngle = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TArc_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* arc = dynamic_cast<const TArc_*>(&Source)) SetEndAngle(arc->FEndAngle);
  TCircle_::Assign(Source);
  NotifyChange(this);
}

void TArc_::Move_(TPoint3D& Relativ_dPoint) {
  TCircle_::Move_(Relativ_dPoint);
  NotifyChange(this);
}

void TArc_::RebuildExtents() {
  if (FVirtualPoints.empty()) return;
  const Matrix& m = GetOCS_WCS();
  for (const TPoint3D& p : FVirtualPoints) {
    WidenExtents(foundation::TransformPoint(p, m));
    if (FThickness != 0) WidenExtents(foundation::TransformPoint({p.x, p.y, p.z + FThickness}, m));
  }
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

void TArc_::DrawArcSideQuad(IGLRenderer& gl, const TPoint3D& A, const TPoint3D& B, double u, double w,
                            const TPoint3D& BTop, const TPoint3D& ATop) const {
  const double h = std::fabs(FThickness / FStacks) / (FRadius * cTwoPi);
  DrawExtrudedSideQuad(gl, A, B, BTop, ATop, FThickness, true, u, 1.0 / FSegments, w, h);
}

void TArc_::DrawBand(IGLRenderer& gl) {
  const TPointList& v = FVirtualPoints;
  const double rise = FThickness / FStacks;
  // The arc length of the stored angles; an arc of equal angles runs the full turn.
  double length = FRadius * (FEndAngle - FAngle);
  if (length == 0) length = FRadius * cTwoPi;
  gl.PushMatrix();
  for (int d = 0; d < FStacks; ++d) {
    const double w = d * std::fabs(rise) / length;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
      const TPoint3D a = v[i], b = v[i + 1];
      DrawArcSideQuad(gl, a, b, double(i) / FSegments, w, {b.x, b.y, b.z + rise}, {a.x, a.y, a.z + rise});
    }
    gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({0, 0, static_cast<float>(rise)}));
  }
  gl.PopMatrix();
}

void TArc_::DrawWire(IGLRenderer& gl) {
  const auto strip = [&](double z) {
    gl.Begin(TGLPrimitive::LineStrip);
    for (const TPoint3D& p : FVirtualPoints) gl.Vertex(p.x, p.y, z);
    gl.End();
  };
  strip(0);
  for (int d = 1; d <= FStacks; ++d) strip(double(d) / FStacks * FThickness);
  for (const TPoint3D& p : FVirtualPoints) {
    gl.Begin(TGLPrimitive::LineStrip);
    gl.Vertex(p.x, p.y, 0);
    gl.Vertex(p.x, p.y, FThickness);
    gl.End();
  }
}

void TArc_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  TCAD_EntityList* list = FParentEntityList;
  TCAD_LType* lt = list != nullptr ? list->GetEntityLType(*this) : nullptr;
  if (lt != nullptr && lt->Linestyle().Flag73 != 0 && !lt->Handle().empty()) {
    if (FThickness == 0) {
      RenderLineType(*lt, rci, aParentDrawStates);
    } else {
      for (int i = 0; i <= FStacks; ++i) {
        gl.PushMatrix();
        gl.MultMatrix(
            foundation::TMatrixUtils::TranslateMatrix(FExtrusion * (i / double(FStacks) * FThickness)));
        RenderLineType(*lt, rci, aParentDrawStates);
        gl.PopMatrix();
      }
      DrawPatternConnectors(gl, LineTypeEntityList(), FExtrusion * FThickness);
    }
  } else {
    gl.MultMatrix(GetOCS_WCS());
    if (std::fabs(FThickness) <= 1e-12) {
      gl.Begin(TGLPrimitive::LineStrip);
      for (const TPoint3D& p : FVirtualPoints) Vertex(gl, p);
      gl.End();
    } else if ((FTKFlag & 1) != 0) {
      DrawBand(gl);
    } else {
      DrawWire(gl);
    }
  }
  gl.PopMatrix();
}

TPointList TArc_::RaisedOutline() const {
  TPointList raised = FVirtualPoints;
  for (TPoint3D& p : raised) p.z += FThickness;
  return raised;
}

bool TArc_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const auto mapAll = [&](const TPointList& aPoints) {
    std::vector<TPoint> screen;
    for (const TPoint3D& p : aPoints) screen.push_back(FangContext.map_fn(p, &s));
    return screen;
  };
  const auto touches = [&](const TPoint& a, const TPoint& b) {
    return geometry::TCADEntityUtils::IsTouchRect_Line(a, b, RectP1, RectP2);
  };
  const auto touchesPath = [&](const std::vector<TPoint>& aPath) {
    for (std::size_t i = 0; i + 1 < aPath.size(); ++i)
      if (touches(aPath[i], aPath[i + 1])) return true;
    return false;
  };
  const std::vector<TPoint> base = mapAll(FVirtualPoints);
  if (touchesPath(base)) return true;
  if (FThickness == 0) return false;
  const std::vector<TPoint> top = mapAll(RaisedOutline());
  for (std::size_t k = 0; k < base.size(); ++k)
    if (touches(base[k], top[k])) return true;
  return touchesPath(top);
}

bool TArc_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const foundation::TDblRect rect = NormalisedRect(RectP1, RectP2);
  const auto allInside = [&](const TPointList& aPoints) {
    return std::all_of(aPoints.begin(), aPoints.end(),
                       [&](const TPoint3D& p) { return ScreenPointInRect(FangContext.map_fn(p, &s), rect); });
  };
  return allInside(FVirtualPoints) && (FThickness == 0 || allInside(RaisedOutline()));
}

bool TArc_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const auto mapAll = [&](const TPointList& aPoints) {
    std::vector<TPoint> screen;
    for (const TPoint3D& p : aPoints) screen.push_back(FangContext.map_fn(p, &s));
    return screen;
  };
  const TPointList& v = FVirtualPoints;
  const TPointList top = RaisedOutline();
  if (IsClosed() && v.size() > 2) {
    if (ScreenPolygonContains(mapAll(v), aPoint)) return true;
    if (FThickness != 0 && ScreenPolygonContains(mapAll(top), aPoint)) return true;
  }
  if (FThickness == 0) return false;  // a flat open arc has no inside
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    if (ScreenPolygonContains(mapAll({v[i], v[i + 1], top[i + 1], top[i]}), aPoint)) return true;
  return false;
}

void TArc_::OfferWithRaised(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult,
                            std::int32_t aBit, const TPointList& aLocal) {
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const auto offer = [&](const TPoint3D& c) {
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, aBit, c, foundation::TransformPointUnscaled(c, w));
  };
  for (const TPoint3D& c : aLocal) offer(c);
  if (std::fabs(FThickness) > 1e-8)
    for (const TPoint3D& c : aLocal) offer({c.x, c.y, FThickness});
}

void TArc_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (std::fabs(static_cast<long double>(FAngle) - FEndAngle) <= 1e-16L) return;
  if (!TouchesSnapSquare(*this, P_, FCI)) {
    TFangContextInfo context = FCI;
    if (!Is_Point_Inside_Object3D(P_, context)) return;
  }
  AddTouchedEntity(*this, FCI, Fangresult);
  const std::int32_t mask = DocumentOSMode();
  const auto wanted = [&](std::int32_t aBit) { return (mask & aBit) == aBit; };
  const auto offer = [&](std::int32_t aBit, const TPointList& c) {
    OfferWithRaised(P_, FCI, Fangresult, aBit, c);
  };
  if (wanted(osmEndpoint) && FVirtualPoints.size() > 1)
    offer(osmEndpoint, {FVirtualPoints.front(), FVirtualPoints.back()});
  if (wanted(osmCenter)) offer(osmCenter, {{0, 0, 0}});
  if (FEntityKind != ek::Arc) return;
  if (wanted(osmMidpoint))
    offer(osmMidpoint, {TPoint3D{}.NewPointPolar(FRadius, (FAngle + FEndAngle) / 2 * 180 / cPi)});
  double s = foundation::NormalizeAngle(FAngle), e = foundation::NormalizeAngle(FEndAngle);
  if (e <= s) e += cTwoPi;
  if (wanted(osmQuadrant))
    for (int k = 0; k < 8; ++k) {
      const double u = k * cPi / 2;
      if (s <= u && u < e) offer(osmQuadrant, {{FRadius * std::cos(u), FRadius * std::sin(u), 0}});
    }
  TCAD_Document* document = CADDocument();
  TCAD_Fang* fang = document != nullptr ? document->FangTool() : nullptr;
  if (!wanted(osmPerpendicular) || fang == nullptr) return;
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const double g = foundation::GetVectorAngle(fang->LastPoint() - foundation::TransformPointUnscaled({}, w));
  const double a = g * cPi / 180;
  for (const double value : {a, a + cTwoPi})
    if (s <= value && value < e) offer(osmPerpendicular, {TPoint3D{}.NewPointPolar(FRadius, g)});
}

bool TArc_::IsIntersection(TPoint& P, int inx, TFangContextInfo& FCI, TFangResult& Fangresult) {
  bool result = false;
  // The stored matrix as it is: an intersection search does not rebuild it.
  const Matrix own = FOCS_WCS ? *FOCS_WCS : foundation::IdentityMatrix;
  const Matrix s = *foundation::CombineMatrices(&own, FCI.OCS);
  const int count = static_cast<int>(Fangresult.EntityList.size());
  for (int i = std::max(inx, 0); i < count; ++i) {
    auto* other = dynamic_cast<TCAD_Entity*>(Fangresult.EntityList[static_cast<std::size_t>(i)]);
    if (other == nullptr || IsExcludedEntity(*other, FCI)) continue;
    foundation::TPoint3DList points;
    bool flat = FExtrusion.Equals({0, 0, 1});
    // Ellipses are arcs too, and meet no arc here; circles and lines find arcs from their side.
    if (other->EntityKind() == ek::Ellipse) continue;
    if (auto* arc = dynamic_cast<TArc_*>(other)) {
      flat = foundation::SamePoint3D(FExtrusion, {0, 0, 1}, 1e-10);
      IntersectArcArc(*this, *arc, points);
    } else if (auto* face = dynamic_cast<T3DFace_*>(other)) {
      IntersectArc3DFace(*this, *face, points);
    } else if (auto* polyline = dynamic_cast<TPolyline_*>(other)) {
      IntersectArcPolyline(*this, *polyline, points);
    }
    for (int k = 0; k < points.Count(); ++k) {
      const TPoint3D q = points.GetItem(k);
      const TPoint3D local = (flat ? q : q.FromWcsToOcs(FExtrusion)) - Fp1;
      if (OfferSnapPoint(*this, FCI, s, P, Fangresult, osmIntersection, local, q)) result = true;
    }
  }
  return result;
}

}  // namespace cad
