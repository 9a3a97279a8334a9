#include "cad/cad_entity_polyfacemesh.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_xml.h"
#include "foundation/cad_utilities.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;

namespace {

std::unique_ptr<TCAD_Entity> MakePolyfaceMesh(TCAD_EntityList& aList, std::uint8_t aKind,
                                              const TEntityBuildArgs& a) {
  return std::make_unique<TPolyface_mesh_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.VertexList,
                                           a.StartWidth, a.EndWidth, static_cast<std::uint8_t>(a.Flag70),
                                           a.PointCount, a.FaceCount, a.ColIndex, a.LayerID, a.LinetypeID,
                                           &aList, aKind, a.Entityhandle);
}

const TEntityKindRegistrar cPolyfaceMeshKind(ek::PolyfaceMesh, MakePolyfaceMesh);

void Vertex(IGLRenderer& gl, const TPoint3D& p) {
  gl.Vertex(p.x, p.y, p.z);
}

// The texture planes follow the triangle: the x and y axes the arbitrary-axis rule gives its plane,
// passed in single precision as the fixed pipeline keeps them.
void TexturePlanes(IGLRenderer& gl, const TPoint3D& n) {
  const auto plane = [&](const TPoint3D& aAxis, TGLTexCoord aCoord) {
    const TPoint3D a = aAxis.FromOcsToWcs(n);
    const double eq[4] = {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z), 0};
    gl.TexGenEyePlane(aCoord, eq);
  };
  plane({1, 0, 0}, TGLTexCoord::S);
  plane({0, 1, 0}, TGLTexCoord::T);
}

// A triangle without area has no normal and no texture planes; it would draw nothing anyway.
void FillTriangle(IGLRenderer& gl, const std::array<TPoint3D, 3>& t) {
  const TPoint3D n = (t[1] - t[0]).Cross(t[2] - t[0]).Normalize();
  if (n.Equals(TPoint3D{0, 0, 0})) return;
  TexturePlanes(gl, n);
  gl.Normal(n.x, n.y, n.z);
  gl.Begin(TGLPrimitive::Triangles);
  for (const TPoint3D& p : t) Vertex(gl, p);
  gl.End();
}

// One loop when every edge shows; otherwise the visible edges one by one.
void DrawOutline(IGLRenderer& gl, const std::vector<TPolyfaceCorner>& aCorners) {
  if (aCorners.size() < 2) return;
  const bool allVisible =
      std::all_of(aCorners.begin(), aCorners.end(), [](const TPolyfaceCorner& c) { return c.EdgeVisible; });
  if (allVisible && aCorners.size() > 2) {
    gl.Begin(TGLPrimitive::LineLoop);
    for (const TPolyfaceCorner& c : aCorners) Vertex(gl, c.P);
    gl.End();
    return;
  }
  const auto edges = PolyfaceEdges(aCorners);
  if (edges.empty()) return;
  gl.Begin(TGLPrimitive::Lines);
  for (const auto& e : edges) {
    Vertex(gl, e[0]);
    Vertex(gl, e[1]);
  }
  gl.End();
}

}  // namespace

std::vector<TPolyfaceCorner> PolyfaceCorners(const TPointList& Points, const foundation::TPolyFace& Face) {
  std::vector<TPolyfaceCorner> corners;
  const long long count = static_cast<long long>(Points.size());
  for (const std::int32_t number : Face.nf) {
    const long long k = std::llabs(static_cast<long long>(number));  // |INT32_MIN| fits
    if (k < 1 || k > count) continue;
    corners.push_back({Points[static_cast<std::size_t>(k - 1)], number > 0});
  }
  return corners;
}

std::vector<std::array<TPoint3D, 3>> PolyfaceTriangles(const std::vector<TPolyfaceCorner>& Corners) {
  std::vector<std::array<TPoint3D, 3>> triangles;
  for (std::size_t i = 1; i + 1 < Corners.size(); ++i)
    triangles.push_back({Corners[0].P, Corners[i].P, Corners[i + 1].P});
  return triangles;
}

std::vector<std::array<TPoint3D, 2>> PolyfaceEdges(const std::vector<TPolyfaceCorner>& Corners) {
  std::vector<std::array<TPoint3D, 2>> edges;
  const std::size_t n = Corners.size();
  if (n < 2) return edges;
  const std::size_t last = n == 2 ? 1 : n;
  for (std::size_t i = 0; i < last; ++i)
    if (Corners[i].EdgeVisible) edges.push_back({Corners[i].P, Corners[(i + 1) % n].P});
  return edges;
}

TPolyface_mesh_::TPolyface_mesh_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                 const foundation::TVertexList* VertexList_, double StartWidth_,
                                 double EndWidth_, std::uint8_t Flag70_, std::int32_t PointCount_,
                                 std::int32_t FaceCount_, std::int16_t ColIndex, std::int32_t LayerID,
                                 std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                                 std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TPolyline_(LW, LTS, Visi, Extr, TPoint3D{0, 0, 0}, 0.0, VertexList_, StartWidth_, EndWidth_, Flag70_,
                 ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_, Entityhandle),
      FPointCount(std::max(PointCount_, 0)),
      FFaceCount(std::max(FaceCount_, 0)) {
  GetVirtualPoints();
}

void TPolyface_mesh_::GetVirtualPoints() {
  // A list shorter than the counts gives what it holds, so a damaged mesh still draws and can be
  // repaired instead of failing in every later notification.
  const int count = FVertexList.Count();
  const int points = std::min(FPointCount, count);
  FVirtualPoints.clear();
  FFramePoints.clear();
  for (int i = 0; i < points; ++i) FVirtualPoints.push_back(FVertexList.Items(i).P());
  const int faces = std::clamp(count - points, 0, FFaceCount);
  FFaceList.assign(static_cast<std::size_t>(faces), foundation::TPolyFace{});
  for (int i = 0; i < faces; ++i) {
    const foundation::TTKVertex& v = FVertexList.Items(points + i);
    FFaceList[static_cast<std::size_t>(i)].nf[0] = v.Flag71();
    FFaceList[static_cast<std::size_t>(i)].nf[1] = v.Flag72();
    FFaceList[static_cast<std::size_t>(i)].nf[2] = v.Flag73();
    FFaceList[static_cast<std::size_t>(i)].nf[3] = v.Flag74();
  }
}

std::vector<std::vector<TPolyfaceCorner>> TPolyface_mesh_::FaceCorners() const {
  std::vector<std::vector<TPolyfaceCorner>> faces;
  faces.reserve(FFaceList.size());
  for (const foundation::TPolyFace& f : FFaceList) faces.push_back(PolyfaceCorners(FVirtualPoints, f));
  return faces;
}

void TPolyface_mesh_::NotifyChange(void* aSender) {
  GetVirtualPoints();
  TCAD_Entity::NotifyChange(aSender);
}

void TPolyface_mesh_::BuildList(TRenderContextInfo& rci, TParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  const bool textured = !FPrivateBrush.empty() && GetPolygonMode() == TGLPolygonMode::Fill;
  if (textured) {
    gl.Enable(TGLCapability::TextureGenS);
    gl.Enable(TGLCapability::TextureGenT);
  }
  for (const std::vector<TPolyfaceCorner>& corners : FaceCorners()) {
    if (textured)
      for (const auto& t : PolyfaceTriangles(corners)) FillTriangle(gl, t);
    else
      DrawOutline(gl, corners);
  }
  if (textured) {
    gl.Disable(TGLCapability::TextureGenT);
    gl.Disable(TGLCapability::TextureGenS);
  }
  gl.PopMatrix();
}

void TPolyface_mesh_::RebuildExtents() {
  if (FVirtualPoints.empty()) return;
  const foundation::Matrix& m = GetOCS_WCS();
  for (const TPoint3D& p : FVirtualPoints) WidenExtents(foundation::TransformPoint(p, m));
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

void TPolyface_mesh_::Assign(const TGLQMVSceneObject& Source) {
  // The counts go first so that the polyline's closing notification builds the faces of the copied
  // vertex list with them.
  if (const auto* other = dynamic_cast<const TPolyface_mesh_*>(&Source)) {
    FPointCount = other->FPointCount;
    FFaceCount = other->FFaceCount;
  }
  TPolyline_::Assign(Source);
}

void TPolyface_mesh_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (FVirtualPoints.empty() || !TouchesSnapSquare(*this, P_, FCI)) return;
  AddTouchedEntity(*this, FCI, Fangresult);
  const foundation::Matrix w = EntityWorldMatrix(*this, FCI);
  const foundation::Matrix s = EntityScreenMatrix(*this, FCI);
  const std::int32_t mask = DocumentOSMode();
  const auto offer = [&](std::int32_t aBit, const TPoint3D& c) {
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, aBit, c, foundation::TransformPointUnscaled(c, w));
  };
  if ((mask & osmEndpoint) == osmEndpoint)
    for (const TPoint3D& p : FVirtualPoints) offer(osmEndpoint, p);
  if ((mask & osmMidpoint) == osmMidpoint)
    for (const std::vector<TPolyfaceCorner>& corners : FaceCorners())
      for (const auto& e : PolyfaceEdges(corners)) offer(osmMidpoint, e[0].Middle(e[1]));
}

bool TPolyface_mesh_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const foundation::Matrix s = EntityScreenMatrix(*this, FangContext);
  const foundation::TDblRect r = NormalisedRect(RectP1, RectP2);
  return std::any_of(FVirtualPoints.begin(), FVirtualPoints.end(),
                     [&](const TPoint3D& p) { return ScreenPointInRect(FangContext.map_fn(p, &s), r); });
}

bool TPolyface_mesh_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  const foundation::Matrix s = EntityScreenMatrix(*this, FangContext);
  for (const std::vector<TPolyfaceCorner>& corners : FaceCorners())
    for (const auto& t : PolyfaceTriangles(corners)) {
      const std::vector<TPoint> screen{FangContext.map_fn(t[0], &s), FangContext.map_fn(t[1], &s),
                                       FangContext.map_fn(t[2], &s)};
      if (ScreenPolygonContains(screen, aPoint)) return true;
    }
  return false;
}

bool TPolyface_mesh_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const foundation::Matrix s = EntityScreenMatrix(*this, FangContext);
  for (const std::vector<TPolyfaceCorner>& corners : FaceCorners())
    for (const auto& e : PolyfaceEdges(corners))
      if (geometry::TCADEntityUtils::IsTouchRect_Line(FangContext.map_fn(e[0], &s),
                                                      FangContext.map_fn(e[1], &s), RectP1, RectP2))
        return true;
  return false;
}

bool TPolyface_mesh_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  if (!TPolyline_::SaveToXML(aParentNode, aName)) return false;
  const pugi::xml_node e = EntityXMLNode();
  XMLWriteInt(FPointCount, e, "FPointCount");
  XMLWriteInt(FFaceCount, e, "FFaceCount");
  return true;
}

bool TPolyface_mesh_::LoadFromXML(pugi::xml_node aEntityNode) {
  if (!TPolyline_::LoadFromXML(aEntityNode)) return false;
  foundation::TFaceList faces;
  std::string name;
  for (pugi::xml_node child : aEntityNode.children()) {
    if (!XMLGetName(child, name)) continue;
    if (name == "FPointCount")
      FPointCount = std::max(XMLReadInt(child, 0), 0);
    else if (name == "FFaceCount")
      FFaceCount = std::max(XMLReadInt(child, 0), 0);
    else if (name == "FFaceList")
      XMLReadFaceList(child, faces);
  }
  StoreFaceRecords(faces);
  GetVirtualPoints();
  return true;
}

void TPolyface_mesh_::StoreFaceRecords(const foundation::TFaceList& aFaces) {
  if (aFaces.empty() || FVertexList.Count() < FPointCount) return;
  for (std::size_t i = 0; i < aFaces.size(); ++i) {
    const int index = FPointCount + static_cast<int>(i);
    foundation::TTKVertex& v = index < FVertexList.Count() ? FVertexList.Items(index) : FVertexList.NewItem();
    v.SetFlag71(aFaces[i].nf[0]);
    v.SetFlag72(aFaces[i].nf[1]);
    v.SetFlag73(aFaces[i].nf[2]);
    v.SetFlag74(aFaces[i].nf[3]);
  }
  FFaceCount = std::max(FFaceCount, static_cast<std::int32_t>(aFaces.size()));
}

}  // namespace cad
