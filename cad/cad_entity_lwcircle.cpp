#include "cad/cad_entity_lwcircle.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_arc.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_face.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_polyline.h"
#include "cad/cad_linetypes.h"
#include "cad/cad_shape_intersections.h"
#include "foundation/cad_utilities.h"
#include "geometry/cad_entity_utils.h"
#include "geometry/cad_intersections.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;
using geometry::TCADEntityUtils;

namespace {

constexpr double cPi = 3.14159265358979323846;

void Translate(IGLRenderer& gl, double z) {
  gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({0, 0, z}));
}

TPointList Raised(TPointList aPoints, double z) {
  for (TPoint3D& p : aPoints) p.z += z;
  return aPoints;
}

// One line strip through the points at the height z.
void Strip(IGLRenderer& gl, const TPointList& aPoints, double z) {
  gl.Begin(TGLPrimitive::LineStrip);
  for (const TPoint3D& p : aPoints) gl.Vertex(p.x, p.y, z);
  gl.End();
}

// A vertical line strip from every point up to the height z.
void Verticals(IGLRenderer& gl, const TPointList& aPoints, double z) {
  for (const TPoint3D& p : aPoints) {
    gl.Begin(TGLPrimitive::LineStrip);
    gl.Vertex(p.x, p.y, 0);
    gl.Vertex(p.x, p.y, z);
    gl.End();
  }
}

std::vector<TPoint> MapAll(const TPointList& aPoints, const TFangContextInfo& FCI, const Matrix& s) {
  std::vector<TPoint> screen;
  screen.reserve(aPoints.size());
  for (const TPoint3D& p : aPoints) screen.push_back(FCI.map_fn(p, &s));
  return screen;
}

std::unique_ptr<TCAD_Entity> MakeLWCircle(TCAD_EntityList& aList, std::uint8_t aKind,
                                          const TEntityBuildArgs& a) {
  return std::make_unique<TLWCircle_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness,
                                      a.Angle, a.P1, a.Radius, a.ColIndex, a.LayerID, a.LinetypeID, &aList,
                                      aKind, a.Entityhandle);
}

std::unique_ptr<TCAD_Entity> MakeDisc(TCAD_EntityList& aList, std::uint8_t aKind, const TEntityBuildArgs& a) {
  return std::make_unique<TDisc_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness, a.Angle,
                                  a.P1, a.Radius, a.InnerRadius, a.ColIndex, a.LayerID, a.LinetypeID, &aList,
                                  aKind, a.Entityhandle);
}

const TEntityKindRegistrar cLWCircleKind(ek::LWCircle, MakeLWCircle);
const TEntityKindRegistrar cDiscKind(ek::Disc, MakeDisc);

}  // namespace

// --- TLWCircle_ -----------------------------------------------------------------------------------

TLWCircle_::TLWCircle_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                       double Angle_, const TPoint3D& P1_, double Radius_, std::int16_t ColIndex,
                       std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                       std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, ColIndex, LayerID, LinetypeID,
                     ParentEntityList_, EntityKind_, Entityhandle),
      FRadius(Radius_) {
  FStacks = 1;
  TLWCircle_::RebuildVirtualPoints();
}

void TLWCircle_::RebuildVirtualPoints() {
  FVirtualPoints = foundation::TPointUtils::GetCirclePoints(FRadius, FSegments);
}

void TLWCircle_::NotifyChange(void* aSender) {
  FVirtualPoints.clear();
  RebuildVirtualPoints();
  TQuadricPoint_::NotifyChange(aSender);
}

TGLPolygonMode TLWCircle_::GetPolygonMode() const {
  return (FTKFlag & 1) != 0 ? TQuadricPoint_::GetPolygonMode() : TGLPolygonMode::Line;
}

void TLWCircle_::ResetOCS() {
  TQuadricPoint_::ResetOCS();
  const Matrix turn = foundation::TMatrixUtils::RotateMatrix(FAngle * foundation::cDegToRad, {0, 0, 1});
  *FOCS_WCS = turn.MatrixMultiply(*FOCS_WCS);
}

void TLWCircle_::SetRadius(double Value) {
  if (Value == FRadius) return;
  FRadius = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWCircle_::SetSegments(std::uint8_t Value) {
  if (Value <= 2) Value = 3;
  if (Value == FSegments) return;
  FSegments = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWCircle_::SetLoops(std::int32_t Value) {
  if (Value <= 0) Value = 1;
  if (Value == FLoops) return;
  FLoops = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWCircle_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* circle = dynamic_cast<const TLWCircle_*>(&Source)) {
    SetRadius(circle->FRadius);
    SetSegments(circle->FSegments);
    SetLoops(circle->FLoops);
  }
  TQuadricPoint_::Assign(Source);
  NotifyChange(this);
}

TCircle_ TLWCircle_::WholeCircle() const {
  return TCircle_(FLineWidth, FLineTypScale, FVisibility, FExtrusion, 0, 0, Fp1, FRadius, 0, FLayerID,
                  FLineTypID, nullptr, ek::Circle, std::string());
}

TPointList TLWCircle_::TopRing() const {
  return Raised(foundation::TPointUtils::GetCirclePoints(FRadius, FSegments), FThickness);
}

void TLWCircle_::DrawSideQuad(IGLRenderer& gl, const TPoint3D& A, const TPoint3D& B, bool aTwoSided, double t,
                              double s, const TPoint3D& BTop, const TPoint3D& ATop) const {
  // The texture runs once round the ring and one circumference up the wall, band by band.
  DrawExtrudedSideQuad(gl, A, B, BTop, ATop, FThickness, aTwoSided, s, 1.0 / FSegments, t,
                       std::fabs(FThickness / FStacks) / (FRadius * 2 * cPi));
}

void TLWCircle_::DrawPatterned(IGLRenderer& gl, TCAD_LType& aLType, TRenderContextInfo& rci,
                               TParentDrawStates aParentDrawStates) {
  if (FThickness == 0) {
    RenderLineType(aLType, rci, aParentDrawStates);
    return;
  }
  for (int i = 0; i <= FStacks; ++i) {
    gl.PushMatrix();
    gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix(FExtrusion * (i / double(FStacks) * FThickness)));
    RenderLineType(aLType, rci, aParentDrawStates);
    gl.PopMatrix();
  }
  DrawPatternConnectors(gl, LineTypeEntityList(), FExtrusion * FThickness);
}

void TLWCircle_::DrawFlat(IGLRenderer& gl) {
  const TPointList* hole = HolePoints();
  if ((FTKFlag & 1) == 0) {
    Strip(gl, FVirtualPoints, 0);
    if (hole != nullptr && !hole->empty()) Strip(gl, *hole, 0);
    return;
  }
  TGLUQuadricHandle quadric(gl);
  const std::uint32_t q = quadric.Name();
  SetupQuadric(gl, q, WantsTexture());
  gl.PushMatrix();
  ApplyOrientation(gl, q);
  gl.Disk(q, HoleRadius(), FRadius, FSegments, FLoops);
  ApplyReversedOrientation(gl, q);
  gl.Disk(q, HoleRadius(), FRadius, FSegments, FLoops);
  gl.PopMatrix();
}

void TLWCircle_::DrawCaps(IGLRenderer& gl, std::uint32_t q) {
  // The caps face away from the solid: down at the lower end, up at the upper one.
  if (FThickness <= 0)
    ApplyOrientation(gl, q);
  else
    ApplyReversedOrientation(gl, q);
  gl.Disk(q, HoleRadius(), FRadius, FSegments, FLoops);
  gl.PushMatrix();
  Translate(gl, FThickness);
  if (FThickness <= 0)
    ApplyReversedOrientation(gl, q);
  else
    ApplyOrientation(gl, q);
  gl.Disk(q, HoleRadius(), FRadius, FSegments, FLoops);
  gl.PopMatrix();
}

void TLWCircle_::DrawMaterialSolid(IGLRenderer& gl, std::uint32_t q) {
  const double band = FThickness / FStacks;
  // Each ring's walls are built band by band, every band one translation above the last.
  const auto walls = [&](const TPointList& v, double aRadius) {
    gl.PushMatrix();
    for (int b = 0; b < FStacks; ++b) {
      const double t = b * std::fabs(band) / (aRadius * 2 * cPi);
      for (std::size_t i = 0; i + 1 < v.size(); ++i)
        DrawSideQuad(gl, v[i], v[i + 1], true, t, double(i) / FSegments, v[i + 1] + TPoint3D{0, 0, band},
                     v[i] + TPoint3D{0, 0, band});
      Translate(gl, band);
    }
    gl.PopMatrix();
  };
  walls(FVirtualPoints, FRadius);
  const TPointList* hole = HolePoints();
  if (hole != nullptr && !hole->empty()) walls(*hole, HoleRadius());
  gl.PushMatrix();
  // Turned so the quadric's slices line up with the wall quads.
  gl.MultMatrix(foundation::TMatrixUtils::RotateMatrix(-cPi / 2, {0, 0, 1}));
  DrawCaps(gl, q);
  gl.PopMatrix();
}

void TLWCircle_::DrawPlainSolid(IGLRenderer& gl, std::uint32_t q) {
  const bool tube = HolePoints() != nullptr;
  if (FThickness > 0) {
    gl.Cylinder(q, FRadius, FRadius, FThickness, FSegments, FStacks);
    if (tube) {
      ApplyReversedOrientation(gl, q);
      gl.Cylinder(q, HoleRadius(), HoleRadius(), FThickness, FSegments, FStacks);
    }
  } else {
    gl.PushMatrix();
    Translate(gl, FThickness);
    gl.Cylinder(q, FRadius, FRadius, -FThickness, FSegments, FStacks);
    if (tube) {
      ApplyReversedOrientation(gl, q);
      gl.Cylinder(q, HoleRadius(), HoleRadius(), -FThickness, FSegments, FStacks);
    }
    gl.PopMatrix();
  }
  DrawCaps(gl, q);
}

void TLWCircle_::DrawSolid(IGLRenderer& gl) {
  TGLUQuadricHandle quadric(gl);
  const std::uint32_t q = quadric.Name();
  SetupQuadric(gl, q, false);
  ApplyOrientation(gl, q);
  if (WantsTexture())
    DrawMaterialSolid(gl, q);
  else
    DrawPlainSolid(gl, q);
}

void TLWCircle_::DrawWire(IGLRenderer& gl) {
  const TPointList* hole = HolePoints();
  const bool withHole = hole != nullptr && !hole->empty();
  Strip(gl, FVirtualPoints, 0);
  if (withHole) Strip(gl, *hole, 0);
  for (int e = 1; e <= FStacks; ++e) {
    const double z = e / double(FStacks) * FThickness;
    Strip(gl, FVirtualPoints, z);
    if (withHole) Strip(gl, *hole, z);
  }
  Verticals(gl, FVirtualPoints, FThickness);
  if (withHole) Verticals(gl, *hole, FThickness);
}

void TLWCircle_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  TCAD_EntityList* list = FParentEntityList;
  TCAD_LType* lt = list != nullptr ? list->GetEntityLType(*this) : nullptr;
  if (lt != nullptr && lt->Linestyle().Flag73 != 0 && !lt->Handle().empty()) {
    DrawPatterned(gl, *lt, rci, aParentDrawStates);
  } else {
    gl.MultMatrix(GetOCS_WCS());
    if (std::fabs(FThickness) <= 1e-12)
      DrawFlat(gl);
    else if ((FTKFlag & 1) != 0)
      DrawSolid(gl);
    else
      DrawWire(gl);
  }
  gl.PopMatrix();
}

void TLWCircle_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  for (const TPoint3D& p : FVirtualPoints) {
    WidenExtents(foundation::TransformPoint(p, m));
    if (FThickness != 0) WidenExtents(foundation::TransformPoint(p + TPoint3D{0, 0, FThickness}, m));
  }
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

bool TLWCircle_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const auto touches = [&](const TPoint& a, const TPoint& b) {
    return TCADEntityUtils::IsTouchRect_Line(a, b, RectP1, RectP2);
  };
  const std::vector<TPoint> base = MapAll(FVirtualPoints, FangContext, s);
  for (std::size_t i = 0; i + 1 < base.size(); ++i)
    if (touches(base[i], base[i + 1])) return true;
  if (FThickness == 0) return false;
  const std::vector<TPoint> top = MapAll(TopRing(), FangContext, s);
  for (std::size_t k = 0; k + 1 < base.size() && k < top.size(); ++k)
    if (touches(base[k], top[k])) return true;
  for (std::size_t i = 0; i + 1 < top.size(); ++i)
    if (touches(top[i], top[i + 1])) return true;
  return false;
}

bool TLWCircle_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const foundation::TDblRect rect = NormalisedRect(RectP1, RectP2);
  const bool bottom = ScreenPointsInRect(FangContext, s, FVirtualPoints, rect);
  return (FThickness == 0 || ScreenPointsInRect(FangContext, s, Raised(FVirtualPoints, FThickness), rect)) &&
         bottom;
}

bool TLWCircle_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  if (!FangContext.map_fn) return false;
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const TPointList& v = FVirtualPoints;
  const TPointList top = Raised(v, FThickness);
  if (v.size() > 2) {
    if (ScreenPolygonContains(MapAll(v, FangContext, s), aPoint)) return true;
    if (FThickness != 0 && ScreenPolygonContains(MapAll(top, FangContext, s), aPoint)) return true;
  }
  if (FThickness == 0 || v.empty()) return false;
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    if (ScreenPolygonContains(MapAll({v[i], v[i + 1], top[i + 1], top[i]}, FangContext, s), aPoint))
      return true;
  if (!v.front().Equals(v.back()))
    return ScreenPolygonContains(MapAll({v.back(), v.front(), top.front(), top.back()}, FangContext, s),
                                 aPoint);
  return false;
}

void TLWCircle_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!FCI.map_fn) return;
  if (!TouchesSnapSquare(*this, P_, FCI)) {
    TFangContextInfo context = FCI;
    if (!Is_Point_Inside_Object3D(P_, context)) return;
  }
  AddTouchedEntity(*this, FCI, Fangresult);
  if (IsExcludedEntity(*this, FCI)) return;
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const std::int32_t mask = DocumentOSMode();
  const bool thick = std::fabs(FThickness) > 1e-8;
  const auto offer = [&](std::int32_t aBit, const TPoint3D& c) {
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, aBit, c, foundation::TransformPointUnscaled(c, w));
  };
  if ((mask & osmCenter) == osmCenter) {
    offer(osmCenter, {0, 0, 0});
    if (thick) offer(osmCenter, {0, 0, FThickness});
  }
  if ((mask & osmQuadrant) == osmQuadrant) {
    for (int k = 0; k < 4; ++k) {
      const TPoint3D quadrant{FRadius * std::cos(k * cPi / 2), FRadius * std::sin(k * cPi / 2), 0};
      offer(osmQuadrant, quadrant);
      if (thick) offer(osmQuadrant, quadrant + TPoint3D{0, 0, FThickness});
    }
  }
  if ((mask & osmPerpendicular) == osmPerpendicular) {
    TCAD_Document* document = CADDocument();
    TCAD_Fang* fang = document != nullptr ? document->FangTool() : nullptr;
    if (fang != nullptr) {
      const TPoint3D d = fang->LastPoint() - foundation::TransformPointUnscaled({0, 0, 0}, w);
      offer(osmPerpendicular, TPoint3D{0, 0, 0}.NewPointPolar(FRadius, foundation::GetVectorAngle(d)));
    }
  }
}

bool TLWCircle_::IsIntersection(TPoint& P, int inx, TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!FCI.map_fn) return false;
  bool result = false;
  // The stored matrix as it is: an intersection search does not rebuild it.
  const Matrix stored = FOCS_WCS ? *FOCS_WCS : foundation::IdentityMatrix;
  const Matrix s = *foundation::CombineMatrices(&stored, FCI.OCS);
  const bool flat = foundation::SamePoint3D(FExtrusion, {0, 0, 1}, 1e-10);
  TCircle_ own = WholeCircle();
  // The stored matrix turns local points by Angle first: a point found in the OCS is turned back so
  // that it reaches the screen where it lies.
  const Matrix unturn = foundation::TMatrixUtils::RotateMatrix(-FAngle * foundation::cDegToRad, {0, 0, 1});
  const int count = static_cast<int>(Fangresult.EntityList.size());
  for (int i = std::max(inx, 0); i < count; ++i) {
    auto* other = dynamic_cast<TCAD_Entity*>(Fangresult.EntityList[static_cast<std::size_t>(i)]);
    if (other == nullptr || IsExcludedEntity(*other, FCI)) continue;
    foundation::TPoint3DList points;
    // Ellipses are passed over; arcs meet within their angles; of the other circles by class only
    // kind 3 is a whole circle.
    if (other->EntityKind() == ek::Ellipse) continue;
    if (auto* arc = dynamic_cast<TArc_*>(other)) {
      geometry::CircleArcIntersection(Fp1, FExtrusion.Normalize(), arc->P1(), arc->Extrusion().Normalize(),
                                      FRadius, arc->Radius(), arc->Angle(), arc->EndAngle(), points);
    } else if (auto* lwcircle = dynamic_cast<TLWCircle_*>(other)) {
      TCircle_ otherCircle = lwcircle->WholeCircle();
      IntersectCircleCircle(own, otherCircle, points);
    } else if (auto* circle = dynamic_cast<TCircle_*>(other)) {
      if (other->EntityKind() == ek::Circle) IntersectCircleCircle(own, *circle, points);
    } else if (auto* polyline = dynamic_cast<TLWPolyline_*>(other)) {
      IntersectCircleLWPolyline(own, *polyline, points);
    } else if (auto* polyline3D = dynamic_cast<TPolyline_*>(other)) {
      IntersectCirclePolyline(own, *polyline3D, points);
    } else if (auto* face = dynamic_cast<T3DFace_*>(other)) {
      IntersectCircle3DFace(own, *face, points);
    }
    for (int k = 0; k < points.Count(); ++k) {
      const TPoint3D q = points.GetItem(k);
      const TPoint3D local =
          foundation::TransformPoint((flat ? q : q.FromWcsToOcs(FExtrusion)) - Fp1, unturn);
      if (OfferSnapPoint(*this, FCI, s, P, Fangresult, osmIntersection, local, q)) result = true;
    }
  }
  return result;
}

// --- TDisc_ ---------------------------------------------------------------------------------------

TDisc_::TDisc_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
               const TPoint3D& P1_, double Radius_, double InnerRadius_, std::int16_t ColIndex,
               std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
               std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TLWCircle_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, Radius_, ColIndex, LayerID, LinetypeID,
                 ParentEntityList_, EntityKind_, Entityhandle),
      FInnerRadius(InnerRadius_) {
  TDisc_::RebuildVirtualPoints();
}

void TDisc_::RebuildVirtualPoints() {
  TLWCircle_::RebuildVirtualPoints();
  FInnerPoints = foundation::TPointUtils::GetCirclePoints(FInnerRadius, FSegments);
}

void TDisc_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* disc = dynamic_cast<const TDisc_*>(&Source)) FInnerRadius = disc->FInnerRadius;
  TLWCircle_::Assign(Source);
  NotifyChange(this);
}

bool TDisc_::IsIntersection(TPoint&, int, TFangContextInfo&, TFangResult&) {
  return false;
}

}  // namespace cad
