// The lightweight polyline (TLWPolyline_, kind 12): a planar chain of vertices in the OCS of its
// extrusion, each segment straight or a circular arc by its bulge, raised by the elevation Flag38,
// closed by Flag70 bit value 1, and extruded by Thickness into walls with bottom and top caps
// (TKFlag bit values 1 top fill, 2 bottom fill, 4 walls). The anchor plate, nuts and slotted holes
// are drawn with it. VirtualPoints keeps the outline with every bulge arc expanded (Segments points
// per full circle, only its low byte counts), rebuilt on every change but AddPoint/InsertPoint.
// Lengths in drawing units; interface thread only; InsertPoint and DeletePoint outside the vertex
// list throw the list's EListError and leave the polyline unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "cad/cad_entity.h"
#include "foundation/point_list.h"
#include "foundation/vertex_list.h"

namespace cad {

class TLWPolyline_ : public TCAD_Entity {
 public:
  // Bulges beyond the points are ignored, missing ones are 0.
  TLWPolyline_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, double Thickness_,
               const foundation::TPointList& Points, const foundation::TBulgeList& Bulges, double Flag38_,
               double Flag43_, std::int16_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID,
               std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
               const std::string& Entityhandle);

  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // Rebuilds the outline first.
  void NotifyChange(void* aSender) override;
  void RebuildExtents() override;
  // The base's matrix, raised by Flag38 along the object z axis first.
  void ResetOCS() override;
  // Vertices, flags and Segments of a polyline source, then the base fields; the outline last.
  void Assign(const TGLQMVSceneObject& Source) override;
  // Vertices (and their tops) and the mid points of straight segments.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const foundation::TPoint& aPoint, TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  // The object x-y part moves the vertices, the z part the elevation.
  void Move_(foundation::TPoint3D& Relativ_dPoint) override;
  // Intersections with the later touched lightweight polylines (straight segments and bulge arcs).
  bool IsIntersection(foundation::TPoint& P, int inx, TFangContextInfo& FCI,
                      TFangResult& Fangresult) override;
  // The base values, then Flag70, Flag38, Flag43, Segments and the vertices ("VertexList"); a
  // missing value keeps its field, a present "VertexList" replaces every vertex. False, with nothing
  // read, when the base refuses the element.
  bool LoadFromXML(pugi::xml_node aEntityNode) override;
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  int SortOrder() const override { return 63; }

  // Neither notifies nor rebuilds the outline: the caller calls NotifyChange when done.
  void AddPoint(const foundation::TPoint3D& P, double B);
  void InsertPoint(int Position, const foundation::TPoint3D& P, double B);
  // Frees the vertex and notifies.
  void DeletePoint(int i);
  bool hasBulges() const;
  bool hasWidths() const;

  std::int32_t Flag70() const override { return FFlag70; }
  void SetFlag70(std::int32_t Value);
  double Flag38() const { return FFlag38; }
  void SetFlag38(double Value);
  double Flag43() const { return FFlag43; }
  void SetFlag43(double Value);
  std::int32_t SegmentCount() const { return FSegments; }
  void SetSegments(std::int32_t Value);
  std::uint8_t Segments() const override { return static_cast<std::uint8_t>(FSegments & 0xFF); }
  foundation::TPointList VirtualPoints() const override { return FVirtualPoints; }
  const foundation::TPointList& Outline() const { return FVirtualPoints; }
  const foundation::TVertexList& VertexList() const { return FVertexList; }
  // The vertices to edit in place; the caller calls NotifyChange when done.
  foundation::TVertexList& VertexList() { return FVertexList; }
  bool IsClosed() const { return (FFlag70 & 1) != 0; }

 private:
  std::int32_t FFlag70;
  double FFlag38 = 0.0;
  double FFlag43 = 0.0;
  std::int32_t FSegments = 32;
  foundation::TPointList FVirtualPoints;
  foundation::TVertexList FVertexList;

  void RebuildVirtualPoints();
  // Closed, or the outline ends where it starts (within 1e-10).
  bool OutlineClosed() const;
};

}  // namespace cad
