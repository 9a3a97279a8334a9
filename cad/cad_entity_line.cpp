#include "cad/cad_entity_line.h"

#include <cmath>
#include <memory>

#include "cad/cad_entity_arc.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_ellipse.h"
#include "cad/cad_entity_face.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwcircle.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_plane.h"
#include "cad/cad_entity_polyline.h"
#include "cad/cad_linetypes.h"
#include "cad/cad_shape_intersections.h"
#include "foundation/cad_utilities.h"
#include "foundation/point_list.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using geometry::TCADEntityUtils;

namespace {

void Vertex(IGLRenderer& gl, const TPoint3D& p) {
  gl.Vertex(p.x, p.y, p.z);
}

// The line type to draw with when it has a pattern (dash entries and a table handle), else nullptr.
TCAD_LType* PatternLineType(const TCAD_Entity& aEntity) {
  TCAD_EntityList* list = aEntity.ParentEntityList();
  TCAD_LType* lt = list != nullptr ? list->GetEntityLType(aEntity) : nullptr;
  if (lt == nullptr || lt->Linestyle().Flag73 == 0 || lt->Handle().empty()) return nullptr;
  return lt;
}

std::unique_ptr<TCAD_Entity> MakeLine(TCAD_EntityList& aList, std::uint8_t aKind, const TEntityBuildArgs& a) {
  if (aKind == ek::Ray)
    return std::make_unique<TRay_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness, a.P1,
                                   a.P2, a.ColIndex, a.LayerID, a.LinetypeID, &aList, aKind, a.Entityhandle);
  if (aKind == ek::XLine)
    return std::make_unique<TXLine_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness, a.P1,
                                     a.P2, a.ColIndex, a.LayerID, a.LinetypeID, &aList, aKind,
                                     a.Entityhandle);
  return std::make_unique<TLine_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness, a.P1,
                                  a.P2, a.ColIndex, a.LayerID, a.LinetypeID, &aList, aKind, a.Entityhandle);
}

const TEntityKindRegistrar cLineKind(ek::Line, MakeLine);
const TEntityKindRegistrar cRayKind(ek::Ray, MakeLine);
const TEntityKindRegistrar cXLineKind(ek::XLine, MakeLine);

}  // namespace

// --- TLine_ --------------------------------------------------------------------------------------

TLine_::TLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
               const TPoint3D& p_1, const TPoint3D& p_2, std::int16_t ColIndex, std::int32_t LayerID,
               std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
               const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_,
                  EntityKind_, Entityhandle),
      FP1(p_1),
      FP2(p_2) {}

void TLine_::SetP1(const TPoint3D& Value) {
  if (foundation::SamePoint3D(Value, FP1, 1e-10)) return;
  FP1 = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLine_::SetP2(const TPoint3D& Value) {
  if (foundation::SamePoint3D(Value, FP2, 1e-10)) return;
  FP2 = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLine_::Assign(const TGLQMVSceneObject& Source) {
  TCAD_Entity::Assign(Source);
  if (const auto* line = dynamic_cast<const TLine_*>(&Source)) {
    SetP1(line->FP1);
    SetP2(line->FP2);
  }
}

void TLine_::DrawSegment(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates, const TPoint3D& aStart,
                         const TPoint3D& aEnd) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  const TPoint3D rise = FExtrusion * FThickness;
  if (TCAD_LType* lt = PatternLineType(*this)) {
    if (std::fabs(FThickness) <= 1e-12) {
      RenderLineType(*lt, rci, aParentDrawStates);
    } else {
      for (int i = 0; i <= FStacks; ++i) {
        gl.PushMatrix();
        gl.MultMatrix(
            foundation::TMatrixUtils::TranslateMatrix(FExtrusion * (i / double(FStacks) * FThickness)));
        RenderLineType(*lt, rci, aParentDrawStates);
        gl.PopMatrix();
      }
      DrawPatternConnectors(gl, LineTypeEntityList(), rise);
    }
  } else {
    gl.MultMatrix(GetOCS_WCS());
    gl.Begin(TGLPrimitive::LineStrip);
    Vertex(gl, aStart);
    Vertex(gl, aEnd);
    if (std::fabs(FThickness) > 0) {
      Vertex(gl, aEnd + rise);
      Vertex(gl, aStart + rise);
      Vertex(gl, aStart);
    }
    gl.End();
  }
  gl.PopMatrix();
}

void TLine_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  DrawSegment(rci, aParentDrawStates, FP1, FP2);
}

void TLine_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  for (const TPoint3D& p : {FP1, FP2}) {
    WidenExtents(foundation::TransformPoint(p, m));
    if (FThickness != 0.0) WidenExtents(foundation::TransformPoint(p + FExtrusion * FThickness, m));
  }
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

Matrix TLine_::ScreenMatrix(const TFangContextInfo& FCI) {
  return EntityScreenMatrix(*this, FCI);
}

bool TLine_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = ScreenMatrix(FangContext);
  const auto map = [&](const TPoint3D& p) { return FangContext.map_fn(p, &s); };
  if (TCADEntityUtils::IsTouchRect_Line(map(FP1), map(FP2), RectP1, RectP2)) return true;
  if (FThickness <= 0) return false;  // a downward extrusion is picked by its base segment only
  const TPoint3D rise = FExtrusion * FThickness;
  return TCADEntityUtils::IsTouchRect_Line(map(FP1 + rise), map(FP2 + rise), RectP1, RectP2);
}

bool TLine_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = ScreenMatrix(FangContext);
  const foundation::TDblRect rect{double(std::min(RectP1.X, RectP2.X)), double(std::min(RectP1.Y, RectP2.Y)),
                                  double(std::max(RectP1.X, RectP2.X)), double(std::max(RectP1.Y, RectP2.Y))};
  for (const TPoint3D& p : {FP1, FP2}) {
    const TPoint q = FangContext.map_fn(p, &s);
    if (!TCADEntityUtils::IsPointInRect({double(q.X), double(q.Y)}, rect)) return false;
  }
  return true;
}

void TLine_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!TouchesSnapSquare(*this, P_, FCI)) return;
  AddTouchedEntity(*this, FCI, Fangresult);
  if (IsExcludedEntity(*this, FCI)) return;
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const Matrix s = ScreenMatrix(FCI);
  const std::int32_t mask = DocumentOSMode();
  const bool thick = FThickness != 0.0;
  const TPoint3D rise = FExtrusion * FThickness;
  const auto offer = [&](std::int32_t aBit, const TPoint3D& c) {
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, aBit, c, foundation::TransformPointUnscaled(c, w));
  };
  if ((mask & osmEndpoint) == osmEndpoint) {
    offer(osmEndpoint, FP1);
    offer(osmEndpoint, FP2);
    if (thick) {
      offer(osmEndpoint, FP1 + rise);
      offer(osmEndpoint, FP2 + rise);
    }
  }
  if ((mask & osmMidpoint) == osmMidpoint) {
    offer(osmMidpoint, FP1.Middle(FP2));
    if (thick) offer(osmMidpoint, FP1.Middle(FP2) + rise);
  }
  if ((mask & osmPerpendicular) == osmPerpendicular && FCI.P != nullptr) {
    // The foot is a world point already: the line's ends go to the world first.
    const auto foot = [&](const TPoint3D& a, const TPoint3D& b) {
      const TPoint3D f = FCI.P->PerpendicularToLine(foundation::TransformPointUnscaled(a, w),
                                                    foundation::TransformPointUnscaled(b, w));
      OfferSnapPoint(*this, FCI, s, P_, Fangresult, osmPerpendicular, f, f);
    };
    foot(FP1, FP2);
    if (thick) foot(FP1 + rise, FP2 + rise);
  }
}

bool TLine_::IsIntersection(TPoint& P, int inx, TFangContextInfo& FCI, TFangResult& Fangresult) {
  bool result = false;
  const Matrix s = ScreenMatrix(FCI);
  const auto offer = [&](const TPoint3D& q) {
    if (OfferSnapPoint(*this, FCI, s, P, Fangresult, osmIntersection, q, q)) result = true;
  };
  const int count = static_cast<int>(Fangresult.EntityList.size());
  // The first matching class wins, subclasses included: ellipses before arcs before circles, discs
  // before lightweight circles.
  for (int i = std::max(inx, 0); i < count; ++i) {
    auto* other = dynamic_cast<TCAD_Entity*>(Fangresult.EntityList[static_cast<std::size_t>(i)]);
    if (other == nullptr || IsExcludedEntity(*other, FCI)) continue;
    foundation::TPoint3DList points;
    if (auto* line = dynamic_cast<TLine_*>(other)) {
      TPoint3D x;
      if (IntersectLineLine(*this, *line, x, true)) offer(x);
    } else if (auto* face = dynamic_cast<T3DFace_*>(other)) {
      IntersectLine3DFace(*this, *face, points, true);
    } else if (auto* ellipse = dynamic_cast<TEllipse_*>(other)) {
      IntersectLineEllipse(*this, *ellipse, points, true);
    } else if (auto* arc = dynamic_cast<TArc_*>(other)) {
      IntersectLineArc(*this, *arc, points, true);
    } else if (auto* disc = dynamic_cast<TDisc_*>(other)) {
      IntersectLineDisc(*this, *disc, points, true);
    } else if (auto* lwcircle = dynamic_cast<TLWCircle_*>(other)) {
      IntersectLineLWCircle(*this, *lwcircle, points, true);
    } else if (auto* circle = dynamic_cast<TCircle_*>(other)) {
      if (circle->EntityKind() == ek::Circle) IntersectLineCircle(*this, *circle, points, true);
    } else if (auto* polyline = dynamic_cast<TLWPolyline_*>(other)) {
      IntersectLineLWPolyline(*this, *polyline, points, true);
    } else if (auto* polyline3D = dynamic_cast<TPolyline_*>(other)) {
      IntersectLinePolyline(*this, *polyline3D, points, true);
    } else if (auto* plane = dynamic_cast<TPlane_*>(other)) {
      IntersectLinePlane(*this, *plane, points, true);
    }
    for (int k = 0; k < points.Count(); ++k) offer(points.GetItem(k));
  }
  return result;
}

void TLine_::Move_(TPoint3D& Relativ_dPoint) {
  FP1 = FP1 + Relativ_dPoint;
  FP2 = FP2 + Relativ_dPoint;
  NotifyChange(this);
}

// --- TRay_ ---------------------------------------------------------------------------------------

TRay_::TRay_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
             const TPoint3D& p_1, const TPoint3D& p_2, std::int16_t ColIndex, std::int32_t LayerID,
             std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
             const std::string& Entityhandle)
    : TLine_(LW, LTS, Visi, Extr, Thickness_, p_1, p_2.Normalize(), ColIndex, LayerID, LinetypeID,
             ParentEntityList_, EntityKind_, Entityhandle) {}

void TRay_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  FCalculatedP2 = FP1 + FP2 * Length;
  DrawSegment(rci, aParentDrawStates, FP1, FCalculatedP2);
}

void TRay_::RebuildExtents() {
  WidenExtents(FP1);
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

void TRay_::Move_(TPoint3D& Relativ_dPoint) {
  SetP1(FP1 + Relativ_dPoint);
  NotifyChange(this);
}

// --- TXLine_ -------------------------------------------------------------------------------------

TXLine_::TXLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                 const TPoint3D& p_1, const TPoint3D& p_2, std::int16_t ColIndex, std::int32_t LayerID,
                 std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const std::string& Entityhandle)
    : TRay_(LW, LTS, Visi, Extr, Thickness_, p_1, p_2.Normalize(), ColIndex, LayerID, LinetypeID,
            ParentEntityList_, EntityKind_, Entityhandle) {}

void TXLine_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  FCalculatedP1 = FP1 - FP2 * (Length / 2);
  FCalculatedP2 = FP1 + FP2 * (Length / 2);
  DrawSegment(rci, aParentDrawStates, FCalculatedP1, FCalculatedP2);
}

}  // namespace cad
