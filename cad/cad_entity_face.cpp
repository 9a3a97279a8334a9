#include "cad/cad_entity_face.h"

#include <algorithm>
#include <memory>

#include "cad/cad_document.h"
#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_polyline.h"
#include "cad/cad_globals.h"
#include "cad/cad_shape_intersections.h"
#include "foundation/cad_utilities.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;
using geometry::TCADEntityUtils;

namespace {

std::unique_ptr<TCAD_Entity> MakeFace(TCAD_EntityList& aList, std::uint8_t aKind, const TEntityBuildArgs& a) {
  if (aKind == ek::Solid)
    return std::make_unique<TSolid_>(a.LineWidth, a.LineTypeScale, a.Visible, a.P1, a.P2, a.P3, a.P4,
                                     a.Extrusion, a.Thickness, a.ColIndex, a.LayerID, a.LinetypeID, &aList,
                                     aKind, a.Entityhandle);
  return std::make_unique<T3DFace_>(a.LineWidth, a.LineTypeScale, a.Extrusion, a.Visible, a.P1, a.P2, a.P3,
                                    a.P4, static_cast<std::int16_t>(a.Flag70), a.ColIndex, a.LayerID,
                                    a.LinetypeID, &aList, aKind, a.Entityhandle);
}

const TEntityKindRegistrar cFaceKind(ek::Face3D, MakeFace);
const TEntityKindRegistrar cSolidKind(ek::Solid, MakeFace);

void Vertex(IGLRenderer& gl, const TPoint3D& p) {
  gl.Vertex(p.x, p.y, p.z);
}

bool Same(const TPoint3D& a, const TPoint3D& b) {
  return foundation::SamePoint3D(a, b, 1e-10);
}

}  // namespace

// --- T3DFace_ ------------------------------------------------------------------------------------

T3DFace_::T3DFace_(std::uint8_t LW, double LTS, const TPoint3D& Extr_, bool Visi, const TPoint3D& p1_,
                   const TPoint3D& p2_, const TPoint3D& p3_, const TPoint3D& p4_, std::int16_t Flag70_,
                   std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                   TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                   const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr_, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle),
      FPolyPoints{p1_, p2_, p3_, p4_},
      FFlag70(static_cast<std::uint8_t>(Flag70_ & 0xFF)) {
  FTKFlag |= 0x1 | 0x2;
  FEntityOptions |= eoExtentsDirty;
}

void T3DFace_::SetCorner(int aIndex, const TPoint3D& Value) {
  TPoint3D& corner = FPolyPoints[static_cast<std::size_t>(aIndex)];
  if (Same(Value, corner)) return;
  corner = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void T3DFace_::SetFlag70(std::uint8_t Value) {
  if (Value == FFlag70) return;
  FFlag70 = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void T3DFace_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* face = dynamic_cast<const T3DFace_*>(&Source)) {
    FPolyPoints = face->FPolyPoints;
    FFlag70 = face->FFlag70;
  }
  TCAD_Entity::Assign(Source);
}

TPoint3D T3DFace_::FaceNormal() const {
  const TPointList& p = FPolyPoints;
  const TPoint3D a = (Same(p[1], p[0]) ? p[2] : p[1]) - p[0];
  const TPoint3D b = (Same(p[3], p[0]) ? p[2] : p[3]) - p[0];
  if (Same(a.Normalize(), b.Normalize())) return {0, 0, 1};
  return a.Cross(b).Normalize();
}

void T3DFace_::RenderTopQuad(IGLRenderer& gl, const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_,
                             const TPoint3D& P4_) const {
  const TPoint3D a = (Same(P2_, P1_) ? P4_ : P2_) - P1_;
  const TPoint3D b = (Same(P3_, P1_) ? P4_ : P3_) - P1_;
  const double alpha = foundation::GetVectorAngle({a.x, a.y, 0});
  if (a.Normalize().Equals(b.Normalize())) return;
  const TPoint3D n = a.Cross(b).Normalize();
  const bool textured = !FPrivateBrush.empty() && GetPolygonMode() == TGLPolygonMode::Fill;
  if (textured) {
    const auto plane = [&](const TPoint3D& aAxis, TGLTexCoord aCoord) {
      const TPoint3D s = foundation::RotatePoint2D({0, 0, 0}, aAxis.FromOcsToWcs(n), alpha);
      const double eq[4] = {static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z), 0};
      gl.TexGenEyePlane(aCoord, eq);
    };
    gl.Enable(TGLCapability::TextureGenS);
    gl.Enable(TGLCapability::TextureGenT);
    plane({1, 0, 0}, TGLTexCoord::S);
    plane({0, 1, 0}, TGLTexCoord::T);
  }
  gl.Begin(TGLPrimitive::TriangleStrip);
  gl.Normal(n.x, n.y, n.z);
  for (const TPoint3D& p : {P1_, P2_, P3_, P4_}) Vertex(gl, p);
  gl.End();
  if (textured) {
    gl.Disable(TGLCapability::TextureGenS);
    gl.Disable(TGLCapability::TextureGenT);
  }
}

void T3DFace_::BuildList(TRenderContextInfo& rci, TParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  TCAD_Document* document = CADDocument();
  const bool fill = document != nullptr && document->Globals().Fillmode() == 1;
  const bool filled = fill && (FTKFlag & 0x1) != 0;
  const bool backface = fill && (FTKFlag & 0x2) != 0;
  TPoint3D n = FaceNormal();
  gl.Normal(n.x, n.y, n.z);
  // A material's picture lies on the face in its object coordinates: s along x, t along y.
  const bool textured = filled && !FPrivateBrush.empty() && GetPolygonMode() == TGLPolygonMode::Fill;
  if (textured) {
    const double planeS[4] = {1, 0, 0, 0}, planeT[4] = {0, 1, 0, 0};
    gl.TexGenEyePlane(TGLTexCoord::S, planeS);
    gl.TexGenEyePlane(TGLTexCoord::T, planeT);
    gl.Enable(TGLCapability::TextureGenS);
    gl.Enable(TGLCapability::TextureGenT);
  }
  if (filled) {
    FillLoop(gl, FPolyPoints, n, false);
  } else {
    gl.Begin(TGLPrimitive::LineLoop);
    for (const TPoint3D& p : FPolyPoints) Vertex(gl, p);
    gl.End();
  }
  if (backface) {
    n = -n;
    // The same loop fed backwards turns its triangles towards the negated normal.
    FillLoop(gl, FPolyPoints, n, true);
  }
  if (textured) {
    gl.Disable(TGLCapability::TextureGenS);
    gl.Disable(TGLCapability::TextureGenT);
  }
  gl.PopMatrix();
}

void T3DFace_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  for (const TPoint3D& p : FPolyPoints) WidenExtents(foundation::TransformPoint(p, m));
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

bool T3DFace_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  for (std::size_t i = 0; i < 4; ++i)
    if (TCADEntityUtils::IsTouchRect_Line(FangContext.map_fn(FPolyPoints[i], &s),
                                          FangContext.map_fn(FPolyPoints[(i + 1) % 4], &s), RectP1, RectP2))
      return true;
  return false;
}

TPointList T3DFace_::HitCorners() const {
  TPointList corners = FPolyPoints;
  if (FThickness != 0)
    for (const TPoint3D& p : FPolyPoints) corners.push_back(p + TPoint3D{0, 0, FThickness});
  return corners;
}

bool T3DFace_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const foundation::TDblRect rect = NormalisedRect(RectP1, RectP2);
  for (const TPoint3D& p : HitCorners())
    if (!ScreenPointInRect(FangContext.map_fn(p, &s), rect)) return false;
  return true;
}

bool T3DFace_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  std::vector<TPoint> screen;
  for (const TPoint3D& p : FPolyPoints) screen.push_back(FangContext.map_fn(p, &s));
  if (FThickness != 0)
    for (const TPoint3D& p : FPolyPoints)
      screen.push_back(FangContext.map_fn(p + FExtrusion * FThickness, &s));
  return ScreenHullContains(screen, aPoint);
}

void T3DFace_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!TouchesSnapSquare(*this, P_, FCI)) return;
  AddTouchedEntity(*this, FCI, Fangresult);
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const std::int32_t mask = DocumentOSMode();
  const TPointList& p = FPolyPoints;
  const bool triangle = Same(p[3], p[0]);
  const auto offer = [&](std::int32_t aBit, const TPoint3D& c) {
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, aBit, c, foundation::TransformPointUnscaled(c, w));
  };
  if ((mask & osmEndpoint) == osmEndpoint)
    for (const TPoint3D& c : p) offer(osmEndpoint, c);
  if ((mask & osmMidpoint) == osmMidpoint)
    for (std::size_t i = 0; i < (triangle ? 3u : 4u); ++i) offer(osmMidpoint, p[i].Middle(p[(i + 1) % 4]));
  if ((mask & osmPerpendicular) == osmPerpendicular) {
    TCAD_Document* document = CADDocument();
    TCAD_Fang* fang = document != nullptr ? document->FangTool() : nullptr;
    if (fang != nullptr)
      for (std::size_t i = 0; i < (triangle ? 3u : 4u); ++i)
        offer(osmPerpendicular, fang->LastPoint().PerpendicularToLine(p[i], p[(i + 1) % 4]));
  }
}

bool T3DFace_::IsIntersection(TPoint& P, int inx, TFangContextInfo& FCI, TFangResult& Fangresult) {
  bool result = false;
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const bool flat = FExtrusion.Equals({0, 0, 1});
  const int count = static_cast<int>(Fangresult.EntityList.size());
  for (int i = std::max(inx, 0); i < count; ++i) {
    ICADFangEntity* entry = Fangresult.EntityList[static_cast<std::size_t>(i)];
    foundation::TPoint3DList points;
    if (auto* face = dynamic_cast<T3DFace_*>(entry))
      Intersect3DFace3DFace(*face, *this, points);
    else if (auto* polyline = dynamic_cast<TLWPolyline_*>(entry))
      Intersect3DFaceLWPolyline(*this, *polyline, points);
    else if (auto* polyline3D = dynamic_cast<TPolyline_*>(entry))
      Intersect3DFacePolyline(*this, *polyline3D, points);
    for (int k = 0; k < points.Count(); ++k) {
      const TPoint3D q = points.GetItem(k);
      const TPoint3D local = flat ? q : q.FromWcsToOcs(FExtrusion);
      if (OfferSnapPoint(*this, FCI, s, P, Fangresult, osmIntersection, local, q)) result = true;
    }
  }
  return result;
}

void T3DFace_::Move_(TPoint3D& Relativ_dPoint) {
  const TPoint3D d = Relativ_dPoint.FromWcsToOcs(FExtrusion);
  for (TPoint3D& p : FPolyPoints) p = p + d;
  NotifyChange(this);
}

// --- TSolid_ -------------------------------------------------------------------------------------

TSolid_::TSolid_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& p1_, const TPoint3D& p2_,
                 const TPoint3D& p3_, const TPoint3D& p4_, const TPoint3D& Extrusion_, double Thickness_,
                 std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const std::string& Entityhandle)
    : T3DFace_(LW, LTS, Extrusion_, Visi, p1_, p2_, p3_, p4_, 0, ColIndex, LayerID, LinetypeID,
               ParentEntityList_, EntityKind_, Entityhandle) {
  FThickness = Thickness_;
}

void TSolid_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  if (FThickness == 0) {
    T3DFace_::BuildList(rci, aParentDrawStates);
    return;
  }
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  TPointList b = FPolyPoints;
  TPointList t = FPolyPoints;
  for (TPoint3D& p : t) p.z += FThickness;
  for (std::size_t i = 0; i < 4; ++i) RenderExtrudedSegment(rci, b[i], b[(i + 1) % 4], false);
  if (FThickness < 0)
    for (std::size_t i = 0; i < 4; ++i) TPoint3D::Swap(b[i], t[i]);
  RenderTopQuad(gl, b[1], b[0], b[2], b[3]);
  RenderTopQuad(gl, t[0], t[1], t[3], t[2]);
  gl.PopMatrix();
}

void TSolid_::RebuildExtents() {
  T3DFace_::RebuildExtents();
  if (FThickness != 0) {
    const Matrix& m = GetOCS_WCS();
    for (const TPoint3D& p : FPolyPoints)
      WidenExtents(foundation::TransformPoint(p + TPoint3D{0, 0, FThickness}, m));
  }
}

void TSolid_::Assign(const TGLQMVSceneObject& Source) {
  T3DFace_::Assign(Source);
  if (const auto* solid = dynamic_cast<const TSolid_*>(&Source)) SetThickness(solid->FThickness);
}

bool TSolid_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (T3DFace_::IsTouchRect3D(FangContext, RectP1, RectP2)) return true;
  if (FThickness == 0) return false;
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const TPoint3D t{0, 0, FThickness};
  const auto touches = [&](const TPoint3D& a, const TPoint3D& b) {
    return TCADEntityUtils::IsTouchRect_Line(FangContext.map_fn(a, &s), FangContext.map_fn(b, &s), RectP1,
                                             RectP2);
  };
  for (std::size_t i = 0; i < 4; ++i)
    if (touches(FPolyPoints[i] + t, FPolyPoints[(i + 1) % 4] + t)) return true;
  for (const TPoint3D& p : FPolyPoints)
    if (touches(p + t, p)) return true;
  return false;
}

}  // namespace cad
