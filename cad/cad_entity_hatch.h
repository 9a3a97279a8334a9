// The hatch (THatch_, kind 20): a region bounded by closed boundary paths (one entity list of lines,
// arcs, ellipses, lightweight polylines and splines per path), filled solid or with families of
// parallel, possibly dashed pattern lines, in the manner of a DXF hatch. The hatch owns its path lists
// and derives from them one closed point polygon per path; the pattern is computed on every change
// into a private list of generated lines and points, and drawing only replays it. The insertion point
// P1 (of the point entity) places the hatch's frame; Angle is stored, not used. Lengths in drawing
// units of the hatch's own frame, angles in radians. Interface thread only; nothing thrown (a pattern
// record with zero spacing, or one that would need more than cMaxHatchLines lines, adds nothing).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_entity_point.h"
#include "foundation/point.h"

namespace cad {

// One family of parallel pattern lines. Dash entries: > 0 a dash of that length, < 0 a gap of the
// absolute length, 0 a dot; none: continuous lines.
struct THatchpatterndata {
  double PatternLineAngle = 0.0;                // direction of the lines, radians
  foundation::TPoint2D PatternLineBasePoint{};  // on line 0, where its dash pattern starts
  foundation::TPoint2D PatternLineOffset{};     // from line i to line i + 1
  std::int16_t NumberOfDashLengthItems = 0;     // the DXF count; DashLength is what is read
  std::vector<double> DashLength;
  friend bool operator==(const THatchpatterndata&, const THatchpatterndata&) = default;
};
using THatchPatternDataArray = std::vector<THatchpatterndata>;
// The boundary paths, owned by the hatch.
using TCAD_EntityListArray = std::vector<std::unique_ptr<TCAD_EntityList>>;

// Pattern lines of one record beyond this count are not generated (the record adds nothing): a
// spacing far below the boundary's size would otherwise ask for millions of entities.
inline constexpr double cMaxHatchLines = 100000;

// Boundary path type bits (ListFlag of a path list) and the counter-clockwise mark of an arc or
// ellipse edge (its TKFlag).
inline constexpr std::int32_t cHatchPathExternal = 0x1;
inline constexpr std::int32_t cHatchPathOutermost = 0x10;
inline constexpr std::int32_t cHatchEdgeCounterClockwise = 0x80;

class THatch_ : public TPoint_ {
 public:
  // SolidFill_ 1 fills solid, anything else with the pattern. The generated-pattern list is made on
  // the document of ParentEntityList_.
  THatch_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, std::int16_t ColIndex_,
          std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
          const std::string& NameStr_, double Angle_, const foundation::TPoint3D& P1_,
          std::uint8_t SolidFill_, std::uint8_t EntityKind_, const std::string& Entityhandle);
  ~THatch_() override;

  // The boundary edges, then the solid fill (twice with a thickness) or the generated pattern.
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // Boundary polygons, then the pattern, then the hatch's thickness passed to every edge.
  void NotifyChange(void* aSender) override;
  // The boundary polygon points, and with a thickness their raised copies.
  void RebuildExtents() override;
  // The point part, then paths (deep), polygons, flags, seed points, pattern records and source
  // boundaries of a hatch; the pattern is computed anew.
  void Assign(const TGLQMVSceneObject& Source) override;
  // No candidates: a touched hatch only joins the touched list.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  // True without paths; else every edge inside (and its raised copy with a thickness).
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  // Inside any boundary polygon (holes count as inside), its raised copy or its side walls.
  bool Is_Point_Inside_Object3D(const foundation::TPoint& aPoint, TFangContextInfo& FangContext) override;
  // Any edge, its raised copy or a vertical edge at a polygon point.
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  // The insertion point and every pattern base point move; the boundary stays.
  void Move_(foundation::TPoint3D& Relativ_dPoint) override;
  bool IsIntersection(foundation::TPoint&, int, TFangContextInfo&, TFangResult&) override { return false; }
  int SortOrder() const override { return 80; }

  // --- properties (each setter stores, then NotifyChange) -------------------------------------------
  const TCAD_EntityListArray& PathListArray() const { return FPathlistarray; }
  void SetPathListArray(TCAD_EntityListArray Value);
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  double Flag41() const { return FFlag41; }
  void SetFlag41(double Value);
  double Flag47() const { return FFlag47; }
  void SetFlag47(double Value);
  double Flag52() const { return FFlag52; }
  void SetFlag52(double Value);
  bool SolidFill() const { return FSolidFill; }
  void SetSolidFill(bool Value);
  bool Flag71() const { return FFlag71; }
  void SetFlag71(bool Value);
  // Fill style: 0 every boundary counts (odd parity), 1 outer area only, 2 outermost boundary only.
  std::uint8_t Flag75() const { return FFlag75; }
  void SetFlag75(std::uint8_t Value);
  std::uint8_t Flag76() const { return FFlag76; }
  void SetFlag76(std::uint8_t Value);
  std::uint8_t Flag77() const { return FFlag77; }
  void SetFlag77(std::uint8_t Value);
  std::uint8_t Flag78() const { return FFlag78; }
  void SetFlag78(std::uint8_t Value);
  const foundation::TPointList& SeedPoints() const { return FSeedPoints; }
  void SetSeedPoints(const foundation::TPointList& Value);
  const THatchPatternDataArray& PatternLineData() const { return FPatternLineData; }
  void SetPatternLineData(const THatchPatternDataArray& Value);
  const std::vector<std::string>& SourceBoundaries() const { return FSourceBoundaries; }
  void SetSourceBoundaries(const std::vector<std::string>& Value);

  // The derived boundary polygons, one per path (object coordinates).
  const std::vector<foundation::TPointList>& BoundaryPolygons() const { return FPointListarray; }
  // The generated pattern: lines and points (observed, valid until the next change).
  const TCAD_EntityList& HatchEntities() const { return *FHatchentities; }

 private:
  TCAD_EntityListArray FPathlistarray;
  std::string FName;
  std::vector<foundation::TPointList> FPointListarray;
  double FFlag41 = 0.0, FFlag47 = 0.0, FFlag52 = 0.0;
  bool FSolidFill;
  bool FFlag71 = false;
  std::uint8_t FFlag75 = 0, FFlag76 = 0, FFlag77 = 0, FFlag78 = 0;
  foundation::TPointList FSeedPoints;
  THatchPatternDataArray FPatternLineData;
  std::vector<std::string> FSourceBoundaries;
  std::unique_ptr<TCAD_EntityList> FHatchentities;
  // The solid fill's triangles, kept until the polygons change or a path's type flags differ
  // from those they were cut for.
  std::vector<std::array<foundation::TPoint3D, 3>> FFillTriangles;
  std::vector<std::int32_t> FFillFlags;
  bool FFillDirty = true;

  void RebuildBoundaryPoints();
  void RebuildHatchLines();
  // The keyhole polygon of the boundaries the fill style counts.
  foundation::TPointList MergedBoundary() const;
  void HatchRecord(const THatchpatterndata& aRecord, const foundation::TPointList& aMerged);
  void HatchGroup(foundation::TPointList& aPoints, const foundation::TPointList& aTest,
                  const THatchpatterndata& aRecord, const foundation::TPoint3D& aOrigin, double aLength);
  void DashSpan(const foundation::TPoint3D& S, const foundation::TPoint3D& E,
                const THatchpatterndata& aRecord, const foundation::TPoint3D& aOrigin, double aLength);
  void PassThicknessToEdges();
  void DrawSolid(IGLRenderer& gl);
  const std::vector<std::array<foundation::TPoint3D, 3>>& FillTriangles();
  void DrawPattern(IGLRenderer& gl);
  bool AnyEdge(const std::function<bool(TCAD_Entity&)>& aTest) const;
  bool AllEdges(const std::function<bool(TCAD_Entity&)>& aTest) const;
};

}  // namespace cad
