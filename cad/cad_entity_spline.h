// The spline (TSpline_, kind 19): a free-form NURBS curve in the DXF manner, given by control points
// with weights and a knot vector, or by fit points (with optional start and end tangents P3, P4) from
// which the control points are constructed once. It is drawn as the polyline of its computed points
// (SplinePoints, flattened to a chord error of 0.001 drawing units), and serves as a hatch boundary
// edge. The three tolerances are stored only. Coordinates in drawing units in the entity's own frame
// (the world axis: a spline's OCS is always the identity rotation). Interface thread only; nothing
// thrown: arrays that cannot describe a curve (too few knots, a degree below 1 or above
// cMaxSplineDegree, a singular fitting system) give no points.
#pragma once

#include <cstdint>
#include <string>

#include "cad/cad_entity.h"
#include "foundation/point.h"

namespace cad {

// Degrees above this give no points (DXF splines stay far below it; a larger one would only ask
// for huge basis tables).
inline constexpr int cMaxSplineDegree = 32;

class TSpline_ : public TCAD_Entity {
 public:
  // Option bits of SplineOptions.
  enum TSplineOption : std::uint8_t { soPointsDirty = 1 };

  TSpline_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr,
           const foundation::TPoint3D& P3_, const foundation::TPoint3D& P4_, int Degree_,
           std::uint8_t SplineFlag_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
           TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  // Pattern of the line type, or one line strip through the stored points.
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // The base's, then the points are recomputed at once.
  void NotifyChange(void* aSender) override;
  // The spline points, and the control points when the document shows spline frames.
  void RebuildExtents() override;
  // The base fields, then (from a spline) its points, arrays, tangents, flag, degree and tolerances.
  void Assign(const TGLQMVSceneObject& Source) override;
  // First two and last two control points as end points, the middle spline point as middle.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  // Closed splines (SplineFlag bit 1) only: inside the polygon of the points or on its edge.
  bool Is_Point_Inside_Object3D(const foundation::TPoint& aPoint, TFangContextInfo& FangContext) override;
  // Any segment of the point polyline, and the closing one for a closed spline.
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  // Spline, control (x, y, z; weights kept) and fit points move by the vector, unturned.
  void Move_(foundation::TPoint3D& Relativ_dPoint) override;
  bool IsIntersection(foundation::TPoint&, int, TFangContextInfo&, TFangResult&) override { return false; }
  int SortOrder() const override { return 23; }

  // --- the curve --------------------------------------------------------------------------------
  // The computed points, recomputed first when they are dirty.
  const foundation::TPointList& GetSplinePoints();
  // The stored points as they are, without recomputation.
  const foundation::TPointList& StoredSplinePoints() const { return FSplinePoints; }
  // The curve points the line-type expansion walks (the same points the solid strip is drawn with).
  foundation::TPointList VirtualPoints() const override { return FSplinePoints; }
  void SetSplinePoints(const foundation::TPointList& Value);
  // Completes the inner control points from the fit points, knots and tangents; s is not used.
  void calcDeBoor(int s);

  const foundation::TPointList4D& ControlPoints() const { return FControlPoints; }
  void SetControlPoints(const foundation::TPointList4D& Value);
  const foundation::TPointList& FitPoints() const { return FFitPoints; }
  void SetFitPoints(const foundation::TPointList& Value);
  const foundation::TDoubleArray& KnotValue() const { return FKnotValue; }
  void SetKnotValue(const foundation::TDoubleArray& Value);
  // Store without any notification (a loader fills the arrays, then notifies once).
  void hardSetFitPoints(const foundation::TPointList& fp) { FFitPoints = fp; }
  void hardSetControlPoints(const foundation::TPointList4D& cp) { FControlPoints = cp; }
  void hardSetKnotValue(const foundation::TDoubleArray& kv) { FKnotValue = kv; }
  void hardSetP3(const foundation::TPoint3D& p) { FP3 = p; }
  void hardSetP4(const foundation::TPoint3D& p) { FP4 = p; }

  // Start and end tangents; equal within 1e-10 per coordinate changes nothing.
  foundation::TPoint3D P3() const { return FP3; }
  void SetP3(const foundation::TPoint3D& Value);
  foundation::TPoint3D P4() const { return FP4; }
  void SetP4(const foundation::TPoint3D& Value);
  double KnoteTolerance() const { return FKnoteTolerance; }
  void SetKnoteTolerance(double Value);
  double ControlPointsTolerance() const { return FControlPointsTolerance; }
  void SetControlPointsTolerance(double Value);
  double FitTolerance() const { return FFitTolerance; }
  void SetFitTolerance(double Value);
  // DXF spline flags: bit 1 closes the pick outline; exactly 1 closes a curve built from fit points.
  std::uint8_t SplineFlag() const { return FSplineFlag; }
  void SetSplineFlag(std::uint8_t Value);
  // The NURBS order is Degree + 1.
  int Degree() const { return FDegree; }
  void SetDegree(int Value);
  std::uint8_t SplineOptions() const { return FSplineOptions; }

 private:
  foundation::TPointList FSplinePoints;
  foundation::TPointList4D FControlPoints;
  foundation::TPointList FFitPoints;
  foundation::TDoubleArray FKnotValue;
  foundation::TPoint3D FP3, FP4;
  double FKnoteTolerance = 0.0;
  double FControlPointsTolerance = 0.0;
  double FFitTolerance = 0.0;
  std::uint8_t FSplineFlag;
  int FDegree;
  std::uint8_t FSplineOptions = soPointsDirty;

  void Changed();
  // Control points, fit points and knots constructed from the stored fit points alone.
  void ConstructFromFitPoints();
  // The curve of the stored arrays; empty when they describe none.
  foundation::TPointList ComputePoints();
  bool IsClosedOutline() const { return (FSplineFlag & 1) != 0; }
};

}  // namespace cad
