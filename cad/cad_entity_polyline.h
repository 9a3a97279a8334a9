// The 3D polyline (TPolyline_, kind 21): a chain of vertices with their own z in the entity's OCS,
// drawn as straight segments (bulges are kept but never expanded), closed by Flag70 bit value 1,
// drawn only with bit value 8 (3D polyline), and extruded by Thickness into a wireframe (bottom and
// top strips and vertical edges, never filled). With bit value 2 or 4 the vertices split into the
// spline frame (vertex Flag70 bit value 16) and the fit points that make the drawn outline; bit
// value 4 draws the frame when the document's SPLFrame is 1. P1 and the widths are kept, never drawn.
// Lengths in drawing units; interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "cad/cad_entity.h"
#include "foundation/point_list.h"
#include "foundation/vertex_list.h"

namespace cad {

class TPolyline_ : public TCAD_Entity {
 public:
  // Deep-copies the vertices of VertexList_ (nullptr: none); only the low byte of Flag70_ is kept.
  TPolyline_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr,
             const foundation::TPoint3D& P1_, double Thickness_, const foundation::TVertexList* VertexList_,
             double StartWidth_, double EndWidth_, std::uint8_t Flag70_, std::int16_t ColIndex,
             std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
             std::uint8_t EntityKind_, const std::string& Entityhandle);

  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // Rebuilds the drawn and frame points first.
  void NotifyChange(void* aSender) override;
  void RebuildExtents() override;
  // P1, flags, widths and vertices of a polyline source, then the base fields; rebuilt last.
  void Assign(const TGLQMVSceneObject& Source) override;
  // Vertices and the mid points of segments that start at a vertex without bulge.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const foundation::TPoint& aPoint, TFangContextInfo& FangContext) override;
  // Bottom segments and (with any thickness) vertical edges; never with fewer than two drawn points.
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  // Crossings with the later touched polylines (meshes and this polyline itself included).
  bool IsIntersection(foundation::TPoint& P, int inx, TFangContextInfo& FCI,
                      TFangResult& Fangresult) override;
  // Every vertex by the world displacement; P1 stays.
  void Move_(foundation::TPoint3D& Relativ_dPoint) override;
  // The base values, then Flag70, the widths, P1 and the vertices ("VertexList"); a missing value
  // keeps its field, a present "VertexList" replaces every vertex. False, with nothing read, when the
  // base refuses the element. The meshes run this first in their own.
  bool LoadFromXML(pugi::xml_node aEntityNode) override;
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  int SortOrder() const override { return 62; }

  // Appends a vertex and notifies.
  void AddPoint(const foundation::TPoint3D& P);

  std::int32_t Flag70() const override { return FFlag70; }
  void SetFlag70(std::int32_t Value);
  double StartWidth() const { return FStartWidth; }
  void SetStartWidth(double Value);
  double EndWidth() const { return FEndWidth; }
  void SetEndWidth(double Value);
  foundation::TPoint3D P1() const override { return FP1; }
  void SetP1(const foundation::TPoint3D& Value);
  // The vertex positions in vertex order.
  foundation::TPointList PolyPoints() const { return FVertexList.ToPointList(); }
  foundation::TPointList VirtualPoints() const override { return FVirtualPoints; }
  const foundation::TPointList& FramePoints() const { return FFramePoints; }
  const foundation::TVertexList& VertexList() const { return FVertexList; }
  bool IsClosed() const { return (FFlag70 & 1) != 0; }

 protected:
  foundation::TPoint3D FP1;
  std::int32_t FFlag70;
  double FStartWidth;
  double FEndWidth;
  foundation::TVertexList FVertexList;
  foundation::TPointList FVirtualPoints;
  foundation::TPointList FFramePoints;

  void RebuildVirtualPoints();
};

}  // namespace cad
