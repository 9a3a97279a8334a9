#include "cad/cad_entity_lwpolyline.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_linetypes.h"
#include "cad/cad_shape_intersections.h"
#include "cad/cad_xml.h"
#include "foundation/cad_utilities.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;
using geometry::TCADEntityUtils;

namespace {

std::unique_ptr<TCAD_Entity> MakeLWPolyline(TCAD_EntityList& aList, std::uint8_t aKind,
                                            const TEntityBuildArgs& a) {
  return std::make_unique<TLWPolyline_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness,
                                        a.Points, a.Bulges, a.Flag38, a.Flag43,
                                        static_cast<std::int16_t>(a.Flag70), a.ColIndex, a.LayerID,
                                        a.LinetypeID, &aList, aKind, a.Entityhandle);
}

const TEntityKindRegistrar cLWPolylineKind(ek::LWPolyline, MakeLWPolyline);

void Vertex(IGLRenderer& gl, const TPoint3D& p) {
  gl.Vertex(p.x, p.y, p.z);
}

}  // namespace

TLWPolyline_::TLWPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                           const TPointList& Points, const foundation::TBulgeList& Bulges, double Flag38_,
                           double Flag43_, std::int16_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID,
                           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                           std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_,
                  EntityKind_, Entityhandle),
      FFlag70(Flag70_),
      FFlag38(Flag38_),
      FFlag43(Flag43_) {
  for (std::size_t i = 0; i < Points.size(); ++i) {
    foundation::TTKVertex& v = FVertexList.NewItem();
    v.SetP(Points[i]);
    v.SetBulge(i < Bulges.size() ? Bulges[i] : 0.0);
  }
  RebuildVirtualPoints();
}

void TLWPolyline_::RebuildVirtualPoints() {
  FVirtualPoints.clear();
  if (FVertexList.Count() > 0)
    FVirtualPoints = FVertexList.GetPolylinePoints(FFlag70, static_cast<std::uint8_t>(FSegments & 0xFF));
}

bool TLWPolyline_::OutlineClosed() const {
  return IsClosed() || (!FVirtualPoints.empty() &&
                        foundation::SamePoint3D(FVirtualPoints.front(), FVirtualPoints.back(), 1e-10));
}

void TLWPolyline_::NotifyChange(void* aSender) {
  RebuildVirtualPoints();
  TCAD_Entity::NotifyChange(aSender);
}

void TLWPolyline_::AddPoint(const TPoint3D& P, double B) {
  foundation::TTKVertex& v = FVertexList.NewItem();
  v.SetP(P);
  v.SetBulge(B);
}

void TLWPolyline_::InsertPoint(int Position, const TPoint3D& P, double B) {
  auto v = std::make_unique<foundation::TTKVertex>();
  v->SetP(P);
  v->SetBulge(B);
  FVertexList.Insert(Position, std::move(v));
}

void TLWPolyline_::DeletePoint(int i) {
  FVertexList.Delete(i);
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

bool TLWPolyline_::hasBulges() const {
  for (int i = 0; i < FVertexList.Count(); ++i)
    if (FVertexList.Items(i).Bulge() != 0) return true;
  return false;
}

bool TLWPolyline_::hasWidths() const {
  for (int i = 0; i < FVertexList.Count(); ++i)
    if (FVertexList.Items(i).Startwidth() > 0 || FVertexList.Items(i).Endwidth() > 0) return true;
  return false;
}

void TLWPolyline_::SetFlag70(std::int32_t Value) {
  if (Value == FFlag70) return;
  FFlag70 = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWPolyline_::SetFlag38(double Value) {
  if (Value == FFlag38) return;
  FFlag38 = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWPolyline_::SetFlag43(double Value) {
  if (Value == FFlag43) return;
  FFlag43 = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWPolyline_::SetSegments(std::int32_t Value) {
  if (Value == FSegments) return;
  FSegments = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWPolyline_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* other = dynamic_cast<const TLWPolyline_*>(&Source)) {
    FVertexList.Assign(&other->FVertexList);
    SetFlag70(other->FFlag70);
    SetFlag38(other->FFlag38);
    SetFlag43(other->FFlag43);
    SetSegments(other->FSegments);
  }
  TCAD_Entity::Assign(Source);
  RebuildVirtualPoints();
}

void TLWPolyline_::ResetOCS() {
  TCAD_Entity::ResetOCS();
  *FOCS_WCS = foundation::TMatrixUtils::TranslateMatrix({0, 0, FFlag38}).MatrixMultiply(*FOCS_WCS);
}

void TLWPolyline_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  TCAD_LType* lt = FParentEntityList != nullptr ? FParentEntityList->GetEntityLType(*this) : nullptr;
  if (lt != nullptr && lt->Linestyle().Flag73 != 0 && !lt->Handle().empty()) {
    RenderLineType(*lt, rci, aParentDrawStates);
    gl.PopMatrix();
    return;
  }
  gl.MultMatrix(GetOCS_WCS());
  const bool closed = IsClosed();
  const bool surfaces = GetPolygonMode() != TGLPolygonMode::Line;
  const bool topFill = surfaces && (FTKFlag & 1) != 0;
  const bool bottomFill = surfaces && (FTKFlag & 2) != 0;
  const bool walls = surfaces && (FTKFlag & 4) != 0;
  const TPointList& v = FVirtualPoints;
  const std::size_t n = v.size();
  if (n == 0) {
    gl.PopMatrix();
    return;
  }
  // The node loop lies in the polyline's plane (z 0), in the single precision of scene nodes.
  TPointList nodes;
  for (const TPoint3D& p : v) nodes.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 0});
  if (closed && !foundation::SamePoint3D(v.front(), v.back(), 1e-10)) nodes.push_back(nodes.front());
  const TPoint3D up{0, 0, 1};
  const TPoint3D down{0, 0, -1};
  const auto outline = [&](const TPoint3D& aNormal) {
    gl.Normal(aNormal.x, aNormal.y, aNormal.z);
    gl.Begin(TGLPrimitive::LineStrip);
    for (const TPoint3D& p : nodes) Vertex(gl, p);
    gl.End();
  };
  const auto fill = [&](const TPoint3D& aNormal, bool aInvert) { FillLoop(gl, nodes, aNormal, aInvert); };
  const bool caps = OutlineClosed() && n > 2;
  if (FThickness != 0) {
    if (walls) {
      // Each wall is drawn once per side, wound so that its front faces the way its normal does; with
      // back faces culled only the side towards the eye is drawn, so the two coplanar faces of a wall
      // never fight over the same pixels. A segment the outline runs back over (A-C-A) is the same
      // wall again and is drawn once. Texture s is the length along the outline, so the picture runs
      // on across a bend without a jump.
      gl.Enable(TGLCapability::CullFace);
      double s = 0;
      std::vector<std::pair<TPoint3D, TPoint3D>> drawn;
      const auto wall = [&](const TPoint3D& aFrom, const TPoint3D& aTo) {
        const bool again = std::any_of(drawn.begin(), drawn.end(), [&](const auto& aWall) {
          return (aWall.first.Equals(aFrom) && aWall.second.Equals(aTo)) ||
                 (aWall.first.Equals(aTo) && aWall.second.Equals(aFrom));
        });
        if (!again) {
          RenderExtrudedStrip(rci, aFrom, aTo, false, s);
          RenderExtrudedStrip(rci, aFrom, aTo, true, s);
          drawn.emplace_back(aFrom, aTo);
        }
        s += (aTo - aFrom).VectorLength();
      };
      for (std::size_t i = 0; i + 1 < n; ++i)
        if (!v[i].Equals(v[i + 1])) wall(v[i], v[i + 1]);
      if (closed && n > 2 && !v.back().Equals(v.front())) wall(v.back(), v.front());
      gl.Disable(TGLCapability::CullFace);
      gl.TexCoord(0, 0);
    } else {
      gl.Begin(TGLPrimitive::Lines);
      for (const TPoint3D& p : v) {
        Vertex(gl, p);
        gl.Vertex(p.x, p.y, FThickness);  // up to the height itself, not z + thickness
      }
      gl.End();
      for (int j = 1; j < FStacks; ++j) {
        gl.PushMatrix();
        gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({0, 0, j * FThickness / FStacks}));
        outline(up);
        gl.PopMatrix();
      }
    }
    if (caps) {
      if (bottomFill) {
        fill(down, true);
        fill(up, false);
      } else {
        outline(up);
      }
      gl.PushMatrix();
      gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({0, 0, FThickness}));
      if (topFill) {
        fill(down, true);
        fill(up, false);
      } else {
        outline(up);
      }
      gl.PopMatrix();
    }
  } else if (caps) {
    if (topFill || bottomFill) {
      fill(up, false);
      fill(down, true);
    } else {
      outline(down);
    }
  } else {
    outline(up);
  }
  gl.PopMatrix();
}

void TLWPolyline_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  for (const TPoint3D& p : FVirtualPoints) {
    WidenExtents(foundation::TransformPoint(p, m));
    if (FThickness != 0) WidenExtents(foundation::TransformPoint(p + TPoint3D{0, 0, FThickness}, m));
  }
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

bool TLWPolyline_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const TPointList& v = FVirtualPoints;
  if (v.size() < 2) return false;
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const TPoint3D t{0, 0, FThickness};
  const bool thick = FThickness != 0;
  const auto touches = [&](const TPoint3D& a, const TPoint3D& b) {
    return TCADEntityUtils::IsTouchRect_Line(FangContext.map_fn(a, &s), FangContext.map_fn(b, &s), RectP1,
                                             RectP2);
  };
  const auto edge = [&](const TPoint3D& a, const TPoint3D& b) {
    return touches(a, b) || (thick && touches(a + t, b + t)) || touches(a, a + t);
  };
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    if (edge(v[i], v[i + 1])) return true;
  return IsClosed() && edge(v.back(), v.front());
}

bool TLWPolyline_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  return ScreenPointsInRect(FangContext, EntityScreenMatrix(*this, FangContext), FVirtualPoints,
                            NormalisedRect(RectP1, RectP2));
}

bool TLWPolyline_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  return RaisedOutlineContains(FangContext, EntityScreenMatrix(*this, FangContext), FVirtualPoints,
                               IsClosed(), FThickness, aPoint);
}

void TLWPolyline_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!TouchesSnapSquare(*this, P_, FCI)) return;
  AddTouchedEntity(*this, FCI, Fangresult);
  const int count = FVertexList.Count();
  if (count < 2 || IsExcludedEntity(*this, FCI)) return;
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const std::int32_t mask = DocumentOSMode();
  const bool thick = FThickness != 0;
  const TPoint3D t{0, 0, FThickness};
  const auto offer = [&](std::int32_t aBit, const TPoint3D& c) {
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, aBit, c, foundation::TransformPointUnscaled(c, w));
  };
  const auto vertex = [&](int i) -> const foundation::TTKVertex& { return FVertexList.Items(i); };
  if ((mask & osmEndpoint) == osmEndpoint) {
    for (int i = 0; i < count; ++i) offer(osmEndpoint, vertex(i).P());
    if (thick)
      for (int i = 0; i < count; ++i) offer(osmEndpoint, vertex(i).P() + t);
  }
  if ((mask & osmMidpoint) == osmMidpoint) {
    const auto middle = [&](int a, int b) {
      if (vertex(a).Bulge() != 0) return;  // an arc offers no mid point
      const TPoint3D m = vertex(a).P().Middle(vertex(b).P());
      offer(osmMidpoint, m);
      if (thick) offer(osmMidpoint, m + t);
    };
    for (int i = 0; i + 1 < count; ++i) middle(i, i + 1);
    if (IsClosed()) middle(count - 1, 0);
  }
}

bool TLWPolyline_::IsIntersection(TPoint& P, int inx, TFangContextInfo& FCI, TFangResult& Fangresult) {
  bool result = false;
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const bool flat = FExtrusion.Equals({0, 0, 1});
  const int count = static_cast<int>(Fangresult.EntityList.size());
  for (int i = std::max(inx, 0); i < count; ++i) {
    auto* other = dynamic_cast<TLWPolyline_*>(Fangresult.EntityList[static_cast<std::size_t>(i)]);
    if (other == nullptr || IsExcludedEntity(*other, FCI)) continue;
    foundation::TPoint3DList points;
    if (!IntersectLWPolylineLWPolyline(*other, *this, points)) continue;
    for (int k = 0; k < points.Count(); ++k) {
      const TPoint3D q = points.GetItem(k);
      const TPoint3D local = flat ? q : q.FromWcsToOcs(FExtrusion);
      if (OfferSnapPoint(*this, FCI, s, P, Fangresult, osmIntersection, local, q)) result = true;
    }
  }
  return result;
}

void TLWPolyline_::Move_(TPoint3D& Relativ_dPoint) {
  const TPoint3D d = Relativ_dPoint.FromWcsToOcs(FExtrusion);
  for (int i = 0; i < FVertexList.Count(); ++i) {
    foundation::TTKVertex& v = FVertexList.Items(i);
    v.SetP(v.P() + TPoint3D{d.x, d.y, 0});
  }
  SetFlag38(FFlag38 + d.z);
  NotifyChange(this);
}

// --- XML form -------------------------------------------------------------------------------------

bool TLWPolyline_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  if (!TCAD_Entity::SaveToXML(aParentNode, aName)) return false;
  const pugi::xml_node e = EntityXMLNode();
  XMLWriteInt(FFlag70, e, "FFlag70");
  XMLWriteFloat(e, "FFlag38", FFlag38);
  XMLWriteFloat(e, "FFlag43", FFlag43);
  XMLWriteInt(FSegments, e, "FSegments");
  XMLWriteVertexList(FVertexList, e, "VertexList");
  return true;
}

bool TLWPolyline_::LoadFromXML(pugi::xml_node aEntityNode) {
  if (!TCAD_Entity::LoadFromXML(aEntityNode)) return false;
  std::string name;
  for (pugi::xml_node child : aEntityNode.children()) {
    if (!XMLGetName(child, name)) continue;
    if (name == "FFlag70")
      FFlag70 = XMLReadInt(child, 0);
    else if (name == "FFlag38")
      FFlag38 = XMLReadFloat(child, 0.0);
    else if (name == "FFlag43")
      FFlag43 = XMLReadFloat(child, 0.0);
    else if (name == "FSegments")
      FSegments = XMLReadInt(child, 0);
    else if (name == "VertexList")
      XMLReadVertexList(FVertexList, child);
  }
  RebuildVirtualPoints();
  return true;
}

}  // namespace cad
