// The leader (TLeader_, kind 31), in the manner of the DXF LEADER entity: straight segments or a
// smooth cubic spline from an arrowhead at its first point to an annotation at its last point,
// optionally ending in a hook line under the annotation. Its arrow size, gap and arrow block come
// from the dimension style it names by handle (the document's default style when there is none);
// the annotation is named by handle ("00": none) and only tested for presence.
// Its points (LeaderPoints, filled by the caller) are object coordinates of a frame always built from
// the z axis, so they are world coordinates. The spline is rebuilt on the first drawing after any
// change. Lengths in drawing units. The arrow block is observed (looked up on every drawing); a style
// that names a block the document does not have draws no block, and the line then starts at the
// first point. The XML form is the base entity's: the points, flags, directions, annotation sizes and
// handles are not carried, so a reloaded leader has no points and draws nothing.
// Interface thread only; nothing thrown (degenerate chords give a straight fit).
#pragma once

#include <cstdint>
#include <string>

#include "cad/cad_entity.h"
#include "foundation/point.h"

namespace cad {

class TCAD_Block;
class TCAD_DimStyle;

enum TSplineOption : std::uint8_t { soPointsDirty = 1 };
using TSplineOptions = std::uint8_t;

class TLeader_ : public TCAD_Entity {
 public:
  TLeader_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, std::int16_t ColIndex,
           std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
           std::uint8_t EntityKind_, const std::string& Entityhandle);

  // Path, hook line and arrowhead (or arrow block); nothing for fewer than two points.
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // Marks the spline dirty after the base's notification.
  void NotifyChange(void* aSender) override;
  // Every leader point; without points nothing, and the extents stay dirty.
  void RebuildExtents() override;
  void Assign(const TGLQMVSceneObject& Source) override;
  // The leader points as end points.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  // Every point in the rectangle; true without points.
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const foundation::TPoint&, TFangContextInfo&) override { return false; }
  // A segment touches the rectangle; false for fewer than two points.
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  void Move_(foundation::TPoint3D& Relativ_dPoint) override;
  int SortOrder() const override { return 42; }

  // First = arrow tip, last = annotation end; a caller that changes them calls NotifyChange.
  foundation::TPointList LeaderPoints;

  // The point the path uses in place of leader point i (false for i outside the points).
  bool GetLeaderPathPoint(int i, foundation::TPoint3D& aPoint) const;
  // Arrow size A, arrow length s and gap G of the leader's (or the document's default) style.
  double ArrowSize() const;
  double ArrowLength() const;
  double Gap() const;
  // The hook direction: XDir, or against it when HooklineOnXDir is not 1.
  foundation::TPoint3D HookDirection() const;
  // The arrow block of the style (nullptr when the style names none or the document has no such block).
  TCAD_Block* ArrowBlock() const;
  // The evaluated spline (rebuilt first when dirty on a spline path).
  const foundation::TPointList& SplinePoints();
  const foundation::TPointList4D& ControlPoints() const { return FControlPoints; }
  const foundation::TDoubleArray& KnotValue() const { return FKnotValue; }

  std::uint8_t PathType() const { return FPathType; }
  void SetPathType(std::uint8_t aValue) { Store(FPathType, aValue); }
  std::uint8_t ArrowheadOn() const { return FArrowheadon; }
  void SetArrowheadOn(std::uint8_t aValue) { Store(FArrowheadon, aValue); }
  std::uint8_t HooklineOnXDir() const { return FHooklineonxdir; }
  void SetHooklineOnXDir(std::uint8_t aValue) { Store(FHooklineonxdir, aValue); }
  std::uint8_t HasHookLine() const { return Fhashookline; }
  void SetHasHookLine(std::uint8_t aValue) { Store(Fhashookline, aValue); }
  std::int16_t AnnoType() const { return Fannotype; }
  void SetAnnoType(std::int16_t aValue) { Store(Fannotype, aValue); }
  std::int16_t ColorForByBlock() const { return FColorForByBlock; }
  void SetColorForByBlock(std::int16_t aValue) { Store(FColorForByBlock, aValue); }
  double AnnoHeight() const { return FAnnoheight; }
  void SetAnnoHeight(double aValue) { Store(FAnnoheight, aValue); }
  double Annowidth() const { return FAnnowidth; }
  void SetAnnowidth(double aValue) { Store(FAnnowidth, aValue); }
  const foundation::TPoint3D& XDir() const { return FXdir; }
  void SetXDir(const foundation::TPoint3D& aValue);
  const foundation::TPoint3D& OffsetToBlockInsp() const { return FOffsetToBlockInsPt; }
  void SetOffsetToBlockInsp(const foundation::TPoint3D& aValue);
  const std::string& DimstyleObjHandle() const { return FDimstyleObjHandle; }
  void SetDimstyleObjHandle(const std::string& aValue) { Store(FDimstyleObjHandle, aValue); }
  const std::string& AnnotationHandle() const { return FAnnotationhandle; }
  void SetAnnotationHandle(const std::string& aValue) { Store(FAnnotationhandle, aValue); }
  TSplineOptions SplineOptions() const { return FSplineOptions; }
  void SetSplineOptions(TSplineOptions aValue) { Store(FSplineOptions, aValue); }

 private:
  std::uint8_t FPathType = 0;
  std::uint8_t FArrowheadon = 1;
  std::uint8_t FHooklineonxdir = 1;
  std::uint8_t Fhashookline = 0;
  std::int16_t Fannotype = 0;
  std::int16_t FColorForByBlock = 0;
  double FAnnoheight = 0.0;
  double FAnnowidth = 0.0;
  foundation::TPoint3D FXdir{};
  foundation::TPoint3D FOffsetToBlockInsPt{};
  std::string FDimstyleObjHandle;
  std::string FAnnotationhandle;
  foundation::TPointList FSplinePoints;
  foundation::TPointList4D FControlPoints;
  foundation::TDoubleArray FKnotValue;
  TSplineOptions FSplineOptions = soPointsDirty;

  template <typename Value>
  void Store(Value& aField, const Value& aValue) {
    if (aField == aValue) return;
    aField = aValue;
    NotifyChange(this);
    NotifyEntityDataChange(this);
  }
  // The leader's dimension style, nullptr when the document has none with its handle.
  const TCAD_DimStyle* OwnStyle() const;
  // The document's default style (a built-in default without document).
  const TCAD_DimStyle& DefaultStyle() const;
  // The last segment runs within 15 degrees of the x axis (either way).
  bool LastSegmentNearlyHorizontal() const;
  void BuildLeaderKnots(const foundation::TPointList& aFit);
  void BuildLeaderControlPoints(const foundation::TPointList& aFit);
  void RebuildSpline();
  void DrawDefaultArrowhead(IGLRenderer& gl, const foundation::TPoint3D& aDir,
                            const foundation::TPoint3D& aBase, double A);
  void RenderLeaderArrowBlock(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates, double A);
};

}  // namespace cad
