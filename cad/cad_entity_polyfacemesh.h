// The polyface mesh (TPolyface_mesh_, kind 15): a polyline whose vertex list holds PointCount mesh
// points followed by FaceCount face records that name their corners by point number (the record's
// Flag71 .. Flag74, counted from 1, in the manner of DXF). Faces are drawn as outlines, or filled and
// texture-mapped when the entity has a private material and the document fills surfaces; a face of
// four corners is two triangles (corners 1-2-3 and 1-3-4). Lengths in drawing units, points in object
// coordinates; interface thread only.
//
// Point numbers: a negative number names the corner of its absolute value and hides the edge that
// starts there; 0 or a number beyond the mesh points names no corner, and the face closes over the
// corners it has (a fourth number 0 makes a triangle). A vertex list shorter than the two counts
// gives the points and faces it holds. Nothing here reads past a list or throws for bad numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/cad_entity_polyline.h"
#include "cad/scene_render.h"
#include "foundation/point.h"

namespace cad {

// One corner of a face: its point (object coordinates) and whether the edge to the next corner is
// drawn.
struct TPolyfaceCorner {
  foundation::TPoint3D P;
  bool EdgeVisible = true;
};

// The corners a face names among Points, in face order (see the header's point number rule).
std::vector<TPolyfaceCorner> PolyfaceCorners(const foundation::TPointList& Points,
                                             const foundation::TPolyFace& Face);

// The triangles that fill the corners: a fan from the first corner; none for fewer than three.
std::vector<std::array<foundation::TPoint3D, 3>> PolyfaceTriangles(
    const std::vector<TPolyfaceCorner>& Corners);

// The drawn edges (start, end) of the corners, in order: with three or more corners each visible
// corner's edge to the next, the last closing to the first; with two, the one edge between them.
std::vector<std::array<foundation::TPoint3D, 2>> PolyfaceEdges(const std::vector<TPolyfaceCorner>& Corners);

class TPolyface_mesh_ : public TPolyline_ {
 public:
  // The polyline with P1 at the origin and no thickness (the vertices are deep-copied), then the two
  // counts (negative counts count as 0) and the points and faces built from them.
  TPolyface_mesh_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr,
                  const foundation::TVertexList* VertexList_, double StartWidth_, double EndWidth_,
                  std::uint8_t Flag70_, std::int32_t PointCount_, std::int32_t FaceCount_,
                  std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                  TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                  const std::string& Entityhandle);

  // Rebuilds the mesh points (the virtual points) and the face table from the vertex list.
  void GetVirtualPoints();

  // Always continuous (no line type, no TKFlag); the thickness is not drawn.
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // Rebuilds the points and faces, then the entity's own bookkeeping (not the polyline's rebuild).
  void NotifyChange(void* aSender) override;
  // Without mesh points the extents stay dirty and add nothing to the drawing's extents.
  void RebuildExtents() override;
  // The polyline's fields, then the counts, points and faces of a polyface source.
  void Assign(const TGLQMVSceneObject& Source) override;
  // The mesh points (endpoint snap) and the middles of the drawn face edges (midpoint snap) of a
  // touched mesh; the face records and the chain of the vertex list are no geometry of the mesh.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  // True when one mesh point lies in the rectangle.
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  // In or on the screen triangle of a face.
  bool Is_Point_Inside_Object3D(const foundation::TPoint& aPoint, TFangContextInfo& FangContext) override;
  // A drawn face edge meets the rectangle.
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  int SortOrder() const override { return 64; }
  // The polyline's values, then the counts as "FPointCount" and "FFaceCount".
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  // The polyline's values, the counts (negative ones as 0) and, when present, the faces of
  // "FFaceList", which become the face records after the mesh points (the vertex list grows to hold
  // them, and the face count to count them) so that they last through later rebuilds; a list holding
  // fewer vertices than the point count has no place for them and keeps its records. Then the
  // points and faces are rebuilt. Throws ECADXMLError for a face number that is not an integer.
  bool LoadFromXML(pugi::xml_node aEntityNode) override;

  std::int32_t PointCount() const { return FPointCount; }
  std::int32_t FaceCount() const { return FFaceCount; }
  const foundation::TFaceList& FaceList() const { return FFaceList; }
  // The corners of every face among the mesh points, in face order.
  std::vector<std::vector<TPolyfaceCorner>> FaceCorners() const;

 protected:
  std::int32_t FPointCount;
  std::int32_t FFaceCount;
  foundation::TFaceList FFaceList;

 private:
  void StoreFaceRecords(const foundation::TFaceList& aFaces);
};

}  // namespace cad
