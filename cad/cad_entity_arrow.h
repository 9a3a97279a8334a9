// The two 3D arrows the anchor picture draws its forces and moments with. TArrow_ (kind 25) is a
// straight arrow: a capped cylindrical shaft from the insertion point along local +Z and a cone tip,
// all GLU quadrics. TRoundArrow_ (kind 24) is a curved arrow: a tube along a circular arc about the
// insertion point in the local x-y plane, closed at its start, with a cone tip at its end pointing
// along the arc; it tessellates its own triangle strips and fans along a node path that is rebuilt
// only on change notifications. Both stand in the OCS of their extrusion (see TPoint_), offer no
// snap point and only report themselves as picked.
// Lengths in drawing units, angles in degrees. Interface thread only; nothing here throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_entity_point.h"
#include "foundation/point.h"

namespace cad {

class TArrow_ : public TQuadricPoint_ {
 public:
  // Stacks and Loops start equal to aSegments; thickness 1 and angle 0 (neither enters the geometry).
  TArrow_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, int aSegments,
          double aLengthSchaft, double aRadiusSchaft, double aRadiusSpitze, double aLengthSpitze,
          const foundation::TPoint3D& P1_, std::int16_t ColIndex, std::int32_t LayerID,
          std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
          const std::string& Entityhandle);

  // Tip cone and tip ring at z = LengthSchaft, then the shaft and its bottom disk, with one quadric.
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // The local box of the tip radius (shaft included) and the full length, in world coordinates.
  void RebuildExtents() override;
  // For an arrow source the seven sizes first, then the point's fields.
  void Assign(const TGLQMVSceneObject& Source) override;
  // No snap point: a touched arrow only adds itself to the touched list.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  // Shaft, bottom disk, tip and tip ring must all lie inside the window (corners in any order).
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  // Shaft, bottom disk, tip or tip ring touches (tested in this order).
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  // A world displacement; taken into the OCS when the extrusion is not +Z.
  void Move_(foundation::TPoint3D& Relativ_dPoint) override;
  int SortOrder() const override { return 100; }

  double LengthSchaft() const { return FLengthSchaft; }
  void SetLengthSchaft(double aValue);
  double LengthSpitze() const { return FLengthSpitze; }
  void SetLengthSpitze(double aValue);
  double RadiusSchaft() const { return FRadiusSchaft; }
  void SetRadiusSchaft(double aValue);
  double RadiusSpitze() const { return FRadiusSpitze; }
  void SetRadiusSpitze(double aValue);
  // Segments is read as SegmentCount: the line-type interface's Segments is a circle's byte.
  int SegmentCount() const { return FSegments; }
  void SetSegments(int aValue);
  // The arrow's subdivisions along its axis; they hide the entity base's Stacks of the line-type
  // pattern, which an arrow never draws.
  int Stacks() const { return FArrowStacks; }
  void SetStacks(int aValue);
  int Loops() const { return FLoops; }
  void SetLoops(int aValue);

 private:
  double FLengthSchaft;
  double FLengthSpitze;
  double FRadiusSchaft;
  double FRadiusSpitze;
  int FSegments;
  int FArrowStacks;
  int FLoops;

  // The object-to-world matrix followed by the request's OCS (when it has one).
  foundation::Matrix ScreenMatrix(const TFangContextInfo& FangContext);
  void SetDouble(double& aField, double aValue);
  void SetInt(int& aField, int aValue);
};

class TRoundArrow_ : public TPoint_ {
 public:
  // Builds the node path at once; thickness and angle 0.
  TRoundArrow_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, int aSegments,
               double aStartAngle, double aEndAngle, double aRadius, double aRadiusSchaft,
               double aRadiusSpitze, double aLengthSpitze, const foundation::TPoint3D& P1_,
               std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
               TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  // Tube bands (both windings), start and end caps, the two-sided tip ring and the tip cone.
  // Nothing is drawn while the path is empty.
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // The base's notification, then the node path anew.
  void NotifyChange(void* aSender) override;
  // The box of the whole ring (radius plus the larger of the two radii) whatever the angles.
  void RebuildExtents() override;
  // For a round arrow source the seven values and P1, then the point's fields.
  void Assign(const TGLQMVSceneObject& Source) override;
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  // Every screen corner of the extents box strictly inside the normalised rectangle.
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  // The partial torus of the tube, then the tip cone turned onto the drawn tip.
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  // A world displacement taken into the OCS; P1 stored without the data-change event.
  void Move_(foundation::TPoint3D& Relativ_dPoint) override;
  int SortOrder() const override { return 101; }

  // The node path: points of the arc (local x-y plane), the first at the start angle, the last
  // exactly at the end angle.
  void RebuildNodes();
  const std::vector<foundation::TPoint3D>& Nodes() const { return FNodes; }
  // The number of path nodes for a sweep (radians) and a segment count: the sweep's share of a full
  // turn times the segments, rounded in single precision, halves to even; 0 for no sweep, for a
  // count that is not a number and for fewer than one node; at most cMaxNodes.
  static int NodeCount(double aSweepRad, int aSegments);
  static constexpr int cMaxNodes = 1 << 16;

  // Segments, read as SegmentCount (see the straight arrow).
  int SegmentCount() const { return FSegments; }
  void SetSegments(int aValue);
  double SchaftStartAngle() const { return FStartAngle; }
  void SetSchaftStartAngle(double aValue);
  double SchaftEndAngle() const { return FEndAngle; }
  void SetSchaftEndAngle(double aValue);
  double Radius() const override { return FRadius; }
  void SetRadius(double aValue);
  double RadiusSchaft() const { return FRadiusSchaft; }
  void SetRadiusSchaft(double aValue);
  double RadiusSpitze() const { return FRadiusSpitze; }
  void SetRadiusSpitze(double aValue);
  double LengthSpitze() const { return FLengthSpitze; }
  void SetLengthSpitze(double aValue);

  // The unit tangent of the arc at an angle (degrees): the direction of +90 degrees.
  static foundation::TPoint3D Tangent(double aAngleDeg);

 private:
  double FStartAngle;
  double FLengthSpitze;
  double FEndAngle;
  double FRadius;
  double FRadiusSchaft;
  double FRadiusSpitze;
  int FSegments;
  std::vector<foundation::TPoint3D> FNodes;

  void SetDouble(double& aField, double aValue);
};

// The factory's makers of kinds 25 and 24.
std::unique_ptr<TCAD_Entity> MakeArrowEntity(TCAD_EntityList& aList, std::uint8_t aKind,
                                             const TEntityBuildArgs& aArgs);
std::unique_ptr<TCAD_Entity> MakeRoundArrowEntity(TCAD_EntityList& aList, std::uint8_t aKind,
                                                  const TEntityBuildArgs& aArgs);

}  // namespace cad
