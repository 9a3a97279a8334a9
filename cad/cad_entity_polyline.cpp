#include "cad/cad_entity_polyline.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cad/cad_document.h"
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

std::unique_ptr<TCAD_Entity> MakePolyline(TCAD_EntityList& aList, std::uint8_t aKind,
                                          const TEntityBuildArgs& a) {
  return std::make_unique<TPolyline_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.P1, a.Thickness,
                                      a.VertexList, a.StartWidth, a.EndWidth,
                                      static_cast<std::uint8_t>(a.Flag70), a.ColIndex, a.LayerID,
                                      a.LinetypeID, &aList, aKind, a.Entityhandle);
}

const TEntityKindRegistrar cPolylineKind(ek::Polyline, MakePolyline);

// A vertex flagged so belongs to the spline frame, not to the fitted outline.
constexpr std::int32_t cFrameControlPoint = 16;

void Strip(IGLRenderer& gl, const TPointList& aPoints, bool aReturnToFirst) {
  gl.Begin(TGLPrimitive::LineStrip);
  for (const TPoint3D& p : aPoints) gl.Vertex(p.x, p.y, p.z);
  if (aReturnToFirst) gl.Vertex(aPoints.front().x, aPoints.front().y, aPoints.front().z);
  gl.End();
}

}  // namespace

TPolyline_::TPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P1_,
                       double Thickness_, const foundation::TVertexList* VertexList_, double StartWidth_,
                       double EndWidth_, std::uint8_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID,
                       std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                       const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_,
                  EntityKind_, Entityhandle),
      FP1(P1_),
      FFlag70(Flag70_),
      FStartWidth(StartWidth_),
      FEndWidth(EndWidth_) {
  FVertexList.Assign(VertexList_);
  RebuildVirtualPoints();
}

void TPolyline_::RebuildVirtualPoints() {
  FVirtualPoints.clear();
  FFramePoints.clear();
  const int count = FVertexList.Count();
  if (count == 0) return;
  if ((FFlag70 & (2 | 4)) == 0) {
    FVirtualPoints = FVertexList.ToPointList();
    return;
  }
  for (int i = 0; i < count; ++i) {
    const foundation::TTKVertex& v = FVertexList.Items(i);
    if ((v.Flag70() & cFrameControlPoint) != 0) {
      FFramePoints.push_back(v.P());
      // An open fitted outline still starts and ends at the frame's ends.
      if ((i == 0 || i == count - 1) && !IsClosed()) FVirtualPoints.push_back(v.P());
    } else {
      FVirtualPoints.push_back(v.P());
    }
  }
}

void TPolyline_::NotifyChange(void* aSender) {
  RebuildVirtualPoints();
  TCAD_Entity::NotifyChange(aSender);
}

void TPolyline_::AddPoint(const TPoint3D& P) {
  FVertexList.NewItem().SetP(P);
  NotifyChange(nullptr);
}

void TPolyline_::SetFlag70(std::int32_t Value) {
  if (Value == FFlag70) return;
  FFlag70 = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TPolyline_::SetStartWidth(double Value) {
  if (Value == FStartWidth) return;
  FStartWidth = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TPolyline_::SetEndWidth(double Value) {
  if (Value == FEndWidth) return;
  FEndWidth = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TPolyline_::SetP1(const TPoint3D& Value) {
  if (foundation::SamePoint3D(Value, FP1, 1e-10)) return;
  FP1 = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TPolyline_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* other = dynamic_cast<const TPolyline_*>(&Source)) {
    FP1 = other->FP1;
    FFlag70 = other->FFlag70;
    FStartWidth = other->FStartWidth;
    FEndWidth = other->FEndWidth;
    if (other != this) FVertexList.Assign(&other->FVertexList);
  }
  TCAD_Entity::Assign(Source);
  NotifyChange(nullptr);
}

void TPolyline_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  TCAD_LType* lt = FParentEntityList != nullptr ? FParentEntityList->GetEntityLType(*this) : nullptr;
  if (lt != nullptr && lt->Linestyle().Flag73 != 0 && !lt->Handle().empty()) {
    if (FThickness == 0) {
      RenderLineType(*lt, rci, aParentDrawStates);
    } else {
      const int stacks = FStacks > 0 ? FStacks : 1;
      for (int i = 0; i <= stacks; ++i) {
        gl.PushMatrix();
        gl.MultMatrix(
            foundation::TMatrixUtils::TranslateMatrix(FExtrusion * (double(i) / stacks * FThickness)));
        RenderLineType(*lt, rci, aParentDrawStates);
        gl.PopMatrix();
      }
      DrawPatternConnectors(gl, LineTypeEntityList(), FExtrusion * FThickness);
    }
    gl.PopMatrix();
    return;
  }
  gl.MultMatrix(GetOCS_WCS());
  const bool closed = IsClosed();
  if ((FFlag70 & 4) != 0 && !FFramePoints.empty()) {
    const TCAD_Document* doc = CADDocument();
    if (doc != nullptr && const_cast<TCAD_Document*>(doc)->Globals().SPLFrame() == 1)
      Strip(gl, FFramePoints, closed);
  }
  const TPointList& v = FVirtualPoints;
  if (!v.empty() && (FFlag70 & 8) != 0) {
    const bool returns = closed && !v.front().Equals(v.back());
    Strip(gl, v, returns);
    if (!foundation::IsZero(FThickness)) {
      gl.PushMatrix();
      gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({0, 0, FThickness}));
      Strip(gl, v, returns);
      gl.PopMatrix();
      for (const TPoint3D& p : v) Strip(gl, {p, p + TPoint3D{0, 0, FThickness}}, false);
    }
  }
  gl.PopMatrix();
}

void TPolyline_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  const bool thick = !foundation::IsZero(FThickness);
  for (const TPoint3D& p : FVirtualPoints) {
    WidenExtents(foundation::TransformPoint(p, m));
    if (thick) WidenExtents(foundation::TransformPoint(p + TPoint3D{0, 0, FThickness}, m));
  }
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

bool TPolyline_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const TPointList& v = FVirtualPoints;
  // A single segment is a polyline too: it is picked and snapped like a longer one.
  if (v.size() < 2) return false;
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const TPoint3D t{0, 0, FThickness};
  const auto touches = [&](const TPoint3D& a, const TPoint3D& b) {
    return TCADEntityUtils::IsTouchRect_Line(FangContext.map_fn(a, &s), FangContext.map_fn(b, &s), RectP1,
                                             RectP2);
  };
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    if (touches(v[i], v[i + 1])) return true;
    if (FThickness != 0 && touches(v[i], v[i] + t)) return true;
  }
  return IsClosed() && touches(v.back(), v.front());
}

bool TPolyline_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  return ScreenPointsInRect(FangContext, EntityScreenMatrix(*this, FangContext), FVirtualPoints,
                            NormalisedRect(RectP1, RectP2));
}

bool TPolyline_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  return RaisedOutlineContains(FangContext, EntityScreenMatrix(*this, FangContext), FVirtualPoints,
                               IsClosed(), FThickness, aPoint);
}

void TPolyline_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const int count = FVertexList.Count();
  if (count < 2) return;
  if (!TouchesSnapSquare(*this, P_, FCI)) return;
  AddTouchedEntity(*this, FCI, Fangresult);
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const std::int32_t mask = DocumentOSMode();
  const auto offer = [&](std::int32_t aBit, const TPoint3D& c) {
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, aBit, c, foundation::TransformPointUnscaled(c, w));
  };
  const auto vertex = [&](int i) -> const foundation::TTKVertex& { return FVertexList.Items(i); };
  if ((mask & osmEndpoint) == osmEndpoint)
    for (int i = 0; i < count; ++i) offer(osmEndpoint, vertex(i).P());
  if ((mask & osmMidpoint) == osmMidpoint) {
    // A segment starting at a bulged vertex would be an arc in another program: no mid point for it.
    const auto middle = [&](int a, int b) {
      if (vertex(a).Bulge() == 0) offer(osmMidpoint, vertex(a).P().Middle(vertex(b).P()));
    };
    for (int i = 0; i + 1 < count; ++i) middle(i, i + 1);
    if (IsClosed()) middle(count - 1, 0);
  }
}

bool TPolyline_::IsIntersection(TPoint& P, int inx, TFangContextInfo& FCI, TFangResult& Fangresult) {
  bool result = false;
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const bool flat = FExtrusion.Equals({0, 0, 1});
  const int count = static_cast<int>(Fangresult.EntityList.size());
  for (int i = std::max(inx, 0); i < count; ++i) {
    auto* other = dynamic_cast<TPolyline_*>(Fangresult.EntityList[static_cast<std::size_t>(i)]);
    if (other == nullptr) continue;
    foundation::TPoint3DList points;
    if (!IntersectPolylinePolyline(*other, *this, points)) continue;
    for (int k = 0; k < points.Count(); ++k) {
      const TPoint3D q = points.GetItem(k);
      const TPoint3D local = flat ? q : q.FromWcsToOcs(FExtrusion);
      if (OfferSnapPoint(*this, FCI, s, P, Fangresult, osmIntersection, local, q)) result = true;
    }
  }
  return result;
}

void TPolyline_::Move_(TPoint3D& Relativ_dPoint) {
  for (int i = 0; i < FVertexList.Count(); ++i) {
    foundation::TTKVertex& v = FVertexList.Items(i);
    v.SetP((v.P().FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion));
  }
  RebuildVirtualPoints();
  NotifyChange(this);
}

// --- XML form -------------------------------------------------------------------------------------

bool TPolyline_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  if (!TCAD_Entity::SaveToXML(aParentNode, aName)) return false;
  const pugi::xml_node e = EntityXMLNode();
  XMLWriteInt(FFlag70, e, "FFlag70");
  XMLWriteFloat(e, "FStartWidth", FStartWidth);
  XMLWriteFloat(e, "FEndWidth", FEndWidth);
  XMLWritePoint3D(FP1, e, "FP1");
  XMLWriteVertexList(FVertexList, e, "VertexList");
  return true;
}

bool TPolyline_::LoadFromXML(pugi::xml_node aEntityNode) {
  if (!TCAD_Entity::LoadFromXML(aEntityNode)) return false;
  std::string name;
  for (pugi::xml_node child : aEntityNode.children()) {
    if (!XMLGetName(child, name)) continue;
    if (name == "FFlag70")
      FFlag70 = XMLReadInt(child, 0);
    else if (name == "FStartWidth")
      FStartWidth = XMLReadFloat(child, 0.0);
    else if (name == "FEndWidth")
      FEndWidth = XMLReadFloat(child, 0.0);
    else if (name == "FP1")
      XMLReadPoint3D(child, FP1);
    else if (name == "VertexList")
      XMLReadVertexList(FVertexList, child);
  }
  RebuildVirtualPoints();
  return true;
}

}  // namespace cad
